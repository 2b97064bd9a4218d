/*
 * Converts between calendar dates, round-trip text and ticks, which are 100-nanosecond steps
 * counted from 0001-01-01, and supplies the current time. A DateTime keeps its ticks as wall-clock
 * time beside a UTC offset, so the instant is found by subtracting that offset. The factories,
 * arithmetic and parser end in FromTicks, which clamps the ticks to the calendar; the field
 * readers rely on that to pass non-negative day counts to CivilFromDays. Clock reads its time
 * source and local offset from one mutex-guarded state that its setters replace.
 */
#include "platform/text/DateTime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

// Start of each month as a zero-based day of a common year. The 13th entry lets DaysInMonth
// subtract neighbours for December too.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// 146097 is 4 * 36524 + 1 and 36524 is 25 * 1461 - 1, so the cycles do not divide evenly;
// CivilFromDays has to allow for that.
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

// Days from 0001-01-01 to the given valid date.
int64_t DaysFromCivil(int year, int month, int day) {
    // Leap days are counted over the completed years only; the current year's is added below once
    // February is past. 2000-03-01 has y = 1999: 729635 + 499 - 19 + 4 + 59 + 1 - 1 = 730178, plus
    // one for the leap day gives 730179.
    const int64_t y = year - 1;
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[month - 1] + day - 1;
    if (month > 2 && DateTime::IsLeapYear(year)) ++days;
    return days;
}

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// The inverse of DaysFromCivil. `days` must not be negative, since the divisions truncate toward
// zero.
Civil CivilFromDays(int64_t days) {
    // Split into 400-, 100-, 4- and 1-year cycles; the last year of the longer cycles is the extra day.
    int64_t n = days;
    const int64_t y400 = n / kDaysPer400Years;
    n %= kDaysPer400Years;
    // The caps at 3 keep the last day of a long cycle in its own year. Day 146096 would give a
    // fifth century; capped, it leaves 36524, then y4 = 24 and 1460, then y1 = 3 and 365, which is
    // day 366 of year 400.
    const int64_t y100 = std::min<int64_t>(n / kDaysPer100Years, 3);
    n -= y100 * kDaysPer100Years;
    // No cap is needed here: n is at most 36524, which gives 24.
    const int64_t y4 = n / kDaysPer4Years;
    n %= kDaysPer4Years;
    const int64_t y1 = std::min<int64_t>(n / 365, 3);
    n -= y1 * 365;
    Civil c{};
    c.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    c.dayOfYear = static_cast<int>(n) + 1;
    const bool leap = DateTime::IsLeapYear(c.year);
    int month = 1;
    while (month < 12) {
        // First zero-based day of the following month, one later in a leap year once that month is
        // March or beyond. With n = 59 in a leap year, February's limit is 60, so the date is 29
        // February.
        int nextStart = kDaysBeforeMonth[month] + (leap && month >= 2 ? 1 : 0);
        if (n < nextStart) break;
        ++month;
    }
    c.month = month;
    c.day = static_cast<int>(n) - kDaysBeforeMonth[month - 1] - (leap && month > 2 ? 1 : 0) + 1;
    return c;
}

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

TimeSpan SpanFrom(double amount, int64_t ticksPerUnit) {
    // NaN has no integer value and would pass through the clamp below, so it becomes a default
    // span.
    if (std::isnan(amount)) return TimeSpan();
    const double ticks = std::round(amount * static_cast<double>(ticksPerUnit));
    // Twice the calendar's whole range is more than any sum of two valid dates can need.
    constexpr double limit = 2.0 * static_cast<double>(DateTime::MaxTicks);
    // The clamp works on the double because converting an out-of-range value or an infinity to an
    // integer is undefined.
    return TimeSpan(static_cast<int64_t>(std::clamp(ticks, -limit, limit)));
}

// Fills from the right and pads with zeros, so 7 at width 2 gives "07". Digits beyond the width
// are dropped; `value` must not be negative and `width` must not exceed 20.
void PutDigits(std::string& text, int64_t value, int width) {
    char digits[20];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    text.append(digits, width);
}

