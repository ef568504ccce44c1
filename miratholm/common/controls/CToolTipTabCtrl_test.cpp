// The tab strip: the 12-pixel font, the button strip's width, tabs that fit or overflow with
// the selection kept in view, clicks that follow the slanted separators, the arrow cursor,
// the scheme's colours, labels that read on their faces in every style, printing, and its
// picture.
#include "miratholm/common/controls/CToolTipTabCtrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

using Host = controlstest::SchemeHost;

class TabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 60, nullptr,
                                nullptr));
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 20), &parent, 9400));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    EXPECT_FALSE(tabs.SetTabFont(nullptr, FALSE));
    ASSERT_TRUE(tabs.SetTabFont(&font, FALSE));
  }
  void TearDown() override {
    tabs.DestroyWindow();
    parent.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  void Fill(int n) {
    tabs.RemoveAllTabs();
    for (int i = 0; i < n; ++i) tabs.InsertTab(i, ("Tab " + std::to_string(i + 1)).c_str());
    tabs.SetCurSel(0);
    tabs.RecalcLayout();
  }
  // The left edge of tab i's separator (tabs from the first visible one).
  int SeparatorLeft(int i) {
    int x = 0;
    for (int k = tabs.GetFirstVisible(); k < i; ++k) x += 10 + tabs.GetTabTextWidth(k, FALSE, tabs.GetTabLabel(k));
    return x;
  }
  Host host;
  CWnd parent;
  CToolTipTabCtrl tabs;
};

TEST_F(TabTest, FontButtonStripAndCursor) {
  LOGFONT lf{};
  tabs.GetTabFont()->GetLogFont(&lf);
  EXPECT_EQ(-12, lf.lfHeight);  // a 9-point font still draws 12-pixel text
  EXPECT_EQ(81, tabs.GetButtonStripWidth());
  ::SetCursor(nullptr);
  tabs.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(tabs.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::LoadCursorA(nullptr, IDC_ARROW), ::GetCursor());
}

TEST_F(TabTest, TabsThatFitOrOverflowKeepTheSelectionInView) {
  Fill(3);
  EXPECT_FALSE(tabs.IsScrolled());
  EXPECT_EQ(3, tabs.GetVisibleCount());
  // Many tabs: the strip scrolls; a tab chosen beyond the visible ones comes first.
  Fill(30);
  EXPECT_TRUE(tabs.IsScrolled());
  EXPECT_EQ(0, tabs.GetFirstVisible());
  const int shown = tabs.GetVisibleCount();
  ASSERT_LT(shown, 30);
  struct Step {
    int select;
    int first;  // -1: at most the selection, with the selection shown
  } steps[] = {{15, 15}, {3, 3}, {29, -1}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.select);
    tabs.SetCurSel(st.select);
    tabs.RecalcLayout();
    if (st.first >= 0) {
      EXPECT_EQ(st.first, tabs.GetFirstVisible());
    } else {
      // Near the end earlier tabs come back to fill the room.
      EXPECT_LT(tabs.GetFirstVisible(), st.select);
      EXPECT_GE(tabs.GetFirstVisible() + tabs.GetVisibleCount(), st.select + 1);
    }
  }
  // Scrolled, the first visible tab's separator is that tab's: the tab before it is off screen.
  ASSERT_GT(tabs.GetFirstVisible(), 0);
  ASSERT_NE(tabs.GetFirstVisible(), tabs.GetCurSel());
  EXPECT_EQ(tabs.GetFirstVisible(), tabs.HitTestTab(CPoint(1, 10)));
}

