#include "common/LevelGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "common/ClueRules.h"
#include "common/DeterministicRandom.h"
#include "common/DifficultyCurve.h"
#include "common/LevelChecker.h"
#include "common/StackPlanner.h"
#include "common/StemRules.h"
#include "common/TrailPlanner.h"
#include "common/WordOrders.h"
#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr int kPlanBudget = 4000;     // paths tried per layout before other words are taken
constexpr int kTrailTries = 200;      // gravity-led layouts tried before stacked ones
constexpr int kStackTries = 3;        // stacked layouts tried for one word choice
constexpr int kStackBudget = 3000;    // shapes tried per stacked layout
constexpr int kStraightTries = 6;     // orders of the rows tried for one word choice
// With the limits above, one category can cost up to 3 word choices of 203 layouts each before the
// next category is tried.
constexpr int kTriesPerCategory = 3;  // word choices tried in one category
constexpr int kPickBudget = 20000;    // steps of the search for a word choice

std::string sizeText(int rows, int columns) {
    return std::to_string(rows) + "x" + std::to_string(columns);
}

std::string tierText(int tier) {
    return tier == 1 ? "tier 1" : "tiers 1-" + std::to_string(tier);
}

class Builder {
public:
    Builder(const LanguageContent& content, const languages::Language& language,
            const GeneratorOptions& options)
        : content_(content),
          language_(language),
          options_(options),
          random_(options.seed, language.code),
          conflicts_(content.categories.size()) {}

    // The straight levels of an island each need a category of their own with enough words of
    // one length, all within one category gap: chosen together before the island starts
    // (augmenting paths), or a greedy first choice could leave a later one no category. A row is
    // as long as the curve says where the category has the words, else one letter longer or,
    // last, shorter: the level stays straight, only its board widens or narrows.
    void planStraight(int island, const DifficultyCurve& curve, int levels) {
        planned_.clear();
        const MapIsland& map = content_.islands[static_cast<std::size_t>(island - 1)];
        std::vector<std::pair<int, LevelShape>> straight;
        for (int index = 0; index < levels; ++index) {
            const LevelShape shape = curve.shape(island, index);
            if (shape.straight) straight.emplace_back(index, shape);
        }
        if (straight.empty()) return;
        // The row length `category` can give `shape`; 0 none.
        auto rowLength = [&](std::size_t category, const LevelShape& shape) {
            for (const int columns : {shape.columns, shape.columns + 1, shape.columns - 1}) {
                const LevelShape row = withColumns(shape, columns);
                if (columns < 3 || !boxspacing::check(options_.board, row.rows, columns)) continue;
                int count = 0;
                for (std::size_t w = 0; w < content_.categories[category].words.size(); ++w) {
                    if (playable(island, category, w, row)) ++count;
                }
                if (count >= shape.words) return columns;
            }
            return 0;
        };
        std::map<std::size_t, std::size_t> owner;  // category -> index into straight
        auto place = [&](auto& self, std::size_t k, std::set<std::size_t>& seen) -> bool {
            for (const bool preferred : {true, false}) {
                for (const std::size_t category : map.categories) {
                    const int columns = rowLength(category, straight[k].second);
                    if (seen.count(category) || columns == 0 ||
                        (columns == straight[k].second.columns) != preferred) {
                        continue;
                    }
                    seen.insert(category);
                    const auto held = owner.find(category);
                    if (held == owner.end() || self(self, held->second, seen)) {
                        owner[category] = k;
                        return true;
                    }
                }
            }
            return false;
        };
        for (std::size_t k = 0; k < straight.size(); ++k) {
            std::set<std::size_t> seen;
            place(place, k, seen);  // a level left out takes whatever category fits then
        }
        for (const auto& [category, k] : owner) {
            planned_[straight[k].first] = {category, rowLength(category, straight[k].second)};
        }
    }

    /// `shape` as this island's plan lays it: a straight level's rows as long as its category
    /// gives them.
    LevelShape planned(int index, const LevelShape& shape) const {
        const auto plan = planned_.find(index);
        if (!shape.straight || plan == planned_.end()) return shape;
        return withColumns(shape, plan->second.second);
    }

    static LevelShape withColumns(LevelShape shape, int columns) {
        shape.columns = columns;
        shape.maxLetters = columns;
        return shape;
    }

