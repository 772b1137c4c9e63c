/*
 * Drives a SoundManager on an AudioSystem that records plays and stops as events, then checks
 * which player got which clip, at what pitch and volume, and in what order. The fixture builds
 * that manager on first use and starts the game scene if no engine exists yet, so a test that
 * needs another starting state must call play() or boot() first. Time in this audio system moves
 * only through audio.update(), so a clip goes on sounding until a test advances it or stops it.
 * Clearing the events separates the steps of a test but leaves the sounds themselves running.
 */
#include "ui/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/AudioBackend.h"
#include "platform/AudioSystem.h"
#include "platform/PreferencesStore.h"
#include "support/GameFixture.h"

namespace lettrail {
namespace {

/// A game scene (so the sound switch exists) and a SoundManager of the test's own, on an audio
/// system only the test advances.
class Sounds : public test::GameFixture {
protected:
    SoundManager& manager() {
        // An engine that already exists is left as it is. The test without a controller depends on
        // this: it calls boot() first and must not have a scene started for it here.
        if (!engine) play();
        if (!sound) sound = &holder.addBehaviour<SoundManager>(*engine, audio);
        return *sound;
    }
    /// The events of `player` of `kind` ("play", "stop"), or of any kind when empty.
    std::vector<AudioEvent> eventsOf(const std::string& player, const std::string& kind = "") {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : audio.events()) {
            if (e.player == player && (kind.empty() || e.kind == kind)) out.push_back(e);
        }
        return out;
    }
    std::vector<std::string> kindsOf(const std::string& player) {
        std::vector<std::string> out;
        for (const AudioEvent& e : eventsOf(player))
            out.push_back(e.kind);
        return out;
    }

