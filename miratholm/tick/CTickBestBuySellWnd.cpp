/*
 * Paints five bid and ask levels with a header row of side totals, and keeps the picture current
 * as quote notifications arrive. A paint runs from OnDraw through DrawContent, which picks the
 * layout by symbol type, to DrawLevels, which measures the columns, and PaintColumns, which walks
 * the rows. DrawLevels chooses between six columns with volume bars and four without, and leaves
 * the widths in m_six or m_four for PaintColumns to read. DrawFieldValue records each value cell
 * in m_hits, so HitTest answers from the last painted layout. Notifications draw nothing
 * themselves: they request tick data, invalidate the window or flag the pane for a later refresh.
 */
#include "miratholm/tick/CTickBestBuySellWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickBestBuySellWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBestBuySellWnd, CTickChildWnd)
END_MESSAGE_MAP()

namespace {

// Field values arrive as long, so they are narrowed to int before being held against the 32-bit
// no-value mark.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// The class code of field 12 that widens the label columns and hides the header labels.
bool HidesLabels(CStockKey* key) {
  // The key must not be null here; callers check it first.
  const long c = key->GetField(12);
  return c == 49 || c == 50;
}

// Level k, counted from 0 to 4, adds k to its group's first field: bid prices from 17, bid volumes
// from 22, ask prices from 27, ask volumes from 32. The painting and measuring loops rely on these
// four runs of five.
bool IsLevelPrice(int f) { return (f >= 17 && f <= 21) || (f >= 27 && f <= 31); }
bool IsLevelVolume(int f) { return (f >= 22 && f <= 26) || (f >= 32 && f <= 36); }

}  // namespace

// The tick series to request for the symbol's type, or -1 for a type without one and when there is
// no key. Callers must test for -1 before calling UpdateTick, and any other result also proves
// that the key exists.
int CTickBestBuySellWnd::GetTickUpdateMode() {
  CStockKey* key = GetStockKey();
  if (!key) return -1;
  switch (key->GetSymbolType()) {
    case 2: case 3: case 4: case 11: case 15: return 5;
    case 12: case 27: return 9;
    default: return -1;
  }
}

// Rows to paint including the header, or 0 for nothing. Without attribute text the full header and
// five levels are used; with text, a count of 3 gives 4 rows. A count of 1 is tested first, so it
// gives 0 whether or not there is text.
int CTickBestBuySellWnd::AttrRows(int count, BOOL hasText) {
  if (count == 1) return 0;
  if (!hasText) return 6;
  return count > 0 ? count + 1 : 0;
}

void CTickBestBuySellWnd::OnSymbolChanged() {
  const int mode = GetTickUpdateMode();
  if (mode != -1) GetStockKey()->UpdateTick(mode, 0, 0);
  Invalidate();
}

void CTickBestBuySellWnd::OnShowChanged(BOOL show) {
  // Being shown counts as a symbol change, so the tick data is requested again and the window
  // repainted.
  if (show) OnSymbolChanged();
}

// Tells whether a notification concerns this symbol and the given tick series. The symbol may
// match either the key's ID or its read ID, ignoring case.
BOOL CTickBestBuySellWnd::IsMyNotification(WPARAM kind, LPARAM data, int mode) {
  CStockKey* key = GetStockKey();
  if (!key || !data) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  // For HALPS_SUNRISE the data is the symbol text itself; for the other kinds it is a record
  // holding the symbol. Reading one as the other would compare unrelated bytes.
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data)
                                          : reinterpret_cast<const HalpNotifyRecord*>(data)->Symbol());
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case HALPS_SUNRISE: return TRUE;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      // The count comes from the record, so it is clamped before it bounds the loop. Zero means no
      // series is named and the notification applies to all of them. With a count of 2 the 16-bit
      // series numbers are read at offsets 24 and 26.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      if (n == 0) return TRUE;
      for (int i = 0; i < n; ++i) {
        const int s = rec->GetInt16(24 + 2 * i);
        // Series 1 is accepted whatever series this symbol uses.
        if (s == mode || s == 1) return TRUE;
      }
      return FALSE;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      const int s = rec->GetInt16(20);
      return s == mode || s == 1;
    }
    default: return FALSE;
  }
}

