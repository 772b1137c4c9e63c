// A whole level played twice with one seed is the same run, word for word; and a golden record
// of the runs catches a change of behaviour nobody meant. When a change is meant, refresh it:
//   LETTRAIL_REFRESH_GOLDEN=1 build/test/tests/lettrail_tests --gtest_filter='ReplayDeterminism.*'
// and commit tests/golden/replay-EN.txt with the change.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/LevelReplay.h"

namespace lettrail {
namespace {

// What a run is: every board after every word as cells (column, row counted from the floor),
// the words found, and the stored keys at the end. Positions are rounded to cells, so the record
// names behaviour, not the last bits of a float.
std::string record(const ReplayOutcome& out) {
    std::ostringstream text;
    const float pitch = out.columnX.size() > 1 ? out.columnX[1] - out.columnX[0] : 1;
    auto board = [&](const std::vector<ReplayBox>& boxes) {
        for (const ReplayBox& b : boxes) {
            const long col = std::lround((b.position.x - out.columnX.front()) / pitch);
            const long row = std::lround((b.position.y - out.floorTop) / out.box - 0.5f);
            text << b.name << ":" << col << "," << row << " ";
        }
        text << "\n";
    };
    board(out.dropped);
    for (std::size_t i = 0; i < out.afterWord.size(); ++i) {
        text << "word " << i << "\n";
        board(out.afterWord[i]);
    }
    text << out.stored;
    return text.str();
}

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

TEST(ReplayDeterminism, ALevelOfEachGridSizeReplaysTheSameAndMatchesItsGoldenRecord) {
    const std::string golden = std::string(LETTRAIL_TEST_DIR) + "/golden/replay-EN.txt";
    const bool refresh = std::getenv("LETTRAIL_REFRESH_GOLDEN") != nullptr;
    std::map<std::string, std::string> expected;
    {
        std::ifstream in(golden);
        std::string key, hash;
        while (in >> key >> hash)
            expected[key] = hash;
    }
    // The levels: the first of each grid size. One replay at a time: a game has one controller.
    const ReplayOptions options{.language = "EN", .seed = 1, .afterLastWord = 3};
    std::vector<std::pair<std::string, std::pair<int, int>>> picks;
    {
        LevelReplay probe(options);
        std::set<std::pair<int, int>> sizes;
        for (const auto& [island, levels] : probe.catalog()) {
            for (std::size_t i = 0; i < levels.size(); ++i) {
                if (!sizes.insert({levels[i].row, levels[i].column}).second) continue;
                picks.push_back({std::to_string(levels[i].row) + "x" +
                                     std::to_string(levels[i].column) + "/" +
                                     std::to_string(levels[i].id),
                                 {island, static_cast<int>(i) + 1}});
            }
        }
    }
    auto runAll = [&] {
        std::vector<std::string> records;
        LevelReplay replay(options);
        for (const auto& [key, at] : picks) {
            const ReplayOutcome out = replay.play(at.first, at.second);
            EXPECT_TRUE(out.finished) << key << ": " << out.failure;
            records.push_back(record(out));
        }
        return records;
    };
    const std::vector<std::string> a = runAll(), b = runAll();
    std::ostringstream fresh;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const std::string& key = picks[i].first;
        EXPECT_EQ(a[i], b[i]) << key << ": two runs with one seed differ";
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(a[i])));
        fresh << key << " " << hash << "\n";
        if (!refresh) {
            EXPECT_EQ(expected[key], hash)
                << key
                << ": the run changed; if that is meant, refresh the golden record (see "
                   "the top of this file)";
        }
    }
    if (refresh) {
        std::ofstream(golden) << fresh.str();
        GTEST_SKIP() << "golden record written to " << golden;
    }
    EXPECT_EQ(expected.size(), picks.size()) << "grid sizes came or went: refresh the record";
}

}  // namespace
}  // namespace lettrail
