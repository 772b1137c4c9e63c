#pragma once
// GameFixture: a whole game scene on the simulated clock, with stores in a fresh folder and
// level files of the test's own making in an override folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/BoardState.h"
#include "game/GameBootstrap.h"
#include "game/LevelBase.h"
#include "game/Managers.h"
#include "levels/LevelFileCodec.h"
#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/TextEntry.h"
#include "progress/PermData.h"
#include "support/TempDir.h"
#include "ui/GameButtonManager.h"

namespace lettrail::test {

/// A catalog of `islands` islands of `levels` levels; level i of an island has (i % 3) + 1
/// words, each a whole row of a 3-column grid, with a clue on the first word of even levels.
inline LevelCatalog smallCatalog(int islands, int levels, const std::string& lang = "TR") {
    LevelCatalog catalog;
    for (int island = 1; island <= islands; ++island) {
        for (int i = 0; i < levels; ++i) {
            int words = i % 3 + 1;
            TheGrid grid;
            for (int r = 0; r < words; ++r) {
                grid.theGrid.push_back({"K", "E", "D"});
                grid.lettrails.push_back(Lettrails{
                    "KED",
                    "KED",
                    {std::to_string(r) + "0", std::to_string(r) + "1", std::to_string(r) + "2"},
                    r == 0 && i % 2 == 0 ? "Miyavlar" : ""});
            }
            catalog[island].push_back(LevelData{island * 1000 + i, "Hayvanlar " + std::to_string(i),
                                                words, 3, words, LevelFileCodec::gridJson(grid),
                                                lang});
        }
    }
    return catalog;
}

inline std::string levelFile(const LevelCatalog& catalog) {
    return LevelFileCodec::encodeFile(LevelFileCodec::catalogJson(catalog));
}

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        for (const char* lang : {"TR", "EN", "ES", "DE"}) {
            assets.write(std::string("data") + lang + ".json", levelFile(smallCatalog(3, 6, lang)));
        }
    }
    ~GameFixture() override { engine.reset(); }

    /// A fresh engine on the same stores, as after a restart of the game.
    Engine& boot() {
        engine.reset();
        engine = std::make_unique<Engine>(
            EngineConfig{.overrideAssets = assets.path(), .dataDir = data.path()},
            std::make_unique<SimulatedFrameClock>(), std::make_unique<SimulatedDeviceClock>());
        GameBootstrap::install(*engine);
        return *engine;
    }
    /// Boots (once) and loads a game scene; its managers. (A test that drives the level flow
    /// itself takes the controller, `*play().globalManager`.)
    Managers& play(const std::string& scene = "Main") {
        if (!engine) boot();
        Status loaded = engine->scenes().loadScene(scene);
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message);
        Managers* g = managers();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame();
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    PermData& perm() { return *managers()->permData; }
    LevelBase& levels() { return *managers()->levelBase; }
    std::string text(const std::string& path) {
        GameObject* o = engine->scenes().activeScene()->find(path);
        return o && o->text() ? o->text()->text : "<none>";
    }
    /// The Turkish game started at level `levelNo` of island `island`, 3 s after the start.
    Managers& at(int island, int levelNo) {
        Managers& g = play();
        perm().currentIslandNo = island;
        perm().currentLevelNo = levelNo;
        perm().currentLevelIndex = levelNo - 1;
        perm().saveData("TR");
        g.gameButtonManager->startGame();
        seconds(3);
        return g;
    }
    /// The object at `path` exists and shows.
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    /// The object at `path` in the running scene, or null.
    GameObject* find(const std::string& path) { return engine->scenes().activeScene()->find(path); }
    /// A player's click on the object at `path`, then one frame.
    void click(const std::string& path) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        engine->input().queue(Input::Click{o->handle()});
        frames(1);
    }
    /// Focuses the input field at `path` and types `typed` into it.
    void typeInto(const std::string& path, const std::string& typed) {
        GameObject* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        engine->textEntry().focus(*o);
        engine->textEntry().type(typed);
    }
    /// How many kept log lines are exactly `line`.
    int countLogged(const std::string& line) const {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    TempDir data;
    TempDir assets;
    std::unique_ptr<Engine> engine;
};

}  // namespace lettrail::test
