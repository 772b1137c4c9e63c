// The build's check of the packaged level files: lettrail-levelseal run as the build runs it,
// on files of the test's own making.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "levels/LevelFileCodec.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace lettrail {
namespace {

using test::levelFile;
using test::smallCatalog;

// One run gets three files: one that passes, one whose word count is wrong and one that does not
// exist. The run still succeeds, the generated source names the first file alone, and the output
// tells that the other two are not recorded.
TEST(LevelSeal, RecordsTheFingerprintOfEveryFileThatPassesAndNoneOfAFaultyOne) {
#ifndef LETTRAIL_LEVELSEAL_EXE
    GTEST_SKIP() << "this build has no lettrail-levelseal";
#else
    test::TempDir dir;
    const std::string good = levelFile(smallCatalog(2, 3));
    LevelCatalog miscounted = smallCatalog(2, 3);
    // The level keeps its two words, so the stored 7 is the fault that must come back as
    // "kelimeCount 7 but 2 words".
    miscounted[2][1].kelimeCount = 7;
    const std::string goodPath = dir.write("dataTR.json", good);
    const std::string faultyPath = dir.write("dataEN.json", levelFile(miscounted));
    const std::string output = dir.path() + "/generated/PackagedLevelFiles.cpp";

    // popen hands over standard output only, so 2>&1 brings the error stream into the same text.
    const std::string command = std::string(LETTRAIL_LEVELSEAL_EXE) + " " + output + " " +
                                goodPath + " " + faultyPath + " " + dir.path() +
                                "/dataDE.json 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[4096];
    // Reading to the end before pclose keeps the tool from stalling on a full pipe.
    while (std::fgets(buffer, sizeof buffer, pipe))
        said += buffer;
    const int raw = ::pclose(pipe);
    // pclose returns a wait status, whose exit code means something only if the process ended by
    // exiting.
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0) << "a faulty file does not stop the build: " << said;

    std::ifstream in(output);
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Worked out from the same text through the codec, so the test holds no fixed fingerprint that
    // a change to smallCatalog would break.
    const std::string fingerprint =
        LevelFileCodec::fingerprint(LevelFileCodec::joinPieces(good).value());
    EXPECT_NE(source.find("if (fileName == \"dataTR.json\") return \"" + fingerprint + "\";"),
              std::string::npos)
        << source;
    EXPECT_EQ(source.find("dataEN.json"), std::string::npos) << "the faulty file is not trusted";
    EXPECT_EQ(source.find("dataDE.json"), std::string::npos) << "nor a missing one";
    EXPECT_NE(said.find("dataEN.json is not recorded, the game will check it at its start: "
                        "island 2, level 1 (id 2001): kelimeCount 7 but 2 words"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("dataDE.json is not recorded"), std::string::npos) << said;
#endif
}

}  // namespace
}  // namespace lettrail
