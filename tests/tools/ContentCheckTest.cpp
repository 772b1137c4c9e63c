/*
 * Checks a language's word lists against what a build of 25 islands with 30 levels needs.
 * Synthetic lists that meet the demands must give no faults and a summary text; then copies of
 * them are spoilt in one way at a time, and the matching fault must turn up.
 */
#include "common/ContentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/SyntheticContent.h"

namespace lettrail {
namespace {

// Looks for a part of a line, so a case can give just the start of a message whose remaining
// figures depend on the synthetic words.
bool holds(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

TEST(ContentCheck, SaysWhatAnIslandLacksAndWhatAClueGetsWrong) {
    const languages::Language tr = *languages::find("TR");
    const LanguageContent full = test::syntheticContent(25, 30);
    const ContentFindings clean = ContentCheck::check(full, tr, 25, 30);
    EXPECT_EQ(clean.faults, std::vector<std::string>{});
    // rfind from position 0 that returns 0 means "starts with". The totals fit together: 25
    // islands of 7 categories are 175, and 4200 words are 24 in each on average.
    EXPECT_EQ(clean.text.rfind("TR: 25 islands, 175 categories, 4200 words (tier 1: ", 0), 0u)
        << clean.text;
    EXPECT_NE(clean.text.find("TR island 1 \"Ada1\" (7 categories, tier 1, 3-6 letters): "),
              std::string::npos)
        << clean.text;

    const struct {
        const char* name;
        void (*spoil)(LanguageContent&);
        const char* fault;
    } cases[] = {
        {"too few islands", [](LanguageContent& c) { c.islands.resize(24); },
         "islands.map has 24 islands; 25 are built"},
        {"an island short of words",
         [](LanguageContent& c) {
             // Ten words in each of the island's categories fall far short of the average 168
             // words an island has (4200 / 25). Index 9 is reported as island 10.
             for (const std::size_t k : c.islands[9].categories)
                 c.categories[k].words.resize(10);
         },
         "island 10 \"Ada10\" has "},
        {"rows of the start from too few categories",
         [](LanguageContent& c) {
             for (std::size_t k = 0; k < 3; ++k) {
                 auto& words = c.categories[c.islands[0].categories[k]].words;
                 words.erase(std::remove_if(words.begin(), words.end(),
                                            [](const CategoryWord& w) {
                                                return w.word.size() >= 3 && w.word.size() <= 5;
                                            }),
                             words.end());
             }
         },
         "island 1 opens with 5 levels of 3 words in straight rows, each from another category"},
        {"a clue of its own word's stem",
         [](LanguageContent& c) {
             c.categories[0].words[0].soru = c.categories[0].words[0].word + "LER";
         },
         "i1c0.txt:2: the clue \""},
        {"an unfinished clue",
         [](LanguageContent& c) { c.categories[0].words[1].soru = "Sarı ve"; },
         "i1c0.txt:3: the clue \"Sarı ve\" ends in \"ve\", which leaves it unfinished"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one spoiling from showing up in the next.
        LanguageContent spoilt = full;
        c.spoil(spoilt);
        const ContentFindings found = ContentCheck::check(spoilt, tr, 25, 30);
        EXPECT_TRUE(holds(found.faults, c.fault)) << ::testing::PrintToString(found.faults);
    }
}

}  // namespace
}  // namespace lettrail
