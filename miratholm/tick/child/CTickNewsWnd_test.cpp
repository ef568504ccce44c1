// The tick pane's news list: the date ranges of the live news and the history, and the window
// made from its kind listing the symbol's headlines of a fixture market, newest first, opening
// one in the frame's article window.
#include "miratholm/tick/child/CTickNewsWnd.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/news/CNewsCage.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CTickNewsHeadlineGrid.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

QuoteNews Headline(int id, int time, const char* title, const char* symbols) {
  QuoteNews n;
  n.id = id;
  n.date = 20260601;
  n.time = time;
  n.provider = "CNA";
  n.category = "01";
  n.title = title;
  n.symbols = symbols;
  return n;
}

struct RecordingFrame : CFrameWnd {
  std::vector<std::string> titles;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_SHOW_NEWS_ARTICLE && wp) {
      titles.emplace_back(reinterpret_cast<const NewsHeader*>(wp)->szTitle);
      return 1;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
  }

 protected:
  void PostNcDestroy() override {}
};

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class TickNewsTest : public pane_test::Fixture<pane_test::Host<RecordingFrame>> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    market_.SetDate(20260601);
    market_.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    for (int i = 1; i <= 4; ++i)
      market_.AddNews(Headline(i, 90000 + i * 100, ("tsmc " + std::to_string(i)).c_str(), "2330.TW"),
                      "body");
    market_.AddNews(Headline(9, 93000, "other symbol", "2317.TW"), "body");
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("ticknews", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&market_));
    mgr_->GetNewsCage()->ReloadProviders(nullptr);
    Pump();
    ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    if (host_.frame.m_hWnd) host_.frame.DestroyWindow();
    StopAll(nullptr);
  }
  void Open() {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindNews);
    CUIntArray kinds;
    kinds.Add(kTickKindNews);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CTickNewsWnd* News() { return dynamic_cast<CTickNewsWnd*>(pane_->GetChild(kTickKindNews)); }

  CHalpTestSource market_;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(TickNewsDates, LiveNewsAndHistoryShareTheMonth) {
  struct Case {
    const char *newest, *first;
    const char *liveFrom, *liveTo, *historyFrom;
    int historyDays;
  } cases[] = {
      {"20250331", "20250320", "20250320", "20250331", "20250319", 19},  // 11 live days, 20 more
      {"20250331", "20250219", "20250301", "20250331", "", 0},           // live news beyond the month
      {"20250331", "20250228", "20250228", "20250331", "", 0},           // exactly 31 days apart
      {"20250331", "", "20250331", "20250331", "20250330", 30},          // no live news date
      {"20250301", "20250301", "20250301", "20250301", "20250228", 30},  // over a month's end
  };
  for (const Case& c : cases) {
    const TickNewsDates d = AdjustTickNewsDates(c.newest, c.first);
    EXPECT_EQ(c.liveFrom, std::string(d.liveFrom.GetString())) << c.first;
    EXPECT_EQ(c.liveTo, std::string(d.liveTo.GetString())) << c.first;
    EXPECT_EQ(c.historyFrom, std::string(d.historyFrom.GetString())) << c.first;
    EXPECT_EQ(c.historyDays, d.historyDays) << c.first;
  }
  EXPECT_EQ("0", std::string(AdjustTickNewsDates("0", "").liveFrom.GetString()));  // no date: nothing moves
  EXPECT_EQ("2025x301", std::string(TickNewsDayBefore("2025x301").GetString()));
}

TEST_F(TickNewsTest, ListsTheSymbolsHeadlinesAndOpensOne) {
  Open();
  CTickNewsWnd* w = News();
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(w->m_hWnd);
  const auto& rows = w->GetRows();
  ASSERT_EQ(4u, rows.size());
  EXPECT_EQ("tsmc 4", std::string(rows[0].title.GetString()));  // newest first
  EXPECT_EQ("06/01 09:04", std::string(rows[0].time.GetString()));
  EXPECT_EQ("tsmc 1", std::string(rows[3].title.GetString()));
  EXPECT_EQ(0, w->GetSelectedRow());  // the first headline starts selected
  w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  w->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(1u, host_.frame.titles.size());
  EXPECT_EQ("tsmc 3", host_.frame.titles[0]);
  EXPECT_FALSE(w->OpenRow(4));
}

