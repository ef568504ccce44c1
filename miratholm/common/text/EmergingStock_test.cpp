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
  EXPECT_EQ(static_cast<int>(0x80000000u), GetSymbolBasePrice(Key("6999.EM")));  // no field 176
  EXPECT_EQ(static_cast<int>(0x80000000u), GetSymbolBasePrice(nullptr));
}

}  // namespace
