/*
 * Plays letter flights, diamond rewards and zoom shakes in a running game scene, and checks their
 * timing frame by frame along with what a reward does to balance, stored level and panel. A test
 * notes how many children the parent object has, starts the animation inside one frame, then takes
 * the children added since as the flying copies. Those copies are sampled after each further
 * frame, and the times seen are compared with the time of the starting frame. The child count
 * therefore has to be read before the animation starts. The scene, both managers and the saved
 * player state are set up anew for each test, with a balance of 100 on island 1, level 3.
 */
#include "ui/AnimationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GlobalManager.h"
#include "platform/AudioSystem.h"
#include "progress/DiamondManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

/// The flights of a game scene, each operation called from inside a frame the way the board's
/// handlers call it, so that times compare with the game's.
class Animations : public test::GameFixture {
protected:
    // Managers already on the scene's object are reused. Missing ones are added and taken through
    // awake and start by hand, in that order. Both are then linked from the global manager,
    // because the tests reach the diamonds and animations through those links as well as directly.
    void SetUp() override {
        g = play().globalManager;
        GameObject& holder = g->object();
        dm = holder.behaviour<DiamondManager>();
        if (!dm) {
            dm = &holder.addBehaviour<DiamondManager>(*engine);
            dm->awake();
            dm->start();
        }
        am = holder.behaviour<AnimationManager>();
        if (!am) {
            am = &holder.addBehaviour<AnimationManager>(*engine);
            am->awake();
            am->start();
        }
        g->diamondManager = dm;
        g->animationManager = am;
        // Level 3 has index 2, counted from zero. The tests rely on these values: a reward is
        // recorded under "1" and "3", and moving on gives level 4.
        perm().currentIslandNo = 1;
        perm().currentLevelNo = 3;
        perm().currentLevelIndex = 2;
        perm().diamonds = 100;
        // Comes after the balance is set, so the bar starts at the 100 that later checks count up
        // from.
        dm->initDiamonds();
    }

