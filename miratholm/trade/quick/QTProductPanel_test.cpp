// The side panel's product buttons: the list kept in the window's settings, the newest product
// first with the oldest pushed out, and a press that only chooses the product for the window.
#include "miratholm/trade/quick/QTProductPanel.h"
#include "miratholm/trade/quick/QuickQuote.h"
#include "miratholm/trade/records/OpenInterestRecords.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/global/IStockMgr.h"

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"

namespace {

// The window as the panel sees it: its host interface and its settings.
class FakeHost : public quicktrade::IQuickTradeHost, public IQuickTradeSettings {
 public:
  BOOL PlaceOrder(int, int, double) override { return FALSE; }
  BOOL CancelPriceOrders(double, int) override { return FALSE; }
  BOOL SetSymbol(const CString& symbol, int kind, BOOL clear) override {
    chosen.push_back(symbol + ":" + CString(std::to_string(kind).c_str()) + (clear ? ":clear" : ""));
    return TRUE;
  }
  IQuickTradeSettings* GetSettings() override { return this; }
  BOOL FocusLadder(int which) override {
    if (which == 1) ++focused;
    return TRUE;
  }
  BOOL FocusLadderInKeyMode() override { return keyMode && FocusLadder(1); }
  void RequestFullRefresh() override { ++refreshed; }
  BOOL GetAccountSymbolLists(CString& out) override {
    ++ownAsked;
    out = own;
    return !own.IsEmpty();
  }
  BOOL GetSymbolIdList(CString listId, CString& out) override {
    listsAsked.push_back(listId);
    out = system;
    return !system.IsEmpty();
  }
  int SideBar() const override { return 1; }
  int FontSize() const override { return 1; }
  BOOL KeyEnable() const override { return keyMode; }
  int KindVolume(int) const override { return -1; }
  void GetLastOrder(int*, int*, int*, int*) const override {}
  void SetLastOrder(int, int, int, int, int) override {}
  CString GetProductList(BOOL stock) const override { return stock ? stocks : futures; }
  void SetProductList(BOOL stock, const CString& list) override { (stock ? stocks : futures) = list; }
  std::vector<CString> defaults;
  CString own, system;
  int ownAsked = 0;  // the account's lists asked for
  std::vector<CString> listsAsked;
  int refreshed = 0;
  CString futures, stocks;
  std::vector<CString> chosen;
  int focused = 0;
  BOOL keyMode = TRUE;
};

// The default futures products as the test gives them (the quotes give them otherwise).
class TestPanel : public CQTProductPanel {
 public:
  TestPanel(BOOL stock, const std::vector<CString>* defaults) : CQTProductPanel(stock), m_defaults(defaults) {}

 protected:
  std::vector<CString> DefaultProducts() const override { return *m_defaults; }

 private:
  const std::vector<CString>* m_defaults;
};

class QuickProductPanel : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent_ = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 600});
    ASSERT_NE(parent_, nullptr);
    frame_.Attach(parent_);
  }
  void TearDown() override {
    frame_.Detach();
    UserTest::TearDown();
  }
  std::unique_ptr<CQTProductPanel> Make(BOOL stock) {
    std::unique_ptr<CQTProductPanel> panel = std::make_unique<TestPanel>(stock, &host_.defaults);
    EXPECT_TRUE(panel->Create(&frame_, stock ? 1 : 2));
    panel->MoveWindow(0, 0, 200, 400);
    panel->SetHost(&host_);
    return panel;
  }
  void Press(CQTProductPanel& panel, int row) {
    CRect r;
    ASSERT_TRUE(panel.Grid().GetItemRect(row, &r, LVIR_BOUNDS));
    const LPARAM at = MAKELPARAM(r.left + 5, r.top + 3);
    panel.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    panel.Grid().SendMessage(WM_LBUTTONUP, 0, at);
  }
  static CString Ids(const std::vector<QuickProduct>& products) {
    CString s;
    for (const QuickProduct& p : products) s += (s.IsEmpty() ? "" : ",") + p.id;
    return s;
  }
  HWND parent_ = nullptr;
  CWnd frame_;
  FakeHost host_;
};

