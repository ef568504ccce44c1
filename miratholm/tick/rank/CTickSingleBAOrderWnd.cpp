/*
 * Shows the entries of tick table 32 for the current symbol as a centred list under a single
 * caption, with repeated times replaced by a running count. Notifications request data and rebuild
 * or extend m_rows, then refresh the scroll bar, column widths and picture. Each row value is the
 * complement of a table index (index 5 is stored as -6), so code that reads the table undoes it
 * with ~. The repeat counts are keyed by those same values and must be rebuilt after each change
 * of m_rows. The free functions do the ordering, counting and geometry without needing a window.
 */
#include "miratholm/tick/rank/CTickSingleBAOrderWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickSingleBAOrderWnd, VURBaseWnd)

BEGIN_MESSAGE_MAP(CTickSingleBAOrderWnd, VURBaseWnd)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {
constexpr UINT kStrCaption = 62630;
constexpr int kBack = 20, kFrame = 405, kCaptionBack = 399, kCaptionText = 406, kTimeText = 27;
// The cast through int makes this -2147483648 for any width of long; a direct cast from the
// unsigned value to a 64-bit long would give +2147483648 and match nothing.
constexpr long kNoValue = static_cast<long>(static_cast<int>(0x80000000u));
// Counted in rows above the first visible one; nothing below the last visible row is checked.
constexpr int kLoadAhead = 500;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
// Edges are exclusive: rectangles that only touch, such as 0..10 and 10..20, do not meet.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

// Takes pairs of list position and table index. They are placed from the highest pair down; a
// position inside the list built so far inserts there, a negative or larger one goes to the end.
// For (-1,0), (-1,1), (0,2) index 2 is placed first, then 1, then 0, which gives -3, -2, -1.
std::vector<int> SingleOrderRows(std::vector<std::pair<int, int>> places) {
  std::sort(places.begin(), places.end());
  std::vector<int> rows;
  rows.reserve(places.size());
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    const int v = ~it->second;
    if (it->first < 0 || static_cast<size_t>(it->first) >= rows.size()) rows.push_back(v);
    else rows.insert(rows.begin() + it->first, v);
  }
  return rows;
}

// Numbers the rows of a run with equal time text. The first row of a run gets no entry, the next
// gets 2, then 3. A row reading "--" is skipped without ending the run, and empty texts are never
// counted. The texts 09:00, 09:00, --, 09:00, 09:01 give the second row 2, the fourth 3 and the
// others nothing.
std::unordered_map<int, int> SingleOrderRepeatCounts(const std::vector<int>& rows,
                                                     const std::function<CString(int)>& timeText) {
  std::unordered_map<int, int> counts;
  if (!rows.empty()) counts.reserve(rows.size());
  CString remembered;
  int counter = 0;
  for (int v : rows) {
    const CString text = timeText(v);
    if (text == "--") continue;
    if (text != remembered) {
      remembered = text;
      counter = 0;
    } else if (!text.IsEmpty()) {
      counter = counter == 0 ? 2 : counter + 1;
      counts[v] = counter;
    }
  }
  return counts;
}

// Finds the first and last row without a price (0 or kNoValue) from 500 rows above the visible
// range to its end; for rows 700 to 720 it looks at 200 to 720. Rows between the two results may
// already be loaded. On FALSE lo and hi are left untouched.
BOOL SingleOrderUnloaded(int first, int last, const std::function<long(int)>& priceOfRow, int* lo, int* hi) {
  if (first < 0 || last < 0) return FALSE;
  int a = -1, b = -1;
  for (int r = std::max(0, first - kLoadAhead); r <= last; ++r) {
    const long p = priceOfRow(r);
    if (p != 0 && p != kNoValue) continue;
    if (a < 0) a = r;
    b = r;
  }
  if (a < 0) return FALSE;
  *lo = a;
  *hi = b;
  return TRUE;
}

// A count of -1 stands for one entry; other negative counts become -1, which AppendPage rejects.
int SingleOrderPageCount(int count) { return count == -1 ? 1 : count < 0 ? -1 : count; }

