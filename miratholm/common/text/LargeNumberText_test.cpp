/*
 * Checks FormatNumberKMBT at and beside its thresholds, each text written over a string that
 * already holds something.
 */
#include "miratholm/common/text/LargeNumberText.h"

#include <gtest/gtest.h>

namespace {

// 999999999999 is still below 1e12, so it rounds up within its own band to 1000B rather than
// moving on to 1.00T.
TEST(LargeNumberText, FormatNumberKMBT) {
  struct Case {
    double v;
    BOOL two;
    const char* text;
  } cases[] = {
      {1e14, FALSE, "100T"},          {2.5e12, FALSE, "2.50T"},     {999999999999.0, FALSE, "1000B"},
      {1e11, FALSE, "100B"},          {1e9, FALSE, "1.00B"},         {123456789, FALSE, "123M"},
      {1e6, FALSE, "1.00M"},          {100000, FALSE, "100K"},       {12345, FALSE, "12.3K"},
      {12000, FALSE, "12K"},          {9999, FALSE, "9999"},         {9999, TRUE, "9999.00"},
      {-2.5e12, FALSE, "-2.50T"},     {-12345, FALSE, "-12.3K"},     {0, TRUE, "0.00"},
  };
  for (const Case& c : cases) {
    CString out = "stale";
    FormatNumberKMBT(c.v, &out, c.two);
    EXPECT_STREQ(c.text, out) << c.v;
  }
}

}  // namespace