void CTickBestBuySellWnd::Repaint() {
  if (!m_hWnd) return;
  // While the pane's splitter is being dragged the repaint is only noted on the pane, not carried
  // out at once.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickBestBuySellWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    Repaint();
    return;
  }
  const int mode = GetTickUpdateMode();
  switch (kind) {
    case 1: case 2:
      if (mine && mode != -1) key->UpdateTick(mode, 0, 0);
      return;
    case HALPS_SUNRISE:
      if (IsMyNotification(kind, data, mode) && m_hWnd) Invalidate();
      return;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      bool limits = false;
      if (kind == HALPS_TICKRESET) {
        // The limits are compared before the notification's symbol is looked at, so a changed
        // limit repaints even when the record names another symbol or series. Limit prices have
        // their own highlight, so a stale limit would leave cells in the wrong colours.
        const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
        if (up != m_limitUp || down != m_limitDown) {
          m_limitUp = up;
          m_limitDown = down;
          limits = true;
        }
      }
      // Types without a tick series of their own repaint on every quote notification.
      if ((mode == -1 && !limits) || limits || IsMyNotification(kind, data, mode)) Repaint();
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (IsMyNotification(kind, data, mode)) Repaint();
      return;
    case 11: {
      if (!data) return;
      // The data starts with a 16-bit code, and only the code belonging to the symbol's type
      // repaints: 1 for type 12, 5 for type 27.
      const int info = *reinterpret_cast<const int16_t*>(data);
      const int t = key->GetSymbolType();
      if ((info == 1 && t == 12) || (info == 5 && t == 27)) Repaint();
      return;
    }
    default: return;
  }
}

// Right and bottom edges are exclusive, so a point on the border of two touching cells belongs to
// one of them. Returns 0 where no value cell was painted; labels are never recorded.
int CTickBestBuySellWnd::HitTest(POINT pt) const {
  for (const Hit& h : m_hits)
    if (pt.x >= h.rc.left && pt.x < h.rc.right && pt.y >= h.rc.top && pt.y < h.rc.bottom) return h.field;
  return 0;
}

int CTickBestBuySellWnd::RowHeight(CDC* dc) {
  // Rows hold both label text (font 0) and value text (font 1), so the taller font decides.
  return std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
}

// ---- Painting ---------------------------------------------------------------------------------

void CTickBestBuySellWnd::OnDraw(CDC* dc) {
  // Cleared before the early return, so a paint that draws nothing also leaves no old cells for
  // HitTest to find.
  m_hits.clear();
  m_paintedRows = m_paintedColumns = 0;
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  const RECT inner = Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    // The memory DC is shared by the pane's windows: it is cleared even before the pane is
    // ready, so that no other window's picture is copied out.
    target->FillSolidRect(&box, m_pScheme->GetColor(kTqBack));
    if (!IsPaneReady()) return;
    const bool meets = box.left < inner.right && inner.left < box.right && box.top < inner.bottom && inner.top < box.bottom;
    if (meets) DrawContent(target, inner, box);
  });
}

// Fills and draws the whole client area straight into the given DC, without the memory DC of
// OnDraw. The second argument is not used.
void CTickBestBuySellWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kTqBack));
  if (IsPaneReady()) DrawContent(dc, Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1), client);
}

// Derived windows override this to choose other layouts. Kind 1 is the fixed five levels and kind
// 2 the levels named by the attribute; DrawContent here paints nothing for other kinds.
BOOL CTickBestBuySellWnd::GetLayoutKind(CStockAttr* attr, int* kind) {
  if (!attr || !kind) return FALSE;
  *kind = TickBestBuySellKind(attr->GetSymbolType());
  return TRUE;
}

// The clip rectangle is ignored: the layout is drawn whole even for a partial paint, which keeps
// the recorded cells complete.
void CTickBestBuySellWnd::DrawContent(CDC* dc, const RECT& area, const RECT&) {
  CStockKey* key = GetStockKey();
  if (!key || !dc || !GetTickModeData() || !m_pScheme) return;
  const int t = key->GetSymbolType();
  if (t == 5 || (t >= 20 && t <= 25) || t == 28) return;
  int kind = 0;
  if (!GetLayoutKind(key, &kind)) return;
  if (kind == 1) DrawFixedLevels(dc, area, key);
  else if (kind == 2) DrawAttrLevels(dc, area, key);
}

