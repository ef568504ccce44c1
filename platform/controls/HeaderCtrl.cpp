// The header control (WC_HEADER): a row of column titles with text, sort arrows and images,
// resized by dragging a divider (HDN_BEGINTRACK / TRACK / ENDTRACK, then ITEMCHANGING /
// ITEMCHANGED), clicked (HDN_ITEMCLICK), divider double-clicked (HDN_DIVIDERDBLCLICK); placed by
// its owner through HDM_LAYOUT.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define ODT_HEADER 100

namespace {

constexpr int kDividerGrip = 4;  // pixels each side of a divider that start a resize
constexpr int kTextPad = 6;      // text inset from the item's edges
constexpr int kArrowSize = 8;    // the sort arrow's width

// One column. Messages and notifications name it by its index in Header::items, and its position
// follows from the widths before it, so inserting or deleting an item moves every later one. Its
// width stays zero until HDI_WIDTH sets one.
struct Item {
  std::string text;
  // Set when the caller passed LPSTR_TEXTCALLBACKA as the text; the text member is then empty.
  bool textCallback = false;
  int cxy = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM param = 0;
  int image = 0;
  // Stored and handed back through HDI_BITMAP; the control does not delete it.
  HBITMAP bitmap = nullptr;
};

// Track resizes at a divider and Press holds an item down as a button. Both run with the mouse
// captured, and both return to None on button release, on loss of capture or when an item is
// deleted.
enum class Drag { None, Track, Press };

// The state of one header window, passed to HeaderMessage with each message. The drag member says
// whether dragItem, dragOffset, trackWidth and pressedIn mean anything: they keep their old values
// after a drag ends, so test drag first.
struct Header : ctl::ControlState {
  std::vector<Item> items;
  // The handle from WM_SETFONT, borrowed from the sender; while null, painting uses the default
  // that ctl::FontOrDefault picks.
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  Drag drag = Drag::None;
  int dragItem = -1;
  int dragOffset = 0;   // the pointer's distance from the divider when tracking began
  int trackWidth = 0;   // the width shown while tracking without full drag
  bool pressedIn = false;
};

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// Sums the widths before item i, so positions are never stored and cannot go stale. With widths
// 50, 0 and 80, items 1 and 2 both start at 50.
int Left(const Header* d, int i) {
  int x = 0;
  for (int k = 0; k < i; ++k) x += d->items[static_cast<size_t>(k)].cxy;
  return x;
}

// The item spans the full client height and may reach past the client's right edge. The caller
// must have checked i against Count.
RECT ItemRect(HWND h, const Header* d, int i) {
  RECT rc;
  GetClientRect(h, &rc);
  rc.left = Left(d, i);
  rc.right = rc.left + d->items[static_cast<size_t>(i)].cxy;
  return rc;
}

int Count(const Header* d) { return static_cast<int>(d->items.size()); }

// Returns HHT_ flags for a client point and sets item to the index hit, or to -1 outside the
// client area and past the last item. Callers may index items with the result only after seeing a
// divider or header flag.
UINT HitTest(HWND h, const Header* d, POINT pt, int* item) {
  RECT rc;
  GetClientRect(h, &rc);
  *item = -1;
  UINT f = 0;
  if (pt.x < rc.left) f |= HHT_TOLEFT;
  if (pt.x >= rc.right) f |= HHT_TORIGHT;
  if (pt.y < rc.top) f |= HHT_ABOVE;
  if (pt.y >= rc.bottom) f |= HHT_BELOW;
  // Outside flags can combine: in a 200 by 20 client, the point (-3, 25) gives HHT_TOLEFT |
  // HHT_BELOW.
  if (f) return f;
  // Dividers first: the grip straddles each item's right edge. A zero-width item hides under
  // its left neighbour's divider, reached from the right side of it (HHT_ONDIVOPEN).
  for (int i = Count(d) - 1; i >= 0; --i) {
    int right = Left(d, i) + d->items[static_cast<size_t>(i)].cxy;
    // The range is half open: a divider at 100 is gripped from 96 to 103.
    if (pt.x >= right - kDividerGrip && pt.x < right + kDividerGrip) {
      if (d->items[static_cast<size_t>(i)].cxy == 0 && pt.x >= right) {
        *item = i;
        return HHT_ONDIVOPEN;
      }
      // Prefer the left item of two that share the divider, unless the right one is hidden.
      *item = i;
      return HHT_ONDIVIDER;
    }
  }
  for (int i = 0; i < Count(d); ++i) {
    RECT r = ItemRect(h, d, i);
    if (pt.x >= r.left && pt.x < r.right) {
      *item = i;
      return HHT_ONHEADER;
    }
  }
  // Inside the client area but right of the last item.
  return HHT_NOWHERE;
}

std::string TextOf(HWND h, const Header* d, int i) {
  const Item& it = d->items[static_cast<size_t>(i)];
  if (!it.textCallback) return it.text;
  // The owner supplies the text (HDN_GETDISPINFO is not used by our callers: show it empty).
  (void)h;
  return std::string();
}

// Notifications of one item; the item data (when given) rides along as pitem.
LRESULT Notify(HWND h, UINT code, int item, int button, HDITEMA* pitem) {
  NMHEADERA nm = {};
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = pitem;
  // The parent's answer comes back to the caller. For the changing, begin-track and track codes a
  // nonzero answer means refusal or stop; the other callers ignore it.
  return ctl::NotifyParentNM(h, &nm.hdr, code);
}

// Changes the width of item i as the user drags, with HDN_ITEMCHANGING / HDN_ITEMCHANGED.
void ChangeWidth(HWND h, Header* d, int i, int cxy) {
  // An unchanged width sends no notifications, so mouse jitter does not flood the parent.
  if (i < 0 || i >= Count(d) || d->items[static_cast<size_t>(i)].cxy == cxy) return;
  HDITEMA hi = {};
  hi.mask = HDI_WIDTH;
  hi.cxy = cxy;
  // The parent may refuse, or destroy the window inside its handler; in both cases d is left
  // alone. The index is tested again next because the handler may also have deleted items.
  if (Notify(h, HDN_ITEMCHANGINGA, i, 0, &hi) || !IsWindow(h)) return;
  if (i >= Count(d)) return;
  // Takes the width from hi, not from the parameter, so the parent can adjust it while handling
  // HDN_ITEMCHANGING. If it writes -5, the item gets 0.
  d->items[static_cast<size_t>(i)].cxy = std::max(0, hi.cxy);
  InvalidateRect(h, nullptr, TRUE);
  // Reports the width really stored, after the parent's adjustment and the clamp.
  hi.cxy = d->items[static_cast<size_t>(i)].cxy;
  Notify(h, HDN_ITEMCHANGEDA, i, 0, &hi);
}

// Fills the background, then draws the items left to right, each either by the parent
// (HDF_OWNERDRAW) or here as edge, image, text and arrow. The rectangle tr starts as the item's
// inner area and shrinks as image and arrow take their share, so the order of these steps fixes
// the layout.
void Paint(HWND h, Header* d, HDC dc) {
  RECT client;
  GetClientRect(h, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ oldFont = SelectObject(dc, ctl::FontOrDefault(d->font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int x = 0;
  for (int i = 0; i < Count(d); ++i) {
    const Item& it = d->items[static_cast<size_t>(i)];
    RECT r = ItemRect(h, d, i);
    x = r.right;
    // Zero-width items draw nothing; x has already moved on, so the filler after the last item
    // still starts in the right place.
    if (r.right <= r.left) continue;
    // The item looks pressed only while the pointer is over it; pressedIn follows the pointer
    // during the drag.
    bool pressed = d->drag == Drag::Press && d->dragItem == i && d->pressedIn;
    if (it.fmt & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT di = {};
      di.CtlType = ODT_HEADER;
      di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
      di.itemID = static_cast<UINT>(i);
      di.itemAction = ODA_DRAWENTIRE;
      di.itemState = pressed ? ODS_SELECTED : 0;
      di.hwndItem = h;
      di.hDC = dc;
      di.rcItem = r;
      di.itemData = static_cast<ULONG_PTR>(it.param);
      SendMessageA(GetParent(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      // The parent's handler may have destroyed the window, so neither d nor the window is used
      // after that.
      if (!IsWindow(h)) return;
      continue;
    }
    RECT edge = r;
    DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_SOFT);
    RECT tr = r;
    ctl::Inflate(&tr, -kTextPad, 0);
    // Shifts the contents one pixel right and down, to go with the sunken edge.
    if (pressed) ctl::Offset(&tr, 1, 1);
    int cx = 0, cy = 0;
    // The image is left out unless the inner area is wider than it, so it never spills into a
    // neighbouring column.
    if ((it.fmt & HDF_IMAGE) && d->images && ImageList_GetIconSize(d->images, &cx, &cy) && tr.right - tr.left > cx) {
      int iy = (r.top + r.bottom - cy) / 2;
      if (it.fmt & HDF_BITMAP_ON_RIGHT) {
        ImageList_Draw(d->images, it.image, dc, tr.right - cx, iy, ILD_NORMAL);
        tr.right -= cx + 2;
      } else {
        ImageList_Draw(d->images, it.image, dc, tr.left, iy, ILD_NORMAL);
        tr.left += cx + 2;
      }
    }
    bool arrow = (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
    // Reserves the arrow's room before the text is drawn, so long text ends in an ellipsis instead
    // of running under it. For an item ending at 100, tr.right goes from 94 to 80 and the arrow
    // covers 83 to 90.
    if (arrow) tr.right -= kArrowSize + kTextPad;
    UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
    std::string text = TextOf(h, d, i);
    // An item with neither string, image nor bitmap flag still shows its text, so a format of
    // plain HDF_LEFT works.
    if ((it.fmt & HDF_STRING) || !(it.fmt & (HDF_IMAGE | HDF_BITMAP)))
      DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr,
                align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (arrow && tr.right > tr.left) {
      // A small filled triangle at the right: pointing up for ascending.
      int ax = tr.right + kTextPad / 2;
      int my = (r.top + r.bottom) / 2;
      bool up = (it.fmt & HDF_SORTUP) != 0;
      HBRUSH br = GetSysColorBrush(COLOR_BTNSHADOW);
      // Four one-pixel rows, 2, 4, 6 and 8 pixels wide. For the up arrow they run downwards from
      // the tip, for the down arrow upwards.
      for (int k = 0; k < kArrowSize / 2; ++k) {
        int row = up ? my - 2 + k : my + 2 - k;
        RECT line = {ax + kArrowSize / 2 - k - 1, row, ax + kArrowSize / 2 + k + 1, row + 1};
        FillRect(dc, &line, br);
      }
    }
  }
  // The space after the last item is a blank button, as in the classic look.
  if (x < client.right) {
    // Two pixels too wide on purpose: the raised right edge falls outside the client area and is
    // clipped.
    RECT rest = {x, client.top, client.right + 2, client.bottom};
    DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  SelectObject(dc, oldFont);
}

// Measures with the control's font, so the height follows WM_SETFONT. A 13-pixel line gives 19.
int HeightOf(HWND h, Header* d) {
  ctl::ClientDC dc(h, d->font);
  return ctl::LineHeight(dc.dc()) + 6;
}

// Fills just the fields the caller's mask asks for. HDI_ORDER reports the index itself, because
// items are shown in index order.
void CopyOut(HWND h, const Header* d, int i, HDITEMA* out) {
  const Item& it = d->items[static_cast<size_t>(i)];
  if (out->mask & HDI_WIDTH) out->cxy = it.cxy;
  if (out->mask & HDI_FORMAT) out->fmt = it.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = it.param;
  if (out->mask & HDI_IMAGE) out->iImage = it.image;
  if (out->mask & HDI_BITMAP) out->hbm = it.bitmap;
  if (out->mask & HDI_ORDER) out->iOrder = i;
  if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
    std::string s = TextOf(h, d, i);
    // Leaves room for the terminator: with cchTextMax 5, "Weight" comes back as "Weig".
    size_t k = std::min(s.size(), static_cast<size_t>(out->cchTextMax - 1));
    memcpy(out->pszText, s.data(), k);
    out->pszText[k] = '\0';
  }
}

// Stores just the fields named in the mask, so one property can be set without touching the
// others. A negative width becomes 0.
void CopyIn(Item* it, const HDITEMA& in) {
  if (in.mask & HDI_WIDTH) it->cxy = std::max(0, in.cxy);
  if (in.mask & HDI_FORMAT) it->fmt = in.fmt;
  if (in.mask & HDI_LPARAM) it->param = in.lParam;
  if (in.mask & HDI_IMAGE) it->image = in.iImage;
  if (in.mask & HDI_BITMAP) it->bitmap = in.hbm;
  if (in.mask & HDI_TEXT) {
    // The callback marker is a pointer value of -1, not a string, so it must be recognised before
    // the text is read. A null pointer clears the text.
    it->textCallback = in.pszText == LPSTR_TEXTCALLBACKA;
    it->text = (!it->textCallback && in.pszText) ? in.pszText : "";
  }
}

// Runs the drag from button down to button up. Every notification may re-enter the control or
// destroy it, which is why state is copied to locals and IsWindow is tested before d is used
// again.
LRESULT Mouse(HWND h, Header* d, UINT msg, WPARAM, LPARAM lp) {
  POINT pt = ctl::PointOf(lp);
  int item = -1;
  switch (msg) {
    case WM_LBUTTONDOWN: {
      UINT f = HitTest(h, d, pt, &item);
      if (f & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        HDITEMA hi = {};
        hi.mask = HDI_WIDTH;
        hi.cxy = d->items[static_cast<size_t>(item)].cxy;
        // The parent can refuse the resize here, before any drag state is set or the mouse
        // captured.
        if (Notify(h, HDN_BEGINTRACKA, item, 0, &hi) || !IsWindow(h)) return 0;
        d->drag = Drag::Track;
        d->dragItem = item;
        // Keeps the divider from jumping to the pointer. Pressing at 98 on item 0's divider at 100
        // gives -2; moving to 120 then gives a width of 122.
        d->dragOffset = pt.x - (Left(d, item) + d->items[static_cast<size_t>(item)].cxy);
        d->trackWidth = d->items[static_cast<size_t>(item)].cxy;
        SetCapture(h);
      } else if ((f & HHT_ONHEADER) && (StyleOf(h) & HDS_BUTTONS)) {
        // Items act as buttons only with HDS_BUTTONS; without it a press starts nothing and no
        // HDN_ITEMCLICK follows.
        d->drag = Drag::Press;
        d->dragItem = item;
        d->pressedIn = true;
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->drag == Drag::Track && d->dragItem < Count(d)) {
        // Dragging left past the item's start stops at width 0.
        int w = std::max(0, pt.x - d->dragOffset - Left(d, d->dragItem));
        if (w == d->trackWidth) return 0;
        d->trackWidth = w;
        HDITEMA hi = {};
        hi.mask = HDI_WIDTH;
        hi.cxy = w;
        if (StyleOf(h) & HDS_FULLDRAG) {
          // With HDS_FULLDRAG the item is resized on each move; otherwise the parent just hears
          // HDN_TRACK and the item keeps its width until the button is released.
          ChangeWidth(h, d, d->dragItem, w);
        } else if (Notify(h, HDN_TRACKA, d->dragItem, 0, &hi)) {
          // The owner stopped the tracking: it ends where it stands.
          if (IsWindow(h) && d->drag == Drag::Track) ReleaseCapture();
        }
      } else if (d->drag == Drag::Press) {
        UINT f = HitTest(h, d, pt, &item);
        // Leaving the item, or reaching a divider grip, lifts the button; coming back presses it
        // again.
        bool in = (f & HHT_ONHEADER) && item == d->dragItem;
        if (in != d->pressedIn) {
          d->pressedIn = in;
          InvalidateRect(h, nullptr, TRUE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->drag == Drag::Track) {
        int i = d->dragItem;
        int w = d->trackWidth;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds no drag to cancel.
        d->drag = Drag::None;
        ReleaseCapture();
        if (!IsWindow(h) || i >= Count(d)) return 0;
        HDITEMA hi = {};
        hi.mask = HDI_WIDTH;
        hi.cxy = w;
        Notify(h, HDN_ENDTRACKA, i, 0, &hi);
        if (!IsWindow(h)) return 0;
        // With full drag the moves have already applied the width, so applying it here is for the
        // other mode alone.
        if (!(StyleOf(h) & HDS_FULLDRAG)) ChangeWidth(h, d, i, w);
      } else if (d->drag == Drag::Press) {
        int i = d->dragItem;
        bool in = d->pressedIn;
        d->drag = Drag::None;
        ReleaseCapture();
        if (!IsWindow(h)) return 0;
        InvalidateRect(h, nullptr, TRUE);
        // A click counts only if the pointer was still on the item. The notification comes last,
        // so nothing here depends on what the parent does in it.
        if (in && i < Count(d)) Notify(h, HDN_ITEMCLICKA, i, 0, nullptr);
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      UINT f = HitTest(h, d, pt, &item);
      if (f & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) Notify(h, HDN_DIVIDERDBLCLICKA, item, 0, nullptr);
      else if (f & HHT_ONHEADER) Notify(h, HDN_ITEMDBLCLICKA, item, 0, nullptr);
      return 0;
    }
    case WM_RBUTTONUP: {
      NMHDR nm = {};
      ctl::NotifyParentNM(h, &nm, NM_RCLICK);
      return 0;
    }
    default: return 0;
  }
}

// Dispatches the window messages and the HDM_ interface. Messages that change what is shown
// invalidate the whole window, since one new width moves all later items. Indexes from callers are
// range-checked here, because the helpers index items directly.
LRESULT HeaderMessage(HWND h, Header* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d->font);
    // Claims the erase as done: Paint fills the whole client area itself, so erasing first would
    // only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      Paint(h, d, ps.dc());
      return 0;
    }
    case WM_SETCURSOR: {
      POINT pt;
      // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
      // coordinates for HitTest.
      GetCursorPos(&pt);
      ScreenToClient(h, &pt);
      int item = -1;
      if (LOWORD(lp) == HTCLIENT && (HitTest(h, d, pt, &item) & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
        return TRUE;
      }
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse, or it was released in mid-drag: the drag is dropped without
      // HDN_ENDTRACK or a click.
      if (d->drag != Drag::None && reinterpret_cast<HWND>(lp) != h) {
        d->drag = Drag::None;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONUP: return Mouse(h, d, msg, wp, lp);

    case HDM_GETITEMCOUNT: return Count(d);
    case HDM_INSERTITEMA: {
      auto* in = reinterpret_cast<HDITEMA*>(lp);
      if (!in) return -1;
      // Out-of-range positions are pulled in instead of refused: with 3 items, 99 appends at 3 and
      // -1 inserts at 0. The position really used is returned.
      int at = std::clamp(static_cast<int>(wp), 0, Count(d));
      Item it;
      CopyIn(&it, *in);
      d->items.insert(d->items.begin() + at, it);
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case HDM_DELETEITEM: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= Count(d)) return FALSE;
      d->items.erase(d->items.begin() + i);
      // Any drag is cancelled because dragItem may now name another item or none.
      if (d->drag != Drag::None) {
        d->drag = Drag::None;
        ReleaseCapture();
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case HDM_GETITEMA: {
      int i = static_cast<int>(wp);
      auto* out = reinterpret_cast<HDITEMA*>(lp);
      if (!out || i < 0 || i >= Count(d)) return FALSE;
      CopyOut(h, d, i, out);
      return TRUE;
    }
    case HDM_SETITEMA: {
      int i = static_cast<int>(wp);
      auto* in = reinterpret_cast<HDITEMA*>(lp);
      if (!in || i < 0 || i >= Count(d)) return FALSE;
      // The parent sees a copy, so it can refuse the change, but edits it makes to the copy are
      // not stored.
      HDITEMA copy = *in;
      if (Notify(h, HDN_ITEMCHANGINGA, i, 0, &copy) || !IsWindow(h) || i >= Count(d)) return FALSE;
      CopyIn(&d->items[static_cast<size_t>(i)], *in);
      InvalidateRect(h, nullptr, TRUE);
      Notify(h, HDN_ITEMCHANGEDA, i, 0, &copy);
      return TRUE;
    }
    case HDM_LAYOUT: {
      auto* l = reinterpret_cast<HDLAYOUT*>(lp);
      if (!l || !l->prc || !l->pwpos) return FALSE;
      // A hidden header still answers, with height 0, so the owner's layout code needs no special
      // case.
      int ht = (StyleOf(h) & HDS_HIDDEN) ? 0 : HeightOf(h, d);
      l->pwpos->hwnd = h;
      l->pwpos->hwndInsertAfter = nullptr;
      l->pwpos->x = l->prc->left;
      l->pwpos->y = l->prc->top;
      l->pwpos->cx = l->prc->right - l->prc->left;
      l->pwpos->cy = ht;
      l->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
      // Cuts the header's strip off the caller's rectangle, leaving the rest for the content
      // below. With top 0 and height 19, top becomes 19.
      l->prc->top += ht;
      return TRUE;
    }
    case HDM_HITTEST: {
      auto* ht = reinterpret_cast<HDHITTESTINFO*>(lp);
      if (!ht) return -1;
      ht->flags = HitTest(h, d, ht->pt, &ht->iItem);
      return ht->iItem;
    }
    case HDM_GETITEMRECT: {
      int i = static_cast<int>(wp);
      auto* rc = reinterpret_cast<RECT*>(lp);
      if (!rc || i < 0 || i >= Count(d)) return FALSE;
      *rc = ItemRect(h, d, i);
      return TRUE;
    }
    case HDM_SETIMAGELIST: {
      HIMAGELIST old = d->images;
      // Only the handle is kept. The previous one goes back to the caller, and the control
      // destroys neither.
      d->images = reinterpret_cast<HIMAGELIST>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    default: return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC HeaderProc = ctl::StateProc<Header, HeaderMessage>;

}  // namespace

void RegisterHeaderCtrlClass() {
  // CS_DBLCLKS is required: without it the window gets no WM_LBUTTONDBLCLK, and so the
  // double-click notifications would never be sent.
  ctl::RegisterClass(WC_HEADERA, HeaderProc, CS_DBLCLKS, IDC_ARROW, nullptr);
}
