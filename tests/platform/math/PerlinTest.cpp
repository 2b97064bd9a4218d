/*
 * Checks that the noise is repeatable, continuous, varied and within 0 to 1, with 0.5 as its
 * middle value. Single points are pinned exactly, while range, slope and seed differences are
 * judged over many samples. Every call passes its whole input, so no test sets anything up for
 * another.
 */
#include "platform/math/Perlin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

TEST(PerlinNoise, LatticePointsReadOneHalf) {
    // Gradient noise is zero at whole-number points, and zero maps to 0.5; negative coordinates
    // must follow the same rule.
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y)
            EXPECT_FLOAT_EQ(0.5f, Perlin::Noise(float(x), float(y))) << x << "," << y;
    EXPECT_FLOAT_EQ(0.5f, Perlin::SeededNoise(1000.0f, -7.0f, 99));
}

TEST(PerlinNoise, PinnedValues) {
    // The same on every machine: the light flicker and terrain of a seeded run depend on it.
    EXPECT_NEAR(0.717998385f, Perlin::Noise(0.3f, 0.7f), 1e-6f);
    EXPECT_NEAR(0.579238772f, Perlin::Noise(-12.25f, 4.5f), 1e-6f);
    EXPECT_NEAR(0.661422372f, Perlin::Fractal(3.1f, 7.9f, 5, 2.0f, 0.5f, 17), 1e-6f);
}

TEST(PerlinNoise, StaysInUnitRangeWithAUsefulSpread) {
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) {
            float n = Perlin::Noise(i * 0.037f - 5.0f, j * 0.041f + 2.0f);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // Without these two bounds, a field squashed around 0.5 would pass.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
}

TEST(PerlinNoise, IsContinuous) {
    for (int i = 0; i < 2000; ++i) {
        float x = i * 0.0137f - 9.0f, y = i * 0.0071f + 3.0f;
        // A change below 0.005 over a step of 0.001 limits the slope to about 5, so a jump at a
        // cell border fails.
        ASSERT_LT(std::fabs(Perlin::Noise(x + 1e-3f, y) - Perlin::Noise(x, y)), 0.005f);
        ASSERT_LT(std::fabs(Perlin::Noise(x, y + 1e-3f) - Perlin::Noise(x, y)), 0.005f);
    }
}

TEST(PerlinNoise, SeedsGiveDifferentFields) {
    int different = 0;
    for (int i = 0; i < 50; ++i) {
        float x = i * 0.31f, y = i * 0.17f + 0.5f;
        different += std::fabs(Perlin::SeededNoise(x, y, 1) - Perlin::SeededNoise(x, y, 2)) > 1e-3f;
    }
    EXPECT_GT(different, 40);
    EXPECT_FLOAT_EQ(0.5f, Perlin::Noise(NAN, 1.0f));
}

TEST(PerlinFractal, StaysInRangeAndIsNotFlatOnTheLattice) {
    EXPECT_FLOAT_EQ(0.5f, Perlin::Fractal(1.3f, 2.2f, 0));
    int offHalf = 0;
    for (int x = 0; x < 20; ++x) {
        for (int y = 0; y < 20; ++y) {
            float n = Perlin::Fractal(x * 0.5f, y * 0.5f, 6, 2.0f, 0.5f, 5);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            offHalf += std::fabs(n - 0.5f) > 1e-3f;
        }
    }
    // Of the 400 samples, 100 have whole-number coordinates. Octaves that merely doubled the
    // position would read 0.5 at all of those, leaving at most 300 off the middle.
    EXPECT_GT(offHalf, 350);
    EXPECT_NE(Perlin::Fractal(2.0f, 3.0f, 4, 2.0f, 0.5f, 1), Perlin::Fractal(2.0f, 3.0f, 4, 2.0f, 0.5f, 2));
}

}  // namespace
}  // namespace engine
