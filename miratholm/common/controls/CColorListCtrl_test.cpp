// The colour cell list: colour texts, colour columns, the pop-up opened by a click on a colour
// cell and its choice or dismissal told to the parent, and the picture of its swatches.
#include "miratholm/common/controls/CColorListCtrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "miratholm/common/controls/ControlsTestSupport.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

class CCommandParent : public CWnd {
 public:
  std::vector<WORD> codes;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && LOWORD(wParam) == 5150) codes.push_back(HIWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A settings page's list: a palette of four, and the special values written as "-1" to "-3".
class CSchemeList : public CColorListCtrl {
 public:
  COLORREF palette[4] = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  BOOL GetPalette(int, int, int* count, COLORREF** colours, COLORREF* defaultColour) override {
    *count = 4;
    *colours = palette;
    *defaultColour = RGB(0, 0, 0);
    return TRUE;
  }
  COLORREF HexStringToColor(const CString& text) override {
    if (text == "-1" || text == "-2" || text == "-3") return static_cast<COLORREF>(atoi(text));
    return CColorListCtrl::HexStringToColor(text);
  }
};

TEST(ColorListText, HexTextsOfEitherCase) {
  CColorListCtrl list;
  EXPECT_STREQ(list.ColorToHexString(RGB(1, 2, 3)), "010203");
  EXPECT_STREQ(list.ColorToHexString(RGB(255, 0, 128)), "FF0080");
  struct {
    const char* text;
    COLORREF colour;
  } cases[] = {{"010203", RGB(1, 2, 3)},     {"ff0000", RGB(255, 0, 0)},  {"Ff8040", RGB(255, 128, 64)},
               {"FF0080xyz", RGB(255, 0, 128)}, {"FF00", static_cast<COLORREF>(-1)}, {"GG0000", RGB(0, 0, 0)}};
  for (const auto& c : cases) EXPECT_EQ(list.HexStringToColor(c.text), c.colour) << c.text;
}

class ColorListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 320, 200, nullptr,
                                nullptr));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 310, 190), &parent, 5150));
    EXPECT_FALSE(list.SetColorColumn(0));  // no columns yet
    list.InsertColumn(0, "Item", LVCFMT_LEFT, 140);
    list.InsertColumn(1, "Colour", LVCFMT_LEFT, 120);
    EXPECT_TRUE(list.SetColorColumn(1));
    EXPECT_FALSE(list.SetColorColumn(2));
    const char* rows[][2] = {{"Rise", "FF0000"}, {"Fall", "008000"}, {"Flat", "ffff00"},
                             {"White / black", "-1"}, {"Red / green", "-2"}, {"Green / red", "-3"}};
    for (int i = 0; i < 6; ++i) {
      list.InsertItem(i, rows[i][0]);
      list.SetItemText(i, 1, rows[i][1]);
    }
    HeadlessPump();
  }
  void TearDown() override {
    list.DestroyWindow();
    parent.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
  }
  POINT ScreenOf(int row, int col, int dx) {
    CRect cell;
    EXPECT_TRUE(list.GetCellRect(row, col, &cell));
    POINT p{cell.left + dx, (cell.top + cell.bottom) / 2};
    if (dx < 0) p.x = cell.right + dx;
    list.ClientToScreen(&p);
    return p;
  }
  CCommandParent parent;
  CSchemeList list;
};

TEST_F(ColorListTest, ClickOpensThePopupAndTheChoiceReachesTheParent) {
  EXPECT_TRUE(list.IsColorColumn(1));
  EXPECT_FALSE(list.IsColorColumn(0));
  COLORREF c = 0;
  EXPECT_FALSE(list.GetCellColor(0, 0, &c));
  EXPECT_TRUE(list.GetCellColor(2, 1, &c));
  EXPECT_EQ(c, RGB(255, 255, 0));

  // A click on the cell's arrow opens the pop-up, which takes the focus; Escape dismisses it.
  POINT arrow = ScreenOf(0, 1, -5);
  HeadlessClick(arrow.x, arrow.y);
  HeadlessPump();
  EXPECT_EQ(list.GetCurrentRow(), 0);
  HWND popup = ::GetFocus();
  ASSERT_NE(popup, list.m_hWnd);
  HeadlessKeyPress(VK_ESCAPE);
  HeadlessPump();
  EXPECT_EQ(parent.codes, std::vector<WORD>{WM_GOX_COLOR_CANCELLED});
  EXPECT_STREQ(list.GetItemText(0, 1), "FF0000");

  // Again, and Enter takes the swatch under the keyboard cursor: the current colour's.
  parent.codes.clear();
  POINT swatch = ScreenOf(1, 1, 6);
  HeadlessClick(swatch.x, swatch.y);
  HeadlessPump();
  EXPECT_EQ(list.GetCurrentRow(), 1);
  HeadlessKeyPress(VK_DOWN);
  HeadlessKeyPress(VK_RETURN);
  HeadlessPump();
  EXPECT_EQ(parent.codes, std::vector<WORD>{WM_GOX_COLOR_SELECTED});
  CString text = list.GetItemText(1, 1);
  EXPECT_EQ(text.GetLength(), 6);
  EXPECT_STRNE(text, "008000");

  // A click on the text column moves the current row and opens nothing.
  parent.codes.clear();
  POINT label = ScreenOf(3, 0, 6);
  HeadlessClick(label.x, label.y);
  HeadlessPump();
  EXPECT_EQ(list.GetCurrentRow(), 3);
  EXPECT_EQ(::GetFocus(), list.m_hWnd);
  EXPECT_TRUE(parent.codes.empty());
}

TEST_F(ColorListTest, SwatchesShowTheirColoursAndSplitValues) {
  list.InvalidateRect(nullptr, TRUE);
  HeadlessPump();
  ASSERT_TRUE(controlstest::TakeWindowPicture(parent.m_hWnd, "color_list.png"));

  // The swatch's middle row, read back from the list's own drawing.
  CClientDC dc(&list);
  auto at = [&](int row, int frac) {
    CRect cell;
    list.GetCellRect(row, 1, &cell);
    return dc.GetPixel(cell.left + (cell.Width() - ::GetSystemMetrics(SM_CXHTHUMB)) * frac / 8, cell.CenterPoint().y);
  };
  EXPECT_EQ(at(0, 4), RGB(255, 0, 0));
  EXPECT_EQ(at(2, 4), RGB(255, 255, 0));  // written in lower case
  EXPECT_EQ(at(3, 2), RGB(255, 255, 255));
  EXPECT_EQ(at(3, 6), RGB(0, 0, 0));
  EXPECT_EQ(at(4, 2), RGB(255, 0, 0));
  EXPECT_EQ(at(4, 6), RGB(0, 255, 0));
  EXPECT_EQ(at(5, 2), RGB(0, 255, 0));
  EXPECT_EQ(at(5, 6), RGB(255, 0, 0));
}

}  // namespace
