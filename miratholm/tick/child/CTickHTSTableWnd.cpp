/*
 * Lets a tick pane's child window switch between a scrolling table of series 39 and a panel with a
 * five-level book above statistics from series 40; both show only while system pages are edited,
 * and a notice takes their place otherwise. Symbol changes and data notices refill m_rows, a list
 * of tick indices. From there control runs through LayoutRects, UpdateScrollBar and
 * RecalcColumnWidths to a repaint. Painting and measuring both take their rows from VisibleRange,
 * which reads the scroll bar, so the position must be set before widths are measured. The row
 * order lives in the pane's settings, and m_bNewestFirst is a copy that SyncOrder refreshes.
 */
#include "miratholm/tick/child/CTickHTSTableWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CTickBATableWnd.h"
#include "miratholm/tick/child/TickTableParts.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickHTSTableWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickHTSTableWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_COMMAND_RANGE(1101, 1102, OnViewButton)
  ON_COMMAND(39464, OnOrderButton)
END_MESSAGE_MAP()

namespace {

// The most negative int marks a field without a value. It must be tested before adding, comparing
// or formatting, as it would otherwise pass for a huge negative number.
constexpr int kNo = static_cast<int>(0x80000000u);
constexpr int kSeriesTicks = 39, kSeriesStats = 40;
// The message map above repeats the button ids as plain numbers (1101, 1102, 39464), so a change
// here has to be made there too or the clicks go unhandled.
constexpr UINT kScrollId = 7600, kIdPanel = 1101, kIdList = 1102, kIdOrder = 39464;
constexpr UINT kStrNotice = 40123, kStrStatsTitle = 40119, kStrStatsSample = 40122;
constexpr UINT kStrNewestFirst = 40120, kStrOldestFirst = 40121;
constexpr UINT kStrTime = 39003, kStrOverflow = 63880, kStrMissing = 39118;
// The view buttons' pictures, one per colour style from these ids on.
constexpr UINT kBmpPanel = 7644, kBmpList = 7650, kBmpOrder = 7656;
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29, kColTitle = 92, kColBook = 91;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

// Starts with the columns of the initial group, so the measuring and drawing loops have a column
// list before a symbol is known.
CTickHTSTableWnd::CTickHTSTableWnd() { m_columns = ColumnsOfGroup(m_nGroup); }

// Without a document host the answer is FALSE, and the window then shows its notice.
BOOL CTickHTSTableWnd::IsEditing() {
  IDocHost* host = GetDocHost();
  return host && host->IsEditSystemPage();
}

// Maps a symbol type to one of the five column sets of ColumnsOfGroup. Types not listed, including
// the 0 that OnSymbolChanged passes when there is no symbol, fall into group 4.
int CTickHTSTableWnd::GetColumnGroup(int t) {
  switch (t) {
    case 1: case 6: case 9: case 12: case 13: case 16: case 18: case 27: return 0;
    case 2: case 3: case 4: case 11: case 15: case 26: return 1;
    case 7: case 10: case 14: case 19: return 2;
    case 17: return 3;
    default: return 4;
  }
}

// Gives the field ids from left to right. The longest list has six entries; the local arrays in
// RecalcColumnWidths and DrawTable hold seven, so a longer list than that would overrun them.
std::vector<int> CTickHTSTableWnd::ColumnsOfGroup(int g) {
  switch (g) {
    case 0: return {47, 49, 50, 48, 51, 52};
    case 1: return {47, 48, 51, 52};
    case 2: return {47, 48};
    case 3: return {47, 49, 50, 99};
    default: return {47, 49, 50, 51, 52};
  }
}

// WS_CLIPCHILDREN keeps this window's own painting off the scroll bar and the buttons, which would
// otherwise be painted over and flicker.
BOOL CTickHTSTableWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CTickChildWnd::PreCreateWindow(cs)) return FALSE;
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

// ---- Rows --------------------------------------------------------------------------------------

void CTickHTSTableWnd::ReloadTicks(BOOL all) {
  // Without a symbol the old rows stay as they are, even when a full reload was asked for.
  CStockKey* key = GetStockKey();
  if (!key) return;
  if (all) {
    m_rows.clear();
    m_nExamined = 0;
  }
  // m_nExamined counts the ticks looked at, not the rows kept, so an update resumes where the last
  // one stopped. With five ticks of which index 2 has no valid time, m_rows is {0, 1, 3, 4} and
  // m_nExamined is 5; a sixth tick then causes just index 5 to be tested. The indices in m_rows
  // therefore stay in ascending order.
  const int n = std::max(0, key->GetTickCurrentIndex(kSeriesTicks));
  if (m_nExamined > n) {
    // The series was cut: the rows past its end go.
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [n](int i) { return i >= n; }), m_rows.end());
    m_nExamined = n;
  }
  for (int i = m_nExamined; i < n; ++i)
    if (IsValidDaySeconds(static_cast<int>(key->GetTickField(kSeriesTicks, i, 47)))) m_rows.push_back(i);
  m_nExamined = n;
}

void CTickHTSTableWnd::MeasureHeights() {
  tick_table::MeasureHeights(*this, &m_nHeaderH, &m_nRowH);
}

int CTickHTSTableWnd::VisibleCount() const {
  return tick_table::RowsIn(m_rowsRect, m_nRowH);
}

// Compares the row count with what fits in m_rowsRect, so the answer is meaningful once
// LayoutRects has set that rectangle and MeasureHeights the row height.
BOOL CTickHTSTableWnd::NeedsScroll() const { return VisibleCount() < static_cast<int>(m_rows.size()); }

