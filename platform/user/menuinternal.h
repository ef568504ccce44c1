// What the menu files share: the menu table and the items. Private to platform/user.
//
// Menus are used by the thread that tracks them, but any thread may build or change one, so the
// table has its own lock; the tracker copies what it draws and never calls out while holding it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/user/menu.h"

namespace user {

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_ flags
  UINT state = 0;          // MFS_ flags
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;  // MFT_STRING items
  ULONG_PTR data = 0;
  HBITMAP bmpChecked = nullptr, bmpUnchecked = nullptr, bmpItem = nullptr;
  bool IsSeparator() const { return (type & MFT_SEPARATOR) != 0; }
  bool IsDisabled() const { return (state & MFS_GRAYED) != 0; }
};

struct MenuObj {
  bool popup = false;
  std::vector<MenuItem> items;
  MENUINFO info = {sizeof(MENUINFO), 0, 0, 0, nullptr, 0, 0};  // SetMenuInfo's settings
};

std::mutex& MenuLock();
MenuObj* FindMenu(HMENU h);  // MenuLock held; NULL when invalid

// A copy of a menu's items (empty, false when the menu is invalid).
bool MenuSnapshot(HMENU h, std::vector<MenuItem>* items);
// Sets or clears MFS_HILITE of the item at pos (all others cleared when pos is -1).
void MenuSetHilite(HMENU h, int pos);

// The mnemonic of an item text ("&F" gives 'f'), 0 for none; "&&" is a literal ampersand.
unsigned char MenuMnemonic(const std::string& text);

}  // namespace user
