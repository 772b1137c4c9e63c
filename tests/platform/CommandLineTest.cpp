// The argument parser every executable shares.

#include <sstream>

#include <gtest/gtest.h>

#include "platform/CommandLine.h"

namespace lettrail {
namespace {

// Wires a parser whose callbacks store what they receive, so each test can check the outcome
// through the fields. The callbacks capture this, so the object has to stay where it was built: a
// copy's parser would still write into the first one.
struct Parsed {
    std::string seed;
    bool json = false;
    std::vector<std::string> files;
    CommandLine line{"tool", "Usage: tool [--seed N] [--json] FILE...\n"};
    Parsed() {
        line.option("--seed",
                    [this](const std::string& v) {
                        // The returned string is the verdict on the value: a non-empty one becomes
                        // parse()'s error word for word, an empty one accepts it.
                        if (v == "bad") return std::string("--seed needs a number");
                        seed = v;
                        return std::string();
                    })
            .flag("--json", [this] { json = true; })
            .operands([this](const std::string& f) {
                files.push_back(f);
                return std::string();
            });
    }
};

TEST(CommandLine, OptionsFlagsAndOperands) {
    Parsed p;
    // The second "--seed=9" follows "--", so it is a file and the seed stays 4. A lone "-" is an
    // operand too.
    auto r = p.line.parse({"a", "--seed", "4", "--json", "--", "--seed=9", "-"});
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r.value(), CommandLine::Outcome::Run);
    EXPECT_EQ(p.seed, "4");
    EXPECT_TRUE(p.json);
    EXPECT_EQ(p.files, (std::vector<std::string>{"a", "--seed=9", "-"}));
    Parsed inlineValue;
    ASSERT_TRUE(inlineValue.line.parse({"--seed=7"}));
    EXPECT_EQ(inlineValue.seed, "7");
}

TEST(CommandLine, FaultsAndAnswers) {
    const std::pair<std::vector<std::string>, std::string> faults[] = {
        {{"--seed"}, "option --seed needs a value"},
        {{"--seed="}, "option --seed needs a value"},
        {{"--seed", ""}, "option --seed needs a value"},
        {{"--seed", "bad"}, "--seed needs a number"},
        {{"--json=1"}, "option --json takes no value"},
        {{"--fast"}, "unknown option \"--fast\" (see --help)"},
        {{"-x"}, "unknown option \"-x\" (see --help)"},
    };
    for (const auto& [args, message] : faults) {
        // A fresh parser for each case, so nothing stored by one fault can reach the next.
        Parsed p;
        auto r = p.line.parse(args);
        ASSERT_FALSE(r) << message;
        EXPECT_EQ(r.error().message, message);
    }
    // No operand callback is declared here, which makes a plain word a fault.
    CommandLine bare("bare", "Usage: bare\n");
    EXPECT_EQ(bare.parse({"stray"}).error().message, "unexpected argument \"stray\" (see --help)");

    // --help and --version win over faults beside them; after "--" they are operands.
    Parsed p;
    EXPECT_EQ(p.line.parse({"--fast", "--help"}).value(), CommandLine::Outcome::Help);
    EXPECT_EQ(p.line.parse({"--version", "--seed"}).value(), CommandLine::Outcome::Version);
    EXPECT_EQ(p.line.parse({"--", "--help"}).value(), CommandLine::Outcome::Run);

    // handle() returns an exit code when the program is finished, 0 for an answer on out and 2 for
    // a fault on err, and nullopt when it should go on and run.
    std::ostringstream out, err;
    EXPECT_EQ(p.line.handle({"-h"}, out, err), 0);
    EXPECT_EQ(out.str(), "Usage: tool [--seed N] [--json] FILE...\n");
    // Emptied because the stream accumulates; err needs no such reset, as the exact comparison
    // below also shows that the two answers wrote nothing to it.
    out.str("");
    EXPECT_EQ(p.line.handle({"--version"}, out, err), 0);
    EXPECT_EQ(out.str(), "tool " + CommandLine::version() + "\n");
    EXPECT_EQ(p.line.handle({"--fast"}, out, err), 2);
    EXPECT_EQ(err.str(), "tool: unknown option \"--fast\" (see --help)\n");
    EXPECT_EQ(p.line.handle({"x"}, out, err), std::nullopt);
}

}  // namespace
}  // namespace lettrail
