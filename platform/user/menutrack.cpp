// Pop-up menus: the windows that show them, their layout and drawing, and the menu loop of
// TrackPopupMenu (keyboard, mnemonics, mouse, nested submenus, notifications to the owner).
//
// The loop runs on the calling thread and owns the input while it runs: keys reach it whatever
// window has the focus, the mouse is captured by the first pop-up and hit-tested against every
// open level by screen position. Submenus open at once when the pointer rests on their item (no
// delay), so what happens is a function of the input alone.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menuinternal.h"
#include "platform/user/userinternal.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/win32/lasterror.h"

namespace user {
namespace {

// Layout starts its rows and columns at this offset and adds it again on the far side, and
// submenus overlap their parent by the same amount.
constexpr int kBorder = 3;     // raised edge plus one pixel of padding
constexpr int kSepHeight = 9;  // a separator item
constexpr int kArrowWidth = 16;
constexpr int kTextGap = 12;  // between a label and its accelerator text

// The font is created once for the process and shared from then on, so callers put the old font
// back into their DC but never delete this one. If the font from the system metrics can't be
// created, the stock GUI font stands in.
HFONT MenuFont() {
  static HFONT font = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    font = CreateFontIndirectA(&ncm.lfMenuFont);
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  });
  return font;
}

// Splits at the first tab: "&Open\tCtrl+O" gives "&Open" and "Ctrl+O". Without a tab, find returns
// npos, so substr yields the whole text as the label and the accelerator is empty.
void SplitText(const std::string& s, std::string* label, std::string* accel) {
  size_t tab = s.find('\t');
  *label = s.substr(0, tab);
  *accel = tab == std::string::npos ? std::string() : s.substr(tab + 1);
}

// One open pop-up. The items are a snapshot taken when it opened, so a later change to the menu
// does not disturb the indices in use; rects runs parallel to items, and sel indexes both.
struct Level {
  HMENU menu = nullptr;
  std::vector<MenuItem> items;
  std::vector<RECT> rects;  // client coordinates of the pop-up
  HWND wnd = nullptr;
  // Index into items, -1 when nothing is selected.
  int sel = -1;
  int checkWidth = 0;
  int accelX = 0;  // where accelerator texts start
  SIZE size = {0, 0};
  HBRUSH back = nullptr;  // the menu's own background (SetMenuInfo), else the menu colour
};

// The menu's own background brush, NULL when it has none.
HBRUSH MenuBackground(HMENU menu) {
  // Only the background is asked for. The brush still belongs to whoever set it on the menu, so
  // nothing here deletes it.
  MENUINFO mi = {};
  mi.cbSize = sizeof(mi);
  mi.fMask = MIM_BACKGROUND;
  return GetMenuInfo(menu, &mi) ? mi.hbrBack : nullptr;
}

// The state of one menu loop. It lives on the stack of TrackPopupMenuEx or UserTrackMenuBar;
// levels[0] is the first pop-up and each further level is a submenu of the one before it. With a
// bar, levels may be empty while the loop goes on; without one, the loop runs only once a first
// level has opened.
struct Tracker {
  HWND owner = nullptr;
  UINT flags = 0;
  std::vector<Level> levels;
  // Handlers end the loop by setting this flag and leave the pop-ups to be closed by the function
  // that started the loop. chosen stays 0 when the menu is dismissed without a command.
  bool done = false;
  UINT chosen = 0;
  // A menu bar's loop: the bar's items (window coordinates of the owner) and the one selected.
  HMENU bar = nullptr;
  std::vector<MenuItem> barItems;
  std::vector<RECT> barRects;
  int barSel = -1;
  bool Notify() const { return !(flags & TPM_NONOTIFY); }
};

// The running loop of this thread, null when there is none. The window procedure, EndMenu,
// GetMenuItemRect and the bar's painting reach the tracker through it, and it keeps a second loop
// from starting on the same thread.
thread_local Tracker* t_tracker = nullptr;

