#pragma once
// TutorialManager: the hand that shows a first-time player how to play. On the tutorial level
// (GlobalManager::tutorialChecker decides which) a hand picture glides from box to box along the
// first unfound word, kBoxSeconds per box, pauses, and glides again, until no word is left.
//
// The demonstration is one timed routine: it waits the caller's delay, then every kCheckSeconds
// starts a new glide if none is running. It reads the live word list, so after a word is found
// the next glide follows the new first word.
//
// Traps:
//  - On a large grid the first word's top boxes drop after the start delay. The glide starts
//    only once every box of the word is on the board and at rest (the hand takes each box's
//    position when the glide starts); until then the routine looks again each frame. A box
//    that is missing once the board is full ends the demonstration, as an empty word list does
//    ("WAITER CATCHED").
//  - The hand stands beside the box it shows, not on it: its picture's corner meets the box's
//    lower corner, so the letter being traced stays visible and the fingertip points at it.
//    It stands right of the word's boxes, left of them where the right side would leave the
//    canvas, and below them, pointing up, where neither side keeps it on the canvas (a word
//    across the whole board); the picture turns to match ("handBeside", "handBesideLeft",
//    "hand"). One side a glide, so the hand never jumps across a box.
//  - killTutorialRoutine also stops a glide in mid-move and hides both hands, so a killed
//    demonstration leaves no hand on the board; startTutorial kills the old routine first, so
//    two quick starts leave one routine.

#include <string>
#include <vector>

#include "game/Manager.h"
#include "levels/LevelData.h"
#include "platform/ObjectHandle.h"
#include "platform/RoutineHandle.h"
#include "platform/TweenManager.h"
#include "platform/Vec2.h"

namespace lettrail {

class TutorialManager : public Manager {
public:
    static constexpr const char* kName = "TutorialManager";
    /// Seconds the hand takes from one box to the next.
    static constexpr double kBoxSeconds = 0.3;
    /// Seconds between two looks for a finished glide.
    static constexpr double kCheckSeconds = 1.2;
    /// Where the hand waits, hidden, before the delay ends: off the canvas (UI units).
    static constexpr Vec2 kParked{100 * 100, 100 * 100};

    explicit TutorialManager(Engine& engine) : Manager(engine, kName) {}
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    ObjectHandle hand;       ///< the moving hand
    ObjectHandle hand2;      ///< shown and hidden with `hand`; it does not move
    ObjectHandle spawnArea;  ///< parent of the letter boxes
    RoutineHandle startedAnim;
    bool animStarted = false;  ///< true while a glide is in progress

    // --- operations -----------------------------------------------------------------------------
    /// Parks the hand, kills any demonstration and starts a new one over `maps` (the level's
    /// live word list, which must outlive the routine) after `waitTime` whole seconds.
    void startTutorial(const std::vector<Lettrails>& maps, double waitTime);
    /// Hides both hands, stops the glide where it is and ends the demonstration.
    void killTutorialRoutine();
    /// Starts one glide along the boxes named `maps`.
    void prepareAnim(const std::vector<std::string>& maps);
    /// Builds and plays the glide over `stones`, kBoxSeconds a box.
    void startAnimation(const std::vector<ObjectHandle>& stones);

    /// Where the hand stands beside the box it points at.
    enum class Side { Right, Left, Below };
    /// Where `hand` stands while it points at `box` from `side`: the hand's picture then
    /// touches the box at a lower corner (or its lower edge) and covers none of it. World units.
    Vec2 pointingAt(const GameObject& box, Side side) const;
    /// The side of a glide over `stones`: the right, else the left where the right would take
    /// the hand's picture off the canvas at one of them, else below.
    Side sideFor(const std::vector<ObjectHandle>& stones) const;
    /// The side of the glide under way (or the last one).
    Side side() const { return side_; }

    /// True while a demonstration routine runs (diagnostics, the simulator's state).
    bool running() const;

private:
    enum class Readiness { Ready, NotYet, Missing };

    /// Whether a glide over `word` can start now, must wait, or never will.
    Readiness readiness(const Lettrails& word) const;
    Routine demonstration(const std::vector<Lettrails>* maps, int waitSeconds);
    /// The live box of that name under `spawnArea`; nullptr when there is none or it bursts
    /// in this frame.
    GameObject* box(const std::string& name) const;
    /// True while the level's boxes are still dropping in.
    bool boardFilling() const;
    void publishState(nlohmann::json& out) const;
    /// The hand's picture (its first child with an image, or the hand itself).
    GameObject* handPicture() const;

    TweenId glide_;
    Side side_ = Side::Right;
};

}  // namespace lettrail
