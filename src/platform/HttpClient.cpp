#include "platform/HttpClient.h"

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include <curl/curl.h>

#include "platform/ServerSettings.h"

namespace lettrail {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One request in flight. Held by unique_ptr so that the address libcurl writes into stays put.
struct Transfer {
    std::uint64_t id = 0;
    const void* owner = nullptr;
    std::function<void(HttpResult)> done;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderDeleter> headers;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
    bool finished = false;
    CURLcode code = CURLE_OK;
    std::optional<HttpResult> outcome;  // decided without libcurl (refused URL, lockstep cap)
    char errors[CURL_ERROR_SIZE] = {};
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.cap) {
        // Returning less than given ends the transfer: the buffer never grows past the cap.
        t.overCap = true;
        return 0;
    }
    t.body.append(data, n);
    return n;
}

long millis(double seconds) {
    if (!(seconds > 0)) return 1;
    if (seconds > 3600) return 3600 * 1000L;
    return static_cast<long>(seconds * 1000.0);
}

}  // namespace

struct HttpClient::Impl {
    std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    std::uint64_t nextId = 1;

    void detach(Transfer& t) {
        if (t.easy && multi) curl_multi_remove_handle(multi.get(), t.easy.get());
    }

    void readMessages() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            for (auto& [id, t] : transfers) {
                if (t->easy.get() == msg->easy_handle) {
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

    static HttpResult outcomeOf(Transfer& t) {
        if (t.outcome) return std::move(*t.outcome);
        if (t.overCap) {
            return HttpResult::failure("the answer is larger than " + std::to_string(t.cap) +
                                       " bytes");
        }
        if (t.code != CURLE_OK) {
            return HttpResult::failure(t.errors[0] ? std::string(t.errors)
                                                   : std::string(curl_easy_strerror(t.code)));
        }
        long status = 0;
        curl_easy_getinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // libcurl calls a 404 or a 500 a finished transfer; for the game it is a failure.
        if (status < 200 || status > 299) {
            return HttpResult::failure("HTTP " + std::to_string(status));
        }
        return HttpResponse{status, std::move(t.body)};
    }
};

HttpClient::HttpClient(bool lockstep) : impl_(std::make_unique<Impl>()), lockstep_(lockstep) {}

HttpClient::~HttpClient() {
    abandonAll();
}

std::uint64_t HttpClient::send(const void* owner, HttpRequest request,
                               std::function<void(HttpResult)> done) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->owner = owner;
    t->done = std::move(done);
    t->cap = request.maxBodyBytes;
    const std::uint64_t id = t->id;

    Status allowed = ServerSettings::checkBaseUrl(request.url);
    CURL* easy = allowed ? curl_easy_init() : nullptr;
    if (!allowed) {
        t->outcome = HttpResult::failure("not sent: " + allowed.error().message);
    } else if (!easy || !impl_->multi) {
        t->outcome = HttpResult::failure("the HTTP client could not be started");
    } else {
        t->easy.reset(easy);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(request.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errors);
        if (!request.header.empty()) {
            t->headers.reset(curl_slist_append(nullptr, request.header.c_str()));
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers.get());
        }
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        if (curl_multi_add_handle(impl_->multi.get(), easy) != CURLM_OK) {
            t->outcome = HttpResult::failure("the HTTP client refused the request");
        }
    }
    impl_->transfers.emplace(id, std::move(t));
    return id;
}

void HttpClient::poll() {
    if (lockstep_) {
        // Only what was sent before this poll is waited for; a callback's request waits a frame.
        std::vector<std::uint64_t> waited;
        for (auto& [id, t] : impl_->transfers)
            waited.push_back(id);
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<long>(kLockstepCap * 1000));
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
                            std::to_string(static_cast<int>(kLockstepCap)) + " s)");
                    }
                }
                break;
            }
            curl_multi_poll(impl_->multi.get(), nullptr, 0, 20, nullptr);
        }
    } else {
        impl_->perform();
    }

    std::vector<std::uint64_t> ready;
    for (auto& [id, t] : impl_->transfers) {
        if (t->finished || t->outcome) ready.push_back(id);
    }
    for (std::uint64_t id : ready) {
        // An earlier callback may have abandoned this one.
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;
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
