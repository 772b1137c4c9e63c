// The server's Argon2id hashing: never more than its limit at once, the memory of each hash kept
// for the next, and the very text libsodium writes and reads.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AccountSecrets.h"
#include "PasswordHasher.h"

namespace lettrail {
namespace {

using server::AccountSecrets;
using server::PasswordHasher;

TEST(PasswordHasher, RunsNoMoreHashesAtOnceThanItsLimitAndKeepsTheirMemory) {
    for (const int limit : {1, 3}) {
        SCOPED_TRACE(limit);
        PasswordHasher hasher;
        // The first `limit` hashes wait inside until all of them are in, so the limit is
        // reached for certain; the others would crowd in beside them if nothing held them back.
        std::mutex mutex;
        std::condition_variable all;
        int entered = 0;
        hasher.setWhileHashing([&] {
            std::unique_lock<std::mutex> lock(mutex);
            ++entered;
            all.notify_all();
            all.wait(lock, [&] { return entered >= limit; });
        });
        std::vector<std::thread> threads;
        std::atomic<int> made{0};
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&] {
                for (int n = 0; n < 3; ++n)
                    made += hasher.hash("password", 1, 64, limit).has_value();
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(made, 24);
        EXPECT_EQ(hasher.peak(), limit);
        EXPECT_LE(hasher.buffersMade(), limit) << "24 hashes in the memory of the limit's places";
    }
}

TEST(PasswordHasher, WritesAndReadsTheTextOfLibsodium) {
    PasswordHasher hasher;
    struct Cost {
        unsigned long long ops, memKiB;
    };
    for (const Cost c : {Cost{1, 8}, Cost{2, 64}, Cost{3, 1024}}) {
        SCOPED_TRACE(std::to_string(c.ops) + " " + std::to_string(c.memKiB));
        const std::string mine = *hasher.hash("Ab3dEf6hJk8m", c.ops, c.memKiB, 2);
        EXPECT_EQ(mine.rfind("$argon2id$v=19$m=" + std::to_string(c.memKiB) +
                                 ",t=" + std::to_string(c.ops) + ",p=1$",
                             0),
                  0u)
            << mine;
        EXPECT_TRUE(AccountSecrets::passwordMatches(mine, "Ab3dEf6hJk8m"));
        EXPECT_FALSE(AccountSecrets::passwordMatches(mine, "Ab3dEf6hJk8n"));
        EXPECT_FALSE(AccountSecrets::needsRehash(mine, c.ops, c.memKiB));
        const std::string theirs = *AccountSecrets::hashPassword("Ab3dEf6hJk8m", c.ops, c.memKiB);
        EXPECT_TRUE(hasher.matches(theirs, "Ab3dEf6hJk8m", 2));
        EXPECT_FALSE(hasher.matches(theirs, "Ab3dEf6hJk8n", 2));
        EXPECT_NE(hasher.hash("Ab3dEf6hJk8m", c.ops, c.memKiB, 2), mine) << "a salt of its own";
    }
    for (const char* broken : {"", "$argon2id$v=19$m=8,t=1,p=1$", "$argon2i$v=19$m=8,t=1,p=1$x$y",
                               "$argon2id$v=19$m=8,t=1,p=1$!!!$!!!"}) {
        EXPECT_FALSE(hasher.matches(broken, "Ab3dEf6hJk8m", 2)) << broken;
    }
}

}  // namespace
}  // namespace lettrail
