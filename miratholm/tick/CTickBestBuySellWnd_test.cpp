// The five-level best bid/ask window over the quote library's test market: the texts and
// colours of its cells against a stock's reference and limits, the header figures measured
// without the parentheses they are painted in, and the rows a short window has room for.
#include "miratholm/tick/CTickBestBuySellWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/display/display.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

// The window with its column widths in view.
class ProbeWnd : public CTickBestBuySellWnd {
 public:
  int* Four() { return m_four; }
};

constexpr int32_t NV = QUOTE_NOVALUE;

class BestBuySellTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    tw_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    em_ = src_.AddSymbol("6969.TW", "EMERGE", QUOTE_EXCH_OTC, QUOTE_TYPE_EMERGING, 1, 5000);
    src_.Info(em_).lotSize = 1000;
    // An emerging stock whose lot size the market does not give.
    noLot_ = src_.AddSymbol("6970.TW", "NOLOT", QUOTE_EXCH_OTC, QUOTE_TYPE_EMERGING, 1, 5000);
    src_.Info(noLot_).lotSize = NV;
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("bestbuysell", 800, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (wnd_) {
      if (wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
      delete wnd_;
    }
    StopAll(pane_);
  }
  void Open(const char* symbol, int width = 400, int height = 300) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    wnd_ = new ProbeWnd;
    wnd_->SetOwnerPane(pane_);
    ASSERT_TRUE(wnd_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), pane_, 9003));
    wnd_->OnShowChanged(TRUE);
    Pump();
  }
  void Paint() {
    wnd_->Invalidate();
    wnd_->UpdateWindow();
    Pump();
  }
  void Snapshot(int sym, int32_t reference, int32_t up, int32_t down, int32_t bid, int32_t bidVol) {
    src_.ChangeSnapshot(sym, QUOTE_CHANGED_BOOK | QUOTE_CHANGED_QUOTE, [&](QuoteSnapshot& q) {
      q.reference = reference;
      q.upperLimit = up;
      q.lowerLimit = down;
      q.bids[0] = {bid, bidVol};
      q.asks[0] = {100500, 3};
    });
    Pump();
  }

  CHalpTestSource src_;
  int tw_ = 0, em_ = 0, noLot_ = 0;
  TestPane* pane_ = nullptr;
  ProbeWnd* wnd_ = nullptr;
};

}  // namespace

// A level price against the reference and the limits: above, below, equal, on a limit (the
// highlight), 0 and missing as "--", the special price in its own colour; with no reference a
// price counts as above it, and a missing price is never a missing limit's highlight.
TEST_F(BestBuySellTest, PricesTakeTheirColoursFromTheReferenceAndTheLimits) {
  Open("2330.TW");
  const struct {
    int32_t reference, up, down, bid;
    const char* text;
    int color, back;
  } cases[] = {
      {100000, 110000, 90000, 100500, "1005.00", kTqUp, 0},
      {100000, 110000, 90000, 99500, "995.00", kTqDown, 0},
      {100000, 110000, 90000, 100000, "1000.00", kTqFlat, 0},
      {100000, 110000, 90000, 110000, "1100.00", kTqUpLimitText, kTqUpLimitBack},
      {100000, 110000, 90000, 90000, "900.00", kTqDownLimitText, kTqDownLimitBack},
      {100000, 110000, 90000, 0, "--", kTqFlat, 0},
      {100000, 110000, 90000, NV, "--", kTqFlat, 0},
      {100000, 110000, 90000, kTickQuoteSpecialPrice, nullptr, kTqNeutral, 0},
      {NV, NV, NV, 99500, "995.00", kTqUp, 0},
      {NV, NV, NV, NV, "--", kTqFlat, 0},
  };
  for (const auto& c : cases) {
    Snapshot(tw_, c.reference, c.up, c.down, c.bid, 5);
    const TickQuoteCell cell = wnd_->GetValueCell(17);
    if (c.text) {
      EXPECT_EQ(std::string(c.text), std::string(cell.text)) << c.bid;
    }
    EXPECT_EQ(c.color, cell.color) << c.bid << " ref " << c.reference;
    EXPECT_EQ(c.back, cell.back) << c.bid << " ref " << c.reference;
  }
  // The special price keeps the library's own text.
  Snapshot(tw_, 100000, 110000, 90000, kTickQuoteSpecialPrice, 5);
  CString lib;
  pane_->GetStockKey()->GetFieldString(17, lib);
  EXPECT_EQ(lib, wnd_->GetValueCell(17).text);
}

