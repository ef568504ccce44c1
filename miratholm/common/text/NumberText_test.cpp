/*
 * Pins the number texts and their readers with tables of inputs and exact results. The formatters
 * write over a string or number that already holds another value where a missed write could pass
 * unseen. The fast conversions are not compared with typed-out texts but with snprintf, atof and
 * std::to_string on the same input, so the C and C++ libraries set the expected result there.
 */
#include "miratholm/common/text/NumberText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The suffix is chosen before rounding: 999999 becomes 999.999 and prints as 1000K, not 1.00M. The
// 20000 row shows that twoDecimals has no effect from 1e4 up.
TEST(NumberText, FormatNumberKM) {
  struct Case {
    double v;
    BOOL two;
    const char* text;
  } cases[] = {
      {9999, FALSE, "9999"},       {9999, TRUE, "9999.00"},      {10000, FALSE, "10K"},
      {12345, FALSE, "12.3K"},     {100000, FALSE, "100K"},      {999999, FALSE, "1000K"},
      {1000000, FALSE, "1.00M"},   {99999999, FALSE, "100.00M"}, {100000000, FALSE, "100M"},
      {-12345, FALSE, "-12.3K"},   {-10000, FALSE, "-10K"},      {-1000000, FALSE, "-1.00M"},
      {-100000000, FALSE, "-100M"}, {20000, TRUE, "20K"},        {0, FALSE, "0"},
      {12.345, TRUE, "12.35"},
  };
  for (const Case& c : cases) {
    CString out = "stale";
    FormatNumberKM(c.v, &out, c.two);
    EXPECT_STREQ(c.text, out) << c.v;
  }
}

// The first suffix letter ends the number, so 12.5KB is 12.5 x 1000 and the B is never looked at.
// A lone K leaves an empty number, which counts as 0.
TEST(NumberText, ParseNumberKM) {
  struct Case {
    const char* text;
    double v;
  } cases[] = {{"12.3K", 12300}, {"1.00M", 1e6}, {"2B", 2e9}, {"1.5T", 1.5e12}, {"42", 42},
               {"-3K", -3000},   {"", 0},        {"abc", 0}, {"K", 0},         {"12.5KB", 12500}};
  for (const Case& c : cases) {
    // Starting at -1 makes the rows that expect 0 prove that a value was written.
    double v = -1;
    ParseNumberKM(c.text, &v);
    EXPECT_DOUBLE_EQ(c.v, v) << c.text;
  }
}

// 100 keeps its zeros because it has no point, and 1.5K ends in a letter, which stops the trimming
// at once.
TEST(NumberText, TrimTrailingZeros) {
  const char* cases[][2] = {{"12.500", "12.5"}, {"3.000", "3"}, {"0.0", "0"},    {"100", "100"},
                            {"10.0", "10"},     {"0.250", "0.25"}, {"1.5K", "1.5K"}, {"", ""}};
  for (auto& c : cases) {
    CString s = c[0];
    TrimTrailingZeros(s);
    EXPECT_STREQ(c[1], s) << c[0];
  }
}

// With n = 9, 1.5 lacks eight decimals but gets only the four zeros allowed. The text .5 stays
// whole even for n = 0, as the search for the point starts at the second character.
TEST(NumberText, TruncateDecimals) {
  struct Case {
    const char* in;
    int n;
    const char* out;
  } cases[] = {{"1.23456", 2, "1.23"}, {"1.5", 3, "1.500"},  {"1.5", 0, "1"},      {"1.5", -2, "1"},
               {"12.3K", 0, "12.3K"},  {"1.5M", 1, "1.5M"},  {"12", 2, "12"},      {".5", 0, ".5"},
               {"1.5", 9, "1.50000"},  {"1.25", 2, "1.25"}};
  for (const Case& c : cases) {
    CString s = c.in;
    TruncateDecimals(s, c.n);
    EXPECT_STREQ(c.out, s) << c.in << " n=" << c.n;
  }
}