// A headline pushed while the window is open goes on top when it is the symbol's; another
// symbol's leaves the rows as they are.
TEST_F(TickNewsTest, APushedHeadlineOfTheSymbolGoesOnTop) {
  Open();
  CTickNewsWnd* w = News();
  ASSERT_NE(nullptr, w);
  ASSERT_EQ(4u, w->GetRows().size());
  market_.PushNews(Headline(10, 91500, "other pushed", "2317.TW"));
  Pump();
  EXPECT_EQ(4u, w->GetRows().size());
  market_.PushNews(Headline(11, 92000, "tsmc pushed", "2330.TW"));
  Pump();
  ASSERT_EQ(5u, w->GetRows().size());
  EXPECT_EQ("tsmc pushed", std::string(w->GetRows()[0].title.GetString()));
  EXPECT_EQ("tsmc 4", std::string(w->GetRows()[1].title.GetString()));
  EXPECT_EQ(0, w->GetTopRow());  // the view stays at the top
}

TEST(TickNewsGrid, NavigationCommands) {
  struct Case {
    int cmd, pos, n, v, s, t;
    int wantS, wantT;
  } cases[] = {
      {kNewsDown, 0, 5, 3, 4, 2, 4, 2},          // the last headline stays selected
      {kNewsDown, 0, 20, 3, 19, 5, 19, 17},      // ... and is brought into view
      {kNewsDown, 0, 20, 3, 4, 2, 5, 3},         // from the last shown line the view follows
      {kNewsDown, 0, 20, 3, 9, 2, 10, 8},        // a selection below the view is shown
      {kNewsUp, 0, 20, 3, 0, 4, 0, 0},           // on the first headline the view goes home
      {kNewsUp, 0, 20, 3, 5, 5, 4, 4},           // from the first shown line
      {kNewsUp, 0, 20, 3, 2, 6, 1, 1},           // from above the view
      {kNewsPageDown, 0, 5, 10, 0, 0, 4, 0},     // fewer headlines than lines
      {kNewsPageDown, 0, 20, 5, 12, 12, 17, 15}, // near the end
      {kNewsPageDown, 0, 20, 5, 2, 2, 7, 7},
      {kNewsPageUp, 0, 20, 5, 3, 3, 0, 0},
      {kNewsScrollPageDown, 0, 20, 5, 0, 12, 0, 15},
      {kNewsScrollLineDown, 0, 20, 5, 0, 15, 0, 15},
      {kNewsScrollTo, 40, 20, 5, 0, 0, 0, 15},
      {kNewsScrollTo, -1, 20, 5, 0, 3, 0, 3},
      {kNewsEnd, 0, 3, 5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int s = c.s, t = c.t;
    TickNewsNavigate(c.cmd, c.pos, c.n, c.v, &s, &t);
    EXPECT_EQ(c.wantS, s) << c.cmd << " n=" << c.n << " s=" << c.s;
    EXPECT_EQ(c.wantT, t) << c.cmd << " n=" << c.n << " t=" << c.t;
  }
}

TEST(TickNewsGrid, TipTextIsCutTo79Characters) {
  CTickNewsWnd::Row r;
  std::memcpy(r.header.szDate, "20260601", 9);
  std::memcpy(r.header.szTime, "093000", 7);
  r.title = CString('x', 120) + "  ";
  const CString tip = TickNewsTipText(r);
  EXPECT_EQ(79, tip.GetLength());
  EXPECT_EQ("06/01 09:30 xx", std::string(tip.Left(14).GetString()));
  r.title = "short  ";
  EXPECT_EQ("06/01 09:30 short", std::string(TickNewsTipText(r).GetString()));
}

TEST_F(TickNewsTest, HoverLightsALinkAndAClickOpensTheHeadline) {
  Open();
  CTickNewsWnd* w = News();
  ASSERT_NE(nullptr, w);
  CTickNewsHeadlineGridWnd* g = w->GetGrid();
  ASSERT_TRUE(g && g->m_hWnd);
  g->Invalidate();
  g->UpdateWindow();
  Pump();
  CGridColumn time, title;
  ASSERT_TRUE(g->GetColumnInfo(1, &time) && g->GetColumnInfo(2, &title));
  const int y = g->GetRowHeight() + g->GetRowHeight() / 2;  // the second line
  EXPECT_EQ(1, g->HitTestLink(CPoint(time.rect.left + 2, y)));
  EXPECT_EQ(-1, g->HitTestLink(CPoint(title.rect.right - 2, y)));  // right of the title's text
  EXPECT_EQ(-1, g->HitTestLink(CPoint(2, y)));                      // the marker column
  g->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(time.rect.left + 2, y));
  EXPECT_EQ(1, g->GetHoverRow());
  g->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.rect.left + 2, y));
  EXPECT_EQ(1, g->GetSelectedRow());
  ASSERT_EQ(1u, host_.frame.titles.size());
  EXPECT_EQ("tsmc 3", host_.frame.titles[0]);
  g->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, y));  // the marker column opens nothing
  EXPECT_EQ(1u, host_.frame.titles.size());
}

