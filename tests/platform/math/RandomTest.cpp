/*
 * Checks two ways of drawing random numbers: Random objects, which each carry their own stream,
 * and static calls on a shared stream restarted by InitState. Exact sequences are pinned for fixed
 * seeds, and the ranges and spread of values are tested over many draws. Since every draw advances
 * its stream, adding, removing or reordering calls changes the values that follow.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(RandomStream, SameSeedGivesThePinnedSequence) {
    // Pinned so that a change of generator or seeding shows up: saved replays depend on it.
    Random random(42);
    const std::vector<uint32_t> expected = {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u};
    for (uint32_t value : expected) EXPECT_EQ(value, random.NextUInt32());

    Random a(2024), b(2024), c(2025);
    bool differs = false;
    for (int i = 0; i < 16; ++i) {
        uint32_t va = a.NextUInt32();
        EXPECT_EQ(va, b.NextUInt32());
        // One differing draw out of 16 is enough, since two seeds may agree on a value by chance.
        differs |= va != c.NextUInt32();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomShared, InitStateRestartsThePinnedSequence) {
    Random::InitState(1);
    const std::vector<int> expected = {66, 9, 93, 53, 6, 19, 25, 70};
    std::vector<int> first;
    for (size_t i = 0; i < expected.size(); ++i) first.push_back(Random::Range(0, 100));
    EXPECT_EQ(expected, first);
    // This is the ninth draw after InitState, so it also pins how far the eight Range calls moved
    // the shared stream.
    EXPECT_NEAR(0.665537119f, Random::Value(), 1e-7f);

    Random::InitState(1);
    for (int value : expected) EXPECT_EQ(value, Random::Range(0, 100));
}

TEST(RandomStream, IntegerRangeExcludesItsMaximum) {
    Random random(3);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 60000; ++i) {
        int v = random.NextRange(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++counts[v];
    }
    for (int count : counts) EXPECT_NEAR(10000, count, 500);  // even, within ~5 standard deviations

    for (int i = 0; i < 1000; ++i) {
        int v = random.NextRange(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2);
        int wide = random.NextRange(INT_MIN, INT_MAX);  // span needs more than 31 bits
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_EQ(5, random.NextRange(5, 5));
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(5, random.NextRange(5, 2));
}

TEST(RandomStream, FloatRangesStayInsideAndReachBothHalves) {
    Random random(9);
    int low = 0;
    for (int i = 0; i < 10000; ++i) {
        float unit = random.NextValue();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        float v = random.NextRange(-0.05f, -0.01f);
        ASSERT_GE(v, -0.05f);
        ASSERT_LE(v, -0.01f);
        // Counts draws below the midpoint of -0.05 and -0.01. About 5000 are expected with a
        // standard deviation of 50, so the margin of 300 is six deviations.
        low += v < -0.03f;
    }
    EXPECT_NEAR(5000, low, 300);
    EXPECT_FLOAT_EQ(2.0f, random.NextRange(2.0f, 2.0f));
}

TEST(RandomStream, DiscAndBallSamples) {
    Random random(11);
    Vec3 sum(0.0f);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_LE(glm::length(random.NextInsideUnitCircle()), 1.0f);
        ASSERT_LE(glm::length(random.NextInsideUnitSphere()), 1.0f);
        Vec3 direction = random.NextOnUnitSphere();
        ASSERT_NEAR(1.0f, glm::length(direction), 1e-5f);
        sum += direction;
    }
    // Directions spread evenly: their mean is near the centre.
    EXPECT_LT(glm::length(sum / 5000.0f), 0.05f);
}

}  // namespace
}  // namespace engine
