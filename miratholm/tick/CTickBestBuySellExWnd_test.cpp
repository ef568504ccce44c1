// The ten-level best bid/ask window over the quote library's test market: a Shanghai share whose
// book the login grants in the ladder and in columns (rows, scrolling, the toggle kept in the
// settings), where each side's whole-book average is marked against the ten levels, a Shenzhen
// share without extra rows, and the symbols that keep the five-level layouts.
#include "miratholm/tick/CTickBestBuySellExWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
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

constexpr int32_t NV = QUOTE_NOVALUE;

class BestBuySellExTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    VornSetLoginInfo(28, "68", "8");
    VornSetLoginInfo(28, "69", "9");
    src_.SetDate(20250310);
    // 40.00 on the test ladder: every level below 50.00 is 0.05 apart.
    sh_ = src_.AddSymbol("600519.SH", "MOUTAI", QUOTE_EXCH_SH, QUOTE_TYPE_CNSTOCK, 1, 4000);
    sz_ = src_.AddSymbol("000858.SZ", "WULIANGYE", QUOTE_EXCH_SZ, QUOTE_TYPE_CNSTOCK, 1, 4000);
    tw_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("bestbuysellex", 800, 900));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (wnd_) {
      if (wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
      delete wnd_;
    }
    StopAll(pane_);
    VornSetLoginInfo(28, nullptr, "8");
    VornSetLoginInfo(28, nullptr, "9");
  }
  void Open(const char* symbol, int height = 700) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 800), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    wnd_ = new CTickBestBuySellExWnd;
    wnd_->SetOwnerPane(pane_);
    ASSERT_TRUE(wnd_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, height), pane_, 9004));
    wnd_->OnShowChanged(TRUE);
    Pump();
  }
  void Paint() {
    wnd_->Invalidate();
    wnd_->UpdateWindow();
    Pump();
  }
  // The book of the Shanghai share: bids 39.95 down to 39.50, asks 40.05 up to 40.50.
  void Book(int sym, int32_t bidTotal, int32_t askTotal) {
    src_.Book10(sym, 3995, 4005, 5, 10, QuoteBookLevel{bidTotal, 900}, QuoteBookLevel{askTotal, 800});
    Pump();
  }
  const CTickBestBuySellWnd::Hit* HitOf(int field) {
    for (const auto& h : wnd_->GetHits())
      if (h.field == field) return &h;
    return nullptr;
  }
  // A picture of the window where GOX_SHOT_DIR asks for one.
  void Shot(const char* name) {
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      EXPECT_TRUE(DisplayScreenshot(wnd_->m_hWnd, (std::string(keep) + "/" + name).c_str()));
    }
  }
  SCROLLINFO Scroll() {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    wnd_->GetScrollBar().GetScrollInfo(&si);
    return si;
  }

  CHalpTestSource src_;
  int sh_ = 0, sz_ = 0, tw_ = 0;
  TestPane* pane_ = nullptr;
  CTickBestBuySellExWnd* wnd_ = nullptr;
};

}  // namespace

