// The chart's headline list: how the selection keys and the scroll position move its rows, and
// how a resize keeps its last page full.
#include <string>

#include "miratholm/chart/kline/KChartPaneFixture_test.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

class NewsListTest : public KChartPaneTest {
 protected:
  // A daily chart with 30 headlines of 2330.TW in its news slot; the list.
  CTANewsListWnd* OpenList() {
    for (int i = 0; i < 30; ++i) {
      QuoteNews n;
      n.id = i + 1;
      n.date = 20250310 - i % 5;
      n.time = 90000 + i * 100;
      n.provider = "CNA";
      n.title = "TSMC headline " + std::to_string(i);
      n.symbols = "2330.TW";
      src_.AddNews(n, "text");
    }
    CTAChartWnd* chart =
        OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
    return chart ? chart->GetNewsList() : nullptr;
  }
  void Select(CTANewsListWnd* list, int item) {
    while (list->GetSelectedItem() < item) list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  }
};

TEST_F(NewsListTest, TheSelectionKeysBringTheNewSelectionIntoView) {
  CTANewsListWnd* list = OpenList();
  ASSERT_NE(nullptr, list);
  const int rows = list->GetVisibleRows(), n = list->GetItemCount();
  ASSERT_GT(rows, 2);
  ASSERT_GT(n, rows + 8);
  // Down with the selection above the view: the next item opens the view.
  Select(list, 3);
  list->ScrollBy(4, 8);
  ASSERT_EQ(8, list->GetTopItem());
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(4, list->GetSelectedItem());
  EXPECT_EQ(4, list->GetTopItem());
  // Up with the selection below the view: the item before it closes the view.
  Select(list, rows + 5);
  list->ScrollBy(4, 0);
  list->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(rows + 4, list->GetSelectedItem());
  EXPECT_EQ(5, list->GetTopItem());
}

TEST_F(NewsListTest, AScrollPositionOutsideTheItemsIsIgnoredAndAResizeFillsTheLastPage) {
  CTANewsListWnd* list = OpenList();
  ASSERT_NE(nullptr, list);
  const int n = list->GetItemCount();
  list->ScrollBy(4, 4);
  for (int p : {-1, n, n + 3}) {
    list->ScrollBy(4, p);
    EXPECT_EQ(4, list->GetTopItem()) << p;
  }
  // Showing the last page, the list moves up as it grows taller: no empty rows below the last.
  list->ScrollBy(4, n - list->GetVisibleRows());
  ASSERT_EQ(n - list->GetVisibleRows(), list->GetTopItem());
  RECT r;
  list->GetWindowRect(&r);
  list->SetWindowPos(nullptr, 0, 0, r.right - r.left, r.bottom - r.top + 2 * list->GetRowHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(n - list->GetVisibleRows(), list->GetTopItem());
}

// A line's scroll moves the drawn rows and leaves only the uncovered ones to draw, a page or a
// jump of 4 rows or more the whole list; the clickable cells drawn before move with their rows.
TEST_F(NewsListTest, AScrollByLinesDrawsOnlyTheUncoveredRows) {
  CTANewsListWnd* list = OpenList();
  ASSERT_NE(nullptr, list);
  const int h = list->GetRowHeight(), rows = list->GetVisibleRows();
  ASSERT_GE(rows, 3);
  RECT client;
  list->GetClientRect(&client);
  list->ScrollBy(4, 0);
  const struct {
    int kind, position;
    int count;   // the rows drawn again: this many
    bool atEnd;  // at the end of the view, else at its top
  } cases[] = {
      {1, 0, 1, true},      // a line down: the last row
      {4, 3, 2, true},      // two rows on: the last two
      {0, 0, 1, false},     // a line up: the first row
      {4, 6, rows, false},  // four rows on: every row
      {3, 0, rows, false},  // a page down: every row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.position);
    list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT before = {};
    ASSERT_FALSE(list->GetUpdateRect(&before, FALSE));
    list->ScrollBy(c.kind, c.position);
    CRgn dirty;
    dirty.CreateRectRgn(0, 0, 0, 0);
    list->GetUpdateRgn(&dirty, FALSE);
    for (int r = 0; r < rows; ++r) {
      const bool drawn = c.atEnd ? r >= rows - c.count : r < c.count;
      EXPECT_EQ(drawn, dirty.PtInRegion(client.left + 5, r * h + h / 2) != FALSE) << "row " << r;
    }
  }
  // After a line's scroll the first row's time cell is where a fresh paint puts it.
  list->ScrollBy(4, 2);
  list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  list->ScrollBy(1);
  list->UpdateWindow();
  const POINT time = {client.left + 30, h / 2};
  int row = -1, column = -1;
  ASSERT_TRUE(list->HitTest(time, &row, &column));
  EXPECT_EQ(0, row);
  EXPECT_EQ(1, column);
  const POINT last = {client.left + 30, (rows - 1) * h + h / 2};
  EXPECT_TRUE(list->HitTest(last, &row, &column));
  EXPECT_EQ(rows - 1, row);
}

// A row is as high as "國" in the pane's text font, with its margins, its line and two pixels
// more; a larger font makes the rows taller.
TEST_F(NewsListTest, TheRowsAreAsHighAsTheTextOfThePanesFont) {
  CTANewsListWnd* list = OpenList();
  ASSERT_NE(nullptr, list);
  auto measured = [&] {
    CClientDC dc(list);
    CFontSelector fs(&dc, pane_->settings.GetFont(0)->GetFont());
    return static_cast<int>(dc.GetTextExtent(CString(ACP("國"))).cy) + 5;
  };
  EXPECT_EQ(measured(), list->GetRowHeight());
  const int before = list->GetRowHeight();
  pane_->settings.SetFontSize(20);
  Chart()->OnFontChanged();
  EXPECT_EQ(measured(), list->GetRowHeight());
  EXPECT_GT(list->GetRowHeight(), before);
}

// A provider the news list did not know brings its headlines of the symbol into the live rows;
// the selected headline stays selected.
TEST_F(KChartPaneTest, ANewProviderBringsItsHeadlinesIntoTheList) {
  auto news = [](int id, int time, const char* provider, const char* title) {
    QuoteNews n;
    n.id = id;
    n.date = kToday;
    n.time = time;
    n.provider = provider;
    n.title = title;
    n.symbols = "2330.TW";
    return n;
  };
  src_.AddNews(news(1, 93000, "CNA", "TSMC raises its outlook"), "one");
  src_.AddNews(news(2, 94000, "CNA", "TSMC board meets"), "two");
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2, list->GetLiveCount());
  list->ScrollBy(6);
  CString time, selected;
  ASSERT_TRUE(list->GetItemTexts(list->GetSelectedItem(), &time, &selected));
  const QuoteNews fresh = news(3, 110000, "MDJ", "TSMC ships a new node");
  src_.AddNews(fresh, "three");
  src_.PushNews(fresh);
  for (int i = 0; i < 5; ++i) Pump();
  EXPECT_EQ(3, list->GetLiveCount());
  CString now;
  ASSERT_TRUE(list->GetItemTexts(list->GetSelectedItem(), &time, &now));
  EXPECT_EQ(selected, now);
}

