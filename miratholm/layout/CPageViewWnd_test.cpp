/*
 * Drives a page view window without a screen: the tests fill a page model with records, open the
 * view on it, send clicks, keys, timers and commands, and then compare the windows with the
 * records. A page record and its split window describe the same cells, so many checks read both
 * sides and require the same frames, mode sets and rectangles. Input is followed by a pump of the
 * message loop before results are read. Hosts, tool services and message-box hooks are installed
 * globally by some tests, which put them back before their local objects go. Windows are destroyed
 * before the records they show are cleared.
 */
#include "miratholm/layout/CPageViewWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/PageTestFixture.h"
#include "platform/xml/msxml.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/pathmap.h"

namespace pagetest {

// Counts the starts of counting panes. The tests compare it with absolute numbers, such as 1 after
// opening a page with one mode 4 cell, so it must be 0 when a test begins.
int CCountingPane::s_inits = 0;
// Lets a cell make this pane from its runtime class, with no code there naming the type. The
// dynamic_cast checks below depend on cells of mode 4 getting this class.
IMPLEMENT_DYNCREATE(CCountingPane, CPaneWnd)
BEGIN_MESSAGE_MAP(CCountingPane, CPaneWnd)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnShowSymbol)
  ON_MESSAGE(WM_PANE_SHOW_LIST, OnShowList)
END_MESSAGE_MAP()

