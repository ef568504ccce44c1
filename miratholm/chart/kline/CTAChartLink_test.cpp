// A double-click on the K-line charts' symbol title on a page of several panes opens the symbol's
// own page through the main frame; on a page of one pane it only links the symbol, and the
// chart has the data inspector beside it (else the frame's docked bar may stand in for it). A symbol shown in the pane, and a splitter dragged between
// the chart's areas, mark the page modified.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/COXChartWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/PaneTestRig.h"

namespace {

struct LinkHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  std::vector<CString> links;
  int modified = 0;  // the highest level the page was marked modified with
  CPageDocData* GetPageDocData() override { return model; }
  void SetModifiedLevel(int level, BOOL, BOOL) override { modified = std::max(modified, level); }
  CWnd* GetMainFrame() override { return mainFrame; }
  // A symbol's own page: taken when openPages says so.
  BOOL openPages = FALSE;
  std::vector<CString> pagesAsked;
  BOOL OpenSymbolPage(const CString& symbol, const CString& list) override {
    pagesAsked.push_back(symbol + "|" + list);
    return openPages;
  }
  std::vector<CString> listBars;  // "mode:list id" the main frame's list bars were given
  void UpdateListBars(int mode, CListID* list) override {
    CString s;
    s.Format("%d:%s", mode, list ? list->GetID().GetString() : "");
    listBars.push_back(s);
  }
  BOOL PostLinkCommand(int nLinkType, const CString& linkParam) override {
    CString s;
    s.Format("%d:%s", nLinkType, linkParam.GetString());
    links.push_back(s);
    return TRUE;
  }
};

class KChartLinkTest : public pane_test::Fixture<>, public ::testing::WithParamInterface<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    const int sym = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    std::vector<QuoteBar> days;
    for (int d = 3; d <= 7; d++) {
      QuoteBar b;
      b.date = 20250300 + d;
      b.open = b.high = b.low = b.close = 1000 + d;
      b.volume = 10;
      days.push_back(b);
    }
    src_.SetHistory(sym, QUOTE_FREQ_DAY, days);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("kchartlink", 900, 500));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
    RegisterKChartPaneMode();
  }
  void TearDown() override {
    StopAll(nullptr);
    SetPaneWndClass(10, nullptr);
    SetModeDataClass(10, nullptr);
  }
  CHalpTestSource src_;
};

