// The dialog tree: three-state checks by click and space bar, children following their parent,
// the parent recomputed, the dialog told whether any top-level item is checked, and expanded
// items staying expanded; with its picture.
#include "miratholm/common/controls/CDlgTreeCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

constexpr UINT kTreeId = 1240;

class CDialogStandIn : public CWnd {
 public:
  std::vector<LPARAM> told;  // lParam of each WM_LBUTTONDOWN from the tree
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN && wParam == kTreeId) {
      told.push_back(lParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class DlgTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
    ASSERT_TRUE(dlg.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 240, 200, nullptr, nullptr));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 230, 190), &dlg, kTreeId));
    tree.LoadImages();
    stocks = tree.InsertItem("Stocks");
    twse = tree.InsertItem("TWSE", stocks);
    otc = tree.InsertItem("OTC", stocks);
    futures = tree.InsertItem("Futures");
    tx = tree.InsertItem("TX", futures);
    mtx = tree.InsertItem("MTX", futures);
    tree.ResetChecks(0);
    tree.Expand(stocks, TVE_EXPAND);
    tree.Expand(futures, TVE_EXPAND);
    HeadlessPump();
  }
  void TearDown() override {
    tree.DestroyWindow();
    dlg.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
  }
  void ClickLabel(HTREEITEM item, int dx = 3) {
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    POINT p{r.left + dx, r.CenterPoint().y};
    tree.ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessPump();
  }
  int Image(HTREEITEM item) {
    int image = -1, selected = -1;
    tree.GetItemImage(item, image, selected);
    EXPECT_EQ(image, selected);
    EXPECT_EQ(tree.GetCheck(item) != FALSE, image != 0) << tree.GetItemText(item).GetString();
    return image;
  }

  CDialogStandIn dlg;
  CDlgTreeCtrl tree;
  HTREEITEM stocks{}, twse{}, otc{}, futures{}, tx{}, mtx{};
};

TEST_F(DlgTreeTest, ChecksFollowChildrenAndParents) {
  ClickLabel(twse);
  EXPECT_EQ(Image(twse), 1);
  EXPECT_EQ(Image(stocks), 2);  // some children checked
  ClickLabel(otc);
  EXPECT_EQ(Image(stocks), 1);  // all of them
  ClickLabel(tx);
  EXPECT_EQ(Image(futures), 2);

  EXPECT_TRUE(controlstest::TakeWindowPicture(dlg.m_hWnd, "dialog_tree.png"));

  // A partly checked parent unchecks itself and its children.
  ClickLabel(futures);
  EXPECT_EQ(Image(futures), 0);
  EXPECT_EQ(Image(tx), 0);
  EXPECT_EQ(Image(mtx), 0);
  // Unchecking one child of a fully checked parent leaves it partly checked.
  ClickLabel(otc);
  EXPECT_EQ(Image(stocks), 2);
  // The space bar toggles the selected item.
  tree.SelectItem(stocks);
  tree.SetFocus();
  HeadlessKeyPress(VK_SPACE);
  HeadlessPump();
  EXPECT_EQ(Image(stocks), 0);
  EXPECT_EQ(Image(twse), 0);
  EXPECT_EQ(dlg.told, (std::vector<LPARAM>{TRUE, TRUE, TRUE, TRUE, TRUE, FALSE}));

  // Beside an item nothing changes and nobody is told.
  CRect row;
  tree.GetItemRect(tx, &row, FALSE);
  POINT beside{row.right - 5, row.CenterPoint().y};
  tree.ClientToScreen(&beside);
  HeadlessClick(beside.x, beside.y);
  HeadlessPump();
  EXPECT_EQ(Image(tx), 0);
  EXPECT_EQ(dlg.told.size(), 6u);
}

TEST_F(DlgTreeTest, ExpandedItemsStayExpanded) {
  // The user's collapse (Left on the selected item) is refused.
  tree.SelectItem(stocks);
  tree.SetFocus();
  HeadlessKeyPress(VK_LEFT);
  HeadlessPump();
  EXPECT_NE(tree.GetItemState(stocks, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}

}  // namespace
