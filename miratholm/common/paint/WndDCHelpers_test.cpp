/*
 * Runs the two control helpers against a real hidden parent window with one combo box, id 10, and
 * reads the results back through CB_GETDROPPEDWIDTH and by counting white pixels on a canvas.
 */
#include "miratholm/common/paint/WndDCHelpers.h"

#include <gtest/gtest.h>

#include "miratholm/common/paint/PaintTestCanvas.h"
#include "platform/mfc/CComboBox.h"

namespace {

using painttest::Canvas;

TEST(WndDCHelpers, ComboDropDownsWidenToTheirLongestItemAndSeparatorsNeedTheirItem) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, parent);
  CComboBox box;
  ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, {0, 0, 60, 200}, CWnd::FromHandle(parent), 10));
  // WM_GETFONT answers NULL until a font has been set, and SetComboDroppedWidth then returns
  // FALSE, so the check on the empty combo would fail.
  box.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  EXPECT_FALSE(SetComboDroppedWidth(nullptr));
  const int before = static_cast<int>(box.SendMessage(CB_GETDROPPEDWIDTH));
  EXPECT_TRUE(SetComboDroppedWidth(&box));  // empty: the width stays
  EXPECT_EQ(before, static_cast<int>(box.SendMessage(CB_GETDROPPEDWIDTH)));
  box.AddString("short");
  box.AddString("a much longer item of the list");
  EXPECT_TRUE(SetComboDroppedWidth(&box));
  EXPECT_GT(static_cast<int>(box.SendMessage(CB_GETDROPPEDWIDTH)), 100);

  Canvas c(300, 40);
  DrawGroupSeparator(c.dc(), CWnd::FromHandle(parent), 99, 4);  // no such item
  EXPECT_EQ(300 * 40, c.Count(RGB(255, 255, 255), {0, 0, 300, 40}));
  DrawGroupSeparator(c.dc(), CWnd::FromHandle(parent), 10, 0);
  // The canvas starts all white, so fewer white pixels show that a line was drawn.
  EXPECT_LT(c.Count(RGB(255, 255, 255), {0, 0, 300, 40}), 300 * 40);
  box.DestroyWindow();
  DestroyWindow(parent);
}

}  // namespace
