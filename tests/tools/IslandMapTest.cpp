/*
 * Parses the map that gives each island a number, a name and its categories, and checks the
 * messages for maps that break its rules. Parsing gets the known categories as well, because it
 * turns each slug into an index into them and insists that all are used exactly once. The last
 * tests cover the word tier an island may reach and reading the map from a language's folder.
 */
#include "common/IslandMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace lettrail {
namespace {

// Categories a1..a9 and b1..b9: two islands' worth, the map below names them.
std::vector<WordCategory> categories() {
    std::vector<WordCategory> out;
    // The order fixes the indexes the tests expect: a1 to a9 are 0 to 8, b1 to b9 are 9 to 17.
    for (const char* prefix : {"a", "b"}) {
        for (int i = 1; i <= 9; ++i)
            out.push_back(WordCategory{prefix + std::to_string(i), "Kategori", {}});
    }
    return out;
}

// Builds a category list as a map line writes it: slugs("a", 1, 3) gives "a1, a2, a3".
std::string slugs(const char* prefix, int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (text.empty() ? "" : ", ") + (prefix + std::to_string(i));
    return text;
}

const std::string kIsland1 = "1 | Mutfak | " + slugs("a", 1, 9) + "\n";
const std::string kIsland2 = "2 | Deniz | " + slugs("b", 1, 9) + "\n";

TEST(IslandMapFile, ReadsIslandsWithTheirNamesAndCategories) {
    const std::string text =
        "# islands\n\n" + kIsland1 + "  2 |  Mavi Deniz  | " + slugs("b", 1, 9) + "\r\n";
    const auto map = IslandMap::parse(text, "islands.map", categories());
    ASSERT_TRUE(map.ok()) << map.error().message;
    ASSERT_EQ(map.value().size(), 2u);
    EXPECT_EQ(map.value()[0].name, "Mutfak");
    EXPECT_EQ(map.value()[0].line, 3u);
    EXPECT_EQ(map.value()[1].name, "Mavi Deniz");
    ASSERT_EQ(map.value()[1].slugs.size(), 9u);
    EXPECT_EQ(map.value()[1].slugs[0], "b1");
    EXPECT_EQ(map.value()[1].categories[0], 9u);  // index into the categories given
    EXPECT_EQ(map.value()[1].categories[8], 17u);
}

TEST(IslandMapFile, RefusesABadMapNamingFileAndLine) {
    // A map is refused with one message, so where a row breaks several rules it also fixes which
    // check comes first. "bir | Mutfak | a1" has too few categories, yet its number is reported;
    // a1 followed by a1 to a9 makes ten entries, yet the repeat is reported. Letters are counted
    // as characters with blanks included: "Ilık Su Yolu" is 4 + 1 + 2 + 1 + 4 = 12, within the
    // limit, and fails on its three words alone. Faults of the whole map, such as an unused
    // category, carry no line number.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"two fields", "1 | Mutfak\n",
         "m:1: a line is \"number | name | category, category, ...\", not \"1 | Mutfak\""},
        {"not a number", "bir | Mutfak | a1\n", "m:1: \"bir\" is not an island number"},
        {"island 0", "0 | Mutfak | a1\n", "m:1: \"0\" is not an island number"},
        {"first island missing", kIsland2,
         "m:1: island 2 where island 1 comes; islands run 1, 2, 3 ... in order, each once"},
        {"an island repeated", kIsland1 + "1 | Deniz | " + slugs("b", 1, 9) + "\n",
         "m:2: island 1 again; it is on line 1"},
        {"a gap", kIsland1 + "3 | Deniz | " + slugs("b", 1, 9) + "\n",
         "m:2: island 3 where island 2 comes; islands run 1, 2, 3 ... in order, each once"},
        {"no name", "1 |  | " + slugs("a", 1, 9) + "\n", "m:1: island 1 has no name"},
        {"13 letters", "1 | Mutfakmutfak1 | " + slugs("a", 1, 9) + "\n",
         "m:1: the name \"Mutfakmutfak1\" has 13 letters in 1 words; a map label holds at most 12 "
         "in 2"},
        {"12 letters with the blank pass, three words do not",
         "1 | Ilık Su Yolu | " + slugs("a", 1, 9) + "\n",
         "m:1: the name \"Ilık Su Yolu\" has 12 letters in 3 words; a map label holds at most 12 "
         "in 2"},
        {"six categories", "1 | Mutfak | " + slugs("a", 1, 6) + "\n",
         "m:1: island 1 has 6 categories; an island has 7 to 9"},
        {"ten categories", "1 | Mutfak | " + slugs("a", 1, 9) + ", b1\n",
         "m:1: island 1 has 10 categories; an island has 7 to 9"},
        {"unknown slug", "1 | Mutfak | " + slugs("a", 1, 8) + ", c1\n",
         "m:1: \"c1\" is no category of this language (no c1.txt)"},
        {"empty slug", "1 | Mutfak | " + slugs("a", 1, 8) + ", , a9\n",
         "m:1: an empty category between commas"},
        {"a category on two islands", kIsland1 + "2 | Deniz | a1, " + slugs("b", 1, 8) + "\n",
         "m:2: \"a1\" is already on island 1; a category plays on one island"},
        {"a category twice on one island", "1 | Mutfak | a1, " + slugs("a", 1, 9) + "\n",
         "m:1: \"a1\" is already on island 1; a category plays on one island"},
        {"a category on no island", kIsland1 + "2 | Deniz | " + slugs("b", 1, 8) + "\n",
         "m: \"b9\" is on no island; every category file plays on one"},
        {"no island", "# nothing yet\n", "m: no islands"},
        {"malformed UTF-8", kIsland1 + "2 | Den\xC3iz | b1\n", "m:2: malformed UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto map = IslandMap::parse(c.text, "m", categories());
        // An assertion, not an expectation, because a map that parsed has no error to read on the
        // next line.
        ASSERT_FALSE(map.ok());
        EXPECT_EQ(map.error().message, c.message);
    }
}

// The rows sit on both sides of each step: tier 1 up to island 5, tier 2 from 6 to 14, tier 3 from
// 15 on.
TEST(IslandMapFile, TiersByIsland) {
    const struct {
        int island;
        int tier;
    } cases[] = {{1, 1}, {5, 1}, {6, 2}, {14, 2}, {15, 3}, {25, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(IslandMap::highestTier(c.island), c.tier) << c.island;
}

TEST(IslandMapFile, ReadsTheLanguagesFileOrSaysItIsMissing) {
    test::TempDir dir;
    const auto tr = *languages::find("TR");
    // This read has to come before the file is written. The path is built from the folder, the
    // language code and a fixed file name.
    const auto missing = IslandMap::readLanguage(dir.path(), tr, categories());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message,
              dir.path() + "/TR/islands.map: cannot be read (every language needs one)");
    // The write also creates the TR folder. Both islands are needed, since the categories passed
    // in include b1 to b9 and none may be left over.
    dir.write("TR/islands.map", kIsland1 + kIsland2);
    const auto read = IslandMap::readLanguage(dir.path(), tr, categories());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().size(), 2u);
}

}  // namespace
}  // namespace lettrail