// Reads `width` digits at `pos`; false unless they are all digits.
bool ReadDigits(std::string_view text, size_t pos, int width, int64_t& value) {
    value = 0;
    for (int i = 0; i < width; ++i) {
        // There is no bounds check here, so the caller must have checked the text's length first.
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// Overrides for the clock. An empty source means the system clock, an empty offset the machine's
// own time zone; the mutex guards both.
struct ClockState {
    std::mutex mutex;
    std::function<DateTime()> source;
    std::optional<int> offsetMinutes;
};

ClockState& State() {
    // Built on first use, so the clock also works when called during another file's static
    // initialisation.
    static ClockState state;
    return state;
}

DateTime SystemUtcNow() {
    using namespace std::chrono;
    const int64_t hundredNs =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
    return DateTime::FromTicks(DateTime::UnixEpochTicks + hundredNs, DateTimeKind::Utc);
}

// Looks the offset up for the given instant, so it follows daylight saving. Falls back to 0 when
// the conversion fails.
int MachineOffsetMinutes(const DateTime& utc) {
    const int64_t ticks = utc.UtcTicks() - DateTime::UnixEpochTicks;
    // Floor, so that instants before 1970 pick the right second.
    int64_t seconds = ticks / TimeSpan::TicksPerSecond;
    // Division truncates toward zero: one tick before 1970 gives 0 seconds and a negative
    // remainder, corrected here to -1.
    if (ticks % TimeSpan::TicksPerSecond < 0) --seconds;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromDays(double days) {
    return SpanFrom(days, TicksPerDay);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return SpanFrom(hours, TicksPerHour);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SpanFrom(minutes, TicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return SpanFrom(seconds, TicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return SpanFrom(milliseconds, TicksPerMillisecond);
}

// ---- DateTime ----

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    // Keeps a bad month from indexing outside the table.
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1];
}

bool DateTime::IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

// `ticks` are wall-clock ticks at the given offset and are not shifted by it. For Utc the offset
// is ignored and stored as 0.
DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    DateTime d;
    d.ticks_ = ClampTicks(ticks);
    d.kind_ = kind;
    d.offsetMinutes_ =
        kind == DateTimeKind::Utc ? 0 : std::clamp(offsetMinutes, -MaxOffsetMinutes, MaxOffsetMinutes);
    return d;
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Builds the date at offset 0, where wall clock and instant agree, and then marks it as UTC.
    return Local(0, year, month, day, hour, minute, second, millisecond).ToUtc();
}

DateTime DateTime::Local(int offsetMinutes, int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
    assert(IsValidDate(year, month, day));
    assert(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60);
    assert(millisecond >= 0 && millisecond < 1000);
    // With asserts compiled out, an impossible date becomes the start of the calendar instead of
    // reaching the month table.
    if (!IsValidDate(year, month, day)) return FromTicks(0, DateTimeKind::Local, offsetMinutes);
    const int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay +
                          hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                          second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
    return FromTicks(ticks, DateTimeKind::Local, offsetMinutes);
}

int64_t DateTime::UtcTicks() const {
    // The result can be negative near the calendar's start: 0001-01-01T00:00 at +01:00 lies an
    // hour before it. ToUtc then clamps it to 0.
    return ticks_ - offsetMinutes_ * TimeSpan::TicksPerMinute;
}

int DateTime::Year() const {
    return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).day;
}
int DateTime::DayOfYear() const {
    return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).dayOfYear;
}

DateTime DateTime::Date() const {
    // Midnight of the wall-clock day, which at a non-zero offset is not midnight UTC.
    return FromTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_, offsetMinutes_);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Clamp in steps so that a huge span cannot overflow the sum.
    const int64_t room = ticks >= 0 ? MaxTicks - ticks_ : -ticks_;
    // From ticks_ = 5, adding -10 has room for -5, so the result stops at 0.
    const int64_t step = ticks >= 0 ? std::min(ticks, room) : std::max(ticks, room);
    return FromTicks(ticks_ + step, kind_, offsetMinutes_);
}

