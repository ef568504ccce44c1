// The K-line pane's symbol title and news: the hovered title, the trading mark's badge, the alert
// mark that opens the alert bar, and the news slot's headlines, their mouse and their scrolling.
#include "miratholm/chart/kline/KChartPaneFixture_test.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/quote/news/CNewsCage.h"
#include "platform/mfc/CDC.h"

namespace {

// The news slot lists the stock news of the chart's symbol for the newest bar: the days after the
// bar before it (Friday 03/07) up to today, Monday 03/10.
TEST_F(KChartPaneTest, TheNewsSlotListsTheSymbolsHeadlines) {
  auto news = [](int id, int date, int time, const char* title, const char* symbols) {
    QuoteNews n;
    n.id = id;
    n.date = date;
    n.time = time;
    n.provider = "CNA";
    n.title = title;
    n.symbols = symbols;
    return n;
  };
  src_.AddNews(news(1, 20250308, 93000, "TSMC raises its outlook", "2330.TW"), "one");
  src_.AddNews(news(5, 20250307, 93000, "TSMC on the bar before", "2330.TW"), "five");
  src_.AddNews(news(2, 20250310, 101500, "TSMC board meets", "2330.TW,2317.TW"), "two");
  src_.AddNews(news(3, 20250306, 110000, "Hon Hai ships", "2317.TW"), "three");
  src_.AddNews(news(4, 20230102, 90000, "An old TSMC story", "2330.TW"), "four");
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_STREQ("2330.TW", list->GetSymbol());
  ASSERT_EQ(2, list->GetItemCount());
  // The days the news cache holds are listed from the providers' live headlines.
  EXPECT_EQ(2, list->GetLiveCount());
  std::vector<std::string> rows;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    CString time, title;
    ASSERT_TRUE(list->GetItemTexts(i, &time, &title));
    rows.push_back(std::string(time) + " " + std::string(title));
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ("03/08 09:30 TSMC raises its outlook", rows[0]);
  EXPECT_EQ("03/10 10:15 TSMC board meets", rows[1]);
  // Two rows fit: no scroll bar.
  ASSERT_NE(nullptr, chart->GetNewsScrollBar());
  EXPECT_FALSE(chart->GetNewsScrollBar()->IsWindowVisible());
  {
    // The time column begins right after the marker column, as wide as ">>" in the list's font.
    list->Invalidate();
    list->UpdateWindow();
    CClientDC dc(list);
    CFontSelector fs(&dc, pane_->settings.GetFont(0)->GetFont());
    const int marker = static_cast<int>(dc.GetTextExtent(">>").cx);
    int row = -1, column = -1, x = 0;
    while (x < 100 && !(list->HitTest(CPoint(x, list->GetRowHeight() / 2), &row, &column) && column == 1)) ++x;
    EXPECT_EQ(marker, x);
  }
  list->ScrollBy(6);
  EXPECT_EQ(1, list->GetSelectedItem());
  Pump();
  // A click on a headline has the main frame show its article; Enter the selected one's.
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CString time0, title0, time1, title1;
  ASSERT_TRUE(list->GetItemTexts(0, &time0, &title0));
  ASSERT_TRUE(list->GetItemTexts(1, &time1, &title1));
  CPoint first(20, list->GetRowHeight() / 2);
  list->ClientToScreen(&first);
  HeadlessClick(first.x, first.y);
  Pump();
  EXPECT_EQ(0, list->GetSelectedItem());
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(2u, host_.frame.titles.size());
  EXPECT_EQ(std::string(title0), host_.frame.titles[0]);
  EXPECT_EQ(std::string(title1), host_.frame.titles[1]);
  // Enter on the chart selects the next area and goes on to the headlines, opening the selected
  // one as well.
  const int area = chart->GetSelectedArea();
  chart->OnChartKey(VK_RETURN, 1, 0);
  EXPECT_NE(area, chart->GetSelectedArea());
  ASSERT_EQ(3u, host_.frame.titles.size());
  EXPECT_EQ(std::string(title1), host_.frame.titles[2]);
  host_.frame.DestroyWindow();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-news.png").c_str()));
  }
}

