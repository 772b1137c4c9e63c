/*
 * Runs one transfer to its end on the caller's thread: prepare it, hook up the cancel flag if
 * given, perform it, then let CurlRequest turn the curl code into a result.
 */
#include "platform/BlockingHttp.h"

#include "platform/CurlRequest.h"

namespace lettrail {

namespace {

int checkCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    // Non-zero ends the transfer with CURLE_ABORTED_BY_CALLBACK.
    return cancel->load() ? 1 : 0;
}

}  // namespace

HttpResult BlockingHttp::perform(const HttpRequest& request, const std::atomic<bool>* cancel) {
    CurlRequest transfer;
    if (Status prepared = transfer.prepare(request); !prepared) {
        return HttpResult::failure(prepared.error().message);
    }
    if (cancel) {
        if (cancel->load()) return HttpResult::failure("cancelled");
        // libcurl calls the progress function only while NOPROGRESS is 0. Only the flag's address
        // is passed, so it must outlive the transfer.
        curl_easy_setopt(transfer.easy(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(transfer.easy(), CURLOPT_XFERINFOFUNCTION, &checkCancel);
        curl_easy_setopt(transfer.easy(), CURLOPT_XFERINFODATA, cancel);
    }
    const CURLcode code = curl_easy_perform(transfer.easy());
    if (code == CURLE_ABORTED_BY_CALLBACK) return HttpResult::failure("cancelled");
    return transfer.outcome(code);
}

}  // namespace lettrail
