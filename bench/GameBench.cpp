// The game's own work per frame, without drawing: physics, routines, tweens and deferred
// destruction on a real board scene (BenchGame), on the simulated clock, which never waits: a
// frame is pure CPU work. The level start is CPU time; the board frame is timed around each
// frame by the benchmark's own clock, so that it can take the median frame.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <malloc.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "game/LevelReplay.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/TweenManager.h"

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

// Frames of a board that has all its boxes: the 8x8 level after 5 s, every box made and settled.
constexpr int kSettleFrames = 5 * SimulatedFrameClock::kFramesPerSecond;
// Frames timed per iteration once the board is full: one second.
constexpr int kFullFrames = SimulatedFrameClock::kFramesPerSecond;

// The median of `seconds` (sorted in place).
double medianOf(std::vector<double>& seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Times `frames` frames of `game`, one by one; returns the median and keeps the slowest.
double timeFrames(bench::BenchGame& game, int frames, double& slowest) {
    std::vector<double> seconds(static_cast<std::size_t>(frames));
    for (double& s : seconds) {
        const auto start = std::chrono::steady_clock::now();
        game.engine().frame();
        s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    slowest = std::max(slowest, *std::max_element(seconds.begin(), seconds.end()));
    return medianOf(seconds);
}

// The boxes of the bottom row of the board: what a found word along that row takes away, so
// that every box above drops one cell.
std::vector<GameObject*> bottomRow(bench::BenchGame& game) {
    std::vector<GameObject*> boxes;
    for (const ObjectHandle& h : game.game().levelManager->generatedBoxes) {
        if (GameObject* box = h.get(); box && !box->isDestroyed()) boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(), [](GameObject* a, GameObject* b) {
        return a->worldPosition().y < b->worldPosition().y;
    });
    const std::size_t row = static_cast<std::size_t>(std::sqrt(static_cast<double>(boxes.size())));
    boxes.resize(std::min(boxes.size(), row));
    return boxes;
}

// An 8x8 board with all 64 boxes present and settled, one second of frames; the median frame.
void BM_BoardFrameFull64(benchmark::State& state) {
    auto opened = bench::BenchGame::open(8, 8);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    bench::BenchGame& game = *opened.value();
    game.startLevel();
    game.frames(kSettleFrames);
    if (game.boxesCreated() != 64) {
        state.SkipWithError("the board did not make its 64 boxes");
        return;
    }
    double slowest = 0;
    for (auto _ : state)
        state.SetIterationTime(timeFrames(game, kFullFrames, slowest));
    state.counters["slowest_us"] = slowest * 1e6;
    state.counters["bodies"] = static_cast<double>(game.engine().physics().bodyCount());
}
BENCHMARK(BM_BoardFrameFull64)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The full 8x8 board just after a word along its bottom row went: 56 boxes fall one cell and
// settle again. The median of the second of frames after the row is taken away.
void BM_BoardFrameFalling(benchmark::State& state) {
    auto opened = bench::BenchGame::open(8, 8);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    bench::BenchGame& game = *opened.value();
    double slowest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.leaveBoard();
        game.startLevel();
        game.frames(kSettleFrames);
        if (game.boxesCreated() != 64) {
            state.SkipWithError("the board did not make its 64 boxes");
            return;
        }
        for (GameObject* box : bottomRow(game))
            box->destroy();
        state.ResumeTiming();
        state.SetIterationTime(timeFrames(game, kFullFrames, slowest));
    }
    state.counters["slowest_us"] = slowest * 1e6;
}
BENCHMARK(BM_BoardFrameFalling)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The yardstick: a bare Box2D world with the same bodies as the settled 8x8 board (its 64 boxes
// and the board's static walls and floor, at their positions and collider sizes, in the board's
// frame), stepped as the game steps it: one 1/60 s step with the game's iterations. `falling`
// leaves out the bottom row, so the other 56 drop, as in BM_BoardFrameFalling.
void bareBox2D(benchmark::State& state, bool falling) {
    auto opened = bench::BenchGame::open(8, 8);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    bench::BenchGame& game = *opened.value();
    game.startLevel();
    game.frames(kSettleFrames);
    if (game.boxesCreated() != 64) {
        state.SkipWithError("the board did not make its 64 boxes");
        return;
    }
    std::vector<GameObject*> gone = falling ? bottomRow(game) : std::vector<GameObject*>{};
    std::vector<GameObject*> withBodies;
    std::vector<GameObject*> stack{&game.engine().scenes().activeScene()->root()};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (std::size_t i = 0; i < o->childCount(); ++i)
            stack.push_back(o->child(i));
        if (o->body() && o->activeInHierarchy() &&
            std::find(gone.begin(), gone.end(), o) == gone.end()) {
            withBodies.push_back(o);
        }
    }
    constexpr float k = Physics::kWorldUnitsPerUiUnit;
    b2World world(b2Vec2(0.0f, -Physics::kGravity));
    world.SetAllowSleeping(false);
    for (GameObject* o : withBodies) {
        const BodyPart& part = *o->body();
        b2BodyDef def;
        def.type = part.type == BodyType::Static    ? b2_staticBody
                   : part.type == BodyType::Dynamic ? b2_dynamicBody
                                                    : b2_kinematicBody;
        const Vec2 at = Physics::worldUnitsOf(*o);
        def.position.Set(at.x, at.y);
        def.fixedRotation = part.freezeRotation;
        b2Body* body = world.CreateBody(&def);
        const Vec2 scale = Physics::frameScaleOf(*o);
        const float skin = b2_polygonRadius - b2_linearSlop / 2;
        const float hx = std::fabs(part.colliderSize.x * scale.x) * k / 2 - skin;
        const float hy = std::fabs(part.colliderSize.y * scale.y) * k / 2 - skin;
        if (hx <= 0.001f || hy <= 0.001f) continue;
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        body->CreateFixture(&fixture);
    }
    // Settle once untimed, as the board had settled, unless the fall is the point.
    if (!falling) {
        for (int i = 0; i < kFullFrames; ++i)
            world.Step(static_cast<float>(Engine::kPhysicsStep), 8, 10);
    }
    std::vector<double> seconds(static_cast<std::size_t>(kFullFrames));
    for (auto _ : state) {
        for (double& s : seconds) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(static_cast<float>(Engine::kPhysicsStep), 8, 10);
            s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(medianOf(seconds));
    }
    state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}
void BM_Box2DStepFull64(benchmark::State& state) {
    bareBox2D(state, false);
}
void BM_Box2DStepFalling(benchmark::State& state) {
    bareBox2D(state, true);
}
BENCHMARK(BM_Box2DStepFull64)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Every iteration of the falling world is after its fall: a fresh world per repetition is what
// BM_BoardFrameFalling compares with, so each repetition times its first second only.
BENCHMARK(BM_Box2DStepFalling)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Bytes the allocator has handed out and not had back (glibc's count): what is live, whether or
// not the allocator has returned the rest to the system.
double heapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

// The process's resident set, in bytes (Linux's /proc/self/statm).
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

std::size_t objectsBelow(const GameObject& o) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        n += objectsBelow(*o.child(i));
    return n;
}

// What a long session keeps: the 8x8 level played for 5 s, then left with the back button and
// started again 100 times. Reports how far the resident set and the counts of scene objects,
// bodies, routines and tweens moved from what they were after the first play (goal: within
// 1 MB, and the same counts).
void BM_RestartGrowth(benchmark::State& state) {
    auto opened = bench::BenchGame::open(8, 8);
    if (!opened) {
        state.SkipWithError(opened.error().message.c_str());
        return;
    }
    bench::BenchGame& game = *opened.value();
    Engine& engine = game.engine();
    struct Counts {
        double objects, bodies, routines, tweens;
    };
    auto counts = [&] {
        return Counts{static_cast<double>(objectsBelow(engine.scenes().activeScene()->root())),
                      static_cast<double>(engine.physics().bodyCount()),
                      static_cast<double>(engine.routines().runningCount()),
                      static_cast<double>(engine.tweens().playingCount())};
    };
    constexpr int kRestarts = 100;
    for (auto _ : state) {
        game.startLevel();
        game.frames(kSettleFrames);
        const double rss = residentBytes();
        const Counts first = counts();
        for (int i = 0; i < kRestarts; ++i) {
            game.leaveBoard();
            game.startLevel();
            game.frames(kSettleFrames);
        }
        const Counts last = counts();
        state.counters["rss_growth_mb"] = (residentBytes() - rss) / 1e6;
        state.counters["objects_change"] = last.objects - first.objects;
        state.counters["bodies_change"] = last.bodies - first.bodies;
        state.counters["routines_change"] = last.routines - first.routines;
        state.counters["tweens_change"] = last.tweens - first.tweens;
        state.counters["restarts"] = kRestarts;
        game.leaveBoard();
    }
}
BENCHMARK(BM_RestartGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

// 200 packaged Turkish levels played in a row, word by word, as LevelReplay plays them (each on
// the game scene loaded afresh, the way a player moves from level to level through the menu):
// how far the resident set moved from where it was after the first level (goal: within 1 MB),
// and how far the live heap did (the part of the resident set the game still holds). The first
// levels are small boards: the resident set steps up with the first large ones and then stays
// (the allocator keeps what a freed scene held), so its change from level 50 on is reported too.
void BM_LevelsInARow(benchmark::State& state) {
    constexpr int kLevels = 200;
    for (auto _ : state) {
        LevelReplay replay(ReplayOptions{.language = "TR"});
        const LevelCatalog catalog = replay.catalog();
        double rss = 0, heap = 0, rssAt50 = 0;
        int played = 0, finished = 0;
        for (const auto& [island, levels] : catalog) {
            for (std::size_t i = 0; i < levels.size() && played < kLevels; ++i) {
                finished += replay.play(island, static_cast<int>(i) + 1).finished ? 1 : 0;
                if (++played == 50) rssAt50 = residentBytes();
                if (played > 1) continue;
                rss = residentBytes();
                heap = heapBytes();
            }
        }
        if (finished != played) {
            state.SkipWithError("a level could not be played to its end");
            return;
        }
        state.counters["rss_growth_mb"] = (residentBytes() - rss) / 1e6;
        state.counters["heap_growth_mb"] = (heapBytes() - heap) / 1e6;
        state.counters["rss_growth_from_50_mb"] = (residentBytes() - rssAt50) / 1e6;
        state.counters["rss_mb"] = residentBytes() / 1e6;
        state.counters["levels"] = played;
        // The kept log fills up to its bound over the run: memory a longer run does not add.
        state.counters["log_lines"] = static_cast<double>(replay.engine().log().keptLineCount());
        state.counters["log_kept_mb"] =
            static_cast<double>(replay.engine().log().keptBytes()) / 1e6;
    }
}
BENCHMARK(BM_LevelsInARow)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lettrail
