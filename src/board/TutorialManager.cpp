#include "board/TutorialManager.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include "board/LevelManager.h"
#include "game/GlobalManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/RoutineScheduler.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

namespace lettrail {

void TutorialManager::start() {
    hand = ref("hand");
    hand2 = ref("hand2");
    spawnArea = ref("spawnArea");
    setShown(hand, false);
    setShown(hand2, false);
    engine().addStateProvider(this, [this](nlohmann::json& out) { publishState(out); });
}

bool TutorialManager::running() const {
    return engine().routines().isRunning(startedAnim);
}

void TutorialManager::startTutorial(const std::vector<Lettrails>& maps, double waitTime) {
    log("STARTING ");
    GameObject* h = hand.get();
    if (!h) {
        log("startTutorial Err: the scene has no hand");
        return;
    }
    h->setWorldPosition(kParked);
    animStarted = false;
    killTutorialRoutine();
    startedAnim = startRoutine(demonstration(&maps, static_cast<int>(waitTime)));
}

void TutorialManager::killTutorialRoutine() {
    setShown(hand, false);
    setShown(hand2, false);
    engine().tweens().kill(glide_);
    glide_ = {};
    animStarted = false;
    stopRoutine(startedAnim);
}

GameObject* TutorialManager::box(const std::string& name) const {
    GameObject* area = spawnArea.get();
    if (!area) return nullptr;
    for (std::size_t i = 0; i < area->childCount(); ++i) {
        GameObject* b = area->child(i);
        if (b->name() == name && b->body() && !b->isDestroyed()) return b;
    }
    return nullptr;
}

bool TutorialManager::boardFilling() const {
    GlobalManager* g = GlobalManager::instance();
    LevelManager* lm = g ? g->levelManager : nullptr;
    if (!lm) return false;
    const auto cells =
        static_cast<std::size_t>(lm->currentRow) * static_cast<std::size_t>(lm->currentCol);
    return lm->generatedBoxes.size() < cells;
}

TutorialManager::Readiness TutorialManager::readiness(const Lettrails& word) const {
    GlobalManager* g = GlobalManager::instance();
    LevelManager* boxes = g ? g->levelManager : nullptr;
    bool settled = boxes != nullptr;
    for (const std::string& name : word.mapList) {
        GameObject* b = box(name);
        if (!b) return boardFilling() ? Readiness::NotYet : Readiness::Missing;
        if (boxes && !boxes->boxAtRest(*b)) settled = false;
    }
    return settled ? Readiness::Ready : Readiness::NotYet;
}

Routine TutorialManager::demonstration(const std::vector<Lettrails>* maps, int waitSeconds) {
    co_await wait(waitSeconds);
    for (;;) {
        if (!animStarted) {
            const Lettrails* first = maps->empty() ? nullptr : &maps->front();
            const Readiness ready =
                first && !first->mapList.empty() ? readiness(*first) : Readiness::Missing;
            if (ready == Readiness::NotYet) {
                co_await nextFrame();
                continue;
            }
            if (ready == Readiness::Missing) {
                log("WAITER CATCHED");
                killTutorialRoutine();
                co_return;
            }
            prepareAnim(first->mapList);
        }
        co_await wait(kCheckSeconds);
    }
}

void TutorialManager::prepareAnim(const std::vector<std::string>& maps) {
    animStarted = true;
    log("ANIM STARTED!");
    std::vector<ObjectHandle> stones;
    for (const std::string& name : maps) {
        log("--->" + name);
        if (GameObject* b = box(name)) stones.push_back(b->handle());
    }
    log("--->");
    startAnimation(stones);
}

GameObject* TutorialManager::handPicture() const {
    GameObject* h = hand.get();
    if (!h) return nullptr;
    for (std::size_t i = 0; i < h->childCount(); ++i) {
        if (h->child(i)->image()) return h->child(i);
    }
    return h;
}

Vec2 TutorialManager::pointingAt(const GameObject& box, Side side) const {
    GameObject* h = hand.get();
    GameObject* picture = handPicture();
    if (!h || !picture) return box.worldPosition();
    const Vec2 boxSize{std::abs(box.worldSize().x), std::abs(box.worldSize().y)};
    const Vec2 size{std::abs(picture->worldSize().x), std::abs(picture->worldSize().y)};
    // y is up: the picture's top edge on the box's bottom edge.
    Vec2 centre = box.worldPosition() - Vec2{0, (boxSize.y + size.y) / 2};
    if (side == Side::Right) centre.x += (boxSize.x + size.x) / 2;
    if (side == Side::Left) centre.x -= (boxSize.x + size.x) / 2;
    // The upright hand's fingertip is a little left of its picture's middle (112 of 256).
    if (side == Side::Below) centre.x += size.x * 16 / 256;
    // The picture may sit off the hand's own position (the scene places it so).
    return centre - (picture->worldPosition() - h->worldPosition());
}

TutorialManager::Side TutorialManager::sideFor(const std::vector<ObjectHandle>& stones) const {
    GameObject* picture = handPicture();
    if (!picture) return Side::Right;
    const float reach = std::abs(picture->worldSize().x);
    constexpr float kCanvasHalfWidth = 540;  // UI units, the canvas's centre at 0
    bool rightFits = true, leftFits = true;
    for (const ObjectHandle& stone : stones) {
        const GameObject* b = stone.get();
        if (!b) continue;
        const float halfBox = std::abs(b->worldSize().x) / 2;
        const float x = b->worldPosition().x;
        if (x + halfBox + reach > kCanvasHalfWidth) rightFits = false;
        if (x - halfBox - reach < -kCanvasHalfWidth) leftFits = false;
    }
    return rightFits ? Side::Right : leftFits ? Side::Left : Side::Below;
}

void TutorialManager::startAnimation(const std::vector<ObjectHandle>& stones) {
    GameObject* h = hand.get();
    GameObject* first = stones.empty() ? nullptr : stones.front().get();
    if (!h || !first) {
        animStarted = false;
        return;
    }
    side_ = sideFor(stones);
    if (GameObject* picture = handPicture(); picture && picture->image()) {
        picture->image()->picture = side_ == Side::Right  ? "handBeside"
                                    : side_ == Side::Left ? "handBesideLeft"
                                                          : "hand";
    }
    h->setWorldPosition(pointingAt(*first, side_));
    setShown(hand, true);
    setShown(hand2, true);
    Sequence glide;
    for (const ObjectHandle& stone : stones) {
        if (GameObject* b = stone.get())
            glide.append(Tween::move(*h, pointingAt(*b, side_), kBoxSeconds));
    }
    glide.onComplete([this] {
        animStarted = false;
        glide_ = {};
    });
    glide_ = engine().tweens().play(std::move(glide));
}

void TutorialManager::publishState(nlohmann::json& out) const {
    auto handState = [](const ObjectHandle& h) -> nlohmann::json {
        GameObject* o = h.get();
        if (!o) return nullptr;
        const Vec2 p = o->worldPosition();
        return {{"shown", o->activeInHierarchy()}, {"pos", {p.x, p.y}}};
    };
    out["tutorial"] = {{"running", running()},
                       {"animStarted", animStarted},
                       {"hand", handState(hand)},
                       {"hand2", handState(hand2)}};
}

}  // namespace lettrail
