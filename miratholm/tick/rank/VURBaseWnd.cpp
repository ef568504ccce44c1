/*
 * Keeps and paints the tick list of one symbol, joining two tick tables into one run of rows.
 * Symbol changes and data notifications rebuild the rows, then set the scroll bar, then measure
 * the columns. That order matters: the visible range comes from the bar and m_lastRow, and the
 * widths come from the visible rows. Painting runs from DrawList through DrawColumns to DrawCell,
 * and CellText gives measuring and drawing the same text.
 */
#include "miratholm/tick/rank/VURBaseWnd.h"

#include <algorithm>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/tick/TickListRules.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(VURBaseWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(VURBaseWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
void Deflate(RECT* r, int n) { r->left += n, r->top += n, r->right -= n, r->bottom -= n; }
// Writes the overlap to out even when it is empty; the result tells whether there is anything to
// draw.
bool Intersect(RECT* out, const RECT& a, const RECT& b) {
  *out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return out->left < out->right && out->top < out->bottom;
}

constexpr UINT kScrollId = 7600;
constexpr UINT kStrMarkA = 39136, kStrMarkB = 39137;
// The title of the time column (the date-or-time label the chart tools share) and the text of
// a cell too narrow for its text.
constexpr UINT kStrTime = 39003, kStrTooNarrow = 39113;
constexpr UINT kStrNoValue = 39118;
// Indexes into the colour scheme, as GetColor takes them.
constexpr int kBack = 20, kHeaderText = 92, kSuffixText = 21;
// Cells are right-aligned, which the highlight in DrawCellText and the mark column rely on.
// DT_NOPREFIX keeps an ampersand in a text from turning into an underline.
constexpr UINT kCellFormat = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
// Goes through int so that the value stays negative where long has 64 bits.
constexpr long kNoValue = static_cast<long>(static_cast<int>(0x80000000u));

// Two markers stand for a missing value, and the tick fields are checked against both.
bool Missing(long v) { return v == kNoValue || static_cast<int>(v) == kTickQuoteNoValue; }
// Edges are half open: rectangles that merely touch do not meet.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

// Rows 0 to ordinary - 1 come first, then each pair (place, index) is put in as ~index before the
// ordinary row of that place. With 3 ordinary rows and the pairs (1,0) and (1,1) the result is 0,
// -1, -2, 1, 2.
std::vector<int> MergeTickRows(int ordinary, std::vector<std::pair<int, int>> ex,
                               std::vector<std::pair<int, int>>* beyond) {
  std::sort(ex.begin(), ex.end());
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(std::max(ordinary, 0)) + ex.size());
  for (int i = 0; i < ordinary; ++i) rows.push_back(i);
  // From the last pair to the first: each insertion lands before the ones of its index already
  // placed, so entries of one index keep their order.
  for (size_t k = ex.size(); k-- > 0;) {
    const int at = ex[k].first;
    // A place equal to the size is still a plain insertion at the end. A negative or larger one is
    // appended, so the entry is not lost, and reported through beyond.
    if (at < 0 || at > static_cast<int>(rows.size())) {
      rows.push_back(~ex[k].second);
      if (beyond) beyond->push_back(ex[k]);
    } else {
      rows.insert(rows.begin() + at, ~ex[k].second);
    }
  }
  return rows;
}

// The codes of a set stand in their order from left to right. The widths vector has kColumns
// places whatever the set, so indexing by column stays in range when the symbol type changes.
VURBaseWnd::VURBaseWnd() : m_columnWidths(kColumns, 0) {
  SetColumns(0, {47, 49, 50, 48, 51, 52});
  SetColumns(1, {47, 48, 51, 52});
  SetColumns(2, {47, 48});
  SetColumns(3, {47, 49, 50, 99});
  SetColumns(4, {47, 49, 50, 51, 52});
  SetColumns(5, {});
}

VURBaseWnd::~VURBaseWnd() = default;

void VURBaseWnd::SetColumns(int set, std::initializer_list<int> codes) {
  if (set < 0 || set >= kSets) return;
  // Clearing first removes the codes of a longer earlier set; codes past kColumns are dropped.
  std::fill(std::begin(m_codes[set]), std::end(m_codes[set]), 0);
  int n = 0;
  for (int c : codes)
    if (n < kColumns) m_codes[set][n++] = c;
  m_counts[set] = n;
}

// An out-of-range set is clamped to the nearest one. The pointer leads into the member array, so a
// later SetColumns on that set changes what it shows.
const int* VURBaseWnd::GetSetCodes(int set, int* n) const {
  set = std::clamp(set, 0, kSets - 1);
  if (n) *n = m_counts[set];
  return m_codes[set];
}

// Picks the column set by symbol type: type 16 gets set 0 with six columns, type 2 set 1 with
// four, and a type not listed gets set 4.
int VURBaseWnd::GetColumnSet(int t) {
  switch (t) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 18: case 27: return 0;
    case 2: case 3: case 4: case 11: case 15: case 26: return 1;
    case 7: case 10: case 14: case 19: return 2;
    case 17: return 3;
    default: return 4;
  }
}

CString VURBaseWnd::GetColumnTitle(int code) {
  CStockKey* key = GetStockKey();
  // Without a key the type counts as 0, so column 48 still gets a title.
  const int t = key ? key->GetSymbolType() : 0;
  switch (code) {
    case 47: return Load(kStrTime);
    case 48: return Load(t == 2 || t == 3 || t == 4 || t == 11 || t == 15 ? 39004 : 39001);
    case 49: return Load(39007);
    case 50: return Load(39008);
    case 51: return Load(39005);
    case 52: return Load(39006);
    case 99: return Load(39017);
    default: return CString();
  }
}

BOOL VURBaseWnd::WantsExTicks(CStockKey* key) {
  if (!key || key->GetSymbolType() != 16) return FALSE;
  const int s = key->GetSubType();
  return s == 2 || (s >= 201 && s <= 204) || (s >= 301 && s <= 304);
}

