// The two quote lines above the option chain: the spot of the underlying and its linked symbol
// (or, with the parity columns, their futures), each its name, price with a mark, change with a
// triangle and change in percent, in the settings' larger fonts.

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/option/OptionPaneShared.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CRect.h"

using namespace option_pane;

namespace {
// The same gap follows the name, the price and the change in both the measuring and the drawing
// code. It must stay shared, or the measured widths would no longer match what is painted.
constexpr int kGap = 12;

// Measures with the given font and puts the earlier one back, so the caller's selection is
// untouched. A missing DC, font reference or font handle counts as width 0 instead of failing.
int Width(CDC* dc, CFontRef* font, const CString& text) {
  if (!dc || !font || !font->GetFont()) return 0;
  CFont* old = dc->SelectObject(font->GetFont());
  const int w = static_cast<int>(dc->GetTextExtent(text).cx);
  dc->SelectObject(old);
  return w;
}

// A price of 0 is treated like a missing one: the line shows "--" and no mark. Changes are tested
// with IsNoValue alone, because a change of 0 is a real value there.
bool NoPrice(long v) { return IsNoValue(v) || v == 0; }
}  // namespace

// The colour is flat when either value is missing or both are equal, so a missing reference never
// reads as a rise. With reference 100, a price of 101 gives kColUp and 99 gives kColDown.
int COptionPaneWnd::QuoteLinePriceColor(long price, long reference) {
  if (IsNoValue(reference) || IsNoValue(price) || price == reference) return kColFlat;
  return reference < price ? kColUp : kColDown;
}

// Returns the mark as text and its colour through colour, which is set on each path, including
// those that return an empty string. "^" and "v" are tokens that DrawQuoteLine turns into arrows;
// the other marks are drawn as the text they are.
CString COptionPaneWnd::QuoteLineMark(CStockKey* key, bool spot, int* colour) const {
  *colour = kColText;
  if (!key) return CString();
  const long price = key->GetField(SF_PRICE);
  if (NoPrice(price)) return CString();
  const int exch = key->GetExchID();
  const int market = static_cast<int>(key->GetField(SF_MARKETSTATE));
  const long state = QuoteStateOf(key);
  const BOOL trading = CExchAuthUtil::IsInTradingTime(static_cast<int>(state));
  const struct {
    bool when;
    const char* text;
    int colour;
  } marks[] = {{trading && CExchAuthUtil::IsEOD(exch, market), "e", 546},
               {trading && CExchAuthUtil::IsDelay(exch, market).first, "d", 545},
               {trading && CExchAuthUtil::IsTWClose(exch, market), "c", 547},
               {state == 49, "s", kColText},
               {state == 50, "!", 447},
               {spot && state == 52, "*", 451},
               {spot && state == 53, "#", 451}};
  // The first row that holds wins, so the order of the table is the priority: a symbol that is
  // both end-of-day and delayed during trading shows "e", not "d".
  for (const auto& m : marks)
    if (m.when) {
      *colour = m.colour;
      return m.text;
    }
  // A quote state the marks above leave out (52 and 53 on the linked line) shows no mark.
  if (state == 52 || state == 53) return CString();
  // Reached only when no state mark applies. The arrow compares the price with SF_COMPARE, not
  // with the reference that colours the price itself, so a price above its reference can still
  // carry a down arrow.
  const long compare = key->GetField(SF_COMPARE);
  if (compare == price) return "=";
  *colour = !IsNoValue(compare) && compare < price ? kColUp : kColDown;
  return *colour == kColUp ? "^" : "v";
}

// With the parity columns on, their futures come first, then the linked symbol if the pool has it,
// then FuturesKey. Each step falls through when it finds nothing, and callers still test the
// result for null.
CStockKey* COptionPaneWnd::LinkedLineKey() const {
  if (m_showArbitrage) {
    if (CStockKey* k = ArbFuturesKey()) return k;
  }
  if (!m_linkedLineId.empty())
    if (CStockKey* k = m_poolUnderlying.GetPoolStockKey(m_linkedLineId.c_str())) return k;
  return FuturesKey();
}

