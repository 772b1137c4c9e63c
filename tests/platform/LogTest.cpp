// The debug log written from a worker thread while the main loop reads it: no line is lost,
// each thread's lines keep their order, secrets are redacted whoever writes. The lines it keeps
// in memory: always the latest, in order, within their bounds of count and bytes.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "platform/KeptLines.h"
#include "platform/Log.h"

namespace lettrail {
namespace {

TEST(Log, AWorkerThreadWritesWhileTheMainLoopReads) {
    Log log;
    log.addSecret("hunter2");
    constexpr int kLines = 2000;
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i)
            log.write("worker " + std::to_string(i) + " hunter2");
    });
    std::vector<std::string> seen;
    for (int i = 0; i < kLines; ++i) {
        log.write("main " + std::to_string(i));
        // Reading while the worker writes: the kept lines must never change under the reader.
        if (i % 64 == 0) {
            const std::vector<std::string> lines = log.lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_FALSE(lines.back().empty());
        }
        for (std::string& line : log.takeNew())
            seen.push_back(std::move(line));
    }
    worker.join();
    for (std::string& line : log.takeNew())
        seen.push_back(std::move(line));

    ASSERT_EQ(seen.size(), 2u * kLines);
    int nextWorker = 0, nextMain = 0;
    for (const std::string& line : seen) {
        if (line.rfind("worker ", 0) == 0) {
            EXPECT_EQ(line, "worker " + std::to_string(nextWorker++) + " ***");
        } else {
            EXPECT_EQ(line, "main " + std::to_string(nextMain++));
        }
    }
    EXPECT_EQ(nextWorker, kLines);
    EXPECT_EQ(nextMain, kLines);
    EXPECT_TRUE(log.contains("worker 0 ***"));
}

// Lines of random lengths through a small block: after every push the kept lines are the
// latest ones, exactly as written and in order, within both bounds; and lines that together take
// no more than half the block are never dropped (a wrap wastes less than one line, an eviction
// at most the line overlapped).
TEST(Log, KeptLinesAreTheLatestWithinTheirBounds) {
    struct Case {
        std::size_t maxLines, maxBytes, longest;
    };
    for (const Case c : {Case{6, 32, 8}, Case{100, 64, 16}, Case{3, 1000, 40}, Case{1, 8, 2}}) {
        SCOPED_TRACE(testing::Message() << c.maxLines << " lines, " << c.maxBytes << " bytes");
        KeptLines kept(c.maxLines, c.maxBytes);
        std::deque<std::string> written;
        std::mt19937 random(7);
        for (int i = 0; i < 3000; ++i) {
            std::string line(random() % (c.longest + 1), static_cast<char>('a' + i % 26));
            if (!line.empty()) line[0] = static_cast<char>('0' + i % 10);
            kept.push(line);
            written.push_back(line);
            if (written.size() > c.maxLines) written.pop_front();

            ASSERT_LE(kept.size(), c.maxLines);
            ASSERT_GE(kept.size(), 1u);
            ASSERT_LE(kept.bytes(), c.maxBytes);
            const std::size_t skipped = written.size() - kept.size();
            for (std::size_t k = 0; k < kept.size(); ++k)
                ASSERT_EQ(kept[k], written[skipped + k]) << "line " << k << " after push " << i;
            std::size_t recent = 0, mustKeep = 0;
            for (auto line = written.rbegin(); line != written.rend(); ++line) {
                recent += line->size();
                if (recent > c.maxBytes / 2) break;
                ++mustKeep;
            }
            ASSERT_GE(kept.size(), mustKeep) << "after push " << i;
        }
    }
}

TEST(Log, AnOverlongLineIsKeptCutAndTheLogStaysBounded) {
    KeptLines kept(4, 10);
    kept.push("short");
    kept.push("a line much longer than ten bytes");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], "a line muc");

    Log log;
    for (std::size_t i = 0; i < Log::kMaxKeptLines + 500; ++i)
        log.write("line " + std::to_string(i));
    EXPECT_EQ(log.keptLineCount(), Log::kMaxKeptLines);
    const std::vector<std::string> fresh = log.takeNew();
    ASSERT_EQ(fresh.size(), Log::kMaxKeptLines);
    EXPECT_EQ(fresh.front(), "line 500");
    EXPECT_EQ(fresh.back(), "line " + std::to_string(Log::kMaxKeptLines + 499));
    EXPECT_TRUE(log.takeNew().empty());
    EXPECT_FALSE(log.contains("line 499"));
    EXPECT_TRUE(log.contains("line 500"));
}

}  // namespace
}  // namespace lettrail
