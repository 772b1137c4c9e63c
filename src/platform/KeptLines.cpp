#include "platform/KeptLines.h"

#include <algorithm>
#include <cstring>

namespace lettrail {

KeptLines::KeptLines(std::size_t maxLines, std::size_t maxBytes)
    : maxBytes_(std::max<std::size_t>(maxBytes, 1)),
      // Left uninitialised, as make_unique_for_overwrite would (libc++ 13 lacks it).
      block_(new char[maxBytes_]),
      spans_(std::max<std::size_t>(maxLines, 1)) {}

void KeptLines::dropOldest() {
    first_ = (first_ + 1) % spans_.size();
    --count_;
}

void KeptLines::push(std::string_view line) {
    const std::size_t size = std::min(line.size(), maxBytes_);
    if (write_ + size > maxBytes_) {
        // The rest of the block stays unused this round. What the round before left there is
        // the oldest; it goes now, and this round's lines become the ones ahead of the writing.
        while (count_ > 0 && span(0).round != round_)
            dropOldest();
        ++round_;
        write_ = 0;
    }
    // The lines ahead of the writing are the previous round's, oldest first: those the new line
    // reaches go (an empty one standing where the line starts too).
    while (count_ > 0 &&
           (count_ == spans_.size() || (span(0).round != round_ && span(0).at < write_ + size)))
        dropOldest();
    if (size > 0) std::memcpy(block_.get() + write_, line.data(), size);
    spans_[(first_ + count_) % spans_.size()] = Span{write_, size, round_};
    ++count_;
    write_ += size;
}

std::string_view KeptLines::operator[](std::size_t i) const {
    const Span& s = span(i);
    return {block_.get() + s.at, s.size};
}

std::size_t KeptLines::bytes() const {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count_; ++i)
        total += span(i).size;
    return total;
}

}  // namespace lettrail
