#pragma once
// SimulatedAdUnit: one ad of a simulated ad service, from load to dismissal:
//   Idle --load--> Loading --answer--> Ready --show--> Showing --close--> Idle
//                          \--(no fill, failure)--> Idle
// The state changes on the main thread; what the service tells the game (ready, fail, show,
// dismiss, complete) goes out through a BackgroundWorker and reaches the game through
// SdkCallbackQueue.
//
// Traps:
//  - complete() reports a completion each time it is called while the ad is on screen: a test
//    uses that to send a second completion, which the game must not pay twice.
//  - A load while one is running or an ad is ready starts nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdSimSettings.h"
#include "platform/sdk/SdkCallbackQueue.h"

namespace lettrail {

class BackgroundWorker;

class SimulatedAdUnit {
public:
    enum class State { Idle, Loading, Ready, Showing };
    enum class Event { Ready, Fail, Show, Dismiss, Complete };
    /// Runs on the main thread when an answer is delivered; `message` for Fail.
    using Emit = std::function<void(Event, const std::string& message)>;

    SimulatedAdUnit(SdkCallbackQueue& queue, BackgroundWorker& worker,
                    const AdSimSettings& settings, bool completesOnTime, Emit emit);
    /// The worker a simulated service's units answer from: a thread of its own when
    /// `settings.threaded`, else the frame loop (the service drains it before each delivery).
    static std::unique_ptr<BackgroundWorker> makeWorker(const AdSimSettings& settings);

    State state() const { return state_; }
    bool ready() const { return state_ == State::Ready; }
    bool showing() const { return state_ == State::Showing; }
    /// Starts a load; its answer comes after the settings' delay.
    void load();
    /// Puts a ready ad on screen; false (nothing happens) when none is ready.
    bool show();
    /// The player closes the ad on screen.
    void close();
    /// The ad on screen reports that it was watched to the end.
    void complete();
    /// Once a frame: the countdown of the ad on screen; a video that `completesOnTime` reports
    /// its completion when the countdown runs out.
    void tick();
    /// Frames left on the countdown of the ad on screen (0: it may be closed as watched).
    int remainingFrames() const { return remaining_; }
    /// The ad on screen has reported a completion.
    bool completed() const { return completed_; }

    /// The next loads fill, find no ad or fail, whatever the fill rate; nullopt: the rate again.
    void setMode(std::optional<AdLoadMode> mode) { mode_ = mode; }
    std::optional<AdLoadMode> mode() const { return mode_; }
    /// The next show fails (as a broken ad would): the ad is gone and a failure is reported.
    void failNextShow() { failShow_ = true; }
    /// Loads started so far (a test's check that nothing loads before consent).
    int loadsStarted() const { return loads_; }

private:
    void send(std::function<void()> onMain);
    void send(int delayFrames, std::function<void()> onMain);
    void send(SdkCallbackQueue::Stamp stamp, std::function<void()> onMain);
    AdLoadMode nextOutcome();

    SdkCallbackQueue& queue_;
    BackgroundWorker& worker_;
    AdSimSettings settings_;
    bool completesOnTime_;
    Emit emit_;
    State state_ = State::Idle;
    std::uint64_t loadAskedBy_ = 0;  // the scene that asked for the load last
    std::optional<AdLoadMode> mode_;
    bool failShow_ = false;
    bool completed_ = false;
    int remaining_ = 0;
    int loads_ = 0;
    std::uint64_t fillCount_ = 0;  // loads decided by the rate, for an even spread
};

}  // namespace lettrail