// TRUE means that the update was asked for, not that new entries came. OnHalpDataNotify uses the
// result as part of its conditions.
BOOL VURBaseWnd::RequestExTicks(CStockKey* key, BOOL ex) {
  if (!ex || !key) return FALSE;
  key->UpdateTick(ExTable(), 0, 0);
  return TRUE;
}

BOOL VURBaseWnd::IsTickTableUpdated(int table) {
  CStockKey* key = GetStockKey();
  return key ? key->IsTickUpdated(table) : FALSE;
}

long VURBaseWnd::GetRowField(int v, int f) {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  // The sign of a row value picks the table: 5 is entry 5 of the ordinary table, -6 is entry ~(-6)
  // = 5 of the second one.
  return v >= 0 ? key->GetTickField(TickTable(), v, f) : key->GetTickField(ExTable(), ~v, f);
}

long VURBaseWnd::GetRowFieldText(int v, int f, CString& text, int flags) {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  return v >= 0 ? key->GetTickFieldString(TickTable(), v, f, text, flags)
                : key->GetTickFieldString(ExTable(), ~v, f, text, flags);
}

// ---- Rows ---------------------------------------------------------------------------------

void VURBaseWnd::RebuildRows(BOOL reset) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  m_markTextA = Load(kStrMarkA);
  m_markTextB = Load(kStrMarkB);
  m_markA.clear();
  m_markB.clear();
  // Entries of the second table play two parts. One whose field 197 equals a mark text gets no row
  // of its own and marks the ordinary tick at index p; any other becomes a row at place p if its
  // time field 47 is above zero.
  const int n = key->GetTickCurrentIndex(ExTable());
  std::vector<std::pair<int, int>> ex;
  ex.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int q = 0; q < n; ++q) {
    CString kind;
    key->GetTickFieldString(ExTable(), q, 197, kind);
    const int p = static_cast<int>(key->GetTickField(ExTable(), q, 198));
    if (!m_markTextA.IsEmpty() && kind == m_markTextA) m_markA.insert(p);
    else if (!m_markTextB.IsEmpty() && kind == m_markTextB) m_markB.insert(p);
    else if (key->GetTickField(ExTable(), q, 47) > 0) ex.emplace_back(p, q);
  }
  if (reset) m_oriTicks.clear();
  const int m = key->GetTickCurrentIndex(TickTable());
  // m_oriTicks holds 0, 1, 2 and so on up to the table's count. It is cut when the table got
  // shorter and extended when it grew.
  if (static_cast<int>(m_oriTicks.size()) > m) m_oriTicks.resize(static_cast<size_t>(std::max(m, 0)));
  while (static_cast<int>(m_oriTicks.size()) < m) m_oriTicks.push_back(static_cast<int>(m_oriTicks.size()));
  std::vector<std::pair<int, int>> beyond;
  std::vector<int> merged = MergeTickRows(static_cast<int>(m_oriTicks.size()), ex, &beyond);
  for (size_t i = 0; i < beyond.size(); ++i)
    GoxMainLog()(GOXLOG_ALWAYS)
        .Write("VURBaseWnd: aryOriTickMergePriceIndex.size = %d, i = %d, aryTickExPriceIndex[i].first = %d, "
               "aryTickExPriceIndex[i].second = %d",
               static_cast<int>(merged.size()), static_cast<int>(i), beyond[i].first, beyond[i].second);
  // Clearing both lists together makes the loop below start at place 0 again, so a reset takes
  // every merged row anew.
  if (reset) {
    m_mergedRows.clear();
    m_rows.clear();
  }
  // Only the merged places past the previous rebuild are looked at: earlier rows stay.
  const size_t before = m_rows.size();
  for (size_t i = std::min(m_mergedRows.size(), merged.size()); i < merged.size(); ++i) {
    // Merged places without a time give no visible row, so m_rows can be shorter than m_mergedRows
    // and its indexes differ from tick indexes.
    const long t = GetRowField(merged[i], 47);
    if (t != 0 && !Missing(t)) m_rows.push_back(merged[i]);
  }
  // OnTicksAppended scrolls by this count. After a reset it is the whole list, since before is
  // then 0.
  m_appended = m_rows.size() - before;
  m_mergedRows = std::move(merged);
}

CString VURBaseWnd::TimeText(int v) {
  CString text;
  GetRowFieldText(v, 47, text, 0);
  return text;
}

// A row of the second table carries its own kind text, with "--" read as none. An ordinary row
// shows the mark that RebuildRows noted for its index; mark A wins when both are set.
CString VURBaseWnd::GetRowSuffix(int v) {
  if (v < 0) {
    CString kind;
    GetRowFieldText(v, 197, kind, 0);
    return kind == "--" ? CString() : kind;
  }
  if (HasMarkA(v)) return m_markTextA;
  if (HasMarkB(v)) return m_markTextB;
  return CString();
}

