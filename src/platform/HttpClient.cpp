/*
 * Carries HTTP requests from send() to their callbacks over one libcurl multi handle. A sent
 * request sits in a map under its id, with either a live transfer or an outcome decided on the
 * spot, until poll() moves libcurl on, collects the ended ones and calls them back. In lockstep
 * mode poll() first loops until the requests it found have ended or the cap has passed. Abandoning
 * takes a request off the multi handle and out of the map, so poll() no longer finds it.
 */
#include "platform/HttpClient.h"

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include <curl/curl.h>

#include "platform/CurlRequest.h"

namespace lettrail {

namespace {

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One request in flight. Held by unique_ptr so that the address libcurl writes into stays put.
struct Transfer {
    std::uint64_t id = 0;
    const void* owner = nullptr;
    std::function<void(HttpResult)> done;
    CurlRequest request;
    bool attached = false;  // on the multi handle
    // Set together with `code` when libcurl reports the end; before that `code` is only its start
    // value, not a success.
    bool finished = false;
    CURLcode code = CURLE_OK;
    std::optional<HttpResult> outcome;  // decided without libcurl (refused URL, lockstep cap)
};

}  // namespace

struct HttpClient::Impl {
    std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    std::uint64_t nextId = 1;

    void detach(Transfer& t) {
        if (t.attached && multi) curl_multi_remove_handle(multi.get(), t.request.easy());
        t.attached = false;
    }

    // Drains libcurl's queue of ended transfers. The result is copied because a message does not
    // survive the removal of its handle.
    void readMessages() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (auto& [id, t] : transfers) {
                if (t->request.easy() == msg->easy_handle) {
                    t->finished = true;
                    t->code = msg->data.result;
                    break;
                }
            }
        }
    }

    void perform() {
        if (!multi) return;
        int running = 0;
        curl_multi_perform(multi.get(), &running);
        readMessages();
    }

    // A stored outcome wins over libcurl's code, so a request failed by the lockstep cap reports
    // that. It is moved out, so call this once per transfer.
    static HttpResult outcomeOf(Transfer& t) {
        if (t.outcome) return std::move(*t.outcome);
        return t.request.outcome(t.code);
    }
};

HttpClient::HttpClient(bool lockstep, double lockstepCapSeconds)
    : impl_(std::make_unique<Impl>()), lockstep_(lockstep), lockstepCap_(lockstepCapSeconds) {}

HttpClient::~HttpClient() {
    abandonAll();
}

std::uint64_t HttpClient::send(const void* owner, HttpRequest request,
                               std::function<void(HttpResult)> done) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->owner = owner;
    t->done = std::move(done);
    const std::uint64_t id = t->id;

    if (Status prepared = t->request.prepare(request); !prepared) {
        t->outcome = HttpResult::failure(prepared.error().message);
    } else if (!impl_->multi) {
        t->outcome = HttpResult::failure("the HTTP client could not be started");
    } else if (curl_multi_add_handle(impl_->multi.get(), t->request.easy()) != CURLM_OK) {
        t->outcome = HttpResult::failure("the HTTP client refused the request");
    } else {
        t->attached = true;
    }
    // A request that failed above is stored as well, so its callback comes from poll() and never
    // from inside send().
    impl_->transfers.emplace(id, std::move(t));
    return id;
}

void HttpClient::poll() {
    if (lockstep_) {
        // Only what was sent before this poll is waited for; a callback's request waits a frame.
        std::vector<std::uint64_t> waited;
        for (auto& [id, t] : impl_->transfers)
            waited.push_back(id);
        // The cap is cut to whole milliseconds: 0.25 s gives 250 ms.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<long>(lockstepCap_ * 1000));
        for (;;) {
            impl_->perform();
            bool all = true;
            for (std::uint64_t id : waited) {
                auto it = impl_->transfers.find(id);
                if (it != impl_->transfers.end() && !it->second->finished && !it->second->outcome) {
                    all = false;
                }
            }
            if (all) break;
            if (std::chrono::steady_clock::now() >= until) {
                for (std::uint64_t id : waited) {
                    auto it = impl_->transfers.find(id);
                    if (it != impl_->transfers.end() && !it->second->finished &&
                        !it->second->outcome) {
                        it->second->outcome = HttpResult::failure(
                            "Operation timed out (no answer within " +
                            std::to_string(static_cast<long>(lockstepCap_ * 1000)) + " ms)");
                    }
                }
                break;
            }
            // Sleeps until there is traffic or 20 ms have passed, then the cap is checked again.
            // Without a multi handle the loop has ended before this, as send() gave every request
            // an outcome.
            curl_multi_poll(impl_->multi.get(), nullptr, 0, 20, nullptr);
        }
    } else {
        impl_->perform();
    }

    // Ids are gathered first because callbacks may add to the map or erase from it. They ascend,
    // so callbacks run in the order of sending.
    std::vector<std::uint64_t> ready;
    for (auto& [id, t] : impl_->transfers) {
        if (t->finished || t->outcome) ready.push_back(id);
    }
    for (std::uint64_t id : ready) {
        // An earlier callback may have abandoned this one.
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;
        // Out of the map before its callback runs: pending() no longer counts it, abandoning it
        // from there finds nothing, and the Transfer lives until the callback returns.
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        HttpResult result = Impl::outcomeOf(*t);
        impl_->detach(*t);
        if (t->done) t->done(std::move(result));
    }
}

void HttpClient::abandon(std::uint64_t id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return;
    // Off the multi handle first, since erasing destroys the request whose easy handle libcurl
    // would still be using.
    impl_->detach(*it->second);
    impl_->transfers.erase(it);
}

void HttpClient::abandon(const void* owner) {
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        if (it->second->owner == owner) {
            impl_->detach(*it->second);
            it = impl_->transfers.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::abandonAll() {
    for (auto& [id, t] : impl_->transfers)
        impl_->detach(*t);
    impl_->transfers.clear();
}

std::size_t HttpClient::pending() const {
    return impl_->transfers.size();
}

}  // namespace lettrail
