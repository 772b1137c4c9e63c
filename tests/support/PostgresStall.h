#pragma once
// PostgresStall: a Unix socket standing in for a PostgreSQL server's, in a folder of its own,
// that passes every byte on to the real one until stall(); from then on it answers nothing, on
// the connections it has and on every new one it accepts, as a server that was stopped (or a
// network that drops packets) does; resume() lets the bytes through again. Point a URI at it
// with uri(): "host=" its folder, the real port's number, which only names the socket file.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace lettrail::test {

class PostgresStall {
public:
    /// Stands in for the socket file `target` (".../.s.PGSQL.5432"); `port` names it alike.
    PostgresStall(std::string target, std::string port)
        : target_(std::move(target)), port_(std::move(port)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = address(dir_.path() + "/.s.PGSQL." + port_);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 64);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~PostgresStall() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        ::close(listener_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::thread& t : pumps_)
            t.join();
    }
    PostgresStall(const PostgresStall&) = delete;
    PostgresStall& operator=(const PostgresStall&) = delete;

    void stall() { stalled_ = true; }
    void resume() { stalled_ = false; }

    /// The URI of database `name` through this socket.
    std::string uri(const std::string& name) const {
        return "postgresql://lettrail@/" + name + "?host=" + dir_.path() + "&port=" + port_;
    }

private:
    static sockaddr_un address(const std::string& path) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        return addr;
    }

    void acceptLoop() {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr = address(target_);
            if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            pumps_.emplace_back([this, client, server] { pump(client, server); });
        }
    }

    // Both ways on one thread; while stalled nothing is read, so nothing goes either way.
    void pump(int client, int server) {
        char buffer[16384];
        bool open = true;
        while (open && !stopping_) {
            if (stalled_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, 2, 50) <= 0) continue;
            for (int i = 0; i < 2 && open; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                open = n > 0 && ::send(fds[1 - i].fd, buffer, static_cast<std::size_t>(n),
                                       MSG_NOSIGNAL) == n;
            }
        }
        ::close(client);
        ::close(server);
    }

    TempDir dir_;
    std::string target_, port_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false}, stalled_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> pumps_;
};

}  // namespace lettrail::test