TEST_P(KChartLinkTest, DoubleClickOnTheSymbolTitleOpensItsPageOnlyBesideOtherPanes) {
  // On a page of its own or beside another pane; the candle, point-and-figure and three-line-break
  // charts.
  const bool split = std::get<0>(GetParam());
  const int chartType = std::get<1>(GetParam());
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  if (split) area.Split(0, SPLIT_VERT);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Chart");
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(10);
  set->AddNewModeData(10);
  auto* settings = dynamic_cast<CKChartModeData*>(set->GetModeData(10));
  ASSERT_NE(nullptr, settings);
  settings->SetFreq(8);
  settings->SetChartTypeAll(chartType);
  settings->SetSymbolID("2330.TW", TRUE, FALSE);
  model.pages.push_back(page);
  model.PageNo = 1;
  LinkHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  {
    CPageViewWnd view;
    view.SetHost(&host);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
    view.OnInitialUpdate();
    Pump();
    EXPECT_EQ(split ? 2 : 1, view.GetPaneCount());
    ASSERT_NE(nullptr, view.GetPaneFrame(0));
    auto* pane = dynamic_cast<CKChartPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
    ASSERT_NE(nullptr, pane);
    CTABaseWnd* chart = pane->GetChartWnd();
    ASSERT_NE(nullptr, chart);
    EXPECT_EQ(chartType == 3, dynamic_cast<COXChartWnd*>(chart) != nullptr);
    Pump();
    // The inspector docks beside the candle chart of a page of its own.
    if (chartType == 1) {
      EXPECT_EQ(!split, pane->IsInspectorShown() != FALSE);
    }
    const RECT title = chart->GetSymbolRect();
    ASSERT_LT(title.left, title.right);
    // Elsewhere on the chart a double-click opens nothing.
    RECT r;
    chart->GetAreaRectByIndex(0, &r);
    chart->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_TRUE(host.links.empty());
    chart->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(title.left + 2, (title.top + title.bottom) / 2));
    Pump();
    if (split) {
      ASSERT_EQ(1u, host.links.size());
      EXPECT_EQ(0, host.links[0].Find("51:2330.TW|")) << host.links[0].GetString();
    } else {
      EXPECT_TRUE(host.links.empty());
    }
    // A symbol shown in the pane marks the page modified: the page saves the pane's symbol.
    host.modified = 0;
    pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2317.TW"), 0);
    Pump();
    CString now;
    settings->GetSymbolID(&now);
    EXPECT_STREQ("2317.TW", now);
    EXPECT_GE(host.modified, 1);
    // A mouse button released on the chart (a drawing placed or moved) marks it modified too,
    // except on the point-and-figure grid.
    {
      host.modified = 0;
      RECT client;
      pane->GetChartWnd()->GetClientRect(&client);
      pane->GetChartWnd()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right / 2, client.bottom / 2));
      EXPECT_EQ(chartType == 3 ? 0 : 1, host.modified);
    }
    // A splitter dragged between the candle chart's areas moves them and marks the page
    // modified with the areas' heights.
    if (auto* ta = dynamic_cast<CTAChartWnd*>(pane->GetChartWnd())) {
      RECT upper;
      ta->GetAreaRectByIndex(0, &upper);
      ASSERT_GE(ta->GetAreaCount(), 2);
      ASSERT_GT(upper.bottom - upper.top, 60);
      host.modified = 0;
      const int x = (upper.left + upper.right) / 2;
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      ta->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, upper.bottom));
      EXPECT_EQ(::LoadCursor(nullptr, IDC_SIZENS), ::GetCursor()) << "the splitter's cursor";
      RECT free, held, lower;
      ::GetClipCursor(&free);
      ta->GetAreaRectByIndex(1, &lower);
      ta->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, upper.bottom));
      // While the bar is dragged the mouse keeps within the two areas; the release frees it.
      ::GetClipCursor(&held);
      CRect bounds(upper.left, upper.top, upper.right, lower.bottom);
      ta->ClientToScreen(&bounds);
      bounds.right += 1;
      bounds.bottom += 1;
      EXPECT_EQ(bounds, CRect(held));
      ta->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, upper.bottom - 30));
      ta->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, upper.bottom - 30));
      ::GetClipCursor(&held);
      EXPECT_EQ(CRect(free), CRect(held));
      RECT now;
      ta->GetAreaRectByIndex(0, &now);
      EXPECT_EQ(upper.bottom - 31, now.bottom);
      EXPECT_EQ(2, host.modified);
      // A drag that lost the mouse to another window ends without moving the areas.
      ta->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, now.bottom));
      ::ReleaseCapture();
      ta->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, now.bottom - 20));
      ta->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, now.bottom - 20));
      RECT after;
      ta->GetAreaRectByIndex(0, &after);
      EXPECT_EQ(now.bottom, after.bottom);
    }
    // Restoring the page is offered on a system page only, and the menu never ends on a
    // separator.
    for (BOOL system : {TRUE, FALSE}) {
      SCOPED_TRACE(system);
      model.System = system;
      CPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      chart->ClientToScreen(&at);
      CMenu menu;
      CMenu* m = pane->BuildContextMenu(at, menu);
      ASSERT_NE(nullptr, m);
      EXPECT_EQ(system != FALSE, m->GetMenuState(6121, MF_BYCOMMAND) != 0xFFFFFFFFu);
      const UINT n = m->GetMenuItemCount();
      ASSERT_GT(n, 0u);
      EXPECT_EQ(0u, m->GetMenuState(n - 1, MF_BYPOSITION) & MF_SEPARATOR);
    }
    model.System = FALSE;
    view.DestroyWindow();
    Pump();
  }
}

