// A long session keeps nothing of the levels it left: leaving a level with the back button and
// starting it again, a hundred times, ends with the scene, the physics, the routines, the tweens
// and the sound record as they were after the first start.

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/AudioSystem.h"
#include "platform/Physics.h"
#include "platform/RecordingAudioBackend.h"
#include "platform/RoutineScheduler.h"
#include "platform/TweenManager.h"
#include "support/GameFixture.h"
#include "ui/GameButtonManager.h"

namespace lettrail {
namespace {

std::size_t objectsBelow(const GameObject& o) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        n += objectsBelow(*o.child(i));
    return n;
}

class RestartGrowth : public test::GameFixture {
protected:
    struct Counts {
        std::size_t objects, bodies, routines, tweens;
        bool operator==(const Counts&) const = default;
    };
    Counts counts() {
        return {objectsBelow(engine->scenes().activeScene()->root()), engine->physics().bodyCount(),
                engine->routines().runningCount(), engine->tweens().playingCount()};
    }
    GameButtonManager& buttons() { return *managers()->gameButtonManager; }
    // A start, the boxes dropping in for a second (the restart comes while they still fall),
    // then the back button and the frame that removes what was left.
    void playAndLeave() {
        buttons().startGame();
        seconds(1);
        buttons().backFromGameArea();
        frames(1);
    }
};

TEST_F(RestartGrowth, AHundredRestartsLeaveEverythingAsTheFirstDid) {
    play();
    // The first restart is the reference: the first play starts a routine of the session that
    // then runs on for good (one, from the second start on), which is not growth.
    playAndLeave();
    playAndLeave();
    const Counts first = counts();
    for (int i = 0; i < 100; ++i)
        playAndLeave();
    const Counts last = counts();
    EXPECT_EQ(last.objects, first.objects);
    EXPECT_EQ(last.bodies, first.bodies);
    EXPECT_EQ(last.routines, first.routines);
    EXPECT_EQ(last.tweens, first.tweens);
    EXPECT_LE(engine->audio().events().size(), RecordingAudioBackend::kMaxKeptEvents)
        << "the sound record keeps its bound";
}

}  // namespace
}  // namespace lettrail
