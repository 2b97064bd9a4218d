// The wall clock of --clock and the script's clock steps.

#include "scenes/bot/WallClock.h"

#include <gtest/gtest.h>

#include "platform/sdk/SdkClock.h"

namespace {

using engine::Clock;
using engine::DateTime;

TEST(WallClockTest, RunsOnWithTheGameAndMovesByScriptSteps) {
    engine::SdkClock::Reset();
    engine::SdkClock::SetStepped(true);
    DateTime start;
    ASSERT_TRUE(DateTime::ParseRoundTrip("2026-12-31T23:00:00.0000000+01:00", start));
    scenes::bot::SetWallClock(start);
    EXPECT_EQ(Clock::Now().ToRoundTripString(), "2026-12-31T23:00:00.0000000+01:00");
    engine::SdkClock::Advance(2.5);  // what 150 headless frames do
    EXPECT_EQ(Clock::Now().ToRoundTripString(), "2026-12-31T23:00:02.5000000+01:00");
    scenes::bot::ShiftWallClock(engine::TimeSpan::FromHours(2));
    EXPECT_EQ(Clock::Now().ToRoundTripString(), "2027-01-01T01:00:02.5000000+01:00");
    EXPECT_EQ(Clock::UtcNow().ToRoundTripString(), "2027-01-01T00:00:02.5000000Z");
    // Set again, with another offset: the local time follows the new one.
    ASSERT_TRUE(DateTime::ParseRoundTrip("2027-01-02T08:00:00.0000000-05:00", start));
    scenes::bot::SetWallClock(start);
    engine::SdkClock::Advance(1.0);
    EXPECT_EQ(Clock::Now().ToRoundTripString(), "2027-01-02T08:00:01.0000000-05:00");
    scenes::bot::ResetWallClock();
    engine::SdkClock::Reset();
    EXPECT_GT(Clock::UtcNow().Year(), 2000);
}

}  // namespace
