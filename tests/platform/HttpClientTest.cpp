// The platform's HTTP client against a real server on 127.0.0.1: what counts as success, what
// fails (and never crashes or grows without bound), and that lockstep delivery answers a request
// in the poll after it was sent whatever the server's speed.

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/HttpClient.h"
#include "platform/ServerSettings.h"
#include "support/FaultServer.h"

namespace lettrail {
namespace {

using test::FaultServer;

// Sends one request and polls (lockstep: a single poll) until it is answered.
HttpResult fetch(HttpClient& http, HttpRequest request) {
    // Filled by the callback from inside poll(). An empty value means that no answer has come,
    // which is different from a failed one.
    std::optional<HttpResult> got;
    http.send(nullptr, std::move(request), [&](HttpResult r) { got = std::move(r); });
    // In lockstep the first poll answers, so the sleep isn't reached. Otherwise 2000 rounds of 5
    // ms give up after at least 10 seconds instead of hanging the test.
    for (int i = 0; i < 2000 && !got; ++i) {
        http.poll();
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return got ? std::move(*got) : HttpResult::failure("never answered");
}

TEST(HttpClient, AnswersOnlyA2xxAsSuccessAndSaysWhyOtherwise) {
    FaultServer server([](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/ok") res.set_content("hello", "text/plain");
        if (req.path == "/missing") res.status = 404;
        if (req.path == "/broken") {
            res.status = 500;
            res.set_content("stack trace", "text/plain");
        }
        // The target is a port where no answer is expected. A client that followed the redirect
        // would report a connection failure instead of the HTTP 302 expected below.
        if (req.path == "/moved") res.set_redirect("http://127.0.0.1:1/elsewhere");
    });
    HttpClient http(true);
    HttpResult ok = fetch(http, {.url = server.url("/ok")});
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(ok.value().status, 200);
    EXPECT_EQ(ok.value().body, "hello");

    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c :
         {Case{"/missing", "HTTP 404"}, Case{"/broken", "HTTP 500"}, Case{"/moved", "HTTP 302"}}) {
        // The messages are compared whole, so the text the server sent along with its 500 must not
        // leak into the error.
        HttpResult r = fetch(http, {.url = server.url(c.path)});
        ASSERT_FALSE(r) << c.path;
        EXPECT_EQ(r.error().message, c.message) << c.path;
    }
}

TEST(HttpClient, PostCarriesItsBodyAndItsOneHeader) {
    // Written on the server's side while it handles the request and read only after fetch() has
    // the answer, which the server sends after both assignments.
    std::string seenBody, seenHeader;
    FaultServer server([&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenHeader = req.get_header_value("Content-Type");
        res.set_content("{}", "application/json");
    });
    HttpClient http(true);
    HttpResult r = fetch(http, {.method = HttpRequest::Method::Post,
                                .url = server.url("/orvuser/player/login"),
                                .header = "Content-Type: application/json; charset=utf-8",
                                .body = "{\"email\":\"ayşe@örnek.tr\"}"});
    ASSERT_TRUE(r) << r.error().message;
    // The non-ASCII letters must arrive byte for byte, neither escaped nor re-encoded.
    EXPECT_EQ(seenBody, "{\"email\":\"ayşe@örnek.tr\"}");
    EXPECT_EQ(seenHeader, "application/json; charset=utf-8");
}

TEST(HttpClient, BodyOverItsCapFailsWithoutKeepingIt) {
    const std::string big(5000, 'x');
    FaultServer server([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/chunked") {
            // No length announced: the cap must stop the stream itself.
            res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
                // Five pieces of 1000 bytes add up to the same 5000 as the sized answer, so one
                // cap serves both paths.
                for (int i = 0; i < 5; ++i)
                    sink.write(big.data(), 1000);
                sink.done();
                return true;
            });
        } else {
            res.set_content(big, "text/plain");
        }
    });
    HttpClient http(true);
    for (const char* path : {"/sized", "/chunked"}) {
        // One byte less than the body. Together with the 5000 that succeeds below, this pins the
        // limit as inclusive: a body of exactly the cap is accepted.
        HttpResult r = fetch(http, {.url = server.url(path), .maxBodyBytes = 4999});
        ASSERT_FALSE(r) << path;
        // A request that failed over its cap is finished, not left waiting in the client.
        EXPECT_EQ(http.pending(), 0u);
    }
    HttpResult fits = fetch(http, {.url = server.url("/sized"), .maxBodyBytes = 5000});
    ASSERT_TRUE(fits) << fits.error().message;
    EXPECT_EQ(fits.value().body.size(), 5000u);
}