    // Members are destroyed in reverse order, so the holder, with the SoundManager attached to it,
    // goes before the audio system that manager was given.
    AudioSystem audio;
    GameObject holder{"snd"};
    SoundManager* sound = nullptr;
};

TEST_F(Sounds, SoundsOffPlaysNothingButStopsStillStop) {
    SoundManager& sm = manager();
    ASSERT_EQ(perm().sounds, 1) << "on for a new player";
    // Two sounds are started while the switch is on, so that there is something to stop once it is
    // off.
    sm.playClaps();
    sm.playDiamondCollect(false);
    ASSERT_TRUE(sm.clapPlayer.isPlaying());

    // Only the value 1 means on; 2 and -1 silence the game just as 0 does.
    for (int off : {0, 2, -1}) {
        SCOPED_TRACE(off);
        perm().sounds = off;
        audio.clearEvents();
        sm.playSelect(true, 3);
        sm.playBreak(false);
        sm.playGroundSound(true);
        sm.playClaps();
        sm.playVictory();
        sm.playIpucu();
        sm.playStepSound();
        sm.playTreasureSound();
        sm.play(true, sm.select, 1);
        EXPECT_TRUE(audio.events().empty());
    }
    // The volume is set before the switch is asked.
    EXPECT_FLOAT_EQ(sm.player.volume(), SoundManager::kBreakVolume);

    // The switch is still at -1 here, so these stops show that silencing a running sound does not
    // depend on it.
    sm.stopClap();
    sm.stopDiamondCollect();
    EXPECT_EQ(kindsOf("clapPlayer"), std::vector<std::string>{"stop"});
    EXPECT_EQ(kindsOf("diamondPlayer"), std::vector<std::string>{"stop"});
    EXPECT_FALSE(sm.clapPlayer.isPlaying());
    EXPECT_FALSE(sm.diamondPlayer.isPlaying());
    sm.stopClap();
    EXPECT_EQ(kindsOf("clapPlayer").size(), 1u) << "a silent player is not stopped again";
}

TEST_F(Sounds, TheSettingsPanelsSwitchTurnsTheSoundsOffAndOnAndIsKept) {
    play("MainEN");
    engine->invokeOperation("GameButtonManager.openSettings");
    frames(1);
    const std::string button = "Canvas/panels/settings/soundButton";
    const std::string state = button + "/soundStateText";
    ASSERT_EQ(perm().sounds, 1);
    click(button);
    EXPECT_EQ(perm().sounds, 0);
    // The fallback is 1, so a missing entry would read as 1 and fail; reading 0 proves that the
    // value was written.
    EXPECT_EQ(engine->prefs().getInt("sounds", 1), 0) << "stored at once";
    const std::string offText = text(state);
    click(button);
    EXPECT_EQ(perm().sounds, 1);
    EXPECT_NE(text(state), offText) << "the label follows the switch";
    // This line would be logged if the button named an operation nobody registered, so none may
    // appear.
    EXPECT_EQ(countLogged("Button: no operation \"PermData.soundSet\""), 0);
}

TEST_F(Sounds, ATraceRisesATenthPerLetter) {
    SoundManager& sm = manager();
    sm.playSelect(true, 0.5f);
    for (int letter = 1; letter <= 5; ++letter)
        sm.playSelect(false, static_cast<float>(letter));

    // The pitch is 1 plus a tenth of the argument: 0.5 gives 1.05, 1 gives 1.1 and 5 gives 1.5.
    const std::vector<float> pitches = {1.05f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
    const std::vector<AudioEvent> events = eventsOf("player");
    // Six calls give six events. The first asks to stop what sounds, but the player is still
    // silent then, so no stop is recorded; the rest do not ask.
    ASSERT_EQ(events.size(), pitches.size()) << "plays only: the blips layer";
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        EXPECT_EQ(events[i].kind, "play");
        EXPECT_EQ(events[i].clip, "select");
        EXPECT_FLOAT_EQ(events[i].pitch, pitches[i]) << i;
        EXPECT_FLOAT_EQ(events[i].volume, 0.15f) << i;
    }
    for (const char* line : {"PITCH ---> 1.05", "PITCH ---> 1.1", "PITCH ---> 1.2",
                             "PITCH ---> 1.3", "PITCH ---> 1.4", "PITCH ---> 1.5"}) {
        EXPECT_TRUE(engine->log().contains(line)) << line;
    }

    // The ends of the scale: 0 leaves the pitch at 1 and 10 doubles it to 2.
    sm.playSelect(true, 0);
    sm.playSelect(true, 10);
    EXPECT_TRUE(engine->log().contains("PITCH ---> 1"));
    EXPECT_TRUE(engine->log().contains("PITCH ---> 2"));
    EXPECT_EQ(kindsOf("player").back(), "play");
    // Each of the two calls made a stop: the first ended the blips left sounding above, and the
    // second ended the blip the first had just begun.
    EXPECT_EQ(eventsOf("player", "stop").size(), 2u) << "stopFirst stops what still sounds";
}

TEST_F(Sounds, GroundSoundKeepsTheVolumeOfTheLastBlipOrBreak) {
    const struct {
        const char* before;
        std::function<void(SoundManager&)> call;
        float volume;
    } cases[] = {
        {"break", [](SoundManager& sm) { sm.playBreak(true); }, 0.25f},
        {"select", [](SoundManager& sm) { sm.playSelect(false, 2); }, 0.15f},
    };
    SoundManager& sm = manager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        // The first call leaves its volume on the shared player, and the select case also leaves a
        // pitch of 1.2. The thud that follows must keep that volume but go back to a pitch of 1.
        c.call(sm);
        sm.playGroundSound(false);
        const AudioEvent& ground = audio.events().back();
        EXPECT_EQ(ground.clip, "ground");
        EXPECT_EQ(ground.player, "player");
        EXPECT_FLOAT_EQ(ground.volume, c.volume);
        EXPECT_FLOAT_EQ(ground.pitch, 1) << "the ground thud is never raised";
    }
}