TEST_F(QuickProductPanel, FuturesKeepTheSixNewestAndSaveThemToTheSettings) {
  host_.futures = "TXFA4, MXFA4,,TXFA4";
  auto panel = Make(FALSE);
  // Before the list is loaded the window's symbols do not enter it.
  EXPECT_TRUE(panel->SetSymbol("TXFB4", 1));
  EXPECT_EQ(host_.futures, "TXFA4, MXFA4,,TXFA4");
  panel->Reload();
  EXPECT_EQ(Ids(panel->Products()), "TXFA4,MXFA4");
  EXPECT_FALSE(panel->SetSymbol("TXFB4", 1)) << "the same symbol again changes nothing";
  for (const char* id : {"TXFC4", "TXFD4", "TXFE4", "TXFF4", "TXO17200A4"}) EXPECT_TRUE(panel->SetSymbol(id, 1));
  EXPECT_EQ(Ids(panel->Products()), "TXO17200A4,TXFF4,TXFE4,TXFD4,TXFC4,TXFA4");
  EXPECT_EQ(host_.futures, "TXO17200A4,TXFF4,TXFE4,TXFD4,TXFC4,TXFA4");
  // A product already shown keeps its place.
  EXPECT_TRUE(panel->SetSymbol("TXFD4", 1));
  EXPECT_EQ(Ids(panel->Products()), "TXO17200A4,TXFF4,TXFE4,TXFD4,TXFC4,TXFA4");
  EXPECT_EQ(panel->Grid().GetGridCount(), 6);
  EXPECT_EQ(panel->Grid().GetCellText(0), "TXO17200A4");
}

TEST_F(QuickProductPanel, APressChoosesTheButtonsProductAndABlankPlaceOnlyFocusesTheLadder) {
  host_.stocks = "2330,2317";
  auto panel = Make(TRUE);
  panel->Reload();
  Press(*panel, 1);
  ASSERT_FALSE(host_.chosen.empty());
  for (const CString& c : host_.chosen) EXPECT_EQ(c, "2317:0");
  const size_t chosen = host_.chosen.size();
  const int focused = host_.focused;
  EXPECT_GT(focused, 0);
  // Below the last button: nothing chosen.
  CRect r;
  ASSERT_TRUE(panel->Grid().GetItemRect(1, &r, LVIR_BOUNDS));
  panel->Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.bottom + 40));
  panel->Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.bottom + 40));
  EXPECT_EQ(host_.chosen.size(), chosen);
  // The refresh button asks the window to query again; it chooses nothing either.
  CWnd* refresh = panel->GetDlgItem(1109);
  ASSERT_NE(refresh, nullptr);
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(1109, BN_CLICKED), reinterpret_cast<LPARAM>(refresh->m_hWnd));
  EXPECT_EQ(host_.refreshed, 1);
  EXPECT_EQ(host_.chosen.size(), chosen);
  // The stock grid holds a hundred products.
  for (int i = 0; i < 120; ++i) panel->SetSymbol(CString(std::to_string(1000 + i).c_str()), 0);
  EXPECT_EQ(panel->Products().size(), 100u);
  EXPECT_EQ(panel->Products().front().id, "1119");
}

// The buttons carry the products' names from the symbol table, the id where it has none.
TEST_F(QuickProductPanel, ButtonsShowTheProductsNamesAndTheirIdsWhereTheTableHasNone) {
  struct Names : IStockMgr {
    int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
    int LookUpSymbolGetString(int field, const CString& symbol, const CString&, CString& out) override {
      asked.push_back(symbol);
      for (const auto& [id, name] : {std::pair{"2330.TW", "TSMC"}, std::pair{"6488.TWO", "GWafers"}, std::pair{"FITXA7.TF", "TX A7"}})
        if (field == 2 && symbol == id) {
          out = name;
          return 1;
        }
      return 0;
    }
    int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
    CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
      *out = symbol;
      return out;
    }
    CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
    CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
    std::vector<CString> asked;
  } names;
  struct Installed {
    IStockMgr* before = g_pStockMgr;
    explicit Installed(IStockMgr* m) { g_pStockMgr = m; }
    ~Installed() { g_pStockMgr = before; }
  } installed(&names);
  const struct {
    QuickProduct product;
    const char* caption;
  } cases[] = {{{"2330", 0}, "TSMC"},   {{"6488", 0}, "GWafers"}, {{"2317", 0}, "2317"},
               {{"TXFA7", 1}, "TX A7"}, {{"MXFA7", 1}, "MXFA7"},  {{"ABC", 1}, "ABC"}};
  for (const auto& c : cases) EXPECT_EQ(QuickProductName(c.product), c.caption) << c.product.id;
  host_.stocks = "2330,2317,6488";
  auto stocks = Make(TRUE);
  stocks->Reload();
  EXPECT_EQ(stocks->Grid().GetCellText(0), "TSMC");
  EXPECT_EQ(stocks->Grid().GetCellText(1), "2317");
  EXPECT_EQ(stocks->Grid().GetCellText(2), "GWafers");
  // A press still chooses the product by its id.
  Press(*stocks, 2);
  ASSERT_FALSE(host_.chosen.empty());
  EXPECT_EQ(host_.chosen.back(), "6488:0");
}

