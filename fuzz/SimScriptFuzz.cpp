// The simulator's script lines against a game on the packaged assets with its stores in memory.
// One game serves many inputs (a start costs a scene load); a script that quits it gets a new
// one. Lines that would advance the clock by more than 9 frames or seconds are left out, so
// that one input cannot stall the run.

#include <memory>
#include <sstream>
#include <string>

#include "frontend/sim/SimRunner.h"
#include "fuzz/FuzzInput.h"
#include "game/GameBootstrap.h"
#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"

using namespace lettrail;

namespace {

struct Game {
    std::unique_ptr<Engine> engine;
    std::ostringstream out;
    std::unique_ptr<SimRunner> runner;
    void start() {
        runner.reset();
        engine = std::make_unique<Engine>(EngineConfig{}, std::make_unique<SimulatedFrameClock>(),
                                          std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        runner = std::make_unique<SimRunner>(*engine, out);
    }
};

bool slow(std::string_view line) {
    for (std::string_view command : {"wait ", "frames "}) {
        if (line.rfind(command, 0) == 0) {
            std::string_view count = line.substr(command.size());
            return count.find_first_not_of(" ") != std::string_view::npos &&
                   count.substr(count.find_first_not_of(" ")).size() > 1;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    if (!game.runner || game.runner->quit()) game.start();
    std::istringstream script{std::string(fuzz::textOf(data, size))};
    int number = 0;
    for (std::string line; std::getline(script, line) && !game.runner->quit();) {
        ++number;
        if (slow(line)) continue;
        (void)game.runner->runLine(line, number);
    }
    game.out.str("");
    return 0;
}