// Gives the text and colours of one cell. row matters just for column 51, which compares with the
// row above; the other columns can pass -1. A back of 0 means no highlight.
CString VURBaseWnd::CellText(int v, int code, int row, int* color, int* back) {
  CStockKey* key = GetStockKey();
  CString text;
  *color = kTqFlat;
  *back = 0;
  if (!key) return text;
  switch (code) {
    case 47: return TimeText(v);
    case 99: GetRowFieldText(v, code, text, 0); return text;
    case 48: case 49: case 50: {
      const long p = GetRowFieldText(v, code, text, code == 48 ? GetDealPriceFormat(v) : 0);
      // A price of 0 is shown as missing, unlike a quantity of 0 below, which is formatted.
      if (p == 0 || Missing(p)) return Load(kStrNoValue);
      TickPriceColours(p, key->GetField(10), key->GetField(11), key->GetField(6), color, back);
      return text;
    }
    case 51: case 52: {
      const long q = GetRowField(v, code);
      if (Missing(q)) return Load(kStrNoValue);
      CString id;
      key->GetID(id, 0);
      // Column 51 takes its decimal base from the row, since some rows of the second table differ;
      // column 52 uses the symbol's own.
      FormatQuoteFieldValue(id, key->GetSymbolType(), key->GetSubType(), &text, static_cast<double>(q), code,
                            key->GetField(13), code == 51 ? GetVolumeDecimalBase(v) : key->GetField(128), nullptr, 0);
      if (code == 52) return text;
      const long price = GetRowField(v, 48);
      // The first row, or a row outside the list, is compared with its own price, that is, as
      // unchanged.
      const long previous = row > 0 && row < GetRowCount() ? GetRowField(m_rows[static_cast<size_t>(row - 1)], 48) : price;
      *color = TickVolumeColour(key->GetSymbolType(), price, previous, GetRowField(v, 53));
      return text;
    }
    default: return text;
  }
}

// For subtype 2, rows of the second table with kind D, M or P use base 1; other rows use the
// symbol's field 128.
int VURBaseWnd::GetVolumeDecimalBase(int v) {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  if (v < 0 && key->GetSubType() == 2) {
    CString kind;
    GetRowFieldText(v, 197, kind, 0);
    if (kind == "D" || kind == "M" || kind == "P") return 1;
  }
  return key->GetField(128);
}

// Returns the format flag for column 48: 3 for a row of kind P from the second table of a subtype
// 2 symbol, otherwise 0.
int VURBaseWnd::GetDealPriceFormat(int v) {
  CStockKey* key = GetStockKey();
  if (!key || v >= 0 || key->GetSubType() != 2) return 0;
  CString kind;
  GetRowFieldText(v, 197, kind, 0);
  return kind == "P" ? 3 : 0;
}

// ---- Geometry -----------------------------------------------------------------------------

BOOL VURBaseWnd::ScrollBarOutOfView() { return m_hWnd && GetTickModeData() && IsFrameInFullScreenMode2(this); }

BOOL VURBaseWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTickChildWnd::PreCreateWindow(cs)) return FALSE;
  // Keeps the list's painting from drawing over the scroll bar, which is a child window.
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

int VURBaseWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  // Created with an empty rectangle, since UpdateScrollBar and LayoutAreas place it later. If it
  // cannot be created, the -1 makes the creation of the whole window fail.
  if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId,
                          nullptr, style))
    return -1;
  CClientDC dc(this);
  m_headerHeight = GetFontHeight(&dc, 0, FALSE, TRUE);
  // The row takes the taller of fonts 0 and 1, because column 99 is drawn in font 0 and the others
  // in font 1.
  const int k = GetFontHeight(&dc, 1, TRUE, TRUE) >= GetFontHeight(&dc, 0, TRUE, TRUE) ? 1 : 0;
  m_rowHeight = GetFontHeight(&dc, k, TRUE, TRUE);
  return 0;
}

RECT VURBaseWnd::GetHeaderRect(CDC* dc, BOOL scroll) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  rc.left += 1, rc.top += 1, rc.right -= 1;
  rc.bottom = rc.top + std::max(0, dc ? GetFontHeight(dc, 0, FALSE, TRUE) : m_headerHeight);
  // Leaves room for the bar: in a client 200 wide the bar spans 183 to 199 and the header ends at
  // 181. In full screen the bar stands outside the client, so nothing is taken off.
  if (scroll && GetTickModeData() && !IsFrameInFullScreenMode2(this)) rc.right -= 18;
  return rc;
}

RECT VURBaseWnd::GetRowsRect(CDC* dc, BOOL scroll) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  Deflate(&rc, 1);
  // The qualified call takes this class's header rectangle even if a derived class has its own.
  const RECT h = VURBaseWnd::GetHeaderRect(dc, scroll);
  rc.top = h.bottom;
  rc.right = h.right;
  // In a window lower than the header the rectangle becomes empty instead of upside down.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

RECT VURBaseWnd::GetScrollBarRect(CDC*) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  rc.top += 1, rc.right -= 1, rc.bottom -= 1;
  rc.left = rc.right - 16;
  // Moves the bar just past the right edge: in a client 200 wide it then spans 200 to 216.
  if (ScrollBarOutOfView()) rc.left += 17, rc.right += 17;
  return rc;
}

int VURBaseWnd::GetRowCapacity(CDC* dc) {
  // Without a row height there is nothing to divide by, and no row fits.
  if (!dc || m_rowHeight <= 0) return 0;
  const RECT rows = GetRowsRect(dc, TRUE);
  // Counts whole rows: 205 pixels at 20 a row make 10. DrawRows still draws a row cut off at the
  // bottom.
  const int n = (rows.bottom - rows.top) / m_rowHeight;
  return n > 0 ? n : 0;
}

BOOL VURBaseWnd::NeedsScrollBar(CDC* dc) { return GetStockKey() && GetRowCount() > GetRowCapacity(dc); }

int VURBaseWnd::GetColumnGap(int left, int right, int count) {
  if (count < 2) return 10;
  int sum = 0;
  for (int w : m_columnWidths) sum += w;
  // Shares the spare width between the columns within 10 to 70 pixels: 400 wide with widths of 250
  // in 4 columns gives 150 / 3 = 50. At the lower limit the columns may run past the right edge.
  return std::clamp((right - left - sum) / (count - 1), 10, 70);
}

void VURBaseWnd::UpdateScrollBar(int reason) {
  if (!m_scrollBar.m_hWnd) return;
  CClientDC dc(this);
  // m_lastRow is set here from the current rows, so this call has to follow RebuildRows and come
  // before GetVisibleRowRange is used.
  m_lastRow = GetRowCount() - 1;
  const int c = GetRowCapacity(&dc);
  if (NeedsScrollBar(&dc)) {
    if (c > 0) FollowTickListRows(m_scrollBar, reason, m_lastRow, c);
    const RECT r = GetScrollBarRect(&dc);
    m_scrollBar.MoveWindow(&r);
    m_scrollBar.ShowWindow(SW_SHOW);
    return;
  }
  ClearTickListScroll(m_scrollBar);
}

