// The game's icon, as the desktop's icon theme and the window get it: at every size a rounded
// tile, see-through at its corners, with the letter boxes on it.

#include <gtest/gtest.h>

#include "frontend/window/AppIconArt.h"

namespace lettrail {
namespace {

TEST(AppIcon, EverySizeIsARoundedTileWithItsBoxes) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const PixelCanvas icon = art::appIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        EXPECT_LT(icon.at(0, 0).a, 0.05f) << "the corner is outside the rounded tile";
        EXPECT_LT(icon.at(size - 1, size - 1).a, 0.05f);
        // The tile's sky in the empty top-right cell, a box (warm, not blue) at the top left.
        const Color sky = icon.at(size * 3 / 4, size / 4);
        EXPECT_GT(sky.a, 0.95f);
        EXPECT_GT(sky.b, sky.r);
        const Color box = icon.at(size * 29 / 64, size * 5 / 16);
        EXPECT_GT(box.r, box.b) << box.r << " " << box.b;
    }
}

}  // namespace
}  // namespace lettrail
