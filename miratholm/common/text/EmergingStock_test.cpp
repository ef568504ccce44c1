#include "miratholm/common/text/EmergingStock.h"

#include <gtest/gtest.h>

#include "miratholm/common/text/QuoteTestSource.h"

namespace {

class EmergingStockTest : public mira::test::QuoteTest {};

TEST_F(EmergingStockTest, PriceFormats) {
  CString out = "stale";
  EXPECT_STREQ("%.2f", *FormatEmergingStockPrice(&out, Key("6999.EM"), 48, 35.5));
  EXPECT_TRUE(FormatEmergingStockPrice(&out, Key("6999.EM"), 52, 10)->IsEmpty());  // no format for volumes
  EXPECT_TRUE(FormatEmergingStockPrice(&out, Key("2330.TW"), 48, 585)->IsEmpty());
  EXPECT_TRUE(FormatEmergingStockPrice(&out, nullptr, 48, 585)->IsEmpty());
}

TEST(EmergingStockValueFormat, ByKindFieldAndFraction) {
  struct Case {
    int type, kind, field;
    double value;
    const char* format;
  } cases[] = {
      {12, 0, 52, 12.3456, "%.3f"},  {12, 0, 52, 12.0004, "%.0f"},  // the fourth decimal is not looked at
      {12, 0, 52, 12.0, "%.0f"},     {12, 0, 74, 0.5, "%.3f"},     {12, 0, 687, 3.0, "%.0f"},
      {12, 0, 53, 12.5, ""},         {12, 0, 180, 1.0, "%.2f"},    {12, 602, 52, 12.5, "%.0f"},
      {12, 602, 53, 1.0, "%.0f"},    {2, 0, 52, 12.5, ""},         {12, 0, 48, 12.5, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.format, GetEmergingStockValueFormat(&c.type, &c.kind, &c.field, &c.value))
        << c.type << " " << c.kind << " " << c.field << " " << c.value;
  // One share over whole lots, where the value in binary lies just below its thousandths.
  for (double lots : {1.001, 8.001, 32.001, 256.001, 257.001, 258.001, 259.001, 260.001, 0.001, 4095.999}) {
    const int type = 12, kind = 0, field = 52;
    EXPECT_STREQ("%.3f", GetEmergingStockValueFormat(&type, &kind, &field, &lots)) << lots;
  }
  const int type = 12, field = 52;
  EXPECT_TRUE(GetEmergingStockValueFormat(nullptr, nullptr, &field, nullptr).IsEmpty());
  EXPECT_TRUE(GetEmergingStockValueFormat(&type, nullptr, nullptr, nullptr).IsEmpty());
}

TEST_F(EmergingStockTest, UnitWord) {
  CString out = "stale", shares;
  shares.LoadString(41170);
  ASSERT_FALSE(shares.IsEmpty());
  EXPECT_EQ(shares, *GetEmergingStockUnitText(&out, Key("6999.EM")));
  EXPECT_TRUE(GetEmergingStockUnitText(&out, Key("2330.TW"))->IsEmpty());
  EXPECT_TRUE(GetEmergingStockUnitText(&out, nullptr)->IsEmpty());
}

TEST_F(EmergingStockTest, BasePrice) {
  CStockKey* stock = Key("2330.TW");
  EXPECT_EQ(stock->GetField(128), GetSymbolBasePrice(stock));
  // An emerging-board stock's field 176: its shares per lot.
  EXPECT_EQ(Key("6999.EM")->GetField(13), GetSymbolBasePrice(Key("6999.EM")));
  EXPECT_EQ(static_cast<int>(0x80000000u), GetSymbolBasePrice(nullptr));
}

}  // namespace
