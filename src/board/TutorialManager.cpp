#include "board/TutorialManager.h"

#include <algorithm>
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
    if (GameObject* picture = handPicture(); picture && picture->image())
        opaqueAlpha_ = picture->image()->color.a;
    engine().addStateProvider(this, [this](nlohmann::json& out) { publishState(out); });
}

bool TutorialManager::running() const {
    return engine().routines().isRunning(startedAnim);
}

// The routine keeps a pointer to maps and no copy, so the vector must outlive the tutorial. Whole
// seconds are used for the delay: a waitTime of 2.9 waits 2 s.
void TutorialManager::startTutorial(const std::vector<Lettrails>& maps, double waitTime) {
    log("STARTING ");
    GameObject* h = hand.get();
    if (!h) {
        log("startTutorial Err: the scene has no hand");
        return;
    }
    h->setWorldPosition(kParked);
    animStarted = false;
    // Stops an earlier demonstration first, so that two never move the same hand.
    killTutorialRoutine();
    startedAnim = startRoutine(demonstration(&maps, static_cast<int>(waitTime)));
}

void TutorialManager::killTutorialRoutine() {
    setShown(hand, false);
    setShown(hand2, false);
    // The glide runs in the tween manager, apart from the coroutine, and would keep moving the
    // hand if only the routine were stopped. The flag is reset by hand below instead of relying on
    // the glide's completion.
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
        // The body test passes over children that are not boxes. Destroyed boxes are skipped
        // because one may share its name with a box of the fresh board.
        if (b->name() == name && b->body() && !b->isDestroyed()) return b;
    }
    return nullptr;
}

// LevelManager adds an entry per finished box and shortens the list only in destroyArea, so a
// count below the number of cells means boxes are still to come. On a 5 by 6 grid, 29 entries are
// still filling and 30 are not.
bool TutorialManager::boardFilling() const {
    GlobalManager* g = GlobalManager::instance();
    LevelManager* lm = g ? g->levelManager : nullptr;
    if (!lm) return false;
    const auto cells =
        static_cast<std::size_t>(lm->currentRow) * static_cast<std::size_t>(lm->currentCol);
    return lm->generatedBoxes.size() < cells;
}