TEST_F(QuickProductPanel, RowsAreHalfAgainAsHighAsTheTextAndFollowALargerFont) {
  host_.futures = "TXFA4,MXFA4";
  auto panel = Make(FALSE);
  panel->Reload();
  CRect row;
  ASSERT_TRUE(panel->Grid().GetItemRect(0, &row, LVIR_BOUNDS));
  CClientDC dc(&panel->Grid());
  TEXTMETRICA tm = {};
  dc.GetTextMetrics(&tm);
  EXPECT_EQ(row.Height(), static_cast<int>((tm.tmHeight + tm.tmExternalLeading) * 1.5f + 1));
  // A font twice as high raises the rows, and the buttons are labelled again.
  LOGFONTA lf = {};
  lf.lfHeight = -2 * tm.tmHeight;
  strcpy(lf.lfFaceName, "Sans");
  HFONT big = ::CreateFontIndirectA(&lf);
  panel->Grid().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  ASSERT_TRUE(panel->Grid().GetItemRect(0, &row, LVIR_BOUNDS));
  EXPECT_GT(row.Height(), static_cast<int>(tm.tmHeight * 2 * 1.5f));
  EXPECT_EQ(panel->Grid().GetGridCount(), 2);
  EXPECT_EQ(panel->Grid().GetCellText(1), "MXFA4");
  panel->Grid().SendMessage(WM_SETFONT, 0, FALSE);
  ::DeleteObject(big);
}

// A position (as the window books it) that carries its own price, unless flags say otherwise.
COrder Rec(int side, int vol, int matched, int cancelled, int status = 0, double price = 0,
           unsigned flags = kQuickPositionPriced) {
  COrder o;
  o.Flags = flags;
  o.BS = side;
  o.Vol = vol;
  o.MatchVol = matched;
  o.CancelVol = cancelled;
  o.StatusCode = status;
  o.Price = price;
  return o;
}

TEST(QuickSummary, OrdersSumPerSideAndFailedOrdersDoNotWork) {
  const struct {
    std::vector<COrder> orders;
    int unit;
    QuickOrderTotals buy, sell;
  } cases[] = {
      {{Rec('B', 5, 1, 2), Rec('B', 3, 0, 0)}, 1, {8, 2, 5, 1, 0}, {}},
      {{Rec('B', 4, 0, 1, -7), Rec('S', 2, 2, 0), Rec('N', 9, 0, 0)}, 1, {4, 1, 0, 0, 3}, {2, 0, 0, 2, 0}},
      {{Rec('S', 3000, 1000, 0), Rec('S', 2000, 0, 0)}, 1000, {}, {5, 0, 4, 1, 0}},  // stock lots
  };
  for (const auto& c : cases) {
    QuickOrderTotals t[2];
    SumQuickOrders(c.orders, c.unit, t);
    for (int s = 0; s < 2; ++s) {
      const QuickOrderTotals& want = s == 0 ? c.buy : c.sell;
      EXPECT_EQ((std::vector<int>{t[s].ordered, t[s].cancelled, t[s].working, t[s].matched, t[s].failed}),
                (std::vector<int>{want.ordered, want.cancelled, want.working, want.matched, want.failed}))
          << "side " << s << " of case with unit " << c.unit;
    }
  }
}

