/*
 * Spreads numbered jobs over worker processes and checks that the strings come back in job order,
 * that progress is reported, and that a worker's death becomes an error instead of a partial
 * result.
 */
#include "common/ForkedWork.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lettrail {
namespace {

TEST(ForkedWork, GivesTheResultsInJobOrderWhateverTheWorkers) {
    // Results differ in length, so a mix-up of their boundaries or order would show.
    const auto job = [](std::size_t i) { return std::string(i % 3, 'x') + std::to_string(i * i); };
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 23; ++i)
        expected.push_back(job(i));
    // 40 workers for 23 jobs covers having more workers than work.
    for (const std::size_t workers : {1u, 2u, 5u, 40u}) {
        SCOPED_TRACE(workers);
        std::vector<std::size_t> seen;
        const auto results =
            ForkedWork::run(23, workers, job, [&](std::size_t done, std::size_t n) {
                EXPECT_EQ(n, 23u);
                seen.push_back(done);
            });
        ASSERT_TRUE(results.ok()) << results.error().message;
        EXPECT_EQ(results.value(), expected);
        // Progress is reported once per job, and the last report says all 23 are done.
        ASSERT_EQ(seen.size(), 23u);
        EXPECT_EQ(seen.back(), 23u);
    }
    EXPECT_EQ(ForkedWork::run(0, 4, job).value(), std::vector<std::string>{});
    // A result far larger than a pipe holds at once still arrives whole.
    const auto large = ForkedWork::run(
        3, 3, [](std::size_t i) { return std::string(300000, 'a' + static_cast<char>(i)); });
    ASSERT_TRUE(large.ok());
    EXPECT_EQ(large.value()[2], std::string(300000, 'c'));
}

TEST(ForkedWork, FailsWhenAWorkerDiesBeforeItsJobsAreDone) {
    const auto job = [](std::size_t i) -> std::string {
        if (i == 2) throw std::runtime_error("job 2 failed");
        return std::to_string(i);
    };
    // The error names the first job left without a result, here the one that throws.
    const auto results = ForkedWork::run(6, 2, job);
    ASSERT_FALSE(results.ok());
    EXPECT_EQ(results.error().message, "a worker died before job 2 was done");
}

}  // namespace
}  // namespace lettrail
