/*
 * Pins how a board size is read from text such as "1000x1200.5" and which grids a board of that
 * size can carry. The check takes a size with a row and column count; when it fails, its message
 * gives the box size and the neighbour rule that broke.
 */
#include "common/BoxSpacing.h"

#include <gtest/gtest.h>

#include <string>

namespace lettrail {
namespace {

TEST(BoxSpacing, ParsesWidthByHeight) {
    const auto board = boxspacing::parse("1000x1200.5");
    ASSERT_TRUE(board.ok());
    EXPECT_EQ(board.value().width, 1000.0f);
    EXPECT_EQ(board.value().height, 1200.5f);
    // Each entry breaks the format in its own way: a missing part, a zero or negative width, a
    // capital X, an exponent, a third number or a second decimal point.
    for (const char* bad : {"", "500", "500x", "x700", "0x700", "-500x700", "500X700", "5e2x700",
                            "500x700x1", "1.2.3x700"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(boxspacing::parse(bad).ok());
    }
}

TEST(BoxSpacing, TheDefaultBoardWorksForEveryGridTheGeneratorUses) {
    for (int rows = 3; rows <= 8; ++rows) {
        for (int columns = 3; columns <= 8; ++columns) {
            const Status fits = boxspacing::check({}, rows, columns);
            EXPECT_TRUE(fits.ok()) << rows << "x" << columns << ": " << fits.error().message;
        }
    }
}

TEST(BoxSpacing, ABigBoardBreaksSmallGridsButNotWideOnes) {
    // Boxes of 150 units and more get a smaller neighbour limit than their own spacing.
    const Status small = boxspacing::check({1000, 1200}, 4, 4);
    ASSERT_FALSE(small.ok());
    EXPECT_EQ(small.error().message,
              "boxes of 223.0 UI units: side-by-side boxes in a row are not adjacent");
    // Six columns in 1000 units leave at most about 167 per box, well below the failing 223.0.
    EXPECT_TRUE(boxspacing::check({1000, 1200}, 3, 6).ok());
    // Tiny boxes: two columns apart fall inside the smallest limit.
    const Status narrow = boxspacing::check({}, 12, 11);
    ASSERT_FALSE(narrow.ok());
    EXPECT_EQ(narrow.error().message,
              "boxes of 38.9 UI units: boxes two columns apart count as adjacent");
}

}  // namespace
}  // namespace lettrail
