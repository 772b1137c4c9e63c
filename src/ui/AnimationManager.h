#pragma once
// AnimationManager: the short animations of the game board — the letters of a found word flying
// into the chest, the chest's jolt, the diamonds of a reward flying to the balance bar and the
// zoom pulses of a control. Every timing is seconds of game time on the tween facility's default
// ease; a tween played in frame N starts in frame N's tween step.
//
// A reward is paid, recorded and its move on stored when its flight starts
// (GlobalManager::collectStep): the flight itself only counts the panel's number down and the
// bar's number up for the show, and its end moves on to the stored level. A flight whose level
// was left (GlobalManager::levelGeneration changed) lands without effect.
//
// Traps:
//  - If an object a flight moves is destroyed before it lands, that flight's whole sequence is
//    killed without callbacks: the sparkles are not stopped and a reward is not paid.
//  - Scene objects are kept as handles and managers are looked up through
//    GlobalManager::instance() at each call; a missing one is one log line, never a crash.

#include <string>
#include <vector>

#include "core/Manager.h"
#include "platform/ObjectHandle.h"
#include "platform/TweenManager.h"
#include "platform/Vec2.h"

namespace lettrail {

class AnimationManager : public Manager {
public:
    static constexpr const char* kName = "AnimationManager";
    /// Seconds for a copy to grow from nothing to kPopScale.
    static constexpr double kPopSeconds = 0.1;
    static constexpr float kPopScale = 1.1f;
    /// Seconds between the starts of two letters of a word, and a letter's flight to the chest.
    static constexpr double kLetterStagger = 0.1;
    static constexpr double kLetterFlightSeconds = 0.6;
    /// Seconds between the starts of two diamonds of a reward, and a diamond's flight to the bar.
    static constexpr double kDiamondStagger = 0.04;
    static constexpr double kDiamondFlightSeconds = 0.4;
    /// Seconds of each half of the chest's jolt (down, then back to its place).
    static constexpr double kJoltSeconds = 0.1;
    /// Seconds for a reward panel to shrink away after the last diamond.
    static constexpr double kPanelShrinkSeconds = 0.2;
    /// Seconds of each step of a zoom pulse.
    static constexpr double kZoomStepSeconds = 0.1;

    explicit AnimationManager(Engine& engine) : Manager(engine, kName) {}
    ~AnimationManager() override;

    /// Creation: the scene's spawn area, sparkle objects and template names.
    void awake() override;
    /// Scene start: both sparkles stopped.
    void start() override;

    // --- fields, in declaration order -----------------------------------------------------------
    ObjectHandle spawnArea;                      ///< parent of the flying letter copies
    std::string letterTemplate = "anim/letter";  ///< a text element
    std::string diamondTemplate = "anim/diamond";
    ObjectHandle pirilti;         ///< sparkle at the chest (a ParticlePart)
    ObjectHandle piriltiDiamond;  ///< sparkle at the balance bar (a ParticlePart)

    // --- operations -----------------------------------------------------------------------------
    void stopPirilti();
    void stopPiriltiDiamond();

    /// Copies of the boxes' letters grow at the boxes and fly to `to` (world UI units), letter
    /// i starting at i * 0.1 s and landing at i * 0.1 + 0.7 s; the chest sparkle stops when the
    /// last has landed. The boxes are read now, so the caller may destroy them in this frame.
    /// `speed` and `delay` have no effect.
    void instantiateAndmove(const std::vector<ObjectHandle>& letters, Vec2 to, float speed,
                            float delay);
    /// A letter copy has landed: chest sparkle on, the chest jolts, the copy goes.
    void endOfLetterMove(GameObject& obj);
    /// The element dips 8 thousandths of a world unit (about 0.73 UI units) in 0.1 s and then
    /// moves to where GlobalManager::chestPos is at this call, in 0.1 s.
    void shakeChest(GameObject& element);

    /// The reward of the current step: ceil(count / increaseConstant) diamonds fly from `from`
    /// to `to` (0.04 s apart, 0.5 s each) inside `panel`, `diamondText` counting down and the
    /// balance bar counting up by increaseConstant per landing; then completeToplaAction.
    /// A step already paid pays nothing and moves on at once; count 0 completes in this frame.
    void diamondEarnAnimation(GameObject& panel, GameObject& from, GameObject& to,
                              GameObject& diamondText, int count, int increaseConstant);
    /// A diamond copy has landed: bar sparkle on, the copy goes. `newVal` is unused.
    void endOfDiamondMove(GameObject& obj, int newVal);
    /// Pays `amount`, shrinks the panel in 0.2 s and then moves on to the next level; collecting
    /// is allowed again and the bar shows the true balance at once.
    void completeToplaAction(GameObject& panel, int amount);

    /// Four 0.1 s scale steps: maxVal, 1, maxVal, 1. Ends at scale (1, 1).
    void zoomShakeAnim(GameObject& element, float maxVal);
    /// Six 0.1 s scale steps (three pulses), 0.6 s in all. Ends at scale (1, 1).
    void zoomShakeLongAnim(GameObject& element, float maxVal);

private:
    void play(Sequence sequence);
    void zoomPulses(GameObject& element, float maxVal, int pulses);
    /// An instance of `name` under `parent` at world position `at`, scale 0; null on failure.
    GameObject* spawnCopy(const std::string& name, GameObject& parent, Vec2 at);

    std::vector<TweenId> playing_;  // killed with this manager so no callback outlives it
};

}  // namespace lettrail
