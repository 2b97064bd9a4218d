#pragma once
// Numbers as the player sees them, and numbers read back from text, the same on every machine:
// point as decimal separator, comma for thousands, no locale involved.
//
// Rounding works on the exact decimal value of the double (not on printf), halves away from zero:
// 2.5 -> "03", 0.125 -> "00.13", but 1.005 -> "01.00" because the double nearest 1.005 lies just
// below it. A result that rounds to zero carries no minus sign. NaN and infinities read "NaN",
// "Infinity" and "-Infinity".

#include <concepts>
#include <string>
#include <string_view>

namespace engine::text {

// Whole number with at least minDigits digits, sign before the padding: -5 -> "-05" for 2.
std::string FormatPadded(double value, int minDigits);
// At least intDigits integer digits and exactly fractionDigits fraction digits: 3.14159 with
// (2, 2) -> "03.14", 100 -> "100.00". fractionDigits is limited to 0..30.
std::string FormatFixed(double value, int intDigits, int fractionDigits);
// Numeric patterns of zeros with an optional point: "0", "00", "00.00", "0.0". Any other pattern
// is logged and the value written as ShortestDecimal.
std::string FormatPattern(double value, std::string_view pattern);

// Commas every three digits from the right of the leading run of digits: "1234567" ->
// "1,234,567". A leading sign and anything after the digits (a fraction) are kept as they are.
std::string GroupThousands(std::string_view digits);

// Shortest text that reads back as the same value, without exponent for magnitudes from 1e-5 up
// to 1e21 (3.0 -> "3", 0.1 -> "0.1", 100000 -> "100000"); outside that "1e+21" style.
std::string ShortestDecimal(double value);
std::string ShortestDecimal(float value);  // shortest for float: 0.1f -> "0.1"
template <std::integral T>
std::string ShortestDecimal(T value) {
    return std::to_string(value);
}

// Strict readers: the whole text (leading and trailing blanks allowed) must be one number with an
// optional leading '-', digits, for the floating forms an optional point and exponent; no
// grouping, no '+', no hex, no inf/nan. Out-of-range values fail. `out` is untouched on failure.
bool ParseInt(std::string_view text, int& out);
bool ParseFloat(std::string_view text, float& out);
bool ParseDouble(std::string_view text, double& out);

}  // namespace engine::text
