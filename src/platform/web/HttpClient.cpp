// HttpClient in the browser: each request is one fetch() of the page, and poll() collects the
// ones that ended, so an outcome still reaches its callback on the frame loop, never from the
// browser's own task. The rules are the desktop's: the URL passes ServerSettings::checkBaseUrl
// first (https, or plain http for this machine only), redirects are never followed, the whole
// request has its time-out (an AbortController), a body over the cap ends the transfer as it
// arrives, and only a 2xx answer is a success.
//
// Lockstep delivery cannot be had here: the page's thread may not wait for the network. A
// lockstep client delivers as the ordinary one does, in the first poll() after the answer.
#include "platform/HttpClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/ServerSettings.h"

namespace {

// The fetches in flight live in Module.lettrailFetches, keyed by id; ended ones carry their
// status (or -1 for no answer), body and error text until lettrailFetchTake removes them.
// clang-format off
EM_JS(void, lettrailFetchStart, (double id, int post, const char* url, const char* header,
                                 const char* body, int bodyLength, double timeoutMs,
                                 double cap), {
    var fetches = Module.lettrailFetches || (Module.lettrailFetches = new Map());
    var entry = {done: false, status: -1, body: null, error: ""};
    fetches.set(id, entry);
    var controller = new AbortController();
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
    var init = {method: post ? "POST" : "GET", redirect: "manual", signal: controller.signal,
                cache: "no-store", headers: {}};
    var line = UTF8ToString(header);
    var colon = line.indexOf(":");
    if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
    if (post) init.body = HEAPU8.slice(body, body + bodyLength);
    var finish = function(status, bytes, error) {
        clearTimeout(timer);
        entry.done = true;
        entry.status = status;
        entry.body = bytes;
        entry.error = error;
    };
    var failed = function(e) {
        if (timedOut) finish(-1, null, "Timeout was reached");
        else if (entry.error) finish(-1, null, entry.error);
        else finish(-1, null, "Couldn't connect to server (" + (e && e.message || e) + ")");
    };
    fetch(UTF8ToString(url), init).then(function(response) {
        if (response.type == "opaqueredirect") {
            return finish(-1, null, "the server answered with a redirect, which is not followed");
        }
        var parts = [];
        var size = 0;
        var reader = response.body ? response.body.getReader() : null;
        var collect = function() {
            if (!reader) return finish(response.status, new Uint8Array(0), "");
            return reader.read().then(function(step) {
                if (step.done) {
                    var all = new Uint8Array(size);
                    var at = 0;
                    for (var p of parts) { all.set(p, at); at += p.length; }
                    return finish(response.status, all, "");
                }
                size += step.value.length;
                if (size > cap) {
                    entry.error = "the answer is larger than " + cap + " bytes";
                    controller.abort();
                    return finish(-1, null, entry.error);
                }
                parts.push(step.value);
                return collect();
            });
        };
        return collect();
    }).catch(failed);
});

EM_JS(int, lettrailFetchDone, (double id), {
    var entry = Module.lettrailFetches && Module.lettrailFetches.get(id);
    return entry && entry.done ? 1 : 0;
});

// Copies an ended fetch's outcome out and forgets it: the status (-1 for none), and a malloc'd
// buffer of the body or of the error text, its length in *length.
EM_JS(int, lettrailFetchTake, (double id, char** data, int* length), {
    var entry = Module.lettrailFetches.get(id);
    Module.lettrailFetches.delete(id);
    var bytes = entry.body;
    if (!bytes) {
        var n = lengthBytesUTF8(entry.error) + 1;
        var text = _malloc(n);
        stringToUTF8(entry.error, text, n);
        HEAP32[data >> 2] = text;
        HEAP32[length >> 2] = n - 1;
        return -1;
    }
    var buffer = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, buffer);
    HEAP32[data >> 2] = buffer;
    HEAP32[length >> 2] = bytes.length;
    return entry.status;
});

EM_JS(void, lettrailFetchForget, (double id), {
    // The answer, should it still come, lands nowhere.
    if (Module.lettrailFetches) Module.lettrailFetches.delete(id);
});
// clang-format on

}  // namespace

namespace lettrail {

namespace {

struct Transfer {
    const void* owner = nullptr;
    std::function<void(HttpResult)> done;
    std::optional<HttpResult> outcome;  // decided without the browser (a refused URL)
};

double jsId(std::uint64_t id) {
    return static_cast<double>(id);
}

}  // namespace

struct HttpClient::Impl {
    std::map<std::uint64_t, Transfer> transfers;
    std::uint64_t nextId = 1;
};

// The page cannot wait, so the cap bounds nothing here; it is kept to be told (lockstepCap()).
HttpClient::HttpClient(bool lockstep, double lockstepCapSeconds)
    : impl_(std::make_unique<Impl>()), lockstep_(lockstep), lockstepCap_(lockstepCapSeconds) {}

HttpClient::~HttpClient() {
    abandonAll();
}

std::uint64_t HttpClient::send(const void* owner, HttpRequest request,
                               std::function<void(HttpResult)> done) {
    const std::uint64_t id = impl_->nextId++;
    Transfer t{.owner = owner, .done = std::move(done)};
    if (Status allowed = ServerSettings::checkBaseUrl(request.url); !allowed) {
        t.outcome = HttpResult::failure("not sent: " + allowed.error().message);
    } else {
        const bool post = request.method == HttpRequest::Method::Post;
        lettrailFetchStart(jsId(id), post ? 1 : 0, request.url.c_str(), request.header.c_str(),
                           request.body.data(), static_cast<int>(request.body.size()),
                           request.timeoutSeconds * 1000.0,
                           static_cast<double>(request.maxBodyBytes));
    }
    impl_->transfers.emplace(id, std::move(t));
    return id;
}

void HttpClient::poll() {
    std::vector<std::uint64_t> ready;
    for (auto& [id, t] : impl_->transfers) {
        if (t.outcome || lettrailFetchDone(jsId(id))) ready.push_back(id);
    }
    for (std::uint64_t id : ready) {
        // An earlier callback may have abandoned this one.
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) continue;
        Transfer t = std::move(it->second);
        impl_->transfers.erase(it);
        if (!t.outcome) {
            char* data = nullptr;
            int length = 0;
            const int status = lettrailFetchTake(jsId(id), &data, &length);
            std::string bytes(data ? data : "", data ? static_cast<std::size_t>(length) : 0);
            std::free(data);
            if (status < 0)
                t.outcome = HttpResult::failure(bytes);
            else if (status < 200 || status > 299)
                t.outcome = HttpResult::failure("HTTP " + std::to_string(status));
            else
                t.outcome = HttpResponse{.status = status, .body = std::move(bytes)};
        }
        if (t.done) t.done(std::move(*t.outcome));
    }
}

void HttpClient::abandon(std::uint64_t id) {
    if (impl_->transfers.erase(id) > 0) lettrailFetchForget(jsId(id));
}

void HttpClient::abandon(const void* owner) {
    for (auto it = impl_->transfers.begin(); it != impl_->transfers.end();) {
        if (it->second.owner == owner) {
            lettrailFetchForget(jsId(it->first));
            it = impl_->transfers.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::abandonAll() {
    for (auto& [id, t] : impl_->transfers)
        lettrailFetchForget(jsId(id));
    impl_->transfers.clear();
}

std::size_t HttpClient::pending() const {
    return impl_->transfers.size();
}

}  // namespace lettrail