// Gives the rows in view as an inclusive range, or -1 and -1 for none. With the bar at position 40
// and a page of 10 that is 40 to 49, cut at m_lastRow.
void VURBaseWnd::GetVisibleRowRange(BOOL scroll, int* first, int* last) {
  *first = *last = -1;
  if (scroll) {
    SCROLLINFO si = TickListScrollInfo(m_scrollBar);
    // A bar with no maximum and no page has no range yet.
    if (si.nMax == 0 && si.nPage == 0) return;
    *first = std::max(si.nPos, 0);
    *last = std::min(si.nPos + static_cast<int>(si.nPage) - 1, m_lastRow);
    if (*last < *first) *first = *last = -1;
    return;
  }
  if (m_lastRow < 0) return;
  *first = 0;
  *last = m_lastRow;
}

// Leaves a text that is too wide alone as long as one character and dots fit, since
// DT_END_ELLIPSIS then shortens it. Below that the replacement text is used. The caller must have
// selected the cell's font into dc, as the widths come from it.
void VURBaseWnd::FitCellText(CDC* dc, CString& text, int width, BOOL digit) {
  const int w = dc->GetTextExtent(text).cx;
  if (w <= width) return;
  const int probe = dc->GetTextExtent(digit ? CString("9...") : CString("國...")).cx;
  if (width < std::min(w, probe)) text = Load(kStrTooNarrow);
}

// Returns kColumns widths with 0 for places the set does not use. wider tells whether a title
// needs more than the current width of its column.
std::vector<int> VURBaseWnd::MeasureHeaderWidths(BOOL* wider) {
  std::vector<int> out(kColumns, 0);
  if (wider) *wider = FALSE;
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return out;
  CClientDC dc(this);
  int n;
  const int* codes = GetSetCodes(GetColumnSet(key->GetSymbolType()), &n);
  for (int i = 0; i < n; ++i) {
    out[static_cast<size_t>(i)] = GetTextWidth(&dc, 0, GetColumnTitle(codes[i]), FALSE);
    if (wider && m_columnWidths[static_cast<size_t>(i)] < out[static_cast<size_t>(i)]) *wider = TRUE;
  }
  return out;
}

// Measures the rows in view and no others, which keeps the cost bound to the page. This is why
// scrolling has to measure again.
std::vector<int> VURBaseWnd::MeasureRowWidths(BOOL* wider) {
  std::vector<int> out(kColumns, 0);
  if (wider) *wider = FALSE;
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return out;
  CClientDC dc(this);
  int n;
  const int* codes = GetSetCodes(GetColumnSet(key->GetSymbolType()), &n);
  int first, last;
  GetVisibleRowRange(NeedsScrollBar(&dc), &first, &last);
  if (first < 0) return out;
  for (int r = first; r <= last; ++r) {
    const int v = m_rows[static_cast<size_t>(r)];
    for (int i = 0; i < n; ++i) {
      int c, b;
      CString text = CellText(v, codes[i], r, &c, &b);
      // The mark shares the column of the price, so its width is added here.
      if (codes[i] == 48) {
        const CString suffix = GetRowSuffix(v);
        if (!suffix.IsEmpty()) text += " " + suffix;
      }
      // The fonts must be the ones DrawRows hands to DrawCell: font 0 for column 99, font 1 for
      // the others.
      const int w = codes[i] == 99 ? GetTextWidth(&dc, 0, text, TRUE) : GetTextWidth(&dc, 1, text, TRUE);
      out[static_cast<size_t>(i)] = std::max(out[static_cast<size_t>(i)], w);
    }
  }
  for (int i = 0; i < n && wider; ++i)
    if (m_columnWidths[static_cast<size_t>(i)] < out[static_cast<size_t>(i)]) *wider = TRUE;
  return out;
}

// TRUE means that a column grew, which callers answer with a full repaint because the columns to
// its right move. With measureRows FALSE the widths can grow but not shrink.
BOOL VURBaseWnd::UpdateColumnWidths(BOOL measureRows) {
  BOOL headWider = FALSE, rowsWider = FALSE;
  const std::vector<int> head = MeasureHeaderWidths(&headWider);
  if (measureRows) {
    const std::vector<int> rows = MeasureRowWidths(&rowsWider);
    // A column also narrows when its wide rows scrolled out of view.
    for (size_t i = 0; i < m_columnWidths.size(); ++i) m_columnWidths[i] = std::max(head[i], rows[i]);
  } else if (headWider) {
    for (size_t i = 0; i < m_columnWidths.size(); ++i) m_columnWidths[i] = std::max(m_columnWidths[i], head[i]);
  }
  return headWider || rowsWider;
}

// Places and shows or hides the bar after a size change; a size of 0 hides it, which is how OnSize
// treats a minimized window.
void VURBaseWnd::LayoutAreas(int cx, int cy) {
  if (!m_scrollBar.m_hWnd) return;
  if (cx <= 0 || cy <= 0) {
    m_scrollBar.ShowWindow(SW_HIDE);
    return;
  }
  RECT r = {cx - 17, 1, cx - 1, cy - 1};
  m_scrollBar.MoveWindow(&r);
  CClientDC dc(this);
  m_scrollBar.ShowWindow(NeedsScrollBar(&dc) && !ScrollBarOutOfView() ? SW_SHOW : SW_HIDE);
}

// ---- Painting -----------------------------------------------------------------------------

