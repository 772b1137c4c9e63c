// The worker thread's blocking request against a real server on 127.0.0.1: it must follow the
// frame loop's client to the letter (the same answers count as success, the same failures say
// the same words), and a cancel flag must free a worker stuck on a silent server.

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/BlockingHttp.h"
#include "platform/HttpClient.h"
#include "support/FaultServer.h"

namespace lettrail {
namespace {

using test::FaultServer;

HttpResult viaClient(HttpRequest request) {
    HttpClient http(true);
    std::optional<HttpResult> got;
    http.send(nullptr, std::move(request), [&](HttpResult r) { got = std::move(r); });
    for (int i = 0; i < 2000 && !got; ++i)
        http.poll();
    return got ? std::move(*got) : HttpResult::failure("never answered");
}

TEST(BlockingHttp, AnswersAndFailsExactlyAsTheFrameLoopsClient) {
    FaultServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/ok") res.set_content(R"({"interstitial_level": 1})", "application/json");
        if (req.path == "/broken") res.status = 500;
        if (req.path == "/moved") res.set_redirect("http://127.0.0.1:1/elsewhere");
        if (req.path == "/huge") res.set_content(std::string(4096, 'x'), "text/plain");
        if (req.path == "/slow") {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            res.set_content("late", "text/plain");
        }
    });
    struct Case {
        HttpRequest request;
        const char* expected;  // the body, or the start of the error
        bool ok;
    };
    const Case cases[] = {
        {{.url = server.url("/ok")}, R"({"interstitial_level": 1})", true},
        {{.url = server.url("/broken")}, "HTTP 500", false},
        {{.url = server.url("/moved")}, "HTTP 302", false},
        {{.url = server.url("/huge"), .maxBodyBytes = 1024}, "Maximum file size exceeded", false},
        {{.url = server.url("/slow"), .timeoutSeconds = 0.2}, "Operation timed out", false},
        {{.url = "http://example.org/config"}, "not sent: plain http is only", false},
        {{.url = "http://127.0.0.1:1/config"}, "Failed to connect", false},
    };
    for (const Case& c : cases) {
        HttpResult blocking = BlockingHttp::perform(c.request);
        HttpResult polled = viaClient(c.request);
        ASSERT_EQ(blocking.ok(), c.ok) << c.request.url;
        ASSERT_EQ(polled.ok(), c.ok) << c.request.url;
        if (c.ok) {
            EXPECT_EQ(blocking.value().body, c.expected);
            EXPECT_EQ(blocking.value().body, polled.value().body);
        } else {
            EXPECT_EQ(blocking.error().message.rfind(c.expected, 0), 0u)
                << c.request.url << ": " << blocking.error().message;
            // The time-out's words carry the milliseconds it took, which differ between runs.
            EXPECT_EQ(blocking.error().message.substr(0, 20), polled.error().message.substr(0, 20))
                << c.request.url;
        }
    }
}

TEST(BlockingHttp, ACancelFlagFreesAWorkerStuckOnASilentServer) {
    std::atomic<bool> release{false};
    FaultServer server([&](const httplib::Request&, httplib::Response& res) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("too late", "text/plain");
    });
    std::atomic<bool> cancel{false};
    std::optional<HttpResult> got;
    std::thread worker([&] {
        got = BlockingHttp::perform({.url = server.url("/config"), .timeoutSeconds = 60}, &cancel);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel = true;
    worker.join();  // a worker that ignored the flag would hang here for the whole minute
    release = true;
    ASSERT_TRUE(got.has_value());
    ASSERT_FALSE(*got);
    EXPECT_EQ(got->error().message, "cancelled");

    // Already cancelled: nothing is sent at all.
    EXPECT_EQ(BlockingHttp::perform({.url = server.url("/config")}, &cancel).error().message,
              "cancelled");
}

}  // namespace
}  // namespace lettrail
