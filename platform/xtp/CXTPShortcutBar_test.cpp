// The shortcut bar: item buttons at the bottom (rows for the expanded lines, small buttons for
// the rest), the selected item's window above them, selection through the owner's consent and
// right clicks with their point. And the themes the program builds on: the ribbon and Office
// 2007 themes keep their theme number when installed, a program's own paint manager is custom.
#include "platform/xtp/CXTPShortcutBar.h"

#include "platform/controls/controls_testutil.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPTabControl.h"

using namespace ctltest;

namespace {

TEST_F(ControlTest, ShortcutBarSelectsItemsWithTheOwnersConsentAndShowsTheirWindows) {
  std::vector<std::pair<WPARAM, UINT>> notes;  // code, item id (0 for a right click)
  CPoint rclick;
  LRESULT refuse = 0;
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (h != parent_ || m != XTPWM_SHORTCUTBAR_NOTIFY) return false;
    if (w == XTP_SBN_RCLICK) {
      rclick = *reinterpret_cast<CPoint*>(l);
      notes.emplace_back(w, 0);
    } else {
      notes.emplace_back(w, reinterpret_cast<CXTPShortcutBarItem*>(l)->GetID());
    }
    *r = w == XTP_SBN_SELECTION_CHANGING ? refuse : 0;
    return true;
  });
  CXTPShortcutBar bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE | WS_CLIPCHILDREN, CRect(10, 10, 210, 280), CWnd::FromHandle(parent_), 25219));
  bar.SetTheme(3);
  bar.ShowExpandButton(FALSE);
  bar.SetExpandedLinesCount(2);
  CWnd page, panel;
  ASSERT_TRUE(page.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &bar, 25220));
  ASSERT_TRUE(panel.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &bar, 25221));
  CXTPShortcutBarItem* html = bar.AddItem(25220, &page);
  CXTPShortcutBarItem* lists = bar.AddItem(25221, &panel);
  CXTPShortcutBarItem* extra = bar.AddItem(25223);
  html->SetCaption("Page");
  lists->SetCaption("Lists");
  extra->SetCaption("More");
  bar.SelectItem(bar.FindItem(25220));
  usertest::Pump();

  CRect client;
  bar.GetClientRect(&client);
  EXPECT_TRUE(html->IsExpanded());
  EXPECT_TRUE(lists->IsExpanded());
  EXPECT_FALSE(extra->IsExpanded()) << "beyond the expanded lines: a small button";
  EXPECT_EQ(lists->GetItemRect().top, html->GetItemRect().bottom);
  EXPECT_EQ(extra->GetItemRect().top, lists->GetItemRect().bottom);
  EXPECT_EQ(extra->GetItemRect().bottom, client.bottom - 1);
  EXPECT_TRUE(bar.GetExpandButtonRect().IsRectEmpty());
  CRect shown;
  page.GetWindowRect(&shown);
  bar.ScreenToClient(&shown);
  EXPECT_EQ(shown, bar.GetClientPaneRect());
  EXPECT_TRUE(page.IsWindowVisible());
  EXPECT_FALSE(panel.IsWindowVisible());

  struct Case {
    CXTPShortcutBarItem* click;
    LRESULT refuse;
    UINT selected;
    std::vector<std::pair<WPARAM, UINT>> notes;
  } cases[] = {
      {lists, 1, 25220, {{XTP_SBN_SELECTION_CHANGING, 25221}}},
      {lists, 0, 25221, {{XTP_SBN_SELECTION_CHANGING, 25221}, {XTP_SBN_SELECTION_CHANGED, 25221}}},
      {lists, 0, 25221, {}},  // already selected
      {extra, 0, 25223, {{XTP_SBN_SELECTION_CHANGING, 25223}, {XTP_SBN_SELECTION_CHANGED, 25223}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click->GetCaption());
    notes.clear();
    refuse = c.refuse;
    CPoint p = c.click->GetItemRect().CenterPoint();
    Click(bar.GetSafeHwnd(), p.x, p.y);
    EXPECT_EQ(bar.GetSelectedItem()->GetID(), c.selected);
    EXPECT_EQ(notes, c.notes);
  }
  EXPECT_FALSE(page.IsWindowVisible()) << "an item without a window shows none";
  EXPECT_FALSE(panel.IsWindowVisible());

  // A right click tells its point; the owner finds the item there.
  notes.clear();
  CPoint p = html->GetItemRect().CenterPoint();
  Mouse(bar.GetSafeHwnd(), p.x, p.y, USER_MOUSE_RDOWN);
  Mouse(bar.GetSafeHwnd(), p.x, p.y, USER_MOUSE_RUP, 10);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].first, static_cast<WPARAM>(XTP_SBN_RCLICK));
  EXPECT_EQ(bar.HitTest(rclick), html);

  // A hidden item gives its place up and is not hit.
  lists->SetVisible(FALSE);
  EXPECT_TRUE(lists->GetItemRect().IsRectEmpty());
  EXPECT_EQ(extra->GetItemRect().top, html->GetItemRect().bottom) << "the next visible item takes the row";
  usertest::SetHook(nullptr);
  bar.DestroyWindow();
}

class CProgramTheme : public CXTPRibbonTheme {};
class CPlainTheme : public CXTPPaintManager {};

