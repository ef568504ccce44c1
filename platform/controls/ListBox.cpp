// The list box ("ListBox"): single, multiple and extended selection, sorted lists, owner-drawn
// items of fixed or variable height (WM_MEASUREITEM / WM_DRAWITEM / WM_COMPAREITEM /
// WM_DELETEITEM to the parent), the LB_ messages, LBN_ notifications (with LBS_NOTIFY),
// keyboard with type-ahead, and the vertical scroll bar. The same procedure serves the
// drop-down list of a combo box ("ComboLBox"), which reports to its combo instead.
//
#include "platform/controls/ControlSupport.h"

#include <strings.h>

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// WM_NCCREATE compares the window's class name with kComboListClass to tell a combo box's list
// from a plain one, and ListOf refuses windows of any other class.
constexpr const char* kListBoxClass = "ListBox";
constexpr const char* kComboListClass = "ComboLBox";

// One row. Which fields count depends on the list: text is filled only when HasStrings() holds,
// sel is read only in multiple and extended selection, and height only with variable owner
// drawing.
struct Item {
  std::string text;
  // In a list without strings this starts as the lParam given at insertion, otherwise as 0;
  // LB_SETITEMDATA replaces it in both.
  ULONG_PTR data = 0;
  UINT height = 0;  // variable owner-draw only
  bool sel = false;
  // Stored for the owner's use and never drawn by the list itself.
  int check = 0;
  bool enabled = true;
};

// State of one list window, set up at WM_NCCREATE and used by the messages after it. HeightOf is
// the base of PageSize, MaxTop, ItemRect and HitTest, so painting, scrolling and the mouse agree
// on where rows lie. Insert and Delete shift cur, caret and anchor so that they stay on their
// rows. Keyboard input ends in MoveTo, mouse input in the button methods; both change state
// through SetCaret, SelectSingle, SetSel and SelectRange, which repaint but send nothing. Notify
// is a separate step, which is why selection changes made by LB_ messages are silent.
struct ListBox : ctl::ControlState {
  HWND hwnd = nullptr;
  // A copy taken at creation, with conflicting bits already resolved; nothing updates it
  // afterwards.
  DWORD style = 0;
  HWND combo = nullptr;  // set for the drop-down list of a combo box
  std::vector<Item> items;
  // -1 means nothing is selected. Multiple and extended lists keep their selection in Item::sel
  // instead.
  int cur = -1;     // the selection of a single-selection list
  // Stays 0 in an empty list, so it must pass Valid() before it is used as an index.
  int caret = 0;    // the focus item
  int anchor = -1;  // the fixed end of an extended range
  // The first visible row, held within 0..MaxTop() by SetTop and by the places that change the
  // count, the heights or the window size.
  int top = 0;
  // The height of each row, except with variable owner drawing, where it is only the starting
  // value offered to the owner.
  UINT itemHeight = 16;
  HFONT font = nullptr;
  bool focused = false;
  bool tracking = false;  // the button went down inside and capture follows the pointer
  // While false, Invalidate, InvalidateItem and UpdateScroll do nothing; the WM_SETREDRAW that
  // sets it again catches up for all of them.
  bool redraw = true;
  LCID locale = 0;
  int hextent = 0;
  int columnWidth = 0;
  std::string typed;  // type-ahead prefix
  DWORD typedTime = 0;

  bool OwnerDraw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool Variable() const { return (style & LBS_OWNERDRAWVARIABLE) != 0; }
  // Only an owner-drawn list has to ask for strings. When this is false, the lParam of the insert
  // and find messages is a plain value, not a text pointer.
  bool HasStrings() const { return !OwnerDraw() || (style & LBS_HASSTRINGS); }
  bool Multi() const { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  bool Extended() const { return (style & LBS_EXTENDEDSEL) != 0; }
  bool NoSel() const { return (style & LBS_NOSEL) != 0; }
  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }

  // Where owner-draw messages go: the parent, or for a combo's list the combo's parent in the
  // combo's name.
  HWND OwnerWnd() const { return combo ? GetParent(combo) : GetParent(hwnd); }
  // The window named in owner-draw messages, so the owner of a combo box sees the combo's handle
  // and ID rather than those of its inner list.
  HWND ItemWnd() const { return combo ? combo : hwnd; }
  UINT CtlType() const { return combo ? ODT_COMBOBOX : ODT_LISTBOX; }
  UINT CtlId() const { return static_cast<UINT>(GetDlgCtrlID(ItemWnd())); }

