#include "clientlibs/goxUI/CGridButtonCtrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CGridParent : public CWnd {
 public:
  std::vector<std::pair<int, int>> got;  // (code, index)
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_GRIDBUTTON_NOTIFY) got.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

TEST(GridButton, CellsFillRowsAndPressesTellTheParent) {
  CGridParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
  CGridButtonCtrl grid;
  ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 200), &parent, 1202));
  grid.SetHeiRatio(1.5f);
  ASSERT_TRUE(grid.Init(3, 120));
  int data = 7;
  for (int i = 0; i < 7; i++) {
    CString name;
    name.Format("FITX%d", i);
    ASSERT_TRUE(grid.SetGridInfo(i, name, i == 4 ? &data : nullptr, 0));
  }
  EXPECT_EQ(grid.GetItemCount(), 3) << "7 cells in 3 columns";
  EXPECT_EQ(grid.GetItemText(1, 1), "FITX4");
  EXPECT_EQ(grid.GetGridData(4), &data);
  EXPECT_EQ(grid.GetGridData(8), nullptr);

  CRect row1;
  ASSERT_TRUE(grid.GetItemRect(1, &row1, LVIR_BOUNDS));
  const CPoint cell4(row1.left + 120 + 60, row1.CenterPoint().y);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell4.x, cell4.y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell4.x, cell4.y));
  EXPECT_EQ(grid.GetCurIndex(), 4);
  ASSERT_EQ(parent.got.size(), 2u);
  EXPECT_EQ(parent.got[0], std::make_pair(0, 4));
  EXPECT_EQ(parent.got[1], std::make_pair(2, 4));

  CRect row2;
  grid.GetItemRect(2, &row2, LVIR_BOUNDS);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row2.left + 300, row2.CenterPoint().y));  // cell 8: none
  EXPECT_EQ(parent.got.size(), 2u);
  EXPECT_EQ(grid.GetCurIndex(), 4);
  grid.Term();
  EXPECT_EQ(grid.GetItemCount(), 0);
  EXPECT_EQ(grid.GetCurIndex(), -1);
  parent.DestroyWindow();
}

}  // namespace
