// The game's own work per frame, without drawing: physics, routines, tweens and deferred
// destruction on a real board scene (BenchGame), on the simulated clock, which never waits: a
// frame is pure CPU work. The level start is CPU time; the board frame is timed around each
// frame by the benchmark's own clock, so that it can take the median frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchGame.h"

namespace lettrail {
namespace {

// Frames of 1/60 s in the first seconds after a level starts.
constexpr int kBoardFrames = 3 * SimulatedFrameClock::kFramesPerSecond;
// A level that has not made all its boxes by then is broken, not slow.
constexpr int kFrameLimit = 60 * SimulatedFrameClock::kFramesPerSecond;

// initLevel() of a 7x7 level up to the frame that creates its 49th box: the level's set-up, then
// about 2.5 s of frames while the rows drop in, each frame stepping the boxes already there.
void BM_InitLevel7x7(benchmark::State& state) {
    auto opened = bench::BenchGame::open(7, 7);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    bench::BenchGame& game = *opened.value();
    const auto boxes = static_cast<std::size_t>(game.gridBoxes());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.leaveBoard();
        state.ResumeTiming();
        game.startLevel();
        frames = 0;
        while (game.boxesCreated() < boxes && frames < kFrameLimit) {
            game.engine().frame();
            ++frames;
        }
        if (game.boxesCreated() < boxes) {
            state.SkipWithError("the level never made all its boxes");
            return;
        }
    }
    state.counters["frames"] = frames;
}
// Each repetition boots its own game; its first level starts pay for first uses (templates,
// the allocator's first blocks) that a player pays once, so they are run untimed first.
BENCHMARK(BM_InitLevel7x7)
    ->Unit(benchmark::kMillisecond)
    ->MinWarmUpTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One frame of an 8x8 board in its first 3 s: 64 boxes made row by row, falling and settling.
// Each iteration plays those 180 frames and reports the median frame (its own clock), so one
// frame that creates a row or one cache miss does not speak for the others; the slowest frame
// is reported beside it.
void BM_BoardFrame8x8(benchmark::State& state) {
    auto opened = bench::BenchGame::open(8, 8);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    bench::BenchGame& game = *opened.value();
    std::vector<double> seconds(kBoardFrames);
    double slowest = 0;
    for (auto _ : state) {
        game.leaveBoard();
        game.startLevel();
        for (double& s : seconds) {
            const auto start = std::chrono::steady_clock::now();
            game.engine().frame();
            s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        std::sort(seconds.begin(), seconds.end());
        slowest = std::max(slowest, seconds.back());
        state.SetIterationTime(seconds[seconds.size() / 2]);
    }
    if (game.boxesCreated() != static_cast<std::size_t>(game.gridBoxes())) {
        state.SkipWithError("the board did not make all its boxes in 3 s");
        return;
    }
    state.counters["slowest_us"] = slowest * 1e6;
}
BENCHMARK(BM_BoardFrame8x8)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lettrail
