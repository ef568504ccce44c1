/*
 * Drives real bars on a headless display and checks their layout, hit testing, selection, popup
 * and tool tips through the public interface. The fixture opens a borderless owner window at the
 * screen origin and the tests put their bars at that window's origin, so a client point found with
 * HitTest can go unchanged to HeadlessClick. After a click the tests run HeadlessPump before they
 * compare what the owner recorded with the bar's own state.
 */
#include "miratholm/layout/CTabBarWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/commctrl.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {

// The owner of the bars: keeps what they told it, and adds two commands to the popup.
class COwnerWnd : public CWnd, public ITabBarMenuSource {
 public:
  std::vector<std::pair<UINT, WPARAM>> told;
  BOOL tabsEnabled = TRUE;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TABBAR_SELECT || msg == WM_TABBAR_PAGE_SELECT || msg == WM_TABBAR_CLOSE) {
      told.emplace_back(msg, wParam);
      // This is the value SelectItem passes back when it notifies. WM_TABBAR_MENU is not recorded
      // and goes on to the base class.
      return 1;
    }
    return CWnd::WindowProc(msg, wParam, lParam);
  }
  void AddTabBarCommands(CMenu* menu, BOOL* enabled) override {
    *enabled = tabsEnabled;
    menu->AppendMenu(MF_STRING, 6124, "add");
    menu->AppendMenu(MF_STRING | MF_GRAYED, 6128, "close");
  }
};

class TabBar : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "tabbar_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    // The bars are locals of the test bodies and are already gone. The owner goes next, and the
    // queue is pumped while the display still exists.
    owner.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
  }
  // A horizontal bar of the given width and names, with the given tab current.
  void Make(CTabBarWnd& bar, int width, std::vector<const char*> names, int current) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test would still run on.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 16), &owner, 9300));
    for (const char* n : names) bar.AddItem(-1, n);
    // Selected without notifying, so owner.told is still empty when the test makes its first
    // click.
    bar.SelectItem(current, FALSE);
  }
  // The client x of the middle of tab i's body, found by hit testing.
  int TabX(CTabBarWnd& bar, int index) {
    // Probes at y 8, the middle of the 16 pixel strip, with click FALSE so that passing over a
    // button does not trigger it. A tab that is scrolled out of view is never hit and gives -1.
    for (int x = 0; x < 800; ++x) {
      RECT r{};
      if (bar.HitTest(POINT{x, 8}, &r, FALSE) == index) return (r.left + r.right) / 2;
    }
    return -1;
  }
  COwnerWnd owner;
};