// Only layouts 3 and 4 give up space at the bottom. With a digit height of 14 that is 14 * 3 / 2 +
// 3 = 24 pixels, so a bottom of 300 becomes 276, or 296 when a tab with alignment 2 is shown. An
// empty rectangle comes back unchanged, and the bottom never rises above the top.
RECT SingleOrderBottomReserve(RECT rc, int layout, int showTab, int tabAlign, int digitHeight) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return rc;
  if (layout != 3 && layout != 4) return rc;
  rc.bottom -= digitHeight * 3 / 2 + 3;
  if (showTab && tabAlign == 2) rc.bottom += 20;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// ---- Window -------------------------------------------------------------------------------

CTickSingleBAOrderWnd::CTickSingleBAOrderWnd() {
  SetColumns(0, {47, 48, 51});
  m_invalidateRows = TRUE;
}

CTickSingleBAOrderWnd::~CTickSingleBAOrderWnd() { m_repeatCounts.clear(); }

// Without a symbol the pane counts as available; with one, the exchange must be 8 or 9 and carry
// its login mark.
BOOL CTickSingleBAOrderWnd::IsAvailable() {
  CStockKey* key = GetStockKey();
  if (!key) return TRUE;
  const int exch = key->GetExchID();
  return (exch == 8 || exch == 9) && HasExchangeLoginMark(exch);
}

// TRUE means only that the request was made, not that entries have arrived.
BOOL CTickSingleBAOrderWnd::RequestExTicks(CStockKey* key, BOOL ex) {
  if (!ex || !key) return FALSE;
  key->UpdateTick(32, 0, 0);
  return TRUE;
}

// 0 covers both a row that starts a run and a value that was never counted; DrawTimeCell shows the
// time for either.
int CTickSingleBAOrderWnd::RepeatCount(int v) const {
  const auto it = m_repeatCounts.find(v);
  return it == m_repeatCounts.end() ? 0 : it->second;
}

void CTickSingleBAOrderWnd::RebuildRepeatCounts() {
  m_repeatCounts = SingleOrderRepeatCounts(m_rows, [&](int v) { return TimeText(v); });
}

// Without a symbol, or while m_enabled is off, the old rows stay as they are. Otherwise the whole
// list is built anew from the table, and an empty table empties it.
void CTickSingleBAOrderWnd::RebuildRows(BOOL) {
  CStockKey* key = GetStockKey();
  if (!key || !m_enabled) return;
  m_markA.clear();
  m_markB.clear();
  const int n = key->GetTickCurrentIndex(32);
  std::vector<std::pair<int, int>> places;
  places.reserve(static_cast<size_t>(std::max(n, 0)));
  // Field 198 supplies the list position that SingleOrderRows places the entry by.
  for (int i = 0; i < n; ++i) places.emplace_back(static_cast<int>(key->GetTickField(32, i, 198)), i);
  const size_t before = m_rows.size();
  m_rows = SingleOrderRows(std::move(places));
  // Only growth counts: going from 40 to 43 rows gives 3, from 40 to 5 gives 0.
  m_appended = m_rows.size() > before ? m_rows.size() - before : 0;
  RebuildRepeatCounts();
}

void CTickSingleBAOrderWnd::AppendPage(int table, int start, int count) {
  CStockKey* key = GetStockKey();
  count = SingleOrderPageCount(count);
  if (!key || table != 32 || count < 0) return;
  const int rows = GetRowCount();
  const int end = start + count - 1;
  // The row count doubles as the index of the first entry not yet listed, because a rebuild lists
  // every index from 0. A page that ends below it brings nothing new.
  if (end < rows) return;
  std::vector<std::pair<int, int>> places;
  for (int i = rows; i < end && i < key->GetTickCurrentIndex(32); ++i)
    places.emplace_back(static_cast<int>(key->GetTickField(32, i, 198)), i);
  // Only the new entries are sorted among themselves; rows already listed keep their places.
  std::sort(places.begin(), places.end());
  for (const auto& p : places) m_rows.push_back(~p.second);
  m_appended = places.size();
  RebuildRepeatCounts();
}

void CTickSingleBAOrderWnd::OnShowChanged(BOOL show) {
  if (show) {
    // While this is off RebuildRows returns at once, so a call to it during the symbol change
    // leaves the rows alone.
    m_enabled = FALSE;
    OnSymbolChanged();
  }
  m_enabled = TRUE;
}

