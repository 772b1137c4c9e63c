/*
 * Reads the category files of a language into checked word lists, stopping at the first fault with
 * a message that says where it is. readLanguage gathers and sorts the files of one folder and
 * hands each text to parse. parse walks the lines in order, carrying the category name and the
 * current tier along, so the category line must come first and a tier line before any word. Each
 * word line is split, upper-cased, checked and compared with the words already seen; rules about
 * the whole file, such as the number of words, wait until the last line is read.
 */
#include "common/WordList.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include "common/ContentLines.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr std::string_view kCategoryKey = "category:";
constexpr std::string_view kTierKey = "tier:";
// Serves only the message in checkWord; splitWordLine tests the bar and its blanks itself, so a
// change here does not change what is parsed.
constexpr std::string_view kSeparator = " | ";
constexpr const char* kAcceptedFile = WordList::kAcceptedFile;

// Normalising after upper-casing makes a letter typed as one code point or as base plus accent
// compare equal byte for byte. Duplicate search, clue check and the stored word all rely on this
// form.
std::string upper(std::string_view text, const languages::Language& language) {
    return textcase::nfc(textcase::toUpper(text, language.culture));
}

bool hasBlank(std::string_view text) {
    for (const char32_t letter : utf8::decode(text)) {
        if (utf8::isBlank(letter)) return true;
    }
    return false;
}

bool isSlug(std::string_view slug) {
    if (slug.empty()) return false;
    for (const char c : slug) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The word and clue of one word line, or the fault that keeps it from being one.
struct WordLine {
    std::string word;
    std::string soru;
    // Empty when the line could be split; the other two fields count only then.
    std::string fault;
};

WordLine splitWordLine(std::string_view line) {
    WordLine out;
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        out.word = utf8::trim(line);
        return out;
    }
    if (line.find('|', bar + 1) != std::string_view::npos) {
        out.fault = "more than one \"|\"; a line is a word and at most one clue";
        return out;
    }
    // " | " exactly, so that "elma|armut" is not taken for a word with a clue by accident.
    if (bar == 0 || line[bar - 1] != ' ' || bar + 1 >= line.size() || line[bar + 1] != ' ') {
        // The tests for a bar at either edge come before the indexing, so no character outside the
        // line is read. In "elma | red fruit" the bar is at 5, with blanks at 4 and 6.
        out.fault = "the clue must be set off by \" | \" (a blank on each side of the bar)";
        return out;
    }
    out.word = utf8::trim(line.substr(0, bar));
    out.soru = utf8::trim(line.substr(bar + 1));
    // The blank at the end of the line matters: "elma | " gets as far as this message, while "elma
    // |" already fails above for want of a blank.
    if (out.soru.empty()) out.fault = "\" | \" is followed by no clue";
    return out;
}

// Returns the fault as text, empty when there is none. `written` shows how the word was typed, for
// the case rule and the messages; `capitals` is what is checked against the alphabet and the
// length limits.
std::string checkWord(std::string_view written, const std::string& capitals,
                      const languages::Language& language) {
    if (written.empty()) return "no word before the clue";
    if (hasBlank(written)) {
        return inQuotes(written) + " is not one word; a clue is set off by \"" +
               std::string(kSeparator) + "\"";
    }
    for (const char32_t letter : utf8::decode(capitals)) {
        if (!languages::isLetter(language, letter)) {
            return inQuotes(written) + " holds " + inQuotes(utf8::encode(letter)) +
                   ", which is not a letter of the " + language.code + " alphabet";
        }
    }
    // A name keeps the capital its language writes (Turkish "Irak", "İzmir"), which carries the
    // dotless or dotted I; a capital further on is a word typed in capitals, where the I's dot
    // is lost ("IZMIR" for İzmir).
    const std::u32string letters32 = utf8::decode(written);
    // Starts at 1 because the first letter may be a capital. A letter that lower-casing changes is
    // a capital: "IZMIR" is refused at its Z, "İzmir" passes.
    for (std::size_t i = 1; i < letters32.size(); ++i) {
        const std::string one = utf8::encode(letters32[i]);
        if (textcase::toLower(one, language.culture) != one) {
            return inQuotes(written) + " has a capital after its first letter; a word is " +
                   "written in small letters, a name with its first capital only";
        }
    }
    // Counted on the capitals, the form that is stored, since upper-casing can lengthen a word: by
    // the full Unicode rules ß becomes SS.
    const std::size_t letters = utf8::letterCount(capitals);
    if (letters < WordList::kMinLetters || letters > WordList::kMaxLetters) {
        return inQuotes(written) + " has " + std::to_string(letters) + " letters as " +
               inQuotes(capitals) + "; a word has " + std::to_string(WordList::kMinLetters) +
               " to " + std::to_string(WordList::kMaxLetters);
    }
    return {};
}

// "content/TR/meyve.txt" gives "meyve". The length test keeps a file named just ".txt" from ending
// up with an empty slug.
std::string slugOf(const std::string& fileName) {
    std::string slug = std::filesystem::path(fileName).filename().string();
    if (slug.size() > 4 && slug.compare(slug.size() - 4, 4, ".txt") == 0) {
        slug.resize(slug.size() - 4);
    }
    return slug;
}

}  // namespace

