/*
 * Converts doubles to text and text to numbers with std::to_chars and std::from_chars, so the
 * locale has no influence. Fixed-digit output starts from the exact decimal expansion of the
 * double and is rounded on the digit string, and the padded and pattern forms both end up there.
 * An unsupported pattern falls back to the shortest round-trip text instead. The readers trim
 * blanks, convert into a local value and store it only once the whole text has been consumed.
 * Comma grouping works purely on text, so it can be applied to a number that is already formatted.
 */
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/text/Log.h"

namespace engine::text {
namespace {

// Every finite double has an exact decimal expansion of at most 1074 fraction digits, and at most
// 309 integer digits; printing that many digits involves no rounding at all.
constexpr int kExactFractionDigits = 1074;
constexpr int kMaxFractionDigits = 30;
// Caps the zero padding only; a number with more integer digits than this is still written in
// full.
constexpr int kMaxIntDigits = 64;

// Returns null for a finite value, so callers use the result both as the test and as the text.
const char* NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return nullptr;
}

// Adds one unit in the last place of a decimal digit string, growing it on a carry out.
void IncrementDigits(std::string& digits) {
    // Trailing nines turn to zero and the carry moves left: "129" becomes "130". Only when every
    // digit was a nine does the loop run out, and "999" becomes "1000".
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

template <typename T>
std::string Shortest(T value) {
    if (const char* special = NonFinite(value)) return special;
    if (value == 0) return "0";  // also for -0: a minus on nothing is noise to the player
    char buffer[400];
    const T magnitude = std::fabs(value);
    // The upper bound is exclusive, so 1e21 itself already takes the exponent form.
    const bool plain = magnitude >= T(1e-5) && magnitude < T(1e21);
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

template <typename T>
bool ParseFloating(std::string_view text, T& out) {
    text = Trim(text);
    // The empty test has to come first, because front() on an empty view is undefined.
    if (text.empty() || text.front() == '+') return false;
    T value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars stops at the first character it can't use, so "12abc" converts 12 but leaves ptr
    // short of the end and is refused.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    if (!std::isfinite(value)) return false;  // "inf" and "nan" are not numbers to us
    out = value;
    return true;
}

}  // namespace

std::string FormatFixed(double value, int intDigits, int fractionDigits) {
    if (const char* special = NonFinite(value)) return special;
    intDigits = std::clamp(intDigits, 0, kMaxIntDigits);
    fractionDigits = std::clamp(fractionDigits, 0, kMaxFractionDigits);

    // The longest output is 309 integer digits, a point and 1074 fraction digits, which fits. Each
    // thread has its own buffer, and the views below point into it until the digits are copied.
    static thread_local char buffer[1500];
    auto printed = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                 kExactFractionDigits);
    std::string_view exact(buffer, printed.ptr - buffer);
    const size_t point = exact.find('.');
    std::string_view whole = exact.substr(0, point);
    std::string_view fraction = exact.substr(point + 1);

    // Keep whole + fractionDigits digits; the first dropped digit decides (>= 5 is at least half).
    std::string digits(whole);
    digits.append(fraction.substr(0, fractionDigits));
    // The index is at most 30 and 1074 fraction digits were printed, so this digit exists. 9.96875
    // with one fraction digit gives "99", drops a 6 and becomes "100", which splits into "10" and
    // "0".
    if (fraction[fractionDigits] >= '5') IncrementDigits(digits);

    std::string wholeDigits = digits.substr(0, digits.size() - fractionDigits);
    std::string fractionPart = digits.substr(digits.size() - fractionDigits);
    // Leading zeros go before padding, so with intDigits 0 a value of 0.25 reads ".25". For all
    // zeros the search gives npos, and the min turns that into erasing everything.
    wholeDigits.erase(0, std::min(wholeDigits.find_first_not_of('0'), wholeDigits.size()));
    if (static_cast<int>(wholeDigits.size()) < intDigits)
        wholeDigits.insert(0, intDigits - wholeDigits.size(), '0');
    // assign(1, '0') rather than = "0": g++ 12 at -O3 misreports the latter as an overlapping copy.
    if (wholeDigits.empty() && fractionDigits == 0) wholeDigits.assign(1, '0');

    // Tested after rounding, so -0.004 with two fraction digits gives "0.00" without a minus.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string text;
    if (value < 0 && !isZero) text += '-';
    text += wholeDigits;
    if (fractionDigits > 0) {
        text += '.';
        text += fractionPart;
    }
    return text;
}

std::string FormatPadded(double value, int minDigits) {
    return FormatFixed(value, minDigits, 0);
}

std::string FormatPattern(double value, std::string_view pattern) {
    const size_t point = pattern.find('.');
    std::string_view whole = pattern.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    auto allZeros = [](std::string_view part) {
        return part.find_first_not_of('0') == std::string_view::npos;
    };
    // A second point fails the zero check on the fraction, and "0." fails for having nothing after
    // its point.
    const bool valid = !pattern.empty() && allZeros(whole) && allZeros(fraction) &&
                       (point == std::string_view::npos || !fraction.empty()) &&
                       static_cast<int>(fraction.size()) <= kMaxFractionDigits &&
                       static_cast<int>(whole.size()) <= kMaxIntDigits;
    if (!valid) {
        Log::Warning("number pattern '" + std::string(pattern) +
                     "' is not supported; writing the plain value");
        return ShortestDecimal(value);
    }
    return FormatFixed(value, static_cast<int>(whole.size()), static_cast<int>(fraction.size()));
}

std::string GroupThousands(std::string_view digits) {
    std::string text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    size_t start = 0;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        text += digits[0];
        start = 1;
    }
    size_t end = start;
    while (end < digits.size() && digits[end] >= '0' && digits[end] <= '9') ++end;
    const size_t count = end - start;
    for (size_t i = 0; i < count; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for "1234567"
        // before the 2 (six left) and the 5 (three left).
        if (i > 0 && (count - i) % 3 == 0) text += ',';
        text += digits[start + i];
    }
    text.append(digits.substr(end));
    return text;
}

std::string ShortestDecimal(double value) {
    return Shortest(value);
}
std::string ShortestDecimal(float value) {
    return Shortest(value);
}

bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    if (text.empty() || text.front() == '+') return false;
    int value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Overflow is reported through ec, while "3.0" fails because parsing stops at the point.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    return ParseFloating(text, out);
}
bool ParseDouble(std::string_view text, double& out) {
    return ParseFloating(text, out);
}

}  // namespace engine::text