TEST_F(ControlTest, InstalledThemesKeepTheirNumberAndRibbonTabsAreTabItems) {
  CXTPPaintManager::SetCustomTheme(new CProgramTheme);
  EXPECT_EQ(CXTPPaintManager::XTPPaintManager()->GetCurrentTheme(), xtpThemeRibbon);
  CXTPPaintManager::SetCustomTheme(new CPlainTheme);
  EXPECT_EQ(CXTPPaintManager::XTPPaintManager()->GetCurrentTheme(), xtpThemeCustom);
  CXTPPaintManager::SetTheme(xtpThemeOffice2007);
  auto* office = dynamic_cast<CXTPOffice2007Theme*>(CXTPPaintManager::XTPPaintManager());
  ASSERT_NE(office, nullptr);
  office->SetImageHandle(nullptr, "OFFICE2007AQUA.INI");
  EXPECT_EQ(std::string(office->GetImageIniFileName()), "OFFICE2007AQUA.INI");
  EXPECT_EQ(GetXtremeColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetXtremeColor(43), office->m_clrBarBorder);
  CXTPPaintManager::SetTheme(xtpThemeOffice2000);

  // Everything of the rectangle but the cut.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  bmp.CreateBitmap(40, 40, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 0));
  CXTPPaintManager::FillIntersectRect(&dc, CRect(0, 0, 40, 40), CRect(10, 10, 20, 30), RGB(0, 200, 0));
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 200, 0));
  EXPECT_EQ(dc.GetPixel(25, 15), RGB(0, 200, 0));
  EXPECT_EQ(dc.GetPixel(15, 35), RGB(0, 200, 0));
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(0, 0, 0));
  dc.SelectObject(old);

  CXTPTabControl tabs;
  ASSERT_TRUE(tabs.Create(WS_VISIBLE, CRect(10, 10, 300, 200), CWnd::FromHandle(parent_), 5068));
  auto* tab = new CXTPRibbonTab;
  EXPECT_EQ(tabs.InsertItem(0, "Trade", nullptr, -1, tab), tab);
  tab->SetData(3);
  tabs.InsertItem(0, "Quotes");
  EXPECT_EQ(tabs.GetItem(1), tab);
  EXPECT_EQ(tabs.GetItem(1)->GetData(), 3u);
  EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), "Trade");
  tabs.DestroyWindow();
}

// The expand button's menu lists the items without room on the bar; one chosen there is selected
// with the owner's consent; its last two entries show more or fewer expanded lines.
TEST_F(ControlTest, ShortcutBarExpandMenuSelectsHiddenItemsAndChangesTheExpandedLines) {
  std::vector<std::pair<WPARAM, UINT>> notes;
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (h != parent_ || m != XTPWM_SHORTCUTBAR_NOTIFY || w == XTP_SBN_RCLICK) return false;
    notes.emplace_back(w, reinterpret_cast<CXTPShortcutBarItem*>(l)->GetID());
    *r = 0;
    return true;
  });
  // Room for the expand button and two small buttons beneath one row.
  const int width = 2 + CXTPShortcutBar::kExpandWidth + 2 * CXTPShortcutBar::kSmallWidth + 10;
  CXTPShortcutBar bar;
  ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(10, 10, 10 + width, 250), CWnd::FromHandle(parent_), 25219));
  bar.SetExpandedLinesCount(1);
  for (UINT id = 1; id <= 5; ++id) bar.AddItem(id)->SetCaption(("Item " + std::to_string(id)).c_str());
  usertest::Pump();
  std::vector<UINT> hidden;
  for (CXTPShortcutBarItem* i : bar.GetHiddenItems()) hidden.push_back(i->GetID());
  ASSERT_EQ(hidden, (std::vector<UINT>{2, 3})) << "the small buttons fill from the right";
  // A press on the button opens the menu; the keys that follow choose in it.
  auto choose = [&](int downs) {
    CPoint p = ScreenOf(bar.GetSafeHwnd(), bar.GetExpandButtonRect().CenterPoint().x, bar.GetExpandButtonRect().CenterPoint().y);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, NextTime());
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, NextTime(10));
    for (int i = 0; i < downs; ++i) {
      UserInjectKey(VK_DOWN, TRUE, nullptr, 0, NextTime(10));
      UserInjectKey(VK_DOWN, FALSE, nullptr, 0, NextTime(10));
    }
    UserInjectKey(VK_RETURN, TRUE, nullptr, 0, NextTime(10));
    UserInjectKey(VK_RETURN, FALSE, nullptr, 0, NextTime(10));
    usertest::Pump();
  };
  choose(2);  // "Item 3"
  ASSERT_NE(bar.GetSelectedItem(), nullptr);
  EXPECT_EQ(bar.GetSelectedItem()->GetID(), 3u);
  EXPECT_EQ(notes, (std::vector<std::pair<WPARAM, UINT>>{{XTP_SBN_SELECTION_CHANGING, 3}, {XTP_SBN_SELECTION_CHANGED, 3}}));
  choose(3);  // "Show More Buttons", past the line
  EXPECT_EQ(bar.GetExpandedLinesCount(), 2);
  EXPECT_TRUE(bar.FindItem(2)->IsExpanded());
  choose(3);  // "Show Fewer Buttons" (item 3 alone is hidden now)
  EXPECT_EQ(bar.GetExpandedLinesCount(), 1);
  usertest::SetHook(nullptr);
  bar.DestroyWindow();
}

}  // namespace
