/*
 * Sets up one libcurl transfer, collects its body and judges the end. The order is prepare(), then
 * the transfer run by the caller on easy(), then outcome(). During the transfer libcurl calls
 * collect(), which fills body_ and sets overCap_ for outcome() to read.
 */
#include "platform/CurlRequest.h"

#include "platform/ServerSettings.h"

namespace lettrail {

namespace {

long millis(double seconds) {
    // Written as a negation so that NaN lands here with zero and negatives; libcurl would take 0
    // as no time-out at all.
    if (!(seconds > 0)) return 1;
    if (seconds > 3600) return 3600 * 1000L;
    return static_cast<long>(seconds * 1000.0);
}

}  // namespace

std::size_t CurlRequest::collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& r = *static_cast<CurlRequest*>(user);
    const std::size_t n = size * count;
    if (r.body_.size() + n > r.cap_) {
        // Returning less than given ends the transfer: the buffer never grows past the cap.
        r.overCap_ = true;
        return 0;
    }
    r.body_.append(data, n);
    return n;
}

Status CurlRequest::prepare(const HttpRequest& request) {
    cap_ = request.maxBodyBytes;
    if (Status allowed = ServerSettings::checkBaseUrl(request.url); !allowed) {
        return Status::failure("not sent: " + allowed.error().message);
    }
    easy_.reset(curl_easy_init());
    CURL* easy = easy_.get();
    if (!easy) return Status::failure("the HTTP client could not be started");
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(request.timeoutSeconds));
    // A redirect is not followed, so a 302 reaches outcome() as its own status and fails there.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops early when the server announces a larger size; collect() covers answers that announce
    // none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errors_);
    if (!request.header.empty()) {
        // libcurl keeps only the pointer, so headers_ must own the list until the transfer ends.
        headers_.reset(curl_slist_append(nullptr, request.header.c_str()));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_.get());
    }
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Set before the copy below, which takes this many bytes; without it the body would end at
        // its first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    return success();
}

HttpResult CurlRequest::outcome(CURLcode code) {
    // Tested first because collect() ends the transfer with a write error, whose text would hide
    // the real cause.
    if (overCap_) {
        return HttpResult::failure("the answer is larger than " + std::to_string(cap_) + " bytes");
    }
    if (code != CURLE_OK) {
        return HttpResult::failure(errors_[0] ? std::string(errors_)
                                              : std::string(curl_easy_strerror(code)));
    }
    long status = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    // libcurl calls a 404 or a 500 a finished transfer; for the game it is a failure.
    if (status < 200 || status > 299) return HttpResult::failure("HTTP " + std::to_string(status));
    return HttpResponse{status, std::move(body_)};
}

}  // namespace lettrail
