/*
 * Draws the derived best bid and ask of a futures symbol as one row of titles over one row of
 * values. LoadSymbolInfo turns the symbol's type into a layout and a column count, and a count of
 * 0 leaves just the background. Symbol, settings and redraw events zero the column widths and
 * measure them again, while data notifications and resizes can only widen them. OnDraw and
 * DrawBackground both end in DrawTable, which reads the stored widths, so measuring has to come
 * before painting.
 */
#include "miratholm/tick/child/CTickDerivedOrdersWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickDerivedOrdersWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickDerivedOrdersWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
constexpr UINT kScrollId = 7610;
// Stands for "no value". The figures are cast to int before the comparison, so it matches whether
// a 64-bit long carries the pattern sign-extended or zero-extended.
constexpr int kNoFigure = static_cast<int>(0x80000000u);
// Indexed by layout: row 0 is empty and row 1 has four fields in their order from left to right.
// kCounts must agree with the filled entries, as the loops run to that count.
const int kColumns[2][7] = {{}, {SF_DERIVEDBIDVOL, SF_DERIVEDBID, SF_DERIVEDASK, SF_DERIVEDASKVOL}};
const int kCounts[2] = {0, 4};
// The edges are half-open: rectangles that merely touch, such as 0..10 and 10..20, do not meet.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

const int* CTickDerivedOrdersWnd::GetColumns(int layout, int* count) {
  // Any layout but 1 falls back to the empty one, so the index stays within both tables.
  layout = layout == 1 ? 1 : 0;
  *count = kCounts[layout];
  return kColumns[layout];
}

CString CTickDerivedOrdersWnd::GetColumnTitle(int field) {
  CString s;
  switch (field) {
    case SF_DERIVEDBID: s.LoadString(39133); break;
    case SF_DERIVEDBIDVOL: s.LoadString(39132); break;
    case SF_DERIVEDASK: s.LoadString(39134); break;
    case SF_DERIVEDASKVOL: s.LoadString(39135); break;
    default: break;
  }
  return s;
}

int CTickDerivedOrdersWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  // Without a colour scheme the bar starts in style 0; OnSymbolChanged and OnColorSchemeChanged
  // give it the scheme's style later. A result of -1 makes the creation of the window fail.
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  ResetScrollBar();
  return 0;
}

void CTickDerivedOrdersWnd::LoadSymbolInfo() {
  CStockKey* key = GetStockKey();
  // Without a key the former layout and count stay; measuring and drawing test the key themselves.
  if (!key) return;
  m_layout = key->GetSymbolType() == 6 ? 1 : 0;
  m_count = kCounts[m_layout];
}

// Splits the client area, less a border of one pixel, into the title strip or the rest below it.
// With a client of 500 x 200 and a title font 15 high, the titles take 1..16 and the values
// 16..199, both from 1 to 499 across.
RECT CTickDerivedOrdersWnd::GetAreaRect(CDC* dc, BOOL title) {
  RECT rc;
  GetClientRect(&rc);
  rc.left += 1, rc.top += 1, rc.right -= 1;
  if (!title) rc.bottom -= 1;
  const int t = std::max(GetFontHeight(dc, 0, FALSE, TRUE), 0);
  if (title) rc.bottom = rc.top + t;
  else rc.top += t;
  return rc;
}

CString CTickDerivedOrdersWnd::GetValueText(int field, int* color, int* back) {
  *color = 27;
  *back = 0;
  CStockKey* key = GetStockKey();
  CString text;
  if (!key) return "--";
  const long v = key->GetFieldString(field, text, 0);
  // A figure of 0 counts as none, just like the missing-value mark, and keeps the neutral colour
  // set above.
  if (v == 0 || static_cast<int>(v) == kNoFigure) return "--";
  // Volumes return here, before the price comparison, so they keep colour 27 and no background.
  if (field == SF_DERIVEDBIDVOL || field == SF_DERIVEDASKVOL) {
    CString id;
    key->GetID(id);
    FormatQuoteFieldValue(id, key->GetSymbolType(), key->GetSubType(), &text, static_cast<double>(v), field,
                          static_cast<int>(key->GetField(13)), static_cast<int>(key->GetField(SF_UNIT)), nullptr, 0);
    return text;
  }
  const long ref = key->GetField(6);
  // Without a usable reference the price is still shown, but uncoloured, and the limits are not
  // looked at either.
  if (ref <= 0 || static_cast<int>(ref) == kNoFigure) return text;
  // The limits come before the reference, since a price at a limit also lies above or below it.
  // With reference 2000000 and limits 2200000 and 1800000, 2200000 gives 347 on 31, 1800000 gives
  // 348 on 33, 2001000 gives 28 and 1999000 gives 29.
  if (v == key->GetField(10)) *back = 31, *color = 347;
  else if (v == key->GetField(11)) *back = 33, *color = 348;
  else *color = v > ref ? 28 : v < ref ? 29 : 27;
  return text;
}

