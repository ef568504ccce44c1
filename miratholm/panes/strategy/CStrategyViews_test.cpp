// The strategy view on the headless display: its tiles from the configuration (the base rule
// where none is named), their layout by the view's width (an edge reaching the width wraps, the
// first tile never) and the tile buttons' placement.
#include "miratholm/panes/strategy/CStrategyViews.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "platform/user/user_testutil.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/panes/strategy/StrategyRules.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

class StrategyView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
  }
  void SetUp() override {
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  }
  void TearDown() override {
    if (view_.GetSafeHwnd()) view_.DestroyWindow();
    parent_.DestroyWindow();
  }
  void Load(const char* xml, int width) {
    ASSERT_TRUE(view_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 200), &parent_, 5));
    CXTPPropExchangeXMLNode node(TRUE, nullptr, "View-0");
    node.SetCompactMode(TRUE);
    ASSERT_TRUE(node.LoadFromString(xml));
    node.SetLoading(TRUE);
    view_.DoPropExchange(&node);
  }
  CWnd parent_;
  CViewStrategy view_;
};

constexpr char kThree[] =
    "<View-0 Class='CViewStrategy'><Strategy Name='A' Description='a' IconIndex='0' ClassRule='CRule02'/>"
    "<Strategy Name='B' ClassRule='CRule30'/><Strategy Name='C'/></View-0>";

// A tile whose rule class the program does not know has no rule: its best combination is
// empty and its buttons ask nothing; the base rule named as such is a rule that finds nothing.
TEST_F(StrategyView, ATileOfAnUnknownRuleClassHasNoRule) {
  Load("<View-0 Class='CViewStrategy'><Strategy Name='A' ClassRule='CRuleNoSuch'/>"
       "<Strategy Name='B' ClassRule='CRuleBase'/></View-0>",
       600);
  ASSERT_EQ(view_.GetPaneCount(), 2);
  EXPECT_EQ(view_.GetPane(0)->m_pRule, nullptr);
  EXPECT_TRUE(view_.BestPackOf(0).legs.empty());
  ASSERT_NE(view_.GetPane(1)->m_pRule, nullptr);
  EXPECT_EQ(view_.GetPane(1)->m_pRule->Name(), "CRuleBase");
  EXPECT_TRUE(view_.BestPackOf(1).legs.empty());
  for (UINT id : {CViewStrategy::kFirstButton, CViewStrategy::kFirstButton + 1})
    view_.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// A rule keeps its underlying's quote pooled while it proposes on it: a new underlying releases
// the old one's key once, and the rule's end releases the last.
TEST_F(StrategyView, ARuleKeepsItsUnderlyingPooledUntilItChangesOrEnds) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 1;
  SimMarket market(o);
  ASSERT_TRUE(HalpSetDataSource(&market));
  const bool started = StockMgr() == nullptr;
  CStockMgr2* stocks = StockMgrStart();
  ASSERT_NE(stocks, nullptr);
  if (started) {
    ASSERT_TRUE(stocks->Create(nullptr, TRUE));
    ASSERT_TRUE(stocks->Init(nullptr, nullptr, nullptr, FALSE, nullptr));
  }
  std::unique_ptr<CRuleBase> rule = CreateRule("CRule02");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->SetTargetID("2330.TW"), 1);
  EXPECT_NE(stocks->GetPoolStockKey("2330.TW"), nullptr);
  EXPECT_EQ(rule->SetTargetID("2317.TW"), 1);
  EXPECT_EQ(stocks->GetPoolStockKey("2330.TW"), nullptr) << "the old underlying is released";
  EXPECT_NE(stocks->GetPoolStockKey("2317.TW"), nullptr);
  EXPECT_EQ(rule->TargetID(), "2317.TW");
  rule.reset();
  EXPECT_EQ(stocks->GetPoolStockKey("2317.TW"), nullptr) << "the rule's end releases its underlying";
  // A tile's rule proposes on the view's underlying.
  Load(kThree, 600);
  ASSERT_NE(view_.GetPane(0)->m_pRule, nullptr);
  EXPECT_EQ(view_.GetPane(0)->m_pRule->TargetID(), "TSE.TW");
  view_.DestroyWindow();
  if (started) StockMgrStop();
  HalpSetDataSource(nullptr);
}

TEST_F(StrategyView, TilesComeFromTheConfigurationAndWrapWhenAnEdgeReachesTheWidth) {
  Load(kThree, 600);
  // The client width without the scroll bar (shown: the tiles are taller than the view) is what
  // the tiles fill.
  const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
  view_.MoveWindow(0, 0, 464 + bar, 200);
  CRect client;
  view_.GetClientRect(&client);
  ASSERT_EQ(client.Width(), 464);
  ASSERT_EQ(view_.GetPaneCount(), 3);
  EXPECT_EQ(view_.GetPane(0)->m_pRule->Name(), "CRule02");
  EXPECT_EQ(view_.GetPane(2)->m_pRule->Name(), "CRuleBase");
  EXPECT_EQ(view_.GetPane(1)->m_nIconIndex, -1);
  // The second tile's right edge lands on the width: it starts the second row.
  EXPECT_EQ(view_.GetPane(0)->m_rcTile, CRect(0, 0, 232, 243));
  EXPECT_EQ(view_.GetPane(1)->m_rcTile, CRect(0, 243, 232, 486));
  EXPECT_EQ(view_.GetPane(2)->m_rcTile, CRect(0, 486, 232, 729));
  EXPECT_EQ(view_.GetRowCount(), 3);
  view_.MoveWindow(0, 0, 465 + bar, 200);
  EXPECT_EQ(view_.GetPane(1)->m_rcTile, CRect(232, 0, 464, 243));
  EXPECT_EQ(view_.GetRowCount(), 2);
  // However narrow the view, the first tile stays in the first row.
  view_.MoveWindow(0, 0, 100, 200);
  EXPECT_EQ(view_.GetPane(0)->m_rcTile, CRect(0, 0, 232, 243));
  EXPECT_EQ(view_.GetPane(1)->m_rcTile.top, 243);
  // The base rule proposes nothing: its best button takes nothing.
  EXPECT_FALSE(view_.RunTileButton(CViewStrategy::kFirstButton + 4));
  EXPECT_FALSE(view_.RunTileButton(CViewStrategy::kFirstButton + 2 * 25));
}

TEST_F(StrategyView, TileButtonsSitInTheBottomRightCornerAndMoveOnlyWhenTheirPlaceChanges) {
  CStrategyPane lone;
  EXPECT_FALSE(lone.MoveTo(CRect(0, 0, 232, 243), 0));
  EXPECT_TRUE(lone.m_rcTile.IsRectEmpty());
  Load(kThree, 1000);
  CStrategyPane* pane = view_.GetPane(1);
  ASSERT_NE(pane, nullptr);
  CRect best, look;
  pane->m_btBest.GetWindowRect(&best);
  pane->m_btLook.GetWindowRect(&look);
  view_.ScreenToClient(&best);
  view_.ScreenToClient(&look);
  EXPECT_EQ(best, CRect(232 + 232 - 8 - 46, 243 - 8 - 22, 232 + 232 - 8, 243 - 8));
  EXPECT_EQ(look, CRect(best.left - 50, best.top, best.right - 50, best.bottom));
  const CRect elsewhere(0, 243, 232, 486);
  EXPECT_TRUE(pane->MoveTo(elsewhere, 0));
  EXPECT_FALSE(pane->MoveTo(elsewhere, 0));
}

