/*
 * Reads a board space from text through a strict number reader, and leaves the verdict on a grid
 * in such a space to LevelValidation.
 */
#include "common/BoxSpacing.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "levels/LevelValidation.h"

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
    // strtof needs a terminated string, and a view cut out of a longer text is not one.
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    // A lone "." passes the loop and reads as 0, so it is refused here together with "0" and
    // "0.0".
    if (!(value > 0) || value > 1e6f) return std::nullopt;
    return value;
}

}  // namespace

Result<BoardSpace> parse(std::string_view text) {
    // The split is at the first x: "5x7x9" leaves "7x9" as the height, which number() refuses.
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
    // The game's own rule, so the tools refuse exactly what the game refuses.
    return LevelValidation::checkNeighbourLimit(
        rows, columns, LevelValidation::BoardSpace{space.width, space.height});
}

}  // namespace lettrail::boxspacing
