#pragma once
// SimRunner: runs lettrail-sim script commands against an Engine, one line at a time, and
// prints one JSON object a line for every command that prints. The headless simulator and the
// window's --script mode share it, so a script means the same thing in both.
//
// A faulty line (unknown command, bad argument, missing object) is an Error naming the line;
// the caller ends the run with exit status 2.

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Result.h"

namespace lettrail {

class SimRunner {
public:
    SimRunner(Engine& engine, std::ostream& out);

    /// Runs every line of `script`; stops at the first faulty line.
    Status runScript(std::istream& script);
    /// Runs one line (`lineNumber` is for messages). Blank lines and "#" comments do nothing.
    Status runLine(std::string_view line, int lineNumber);

    /// The text of the `help` command: every command with its arguments.
    static std::string helpText();

private:
    Status dispatch(const std::string& command, std::string_view rest);
    Status runFrames(long long frames);
    Result<GameObject*> objectAt(std::string_view path);
    /// A box by its name on the board ("20"), or any object by its path.
    Result<GameObject*> boxOrObject(std::string_view nameOrPath);
    void print(const nlohmann::json& json);

    Engine& engine_;
    std::ostream& out_;
};

}  // namespace lettrail
