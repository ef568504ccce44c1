/*
 * Drives the dialog through window messages, as its buttons would, and checks both the answers and
 * the pages built from them. The dialogs are created without a modal loop, so a test can read the
 * list, the end code and the result before it destroys the window. Chosen layouts are built into
 * the fixture's model and opened in its view, where the cells' rectangles are compared with the
 * layout's own. Because the dialog keeps its source, last answer and size in statics, each test
 * starts by resetting them.
 */
#include "miratholm/layout/CNewPageDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/system/RunModeTestHost.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/win32/codepage.h"
#include "miratholm/layout/PageTestFixture.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/pathmap.h"

namespace pagetest {
namespace {

// The main frame's side of a pane-mode choice.
class CModeSink : public CWnd {
 public:
  int mode = 0;
  // The message is recorded and then passed on; mode stays 0 until a choice arrives, and 0 is no
  // valid mode.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgNewPaneModePage) mode = static_cast<int>(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class NewPage : public PageFixture {
 protected:
  // Without the reset, a source or answer chosen in one test would decide what the next test's
  // dialog shows first.
  void SetUp() override {
    PageFixture::SetUp();
    CNewPageDlg::ResetProcessState();
  }
  // Runs the dialog as the user would: pick item index (or none), press a button.
  struct Answer {
    // The value 0 means the dialog has not ended, since its own end code starts at 0 and changes
    // only in OnOK and OnCancel.
    int end = 0;
    CString result;
    BOOL system = FALSE;
  };
  // Creates a dialog, answers it and destroys it again; index -1 leaves nothing selected. The
  // static state lives on between calls, so one choice affects what the next dialog opens with.
  Answer Choose(int source, int index, UINT button = IDOK, CWnd* parent = nullptr) {
    CNewPageDlg dlg(parent ? parent : &top);
    EXPECT_TRUE(dlg.Create(kNewPageDialog, parent ? parent : &top));
    // The source is switched before the item is selected, because a switch fills the list anew.
    if (source != dlg.GetSource()) dlg.SendMessage(WM_COMMAND, CNewPageDlg::kModesSource + static_cast<UINT>(source));
    dlg.GetList().SetSelectedIndex(index);
    dlg.SendMessage(WM_COMMAND, button);
    // The answer is copied out while the dialog still has its window.
    Answer a{dlg.GetEndCode(), dlg.GetResult(), dlg.IsSystemLayout()};
    dlg.DestroyWindow();
    return a;
  }
  // Opens the document in a page view and gives each cell's rectangle in the 1000 x 1000 space.
  std::vector<CRect> OpenedCells() {
    Open();
    std::vector<CRect> cells;
    for (int i = 0; i < view.GetPaneCount(); ++i) {
      // A pane without a mode set still gets an entry, so a position in the result is the pane's
      // index.
      CPaneModeSet* set = view.GetPaneFrame(i) ? view.GetPaneFrame(i)->GetActiveModeSet() : nullptr;
      CRect rc;
      if (set) set->GetRect(&rc);
      cells.push_back(rc);
    }
    return cells;
  }
};

TEST_F(NewPage, EverySystemLayoutIsPreviewedAndOpensAsAPageWithItsPanes) {
  CNewPageDlg probe(&top);
  ASSERT_TRUE(probe.Create(kNewPageDialog, &top));
  EXPECT_EQ(probe.GetSource(), 2) << "a new run starts with the system layouts";
  const int count = probe.GetList().GetItemCount();
  // The string range 47302 to 47329 has 28 ids; the refresh passes over those without a text,
  // which leaves six items here.
  ASSERT_EQ(count, 6);
  // The tiles are named in the user's language.
  CString path, name;
  int isFolder = 0;
  ASSERT_TRUE(probe.GetList().GetItemInfo(0, path, name, isFolder));
  // The expected name is converted to the ANSI code page because the list holds its texts in that
  // form.
  EXPECT_EQ(std::string(name.GetString()), Utf8ToAcp("\u55ae\u4e00\u8996\u7a97"));
  // Each tile's picture is the layout itself, drawn from the store.
  CClientDC dc(&probe.GetList());
  for (int i = 0; i < count; ++i) {
    // The request goes by address in the LPARAM, just as the list itself would send it: item
    // index, DC and picture area.
    CFolderListCtrl::PreviewInfo info{i, dc.GetSafeHdc(), {0, 0, 100, 80}};
    EXPECT_TRUE(probe.GetList().SendNotify(CFolderListCtrl::kNotifyPreview, reinterpret_cast<LPARAM>(&info))) << i;
  }
  probe.DestroyWindow();
  for (int i = 0; i < count; ++i) {
    const Answer a = Choose(2, i);
    ASSERT_EQ(a.end, IDOK) << i;
    EXPECT_TRUE(a.system);
    CPageArea layout;
    ASSERT_TRUE(ReadLayoutFromStore(a.result, layout)) << a.result.GetString();
    // Choice and reading are checked separately: the layout read straight from the store gives the
    // expected rectangles, and the page built from the same answer must open with them.
    ASSERT_TRUE(BuildPageFromChoice(a.result, a.system, model));
    const std::vector<CRect> cells = OpenedCells();
    ASSERT_EQ(static_cast<int>(cells.size()), layout.GetPaneCount()) << a.result.GetString();
    for (int c = 0; c < layout.GetPaneCount(); ++c) EXPECT_EQ(cells[static_cast<size_t>(c)], layout.GetPaneRect(c)) << a.result.GetString() << " cell " << c;
    // The view is used again for the next layout, so its window is destroyed and the pending
    // messages are handled first.
    view.DestroyWindow();
    Pump();
  }
}

// In the report view the system layouts get one column, "Name", as wide as its widest text,
// under a header row; the tiles have none.
TEST_F(NewPage, TheSystemLayoutsReportViewHasOneNameColumnThatFitsItsTexts) {
  CNewPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(kNewPageDialog, &top));
  CLayoutPreviewListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetSourceKind(), 2);
  EXPECT_EQ(list.GetColumnCount(), 0) << "tiles";
  list.SetDispStyle(4);
  // The second pass shows that a refresh removes the old column before adding its own; otherwise
  // there would be two.
  for (int pass = 0; pass < 2; ++pass) {
    list.Refresh(0);
    ASSERT_EQ(list.GetColumnCount(), 1) << "pass " << pass;
    EXPECT_EQ(list.GetColumnTitle(0), CString("Name"));
  }
  ASSERT_EQ(list.GetItemCount(), 6);
  CClientDC dc(&list);
  HGDIOBJ old = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
  // The search starts with the heading's width, because the column has to fit its title as well as
  // the names.
  int widest = dc.GetTextExtent(CString("Name")).cx;
  CString path, name;
  int folder = 0;
  for (int i = 0; i < list.GetItemCount(); ++i)
    if (list.GetItemInfo(i, path, name, folder)) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(name).cx));
  dc.SelectObject(old);
  EXPECT_GE(list.GetColumnWidth(0), widest);
  // Up to 16 pixels of margin are allowed, so the test does not depend on the exact padding.
  EXPECT_LE(list.GetColumnWidth(0), widest + 16);
  const CRect header = list.GetHeaderRect();
  ASSERT_FALSE(header.IsRectEmpty());
  EXPECT_EQ(list.GetItemRect(0).top, header.bottom) << "the first line under the header";
  // A point in the header belongs to no item, while the first line just below it is item 0.
  EXPECT_EQ(list.HitTest(header.CenterPoint()), -1);
  EXPECT_EQ(list.HitTest(list.GetItemRect(0).CenterPoint()), 0);
  list.SetDispStyle(3);
  // The columns are removed by the refresh, so going back to tiles needs one after the style is
  // set.
  list.Refresh(0);
  EXPECT_EQ(list.GetColumnCount(), 0);
  EXPECT_TRUE(list.GetHeaderRect().IsRectEmpty());
  dlg.DestroyWindow();
}