TEST(HttpClient, TimeOutAndRefusedConnectionAreFailures) {
    FaultServer server([](const httplib::Request&, httplib::Response& res) {
        // Five times the 0.3 s the request allows, so a slow test machine can't turn the time-out
        // into a success.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("late", "text/plain");
    });
    HttpClient http(true);
    HttpResult slow = fetch(http, {.url = server.url("/slow"), .timeoutSeconds = 0.3});
    ASSERT_FALSE(slow);
    // Only part of the message is checked, since the rest may vary from run to run.
    EXPECT_NE(slow.error().message.find("timed out"), std::string::npos) << slow.error().message;

    // A port nobody listens on: take a free one from a server that is gone again.
    int closedPort = 0;
    {
        FaultServer gone([](const httplib::Request&, httplib::Response&) {});
        // Copied out before the scope ends, because leaving it destroys the server and frees the
        // port.
        closedPort = gone.port();
    }
    HttpResult refused =
        fetch(http, {.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x"});
    EXPECT_FALSE(refused);
}

TEST(HttpClient, NeverSendsToARemoteHostInClearText) {
    HttpClient http(true);
    // In the second address the loopback number is only the user name before the "@"; the host is
    // what follows, so comparing the start of the text would be fooled. The third has another
    // scheme and the last a space inside.
    for (const char* url : {"http://example.com/basic", "http://127.0.0.1@example.com/",
                            "ftp://127.0.0.1/file", "http://127.0.0.1:8080/a b"}) {
        HttpResult r = fetch(http, {.url = url});
        ASSERT_FALSE(r) << url;
        // The prefix tells a refusal by the client itself from an error met on the network.
        EXPECT_EQ(r.error().message.rfind("not sent: ", 0), 0u) << url;
    }
}

TEST(HttpClient, LockstepAnswersInThePollAfterTheSendWhateverTheDelay) {
    FaultServer server([](const httplib::Request&, httplib::Response& res) {
        // Long enough that a poll which didn't wait for the answer would return with answered
        // still 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content("done", "text/plain");
    });
    HttpClient http(true);
    int answered = 0;
    int chained = 0;
    http.send(nullptr, {.url = server.url("/a")}, [&](HttpResult r) {
        EXPECT_TRUE(r);
        ++answered;
        // A request started from a callback is the next frame's: answered by the next poll.
        http.send(nullptr, {.url = server.url("/b")}, [&](HttpResult) { ++chained; });
    });
    // Delivers the first answer, and its callback sends the second request while this poll is
    // still running. That one must wait for the next poll, or a chain of requests could hold up a
    // single frame.
    http.poll();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(chained, 0);
    http.poll();
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(http.pending(), 0u);
}

TEST(HttpClient, LockstepWaitsNoLongerThanItsCapAndCallsThatATimeOut) {
    FaultServer server([](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        res.set_content("too late", "text/plain");
    });
    // The second argument caps, in seconds, how long a poll may wait. At 0.4 it is below both the
    // server's 1.2 s and the request's own 30 s, so it is the limit that ends this request.
    HttpClient http(true, 0.4);
    std::optional<HttpResult> got;
    // The request itself would wait 30 s; the frame must not.
    http.send(nullptr, {.url = server.url("/stall"), .timeoutSeconds = 30},
              [&](HttpResult r) { got = std::move(r); });
    // The answer comes after the cap: a poll that waited for it would deliver it as a success.
    http.poll();
    ASSERT_TRUE(got);
    ASSERT_FALSE(*got);
    EXPECT_NE(got->error().message.find("timed out"), std::string::npos);
    // The stalled request is dropped rather than kept for a later poll, so its late answer can't
    // call back a second time.
    EXPECT_EQ(http.pending(), 0u);
}

TEST(HttpClient, AbandonedRequestsNeverCallBack) {
    FaultServer server([](const httplib::Request&, httplib::Response& res) {
        res.set_content("x", "text/plain");
    });
    HttpClient http(true);
    int mine = 0, theirs = 0;
    // Only the addresses of these two serve as owners; their values play no part.
    int owner = 0, other = 0;
    http.send(&owner, {.url = server.url("/1")}, [&](HttpResult) { ++mine; });
    http.send(&owner, {.url = server.url("/2")}, [&](HttpResult) { ++mine; });
    http.send(&other, {.url = server.url("/3")}, [&](HttpResult) { ++theirs; });
    // Drops both requests sent under this owner in one call and leaves the other owner's alone.
    http.abandon(&owner);
    http.poll();
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 1);

    // A callback that abandons a request answered in the same poll stops its callback too.
    std::uint64_t second = 0;
    // The id is captured by reference because the second send() hasn't returned it yet; it is set
    // by the time poll() runs this callback. The check relies on answers being delivered in the
    // order the requests were sent.
    http.send(nullptr, {.url = server.url("/4")}, [&](HttpResult) { http.abandon(second); });
    second = http.send(nullptr, {.url = server.url("/5")}, [&](HttpResult) { ++mine; });
    http.poll();
    // Still 0 from the first half, so neither kind of abandoning let a callback through.
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(http.pending(), 0u);
}

TEST(ServerSettings, BaseUrlsAreHttpsOrThisMachine) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Plain http passes only when the host is exactly this machine, with or without a port. A
    // longer name that merely begins with the loopback number fails, as does a local name used as
    // the user part. A missing scheme, an empty host or a line break is refused even where the
    // rest looks right.
    for (const Case& c :
         {Case{"https://lettrail.example.org", true},
          Case{"https://lettrail.example.org:8443/api", true}, Case{"http://127.0.0.1:8080", true},
          Case{"http://localhost", true}, Case{"http://[::1]:9000", true},
          Case{"http://lettrail.example.org", false}, Case{"http://127.0.0.1.example.org", false},
          Case{"http://localhost@example.org", false}, Case{"127.0.0.1:80", false},
          Case{"https://", false}, Case{"https://host/a\nb", false}}) {
        EXPECT_EQ(static_cast<bool>(ServerSettings::checkBaseUrl(c.url)), c.ok) << c.url;
    }
    ServerSettings s;
    EXPECT_TRUE(s.none());
    // One address fills the separate service settings, with every trailing slash removed, here
    // three, so that paths beginning with a slash can be appended.
    s.setAll("http://127.0.0.1:5000///");
    EXPECT_EQ(s.basicsUrl, "http://127.0.0.1:5000");
    EXPECT_EQ(s.accountUrl, "http://127.0.0.1:5000");
    EXPECT_TRUE(s.check());
    s.reportCode = "ABC";
    ASSERT_FALSE(s.check());
    // The error may say that the code is a problem but must not repeat it, since such messages can
    // end up in a log.
    EXPECT_EQ(s.check().error().message.find("ABC"), std::string::npos);
}

}  // namespace
}  // namespace lettrail