// UpdateColumnWidths only ever raises a width, so a column can become narrower only after this.
void CTickDerivedOrdersWnd::ResetColumnWidths() { std::fill(std::begin(m_widths), std::end(m_widths), 0); }

void CTickDerivedOrdersWnd::ResetScrollBar() {
  // The one row never scrolls: the bar stays empty and hidden.
  if (!m_scroll.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.SetScrollInfo(&si, TRUE);
  m_scroll.ShowWindow(SW_HIDE);
}

BOOL CTickDerivedOrdersWnd::UpdateColumnWidths(BOOL titles, BOOL values) {
  // The client DC needs a window, and without a key there is no text to measure.
  if (!GetStockKey() || m_count <= 0 || !m_hWnd) return FALSE;
  CClientDC dc(this);
  int n;
  const int* cols = GetColumns(m_layout, &n);
  for (int i = 0; i < n; ++i) {
    if (titles) m_widths[i] = std::max(m_widths[i], GetTextWidth(&dc, 0, GetColumnTitle(cols[i]), FALSE));
    if (values) {
      // GetValueText writes both colours without a null test, so they are taken here and dropped.
      int c, b;
      m_widths[i] = std::max(m_widths[i], GetTextWidth(&dc, 1, GetValueText(cols[i], &c, &b), TRUE));
    }
  }
  return TRUE;
}

void CTickDerivedOrdersWnd::DrawTable(CDC* dc, const RECT& clip) {
  if (!GetStockKey() || !m_pScheme || m_count <= 0) return;
  RECT title = GetAreaRect(dc, TRUE), value = GetAreaRect(dc, FALSE);
  int n;
  const int* cols = GetColumns(m_layout, &n);
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += m_widths[i];
  const int width = static_cast<int>(title.right - title.left);
  // The spare width is shared between the columns within 10 to 70 pixels. With 498 pixels, four
  // columns and widths summing to 200, 298 / 3 = 99 becomes 70; the columns then take 410, and 44
  // pixels go to each side. The test of n keeps a single column from dividing by zero.
  const int gap = n > 1 ? std::clamp((width - sum) / (n - 1), 10, 70) : 0;
  if (sum + (n - 1) * gap < width) {
    const int d = (width - sum - (n - 1) * gap) / 2;
    title.left += d, title.right -= d, value.left += d, value.right -= d;
  }
  const UINT format = DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  const int mode = dc->SetBkMode(TRANSPARENT);
  // A cell too narrow for the probe shows "...".
  auto fit = [&](CString& text, int room, int style) {
    const int w = GetTextWidth(dc, style, text, style == 1);
    // The text gives way to "..." only when the room is below both its own width and the probe's;
    // with more room DT_END_ELLIPSIS shortens it while drawing.
    if (w > room && room < std::min(w, GetTextWidth(dc, style, style == 1 ? "9..." : "國...", style == 1))) text = "...";
  };
  if (Meets(clip, title)) {
    CFontRef* font = GetPaneFont(0, FALSE);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(92));
    int left = title.left;
    for (int i = 0; i < n; ++i) {
      RECT cell{left, title.top, std::min(left + m_widths[i], static_cast<int>(title.right)), title.bottom};
      CString text = GetColumnTitle(cols[i]);
      fit(text, static_cast<int>(cell.right - cell.left), 0);
      dc->DrawText(text, &cell, format);
      left += m_widths[i] + gap;
    }
  }
  CFontRef* font = GetPaneFont(1, TRUE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const int h = std::max(GetFontHeight(dc, 1, TRUE, TRUE), 0);
  int left = value.left;
  for (int i = 0; i < n; ++i) {
    RECT cell{left, value.top, std::min(left + m_widths[i], static_cast<int>(value.right)), value.top + h};
    // Moved on before the clip test, so a skipped cell still takes its place in the row.
    left += m_widths[i] + gap;
    if (!Meets(clip, cell)) continue;
    int color, back;
    CString text = GetValueText(cols[i], &color, &back);
    fit(text, static_cast<int>(cell.right - cell.left), 1);
    if (back) {
      RECT hl = cell;
      // The highlight covers just the right-aligned text, not the whole cell, and never reaches
      // past the cell's left edge.
      hl.left = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - GetTextWidth(dc, 1, text, TRUE));
      dc->FillSolidRect(&hl, m_pScheme->GetColor(back));
    }
    dc->SetTextColor(m_pScheme->GetColor(color));
    dc->DrawText(text, &cell, format);
  }
  dc->SetBkMode(mode);
}

