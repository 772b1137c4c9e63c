/*
 * Plays the reward animations: letter copies flying to the chest, diamond copies flying to the
 * balance, the chest's jolt and zoom pulses. Each one is built as a Sequence and handed to play(),
 * which keeps its id so that the destructor can end it. Landing callbacks reach scene objects
 * through handles, because a copy or panel may be gone by then. For diamonds the reward is
 * recorded before anything flies, and completeToplaAction() closes the panel, restores the labels
 * and leads on to the next level.
 */
#include "ui/AnimationManager.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>
#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/TemplateLibrary.h"
#include "progress/DiamondManager.h"
#include "progress/PermData.h"
#include "ui/GameButtonManager.h"
#include "ui/SoundManager.h"

namespace lettrail {

namespace {

// The jolt was designed as 0.008 world units of the phone's canvas; the board's world scale
// is the physics one, so the same dip in UI units is this.
constexpr float kJoltDepth = 0.008f / Physics::kWorldUnitsPerUiUnit;

// Stopping clears only the playing flag and leaves the object active; a holder that is missing or
// has no particles is skipped silently.
void setParticles(const ObjectHandle& holder, bool playing) {
    GameObject* o = holder.get();
    if (!o || !o->particles()) return;
    if (playing) {
        o->particles()->play();
        o->setActive(true);
    } else {
        o->particles()->playing = false;
    }
}

// The fallback is taken by value, so awake() can pass the very member it assigns to, and a missing
// or non-string setting keeps the current name.
std::string stringSetting(const nlohmann::json& block, const char* key, std::string fallback) {
    auto it = block.find(key);
    return it != block.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

// Callbacks in these sequences capture `this`, so none may run on once the manager is gone.
AnimationManager::~AnimationManager() {
    for (TweenId id : playing_)
        engine().tweens().kill(id);
}

void AnimationManager::awake() {
    spawnArea = ref("spawnArea");
    letterTemplate = stringSetting(settings(), "letterTemplate", letterTemplate);
    diamondTemplate = stringSetting(settings(), "diamondTemplate", diamondTemplate);
    pirilti = ref("pirilti");
    piriltiDiamond = ref("piriltiDiamond");
}

void AnimationManager::start() {
    stopPirilti();
    stopPiriltiDiamond();
}

void AnimationManager::stopPirilti() {
    setParticles(pirilti, false);
}
void AnimationManager::stopPiriltiDiamond() {
    setParticles(piriltiDiamond, false);
}

void AnimationManager::play(Sequence sequence) {
    TweenManager& tweens = engine().tweens();
    // Ids of finished sequences are dropped first; otherwise the list would grow with every
    // animation until the scene ends.
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                  [&](TweenId id) { return !tweens.isPlaying(id); }),
                   playing_.end());
    playing_.push_back(tweens.play(std::move(sequence)));
}

// Returns null, after logging, when the template can't be made. The parent owns the copy, and the
// pointer is meant for immediate use; later callbacks take its handle instead. Scale 0 keeps the
// copy invisible until its pop tween begins, which matters because staggered copies are all
// created at once.
GameObject* AnimationManager::spawnCopy(const std::string& name, GameObject& parent, Vec2 at) {
    auto made = engine().templates().instantiate(name);
    if (!made) {
        log("AnimationManager: " + made.error().message);
        return nullptr;
    }
    GameObject& copy = parent.addChild(std::move(made).value());
    copy.setWorldPosition(at);
    copy.setLocalScale({0, 0});
    return &copy;
}

// The last two arguments are ignored; the constants set the pace. Copies fly while the original
// boxes stay where they are.
void AnimationManager::instantiateAndmove(const std::vector<ObjectHandle>& letters, Vec2 to,
                                          float /*speed*/, float /*delay*/) {
    GameObject* area = spawnArea.get();
    if (!area) {
        log("AnimationManager: no spawn area for the letters");
        return;
    }
    Sequence flight;
    int i = 0;
    for (const ObjectHandle& handle : letters) {
        GameObject* box = handle.get();
        // A box that is gone takes no time slot, because `i` rises only after a copy has been
        // made, so the flight has no gap.
        if (!box) continue;
        GameObject* label = box->find("Text");
        const std::string letter = label && label->text() ? label->text()->text : std::string();
        GameObject* copy = spawnCopy(letterTemplate, *area, box->worldPosition());
        // The first copy that fails ends the loop; letters already added still fly.
        if (!copy) break;
        if (copy->text()) copy->text()->text = letter;
        const ObjectHandle landed = copy->handle();
        // Letter `i` pops up at i * kLetterStagger and sets off kPopSeconds later, so the third
        // one (i = 2) starts after two staggers.
        const double at = i * kLetterStagger;
        flight.insert(at, Tween::scale(*copy, {kPopScale, kPopScale}, kPopSeconds));
        flight.insert(at + kPopSeconds,
                      Tween::move(*copy, to, kLetterFlightSeconds).onComplete([this, landed] {
                          if (GameObject* c = landed.get()) endOfLetterMove(*c);
                      }));
        ++i;
    }
    // Each landing switches the particles on again, so they are stopped only when the whole flight
    // is over.
    flight.onComplete([this] { stopPirilti(); });
    play(std::move(flight));
}

void AnimationManager::endOfLetterMove(GameObject& obj) {
    setParticles(pirilti, true);
    GlobalManager* g = GlobalManager::instance();
    if (GameObject* chest = g ? g->chest.get() : nullptr) {
        shakeChest(*chest);
    } else {
        log("AnimationManager: no chest to shake");
    }
    obj.destroy();
}

// The way back leads to the fixed `chestPos`, not to where the jolt began. Letters can land while
// an earlier jolt still has the chest lowered; returning to that height would let it sink a little
// with each letter.
void AnimationManager::shakeChest(GameObject& element) {
    GlobalManager* g = GlobalManager::instance();
    GameObject* rest = g ? g->chestPos.get() : nullptr;
    if (!rest) {
        log("AnimationManager: no chestPos for the chest to return to");
        return;
    }
    Sequence jolt;
    jolt.append(Tween::moveY(element, element.worldPosition().y - kJoltDepth, kJoltSeconds));
    jolt.append(Tween::move(element, rest->worldPosition(), kJoltSeconds));
    play(std::move(jolt));
}

void AnimationManager::diamondEarnAnimation(GameObject& panel, GameObject& from, GameObject& to,
                                            GameObject& diamondText, int count,
                                            int increaseConstant) {
    GlobalManager* g = GlobalManager::instance();
    if (!g) {
        log("AnimationManager: no GlobalManager; no reward");
        return;
    }
    DiamondManager* diamonds = g->diamondManager;
    if (!diamonds) log("AnimationManager: no DiamondManager to record the reward");
    // A step already collected is not paid again: the game just moves on, and the collect action
    // and the sound are released as they would be after a flight.
    if (diamonds && diamonds->checkCurrentAlreadyToplandi()) {
        stopPiriltiDiamond();
        g->goToNextLevel();
        if (g->gameButtonManager) g->gameButtonManager->allowToplaAction();
        if (g->soundManager) g->soundManager->stopDiamondCollect();
        return;
    }
    // completeToplaAction() shrinks the panel to 0, so its scale has to be restored before it is
    // shown again.
    panel.setLocalScale({1, 1});
    panel.setActive(true);
    if (g->soundManager) g->soundManager->playDiamondCollect(true);
    // Marked, paid and moved on at once, in one transaction: the flight and the counting bar
    // only show it, so a game killed mid-flight loses nothing and never pays twice.
    g->collectStep(count);
    // The flight belongs to this level: if the player leaves (and maybe starts another level)
    // before it lands, its late callbacks touch nothing.
    const int level = g->levelGeneration();
    // Looks the GlobalManager up afresh on each call and returns null if it is gone or its level
    // generation has changed, so one test covers both cases.
    auto current = [level] {
        GlobalManager* now = GlobalManager::instance();
        return now && now->levelGeneration() == level ? now : nullptr;
    };
    // The bar counts as an integer of its own; its label is never read back.
    auto counted = std::make_shared<int>(g->permData ? g->permData->diamonds - count : 0);

    // A step below one would never reach the count.
    const int inc = std::max(1, increaseConstant);
    if (increaseConstant < 1) {
        log("AnimationManager: diamonds per flight " + std::to_string(increaseConstant) +
            " counted as 1");
    }
    // Both positions are read once, so all the copies share one path even if an end moves during
    // the flight.
    const Vec2 start = from.worldPosition();
    const Vec2 target = to.worldPosition();
    const ObjectHandle number = diamondText.handle();
    Sequence flight;
    int k = 0;
    // With count 10 and inc 3, `sum` takes 0, 3, 6 and 9, so four diamonds fly and `textVal` is 7,
    // 4, 1 and then 0, where max() stops it at zero. The bar adds a whole `inc` for each landing,
    // 12 here, and completeToplaAction() writes the stored balance at the end.
    for (int sum = 0; sum < count; sum += inc, ++k) {
        GameObject* copy = spawnCopy(diamondTemplate, panel, start);
        // Without copies the reward is still paid, at once.
        if (!copy) break;
        const int textVal = std::max(0, count - sum - inc);
        const ObjectHandle landed = copy->handle();
        const double at = k * kDiamondStagger;
        flight.insert(at, Tween::scale(*copy, {kPopScale, kPopScale}, kPopSeconds));
        // The panel's number drops when a diamond sets off and the bar rises when it lands, so the
        // amount seems to travel with the diamond.
        flight.insert(at + kPopSeconds,
                      Tween::move(*copy, target, kDiamondFlightSeconds)
                          .onStart([number, textVal] { setLabel(number, std::to_string(textVal)); })
                          .onComplete([this, landed, textVal, inc, counted, current] {
                              GameObject* c = landed.get();
                              GlobalManager* now = current();
                              // After the level has been left, the copy is still removed, but
                              // neither the particles nor the bar are touched.
                              if (!now) {
                                  if (c) c->destroy();
                                  return;
                              }
                              if (c) endOfDiamondMove(*c, textVal);
                              *counted += inc;
                              setLabel(now->diamondBarText, std::to_string(*counted));
                          }));
    }
    const ObjectHandle shown = panel.handle();
    flight.onComplete([this, shown, count, current] {
        if (!current()) {
            log("CompleteToplaAction: the level was left; the stored reward stands");
            return;
        }
        if (GameObject* p = shown.get()) {
            completeToplaAction(*p, count);
        } else {
            log("CompleteToplaAction Hata: the reward panel is gone");
        }
    });
    play(std::move(flight));
}

// The new value is ignored, since the panel's number was already set when this diamond set off.
void AnimationManager::endOfDiamondMove(GameObject& obj, int /*newVal*/) {
    setParticles(piriltiDiamond, true);
    obj.destroy();
}

// Ends the collection without paying anything; `amount` serves only the log. The collect action
// and the sound are released at once, while the next level waits until the panel has shrunk.
void AnimationManager::completeToplaAction(GameObject& panel, int amount) {
    auto fail = [this](const std::string& what) { log("CompleteToplaAction Hata: " + what); };
    stopPiriltiDiamond();
    GlobalManager* g = GlobalManager::instance();
    if (!g) {
        fail("no GlobalManager");
        return;
    }
    // The reward was paid when the flight started (collectCurrentStep); here the labels come
    // back to the true balance. Each missing part is reported and skipped, so the game still
    // moves on and the collect buttons work again.
    if (g->diamondManager) {
        g->diamondManager->initDiamonds();
    } else {
        fail("no DiamondManager; the balance labels are not refreshed (" + std::to_string(amount) +
             " paid)");
    }
    Sequence shrink;
    shrink.append(Tween::scale(panel, {0, 0}, kPanelShrinkSeconds));
    // The generation is taken now and compared when the shrink ends, so a player who has moved to
    // another level meanwhile is not pushed on one more.
    shrink.onComplete([level = g->levelGeneration()] {
        GlobalManager* now = GlobalManager::instance();
        if (now && now->levelGeneration() == level) now->goToNextLevel();
    });
    play(std::move(shrink));
    if (g->gameButtonManager) {
        g->gameButtonManager->allowToplaAction();
    } else {
        fail("no GameButtonManager");
    }
    if (g->soundManager) {
        g->soundManager->stopDiamondCollect();
    } else {
        fail("no SoundManager");
    }
    if (!g->permData) {
        fail("no PermData");
    } else if (!g->diamondBarText.get()) {
        fail("no diamondBarText");
    } else {
        // Replaces the running count of the flight, which advanced in steps of `inc`, with the
        // stored balance.
        setLabel(g->diamondBarText, std::to_string(g->permData->diamonds));
    }
}

// Each pulse is two steps, up to `maxVal` and back to 1, so 2 pulses last four times
// kZoomStepSeconds and 3 last six. The element ends at scale 1 whatever scale it had before, so
// this suits only elements that rest at 1.
void AnimationManager::zoomPulses(GameObject& element, float maxVal, int pulses) {
    Sequence zoom;
    for (int i = 0; i < pulses; ++i) {
        zoom.append(Tween::scale(element, {maxVal, maxVal}, kZoomStepSeconds));
        zoom.append(Tween::scale(element, {1, 1}, kZoomStepSeconds));
    }
    play(std::move(zoom));
}

void AnimationManager::zoomShakeAnim(GameObject& element, float maxVal) {
    zoomPulses(element, maxVal, 2);
}

void AnimationManager::zoomShakeLongAnim(GameObject& element, float maxVal) {
    zoomPulses(element, maxVal, 3);
}

}  // namespace lettrail