TEST(QuickSummary, PositionsGiveTheirAveragePriceAndProfitAtThePriceNow) {
  const std::vector<COrder> longOnly = {Rec('B', 2, 0, 0, 0, 100)};
  const QuickPositionSummary l = SumQuickPositions(longOnly);
  EXPECT_EQ(l.longVol, 2);
  EXPECT_FALSE(l.both);
  EXPECT_DOUBLE_EQ(l.average, 100);
  EXPECT_DOUBLE_EQ(QuickPositionProfit(longOnly, 101, 50), 100);
  const std::vector<COrder> both = {Rec('B', 2, 0, 0, 0, 100), Rec('S', 1, 0, 0, 0, 110)};
  EXPECT_TRUE(SumQuickPositions(both).both);
  EXPECT_EQ(SumQuickPositions(both).shortVol, 1);
  // A side below one whole unit of money counts nothing: 0.4 long and 2.5 short give 2.5.
  EXPECT_DOUBLE_EQ(QuickPositionProfit({Rec('B', 1, 0, 0, 0, 100), Rec('S', 1, 0, 0, 0, 102.9)}, 100.4, 1), 2.5);
  // The ladder's profit of one position is the open-interest views' gain at the same price,
  // whichever side, contract and price.
  const struct {
    const char* contract;
    int side, contracts;
    double cost, now;
  } same[] = {{"TXFA7", 'B', 1, 28287, 28254}, {"TXFA7", 'B', 1, 28287, 28303}, {"TXFA7", 'S', 2, 28287, 28254},
              {"MXFA7", 'B', 3, 22000.5, 22010}, {"TXO22000A7", 'S', 4, 80, 75.5}};
  for (const auto& c : same) {
    COrder p = Rec(c.side, c.contracts, 0, 0, 0, c.cost);
    p.ProdID = c.contract;
    p.DealType = p.ProdID.Left(3) == "TXO" ? 2 : 1;
    EXPECT_DOUBLE_EQ(QuickPositionProfit({p}, c.now, FutOptMultiplier(p.ProdID)), OpenInterestGain(p, c.now))
        << c.contract << " " << c.now;
  }
}

