// Where the window opens: fitted to the usable screen, or where the player left it while a
// display still shows that place; and the same on a real X server of a laptop's size.

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "frontend/window/SdlWindow.h"
#include "frontend/window/WindowPlace.h"
#include "support/LaptopScreen.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

TEST(WindowPlace, FitsTheLargestPortraitWindowCentredInTheUsableArea) {
    struct Case {
        WindowPlace usable, fitted;
    };
    for (const Case& c : {
             Case{{0, 0, 1366, 768}, {467, 0, 432, 768}},        // a laptop, nothing docked
             Case{{0, 27, 1366, 741}, {475, 27, 416, 741}},      // a top panel takes 27 points
             Case{{1920, 0, 1920, 1080}, {2576, 0, 607, 1080}},  // the second of two screens
             Case{{0, 0, 600, 2000}, {0, 467, 600, 1066}},       // taller than 9:16: width limits
         }) {
        EXPECT_EQ(WindowPlace::fitted(c.usable), c.fitted) << c.usable.text();
    }
}

TEST(WindowPlace, ASavedPlaceIsUsedOnlyWhileADisplayShowsEnoughOfIt) {
    const std::vector<WindowPlace> one{{0, 0, 1366, 768}};
    const std::vector<WindowPlace> two{{0, 0, 1366, 768}, {1366, 0, 1920, 1080}};
    const WindowPlace fitted{467, 0, 432, 768};
    struct Case {
        const char* what;
        WindowPlace saved;
        const std::vector<WindowPlace>& displays;
        bool kept;
    };
    for (const Case& c : {
             Case{"on the screen", {100, 50, 400, 700}, one, true},
             Case{"on the second screen", {2000, 100, 540, 960}, two, true},
             Case{"on a screen unplugged since", {2000, 100, 540, 960}, one, false},
             Case{"off the left edge but for 99 points", {-301, 50, 400, 700}, one, false},
             Case{"off the left edge but for 100 points", {-300, 50, 400, 700}, one, true},
             Case{"above the screen", {100, -2000, 400, 700}, one, false},
         }) {
        const auto chosen = WindowPlace::choose(c.saved, c.displays);
        ASSERT_TRUE(chosen) << c.what;
        EXPECT_EQ(*chosen, c.kept ? c.saved : WindowPlace::fitted(c.displays.front())) << c.what;
    }
    EXPECT_EQ(WindowPlace::choose(std::nullopt, one), fitted);
    EXPECT_FALSE(WindowPlace::choose(std::nullopt, {})) << "no display: SDL's own default";
}

TEST(WindowPlace, IsKeptInTheStateFolderAndADamagedFileIsForgotten) {
    test::TempDir home;
    EXPECT_EQ(WindowPlace::stateDir("/x/state", "/h"), "/x/state/lettrail");
    EXPECT_EQ(WindowPlace::stateDir("relative", "/h"), "/h/.local/state/lettrail");
    EXPECT_EQ(WindowPlace::stateDir(nullptr, nullptr), "");

    const std::string dir = home.file("state/lettrail");
    EXPECT_FALSE(WindowPlace::load(dir));
    const WindowPlace p{-20, 40, 432, 768};
    p.save(dir);
    EXPECT_EQ(WindowPlace::load(dir), p);
    for (const char* damaged :
         {"", "{", "[]", R"({"x":1,"y":2,"width":300})", R"({"x":1,"y":2,"width":"3","height":4})",
          R"({"x":1,"y":2,"width":5,"height":700})",
          R"({"x":1e9,"y":2,"width":500,"height":700})"}) {
        std::ofstream(dir + "/window.json", std::ios::trunc) << damaged;
        EXPECT_FALSE(WindowPlace::load(dir)) << damaged;
    }
}

// The environment's variable set for a test's time.
class EnvVar {
public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Where SDL's X11 driver puts a window opened with `config`, in a child process: the X
// libraries keep allocations to the end (libdbus), which the leak checker would blame on the
// test, so the child leaves with _exit().
std::optional<WindowPlace> openedOnX(const WindowConfig& config) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string text = "none";
        auto opened = SdlWindow::open(config);
        if (opened && std::string(SDL_GetCurrentVideoDriver()) == "x11") {
            SDL_PumpEvents();
            WindowPlace got;
            SDL_GetWindowPosition(&opened.value()->window(), &got.x, &got.y);
            SDL_GetWindowSize(&opened.value()->window(), &got.width, &got.height);
            // What the game keeps at the end must be where the window is.
            text = opened.value()->normalPlace() == got ? got.text() : "normalPlace differs";
        }
        if (::write(fds[1], text.data(), text.size()) < 0) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    auto place = WindowPlace::parse(text);
    EXPECT_TRUE(place) << text;
    return place;
}

TEST(WindowPlace, AWindowOnA1366x768ScreenFitsItAndASavedPlaceOffItIsIgnored) {
    test::LaptopScreen screen;
    if (!screen.running()) GTEST_SKIP() << "no Xvfb";
    EnvVar display("DISPLAY", screen.display());
    EnvVar driver("SDL_VIDEODRIVER", "x11");
    struct Case {
        const char* what;
        std::optional<WindowPlace> saved;
        WindowPlace expected;
    };
    for (const Case& c : {
             Case{"a first start", std::nullopt, {467, 0, 432, 768}},
             Case{"left on a screen gone since",
                  WindowPlace{3000, 40, 540, 960},
                  {467, 0, 432, 768}},
             Case{"left on this screen", WindowPlace{30, 40, 360, 640}, {30, 40, 360, 640}},
         }) {
        const auto got = openedOnX(WindowConfig{.software = true,
                                                .vsync = false,
                                                .requireDisplay = true,
                                                .fitToScreen = true,
                                                .saved = c.saved});
        EXPECT_EQ(got, c.expected) << c.what << ": " << (got ? got->text() : "nothing");
    }
}

}  // namespace
}  // namespace lettrail
