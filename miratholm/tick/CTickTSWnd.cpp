/*
 * Draws a scrolling table of one symbol's deals, one deal a row, with columns picked by the
 * symbol's type. Row numbers index the series that GetTickSeries names, so counting, measuring and
 * drawing agree on it. A symbol change, a resize or a data notice sets the areas and the scroll
 * bar and fits the column widths to the rows in view; painting then reads those members without
 * changing them. For symbols that list odd-lot deals, a sparse index of deal times, kept in step
 * with the series, helps turn a tick number of TS_TICK into a row.
 */
#include "miratholm/tick/CTickTSWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/tick/TickListRules.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickTSWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickTSWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr UINT kScrollId = 7600;
constexpr UINT kStrTooNarrow = 40066;
constexpr UINT kStrMarketPrice = 63703;
// Figures are right aligned, so the code that shortens a cell or places a highlight works from its
// right edge.
constexpr UINT kCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

// Field numbers of the columns from left to right, one line per layout. Unused places are zero, so
// a line must be read together with its count in kCounts.
const int kLayouts[6][7] = {
    {47, 49, 50, 48, 51, 52}, {47, 48, 51, 52}, {47, 48}, {47, 49, 50, 99}, {47, 49, 50, 51, 52}, {},
};
// Must match kLayouts line by line: a larger number here would bring the zero padding in as
// columns.
const int kCounts[6] = {6, 4, 2, 4, 5, 0};
// One odd-lot deal in so many has its time in the index.
constexpr int kOddIndexStep = 2000;

// The no-value mark is compared as an int, so the long is narrowed first.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
// Edges that merely touch do not count as meeting, because right and bottom lie outside a
// rectangle.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

CTickTSWnd::CTickTSWnd() : m_pLayouts(kLayouts), m_pCounts(kCounts) {}

// Decides which series the pane lists, through GetTickSeries, and whether the time index is kept
// and used.
BOOL CTickTSWnd::IsOddLotSymbol(const CStockKey* key) {
  if (!key || key->GetSymbolType() != 16) return FALSE;
  const int s = key->GetSubType();
  if (s != 2 && (s < 201 || s > 205) && (s < 301 || s > 304)) return FALSE;
  // Only a symbol with odd-lot sessions has odd-lot deals to list; the others keep their deals.
  return HasOddLotTradeTime(key);
}

// The same types and subtypes as IsOddLotSymbol but without asking for odd-lot sessions, so a
// symbol that lists its ordinary deals still gets room for the deal mark.
BOOL CTickTSWnd::CarriesDealMark(const CStockKey* key) {
  if (!key || key->GetSymbolType() != 16) return FALSE;
  const int s = key->GetSubType();
  return s == 2 || (s >= 201 && s <= 205) || (s >= 301 && s <= 304);
}

namespace {

CString DealMarkOf(CStockKey* key, int series, int row) {
  CString mark;
  key->GetTickFieldString(series, row, SF_DEALMARK, mark);
  return mark;
}

}  // namespace

// The divisor comes from field 128 of the symbol. Deals of subtype 2 marked D, M or P are the
// exception: their field 51 is formatted with a base of 1. Without a symbol the base is 1 as well.
int CTickTSWnd::GetVolumeBase(int field, CStockKey* key, int row) {
  if (!key) return 1;
  int base = static_cast<int>(key->GetField(128));
  if (field == 51 && key->GetSubType() == 2) {
    const CString mark = DealMarkOf(key, GetTickSeries(), row);
    if (mark == "D" || mark == "M" || mark == "P") base = 1;
  }
  return base;
}

// Format 3 is used for the deal price of a subtype 2 deal marked P; other cells take format 0.
int CTickTSWnd::GetPriceFormat(int field, CStockKey* key, int row) {
  if (!key || field != 48 || key->GetSubType() != 2) return 0;
  return DealMarkOf(key, GetTickSeries(), row) == "P" ? 3 : 0;
}

int CTickTSWnd::GetTickSeries() { return IsOddLotSymbol(GetStockKey()) ? static_cast<int>(TS_ODD) : m_nSeries; }

// The pane's own series is updated in either case, the odd-lot series on request. TRUE tells that
// the odd-lot series was updated too.
BOOL CTickTSWnd::RefreshTickSeries(CStockKey* key, BOOL oddLot) {
  if (!key) return FALSE;
  key->UpdateTick(m_nSeries, 0, 0);
  if (!oddLot) return FALSE;
  key->UpdateTick(TS_ODD, 0, 0);
  return TRUE;
}

