// The window menu (Alt+Space, a right click on the caption, a click on the caption's icon or on a
// minimised window's caption): Restore, Move, Size, Minimise, Maximise and Close, each enabled as
// the window's state and styles allow, chosen with the mouse or the underlined keys; the choice
// goes to the window as WM_SYSCOMMAND, as Windows sends it. A window that asked for its own copy
// (GetSystemMenu) shows that copy, with the items it added.
#include <map>
#include <mutex>

#include "platform/user/menu.h"
#include "platform/user/sysmenu.h"
#include "platform/user/userinternal.h"
#include "platform/user/window.h"
#include "platform/win32/codepage.h"

namespace user {

namespace {

struct Item {
  UINT cmd;
  const char *en, *tw, *cn;  // UTF-8; the active code page picks one
};

const Item kItems[] = {
    {SC_RESTORE, "&Restore", "還原(&R)", "还原(&R)"},
    {SC_MOVE, "&Move", "移動(&M)", "移动(&M)"},
    {SC_SIZE, "&Size", "大小(&S)", "大小(&S)"},
    {SC_MINIMIZE, "Mi&nimize", "最小化(&N)", "最小化(&N)"},
    {SC_MAXIMIZE, "Ma&ximize", "最大化(&X)", "最大化(&X)"},
    {0, nullptr, nullptr, nullptr},  // separator
    {SC_CLOSE, "&Close\tAlt+F4", "關閉(&C)\tAlt+F4", "关闭(&C)\tAlt+F4"},
};

const char* TextOf(const Item& it) {
  UINT cp = GetACP();
  return cp == 950 ? ACP(it.tw) : cp == 936 ? ACP(it.cn) : it.en;
}

bool Enabled(UINT cmd, DWORD st) {
  bool min = (st & WS_MINIMIZE) != 0, max = (st & WS_MAXIMIZE) != 0;
  switch (cmd) {
    case SC_RESTORE: return min || max;
    case SC_MOVE: return !max;
    case SC_SIZE: return (st & WS_THICKFRAME) && !min && !max;
    case SC_MINIMIZE: return (st & WS_MINIMIZEBOX) && !min;
    case SC_MAXIMIZE: return (st & WS_MAXIMIZEBOX) && !max;
    default: return true;
  }
}

HMENU MakeStandardMenu() {
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  for (const Item& it : kItems) {
    if (!it.cmd) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else AppendMenuA(menu, MF_STRING, it.cmd, TextOf(it));
  }
  return menu;
}

// The windows' own copies, by window.
std::mutex& CopiesLock() {
  static std::mutex m;
  return m;
}
std::map<HWND, HMENU>& Copies() {
  static std::map<HWND, HMENU> m;
  return m;
}

HMENU CopyOf(HWND hwnd) {
  std::lock_guard<std::mutex> lk(CopiesLock());
  auto it = Copies().find(hwnd);
  return it == Copies().end() ? nullptr : it->second;
}

}  // namespace

void DropSystemMenu(HWND hwnd) {
  HMENU menu = nullptr;
  {
    std::lock_guard<std::mutex> lk(CopiesLock());
    auto it = Copies().find(hwnd);
    if (it == Copies().end()) return;
    menu = it->second;
    Copies().erase(it);
  }
  DestroyMenu(menu);
}

void ShowWindowMenu(HWND hwnd, POINT screen, bool fromKeyboard) {
  DWORD st = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (!(st & WS_SYSMENU)) return;
  HMENU own = CopyOf(hwnd);
  HMENU menu = own ? own : MakeStandardMenu();
  if (!menu) return;
  for (const Item& it : kItems)
    if (it.cmd) EnableMenuItem(menu, it.cmd, MF_BYCOMMAND | (Enabled(it.cmd, st) ? MF_ENABLED : MF_GRAYED));
  // Close is what a double click on the icon does; a minimised window's is Restore.
  SetMenuDefaultItem(menu, (st & WS_MINIMIZE) ? SC_RESTORE : SC_CLOSE, FALSE);
  UINT flags = TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
  UINT cmd = static_cast<UINT>(TrackPopupMenu(menu, flags, screen.x, screen.y, 0, hwnd, nullptr));
  if (!own) DestroyMenu(menu);
  // A command chosen from the keyboard carries no pointer position: Move and Size then follow
  // the arrow keys.
  if (cmd && IsWindow(hwnd))
    SendMessageA(hwnd, WM_SYSCOMMAND, cmd, fromKeyboard ? 0 : MAKELPARAM(screen.x, screen.y));
}

}  // namespace user

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
  if (!IsWindow(hWnd)) return nullptr;
  if (bRevert) {
    user::DropSystemMenu(hWnd);
    return nullptr;
  }
  if (HMENU own = user::CopyOf(hWnd)) return own;
  HMENU menu = user::MakeStandardMenu();
  if (!menu) return nullptr;
  std::lock_guard<std::mutex> lk(user::CopiesLock());
  auto [it, added] = user::Copies().emplace(hWnd, menu);
  if (!added) DestroyMenu(menu);
  return it->second;
}