  // An index that is no item falls back to the common height; ItemRect relies on this for row 0 of
  // an empty list.
  UINT HeightOf(int i) const { return Variable() && Valid(i) ? items[i].height : itemHeight; }
  int ClientHeight() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.bottom - rc.top;
  }
  // How many items, from top, fit whole in the client area (at least one).
  int PageSize(int from) const {
    // With rows of 16 and a client height of 100, the seventh row would end at 112, so the page is
    // 6.
    int h = ClientHeight(), n = 0, y = 0;
    for (int i = from; i < Count(); ++i) {
      y += HeightOf(i);
      if (y > h) break;
      ++n;
    }
    // Near the end few rows are left to count, which would shrink the page and with it the scroll
    // thumb. With 10 rows, from 8 and the sizes above, the loop finds 2 and this raises it to 100
    // / 16 = 6. The inner max keeps the divisor above zero.
    if (!Variable() && from + n >= Count()) n = std::max(n, h / std::max<int>(1, itemHeight));
    return std::max(1, n);
  }
  // The largest top that still fills the window. For fixed rows it is the count less a full page:
  // 10 rows with a page of 6 give 4.
  int MaxTop() const {
    if (!Variable()) return std::max(0, Count() - std::max(1, ClientHeight() / std::max<int>(1, itemHeight)));
    // Rows of different heights are added up from the end backwards while they still fit. Heights
    // 20, 30 and 40 in a client height of 75 take 40 and 70 but not 90, so the result is 1.
    int h = ClientHeight(), y = 0, i = Count();
    while (i > 0 && y + static_cast<int>(HeightOf(i - 1)) <= h) y += HeightOf(--i);
    // When even the last row is taller than the window the loop stops at Count(); this keeps the
    // result on a real row.
    return std::min(i, std::max(0, Count() - 1));
  }
  // Gives the row's rectangle in client coordinates relative to top, so rows above top get
  // negative positions and rows below the window are not cut off. Row 0 of an empty list is
  // accepted, to give the focus a place. The width grows to hextent when that exceeds the client
  // width.
  bool ItemRect(int i, RECT* r) const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (i < 0 || (i >= Count() && !(i == 0 && Count() == 0))) return false;
    int y = 0;
    if (i >= top)
      for (int k = top; k < i; ++k) y += HeightOf(k);
    else
      for (int k = i; k < top; ++k) y -= HeightOf(k);
    *r = RECT{0, y, std::max<LONG>(rc.right, hextent), y + static_cast<LONG>(HeightOf(i))};
    return true;
  }
  // The item at a client point: its index and whether the point lies below/above all items.
  int HitTest(POINT p, bool* outside) const {
    *outside = false;
    // Index 0 is returned here although no such item exists, so callers must look at outside or
    // Valid() first.
    if (Count() == 0) {
      *outside = true;
      return 0;
    }
    int y = 0;
    if (p.y < 0) {
      *outside = true;
      return top;
    }
    for (int i = top; i < Count(); ++i) {
      int h = HeightOf(i);
      if (p.y < y + h) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // A point left or right of the rows still yields its row, which lets a drag go on
        // selecting while the pointer is beside the list.
        if (p.x < 0 || p.x >= rc.right) *outside = true;
        return i;
      }
      y += h;
    }
    *outside = true;
    // Below the last row the last item is returned, with outside set.
    return Count() - 1;
  }

  void Invalidate() {
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  }
  void InvalidateItem(int i) {
    RECT r;
    if (redraw && Valid(i) && ItemRect(i, &r)) InvalidateRect(hwnd, &r, TRUE);
  }
  // Needs to run after any change of count, top, heights or window size, since range, page and
  // position all come from them.
  void UpdateScroll() {
    if (!(style & WS_VSCROLL) || !redraw) return;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    // Windows limits the thumb to nMax - nPage + 1, so 10 rows with a page of 6 end at 9 - 6 + 1 =
    // 4, the same value as MaxTop().
    si.nMax = Count() - 1;
    si.nPage = static_cast<UINT>(PageSize(top));
    si.nPos = top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }
  // Callers may pass any number, as it is clamped here; an unchanged position costs no repaint.
  void SetTop(int t) {
    t = std::clamp(t, 0, std::max(0, MaxTop()));
    if (t == top) return;
    top = t;
    UpdateScroll();
    Invalidate();
  }
  // Scrolls no further than needed: a row above becomes the first one, a row below ends up as the
  // last whole one.
  void EnsureVisible(int i) {
    if (!Valid(i)) return;
    if (i < top) {
      SetTop(i);
      return;
    }
    int h = ClientHeight(), y = 0;
    for (int k = top; k <= i; ++k) y += HeightOf(k);
    if (y <= h) return;
    // Rows are dropped from the top until the rest fits. With top 0, rows of 16, a client height
    // of 100 and i = 8, y goes 144, 128, 112, 96 and t becomes 3. The test t < i stops at the row
    // itself when it is taller than the window.
    int t = top;
    while (t < i && y > h) y -= HeightOf(t++);
    SetTop(t);
  }

  // Both the old and the new row are repainted because the focus rectangle moves between them. An
  // invalid index leaves the caret where it is.
  void SetCaret(int i) {
    if (!Valid(i) || i == caret) {
      if (Valid(i)) caret = i;
      return;
    }
    InvalidateItem(caret);
    caret = i;
    InvalidateItem(caret);
  }
  // Any index that is no item clears the selection, so callers pass -1 to deselect.
  void SelectSingle(int i) {
    if (cur == i) return;
    InvalidateItem(cur);
    cur = Valid(i) ? i : -1;
    InvalidateItem(cur);
  }
  void SetSel(int i, bool on) {
    // Skipping unchanged rows matters for SelectRange, which visits the whole list on each step of
    // a drag and would otherwise repaint all of it.
    if (!Valid(i) || items[i].sel == on) return;
    items[i].sel = on;
    InvalidateItem(i);
  }
  // Selects first..last (either order) and clears the rest unless keep.
  void SelectRange(int a, int b, bool keep) {
    // The anchor may lie below the moving end: anchor 5 and item 2 select 2..5.
    if (a > b) std::swap(a, b);
    for (int i = 0; i < Count(); ++i) {
      if (i >= a && i <= b)
        SetSel(i, true);
      else if (!keep)
        SetSel(i, false);
    }
  }

  // Sends to the parent only when LBS_NOTIFY was given at creation.
  void Notify(WORD code) {
    if (combo) return;  // the combo reports for its list
    if (style & LBS_NOTIFY) ctl::NotifyParent(hwnd, code);
  }

  // Orders an existing item against one not yet inserted: negative, zero or positive as the item
  // sorts before, equal to or after it. Strings are compared without case; a list without strings
  // asks its owner through WM_COMPAREITEM.
  int Compare(int i, const char* text, ULONG_PTR data) {
    if (HasStrings()) return strcasecmp(items[i].text.c_str(), text ? text : "");
    COMPAREITEMSTRUCT cis = {};
    cis.CtlType = CtlType();
    cis.CtlID = CtlId();
    cis.hwndItem = ItemWnd();
    cis.itemID1 = static_cast<UINT>(i);
    cis.itemData1 = items[i].data;
    // The new item has no index yet, so the owner gets -1 and must judge by itemData2.
    cis.itemID2 = static_cast<UINT>(-1);
    cis.itemData2 = data;
    cis.dwLocaleId = locale;
    return static_cast<int>(SendMessageA(OwnerWnd(), WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)));
  }

  // Asks the owner for a height. A valid index sets that row's own height, and -1 sets the common
  // height of a fixed owner-drawn list.
  void Measure(int i) {
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = CtlType();
    mis.CtlID = CtlId();
    mis.itemID = static_cast<UINT>(i);
    mis.itemHeight = itemHeight;
    // With strings the owner receives a pointer into the item's own text instead of its data; it
    // must not be kept, since the text lives only as long as the item.
    mis.itemData = Valid(i) ? (HasStrings() ? reinterpret_cast<ULONG_PTR>(items[i].text.c_str()) : items[i].data) : 0;
    SendMessageA(OwnerWnd(), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // A single row is capped at 255, the same limit LB_SETITEMHEIGHT applies. A common height of 0
    // is ignored and the old one stays.
    if (Valid(i))
      items[i].height = std::min<UINT>(mis.itemHeight, 255);
    else if (mis.itemHeight)
      itemHeight = mis.itemHeight;
  }

  // Adds an item and returns its index, or LB_ERR for a bad position. A sorted insert without
  // LBS_SORT uses the position given, which LB_ADDSTRING passes as -1 for the end.
  LRESULT Insert(int at, LPARAM lp, bool sorted) {
    const char* text = HasStrings() ? reinterpret_cast<const char*>(lp) : nullptr;
    ULONG_PTR data = HasStrings() ? 0 : static_cast<ULONG_PTR>(lp);
    if (sorted && ((style & LBS_SORT) != 0)) {
      // Binary search for the place after the last item that is not greater, so equal items keep
      // their order of arrival. Adding "b" to a, b, b, c tests index 2, then index 3, and inserts
      // at 3. It relies on the list being in order already; LB_INSERTSTRING and height or data
      // changes do not sort.
      int lo = 0, hi = Count();
      while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (Compare(mid, text, data) <= 0)
          lo = mid + 1;
        else
          hi = mid;
      }
      at = lo;
    } else if (at < 0 || at > Count()) {
      if (at != -1) return LB_ERR;
      at = Count();
    }
    Item it;
    if (text) it.text = text;
    it.data = data;
    it.height = itemHeight;
    items.insert(items.begin() + at, std::move(it));
    // Has to follow the insertion, because Measure reads and writes items[at].
    if (Variable()) Measure(at);
    if (cur >= at) ++cur;
    // The first item of an empty list leaves the caret at 0, so the caret lands on it instead of
    // moving past the end.
    if (caret >= at && Count() > 1) ++caret;
    if (anchor >= at) ++anchor;
    UpdateScroll();
    Invalidate();
    return at;
  }

  // Tells the owner that an item is going away so that it can release what it attached; sent while
  // the item is still in the list, since its data is read here.
  void SendDelete(int i) {
    if (!OwnerDraw() || (HasStrings() && !(style & LBS_OWNERDRAWVARIABLE) && items[i].data == 0 && false)) return;
    DELETEITEMSTRUCT dis = {};
    dis.CtlType = CtlType();
    dis.CtlID = CtlId();
    dis.itemID = static_cast<UINT>(i);
    dis.hwndItem = ItemWnd();
    dis.itemData = items[i].data;
    SendMessageA(OwnerWnd(), WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
  }

  // Removes one item and returns how many are left. Deleting the selected item leaves nothing
  // selected, without a notification.
  LRESULT Delete(int i) {
    if (!Valid(i)) return LB_ERR;
    SendDelete(i);
    items.erase(items.begin() + i);
    if (cur == i)
      cur = -1;
    else if (cur > i)
      --cur;
    // The caret moves back for a deletion above it or when it would point past the end: deleting
    // row 2 of 3 with the caret on it leaves two rows and the caret on 1.
    if (caret > i || caret >= Count()) caret = std::max(0, caret - 1);
    if (anchor == i)
      anchor = -1;
    else if (anchor > i)
      --anchor;
    // Fewer rows can lower MaxTop(), so the first visible row is pulled back before the scroll bar
    // is updated.
    top = std::clamp(top, 0, std::max(0, MaxTop()));
    UpdateScroll();
    Invalidate();
    return Count();
  }

  void Reset() {
    // The owner hears of every item before any is removed, so the index in each message still
    // matches the list.
    for (int i = Count() - 1; i >= 0; --i) SendDelete(i);
    items.clear();
    cur = -1;
    caret = 0;
    anchor = -1;
    top = 0;
    UpdateScroll();
    Invalidate();
  }

  // Prefix (exact = false) or whole-text match, without case, from after start, wrapping.
  int Find(int start, LPARAM lp, bool exact) const {
    int n = Count();
    if (n == 0) return LB_ERR;
    // An unusable start becomes -1, which makes the search begin at row 0.
    if (start < -1 || start >= n) start = -1;
    const char* s = reinterpret_cast<const char*>(lp);
    size_t len = (HasStrings() && s) ? strlen(s) : 0;
    // With 4 rows and start 2 the order is 3, 0, 1, 2: the start row comes last and can still
    // match.
    for (int k = 1; k <= n; ++k) {
      int i = (start + k) % n;
      if (!HasStrings()) {
        // A list without strings compares the stored value with lParam itself, and exact makes no
        // difference.
        if (items[i].data == static_cast<ULONG_PTR>(lp)) return i;
      } else if (s) {
        const std::string& t = items[i].text;
        if (exact ? strcasecmp(t.c_str(), s) == 0 : (t.size() >= len && strncasecmp(t.c_str(), s, len) == 0))
          return i;
      }
    }
    return LB_ERR;
  }

  LRESULT GetSelState(int i) const {
    if (!Valid(i)) return LB_ERR;
    // Above zero for selected, 0 for not selected, so LB_ERR must be ruled out before this is used
    // as a yes or no.
    return Multi() ? items[i].sel : (i == cur);
  }

  void Paint(HDC hdc);
  void DrawItem(HDC hdc, int i, UINT action);
  LRESULT Key(UINT vk);
  void Char(char c);
  void ButtonDown(POINT p, UINT keys, bool dbl);
  void MouseMove(POINT p);
  void ButtonUp(POINT p);
  // Moves the focus item by keyboard, selecting as the style wants.
  void MoveTo(int i, bool shift, bool ctrl);
};

