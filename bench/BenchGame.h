#pragma once
// BenchGame: a whole game scene as the game runs it headless (lettrail-sim, tests/support's
// GameFixture): an Engine on the simulated clock, the packaged assets, the stores in memory, and
// the player placed on the first Turkish level of a chosen grid size, so a benchmark starts the
// same level every time. The simulated clock makes every run replay the same frames; what is
// measured is the CPU time those frames take.

#include <cstddef>
#include <memory>
#include <string>

#include "BenchAssets.h"
#include "board/LevelManager.h"
#include "game/GameBootstrap.h"
#include "game/GlobalManager.h"
#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/PreferencesStore.h"
#include "platform/Result.h"
#include "platform/SceneManager.h"
#include "ui/GameButtonManager.h"

namespace lettrail::bench {

class BenchGame {
public:
    /// The scene "Main" at its menu, the position on the first packaged level of `rows` x
    /// `columns`. Fails when there is no such level or the scene does not start.
    static Result<std::unique_ptr<BenchGame>> open(int rows, int columns) {
        using R = Result<std::unique_ptr<BenchGame>>;
        const auto catalog = packagedCatalog("TR");
        if (!catalog) return R::failure("the packaged Turkish level file cannot be read");
        int island = 0;
        int index = -1;
        for (const auto& [number, levels] : *catalog) {
            for (std::size_t i = 0; i < levels.size() && index < 0; ++i) {
                if (levels[i].row == rows && levels[i].column == columns) {
                    island = number;
                    index = static_cast<int>(i);
                }
            }
            if (index >= 0) break;
        }
        if (index < 0) return R::failure("no packaged level has that grid size");

        std::unique_ptr<BenchGame> game(new BenchGame());
        game->engine_ =
            std::make_unique<Engine>(EngineConfig{}, std::make_unique<SimulatedFrameClock>(),
                                     std::make_unique<SimulatedDeviceClock>());
        Engine& engine = *game->engine_;
        GameBootstrap::install(engine);
        engine.prefs().setInt("currentIslandNoTR", island);
        engine.prefs().setInt("currentLevelIndexTR", index);
        engine.prefs().setInt("currentLevelNoTR", index + 1);
        Status loaded = engine.scenes().loadScene("Main");
        if (!loaded) return R::failure("scene Main: " + loaded.error().message);
        GlobalManager* g = GlobalManager::instance();
        if (!g || !g->levelManager || !g->gameButtonManager) {
            return R::failure("scene Main has no game controller, level manager or buttons");
        }
        game->boxes_ = rows * columns;
        return game;
    }
    ~BenchGame() = default;
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    Engine& engine() { return *engine_; }
    GlobalManager& game() { return *GlobalManager::instance(); }

    /// Boxes in the level's grid.
    int gridBoxes() const { return boxes_; }
    /// Boxes created so far for the level being played.
    std::size_t boxesCreated() { return game().levelManager->generatedBoxes.size(); }

    /// Leaves the board as the back button does (its routines stopped, its spawn points and
    /// boxes destroyed) and lets one frame remove them, so the next start begins where the
    /// first one did. Starting again without leaving would stack a new row of spawn points on
    /// the old ones at every start, and the scene would grow from one iteration to the next.
    void leaveBoard() {
        game().gameButtonManager->backFromGameArea();
        engine_->frame();
    }
    /// What the play button does: the board is shown and the level starts.
    void startLevel() { game().gameButtonManager->startGame(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame();
    }

private:
    BenchGame() = default;

    std::unique_ptr<Engine> engine_;
    int boxes_ = 0;
};

}  // namespace lettrail::bench
