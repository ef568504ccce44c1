// The derived-orders window over a real stock manager and the quote library's test market: a
// futures symbol's derived best bid and ask with their volumes, coloured against the reference
// and the limits; other symbols have no columns.
#include "miratholm/tick/child/CTickDerivedOrdersWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

// Holds its own settings and hands them out through the virtual getter, so a test can set the pane
// up before its window exists.
class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class DerivedOrdersTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    // The child window kinds are registered before any pane is created, because the pane has to
    // make its child from the kind number alone.
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    fut_ = src_.AddSymbol("FITX*1.TF", "台指期", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("derived", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    // The pane goes first, while the stock manager it uses is still running.
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  // Builds a pane whose subchart and only rotating kind is the derived-orders window, then waits
  // for the pending messages. The symbol is set before Create, so the child sees it from the
  // start. Callers wrap this in ASSERT_NO_FATAL_FAILURE, since a failed ASSERT here ends only this
  // helper.
  void Open(const char* symbol) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindDerivedOrders);
    CUIntArray kinds;
    kinds.Add(kTickKindDerivedOrders);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 200), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Wnd());
    ASSERT_TRUE(Wnd()->m_hWnd);
  }
  CTickDerivedOrdersWnd* Wnd() {
    // Gives null if the pane's child is of another class, which Open turns into a failure.
    return dynamic_cast<CTickDerivedOrdersWnd*>(pane_->GetChild(kTickKindDerivedOrders));
  }

  CHalpTestSource src_;
  int fut_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// Feeds three books to the open window and checks text and colours after each. Prices are integers
// with two decimals, so 2000000 is 20000.00 and the limits are 2200000 and 1800000.
TEST_F(DerivedOrdersTest, AFuturesSymbolShowsItsDerivedBestBidAndAsk) {
  // Reference 20000.00, limits 10% either side.
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  EXPECT_EQ(4, Wnd()->GetColumnCount());
  int color, back;
  EXPECT_EQ(CString("--"), Wnd()->GetValueText(SF_DERIVEDBID, &color, &back));  // none yet
  EXPECT_EQ(27, color);

  struct Case {
    int32_t bid, ask;
    int bidColor, bidBack, askColor, askBack;
  } cases[] = {
      {2001000, 2002000, 28, 0, 28, 0},       // above the reference
      {1999000, 2000000, 29, 0, 27, 0},       // below it, at it
      {1800000, 2200000, 348, 33, 347, 31},   // at the limits
  };
  for (const Case& c : cases) {
    src_.DerivedBook(fut_, c.bid, 7, c.ask, 12);
    // The book reaches the stock key through messages, so they must be handled before the values
    // are read.
    Pump();
    EXPECT_EQ(CString("7"), Wnd()->GetValueText(SF_DERIVEDBIDVOL, &color, &back));
    EXPECT_EQ(CString("12"), Wnd()->GetValueText(SF_DERIVEDASKVOL, &color, &back));
    Wnd()->GetValueText(SF_DERIVEDBID, &color, &back);
    EXPECT_EQ(c.bidColor, color) << c.bid;
    EXPECT_EQ(c.bidBack, back) << c.bid;
    Wnd()->GetValueText(SF_DERIVEDASK, &color, &back);
    EXPECT_EQ(c.askColor, color) << c.ask;
    EXPECT_EQ(c.askBack, back) << c.ask;
  }
  Wnd()->Invalidate();
  Wnd()->UpdateWindow();
  // The notifications have measured the columns by now, so each of the four has some width.
  for (int i = 0; i < 4; ++i) EXPECT_GT(Wnd()->GetWidths()[i], 0);
}

// For a stock the layout stays 0, so nothing is measured or drawn in the table.
TEST_F(DerivedOrdersTest, OtherSymbolsHaveNoColumns) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW"));
  EXPECT_EQ(0, Wnd()->GetColumnCount());
}

// The pane's picture holds the scroll bar once more deals exist than rows fit below the titles.
TEST_F(DerivedOrdersTest, ThePictureShowsTheScrollBarForMoreDealsThanRows) {
  ASSERT_NO_FATAL_FAILURE(Open("FITX*1.TF"));
  CClientDC screen(Wnd());
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 500, 200));
  CBitmap* old = mem.SelectObject(&bmp);
  struct Case {
    int deals;
    BOOL printed;
  };
  // Carried across the cases: the second adds 39 deals to the first one, for 40 in all, each a
  // second later than the last.
  int done = 0;
  for (const Case& c : {Case{1, FALSE}, Case{40, TRUE}}) {
    for (; done < c.deals; ++done) src_.Deal(fut_, 9 * 3600 + done, 2000000 + done, 1);
    Pump();
    Wnd()->DrawBackground(&mem, 1);
    EXPECT_EQ(c.printed, Wnd()->PrintedScrollBar()) << c.deals;
  }
  // The bitmap must leave the DC before another is selected and before it is destroyed.
  mem.SelectObject(old);
  // Painted where the pane puts the window's origin, the bar stands at the window's right edge,
  // moved with the origin.
  RECT client;
  Wnd()->GetClientRect(&client);
  const POINT origin = {30, 20};
  CBitmap big;
  ASSERT_TRUE(big.CreateCompatibleBitmap(&screen, client.right + origin.x, client.bottom + origin.y));
  old = mem.SelectObject(&big);
  const RECT bar = {client.right - 16, client.top, client.right, client.bottom};
  Wnd()->DrawBackground(&mem, 1);
  std::vector<COLORREF> atZero;
  for (int x = bar.left; x < bar.right; ++x)
    for (int y = bar.top; y < bar.bottom; ++y) atZero.push_back(mem.GetPixel(x, y));
  // Wipes the first picture with a colour of its own, so leftover pixels cannot pass for the bar
  // drawn at the moved origin.
  mem.FillSolidRect(0, 0, client.right + origin.x, client.bottom + origin.y, RGB(1, 2, 3));
  mem.SetViewportOrg(origin.x, origin.y);
  Wnd()->DrawBackground(&mem, 1);
  // GetPixel counts from the viewport origin too, so it goes back to zero and the loop adds the
  // offset itself.
  mem.SetViewportOrg(0, 0);
  size_t k = 0, same = 0;
  // Runs in the same order as the loop that filled atZero, so k always points at the matching
  // pixel.
  for (int x = bar.left; x < bar.right; ++x)
    for (int y = bar.top; y < bar.bottom; ++y) same += mem.GetPixel(x + origin.x, y + origin.y) == atZero[k++];
  EXPECT_EQ(atZero.size(), same);
  mem.SelectObject(old);
}