// A tile is painted in the trade colours: the view gradient from its top (colour 4) to its
// bottom (colour 6) inside a 2-pixel margin, the icon frame in the toolkit's colour 54.
TEST(StrategyTile, TheTileTakesTheTradeColours) {
  CStrategyPane pane;
  pane.m_rcTile = CRect(0, 0, 232, 243);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  CClientDC screen(nullptr);
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 232, 243));
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, 232, 243, RGB(1, 2, 3));
  pane.Draw(&dc, 0, 0);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(3, 2), GetColor(4));
  const COLORREF bottom = dc.GetPixel(3, 240), six = GetColor(6);
  for (int shift : {0, 8, 16})
    EXPECT_NEAR((bottom >> shift) & 0xFF, (six >> shift) & 0xFF, 2) << shift;
  // The icon frame: 2 + 6 + 4 from the left, 2 + 6 + 44 from the top.
  EXPECT_EQ(dc.GetPixel(12, 120), GetXtremeColor(54));
  dc.SelectObject(old);
}

// The view's trade type names its icon strip: the pictures of 204 x 153 on their grey mask, one
// per tile by its icon index; a tile without an index shows none, and a second loading exchange
// changes nothing.
TEST_F(StrategyView, TheTilesShowTheirPicturesOfTheIconStrip) {
  view_.SetTradeType(9750);
  Load(kThree, 800);
  ASSERT_NE(view_.GetIcons(), nullptr);
  EXPECT_EQ(view_.GetIcons()->GetCount(), 33);
  ASSERT_EQ(view_.GetPaneCount(), 3);
  CXTPPropExchangeXMLNode again(TRUE, nullptr, "View-0");
  again.SetCompactMode(TRUE);
  ASSERT_TRUE(again.LoadFromString(kThree));
  again.SetLoading(TRUE);
  const CXTPImageManager* icons = view_.GetIcons();
  view_.DoPropExchange(&again);
  EXPECT_EQ(view_.GetIcons(), icons);
  EXPECT_EQ(view_.GetPaneCount(), 3);
  CClientDC screen(nullptr);
  const struct {
    int pane;
    COLORREF zeroLine, corner;
  } cases[] = {{0, RGB(128, 128, 128), RGB(255, 255, 255)}, {1, RGB(255, 255, 255), RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    CStrategyPane* pane = view_.GetPane(c.pane);
    ASSERT_NE(pane, nullptr);
    pane->m_shape = StrategyPack{};
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, CViewStrategy::kTileWidth, CViewStrategy::kTileHeight));
    CBitmap* old = dc.SelectObject(&bmp);
    pane->Draw(&dc, view_.GetIcons(), -pane->m_rcTile.left, -pane->m_rcTile.top);
    // The picture stands 2 inside the icon frame (14, 54): its zero line 76 down, its mask white.
    EXPECT_EQ(dc.GetPixel(22, 54 + 76), c.zeroLine) << c.pane;
    EXPECT_EQ(dc.GetPixel(15, 55), c.corner) << c.pane;
    dc.SelectObject(old);
  }
}

TEST(StrategyDealView, StrategyButtonsComeFromTheConfigurationOnce) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 600), &parent, 5));
  auto load = [&](const char* xml) {
    CXTPPropExchangeXMLNode node(TRUE, nullptr, "View-1");
    node.SetCompactMode(TRUE);
    ASSERT_TRUE(node.LoadFromString(xml));
    node.SetLoading(TRUE);
    view.DoPropExchange(&node);
  };
  // Entries without a tab are skipped; a second loading adds none.
  load("<View-1 Class='CViewStrategyDeal'><StrategyButtons><StrategyButton RefView='0'/><StrategyButton/>"
       "<StrategyButton RefView='-1'/><StrategyButton RefView='2'/></StrategyButtons></View-1>");
  EXPECT_EQ(view.StrategyButtonRefs(), (std::vector<int>{0, 2}));
  EXPECT_NE(view.GetDlgItem(CViewStrategyDeal::kFirstStrategyButton), nullptr);
  EXPECT_NE(view.GetDlgItem(CViewStrategyDeal::kFirstStrategyButton + 1), nullptr);
  EXPECT_EQ(view.GetDlgItem(CViewStrategyDeal::kFirstStrategyButton + 2), nullptr);
  load("<View-1 Class='CViewStrategyDeal'><StrategyButtons><StrategyButton RefView='1'/></StrategyButtons></View-1>");
  EXPECT_EQ(view.StrategyButtonRefs(), (std::vector<int>{0, 2}));
  // Outside a trade desktop no tab holds a strategy view: a click does nothing.
  EXPECT_FALSE(view.RunStrategyButton(CViewStrategyDeal::kFirstStrategyButton));
  EXPECT_TRUE(view.Rows().empty());
  view.DestroyWindow();
  parent.DestroyWindow();
}

TEST(StrategyDealView, TheAnalysisPanesDockUnderTheGridAndStayWhereTheyAre) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &parent, 5));
  view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 600));
  CStrategyDockManager& dock = view.Docking();
  ASSERT_EQ(3, dock.GetPaneCount());
  auto rectOf = [&](int id) {
    CXTPDockingPane* p = dock.FindPane(id);
    CRect r;
    if (p && p->GetChild()) {
      p->GetChild()->GetWindowRect(&r);
      view.ScreenToClient(&r);
    }
    return r;
  };
  const CRect stats = rectOf(CStrategyDockManager::kStatsPane), analysis = rectOf(CStrategyDockManager::kAnalysisPane),
              chart = rectOf(CStrategyDockManager::kKChartPane), grid = view.GridRect();
  for (const CRect& r : {stats, analysis, chart}) {
    EXPECT_FALSE(r.IsRectEmpty());
    EXPECT_GE(r.top, grid.bottom) << "the panes lie under the grid";
  }
  EXPECT_LT(stats.left, chart.left) << "the statistics, the chart, then the analysis along the band";
  EXPECT_LT(chart.left, analysis.left);
  EXPECT_GT(grid.Height(), 40);
  {
    // The band's edge taken with the mouse and let go 60 pixels lower.
    CXTPDockingPaneTabbedContainer* c = dock.FindPane(CStrategyDockManager::kKChartPane)->GetContainer();
    const CPoint pt = c->GetSplitterRect().CenterPoint();
    c->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    c->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y + 60));
    c->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y + 60));
    EXPECT_EQ(grid.Height() + 60, view.GridRect().Height()) << "the grid follows the band's edge";
  }
  // The band's bar dragged lower: the grid follows it down.
  CRect gridWnd;
  for (int id : {CStrategyDockManager::kStatsPane, CStrategyDockManager::kAnalysisPane, CStrategyDockManager::kKChartPane})
    dock.FindPane(id)->GetContainer()->SetDockSize(150);
  dock.RecalcFrameLayout();
  EXPECT_GT(view.GridRect().Height(), grid.Height() + 150);
  view.GetDlgItem(CViewStrategyDeal::kIdGrid)->GetWindowRect(&gridWnd);
  view.ScreenToClient(&gridWnd);
  EXPECT_EQ(view.GridRect(), gridWnd);
  // No action on a pane goes through: it stays docked where it is.
  XTP_DOCKINGPANE_ACTION action;
  action.action = xtpPaneActionDocking;
  action.pPane = dock.FindPane(CStrategyDockManager::kAnalysisPane);
  view.SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&action));
  EXPECT_TRUE(action.bCancel);
  view.DestroyWindow();
  parent.DestroyWindow();
}