// Hovering the symbol title underlines it; moving off ends it. The title is as wide as the symbol's
// name in the larger label font, so the quote texts after it in the band are not part of it.
TEST_F(KChartPaneTest, HoveringTheSymbolTitleMarksIt) {
  CTAChartWnd* chart = OpenOnDays(60);
  ASSERT_NE(nullptr, chart);
  const RECT title = chart->GetSymbolRect(), band = chart->GetQuoteRect();
  ASSERT_LT(title.left, title.right);
  CClientDC dc(chart);
  CFontRef* large = chart->GetModeData()->GetLargerFont(0);
  ASSERT_NE(nullptr, large);
  CString name;
  FormatSymbolName(&name, "2330.TW", "", chart->GetModeData()->GetShowSymbolID());
  EXPECT_EQ(title.left + large->CalcTextSizeCached(&dc, name).cx, title.right);
  ASSERT_LT(title.right + 4, band.right);
  chart->OnHover(title.right + 2, (title.top + title.bottom) / 2);
  EXPECT_FALSE(chart->IsSymbolHovered());
  chart->OnHover(title.left + 2, (title.top + title.bottom) / 2);
  EXPECT_TRUE(chart->IsSymbolHovered());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-hover.png").c_str()));
  }
  RECT area;
  chart->GetAreaRectByIndex(0, &area);
  chart->OnHover((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  EXPECT_FALSE(chart->IsSymbolHovered());
}

// A halted symbol or one under attention or disposition shows its badge at the quote band's left
// with its tip, and the symbol title moves right past it; a symbol trading normally has none.
TEST_F(KChartPaneTest, TheTradingMarkShowsItsBadgeBeforeTheSymbolTitle) {
  CTAChartWnd* chart = OpenOnDays(60);
  ASSERT_NE(nullptr, chart);
  const RECT plain = chart->GetSymbolRect();
  const struct {
    int8_t state;
    char notice;
    bool badge;
  } cases[] = {{QUOTE_STATE_OPEN, 0, false}, {QUOTE_STATE_HALTED, 0, true}, {QUOTE_STATE_OPEN, '1', true},
               {QUOTE_STATE_OPEN, '2', true}, {QUOTE_STATE_OPEN, 0, false}};
  for (const auto& c : cases) {
    src_.State(sym_, c.state);
    src_.Notice(sym_, c.notice);
    Pump();
    chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT b = chart->GetBadgeRect(), title = chart->GetSymbolRect();
    SCOPED_TRACE(testing::Message() << int(c.state) << " " << int(c.notice));
    EXPECT_EQ(c.badge, b.right > b.left);
    EXPECT_EQ(c.badge, !chart->GetBadgeTipText().IsEmpty());
    if (!c.badge) {
      EXPECT_EQ(plain.left, title.left);
      continue;
    }
    EXPECT_EQ(b.right - b.left, b.bottom - b.top) << "a square";
    EXPECT_EQ(plain.left + (b.right - b.left) + 8, title.left);
    const POINT mid{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    TOOLINFOA ti{};
    EXPECT_EQ(1, chart->OnToolHitTest(CPoint(mid), &ti));
    EXPECT_NE(1, chart->OnToolHitTest(CPoint(title.left + 2, mid.y), &ti));
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep && c.notice == '1') {
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-badge.png").c_str()));
    }
  }
}

// The frame's alert bar as the alert manager drives it: the symbol it was opened on.
struct AlertBar : IAlertInspectSink, IQuoteAlertBarSource {
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL show) override { shown = show; }
  void ClearList() override {}
  void SetSymbol(const CString& s) override { symbol = s; }
  CString GetSymbol() override { return symbol; }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  IAlertInspectSink* GetAlertBar(CWnd*) override { return present ? this : nullptr; }
  CString symbol;
  BOOL shown = FALSE;
  bool present = false;
};

