// The money-market deal list over a real stock manager and the quote library's test market:
// the rows and cells equal the day's deals with corrections and cancellations folded in, the
// filter page's submissions reach the list (or are refused), and a scrolled-up user keeps his
// rows while deals arrive.
#include "miratholm/tick/child/CTickTSModuleWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CChequeRateHtmlWnd.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "miratholm/tick/child/CTickTSBaseModuleWnd.h"
#include "platform/mfc/CDC.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
  CRuntimeClass* GetChildWndClass(int kind) override {
    return kind == 1 ? RUNTIME_CLASS(CTickTSModuleWnd) : nullptr;
  }
};

CString L(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

QuoteDealTerms Terms(int id, int paper, int side, int days, int kind) {
  QuoteDealTerms t;
  t.id = id, t.paper = paper, t.side = side, t.days = days, t.kind = kind;
  return t;
}

class TSModuleTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("SIRQ.TW", "票券成交利率", QUOTE_EXCH_TSE, QUOTE_TYPE_CHEQUE, 1, 15000);
    src_.Info(sym_).decimalPt = 4;
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tsmodule", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(int height = 600) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(1);
    pane_->settings.SetShowTab(0);
    pane_->settings.SetShowTitle(0);
    CUIntArray kinds;
    kinds.Add(1);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("SIRQ.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, List());
    ASSERT_TRUE(List()->m_hWnd);
  }
  CTickTSModuleWnd* List() { return dynamic_cast<CTickTSModuleWnd*>(pane_->GetChild(1)); }
  void Deal(int second, int rate, int volume, const QuoteDealTerms& t) {
    src_.Deal(sym_, 9 * 3600 + second, rate, volume, QUOTE_SIDE_ASK, t);
  }
  std::vector<CString> Row(int row) {
    std::vector<CString> out;
    int n;
    const int* cols = TSModuleColumns(List()->GetColumnSet(), &n);
    for (int i = 0; i < n; ++i) {
      BOOL right;
      out.push_back(List()->GetCellText(row, cols[i], &right));
    }
    return out;
  }

  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// Columns: time, paper, side, days, amount, rate, state. The corrected deal shows the
// correction's rate and amount; the cancelled one its cancellation's time.
TEST_F(TSModuleTest, RowsAreTheDealsWithTheirCorrectionsAndCancellations) {
  Deal(0, 15200, 50, Terms(1, 1, 1, 10, 0));
  Deal(1, 15300, 20, Terms(2, 4, 2, 90, 0));
  Deal(2, 15400, 30, Terms(3, 2, 1, 0, 0));  // tenor 0: outside every range
  Deal(3, 15250, 60, Terms(1, 1, 1, 10, 1));
  Deal(4, 15300, 20, Terms(2, 4, 2, 90, 2));
  ASSERT_NO_FATAL_FAILURE(Open());
  Pump();
  ASSERT_EQ(2u, List()->GetRows().rows.size());
  using V = std::vector<CString>;
  // Labels: paper classes 1..5 from 60170, sides 1..2 from 60180, states 0..2 from 60190.
  EXPECT_EQ((V{"09:00:00", L(60170), L(60180), "10", "60.00", "1.5250", L(60191)}), Row(0));
  EXPECT_EQ((V{"09:00:01", L(60173), L(60181), "90", "20.00", "1.5300", L(60192) + "(09:00:04)"}), Row(1));

  // The page's filter: tenors 1-30 only, side 1.
  CString text = "10,1,30-1,2,3,4,5-1,1";
  EXPECT_EQ(1, List()->SendMessage(0x700, 0, reinterpret_cast<LPARAM>(&text)));
  ASSERT_EQ(1u, List()->GetRows().rows.size());
  EXPECT_EQ(0, List()->GetRows().rows[0]);
  CString bad = "10,1";
  EXPECT_EQ(0, List()->SendMessage(0x700, 0, reinterpret_cast<LPARAM>(&bad)));
  EXPECT_EQ(1u, List()->GetRows().rows.size());
  // Grouping: only the cancelled deal, in the cancellation's colours.
  text = "10,1,180-1,2,3,4,5-1,2,0";
  List()->SendMessage(0x700, 0, reinterpret_cast<LPARAM>(&text));
  ASSERT_EQ(1u, List()->GetRows().rows.size());
  EXPECT_EQ(1, List()->GetRows().rows[0]);
  // Side 2 by the kind message, grouping off again.
  text = "10,1,180-1,2,3,4,5-1,2,1";
  List()->SendMessage(0x700, 0, reinterpret_cast<LPARAM>(&text));
  EXPECT_EQ(1, List()->SendMessage(kTSModuleKindMsg, 2, 0));
  ASSERT_EQ(1u, List()->GetRows().rows.size());
  EXPECT_EQ(1, List()->GetRows().rows[0]);
  EXPECT_EQ(CString("62&2"), List()->GetFilterQuery());
}

// The detail page checks a submission, keeps it even when refused and sends the accepted one
// to the list it serves.
TEST_F(TSModuleTest, TheFilterPageSendsWhatPassesItsChecks) {
  const struct {
    const char *range, *categories, *kinds;
    UINT refusal;
  } cases[] = {{"10,1,30", "1,2", "1,2,1", 0},   {"10,,30", "1", "1,1", 0},  // two commas pass
               {"10,a,30", "1", "1,1", 60311}, {"", "1", "1,1", 60311},
               {"10,1,30", "", "1,1", 60309},  {"10,1,30", "1", "", 60310}};
  for (const auto& c : cases)
    EXPECT_EQ(c.refusal, CTickChartChequeRateHtmlWnd::CheckFilter(c.range, c.categories, c.kinds)) << c.range;
  // A kept filter of exactly three pieces replaces all three texts; an empty middle piece leaves
  // two, and nothing changes.
  CTickChartChequeRateHtmlWnd chart;
  EXPECT_TRUE(chart.RestoreFilterTexts("1,90-1,3-2,1"));
  EXPECT_EQ("1,90-1,3-2,1", std::string(chart.GetFilterText().GetString()));
  for (const char* kept : {"5,9--1", "", "a-b", "a-b-c-d"}) {
    EXPECT_FALSE(chart.RestoreFilterTexts(kept)) << kept;
    EXPECT_EQ("1,90-1,3-2,1", std::string(chart.GetFilterText().GetString())) << kept;
  }

  Deal(0, 15200, 50, Terms(1, 1, 1, 10, 0));
  Deal(1, 15300, 20, Terms(2, 4, 2, 90, 0));
  ASSERT_NO_FATAL_FAILURE(Open());
  VURChequeRateDetailHtmlWnd page;
  EXPECT_EQ(CString("10,1,180-1,2,3,4,5-1,2,1"), page.GetFilterText());
  page.SetFilterTarget(List()->m_hWnd);
  page.ApplyFilter("10,1,30", "1,2,3", "1,2,1");
  ASSERT_EQ(1u, List()->GetRows().rows.size());
  page.ApplyFilter("10,x,30", "4", "2,1");
  EXPECT_EQ(1u, List()->GetRows().rows.size());  // refused: the list stays
  CString shown;
  page.GetFilter(shown);
  EXPECT_EQ(CString("10,x,30-4-2,1"), shown);
}

// While the end is in view new deals keep the list at its end; a user who scrolled up keeps
// the rows he reads.
TEST_F(TSModuleTest, AScrolledUpListKeepsItsRows) {
  for (int i = 0; i < 80; ++i) Deal(i, 15000 + i, 10, Terms(i + 1, 1 + i % 5, 1 + i % 2, 5, 0));
  ASSERT_NO_FATAL_FAILURE(Open(300));
  int first, last;
  List()->GetVisibleRows(&first, &last);
  EXPECT_EQ(79, last);
  for (int i = 80; i < 85; ++i) Deal(i, 15000, 10, Terms(i + 1, 1, 1, 5, 0));
  Pump();
  List()->GetVisibleRows(&first, &last);
  EXPECT_EQ(84, last);
  List()->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  for (int i = 85; i < 90; ++i) Deal(i, 15000, 10, Terms(i + 1, 1, 1, 5, 0));
  Pump();
  List()->GetVisibleRows(&first, &last);
  EXPECT_EQ(0, first);
  EXPECT_EQ(90u, List()->GetRows().rows.size());
}

// The deal view keeps its list's filter as "bits&kind" with the document's history and puts a
// kept state back on the list; a text without "&" changes nothing.
TEST_F(TSModuleTest, TheViewKeepsAndRestoresItsFilter) {
  auto* view = new CTickTSBaseModuleWnd;  // a document view deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &parent_, 9005));
  view->GetPane().GetTickModeData()->SetSymbolID("SIRQ.TW", TRUE, FALSE);
  view->OnInitialUpdate();
  Pump();
  CTickTSModuleWnd* list = view->GetList();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(list->GetFilterQuery(), view->GetViewState());
  ASSERT_TRUE(view->RestoreViewState("3&2"));
  EXPECT_EQ(2, list->GetFilter().kind);
  EXPECT_EQ(CString("&2"), view->GetViewState().Right(2)) << "the kept state names the kind";
  EXPECT_FALSE(view->RestoreViewState("3"));
  EXPECT_EQ(2, list->GetFilter().kind) << "nothing changed";
  // A larger font gives the filter page taller rows at once.
  RECT before, after;
  view->GetFilterPage().GetWindowRect(&before);
  view->SendMessage(WM_COMMAND, 6105, 0);
  Pump();
  view->GetFilterPage().GetWindowRect(&after);
  CClientDC dc(&view->GetPane());
  EXPECT_EQ(view->GetPane().GetPageHeight(&dc), after.bottom - after.top);
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
  view->DestroyWindow();
}

// The deal view's pane offers no menu: a right click on it goes nowhere, not even up to the view
// and its frame.
TEST_F(TSModuleTest, TheDealViewsPaneIgnoresTheContextMenu) {
  struct Recorder : CWnd {
    int menus = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_CONTEXTMENU) ++menus;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 700, parent_.m_hWnd,
                             nullptr));
  auto* view = new CTickTSBaseModuleWnd;  // a document view deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &frame, 9005));
  view->GetPane().GetTickModeData()->SetSymbolID("SIRQ.TW", TRUE, FALSE);
  view->OnInitialUpdate();
  Pump();
  CTickPaneTSModuleWnd& pane = view->GetPane();
  EXPECT_EQ(CTickTSBaseModuleWnd::kPaneId, pane.GetDlgCtrlID());
  CPoint at(40, 300);
  pane.ClientToScreen(&at);
  pane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane.m_hWnd), MAKELPARAM(at.x, at.y));
  EXPECT_EQ(0, frame.menus);
  view->DestroyWindow();
  // Another module's pane hands the same click up to its view and on to the frame.
  auto* chartView = new CTickChartBaseModuleWnd;
  ASSERT_TRUE(chartView->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &frame, 9006));
  chartView->OnInitialUpdate();
  Pump();
  CTickChartPaneModuleWnd& chartPane = chartView->GetPane();
  chartPane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(chartPane.m_hWnd), MAKELPARAM(at.x, at.y));
  EXPECT_EQ(1, frame.menus);
  chartView->DestroyWindow();
  frame.DestroyWindow();
}