// Without a loss to weigh the profit against, the statistics say so in the resource's own text.
TEST(StrategyDealView, TheStatisticsShowTheNoLossTextAsTheResourceGivesIt) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &parent, 5));
  view.Recalculate();
  CString noLoss;
  noLoss.LoadString(CStrategyStatDlg::kIdsNoRatio);
  ASSERT_FALSE(noLoss.IsEmpty());
  CListCtrl& list = view.Stats().List();
  ASSERT_EQ(list.GetItemCount(), CStrategyStatDlg::kFigureRows);
  EXPECT_EQ(list.GetItemText(CStrategyStatDlg::kFigureRows - 1, 1), noLoss);
  // The analysis panel fills the list: its own recalculation (the dialog's button asks it)
  // writes the figures again.
  list.SetItemText(CStrategyStatDlg::kFigureRows - 1, 1, "");
  view.Analysis().SendMessage(CStrategyAnalysisPanel::kMsgPanel, 0x10000, 0);
  EXPECT_EQ(list.GetItemText(CStrategyStatDlg::kFigureRows - 1, 1), noLoss);
  list.SetItemText(CStrategyStatDlg::kFigureRows - 1, 1, "");
  view.Stats().SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyStatDlg::kIdCalc, BN_CLICKED), 0);
  for (MSG msg; ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);) ::DispatchMessage(&msg);
  EXPECT_EQ(list.GetItemText(CStrategyStatDlg::kFigureRows - 1, 1), noLoss);
  view.DestroyWindow();
  parent.DestroyWindow();
}

// Each leg of the strategy-order view is a strategy leg row of the order grids: its cells edit
// the leg in place, its check ticks it, its buttons delete it or search another contract.
TEST(StrategyDealView, EachLegIsAStrategyRowWhoseCellsEditTheLeg) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  CDealMgr* deal = DealMgrStart();
  std::vector<int> searched;
  deal->SetSymbolSearch([&](CWnd*, int type, SymbolInfo* answer) {
    searched.push_back(type);
    std::strncpy(answer->szSymbol, "TXO17300A7.TF", sizeof answer->szSymbol - 1);
    answer->nCode = static_cast<int16_t>(type);
    return 1;
  });
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1150, 600), &parent, 5));
  view.ShowWindow(SW_SHOW);
  view.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1150, 600));
  StrategyLeg call, put;
  call.id = "TXO17100A7.TF";
  call.strike = 17100;
  call.expiry = 20270120;
  call.premium = 120;
  put = call;
  put.id = "TXO17200M7.TF";
  put.kind = LegKind::kPut;
  put.side = 'S';
  put.strike = 17200;
  put.premium = 95;
  ASSERT_TRUE(view.AddPacks({StrategyPack{{call, put}}}));
  ASSERT_EQ(view.Rows().size(), 2u);
  CLombReportCtrl* grid = view.GetGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2);
  // A dropped connection keeps the legs being put together; only sending waits for it.
  view.SetTradeService("BRK", FALSE);
  ASSERT_EQ(view.Rows().size(), 2u);
  ASSERT_EQ(grid->GetRecords()->GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    COrderEntryRec* row = view.GetLegRow(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetLayout(), COrderEntryRec::Layout::Strategy) << i;
    EXPECT_NE(row->GetOrder()->Flags & ORDER_FLAG_STRATEGY, 0u) << i;
    EXPECT_NE(dynamic_cast<CLombPushButtonItem*>(row->GetItem(COrderEntryRec::kSgContract)), nullptr) << i;
  }
  EXPECT_EQ(view.GetLegRow(0)->GetCellText(COrderEntryRec::kSgSymbol).Find("TXO17100A7"), 0);
  EXPECT_EQ(view.GetLegRow(1)->GetCellText(COrderEntryRec::kSgVolume), "1");

  // A quantity beyond 1000 comes back to 1000; the market price kind turns ROD into IOC.
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(view.GetLegRow(0)->GetItem(COrderEntryRec::kSgVolume));
  ASSERT_NE(volume, nullptr);
  volume->SetValue(1500);
  EXPECT_TRUE(view.ApplyLegCell(0, COrderEntryRec::kSgVolume));
  EXPECT_EQ(view.Rows()[0].quantity, 1000);
  EXPECT_EQ(volume->GetValue(), 1000);
  auto* price = dynamic_cast<CLombRecItemComboSpinButton*>(view.GetLegRow(0)->GetItem(COrderEntryRec::kSgPrice));
  ASSERT_NE(price, nullptr);
  price->SetChoice(4);
  EXPECT_TRUE(view.ApplyLegCell(0, COrderEntryRec::kSgPrice));
  EXPECT_EQ(view.Rows()[0].priceType, 4);
  EXPECT_EQ(view.Rows()[0].cond, 'I');
  usertest::Pump();
  EXPECT_EQ(view.GetLegRow(0)->GetOrder()->PT, 4) << "the rows are built again from the legs";
  // A market leg takes no ROD; a limit leg takes FOK; the side from its radio buttons.
  auto* cond = dynamic_cast<CLombRecItemCombo*>(view.GetLegRow(0)->GetItem(COrderEntryRec::kSgCond));
  ASSERT_NE(cond, nullptr);
  cond->SetValue('R');
  EXPECT_TRUE(view.ApplyLegCell(0, COrderEntryRec::kSgCond));
  EXPECT_EQ(view.Rows()[0].cond, 'I');
  usertest::Pump();
  dynamic_cast<CLombRecItemCombo*>(view.GetLegRow(1)->GetItem(COrderEntryRec::kSgCond))->SetValue('F');
  EXPECT_TRUE(view.ApplyLegCell(1, COrderEntryRec::kSgCond));
  EXPECT_EQ(view.Rows()[1].cond, 'F');
  dynamic_cast<CLombRadioChoiceItem*>(view.GetLegRow(1)->GetItem(COrderEntryRec::kSgSide))->SetSelected(0);
  EXPECT_TRUE(view.ApplyLegCell(1, COrderEntryRec::kSgSide));
  EXPECT_EQ(view.Rows()[1].leg.side, 'B');

  // The grid's check notice unticks the leg.
  CXTPReportRow* second = grid->GetRows()->GetAt(1);
  CXTPReportRecordItem* check = view.GetLegRow(1)->GetItem(COrderEntryRec::kSgCheck);
  check->SetChecked(FALSE);
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = grid->GetSafeHwnd();
  nm.hdr.idFrom = CViewStrategyDeal::kIdGrid;
  nm.hdr.code = XTP_NM_REPORT_CHECKED;
  nm.pRow = second;
  nm.pItem = check;
  nm.pColumn = grid->GetColumns()->Find(COrderEntryRec::kSgCheck);
  view.SendMessage(WM_NOTIFY, CViewStrategyDeal::kIdGrid, reinterpret_cast<LPARAM>(&nm));
  EXPECT_FALSE(view.Rows()[1].checked);
  // A click on a market leg's condition offers IOC and FOK only, on a limit leg ROD too.
  CXTPReportColumn* condColumn = grid->GetColumns()->Find(COrderEntryRec::kSgCond);
  ASSERT_NE(condColumn, nullptr);
  for (int r = 0; r < 2; ++r) {
    nm.hdr.code = NM_CLICK;
    nm.pRow = grid->GetRows()->GetAt(r);
    nm.pItem = view.GetLegRow(r)->GetItem(COrderEntryRec::kSgCond);
    nm.pColumn = condColumn;
    view.SendMessage(WM_NOTIFY, CViewStrategyDeal::kIdGrid, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(condColumn->GetEditOptions()->GetConstraints()->GetCount(), r == 0 ? 2 : 3) << r;
    EXPECT_EQ(condColumn->GetEditOptions()->FindConstraint(static_cast<DWORD_PTR>('R')) != nullptr, r == 1) << r;
  }

  // The buttons, clicked as the mouse does: the contract button searches an option (the view's
  // chain has no such contract: the leg stays), the delete button takes the leg away once the
  // user says yes.
  auto click = [&](int row, int item, int x) {
    grid->Invalidate();
    grid->UpdateWindow();
    CXTPReportRow* shown = grid->GetRows()->GetAt(row);
    const CRect cell = shown->GetItemRect(view.GetLegRow(row)->GetItem(item));
    ASSERT_FALSE(cell.IsRectEmpty()) << "row " << row << " item " << item << " is not in view";
    const LPARAM pt = MAKELPARAM(x < 0 ? cell.CenterPoint().x : cell.left + x, cell.CenterPoint().y);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pt);
    grid->SendMessage(WM_LBUTTONUP, 0, pt);
    usertest::Pump();
  };
  // The market button (the rightmost of the second leg's price), clicked: a market leg.
  {
    grid->Invalidate();
    grid->UpdateWindow();
    const CRect cell = grid->GetRows()->GetAt(1)->GetItemRect(view.GetLegRow(1)->GetItem(COrderEntryRec::kSgPrice));
    ASSERT_FALSE(cell.IsRectEmpty());
    const LPARAM pt = MAKELPARAM(cell.right - 4, cell.CenterPoint().y);
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pt);
    grid->SendMessage(WM_LBUTTONUP, 0, pt);
    usertest::Pump();
    EXPECT_EQ(view.Rows()[1].priceType, 4);
    EXPECT_EQ(view.Rows()[1].cond, 'F');
    EXPECT_EQ(view.GetLegRow(1)->GetOrder()->PT, 4);
  }
  ASSERT_NO_FATAL_FAILURE(click(0, COrderEntryRec::kSgContract, -1));
  EXPECT_EQ(searched, std::vector<int>{9});
  EXPECT_EQ(view.Rows()[0].leg.id, "TXO17100A7.TF");
  EXPECT_NE(view.StatusText().GetLength(), 0);
  // Without a search to choose with (none installed, no stock manager's lists), the button
  // tells the user why nothing changed.
  deal->SetSymbolSearch(nullptr);
  std::vector<std::string> told;
  view.SetNotice([&](CWnd*, const CString& text) { told.push_back(AcpToUtf8(text.GetString())); });
  ASSERT_NO_FATAL_FAILURE(click(0, COrderEntryRec::kSgContract, -1));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("商品搜尋"), std::string::npos) << told[0];
  EXPECT_EQ(view.Rows()[0].leg.id, "TXO17100A7.TF");
  int asked = 0;
  view.SetQuestion([&](CWnd*, const CString&) {
    ++asked;
    return IDYES;
  });
  ASSERT_NO_FATAL_FAILURE(click(0, COrderEntryRec::kSgLead, 10));
  EXPECT_EQ(asked, 1) << "the user is asked first";
  ASSERT_EQ(view.Rows().size(), 1u);
  EXPECT_EQ(view.Rows()[0].leg.id, "TXO17200M7.TF");
  EXPECT_EQ(grid->GetRecords()->GetCount(), 1);
  view.DestroyWindow();
  parent.DestroyWindow();
  deal->SetSymbolSearch(nullptr);
  DealMgrStop();
}

}  // namespace

