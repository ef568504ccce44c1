// The news windows on the headless display over a real stock manager and a test market's news:
// the list navigation, the news bar's ten newest filtered headlines as the market announces
// them, the news pane's list, article and ticker in order, its provider filter, the article page
// and the mail program's arguments.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/news/NewsBar.h"
#include "miratholm/quote/news/NewsTestMarket.h"
#include "miratholm/news/NewsPane.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// The market's headlines are of one day.
QuoteNews News(int id, int time, const char* provider, const char* category, const char* title,
               const char* symbols = "") {
  return newstest::News(id, 20260601, time, provider, category, title, symbols);
}

std::vector<std::string> Titles(const CNewsHeadlineList* list) {
  std::vector<std::string> out;
  NEWS_HEADER h;
  for (int i = 0; list && i < list->GetCount(); ++i)
    if (list->GetHeader(i, &h)) out.emplace_back(h.szTitle);
  return out;
}

// The owner frame records the articles it is asked to show.
struct RecordingFrame : CFrameWnd {
  std::vector<std::string> shown;
  std::vector<UINT> commands;
  void PostNcDestroy() override {}
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_COMMAND) commands.push_back(LOWORD(wp));
    if (msg == WM_SHOW_NEWS_ARTICLE && wp) {
      shown.emplace_back(reinterpret_cast<const NewsHeader*>(wp)->szTitle);
      return 1;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
  }
};

TEST(NewsNavigate, KeysAndScrollBarMoveSelectionAndTop) {
  struct Case {
    int code, pos, n, v, s, t, wantS, wantT;
  };
  const std::vector<Case> cases = {
      {6, 0, 10, 3, 0, 0, 3, 3},   // page down from the first
      {6, 0, 10, 3, 8, 7, 9, 7},   // page down near the end: the last, the last page full
      {6, 0, 2, 3, 0, 0, 1, 0},    // fewer headlines than rows
      {1, 0, 10, 3, 0, 2, 0, 0},   // up on the first scrolls back to the top
      {1, 0, 10, 3, 5, 5, 4, 4},   // up on the top row scrolls by one
      {2, 0, 10, 3, 4, 2, 5, 3},   // down on the last visible row scrolls by one
      {2, 0, 10, 3, 9, 7, 9, 7},   // down on the last headline does nothing
      {2, 0, 10, 3, 9, 5, 9, 7},   // down on the last headline well below the view brings up the last page
      {2, 0, 10, 3, 9, 6, 9, 7},   // down on the last headline just below the view brings up the last page
      {2, 0, 10, 3, 1, 5, 2, 2},   // down from above the view brings it into view
      {5, 0, 10, 3, 4, 4, 1, 1},   // page up
      {4, 0, 10, 3, 0, 5, 0, 7},   // scroll-bar page down stops at the last page
      {8, 0, 10, 3, 0, 7, 0, 7},   // line down at the end
      {9, 9, 10, 3, 0, 0, 0, 7},   // thumb beyond the last page
      {11, 0, 10, 3, 6, 5, 0, 0},  // newest
  };
  for (const Case& c : cases) {
    int s = c.s, t = c.t;
    NewsNavigate(c.code, c.pos, c.n, c.v, &s, &t);
    EXPECT_EQ(c.wantS, s) << "code " << c.code << " from " << c.s << "/" << c.t;
    EXPECT_EQ(c.wantT, t) << "code " << c.code << " from " << c.s << "/" << c.t;
  }
}

TEST(NewsArticle, PageAndMailArguments) {
  CString empty;
  empty.LoadString(43697);
  EXPECT_NE(CNewsDetailWnd::BuildArticlePage("<S>", "", "<P>&nbsp;</P>").Find(empty), -1);
  EXPECT_EQ(CNewsDetailWnd::BuildArticlePage("<S>", "L", "text"), "<html><head><S></head><body>L <P>text</P></body></html>");
  EXPECT_EQ(CNewsDetailWnd::BuildArticlePage("<S>", "", " <DIV id=z-sjn>x "),
            "<html><head></head><body> <DIV id=z-sjn>x</body></html>")
      << "a styled text keeps its own style";
  // The mail program gets subject and body as arguments of their own: nothing is run through a
  // shell, whatever the title holds.
  const auto args = DesktopMailArguments("a \"b\"; rm -rf ~", "<html>x</html>");
  EXPECT_EQ(args, (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "a \"b\"; rm -rf ~", "--body",
                                            "<html>x</html>"}));
  EXPECT_FALSE(StartDesktopMail({"no-such-mail-program-here"})) << "without a mail program the user is told";
}

class NewsWindowsTest : public pane_test::Fixture<pane_test::Host<RecordingFrame>> {
 protected:
  void SetUp() override {
    market_.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    for (int i = 1; i <= 11; ++i)
      market_.AddNews(News(i, 90000 + i * 100, "CNA", "01", ("cna " + std::to_string(i)).c_str(), "2330.TW"),
                      "body " + std::to_string(i));
    market_.AddNews(News(20, 93000, "MON", "05", "mon one"), "mon body");
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("newswnd", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&market_));
    // The providers set up again over the running library, as after the login's first notice.
    mgr_->GetNewsCage()->ReloadProviders(nullptr);
    Pump();
    ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    if (bar_) bar_->DestroyWindow();
    delete bar_;
    StopAll(pane_);
    host_.frame.DestroyWindow();
  }
  // A headline the market announces (the quote library tells the stock manager, which hands it
  // to the news cage and then to the windows).
  void Announce(int id, int time, const char* provider, const char* title) {
    QuoteNews n = News(id, time, provider, "01", title);
    market_.AddNews(n, "pushed body");
    market_.PushNews(n);
    for (int i = 0; i < 5; ++i) Pump();
  }
  CHalpTestSource market_;
  CNewsBarWnd* bar_ = nullptr;
  CWnd* pane_ = nullptr;
};

