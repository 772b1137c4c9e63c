#pragma once
// CommandLine: the argument parser every Lettrail executable shares, so that each answers the
// same way: --help (or -h) prints its usage on standard output and exits 0, --version prints
// "NAME VERSION" and exits 0, and a faulty argument prints one line on standard error and exits
// 2. An option takes its value as "--name VALUE" or "--name=VALUE"; "--" ends the options.
//
//   CommandLine line("lettrail-pngshrink", kUsage);
//   line.option("--width", [&](const std::string& v) { return readWidth(v, width); })
//       .operands([&](const std::string& f) { files.push_back(f); return std::string(); });
//   if (auto status = line.handle(args, std::cout, std::cerr)) return *status;
//
// The usage text is written by hand for each program: help2man makes the man pages from it.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lettrail {

class CommandLine {
public:
    /// The exit status of a faulty command line.
    static constexpr int kUsageStatus = 2;

    /// `program` names the executable in messages and in --version; `usage` is the --help text.
    CommandLine(std::string program, std::string usage);

    /// Checks and keeps an option's value: an error message naming the option, or "" when fine.
    using Apply = std::function<std::string(const std::string& value)>;

    /// An option with a value ("--seed"); an empty value is refused before `apply` sees it.
    CommandLine& option(std::string name, Apply apply);
    /// An option without a value ("--json").
    CommandLine& flag(std::string name, std::function<void()> set);
    /// Takes the arguments that are not options, in order; without it each is refused.
    CommandLine& operands(Apply take);

    enum class Outcome { Run, Help, Version };
    /// Reads the arguments (argv without argv[0]); --help and --version win over the rest.
    Result<Outcome> parse(const std::vector<std::string>& args) const;

    /// parse() as a main() uses it: prints the usage or the version on `out` (status 0) or the
    /// error as "program: message" on `err` (status 2); nullopt when the program is to run.
    std::optional<int> handle(const std::vector<std::string>& args, std::ostream& out,
                              std::ostream& err) const;

    /// "lettrail-sim 0.1": the program and the version of the build.
    std::string versionLine() const;
    /// The version of the build ("0.1").
    static std::string version();
    const std::string& usage() const { return usage_; }

private:
    struct Rule {
        std::string name;
        bool takesValue = false;
        Apply apply;
        std::function<void()> set;
    };
    const Rule* find(const std::string& name) const;

    std::string program_;
    std::string usage_;
    std::vector<Rule> rules_;
    Apply operands_;
};

}  // namespace lettrail