// Which symbols get the ten-level book: shares of exchanges 8 and 9 whose exchange the login
// grants; the other shares keep the attribute's levels, stocks and contracts five, and the
// emerging board (type 12) nothing in this window.
TEST(BestBuySellExRules, TheTenLevelBookIsForGrantedChinaShares) {
  const struct {
    int type, exchange;
    BOOL granted;
    int kind;
  } cases[] = {{17, 8, TRUE, 3}, {17, 9, TRUE, 3}, {16, 8, TRUE, 3}, {17, 8, FALSE, 2}, {16, 7, TRUE, 2},
               {1, 1, TRUE, 1}, {6, 3, FALSE, 1}, {9, 3, FALSE, 1}, {12, 4, TRUE, 0}, {2, 1, TRUE, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.kind, CTickBestBuySellExWnd::LayoutKind(c.type, c.exchange, c.granted)) << c.type << "/" << c.exchange;
  EXPECT_EQ(22, CTickBestBuySellExWnd::ScrollRows(3));
  EXPECT_EQ(11, CTickBestBuySellExWnd::ScrollRows(4));
  for (int id : {17, 21, 231, 235, 259, 27, 31, 241, 245, 260, 40, 42})
    EXPECT_FALSE(CTickBestBuySellExWnd::FieldLabel(id).IsEmpty()) << id;
  EXPECT_TRUE(CTickBestBuySellExWnd::FieldLabel(22).IsEmpty());
}

// The ladder: 22 rows (the two extra rows and twenty levels) in their order with the quote
// library's ten levels; a drawing area 16 pixels and ten rows high scrolls by 9 a page; the
// toggle goes to the columns of 11 rows, stores 4 and sends the scroll back to the top.
TEST_F(BestBuySellExTest, TheLadderScrollsAndTheToggleKeepsTheColumns) {
  Book(sh_, 3985, 4060);
  Open("600519.SH");
  ASSERT_EQ(3, wnd_->GetLayout());
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(3950, key->GetField(235)) << "the tenth bid";
  EXPECT_EQ(19, key->GetField(250)) << "the tenth ask's volume";
  EXPECT_EQ(3985, key->GetField(251));
  EXPECT_EQ(800, key->GetField(260));
  const int h = wnd_->GetRowHeight();
  ASSERT_GT(h, 0);
  wnd_->MoveWindow(0, 0, 400, 16 + 22 * h + 4);
  Pump();
  Paint();
  Shot("bestbuysellex_ladder.png");
  EXPECT_FALSE(wnd_->GetScrollBar().IsWindowEnabled()) << "every row fits";
  EXPECT_TRUE(wnd_->GetToggle().IsWindowVisible());
  EXPECT_EQ(1, wnd_->GetToggle().GetCheck());
  EXPECT_NE(nullptr, dynamic_cast<CXTButtonTheme*>(wnd_->GetToggle().GetTheme())) << "the toolkit's button face";
  // Price cells from the top: the ask total, asks 10 to 1, bids 1 to 10, the bid total.
  std::vector<int> prices;
  for (const auto& hit : wnd_->GetHits())
    for (int first : {17, 27, 231, 241, 251})
      if (hit.field >= first && hit.field < first + (first == 251 ? 2 : 5)) prices.push_back(hit.field);
  const std::vector<int> ladder = {252, 245, 244, 243, 242, 241, 31, 30, 29, 28, 27,
                                   17,  18,  19,  20,  21,  231, 232, 233, 234, 235, 251};
  EXPECT_EQ(ladder, prices);
  EXPECT_LT(HitOf(27)->rc.bottom, HitOf(17)->rc.bottom);
  EXPECT_EQ(CString("39.85"), wnd_->GetValueCell(251).text);
  EXPECT_EQ(kTqDown, wnd_->GetValueCell(251).color);
  EXPECT_EQ(kTqUp, wnd_->GetValueCell(241).color);

  wnd_->MoveWindow(0, 0, 400, 16 + 10 * h);
  Pump();
  SCROLLINFO si = Scroll();
  EXPECT_TRUE(wnd_->GetScrollBar().IsWindowEnabled());
  EXPECT_EQ(0, si.nMin);
  EXPECT_EQ(21, si.nMax);
  EXPECT_EQ(10u, si.nPage);
  wnd_->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(9, Scroll().nPos);
  for (int i = 0; i < 5; ++i) wnd_->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(12, Scroll().nPos) << "the last page";

  wnd_->SendMessage(WM_COMMAND, MAKEWPARAM(CTickBestBuySellExWnd::kToggleId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(wnd_->GetToggle().m_hWnd));
  EXPECT_EQ(4, wnd_->GetLayout());
  EXPECT_EQ(4, pane_->settings.GetBestBuySellQdtType());
  EXPECT_EQ(0, wnd_->GetToggle().GetCheck());
  si = Scroll();
  EXPECT_EQ(0, si.nPos);
  EXPECT_EQ(10, si.nMax);
  // Shown again, the window reads the stored choice.
  wnd_->OnShowChanged(TRUE);
  EXPECT_EQ(4, wnd_->GetQdtType());
  wnd_->MoveWindow(0, 0, 400, 16 + 12 * h);
  Pump();
  Paint();
  const auto* bid1 = HitOf(17);
  const auto* ask1 = HitOf(27);
  ASSERT_NE(nullptr, bid1);
  ASSERT_NE(nullptr, ask1);
  Shot("bestbuysellex_columns.png");
  EXPECT_EQ(bid1->rc.top, ask1->rc.top) << "the first levels side by side";
  EXPECT_LT(bid1->rc.right, ask1->rc.left);
}

// Where each side's average lies: on a level (a diamond on that level's row), within ten ticks
// beyond the tenth level (one triangle), further (two), or nowhere without an average.
TEST_F(BestBuySellExTest, TheAveragesAreMarkedAgainstTheTenLevels) {
  Open("600519.SH");
  const struct {
    int32_t bidTotal, askTotal;
    int bidKind, bidLevel, askKind, askLevel;
  } cases[] = {
      {3985, 4020, 5, 3, 5, 4},   // on bid 3 and ask 4
      {3900, 4060, 3, 10, 1, 10}, // ten ticks below the tenth bid, two above the tenth ask
      {3895, 4110, 4, 10, 2, 10}, // eleven and twelve ticks beyond
      {NV, NV, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    Book(sh_, c.bidTotal, c.askTotal);
    const auto bid = wnd_->FindExtraMarker(17), ask = wnd_->FindExtraMarker(27);
    EXPECT_EQ(c.bidKind, bid.kind) << c.bidTotal;
    EXPECT_EQ(c.bidLevel, bid.level) << c.bidTotal;
    EXPECT_EQ(c.askKind, ask.kind) << c.askTotal;
    EXPECT_EQ(c.askLevel, ask.level) << c.askTotal;
  }
  // Painted: the diamonds stand on the rows of their levels, right of the price cells.
  Book(sh_, 3985, 4020);
  Paint();
  const auto& marks = wnd_->GetDrawnMarkers();
  ASSERT_EQ(2u, marks.size());
  for (const auto& m : marks) {
    const auto* level = HitOf(m.side == 17 ? 19 : 30);
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(5, m.kind);
    EXPECT_EQ(level->rc.top, m.rc.top) << m.side;
    EXPECT_GE(m.rc.left, level->rc.left) << m.side;
  }
}

// Shenzhen: no extra rows and no marks, the first level takes the extra row's place. Without the
// login's grant the share keeps the five levels.
TEST_F(BestBuySellExTest, ShenzhenHasNoExtraRowsAndUngrantedSharesKeepFiveLevels) {
  Book(sz_, 3985, 4020);
  Open("000858.SZ");
  ASSERT_EQ(3, wnd_->GetLayout());
  Paint();
  EXPECT_EQ(nullptr, HitOf(251));
  EXPECT_EQ(nullptr, HitOf(260));
  ASSERT_NE(nullptr, HitOf(245));
  EXPECT_EQ(wnd_->GetDrawArea().top, HitOf(245)->rc.top);
  EXPECT_TRUE(wnd_->GetDrawnMarkers().empty());
  VornSetLoginInfo(28, nullptr, "9");
  wnd_->OnSymbolChanged();
  EXPECT_EQ(2, wnd_->GetLayout());
  EXPECT_FALSE(wnd_->GetToggle().IsWindowVisible());
  EXPECT_FALSE(wnd_->GetScrollBar().IsWindowVisible());
  Paint();
  EXPECT_EQ(6, wnd_->GetPaintedRows());
  EXPECT_EQ(nullptr, HitOf(231));
}

// This window's own texts: the header figures and the whole-book volumes read "0" without a
// value and ids it does not show "---"; a level price is held against the reference even
// without one (and the special price like any other), a whole-book average only against a
// reference above 0.
TEST_F(BestBuySellExTest, TheTenLevelWindowHasItsOwnTextsAndColours) {
  Open("600519.SH");
  CString text;
  for (int f : {106, 107, 259, 260}) {
    wnd_->GetFieldValueText(f, &text);
    EXPECT_EQ("0", std::string(text)) << f;
  }
  wnd_->GetFieldValueText(47, &text);
  EXPECT_EQ("---", std::string(text));
  Book(sh_, 3985, 4020);
  src_.ChangeSnapshot(sh_, QUOTE_CHANGED_BOOK | QUOTE_CHANGED_QUOTE, [](QuoteSnapshot& q) {
    q.reference = NV;
    q.upperLimit = NV;
    q.lowerLimit = NV;
    q.asks[0].price = kTickQuoteSpecialPrice;
  });
  Pump();
  EXPECT_EQ(kTqUp, wnd_->GetValueCell(17).color);
  EXPECT_EQ(kTqUp, wnd_->GetValueCell(27).color);
  EXPECT_EQ(kTqFlat, wnd_->GetValueCell(251).color);
  EXPECT_EQ(0, wnd_->GetValueCell(251).back);
  src_.ChangeSnapshot(sh_, QUOTE_CHANGED_QUOTE, [](QuoteSnapshot& q) { q.reference = 4100; });
  Pump();
  EXPECT_EQ(kTqDown, wnd_->GetValueCell(17).color);
  EXPECT_EQ(kTqUp, wnd_->GetValueCell(27).color);
  EXPECT_EQ(kTqDown, wnd_->GetValueCell(251).color);
}

// The pane's best bid/ask kind shows the ten levels for a share whose book the login grants and
// the five levels for every other symbol: the window shown in the free slot is replaced in its
// place as the symbol changes, and comes back when the symbol does.
TEST_F(BestBuySellExTest, ThePanesBestBidAskKindShowsTenLevelsForAGrantedShare) {
  Book(sh_, 3990, 4010);
  Open("600519.SH");
  auto kindWnd = [&] { return pane_->GetChild(kTickKindBestBuySell); };
  ASSERT_NE(nullptr, dynamic_cast<CTickBestBuySellExWnd*>(kindWnd()));
  pane_->SelectSubchart(kTickKindBestBuySell);
  Pump();
  CTickChildWnd* ten = kindWnd();
  ASSERT_TRUE(ten->m_hWnd && ten->IsWindowVisible());
  RECT at;
  ten->GetWindowRect(&at);
  auto change = [&](const char* symbol) {
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->ChangeSymbol(TRUE));
    Pump();
  };
  change("2330.TW");
  CTickChildWnd* five = kindWnd();
  ASSERT_NE(nullptr, five);
  EXPECT_EQ(RUNTIME_CLASS(CTickBestBuySellWnd), five->GetRuntimeClass());
  ASSERT_TRUE(five->m_hWnd && five->IsWindowVisible()) << "shown where the ten levels were";
  RECT now;
  five->GetWindowRect(&now);
  EXPECT_EQ(at.left, now.left);
  EXPECT_EQ(at.top, now.top);
  EXPECT_EQ(at.right, now.right);
  EXPECT_EQ(at.bottom, now.bottom);
  EXPECT_FALSE(ten->IsWindowVisible());
  change("600519.SH");
  EXPECT_EQ(ten, kindWnd());
  EXPECT_TRUE(ten->IsWindowVisible());
  EXPECT_FALSE(five->IsWindowVisible());
  // Without the login's grant the share keeps five levels.
  VornSetLoginInfo(28, nullptr, "8");
  change("600519.SH");
  EXPECT_EQ(five, kindWnd());
}