TEST_F(NewsWindowsTest, TheBarShowsTheTenNewestOfItsProvidersAsTheyAreAnnounced) {
  bar_ = new CNewsBarWnd;
  CNewsBarModeData settings;
  settings.m_nFilterProvider = 1;
  settings.m_arProvider.Add("CNA");
  settings.SetRows(3);
  ASSERT_TRUE(bar_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 80, parent_.GetSafeHwnd(), nullptr));
  bar_->SetModeData(&settings);
  bar_->Refresh();
  bar_->ReloadAndReset();
  Pump();
  std::vector<std::string> want;
  for (int i = 11; i >= 2; --i) want.push_back("cna " + std::to_string(i));
  EXPECT_EQ(want, Titles(bar_->GetHeadlineList())) << "the ten newest, the other provider's left out";
  EXPECT_GT(bar_->CalcHeight(0), 0);

  Announce(30, 95000, "MON", "mon later");
  EXPECT_EQ(want, Titles(bar_->GetHeadlineList())) << "a provider not chosen changes nothing";
  Announce(31, 95900, "CNA", "cna fresh");
  want.insert(want.begin(), "cna fresh");
  want.pop_back();
  EXPECT_EQ(want, Titles(bar_->GetHeadlineList())) << "the newest at its place, the oldest dropped";
  EXPECT_EQ(0, bar_->Title().Grid().GetSelection());
  // With no headline lit the grid keeps no timer of its own ticking (it looks for the pointer's
  // leaving only while one is lit).
  EXPECT_FALSE(::KillTimer(bar_->Title().Grid().GetSafeHwnd(), CNewsHeadlineGrid::kHoverTimer));

  // Enter opens the selected headline in the main frame's article window.
  bar_->Title().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(1u, host_.frame.shown.size());
  EXPECT_EQ("cna fresh", host_.frame.shown[0]);

  // A category filter with no category chosen lets nothing through.
  settings.m_nFilterCat = 1;
  bar_->SetModeData(&settings);
  bar_->ReloadAndReset();
  EXPECT_TRUE(Titles(bar_->GetHeadlineList()).empty());
}

// A row of the bar is clicked and tipped over its time and title columns only (the stripe column
// at its left opens nothing); the headline under a still pointer is looked for again whenever the
// cursor is asked for.
TEST_F(NewsWindowsTest, TheBarsRowsAreHitOverTheirTimeAndTitleAndTheCursorFindsTheHeadline) {
  bar_ = new CNewsBarWnd;
  CNewsBarModeData settings;
  settings.m_nFilterProvider = 1;
  settings.m_arProvider.Add("CNA");
  settings.SetRows(3);
  ASSERT_TRUE(bar_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 80, parent_.GetSafeHwnd(), nullptr));
  bar_->SetModeData(&settings);
  bar_->Refresh();
  bar_->ReloadAndReset();
  Pump();
  CNewsHeadlineGrid& grid = bar_->Title().Grid();
  grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT stripe, time, title;
  ASSERT_TRUE(grid.GetColumnRect(0, &stripe) && grid.GetColumnRect(1, &time) && grid.GetColumnRect(2, &title));
  const int h = grid.GetRowHeight();
  ASSERT_GT(h, 0);
  ASSERT_GE(grid.GetVisibleRowCount(), 2);
  const CPoint onStripe((stripe.left + stripe.right) / 2, h + h / 2), onTitle(title.left + 2, h + h / 2);
  EXPECT_EQ(-1, grid.HitTestRow(onStripe));
  EXPECT_EQ(1, grid.HitTestRow(onTitle));
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onStripe.x, onStripe.y));
  EXPECT_EQ(0, grid.GetSelection());
  EXPECT_TRUE(host_.frame.shown.empty());
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onTitle.x, onTitle.y));
  EXPECT_EQ(1, grid.GetSelection());
  ASSERT_EQ(1u, host_.frame.shown.size());
  EXPECT_EQ("cna 10", host_.frame.shown[0]);
  // The tool of a headline is its row's band from the time column to the title column's end.
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  EXPECT_EQ(1, grid.OnToolHitTest(onTitle, &ti));
  EXPECT_EQ(CRect(time.left, h, title.right, 2 * h), CRect(ti.rect));
  EXPECT_EQ(-1, grid.OnToolHitTest(onStripe, &ti));

  struct Case {
    CPoint at;
    int hot;
  } cases[] = {{onTitle, 1}, {onStripe, -1}, {CPoint(title.left + 2, h / 2), 0}};
  for (const Case& c : cases) {
    CPoint screen = c.at;
    grid.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    // The view starts again under the still pointer: nothing lit until the cursor is asked for.
    grid.Reset();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(-1, grid.GetHotRow());
    grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(c.hot, grid.GetHotRow()) << c.at.x << "," << c.at.y;
  }
}

// The bar's scroll bar takes the last 16 pixels of the title window while the headlines overflow,
// and stands just right of it in the frame's second full-screen mode.
TEST_F(NewsWindowsTest, TheBarsScrollBarLeavesTheWindowInTheSecondFullScreenMode) {
  struct FullScreen : IPaintHost {
    explicit FullScreen(IPaintHost* host) : base(host) {}
    IPaintHost* base;
    BOOL on = FALSE;
    CColorScheme* GetColorScheme(CWnd* w) override { return base->GetColorScheme(w); }
    CFrameWnd* FindOwnerFrame(CWnd* w) override { return base->FindOwnerFrame(w); }
    BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return on; }
  } full(GetPaintHost());
  SetPaintHost(&full);
  struct Restore {
    IPaintHost* host;
    ~Restore() { SetPaintHost(host); }
  } restore{full.base};
  bar_ = new CNewsBarWnd;
  CNewsBarModeData settings;
  settings.m_nFilterProvider = 1;
  settings.m_arProvider.Add("CNA");
  settings.SetRows(3);
  ASSERT_TRUE(bar_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 800, 80, parent_.GetSafeHwnd(), nullptr));
  bar_->SetModeData(&settings);
  bar_->Refresh();
  bar_->ReloadAndReset();
  Pump();
  CNewsBarTitleWnd& title = bar_->Title();
  CRect client;
  title.GetClientRect(&client);
  const struct {
    BOOL fullScreen;
    int barLeft;  // from the window's right edge
  } cases[] = {{FALSE, -16}, {TRUE, 0}};
  for (const auto& c : cases) {
    full.on = c.fullScreen;
    title.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    CWnd* bar = title.GetDlgItem(9074);
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(bar->IsWindowVisible()) << "ten headlines in three rows";
    CRect r, g;
    bar->GetWindowRect(&r);
    title.ScreenToClient(&r);
    title.Grid().GetWindowRect(&g);
    title.ScreenToClient(&g);
    EXPECT_EQ(client.right + c.barLeft, r.left) << c.fullScreen;
    EXPECT_EQ(16, r.Width());
    EXPECT_EQ(r.left, g.right) << "the grid ends where the bar begins";
  }
}