Result<WordCategory> WordList::parse(std::string_view text, const std::string& fileName,
                                     const languages::Language& language) {
    using R = Result<WordCategory>;
    WordCategory category;
    category.slug = slugOf(fileName);
    bool named = false;
    // Lives for one call, so a word may not repeat within a file but may appear in several
    // categories.
    std::map<std::string, std::size_t> seen;  // upper-cased word -> its line
    std::size_t clues = 0;
    std::size_t firstBare = 0;  // the first line of a word without a clue; 0 none
    std::size_t firstClued = 0;
    int tier = 0;

    for (const ContentLine& line : contentLines(text, fileName)) {
        const std::size_t lineNo = line.number;
        const std::string& where = line.where;
        if (!line.utf8) return R::failure(where + "malformed UTF-8");
        const std::string& trimmed = line.text;
        // Skipped before the name is asked for, so comments and blank lines may stand above the
        // category line.
        if (trimmed.empty() || trimmed.front() == '#') continue;

        if (!named) {
            // rfind with position 0 is a prefix test. The key ends at the colon and the rest is
            // trimmed, so a blank after the colon is optional.
            if (trimmed.rfind(kCategoryKey, 0) != 0) {
                return R::failure(where + "the first line must be \"category: \" and the " +
                                  "category's name, not " + inQuotes(trimmed));
            }
            category.name = utf8::trim(std::string_view(trimmed).substr(kCategoryKey.size()));
            if (category.name.empty()) return R::failure(where + "the category has no name");
            named = true;
            continue;
        }
        if (trimmed.rfind(kCategoryKey, 0) == 0) {
            return R::failure(where + "a second \"category:\" line; one file is one category");
        }
        if (trimmed.rfind(kTierKey, 0) == 0) {
            const std::string value = utf8::trim(std::string_view(trimmed).substr(kTierKey.size()));
            if (value != "1" && value != "2" && value != "3") {
                return R::failure(where + "a tier is 1, 2 or 3, not " + inQuotes(value));
            }
            // The tier holds for all words below it until the next tier line; tiers may come in
            // any order and return later.
            tier = value[0] - '0';
            continue;
        }

        const WordLine parts = splitWordLine(line.raw);
        if (!parts.fault.empty()) return R::failure(where + parts.fault);
        // The islands play words by tier, so a word without one could never be placed.
        if (tier == 0) {
            return R::failure(where + inQuotes(parts.word) +
                              " stands above the first \"tier: \" line; every word needs a tier");
        }
        const std::string capitals = upper(parts.word, language);
        const std::string fault = checkWord(parts.word, capitals, language);
        if (!fault.empty()) return R::failure(where + fault);

        const auto [it, fresh] = seen.emplace(capitals, lineNo);
        if (!fresh) {
            return R::failure(where + inQuotes(capitals) + " is already on line " +
                              std::to_string(it->second));
        }
        if (!parts.soru.empty()) {
            // Both sides are in capitals and the match may lie inside a longer word: for "elma", a
            // clue with "elmalı" is refused, as ELMALI contains ELMA.
            if (upper(parts.soru, language).find(capitals) != std::string::npos) {
                return R::failure(where + "the clue " + inQuotes(parts.soru) + " gives away " +
                                  inQuotes(capitals));
            }
            ++clues;
            if (firstClued == 0) firstClued = lineNo;
        } else if (firstBare == 0) {
            firstBare = lineNo;
        }
        category.words.push_back(CategoryWord{capitals, parts.soru, lineNo, tier});
    }

    const std::string where = fileName + ": ";
    if (!named) return R::failure(where + "no \"category: \" line");
    const std::size_t count = category.words.size();
    if (count < kMinWords) {
        return R::failure(where + std::to_string(count) + " words; at least " +
                          std::to_string(kMinWords) + " are needed");
    }
    // A level plays one category; with some of its words clued and some not, the header would
    // keep a found word's clue up while an unclued word is next.
    if (clues > 0 && clues < count) {
        // Of 40 words, 0 or 40 clues pass and 39 do not. Here both kinds occurred, so both line
        // numbers in the message are set.
        return R::failure(where + std::to_string(clues) + " of " + std::to_string(count) +
                          " words have a clue; a category clues every word or none (line " +
                          std::to_string(firstBare) + " has none, line " +
                          std::to_string(firstClued) + " has one)");
    }
    return category;
}

Result<std::vector<WordCategory>> WordList::readLanguage(const std::filesystem::path& contentDir,
                                                         const languages::Language& language) {
    using R = Result<std::vector<WordCategory>>;
    const std::filesystem::path folder = contentDir / language.code;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return R::failure(folder.string() + ": no such folder");
    }
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        // accepted.txt lies in the same folder but has its own line format, which parse would
        // refuse.
        if (it->path().extension() == ".txt" && it->path().filename() != kAcceptedFile &&
            it->is_regular_file(error)) {
            files.push_back(it->path());
        }
    }
    // Comes before the test for no files; otherwise a listing that broke off could be reported as
    // an empty folder.
    if (error) return R::failure(folder.string() + ": cannot be listed: " + error.message());
    if (files.empty()) return R::failure(folder.string() + ": no category files (*.txt)");
    // Directory iteration has no fixed order; sorting makes the category order, and which fault is
    // reported first, repeatable.
    std::sort(files.begin(), files.end());

    std::vector<WordCategory> categories;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.string();
        // The stem loses only the last extension, so "a.b.txt" is refused for the dot left in
        // "a.b".
        if (!isSlug(file.stem().string())) {
            return R::failure(name + ": a file name is ASCII letters, digits and \"-\" only");
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) return R::failure(name + ": cannot be read");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        if (in.bad()) return R::failure(name + ": cannot be read");
        Result<WordCategory> category = parse(text, name, language);
        // The message is passed on as it is, since parse was given the file name for it. One bad
        // file fails the whole language; no partial list is returned.
        if (!category) return R::failure(category.error().message);
        categories.push_back(std::move(category).value());
    }
    return categories;
}

}  // namespace lettrail
