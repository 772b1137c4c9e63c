#pragma once
// RemoteConfigService: tuning values that come from outside the app, key by key, with a default
// registered for each. Values move through three stages: defaults (registered by the game),
// fetched (the last good answer, not yet used) and active (what reads return). Only activate()
// moves fetched values into use, so a fetch that ends in the middle of a frame changes nothing
// the game reads until the main loop decides.
//
// Threads: the asynchronous calls (checkDependencies, fetch) return at once and call back when
// done, possibly on a worker thread; info() may be called from any thread. setDefaults,
// activate and getDouble belong to the main loop.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/DateTime.h"

namespace lettrail {

class RemoteConfigService {
public:
    /// Whether the service can work at all, and if not, why, in words fit for a log line.
    struct Dependencies {
        bool available = false;
        std::string status;
    };
    /// How a fetch task ended.
    enum class TaskOutcome { Cancelled, Failed, Completed };
    /// How the last fetch ended; Pending while one runs or before the first has ended.
    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Throttled, Error };
    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Pending;
        FailureReason failureReason = FailureReason::None;
        DateTime throttledEndTime;  ///< meaningful when the reason is Throttled
        DateTime fetchTime;         ///< the device's time when the last successful fetch ended
        std::string error;          ///< what went wrong with the last failed fetch
    };

    virtual ~RemoteConfigService() = default;

    /// Replaces the defaults with `table`, a JSON object of key → value. Main loop.
    virtual void setDefaults(const nlohmann::json& table) = 0;
    /// Checks what the service needs; `done` runs later, maybe on a worker thread.
    virtual void checkDependencies(std::function<void(Dependencies)> done) = 0;
    /// Fetches fresh values unless the last ones are younger than `cacheExpirationSeconds` (0:
    /// always fetch). `done` runs later, maybe on a worker thread.
    virtual void fetch(double cacheExpirationSeconds, std::function<void(TaskOutcome)> done) = 0;
    /// The last fetch's status. Any thread.
    virtual FetchInfo info() const = 0;
    /// Puts the fetched values in use; false when there are none not yet activated. Main loop.
    virtual bool activate() = 0;
    /// The active value of `key` as a number, else its default, else 0. A value that is neither
    /// a number nor a text holding one counts as absent. Main loop.
    virtual double getDouble(std::string_view key) const = 0;

    /// Once a frame from the engine, with the device's time. Main loop.
    virtual void frame(const DateTime& deviceNow) { (void)deviceNow; }
    /// Adds what the simulator's "state" shows of the service to `out`.
    virtual void publishState(nlohmann::json& out) const = 0;
};

}  // namespace lettrail