// Under the alert manager the chart registers its symbol's mark beside the title once the frame
// has an alert bar; the manager paints it in the alert's colour and a click on it opens the bar
// on the symbol, not the symbol's link to the page; a new symbol takes the registration along.
TEST_F(KChartPaneTest, TheSymbolsAlertMarkOpensTheAlertBar) {
  alertmarktest::AlertList alerts;
  AlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  alerts.Fire("2330.TW", 1, 1);
  CTAChartWnd* chart = OpenOnDays(60);
  ASSERT_NE(nullptr, chart);
  auto redraw = [&] { chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  redraw();
  EXPECT_TRUE(chart->GetAlertItem().strSymbol.IsEmpty()) << "no alert bar";
  bar.present = true;
  redraw();
  const AlertSymbolItem item = chart->GetAlertItem();
  EXPECT_EQ(CString("2330.TW"), item.strSymbol);
  const RECT m = item.rect;
  ASSERT_LT(m.left, m.right);
  const POINT mid{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
  HDC dc = ::GetDC(chart->m_hWnd);
  EXPECT_EQ(AlertMarkColor(1), ::GetPixel(dc, m.left + 2, m.top + 2));
  ::ReleaseDC(chart->m_hWnd, dc);
  chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  Pump();
  EXPECT_EQ(CString("2330.TW"), bar.symbol);
  EXPECT_TRUE(bar.shown);

  ASSERT_TRUE(pane_->ChangeSymbol("2317.TW", TRUE));
  Pump();
  chart = Chart();
  redraw();
  EXPECT_EQ(CString("2317.TW"), chart->GetAlertItem().strSymbol);
  EXPECT_FALSE(GetIKelvoSymbolAlertMgr()->HasAlert("2317.TW"));
}

// More headlines than rows: the list gets its scroll bar, which moves the rows and follows the
// keys.
TEST_F(KChartPaneTest, TheNewsSlotScrollsItsHeadlinesByItsBar) {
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
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  CFlatScrollbar* bar = chart->GetNewsScrollBar();
  ASSERT_NE(nullptr, list);
  ASSERT_NE(nullptr, bar);
  ASSERT_GT(list->GetItemCount(), list->GetVisibleRows());
  EXPECT_TRUE(bar->IsWindowVisible());
  RECT lr, br;
  list->GetWindowRect(&lr);
  bar->GetWindowRect(&br);
  EXPECT_EQ(lr.right, br.left);
  chart->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  EXPECT_EQ(1, list->GetTopItem());
  EXPECT_EQ(1, bar->GetScrollPos());
  chart->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  EXPECT_EQ(5, list->GetTopItem());
  // The keys move the selection and the bar with it.
  for (int i = 0; i < list->GetItemCount(); ++i) list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list->GetItemCount() - 1, list->GetSelectedItem());
  EXPECT_EQ(list->GetTopItem(), bar->GetScrollPos());
  EXPECT_EQ(list->GetItemCount() - list->GetVisibleRows(), list->GetTopItem());
  // The main frame's second full-screen mode shows no bar (the list takes the whole panel) and
  // no selection marker (its column keeps the grid's least width of 10 pixels before the time).
  auto* panel = dynamic_cast<CTANewsPanelWnd*>(chart->GetDlgItem(9090));
  ASSERT_NE(nullptr, panel);
  host_.fullScreen2 = true;
  panel->RecalcLayout();
  list->UpdateWindow();
  EXPECT_FALSE(bar->IsWindowVisible());
  RECT pr;
  panel->GetClientRect(&pr);
  list->GetWindowRect(&lr);
  EXPECT_EQ(pr.right, lr.right - lr.left);
  int column = -1;
  EXPECT_FALSE(list->HitTest(POINT{9, list->GetRowHeight() / 2}, nullptr, &column));
  EXPECT_TRUE(list->HitTest(POINT{10, list->GetRowHeight() / 2}, nullptr, &column));
  EXPECT_EQ(1, column);
  host_.fullScreen2 = false;
  panel->RecalcLayout();
  list->UpdateWindow();
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_FALSE(list->HitTest(POINT{1, list->GetRowHeight() / 2}, nullptr, nullptr));
}

// The headlines sit in their own window, 2 pixels inside the news area, the list over its whole
// width while every row fits; the chart's Up and Down keys move their selection. Hidden, the
// slot leaves the window an empty rectangle.
TEST_F(KChartPaneTest, TheNewsPanelHoldsTheHeadlinesInTheNewsArea) {
  for (int i = 0; i < 2; ++i) {
    QuoteNews n;
    n.id = i + 1;
    n.date = 20250310 - i;
    n.time = 90000;
    n.provider = "CNA";
    n.title = "TSMC headline " + std::to_string(i);
    n.symbols = "2330.TW";
    src_.AddNews(n, "text");
  }
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  auto* panel = dynamic_cast<CTANewsPanelWnd*>(chart->GetDlgItem(9090));
  ASSERT_NE(nullptr, panel);
  ASSERT_EQ(&panel->GetList(), chart->GetNewsList());
  EXPECT_EQ(panel->GetList().m_hWnd, panel->GetDlgItem(9093)->GetSafeHwnd());
  RECT pr, lr;
  panel->GetWindowRect(&pr);
  chart->ScreenToClient(&pr);
  const RECT news = chart->GetNewsRect();
  EXPECT_EQ((std::vector<LONG>{news.left + 2, news.top + 2, news.right - 2, news.bottom - 2}),
            (std::vector<LONG>{pr.left, pr.top, pr.right, pr.bottom}));
  panel->GetList().GetWindowRect(&lr);
  panel->ScreenToClient(&lr);
  EXPECT_EQ(pr.right - pr.left, lr.right - lr.left);
  EXPECT_FALSE(panel->GetScrollBar().IsWindowVisible());
  ASSERT_EQ(2, panel->GetList().GetItemCount());
  EXPECT_EQ(0, panel->GetList().GetSelectedItem());
  EXPECT_TRUE(chart->OnChartKey(VK_DOWN, 1, 0));
  EXPECT_EQ(1, panel->GetList().GetSelectedItem());
  EXPECT_TRUE(chart->OnChartKey(VK_UP, 1, 0));
  EXPECT_EQ(0, panel->GetList().GetSelectedItem());
  // Printed, the chart carries the headlines' rows at their place.
  {
    RECT client;
    chart->GetClientRect(&client);
    CDC dc;
    CBitmap bm;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
    CBitmap* old = dc.SelectObject(&bm);
    chart->Print(&dc, 1);
    const int row = panel->GetList().GetRowHeight();
    EXPECT_EQ(host_.scheme.GetColor(59), dc.GetPixel(pr.right - 4, pr.top + row + row / 2));
    dc.SelectObject(old);
  }
  chart->GetModeData()->GetSubChartSetting(8, 5)->SetShown(FALSE);
  chart->OnIndicatorChanged();
  panel->GetWindowRect(&pr);
  EXPECT_EQ(0, pr.right - pr.left);
  EXPECT_FALSE(chart->OnChartKey(VK_DOWN, 1, 0));
  // Left scrolls in both key layouts; only the second answers for it.
  for (const int layout : {0, 1}) {
    GetSysParam().SetKeyBoardType(layout);
    EXPECT_EQ(layout == 1, chart->OnChartKey(VK_LEFT, 1, 0) != FALSE) << layout;
  }
  GetSysParam().SetKeyBoardType(0);
}

// A headline is clickable on its time and on its title's text (a title cut short on its whole
// cell); the row under the mouse is underlined until the mouse leaves the list, and a press in
// the list selects the news area of the chart.
TEST_F(KChartPaneTest, TheHeadlinesAnswerTheMouseOnTheirTextsAndUnderlineTheRowUnderIt) {
  const std::string longTitle(200, 'W');
  const char* titles[] = {"TSMC", longTitle.c_str()};
  for (int i = 0; i < 2; ++i) {
    QuoteNews n;
    n.id = i + 1;
    n.date = 20250310 - i;
    n.time = 90000;
    n.provider = "CNA";
    n.title = titles[i];
    n.symbols = "2330.TW";
    src_.AddNews(n, "text");
  }
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2, list->GetItemCount());
  list->UpdateWindow();
  int shortRow = -1;
  for (int i = 0; i < 2; ++i) {
    CString time, title;
    ASSERT_TRUE(list->GetItemTexts(i, &time, &title));
    if (title == "TSMC") shortRow = i;
  }
  ASSERT_GE(shortRow, 0);
  const int longRow = 1 - shortRow;
  RECT client;
  list->GetClientRect(&client);
  const int h = list->GetRowHeight();
  const int right = client.right - 3;
  struct Case {
    int row, x;
    BOOL hit;
    int column;
  } cases[] = {
      {shortRow, 1, FALSE, 0},       // the selection marker's column
      {shortRow, right, FALSE, 0},   // past the short title's text
      {longRow, right, TRUE, 2},     // a title cut short: its whole cell
  };
  for (const Case& c : cases) {
    int row = -1, column = -1;
    EXPECT_EQ(c.hit, list->HitTest(POINT{c.x, c.row * h + h / 2}, &row, &column)) << c.row << " " << c.x;
    if (c.hit) {
      EXPECT_EQ((std::vector<int>{c.row, c.column}), (std::vector<int>{row, column}));
    }
  }
  EXPECT_FALSE(list->HitTest(POINT{right, 2 * h + h / 2}, nullptr, nullptr)) << "no headline in the third row";
  // The time and the short title's first letter are hits in their columns.
  int timeColumn = -1, titleColumn = -1;
  int x = 1;
  for (; x < right && timeColumn < 0; ++x) list->HitTest(POINT{x, shortRow * h + h / 2}, nullptr, &timeColumn);
  EXPECT_EQ(1, timeColumn);
  for (; x < right && titleColumn != 2; ++x) list->HitTest(POINT{x, shortRow * h + h / 2}, nullptr, &titleColumn);
  EXPECT_EQ(2, titleColumn);
  // Hovered, then left.
  CPoint over(right, longRow * h + h / 2);
  list->ClientToScreen(&over);
  HeadlessMouseMove(over.x, over.y);
  Pump();
  EXPECT_EQ(longRow, list->GetHoverRow());
  CPoint away(5, 5);
  chart->ClientToScreen(&away);
  HeadlessMouseMove(away.x, away.y);
  Pump();
  list->SendMessage(WM_TIMER, CTANewsListWnd::kHoverTimer, 0);
  EXPECT_EQ(-1, list->GetHoverRow());
  // A press on a headline selects it and the news area.
  chart->SelectNextArea(TRUE);
  ASSERT_NE(chart->GetAreaCount() - 1, chart->GetSelectedArea());
  HeadlessClick(over.x, over.y);
  Pump();
  EXPECT_EQ(longRow, list->GetSelectedItem());
  EXPECT_EQ(chart->GetAreaCount() - 1, chart->GetSelectedArea());
}

