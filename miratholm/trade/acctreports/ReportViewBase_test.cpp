#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportFXOPTOI.h"
#include "miratholm/trade/acctreports/CReportFinanceQueryView.h"
#include "miratholm/trade/acctreports/CReportMatchViewFX.h"
#include "miratholm/trade/acctreports/CReportStoreQueryView.h"
#include "miratholm/trade/acctreports/CReportTransQuery.h"
#include "miratholm/trade/acctreports/CReportView.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/acctreports/report_view_testutil.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/reports/ReportFrame_test.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "sim/login/LoginServer.h"
#include "sim/login/ReportService.h"

namespace {

TEST(ReportViewRules, FocusSymbolsGoByTheirTypeAndModulesHaveTheirPages) {
  ReportTestStocks stocks;
  const struct {
    const char* symbol;
    int type, subType;
    BOOL accepted;
  } cases[] = {{"A", 1, 0, TRUE},  {"B", 3, 9, TRUE},  {"C", 4, 0, TRUE},  {"D", 4, 1, FALSE}, {"E", 4, 2, FALSE},
               {"F", 5, 1, TRUE},  {"G", 12, 0, TRUE}, {"H", 13, 0, FALSE}, {"I", 0, 0, FALSE}, {"J", -1, 0, FALSE}};
  for (const auto& c : cases) {
    stocks.table[c.symbol] = {c.type, c.subType};
    EXPECT_EQ(IsReportFocusSymbolAcceptable(&stocks, c.symbol), c.accepted) << c.symbol;
  }
  EXPECT_FALSE(IsReportFocusSymbolAcceptable(&stocks, "2330.TW")) << "unknown to the symbol table";
  EXPECT_FALSE(IsReportFocusSymbolAcceptable(nullptr, "A")) << "no stock manager";

  const int pages[][2] = {{8, 981}, {9, 983}, {10, 985}, {11, 891}, {12, 893}, {13, 895}, {7, 0}, {14, 0}, {0, 0}};
  for (const auto& p : pages) EXPECT_EQ(ReportPageNumber(p[0]), p[1]) << p[0];
}

TEST(ReportViewRules, AURLsParametersAreTakenOnceAndSplitAtCommas) {
  const struct {
    const char* text;
    std::vector<CString> pieces;
  } splits[] = {{"0000001,abc", {"0000001", "abc"}}, {",,a,,b,", {"a", "b"}}, {"a", {"a"}}, {"", {}}, {",", {}}};
  for (const auto& c : splits) EXPECT_EQ(SplitReportParameters(c.text), c.pieces) << c.text;

  CgoxDoc doc;
  CUrlInfo url;
  ASSERT_TRUE(url.Parse("module://8?0000001,x"));
  doc.SetUrlInfo(url);
  EXPECT_EQ(TakeReportUrlParameters(&doc), CString("0000001,x"));
  EXPECT_EQ(doc.GetUrlInfo().GetUrl(), CString("module://8"));
  EXPECT_TRUE(TakeReportUrlParameters(&doc).IsEmpty()) << "a second initial update logs in no more";
  EXPECT_TRUE(TakeReportUrlParameters(nullptr).IsEmpty());
}

struct OpenedUrls : ICommonHost {
  std::vector<CString> urls;
  BOOL OpenUrl(CMainFrame*, CString& url, int) override {
    urls.push_back(url);
    return TRUE;
  }
};

class ReportViews : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    frame_ = new CReportTestFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
    SetCommonHost(&host_);
  }
  void TearDown() override {
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    SetCommonHost(nullptr);
  }
  BOOL Enabled(CWnd& view, UINT id) {
    CEnableProbeCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&view, FALSE);
    return ui.m_bEnabled;
  }
  // A report view as its desktop hosts it (WS_CHILD | WS_VISIBLE), logged in, with its panes.
  CReportStoreQueryView* LoggedInViewWithPanes() {
    SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
    SetReportTickPanesShown(frame_, TRUE);
    auto* view = new CReportStoreQueryView;
    return view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648) ? view : nullptr;
  }
  // The pane's child window of the class.
  template <class T>
  static T* PaneChild(CWnd& pane) {
    for (HWND h = ::GetWindow(pane.GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
      if (auto* w = dynamic_cast<T*>(CWnd::FromHandlePermanent(h))) return w;
    return nullptr;
  }
  CWinApp app_;
  CReportTestFrame* frame_ = nullptr;
  OpenedUrls host_;
};

TEST_F(ReportViews, EachViewGivesItsChildrenTheirIds) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  const struct {
    std::function<CReportViewBase*()> make;
    UINT panel, report, left, right;
    // The grid's id and the window class holding it (none: the grid is the view's report).
    UINT grid;
    CRuntimeClass* window;
  } views[] = {{[] { return new CReportView; }, 9708, 9690, 9695, 9696, 9703, RUNTIME_CLASS(CReportMatchWnd)},
               {[] { return new CReportStoreQueryView; }, 9709, 9691, 9697, 9698, 9704, RUNTIME_CLASS(CReportStoreQueryWnd)},
               {[] { return new CReportFinanceQueryView; }, 9710, 9692, 9699, 9700, 9705, RUNTIME_CLASS(CReportFinanceQueryWnd)},
               {[] { return new CReportMatchViewFX; }, 9709, 9691, 9697, 9698, 9706, RUNTIME_CLASS(CReportMatchFutOptWnd)},
               {[] { return new CReportFXOPTOI; }, 9709, 9691, 9697, 9698, 9707, RUNTIME_CLASS(CReportFXOPTOIWnd)},
               {[] { return new CReportTransQuery; }, 9709, 9712, 9697, 9698, 0, nullptr}};
  for (const auto& v : views) {
    CReportViewBase* view = v.make();
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
    for (UINT id : {v.panel, v.report, v.left, v.right})
      EXPECT_NE(::GetDlgItem(view->GetSafeHwnd(), static_cast<int>(id)), nullptr) << view->Module() << " " << id;
    if (auto* grids = dynamic_cast<CReportGridView*>(view)) {
      CWnd* holder = grids->GetGrid().GetParent();
      ASSERT_NE(holder, nullptr);
      EXPECT_EQ(grids->GetGrid().GetDlgCtrlID(), static_cast<int>(v.grid)) << view->Module();
      EXPECT_EQ(holder->GetDlgCtrlID(), static_cast<int>(v.window != nullptr ? v.report : 59648)) << view->Module();
      EXPECT_EQ(v.window != nullptr && holder->IsKindOf(v.window), grids->GetReportWnd() != nullptr) << view->Module();
    }
    EXPECT_EQ(view->GetTickPane(1).GetDlgCtrlID(), static_cast<int>(v.left)) << view->Module();
    for (int side : {1, 2}) {
      auto* md = dynamic_cast<CTickModeData*>(view->GetTickPane(side).GetModeDataSet()->GetModeData(kTickPaneMode));
      ASSERT_NE(md, nullptr);
      EXPECT_EQ(md->GetInd(), 0) << "no indicator under the small chart";
      EXPECT_EQ(md->GetStoredShowInd(), 0);
    }
    // The report menu's mode item is only for the reports that have modes.
    EXPECT_EQ(Enabled(*view, 7122), view->Module() == 8 || view->Module() == 12) << view->Module();
    // The open-interest report's mode item follows its main frame's open-interest option.
    frame_->openInterest = 1;
    EXPECT_EQ(Enabled(*view, 7122), view->Module() == 8) << view->Module();
    frame_->openInterest = 0;
    EXPECT_TRUE(Enabled(*view, 7121)) << view->Module();
    view->DestroyWindow();
  }
}

