/*
 * Checks that quality levels past the end are clamped to the lowest quality, and that a pinned
 * level overrides later choices.
 */
#include <gtest/gtest.h>

#include "platform/render/QualitySettings.h"

using engine::QualitySettings;

TEST(QualitySettingsTest, LevelsAreClampedAndAPinnedLevelWinsUntilLifted) {
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kLow);
    QualitySettings::PinQualityLevel(1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetQualityLevel(0);  // the start sequence's memory-based choice
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    // A negative level lifts the pin, so the next choice counts again.
    QualitySettings::PinQualityLevel(-1);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}