// A headline announced while the list is shown joins it, newest first; the headline the user
// selected stays selected where it now stands.
TEST_F(KChartPaneTest, AnAnnouncedHeadlineKeepsTheSelectedOneSelected) {
  auto news = [](int id, int date, int time, const char* title) {
    QuoteNews n;
    n.id = id;
    n.date = date;
    n.time = time;
    n.provider = "CNA";
    n.title = title;
    n.symbols = "2330.TW";
    return n;
  };
  src_.AddNews(news(1, 20250308, 93000, "TSMC raises its outlook"), "one");
  src_.AddNews(news(2, 20250309, 101500, "TSMC board meets"), "two");
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  ASSERT_NE(nullptr, list);
  ASSERT_EQ(2, list->GetItemCount());
  list->ScrollBy(6);
  ASSERT_EQ(1, list->GetSelectedItem());
  CString time, selected;
  ASSERT_TRUE(list->GetItemTexts(1, &time, &selected));
  const QuoteNews fresh = news(3, kToday, 110000, "TSMC ships a new node");
  src_.AddNews(fresh, "three");
  src_.PushNews(fresh);
  for (int i = 0; i < 5; ++i) Pump();
  ASSERT_EQ(3, list->GetItemCount());
  CString now;
  ASSERT_TRUE(list->GetItemTexts(list->GetSelectedItem(), &time, &now));
  EXPECT_EQ(selected, now);
}

}  // namespace

