/*
 * Runs the combo box in a real parent window against a stub host, checking the item text, the
 * selection by size and both fallbacks.
 */
#include "miratholm/common/style/CFontSizeComboBox.h"

#include <gtest/gtest.h>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/controls/controls.h"
#include "platform/win32/resstrings.h"

namespace {

// Answers 13, which differs from the first item's 10, so the test can tell the default size from
// the first-item fallback.
class DefaultSizeHost : public IPaintHost {
 public:
  int GetDefaultFontSize() override { return 13; }
};

TEST(FontSizeComboBox, ListsTheTableAndFallsBackToTheFirstOrTheDefaultSize) {
  SetResourceLanguage("en");
  InitCommonControls();
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, parent);
  CFontSizeComboBox box;
  ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, {0, 0, 100, 200}, CWnd::FromHandle(parent), 10));
  DefaultSizeHost host;
  SetPaintHost(&host);
  EXPECT_EQ(13, box.GetSelSize());  // empty: the default size
  box.FillSizes();
  ASSERT_EQ(kFontSizeCount, box.GetCount());
  CString text;
  box.GetLBText(7, text);
  EXPECT_STREQ("18 pt", text);
  box.SelectSize(20);
  EXPECT_EQ(20, box.GetSelSize());
  // 17 is not in the table, so the first item, size 10, gets selected.
  box.SelectSize(17);
  EXPECT_EQ(0, box.GetCurSel());
  EXPECT_EQ(10, box.GetSelSize());
  // The host is a local object, so it is uninstalled before it goes out of scope.
  SetPaintHost(nullptr);
  box.DestroyWindow();
  DestroyWindow(parent);
}

}  // namespace
