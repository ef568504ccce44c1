// The option pane's two sides over the simulated market's TXO chain: how each grid's columns
// take the grid's width, with and without the parity columns, in a wide and a narrow pane; the
// contracts the page keeps are the quote windows' again when the pane opens, each side's own, and
// a contract shown in a quote window leaves the page unmodified; a month chosen in the selector
// starts unsorted.
#include "miratholm/panes/option/COptionPaneWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "clientlibs/goxUI/CGoxCustomizeComboBox.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/panes/option/COptContractWnd.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/quote/PaneTestRig.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "sim/market/SimMarket.h"

namespace {

class LayoutPane : public COptionPaneWnd {
 public:
  COptionModeData settings;
  COptionModeData* GetOptionModeData() override { return &settings; }
};

class OptionLayoutTest : public pane_test::Fixture<pane_test::Host<CFrameWnd>> {
 protected:
  OptionLayoutTest() : clock_(SimMsFromDate(20260601, 10 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.05;
    o.universe.weeklyOptions = weekly_;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("optionlayout", 1900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    COptionTable::Get().SetRows({});
  }
  void TearDown() override {
    StopAll(pane_);
    COptionTable::Get().SetRows({});
  }
  SimManualClock clock_;
  bool weekly_ = false;  // the market lists a week's series beside the months
  std::unique_ptr<SimMarket> market_;
  LayoutPane* pane_ = nullptr;
};

class OptionWeeklyTest : public OptionLayoutTest {
 protected:
  OptionWeeklyTest() { weekly_ = true; }
};

// Columns that fit share the spare room: the grid is filled from its left edge to its right,
// no column is narrower than its width and the widths themselves stay as measured. Columns
// that do not fit keep their widths, from the grid's left (the last one cut).
TEST_F(OptionLayoutTest, EachSidesColumnsFillItsGridWhenTheyFitAndKeepTheirWidthsWhenNot) {
  const struct {
    int arbitrage, width;
    bool fits;
  } cases[] = {{1, 1890, true}, {0, 1890, true}, {1, 1200, true}, {1, 420, false}, {0, 360, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "arbitrage " << c.arbitrage << ", width " << c.width);
    pane_ = new LayoutPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetShowArbitrage(c.arbitrage);
    CUIntArray titles;
    for (UINT id : {49u, 50u, 48u, 78u, 52u}) titles.Add(id);
    pane_->settings.SetTitleID(titles);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
    pane_->OnInitialUpdate();
    Pump();
    // Grown from nothing, as a page's cell is.
    for (int w : {200, c.width}) {
      pane_->MoveWindow(0, 0, w, 600, TRUE);
      Pump();
    }
    for (COptionGridWnd* g : {&pane_->CallGrid(), &pane_->PutGrid()}) {
      SCOPED_TRACE(g->GetDlgCtrlID());
      CRect rc;
      g->GetClientRect(&rc);
      ASSERT_GT(rc.Width(), 0);
      CUIntArray computed;
      g->GetComputedWidths(computed);
      const int n = g->GetColumnCount();
      ASSERT_EQ(n, c.arbitrage && g == &pane_->PutGrid() ? 9 : 5);
      int sum = 0;
      for (int i = 0; i < n; ++i) sum += static_cast<int>(computed[i]);
      ASSERT_EQ(sum < rc.Width(), c.fits);
      int x = 0;
      for (int i = 0; i < n; ++i) {
        CGridColumn col;
        ASSERT_TRUE(g->GetColumnInfo(i, &col));
        EXPECT_EQ(col.width, static_cast<int>(computed[i])) << i;
        if (!col.shown) {
          EXPECT_FALSE(c.fits) << i;
          break;
        }
        EXPECT_EQ(col.rect.left, x) << i;
        if (c.fits) {
          EXPECT_GE(col.rect.right - col.rect.left, col.width) << i;
        } else if (col.rect.right <= rc.right) {
          EXPECT_EQ(col.rect.right - col.rect.left, col.width) << i;
        }
        x = col.rect.right;
      }
      if (c.fits) {
        EXPECT_EQ(x, rc.right) << "the last column ends at the grid's right edge";
      }
      int whole = 0;
      EXPECT_EQ(g->GetFirstVisibleColumn(whole), 0);
      EXPECT_EQ(whole, 1);
      EXPECT_EQ(g->GetLastVisibleColumn(whole) == n - 1 && whole == 1, c.fits);
    }
    // The arrows scroll only columns that do not all show.
    EXPECT_EQ(pane_->IsArrowShown(COptionPaneWnd::kIdArrowCallFwd), !c.fits);
    pane_->DestroyWindow();
    Pump();
    pane_ = nullptr;
  }
}

// A saved page's contracts are shown again while they are of the month shown, each side on its
// own: a side stored empty stays without a contract, a contract of another chain gives way to its
// side's first contract, and nothing stored shows the month's first call and put.
TEST_F(OptionLayoutTest, StoredContractsOfTheMonthAreShownAgainEachSideOnItsOwn) {
  auto open = [&](const CString& call, const CString& put) {
    pane_ = new LayoutPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetShowQuote(1);
    pane_->settings.SetCallProdID(call);
    pane_->settings.SetPutProdID(put);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
    pane_->OnInitialUpdate();
    pane_->MoveWindow(0, 0, 1200, 600, TRUE);
    Pump();
  };
  auto close = [&]() {
    pane_->DestroyWindow();
    Pump();
    pane_ = nullptr;
  };
  open(CString(), CString());
  ASSERT_GT(pane_->RowCount(), 4);
  const std::vector<OptionChainRow> rows = pane_->Chain().Months()[static_cast<size_t>(pane_->MonthIndex())].rows;
  close();
  const OptionChainRow& first = rows[0];
  const OptionChainRow& other = rows[3];
  const std::string foreign = "ZZZ" + other.callId.substr(3);
  const struct {
    std::string call, put;        // stored
    std::string wantCall, wantPut;  // shown and kept
    int row;
  } cases[] = {{"", "", first.callId, first.putId, 0},
               {other.callId, "", other.callId, "", 3},
               {"", other.putId, "", other.putId, 3},
               {other.callId, rows[1].putId, other.callId, rows[1].putId, 3},
               {foreign, other.putId, first.callId, other.putId, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.call << " / " << c.put);
    open(CString(c.call.c_str()), CString(c.put.c_str()));
    EXPECT_EQ(pane_->SelectedRow(), c.row);
    ASSERT_NE(pane_->ContractWnd(), nullptr);
    EXPECT_EQ(std::string(pane_->ContractWnd()->CallSymbol().GetString()), c.wantCall);
    EXPECT_EQ(std::string(pane_->ContractWnd()->PutSymbol().GetString()), c.wantPut);
    EXPECT_EQ(std::string(pane_->settings.GetCallProdID().GetString()), c.wantCall);
    EXPECT_EQ(std::string(pane_->settings.GetPutProdID().GetString()), c.wantPut);
    for (COptQuotePaneWnd* q : {pane_->CallQuoteWnd(), pane_->PutQuoteWnd()}) {
      ASSERT_NE(q, nullptr);
      CString shown;
      if (q->GetStockKey()) q->GetStockKey()->GetID(shown);
      EXPECT_EQ(std::string(shown.GetString()), q == pane_->CallQuoteWnd() ? c.wantCall : c.wantPut);
    }
    close();
  }
}

// Choosing another group (here a strike) drops the sort (kept unsorted in the page); choosing the month shown
// changes nothing.
TEST_F(OptionLayoutTest, AnotherGroupChosenStartsUnsortedTheSameGroupKeepsTheSort) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 1200, 600, TRUE);
  Pump();
  pane_->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdByStrike, 0);  // the selector lists the strikes
  Pump();
  ASSERT_GT(pane_->Chain().Months().size(), 1u);
  auto* selector = static_cast<CComboBox*>(pane_->GetDlgItem(COptionPaneWnd::kIdGroupSelector));
  ASSERT_NE(selector, nullptr);
  auto choose = [&](int month) {
    selector->SetCurSel(month);
    pane_->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdGroupSelector, CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector->m_hWnd));
  };
  const int shown = pane_->MonthIndex();
  pane_->SortByColumn(true, 49);
  ASSERT_EQ(pane_->SortState(), 2);
  choose(shown);
  EXPECT_EQ(pane_->SortState(), 2);
  EXPECT_EQ(pane_->settings.GetSortColumn(), 49);
  choose(shown == 0 ? 1 : 0);
  EXPECT_EQ(pane_->MonthIndex(), shown == 0 ? 1 : 0);
  EXPECT_EQ(pane_->SortState(), 0);
  EXPECT_EQ(pane_->settings.GetSortColumn(), -1);
  EXPECT_EQ(pane_->settings.GetAscending(), 0);
  const std::vector<OptionChainRow>& rows = pane_->Chain().Months()[static_cast<size_t>(pane_->MonthIndex())].rows;
  bool up = true, down = true;
  for (size_t i = 1; i < rows.size(); ++i) {
    up = up && rows[i - 1].strike <= rows[i].strike;
    down = down && rows[i - 1].strike >= rows[i].strike;
  }
  EXPECT_TRUE(up || down) << "the strikes' own order";
  pane_->DestroyWindow();
  Pump();
  pane_ = nullptr;
}

