/*
 * Replays the words on a GravityBoard and stops at the first one that breaks a rule. For each word
 * the names in mapList are resolved to box ids, and each box is tested where it stands at that
 * moment. The board changes only after the whole word has passed, so boxes do not fall in the
 * middle of a trace. The words burst so far are remembered to explain a missing box.
 */
#include "common/GravitySolver.h"

#include <map>
#include <set>
#include <vector>

#include "common/GravityBoard.h"
#include "levels/LevelFileCodec.h"

namespace lettrail {
namespace {

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string cellText(BoardCell cell) {
    return "row " + std::to_string(cell.row) + " column " + std::to_string(cell.column);
}

}  // namespace

std::optional<TraceFault> GravitySolver::firstFault(const TheGrid& grid) {
    const int rows = static_cast<int>(grid.theGrid.size());
    const int columns = rows == 0 ? 0 : static_cast<int>(grid.theGrid[0].size());
    if (rows == 0 || columns == 0) {
        // Without boxes, a grid that also has no words has nothing to fault; otherwise the first
        // word takes the blame.
        if (grid.lettrails.empty()) return std::nullopt;
        return TraceFault{
            0, "word 0 " + inQuotes(grid.lettrails[0].realWord) + ": the grid has no boxes"};
    }

    GravityBoard board(rows, columns);
    // The same name can belong to two cells only on large grids ("1"+"11" and "11"+"1").
    std::map<std::string, std::vector<GravityBoard::BoxId>> byName;
    // The names come from boxName itself, so the lookup follows its spelling and shows which names
    // are shared.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            byName[LevelFileCodec::boxName(static_cast<std::size_t>(r),
                                           static_cast<std::size_t>(c))]
                .push_back(board.idAt(BoardCell{r, c}));
        }
    }
    std::map<GravityBoard::BoxId, std::size_t> burstBy;  // box -> the word that took it

    for (std::size_t w = 0; w < grid.lettrails.size(); ++w) {
        const Lettrails& word = grid.lettrails[w];
        const std::string label =
            "word " + std::to_string(w) + " " + inQuotes(word.realWord) + ": ";
        auto fault = [&](const std::string& text) { return TraceFault{w, label + text}; };
        if (word.mapList.empty()) return fault("it has no boxes");

        std::vector<GravityBoard::BoxId> boxes;
        std::set<GravityBoard::BoxId> taken;
        std::optional<BoardCell> previous;
        for (std::size_t i = 0; i < word.mapList.size(); ++i) {
            const std::string& name = word.mapList[i];
            const auto found = byName.find(name);
            if (found == byName.end()) {
                return fault("box " + inQuotes(name) + " names no box of the " +
                             std::to_string(rows) + "x" + std::to_string(columns) + " grid");
            }
            // A shared name is a fault even if one of its boxes has already burst, because the
            // name alone cannot tell which box is meant.
            if (found->second.size() > 1) {
                std::string cells;
                for (const GravityBoard::BoxId id : found->second) {
                    cells += (cells.empty() ? "" : " and ") + cellText(board.origin(id));
                }
                return fault("box name " + inQuotes(name) + " belongs to " + cells);
            }
            const GravityBoard::BoxId id = found->second.front();
            // Repeats are tracked per word: the word's boxes are still on the board while it is
            // traced, so cellOf would not notice one.
            if (!taken.insert(id).second) return fault("box " + inQuotes(name) + " comes twice");
            const std::optional<BoardCell> cell = board.cellOf(id);
            if (!cell) {
                // at() finds an entry here, since a box leaves the board only after its word was
                // written to burstBy.
                const std::size_t by = burstBy.at(id);
                return fault("box " + inQuotes(name) + " is gone, it burst with word " +
                             std::to_string(by) + " " + inQuotes(grid.lettrails[by].realWord));
            }
            // Present cells count, not starting ones. On a 3x3 grid boxes 1 and 3 start diagonally
            // apart, but once box 4 has burst, box 1 stands in row 1 beside box 3 and the step is
            // accepted.
            if (previous && !sideBySide(*previous, *cell)) {
                return fault("box " + inQuotes(name) + " is not next to box " +
                             inQuotes(word.mapList[i - 1]) + " when traced");
            }
            previous = cell;
            boxes.push_back(id);
        }
        for (const GravityBoard::BoxId id : boxes)
            burstBy[id] = w;
        // The next word is traced on the board this leaves behind, which is why the list order
        // matters.
        board.remove(boxes);
    }
    return std::nullopt;
}

}  // namespace lettrail
