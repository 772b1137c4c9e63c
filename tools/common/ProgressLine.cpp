/*
 * Draws a text bar on standard error: the constructor settles once whether anything is drawn,
 * show() overwrites the previous line, and the destructor erases the last one.
 */
#include "common/ProgressLine.h"

#include <unistd.h>

#include <iostream>

namespace lettrail {

ProgressLine::ProgressLine(std::string what)
    : what_(std::move(what)), terminal_(::isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine() {
    // The line goes once the work is done, so what the tool prints after it stands alone.
    if (drawn_) std::cerr << "\r\x1b[K" << std::flush;
}

void ProgressLine::show(std::size_t done, std::size_t count, const char* unit) {
    if (!terminal_ || count == 0) return;
    // Multiplying first keeps the fraction: 312 of 750 gives 41, which fills 41 * 30 / 100 = 12
    // cells.
    const int percent = static_cast<int>(done * 100 / count);
    // The field starts at -1, so the first call draws even at 0 percent.
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    constexpr int kBar = 30;
    const int filled = percent * kBar / 100;
    std::cerr << "\r\x1b[K" << what_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBar - filled), '.') << "] " << done << " of "
              << count << " " << unit << std::flush;
    drawn_ = true;
}

ForkedWork::Progress ProgressLine::callback() {
    return [this](std::size_t done, std::size_t count) { show(done, count); };
}

}  // namespace lettrail