// A chain by month chooses its month in the group selector (item data 2, a strike's 1); another
// month is measured afresh: widths dragged for the last one give way, and both sides show from
// their first column.
TEST_F(OptionLayoutTest, TheGroupSelectorListsTheMonthsAndAnotherMonthMeasuresItsColumnsAfresh) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 700, 600, TRUE);
  Pump();
  ASSERT_EQ(pane_->ChainType(), 1);
  ASSERT_GT(pane_->Chain().Months().size(), 1u);
  auto* selector = static_cast<CComboBox*>(pane_->GetDlgItem(COptionPaneWnd::kIdGroupSelector));
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->IsWindowVisible());
  ASSERT_EQ(selector->GetCount(), static_cast<int>(pane_->Chain().Months().size()));
  for (int i = 0; i < selector->GetCount(); ++i) {
    CString text;
    selector->GetLBText(i, text);
    EXPECT_EQ(std::string(text.GetString()), pane_->Chain().Months()[static_cast<size_t>(i)].label);
    EXPECT_EQ(selector->GetItemData(i), 2u);
  }
  EXPECT_EQ(selector->GetCurSel(), pane_->MonthIndex());
  // Its field in the strip's header colours, as the other selectors'.
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(pane_);
  ASSERT_NE(nullptr, scheme);
  {
    CClientDC screen(nullptr);
    CDC mem;
    CBitmap bmp;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 200, 60));
    CBitmap* old = mem.SelectObject(&bmp);
    static_cast<CGoxCustomizeComboBox*>(selector)->Printing(&mem);
    EXPECT_EQ(scheme->GetColor(50), mem.GetPixel(2, 2));
    mem.SelectObject(old);
  }
  for (COptionGridWnd* g : {&pane_->CallGrid(), &pane_->PutGrid()}) {
    CUIntArray computed;
    g->GetComputedWidths(computed);
    ASSERT_GT(computed.GetSize(), 2);
    g->SetColumnWidthAndStore(0, static_cast<int>(computed[0]) + 60);
    g->ScrollToColumn(2);
  }
  pane_->SetAutoColumnWidth(false);
  const int next = pane_->MonthIndex() == 0 ? 1 : 0;
  selector->SetCurSel(next);
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdGroupSelector, CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector->m_hWnd));
  EXPECT_EQ(pane_->MonthIndex(), next);
  EXPECT_TRUE(pane_->IsAutoColumnWidth());
  for (COptionGridWnd* g : {&pane_->CallGrid(), &pane_->PutGrid()}) {
    SCOPED_TRACE(g->GetDlgCtrlID());
    CUIntArray computed, current;
    g->GetComputedWidths(computed);
    g->GetCurrentWidths(current);
    ASSERT_EQ(current.GetSize(), computed.GetSize());
    for (INT_PTR i = 0; i < computed.GetSize(); ++i) EXPECT_EQ(current[i], computed[i]) << i;
    int whole = 0;
    EXPECT_EQ(g->GetFirstVisibleColumn(whole), 0);
  }
  CUIntArray computed;
  pane_->CallGrid().GetComputedWidths(computed);
  ASSERT_GT(pane_->settings.GetCallGridColWidth().GetSize(), 0);
  EXPECT_EQ(pane_->settings.GetCallGridColWidth()[0], computed[0]);
  pane_->DestroyWindow();
  Pump();
  pane_ = nullptr;
}

