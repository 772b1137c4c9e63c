// lettrail-sim: the headless game, driven by a script. See `lettrail-sim --help`.

#include <fstream>
#include <iostream>
#include <memory>

#include "frontend/sim/SimOptions.h"
#include "frontend/sim/SimRunner.h"
#include "game/GameBootstrap.h"
#include "platform/AssetStore.h"
#include "platform/CommandLine.h"
#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"

// Turns the arguments into options, checks the script and the assets, then builds an Engine on
// simulated clocks and lets a SimRunner play the script, writing to standard output. Errors go to
// standard error and return 2. Help and version return 0 before any script or asset is touched.
int main(int argc, char** argv) {
    using namespace lettrail;
    auto options = SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << "lettrail-sim: " << options.error().message << "\n";
        return 2;
    }
    const SimOptions& o = options.value();
    if (o.help) {
        std::cout << SimOptions::usage();
        return 0;
    }
    if (o.version) {
        std::cout << "lettrail-sim " << CommandLine::version() << "\n";
        return 0;
    }

    // Declared out here because `script` may point at it until runScript() returns; without a
    // script path, standard input is read instead.
    std::ifstream file;
    std::istream* script = &std::cin;
    if (!o.script.empty()) {
        file.open(o.script);
        if (!file) {
            std::cerr << "lettrail-sim: cannot read script " << o.script << "\n";
            return 2;
        }
        script = &file;
    }

    // Checked before the Engine is built, so unusable assets end the run with a message and no
    // game started.
    if (Status found = AssetStore::checkPackagedDir(AssetStore::defaultPackagedDir(), o.assets);
        !found) {
        std::cerr << "lettrail-sim: " << found.error().message << "\n";
        return 2;
    }
    Engine engine(EngineConfig{.overrideAssets = o.assets,
                               .dataDir = o.dataDir,
                               .servers = o.servers,
                               .seed = o.seed,
                               .lockstepNetwork = true,
                               .ads = AdSimSettings{.gdprApplies = o.gdprApplies}},
                  std::make_unique<SimulatedFrameClock>(),
                  std::make_unique<SimulatedDeviceClock>());
    // Must come before the runner, which plays its script on this engine.
    GameBootstrap::install(engine);
    SimRunner runner(engine, std::cout);
    Status run = runner.runScript(*script);
    if (!run) {
        // Prefixes the error with its source, for example "lettrail-sim: stdin: " when no path was
        // given.
        std::cerr << "lettrail-sim: " << (o.script.empty() ? "stdin" : o.script) << ": "
                  << run.error().message << "\n";
        return 2;
    }
    return 0;
}