// Draws one row, or has the owner draw it. Paint has already selected the font, filled the
// background and set the colours, so only the differences are handled here.
void ListBox::DrawItem(HDC hdc, int i, UINT action) {
  RECT r;
  if (!ItemRect(i, &r)) return;
  bool selected = Valid(i) && GetSelState(i) > 0;
  // A combo box's list never shows a focus rectangle.
  bool focusItem = focused && i == caret && !combo;
  if (OwnerDraw()) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = CtlType();
    dis.CtlID = CtlId();
    dis.itemID = Valid(i) ? static_cast<UINT>(i) : static_cast<UINT>(-1);
    dis.itemAction = action;
    dis.itemState = (selected ? ODS_SELECTED : 0) | (focusItem ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(hwnd) && (!Valid(i) || items[i].enabled) ? 0 : ODS_DISABLED);
    dis.hwndItem = ItemWnd();
    dis.hDC = hdc;
    dis.rcItem = r;
    dis.itemData = Valid(i) ? items[i].data : 0;
    SendMessageA(OwnerWnd(), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (!Valid(i)) {
    if (focusItem) DrawFocusRect(hdc, &r);
    return;
  }
  bool enabled = IsWindowEnabled(hwnd) && items[i].enabled;
  // Selection wins over the disabled state, so a selected disabled row appears in the highlight
  // colours and not in grey.
  if (selected) {
    SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (!enabled) {
    SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  }
  const std::string& t = items[i].text;
  RECT tr = r;
  tr.left += 2;
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((style & LBS_USETABSTOPS) ? DT_EXPANDTABS : 0);
  // An empty string with ETO_OPAQUE fills the row with the highlight colour; other rows already
  // have the background from Paint.
  if (selected) ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  int mode = SetBkMode(hdc, TRANSPARENT);
  DrawTextA(hdc, t.c_str(), static_cast<int>(t.size()), &tr, fmt);
  SetBkMode(hdc, mode);
  if (focusItem) DrawFocusRect(hdc, &r);
}

// Paints from top down to the first row that starts below the client area, so a partly visible
// last row is drawn too.
void ListBox::Paint(HDC hdc) {
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(font));
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH br = ctl::ParentBrush(combo ? combo : hwnd, hdc, WM_CTLCOLORLISTBOX);
  FillRect(hdc, &rc, br);
  // Read after ParentBrush, which was given the DC, and put back before each row because DrawItem
  // changes them for selected and disabled rows.
  COLORREF fg = GetTextColor(hdc), bg = GetBkColor(hdc);
  int y = 0;
  for (int i = top; i < Count() && y < rc.bottom; ++i) {
    SetTextColor(hdc, fg);
    SetBkColor(hdc, bg);
    DrawItem(hdc, i, ODA_DRAWENTIRE);
    y += HeightOf(i);
  }
  // An empty list with focus still shows where the focus is.
  if (Count() == 0 && focused && !combo && !OwnerDraw()) {
    RECT r{0, 0, rc.right, static_cast<LONG>(itemHeight)};
    DrawFocusRect(hdc, &r);
  }
  SelectObject(hdc, oldFont);
}

// In a single-selection list the selection follows the caret, and the parent is told only when it
// changes. With LBS_MULTIPLESEL only the caret moves, and the space bar selects.
void ListBox::MoveTo(int i, bool shift, bool ctrl) {
  if (Count() == 0) return;
  i = std::clamp(i, 0, Count() - 1);
  if (!Multi()) {
    SetCaret(i);
    EnsureVisible(i);
    if (cur != i) {
      SelectSingle(i);
      Notify(LBN_SELCHANGE);
    }
    return;
  }
  SetCaret(i);
  EnsureVisible(i);
  if (Extended()) {
    // Shift selects from the anchor to the caret and leaves the anchor in place, so the range can
    // shrink again: anchor 2, then 5, then 4 ends with 2..4. Ctrl alone moves the caret without
    // touching the selection.
    if (shift) {
      if (anchor < 0) anchor = i;
      SelectRange(anchor, i, ctrl);
      Notify(LBN_SELCHANGE);
    } else if (!ctrl) {
      anchor = i;
      SelectRange(i, i, false);
      Notify(LBN_SELCHANGE);
    }
  }
}

LRESULT ListBox::Key(UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  if ((style & LBS_WANTKEYBOARDINPUT) && !combo) {
    LRESULT r = SendMessageA(GetParent(hwnd), WM_VKEYTOITEM, MAKEWPARAM(vk, caret), reinterpret_cast<LPARAM>(hwnd));
    // The parent's answer decides: -2 means it handled the key fully, 0 or more names the item to
    // move to, and -1 leaves the key to the handling below.
    if (r == -2) return 0;
    if (r >= 0) {
      MoveTo(static_cast<int>(r), false, false);
      return 0;
    }
  }
  // Paging moves one row less than a page, so a row stays in view as a landmark; a page of 6 moves
  // by 5.
  int page = PageSize(top);
  // With nothing selected the first arrow selects the focus item itself.
  int step = (!Multi() && cur < 0) ? 0 : 1;
  switch (vk) {
    case VK_UP: MoveTo(caret - step, shift, ctrl); break;
    case VK_DOWN: MoveTo(caret + step, shift, ctrl); break;
    case VK_LEFT: MoveTo(caret - 1, shift, ctrl); break;
    case VK_RIGHT: MoveTo(caret + 1, shift, ctrl); break;
    case VK_PRIOR: MoveTo(caret - std::max(1, page - 1), shift, ctrl); break;
    case VK_NEXT: MoveTo(caret + std::max(1, page - 1), shift, ctrl); break;
    case VK_HOME: MoveTo(0, shift, ctrl); break;
    case VK_END: MoveTo(Count() - 1, shift, ctrl); break;
    case VK_SPACE:
      // Space toggles the focus item in a multiple-selection list, and with Ctrl in an extended
      // one; elsewhere it does nothing.
      if (Valid(caret) && ((style & LBS_MULTIPLESEL) || (Extended() && ctrl))) {
        SetSel(caret, !items[caret].sel);
        anchor = caret;
        Notify(LBN_SELCHANGE);
      }
      break;
    default: break;
  }
  return 0;
}

void ListBox::Char(char c) {
  if (static_cast<unsigned char>(c) < 0x20) return;
  if ((style & LBS_WANTKEYBOARDINPUT) && !combo && !HasStrings()) {
    LRESULT r = SendMessageA(GetParent(hwnd), WM_CHARTOITEM, MAKEWPARAM(static_cast<unsigned char>(c), caret),
                             reinterpret_cast<LPARAM>(hwnd));
    if (r >= 0) MoveTo(static_cast<int>(r), false, false);
    return;
  }
  // A space never joins the prefix, because WM_KEYDOWN already uses that key to toggle items.
  if (!HasStrings() || c == ' ') return;
  // Keys typed in quick succession extend the prefix; a pause starts over.
  DWORD now = GetMessageTime();
  // The unsigned difference stays right when the message clock wraps around.
  if (now - typedTime > 1000) typed.clear();
  typedTime = now;
  typed.push_back(c);
  // A first letter searches after the caret, so it moves on to another match. Longer prefixes
  // start one row earlier, so the current item is tested first and stays when it still matches.
  int from = typed.size() == 1 ? caret : caret - 1;
  int i = Find(from, reinterpret_cast<LPARAM>(typed.c_str()), false);
  // When the longer prefix finds nothing, the last letter starts a new search. Pressing b twice
  // over "bar" and "bee" fails on "bb" and then moves on to the next item with b.
  if (i == LB_ERR && typed.size() > 1) {
    typed.assign(1, c);
    i = Find(caret, reinterpret_cast<LPARAM>(typed.c_str()), false);
  }
  if (i != LB_ERR) MoveTo(i, false, false);
}

// Starts a selection by mouse. In a plain list LBN_SELCHANGE waits for ButtonUp, so a whole drag
// is reported once.
void ListBox::ButtonDown(POINT p, UINT keys, bool dbl) {
  if (combo) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    // While the list holds the capture it also receives clicks made elsewhere; those are handed to
    // the combo and nothing more is done here.
    if (!ctl::PtIn(rc, p)) {
      ComboListOutsideClick(combo);
      return;
    }
    bool outside;
    int i = HitTest(p, &outside);
    if (dbl) {
      if (!outside) ComboListDblClk(combo);
      return;
    }
    if (!outside && Valid(i)) {
      SetCaret(i);
      SelectSingle(i);
    }
    tracking = true;
    SetCapture(hwnd);
    return;
  }
  SetFocus(hwnd);
  // SetFocus runs other windows' handlers before it returns, and one of them may destroy this
  // window; the click ends here in that case.
  if (!IsWindow(hwnd)) return;
  bool outside;
  int i = HitTest(p, &outside);
  if (dbl) {
    if (!outside) Notify(LBN_DBLCLK);
    return;
  }
  if (Count() == 0 || outside || NoSel()) return;
  if (!items[i].enabled) return;
  bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
  SetCaret(i);
  if (!Multi()) {
    SelectSingle(i);
  } else if (style & LBS_MULTIPLESEL) {
    // Each click toggles one row and leaves the others as they are.
    SetSel(i, !items[i].sel);
    anchor = i;
  } else if (shift) {
    if (anchor < 0) anchor = i;
    SelectRange(anchor, i, ctrl);
  } else if (ctrl) {
    SetSel(i, !items[i].sel);
    anchor = i;
  } else {
    anchor = i;
    SelectRange(i, i, false);
  }
  tracking = true;
  SetCapture(hwnd);
}

