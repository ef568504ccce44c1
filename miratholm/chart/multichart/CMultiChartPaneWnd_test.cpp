// The multi-chart pane on the headless display over a real stock manager and the quote
// library's test market: the page of cells over an explicit list, the shared scale following
// deals, paging by keys and wheel, a linked symbol and the pane-mode table.
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

class TestPane : public CMultiChartPaneWnd {
 public:
  CMultiChartModeData settings;
  CMultiChartModeData* GetMultiChartModeData() override { return &settings; }
};

constexpr int kToday = 20250310;

class MultiChartPaneTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    for (int i = 0; i < 12; ++i) {
      const std::string id = std::to_string(1101 + i) + ".TW";
      syms_.push_back(src_.AddSymbol(id.c_str(), id.c_str(), QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000));
      ids_.push_back(id);
    }
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("multichartpane", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override { StopAll(pane_); }
  TestPane* Open(int cols, int rows) {
    pane_ = new TestPane;
    CMultiChartModeData& s = pane_->settings;
    std::string list = "5";
    for (const std::string& id : ids_) list += "," + id;
    CListID id;
    EXPECT_TRUE(id.FromString(list.c_str()));
    s.SetListID(&id);
    s.SetCol(cols);
    s.SetRow(rows);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
    return pane_;
  }
  void Deal(int sym, int seconds, int price) {
    src_.Deal(sym, seconds, price, 5);
    Pump();
  }
  void Key(UINT vk) {
    pane_->SendMessage(WM_KEYDOWN, vk, 0);
    Pump();
  }
  CString CellSymbol(int position) {
    CString id;
    if (CStockKey* key = pane_->GetGrid().GetCellKey(position)) key->GetID(id);
    return id;
  }

  CHalpTestSource src_;
  std::vector<int> syms_;
  std::vector<std::string> ids_;
  TestPane* pane_ = nullptr;
};

TEST_F(MultiChartPaneTest, APageOfCellsFollowsDealsOnOneScale) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  EXPECT_EQ(grid.GetListCount(), 12);
  ASSERT_EQ(grid.GetVisibleCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(CellSymbol(i), ids_[static_cast<size_t>(i)].c_str()) << i;
  EXPECT_EQ(grid.GetCellKey(9), nullptr);
  // Nothing traded yet: no scale.
  EXPECT_EQ(grid.GetScale().top, grid.GetScale().bottom);
  // One symbol up 2.7 % and another down 1.2 %: the shared scale is +-3 %.
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[4], 32460, 988);
  EXPECT_EQ(grid.GetScale().top, 300);
  EXPECT_EQ(grid.GetScale().bottom, -300);
  // A symbol off the page moves nothing.
  Deal(syms_[11], 32520, 1100);
  EXPECT_EQ(grid.GetScale().top, 300);
  // The cells are laid out side by side, three to a row.
  const RECT a = grid.GetCell(0).GetCellRect(), b = grid.GetCell(1).GetCellRect(), d = grid.GetCell(3).GetCellRect();
  EXPECT_GT(b.left, a.left);
  EXPECT_EQ(b.top, a.top);
  EXPECT_GT(d.top, a.top);
  EXPECT_EQ(d.left, a.left);
}

// The cell's pixels as the window shows them.
std::vector<COLORREF> CellPixels(CMultiChartBase& grid, int position) {
  const RECT r = grid.GetCell(position).GetCellRect();
  CClientDC dc(&grid);
  std::vector<COLORREF> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(dc.GetPixel(x, y));
  return out;
}

TEST_F(MultiChartPaneTest, ADealRepaintsItsStripAsAFullPaintWould) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  // The scale is fixed at +-3 % first; then every cell trades each minute inside it.
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[4], 32460, 988);
  // Many minutes reach the grid in one notification: what changed since the last is repainted.
  for (int m = 2; m < 40; ++m)
    for (int i = 0; i < 9; ++i) src_.Deal(syms_[static_cast<size_t>(i)], 32400 + m * 60, 1000 + (m * 7 + i * 5) % 30 - 15, 2);
  Pump();
  grid.UpdateWindow();
  ASSERT_EQ(grid.GetScale().top, 300);
  const std::vector<COLORREF> before = CellPixels(grid, 4);
  // A deal in the newest minute, its own strip and title lines repainted.
  Deal(syms_[4], 32400 + 39 * 60 + 20, 1019);
  grid.UpdateWindow();
  ASSERT_EQ(grid.GetScale().top, 300);
  const std::vector<COLORREF> partial = CellPixels(grid, 4);
  EXPECT_NE(partial, before);
  grid.Invalidate();
  grid.UpdateWindow();
  // Nothing else of the cell changed: a full repaint shows the same picture.
  EXPECT_TRUE(CellPixels(grid, 4) == partial);
}

TEST_F(MultiChartPaneTest, KeysWheelAndLinkedSymbolsPageOverTheList) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  pane_->settings.SetCycleMode(1);
  Key(VK_NEXT);
  EXPECT_EQ(grid.GetFirstIndex(), 3);  // the last full page
  EXPECT_STREQ(CellSymbol(0), ids_[3].c_str());
  Key(VK_NEXT);  // from the keyboard even cycling stops at the last page
  EXPECT_EQ(grid.GetFirstIndex(), 3);
  Key(VK_PRIOR);
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  // Wheel steps are whole notches only.
  pane_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
  Pump();
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  pane_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
  Pump();
  EXPECT_EQ(grid.GetFirstIndex(), 3);
  // A linked symbol already shown keeps the page; one off it moves there.
  pane_->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(ids_[5].c_str()), 0);
  EXPECT_EQ(grid.GetFirstIndex(), 3);
  pane_->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(ids_[1].c_str()), 0);
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  EXPECT_EQ(pane_->settings.GetScreenStart(), 0);
}

TEST_F(MultiChartPaneTest, OneRowPagesSidewaysAndTheModeTableNamesThePane) {
  Open(4, 1);
  CMultiChartBase& grid = pane_->GetGrid();
  EXPECT_TRUE(grid.IsHorizontalMode());
  Key(VK_RIGHT);
  EXPECT_EQ(grid.GetFirstIndex(), 1);
  Key(VK_NEXT);
  EXPECT_EQ(grid.GetFirstIndex(), 5);
  Key(VK_NEXT);
  EXPECT_EQ(grid.GetFirstIndex(), 8);
  RegisterMultiChartPaneMode();
  EXPECT_EQ(GetPaneWndClass(12), RUNTIME_CLASS(CMultiChartPaneWnd));
}

}  // namespace