// Lays the level out; owner-drawn items take the size the owner gives (WM_MEASUREITEM). A menu
// taller than maxHeight (the work area's height; 0: no limit) goes on in further columns, as
// Win32 breaks a menu that would not fit, so its last items stay on the screen.
void Layout(Level* lv, HWND owner, int maxHeight = 0) {
  // Two passes: the first measures the items to find one common width, the second places them. The
  // rectangles can't be set earlier because the widest item decides the width of every column.
  lv->back = MenuBackground(lv->menu);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // A row must hold both the text and the check mark, so the taller of the two, with its margin,
  // decides.
  int itemH = std::max<int>(tm.tmHeight + 4, GetSystemMetrics(SM_CYMENUCHECK) + 2);
  lv->checkWidth = GetSystemMetrics(SM_CXMENUCHECK) + 6;
  int labelW = 0, accelW = 0;
  std::vector<SIZE> drawn(lv->items.size(), SIZE{0, 0});
  int ownerW = 0;
  for (size_t i = 0; i < lv->items.size(); ++i) {
    const MenuItem& it = lv->items[i];
    if (it.type & MFT_OWNERDRAW) {
      MEASUREITEMSTRUCT mis = {};
      mis.CtlType = ODT_MENU;
      mis.itemID = it.id;
      // The usual height is filled in before asking, so an owner that sets only the width still
      // gets a usable row.
      mis.itemHeight = static_cast<UINT>(it.IsSeparator() ? kSepHeight : itemH);
      mis.itemData = it.data;
      if (owner) SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      drawn[i] = SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
      ownerW = std::max<int>(ownerW, static_cast<int>(mis.itemWidth));
      continue;
    }
    // Owner-drawn separators were measured above; a plain one has a fixed height and adds nothing
    // to the width.
    if (it.IsSeparator()) continue;
    std::string label, accel;
    SplitText(it.text, &label, &accel);
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT measures without drawing and treats '&' as a prefix, just as the label is drawn
    // later. The accelerator is drawn with DT_NOPREFIX, so it is measured below by a call that
    // counts an ampersand as a character.
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    labelW = std::max<int>(labelW, r.right - r.left);
    if (!accel.empty()) {
      SIZE sz = {0, 0};
      GetTextExtentPoint32A(dc, accel.c_str(), static_cast<int>(accel.size()), &sz);
      accelW = std::max<int>(accelW, sz.cx);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  // With a check column of 19, a label of 60 and an accelerator of 40, the width is 19 + 60 + 12 +
  // 40 + 16 = 147; with no accelerators at all it is 95. Owner-drawn widths compete with this sum
  // as a whole instead of adding to it.
  int width = std::max<int>(lv->checkWidth + labelW + (accelW ? kTextGap + accelW : 0) + kArrowWidth, ownerW);
  lv->accelX = kBorder + lv->checkWidth + labelW + kTextGap;
  lv->rects.clear();
  int x = kBorder, y = kBorder, bottom = kBorder;
  for (size_t i = 0; i < lv->items.size(); ++i) {
    const MenuItem& it = lv->items[i];
    int h = (it.type & MFT_OWNERDRAW) ? static_cast<int>(drawn[i].cy) : it.IsSeparator() ? kSepHeight : itemH;
    // With maxHeight 100 and rows of 20, four rows fill 3 to 83; a fifth would need 83 + 20 + 3 =
    // 106, so it starts the next column. The test y > kBorder lets an item taller than the limit
    // stay at the top of its column, where a break would only leave an empty column behind.
    if (maxHeight > 0 && y > kBorder && y + h + kBorder > maxHeight) {
      x += width;
      y = kBorder;
    }
    lv->rects.push_back(RECT{x, y, x + width, y + h});
    y += h;
    bottom = std::max(bottom, y);
  }
  // The width reaches to the last column, while the height comes from the tallest one, since the
  // last may be short.
  lv->size = SIZE{x + width + kBorder, bottom + kBorder};
}

// Draws the mark centred in r, a filled dot for radio items and a tick otherwise. The brush and
// pen are created for the call, and the old objects go back into the DC before these are deleted,
// because GDI does not delete an object that is still selected.
void DrawCheck(HDC dc, const RECT& r, bool radio, COLORREF color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  HBRUSH br = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  if (radio) {
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
  } else {
    // A tick three pixels thick: down-right from the left, then up to the right.
    for (int d = 0; d < 3; ++d) {
      // LineTo leaves out its end point, but the second line starts there and fills it in, so the
      // corner of the tick has no gap.
      MoveToEx(dc, cx - 4, cy - 1 + d, nullptr);
      LineTo(dc, cx - 2, cy + 1 + d);
      LineTo(dc, cx + 3, cy - 4 + d);
    }
  }
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
}

// The triangle is centred in the last kArrowWidth pixels of the item: with r.right at 100 its base
// is at 90 and its tip at 94.
void DrawArrow(HDC dc, const RECT& r, COLORREF color) {
  int cx = r.right - kArrowWidth / 2, cy = (r.top + r.bottom) / 2;
  POINT pts[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
  HBRUSH br = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
  Polygon(dc, pts, 3);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteObject(br);
  DeleteObject(pen);
}

// Paints the whole pop-up from the snapshot and the current selection. It fills the background
// itself, which is why PopupProc can report WM_ERASEBKGND as done.
void PaintLevel(const Level& lv, HDC dc, HWND owner) {
  RECT all = {0, 0, lv.size.cx, lv.size.cy};
  if (lv.back) {
    // A menu of its own colour gets the flat frame of such menus.
    FillRect(dc, &all, lv.back);
    HBRUSH frame = GetSysColorBrush(COLOR_BTNSHADOW);
    FrameRect(dc, &all, frame);
  } else {
    FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  }
  HGDIOBJ old = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < lv.items.size(); ++i) {
    const MenuItem& it = lv.items[i];
    RECT r = lv.rects[i];
    // Tested before the separator case, as in Layout, so an owner-drawn separator is also left to
    // the owner.
    if (it.type & MFT_OWNERDRAW) {
      DRAWITEMSTRUCT dis = {};
      dis.CtlType = ODT_MENU;
      dis.itemID = it.id;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (static_cast<int>(i) == lv.sel ? ODS_SELECTED : 0) | (it.IsDisabled() ? ODS_GRAYED | ODS_DISABLED : 0) |
                      ((it.state & MFS_CHECKED) ? ODS_CHECKED : 0);
      // For a menu, WM_DRAWITEM carries the menu handle in the field that otherwise names the
      // control's window.
      dis.hwndItem = reinterpret_cast<HWND>(lv.menu);
      dis.hDC = dc;
      dis.rcItem = r;
      dis.itemData = it.data;
      // The owner may select its own font, colours or background mode into the DC. Restoring the
      // saved state keeps them from leaking into the items drawn after this one.
      const int saved = SaveDC(dc);
      if (owner) SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
      continue;
    }
    if (it.IsSeparator()) {
      // A band two pixels high around the middle: a separator from 40 to 49 has its middle at 44,
      // so the line lies between 43 and 45.
      RECT line = {r.left, (r.top + r.bottom) / 2 - 1, r.right, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    bool selected = static_cast<int>(i) == lv.sel;
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    std::string label, accel;
    SplitText(it.text, &label, &accel);
    // Draws the label and the accelerator moved by dx both across and down, so the same code
    // serves the text and its embossed shadow.
    auto drawTexts = [&](int dx, COLORREF c) {
      SetTextColor(dc, c);
      RECT lr = {r.left + lv.checkWidth + dx, r.top + dx, r.right + dx, r.bottom + dx};
      DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &lr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      if (!accel.empty()) {
        // accelX is counted from the window's left edge and includes the border, as does r.left in
        // the first column, so one border is taken off. Using r.left as the base puts the text in
        // the right place in further columns too.
        RECT ar = {r.left - kBorder + lv.accelX + dx, r.top + dx, r.right - kArrowWidth + dx, r.bottom + dx};
        DrawTextA(dc, accel.c_str(), static_cast<int>(accel.size()), &ar,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
      }
    };
    if (it.IsDisabled()) {
      // Classic grey text: an embossed highlight under the grey unless the item is selected.
      if (!selected) drawTexts(1, GetSysColor(COLOR_3DHILIGHT));
      // The grey replaces the highlight colour as well, and the check mark and arrow below are
      // drawn with it.
      color = GetSysColor(COLOR_GRAYTEXT);
    }
    drawTexts(0, color);
    RECT cr = {r.left, r.top, r.left + lv.checkWidth, r.bottom};
    if (it.state & MFS_CHECKED) DrawCheck(dc, cr, (it.type & MFT_RADIOCHECK) != 0, color);
    if (it.sub) DrawArrow(dc, r, color);
  }
  SelectObject(dc, old);
}

// Returns null while no loop runs and for a window not in the list. That happens during creation,
// since OpenLevel adds the level afterwards, and during destruction, since CloseLevelsAbove
// removes it first.
Level* LevelOf(HWND hwnd) {
  if (!t_tracker) return nullptr;
  for (Level& lv : t_tracker->levels)
    if (lv.wnd == hwnd) return &lv;
  return nullptr;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click on a pop-up must not activate it, so the owner stays the active window while the
      // menu is open.
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint run even when no level is found: they validate the window, and
      // without them WM_PAINT would keep coming back.
      HDC dc = BeginPaint(hwnd, &ps);
      if (Level* lv = LevelOf(hwnd)) PaintLevel(*lv, dc, t_tracker->owner);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, msg, wp, lp);
  }
}

// Registers the pop-up's window class on first use. call_once matters because several threads may
// open their first menu at the same time.
void EnsureClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = PopupProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = MENU_POPUP_CLASS;
    UserRegisterSystemClass(&wc);
  });
}