// A watch list chosen in a K-line pane's settings goes to the other panes of its synchronisation
// group.
TEST_F(KChartLinkTest, AListChosenInTheSettingsGoesToItsSyncGroup) {
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  area.Split(0, SPLIT_VERT);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Chart");
  for (int cell = 0; cell < 2; ++cell) {
    CPaneModeSet* set = page->GetActiveTabSet(cell);
    set->SetMode(10);
    set->AddNewModeData(10);
    set->SetSyncID(1);
    auto* settings = dynamic_cast<CKChartModeData*>(set->GetModeData(10));
    ASSERT_NE(nullptr, settings);
    settings->SetSymbolID("2330.TW", TRUE, FALSE);
  }
  model.pages.push_back(page);
  model.PageNo = 1;
  LinkHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  ASSERT_EQ(2, view.GetPaneCount());
  auto* first = dynamic_cast<CKChartPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  auto* second = dynamic_cast<CKChartPaneWnd*>(view.GetPaneFrame(1)->GetPaneWnd(0));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  CKChartModeData* live = first->GetKChartModeData();
  CKChartModeData edited;
  edited.CopyBaseFrom(live);
  edited.AssignFrom(*live);
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW");
  edited.SetListID(&list);
  first->ApplyModeData(live, &edited);
  Pump();
  EXPECT_EQ(list.ToString(), live->GetListID(FALSE)->ToString());
  EXPECT_EQ(list.ToString(), second->GetKChartModeData()->GetListID(FALSE)->ToString());
  view.DestroyWindow();
  Pump();
}

// The frame's docked data-inspector bar stands in for the pane's own column: in the active pane
// frame it shows exactly while the inspector tool is current, the column is hidden and the pane
// has a symbol; a pane in another frame leaves the bar alone.
TEST_F(KChartLinkTest, TheDockedInspectorBarStandsInForAHiddenColumnOfTheActiveFrame) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<BOOL> shown;
  tools.showInspectorBar = [&](BOOL show) { shown.push_back(show); };
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  area.Split(0, SPLIT_VERT);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Chart");
  for (int cell = 0; cell < 2; ++cell) {
    CPaneModeSet* set = page->GetActiveTabSet(cell);
    set->SetMode(10);
    set->AddNewModeData(10);
    auto* settings = dynamic_cast<CKChartModeData*>(set->GetModeData(10));
    ASSERT_NE(nullptr, settings);
    settings->SetFreq(8);
    settings->SetSymbolID("2330.TW", TRUE, FALSE);
  }
  model.pages.push_back(page);
  model.PageNo = 1;
  LinkHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  ASSERT_EQ(2, view.GetPaneCount());
  view.ActivatePaneFrame(0, TRUE);
  ASSERT_TRUE(view.GetPaneFrame(0)->IsActivePaneFrame());
  auto* active = dynamic_cast<CKChartPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  auto* other = dynamic_cast<CKChartPaneWnd*>(view.GetPaneFrame(1)->GetPaneWnd(0));
  ASSERT_NE(nullptr, active);
  ASSERT_NE(nullptr, other);
  ASSERT_FALSE(active->IsInspectorShown()) << "beside another pane the column is hidden";
  auto layout = [&](CKChartPaneWnd* pane) {
    shown.clear();
    RECT r;
    pane->GetClientRect(&r);
    pane->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
    return shown;
  };
  const struct {
    int tool;
    bool fixedColumn;
    bool activeFrame;
    std::vector<BOOL> want;
  } kCases[] = {
      {kToolInspector, false, true, {TRUE}},   // the bar stands in for the hidden column
      {0, false, true, {FALSE}},               // another tool: no inspector at all
      {kToolInspector, true, true, {FALSE}},   // the pane's own column shows it
      {kToolInspector, false, false, {}},      // another frame's pane leaves the bar alone
  };
  for (const auto& c : kCases) {
    tools.SelectTool(c.tool);
    CKChartPaneWnd* pane = c.activeFrame ? active : other;
    pane->GetKChartModeData()->SetFixedShowInspectWnd(c.fixedColumn);
    EXPECT_EQ(c.want, layout(pane)) << c.tool << " " << c.fixedColumn << " " << c.activeFrame;
    pane->GetKChartModeData()->SetFixedShowInspectWnd(FALSE);
  }
  tools.SelectTool(0);
  view.DestroyWindow();
  Pump();
}

