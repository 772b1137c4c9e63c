/*
 * Runs one banner and one rewarded ad at a time, each under an id from a shared counter. Calls
 * that carry an id other than the current one do nothing. Answers of a unit go through the worker
 * to the queue and come back to emit(), which hands those of the current rewarded ad to the
 * subscribed handlers. beginFrame() moves the countdown on, flushes the worker and frees replaced
 * units.
 */
#include "platform/sdk/SimulatedAdNetworkSdk.h"

#include "platform/sdk/BackgroundWorker.h"
#include "platform/sdk/SdkCallbackQueue.h"

namespace lettrail {

SimulatedAdNetworkSdk::SimulatedAdNetworkSdk(SdkCallbackQueue& queue, const AdSimSettings& settings)
    : queue_(queue), settings_(settings), worker_(SimulatedAdUnit::makeWorker(settings)) {
    // These units with id 0 keep both pointers non-null before anything is created, so
    // beginFrame() and setMode() need no check; emit() drops id 0.
    rewardedUnit_ = makeUnit(0, true);
    bannerUnit_ = makeUnit(0, false);
}

SimulatedAdNetworkSdk::~SimulatedAdNetworkSdk() {
    // The job from initialize() reads queue_ through this, so it has to finish before the members
    // go.
    worker_->drain();
}

std::unique_ptr<SimulatedAdUnit> SimulatedAdNetworkSdk::makeUnit(AdId id, bool completesOnTime) {
    // The id is captured by value: a late answer from a replaced unit still carries its old id,
    // and emit() can tell it apart.
    return std::make_unique<SimulatedAdUnit>(
        queue_, *worker_, settings_, completesOnTime,
        [this, id](SimulatedAdUnit::Event e, const std::string& m) { emit(id, e, m); });
}

void SimulatedAdNetworkSdk::initialize(std::function<void()> done) {
    initialized_ = true;
    // Stamped on the caller's side, so the worker's speed does not decide the frame in which done
    // runs; initialized_ is already true by then.
    const SdkCallbackQueue::Stamp stamp = queue_.stamp(1);
    worker_->post([this, stamp, done = std::move(done)] {
        if (done) queue_.post(stamp, done);
    });
}

AdNetworkSdk::AdId SimulatedAdNetworkSdk::createBanner(const std::string&, AdSize, BannerPosition) {
    banner_ = ++ids_;
    bannerShown_ = true;  // a network banner shows once it has loaded unless hidden
    // Queued answers point at the old unit, so it is parked rather than destroyed.
    retired_.push_back(std::move(bannerUnit_));
    bannerUnit_ = makeUnit(banner_, false);
    bannerUnit_->setMode(mode_);
    return banner_;
}

void SimulatedAdNetworkSdk::loadBanner(AdId banner, const AdRequest&) {
    if (banner == banner_ && banner_ != 0) bannerUnit_->load();
}

void SimulatedAdNetworkSdk::showBanner(AdId banner) {
    if (banner == banner_ && banner_ != 0) bannerShown_ = true;
}

void SimulatedAdNetworkSdk::hideBanner(AdId banner) {
    if (banner == banner_) bannerShown_ = false;
}

void SimulatedAdNetworkSdk::destroyBanner(AdId banner) {
    if (banner != banner_ || banner_ == 0) return;
    // The unit itself stays, since an answer may still be on its way to it; clearing the id is
    // enough to make loadBanner() ignore it.
    banner_ = 0;
    bannerShown_ = false;
}

AdNetworkSdk::AdId SimulatedAdNetworkSdk::createRewarded(const std::string& unitId) {
    rewardedId_ = ++ids_;
    rewardedUnitId_ = unitId;
    // Handlers belong to one ad, so subscribe() has to follow each createRewarded().
    events_ = {};
    retired_.push_back(std::move(rewardedUnit_));
    rewardedUnit_ = makeUnit(rewardedId_, true);
    rewardedUnit_->setMode(mode_);
    return rewardedId_;
}

void SimulatedAdNetworkSdk::subscribe(AdId rewarded, RewardedAdEvents events) {
    if (rewarded == rewardedId_ && rewarded != 0) events_ = std::move(events);
}

void SimulatedAdNetworkSdk::loadRewarded(AdId rewarded, const AdRequest&) {
    if (rewarded == rewardedId_ && rewarded != 0) rewardedUnit_->load();
}

bool SimulatedAdNetworkSdk::isLoaded(AdId rewarded) const {
    return rewarded == rewardedId_ && rewarded != 0 && rewardedUnit_->ready();
}

void SimulatedAdNetworkSdk::showRewarded(AdId rewarded) {
    if (rewarded == rewardedId_ && rewarded != 0) rewardedUnit_->show();
}

void SimulatedAdNetworkSdk::clearListeners() {
    events_ = {};
}

void SimulatedAdNetworkSdk::beginFrame() {
    // Ticked before the drain, so that a completion posted here reaches the queue in this same
    // frame.
    rewardedUnit_->tick();
    worker_->drain();
    // With nothing queued and the worker idle, no answer can still reach a retired unit.
    if (queue_.pending() == 0) retired_.clear();
}

void SimulatedAdNetworkSdk::setMode(std::optional<AdLoadMode> mode) {
    // Kept for units created later; a load already running keeps the outcome it drew when it
    // started.
    mode_ = mode;
    rewardedUnit_->setMode(mode);
    bannerUnit_->setMode(mode);
}

void SimulatedAdNetworkSdk::emit(AdId id, SimulatedAdUnit::Event event,
                                 const std::string& message) {
    // A banner's events go nowhere; a replaced rewarded ad's events are let go with it.
    if (id == 0 || id != rewardedId_) return;
    // A copy, because a handler may call clearListeners() or createRewarded(), which would
    // overwrite the function being run.
    RewardedAdEvents e = events_;
    switch (event) {
        case SimulatedAdUnit::Event::Ready:
            if (e.onLoaded) e.onLoaded();
            break;
        case SimulatedAdUnit::Event::Fail:
            // Load and show failures share one event and differ only in this text, which must
            // match the one SimulatedAdUnit::show() sends; "No fill" and "Load failed" go to
            // onFailedToLoad.
            if (message == "Show failed") {
                if (e.onFailedToShow) e.onFailedToShow(message);
            } else if (e.onFailedToLoad) {
                e.onFailedToLoad(message);
            }
            break;
        case SimulatedAdUnit::Event::Show:
            if (e.onOpening) e.onOpening();
            break;
        case SimulatedAdUnit::Event::Complete:
            if (e.onEarnedReward) e.onEarnedReward();
            break;
        case SimulatedAdUnit::Event::Dismiss:
            if (e.onClosed) e.onClosed();
            break;
    }
}

}  // namespace lettrail
