#pragma once
// DesktopOpener: hands links to the desktop's own opener, `xdg-open`, the way a phone hands them
// to its browser, store or mail app.
//
// Traps:
// - The link is one argument of a process started without a shell, so nothing in it (blanks,
//   quotes, ";", "$(...)") is ever interpreted; a link that starts with "-" is refused, as the
//   opener would read it as an option.
// - A desktop has no app store: a store link ("market://details?id=ID") opens the store's web
//   page for the same id instead.
// - The opener runs on its own; finished ones are reaped on the next open and when this object
//   goes, without waiting for one that still runs.

#include <string>
#include <vector>

#include <sys/types.h>

namespace lettrail {

class Log;

class DesktopOpener {
public:
    explicit DesktopOpener(Log& log) : log_(log) {}
    ~DesktopOpener();
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    /// Starts `xdg-open URL`; a failure to start it is one log line.
    void open(const std::string& url);

    /// The link the desktop opens for `url` (a store link becomes its web page).
    static std::string desktopUrl(const std::string& url);

private:
    void reap();

    Log& log_;
    std::vector<pid_t> running_;
};

}  // namespace lettrail
