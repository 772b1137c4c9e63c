#pragma once
// AppShell: what the game asks of the device around it — to end the app, or to open a link
// (a web page, a store page, a mail composer for a "mailto:" link). The game only asks; the
// frontend decides how: the window closes after the frame, the desktop hands the link to its
// opener, the simulator prints both and ends its script.
//
// Traps:
// - requestQuit() ends nothing by itself: the frame in progress finishes and the frontend ends
//   the loop, so every store write of that frame is already done (each write is synchronous).
// - Without an opener (tests, scripts) a link is only recorded; nothing leaves the process.

#include <functional>
#include <string>
#include <vector>

namespace lettrail {

class AppShell {
public:
    using Opener = std::function<void(const std::string& url)>;

    /// Asks the frontend to end the app after the current frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens `url` with the frontend's opener (if any) and records it.
    void openUrl(const std::string& url);
    /// The opener links go to; none keeps them recorded only.
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    /// Every link asked for, oldest first.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    /// The links asked for since the last call (the simulator prints them).
    std::vector<std::string> takeOpened();

private:
    Opener opener_;
    std::vector<std::string> opened_;
    std::size_t taken_ = 0;
    bool quitRequested_ = false;
};

}  // namespace lettrail