// Walks the same parts as DrawQuoteLine, with the same fonts, and stops at the first one that does
// not fit the toolbar. The result then includes the gap after the last part that fitted: name 80,
// price with mark 58 and a change too wide for the rest give 80 + 12 + 58 + 12 = 162.
int COptionPaneWnd::MeasureQuoteLine(CStockKey* key) {
  COptionModeData* md = GetOptionModeData();
  if (!key || !md || !m_hWnd) return 0;
  CFontRef* text = md->GetLargerFont(0);
  CFontRef* digit = md->GetLargerFont(2);
  if (!text || !digit) return 0;
  CClientDC dc(this);
  const int right = m_rcToolbar.right - m_rcToolbar.left;
  int x = 0;
  CString name;
  key->GetName(name);
  const int nameW = Width(&dc, text, name);
  if (x + nameW > right) return x;
  x += nameW + kGap;
  // The price and its mark.
  CString price;
  const long p = key->GetFieldString(SF_PRICE, price, 0);
  const bool none = NoPrice(p);
  const int pw = none ? Width(&dc, text, "--") : Width(&dc, digit, price);
  const long state = QuoteStateOf(key);
  // The digit "9" stands in for the width of an arrow, as it does when DrawQuoteLine reserves room
  // for one.
  const int markW = none ? 0 : Width(&dc, digit, state == 49 ? "s" : "9");
  if (x + pw + markW > right) return x;
  x += pw;
  if (!none) x += Width(&dc, digit, key->GetField(SF_COMPARE) == p && state != 49 ? "=" : state == 49 ? "s" : "9");
  x += kGap;
  // The change with its triangle.
  CString change;
  const long c = key->GetFieldString(SF_CHANGE, change, 1);
  int cw = 0;
  if (IsNoValue(c)) cw = Width(&dc, text, "--");
  else if (c == 0) cw = Width(&dc, digit, "0.00");
  else cw = std::min(digit->GetHeight(), m_rcToolbar.bottom - m_rcToolbar.top) + 2 + Width(&dc, digit, change);
  if (x + cw > right) return x;
  x += cw + kGap;
  CString pct;
  const long pc = key->GetFieldString(SF_CHANGEPCT, pct, 0);
  // The percentage is added without a fit test, so the result can exceed the toolbar width.
  // LayoutSpotInfo cuts it back to the toolbar's right edge.
  x += IsNoValue(pc) ? Width(&dc, text, "--") : Width(&dc, digit, pct + "%");
  return x;
}

// Sets m_rcSpotInfo before calling LayoutLinkedInfo, which places the linked line from the spot
// line's right edge and width. Changing the spot rectangle alone would leave the linked one stale.
void COptionPaneWnd::LayoutSpotInfo() {
  m_rcSpotInfo = {m_rcToolbar.left, m_rcToolbar.top, m_rcToolbar.right, m_rcToolbar.top + m_rowHeight};
  if (m_rcToolbar.right <= m_rcToolbar.left) {
    m_rcSpotInfo = {0, 0, 0, 0};
  } else {
    const int w = std::max(MeasureQuoteLine(UnderlyingKey()), 0);
    m_rcSpotInfo.right = std::min(static_cast<int>(m_rcSpotInfo.left) + w, static_cast<int>(m_rcToolbar.right));
  }
  LayoutLinkedInfo();
}

