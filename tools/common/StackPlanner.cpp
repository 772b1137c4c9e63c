/*
 * Lays the words of a level by random backtracking, from the floor up. plan() checks that the
 * lengths fill the grid and starts a Search with the whole width as one block. fill() then takes a
 * block, draws a length, a set of bars and a path through them, and goes on with the blocks that
 * split() leaves. A failed branch is undone and another shape is drawn. Every draw comes from the
 * caller's one random stream, so adding, dropping or reordering a draw changes the plans that
 * follow.
 */
#include "common/StackPlanner.h"

#include <algorithm>
#include <map>
#include <utility>

namespace lettrail {
namespace {

using BoxId = GravityBoard::BoxId;

// Columns first..last, filled up to `floor` boxes from the bottom.
struct Block {
    int first = 0;
    int last = 0;
    int floor = 0;
};

// A cell counted from the bottom of the grid.
struct Spot {
    int column = 0;
    int height = 0;

    friend bool operator==(const Spot&, const Spot&) = default;
};

// State of a single run: budget_ is not refilled and plan_ is not cleared, so each plan needs a
// Search of its own.
class Search {
public:
    Search(int rows, int columns, const std::vector<int>& lengths, DeterministicRandom& random,
           int budget)
        : rows_(rows), columns_(columns), lengths_(lengths), random_(random), budget_(budget) {
        used_.assign(lengths.size(), false);
    }

    // Takes `blocks` by value because each call erases the block it works on. On true, plan_ is
    // complete; on false, plan_ and used_ are back as they were at the call, which the caller's
    // own retry relies on.
    bool fill(std::vector<Block> blocks) {
        if (blocks.empty()) return plan_.order.size() == lengths_.size();
        // The block with the least room left first: it has the fewest ways to be filled, so a
        // mix that cannot fill it fails before the others are laid.
        std::size_t at = 0;
        // The strict comparison keeps the earlier block on a tie, so the choice is the same in
        // each run.
        for (std::size_t i = 1; i < blocks.size(); ++i) {
            if (room(blocks[i]) < room(blocks[at])) at = i;
        }
        const Block block = blocks[at];
        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(at));

        std::vector<int> choices;
        for (std::size_t i = 0; i < lengths_.size(); ++i) {
            const int length = lengths_[i];
            if (!used_[i] && length <= room(block) &&
                std::find(choices.begin(), choices.end(), length) == choices.end()) {
                // Equal lengths are offered once, since swapping two such words gives the same
                // shapes: unused lengths 4, 4 and 3 give the choices 4 and 3.
                choices.push_back(length);
            }
        }
        random_.shuffle(choices);
        for (const int length : choices) {
            for (int attempt = 0; attempt < kShapesPerLength; ++attempt) {
                // One tried shape costs one unit at whatever depth it is tried, and backing up
                // gives nothing back. Once the budget is spent, each level of the recursion
                // returns false in turn.
                if (budget_-- <= 0) return false;
                std::vector<int> bars;
                int start = 0;
                // Failure here depends on the block and the length, not on the draws, so another
                // attempt at this length could not help.
                if (!randomBars(block, length, start, bars)) break;
                std::optional<std::vector<Spot>> path = randomPath(block, start, bars);
                if (!path) continue;
                // A fresh copy for each attempt: split() may already have added pieces to it when
                // it finds one that is too small.
                std::vector<Block> next = blocks;
                // This must come before takeSlot(): shortestAfter() leaves out one unused word of
                // this length itself, and with the slot already taken it would leave out a second
                // one.
                if (!split(block, start, bars, shortestAfter(length), next)) continue;
                const std::size_t slot = takeSlot(length);
                plan_.order.push_back(slot);
                plan_.paths.push_back(ids(*path));
                if (fill(next)) return true;
                plan_.order.pop_back();
                plan_.paths.pop_back();
                used_[slot] = false;
            }
        }
        return false;
    }

    TrailPlan plan() const { return plan_; }

private:
    static constexpr int kShapesPerLength = 6;
    static constexpr int kStepsPerPath = 200;

    int room(const Block& block) const { return (block.last - block.first + 1) * height(block); }
    int height(const Block& block) const { return rows_ - block.floor; }

    // The shortest length still unused once one word of `length` is laid: no piece of room
    // may be smaller.
    int shortestAfter(int length) const {
        // Starts at the size of the grid, which no length exceeds. With 3, 3 and 4 unused and a 3
        // being laid, the first 3 is left out and the result is 3.
        int shortest = rows_ * columns_;
        bool skipped = false;
        for (std::size_t i = 0; i < lengths_.size(); ++i) {
            if (used_[i]) continue;
            if (!skipped && lengths_[i] == length) {
                skipped = true;
                continue;
            }
            shortest = std::min(shortest, lengths_[i]);
        }
        return shortest;
    }

    std::size_t takeSlot(int length) {
        for (std::size_t i = 0; i < lengths_.size(); ++i) {
            if (!used_[i] && lengths_[i] == length) {
                used_[i] = true;
                return i;
            }
        }
        return lengths_.size();  // not reached: the length was chosen among the unused ones
    }