// Only the contract's own positions count in its volumes, only priced ones in its average and
// profit; the closing sides 'O' and 'L' count as long and short there.
TEST(QuickSummary, PositionFlagsChooseWhatCountsInTheVolumesAverageAndProfit) {
  const struct {
    std::vector<COrder> positions;
    int longVol, shortVol;
    bool both;
    double average, profitAt101;  // at 101, one per point
  } cases[] = {
      {{Rec('B', 2, 0, 0, 0, 100), Rec('B', 5, 0, 0, 0, 90, kQuickPositionCombined)}, 2, 0, false, 100, 2},
      {{Rec('B', 2, 0, 0, 0, 100), Rec('S', 3, 0, 0, 0, 50, 0)}, 2, 3, false, 100, 2},
      {{Rec('O', 1, 0, 0, 0, 100), Rec('L', 1, 0, 0, 0, 104)}, 0, 0, true, 102, 4},
      {{Rec('B', 4, 0, 0, 0, 100, 0)}, 4, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    const QuickPositionSummary sum = SumQuickPositions(c.positions);
    EXPECT_EQ(sum.longVol, c.longVol) << c.average;
    EXPECT_EQ(sum.shortVol, c.shortVol) << c.average;
    EXPECT_EQ(sum.both, c.both) << c.average;
    EXPECT_DOUBLE_EQ(sum.average, c.average);
    EXPECT_DOUBLE_EQ(QuickPositionProfit(c.positions, 101, 1), c.profitAt101) << c.average;
  }
}

TEST_F(QuickProductPanel, TheStockPanelShowsTheHoldingsInLotsUntilTheProductChanges) {
  auto futures = Make(FALSE);
  auto stocks = Make(TRUE);
  EXPECT_FALSE(futures->SetHoldingTotals(1, 2, 3)) << "futures have no holdings";
  EXPECT_EQ(futures->HoldingText(0), "");
  stocks->SetSymbol("2330", 0);
  EXPECT_EQ(stocks->HoldingText(0), "--");
  EXPECT_TRUE(stocks->SetHoldingTotals(5, 2, 1));
  EXPECT_EQ(stocks->HoldingText(0) + "," + stocks->HoldingText(1) + "," + stocks->HoldingText(2), "5,2,1");
  stocks->UpdateWindow();
  stocks->SetSymbol("2317", 0);
  EXPECT_EQ(stocks->HoldingText(0), "--") << "another stock's holdings come with its answer";
}

TEST_F(QuickProductPanel, TheSummaryShowsTheProductsOrdersAndPositionsUntilTheProductChanges) {
  auto futures = Make(FALSE);
  auto stocks = Make(TRUE);
  EXPECT_EQ(stocks->SummaryRows(), 5) << "a stock has no open positions here";
  ASSERT_EQ(futures->SummaryRows(), 8);
  futures->SetSymbol("TXFA7", 1);
  EXPECT_EQ(futures->SummaryText(2, 1), "--") << "nothing known yet";
  futures->SetOrders({Rec('B', 5, 1, 2), Rec('S', 1, 0, 0)}, 1000);
  futures->SetPositions({Rec('B', 2, 0, 0, 0, 22000)});
  futures->UpdateProfit(22010, 200);
  const struct {
    int row, col;
    const char* text;
  } cases[] = {{0, 1, "5"}, {1, 1, "2"}, {2, 1, "2"}, {3, 1, "1"}, {4, 1, "0"}, {2, 2, "1"},
               {5, 1, "2"}, {5, 2, "0"}, {6, 1, "22000.000"}, {7, 1, "4,000.000"}};
  for (const auto& c : cases) EXPECT_EQ(futures->SummaryText(c.row, c.col), c.text) << c.row << "," << c.col;
  // The profit grouped by thousands, a loss with its sign.
  futures->UpdateProfit(31169.6125, 200);
  EXPECT_EQ(futures->SummaryText(7, 1), "3,667,845.000");
  futures->UpdateProfit(21000, 200);
  EXPECT_EQ(futures->SummaryText(7, 1), "-400,000.000");
  futures->UpdateProfit(22010, 200);
  // No price is no profit, not a loss of the whole position: the last profit stays.
  futures->UpdateProfit(0, 200);
  EXPECT_EQ(futures->SummaryText(7, 1), "4,000.000");
  futures->UpdateWindow();
  futures->SetSymbol("MXFA7", 1);
  EXPECT_EQ(futures->SummaryText(0, 1), "--");
  EXPECT_EQ(futures->SummaryText(7, 1), "--");
  stocks->SetOrders({Rec('B', 3000, 1000, 0)}, 1000);
  EXPECT_EQ(stocks->SummaryText(2, 1), "2") << "in lots";
}

TEST(QuickProductLists, EachPanelTakesItsMarketsIdsAsOrderSymbols) {
  const CString list = "TXFA4.TF,2330.TW,MXF,.TF,FITXB7.TF,FIMTXB7.TF,2330.tw,FITE*1.TF,TXO22000A7.TF";
  CString futures, stocks;
  for (const QuickProduct& p : QuickProductsOfList(list, FALSE)) futures += p.id + ":" + CString(std::to_string(p.kind).c_str()) + " ";
  for (const QuickProduct& p : QuickProductsOfList(list, TRUE)) stocks += p.id + " ";
  EXPECT_EQ(futures, "TXFA4:1 TXFB7:1 MXFB7:1 TXO22000A7:2 ");
  EXPECT_EQ(stocks, "2330 ");
}

TEST_F(QuickProductPanel, DefaultsListButtonsAndTheReconnectionWarning) {
  auto panel = Make(FALSE);
  // No products of the user's and no quotes yet: the panel waits for the defaults.
  panel->Reload();
  EXPECT_TRUE(panel->NeedsDefaults());
  host_.defaults = {"TXFB7", "MXFB7"};
  panel->Reload();
  EXPECT_FALSE(panel->NeedsDefaults());
  EXPECT_EQ(Ids(panel->Products()), "TXFB7,MXFB7");
  EXPECT_EQ(host_.futures, "TXFB7,MXFB7") << "kept as the user's from now on";
  // A list that is not there keeps the products; the user's list replaces them.
  EXPECT_TRUE(panel->LoadList(FALSE));
  EXPECT_EQ(Ids(panel->Products()), "TXFB7,MXFB7");
  EXPECT_EQ(host_.listsAsked, std::vector<CString>{"KelvoSYSLIST1"}) << "the system list";
  host_.own = "2330.TW,FITXC7.TF";
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), reinterpret_cast<LPARAM>(panel->GetDlgItem(1102)->m_hWnd));
  EXPECT_EQ(Ids(panel->Products()), "TXFC7");
  EXPECT_EQ(host_.ownAsked, 1) << "the account's list";
  // After a reconnection the warning stands in for the refresh button until it is pressed.
  EXPECT_FALSE(panel->IsWarningShown());
  auto* warning = dynamic_cast<CCustomButton4*>(panel->GetDlgItem(1110));
  ASSERT_NE(warning, nullptr) << "the warning is the toolkit button with its own caption colour";
  EXPECT_EQ(warning->GetTextColor(), RGB(255, 0, 0));
  for (UINT id : {1101u, 1102u, 1109u}) EXPECT_NE(dynamic_cast<CXTButton*>(panel->GetDlgItem(id)), nullptr) << id;
  panel->ShowAlternateView();
  EXPECT_TRUE(panel->IsWarningShown());
  EXPECT_FALSE(panel->GetDlgItem(1109)->IsWindowVisible());
  panel->SendMessage(WM_COMMAND, MAKEWPARAM(1110, BN_CLICKED), reinterpret_cast<LPARAM>(panel->GetDlgItem(1110)->m_hWnd));
  EXPECT_EQ(host_.refreshed, 1);
  EXPECT_FALSE(panel->IsWarningShown());
  EXPECT_TRUE(panel->GetDlgItem(1109)->IsWindowVisible());
}