    Result<LevelData> level(int island, int index, const LevelShape& shape) {
        const MapIsland& map = content_.islands[static_cast<std::size_t>(island - 1)];
        std::vector<std::size_t> order = categoryOrder(map);
        const auto planned = planned_.find(index);
        if (planned != planned_.end()) {
            const auto at = std::find(order.begin(), order.end(), planned->second.first);
            if (at != order.end()) std::rotate(order.begin(), at, at + 1);
        }
        for (const std::size_t category : order) {
            for (int attempt = 0; attempt < kTriesPerCategory; ++attempt) {
                const std::optional<std::vector<std::size_t>> words =
                    pickWords(island, category, shape);
                if (!words) break;
                std::optional<LevelData> data = layOut(island, index, shape, category, *words);
                if (!data) continue;
                keep(category, *words);
                return std::move(*data);
            }
        }
        return Result<LevelData>::failure(missing(island, index, shape));
    }

private:
    // [a][b]: a and b may not share a level; [a][a]: a's clue names its own stem.
    using Conflicts = std::vector<std::vector<char>>;

    void keep(std::size_t category, const std::vector<std::size_t>& words) {
        const WordCategory& source = content_.categories[category];
        lastPlayed_[source.name] = position_++;
        std::vector<std::string> set;
        for (const std::size_t w : words) {
            ++wordUse_[source.words[w].word];
            set.push_back(source.words[w].word);
        }
        sets_.insert(setKey(std::move(set)));
    }

    static std::string setKey(std::vector<std::string> words) {
        std::sort(words.begin(), words.end());
        std::string key;
        for (const std::string& word : words)
            key += word + ",";
        return key;
    }

    bool waiting(std::size_t category) const {
        const auto last = lastPlayed_.find(content_.categories[category].name);
        return last != lastPlayed_.end() &&
               position_ - last->second <= LevelGenerator::kCategoryGap;
    }

