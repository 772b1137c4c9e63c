#pragma once
// KeptLines: the log's latest lines, in one block of memory taken once.
//
// A line kept as a string of its own is a small allocation that outlives the scene around it;
// thousands of them, made all through a session, sat among the scenes' memory and kept the
// allocator from handing any of those pages back. Here every line is copied into one block,
// written round and round: the oldest lines go when the newest need their room or the count
// is reached.
//
// A line longer than the whole block is kept cut to its size. Not thread-safe (Log locks).

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace lettrail {

class KeptLines {
public:
    KeptLines(std::size_t maxLines, std::size_t maxBytes);

    void push(std::string_view line);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    /// The line `i` places after the oldest; valid until the next push.
    std::string_view operator[](std::size_t i) const;
    /// The bytes the kept lines take in the block.
    std::size_t bytes() const;

private:
    struct Span {
        std::size_t at = 0;
        std::size_t size = 0;
        std::size_t round = 0;  // how many times the writing had wrapped when it was written
    };

    void dropOldest();
    const Span& span(std::size_t i) const { return spans_[(first_ + i) % spans_.size()]; }

    std::size_t maxBytes_;
    // Not zeroed: pages of the block become resident only as lines reach them.
    std::unique_ptr<char[]> block_;
    std::vector<Span> spans_;  // a ring of maxLines places
    std::size_t first_ = 0;    // the oldest line's place in spans_
    std::size_t count_ = 0;
    std::size_t write_ = 0;  // where in the block the next line goes
    std::size_t round_ = 0;
};

}  // namespace lettrail
