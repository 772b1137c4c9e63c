#include "common/LevelGenerator.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/DeterministicRandom.h"
#include "common/DifficultyCurve.h"
#include "common/LevelChecker.h"
#include "common/StackPlanner.h"
#include "common/TrailPlanner.h"
#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

constexpr int kPlanBudget = 4000;     // paths tried per layout before other words are taken
constexpr int kTrailTries = 200;      // gravity-led layouts tried before stacked ones
constexpr int kStackTries = 3;        // stacked layouts tried for one word choice
constexpr int kStackBudget = 3000;    // shapes tried per stacked layout
constexpr int kTriesPerCategory = 3;  // word choices tried in one category
constexpr int kPickBudget = 20000;    // steps of the search for a word choice

std::string sizeText(int rows, int columns) {
    return std::to_string(rows) + "x" + std::to_string(columns);
}

class Builder {
public:
    Builder(const std::vector<WordCategory>& categories, const languages::Language& language,
            const GeneratorOptions& options)
        : categories_(categories),
          language_(language),
          options_(options),
          random_(options.seed, language.code),
          categoryUse_(categories.size(), 0) {
        for (const WordCategory& category : categories) {
            wordUse_.emplace_back(category.words.size(), 0);
        }
    }

    Result<LevelData> level(int island, int index, const LevelShape& shape) {
        for (const std::size_t category : categoryOrder()) {
            for (int attempt = 0; attempt < kTriesPerCategory; ++attempt) {
                const std::optional<std::vector<std::size_t>> words = pickWords(category, shape);
                if (!words) break;
                std::vector<int> lengths;
                for (const std::size_t w : *words)
                    lengths.push_back(letters(category, w));
                std::optional<LevelData> data =
                    layOut(island, index, shape, category, *words, lengths);
                if (!data) continue;
                ++categoryUse_[category];
                for (const std::size_t w : *words)
                    ++wordUse_[category][w];
                lastCategory_ = category;
                return std::move(*data);
            }
        }
        return Result<LevelData>::failure(
            "island " + std::to_string(island) + " level " + std::to_string(index) +
            ": no category of " + language_.code + " has " + std::to_string(shape.words) +
            " words of 3 to " + std::to_string(shape.maxLetters) + " letters that fill " +
            sizeText(shape.rows, shape.columns));
    }

private:
    // A level of these words that the checker passes: no dead end, and, with an engine, played
    // through by it. Gravity-led layouts first, as they are the livelier; they often leave a
    // dead end on larger grids, where stacked layouts, free of dead ends by construction, take
    // over.
    std::optional<LevelData> layOut(int island, int index, const LevelShape& shape,
                                    std::size_t category, const std::vector<std::size_t>& words,
                                    const std::vector<int>& lengths) {
        for (int attempt = 0; attempt < kTrailTries + kStackTries; ++attempt) {
            const std::optional<TrailPlan> plan =
                attempt < kTrailTries
                    ? TrailPlanner::plan(shape.rows, shape.columns, lengths, random_, kPlanBudget)
                    : StackPlanner::plan(shape.rows, shape.columns, lengths, random_, kStackBudget);
            if (!plan) continue;
            LevelData data = build(island, index, shape, category, words, *plan);
            // The checker that guards the packaged files has the last word, so a planner bug
            // cannot ship.
            if (LevelChecker::checkLevel(data, options_.board, options_.engine).empty()) {
                return data;
            }
        }
        return std::nullopt;
    }

    int letters(std::size_t category, std::size_t word) const {
        return static_cast<int>(utf8::letterCount(categories_[category].words[word].word));
    }

    // Least-used categories first, ties in random order; the previous level's category last.
    std::vector<std::size_t> categoryOrder() {
        std::vector<std::size_t> order(categories_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        random_.shuffle(order);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return categoryUse_[a] < categoryUse_[b];
        });
        if (lastCategory_) {
            const auto last = std::find(order.begin(), order.end(), *lastCategory_);
            std::rotate(last, last + 1, order.end());
        }
        return order;
    }

    // `shape.words` distinct words of `category` whose letters fill the grid, least-used first.
    std::optional<std::vector<std::size_t>> pickWords(std::size_t category,
                                                      const LevelShape& shape) {
        std::vector<std::size_t> candidates;
        for (std::size_t w = 0; w < categories_[category].words.size(); ++w) {
            if (letters(category, w) <= shape.maxLetters) candidates.push_back(w);
        }
        random_.shuffle(candidates);
        const auto& use = wordUse_[category];
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](std::size_t a, std::size_t b) { return use[a] < use[b]; });

        std::vector<std::size_t> chosen;
        int steps = kPickBudget;
        const int cells = shape.rows * shape.columns;
        auto choose = [&](auto& self, std::size_t from, int rest) -> bool {
            const int left = shape.words - static_cast<int>(chosen.size());
            if (left == 0) return rest == 0;
            if (rest < 3 * left || rest > shape.maxLetters * left || steps-- <= 0) return false;
            for (std::size_t i = from; i < candidates.size(); ++i) {
                const int length = letters(category, candidates[i]);
                if (length > rest) continue;
                chosen.push_back(candidates[i]);
                if (self(self, i + 1, rest - length)) return true;
                chosen.pop_back();
            }
            return false;
        };
        if (!choose(choose, 0, cells)) return std::nullopt;
        // The choice runs least-used first; the list order is the planner's to make.
        return chosen;
    }

    LevelData build(int island, int index, const LevelShape& shape, std::size_t category,
                    const std::vector<std::size_t>& words, const TrailPlan& plan) const {
        const WordCategory& source = categories_[category];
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

    const std::vector<WordCategory>& categories_;
    const languages::Language& language_;
    const GeneratorOptions& options_;
    DeterministicRandom random_;
    std::vector<int> categoryUse_;
    std::vector<std::vector<int>> wordUse_;
    std::optional<std::size_t> lastCategory_;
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

Result<LevelCatalog> LevelGenerator::generate(const std::vector<WordCategory>& categories,
                                              const languages::Language& language,
                                              const GeneratorOptions& options) {
    using R = Result<LevelCatalog>;
    const Status usable = checkOptions(options);
    if (!usable) return R::failure(usable.error().message);
    if (categories.empty()) return R::failure(language.code + ": no categories");

    const DifficultyCurve curve(std::max(options.islands, options.curveIslands), options.levels);
    Builder builder(categories, language, options);
    LevelCatalog catalog;
    for (int island = 1; island <= options.islands; ++island) {
        std::vector<LevelData>& levels = catalog[island];
        for (int index = 0; index < options.levels; ++index) {
            const LevelShape shape = curve.shape(island, index);
            Result<LevelData> level = builder.level(island, index, shape);
            // A thin category may lack the length mix one count needs but have it for the
            // count next to it; the curve bends by one word rather than the build failing.
            for (const int step : {1, -1}) {
                LevelShape near = shape;
                near.words += step;
                const int cells = shape.rows * shape.columns;
                if (level || near.words * 3 > cells || near.words * shape.maxLetters < cells) {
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
            words += static_cast<std::size_t>(std::max(level.kelimeCount, 0));
            const std::string size = sizeText(level.row, level.column);
            auto it = std::find_if(sizes.begin(), sizes.end(),
                                   [&](const auto& entry) { return entry.first == size; });
            if (it == sizes.end()) {
                sizes.emplace_back(size, 1);
            } else {
                ++it->second;
            }
        }
    }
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
