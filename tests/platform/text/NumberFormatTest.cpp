/*
 * Checks how numbers become text and how text becomes numbers. The formatting functions round the
 * exact binary value, with halves going away from zero, while ShortestDecimal writes as few digits
 * as still identify the value. The parsers report success through their result and leave the
 * output alone on failure. The two directions meet in a loop that parses ShortestDecimal's text
 * and expects the identical double.
 */
#include "platform/text/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "platform/text/Log.h"

namespace engine::text {
namespace {

TEST(NumberFormat, PatternsRoundHalvesAwayFromZeroOnTheExactValue) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // Zeros before the dot set the least number of integer digits, and zeros after it the exact
    // number of decimals. Halves go away from zero, so 2.5 gives 03 and -2.5 gives -03. What
    // counts is the stored double: 0.125 is a true half and rounds up, while 0.35 is stored
    // slightly below the half and rounds down. 1e15 + 0.5 is still exact in a double, so it is a
    // true half too.
    const std::vector<Case> cases = {
        {-5, "00", "-05"},
        {7, "00", "07"},
        {123, "00", "123"},
        {2.5, "00", "03"},
        {-2.5, "00", "-03"},
        {0.5, "00", "01"},
        {1.5, "0", "2"},
        {0.49, "00", "00"},
        {-0.4, "00", "00"},  // rounds to zero: no sign
        {-0.0, "00", "00"},
        {224, "00", "224"},
        {1234.5, "0", "1235"},
        {-1234.5, "0", "-1235"},
        {1e15 + 0.5, "0", "1000000000000001"},
        {3.14159, "00.00", "03.14"},
        {100, "00.00", "100.00"},
        {7.5, "00.00", "07.50"},
        {12, "00.00", "12.00"},
        {0.125, "00.00", "00.13"},    // exactly half in binary
        {1.005, "00.00", "01.00"},    // the double is 1.00499999999999989...
        {2.675, "00.00", "02.67"},    // 2.67499999999999982...
        {99.995, "00.00", "100.00"},  // 99.99500000000000454...: just above half
        {99.999, "00.00", "100.00"},  // carry into a third integer digit
        {-0.004, "00.00", "00.00"},
        {-9.996, "00.00", "-10.00"},
        {0.25, "0.0", "0.3"},
        {0.35, "0.0", "0.3"},  // 0.34999999999999997...
        {0.05, "0.0", "0.1"},  // 0.05000000000000000277...
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FormatPattern(c.value, c.pattern)) << c.value << " " << c.pattern;
}

TEST(NumberFormat, PaddedAndFixedForms) {
    EXPECT_EQ("005", FormatPadded(5, 3));
    // -4.5 rounds to -5 first and is padded afterwards; the sign does not count toward the three
    // digits.
    EXPECT_EQ("-005", FormatPadded(-4.5, 3));
    // A minimum of zero digits still prints one, so the result is never an empty text.
    EXPECT_EQ("0", FormatPadded(0.2, 0));
    EXPECT_EQ("04.00", FormatFixed(4, 2, 2));
    // The second argument is the least number of integer digits, the third the number of decimals.
    EXPECT_EQ("1.0000000000", FormatFixed(1, 1, 10));
    EXPECT_EQ("NaN", FormatPadded(std::nan(""), 2));
    // Values that are not finite have no digits to pad and come out as words, whatever the width
    // asked for.
    EXPECT_EQ("-Infinity", FormatFixed(-std::numeric_limits<double>::infinity(), 2, 2));
    // The largest double still prints all its digits.
    EXPECT_EQ(309u, FormatPadded(std::numeric_limits<double>::max(), 2).size());
}

TEST(NumberFormat, UnsupportedPatternFallsBackAndSaysSo) {
    std::string logged;
    // The sink refers to a local variable, so it has to be removed before this test returns.
    Log::SetSink([&](LogLevel, std::string_view line) { logged += line; });
    EXPECT_EQ("1234.5", FormatPattern(1234.5, "#,##0"));
    // A dot with no zeros after it is not a supported pattern either. The fallback writes 3
    // without padding, where 00 would have given 03.
    EXPECT_EQ("3", FormatPattern(3, "00."));
    Log::SetSink({});
    EXPECT_NE(std::string::npos, logged.find("#,##0"));
}

TEST(NumberGroup, CommasEveryThreeDigitsFromTheRight) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The input is text, not a number. Groups are counted leftwards from the dot or the end, so
    // -123 has four characters but only three digits and gets no comma.
    for (const Case& c : std::vector<Case>{{"", ""},
                                           {"1", "1"},
                                           {"100", "100"},
                                           {"1000", "1,000"},
                                           {"100000", "100,000"},
                                           {"1234567", "1,234,567"},
                                           {"-123", "-123"},  // no comma after the sign
                                           {"-1234", "-1,234"},
                                           {"1234.5", "1,234.5"}}) {
        EXPECT_EQ(c.expected, GroupThousands(c.text)) << c.text;
    }
}

