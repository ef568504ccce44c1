// Menu objects and items: the table of menus, the item calls of Win32 and menus built from our
// text definitions.
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>

#include "platform/user/menuinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/resstrings.h"

namespace user {

namespace {

struct MenuTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::unique_ptr<MenuObj>> menus;
  uintptr_t next = 0x10;
};

MenuTable& T() {
  static auto* t = new MenuTable;
  return *t;
}

// Handles are never reused, so a stale one cannot reach a newer menu.
HMENU NewMenu(bool popup) {
  MenuTable& t = T();
  std::lock_guard<std::mutex> lk(t.lock);
  uintptr_t h = t.next;
  t.next += 4;
  auto m = std::make_unique<MenuObj>();
  m->popup = popup;
  t.menus[h] = std::move(m);
  return reinterpret_cast<HMENU>(h);
}

MenuObj* FindOrFail(HMENU h) {
  MenuObj* m = FindMenu(h);
  if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return m;
}

struct Found {
  MenuObj* menu = nullptr;
  int pos = -1;
  MenuItem* item() const { return menu ? &menu->items[pos] : nullptr; }
};

// By command: depth first into submenus; a submenu item whose own id matches is the answer only
// when nothing inside it matches.
Found FindById(MenuObj* m, UINT id, int depth = 0) {
  Found fallback;
  if (depth > 32) return fallback;  // a menu nested in itself must not recurse for ever
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.sub) {
      if (MenuObj* s = FindMenu(it.sub)) {
        Found f = FindById(s, id, depth + 1);
        if (f.menu) return f;
      }
      if (it.id == id && !fallback.menu) fallback = Found{m, static_cast<int>(i)};
    } else if (it.id == id) {
      return Found{m, static_cast<int>(i)};
    }
  }
  return fallback;
}

Found FindItem(MenuObj* m, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return Found{};
    return Found{m, static_cast<int>(item)};
  }
  return FindById(m, item);
}

// MF_ flags of AppendMenu and its kin into an item. lpNewItem is text, a bitmap or owner data as
// the flags say.
bool ItemFromFlags(UINT flags, UINT_PTR idNew, LPCSTR lpNewItem, MenuItem* it) {
  it->type = flags & (MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_SEPARATOR |
                      MFT_RIGHTJUSTIFY | MFT_RIGHTORDER);
  it->state = flags & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
  it->sub = nullptr;
  it->id = 0;
  it->text.clear();
  it->data = 0;
  it->bmpItem = nullptr;
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(idNew);
    if (!FindMenu(sub)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    it->sub = sub;
    it->id = static_cast<UINT>(idNew);  // Win32 keeps the handle as the id too
    if (MenuObj* s = FindMenu(sub)) s->popup = true;
  } else {
    it->id = static_cast<UINT>(idNew);
  }
  if (it->type & MFT_SEPARATOR) {
    it->id = 0;
  } else if (it->type & MFT_OWNERDRAW) {
    it->data = reinterpret_cast<ULONG_PTR>(lpNewItem);
  } else if (it->type & MFT_BITMAP) {
    it->bmpItem = reinterpret_cast<HBITMAP>(const_cast<char*>(lpNewItem));
  } else if (lpNewItem) {
    it->text = lpNewItem;
  } else {
    // A string item without text is drawn as a separator in Win32.
    it->type |= MFT_SEPARATOR;
  }
  return true;
}

void DestroyMenuLocked(uintptr_t h, int depth) {
  auto& menus = T().menus;
  auto found = menus.find(h);
  if (found == menus.end()) return;
  std::unique_ptr<MenuObj> m = std::move(found->second);
  menus.erase(found);
  if (depth > 32) return;
  for (MenuItem& it : m->items)
    if (it.sub) DestroyMenuLocked(reinterpret_cast<uintptr_t>(it.sub), depth + 1);
}

}  // namespace

std::mutex& MenuLock() { return T().lock; }

MenuObj* FindMenu(HMENU h) {
  auto& menus = T().menus;
  auto it = menus.find(reinterpret_cast<uintptr_t>(h));
  return it == menus.end() ? nullptr : it->second.get();
}

