#pragma once
// Command: runs a shell command line as a user would type it and keeps what it printed, its
// standard output and error apart, and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

namespace lettrail::test {

struct CommandResult {
    int status = -1;  ///< the exit status; -1 when it did not exit normally
    std::string out;  ///< standard output
    std::string err;  ///< standard error
};

inline CommandResult runCommand(const std::string& command) {
    TempDir dir;
    const std::string errFile = dir.file("stderr");
    CommandResult r;
    FILE* pipe = ::popen(("{ " + command + " ; } 2>'" + errFile + "'").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        r.out += buffer;
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    r.err = err.str();
    return r;
}

}  // namespace lettrail::test