namespace {

// The enabled and checked state an update handler gives a command.
struct CmdState : CCmdUI {
  // Starts FALSE, so a command whose handler does not call Enable, or which has no handler, reads
  // as disabled.
  BOOL enabled = FALSE;
  int checked = 0;
  // Keeps the answer without calling the base, so no menu item or button has to stand behind the
  // command.
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
};

class PageView : public PageFixture {
 protected:
  // Asks the view through normal command routing, as a menu or toolbar would. The FALSE tells
  // DoUpdate not to disable a command by itself when no handler is found; the default in CmdState
  // covers that case.
  CmdState Update(UINT id) {
    CmdState state;
    state.m_nID = id;
    state.DoUpdate(&view, FALSE);
    return state;
  }
  // The page record's rectangle of cell i.
  CRect RecordRect(int i) {
    // Reads the record of the active page through the cell's active tab set. The result is in
    // split-window coordinates, so it can be compared directly with the frame's rectangle there.
    RECT rc{};
    view.GetActivePage()->GetActiveTabSet(i)->GetRect(&rc);
    return CRect(rc);
  }
};

// Page one has a single mode 4 cell and page two has two. The start count therefore goes from 1 to
// 3 when page two is first shown, and stays at 3 when the pages are switched again.
TEST_F(PageView, ShowsFourCellsOfTheirModesAndCreatesOtherPagesWhenFirstShown) {
  AddPage("One");
  AddPage("Two", {4, 4, 11, 1});
  Open();
  ASSERT_EQ(view.GetPageWndCount(), 2);
  ASSERT_EQ(view.GetPaneCount(), 4);
  EXPECT_FALSE(view.GetSplitWnd(1)->ArePanesCreated()) << "the hidden page has no cells yet";
  EXPECT_EQ(view.GetSplitWnd(1)->GetPaneCount(), 0);
  const int modes[] = {4, 1, 10, 11};
  for (int i = 0; i < 4; ++i) {
    CPaneFrame* frame = view.GetPaneFrame(i);
    ASSERT_NE(frame, nullptr);
    CPaneWnd* pane = frame->GetActivePane();
    ASSERT_NE(pane, nullptr);
    // A pane's control id is 100 plus its mode, so mode 10 gives 110.
    EXPECT_EQ(pane->GetDlgCtrlID(), 100 + modes[i]);
    EXPECT_EQ(pane->GetMode(), modes[i]);
    EXPECT_TRUE(pane->IsReady()) << i;
    EXPECT_TRUE(pane->IsWindowVisible()) << i;
    // The record's entry has to point at the very frame on screen, since later edits find one from
    // the other by index.
    EXPECT_EQ(model.GetPage(0)->GetPaneEntry(i)->Frame, frame);
  }
  EXPECT_NE(dynamic_cast<CCountingPane*>(view.GetPaneFrame(0)->GetActivePane()), nullptr);
  EXPECT_NE(dynamic_cast<CPlaceholderPaneWnd*>(view.GetPaneFrame(1)->GetActivePane()), nullptr);
  EXPECT_EQ(CCountingPane::s_inits, 1);
  EXPECT_EQ(view.GetActivePaneFrame(), view.GetPaneFrame(0));
  // Opening and making cells is not an edit, so the host has not been told of a change.
  EXPECT_EQ(host.modified, 0);

  // Picking the second page in the page tab bar creates its cells, each shown pane started once.
  view.GetPageTabBar()->SelectItem(1, TRUE);
  Pump();
  EXPECT_EQ(view.GetCurrentPage(), 1);
  EXPECT_EQ(model.Active, 1);
  EXPECT_TRUE(view.GetSplitWnd(1)->ArePanesCreated());
  EXPECT_FALSE(view.GetSplitWnd(0)->IsWindowVisible());
  EXPECT_TRUE(view.GetSplitWnd(1)->IsWindowVisible());
  // One start from the first page plus two from the mode 4 cells of the second.
  EXPECT_EQ(CCountingPane::s_inits, 3);
  EXPECT_EQ(host.modified, 2);
  // Back and forth again creates and starts nothing more.
  view.GetPageTabBar()->SelectItem(0, TRUE);
  view.GetPageTabBar()->SelectItem(1, TRUE);
  Pump();
  EXPECT_EQ(CCountingPane::s_inits, 3);
  EXPECT_EQ(view.GetSplitWnd(1)->GetPaneCount(), 4);
}

// Without page tabs the split window begins at x 0; with them it begins at 28, to the right of the
// bar.
TEST_F(PageView, TheSplitWindowStartsBesideThePageTabsOnlyWhenTheyShow) {
  const struct {
    BOOL showTab;
    int left;
  } cases[] = {{FALSE, 0}, {TRUE, 28}};
  for (const auto& c : cases) {
    AddPage("One");
    model.ShowTab = c.showTab;
    Open();
    EXPECT_EQ(ChildRect(&view, view.GetActiveSplitWnd()).left, c.left) << c.showTab;
    EXPECT_EQ(view.GetPageTabBar()->IsWindowVisible(), c.showTab);
    // The frames share their mode sets with the page record, so the window goes before the model
    // is cleared for the next case.
    view.DestroyWindow();
    model.Clear(TRUE);
  }
}

TEST_F(PageView, CellsShowTheirTabStripAndZoomButtonAsTheyShouldAndMarkTheActiveCell) {
  CPageData* page = AddPage("One");
  // The top-right cell gets a second tab.
  auto* second = new CPaneModeSet;
  second->SetMode(11);
  // The tab is added to the record before Open, so the cell is built with two panes from the
  // start.
  page->GetPaneEntry(1)->tabs.push_back(second);
  Open();
  CPaneFrame* single = view.GetPaneFrame(0);
  CPaneFrame* twoTabs = view.GetPaneFrame(1);
  EXPECT_FALSE(single->IsTabBarShown());
  EXPECT_EQ(ChildRect(single, single->GetActivePane()).top, 2) << "no strip: 2 pixels of border";
  EXPECT_TRUE(twoTabs->IsTabBarShown());
  EXPECT_TRUE(twoTabs->GetTabBar()->IsWindowVisible());
  EXPECT_TRUE(twoTabs->IsZoomButtonShown());
  // 2 pixels of border, 16 of strip and 1 of gap put the pane at 19.
  EXPECT_EQ(ChildRect(twoTabs, twoTabs->GetActivePane()).top, 19) << "strip 16 high, one pixel below";
  CRect client;
  twoTabs->GetClientRect(&client);
  // The strip stops 34 pixels before the client edge: the 2 pixel border and two places of 16
  // pixels, one of them for the zoom button.
  EXPECT_EQ(ChildRect(twoTabs, twoTabs->GetTabBar()).right, client.right - 2 - 16 - 16);
  EXPECT_EQ(twoTabs->GetTabBar()->GetItemCount(), 2);
  // Both tabs have a pane window, but just the active one is visible.
  EXPECT_FALSE(twoTabs->GetPaneWnd(1)->IsWindowVisible());

  // A click on the second tab shows it and makes the cell active.
  CRect rc;
  const CTabBarWnd::Item* item = twoTabs->GetTabBar()->GetItem(1);
  ASSERT_NE(item, nullptr);
  RECT tab{};
  // y 8 is the middle of the 16 pixel strip, and the loop below moves x until the hit test answers
  // tab 1.
  POINT probe{0, 8};
  for (probe.x = 0; probe.x < 400; ++probe.x)
    if (twoTabs->GetTabBar()->HitTest(probe, &tab, FALSE) == 1) break;
  // The loop leaves x at 400 when no position hit the tab, so this stops the test before it clicks
  // in the wrong place.
  ASSERT_LT(probe.x, 400) << "tab 1 is on the strip";
  twoTabs->GetTabBar()->ClientToScreen(&probe);
  // The probe stands on the tab's first pixel; 4 more pixels move the click off the edge and into
  // the tab.
  HeadlessClick(probe.x + 4, probe.y);
  Pump();
  EXPECT_EQ(twoTabs->GetActiveTabIndex(), 1);
  EXPECT_TRUE(twoTabs->GetPaneWnd(1)->IsWindowVisible());
  EXPECT_FALSE(twoTabs->GetPaneWnd(0)->IsWindowVisible());
  // The second pane was hidden at opening, so becoming ready shows that it was started when first
  // shown.
  EXPECT_TRUE(twoTabs->GetPaneWnd(1)->IsReady());
  EXPECT_EQ(view.GetActivePaneFrame(), twoTabs);
  EXPECT_EQ(page->Active, 1);

  // A page of one cell shows no zoom button, and its strip ends 16 pixels before the edge.
  view.DestroyWindow();
  model.Clear(TRUE);
  CPageArea one;
  one.SetExtent(1000, 1000);
  auto* lone = new CPageData;
  lone->BuildFromLayout(one);
  // Forces the strip on for a cell with a single tab, which would otherwise hide it as the first
  // cell above does.
  lone->GetPaneEntry(0)->ShowTab = TRUE;
  model.pages.push_back(lone);
  // The page went into the list directly, so the count is set by hand to match it.
  model.PageNo = 1;
  Open();
  CPaneFrame* frame = view.GetPaneFrame(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->GetTabBar()->IsWindowVisible());
  EXPECT_FALSE(frame->IsZoomButtonShown());
  frame->GetClientRect(&client);
  // With no zoom button there is one place of 16 pixels less: the strip ends 18 before the edge
  // instead of 34.
  EXPECT_EQ(ChildRect(frame, frame->GetTabBar()).right, client.right - 2 - 16);
}

// Cells are numbered by rows: 0 and 1 on top, 2 and 3 below. The vertical bar between 0 and 1 also
// divides 2 and 3, while the horizontal bar in the left column is dragged by itself.
TEST_F(PageView, DraggingABarResizesTheCellsWritesThemBackAndCanBeStepppedBack) {
  AddPage("One");
  Open();
  const CRect left = FrameRect(0), right = FrameRect(1);
  ASSERT_LT(left.right, right.left);
  // The middle of the gap between the two cells, so the press lands on the bar whatever its width.
  const int barX = left.right + (right.left - left.right) / 2;
  HeadlessDrag(barX, 100, barX + 120, 100);
  Pump();
  EXPECT_EQ(FrameRect(0).right, left.right + 120);
  EXPECT_EQ(FrameRect(1).left, right.left + 120);
  EXPECT_EQ(FrameRect(2).right, left.right + 120) << "the bar runs the whole height";
  EXPECT_EQ(RecordRect(0).right, left.right + 120) << "written back in split-window coordinates";
  EXPECT_EQ(view.GetActivePage()->Size, CSize(800, 600));
  // A finished drag reports 2, as choosing another page does; activating a cell reports 1.
  EXPECT_EQ(host.modified, 2);
  EXPECT_EQ(view.GetActiveSplitWnd()->GetHistoryCount(), 1);
  // Command 6101 steps back one layout, so it is enabled once the history holds something.
  EXPECT_TRUE(Update(6101).enabled);

  // A horizontal drag on the left column's bar.
  const CRect top = FrameRect(0), bottom = FrameRect(2);
  // Measured after the first drag. x 100 used below lies inside the left column, so the press
  // meets that column's bar.
  const int barY = top.bottom + (bottom.top - top.bottom) / 2;
  HeadlessDrag(100, barY, 100, barY - 80);
  Pump();
  EXPECT_EQ(FrameRect(0).bottom, top.bottom - 80);
  EXPECT_EQ(view.GetActiveSplitWnd()->GetHistoryCount(), 2);

  // Undo steps back through both drags, then is disabled.
  Command(6101);
  // The newest drag is undone first: the height returns while the width keeps its 120 pixels.
  EXPECT_EQ(FrameRect(0).bottom, top.bottom);
  EXPECT_EQ(FrameRect(0).right, left.right + 120);
  Command(6101);
  EXPECT_EQ(FrameRect(0).right, left.right);
  // Stepping back has to restore the record as well as the windows, or the page would be saved
  // with the dragged size.
  EXPECT_EQ(RecordRect(0).right, left.right);
  EXPECT_FALSE(Update(6101).enabled);
  // Restoring a layout must keep the frames paired with their entries at the same index.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(model.GetPage(0)->GetPaneEntry(i)->Frame, view.GetPaneFrame(i)) << i;

  // A locked page ignores the mouse on its bars.
  Command(6116);
  EXPECT_TRUE(model.Lock);
  HeadlessDrag(barX, 100, barX + 120, 100);
  Pump();
  EXPECT_EQ(FrameRect(0).right, left.right);
  EXPECT_FALSE(Update(6109).enabled);
}

// Eleven drags of 5 pixels move the bar 55. The history keeps 10 layouts, so ten steps back undo
// 50 and end 5 pixels from the start; the layout before the first drag has been pushed out.
TEST_F(PageView, TheHistoryKeepsTheTenNewestLayouts) {
  AddPage("One");
  Open();
  // One pixel past the left cell's right edge is on the bar.
  const int x0 = FrameRect(0).right + 1;
  for (int k = 0; k < 11; ++k) {
    // Read again on every pass, because the drag before has moved the bar by 5.
    const int x = FrameRect(0).right + 1;
    HeadlessDrag(x, 100, x + 5, 100);
    Pump();
  }
  EXPECT_EQ(FrameRect(0).right + 1, x0 + 55);
  CPageSplitWnd* split = view.GetActiveSplitWnd();
  EXPECT_EQ(split->GetHistoryCount(), 10);
  for (int k = 0; k < 10; ++k) Command(6101);
  EXPECT_EQ(FrameRect(0).right + 1, x0 + 5) << "the oldest kept layout is the one after the first drag";
  // With nothing older left, one more step back changes nothing.
  Command(6101);
  EXPECT_EQ(FrameRect(0).right + 1, x0 + 5);
  // A drag after restoring drops what was restored past.
  HeadlessDrag(x0 + 5, 100, x0 + 15, 100);
  Pump();
  EXPECT_EQ(split->GetHistoryCount(), 1);
}

// The cell count goes 4, 5, 7, 6: split in two, split in three, then merge. After each step the
// record must hold as many cells as the view, in the same order.
TEST_F(PageView, SplitMergeAndZoomCommandsEditTheCellsAndThePageRecord) {
  CPageData* page = AddPage("One");
  Open();
  CPaneFrame* first = view.GetPaneFrame(0);
  const CRect before = FrameRect(0);

  // Splitting the top-left cell side by side: a new empty cell, made active, in the record.
  EXPECT_TRUE(Update(6109).enabled);
  Command(6109);
  ASSERT_EQ(view.GetPaneCount(), 5);
  EXPECT_EQ(page->PaneNo, 5);
  EXPECT_EQ(FrameRect(0).left, before.left);
  // The old cell keeps its left edge and gives up its right part to the new one.
  EXPECT_LT(FrameRect(0).right, before.right);
  CPaneFrame* fresh = view.GetActivePaneFrame();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  // A new cell begins with mode 0, the empty mode, which is why the merge below can go ahead
  // without a question.
  EXPECT_EQ(fresh->GetActiveModeSet()->GetMode(), 0);
  EXPECT_TRUE(fresh->GetActivePane()->IsReady());
  for (int i = 0; i < 5; ++i) {
    // The new cell need not come last, so the pairing is checked for all five positions and not
    // just for the new one.
    EXPECT_EQ(page->GetPaneEntry(i)->Frame, view.GetPaneFrame(i)) << i;
    EXPECT_EQ(page->GetActiveTabSet(i), view.GetPaneFrame(i)->GetActiveModeSet()) << i;
  }
  EXPECT_EQ(page->Active, view.FindPaneFrame(fresh));
  EXPECT_EQ(host.modified, 2);

  // Splitting in three adds two more cells.
  Command(6112);
  EXPECT_EQ(view.GetPaneCount(), 7);
  EXPECT_EQ(page->PaneNo, 7);

  // Merging an empty cell asks nothing and takes a neighbour back out of the page.
  Command(6108);
  EXPECT_EQ(view.GetPaneCount(), 6);
  EXPECT_EQ(page->PaneNo, 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(page->GetActiveTabSet(i), view.GetPaneFrame(i)->GetActiveModeSet()) << i;

  // Zoom fills the window with the active cell and hides the others; the toggle puts it back.
  CPaneFrame* active = view.GetActivePaneFrame();
  // Taken before zooming, as the place the cell has to come back to.
  const CRect placed = FrameRect(view.FindPaneFrame(active));
  EXPECT_TRUE(Update(6206).enabled);
  Command(6206);
  EXPECT_TRUE(view.IsZoomed());
  EXPECT_EQ(page->Zoom, 1);
  // The zoomed cell fills the 800 by 600 split window less one pixel on each side.
  EXPECT_EQ(ChildRect(view.GetActiveSplitWnd(), active), CRect(1, 1, 799, 599));
  // Looks at some cell other than the active one: cell 1 when the active cell is 0, else cell 0.
  EXPECT_FALSE(view.GetPaneFrame(view.FindPaneFrame(active) == 0 ? 1 : 0)->IsWindowVisible());
  EXPECT_FALSE(Update(6109).enabled) << "no split while zoomed";
  EXPECT_EQ(Update(6206).checked, 1);
  Command(6206);
  EXPECT_FALSE(view.IsZoomed());
  EXPECT_EQ(FrameRect(view.FindPaneFrame(active)), placed);
  for (int i = 0; i < view.GetPaneCount(); ++i) EXPECT_TRUE(view.GetPaneFrame(i)->IsWindowVisible()) << i;
}

// Zoomed cells hide the layout beneath, which still has to follow a change of size. At 600 by 400
// the zoomed cell spans 1 to 599 and 1 to 399, and after unzooming the bottom-right cell ends at
// those same edges.
TEST_F(PageView, ResizingWhileZoomedKeepsTheCellFillingAndUnzoomingFitsTheNewSize) {
  AddPage("One");
  Open();
  Command(6206);
  ASSERT_TRUE(view.IsZoomed());
  view.SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER);
  Pump();
  CPaneFrame* active = view.GetActivePaneFrame();
  EXPECT_EQ(ChildRect(view.GetActiveSplitWnd(), active), CRect(1, 1, 599, 399));
  Command(6206);
  EXPECT_EQ(FrameRect(3).right, 599) << "the far cells end at the new edge";
  EXPECT_EQ(FrameRect(3).bottom, 399);
  // The left column has shrunk with the window instead of keeping the width it had at 800.
  EXPECT_LT(FrameRect(0).right, 300);
}

// Both commands start from 62 tabs. 6109 adds one cell with one tab, making 63, and is allowed;
// 6110 is refused as a whole and leaves the four cells as they were.
TEST_F(PageView, SplittingRespectsTheDocumentsTabLimit) {
  const struct {
    UINT command;
    int cells;
  } cases[] = {{6110, 4}, {6109, 5}};
  for (const auto& c : cases) {
    CPageData* page = AddPage("One");
    // 58 more tabs in the top-left cell make 62 in the document.
    for (int k = 0; k < 58; ++k) page->GetPaneEntry(0)->tabs.push_back(new CPaneModeSet);
    // Four cells with one tab each and the 58 added ones.
    ASSERT_EQ(model.GetTabCount(), 62);
    Open();
    Command(c.command);
    EXPECT_EQ(view.GetPaneCount(), c.cells) << c.command;
    view.DestroyWindow();
    model.Clear(TRUE);
  }
}

// Tab goes 0, 1, 2, 3 and round to 0; with Shift it goes backwards, so from 0 it lands on 3. The
// steps build on one another, each starting where the last one ended.
TEST_F(PageView, TabMovesTheActiveCellRoundTheGridUnlessZoomed) {
  AddPage("One");
  Open();
  // Simulated keys go to the window with the focus, so it must be inside the view.
  view.GetPaneFrame(0)->SetFocus();
  const struct {
    UINT keyState;
    int expected;
  } steps[] = {{0, 1}, {0, 2}, {0, 3}, {0, 0}, {MK_SHIFT, 3}};
  for (const auto& s : steps) {
    // Shift is held down around the Tab press, since the direction depends on the key's state at
    // that moment.
    if (s.keyState) HeadlessKey(VK_SHIFT, TRUE);
    HeadlessKeyPress(VK_TAB);
    if (s.keyState) HeadlessKey(VK_SHIFT, FALSE);
    Pump();
    EXPECT_EQ(view.FindPaneFrame(view.GetActivePaneFrame()), s.expected);
    EXPECT_EQ(model.GetPage(0)->Active, s.expected);
  }
  // Zooming hides the other cells, so Tab leaves cell 3 active rather than moving to a cell that
  // cannot be seen.
  Command(6206);
  HeadlessKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(view.FindPaneFrame(view.GetActivePaneFrame()), 3);
}

TEST_F(PageView, APaneThatTakesTabAsItsHotKeyKeepsTheActiveCell) {
  AddPage("One");
  Open();
  view.GetPaneFrame(0)->SetFocus();
  auto* pane = dynamic_cast<CCountingPane*>(view.GetActivePaneWnd());
  ASSERT_NE(pane, nullptr);
  // The pane claims Tab for itself, and it is asked before the view uses the key to change cells.
  pane->ownKey = VK_TAB;
  HeadlessKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(view.FindPaneFrame(view.GetActivePaneFrame()), 0);
}

// While the active pane's chart holds the mouse for a drawing tool, Tab stays with the tool.
TEST_F(PageView, TabStaysWithADrawingToolThatHoldsTheMouse) {
  AddPage("One");
  Open();
  view.GetPaneFrame(0)->SetFocus();
  CWnd* chart = view.GetActivePaneWnd();
  ASSERT_NE(chart, nullptr);
  PaneToolServices services;
  // Names the active pane as its own chart and answers null for other panes, so the view looks for
  // the capture in that window alone.
  services.toolPane = [chart](CPaneWnd* pane) -> CWnd* { return pane == chart ? chart : nullptr; };
  SetPaneToolServices(services);
  // The captured case runs first and must leave cell 0 active; after the release the same key
  // moves on to cell 1.
  for (const BOOL capturing : {TRUE, FALSE}) {
    if (capturing) chart->SetCapture();
    else ::ReleaseCapture();
    HeadlessKeyPress(VK_TAB);
    Pump();
    EXPECT_EQ(view.FindPaneFrame(view.GetActivePaneFrame()), capturing ? 0 : 1) << capturing;
  }
  // The services are global, and the function in them holds a pointer to this test's pane, so they
  // are replaced before the view goes.
  SetPaneToolServices(PaneToolServices());
}

// The drawing tools around a page view, as its initial update sees them.
class ToolsDown final : public IPaneToolHost {
 public:
  // Keeps the views in order of the calls, so a second call would show as well as a call for the
  // wrong view.
  std::vector<CPageViewWnd*> putDown;
  BOOL HasToolMgr(CPaneFrame*) override { return TRUE; }
  void ReleasePaneTool(CPaneFrame*, CPaneWnd*) override {}
  void AttachPaneTool(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void DropInspector(CPaneFrame*, CPaneWnd*) override {}
  void CancelPaneTool(CPaneFrame*, CPaneWnd*) override {}
  void EnableDrawingTools(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void PutToolDown(CPageViewWnd* view) override { putDown.push_back(view); }
};

// No drawing tool carries over into a page view that makes its cells.
TEST_F(PageView, AViewMakingItsCellsPutsTheDrawingToolDown) {
  ToolsDown tools;
  SetPaneToolHost(&tools);
  AddPage("One");
  Open();
  // Exactly one call, made for this view, during opening.
  EXPECT_EQ(tools.putDown, std::vector<CPageViewWnd*>{&view});
  // The host registered is a local object, so the global pointer must be cleared before it goes
  // out of scope.
  SetPaneToolHost(nullptr);
}

// A chart that takes the drawing tools: it counts the messages the page view sends or lets
// through to it.
class CToolChart : public CWnd {
 public:
  // Counts WM_CANCELMODE, which CancelActiveChartMode is expected to send to the chart once.
  int cancels = 0;
  std::vector<UINT> chars;

 protected:
  // Counts first and then passes the message on, so the window still behaves as an ordinary CWnd.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CANCELMODE) ++cancels;
    if (message == WM_CHAR) chars.push_back(static_cast<UINT>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ChartTools final : public IPaneToolHost {
 public:
  // The switches a test sets between calls to play a frame with or without a manager, a tool that
  // wants characters, and a tool holding the mouse.
  BOOL hasMgr = TRUE, takesKey = FALSE, capturing = FALSE;
  CToolMgr* mgr = reinterpret_cast<CToolMgr*>(&hasMgr);  // only compared, never used
  BOOL HasToolMgr(CPaneFrame*) override { return hasMgr; }
  void ReleasePaneTool(CPaneFrame*, CPaneWnd*) override {}
  void AttachPaneTool(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void DropInspector(CPaneFrame*, CPaneWnd*) override {}
  void CancelPaneTool(CPaneFrame*, CPaneWnd*) override {}
  void EnableDrawingTools(CPaneFrame*, CPaneWnd*, BOOL) override {}
  CToolMgr* GetToolMgr(CPageViewWnd*) override { return hasMgr ? mgr : nullptr; }
  // Claims characters and nothing else, so a Tab sent as WM_KEYDOWN is decided by IsToolCapturing
  // and not here.
  BOOL ToolTakesKey(CPaneFrame*, CWnd*, const MSG* msg) override { return takesKey && msg->message == WM_CHAR; }
  BOOL IsToolCapturing(CWnd*) override { return capturing; }
};

// The active pane's chart and the frame's tool manager: the manager as the frame has it, the
// chart's mode cancelled, characters the chart's while the tools want them, and Tab the tool's
// while it holds the mouse.
TEST_F(PageView, TheActiveChartHearsTheDrawingToolsThroughTheView) {
  AddPage("One");
  Open();
  view.GetPaneFrame(0)->SetFocus();
  CWnd* pane = view.GetActivePaneWnd();
  ASSERT_NE(pane, nullptr);
  CToolChart chart;
  // The chart is a child of the active pane, as the view finds it through the tool services set
  // below.
  ASSERT_TRUE(chart.Create(nullptr, "chart", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), pane, 5));
  PaneToolServices services;
  services.toolPane = [pane, &chart](CPaneWnd* p) -> CWnd* { return p == pane ? &chart : nullptr; };
  SetPaneToolServices(services);
  ChartTools tools;

  EXPECT_EQ(view.GetToolMgr(), nullptr) << "no tool host";
  SetPaneToolHost(&tools);
  EXPECT_EQ(view.GetToolMgr(), tools.mgr);
  host.mainFrame = nullptr;
  EXPECT_EQ(view.GetToolMgr(), nullptr) << "no main frame";
  // Put back at once, as the remaining checks need a main frame.
  host.mainFrame = &top;
  view.CancelActiveChartMode();
  EXPECT_EQ(chart.cancels, 1);

  // The character goes straight to the chart when there is no tool host, when the frame has no
  // manager, or when the tools claim the key. Only with a manager that does not want it does the
  // view let it pass, and the chart then receives nothing from this call.
  const struct {
    BOOL installed, hasMgr, takesKey, toChart;
  } cases[] = {{FALSE, TRUE, FALSE, TRUE}, {TRUE, FALSE, FALSE, TRUE}, {TRUE, TRUE, TRUE, TRUE}, {TRUE, TRUE, FALSE, FALSE}};
  for (const auto& c : cases) {
    SetPaneToolHost(c.installed ? &tools : nullptr);
    tools.hasMgr = c.hasMgr;
    tools.takesKey = c.takesKey;
    chart.chars.clear();
    // The message is handed to PreTranslateMessage directly instead of being queued, so the return
    // value can be checked.
    MSG msg{chart.m_hWnd, WM_CHAR, 'A', 0, 0, {0, 0}};
    // TRUE means that the view has dealt with the message itself, so the loop would not dispatch
    // it a second time.
    EXPECT_EQ(view.PreTranslateMessage(&msg), c.toChart) << c.installed << c.hasMgr << c.takesKey;
    EXPECT_EQ(chart.chars.size(), c.toChart ? 1u : 0u);
  }
  SetPaneToolHost(&tools);
  tools.hasMgr = TRUE;
  for (const BOOL capturing : {TRUE, FALSE}) {
    tools.capturing = capturing;
    MSG tab{view.GetActivePaneFrame()->m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    const int before = view.FindPaneFrame(view.GetActivePaneFrame());
    EXPECT_EQ(view.PreTranslateMessage(&tab), !capturing);
    // The active cell is the first one, so a move adds one to the index and does not wrap round.
    // The captured case must leave it unchanged.
    EXPECT_EQ(view.FindPaneFrame(view.GetActivePaneFrame()), capturing ? before : before + 1) << capturing;
  }
  // Both hooks refer to locals of this test, so they are removed before the chart is destroyed.
  SetPaneToolHost(nullptr);
  SetPaneToolServices(PaneToolServices());
  chart.DestroyWindow();
}

TEST_F(PageView, AClickInACellMakesItTheActiveCell) {
  AddPage("One");
  Open();
  const CRect rc = FrameRect(3);
  HeadlessClick(rc.CenterPoint().x, rc.CenterPoint().y);
  Pump();
  EXPECT_EQ(view.GetActivePaneFrame(), view.GetPaneFrame(3));
  EXPECT_EQ(model.GetPage(0)->Active, 3);
  // Changing the active cell reports 1, less than the 2 reported for changed layouts.
  EXPECT_EQ(host.modified, 1);
}

// The timer message is sent by hand, so the test does not wait for real time. Three ticks visit
// pages 1, 2 and 0.
TEST_F(PageView, PagesRotateOnTheirTimerFromTheLastBackToTheFirst) {
  AddPage("One");
  AddPage("Two");
  AddPage("Three");
  model.Rotate = TRUE;
  Open();
  const int expected[] = {1, 2, 0};
  for (int page : expected) {
    view.SendMessage(WM_TIMER, kPageRotateTimer, 0);
    Pump();
    EXPECT_EQ(view.GetCurrentPage(), page);
    // The tab bar has to follow the rotation, not just the split window.
    EXPECT_EQ(view.GetPageTabBar()->GetCurSel(), page);
    EXPECT_EQ(view.GetPaneCount(), 4);
  }
  // Not while the main frame shows a print preview, nor without a main frame.
  host.preview = TRUE;
  view.SendMessage(WM_TIMER, kPageRotateTimer, 0);
  EXPECT_EQ(view.GetCurrentPage(), 0);
  // Preview is turned off before the main frame is taken away, so the second refusal has one
  // cause.
  host.preview = FALSE;
  host.mainFrame = nullptr;
  view.SendMessage(WM_TIMER, kPageRotateTimer, 0);
  EXPECT_EQ(view.GetCurrentPage(), 0);
}

// The provider is a plain function without data of its own, so the model reaches the hosts it
// makes through this variable.
CPageDocData* g_providedModel = nullptr;
// Hosts alive now: the constructor adds one and the destructor takes one away, so 0 at the end
// shows that the view released the host it was given.
int g_providedHosts = 0;

struct ProvidedHost : IPageViewHost {
  ProvidedHost() { ++g_providedHosts; }
  ~ProvidedHost() override { --g_providedHosts; }
  CPageDocData* GetPageDocData() override { return g_providedModel; }
};

// Hands over ownership: the caller keeps the host alive and destroys it.
std::unique_ptr<IPageViewHost> ProvideHost(CWnd*) { return std::make_unique<ProvidedHost>(); }

TEST_F(PageView, AViewMadeByClassNameFindsItsHostAndMakesItsCellsByItself) {
  AddPage("One");
  g_providedModel = &model;
  SetPageViewHostProvider(&ProvideHost);
  // Creates the view from its runtime class, as a document template would. No SetHost follows, so
  // the view has to ask the provider.
  auto* made = dynamic_cast<CPageViewWnd*>(RUNTIME_CLASS(CPageViewWnd)->CreateObject());
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(made->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 2));
  EXPECT_EQ(g_providedHosts, 1);
  // Creation finds the host, but the cells wait for a message handled later in the loop.
  EXPECT_EQ(made->GetPaneCount(), 0) << "no cells before the loop turns";
  Pump();
  EXPECT_EQ(made->GetPaneCount(), 4);
  EXPECT_EQ(CCountingPane::s_inits, 1);
  // A framework may call this again after the view has started by itself; the pane must not be
  // started twice.
  made->OnInitialUpdate();
  EXPECT_EQ(CCountingPane::s_inits, 1) << "the initial update runs once";
  made->DestroyWindow();
  // Destroying the window does not free the object, so the test deletes it, and the host goes with
  // it.
  delete made;
  EXPECT_EQ(g_providedHosts, 0);
  SetPageViewHostProvider(nullptr);
}

TEST_F(PageView, ASystemPageIsRestoredAndOpenedAgainAndNoOtherPage) {
  // Plays a document that may be a system page: an empty name means it is not one. Reopening is
  // counted and reported as successful.
  struct SystemHost : Host {
    CString name;
    int reopened = 0;
    CString GetSystemPageName() override { return name; }
    BOOL ReopenDocument() override { return ++reopened, TRUE; }
  } system;
  system.model = &model;
  AddPage("One");
  view.SetHost(&system);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
  // Set beforehand so that the two outcomes differ: a refusal leaves 2, a restore brings it back
  // to 0.
  system.modified = 2;
  EXPECT_FALSE(view.RestoreSystemPage()) << "not a system page";
  EXPECT_EQ(system.reopened, 0);
  EXPECT_EQ(system.modified, 2);
  system.name = "TWQuote.xml";
  EXPECT_TRUE(view.RestoreSystemPage());
  EXPECT_EQ(system.reopened, 1);
  EXPECT_EQ(system.modified, 0);
  // Closed here because the host is a local of this test and must outlive the window.
  view.DestroyWindow();
}

// In the accepted rows the mode is the number after the star less 20: *22 gives 2, *34 gives 14
// and *36 gives 16. The rows share one cell, so a refused code must leave the mode of the row
// before it.
TEST_F(PageView, TypedPaneModeCodesSwitchTheActiveCellUnlessThePageOrUserForbidsIt) {
  AddPage("One");
  Open();
  CPaneFrame* active = view.GetActivePaneFrame();
  ASSERT_NE(active, nullptr);
  const struct {
    const char* code;
    int userType;
    BOOL system;
    BOOL taken;
    int mode;  // the active cell's mode afterwards
  } cases[] = {
      {"*22", 1, FALSE, TRUE, 2},  {"*35", 1, FALSE, FALSE, 2}, {"22", 1, FALSE, FALSE, 2},
      {"*34", 0, FALSE, FALSE, 2}, {"*34", 1, FALSE, TRUE, 14}, {"*36", 1, TRUE, FALSE, 14},
      {"*36", 1, FALSE, TRUE, 16}, {"*24", 1, FALSE, TRUE, 4},
  };
  for (const auto& c : cases) {
    // User type 0 is refused *34, which type 1 is allowed in the next row.
    host.userType = c.userType;
    // On a system page *36 is refused; the same code works in the next row once the flag is off.
    model.System = c.system;
    EXPECT_EQ(view.OnQuickCode(c.code), c.taken) << c.code;
    EXPECT_EQ(active->GetActiveModeSet()->GetMode(), c.mode) << c.code;
  }
  model.System = FALSE;
}

// With keyboard type 1, the pane's own F7 is taken, its private key Add is left alone but also
// kept from the function key table, and F8 goes on to the table. With type 0 neither key is taken
// or passed to the table.
TEST_F(PageView, TheActivePanesHotKeysComeFirstAndMayForbidTheFunctionKeyTable) {
  AddPage("One");
  Open();
  auto* pane = dynamic_cast<CCountingPane*>(view.GetActivePaneWnd());
  ASSERT_NE(pane, nullptr);
  pane->ownKey = VK_F7;
  pane->privateKey = VK_ADD;
  const struct {
    int key;
    int keyboardType;
    BOOL taken;
    BOOL allowDefault;
  } cases[] = {
      {VK_F7, 1, TRUE, FALSE},  {VK_ADD, 1, FALSE, FALSE}, {VK_F8, 1, FALSE, TRUE},
      {VK_F7, 0, FALSE, FALSE}, {VK_F8, 0, FALSE, FALSE},
  };
  for (const auto& c : cases) {
    host.keyboardType = c.keyboardType;
    // Neither TRUE nor FALSE, so a call that leaves the output unset fails the comparison.
    BOOL allowDefault = -1;
    EXPECT_EQ(view.OnKeyCommand(c.key, &allowDefault), c.taken) << c.key << " " << c.keyboardType;
    EXPECT_EQ(allowDefault, c.allowDefault) << c.key << " " << c.keyboardType;
  }
}

// A symbol with a page of its own takes the page over: the pane stepping to it or shown it
// changes nothing; any other symbol stays the pane's, and without a main frame nothing opens.
TEST_F(PageView, ASymbolWithAPageOfItsOwnSwitchesThePageInsteadOfThePane) {
  AddPage("One");
  Open();
  // The host opens a page of its own for this symbol and no other.
  host.ownPageSymbols = {"2317.TW"};
  auto* pane = dynamic_cast<pagetest::CCountingPane*>(view.GetActivePaneWnd());
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(view.SwitchSymbolPage("2317.TW", "1,ID_2"));
  EXPECT_FALSE(view.SwitchSymbolPage("2330.TW", "1,ID_2"));
  EXPECT_FALSE(view.SwitchSymbolPage("", "1,ID_2"));
  // The symbol travels as a pointer in wParam. SendMessage returns after the handler has finished,
  // so the text stays valid while it is read.
  view.SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2317.TW"), 0);
  view.SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2330.TW"), 0);
  // The host notes symbol and second argument joined by a bar. The message carries no second
  // argument, so its entry ends at the bar.
  EXPECT_EQ((std::vector<CString>{"2317.TW|1,ID_2", "2317.TW|"}), host.opened);
  // The symbol with its own page was held back from the pane; the other one arrived.
  EXPECT_EQ((std::vector<CString>{"2330.TW"}), pane->symbols);
  host.mainFrame = nullptr;
  EXPECT_FALSE(view.SwitchSymbolPage("2317.TW", "1,ID_2"));
  // Still the two entries from before: the refused call opened nothing.
  EXPECT_EQ(2u, host.opened.size());
}

// Typed text reaches the active pane's tab settings, which leave it as typed; a view without
// an active pane answers 1 and leaves the caller's value alone.
TEST_F(PageView, TypedTextIsOfferedToTheActivePanesSettings) {
  // This view has no window and no cells, so there is no active pane to ask.
  CPageViewWnd bare;
  // A value the call would not produce, to show whether the output was written. The return value
  // is 1 in both cases, so this is what tells them apart.
  int result = 7;
  EXPECT_EQ(1, bare.CallActivePaneSetHook("2330", &result));
  EXPECT_EQ(7, result);
  AddPage("One");
  Open();
  ASSERT_NE(view.GetActivePaneWnd(), nullptr);
  EXPECT_EQ(1, view.CallActivePaneSetHook("2330", &result));
  EXPECT_EQ(0, result);
  // The output is optional: null is accepted and the answer stays the same.
  EXPECT_EQ(1, view.CallActivePaneSetHook("2330", nullptr));
}

// The view needs a model when its window is created, so Create fails instead of leaving an empty
// window.
TEST_F(PageView, ViewWithoutAPageModelIsNotCreated) {
  host.model = nullptr;
  view.SetHost(&host);
  EXPECT_FALSE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// A host whose clipboard holds a copy of the last cell written to it.
struct ClipHost : Host {
  // Owned by the host and separate from the page, so the copy stays valid when the page is edited.
  // Null means that nothing has been copied.
  std::unique_ptr<CPaneEntry> clip;
  BOOL ClipboardHasCell() override { return clip != nullptr; }
  BOOL CopyCellToClipboard(const CPaneEntry& entry) override {
    clip = std::make_unique<CPaneEntry>(entry);
    return TRUE;
  }
  BOOL PasteCellFromClipboard(CPaneEntry* entry) override {
    if (!clip) return FALSE;
    *entry = *clip;
    // Set after the assignment so that the copied active tab is sure to be known: pasting choice 1
    // takes just that tab, and choice 2 keeps it active.
    entry->Active = clip->Active;
    return TRUE;
  }
};

class Clipboard : public PageFixture {
 protected:
  // The base comes first; the model and the top window it provides are then given to the clipboard
  // host too.
  void SetUp() override {
    PageFixture::SetUp();
    clipHost.model = &model;
    clipHost.mainFrame = &top;
  }
  // Opens the view with clipHost in place of the fixture's host. The initial update makes the
  // cells, and the pump handles what they have queued.
  void OpenWithClipboard() {
    view.SetHost(&clipHost);
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &top, 1));
    view.OnInitialUpdate();
    Pump();
  }
  // clipHost belongs to this class and is destroyed before the members of the base, such as the
  // view, so the window is closed while its host still exists.
  void TearDown() override {
    if (view.m_hWnd) view.DestroyWindow();
    PageFixture::TearDown();
  }
  std::vector<int> Modes(CPaneFrame* frame) {
    std::vector<int> modes;
    for (int t = 0; t < frame->GetTabCount(); ++t) modes.push_back(frame->GetModeSet(t)->GetMode());
    return modes;
  }
  ClipHost clipHost;
};

// Copies cell 0, with modes 4 and 11 and the second active, and pastes it on cell 1, with mode 1.
// Choice 0 puts 4 and 11 behind the 1 and makes the first pasted tab active; choice 3 leaves 11
// alone.
TEST_F(Clipboard, ACopiedCellIsPastedByEachChoiceInTheTargetsLinkGroup) {
  const struct {
    int choice;
    std::vector<int> modes;
    int active;
  } cases[] = {
      {0, {1, 4, 11}, 1},  // both copied tabs after the active one
      {1, {1, 11}, 1},     // the copied active tab as one new tab
      {2, {4, 11}, 1},     // the whole cell replaced, its active tab kept active
      {3, {11}, 0},        // the active tab replaced
  };
  for (const auto& c : cases) {
    CPageData* page = AddPage("One", {4, 1, 10, 11});
    auto* second = new CPaneModeSet;
    second->SetMode(11);
    page->GetPaneEntry(0)->tabs.push_back(second);
    // The second tab is made active so that pasting the active tab cannot be mistaken for pasting
    // the first.
    page->GetPaneEntry(0)->Active = 1;
    // The target's group is 4. All tabs of the cell must carry it after the paste, whatever group
    // the copied ones had.
    page->GetActiveTabSet(1)->SetSyncID(4);
    page->GetPaneEntry(1)->Rotate = FALSE;
    OpenWithClipboard();
    // Cell 0 may be active already, so a FALSE answer is accepted as long as it is the active one.
    ASSERT_TRUE(view.ActivatePaneFrame(0, FALSE) || view.GetActivePaneFrame() == view.GetPaneFrame(0));
    // 6113 copies the active cell, so cell 0 has to be active before it and cell 1 after it.
    Command(6113);
    ASSERT_NE(clipHost.clip, nullptr);
    view.ActivatePaneFrame(1, FALSE);
    ASSERT_TRUE(view.PasteCell(c.choice)) << c.choice;
    Pump();
    CPaneFrame* target = view.GetPaneFrame(1);
    EXPECT_EQ(Modes(target), c.modes) << c.choice;
    EXPECT_EQ(target->GetActiveTabIndex(), c.active) << c.choice;
    EXPECT_EQ(page->GetPaneEntry(1)->tabs.size(), c.modes.size()) << c.choice;
    for (int t = 0; t < target->GetTabCount(); ++t) {
      // The frame and the record must share the same mode set objects, not equal copies.
      EXPECT_EQ(target->GetModeSet(t), page->GetPaneEntry(1)->tabs[static_cast<size_t>(t)]) << c.choice;
      EXPECT_EQ(target->GetModeSet(t)->GetSyncID(), 4) << c.choice << " tab " << t;
      EXPECT_EQ(target->GetPaneWnd(t)->GetDlgCtrlID(), 100 + c.modes[static_cast<size_t>(t)]);
    }
    EXPECT_TRUE(target->GetActivePane()->IsWindowVisible()) << c.choice;
    EXPECT_TRUE(target->GetActivePane()->IsReady()) << c.choice;
    EXPECT_EQ(host.modified == 2 || clipHost.modified == 2, true);
    view.DestroyWindow();
    model.Clear(TRUE);
    // Empties the clipboard so that the next case has to copy again.
    clipHost.clip.reset();
  }
}

TEST_F(Clipboard, PastingIsRefusedWithoutACellOnALockedPageAndPastTheCellsTabLimit) {
  CPageData* page = AddPage("One");
  // Adds 14 tabs to the one already there, which leaves a single free place below the limit of 16.
  for (int k = 1; k < 15; ++k) page->GetPaneEntry(1)->tabs.push_back(new CPaneModeSet);
  auto* extra = new CPaneModeSet;
  extra->SetMode(11);
  page->GetPaneEntry(0)->tabs.push_back(extra);
  OpenWithClipboard();
  view.ActivatePaneFrame(1, FALSE);
  EXPECT_FALSE(view.PasteCell(1)) << "nothing copied";
  view.ActivatePaneFrame(0, FALSE);
  Command(6113);
  view.ActivatePaneFrame(1, FALSE);
  // A cell has been copied by now and there is room for one tab, so the lock is the reason for the
  // refusal.
  model.Lock = TRUE;
  EXPECT_FALSE(view.PasteCell(1));
  model.Lock = FALSE;
  // Fifteen tabs and two copied: the one free place takes the first (the question is answered
  // yes without a message host).
  EXPECT_TRUE(view.PasteCell(0));
  EXPECT_EQ(view.GetPaneFrame(1)->GetTabCount(), 16);
  EXPECT_FALSE(view.PasteCell(0)) << "a full cell takes no more";
  EXPECT_FALSE(view.PasteCell(1));
  EXPECT_EQ(page->GetPaneEntry(1)->tabs.size(), 16u);
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// Gives each test a folder for the page files it writes.
class InsertPages : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // mkdtemp replaces the X characters in this string with the name it made, so the folder is
    // taken from it after the call.
    std::string pattern = GetDataRoot() + "/pages.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  // A page file of pages with the given names, each of four cells; its path.
  std::string WritePageFile(const char* file, const std::vector<const char*>& names) {
    CPageDocData doc;
    for (const char* n : names) doc.pages.push_back(MakeGridPage({4, 1, 10, 11}, n));
    doc.PageNo = static_cast<int>(doc.pages.size());
    MSXML2::IXMLDOMDocument xml;
    xml.CreateInstance(MSXML2::CLSID_DOMDocument60);
    xml.putref_documentElement(xml.createElement("Page"));
    // Wraps the root element so that the document can save itself into it; the reference is given
    // back by Release after saving.
    IAttrSet* root = CXmlAttrSet::Create(xml.GetdocumentElement(), true);
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(doc.Save(root));
    root->Release();
    const std::string path = folder + "/" + file;
    EXPECT_EQ(xml.save(path.c_str()), S_OK);
    return path;
  }
  std::string folder;
};

TEST_F(InsertPages, ThePagesOfAFileOrPackageFollowTheCurrentPageWithUniqueNames) {
  AddPage("One");
  const std::string path = WritePageFile("two.xml", {"One", "Extra"});
  Open();
  ASSERT_TRUE(view.InsertPagesFromFile(path.c_str())) << goxGetErrCode();
  ASSERT_EQ(view.GetPageWndCount(), 3);
  // One is taken already, so the inserted page becomes One(1). The order is One, One(1), Extra,
  // and the first inserted page is current.
  EXPECT_EQ(model.GetPage(1)->GetName(), "One(1)");
  EXPECT_EQ(model.GetPage(2)->GetName(), "Extra");
  EXPECT_EQ(view.GetCurrentPage(), 1);
  EXPECT_EQ(view.GetPaneCount(), 4);
  EXPECT_TRUE(view.GetSplitWnd(1)->ArePanesCreated());
  EXPECT_FALSE(view.GetSplitWnd(2)->ArePanesCreated()) << "the pages after the first wait until shown";
  EXPECT_TRUE(model.ShowTab);
  EXPECT_EQ(view.GetPageTabBar()->GetItemCount(), 3);

  // A package names the file by its Url.
  std::ofstream(folder + "/more.goxl") << "<Param Url=\"page://" << path << "\"/>";
  ASSERT_TRUE(view.InsertPagesFromFile((folder + "/more.goxl").c_str()));
  EXPECT_EQ(view.GetPageWndCount(), 5);
  // Inserted after current page 1, so it lands at index 2. One and One(1) are both in use, which
  // makes the next free name One(2).
  EXPECT_EQ(model.GetPage(2)->GetName(), "One(2)");

  // What cannot be read changes nothing.
  const struct {
    const char* file;
    int error;
  } bad[] = {{"missing.xml", 35052}, {"bad.goxl", 0}, {"notpage.xml", 35054}};
  std::ofstream(folder + "/bad.goxl") << "<Param/>";
  std::ofstream(folder + "/notpage.xml") << "<Other/>";
  for (const auto& b : bad) {
    EXPECT_FALSE(view.InsertPagesFromFile((folder + "/" + b.file).c_str())) << b.file;
    EXPECT_EQ(goxGetErrCode(), b.error) << b.file;
    EXPECT_EQ(view.GetPageWndCount(), 5) << b.file;
  }
}

// Records the texts of the program's message boxes and answers yes; installed while it lives.
struct TextBoxHost : ICommonHost {
  // The earlier host is read in the initializer, before this one takes its place.
  TextBoxHost() : before(GetCommonHost()) { SetCommonHost(this); }
  ~TextBoxHost() override { SetCommonHost(before); }
  ICommonHost* before;
  std::vector<std::string> texts;
  // Answering yes lets questions go through, so a test can see both the text and what follows from
  // agreeing.
  int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
    texts.emplace_back(text);
    return IDYES;
  }
};

// A file of the program's folders is asked for its source first: one that is neither a page nor
// a link is refused with the reason, and nothing is inserted.
TEST_F(InsertPages, AFileWhoseSourceCannotBeToldIsRefused) {
  struct SourceHost : TextBoxHost {
    std::vector<std::string> asked;
    // Fails with a reason, as for a file whose origin is unknown. The path is kept to show that
    // the view asked before it read any pages.
    BOOL GetDocOriUrlFromFile(LPCSTR file, CString*) override {
      asked.emplace_back(file);
      goxSetErrCode(35056);
      return FALSE;
    }
  };
  AddPage("One");
  const std::string path = WritePageFile("two.xml", {"Two"});
  Open();
  // Installed after the view is open, so the texts come from the insertion alone.
  SourceHost host;
  EXPECT_FALSE(view.InsertPagesFromFile(path.c_str()));
  EXPECT_EQ(host.asked, std::vector<std::string>{path});
  EXPECT_EQ(goxGetErrCode(), 35056);
  EXPECT_EQ(host.texts.size(), 1u) << "the reason is shown";
  EXPECT_EQ(view.GetPageWndCount(), 1);
  EXPECT_EQ(view.GetPageTabBar()->GetItemCount(), 1);
}

// The document takes 16 pages. Fourteen are there and the file has five, so the question names the
// limit and yes inserts two, giving 16.
TEST_F(InsertPages, AFullDocumentTakesOnlyThePagesThatFitAndAnUnreadableFileSaysWhy) {
  // Fourteen pages of one cell each, so that the tab limit leaves room for the file's pages.
  for (int i = 0; i < 14; ++i) {
    CPageArea area;
    area.SetExtent(1000, 1000);
    auto* page = new CPageData;
    page->BuildFromLayout(area);
    page->SetName(("P" + std::to_string(i)).c_str());
    model.pages.push_back(page);
  }
  model.PageNo = 14;
  const std::string path = WritePageFile("five.xml", {"A", "B", "C", "D", "E"});
  Open();
  TextBoxHost boxes;
  EXPECT_FALSE(view.InsertPagesFromFile((folder + "/missing.xml").c_str()));
  EXPECT_EQ(boxes.texts.size(), 1u) << "the reason is shown";
  // Drops the text of the failed read, so the next count is for the question alone.
  boxes.texts.clear();
  EXPECT_TRUE(view.InsertPagesFromFile(path.c_str()));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("16"), std::string::npos) << boxes.texts[0];
  EXPECT_EQ(view.GetPageWndCount(), 16) << "yes inserts the two that fit";
}

}  // namespace
}  // namespace pagetest

