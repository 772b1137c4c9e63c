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
//  - The hand stands beside the box it shows, not on it, and its glove must not hide the other
//    letters of the word either (on a small board it is larger than a box). Once a glide, the
//    hand takes the first of its placements (beyond a corner of the box, turned towards it, or
//    under or over it, pointing straight) whose glove, over the whole glide, covers no box of
//    the word and stays on the canvas; where none does at full size it tries a smaller glove.
//    Where no placement is free (a word that folds round on itself: a 2 x 2 block, an S), it
//    takes the one that crosses the word least and draws the glove veiled (kVeiledAlpha) in
//    the frames in which it lies over a box of the word, so the letter still reads. One
//    placement a glide, so the hand never jumps across a box. The glove's extent within its
//    picture (gloveShare) is the painted art's: WindowArtTest holds the two together.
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

    /// Where the hand stands to point at a box: beyond one of the box's corners (its fingertip
    /// at that corner, the glove turned towards the box), or under or over the box's middle,
    /// pointing straight up or down. In the order a glide tries them.
    enum class Side { LowerRight, LowerLeft, Below, UpperRight, UpperLeft, Above };
    /// A rectangle, y up: world units, or shares of a picture from its lower left corner.
    struct Area {
        float left = 0, right = 0, bottom = 0, top = 0;
    };
    /// How one glide shows its word.
    struct Placement {
        Side side = Side::LowerRight;
        float scale = 1;       ///< of the hand's picture
        bool crosses = false;  ///< the glove must pass over a box of the word (drawn veiled)
    };
    /// The glove's opacity while it lies over a box of the word it shows: the letter under the
    /// white glove and its dark rim keeps a contrast of 4.5 : 1 or more with its box's face.
    static constexpr float kVeiledAlpha = 0.4f;
    /// The smallest scale a glide gives the hand's picture to keep the word clear.
    static constexpr float kSmallestScale = 0.6f;

    /// The picture the hand shows from `side` ("handBeside", "hand", ...).
    static const char* pictureOf(Side side);
    /// The part of the picture of `side` the glove covers as it is painted, its shadow included.
    static Area gloveShare(Side side);
    /// Where `hand` stands while it points at `box` from `side`, its picture at the scale it has
    /// now: the picture then touches the box at a corner or the middle of an edge and covers
    /// none of it. World units.
    Vec2 pointingAt(const GameObject& box, Side side) const;
    /// The rectangle the glove covers as drawn, with the hand and its picture as they are now.
    Area glove() const;
    /// The placement of a glide over `stones`, as they stand now.
    Placement placementFor(const std::vector<ObjectHandle>& stones) const;
    /// The placement of the glide under way (or the last one).
    const Placement& placement() const { return placement_; }
    Side side() const { return placement_.side; }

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

    /// The picture's rectangle while it points at `box` from `side`, `size` large.
    static Area pictureAt(const Area& box, Side side, Vec2 size);
    /// The world rectangle of `o`.
    static Area areaOf(const GameObject& o);
    /// The glove's rectangle within the picture rectangle `picture` drawn for `side`.
    static Area gloveIn(const Area& picture, Side side);
    /// Seconds of a glide over the boxes `word` (in order), and of the hand's rest on the last
    /// one, in which a glove that points from `side` with a picture `size` large lies over one
    /// of them (a box crossed twice at once counts twice); negative when it would leave the
    /// canvas.
    static double crossing(const std::vector<Area>& word, Side side, Vec2 size);
    /// Veils the glove while it lies over a box of the word of the glide, unveils it elsewhere.
    void veil();

    TweenId glide_;
    Placement placement_;
    std::vector<Area> word_;  ///< the boxes of the glide under way, where they stood at its start
    float opaqueAlpha_ = 1;   ///< the picture's own alpha (the scene's), unveiled
};

}  // namespace lettrail
