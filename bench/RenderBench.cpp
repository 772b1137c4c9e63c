// One frame of the window's picture: the scene drawn by SceneRenderer with SDL's software
// renderer under the offscreen video driver (the exact renderer, the same on every machine, and
// no display needed), then presented, which is when SDL's batched drawing really happens. The
// scene stands still while it is drawn again and again, so every iteration draws one picture.
// A GPU renderer would be faster; this is the ceiling for a machine without one.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchGame.h"
#include "frontend/window/ArtLibrary.h"
#include "frontend/window/SceneRenderer.h"
#include "frontend/window/ScrollMotion.h"
#include "frontend/window/SdlWindow.h"
#include "frontend/window/TextCache.h"

namespace lettrail {
namespace {

// The window's parts in the order WindowApp keeps them: the game goes first, SDL last.
struct RenderRig {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<ArtLibrary> art;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<bench::BenchGame> game;

    ~RenderRig() {
        game.reset();
        renderer.reset();
        art.reset();
        text.reset();
        window.reset();
    }
};

// The rig on a game at its menu, the player on the first 8x8 level, drawing `width` x `height`
// output pixels (the window's default 540 x 960, or a phone's 1080 x 1920); an error names the
// part.
Result<std::unique_ptr<RenderRig>> openRig(int width, int height) {
    using R = Result<std::unique_ptr<RenderRig>>;
    auto rig = std::make_unique<RenderRig>();
    auto window = SdlWindow::open(WindowConfig{
        .width = width, .height = height, .offscreen = true, .software = true, .vsync = false});
    if (!window) return R::failure("no SDL video, even offscreen: " + window.error().message);
    rig->window = std::move(window.value());
    auto text = TextCache::open(rig->window->renderer());
    if (!text) return R::failure(text.error().message);
    rig->text = std::move(text.value());
    TextCache& cache = *rig->text;
    rig->art = std::make_unique<ArtLibrary>(
        rig->window->renderer(), ArtPainter([&cache](const std::string& s, int size, bool bold) {
            return cache.mask(s, size, bold);
        }));
    rig->renderer = std::make_unique<SceneRenderer>(rig->window->renderer(), *rig->art, *rig->text);
    auto game = bench::BenchGame::open(8, 8);
    if (!game) return R::failure(game.error().message);
    rig->game = std::move(game.value());
    return rig;
}

// What the window does for a frame's picture, without the engine's frame. The two parts are
// timed apart: draw() walks the scene and queues SDL's commands, present() is where SDL's
// software renderer really blends the pixels, and the two call for different fixes.
struct FrameParts {
    double draw = 0;     // seconds
    double present = 0;  // seconds
};

void drawFrame(RenderRig& rig, FrameParts& parts) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    GameObject& root = rig.game->engine().scenes().activeScene()->root();
    scroll::applyAll(root);
    rig.renderer->draw(root, rig.game->engine().time());
    const auto drawn = Clock::now();
    SDL_RenderPresent(&rig.window->renderer());
    parts.draw += std::chrono::duration<double>(drawn - start).count();
    parts.present += std::chrono::duration<double>(Clock::now() - drawn).count();
}

void measure(benchmark::State& state, RenderRig& rig) {
    // The first pictures paint the art and render the labels once for the run: not a frame's cost.
    FrameParts parts;
    drawFrame(rig, parts);
    drawFrame(rig, parts);
    parts = {};
    for (auto _ : state)
        drawFrame(rig, parts);
    state.counters["draw_ms"] =
        benchmark::Counter(parts.draw * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["present_ms"] =
        benchmark::Counter(parts.present * 1e3, benchmark::Counter::kAvgIterations);
}

// Every screen is drawn at the window's default size and at a phone's full resolution.
void sizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

// The rig for the benchmark's size, or nullptr after reporting why there is none.
std::unique_ptr<RenderRig> rigFor(benchmark::State& state) {
    auto rig = openRig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!rig) {
        state.SkipWithError(rig.error().message.c_str());
        return nullptr;
    }
    return std::move(rig.value());
}

// The yardstick: a frame that only clears the output and presents it.
void BM_RenderClear(benchmark::State& state) {
    auto rig = rigFor(state);
    if (!rig) return;
    SDL_Renderer& r = rig->window->renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(&r, 14, 27, 42, 255);
        SDL_RenderClear(&r);
        SDL_RenderPresent(&r);
    }
}
BENCHMARK(BM_RenderClear)->Apply(sizes);

// The main menu, as the game starts.
void BM_RenderMenu(benchmark::State& state) {
    auto rig = rigFor(state);
    if (!rig) return;
    rig->game->frames(SimulatedFrameClock::kFramesPerSecond);
    measure(state, *rig);
}
BENCHMARK(BM_RenderMenu)->Apply(sizes);

// The busiest board: all 64 boxes of an 8x8 level on the board, settled, labels and panels shown.
void BM_RenderBoard8x8(benchmark::State& state) {
    auto rig = rigFor(state);
    if (!rig) return;
    bench::BenchGame& game = *rig->game;
    game.startLevel();
    game.frames(5 * SimulatedFrameClock::kFramesPerSecond);
    if (game.boxesCreated() != 64) {
        state.SkipWithError("the board did not make its 64 boxes");
        return;
    }
    measure(state, *rig);
}
BENCHMARK(BM_RenderBoard8x8)->Apply(sizes);

// The island map, opened from the menu and scrolled to the player's island.
void BM_RenderMap(benchmark::State& state) {
    auto rig = rigFor(state);
    if (!rig) return;
    bench::BenchGame& game = *rig->game;
    game.game().gameButtonManager->islandInfoArea();
    game.frames(SimulatedFrameClock::kFramesPerSecond);
    measure(state, *rig);
}
BENCHMARK(BM_RenderMap)->Apply(sizes);

}  // namespace
}  // namespace lettrail