RECT WorkAreaAt(POINT pt) {
  MONITORINFO mi = {};
  mi.cbSize = sizeof(mi);
  // Taking the nearest monitor means that a point off every screen still yields a work area to
  // place the menu in.
  GetMonitorInfoA(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi);
  return mi.rcWork;
}

int WorkAreaHeightAt(POINT pt) {
  RECT work = WorkAreaAt(pt);
  return work.bottom - work.top;
}

// The right and bottom edges are outside. Rows from 3 to 23 and from 23 to 43 share an edge, and y
// = 23 belongs only to the second.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Rectangles that merely touch do not overlap, so a menu placed exactly against the excluded
// rectangle counts as clear of it.
bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Opens menu as a new level at (x, y) (already placed); pos is the item of the level above that
// opened it (0 for the first level).
bool OpenLevel(Tracker* t, HMENU menu, int pos, int x, int y) {
  // Sent before the snapshot, because owners add, check or grey items in response and the pop-up
  // must show the result.
  if (t->Notify()) SendMessageA(t->owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(pos, FALSE));
  Level lv;
  lv.menu = menu;
  if (!MenuSnapshot(menu, &lv.items)) return false;
  RECT work = WorkAreaAt(POINT{x, y});
  Layout(&lv, t->owner, work.bottom - work.top);
  // The right and bottom edges are corrected first and the left and top last, so a pop-up larger
  // than the work area keeps its top left corner visible.
  if (x + lv.size.cx > work.right) x = work.right - lv.size.cx;
  if (x < work.left) x = work.left;
  if (y + lv.size.cy > work.bottom) y = work.bottom - lv.size.cy;
  if (y < work.top) y = work.top;
  EnsureClass();
  HWND w = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, MENU_POPUP_CLASS, "", WS_POPUP, x, y,
                           lv.size.cx, lv.size.cy, t->owner, nullptr, nullptr, nullptr);
  if (!w) return false;
  lv.wnd = w;
  // The level must be in the list before the window is shown, since UpdateWindow paints at once
  // and PopupProc looks the level up by its window. Adding it can move the other levels in memory,
  // so a Level reference held by a caller is no longer valid after this call.
  t->levels.push_back(std::move(lv));
  ShowWindow(w, SW_SHOWNOACTIVATE);
  UpdateWindow(w);
  return true;
}

// keep is the number of levels that stay open: 0 closes them all, and 1 leaves the first pop-up.
// The deepest goes first, so a submenu is gone before its parent.
void CloseLevelsAbove(Tracker* t, size_t keep) {
  while (t->levels.size() > keep) {
    Level& lv = t->levels.back();
    // Both handles are copied because pop_back destroys the level they come from, and they are
    // still needed for the calls after it.
    HWND w = lv.wnd;
    HMENU m = lv.menu;
    if (GetCapture() == w) ReleaseCapture();
    t->levels.pop_back();
    DestroyWindow(w);
    if (t->Notify()) SendMessageA(t->owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(m), 0);
  }
  // The capture returns to the first pop-up, or to the owner when a bar's loop goes on without a
  // drop-down. Once done is set the owner does not take it again, which UserTrackMenuBar relies on
  // when it cleans up.
  if (!t->levels.empty() && GetCapture() != t->levels.front().wnd) SetCapture(t->levels.front().wnd);
  else if (t->levels.empty() && t->bar && !t->done && GetCapture() != t->owner) SetCapture(t->owner);
}

// Changes the selection of one level, with -1 to clear it; the repaint is finished before the
// owner hears of the change.
void Select(Tracker* t, size_t level, int sel, bool byMouse) {
  Level& lv = t->levels[level];
  // Mouse moves within the same item end here, with no repaint and no repeated WM_MENUSELECT.
  if (lv.sel == sel) return;
  lv.sel = sel;
  InvalidateRect(lv.wnd, nullptr, FALSE);
  UpdateWindow(lv.wnd);
  if (!t->Notify() || sel < 0) return;
  const MenuItem& it = lv.items[sel];
  // The MF_ flags of the message share their bit values with the item's type and state flags, so
  // they can be masked out and passed on directly.
  UINT flags = (it.type & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR)) | (it.state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
               MF_HILITE | (it.sub ? MF_POPUP : 0) | (byMouse ? MF_MOUSESELECT : 0);
  // WM_MENUSELECT names a submenu item by position and a command by its id: the third item, if it
  // has a submenu, is sent as 2 together with MF_POPUP.
  UINT idOrPos = it.sub ? static_cast<UINT>(sel) : it.id;
  SendMessageA(t->owner, WM_MENUSELECT, MAKEWPARAM(idOrPos, flags), reinterpret_cast<LPARAM>(lv.menu));
}

