/*
 * Measures the readable levels of a catalog and holds the figures against the content rules.
 * readLevel() replays one grid, measureAll() runs it over the catalog in play order and adds up
 * the island and overall figures, and breaches() goes through that result to collect broken rules.
 * measure() and table() deal with the figures alone, and describe() turns breaches into text. A
 * level that cannot be read drops out of the figures, so a place in the measured list and a place
 * in the catalog can differ.
 */
#include "common/ContentReport.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "common/ClueRules.h"
#include "common/GravityBoard.h"
#include "common/IslandMap.h"
#include "common/StemRules.h"
#include "common/WordOrders.h"
#include "levels/LevelFileCodec.h"
#include "platform/TextCase.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr int kMixedTierIslands = IslandMap::kEverydayIslands;  // islands 1..5: tier 1 only
constexpr int kRareFromIsland = IslandMap::kRareFromIsland;     // tier 3 from here on

// These texts are both the keys under which breaches() files its findings and the names it hands
// out. A rule must also stand in ruleNames(), or its findings are dropped at the end.
const char* const kRuleWordSet = "no word set played twice";
const char* const kRuleCategory = "no category back within 5 levels";
const char* const kRuleWordLevels = "a word in at most 2 levels";
const char* const kRuleClueCoverage = "every word of a level clued, or none";
const char* const kRuleClueAnswer = "no clue holds an answer of its level or its stem";
const char* const kRuleStem = "no two words of a level of one stem";
const char* const kRuleGentle = "a gentle start";
const char* const kRuleFlat = "no flat stretch longer than one island";
const char* const kRuleTraceable = "two words traceable at the start on islands 1-3";
const char* const kRuleTiers = "tiers by island";
const char* const kRuleUnfinished = "no clue left unfinished";
const char* const kRuleThemes = "each island plays its own categories";
const char* const kRuleSpelling =
    "the dictionary knows 97 % of the words, or accepted.txt lists them";

std::string place(const LevelFigures& level) {
    return "island " + std::to_string(level.island) + " level " + std::to_string(level.index) +
           " (id " + std::to_string(level.id) + ")";
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

std::string fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Whole per cent in integers, halves rounded up: 1 of 8 gives (200 + 8) / 16 = 13. A whole of 0
// gives "-", so nothing measured does not look like a measured 0.
std::string percent(int part, int whole) {
    return whole > 0 ? std::to_string((200 * part + whole) / (2 * whole)) : "-";
}

// One level's grid with the parts the figures need; nullopt when it cannot be read (the
// playability check reports that).
struct ReadLevel {
    LevelFigures figures;
    std::vector<std::string> words;
    // Parallel to `words`, in the grid's word order; an empty text is a word without a clue.
    std::vector<std::string> clues;
};

// Plays the words in the grid's order on a GravityBoard and measures each as it lies at its turn.
// The empty checks come first because the column count is taken from the first row.
std::optional<ReadLevel> readLevel(std::int32_t island, std::size_t index, const LevelData& level,
                                   const WordTiers& tiers) {
    const Result<TheGrid> parsed = LevelFileCodec::parseGrid(level.levelarea);
    if (!parsed || parsed.value().theGrid.empty() || parsed.value().theGrid[0].empty()) {
        return std::nullopt;
    }
    const TheGrid& grid = parsed.value();
    ReadLevel out;
    LevelFigures& f = out.figures;
    f.island = island;
    f.index = static_cast<std::int32_t>(index);
    f.id = level.id;
    f.rows = static_cast<int>(grid.theGrid.size());
    f.columns = static_cast<int>(grid.theGrid[0].size());
    f.words = static_cast<int>(grid.lettrails.size());

    // Boxes are numbered row by row, so with 4 columns the box at row 1, column 2 is 6. A word's
    // mapList gives names while the board works with these numbers.
    std::map<std::string, GravityBoard::BoxId> ids;
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
            ids.emplace(
                LevelFileCodec::boxName(static_cast<std::size_t>(r), static_cast<std::size_t>(c)),
                r * f.columns + c);
        }
    }
    GravityBoard board(f.rows, f.columns);
    for (const Lettrails& word : grid.lettrails) {
        out.words.push_back(word.realWord);
        out.clues.push_back(utf8::trim(word.soru));
        f.letters += static_cast<int>(utf8::letterCount(word.realWord));
        if (!out.clues.back().empty()) ++f.clued;
        const auto tier = tiers.find(word.realWord);
        ++f.tiers[tier == tiers.end() ? 0 : std::clamp(tier->second, 0, 3)];

        std::vector<GravityBoard::BoxId> boxes;
        std::set<int> rows, columns;
        for (const std::string& name : word.mapList) {
            const auto id = ids.find(name);
            if (id == ids.end()) continue;
            boxes.push_back(id->second);
            // Asks for the cell the box holds now, with the earlier words removed, not the cell
            // its name gives, so a word is judged by the shape it has when its turn comes.
            if (const auto cell = board.cellOf(id->second)) {
                rows.insert(cell->row);
                columns.insert(cell->column);
            }
        }
        // A word within one row or one column is straight; only one that spans several of both is
        // bent.
        if (rows.size() > 1 && columns.size() > 1) ++f.bent;
        // Comes after the measuring, which needs these boxes still on the board; the next word is
        // then measured without them.
        board.remove(boxes);
    }
    const Result<WordOrders> orders = WordOrders::analyse(grid);
    if (orders) {
        for (std::size_t w = 0; w < grid.lettrails.size(); ++w) {
            // With no word played yet, this counts the words open at the very start. If the
            // analysis fails nothing is counted, and on the early islands a level with words then
            // breaks the traceable rule.
            if (orders.value().traceable({}, w)) ++f.traceable;
        }
    }
    return out;
}

