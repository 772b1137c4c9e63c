// The board's arithmetic: the box size a grid gets in the board space, and the neighbour rule of
// the selection at the board's world scale.

#include <gtest/gtest.h>

#include <string>

#include "levels/BoardGeometry.h"
#include "platform/Physics.h"

namespace lettrail {
namespace {

// The expected limits follow 900 / cols - 2 and 1200 / rows - 2: for 8 rows and 4 columns that is
// 223 and 148. The box is the smaller of the two, except for 3x3 and 3x4, which expect three
// quarters of it, such as 298 * 0.75 = 223.5.
TEST(BoardGeometry, BoxSizeForTheGridInTheBoardSpace) {
    struct Case {
        int rows, cols;
        float box, maxWidth, maxHeight;
    } cases[] = {{5, 5, 178, 178, 238}, {3, 3, 298 * 0.75f, 298, 398}, {3, 5, 178, 178, 398},
                 {8, 4, 148, 223, 148}, {3, 4, 223 * 0.75f, 223, 398}, {3, 1, 398, 898, 398}};
    for (const Case& c : cases) {
        board::BoxSize s = board::boxSize(1000, 1200, c.rows, c.cols);
        EXPECT_FLOAT_EQ(s.box, c.box) << c.rows << "x" << c.cols;
        EXPECT_FLOAT_EQ(s.maxWidth, c.maxWidth) << c.rows << "x" << c.cols;
        EXPECT_FLOAT_EQ(s.maxHeight, c.maxHeight) << c.rows << "x" << c.cols;
    }
}

// Covers the 36 grids from 3x3 to 8x8, using the box size that boxSize() itself returns, so a
// change there is checked against the neighbour rule too.
TEST(BoardGeometry, EveryGridSizeOfTheContentPassesAtTheBoardScale) {
    constexpr float k = Physics::kWorldUnitsPerUiUnit;
    for (int rows = 3; rows <= 8; ++rows) {
        for (int cols = 3; cols <= 8; ++cols) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
            const float box = board::boxSize(500, 700, rows, cols).box;
            // The horizontal step comes from columnPitch(), which also takes the column count,
            // while rows lie one box apart. Positions are scaled by k; the box handed to
            // checkNeighbours() is not.
            const float dx = board::columnPitch(box, cols) * k;
            const float dy = box * k;
            // From a few places on the board, since the rounding to one decimal depends on it.
            for (float x0 : {-1.3f, 0.0f, 0.77f}) {
                for (float y0 : {-3.1f, 0.05f, 2.2f}) {
                    EXPECT_TRUE(board::checkNeighbours(x0, y0, x0 + dx, y0, box).adjacent);
                    EXPECT_TRUE(board::checkNeighbours(x0, y0, x0, y0 + dy, box).adjacent);
                    // A diagonal box, one two steps away and the box itself must all fail, so the
                    // limit has to lie between one step and two.
                    EXPECT_FALSE(board::checkNeighbours(x0, y0, x0 + dx, y0 + dy, box).adjacent);
                    EXPECT_FALSE(board::checkNeighbours(x0, y0, x0 + 2 * dx, y0, box).adjacent);
                    EXPECT_FALSE(board::checkNeighbours(x0, y0, x0, y0 + 2 * dy, box).adjacent);
                    EXPECT_FALSE(board::checkNeighbours(x0, y0, x0, y0, box).adjacent);
                }
            }
        }
    }
}

// The first box sits at the origin. Distances are rounded to one decimal and must then be under a
// limit chosen by width: at width 80, 1.44 rounds to 1.4 and passes 1.45, while 1.5 does not.
TEST(BoardGeometry, NeighbourRule) {
    struct Case {
        const char* what;
        float x2, y2, width;
        bool adjacent;
    } cases[] = {{"right neighbour", 1.5f, 0, 100, true},
                 {"diagonal", 1.5f, 1.5f, 100, false},
                 {"two columns away", 3.0f, 0, 100, false},
                 {"itself", 0, 0, 100, false},
                 {"above", 0, 1.5f, 100, true},
                 {"w >= 150 has the smaller limit", 1.5f, 0, 150, false},
                 {"w 149 has the larger", 1.5f, 0, 149, true},
                 {"w 60: 1.0", 0.94f, 0, 60, true},
                 {"w 60 at 1.0 is out", 1.0f, 0, 60, false},
                 {"w 70: 1.3", 1.24f, 0, 70, true},
                 {"w 80: 1.45", 1.44f, 0, 80, true},
                 {"w 80 at 1.5 is out", 1.5f, 0, 80, false},
                 {"w 130: 1.85", 1.84f, 0, 130, true},
                 {"0.8 for small boxes", 0.84f, 0, 50, true},
                 {"0.89 rounds to 0.9, which is not under 0.9f widened", 0.89f, 0, 50, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(board::checkNeighbours(0, 0, c.x2, c.y2, c.width).adjacent, c.adjacent) << c.what;
    }
    // This is 0.9f widened to double, slightly under 0.9; a limit of exactly 0.9 as a double would
    // change this value.
    EXPECT_DOUBLE_EQ(board::neighbourLimit(50), 0.8999999761581421);
    // Ties go to the even digit: 0.25 gives 0.2, where rounding halves up would give 0.3.
    EXPECT_DOUBLE_EQ(board::roundOneDecimal(0.25), 0.2);
    EXPECT_DOUBLE_EQ(board::roundOneDecimal(0.35), 0.4);
}

}  // namespace
}  // namespace lettrail