namespace {

// The statistics dialog's parameter: typed texts are held to 0.5..20 with one decimal, the spin
// steps by 0.5, and the button asks only a linked window to recalculate.
TEST_F(StrategyView, TheStatisticsParameterStaysWithinItsRangeAndStepsByHalves) {
  struct Recorder : CWnd {
    std::vector<std::pair<UINT, WPARAM>> got;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
      if (msg == CStrategyStatDlg::kMsgRecalc) got.emplace_back(msg, wParam);
      return CWnd::WindowProc(msg, wParam, lParam);
    }
  } panel;
  ASSERT_TRUE(panel.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CStrategyStatDlg stats;
  ASSERT_TRUE(stats.CreatePanel(&parent_, 9));
  EXPECT_DOUBLE_EQ(stats.GetParameter(), 2);
  // A docked panel: Enter and Escape leave it standing.
  EXPECT_EQ(stats.GetDlgCtrlID(), 9);
  for (UINT key : {UINT(IDOK), UINT(IDCANCEL)}) stats.SendMessage(WM_COMMAND, MAKEWPARAM(key, BN_CLICKED), 0);
  EXPECT_TRUE(::IsWindow(stats.GetSafeHwnd()));
  EXPECT_TRUE(stats.IsWindowVisible());
  // Ten figure rows labelled 37339-37348; beside the first five the greeks 37354-37358, beside
  // the seventh the delta ratio 37371.
  ASSERT_EQ(stats.List().GetItemCount(), 10);
  for (int row = 0; row < 10; ++row) {
    CString want, wantRight;
    want.LoadString(37339 + static_cast<UINT>(row));
    if (row < 5) wantRight.LoadString(37354 + static_cast<UINT>(row));
    if (row == 6) wantRight.LoadString(37371);
    EXPECT_EQ(std::string(stats.List().GetItemText(row, 0)), std::string(want)) << row;
    EXPECT_EQ(std::string(stats.List().GetItemText(row, 2)), std::string(wantRight)) << row;
  }
  auto text = [&] {
    CString t;
    stats.ParamEdit().GetWindowText(t);
    return std::string(t.GetString());
  };
  EXPECT_EQ(text(), "2");
  const struct {
    const char* typed;
    const char* kept;
    double value;
  } cases[] = {{"25", "20", 20}, {"0", "0.5", 0.5}, {"-3", "0.5", 0.5}, {"3.5", "3.5", 3.5}, {"1.25", "3.5", 3.5}};
  for (const auto& c : cases) {
    stats.ParamEdit().SetWindowText(c.typed);
    EXPECT_EQ(text(), c.kept) << c.typed;
    EXPECT_DOUBLE_EQ(stats.GetParameter(), c.value) << c.typed;
  }
  NMUPDOWN up{};
  up.hdr.hwndFrom = stats.Spin().m_hWnd;
  up.hdr.idFrom = CStrategyStatDlg::kIdSpin;
  up.hdr.code = UDN_DELTAPOS;
  up.iDelta = 1;
  stats.SendMessage(WM_NOTIFY, CStrategyStatDlg::kIdSpin, reinterpret_cast<LPARAM>(&up));
  EXPECT_DOUBLE_EQ(stats.GetParameter(), 4);
  EXPECT_EQ(text(), "4");
  stats.SetParameter(6.5);
  EXPECT_EQ(text(), "6.5");
  EXPECT_DOUBLE_EQ(stats.GetParameter(), 6.5);

  // Four equal columns share the list's width inside its border.
  stats.MoveWindow(0, 0, 402, 200);
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(stats.List().GetColumnWidth(c), (402 - 2 * ::GetSystemMetrics(SM_CXBORDER)) / 4) << c;
  // The list follows the width only: its height holds its ten rows whatever the panel's height.
  CRect list, lastRow;
  stats.List().GetWindowRect(&list);
  ASSERT_TRUE(stats.List().GetItemRect(9, &lastRow, LVIR_BOUNDS));
  EXPECT_GE(list.Height(), lastRow.bottom);
  for (const int height : {120, 600}) {
    stats.MoveWindow(0, 0, 402, height);
    CRect now;
    stats.List().GetWindowRect(&now);
    EXPECT_EQ(now.Height(), list.Height()) << height;
    EXPECT_EQ(now.Width(), 402) << height;
  }
  stats.MoveWindow(0, 0, 402, 200);
  // The recalculation button follows the right edge, and stops beside the spin when narrow.
  CWnd* calc = stats.GetDlgItem(CStrategyStatDlg::kIdCalc);
  ASSERT_NE(calc, nullptr);
  CRect rc;
  calc->GetWindowRect(&rc);
  stats.ScreenToClient(&rc);
  EXPECT_EQ(rc.right, 402 - CStrategyStatDlg::kCalcMargin);
  stats.MoveWindow(0, 0, 150, 200);
  calc->GetWindowRect(&rc);
  stats.ScreenToClient(&rc);
  EXPECT_EQ(rc.left, CStrategyStatDlg::kCalcLeft);
  stats.SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyStatDlg::kIdCalc, BN_CLICKED), 0);
  usertest::Pump();
  EXPECT_TRUE(panel.got.empty()) << "no window linked";
  stats.SetPanelWindow(panel.m_hWnd);
  stats.SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyStatDlg::kIdCalc, BN_CLICKED), 0);
  usertest::Pump();
  EXPECT_EQ(panel.got, (std::vector<std::pair<UINT, WPARAM>>{{CStrategyStatDlg::kMsgRecalc, 0x10000}}));
  stats.DestroyWindow();
  panel.DestroyWindow();
}

}  // namespace