namespace {

// The last day of the panel's query: the day it names.
int QueryLastDay(CTANewsPanelWnd* panel) { return std::atoi(panel->GetQueryDate()); }

}  // namespace

// A directory's or a provider's notice of a later news day than the quote's moves the news
// slot's query on to it: the newest bar's days then end on the news day.
TEST_F(KChartPaneTest, AProvidersNewsDayMovesTheNewsQueryOn) {
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  auto* panel = dynamic_cast<CTANewsPanelWnd*>(chart->GetDlgItem(9090));
  ASSERT_NE(nullptr, panel);
  const struct {
    const char* code;
    const char* day;
    int date;
  } kCases[] = {{"CNA", "20250311", 20250311}, {"", "20250311", 20250311}, {"CNA", "2025031x", 0},
                {"LONGER", "20250311", 0},     {"CNA", "", 0}};
  for (const auto& c : kCases) {
    HalpNotifyRecord rec;
    rec.Clear();
    std::memcpy(rec.data, c.code, std::strlen(c.code));
    std::memcpy(rec.data + 5, c.day, std::strlen(c.day));
    EXPECT_EQ(c.date, NoticeNewsDate(reinterpret_cast<const char*>(rec.data))) << c.code << " " << c.day;
  }
  ASSERT_EQ(kToday, QueryLastDay(panel));
  // Each kind names a later day than the one before.
  const struct {
    int kind;
    const char* code;
    const char* day;
  } kNotices[] = {{HALPS_NEWSDIRECTORY, "", "20250311"},
                  {HALPS_NEWSPROVIDERS, "CNA", "20250312"},
                  {HALPS_NEWSPROVIDER, "CNA", "20250313"}};
  for (const auto& n : kNotices) {
    HalpNotifyRecord rec;
    rec.Clear();
    std::memcpy(rec.data, n.code, std::strlen(n.code));
    std::memcpy(rec.data + 5, n.day, 8);
    chart->OnDataNotify(n.kind, &rec, 0);
    EXPECT_EQ(std::atoi(n.day), QueryLastDay(panel)) << n.kind;
  }
}