    // The island's categories that may play now, the least recently played first (never played
    // before any), ties in random order.
    std::vector<std::size_t> categoryOrder(const MapIsland& map) {
        std::vector<std::size_t> order;
        for (const std::size_t category : map.categories) {
            if (!waiting(category)) order.push_back(category);
        }
        random_.shuffle(order);
        auto lastOf = [&](std::size_t category) {
            const auto last = lastPlayed_.find(content_.categories[category].name);
            return last == lastPlayed_.end() ? -1 : last->second;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return lastOf(a) < lastOf(b); });
        return order;
    }

    int letters(std::size_t category, std::size_t word) const {
        return static_cast<int>(utf8::letterCount(content_.categories[category].words[word].word));
    }

    int uses(std::size_t category, std::size_t word) const {
        const auto use = wordUse_.find(content_.categories[category].words[word].word);
        return use == wordUse_.end() ? 0 : use->second;
    }

    // Whether a word may stand in a level of this shape on this island at all.
    bool playable(int island, std::size_t category, std::size_t word,
                  const LevelShape& shape) const {
        const CategoryWord& entry = content_.categories[category].words[word];
        const int length = letters(category, word);
        return entry.tier <= IslandMap::highestTier(island) && length >= 3 &&
               (shape.straight ? length == shape.columns : length <= shape.maxLetters) &&
               uses(category, word) < LevelGenerator::kWordLevels;
    }

    // Which words of a category may not share a level: one stem, or a clue that names the other.
    const Conflicts& conflicts(std::size_t category) {
        Conflicts& table = conflicts_[category];
        if (!table.empty()) return table;
        const std::vector<CategoryWord>& words = content_.categories[category].words;
        table.assign(words.size(), std::vector<char>(words.size(), 0));
        std::vector<std::vector<std::string>> clues;
        for (const CategoryWord& word : words)
            clues.push_back(ClueRules::words(word.soru, language_));
        for (std::size_t a = 0; a < words.size(); ++a) {
            // The diagonal: a clue holding its own word's stem (PECERA "Allí nada el pez").
            table[a][a] = ClueRules::names(clues[a], words[a].word, language_) ? 1 : 0;
            for (std::size_t b = a + 1; b < words.size(); ++b) {
                const bool clash =
                    StemRules::relation(language_, words[a].word, words[b].word).has_value() ||
                    ClueRules::names(clues[a], words[b].word, language_).has_value() ||
                    ClueRules::names(clues[b], words[a].word, language_).has_value();
                table[a][b] = table[b][a] = clash ? 1 : 0;
            }
        }
        return table;
    }

    // `shape.words` words of `category` whose letters fill the grid, everyday and least-used
    // first, that may share a level and were not played together before.
    std::optional<std::vector<std::size_t>> pickWords(int island, std::size_t category,
                                                      const LevelShape& shape) {
        const std::vector<CategoryWord>& words = content_.categories[category].words;
        const Conflicts& clash = conflicts(category);
        std::vector<std::size_t> candidates;
        for (std::size_t w = 0; w < words.size(); ++w) {
            // A clue that names its own word's stem is a fault of the list (--check-content
            // names it); the word waits until the clue is mended.
            if (playable(island, category, w, shape) && clash[w][w] == 0) candidates.push_back(w);
        }
        if (static_cast<int>(candidates.size()) < shape.words) return std::nullopt;
        random_.shuffle(candidates);
        // Then the lengths nearest the level's mean, so that long words are left for the levels
        // that need them.
        const int cells = shape.rows * shape.columns;
        auto off = [&](std::size_t w) {
            return std::abs(letters(category, w) * shape.words - cells);
        };
        std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
            if (words[a].tier != words[b].tier) return words[a].tier < words[b].tier;
            if (uses(category, a) != uses(category, b))
                return uses(category, a) < uses(category, b);
            return off(a) < off(b);
        });

        std::vector<std::size_t> chosen;
        int steps = kPickBudget;
        auto fresh = [&] {
            std::vector<std::string> set;
            for (const std::size_t w : chosen)
                set.push_back(words[w].word);
            return sets_.count(setKey(std::move(set))) == 0;
        };
        auto choose = [&](auto& self, std::size_t from, int rest) -> bool {
            const int left = shape.words - static_cast<int>(chosen.size());
            if (left == 0) return rest == 0 && fresh();
            if (rest < 3 * left || rest > shape.maxLetters * left || steps-- <= 0) return false;
            for (std::size_t i = from; i < candidates.size(); ++i) {
                const std::size_t word = candidates[i];
                const int length = letters(category, word);
                if (length > rest) continue;
                bool apart = true;
                for (const std::size_t other : chosen)
                    apart = apart && clash[word][other] == 0;
                if (!apart) continue;
                chosen.push_back(word);
                if (self(self, i + 1, rest - length)) return true;
                chosen.pop_back();
            }
            return false;
        };
        if (!choose(choose, 0, cells)) return std::nullopt;
        // The choice runs everyday-first; the list order is the planner's to make.
        return chosen;
    }

    // The words in rows, one a row, the bottom row traced first: every word is straight and can
    // be traced from the start, whatever is found first, as rows only ever drop whole.
    TrailPlan rowsPlan(const LevelShape& shape) {
        TrailPlan plan;
        for (int k = 0; k < shape.rows; ++k)
            plan.order.push_back(static_cast<std::size_t>(k));
        random_.shuffle(plan.order);
        for (int k = 0; k < shape.rows; ++k) {
            const int row = shape.rows - 1 - k;
            std::vector<GravityBoard::BoxId> path;
            for (int column = 0; column < shape.columns; ++column)
                path.push_back(row * shape.columns + column);
            plan.paths.push_back(std::move(path));
        }
        return plan;
    }

    // Whether a level opens with enough ways in: two words traceable on the full board on the
    // first islands, where a single way in reads as a riddle.
    static bool opensWell(int island, const LevelData& data) {
        if (island > LevelGenerator::kTraceableIslands) return true;
        const Result<TheGrid> grid = LevelFileCodec::parseGrid(data.levelarea);
        if (!grid) return false;
        const Result<WordOrders> orders = WordOrders::analyse(grid.value());
        if (!orders) return false;
        const std::size_t words = grid.value().lettrails.size();
        std::size_t open = 0;
        for (std::size_t w = 0; w < words; ++w) {
            if (orders.value().traceable({}, w)) ++open;
        }
        return open >= std::min<std::size_t>(2, words);
    }

    // A level of these words that the checker passes: no dead end, and, with an engine, played
    // through by it. Gravity-led layouts first, as they are the livelier; they often leave a
    // dead end on larger grids, where stacked layouts, free of dead ends by construction, take
    // over.
    std::optional<LevelData> layOut(int island, int index, const LevelShape& shape,
                                    std::size_t category, const std::vector<std::size_t>& words) {
        std::vector<int> lengths;
        for (const std::size_t w : words)
            lengths.push_back(letters(category, w));
        const int tries = shape.straight ? kStraightTries : kTrailTries + kStackTries;
        for (int attempt = 0; attempt < tries; ++attempt) {
            const std::optional<TrailPlan> plan =
                shape.straight ? std::optional<TrailPlan>(rowsPlan(shape))
                : attempt < kTrailTries
                    ? TrailPlanner::plan(shape.rows, shape.columns, lengths, random_, kPlanBudget)
                    : StackPlanner::plan(shape.rows, shape.columns, lengths, random_, kStackBudget);
            if (!plan) continue;
            LevelData data = build(island, index, shape, category, words, *plan);
            if (!opensWell(island, data)) continue;
            // The checker that guards the packaged files has the last word, so a planner bug
            // cannot ship.
            if (LevelChecker::checkLevel(data, options_.board, options_.engine).empty()) {
                return data;
            }
        }
        return std::nullopt;
    }

    // What the island lacks for this level, so that a list writer knows which words to add.
    std::string missing(int island, int index, const LevelShape& shape) {
        const MapIsland& map = content_.islands[static_cast<std::size_t>(island - 1)];
        const int tier = IslandMap::highestTier(island);
        std::string text = "island " + std::to_string(island) + " \"" + map.name + "\" level " +
                           std::to_string(index) + " (" + sizeText(shape.rows, shape.columns) +
                           ", " + std::to_string(shape.words) + " words of " +
                           (shape.straight ? std::to_string(shape.columns)
                                           : "3-" + std::to_string(shape.maxLetters)) +
                           " letters, " + tierText(tier) +
                           "): no category of the island can fill it; words still free (played "
                           "less than twice) by category and length:";
        std::string waitingOnes;
        for (const std::size_t category : map.categories) {
            std::map<int, int> byLength;
            int free = 0;
            for (std::size_t w = 0; w < content_.categories[category].words.size(); ++w) {
                if (!playable(island, category, w, shape)) continue;
                ++byLength[letters(category, w)];
                ++free;
            }
            text += " " + content_.categories[category].slug + " " + std::to_string(free);
            if (free > 0) {
                text += " (";
                bool first = true;
                for (const auto& [length, count] : byLength) {
                    text +=
                        (first ? "" : " ") + std::to_string(length) + ":" + std::to_string(count);
                    first = false;
                }
                text += ")";
            }
            text += ";";
            if (waiting(category)) {
                waitingOnes +=
                    (waitingOnes.empty() ? "" : ", ") + content_.categories[category].slug;
            }
        }
        if (!waitingOnes.empty()) {
            text += " played within the last " + std::to_string(LevelGenerator::kCategoryGap) +
                    " levels: " + waitingOnes + ";";
        }
        text.back() = '.';
        return text + " Add words of these lengths (or a category) to the island.";
    }

    LevelData build(int island, int index, const LevelShape& shape, std::size_t category,
                    const std::vector<std::size_t>& words, const TrailPlan& plan) const {
        const WordCategory& source = content_.categories[category];
        const GravityBoard names(shape.rows, shape.columns);
        TheGrid grid;
        grid.theGrid.assign(static_cast<std::size_t>(shape.rows),
                            std::vector<std::string>(static_cast<std::size_t>(shape.columns)));
        for (std::size_t k = 0; k < plan.paths.size(); ++k) {
            const CategoryWord& entry = source.words[words[plan.order[k]]];
            Lettrails trail{entry.word, entry.word, {}, entry.soru};
            for (std::size_t i = 0; i < plan.paths[k].size(); ++i) {
                const BoardCell cell = names.origin(plan.paths[k][i]);
                const auto r = static_cast<std::size_t>(cell.row);
                const auto c = static_cast<std::size_t>(cell.column);
                grid.theGrid[r][c] = utf8::letterAt(entry.word, i);
                trail.mapList.push_back(LevelFileCodec::boxName(r, c));
            }
            grid.lettrails.push_back(std::move(trail));
        }

        LevelData data;
        data.id = island * 1000 + index + 1;
        data.kategori = source.name;
        data.row = shape.rows;
        data.column = shape.columns;
        data.kelimeCount = static_cast<std::int32_t>(grid.lettrails.size());
        data.levelarea = LevelFileCodec::gridJson(grid);
        data.language = language_.code;
        return data;
    }

    const LanguageContent& content_;
    const languages::Language& language_;
    const GeneratorOptions& options_;
    DeterministicRandom random_;
    std::vector<Conflicts> conflicts_;
    std::map<std::string, int> wordUse_;     // word -> levels it plays in so far
    std::map<std::string, int> lastPlayed_;  // category name -> the position it last played at
    std::set<std::string> sets_;             // the word sets played so far (setKey)
    int position_ = 0;                       // levels built so far
    // A straight level of this island -> its category and row length.
    std::map<int, std::pair<std::size_t, int>> planned_;
};

}  // namespace