// The pane's menu is menu 9150: the spread view turns its listing and export items off, the
// listing and the view shown carry the check marks, and resetting the system page is offered on
// a system page only.
TEST_F(OptionLayoutTest, ThePanesMenuIsItsMenuResourceSetForTheView) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 1200, 600, TRUE);
  Pump();
  const struct {
    UINT show, listing;
    bool grayed;
  } cases[] = {{COptionPaneWnd::kCmdShowBoth, COptionPaneWnd::kCmdByMonth, false},
               {COptionPaneWnd::kCmdShowSpread, COptionPaneWnd::kCmdByMonth, true},
               {COptionPaneWnd::kCmdShowCalls, COptionPaneWnd::kCmdByStrike, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    pane_->SendMessage(WM_COMMAND, c.show, 0);
    if (c.listing == COptionPaneWnd::kCmdByStrike) pane_->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdByStrike, 0);
    CMenu loaded;
    CMenu* menu = nullptr;
    ASSERT_TRUE(pane_->BuildPaneMenu(loaded, &menu));
    ASSERT_NE(menu, nullptr);
    for (UINT pos : {0u, 2u})
      EXPECT_EQ(c.grayed, (menu->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED) != 0) << pos;
    EXPECT_EQ(menu->GetMenuItemID(2), COptionPaneWnd::kCmdExport);
    ASSERT_NE(menu->GetSubMenu(0), nullptr);
    ASSERT_NE(menu->GetSubMenu(1), nullptr);
    EXPECT_NE(menu->GetSubMenu(0)->GetMenuState(c.listing, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(menu->GetSubMenu(1)->GetMenuState(c.show, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu->GetMenuState(COptionPaneWnd::kCmdResetSystemPage, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(menu->GetMenuState(COptionPaneWnd::kCmdSettings, MF_BYCOMMAND), static_cast<UINT>(-1));
    loaded.DestroyMenu();
  }
  pane_->DestroyWindow();
  Pump();
  pane_ = nullptr;
}

// The page-cycling timer moves a page at a time and wraps to the top; it leaves the rows alone
// while a menu or the settings sheet holds the cycling or a column is being resized.
TEST_F(OptionLayoutTest, TheCycleTimerMovesAPageUnlessHeldOrAColumnIsResized) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 1200, 300, TRUE);
  Pump();
  const int n = pane_->RowCount(), v = pane_->VisibleRows();
  ASSERT_GT(v, 0);
  ASSERT_GT(n, v);
  pane_->ScrollTo(0);
  const struct {
    bool held, tracking;
    int top;  // after the tick
  } ticks[] = {{true, false, 0}, {false, true, 0}, {false, false, std::min(v, n - v)}};
  for (const auto& t : ticks) {
    pane_->HoldCycling(t.held);
    pane_->CallGrid().SetTracking(t.tracking ? TRUE : FALSE);
    pane_->SendMessage(WM_TIMER, COptionPaneWnd::kCycleTimer, 0);
    EXPECT_EQ(t.top, pane_->TopRow()) << t.held << t.tracking;
  }
  pane_->ScrollTo(n - v);
  pane_->SendMessage(WM_TIMER, COptionPaneWnd::kCycleTimer, 0);
  EXPECT_EQ(0, pane_->TopRow()) << "from the last page back to the top";
  pane_->DestroyWindow();
  Pump();
  pane_ = nullptr;
}

// The settings sheet's answer: unchanged settings leave the page unmodified and the rows where
// they are; a new period is taken and marked whether or not the pages cycle.
TEST_F(OptionLayoutTest, ASheetConfirmedMarksThePageOnlyWhenASettingChanged) {
  struct MarkingPane : LayoutPane {
    int marked = -1;
    void MarkPageModified(int level) override { marked = level; }
  };
  const struct {
    int cycle, sec;
    BOOL applied;
    int seconds;  // the pane's period after the sheet
  } cases[] = {{1, 10, FALSE, 10}, {1, 30, TRUE, 30}, {0, 30, TRUE, 30}};
  for (const auto& c : cases) {
    auto* pane = new MarkingPane;
    pane_ = pane;
    pane->settings.SetFontSize(12);
    pane->settings.SetCycleMode(c.cycle);
    pane->settings.SetCycleSec(10);
    ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
    pane->OnInitialUpdate();
    pane->MoveWindow(0, 0, 1200, 300, TRUE);
    Pump();
    ASSERT_GT(pane->RowCount(), pane->VisibleRows());
    pane->ScrollByUser(1);
    COptionModeData edited;
    edited.CopyFrom(&pane->settings);
    edited.SetCycleSec(c.sec);
    EXPECT_EQ(c.applied, pane->ApplyEditedSettings(edited)) << c.cycle << " " << c.sec;
    EXPECT_EQ(c.applied ? 2 : -1, pane->marked) << c.cycle << " " << c.sec;
    EXPECT_EQ(c.sec, pane->settings.GetCycleSec());
    EXPECT_EQ(c.seconds, pane->CycleSeconds()) << c.cycle << " " << c.sec;
    if (!c.applied) {
      EXPECT_EQ(1, pane->TopRow()) << "an unchanged sheet moves no row";
    }
    pane->DestroyWindow();
    Pump();
    pane_ = nullptr;
  }
}

// While a menu or the settings sheet holds the pane, a contract's quote repaints nothing; the
// hold's end repaints the grids once.
TEST_F(OptionLayoutTest, AQuoteUnderAnOpenMenuRepaintsWhenTheMenuCloses) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 1200, 500, TRUE);
  Pump();
  ASSERT_GT(pane_->VisibleRows(), 2);
  const OptionChainRow& row =
      pane_->Chain().Months()[static_cast<size_t>(pane_->MonthIndex())].rows[static_cast<size_t>(pane_->TopRow() + 1)];
  char id[32] = {};
  std::strncpy(id, row.callId.c_str(), sizeof id - 1);
  RECT dirty;
  const struct {
    const char* step;
    bool hold, quote;
    bool repainted, pending;
  } steps[] = {{"a quote under the menu", true, true, false, true},
               {"the menu closes", false, false, true, false},
               {"a quote", false, true, true, false}};
  for (const auto& st : steps) {
    SCOPED_TRACE(st.step);
    for (COptionGridWnd* g : {&pane_->CallGrid(), &pane_->PutGrid()}) g->ValidateRect(nullptr);
    pane_->HoldCycling(st.hold);
    // A quote paints its changed cells at once; the closing menu repaints the grids later.
    const int notified = pane_->NotifiedRepaints();
    if (st.quote) pane_->SendMessage(WM_HALP_DATANOTIFY, 3, reinterpret_cast<LPARAM>(id));
    EXPECT_EQ(st.repainted,
              pane_->CallGrid().GetUpdateRect(&dirty) != FALSE || pane_->NotifiedRepaints() != notified);
    EXPECT_EQ(st.pending, pane_->IsRefreshPending());
  }
  pane_->DestroyWindow();
  Pump();
  pane_ = nullptr;
}

