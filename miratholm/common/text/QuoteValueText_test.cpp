#include "miratholm/common/text/QuoteValueText.h"

#include <gtest/gtest.h>

#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/common/text/StringUtil.h"

namespace {

constexpr double kKeep = -777;  // a returned number that must stay as it was

struct FieldCase {
  const char* what;
  int type, sub, field, reference, unit, flag;
  double value;
  const char* text;   // "stale" when nothing is written
  double number;      // kKeep when the number must not be touched
};

TEST(QuoteValueText, FormatQuoteFieldValue) {
  const FieldCase cases[] = {
      {"the marker writes nothing", 1, 1, 48, 0, 1, 0, -2147483648.0, "stale", kKeep},
      {"beyond the int range writes nothing", 1, 1, 48, 0, 1, 0, 3e9, "stale", kKeep},
      {"below the int range writes nothing", 1, 1, 48, 0, 1, 0, -3e9, "stale", kKeep},
      {"a plain field", 1, 1, 48, 0, 1, 0, 58500, "58500", 58500},
      {"unit scales the value, the number comes back", 1, 1, 52, 0, 100, 0, 35, "3500", 35},
      {"index zero", 2, 1, 48, 0, 1, 0, 0, "0", 0},
      {"index ten-thousand field", 2, 1, 40, 0, 1, 0, 3.1e8, "31000.00", 3.1e8},
      {"index, flag off", 2, 1, 48, 0, 1, 0, 123000, "12.30", 123000},
      {"index, flag: 12.3 -> 12", 2, 1, 48, 0, 1, 1, 123000, "12", 120000},
      {"index, flag: 0.5 -> 0.50", 2, 1, 48, 0, 1, 1, 5000, "0.50", 5000},
      {"index, flag: -0.05 -> -0.0500", 2, 1, 48, 0, 1, 1, -500, "-0.0500", -500},
      {"index, flag: -12.3 -> -12", 2, 1, 48, 0, 1, 1, -123000, "-12", -120000},
      {"type 3 volume, reference 120000: four decimals", 3, 1, 51, 120000, 1, 0, 12345, "1.2345", 12345},
      {"type 3 volume, reference 120001: two", 3, 1, 51, 120001, 1, 0, 12345, "1.23", 12300},
      {"emerging volume writes nothing", 12, 1, 51, 0, 1, 0, 100, "stale", 0},
      {"emerging per-unit field without a unit", 12, 1, 22, 0, 0, 0, 100, "--", 0},
      {"emerging per-unit field with the marker as unit", 12, 1, 22, 0, -2147483647 - 1, 0, 100, "--", 0},
      {"emerging other field", 12, 1, 48, 0, 1, 0, 3550, "3550", 3550},
      {"type 15 whole units, large reference", 15, 1, 52, 2000, 1000000, 0, 5e6, "50000.00", 5e6},
      {"type 15 whole units, small reference", 15, 1, 52, 0, 1000000, 0, 5e6, "50000.0000", 5e6},
      {"type 15 zero", 15, 2, 52, 0, 1, 0, 0, "0", 0},
      {"type 15 other sub type: T/B/M/K", 15, 3, 52, 0, 1, 0, 2e9, "2.00B", 2e9},
      {"type 16 sub 2: K/M", 16, 2, 52, 0, 1, 0, 1.25e7, "12.50M", 1.25e7},
      {"type 16 sub 1", 16, 1, 48, 0, 1000, 0, 356, "356000", 356},
      {"type 16 per-unit field without a unit", 16, 5, 22, 0, 0, 0, 4500, "--", 0},
      {"type 16 other", 16, 3, 48, 0, 1, 0, 12345, "12.3K", 12300},
      {"type 17 zero", 17, 1, 48, 0, 1, 0, 0, "0", 0},
      {"type 17", 17, 1, 48, 0, 1, 0, 99.9, "99", 99},
      {"type 31 negative", 31, 1, 52, 0, 1, 0, -5, "--", 0},
      {"type 32 millions", 32, 1, 52, 0, 1000, 0, 7.5e6, "7500", 7.5e6},
      {"any other type", 9, 1, 48, 0, 10, 0, 1325, "13250", 1325},
  };
  for (const FieldCase& c : cases) {
    CString out = "stale";
    double number = kKeep;
    FormatQuoteFieldValue("X.TW", c.type, c.sub, &out, c.value, c.field, c.reference, c.unit, &number, c.flag);
    EXPECT_STREQ(c.text, out) << c.what;
    EXPECT_DOUBLE_EQ(c.number, number) << c.what;
  }
}

TEST(QuoteValueText, MarkerOfTheScaledValueShowsDashes) {
  // unit x value is exactly the marker while the raw value is not.
  const int types[] = {15, 16, 17, 31};
  for (int type : types) {
    CString out;
    double number = 0;
    FormatQuoteFieldValue("X", type, 1, &out, -1073741824.0, 48, 0, 2, &number, 0);
    EXPECT_STREQ("--", out) << type;
    EXPECT_DOUBLE_EQ(-2147483648.0, number) << type;
  }
}

TEST(QuoteValueText, FormatChartVolumeValue) {
  struct Case {
    int type, sub, field, reference, unit;
    double value;
    const char* text;
  } cases[] = {
      {2, 1, 51, 0, 1, 0, "0"},           {2, 1, 72, 0, 1, 123456, "12.35"},    {3, 1, 51, 30000, 1, 12345, "1.23450"},
      {3, 1, 51, 30001, 1, 12345, "1.235"}, {2, 1, 51, 0, 1, 12345, "1.235"},   {15, 1, 52, 0, 1, -1, "0.0"},
      {15, 1, 52, 2000, 1000000, 5e6, "50000.000"}, {15, 1, 52, 0, 1, 5e8, "5.0000"}, {15, 9, 52, 0, 1, 12345, "12.3K"},
      {16, 1, 52, 0, 1, 12.34, "12.3"},   {16, 2, 52, 0, 1, 2e6, "2.00M"},       {17, 1, 52, 0, 1, 0, "0"},
      {17, 1, 52, 0, 1, 2.25, "2.2"},     {31, 1, 52, 0, 1, -3, "--"},           {32, 1, 52, 0, 1, 3e6, "3"},
      {1, 1, 52, 0, 1, 7, "7.0"},         {16, 1, 52, 0, 2, -1073741824.0, "--"},
  };
  for (const auto& c : cases) {
    CString out = "stale";
    FormatChartVolumeValue("X", c.type, c.sub, &out, c.value, c.field, c.reference, c.unit);
    EXPECT_STREQ(c.text, out) << c.type << "/" << c.sub << " " << c.value;
  }
}

class QuoteValueKeyTest : public mira::test::QuoteTest {};

TEST_F(QuoteValueKeyTest, StockFieldValueReadsTheKey) {
  CStockKey* key = Key("2330.TW");
  CString out = "stale";
  double number = 0;
  FormatStockFieldValue(key, &out, 35, 52, &number, 0);
  // The key's field 128 is the unit and its field 13 the reference.
  CString expect;
  FormatQuoteFieldValue("2330.TW", 1, 1, &expect, 35, 52, key->GetField(13), key->GetField(128), nullptr, 0);
  EXPECT_EQ(expect, out);
  EXPECT_DOUBLE_EQ(35, number);
  out = "stale";
  FormatStockFieldValue(nullptr, &out, 35, 52, &number, 0);
  EXPECT_STREQ("stale", out);
}

TEST_F(QuoteValueKeyTest, PriceBase) {
  EXPECT_EQ(10000, GetPriceBase(Key("TSE.TW")));
  CStockKey* stock = Key("2330.TW");
  EXPECT_EQ(stock->GetField(128), GetPriceBase(stock));
  EXPECT_EQ(kNoValue, GetPriceBase(nullptr));
}

TEST_F(QuoteValueKeyTest, EmergingPerUnitFieldTakesTheQuantityFormat) {
  // The library gives the emerging stock's quantities their format: whole lots, or three
  // decimals for odd shares.
  CString out = "stale";
  FormatQuoteFieldValue("6999.EM", 12, 1, &out, 500, 22, 0, 1, nullptr, 0);
  EXPECT_STREQ("500", out);
  FormatQuoteFieldValue("6999.EM", 12, 1, &out, 500, 22, 0, 1000, nullptr, 0);
  EXPECT_STREQ("0.500", out);
  out = "stale";
  FormatQuoteFieldValue("NOPE.EM", 12, 1, &out, 500, 22, 0, 1, nullptr, 0);
  EXPECT_STREQ("stale", out);
  // A symbol the library does not hold as an emerging stock has no format from it: nothing is
  // written, however the caller types it.
  FormatQuoteFieldValue("2330.TW", 12, 1, &out, 500, 22, 0, 1, nullptr, 0);
  EXPECT_STREQ("stale", out);
}

TEST_F(QuoteValueKeyTest, ScaleLabelsBySymbol) {
  CStockKey* index = Key("TSE.TW");
  CStockKey* stock = Key("2330.TW");
  CStockKey* hk = Key("0005.hk");
  CStockKey* emerging = Key("6999.EM");
  double hiBig = 2e4, hiSmall = 500, ref50 = 50, ref1 = 10000;
  struct Case {
    const char* what;
    CStockAttr* attr;
    double v;
    double *hi, *ref;
    BOOL extra;
    const char* text;
  } cases[] = {
      {"index, scaled, decimals of the reference", index, 2245367, &hiBig, &ref50, FALSE, "224.536"},
      {"index, scaled, whole reference", index, 2245367, &hiBig, &ref1, FALSE, "225"},
      {"index, scaled, extra decimal", index, 2245367, &hiBig, &ref1, TRUE, "224.5"},
      {"index, scaled, no reference", index, 2245367, &hiBig, nullptr, FALSE, "224.54"},
      {"index, scaled, whole value", index, 2250000, &hiBig, nullptr, FALSE, "225"},
      {"index below 1e4: plain scale", index, 2500, &hiSmall, nullptr, FALSE, "2500"},
      {"stock: plain scale", stock, 1234.5, &hiSmall, nullptr, TRUE, "1234.5"},
      {"emerging zero", emerging, 0, nullptr, nullptr, FALSE, "0"},
  };
  for (const Case& c : cases) {
    CString out = "stale";
    FormatSymbolScaleValue(c.attr, c.v, c.hi, nullptr, c.ref, &out, c.extra, FALSE);
    EXPECT_STREQ(c.text, out) << c.what;
  }
  // Hong Kong stocks always allow the K and M suffixes.
  double hk7 = 5e6, refBig = 3e6;
  CString out;
  FormatSymbolScaleValue(hk, 2.5e6, &hk7, nullptr, &refBig, &out, FALSE, TRUE);
  EXPECT_STREQ("2M", out);  // 2.5 rounds to even
  out = "stale";
  FormatSymbolScaleValue(nullptr, 1, nullptr, nullptr, nullptr, &out, FALSE, FALSE);
  EXPECT_STREQ("stale", out);
}

TEST_F(QuoteValueKeyTest, VolumeScaleLabels) {
  CString out;
  FormatVolumeScaleValue(Key("399001.SZ"), 1250, 0, 10000, &out);  // K/M for these sub types
  EXPECT_STREQ("12.50M", out);
  FormatVolumeScaleValue(Key("0005.hk"), 1250, 0, 10000, &out);  // sub type 1: the plain scale
  EXPECT_STREQ("12500000", out);
  FormatVolumeScaleValue(Key("2330.TW"), 1250, 10, 1000, &out);
  EXPECT_STREQ("1250000", out);
  out = "stale";
  FormatVolumeScaleValue(nullptr, 1, 1, 1, &out);
  EXPECT_STREQ("stale", out);
}

TEST_F(QuoteValueKeyTest, UnitWords) {
  struct Case {
    const char* id;
    double value;
    UINT word, byValue;  // 0: empty
  } cases[] = {
      {"2330.TW", 5, 41059, 41059},      {"TSE.TW", 20000, 41062, 41062}, {"TSE.TW", 5000, 41062, 41167},
      {"FITX*1.TF", 5, 41061, 41061},    {"0005.hk", 5, 41170, 41170},    {"000001.SH", 20000, 41062, 41062},
      {"000001.SH", 10000, 41062, 41167}, {"6999.EM", 5, 41170, 41170},
  };
  for (const Case& c : cases) {
    CStockKey* key = Key(c.id);
    CString word = "stale", byValue = "stale";
    GetVolumeUnitText(key, word);
    GetVolumeUnitTextByValue(key, c.value, byValue);
    EXPECT_EQ(c.word ? LoadResString(c.word) : CString(), word) << c.id;
    EXPECT_EQ(c.byValue ? LoadResString(c.byValue) : CString(), byValue) << c.id << " " << c.value;
  }
  ASSERT_FALSE(LoadResString(41059).IsEmpty());
  CString word = "stale";
  GetVolumeUnitTextByValue(nullptr, 1, word);
  EXPECT_TRUE(word.IsEmpty());
}

}  // namespace
