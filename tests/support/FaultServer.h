#pragma once
// FaultServer: a tiny HTTP server of the tests' own on 127.0.0.1 and a free port, for what a good
// server never does (a 500, a stall, a redirect, a huge body). It answers on a thread of its own
// from the moment it is made until it goes.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace lettrail::test {

class FaultServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// Serves `handler` for every GET and POST path.
    explicit FaultServer(Handler handler) {
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // One request a connection: a client that keeps its connection would otherwise hold
        // stop() for the whole keep-alive time.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket already listens: a request made before the thread runs waits in its queue.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would never end.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FaultServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace lettrail::test