// The frame's news bar host docks at the frame's bottom as high as the bar's rows, gives the bar
// its client area but a 2-pixel border, and keeps its docked size while a floating length changes.
TEST_F(NewsWindowsTest, TheBarsHostDocksAtTheBottomAsHighAsTheRows) {
  CNewsBarHost host;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500)));
  ASSERT_TRUE(host.CreateBar(frame));
  EXPECT_FALSE(host.IsVisible()) << "hidden until the settings show it";
  EXPECT_TRUE((host.GetBarStyle() & CBRS_ALIGN_BOTTOM) != 0);
  EXPECT_FALSE(host.IsFloating());
  CNewsBarModeData settings;
  settings.SetRows(3);
  host.Apply(settings, TRUE, TRUE);
  frame->RecalcLayout();
  Pump();
  EXPECT_TRUE(host.IsVisible());
  const int high = host.Bar().CalcHeight(0) + 6;
  EXPECT_EQ(host.m_sizeDocked.cy, high);
  EXPECT_EQ(host.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_STRETCH), CSize(32767, high));
  CRect client, placed;
  host.GetClientRect(&client);
  host.Bar().GetWindowRect(&placed);
  host.ScreenToClient(&placed);
  ASSERT_GT(client.Width(), 4);
  EXPECT_EQ(placed, CRect(2, 2, client.Width() - 2, client.Height()));
  const CSize docked = host.m_sizeDocked;
  EXPECT_EQ(host.CalcDynamicLayout(120, LM_LENGTHY).cy, 120);
  EXPECT_EQ(host.m_sizeDocked, docked);
  // Docked, it spans the frame's current view.
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_CHILD | WS_VISIBLE, 0, 0, 333, 100, frame->GetSafeHwnd(), nullptr));
  host.SetCurrentView([&view]() -> CWnd* { return &view; });
  EXPECT_EQ(host.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cx, 333);
  host.SetCurrentView(nullptr);
  // More rows keep the headline the user chose; another filter starts the list over.
  host.Bar().Title().Grid().SetSelection(2);
  settings.SetRows(5);
  host.Apply(settings, TRUE, FALSE);
  EXPECT_EQ(2, host.Bar().Title().Grid().GetSelection());
  settings.m_nFilterCat = 1;
  host.Apply(settings, TRUE, FALSE);
  EXPECT_EQ(0, host.Bar().Title().Grid().GetSelection());
  host.Apply(settings, FALSE, FALSE);
  EXPECT_FALSE(host.IsVisible());
  frame->DestroyWindow();
  Pump();
}

class TestNewsPane : public CNewsPaneWnd {
 public:
  CNewsModeData settings;
  CNewsModeData* GetNewsModeData() override { return &settings; }
};