TEST_F(ReportViews, APickedSymbolIsKeptForTheFocusedSideOnlyWhenTheSymbolTableKnowsIt) {
  ReportTestStocks stocks;
  stocks.table["2330.TW"] = {1, 0};
  stocks.table["TXO.TF"] = {4, 1};
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new CReportStoreQueryView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  // The menu's tick-pane item is the tick-pane command.
  view->SendMessage(WM_COMMAND, 7123, 0);
  ASSERT_TRUE(ReportTickPanesShown(frame_));
  view->SendMessage(WM_COMMAND, 7123, 0);
  ASSERT_FALSE(ReportTickPanesShown(frame_));
  // Hidden panes: the focused side keeps the symbol all the same.
  view->ShowFocusSymbol("2330.TW");
  EXPECT_EQ(app_.GetProfileString("0\\ReportViewProperty", "LFocusSymbol", ""), CString("2330.TW"));
  view->SendMessage(0x5FB, 2, 0);
  EXPECT_EQ(view->GetFocusPane(), 2);
  for (const char* refused : {"TXO.TF", "9999.TW"}) view->ShowFocusSymbol(refused);
  EXPECT_TRUE(app_.GetProfileString("0\\ReportViewProperty", "RFocusSymbol", "").IsEmpty());
  // Tab flips the side also while the panes are hidden.
  MSG tab{view->GetGrid().GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_TRUE(view->PreTranslateMessage(&tab));
  EXPECT_EQ(view->GetFocusPane(), 1);
  view->DestroyWindow();
}

// Each main frame keeps its own report state: the views of a second frame stay logged out while
// the first frame's are in, the tick-pane switch and the picked symbol are each frame's, a view
// keeps its properties under its own frame's number, and "*" leaves only its own frame's report.
TEST_F(ReportViews, EachMainFrameKeepsItsOwnReportStateAndItsViewsPropertiesUnderItsNumber) {
  ReportTestStocks stocks;
  stocks.table["2330.TW"] = {1, 0};
  auto* other = new CReportTestFrame;  // deletes itself with its window
  other->number = 3;
  ASSERT_TRUE(other->Create(nullptr, "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* in = new CReportStoreQueryView;
  ASSERT_TRUE(in->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  auto* out = new CReportStoreQueryView;
  ASSERT_TRUE(out->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), other, 59648));
  EXPECT_TRUE(in->GetGrid().IsWindowVisible());
  EXPECT_TRUE(out->GetPanel().IsWindowVisible()) << "the other frame's view shows its login panel";
  EXPECT_FALSE(out->GetGrid().IsWindowVisible());
  in->SendMessage(WM_COMMAND, 7123, 0);
  EXPECT_TRUE(ReportTickPanesShown(frame_));
  EXPECT_FALSE(ReportTickPanesShown(other));
  in->ShowFocusSymbol("2330.TW");
  out->ShowFocusSymbol("2330.TW");
  EXPECT_EQ(frame_->focusSymbol, CString("2330.TW"));
  EXPECT_TRUE(other->focusSymbol.IsEmpty()) << "a logged-out view takes no symbol";
  out->SendMessage(0x5FB, 2, 0);
  EXPECT_EQ(app_.GetProfileInt("3\\ReportViewProperty", "FocusWnd", 0), 2u);
  EXPECT_EQ(app_.GetProfileInt("0\\ReportViewProperty", "FocusWnd", 0), 0u);
  EXPECT_EQ(app_.GetProfileString("0\\ReportViewProperty", "LFocusSymbol", ""), CString("2330.TW"));
  SetReportLogin(other, ReportLogin{"0000009", TRUE});
  MSG star{in->GetGrid().GetSafeHwnd(), WM_CHAR, '*', 0, 0, {0, 0}};
  EXPECT_TRUE(in->PreTranslateMessage(&star));
  EXPECT_FALSE(GetReportLogin(frame_).verified);
  EXPECT_TRUE(GetReportLogin(other).verified) << "the other frame's report login stays";
  EXPECT_EQ(GetReportLogin(other).account, CString("0000009"));
  other->DestroyWindow();
  in->DestroyWindow();
}

// A click anywhere in a tick pane (its chart, its quote table or around them) makes it the
// focused one; the pane's windows are the report's own chart and quote table.
TEST_F(ReportViews, AClickInATickPaneFocusesIt) {
  CReportStoreQueryView* view = LoggedInViewWithPanes();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->GetTickPane(2).IsWindowVisible());
  EXPECT_EQ(view->GetTickPane(1).GetChildWndClass(1), RUNTIME_CLASS(CReportTickChartWnd));
  EXPECT_EQ(view->GetTickPane(1).GetChildWndClass(2), RUNTIME_CLASS(CReportTickQuoteWnd));
  EXPECT_EQ(view->GetTickPane(1).GetChildWndClass(3), nullptr);
  ASSERT_EQ(view->GetFocusPane(), 1);
  view->GetTickPane(2).SendMessage(WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(view->GetFocusPane(), 1) << "a move is no click";
  view->GetTickPane(2).SendMessage(WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(view->GetFocusPane(), 2);
  // A child window of the left pane hands its click on to the pane.
  CWnd* child = PaneChild<CReportTickChartWnd>(view->GetTickPane(1));
  ASSERT_NE(child, nullptr) << "the pane shows the report's chart";
  child->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(view->GetFocusPane(), 1);
  view->DestroyWindow();
}

// A report pane never shows compare symbols: the list of the current index is emptied whenever
// the pane syncs its lists, the other list is left alone.
TEST_F(ReportViews, AReportTickPaneEmptiesItsCurrentCompareList) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  SetReportTickPanesShown(frame_, TRUE);
  auto* view = new CReportStoreQueryView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  for (int side : {1, 2}) {
    CTickPaneWnd& pane = view->GetTickPane(side);
    const int current = pane.GetCompareIndex();
    for (int i : {0, 1}) {
      pane.GetCompareList(i).Clear();
      pane.GetCompareList(i).Add("TSE.TW", 1);
      pane.GetCompareList(i).Add("OTC.TW", 0);
    }
    for (BOOL reload : {TRUE, FALSE}) {
      pane.GetCompareList(current).Add("2330.TW", 1);
      EXPECT_TRUE(pane.SyncCompareLists(reload)) << side;
      EXPECT_EQ(pane.GetCompareList(current).GetCount(), 0) << side;
      EXPECT_EQ(pane.GetCompareList(1 - current).GetCount(), 2) << side << ": only the current list";
      EXPECT_EQ(pane.GetCompareIndex(), current) << side;
    }
  }
  view->DestroyWindow();
}

TEST_F(ReportViews, EscapeLeavesTheReportThenForgetsTheAccount) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new CReportFinanceQueryView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  view->SendMessage(WM_COMMAND, 6490, 0);
  EXPECT_FALSE(GetReportLogin(frame_).verified);
  EXPECT_TRUE(view->GetPanel().IsWindowVisible());
  EXPECT_FALSE(view->GetGrid().IsWindowVisible());
  frame_->account = "0000002";  // kept by the panel for the next login
  view->SendMessage(WM_COMMAND, 6490, 0);
  EXPECT_TRUE(GetReportLogin(frame_).account.IsEmpty());
  EXPECT_TRUE(host_.urls.empty()) << "the login's menu has no password page";
  view->DestroyWindow();
}

// A page that records the scroll messages it is sent.
class ScrollProbe : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL) got.push_back({message, static_cast<UINT>(LOWORD(wParam))});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::pair<UINT, UINT>> got;
};

