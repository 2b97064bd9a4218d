#pragma once
// Calendar dates and times for the daily reward, the bonus calendar, the prize wheel and the ad
// expiry, and the injectable clock that is the game's only reader of the wall clock.
//
// A DateTime is a count of 100 ns ticks since 0001-01-01 00:00 (proleptic Gregorian) of wall time,
// plus a kind: UTC, or local with a fixed offset from UTC in minutes. The fields (Year, Hour...)
// read the wall time; comparison and subtraction work on the instant, so a local and a UTC value
// of the same moment compare equal. Valid years are 1..9999; arithmetic that would leave that
// range stops at its edge.
//
// The round-trip text is "2026-12-22T20:13:40.1234567+01:00" for local and "...Z" for UTC,
// always seven fraction digits; reading it back gives the identical value.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // Rounded to the nearest tick; NaN gives zero, values beyond about 29000 years are clamped.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr int64_t Ticks() const { return ticks_; }
    // Components, truncated towards zero; they carry the sign of the span (-90 s: Minutes -1, Seconds -30).
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    int64_t ticks_ = 0;
};

enum class DateTimeKind { Utc, Local };

class DateTime {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int MaxOffsetMinutes = 14 * 60;

    DateTime() = default;  // 0001-01-01 00:00 UTC
    // Wall-time ticks in the given kind; ticks and offset are clamped to their valid ranges.
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Utc, int offsetMinutes = 0);
    // Fields must form a valid date and time (programmer error otherwise; see IsValidDate).
    static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
    static DateTime Local(int offsetMinutes, int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0, int millisecond = 0);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static bool IsValidDate(int year, int month, int day);

    int64_t Ticks() const { return ticks_; }  // wall time
    int64_t UtcTicks() const;                 // the instant
    DateTimeKind Kind() const { return kind_; }
    int OffsetMinutes() const { return offsetMinutes_; }  // 0 for UTC

    int Year() const;
    int Month() const;      // 1..12
    int Day() const;        // 1..31
    int DayOfYear() const;  // 1..366
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    DateTime Date() const;  // midnight of the same day, same kind and offset

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
    DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
    DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
    DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(UtcTicks() - other.UtcTicks()); }

    // The same instant seen in UTC, or as local time at the given offset.
    DateTime ToUtc() const;
    DateTime ToOffset(int offsetMinutes) const;

    bool operator==(const DateTime& other) const { return UtcTicks() == other.UtcTicks(); }
    std::strong_ordering operator<=>(const DateTime& other) const { return UtcTicks() <=> other.UtcTicks(); }

    std::string ToRoundTripString() const;
    // Accepts exactly the text ToRoundTripString writes: yyyy-MM-ddTHH:mm:ss.fffffff then "Z" or
    // +hh:mm / -hh:mm (at most 14:00; "-00:00" is refused). Real calendar dates only, no blanks.
    // `out` is untouched on failure.
    static bool ParseRoundTrip(std::string_view text, DateTime& out);

  private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Utc;
    int offsetMinutes_ = 0;
};

// The wall clock. Tests and the headless runner replace its source; nothing else in the game
// reads the system time. Safe to call from any thread.
class Clock {
  public:
    static DateTime UtcNow();
    // Local time: the UTC now at the machine's offset for that moment (or the offset set below).
    static DateTime Now();
    // utcNow may return any kind; it is read as an instant. An empty function restores the system clock.
    static void SetSource(std::function<DateTime()> utcNow);
    // Fixes the local offset (tests); std::nullopt goes back to the machine's time zone.
    static void SetLocalOffsetMinutes(std::optional<int> minutes);
};

}  // namespace engine