namespace {

// A tile's two buttons are themed buttons captioned by their strings, in the toolkit's font.
TEST_F(StrategyView, TheTileButtonsAreCaptionedByTheirStrings) {
  Load(kThree, 600);
  CStrategyPane* pane = view_.GetPane(0);
  ASSERT_NE(pane, nullptr);
  const std::pair<CStrategyButton*, UINT> buttons[] = {{&pane->m_btBest, 38977}, {&pane->m_btLook, 38978}};
  for (const auto& [button, id] : buttons) {
    ASSERT_TRUE(button->GetSafeHwnd());
    CString want, got;
    want.LoadString(id);
    button->GetWindowText(got);
    EXPECT_FALSE(want.IsEmpty());
    EXPECT_EQ(std::string(got), std::string(want)) << id;
    EXPECT_EQ(button->SendMessage(WM_ERASEBKGND), 1) << "no erase: the buffer paints it whole";
  }
}

}  // namespace

namespace {

// The keys scroll the wall of tiles, and a mouse resting on a tile button tells what it does.
TEST_F(StrategyView, KeysScrollTheTilesAndTheButtonsExplainThemselves) {
  Load(kThree, 600);
  view_.OnInitialUpdate();
  ASSERT_EQ(view_.GetRowCount(), 2);
  auto key = [&](WPARAM k) {
    MSG m{};
    m.hwnd = view_.m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = k;
    EXPECT_FALSE(view_.PreTranslateMessage(&m)) << "the key goes on";
    return view_.GetScrollPos(SB_VERT);
  };
  EXPECT_GT(key(VK_NEXT), 0);
  EXPECT_EQ(key(VK_PRIOR), 0);
  EXPECT_GT(key(VK_DOWN), 0);
  EXPECT_EQ(key(VK_UP), 0);
  for (const auto& [button, ids] : {std::pair{&view_.GetPane(1)->m_btBest, std::pair{38977u, 38979u}},
                                     std::pair{&view_.GetPane(1)->m_btLook, std::pair{38978u, 38980u}}}) {
    MSG m{};
    m.hwnd = button->m_hWnd;
    m.message = WM_MOUSEMOVE;
    m.lParam = MAKELPARAM(3, 3);
    view_.PreTranslateMessage(&m);
    CString title, text;
    title.LoadString(ids.first);
    text.LoadString(ids.second);
    EXPECT_EQ(std::string(view_.ButtonTip().GetTitle()), std::string(title));
    EXPECT_EQ(std::string(view_.ButtonTip().GetText()), std::string(text));
    EXPECT_TRUE(view_.ButtonTip().IsTipShown());
  }
}

}  // namespace

namespace {

// What the look-up dialog shows while it is up, and what it was told to do.
struct LookStage {
  int stage = 0;
  std::string head1, firstBefore, firstAfter, lastBefore;
  std::vector<std::string> months;
  int rows = 0;
  COLORREF bestText = 0, bestBack = 0;
};
LookStage& Look() {
  static LookStage s;
  return s;
}

std::string RowText(HWND list, int row) {
  char buf[512] = "";
  LVITEMA item{};
  item.iSubItem = 0;
  item.pszText = buf;
  item.cchTextMax = sizeof buf;
  ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buf;
}

void CALLBACK RunLookStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = ::GetActiveWindow();
  HWND list = dialog ? ::GetDlgItem(dialog, 1202) : nullptr;
  LookStage& s = Look();
  if (list == nullptr || !::IsWindowVisible(dialog) || s.stage != 0) return;
  s.stage = 1;
  char head[64] = "";
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT;
  column.pszText = head;
  column.cchTextMax = sizeof head;
  ::SendMessageA(list, LVM_GETCOLUMNA, 1, reinterpret_cast<LPARAM>(&column));
  s.head1 = head;
  HWND month = ::GetDlgItem(dialog, 671);
  for (int i = 0; i < static_cast<int>(::SendMessageA(month, CB_GETCOUNT, 0, 0)); ++i) {
    char text[64] = "";
    ::SendMessageA(month, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    s.months.emplace_back(text);
  }
  s.rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  // The best combination is the row selected at first; its colours as the list asks for them.
  const int best = static_cast<int>(::SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  NMLVCUSTOMDRAW cd{};
  cd.nmcd.hdr.hwndFrom = list;
  cd.nmcd.hdr.idFrom = 1202;
  cd.nmcd.hdr.code = NM_CUSTOMDRAW;
  cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
  cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(best);
  ::SendMessageA(dialog, WM_NOTIFY, 1202, reinterpret_cast<LPARAM>(&cd));
  s.bestText = cd.clrText;
  s.bestBack = cd.clrTextBk;
  // The legs' column clicked: the order turns over.
  s.firstBefore = RowText(list, 0);
  s.lastBefore = RowText(list, s.rows - 1);
  NMLISTVIEW click{};
  click.hdr.hwndFrom = list;
  click.hdr.idFrom = 1202;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iItem = -1;
  click.iSubItem = 0;
  ::SendMessageA(dialog, WM_NOTIFY, 1202, reinterpret_cast<LPARAM>(&click));
  s.firstAfter = RowText(list, 0);
  // OK with nothing selected stays; with a row it takes it.
  LVITEMA none{};
  none.stateMask = LVIS_SELECTED;
  ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(741, BN_CLICKED), 0);
  LVITEMA one{};
  one.stateMask = LVIS_SELECTED;
  one.state = LVIS_SELECTED;
  ::SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&one));
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(741, BN_CLICKED), 0);
}

