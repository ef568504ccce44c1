/*
 * Turns the stock key's tick series 1 into a framed, scrollable table. Records are copied into
 * m_ticks, the filter and the folding of corrections leave tick indexes in m_rows, and painting
 * asks for cell texts row by row, reading some values from m_ticks and others straight from the
 * key by the same index. The geometry, scroll position and column widths depend on one another, so
 * a refresh runs in a fixed order: rebuild the rows, lay out, update the scroll bar, measure the
 * columns, invalidate. Messages, data notifications, resizing and settings changes all end in that
 * sequence or in a part of it.
 */
#include "miratholm/tick/child/CTickTSModuleWnd.h"

#include <algorithm>
#include <cstdio>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickTSModuleWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickTSModuleWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(0x700, OnFilterText)
  ON_MESSAGE(kTSModuleReloadMsg, OnReload)
  ON_MESSAGE(kTSModuleKindMsg, OnKind)
END_MESSAGE_MAP()

namespace {

constexpr UINT kScrollId = 7600;
// Stands in for a text whose cell cannot even hold a shortened form; see the fits helper in
// DrawTable.
constexpr UINT kStrTooNarrow = 39113;
constexpr UINT kStrRate = 39024, kStrAmount = 39023, kStrDealId = 39019, kStrPaper = 39020, kStrSide = 39021,
               kStrDays = 39022, kStrState = 39025;
constexpr UINT kStrPaperFirst = 60170;  // classes 1..5
constexpr UINT kStrSideFirst = 60180;   // classes 1..2
constexpr UINT kStrStateFirst = 60190;  // states 0..2
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

// Narrowed to int before the comparison, so a field read as long and one already stored as int in
// a TSModuleTick are tested against the marker alike.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
// A 64-bit long needs at most 20 characters with its sign, so 24 bytes also hold the terminator.
CString Number(long v) {
  char buf[24];
  std::snprintf(buf, sizeof(buf), "%ld", v);
  return buf;
}

}  // namespace

// Returning -1 makes Windows abandon the creation of the window. The bar starts hidden and with an
// empty rectangle; Layout gives it its place and decides whether it shows.
int CTickTSModuleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr, style))
    return -1;
  MeasureHeights();
  return 0;
}

// Must run before Layout and the page count, which both use these heights. A row takes the taller
// of fonts 0 and 1 because DrawTable mixes the two within a row; 6 pixels are added for the frame
// and some air.
void CTickTSModuleWnd::MeasureHeights() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  m_headerHeight = std::max(GetFontHeight(&dc, 0, FALSE, TRUE), 0) + 6;
  m_rowHeight = std::max({GetFontHeight(&dc, 1, TRUE, TRUE), GetFontHeight(&dc, 0, TRUE, TRUE), 0}) + 6;
}

// Counts whole rows: a body of 100 pixels with rows of 18 gives 5, the cut-off sixth not included.
// Before the heights are measured the answer is 0, which also avoids dividing by zero.
int CTickTSModuleWnd::GetVisibleRowCount() const {
  if (m_rowHeight <= 0) return 0;
  return std::max(0, static_cast<int>(m_body.bottom - m_body.top) / m_rowHeight);
}

