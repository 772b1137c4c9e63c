// What a client sends reaches lettrail-server's log escaped: one request stays one line, and no
// terminal escape sequence gets through.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ServerApp.h"
#include "support/ServerProcess.h"

namespace lettrail {
namespace {

using server::ServerApp;

// The first test passes strings straight to the escaping function and compares the results; the
// second sends an encoded path to a running server and inspects the line it logs, so the
// function's use on real requests is covered too.
TEST(ServerLog, ControlCharactersAreShownEscaped) {
    struct Case {
        const char* what;
        std::string text, logged;
    };
    // The NUL case gives its length of 4 because a plain literal would end at the NUL. Literals
    // are split before "31m" because a \x escape takes in every hex digit that follows it.
    // Malformed UTF-8 is expected byte by byte, and a valid but invisible C1 control is escaped as
    // well.
    const Case cases[] = {
        {"plain", "GET /basic/orv/start/get 200 127.0.0.1",
         "GET /basic/orv/start/get 200 127.0.0.1"},
        {"a new line", "/a\nGET /forged 200", "/a\\x0aGET /forged 200"},
        {"a carriage return", "/a\r/b", "/a\\x0d/b"},
        {"a NUL and a tab", std::string("/a\0\t", 4), "/a\\x00\\x09"},
        {"an ANSI colour", "/\x1b[31mred\x1b[0m", "/\\x1b[31mred\\x1b[0m"},
        {"DEL", "/a\x7f", "/a\\x7f"},
        {"a backslash, so an escape cannot be faked", "/a\\x0a", "/a\\\\x0a"},
        {"letters beyond ASCII stay", "/çğış/€/😀", "/çğış/€/😀"},
        {"a C1 control (U+009B, CSI)",
         "/a\xc2\x9b"
         "31m",
         "/a\\xc2\\x9b31m"},
        {"a lone CSI byte, no UTF-8",
         "/a\x9b"
         "31m",
         "/a\\x9b31m"},
        {"an overlong slash", "/a\xc0\xaf", "/a\\xc0\\xaf"},
        {"a cut sequence at the end", "/a\xe2\x82", "/a\\xe2\\x82"},
        {"a surrogate", "/a\xed\xa0\x80", "/a\\xed\\xa0\\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerApp::logSafe(c.text), c.logged) << c.what;
}

TEST(ServerLog, ARequestPathCannotForgeALine) {
    test::ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    httplib::Client client("127.0.0.1", server.port());
    // The control characters travel percent-encoded and become a real newline and ESC only when
    // the server decodes the path.
    auto res = client.Get("/a%0a2027-01-03T19:58:00.123Z%20GET%20/forged%20200%20%1b[2J");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    // The line may reach the log after the client has its answer, so this waits up to 100 times 10
    // ms.
    for (int i = 0; i < 100 && server.log().find("forged") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string log = server.log();
    const std::size_t at = log.find("forged");
    ASSERT_NE(at, std::string::npos) << log;
    // On the log's first line rfind gives npos, and adding 1 wraps it to 0, the start of the text.
    const std::size_t start = log.rfind('\n', at) + 1, end = log.find('\n', at);
    const std::string line = log.substr(start, end - start);
    EXPECT_NE(line.find("Z GET /a\\x0a2027-01-03T19:58:00.123Z GET /forged 200 \\x1b[2J 404 "),
              std::string::npos)
        << line;
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << "no escape reached the log";
}

}  // namespace
}  // namespace lettrail
