#include "levels/LevelValidation.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "levels/BoardGeometry.h"
#include "levels/LevelFileCodec.h"
#include "platform/Physics.h"

namespace lettrail {

namespace {

std::string sizeText(std::size_t rows, std::size_t columns) {
    return std::to_string(rows) + "x" + std::to_string(columns);
}

// A grid index as written in a box name: decimal, "0" or without leading zero.
std::optional<std::size_t> boxIndex(std::string_view digits) {
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    std::size_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    return number;
}

std::string formatSize(float box) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(box));
    return text;
}

}  // namespace

bool LevelValidation::namesBox(std::string_view name, std::size_t rows, std::size_t columns) {
    for (std::size_t cut = 1; cut < name.size(); ++cut) {
        const auto row = boxIndex(name.substr(0, cut));
        const auto column = boxIndex(name.substr(cut));
        if (row && column && *row < rows && *column < columns) return true;
    }
    return false;
}

Status LevelValidation::checkNeighbourLimit(int rows, int columns, BoardSpace board) {
    if (rows < 1 || columns < 1) return Status::failure("a grid needs a row and a column");
    const float box = board::boxSize(board.width, board.height, rows, columns).box;
    const float pitch = board::columnPitch(box, columns);
    const float k = Physics::kWorldUnitsPerUiUnit;

    // Each kind of pair from the box at (x, y); `room` says which partners exist on the grid.
    struct Room {
        bool right, below, twoRight;
    };
    auto fault = [&](float x, float y, Room room) -> const char* {
        const float right = x + pitch * k, below = y - box * k;
        if (room.right && !board::checkNeighbours(x, y, right, y, box).adjacent) {
            return "side-by-side boxes in a row are not adjacent";
        }
        if (room.below && !board::checkNeighbours(x, y, x, below, box).adjacent) {
            return "stacked boxes in a column are not adjacent";
        }
        if (room.right && room.below && board::checkNeighbours(x, y, right, below, box).adjacent) {
            return "diagonal neighbours count as adjacent";
        }
        if (room.twoRight && board::checkNeighbours(x, y, x + 2 * pitch * k, y, box).adjacent) {
            return "boxes two columns apart count as adjacent";
        }
        return nullptr;
    };

    // The pair from the origin always, even where the grid is too small to hold it; then every
    // pair of the board's own layout, centred on x = 0, because the rule rounds positions.
    const char* broken = fault(0, 0, Room{true, true, true});
    const float left = -(static_cast<float>(columns) - 1) * pitch / 2;
    for (int r = 0; r < rows && !broken; ++r) {
        for (int c = 0; c < columns && !broken; ++c) {
            broken =
                fault((left + static_cast<float>(c) * pitch) * k, -static_cast<float>(r) * box * k,
                      Room{c + 1 < columns, r + 1 < rows, c + 2 < columns});
        }
    }
    if (broken) return Status::failure("boxes of " + formatSize(box) + " UI units: " + broken);
    return success();
}

Status LevelValidation::checkGridSize(int rows, int columns, BoardSpace board) {
    const std::string size = sizeText(static_cast<std::size_t>(rows < 0 ? 0 : rows),
                                      static_cast<std::size_t>(columns < 0 ? 0 : columns));
    if (rows < 1 || columns < 1) return Status::failure("the grid needs a row and a column");
    if (rows > kMaxRows) {
        return Status::failure("the " + size + " grid has more than " + std::to_string(kMaxRows) +
                               " rows");
    }
    if (columns > kMaxColumns) {
        return Status::failure("the " + size + " grid has more than " +
                               std::to_string(kMaxColumns) + " columns");
    }
    // Within the limits a box name is never shared; the test stays so that raising a limit
    // cannot let a grid through whose words would reach the wrong box.
    std::set<std::string> names;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            std::string name =
                LevelFileCodec::boxName(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
            if (!names.insert(name).second) {
                return Status::failure("the " + size + " grid gives two boxes the name \"" + name +
                                       "\"");
            }
        }
    }
    Status spacing = checkNeighbourLimit(rows, columns, board);
    if (!spacing) {
        return Status::failure("the " + size +
                               " grid breaks the neighbour rule: " + spacing.error().message);
    }
    return success();
}