TEST_F(NewsWindowsTest, ThePaneListsShowsAndTicksTheHeadlinesInOrder) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 111));
  // Its painting leaves the list, the article and the ticker alone.
  EXPECT_NE(pane->GetStyle() & WS_CLIPCHILDREN, 0u);
  pane->OnInitialUpdate();
  Pump();
  ASSERT_EQ(12, pane->GetHeadlineList()->GetCount());
  EXPECT_EQ("mon one", Titles(pane->GetHeadlineList())[0]) << "09:30, the newest";
  EXPECT_EQ("cna 11", Titles(pane->GetHeadlineList())[1]);
  EXPECT_EQ("cna 1", Titles(pane->GetHeadlineList())[11]);
  ASSERT_NE(nullptr, pane->Split().GetDetail()) << "type 2 shows the article below the list";
  EXPECT_EQ(0, pane->Split().GetDetail()->GetShownIndex());
  EXPECT_NE(-1, pane->Split().GetDetail()->GetHtml().Find("mon body"));
  EXPECT_EQ(10, pane->Ticker().GetRecentCount());
  {
    // The buttons name themselves in their tips.
    const struct {
      CNewsChildWnd* wnd;
      UINT control, text;
    } tips[] = {{pane->Split().GetList(), CNewsTitleWnd::kNewestButton, 43690},
                {pane->Split().GetDetail(), CNewsDetailWnd::kLock, 43691},
                {pane->Split().GetDetail(), CNewsDetailWnd::kMail, 47351}};
    for (const auto& t : tips) {
      CString want;
      ASSERT_TRUE(want.LoadString(t.text));
      const CString got = t.wnd == pane->Split().GetList() ? pane->Split().GetList()->GetControlTip(t.control)
                                                            : pane->Split().GetDetail()->GetControlTip(t.control);
      EXPECT_EQ(std::string(want), std::string(got)) << t.control;
    }
  }
  {
    // A ticker pulls its headlines from its queue, which refills itself from the list when dry.
    CNewsTickerQueue queue;
    CNewsHeadlineList* list = pane->GetHeadlineList();
    CNewsPaneMarqueeWnd ticker;
    ticker.SetSource(&queue, &list);
    ASSERT_TRUE(ticker.Create(&parent_, 77));
    auto title = [&](size_t i) {
      const auto& items = ticker.GetItems(0);
      return i < items.size() ? std::string(static_cast<const CNewsMarqueeItem*>(items[i])->m_strHeadline) : "";
    };
    EXPECT_FALSE(ticker.LoadItems(0)) << "nothing taken yet";
    queue.AddFrom(list);
    ASSERT_TRUE(ticker.LoadItems(0));
    EXPECT_EQ("mon one", title(0));
    for (int i = 0; i < 9; ++i) ticker.AppendItems(0);
    EXPECT_EQ(0, queue.GetPendingCount());
    EXPECT_EQ("cna 3", title(9));
    ticker.AppendItems(0);
    EXPECT_EQ("mon one", title(10)) << "dry: the ten newest again";
    EXPECT_EQ(9, queue.GetPendingCount());
    ticker.DestroyWindow();
  }
  {
    // Its mail carries the headline, the article and the article as an attached page, which
    // lives until the next mail and goes with the window.
    CNewsDetailWnd* detail = pane->Split().GetDetail();
    const std::vector<std::string> mail = detail->PrepareMail();
    ASSERT_EQ(mail.size(), 8u);
    EXPECT_EQ(mail[3], "mon one");
    EXPECT_EQ(mail[6], "--attach");
    EXPECT_EQ(mail[7], detail->MailAttachment().Path());
    std::ifstream file(mail[7]);
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(page, mail[5]);
    EXPECT_NE(page.find("mon body"), std::string::npos);
    const std::string first = mail[7];
    EXPECT_NE(detail->PrepareMail()[7], first);
    EXPECT_FALSE(std::filesystem::exists(first)) << "the next mail's page replaces the last one's";
  }

  // An announced headline goes to the top, the list shows it and so does the ticker.
  Announce(40, 140000, "CNA", "cna late");
  EXPECT_EQ("cna late", Titles(pane->GetHeadlineList())[0]);
  EXPECT_EQ(13, pane->GetHeadlineList()->GetCount());
  EXPECT_STREQ("cna late", pane->Ticker().GetLastHeader().szTitle);
  EXPECT_EQ(0, pane->Split().GetList()->GetSelectedIndex()) << "the first row selected, now the newest";

  // Down shows the next article (the lock is off).
  pane->Split().GetList()->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(1, pane->Split().GetDetail()->GetShownIndex());
  EXPECT_NE(-1, pane->Split().GetDetail()->GetHtml().Find("mon body"));
  // With the lock on the article stays.
  pane->Split().GetDetail()->SetLocked(TRUE);
  pane->Split().GetList()->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(1, pane->Split().GetDetail()->GetShownIndex());

  // The article's links: a symbol goes to the page, an address to the program's own dispatch;
  // the HTML control opens neither itself.
  std::vector<std::string> dispatched;
  SetNewsUrlOpener([&](CWnd*, const CString& url) {
    dispatched.emplace_back(static_cast<LPCSTR>(url));
    return TRUE;
  });
  CNewsHtml& html = pane->Split().GetDetail()->Html();
  EXPECT_FALSE(html.OnBeforeNavigate("KelvoEvent?2330.TW"));
  EXPECT_FALSE(html.OnBeforeNavigate("https://news.example/a?b=1"));
  EXPECT_EQ(std::vector<std::string>{"https://news.example/a?b=1"}, dispatched);
  // The control follows no link itself: it tells the article window, which acts as above.
  EXPECT_TRUE(html.IsHandleLink());
  CNewsDetailWnd* article = pane->Split().GetDetail();
  EXPECT_EQ(1, article->SendMessage(CGoxHtmlCtrl::kHtmlLinkNotice, reinterpret_cast<WPARAM>("https://news.example/c"), 0));
  EXPECT_EQ((std::vector<std::string>{"https://news.example/a?b=1", "https://news.example/c"}), dispatched);
  SetNewsUrlOpener(nullptr);
  // A right-clicked link's menu is the menu of the symbol it names, completed with the default
  // market when it names none.
  const struct {
    const char *url, *market, *symbol;
  } menus[] = {{"KelvoEvent?2330.TW", "TW", "2330.TW"},
               {"KelvoEvent?2330", "TW", "2330.TW"},
               {"KelvoEvent?2330", "", "2330"},
               {"0050", "TW", "0050.TW"},
               {"https://news.example/a", "TW", "https://news.example/a"}};
  for (const auto& m : menus)
    EXPECT_STREQ(m.symbol, CNewsDetailWnd::LinkMenuSymbol(m.url, m.market).GetString()) << m.url;
  // A press in the article page tells the article window first, which takes the focus.
  pane->Split().GetList()->SetFocus();
  ASSERT_NE(article->GetSafeHwnd(), ::GetFocus());
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(article->GetSafeHwnd(), ::GetFocus());

  // The article's text: nothing selected copies nothing; select all (9562) and the pane's copy
  // puts the article on the clipboard; a right click in the article opens menu 9560.
  {
    CNewsDetailWnd* detail = pane->Split().GetDetail();
    detail->Html().Invalidate();
    detail->Html().UpdateWindow();
    EXPECT_FALSE(pane->CopySelection());
    detail->SendMessage(WM_COMMAND, CNewsDetailWnd::kCmdSelectAll, 0);
    EXPECT_TRUE(detail->Html().IsSelectedNow());
    ASSERT_TRUE(pane->CopySelection());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE m = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, m);
    const std::string copied = static_cast<const char*>(::GlobalLock(m));
    ::GlobalUnlock(m);
    ::CloseClipboard();
    EXPECT_NE(copied.find("mon body"), std::string::npos) << copied;
    static std::vector<UINT> s_items;
    s_items.clear();
    HHOOK watch = ::SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
          const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
          if (code == HC_ACTION && cwp != nullptr) {
            if (cwp->message == WM_INITMENUPOPUP) {
              const HMENU menu = reinterpret_cast<HMENU>(cwp->wParam);
              for (int i = 0; i < ::GetMenuItemCount(menu); ++i) s_items.push_back(::GetMenuItemID(menu, i));
            }
            if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
          }
          return ::CallNextHookEx(nullptr, code, wp, lp);
        },
        nullptr, ::GetCurrentThreadId());
    detail->Html().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    ::UnhookWindowsHookEx(watch);
    EXPECT_EQ((std::vector<UINT>{CNewsDetailWnd::kCmdCopy, CNewsDetailWnd::kCmdSelectAll}), s_items);
    detail->Html().ClearSelection();
  }

  // One provider chosen: only its headlines.
  CNewsModeData edited(pane->settings);
  edited.m_nFilterProvider = 1;
  edited.m_arProvider.RemoveAll();
  edited.m_arProvider.Add("MON");
  pane->ApplySettings(&pane->settings, &edited);
  EXPECT_EQ(std::vector<std::string>{"mon one"}, Titles(pane->GetHeadlineList()));
  // A provider the login does not have turns the filter off again.
  edited.m_arProvider.RemoveAll();
  edited.m_arProvider.Add("XYZ");
  pane->ApplySettings(&pane->settings, &edited);
  EXPECT_EQ(13, pane->GetHeadlineList()->GetCount());
  EXPECT_EQ(0, pane->settings.m_nFilterProvider);

  // The ticker: its pulse runs only while the pane shows it.
  EXPECT_TRUE(pane->Marquee().IsPaused());
  edited.SetType(3);
  pane->ApplySettings(&pane->settings, &edited);
  EXPECT_FALSE(pane->Marquee().IsPaused());
  EXPECT_TRUE(pane->Marquee().IsWindowVisible());
  edited.SetType(2);
  pane->ApplySettings(&pane->settings, &edited);
  EXPECT_TRUE(pane->Marquee().IsPaused());

  // The split: the list's share of the cell less the bar; the article starts below the bar.
  struct Split {
    int top, bottom, bar, topSize, downSize, want;
  };
  for (const Split& c : std::vector<Split>{{0, 400, 5, 3, 1, 297}, {1, 499, 4, 1, 1, 248}, {1, 499, 4, 0, 0, 248},
                                           {10, 110, 0, 1, 3, 35}})
    EXPECT_EQ(c.want, CNewsSplitWnd::SplitAt(c.top, c.bottom, c.bar, c.topSize, c.downSize)) << c.bottom;
}