// `figures.levels` and `levels` grow together, so one index serves both; the second also keeps the
// words and clues that the rules look at.
struct Measured {
    ContentFigures figures;
    std::vector<ReadLevel> levels;
};

// Plays, last categories and the position run through the whole catalog, not island by island, so
// a word from island 1 counts as met on island 2. The catalog's order is taken as the order of
// play.
Measured measureAll(const LevelCatalog& catalog, const languages::Language& language,
                    const WordTiers& tiers) {
    Measured out;
    ContentFigures& figures = out.figures;
    figures.language = language.code;
    std::map<std::string, int> plays;
    std::vector<std::string> firstOrder;  // words in the order first played
    std::map<std::string, int> lastCategory;
    int position = 0;
    for (const auto& [island, levels] : catalog) {
        IslandFigures isl;
        isl.island = island;
        std::map<std::string, int> sizes;
        // `position` moves on for an unreadable level too, so a category gap counts the catalog's
        // levels, though the words and category of the unreadable one are not recorded.
        for (std::size_t i = 0; i < levels.size(); ++i, ++position) {
            std::optional<ReadLevel> read = readLevel(island, i, levels[i], tiers);
            if (!read) continue;
            LevelFigures& f = read->figures;
            for (const std::string& word : read->words) {
                // The count is tested before this use is added: the first use goes to firstOrder,
                // and each later one, even within the same level, is `met`.
                if (plays[word]++ > 0) {
                    ++f.met;
                } else {
                    firstOrder.push_back(word);
                }
            }
            const auto last = lastCategory.find(levels[i].kategori);
            // A gap of 1 is the very next level. The old position must be read before the line
            // below replaces it.
            if (last != lastCategory.end()) f.categoryGap = position - last->second;
            lastCategory[levels[i].kategori] = position;

            ++isl.levels;
            ++sizes[std::to_string(f.rows) + "x" + std::to_string(f.columns)];
            isl.cells += f.rows * f.columns;
            isl.words += f.words;
            isl.letters += f.letters;
            isl.bent += f.bent;
            isl.traceable += f.traceable;
            // The first readable level sets the minimum; comparing it with a starting 0 would keep
            // the minimum at 0 for good.
            isl.fewestTraceable =
                isl.levels == 1 ? f.traceable : std::min(isl.fewestTraceable, f.traceable);
            isl.met += f.met;
            isl.clued += f.clued;
            if (f.clued > 0 && f.clued < f.words) ++isl.mixedClueLevels;
            if (f.categoryGap > 0 &&
                (isl.closestCategory < 0 || f.categoryGap < isl.closestCategory)) {
                isl.closestCategory = f.categoryGap;
            }
            for (int t = 0; t < 4; ++t)
                isl.tiers[t] += f.tiers[t];
            figures.wordSlots += static_cast<std::size_t>(f.words);
            // The copy comes before the move, because `f` refers into *read, which the next line
            // moves from.
            figures.levels.push_back(f);
            out.levels.push_back(std::move(*read));
        }
        // The most used size; a tie goes to the first in text order, so the text is stable.
        std::string most;
        int count = 0;
        for (const auto& [size, uses] : sizes) {
            if (uses > count) {
                most = size;
                count = uses;
            }
        }
        // "5x5 +2" says that 5x5 is the most used size and two other sizes occur.
        isl.grids = sizes.size() <= 1 ? most : most + " +" + std::to_string(sizes.size() - 1);
        figures.islands.push_back(std::move(isl));
    }
    figures.distinctWords = plays.size();
    // Goes by first play, not by the map's text order, so among equally played words the one met
    // first is named.
    for (const std::string& word : firstOrder) {
        if (plays[word] > figures.mostPlayedCount) {
            figures.mostPlayedWord = word;
            figures.mostPlayedCount = plays[word];
        }
    }
    return out;
}