// Opens the submenu of the selected item of level; selectFirst for the keyboard.
void OpenSubmenu(Tracker* t, size_t level, bool selectFirst) {
  Level& lv = t->levels[level];
  if (lv.sel < 0) return;
  const MenuItem& it = lv.items[lv.sel];
  if (!it.sub || it.IsDisabled()) return;
  // The submenu is already open. Without this test each mouse move over its item would close it
  // and open it again.
  if (t->levels.size() > level + 1 && t->levels[level + 1].menu == it.sub) return;
  // Closes a submenu that another item of this level has opened, along with anything below it.
  CloseLevelsAbove(t, level + 1);
  RECT wr;
  GetWindowRect(lv.wnd, &wr);
  RECT ir = t->levels[level].rects[lv.sel];
  // The handle and position are copied out because OpenLevel may move the levels in memory; lv and
  // it must not be used after that call.
  HMENU sub = it.sub;
  int pos = lv.sel;
  // The submenu overlaps the parent's border, and its first row lines up with the item that opened
  // it. With the parent's top at 100 and the item at 43, y is 140, and the first row, 3 pixels
  // down, lies at 143.
  int x = wr.right - kBorder, y = wr.top + ir.top - kBorder;
  if (!OpenLevel(t, sub, pos, x, y)) return;
  // A submenu that would leave the screen on the right opens to the left of its parent.
  Level& nl = t->levels.back();
  RECT work = WorkAreaAt(POINT{x, y});
  // OpenLevel has already pushed the window back into the work area, over its parent. The test
  // therefore uses the position that was asked for, not the one it got. With the parent's left
  // edge at 800 and a submenu 200 wide, the new left edge is 800 - 200 + 3 = 603.
  if (wr.right - kBorder + nl.size.cx > work.right) {
    RECT nr;
    GetWindowRect(nl.wnd, &nr);
    SetWindowPos(nl.wnd, nullptr, std::max<int>(work.left, wr.left - nl.size.cx + kBorder), nr.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (selectFirst) {
    // The first item that is not a separator is selected even if it is disabled, as with the arrow
    // keys.
    for (size_t i = 0; i < nl.items.size(); ++i)
      if (!nl.items[i].IsSeparator()) {
        Select(t, t->levels.size() - 1, static_cast<int>(i), false);
        break;
      }
  }
}

// Runs the selected item of the deepest level: a submenu opens, an enabled command is chosen.
void Execute(Tracker* t, size_t level, bool byKeyboard) {
  Level& lv = t->levels[level];
  if (lv.sel < 0) return;
  const MenuItem& it = lv.items[lv.sel];
  // A disabled item does nothing and leaves the menu open.
  if (it.IsSeparator() || it.IsDisabled()) return;
  if (it.sub) {
    OpenSubmenu(t, level, byKeyboard);
    return;
  }
  // Only recorded here. The function that started the loop delivers the command once the pop-ups
  // are closed.
  t->chosen = it.id;
  t->done = true;
}

// Moves within the deepest level and wraps at both ends; at least one level must be open. Disabled
// items can be selected, separators are skipped, and the limit of n steps ends the search in a
// menu made up only of separators.
void MoveSelection(Tracker* t, int dir) {
  size_t level = t->levels.size() - 1;
  Level& lv = t->levels[level];
  int n = static_cast<int>(lv.items.size());
  if (n == 0) return;
  int i = lv.sel;
  for (int step = 0; step < n; ++step) {
    // With no selection, moving down starts at the first item and moving up at the last. Otherwise
    // adding n keeps the value from going negative: from 0 of 4 upwards it is (0 - 1 + 4) % 4 = 3,
    // and from 3 downwards it is 0.
    i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (!lv.items[i].IsSeparator()) {
      Select(t, level, i, false);
      return;
    }
  }
}

// While a bar is tracked, the pop-up handlers offer their input to these first. True from BarKey
// or BarMouse means the input has been dealt with.
bool BarMnemonic(Tracker* t, unsigned char ch);
bool BarKey(Tracker* t, UINT vk);
bool BarMouse(Tracker* t, UINT msg, POINT pt);

// A letter goes to the bar while no drop-down is open, otherwise to the deepest level only. A
// single match runs at once, several matches only move the selection, and with none the owner is
// asked.
void Mnemonic(Tracker* t, unsigned char ch) {
  if (t->bar && t->levels.empty()) {
    BarMnemonic(t, ch);
    return;
  }
  size_t level = t->levels.size() - 1;
  Level& lv = t->levels[level];
  unsigned char c = static_cast<unsigned char>(std::tolower(ch));
  std::vector<int> hits;
  for (size_t i = 0; i < lv.items.size(); ++i)
    if (!lv.items[i].IsSeparator() && MenuMnemonic(lv.items[i].text) == c) hits.push_back(static_cast<int>(i));
  if (hits.empty()) {
    // The owner may know the key (WM_MENUCHAR): close, run or select an item of its choosing.
    LRESULT r = SendMessageA(t->owner, WM_MENUCHAR, MAKEWPARAM(ch, MF_POPUP), reinterpret_cast<LPARAM>(lv.menu));
    int pos = LOWORD(r);
    switch (HIWORD(r)) {
      case MNC_CLOSE:
        t->done = true;
        break;
      case MNC_EXECUTE:
      case MNC_SELECT:
        // The position comes from the owner's reply, so it is checked against the item count
        // before it is used as an index.
        if (pos < static_cast<int>(lv.items.size()) && !lv.items[pos].IsSeparator()) {
          Select(t, level, pos, false);
          if (HIWORD(r) == MNC_EXECUTE) Execute(t, level, true);
        }
        break;
      default:
        break;
    }
    return;
  }
  if (hits.size() == 1) {
    Select(t, level, hits[0], false);
    Execute(t, level, true);
    return;
  }
  // Several items share the letter: each press moves to the next of them.
  int next = hits[0];
  for (int h : hits)
    if (h > lv.sel) {
      next = h;
      break;
    }
  Select(t, level, next, false);
}

void OnKey(Tracker* t, UINT vk) {
  if (t->bar && BarKey(t, vk)) return;
  // At least one level is open here: BarKey consumes every key while a bar has no drop-down, and a
  // loop without a bar starts with a pop-up. With none, the subtraction would wrap around.
  size_t deepest = t->levels.size() - 1;
  switch (vk) {
    case VK_UP: MoveSelection(t, -1); break;
    case VK_DOWN: MoveSelection(t, +1); break;
    case VK_HOME:
      // Clearing the selection makes MoveSelection start from the end that matches its direction,
      // so separators at that end are skipped as well.
      t->levels[deepest].sel = -1;
      MoveSelection(t, +1);
      break;
    case VK_END:
      t->levels[deepest].sel = -1;
      MoveSelection(t, -1);
      break;
    case VK_RIGHT: OpenSubmenu(t, deepest, true); break;
    case VK_LEFT:
      // Keeping as many levels as the deepest index closes just the last one: of three open
      // levels, two stay. In the first pop-up the key does nothing.
      if (deepest > 0) CloseLevelsAbove(t, deepest);
      break;
    case VK_RETURN: Execute(t, deepest, true); break;
    case VK_ESCAPE:
      if (deepest > 0) CloseLevelsAbove(t, deepest);
      else t->done = true;
      break;
    case VK_MENU:
    case VK_F10: t->done = true; break;
    default: break;
  }
}

// The level and item under a screen point: level -1 when outside every pop-up.
std::pair<int, int> HitTest(Tracker* t, POINT pt) {
  // The deepest level is tried first because a submenu overlaps its parent and lies on top of it.
  for (int l = static_cast<int>(t->levels.size()) - 1; l >= 0; --l) {
    Level& lv = t->levels[l];
    RECT wr;
    GetWindowRect(lv.wnd, &wr);
    if (!Inside(wr, pt)) continue;
    // The pop-up has no frame outside its client area, so the window's corner is also the origin
    // of the item rectangles.
    POINT c = {pt.x - wr.left, pt.y - wr.top};
    for (size_t i = 0; i < lv.rects.size(); ++i)
      if (Inside(lv.rects[i], c)) return {l, static_cast<int>(i)};
    return {l, -1};
  }
  return {-1, -1};
}

void OnMouse(Tracker* t, UINT msg, POINT pt) {
  if (t->bar && BarMouse(t, msg, pt)) return;
  auto [level, item] = HitTest(t, pt);
  bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_NCLBUTTONDOWN ||
              msg == WM_NCRBUTTONDOWN;
  // Releasing the right button picks an item only when the caller asked for it with
  // TPM_RIGHTBUTTON.
  bool up = msg == WM_LBUTTONUP || (msg == WM_RBUTTONUP && (t->flags & TPM_RIGHTBUTTON));
  if (level < 0) {
    if (down) t->done = true;  // a click outside dismisses the menu; the click is eaten
    return;
  }
  if (item < 0 || t->levels[level].items[item].IsSeparator()) {
    // On a separator or the border the selection is cleared only in the deepest level. In a parent
    // level it has to stay, since it marks the item whose submenu is open.
    if (msg == WM_MOUSEMOVE && t->levels.size() == static_cast<size_t>(level) + 1) Select(t, level, -1, true);
    return;
  }
  // A press acts like a move: it selects the item and opens its submenu, but a command runs only
  // when the button is released.
  if (msg == WM_MOUSEMOVE || down) {
    Select(t, level, item, true);
    const MenuItem& it = t->levels[level].items[item];
    if (it.sub) OpenSubmenu(t, level, false);
    else CloseLevelsAbove(t, level + 1);
    return;
  }
  if (up) {
    Select(t, level, item, true);
    if (!t->levels[level].items[item].sub) Execute(t, level, false);
  }
}

// Takes messages until done is set, the owner is gone or the thread is asked to quit. Keyboard and
// mouse input goes to the menu, and everything else is dispatched, so windows go on painting and
// timers go on running.
void RunLoop(Tracker* t) {
  MSG msg;
  while (!t->done) {
    // A handler called during the previous round may have destroyed the owner.
    if (!IsWindow(t->owner)) break;
    // An empty queue means GetMessageA is about to wait, so the owner is told that the menu is
    // idle. Its handler may end the menu, hence the second look at done before the wait.
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
      SendMessageA(t->owner, WM_ENTERIDLE, MSGF_MENU,
                   reinterpret_cast<LPARAM>(t->levels.empty() ? nullptr : t->levels.back().wnd));
    if (t->done) break;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the loop outside must see it too
      break;
    }
    if (got == -1) break;
    // A message filter hook that returns nonzero has taken the message, and the menu must not act
    // on it too.
    if (CallMsgFilterA(&msg, MSGF_MENU)) continue;
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Translation is what produces the WM_CHAR or WM_SYSCHAR that Mnemonic works from. Keys
        // such as the arrows are handled directly from the key message.
        TranslateMessage(&msg);
        OnKey(t, static_cast<UINT>(msg.wParam));
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        // Leaves out space and the control characters: Enter and Escape also arrive as characters,
        // but OnKey has already acted on them.
        if (msg.wParam > ' ') Mnemonic(t, static_cast<unsigned char>(msg.wParam));
        break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_NCMOUSEMOVE:
      case WM_NCLBUTTONDOWN:
      case WM_NCRBUTTONDOWN: {
        // The second press of a quick pair arrives as a double click and would otherwise be lost,
        // so it counts as an ordinary press.
        UINT m = msg.message == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN
                 : msg.message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                 : msg.message == WM_NCMOUSEMOVE   ? WM_MOUSEMOVE
                                                   : msg.message;
        // msg.pt is in screen coordinates for client and non-client messages alike, which is what
        // the hit tests expect.
        OnMouse(t, m, msg.pt);
        break;
      }
      case WM_CANCELMODE:
        t->done = true;
        break;
      default:
        DispatchMessageA(&msg);
        break;
    }
  }
}