bool MenuSnapshot(HMENU h, std::vector<MenuItem>* items) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindMenu(h);
  if (!m) {
    items->clear();
    return false;
  }
  *items = m->items;
  return true;
}

void MenuSetHilite(HMENU h, int pos) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindMenu(h);
  if (!m) return;
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (static_cast<int>(i) == pos) m->items[i].state |= MFS_HILITE;
    else m->items[i].state &= ~static_cast<UINT>(MFS_HILITE);
  }
}

unsigned char MenuMnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') break;
    if (c >= 0x80) {  // a double-byte character: its trail byte is never a prefix
      ++i;
      continue;
    }
    if (c == '&') {
      unsigned char n = static_cast<unsigned char>(text[i + 1]);
      if (n == '&') {
        ++i;
        continue;
      }
      return static_cast<unsigned char>(std::tolower(n));
    }
  }
  return 0;
}

}  // namespace user

using namespace user;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU hMenu) {
  std::lock_guard<std::mutex> lk(MenuLock());
  return FindMenu(hMenu) != nullptr;
}

BOOL DestroyMenu(HMENU hMenu) {
  std::lock_guard<std::mutex> lk(MenuLock());
  if (!FindOrFail(hMenu)) return FALSE;
  DestroyMenuLocked(reinterpret_cast<uintptr_t>(hMenu), 0);
  return TRUE;
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return FALSE;
  MenuItem it;
  if (!ItemFromFlags(uFlags, uIDNewItem, lpNewItem, &it)) return FALSE;
  if (uFlags & MF_BYPOSITION) {
    size_t pos = uPosition > m->items.size() ? m->items.size() : uPosition;
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(it));
    return TRUE;
  }
  Found f = FindById(m, uPosition);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  f.menu->items.insert(f.menu->items.begin() + f.pos, std::move(it));
  return TRUE;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  return InsertMenuA(hMenu, static_cast<UINT>(-1), (uFlags & ~static_cast<UINT>(MF_BYPOSITION)) | MF_BYPOSITION,
                     uIDNewItem, lpNewItem);
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMnu);
  if (!m) return FALSE;
  Found f = FindItem(m, uPosition, uFlags);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  MenuItem it;
  if (!ItemFromFlags(uFlags, uIDNewItem, lpNewItem, &it)) return FALSE;
  MenuItem* old = f.item();
  // A submenu that the item no longer shows is destroyed, as Win32 does on a change of popup.
  if (old->sub && old->sub != it.sub) DestroyMenuLocked(reinterpret_cast<uintptr_t>(old->sub), 0);
  it.bmpChecked = old->bmpChecked;
  it.bmpUnchecked = old->bmpUnchecked;
  *f.item() = std::move(it);
  return TRUE;
}

namespace {

BOOL RemoveOrDelete(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroy) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return FALSE;
  Found f = FindItem(m, uPosition, uFlags);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  HMENU sub = f.item()->sub;
  f.menu->items.erase(f.menu->items.begin() + f.pos);
  if (destroy && sub) DestroyMenuLocked(reinterpret_cast<uintptr_t>(sub), 0);
  return TRUE;
}

}  // namespace

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveOrDelete(hMenu, uPosition, uFlags, false); }
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveOrDelete(hMenu, uPosition, uFlags, true); }

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return static_cast<DWORD>(-1);
  Found f = FindItem(m, uIDCheckItem, uCheck);
  if (!f.menu) return static_cast<DWORD>(-1);
  MenuItem* it = f.item();
  DWORD prev = it->state & MF_CHECKED;
  if (uCheck & MF_CHECKED) it->state |= MFS_CHECKED;
  else it->state &= ~static_cast<UINT>(MFS_CHECKED);
  return prev;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return -1;
  Found f = FindItem(m, uIDEnableItem, uEnable);
  if (!f.menu) return -1;
  MenuItem* it = f.item();
  BOOL prev = static_cast<BOOL>(it->state & (MF_GRAYED | MF_DISABLED));
  it->state = (it->state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
  return prev;
}

BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hmenu);
  if (!m) return FALSE;
  bool done = false;
  if (flags & MF_BYPOSITION) {
    if (first > last || last >= m->items.size()) return FALSE;
    for (UINT i = first; i <= last; ++i) {
      MenuItem& it = m->items[i];
      if (i == check) {
        it.type |= MFT_RADIOCHECK;
        it.state |= MFS_CHECKED;
        done = true;
      } else {
        it.state &= ~static_cast<UINT>(MFS_CHECKED);
      }
    }
    return done ? TRUE : FALSE;
  }
  // By command: the items of the one menu that holds the first id.
  Found f = FindById(m, first);
  if (!f.menu) return FALSE;
  for (MenuItem& it : f.menu->items) {
    if (it.sub || it.IsSeparator() || it.id < first || it.id > last) continue;
    if (it.id == check) {
      it.type |= MFT_RADIOCHECK;
      it.state |= MFS_CHECKED;
      done = true;
    } else {
      it.state &= ~static_cast<UINT>(MFS_CHECKED);
    }
  }
  return done ? TRUE : FALSE;
}

BOOL HiliteMenuItem(HWND, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return FALSE;
  Found f = FindItem(m, uIDHiliteItem, uHilite);
  if (!f.menu) return FALSE;
  if (uHilite & MF_HILITE) f.item()->state |= MFS_HILITE;
  else f.item()->state &= ~static_cast<UINT>(MFS_HILITE);
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return FALSE;
  for (MenuItem& it : m->items) it.state &= ~static_cast<UINT>(MFS_DEFAULT);
  if (uItem == static_cast<UINT>(-1)) return TRUE;
  MenuItem* target = nullptr;
  if (fByPos) {
    if (uItem < m->items.size()) target = &m->items[uItem];
  } else {
    for (MenuItem& it : m->items)
      if (!it.IsSeparator() && it.id == uItem) target = &it;
  }
  if (!target) return FALSE;
  target->state |= MFS_DEFAULT;
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return static_cast<UINT>(-1);
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].state & MFS_DEFAULT) return fByPos ? static_cast<UINT>(i) : m->items[i].id;
  return static_cast<UINT>(-1);
}

int GetMenuItemCount(HMENU hMenu) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[nPos];
  return it.sub ? static_cast<UINT>(-1) : it.id;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return 0;
  Found f = FindItem(m, uIDItem, flags);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return 0;
  }
  // An owner-drawn item keeps the text given it with MIIM_STRING.
  const std::string& s = f.item()->type & (MFT_BITMAP | MFT_SEPARATOR) ? std::string() : f.item()->text;
  if (!lpString) return static_cast<int>(s.size());
  if (cchMax <= 0) return 0;
  size_t n = s.size() < static_cast<size_t>(cchMax - 1) ? s.size() : static_cast<size_t>(cchMax - 1);
  memcpy(lpString, s.data(), n);
  lpString[n] = '\0';
  return static_cast<int>(n);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m) return static_cast<UINT>(-1);
  Found f = FindItem(m, uId, uFlags);
  if (!f.menu) return static_cast<UINT>(-1);
  const MenuItem& it = *f.item();
  UINT flags = (it.type & ~static_cast<UINT>(MFT_RADIOCHECK)) | it.state;
  if (it.sub) {
    MenuObj* s = FindMenu(it.sub);
    UINT count = s ? static_cast<UINT>(s->items.size()) : 0;
    return (count << 8) | ((flags | MF_POPUP) & 0xFF);
  }
  return flags;
}

namespace {

void ApplyMenuInfo(MenuObj* m, LPCMENUINFO mi, int depth) {
  if (!m || depth > 64) return;
  if (mi->fMask & MIM_BACKGROUND) m->info.hbrBack = mi->hbrBack;
  if (mi->fMask & MIM_MENUDATA) m->info.dwMenuData = mi->dwMenuData;
  if (mi->fMask & MIM_STYLE) m->info.dwStyle = mi->dwStyle;
  if (mi->fMask & MIM_MAXHEIGHT) m->info.cyMax = mi->cyMax;
  if (mi->fMask & MIM_HELPID) m->info.dwContextHelpID = mi->dwContextHelpID;
  if (mi->fMask & MIM_APPLYTOSUBMENUS)
    for (MenuItem& it : m->items)
      if (it.sub) ApplyMenuInfo(FindMenu(it.sub), mi, depth + 1);
}

}  // namespace