TEST(NumberText, CountDecimals) {
  struct Case {
    const char* in;
    int n;
  } cases[] = {{"1.2500", 2}, {"12", 0}, {".5", 0}, {"3.000", 0}, {"0.125", 3}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(c.n, CountDecimals(c.in)) << c.in;
}

TEST(NumberText, FormatScaleValue) {
  // 1234567 prints with seven digits, enough for M, so in the rows that use it ref decides between
  // M and K.
  double hi = 1234567, lo = 0;
  int one = 1;
  struct Case {
    double v, ref;
    int* decimals;
    double *hi, *lo;
    BOOL extra, noSuffix;
    const char* text;
  } cases[] = {
      {1.5e6, 2000000, &one, &hi, &lo, FALSE, FALSE, "1.5M"},
      {1.5e6, 2000000, &one, &hi, &lo, FALSE, TRUE, "1500000.0"},
      // Seven digits, but a reference below a million: the thousands rule applies.
      {1.5e6, 900000, &one, &hi, &lo, FALSE, FALSE, "1500.0K"},
      {1.5e6, 2000000, &one, &hi, &lo, TRUE, FALSE, "1.50M"},
      {0, 2000000, &one, &hi, &lo, TRUE, FALSE, "0"},
      {-0.0, 0, &one, &hi, &lo, FALSE, FALSE, "0"},
      // Without hi and lo the marker stands in: ten digits, so the reference alone decides.
      {2600, 5000, nullptr, nullptr, nullptr, FALSE, FALSE, "3K"},
      {2500, 500, nullptr, nullptr, nullptr, FALSE, FALSE, "2500"},
      {12.345, 0, nullptr, &lo, &lo, TRUE, FALSE, "12.3"},
  };
  for (const Case& c : cases) {
    CString out = "stale";
    FormatScaleValue(c.v, c.ref, &out, c.decimals, c.hi, c.lo, c.extra, c.noSuffix);
    EXPECT_STREQ(c.text, out) << c.v << " ref " << c.ref;
  }
}

// -2147483648.5 passes the range check and truncates to -2147483648, which is the marker itself;
// 2147483648.0 and NaN fail the check and get the marker that way.
TEST(NumberText, TruncToIntNeverUndefined) {
  EXPECT_EQ(12, TruncToInt(12.9));
  EXPECT_EQ(-12, TruncToInt(-12.9));
  EXPECT_EQ(2147483647, TruncToInt(2147483647.5));
  EXPECT_EQ(kNoValue, TruncToInt(2147483648.0));
  EXPECT_EQ(kNoValue, TruncToInt(-2147483648.5));
  EXPECT_EQ(kNoValue, TruncToInt(0.0 / 0.0));
  EXPECT_EQ(-2147483647, TruncToInt(-2147483647.9));
}

TEST(NumberText, FastTextsEqualPrintf) {
  const double values[] = {0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 12.345, 1.005, 99.995, -0.05 + 1e-8,
                           123456789.987654, 1e15 + 0.5, 2147483647.0, -2147483648.0, 1e300, 5e-324};
  for (double v : values) {
    // A precision of -1 checks that both sides fall back to six decimals.
    for (int d : {0, 1, 2, 3, 4, 5, 6, -1}) {
      CString fast;
      AssignFixed(&fast, v, d, 'K');
      char want[512];
      snprintf(want, sizeof(want), "%.*fK", d, v);
      EXPECT_STREQ(want, fast) << v << " " << d;
    }
  }
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (int v : {0, 1, -1, 2147483647, -2147483647 - 1, 58500}) {
    CString fast;
    AssignInt(&fast, v);
    EXPECT_EQ(std::to_string(v), fast.GetString());
  }
  // The blank, the hexadecimal text and the trailing letters are not read to their end by
  // from_chars, so these rows go through the atof fallback; the plus sign is skipped beforehand.
  for (const char* t : {"12.5", "-0.0500", "1e3", " 7", "0x1A", "3abc", "", "+4.25"})
    EXPECT_DOUBLE_EQ(atof(t), ParseOwnNumber(t, static_cast<int>(strlen(t)))) << t;
}

// 1e200 has 201 integer digits, more than the 128-byte local buffer holds, so this takes the
// second pass into the string's own buffer.
TEST(NumberText, AssignFormatLongText) {
  CString out;
  AssignFormat(&out, "%.2f", 1e200);
  EXPECT_GT(out.GetLength(), 200);
  EXPECT_STREQ(".00", out.Right(3));
}

}  // namespace