// Extends the selection while the button is down. A multiple-selection list takes no part, as
// dragging would toggle nothing there.
void ListBox::MouseMove(POINT p) {
  if (combo) {
    bool outside;
    int i = HitTest(p, &outside);
    if (GetCapture() == hwnd && !outside && Valid(i)) {
      SetCaret(i);
      SelectSingle(i);
    }
    return;
  }
  if (!tracking || Count() == 0 || (style & LBS_MULTIPLESEL)) return;
  RECT rc;
  GetClientRect(hwnd, &rc);
  bool outside;
  int i = HitTest(p, &outside);
  // Dragging past an edge picks the next row beyond the view, and EnsureVisible then scrolls to
  // it. With top 3 and a page of 6, below the window means row 9.
  if (p.y < 0)
    i = std::max(0, top - 1);
  else if (p.y >= rc.bottom)
    i = std::min(Count() - 1, top + PageSize(top));
  if (!Valid(i) || i == caret) return;
  SetCaret(i);
  EnsureVisible(i);
  if (!Multi())
    SelectSingle(i);
  else if (anchor >= 0)
    SelectRange(anchor, i, false);
}

void ListBox::ButtonUp(POINT p) {
  if (combo) {
    bool outside;
    int i = HitTest(p, &outside);
    // Kept before the flag is cleared, because a pick needs the press to have started here or the
    // capture to be held.
    bool wasTracking = tracking;
    tracking = false;
    if (!outside && Valid(i) && (wasTracking || GetCapture() == hwnd)) ComboListPicked(combo, i);
    return;
  }
  if (!tracking) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with the flag still set,
  // that handler would send a second LBN_SELCHANGE.
  tracking = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  Notify(LBN_SELCHANGE);
}

