/*
 * Imitates an ad mediation SDK with three simulated units that share one queue and one worker. A
 * unit reports its events to a lambda; tell() turns those of the full-screen units into listener
 * calls, while emitBanner() only updates the banner's visibility. start() opens the gate that the
 * load and show calls check, and destroy() closes it and empties the listener slots.
 */
#include "platform/sdk/SimulatedAdMediationSdk.h"

#include <type_traits>

#include "platform/sdk/BackgroundWorker.h"
#include "platform/sdk/SdkCallbackQueue.h"

namespace lettrail {

namespace {

// Which network the simulated mediation says served an ad, and at what price.
constexpr const char* kNetworkName = "simulated";
constexpr double kEcpm = 1.0;

// What a full-screen unit's event tells the game through `l`, a copy since a listener may replace
// its own slot. Only a rewarded video reports its completion.
template <class Listener>
void tell(Listener l, SimulatedAdUnit::Event event, const std::string& message) {
    switch (event) {
        case SimulatedAdUnit::Event::Ready:
            if (l.onReady) l.onReady(kNetworkName, kEcpm);
            break;
        case SimulatedAdUnit::Event::Fail:
            if (l.onFail) l.onFail(message);
            break;
        case SimulatedAdUnit::Event::Show:
            if (l.onShow) l.onShow();
            break;
        case SimulatedAdUnit::Event::Dismiss:
            if (l.onDismiss) l.onDismiss();
            break;
        case SimulatedAdUnit::Event::Complete:
            // A plain `if` would need onComplete to exist in the interstitial's listener too;
            // there the event is ignored.
            if constexpr (std::is_same_v<Listener, RewardedListener>) {
                if (l.onComplete) l.onComplete();
            }
            break;
    }
}

}  // namespace

// The units bind *worker_, so worker_ has to be declared before them in the class. The lambdas
// read the listener slots when an event arrives, so a listener set or replaced later is the one
// called.
SimulatedAdMediationSdk::SimulatedAdMediationSdk(SdkCallbackQueue& queue,
                                                 const AdSimSettings& settings)
    : queue_(queue),
      settings_(settings),
      worker_(SimulatedAdUnit::makeWorker(settings)),
      banner_(queue, *worker_, settings, false,
              [this](SimulatedAdUnit::Event e, const std::string&) { emitBanner(e); }),
      interstitial_(queue, *worker_, settings, false,
                    [this](SimulatedAdUnit::Event e, const std::string& m) {
                        tell(interstitialListener_, e, m);
                    }),
      rewarded_(queue, *worker_, settings, true,
                [this](SimulatedAdUnit::Event e, const std::string& m) {
                    tell(rewardedListener_, e, m);
                }) {}

SimulatedAdMediationSdk::~SimulatedAdMediationSdk() {
    // Answers still on their way are queued before the units they name go.
    worker_->drain();
}

// The stamp and the setting are read here, on the main thread, before the job leaves it. A call in
// frame 10 is answered in frame 11 at the earliest, and not at all if the scene has changed by
// then. The slot is read on delivery, so a cleared handler is not called.
void SimulatedAdMediationSdk::setGdprHandler(std::function<void(bool)> handler) {
    gdprHandler_ = std::move(handler);
    const SdkCallbackQueue::Stamp stamp = queue_.stamp(1);
    const bool applies = settings_.gdprApplies;
    worker_->post([this, stamp, applies] {
        queue_.post(stamp, [this, applies] {
            if (gdprHandler_) {
                auto handler = gdprHandler_;  // the handler may replace the slot
                handler(applies);
            }
        });
    });
}

// May be called again, also after destroy(): the configuration is replaced and starts_ keeps
// counting.
void SimulatedAdMediationSdk::start(const AdMediationConfig& config) {
    config_ = config;
    started_ = true;
    ++starts_;
}

void SimulatedAdMediationSdk::setInterstitialListener(InterstitialListener listener) {
    interstitialListener_ = std::move(listener);
}

void SimulatedAdMediationSdk::setRewardedListener(RewardedListener listener) {
    rewardedListener_ = std::move(listener);
}

void SimulatedAdMediationSdk::clearListeners() {
    interstitialListener_ = {};
    rewardedListener_ = {};
    gdprHandler_ = {};
}

// onReady stands for the whole listener: one that sets only other callbacks counts as absent.
// Banners have no listener slot.
bool SimulatedAdMediationSdk::hasListener(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return static_cast<bool>(interstitialListener_.onReady);
        case AdFormat::Rewarded:
            return static_cast<bool>(rewardedListener_.onReady);
        case AdFormat::Banner:
            return false;
    }
    return false;
}

SimulatedAdUnit& SimulatedAdMediationSdk::unit(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return banner_;
        case AdFormat::Interstitial:
            return interstitial_;
        case AdFormat::Rewarded:
            return rewarded_;
    }
    return banner_;
}

// The cast is sound because the other overload changes nothing, and the result leaves here as
// const.
const SimulatedAdUnit& SimulatedAdMediationSdk::unit(AdFormat format) const {
    return const_cast<SimulatedAdMediationSdk*>(this)->unit(format);
}

std::optional<AdFormat> SimulatedAdMediationSdk::fullScreen() const {
    if (interstitial_.showing()) return AdFormat::Interstitial;
    if (rewarded_.showing()) return AdFormat::Rewarded;
    return std::nullopt;
}

// The position is ignored. autoShow takes effect when Ready arrives, so a second call before then
// decides for both.
void SimulatedAdMediationSdk::loadBanner(BannerPosition, bool autoShow) {
    if (!started_) return;
    bannerAutoShow_ = autoShow;
    banner_.load();
}

// A call before the banner is ready is dropped, not remembered; autoShow is the way to show it on
// arrival.
void SimulatedAdMediationSdk::showBanner() {
    if (started_ && banner_.ready()) bannerShown_ = true;
}

// bannerAutoShow_ stays as it was, so a later Ready can show the banner again.
void SimulatedAdMediationSdk::hideBanner() {
    bannerShown_ = false;
}

void SimulatedAdMediationSdk::emitBanner(SimulatedAdUnit::Event event) {
    if (event == SimulatedAdUnit::Event::Ready && bannerAutoShow_) bannerShown_ = true;
}

void SimulatedAdMediationSdk::loadInterstitial() {
    if (started_) interstitial_.load();
}

void SimulatedAdMediationSdk::showInterstitial() {
    // One full-screen ad at a time, as on a phone.
    if (started_ && !fullScreen()) interstitial_.show();
}

void SimulatedAdMediationSdk::loadRewarded() {
    if (started_) rewarded_.load();
}

// fullScreen() looks at both units, so a rewarded video is refused while an interstitial is up.
// The refusal reaches no listener.
void SimulatedAdMediationSdk::showRewarded() {
    if (started_ && !fullScreen()) rewarded_.show();
}

// The full-screen units are not told: events they still report find empty slots in tell() and go
// no further.
void SimulatedAdMediationSdk::destroy() {
    started_ = false;
    bannerShown_ = false;
    clearListeners();
}

// The drain comes last so that it also covers any job a tick hands to the worker.
void SimulatedAdMediationSdk::beginFrame() {
    interstitial_.tick();
    rewarded_.tick();
    worker_->drain();
}

}  // namespace lettrail