// The chosen product's button is drawn as a pressed face over its whole cell (unless the grid
// draws its own choice); the other buttons only their face inside the cell.
TEST_F(QuickProductPanel, TheChosenButtonIsAPressedFaceOverItsWholeCell) {
  struct Probe : CGridButtonCtrlQT {
    using CGridButtonCtrlQT::DrawGridCell;
    void Choose(int index, BOOL drawMode) {
      m_nCurIndex = index;
      m_bDrawMode = drawMode;
    }
  } grid;
  grid.Configure();
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 100), &frame_, 1202));
  grid.Init(1, 180);
  grid.SetGridInfo(0, "TXF", nullptr, 0);
  grid.SetGridInfo(1, "MXF", nullptr, 0);
  const COLORREF paper = RGB(1, 2, 3);
  const struct {
    int current;
    BOOL drawMode;
    bool pressed;
  } cases[] = {{0, FALSE, true}, {0, TRUE, false}, {1, FALSE, false}, {-1, FALSE, false}};
  for (const auto& c : cases) {
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 200, 40);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC* dc = CDC::FromHandle(mem);
    dc->FillSolidRect(0, 0, 200, 40, paper);
    grid.Choose(c.current, c.drawMode);
    grid.DrawGridCell(0, 0, CRect(0, 0, 180, 30), dc, 0);
    // The cell starts one pixel in; its face two more.
    const COLORREF edge = ::GetPixel(mem, 1, 1), face = ::GetPixel(mem, 3, 3);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(edge != paper, c.pressed) << c.current << "," << c.drawMode;
    EXPECT_NE(face, paper) << c.current << "," << c.drawMode;
  }
  grid.DestroyWindow();
}

// A larger font raises the futures buttons' rows with it; the stock buttons keep rows of the
// screen's text.
TEST_F(QuickProductPanel, OnlyTheFuturesButtonsGrowTheirRowsWithTheirFont) {
  LOGFONT lf = {};
  lf.lfHeight = -40;
  CFont big;
  ASSERT_TRUE(big.CreateFontIndirect(&lf));
  for (BOOL stock : {FALSE, TRUE}) {
    auto panel = Make(stock);
    CGridButtonCtrlQT& grid = panel->Grid();
    EXPECT_EQ(dynamic_cast<CGridButtonCtrlStk*>(&grid) != nullptr, stock != FALSE) << stock;
    MEASUREITEMSTRUCT before = {};
    grid.MeasureItem(&before);
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big.m_hObject), FALSE);
    MEASUREITEMSTRUCT after = {};
    grid.MeasureItem(&after);
    if (stock) {
      EXPECT_EQ(after.itemHeight, before.itemHeight);
    } else {
      EXPECT_GE(after.itemHeight, 61u);
    }
  }
}

