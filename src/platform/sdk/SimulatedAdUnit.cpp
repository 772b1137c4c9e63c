#include "platform/sdk/SimulatedAdUnit.h"

#include <cmath>

#include "platform/sdk/BackgroundWorker.h"
#include "platform/sdk/FrameWorker.h"
#include "platform/sdk/SdkCallbackQueue.h"
#include "platform/sdk/ThreadWorker.h"

namespace lettrail {

SimulatedAdUnit::SimulatedAdUnit(SdkCallbackQueue& queue, BackgroundWorker& worker,
                                 const AdSimSettings& settings, bool completesOnTime, Emit emit)
    : queue_(queue),
      worker_(worker),
      settings_(settings),
      completesOnTime_(completesOnTime),
      emit_(std::move(emit)) {}

std::unique_ptr<BackgroundWorker> SimulatedAdUnit::makeWorker(const AdSimSettings& settings) {
    if (settings.threaded) return std::make_unique<ThreadWorker>();
    return std::make_unique<FrameWorker>();
}

void SimulatedAdUnit::send(std::function<void()> onMain) {
    send(1, std::move(onMain));
}

void SimulatedAdUnit::send(int delayFrames, std::function<void()> onMain) {
    // The stamp is taken here, on the main thread: the worker's speed never moves an answer.
    send(queue_.stamp(delayFrames), std::move(onMain));
}

void SimulatedAdUnit::send(SdkCallbackQueue::Stamp stamp, std::function<void()> onMain) {
    SdkCallbackQueue* queue = &queue_;
    worker_.post([queue, stamp, onMain = std::move(onMain)]() mutable {
        queue->post(stamp, std::move(onMain));
    });
}

AdLoadMode SimulatedAdUnit::nextOutcome() {
    if (mode_) return *mode_;
    const double rate = settings_.fillRate < 0   ? 0
                        : settings_.fillRate > 1 ? 1
                                                 : settings_.fillRate;
    const std::uint64_t n = fillCount_++;
    // The first load fills whenever the rate is above 0; then fills come evenly spread.
    const bool fills = std::ceil(static_cast<double>(n + 1) * rate - 1e-9) >
                       std::ceil(static_cast<double>(n) * rate - 1e-9);
    return fills ? AdLoadMode::Fill : AdLoadMode::NoFill;
}

void SimulatedAdUnit::load() {
    // A load asked for while one runs joins it: the scene asking now hears its answer.
    loadAskedBy_ = queue_.scene();
    if (state_ != State::Idle) return;
    state_ = State::Loading;
    ++loads_;
    const AdLoadMode outcome = nextOutcome();
    // The unit's own state changes whichever scene runs by then (else a load that outlived its
    // scene would leave the unit loading for good); only the scene that asked is told.
    SdkCallbackQueue::Stamp stamp = queue_.stamp(settings_.loadDelayFrames);
    stamp.scene = SdkCallbackQueue::kAnyScene;
    send(stamp, [this, outcome] {
        if (state_ != State::Loading) return;
        state_ = outcome == AdLoadMode::Fill ? State::Ready : State::Idle;
        if (loadAskedBy_ != queue_.scene()) return;
        if (outcome == AdLoadMode::Fill) {
            emit_(Event::Ready, "");
        } else {
            emit_(Event::Fail, outcome == AdLoadMode::NoFill ? "No fill" : "Load failed");
        }
    });
}

bool SimulatedAdUnit::show() {
    if (state_ != State::Ready) return false;
    if (failShow_) {
        failShow_ = false;
        state_ = State::Idle;
        send([this] { emit_(Event::Fail, "Show failed"); });
        return true;
    }
    state_ = State::Showing;
    completed_ = false;
    remaining_ = static_cast<int>(std::lround(settings_.showSeconds * 60));
    send([this] { emit_(Event::Show, ""); });
    return true;
}

void SimulatedAdUnit::close() {
    if (state_ != State::Showing) return;
    state_ = State::Idle;
    remaining_ = 0;
    send([this] { emit_(Event::Dismiss, ""); });
}

void SimulatedAdUnit::complete() {
    if (state_ != State::Showing) return;
    completed_ = true;
    send([this] { emit_(Event::Complete, ""); });
}

void SimulatedAdUnit::tick() {
    if (state_ != State::Showing || remaining_ <= 0) return;
    if (--remaining_ == 0 && completesOnTime_ && !completed_) complete();
}

}  // namespace lettrail
