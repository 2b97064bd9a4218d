/*
 * Checks calendar fields, time arithmetic, the round-trip text form and the clock against worked
 * values. Local values carry an offset in minutes, and comparison and subtraction go by the
 * instant, so values with different offsets can be equal. ParseRoundTrip must accept what
 * ToRoundTripString writes and give the same ticks, kind and offset back. The clock tests replace
 * the process-wide time source and local offset, which their fixture puts back afterwards.
 */
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/math/Random.h"

namespace engine {
namespace {

TEST(DateTime, FieldsOfAWallTime) {
    // The first argument is the offset in minutes. The day of the year is 31 + 29 = 60, so the two
    // checks for 60 below are about different things.
    DateTime d = DateTime::Local(60, 2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(2024, d.Year());
    EXPECT_EQ(2, d.Month());
    EXPECT_EQ(29, d.Day());
    EXPECT_EQ(60, d.DayOfYear());
    EXPECT_EQ(13, d.Hour());
    EXPECT_EQ(45, d.Minute());
    EXPECT_EQ(30, d.Second());
    EXPECT_EQ(250, d.Millisecond());
    EXPECT_EQ(DateTimeKind::Local, d.Kind());
    EXPECT_EQ(60, d.OffsetMinutes());
    // The 250 milliseconds appear here as the fraction in 30.25 seconds.
    EXPECT_EQ(TimeSpan::FromHours(13) + TimeSpan::FromMinutes(45) + TimeSpan::FromSeconds(30.25),
              d.TimeOfDay());
    EXPECT_EQ(DateTime::Local(60, 2024, 2, 29).Ticks(), d.Date().Ticks());
}

TEST(DateTime, DayOfYearCountsLeapDays) {
    struct Case {
        int year, month, day, dayOfYear;
    };
    // 1 March tells the two kinds of year apart: 31 + 28 + 1 = 60 in a common year and 61 in a
    // leap year.
    for (const Case& c : std::vector<Case>{{2023, 12, 31, 365},
                                           {2024, 12, 31, 366},
                                           {2024, 3, 1, 61},
                                           {2023, 3, 1, 60},
                                           {1900, 3, 1, 60},  // century, not a leap year
                                           {2000, 3, 1, 61},  // fourth century, leap year
                                           {2100, 12, 31, 365},
                                           {1, 1, 1, 1},
                                           {9999, 12, 31, 365}}) {
        DateTime d = DateTime::Utc(c.year, c.month, c.day);
        EXPECT_EQ(c.dayOfYear, d.DayOfYear()) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(c.year, d.Year());
        EXPECT_EQ(c.month, d.Month());
        EXPECT_EQ(c.day, d.Day());
    }
}

TEST(DateTime, EveryDayOfFourCenturiesConvertsBothWays) {
    // Walks day by day, so that a slip at any month, year or century boundary shows up.
    DateTime d = DateTime::Utc(1899, 12, 31);
    // The counters start on the last day of 1899, so the first step lands on 1 January 1900. The
    // 146097 steps are 400 * 365 + 97 leap days, one full Gregorian cycle, and end on 31 December
    // 2299.
    int year = 1899, dayOfYear = 365;
    for (int i = 0; i < 146097; ++i) {
        d = d.AddDays(1);
        ++dayOfYear;
        // Year and day are counted here without asking the date for them, so the checks below
        // compare two separate calculations.
        if (dayOfYear > (DateTime::IsLeapYear(year) ? 366 : 365)) {
            ++year;
            dayOfYear = 1;
        }
        ASSERT_EQ(year, d.Year());
        ASSERT_EQ(dayOfYear, d.DayOfYear());
        ASSERT_TRUE(DateTime::IsValidDate(d.Year(), d.Month(), d.Day()));
        // Building the date again from its own fields must give the same ticks, which covers the
        // conversion in the other direction.
        ASSERT_EQ(d.Ticks(), DateTime::Utc(d.Year(), d.Month(), d.Day()).Ticks());
    }
}

TEST(DateTime, ArithmeticCrossesMonthYearAndLeapDay) {
    EXPECT_EQ("2024-02-29T00:00:00.0000000Z", DateTime::Utc(2024, 2, 28).AddDays(1).ToRoundTripString());
    EXPECT_EQ("2024-03-01T00:00:00.0000000Z", DateTime::Utc(2024, 2, 28).AddDays(2).ToRoundTripString());
    DateTime newYear = DateTime::Utc(2023, 12, 31, 23).AddHours(2);
    // 23:00 plus two hours is 01:00 on 1 January, so the day number starts again at 1.
    EXPECT_EQ(1, newYear.DayOfYear());
    EXPECT_EQ(1, newYear.Hour());
    EXPECT_EQ(DateTime::Utc(2026, 1, 1, 0, 0, 1), DateTime::Utc(2025, 12, 31, 23, 59, 59).AddSeconds(2));
    // The calendar stops at its edges instead of wrapping.
    EXPECT_EQ(DateTime::MaxTicks, DateTime::FromTicks(DateTime::MaxTicks).AddDays(10).Ticks());
    // A default DateTime sits at tick 0, the start of year 1, so there is nothing earlier to go
    // to.
    EXPECT_EQ(0, DateTime().AddDays(-1).Ticks());
    // 1e300 days is far beyond what a 64-bit tick count can hold; the result must be limited, not
    // the product of an overflowing conversion.
    EXPECT_EQ(DateTime::MaxTicks, DateTime().AddDays(1e300).Ticks());
}

TEST(DateTime, SubtractionAndComparisonUseTheInstant) {
    DateTime local = DateTime::Local(60, 2026, 12, 22, 20, 0, 0);
    DateTime utc = DateTime::Utc(2026, 12, 22, 19, 0, 0);
    // 20:00 at one hour east is 19:00 UTC, so the two are the same instant although their hours
    // differ.
    EXPECT_EQ(local, utc);
    EXPECT_EQ(TimeSpan::FromHours(1), local - DateTime::Utc(2026, 12, 22, 18));
    EXPECT_LT(DateTime::Utc(2026, 12, 22, 18, 59, 59), local);
    EXPECT_EQ(utc.Ticks(), local.ToUtc().Ticks());
    // -270 minutes is four and a half hours west: 19:00 becomes 14:30, and the minutes of the
    // offset are written without a sign of their own.
    EXPECT_EQ("2026-12-22T14:30:00.0000000-04:30", utc.ToOffset(-270).ToRoundTripString());
    EXPECT_DOUBLE_EQ(36.0, (DateTime::Utc(2026, 1, 2, 12) - DateTime::Utc(2026, 1, 1)).TotalHours());
}

TEST(DateTime, TimeSpanComponentsTruncateAndKeepTheSign) {
    TimeSpan span = TimeSpan::FromSeconds(90);
    EXPECT_EQ(1, span.Minutes());
    EXPECT_EQ(30, span.Seconds());
    // Components truncate toward zero, so -90 seconds is -1 minute and -30 seconds, not -2 minutes
    // and +30.
    EXPECT_EQ(-1, (-span).Minutes());
    EXPECT_EQ(-30, (-span).Seconds());
    // The fraction is dropped. Rounding 59.7 up would give 60 seconds or carry into the minute.
    EXPECT_EQ(59, TimeSpan::FromSeconds(59.7).Seconds());
    EXPECT_EQ(0, TimeSpan::FromSeconds(59.7).Minutes());
    EXPECT_EQ(1, TimeSpan::FromSeconds(65).Minutes());
    EXPECT_EQ(5, TimeSpan::FromSeconds(65).Seconds());
    TimeSpan dayAndHalf = TimeSpan::FromHours(36);
    // Days and Hours split the span into 1 day and 12 hours, while the Total forms below express
    // the whole span in one unit: 36 * 60 = 2160 minutes.
    EXPECT_EQ(1, dayAndHalf.Days());
    EXPECT_EQ(12, dayAndHalf.Hours());
    EXPECT_DOUBLE_EQ(1.5, dayAndHalf.TotalDays());
    EXPECT_DOUBLE_EQ(2160.0, dayAndHalf.TotalMinutes());
    EXPECT_DOUBLE_EQ(129600.0, dayAndHalf.TotalSeconds());
    // NaN has no tick value, so it must give the zero span.
    EXPECT_EQ(TimeSpan(), TimeSpan::FromSeconds(std::nan("")));
    // Time to the next midnight, as the bonus calendar counts it down.
    DateTime at = DateTime::Local(120, 2026, 5, 4, 10, 15, 30);
    // Midnight of the next day minus 10:15:30 leaves 13:44:30. Date keeps the offset of the value,
    // so both sides use the same local day.
    TimeSpan left = at.Date().AddDays(1) - at;
    EXPECT_EQ(13, left.Hours());
    EXPECT_EQ(44, left.Minutes());
    EXPECT_EQ(30, left.Seconds());
}

TEST(DateTimeRoundTrip, WritesTheRoundTripFormat) {
    // A tick is 100 nanoseconds, so the seven fraction digits show the tick count directly:
    // 1234567 ticks are .1234567 seconds.
    DateTime local = DateTime::Local(60, 2026, 12, 22, 20, 13, 40).AddTicks(1234567);
    EXPECT_EQ("2026-12-22T20:13:40.1234567+01:00", local.ToRoundTripString());
    EXPECT_EQ("2026-12-22T19:13:40.1234567Z", local.ToUtc().ToRoundTripString());
    EXPECT_EQ("0001-01-01T00:00:00.0000000Z", DateTime().ToRoundTripString());
    EXPECT_EQ("2026-03-09T08:05:03.0000000-05:30",
              DateTime::Local(-330, 2026, 3, 9, 8, 5, 3).ToRoundTripString());
    // A local value with offset zero is written +00:00 and not Z. The text thereby keeps the kind,
    // which reading back depends on.
    EXPECT_EQ("2026-03-09T08:05:03.0000000+00:00",
              DateTime::Local(0, 2026, 3, 9, 8, 5, 3).ToRoundTripString());
}

TEST(DateTimeRoundTrip, ReadingBackGivesTheIdenticalValue) {
    Random random(12);
    const int offsets[] = {0, 60, -300, 330, 840, -840, -570};
    for (int i = 0; i < 3000; ++i) {
        const int64_t ticks = static_cast<int64_t>(random.NextUInt32()) << 30 | random.NextUInt32();
        // The kind repeats every 3 rounds and the offset every 7, so every pairing of the two
        // comes up within 21 rounds.
        const bool utc = i % 3 == 0;
        const int offset = offsets[i % 7];
        DateTime d = DateTime::FromTicks(ticks % DateTime::MaxTicks + TimeSpan::TicksPerDay,
                                         utc ? DateTimeKind::Utc : DateTimeKind::Local, offset);
        const std::string text = d.ToRoundTripString();
        DateTime back;
        ASSERT_TRUE(DateTime::ParseRoundTrip(text, back)) << text;
        ASSERT_EQ(d.Ticks(), back.Ticks()) << text;
        ASSERT_EQ(d.Kind(), back.Kind()) << text;
        // UTC values are given an offset too, but Z has no room for one. This holds only if a UTC
        // value does not report the offset it was made with.
        ASSERT_EQ(d.OffsetMinutes(), back.OffsetMinutes()) << text;
        ASSERT_EQ(text, back.ToRoundTripString());
    }
    // Edge values: a leap day, the last tick of the calendar, and the widest offset either way, 14
    // hours.
    for (const char* text : {"2024-02-29T00:00:00.0000000Z", "9999-12-31T23:59:59.9999999Z",
                             "2026-12-22T20:13:40.1234567-14:00", "2026-12-22T20:13:40.1234567+14:00"}) {
        DateTime back;
        EXPECT_TRUE(DateTime::ParseRoundTrip(text, back)) << text;
        EXPECT_EQ(text, back.ToRoundTripString());
    }
}

TEST(DateTimeRoundTrip, RefusesAnythingElse) {
    // The layout is fixed: zero-padded fields, seven fraction digits, a dot, capital T and Z, and
    // an offset with a colon. No whitespace is skipped at either end. An offset of -00:00 is
    // refused as well, since zero is written +00:00.
    const char* refused[] = {
        "",
        "2026-12-22T20:13:40.123456+01:00",    // six fraction digits
        "2026-12-22T20:13:40.12345678+01:00",  // eight
        "2026-12-22T20:13:40+01:00",
        "2026-12-22T20:13:40Z",
        "2026-02-30T10:00:00.0000000Z",  // no such day
        "2023-02-29T10:00:00.0000000Z",  // not a leap year
        "2026-13-01T10:00:00.0000000Z",
        "2026-00-10T10:00:00.0000000Z",
        "2026-12-00T10:00:00.0000000Z",
        "0000-01-01T00:00:00.0000000Z",
        "2026-12-22T24:00:00.0000000Z",
        "2026-12-22T23:60:00.0000000Z",
        "2026-12-22T23:59:60.0000000Z",  // no leap seconds
        "2026-12-22 20:13:40.1234567Z",
        "2026-12-22t20:13:40.1234567Z",
        "2026-12-22T20:13:40.1234567z",
        "2026-12-22T20:13:40,1234567Z",
        "2026-12-22T20:13:40.1234567+15:00",
        "2026-12-22T20:13:40.1234567+14:01",
        "2026-12-22T20:13:40.1234567+01:60",
        "2026-12-22T20:13:40.1234567-00:00",
        "2026-12-22T20:13:40.1234567+0100",
        "2026-12-22T20:13:40.1234567+01:00 ",
        " 2026-12-22T20:13:40.1234567+01:00",
        "2026-12-22T20:13:40.1234567",
        "2026-1-22T20:13:40.1234567+01:00Z",
        "2026-12-22T20:13:40.12345a7Z",
        "+026-12-22T20:13:40.1234567Z",
        "0001-01-01T00:00:00.0000000+01:00",  // the instant lies before year 1
        "9999-12-31T23:59:59.9999999-01:00",  // and here after 9999
    };
    const DateTime sentinel = DateTime::Utc(2000, 1, 1);
    for (const char* text : refused) {
        // Set afresh for each text, so a value written by one failed parse cannot go unnoticed in
        // the next round.
        DateTime out = sentinel;
        EXPECT_FALSE(DateTime::ParseRoundTrip(text, out)) << "'" << text << "'";
        EXPECT_EQ(sentinel.Ticks(), out.Ticks()) << "untouched on failure: " << text;
    }
}

class DateTimeClock : public ::testing::Test {
  protected:
    // Source and offset are static and would leak into later tests. An empty source brings back
    // the system clock, and an empty offset brings back the machine's zone.
    void TearDown() override {
        Clock::SetSource({});
        Clock::SetLocalOffsetMinutes(std::nullopt);
    }
};

TEST_F(DateTimeClock, InjectedSourceAndOffset) {
    Clock::SetSource([] { return DateTime::Utc(2026, 12, 22, 23, 30); });
    Clock::SetLocalOffsetMinutes(60);
    EXPECT_EQ("2026-12-22T23:30:00.0000000Z", Clock::UtcNow().ToRoundTripString());
    DateTime now = Clock::Now();
    EXPECT_EQ("2026-12-23T00:30:00.0000000+01:00", now.ToRoundTripString());
    // 23 December is day 365 - 8 = 357 of 2026. The UTC date would still give 356.
    EXPECT_EQ(357, now.DayOfYear());  // already the next local day
    // A source that answers in local time still means that instant.
    Clock::SetSource([] { return DateTime::Local(-300, 2026, 1, 1, 7); });
    // 07:00 at five hours west is 12:00 UTC, so the source's answer is converted and not just
    // relabelled.
    EXPECT_EQ("2026-01-01T12:00:00.0000000Z", Clock::UtcNow().ToRoundTripString());
}

TEST_F(DateTimeClock, SystemClockAndMachineZone) {
    const auto before = std::chrono::system_clock::now();
    DateTime now = Clock::UtcNow();
    // Nanoseconds divided by 100 give ticks since 1970, and UnixEpochTicks moves the zero point to
    // year 1, where DateTime counts from.
    const int64_t systemTicks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count() / 100 +
        DateTime::UnixEpochTicks;
    EXPECT_EQ(DateTimeKind::Utc, now.Kind());
    // The two clock readings are taken one after the other, so the check allows five seconds
    // between them instead of asking for equality.
    EXPECT_NEAR(0.0, static_cast<double>(now.Ticks() - systemTicks) / TimeSpan::TicksPerSecond, 5.0);

    // The machine's zone decides the local offset unless a test fixes it.
    const char* previous = std::getenv("TZ");
    // The text is copied because setenv may invalidate what getenv returned. The pointer itself is
    // later used only to tell whether TZ was set at all.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "XYZ-3", 1);  // POSIX form: three hours east of UTC
    // Makes the C library read the changed TZ. The same call is needed again after the old value
    // is put back.
    tzset();
    Clock::SetSource([] { return DateTime::Utc(2026, 6, 1, 22, 0); });
    EXPECT_EQ("2026-06-02T01:00:00.0000000+03:00", Clock::Now().ToRoundTripString());
    // The fixed offset wins over the zone still set in TZ: 22:00 UTC becomes 21:00, not 01:00.
    Clock::SetLocalOffsetMinutes(-60);
    EXPECT_EQ("2026-06-01T21:00:00.0000000-01:00", Clock::Now().ToRoundTripString());
    // An unset TZ and an empty one can mean different zones, so an unset variable is removed again
    // and not set to an empty text.
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace engine