// Handles the messages of both window classes. WM_NCCREATE comes first and fills in what the other
// cases read; messages not answered here go to DefWindowProcA.
LRESULT ListBoxMessage(HWND hwnd, ListBox* lb, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    lb->hwnd = hwnd;
    lb->style = static_cast<DWORD>(cs->style);
    char cls[32] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    // Only the combo list class takes its creation parameter as the combo's window; a plain list
    // leaves combo null.
    if (strcasecmp(cls, kComboListClass) == 0) lb->combo = static_cast<HWND>(cs->lpCreateParams);
    // Variable height wins over fixed and multiple selection over extended, so later tests of a
    // single bit are unambiguous.
    if (lb->style & LBS_OWNERDRAWVARIABLE) lb->style &= ~LBS_OWNERDRAWFIXED;
    if (lb->style & LBS_MULTIPLESEL) lb->style &= ~LBS_EXTENDEDSEL;
    {
      ctl::ClientDC dc(hwnd, nullptr);
      if (dc.dc()) lb->itemHeight = std::max(1, ctl::LineHeight(dc.dc()));
    }
    lb->redraw = !(lb->style & LBS_NOREDRAW);
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE:
      // The common height is asked for once, before there are items. Variable rows are measured
      // one by one in Insert instead.
      if ((lb->style & LBS_OWNERDRAWFIXED) && !lb->combo) lb->Measure(-1);
      lb->UpdateScroll();
      return 0;
    case WM_NCDESTROY: {
      // Run before the window is gone, so an owner-drawn list still sends WM_DELETEITEM for its
      // remaining items.
      lb->Reset();
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_MOUSEACTIVATE:
      // A dropped list never takes activation (nor focus) from the combo's window.
      if (lb->combo && (lb->style & WS_POPUP)) return MA_NOACTIVATE;
      break;
    case WM_SETFONT: {
      lb->font = reinterpret_cast<HFONT>(wp);
      // An owner-drawn list keeps the heights its owner chose, whatever the font.
      if (!lb->OwnerDraw()) {
        ctl::ClientDC dc(hwnd, lb->font);
        if (dc.dc()) lb->itemHeight = std::max(1, ctl::LineHeight(dc.dc()));
      }
      lb->UpdateScroll();
      if (LOWORD(lp)) lb->Invalidate();
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(lb->font);
    case WM_SETREDRAW:
      lb->redraw = wp != 0;
      if (lb->redraw) {
        lb->UpdateScroll();
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_SIZE:
      // A taller window can show more rows and so lowers MaxTop(): 10 rows of 16 with top 4 go
      // back to top 0 once the height reaches 160.
      lb->top = std::clamp(lb->top, 0, std::max(0, lb->MaxTop()));
      lb->UpdateScroll();
      return 0;
    // Paint fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, msg == WM_PRINTCLIENT ? wp : wp);
      lb->Paint(ps.dc());
      return 0;
    }
    case WM_SETFOCUS:
      lb->focused = true;
      lb->InvalidateItem(lb->caret);
      if (lb->Count() == 0) lb->Invalidate();
      lb->Notify(LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      lb->focused = false;
      lb->InvalidateItem(lb->caret);
      if (lb->Count() == 0) lb->Invalidate();
      lb->Notify(LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: lb->Invalidate(); return 0;
    case WM_KEYDOWN: return lb->Key(static_cast<UINT>(wp));
    case WM_CHAR: lb->Char(static_cast<char>(wp)); return 0;
    case WM_LBUTTONDOWN: lb->ButtonDown(ctl::PointOf(lp), static_cast<UINT>(wp), false); return 0;
    case WM_LBUTTONDBLCLK: lb->ButtonDown(ctl::PointOf(lp), static_cast<UINT>(wp), true); return 0;
    case WM_MOUSEMOVE: lb->MouseMove(ctl::PointOf(lp)); return 0;
    case WM_LBUTTONUP: lb->ButtonUp(ctl::PointOf(lp)); return 0;
    case WM_CAPTURECHANGED:
      if (lb->combo) {
        lb->tracking = false;
        return 0;
      }
      // A drag cut short by another window taking the capture has already changed the selection,
      // so the parent is still told.
      if (lb->tracking && reinterpret_cast<HWND>(lp) != hwnd) {
        lb->tracking = false;
        lb->Notify(LBN_SELCHANGE);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // One wheel notch is 120 and moves three rows: a delta of 120 gives -3, which is upwards.
      // The division drops any part of a notch.
      int lines = -static_cast<short>(HIWORD(wp)) / 120 * 3;
      lb->SetTop(lb->top + lines);
      return 0;
    }
    case WM_VSCROLL: {
      int page = lb->PageSize(lb->top);
      switch (LOWORD(wp)) {
        case SB_LINEUP: lb->SetTop(lb->top - 1); break;
        case SB_LINEDOWN: lb->SetTop(lb->top + 1); break;
        case SB_PAGEUP: lb->SetTop(lb->top - page); break;
        case SB_PAGEDOWN: lb->SetTop(lb->top + page); break;
        case SB_TOP: lb->SetTop(0); break;
        // One past the last row on purpose; SetTop brings it down to MaxTop().
        case SB_BOTTOM: lb->SetTop(lb->Count()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          // The position carried by the message has only 16 bits, so the full value is fetched
          // from the scroll bar.
          SCROLLINFO si = {};
          si.cbSize = sizeof(si);
          si.fMask = SIF_TRACKPOS;
          GetScrollInfo(hwnd, SB_VERT, &si);
          lb->SetTop(si.nTrackPos);
          break;
        }
        default: break;
      }
      return 0;
    }

    case LB_ADDSTRING: return lb->Insert(-1, lp, true);
    // Ignores LBS_SORT; -1 appends, and other positions outside the list are refused.
    case LB_INSERTSTRING: return lb->Insert(static_cast<int>(wp), lp, false);
    case LB_DELETESTRING: return lb->Delete(static_cast<int>(wp));
    case LB_RESETCONTENT: lb->Reset(); return 0;
    case LB_GETCOUNT: return lb->Count();
    case LB_GETTEXT: {
      int i = static_cast<int>(wp);
      // The caller's buffer must hold the length from LB_GETTEXTLEN plus the terminator, as no
      // size is passed along.
      if (!lb->Valid(i) || !lp) return LB_ERR;
      if (!lb->HasStrings()) {
        *reinterpret_cast<ULONG_PTR*>(lp) = lb->items[i].data;
        return sizeof(ULONG_PTR);
      }
      const std::string& t = lb->items[i].text;
      memcpy(reinterpret_cast<char*>(lp), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wp);
      if (!lb->Valid(i)) return LB_ERR;
      return lb->HasStrings() ? static_cast<LRESULT>(lb->items[i].text.size()) : sizeof(ULONG_PTR);
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wp);
      // A stored value of -1 cannot be told apart from LB_ERR.
      return lb->Valid(i) ? static_cast<LRESULT>(lb->items[i].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wp);
      if (!lb->Valid(i)) return LB_ERR;
      lb->items[i].data = static_cast<ULONG_PTR>(lp);
      return TRUE;
    }
    case LB_GETCURSEL:
      // With several items possibly selected there is no single answer, so the focus item is
      // returned whether or not it is selected.
      if (lb->Multi()) return lb->Count() ? lb->caret : LB_ERR;
      return lb->cur;
    case LB_SETCURSEL: {
      if (lb->Multi()) return LB_ERR;
      int i = static_cast<int>(wp);
      // Every index that is no item, -1 included, clears the selection and returns LB_ERR.
      if (!lb->Valid(i)) {
        lb->SelectSingle(-1);
        return i == -1 ? LB_ERR : LB_ERR;
      }
      lb->SelectSingle(i);
      lb->SetCaret(i);
      lb->EnsureVisible(i);
      return i;
    }
    case LB_GETSEL: return lb->GetSelState(static_cast<int>(wp));
    case LB_SETSEL: {
      if (!lb->Multi()) return LB_ERR;
      // The index comes in lParam and the on/off flag in wParam; index -1 applies the flag to all
      // items and leaves caret and anchor alone.
      int i = static_cast<int>(lp);
      if (i == -1) {
        for (int k = 0; k < lb->Count(); ++k) lb->SetSel(k, wp != 0);
        return 0;
      }
      if (!lb->Valid(i)) return LB_ERR;
      lb->SetSel(i, wp != 0);
      lb->SetCaret(i);
      lb->anchor = i;
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!lb->Multi()) return LB_ERR;
      return std::count_if(lb->items.begin(), lb->items.end(), [](const Item& it) { return it.sel; });
    }
    case LB_GETSELITEMS: {
      if (!lb->Multi()) return LB_ERR;
      int* out = reinterpret_cast<int*>(lp);
      int n = 0, max = static_cast<int>(wp);
      // Writes at most wParam indices, in ascending order, so a short buffer gets the first
      // selected items.
      for (int k = 0; k < lb->Count() && n < max; ++k)
        if (lb->items[k].sel) out[n++] = k;
      return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!lb->Multi()) return LB_ERR;
      int a, b;
      bool on;
      if (msg == LB_SELITEMRANGE) {
        a = LOWORD(lp);
        b = HIWORD(lp);
        on = wp != 0;
      } else {
        a = static_cast<int>(wp);
        b = static_cast<int>(lp);
        // The order of the two indices carries the meaning: 2 and 5 select 2..5, while 5 and 2
        // deselect the same rows.
        on = a <= b;
        if (!on) std::swap(a, b);
      }
      // Limits the range to existing rows, so an end beyond the list is harmless.
      for (int k = std::max(0, a); k <= std::min(b, lb->Count() - 1); ++k) lb->SetSel(k, on);
      return 0;
    }
    case LB_FINDSTRING: return lb->Find(static_cast<int>(wp), lp, false);
    case LB_FINDSTRINGEXACT: return lb->Find(static_cast<int>(wp), lp, true);
    case LB_SELECTSTRING: {
      int i = lb->Find(static_cast<int>(wp), lp, false);
      if (i == LB_ERR) return LB_ERR;
      if (lb->Multi()) {
        // Adds the found item to the selection without clearing the others.
        lb->SetSel(i, true);
      } else {
        lb->SelectSingle(i);
      }
      lb->SetCaret(i);
      lb->EnsureVisible(i);
      return i;
    }
    case LB_GETTOPINDEX: return lb->top;
    case LB_SETTOPINDEX: {
      int i = static_cast<int>(wp);
      if (!lb->Valid(i) && !(i == 0 && lb->Count() == 0)) return LB_ERR;
      lb->SetTop(i);
      return 0;
    }
    case LB_GETITEMRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r || !lb->ItemRect(static_cast<int>(wp), r)) return LB_ERR;
      return 1;
    }
    case LB_SETITEMHEIGHT: {
      UINT h = LOWORD(lp);
      if (h == 0 || h > 255) return LB_ERR;
      int i = static_cast<int>(wp);
      // The index matters only for variable heights; otherwise the new height applies to all rows.
      if (lb->Variable()) {
        if (!lb->Valid(i)) return LB_ERR;
        lb->items[i].height = h;
      } else {
        lb->itemHeight = h;
      }
      lb->top = std::clamp(lb->top, 0, std::max(0, lb->MaxTop()));
      lb->UpdateScroll();
      lb->Invalidate();
      return 0;
    }
    case LB_GETITEMHEIGHT: {
      int i = static_cast<int>(wp);
      if (lb->Variable()) return lb->Valid(i) ? static_cast<LRESULT>(lb->items[i].height) : LB_ERR;
      return lb->itemHeight;
    }
    case LB_GETCARETINDEX: return lb->Count() ? lb->caret : LB_ERR;
    case LB_SETCARETINDEX: {
      int i = static_cast<int>(wp);
      if (!lb->Valid(i)) return LB_ERR;
      lb->SetCaret(i);
      lb->EnsureVisible(i);
      return 0;
    }
    case LB_GETANCHORINDEX: return lb->anchor;
    case LB_SETANCHORINDEX: {
      int i = static_cast<int>(wp);
      if (!lb->Valid(i)) return LB_ERR;
      lb->anchor = i;
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      bool outside;
      POINT p = ctl::PointOf(lp);
      int i = lb->HitTest(p, &outside);
      // The low word holds the nearest item and the high word is 1 when the point lies outside the
      // rows.
      return MAKELONG(i, outside ? 1 : 0);
    }
    case LB_GETHORIZONTALEXTENT: return lb->hextent;
    case LB_SETHORIZONTALEXTENT: lb->hextent = static_cast<int>(wp); return 0;
    case LB_SETCOLUMNWIDTH: lb->columnWidth = static_cast<int>(wp); return 0;
    case LB_SETTABSTOPS: return TRUE;
    case LB_GETLOCALE: return lb->locale;
    case LB_SETLOCALE: {
      LCID old = lb->locale;
      lb->locale = static_cast<LCID>(wp);
      return old;
    }
    case LB_INITSTORAGE:
      // wParam counts the items to come on top of those present; the return value is the total
      // capacity.
      lb->items.reserve(lb->items.size() + wp);
      return static_cast<LRESULT>(lb->items.capacity());
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
constexpr WNDPROC ListBoxProc = ctl::StateProc<ListBox, ListBoxMessage>;

