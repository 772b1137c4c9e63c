#pragma once
// CurlRequest: one libcurl easy handle set up the way every request of the game is — TLS
// verified for https, no redirects, the request's whole time-out, the body cap — and the rule
// that turns its end into an HttpResult. HttpClient drives these on its multi handle; a worker
// thread that may block (BlockingHttp) performs one directly, so both follow the same rules.
//
// Traps:
//  - libcurl writes into this object while the transfer runs: it never moves (not copyable,
//    not movable; keep it on the heap or in a frame that outlives the transfer).
//  - A URL that ServerSettings::checkBaseUrl refuses gets no handle: prepare() fails.

#include <cstddef>
#include <memory>
#include <string>

#include <curl/curl.h>

#include "platform/HttpClient.h"
#include "platform/Result.h"

namespace lettrail {

class CurlRequest {
public:
    CurlRequest() = default;
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    /// Makes the handle for `request`; an error in words fit for a log line when the URL is
    /// refused or libcurl cannot make one.
    Status prepare(const HttpRequest& request);

    /// The prepared handle (null before a successful prepare()).
    CURL* easy() const { return easy_.get(); }

    /// What the finished transfer came to, given libcurl's code for it: a failure for a network
    /// error, a time-out, a body over the cap or any status outside 200..299. Once only: the
    /// body moves into the result.
    HttpResult outcome(CURLcode code);

private:
    struct EasyDeleter {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };
    struct HeaderDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* user);

    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<curl_slist, HeaderDeleter> headers_;
    std::string body_;
    std::size_t cap_ = 0;
    bool overCap_ = false;
    char errors_[CURL_ERROR_SIZE] = {};
};

}  // namespace lettrail