TEST(NewsSplit, ResizingScalesTheDividerAndKeepsBothCellsTall) {
  // A client of 402 (cells from 1 to 401) resized; the list needs 20, the article 30.
  struct Scale {
    int y, oldCy, newCy, want;
  };
  for (const Scale& c : std::vector<Scale>{{201, 402, 802, 401},    // in proportion
                                           {381, 402, 202, 170},    // the article would be 19: back to 30
                                           {21, 402, 102, 22},      // the list would be 4: back to 20
                                           {21, 402, 32, 3}})       // neither fits: as scaled
    EXPECT_EQ(c.want, CNewsSplitWnd::ScaleDivider(c.y, c.oldCy, c.newCy, 20, 30)) << c.y << " " << c.newCy;
}

// Validating the settings stores a user list the symbol lists do not know yet and resolves an id
// that names no list to the default one.
TEST_F(NewsWindowsTest, ValidateStoresTheUserListAndResolvesTheId) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_NE(nullptr, lists);
  CNewsModeData d;
  CListID own(LISTID_USER, "ID_NEWS1");
  d.SetListID(&own);
  // The list as a page file carries it, with its symbols.
  d.m_listID.SetNameAndList("Mine", "2330.TW");
  ASSERT_FALSE(lists->CheckValidSymbolList("ID_NEWS1", LISTID_USER));
  d.Validate();
  EXPECT_TRUE(lists->CheckValidSymbolList("ID_NEWS1", LISTID_USER));
  EXPECT_STREQ("ID_NEWS1", d.GetListID(FALSE)->GetID());
  CListID def, missing(LISTID_USER, "ID_77");
  ASSERT_TRUE(mgr_->GetDefaultListID(lists, &def, FALSE));
  d.SetListID(&missing);
  d.Validate();
  EXPECT_TRUE(*d.GetListID(FALSE) == def);
}

TEST(NewsSplit, DragAndDropRules) {
  // The divider between a top of 0 and a bottom of 400, the cells needing 50 above and 30 below.
  struct Drag {
    int y, want;
    BOOL moves;
  };
  for (const Drag& c : std::vector<Drag>{{200, 200, TRUE}, {390, 370, TRUE}, {20, 50, TRUE}, {50, 50, TRUE}}) {
    int y = -1;
    EXPECT_EQ(c.moves, CNewsSplitWnd::DragDivider(c.y, 0, 400, 50, 30, &y)) << c.y;
    EXPECT_EQ(c.want, y) << c.y;
  }
  int y = -1;
  EXPECT_FALSE(CNewsSplitWnd::DragDivider(20, 0, 45, 50, 30, &y)) << "neither cell keeps its height";
  EXPECT_EQ(-1, y);
  // Where the divider is let go: at an edge the cell it closes is merged away.
  const int k = CNewsSplitWnd::kMergeBand;
  struct Drop {
    int y, type;
  };
  for (const Drop& c : std::vector<Drop>{{0, 4}, {k, 4}, {k + 1, 2}, {200, 2}, {400 - k - 1, 2}, {400 - k, 1}, {400, 1}})
    EXPECT_EQ(c.type, CNewsSplitWnd::DropType(c.y, 400)) << c.y;
}

TEST_F(NewsWindowsTest, TheMouseMergesAndSplitsTheCells) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 111));
  pane->OnInitialUpdate();
  Pump();
  CNewsSplitWnd& split = pane->Split();
  auto drag = [&](int from, int to) {
    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, from));
    split.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, to));
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, to));
  };
  CRect rc;
  split.GetClientRect(&rc);
  ASSERT_EQ(500, rc.Height());

  // The divider let go at the top: the list merged away, the article alone.
  drag(split.GetDivider(), 2);
  EXPECT_EQ(4, pane->settings.GetType());
  EXPECT_EQ(1, split.GetCellCount());
  EXPECT_EQ(nullptr, split.GetList());
  ASSERT_NE(nullptr, split.GetDetail());
  EXPECT_TRUE(split.GetDetail()->IsWindowVisible());
  EXPECT_FALSE(split.GetSplitHandle().IsRectEmpty());

  // Pulled down out of the strip at the top: both cells again, their heights kept.
  drag(2, 200);
  EXPECT_EQ(2, pane->settings.GetType());
  EXPECT_EQ(2, split.GetCellCount());
  EXPECT_EQ(200, split.GetDivider());
  CRect list, detail;
  split.GetList()->GetWindowRect(&list);
  split.GetDetail()->GetWindowRect(&detail);
  EXPECT_EQ(list.Height(), pane->settings.m_nTopSize);
  EXPECT_EQ(detail.Height(), pane->settings.m_nDownSize);
  EXPECT_TRUE(split.GetSplitHandle().IsRectEmpty());
  EXPECT_EQ(12, pane->GetHeadlineList()->GetCount());
  EXPECT_NE(-1, split.GetDetail()->GetHtml().Find("mon body"));

  // Let go at the bottom: the article merged away.
  drag(split.GetDivider(), 499);
  EXPECT_EQ(1, pane->settings.GetType());
  EXPECT_EQ(nullptr, split.GetDetail());
  ASSERT_NE(nullptr, split.GetList());

  // Pulled up out of the strip at the bottom: the article comes back with the selected headline.
  pane->settings.m_nShowDetailWnd = 0;
  drag(497, 300);
  EXPECT_EQ(2, pane->settings.GetType());
  EXPECT_EQ(1, pane->settings.m_nShowDetailWnd);
  ASSERT_NE(nullptr, split.GetDetail());
  EXPECT_EQ(std::max(0, split.GetList()->GetSelectedIndex()), split.GetDetail()->GetShownIndex());
  // Pressed in the strip and let go there again: nothing changes.
  drag(split.GetDivider(), 499);
  drag(498, 498);
  EXPECT_EQ(1, pane->settings.GetType());
  EXPECT_EQ(nullptr, split.GetDetail());
}

}  // namespace