// News a provider already filed under a later day than the quote's belongs to the newest bar:
// its query runs on to the providers' last news day, however the notices were missed.
TEST_F(KChartPaneTest, TheProvidersLastNewsDayEndsTheNewestBarsQuery) {
  QuoteNews n;
  n.id = 1;
  n.date = 20250312;
  n.time = 80000;
  n.provider = "CNA";
  n.title = "TSMC before the open";
  n.symbols = "2330.TW";
  src_.AddNews(n, "one");
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  auto* panel = dynamic_cast<CTANewsPanelWnd*>(chart->GetDlgItem(9090));
  ASSERT_NE(nullptr, panel);
  // Friday's bar is the one before: the days from Saturday 03/08 on, two more than to today,
  // ending on the providers' last news day.
  EXPECT_STREQ("20250312", panel->GetQueryDate());
  EXPECT_EQ(5, panel->GetQueryDays());
  EXPECT_EQ(20250312, QueryLastDay(panel));
}

// A change of the news directory reads the providers' headlines of the query again (the stock
// news archive stays as read): a headline the news cache took since then joins the news slot.
TEST_F(KChartPaneTest, ADirectoryChangeReadsTheProvidersHeadlinesAgain) {
  auto news = [](int id, int time, const char* title) {
    QuoteNews n;
    n.id = id;
    n.date = kToday;
    n.time = time;
    n.provider = "CNA";
    n.title = title;
    n.symbols = "2330.TW";
    return n;
  };
  src_.AddNews(news(1, 93000, "TSMC opens higher"), "one");
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  auto* panel = dynamic_cast<CTANewsPanelWnd*>(chart->GetDlgItem(9090));
  ASSERT_NE(nullptr, list);
  ASSERT_NE(nullptr, panel);
  ASSERT_EQ(1, list->GetLiveCount());
  ASSERT_NE(1, list->GetMode()) << "today's bar reads the providers' news";
  // The cache reads its providers anew, as the stock manager has it do before the panes hear.
  src_.AddNews(news(2, 101500, "TSMC board meets"), "two");
  CStockMgr* mgr = CStockMgr::Get();
  ASSERT_TRUE(mgr && mgr->GetNewsCage());
  HalpNotifyRecord rec;
  rec.Clear();
  std::memcpy(rec.data + 5, "20250310", 8);
  ASSERT_TRUE(mgr->GetNewsCage()->OnNotify(HALPS_NEWSDIRECTORY, rec.data));
  EXPECT_TRUE(panel->OnDataNotify(HALPS_NEWSDIRECTORY, rec.data));
  EXPECT_EQ(2, list->GetLiveCount());
  // Told again with nothing new, the rows stay as they are.
  EXPECT_FALSE(panel->OnDataNotify(HALPS_NEWSDIRECTORY, rec.data));
}