TEST_F(TabTest, ClicksFollowTheSlantOfTheSeparators) {
  Fill(4);
  tabs.SetCurSel(2);
  tabs.RecalcLayout();
  const int sep = SeparatorLeft(2);
  struct Case {
    const char* what;
    int x, y;
    int tab;
  } cases[] = {
      {"left triangle before the current tab", sep + 1, 10, 1},
      {"upper right triangle before the current tab", sep + 8, 2, 2},
      {"face of the current tab", sep + 12, 10, 2},
      {"upper left triangle after the current tab", SeparatorLeft(3) + 1, 2, 2},
      {"right triangle after the current tab", SeparatorLeft(3) + 8, 10, 3},
      {"first separator", 1, 2, 0},
      {"far right", 590, 10, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tab, tabs.HitTestTab(CPoint(c.x, c.y))) << c.what;
  // A click on the left half of the separator selects the previous tab and tells the parent.
  CPoint p(sep + 1, 10);
  tabs.ClientToScreen(&p);
  HeadlessClick(p.x, p.y);
  HeadlessPump();
  EXPECT_EQ(1, tabs.GetCurSel());
}

// The current and the other tabs' labels stand out from the faces they are drawn on, in each
// of the scheme's styles (the faces are the strip's, whatever the style).
TEST_F(TabTest, EveryLabelReadsOnItsFaceInEachStyle) {
  auto luma = [](COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; };
  for (int style : {0, 1, 2}) {
    host.scheme.LoadStyle(style);
    Fill(3);
    tabs.SetCurSel(1);
    tabs.RecalcLayout();
    painttest::Canvas strip(600, 20, RGB(1, 2, 3));
    tabs.DrawTabs(strip.dc(), CRect(0, 0, 600, 20));
    for (int i = 0; i < 3; ++i) {
      const int left = SeparatorLeft(i) + 10, width = tabs.GetTabTextWidth(i, i == 1, tabs.GetTabLabel(i));
      const int face = luma(strip.At(left + 1, 1));
      int contrast = 0;
      for (int y = 0; y < 17; ++y)  // above the strip's edge line
        for (int x = left; x < left + width; ++x) contrast = std::max(contrast, std::abs(luma(strip.At(x, y)) - face));
      EXPECT_GE(contrast, 96) << "style " << style << ", tab " << i;
    }
  }
}

TEST_F(TabTest, ColoursPrintingAndPicture) {
  Fill(5);
  tabs.SetCurSel(1);
  tabs.RecalcLayout();
  tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HeadlessPump();
  painttest::Canvas page(600, 20, RGB(1, 2, 3));
  tabs.PrintTabs(page.dc());
  // The room after the end column is the scheme's background.
  EXPECT_EQ(host.scheme.GetColor(20), page.At(595, 10));
  EXPECT_NE(RGB(1, 2, 3), page.At(20, 10));
  EXPECT_TRUE(controlstest::TakeWindowPicture(parent.m_hWnd, "tab_strip.png"));
}

}  // namespace

namespace {

// A strip that names its tabs in tips and in its menu, the odd tabs only.
class NamedTabs : public CToolTipTabCtrl {
 public:
  BOOL GetToolTipText(int nTab, CString& text) override {
    if (nTab % 2 == 0) return FALSE;
    text.Format("Tip %d", nTab);
    return TRUE;
  }
  BOOL GetMenuText(int nTab, CString& text) override {
    if (nTab % 2 == 0) return FALSE;
    text.Format("Entry %d", nTab);
    return TRUE;
  }
};

// The parent that counts the strip's selection notices.
class NoticeParent : public CWnd {
 public:
  int changes = 0;

 protected:
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE)) ++changes;
    return TRUE;
  }
};

}  // namespace

TEST_F(TabTest, ADerivedStripsTabsCarryTipsAndAMenuThatSelects) {
  // The plain strip has neither.
  Fill(3);
  CMenu none;
  EXPECT_FALSE(tabs.BuildTabMenu(none));
  NoticeParent owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 100, 640, 60, nullptr, nullptr));
  NamedTabs named;
  ASSERT_TRUE(named.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 20), &owner, 9401));
  for (int i = 0; i < 4; ++i) named.InsertTab(i, ("Tab " + std::to_string(i + 1)).c_str());
  named.SetCurSel(0);
  named.RecalcLayout();
  // A tip over each answering tab's face, none over the others.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(named.GetTabFaceRect(i).IsRectEmpty());
    CString tip;
    named.GetTips().GetText(tip, &named, CToolTipTabCtrl::kTabTipBase + static_cast<UINT>(i));
    EXPECT_EQ(std::string(tip), i % 2 ? "Tip " + std::to_string(i) : "");
  }
  // The menu lists the answering tabs; its command selects the tab and tells the parent once.
  CMenu menu;
  ASSERT_TRUE(named.BuildTabMenu(menu));
  ASSERT_EQ(menu.GetMenuItemCount(), 2);
  CString entry;
  menu.GetMenuString(1, entry, MF_BYPOSITION);
  EXPECT_EQ(std::string(entry), "Entry 3");
  EXPECT_EQ(menu.GetMenuItemID(1), 4u);
  menu.DestroyMenu();
  const struct {
    UINT cmd;
    BOOL taken;
    int selected, changes;
  } steps[] = {{4, TRUE, 3, 1}, {4, TRUE, 3, 1}, {2, TRUE, 1, 2}, {9, FALSE, 1, 2}, {0, FALSE, 1, 2}};
  for (const auto& st : steps) {
    SCOPED_TRACE(st.cmd);
    EXPECT_EQ(named.OnTabMenuCommand(st.cmd), st.taken);
    EXPECT_EQ(named.GetCurSel(), st.selected);
    EXPECT_EQ(owner.changes, st.changes);
  }
  named.DestroyWindow();
  owner.DestroyWindow();
}
