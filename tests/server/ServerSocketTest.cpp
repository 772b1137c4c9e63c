// lettrail-server's listening socket: a port already in use is refused, not shared; a client
// that keeps its connection alive or pipelines gets every answer on it, in order; hostile
// requests are refused; slow and idle clients are cut by their time-out and starve nobody.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include <gtest/gtest.h>

#include "support/ServerProcess.h"

namespace lettrail {
namespace {

using test::ServerProcess;

// One answer read off `sock`: its headers and the Content-Length bytes after them; empty when
// the connection ends first.
std::string readAnswer(int sock, std::string& pending) {
    for (;;) {
        const std::size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            const std::size_t at = pending.find("Content-Length: ");
            const std::size_t length =
                at != std::string::npos && at < end ? std::stoul(pending.substr(at + 16)) : 0;
            if (pending.size() >= end + 4 + length) {
                std::string answer = pending.substr(0, end + 4 + length);
                pending.erase(0, answer.size());
                return answer;
            }
        }
        char buffer[4096];
        const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
        if (got <= 0) return {};
        pending.append(buffer, static_cast<std::size_t>(got));
    }
}

// A connected socket to the server, whose reads give up after 5 s rather than hang a test.
int connectTo(int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) return -1;
    timeval wait{5, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

// All of `bytes`, as far as the server takes them (it may close once it has refused).
void sendAll(int sock, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t sent = ::send(sock, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) return;
        at += static_cast<std::size_t>(sent);
    }
}

TEST(ServerSocket, ASecondServerOnAPortInUseIsRefusedAndTheFirstGoesOn) {
    ServerProcess first;
    ASSERT_GT(first.port(), 0) << first.log();
    ServerProcess second(nlohmann::json::object(), {"--port", std::to_string(first.port())});
    EXPECT_LE(second.port(), 0) << "shares the port: " << second.log();
    EXPECT_EQ(second.exitStatus(), 1);
    EXPECT_NE(second.log().find("cannot listen on 127.0.0.1:" + std::to_string(first.port()) +
                                " (the port is in use"),
              std::string::npos)
        << second.log();
    httplib::Client client("127.0.0.1", first.port());
    auto res = client.Get("/config");
    EXPECT_TRUE(res && res->status == 200);
}

TEST(ServerSocket, TwoRequestsOnOneKeptAliveConnectionAreBothAnswered) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    const std::string request = "GET /config HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    std::string pending;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(::send(sock, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        const std::string answer = readAnswer(sock, pending);
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << "request " << i << ": " << answer;
        EXPECT_EQ(answer.find("Connection: close"), std::string::npos) << answer;
    }
    ::close(sock);
}

TEST(ServerSocket, EachRequestOfTheTableGetsItsAnswers) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string get = "GET /config HTTP/1.1\r\nHost: h\r\n";
    const std::string post = "POST /orvuser/player/login HTTP/1.1\r\nHost: h\r\n";
    std::string manyHeaders = get;
    for (int i = 0; i < 200; ++i)
        manyHeaders += "X-H" + std::to_string(i) + ": 1\r\n";
    struct Case {
        const char* what;
        std::string send;
        std::vector<std::string> statuses;  // of the answers, in order
        bool closes;                        // the connection ends after them
    };
    const Case cases[] = {
        {"two pipelined requests, answered in order",
         get + "\r\nGET /nothing HTTP/1.1\r\nHost: h\r\n\r\n" + get + "\r\n",
         {"200", "404", "200"},
         false},
        {"conflicting lengths",
         post + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}x",
         {"400"},
         true},
        {"a length list that disagrees", post + "Content-Length: 2, 3\r\n\r\n{}x", {"400"}, true},
        {"a length with a sign", post + "Content-Length: +2\r\n\r\n{}", {"400"}, true},
        {"an unknown transfer coding",
         post + "Transfer-Encoding: xchunked\r\n\r\n{}",
         {"400"},
         true},
        {"chunked after another coding",
         post + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
         {"400"},
         true},
        {"chunked beside a length",
         post + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         {"400"},
         true},
        {"a chunked GET", get + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", {"400"}, true},
        {"1 MB of headers",
         get + "X-Big: " + std::string(1 << 20, 'a') + "\r\n\r\n",
         {"431"},
         true},
        {"200 headers", manyHeaders + "\r\n", {"431"}, true},
        {"a body past 64 KiB", post + "Content-Length: 70000\r\n\r\n", {"413"}, true},
        {"no request line", "NOT HTTP AT ALL\r\n\r\n", {"400"}, true},
        {"a chunked POST is read whole, then the next request",
         post + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n" + get + "\r\n",
         {"200", "200"},
         false},
        {"HTTP/1.0 is answered and closed", "GET /config HTTP/1.0\r\n\r\n", {"200"}, true},
    };
    for (const Case& c : cases) {
        const int sock = connectTo(server.port());
        ASSERT_GE(sock, 0) << c.what;
        sendAll(sock, c.send);
        std::string pending;
        for (const std::string& status : c.statuses) {
            const std::string answer = readAnswer(sock, pending);
            EXPECT_EQ(answer.rfind("HTTP/1.1 " + status + " ", 0), 0u)
                << c.what << ": wanted " << status << ", got " << answer.substr(0, 40);
        }
        if (c.closes) {
            EXPECT_EQ(readAnswer(sock, pending), "") << c.what << ": left open";
        }
        ::close(sock);
    }
    EXPECT_NE(server.log().find(" - - 431 127.0.0.1"), std::string::npos)
        << "a refusal is logged too: " << server.log().substr(0, 2000);
}