// A stored month or strike that the chain no longer lists gives the first one, which is stored
// in its place; the first row is kept under the same key, as the pages of earlier versions kept
// it under the month alone.
TEST_F(OptionLayoutTest, AStoredGroupNoLongerListedGivesTheFirstAndIsStoredAgain) {
  const struct {
    const char* item;
    const char* scroll;  // %s: the first group's label
    int type, top;
  } cases[] = {{"1,209912", "1,%s,4", 1, 4}, {"2,1", "2,%s,1", 2, 1}, {"garbage", "%s,3", 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    pane_ = new LayoutPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetType(c.type);
    pane_->settings.SetActiveItem(c.item);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 300), &parent_, 106));
    // The first group's label, as the chain of this underlying lists it.
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_FALSE(pane_->Chain().Months().empty());
    const std::string first = pane_->Chain().Months()[0].label;
    EXPECT_EQ(0, pane_->MonthIndex());
    EXPECT_EQ(std::to_string(c.type) + "," + first, std::string(pane_->settings.GetActiveItem().GetString()));
    pane_->DestroyWindow();
    Pump();
    // Opened again with the first row stored for that group.
    char scroll[64];
    std::snprintf(scroll, sizeof scroll, c.scroll, first.c_str());
    pane_ = new LayoutPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetType(c.type);
    pane_->settings.SetActiveItem((std::to_string(c.type) + "," + first).c_str());
    pane_->settings.SetScrollPosInfo(scroll);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 300), &parent_, 106));
    pane_->OnInitialUpdate();
    Pump();
    EXPECT_EQ(std::min(c.top, std::max(pane_->RowCount() - pane_->VisibleRows(), 0)), pane_->TopRow()) << scroll;
    pane_->DestroyWindow();
    Pump();
    pane_ = nullptr;
  }
}

