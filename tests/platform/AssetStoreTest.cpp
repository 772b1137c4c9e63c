// Where an executable finds the packaged assets: installed beside it, or the source's for the
// build's own.

#include <gtest/gtest.h>

#include "platform/AssetStore.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

TEST(AssetStore, PackagedFolderOfAnExecutable) {
    test::TempDir dir;
    dir.write("usr/share/lettrail/scenes/index.json", "{}");
    dir.write("build/tools/.keep", "");
    const std::string source = dir.file("src/assets");
    const std::string build = dir.file("build");
    const std::string installed = dir.file("usr/share/lettrail");
    const struct {
        std::string exe;
        std::string expected;
    } cases[] = {
        {dir.file("usr/bin/lettrail"), installed},
        // A build's executable reads the source, whatever folder of the build it is in.
        {dir.file("build/lettrail"), source},
        {dir.file("build/tools/lettrail-levelcheck"), source},
        // A copy elsewhere does not: it looks where an install would put the assets.
        {dir.file("elsewhere/lettrail"), dir.file("share/lettrail")},
        {dir.file("build2/lettrail"), dir.file("share/lettrail")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetStore::packagedDirFor(c.exe, "../share/lettrail", build, source), c.expected)
            << c.exe;
    }
}

}  // namespace
}  // namespace lettrail
