/*
 * Fetches a JSON table of settings from a server and answers number lookups from it, falling back
 * to the defaults given by the game. Values move in two steps: fetch() posts a job that stores a
 * good answer in `fetched`, and activate() copies it to `active`, where getDouble() looks first. A
 * new answer therefore changes no lookup until activate() is called. Jobs and service share one
 * State behind a mutex. frame() supplies the clock that cache ages are measured with, so it has to
 * run regularly for cached answers to expire.
 */
#include "platform/sdk/ServerRemoteConfig.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/BlockingHttp.h"
#include "platform/JsonDepth.h"
#include "platform/ServerSettings.h"
#include "platform/sdk/BackgroundWorker.h"

namespace lettrail {

using json = nlohmann::json;

// Held by shared_ptr in the service and in each fetch job. The mutex guards everything but
// `closing`, which is atomic so that the destructor can set it, and a running request can see it,
// without the lock.
struct ServerRemoteConfig::State {
    mutable std::mutex mutex;
    std::atomic<bool> closing{false};
    json defaults = json::object();
    json fetched = json::object();
    json active = json::object();
    bool hasFetched = false;   // a good answer has arrived since the last activation
    bool everFetched = false;  // a good answer has arrived at all
    FetchInfo info;
    DateTime deviceNow;  // the device's time as of the last frame
};

namespace {

// A number, or a text that holds exactly one finite number ("15", " 1.5" is refused).
std::optional<double> numberOf(const json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.front() == ' ') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // `end` must reach the end of the text, so "15s" is refused, and errno catches "1e999". errno
    // is cleared first because strtod leaves it alone on success.
    if (end != text.c_str() + text.size() || errno != 0 || !std::isfinite(v)) return std::nullopt;
    return v;
}

const char* statusName(RemoteConfigService::FetchStatus s) {
    switch (s) {
        case RemoteConfigService::FetchStatus::Success:
            return "success";
        case RemoteConfigService::FetchStatus::Failure:
            return "failure";
        case RemoteConfigService::FetchStatus::Pending:
            return "pending";
    }
    return "?";
}

}  // namespace

ServerRemoteConfig::ServerRemoteConfig(std::string baseUrl, BackgroundWorker& worker,
                                       double timeoutSeconds)
    : baseUrl_(ServerSettings::trimBase(baseUrl)),
      timeoutSeconds_(timeoutSeconds),
      worker_(worker),
      state_(std::make_shared<State>()) {}

ServerRemoteConfig::~ServerRemoteConfig() {
    // A request in flight stops at once; its job still holds the state and ends quietly.
    state_->closing = true;
}

// Replaces the whole table instead of merging; anything but an object counts as no defaults.
void ServerRemoteConfig::setDefaults(const json& table) {
    std::lock_guard lock(state_->mutex);
    state_->defaults = table.is_object() ? table : json::object();
}

// The verdict comes from the base URL alone, without contacting the server. It still reaches
// `done` through the worker, like a fetch's outcome.
void ServerRemoteConfig::checkDependencies(std::function<void(Dependencies)> done) {
    Dependencies found;
    if (baseUrl_.empty()) {
        found.status = "no configuration server is set";
    } else if (Status ok = ServerSettings::checkBaseUrl(baseUrl_); !ok) {
        found.status = ok.error().message;
    } else {
        found.available = true;
        found.status = "available";
    }
    worker_.post([found = std::move(found), done = std::move(done)] {
        if (done) done(found);
    });
}