// The culture matters: in Turkish "i" becomes "İ", and a clue upper-cased by another language's
// rules would not match its answer.
std::string upper(std::string_view text, const languages::Language& language) {
    return textcase::toUpper(text, language.culture);
}

// The runs of letters of `text` (upper-cased), the words a clue is read as.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::u32string run;
    // Ends the current run if there is one, so two separators in a row give no empty word: "DON'T
    // 2" becomes DON and T.
    auto close = [&] {
        if (!run.empty()) words.push_back(utf8::encode(run));
        run.clear();
    };
    for (const char32_t letter : utf8::decode(text)) {
        // Case marks letters: anything with an upper and a lower form, and every letter the
        // languages use, is part of a word; digits, blanks and punctuation are not.
        const std::string one = utf8::encode(letter);
        const bool isLetter = textcase::toLower(one, "") != textcase::toUpper(one, "");
        if (isLetter) {
            run += letter;
        } else {
            close();
        }
    }
    close();
    return words;
}

double mean(int sum, int count) {
    return count > 0 ? static_cast<double>(sum) / count : 0.0;
}

// One measure rising far enough will do, and a drop in another does not cancel it. Cells and words
// are averaged per level, letters and bent words per word, so islands with different numbers of
// levels can be compared.
bool grows(const IslandFigures& before, const IslandFigures& after) {
    return mean(after.cells, after.levels) - mean(before.cells, before.levels) >=
               ContentReport::kGrowthCells ||
           mean(after.words, after.levels) - mean(before.words, before.levels) >=
               ContentReport::kGrowthWords ||
           mean(after.letters, after.words) - mean(before.letters, before.words) >=
               ContentReport::kGrowthLetters ||
           mean(after.bent, after.words) - mean(before.bent, before.words) >=
               ContentReport::kGrowthBent;
}

}  // namespace