// With reset the old times are dropped first; without it the index is extended, which is right
// when deals were merely appended. GetRowCount counts odd-lot deals here, since the symbol has
// passed IsOddLotSymbol.
void CTickTSWnd::BuildOddLotTimeIndex(BOOL reset) {
  CStockKey* key = GetStockKey();
  if (!key || !IsOddLotSymbol(key)) return;
  if (reset) m_oddTimes.clear();
  const int count = GetRowCount();
  if (count <= 0) return;
  m_oddTimes.reserve(static_cast<size_t>((count - 1) / kOddIndexStep + 1));
  // Entry k holds the time of deal k * 2000, and starting from the present size adds just the
  // missing entries. The last deal is left out: 4500 deals give entries for deals 0, 2000 and
  // 4000, while 4001 deals give two.
  for (int i = static_cast<int>(m_oddTimes.size()) * kOddIndexStep; i < count - 1; i += kOddIndexStep)
    m_oddTimes.push_back(static_cast<int>(key->GetTickField(TS_ODD, i, SF_TIME)));
}

// Bisection for a time among the odd-lot deals from..to: the deal with it, else -1 and the last
// deal probed in *probed (-1 for an empty range).
int CTickTSWnd::SearchOddLotTime(int from, int to, int time, int* probed) {
  CStockKey* key = GetStockKey();
  *probed = -1;
  while (key && from <= to) {
    // Written as an offset from the lower end so that the sum of two large indexes cannot
    // overflow.
    const int mid = from + (to - from) / 2;
    *probed = mid;
    const long t = key->GetTickField(TS_ODD, mid, SF_TIME);
    if (t == time) return mid;
    if (t > time) to = mid - 1;
    else from = mid + 1;
  }
  return -1;
}

// For a symbol without an odd-lot list the tick number is the row. Otherwise the tick's time is
// looked up in the index, then among the deals between two entries, and FindOddLotTickBySeq picks
// the right one of the deals sharing that time. The result is -1 when none matches.
int CTickTSWnd::MapBoardTickToRow(int nTick) {
  CStockKey* key = GetStockKey();
  if (!key || !IsOddLotSymbol(key)) return nTick;
  const int t = static_cast<int>(key->GetTickField(TS_TICK, nTick, SF_TIME));
  const int last = key->GetTickCurrentIndex(TS_ODD) - 1;
  const int k = static_cast<int>(m_oddTimes.size());
  int lo = 0, hi = k - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    // Many deals can share one time, so a hit in the index is a place to start the walk from, not
    // yet the answer.
    if (m_oddTimes[mid] == t) return FindOddLotTickBySeq(mid * kOddIndexStep, nTick);
    if (m_oddTimes[mid] > t) hi = mid - 1;
    else lo = mid + 1;
  }
  int probed = -1, found = -1;
  if (k == 0) {
    // Too few deals for an index: the whole series is one range.
    found = SearchOddLotTime(0, last, t, &probed);
  } else if (m_oddTimes[k - 1] < t) {
    // The time lies after the last entry, so the search starts with the deal following that
    // entry's: with 3 entries, 3 * 2000 - 1999 = 4001, entry 2 standing for deal 4000.
    found = SearchOddLotTime(k * kOddIndexStep - (kOddIndexStep - 1), last, t, &probed);
  } else {
    // Narrows to two neighbouring entries around the time. Their own deals are known not to match
    // and are left out of the range. A single entry later than the time gives the range 1 to -1,
    // which is empty.
    lo = 0, hi = k - 1;
    while (lo + 1 < hi) {
      const int mid = (lo + hi) / 2;
      if (m_oddTimes[mid] > t) hi = mid;
      else lo = mid;
    }
    found = SearchOddLotTime(lo * kOddIndexStep + 1, hi * kOddIndexStep - 1, t, &probed);
  }
  // Without a hit the last probed deal is handed on. The walk checks the time itself, so a start
  // that does not carry it, even -1, ends in -1.
  return FindOddLotTickBySeq(found >= 0 ? found : probed, nTick);
}