// The tip of a headline answers both forms of the request, each in its own layout; an id past
// the list gets an empty text.
TEST_F(TickNewsTest, TheTipAnswersTheNarrowAndTheWideRequest) {
  Open();
  CTickNewsWnd* w = News();
  ASSERT_NE(nullptr, w);
  CTickNewsHeadlineGridWnd* g = w->GetGrid();
  ASSERT_TRUE(g && g->m_hWnd);
  for (const UINT_PTR id : {UINT_PTR{1}, UINT_PTR{7}}) {
    const std::string expected = id == 1 ? "06/01 09:03 tsmc 3" : "";
    NMTTDISPINFOW wide{};
    wide.hdr.hwndFrom = g->m_hWnd;
    wide.hdr.idFrom = id;
    wide.hdr.code = TTN_NEEDTEXTW;
    std::fill(std::begin(wide.szText), std::end(wide.szText), L'x');
    g->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(std::wstring(expected.begin(), expected.end()), std::wstring(wide.szText)) << id;
    EXPECT_EQ(nullptr, wide.hinst) << "the fields behind the text stay untouched";
    NMTTDISPINFOA narrow{};
    narrow.hdr.hwndFrom = g->m_hWnd;
    narrow.hdr.idFrom = id;
    narrow.hdr.code = TTN_NEEDTEXTA;
    g->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
    EXPECT_EQ(expected, std::string(narrow.szText)) << id;
  }
}

// More headlines than the list shows: the scroll bar takes the right 15 pixels of the window
// and the grid the rest, from the window's corner.
TEST_F(TickNewsTest, AFullListPutsTheScrollBarBesideTheGrid) {
  for (int i = 10; i < 60; ++i)
    market_.AddNews(Headline(i, 80000 + i * 100, ("tsmc " + std::to_string(i)).c_str(), "2330.TW"), "body");
  mgr_->GetNewsCage()->ReloadProviders(nullptr);
  Pump();
  Open();
  CTickNewsWnd* w = News();
  ASSERT_NE(nullptr, w);
  ASSERT_GT(static_cast<int>(w->GetRows().size()), w->GetVisibleRows());
  CRect client;
  w->GetClientRect(&client);
  CWnd* bar = w->GetDlgItem(9101);
  ASSERT_NE(nullptr, bar);
  EXPECT_TRUE(bar->IsWindowVisible());
  CRect r;
  bar->GetWindowRect(&r);
  w->ScreenToClient(&r);
  EXPECT_EQ(CRect(client.right - 15, 0, client.right, client.bottom), r);
  w->GetGrid()->GetWindowRect(&r);
  w->ScreenToClient(&r);
  EXPECT_EQ(CRect(0, 0, client.right - 15, client.bottom), r);
}
