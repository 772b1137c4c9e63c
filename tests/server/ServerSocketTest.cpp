// lettrail-server's listening socket: a port already in use is refused, not shared, and a
// client that keeps its connection alive gets every answer on it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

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

}  // namespace
}  // namespace lettrail
