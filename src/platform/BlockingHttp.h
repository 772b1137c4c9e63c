#pragma once
// BlockingHttp: one HTTP request performed on the calling thread, returning when it has ended.
// Only for a worker thread that has nothing else to do (the remote configuration's fetch); the
// main loop uses HttpClient, which never waits. Both share CurlRequest, so TLS verification,
// the ban on redirects, the time-out and the body cap are the same rules here.

#include <atomic>

#include "platform/HttpClient.h"

namespace lettrail {

class BlockingHttp {
public:
    /// Performs `request` and waits for its end (at most its time-out). When `cancel` turns
    /// true the transfer stops within a fraction of a second and fails as cancelled, so a
    /// process that quits need not wait out a slow server.
    static HttpResult perform(const HttpRequest& request,
                              const std::atomic<bool>* cancel = nullptr);
};

}  // namespace lettrail
