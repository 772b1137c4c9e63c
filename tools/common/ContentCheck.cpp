/*
 * Reads one language's categories and island map, then weighs the words each island can play
 * against the slots its levels ask for. check() first goes through the categories for repeated
 * words and bad clues, then through the islands, taking demand from the difficulty curve and
 * supply from the island's own lists, and passes each island to checkStraightStart(), which solves
 * a small matching problem. One ContentFindings gathers the results, and a fault does not stop the
 * checks after it. Islands refer to categories by index, so neither list may be reordered alone.
 */
#include "common/ContentCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "common/ClueRules.h"
#include "common/DifficultyCurve.h"
#include "common/StemRules.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr std::size_t kLengths = WordList::kMaxLetters + 1;  // indexed by letters
constexpr int kPlaysAWord = 2;                               // levels a word may play in

std::string place(const WordCategory& category, const CategoryWord& word) {
    return category.slug + ".txt:" + std::to_string(word.line) + ": ";
}

// Fewest distinct words that can fill `slots` when each plays kPlaysAWord times, rounded up: 7
// slots need (7 + 1) / 2 = 4 words, since 3 would fill only 6.
int half(int slots) {
    return (slots + kPlaysAWord - 1) / kPlaysAWord;
}

// Whether each straight level can go to a category of its own with `words` words of one row
// length among its `lengths` (the generator's choice: the curve's length, one more, one fewer):
// the straight levels of the start all fall within one category gap, so each needs another
// category. Augmenting paths; the counts are tiny.
bool assignable(const std::vector<std::vector<int>>& lengths,
                const std::vector<std::array<int, kLengths>>& have, int words) {
    std::vector<int> owner(have.size(), -1);  // category -> the level it gives
    // One length must have enough words by itself; words of different lengths are not added
    // together. Lengths below 3 or past the table are passed over before the cast to an index, so
    // 3 columns do not make 2-letter words count and a long row cannot read outside the array.
    auto fits = [&](std::size_t level, std::size_t c) {
        for (const int length : lengths[level]) {
            if (length >= 3 && length < static_cast<int>(kLengths) &&
                have[c][static_cast<std::size_t>(length)] >= words) {
                return true;
            }
        }
        return false;
    };
    // Finds `level` a category, moving earlier levels aside when needed. If level 0 holds category
    // A and level 1 fits only A, the call for level 1 asks level 0 to look elsewhere; once level 0
    // takes B, A passes to level 1. The lambda gets itself as `self` because it cannot call itself
    // by name.
    auto place = [&](auto& self, std::size_t level, std::vector<char>& seen) -> bool {
        for (std::size_t c = 0; c < have.size(); ++c) {
            if (seen[c] || !fits(level, c)) continue;
            // Marked before the recursion, so one search tries a category once and cannot send two
            // levels round in a circle.
            seen[c] = 1;
            if (owner[c] < 0 || self(self, static_cast<std::size_t>(owner[c]), seen)) {
                owner[c] = static_cast<int>(level);
                return true;
            }
        }
        return false;
    };
    // `seen` starts afresh for each level while `owner` carries over. A level that finds no place
    // even by moving others proves that no full assignment exists, so the search stops there.
    for (std::size_t level = 0; level < lengths.size(); ++level) {
        std::vector<char> seen(have.size(), 0);
        if (!place(place, level, seen)) return false;
    }
    return true;
}

}  // namespace

Result<LanguageContent> ContentCheck::read(const std::string& contentDir,
                                           const languages::Language& language) {
    using R = Result<LanguageContent>;
    // The categories come first because the islands are read against them: MapIsland::categories
    // holds indexes into this list. The first failure is passed on with its own message.
    auto categories = WordList::readLanguage(contentDir, language);
    if (!categories) return R::failure(categories.error().message);
    auto islands = IslandMap::readLanguage(contentDir, language, categories.value());
    if (!islands) return R::failure(islands.error().message);
    return LanguageContent{std::move(categories).value(), std::move(islands).value()};
}

