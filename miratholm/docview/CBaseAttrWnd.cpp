/*
 * Lays out, paints and handles the mouse for a one-line strip of quote texts. ItemTexts reads the
 * texts from the stock key and CalcItemRects places them from left to right; painting and hit
 * testing both go through these two, so the clickable name is where it was drawn. Nothing is
 * cached between calls: a changed value shows at the next paint and moves the items to its right.
 * The key and the fonts are borrowed pointers, and the hover flag, set by the mouse handlers and
 * read by Draw, is the remaining state.
 */
#include "miratholm/docview/CBaseAttrWnd.h"

#include <climits>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

// Indexes into the colour scheme, for use with GetColor.
constexpr int kColBack = 20, kColText = 21, kColUp = 28, kColDown = 29, kColUpLimit = 31, kColDownLimit = 33;
constexpr UINT kStrLabelBase = 42060;
// The quote fields in display order. The position in this table gives both the label's string ID
// and the item's place in the line, so a change of order has to be made in the labels too.
constexpr int kValueFields[] = {48, 78, 79, 51, 52};

// The right and bottom edges lie outside, as is usual for Win32 rectangles, so a rectangle without
// width contains no point.
bool Inside(const RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// One off-screen DC serves all strips. That works because they paint one after another on the UI
// thread and Draw begins by filling the background.
CMemDCCache& AttrMemDC() {
  static CMemDCCache cache;
  return cache;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBaseAttrWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_LBUTTONDOWN()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CBaseAttrWnd::SetSource(CStockKey* key, CFontRef* font) {
  // The pointers are kept but never deleted here, so the key and font must outlive their use by
  // the strip or be replaced through this call.
  m_pKey = key;
  m_pFont = font;
  if (m_hWnd) Invalidate(FALSE);
}

void CBaseAttrWnd::SetDigitFont(CFontRef* font) {
  m_pDigitFont = font;
  if (m_hWnd) Invalidate(FALSE);
}

// Item 0 is the name and item 1 the time; pair i then has its label at 2 + 2i and its value at 3 +
// 2i. Field 51, at i = 3, has its label at item 8, loaded from string 42064, and its value at item
// 9. Without a key all twelve texts stay empty.
std::array<CString, CBaseAttrWnd::kItems> CBaseAttrWnd::ItemTexts() const {
  std::array<CString, kItems> out;
  if (!m_pKey) return out;
  CString id;
  m_pKey->GetID(id, 0);
  // The symbol's display name with its code, as the symbol tables give it.
  FormatSymbolName(&out[0], id, "", TRUE);
  m_pKey->GetFieldString(47, out[1]);
  CString unit;
  GetVolumeUnitText(m_pKey, unit);
  for (int i = 0; i < 5; ++i) {
    out[static_cast<size_t>(2 + 2 * i)].LoadString(kStrLabelBase + static_cast<UINT>(1 + i));
    CString& v = out[static_cast<size_t>(3 + 2 * i)];
    m_pKey->GetFieldString(kValueFields[i], v);
    if (v.IsEmpty()) v = "--";
    // Only the two volume fields carry the unit, and the placeholder for a missing value stays
    // bare.
    if ((kValueFields[i] == 51 || kValueFields[i] == 52) && v != "--") v += unit;
  }
  if (out[1].IsEmpty()) out[1] = "--";
  return out;
}

std::array<RECT, CBaseAttrWnd::kItems> CBaseAttrWnd::CalcItemRects(CDC* dc) const {
  std::array<RECT, kItems> rects{};
  if (!dc) return rects;
  CFontSelector fs(dc, m_pFont ? m_pFont->GetFont() : nullptr);
  // One Chinese character sets the height for all items, so the line does not change height with
  // the texts it holds.
  const int h = static_cast<int>(dc->GetTextExtent(CString("國")).cy);
  const std::array<CString, kItems> texts = ItemTexts();
  int left = 3;
  for (size_t i = 0; i < kItems; ++i) {
    const int w = static_cast<int>(dc->GetTextExtent(texts[i]).cx);
    rects[i] = {left, 3, left + w, 3 + h};
    // The name is followed by a gap of 3 pixels, the other items by 10. A name 100 wide covers 3
    // to 103 and the time starts at 106; if that is 40 wide, the first label starts at 156.
    left = rects[i].right + (i == 0 ? 3 : 10);
  }
  return rects;
}

// Measures anew on each call, because the width follows the current symbol and font. Without a key
// the name is empty and the rectangle has no width, so no point hits it.
RECT CBaseAttrWnd::NameRect() {
  CClientDC dc(this);
  return CalcItemRects(&dc)[0];
}

void CBaseAttrWnd::OnPaint() {
  // Constructed even when the drawing goes to the memory DC, since it validates the update region;
  // otherwise WM_PAINT would keep coming.
  CPaintDC paint(this);
  RECT c;
  GetClientRect(&c);
  CDC* mem = AttrMemDC().GetMemDC(c.right, c.bottom, FALSE);
  if (!mem) {
    Draw(&paint);
    return;
  }
  Draw(mem);
  paint.BitBlt(0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
}

void CBaseAttrWnd::Draw(CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme) return;
  RECT c;
  GetClientRect(&c);
  dc->FillSolidRect(&c, scheme->GetColor(kColBack));
  if (!m_pKey) return;
  const std::array<CString, kItems> texts = ItemTexts();
  const std::array<RECT, kItems> rects = CalcItemRects(dc);
  CFontSelector fs(dc, m_pFont ? m_pFont->GetFont() : nullptr);
  // Transparent text keeps the limit-price fill and the hover line visible beneath it.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CString id;
  m_pKey->GetID(id, 0);
  for (size_t i = 0; i < kItems; ++i) {
    RECT r = rects[i];
    COLORREF color = scheme->GetColor(kColText);
    if (i == 0) {
      color = GetSymbolColor(id, scheme);
      if (m_bHover) {
        // The underline is the lowest pixel row of the name, in the symbol's colour, while the
        // name itself changes to the plain text colour.
        RECT line = {r.left, r.bottom - 1, r.right, r.bottom};
        dc->FillSolidRect(&line, color);
        color = scheme->GetColor(kColText);
      }
    } else if (i % 2 == 1 && i > 1) {
      // Maps an item back to its field: items 3, 5, 7, 9 and 11 give table positions 0 to 4.
      const int field = kValueFields[(i - 3) / 2];
      const long value = m_pKey->GetField(field);
      if (field == 48 && texts[i] != "--") {
        // Fields 10 and 11 are the upper and lower limit prices, with INT_MIN for none. A price
        // standing at a limit gets that limit's colour as its background.
        const long up = m_pKey->GetField(10), down = m_pKey->GetField(11);
        if (up != INT_MIN && up == value) dc->FillSolidRect(&r, scheme->GetColor(kColUpLimit));
        if (down != INT_MIN && down == value) dc->FillSolidRect(&r, scheme->GetColor(kColDownLimit));
        color = GetPriceColor(this, scheme, m_pKey, static_cast<int>(value), 48, TRUE, 0, FALSE);
      } else if (field == 78) {
        // INT_MIN has to be tested first: it is negative, and a missing change would otherwise get
        // the colour of a fall.
        color = scheme->GetColor(value == INT_MIN || value == 0 ? kColText : value > 0 ? kColUp : kColDown);
      } else if (field == 79) {
        color = GetChangeColor(m_pKey, scheme);
      }
    }
    dc->SetTextColor(color);
    // The time and the quote values are digits: in the digit font where one is given.
    if (i % 2 == 1 && m_pDigitFont != nullptr && m_pDigitFont->GetFont() != nullptr) {
      CFontSelector digits(dc, m_pDigitFont->GetFont());
      dc->DrawText(texts[i], &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
      dc->DrawText(texts[i], &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  dc->SetBkMode(oldMode);
}

void CBaseAttrWnd::OnMouseMove(UINT flags, CPoint point) {
  // A leave request is used up once WM_MOUSELEAVE has been sent, so it is made again with each
  // move.
  TRACKMOUSEEVENT tme = {};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = 1;
  ::TrackMouseEvent(&tme);
  const RECT name = NameRect();
  m_bHover = Inside(name, point) ? TRUE : FALSE;
  InvalidateRect(&name, TRUE);
  CWnd::OnMouseMove(flags, point);
}

LRESULT CBaseAttrWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_bHover = FALSE;
  const RECT name = NameRect();
  InvalidateRect(&name, TRUE);
  return 1;
}

void CBaseAttrWnd::OnLButtonDown(UINT flags, CPoint point) {
  const RECT name = NameRect();
  // A click on the name starts symbol entry with it.
  if (m_pKey && Inside(name, point)) {
    CString id;
    m_pKey->GetID(id, 0);
    if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->StartSymbolEntryText(id, FALSE, 0, -1, 0);
  }
  CWnd::OnLButtonDown(flags, point);
}

// The menu is filled only when the result is TRUE, and from then on the caller's CMenu holds the
// handle and has to destroy it.
BOOL CBaseAttrWnd::BuildNameMenu(CPoint client, CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (!m_pKey || !source || !Inside(NameRect(), client)) return FALSE;
  CString id;
  m_pKey->GetID(id, 0);
  HMENU handle = source->CreateSymbolMenu(m_pKey, id);
  if (!handle || !menu.Attach(handle)) return FALSE;
  // The menu's commands act on the main frame's link symbol.
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->SetLinkSymbol(id);
  CString add;
  if (!add.LoadString(40031) || add.IsEmpty()) add = "Add to list...";
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  return TRUE;
}

void CBaseAttrWnd::OnContextMenu(CWnd*, CPoint point) {
  // WM_CONTEXTMENU gives screen coordinates, while the hit test works in client coordinates.
  CPoint client = point;
  ScreenToClient(&client);
  CMenu menu;
  if (!BuildNameMenu(client, menu)) return;
  const RECT name = NameRect();
  CPoint at(name.left, name.bottom);
  ClientToScreen(&at);
  // TPM_RETURNCMD makes the call return the chosen command instead of sending it, so it can be
  // routed below; 0 means the menu was dismissed.
  const UINT id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  menu.DestroyMenu();
  if (id == 0) return;
  // "Add to list" is the hosting view's; the rest are the main frame's.
  if (id == kCmdAddToList) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, id, 0);
  } else if (CWnd* top = GetTopLevelParent()) {
    top->PostMessage(WM_COMMAND, id, 0);
  }
}

void CBaseAttrWnd::PrintTo(CDC* dc, int) {
  // Draw fills the window's client rectangle, not the DC's area, so the printed strip is as large
  // in DC units as it is on screen.
  if (dc) Draw(dc);
}