void CTickBestBuySellWnd::DrawFixedLevels(CDC* dc, const RECT& area, CStockAttr*) { DrawLevels(dc, area, 6); }

void CTickBestBuySellWnd::DrawAttrLevels(CDC* dc, const RECT& area, CStockAttr*) {
  CString text;
  const int count = GetExtAttrV1(8, GetStockKey(), text);
  const int rows = AttrRows(count, !text.IsEmpty());
  // Attribute 8 names at most the five levels the level fields hold.
  if (rows > 0) DrawLevels(dc, area, std::min(rows, 6));
}

int CTickBestBuySellWnd::ValueWidth(CDC* dc, int f) {
  CString text;
  GetFieldValueText(f, &text);
  return GetTextWidth(dc, 1, text, FALSE);
}

int CTickBestBuySellWnd::LargestLevelVolume() {
  // Starting at 0 keeps the result from going negative; 0 tells DrawLevels that there is nothing
  // to draw bars for. Both sides share this maximum, so bid and ask bars are on one scale.
  int best = 0;
  CString text;
  for (int f = 22; f <= 36; ++f) {
    if (!IsLevelVolume(f)) continue;
    best = std::max(best, GetFieldValueText(f, &text));
  }
  return best;
}

// Widens m_four for the header figures and labels, and for type 16 the level volumes too. It only
// ever raises a width, so the caller must zero the array first; types outside the list leave it
// unchanged.
void CTickBestBuySellWnd::MeasureColumns(CDC* dc) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int t = key->GetSymbolType();
  if (t != 1 && t != 6 && t != 9 && t != 12 && t != 16) return;
  // Measured texts carry no parentheses, while the header figures are painted inside them and
  // level volumes are inset by the same amount, so room for one on each side is added.
  const int paren = 2 * GetTextWidth(dc, 1, ")", FALSE);
  const int pad = HidesLabels(key) ? GetTextWidth(dc, 1, "0", FALSE) : 0;
  int* w = m_four;
  if (t == 16) {
    for (int k = 0; k < 5; ++k) {
      w[0] = std::max(w[0], ValueWidth(dc, 22 + k) + paren);
      w[3] = std::max(w[3], ValueWidth(dc, 32 + k) + paren);
    }
  }
  w[0] = std::max(w[0], ValueWidth(dc, 106) + paren);
  w[1] = std::max(w[1], GetTextWidth(dc, 0, GetFieldLabel(17), FALSE) + pad);
  w[2] = std::max(w[2], GetTextWidth(dc, 0, GetFieldLabel(27), FALSE) + pad);
  w[3] = std::max(w[3], ValueWidth(dc, 107) + paren);
}

void CTickBestBuySellWnd::FitFourColumns(const RECT& area, int* gap) {
  TickDistributeWidths(area.right - area.left, gap, m_four);
}

// Shrinks both bar columns together until everything fits, then shares the spare width among the
// three gaps. With 400 pixels, a gap of 5 and columns summing to 360, three rounds bring the sum
// to 354, and the gap becomes (400 - 354 - 30) / 3 = 5. If a bar runs out first, both become 0 and
// the gap stays as it was.
void CTickBestBuySellWnd::FitSixColumns(const RECT& area, int* gap) {
  const int avail = area.right - area.left;
  // The bars give way pixel by pixel; three gaps and the two fixed gaps beside the bars stay.
  for (;;) {
    int sum = 0;
    for (int c : m_six) sum += c;
    if (avail > sum + 3 * *gap + 30) {
      *gap = (avail - sum - 30) / 3;
      return;
    }
    if (m_six[1] < 1 || m_six[4] < 1) {
      m_six[1] = m_six[4] = 0;
      return;
    }
    --m_six[1];
    --m_six[4];
  }
}