std::vector<std::string> ContentReport::ruleNames() {
    return {kRuleWordSet,    kRuleCategory, kRuleWordLevels, kRuleClueCoverage, kRuleClueAnswer,
            kRuleStem,       kRuleGentle,   kRuleFlat,       kRuleTraceable,    kRuleTiers,
            kRuleUnfinished, kRuleThemes,   kRuleSpelling};
}

// A word in several lists takes its lowest tier: 3 in one and 1 in another gives 1. Entries of
// tier 0 are passed over, so a word with no other tier is missing from the result and the tier
// rule does not judge it.
WordTiers ContentReport::tiersOf(const std::vector<WordCategory>& categories) {
    WordTiers tiers;
    for (const WordCategory& category : categories) {
        for (const CategoryWord& word : category.words) {
            if (word.tier == 0) continue;
            const auto [it, fresh] = tiers.emplace(word.word, word.tier);
            if (!fresh) it->second = std::min(it->second, word.tier);
        }
    }
    return tiers;
}

ListFacts ContentReport::factsOf(const LanguageContent& content) {
    ListFacts facts;
    facts.tiers = tiersOf(content.categories);
    for (const MapIsland& island : content.islands) {
        // The entry is made even when no category follows, so an island without any has an empty
        // set and each of its levels breaks the theme rule. Names are stored because a level
        // carries its category's name, not an index.
        auto& names = facts.themes[island.number];
        for (const std::size_t c : island.categories) {
            if (c < content.categories.size()) names.insert(content.categories[c].name);
        }
    }
    return facts;
}

// For a caller with tiers alone: `themes` stays empty, which switches the theme rule off.
std::vector<RuleBreach> ContentReport::breaches(const LevelCatalog& catalog,
                                                const languages::Language& language,
                                                const WordTiers& tiers) {
    ListFacts facts;
    facts.tiers = tiers;
    return breaches(catalog, language, facts);
}

ContentFigures ContentReport::measure(const LevelCatalog& catalog,
                                      const languages::Language& language, const WordTiers& tiers) {
    return measureAll(catalog, language, tiers).figures;
}

