// The two workers the outside services run their jobs on: one thread of its own, or the frame
// loop. Both keep the posting order, never run a job inside post(), and drain() leaves nothing
// behind, not even the jobs a job posted: what the SDKs' answers rely on to land in the same
// frame every run.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/sdk/FrameWorker.h"
#include "platform/sdk/ThreadWorker.h"

namespace lettrail {
namespace {

std::unique_ptr<BackgroundWorker> make(bool threaded) {
    if (threaded) return std::make_unique<ThreadWorker>();
    return std::make_unique<FrameWorker>();
}

TEST(BackgroundWorker, DrainRunsEveryJobInPostingOrderTheOnesJobsPostIncluded) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "thread" : "frame loop");
        std::unique_ptr<BackgroundWorker> worker = make(threaded);
        EXPECT_EQ(worker->threaded(), threaded);
        std::mutex mutex;
        std::vector<int> ran;
        auto note = [&](int n) {
            std::lock_guard lock(mutex);
            ran.push_back(n);
        };
        BackgroundWorker* w = worker.get();
        worker->post([&, w] {
            note(1);
            w->post([&, w] {
                note(3);
                w->post([&] { note(4); });
            });
        });
        worker->post([&] { note(2); });
        if (!threaded) {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(ran.empty()) << "never inside post()";
        }
        worker->drain();
        std::lock_guard lock(mutex);
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST(BackgroundWorker, TheFrameLoopRunsAJobsOwnJobsOneFrameLater) {
    FrameWorker worker;
    std::vector<int> ran;
    worker.post([&] {
        ran.push_back(1);
        worker.post([&] { ran.push_back(2); });
    });
    worker.frame();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    worker.frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    worker.drain();  // nothing left: returns at once
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace lettrail
