/*
 * Computes board measures from the arguments alone, with no state between calls. Sizing fits a
 * grid into a space; the neighbour rule rounds two positions, takes their distance per axis and
 * compares both with a limit chosen by box width.
 */
#include "levels/BoardGeometry.h"

#include <cmath>
#include <cstdlib>

namespace lettrail::board {

BoxSize boxSize(float width, float height, int rows, int columns) {
    BoxSize s{};
    s.usableWidth = width - width / 10;
    s.maxWidth = s.usableWidth / static_cast<float>(columns) - 2;
    s.maxHeight = height / static_cast<float>(rows) - 2;
    s.cell = s.maxWidth < s.maxHeight ? s.maxWidth : s.maxHeight;
    s.box = s.cell;
    // In 1000 x 1000, a 3 x 4 grid gets cell 900 / 4 - 2 = 223 and box 167.25; 3 x 5 keeps its
    // full cell.
    if ((rows == 3 || columns == 3) && std::abs(rows - columns) < 2)
        s.box = s.cell - s.cell * 0.25f;
    return s;
}

float columnPitch(float box, int columns) {
    const float area = box * static_cast<float>(columns) + static_cast<float>(columns - 1);
    return area / static_cast<float>(columns);
}

double neighbourLimit(float w) {
    if (w < 55) return static_cast<double>(0.9f);
    if (w < 65) return static_cast<double>(1.0f);
    if (w < 75) return static_cast<double>(1.3f);
    if (w < 95) return static_cast<double>(1.45f);
    // 1.6f widens to slightly more than 1.6, so a distance of 1.6 passes the strict comparison;
    // 1.3f widens to slightly less, so 1.3 fails.
    if (w < 120) return static_cast<double>(1.6f);
    if (w < 150) return static_cast<double>(1.85f);
    return 1.35;
}

double roundOneDecimal(double value) {
    // nearbyint rounds halves to even in the default rounding mode, which the game never changes.
    return std::nearbyint(value * 10.0) / 10.0;
}

NeighbourTest checkNeighbours(float oldX, float oldY, float newX, float newY, float oldWidth) {
    const double x1 = roundOneDecimal(oldX), y1 = roundOneDecimal(oldY);
    const double x2 = roundOneDecimal(newX), y2 = roundOneDecimal(newY);
    NeighbourTest t{};
    t.diffX = std::fabs(x1 - x2);
    t.diffY = std::fabs(y1 - y2);
    t.diffXY = std::fabs(t.diffX - t.diffY);
    const double limit = neighbourLimit(oldWidth);
    // Distances 1.0 and 0.0 pass; a diagonal's 1.0 and 1.0 differ by 0 and fail.
    t.adjacent = t.diffX < limit && t.diffY < limit && t.diffXY > 0.3;
    return t;
}

}  // namespace lettrail::board
