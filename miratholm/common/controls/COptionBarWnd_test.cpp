// The option bar: rows that wrap at its width with the caption first, a click telling the
// parent once and leaving one button checked, Tab choosing the next button, the date label,
// the owner's colours, printing into a DC, and its picture.
#include "miratholm/common/controls/COptionBarWnd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

class CommandParent : public CWnd {
 public:
  std::vector<UINT> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

class OptionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceLanguage("en");
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 240, nullptr,
                                nullptr));
    ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 200), &parent, 10010));
    HeadlessPump();
  }
  void TearDown() override {
    bar.DestroyWindow();
    parent.DestroyWindow();
    DisplayShutdown();
  }
  CRect ChildRect(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    bar.ScreenToClient(&r);
    return r;
  }
  CommandParent parent;
  CCtrlWnd bar;
};

TEST_F(OptionBarTest, RowsWrapAtTheWidthWithTheCaptionFirst) {
  for (int width : {600, 260, 140}) {
    SCOPED_TRACE(width);
    bar.MoveWindow(0, 0, width, 200);
    CWnd* row[6] = {bar.GetDlgItem(IDC_OPTBAR_CAPTION)};
    for (int i = 0; i < kOptionBarButtons; ++i) row[1 + i] = &bar.GetButton(i);
    int rows = 1, lastBottom = 0;
    CRect prev = ChildRect(*row[0]);
    EXPECT_EQ(20, prev.left);
    for (int i = 1; i < 6; ++i) {
      const CRect r = ChildRect(*row[i]);
      if (r.top == prev.top) {
        EXPECT_EQ(prev.right, r.left);  // side by side in one row
      } else {
        EXPECT_EQ(prev.bottom, r.top);  // the next row starts under the last, at x 20
        EXPECT_EQ(20, r.left);
        ++rows;
      }
      // Only a child wider than the bar reaches past its edge.
      if (r.left > 20) {
        EXPECT_LE(r.right, width);
      }
      lastBottom = r.bottom;
      prev = r;
    }
    EXPECT_EQ(lastBottom + 10, bar.GetUsedRect().bottom);
    if (width == 600) {
      EXPECT_EQ(1, rows);
    }
    if (width == 140) {
      EXPECT_GE(rows, 3);
    }
    // The title is centred.
    const CRect title = ChildRect(*bar.GetDlgItem(IDC_OPTBAR_TITLE));
    EXPECT_EQ(20, title.top);
    EXPECT_NEAR(width / 2, title.CenterPoint().x, 1);
  }
}

TEST_F(OptionBarTest, AClickTellsTheParentOnceAndTabChoosesTheNextButton) {
  EXPECT_EQ(BST_CHECKED, bar.GetButton(0).GetCheck());
  const CRect r = ChildRect(bar.GetButton(3));
  CPoint p(r.left + 6, r.CenterPoint().y);
  bar.ClientToScreen(&p);
  HeadlessClick(p.x, p.y);
  HeadlessPump();
  EXPECT_EQ(std::vector<UINT>({IDC_OPTBAR_FIRST + 3}), parent.commands);
  EXPECT_EQ(3, bar.GetSelection());
  for (int i = 0; i < kOptionBarButtons; ++i) EXPECT_EQ(i == 3 ? BST_CHECKED : BST_UNCHECKED, bar.GetButton(i).GetCheck()) << i;
  // Tab from the fifth button clicks the first, and the key goes on as usual.
  struct Step {
    int selection;
    UINT command;
  } steps[] = {{4, IDC_OPTBAR_FIRST + 4}, {0, IDC_OPTBAR_FIRST}};
  for (const Step& st : steps) {
    parent.commands.clear();
    MSG tab{bar.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(bar.PreTranslateMessage(&tab));
    HeadlessPump();
    EXPECT_EQ(st.selection, bar.GetSelection());
    EXPECT_EQ(std::vector<UINT>({st.command}), parent.commands);
    EXPECT_EQ(BST_CHECKED, bar.GetButton(st.selection).GetCheck());
  }
}

TEST_F(OptionBarTest, DateColoursPrintingAndPicture) {
  CString label;
  bar.GetDlgItem(IDC_OPTBAR_DATE)->GetWindowText(label);
  EXPECT_STREQ(LoadResString(60202), label);
  bar.SetDateText("2026/12/18");
  bar.GetDlgItem(IDC_OPTBAR_DATE)->GetWindowText(label);
  EXPECT_STREQ(LoadResString(60202) + "2026/12/18", label);

  const COLORREF back = RGB(16, 24, 64), text = RGB(255, 255, 0);
  bar.SetBackgroundColor(back);
  bar.SetTextColor(text);
  CFont title, body;
  ASSERT_TRUE(title.CreatePointFont(140, "Arial"));
  ASSERT_TRUE(body.CreatePointFont(100, "Arial"));
  bar.SetTitleFont(&title);
  bar.SetTextFont(&body);
  bar.SetTitleFont(nullptr);  // ignored
  bar.RecalcLayout();
  bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HeadlessPump();

  // Printed into a page DC: the owner's background and text colours.
  painttest::Canvas page(600, 200);
  bar.PrintTo(page.dc(), 1);
  EXPECT_GT(page.Count(back, RECT{0, 0, 600, 200}), 600 * 100);
  EXPECT_GT(page.Count(text, RECT{0, 0, 600, 200}), 0);
  EXPECT_EQ(back, page.At(2, 2));

  EXPECT_TRUE(controlstest::TakeWindowPicture(parent.m_hWnd, "option_bar.png"));
}

}  // namespace