TEST_F(ReportViews, TheStatementsKeysScrollItsPageButHomeAndEndDoNot) {
  ScrollProbe page;
  ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), frame_, 9712));
  const struct {
    UINT key;
    BOOL scrolls;
    UINT message, code;
  } keys[] = {{VK_PRIOR, TRUE, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, TRUE, WM_VSCROLL, SB_PAGEDOWN}, {VK_UP, TRUE, WM_VSCROLL, SB_LINEUP},
              {VK_DOWN, TRUE, WM_VSCROLL, SB_LINEDOWN}, {VK_LEFT, TRUE, WM_HSCROLL, SB_LINELEFT}, {VK_RIGHT, TRUE, WM_HSCROLL, SB_LINERIGHT},
              {VK_HOME, FALSE, 0, 0}, {VK_END, FALSE, 0, 0}, {'A', FALSE, 0, 0}};
  for (const auto& k : keys) {
    page.got.clear();
    EXPECT_EQ(ScrollStatementPage(page, k.key), k.scrolls) << k.key;
    if (k.scrolls) EXPECT_EQ(page.got, (std::vector<std::pair<UINT, UINT>>{{k.message, k.code}})) << k.key;
    else EXPECT_TRUE(page.got.empty()) << k.key;
  }
  page.DestroyWindow();
}