void CTickBestBuySellWnd::DrawLevels(CDC* dc, const RECT& area, int rows) {
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  std::fill(std::begin(m_four), std::end(m_four), 0);
  std::fill(std::begin(m_six), std::end(m_six), 0);
  MeasureColumns(dc);
  // The six columns are bid volume, bid bar, bid price, ask price, ask bar and ask volume; the
  // four columns are the same without the bars.
  m_six[0] = m_four[0];
  m_six[2] = m_four[1];
  m_six[3] = m_four[2];
  m_six[5] = m_four[3];
  for (int k = 0; k < 5; ++k) {
    if (t == 12) {
      m_six[0] = std::max(m_six[0], ValueWidth(dc, 22 + k));
      m_six[5] = std::max(m_six[5], ValueWidth(dc, 32 + k));
    }
    m_six[2] = std::max(m_six[2], ValueWidth(dc, 17 + k));
    m_six[3] = std::max(m_six[3], ValueWidth(dc, 27 + k));
  }
  const int widest = std::max(m_six[2], m_six[3]);
  // Bars ask for three times the wider price column, twice for type 12, and at least 50 pixels.
  // With prices 40 wide that is 120 each, of which the fit may take up to 70.
  m_six[1] = m_six[4] = t == 12 ? std::max(50, 2 * widest) : std::max(50, static_cast<int>(3.0 * widest));
  int gap = 5;
  FitSixColumns(area, &gap);
  // Bars squeezed below 50 pixels, or a book without any volume, fall back to four columns.
  if (m_six[1] >= 50 && m_six[4] >= 50 && LargestLevelVolume() > 0) {
    PaintColumns(dc, area, gap, rows, TRUE);
    return;
  }
  // Four columns, from the gap the six-column fit left.
  std::fill(std::begin(m_four), std::end(m_four), 0);
  MeasureColumns(dc);
  for (int k = 0; k < 5; ++k) {
    m_four[1] = std::max(m_four[1], ValueWidth(dc, 17 + k));
    m_four[2] = std::max(m_four[2], ValueWidth(dc, 27 + k));
  }
  FitFourColumns(area, &gap);
  PaintColumns(dc, area, gap, rows, FALSE);
}

void CTickBestBuySellWnd::PaintColumns(CDC* dc, const RECT& area, int gap, int rows, BOOL bars) {
  CStockKey* key = GetStockKey();
  const int h = RowHeight(dc);
  // The header row must fit whole; the rows under it may reach one pixel past the area.
  if (h <= 0 || area.top + h > area.bottom) return;
  const int inset = GetTextWidth(dc, 1, ")", FALSE);
  const int n = bars ? 6 : 4;
  const int* widths = bars ? m_six : m_four;
  const int maxVol = bars ? LargestLevelVolume() : 0;
  int barTop = 0;
  if (bars) {
    if (CFontRef* font = GetPaneFont(0, FALSE)) {
      CFontSelector fs(dc, font->GetFont());
      barTop = static_cast<int>(font->CalcTextSizeCached(dc, CString("8")).cy);
    }
  }
  m_paintedColumns = n;
  const int bidCol = bars ? 2 : 1, askCol = bars ? 3 : 2, askVolCol = n - 1;
  for (int r = 0; r < rows; ++r) {
    const int top = area.top + r * h, bottom = top + h;
    // With the area's top at 1, rows 20 high and its bottom at 120, the sixth row ends at 121 and
    // is still painted; with a bottom of 119 it is left out.
    if (bottom > area.bottom + 1) break;
    RECT cell[6];
    int x = area.left;
    for (int c = 0; c < n; ++c) {
      // The fixed 15 pixels separate each bar from its price column; together they are the 30 that
      // FitSixColumns sets aside, and the two must change together.
      if (c > 0) x += bars && (c == 2 || c == 4) ? 15 : gap;
      cell[c] = Rect(x, top, x + widths[c], bottom);
      x += widths[c];
    }
    ++m_paintedRows;
    if (r == 0) {
      DrawFieldValue(dc, cell[0], area, 106, 2);
      DrawFieldLabel(dc, cell[bidCol], area, 40, 2, DT_RIGHT, TRUE);
      DrawFieldLabel(dc, cell[askCol], area, 42, 2, DT_RIGHT, TRUE);
      DrawFieldValue(dc, cell[askVolCol], area, 107, 2);
      continue;
    }
    if (!key) continue;
    const int k = r - 1;
    // Volumes line up with the digits inside the header figures' parentheses.
    RECT v0 = cell[0], v1 = cell[askVolCol];
    v0.left += inset, v0.right -= inset;
    v1.left += inset, v1.right -= inset;
    DrawFieldValue(dc, v0, area, 22 + k, 2);
    DrawFieldValue(dc, cell[bidCol], area, 17 + k, 2);
    DrawFieldValue(dc, cell[askCol], area, 27 + k, 2);
    DrawFieldValue(dc, v1, area, 32 + k, 2);
    if (!bars || maxVol <= 0) continue;
    for (int side = 0; side < 2; ++side) {
      RECT b = cell[side == 0 ? 1 : 4];
      b.top = b.bottom - barTop;
      b.bottom -= 1;
      CString text;
      const int v = GetFieldValueText(side == 0 ? 22 + k : 32 + k, &text);
      if (v <= 0 || b.right <= b.left || b.bottom <= b.top) continue;
      const long long span = b.right - b.left;
      // A volume of 500 against a largest of 2000 fills 30 of 120 pixels. The product is taken in
      // 64 bits because 30,000,000 times 100 pixels already exceeds a 32-bit int.
      const int len = static_cast<int>(std::min<long long>(v, maxVol) * span / maxVol);
      // The bid bar grows from its price leftwards, the ask bar rightwards.
      RECT fill = side == 0 ? Rect(b.right - len, b.top, b.right, b.bottom) : Rect(b.left, b.top, b.left + len, b.bottom);
      dc->FillSolidRect(&fill, m_pScheme->GetColor(kTqDepthBar));
    }
  }
}

