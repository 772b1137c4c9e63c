/*
 * Turns a language's island map, a text with one island a line, into a list of islands tied to the
 * word categories. readLanguage() loads the file and hands its text to parse(), which checks line
 * by line and stops at the first fault, saying where it is. Lookups by slug and by island number
 * carry over from line to line, so that a repeat can be reported with its earlier place. A last
 * pass over the categories finds one that was left without an island.
 */
#include "common/IslandMap.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "common/ContentLines.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Empty parts are kept: "a, ,b" gives "a", "" and "b", and an empty text gives one empty part.
// parse() relies on this to count fields and to refuse a missing category.
std::vector<std::string> split(std::string_view text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(by, start);
        parts.push_back(utf8::trim(text.substr(
            start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Counts the steps from blank to non-blank, so double blanks and blanks at the ends add nothing:
// "Old  Mill" has 2 words.
std::size_t wordCount(std::string_view name) {
    std::size_t words = 0;
    bool inWord = false;
    for (const char32_t letter : utf8::decode(name)) {
        const bool blank = utf8::isBlank(letter);
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

// Digits only and at most four of them, so the value ends at 9999 and cannot overflow. A sign is
// refused; leading zeros pass, so "007" is 7.
std::optional<int> number(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// kEverydayIslands itself still has tier 1, while kRareFromIsland is already the first island of
// tier 3.
int IslandMap::highestTier(int island) {
    return island <= kEverydayIslands ? 1 : island < kRareFromIsland ? 2 : 3;
}

Result<std::vector<MapIsland>> IslandMap::parse(std::string_view text, const std::string& fileName,
                                                const std::vector<WordCategory>& categories) {
    using R = Result<std::vector<MapIsland>>;
    // emplace keeps the first entry, so if two categories shared a slug, the earlier index would
    // count.
    std::map<std::string, std::size_t> bySlug;
    for (std::size_t i = 0; i < categories.size(); ++i)
        bySlug.emplace(categories[i].slug, i);
    std::map<std::string, int> placed;  // slug -> its island
    std::vector<MapIsland> islands;
    std::map<int, std::size_t> lineOf;  // island -> its line

    for (const ContentLine& line : contentLines(text, fileName)) {
        const std::size_t lineNo = line.number;
        const std::string& where = line.where;
        if (!line.utf8) return R::failure(where + "malformed UTF-8");
        const std::string& trimmed = line.text;
        // The test for empty comes first because front() needs at least one character.
        if (trimmed.empty() || trimmed.front() == '#') continue;

        const std::vector<std::string> fields = split(trimmed, '|');
        if (fields.size() != 3) {
            return R::failure(where + "a line is \"number | name | category, category, ...\", " +
                              "not " + inQuotes(trimmed));
        }
        const std::optional<int> island = number(fields[0]);
        if (!island || *island < 1) {
            return R::failure(where + inQuotes(fields[0]) + " is not an island number");
        }
        // An island is appended only once its whole line has passed, so the size tells the next
        // number due. After islands 1 and 2, number 3 is due: a 2 is reported as a repeat with its
        // line, a 5 as out of order.
        const int expected = static_cast<int>(islands.size()) + 1;
        if (*island != expected) {
            const auto earlier = lineOf.find(*island);
            if (earlier != lineOf.end()) {
                return R::failure(where + "island " + std::to_string(*island) +
                                  " again; it is on line " + std::to_string(earlier->second));
            }
            return R::failure(where + "island " + std::to_string(*island) + " where island " +
                              std::to_string(expected) + " comes; islands run 1, 2, 3 ... " +
                              "in order, each once");
        }
        MapIsland entry;
        entry.number = *island;
        entry.line = lineNo;
        entry.name = fields[1];
        if (entry.name.empty()) return R::failure(where + "island " + fields[0] + " has no name");
        const std::size_t letters = utf8::letterCount(entry.name);
        if (letters > kMaxNameLetters || wordCount(entry.name) > kMaxNameWords) {
            return R::failure(
                where + "the name " + inQuotes(entry.name) + " has " + std::to_string(letters) +
                " letters in " + std::to_string(wordCount(entry.name)) +
                " words; a map label holds at most " + std::to_string(kMaxNameLetters) + " in " +
                std::to_string(kMaxNameWords));
        }
        // An empty third field splits into one empty slug, so a line without categories stops here
        // and not at the count check below.
        for (const std::string& slug : split(fields[2], ',')) {
            if (slug.empty()) return R::failure(where + "an empty category between commas");
            const auto file = bySlug.find(slug);
            if (file == bySlug.end()) {
                return R::failure(where + inQuotes(slug) + " is no category of this language (no " +
                                  slug + ".txt)");
            }
            // The slugs of the current line are in placed as well, so a category named twice on
            // one line is also refused.
            const auto other = placed.find(slug);
            if (other != placed.end()) {
                return R::failure(where + inQuotes(slug) + " is already on island " +
                                  std::to_string(other->second) +
                                  "; a category plays on one island");
            }
            placed.emplace(slug, entry.number);
            entry.slugs.push_back(slug);
            // The position in the caller's list, kept in step with slugs: the entry at k belongs
            // to the slug at k. It holds only while that list keeps its order.
            entry.categories.push_back(file->second);
        }
        if (entry.slugs.size() < kMinCategories || entry.slugs.size() > kMaxCategories) {
            return R::failure(where + "island " + fields[0] + " has " +
                              std::to_string(entry.slugs.size()) + " categories; an island has " +
                              std::to_string(kMinCategories) + " to " +
                              std::to_string(kMaxCategories));
        }
        lineOf.emplace(entry.number, lineNo);
        islands.push_back(std::move(entry));
    }
    // A file of nothing but blank lines and # lines ends here.
    if (islands.empty()) return R::failure(fileName + ": no islands");
    // Needs the full set of placed slugs, so it runs after the last line; the first category in
    // list order without an island is named.
    for (const WordCategory& category : categories) {
        if (placed.find(category.slug) == placed.end()) {
            return R::failure(fileName + ": " + inQuotes(category.slug) +
                              " is on no island; every category file plays on one");
        }
    }
    return islands;
}

Result<std::vector<MapIsland>> IslandMap::readLanguage(
    const std::filesystem::path& contentDir, const languages::Language& language,
    const std::vector<WordCategory>& categories) {
    using R = Result<std::vector<MapIsland>>;
    const std::filesystem::path file = contentDir / language.code / kFileName;
    // Binary mode hands the bytes to parse() as they are in the file, without translated line
    // ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) return R::failure(file.string() + ": cannot be read (every language needs one)");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error ends the iterators just as the end of the file does; bad() tells a text cut
    // short from a whole one.
    if (in.bad()) return R::failure(file.string() + ": cannot be read");
    return parse(text, file.string(), categories);
}

}  // namespace lettrail