// A main frame that records the addresses it is asked to open.
class LinkHost : public IPaintHost, public IDocHost {
 public:
  CFrameWnd* FindOwnerFrame(CWnd*) override { return frame; }
  BOOL OpenUrl(CgoxDoc*, const CString& url, int) override {
    opened.push_back(url);
    return TRUE;
  }
  CFrameWnd* frame = nullptr;
  std::vector<CString> opened;
};

class FuturesFillProbe : public CReportMatchViewFX {
 public:
  using CReportMatchViewFX::QueryCodes;
  using CReportMatchViewFX::SummaryLines;
  BOOL ShowsFutureFin() const override { return futureFin; }
  BOOL futureFin = TRUE;
};

// Without futures financials the futures fill report asks no figures, has no figures band and
// ends its account line in a link to the account's statement.
TEST_F(ReportViews, TheFuturesFillsWithoutFinancialsLinkTheStatement) {
  LinkHost links;
  links.frame = frame_;
  SetPaintHost(&links);
  SetDocHost(&links);
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  for (BOOL futureFin : {TRUE, FALSE}) {
    SCOPED_TRACE(futureFin);
    links.opened.clear();
    auto* view = new FuturesFillProbe;
    view->futureFin = futureFin;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame_, 59648));
    EXPECT_STREQ(view->QueryCodes(), futureFin ? "Q011" : "");
    EXPECT_EQ(view->SummaryLines(), futureFin ? 2 : 0);
    const CRect link = view->GetLinkRect();
    ASSERT_EQ(link.IsRectEmpty(), futureFin);
    if (!futureFin) {
      const CPoint inside = link.CenterPoint();
      view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
      ASSERT_EQ(links.opened.size(), 1u);
      EXPECT_EQ(links.opened[0], CString("module://13?0000001"));
    }
    view->DestroyWindow();
  }
  SetDocHost(nullptr);
  SetPaintHost(nullptr);
}

