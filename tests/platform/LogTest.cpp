// The debug log written from a worker thread while the main loop reads it: no line is lost,
// each thread's lines keep their order, secrets are redacted whoever writes.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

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
        const auto& lines = log.lines();
        if (!lines.empty()) {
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

}  // namespace
}  // namespace lettrail
