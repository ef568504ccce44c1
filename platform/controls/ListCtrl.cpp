// The list view (WC_LISTVIEW) in report mode: columns shown by its own header control (child id
// 0), items with subitem texts, images, check boxes and an application value; single and
// multiple selection by mouse and keyboard with LVN_ITEMCHANGING / LVN_ITEMCHANGED, sorting by
// callbacks, custom and owner drawing, owner data.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"

namespace {

// Runs the list view window: ListMessage receives each message with the window's List and passes
// it to the helpers for texts, geometry, state, items, columns, painting and input. Row positions
// are computed from the first row shown, the header height and a cached row height, and Relayout
// brings scrolling, header and picture back in step after a change. Mouse and keyboard change item
// states through ChangeState, which asks the parent first. A parent's handler may destroy the
// window or remove items, so the code checks IsWindow and Valid again after notifications before
// it goes on.
constexpr int kTextPad = 6;      // subitem text inset from the column's edges
constexpr int kLabelPad = 2;     // column 0's text inset
constexpr int kCheckSize = 13;
constexpr int kStateWidth = 16;  // check boxes drawn without a state image list
constexpr int kDefaultColumn = 60;
// In milliseconds, like GetMessageTime. A gap of exactly 1000 still continues the typed prefix;
// 1001 starts a new one.
constexpr LONG kSearchPause = 1000;
// State image numbers as kept in bits 12 to 15 of an item's state: checked is 2 << 12 = 0x2000.
// Zero means that no box is drawn.
constexpr UINT kCheckUnchecked = 1, kCheckChecked = 2;

// Texts and callback flags run in parallel and must keep the same length. They may be shorter than
// the column list: a missing subitem reads as empty.
struct Item {
  std::vector<std::string> texts;  // by subitem; column 0 is the item's text
  std::vector<bool> callback;      // text comes from LVN_GETDISPINFO
  int image = 0;
  // LVIS_ bits, with the state image number in the bits of LVIS_STATEIMAGEMASK.
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
};

struct Column {
  int fmt = LVCFMT_LEFT;
  int cx = kDefaultColumn;
  std::string text;
  int image = 0;
};

struct List : ctl::ControlState {
  std::vector<Item> items;
  // Kept as long as ownerCount, because StateRef indexes it after checking only against the count.
  std::vector<UINT> ownerStates;  // LVS_OWNERDATA: the states the control keeps itself
  int ownerCount = 0;
  std::vector<Column> cols;
  HWND header = nullptr;
  HFONT font = nullptr;
  HIMAGELIST small = nullptr, normal = nullptr, stateList = nullptr;
  DWORD exStyle = 0;
  // CLR_NONE stands for "not set": Bk and Fg then fall back to the system colours each time they
  // are asked.
  COLORREF bk = CLR_NONE, text = CLR_NONE, textBk = CLR_NONE;
  // Zero means not measured yet. Whatever can alter the row height sets it back to zero, and
  // ItemHeight fills it again on demand.
  int itemHeight = 0;
  // Handlers may store any value here and in scrollX, as long as they call Relayout, which clamps
  // both.
  int top = 0;      // first row shown
  int scrollX = 0;  // horizontal scroll in pixels
  // Index of the item with LVIS_FOCUSED, or -1. It must be moved along whenever items are
  // inserted, removed or sorted.
  int focus = -1;
  // The fixed end of a Shift selection, or -1; it shifts with its item as the focus does.
  int mark = -1;
  // Whether the window has the keyboard focus, which is separate from the focused item and decides
  // how the selection is drawn.
  bool focused = false;
  std::string search;
  LONG searchTime = 0;
  // Time of the last WM_KEYDOWN, valid for the next WM_CHAR while keyPending is set.
  LONG keyTime = 0;
  bool keyPending = false;
};

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool OwnerData(HWND h) { return (StyleOf(h) & LVS_OWNERDATA) != 0; }

int Count(HWND h, const List* l) { return OwnerData(h) ? l->ownerCount : static_cast<int>(l->items.size()); }
bool Valid(HWND h, const List* l, int i) { return i >= 0 && i < Count(h, l); }

// The index must be valid. The reference points into a vector, so it must not be kept across a
// notification, in which the parent may insert or delete items; callers fetch it again.
UINT& StateRef(HWND h, List* l, int i) {
  return OwnerData(h) ? l->ownerStates[static_cast<size_t>(i)] : l->items[static_cast<size_t>(i)].state;
}
// With owner data there is no stored value, so notifications carry 0.
LPARAM ParamOf(HWND h, List* l, int i) { return OwnerData(h) ? 0 : l->items[static_cast<size_t>(i)].param; }

COLORREF Bk(const List* l) { return l->bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : l->bk; }
COLORREF Fg(const List* l) { return l->text == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : l->text; }

// ---- Texts ------------------------------------------------------------------------------------

// The text of a cell: the stored one by reference, or the parent's answer (LVN_GETDISPINFO)
// in scratch. Painting reads every visible cell, so stored texts are not copied.
const std::string& TextRef(HWND h, List* l, int i, int sub, std::string& scratch) {
  // The result may refer to scratch or to the stored item, so it holds only while scratch lives
  // and the item stays unchanged. Clearing first makes scratch the empty answer for the early
  // returns.
  scratch.clear();
  if (!OwnerData(h)) {
    const Item& it = l->items[static_cast<size_t>(i)];
    if (sub >= static_cast<int>(it.texts.size())) return scratch;
    if (!it.callback[static_cast<size_t>(sub)]) return it.texts[static_cast<size_t>(sub)];
  }
  // The parent may fill this buffer or point pszText at a string of its own; both are accepted
  // below.
  char buf[260] = "";
  NMLVDISPINFOA di = {};
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  di.item.iSubItem = sub;
  di.item.pszText = buf;
  di.item.cchTextMax = sizeof buf;
  di.item.lParam = ParamOf(h, l, i);
  ctl::NotifyParentNM(h, &di.hdr, LVN_GETDISPINFOA);
  // A null pointer or another request for a callback counts as no text.
  if (!di.item.pszText || di.item.pszText == LPSTR_TEXTCALLBACKA) return scratch;
  // Ends the text even if the parent filled the whole buffer; a string of the parent's own is left
  // untouched.
  if (di.item.pszText == buf) buf[sizeof buf - 1] = '\0';
  scratch = di.item.pszText;
  return scratch;
}

// Returns a copy, for callers that keep the text beyond the next change to the items.
std::string TextOf(HWND h, List* l, int i, int sub) {
  std::string scratch;
  return TextRef(h, l, i, sub, scratch);
}

// Grows both vectors together: setting subitem 3 on an item with one text makes four entries, with
// 1 and 2 empty and not callbacks.
void SetText(Item* it, int sub, LPCSTR text) {
  if (sub >= static_cast<int>(it->texts.size())) {
    it->texts.resize(static_cast<size_t>(sub) + 1);
    it->callback.resize(static_cast<size_t>(sub) + 1, false);
  }
  // LPSTR_TEXTCALLBACKA is a marker value, so the pointer is compared and never read as a string.
  bool cb = text == LPSTR_TEXTCALLBACKA;
  it->callback[static_cast<size_t>(sub)] = cb;
  it->texts[static_cast<size_t>(sub)] = (!cb && text) ? text : "";
}

// ---- Geometry ---------------------------------------------------------------------------------

int HeaderHeight(HWND h, List* l) {
  if (!l->header || !IsWindowVisible(l->header)) return 0;
  RECT rc;
  GetWindowRect(l->header, &rc);
  return rc.bottom - rc.top;
}

// Takes the largest of the font's line height plus 1, the small and state images and the check box
// (13 + 2 = 15), then lets an owner-draw parent override it. The result is cached because nearly
// every geometry helper asks for it.
int ItemHeight(HWND h, List* l) {
  if (l->itemHeight > 0) return l->itemHeight;
  int ht;
  {
    // The inner block gives the device context back before the parent is sent a message.
    ctl::ClientDC dc(h, l->font);
    ht = ctl::LineHeight(dc.dc()) + 1;
  }
  int cx = 0, cy = 0;
  if (l->small && ImageList_GetIconSize(l->small, &cx, &cy)) ht = std::max(ht, cy);
  if (l->stateList && ImageList_GetIconSize(l->stateList, &cx, &cy)) ht = std::max(ht, cy);
  if (l->exStyle & LVS_EX_CHECKBOXES) ht = std::max(ht, kCheckSize + 2);
  if (StyleOf(h) & LVS_OWNERDRAWFIXED) {
    // The owner says how tall its rows are.
    MEASUREITEMSTRUCT mi = {};
    mi.CtlType = ODT_LISTVIEW;
    mi.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    // The computed height goes out as a proposal, so a parent that leaves the field alone gets the
    // default row; an answer of 0 is ignored.
    mi.itemHeight = static_cast<UINT>(ht);
    SendMessageA(GetParent(h), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
    if (mi.itemHeight > 0) ht = static_cast<int>(mi.itemHeight);
  }
  // At least 1, because page counts and hit tests divide by it.
  l->itemHeight = std::max(ht, 1);
  return l->itemHeight;
}

RECT Client(HWND h) {
  RECT rc;
  GetClientRect(h, &rc);
  return rc;
}

// Counts whole rows only: a client height of 200 with a header of 20 and rows of 17 gives 180 / 17
// = 10. A very small window gives 0, so callers that step by pages raise it to 1.
int CountPerPage(HWND h, List* l) {
  RECT rc = Client(h);
  return std::max(0, (static_cast<int>(rc.bottom) - HeaderHeight(h, l)) / ItemHeight(h, l));
}

int TotalWidth(const List* l) {
  int w = 0;
  for (const Column& c : l->cols) w += c.cx;
  return w;
}

int ColumnLeft(const List* l, int col) {
  int x = 0;
  for (int k = 0; k < col; ++k) x += l->cols[static_cast<size_t>(k)].cx;
  return x;
}

// The whole row of item i in client coordinates.
RECT RowRect(HWND h, List* l, int i) {
  int ih = ItemHeight(h, l);
  RECT r;
  r.left = -l->scrollX;
  r.right = r.left + TotalWidth(l);
  // Rows before the first one shown get positions above the header's lower edge. With top 5, a
  // header of 20 and rows of 17, item 7 starts at 20 + 2 * 17 = 54.
  r.top = HeaderHeight(h, l) + (i - l->top) * ih;
  r.bottom = r.top + ih;
  return r;
}

// Without columns, cell 0 comes out with zero width instead of reading past the column list.
RECT CellRect(HWND h, List* l, int i, int col) {
  RECT r = RowRect(h, l, i);
  r.left += ColumnLeft(l, col);
  r.right = r.left + (col < static_cast<int>(l->cols.size()) ? l->cols[static_cast<size_t>(col)].cx : 0);
  return r;
}

bool HasStateArea(const List* l) { return l->stateList || (l->exStyle & LVS_EX_CHECKBOXES); }

// An image list's own width wins over the fixed width; without images or check boxes the area
// takes no room.
int StateWidth(const List* l) {
  int cx = 0, cy = 0;
  if (l->stateList && ImageList_GetIconSize(l->stateList, &cx, &cy)) return cx;
  return HasStateArea(l) ? kStateWidth : 0;
}
int IconWidth(const List* l) {
  int cx = 0, cy = 0;
  if (l->small && ImageList_GetIconSize(l->small, &cx, &cy)) return cx + 2;
  return 0;
}

struct Parts {
  RECT state, icon, label;
};
// Splits column 0 from left to right. In a column from 0 to 100 with check boxes and 16-pixel
// icons, the state area is 2 to 18, the icon 18 to 36 (2 pixels of gap included) and the label 36
// to 100.
Parts PartsOf(HWND h, List* l, int i) {
  RECT c = CellRect(h, l, i, 0);
  Parts p;
  p.state = c;
  p.state.left = c.left + 2;
  p.state.right = p.state.left + StateWidth(l);
  p.icon = c;
  p.icon.left = p.state.right;
  p.icon.right = p.icon.left + IconWidth(l);
  p.label = c;
  p.label.left = p.icon.right;
  // A column narrower than its images gets an empty label, not one with its edges swapped.
  if (p.label.right < p.label.left) p.label.right = p.label.left;
  return p;
}

void UpdateScroll(HWND h, List* l) {
  int count = Count(h, l);
  int page = CountPerPage(h, l);
  // The last page stays full: 50 items at 10 a page allow a top of at most 40. A page of 0 counts
  // as 1, so the last item can still be the top one.
  l->top = std::clamp(l->top, 0, std::max(0, count - std::max(page, 1)));
  RECT rc = Client(h);
  int total = TotalWidth(l);
  l->scrollX = std::clamp(l->scrollX, 0, std::max(0, total - static_cast<int>(rc.right)));
  // Both offsets are clamped before this return, since drawing uses them even in a list without
  // scroll bars.
  if (StyleOf(h) & LVS_NOSCROLL) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Scroll ranges include their end, so the maximum is the last index; the horizontal bar below
  // works the same way in pixels.
  si.nMax = count > 0 ? count - 1 : 0;
  si.nPage = static_cast<UINT>(page);
  si.nPos = l->top;
  SetScrollInfo(h, SB_VERT, &si, TRUE);
  si.nMax = total > 0 ? total - 1 : 0;
  si.nPage = static_cast<UINT>(std::max(0, static_cast<int>(rc.right)));
  si.nPos = l->scrollX;
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

// Places the header along the top, shifted with the horizontal scroll.
void LayoutHeader(HWND h, List* l) {
  if (!l->header) return;
  RECT rc = Client(h);
  bool hidden = (StyleOf(h) & LVS_NOCOLUMNHEADER) != 0;
  if (hidden) {
    ShowWindow(l->header, SW_HIDE);
    return;
  }
  WINDOWPOS wp = {};
  RECT area = rc;
  // HDM_LAYOUT makes the header work out its place in the area; only the vertical position and
  // height are taken from its answer.
  HDLAYOUT hl = {&area, &wp};
  SendMessageA(l->header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl));
  // The header is moved left by the scroll offset and widened by the same amount, so it still
  // reaches the right edge. With a client width of 300, columns of 500 and an offset of 100 it
  // spans -100 to 500.
  int width = std::max(static_cast<int>(rc.right), TotalWidth(l)) + l->scrollX;
  SetWindowPos(l->header, nullptr, -l->scrollX, wp.y, width, wp.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The scroll offsets must be clamped first, because the header is placed from scrollX.
void Relayout(HWND h, List* l) {
  UpdateScroll(h, l);
  LayoutHeader(h, l);
  InvalidateRect(h, nullptr, TRUE);
}

void InvalidateItem(HWND h, List* l, int i) {
  RECT r = RowRect(h, l, i);
  // Widened to the whole client width, so the strip beside the last column is redrawn as well.
  r.left = 0;
  r.right = Client(h).right;
  InvalidateRect(h, &r, TRUE);
}

// Scrolls no further than needed: with top 0 and 10 rows a page, item 12 gives top 3, which makes
// it the last whole row. partialOk also accepts the row directly below the last whole one.
void EnsureVisible(HWND h, List* l, int i, bool partialOk) {
  if (!Valid(h, l, i)) return;
  int page = std::max(1, CountPerPage(h, l));
  int old = l->top;
  if (i < l->top) l->top = i;
  else if (i >= l->top + page && !(partialOk && i == l->top + page)) l->top = i - page + 1;
  if (l->top != old) Relayout(h, l);
}

// ---- State changes ----------------------------------------------------------------------------

LRESULT NotifyLV(HWND h, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed, LPARAM param) {
  // Returns the parent's reply. It matters for LVN_ITEMCHANGING, where nonzero refuses the change,
  // and for LVN_DELETEALLITEMS.
  NMLISTVIEW nm = {};
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = param;
  return ctl::NotifyParentNM(h, &nm.hdr, code);
}

// Sets the bits of mask in item i's state, with LVN_ITEMCHANGING (which may refuse) and
// LVN_ITEMCHANGED; true when the item now has them (or nothing had to change).
bool ChangeState(HWND h, List* l, int i, UINT state, UINT mask) {
  if (!Valid(h, l, i)) return false;
  UINT old = StateRef(h, l, i);
  // Bits outside the mask survive: 0x1002 (selected, unchecked) with state 0x2000 and mask 0xF000
  // becomes 0x2002 (selected, checked).
  UINT now = (old & ~mask) | (state & mask);
  // Without a real change the parent hears nothing.
  if (now == old) return true;
  if (NotifyLV(h, LVN_ITEMCHANGING, i, 0, now, old, LVIF_STATE, ParamOf(h, l, i))) return false;
  // The parent's handler has just run: the window may be gone, or the list may be shorter than
  // before.
  if (!IsWindow(h) || !Valid(h, l, i)) return false;
  // Read again, because the handler may have changed this very item; writing the earlier value
  // would undo that.
  old = StateRef(h, l, i);
  now = (old & ~mask) | (state & mask);
  StateRef(h, l, i) = now;
  if ((now & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    int prev = l->focus;
    // Set before the old item gives up its bit: in the nested call l->focus no longer equals prev,
    // so that call does not reset it to -1.
    l->focus = i;
    if (prev != i && Valid(h, l, prev) && (StateRef(h, l, prev) & LVIS_FOCUSED)) {
      // One item holds the focus: the old one gives it up.
      ChangeState(h, l, prev, 0, LVIS_FOCUSED);
      if (!IsWindow(h)) return false;
    }
  } else if (!(now & LVIS_FOCUSED) && l->focus == i) {
    l->focus = -1;
  }
  InvalidateItem(h, l, i);
  // Sent last, so that a parent querying the list from its handler finds the new state and focus.
  NotifyLV(h, LVN_ITEMCHANGED, i, 0, now, old, LVIF_STATE, ParamOf(h, l, i));
  return true;
}

bool SetState(HWND h, List* l, int i, UINT state, UINT mask) {
  if (i == -1) {  // every item
    bool ok = true;
    for (int k = 0; k < Count(h, l) && IsWindow(h); ++k) {
      UINT m = mask;
      // Only the item that already has the focus may keep the bit in its mask; otherwise the focus
      // would run through the whole list.
      if (k != l->focus && (state & LVIS_FOCUSED)) m &= ~static_cast<UINT>(LVIS_FOCUSED);
      // The change comes before "&& ok", so a refusal by one item does not stop the rest from
      // being tried.
      ok = ChangeState(h, l, k, state, m) && ok;
    }
    return ok;
  }
  if (!Valid(h, l, i)) return false;
  if ((state & mask & LVIS_SELECTED) && (StyleOf(h) & LVS_SINGLESEL)) {
    // One selected item at most.
    for (int k = 0; k < Count(h, l) && IsWindow(h); ++k)
      if (k != i && (StateRef(h, l, k) & LVIS_SELECTED)) ChangeState(h, l, k, 0, LVIS_SELECTED);
    if (!IsWindow(h)) return false;
  }
  return ChangeState(h, l, i, state, mask);
}

// Makes i the only selected item and the focused one, and the selection mark.
void SelectOnly(HWND h, List* l, int i) {
  // The others are cleared first, each with its own notifications; an invalid i therefore just
  // empties the selection.
  for (int k = 0; k < Count(h, l) && IsWindow(h); ++k)
    if (k != i && (StateRef(h, l, k) & LVIS_SELECTED)) ChangeState(h, l, k, 0, LVIS_SELECTED);
  if (!IsWindow(h)) return;
  if (Valid(h, l, i)) {
    ChangeState(h, l, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    l->mark = i;
  }
}

// The ends may come in either order. The mark is not moved, so a further Shift step measures from
// the same item: from mark 2, going to 5 selects 2 to 5, and then going to 0 selects 0 to 2.
void SelectRange(HWND h, List* l, int from, int to) {
  int lo = std::min(from, to), hi = std::max(from, to);
  for (int k = 0; k < Count(h, l) && IsWindow(h); ++k) {
    bool in = k >= lo && k <= hi;
    // Only items whose selection really differs are changed and announced.
    if (((StateRef(h, l, k) & LVIS_SELECTED) != 0) != in) ChangeState(h, l, k, in ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  // The focus follows the moving end, not the mark.
  if (IsWindow(h)) ChangeState(h, l, to, LVIS_FOCUSED, LVIS_FOCUSED);
}

// Moves the image number down from bit 12. Anything but checked becomes checked, so an item
// without a box image (0) goes to 2 as well. The parent can refuse through LVN_ITEMCHANGING.
void ToggleCheck(HWND h, List* l, int i) {
  UINT img = (StateRef(h, l, i) & LVIS_STATEIMAGEMASK) >> 12;
  ChangeState(h, l, i, INDEXTOSTATEIMAGEMASK(img == kCheckChecked ? kCheckUnchecked : kCheckChecked), LVIS_STATEIMAGEMASK);
}

// ---- Items ------------------------------------------------------------------------------------

int Insert(HWND h, List* l, const LVITEMA* in) {
  // Subitems cannot be inserted on their own, and an owner-data list has no stored items: its
  // length comes from LVM_SETITEMCOUNT.
  if (!in || in->iSubItem != 0 || OwnerData(h)) return -1;
  Item it;
  // Runs even without LVIF_TEXT, so each item has an entry 0; the sorted search below reads
  // texts[0] unchecked.
  SetText(&it, 0, (in->mask & LVIF_TEXT) ? in->pszText : nullptr);
  if (in->mask & LVIF_IMAGE) it.image = in->iImage;
  if (in->mask & LVIF_PARAM) it.param = in->lParam;
  if (in->mask & LVIF_INDENT) it.indent = in->iIndent;
  UINT state = (in->mask & LVIF_STATE) ? (in->state & in->stateMask) : 0;
  if ((l->exStyle & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(kCheckUnchecked);
  // Focus and selection are held back here and set by SetState once the item is in the list.
  it.state = state & ~static_cast<UINT>(LVIS_FOCUSED | LVIS_SELECTED);
  int n = static_cast<int>(l->items.size());
  // An index beyond the end appends, and a negative one inserts at the front.
  int at = std::clamp(in->iItem, 0, n);
  DWORD style = StyleOf(h);
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    bool asc = (style & LVS_SORTASCENDING) != 0;
    // A sorting style overrides the requested index. The search stops at the first item that
    // belongs after the new one, so equal texts keep their order of insertion: "c" into "b", "d"
    // lands at 1.
    at = 0;
    while (at < n) {
      int c = lstrcmpiA(l->items[static_cast<size_t>(at)].texts[0].c_str(), it.texts[0].c_str());
      if (asc ? c > 0 : c < 0) break;
      ++at;
    }
  }
  // The local item is moved from here, so later code reads the stored one.
  l->items.insert(l->items.begin() + at, std::move(it));
  // Items at or after the new one move down, and focus and mark with them. A value of -1 stays,
  // since at is never negative.
  if (l->focus >= at) ++l->focus;
  if (l->mark >= at) ++l->mark;
  Relayout(h, l);
  NotifyLV(h, LVN_INSERTITEM, at, 0, 0, 0, 0, l->items[static_cast<size_t>(at)].param);
  if (!IsWindow(h)) return at;
  // Selection and focus asked for at insertion go through the usual notifications.
  if (state & (LVIS_SELECTED | LVIS_FOCUSED)) SetState(h, l, at, state, LVIS_SELECTED | LVIS_FOCUSED);
  return at;
}

// The counterpart of the shift in Insert, called after the erase: with the focus on 5, deleting 3
// leaves it on 4, and deleting 5 leaves none.
void Removed(HWND h, List* l, int i) {
  if (l->focus == i) l->focus = -1;
  else if (l->focus > i) --l->focus;
  if (l->mark == i) l->mark = -1;
  else if (l->mark > i) --l->mark;
}

bool Delete(HWND h, List* l, int i) {
  if (!Valid(h, l, i)) return false;
  if (OwnerData(h)) return false;
  // Sent while the item still exists, so the parent can read it and release what its value refers
  // to.
  NotifyLV(h, LVN_DELETEITEM, i, 0, 0, 0, 0, l->items[static_cast<size_t>(i)].param);
  // The handler may have deleted items itself, so the index is checked again before the erase.
  if (!IsWindow(h) || !Valid(h, l, i)) return false;
  l->items.erase(l->items.begin() + i);
  Removed(h, l, i);
  Relayout(h, l);
  return true;
}

bool DeleteAll(HWND h, List* l) {
  if (OwnerData(h)) {
    // The parent owns this data, so there is nothing to announce item by item.
    l->ownerCount = 0;
    l->ownerStates.clear();
  } else if (!l->items.empty()) {
    // A parent answering TRUE to LVN_DELETEALLITEMS does without the per-item notifications.
    bool each = !NotifyLV(h, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0);
    if (!IsWindow(h)) return true;
    if (each) {
      // All items stay in the list during these notifications and are cleared together afterwards,
      // so indexes remain meaningful to the parent.
      for (int i = 0; i < static_cast<int>(l->items.size()) && IsWindow(h); ++i)
        NotifyLV(h, LVN_DELETEITEM, i, 0, 0, 0, 0, l->items[static_cast<size_t>(i)].param);
      if (!IsWindow(h)) return true;
    }
    l->items.clear();
  }
  l->focus = l->mark = -1;
  l->top = 0;
  Relayout(h, l);
  return true;
}

// Fills only the fields named in the mask. With owner data, only text and state can be answered.
bool GetItem(HWND h, List* l, LVITEMA* it) {
  if (!it || !Valid(h, l, it->iItem) || it->iSubItem < 0) return false;
  int i = it->iItem;
  if (it->mask & LVIF_TEXT) {
    if (it->pszText && it->cchTextMax > 0) {
      std::string s = TextOf(h, l, i, it->iSubItem);
      // Leaves room for the terminator: "pear" into a buffer of 4 becomes "pea".
      size_t k = std::min(s.size(), static_cast<size_t>(it->cchTextMax - 1));
      memcpy(it->pszText, s.data(), k);
      it->pszText[k] = '\0';
    }
  }
  if (it->mask & LVIF_STATE) it->state = StateRef(h, l, i) & it->stateMask;
  if (!OwnerData(h)) {
    const Item& item = l->items[static_cast<size_t>(i)];
    if (it->mask & LVIF_IMAGE) it->iImage = item.image;
    if (it->mask & LVIF_PARAM) it->lParam = item.param;
    if (it->mask & LVIF_INDENT) it->iIndent = item.indent;
  }
  return true;
}

bool SetItem(HWND h, List* l, const LVITEMA* in) {
  if (!in || !Valid(h, l, in->iItem) || in->iSubItem < 0) return false;
  int i = in->iItem;
  if (!OwnerData(h)) {
    Item& it = l->items[static_cast<size_t>(i)];
    // Text is replaced without a notification; image and value changes are announced below, and
    // state changes by SetState.
    if (in->mask & LVIF_TEXT) SetText(&it, in->iSubItem, in->pszText);
    if (in->iSubItem == 0) {
      UINT changed = 0;
      // Setting the value an item already has does not count as a change.
      if ((in->mask & LVIF_IMAGE) && it.image != in->iImage) changed |= LVIF_IMAGE;
      if ((in->mask & LVIF_PARAM) && it.param != in->lParam) changed |= LVIF_PARAM;
      if (changed) {
        if (NotifyLV(h, LVN_ITEMCHANGING, i, 0, it.state, it.state, changed, it.param)) return false;
        if (!IsWindow(h) || !Valid(h, l, i)) return false;
        // Fetched anew, because items inserted or deleted by the handler may have moved the
        // vector's storage and left the earlier reference dangling.
        Item& again = l->items[static_cast<size_t>(i)];
        if (in->mask & LVIF_IMAGE) again.image = in->iImage;
        if (in->mask & LVIF_PARAM) again.param = in->lParam;
        NotifyLV(h, LVN_ITEMCHANGED, i, 0, again.state, again.state, changed, again.param);
        if (!IsWindow(h) || !Valid(h, l, i)) return false;
      }
      if (in->mask & LVIF_INDENT) l->items[static_cast<size_t>(i)].indent = in->iIndent;
    }
  }
  // The state goes last and on its own, with its own pair of notifications; if it is refused, the
  // fields set above stay changed.
  if ((in->mask & LVIF_STATE) && in->iSubItem == 0 && !SetState(h, l, i, in->state, in->stateMask)) return false;
  if (IsWindow(h) && Valid(h, l, i)) InvalidateItem(h, l, i);
  return true;
}

// The search excludes start itself, so a caller can pass each result back in to walk through the
// matches; -1 begins at item 0.
int NextItem(HWND h, List* l, int start, UINT flags) {
  UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  // Every requested bit must be set. With none requested each item matches, which makes this a
  // plain walk.
  auto matches = [&](int k) { return (StateRef(h, l, k) & want) == want; };
  int n = Count(h, l);
  if (flags & LVNI_ABOVE) {
    for (int k = start - 1; k >= 0; --k)
      if (matches(k)) return k;
    return -1;
  }
  for (int k = start < 0 ? 0 : start + 1; k < n; ++k)
    if (matches(k)) return k;
  return -1;
}

bool StartsWith(const std::string& text, const std::string& prefix);

int Find(HWND h, List* l, int start, const LVFINDINFOA* fi) {
  if (!fi) return -1;
  int n = Count(h, l);
  for (int step = 0; step < n; ++step) {
    // Begins after start. With wrapping, start 3 in a list of 5 tries 4, 0, 1, 2 and then 3
    // itself, so each item is tried once.
    int k = start + 1 + step;
    if (k >= n) {
      if (!(fi->flags & LVFI_WRAP)) return -1;
      k -= n;
    }
    if (fi->flags & LVFI_PARAM) {
      if (ParamOf(h, l, k) == fi->lParam) return k;
      continue;
    }
    // A text search without a text finds nothing.
    if (!fi->psz) return -1;
    std::string t = TextOf(h, l, k, 0);
    if (fi->flags & LVFI_PARTIAL) {
      if (StartsWith(t, fi->psz)) return k;
    } else if (lstrcmpiA(t.c_str(), fi->psz) == 0) {
      return k;
    }
  }
  return -1;
}

// ---- Columns ----------------------------------------------------------------------------------

void SyncHeaderItem(List* l, int col, bool insert) {
  if (!l->header) return;
  const Column& c = l->cols[static_cast<size_t>(col)];
  HDITEMA hi = {};
  hi.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
  hi.cxy = c.cx;
  hi.pszText = const_cast<char*>(c.text.c_str());
  // The alignment bits have the same values in the column and header formats, so they are copied
  // as they are.
  hi.fmt = HDF_STRING | (c.fmt & LVCFMT_JUSTIFYMASK) | ((c.fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0);
  hi.iImage = c.image;
  if (insert) {
    SendMessageA(l->header, HDM_INSERTITEMA, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
  } else {
    // Keeps the sort arrows the owner put on the header item.
    HDITEMA cur = {};
    cur.mask = HDI_FORMAT;
    SendMessageA(l->header, HDM_GETITEMA, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&cur));
    hi.fmt |= cur.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    SendMessageA(l->header, HDM_SETITEMA, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hi));
  }
}

// Touches only the fields named in the mask, so an LVM_SETCOLUMN for the width keeps text and
// format. Negative widths become 0.
void ApplyColumn(Column* c, const LVCOLUMNA* in) {
  if (in->mask & LVCF_FMT) c->fmt = in->fmt;
  if (in->mask & LVCF_WIDTH) c->cx = std::max(0, in->cx);
  if ((in->mask & LVCF_TEXT) && in->pszText && in->pszText != LPSTR_TEXTCALLBACKA) c->text = in->pszText;
  if (in->mask & LVCF_IMAGE) c->image = in->iImage;
}

int TextWidth(HWND h, List* l, const std::string& s) {
  ctl::ClientDC dc(h, l->font);
  SIZE sz = {0, 0};
  GetTextExtentPoint32A(dc.dc(), s.c_str(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

bool SetColumnWidth(HWND h, List* l, int col, int cx) {
  if (col < 0 || col >= static_cast<int>(l->cols.size())) return false;
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
    int w = 0;
    // Measures every row, not just the visible ones; callback and owner-data texts are requested
    // from the parent one by one.
    for (int i = 0; i < Count(h, l); ++i) w = std::max(w, TextWidth(h, l, TextOf(h, l, i, col)));
    // Adds the room that drawing takes off again. A text of 50 pixels needs 62 in an ordinary
    // column, and 50 + 4 + 16 + 2 = 72 in column 0 with check boxes and no icons.
    w += col == 0 ? 2 * kLabelPad + StateWidth(l) + IconWidth(l) + 2 : 2 * kTextPad;
    if (cx == LVSCW_AUTOSIZE_USEHEADER) {
      w = std::max(w, TextWidth(h, l, l->cols[static_cast<size_t>(col)].text) + 2 * kTextPad);
      // The last column fills what is left of the client width.
      if (col == static_cast<int>(l->cols.size()) - 1) {
        // What the columns before it leave over; it is negative when they already exceed the
        // client width, and the maximum then ignores it.
        int rest = static_cast<int>(Client(h).right) - ColumnLeft(l, col);
        w = std::max(w, rest);
      }
    }
    cx = w;
  }
  l->cols[static_cast<size_t>(col)].cx = std::max(0, cx);
  SyncHeaderItem(l, col, false);
  Relayout(h, l);
  return true;
}

// ---- Sorting ----------------------------------------------------------------------------------

bool Sort(HWND h, List* l, PFNLVCOMPARE cmp, LPARAM data, bool byIndex) {
  if (!cmp || OwnerData(h)) return false;
  int n = static_cast<int>(l->items.size());
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // The callback sees the items where they stood before the sort (indexes stay meaningful for
  // a callback that reads texts by index); the list is rearranged once, afterwards.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // The two sort messages differ only here: the callback gets either the items' values or their
    // indexes.
    LPARAM pa = byIndex ? a : l->items[static_cast<size_t>(a)].param;
    LPARAM pb = byIndex ? b : l->items[static_cast<size_t>(b)].param;
    return cmp(pa, pb, data) < 0;
  });
  // The callback is the program's own code and may have changed the list; the order would then no
  // longer fit, so nothing is moved.
  if (!IsWindow(h) || static_cast<int>(l->items.size()) != n) return false;
  std::vector<Item> sorted;
  sorted.reserve(static_cast<size_t>(n));
  int focus = -1, mark = -1;
  for (int k = 0; k < n; ++k) {
    int from = order[static_cast<size_t>(k)];
    // Focus and mark follow their items: with the order 2, 0, 1, a focus on item 2 ends up on row
    // 0.
    if (from == l->focus) focus = k;
    if (from == l->mark) mark = k;
    sorted.push_back(std::move(l->items[static_cast<size_t>(from)]));
  }
  l->items = std::move(sorted);
  l->focus = focus;
  l->mark = mark;
  // The count has not changed, so scroll range and header still fit and a redraw is enough.
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

// ---- Hit testing ------------------------------------------------------------------------------

int HitTest(HWND h, List* l, LVHITTESTINFO* ht, bool sub) {
  RECT rc = Client(h);
  POINT pt = ht->pt;
  ht->iItem = -1;
  ht->iSubItem = 0;
  // Outside the client area the directions add up: a point beyond the upper left corner gets both
  // LVHT_TOLEFT and LVHT_ABOVE.
  UINT f = 0;
  if (pt.x < rc.left) f |= LVHT_TOLEFT;
  if (pt.x >= rc.right) f |= LVHT_TORIGHT;
  if (pt.y < rc.top + HeaderHeight(h, l)) f |= LVHT_ABOVE;
  if (pt.y >= rc.bottom) f |= LVHT_BELOW;
  if (f) {
    ht->flags = f;
    return -1;
  }
  int row = l->top + (pt.y - HeaderHeight(h, l)) / ItemHeight(h, l);
  // Column positions do not include the scroll offset, so it is added to the point.
  int x = pt.x + l->scrollX;
  int col = -1;
  // The left edge belongs to a column and the right edge to the next, so a column of zero width
  // can never be hit.
  for (int c = 0, left = 0; c < static_cast<int>(l->cols.size()); left += l->cols[static_cast<size_t>(c)].cx, ++c)
    if (x >= left && x < left + l->cols[static_cast<size_t>(c)].cx) col = c;
  if (!Valid(h, l, row) || col < 0) {
    ht->flags = LVHT_NOWHERE;
    return -1;
  }
  Parts p = PartsOf(h, l, row);
  // The label is assumed; only column 0 has other parts to tell apart.
  UINT where = LVHT_ONITEMLABEL;
  if (col == 0) {
    if (pt.x >= p.state.left && pt.x < p.state.right) where = LVHT_ONITEMSTATEICON;
    else if (pt.x >= p.icon.left && pt.x < p.icon.right) where = LVHT_ONITEMICON;
    else if (pt.x < p.state.left) where = LVHT_NOWHERE;
  } else if (!sub && !(l->exStyle & LVS_EX_FULLROWSELECT)) {
    // Only column 0 is the item unless whole rows select.
    ht->flags = LVHT_NOWHERE;
    return -1;
  }
  if (col == 0 && !sub && !(l->exStyle & LVS_EX_FULLROWSELECT) && where == LVHT_ONITEMLABEL) {
    // Past the label's text is no longer the item.
    int textRight = p.label.left + 2 * kLabelPad + TextWidth(h, l, TextOf(h, l, row, 0));
    if (pt.x >= textRight) {
      ht->flags = LVHT_NOWHERE;
      return -1;
    }
  }
  // Catches the 2 pixels in front of the state area.
  if (where == LVHT_NOWHERE) {
    ht->flags = LVHT_NOWHERE;
    return -1;
  }
  ht->flags = where;
  ht->iItem = row;
  ht->iSubItem = sub ? col : 0;
  return row;
}

// ---- Painting ---------------------------------------------------------------------------------

void FillColor(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH br = CreateSolidBrush(c);
  FillRect(dc, &r, br);
  DeleteObject(br);
}

// Draws images, then background or highlight, then text. Column 0 places them by PartsOf, the same
// split that HitTest uses, so what is drawn and what can be clicked stay together.
void PaintCell(HWND h, List* l, HDC dc, int i, int col, const RECT& cell, COLORREF fg, COLORREF bg, bool selected,
               bool active) {
  bool fullRow = (l->exStyle & LVS_EX_FULLROWSELECT) != 0;
  RECT text = cell;
  if (col == 0) {
    Parts p = PartsOf(h, l, i);
    UINT stateImg = (StateRef(h, l, i) & LVIS_STATEIMAGEMASK) >> 12;
    int mid = (cell.top + cell.bottom) / 2;
    int cx = 0, cy = 0;
    if (l->stateList && stateImg && ImageList_GetIconSize(l->stateList, &cx, &cy)) {
      ImageList_Draw(l->stateList, static_cast<int>(stateImg), dc, p.state.left, mid - cy / 2, ILD_NORMAL);
    } else if (!l->stateList && (l->exStyle & LVS_EX_CHECKBOXES) && stateImg) {
      RECT b = {p.state.left, mid - kCheckSize / 2, p.state.left + kCheckSize, mid - kCheckSize / 2 + kCheckSize};
      DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (stateImg == kCheckChecked ? DFCS_CHECKED : 0));
    }
    // Owner-data lists have no stored image index to draw.
    if (l->small && !OwnerData(h) && ImageList_GetIconSize(l->small, &cx, &cy)) {
      int img = l->items[static_cast<size_t>(i)].image;
      if (img >= 0) ImageList_Draw(l->small, img, dc, p.icon.left, mid - cy / 2, ILD_NORMAL);
    }
    // From here on only the label is filled, so the highlight leaves check box and icon uncovered.
    text = p.label;
  }
  std::string scratch;
  const std::string& s = TextRef(h, l, i, col, scratch);
  COLORREF textC = fg;
  // Without full-row selection, the other columns are drawn as if the item were not selected.
  bool paintSel = selected && (fullRow || col == 0);
  if (paintSel) {
    RECT sel = text;
    if (!fullRow) {
      SIZE sz = {0, 0};
      GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &sz);
      // The highlight hugs the text plus its padding but stops at the edge of the column.
      sel.right = std::min(static_cast<int>(sel.right), static_cast<int>(sel.left) + 2 * kLabelPad + static_cast<int>(sz.cx));
    }
    FillColor(dc, sel, active ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
    textC = active ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg;
  } else if (bg != CLR_NONE) {
    FillColor(dc, text, bg);
  }
  int fmt = col < static_cast<int>(l->cols.size()) ? l->cols[static_cast<size_t>(col)].fmt : LVCFMT_LEFT;
  UINT align = (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT ? DT_RIGHT : (fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  if (col == 0) align = DT_LEFT;
  // Negative amounts shrink the rectangle, giving the text its inset: 2 pixels in column 0 and 6
  // elsewhere.
  ctl::Inflate(&text, col == 0 ? -kLabelPad : -kTextPad, 0);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, IsWindowEnabled(h) ? textC : GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &text, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintRow(HWND h, List* l, HDC dc, int i, LRESULT mode) {
  RECT row = RowRect(h, l, i);
  UINT state = StateRef(h, l, i);
  bool selected = (state & LVIS_SELECTED) || (state & LVIS_DROPHILITED);
  // A selection in a window without the focus is drawn only with LVS_SHOWSELALWAYS, but a drop
  // target is always highlighted.
  bool shown = selected && (l->focused || (state & LVIS_DROPHILITED) || (StyleOf(h) & LVS_SHOWSELALWAYS));
  bool active = l->focused || (state & LVIS_DROPHILITED);
  if (StyleOf(h) & LVS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT di = {};
    di.CtlType = ODT_LISTVIEW;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    di.itemID = static_cast<UINT>(i);
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) && l->focused ? ODS_FOCUS : 0);
    di.hwndItem = h;
    di.hDC = dc;
    di.rcItem = row;
    di.itemData = static_cast<ULONG_PTR>(ParamOf(h, l, i));
    // The parent draws the whole row; custom draw, cells and the focus frame are all skipped.
    SendMessageA(GetParent(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    return;
  }
  COLORREF fg = Fg(l), bg = l->textBk == CLR_NONE ? CLR_NONE : l->textBk;
  NMLVCUSTOMDRAW cd = {};
  LRESULT itemMode = CDRF_DODEFAULT;
  // The parent hears about single items only if its answer to the first paint stage asked for it.
  if (mode & CDRF_NOTIFYITEMDRAW) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = row;
    cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
    cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) | ((state & LVIS_FOCUSED) && l->focused ? CDIS_FOCUS : 0);
    cd.nmcd.lItemlParam = ParamOf(h, l, i);
    cd.clrText = fg;
    cd.clrTextBk = bg == CLR_NONE ? Bk(l) : bg;
    itemMode = ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    // The notification may have removed the item or the window, so both are checked before
    // anything more is read.
    if (!IsWindow(h) || !Valid(h, l, i)) return;
    if (itemMode & CDRF_SKIPDEFAULT) return;
    fg = cd.clrText;
    // A background the parent left at the list's own colour does not count as chosen, so bg keeps
    // its value and may stay "no fill".
    if (cd.clrTextBk != Bk(l)) bg = cd.clrTextBk;
  }
  for (int c = 0; c < static_cast<int>(l->cols.size()); ++c) {
    RECT cell = CellRect(h, l, i, c);
    // Columns scrolled out of sight cost neither a notification nor a text request.
    if (cell.right <= 0 || cell.left >= Client(h).right) continue;
    COLORREF cfg = fg, cbg = bg;
    if (itemMode & CDRF_NOTIFYSUBITEMDRAW) {
      // Each cell starts from a copy of the item's settings, so colours set for one cell do not
      // carry over to the next.
      NMLVCUSTOMDRAW sc = cd;
      sc.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      sc.nmcd.rc = cell;
      sc.iSubItem = c;
      LRESULT r = ctl::NotifyParentNM(h, &sc.nmcd.hdr, NM_CUSTOMDRAW);
      if (!IsWindow(h) || !Valid(h, l, i)) return;
      if (r & CDRF_SKIPDEFAULT) continue;
      cfg = sc.clrText;
      cbg = sc.clrTextBk != Bk(l) ? sc.clrTextBk : CLR_NONE;
    }
    PaintCell(h, l, dc, i, c, cell, cfg, cbg, shown, active);
  }
  // Drawn after the cells, since their fills would cover it.
  if ((state & LVIS_FOCUSED) && l->focused) {
    RECT fr = (l->exStyle & LVS_EX_FULLROWSELECT) ? row : PartsOf(h, l, i).label;
    DrawFocusRect(dc, &fr);
  }
  if (itemMode & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

void Paint(HWND h, List* l, HDC dc) {
  RECT client = Client(h);
  // WM_ERASEBKGND does nothing, so the whole background has to be filled here.
  FillColor(dc, client, Bk(l));
  HGDIOBJ oldFont = SelectObject(dc, ctl::FontOrDefault(l->font));
  NMLVCUSTOMDRAW cd = {};
  cd.nmcd.dwDrawStage = CDDS_PREPAINT;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = client;
  // The reply decides which later stages are announced. Owner-drawn lists get WM_DRAWITEM per row
  // instead.
  LRESULT mode = (StyleOf(h) & LVS_OWNERDRAWFIXED) ? 0 : ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  if (!IsWindow(h)) return;
  // One more than the whole rows, for the row cut off at the bottom.
  int page = CountPerPage(h, l) + 1;
  if (!(mode & CDRF_SKIPDEFAULT)) {
    for (int i = l->top; i < Count(h, l) && i < l->top + page && IsWindow(h); ++i) PaintRow(h, l, dc, i, mode);
  }
  if (!IsWindow(h)) return;
  if (l->exStyle & LVS_EX_GRIDLINES) {
    HBRUSH br = GetSysColorBrush(COLOR_BTNFACE);
    int ih = ItemHeight(h, l);
    int y0 = HeaderHeight(h, l);
    // Lines lie on the last pixel row of each item and go on below the items: a header of 20 and
    // rows of 17 give 36, 53 and so on.
    for (int y = y0 + ih - 1; y < client.bottom; y += ih) {
      RECT line = {client.left, y, client.right, y + 1};
      FillRect(dc, &line, br);
    }
    for (int c = 0, x = -l->scrollX; c < static_cast<int>(l->cols.size()); ++c) {
      // Moves on to the column's right edge first; the line takes the last pixel before it.
      x += l->cols[static_cast<size_t>(c)].cx;
      RECT line = {x - 1, y0, x, client.bottom};
      FillRect(dc, &line, br);
    }
  }
  if (mode & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
    ctl::NotifyParentNM(h, &cd.nmcd.hdr, NM_CUSTOMDRAW);
  }
  SelectObject(dc, oldFont);
}

// ---- Input ------------------------------------------------------------------------------------

bool StartsWith(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
    // Both bytes of a double-byte character must match exactly. The second one can have the value
    // of an ASCII letter, and ignoring case there would match a different character.
    if (IsDBCSLeadByte(a)) {
      if (a != b) return false;
      // Characters are typed one byte at a time, so a prefix may end in the middle of one; the
      // matching first byte is enough until the next arrives.
      if (i + 1 >= prefix.size()) return true;
      if (text[i + 1] != prefix[i + 1]) return false;
      ++i;
      continue;
    }
    if (a != b && tolower(a) != tolower(b)) return false;
  }
  return true;
}

// Moves the focus to item i as a key does: alone, extending from the mark with Shift, or
// focus only with Ctrl.
void MoveTo(HWND h, List* l, int i) {
  int n = Count(h, l);
  if (n == 0) return;
  // Lets callers step past either end: Up on the first item passes -1 and stays at 0.
  i = std::clamp(i, 0, n - 1);
  bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  // Without a valid mark there is nothing to extend from, and Shift acts like a plain move.
  if (!single && shift && Valid(h, l, l->mark)) {
    SelectRange(h, l, l->mark, i);
  } else if (!single && ctrl) {
    ChangeState(h, l, i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    SelectOnly(h, l, i);
  }
  if (IsWindow(h)) EnsureVisible(h, l, i, false);
}

void KeyDown(HWND h, List* l, WPARAM vk, LPARAM lp) {
  NMLVKEYDOWN kd = {};
  kd.wVKey = static_cast<WORD>(vk);
  kd.flags = static_cast<UINT>(HIWORD(lp));
  // The parent sees the key first, so count and focus are read only afterwards, when its handler
  // may have changed them.
  ctl::NotifyParentNM(h, &kd.hdr, LVN_KEYDOWN);
  if (!IsWindow(h)) return;
  int n = Count(h, l);
  int f = l->focus;
  int page = std::max(1, CountPerPage(h, l));
  switch (vk) {
    case VK_UP: MoveTo(h, l, f < 0 ? 0 : f - 1); break;
    // With no focused item f is -1, so Down goes to item 0, as Up does through its own test.
    case VK_DOWN: MoveTo(h, l, f + 1); break;
    case VK_HOME: MoveTo(h, l, 0); break;
    case VK_END: MoveTo(h, l, n - 1); break;
    // First goes to the top row shown, then back by a page less one row: with top 20 and a page of
    // 10, item 25 leads to 20, and from there to 11.
    case VK_PRIOR: MoveTo(h, l, f <= l->top ? f - page + 1 : l->top); break;
    case VK_NEXT: {
      // The mirror image for Page Down: with top 0 and a page of 10, item 3 leads to 9, and 9
      // leads to 18.
      int bottom = l->top + page - 1;
      MoveTo(h, l, f >= bottom ? f + page - 1 : bottom);
      break;
    }
    case VK_SPACE:
      if (!Valid(h, l, f)) break;
      // With check boxes the space bar toggles the box and leaves the selection alone.
      if (l->exStyle & LVS_EX_CHECKBOXES) {
        ToggleCheck(h, l, f);
      } else if (GetKeyState(VK_CONTROL) & 0x8000) {
        bool sel = (StateRef(h, l, f) & LVIS_SELECTED) != 0;
        SetState(h, l, f, sel ? 0 : LVIS_SELECTED, LVIS_SELECTED);
      } else if (!(StateRef(h, l, f) & LVIS_SELECTED)) {
        SetState(h, l, f, LVIS_SELECTED, LVIS_SELECTED);
      }
      break;
    case VK_RETURN: {
      NMHDR nm = {};
      ctl::NotifyParentNM(h, &nm, NM_RETURN);
      // Uses the current focus, not f, because the NM_RETURN handler may have moved it.
      if (IsWindow(h) && Valid(h, l, l->focus)) {
        NMITEMACTIVATE ia = {};
        ia.iItem = l->focus;
        ctl::NotifyParentNM(h, &ia.hdr, LVN_ITEMACTIVATE);
      }
      break;
    }
    case 'A':
      if ((GetKeyState(VK_CONTROL) & 0x8000) && !(StyleOf(h) & LVS_SINGLESEL)) SetState(h, l, -1, LVIS_SELECTED, LVIS_SELECTED);
      break;
    default: break;
  }
}

void Char(HWND h, List* l, WPARAM ch) {
  // Control characters and Ctrl combinations are commands, not text to search for.
  if (ch < 0x20 || ch == 0x7F || (GetKeyState(VK_CONTROL) & 0x8000)) return;
  if (ch == ' ' && l->search.empty()) return;  // the space bar selects or checks
  // Prefers the time of the key press that led to this character; a WM_CHAR that comes without a
  // key press uses its own time.
  LONG now = l->keyPending ? l->keyTime : GetMessageTime();
  l->keyPending = false;
  bool fresh = l->search.empty() || static_cast<LONG>(now - l->searchTime) > kSearchPause;
  l->searchTime = now;
  if (fresh) l->search.clear();
  l->search.push_back(static_cast<char>(ch));
  int n = Count(h, l);
  if (n == 0) return;
  // A new search starts after the focused item, so repeating a letter steps through the matches. A
  // longer prefix starts at the focused item, which may still match: on "beta" at 1, a new "b"
  // tries 2 first, while "be" tries 1.
  int start = std::max(l->focus, 0) + (fresh ? 1 : 0);
  for (int k = 0; k < n; ++k) {
    // Wraps round the end, so each item is tried once.
    int i = (start + k) % n;
    if (StartsWith(TextOf(h, l, i, 0), l->search)) {
      MoveTo(h, l, i);
      return;
    }
  }
}

LRESULT NotifyActivate(HWND h, UINT code, const LVHITTESTINFO& ht) {
  NMITEMACTIVATE ia = {};
  ia.iItem = ht.iItem;
  ia.iSubItem = ht.iSubItem;
  ia.ptAction = ht.pt;
  ia.uKeyFlags = ((GetKeyState(VK_SHIFT) & 0x8000) ? 0x4u : 0u) | ((GetKeyState(VK_CONTROL) & 0x8000) ? 0x1u : 0u);
  return ctl::NotifyParentNM(h, &ia.hdr, code);
}

LRESULT Mouse(HWND h, List* l, UINT msg, WPARAM wp, LPARAM lp) {
  LVHITTESTINFO ht = {};
  ht.pt = ctl::PointOf(lp);
  // Two tests serve different purposes: this one finds the cell to report in any column, while the
  // second decides whether the point counts as the item and may select it.
  HitTest(h, l, &ht, true);
  LVHITTESTINFO item = {};
  item.pt = ht.pt;
  int hit = HitTest(h, l, &item, false);
  bool single = (StyleOf(h) & LVS_SINGLESEL) != 0;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      // Taking the focus sends messages to the parent, which may destroy the window; hence the
      // check that follows.
      if (GetFocus() != h) SetFocus(h);
      if (!IsWindow(h)) return 0;
      bool left = msg == WM_LBUTTONDOWN;
      if (left && hit >= 0 && (item.flags & LVHT_ONITEMSTATEICON) && (l->exStyle & LVS_EX_CHECKBOXES)) {
        // A click on the box leaves selection and focus as they are.
        ToggleCheck(h, l, hit);
      } else if (hit >= 0) {
        if (left && !single && (wp & MK_CONTROL)) {
          bool sel = (StateRef(h, l, hit) & LVIS_SELECTED) != 0;
          // Ctrl toggles one item and leaves the others; the item also becomes the mark for a
          // later Shift click.
          ChangeState(h, l, hit, (sel ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          if (IsWindow(h)) l->mark = hit;
        } else if (left && !single && (wp & MK_SHIFT) && Valid(h, l, l->mark)) {
          SelectRange(h, l, l->mark, hit);
        } else if (!left && (StateRef(h, l, hit) & LVIS_SELECTED)) {
          ChangeState(h, l, hit, LVIS_FOCUSED, LVIS_FOCUSED);  // a right click keeps a multiple selection
        } else {
          SelectOnly(h, l, hit);
        }
      } else if (!(wp & (MK_CONTROL | MK_SHIFT))) {
        // A click beside the items clears the selection.
        for (int k = 0; k < Count(h, l) && IsWindow(h); ++k)
          if (StateRef(h, l, k) & LVIS_SELECTED) ChangeState(h, l, k, 0, LVIS_SELECTED);
      }
      if (!IsWindow(h)) return 0;
      if (!left) {
        // A parent that answers nonzero has handled the click; otherwise the list sends itself
        // WM_CONTEXTMENU, whose point is in screen coordinates.
        if (!NotifyActivate(h, NM_RCLICK, hit >= 0 ? ht : item) && IsWindow(h)) {
          POINT s = ht.pt;
          ClientToScreen(h, &s);
          SendMessageA(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(s.x, s.y));
        }
        return 0;
      }
      // The cell test may find a row where the item test did not, as beside a short label. The
      // item is then reported as -1, with the column kept.
      if (hit < 0) ht.iItem = -1;
      NotifyActivate(h, NM_CLICK, ht);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if (hit < 0) ht.iItem = -1;
      NotifyActivate(h, NM_DBLCLK, ht);
      if (IsWindow(h) && hit >= 0) NotifyActivate(h, LVN_ITEMACTIVATE, ht);
      return 0;
    case WM_RBUTTONDBLCLK:
      if (hit < 0) ht.iItem = -1;
      NotifyActivate(h, NM_RDBLCLK, ht);
      return 0;
    default: return 0;
  }
}

// The header's notifications: clicks become LVN_COLUMNCLICK; the rest reach the list's parent
// as the header sent them; width changes relayout the rows.
LRESULT HeaderNotify(HWND h, List* l, WPARAM wp, NMHDR* hdr) {
  auto* nm = reinterpret_cast<NMHEADERA*>(hdr);
  HWND parent = GetParent(h);
  switch (hdr->code) {
    case HDN_ITEMCLICKA:
      // The clicked column travels in iSubItem, with -1 as the item.
      NotifyLV(h, LVN_COLUMNCLICK, -1, nm->iItem, 0, 0, 0, 0);
      return 0;
    case HDN_ITEMCHANGEDA: {
      if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 && nm->iItem < static_cast<int>(l->cols.size())) {
        // The header already has this width, so it is stored without being sent back through
        // SyncHeaderItem.
        l->cols[static_cast<size_t>(nm->iItem)].cx = nm->pitem->cxy;
        Relayout(h, l);
      }
      return parent ? SendMessageA(parent, WM_NOTIFY, wp, reinterpret_cast<LPARAM>(hdr)) : 0;
    }
    case HDN_DIVIDERDBLCLICKA: {
      // The parent hears of the double click before the column is fitted, and its answer is what
      // the header gets.
      LRESULT r = parent ? SendMessageA(parent, WM_NOTIFY, wp, reinterpret_cast<LPARAM>(hdr)) : 0;
      if (IsWindow(h)) SetColumnWidth(h, l, nm->iItem, LVSCW_AUTOSIZE);
      return r;
    }
    default: return parent ? SendMessageA(parent, WM_NOTIFY, wp, reinterpret_cast<LPARAM>(hdr)) : 0;
  }
}

void CreateHeader(HWND h, List* l) {
  // Created without a size; LayoutHeader gives it its place on the next Relayout.
  DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
  if (!(StyleOf(h) & LVS_NOSORTHEADER)) hs |= HDS_BUTTONS;
  if (!(StyleOf(h) & LVS_NOCOLUMNHEADER)) hs |= WS_VISIBLE;
  l->header = CreateWindowExA(0, WC_HEADERA, "", hs, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
  if (l->header) SendMessageA(l->header, WM_SETFONT, reinterpret_cast<WPARAM>(l->font), FALSE);
}

LRESULT ListMessage(HWND h, List* l, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_CREATE:
      // The header must exist before Relayout can place it.
      CreateHeader(h, l);
      Relayout(h, l);
      return 0;
    case WM_DESTROY:
      // Owners free their item data on LVN_DELETEITEM.
      if (!OwnerData(h))
        for (int i = 0; i < static_cast<int>(l->items.size()); ++i)
          NotifyLV(h, LVN_DELETEITEM, i, 0, 0, 0, 0, l->items[static_cast<size_t>(i)].param);
      return 0;
    // Inside a dialog this brings arrow keys and typed characters to the list instead of having
    // the dialog handle them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      l->font = reinterpret_cast<HFONT>(wp);
      l->itemHeight = 0;
      if (l->header) SendMessageA(l->header, WM_SETFONT, wp, lp);
      Relayout(h, l);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(l->font);
    case WM_SIZE: Relayout(h, l); return 0;
    case WM_STYLECHANGED:
      l->itemHeight = 0;
      if (l->header) {
        LONG hs = GetWindowLongA(l->header, GWL_STYLE);
        // The header's button style follows the list's style, which may have been changed after
        // creation.
        hs = (StyleOf(h) & LVS_NOSORTHEADER) ? (hs & ~HDS_BUTTONS) : (hs | HDS_BUTTONS);
        SetWindowLongA(l->header, GWL_STYLE, hs);
        ShowWindow(l->header, (StyleOf(h) & LVS_NOCOLUMNHEADER) ? SW_HIDE : SW_SHOW);
      }
      Relayout(h, l);
      return 0;
    case WM_SETREDRAW:
      // Changes made while drawing was off show as soon as it comes back on.
      DefWindowProcA(h, msg, wp, lp);
      if (wp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      Paint(h, l, ps.dc());
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      l->focused = msg == WM_SETFOCUS;
      // The selection's colour, and whether it shows at all, depends on the focus, so all rows are
      // redrawn.
      InvalidateRect(h, nullptr, TRUE);
      NMHDR nm = {};
      ctl::NotifyParentNM(h, &nm, l->focused ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_KEYDOWN:
      // Remembered for the WM_CHAR that may follow, so type-ahead measures pauses between key
      // presses.
      l->keyTime = GetMessageTime();
      l->keyPending = true;
      KeyDown(h, l, wp, lp);
      return 0;
    case WM_CHAR: Char(h, l, wp); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return Mouse(h, l, msg, wp, lp);
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr && l->header && hdr->hwndFrom == l->header) return HeaderNotify(h, l, wp, hdr);
      return 0;
    }
    case WM_VSCROLL: {
      int page = std::max(1, CountPerPage(h, l));
      int top = l->top;
      switch (LOWORD(wp)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_TOP: top = 0; break;
        // Deliberately beyond the last page; Relayout clamps it.
        case SB_BOTTOM: top = Count(h, l); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          // The message carries only 16 bits of the position, so the full tracking position is
          // requested and wParam is just the fallback.
          SCROLLINFO si = {sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          top = GetScrollInfo(h, SB_VERT, &si) ? si.nTrackPos : static_cast<int>(HIWORD(wp));
          break;
        }
        default: break;
      }
      l->top = top;
      Relayout(h, l);
      return 0;
    }
    case WM_HSCROLL: {
      int x = l->scrollX;
      int pageW = std::max(1, static_cast<int>(Client(h).right));
      switch (LOWORD(wp)) {
        case SB_LINELEFT: x -= 16; break;
        case SB_LINERIGHT: x += 16; break;
        case SB_PAGELEFT: x -= pageW; break;
        case SB_PAGERIGHT: x += pageW; break;
        case SB_LEFT: x = 0; break;
        case SB_RIGHT: x = TotalWidth(l); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si = {sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          x = GetScrollInfo(h, SB_HORZ, &si) ? si.nTrackPos : static_cast<int>(HIWORD(wp));
          break;
        }
        default: break;
      }
      l->scrollX = x;
      Relayout(h, l);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch moves three rows: a delta of 120 lowers the top by 3, and -240 raises it by 6.
      l->top -= 3 * (GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA);
      Relayout(h, l);
      return 0;

    case LVM_GETBKCOLOR: return static_cast<LRESULT>(Bk(l));
    case LVM_SETBKCOLOR:
      l->bk = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(Fg(l));
    case LVM_SETTEXTCOLOR:
      l->text = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(l->textBk == CLR_NONE ? Bk(l) : l->textBk);
    case LVM_SETTEXTBKCOLOR:
      l->textBk = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wp == LVSIL_SMALL ? l->small : wp == LVSIL_STATE ? l->stateList : l->normal);
    case LVM_SETIMAGELIST: {
      // An unknown kind of list yields no slot, and the call returns 0 without changing anything.
      HIMAGELIST* slot = wp == LVSIL_SMALL ? &l->small : wp == LVSIL_STATE ? &l->stateList : wp == LVSIL_NORMAL ? &l->normal : nullptr;
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lp);
      l->itemHeight = 0;
      Relayout(h, l);
      // The replaced image list is handed back to the caller, not destroyed.
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT: return Count(h, l);
    case LVM_SETITEMCOUNT:
      // Without LVS_OWNERDATA the count is just a hint: nothing changes and the call still
      // succeeds.
      if (OwnerData(h)) {
        int n = std::max(0, static_cast<int>(wp));
        l->ownerCount = n;
        // Items that remain keep their states; added ones start with an unchecked box if check
        // boxes are on.
        l->ownerStates.resize(static_cast<size_t>(n), (l->exStyle & LVS_EX_CHECKBOXES) ? INDEXTOSTATEIMAGEMASK(kCheckUnchecked) : 0);
        if (l->focus >= n) l->focus = -1;
        if (l->mark >= n) l->mark = -1;
        Relayout(h, l);
      }
      return TRUE;
    case LVM_GETITEMA: return GetItem(h, l, reinterpret_cast<LVITEMA*>(lp));
    case LVM_SETITEMA: return SetItem(h, l, reinterpret_cast<const LVITEMA*>(lp));
    case LVM_INSERTITEMA: return Insert(h, l, reinterpret_cast<const LVITEMA*>(lp));
    case LVM_DELETEITEM: return Delete(h, l, static_cast<int>(wp));
    case LVM_DELETEALLITEMS: return DeleteAll(h, l);
    case LVM_GETNEXTITEM: return NextItem(h, l, static_cast<int>(wp), LOWORD(lp));
    case LVM_FINDITEMA: return Find(h, l, static_cast<int>(wp), reinterpret_cast<const LVFINDINFOA*>(lp));
    case LVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      int i = static_cast<int>(wp);
      if (!rc || !Valid(h, l, i)) return FALSE;
      Parts p = PartsOf(h, l, i);
      // The rectangle carries the request in: its left field names the part wanted and is then
      // overwritten by the answer.
      switch (rc->left) {
        case LVIR_ICON: *rc = p.icon; break;
        case LVIR_LABEL: *rc = p.label; break;
        case LVIR_SELECTBOUNDS: {
          RECT r = RowRect(h, l, i);
          if (!(l->exStyle & LVS_EX_FULLROWSELECT)) r.right = p.label.right;
          // The selectable bounds begin after the state area, so a check box is not part of them.
          r.left = p.state.right;
          *rc = r;
          break;
        }
        default: *rc = RowRect(h, l, i); break;
      }
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lp);
      int i = static_cast<int>(wp);
      // The subitem comes in rc->top. Subitem 0 is accepted even without columns, hence the
      // minimum of 1.
      if (!rc || !Valid(h, l, i) || rc->top < 0 || rc->top >= static_cast<int>(std::max<size_t>(l->cols.size(), 1))) return FALSE;
      int sub = rc->top, code = rc->left;
      if (sub == 0 && code == LVIR_BOUNDS) {
        *rc = RowRect(h, l, i);  // subitem 0's bounds are the whole row
      } else if (sub == 0) {
        Parts p = PartsOf(h, l, i);
        *rc = code == LVIR_ICON ? p.icon : p.label;
      } else {
        RECT c = CellRect(h, l, i, sub);
        // Only column 0 has icons, so the others answer with an empty strip at their left edge.
        if (code == LVIR_ICON) c.right = c.left;
        *rc = c;
      }
      return TRUE;
    }
    case LVM_GETSTRINGWIDTHA: return lp ? TextWidth(h, l, reinterpret_cast<LPCSTR>(lp)) : 0;
    case LVM_HITTEST: {
      auto* ht = reinterpret_cast<LVHITTESTINFO*>(lp);
      return ht ? HitTest(h, l, ht, false) : -1;
    }
    case LVM_SUBITEMHITTEST: {
      auto* ht = reinterpret_cast<LVHITTESTINFO*>(lp);
      return ht ? HitTest(h, l, ht, true) : -1;
    }
    case LVM_ENSUREVISIBLE:
      if (!Valid(h, l, static_cast<int>(wp))) return FALSE;
      EnsureVisible(h, l, static_cast<int>(wp), lp != 0);
      return TRUE;
    case LVM_SCROLL: {
      int dy = static_cast<int>(lp);
      // The distance comes in pixels: with rows of 17, 20 scrolls 2 rows and -20 scrolls -2.
      int ih = ItemHeight(h, l);
      // Rows move whole: a partial row rounds away from zero.
      int rows = dy >= 0 ? (dy + ih - 1) / ih : -((-dy + ih - 1) / ih);
      l->top += rows;
      l->scrollX += static_cast<int>(wp);
      Relayout(h, l);
      return TRUE;
    }
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: {
      int first = static_cast<int>(wp);
      int last = msg == LVM_UPDATE ? first : static_cast<int>(lp);
      // Clamped at both ends, so a range reaching outside the list invalidates only real items.
      for (int i = std::max(first, 0); i <= last && i < Count(h, l); ++i) InvalidateItem(h, l, i);
      return TRUE;
    }
    case LVM_GETCOLUMNA: {
      auto* c = reinterpret_cast<LVCOLUMNA*>(lp);
      int col = static_cast<int>(wp);
      if (!c || col < 0 || col >= static_cast<int>(l->cols.size())) return FALSE;
      const Column& k = l->cols[static_cast<size_t>(col)];
      if (c->mask & LVCF_FMT) c->fmt = k.fmt;
      if (c->mask & LVCF_WIDTH) c->cx = k.cx;
      if (c->mask & LVCF_SUBITEM) c->iSubItem = col;
      if (c->mask & LVCF_IMAGE) c->iImage = k.image;
      // Columns are shown in index order, so the position is the index.
      if (c->mask & LVCF_ORDER) c->iOrder = col;
      if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) {
        size_t n = std::min(k.text.size(), static_cast<size_t>(c->cchTextMax - 1));
        memcpy(c->pszText, k.text.data(), n);
        c->pszText[n] = '\0';
      }
      return TRUE;
    }
    case LVM_SETCOLUMNA: {
      auto* c = reinterpret_cast<const LVCOLUMNA*>(lp);
      int col = static_cast<int>(wp);
      if (!c || col < 0 || col >= static_cast<int>(l->cols.size())) return FALSE;
      ApplyColumn(&l->cols[static_cast<size_t>(col)], c);
      SyncHeaderItem(l, col, false);
      Relayout(h, l);
      return TRUE;
    }
    case LVM_INSERTCOLUMNA: {
      auto* c = reinterpret_cast<const LVCOLUMNA*>(lp);
      if (!c) return -1;
      // An index beyond the end appends the column.
      int col = std::clamp(static_cast<int>(wp), 0, static_cast<int>(l->cols.size()));
      Column k;
      ApplyColumn(&k, c);
      if (col == 0) k.fmt = (k.fmt & ~LVCFMT_JUSTIFYMASK) | LVCFMT_LEFT;  // column 0 is always left aligned
      l->cols.insert(l->cols.begin() + col, k);
      // Subitems follow their columns: texts at and after the new column move one place right.
      if (col > 0 && col < static_cast<int>(l->cols.size()) - 1)
        for (Item& it : l->items)
          if (static_cast<int>(it.texts.size()) > col) {
            // Both vectors get the new entry, or flags and texts would no longer belong together.
            it.texts.insert(it.texts.begin() + col, std::string());
            it.callback.insert(it.callback.begin() + col, false);
          }
      SyncHeaderItem(l, col, true);
      Relayout(h, l);
      return col;
    }
    case LVM_DELETECOLUMN: {
      int col = static_cast<int>(wp);
      if (col < 0 || col >= static_cast<int>(l->cols.size())) return FALSE;
      l->cols.erase(l->cols.begin() + col);
      if (col > 0)
        for (Item& it : l->items)
          if (static_cast<int>(it.texts.size()) > col) {
            // The flag goes along with its text, as on insertion.
            it.texts.erase(it.texts.begin() + col);
            it.callback.erase(it.callback.begin() + col);
          }
      if (l->header) SendMessageA(l->header, HDM_DELETEITEM, static_cast<WPARAM>(col), 0);
      Relayout(h, l);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      int col = static_cast<int>(wp);
      return col >= 0 && col < static_cast<int>(l->cols.size()) ? l->cols[static_cast<size_t>(col)].cx : 0;
    }
    // The width is read as a signed 16-bit value, so that the negative autosize codes survive.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(h, l, static_cast<int>(wp), static_cast<int>(static_cast<short>(LOWORD(lp))));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(l->header);
    case LVM_GETTOPINDEX: return l->top;
    case LVM_GETCOUNTPERPAGE: return CountPerPage(h, l);
    case LVM_SETITEMSTATE: {
      auto* it = reinterpret_cast<const LVITEMA*>(lp);
      if (!it) return FALSE;
      int i = static_cast<int>(wp);
      // An index of -1 reaches SetState unchanged and applies to every item.
      return SetState(h, l, i, it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE: {
      int i = static_cast<int>(wp);
      return Valid(h, l, i) ? (StateRef(h, l, i) & static_cast<UINT>(lp)) : 0;
    }
    case LVM_GETITEMTEXTA: {
      auto* it = reinterpret_cast<LVITEMA*>(lp);
      int i = static_cast<int>(wp);
      if (!it || !Valid(h, l, i) || !it->pszText || it->cchTextMax <= 0) return 0;
      std::string s = TextOf(h, l, i, it->iSubItem);
      size_t n = std::min(s.size(), static_cast<size_t>(it->cchTextMax - 1));
      memcpy(it->pszText, s.data(), n);
      it->pszText[n] = '\0';
      // The number of characters copied, without the terminator, so a short buffer yields the
      // shortened length.
      return static_cast<LRESULT>(n);
    }
    case LVM_SETITEMTEXTA: {
      auto* it = reinterpret_cast<const LVITEMA*>(lp);
      int i = static_cast<int>(wp);
      if (!it || !Valid(h, l, i) || OwnerData(h) || it->iSubItem < 0) return FALSE;
      SetText(&l->items[static_cast<size_t>(i)], it->iSubItem, it->pszText);
      InvalidateItem(h, l, i);
      return TRUE;
    }
    case LVM_SORTITEMS: return Sort(h, l, reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp), false);
    case LVM_SORTITEMSEX: return Sort(h, l, reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp), true);
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      // No running count is kept, so each call walks the whole list.
      for (int i = 0; i < Count(h, l); ++i) n += (StateRef(h, l, i) & LVIS_SELECTED) != 0;
      return n;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = l->exStyle;
      // A mask of 0 means all bits. From old style 0x20, a mask of 1 with value 1 gives 0x21,
      // while a mask of 0 with value 1 gives 0x01.
      DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
      l->exStyle = (old & ~mask) | (static_cast<DWORD>(lp) & mask);
      // Only the moment of switching counts, so setting the style again keeps existing checks.
      // These states are written directly, without notifying the parent.
      if ((l->exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        // Turning check boxes on gives every item an unchecked box.
        for (int i = 0; i < Count(h, l); ++i)
          if (!(StateRef(h, l, i) & LVIS_STATEIMAGEMASK)) StateRef(h, l, i) |= INDEXTOSTATEIMAGEMASK(kCheckUnchecked);
      } else if (!(l->exStyle & LVS_EX_CHECKBOXES) && (old & LVS_EX_CHECKBOXES) && !l->stateList) {
        // Clears the box images when check boxes go off; with a state image list the numbers stay,
        // because they then select its images.
        for (int i = 0; i < Count(h, l); ++i) StateRef(h, l, i) &= ~static_cast<UINT>(LVIS_STATEIMAGEMASK);
      }
      l->itemHeight = 0;
      Relayout(h, l);
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(l->exStyle);
    case LVM_GETSELECTIONMARK: return l->mark;
    case LVM_SETSELECTIONMARK: {
      int old = l->mark;
      // An invalid index removes the mark instead of being stored.
      l->mark = Valid(h, l, static_cast<int>(lp)) ? static_cast<int>(lp) : -1;
      return old;
    }
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC ListProc = ctl::StateProc<List, ListMessage>;

}  // namespace

// Without CS_DBLCLKS the window would get no double-click messages, and Mouse could not report
// NM_DBLCLK or activate an item.
void RegisterListCtrlClass() {
  ctl::RegisterClass(WC_LISTVIEWA, ListProc, CS_DBLCLKS, IDC_ARROW, nullptr);
}