void CTickTSModuleWnd::Layout() {
  if (!m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  m_header = RECT{client.left + 1, client.top + 1, client.right - 1, client.top + 1 + m_headerHeight};
  // In a very low window the bottom is held at the header's edge, so the body can be empty but not
  // upside down.
  m_body = RECT{m_header.left, m_header.bottom, m_header.right, std::max(m_header.bottom, client.bottom - 1)};
  // Needs m_body from the line above, since the page count is taken from it.
  const bool scroll = GetVisibleRowCount() < static_cast<int>(m_rows.rows.size());
  // In the frame's second full-screen mode the table keeps its width under the bar.
  if (scroll && GetTickModeData() && !IsFrameInFullScreenMode2(this)) {
    // With a client 700 wide the table now ends at 681, and the 16-pixel bar begins at 684.
    m_header.right -= 18;
    m_body.right -= 18;
  }
  if (m_scroll.m_hWnd) {
    m_scroll.MoveWindow(client.right - 16, client.top, 16, client.bottom - client.top, FALSE);
    m_scroll.ShowWindow(scroll ? SW_SHOW : SW_HIDE);
  }
}

// Both ends are inclusive. If the body is too low for a single row, last comes out below first, so
// loops from first to last do nothing; callers need to test only first for -1.
void CTickTSModuleWnd::GetVisibleRows(int* first, int* last) {
  *first = *last = -1;
  const int count = static_cast<int>(m_rows.rows.size());
  if (count <= 0) return;
  const int page = GetVisibleRowCount();
  if (page >= count || !m_scroll.m_hWnd) {
    *first = 0;
    *last = count - 1;
    return;
  }
  const int pos = std::clamp(m_scroll.GetScrollPos(), 0, count - 1);
  *first = pos;
  *last = std::min(count - 1, pos + page - 1);
}

// Expects m_body and m_rows to be current, and decides from the bar's old state before overwriting
// it.
void CTickTSModuleWnd::UpdateScroll(int reason) {
  if (!m_scroll.m_hWnd) return;
  const int count = static_cast<int>(m_rows.rows.size());
  const int page = GetVisibleRowCount();
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  // With 80 rows and a page of 10, position 70 is the end (80 > 79) and 69 is not. A bar without a
  // page has not been needed so far and counts as being at the end, so a list that outgrows its
  // window for the first time shows its newest rows.
  const bool atEnd = si.nPage == 0 || si.nPos + static_cast<int>(si.nPage) > si.nMax;
  // Everything fits, or there is no room for a row: clearing the range sets the page to 0, which
  // OnVScroll takes as nothing to scroll.
  if (count <= page || page <= 0) {
    SCROLLINFO none = {};
    none.cbSize = sizeof none;
    none.fMask = SIF_ALL;
    m_scroll.SetScrollInfo(&none, TRUE);
    Layout();
    return;
  }
  const int end = count - page;
  int pos = reason == 1 || atEnd ? end : std::clamp(si.nPos, 0, end);
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  set.nMin = 0;
  // The last row's index, not the last position: the highest position is nMax - nPage + 1, which
  // equals end.
  set.nMax = count - 1;
  set.nPage = static_cast<UINT>(page);
  set.nPos = pos;
  m_scroll.SetScrollInfo(&set, TRUE);
  Layout();
}

// Place i in m_ticks is record i of the key's series 1. GetCellText relies on this when it uses
// one index for both, so records must not be skipped here; leaving some out is the work of m_rows.
void CTickTSModuleWnd::RebuildRows() {
  CStockKey* key = GetStockKey();
  m_ticks.clear();
  if (!key) {
    m_rows = TSModuleRows();
    return;
  }
  m_set = TSModuleColumnSet(key->GetSymbolType());
  // The index is used as the number of records; a negative one is treated as an empty series.
  const int n = std::max(0, static_cast<int>(key->GetTickCurrentIndex(1)));
  m_ticks.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    TSModuleTick& t = m_ticks[static_cast<size_t>(i)];
    auto f = [&](int field) { return static_cast<int>(key->GetTickField(1, i, field)); };
    t.id = f(SF_DEALID);
    t.paper = f(SF_DEALPAPER);
    t.side = f(SF_DEALSIDE);
    t.days = f(SF_DEALDAYS);
    t.state = f(SF_DEALKIND);
    // Records without deal terms are deals of no class.
    if (Missing(t.state)) t.state = 0;
  }
  m_rows.Build(m_ticks, m_filter, key->GetSymbolType() == 32);
}

BOOL CTickTSModuleWnd::ApplyFilterText(const CString& text) {
  if (text.IsEmpty() || !m_filter.Apply(std::string(text.GetString()))) return FALSE;
  Reload();
  return TRUE;
}

// The rows are rebuilt even without a window, so the getters stay current. After that the order
// matters: the layout needs the row count, the scroll bar needs the body's height, and the widths
// need to know which rows are in view.
void CTickTSModuleWnd::Reload() {
  RebuildRows();
  if (!m_hWnd) return;
  Layout();
  UpdateScroll(1);
  UpdateColumnWidths();
  Invalidate();
  UpdateWindow();
}

// The text travels as a pointer to the sender's CString, so it has to be sent, not posted: the
// string must still exist while this runs. The result is 1 when the filter was taken and 0 when it
// was refused.
LRESULT CTickTSModuleWnd::OnFilterText(WPARAM, LPARAM text) {
  if (!text) return 0;
  return ApplyFilterText(*reinterpret_cast<const CString*>(text));
}

