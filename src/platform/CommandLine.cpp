/*
 * Matches arguments against rules registered beforehand and runs their callbacks from left to
 * right. Registration has to come before parse(), which looks each option up through find().
 * Callbacks run as their arguments are reached, so those ahead of a faulty argument have already
 * taken effect when parse() fails. handle() turns the outcome into printed text and an exit
 * status.
 */
#include "platform/CommandLine.h"

#include <ostream>

namespace lettrail {

CommandLine::CommandLine(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {}

CommandLine& CommandLine::option(std::string name, Apply apply) {
    rules_.push_back(Rule{.name = std::move(name), .takesValue = true, .apply = std::move(apply)});
    return *this;
}

CommandLine& CommandLine::flag(std::string name, std::function<void()> set) {
    rules_.push_back(Rule{.name = std::move(name), .set = std::move(set)});
    return *this;
}

CommandLine& CommandLine::operands(Apply take) {
    operands_ = std::move(take);
    return *this;
}

const CommandLine::Rule* CommandLine::find(const std::string& name) const {
    // With two rules of the same name, the one registered first wins.
    for (const Rule& rule : rules_) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

Result<CommandLine::Outcome> CommandLine::parse(const std::vector<std::string>& args) const {
    using R = Result<Outcome>;
    // Asked for help or the version, a user wants that whatever else the line says.
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") return Outcome::Help;
        if (a == "--version") return Outcome::Version;
    }
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsDone && a == "--") {
            optionsDone = true;
            continue;
        }
        // A lone "-" and an empty argument count as operands; "-5" is looked up as an option
        // unless "--" came before.
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            if (!operands_) return R::failure("unexpected argument \"" + a + "\" (see --help)");
            if (std::string error = operands_(a); !error.empty()) return R::failure(error);
            continue;
        }
        std::string name = a, value;
        bool inlineValue = false;
        // Only the first "=" splits, so "--out=a=b" gives "--out" and "a=b"; "-o=a" stays whole
        // and is looked up as such.
        if (const std::size_t eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const Rule* rule = find(name);
        if (!rule) return R::failure("unknown option \"" + a + "\" (see --help)");
        if (!rule->takesValue) {
            if (inlineValue) return R::failure("option " + name + " takes no value");
            rule->set();
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return R::failure("option " + name + " needs a value");
            // The next argument is taken even when it starts with a dash, so "--seed -5" passes
            // "-5".
            value = args[++i];
        }
        // Catches both "--seed=" and an empty separate argument.
        if (value.empty()) return R::failure("option " + name + " needs a value");
        if (std::string error = rule->apply(value); !error.empty()) return R::failure(error);
    }
    return Outcome::Run;
}

std::optional<int> CommandLine::handle(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) const {
    const Result<Outcome> parsed = parse(args);
    if (!parsed) {
        err << program_ << ": " << parsed.error().message << "\n";
        return kUsageStatus;
    }
    switch (parsed.value()) {
        case Outcome::Help:
            out << usage_;
            return 0;
        case Outcome::Version:
            out << versionLine() << "\n";
            return 0;
        case Outcome::Run:
            break;
    }
    // No status means the caller carries on with its own work.
    return std::nullopt;
}

std::string CommandLine::versionLine() const {
    return program_ + " " + version();
}

std::string CommandLine::version() {
#ifdef LETTRAIL_VERSION
    return LETTRAIL_VERSION;
#else
    return "unknown";
#endif
}

}  // namespace lettrail
