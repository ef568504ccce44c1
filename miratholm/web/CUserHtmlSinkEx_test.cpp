// The warrant page's side bar: collapsing and expanding the cell, the shown item kept in the
// pane's settings, and the font size by screen width.
#include "miratholm/web/CUserHtmlSinkEx.h"

#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"

namespace {

// The pane as the sink sees it: its settings and the widths its cell was given.
struct FakePane : IUserSinkHost {
  CUserPaneModeData settings;
  std::vector<int> widths;
  int viewWidth = 1000;
  CString GetWarrantFilter() override { return settings.GetWFilterParam(); }
  void SetWarrantFilter(const CString& v) override { settings.SetWFilterParam(v); }
  void PostGroupChange(const CString& group) override { groups.push_back(group); }
  CUserPaneModeData* GetSinkSettings() override { return &settings; }
  void ResizeCell(int cx) override { widths.push_back(cx); }
  int GetPageViewWidth() override { return viewWidth; }
  std::vector<CString> groups;
};

class SideBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "pane", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
  }
  void TearDown() override {
    if (top.m_hWnd) top.DestroyWindow();
  }
  CUserHtmlSinkEx* Make() {
    auto* sink = new CUserHtmlSinkEx;  // deletes itself with its window
    sink->SetHost(&pane);
    if (!sink->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &top, 9650)) return nullptr;
    return sink;
  }
  FakePane pane;
  CWnd top;
};

TEST_F(SideBar, CollapsingAndExpandingGivesTheCellItsWidthBack) {
  CUserHtmlSinkEx* sink = Make();
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(sink->GetShortcutBar().IsWindowVisible());
  sink->ToggleCollapse();
  EXPECT_TRUE(sink->IsCollapsed());
  EXPECT_EQ(pane.settings.GetCollapse(), 1);
  EXPECT_EQ(CRect(pane.settings.GetPreClient()).Width(), 300);
  EXPECT_FALSE(sink->GetShortcutBar().IsWindowVisible());
  EXPECT_EQ(sink->GetCollapseButton().GetCheck(), 1);
  sink->ToggleCollapse();
  EXPECT_FALSE(sink->IsCollapsed());
  EXPECT_TRUE(sink->GetShortcutBar().IsWindowVisible());
  sink->ToggleCollapse();
  sink->ToggleCollapse();
  EXPECT_EQ(pane.widths, (std::vector<int>{16, 300, 16, 300}));
  // A page view that became narrower than the old width: a third of it.
  EXPECT_EQ(CUserHtmlSinkEx::ExpandedWidth(300, 600), 300);
  EXPECT_EQ(CUserHtmlSinkEx::ExpandedWidth(300, 240), 80);
}

TEST_F(SideBar, TheShownItemComesFromAndGoesToTheSettings) {
  pane.settings.SetActiveItem(static_cast<int>(CUserHtmlSinkEx::kIdPanel));
  CUserHtmlSinkEx* sink = Make();
  ASSERT_NE(sink, nullptr);
  ASSERT_NE(sink->GetShortcutBar().GetSelectedItem(), nullptr);
  EXPECT_EQ(sink->GetShortcutBar().GetSelectedItem()->GetID(), CUserHtmlSinkEx::kIdPanel);
  CXTPShortcutBarItem* page = sink->GetShortcutBar().FindItem(CUserHtmlSinkEx::kItemPage);
  ASSERT_NE(page, nullptr);
  sink->SendMessage(XTPWM_SHORTCUTBAR_NOTIFY, XTP_SBN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(page));
  EXPECT_EQ(pane.settings.GetActiveItem(), static_cast<int>(CUserHtmlSinkEx::kItemPage));
  // The page is the page item's window.
  EXPECT_EQ(page->GetClientWindow(), static_cast<CWnd*>(sink->GetHtmlCtrl()));
}

TEST(SideBarFont, ScreensUpTo1024PixelsGetSize14) {
  EXPECT_EQ(CUserHtmlSinkEx::FontSizeForScreen(1024), 14);
  EXPECT_EQ(CUserHtmlSinkEx::FontSizeForScreen(800), 14);
  EXPECT_EQ(CUserHtmlSinkEx::FontSizeForScreen(1280), CHtmlViewWnd::kDefaultFontSize);
}

}  // namespace