struct ChartSchemeHost : IPaintHost {
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CColorScheme scheme;
};

// The right pane is a class of its own; the report chart paints the screen, never another DC.
TEST_F(ReportViews, TheReportChartPaintsOnlyTheScreen) {
  ChartSchemeHost colours;
  SetPaintHost(&colours);
  CReportStoreQueryView* view = LoggedInViewWithPanes();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetTickPane(2).IsKindOf(RUNTIME_CLASS(CReportTickWndR)));
  EXPECT_FALSE(view->GetTickPane(1).IsKindOf(RUNTIME_CLASS(CReportTickWndR)));
  auto* chart = PaneChild<CReportTickChartWnd>(view->GetTickPane(1));
  ASSERT_NE(chart, nullptr);
  // Its place in the pane, whatever the pane's layout gave it without data.
  chart->SetWindowPos(nullptr, 0, 0, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  CRect client;
  chart->GetClientRect(&client);
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
  ASSERT_NE(dc, nullptr);
  const COLORREF mark = RGB(1, 2, 3);
  ASSERT_NE(colours.scheme.GetColor(20), mark);
  dc->FillSolidRect(&client, mark);
  chart->OnDraw(dc);
  EXPECT_EQ(dc->GetPixel(2, 2), mark) << "a DC other than the paint DC gets nothing";
  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CClientDC screen(chart);
  EXPECT_EQ(screen.GetPixel(2, 2), colours.scheme.GetColor(20)) << "the paint fills the background";
  view->DestroyWindow();
  SetPaintHost(nullptr);
}

// The view is hosted without WS_CLIPCHILDREN, and its paint fills its whole client: a repaint of
// the view alone must leave what the panes' own windows show (the quote table repaints only the
// cells that change, so anything painted over it stays until the next whole repaint).
TEST_F(ReportViews, RepaintingTheViewLeavesThePanesWindowsAlone) {
  ChartSchemeHost colours;
  SetPaintHost(&colours);
  CReportStoreQueryView* view = LoggedInViewWithPanes();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->GetStyle() & WS_CLIPCHILDREN, 0u);
  auto* quote = PaneChild<CReportTickQuoteWnd>(view->GetTickPane(1));
  ASSERT_NE(quote, nullptr);
  quote->SetWindowPos(nullptr, 200, 0, 200, 120, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  CClientDC screen(quote);
  const COLORREF shown = screen.GetPixel(2, 2);
  view->Invalidate(TRUE);
  view->UpdateWindow();
  EXPECT_EQ(screen.GetPixel(2, 2), shown) << "the view painted over the quote table";
  view->DestroyWindow();
  SetPaintHost(nullptr);
}