// The three query modes over the days ending on the query's day: the providers' live headlines
// of that day alone, the stock news alone, or the live ones for the days the news cache holds and
// the stock news of the earlier days. The chart asks for both over the newest bar's days.
TEST_F(NewsListTest, TheModeChoosesTheProvidersTheStockNewsOrBoth) {
  CTANewsListWnd* list = OpenList();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(2, list->GetMode());
  const CString symbol = list->GetSymbol();
  // The 30 headlines, six a day from 03/06 to 03/10, lie in the news cache's days: both modes
  // that read the providers take them from there; the stock news alone reads them from the
  // archive.
  struct Case {
    int mode;
    const char* date;
    int days;
    BOOL read;
    int live, stock, modeAfter;
  };
  for (const Case& c : {Case{1, "20250310", 10, TRUE, 0, 30, 1}, Case{1, "20250307", 2, TRUE, 0, 12, 1},
                        Case{0, "20250310", 10, TRUE, 6, 0, 0}, Case{2, "20250310", 10, TRUE, 30, 0, 2},
                        Case{3, "20250310", 10, FALSE, 30, 0, 2}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.date << " " << c.days);
    if (c.mode != 3) list->ClearData();  // as the panel does before each query
    EXPECT_EQ(c.read, list->SetQuery(symbol, c.date, c.days, c.mode));
    EXPECT_EQ(c.live, list->GetLiveCount());
    EXPECT_EQ(c.stock, list->GetItemCount() - list->GetLiveCount());
    EXPECT_EQ(c.modeAfter, list->GetMode());
  }
  // Asked again unchanged, the stock news read are those held: nothing new, the rows kept.
  list->ClearData();
  ASSERT_TRUE(list->SetQuery(symbol, "20250307", 4, 1));
  EXPECT_FALSE(list->SetQuery(symbol, "20250307", 4, 1));
  EXPECT_EQ(12, list->GetItemCount());
}

}  // namespace