Status LevelValidation::shapeOf(const LevelData& level, const TheGrid& grid) {
    const auto& rows = grid.theGrid;
    if (rows.empty()) return Status::failure("the grid has no rows");
    const std::size_t columns = rows[0].size();
    if (columns == 0) return Status::failure("row 0 has no cells");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() != columns) {
            return Status::failure("row " + std::to_string(r) + " has " +
                                   std::to_string(rows[r].size()) + " cells, row 0 has " +
                                   std::to_string(columns));
        }
    }

    if (grid.lettrails.empty()) return Status::failure("the level has no words");
    // Every word takes boxes of its own, so a level with more words than boxes cannot be
    // finished; refused before the words are looked at, it costs nothing to play 10^5 of them.
    if (grid.lettrails.size() > rows.size() * columns) {
        return Status::failure("the level has " + std::to_string(grid.lettrails.size()) +
                               " words and " + std::to_string(rows.size() * columns) + " boxes");
    }
    std::map<std::string_view, std::size_t> wordOfBox;
    for (std::size_t w = 0; w < grid.lettrails.size(); ++w) {
        // A word of no boxes is never found, and the level never ends.
        if (grid.lettrails[w].mapList.empty()) {
            return Status::failure("word " + std::to_string(w) + " has no boxes");
        }
        for (const std::string& box : grid.lettrails[w].mapList) {
            if (!namesBox(box, rows.size(), columns)) {
                return Status::failure("mapList entry \"" + box + "\" of word " +
                                       std::to_string(w) + " names no box of the " +
                                       sizeText(rows.size(), columns) + " grid");
            }
            // A box found for one word would leave the other a letter short. From 11 columns on
            // one name stands for two boxes; the board refuses those grids by their size.
            if (columns > static_cast<std::size_t>(kMaxColumns)) continue;
            const auto [owner, added] = wordOfBox.emplace(box, w);
            if (!added && owner->second != w) {
                return Status::failure("box \"" + box + "\" is named by words " +
                                       std::to_string(owner->second) + " and " + std::to_string(w));
            }
        }
    }

    if (level.kelimeCount < 0 ||
        static_cast<std::size_t>(level.kelimeCount) != grid.lettrails.size()) {
        return Status::failure("kelimeCount " + std::to_string(level.kelimeCount) + " but " +
                               std::to_string(grid.lettrails.size()) + " words");
    }
    return success();
}

Status LevelValidation::checkShape(const LevelData& level) {
    Result<TheGrid> parsed = LevelFileCodec::parseGrid(level.levelarea);
    if (!parsed) return Status::failure(parsed.error().message);
    return shapeOf(level, parsed.value());
}

Status LevelValidation::validateLevel(const LevelData& level, BoardSpace board) {
    GridSizes sizes;
    return validateLevel(level, board, sizes);
}

Status LevelValidation::validateLevel(const LevelData& level, BoardSpace board, GridSizes& sizes) {
    Result<TheGrid> parsed = LevelFileCodec::parseGrid(level.levelarea);
    if (!parsed) return Status::failure(parsed.error().message);
    Status shape = shapeOf(level, parsed.value());
    if (!shape) return shape;
    const auto clamp = [](std::size_t n) { return n > 1000000 ? 1000000 : static_cast<int>(n); };
    const auto& theGrid = parsed.value().theGrid;
    const std::pair<int, int> size{clamp(theGrid.size()), clamp(theGrid[0].size())};
    auto known = sizes.find(size);
    if (known == sizes.end()) {
        known = sizes.emplace(size, checkGridSize(size.first, size.second, board)).first;
    }
    return known->second;
}

Status LevelValidation::validateCatalog(const LevelCatalog& catalog, BoardSpace board) {
    if (catalog.empty()) return Status::failure("the catalog has no islands");
    // A file holds a few grid sizes over hundreds of levels; each is judged once.
    GridSizes sizes;
    std::int64_t expected = 1;
    for (const auto& [island, levels] : catalog) {
        if (island != expected) {
            if (expected == 1) {
                return Status::failure("the first island is " + std::to_string(island) +
                                       "; islands are numbered from 1");
            }
            return Status::failure("island " + std::to_string(expected) + " is missing: island " +
                                   std::to_string(expected - 1) + " is followed by island " +
                                   std::to_string(island));
        }
        if (levels.empty()) {
            return Status::failure("island " + std::to_string(island) + " has no levels");
        }
        for (std::size_t i = 0; i < levels.size(); ++i) {
            Status valid = validateLevel(levels[i], board, sizes);
            if (!valid) {
                return Status::failure("island " + std::to_string(island) + ", level " +
                                       std::to_string(i) + " (id " + std::to_string(levels[i].id) +
                                       "): " + valid.error().message);
            }
        }
        ++expected;
    }
    return success();
}

}  // namespace lettrail
