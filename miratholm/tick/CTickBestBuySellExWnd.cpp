/*
 * Draws the best bid and ask rows of a quote pane in one of four layouts, chosen from the symbol's
 * type, its exchange, the exchange login and the user's toggle. Layouts 3 and 4 show ten levels a
 * side as one ladder or as two columns, with a scroll bar and a toggle button that the other
 * layouts hide. A symbol, size or settings change recomputes m_area and the scroll range, and
 * painting then reads both. Each ten-level paint first measures the column widths, then draws the
 * rows, then places the average-price marks, so the widths and m_visibleTop must be set before any
 * mark is drawn.
 */
#include "miratholm/tick/CTickBestBuySellExWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickBestBuySellExWnd, CTickBestBuySellWnd)

BEGIN_MESSAGE_MAP(CTickBestBuySellExWnd, CTickBestBuySellWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_COMMAND(CTickBestBuySellExWnd::kToggleId, OnToggle)
END_MESSAGE_MAP()

namespace {

constexpr int kGrid = 70;        // the ten-level layouts' lines
constexpr int kExtraBack = 399;  // the extra rows' fill and value background
// COLORREF keeps red in its low byte, so this value is green and the next one is red.
constexpr COLORREF kAskMark = 0x00FF00;
constexpr COLORREF kBidMark = 0x0000FF;

// The value is narrowed to int before the compare, so it matches the int marker whatever the width
// of long.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
// Zero counts as no value just like the marker, so an empty level and an unknown one are treated
// alike.
bool HasValue(long v) { return v != 0 && !Missing(v); }

// Bids 1-5 are 17-21 and bids 6-10 are 231-235; asks 1-5 are 27-31 and asks 6-10 are 241-245.
bool IsLevelPrice(int f) {
  return (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || (f >= 231 && f <= 235) || (f >= 241 && f <= 245);
}
// A level's volume field is its price field plus 5 (17 gives 22, 245 gives 250);
// MeasureLadderColumns and DrawLevelRow rely on that offset.
bool IsLevelVolume(int f) {
  return (f >= 22 && f <= 26) || (f >= 32 && f <= 36) || (f >= 236 && f <= 240) || (f >= 246 && f <= 250);
}
// 251 and 252 are the average prices of the bid and ask extra rows; 259 and 260 are both the ids
// of those rows and their volume fields.
bool IsExtra(int id) { return id == 251 || id == 252 || id == 259 || id == 260; }
// The class code of field 12 that hides the level labels.
bool HidesLabels(CStockKey* key) {
  const long c = key->GetField(12);
  return c == 49 || c == 50;
}

// The price field of level k (1-10) of a side (17 bids, 27 asks).
int LevelPrice(int side, int k) {
  // The fields of a side are split after level 5: bid level 3 is 17 + 2 = 19, ask level 8 is 241 +
  // 2 = 243. There is no check on k outside 1-10.
  if (k <= 5) return side + k - 1;
  return (side == 17 ? 231 : 241) + k - 6;
}

// The rows of the ladder from the top: the ask extra row, asks 10 to 1, bids 1 to 10, the bid
// extra row (row ids as the labels know them).
int LadderRowId(int i) {
  // Row 1 gives ask 10 (245), row 10 ask 1 (27), row 11 bid 1 (17), row 20 bid 10 (235), and row
  // 21 falls through to 259.
  if (i == 0) return 260;
  if (i <= 10) return LevelPrice(27, 11 - i);
  if (i <= 20) return LevelPrice(17, i - 10);
  return 259;
}

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

}  // namespace

// Results are 0 for nothing to draw, 1 for the fixed rows, 2 for the attribute rows and 3 for ten
// levels. Layout 4 never comes from here; GetLayout derives it from the toggle state.
int CTickBestBuySellExWnd::LayoutKind(int type, int exchange, BOOL granted) {
  switch (type) {
    case 1: case 6: case 9: return 1;
    // The Shanghai and Shenzhen shares carry type 17 in this quote library, type 16 elsewhere.
    case 16: case 17: return (exchange == 8 || exchange == 9) && granted ? 3 : 2;
    default: return 0;
  }
}

int CTickBestBuySellExWnd::Exchange() {
  CStockKey* key = GetStockKey();
  // Without a key the result is 0, which fails every test for exchange 9 in the drawing code.
  return key ? key->GetExchID() : 0;
}

int CTickBestBuySellExWnd::GetLayout() {
  int kind = 0;
  if (!GetLayoutKind(GetStockKey(), &kind)) return 0;
  // The toggle state matters only where ten levels are granted: kind 3 becomes 4 when m_qdt is 4,
  // and any other m_qdt leaves the ladder.
  return kind == 3 && m_qdt == 4 ? 4 : kind;
}

BOOL CTickBestBuySellExWnd::GetLayoutKind(CStockAttr* attr, int* kind) {
  // On FALSE the target of kind is left untouched, so a caller has to initialise it, as GetLayout
  // does.
  if (!attr || !kind) return FALSE;
  const int exch = attr->GetExchID();
  *kind = LayoutKind(attr->GetSymbolType(), exch, HasExchangeLoginMark(exch));
  return TRUE;
}

int CTickBestBuySellExWnd::OnCreate(LPCREATESTRUCT cs) {
  // A result of -1 from here or from either control below makes window creation fail.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  if (!m_toggle.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, CRect(0, 0, 0, 0), this, kToggleId))
    return -1;
  m_toggle.InitBitmap(57, CSize(16, 16), 11);
  m_toggle.SetCheck(0);
  m_toggle.SetDisplayStyle(2, TRUE);
  m_toggle.SetTheme(new CXTButtonTheme);
  // Both controls start with empty rectangles and stay hidden until LayoutStep finds a layout that
  // uses them.
  m_toggle.ShowWindow(SW_HIDE);
  m_scroll.ShowWindow(SW_HIDE);
  return 0;
}

void CTickBestBuySellExWnd::LayoutStep() {
  // The layout can change with the symbol, so this runs on every size or symbol change and either
  // places both controls or hides both. A checked toggle stands for the ladder, the same rule
  // OnToggle follows.
  const int layout = GetLayout();
  if (layout == 3 || layout == 4) {
    Relayout();
    m_toggle.SetCheck(layout == 3 ? 1 : 0);
  } else {
    m_toggle.ShowWindow(SW_HIDE);
    m_scroll.ShowWindow(SW_HIDE);
  }
}

void CTickBestBuySellExWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window has no room to lay out, and without a key the layout is unknown,
  // so the previous m_area is kept.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetStockKey()) return;
  LayoutStep();
}

void CTickBestBuySellExWnd::OnSymbolChanged() {
  CStockKey* key = GetStockKey();
  if (key) {
    if (m_hWnd) LayoutStep();
    // A mode of -1 means no tick update is requested for this pane.
    const int mode = GetTickUpdateMode();
    if (mode != -1) key->UpdateTick(mode, 0, 0);
  }
  // This runs without a key too, so the rows of the previous symbol are painted over.
  if (m_hWnd) Invalidate();
}

void CTickBestBuySellExWnd::OnShowChanged(BOOL show) {
  if (!GetStockKey()) return;
  // The ladder is the default when no pane or mode data is found. m_qdt has to be settled before
  // OnSymbolChanged, whose layout step reads it through GetLayout.
  m_qdt = 3;
  if (CTickPaneWnd* pane = FindOwnerTickPane())
    if (CTickModeData* md = pane->GetTickModeData()) m_qdt = md->GetBestBuySellQdtType();
  if (show) OnSymbolChanged();
}

void CTickBestBuySellExWnd::OnSettingsChanged() {
  // Row height and the clock band follow the pane fonts, so a settings change moves the area as
  // well as the scroll range.
  Relayout();
  UpdateScrollBar();
  Invalidate();
}

void CTickBestBuySellExWnd::OnColorSchemeChanged() {
  // The scheme can change before the scroll bar or the window exists, hence the separate checks on
  // each handle. Relayout also ends with this call to get its repaint.
  if (m_pScheme && m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

void CTickBestBuySellExWnd::OnToggle() {
  // Only the two known states can be flipped; any other value is left alone.
  if (!m_pScheme || (m_qdt != 3 && m_qdt != 4)) return;
  m_qdt = m_qdt == 3 ? 4 : 3;
  // The row count depends on the layout, so the range is rebuilt after m_qdt changes and before
  // the repaint.
  UpdateScrollBar();
  Invalidate();
  UpdateWindow();
  if (CTickPaneWnd* pane = FindOwnerTickPane())
    if (CTickModeData* md = pane->GetTickModeData()) md->SetBestBuySellQdtType(m_qdt);
  m_toggle.SetCheck(m_qdt == 3 ? 1 : 0);
}

// ---- Layout -----------------------------------------------------------------------------------

void CTickBestBuySellExWnd::CalcArea() {
  CTickModeData* md = GetTickModeData();
  // With no mode data or no window, m_area keeps its last value.
  if (!md || !m_hWnd) return;
  GetClientRect(&m_area);
  // This 3 is the pane layout held by the mode data, not the result of GetLayout.
  if (md->GetEffectiveLayout() != 3) return;
  // Layout 3 puts the pane's clock band over the window's top.
  CClientDC dc(this);
  // Stays 0 when the pane has no smaller font, so the band then starts that much higher.
  int h = 0;
  if (CFontRef* small = md->GetSmallerFont(1)) {
    CFontSelector fs(&dc, small->GetFont());
    h = static_cast<int>(small->CalcTextSizeCached(&dc, CString("00:00")).cy);
  }
  // The band holds the larger of a text glyph and a digit in the pane's title fonts.
  int band = 0;
  if (CFontRef* text = md->GetLargerFont(0)) {
    CFontSelector fs(&dc, text->GetFont());
    band = std::max(band, static_cast<int>(text->CalcTextSizeCached(&dc, CString(ACP("國"))).cy));
  }
  if (CFontRef* digit = md->GetLargerFont(1)) {
    CFontSelector fs(&dc, digit->GetFont());
    band = std::max(band, static_cast<int>(digit->CalcTextSizeCached(&dc, CString("0")).cy));
  }
  // Adds 8 percent and 2 pixels, rounded down: a glyph height of 25 gives 27 + 2 = 29.
  band = band * 108 / 100 + 2;
  // With h = 14 and a band of 29 the top moves down 7 + 29 + 4 = 40 pixels. The clamp stops the
  // top from passing the bottom in a low window.
  m_area.top = std::min(m_area.bottom, m_area.top + h / 2 + band + 4);
}

void CTickBestBuySellExWnd::Relayout() {
  if (!m_hWnd || !GetPaneFont(0, FALSE)) return;
  // The area comes first, because the toggle and the scroll bar are both placed from it.
  CalcArea();
  // The toggle takes the 16-pixel corner that ScrollRect leaves free below the bar.
  m_toggle.MoveWindow(m_area.right - 16, m_area.bottom - 16, 16, 16);
  m_toggle.ShowWindow(SW_SHOW);
  UpdateScrollBar();
  OnColorSchemeChanged();
}

int CTickBestBuySellExWnd::GetRowHeight() {
  CWnd* child = nullptr;
  CTickPaneWnd* pane = FindOwnerTickPane(&child);
  // A result of 0 means no row height is known; UpdateScrollBar and both ten-level drawings stop
  // on it, the former before it divides.
  if (!pane) return 0;
  // The height is asked of the pane's own child when that is a tick window, and of this window
  // otherwise.
  auto* tick = dynamic_cast<CTickChildWnd*>(child);
  if (!tick) tick = this;
  // Labels use font 0 and values font 1, so the taller of the two fits both in one row.
  return std::max(tick->GetFontHeight(nullptr, 0, FALSE, TRUE), tick->GetFontHeight(nullptr, 1, FALSE, TRUE));
}

RECT CTickBestBuySellExWnd::ScrollRect() {
  RECT r = Rect(m_area.right - 16, m_area.top, m_area.right, std::max(m_area.top, m_area.bottom - 16));
  // In this full-screen mode the bar moves 17 pixels right, out of m_area. The ten-level drawings
  // end at its left edge, so they widen by the same amount.
  if (GetTickModeData() && IsFrameInFullScreenMode2(this)) r.left += 17, r.right += 17;
  return r;
}

void CTickBestBuySellExWnd::UpdateScrollBar() {
  if (!m_scroll.m_hWnd) return;
  const int rows = ScrollRows(GetLayout());
  const int h = GetRowHeight();
  // Layouts without scrolling rows leave the bar as it is.
  if (rows == 0 || h <= 0) return;
  // The 16 pixels beside the toggle are not counted: a height of 400 with rows of 20 gives 384 /
  // 20 = 19 whole rows.
  const int visible = (m_area.bottom - m_area.top - 16) / h;
  const RECT r = ScrollRect();
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  if (visible < rows) {
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range is inclusive: 22 rows with 19 visible give nMax 21 and a last position of 21 - 19
    // + 1 = 3.
    si.nMax = rows - 1;
    si.nPage = static_cast<UINT>(std::max(0, visible));
    // Every rebuild of the range returns the view to the first row.
    si.nPos = 0;
    m_scroll.SetScrollInfo(&si, TRUE);
    m_scroll.EnableWindow(TRUE);
  } else {
    m_scroll.SetScrollInfo(&si, TRUE);
    m_scroll.EnableWindow(FALSE);
  }
  m_scroll.ShowWindow(SW_SHOW);
  m_scroll.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CTickBestBuySellExWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  // A bar that was never given a range has nothing to scroll.
  if (si.fMask == 0 || (si.nMax == 0 && si.nPage == 0)) return;
  int pos = si.nPos;
  const int page = static_cast<int>(si.nPage);
  switch (code) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    // A page step moves one row less than a page, so one row stays in view as a link.
    case SB_PAGEUP: pos -= page - 1; break;
    case SB_PAGEDOWN: pos += page - 1; break;
    // nTrackPos is the full 32-bit position, while the message itself carries only 16 bits.
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = si.nTrackPos; break;
    default: return;
  }
  // The inner limit stops at the last full page and the outer one then guarantees nMin, even if
  // the page exceeds the range.
  pos = std::max(si.nMin, std::min(pos, si.nMax - page + 1));
  if (pos == si.nPos) return;
  m_scroll.SetScrollPos(pos, TRUE);
  Invalidate();
  // Painting at once lets the rows follow a dragged thumb.
  UpdateWindow();
}

// ---- Texts and colours ------------------------------------------------------------------------

CString CTickBestBuySellExWnd::FieldLabel(int id) {
  UINT res = 0;
  // The string ids run in level order within each group: id 233 gives 62517 + 2 = 62519. An id
  // that matches no case yields an empty label.
  if (id >= 17 && id <= 21) res = 62512 + (id - 17);
  else if (id >= 231 && id <= 235) res = 62517 + (id - 231);
  else if (id >= 27 && id <= 31) res = 62523 + (id - 27);
  else if (id >= 241 && id <= 245) res = 62528 + (id - 241);
  else if (id == 259) res = 62511;
  else if (id == 260) res = 62522;
  else if (id == 40) res = 39007;
  else if (id == 42) res = 39008;
  CString s;
  if (res) s.LoadString(res);
  return s;
}

int CTickBestBuySellExWnd::GetFieldValueText(int f, CString* text) {
  // Emptied first, so the return without a key leaves no old text behind.
  text->Empty();
  CStockKey* key = GetStockKey();
  if (!key) return kTickQuoteNoValue;
  CString lib;
  // The caller gets the raw value back with the text, and needs both: the value for colours and
  // tests, the text for widths and matching.
  const int v = static_cast<int>(key->GetFieldString(f, lib));
  if (IsLevelPrice(f) || f == 251 || f == 252) {
    *text = HasValue(v) ? lib : CString("--");
  } else if (IsLevelVolume(f)) {
    *text = FormatVolumeText(f, v, lib);
  } else if (f == 106 || f == 107) {
    *text = FormatVolumeText(f, v, lib);
    // This overrides the formatted text when the price check rejects the value.
    if (!IsValidPrice(v, key->GetSymbolType(), key->GetSubType())) *text = "0";
  } else if (f == 259 || f == 260) {
    *text = lib;
    // The library text goes in as the starting content, and an absent value is replaced by a zero
    // afterwards.
    FormatStockFieldValue(key, text, static_cast<double>(v), f, nullptr, 0);
    if (!HasValue(v)) *text = "0";
  } else {
    *text = "---";
  }
  return v;
}

TickQuoteCell CTickBestBuySellExWnd::GetValueCell(int f) {
  // These two fields keep the base class's cell, colours included.
  if (f == 106 || f == 107) return CTickBestBuySellWnd::GetValueCell(f);
  TickQuoteCell c;
  c.color = kTqFlat;
  CStockKey* key = GetStockKey();
  c.value = GetFieldValueText(f, &c.text);
  if (!key) return c;
  const int v = c.value;
  const int r = static_cast<int>(key->GetField(6));
  if (IsLevelPrice(f)) {
    // The limit tests come before the comparison with the reference, so a price at a limit gets
    // the limit's own background and text colour instead of plain up or down.
    const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
    if (v == 0 || Missing(v)) {
      c.text = "--";
    } else if (v == up) {
      c.back = kTqUpLimitBack;
      c.color = kTqUpLimitText;
    } else if (v == down) {
      c.back = kTqDownLimitBack;
      c.color = kTqDownLimitText;
    } else {
      c.color = v > r ? kTqUp : v < r ? kTqDown : kTqFlat;
    }
  } else if (f == 251 || f == 252) {
    // A whole-book average is held against the reference only where there is one.
    if (HasValue(v) && r > 0) c.color = v > r ? kTqUp : v < r ? kTqDown : kTqFlat;
  }
  return c;
}

void CTickBestBuySellExWnd::DrawFieldLabel(CDC* dc, RECT cell, const RECT& area, int id, int align, UINT format,
                                           BOOL hideRule) {
  CStockKey* key = GetStockKey();
  if (!key || !dc || !m_pScheme || !GetPaneFont(0, FALSE) || !GetPaneFont(1, FALSE)) return;
  // Only the level labels give way to the class code; the header labels always show.
  const BOOL hide = hideRule && HidesLabels(key) && (id == 17 || id == 27);
  // The extra rows are filled in their own colour beforehand, so their labels must be painted on
  // the same background.
  PaintLabelCell(dc, cell, area, GetFieldLabel(id), align, format, hide, IsExtra(id) ? kExtraBack : kTqBack);
}

// ---- Markers ----------------------------------------------------------------------------------

CTickBestBuySellExWnd::Marker CTickBestBuySellExWnd::FindExtraMarker(int side) {
  // Kind 5 means the average equals a shown level. Kinds 1 and 2 put it beyond the tenth ask, 3
  // and 4 beyond the tenth bid, with 2 and 4 for the farther distance. Each early return hands
  // back the default, which callers read as no mark.
  Marker m;
  CStockKey* key = GetStockKey();
  if (!key) return m;
  CString extraText;
  const int extra = GetFieldValueText(side == 17 ? 251 : 252, &extraText);
  if (!HasValue(extra)) return m;
  // The average is placed by the texts the ladder shows, so a mark stands where the eye finds
  // the same price.
  for (int k = 1; k <= 10; ++k) {
    CString level;
    GetFieldValueText(LevelPrice(side, k), &level);
    if (level == extraText) {
      m.kind = 5;
      m.level = k;
      return m;
    }
  }
  CString tenthText;
  const int tenth = GetFieldValueText(LevelPrice(side, 10), &tenthText);
  // Without a tenth level there is no price to step away from.
  if (!HasValue(tenth)) return m;
  // Ten ticks of the price ladder beyond the tenth level, away from the book.
  CStockAttr* attr = key;
  int stepped = tenth;
  for (int i = 0; i < 10; ++i) {
    const int p = stepped;
    if (side == 17) {
      // If the lookup returns p itself, the step uses the spread found just below p instead. The
      // ask branch mirrors this with the spread just above.
      const int lower = attr->FindLowerPrice(p);
      stepped = lower != p ? lower : p - attr->FindSpread(p - 1, nullptr);
    } else {
      const int upper = attr->FindUpperPrice(p);
      stepped = upper != p ? upper : p + attr->FindSpread(p + 1, nullptr);
    }
  }
  // Steps are in raw integer prices but the texts are decimal, so with 2 decimals a raw 1234 is
  // compared as 12.34.
  float scale = 1.0f;
  for (int i = 0; i < attr->GetDecimalPt(); ++i) scale *= 10.0f;
  const float e = static_cast<float>(std::atof(extraText.GetString()));
  const float t = static_cast<float>(std::atof(tenthText.GetString()));
  const float s = static_cast<float>(stepped) / scale;
  // With a tenth bid of 9.90 and ticks of 0.01 the bound is 9.80: an average of 9.85 gives kind 3
  // and 9.75 gives kind 4. An average equal to the bound counts as near on both sides.
  if (side == 17 && e < t) m.kind = e >= s ? 3 : 4;
  if (side == 27 && e > t) m.kind = e > s ? 2 : 1;
  if (m.kind) m.level = 10;
  return m;
}

void CTickBestBuySellExWnd::DrawExtraPriceMarker(CDC* dc, const RECT& row, int side) {
  if (!dc || !GetStockKey()) return;
  // The row passed in must be the side's tenth level, since every mark is placed relative to it.
  const Marker m = FindExtraMarker(side);
  if (!m.kind) return;
  const int h = GetRowHeight();
  RECT r = row;
  // This is the right edge of the price cell in DrawLevelRow. The gap before the volume is one
  // pad, at least 10 pixels, so a mark of up to 10 pixels covers neither number.
  r.left = row.left + ColumnPad(row) + m_priceW + m_labelW;
  r.right = std::min(static_cast<int>(row.right), static_cast<int>(r.left) + 10);
  if (row.right < r.left) return;
  if (m.kind == 5) {
    // Bids count up from the tenth row; asks count down in the ladder, up in the columns.
    const int rows = 10 - m.level;
    const int dy = (side == 27 && GetLayout() == 3 ? rows : -rows) * h;
    r.top += dy;
    r.bottom += dy;
  }
  // A level scrolled out of view takes its mark with it.
  if (r.top < m_visibleTop) return;
  DrawMarker(dc, r, m.kind, side);
  // Only marks really painted are recorded; DrawMarker draws none for exchange 9.
  if (Exchange() != 9) m_markers.push_back(DrawnMarker{side, m.kind, r});
}

void CTickBestBuySellExWnd::DrawMarker(CDC* dc, const RECT& r, int kind, int side) {
  if (Exchange() == 9) return;
  // A quarter of the row is kept free above and below: a height of 20 gives 21 / 4 = 5, leaving a
  // mark 10 pixels high.
  const int inset = (GetRowHeight() + 1) / 4;
  const int y1 = r.top + inset, y2 = r.bottom - inset;
  const int xm = r.left + (r.right - r.left) / 2, ym = y1 + (y2 - y1) / 2;
  const COLORREF colour = kind == 5 ? (side == 27 ? kAskMark : kBidMark) : kind <= 2 ? kAskMark : kBidMark;
  CBrush brush(colour);
  CBrush* oldBrush = dc->SelectObject(&brush);
  // With no pen the polygons get no outline in the grid colour that the callers have selected.
  CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
  auto poly = [&](std::initializer_list<POINT> pts) {
    std::vector<POINT> v(pts);
    dc->Polygon(v.data(), static_cast<int>(v.size()));
  };
  switch (kind) {
    case 1: poly({{xm, y1}, {r.left, y2}, {r.right, y2}}); break;
    case 2: {
      // Two upward triangles are stacked and raised by 3 pixels: y1 = 5 and y2 = 15 give a top of
      // 2 and a height of 6 each, so they span 2-8 and 8-14.
      const int top = y1 - 3, h = (y2 - top) / 2;
      poly({{xm, top}, {r.left, top + h}, {r.right, top + h}});
      poly({{xm, top + h}, {r.left, top + 2 * h}, {r.right, top + 2 * h}});
      break;
    }
    case 3: poly({{r.left, y1}, {r.right, y1}, {xm, y2}}); break;
    case 4:
      poly({{r.left, ym}, {r.right, ym}, {xm, y2}});
      // The upper triangle's tip ends half the mark's width above the lower one's, so for a width
      // of 10 the two tips are 5 pixels apart.
      poly({{r.left, y1}, {r.right, y1}, {xm, static_cast<int>(y2 - (r.right - r.left) / 2)}});
      break;
    case 5: poly({{xm, y1}, {r.right, ym}, {xm, y2}, {r.left, ym}}); break;
    default: break;
  }
  // The old pen and brush go back before the local brush is destroyed, as GDI must not delete an
  // object still selected in a device context.
  if (oldPen) dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// ---- Painting ---------------------------------------------------------------------------------

void CTickBestBuySellExWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  // The fill comes before the readiness check, so a pane that is not ready shows a blank
  // background and no old rows.
  dc->FillSolidRect(&client, m_pScheme->GetColor(kTqBack));
  if (!IsPaneReady()) return;
  const int layout = GetLayout();
  if (layout != 3 && layout != 4) {
    DrawContent(dc, client, client);
    return;
  }
  auto printAt = [&](CWnd& w, auto&& print) {
    if (!w.m_hWnd || !w.IsWindowVisible()) return;
    RECT wr;
    w.GetWindowRect(&wr);
    ScreenToClient(&wr);
    // Viewport offsets are in device units, so the control's position is multiplied by scale to
    // land correctly on an enlarged context.
    const CPoint old = dc->OffsetViewportOrg(scale * wr.left, scale * wr.top);
    print();
    dc->SetViewportOrg(old);
  };
  printAt(m_toggle, [&] { m_toggle.Printing(dc); });
  RECT area = client;
  area.right -= 16;
  DrawContent(dc, area, client);
  if (m_scroll.m_hWnd) {
    const CPoint old = dc->OffsetViewportOrg(scale * (client.right - 16), scale * client.top);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(old);
  }
}

void CTickBestBuySellExWnd::DrawContent(CDC* dc, const RECT& area, const RECT&) {
  CStockKey* key = GetStockKey();
  if (!key || !dc || !GetTickModeData() || !m_pScheme) return;
  const int t = key->GetSymbolType();
  // Symbols of these types show the background only.
  if (t == 5 || (t >= 20 && t <= 25) || t == 28) return;
  // The list describes the current paint only, so marks of the previous one are dropped before any
  // layout draws.
  m_markers.clear();
  switch (GetLayout()) {
    case 1: DrawFixedLevels(dc, area, key); break;
    case 2: DrawAttrLevels(dc, area, key); break;
    case 3: case 4:
      // Covers a paint that arrives before any layout step has computed m_area. The ten-level
      // layouts draw in m_area and ignore the area passed in.
      if (m_area.right <= m_area.left) CalcArea();
      if (GetLayout() == 3) DrawLadder(dc, m_area, key);
      else DrawSideBySide(dc, m_area, key);
      break;
    default: break;
  }
}

void CTickBestBuySellExWnd::MeasureLadderColumns(CDC* dc) {
  // All 22 rows are measured, scrolled out or not, so the columns do not shift while scrolling.
  // The widths only grow here, so callers reset them to 0 first.
  for (int i = 0; i < 22; ++i) {
    const int id = LadderRowId(i);
    const int price = id == 259 ? 251 : id == 260 ? 252 : id;
    const int volume = id == 259 || id == 260 ? id : id + 5;
    CString text;
    m_labelW = std::max(m_labelW, GetTextWidth(dc, 0, GetFieldLabel(id), FALSE));
    GetFieldValueText(price, &text);
    m_priceW = std::max(m_priceW, GetTextWidth(dc, 1, text, FALSE));
    GetFieldValueText(volume, &text);
    m_volumeW = std::max(m_volumeW, GetTextWidth(dc, 1, text, FALSE));
  }
}

int CTickBestBuySellExWnd::ColumnPad(const RECT& row) const {
  // A row of 200 with columns of 40, 50 and 50 leaves 60, giving a pad of 30. The floor of 10
  // applies when the texts nearly fill the row or exceed it.
  return std::max(10, static_cast<int>(row.right - row.left - m_labelW - m_priceW - m_volumeW) / 2);
}

void CTickBestBuySellExWnd::Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

void CTickBestBuySellExWnd::DrawLevelRow(CDC* dc, const RECT& row, int id) {
  const int pad = ColumnPad(row);
  // This mapping has to agree with MeasureLadderColumns, or a value could outgrow its column.
  const int price = id == 259 ? 251 : id == 260 ? 252 : id;
  const int volume = id == 259 || id == 260 ? id : id + 5;
  DrawFieldLabel(dc, Rect(row.left, row.top, row.left + m_labelW, row.bottom), row, id, 0, 0, FALSE);
  const int priceLeft = row.left + m_labelW;
  DrawFieldValue(dc, Rect(priceLeft, row.top, priceLeft + m_priceW + pad, row.bottom), row, price, 2);
  // With widths 40, 50, 50 and a pad of 30 the price cell spans 40-120 and the volume 150-200,
  // ending at the right edge of a 200-pixel row.
  const int volLeft = priceLeft + m_priceW + pad + pad;
  DrawFieldValue(dc, Rect(volLeft, row.top, volLeft + m_volumeW, row.bottom), row, volume, 2);
}

void CTickBestBuySellExWnd::DrawExtraRow(CDC* dc, const RECT& row, int id, int fillLeft) {
  RECT fill = row;
  // The fill reaches left of the row to meet the column's line, and starts a pixel lower to spare
  // the line above it.
  fill.left -= fillLeft;
  fill.top += 1;
  dc->FillSolidRect(&fill, m_pScheme->GetColor(kExtraBack));
  DrawLevelRow(dc, row, id);
}

void CTickBestBuySellExWnd::DrawLadder(CDC* dc, const RECT& drawArea, CStockAttr*) {
  if (!GetPaneFont(0, FALSE) || !m_pScheme || !dc || !GetStockKey()) return;
  m_labelW = m_priceW = m_volumeW = 0;
  MeasureLadderColumns(dc);
  const int h = GetRowHeight();
  if (h <= 0) return;
  RECT area = drawArea;
  area.right = ScrollRect().left;
  const int visibleTop = area.top;
  m_visibleTop = visibleTop;
  // The ladder is shifted up by whole rows: a top of 40, position 3 and height 20 put row 0 at -20
  // and row 3 at 40, the first one drawn.
  area.top -= m_scroll.GetScrollPos() * h;
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(kGrid));
  CPen* oldPen = dc->SelectObject(&pen);
  const bool china9 = Exchange() == 9;
  RECT row = Rect(area.left + 2, area.top, area.right - 2, area.top + h);
  auto visible = [&](const RECT& r) { return r.top >= visibleTop; };
  auto next = [&] { row.top += h, row.bottom += h; };
  if (visible(row)) Line(dc, area.left, area.top, row.right, area.top);
  if (!china9) {
    if (visible(row)) {
      DrawExtraRow(dc, row, 260, 2);
      Line(dc, area.left, row.bottom, row.right, row.bottom);
    }
  } else {
    row.top -= h, row.bottom -= h;  // the first level takes the extra row's place
  }
  for (int k = 10; k >= 1; --k) {
    next();
    if (!visible(row)) continue;
    DrawLevelRow(dc, row, LevelPrice(27, k));
    if (k == 10 && HasValue(GetStockKey()->GetField(27))) DrawExtraPriceMarker(dc, row, 27);
  }
  if (visible(row)) Line(dc, area.left, row.bottom, row.right, row.bottom);
  for (int k = 1; k <= 10; ++k) {
    next();
    if (visible(row)) DrawLevelRow(dc, row, LevelPrice(17, k));
  }
  // After the loop, row is the tenth bid, which the marker counts from, so this must come before
  // the step to the extra row.
  if (HasValue(GetStockKey()->GetField(17))) DrawExtraPriceMarker(dc, row, 17);
  if (!china9) {
    next();
    if (visible(row)) {
      Line(dc, area.left, row.top, row.right, row.top);
      DrawExtraRow(dc, row, 259, 2);
    }
  }
  Line(dc, area.left, row.bottom - 1, row.right, row.bottom - 1);
  Line(dc, row.right, visibleTop, row.right, row.bottom);
  Line(dc, area.left, visibleTop, area.left, row.bottom);
  // The grid pen is a local object and has to be deselected before it goes out of scope.
  dc->SelectObject(oldPen);
}

void CTickBestBuySellExWnd::DrawSideBySide(CDC* dc, const RECT& drawArea, CStockAttr* attr) {
  if (!GetPaneFont(0, FALSE) || !m_pScheme || !dc || !attr || !GetStockKey()) return;
  m_labelW = m_priceW = m_volumeW = 0;
  MeasureLadderColumns(dc);
  const int h = GetRowHeight();
  if (h <= 0) return;
  RECT area = drawArea;
  area.right = ScrollRect().left;
  const int visibleTop = area.top;
  m_visibleTop = visibleTop;
  area.top -= m_scroll.GetScrollPos() * h;
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(kGrid));
  CPen* oldPen = dc->SelectObject(&pen);
  const bool china9 = Exchange() == 9;
  const int mid = area.left + (area.right - area.left) / 2;
  auto visible = [&](const RECT& r) { return r.top >= visibleTop; };
  int bidBottom = area.top;
  for (int side : {17, 27}) {
    const bool bid = side == 17;
    // The separator runs at mid + 2; the bid column ends 4 pixels before it and the ask column
    // starts 2 pixels after it.
    const int left = bid ? area.left : mid + 4;
    const int right = bid ? mid - 2 : area.right - 2;
    RECT row = Rect(left + (bid ? 2 : 0), area.top, right, area.top + h);
    // The ask column's lines reach back to the separator; its fill stops a pixel short of it.
    const int lineLeft = bid ? left : left - 2;
    if (!china9) {
      if (visible(row)) {
        Line(dc, lineLeft, row.top, row.right, row.top);
        DrawExtraRow(dc, row, bid ? 259 : 260, bid ? 2 : 1);
        Line(dc, lineLeft, row.bottom, row.right, row.bottom);
      }
    } else {
      if (visible(row)) Line(dc, lineLeft, row.top, row.right, row.top);
      // Moves the row one step above the start, so the loop's first step puts level 1 where the
      // extra row would be.
      row.top -= h, row.bottom -= h;
    }
    // Both columns run from level 1 down to level 10, so the row left after the loop is the tenth
    // level the marker needs, on either side.
    for (int k = 1; k <= 10; ++k) {
      row.top += h, row.bottom += h;
      if (visible(row)) DrawLevelRow(dc, row, LevelPrice(side, k));
    }
    if (HasValue(GetStockKey()->GetField(side))) DrawExtraPriceMarker(dc, row, side);
    Line(dc, lineLeft, row.bottom - 1, row.right, row.bottom - 1);
    Line(dc, right, visibleTop, right, row.bottom);
    if (bid) {
      Line(dc, left, visibleTop, left, row.bottom);
      // Kept for the separator, which is drawn after both columns and is as long as the bid
      // column.
      bidBottom = row.bottom;
    }
  }
  Line(dc, mid + 2, area.top, mid + 2, bidBottom);
  dc->SelectObject(oldPen);
}
