/*
 * Drives a whole engine, frame by frame, over a small set of scenes written to a temporary folder.
 * Loading a scene runs the start-up callback, where the tests hang handlers, operations, routines
 * and tweens on the scene as their owner; input is then queued and takes effect in the next
 * frame(). Simulated clocks make each frame advance time by a fixed step, so results don't depend
 * on the machine's speed. Shared through the engine are its log, its preferences and the active
 * scene, and the tests check when each of them changes within a frame and what ends with a scene.
 */
#include "platform/Engine.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/DeviceClock.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferencesStore.h"
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "platform/TweenManager.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

// Holds the packaged assets: scene One with a button and a plain box, scene Two with a single
// object. The engines are locals of the tests, so they are gone before the folder is removed.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        assets.write("scenes/index.json", R"({"One": 1, "Two": 2})");
        assets.write("scenes/One.json", R"({"objects": [
            {"name": "go", "button": {"operation": "Test.go"}},
            {"name": "box", "rect": {"w": 10, "h": 10}}]})");
        assets.write("scenes/Two.json", R"({"objects": [{"name": "other"}]})");
    }
    std::unique_ptr<Engine> make() {
        // The real clocks are replaced here; a test that needs saved preferences builds its own
        // engine with a dataDir as well.
        return std::make_unique<Engine>(EngineConfig{.packagedAssets = assets.path()},
                                        std::make_unique<SimulatedFrameClock>(),
                                        std::make_unique<SimulatedDeviceClock>());
    }
    test::TempDir assets;
};

// A routine that never finishes: it notes itself once when started and once more at each frame
// that resumes it. It holds the vector by reference, so the vector must exist whenever it is
// resumed.
Routine record(std::vector<std::string>& out) {
    for (;;) {
        out.push_back("routine");
        co_await nextFrame();
    }
}

TEST_F(EngineFixture, FrameRunsItsStepsInOrder) {
    auto engine = make();
    std::vector<std::string> order;
    // Only stored here; it runs inside loadScene(), once the scene's objects can be found by name.
    engine->setSceneStartup([&](Scene& scene) {
        Engine& e = *engine;
        e.registerOperation("Test.go", &scene, [&] { order.push_back("click"); });
        e.onFrame(&scene, [&] { order.push_back("handler"); });
        e.onFixedStep(&scene, [&](double step) {
            // The fixed step is one sixtieth of a second, and the order checked below shows that a
            // simulated frame holds exactly one.
            EXPECT_DOUBLE_EQ(step, 1.0 / 60);
            order.push_back("physics");
        });
        e.routines().start(record(order), &scene);
        GameObject* box = scene.find("box");
        // The outer function only prepares the tween and returns the applier. The applier does the
        // recording, so "tween" in the list means that the tween was really applied in that frame.
        e.tweens().play(Tween::custom(*box, 10, [&](GameObject&) -> Tween::Applier {
            return [&](GameObject&, float) { order.push_back("tween"); };
        }));
        e.setDrawer([&](const Scene&) { order.push_back("draw"); });
    });
    ASSERT_TRUE(engine->scenes().loadScene("One"));
    order.clear();  // the routine's first line ran in start()

    // Queueing runs nothing by itself; the click is carried out as the first step of frame().
    engine->input().queue(Input::Click{engine->scenes().activeScene()->find("go")->handle()});
    engine->frame();
    EXPECT_EQ(order, (std::vector<std::string>{"click", "handler", "routine", "physics", "tween",
                                               "draw"}));
    // Loading the scene does not count as a frame.
    EXPECT_EQ(engine->frameCount(), 1u);
}

// A frame is one game event or less: what its handlers store reaches the file together at the
// frame's end (a second reader sees nothing of it mid-frame), and a scene's start-up likewise.
TEST_F(EngineFixture, AFramesPreferenceWritesReachTheFileAtItsEnd) {
    test::TempDir data;
    Engine engine(EngineConfig{.packagedAssets = assets.path(), .dataDir = data.path()},
                  std::make_unique<SimulatedFrameClock>(),
                  std::make_unique<SimulatedDeviceClock>());
    engine.setSceneStartup([&](Scene&) { engine.prefs().setInt("started", 1); });
    ASSERT_TRUE(engine.scenes().loadScene("One"));
    const std::string file = data.path() + "/prefs.db";
    // A second store opened on the same file sees only what has been written to it. No frame() has
    // run yet, so the start-up's value was saved by the load itself.
    EXPECT_EQ(PreferencesStore(file, engine.log()).getInt("started", 0), 1);
    // Starts at -1 so that a handler that never ran can't be mistaken for one that read the
    // default 0.
    int seenMidFrame = -1;
    engine.onFrame(&engine, [&] {
        engine.prefs().setInt("a", 1);
        engine.prefs().setInt("b", 2);
        seenMidFrame = PreferencesStore(file, engine.log()).getInt("a", 0);
    });
    engine.frame();
    EXPECT_EQ(seenMidFrame, 0) << "written before the frame ended";
    PreferencesStore after(file, engine.log());
    EXPECT_EQ(after.getInt("a", 0), 1);
    EXPECT_EQ(after.getInt("b", 0), 2);
}