// The deal view's pane: the filter page across the top, eight title rows and a margin tall,
// the list below it; no title band on screen even when the settings ask for one; the page is
// told the trade date by every tick of any of the pane's timers and by every paint.
TEST_F(TSModuleTest, TheDealPaneDocksThePageAndTellsItTheDate) {
  auto* view = new CTickTSBaseModuleWnd;  // a document view deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 700), &parent_, 9005));
  CTickPaneTSModuleWnd& pane = view->GetPane();
  pane.GetTickModeData()->SetSymbolID("SIRQ.TW", TRUE, FALSE);
  view->OnInitialUpdate();
  pane.GetTickModeData()->SetShowTitle(1);
  pane.Invalidate();
  Pump();
  EXPECT_EQ(0, pane.GetTickModeData()->GetShowTitle());
  CTickTSModuleWnd* list = view->GetList();
  ASSERT_NE(nullptr, list);
  RECT page, rows, client;
  pane.GetClientRect(&client);
  pane.GetFilterPage().GetWindowRect(&page);
  list->GetWindowRect(&rows);
  pane.ScreenToClient(&page);
  pane.ScreenToClient(&rows);
  CClientDC dc(&pane);
  const int row = pane.GetTitleRowHeight(&dc);
  EXPECT_EQ(0, page.top);
  EXPECT_EQ(8 * std::max(row, 12) + 12, page.bottom);
  EXPECT_EQ(page.bottom, rows.top);
  EXPECT_EQ(client.bottom, rows.bottom);
  EXPECT_EQ(CString("2025/03/10"), pane.GetTradeDate());
  for (UINT_PTR id : {UINT_PTR(CTickPaneTSModuleWnd::kTimerId), UINT_PTR(1), UINT_PTR(77)}) {
    pane.GetFilterPage().SetTradeDate("x");
    pane.SendMessage(WM_TIMER, id, 0);
    EXPECT_EQ(CString("2025/03/10"), pane.GetFilterPage().GetTradeDate()) << id;
  }
  pane.GetFilterPage().SetTradeDate("x");
  pane.Invalidate();
  Pump();
  EXPECT_EQ(CString("2025/03/10"), pane.GetFilterPage().GetTradeDate());
  view->DestroyWindow();
}