// The header figures: without a value the library's text in the label colour ("0" where the
// columns are measured); with one, the figure painted in parentheses and measured without
// them, so the column is as wide as the figure and one pair of parentheses.
TEST_F(BestBuySellTest, HeaderFiguresAreMeasuredWithOnePairOfParentheses) {
  Open("2330.TW");
  CString text;
  EXPECT_EQ(NV, wnd_->GetFieldValueText(106, &text));
  EXPECT_EQ("0", std::string(text));
  EXPECT_EQ(kTqLabel, wnd_->GetValueCell(106).color);
  EXPECT_EQ("--", std::string(wnd_->GetValueCell(106).text));

  src_.Book(tw_, 100000, 10, 100500, 20);
  Pump();
  wnd_->GetFieldValueText(106, &text);
  EXPECT_EQ("60", std::string(text)) << "the five bid volumes together";
  const TickQuoteCell header = wnd_->GetValueCell(106);
  EXPECT_EQ("(60)", std::string(header.text));
  EXPECT_EQ(kTqFlat, header.color);

  CClientDC dc(wnd_);
  std::fill(wnd_->Four(), wnd_->Four() + 4, 0);
  wnd_->MeasureColumns(&dc);
  const int paren = 2 * wnd_->GetTextWidth(&dc, 1, ")", FALSE);
  EXPECT_EQ(wnd_->GetTextWidth(&dc, 1, "60", FALSE) + paren, wnd_->Four()[0]);
  wnd_->GetFieldValueText(107, &text);
  EXPECT_EQ(wnd_->GetTextWidth(&dc, 1, text, FALSE) + paren, wnd_->Four()[3]);
}

// An emerging-board stock's volumes count lots: formatted as shares of its lot size (which the
// formatter shows in lots again), and the library's own text while the lot size is unknown;
// here as in the quote table.
TEST_F(BestBuySellTest, EmergingVolumesFollowTheLotSize) {
  src_.Book(em_, 5000, 7, 5100, 9);
  src_.Book(noLot_, 5000, 7, 5100, 9);
  Open("6969.TW");
  CString lib, text;
  pane_->GetStockKey()->GetFieldString(22, lib);
  EXPECT_EQ("7", std::string(lib));
  wnd_->GetFieldValueText(22, &text);
  EXPECT_EQ("7", std::string(text)) << "shares counted back into lots";
  EXPECT_EQ(text, TickQuoteFieldCell(pane_->GetStockKey(), 22).text) << "as the quote table shows them";
  ASSERT_TRUE(pane_->SetSymbol("6970.TW", TRUE, TRUE));
  Pump();
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  CString id;
  key->GetID(id);
  ASSERT_EQ(CString("6970.TW"), id);
  key->GetFieldString(22, lib);
  EXPECT_EQ(7, wnd_->GetFieldValueText(22, &text));
  EXPECT_EQ(lib, text);
  EXPECT_EQ(lib, TickQuoteFieldCell(key, 22).text);
}

// The header row is painted only when it fits the area whole; the rows under it may reach one
// pixel past the area's bottom.
TEST_F(BestBuySellTest, TheHeaderRowMustFitWhole) {
  src_.Book(tw_, 100000, 10, 100500, 20);
  Open("2330.TW");
  const int h = std::max(wnd_->GetFontHeight(nullptr, 1, FALSE, TRUE), wnd_->GetFontHeight(nullptr, 0, FALSE, TRUE));
  ASSERT_GT(h, 0);
  // The area is the client area less one pixel on every side.
  const struct {
    int height, rows;
  } cases[] = {{h + 1, 0}, {h + 2, 1}, {2 * h + 1, 2}, {2 * h, 1}, {10 * h, 6}};
  for (const auto& c : cases) {
    wnd_->MoveWindow(0, 0, 400, c.height);
    Paint();
    EXPECT_EQ(c.rows, wnd_->GetPaintedRows()) << c.height;
    EXPECT_EQ(c.rows == 0, wnd_->GetHits().empty()) << c.height;
  }
}