// ---- Menu bars ------------------------------------------------------------------------------

// The bar's rectangle and its items' rectangles in window coordinates; false without a bar.
bool BarLayout(HWND hwnd, RECT* bar, std::vector<RECT>* rects, std::vector<MenuItem>* items) {
  DWORD st = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  // For a child window GetMenu yields the control's id and not a menu, so child windows are ruled
  // out before it is called.
  if (st & WS_CHILD) return false;
  HMENU m = GetMenu(hwnd);
  std::vector<MenuItem> local;
  if (!items) items = &local;
  if (!m || !MenuSnapshot(m, items)) return false;
  DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  // The client and static edges are masked out of the style so that they do not count towards the
  // bar's inset.
  RECT in = NcInsets(st, ex & ~static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), false, false);
  RECT wr;
  GetWindowRect(hwnd, &wr);
  *bar = RECT{in.left, in.top, (wr.right - wr.left) - in.right, in.top + GetSystemMetrics(SM_CYMENU)};
  // Callers that need only the bar's rectangle pass null and skip the text measuring.
  if (rects) {
    rects->clear();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int x = bar->left;
    for (const MenuItem& it : *items) {
      RECT r = {0, 0, 0, 0};
      std::string label, accel;
      SplitText(it.text, &label, &accel);
      DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
      // A label 30 pixels wide gives an item of 46. The items form a single row, without wrapping
      // at the bar's right edge.
      int w = it.IsSeparator() ? 8 : (r.right - r.left) + 16;
      rects->push_back(RECT{x, bar->top, x + w, bar->bottom});
      x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return true;
}

POINT WindowOrigin(HWND hwnd) {
  RECT wr;
  GetWindowRect(hwnd, &wr);
  return POINT{wr.left, wr.top};
}

// The bar lies in the non-client area, so RDW_FRAME is needed to have it drawn; RDW_UPDATENOW does
// so before the call returns.
void RedrawBar(Tracker* t) { RedrawWindow(t->owner, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW); }

void BarSelect(Tracker* t, int i) {
  if (t->barSel == i) return;
  // Set before the redraw, because UserDrawMenuBar reads the selected item from the tracker.
  t->barSel = i;
  RedrawBar(t);
  if (i < 0 || !t->Notify()) return;
  const MenuItem& it = t->barItems[i];
  UINT flags = (it.state & (MF_GRAYED | MF_DISABLED)) | MF_HILITE | (it.sub ? MF_POPUP : 0);
  SendMessageA(t->owner, WM_MENUSELECT, MAKEWPARAM(it.sub ? static_cast<UINT>(i) : it.id, flags),
               reinterpret_cast<LPARAM>(t->bar));
}

// Selects bar item i and drops its submenu down (selectFirst: its first item selected, for the
// keyboard); a command item of the bar is only selected.
void BarOpen(Tracker* t, int i, bool selectFirst) {
  // The drop-down of the previous item goes first, so that at most one hangs from the bar.
  CloseLevelsAbove(t, 0);
  BarSelect(t, i);
  const MenuItem& it = t->barItems[i];
  if (!it.sub || it.IsDisabled()) return;
  POINT o = WindowOrigin(t->owner);
  const RECT& r = t->barRects[i];
  if (!OpenLevel(t, it.sub, i, o.x + r.left, o.y + r.bottom)) return;
  RedrawBar(t);  // an item whose drop-down is open is drawn pressed in
  // With no level left, CloseLevelsAbove gave the capture to the owner; now the new first pop-up
  // takes it.
  SetCapture(t->levels.front().wnd);
  if (selectFirst) {
    Level& lv = t->levels.back();
    for (size_t k = 0; k < lv.items.size(); ++k)
      if (!lv.items[k].IsSeparator()) {
        Select(t, 0, static_cast<int>(k), false);
        break;
      }
  }
}

// Moves to the neighbouring item, wrapping around and skipping separators: from item 2 of 3 a step
// to the right gives (2 + 1 + 3) % 3 = 0. If a drop-down is open, the new item's drop-down opens
// in its place, otherwise only the selection moves.
void BarStep(Tracker* t, int dir) {
  int n = static_cast<int>(t->barItems.size());
  int i = t->barSel;
  for (int k = 0; k < n; ++k) {
    i = (i + dir + n) % n;
    if (!t->barItems[i].IsSeparator()) break;
  }
  bool dropped = !t->levels.empty();
  if (dropped) BarOpen(t, i, true);
  else BarSelect(t, i);
}

// The bar's counterpart of Execute: a submenu drops down, with its first item selected when the
// keyboard asked for it, and an enabled command ends the loop.
void BarExecute(Tracker* t, int i, bool byKeyboard) {
  const MenuItem& it = t->barItems[i];
  if (it.IsSeparator() || it.IsDisabled()) return;
  if (it.sub) {
    BarOpen(t, i, byKeyboard);
    return;
  }
  t->chosen = it.id;
  t->done = true;
}

bool BarKey(Tracker* t, UINT vk) {
  // With no drop-down open every key is consumed, even one that does nothing, because OnKey needs
  // an open level to work on.
  if (t->levels.empty()) {
    switch (vk) {
      case VK_LEFT: BarStep(t, -1); return true;
      case VK_RIGHT: BarStep(t, +1); return true;
      case VK_DOWN:
      case VK_UP:
      case VK_RETURN:
        if (t->barSel >= 0) BarExecute(t, t->barSel, true);
        return true;
      case VK_ESCAPE:
      case VK_MENU:
      case VK_F10: t->done = true; return true;
      default: return true;
    }
  }
  size_t deepest = t->levels.size() - 1;
  if (vk == VK_ESCAPE && deepest == 0) {
    CloseLevelsAbove(t, 0);  // back to the bar, its item still selected
    RedrawBar(t);
    return true;
  }
  // Left moves along the bar only from the first drop-down. In a nested submenu it falls through
  // to OnKey, which closes that one level.
  if (vk == VK_LEFT && deepest == 0) {
    BarStep(t, -1);
    return true;
  }
  if (vk == VK_RIGHT) {
    Level& lv = t->levels[deepest];
    // Right on an enabled submenu item is left to OnKey, which opens it. On anything else it moves
    // on to the next bar item, even from a nested submenu.
    bool sub = lv.sel >= 0 && lv.items[lv.sel].sub && !lv.items[lv.sel].IsDisabled();
    if (!sub) {
      BarStep(t, +1);
      return true;
    }
  }
  return false;
}

// The first match wins, with no cycling between equal letters as in a pop-up. False, after a beep,
// means nothing matched, and UserTrackMenuBar then does not start its loop.
bool BarMnemonic(Tracker* t, unsigned char ch) {
  unsigned char c = static_cast<unsigned char>(std::tolower(ch));
  for (size_t i = 0; i < t->barItems.size(); ++i)
    if (!t->barItems[i].IsSeparator() && MenuMnemonic(t->barItems[i].text) == c) {
      BarExecute(t, static_cast<int>(i), true);
      return true;
    }
  MessageBeep(0);
  return false;
}

// The bar's rectangles are relative to the owner window, so the screen point is converted first.
// The space to the right of the last item gives -1.
int BarItemAt(Tracker* t, POINT screen) {
  POINT o = WindowOrigin(t->owner);
  POINT p = {screen.x - o.x, screen.y - o.y};
  for (size_t i = 0; i < t->barRects.size(); ++i)
    if (Inside(t->barRects[i], p)) return static_cast<int>(i);
  return -1;
}

bool BarMouse(Tracker* t, UINT msg, POINT pt) {
  int i = BarItemAt(t, pt);
  if (i < 0) return false;  // the pop-ups' business (or outside)
  bool down = msg == WM_LBUTTONDOWN || msg == WM_NCLBUTTONDOWN || msg == WM_RBUTTONDOWN;
  if (msg == WM_MOUSEMOVE) {
    // Moving along the bar switches drop-downs only when one is already open; otherwise the
    // pointer changes nothing.
    if (i != t->barSel && !t->levels.empty()) BarOpen(t, i, false);
  } else if (down) {
    if (i == t->barSel && !t->levels.empty()) t->done = true;  // a second click on the open item closes
    else BarExecute(t, i, false);
  } else if (msg == WM_LBUTTONUP && !t->barItems[i].sub && i == t->barSel) {
    // Covers dragging from an open drop-down to a command on the bar: the move only selected it,
    // and the release runs it.
    BarExecute(t, i, false);
  }
  return true;
}

}  // namespace
}  // namespace user