TEST(NewsPaneKeys, OnlyTheTypedSpaceBelongsToThePane) {
  CNewsPaneWnd pane;
  const struct {
    UINT message;
    WPARAM key;
    BOOL wanted;
  } cases[] = {{WM_CHAR, ' ', TRUE}, {WM_CHAR, 'a', FALSE}, {WM_KEYDOWN, VK_SPACE, FALSE}, {WM_CHAR, '\r', FALSE}};
  for (const auto& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(c.wanted, pane.WantsKey(&msg)) << c.message << " " << c.key;
  }
  EXPECT_FALSE(pane.WantsKey(nullptr));
}

TEST_F(NewsWindowsTest, AWatchingPaneTakesTheListItsGroupChose) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetType(1);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 112));
  pane->OnInitialUpdate();
  // Lists the symbol lists know: the settings read them as they are.
  for (const char* id : {"ID_OWN", "ID_OTHER"})
    ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList(id, LISTID_USER, id, "2330.TW", FALSE));
  CListID own(1, "ID_OWN");
  pane->settings.SetListID(&own);
  const struct {
    int filterSymbol, type;
    const char* id;
    const char* kept;
  } cases[] = {{0, 1, "ID_OTHER", "ID_OWN"}, {1, 3, "ID_OTHER", "ID_OWN"}, {1, 1, "ID_OTHER", "ID_OTHER"}};
  for (const auto& c : cases) {
    pane->settings.SetListID(&own);
    pane->settings.m_nFilterSymbol = c.filterSymbol;
    CListID chosen(c.type, c.id);
    pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&chosen), 0);
    EXPECT_STREQ(c.kept, pane->settings.GetListID(TRUE)->GetID()) << c.filterSymbol << " " << c.type;
  }
  pane->SendMessage(0x602, 0, 0);
  EXPECT_STREQ("ID_OTHER", pane->settings.GetListID(TRUE)->GetID());
}

// A symbol-list notice re-queries a watching pane when its watch list, read again, holds other
// symbols; one whose list is gone takes the list that stands in for it, and the page keeps that.
TEST_F(NewsWindowsTest, AChangedSymbolListQueriesAWatchingPaneAgain) {
  CGoxSymbolListMgr* lists = mgr_->GetSymbolListMgr();
  ASSERT_TRUE(lists->AddSymbolList("ID_W", LISTID_USER, "ID_W", "2330.TW", FALSE));
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetType(1);
  pane->settings.m_nFilterSymbol = 1;
  CListID watch(1, "ID_W");
  pane->settings.SetListID(&watch);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 113));
  pane->OnInitialUpdate();
  const struct {
    WPARAM notice;
    int32_t kind;
    const char* symbols;  // the list's symbols before the notice (nullptr: the list goes)
    bool queried;
  } cases[] = {{3, 5, "2317.TW", false}, {2, 4, "2317.TW", false}, {3, 4, "2330.TW", false},
               {3, 4, "2317.TW", true},  {3, 4, "2317.TW", false}, {3, 4, nullptr, true}};
  for (const auto& c : cases) {
    if (c.symbols) {
      ASSERT_TRUE(lists->AddSymbolList("ID_W", LISTID_USER, "ID_W", c.symbols, FALSE));
    } else {
      std::vector<CGoxSymbolListMgr::ListData> others;
      for (const CGoxSymbolListMgr::ListData& l : lists->GetUserLists())
        if (l.id != "ID_W") others.push_back(l);
      ASSERT_TRUE(lists->SetUserLists(others));
    }
    char record[128] = {};
    std::memcpy(record + 72, &c.kind, sizeof c.kind);
    const CNewsHeadlineList* before = pane->GetHeadlineList();
    pane->SendMessage(0x46e, c.notice, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(c.queried, pane->GetHeadlineList() != before) << c.notice << " " << c.kind << " " << (c.symbols ? c.symbols : "");
  }
  EXPECT_STRNE("ID_W", pane->settings.GetListID(FALSE)->GetID());
}

// A symbol group notice re-queries a watching pane only when its watch list holds other
// symbols than the last query used.
TEST_F(NewsWindowsTest, ASymbolGroupNoticeQueriesAgainOnlyWhenTheWatchedSymbolsChanged) {
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_WATCH", LISTID_USER, "ID_WATCH", "2330.TW", FALSE));
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetType(1);
  pane->settings.m_nFilterSymbol = 1;
  CListID watch(1, "ID_WATCH");
  pane->settings.SetListID(&watch);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 115));
  pane->OnInitialUpdate();
  ASSERT_NE(nullptr, pane->GetHeadlineList());
  ASSERT_GT(pane->GetHeadlineList()->GetCount(), 0);
  const CNewsHeadlineList* first = pane->GetHeadlineList();
  for (WPARAM kind : {13, 14, 15}) {
    pane->SendMessage(0x464, kind, 0);
    EXPECT_EQ(first, pane->GetHeadlineList()) << kind;
  }
  // The list loses its symbol: the next group notice filters by none of the store's symbols.
  ASSERT_GT(mgr_->GetSymbolListMgr()->DeleteSymbolList("ID_WATCH", 0), 0);
  pane->settings.m_nFilterSymbol = 0;
  pane->SendMessage(0x464, 13, 0);
  EXPECT_EQ(first, pane->GetHeadlineList());
  pane->settings.m_nFilterSymbol = 1;
  pane->SendMessage(0x464, 14, 0);
  ASSERT_NE(first, pane->GetHeadlineList());
  EXPECT_EQ(0, pane->GetHeadlineList()->GetCount());
}

