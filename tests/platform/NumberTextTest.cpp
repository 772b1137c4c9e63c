/*
 * Checks that numbers are printed with the fewest digits that read back to the same value, and
 * that rounding sends ties to the even neighbour.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

namespace lettrail {
namespace {

TEST(NumberText, ShortestRoundTrip) {
    const std::pair<float, const char*> floats[] = {
        {1.05f, "1.05"},   {1.0f, "1"},     {1.1f, "1.1"},     {0.5f, "0.5"},
        {223.5f, "223.5"}, {450.0f, "450"}, {-3.25f, "-3.25"}, {0.0f, "0"}};
    for (auto [v, text] : floats)
        EXPECT_EQ(formatFloat(v), text);
    EXPECT_EQ(formatDouble(1.5), "1.5");
    EXPECT_EQ(formatDouble(0.1 + 0.2), "0.30000000000000004");
}

TEST(NumberText, RoundHalfEven) {
    // 12.5 and 13.5 are both ties and go to 12 and 14; 38.888 is no tie and goes to the nearest,
    // 39.
    const std::pair<double, long long> cases[] = {{12.5, 12}, {13.5, 14}, {38.888, 39},
                                                  {-0.5, 0},  {-1.5, -2}, {2.4999, 2}};
    for (auto [v, r] : cases)
        EXPECT_EQ(roundHalfEven(v), r) << v;
}

}  // namespace
}  // namespace lettrail