// Walks from start through the deals with the time of tick nTick until one carries the board
// number nTick + 1, as ticks count from 0 and board numbers from 1. The numbers found steer the
// walk. For nTick 41 the target is 42: a 45 sends it back, and meeting a 40 after that proves 42
// is absent.
int CTickTSWnd::FindOddLotTickBySeq(int start, int nTick) {
  CStockKey* key = GetStockKey();
  if (!key) return -1;
  const long t = key->GetTickField(TS_TICK, nTick, SF_TIME);
  const int count = key->GetTickCurrentIndex(TS_ODD);
  int step = 1, n = start, seqDir = 0;
  bool turned = false;
  // Every deal is visited at most once a way: the walk ends even when no deal carries the number.
  for (int guard = 0; guard <= 2 * count + 2; ++guard) {
    // Leaving the run of equal times turns the walk round once, to the other side of the start;
    // leaving it a second time means the number is not there.
    if (n < 0 || n >= count || key->GetTickField(TS_ODD, n, SF_TIME) != t) {
      if (turned) return -1;
      turned = true;
      step = -step;
      n = start + step;
      continue;
    }
    if (start == 0) step = 1;
    const long seq = key->GetTickField(TS_ODD, n, SF_BOARDTICKNO);
    // A deal without a board number gives no direction, so the walk passes over it the way it was
    // going.
    if (seq == 0 || seq == QUOTE_NOVALUE) {
      n += step;
      continue;
    }
    if (seq == nTick + 1) return n;
    // The numbers only grow along the series: a walk that has to turn back finds none.
    const int dir = seq > nTick + 1 ? -1 : 1;
    if (seqDir == -dir) return -1;
    seqDir = dir;
    step = dir;
    n += dir;
    if (n < 0) return -1;
  }
  return -1;
}

// The result is a line number of kLayouts and kCounts, from 0 to 4; types not named here share the
// last of these.
int CTickTSWnd::GetColumnLayout(int t) {
  switch (t) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 18: case 27: return 0;
    case 2: case 3: case 4: case 11: case 15: case 26: return 1;
    case 7: case 10: case 14: case 19: return 2;
    case 17: return 3;
    default: return 4;
  }
}

const int* CTickTSWnd::GetLayoutFields(int layout, int* n) {
  // A layout outside the tables is moved to the nearest one instead of reading past them; layout 5
  // has no fields.
  layout = std::clamp(layout, 0, 5);
  if (n) *n = kCounts[layout];
  return kLayouts[layout];
}

CString CTickTSWnd::GetColumnTitle(int field, int t) {
  switch (field) {
    case 47: return Load(kStrTickQuoteTime);
    case 48: return Load(t == 2 || t == 3 || t == 4 || t == 11 || t == 15 ? 39004 : 39001);
    case 49: return Load(39007);
    case 50: return Load(39008);
    case 51: return Load(39005);
    case 52: return Load(39006);
    case 99: return Load(39017);
    default: return CString();
  }
}

int CTickTSWnd::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes the window creation fail, both here and when the scroll bar cannot be
  // created.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  if (CStockKey* key = GetStockKey()) m_layout = GetColumnLayout(key->GetSymbolType());
  MeasureHeights();
  return 0;
}

// The heights divide the pane into rows, so this has to run before Resize whenever the fonts may
// have changed. It needs a window for its device context.
void CTickTSWnd::MeasureHeights() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  m_headerHeight = GetFontHeight(&dc, 0, FALSE, TRUE);
  // Field 99 is drawn in font 0 and the other cells in font 1, so a row must be as high as the
  // taller of the two.
  m_rowHeight = std::max(GetFontHeight(&dc, 1, TRUE, TRUE), GetFontHeight(&dc, 0, TRUE, TRUE));
}

int CTickTSWnd::GetRowCount() {
  CStockKey* key = GetStockKey();
  return key ? key->GetTickCurrentIndex(GetTickSeries()) : 0;
}

// Counts whole rows: 205 pixels at a height of 20 hold 10. The result is 0 while no row height is
// measured or no row fits.
int CTickTSWnd::GetRowsPerPage() const {
  if (m_rowHeight <= 0) return 0;
  const int n = (m_rows.bottom - m_rows.top) / m_rowHeight;
  return n > 0 ? n : 0;
}

BOOL CTickTSWnd::NeedsScrollBar() { return GetRowsPerPage() < GetRowCount(); }

void CTickTSWnd::Resize(int cx, int cy) {
  // Leaves one pixel free along each side of the window.
  m_inner = RECT{1, 1, cx - 1, cy - 1};
  LayoutAreas();
}

void CTickTSWnd::LayoutAreas() {
  if (m_scroll.m_hWnd)
    m_scroll.MoveWindow(m_inner.right - 16, m_inner.top, 16, std::max(0, static_cast<int>(m_inner.bottom - m_inner.top)));
  // The rows' area must be set before NeedsScrollBar is asked, because the page size is taken from
  // its height. The right edge gives way to the bar afterwards, and just when the bar shows.
  m_header = m_rows = m_inner;
  m_header.bottom = m_rows.top = m_inner.top + m_headerHeight;
  const bool show = NeedsScrollBar() != FALSE && !ScrollBarHidden();
  if (m_scroll.m_hWnd) m_scroll.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_header.right = m_rows.right = m_inner.right - 16;
}