// Works in passes: the levels in order, then words over the whole catalog, then islands against
// their neighbours, then spelling. Each finding is filed under its rule through `breach`, and the
// last loop puts the rules in order.
std::vector<RuleBreach> ContentReport::breaches(const LevelCatalog& catalog,
                                                const languages::Language& language,
                                                const ListFacts& facts) {
    const WordTiers& tiers = facts.tiers;
    const Measured measured = measureAll(catalog, language, tiers);
    std::map<std::string, std::vector<std::string>> found;
    auto breach = [&](const char* rule, std::string where) {
        found[rule].push_back(std::move(where));
    };

    std::map<std::string, std::size_t> sets;  // sorted words -> the level that played them first
    std::map<std::string, std::vector<std::int32_t>> wordLevels;
    std::vector<std::string> firstOrder;
    std::map<std::string, std::size_t> lastOfCategory;
    // Counts measured levels only and so indexes measured.levels, unlike the position in
    // measureAll(), which counts the catalog's levels.
    std::size_t position = 0;
    for (const ReadLevel& level : measured.levels) {
        const LevelFigures& f = level.figures;
        const std::string here = place(f);

        std::vector<std::string> sorted = level.words;
        std::sort(sorted.begin(), sorted.end());
        // The words are sorted first, so "CAT, DOG" and "DOG, CAT" are one set. The first level
        // stays in the map, and a third play is again reported against it.
        const auto [first, fresh] = sets.emplace(joined(sorted), position);
        if (!fresh) {
            breach(kRuleWordSet, here + " plays " + joined(sorted) + " again, as " +
                                     place(measured.levels[first->second].figures));
        }
        if (f.categoryGap > 0 && f.categoryGap <= kCategoryGap) {
            // f.index is the level's place in its island's catalog list, so this finds the right
            // level even when unreadable ones before it were left out.
            const LevelData& data = catalog.at(f.island)[static_cast<std::size_t>(f.index)];
            const auto last = lastOfCategory.find(data.kategori);
            breach(kRuleCategory,
                   here + " plays \"" + data.kategori + "\" " + std::to_string(f.categoryGap) +
                       " levels after " +
                       (last != lastOfCategory.end() ? place(measured.levels[last->second].figures)
                                                     : std::string("an earlier level")));
        }
        // Set after the check above, which has to name the earlier level and not this one.
        lastOfCategory[catalog.at(f.island)[static_cast<std::size_t>(f.index)].kategori] = position;
        for (const std::string& word : level.words) {
            auto& ids = wordLevels[word];
            if (ids.empty()) firstOrder.push_back(word);
            ids.push_back(f.id);
        }

        if (f.clued > 0 && f.clued < f.words) {
            std::vector<std::string> bare;
            for (std::size_t w = 0; w < level.words.size(); ++w) {
                if (level.clues[w].empty()) bare.push_back(level.words[w]);
            }
            breach(kRuleClueCoverage, here + ": " + std::to_string(f.clued) + " of " +
                                          std::to_string(f.words) + " words have a clue; " +
                                          joined(bare) + " none");
        }
        for (std::size_t w = 0; w < level.words.size(); ++w) {
            if (level.clues[w].empty()) continue;
            bool named = false;
            // Each word of the clue is held against all answers of the level, not just its own.
            // Upper-casing comes first because the answers are in upper case.
            for (const std::string& token : wordsOf(upper(level.clues[w], language))) {
                for (const std::string& answer : level.words) {
                    const auto why = StemRules::relation(language, token, answer);
                    if (!why) continue;
                    breach(kRuleClueAnswer,
                           here + ": the clue of " + level.words[w] + " \"" + level.clues[w] +
                               "\" holds " + token + " (" +
                               (token == answer ? "the answer " + answer : answer + ": " + *why) +
                               ")");
                    named = true;
                    break;
                }
                if (named) break;  // one breach a clue says enough
            }
        }
        for (std::size_t w = 0; w < level.words.size(); ++w) {
            if (level.clues[w].empty()) continue;
            // Takes the clue as written, since in German the case of the last word decides whether
            // it hangs.
            if (const auto why = ClueRules::unfinished(level.clues[w], language)) {
                breach(kRuleUnfinished, here + ": the clue of " + level.words[w] + " \"" +
                                            level.clues[w] + "\" " + *why);
            }
        }
        const auto theme = facts.themes.find(f.island);
        const std::string& kategori =
            catalog.at(f.island)[static_cast<std::size_t>(f.index)].kategori;
        // Empty themes mean there is no map to judge by. Once there is one, an island it does not
        // list breaks the rule too.
        if (!facts.themes.empty() &&
            (theme == facts.themes.end() || theme->second.count(kategori) == 0)) {
            breach(kRuleThemes, here + " plays \"" + kategori + "\", which islands.map does not " +
                                    "give island " + std::to_string(f.island));
        }
        for (std::size_t a = 0; a < level.words.size(); ++a) {
            for (std::size_t b = a + 1; b < level.words.size(); ++b) {
                if (const auto why =
                        StemRules::relation(language, level.words[a], level.words[b])) {
                    breach(kRuleStem, here + ": " + *why);
                }
            }
        }
        if (f.island == 1 && f.index < kStraightLevels && f.bent > 0) {
            breach(kRuleGentle, here + ": " + std::to_string(f.bent) + " of " +
                                    std::to_string(f.words) + " words are bent");
        }
        // A level of a single word needs only that one to be traceable: min(2, 1) = 1.
        if (f.island <= kTraceableIslands && f.traceable < std::min(2, f.words)) {
            breach(kRuleTraceable, here + ": " + std::to_string(f.traceable) + " of " +
                                       std::to_string(f.words) +
                                       " words can be traced at the start");
        }
        if (!tiers.empty()) {
            for (const std::string& word : level.words) {
                const auto tier = tiers.find(word);
                if (tier == tiers.end()) continue;
                // A tier 2 or 3 word on an everyday island falls into the first case, a tier 3
                // word on a later island before kRareFromIsland into the second, so a word gives
                // at most one line.
                if (f.island <= kMixedTierIslands && tier->second != 1) {
                    breach(kRuleTiers, here + ": " + word + " is tier " +
                                           std::to_string(tier->second) + " on island " +
                                           std::to_string(f.island) + " (tier 1 only up to " +
                                           std::to_string(kMixedTierIslands) + ")");
                } else if (f.island < kRareFromIsland && tier->second == 3) {
                    breach(kRuleTiers, here + ": " + word + " is tier 3 before island " +
                                           std::to_string(kRareFromIsland));
                }
            }
        }
        ++position;
    }
    for (const std::string& word : firstOrder) {
        const auto& ids = wordLevels[word];
        if (static_cast<int>(ids.size()) <= kWordLevels) continue;
        std::string list;
        // The message names the first six ids in play order and stands "..." for the rest.
        for (std::size_t i = 0; i < ids.size() && i < 6; ++i)
            list += (i == 0 ? "" : ", ") + std::to_string(ids[i]);
        if (ids.size() > 6) list += " ...";
        breach(kRuleWordLevels,
               word + " is played in " + std::to_string(ids.size()) + " levels (ids " + list + ")");
    }

    const auto& islands = measured.figures.islands;
    if (!islands.empty() && islands.front().island == 1) {
        int squares = 0;
        for (const LevelFigures& f : measured.figures.levels) {
            if (f.island == 1 && f.rows == 3 && f.columns == 3) ++squares;
        }
        if (squares > kGentleSquareLevels) {
            // Put in front of the lines of single levels, so the finding about the whole island
            // still shows when describe() cuts the list short.
            found[kRuleGentle].insert(found[kRuleGentle].begin(),
                                      "island 1 has " + std::to_string(squares) +
                                          " levels of 3x3; at most " +
                                          std::to_string(kGentleSquareLevels));
        }
    }
    // Each island is compared with the one before it. If islands 5 and 6 bring no growth after 4
    // but 7 does, `end` runs on to 6, one breach says "islands 4 to 6", and the walk resumes at 7.
    // A single island without growth is reported as well, as a stretch of two.
    for (std::size_t i = 1; i < islands.size();) {
        if (grows(islands[i - 1], islands[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end + 1 < islands.size() && !grows(islands[end], islands[end + 1]))
            ++end;
        breach(kRuleFlat, "islands " + std::to_string(islands[i - 1].island) + " to " +
                              std::to_string(islands[end].island) +
                              ": no growth in cells, words, letters or bent words");
        i = end + 1;
    }

    // Gives one summary line and then one for each unknown word, so the rule's count of places is
    // the unknown words plus one.
    if (facts.spellChecked && !SpellCoverage::keeps(facts.spelling)) {
        const SpellFindings& spell = facts.spelling;
        breach(kRuleSpelling, std::to_string(spell.known) + " of " + std::to_string(spell.words) +
                                  " words known, " + std::to_string(spell.accepted) +
                                  " accepted: " +
                                  percent(static_cast<int>(spell.known + spell.accepted),
                                          static_cast<int>(spell.words)) +
                                  " %; " + std::to_string(spell.unknown.size()) +
                                  " words neither known nor in accepted.txt");
        for (const std::string& word : spell.unknown)
            breach(kRuleSpelling, word + " is unknown to the dictionary and not accepted");
    }

    std::vector<RuleBreach> out;
    // Going by ruleNames() rather than by the map's text order gives a fixed order of rules; those
    // without a finding are left out.
    for (const std::string& rule : ruleNames()) {
        auto it = found.find(rule);
        if (it != found.end()) out.push_back(RuleBreach{rule, std::move(it->second)});
    }
    return out;
}

std::string ContentReport::table(const ContentFigures& figures) {
    std::string text;
    // Pads on the left by letters, not bytes, so text with multi-byte letters still lines up. A
    // value wider than its column is kept whole and shifts the rest of the line.
    auto cell = [](std::string value, std::size_t width) {
        const std::size_t letters = utf8::letterCount(value);
        return std::string(letters < width ? width - letters : 0, ' ') + value;
    };
    bool anyTier = false;
    for (const IslandFigures& island : figures.islands) {
        anyTier = anyTier || island.tiers[1] + island.tiers[2] + island.tiers[3] > 0;
    }
    text += figures.language +
            ": island levels   grids words/lvl letters/wd bent% start(min) met% cat.gap clued% "
            "mixed" +
            (anyTier ? "   tier1/2/3%" : "") + "\n";
    for (const IslandFigures& island : figures.islands) {
        // The widths follow the header's column texts with their leading blanks; a change to one
        // needs the same change to the other. The first, 10, fits a two-letter language code and
        // ": island".
        std::string line = cell(std::to_string(island.island), 10);
        line += cell(std::to_string(island.levels), 7);
        line += cell(island.grids, 8);
        line += cell(fixed(mean(island.words, island.levels), 1), 10);
        line += cell(fixed(mean(island.letters, island.words), 2), 11);
        line += cell(percent(island.bent, island.words), 6);
        line += cell(fixed(mean(island.traceable, island.levels), 1) + " (" +
                         std::to_string(island.fewestTraceable) + ")",
                     11);
        line += cell(percent(island.met, island.words), 5);
        line += cell(island.closestCategory < 0 ? "-" : std::to_string(island.closestCategory), 8);
        line += cell(percent(island.clued, island.words), 7);
        line += cell(std::to_string(island.mixedClueLevels), 6);
        if (anyTier) {
            // Shares are taken of the words with a known tier: 10 of tier 1, 5 of tier 2 and 5
            // without one give 67/33/0.
            const int known = island.tiers[1] + island.tiers[2] + island.tiers[3];
            line += cell(known == 0 ? "-"
                                    : percent(island.tiers[1], known) + "/" +
                                          percent(island.tiers[2], known) + "/" +
                                          percent(island.tiers[3], known),
                         13);
        }
        text += line + "\n";
    }
    const double uses = figures.distinctWords > 0 ? static_cast<double>(figures.wordSlots) /
                                                        static_cast<double>(figures.distinctWords)
                                                  : 0.0;
    text += figures.language + ": " + std::to_string(figures.levels.size()) + " levels, " +
            std::to_string(figures.wordSlots) + " word slots, " +
            std::to_string(figures.distinctWords) + " distinct words (" + fixed(uses, 1) +
            " levels a word; " + figures.mostPlayedWord + " in " +
            std::to_string(figures.mostPlayedCount) + ")\n";
    return text;
}

std::string ContentReport::describe(const std::string& file,
                                    const std::vector<RuleBreach>& breaches, std::size_t shown) {
    if (breaches.empty()) return file + ": keeps every rule\n";
    std::string text;
    for (const RuleBreach& breach : breaches) {
        text += file + ": breaks \"" + breach.rule + "\": " + std::to_string(breach.places.size()) +
                (breach.places.size() == 1 ? " time\n" : " times\n");
        // A `shown` of 0 sets no limit. With 12 places and a limit of 5, five lines are followed
        // by "... and 7 more".
        const std::size_t count =
            shown == 0 ? breach.places.size() : std::min(shown, breach.places.size());
        for (std::size_t i = 0; i < count; ++i)
            text += "  " + breach.places[i] + "\n";
        if (count < breach.places.size()) {
            text += "  ... and " + std::to_string(breach.places.size() - count) + " more\n";
        }
    }
    return text;
}

}  // namespace lettrail
