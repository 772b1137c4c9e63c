// The packaged level files are what lettrail-levelgen makes of content/, byte for byte: a list
// edited without rebuilding, or a generator that is no longer deterministic, fails here.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace lettrail {
namespace {

// The language tests at the end share rebuild, which runs the generator through the shell into a
// temporary file, reads that back and compares it with the packaged one. readFile opens in binary
// so no byte is translated, and a file it can't open comes back as an empty string.
std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void rebuild(const std::string& code) {
    // Process id plus language code keep test processes running at the same time from writing to
    // one file.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() /
        ("lettrail-rebuild-" + std::to_string(::getpid()) + "-" + code + ".json");
    const std::string command = std::string(LETTRAIL_LEVELGEN_EXE) + " --content " +
                                LETTRAIL_SOURCE_DIR + "/content --lang " + code + " --out " +
                                out.string() + " --seed 1 > /dev/null < /dev/null";
    const int status = std::system(command.c_str());
    const std::string built = readFile(out.string());
    // Removal comes before the assertions because a failing ASSERT_EQ returns from rebuild at once
    // and would leave the file behind.
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    ASSERT_EQ(status, 0) << command;
    const std::string packaged =
        readFile(std::string(LETTRAIL_SOURCE_DIR) + "/assets/data" + code + ".json");
    // Without this, two empty strings would compare equal.
    ASSERT_FALSE(packaged.empty());
    EXPECT_TRUE(built == packaged) << "assets/data" << code << ".json is not what levelgen "
                                   << "builds from content/" << code << " (rebuild it)";
}

TEST(Rebuild, Turkish) {
    rebuild("TR");
}
TEST(Rebuild, English) {
    rebuild("EN");
}
TEST(Rebuild, Spanish) {
    rebuild("ES");
}
TEST(Rebuild, German) {
    rebuild("DE");
}

}  // namespace
}  // namespace lettrail