// Another month chosen in the selector shows that month's first contracts in the detail
// windows, which the page keeps.
TEST_F(OptionLayoutTest, AnotherMonthShowsItsFirstContractsInTheDetailWindows) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetShowQuote(1);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 1200, 600, TRUE);
  Pump();
  ASSERT_GT(pane_->Chain().Months().size(), 1u);
  auto* selector = static_cast<CComboBox*>(pane_->GetDlgItem(COptionPaneWnd::kIdGroupSelector));
  ASSERT_NE(selector, nullptr);
  const int next = pane_->MonthIndex() == 0 ? 1 : 0;
  selector->SetCurSel(next);
  pane_->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdGroupSelector, CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector->m_hWnd));
  const OptionChainRow& first = pane_->Chain().Months()[static_cast<size_t>(next)].rows.front();
  EXPECT_EQ(first.callId, std::string(pane_->settings.GetCallProdID().GetString()));
  EXPECT_EQ(first.putId, std::string(pane_->settings.GetPutProdID().GetString()));
  pane_->DestroyWindow();
  Pump();
  pane_ = nullptr;
}

}  // namespace

namespace {

// The page view's questions for one document; it records the page's modified level.
struct OnePageHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  int modified = -1;
  CPageDocData* GetPageDocData() override { return model; }
  void SetModifiedLevel(int level, BOOL, BOOL) override { modified = level; }
  CWnd* GetMainFrame() override { return mainFrame; }
};