// Takes the straight levels from the curve and counts each category's playable words by length,
// then lets assignable() decide whether every such level can have a category to itself. It adds at
// most one fault, and nothing for an island without straight levels.
void ContentCheck::checkStraightStart(const MapIsland& island, const LanguageContent& content,
                                      const DifficultyCurve& curve, int levels,
                                      ContentFindings& out) {
    std::vector<std::vector<int>> needs;
    int rows = 0;
    for (int level = 0; level < levels; ++level) {
        const LevelShape shape = curve.shape(island.number, level);
        if (!shape.straight) continue;
        needs.push_back({shape.columns, shape.columns + 1, shape.columns - 1});
        // The last straight level's row count becomes the number of words asked of each of them,
        // so the check rests on these levels sharing one row count.
        rows = shape.rows;
    }
    if (needs.empty()) return;
    const int tier = IslandMap::highestTier(island.number);
    std::vector<std::array<int, kLengths>> have;
    std::string counts;
    for (const std::size_t c : island.categories) {
        std::array<int, kLengths> byLength{};
        for (const CategoryWord& word : content.categories[c].words) {
            // Words above the island's tier cannot play here and are left out. The letter count is
            // the index, so no word may be longer than WordList::kMaxLetters.
            if (word.tier <= tier) ++byLength[utf8::letterCount(word.word)];
        }
        have.push_back(byLength);
        counts += (counts.empty() ? "" : ", ") + content.categories[c].slug + " " +
                  std::to_string(byLength[3]) + "/" + std::to_string(byLength[4]) + "/" +
                  std::to_string(byLength[5]);
    }
    if (assignable(needs, have, rows)) return;
    std::string lengths;
    for (const int length : needs.front())
        lengths += (lengths.empty() ? "" : ", ") + std::to_string(length);
    out.faults.push_back(
        "island " + std::to_string(island.number) + " opens with " + std::to_string(needs.size()) +
        " levels of " + std::to_string(rows) +
        " words in straight rows, each from another category: each needs a " + "category with " +
        std::to_string(rows) + " words (tier " + std::to_string(tier) + ") of one length, " +
        lengths + " letters in that order of preference; words of 3/4/5 letters now: " + counts);
}