// The look-up dialog of a bull call spread over the simulated market's chain: its columns are
// titled by their strings, the best combination is drawn in red on yellow, a click on the legs'
// title turns the order over, and OK wants a row.
TEST_F(StrategyView, TheLookUpTitlesItsColumnsMarksTheBestAndSortsByAClick) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 1;
  o.universe.activityScale = 0.05;
  SimMarket market(o);
  ASSERT_TRUE(HalpSetDataSource(&market));
  struct Common : ICommonHost {
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  } common;
  SetCommonHost(&common);
  Load("<View-0 Class='CViewStrategy'><Strategy Name='A' ClassRule='CRule02'/></View-0>", 600);
  Look() = LookStage{};
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, RunLookStep);
  std::vector<StrategyPack> taken;
  const BOOL took = view_.LookUp(0, &parent_, &taken);
  ::KillTimer(nullptr, timer);
  SetCommonHost(nullptr);
  HalpSetDataSource(nullptr);
  const LookStage& s = Look();
  ASSERT_EQ(s.stage, 1) << "the dialog never came up";
  CString head;
  head.LoadString(38071);
  EXPECT_EQ(s.head1, std::string(head));
  CString nearMonth, nextMonth;
  nearMonth.LoadString(37492);
  nextMonth.LoadString(37493);
  EXPECT_EQ(s.months, (std::vector<std::string>{nearMonth.GetString(), nextMonth.GetString()}));
  ASSERT_GE(s.rows, 2);
  EXPECT_EQ(s.bestText, RGB(255, 0, 0));
  EXPECT_EQ(s.bestBack, RGB(255, 225, 96));
  EXPECT_NE(s.firstBefore, s.firstAfter);
  EXPECT_EQ(s.firstAfter, s.lastBefore) << "the order turned over";
  EXPECT_EQ(common.shown, (std::vector<UINT>{37359})) << "OK without a row";
  EXPECT_TRUE(took);
  EXPECT_EQ(taken.size(), 1u);
}

// What the parameter's edit showed after each step of the look-up dialog.
struct ParamStage {
  bool done = false;
  std::string initial, afterTwoDecimals, afterOneDecimal, afterZero;
  std::string cellAfterFuturesNotice, cellAfterOptionsNotice;
  std::string expectedNarrow, expectedWide, expectedNarrowAgain;
  int listGrewX = 0, listGrewY = 0, okMovedX = 0, okMovedY = 0;
  // Each column's width less the widest of its texts (the caption's too) once the list is filled.
  std::vector<int> columnRoom;
  bool listFocused = false;
};
ParamStage& Param() {
  static ParamStage s;
  return s;
}

std::string WindowText(HWND h) {
  char buf[64] = "";
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

void CALLBACK RunParamStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = ::GetActiveWindow();
  HWND edit = dialog ? ::GetDlgItem(dialog, 1121) : nullptr;
  ParamStage& s = Param();
  if (edit == nullptr || !::IsWindowVisible(dialog) || s.done) return;
  s.done = true;
  s.initial = WindowText(edit);
  s.listFocused = ::GetFocus() == ::GetDlgItem(dialog, 1202);
  {
    HWND lv = ::GetDlgItem(dialog, 1202);
    HDC dc = ::GetDC(lv);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(lv, WM_GETFONT, 0, 0)));
    const int rows = static_cast<int>(::SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0));
    for (int c = 0; c < 8; ++c) {
      char buf[256] = "";
      LVCOLUMNA col{};
      col.mask = LVCF_TEXT;
      col.pszText = buf;
      col.cchTextMax = sizeof buf;
      ::SendMessageA(lv, LVM_GETCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
      SIZE size{};
      ::GetTextExtentPoint32A(dc, buf, static_cast<int>(std::strlen(buf)), &size);
      int widest = size.cx;
      for (int r = 0; r < rows; ++r) {
        LVITEMA item{};
        item.iSubItem = c;
        item.pszText = buf;
        item.cchTextMax = sizeof buf;
        ::SendMessageA(lv, LVM_GETITEMTEXTA, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
        ::GetTextExtentPoint32A(dc, buf, static_cast<int>(std::strlen(buf)), &size);
        widest = std::max<int>(widest, size.cx);
      }
      s.columnRoom.push_back(static_cast<int>(::SendMessageA(lv, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0)) - widest);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(lv, dc);
  }
  ::SetWindowTextA(edit, "2.55");
  s.afterTwoDecimals = WindowText(edit);
  ::SetWindowTextA(edit, "2.5");
  s.afterOneDecimal = WindowText(edit);
  ::SetWindowTextA(edit, "0");
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(740, BN_CLICKED), 0);
  s.afterZero = WindowText(edit);
  // A list notice of the trade library refills the rows: the options' always, the futures' only
  // once a row had a futures leg (a bull call spread has none).
  HWND list = ::GetDlgItem(dialog, 1202);
  // The parameter is the band of likely prices the expected profit is taken over.
  auto expectedAt = [&](const char* band) {
    ::SetWindowTextA(edit, band);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(740, BN_CLICKED), 0);
    char buf[64] = "";
    LVITEMA item{};
    item.iSubItem = 2;
    item.pszText = buf;
    item.cchTextMax = sizeof buf;
    ::SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    return std::string(buf);
  };
  s.expectedNarrow = expectedAt("0.5");
  s.expectedWide = expectedAt("20");
  s.expectedNarrowAgain = expectedAt("0.5");
  expectedAt("2");
  char mark[] = "x";
  LVITEMA cell{};
  cell.iSubItem = 1;
  cell.pszText = mark;
  ::SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&cell));
  auto cellText = [list] {
    char buf[64] = "";
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = buf;
    item.cchTextMax = sizeof buf;
    ::SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    return std::string(buf);
  };
  ::SendMessageA(dialog, 0x537, static_cast<WPARAM>(-6), 10);
  s.cellAfterFuturesNotice = cellText();
  ::SendMessageA(dialog, 0x537, static_cast<WPARAM>(-6), 5);
  s.cellAfterOptionsNotice = cellText();
  // A larger dialog: the list takes the growth, the buttons keep to the right edge.
  HWND ok = ::GetDlgItem(dialog, 741);
  RECT box{}, listBefore{}, okBefore{}, listAfter{}, okAfter{};
  ::GetWindowRect(dialog, &box);
  ::GetWindowRect(list, &listBefore);
  ::GetWindowRect(ok, &okBefore);
  ::MoveWindow(dialog, box.left, box.top, box.right - box.left + 120, box.bottom - box.top + 60, TRUE);
  ::GetWindowRect(list, &listAfter);
  ::GetWindowRect(ok, &okAfter);
  s.listGrewX = (listAfter.right - listAfter.left) - (listBefore.right - listBefore.left);
  s.listGrewY = (listAfter.bottom - listAfter.top) - (listBefore.bottom - listBefore.top);
  s.okMovedX = okAfter.left - okBefore.left;
  s.okMovedY = okAfter.top - okBefore.top;
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// The look-up's calculation parameter: 2 at first, one decimal at most, and the calculate button
// refuses a value that is not above 0 with its message and puts the last accepted value back;
// the trade library's list notices refill the rows; the list takes the dialog's growth.
TEST_F(StrategyView, TheLookUpParameterKeepsOneDecimalRefusesZeroAndListNoticesRefill) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 1;
  o.universe.activityScale = 0.05;
  SimMarket market(o);
  ASSERT_TRUE(HalpSetDataSource(&market));
  struct Common : ICommonHost {
    std::vector<std::string> shown;
    int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
      shown.emplace_back(text);
      return IDOK;
    }
  } common;
  SetCommonHost(&common);
  Load("<View-0 Class='CViewStrategy'><Strategy Name='A' ClassRule='CRule02'/></View-0>", 600);
  Param() = ParamStage{};
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, RunParamStep);
  std::vector<StrategyPack> taken;
  view_.LookUp(0, &parent_, &taken);
  ::KillTimer(nullptr, timer);
  SetCommonHost(nullptr);
  HalpSetDataSource(nullptr);
  const ParamStage& s = Param();
  ASSERT_TRUE(s.done) << "the dialog never came up";
  EXPECT_EQ(s.initial, "2");
  EXPECT_EQ(s.afterTwoDecimals, "2") << "two decimals go back to the last text";
  EXPECT_EQ(s.afterOneDecimal, "2.5");
  CString format, message;
  format.LoadString(39000);
  message.Format(format, 0, 20);
  EXPECT_EQ(common.shown, (std::vector<std::string>{message.GetString()}));
  EXPECT_EQ(s.afterZero, "2") << "the last accepted value";
  EXPECT_FALSE(s.expectedNarrow.empty());
  EXPECT_NE(s.expectedNarrow, s.expectedWide) << "the parameter reaches the statistics";
  EXPECT_EQ(s.expectedNarrow, s.expectedNarrowAgain);
  EXPECT_EQ(s.cellAfterFuturesNotice, "x");
  EXPECT_NE(s.cellAfterOptionsNotice, "x");
  EXPECT_FALSE(s.cellAfterOptionsNotice.empty());
  // The filled list's columns fit their texts, with 12 pixels to spare; the list has the keys.
  EXPECT_EQ(s.columnRoom, std::vector<int>(8, 12));
  EXPECT_TRUE(s.listFocused);
  EXPECT_EQ(s.listGrewX, 120);
  EXPECT_EQ(s.listGrewY, 60);
  EXPECT_EQ(s.okMovedX, 120);
  EXPECT_EQ(s.okMovedY, 0);
}

