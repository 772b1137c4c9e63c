#pragma once
// LaptopScreen: an X server (Xvfb) with one 1366 x 768 screen, the size of many laptops, for as
// long as the object lives, on a display number the server picks itself (-displayfd), so tests
// running side by side never meet. running() is false where Xvfb is not installed.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace lettrail::test {

class LaptopScreen {
public:
    LaptopScreen() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[32] = {};
        const ssize_t n = pid_ > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : 0;
        ::close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buffer, static_cast<std::size_t>(n - 1));
    }
    ~LaptopScreen() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace lettrail::test
