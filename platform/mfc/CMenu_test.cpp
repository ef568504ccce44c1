// CMenu: ownership of the handle (create, attach, detach, destroy with the object), temporaries
// for handles nobody owns, and the members over the menu calls.
#include <gtest/gtest.h>

#include "platform/mfc/CMenu.h"

namespace {

TEST(CMenuTest, OwnsItsHandleAndFindsItAgain) {
  HMENU sub;
  HMENU h;
  {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    EXPECT_FALSE(menu.CreateMenu());  // already holds one
    h = menu.m_hMenu;
    EXPECT_EQ(CMenu::FromHandle(h), &menu);
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 11, "Eleven");
    sub = popup.Detach();  // the menu below takes it
    EXPECT_EQ(popup.m_hMenu, nullptr);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 10, "&Ten"));
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More"));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.CheckMenuItem(10, MF_CHECKED), static_cast<UINT>(MF_UNCHECKED));
    EXPECT_EQ(menu.GetMenuState(10, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
    CString s;
    EXPECT_EQ(menu.GetMenuString(10, s, MF_BYCOMMAND), 4);
    EXPECT_STREQ(s, "&Ten");
    EXPECT_EQ(menu.GetMenuString(99, s, MF_BYCOMMAND), 0);
    EXPECT_TRUE(s.IsEmpty());

    // The submenu is a temporary that never destroys what it does not own.
    CMenu* t = menu.GetSubMenu(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_hMenu, sub);
    EXPECT_EQ(menu.GetSubMenu(1), t);
    EXPECT_EQ(t->GetMenuItemID(0), 11u);
    EXPECT_EQ(menu.GetSubMenu(0), nullptr);
    EXPECT_FALSE(t->DestroyMenu());
    EXPECT_TRUE(::IsMenu(sub));
    CMenu::DeleteTempMap();
  }
  // The owner went: the menu and its submenu with it.
  EXPECT_FALSE(::IsMenu(h));
  EXPECT_FALSE(::IsMenu(sub));
}

TEST(CMenuTest, LoadsDefinitionsAndAttaches) {
  ASSERT_TRUE(UserRegisterMenu(MAKEINTRESOURCEA(26514), "POPUP \"x\" BEGIN MENUITEM \"a\", 1 MENUITEM \"b\", 2 END"));
  CMenu m;
  ASSERT_TRUE(m.LoadMenu(26514));
  CMenu* first = m.GetSubMenu(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetMenuItemCount(), 2u);
  EXPECT_EQ(first->EnableMenuItem(2, MF_GRAYED), static_cast<UINT>(MF_ENABLED));
  CMenu other;
  EXPECT_FALSE(other.LoadMenu(4711));
  EXPECT_EQ(other.m_hMenu, nullptr);
  EXPECT_FALSE(other.Attach(nullptr));
  HMENU raw = ::CreatePopupMenu();
  ASSERT_TRUE(other.Attach(raw));
  EXPECT_EQ(CMenu::FromHandle(raw), &other);
  EXPECT_TRUE(other.DestroyMenu());
  EXPECT_FALSE(::IsMenu(raw));
  EXPECT_NE(CMenu::FromHandle(raw), &other);  // no longer owned: a temporary
  CMenu::DeleteTempMap();
  // Tracking needs a window.
  EXPECT_FALSE(m.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr));
}

}  // namespace