TEST(NumberShortest, ShortestTextWithoutExponentForGameMagnitudes) {
    EXPECT_EQ("3", ShortestDecimal(3.0));
    EXPECT_EQ("100000", ShortestDecimal(100000.0));
    EXPECT_EQ("0.1", ShortestDecimal(0.1));
    EXPECT_EQ("-2.25", ShortestDecimal(-2.25));
    // Negative zero loses its sign, so a screen never shows -0.
    EXPECT_EQ("0", ShortestDecimal(-0.0));
    EXPECT_EQ("123456789", ShortestDecimal(123456789.0));
    // 1e20 is still written out in full; the exponent form begins at 1e21 for large values and is
    // used at 1e-7 for small ones.
    EXPECT_EQ("100000000000000000000", ShortestDecimal(1e20));
    EXPECT_EQ("1e+21", ShortestDecimal(1e21));
    EXPECT_EQ("1e-07", ShortestDecimal(1e-7));
    // Shortest for a float, not for the double it widens to, which would need more digits, about
    // 0.10000000149.
    EXPECT_EQ("0.1", ShortestDecimal(0.1f));
    EXPECT_EQ("1500", ShortestDecimal(1500.0f));
    EXPECT_EQ("3", ShortestDecimal(3));
    EXPECT_EQ("Infinity", ShortestDecimal(std::numeric_limits<double>::infinity()));

    Random random(5);
    for (int i = 0; i < 2000; ++i) {
        // The random power of ten spreads the values over many magnitudes, with both small
        // fractions and large numbers among them.
        double value = (random.NextValue() - 0.5) * std::pow(10.0, random.NextRange(-6, 12));
        double back = 0;
        ASSERT_TRUE(ParseDouble(ShortestDecimal(value), back)) << ShortestDecimal(value);
        // Exact equality is intended: dropping even one needed digit would read back as a
        // neighbouring double.
        ASSERT_EQ(value, back);
    }
}

TEST(NumberParse, IntegersAreReadStrictly) {
    // Whitespace around the number is allowed, and both ends of the int range are read. The lowest
    // value is spelled as a subtraction because 2147483648 does not fit an int literal.
    for (auto [text, expected] : std::vector<std::pair<const char*, int>>{{"42", 42},
                                                                          {" -7 ", -7},
                                                                          {"0", 0},
                                                                          {"\t2147483647\n", 2147483647},
                                                                          {"-2147483648", -2147483647 - 1}}) {
        int value = 99;
        EXPECT_TRUE(ParseInt(text, value)) << text;
        EXPECT_EQ(expected, value) << text;
    }
    // A leading plus, inner spaces, separators and trailing characters are all refused, and so is
    // 2147483648, one above the largest int.
    for (const char* text :
         {"", "  ", "+5", "4 2", "1,000", "12a", "0x10", "2147483648", "--1", "-", "1.0"}) {
        int value = 99;
        EXPECT_FALSE(ParseInt(text, value)) << text;
        EXPECT_EQ(99, value) << "untouched on failure: " << text;
    }
}

TEST(NumberParse, FloatingPointIsReadStrictly) {
    for (auto [text, expected] : std::vector<std::pair<const char*, float>>{
             {"3.5", 3.5f}, {"-0.25", -0.25f}, {" 1e3\n", 1000.0f}, {".5", 0.5f}, {"100", 100.0f}}) {
        float value = 99;
        EXPECT_TRUE(ParseFloat(text, value)) << text;
        EXPECT_EQ(expected, value) << text;
    }
    // 1e40 has a valid form but exceeds the largest float, about 3.4e38. ParseDouble accepts the
    // same text below and gives up at 1e400, beyond about 1.8e308.
    for (const char* text :
         {"", "1,5", "inf", "nan", "1e", "abc", "1.5f", "+1", "1e40", "0x1p3", "1 000", "1.2.3"}) {
        float value = 99;
        EXPECT_FALSE(ParseFloat(text, value)) << text;
        EXPECT_EQ(99.0f, value) << text;
    }
    double d = 0;
    EXPECT_TRUE(ParseDouble("1e40", d));
    EXPECT_EQ(1e40, d);
    EXPECT_TRUE(ParseDouble("0.1", d));
    EXPECT_EQ(0.1, d);
    EXPECT_FALSE(ParseDouble("1e400", d));
}

}  // namespace
}  // namespace engine::text