// The add-to-list commands open the list dialog over the pane with the pane's symbol (or the
// menu's) and its settings' list; without a stock key they do nothing.
TEST_F(TSModuleTest, TheAddToListCommandsNameThePanesSymbol) {
  struct Pane : CTickPaneTSModuleWnd {
    std::vector<CString> asked;
    void AddSymbolToUserList(const CString& symbol, const CString&) override { asked.push_back(symbol); }
  } pane;
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 600), &parent_, 9290));
  pane.SendMessage(WM_COMMAND, 6118, 0);
  EXPECT_TRUE(pane.asked.empty()) << "no key yet";
  pane.GetTickModeData()->SetSymbolID("SIRQ.TW", TRUE, FALSE);
  pane.OnInitialUpdate();
  Pump();
  ASSERT_NE(nullptr, pane.GetStockKey());
  pane.SendMessage(WM_COMMAND, 6118, 0);
  pane.SetMenuSymbol("2330.TW");
  pane.SendMessage(WM_COMMAND, 6123, 0);
  EXPECT_EQ((std::vector<CString>{"SIRQ.TW", "2330.TW"}), pane.asked);
  pane.DestroyWindow();
}

TEST(TSModulePrint, TheFooterTimeOnTheTwelveHourDial) {
  EXPECT_EQ(CString("2025/3/10 02:05:09"), CTickTSBaseModuleWnd::PrintTimeText(CTime(2025, 3, 10, 14, 5, 9)));
  EXPECT_EQ(CString("2025/12/1 00:00:00"), CTickTSBaseModuleWnd::PrintTimeText(CTime(2025, 12, 1, 12, 0, 0)));
}

// The print scale: by the height (leaving 400) when the page holds fewer whole heights than
// widths, else by the width (leaving 300); never below 1.
TEST(TSModulePrint, ThePaneIsScaledToThePaper) {
  const struct {
    int w, h, horz, vert, scale;
  } kCases[] = {{800, 600, 4800, 6800, 5}, {800, 600, 6400, 3000, 4}, {800, 600, 700, 500, 1}, {0, 600, 4800, 6800, 1}};
  for (const auto& c : kCases)
    EXPECT_EQ(c.scale, CTickTSBaseModuleWnd::PrintScale(c.w, c.h, c.horz, c.vert)) << c.horz << "x" << c.vert;
}
