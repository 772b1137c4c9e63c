#pragma once
// SimRunner: runs lettrail-sim script commands against an Engine, one line at a time, and
// prints one JSON object a line for every command that prints. The headless simulator and the
// window's --script mode share it, so a script means the same thing in both.
//
// A faulty line (unknown command, bad argument, missing object) is an Error naming the line;
// the caller ends the run with exit status 2.
//
// The game's requests to the device are printed after the line that caused them: a link it
// opens as {"openUrl": URL}, and quitting as {"quit": "the app quit"}, which also ends the script.
//
// Every command is one entry of the command table in SimRunner.cpp: its name, its usage, the
// line help prints for it and the function that runs it. An entry without a usage is a short
// form that help does not list.

#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Result.h"

namespace lettrail {

class SimRunner {
public:
    SimRunner(Engine& engine, std::ostream& out);

    /// Runs every line of `script`; stops at the first faulty line, or once the app has quit.
    Status runScript(std::istream& script);
    /// Runs one line (`lineNumber` is for messages). Blank lines and "#" comments do nothing.
    Status runLine(std::string_view line, int lineNumber);

    /// The text of the `help` command: every command with its arguments.
    static std::string helpText();

    /// True once the game has quit; later lines are not run.
    bool quit() const { return quit_; }

private:
    void reportRequests();

    Engine& engine_;
    std::ostream& out_;
    bool quit_ = false;
};

}  // namespace lettrail