// Kinds 1 to 3 and the tick reset never read the record, so it may be null there; the two kinds
// that do read it check it first.
void CTickSingleBAOrderWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  if (!mine) return;
  CStockKey* key = GetStockKey();
  if (!key) {
    RepaintRule();
    return;
  }
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case 1: case 2: case 3:
      RequestExTicks(key, TRUE);
      RebuildRows(TRUE);
      m_lastRow = -1;
      UpdateScrollBar(3);
      UpdateColumnWidths(TRUE);
      RepaintRule();
      return;
    case HALPS_TICKRESET:
      // A new day empties the list: rows past its end would name entries it no longer has, and
      // the new day's pages would be appended behind them.
      if (GetRowCount() > key->GetTickCurrentIndex(32)) RebuildRows(TRUE);
      if (!key->IsQuoteUpdated()) return;
      if (key->GetSymbolType() == 2) OnLastTickChanged();
      else OnTicksAppended(FALSE);
      return;
    case HALPS_SYMBOLTICK: {
      if (!rec) return;
      // The count comes from the record, so it is clamped before it drives the reads: at most 25
      // two-byte table numbers, the last at offset 72.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, std::min(25, HALP_NOTIFY_MAXSERIES));
      bool asked = false;
      for (int i = 0; i < n && !asked; ++i)
        if (rec->GetInt16(24 + 2 * i) == 32 && RequestExTicks(key, TRUE)) asked = true;
      // The new entries come as a page (kind 6) in answer to the request.
      if (asked || IsTickTableUpdated(32)) OnTicksAppended(key->GetSymbolType() == 2);
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!rec) return;
      bool paged = false;
      // This kind has its own record layout: table number at 20, start index at 24, count at 28.
      if (rec->GetInt16(20) == 32 && RequestExTicks(key, TRUE)) {
        AppendPage(32, rec->GetInt32(24), rec->GetInt32(28));
        paged = true;
      }
      // Without a page for table 32, the refresh below still runs if the table itself was updated.
      if (!paged && !IsTickTableUpdated(32)) return;
      UpdateScrollBar(3);
      UpdateColumnWidths(TRUE);
      RepaintRule();
      return;
    }
    default:
      return;
  }
}

// ---- Geometry -----------------------------------------------------------------------------

RECT CTickSingleBAOrderWnd::Reserved(CDC* dc, RECT rc) {
  CTickModeData* settings = GetTickModeData();
  if (!settings || !dc) return rc;
  CFontRef* digits = GetPaneFont(1, TRUE);
  int h = 0;
  if (digits) {
    CFontSelector fs(dc, digits->GetFont());
    h = digits->CalcTextSizeCached(dc, "00:00").cy;
  }
  return SingleOrderBottomReserve(rc, settings->GetEffectiveLayout(), settings->GetShowTab(),
                                  settings->GetTabAlignType(), h);
}

// The header lies one pixel inside the frame. Without a dc its height falls back to the stored
// m_headerHeight.
RECT CTickSingleBAOrderWnd::GetHeaderRect(CDC* dc, BOOL) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  rc.left += 1, rc.top += 1, rc.right -= 1;
  rc.bottom = rc.top + std::max(0, dc ? GetFontHeight(dc, 0, FALSE, TRUE) : m_headerHeight);
  return rc;
}

RECT CTickSingleBAOrderWnd::GetScrollBarRect(CDC* dc) {
  RECT rc = {};
  if (!m_hWnd) return rc;
  GetClientRect(&rc);
  CClientDC own(this);
  CDC* d = dc ? dc : &own;
  rc = Reserved(d, rc);
  rc.top += 1, rc.right -= 1, rc.bottom -= 1;
  rc.left = rc.right - 16;
  rc.top = std::max(rc.top, GetHeaderRect(d, FALSE).bottom);
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  // In a client 200 wide the bar spans 183 to 199; the shift of 17 moves it to 200 to 216, just
  // outside the window.
  if (ScrollBarOutOfView()) rc.left += 17, rc.right += 17;
  return rc;
}

