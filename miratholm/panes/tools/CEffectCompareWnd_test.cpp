// The comparison chart's inspector lines: a symbol's close is written as its legend price is,
// in the quote's precision and with the exchange's trailing zeros cut where it asks for that.
#include <gtest/gtest.h>

#include "miratholm/panes/tools/CEffectCompareWnd.h"

namespace {

TEST(EffectCompareInspector, TheCloseTakesTheQuotesPrecisionAndTrimming) {
  const struct {
    int decimals, precision;
    bool trim;
    int close;
    const char* text;
  } kCases[] = {
      {2, 2, false, 12345, "123.45"},    // the plain case
      {2, 4, false, 12345, "123.4500"},  // more digits than the stored decimals
      {4, 4, true, 1234500, "123.45"},   // two trailing zeros cut
      {4, 4, true, 1234560, "123.456"},  // else one
      {4, 2, false, 1234567, "123.46"},  // fewer digits: rounded
  };
  for (const auto& c : kCases) {
    CEffectCompareWnd chart;
    CEffectCompareWnd::Look look;
    look.color = [](int id) { return static_cast<COLORREF>(id); };
    chart.SetLook(look);
    std::vector<CEffectCompareWnd::Symbol> symbols(1);
    symbols[0].id = "2330.TW";
    symbols[0].decimals = c.decimals;
    symbols[0].precision = c.precision;
    symbols[0].trimZeros = c.trim;
    for (int d = 0; d < 3; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nOpen = b.nHigh = b.nLow = b.nClose = c.close;
      symbols[0].bars.push_back(b);
    }
    chart.SetSeries(0, 20260105, 20260131, symbols);
    CToolChartPos at;
    at.nBar = 1;
    at.nDate = 20260106;
    std::vector<CToolInspectLine> lines;
    ASSERT_EQ(chart.GetInspectorText(0, &at, &lines), 5) << c.close;
    EXPECT_STREQ(lines[2].value.GetString(), c.text) << c.close;
  }
}

}  // namespace