namespace pagetest {
namespace {

// A main frame that routes the commands of the panes' menus to the page view, as the program's
// main frame routes them to its current view.
class CRoutingFrame : public CWnd {
 public:
  // Set after the view exists; until then commands go to the base class.
  CPageViewWnd* view = nullptr;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A command the view does not handle falls through to CWnd.
    if (view && view->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr)) return TRUE;
    return CWnd::OnCommand(wParam, lParam);
  }
};

class PaneMenu : public PageFixture {};

// The first cell starts with mode 0. The test splits it in two, merges it back and then gives it
// mode 4, all by way of the menu.
TEST_F(PaneMenu, TheContextMenuChosenByMouseAndKeysSplitsAndJoinsTheCell) {
  AddPage("One", {0, 1, 10, 11});
  CRoutingFrame frame;
  // The frame replaces the fixture's top window as parent and main frame, because the menu's
  // commands have to be routed back to the view.
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  frame.view = &view;
  host.mainFrame = &frame;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &frame, 1));
  view.OnInitialUpdate();
  Pump();
  // The menu: the 14 modes offered (without an application 14 and 16 are hidden), a separator,
  // then split side by side, split stacked, merge.
  const auto choose = [&](int downs) {
    // Read on every call, as splitting and merging change the cell's size. Down is pressed once
    // per item; the separator is skipped, so 15 steps reach the first entry after the 14 modes and
    // 17 reach the merge.
    const CRect rc = FrameRect(0);
    HeadlessClick(rc.CenterPoint().x, rc.CenterPoint().y, MK_RBUTTON);
    for (int k = 0; k < downs; ++k) HeadlessKeyPress(VK_DOWN);
    HeadlessKeyPress(VK_RETURN);
    Pump();
  };
  choose(15);
  ASSERT_EQ(view.GetPaneCount(), 5) << "split side by side";
  EXPECT_EQ(model.GetPage(0)->PaneNo, 5);
  // The split has made the new cell active, so the first one is chosen again before the merge.
  view.ActivatePaneFrame(0, FALSE);
  choose(17);
  EXPECT_EQ(view.GetPaneCount(), 4) << "merged again";
  EXPECT_EQ(model.GetPage(0)->PaneNo, 4);
  choose(4);  // mode 4, the quote pane
  EXPECT_EQ(view.GetPaneFrame(0)->GetActiveModeSet()->GetMode(), 4);
  // The view is a child of the local frame, so it goes first.
  view.DestroyWindow();
  frame.DestroyWindow();
}