TEST_F(NewsWindowsTest, SavingOverTheSystemPageIsAskedOfTheOwnerFrame) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetType(1);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 114));
  pane->SendMessage(WM_COMMAND, 6121, 0);
  Pump();
  EXPECT_EQ(std::vector<UINT>{6122}, host_.frame.commands);
}

namespace {

TEST_F(NewsWindowsTest, EnterOpensAndClosesTheArticleAClickOnlyShowsIt) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 111));
  pane->OnInitialUpdate();
  Pump();
  CNewsTitleWnd* title = pane->Split().GetList();
  ASSERT_NE(nullptr, title);
  const int row = title->Grid().GetRowHeight();
  title->Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, row + row / 2));
  title->Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(60, row + row / 2));
  EXPECT_EQ(1, title->Grid().GetSelection());
  ASSERT_NE(nullptr, pane->Split().GetDetail());
  EXPECT_EQ(1, pane->Split().GetDetail()->GetShownIndex());
  // The article's caption tips its title.
  NEWS_HEADER shown;
  ASSERT_TRUE(pane->GetHeadlineList()->GetHeader(1, &shown));
  CString caption(shown.szTitle, static_cast<int>(strnlen(shown.szTitle, sizeof shown.szTitle)));
  caption.TrimRight();
  ASSERT_FALSE(caption.IsEmpty());
  EXPECT_EQ(std::string(caption.GetString()), std::string(pane->Split().GetDetail()->GetCaptionTip().GetString()));
  // Enter opens the clicked headline (it stays shown); Enter on it again closes the article.
  for (int shown : {1, 0, 1}) {
    title->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(shown, pane->settings.m_nShowDetailWnd);
  }
}

}  // namespace

namespace {

TEST_F(NewsWindowsTest, ThePrintedPaneIsAPageOfItsCaptionRowsAndArticle) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 111));
  pane->OnInitialUpdate();
  Pump();
  const CString html = pane->BuildPrintHtml();
  EXPECT_EQ(0, html.Find("<html><body><Table border = 0><tr><td>"));
  EXPECT_NE(-1, html.Find("mon one"));
  EXPECT_NE(-1, html.Find("mon body"));
  CClientDC screen(nullptr);
  CDC mem;
  CBitmap bmp;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 600, 1200));
  CBitmap* old = mem.SelectObject(&bmp);
  const COLORREF paper = RGB(1, 2, 3);
  mem.FillSolidRect(0, 0, 600, 1200, paper);
  pane->PrintOwnContent(&mem, 1);
  std::vector<COLORREF> printed;
  for (int y = 0; y < 1200; y += 2)
    for (int x = 0; x < 600; x += 2) printed.push_back(mem.GetPixel(x, y));
  // The print is that page, not the pane as the screen shows it.
  mem.FillSolidRect(0, 0, 600, 1200, paper);
  pane->Paint(&mem, 1);
  size_t inked = 0, differ = 0, i = 0;
  for (int y = 0; y < 1200; y += 2)
    for (int x = 0; x < 600; x += 2, ++i) {
      inked += printed[i] != paper;
      differ += printed[i] != mem.GetPixel(x, y);
    }
  mem.SelectObject(old);
  EXPECT_GT(inked, 0u);
  EXPECT_GT(differ, 0u);
  EXPECT_EQ(nullptr, pane->GetDlgItem(CNewsPaneWnd::kPrintPage)) << "the page's control goes with the print";
}

// What the preview showed as its caption; the preview is closed once it was seen.
std::string g_previewCaption;
void CALLBACK ClosePreview(HWND, UINT, UINT_PTR id, DWORD) {
  HWND preview = ::GetFocus();
  if (preview == nullptr || (::GetWindowLongA(preview, GWL_STYLE) & WS_POPUP) == 0) return;
  ::KillTimer(nullptr, id);
  char caption[256] = {};
  ::GetWindowTextA(preview, caption, sizeof caption);
  g_previewCaption = caption;
  ::SendMessageA(preview, WM_KEYDOWN, VK_ESCAPE, 0);
}

// The pane's own HTML page goes to the printer, or into the browser's preview, with the owner
// frame's title in the header; its control goes with the print.
TEST_F(NewsWindowsTest, ThePanesPageIsPrintedAndPreviewedWithTheFramesTitle) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 112));
  pane->OnInitialUpdate();
  Pump();
  host_.frame.SetWindowText("Quotes");
  CString header;
  ASSERT_TRUE(header.LoadString(CNewsPaneWnd::kPrintHeader));
  header.Replace("%s", "Quotes");
  const std::string dir = gox::test::MakeTempDir("newspane");
  ASSERT_FALSE(dir.empty());
  const std::string pdf = dir + "/page.pdf";
  CPrintDialog::SetChooser([&pdf](CPrintDialog& dlg) {
    dlg.m_strOutput = WinPathFromPosix(pdf).c_str();
    return static_cast<INT_PTR>(IDOK);
  });
  EXPECT_TRUE(pane->PrintHtml());
  std::ifstream in(pdf, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed.rfind("%PDF-", 0), 0u);
  EXPECT_NE(printed.find("/Type /Page"), std::string::npos);
  std::filesystem::remove_all(dir);
  CPrintDialog::SetChooser({});
  g_previewCaption.clear();
  ::SetTimer(nullptr, 0, 20, ClosePreview);
  EXPECT_TRUE(pane->PrintPreviewHtml());
  EXPECT_EQ(g_previewCaption, std::string(header.GetString()));
  EXPECT_EQ(nullptr, pane->GetDlgItem(CNewsPaneWnd::kPrintPage));
}

}  // namespace