// The contracts the chain hands its quote windows are the pane's own choice, kept by the pane's
// settings: showing one does not make the page a changed page.
TEST_F(OptionLayoutTest, AContractHandedToAQuoteWindowLeavesThePageUnmodified) {
  RegisterOptionPaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Options");
  CPaneModeSet* set = page->GetActiveTabSet(0);
  ASSERT_NE(set, nullptr);
  set->SetMode(6);
  set->AddNewModeData(6);
  auto* settings = dynamic_cast<COptionModeData*>(set->GetModeData(6));
  ASSERT_NE(settings, nullptr);
  settings->SetFontSize(12);
  settings->SetShowQuote(1);
  model.pages.push_back(page);
  model.PageNo = 1;
  OnePageHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 600), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  CPaneFrame* frame = view.GetPaneFrame(0);
  ASSERT_NE(frame, nullptr);
  auto* pane = dynamic_cast<COptionPaneWnd*>(frame->GetPaneWnd(0));
  ASSERT_NE(pane, nullptr);
  ASSERT_FALSE(pane->Chain().Months().empty());
  const auto& rows = pane->Chain().Months()[0].rows;
  ASSERT_GT(rows.size(), 2u);
  for (COptQuotePaneWnd* q : {pane->CallQuoteWnd(), pane->PutQuoteWnd()}) {
    ASSERT_NE(q, nullptr);
    const std::string& id = q == pane->CallQuoteWnd() ? rows[1].callId : rows[1].putId;
    host.modified = -1;
    q->SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>(id.c_str()), 0);
    Pump();
    CString shown;
    ASSERT_NE(q->GetStockKey(), nullptr);
    q->GetStockKey()->GetID(shown);
    EXPECT_EQ(id, std::string(shown.GetString()));
    EXPECT_EQ(host.modified, -1) << id;
  }
  // The page does hear its panes' changes through this view.
  frame->SetModifiedLevel(2, TRUE, FALSE);
  EXPECT_EQ(host.modified, 2);
  view.DestroyWindow();
  Pump();
}

}  // namespace

