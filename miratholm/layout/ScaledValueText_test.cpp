/*
 * Checks both text functions with tables of inputs and expected results, each case starting from a
 * fresh string.
 */
#include "miratholm/layout/ScaledValueText.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaledValueText, FormatsByScaleAndPrecision) {
  // Scale 12 and scale -1 both divide by 1, precision 6 is held at 4, and kind 8 gets the "*"
  // point.
  const struct {
    int value, kind, scale, precision;
    const char* text;
  } cases[] = {
      {12345, 10, 2, 2, "123.45"}, {12345, 10, 2, 6, "123.4500"}, {12345, 10, 12, 0, "12345"},
      {12345, 8, 2, 2, "123*45"},  {-5, 10, 1, 1, "-0.5"},        {7, 10, -1, 0, "7"},
      {2000000000, 10, 9, 4, "2.0000"},
  };
  for (const auto& c : cases) {
    CString out;
    FormatScaledValue(c.value, c.kind, c.scale, c.precision, &out);
    EXPECT_STREQ(out.GetString(), c.text) << c.value << " " << c.scale << " " << c.precision;
  }
}

TEST(ScaledValueText, TrimsAtMostTwoTrailingZerosPastTwoDecimals) {
  // "1.20" stays because it has only two decimals, "1.234" because it does not end in zero; both
  // answer 0, unlike "125" with no point.
  const struct {
    const char* in;
    int answer;
    const char* out;
  } cases[] = {
      {"1.2500", 4, "1.25"}, {"1.230", 4, "1.23"}, {"1.2000", 4, "1.20"}, {"1.20", 0, "1.20"},
      {"1.25", 0, "1.25"},   {"1.234", 0, "1.234"}, {"125", -1, "125"},
  };
  for (const auto& c : cases) {
    CString text(c.in);
    EXPECT_EQ(TrimPriceZeros(text), c.answer) << c.in;
    EXPECT_STREQ(text.GetString(), c.out) << c.in;
  }
}

}  // namespace
