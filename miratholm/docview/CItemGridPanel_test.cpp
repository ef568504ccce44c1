// Item grid panels: the keys in both orders, a click reporting its item through the panel,
// the vertical bar keeping the last page full, and the navigation grid's message mode.
#include "miratholm/docview/CItemGridPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/user_testutil.h"

namespace {

class Host : public CWnd {
 public:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    const auto* nm = reinterpret_cast<const NMITEMGRID*>(lParam);
    if (nm->hdr.idFrom == 77) chosen.push_back(nm->nIndex);
    *pResult = 0;
    return TRUE;
  }
  std::vector<int> chosen;
};

class ItemGrid : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    host_.DestroyWindow();
    UserTest::TearDown();
  }
  void Fill(CItemGridPanel& panel, int count, int height = 560) {
    ASSERT_TRUE(panel.Create(&host_, CRect(0, 0, 600, height), 77));
    panel.SetColumns(4);
    for (int i = 0; i < count; ++i) {
      panel.AddText(("Item " + std::to_string(i)).c_str());
      panel.AddValue(("page://" + std::to_string(i)).c_str());
    }
    panel.Relayout();
  }
  // A client point of the grid on the item, found by hit testing.
  static bool PointOf(CItemGridWnd& grid, int index, CPoint* pt) {
    CRect rc;
    grid.GetClientRect(&rc);
    for (int y = 0; y < rc.bottom; y += 3)
      for (int x = 0; x < rc.right; x += 5)
        if (grid.HitTest(CPoint(x, y)) == index) {
          *pt = CPoint(x, y);
          return true;
        }
    return false;
  }
  Host host_;
};

struct KeyCase {
  int from;
  UINT key;
  int to;
};

TEST_F(ItemGrid, KeysMoveRowByRowInTheLinkGridAndColumnByColumnInTheNavigationGrid) {
  CLinkGridPanel link;
  Fill(link, 10);
  EXPECT_EQ(link.GetGrid().GetRowCount(), 3);
  const KeyCase linkCases[] = {{9, VK_DOWN, 1}, {1, VK_UP, 9}, {9, VK_RIGHT, 0}, {0, VK_LEFT, 9},
                               {-1, VK_SPACE, 0}, {5, VK_DOWN, 9}, {2, VK_UP, 6}, {-1, VK_LEFT, -1}};
  for (const auto& c : linkCases) {
    if (c.from >= 0) {
      link.SetCurrent(c.from);
    } else {
      link.GetGrid().ClearTexts();
      for (int i = 0; i < 10; ++i) link.AddText(("Item " + std::to_string(i)).c_str());
    }
    link.OnKey(c.key);
    EXPECT_EQ(link.GetGrid().GetCurrent(), c.to) << c.from << " key " << c.key;
  }
  CNavGridPanel nav;
  Fill(nav, 10);
  // Column by column in 3 rows: column 0 holds 0-2, column 1 3-5, column 2 6-8, column 3 9.
  const KeyCase navCases[] = {{9, VK_DOWN, 0}, {0, VK_UP, 9},    {2, VK_RIGHT, 5},
                              {8, VK_RIGHT, 2}, {1, VK_LEFT, 7}, {4, VK_NEXT, 5}, {5, VK_PRIOR, 3}};
  for (const auto& c : navCases) {
    nav.SetCurrent(c.from);
    nav.OnKey(c.key);
    EXPECT_EQ(nav.GetGrid().GetCurrent(), c.to) << c.from << " key " << c.key;
  }
  EXPECT_EQ(nav.GetGrid().IndexAt(1, 0), 3);
  EXPECT_EQ(link.GetGrid().IndexAt(1, 0), 1);
}

TEST_F(ItemGrid, AClickedCellIsReportedToTheViewAndTheTitleSelectsNothing) {
  CLinkGridPanel panel;
  Fill(panel, 10);
  CItemGridWnd& grid = panel.GetGrid();
  CPoint at;
  ASSERT_TRUE(PointOf(grid, 6, &at));
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(host_.chosen, std::vector<int>{6});
  CString text, value;
  ASSERT_TRUE(panel.GetItem(6, &text, &value));
  EXPECT_EQ(value, "page://6");
  panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 30));  // the title area
  EXPECT_EQ(host_.chosen.size(), 1u);
  panel.OnKey(VK_RETURN);
  EXPECT_EQ(host_.chosen, (std::vector<int>{6, 6}));
}

TEST_F(ItemGrid, ABarAppearsWhenRowsDoNotFitAndTheLastPageStaysFull) {
  CLinkGridPanel panel;
  Fill(panel, 60, 300);  // 15 rows
  ASSERT_TRUE(panel.GetVScroll().IsWindowVisible());
  CItemGridWnd& grid = panel.GetGrid();
  const int visible = grid.GetVisibleRows();
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 15);
  for (int i = 0; i < 20; ++i) panel.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(grid.GetFirstRow(), 15 - visible) << "the last page is full";
  // Taller: fewer rows hidden, and the last page still full.
  panel.MoveWindow(0, 0, 600, 400);
  EXPECT_EQ(grid.GetFirstRow(), 15 - grid.GetVisibleRows());
  // Going to the first item scrolls back up.
  panel.SetCurrent(8);
  panel.OnKey(VK_LEFT);
  panel.SetCurrent(3);
  panel.OnKey(VK_UP);  // to item 59, the last row
  EXPECT_EQ(grid.GetCurrent(), 59);
  panel.SetCurrent(4);
  panel.OnKey(VK_LEFT);  // item 3, the first row
  EXPECT_EQ(grid.GetFirstRow(), 0);
  // Tall enough for all: the bar goes.
  panel.MoveWindow(0, 0, 600, 2000);
  EXPECT_FALSE(panel.GetVScroll().IsWindowVisible());
  EXPECT_EQ(grid.GetFirstRow(), 0);
}

TEST_F(ItemGrid, TheNavigationGridIgnoresClicksWhileItShowsAMessage) {
  CNavGridPanel panel;
  Fill(panel, 5);
  CNavGridWnd& grid = panel.GetNavGrid();
  CStringArray texts, values;
  for (int i = 0; i < 5; ++i) {
    texts.Add(("Item " + std::to_string(i)).c_str());
    values.Add(("page://" + std::to_string(i)).c_str());
  }
  EXPECT_TRUE(grid.SameContents(&texts, &values));
  values.SetAt(4, "page://x");
  EXPECT_FALSE(grid.SameContents(&texts, &values));
  grid.ShowMessage("Nothing here");
  EXPECT_EQ(panel.GetCount(), 1);
  panel.Relayout();
  CPoint at;
  EXPECT_FALSE(PointOf(grid, 0, &at));
  panel.OnKey(VK_RETURN);
  EXPECT_TRUE(host_.chosen.empty());
  grid.ClearTexts();
  panel.AddText("Back");
  panel.Relayout();
  ASSERT_TRUE(PointOf(grid, 0, &at));
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(host_.chosen, std::vector<int>{0});
}

}  // namespace
