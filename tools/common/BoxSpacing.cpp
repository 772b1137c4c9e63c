#include "common/BoxSpacing.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "levels/BoardGeometry.h"
#include "platform/Physics.h"

namespace lettrail::boxspacing {
namespace {

std::optional<float> number(std::string_view text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    bool dot = false;
    for (const char c : text) {
        if (c == '.' && !dot) {
            dot = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    if (!(value > 0) || value > 1e6f) return std::nullopt;
    return value;
}

std::string formatSize(float box) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(box));
    return text;
}

}  // namespace

Result<BoardSpace> parse(std::string_view text) {
    const std::size_t x = text.find('x');
    const auto fail = Result<BoardSpace>::failure("board space \"" + std::string(text) +
                                                  "\" is not WIDTHxHEIGHT in UI units (500x700)");
    if (x == std::string_view::npos) return fail;
    const std::optional<float> width = number(text.substr(0, x));
    const std::optional<float> height = number(text.substr(x + 1));
    if (!width || !height) return fail;
    return BoardSpace{*width, *height};
}

Status check(BoardSpace space, int rows, int columns) {
    if (rows < 1 || columns < 1) return Status::failure("a grid needs a row and a column");
    const float box = board::boxSize(space.width, space.height, rows, columns).box;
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

}  // namespace lettrail::boxspacing