LRESULT CTickTSModuleWnd::OnReload(WPARAM, LPARAM) {
  Reload();
  return 1;
}

LRESULT CTickTSModuleWnd::OnKind(WPARAM kind, LPARAM) {
  m_filter.kind = static_cast<int>(LOWORD(kind));
  Reload();
  return 1;
}

// Columns 47 to 99 carry the number of the tick field they show, which GetCellText hands on to the
// key; 220 to 224 are filled from the TSModuleTick records and the resolved state.
CString CTickTSModuleWnd::GetColumnTitle(int column) {
  CStockKey* key = GetStockKey();
  const int t = key ? key->GetSymbolType() : 0;
  switch (column) {
    case 47: return Load(39003);  // the date-or-time label, as the chart tools title it
    // One column serves several symbol types, so its title follows the type; type 32 calls it a
    // rate.
    case 48: return Load(t == 32 ? kStrRate : t == 2 || t == 3 || t == 4 || t == 11 || t == 15 ? 39004 : 39001);
    case 49: return Load(39007);
    case 50: return Load(39008);
    case 51: return Load(kStrAmount);
    case 52: return Load(39006);
    case 99: return Load(39017);
    case 220: return Load(kStrDealId);
    case 221: return Load(kStrPaper);
    case 222: return Load(kStrSide);
    case 223: return Load(kStrDays);
    case 224: return Load(kStrState);
    default: return CString();
  }
}

// The alignment is set before any check, so the caller can use it even when the text comes back
// empty. The row is translated into a tick index, and ResolveState then names the record that
// corrected or cancelled that deal, or a negative index if there is none.
CString CTickTSModuleWnd::GetCellText(int row, int column, BOOL* right) {
  *right = column != 47 && column != 220 && column != 221 && column != 222 && column != 224;
  CStockKey* key = GetStockKey();
  if (!key || row < 0 || row >= static_cast<int>(m_rows.rows.size())) return CString();
  const int tick = m_rows.rows[static_cast<size_t>(row)];
  int matched;
  const int state = m_rows.ResolveState(m_ticks, tick, &matched);
  // The values a correction or cancellation restates are read from it.
  const bool fromMatch = matched >= 0 && (column == 48 || column == 51 || (column >= 220 && column <= 223));
  // If a deal at 09:00:00 with rate 15200 and amount 50 is corrected by a later record to 15250
  // and 60, the row keeps its time of 09:00:00 but shows the rate and amount of the correction.
  const int at = fromMatch ? matched : tick;
  const TSModuleTick& t = m_ticks[static_cast<size_t>(at)];
  const CString none = Load(kStrTickQuoteNoFigure);
  CString text;
  switch (column) {
    case 47: case 99:
      key->GetTickFieldString(1, at, column, text);
      return text;
    case 48: {
      const long v = key->GetTickField(1, at, 48);
      if (Missing(v) || v <= 0) return none;
      if (key->GetSymbolType() != 32) {
        key->GetTickFieldString(1, at, 48, text);
        return text;
      }
      // Rates in percent at the symbol's decimals, shown with four.
      double div = 1;
      // With 4 decimals div becomes 10000, so a stored 15250 is shown as 1.5250.
      for (int k = 0; k < static_cast<int>(key->GetDecimalPt()); ++k) div *= 10;
      text.Format("%.4f", static_cast<double>(v) / div);
      return text;
    }
    case 49: case 50: {
      // The call fills the text and also returns the number, which decides whether the text is
      // used.
      const long v = key->GetTickFieldString(1, at, column, text);
      return v == 0 || Missing(v) ? none : text;
    }
    case 51: {
      const long v = key->GetTickField(1, at, 51);
      if (v == 0 || Missing(v)) return none;
      if (key->GetSymbolType() != 32) {
        FormatStockFieldValue(key, &text, static_cast<double>(v), 51, nullptr, 0);
        return text;
      }
      // Money-market amounts come in millions already.
      long m = key->GetField(SF_UNIT);
      // A unit that is missing or not positive counts as 1, so the amount is shown unscaled
      // instead of as zero.
      if (m <= 0 || Missing(m)) m = 1;
      text.Format("%.2f", static_cast<double>(v) * static_cast<double>(m));
      return text;
    }
    case 52: {
      const long v = key->GetTickField(1, at, 52);
      // Unlike columns 49 to 51, a zero is shown here as a figure.
      if (Missing(v)) return none;
      FormatStockFieldValue(key, &text, static_cast<double>(v), 52, nullptr, 0);
      return text;
    }
    case 220: return Missing(t.id) ? none : Number(t.id);
    // Classes count from 1 and the strings from 60170, so class 4 loads 60173; a class outside the
    // range shows the no-figure text.
    case 221: return t.paper >= 1 && t.paper <= 5 ? Load(kStrPaperFirst + static_cast<UINT>(t.paper - 1)) : none;
    case 222: return t.side >= 1 && t.side <= 2 ? Load(kStrSideFirst + static_cast<UINT>(t.side - 1)) : none;
    case 223: return Missing(t.days) ? none : Number(t.days);
    case 224: {
      if (state < 0 || state > 2) return none;
      text = Load(kStrStateFirst + static_cast<UINT>(state));
      // A cancelled deal also names the time of its cancellation, as in "(09:00:04)"; a corrected
      // one shows its label alone.
      if (state == 2 && matched >= 0) {
        CString time;
        key->GetTickFieldString(1, matched, 47, time);
        text += "(" + time + ")";
      }
      return text;
    }
    default: return text;
  }
}