TEST_F(Sounds, EachSoundGoesToItsPlayerAndTheOneShotsOfOthersRestart) {
    SoundManager& sm = manager();
    const struct {
        std::function<void()> call;
        const char* player;
        const char* clip;
    } cases[] = {
        {[&] { sm.playClaps(); }, "clapPlayer", "clap"},
        {[&] { sm.playVictory(); }, "victoryPlayer", "victory"},
        {[&] { sm.playIpucu(); }, "ipucuPlayer", "ipucu"},
        {[&] { sm.playStepSound(); }, "otherPlayer", "stepSound"},
        {[&] { sm.playTreasureSound(); }, "otherPlayer", "treasureArea"},
        {[&] { sm.playDiamondCollect(true); }, "diamondPlayer", "diamond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        // Two cases share otherPlayer, so without this wait the treasure sound would begin by
        // stopping the step sound and the list would start with "stop".
        audio.update(2);  // every clip has ended
        audio.clearEvents();
        c.call();
        c.call();  // still sounding: restarted, not layered
        EXPECT_EQ(kindsOf(c.player), (std::vector<std::string>{"play", "stop", "play"}));
        EXPECT_EQ(audio.events().back().clip, c.clip);
        // Once the clip has run out, the same call must give a lone play, which shows that the
        // stop depends on the player still sounding.
        audio.update(2);
        audio.clearEvents();
        c.call();
        EXPECT_EQ(kindsOf(c.player), std::vector<std::string>{"play"}) << "nothing to stop";
    }

    audio.clearEvents();
    // The diamond from the last case is still sounding, yet with false neither call stops it: the
    // plays are layered.
    sm.playDiamondCollect(false);
    sm.playDiamondCollect(false);
    EXPECT_EQ(kindsOf("diamondPlayer"), (std::vector<std::string>{"play", "play"}));
}

TEST_F(Sounds, AMissingClipIsOneLogLine) {
    SoundManager& sm = manager();
    // Only the blip loses its clip; the break played below uses the same player and still has its
    // own.
    sm.select = nullptr;
    sm.playSelect(false, 1);
    EXPECT_TRUE(audio.events().empty());
    EXPECT_TRUE(engine->log().contains("SoundManager: no clip to play on player"));
    sm.playBreak(false);
    EXPECT_EQ(kindsOf("player"), std::vector<std::string>{"play"}) << "and the next one plays";
}

/// A device that sounds whatever it is given and fails every stop.
class StuckDevice : public AudioBackend {
public:
    // Remembers just the last player started, so isPlaying() is true for that one alone. stopClap
    // passes over a silent player, so the device must report the clap as playing for the failing
    // stop to be reached.
    void play(const std::string& p, const AudioClip&, float, float) override { playing = p; }
    void stop(const std::string&) override { throw std::runtime_error("device lost"); }
    bool isPlaying(const std::string& p) const override { return p == playing; }
    void advance(double) override {}
    std::string playing;
};

TEST_F(Sounds, AFailedStopIsLoggedAndTheGameGoesOn) {
    play();
    AudioSystem stuck{std::make_unique<StuckDevice>()};
    // Added to the holder directly, because manager() would connect it to the fixture's own audio
    // system instead of the failing one.
    SoundManager& sm = holder.addBehaviour<SoundManager>(*engine, stuck);
    sm.playClaps();
    ASSERT_TRUE(sm.clapPlayer.isPlaying());
    sm.stopClap();
    // The exception's text ends up in the log and stopClap returns normally; an exception that
    // escaped would fail the test here.
    EXPECT_TRUE(engine->log().contains("device lost"));
    sm.playVictory();
    EXPECT_TRUE(sm.victoryPlayer.isPlaying()) << "the next sound still plays";
}

TEST_F(Sounds, WithoutAControllerTheSoundsAreOn) {
    boot();
    // With no managers there is no stored sound setting to ask, and the sounds must then count as
    // on.
    ASSERT_EQ(managers(), nullptr);
    SoundManager& sm = manager();
    sm.playVictory();
    EXPECT_EQ(kindsOf("victoryPlayer"), std::vector<std::string>{"play"});
}

}  // namespace
}  // namespace lettrail