TEST_F(TabBar, TabsThatFitAreAllVisibleWithoutScrollButtons) {
  CTabBarWnd bar(CTabBarWnd::kHorizontal);
  Make(bar, 600, {"Quote", "Tick", "Chart"}, 0);
  EXPECT_EQ(bar.GetFirstVisible(), 0);
  EXPECT_EQ(bar.GetVisibleCount(), 3);
  EXPECT_EQ(bar.GetScrollFlags(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_GE(TabX(bar, i), 0) << i;
  EXPECT_LT(TabX(bar, 0), TabX(bar, 1));
}

TEST_F(TabBar, OverflowKeepsTheCurrentTabInViewFromEitherSide) {
  const std::vector<const char*> names = {"First tab", "Second tab", "Third tab", "Fourth tab", "Fifth tab", "Sixth tab"};
  CTabBarWnd bar(CTabBarWnd::kHorizontal);
  Make(bar, 200, names, 0);
  // The same call gives 1 when all tabs fit, as in the test above.
  EXPECT_EQ(bar.GetScrollFlags(), 7);
  EXPECT_EQ(bar.GetFirstVisible(), 0);
  EXPECT_LT(bar.GetVisibleCount(), 6);
  // Beyond the visible range: the current tab becomes the last visible one.
  bar.SelectItem(5, FALSE);
  // First index plus count less one is the last visible index: with first 4 and two visible, 4 + 2
  // - 1 = 5.
  EXPECT_EQ(bar.GetFirstVisible() + bar.GetVisibleCount() - 1, 5);
  EXPECT_GE(TabX(bar, 5), 0);
  // Before the first: the first visible tab is the current one.
  bar.SelectItem(1, FALSE);
  EXPECT_EQ(bar.GetFirstVisible(), 1);
  // One tab never scrolls, however narrow the bar.
  CTabBarWnd lone(CTabBarWnd::kHorizontal);
  Make(lone, 40, {"A very long single tab name"}, 0);
  EXPECT_EQ(lone.GetScrollFlags(), 1);
}

TEST_F(TabBar, ClicksSelectTabsAndTellTheOwnerTheCloseButtonClosesWithoutSelecting) {
  CTabBarWnd bar(CTabBarWnd::kHorizontal);
  Make(bar, 600, {"Quote", "Tick", "Chart"}, 0);
  bar.SetShowCloseButton(TRUE);
  // The setter only stores the flag; the layout has to be run again afterwards.
  bar.Layout();
  const int x = TabX(bar, 2);
  ASSERT_GE(x, 0);
  HeadlessClick(x - 4, 8);
  HeadlessPump();
  ASSERT_EQ(owner.told.size(), 1u);
  EXPECT_EQ(owner.told[0], std::make_pair(WM_TABBAR_SELECT, static_cast<WPARAM>(2)));
  EXPECT_EQ(bar.GetCurSel(), 2);
  // The active tab's close button: the last button width of its body, less 2 pixels.
  RECT body{};
  // The body is read again because tab 2 is now the active one, and the close button belongs to
  // the active tab.
  ASSERT_EQ(bar.HitTest(POINT{x, 8}, &body, FALSE), 2);
  HeadlessClick(body.right - 8, 8);
  HeadlessPump();
  ASSERT_EQ(owner.told.size(), 2u);
  EXPECT_EQ(owner.told[1], std::make_pair(WM_TABBAR_CLOSE, static_cast<WPARAM>(2)));
  EXPECT_EQ(bar.GetCurSel(), 2);
  // Out of range selections are refused.
  EXPECT_FALSE(bar.SelectItem(3, TRUE));
  EXPECT_FALSE(bar.SelectItem(-1, TRUE));
  EXPECT_EQ(owner.told.size(), 2u);
}

TEST_F(TabBar, AnEmptyBarSelectsNothing) {
  CTabBarWnd bar(CTabBarWnd::kVertical);
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 25, 400), &owner, 9301));
  bar.Layout();
  // HitTest accepts a null rectangle when only the index is wanted.
  for (int y = 0; y < 400; y += 5) EXPECT_EQ(bar.HitTest(POINT{12, y}, nullptr, FALSE), -1) << y;
  HeadlessClick(12, 100);
  HeadlessPump();
  EXPECT_TRUE(owner.told.empty());
}

TEST_F(TabBar, VerticalTabsStackAndReportAsPages) {
  CTabBarWnd bar(CTabBarWnd::kVertical);
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 25, 500), &owner, 9301));
  bar.AddItem(-1, "AB");
  bar.AddItem(-1, "CDE");
  bar.SelectItem(0, FALSE);
  int second = -1;
  for (int y = 0; y < 500 && second < 0; ++y)
    if (bar.HitTest(POINT{12, y}, nullptr, FALSE) == 1) second = y;
  // 16 is the separator size of the vertical kind. second is the topmost pixel of tab 1, so the
  // click below goes 10 pixels into it.
  ASSERT_GT(second, 25 + 16) << "below the menu button and the first tab";
  HeadlessClick(12, second + 10);
  HeadlessPump();
  ASSERT_EQ(owner.told.size(), 1u);
  EXPECT_EQ(owner.told[0], std::make_pair(WM_TABBAR_PAGE_SELECT, static_cast<WPARAM>(1)));
}

