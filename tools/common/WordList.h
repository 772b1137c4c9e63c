#pragma once
// WordList: the hand-written category files of content/<LANG>/ (format in content/README.md),
// read into upper-cased words ready for the level generator.
//
// Words are upper-cased in their language's culture and then NFC-normalised, so Turkish
// "istanbul" becomes "İSTANBUL" and German "straße" becomes "STRASSE"; the 3..8 letter rule and
// the alphabet check apply to the upper-cased word, because that is what the board shows.
//
// Every fault is refused with "file:line: message" (the file as it was given, lines from 1), so
// a designer can jump to it; a fault of the whole file names the file only ("file: 12 words; at
// least 15 are needed"). Reading never throws.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Languages.h"
#include "platform/Result.h"

namespace lettrail {

/// One word of a category, as the board shows it.
struct CategoryWord {
    std::string word;      ///< upper-cased, NFC, 3..8 letters of the language
    std::string soru;      ///< the clue, trimmed; "" when the line has none
    std::size_t line = 0;  ///< where it stands in its file, from 1
    int tier = 0;          ///< 1 everyday, 2 known, 3 rare (every listed word has one)
};

/// One category file.
struct WordCategory {
    std::string slug;                 ///< the file name without ".txt"
    std::string name;                 ///< the display name from the "category:" line
    std::vector<CategoryWord> words;  ///< in file order
};

class WordList {
public:
    WordList() = delete;

    static constexpr std::size_t kMinLetters = 3;
    static constexpr std::size_t kMaxLetters = 8;
    static constexpr std::size_t kMinWords = 15;
    /// The one *.txt of a language folder that is not a category: the words the spelling
    /// dictionary lacks, one "WORD # reason" a line.
    static constexpr const char* kAcceptedFile = "accepted.txt";

    /// The category in `text`, the contents of the file `fileName` (used in messages and, without
    /// its folder and ".txt", as the slug). Refuses: no "category: " line first, an empty name, a
    /// line with a stray "|" or an empty word or clue, a word that is not one run of the
    /// language's letters or has fewer than 3 or more than 8 once upper-cased, a word twice, a
    /// clue holding its word, fewer than 15 words, some words clued and some not (a category
    /// clues all or none), malformed UTF-8, a "tier: " line that is not 1, 2 or 3, a word above
    /// the first tier line, a word written with a capital after its first letter.
    static Result<WordCategory> parse(std::string_view text, const std::string& fileName,
                                      const languages::Language& language);

    /// Every `*.txt` of `contentDir`/<code>/ but accepted.txt, sorted by file name (so that the
    /// order does not depend on the file system). Refuses a missing folder, a folder without
    /// categories, an unreadable file, a slug of other than ASCII letters, digits and "-", and any
    /// parse() fault.
    static Result<std::vector<WordCategory>> readLanguage(const std::filesystem::path& contentDir,
                                                          const languages::Language& language);
};

}  // namespace lettrail