// The full screen without tool bars shows the rows alone: the bar stays hidden there, while the
// scroll position still follows the newest rows.
bool CTickTSWnd::ScrollBarHidden() { return GetTickModeData() && IsFrameInFullScreenMode2(this); }

// Shares the width left by the columns among the gaps, within 10 to 70 pixels: a width of 400, six
// columns and 250 pixels of text leave 150 / 5 = 30. All the widths are summed, which relies on
// ResetColumnWidths having cleared those of columns the layout does not use.
int CTickTSWnd::GetColumnGap() const {
  const int n = m_pCounts[m_layout];
  if (n < 2) return 0;
  int sum = 0;
  for (int w : m_widths) sum += w;
  const int g = (m_rows.right - m_rows.left - sum) / (n - 1);
  return std::clamp(g, 10, 70);
}

// Centres the table when the gaps have reached their limit. With 1000 pixels and four columns of
// 300 in all, the gaps stop at 70, 490 pixels remain and the table starts 245 in. A table too wide
// starts at the left edge and runs out on the right.
int CTickTSWnd::TableOrigin(const RECT& area) const {
  const int n = m_pCounts[m_layout];
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += m_widths[i];
  const int spare = (m_rows.right - m_rows.left) - (n - 1) * GetColumnGap() - sum;
  return area.left + (spare > 0 ? spare / 2 : 0);
}

// Takes the place s on the page, not a row of the series; DrawTable does the matching. A column or
// place outside the table gives an empty rectangle.
RECT CTickTSWnd::GetCellRect(int c, int s) const {
  const int n = m_pCounts[m_layout];
  if (c < 0 || c >= n || s < 0 || s >= GetRowsPerPage()) return RECT{};
  int left = TableOrigin(m_rows) + c * GetColumnGap();
  for (int i = 0; i < c; ++i) left += m_widths[i];
  const int top = m_rows.top + s * m_rowHeight;
  return RECT{left, top, left + m_widths[c], top + m_rowHeight};
}

RECT CTickTSWnd::GetHeaderCellRect(int c) const {
  const int n = m_pCounts[m_layout];
  if (c < 0 || c >= n) return RECT{};
  int left = TableOrigin(m_header) + c * GetColumnGap();
  for (int i = 0; i < c; ++i) left += m_widths[i];
  return RECT{left, m_header.top, left + m_widths[c], m_header.top + m_headerHeight};
}

// Zero widths make the next UpdateColumnWidths fit the columns afresh; without this, columns would
// keep room for longer texts of an earlier symbol or font.
void CTickTSWnd::ResetColumnWidths() { std::fill(std::begin(m_widths), std::end(m_widths), 0); }

// Gives the first and last row on view, both inclusive, or -1 for both when there is nothing to
// show. With scroll set, position 30 and a page of 10 give rows 30 to 39, cut at the last row.
// Callers pass NeedsScrollBar, so without scroll the page holds the whole list and first becomes
// 0.
void CTickTSWnd::GetVisibleRows(BOOL scroll, int* first, int* last) {
  *first = *last = -1;
  const int count = GetRowCount();
  if (count <= 0) return;
  if (scroll) {
    SCROLLINFO si = TickListScrollInfo(m_scroll);
    if (si.fMask == 0 || (si.nPage == 0 && si.nMax == 0 && si.nPos == 0)) return;
    *first = std::max(si.nPos, 0);
    *last = std::min(si.nPos + static_cast<int>(si.nPage) - 1, count - 1);
    return;
  }
  *last = count - 1;
  *first = std::max(count - 1 - GetRowsPerPage(), 0);
}

void CTickTSWnd::SetupScrollBar(int reason) {
  if (!m_scroll.m_hWnd) return;
  // This overwrites the last known row, so a caller that needs the former one, as OnTicksAdded
  // does, has to read it before calling.
  m_lastRow = GetRowCount() - 1;
  const int page = GetRowsPerPage();
  if (m_lastRow + 1 <= page) {
    ClearTickListScroll(m_scroll);
    return;
  }
  const int shown = ScrollBarHidden() ? SW_HIDE : SW_SHOW;
  // When not even one row fits there is no page to scroll by, so the bar's range and position stay
  // as they are.
  if (page == 0) {
    m_scroll.ShowWindow(shown);
    return;
  }
  FollowTickListRows(m_scroll, reason, m_lastRow, page);
  m_scroll.ShowWindow(shown);
}