int VURBaseWnd::PlaceColumns(const RECT& header, const RECT& rows, int n, int* x, RECT* headerOut, RECT* rowsOut) {
  const int g = GetColumnGap(header.left, header.right, n);
  int total = g * std::max(n - 1, 0);
  for (int w : m_columnWidths) total += w;
  *headerOut = header;
  *rowsOut = rows;
  // Columns narrower than the header are centred. Three columns of 60 in a width of 400 get the
  // largest gap of 70, take 320 in total and start 40 in. Otherwise they begin at the left edge
  // and are cut at the right.
  if (total < header.right - header.left) {
    const int inset = (header.right - header.left - total) / 2;
    headerOut->left = rowsOut->left = header.left + inset;
    headerOut->right = rowsOut->right = header.right - inset;
  }
  int at = headerOut->left;
  for (int i = 0; i < n; ++i) {
    x[i] = at;
    at += m_columnWidths[static_cast<size_t>(i)] + g;
  }
  return g;
}

// Finds the width of the widest mark in view, with half a space before it; 0 when no row has one.
// DrawHeader and DrawRows both use it, so title and prices line up.
int VURBaseWnd::MeasureDealPriceSuffix(CDC* dc, int first, int last) {
  if (first < 0) return 0;
  CFontRef* font = GetPaneFont(1, TRUE);
  if (!font) return 0;
  CFontSelector fs(dc, font->GetFont());
  int widest = 0;
  for (int r = first; r <= last; ++r) {
    const CString s = GetRowSuffix(m_rows[static_cast<size_t>(r)]);
    if (!s.IsEmpty()) widest = std::max(widest, static_cast<int>(dc->GetTextExtent(" ").cx / 2 + dc->GetTextExtent(s).cx));
  }
  return widest;
}

void VURBaseWnd::DrawColumns(CDC* dc, const RECT& header, const RECT& rows, int n, const int* codes, int first,
                             int last, const RECT& clip) {
  if (!GetTickModeData()) return;
  int x[kColumns] = {};
  RECT placedHeader, placedRows;
  PlaceColumns(header, rows, n, x, &placedHeader, &placedRows);
  // Header and rows get the full rectangles and take just the x positions from the placement, so
  // the background also covers the margins beside centred columns.
  DrawHeader(dc, header, x, n, codes);
  DrawRows(dc, rows, x, n, codes, first, last, clip);
}

void VURBaseWnd::DrawHeaderCell(CDC* dc, CFontRef* font, const RECT& cell, int code) {
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString title = GetColumnTitle(code);
  FitCellText(dc, title, cell.right - cell.left, FALSE);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kHeaderText));
  const int mode = dc->SetBkMode(TRANSPARENT);
  RECT r = cell;
  dc->DrawText(title, &r, kCellFormat);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void VURBaseWnd::DrawHeader(CDC* dc, const RECT& header, const int* x, int n, const int* codes) {
  dc->FillSolidRect(&header, m_pScheme->GetColor(kBack));
  CFontRef* font = GetPaneFont(0, FALSE);
  int first, last;
  GetVisibleRowRange(NeedsScrollBar(dc), &first, &last);
  const int suffix = MeasureDealPriceSuffix(dc, first, last);
  for (int i = 0; i < n; ++i) {
    RECT cell = {x[i], header.top, x[i] + m_columnWidths[static_cast<size_t>(i)], header.bottom};
    // The positions grow from left to right, so the columns after this one lie outside too.
    if (cell.left > header.right) break;
    cell.right = std::min(cell.right, header.right);
    // The title stands above the prices, not above the marks.
    if (codes[i] == 48) cell.right -= suffix;
    DrawHeaderCell(dc, font, cell, codes[i]);
  }
}

// The text comes by value because FitCellText may replace it. Text colour and background mode are
// put back at the end, so cells do not affect one another.
void VURBaseWnd::DrawCellText(CDC* dc, CFontRef* font, const RECT& cell, CString text, int color, int back,
                              BOOL digit) {
  if (!font) return;
  CFontSelector fs(dc, font->GetFont());
  FitCellText(dc, text, cell.right - cell.left, digit);
  if (back) {
    RECT hl = cell;
    // The highlight covers the text alone: it starts at the text's width from the right edge, and
    // never left of the cell.
    hl.left = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right - dc->GetTextExtent(text).cx));
    dc->FillSolidRect(&hl, m_pScheme->GetColor(back));
  }
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(color));
  const int mode = dc->SetBkMode(TRANSPARENT);
  RECT r = cell;
  dc->DrawText(text, &r, kCellFormat);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void VURBaseWnd::DrawTimeCell(CDC* dc, CFontRef* font, const RECT& cell, int v, int) {
  DrawCellText(dc, font, cell, TimeText(v), kTqFlat, 0, TRUE);
}

void VURBaseWnd::DrawPriceCell(CDC* dc, CFontRef* font, const RECT& cell, int v, int field) {
  int color, back;
  const CString text = CellText(v, field, -1, &color, &back);
  DrawCellText(dc, font, cell, text, color, back, TRUE);
}

void VURBaseWnd::DrawPriceCell2(CDC* dc, CFontRef* font, const RECT& cell, int v, int field) {
  DrawPriceCell(dc, font, cell, v, field);
}