// Three files are written and two are listed, since the .txt file has another extension. The
// broken layout announces three panes and describes none: it keeps its place in the list but gets
// no preview and builds no page.
TEST_F(NewPage, AUserLayoutFileOpensWithItsPanesAndABrokenOneIsNotPreviewed) {
  const std::string folder = PosixPathFromWin(GetUserLayoutFolder());
  // A title line stands before the XML, so the layout must be read even though the file does not
  // begin with markup.
  std::ofstream(folder + "/Mine.goxy") << "title line\n<?xml version=\"1.0\"?><Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"2\"/>"
                                          "<Pane Index=\"0\" Rect=\"1,1,299,999\"/><Pane Index=\"1\" Rect=\"301,1,999,999\"/></Layout>";
  std::ofstream(folder + "/Broken.goxy") << "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"3\"/></Layout>";
  std::ofstream(folder + "/Other.txt") << "not listed";
  CNewPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(kNewPageDialog, &top));
  dlg.SendMessage(WM_COMMAND, CNewPageDlg::kUserSource);
  CLayoutPreviewListCtrl& list = dlg.GetList();
  ASSERT_EQ(list.GetItemCount(), 2);
  // Items are looked up by path, so the test does not rely on the order in which the list sorts
  // them.
  const int broken = list.GetSpecifiedIndex(CString(WinPathFromPosix(folder + "/Broken.goxy").c_str()));
  const int mine = list.GetSpecifiedIndex(CString(WinPathFromPosix(folder + "/Mine.goxy").c_str()));
  ASSERT_GE(broken, 0);
  ASSERT_GE(mine, 0);
  CClientDC dc(&list);
  CFolderListCtrl::PreviewInfo info{broken, dc.GetSafeHdc(), {0, 0, 100, 80}};
  EXPECT_FALSE(list.SendNotify(CFolderListCtrl::kNotifyPreview, reinterpret_cast<LPARAM>(&info))) << "the list draws it itself";
  list.SetSelectedIndex(mine);
  dlg.SendMessage(WM_COMMAND, IDOK);
  ASSERT_EQ(dlg.GetEndCode(), IDOK);
  EXPECT_FALSE(dlg.IsSystemLayout());
  const CString path = dlg.GetResult();
  dlg.DestroyWindow();
  EXPECT_FALSE(BuildPageFromChoice(CString(WinPathFromPosix(folder + "/Broken.goxy").c_str()), FALSE, model));
  ASSERT_TRUE(BuildPageFromChoice(path, FALSE, model));
  // The two panes must come back exactly as written, with the gap between 299 and 301 kept.
  EXPECT_EQ(OpenedCells(), (std::vector<CRect>{CRect(1, 1, 299, 999), CRect(301, 1, 999, 999)}));
}