// The one source of a cell's text, used for measuring as well as drawing, so widths and contents
// agree. It uses the symbol unchecked: callers must make sure there is one. The colours are scheme
// indexes, and a back of 0 means no highlight.
CString CTickTSWnd::CellText(int row, int field, int* color, int* back) {
  CStockKey* key = GetStockKey();
  CString text;
  *color = kTqFlat;
  *back = 0;
  const int t = key->GetSymbolType();
  const int series = GetTickSeries();
  switch (field) {
    case 47: key->GetTickFieldString(series, row, 47, text); return text;
    case 49: case 50: case 48: {
      const long v = key->GetTickFieldString(series, row, field, text, GetPriceFormat(field, key, row));
      if (v == 0 || Missing(v)) return Load(kStrTickQuoteNoFigure);
      // The special price is worded for fields 49 and 50; a deal price of that value is written as
      // a number. The text keeps the flat colour, as the comparison with limits and reference is
      // skipped.
      if (field != 48 && v == kTickQuoteSpecialPrice) return Load(kStrMarketPrice);
      TickPriceColours(v, key->GetField(10), key->GetField(11), key->GetField(6), color, back);
      return text;
    }
    case 51: case 52: {
      const long v = key->GetTickField(series, row, field);
      if (Missing(v)) return Load(kStrTickQuoteNoFigure);
      if (t == 12) {
        key->GetTickFieldString(series, row, field, text);
      } else {
        CString id;
        key->GetID(id);
        FormatQuoteFieldValue(id, t, key->GetSubType(), &text, static_cast<double>(v), field,
                              static_cast<int>(key->GetField(13)), GetVolumeBase(field, key, row), nullptr, 0);
      }
      // The colour depends on the deal's price, the price of the deal before it and field 53. The
      // first row has no deal before it and is compared with itself.
      if (field == 51)
        *color = TickVolumeColour(t, key->GetTickField(series, row, 48),
                                  key->GetTickField(series, row > 0 ? row - 1 : 0, 48),
                                  key->GetTickField(series, row, 53));
      return text;
    }
    case 99: key->GetTickFieldString(series, row, 99, text); return text;
    default: return text;
  }
}

// Measures the titles and the rows now on view, so areas and scroll position must be up to date.
// TRUE means some column changed, and a caller that wanted to paint the rows alone has to repaint
// the header too.
BOOL CTickTSWnd::UpdateColumnWidths(BOOL header, BOOL cells) {
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return FALSE;
  const int n = m_pCounts[m_layout];
  const int* fields = m_pLayouts[m_layout];
  CClientDC dc(this);
  int titles[7] = {}, widths[7] = {};
  bool titleGrows = false, cellsDiffer = false;
  if (header) {
    for (int i = 0; i < n; ++i) {
      titles[i] = GetTextWidthCached(&dc, 0, GetColumnTitle(fields[i], key->GetSymbolType()), FALSE);
      if (m_widths[i] < titles[i]) titleGrows = true;
    }
  }
  if (cells) {
    int first, last;
    GetVisibleRows(NeedsScrollBar(), &first, &last);
    if (first >= 0) {
      for (int i = 0; i < n; ++i) {
        for (int r = first; r <= last; ++r) {
          int c, b;
          CString text = CellText(r, fields[i], &c, &b);
          // An odd-lot deal price keeps room for the odd-lot mark after it.
          if (fields[i] == 48 && CarriesDealMark(key)) text += CString(" ") + ACP("國");
          const int w = fields[i] == 99 ? GetTextWidthCached(&dc, 0, text, TRUE) : GetTextWidth(&dc, 1, text, TRUE);
          widths[i] = std::max(widths[i], w);
        }
        if (widths[i] != m_widths[i]) cellsDiffer = true;
      }
    }
  }
  BOOL changed = FALSE;
  for (int i = 0; i < n; ++i) {
    int w = m_widths[i];
    // After a reset both flags are set and the columns are fitted anew. Later, when just the cells
    // differ, columns only widen: one of 60 stays at 60 for texts of 45, so the table does not
    // jitter while scrolling.
    if (titleGrows && cellsDiffer) w = std::max(titles[i], widths[i]);
    else if (titleGrows) w = std::max(w, titles[i]);
    else if (cellsDiffer) w = std::max(w, widths[i]);
    if (w != m_widths[i]) {
      m_widths[i] = w;
      changed = TRUE;
    }
  }
  return changed;
}

void CTickTSWnd::Repaint() {
  if (!m_hWnd) return;
  // While the splitter is being dragged the repaint is put off by marking the pane as needing a
  // refresh.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickTSWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window keeps its former areas and widths; computing them from zero would
  // be of no use.
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  // The order matters: the areas give the page size, the page size sets up the scroll bar, and the
  // bar's position tells which rows are measured for the column widths.
  Resize(cx, cy);
  SetupScrollBar(4);
  UpdateColumnWidths(TRUE, TRUE);
  Invalidate();
}

