#pragma once
// SimOptions: the command line of lettrail-sim.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/ServerSettings.h"

namespace lettrail {

struct SimOptions {
    std::string script;      ///< --script FILE; empty reads standard input
    std::string dataDir;     ///< --data-dir DIR; empty keeps the stores in memory for this run
    std::string assets;      ///< --assets DIR; files there override the packaged assets
    ServerSettings servers;  ///< --server URL (every server), --report-code CODE
    std::uint32_t seed = 1;  ///< --seed N
    /// --gdpr applies|none: what the simulated ad service answers the consent question; a
    /// script meets no consent panel unless it asks for one.
    bool gdprApplies = false;
    bool help = false;     ///< --help: print usage() and stop
    bool version = false;  ///< --version: print the name and version and stop

    /// Reads argv (without argv[0]); an error names the faulty argument.
    static Result<SimOptions> parse(const std::vector<std::string>& args);
    static std::string usage();
};

}  // namespace lettrail
