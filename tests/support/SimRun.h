#pragma once
// SimRun: runs the lettrail-sim executable as a tester or CI would, its error output folded into
// its output, and keeps the JSON lines it printed (the states, the logs) apart for reading.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Command.h"
#include "support/TempDir.h"

namespace lettrail::test {

struct SimRun {
    int status = -1;                    ///< the exit status; -1 when it did not exit normally
    std::vector<nlohmann::json> lines;  ///< every output line that is JSON, in order
    std::string out;                    ///< everything it printed
};

/// lettrail-sim with `args`; the script comes from `stdinText` unless the arguments name one.
inline SimRun runSim(const std::string& args, const std::string& stdinText = "") {
    TempDir dir;
    const std::string input = dir.write("stdin.txt", stdinText);
    const CommandResult r =
        runCommand(std::string(LETTRAIL_SIM_EXE) + " " + args + " < " + input + " 2>&1");
    SimRun run;
    run.status = r.status;
    run.out = r.out;
    for (std::size_t start = 0; start < run.out.size();) {
        const std::size_t end = std::min(run.out.find('\n', start), run.out.size());
        auto parsed = nlohmann::json::parse(run.out.substr(start, end - start), nullptr, false);
        if (!parsed.is_discarded()) run.lines.push_back(parsed);
        start = end + 1;
    }
    return run;
}

/// The lines of `run` that are game states (they carry "scene").
inline std::vector<nlohmann::json> states(const SimRun& run) {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& line : run.lines)
        if (line.is_object() && line.contains("scene")) found.push_back(line);
    return found;
}

}  // namespace lettrail::test