Status LevelGenerator::checkOptions(const GeneratorOptions& options) {
    if (options.islands < 1 || options.islands > kMaxCount) {
        return Status::failure("islands must be 1 to " + std::to_string(kMaxCount));
    }
    if (options.levels < 1 || options.levels > kMaxCount) {
        return Status::failure("levels must be 1 to " + std::to_string(kMaxCount));
    }
    if (options.curveIslands < 0 || options.curveIslands > kMaxCount) {
        return Status::failure("curve islands must be 0 to " + std::to_string(kMaxCount));
    }
    const DifficultyCurve curve(std::max(options.islands, options.curveIslands), options.levels);
    for (int island = 1; island <= options.islands; ++island) {
        for (int index = 0; index < options.levels; ++index) {
            const LevelShape shape = curve.shape(island, index);
            const Status spacing = boxspacing::check(options.board, shape.rows, shape.columns);
            if (!spacing) {
                return Status::failure(
                    "the " + sizeText(shape.rows, shape.columns) + " grid of island " +
                    std::to_string(island) + " level " + std::to_string(index) +
                    " breaks the neighbour rule on this board: " + spacing.error().message);
            }
        }
    }
    return success();
}

Result<LevelCatalog> LevelGenerator::generate(const LanguageContent& content,
                                              const languages::Language& language,
                                              const GeneratorOptions& options) {
    using R = Result<LevelCatalog>;
    const Status usable = checkOptions(options);
    if (!usable) return R::failure(usable.error().message);
    if (content.categories.empty()) return R::failure(language.code + ": no categories");
    if (static_cast<int>(content.islands.size()) < options.islands) {
        return R::failure(language.code + ": islands.map has " +
                          std::to_string(content.islands.size()) + " islands; " +
                          std::to_string(options.islands) + " are built");
    }
    for (const MapIsland& island : content.islands) {
        for (const std::size_t category : island.categories) {
            if (category >= content.categories.size()) {
                return R::failure(language.code + ": island " + std::to_string(island.number) +
                                  " names a category that was not read");
            }
        }
    }

    const DifficultyCurve curve(std::max(options.islands, options.curveIslands), options.levels);
    Builder builder(content, language, options);
    LevelCatalog catalog;
    for (int island = 1; island <= options.islands; ++island) {
        builder.planStraight(island, curve, options.levels);
        std::vector<LevelData>& levels = catalog[island];
        for (int index = 0; index < options.levels; ++index) {
            const LevelShape shape = builder.planned(index, curve.shape(island, index));
            Result<LevelData> level = builder.level(island, index, shape);
            // A thin category may lack the length mix one count needs but have it for the
            // count next to it; the curve bends by one word (two at the most, where the
            // language's words of the lengths asked run out late on an island) rather than the
            // build failing. The nearer counts come first, so a list that builds without the
            // further ones builds the same.
            for (const int step : {1, -1, 2, -2}) {
                LevelShape near = shape;
                near.words += step;
                const int cells = shape.rows * shape.columns;
                if (level || shape.straight || near.words * 3 > cells ||
                    near.words * shape.maxLetters < cells) {
                    continue;
                }
                Result<LevelData> second = builder.level(island, index, near);
                if (second) level = std::move(second);
            }
            if (!level) return R::failure(language.code + ": " + level.error().message);
            levels.push_back(std::move(level).value());
        }
    }
    return catalog;
}