// Leaves an all-zero rectangle when there is nothing to show. Such a rectangle is never hit by the
// mouse, and DrawQuoteLine returns at once for a line without width.
void COptionPaneWnd::LayoutLinkedInfo() {
  CStockKey* key = LinkedLineKey();
  if (IsSpreadView() || !key || m_rcToolbar.right <= m_rcToolbar.left) {
    m_rcLinkedInfo = {0, 0, 0, 0};
    return;
  }
  m_rcLinkedInfo = {m_rcToolbar.left, m_rcToolbar.top, m_rcToolbar.right, m_rcToolbar.top + m_rowHeight};
  if (IsLinkedSelectorShown() && m_linkedRight > 0) {
    // After the selector of the parity columns' futures.
    m_rcLinkedInfo.left = m_linkedRight + 16;
  } else {
    const int spotW = m_rcSpotInfo.right - m_rcSpotInfo.left;
    const int linkedW = std::max(MeasureQuoteLine(key), 0);
    // The free space is split evenly before and after the linked text. With a toolbar from 0 to
    // 800, a spot width of 300 and a linked width of 260, g is 120, so the line starts at 420 and
    // its text ends near 680. Without a spot line it starts at m_rcGrid.right instead.
    int g = spotW <= 0 ? m_rcGrid.right - m_rcToolbar.left
                       : ((m_rcToolbar.right - m_rcToolbar.left) - spotW - linkedW) / 2;
    // When both lines together are wider than the toolbar the share turns negative; clamping it
    // keeps the linked line from starting inside the spot line.
    g = std::max(g, 0);
    m_rcLinkedInfo.left = m_rcSpotInfo.right + g;
  }
  m_rcLinkedInfo.right = std::max(m_rcLinkedInfo.right, m_rcLinkedInfo.left);
  if (m_rcLinkedInfo.right <= m_rcLinkedInfo.left) m_rcLinkedInfo = {0, 0, 0, 0};
}