void CTickDerivedOrdersWnd::OnDraw(CDC* dc) {
  const RECT box = PaintBox(dc);
  if (!m_pScheme) return;
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    // The background is filled even before the pane is ready, so the window is never left
    // unpainted.
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (IsPaneReady()) DrawTable(target, box);
  });
}

void CTickDerivedOrdersWnd::DrawBackground(CDC* dc, int scale) {
  // Cleared before the early returns, so a picture that stops short does not keep the answer of
  // the last one.
  m_bPrintedScroll = FALSE;
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (!IsPaneReady()) return;
  DrawTable(dc, client);
  // More deals than rows fit below the titles: the picture shows the scroll bar at the right.
  CStockKey* key = GetStockKey();
  const RECT value = GetAreaRect(dc, FALSE);
  const int h = GetFontHeight(dc, 1, TRUE, TRUE);
  // The bar appears only when the deals outnumber the whole rows: 183 pixels at 15 a row hold 12,
  // so 12 deals show none and 13 do.
  if (!key || !m_scroll.m_hWnd || h <= 0 || key->GetTickCurrentIndex(TS_TICK) <= (value.bottom - value.top) / h) return;
  // Moved from where the caller put this window's origin (the pane moves it to the window).
  const CPoint old = dc->OffsetViewportOrg((client.right - 16) * scale, client.top * scale);
  m_scroll.Printing(dc);
  dc->SetViewportOrg(old.x, old.y);
  m_bPrintedScroll = TRUE;
}

void CTickDerivedOrdersWnd::OnSymbolChanged() {
  LoadSymbolInfo();
  ResetColumnWidths();
  ResetScrollBar();
  // Measured after the new layout is loaded and the widths are zeroed; otherwise the former
  // symbol's widths would remain as a minimum.
  UpdateColumnWidths(TRUE, TRUE);
  if (m_pScheme && m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickDerivedOrdersWnd::OnSettingsChanged() {
  ResetScrollBar();
  ResetColumnWidths();
  UpdateColumnWidths(TRUE, TRUE);
  if (m_hWnd) Invalidate();
}

void CTickDerivedOrdersWnd::OnColorSchemeChanged() {
  if (m_pScheme && m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickDerivedOrdersWnd::OnShowChanged(BOOL show) {
  // The layout is refreshed on hiding too, so GetColumnCount follows the symbol even while the
  // window is not shown.
  LoadSymbolInfo();
  if (show) OnSymbolChanged();
}

void CTickDerivedOrdersWnd::RedrawNow() {
  ResetColumnWidths();
  ResetScrollBar();
  UpdateColumnWidths(TRUE, TRUE);
  if (!m_hWnd) return;
  Invalidate();
  // Paints at once instead of waiting for the next paint message.
  UpdateWindow();
}

void CTickDerivedOrdersWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  ResetScrollBar();
  // A new size does not change the titles, so only the values are measured.
  UpdateColumnWidths(FALSE, TRUE);
}

void CTickDerivedOrdersWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  CStockKey* key = GetStockKey();
  auto repaint = [&] {
    if (!m_hWnd) return;
    // While a splitter is dragged the repaint is left to the pane through its refresh flag.
    if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
    else Invalidate();
  };
  if (!key) {
    repaint();
    return;
  }
  if (kind < 3 || kind > 6 || !data) return;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  // At sunrise the data is the bare symbol text; for the other accepted kinds it is a record that
  // holds the symbol.
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data)
                                          : reinterpret_cast<const HalpNotifyRecord*>(data)->Symbol());
  // A notice may name the symbol by its ID or by its read ID, in either letter case; an empty read
  // ID is not compared.
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return;
  ResetScrollBar();
  UpdateColumnWidths(kind == HALPS_SUNRISE, TRUE);
  repaint();
}

void CTickDerivedOrdersWnd::OnKeyDown(UINT ch, UINT, UINT) {
  // The arrows and page keys scroll nothing: the one row stays.
  if (ch != VK_PRIOR && ch != VK_NEXT && ch != VK_UP && ch != VK_DOWN) ForwardKeyToPane(ch);
}