TEST_F(TabBar, StripTextLeavesInactiveNamesOnly) {
  CTabBarWnd bar(CTabBarWnd::kHorizontal);
  Make(bar, 600, {"Page Quote", "Page Tick"}, 0);
  bar.SetStripText("Page");
  bar.Layout();
  // Tab 0 is current and keeps its full name. Tab 1 loses "Page" and the space after it, while
  // GetItemText still returns the stored name.
  EXPECT_EQ(bar.GetItem(0)->shown, "Page Quote");
  EXPECT_EQ(bar.GetItem(1)->shown, "Tick");
  CString name;
  EXPECT_TRUE(bar.GetItemText(1, name));
  EXPECT_EQ(name, "Page Tick");
  EXPECT_FALSE(bar.GetItemText(2, name));
}

TEST_F(TabBar, ThePopupListsTheTabsThenTheOwnersCommands) {
  CTabBarWnd bar(CTabBarWnd::kHorizontal);
  Make(bar, 600, {"Quote", "Tick"}, 1);
  for (BOOL enabled : {TRUE, FALSE}) {
    owner.tabsEnabled = enabled;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    bar.FillPopup(&menu);
    // Two tabs, one separator and two owner commands make 5. Tab ids start at 1, so tab 1 has id
    // 2, and the separator at position 2 puts the first owner command at position 3.
    ASSERT_EQ(menu.GetMenuItemCount(), 5u);
    EXPECT_EQ(menu.GetMenuItemID(0), 1u);
    EXPECT_EQ(menu.GetMenuItemID(1), 2u);
    EXPECT_NE(menu.GetMenuState(2, MF_BYCOMMAND) & MF_CHECKED, 0u) << "the current tab is checked";
    EXPECT_EQ(menu.GetMenuState(1, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(menu.GetMenuItemID(3), 6124u);
    EXPECT_EQ((menu.GetMenuState(1, MF_BYCOMMAND) & MF_GRAYED) != 0, !enabled);
  }
}

TEST_F(TabBar, ToolTipsNameTheTabUnderThePointerCutTo79Characters) {
  CTabBarWnd bar(CTabBarWnd::kHorizontal);
  const CString longName(std::string(100, 'x').c_str());
  Make(bar, 600, {"Quote", longName.GetString()}, 0);
  const int x = TabX(bar, 1);
  ASSERT_GE(x, 0);
  TOOLINFOA ti{};
  const INT_PTR id = bar.OnToolHitTest(CPoint(x, 8), &ti);
  // The id packs tab and x as tab * 10000 + x: tab 1 at x 120 gives 10120. GetToolText can get the
  // tab back from it as long as x stays below 10000.
  EXPECT_EQ(id, 10000 + x);
  EXPECT_EQ(ti.hwnd, bar.m_hWnd);
  EXPECT_GT(ti.rect.right, ti.rect.left);
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = nullptr;
  info.hdr.idFrom = static_cast<UINT_PTR>(id);
  info.hdr.code = TTN_NEEDTEXTA;
  bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  // szText holds 80 characters including the terminator, which leaves 79 of the 100.
  EXPECT_EQ(std::string(info.szText), std::string(79, 'x'));
  NMTTDISPINFOW wide{};
  wide.hdr.idFrom = static_cast<UINT_PTR>(id);
  wide.hdr.code = TTN_NEEDTEXTW;
  bar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
  EXPECT_EQ(std::wstring(wide.szText), std::wstring(79, L'x')) << "the wide form too";
  // For tab 0 the packed id is just x.
  EXPECT_EQ(bar.GetToolText(static_cast<UINT_PTR>(TabX(bar, 0))), "Quote");
  EXPECT_EQ(bar.OnToolHitTest(CPoint(590, 8), &ti), -1) << "past the tabs";
}

}  // namespace