TEST(ServerSocket, RoundTripsOnAKeptAliveConnectionWaitForNothing) {
    ServerProcess server;
    ASSERT_GT(server.port(), 0) << server.log();
    const int sock = connectTo(server.port());
    ASSERT_GE(sock, 0);
    const std::string request = "GET /config HTTP/1.1\r\nHost: h\r\n\r\n";
    std::string pending;
    // Loose on purpose: a round trip that waited on the client's delayed ACK (about 40 ms) would
    // take the fifty past 2 s; without that wait they take a few milliseconds each at most.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        sendAll(sock, request);
        ASSERT_EQ(readAnswer(sock, pending).rfind("HTTP/1.1 200", 0), 0u) << i;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ::close(sock);
}

TEST(ServerSocket, ATricklingClientIsCutAtItsTimeOutAndIdleOnesStarveNobody) {
    ServerProcess server(nlohmann::json{{"http", {{"headerMilliseconds", 300}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    // Far more than the old server's workers, each doing nothing.
    std::vector<int> idle;
    for (int i = 0; i < 300; ++i) {
        const int sock = connectTo(server.port());
        ASSERT_GE(sock, 0) << i;
        idle.push_back(sock);
    }
    // A header line every 100 ms: never a whole request, so only the time-out ends it.
    std::atomic<bool> cut{false}, answered{false};
    std::thread trickle([&] {
        const int sock = connectTo(server.port());
        sendAll(sock, "GET /config HTTP/1.1\r\n");
        for (int i = 0; i < 50 && !cut; ++i) {
            if (::send(sock, "X-T: 1\r\n", 8, MSG_NOSIGNAL) < 0) cut = true;
            pollfd p{sock, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0) {
                char byte;
                if (::recv(sock, &byte, 1, 0) > 0)
                    answered = true;
                else
                    cut = true;
            }
        }
        ::close(sock);
    });
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get("/config");
    EXPECT_TRUE(res && res->status == 200) << "served beside the idle and trickling clients";
    trickle.join();
    EXPECT_TRUE(cut) << "the trickle went on for 5 s";
    EXPECT_FALSE(answered);
    char byte;
    EXPECT_EQ(::recv(idle.front(), &byte, 1, 0), 0) << "an idle connection is ended too";
    for (int sock : idle)
        ::close(sock);
}

TEST(ServerSocket, ASlowReaderGetsAWholeFileThatTakesLongerThanTheWriteTimeOut) {
    ServerProcess server(nlohmann::json{{"http", {{"writeMilliseconds", 1000}}}});
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string bytes(16 << 20, 'L');
    server.publish("dataTR2.json", bytes);
    const int sock = connectTo(server.port());
    ASSERT_GE(sock, 0);
    sendAll(sock, "GET /lttr/dataTR2.json HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    // About 6 MB/s: the last bytes reach the kernel's buffers (a few MB) two seconds after the
    // first, yet the client takes something every 10 ms. (The kernel lets the server write
    // again only once half its buffer is free, a few hundred milliseconds at this rate.)
    std::string got;
    char buffer[64 * 1024];
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(sock);
    const std::size_t body = got.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(got.size() - body - 4, bytes.size())
        << "cut after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
               .count()
        << " ms";
}

}  // namespace
}  // namespace lettrail
