// The outside services answer on threads of their own; the game hears them only on its loop,
// at the start of the frame they are due in, and never once their scene has ended.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/DeviceClock.h"
#include "platform/Engine.h"
#include "platform/FrameClock.h"
#include "platform/sdk/FrameWorker.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/SimulatedAdUnit.h"
#include "platform/sdk/ThreadWorker.h"

namespace lettrail {
namespace {

TEST(SdkCallbackQueue, AnAnswerPostedFromAnotherThreadArrivesOnTheMainThreadInTheNextFrame) {
    Engine engine(EngineConfig{}, std::make_unique<SimulatedFrameClock>(),
                  std::make_unique<SimulatedDeviceClock>());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::uint64_t> deliveredAt;
    std::thread::id deliveredOn;
    bool posted = false;
    engine.onFrame(&engine, [&] {
        if (posted) return;
        posted = true;
        // Due "now": still only from the next frame's start.
        const SdkCallbackQueue::Stamp stamp = engine.sdkCallbacks().stamp(0);
        std::thread sdk([&, stamp] {
            engine.sdkCallbacks().post(stamp, [&] {
                deliveredAt.push_back(engine.frameCount());
                deliveredOn = std::this_thread::get_id();
            });
        });
        sdk.join();
        EXPECT_TRUE(deliveredAt.empty()) << "never inside the frame that asked";
    });
    engine.frame();
    const std::uint64_t asked = engine.frameCount();
    EXPECT_TRUE(deliveredAt.empty());
    engine.frame();
    ASSERT_EQ(deliveredAt.size(), 1u);
    EXPECT_EQ(deliveredAt[0], asked + 1);
    EXPECT_EQ(deliveredOn, mainThread);
}

TEST(SdkCallbackQueue, AnswersOfAnEndedSceneAreDroppedAndTheRestComeInPostingOrder) {
    SdkCallbackQueue queue;
    std::vector<int> heard;
    queue.beginFrame(1);
    queue.post(queue.stamp(2), [&] { heard.push_back(2); });
    queue.post(queue.stamp(1), [&] { heard.push_back(1); });
    queue.post(queue.stamp(1), [&] { heard.push_back(11); });
    queue.beginFrame(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 11}));
    const SdkCallbackQueue::Stamp old = queue.stamp(1);
    queue.sceneStarted();
    queue.post(old, [&] { heard.push_back(99); });
    queue.beginFrame(5);  // frames skipped: the late one of the old scene is dropped too
    EXPECT_EQ(heard, (std::vector<int>{1, 11})) << "the frame-3 answer belonged to the old scene";
    EXPECT_EQ(queue.pending(), 0u);
}

// The same script gives the same frames with the thread and without it.
TEST(SdkCallbackQueue, ASimulatedAdAnswersInTheSameFramesWithOrWithoutItsThread) {
    auto run = [](bool threaded) {
        SdkCallbackQueue queue;
        std::unique_ptr<BackgroundWorker> worker;
        if (threaded)
            worker = std::make_unique<ThreadWorker>();
        else
            worker = std::make_unique<FrameWorker>();
        std::vector<std::pair<std::uint64_t, int>> events;
        std::uint64_t frame = 0;
        SimulatedAdUnit unit(queue, *worker, AdSimSettings{.fillRate = 0.5, .loadDelayFrames = 3},
                             true, [&](SimulatedAdUnit::Event e, const std::string&) {
                                 events.push_back({frame, static_cast<int>(e)});
                             });
        for (frame = 1; frame <= 30; ++frame) {
            worker->drain();
            queue.beginFrame(frame);
            unit.tick();
            if (unit.state() == SimulatedAdUnit::State::Idle) unit.load();
            if (unit.ready()) unit.show();
            if (unit.showing() && frame % 5 == 0) unit.complete();
            if (unit.showing() && unit.completed()) unit.close();
        }
        return events;
    };
    const auto threaded = run(true);
    EXPECT_EQ(threaded, run(false));
    ASSERT_GE(threaded.size(), 3u);
    EXPECT_EQ(threaded[0], (std::pair<std::uint64_t, int>{4, 0})) << "loaded at 1, ready at 4";
    EXPECT_EQ(threaded[1].second, static_cast<int>(SimulatedAdUnit::Event::Show));
}

// A load that outlives the scene that asked for it still ends: the unit is ready for the next
// scene, which hears nothing of a load it never asked for, and hears the answer of one it
// asked for while the old one ran.
TEST(SdkCallbackQueue, ALoadThatOutlivesItsSceneStillEnds) {
    SdkCallbackQueue queue;
    FrameWorker worker;
    std::vector<int> heard;
    SimulatedAdUnit unit(queue, worker, AdSimSettings{.fillRate = 1, .loadDelayFrames = 3}, true,
                         [&](SimulatedAdUnit::Event e, const std::string&) {
                             heard.push_back(static_cast<int>(e));
                         });
    auto frames = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t f = from; f <= to; ++f) {
            worker.drain();
            queue.beginFrame(f);
        }
    };
    queue.sceneStarted();
    frames(1, 1);
    unit.load();
    queue.sceneStarted();  // the player left before the answer came
    frames(2, 6);
    EXPECT_TRUE(unit.ready()) << "not left loading for good";
    EXPECT_TRUE(heard.empty()) << "the new scene asked for nothing";

    unit.show();
    unit.close();
    frames(7, 8);
    heard.clear();
    unit.load();
    queue.sceneStarted();
    unit.load();  // the new scene asks while the old scene's load runs
    frames(9, 14);
    EXPECT_TRUE(unit.ready());
    EXPECT_EQ(heard, (std::vector<int>{static_cast<int>(SimulatedAdUnit::Event::Ready)}));
}

}  // namespace
}  // namespace lettrail