std::string LevelGenerator::summary(const std::string& code, const LevelCatalog& catalog) {
    std::size_t levels = 0, words = 0;
    std::vector<std::pair<std::string, int>> sizes;  // in order of first use
    for (const auto& [island, list] : catalog) {
        for (const LevelData& level : list) {
            ++levels;
            // A negative count is taken as 0, as the cast would otherwise turn it into a huge
            // number.
            words += static_cast<std::size_t>(std::max(level.kelimeCount, 0));
            const std::string size = sizeText(level.row, level.column);
            // A linear search keeps the sizes in the order in which they first appear, which a map
            // sorted by text would lose.
            auto it = std::find_if(sizes.begin(), sizes.end(),
                                   [&](const auto& entry) { return entry.first == size; });
            if (it == sizes.end()) {
                sizes.emplace_back(size, 1);
            } else {
                ++it->second;
            }
        }
    }
    // Reads for example: TR: 2 islands, 10 levels, 45 words, grids 4x4 (6), 5x5 (4).
    std::string line = code + ": " + std::to_string(catalog.size()) + " islands, " +
                       std::to_string(levels) + " levels, " + std::to_string(words) +
                       " words, grids";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        line +=
            (i == 0 ? " " : ", ") + sizes[i].first + " (" + std::to_string(sizes[i].second) + ")";
    }
    return line;
}

}  // namespace lettrail