DateTime DateTime::ToUtc() const {
    return FromTicks(UtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::ToOffset(int offsetMinutes) const {
    // Clamped before the shift, so that the shift and the stored offset agree. Were only FromTicks
    // to clamp it, the result would denote another instant.
    offsetMinutes = std::clamp(offsetMinutes, -MaxOffsetMinutes, MaxOffsetMinutes);
    return FromTicks(UtcTicks() + offsetMinutes * TimeSpan::TicksPerMinute, DateTimeKind::Local,
                     offsetMinutes);
}

std::string DateTime::ToRoundTripString() const {
    const Civil c = CivilFromDays(ticks_ / TimeSpan::TicksPerDay);
    std::string text;
    text.reserve(33);
    PutDigits(text, c.year, 4);
    text += '-';
    PutDigits(text, c.month, 2);
    text += '-';
    PutDigits(text, c.day, 2);
    text += 'T';
    PutDigits(text, Hour(), 2);
    text += ':';
    PutDigits(text, Minute(), 2);
    text += ':';
    PutDigits(text, Second(), 2);
    text += '.';
    PutDigits(text, ticks_ % TimeSpan::TicksPerSecond, 7);
    if (kind_ == DateTimeKind::Utc) {
        text += 'Z';
    } else {
        // The sign is written separately because the hour part of -30 minutes is 0 and would lose
        // it; the text is "-00:30".
        const int magnitude = std::abs(offsetMinutes_);
        text += offsetMinutes_ < 0 ? '-' : '+';
        PutDigits(text, magnitude / 60, 2);
        text += ':';
        PutDigits(text, magnitude % 60, 2);
    }
    return text;
}

// Accepts only the fixed layout that ToRoundTripString writes. `out` is left untouched on failure.
bool DateTime::ParseRoundTrip(std::string_view text, DateTime& out) {
    constexpr size_t kUtcLength = 28;    // 2026-12-22T20:13:40.1234567Z
    constexpr size_t kLocalLength = 33;  // 2026-12-22T20:13:40.1234567+01:00
    // Every fixed position read below depends on this length check.
    if (text.size() != kUtcLength && text.size() != kLocalLength) return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != '.')
        return false;
    int64_t year, month, day, hour, minute, second, fraction;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second) || !ReadDigits(text, 20, 7, fraction))
        return false;
    // Must come before DaysFromCivil, which indexes its table by month.
    if (!IsValidDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day))) return false;
    if (hour > 23 || minute > 59 || second > 59) return false;

    DateTimeKind kind = DateTimeKind::Utc;
    int offset = 0;
    if (text.size() == kUtcLength) {
        if (text[27] != 'Z') return false;
    } else {
        const char sign = text[27];
        int64_t offsetHours, offsetMinutes;
        if ((sign != '+' && sign != '-') || text[30] != ':') return false;
        if (!ReadDigits(text, 28, 2, offsetHours) || !ReadDigits(text, 31, 2, offsetMinutes)) return false;
        if (offsetMinutes > 59) return false;
        offset = static_cast<int>(offsetHours * 60 + offsetMinutes);
        // Rejected here because FromTicks would silently clamp the offset and so change the
        // instant.
        if (offset > MaxOffsetMinutes) return false;
        if (sign == '-' && offset == 0) return false;  // we always write a zero offset as +00:00
        if (sign == '-') offset = -offset;
        kind = DateTimeKind::Local;
    }

    const int64_t ticks =
        DaysFromCivil(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)) *
            TimeSpan::TicksPerDay +
        hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
        second * TimeSpan::TicksPerSecond + fraction;
    // The instant itself must lie within the calendar too (0001-01-01T00:00+01:00 does not).
    const int64_t utc = ticks - offset * TimeSpan::TicksPerMinute;
    if (utc < 0 || utc > MaxTicks) return false;
    out = FromTicks(ticks, kind, offset);
    return true;
}

// ---- Clock ----

DateTime Clock::UtcNow() {
    std::function<DateTime()> source;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        // A copy, so SetSource may replace the source while this call is still using the old one.
        source = State().source;
    }
    // Called outside the lock: a test source may itself ask the clock for something.
    return source ? source().ToUtc() : SystemUtcNow();
}

DateTime Clock::Now() {
    // Taken before locking, since UtcNow locks the same non-recursive mutex.
    const DateTime utc = UtcNow();
    std::optional<int> fixed;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        fixed = State().offsetMinutes;
    }
    return utc.ToOffset(fixed ? *fixed : MachineOffsetMinutes(utc));
}

// An empty function restores the system clock.
void Clock::SetSource(std::function<DateTime()> utcNow) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().source = std::move(utcNow);
}

// No value restores the machine's offset. One out of range is stored as given and clamped when Now
// applies it.
void Clock::SetLocalOffsetMinutes(std::optional<int> minutes) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().offsetMinutes = minutes;
}

}  // namespace engine