// Uses whatever font and colour are selected in dc. The end position is returned even when the
// text was left out, so the caller's next check against line.right fails and the later parts are
// dropped too. With force the text is drawn anyway, cut at line.right.
int COptionPaneWnd::DrawTextPart(CDC* dc, const RECT& line, int x, const CString& text, bool force) {
  const int w = static_cast<int>(dc->GetTextExtent(text).cx);
  if (force || x + w <= line.right) {
    RECT r = {x, line.top, std::min(x + w, static_cast<int>(line.right)), line.bottom};
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  return x + w;
}

// nameKey supplies the name and its colour, priceKey the numbers; a null priceKey means both come
// from nameKey. The parts go from left to right, and one that does not fit ends the line, so a
// number is never shown cut off.
void COptionPaneWnd::DrawQuoteLine(CDC* dc, CColorScheme* scheme, RECT line, CStockKey* nameKey, CStockKey* priceKey,
                                   bool spot) {
  COptionModeData* md = GetOptionModeData();
  if (!dc || !scheme || !md || !nameKey || line.right <= line.left) return;
  CFontRef* text = md->GetLargerFont(0);
  CFontRef* digit = md->GetLargerFont(2);
  if (!text || !digit || !text->GetFont() || !digit->GetFont()) return;
  if (!priceKey) priceKey = nameKey;
  dc->FillSolidRect(&line, scheme->GetColor(kColBack));
  dc->SetBkMode(TRANSPARENT);
  // Each return below this point must select old again, because the DC must not keep a font owned
  // by the settings.
  CFont* old = dc->SelectObject(text->GetFont());
  int x = line.left;
  // The name, in the symbol's colour, underlined while the mouse is on it.
  CString id, name;
  nameKey->GetID(id);
  nameKey->GetName(name);
  const COLORREF nameColor = GetSymbolColor(id, scheme);
  dc->SetTextColor(nameColor);
  const int nameEnd = DrawTextPart(dc, line, x, name, true);
  // Underlined only while the cursor is on the name itself: off it the name rectangles are empty.
  auto meets = [&line](const RECT& r) {
    return line.left < r.right && r.left < line.right && line.top < r.bottom && r.top < line.bottom;
  };
  auto empty = [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; };
  // m_nHoverName alone is not enough, since TrackHoverName sets it for a point anywhere on a line.
  // The name rectangle must be non-empty as well, and OnMouseMove empties it when the cursor is
  // off the name.
  const bool hovered = m_nHoverName != 0 && ((spot && meets(m_rcSpotInfo) && !empty(m_rcSpotName)) ||
                                             (!spot && meets(m_rcLinkedInfo) && !empty(m_rcLinkedName)));
  if (hovered) {
    const int th = static_cast<int>(dc->GetTextExtent(name).cy);
    const int y = line.top + (line.bottom - line.top + th) / 2 + 1;
    const int width = std::min(nameEnd - x, static_cast<int>(m_rcSpotInfo.right - m_rcSpotInfo.left));
    if (width > 0) dc->FillSolidRect(x, y, width, 1, nameColor);
  }
  x = nameEnd + kGap;
  if (x >= line.right) {
    dc->SelectObject(old);
    return;
  }
  // The price against its reference, then its mark.
  CString price;
  const long p = priceKey->GetFieldString(SF_PRICE, price, 0);
  const bool none = NoPrice(p);
  if (none) price = "--";
  // The font has to be chosen before the widths below are taken, because GetTextExtent measures
  // with the selected one.
  dc->SelectObject(none ? text->GetFont() : digit->GetFont());
  dc->SetTextColor(scheme->GetColor(QuoteLinePriceColor(p, priceKey->GetField(SF_REFERENCE))));
  int colour = kColText;
  const CString mark = none ? CString() : QuoteLineMark(priceKey, spot, &colour);
  const int markW = mark.IsEmpty() ? 0 : static_cast<int>(dc->GetTextExtent(mark == "^" || mark == "v" ? CString("9") : mark).cx);
  // Price and mark are tested together, so a price never appears without the mark that belongs to
  // it.
  if (x + static_cast<int>(dc->GetTextExtent(price).cx) + markW > line.right) {
    dc->SelectObject(old);
    return;
  }
  x = DrawTextPart(dc, line, x, price, false);
  if (mark == "^" || mark == "v") {
    DrawUpDownArrow(dc, mark == "^", scheme->GetColor(colour), x, line.top, markW, line.bottom - line.top,
                    line.bottom - line.top);
    x += markW;
  } else if (!mark.IsEmpty()) {
    dc->SetTextColor(scheme->GetColor(colour));
    x = DrawTextPart(dc, line, x, mark, false);
  }
  x += kGap;
  if (x >= line.right) {
    dc->SelectObject(old);
    return;
  }
  // The change with a triangle by its sign.
  CString change;
  const long c = priceKey->GetFieldString(SF_CHANGE, change, 1);
  COLORREF changeColor = scheme->GetColor(kColFlat);
  if (IsNoValue(c)) {
    dc->SelectObject(text->GetFont());
    dc->SetTextColor(changeColor);
    x = DrawTextPart(dc, line, x, "--", false);
  } else if (c == 0) {
    dc->SelectObject(digit->GetFont());
    dc->SetTextColor(changeColor);
    x = DrawTextPart(dc, line, x, "0.00", false);
  } else {
    dc->SelectObject(digit->GetFont());
    changeColor = scheme->GetColor(c > 0 ? kColUp : kColDown);
    const int box = std::min(digit->GetHeight(), static_cast<int>(line.bottom - line.top));
    // Triangle and number are checked as one unit before either is drawn, so no triangle is left
    // standing without its number.
    if (x + box + 2 + static_cast<int>(dc->GetTextExtent(change).cx) > line.right) {
      dc->SelectObject(old);
      return;
    }
    const int top = line.top + (line.bottom - line.top - box) / 2;
    FillTriangle(dc, RECT{x, top, x + box, top + box}, changeColor, c > 0);
    x += box + 2;
    dc->SetTextColor(changeColor);
    x = DrawTextPart(dc, line, x, change, false);
  }
  x += kGap;
  if (x < line.right) {
    CString pct;
    const long pc = priceKey->GetFieldString(SF_CHANGEPCT, pct, 0);
    dc->SelectObject(IsNoValue(pc) ? text->GetFont() : digit->GetFont());
    dc->SetTextColor(IsNoValue(pc) ? scheme->GetColor(kColFlat) : GetChangeColor(nameKey, scheme));
    DrawTextPart(dc, line, x, IsNoValue(pc) ? CString("--") : pct + "%", false);
  }
  dc->SelectObject(old);
}

// Records the line under the point in m_nHoverName and rebuilds the name rectangles, at most one
// of which is non-empty afterwards. It returns the line (1 spot, 2 linked, 0 neither) even when
// the point is right of the name; out receives the name's rectangle, or zeros.
int COptionPaneWnd::TrackHoverName(RECT* out, int x, int y) {
  const CPoint p(x, y);
  auto in = [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; };
  // Which line the point is on; the name's own rectangle tells whether the name itself is hit.
  const int part = in(m_rcSpotInfo) ? 1 : in(m_rcLinkedInfo) ? 2 : 0;
  m_nHoverName = part;
  CStockKey* key = part == 1 ? UnderlyingKey() : part == 2 ? LinkedLineKey() : nullptr;
  COptionModeData* md = GetOptionModeData();
  RECT r = {0, 0, 0, 0};
  m_rcSpotName = m_rcLinkedName = RECT{0, 0, 0, 0};
  if (key && md && m_hWnd) {
    CClientDC dc(this);
    CString name;
    key->GetName(name);
    const RECT& line = part == 1 ? m_rcSpotInfo : m_rcLinkedInfo;
    r = {line.left, line.top, line.left + Width(&dc, md->GetLargerFont(0), name), line.bottom};
    (part == 1 ? m_rcSpotName : m_rcLinkedName) = r;
  }
  if (out) *out = r;
  return m_nHoverName;
}

// Not a pure query: it updates the hover state through TrackHoverName. For a linked line from 400
// to 800 with a name 90 wide, x = 450 gives 2, while x = 600 gives 0 although m_nHoverName becomes
// 2.
int COptionPaneWnd::NameHitAt(int x, int y) {
  RECT name;
  const int part = TrackHoverName(&name, x, y);
  return part != 0 && CRect(name).PtInRect(CPoint(x, y)) ? part : 0;
}

// The leave request is used up once it fires, so it is made again on each move.
void COptionPaneWnd::OnMouseMove(UINT flags, CPoint point) {
  // The hover states end when the cursor leaves the pane.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 1};
  ::TrackMouseEvent(&track);
  if (m_splitDrag) {
    // The bar's middle goes to the cursor within its limits; beyond them it stays where it is.
    int low = 0, high = 0;
    GetSplitLimits(&low, &high);
    const int y = point.y;
    // The bar is two pixels high, from y - 1 to y + 1, so an equal top means it has not moved and
    // nothing needs redrawing.
    if (y >= low && y <= high && y - 1 != m_rcSeparator.top) {
      DrawSplitBar();
      // The old place has to be invalidated before m_rcSeparator is overwritten with the new one.
      InvalidateRect(&m_rcSeparator, TRUE);
      m_rcSeparator.top = y - 1;
      m_rcSeparator.bottom = y + 1;
      m_splitMoved = true;
      DrawSplitBar();
    }
  }
  if (m_showDetail) SetSplitCursor(point);
  // The row button under the cursor is raised.
  const RowHit* hit = RowHitAt(point);
  // The second condition covers a cursor that left a button and came back to the same one: the id
  // still matches, but the button is no longer raised.
  if (hit && (hit->id != m_hitHot.id || !m_hotHit)) {
    // The previous button is invalidated while m_hitHot still holds its rectangle; otherwise it
    // would stay painted as raised.
    if (m_hitHot.rc.right > m_hitHot.rc.left) InvalidateRect(&m_hitHot.rc, FALSE);
    m_hitHot = *hit;
    m_hotHit = true;
    InvalidateRect(&hit->rc, FALSE);
  } else if (!hit && m_hotHit) {
    m_hotHit = false;
    InvalidateRect(&m_hitHot.rc, FALSE);
  }
  // Only the name itself is underlined: off it the name rectangles are emptied.
  const int before = m_nameHot;
  m_nameHot = NameHitAt(point.x, point.y);
  if (m_nameHot == 0) m_rcSpotName = m_rcLinkedName = RECT{0, 0, 0, 0};
  // The toolbar is repainted only when the hot name changes, not on each move. Both lines lie in
  // it, so going straight from one name to the other removes one underline and draws the other.
  if (before != m_nameHot) InvalidateRect(&m_rcToolbar, TRUE);
  CWnd::OnMouseMove(flags, point);
}

// Clears both the line and the name state, since no further move arrives to do so. m_hitHot keeps
// its rectangle, which is needed to repaint the button that was raised.
void COptionPaneWnd::OnMouseLeave() {
  m_nHoverName = 0;
  m_nameHot = 0;
  m_rcSpotName = m_rcLinkedName = RECT{0, 0, 0, 0};
  InvalidateRect(&m_rcToolbar, TRUE);
  if (m_hotHit) {
    m_hotHit = false;
    if (m_hitHot.rc.right > m_hitHot.rc.left) InvalidateRect(&m_hitHot.rc, FALSE);
  }
}