INSTANTIATE_TEST_SUITE_P(Panes, KChartLinkTest, ::testing::Combine(::testing::Bool(), ::testing::Values(1, 3, 6)));

}  // namespace

// A step to the next symbol of the list asks for the symbol's own page first; else the pane
// shows it, its tab's drawings become that symbol's, and a frame whose tabs keep in step hands it
// to its other tab. Settings applied end with the main frame's list bars showing the pane's list.
TEST_F(KChartLinkTest, ASymbolStepAsksForItsPageThenPassesToTheTabsKeptInStep) {
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Chart");
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(10);
  set->AddNewModeData(10);
  auto* settings = dynamic_cast<CKChartModeData*>(set->GetModeData(10));
  ASSERT_NE(nullptr, settings);
  settings->SetSymbolID("2330.TW", TRUE, FALSE);
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW");
  settings->SetListID(&list);
  auto* other = new CPaneModeSet;
  other->SetMode(10);
  other->AddNewModeData(10);
  dynamic_cast<CKChartModeData*>(other->GetModeData(10))->SetSymbolID("2330.TW", TRUE, FALSE);
  page->GetPaneEntry(0)->tabs.push_back(other);
  page->GetPaneEntry(0)->MultiSync = TRUE;
  model.pages.push_back(page);
  model.PageNo = 1;
  LinkHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  CPaneFrame* frame = view.GetPaneFrame(0);
  ASSERT_NE(nullptr, frame);
  auto* pane = dynamic_cast<CKChartPaneWnd*>(frame->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  CKChartModeData* live = pane->GetKChartModeData();
  auto symbolOf = [](CModeData* data) {
    CString s;
    if (data) data->GetSymbolID(&s);
    return s;
  };

  // The page for the symbol opens: the pane changes nothing.
  host.openPages = TRUE;
  pane->SendMessage(WM_COMMAND, 6205, 0);
  Pump();
  CString listText;
  listText.Format("%d,%s", list.GetType(), list.GetID().GetString());
  ASSERT_EQ(1u, host.pagesAsked.size());
  EXPECT_EQ(CString("2317.TW|") + listText, host.pagesAsked[0]);
  EXPECT_EQ(CString("2330.TW"), symbolOf(live));

  host.openPages = FALSE;
  pane->SendMessage(WM_COMMAND, 6205, 0);
  Pump();
  EXPECT_EQ(CString("2317.TW"), symbolOf(live));
  CPaneModeSet* tab = frame->FindModeSetOfPane(pane);
  ASSERT_NE(nullptr, tab);
  EXPECT_EQ(CString("2317.TW"), tab->GetToolDataKey());
  EXPECT_EQ(CString("2317.TW"), symbolOf(other->GetModeData(10)));

  host.listBars.clear();
  CKChartModeData edited;
  edited.CopyBaseFrom(live);
  edited.AssignFrom(*live);
  edited.SetLineWidth(live->GetLineWidth() + 1);
  pane->ApplyModeData(live, &edited);
  Pump();
  ASSERT_FALSE(host.listBars.empty());
  EXPECT_EQ(CString("10:") + list.GetID(), host.listBars.back());
  view.DestroyWindow();
  Pump();
}
