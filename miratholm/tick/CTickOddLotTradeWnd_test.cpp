// The odd-lot trade quote window over the quote library's test market: a stock's seven main
// fields and its odd-lot section, the odd-lot change against the reference, and the limit badge
// of an odd-lot price at the limit.
#include "miratholm/tick/CTickOddLotTradeWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class OddTradeTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.Info(sym_).oddTradeTime[0] = 9101330;
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("oddtrade", 800, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 500), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    wnd_ = new CTickOddLotTradeWnd;
    wnd_->SetOwnerPane(pane_);
    ASSERT_TRUE(wnd_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 400), pane_, 9003));
    wnd_->OnSymbolChanged();
  }
  void TearDown() override {
    if (wnd_) {
      if (wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
      delete wnd_;
    }
    StopAll(pane_);
  }
  void Paint() {
    wnd_->Invalidate();
    wnd_->UpdateWindow();
    Pump();
  }
  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
  CTickOddLotTradeWnd* wnd_ = nullptr;
};

}  // namespace

// Each symbol type has its own tables, cut or padded with empty cells to their counts.
TEST(OddTradeTables, EachTypeHasItsOwnFields) {
  const struct {
    int type;
    std::vector<int> main, extra;
  } cases[] = {
      {1, {48, 78, 49, 47, 51, 79, 50, 0}, {}},
      {2, {48, 78, 79, 8, 9, 77, 96, 47, 51, 52, 13, 6, 7, 0}, {56, 57, 58, 40, 42, 97, 14, 15, 117, 118, 119}},
      {9, {48, 78, 79, 114, 8, 9, 77, 40, 41, 117, 47, 51, 52, 13, 37, 6, 7, 42, 43, 118}, {}},
      {16, {48, 78, 79, 8, 9, 77, 22, 47, 51, 52, 13, 6, 7, 32}, {17, 22}},
      {19, {48, 78, 79, 8, 9, 47, 6, 7}, {}},
      {5, {}, {}},
      {41, {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.main, CTickOddLotTradeWnd::MainFields(c.type, 0)) << c.type;
    EXPECT_EQ(c.extra, CTickOddLotTradeWnd::ExtraFields(c.type)) << c.type;
  }
}

TEST_F(OddTradeTest, AStocksFieldsAndOddLotSection) {
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 101000, 120);
  src_.OddBook(sym_, 100500, 40, 101500, 30);
  Pump();
  Paint();
  int values = 0;
  for (const auto& it : wnd_->GetItems()) values += it.value && it.field != 0 ? 1 : 0;
  EXPECT_EQ(12, values) << "seven main fields and five of the odd-lot section";
  ASSERT_EQ(2u, wnd_->GetSectionTitles().size());
  EXPECT_LT(wnd_->GetSectionTitles()[0].bottom, wnd_->GetSectionTitles()[1].top);
  CStockKey* key = pane_->GetStockKey();
  const TickQuoteCell change = wnd_->FieldCell(key, 78);
  EXPECT_EQ(CString("+10.00"), change.text) << "1010.00 against 1000.00";
  EXPECT_EQ(kTqUp, change.color);
  // The other fields keep the library's text in the plain colour (the day's price included).
  const TickQuoteCell last = wnd_->FieldCell(key, 48);
  CString libText;
  key->GetFieldString(48, libText);
  EXPECT_EQ(libText, last.text);
  EXPECT_EQ(kTqFlat, last.color);
  EXPECT_EQ(1, change.triangle);
  EXPECT_EQ(CString("1005.00"), wnd_->FieldCell(key, CTickOddLotTradeWnd::kFieldOddBid).text);
  EXPECT_EQ(CString("120"), wnd_->FieldCell(key, CTickOddLotTradeWnd::kFieldOddShares).text);
  CString label;
  label.LoadString(39401);
  EXPECT_EQ(label, wnd_->FieldLabel(CTickOddLotTradeWnd::kFieldOddPrice, 1));
}

// Without an odd-lot price the change and its percent read "--"; an odd-lot bid at the upper
// limit wears the limit's badge colours.
TEST_F(OddTradeTest, NoOddPriceAndTheLimitBadge) {
  CStockKey* key = pane_->GetStockKey();
  EXPECT_EQ(CString("--"), wnd_->FieldCell(key, 78).text);
  EXPECT_EQ(CString("--"), wnd_->FieldCell(key, 79).text);
  const long up = key->GetField(10);
  ASSERT_NE(static_cast<long>(static_cast<int>(0x80000000u)), up);
  src_.OddBook(sym_, static_cast<int32_t>(up), 10, static_cast<int32_t>(up) + 500, 10);
  Pump();
  const TickQuoteCell bid = wnd_->FieldCell(key, CTickOddLotTradeWnd::kFieldOddBid);
  EXPECT_EQ(kTqUpLimitBack, bid.back);
  EXPECT_EQ(347, bid.color);
}

// A change cell too narrow for its text keeps only the ellipsis; a wide one shows the change.
TEST_F(OddTradeTest, ANarrowChangeCellShowsOnlyTheEllipsis) {
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 101000, 120);
  Pump();
  auto changeText = [&] {
    Paint();
    for (const auto& it : wnd_->GetItems())
      if (it.value && it.field == 78) return it.look.substr(0, it.look.find('|'));
    return std::string("(none)");
  };
  EXPECT_EQ("+10.00", changeText());
  wnd_->MoveWindow(0, 0, 90, 400);
  EXPECT_EQ("...", changeText());
}
