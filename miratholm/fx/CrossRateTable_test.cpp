// The cross-rate model: row 0 and column 0 from the mid rates with their orientation, the cross
// rates as ratios, the diagonal, symbols without a quote, and a quote change marking only the
// cells whose text changed.
#include "miratholm/fx/CrossRateTable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Mid rates by fake symbol pointer.
std::map<const void*, double> g_mid;
double FakeMid(CStockKey* key) {
  auto it = g_mid.find(key);
  return it == g_mid.end() ? kCrossRateNoValue : it->second;
}
CStockKey* Sym(int i) { return reinterpret_cast<CStockKey*>(static_cast<uintptr_t>(0x1000 + i)); }

TEST(CrossRateTable, RatesOrientationsAndUpdates) {
  g_mid = {{Sym(1), 30.0}, {Sym(2), 4.0}, {Sym(3), 0.0}};
  const std::vector<CStockKey*> symbols = {Sym(1), Sym(2), Sym(3), nullptr};
  const std::vector<CString> flags = {"t", "f", "t", "t"};
  CCrossRateTable t(FakeMid);
  t.Build(&symbols, flags, 5);
  CString text;
  const struct {
    int r, c;
    const char* text;
  } cells[] = {
      {0, 0, "1"},        {2, 2, "1"},           {0, 1, "30.0000"}, {1, 0, "0.0333"},  // "t": column 0 inverted
      {0, 2, "0.2500"},   {2, 0, "4.0000"},       // "f": row 0 inverted
      {1, 2, "0.0083"},   {2, 1, "120.0000"},     // ratios of row-0 values
      {0, 3, "--"},       {3, 0, "--"},           {1, 3, "--"}, {3, 1, "--"},  // no quote
      {0, 4, "--"},       {4, 4, "--"},           {9, 0, "--"},  // no symbol, no row
  };
  for (const auto& c : cells) {
    t.GetValue(c.r, c.c, &text);
    EXPECT_EQ(text, CString(c.text)) << c.r << "," << c.c;
  }
  EXPECT_EQ(t.GetValue(1, 3, nullptr), 0.0);
  EXPECT_NEAR(t.GetValue(0, 1, nullptr) * t.GetValue(1, 0, nullptr), 1.0, 1e-12);
  EXPECT_EQ(t.GetChanged(0, 1), 0);

  // A change below the fourth decimal marks nothing; a real one marks its column and row.
  g_mid[Sym(1)] = 30.00001;
  t.OnQuote(symbols, 1, flags);
  EXPECT_EQ(t.GetChanged(0, 1), 0);
  EXPECT_EQ(t.GetChangeTime(0, 1), 0);
  g_mid[Sym(1)] = 32.0;
  const time_t before = time(nullptr);
  t.OnQuote(symbols, 1, flags);
  t.GetValue(2, 1, &text);
  EXPECT_EQ(text, CString("128.0000"));  // the column used the new row-0 value
  EXPECT_EQ(t.GetChanged(0, 1), 1);
  EXPECT_EQ(t.GetChanged(1, 2), 1);
  EXPECT_EQ(t.GetChanged(0, 2), 0);  // untouched
  EXPECT_GE(t.GetChangeTime(0, 1), before + 1);
  t.ClearChanged(0, 1);
  EXPECT_EQ(t.GetChanged(0, 1), 0);
  t.ResetAll();
  t.GetValue(0, 1, &text);
  EXPECT_EQ(text, CString("--"));
  EXPECT_EQ(GetMidRate(nullptr), kCrossRateNoValue);
}

}  // namespace
