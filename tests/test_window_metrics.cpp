/*
 * Checks the pixel-ratio helpers: the ratio is surface over points in whole numbers, and points
 * are pixels over that ratio.
 */
#include <gtest/gtest.h>

#include "ofWindowMetrics.h"

TEST(WindowMetrics, RatioIsMeasuredByWholeNumberDivision) {
    struct Case {
        int surface, points, ratio;
    } cases[] = {{500, 500, 1}, {1000, 500, 2}, {1499, 500, 2}, {250, 500, 1}, {500, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(ofPixelRatio(c.surface, c.points), c.ratio) << c.surface << "/" << c.points;
}

TEST(WindowMetrics, TwoPixelsPerPointGiveAWindowOf250By180Points) {
    EXPECT_EQ(ofPointsFor(500, 2), 250);
    EXPECT_EQ(ofPointsFor(360, 2), 180);
    EXPECT_EQ(ofPointsFor(500, 1), 500);
}