// Draws price and mark as two parts, so that the prices stay in one line down the column. Without
// a mark in view the price has the whole cell.
void VURBaseWnd::DrawDealPriceCell(CDC* dc, CFontRef* font, const RECT& cell, int v, int suffixWidth) {
  if (!font) return;
  int color, back;
  const CString text = CellText(v, 48, -1, &color, &back);
  const CString suffix = GetRowSuffix(v);
  if (suffixWidth <= 0) {
    DrawCellText(dc, font, cell, suffix.IsEmpty() ? text : text + " " + suffix, color, back, TRUE);
    return;
  }
  // The prices of the rows in view stand left of the widest mark, marked or not.
  const CString whole = suffix.IsEmpty() ? text : text + " " + suffix;
  CString fitted = whole;
  {
    // The fit is tried on price and mark together. The inner scope ends the font selection before
    // DrawCellText makes its own.
    CFontSelector fs(dc, font->GetFont());
    FitCellText(dc, fitted, cell.right - cell.left, TRUE);
  }
  if (fitted != whole) {
    // Too narrow for price and mark: the replacement is drawn whole.
    DrawCellText(dc, font, cell, fitted, color, back, TRUE);
    return;
  }
  RECT price = cell;
  // An unmarked row is also moved left by the widest mark.
  price.right -= suffixWidth;
  DrawCellText(dc, font, price, text, color, back, TRUE);
  if (suffix.IsEmpty()) return;
  RECT rest = {price.right, cell.top, cell.right, cell.bottom};
  dc->FillSolidRect(&rest, m_pScheme->GetColor(kBack));
  DrawCellText(dc, font, rest, suffix, kSuffixText, 0, TRUE);
}

void VURBaseWnd::DrawVolumeCell(CDC* dc, CFontRef* font, const RECT& cell, int v, int row) {
  int color, back;
  // Needs the real row, since the colour depends on the price of the row above.
  const CString text = CellText(v, 51, row, &color, &back);
  DrawCellText(dc, font, cell, text, color, back, TRUE);
}

void VURBaseWnd::DrawQuantityCell(CDC* dc, CFontRef* font, const RECT& cell, int v) {
  int color, back;
  const CString text = CellText(v, 52, -1, &color, &back);
  DrawCellText(dc, font, cell, text, kTqFlat, 0, TRUE);
}

void VURBaseWnd::DrawTextCell(CDC* dc, CFontRef* font, const RECT& cell, int v) {
  int color, back;
  const CString text = CellText(v, 99, -1, &color, &back);
  DrawCellText(dc, font, cell, text, kTqFlat, 0, FALSE);
}

// Returns 1 when the code has a drawing and 0 when it has none, as for the 0 that fills unused
// places of a set.
int VURBaseWnd::DrawCell(CDC* dc, CFontRef* digitFont, CFontRef* textFont, const RECT& cell, int row, int code,
                         int v, int suffixWidth, int) {
  switch (code) {
    case 47: DrawTimeCell(dc, digitFont, cell, v, row); return 1;
    case 49: DrawPriceCell(dc, digitFont, cell, v, 49); return 1;
    case 50: DrawPriceCell2(dc, digitFont, cell, v, 50); return 1;
    case 48: DrawDealPriceCell(dc, digitFont, cell, v, suffixWidth); return 1;
    case 51: DrawVolumeCell(dc, digitFont, cell, v, row); return 1;
    case 52: DrawQuantityCell(dc, digitFont, cell, v); return 1;
    case 99: DrawTextCell(dc, textFont, cell, v); return 1;
    default: return 0;
  }
}

// first and last index m_rows directly, so they must come from GetVisibleRowRange with m_lastRow
// up to date.
void VURBaseWnd::DrawRows(CDC* dc, const RECT& rows, const int* x, int n, const int* codes, int first, int last,
                          const RECT& clip) {
  if (first < 0 || last < 0) return;
  CStockKey* key = GetStockKey();
  const int type = key ? key->GetSymbolType() : 0;
  CFontRef* digit = GetPaneFont(1, TRUE);
  CFontRef* text = GetPaneFont(0, TRUE);
  const int suffix = MeasureDealPriceSuffix(dc, first, last);
  for (int r = first; r <= last; ++r) {
    const int top = rows.top + (r - first) * m_rowHeight;
    // Tests the top edge, so a row that is partly in view is drawn and the first one wholly below
    // ends the loop.
    if (top >= rows.bottom) break;
    for (int i = 0; i < n; ++i) {
      RECT cell = {x[i], top, x[i] + m_columnWidths[static_cast<size_t>(i)], top + m_rowHeight};
      if (cell.left > rows.right) break;
      cell.right = std::min(cell.right, rows.right);
      // Cells outside the clip are skipped, which keeps the repaint of a single row cheap.
      if (Meets(cell, clip)) DrawCell(dc, digit, text, cell, r, codes[i], m_rows[static_cast<size_t>(r)], suffix, type);
    }
  }
}

void VURBaseWnd::DrawList(CDC* dc, const RECT& clip) {
  CStockKey* key = GetStockKey();
  if (!key || !m_pScheme) return;
  // One answer serves range, header and rows; they must agree on whether the bar takes up room.
  const BOOL s = NeedsScrollBar(dc);
  int first, last;
  GetVisibleRowRange(s, &first, &last);
  int n;
  const int* codes = GetSetCodes(GetColumnSet(key->GetSymbolType()), &n);
  DrawColumns(dc, GetHeaderRect(dc, s), GetRowsRect(dc, s), n, codes, first, last, clip);
}

void VURBaseWnd::PaintArea(CDC* dc, const RECT& rc) {
  if (!m_pScheme) return;
  dc->FillSolidRect(&rc, m_pScheme->GetColor(kBack));
  // A pane that is not ready shows the plain background.
  if (!IsPaneReady()) return;
  RECT inner;
  GetClientRect(&inner);
  Deflate(&inner, 1);
  RECT box;
  if (Intersect(&box, rc, inner)) DrawList(dc, box);
}

void VURBaseWnd::OnDraw(CDC* dc) {
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { PaintArea(target, box); });
}