// A data folder that cannot be made (a file stands where it should be) leaves the game playing
// on memory, and the store says that nothing is being saved, so the player can be told.
TEST_F(EngineFixture, ADataFolderThatCannotBeMadeIsASaveThatFails) {
    test::TempDir data;
    const std::string file = data.path() + "/taken";
    { std::ofstream(file) << "not a folder"; }
    // The data folder is asked for underneath a regular file, so creating it has to fail.
    Engine engine(EngineConfig{.packagedAssets = assets.path(), .dataDir = file + "/lettrail"},
                  std::make_unique<SimulatedFrameClock>(),
                  std::make_unique<SimulatedDeviceClock>());
    EXPECT_FALSE(engine.prefs().persistent());
    EXPECT_TRUE(engine.prefs().savingFails());
    engine.prefs().setInt("a", 1);
    EXPECT_EQ(engine.prefs().getInt("a", 0), 1) << "play goes on with what it has";
}

TEST_F(EngineFixture, SceneSwitchEndsTheOldScenesWork) {
    auto engine = make();
    int ticks = 0;
    engine->setSceneStartup([&](Scene& scene) {
        // The start-up runs for Two as well. Returning early leaves Two without a tick handler or
        // an operation, so whatever is found after the switch could only have come from One.
        if (scene.name() != "One") return;
        engine->onFrame(&scene, [&] { ++ticks; });
        engine->registerOperation("Test.go", &scene,
                                  [&] { (void)engine->scenes().loadScene("Two"); });
    });
    ASSERT_TRUE(engine->scenes().loadScene("One"));
    // A handle turns false once its object is destroyed, which makes it usable after the switch; a
    // plain pointer would dangle.
    ObjectHandle go = engine->scenes().activeScene()->find("go")->handle();
    engine->input().queue(Input::Click{go});
    engine->frame();
    EXPECT_EQ(engine->scenes().activeSceneName(), "Two");
    EXPECT_FALSE(go);
    EXPECT_FALSE(engine->hasOperation("Test.go"));
    engine->frame();
    // Clicks come before frame handlers, so the 1 means that One's handler still ran in the frame
    // whose click asked for Two. The second frame adds nothing.
    EXPECT_EQ(ticks, 1);
}

TEST_F(EngineFixture, ButtonsOnlyClickWhenActiveAndInteractable) {
    auto engine = make();
    int clicks = 0;
    engine->setSceneStartup(
        [&](Scene& scene) { engine->registerOperation("Test.go", &scene, [&] { ++clicks; }); });
    ASSERT_TRUE(engine->scenes().loadScene("One"));
    GameObject& go = *engine->scenes().activeScene()->find("go");
    // The listener adds 10 and the operation adds 1, so the final 11 means that one click ran both
    // exactly once and the two refused clicks ran neither.
    go.button()->listeners.push_back([&] { clicks += 10; });
    EXPECT_TRUE(engine->click(go));
    go.setActive(false);
    EXPECT_FALSE(engine->click(go));
    go.setActive(true);
    go.button()->interactable = false;
    EXPECT_FALSE(engine->click(go));
    EXPECT_EQ(clicks, 11);

    // An unknown name is reported by the return value and a log line, not by a crash.
    EXPECT_FALSE(engine->invokeOperation("Nobody.home"));
    EXPECT_TRUE(engine->log().contains("Button: no operation \"Nobody.home\""));
}

TEST_F(EngineFixture, BackKeyAndReleaseAreFlagsOfOneFrame) {
    auto engine = make();
    // The flags are set by the frame that takes the events off the queue, and the following frame
    // clears them.
    engine->input().queue(Input::BackKey{});
    engine->input().queue(Input::PointerReleased{});
    engine->frame();
    EXPECT_TRUE(engine->input().pressedBack());
    EXPECT_TRUE(engine->input().releasedPrimary());
    engine->frame();
    EXPECT_FALSE(engine->input().pressedBack());
    EXPECT_FALSE(engine->input().releasedPrimary());
}

TEST_F(EngineFixture, SimulatedTimeAndDeviceClockMoveWithFrames) {
    auto engine = make();
    DateTime start = engine->deviceClock().now();
    for (int i = 0; i < 120; ++i)
        engine->frame();
    // 120 frames of 1/60 s make 2 seconds, and the device clock has to move by the same amount.
    EXPECT_DOUBLE_EQ(engine->time(), 2.0);
    EXPECT_EQ(engine->deviceClock().now().secondsSince(start), 2);
}

}  // namespace
}  // namespace lettrail