// An absent box means NotYet while the board fills and Missing afterwards. An unsettled box does
// not end the loop, since a later absent one may still turn the answer into Missing.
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
            // Read anew each round, so a change at the front of the list is picked up by the next
            // glide.
            const Lettrails* first = maps->empty() ? nullptr : &maps->front();
            const Readiness ready =
                first && !first->mapList.empty() ? readiness(*first) : Readiness::Missing;
            if (ready == Readiness::NotYet) {
                // Falling boxes are polled frame by frame; the longer pause at the end of the loop
                // applies once a glide has been tried.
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

// Boxes are looked up by name at this moment, and those not found are left out of the path.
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

namespace {

constexpr float kCanvasHalfWidth = 540;  // UI units, the canvas's centre at 0
constexpr float kCanvasHalfHeight = 960;
// Rectangles that only touch (boxes stand one unit apart) do not overlap.
constexpr float kTouch = 0.5f;
// The upright glove's fingertip is this share of its picture left of the picture's middle.
constexpr float kTipOffMiddle = 16.0f / 256;

bool overlap(const TutorialManager::Area& a, const TutorialManager::Area& b) {
    return a.left < b.right - kTouch && a.right > b.left + kTouch && a.bottom < b.top - kTouch &&
           a.top > b.bottom + kTouch;
}

// The span of t in [lo, hi] for which `from` + t * `by` lies strictly between `low` and `high`,
// narrowed; false when there is none.
bool within(float from, float by, float low, float high, double& lo, double& hi) {
    if (by == 0) return from > low && from < high;
    double a = (low - from) / static_cast<double>(by), b = (high - from) / static_cast<double>(by);
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
    return lo < hi;
}

// The share of a straight move of the rectangle `from` to `to` in which it overlaps `box`.
double sweptOver(const TutorialManager::Area& from, const TutorialManager::Area& to,
                 const TutorialManager::Area& box) {
    double lo = 0, hi = 1;
    const float dx = to.left - from.left, dy = to.bottom - from.bottom;
    // The moving rectangle overlaps the box where its left edge lies between the box's left
    // edge less its width and the box's right edge (and so for y).
    if (!within(from.left, dx, box.left + kTouch - (from.right - from.left), box.right - kTouch, lo,
                hi))
        return 0;
    if (!within(from.bottom, dy, box.bottom + kTouch - (from.top - from.bottom), box.top - kTouch,
                lo, hi))
        return 0;
    return hi - lo;
}

constexpr TutorialManager::Side kSides[] = {
    TutorialManager::Side::LowerRight, TutorialManager::Side::LowerLeft,
    TutorialManager::Side::Below,      TutorialManager::Side::UpperRight,
    TutorialManager::Side::UpperLeft,  TutorialManager::Side::Above,
};

}  // namespace

const char* TutorialManager::pictureOf(Side side) {
    switch (side) {
        case Side::LowerRight:
            return "handBeside";
        case Side::LowerLeft:
            return "handBesideLeft";
        case Side::Below:
            return "hand";
        case Side::UpperRight:
            return "handBesideAbove";
        case Side::UpperLeft:
            return "handBesideAboveLeft";
        case Side::Above:
            return "handAbove";
    }
    return "hand";
}

TutorialManager::Area TutorialManager::gloveShare(Side side) {
    // Where the painted glove and its shadow lie in the picture, in 256ths of its width and
    // height from its upper left corner: left, right, top, bottom.
    struct Painted {
        float left, right, top, bottom;
    };
    Painted p{};
    switch (side) {
        case Side::LowerRight:
            p = {2, 203, 7, 229};
            break;
        case Side::LowerLeft:
            p = {58, 256, 7, 229};
            break;
        case Side::Below:
            p = {35, 204, 13, 256};
            break;
        case Side::UpperRight:
            p = {2, 203, 33, 256};
            break;
        case Side::UpperLeft:
            p = {58, 256, 33, 256};
            break;
        case Side::Above:
            p = {57, 226, 6, 250};
            break;
    }
    return Area{p.left / 256, p.right / 256, 1 - p.bottom / 256, 1 - p.top / 256};
}

TutorialManager::Area TutorialManager::areaOf(const GameObject& o) {
    const Vec2 c = o.worldPosition();
    const Vec2 half{std::abs(o.worldSize().x) / 2, std::abs(o.worldSize().y) / 2};
    return Area{c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y};
}

TutorialManager::Area TutorialManager::pictureAt(const Area& box, Side side, Vec2 size) {
    const float middle = (box.left + box.right) / 2;
    float left = 0, top = 0;
    switch (side) {
        case Side::LowerRight:
            left = box.right, top = box.bottom;
            break;
        case Side::LowerLeft:
            left = box.left - size.x, top = box.bottom;
            break;
        case Side::UpperRight:
            left = box.right, top = box.top + size.y;
            break;
        case Side::UpperLeft:
            left = box.left - size.x, top = box.top + size.y;
            break;
        // The fingertip under or over the box's middle.
        case Side::Below:
            left = middle - size.x / 2 + size.x * kTipOffMiddle, top = box.bottom;
            break;
        case Side::Above:
            left = middle - size.x / 2 - size.x * kTipOffMiddle, top = box.top + size.y;
            break;
    }
    return Area{left, left + size.x, top - size.y, top};
}

TutorialManager::Area TutorialManager::gloveIn(const Area& picture, Side side) {
    const Area share = gloveShare(side);
    const float w = picture.right - picture.left, h = picture.top - picture.bottom;
    return Area{picture.left + share.left * w, picture.left + share.right * w,
                picture.bottom + share.bottom * h, picture.bottom + share.top * h};
}

Vec2 TutorialManager::pointingAt(const GameObject& box, Side side) const {
    GameObject* h = hand.get();
    GameObject* picture = handPicture();
    if (!h || !picture) return box.worldPosition();
    const Vec2 size{std::abs(picture->worldSize().x), std::abs(picture->worldSize().y)};
    const Area at = pictureAt(areaOf(box), side, size);
    const Vec2 centre{(at.left + at.right) / 2, (at.bottom + at.top) / 2};
    // The picture may sit off the hand's own position (the scene places it so).
    return centre - (picture->worldPosition() - h->worldPosition());
}

TutorialManager::Area TutorialManager::glove() const {
    GameObject* picture = handPicture();
    return picture ? gloveIn(areaOf(*picture), placement_.side) : Area{};
}

double TutorialManager::crossing(const std::vector<Area>& word, Side side, Vec2 size) {
    std::vector<Area> gloves;
    for (const Area& box : word) {
        gloves.push_back(gloveIn(pictureAt(box, side, size), side));
        const Area& g = gloves.back();
        // A move's rectangles lie between those of its ends: the stands tell the whole glide.
        if (g.left < -kCanvasHalfWidth || g.right > kCanvasHalfWidth ||
            g.bottom < -kCanvasHalfHeight || g.top > kCanvasHalfHeight)
            return -1;
    }
    double seconds = 0;
    for (std::size_t i = 0; i < gloves.size(); ++i) {
        // The first move starts and ends on the first box.
        const Area& from = gloves[i == 0 ? 0 : i - 1];
        for (const Area& box : word)
            seconds += kBoxSeconds * sweptOver(from, gloves[i], box);
    }
    // Then the hand rests on the last box until a later look of the routine starts a new glide
    // (a glide that ends at a look is seen over at the one after).
    const double glide = kBoxSeconds * static_cast<double>(word.size());
    const double rest = kCheckSeconds * std::floor(glide / kCheckSeconds + 1 + 1e-9) - glide;
    for (const Area& box : word)
        seconds += rest * sweptOver(gloves.back(), gloves.back(), box);
    return seconds;
}

TutorialManager::Placement TutorialManager::placementFor(
    const std::vector<ObjectHandle>& stones) const {
    GameObject* picture = handPicture();
    std::vector<Area> word;
    float boxSize = 0;
    for (const ObjectHandle& stone : stones) {
        if (const GameObject* b = stone.get()) {
            word.push_back(areaOf(*b));
            boxSize = std::max(boxSize, std::abs(b->worldSize().x));
        }
    }
    if (!picture || word.empty()) return {};
    // The picture's size at scale 1 (an earlier glide may have made it smaller).
    const Vec2 scale = picture->localScale();
    const Vec2 full{std::abs(picture->worldSize().x / (scale.x != 0 ? scale.x : 1)),
                    std::abs(picture->worldSize().y / (scale.y != 0 ? scale.y : 1))};
    // A glove no larger than a box reaches no further than the diagonal neighbour's box.
    float largest = 0;
    for (Side side : kSides) {
        const Area share = gloveShare(side);
        largest = std::max(
            {largest, (share.right - share.left) * full.x, (share.top - share.bottom) * full.y});
    }
    const float small =
        std::clamp(largest > 0 ? (boxSize + 1) / largest : 1.0f, kSmallestScale, 1.0f);
    std::vector<float> scales{1};
    if (small < 0.99f) scales.push_back(small);

    Placement least{Side::Below, 1, true};
    double leastSeconds = -1;
    for (float s : scales) {
        for (Side side : kSides) {
            const double seconds = crossing(word, side, full * s);
            if (seconds == 0) return Placement{side, s, false};
            // Boxes at rest still stir by a fraction of a unit: a placement must cross clearly
            // less to win over an earlier one, or two glides over one word could differ.
            if (seconds > 0 && (leastSeconds < 0 || seconds < leastSeconds - kBoxSeconds / 10)) {
                least = Placement{side, s, true};
                leastSeconds = seconds;
            }
        }
    }
    return least;
}

void TutorialManager::veil() {
    GameObject* picture = handPicture();
    if (!picture || !picture->image()) return;
    const Area g = glove();
    const bool over =
        std::any_of(word_.begin(), word_.end(), [&g](const Area& box) { return overlap(g, box); });
    picture->image()->color.a = over ? opaqueAlpha_ * kVeiledAlpha : opaqueAlpha_;
}

void TutorialManager::startAnimation(const std::vector<ObjectHandle>& stones) {
    GameObject* h = hand.get();
    GameObject* first = stones.empty() ? nullptr : stones.front().get();
    if (!h || !first) {
        animStarted = false;
        return;
    }
    placement_ = placementFor(stones);
    word_.clear();
    for (const ObjectHandle& stone : stones) {
        if (const GameObject* b = stone.get()) word_.push_back(areaOf(*b));
    }
    if (GameObject* picture = handPicture()) {
        picture->setLocalScale({placement_.scale, placement_.scale});
        if (picture->image()) picture->image()->picture = pictureOf(placement_.side);
    }
    h->setWorldPosition(pointingAt(*first, placement_.side));
    veil();
    setShown(hand, true);
    setShown(hand2, true);
    Sequence glide;
    for (const ObjectHandle& stone : stones) {
        if (GameObject* b = stone.get())
            glide.append(Tween::move(*h, pointingAt(*b, placement_.side), kBoxSeconds));
    }
    // After the moves, so that it sees the hand where this frame's move has put it.
    glide.insert(0, Tween::value(0, 1, glide.duration(), [this](float) { veil(); }));
    glide.onComplete([this] {
        animStarted = false;
        glide_ = {};
    });
    glide_ = engine().tweens().play(std::move(glide));
}

void TutorialManager::publishState(nlohmann::json& out) const {
    auto handState = [](const ObjectHandle& h) -> nlohmann::json {
        GameObject* o = h.get();
        // A hand absent from the scene is published as null, which differs from one that exists
        // but is hidden.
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
