/*
 * Runs tweens and sequences on a fixed frame clock and checks the values they reach, the order of
 * their callbacks and what stops them early. The tests put objects under a root, hand tweens to
 * the manager, step it frame by frame, then read the object or the event log the callbacks fill.
 * Frame counts carry the meaning: a new tween spends its first advance on starting, so a length of
 * n frames needs n + 1.
 */
#include "platform/TweenManager.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"

namespace lettrail {
namespace {

// The counts passed to frames() follow from this: 0.5 s is 30 frames and 0.1 s is 6.
constexpr double kFrame = 1.0 / 60.0;

class Tweens : public ::testing::Test {
protected:
    GameObject& make(const std::string& name) {
        return root.addChild(std::make_unique<GameObject>(name));
    }
    // Frames as the frame loop runs them: the first advance of a new tween only starts it.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            tweens.advance(kFrame);
    }

    // Members are destroyed in reverse order, so the manager goes before the objects its tweens
    // refer to.
    GameObject root{"root"};
    TweenManager tweens;
    std::vector<std::string> events;
};

TEST_F(Tweens, MoveReachesItsTargetAfterItsDurationWithTheDefaultEase) {
    GameObject& box = make("box");
    bool done = false;
    tweens.play(Tween::move(box, {100, 0}, 0.5).onComplete([&] { done = true; }));
    frames(1);
    EXPECT_EQ(box.worldPosition(), (Vec2{0, 0})) << "the first frame only starts it";
    frames(15);
    // Half the time with OutQuad covers three quarters of the way.
    EXPECT_NEAR(box.worldPosition().x, 75, 1e-3);
    // 15 + 14 makes 29 of the 30 frames in 0.5 s, so the move must still be running.
    frames(14);
    EXPECT_FALSE(done);
    frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(box.worldPosition(), (Vec2{100, 0}));
    EXPECT_EQ(tweens.playingCount(), 0u);
}

TEST_F(Tweens, StartValueIsReadWhenTheTweenStarts) {
    GameObject& box = make("box");
    Sequence seq;
    seq.append(Tween::moveY(box, 10, 0.1)).append(Tween::scale(box, {2, 2}, 0.1));
    tweens.play(std::move(seq));
    box.setLocalScale({4, 4});  // changed before the scale tween begins
    // One frame starts it, six run the move and three are half of the scale: 4 - 0.75 * 2 = 2.5,
    // counted from the scale set after play().
    frames(1 + 6 + 3);
    EXPECT_GT(box.localScale().x, 2);
    frames(3);
    EXPECT_EQ(box.localScale(), (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(box.worldPosition().y, 10);
}

TEST_F(Tweens, SequenceOffsetsAndCallbackOrder) {
    GameObject& a = make("a");
    GameObject& b = make("b");
    Sequence seq;
    // a runs from 0 to 0.5 s and b from 0.25 to 1.0 s, which makes the duration 1.0. The appended
    // callback follows a, so it is due at 0.5 s although b ends later.
    seq.onStart([&] { events.push_back("seq start"); })
        .append(Tween::move(a, {10, 0}, 0.5)
                    .onStart([&] { events.push_back("a start"); })
                    .onComplete([&] { events.push_back("a done"); }))
        .insert(0.25, Tween::move(b, {0, 10}, 0.75)
                          .onStart([&] { events.push_back("b start"); })
                          .onComplete([&] { events.push_back("b done"); }))
        .appendCallback([&] { events.push_back("callback"); })
        .onComplete([&] { events.push_back("seq done"); });
    EXPECT_DOUBLE_EQ(seq.duration(), 1.0);
    tweens.play(std::move(seq));

    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"seq start", "a start"}));
    frames(14);
    EXPECT_EQ(events.size(), 2u);
    frames(1);  // 0.25 s
    EXPECT_EQ(events.back(), "b start");
    frames(15);  // 0.5 s: a ends and the appended callback fires at its end
    EXPECT_EQ(events,
              (std::vector<std::string>{"seq start", "a start", "b start", "a done", "callback"}));
    frames(29);
    EXPECT_EQ(events.back(), "callback");
    frames(1);  // 1.0 s: b ends with the sequence, and its completion comes first
    EXPECT_EQ(events, (std::vector<std::string>{"seq start", "a start", "b start", "a done",
                                                "callback", "b done", "seq done"}));
}

TEST_F(Tweens, EmptySequenceAndZeroDurationCompleteAtOnce) {
    GameObject& box = make("box");
    Sequence empty;
    empty.onComplete([&] { events.push_back("empty"); });
    tweens.play(std::move(empty));
    tweens.play(Tween::scale(box, {3, 3}, 0).onComplete([&] { events.push_back("zero"); }));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"empty", "zero"}));
    EXPECT_EQ(box.localScale(), (Vec2{3, 3}));
}

TEST_F(Tweens, DestroyedTargetKillsSilently) {
    GameObject& a = make("a");
    GameObject& b = make("b");
    Sequence seq;
    // a's move takes 12 frames, so b is destroyed before its own tween has begun.
    seq.append(Tween::move(a, {10, 0}, 0.2)).append(Tween::move(b, {10, 0}, 0.2));
    seq.onComplete([&] { events.push_back("seq done"); });
    TweenId id = tweens.play(std::move(seq));
    tweens.play(Tween::scale(a, {2, 2}, 0.1).onComplete([&] { events.push_back("a done"); }));
    frames(3);
    b.destroy();
    frames(1);
    EXPECT_TRUE(tweens.isPlaying(id)) << "a destroyed object lives until the frame ends";
    root.collectDestroyed();
    // The whole sequence is 24 frames long, so 30 more would have completed it had it lived.
    frames(30);
    EXPECT_FALSE(tweens.isPlaying(id));
    EXPECT_EQ(events, (std::vector<std::string>{"a done"}));
}

TEST_F(Tweens, KillAndCompleteFromCallbacks) {
    GameObject& box = make("box");
    // Declared first because the callback below captures it by reference; it holds the real id by
    // the time that callback runs.
    TweenId second{};
    TweenId first = tweens.play(Tween::move(box, {5, 5}, 0.1).onComplete([&] {
        events.push_back("first");
        tweens.kill(second);  // from inside the step
        tweens.play(Tween::value(0, 1, 0,
                                 [&](float v) { events.push_back("v" + std::to_string(int(v))); }));
    }));
    second =
        tweens.play(Tween::scale(box, {9, 9}, 1).onComplete([&] { events.push_back("never"); }));
    frames(1 + 6);
    EXPECT_FALSE(tweens.isPlaying(first));
    EXPECT_FALSE(tweens.isPlaying(second));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "v1"}));

    bool done = false;
    TweenId jump = tweens.play(Tween::move(box, {-1, -1}, 5).onComplete([&] { done = true; }));
    // No frame has run since play(), so kill itself has to set the end value and call onComplete.
    tweens.kill(jump, /*complete=*/true);
    EXPECT_TRUE(done);
    EXPECT_EQ(box.worldPosition(), (Vec2{-1, -1}));
}

}  // namespace
}  // namespace lettrail
