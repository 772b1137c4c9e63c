// The level files' versions as the basics route asks for them: kept while a file's size and
// modification time stay, worked out again when either changes.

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

}  // namespace
}  // namespace lettrail