// Checks the class name before fetching the state, since another class's window would keep
// something else there. Gives null for a window that is no list.
ListBox* ListOf(HWND hwnd) {
  if (!IsWindow(hwnd) || GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == 0) return nullptr;
  char cls[32] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (strcasecmp(cls, kListBoxClass) != 0 && strcasecmp(cls, kComboListClass) != 0) return nullptr;
  return ctl::State<ListBox>(hwnd);
}

}  // namespace

void RegisterListBoxClass() {
  // Without CS_DBLCLKS Windows would not send WM_LBUTTONDBLCLK, and neither LBN_DBLCLK nor the
  // combo's double-click would occur.
  ctl::RegisterClass(kListBoxClass, ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, nullptr);
  ctl::RegisterClass(kComboListClass, ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW, nullptr);
}

int ListBoxGetItemCheck(HWND hwnd, int index) {
  ListBox* lb = ListOf(hwnd);
  return lb && lb->Valid(index) ? lb->items[index].check : LB_ERR;
}

// Accepts only 0..2. The repaint lets an owner that draws the mark show the new state.
BOOL ListBoxSetItemCheck(HWND hwnd, int index, int check) {
  ListBox* lb = ListOf(hwnd);
  if (!lb || !lb->Valid(index) || check < 0 || check > 2) return FALSE;
  lb->items[index].check = check;
  lb->InvalidateItem(index);
  return TRUE;
}

BOOL ListBoxIsItemEnabled(HWND hwnd, int index) {
  ListBox* lb = ListOf(hwnd);
  return lb && lb->Valid(index) && lb->items[index].enabled;
}

// A disabled row is drawn grey unless selected, is reported to owners as ODS_DISABLED, and ignores
// clicks in a plain list.
BOOL ListBoxEnableItem(HWND hwnd, int index, BOOL enable) {
  ListBox* lb = ListOf(hwnd);
  if (!lb || !lb->Valid(index)) return FALSE;
  lb->items[index].enabled = enable != FALSE;
  lb->InvalidateItem(index);
  return TRUE;
}
