#pragma once
// HttpClient: the game's HTTP requests, on libcurl's multi interface, polled once a frame from
// the engine's loop. Nothing here runs on a thread of its own and nothing blocks in the window:
// a request proceeds while poll() is called and its outcome is handed to its callback inside a
// later poll(), on the main loop. (A browser build can put fetch behind the same interface.)
//
// What counts as success: the transfer finished and the server answered 2xx. A network error, a
// time-out, any other status (3xx included: redirects are never followed, so an answer always
// comes from the host that was asked) and a body larger than the request's cap are failures,
// with the reason in the Error's message ("HTTP 500", "Timeout was reached", ...).
//
// Ownership: every request has an owner key (a manager passes `this`); abandon(owner) drops its
// requests without calling back, and the engine abandons everything when a scene unloads, so no
// callback ever reaches a manager that is gone.
//
// Lockstep delivery (the simulator): poll() first waits, in real time, for every request started
// before it (up to its cap, kLockstepCap unless made shorter; one still running then fails as a
// time-out) and then delivers
// them all. A request started in frame k is thus answered in frame k + 1 whatever the network's
// speed, and a script replays the same way on a fast or a slow machine.
//
// Traps:
//  - TLS certificates are verified (peer and host) for every https URL; there is no switch.
//  - A URL that ServerSettings::checkBaseUrl refuses is never sent: it fails in the next poll().
//  - A callback may start or abandon requests; one started there is first polled next frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Result.h"

namespace lettrail {

/// One request. Designated initializers read best: HttpRequest{.url = u, .timeoutSeconds = 20}.
struct HttpRequest {
    static constexpr std::size_t kDefaultBodyCap = 1u << 20;  ///< bytes: 1 MB

    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string header;           ///< one "Name: value" header line, or empty for none
    std::string body;             ///< a POST's UTF-8 body; ignored for GET
    double timeoutSeconds = 5.0;  ///< whole request, connection included
    std::size_t maxBodyBytes = kDefaultBodyCap;  ///< a longer answer is a failure
};

struct HttpResponse {
    long status = 0;   ///< the HTTP status, 200..299 for every delivered response
    std::string body;  ///< the raw bytes of the answer
};

using HttpResult = Result<HttpResponse>;

class HttpClient {
public:
    /// Seconds a lockstep poll waits for one frame's requests before it fails them as time-outs.
    static constexpr double kLockstepCap = 10.0;

    /// `lockstep`: see the header comment (the simulator); otherwise poll() never waits.
    /// `lockstepCapSeconds`: how long a lockstep poll waits (tests shorten it to meet a time-out
    /// without waiting the real one out).
    explicit HttpClient(bool lockstep = false, double lockstepCapSeconds = kLockstepCap);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts `request`; `done` is called exactly once from a later poll() unless the request
    /// is abandoned first. `owner` is only a key for abandon(); it is never dereferenced.
    /// Returns the request's id (never 0).
    std::uint64_t send(const void* owner, HttpRequest request,
                       std::function<void(HttpResult)> done);

    /// Moves every request on and calls back those that ended. Once a frame.
    void poll();

    /// Drops one request, or every request of `owner`, or all; no callback follows.
    void abandon(std::uint64_t id);
    void abandon(const void* owner);
    void abandonAll();

    /// Requests sent and neither delivered nor abandoned.
    std::size_t pending() const;
    bool lockstep() const { return lockstep_; }
    /// Seconds a lockstep poll waits at most.
    double lockstepCap() const { return lockstepCap_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool lockstep_ = false;
    double lockstepCap_ = kLockstepCap;
};

}  // namespace lettrail