// The bar above the detail windows follows a drag only within its limits, from the selector's
// or the rows' top to the detail windows' bottom less a quote line, and shows the sizing cursor
// over itself and while it is dragged.
TEST_F(OptionLayoutTest, TheDetailBarMovesOnlyWithinItsLimitsAndShowsTheSizingCursor) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetShowQuote(1);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &parent_, 106));
  pane_->OnInitialUpdate();
  pane_->MoveWindow(0, 0, 1200, 600, TRUE);
  Pump();
  const RECT bar = pane_->SeparatorRect();
  ASSERT_GT(bar.right, bar.left);
  int low = 0, high = 0;
  pane_->GetSplitLimits(&low, &high);
  ASSERT_LT(low, bar.top);
  ASSERT_GT(high, bar.bottom);
  const RECT spot = pane_->SpotInfoRect();
  EXPECT_GT(spot.bottom, spot.top);
  const int x = (bar.left + bar.right) / 2, middle = bar.top + 1;
  EXPECT_TRUE(pane_->SetSplitCursor(CPoint(x, middle)));
  EXPECT_FALSE(pane_->SetSplitCursor(CPoint(x, middle + 20)));
  pane_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, middle));
  const struct {
    int y;      // where the cursor goes
    int top;    // the bar's top then
  } moves[] = {{high + 1, bar.top}, {low - 1, bar.top}, {high, high - 1}, {low, low - 1}, {middle + 10, middle + 9}};
  for (const auto& m : moves) {
    pane_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, m.y));
    EXPECT_EQ(m.top, pane_->SeparatorRect().top) << m.y;
  }
  // Dragged, the cursor stays the sizing one off the bar too.
  EXPECT_TRUE(pane_->SetSplitCursor(CPoint(x + 1, middle + 40)));
  pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, middle + 10));
  EXPECT_EQ(middle + 9, CRect(pane_->settings.GetSeparator()).top);
  // Taken by its top edge, the bar's middle still goes to the cursor.
  const int edge = pane_->SeparatorRect().top;
  pane_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, edge));
  pane_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, edge + 20));
  EXPECT_EQ(edge + 19, pane_->SeparatorRect().top);
  pane_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, edge + 20));
  EXPECT_EQ(edge + 19, CRect(pane_->settings.GetSeparator()).top);
  // A taller or shorter pane keeps the bar at its share of the chain area.
  const RECT body = pane_->BodyRect(), detail = pane_->DetailRect();
  const double share = static_cast<double>(pane_->SeparatorRect().top - body.top) / (detail.bottom - body.top);
  for (int height : {900, 450}) {
    pane_->MoveWindow(0, 0, 1200, height, TRUE);
    Pump();
    const RECT b = pane_->BodyRect(), d = pane_->DetailRect();
    EXPECT_NEAR(share * (d.bottom - b.top), pane_->SeparatorRect().top - b.top, 1.5) << height;
  }
}

// A week's series is stored with its week code and found again by it; a stored month no longer
// listed gives the first standard month, never a week's series; the spread view takes a week's
// series as its month.
TEST_F(OptionWeeklyTest, AWeeksSeriesIsKeptByItsWeekCodeAndNeverStandsInForAMonth) {
  pane_ = new LayoutPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetType(1);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 300), &parent_, 106));
  pane_->OnInitialUpdate();
  Pump();
  const std::vector<OptionMonth>& months = pane_->Chain().Months();
  ASSERT_GE(months.size(), 3u);
  ASSERT_TRUE(pane_->HasWeeklyMonths());
  // The week's series expires first: the first month of the chain.
  ASSERT_TRUE(months[0].IsWeekly());
  EXPECT_EQ(months[0].label, months[1].label) << "the same month";
  const std::string week = "1," + months[0].label + months[0].weekCode, month = "1," + months[1].label;
  const struct {
    std::string stored;
    int show, index;
    std::string kept;
  } cases[] = {{"1,209912", 1, 1, month}, {week, 1, 0, week}, {month, 1, 1, month}, {week, 4, 1, week}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + " show " + std::to_string(c.show));
    pane_->settings.SetShowType(c.show);
    pane_->settings.SetActiveItem(c.stored.c_str());
    pane_->OnInitialUpdate();
    Pump();
    EXPECT_EQ(c.index, pane_->MonthIndex());
    EXPECT_EQ(c.kept, std::string(pane_->settings.GetActiveItem().GetString()));
  }
}
