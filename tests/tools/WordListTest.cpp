/*
 * Checks how category files become word lists: a category line, tier lines that apply to the words
 * below them, and one word per line with an optional clue. Most tests build a file's text in
 * memory and hand it to the parser with a file name, which supplies the slug and the start of
 * error messages. The last test reads real folders, where file selection, order and file names
 * matter too. Helpers pad the texts with enough valid words that only the line under test can
 * decide the outcome.
 */
#include "common/WordList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace lettrail {
namespace {

// The code must be one that find knows, as the result is dereferenced unchecked.
languages::Language language(const char* code) {
    return *languages::find(code);
}

// Enough words ("kela" ... "kelo") to meet the 15-word rule; with `clue`, each has that clue.
std::string filler(const std::string& clue = "") {
    std::string text;
    // a to o gives 15 words, exactly the minimum, each of four letters and so within the 3 to 8
    // allowed.
    for (char c = 'a'; c <= 'o'; ++c)
        text += std::string("kel") + c + (clue.empty() ? "" : " | " + clue) + "\n";
    return text;
}

// A category file: the category line, a tier line, the given lines, the filler (unclued).
std::string category(const std::vector<std::string>& lines) {
    std::string text = "category: Deneme\ntier: 1\n";
    for (const std::string& line : lines)
        text += line + "\n";
    // The filler comes last so that the given words keep the first indexes: words[0] is the first
    // word passed in. As it has no clues, a text meant to parse must not clue its given words
    // either.
    return text + filler();
}

TEST(WordList, UpperCasesInTheLanguagesOwnCultureAndKeepsClues) {
    // Mixes CRLF and LF line ends and puts extra blanks around the name; none of these may end up
    // in the name or the words.
    const std::string text = "# a comment\r\ncategory:  Şehirler \r\ntier: 2\r\n" +
                             filler("dolgu") +
                             "istanbul | Boğazın iki yakası\nılık | Ne sıcak ne soğuk\n";
    const auto tr = WordList::parse(text, "content/TR/sehirler.txt", language("TR"));
    ASSERT_TRUE(tr.ok()) << tr.error().message;
    EXPECT_EQ(tr.value().slug, "sehirler");
    EXPECT_EQ(tr.value().name, "Şehirler");
    ASSERT_EQ(tr.value().words.size(), 17u);
    const CategoryWord& istanbul = tr.value().words[15];
    EXPECT_EQ(istanbul.word, "İSTANBUL");
    EXPECT_EQ(istanbul.soru, "Boğazın iki yakası");
    EXPECT_EQ(istanbul.line, 19u);
    EXPECT_EQ(tr.value().words[16].word, "ILIK");
    EXPECT_EQ(tr.value().words[16].tier, 2);

    // The same letters in English culture: no dotted capital I.
    const auto en = WordList::parse(category({"istanbul"}), "x.txt", language("EN"));
    ASSERT_TRUE(en.ok()) << en.error().message;
    EXPECT_EQ(en.value().words[0].word, "ISTANBUL");

    // ß becomes SS, so straße grows from six letters to seven. A capital ẞ stays as it is, which
    // makes the second word a different one and not a duplicate.
    const auto de = WordList::parse(category({"straße", "ẞtraße"}), "x.txt", language("DE"));
    ASSERT_TRUE(de.ok()) << de.error().message;
    EXPECT_EQ(de.value().words[0].word, "STRASSE");
    EXPECT_EQ(de.value().words[1].word, "ẞTRASSE");
}

TEST(WordList, RefusesMalformedLinesNamingFileAndLine) {
    // Each text breaks one rule, and the message must name the place and quote the word as
    // written. Length is measured after upper-casing: grußwort has 8 letters, but GRUSSWORT has 9
    // and is refused. In the malformed text the byte C3 opens a two-byte sequence that the letter
    // l cannot complete. The shortage of words belongs to the whole file, so its message has no
    // line number.
    const struct {
        const char* name;
        const char* code;
        std::string text;
        std::string message;
    } cases[] = {
        {"missing category line", "TR", "elma\narmut\n",
         "f.txt:1: the first line must be \"category: \" and the category's name, not \"elma\""},
        {"category without a name", "TR", "category:   \nelma\n",
         "f.txt:1: the category has no name"},
        {"bar without blanks", "TR", category({"elma|Kırmızı olur"}),
         "f.txt:3: the clue must be set off by \" | \" (a blank on each side of the bar)"},
        {"dash instead of a bar", "TR", category({"elma - Kırmızı olur"}),
         "f.txt:3: \"elma - Kırmızı olur\" is not one word; a clue is set off by \" | \""},
        {"two bars", "TR", category({"elma | kırmızı | yeşil"}),
         "f.txt:3: more than one \"|\"; a line is a word and at most one clue"},
        {"bar without a clue", "TR", category({"elma | "}),
         "f.txt:3: \" | \" is followed by no clue"},
        {"digit in the word", "EN", category({"r2d2"}),
         "f.txt:3: \"r2d2\" holds \"2\", which is not a letter of the EN alphabet"},
        {"letter of another alphabet", "TR", category({"wifi"}),
         "f.txt:3: \"wifi\" holds \"W\", which is not a letter of the TR alphabet"},
        {"too long after upper-casing", "DE", category({"grußwort"}),
         "f.txt:3: \"grußwort\" has 9 letters as \"GRUSSWORT\"; a word has 3 to 8"},
        {"too long anyway", "DE", category({"straßenbahn"}),
         "f.txt:3: \"straßenbahn\" has 12 letters as \"STRASSENBAHN\"; a word has 3 to 8"},
        {"too short", "ES", category({"té"}),
         "f.txt:3: \"té\" has 2 letters as \"TÉ\"; a word has 3 to 8"},
        {"same word twice once upper-cased", "TR", category({"elma", "Elma"}),
         "f.txt:4: \"ELMA\" is already on line 3"},
        {"typed in capitals, where the dot of I is lost", "TR", category({"IZMIR"}),
         "f.txt:3: \"IZMIR\" has a capital after its first letter; a word is written in small "
         "letters, a name with its first capital only"},
        {"a capital inside", "DE", category({"straßeN"}),
         "f.txt:3: \"straßeN\" has a capital after its first letter; a word is written in small "
         "letters, a name with its first capital only"},
        {"tier out of range", "EN", category({"tier: 4"}),
         "f.txt:3: a tier is 1, 2 or 3, not \"4\""},
        {"clue gives the word away", "EN", category({"apple | An apple a day"}),
         "f.txt:3: the clue \"An apple a day\" gives away \"APPLE\""},
        {"malformed UTF-8", "EN", category({"app\xC3le"}), "f.txt:3: malformed UTF-8"},
        {"too few words", "EN", "category: Fruit\ntier: 1\napple | Red\npear | Green\n",
         "f.txt: 2 words; at least 15 are needed"},
        {"a word above the first tier line", "EN", "category: Fruit\napple\ntier: 1\n" + filler(),
         "f.txt:2: \"apple\" stands above the first \"tier: \" line; every word needs a tier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = WordList::parse(c.text, "f.txt", language(c.code));
        // Fatal, because error() is only meaningful once parsing has failed.
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().message, c.message);
    }
}

// Turkish tells the dotted from the dotless I, and a name keeps the one it has: Irak is written
// with a dotless I, İzmir with a dotted one. The list gives the letter itself, either as the
// name's capital or in small letters (ı, i); "irak" is the dotted i and becomes İRAK.
TEST(WordList, UpperCasesTurkishNamesWithTheirOwnI) {
    const struct {
        const char* written;
        const char* board;
    } cases[] = {
        {"ırak", "IRAK"},   {"Irak", "IRAK"},       {"ığdır", "IĞDIR"},
        {"Iğdır", "IĞDIR"}, {"izmir", "İZMİR"},     {"İzmir", "İZMİR"},
        {"irak", "İRAK"},   {"ısparta", "ISPARTA"}, {"Isparta", "ISPARTA"},
    };
    for (const auto& c : cases) {
        const auto parsed = WordList::parse(category({c.written}), "sehirler.txt", language("TR"));
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed.value().words[0].word, c.board) << c.written;
    }
}