// Each pane-mode tile shows its mode's own picture in the middle of its picture area.
TEST_F(NewPage, EachPaneModeTileShowsItsModesPicture) {
  // Draws the first two mode tiles into a memory bitmap and examines the pixels, so nothing else
  // on the screen can affect the result.
  CNewPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(kNewPageDialog, &top));
  dlg.SendMessage(WM_COMMAND, CNewPageDlg::kModesSource);
  CLayoutPreviewListCtrl& list = dlg.GetList();
  ASSERT_GE(list.GetItemCount(), 2);
  CClientDC screen(&list);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, 100, 80));
  CBitmap* old = mem.SelectObject(&canvas);
  std::vector<std::vector<COLORREF>> tiles;
  for (int i = 0; i < 2; ++i) {
    // White marks the pixels that the preview left alone, and clearing it each time keeps the
    // first tile's picture out of the second.
    mem.FillSolidRect(0, 0, 100, 80, RGB(255, 255, 255));
    CFolderListCtrl::PreviewInfo info{i, mem.GetSafeHdc(), {0, 0, 100, 80}};
    EXPECT_TRUE(list.SendNotify(CFolderListCtrl::kNotifyPreview, reinterpret_cast<LPARAM>(&info))) << i;
    std::vector<COLORREF> pixels;
    int drawn = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const COLORREF c = mem.GetPixel(x, y) & 0xFFFFFF;
        pixels.push_back(c);
        // The 32 x 32 picture centred in 100 x 80 covers x from 34 to 65 and y from 24 to 55.
        const bool inside = x >= 34 && x < 66 && y >= 24 && y < 56;
        if (c != RGB(255, 255, 255)) drawn += inside ? 1 : -1000;
      }
    EXPECT_GT(drawn, 0) << "tile " << i << ": a picture, within the middle 32 x 32";
    tiles.push_back(pixels);
  }
  EXPECT_NE(tiles[0], tiles[1]) << "every mode has a picture of its own";
  mem.SelectObject(old);
  dlg.DestroyWindow();
}

