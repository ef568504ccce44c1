// The radio bar: the title centred or across the width, the date row, button rows that wrap
// beside the caption, the parent told the index of a click, Tab moving the check without
// telling it, no layout without the parent's settings, colours of the scheme, printing, and
// its picture.
#include "miratholm/common/controls/CRadioBarWnd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

struct Host : IPaintHost {
  CColorScheme scheme;
  bool hasScheme = true;
  CColorScheme* GetColorScheme(CWnd*) override { return hasScheme ? &scheme : nullptr; }
};

class OwnerWnd : public CWnd, public IRadioBarOwner {
 public:
  std::unique_ptr<CFontRef> text, larger;
  bool settings = true;
  std::vector<int> chosen;
  CFontRef* GetRadioBarFont(BOOL big) override { return settings ? (big ? larger.get() : text.get()) : nullptr; }
  void OnPeriodSelected(int index) override { chosen.push_back(index); }
};

class RadioBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 1));
    owner.text.reset(CFontMgr2::CreateFontRef("Arial", 13, FALSE));
    owner.larger.reset(CFontMgr2::CreateFontRef("Arial", 16, FALSE));
    ASSERT_TRUE(owner.text && owner.larger);
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 240, nullptr,
                               nullptr));
  }
  void TearDown() override {
    if (bar.m_hWnd) bar.DestroyWindow();
    owner.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  bool Make(int selection, int width = 600) {
    bar.SetSelection(selection);
    const bool ok = bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, width, 120), &owner, 10009);
    HeadlessPump();
    return ok;
  }
  CRect ChildRect(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    bar.ScreenToClient(&r);
    return r;
  }
  Host host;
  OwnerWnd owner;
  CbtnWnd bar;
};

TEST_F(RadioBarTest, TheLayoutCentresTheTitleAndWrapsTheButtonsBesideTheCaption) {
  ASSERT_TRUE(Make(0));
  int previousHeight = 0;
  for (int width : {600, 300, 150, 60}) {
    SCOPED_TRACE(width);
    CRect need;
    bar.RecalcLayout(&need, 0, 0, width, 120, FALSE);
    EXPECT_EQ(width, need.right);
    bar.MoveWindow(0, 0, width, need.bottom);
    HeadlessPump();
    const CRect title = ChildRect(bar.GetTitle()), date = ChildRect(bar.GetDateLabel()),
                caption = ChildRect(bar.GetCaption());
    // Centred (the right margin is the left one plus the width of "22"), or across the width.
    const bool spans = title.left == 0 && title.right == width;
    if (width == 600) {
      EXPECT_FALSE(spans);
    }
    if (width == 60) {
      EXPECT_TRUE(spans);
    }
    if (!spans) {
      EXPECT_GT(title.left, 0);
      EXPECT_GT(width - title.right, title.left);
    }
    EXPECT_EQ(title.bottom, date.top);
    EXPECT_EQ(date.bottom, caption.top);
    // Rows: the first beside the caption, the others from the left margin under it.
    int rows = 1;
    CRect prev = ChildRect(bar.GetButton(0));
    EXPECT_EQ(width == 60 ? caption.bottom : caption.top, prev.top);
    for (int i = 1; i < kRadioBarButtons; ++i) {
      const CRect r = ChildRect(bar.GetButton(i));
      if (r.top != prev.top) {
        EXPECT_EQ(prev.bottom, r.top);
        EXPECT_EQ(caption.left, r.left);  // the width of "22"
        ++rows;
      }
      prev = r;
    }
    EXPECT_EQ(prev.bottom, need.bottom);
    if (width == 600) {
      EXPECT_EQ(1, rows);
    }
    EXPECT_GE(need.bottom, previousHeight);
    previousHeight = need.bottom;
  }
  // Without the parent's settings nothing is laid out.
  owner.settings = false;
  CRect need(1, 1, 1, 1);
  bar.RecalcLayout(&need, 0, 0, 600, 120, TRUE);
  EXPECT_TRUE(need.IsRectNull());
}

TEST_F(RadioBarTest, AClickTellsTheIndexAndTabMovesTheCheckQuietly) {
  struct Case {
    int selection;
    int checked;  // -1 none
  } cases[] = {{2, 2}, {5, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection);
    if (bar.m_hWnd) bar.DestroyWindow();
    ASSERT_TRUE(Make(c.selection));
    for (int i = 0; i < kRadioBarButtons; ++i)
      EXPECT_EQ(i == c.checked ? BST_CHECKED : BST_UNCHECKED, bar.GetButton(i).GetCheck()) << i;
  }
  // Tab from the fifth button checks and focuses the first; the parent is not told.
  owner.chosen.clear();
  bar.GetButton(4).SetFocus();
  MSG tab{bar.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
  EXPECT_TRUE(bar.PreTranslateMessage(&tab));
  EXPECT_EQ(0, bar.GetSelection());
  EXPECT_EQ(BST_CHECKED, bar.GetButton(0).GetCheck());
  EXPECT_EQ(bar.GetButton(0).m_hWnd, ::GetFocus());
  EXPECT_TRUE(owner.chosen.empty());
  // From the bar itself Tab does nothing.
  bar.SetFocus();
  EXPECT_TRUE(bar.PreTranslateMessage(&tab));
  EXPECT_EQ(0, bar.GetSelection());
  // A click tells the parent the button's index.
  const CRect r = ChildRect(bar.GetButton(3));
  CPoint p(r.left + 6, r.CenterPoint().y);
  bar.ClientToScreen(&p);
  HeadlessClick(p.x, p.y);
  HeadlessPump();
  EXPECT_EQ(std::vector<int>({3}), owner.chosen);
  EXPECT_EQ(3, bar.GetSelection());
}

TEST_F(RadioBarTest, ABarNeedsAColourScheme) {
  host.hasScheme = false;
  EXPECT_FALSE(Make(0));
}

TEST_F(RadioBarTest, DateTextSchemeColoursPrintingAndPicture) {
  ASSERT_TRUE(Make(1));
  CString label;
  bar.GetDateLabel().GetWindowText(label);
  EXPECT_STREQ(LoadResString(60323) + "--/--/--", label);
  bar.SetDateText("2026/12/18");
  bar.GetDateLabel().GetWindowText(label);
  EXPECT_STREQ(LoadResString(60323) + "2026/12/18", label);
  CRect need;
  bar.RecalcLayout(&need, 0, 0, 600, 120, FALSE);
  bar.MoveWindow(0, 0, 600, need.bottom);
  bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HeadlessPump();
  const COLORREF back = host.scheme.GetColor(20);
  painttest::Canvas page(600, 120);
  bar.PrintTo(page.dc(), 1);
  EXPECT_EQ(back, page.At(1, 1));
  EXPECT_GT(page.Count(back, RECT{0, 0, 600, need.bottom}), 600 * need.bottom / 2);

  EXPECT_TRUE(controlstest::TakeWindowPicture(owner.m_hWnd, "radio_bar.png"));
}

}  // namespace