BOOL SetMenuInfo(HMENU hmenu, LPCMENUINFO lpcmi) {
  if (!lpcmi || lpcmi->cbSize != sizeof(MENUINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hmenu);
  if (!m) return FALSE;
  ApplyMenuInfo(m, lpcmi, 0);
  return TRUE;
}

BOOL GetMenuInfo(HMENU hmenu, LPMENUINFO lpcmi) {
  if (!lpcmi || lpcmi->cbSize != sizeof(MENUINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hmenu);
  if (!m) return FALSE;
  const DWORD mask = lpcmi->fMask;
  if (mask & MIM_BACKGROUND) lpcmi->hbrBack = m->info.hbrBack;
  if (mask & MIM_MENUDATA) lpcmi->dwMenuData = m->info.dwMenuData;
  if (mask & MIM_STYLE) lpcmi->dwStyle = m->info.dwStyle;
  if (mask & MIM_MAXHEIGHT) lpcmi->cyMax = m->info.cyMax;
  if (mask & MIM_HELPID) lpcmi->dwContextHelpID = m->info.dwContextHelpID;
  return TRUE;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hMenu);
  if (!m || nPos < 0 || static_cast<size_t>(nPos) >= m->items.size()) return nullptr;
  return m->items[nPos].sub;
}

BOOL GetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPMENUITEMINFOA mii) {
  if (!mii || mii->cbSize < offsetof(MENUITEMINFOA, hbmpItem)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hmenu);
  if (!m) return FALSE;
  Found f = FindItem(m, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  const MenuItem& it = *f.item();
  if (mii->fMask & (MIIM_TYPE | MIIM_FTYPE)) mii->fType = it.type;
  if (mii->fMask & MIIM_STATE) mii->fState = it.state;
  if (mii->fMask & MIIM_ID) mii->wID = it.id;
  if (mii->fMask & MIIM_SUBMENU) mii->hSubMenu = it.sub;
  if (mii->fMask & MIIM_CHECKMARKS) {
    mii->hbmpChecked = it.bmpChecked;
    mii->hbmpUnchecked = it.bmpUnchecked;
  }
  if (mii->fMask & MIIM_DATA) mii->dwItemData = it.data;
  if ((mii->fMask & MIIM_BITMAP) && mii->cbSize >= sizeof(MENUITEMINFOA)) mii->hbmpItem = it.bmpItem;
  bool textWanted = (mii->fMask & MIIM_STRING) || ((mii->fMask & MIIM_TYPE) && !(it.type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)));
  if (textWanted) {
    const std::string& s = it.text;
    if (mii->dwTypeData && mii->cch > 0) {
      size_t n = s.size() < mii->cch - 1 ? s.size() : mii->cch - 1;
      memcpy(mii->dwTypeData, s.data(), n);
      mii->dwTypeData[n] = '\0';
      mii->cch = static_cast<UINT>(n);
    } else {
      mii->cch = static_cast<UINT>(s.size());
    }
  }
  return TRUE;
}