// Measures just the rows in view, which keeps a long list cheap but makes the widths depend on the
// scroll position. It therefore runs after UpdateScroll and again whenever the position moves.
void CTickTSModuleWnd::UpdateColumnWidths() {
  if (!m_hWnd) return;
  int n;
  const int* cols = TSModuleColumns(m_set, &n);
  CClientDC dc(this);
  int first, last;
  GetVisibleRows(&first, &last);
  for (int i = 0; i < 9; ++i) {
    // Slots beyond the current column set are cleared, so no width is left over from a larger set.
    if (i >= n) {
      m_widths[i] = 0;
      continue;
    }
    const int c = cols[i];
    int w = GetTextWidthCached(&dc, 0, GetColumnTitle(c), FALSE);
    // The label columns are as wide as their widest label.
    if (c == 221) w = std::max(w, GetTextWidthCached(&dc, 0, Load(kStrPaperFirst + 4), TRUE));
    if (c == 222) w = std::max(w, GetTextWidthCached(&dc, 0, Load(kStrSideFirst + 1), TRUE));
    // A sample time is measured in place of real ones, so the column does not change width when a
    // cancelled deal scrolls into view.
    if (c == 224) w = std::max(w, GetTextWidthCached(&dc, 0, Load(kStrStateFirst) + "(99:99:99)", TRUE));
    if (c != 221 && c != 222 && c != 224 && first >= 0) {
      for (int r = first; r <= last; ++r) {
        BOOL right;
        w = std::max(w, GetTextWidth(&dc, 1, GetCellText(r, c, &right), TRUE));
      }
    }
    m_widths[i] = w;
  }
}

// Shares the spare width evenly, within 10 to 70 pixels. For 7 columns in a 680-pixel table, texts
// of 400 in total give a gap of 40; texts of 100 would give 82 and are held to 70, and DrawTable
// centres the table; texts of 640 would give 5 and are raised to 10, so the table runs 30 pixels
// past its right edge.
int CTickTSModuleWnd::ColumnGap() const {
  int n;
  TSModuleColumns(m_set, &n);
  if (n <= 0) return 10;
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += m_widths[i];
  return std::clamp((static_cast<int>(m_header.right - m_header.left) - sum) / n, 10, 70);
}

void CTickTSModuleWnd::OnDraw(CDC* dc) {
  const RECT box = PaintBox(dc);
  if (!m_pScheme) return;
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    // The background is filled even while the pane is not ready, so the window never shows stale
    // pixels.
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (IsPaneReady()) DrawTable(target, box);
  });
}

// Draws straight onto the given device context, without the memory bitmap OnDraw uses, and covers
// the whole client area.
void CTickTSModuleWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (IsPaneReady()) DrawTable(dc, client);
}

