/*
 * Exercises the spell check of category words against a hunspell dictionary and the hand-kept list
 * of words that the dictionary lacks. The accepted list is read first, upper-cased in the
 * language's culture, so that check can compare it with the upper-case words of the categories.
 * Both tests write their files into a temporary folder.
 */
#include "common/SpellCoverage.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace lettrail {
namespace {

TEST(SpellCoverage, ReadsAcceptedWordsWithTheirReasons) {
    test::TempDir dir;
    const auto tr = *languages::find("TR");
    // No accepted.txt has been written yet: an absent list reads as an empty one, not as an error.
    const auto none = SpellCoverage::readAccepted(dir.path(), tr);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());

    dir.write("TR/accepted.txt",
              "# words the dictionary lacks\nkokoreç # a dish\nIğdır # a city\n");
    const auto read = SpellCoverage::readAccepted(dir.path(), tr);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value(), (AcceptedWords{{"KOKOREÇ", "a dish"}, {"IĞDIR", "a city"}}));

    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"kokoreç\n", ":1: a line is \"WORD # reason\", not \"kokoreç\""},
        {"kokoreç #   \n", ":1: a line is \"WORD # reason\", not \"kokoreç #\""},
        {"kokoreç # a dish\nKokoreç # again\n", ":2: \"KOKOREÇ\" is listed twice"},
    };
    for (const auto& c : cases) {
        dir.write("TR/accepted.txt", c.text);
        const auto bad = SpellCoverage::readAccepted(dir.path(), tr);
        // The second case has a reason made only of blanks, which counts as none; the third
        // repeats a word once both spellings are upper-cased.
        ASSERT_FALSE(bad.ok()) << c.text;
        EXPECT_EQ(bad.error().message, dir.path() + "/TR/accepted.txt" + c.message);
    }
}

// A dictionary of its own, so that the test does not hang on what a system dictionary holds.
TEST(SpellCoverage, CountsWordsTheDictionaryKnowsInAnyCase) {
    test::TempDir dir;
    dir.write("en_US.aff", "SET UTF-8\n");
    // The first line of a .dic file is its entry count. One entry has a capital, yet upper-case
    // PEAR must match it as APPLE matches apple.
    dir.write("en_US.dic", "3\napple\nPear\nplum\n");
    const auto en = *languages::find("EN");
    const std::vector<WordCategory> lists = {
        {"fruit", "Fruit", {{"APPLE", "", 2, 1}, {"PEAR", "", 3, 1}, {"PLUM", "", 4, 1}}},
        {"more", "More", {{"APPLE", "", 2, 1}, {"QUINCE", "", 3, 1}, {"MEDLAR", "", 4, 1}}}};
    const SpellFindings found =
        SpellCoverage::check(lists, AcceptedWords{{"MEDLAR", "old fruit"}}, en, dir.path());
    // Without hunspell the check reports why it was skipped; a skip for another reason fails here.
    if (!found.skipped.empty()) {
        EXPECT_NE(found.skipped.find("hunspell"), std::string::npos) << found.skipped;
        GTEST_SKIP() << found.skipped;
    }
    // Six entries make five words, as APPLE stands in both lists: three known, MEDLAR accepted,
    // QUINCE unknown.
    EXPECT_EQ(found.words, 5u);
    EXPECT_EQ(found.known, 3u);
    EXPECT_EQ(found.accepted, 1u);
    EXPECT_EQ(found.unknown, std::vector<std::string>{"QUINCE"});
    EXPECT_FALSE(SpellCoverage::keeps(found));  // 4 of 5

    // Findings that were skipped for want of a dictionary still pass keeps().
    const SpellFindings missing = SpellCoverage::check(lists, {}, en, dir.path() + "/none");
    EXPECT_NE(missing.skipped.find("no dictionary "), std::string::npos) << missing.skipped;
    EXPECT_TRUE(SpellCoverage::keeps(missing));
}

}  // namespace
}  // namespace lettrail