namespace {

// Applies mii to it; false when a named submenu is invalid.
bool ApplyItemInfo(LPCMENUITEMINFOA mii, MenuItem* it) {
  if (mii->fMask & MIIM_SUBMENU) {
    if (mii->hSubMenu && !FindMenu(mii->hSubMenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    it->sub = mii->hSubMenu;
    if (MenuObj* s = FindMenu(it->sub)) s->popup = true;
  }
  if (mii->fMask & MIIM_TYPE) {
    it->type = mii->fType;
    if (!(it->type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR))) it->text = mii->dwTypeData ? mii->dwTypeData : "";
    else if (it->type & MFT_BITMAP) it->bmpItem = reinterpret_cast<HBITMAP>(mii->dwTypeData);
  }
  if (mii->fMask & MIIM_FTYPE) it->type = mii->fType;
  if (mii->fMask & MIIM_STRING) it->text = mii->dwTypeData ? mii->dwTypeData : "";
  if (mii->fMask & MIIM_STATE) it->state = mii->fState;
  if (mii->fMask & MIIM_ID) it->id = mii->wID;
  if (mii->fMask & MIIM_CHECKMARKS) {
    it->bmpChecked = mii->hbmpChecked;
    it->bmpUnchecked = mii->hbmpUnchecked;
  }
  if (mii->fMask & MIIM_DATA) it->data = mii->dwItemData;
  if ((mii->fMask & MIIM_BITMAP) && mii->cbSize >= sizeof(MENUITEMINFOA)) it->bmpItem = mii->hbmpItem;
  return true;
}

}  // namespace

BOOL SetMenuItemInfoA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA mii) {
  if (!mii || mii->cbSize < offsetof(MENUITEMINFOA, hbmpItem)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hmenu);
  if (!m) return FALSE;
  Found f = FindItem(m, item, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  MenuItem copy = *f.item();
  if (!ApplyItemInfo(mii, &copy)) return FALSE;
  *f.item() = std::move(copy);
  return TRUE;
}

BOOL InsertMenuItemA(HMENU hmenu, UINT item, BOOL fByPosition, LPCMENUITEMINFOA mii) {
  if (!mii || mii->cbSize < offsetof(MENUITEMINFOA, hbmpItem)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lk(MenuLock());
  MenuObj* m = FindOrFail(hmenu);
  if (!m) return FALSE;
  MenuItem it;
  if (!ApplyItemInfo(mii, &it)) return FALSE;
  if (fByPosition) {
    size_t pos = item > m->items.size() ? m->items.size() : item;
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(it));
    return TRUE;
  }
  Found f = FindById(m, item);
  if (!f.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  f.menu->items.insert(f.menu->items.begin() + f.pos, std::move(it));
  return TRUE;
}

// ---- Definitions ----------------------------------------------------------------------------

namespace {

class DefParser {
 public:
  explicit DefParser(const char* s) : p_(s) {}

  // Items up to END (or the end of the text at the top level) into menu.
  bool Items(HMENU menu, bool top) {
    for (;;) {
      std::string w;
      if (!Word(&w)) return top;  // the text ended
      if (w == "END" || w == "}") return !top;
      if (w == "MENUITEM") {
        SkipSpace();
        if (*p_ != '"') {
          std::string sep;
          if (!Word(&sep) || sep != "SEPARATOR") return false;
          AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
          continue;
        }
        std::string text;
        if (!Quoted(&text) || !Comma()) return false;
        std::string num;
        if (!Word(&num)) return false;
        char* end = nullptr;
        long id = strtol(num.c_str(), &end, 0);
        if (end == num.c_str() || *end || id < 0 || id > 0xFFFF) return false;
        UINT flags = MF_STRING | Options();
        if (!AppendMenuA(menu, flags, static_cast<UINT_PTR>(id), text.c_str())) return false;
      } else if (w == "POPUP") {
        std::string text;
        if (!Quoted(&text)) return false;
        UINT flags = MF_POPUP | Options();
        std::string open;
        if (!Word(&open) || (open != "BEGIN" && open != "{")) return false;
        HMENU sub = CreatePopupMenu();
        if (!Items(sub, false) || !AppendMenuA(menu, flags, reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
          DestroyMenu(sub);
          return false;
        }
      } else {
        return false;
      }
    }
  }

 private:
  void SkipSpace() {
    for (;;) {
      while (*p_ && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
      if (p_[0] == '/' && p_[1] == '/') {
        while (*p_ && *p_ != '\n') ++p_;
        continue;
      }
      return;
    }
  }
  // A bare word (letters, digits, "_", "{", "}"), upper-cased when made of letters.
  bool Word(std::string* out) {
    SkipSpace();
    out->clear();
    if (*p_ == '{' || *p_ == '}') {
      out->push_back(*p_++);
      return true;
    }
    while (*p_ && (std::isalnum(static_cast<unsigned char>(*p_)) || *p_ == '_'))
      out->push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p_++))));
    return !out->empty();
  }
  bool Quoted(std::string* out) {
    SkipSpace();
    if (*p_ != '"') return false;
    ++p_;
    out->clear();
    for (;;) {
      if (!*p_) return false;
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c >= 0x80 && p_[1]) {  // a double-byte character may have '\' or '"' as trail byte
        out->push_back(*p_++);
        out->push_back(*p_++);
        continue;
      }
      if (c == '"') {
        if (p_[1] == '"') {
          out->push_back('"');
          p_ += 2;
          continue;
        }
        ++p_;
        return true;
      }
      if (c == '\\' && p_[1] == 't') {
        out->push_back('\t');
        p_ += 2;
        continue;
      }
      out->push_back(*p_++);
    }
  }
  bool Comma() {
    SkipSpace();
    if (*p_ != ',') return false;
    ++p_;
    return true;
  }
  // ", OPTION" items after an item.
  UINT Options() {
    UINT flags = 0;
    for (;;) {
      const char* save = p_;
      if (!Comma()) return flags;
      std::string o;
      Word(&o);
      if (o == "CHECKED") flags |= MF_CHECKED;
      else if (o == "GRAYED") flags |= MF_GRAYED;
      else if (o == "INACTIVE") flags |= MF_DISABLED;
      else if (o == "MENUBREAK") flags |= MF_MENUBREAK;
      else if (o == "MENUBARBREAK") flags |= MF_MENUBARBREAK;
      else if (o == "HELP") flags |= MF_HELP;
      else {
        p_ = save;
        bad_ = true;
        return flags;
      }
    }
  }

 public:
  bool bad_ = false;

 private:
  const char* p_;
};

struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct Definitions {
  std::mutex lock;
  std::map<std::string, std::string, CaseLess> byName;
};
Definitions& Defs() {
  static auto* d = new Definitions;
  return *d;
}

std::string NameKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  if (name[0] == '#') return "#" + std::to_string(strtoul(name + 1, nullptr, 10));
  return name;
}

}  // namespace

HMENU UserMenuFromDefinition(const char* definition) {
  if (!definition) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  HMENU bar = CreateMenu();
  DefParser p(definition);
  if (!p.Items(bar, true) || p.bad_) {
    DestroyMenu(bar);
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return bar;
}

BOOL UserRegisterMenu(LPCSTR lpName, const char* definition) {
  if (!lpName || (!IS_INTRESOURCE(lpName) && !*lpName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMENU check = UserMenuFromDefinition(definition);
  if (!check) return FALSE;
  DestroyMenu(check);
  Definitions& d = Defs();
  std::lock_guard<std::mutex> lk(d.lock);
  d.byName[NameKey(lpName)] = definition;
  return TRUE;
}

BOOL UserRegisterResourceMenu(UINT id) {
  LPCSTR name = MAKEINTRESOURCEA(id);
  {
    Definitions& d = Defs();
    std::lock_guard<std::mutex> lk(d.lock);
    if (d.byName.count(NameKey(name))) return TRUE;
  }
  std::string folder = GetResourceFolder();
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.rfind('/');
  const std::string root = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  std::ifstream in(root + "/menus/" + std::to_string(id) + ".txt", std::ios::binary);
  if (!in) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return UserRegisterMenu(name, Utf8ToAcp(text.str()).c_str());
}

HMENU UserLoadResourceMenu(UINT id) {
  return UserRegisterResourceMenu(id) ? LoadMenuA(nullptr, MAKEINTRESOURCEA(id)) : nullptr;
}

HMENU LoadMenuA(HINSTANCE, LPCSTR lpMenuName) {
  if (!lpMenuName) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  std::string def;
  {
    Definitions& d = Defs();
    std::lock_guard<std::mutex> lk(d.lock);
    auto it = d.byName.find(NameKey(lpMenuName));
    if (it == d.byName.end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    def = it->second;
  }
  return UserMenuFromDefinition(def.c_str());
}