// Draws list and bar straight into a given dc, without the clip and memory dc of OnDraw.
void VURBaseWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kBack));
  if (!IsPaneReady()) return;
  DrawList(dc, client);
  const RECT rows = GetRowsRect(dc, TRUE);
  if (rows.bottom - rows.top >= m_rowHeight && NeedsScrollBar(dc)) {
    RECT bar = GetScrollBarRect(dc);
    bar.left = std::max(static_cast<int>(bar.left), static_cast<int>(bar.right - 16));
    // The viewport origin counts in device units, so the bar's place is multiplied by scale. The
    // old origin is put back once the bar is drawn.
    const POINT old = dc->OffsetViewportOrg(scale * bar.left, scale * bar.top);
    m_scrollBar.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

// Paints a strip at once, cut to the client area. With m_invalidateRows set it goes through
// WM_PAINT and UpdateWindow, otherwise it draws directly.
void VURBaseWnd::PaintRowsNow(int top, int height) {
  if (!m_hWnd || height <= 0) return;
  RECT r;
  GetClientRect(&r);
  r.top = std::max(static_cast<int>(r.top), top);
  r.bottom = std::min(static_cast<int>(r.bottom), top + height);
  if (r.bottom <= r.top) return;
  if (m_invalidateRows) {
    InvalidateRect(&r, FALSE);
    UpdateWindow();
    return;
  }
  CClientDC dc(this);
  PaintThroughMemDC(&dc, r, [&](CDC* target) { PaintArea(target, r); });
}

// ---- Reactions ----------------------------------------------------------------------------

void VURBaseWnd::RepaintRule() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void VURBaseWnd::FullReload(int reason) {
  CStockKey* key = GetStockKey();
  if (key && WantsExTicks(key)) RequestExTicks(key, TRUE);
  RebuildRows(TRUE);
  // UpdateScrollBar sets the real last row, but returns early while the bar has no window. The -1
  // then stays, so no row counts as visible.
  m_lastRow = -1;
  UpdateScrollBar(reason);
  UpdateColumnWidths(TRUE);
}

void VURBaseWnd::OnSymbolChanged() {
  FullReload(1);
  if (!m_hWnd) return;
  if (m_pScheme) m_scrollBar.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}

void VURBaseWnd::OnSettingsChanged() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  // The heights come first, as the row capacity used by UpdateScrollBar divides by m_rowHeight.
  m_headerHeight = GetFontHeight(&dc, 0, FALSE, TRUE);
  const int k = GetFontHeight(&dc, 1, TRUE, TRUE) >= GetFontHeight(&dc, 0, TRUE, TRUE) ? 1 : 0;
  m_rowHeight = GetFontHeight(&dc, k, TRUE, TRUE);
  UpdateScrollBar(2);
  UpdateColumnWidths(TRUE);
  Invalidate();
}

void VURBaseWnd::OnColorSchemeChanged() {
  if (!m_pScheme || !m_hWnd) return;
  m_scrollBar.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}

void VURBaseWnd::OnShowChanged(BOOL show) {
  if (show) OnSymbolChanged();
}

// Paints the list as it stands and does not rebuild the rows. Entries asked for here reach m_rows
// at a later rebuild.
void VURBaseWnd::RedrawNow() {
  CStockKey* key = GetStockKey();
  if (key && WantsExTicks(key)) RequestExTicks(key, TRUE);
  if (!m_hWnd) return;
  UpdateScrollBar(5);
  UpdateColumnWidths(TRUE);
  RECT client;
  GetClientRect(&client);
  PaintRowsNow(client.top, client.bottom - client.top);
}

// Draws as little as the change allows. It has to follow RebuildRows, whose m_appended says how
// far the view moves.
void VURBaseWnd::OnTicksAppended(BOOL) {
  if (!m_hWnd) return;
  CClientDC dc(this);
  const RECT rows = GetRowsRect(&dc, TRUE);
  if (!NeedsScrollBar(&dc)) {
    UpdateScrollBar(3);
    if (IsPaneSplitterTracking()) {
      SetPaneNeedRefresh(TRUE);
      return;
    }
    // A list that just outgrew the window scrolls to its end: everything in view moved.
    if (UpdateColumnWidths(TRUE) || NeedsScrollBar(&dc)) Invalidate();
    else PaintRowsNow(GetRowsRect(&dc, FALSE).top + m_rowHeight * std::max(m_lastRow, 0), m_rowHeight);
    return;
  }
  SCROLLINFO si = TickListScrollInfo(m_scrollBar);
  const int oldLast = m_lastRow;
  // Read before UpdateScrollBar moves bar and m_lastRow. Position 90 with a page of 10 and last
  // row 99 is at the end, as 90 + 10 = 99 + 1; a bar without a range yet counts as at the end too.
  const bool atEnd = si.nPos + static_cast<int>(si.nPage) == oldLast + 1 || (si.nMax == 0 && si.nPage == 0);
  UpdateScrollBar(3);
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  if (UpdateColumnWidths(TRUE)) {
    Invalidate();
    return;
  }
  // A user who scrolled back keeps the view, so no row is repainted.
  if (!atEnd) return;
  m_scrollBar.GetScrollInfo(&si);
  const int page = static_cast<int>(si.nPage);
  const int k = static_cast<int>(m_appended);
  RECT pageRect = rows;
  pageRect.bottom = std::min(static_cast<int>(rows.bottom), static_cast<int>(rows.top + page * m_rowHeight));
  // No new row: the last one may have changed, so it alone is painted.
  if (k == 0) {
    PaintRowsNow(pageRect.bottom - m_rowHeight, m_rowHeight);
  } else if (k < page - 1) {
    // The rows in view move up by the new ones; only the uncovered strip is drawn.
    ScrollWindow(0, -k * m_rowHeight, &pageRect, &pageRect);
    // With 3 new rows of 20 pixels the view has moved up by 60, and the lowest 60 are painted.
    // When almost a page or more is new, the whole area is invalidated instead.
    PaintRowsNow(pageRect.bottom - k * m_rowHeight, k * m_rowHeight);
  } else {
    InvalidateRect(&rows, FALSE);
  }
}