// A click done anywhere in the panel gives the ladder the focus back, once the click's own work
// is done; a press alone, or a click elsewhere, does not.
TEST_F(QuickProductPanel, AClickInThePanelGivesTheLadderTheFocusBack) {
  auto panel = Make(FALSE);
  const struct {
    const char* where;
    UINT message;
    HWND hwnd;
    int focused;
  } cases[] = {{"panel", WM_LBUTTONUP, panel->m_hWnd, 1},
               {"refresh button", WM_LBUTTONUP, panel->GetDlgItem(1109)->m_hWnd, 1},
               {"grid", WM_LBUTTONUP, panel->Grid().m_hWnd, 1},
               {"a press", WM_LBUTTONDOWN, panel->m_hWnd, 0},
               {"outside", WM_LBUTTONUP, parent_, 0}};
  for (const auto& c : cases) {
    usertest::Pump();
    const int before = host_.focused;
    MSG msg{};
    msg.hwnd = c.hwnd;
    msg.message = c.message;
    EXPECT_FALSE(panel->PreTranslateMessage(&msg)) << c.where << ": the click goes on";
    EXPECT_EQ(host_.focused, before) << c.where << ": not before the click is done";
    usertest::Pump();
    EXPECT_EQ(host_.focused - before, c.focused) << c.where;
  }
  // The stock panel leaves the focus where a click on its grid or list buttons put it.
  auto stock = Make(TRUE);
  const struct {
    const char* where;
    HWND hwnd;
    int focused;
  } stockCases[] = {{"panel", stock->m_hWnd, 1},
                    {"refresh button", stock->GetDlgItem(1109)->m_hWnd, 1},
                    {"grid", stock->Grid().m_hWnd, 0},
                    {"own list", stock->GetDlgItem(1102)->m_hWnd, 0},
                    {"system list", stock->GetDlgItem(1101)->m_hWnd, 0}};
  for (const auto& c : stockCases) {
    usertest::Pump();
    const int before = host_.focused;
    MSG msg{};
    msg.hwnd = c.hwnd;
    msg.message = WM_LBUTTONUP;
    EXPECT_FALSE(stock->PreTranslateMessage(&msg)) << c.where;
    usertest::Pump();
    EXPECT_EQ(host_.focused - before, c.focused) << "stock " << c.where;
  }
}

// The default option: the index price down to whole hundreds is the strike looked for after the
// id's first character; without such an id the month's last one.
TEST(QuickProductLists, TheDefaultOptionIsTheNearMonthsAtTheIndexStrike) {
  const struct {
    const char* price;
    const char* strike;
  } strikes[] = {{"17258", "17200"}, {"17200", "17200"}, {"99", "0"}, {"abc", "0"}, {"", "0"}};
  for (const auto& c : strikes) EXPECT_EQ(QuickOptionStrikeText(c.price), c.strike) << c.price;
  const std::vector<CString> month = {"TXO17100A7.TF", "TXO17200A7.TF", "TXO17200M7.TF", "TXO17300A7.TF"};
  EXPECT_EQ(PickQuickOption(month, "17200"), "TXO17200A7.TF");
  EXPECT_EQ(PickQuickOption(month, "17500"), "TXO17300A7.TF") << "no such strike: the last one";
  EXPECT_EQ(PickQuickOption({"17200X"}, "17200"), "17200X") << "not at the first character: still the last";
  EXPECT_EQ(PickQuickOption({}, "17200"), "");
  EXPECT_EQ(FutOptTradeId(PickQuickOption(month, "17200")), "TXO17200A7");
}

// The stock panel without products of the user's takes the user's own list; without that list
// it stays empty and saves nothing.
TEST_F(QuickProductPanel, AnEmptyStockPanelTakesTheOwnListAndKeepsNothingWithoutOne) {
  auto panel = Make(TRUE);
  panel->Reload();
  EXPECT_TRUE(panel->Products().empty());
  EXPECT_TRUE(host_.stocks.IsEmpty());
  host_.own = "2330.TW,TXFA4.TF,2317.tw";
  panel->Reload();
  EXPECT_EQ(Ids(panel->Products()), "2330,2317");
  EXPECT_EQ(host_.stocks, "2330,2317");
  // Once the user has products, a missing list changes nothing.
  host_.own = "";
  panel->Reload();
  EXPECT_TRUE(panel->LoadList(TRUE)) << "the list button keeps them too";
  EXPECT_EQ(Ids(panel->Products()), "2330,2317");
  EXPECT_EQ(host_.ownAsked, 3) << "the account's list";
}

}  // namespace
