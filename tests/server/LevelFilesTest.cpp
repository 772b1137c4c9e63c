// The level files' bytes and versions as the level and basics routes ask for them: kept while a
// file's size and modification time stay, read again when either changes.

#include <filesystem>

#include <gtest/gtest.h>

#include "LevelFiles.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using server::LevelFiles;

TEST(LevelFiles, AVersionIsReadOnceAndAgainOnlyWhenTheFileChanges) {
    test::TempDir dir;
    const std::string file = dir.write("dataTRNEW.json", "turkish levels");
    LevelFiles levels(dir.path());

    EXPECT_EQ(levels.version("dataTRNEW.json"), LevelFiles::versionOf("turkish levels"));
    EXPECT_EQ(levels.version("dataTRNEW.json"), LevelFiles::versionOf("turkish levels"));
    EXPECT_EQ(levels.reads(), 1u) << "the second call reads nothing";

    // Same size and the old modification time: taken for the same file, so the cached version
    // shows that nothing was read.
    const auto stamp = std::filesystem::last_write_time(file);
    dir.write("dataTRNEW.json", "TURKISH LEVELS");
    std::filesystem::last_write_time(file, stamp);
    EXPECT_EQ(levels.version("dataTRNEW.json"), LevelFiles::versionOf("turkish levels"));
    EXPECT_EQ(levels.reads(), 1u);

    // A new modification time alone, and a new size alone, each bring the new bytes' version.
    std::filesystem::last_write_time(file, stamp + std::chrono::seconds(1));
    EXPECT_EQ(levels.version("dataTRNEW.json"), LevelFiles::versionOf("TURKISH LEVELS"));
    dir.write("dataTRNEW.json", "turkish levels, second edition");
    std::filesystem::last_write_time(file, stamp + std::chrono::seconds(1));
    EXPECT_EQ(levels.version("dataTRNEW.json"),
              LevelFiles::versionOf("turkish levels, second edition"));
    EXPECT_EQ(levels.reads(), 3u);

    // A file taken away has no version, and one put back is read again.
    std::filesystem::remove(file);
    EXPECT_EQ(levels.version("dataTRNEW.json"), 0);
    dir.write("dataTRNEW.json", "turkish levels");
    EXPECT_EQ(levels.version("dataTRNEW.json"), LevelFiles::versionOf("turkish levels"));
    EXPECT_EQ(levels.version("dataENNEW.json"), 0) << "never published";
}

TEST(LevelFiles, TheBytesServedAreTheOnesTheVersionIsOf) {
    test::TempDir dir;
    const std::string file = dir.write("dataDE2.json", "german test levels");
    LevelFiles levels(dir.path());
    const LevelFiles::File first = levels.file("dataDE2.json");
    ASSERT_TRUE(first.bytes);
    EXPECT_EQ(*first.bytes, "german test levels");
    EXPECT_EQ(first.version, LevelFiles::versionOf(*first.bytes));
    EXPECT_EQ(levels.file("dataDE2.json").bytes, first.bytes) << "the same bytes, not a copy";
    EXPECT_EQ(levels.version("dataDE2.json"), first.version);
    EXPECT_EQ(levels.reads(), 1u);

    const auto stamp = std::filesystem::last_write_time(file);
    dir.write("dataDE2.json", "german test levels 2");
    std::filesystem::last_write_time(file, stamp + std::chrono::seconds(1));
    const LevelFiles::File second = levels.file("dataDE2.json");
    ASSERT_TRUE(second.bytes);
    EXPECT_EQ(*second.bytes, "german test levels 2");
    EXPECT_EQ(*first.bytes, "german test levels") << "an answer being sent keeps its bytes";
    EXPECT_FALSE(levels.file("dataES2.json").bytes) << "never published";
}

}  // namespace
}  // namespace lettrail