void ServerRemoteConfig::fetch(double cacheExpirationSeconds,
                               std::function<void(TaskOutcome)> done) {
    {
        std::lock_guard lock(state_->mutex);
        state_->info.lastFetchStatus = FetchStatus::Pending;
    }
    const std::string url = baseUrl_.empty() ? "" : baseUrl_ + "/config";
    // The job captures copies and the shared state, never `this`, since the service may be gone
    // when it runs.
    worker_.post([state = state_, url, cacheExpirationSeconds, timeout = timeoutSeconds_,
                  done = std::move(done)] {
        auto finish = [&](TaskOutcome outcome) {
            if (done) done(outcome);
        };
        if (state->closing) return finish(TaskOutcome::Cancelled);
        bool fresh = false;
        {
            std::lock_guard lock(state->mutex);
            // With an answer stored at second 100 and an expiration of 60, a fetch at 130 is
            // served from the cache (30 < 60) and one at 160 asks the server. An expiration of 0
            // always asks. The test uses everFetched because activate() clears hasFetched.
            fresh = cacheExpirationSeconds > 0 && state->everFetched &&
                    state->deviceNow.secondsSince(state->info.fetchTime) < cacheExpirationSeconds;
            if (fresh) state->info.lastFetchStatus = FetchStatus::Success;
        }
        // The callback may ask for info(): it runs without the lock held.
        if (fresh) return finish(TaskOutcome::Completed);
        auto fail = [&](std::string why) {
            {
                std::lock_guard lock(state->mutex);
                state->info.lastFetchStatus = FetchStatus::Failure;
                state->info.failureReason = FailureReason::Error;
                state->info.error = std::move(why);
            }
            // Called after the lock is released, because info() inside the callback would lock the
            // same non-recursive mutex.
            finish(TaskOutcome::Failed);
        };
        if (url.empty()) return fail("no configuration server is set");

        // No lock is held during the request, so lookups and frame() on another thread don't wait
        // for the network.
        HttpResult answer = BlockingHttp::perform(
            HttpRequest{.url = url, .timeoutSeconds = timeout}, &state->closing);
        // Checked before the error, so a request stopped by the destructor is reported as
        // cancelled and not recorded as a failure.
        if (state->closing) return finish(TaskOutcome::Cancelled);
        if (!answer) return fail(answer.error().message);
        const std::string& body = answer.value().body;
        if (auto deep = jsondepth::tooDeep(body)) return fail("the answer is " + *deep);
        // With exceptions turned off, a syntax error gives a discarded value, tested next.
        json values = json::parse(body, nullptr, false);
        if (values.is_discarded()) return fail("the answer is not JSON");
        if (!values.is_object()) return fail("the answer is not a JSON object");
        {
            std::lock_guard lock(state->mutex);
            // Reached only after every check has passed, so a bad answer leaves the earlier values
            // in place.
            state->fetched = std::move(values);
            state->hasFetched = true;
            state->everFetched = true;
            state->info.lastFetchStatus = FetchStatus::Success;
            state->info.failureReason = FailureReason::None;
            state->info.error.clear();
            state->info.fetchTime = state->deviceNow;
        }
        finish(TaskOutcome::Completed);
    });
}

RemoteConfigService::FetchInfo ServerRemoteConfig::info() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

// True once per stored answer: a second call without a new fetch returns false and leaves the
// active values alone.
bool ServerRemoteConfig::activate() {
    std::lock_guard lock(state_->mutex);
    if (!state_->hasFetched) return false;
    state_->active = state_->fetched;
    state_->hasFetched = false;
    return true;
}

double ServerRemoteConfig::getDouble(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    for (const json* table : {&state_->active, &state_->defaults}) {
        auto it = table->find(key);
        if (it == table->end()) continue;
        // A value that can't be read as a number doesn't end the search: with "abc" active and 3
        // as default, the result is 3. If neither table has a usable number, the result is 0.
        if (auto v = numberOf(*it)) return *v;
    }
    return 0;
}

void ServerRemoteConfig::frame(const DateTime& deviceNow) {
    std::lock_guard lock(state_->mutex);
    state_->deviceNow = deviceNow;
}

void ServerRemoteConfig::publishState(json& out) const {
    std::lock_guard lock(state_->mutex);
    out = {{"server", !baseUrl_.empty()},
           {"lastFetchStatus", statusName(state_->info.lastFetchStatus)},
           {"active", state_->active},
           {"defaults", state_->defaults}};
    if (!state_->info.error.empty()) out["error"] = state_->info.error;
}

}  // namespace lettrail