using namespace user;

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
  if (!IsMenu(hMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (t_tracker) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  Tracker t;
  t.owner = hwnd;
  t.flags = uFlags;
  // Registered before the first message goes out, so that a handler calling EndMenu or trying to
  // track a second menu already finds this loop.
  t_tracker = &t;
  SendMessageA(hwnd, WM_ENTERMENULOOP, TRUE, 0);
  if (t.Notify()) SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);

  // Placement needs the size, which needs the items as WM_INITMENUPOPUP left them: measure a
  // snapshot first, then open at the aligned point.
  bool opened = false;
  {
    if (t.Notify()) SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(0, FALSE));
    Level probe;
    probe.menu = hMenu;
    MenuSnapshot(hMenu, &probe.items);
    Layout(&probe, hwnd, WorkAreaHeightAt(POINT{x, y}));
    int px = x, py = y;
    // With x = 500 and a width of 200, right alignment starts the menu at 300 and centre alignment
    // at 400.
    if (uFlags & TPM_RIGHTALIGN) px -= probe.size.cx;
    else if (uFlags & TPM_CENTERALIGN) px -= probe.size.cx / 2;
    if (uFlags & TPM_BOTTOMALIGN) py -= probe.size.cy;
    else if (uFlags & TPM_VCENTERALIGN) py -= probe.size.cy / 2;
    RECT work = WorkAreaAt(POINT{x, y});
    // Off the bottom: flip above the point, as Win32 does, when there is room.
    if (py + probe.size.cy > work.bottom && y - probe.size.cy >= work.top) py = y - probe.size.cy;
    // The same flip sideways: at x = 1900 with a width of 200 and a work area ending at 1920, the
    // menu moves to 1700. When there is no room for a flip, OpenLevel pushes the pop-up back in.
    if (px + probe.size.cx > work.right && x - probe.size.cx >= work.left) px = x - probe.size.cx;
    if (lptpm && lptpm->cbSize >= sizeof(TPMPARAMS)) {
      RECT me = {px, py, px + probe.size.cx, py + probe.size.cy};
      const RECT& ex = lptpm->rcExclude;
      if (Overlaps(me, ex)) {
        // Moves the menu off the excluded rectangle, below or above it with TPM_VERTICAL and to
        // its right or left otherwise. The first side is used if the menu fits there, else the
        // opposite one.
        if (uFlags & TPM_VERTICAL) py = ex.bottom + probe.size.cy <= work.bottom ? ex.bottom : ex.top - probe.size.cy;
        else px = ex.right + probe.size.cx <= work.right ? ex.right : ex.left - probe.size.cx;
      }
    }
    // The notification was sent above; the level itself opens without sending it again.
    UINT saved = t.flags;
    t.flags |= TPM_NONOTIFY;
    opened = OpenLevel(&t, hMenu, 0, px, py);
    t.flags = saved;
  }
  if (opened) {
    // With the capture, clicks outside the pop-ups reach the loop as well, which is how they
    // dismiss the menu.
    SetCapture(t.levels.front().wnd);
    RunLoop(&t);
  }
  CloseLevelsAbove(&t, 0);
  if (GetCapture() && !IsWindow(GetCapture())) ReleaseCapture();
  // Flags of 0xFFFF with no menu handle tell the owner that the menu has closed. The owner may
  // have been destroyed during the loop, so it is checked before each of these messages.
  if (t.Notify() && IsWindow(hwnd)) SendMessageA(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITMENULOOP, TRUE, 0);
  // The tracker is a local variable, so the pointer must be cleared before the function returns.
  t_tracker = nullptr;
  if (!opened) return FALSE;
  // The id goes back to the caller instead of being posted; 0 means that nothing was chosen.
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(t.chosen);
  // Posted, not sent, so the owner handles the command after this function has finished and may
  // open another menu from there.
  if (t.chosen && t.Notify()) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT* prcRect) {
  (void)prcRect;  // ignored, as in Win32
  return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

// Only sets the flag: the loop ends when it next looks at it, and the pop-ups close after that. It
// reaches only a menu tracked by the calling thread.
BOOL EndMenu() {
  if (t_tracker) t_tracker->done = true;
  return TRUE;
}

// Gives the item's rectangle in screen coordinates, either from the window's bar, laid out afresh,
// or from a pop-up this thread has open. A pop-up menu that is not open has no position, so the
// call fails.
BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  if (!lprcItem) return FALSE;
  if (hWnd && hMenu && GetMenu(hWnd) == hMenu) {
    // An item of the window's menu bar, laid out in window coordinates.
    RECT bar, wr;
    std::vector<RECT> rects;
    if (!BarLayout(hWnd, &bar, &rects, nullptr) || uItem >= rects.size() || !GetWindowRect(hWnd, &wr)) return FALSE;
    const RECT& r = rects[uItem];
    *lprcItem = RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom};
    return TRUE;
  }
  if (!t_tracker) return FALSE;
  for (const Level& lv : t_tracker->levels) {
    if (lv.menu != hMenu || uItem >= lv.rects.size()) continue;
    RECT wr;
    GetWindowRect(lv.wnd, &wr);
    const RECT& r = lv.rects[uItem];
    *lprcItem = RECT{wr.left + r.left, wr.top + r.top, wr.left + r.right, wr.top + r.bottom};
    return TRUE;
  }
  return FALSE;
}

