#pragma once
// WordOrders: every order in which a player can find the words of a level on the column-gravity
// board, and where such an order leaves the board unwinnable.
//
// A word can be found when some orthogonal path over exactly its own boxes, each once, spells
// its realWord (letters are code points; the path need not be its mapList order, which matters
// for words with a repeated letter). The board after a set of found words does not depend on
// the order they were found in, since a column keeps the order of its boxes; so a state is the
// set of found words, and a level of n words has at most 2^n of them.
//
// A dead end is a state that can be reached but from which no order of the remaining words
// finishes the level. Hints are no way out: paying to leave a board the game made unwinnable is
// not a solution.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/DeterministicRandom.h"
#include "common/GravityBoard.h"
#include "levels/LevelData.h"
#include "platform/Result.h"

namespace lettrail {

/// The first dead end of a level: the fewest words found, then the lowest word indices.
struct DeadEnd {
    std::vector<std::size_t> found;  ///< the order of words found that leads there
    std::vector<std::size_t> left;   ///< the words then left, in list order

    friend bool operator==(const DeadEnd&, const DeadEnd&) = default;
};

class WordOrders {
public:
    /// More words than this are refused: the state set would not fit a 32-bit mask.
    static constexpr std::size_t kMaxWords = 24;
    /// Reachable states beyond this are not explored; analyse() fails instead of running long.
    static constexpr std::size_t kMaxStates = std::size_t{1} << 20;

    /// Every reachable state of `grid`. Fails on a grid that names no box, a mapList name that
    /// no cell or two cells carry, a box used by two words, more than kMaxWords words or more
    /// than kMaxStates reachable states.
    static Result<WordOrders> analyse(const TheGrid& grid);

    std::size_t words() const { return boxes_.size(); }
    /// How many states can be reached from the full board (the start included).
    std::size_t reachableStates() const { return states_.size(); }
    /// How many of them are dead ends.
    std::size_t deadEndStates() const;
    /// The first dead end (see DeadEnd); nullopt when every reachable state can be finished.
    /// When the full board itself cannot be finished, `found` is empty.
    std::optional<DeadEnd> firstDeadEnd() const;

    /// Whether word `word` can be traced once the words of `found` are gone.
    bool traceable(const std::vector<std::size_t>& found, std::size_t word) const;

    /// Whether `order` can be played tracing each word along its own mapList, as the tutorial
    /// hand and the engine replay do; a word with a repeated letter may be traceable only along
    /// another path, which a player finds but a replay of mapList does not.
    bool followsMapList(const std::vector<std::size_t>& order) const;

    /// Up to `count` distinct orders that finish the level, each step chosen at random among the
    /// words whose finding keeps the level winnable; fewer when there are not so many. Empty
    /// when the level cannot be finished at all.
    std::vector<std::vector<std::size_t>> finishingOrders(std::size_t count,
                                                          DeterministicRandom& random) const;

private:
    using Mask = std::uint32_t;

    struct State {
        Mask moves = 0;  // the words traceable in this state
        bool winnable = false;
    };

    WordOrders(int rows, int columns, std::vector<std::vector<GravityBoard::BoxId>> boxes,
               std::vector<std::vector<std::string>> letters, std::vector<std::string> cells);

    GravityBoard boardAfter(Mask found) const;
    bool traceableOn(const GravityBoard& board, std::size_t word) const;
    // Explores every state reachable from `found`; false when kMaxStates was passed.
    bool explore(Mask found);

    int rows_;
    int columns_;
    std::vector<std::vector<GravityBoard::BoxId>> boxes_;  // by word, in mapList order
    std::vector<std::vector<std::string>> letters_;        // by word: its realWord's letters
    std::vector<std::string> cells_;                       // by box id: its letter
    Mask full_ = 0;
    std::unordered_map<Mask, State> states_;
};

}  // namespace lettrail