// A main frame that hands its commands to the page view of its current document, and keeps
// the ids it was given.
class CCommandRelay : public CWnd {
 public:
  CWnd* target = nullptr;
  std::vector<UINT> commands;
  // The id is noted before it is routed, so a command the view refuses is kept as well.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    return target != nullptr && target->OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
  }
};

// Cell 1 is not the active cell at first, so the click has to make it active as well as zoom it;
// the zoom command works on the active cell.
TEST_F(PageView, AClickOnACellsZoomButtonZoomsThatCellAndASecondPutsItBack) {
  CPageData* page = AddPage("One");
  auto* second = new CPaneModeSet;  // a second tab shows the strip and its zoom button
  second->SetMode(11);
  page->GetPaneEntry(1)->tabs.push_back(second);
  CCommandRelay main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  main.target = &view;
  host.mainFrame = &main;
  Open();
  CPaneFrame* frame = view.GetPaneFrame(1);
  ASSERT_TRUE(frame->IsZoomButtonShown());
  // The button is found by its control id inside the frame, and the clicks are sent to it
  // directly.
  HWND button = ::GetDlgItem(frame->m_hWnd, 6129);
  ASSERT_NE(button, nullptr);
  auto click = [&] {
    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
    ::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
    Pump();
  };
  // The first click zooms and the second, on the same button in the enlarged cell, restores all
  // four cells.
  click();
  EXPECT_TRUE(view.IsZoomed());
  EXPECT_EQ(view.GetActivePaneFrame(), frame);
  EXPECT_EQ(ChildRect(view.GetActiveSplitWnd(), frame), CRect(1, 1, 799, 599));
  click();
  EXPECT_FALSE(view.IsZoomed());
  for (int i = 0; i < view.GetPaneCount(); ++i) EXPECT_TRUE(view.GetPaneFrame(i)->IsWindowVisible()) << i;
  EXPECT_EQ(main.commands, (std::vector<UINT>{6206, 6206})) << "each click is the main frame's zoom command";
  // The view goes before the main frame, a local that the host still points to.
  view.DestroyWindow();
  main.DestroyWindow();
}

}  // namespace
}  // namespace pagetest