    /// Runs `call` in the handler step of one frame; returns the game time of that frame.
    double during(std::function<void()> call) {
        // The handler has to remove itself, but its id is known only once onFrame returns, after
        // the lambda has been built. The lambda therefore holds a shared pointer to the id, which
        // is filled in before the frame runs.
        auto id = std::make_shared<std::uint64_t>(0);
        *id = engine->onFrame(this, [this, call, id] {
            // Removed before the call, so the operation runs in this one frame and not again in
            // the next.
            engine->removeHandler(*id);
            call();
        });
        // The handler runs inside this frame, so the time read afterwards is the moment the
        // animation was started.
        engine->frame();
        return engine->time();
    }
    GameObject& find(const std::string& path) {
        GameObject* o = engine->scenes().activeScene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// Objects added under `parent` since it had `before` children.
    static std::vector<ObjectHandle> addedSince(GameObject& parent, std::size_t before) {
        // Relies on new children being appended and on no earlier child leaving in between: with 4
        // children before and 7 now, indices 4 to 6 are the new ones. Handles are returned instead
        // of pointers because the copies vanish when they land, and a handle can still be asked
        // about an object that is gone.
        std::vector<ObjectHandle> out;
        for (std::size_t i = before; i < parent.childCount(); ++i) {
            out.push_back(parent.child(i)->handle());
        }
        return out;
    }
    bool logged(const std::string& prefix) {
        // Matches only at the start of a line, so the text after the prefix, such as the details
        // of an error, is left open.
        for (const std::string& line : engine->log().lines()) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    ParticlePart& sparkle(const ObjectHandle& h) { return *h.get()->particles(); }

    /// When each copy started to grow and when it landed (was gone), in game time.
    struct Flight {
        ObjectHandle copy;
        // Minus one means not seen yet. Both times are filled in once, at the first frame in which
        // the event is observed.
        double grew = -1;
        double landed = -1;
        Vec2 lastPosition;
    };
    void follow(std::vector<Flight>& flights, int frameCount,
                const std::function<void()>& eachFrame = {}) {
        // Each round runs a frame first and samples afterwards, so a recorded time is that of the
        // frame in which the change became visible. The extra callback comes last and sees the
        // same finished frame.
        for (int f = 0; f < frameCount; ++f) {
            engine->frame();
            for (Flight& fl : flights) {
                if (GameObject* c = fl.copy.get()) {
                    fl.lastPosition = c->worldPosition();
                    // A copy waits at scale zero until its turn, so the first positive scale marks
                    // its start.
                    if (fl.grew < 0 && c->localScale().x > 0) fl.grew = engine->time();
                } else if (fl.landed < 0) {
                    // Landing is read from the handle no longer giving an object. The position
                    // stored in the frame before stays as the last one seen.
                    fl.landed = engine->time();
                }
            }
            if (eachFrame) eachFrame();
        }
    }
    static std::vector<Flight> flightsOf(const std::vector<ObjectHandle>& copies) {
        std::vector<Flight> out;
        for (const ObjectHandle& c : copies)
            out.push_back(Flight{c});
        return out;
    }

    // The objects one reward works on, in the order in which the animation takes them: the panel,
    // where the diamonds leave, where they arrive, and the label that counts down.
    struct Reward {
        GameObject* panel;
        GameObject* from;
        GameObject* to;
        GameObject* number;
    };
    Reward toplaPanel() {
        GameObject& panel = *g->toplaPanel.get();
        return {&panel, panel.find("normal/hazine"), g->diamondBarPos.get(),
                panel.find("normal/Panel/diamondText")};
    }
    double earn(const Reward& r, int count, int inc) {
        // The label is given the full count before the flight starts, so a countdown read from it
        // begins at that number.
        setLabel(r.number->handle(), std::to_string(count));
        return during(
            [&] { am->diamondEarnAnimation(*r.panel, *r.from, *r.to, *r.number, count, inc); });
    }
    std::string bar() { return g->diamondBarText.get()->text()->text; }

    // One frame at 60 frames a second. Time checks allow this much plus a tiny rounding margin,
    // since an event can be seen only at the end of a frame.
    static constexpr double kFrame = 1.0 / 60;
    GlobalManager* g = nullptr;
    DiamondManager* dm = nullptr;
    AnimationManager* am = nullptr;
};

// Five letters start 0.1 s apart and fly for 0.7 s each, so letter 0 lands at 0.7 s and letter 4
// at 0.4 + 0.7 = 1.1 s. The 90 frames followed are 1.5 s, enough for the last landing and the
// chest's return.
TEST_F(Animations, FoundWordFliesIntoTheChestLetterByLetter) {
    GameObject& board = find("Canvas/gameArea/board");
    const std::vector<std::string> word = {"K", "E", "D", "İ", "Ş"};
    std::vector<ObjectHandle> boxes;
    for (std::size_t i = 0; i < word.size(); ++i) {
        GameObject& box = board.addChild(std::make_unique<GameObject>("box"));
        box.addRect();
        box.setWorldPosition({-200.0f + 100.0f * static_cast<float>(i), 100});
        box.addChild(std::make_unique<GameObject>("Text")).addText().text = word[i];
        boxes.push_back(box.handle());
    }
    GameObject& chest = *g->chest.get();
    const Vec2 rest = g->chestPos.get()->worldPosition();
    const Vec2 to = rest + Vec2{0, 30};
    GameObject& area = *am->spawnArea.get();
    const std::size_t before = area.childCount();

    const double called = during([&] {
        am->instantiateAndmove(boxes, to, 1, 0.1f);
        // The board removes the boxes in the same frame.
        for (const ObjectHandle& b : boxes)
            b.get()->destroy();
    });
    std::vector<ObjectHandle> copies = addedSince(area, before);
    ASSERT_EQ(copies.size(), word.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // The source boxes have been told to go by now, so the copies must carry their own text
        // and position.
        EXPECT_EQ(copies[i].get()->text()->text, word[i]);
        EXPECT_EQ(copies[i].get()->worldPosition(),
                  (Vec2{-200.0f + 100.0f * static_cast<float>(i), 100}));
    }
    std::vector<Flight> flights = flightsOf(copies);
    float lowest = rest.y;
    double sparkleOff = -1;
    bool sparkleWasOn = false;
    follow(flights, 90, [&] {
        lowest = std::min(lowest, chest.worldPosition().y);
        ParticlePart& p = sparkle(am->pirilti);
        sparkleWasOn = sparkleWasOn || p.playing;
        // Notes the first frame without sparkle after it has been on. As the value is set once, a
        // sparkle that went dark between two letters would record a time before 1.1 s and fail the
        // check below.
        if (sparkleWasOn && !p.playing && sparkleOff < 0) sparkleOff = engine->time();
    });
    for (std::size_t i = 0; i < flights.size(); ++i) {
        SCOPED_TRACE(i);
        const double start = 0.1 * static_cast<double>(i);
        EXPECT_NEAR(flights[i].grew - called, start, kFrame + 1e-9);
        EXPECT_NEAR(flights[i].landed - called, start + 0.7, kFrame + 1e-9);
        // Seen last one frame before landing.
        EXPECT_NEAR(flights[i].lastPosition.x, to.x, 1.0f);
        EXPECT_NEAR(flights[i].lastPosition.y, to.y, 1.0f);
    }
    EXPECT_EQ(sparkle(am->pirilti).plays, word.size()) << "a sparkle and a jolt per letter";
    EXPECT_TRUE(am->pirilti.get()->activeSelf());
    EXPECT_NEAR(sparkleOff - called, 1.1, kFrame + 1e-9);
    // 0.008 world units is about 0.73 UI units: visible, but a jolt, not a jump.
    // Each jolt dips from where the one before has taken the chest, so they add up.
    EXPECT_LT(lowest, rest.y - 0.5f);
    // Five jolts of at most 0.74 units each give a floor of 3.7 units below rest.
    EXPECT_GT(lowest, rest.y - 5 * 0.74f);
    // An exact comparison: whatever the jolts added up to on the way, no offset may remain, or the
    // chest would drift from word to word.
    EXPECT_EQ(chest.worldPosition(), rest);
}

// Sixty at two per diamond gives 30 flights. They start 0.04 s apart and last 0.5 s, so the last
// one starts at 29 * 0.04 = 1.16 s and lands at 1.66 s, which is the 100th frame.
TEST_F(Animations, RewardOfSixtyFliesThirtyDiamondsAndIsPaidOnceWhenTheyStart) {
    const Reward r = toplaPanel();
    const std::size_t before = r.panel->childCount();
    const double called = earn(r, 60, 2);
    EXPECT_TRUE(r.panel->activeSelf());
    EXPECT_EQ(r.panel->localScale(), (Vec2{1, 1}));
    EXPECT_TRUE(dm->alreadyToplandi("1", "3")) << "recorded when the flight starts";
    EXPECT_EQ(engine->prefs().getInt("diamonds", 0), 160) << "paid with it, in the same write";
    EXPECT_EQ(perm().currentLevelNo, 4);
    EXPECT_EQ(engine->prefs().getInt("currentLevelNoTR", 0), 4) << "moved on in the same write";
    // Read after the reward has begun. The stored level number has already moved on by then, while
    // the level itself has not restarted, so a later rise by one means exactly one start.
    const int level = g->levelGeneration();
    std::vector<Flight> flights = flightsOf(addedSince(*r.panel, before));
    ASSERT_EQ(flights.size(), 30u);

    int paidDuringFlight = 0;
    // Frame 99 is the last with a diamond still in the air. The largest amount paid up to then
    // must be the full 60, so neither an extra payment per landing nor a late one would pass.
    follow(flights, 99,
           [&] { paidDuringFlight = std::max(paidDuringFlight, perm().diamonds - 100); });
    EXPECT_EQ(paidDuringFlight, 60) << "the flight only shows what was paid";
    follow(flights, 1);
    for (std::size_t k = 0; k < flights.size(); ++k) {
        SCOPED_TRACE(k);
        const double start = 0.04 * static_cast<double>(k);
        EXPECT_NEAR(flights[k].grew - called, start, kFrame + 1e-9);
        EXPECT_NEAR(flights[k].landed - called, start + 0.5, kFrame + 1e-9);
    }
    EXPECT_NEAR(flights.back().landed - called, 1.66, kFrame + 1e-9);
    EXPECT_EQ(perm().diamonds, 160);
    EXPECT_EQ(engine->prefs().getInt("diamonds", 0), 160);
    EXPECT_EQ(bar(), "160");
    EXPECT_TRUE(g->gameButtonManager->toplaActionAllowed);

    // The panel shrinks for 0.2 s (from the frame after the landing), then the stored level
    // starts, without moving on a second time.
    EXPECT_EQ(g->levelGeneration(), level);
    // The 0.2 s shrink is 12 frames long but begins one frame after the landing. After 12 frames
    // the panel is therefore still visible, and the 13th ends it and starts the level.
    frames(12);
    EXPECT_EQ(g->levelGeneration(), level);
    EXPECT_GT(r.panel->localScale().x, 0);
    frames(1);
    EXPECT_EQ(r.panel->localScale(), (Vec2{0, 0}));
    EXPECT_EQ(g->levelGeneration(), level + 1) << "the next level started";
    EXPECT_EQ(perm().currentLevelNo, 4);
    // Time for a late second payment to show up, if there were one.
    seconds(2);
    EXPECT_EQ(perm().diamonds, 160);
}

TEST_F(Animations, PanelCountsDownAndBarCountsUpThenShowsTheTrueBalance) {
    // With 5 diamonds at two per flight the last flight carries only the odd one. The panel goes
    // from 1 to 0 instead of below zero, and the bar ends on 105, not 106.
    const Reward r = toplaPanel();
    const std::size_t before = r.panel->childCount();
    // Drops what the scene has played so far, so the events read at the end belong to this reward.
    engine->audio().clearEvents();
    earn(r, 5, 2);
    std::vector<Flight> flights = flightsOf(addedSince(*r.panel, before));
    EXPECT_EQ(flights.size(), 3u) << "ceil(5 / 2)";

    // Both lists begin with the text shown right after the start and grow only when it changes,
    // which leaves the sequence of values without the repeats between landings.
    std::vector<std::string> panelShown = {r.number->text()->text};
    std::vector<std::string> barShown = {bar()};
    follow(flights, 60, [&] {
        if (panelShown.back() != r.number->text()->text)
            panelShown.push_back(r.number->text()->text);
        if (barShown.back() != bar()) barShown.push_back(bar());
    });
    EXPECT_EQ(panelShown, (std::vector<std::string>{"5", "3", "1", "0"}));
    // The last landing's rise and the true balance come in the same frame.
    EXPECT_EQ(barShown, (std::vector<std::string>{"100", "102", "104", "105"}));
    EXPECT_EQ(sparkle(am->piriltiDiamond).plays, 3u);
    EXPECT_FALSE(sparkle(am->piriltiDiamond).playing);
    EXPECT_EQ(perm().diamonds, 105);

    std::vector<std::string> diamondSounds;
    for (const AudioEvent& e : engine->audio().events()) {
        if (e.player == "diamondPlayer") diamondSounds.push_back(e.kind);
    }
    // One play and one stop for the whole reward, however many diamonds fly.
    EXPECT_EQ(diamondSounds, (std::vector<std::string>{"play", "stop"}));
}

TEST_F(Animations, NothingToPayOrAlreadyPaidMovesOnWithoutPaying) {
    struct Case {
        const char* name;
        bool paidBefore;
        int count;
        int startsAfter;  // frames after the call until the next level starts
    };
    // count 0: the panel's 0.2 s shrink is played from the completion, so it runs from the
    // next frame.
    for (const Case& c : {Case{"count 0", false, 0, 13}, Case{"already paid", true, 30, 0}}) {
        SCOPED_TRACE(c.name);
        perm().currentLevelNo = 3;
        perm().currentLevelIndex = 2;
        if (c.paidBefore) dm->addCurrentToToplanan();
        // Set to false so that finding it true afterwards shows that the reward allowed the action
        // again.
        g->gameButtonManager->toplaActionAllowed = false;
        const Reward r = toplaPanel();
        // Hidden first, so the check after the call can tell whether the reward itself showed the
        // panel.
        r.panel->setActive(false);
        const std::size_t before = r.panel->childCount();
        const int balance = perm().diamonds;
        const int level = g->levelGeneration();

        earn(r, c.count, 2);
        EXPECT_EQ(r.panel->activeSelf(), !c.paidBefore) << "a paid step shows no panel";
        EXPECT_EQ(r.panel->childCount(), before) << "no diamond flies";
        EXPECT_EQ(perm().diamonds, balance);
        EXPECT_TRUE(g->gameButtonManager->toplaActionAllowed);
        EXPECT_TRUE(dm->alreadyToplandi("1", "3"));
        EXPECT_EQ(perm().currentLevelNo, 4) << "stored with the record, or moved on at once";
        // Stops one frame short of the expected start: 12 frames for a start after 13, none for an
        // immediate one. The next frame must then bring the start, or leave the one already made
        // as it is.
        frames(std::max(0, c.startsAfter - 1));
        EXPECT_EQ(g->levelGeneration(), c.startsAfter == 0 ? level + 1 : level);
        frames(1);
        EXPECT_EQ(g->levelGeneration(), level + 1);
        EXPECT_EQ(perm().currentLevelNo, 4);
        seconds(1);
        EXPECT_EQ(perm().diamonds, balance);
    }
}

TEST_F(Animations, ZoomShakesEndAtTheirOwnSize) {
    struct Case {
        const char* name;
        void (AnimationManager::*shake)(GameObject&, float);
        int pulses;
    };
    // Both cases shake the same object. The second one starts from the size the first one left, so
    // ending at exactly 1 matters here too.
    GameObject& button = find("Canvas/gameArea").addChild(std::make_unique<GameObject>("pulse"));
    for (const Case& c : {Case{"short", &AnimationManager::zoomShakeAnim, 2},
                          Case{"long", &AnimationManager::zoomShakeLongAnim, 3}}) {
        SCOPED_TRACE(c.name);
        AnimationManager* m = am;
        during([m, &c, &button] { (m->*c.shake)(button, 1.2f); });
        int peaks = 0, rests = 0;
        // A pulse takes six frames up and six frames back, so the short shake is followed for 24
        // frames and the long one for 36. Counting the frames at exactly 1.2 and exactly 1.0
        // catches a missing pulse as well as one that lingers.
        for (int f = 0; f < c.pulses * 2 * 6; ++f) {
            frames(1);
            const float s = button.localScale().x;
            if (std::abs(s - 1.2f) < 1e-6f) ++peaks;
            if (std::abs(s - 1.0f) < 1e-6f) ++rests;
        }
        EXPECT_EQ(peaks, c.pulses);
        EXPECT_EQ(rests, c.pulses) << "back to size only at the end of each pulse";
        EXPECT_FLOAT_EQ(button.localScale().x, 1);
        EXPECT_FLOAT_EQ(button.localScale().y, 1);
    }
}

TEST_F(Animations, ATargetDestroyedMidFlightEndsItsFlightQuietly) {
    GameObject& board = find("Canvas/gameArea/board");
    GameObject& box = board.addChild(std::make_unique<GameObject>("box"));
    box.addChild(std::make_unique<GameObject>("Text")).addText().text = "A";
    GameObject& area = *am->spawnArea.get();
    std::size_t before = area.childCount();
    // The same box is passed twice, which gives two copies, the second starting 0.1 s after the
    // first.
    during([&] { am->instantiateAndmove({box.handle(), box.handle()}, {0, 0}, 1, 0.1f); });
    std::vector<ObjectHandle> letters = addedSince(area, before);
    ASSERT_EQ(letters.size(), 2u);
    // After 20 frames, a third of a second, both letters are still on their way, as a landing
    // comes 0.7 s after a start.
    frames(20);
    letters[1].get()->destroy();

    const Reward r = toplaPanel();
    before = r.panel->childCount();
    earn(r, 10, 2);
    frames(10);
    // The diamonds are children of the panel, so this takes the flying copies away together with
    // their panel, before the first landing at 0.5 s.
    r.panel->destroy();
    frames(120);
    EXPECT_EQ(perm().diamonds, 110) << "paid when it started, once, whatever becomes of the flight";
    EXPECT_TRUE(dm->alreadyToplandi("1", "3"));
    // Two seconds later no tween may still be running, neither for the lost letter nor for the
    // lost panel and its diamonds.
    EXPECT_EQ(engine->tweens().playingCount(), 0u);
}

TEST_F(Animations, CompletingWithoutADiamondManagerReportsAndStillMovesOn) {
    // Takes away the link that the completion needs for paying. It must log the error, pay nothing
    // of the 30, and still allow the action and go on to level 4, so the player is not stuck on
    // the panel.
    g->diamondManager = nullptr;
    g->gameButtonManager->toplaActionAllowed = false;
    during([&] { am->completeToplaAction(*g->toplaPanel.get(), 30); });
    EXPECT_TRUE(logged("CompleteToplaAction Hata:"));
    EXPECT_EQ(perm().diamonds, 100);
    EXPECT_TRUE(g->gameButtonManager->toplaActionAllowed);
    EXPECT_EQ(bar(), "100");
    seconds(0.2);
    EXPECT_EQ(perm().currentLevelNo, 4);
}

}  // namespace
}  // namespace lettrail