BOOL DrawMenuBar(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The bar may have grown or gone: the frame is computed again, then drawn.
  return SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Gives 0 for a child window or one without a valid menu.
int UserMenuBarHeight(HWND hWnd) {
  RECT bar;
  return BarLayout(hWnd, &bar, nullptr, nullptr) ? bar.bottom - bar.top : 0;
}

// x and y are relative to the window's top left corner, as are the rectangles of BarLayout.
bool UserMenuBarHit(HWND hwnd, int x, int y) {
  RECT bar;
  return BarLayout(hwnd, &bar, nullptr, nullptr) && Inside(bar, POINT{x, y});
}

void UserDrawMenuBar(HWND hwnd, HDC hdc) {
  RECT bar;
  std::vector<RECT> rects;
  std::vector<MenuItem> items;
  // The same layout serves the tracker's hit tests, so items are found where they are drawn.
  if (!BarLayout(hwnd, &bar, &rects, &items)) return;
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENU));
  // Only the window whose bar this thread is tracking shows a selection. A sel of 0 or more
  // therefore also guarantees that t_tracker is set, which the next line depends on.
  int sel = t_tracker && t_tracker->bar && t_tracker->owner == hwnd ? t_tracker->barSel : -1;
  bool dropped = sel >= 0 && !t_tracker->levels.empty();
  HGDIOBJ old = SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].IsSeparator()) continue;
    RECT r = rects[i];
    if (static_cast<int>(i) == sel) DrawEdge(hdc, &r, dropped ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    std::string label, accel;
    SplitText(items[i].text, &label, &accel);
    RECT tr = r;
    // The label moves one pixel down and right with the sunken edge, so the item looks pressed.
    if (static_cast<int>(i) == sel && dropped) tr = RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    if (items[i].IsDisabled()) {
      SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
      RECT sh = {tr.left + 1, tr.top + 1, tr.right + 1, tr.bottom + 1};
      DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &sh, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SetTextColor(hdc, GetSysColor(items[i].IsDisabled() ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  SelectObject(hdc, old);
}

// Runs the bar's loop, started in one of three ways: the mouse acts on the item under the point, a
// key on the item with that mnemonic, and with neither the first item that is not a separator is
// selected and waits for input.
BOOL UserTrackMenuBar(HWND hwnd, UINT key, POINT screen, bool byMouse) {
  if (t_tracker) return FALSE;
  Tracker t;
  t.owner = hwnd;
  RECT bar;
  if (!BarLayout(hwnd, &bar, &t.barRects, &t.barItems) || t.barItems.empty()) return FALSE;
  t.bar = GetMenu(hwnd);
  t_tracker = &t;
  SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(t.bar), 0);
  // WM_INITMENU may have changed the items.
  BarLayout(hwnd, &bar, &t.barRects, &t.barItems);
  bool run = true;
  if (byMouse) {
    int i = BarItemAt(&t, screen);
    if (i >= 0) BarExecute(&t, i, false);
    else run = false;
  } else if (key) {
    run = BarMnemonic(&t, static_cast<unsigned char>(key));
  } else {
    for (size_t i = 0; i < t.barItems.size(); ++i)
      if (!t.barItems[i].IsSeparator()) {
        BarSelect(&t, static_cast<int>(i));
        break;
      }
  }
  // A command directly on the bar may already have been chosen above, and then there is nothing
  // left to loop for.
  if (run && !t.done) {
    SetCapture(t.levels.empty() ? hwnd : t.levels.front().wnd);
    RunLoop(&t);
  }
  // Must come before the closing call, which would otherwise hand the capture back to the owner.
  t.done = true;
  CloseLevelsAbove(&t, 0);
  if (GetCapture() == hwnd) ReleaseCapture();
  t.barSel = -1;
  if (IsWindow(hwnd)) {
    SendMessageA(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
  }
  // Cleared before the redraw, so the bar is painted without a selected item.
  t_tracker = nullptr;
  if (IsWindow(hwnd)) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  if (t.chosen) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
  return TRUE;
}

// TRUE means the key was used for the bar, FALSE that the caller should go on with it. The bar
// itself is opened through WM_SYSCOMMAND with SC_KEYMENU, whose lParam is the letter, or 0 for Alt
// alone and F10.
BOOL UserMenuBarKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Alt pressed and released with nothing between, or F10, opens the bar; Alt+letter its item.
  thread_local bool altAlone = false;
  // The bar belongs to the top-level window, so a key pressed in a child control is looked up
  // there.
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (!root || !IsMenu(GetMenu(root))) return FALSE;
  if (msg == WM_SYSKEYDOWN) {
    // Bit 30 says the key was already down. Auto-repeat must not set the flag again: after Alt,
    // then X, then a repeated Alt, the release must not open the bar.
    bool repeat = (lParam & 0x40000000) != 0;
    if (wParam == VK_MENU) {
      if (!repeat) altAlone = true;
      return FALSE;
    }
    altAlone = false;
    // Shift+F10 is left alone, since it conventionally asks for a context menu.
    if (wParam == VK_F10 && !(GetKeyState(VK_SHIFT) & 0x8000)) {
      SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return TRUE;
    }
    return FALSE;
  }
  if (msg == WM_SYSKEYUP && wParam == VK_MENU) {
    bool alone = altAlone;
    altAlone = false;
    if (alone) SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
    return alone ? TRUE : FALSE;
  }
  // Alt+Space is not above ' ' and passes through, which leaves it free for the system menu.
  if (msg == WM_SYSCHAR && wParam > ' ') {
    altAlone = false;
    SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
    return TRUE;
  }
  return FALSE;
}
