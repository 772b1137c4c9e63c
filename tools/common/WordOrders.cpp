/*
 * Models a level as a graph whose nodes are sets of found words, each set a bit mask, and answers
 * from it which orders can win. analyse() turns the grid into box ids and letters, then explore()
 * walks the graph once from the empty set and fills states_. The dead-end queries and
 * finishingOrders() read that table, while traceable() and followsMapList() replay on a new board
 * instead. Bit w of a mask and index w of boxes_ and letters_ stand for the same word throughout.
 */
#include "common/WordOrders.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>

#include "levels/LevelFileCodec.h"
#include "platform/Utf8.h"

namespace lettrail {
namespace {

using BoxId = GravityBoard::BoxId;

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

Result<WordOrders> WordOrders::analyse(const TheGrid& grid) {
    using R = Result<WordOrders>;
    const int rows = static_cast<int>(grid.theGrid.size());
    const int columns = rows == 0 ? 0 : static_cast<int>(grid.theGrid[0].size());
    if (rows == 0 || columns == 0) return R::failure("the grid has no boxes");
    // Checked before any mask is built, because each shift Mask{1} << w relies on w staying below
    // the mask's 32 bits.
    if (grid.lettrails.size() > kMaxWords) {
        return R::failure(std::to_string(grid.lettrails.size()) + " words, more than the " +
                          std::to_string(kMaxWords) + " whose orders can be checked");
    }

    // Keeps a list of ids per name so that a doubled name can be told from a unique one. It is
    // refused only when a word uses it.
    std::map<std::string, std::vector<BoxId>> byName;
    std::vector<std::string> cells(static_cast<std::size_t>(rows * columns));
    for (int r = 0; r < rows; ++r) {
        const auto& row = grid.theGrid[static_cast<std::size_t>(r)];
        // Ids are computed from one common width, so a row of another length would make them
        // overlap or run past the end of cells.
        if (static_cast<int>(row.size()) != columns) {
            return R::failure("row " + std::to_string(r) + " has " + std::to_string(row.size()) +
                              " cells, row 0 has " + std::to_string(columns));
        }
        for (int c = 0; c < columns; ++c) {
            // Row-major numbering: in a grid 5 wide, row 2, column 3 is box 13. The board is later
            // built from rows and columns alone, so these ids must agree with its own.
            const BoxId id = r * columns + c;
            byName[LevelFileCodec::boxName(static_cast<std::size_t>(r),
                                           static_cast<std::size_t>(c))]
                .push_back(id);
            cells[static_cast<std::size_t>(id)] = row[static_cast<std::size_t>(c)];
        }
    }

    std::vector<std::vector<BoxId>> boxes;
    std::vector<std::vector<std::string>> letters;
    // Shared by all words, so a box listed twice within one word is refused just like one claimed
    // by two words.
    std::set<BoxId> taken;
    for (const Lettrails& word : grid.lettrails) {
        std::vector<BoxId> ids;
        for (const std::string& name : word.mapList) {
            const auto found = byName.find(name);
            if (found == byName.end() || found->second.size() != 1) {
                return R::failure("word " + inQuotes(word.realWord) + ": box name " +
                                  inQuotes(name) + " does not name exactly one box");
            }
            if (!taken.insert(found->second.front()).second) {
                return R::failure("box " + inQuotes(name) + " is used twice");
            }
            ids.push_back(found->second.front());
        }
        std::vector<std::string> spelled;
        // A letter count that differs from the box count passes here. traceableOn() then answers
        // false in every state, so the level counts as unwinnable.
        const std::size_t count = utf8::letterCount(word.realWord);
        for (std::size_t i = 0; i < count; ++i)
            spelled.push_back(utf8::letterAt(word.realWord, i));
        boxes.push_back(std::move(ids));
        letters.push_back(std::move(spelled));
    }

    WordOrders orders(rows, columns, std::move(boxes), std::move(letters), std::move(cells));
    if (!orders.explore(0)) {
        return R::failure("more than " + std::to_string(kMaxStates) +
                          " board states; the orders of its words were not all checked");
    }
    return orders;
}

WordOrders::WordOrders(int rows, int columns, std::vector<std::vector<BoxId>> boxes,
                       std::vector<std::vector<std::string>> letters,
                       std::vector<std::string> cells)
    : rows_(rows),
      columns_(columns),
      boxes_(std::move(boxes)),
      letters_(std::move(letters)),
      cells_(std::move(cells)) {
    // Three words give (1 << 3) - 1 = 7. With no words it is 0, so the starting state already
    // counts as won. Shifting by 32 would be undefined, hence the other branch.
    full_ = boxes_.size() >= 32 ? ~Mask{0} : (Mask{1} << boxes_.size()) - 1;
}

GravityBoard WordOrders::boardAfter(Mask found) const {
    GravityBoard board(rows_, columns_);
    std::vector<BoxId> gone;
    for (std::size_t w = 0; w < boxes_.size(); ++w) {
        if (found & (Mask{1} << w)) gone.insert(gone.end(), boxes_[w].begin(), boxes_[w].end());
    }
    board.remove(gone);
    return board;
}

bool WordOrders::traceableOn(const GravityBoard& board, std::size_t word) const {
    const std::vector<BoxId>& boxes = boxes_[word];
    const std::vector<std::string>& letters = letters_[word];
    // Also guards the read of letters[0] below, and lets the search index letters by path length.
    if (boxes.empty() || boxes.size() != letters.size()) return false;
    std::vector<BoardCell> at;
    for (const BoxId id : boxes) {
        const std::optional<BoardCell> cell = board.cellOf(id);
        if (!cell) return false;
        at.push_back(*cell);
    }
    // A repeated letter lets the path take the word's boxes in another order than mapList's,
    // so every path is tried; words are short enough for that.
    std::vector<bool> used(boxes.size(), false);
    // Depth-first search: `length` boxes are placed and the last one is at[last]. The next must be
    // unused, carry the next letter and touch the last. For ANNA either A may start, and the other
    // is left for the end.
    auto extend = [&](auto& self, std::size_t last, std::size_t length) -> bool {
        if (length == boxes.size()) return true;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (used[i] || cells_[static_cast<std::size_t>(boxes[i])] != letters[length]) continue;
            if (!sideBySide(at[last], at[i])) continue;
            used[i] = true;
            if (self(self, i, length + 1)) return true;
            // Frees the box again so that another branch can use it at a different position.
            used[i] = false;
        }
        return false;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (cells_[static_cast<std::size_t>(boxes[i])] != letters[0]) continue;
        used[i] = true;
        if (extend(extend, i, 1)) return true;
        used[i] = false;
    }
    return false;
}

bool WordOrders::explore(Mask found) {
    // Tested before the limit, so meeting a known state again does not fail a level that has
    // exactly kMaxStates of them.
    if (states_.count(found) != 0) return true;
    if (states_.size() >= kMaxStates) return false;
    State state;
    const GravityBoard board = boardAfter(found);
    for (std::size_t w = 0; w < boxes_.size(); ++w) {
        const Mask bit = Mask{1} << w;
        if (!(found & bit) && traceableOn(board, w)) state.moves |= bit;
    }
    state.winnable = found == full_;
    // Stored before recursing so that states still in progress count towards kMaxStates. Its
    // winnable flag is provisional until the moves below have been followed.
    states_.emplace(found, state);
    // Words only ever get found, so the recursion cannot come back to `found`.
    for (std::size_t w = 0; w < boxes_.size(); ++w) {
        const Mask bit = Mask{1} << w;
        if (!(state.moves & bit)) continue;
        // Moves are followed even once a win is known, because the queries need all reachable
        // states. Example: if finding word 0 strands word 1 but not the reverse, state 1 is lost,
        // states 2 and 3 are winnable, and so is state 0 through state 2.
        if (!explore(found | bit)) return false;
        state.winnable = state.winnable || states_.at(found | bit).winnable;
    }
    states_.at(found).winnable = state.winnable;
    return true;
}

std::size_t WordOrders::deadEndStates() const {
    return static_cast<std::size_t>(std::count_if(
        states_.begin(), states_.end(), [](const auto& entry) { return !entry.second.winnable; }));
}

std::optional<DeadEnd> WordOrders::firstDeadEnd() const {
    // Breadth first, words in list order: the first dead end met has the fewest words found,
    // and every state on the way to it could still be won.
    std::map<Mask, std::pair<Mask, std::size_t>> cameFrom;  // state -> previous state, word
    std::deque<Mask> queue{0};
    std::set<Mask> seen{0};
    while (!queue.empty()) {
        const Mask found = queue.front();
        queue.pop_front();
        const State& state = states_.at(found);
        if (!state.winnable) {
            DeadEnd end;
            // Walks back to the empty set, collecting words last to first. With cameFrom[5] = {1,
            // 2} and cameFrom[1] = {0, 0} it gathers 2, 0, which the reversal turns into 0, 2.
            for (Mask at = found; at != 0;) {
                const auto& [previous, word] = cameFrom.at(at);
                end.found.push_back(word);
                at = previous;
            }
            std::reverse(end.found.begin(), end.found.end());
            for (std::size_t w = 0; w < boxes_.size(); ++w) {
                if (!(found & (Mask{1} << w))) end.left.push_back(w);
            }
            return end;
        }
        for (std::size_t w = 0; w < boxes_.size(); ++w) {
            const Mask next = found | (Mask{1} << w);
            // The move test must come first: marking an untraceable successor as seen would block
            // a later, real route to the same set.
            if (!(state.moves & (Mask{1} << w)) || !seen.insert(next).second) continue;
            cameFrom[next] = {found, w};
            queue.push_back(next);
        }
    }
    return std::nullopt;
}

// Unknown indices in `found` are ignored and repeats change nothing. Whether those words could
// really be found in that order is not tested.
bool WordOrders::traceable(const std::vector<std::size_t>& found, std::size_t word) const {
    if (word >= boxes_.size()) return false;
    Mask mask = 0;
    for (const std::size_t w : found) {
        if (w < boxes_.size()) mask |= Mask{1} << w;
    }
    if (mask & (Mask{1} << word)) return false;
    return traceableOn(boardAfter(mask), word);
}

// Compares positions only, not letters, and removes each word before the next is tried. The order
// may cover just some of the words; an empty one gives true.
bool WordOrders::followsMapList(const std::vector<std::size_t>& order) const {
    GravityBoard board(rows_, columns_);
    for (const std::size_t w : order) {
        if (w >= boxes_.size()) return false;
        std::optional<BoardCell> previous;
        for (const BoxId id : boxes_[w]) {
            const std::optional<BoardCell> cell = board.cellOf(id);
            if (!cell || (previous && !sideBySide(*previous, *cell))) return false;
            previous = cell;
        }
        board.remove(boxes_[w]);
    }
    return true;
}

std::vector<std::vector<std::size_t>> WordOrders::finishingOrders(
    std::size_t count, DeterministicRandom& random) const {
    std::vector<std::vector<std::size_t>> orders;
    // A winnable start is what lets each walk below reach full_ without backtracking.
    if (!states_.at(0).winnable) return orders;
    // A walk may repeat an earlier one; a few extra walks give small levels their few orders.
    for (std::size_t attempt = 0; attempt < count * 4 && orders.size() < count; ++attempt) {
        std::vector<std::size_t> order;
        for (Mask found = 0; found != full_;) {
            std::vector<std::size_t> good;
            const State& state = states_.at(found);
            for (std::size_t w = 0; w < boxes_.size(); ++w) {
                const Mask next = found | (Mask{1} << w);
                // The move test also protects the lookup: at() throws for a set that was not
                // explored.
                if ((state.moves & (Mask{1} << w)) && states_.at(next).winnable) good.push_back(w);
            }
            // `good` cannot be empty here, since a winnable state short of full_ got its flag from
            // a winnable successor.
            const std::size_t word = good[random.below(good.size())];
            order.push_back(word);
            found |= Mask{1} << word;
        }
        // Repeats are dropped but still use up an attempt: asking for 3 orders of a level with a
        // single one makes 12 walks and returns 1.
        if (std::find(orders.begin(), orders.end(), order) == orders.end()) {
            orders.push_back(std::move(order));
        }
    }
    return orders;
}

}  // namespace lettrail
