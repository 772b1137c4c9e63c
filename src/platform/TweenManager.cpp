/*
 * Plays sequences against a clock that advance() moves on once a frame. A lone tween is wrapped in
 * a sequence of one item, so step() handles both. advance() marks what has ended as killed and
 * erases it after its loop. Callbacks may kill the sequence they belong to, so step() looks at
 * killed again after running them.
 */
#include "platform/TweenManager.h"

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"

namespace lettrail {

namespace {
// Frame times of 1/60 s do not add up exactly; an end within this of the clock counts as reached.
constexpr double kTolerance = 1e-6;
}  // namespace

struct TweenManager::Playing {
    struct ItemState {
        bool started = false;
        bool done = false;
        Tween::Applier applier;
    };
    TweenId id;
    Sequence sequence;
    std::vector<ItemState> items;
    double elapsed = 0;
    bool started = false;
    bool killed = false;
    bool stepping = false;
};

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

TweenId TweenManager::play(Tween tween) {
    Sequence single;
    single.insert(0, std::move(tween));
    return play(std::move(single));
}

TweenId TweenManager::play(Sequence sequence) {
    auto p = std::make_unique<Playing>();
    p->id = TweenId{nextId_++};
    // Must come before the move below, which takes the items away.
    p->items.resize(sequence.items_.size());
    p->sequence = std::move(sequence);
    TweenId id = p->id;
    playing_.push_back(std::move(p));
    return id;
}

bool TweenManager::step(Playing& p, double seconds) {
    Sequence& seq = p.sequence;
    p.stepping = true;
    struct Unstep {
        Playing& p;
        ~Unstep() { p.stepping = false; }
    } unstep{p};

    // The first step stays at time 0 and ignores seconds, so start values are applied before any
    // time counts.
    if (!p.started) {
        p.started = true;
        if (seq.onStart_) seq.onStart_();
        if (p.killed) return false;
    } else {
        p.elapsed += seconds;
    }
    // An object that is gone takes its whole sequence with it, without callbacks.
    for (std::size_t i = 0; i < seq.items_.size(); ++i) {
        const Tween& t = seq.items_[i].tween;
        // Tweens already done are left out, so an object may go after its own part; one still
        // waiting for its turn counts.
        if (t.bound_ && !p.items[i].done && !t.target_.get()) return false;
    }

    std::vector<std::size_t> ended;
    for (std::size_t i = 0; i < seq.items_.size(); ++i) {
        auto& item = seq.items_[i];
        auto& state = p.items[i];
        if (state.done || p.elapsed + kTolerance < item.at) continue;
        Tween& t = item.tween;
        GameObject* target = t.bound_ ? t.target_.get() : nullptr;
        if (!state.started) {
            state.started = true;
            // The start value is read before onStart runs. onStart may destroy the object, so the
            // handle is asked again afterwards.
            if (target && t.starter_) state.applier = t.starter_(*target);
            if (t.onStart_) t.onStart_();
            if (p.killed) return false;
            if (t.bound_ && !(target = t.target_.get())) return false;
        }
        const double end = item.at + t.seconds_;
        const bool finished = p.elapsed + kTolerance >= end;
        float progress = 1;
        if (!finished && t.seconds_ > 0) {
            // A tween at 1 lasting 2 s has progress 0.25 when the clock is at 1.5. The clamp is
            // needed because kTolerance can start it a hair early, which would make this negative.
            progress = static_cast<float>(std::clamp((p.elapsed - item.at) / t.seconds_, 0.0, 1.0));
        }
        const float eased = finished ? 1.0f : applyEase(t.ease_, progress);
        if (target && state.applier) state.applier(*target, eased);
        if (!t.bound_ && t.valueApply_) t.valueApply_(t.from_ + (t.to_ - t.from_) * eased);
        if (finished) {
            state.done = true;
            ended.push_back(i);
        }
    }
    // One long frame can end several tweens: their callbacks run in order of end time, and the
    // stable sort keeps item order for ties.
    std::stable_sort(ended.begin(), ended.end(), [&](std::size_t a, std::size_t b) {
        return seq.items_[a].at + seq.items_[a].tween.seconds_ <
               seq.items_[b].at + seq.items_[b].tween.seconds_;
    });
    for (std::size_t i : ended) {
        if (auto& done = seq.items_[i].tween.onComplete_) done();
        if (p.killed) return false;
    }
    // Both tests are needed: a trailing interval outlasts the last item. A sequence without items
    // passes the first at once.
    bool allDone =
        std::all_of(p.items.begin(), p.items.end(), [](const auto& s) { return s.done; });
    if (allDone && p.elapsed + kTolerance >= seq.duration_) {
        if (seq.onComplete_) seq.onComplete_();
        return false;
    }
    return true;
}

void TweenManager::advance(double seconds) {
    advancing_ = true;
    // Tweens played by callbacks during this step start in the next frame.
    const std::size_t count = playing_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The Playing sits behind a unique_ptr, so this reference survives a callback whose play()
        // makes the vector grow.
        Playing& p = *playing_[i];
        if (p.killed) continue;
        if (!step(p, seconds)) p.killed = true;
    }
    advancing_ = false;
    playing_.erase(
        std::remove_if(playing_.begin(), playing_.end(), [](const auto& p) { return p->killed; }),
        playing_.end());
}

void TweenManager::kill(TweenId id, bool complete) {
    for (auto& p : playing_) {
        if (p->id != id || p->killed) continue;
        // Completing a sequence from one of its own callbacks would re-enter it: just stop it.
        if (complete && !p->stepping) {
            // The first step ignores its seconds, so an unstarted sequence needs two: one to
            // start, one to finish. If the first already ends it, the second is skipped and
            // onComplete does not run twice.
            bool going = p->started || step(*p, 0);
            if (going && !p->killed) step(*p, std::numeric_limits<double>::max() / 4);
        }
        p->killed = true;
        break;
    }
    // Erasing while advance() walks by index would shift the entries it has yet to visit.
    if (!advancing_) {
        playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                      [](const auto& p) { return p->killed; }),
                       playing_.end());
    }
}

void TweenManager::killAll() {
    for (auto& p : playing_)
        p->killed = true;
    if (!advancing_) playing_.clear();
}

bool TweenManager::isPlaying(TweenId id) const {
    return std::any_of(playing_.begin(), playing_.end(),
                       [&](const auto& p) { return p->id == id && !p->killed; });
}

std::size_t TweenManager::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(playing_.begin(), playing_.end(), [](const auto& p) { return !p->killed; }));
}

}  // namespace lettrail