void CTickTSWnd::Reload() {
  RECT client;
  GetClientRect(&client);
  Resize(client.right, client.bottom);
  m_lastRow = -1;
  SetupScrollBar(1);
  UpdateColumnWidths(TRUE, TRUE);
}

// The layout and the series must belong to the new symbol before the index is built and the widths
// are measured. The data part runs even without a window, so a pane created later finds it ready.
void CTickTSWnd::OnSymbolChanged() {
  ResetColumnWidths();
  if (CStockKey* key = GetStockKey()) {
    m_layout = GetColumnLayout(key->GetSymbolType());
    RefreshTickSeries(key, IsOddLotSymbol(key));
    m_reference = key->GetField(6);
  }
  BuildOddLotTimeIndex(TRUE);
  if (!m_hWnd) return;
  Reload();
  if (m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}

void CTickTSWnd::OnSettingsChanged() {
  ResetColumnWidths();
  MeasureHeights();
  if (!m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  Resize(client.right, client.bottom);
  SetupScrollBar(2);
  UpdateColumnWidths(TRUE, TRUE);
  Invalidate();
}

void CTickTSWnd::OnColorSchemeChanged() {
  if (!m_pScheme || !m_hWnd) return;
  m_scroll.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}

// Becoming visible goes through the whole symbol change, which refreshes the series and the index
// as well.
void CTickTSWnd::OnShowChanged(BOOL show) {
  ResetColumnWidths();
  MeasureHeights();
  if (show) OnSymbolChanged();
}

void CTickTSWnd::RedrawNow() {
  ResetColumnWidths();
  if (!m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  Resize(client.right, client.bottom);
  SetupScrollBar(5);
  UpdateColumnWidths(TRUE, TRUE);
  Invalidate();
  // Paints before returning instead of waiting for the next paint message.
  UpdateWindow();
}

void CTickTSWnd::OnTicksAdded() {
  m_lastAddRepainted = FALSE;
  // Must be saved before SetupScrollBar replaces it with the new last row.
  const int oldLast = m_lastRow;
  RECT client;
  GetClientRect(&client);
  if (NeedsScrollBar()) {
    SCROLLINFO si = TickListScrollInfo(m_scroll);
    // The user was at the end if the old last row was the last of the page: position 90 and a page
    // of 10 end at row 99. Then, or if the bar had no page yet, the new rows change what is on
    // view.
    const bool following = oldLast == si.nPos + static_cast<int>(si.nPage) - 1;
    const bool blank = !following && si.nPos == 0 && si.nPage == 0;
    SetupScrollBar(3);
    Resize(client.right, client.bottom);
    if (IsPaneSplitterTracking()) {
      SetPaneNeedRefresh(TRUE);
      return;
    }
    const BOOL changed = UpdateColumnWidths(TRUE, TRUE);
    // The new rows lie below the page the user reads: only the scroll bar moved.
    if (!changed && !blank && !following) return;
    m_lastAddRepainted = TRUE;
    Invalidate();
    return;
  }
  // All rows fit on the page, so the new ones are on view and a repaint is needed.
  SetupScrollBar(3);
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  UpdateColumnWidths(TRUE, TRUE);
  m_lastAddRepainted = TRUE;
  Invalidate();
}

// Tick notices for this symbol are handled in their cases and return. Kinds 1 and 2, if meant for
// this pane, and a sunrise for its symbol leave the switch and reload everything; other kinds are
// ignored.
void CTickTSWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    Repaint();
    return;
  }
  if (!m_hWnd) return;
  const TickKeyNames names(key);
  const CString &id = names.id, &readId = names.readId;
  // Holds for the tick kinds alone. For HALPS_SUNRISE the same pointer is read as the symbol's
  // text, so rec must not be used there.
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case 1: case 2:
      if (!mine) return;
      break;
    case HALPS_SUNRISE: {
      if (!data) return;
      const CString sym(reinterpret_cast<const char*>(data));
      if (sym != id && sym != readId) return;
      break;
    }
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      if (!names.NamedBy(rec)) return;
      // The number of series comes with the record and is limited before it drives the loop.
      // Series i stands at offset 24 + 2 * i, so the third is at 28. A record naming no series
      // counts as a change.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool changed = n == 0;
      for (int i = 0; i < n; ++i) {
        const int s = rec->GetInt16(24 + 2 * i);
        RefreshTickSeries(key, s == TS_ODD);
        if (s == TS_ODD || s == GetTickSeries()) changed = true;
      }
      if (kind == HALPS_TICKRESET) {
        const long r = key->GetField(6);
        // CellText takes the reference price from the symbol when it draws; the copy here serves
        // to notice a change, after which the prices on view need new colours. The limits below
        // work the same way.
        if (IsValidPrice(static_cast<int>(r), key->GetSymbolType(), key->GetSubType()) && r != m_reference) {
          m_reference = r;
          Invalidate();
        }
        const long up = key->GetField(10), down = key->GetField(11);
        if (up != m_limits[0] || down != m_limits[1]) {
          m_limits[0] = up;
          m_limits[1] = down;
          Invalidate();
        }
      }
      if (changed) {
        // Carries out a repaint already pending before OnTicksAdded moves the scroll bar and
        // decides what else must be painted.
        UpdateWindow();
        // Deals were added to the end, so the index is extended; a changed list, in the next case,
        // has it rebuilt.
        BuildOddLotTimeIndex(FALSE);
        OnTicksAdded();
      }
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!names.NamedBy(rec)) return;
      const int s = rec->GetInt16(20);
      RefreshTickSeries(key, s == TS_ODD);
      if (s != 1 && s != TS_ODD && s != GetTickSeries()) return;
      BuildOddLotTimeIndex(TRUE);
      RECT client;
      GetClientRect(&client);
      Resize(client.right, client.bottom);
      SetupScrollBar(3);
      UpdateColumnWidths(TRUE, TRUE);
      Repaint();
      return;
    }
    default:
      return;
  }
  // Reload (kinds 1 to 3).
  RefreshTickSeries(key, IsOddLotSymbol(key));
  m_reference = key->GetField(6);
  BuildOddLotTimeIndex(TRUE);
  m_lastRow = -1;
  SetupScrollBar(3);
  UpdateColumnWidths(TRUE, TRUE);
  RECT client;
  GetClientRect(&client);
  Resize(client.right, client.bottom);
  Repaint();
}

