/*
 * Links go into a list that only grows, before the opener runs, and an index marks how many
 * takeOpened() has already returned.
 */
#include "platform/AppShell.h"

namespace lettrail {

void AppShell::openUrl(const std::string& url) {
    opened_.push_back(url);
    if (opener_) opener_(url);
}

std::vector<std::string> AppShell::takeOpened() {
    std::vector<std::string> fresh(opened_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                   opened_.end());
    taken_ = opened_.size();
    return fresh;
}

}  // namespace lettrail