class StatementProbe : public CReportTransQuery {
 public:
  using CReportTransQuery::OnPush;
  void ClearReport() override {
    ++clears;
    CReportTransQuery::ClearReport();
  }
  int clears = 0;
};

// A reset or reload of the account's channel asks for the statement again; a ready notice that
// is not one ("12" and its id) asks nothing.
TEST_F(ReportViews, TheStatementIsAskedAgainWhenItsChannelIsReset) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StatementProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  CMsgSymbol push;
  push.m_items.Add("34ABCDEFGHIJKLMNOP");
  push.m_nFirst = 0;
  push.m_nCount = 1;
  const struct {
    WPARAM kind;
    LRESULT result;
    int clears;
  } cases[] = {{1, 1, 1}, {4, 1, 1}, {2, 0, 0}, {3, 0, 0}, {5, 0, 0}};
  for (const auto& c : cases) {
    view->clears = 0;
    EXPECT_EQ(view->OnPush(c.kind, push), c.result) << c.kind;
    EXPECT_EQ(view->clears, c.clears) << c.kind;
  }
  view->DestroyWindow();
}

// The order-routing entries the login lists are the service's kinds in order: the k-th entry is
// kind k's channel; a kind without an entry (the login that lists one channel) goes by the first.
TEST_F(ReportViews, EachKindsChannelIsTheLoginsEntryOfThatKind) {
  sim::LoginServerConfig config;
  config.reportKind = 3;
  sim::LoginServer login(config);
  login.Reports().SetPushChannel({"TDSMSG", "127.0.0.1", 1});
  login.Reports().SetKindChannels({{"TDSMSG2", "127.0.0.1", 1}, {"TDSMSG3", "127.0.0.1", 1}});
  ASSERT_TRUE(login.Start());
  CWnd vorn;
  ASSERT_TRUE(vorn.CreateEx(0, AfxRegisterWndClass(0), "vorn", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(VornLogin(vorn.GetSafeHwnd(), "demo", "demo1234", login.Host().c_str(), "vornsvr", "", ""));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!VornIsLogin() && std::chrono::steady_clock::now() < deadline) {
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  VORN_DRIX_INFO listed;
  const BOOL drix = VornIsLogin() && VornGetDrixInfo(&listed);
  VornLogout(nullptr);
  VornFini();
  vorn.DestroyWindow();
  login.Stop();
  ASSERT_TRUE(drix);
  VORN_DRIX_INFO one;
  one.services.resize(1);
  one.services[0].strName = "TDSMSG";
  const struct {
    int kind;
    const char *listedChannel, *oneChannel;
  } cases[] = {{1, "TDSMSG", "TDSMSG"}, {2, "TDSMSG2", "TDSMSG"}, {3, "TDSMSG3", "TDSMSG"}, {0, "TDSMSG", "TDSMSG"},
               {4, "TDSMSG", "TDSMSG"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CReportViewBase::ReportChannelOfKind(listed, c.kind), CString(c.listedChannel)) << c.kind;
    EXPECT_EQ(CReportViewBase::ReportChannelOfKind(one, c.kind), CString(c.oneChannel)) << c.kind;
  }
  EXPECT_TRUE(CReportViewBase::ReportChannelOfKind(VORN_DRIX_INFO{}, 1).IsEmpty());
}

class FuturesFillsProbe : public CReportMatchViewFX {
 public:
  using CReportMatchViewFX::MessageChannelKind;
  using CReportMatchViewFX::OnPush;
  using CReportMatchViewFX::ReadyChannelKind;
  using CReportMatchViewFX::SetReportChannels;
  BOOL TakeReadyNotice(CMsgSymbol& s) override {
    ++readies;
    return CString(s.m_items[s.m_nFirst + s.m_nCount - 1]).Left(2) == "12";
  }
  int readies = 0;
};

class StatementChannelProbe : public CReportTransQuery {
 public:
  using CReportTransQuery::MessageChannelKind;
  using CReportTransQuery::ReadyChannelKind;
  using CReportTransQuery::SetReportChannels;
  BOOL TakeReadyNotice(CMsgSymbol&) override {
    ++readies;
    return TRUE;
  }
  int readies = 0;
};

// The futures fills hear the fills on the kind-2 channel and the figures' ready notices on the
// kind-3 channel; the statement hears the kind-3 channel; a push of another channel is no one's.
TEST_F(ReportViews, TheFuturesFillsAndTheStatementHearTheirKindsChannels) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* fills = new FuturesFillsProbe;
  ASSERT_TRUE(fills->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  auto* statement = new StatementChannelProbe;
  ASSERT_TRUE(statement->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59649));
  EXPECT_EQ(fills->MessageChannelKind(), 2);
  EXPECT_EQ(fills->ReadyChannelKind(), 3);
  EXPECT_EQ(statement->MessageChannelKind(), 3);
  EXPECT_EQ(statement->ReadyChannelKind(), -1);
  fills->SetReportChannels("TDSMSG2", "TDSMSG3", "0000001");
  statement->SetReportChannels("TDSMSG3", "", "0000001");
  EXPECT_EQ(statement->GetReadyChannel(), CString("TDSMSG3"));
  auto push = [](const char* channel, const char* item) {
    auto s = std::make_unique<CMsgSymbol>();
    s->m_strMsgID = channel;
    s->m_strMsgKey = "0000001";
    s->m_items.Add(item);
    s->m_nFirst = 0;
    s->m_nCount = 1;
    return s;
  };
  const struct {
    const char* channel;
    WPARAM kind;
    const char* item;
    LRESULT fillsResult;
    int fillsReadies;
    LRESULT statementResult;
    int statementReadies;
  } cases[] = {
      {"TDSMSG3", 2, "12ABCDEFGHIJKLMNOP", 1, 1, 1, 1},  // a ready notice: the figures, the statement
      {"TDSMSG2", 2, "12ABCDEFGHIJKLMNOP", 0, 0, 0, 0},  // the fills' channel brings no ready notice
      {"TDSMSG3", 1, "34X", 0, 0, 1, 0},                 // a reset of the ready channel: the statement's
      {"TDSMSG2", 4, "34X", 1, 0, 0, 0},                 // a reset of the fills' channel
      {"TDSMSG", 2, "12ABCDEFGHIJKLMNOP", 0, 0, 0, 0},   // the first channel is neither's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.kind));
    fills->readies = statement->readies = 0;
    auto s = push(c.channel, c.item);
    EXPECT_EQ(fills->SendMessage(kMsgReportPush, c.kind, reinterpret_cast<LPARAM>(s.get())), c.fillsResult);
    EXPECT_EQ(fills->readies, c.fillsReadies);
    EXPECT_EQ(statement->SendMessage(kMsgReportPush, c.kind, reinterpret_cast<LPARAM>(s.get())), c.statementResult);
    EXPECT_EQ(statement->readies, c.statementReadies);
  }
  fills->DestroyWindow();
  statement->DestroyWindow();
}

// The statement's page control is a pane HTML control: the focus it is given stays with the view
// it lies in.
TEST_F(ReportViews, TheStatementPageHandsTheFocusToItsView) {
  SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
  auto* view = new StatementProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), frame_, 59648));
  CWnd* report = view->GetDlgItem(9712);
  ASSERT_NE(report, nullptr);
  EXPECT_NE(dynamic_cast<CReportQueryTransWnd*>(report), nullptr) << "the page lies in the report window";
  auto* page = dynamic_cast<CPaneHtmlCtrl*>(report->GetDlgItem(9713));
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->GetStyle() & WS_CLIPCHILDREN, 0u);
  page->SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), view);
  // A page shown anew takes the focus while the view is shown, and not while it is hidden.
  for (const bool shown : {true, false}) {
    view->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    frame_->SetFocus();
    view->ClearReport();
    EXPECT_EQ(CWnd::GetFocus() == view, shown) << shown;
  }
  view->DestroyWindow();
}

}  // namespace