// Uses the widths and rectangles left by the last layout and measures no columns itself. The clip
// rectangle merely ends the loops early at its right and bottom edges.
void CTickTSModuleWnd::DrawTable(CDC* dc, const RECT& clip) {
  if (!GetStockKey() || !GetTickModeData()) return;
  int n;
  const int* cols = TSModuleColumns(m_set, &n);
  if (n <= 0) return;
  const int gap = ColumnGap();
  int total = 0;
  for (int i = 0; i < n; ++i) total += m_widths[i] + gap;
  RECT header = m_header, body = m_body;
  const int width = static_cast<int>(header.right - header.left);
  if (total < width) {
    // A narrow table stands in the middle.
    const int d = (width - total) / 2;
    header.left += d, header.right -= d, body.left += d, body.right -= d;
  }
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(388));
  CPenSelector ps(dc, &pen);
  const int mode = dc->SetBkMode(TRANSPARENT);
  // A text that is too wide is normally left for DrawText to end in an ellipsis. It is replaced
  // when not even the sample would fit: with a text of 60 and a sample of 25, a room of 40 keeps
  // the text and a room of 20 replaces it. A text narrower than the sample is replaced as soon as
  // it does not fit.
  auto fits = [&](CString& text, const RECT& cell, int style) {
    const int w = GetTextWidth(dc, style, text, TRUE);
    const int room = static_cast<int>(cell.right - cell.left);
    const int probe = GetTextWidth(dc, style, style == 1 ? "9..." : "國...", TRUE);
    if (w > room && room < std::min(w, probe)) text = Load(kStrTooNarrow);
  };
  {
    CFontRef* font = GetPaneFont(0, FALSE);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    CBrush brush(m_pScheme->GetColor(386));
    CBrushSelector bs(dc, &brush);
    dc->SetTextColor(m_pScheme->GetColor(387));
    int left = header.left;
    for (int i = 0; i < n; ++i) {
      const int right = left + m_widths[i] + gap;
      if (left > clip.right) break;
      // The frame reaches at least to the table's right edge and the next column paints over the
      // excess, so the last cell takes up the pixels lost in dividing the gap.
      dc->Rectangle(left, header.top - 1, std::max(right, static_cast<int>(header.right)), header.bottom);
      RECT cell{left + 1, header.top, right - 1, header.bottom};
      CString title = GetColumnTitle(cols[i]);
      fits(title, cell, 0);
      dc->DrawText(title, &cell, kCellFormat | DT_CENTER);
      left = right;
    }
  }
  int first, last;
  GetVisibleRows(&first, &last);
  // Without rows the titles stay on screen; the background mode has to be put back on this way out
  // too.
  if (first < 0) {
    dc->SetBkMode(mode);
    return;
  }
  dc->SetTextColor(m_pScheme->GetColor(27));
  int top = body.top;
  for (int r = first; r <= last; ++r, top += m_rowHeight) {
    if (top > clip.bottom) break;
    int matched;
    const int state = m_rows.ResolveState(m_ticks, m_rows.rows[static_cast<size_t>(r)], &matched);
    // The row's place in the list goes in, not its place on screen, so a row keeps its colour
    // while the list scrolls.
    CBrush brush(m_pScheme->GetColor(TSModuleStateColor(state, r)));
    CBrushSelector bs(dc, &brush);
    int left = body.left;
    for (int i = 0; i < n; ++i) {
      const int right = left + m_widths[i] + gap;
      if (left > clip.right) break;
      // Starting one pixel higher lays the top line over the bottom line of the row or header
      // above, so the two share a single line.
      dc->Rectangle(left, top - 1, std::max(right, static_cast<int>(body.right)), top + m_rowHeight);
      const int c = cols[i];
      // Label columns use font 0 and figures font 1; MeasureHeights allows for both.
      const int style = c == 221 || c == 222 || c == 224 || c == 99 ? 0 : 1;
      CFontRef* font = GetPaneFont(style, TRUE);
      CFontSelector fs(dc, font ? font->GetFont() : nullptr);
      RECT cell{left + 1, top + 1, right - 1, top + m_rowHeight - 1};
      BOOL alignRight;
      CString text = GetCellText(r, c, &alignRight);
      fits(text, cell, style);
      // A little room on the side the text leans to.
      if (alignRight) cell.right -= 2;
      else cell.left += 2;
      dc->DrawText(text, &cell, kCellFormat | (alignRight ? DT_RIGHT : DT_LEFT));
      left = right;
    }
  }
  dc->SetBkMode(mode);
}

void CTickTSModuleWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window keeps its last layout and scroll position.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  Layout();
  UpdateScroll(3);
  UpdateColumnWidths();
  Invalidate();
}

void CTickTSModuleWnd::OnSymbolChanged() {
  if (CStockKey* key = GetStockKey()) key->UpdateTick(1, 0, 0);
  Reload();
}

void CTickTSModuleWnd::OnSettingsChanged() {
  // Comes first because a new font size changes the row height, and with it the page size Reload
  // works out.
  MeasureHeights();
  Reload();
}

void CTickTSModuleWnd::OnColorSchemeChanged() {
  if (m_pScheme && m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickTSModuleWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  MeasureHeights();
  OnSymbolChanged();
}

void CTickTSModuleWnd::RedrawNow() { Reload(); }

// Decides whether the notice concerns this symbol, then brings the list up to date without the
// jump to the end that Reload makes. Tick notices with a record are matched by symbol, ignoring
// case, and a sunrise notice by its exact text; otherwise the caller's flag decides.
void CTickTSModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return;
  CString id;
  key->GetID(id);
  bool ours = mine != FALSE;
  if ((kind == HALPS_TICKRESET || kind == HALPS_SYMBOLTICK || kind == HALPS_SYMBOLTICKLISTCHANGE) && data) {
    const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
    ours = CString(rec->Symbol()).CompareNoCase(id) == 0;
  } else if (kind == HALPS_SUNRISE && data) {
    ours = CString(reinterpret_cast<const char*>(data)) == id;
  }
  if (!ours) return;
  // The number of records the rows were last built from, to be compared with the key's count after
  // the update.
  const int before = static_cast<int>(m_ticks.size());
  key->UpdateTick(1, 0, 0);
  // An unchanged count means nothing new to show, so no repaint is needed. Kinds 1 and 2 rebuild
  // regardless and move the list to its end.
  if (kind != 1 && kind != 2 && static_cast<int>(key->GetTickCurrentIndex(1)) == before) return;
  // A new record may correct or cancel a listed deal: the rows are built again.
  RebuildRows();
  Layout();
  UpdateScroll(kind == 1 || kind == 2 ? 1 : 3);
  UpdateColumnWidths();
  Invalidate();
}

// Also serves the keyboard and the wheel, which pass their scroll codes here, so the limits are
// kept in one place. The position comes from the bar itself, not from the message.
void CTickTSModuleWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  if (si.nPage == 0) return;
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // One row less than a page, so a row stays in view for orientation: a page of 10 moves by 9.
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage) - 1; break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage) - 1; break;
    case SB_TOP: pos = 0; break;
    // Deliberately too far; the clamp below brings it back. With 80 rows and a page of 10, 79
    // becomes 70.
    case SB_BOTTOM: pos = si.nMax; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = si.nTrackPos; break;
    default: break;
  }
  pos = std::clamp(pos, 0, std::max(0, si.nMax - static_cast<int>(si.nPage) + 1));
  if (pos == si.nPos) return;
  m_scroll.SetScrollPos(pos, TRUE);
  // Other rows are in view now, and their texts may need wider or narrower columns.
  UpdateColumnWidths();
  Invalidate();
}

// Three lines per message; the direction alone counts, not how far the wheel was turned.
BOOL CTickTSModuleWnd::OnMouseWheel(UINT, short delta, CPoint) {
  for (int i = 0; i < 3; ++i) OnVScroll(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
  return TRUE;
}

// Navigation keys become scroll codes; other keys go on to the pane.
void CTickTSModuleWnd::OnKeyDown(UINT ch, UINT, UINT) {
  switch (ch) {
    case VK_PRIOR: OnVScroll(SB_PAGEUP, 0, nullptr); break;
    case VK_NEXT: OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
    case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); break;
    case VK_HOME: OnVScroll(SB_TOP, 0, nullptr); break;
    case VK_END: OnVScroll(SB_BOTTOM, 0, nullptr); break;
    default: ForwardKeyToPane(ch); break;
  }
}
