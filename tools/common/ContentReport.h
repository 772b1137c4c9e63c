#pragma once
// ContentReport: how a language's levels read to a player who plays them in order, and the
// rules good content keeps. It works on a level file's catalog alone (the tiers, which only the
// word lists carry, come in as a table), so it reports on any file, packaged or downloaded.
//
// Figures per island: the grids, words a level, letters a word, the share of words bent when
// traced (in list order, on the board as it then stands), how many words can be traced at the
// start, the share of a level's words met in an earlier level, how many levels back its
// category was last played, the share of words with a clue, and the tiers where known.
//
// The rules (ruleNames() gives their names as the report prints them):
// - no level plays the same set of words as an earlier one;
// - a category comes back only after at least 5 levels of others (kCategoryGap);
// - a word is played in at most 2 levels of the file (kWordLevels);
// - in a level every word has a clue or none has, so the header never keeps a found word's clue;
// - no clue holds an answer of its level, or a word of the same stem (StemRules);
// - no two words of a level are of one stem, or a gender or number pair (StemRules);
// - a gentle start: island 1 has at most 10 levels of 3x3, its first 5 levels straight words;
// - no flat stretch longer than one island: from island 2 on every island grows over the one
//   before in board cells, words a level, letters a word or the share of bent words
//   (thresholds kGrowth*);
// - on islands 1 to 3 at least two words can be traced at every level's start;
// - tiers, where the lists give them: islands 1-5 tier 1 only, tier 3 from island 15 on;
// - no clue is left unfinished ("In Ägypten stehen große"; ClueRules);
// - with the island map: every island plays only its own categories (its theme);
// - with the lists: the spelling dictionary knows 97 % of the words, or accepted.txt lists them
//   (SpellCoverage; the findings come in ready, as the check runs a program).
//
// Deterministic: the same catalog gives the same text, byte for byte.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/LanguageContent.h"
#include "common/Languages.h"
#include "common/SpellCoverage.h"
#include "common/WordList.h"
#include "levels/LevelData.h"

namespace lettrail {

/// The tier of each upper-cased word (1 everyday, 2 known, 3 rare); words not in it have none.
using WordTiers = std::map<std::string, int>;

/// What the word lists tell beyond the level file; every part may be empty.
struct ListFacts {
    WordTiers tiers;
    /// Island -> the display names of its categories (islands.map); an island not in it is
    /// not held to a theme.
    std::map<std::int32_t, std::set<std::string>> themes;
    bool spellChecked = false;  ///< whether `spelling` holds findings
    SpellFindings spelling;
};

/// One level, as measured.
struct LevelFigures {
    std::int32_t island = 0;
    std::int32_t index = 0;  ///< in its island, from 0
    std::int32_t id = 0;
    int rows = 0;
    int columns = 0;
    int words = 0;
    int letters = 0;              ///< of all its words
    int bent = 0;                 ///< words not in one row or one column when traced in list order
    int traceable = 0;            ///< words that can be traced on the board as it drops
    int met = 0;                  ///< words played in an earlier level
    int clued = 0;                ///< words with a non-blank clue
    int categoryGap = -1;         ///< levels since its category was last played; -1 the first time
    int tiers[4] = {0, 0, 0, 0};  ///< words by tier; [0] without a tier
};

/// One island: the sums of its levels and what the table shows.
struct IslandFigures {
    std::int32_t island = 0;
    int levels = 0;
    std::string grids;  ///< "3x3" or, for several sizes, the most used and their count: "5x4 +3"
    int cells = 0;
    int words = 0;
    int letters = 0;
    int bent = 0;
    int traceable = 0;
    int fewestTraceable = 0;
    int met = 0;
    int clued = 0;
    int mixedClueLevels = 0;   ///< levels where some words have a clue and some none
    int closestCategory = -1;  ///< the smallest categoryGap of its levels; -1 none came back
    int tiers[4] = {0, 0, 0, 0};
};

/// A whole file.
struct ContentFigures {
    std::string language;
    std::vector<LevelFigures> levels;  ///< in play order
    std::vector<IslandFigures> islands;
    std::size_t distinctWords = 0;
    std::size_t wordSlots = 0;
    std::string mostPlayedWord;
    int mostPlayedCount = 0;
};

/// One rule's breaches.
struct RuleBreach {
    std::string rule;                 ///< one of ruleNames()
    std::vector<std::string> places;  ///< one line per breach, naming the level(s)
};

class ContentReport {
public:
    ContentReport() = delete;

    static constexpr int kCategoryGap = 5;
    static constexpr int kWordLevels = 2;
    static constexpr int kGentleSquareLevels = 10;
    static constexpr int kStraightLevels = 5;
    static constexpr int kTraceableIslands = 3;
    /// Growth an island needs over the one before, in means a level (a word for the letters
    /// and the bent share): one board cell, a fifth of a word, a tenth of a letter, 5 points
    /// of bent words.
    static constexpr double kGrowthCells = 1.0;
    static constexpr double kGrowthWords = 0.2;
    static constexpr double kGrowthLetters = 0.1;
    static constexpr double kGrowthBent = 0.05;

    /// The tiers the word lists give; a word with tiers in two categories keeps the lower.
    static WordTiers tiersOf(const std::vector<WordCategory>& categories);

    /// The tiers and island themes of `content` (no spelling findings).
    static ListFacts factsOf(const LanguageContent& content);

    /// The figures of `catalog`, the levels of `language`; `tiers` may be empty.
    static ContentFigures measure(const LevelCatalog& catalog, const languages::Language& language,
                                  const WordTiers& tiers = {});

    /// The rules `catalog` breaks, in the order of ruleNames(); empty when it keeps them all.
    static std::vector<RuleBreach> breaches(const LevelCatalog& catalog,
                                            const languages::Language& language,
                                            const ListFacts& facts = {});
    /// breaches() with the tiers alone.
    static std::vector<RuleBreach> breaches(const LevelCatalog& catalog,
                                            const languages::Language& language,
                                            const WordTiers& tiers);

    /// The names of the rules, as breaches() and the report print them.
    static std::vector<std::string> ruleNames();

    /// The per-island table and the file's key figures, as text lines.
    static std::string table(const ContentFigures& figures);

    /// The breaches as text: a line per rule with its count, then at most `shown` of its places
    /// (all when 0), "FILE: keeps every rule" when there are none.
    static std::string describe(const std::string& file, const std::vector<RuleBreach>& breaches,
                                std::size_t shown);
};

}  // namespace lettrail