namespace {

// The list takes the focus as the first cell, the article as the second one below it; the
// printed pages follow the article's length; a hidden pane's marquee stops drawing; the watch
// list's name is read from the symbol lists when the pane opens.
TEST_F(NewsWindowsTest, FocusByTheCellsKindsPagesByTheArticleAndTheWatchListsName) {
  ASSERT_TRUE(mgr_->GetSymbolListMgr()->AddSymbolList("ID_NAMED", LISTID_USER, "named list", "2330.TW", FALSE));
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  pane->settings.m_nFilterSymbol = 1;
  CListID named(LISTID_USER, "ID_NAMED");
  pane->settings.SetListID(&named);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 114));
  pane->OnInitialUpdate();
  Pump();
  EXPECT_STREQ("named list", pane->settings.GetListID(FALSE)->GetName());
  ASSERT_NE(nullptr, pane->Split().GetDetail());
  RECT article;
  pane->Split().GetDetail()->GetPrintRect(&article);
  ASSERT_GT(article.bottom, 16);
  const int h = article.bottom - article.top;
  const struct {
    int scale, top, bottom, multiPage, pages;
  } counts[] = {{1, 0, 100, 0, 1}, {1, 0, 100, 1, h / 100 + 2}, {2, 50, 150, 1, 2 * h / 100 + 2}};
  for (const auto& c : counts)
    EXPECT_EQ(c.pages, pane->GetPrintPageCount(c.scale, 0, c.top, 0, c.bottom, c.multiPage, 0)) << c.scale << " " << c.multiPage;
  for (BOOL shown : {FALSE, TRUE}) {
    pane->OnShowPane(shown);
    EXPECT_EQ(shown ? 0 : 1, pane->Marquee().IsBusy()) << shown;
  }
  // Both cells, the list alone, the article alone.
  const struct {
    int layout;  // 2 both, 1 the list, 4 the article
    BOOL list, article;
  } focus[] = {{2, TRUE, TRUE}, {1, TRUE, FALSE}, {4, FALSE, FALSE}};
  for (const auto& f : focus) {
    if (f.layout == 4)
      pane->Split().ShowArticleOnly();
    else
      pane->Split().ApplyLayout(TRUE, f.layout == 2);
    ::SetFocus(nullptr);
    EXPECT_EQ(f.list, pane->FocusChild(1)) << f.layout;
    if (f.list) {
      EXPECT_EQ(pane->Split().GetList()->m_hWnd, ::GetFocus()) << f.layout;
    }
    EXPECT_EQ(f.article, pane->FocusChild(4)) << f.layout;
    if (f.article) {
      EXPECT_EQ(pane->Split().GetDetail()->m_hWnd, ::GetFocus()) << f.layout;
    }
  }
  pane->Split().ApplyLayout(TRUE, FALSE);
  EXPECT_EQ(1, pane->GetPrintPageCount(1, 0, 0, 0, 100, 1, 0)) << "no article: one page";
}

}  // namespace

namespace {

// The list and the article are the panes of the pane's splitter, made from the pane's cell
// classes as they are needed; the article's close button takes the article cell away once its
// click is done, and opening it again makes a new one that shows the headline.
// The ticker measures and draws in the fonts of styles 0 and 1 of its pane's news settings as
// they are at the time, before and after new settings; without a pane it has none.
TEST_F(NewsWindowsTest, TheTickerTakesItsFontsFromThePanesSettings) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 115));
  pane->OnInitialUpdate();
  Pump();
  CNewsPaneMarqueeWnd& ticker = pane->Marquee();
  for (int size : {12, 16}) {
    SCOPED_TRACE(size);
    CNewsModeData edited(pane->settings);
    edited.SetFontSize(size);
    pane->ApplySettings(&pane->settings, &edited);
    for (int style : {0, 1}) {
      ASSERT_NE(pane->settings.GetFont(style), nullptr);
      EXPECT_EQ(ticker.GetFontRef(style), pane->settings.GetFont(style));
      EXPECT_EQ(ticker.GetFont(style), pane->settings.GetFont(style)->GetFont());
    }
    EXPECT_EQ(ticker.GetFontRef(2), nullptr);
  }
  CNewsPaneMarqueeWnd alone;
  EXPECT_EQ(alone.GetFontRef(0), nullptr);
  EXPECT_EQ(alone.GetFont(1), nullptr);
}

TEST_F(NewsWindowsTest, TheCellsAreTheSplittersPanesMadeAndMergedAsShown) {
  auto* pane = new TestNewsPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetType(2);
  pane->settings.m_nShowDetailWnd = 1;
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 115));
  pane->OnInitialUpdate();
  Pump();
  CNewsSplitWnd& split = pane->Split();
  EXPECT_TRUE(split.IsKindOf(RUNTIME_CLASS(CPaneSplitWnd)));
  ASSERT_EQ(2, split.GetPaneCount());
  EXPECT_TRUE(split.GetPane(0)->IsKindOf(pane->GetChildClass(0)));
  EXPECT_TRUE(split.GetPane(1)->IsKindOf(pane->GetChildClass(1)));
  // The list's grid finds the pane's settings itself.
  EXPECT_EQ(&pane->settings, split.GetList()->Grid().GetNewsModeData());
  CNewsDetailWnd* detail = split.GetDetail();
  ASSERT_NE(nullptr, detail);
  // The article mailed: its page stays on disk after the article cell goes, for the mail
  // program to read.
  ASSERT_FALSE(detail->PrepareMail().empty());
  const std::string attached = detail->MailAttachment().Path();
  ASSERT_FALSE(attached.empty());
  CWnd* close = detail->GetDlgItem(CNewsDetailWnd::kClose);
  ASSERT_NE(nullptr, close);
  detail->SendMessage(WM_COMMAND, MAKEWPARAM(CNewsDetailWnd::kClose, BN_CLICKED), reinterpret_cast<LPARAM>(close->GetSafeHwnd()));
  Pump();
  EXPECT_TRUE(std::filesystem::exists(attached));
  EXPECT_EQ(0, pane->settings.m_nShowDetailWnd);
  EXPECT_EQ(1, split.GetPaneCount());
  EXPECT_EQ(nullptr, split.GetDetail());
  pane->ShowArticle(2, TRUE);
  Pump();
  ASSERT_EQ(2, split.GetPaneCount());
  ASSERT_NE(nullptr, split.GetDetail());
  EXPECT_TRUE(split.GetPane(1)->IsKindOf(RUNTIME_CLASS(CNewsDetailWnd)));
  EXPECT_EQ(2, split.GetDetail()->GetShownIndex());
  // The article alone, and the list back on top of it.
  split.ShowArticleOnly();
  ASSERT_EQ(1, split.GetPaneCount());
  EXPECT_TRUE(split.IsArticleOnly());
  split.ApplyLayout(TRUE, TRUE);
  ASSERT_EQ(2, split.GetPaneCount());
  EXPECT_NE(nullptr, split.GetList());
  EXPECT_EQ(split.GetPane(0), split.GetList());
}

}  // namespace