// The futures rules order the mini-index futures of the month index, whatever futures the
// option months relate to.
TEST_F(StrategyView, TheFuturesRulesTakeTheMiniIndexFutures) {
  SimManualClock clock(SimMsFromDate(20260601, 10 * 3600));
  SimMarketOptions o;
  o.clock = &clock;
  o.minuteDays = 1;
  o.universe.activityScale = 0.05;
  SimMarket market(o);
  ASSERT_TRUE(HalpSetDataSource(&market));
  Load("<View-0 Class='CViewStrategy'><Strategy Name='A' ClassRule='CRule010'/>"
       "<Strategy Name='B' ClassRule='CRule110'/></View-0>", 600);
  for (int tile : {0, 1}) {
    const StrategyPack pack = view_.BestPackOf(tile);
    ASSERT_EQ(pack.legs.size(), 2u) << tile;
    EXPECT_EQ(pack.legs[0].kind, LegKind::kFutures);
    EXPECT_EQ(pack.legs[0].id.compare(0, 5, "FIMTX"), 0) << pack.legs[0].id;
  }
  HalpSetDataSource(nullptr);
}

}  // namespace

namespace {

// A row's delete button removes its leg only when the user says yes; the removed leg's contract
// is no longer watched, the others still are.
TEST(StrategyDealView, LegsAreRemovedOnlyWhenTheUserSaysYes) {
  CViewStrategyDeal view;
  std::vector<std::string> asked;
  int answer = IDNO;
  view.SetQuestion([&](CWnd*, const CString& text) {
    asked.push_back(AcpToUtf8(text.GetString()));
    return answer;
  });
  auto rows = [] {
    std::vector<DealLeg> r(2);
    r[0].leg.id = "TXO28000A7.TF";
    r[1].leg.id = "TXO28100A7.TF";
    return r;
  };
  const struct {
    int answer;
    size_t left;
  } cases[] = {{IDNO, 2}, {IDYES, 1}};
  for (const auto& c : cases) {
    view.Rows() = rows();
    asked.clear();
    answer = c.answer;
    EXPECT_EQ(view.RunLegButton(0, COrderEntryRec::kCmdDeleteRow), c.answer == IDYES) << c.answer;
    ASSERT_EQ(asked.size(), 1u) << c.answer;
    CString question;
    question.LoadString(CViewStrategyDeal::kIdsAskDelete);
    EXPECT_EQ(asked[0], AcpToUtf8(question.GetString())) << c.answer;
    ASSERT_EQ(view.Rows().size(), c.left) << c.answer;
    EXPECT_EQ(view.Rows().back().leg.id, "TXO28100A7.TF") << c.answer;
    if (c.answer == IDYES) {
      EXPECT_EQ(view.Quotes().Watched(), std::vector<std::string>{"TXO28100A7.TF"});
    }
  }
}

// The strategy-order view paints the trade colours' gradient, colour 6 at its top to colour 4
// at its bottom.
TEST(StrategyDealView, TheBackgroundTakesTheTradeColours) {
  CViewStrategyDeal view;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bmp;
  CClientDC screen(nullptr);
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 40, 200));
  CBitmap* old = dc.SelectObject(&bmp);
  view.PaintBackground(&dc, CRect(0, 0, 40, 200));
  for (const auto& [y, index] : {std::pair{0, 6}, std::pair{199, 4}}) {
    const COLORREF got = dc.GetPixel(5, y), want = GetColor(index);
    for (int shift : {0, 8, 16}) EXPECT_NEAR((got >> shift) & 0xFF, (want >> shift) & 0xFF, 2) << y;
  }
  dc.SelectObject(old);
}

// The keep-sent box shows the view's background behind its text (no grey block of its own on the
// gradient), and its text is in the button text colour, grey while it is disabled.
TEST(StrategyDealView, TheKeepBoxShowsTheViewsBackgroundBehindIt) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 600), &parent, 5));
  auto* keep = dynamic_cast<CTransparentButton*>(view.GetDlgItem(CViewStrategyDeal::kIdKeep));
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->GetTextColor(), ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(keep->GetDisabledTextColor(), ::GetSysColor(COLOR_GRAYTEXT));
  CRect rc, at;
  keep->GetClientRect(&rc);
  keep->GetWindowRect(&at);
  view.ScreenToClient(&at);
  ASSERT_GT(rc.Width(), 10);
  CClientDC screen(nullptr);
  auto paint = [&](CWnd* wnd, const CRect& area, CPoint offset, COLORREF* out) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, area.Width(), area.Height()));
    CBitmap* old = dc.SelectObject(&bmp);
    dc.FillSolidRect(CRect(0, 0, area.Width(), area.Height()), RGB(255, 0, 255));
    if (wnd != nullptr) {
      wnd->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    } else {
      dc.SetViewportOrg(-offset.x, -offset.y);
      CRect client;
      view.GetClientRect(&client);
      view.ExcludeFooter(client);
      view.PaintBackground(&dc, client);
      dc.SetViewportOrg(0, 0);
    }
    *out = dc.GetPixel(area.Width() - 2, area.Height() / 2);
    dc.SelectObject(old);
  };
  COLORREF drawn = 0, behind = 0;
  paint(keep, rc, CPoint(), &drawn);
  paint(nullptr, rc, at.TopLeft(), &behind);
  EXPECT_EQ(drawn, behind) << "the view's background at the box's free end";
  EXPECT_NE(drawn, ::GetSysColor(COLOR_BTNFACE));
  view.DestroyWindow();
  parent.DestroyWindow();
}