void VURBaseWnd::OnLastTickChanged() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  // A wider column shifts its neighbours, so painting one row would not be enough.
  if (UpdateColumnWidths(TRUE)) {
    Invalidate();
    return;
  }
  CClientDC dc(this);
  if (NeedsScrollBar(&dc)) {
    SCROLLINFO si = TickListScrollInfo(m_scrollBar);
    // The last row is in view just when the bar stands at the end; otherwise nothing visible
    // changed.
    if (si.nPos + static_cast<int>(si.nPage) == m_lastRow + 1) {
      RECT bottom = GetRowsRect(&dc, TRUE);
      bottom.top += (static_cast<int>(si.nPage) - 1) * m_rowHeight;
      bottom.bottom = bottom.top + m_rowHeight;
      InvalidateRect(&bottom, FALSE);
    }
    return;
  }
  PaintRowsNow(GetRowsRect(&dc, FALSE).top + m_rowHeight * std::max(m_lastRow, 0), m_rowHeight);
}

void VURBaseWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    RepaintRule();
    return;
  }
  const TickKeyNames names(key);
  const CString &id = names.id, &readId = names.readId;
  // What data points to depends on kind: the HALPS_SUNRISE case reads it as a symbol text, so rec
  // must not be used there.
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case 1: case 2:
      if (!mine) return;
      FullReload(3);
      RepaintRule();
      return;
    case HALPS_SUNRISE: {
      if (!data) return;
      const CString sym(reinterpret_cast<const char*>(data));
      // The notice may name the symbol by either of its two ids; an empty readId is not compared.
      if (sym != id && (readId.IsEmpty() || sym != readId)) return;
      FullReload(3);
      RepaintRule();
      return;
    }
    case HALPS_TICKRESET: {
      if (!rec) return;
      if (names.NamedBy(rec)) {
        RebuildRows(TRUE);
        if (key->GetSymbolType() == 2) OnLastTickChanged();
        else OnTicksAppended(FALSE);
      }
      const long up = key->GetField(10), down = key->GetField(11);
      // The limits feed the price colours of CellText, so a change of either repaints the whole
      // list.
      if (up != m_limitUp || down != m_limitDown) {
        m_limitUp = up;
        m_limitDown = down;
        Invalidate();
      }
      return;
    }
    case HALPS_SYMBOLTICK: {
      if (!names.NamedBy(rec)) return;
      // Clamping keeps the loop within the series a record can hold. A count of 0 is taken as a
      // change of everything.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool changed = n == 0;
      for (int i = 0; i < n && !changed; ++i) {
        // The series numbers are 16 bits each from offset 24: the first at 24, the second at 26.
        const int s = rec->GetInt16(24 + 2 * i);
        if (s == TickTable()) changed = true;
        else if (s == ExTable() && RequestExTicks(key, TRUE)) changed = true;
      }
      if (!changed) return;
      // FALSE keeps the earlier rows and makes m_appended the number of new ones.
      RebuildRows(FALSE);
      OnTicksAppended(key->GetSymbolType() == 2);
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!names.NamedBy(rec)) return;
      const int s = rec->GetInt16(20);
      if (s != TickTable() && !(s == ExTable() && RequestExTicks(key, TRUE))) return;
      // The list itself changed, so the rows already taken over are dropped and built again.
      RebuildRows(TRUE);
      UpdateScrollBar(3);
      UpdateColumnWidths(TRUE);
      RepaintRule();
      return;
    }
    default:
      return;
  }
}

// rowValue is a value from m_rows, negative for the second table, and not a position in the list.
// A value without a row leaves the view as it is.
void VURBaseWnd::ShowTickRow(int rowValue) {
  if (!m_scrollBar.m_hWnd || !m_scrollBar.IsWindowVisible()) return;
  const auto it = std::find(m_rows.begin(), m_rows.end(), rowValue);
  if (it == m_rows.end()) return;
  SCROLLINFO si = TickListScrollInfo(m_scrollBar);
  // The row goes to the top unless that would scroll past the end: with nMax 99 and a page of 10,
  // row 95 gives position 90.
  const int top = std::min(static_cast<int>(it - m_rows.begin()), std::max(0, si.nMax - static_cast<int>(si.nPage) + 1));
  m_scrollBar.SetScrollPos(top, TRUE);
  if (UpdateColumnWidths(TRUE)) {
    Invalidate();
    return;
  }
  CClientDC dc(this);
  const RECT rows = GetRowsRect(&dc, TRUE);
  InvalidateRect(&rows, FALSE);
}

void VURBaseWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) {
    LayoutAreas(0, 0);
    return;
  }
  // The new height changes the page, so the bar is set before the rows in view are measured.
  UpdateScrollBar(4);
  UpdateColumnWidths(TRUE);
  LayoutAreas(cx, cy);
}

// FALSE means that the position did not change, which spares OnVScroll the measuring and
// repainting.
BOOL VURBaseWnd::ScrollTo(UINT code) {
  SCROLLINFO si = TickListScrollInfo(m_scrollBar);
  if (si.nPage == 0 && si.nMax == 0) return FALSE;
  const int pos = TickListScrollTarget(si, code);
  if (pos == si.nPos) return FALSE;
  m_scrollBar.SetScrollPos(pos, TRUE);
  return TRUE;
}

void VURBaseWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (!ScrollTo(code)) return;
  // Other rows are in view now and may need wider columns; in that case the header has to be
  // redrawn as well.
  if (UpdateColumnWidths(TRUE)) {
    Invalidate();
    return;
  }
  CClientDC dc(this);
  const RECT rows = GetRowsRect(&dc, TRUE);
  InvalidateRect(&rows, FALSE);
}

// Keys are sent as the scroll messages the bar itself would send, so both take the path through
// OnVScroll.
void VURBaseWnd::OnKeyDown(UINT ch, UINT, UINT) {
  const HWND bar = m_scrollBar.m_hWnd;
  switch (ch) {
    case VK_PRIOR: SendMessage(WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar)); break;
    case VK_NEXT: SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar)); break;
    case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(bar)); break;
    case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar)); break;
    default: break;
  }
}