// ---- Cells ------------------------------------------------------------------------------------

CString CTickBestBuySellWnd::GetFieldLabel(int id) {
  CString s;
  if (id == 17 || id == 40) s.LoadString(39007);
  else if (id == 27 || id == 42) s.LoadString(39008);
  // Any other id gives an empty label, which PaintLabelCell skips.
  return s;
}

// Formats a volume for display, falling back to the library's own text when the value or the
// symbol's base price is missing.
CString CTickBestBuySellWnd::FormatVolumeText(int f, int v, const CString& libraryText) {
  CStockKey* key = GetStockKey();
  const int base = GetSymbolBasePrice(key);
  if (!key || Missing(v) || Missing(base)) return libraryText;
  const int t = key->GetSymbolType();
  double value = v;
  // These symbols' volumes are kept in lots: the library's text counts lots, the shown figure
  // counts shares.
  if (t == 12 || (t == 16 && key->GetExchID() == 12))
    value = static_cast<double>(static_cast<long long>(std::atof(libraryText.GetString()) * base));
  // For the lot-based symbols above, a library text of "3.5" with a base of 1000 is formatted as
  // 3500.
  CString id, out = libraryText;
  key->GetID(id);
  FormatQuoteFieldValue(id, t, key->GetSubType(), &out, value, f, static_cast<int>(key->GetField(13)), base,
                        nullptr, 0);
  return out;
}

// Returns the raw value and fills the text without parentheses. A missing 106 or 107 reads "0"
// although the no-value mark is returned, so callers must not judge the value by its text. Fields
// outside the levels and these two leave the text empty.
int CTickBestBuySellWnd::GetFieldValueText(int f, CString* text) {
  text->Empty();
  CStockKey* key = GetStockKey();
  if (!key) return kTickQuoteNoValue;
  CString lib;
  const int v = static_cast<int>(key->GetFieldString(f, lib));
  const int t = key->GetSymbolType();
  if (IsLevelPrice(f)) {
    *text = IsValidPrice(v, t, key->GetSubType()) ? lib : CString("--");
  } else if (IsLevelVolume(f)) {
    *text = FormatVolumeText(f, v, lib);
  } else if (f == 106 || f == 107) {
    *text = lib;
    if (t != 12) FormatStockFieldValue(key, text, static_cast<double>(v), f, nullptr, 0);
    if (v == 0 || Missing(v)) *text = "0";
  }
  return v;
}