// Sending or deleting rows of which none is ticked tells the user to tick them and leaves every
// row; without rows neither says anything. Space and Delete act on the grid's focused row. The
// file buttons follow the trade connection.
// The price button's menu: the two price items and the three conditions, captioned by their
// strings.
TEST(StrategyDealView, ThePriceMenuIsCaptionedByItsStrings) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 600), &parent, 5));
  static std::vector<std::pair<UINT, std::string>> s_items;
  s_items.clear();
  HHOOK watch = ::SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && cwp != nullptr) {
          if (cwp->message == WM_INITMENUPOPUP && s_items.empty()) {
            const HMENU menu = reinterpret_cast<HMENU>(cwp->wParam);
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
              char text[128] = "";
              ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
              s_items.emplace_back(::GetMenuItemID(menu, i), text);
            }
          }
          if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, ::GetCurrentThreadId());
  view.SendMessage(WM_COMMAND, MAKEWPARAM(CViewStrategyDeal::kIdPriceMenu, BN_CLICKED), 0);
  ::UnhookWindowsHookEx(watch);
  auto text = [](UINT ids) {
    CString s;
    s.LoadString(ids);
    return std::string(s.GetString());
  };
  const std::vector<std::pair<UINT, std::string>> want = {
      {CViewStrategyDeal::kIdLimitPrices, text(37494)}, {CViewStrategyDeal::kIdMarketPrices, text(37495)}, {0, ""},
      {CViewStrategyDeal::kIdROD, text(37279)}, {CViewStrategyDeal::kIdIOC, text(37283)}, {CViewStrategyDeal::kIdFOK, text(37282)}};
  EXPECT_EQ(s_items, want);
  view.DestroyWindow();
  parent.DestroyWindow();
}

TEST(StrategyDealView, SendingOrDeletingWithNothingTickedAsksForATick) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  struct Common : ICommonHost {
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  } common;
  SetCommonHost(&common);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 600), &parent, 5));
  int asked = 0;
  view.SetQuestion([&](CWnd*, const CString&) {
    ++asked;
    return IDYES;
  });
  for (UINT command : {CViewStrategyDeal::kIdSend, CViewStrategyDeal::kIdDelete}) {
    view.Rows().clear();
    common.shown.clear();
    view.SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    EXPECT_TRUE(common.shown.empty()) << command;
    DealLeg r;
    r.leg = StrategyLeg{};
    r.leg.id = "TXO28000A7.TF";
    r.checked = false;
    view.Rows().push_back(r);
    view.SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    EXPECT_EQ(common.shown, (std::vector<UINT>{CViewStrategyDeal::kIdsTickFirst})) << command;
    EXPECT_EQ(view.Rows().size(), 1u) << command;
  }
  EXPECT_EQ(asked, 0);
  // Space on the grid ticks or unticks the focused row; Delete removes it.
  view.Rows().clear();
  for (const char* id : {"TXO28000A7.TF", "TXO28100A7.TF"}) {
    DealLeg r;
    r.leg.id = id;
    r.checked = false;
    view.Rows().push_back(r);
  }
  view.SendMessage(CViewStrategyDeal::kMsgRepopulate);
  CLombReportCtrl* grid = view.GetGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->GetRows()->GetCount(), 2);
  grid->SetFocusedRow(grid->GetRows()->GetAt(1));
  auto key = [&](UINT vk) {
    NMKEY nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = CViewStrategyDeal::kIdGrid;
    nm.hdr.code = NM_KEYDOWN;
    nm.nVKey = vk;
    view.SendMessage(WM_NOTIFY, CViewStrategyDeal::kIdGrid, reinterpret_cast<LPARAM>(&nm));
  };
  key(VK_SPACE);
  EXPECT_FALSE(view.Rows()[0].checked);
  EXPECT_TRUE(view.Rows()[1].checked);
  key(VK_SPACE);
  EXPECT_FALSE(view.Rows()[1].checked);
  key(VK_DELETE);
  ASSERT_EQ(view.Rows().size(), 1u);
  EXPECT_EQ(view.Rows()[0].leg.id, "TXO28000A7.TF");
  // A click on the tick column's header ticks every leg, the next one unticks them; another
  // column's header ticks nothing.
  DealLeg second;
  second.leg.id = "TXO28100A7.TF";
  second.checked = false;
  view.Rows().push_back(second);
  view.SendMessage(CViewStrategyDeal::kMsgRepopulate);
  // The grid tells its parent of a header click with the column.
  auto clickHeader = [&](int item) {
    CXTPReportColumn* col = grid->GetColumns()->Find(item);
    ASSERT_NE(col, nullptr) << item;
    view.SendMessage(WM_LOMB_HEADER_CLICK, reinterpret_cast<WPARAM>(col), 0);
  };
  auto ticks = [&] {
    std::vector<bool> t;
    for (const DealLeg& r : view.Rows()) t.push_back(r.checked);
    return t;
  };
  const struct {
    int item;
    std::vector<bool> after;
  } clicks[] = {{COrderEntryRec::kSgSymbol, {false, false}},
                {COrderEntryRec::kSgCheck, {true, true}},
                {COrderEntryRec::kSgSymbol, {true, true}},
                {COrderEntryRec::kSgCheck, {false, false}}};
  for (const auto& c : clicks) {
    clickHeader(c.item);
    EXPECT_EQ(ticks(), c.after) << c.item;
  }
  // The strategy files follow the trade connection.
  for (BOOL connected : {FALSE, TRUE})
    for (UINT id : {static_cast<UINT>(CViewStrategyDeal::kIdLoad), static_cast<UINT>(CViewStrategyDeal::kIdSave)}) {
      view.SetTradeService("TS", connected);
      ASSERT_NE(view.ActionButton(id), nullptr) << id;
      EXPECT_EQ(view.ActionButton(id)->IsWindowEnabled(), connected) << id;
    }
  view.DestroyWindow();
  parent.DestroyWindow();
  SetCommonHost(nullptr);
}

// A strategy file that is missing or is no strategy file adds nothing and is reported.
TEST(StrategyDealView, AnUnreadableStrategyFileIsReportedAndAddsNothing) {
  ASSERT_TRUE(controlstest::StartHeadlessDisplay());
  ControlsRegisterClasses();
  struct Common : ICommonHost {
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  } common;
  SetCommonHost(&common);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 800), nullptr, 0));
  CViewStrategyDeal view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1100, 600), &parent, 5));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("strategy-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / "broken.xml");
    out << "this is no strategy";
  }
  for (const char* name : {"missing.xml", "broken.xml"}) {
    common.shown.clear();
    EXPECT_FALSE(view.LoadFrom((folder / name).string())) << name;
    EXPECT_EQ(common.shown, (std::vector<UINT>{CViewStrategyDeal::kIdsFileUnreadable})) << name;
    EXPECT_TRUE(view.Rows().empty()) << name;
  }
  std::filesystem::remove_all(folder);
  view.DestroyWindow();
  parent.DestroyWindow();
  SetCommonHost(nullptr);
}

}  // namespace