// A larger dialog gives the layouts the room and keeps its buttons at the bottom-right corner.
TEST_F(NewPage, ResizingGrowsTheListAndMovesTheButtons) {
  CNewPageDlg dlg(&top);
  ASSERT_TRUE(dlg.Create(kNewPageDialog, &top));
  // Gives a control's rectangle in the dialog's client coordinates, so that places before and
  // after the resize can be compared.
  auto place = [&dlg](int id) {
    CRect rc;
    dlg.GetDlgItem(id)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc;
  };
  const CRect ok = place(IDOK), list = place(CNewPageDlg::kList);
  CRect win;
  dlg.GetWindowRect(&win);
  dlg.SetWindowPos(nullptr, 0, 0, win.Width() + 150, win.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
  // OK is anchored at the bottom-right corner and moves by the whole growth of 150 x 60. The list
  // is anchored at two opposite corners, so its size grows by the same amount instead.
  EXPECT_EQ(place(IDOK).TopLeft(), ok.TopLeft() + CPoint(150, 60));
  EXPECT_EQ(place(CNewPageDlg::kList).Size(), list.Size() + CSize(150, 60));
  dlg.DestroyWindow();
}

TEST_F(NewPage, BlankAndPaneModeAnswersAndTheLastChoiceIsSelectedAgain) {
  // Nothing selected: the default button is Blank.
  const Answer blank = Choose(2, -1, IDOK);
  EXPECT_EQ(blank.end, 0) << "OK is refused without a selection";
  EXPECT_EQ(Choose(2, -1, CNewPageDlg::kBlank).result, CString("Blank"));
  ASSERT_TRUE(BuildPageFromChoice("Blank", FALSE, model));
  // A blank page is a single pane that fills the 1000 x 1000 space but for a margin of 1.
  EXPECT_EQ(OpenedCells(), (std::vector<CRect>{CRect(1, 1, 999, 999)}));
  {
    CNewPageDlg dlg(&top);
    ASSERT_TRUE(dlg.Create(kNewPageDialog, &top));
    dlg.GetList().SetSelectedIndex(-1);
    dlg.SendMessage(WM_COMMAND, CNewPageDlg::kBlank);
    EXPECT_EQ(dlg.GetResult(), CString("Blank"));
    dlg.DestroyWindow();
  }
  // A system layout chosen once is selected when the dialog opens again.
  const Answer grid = Choose(2, 4);
  CNewPageDlg again(&top);
  ASSERT_TRUE(again.Create(kNewPageDialog, &top));
  CString path, name;
  int folder = 0;
  ASSERT_TRUE(again.GetList().GetCurSelInfo(path, name, folder));
  EXPECT_EQ(path, grid.result);
  again.DestroyWindow();
  // Pane modes: 14 only for run modes 1 and 2, 16 never; a choice cancels and asks the frame.
  CModeSink sink;
  ASSERT_TRUE(sink.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Of the 16 modes, type 0 lacks 14 and 16, which leaves 14 items; type 2 lacks only 16, which
  // leaves 15. The run mode host is made before the dialog because the list is filled during
  // creation and switching.
  for (int type : {0, 2}) {
    CRunModeTestHost runMode(type);
    CNewPageDlg dlg(&sink);
    ASSERT_TRUE(dlg.Create(kNewPageDialog, &sink));
    dlg.SendMessage(WM_COMMAND, CNewPageDlg::kModesSource);
    EXPECT_EQ(dlg.GetList().GetItemCount(), type == 0 ? 14 : 15);
    EXPECT_EQ(dlg.GetList().GetSpecifiedIndex("16"), -1);
    dlg.DestroyWindow();
  }
  // Item 3 is mode 4, as no mode before it is hidden. The dialog uses SendMessage, so the sink has
  // the mode by the time Choose returns.
  const Answer mode = Choose(0, 3, IDOK, &sink);
  EXPECT_EQ(mode.end, IDCANCEL);
  EXPECT_EQ(sink.mode, 4);
  sink.DestroyWindow();
}

}  // namespace
}  // namespace pagetest