void CTickHTSTableWnd::LayoutRects() {
  if (!m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  // One pixel is left free on each side, and the 32 pixels below the top hold the view buttons. In
  // a client area 300 high the content runs from 1 to 299, the table header starts at 33, the
  // scroll bar ends at 283 and the order button fills the last 16 pixels.
  c.left += 1, c.top += 1, c.right -= 1, c.bottom -= 1;
  const int top = c.top + 32;
  // The lower limit of top keeps the bar's height from going negative in a very low window.
  const int barBottom = std::max(static_cast<int>(c.bottom) - 16, top);
  if (m_scroll.m_hWnd) m_scroll.MoveWindow(c.right - 16, top, 16, barBottom - top);
  if (m_orderButton.m_hWnd) m_orderButton.MoveWindow(c.right - 16, barBottom, 16, std::max(0, static_cast<int>(c.bottom) - barBottom));
  m_header = RECT{c.left, top, c.right, top + m_nHeaderH};
  m_rowsRect = RECT{c.left, m_header.bottom, c.right, c.bottom};
  // NeedsScroll reads m_rowsRect, so this test has to follow the two assignments above. Taking 16
  // pixels off the width afterwards doesn't alter the answer, because the number of visible rows
  // depends on the height.
  const bool show = m_nView == 1 && NeedsScroll() && !(GetTickModeData() && IsFrameInFullScreenMode2(this));
  if (m_nView == 1 && m_scroll.m_hWnd) m_scroll.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_header.right -= 16, m_rowsRect.right -= 16;
}

void CTickHTSTableWnd::LayoutViewButtons() {
  if (!GetTickModeData() || !m_viewButtons[0].m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  // The buttons are placed whether or not they show, 34 pixels apart, which leaves a gap of 2
  // between their widths of 32. Their visibility follows the edit state at the time of this call.
  for (int i = 0; i < 2; ++i) {
    m_viewButtons[i].MoveWindow(c.left + 1 + i * 34, c.top + 1 + 8, 32, 16);
    m_viewButtons[i].ShowWindow(IsEditing() ? SW_SHOW : SW_HIDE);
  }
}

// Fits the scroll range to the rows and picks a position by reason: 2 to 4 (settings, data, size)
// keep the user's place, 6 (order switched) keeps it unless the view stood at either end, and
// other reasons go to the newest rows. It also overwrites m_nLastRow, so a caller that needs the
// old value must save it first.
void CTickHTSTableWnd::UpdateScrollBar(int reason) {
  m_nLastRow = static_cast<int>(m_rows.size()) - 1;
  if (!m_scroll.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  const int rows = static_cast<int>(m_rows.size());
  // With everything in view the bar is reset to zeros and m_bScrollSet is cleared. That makes the
  // next call that needs a bar start at the newest rows instead of at a meaningless old position.
  if (!NeedsScroll()) {
    m_scroll.SetScrollInfo(&set, TRUE);
    m_bScrollSet = FALSE;
    if (m_nView == 1) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  // m is the highest position. With 100 rows and a page of 20 it is 80, and a view at 80 counts as
  // being at the end since 80 + 20 equals nMax + 1. If five rows arrive, that view moves on to 85,
  // while a view at 30 stays at 30.
  const int page = VisibleCount(), m = rows - page;
  int pos = m_bNewestFirst ? 0 : m;
  // Tests the range as it was before this update; using the new row count here would make a view
  // at the end look as if it had been scrolled away.
  const bool atEnd = si.nPos + static_cast<int>(si.nPage) == si.nMax + 1;
  if (reason >= 2 && reason <= 4 && m_bScrollSet) pos = atEnd ? m : std::min(si.nPos, m);
  else if (reason == 6) pos = (si.nPos == 0 || atEnd) ? (m_bNewestFirst ? 0 : m) : std::min(si.nPos, m);
  set.nMin = 0;
  set.nMax = std::max(rows - 1, 0);
  set.nPage = static_cast<UINT>(page);
  set.nPos = std::max(0, pos);
  m_scroll.SetScrollInfo(&set, TRUE);
  m_bScrollSet = TRUE;
  if (m_nView == 1) m_scroll.ShowWindow(SW_SHOW);
}

// Returns positions in m_rows, not tick indices, with step giving the direction: 1 for oldest
// first, -1 for newest first. For an empty list last is -1, below first. The loops using this
// range also stop after VisibleCount rows.
void CTickHTSTableWnd::VisibleRange(int* first, int* last, int* step) {
  const int n = static_cast<int>(m_rows.size());
  *first = 0, *last = -1, *step = 1;
  if (n == 0) return;
  const int end = n - 1;
  if (NeedsScroll() && m_scroll.m_hWnd) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    m_scroll.GetScrollInfo(&si);
    // Newest first, the position counts back from the last row. With 100 rows, position 0 starts
    // at row 99 and position 30 at row 69; the page - 1 floor keeps a full page on screen at the
    // far end.
    const int page = static_cast<int>(si.nPage), pos = si.nPos;
    if (m_bNewestFirst) {
      *first = std::max(end - pos, page - 1);
      *last = std::max(*first - page - 1, 0);
      *step = -1;
    } else {
      *first = std::max(pos, 0);
      *last = std::min(pos + page - 1, end);
    }
  } else if (m_bNewestFirst) {
    *first = end, *last = 0, *step = -1;
  } else {
    *first = 0, *last = end;
  }
  *first = std::clamp(*first, 0, end);
  *last = std::clamp(*last, 0, end);
}

// ---- Cells -------------------------------------------------------------------------------------

CString CTickHTSTableWnd::CellText(int field, int tick, int* color, COLORREF* back, BOOL* special) {
  // Writes back only when special is TRUE, so a caller must test special before it uses the
  // colour. The colour id is set in each case, also without a symbol, when the text stays empty.
  CStockKey* key = GetStockKey();
  *color = kColFlat;
  *special = FALSE;
  CString text;
  if (!key) return text;
  const long v = key->GetTickFieldString(kSeriesTicks, tick, field, text);
  switch (field) {
    case 48: case 49: case 50: {
      // A price of 0 counts as missing, whereas further down a 0 in field 51 or 52 is a real value
      // and just kNo is missing.
      if (v == 0 || v == kNo) return Load(kStrMissing);
      // Equality with field 10 or 11 wins over the comparison with field 6 and gives the cell a
      // filled background. Otherwise a price above field 6 gets the up colour, one below it the
      // down colour, and an equal or missing reference the flat one.
      if (v == key->GetField(10)) {
        *special = TRUE, *back = m_pScheme->GetColor(31), *color = 347;
      } else if (v == key->GetField(11)) {
        *special = TRUE, *back = m_pScheme->GetColor(33), *color = 348;
      } else {
        const long r = key->GetField(6);
        *color = r == kNo || r == v ? kColFlat : v > r ? kColUp : kColDown;
      }
      return text;
    }
    case 51: case 52: {
      if (v == kNo) return Load(kStrMissing);
      // For symbol type 6 the tick's own text of field 51 is kept; in the other cases the
      // formatter replaces it.
      if (key->GetSymbolType() != 6 || field != 51) FormatStockFieldValue(key, &text, static_cast<double>(v), field, nullptr, 0);
      if (field == 51) {
        // Field 53 holds a character code, so it is compared with '1' and '2' rather than with the
        // numbers 1 and 2.
        const long side = key->GetTickField(kSeriesTicks, tick, 53);
        *color = side == '1' ? kColDown : side == '2' ? kColUp : kColFlat;
      }
      return text;
    }
    default: return text;
  }
}

// Measures the titles and the cells now in view, and returns TRUE if a width changed, which shifts
// the columns and calls for a repaint of header and rows. Because rows out of view aren't
// measured, it has to run again after each scroll.
BOOL CTickHTSTableWnd::RecalcColumnWidths() {
  if (!m_hWnd || !GetStockKey()) return FALSE;
  CClientDC dc(this);
  const int n = static_cast<int>(m_columns.size());
  int title[7] = {}, content[7] = {};
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  for (int c = 0; c < n; ++c) {
    const int f = m_columns[static_cast<size_t>(c)];
    // DrawTable picks its titles with the same expression. The two must stay alike, or a title
    // would be drawn in a column measured for another one.
    const UINT id = f == 47 ? kStrTime : f == 48 ? ((t == 2 || t == 3 || t == 4 || t == 11 || t == 15) ? 39004 : 39001)
                    : f == 49 ? 39007 : f == 50 ? 39008 : f == 51 ? 39005 : f == 52 ? 39006 : 39017;
    title[c] = GetTextWidth(&dc, 0, Load(id), FALSE);
  }
  int first, last, step;
  VisibleRange(&first, &last, &step);
  const int visible = VisibleCount();
  int drawn = 0;
  for (int i = first; m_rows.size() && drawn < visible && (step > 0 ? i <= last : i >= last); i += step, ++drawn) {
    for (int c = 0; c < n; ++c) {
      int color;
      COLORREF back;
      BOOL special;
      const int f = m_columns[static_cast<size_t>(c)];
      const CString s = CellText(f, m_rows[static_cast<size_t>(i)], &color, &back, &special);
      content[c] = std::max(content[c], GetTextWidth(&dc, f == 99 ? 0 : 1, s, TRUE));
    }
  }
  // Both flags cover the whole table. From zeroed widths a column with title 40 and content 60
  // becomes 60. Later the titles fit, so content of 50 leaves it at 60 and content of 72 widens it
  // to 72. Columns thus don't jitter while scrolling, and to shrink them a caller must zero
  // m_widths first.
  bool titleWider = false, contentDiffers = false;
  for (int c = 0; c < n; ++c) {
    titleWider = titleWider || title[c] > m_widths[c];
    contentDiffers = contentDiffers || content[c] != m_widths[c];
  }
  BOOL changed = FALSE;
  for (int c = 0; c < n; ++c) {
    int w = m_widths[c];
    if (titleWider && contentDiffers) w = std::max(title[c], content[c]);
    else if (titleWider) w = std::max(w, title[c]);
    else if (contentDiffers) w = std::max(w, content[c]);
    if (w != m_widths[c]) m_widths[c] = w, changed = TRUE;
  }
  return changed;
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickHTSTableWnd::DrawNotice(CDC* dc, const RECT& rc) {
  tick_table::DrawNotice(dc, rc, m_pScheme, GetTickModeData(), kStrNotice);
}

void CTickHTSTableWnd::DrawTable(CDC* dc) {
  // Cleared before the early return, so m_drawn doesn't keep rows of an earlier paint. It then
  // collects the m_rows positions in the order drawn.
  m_drawn.clear();
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!md || !key) return;
  const int n = static_cast<int>(m_columns.size());
  int sum = 0;
  for (int c = 0; c < n; ++c) sum += m_widths[c];
  const int width = m_rowsRect.right - m_rowsRect.left;
  // Spare width goes into the gaps, between 10 and 70 pixels. In a width of 600, six columns that
  // sum to 400 get gaps of 40. A sum of 100 would give 100, is held at 70, and the table of 450 is
  // centred with 75 on each side. A sum of 590 gets gaps of 10 and runs past the right edge from
  // the left border.
  const int gap = n < 2 ? 0 : std::clamp((width - sum) / (n - 1), 10, 70);
  const int total = sum + gap * std::max(0, n - 1);
  const int left = m_rowsRect.left + (total < width ? (width - total) / 2 : 0);
  RECT cols[7];
  int x = left;
  for (int c = 0; c < n; ++c) {
    cols[c] = RECT{x, 0, x + m_widths[c], 0};
    x += m_widths[c] + gap;
  }
  const int t = key->GetSymbolType();
  const int mode = dc->SetBkMode(TRANSPARENT);
  {
    CFontRef* font = md->GetFont(0);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(kColTitle));
    for (int c = 0; c < n; ++c) {
      const int f = m_columns[static_cast<size_t>(c)];
      const UINT id = f == 47 ? kStrTime : f == 48 ? ((t == 2 || t == 3 || t == 4 || t == 11 || t == 15) ? 39004 : 39001)
                      : f == 49 ? 39007 : f == 50 ? 39008 : f == 51 ? 39005 : f == 52 ? 39006 : 39017;
      RECT r{cols[c].left, m_header.top, cols[c].right, m_header.bottom};
      dc->DrawText(Load(id), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  int first, last, step;
  VisibleRange(&first, &last, &step);
  const int visible = VisibleCount();
  CFontRef* digit = md->GetSmallerFont(1);
  CFontRef* text = md->GetSmallerFont(0);
  int r = 0;
  for (int i = first; !m_rows.empty() && r < visible && (step > 0 ? i <= last : i >= last); i += step, ++r) {
    m_drawn.push_back(i);
    const int y = m_rowsRect.top + r * m_nRowH;
    for (int c = 0; c < n; ++c) {
      const int f = m_columns[static_cast<size_t>(c)];
      int color;
      COLORREF back = 0;
      BOOL special;
      CString s = CellText(f, m_rows[static_cast<size_t>(i)], &color, &back, &special);
      CFontSelector fs(dc, (f == 99 ? text : digit) ? (f == 99 ? text : digit)->GetFont() : nullptr);
      RECT cell{cols[c].left, y, cols[c].right, y + m_nRowH};
      // A cell too narrow for even the sample shows the overflow mark.
      const int w = dc->GetTextExtent(s).cx;
      // Text that is too wide normally ends in an ellipsis. If the sample measures 25, a 50-pixel
      // text in a cell of 30 is shortened that way, while in a cell of 20 the overflow mark
      // replaces it.
      if (w > cell.right - cell.left) {
        const int sample = dc->GetTextExtent(f == 99 ? CString(ACP("國...")) : CString("9...")).cx;
        if (cell.right - cell.left < std::min(w, sample)) s = Load(kStrOverflow);
      }
      if (special) {
        RECT b = cell;
        // Measured again because s may have become the overflow mark. The fill covers just the
        // right-aligned text, or the whole cell if the text is wider than that.
        const int tw = dc->GetTextExtent(s).cx;
        if (b.right - tw >= b.left) b.left = b.right - tw;
        dc->FillSolidRect(&b, back);
      }
      dc->SetTextColor(m_pScheme->GetColor(color));
      dc->DrawText(s, &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  dc->SetBkMode(mode);
}

void CTickHTSTableWnd::DrawContent(CDC* dc, const RECT& rc) {
  if (!IsPaneReady()) return;
  if (m_nView == 1) {
    DrawTable(dc);
    return;
  }
  // The panel starts below the strip of the view buttons, as the table does through LayoutRects.
  RECT area = rc;
  area.top += 32;
  DrawPanel(dc, area);
}

void CTickHTSTableWnd::OnDraw(CDC* dc) {
  if (!m_pScheme || !GetStockKey()) return;
  RECT client;
  GetClientRect(&client);
  const RECT box = PaintBox(dc);
  // The edit state is read at each paint, so leaving the edit mode hides the child controls here;
  // they would otherwise stay on top of the notice.
  if (!IsEditing()) {
    for (CGoxTwoStateBtn* b : {&m_viewButtons[0], &m_viewButtons[1], &m_orderButton})
      if (b->m_hWnd) b->ShowWindow(SW_HIDE);
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    PaintThroughMemDC(dc, box, [&](CDC* target) { DrawNotice(target, client); });
    return;
  }
  // Brings the checks, the order button and the scroll bar back in line after a paint that had
  // hidden them for the notice.
  SetView(m_nView);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
    DrawContent(target, client);
  });
}

// Paints into a DC supplied by the caller. The child controls don't paint themselves there, so the
// buttons and the scroll bar are printed after the content, under the same conditions on view and
// rows as the calls below show.
void CTickHTSTableWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme || !GetStockKey()) return;
  RECT client;
  GetClientRect(&client);
  if (!IsEditing()) {
    DrawNotice(dc, client);
    return;
  }
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  DrawContent(dc, client);
  for (CButton& b : m_viewButtons) tick_table::PrintButton(dc, *this, b, scale);
  if (m_nView == 1 && VisibleCount() > 0) tick_table::PrintButton(dc, *this, m_orderButton, scale);
  if (m_nView == 1 && NeedsScroll()) tick_table::PrintScrollBar(dc, *this, m_scroll, scale);
}

// ---- The panel view ----------------------------------------------------------------------------

CString CTickHTSTableWnd::BookText(int field, int* color, COLORREF* back, BOOL* special) {
  CStockKey* key = GetStockKey();
  *color = kColBook;
  *special = FALSE;
  CString text;
  const long v = key->GetField(field);
  // Fields 397-401 and 407-411 are the prices of the two sides. The volumes, 402-406 and 412-416,
  // take the formatter path at the end, where 0 is a valid value.
  const bool price = (field >= 397 && field <= 401) || (field >= 407 && field <= 411);
  if (price) {
    if (v == 0 || v == kNo) {
      *color = kColFlat;
      return CString("--");
    }
    key->GetFieldString(field, text);
    if (v == key->GetField(10)) *special = TRUE, *back = m_pScheme->GetColor(31), *color = 347;
    else if (v == key->GetField(11)) *special = TRUE, *back = m_pScheme->GetColor(33), *color = 348;
    else {
      const long r = key->GetField(6);
      *color = r == kNo || r == v ? kColFlat : v > r ? kColUp : kColDown;
    }
    return text;
  }
  *color = kColFlat;
  if (v == kNo) return CString("--");
  FormatStockFieldValue(key, &text, static_cast<double>(v), field, nullptr, 0);
  return text;
}

// Spreads four columns over width and changes w and gap in place. If four columns of the widest
// size fit, they are made equal and the rest goes to the gaps: with a widest of 40 in 215, the gap
// becomes (215 - 160) / 3 = 18.
void CTickHTSTableWnd::ShareBookColumns(int* w, int width, int* gap) {
  *gap = 5;
  const int sum = w[0] + w[1] + w[2] + w[3];
  if (sum + 3 * *gap > width) return;  // too narrow: each keeps its own width
  const int big = *std::max_element(w, w + 4);
  if (4 * big + 3 * *gap <= width) {
    std::fill(w, w + 4, big);
    *gap = (width - 4 * big) / 3;
    return;
  }
  // The columns wider than an equal share keep their width; the others share what is left,
  // again keeping any that are wider than the new share.
  bool open[4] = {true, true, true, true};
  // With widths 100, 30, 20 and 25 in 215, 200 is left after the gaps and the share is 50. The 100
  // is kept, the other 100 makes a share of 33 for three columns, and nothing exceeds it. As the
  // widths together fit, at least one open column is within the share in each round, so the loop
  // ends at the break.
  int left = width - 3 * *gap, count = 4;
  while (count > 0) {
    const int share = left / count;
    bool kept = false;
    for (int i = 0; i < 4; ++i)
      if (open[i] && w[i] > share) open[i] = false, left -= w[i], --count, kept = true;
    if (kept) continue;
    for (int i = 0; i < 4; ++i)
      if (open[i]) w[i] = share;
    break;
  }
}

// Draws the title line with the two sums and up to five levels, as many as fit, and returns the y
// where the statistics begin. It needs a symbol and mode data, which DrawPanel has checked.
int CTickHTSTableWnd::DrawOrderBook(CDC* dc, const RECT& area) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  const int headH = std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
  const int rowH = GetFontHeight(dc, 1, FALSE, TRUE);
  long sums[2] = {0, 0};
  long maxVol = 0;
  for (int k = 0; k < 5; ++k) {
    const long b = key->GetField(402 + k), a = key->GetField(412 + k);
    // Levels without a value must be left out; kNo in a sum would spoil the total and could
    // overflow it.
    if (b != kNo) sums[0] += b, maxVol = std::max(maxVol, b);
    if (a != kNo) sums[1] += a, maxVol = std::max(maxVol, a);
  }
  auto sumText = [](long s, bool book) {
    CString t;
    if (s == 0) t = book ? "(--)" : "--";
    else t.Format(book ? "(%ld)" : "%ld", s);
    return t;
  };
  const int close = GetTextWidth(dc, 1, ")", FALSE);
  // Bid volume, bid price, ask price, ask volume; the volume columns hold the sums with room for
  // the brackets, the price columns their titles' sample (a digit more for the symbol kinds
  // whose prices carry one) and the widest price of their side.
  const long kind = key->GetField(12);
  const int extra = kind == 49 || kind == 50 ? GetTextWidth(dc, 1, "0", FALSE) : 0;
  int w4[4] = {GetTextWidth(dc, 1, sumText(sums[0], false), FALSE) + 2 * close,
               GetTextWidth(dc, 0, Load(62512), FALSE) + extra, GetTextWidth(dc, 0, Load(62523), FALSE) + extra,
               GetTextWidth(dc, 1, sumText(sums[1], false), FALSE) + 2 * close};
  // Both volume columns get the same width so that the book stays symmetrical around the prices.
  w4[0] = w4[3] = std::max(w4[0], w4[3]);
  for (int k = 0; k < 5; ++k)
    for (int side = 0; side < 2; ++side) {
      int c;
      COLORREF b;
      BOOL s;
      w4[1 + side] = std::max(w4[1 + side], GetTextWidth(dc, 1, BookText((side ? 407 : 397) + k, &c, &b, &s), FALSE));
    }
  const int W = area.right - area.left;
  // The barred book: the bars shrink until the row fits with gaps of 10.
  int w6[6] = {w4[0], std::max(20, 2 * std::max(w4[1], w4[2])), w4[1], w4[2], 0, w4[3]};
  // The two bar columns shrink in step. With volumes of 40, prices of 50 and bars of 100, a row
  // needs 380 plus 50 for the gaps. In a width of 400 the bars lose 15 each and end at 85. Below
  // 20 pixels, or without volume, the bars are dropped and the four plain columns are used.
  w6[4] = w6[1];
  int gap = 10;
  while (w6[1] > 0 && w6[0] + w6[1] + w6[2] + w6[3] + w6[4] + w6[5] + 3 * gap + 20 > W) --w6[1], --w6[4];
  if (w6[1] <= 0) w6[1] = w6[4] = 0;
  m_bBars = w6[1] >= 20 && maxVol >= 1;
  RECT cols[6];
  int x = area.left;
  if (m_bBars) {
    // The 20 taken off are the two fixed distances of 10, in front of columns 2 and 4; what
    // remains is split over the other three gaps.
    gap = (W - (w6[0] + w6[1] + w6[2] + w6[3] + w6[4] + w6[5]) - 20) / 3;
    for (int i = 0; i < 6; ++i) {
      if (i > 0) x += (i == 2 || i == 4) ? 10 : gap;
      cols[i] = RECT{x, 0, x + w6[i], 0};
      x += w6[i];
    }
  } else {
    int w[4] = {w4[0], w4[1], w4[2], w4[3]};
    ShareBookColumns(w, W, &gap);
    for (int i = 0; i < 4; ++i) {
      cols[i] = RECT{x, 0, x + w[i], 0};
      x += w[i] + gap;
    }
  }
  // Bars take up columns 1 and 4, which moves prices and the ask volume to other places. The loops
  // below address the columns through these indices, so the same code serves both layouts.
  const int iBidVol = 0, iBidPrice = m_bBars ? 2 : 1, iAskPrice = m_bBars ? 3 : 2, iAskVol = m_bBars ? 5 : 3;
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(kColUp));
  CPenSelector ps(dc, &pen);
  const int mode = dc->SetBkMode(TRANSPARENT);
  int top = area.top;
  auto cell = [&](int i, int y, int h) { return RECT{cols[i].left, y, cols[i].right, y + h}; };
  if (top + headH <= area.bottom + 1) {
    const CString heads[4] = {sumText(sums[0], true), Load(39007), Load(39008), sumText(sums[1], true)};
    const int idx[4] = {iBidVol, iBidPrice, iAskPrice, iAskVol};
    dc->SetTextColor(m_pScheme->GetColor(kColBook));
    for (int k = 0; k < 4; ++k) {
      RECT r = cell(idx[k], top, headH);
      const bool sum = k == 0 || k == 3;
      CFontRef* font = sum ? digitFont : textFont;
      CFontSelector fs(dc, font ? font->GetFont() : nullptr);
      CString text = heads[k];
      CTickBATableWnd::FitCellText(dc, text, r.left, r.right, sum);
      dc->DrawText(text, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    top += headH;
  }
  // The bars stand on the bottom of their row, as tall as a digit of the text font.
  int h8 = 0;
  if (m_bBars) {
    CFontSelector fs(dc, textFont ? textFont->GetFont() : nullptr);
    h8 = dc->GetTextExtent("8").cy;
  }
  CFontSelector fs(dc, digitFont ? digitFont->GetFont() : nullptr);
  int k = 0;
  for (; k < 5 && top + rowH <= area.bottom + 1; ++k, top += rowH) {
    const int fields[4] = {402 + k, 397 + k, 407 + k, 412 + k};
    const int idx[4] = {iBidVol, iBidPrice, iAskPrice, iAskVol};
    for (int j = 0; j < 4; ++j) {
      int color;
      COLORREF back = 0;
      BOOL special;
      CString s = BookText(fields[j], &color, &back, &special);
      RECT r = cell(idx[j], top, rowH);
      // The sums in the title line stand in brackets. Insetting the volumes by a bracket's width
      // on both sides puts their last digit under the last digit of the sum.
      if (j == 0 || j == 3) r.left += close, r.right -= close;
      if (special) dc->FillSolidRect(&r, back);
      CTickBATableWnd::FitCellText(dc, s, r.left, r.right, TRUE);
      dc->SetTextColor(m_pScheme->GetColor(color));
      dc->DrawText(s, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    if (m_bBars) {
      for (int side = 0; side < 2; ++side) {
        RECT b = cell(side == 0 ? 1 : 4, top, rowH);
        // A wide gap lets the bar grow towards its volume column up to a distance of 10: with a
        // gap of 33 it gains 23 pixels.
        if (gap > 15) (side == 0 ? b.left : b.right) += side == 0 ? -(gap - 10) : gap - 10;
        b.top = b.bottom - h8;
        b.bottom -= 1;
        // Both sides are given the same maxVol, the largest of the ten volumes, so bars can be
        // compared across the book.
        const long v = key->GetField(side == 0 ? 402 + k : 412 + k);
        if (v != kNo)
          CBar::DrawBar(dc, CRect(b), static_cast<int>(maxVol), static_cast<int>(v), m_pScheme->GetColor(side == 0 ? 307 : 308),
                        side == 0 ? 3 : 2);
      }
    }
  }
  dc->SetBkMode(mode);
  // The statistics start a row below the book (or where the first row that did not fit ends).
  return top + rowH;
}

// Rows 1 and 2 show fields 40/41 and 42/43 of the newest statistics tick with their quotient in
// column 3; row 3 shows row 1 minus row 2. A missing operand or a division by zero gives "--".
CString CTickHTSTableWnd::PanelStatText(int row, int column, int* color) {
  *color = kColFlat;
  CStockKey* key = GetStockKey();
  if (!key) return CString("--");
  const int n = key->GetTickCurrentIndex(kSeriesStats);
  // An empty series yields kNo, so the code that later reads index n - 1 is reached only when n is
  // at least 1.
  auto field = [&](int f) -> long { return n > 0 ? key->GetTickField(kSeriesStats, n - 1, f) : kNo; };
  auto ratio = [&](long a, long b, double* out) {
    if (a == kNo || b == kNo || b == 0) return false;
    char buf[32];
    // Quotients are rounded before they are subtracted so that the difference agrees with the two
    // figures on screen. 503/500 and 502/500 show as 1.01 and 1.00, and their difference as +0.01;
    // unrounded it would be 0.002.
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(a) / static_cast<double>(b));
    *out = std::atof(buf);
    return true;
  };
  CString t;
  if (row <= 2 && column <= 2) {
    const int f = row == 1 ? (column == 1 ? 40 : 41) : (column == 1 ? 42 : 43);
    const long v = field(f);
    if (v == kNo) return CString("--");
    *color = row == 1 ? kColUp : kColDown;
    if (v == 0) return CString("0");
    key->GetTickFieldString(kSeriesStats, n - 1, f, t);
    return t;
  }
  if (row <= 2) {  // 117, 118
    double r = 0;
    if (!ratio(field(row == 1 ? 40 : 42), field(row == 1 ? 41 : 43), &r)) return CString("--");
    *color = row == 1 ? kColUp : kColDown;
    if (r == 0) return CString("0");
    t.Format("%.2f", r);
    return t;
  }
  if (column <= 2) {  // 115, 116
    const long a = field(column == 1 ? 40 : 41), b = field(column == 1 ? 42 : 43);
    if (a == kNo || b == kNo) return CString("--");
    const long d = a - b;
    *color = d > 0 ? kColUp : d < 0 ? kColDown : kColText;
    if (d == 0) return CString("0");
    t.Format(d > 0 ? "+%ld" : "%ld", d);
    return t;
  }
  double r1 = 0, r2 = 0;  // 120
  if (!ratio(field(40), field(41), &r1) || !ratio(field(42), field(43), &r2)) return CString("--");
  // The rounded values aren't exact in binary, so a difference within 0.0001 counts as equal and
  // is shown as 0.
  const double d = r1 - r2;
  *color = d > 0.0001 ? kColUp : d < -0.0001 ? kColDown : kColText;
  if (*color == kColText) return CString("0");
  t.Format(d > 0 ? "+%.2f" : "%.2f", d);
  return t;
}

// Widens the columns to equal width if that fits, and returns the spacing. Widths 30, 50, 40 and
// 40 in 230 all become 50 with a spacing of 30 / 3 - 1 = 9. In 180 they keep their own widths and
// get 20 / 3 - 1 = 5. Columns of width 0 don't count.
int CTickHTSTableWnd::PlaceStatColumns(int* w, int width) {
  int d = 0, widest = 0, sum = 0;
  for (int c = 0; c < 4; ++c)
    if (w[c] != 0) ++d, widest = std::max(widest, w[c]), sum += w[c];
  if (d * widest <= width) {
    for (int c = 0; c < 4; ++c)
      if (w[c] != 0) w[c] = widest;
    return d < 2 ? 0 : std::max(0, (width - d * widest) / (d - 1) - 1);
  }
  if (sum <= width) return d < 2 ? 0 : std::max(0, (width - sum) / (d - 1) - 1);
  return 1;
}

void CTickHTSTableWnd::DrawOrderStats(CDC* dc, const RECT& area, int top) {
  CTickModeData* md = GetTickModeData();
  const int h = std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
  static constexpr UINT kHeads[4] = {kStrStatsSample, 63870, 39009, 40026};
  int w[4];
  for (int c = 0; c < 4; ++c) w[c] = GetTextWidth(dc, 0, Load(kHeads[c]), FALSE);
  for (int c = 1; c < 4; ++c)
    for (int r = 1; r <= 3; ++r) {
      int color;
      w[c] = std::max(w[c], GetTextWidth(dc, 1, PanelStatText(r, c, &color), FALSE));
    }
  const int spacing = PlaceStatColumns(w, area.right - area.left);
  RECT cols[4];
  int x = area.left;
  bool ended = false;
  for (int c = 0; c < 4; ++c) {
    const int cw = ended ? 0 : w[c];
    cols[c] = RECT{x, 0, x + cw, 0};
    if (cw == 0) continue;
    // The column that reaches the right edge is the last one; those after it get width 0 and are
    // skipped when the cells are drawn.
    if (x + cw >= area.right) ended = true;
    x += cw + spacing;
  }
  static constexpr UINT kRowTitles[4] = {0, 39011, 39012, 40443};
  static constexpr UINT kColTitles[4] = {0, 39014, 39009, 39015};
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  const int mode = dc->SetBkMode(TRANSPARENT);
  for (int r = 0; r < 4 && top + h <= area.bottom; ++r, top += h) {
    for (int c = 0; c < 4; ++c) {
      RECT cell{cols[c].left, top, cols[c].right, top + h};
      if (cell.right <= cell.left) continue;
      if (r == 0 || c == 0) {
        const UINT id = r == 0 ? kColTitles[c] : kRowTitles[r];
        if (!id) continue;
        CFontSelector fs(dc, textFont ? textFont->GetFont() : nullptr);
        CString title = Load(id);
        CTickBATableWnd::FitCellText(dc, title, cell.left, cell.right, FALSE);
        dc->SetTextColor(m_pScheme->GetColor(kColText));
        dc->DrawText(title, &cell, (c == 0 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        continue;
      }
      int color;
      CString s = PanelStatText(r, c, &color);
      CFontSelector fs(dc, digitFont ? digitFont->GetFont() : nullptr);
      CTickBATableWnd::FitCellText(dc, s, cell.left, cell.right, TRUE);
      dc->SetTextColor(m_pScheme->GetColor(color));
      dc->DrawText(s, &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  dc->SetBkMode(mode);
}

void CTickHTSTableWnd::DrawPanel(CDC* dc, RECT area) {
  // Reset before the checks, so a symbol without a panel doesn't keep the bar state of the one
  // before.
  m_bBars = FALSE;
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || (key->GetSymbolType() != 6 && key->GetSymbolType() != 9)) return;
  int top = DrawOrderBook(dc, area);
  // The title row of the statistics.
  const int h = std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
  if (top + h <= area.bottom) {
    CFontRef* font = md->GetFont(0);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(kColText));
    const int mode = dc->SetBkMode(TRANSPARENT);
    RECT r{area.left, top, area.right, top + h};
    CString title = Load(kStrStatsTitle);
    CTickBATableWnd::FitCellText(dc, title, r.left, r.right, FALSE);
    dc->DrawText(title, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc->SetBkMode(mode);
  }
  // Advances even if the title didn't fit. The rows are as high as the title, so they fail their
  // own height test too.
  top += h;
  DrawOrderStats(dc, area, top);
}

// ---- Events ------------------------------------------------------------------------------------

int CTickHTSTableWnd::OnCreate(LPCREATESTRUCT cs) {
  // A return of -1 makes the window's creation fail. The scroll bar is created before the buttons,
  // and SetView relies on that: it tests a button's handle and then uses the scroll bar untested.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  if (CStockKey* key = GetStockKey()) m_nGroup = GetColumnGroup(key->GetSymbolType());
  m_columns = ColumnsOfGroup(m_nGroup);
  MeasureHeights();
  const RECT none = {};
  if (!m_viewButtons[0].Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER, none, this, kIdPanel) ||
      !m_viewButtons[1].Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, none, this, kIdList) ||
      !m_orderButton.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER, none, this, kIdOrder))
    return -1;
  LoadViewButtonPictures();
  for (CGoxTwoStateBtn& b : m_viewButtons) {
    b.SetDisplayStyle(2, TRUE);
    b.ShowWindow(SW_HIDE);
  }
  // The order button is 16 pixels wide: it wears the row order's picture, not a caption.
  m_orderButton.SetBitmap(kBmpOrder, 16, 16, 0, RGB(192, 192, 192));
  m_orderButton.SetDisplayStyle(2, TRUE);
  if (!m_orderTip.Create(this)) return -1;
  // Both calls need the buttons and the tooltip to exist, since they set the checks, the tip text
  // and the visibility.
  SyncOrder(FALSE);
  SetView(m_nView);
  return 0;
}

// Switches the controls but loads no rows and doesn't invalidate, which is why OnDraw can call it
// during a paint. Values other than 1 mean the panel.
void CTickHTSTableWnd::SetView(int view) {
  m_nView = view == 1 ? 1 : 0;
  if (!m_viewButtons[0].m_hWnd) return;
  m_viewButtons[0].SetCheck(m_nView == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_viewButtons[1].SetCheck(m_nView == 1 ? BST_CHECKED : BST_UNCHECKED);
  const bool list = m_nView == 1 && IsEditing();
  m_orderButton.ShowWindow(list ? SW_SHOW : SW_HIDE);
  if (!list) m_scroll.ShowWindow(SW_HIDE);
  else m_scroll.ShowWindow(NeedsScroll() ? SW_SHOW : SW_HIDE);
}

// With toggle it flips the setting, and marks the pane modified so that the change counts as an
// edit. Without toggle it just copies the stored order into m_bNewestFirst and the button. The
// button is checked for oldest first.
void CTickHTSTableWnd::SyncOrder(BOOL toggle) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CTickModeData* md = GetTickModeData();
  if (!pane || !md) return;
  if (toggle) md->SetTickTableOrder(md->GetTickTableOrder() ? 0 : 1);
  m_bNewestFirst = md->GetTickTableOrder() != 0;
  if (m_orderButton.m_hWnd) {
    m_orderButton.SetCheck(m_bNewestFirst ? BST_UNCHECKED : BST_CHECKED);
    if (m_orderTip.m_hWnd) {
      m_orderTip.DelTool(this, reinterpret_cast<UINT_PTR>(m_orderButton.m_hWnd));
      m_orderTip.AddWindowTool(&m_orderButton, Load(m_bNewestFirst ? kStrNewestFirst : kStrOldestFirst).GetString());
    }
  }
  if (toggle) pane->MarkModified(1);
}

CString CTickHTSTableWnd::GetOrderTip() const {
  CString text;
  if (m_orderTip.m_hWnd && m_orderButton.m_hWnd)
    m_orderTip.GetText(text, const_cast<CTickHTSTableWnd*>(this), reinterpret_cast<UINT_PTR>(m_orderButton.m_hWnd));
  return text;
}

void CTickHTSTableWnd::OnViewButton(UINT id) {
  const int v = id == kIdList ? 1 : 0;
  if (v == m_nView) return;
  SetView(v);
  // While the panel shows, tick notices refresh the statistics and leave m_rows behind, so the
  // list is rebuilt in full when it comes up.
  if (v == 1) {
    ReloadTicks(TRUE);
    LayoutRects();
    UpdateScrollBar(3);
    RecalcColumnWidths();
  }
  Invalidate();
}

void CTickHTSTableWnd::OnOrderButton() {
  SyncOrder(TRUE);
  UpdateScrollBar(6);
  RecalcColumnWidths();
  Invalidate();
}

void CTickHTSTableWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    return;
  }
  LayoutViewButtons();
  LayoutRects();
  UpdateScrollBar(4);
  RecalcColumnWidths();
  Invalidate();
}

void CTickHTSTableWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  // Without a range set there is nothing to scroll, and the position read back would mean nothing.
  if (m_nView != 1 || !m_bScrollSet || !m_scroll.m_hWnd) return;
  if (!tick_table::ScrollBy(m_scroll, code)) return;
  // New widths move the header's columns too; otherwise repainting the rows is enough.
  // UpdateWindow then paints at once, so the table keeps up with a dragged thumb.
  if (RecalcColumnWidths()) Invalidate();
  else InvalidateRect(&m_rowsRect, FALSE);
  UpdateWindow();
}

void CTickHTSTableWnd::OnSyncTickIndex(int nTick) {
  if (m_nView != 1 || !m_bScrollSet || !m_scroll.m_hWnd) return;
  // nTick is a tick index, so its place in m_rows has to be looked up. A tick that was dropped for
  // its time isn't there, and the view stays put.
  const auto it = std::find(m_rows.begin(), m_rows.end(), nTick);
  if (it == m_rows.end()) return;
  const int p = static_cast<int>(it - m_rows.begin());
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  // Oldest first the tick comes to the top line, newest first to the bottom one. With 100 rows, a
  // page of 10 and row 40, the latter gives 99 - 40 - 10 + 1 = 50; the page then runs from row 49
  // down to 40.
  const int page = static_cast<int>(si.nPage);
  // Newest first the row count runs up from the bottom of the range.
  const int pos = m_bNewestFirst ? std::max(si.nMax - p - page + 1, 0) : std::min(p, si.nMax - page + 1);
  if (pos == si.nPos) return;
  m_scroll.SetScrollPos(pos, TRUE);
  if (RecalcColumnWidths()) Invalidate();
  else InvalidateRect(&m_rowsRect, FALSE);
  UpdateWindow();
}

void CTickHTSTableWnd::OnKeyDown(UINT key, UINT, UINT) {
  UINT code;
  // Keys are turned into a scroll message to this window, so they pass the same checks in
  // OnVScroll as the mouse does.
  if (tick_table::ScrollCodeOfKey(key, &code))
    SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.m_hWnd));
}

void CTickHTSTableWnd::AppendNewRows() {
  if (!m_hWnd) return;
  // Saved here because UpdateScrollBar sets m_nLastRow to the new end; the number of added rows is
  // worked out from the old one.
  const int oldLast = m_nLastRow;
  if (!NeedsScroll()) {
    UpdateScrollBar(3);
    if (RecalcColumnWidths()) {
      Invalidate();
      return;
    }
    // Newest first every row moves down; oldest first the new rows follow the old last one.
    RECT r = m_rowsRect;
    if (!m_bNewestFirst) r.top = std::min(static_cast<int>(r.bottom), static_cast<int>(r.top) + std::max(oldLast, 0) * m_nRowH);
    InvalidateRect(&r, FALSE);
    return;
  }
  LayoutRects();
  // The position must be read before UpdateScrollBar moves it. With 100 old rows, a page of 20 and
  // position 80, 80 + 20 equals 99 + 1, so the view stood at the end.
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (m_scroll.m_hWnd) m_scroll.GetScrollInfo(&si);
  const int page = static_cast<int>(si.nPage), pos = si.nPos;
  const bool follows = pos + page == oldLast + 1 || (m_bNewestFirst && pos == 0);
  // Page and position both 0 mean the bar had no range until now. The table has just outgrown its
  // window, so the layout changes and a full repaint is due.
  const bool wasEmpty = page == 0 && pos == 0;
  UpdateScrollBar(3);
  if (RecalcColumnWidths() || wasEmpty) {
    Repaint();
    return;
  }
  if (!follows) return;  // the new rows are out of view: only the scroll bar moved
  const int added = static_cast<int>(m_rows.size()) - 1 - oldLast;
  if (added <= 0) return;
  // When nearly the whole page is new, moving pixels gains nothing, so the rows are simply
  // redrawn, as they are during a splitter drag.
  if (added >= page - 1 || IsPaneSplitterTracking()) {
    InvalidateRect(&m_rowsRect, FALSE);
    return;
  }
  // The rows in view move by the new ones; only the strip they uncover is drawn.
  RECT view = m_rowsRect;
  view.bottom = std::min(static_cast<int>(view.bottom), static_cast<int>(view.top) + page * m_nRowH);
  // Two new rows of 18 pixels, oldest first, move the picture up by 36 and leave a strip of 36 at
  // the bottom to paint.
  const int dy = added * m_nRowH;
  ScrollWindow(0, m_bNewestFirst ? dy : -dy, &view, &view);
  RECT strip = view;
  if (m_bNewestFirst) strip.bottom = strip.top + dy;
  else strip.top = strip.bottom - dy;
  InvalidateRect(&strip, FALSE);
}

void CTickHTSTableWnd::Repaint() {
  if (!m_hWnd) return;
  // During a splitter drag the pane is just marked for a later refresh, which spares a repaint at
  // each mouse move.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickHTSTableWnd::OnSymbolChanged() {
  // The widths must go back to 0: they belong to column positions, which may now stand for other
  // fields, and a later measuring wouldn't shrink them.
  std::fill(std::begin(m_widths), std::end(m_widths), 0);
  CStockKey* key = GetStockKey();
  m_nGroup = GetColumnGroup(key ? key->GetSymbolType() : 0);
  m_columns = ColumnsOfGroup(m_nGroup);
  if (key) {
    // The data is requested before ReloadTicks, which reads the tick count as it stands at that
    // moment.
    key->UpdateQuote();
    key->UpdateTick(kSeriesStats, 0, 0);
    key->UpdateTick(kSeriesTicks, 0, 0);
  }
  ReloadTicks(TRUE);
  LayoutRects();
  m_nLastRow = -1;
  UpdateScrollBar(1);
  if (GetTickModeData()) LayoutViewButtons();
  RecalcColumnWidths();
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickHTSTableWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    Repaint();
    return;
  }
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  auto matches = [&](const char* sym) {
    // The symbol may arrive under either of two ids. The second is compared only if it isn't
    // empty, since an empty name in a notice would otherwise match it.
    const CString s(sym);
    return s.CompareNoCase(id) == 0 || (!readId.IsEmpty() && s.CompareNoCase(readId) == 0);
  };
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  auto reloadAll = [&] {
    ReloadTicks(TRUE);
    m_nLastRow = -1;
    UpdateScrollBar(3);
    RecalcColumnWidths();
    // Comes after the reload because the new row count decides whether the rows give up 16 pixels
    // to the scroll bar.
    LayoutRects();
    Repaint();
  };
  auto appendNew = [&] {
    key->UpdateTick(kSeriesTicks, 0, 0);
    ReloadTicks(FALSE);
    AppendNewRows();
  };
  switch (kind) {
    case 1:
    case 2:
      if (mine) reloadAll();
      return;
    case HALPS_SUNRISE:
      // For this kind data points to the symbol's text itself, not to a HalpNotifyRecord as in the
      // cases below.
      if (data && matches(reinterpret_cast<const char*>(data))) reloadAll();
      return;
    case HALPS_TICKRESET:
      if (!data || !matches(rec->Symbol())) return;
      if (m_nView == 1) appendNew();
      else Repaint();
      return;
    case HALPS_SYMBOLTICK: {
      if (!data || !matches(rec->Symbol())) return;
      if (m_nView == 0) {
        // The statistics are asked again with every change of the contract.
        key->UpdateTick(kSeriesStats, 0, 0);
        Repaint();
        return;
      }
      // The record carries the number of series at offset 20 and their 16-bit numbers from 24 on,
      // so the third is read at 28. The clamp limits the reads if the count is out of range. A
      // count of 0 is taken to concern this table.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool ours = n == 0;
      for (int i = 0; i < n && !ours; ++i) ours = rec->GetInt16(24 + 2 * i) == kSeriesTicks || rec->GetInt16(24 + 2 * i) == TS_TICK;
      if (ours) appendNew();
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (!data || !matches(rec->Symbol())) return;
      if (rec->GetInt16(20) == kSeriesTicks || rec->GetInt16(20) == TS_TICK) {
        ReloadTicks(TRUE);
        LayoutRects();
        UpdateScrollBar(3);
        RecalcColumnWidths();
      }
      Repaint();
      return;
    default: return;
  }
}

// The steps build on each other: heights feed the rectangles, these the page size of the scroll
// bar, and its position the rows that are measured. Reason 2 keeps the user's place in the list.
void CTickHTSTableWnd::OnSettingsChanged() {
  std::fill(std::begin(m_widths), std::end(m_widths), 0);
  MeasureHeights();
  LayoutRects();
  UpdateScrollBar(2);
  RecalcColumnWidths();
  LayoutViewButtons();
  if (m_hWnd) Invalidate();
}

// Each view button wears its view's picture in the colour style shown (up and held cells).
void CTickHTSTableWnd::LoadViewButtonPictures() {
  // The clamp keeps a style within its view's six pictures. Style 5 gives 7649 for the panel; a 6
  // would give 7650, which is the list's first.
  const UINT style = static_cast<UINT>(std::clamp(m_pScheme ? m_pScheme->GetStyle() : 0, 0, 5));
  const UINT ids[2] = {kBmpPanel + style, kBmpList + style};
  for (int i = 0; i < 2; ++i) {
    if (!m_viewButtons[i].m_hWnd) continue;
    m_viewButtons[i].SetBitmap(ids[i], 32, 16, 0, RGB(192, 192, 192));
    m_viewButtons[i].Invalidate();
  }
}

void CTickHTSTableWnd::OnColorSchemeChanged() {
  if (!m_pScheme) return;
  LoadViewButtonPictures();
  if (m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickHTSTableWnd::OnShowChanged(BOOL show) {
  // Reads the order again because the setting belongs to the pane and may have changed while this
  // window was hidden.
  SyncOrder(FALSE);
  std::fill(std::begin(m_widths), std::end(m_widths), 0);
  MeasureHeights();
  // When hiding, the rows are left alone; showing goes through OnSymbolChanged, which asks for the
  // data and rebuilds the table from scratch.
  if (!show) return;
  OnSymbolChanged();
}

void CTickHTSTableWnd::RedrawNow() {
  std::fill(std::begin(m_widths), std::end(m_widths), 0);
  LayoutRects();
  // Reason 5 isn't among those that keep the position, so the list returns to its newest rows.
  UpdateScrollBar(5);
  RecalcColumnWidths();
  if (m_hWnd) Invalidate();
}