    // Bars for `length` boxes over a run of the block's columns starting at `start`.
    bool randomBars(const Block& block, int length, int& start, std::vector<int>& bars) {
        const int width = block.last - block.first + 1;
        const int tallest = height(block);
        std::vector<int> spans;
        // Each column of the run gets at least one box, so the span cannot exceed the length. For
        // 4 boxes in a block 3 wide and 3 high, span 1 holds only 3 and is dropped, while 2 and 3
        // stay.
        for (int span = 1; span <= std::min(width, length); ++span) {
            if (span * tallest >= length) spans.push_back(span);
        }
        if (spans.empty()) return false;
        const int span = spans[random_.below(spans.size())];
        // Any offset that keeps the run inside the block: width 5 and span 2 give offsets 0 to 3.
        start = block.first +
                static_cast<int>(random_.below(static_cast<std::size_t>(width - span + 1)));
        // Even bars keep the columns together for the words above, so they are offered often.
        if (length % span == 0 && random_.below(2) == 0) {
            // The bars cannot be too tall here, because span * tallest >= length held when the
            // span was chosen.
            bars.assign(static_cast<std::size_t>(span), length / span);
            return true;
        }
        bars.assign(static_cast<std::size_t>(span), 1);
        // The boxes beyond the first row are dealt out one by one. `open` cannot be empty while
        // some remain, since the span has room for the whole length.
        for (int rest = length - span; rest > 0; --rest) {
            std::vector<std::size_t> open;
            for (std::size_t i = 0; i < bars.size(); ++i) {
                if (bars[i] < tallest) open.push_back(i);
            }
            ++bars[open[random_.below(open.size())]];
        }
        return true;
    }

    // A random path through every box of the bars, each once.
    std::optional<std::vector<Spot>> randomPath(const Block& block, int start,
                                                const std::vector<int>& bars) {
        std::vector<Spot> spots;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            for (int k = 0; k < bars[i]; ++k) {
                spots.push_back(Spot{start + static_cast<int>(i), block.floor + k});
            }
        }
        auto inside = [&](Spot spot) {
            const int i = spot.column - start;
            return i >= 0 && i < static_cast<int>(bars.size()) && spot.height >= block.floor &&
                   spot.height < block.floor + bars[static_cast<std::size_t>(i)];
        };
        random_.shuffle(spots);
        // One allowance for all starting boxes together. Some bars have no path through every box:
        // heights 1, 3, 1 make three dead ends around the middle floor box, and the limit ends
        // that search early.
        int steps = kStepsPerPath;
        std::vector<Spot> path;
        // The lambda takes itself as `self` because it cannot name itself in its own body. A
        // failed call leaves `path` as it found it.
        auto extend = [&](auto& self) -> bool {
            if (path.size() == spots.size()) return true;
            if (steps-- <= 0) return false;
            const Spot at = path.back();
            std::vector<Spot> next = {{at.column - 1, at.height},
                                      {at.column + 1, at.height},
                                      {at.column, at.height - 1},
                                      {at.column, at.height + 1}};
            random_.shuffle(next);
            for (const Spot spot : next) {
                if (!inside(spot) || std::find(path.begin(), path.end(), spot) != path.end()) {
                    continue;
                }
                path.push_back(spot);
                if (self(self)) return true;
                path.pop_back();
            }
            return false;
        };
        for (const Spot first : spots) {
            path.assign(1, first);
            if (extend(extend)) return path;
            if (steps <= 0) break;
        }
        return std::nullopt;
    }

    // The blocks left once the bars are laid; false when one of them could hold no word.
    bool split(const Block& block, int start, const std::vector<int>& bars, int shortest,
               std::vector<Block>& blocks) const {
        // Example: bars 2, 2, 1 from column 1 of a block with columns 0 to 4 and floor 0 leave
        // column 0 at floor 0, columns 1 to 2 at floor 2, column 3 at floor 1 and column 4 at
        // floor 0.
        std::vector<Block> pieces;
        if (start > block.first) pieces.push_back(Block{block.first, start - 1, block.floor});
        const int end = start + static_cast<int>(bars.size()) - 1;
        for (int c = start; c <= end;) {
            const int bar = bars[static_cast<std::size_t>(c - start)];
            int last = c;
            while (last + 1 <= end && bars[static_cast<std::size_t>(last + 1 - start)] == bar)
                ++last;
            pieces.push_back(Block{c, last, block.floor + bar});
            c = last + 1;
        }
        if (end < block.last) pieces.push_back(Block{end + 1, block.last, block.floor});
        for (const Block& piece : pieces) {
            if (piece.floor >= rows_) continue;
            // A necessary test only: room for 5 passes when two words of 4 are left, and it is
            // fill() that finds out it cannot be filled.
            if (room(piece) < shortest) return false;
            blocks.push_back(piece);
        }
        return true;
    }

    // Turns heights counted from the bottom into ids counted row by row from the top: on 4 rows
    // and 3 columns, column 1 at height 0 is (4 - 1 - 0) * 3 + 1 = 10. The numbering has to agree
    // with GravityBoard's.
    std::vector<BoxId> ids(const std::vector<Spot>& path) const {
        std::vector<BoxId> out;
        for (const Spot spot : path)
            out.push_back((rows_ - 1 - spot.height) * columns_ + spot.column);
        return out;
    }

    int rows_;
    int columns_;
    // Held by reference, like random_, so the caller's list must outlive the Search.
    const std::vector<int>& lengths_;
    DeterministicRandom& random_;
    int budget_;
    std::vector<bool> used_;
    TrailPlan plan_;
};

}  // namespace

std::optional<TrailPlan> StackPlanner::plan(int rows, int columns, const std::vector<int>& lengths,
                                            DeterministicRandom& random, int budget) {
    int total = 0;
    for (const int length : lengths) {
        if (length < 1) return std::nullopt;
        total += length;
    }
    // The sign tests matter beside the total: two negative sizes have a positive product. An empty
    // list fails too, its total being 0.
    if (rows < 1 || columns < 1 || total != rows * columns) return std::nullopt;
    Search search(rows, columns, lengths, random, budget);
    if (!search.fill({Block{0, columns - 1, 0}})) return std::nullopt;
    return search.plan();
}

}  // namespace lettrail
