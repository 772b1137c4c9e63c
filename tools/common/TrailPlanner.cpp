/*
 * Searches depth first through the states of a falling board. place() draws a length and a random
 * path, removes those boxes from a copy of the board and goes deeper if piecesFit() finds that the
 * remaining pieces can still be made up of the remaining words. The counts, the used slots and the
 * plan are shared by the whole recursion, changed on the way down and put back on the way up. The
 * budget is shared as well, but is not given back.
 */
#include "common/TrailPlanner.h"

#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace lettrail {
namespace {

using BoxId = GravityBoard::BoxId;
using Counts = std::map<int, int>;  // word length -> how many words of it are left

// Whether `sizes[from..]` (box counts of the board's separate pieces) can each be filled
// exactly by words from `counts`.
bool splits(const std::vector<int>& sizes, std::size_t from, Counts& counts) {
    if (from == sizes.size()) return true;
    // Fill piece `from` length by length, longest first; `rest` is what it still needs.
    auto fill = [&](auto& self, Counts::reverse_iterator it, int rest) -> bool {
        // The words taken for this piece stay deducted while the later pieces are tried, so no
        // word is counted twice.
        if (rest == 0) return splits(sizes, from + 1, counts);
        if (it == counts.rend()) return false;
        const int length = it->first;
        auto next = std::next(it);
        // Tries none of this length first, then one more on each turn of the loop. For pieces 5
        // and 4 with words 2, 3 and 4, the 5 becomes 3 + 2 and the 4 is left for the second piece.
        if (self(self, next, rest)) return true;
        int used = 0;
        while (it->second > 0 && rest >= length) {
            --it->second;
            ++used;
            rest -= length;
            if (self(self, next, rest)) {
                // The counts are put back on success as well: this only answers a question, and
                // place() goes on using them.
                it->second += used;
                return true;
            }
        }
        it->second += used;
        return false;
    };
    return fill(fill, counts.rbegin(), sizes[from]);
}

bool piecesFit(const GravityBoard& board, Counts& counts) {
    std::vector<int> sizes;
    int piece = 0;
    // Runs one column past the edge and treats it as empty, which closes a piece touching the
    // right side. Heights 2, 3, 0, 4 give the sizes 5 and 4.
    for (int c = 0; c <= board.columns(); ++c) {
        const int h = c < board.columns() ? board.height(c) : 0;
        if (h > 0) {
            piece += h;
        } else if (piece > 0) {
            sizes.push_back(piece);
            piece = 0;
        }
    }
    if (sizes.size() <= 1) return true;  // one piece holds exactly the words left
    return splits(sizes, 0, counts);
}

class Search {
public:
    Search(DeterministicRandom& random, int budget) : random_(random), budget_(budget) {}

    // On false, `counts`, `plan` and `used` are as they were at the call. On true, `plan` holds
    // every word and the changes to the other two stay.
    bool place(const GravityBoard& board, Counts& counts, TrailPlan& plan,
               const std::vector<int>& lengths, std::vector<bool>& used) {
        if (board.boxCount() == 0) return true;
        std::vector<int> choices;
        // Lengths that are used up stay in the map with a count of 0, hence the test.
        for (const auto& [length, left] : counts) {
            if (left > 0) choices.push_back(length);
        }
        random_.shuffle(choices);
        for (const int length : choices) {
            for (int attempt = 0; attempt < kAttemptsPerLength; ++attempt) {
                if (budget_-- <= 0) return false;
                std::optional<std::vector<BoxId>> path = randomPath(board, length);
                // Gives this length up for the present board, whether it has no such path or the
                // steps ran out.
                if (!path) break;
                // Working on a copy means backing up never has to lift fallen boxes again.
                GravityBoard next = board;
                next.remove(*path);
                --counts[length];
                if (piecesFit(next, counts)) {
                    const std::size_t slot = takeSlot(lengths, used, length);
                    plan.order.push_back(slot);
                    plan.paths.push_back(*path);
                    if (place(next, counts, plan, lengths, used)) return true;
                    plan.order.pop_back();
                    plan.paths.pop_back();
                    used[slot] = false;
                }
                ++counts[length];
            }
        }
        return false;
    }

private:
    static constexpr int kAttemptsPerLength = 4;
    static constexpr int kStepsPerPath = 400;

    static std::size_t takeSlot(const std::vector<int>& lengths, std::vector<bool>& used,
                                int length) {
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (!used[i] && lengths[i] == length) {
                used[i] = true;
                return i;
            }
        }
        return lengths.size();  // not reached: counts and slots agree
    }

    // A random self-avoiding path of `length` boxes on the board as it stands.
    std::optional<std::vector<BoxId>> randomPath(const GravityBoard& board, int length) {
        std::vector<BoardCell> starts;
        for (int c = 0; c < board.columns(); ++c) {
            // Boxes rest at the bottom of their column: with 5 rows and height 2 they are in rows
            // 3 and 4.
            for (int r = board.rows() - board.height(c); r < board.rows(); ++r) {
                starts.push_back(BoardCell{r, c});
            }
        }
        random_.shuffle(starts);
        // Shared by all starting cells, so a board with hardly any path of this length cannot hold
        // the search up for long.
        int steps = kStepsPerPath;
        std::vector<BoardCell> path;
        for (const BoardCell start : starts) {
            path.assign(1, start);
            if (extend(board, path, length, steps)) {
                std::vector<BoxId> ids;
                for (const BoardCell cell : path)
                    ids.push_back(*board.boxAt(cell));
                return ids;
            }
            if (steps <= 0) break;
        }
        return std::nullopt;
    }

    // Grows `path` in place to `length` cells; on failure it is back to what the caller passed.
    bool extend(const GravityBoard& board, std::vector<BoardCell>& path, int length, int& steps) {
        if (static_cast<int>(path.size()) == length) return true;
        if (steps-- <= 0) return false;
        const BoardCell at = path.back();
        std::vector<BoardCell> next = {{at.row - 1, at.column},
                                       {at.row + 1, at.column},
                                       {at.row, at.column - 1},
                                       {at.row, at.column + 1}};
        random_.shuffle(next);
        for (const BoardCell cell : next) {
            // Neighbours are not checked against the edges first, so this relies on boxAt() giving
            // nothing for cells outside the board as well as for empty ones.
            if (!board.boxAt(cell)) continue;
            bool seen = false;
            for (const BoardCell p : path)
                seen = seen || p == cell;
            if (seen) continue;
            path.push_back(cell);
            if (extend(board, path, length, steps)) return true;
            path.pop_back();
        }
        return false;
    }

    DeterministicRandom& random_;
    int budget_;
};

}  // namespace

std::optional<TrailPlan> TrailPlanner::plan(int rows, int columns, const std::vector<int>& lengths,
                                            DeterministicRandom& random, int budget) {
    int total = 0;
    Counts counts;
    for (const int length : lengths) {
        if (length < 1) return std::nullopt;
        total += length;
        // The search works on counts per length, and takeSlot() later ties each placed length to a
        // concrete index of `lengths`.
        ++counts[length];
    }
    if (rows < 1 || columns < 1 || total != rows * columns) return std::nullopt;

    GravityBoard board(rows, columns);
    TrailPlan plan;
    std::vector<bool> used(lengths.size(), false);
    Search search(random, budget);
    if (!search.place(board, counts, plan, lengths, used)) return std::nullopt;
    return plan;
}

}  // namespace lettrail