ContentFindings ContentCheck::check(const LanguageContent& content,
                                    const languages::Language& language, int islands, int levels) {
    ContentFindings out;
    const std::string& code = language.code;

    std::array<int, 4> byTier{};
    int words = 0, clued = 0;
    std::map<std::string, std::string> homeOf;  // word -> the first category holding it
    for (const WordCategory& category : content.categories) {
        for (const CategoryWord& word : category.words) {
            ++words;
            // The clamp keeps an odd tier inside the four counters; slot 0 is counted but not
            // printed in the summary.
            ++byTier[static_cast<std::size_t>(std::clamp(word.tier, 0, 3))];
            // emplace() leaves an existing entry alone, so a third copy is still reported against
            // the first category. Repeats count in `words` and in the tiers all the same.
            const auto [home, fresh] = homeOf.emplace(word.word, category.slug);
            if (!fresh) {
                out.notes.push_back(place(category, word) + word.word + " is also in " +
                                    home->second + ".txt; a word belongs to one category");
            }
            if (word.soru.empty()) continue;
            ++clued;
            const std::vector<std::string> clueWords = ClueRules::words(word.soru, language);
            // The first related word settles it, so a clue gives at most one fault here, however
            // many of its words clash.
            for (const std::string& token : clueWords) {
                if (const auto why = StemRules::relation(language, token, word.word)) {
                    out.faults.push_back(place(category, word) + "the clue \"" + word.soru +
                                         "\" holds " + token + ": " + *why);
                    break;
                }
            }
            if (const auto why = ClueRules::unfinished(word.soru, language)) {
                out.faults.push_back(place(category, word) + "the clue \"" + word.soru + "\" " +
                                     *why);
            }
            for (const CategoryWord& other : category.words) {
                if (&other == &word) continue;
                if (ClueRules::names(clueWords, other.word, language)) {
                    out.notes.push_back(place(category, word) + "the clue \"" + word.soru +
                                        "\" names " + other.word +
                                        " of the same list; they will not share a level");
                    break;
                }
            }
        }
    }
    out.text = code + ": " + std::to_string(content.islands.size()) + " islands, " +
               std::to_string(content.categories.size()) + " categories, " + std::to_string(words) +
               " words (tier 1: " + std::to_string(byTier[1]) +
               ", 2: " + std::to_string(byTier[2]) + ", 3: " + std::to_string(byTier[3]) + "), " +
               std::to_string(clued) + " clued\n";
    if (static_cast<int>(content.islands.size()) != islands) {
        out.faults.push_back("islands.map has " + std::to_string(content.islands.size()) +
                             " islands; " + std::to_string(islands) + " are built");
    }

    const DifficultyCurve curve(islands, levels);
    for (const MapIsland& island : content.islands) {
        // Stops rather than skips, which relies on the map's islands standing in rising order of
        // number.
        if (island.number > islands) break;
        const int tier = IslandMap::highestTier(island.number);
        std::array<int, kLengths> demand{};
        int slots = 0, longest = 0;
        for (int level = 0; level < levels; ++level) {
            const LevelShape shape = curve.shape(island.number, level);
            const int cells = shape.rows * shape.columns;
            // The even split: as near the mean length as whole letters allow.
            const int base = cells / shape.words, longer = cells % shape.words;
            // A 5x5 grid with 6 words has 25 cells: base 4, longer 1, so five words of 4 letters
            // and one of 5. Lengths past the table are added to its last entry. The curve must
            // give every level at least one word, or the division above fails.
            demand[static_cast<std::size_t>(std::min<int>(base, kLengths - 1))] +=
                shape.words - longer;
            if (longer > 0)
                demand[static_cast<std::size_t>(std::min<int>(base + 1, kLengths - 1))] += longer;
            slots += shape.words;
            longest = std::max(longest, shape.maxLetters);
        }
        std::array<int, kLengths> supply{};
        std::set<std::string> distinct;
        int wasted = 0;
        // The island's categories take turns, so each plays about an even share of its slots;
        // a category with fewer words than half its share runs dry before the island ends.
        const int share =
            slots / static_cast<int>(std::max<std::size_t>(island.categories.size(), 1));
        std::string thin;
        for (const std::size_t c : island.categories) {
            int own = 0;
            for (const CategoryWord& word : content.categories[c].words) {
                const auto letters = static_cast<int>(utf8::letterCount(word.word));
                if (word.tier > tier || letters > longest) {
                    ++wasted;
                    continue;
                }
                ++own;
                // `own` counts the word for every category that holds it, the supply only once for
                // the island, so a word in two lists does not raise the island's total twice.
                if (distinct.insert(word.word).second) ++supply[static_cast<std::size_t>(letters)];
            }
            // The bar is half the share and half of that again, each rounded up: a share of 20
            // gives 10 + 5 = 15 words, a share of 7 gives 4 + 2 = 6.
            if (own < half(share) + half(half(share))) {
                thin += (thin.empty() ? "" : ", ") + content.categories[c].slug + " " +
                        std::to_string(own);
            }
        }
        if (!thin.empty()) {
            out.notes.push_back("island " + std::to_string(island.number) + ": each category " +
                                "plays about " + std::to_string(share) + " word slots; these " +
                                "have fewer than " +
                                std::to_string(half(share) + half(half(share))) +
                                " playable words and may run dry: " + thin);
        }
        const int have = static_cast<int>(distinct.size());
        const int need = half(slots);
        std::string line = code + " island " + std::to_string(island.number) + " \"" + island.name +
                           "\" (" + std::to_string(island.categories.size()) +
                           " categories, tier 1" + (tier > 1 ? "-" + std::to_string(tier) : "") +
                           ", 3-" + std::to_string(longest) + " letters): " + std::to_string(have) +
                           " words for " + std::to_string(slots) + " slots (" +
                           std::to_string(need) + " needed)";
        line += "; by length have/need";
        for (std::size_t length = WordList::kMinLetters;
             length <= static_cast<std::size_t>(longest); ++length) {
            // Shown for the writer only: a length that falls short raises no fault, as only the
            // totals are compared below. Rounding each length up can make these needs exceed
            // `need`: 3 and 3 slots give 2 + 2, but 6 slots give 3.
            const int needHere = half(demand[length]);
            line += " " + std::to_string(length) + ":" + std::to_string(supply[length]) + "/" +
                    std::to_string(needHere);
        }
        if (wasted > 0) line += "; " + std::to_string(wasted) + " unplayable here";
        // With 90 slots 45 distinct words are needed; an island with 40 is marked SHORT and the
        // fault asks for 5 more.
        if (have < need) {
            line += "  SHORT";
            out.faults.push_back("island " + std::to_string(island.number) + " \"" + island.name +
                                 "\" has " + std::to_string(have) + " playable words for " +
                                 std::to_string(slots) + " slots; add at least " +
                                 std::to_string(need - have) + " words of tier " +
                                 (tier == 1 ? "1" : "1-" + std::to_string(tier)) + " and 3-" +
                                 std::to_string(longest) + " letters");
        }
        out.text += line + "\n";
        checkStraightStart(island, content, curve, levels, out);
        if (wasted > 0) {
            out.notes.push_back("island " + std::to_string(island.number) + ": " +
                                std::to_string(wasted) + " words are of a tier above " +
                                std::to_string(tier) + " or longer than " +
                                std::to_string(longest) + " letters, so it never plays them");
        }
    }
    return out;
}

}  // namespace lettrail