TEST(WordList, GivesEachWordTheTierAboveIt) {
    // A tier line holds until the next one and adds no word, so elma, armut and ayva have indexes
    // 0, 1 and 2. The two blanks after the last "tier:" must not spoil the number.
    const auto parsed = WordList::parse(category({"elma", "tier: 2", "armut", "tier:  3", "ayva"}),
                                        "meyveler.txt", language("TR"));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const auto& words = parsed.value().words;
    EXPECT_EQ(words[0].tier, 1);
    EXPECT_EQ(words[1].tier, 2);
    EXPECT_EQ(words[2].tier, 3);
    EXPECT_EQ(words.back().tier, 3);  // the filler below it
}

// A level plays one category, so a category clued in part would leave a found word's clue in
// the header while an unclued word is next.
TEST(WordList, CluesEveryWordOfACategoryOrNone) {
    const std::string head = "category: Fruit\ntier: 1\n";
    const struct {
        const char* name;
        std::string text;
        std::string message;  // "" when it is read
    } cases[] = {
        {"every word clued", head + filler("Grows on a tree") + "plum | Purple\n", ""},
        {"no word clued", head + filler() + "plum\n", ""},
        {"one clued among bare words", head + filler() + "plum | Purple\n",
         "f.txt: 1 of 16 words have a clue; a category clues every word or none (line 3 has "
         "none, line 18 has one)"},
        {"one bare among clued words", head + "plum\n" + filler("Grows on a tree"),
         "f.txt: 15 of 16 words have a clue; a category clues every word or none (line 3 has "
         "none, line 4 has one)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = WordList::parse(c.text, "f.txt", language("EN"));
        // Success is mapped to the empty string, so a single comparison covers both outcomes and a
        // failure prints the unexpected message.
        EXPECT_EQ(parsed.ok() ? "" : parsed.error().message, c.message);
    }
}

TEST(WordList, ReadsALanguageFolderInFileNameOrder) {
    test::TempDir dir;
    // Written in reverse of the expected order, so that a result in order of creation would fail.
    // The .md file and accepted.txt lie in the same folder but are no categories, which leaves
    // two.
    dir.write("TR/sebzeler.txt", category({"havuç"}));
    dir.write("TR/meyveler.txt", category({"elma"}));
    dir.write("TR/notlar.md", "not a category");
    dir.write("TR/accepted.txt", "KOKOREÇ # a dish the dictionary lacks\n");
    const auto read = WordList::readLanguage(dir.path(), language("TR"));
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read.value().size(), 2u);
    EXPECT_EQ(read.value()[0].slug, "meyveler");
    EXPECT_EQ(read.value()[1].words[0].word, "HAVUÇ");

    // The temporary folder holds only TR; a language without a folder is an error, not an empty
    // list.
    const auto missing = WordList::readLanguage(dir.path(), language("EN"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, dir.path() + "/EN: no such folder");

    // The content is valid, so only the name, with its blank and its letters outside ASCII, can be
    // refused.
    dir.write("TR/kötü ad.txt", category({}));
    const auto badName = WordList::readLanguage(dir.path(), language("TR"));
    ASSERT_FALSE(badName.ok());
    EXPECT_EQ(badName.error().message, dir.path() + "/TR/kötü ad.txt: a file name is ASCII " +
                                           "letters, digits and \"-\" only");

    // The badly named file has to go first, or it would keep failing the read and could hide the
    // error expected next.
    std::filesystem::remove(dir.path() + "/TR/kötü ad.txt");
    dir.write("TR/bozuk.txt", category({"elma1"}));
    const auto badLine = WordList::readLanguage(dir.path(), language("TR"));
    ASSERT_FALSE(badLine.ok());
    // When a folder is read, the message begins with the full path, where the parser tests above
    // had just the name passed in.
    EXPECT_EQ(badLine.error().message, dir.path() + "/TR/bozuk.txt:3: \"elma1\" holds \"1\", " +
                                           "which is not a letter of the TR alphabet");
}

}  // namespace
}  // namespace lettrail