RECT CTickSingleBAOrderWnd::GetRowsRect(CDC* dc, BOOL scroll) {
  RECT rc = VURBaseWnd::GetRowsRect(dc, scroll);
  if (!m_hWnd) return rc;
  CClientDC own(this);
  RECT client;
  GetClientRect(&client);
  const RECT reserved = Reserved(dc ? dc : &own, client);
  // The extra pixel keeps rows off the bottom frame line, which PaintList draws around the
  // reserved rectangle.
  rc.bottom = std::min(rc.bottom, reserved.bottom - 1);
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// ---- Painting -----------------------------------------------------------------------------

void CTickSingleBAOrderWnd::DrawColumns(CDC* dc, const RECT& header, const RECT& rows, int n, const int* codes,
                                        int first, int last, const RECT& clip) {
  if (!GetTickModeData()) return;
  // The caption takes the header: the columns are placed and centred within the rows area alone.
  const int g = GetColumnGap(rows.left, rows.right, n);
  int total = g * std::max(n - 1, 0);
  for (int w : GetColumnWidths()) total += w;
  RECT placed = rows;
  // In an area of 0 to 200, widths 60, 50 and 30 with a gap of 10 take 160, so the inset is 20 and
  // the columns start at 20, 90 and 150. Columns that do not fit start at the left edge and
  // DrawRows cuts them at the right.
  if (total < rows.right - rows.left) {
    const int inset = (rows.right - rows.left - total) / 2;
    placed.left += inset;
    placed.right -= inset;
  }
  int x[kColumns] = {};
  int at = placed.left;
  for (int i = 0; i < n && i < kColumns; ++i) {
    x[i] = at;
    at += GetColumnWidths()[static_cast<size_t>(i)] + g;
  }
  DrawHeader(dc, header, x, n, codes);
  DrawRows(dc, placed, x, n, codes, first, last, clip);
}

void CTickSingleBAOrderWnd::DrawHeader(CDC* dc, const RECT& header, const int*, int, const int*) {
  RECT clip;
  const int region = dc->GetClipBox(&clip);
  // An empty clip region draws nothing; when the clip box cannot be read, the header is drawn
  // anyway.
  if (region == NULLREGION || (region != ERROR && !Meets(header, clip))) return;
  dc->FillSolidRect(&header, m_pScheme->GetColor(kCaptionBack));
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString caption = Load(kStrCaption);
  FitCellText(dc, caption, header.right - header.left, FALSE);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kCaptionText));
  const int mode = dc->SetBkMode(TRANSPARENT);
  RECT r = header;
  dc->DrawText(caption, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickSingleBAOrderWnd::DrawRows(CDC* dc, const RECT& rows, const int* x, int n, const int* codes, int first,
                                     int last, const RECT& clip) {
  if (first < 0 || last < 0) return;
  CStockKey* key = GetStockKey();
  const int type = key ? key->GetSymbolType() : 0;
  CFontRef* digit = GetPaneFont(1, TRUE);
  CFontRef* text = GetPaneFont(0, TRUE);
  const int suffix = MeasureDealPriceSuffix(dc, first, last);
  for (int r = first; r <= last; ++r) {
    const int top = rows.top + (r - first) * m_rowHeight;
    // At the bottom a row is drawn whole or not at all. With rows from 20, a height of 18 and a
    // clip bottom of 60, the rows at 20 and 38 are drawn and the one at 56 ends the loop.
    if (top >= rows.bottom || top + m_rowHeight > clip.bottom) break;
    for (int i = 0; i < n; ++i) {
      RECT cell = {x[i], top, x[i] + GetColumnWidths()[static_cast<size_t>(i)], top + m_rowHeight};
      if (cell.left > rows.right) break;
      cell.right = std::min(cell.right, rows.right);
      if (!Meets(cell, clip)) break;
      DrawCell(dc, digit, text, cell, r, codes[i], GetRows()[static_cast<size_t>(r)], suffix, type);
    }
  }
}

void CTickSingleBAOrderWnd::DrawTimeCell(CDC* dc, CFontRef* font, const RECT& cell, int v, int row) {
  CStockKey* key = GetStockKey();
  // A row can outlive its table entry until the next rebuild, so the index is checked before the
  // table is read.
  if (!key || v >= 0 || ~v >= key->GetTickCurrentIndex(32)) return;
  int first = -1, last = -1;
  CClientDC own(this);
  GetVisibleRowRange(NeedsScrollBar(&own), &first, &last);
  const int count = RepeatCount(v);
  // The top visible row shows its time even inside a run, since the row that started the run is
  // out of sight. Three equal rows read time, 2, 3; scrolled down by one, the visible two read
  // time, 3.
  if (count == 0 || row == first) {
    VURBaseWnd::DrawTimeCell(dc, font, cell, v, row);
    return;
  }
  CString text;
  text.Format("%d", count);
  DrawCellText(dc, font, cell, text, kTimeText, 0, TRUE);
}

void CTickSingleBAOrderWnd::PaintList(CDC* dc, const RECT& clip, BOOL frameFirst) {
  RECT client;
  GetClientRect(&client);
  const RECT reserved = Reserved(dc, client);
  dc->FillSolidRect(&clip, m_pScheme->GetColor(kBack));
  CBrush frame(m_pScheme->GetColor(kFrame));
  // The window frames its list before the pane is ready; a picture of it shows the frame only
  // over a list.
  if (frameFirst) dc->FrameRect(&reserved, &frame);
  if (!IsPaneReady()) return;
  if (!frameFirst) dc->FrameRect(&reserved, &frame);
  RECT inner = reserved;
  inner.left += 1, inner.top += 1, inner.right -= 1, inner.bottom -= 1;
  RECT box = {std::max(inner.left, clip.left), std::max(inner.top, clip.top), std::min(inner.right, clip.right),
              std::min(inner.bottom, clip.bottom)};
  if (box.left >= box.right || box.top >= box.bottom) return;
  // Saving and restoring undoes the narrowed clip, which matters to DrawBackground: it paints the
  // scroll bar on the same dc afterwards.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&box);
  DrawList(dc, box);
  dc->RestoreDC(saved);
}

void CTickSingleBAOrderWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) { PaintList(target, box, TRUE); });
}

void CTickSingleBAOrderWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  PaintList(dc, client, FALSE);
  if (!IsPaneReady()) return;
  const RECT rows = GetRowsRect(dc, TRUE);
  if (rows.bottom - rows.top >= m_rowHeight && NeedsScrollBar(dc)) {
    RECT bar = GetScrollBarRect(dc);
    bar.left = std::max(static_cast<int>(bar.left), static_cast<int>(bar.right - 16));
    // Viewport offsets are in device units, so the bar's logical position is multiplied by the
    // scale. The previous origin is put back after the bar is painted.
    const POINT old = dc->OffsetViewportOrg(scale * bar.left, scale * bar.top);
    m_scrollBar.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

void CTickSingleBAOrderWnd::RepaintNow() {
  Invalidate();
  UpdateWindow();
}

void CTickSingleBAOrderWnd::OnTicksAppended(BOOL lastOnly) {
  VURBaseWnd::OnTicksAppended(lastOnly);
  // UpdateWindow paints what is already invalid at once instead of waiting for the message queue
  // to run empty.
  if (m_hWnd) UpdateWindow();
}

void CTickSingleBAOrderWnd::OnLastTickChanged() {
  VURBaseWnd::OnLastTickChanged();
  if (m_hWnd) UpdateWindow();
}

void CTickSingleBAOrderWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (!ScrollTo(code)) return;
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return;
  CClientDC dc(this);
  int first = -1, last = -1;
  GetVisibleRowRange(NeedsScrollBar(&dc), &first, &last);
  int lo = -1, hi = -1;
  const auto price = [&](int r) {
    return r < GetRowCount() ? GetRowField(GetRows()[static_cast<size_t>(r)], 48) : kNoValue;
  };
  if (SingleOrderUnloaded(first, last, price, &lo, &hi)) {
    // List order can run against table order, so the request starts at the smaller index. If the
    // two rows hold indexes 120 and 80, it asks for 41 entries from 80.
    const int a = ~GetRows()[static_cast<size_t>(lo)], b = ~GetRows()[static_cast<size_t>(hi)];
    key->UpdatePageupTickData(32, std::min(a, b), std::abs(b - a) + 1);
  }
  // Changed widths move every column, so the whole window is repainted; otherwise the rows area is
  // enough.
  if (UpdateColumnWidths(TRUE)) {
    RepaintNow();
    return;
  }
  const RECT rows = GetRowsRect(&dc, TRUE);
  InvalidateRect(&rows, FALSE);
  UpdateWindow();
}