TickQuoteCell CTickBestBuySellWnd::GetValueCell(int f) {
  TickQuoteCell c;
  c.color = kTqLabel;
  CStockKey* key = GetStockKey();
  // Without a key the cell keeps the label colour and an empty text.
  if (!key) return c;
  if (f == 106 || f == 107) {
    CString lib;
    c.value = static_cast<int>(key->GetFieldString(f, lib));
    if (Missing(c.value)) {
      c.text = lib;
      return c;
    }
    c.color = kTqFlat;
    const CString t = FormatVolumeText(f, c.value, lib);
    c.text = t.IsEmpty() ? t : "(" + t + ")";
    return c;
  }
  c.value = GetFieldValueText(f, &c.text);
  c.color = kTqFlat;
  if (!IsLevelPrice(f)) return c;
  const int v = c.value;
  // The order of the tests below matters: a price at a limit gets the limit highlight and never
  // reaches the up or down colour. With limits 110 and 90 and field 6 at 100, 110 is highlighted,
  // 105 is up and 100 flat. The no-value test beside each limit keeps a missing price from
  // matching a missing limit.
  const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
  if (v == 0) {
    c.text = "--";
  } else if (v == kTickQuoteSpecialPrice) {
    c.color = kTqNeutral;
    // The text is read again from the library because GetFieldValueText may have replaced it with
    // dashes.
    key->GetFieldString(f, c.text);
  } else if (!Missing(v) && v == up) {
    c.back = kTqUpLimitBack;
    c.color = kTqUpLimitText;
  } else if (!Missing(v) && v == down) {
    c.back = kTqDownLimitBack;
    c.color = kTqDownLimitText;
  } else if (Missing(v)) {
    c.text = "--";
  } else {
    const int r = static_cast<int>(key->GetField(6));
    c.color = v > r ? kTqUp : v < r ? kTqDown : kTqFlat;
  }
  return c;
}

void CTickBestBuySellWnd::PaintLabelCell(CDC* dc, RECT cell, const RECT& area, const CString& text, int align,
                                         UINT format, BOOL hide, int backColor) {
  if (text.IsEmpty()) return;
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(backColor));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kTqLabel));
  // Hiding works by moving a right-aligned cell's left edge onto its right edge, so the width test
  // below finds no room and draws nothing. Other alignments are not hidden.
  const int extra = hide && cell.left <= area.right ? cell.right - cell.left : 0;
  if (align == 2) cell.left += extra;
  cell.right = std::min(cell.right, area.right);
  if (cell.right > cell.left) {
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &cell, format | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
  }
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CTickBestBuySellWnd::DrawFieldLabel(CDC* dc, RECT cell, const RECT& area, int id, int align, UINT format,
                                         BOOL hideRule) {
  CStockKey* key = GetStockKey();
  if (!key || !dc || !m_pScheme) return;
  // Only the side labels can be hidden, and only when the caller asks for it and the symbol's
  // class code calls for it.
  const BOOL hide = hideRule && HidesLabels(key) && (id == 17 || id == 27 || id == 40 || id == 42);
  PaintLabelCell(dc, cell, area, GetFieldLabel(id), align, format, hide, kTqBack);
}

void CTickBestBuySellWnd::DrawFieldValue(CDC* dc, RECT cell, const RECT& area, int f, int align) {
  // Recorded first, with the full cell before any trimming, so a cell whose value cannot be drawn
  // still answers HitTest.
  m_hits.push_back(Hit{cell, f});
  if (!dc || !GetStockKey() || !GetTickModeData() || !m_pScheme) return;
  CFontRef* font = GetPaneFont(1, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  cell.bottom += 1;
  TickQuoteCell c = GetValueCell(f);
  // A limit price is highlighted behind its text only.
  if (c.back && align == 2) cell.left = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - GetTextWidth(dc, 1, c.text, FALSE));
  cell.right = std::min(cell.right, area.right);
  if (cell.right <= cell.left) return;
  if (c.back) dc->FillSolidRect(&cell, m_pScheme->GetColor(c.back));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(c.color));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // The text and alignment are passed by pointer and may be adjusted to the cell, so the drawing
  // below must read them afterwards.
  FitCellText(dc, font, &c.text, &align, cell, f);
  dc->DrawText(c.text, &cell, (align == 2 ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}