// The position is worked out from the bar's own state and the code, which is why OnKeyDown can
// call this with no position and no bar.
void CTickTSWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO si = TickListScrollInfo(m_scroll);
  if (si.nPage == 0 && si.nMax == 0) return;
  const int pos = TickListScrollTarget(si, code);
  if (pos == si.nPos) return;
  m_scroll.SetScrollPos(pos, TRUE);
  // Scrolling moves only the rows: they are painted at once unless a column had to widen.
  if (UpdateColumnWidths(TRUE, TRUE)) {
    Invalidate();
    return;
  }
  CClientDC dc(this);
  DrawList(&dc, m_rows);
}

// Scrolls to the row of a tick chosen by its number in TS_TICK.
void CTickTSWnd::OnSyncTickIndex(int nTick) {
  if (!m_hWnd || !m_scroll.m_hWnd) return;
  SCROLLINFO si = TickListScrollInfo(m_scroll);
  if (si.fMask == 0) return;
  const int rows = GetRowCount();
  const int row = MapBoardTickToRow(nTick);
  // Puts the row at the top of the page, but no further than the last full page: with a maximum of
  // 99 and a page of 10, row 95 gives position 90. A tick without a row goes to the top of the
  // list.
  const int pos = row < 0 || row >= rows ? 0 : std::max(0, std::min(row, si.nMax - static_cast<int>(si.nPage) + 1));
  if (pos == si.nPos) return;
  m_scroll.SetScrollPos(pos, TRUE);
  CClientDC dc(this);
  // A changed width moves the header's columns too, so the whole client area is drawn instead of
  // the rows.
  if (UpdateColumnWidths(TRUE, TRUE)) {
    RECT client;
    GetClientRect(&client);
    DrawList(&dc, client);
  } else {
    DrawList(&dc, m_rows);
  }
}

void CTickTSWnd::OnKeyDown(UINT ch, UINT, UINT) {
  switch (ch) {
    case VK_PRIOR: OnVScroll(SB_PAGEUP, 0, nullptr); break;
    case VK_NEXT: OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
    case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); break;
    default: break;
  }
}

void CTickTSWnd::OnDraw(CDC* dc) { DrawList(dc, PaintBox(dc)); }

void CTickTSWnd::DrawList(CDC* dc, const RECT& rect) {
  if (!m_pScheme) return;
  PaintThroughMemDC(dc, rect, [&](CDC* target) {
    target->FillSolidRect(&rect, m_pScheme->GetColor(kTqBack));
    // Until the pane is ready, the background alone is painted.
    if (IsPaneReady() && Meets(rect, m_inner)) DrawTable(target, rect);
  });
}

void CTickTSWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kTqBack));
  if (IsPaneReady()) DrawTable(dc, client);
}

void CTickTSWnd::DrawTable(CDC* dc, const RECT& clip) {
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) return;
  const int n = m_pCounts[m_layout];
  const int* fields = m_pLayouts[m_layout];
  // The header.
  {
    CFontRef* font = GetPaneFont(0, FALSE);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(92));
    const int mode = dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < n; ++i) {
      RECT cell = GetHeaderCellRect(i);
      if (m_header.right < cell.left) continue;
      cell.right = std::min(cell.right, m_header.right);
      // The price's title ends where its digits end, left of the deal's mark.
      if (fields[i] == 48) cell.right -= GetSuffixReserve(dc);
      dc->DrawText(GetColumnTitle(fields[i], key->GetSymbolType()), &cell, kCellFormat);
    }
    dc->SetBkMode(mode);
    dc->SetTextColor(old);
  }
  int first, last;
  GetVisibleRows(NeedsScrollBar(), &first, &last);
  if (first < 0 || last < 0 || !Meets(clip, m_rows)) return;
  // The place on the page is counted apart from the row, so deals without a valid time leave no
  // gap: if row 31 of rows 30 to 32 is skipped, row 32 is drawn in the second place.
  int slot = 0;
  for (int i = first; i <= last; ++i) {
    if (!IsValidDaySeconds(static_cast<int>(key->GetTickField(GetTickSeries(), i, 47)))) continue;
    for (int j = 0; j < n; ++j) {
      const RECT cell = GetCellRect(j, slot);
      if (Meets(cell, clip)) DrawCell(dc, cell, i, fields[j], m_rows.right);
    }
    ++slot;
  }
}

// An odd-lot deal price ends before the room of its mark: half a blank and the mark.
int CTickTSWnd::GetSuffixReserve(CDC* dc) {
  if (!dc || !CarriesDealMark(GetStockKey())) return 0;
  return GetTextWidthCached(dc, 1, " ", TRUE) / 2 + GetTextWidthCached(dc, 1, ACP("國"), TRUE);
}

// Needs the scheme, which its callers have checked. The cell is cut at the right edge of the rows,
// so it does not reach under the scroll bar.
void CTickTSWnd::DrawCell(CDC* dc, RECT cell, int row, int field, int right) {
  if (right < cell.left) return;
  cell.right = std::min(static_cast<int>(cell.right), right);
  CFontRef* font = GetPaneFont(field == 99 ? 0 : 1, TRUE);
  if (!font) return;
  int color, back;
  CString text = CellText(row, field, &color, &back);
  CFontSelector fs(dc, font->GetFont());
  // The deal price is followed by the deal's mark (its trade type), in the strip kept for it.
  CString mark;
  if (field == 48 && GetStockKey()) GetStockKey()->GetTickFieldString(GetTickSeries(), row, SF_DEALMARK, mark);
  const CString full = mark.IsEmpty() ? text : text + " " + mark;
  // A cell that cannot hold even the probe shows the narrow-cell mark.
  const int w = GetTextWidth(dc, field == 99 ? 0 : 1, text, TRUE), fullW = GetTextWidth(dc, 1, full, TRUE);
  const int probe = GetTextWidth(dc, 1, "9...", TRUE);
  RECT markStrip = {};
  // With a full text of 60 and a probe of 25, a cell of 20 shows the narrow-cell mark, while one
  // of 40 shows the text cut with an ellipsis.
  if (std::max(w, fullW) > cell.right - cell.left && cell.right - cell.left < std::min(std::max(w, fullW), probe)) {
    text = Load(kStrTooNarrow);
  } else if (field == 48) {
    // The digits end where the strip begins. For a symbol without room for marks the reserve is 0,
    // the strip is empty and no mark is drawn.
    cell.right -= GetSuffixReserve(dc);
    markStrip = cell;
    markStrip.left = cell.right;
    markStrip.right = std::min(static_cast<int>(cell.right) + GetSuffixReserve(dc), right);
  }
  if (!mark.IsEmpty() && markStrip.right > markStrip.left) {
    dc->FillSolidRect(&markStrip, m_pScheme->GetColor(kTqBack));
    const COLORREF oldMark = dc->SetTextColor(m_pScheme->GetColor(21));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(mark, &markStrip, kCellFormat);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldMark);
  }
  if (back) {
    RECT hl = cell;
    // The highlight covers the right-aligned text, not the whole cell, and stops at the cell's
    // left edge when the text is wider.
    hl.left = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - w);
    dc->FillSolidRect(&hl, m_pScheme->GetColor(back));
  }
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(color));
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &cell, kCellFormat);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}
