/*
 * The grid turns a list of symbols and their cached quote values into sorted, painted rows, and
 * turns mouse input into calls on its owner window. A table row holds a symbol's list index, so
 * screen positions go from shown row, through the first row, to the sort table and then to the
 * symbol. Two computed columns are kept as text maps: data notifications compare fresh texts with
 * the maps and mark differing items in the cache, painting reads the maps, and the second timer
 * clears expired marks. Settings, colours and drag state come from the owner, and the painting
 * code tolerates their absence.
 */
#include "miratholm/panes/sector/CSectorIdxInfoGrid.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/CSectorIdxInfoWnd.h"
#include "miratholm/panes/sector/SectorCells.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// These are colour ids that the host resolves through SectorColor, not RGB values. The ids 28 and
// 29 returned by ComputedColor belong to the same numbering. The grid line colour below is a
// direct RGB value and does not follow the host's colours.
constexpr int kColBack = 20, kColText = 21, kColHeader = 50, kColHeaderLight = 52, kColHeaderDark = 53;
constexpr int kColHeaderText = 56, kColMarker = 57, kColRowEven = 58, kColRowOdd = 59, kColMarkFill = 35;
constexpr int kColMarkFrame = 60;
constexpr COLORREF kGridLine = RGB(119, 120, 123);

// Literals in this file are UTF-8, while the grid's strings are narrow ones in the system code
// page, so a non-ASCII literal has to be converted before it is measured or drawn.
CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

BEGIN_MESSAGE_MAP(CSectorIdxInfoGrid, CSymbolListGrid)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CSectorIdxInfoGrid::Create(CSectorIdxInfoWnd* owner, int columns) {
  // The owner is stored before the window exists, because creation already sends messages and the
  // handlers and overrides reach settings and host through this pointer.
  m_owner = owner;
  if (!CGridWnd::Create(owner, CRect(0, 0, 0, 0), kId)) return FALSE;
  EnableColumnResize(FALSE);
  EnableToolTips(TRUE);
  SetColumnFieldCount(columns);
  SetFixedColumns(columns);
  EnableSecondTimer(TRUE);
  return TRUE;
}

BOOL CSectorIdxInfoGrid::SetColumnsWithTitles(const std::vector<int>& widths, const std::vector<CString>& titles) {
  // The counts are compared before the old columns are deleted, so a mismatch leaves the grid as
  // it was.
  if (widths.size() != titles.size()) return FALSE;
  DeleteAllColumns();
  for (size_t c = 0; c < widths.size(); ++c) AddColumn(titles[c], widths[c], widths[c] > 0 ? TRUE : FALSE);
  const int n = static_cast<int>(widths.size());
  SetFixedColumns(n);
  ScrollToColumn(n + 1);
  return TRUE;
}

// A non-null result implies that m_owner is set. HitTestLink and DrawCell rely on this when they
// use the owner without testing it again.
CSectorModeData* CSectorIdxInfoGrid::GetSectorModeData() const { return m_owner ? m_owner->Settings() : nullptr; }

int CSectorIdxInfoGrid::FindFieldColumn(int field) const {
  // Zero is the value ClearColumnFields writes into emptied columns, so it must not match one of
  // them.
  if (field == 0) return -1;
  for (size_t c = 0; c < m_fields.size(); ++c)
    if (m_fields[c] == field) return static_cast<int>(c);
  return -1;
}

// This is the inverse of reading a record's index: with indexes 4, 0, 2 in the table, symbol 2 is
// at row 2 and symbol 4 at row 0. The search is linear.
int CSectorIdxInfoGrid::FindSortedRow(int symbol) const {
  for (size_t r = 0; r < m_sortTable.size(); ++r)
    if (m_sortTable[r].index == symbol) return static_cast<int>(r);
  return symbol;
}

int CSectorIdxInfoGrid::GetSortFieldId() const {
  return m_sortColumn >= 0 && m_sortColumn < static_cast<int>(m_fields.size()) ? m_fields[static_cast<size_t>(m_sortColumn)]
                                                                               : 0;
}

// Both the remembered column and that column's own pressed flag must agree; a remembered column
// whose flag is off counts as not held.
int CSectorIdxInfoGrid::GetPressedHeader() const {
  return m_nPressedColumn >= 0 && m_nPressedColumn < m_nColumnCount && m_columns[m_nPressedColumn].pressed
             ? m_nPressedColumn
             : -1;
}

// The cache's kNoValue answer is nonzero, so it has to be excluded explicitly or a cell without a
// value would be drawn as changed.
bool CSectorIdxInfoGrid::IsCellMarked(int symbol, int field) const {
  const int changed = m_cache ? m_cache->IsCellChanged(symbol, field) : 0;
  return changed != CDerivedQuoteItem::kNoValue && changed != 0;
}

// Emptying without filling has a visible effect later: MarkComputedChanges finds no earlier text
// and marks the computed items of symbols with a key as changed. Filling takes the present texts
// as the baseline, so that only later differences are marked.
void CSectorIdxInfoGrid::RefreshComputedTexts(BOOL fill) {
  m_text159.RemoveAll();
  m_text1034.RemoveAll();
  if (!fill || m_owner == nullptr) return;
  for (size_t s = 0; s < m_symbols.size(); ++s) {
    const int symbol = static_cast<int>(s);
    if (GetListKey(symbol) == nullptr) continue;
    // Texts are keyed by symbol id rather than by row, so sorting does not detach a text from its
    // symbol. A symbol listed twice shares one text.
    const CString id(m_symbols[s].c_str());
    // The colour ShownText returns is dropped here; painting derives it again from the stored text
    // through ComputedColor.
    int color = kColText;
    m_text159.SetAt(id, m_owner->ShownText(symbol, 159, &color));
    m_text1034.SetAt(id, m_owner->ShownText(symbol, -1034, &color));
  }
}

void CSectorIdxInfoGrid::MarkComputedChanges() {
  if (m_owner == nullptr || m_cache == nullptr || !HasSortTable() || m_firstRow < 0 ||
      m_firstRow >= static_cast<int>(m_sortTable.size()))
    return;
  // CTime counts whole seconds and ExpireMarks compares with a strict less-than. A change at
  // 10:00:05 gets the time 10:00:06, is still marked at a tick in 10:00:06, and is cleared by a
  // tick at 10:00:07.
  const CTime until = CTime::GetCurrentTime() + CTimeSpan(1);
  for (int s = 0; s < m_cache->GetCount(); ++s) {
    CDerivedQuoteEntry* entry = m_cache->FindEntry(s);
    if (entry == nullptr || s >= static_cast<int>(m_symbols.size())) break;
    if (GetListKey(s) == nullptr) continue;
    const CString id(m_symbols[static_cast<size_t>(s)].c_str());
    for (int i = 0; i < entry->GetItemCount(); ++i) {
      CDerivedQuoteItem* item = entry->GetItem(i);
      const int field = item->GetFieldId();
      // Items of other fields keep whatever flag and time they have; this method handles the two
      // computed fields alone.
      if (field != 159 && field != -1034) continue;
      CMapStringToString& texts = field == 159 ? m_text159 : m_text1034;
      int color = kColText;
      const CString text = m_owner->ShownText(s, field, &color);
      CString last;
      // A missing text counts as a difference. The new text is stored together with setting the
      // flag, so an unchanged value at the next notification does not extend the mark.
      if (texts.Lookup(id, last) && last == text) continue;
      texts.SetAt(id, text);
      item->SetValue(1);
      item->SetTime(until);
    }
  }
}

CString CSectorIdxInfoGrid::ComputedText(int symbol, int field) const {
  // Lookup leaves its output untouched when the key is missing, so this initial value is what a
  // symbol without a stored text shows.
  CString text("--");
  if (symbol < 0 || symbol >= static_cast<int>(m_symbols.size()) || (field != 159 && field != -1034)) return text;
  (field == 159 ? m_text159 : m_text1034).Lookup(m_symbols[static_cast<size_t>(symbol)].c_str(), text);
  return text;
}

int CSectorIdxInfoGrid::ComputedColor(int field, const CString& text) {
  if (field != -1034 || text.CompareNoCase("--") == 0) return kColText;
  // strtod accepts a leading sign and stops at the first character that is not part of the number.
  // A text of "+0.35%" gives 0.35 and colour 28, "-0.10%" gives 29, and "0.00%" falls through to
  // the plain text colour.
  const double v = std::strtod(text.GetString(), nullptr);
  return v > 0 ? 28 : v < 0 ? 29 : kColText;
}

void CSectorIdxInfoGrid::OnSecondTimer() { ExpireMarks(CTime::GetCurrentTime()); }

// Only rows on screen are visited, so a mark on a row scrolled out of view stays in the cache
// until a tick finds that row shown. Every item of a visited entry is tested, not just the
// computed ones.
int CSectorIdxInfoGrid::ExpireMarks(CTime now) {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (m_cache == nullptr || !HasSortTable() || host == nullptr || !m_hWnd) return 0;
  const bool dragging = host->IsDraggingSplitter() != FALSE;
  const int shown = GetVisibleRowCount();
  int rows = 0;
  for (int r = 0; r < shown; ++r) {
    const int row = m_firstRow + r;
    if (row < 0 || row >= static_cast<int>(m_sortTable.size())) break;
    const int s = m_sortTable[static_cast<size_t>(row)].index;
    CDerivedQuoteEntry* entry = s >= 0 && s < m_cache->GetCount() ? m_cache->FindEntry(s) : nullptr;
    if (entry == nullptr) break;
    bool cleared = false;
    for (int i = 0; i < entry->GetItemCount(); ++i) {
      CDerivedQuoteItem* item = entry->GetItem(i);
      if (item->GetValue() && item->GetTime() < now) {
        item->SetValue(0);
        cleared = true;
      }
    }
    if (!cleared) continue;
    ++rows;
    // InvalidateRow takes the shown row, not the table row. During a divider drag OnPaint draws
    // nothing, so the flags are cleared and the row is counted, but no repaint is requested.
    if (!dragging) InvalidateRow(r, TRUE);
  }
  return rows;
}

// With a header of 20 and rows of 18, a point at y 57 gives (57 - 20) / 18 = 2. The result is a
// position on screen that may lie below the last symbol, so callers add m_firstRow and check
// RowSymbol before using it as a symbol's row.
int CSectorIdxInfoGrid::ShownRowAt(CPoint point) {
  const int header = IsHeaderShown() ? GetHeaderHeight() : 0, height = GetRowHeight();
  CRect client;
  if (!m_hWnd || height <= 0 || point.y < header) return -1;
  GetClientRect(&client);
  if (point.y >= client.bottom) return -1;
  return (point.y - header) / height;
}

// Column ranges are half-open, so a point on the border between two adjoining columns belongs to
// the right one. Hidden and zero-width columns are passed over.
int CSectorIdxInfoGrid::ColumnAt(CPoint point) const {
  for (int c = 0; c < m_nColumnCount; ++c)
    if (m_columns[c].shown && m_columns[c].width > 0 && point.x >= m_columns[c].rect.left && point.x < m_columns[c].rect.right)
      return c;
  return -1;
}

void CSectorIdxInfoGrid::ScrollToRow(int row) {
  // The owner is given the row as requested, before the base class acts on it.
  if (m_owner) m_owner->SaveTopRow(row);
  CSymbolListGrid::ScrollToRow(row);
}

BOOL CSectorIdxInfoGrid::HitTestLink(CPoint point, const RECT& cell, int row) {
  CSectorModeData* md = GetSectorModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  const int symbol = RowSymbol(row);
  if (!font || !font->GetFont() || !m_hWnd || symbol < 0) return FALSE;
  CClientDC dc(this);
  CFontSelector fs(&dc, font->GetFont());
  CString marker;
  GetMoreMarkText(&marker, this);
  int color = 0;
  const CString name = m_owner->ShownText(symbol, SF_NAME, &color);
  // The marker's width is taken off on every row, selected or not, because DrawCell indents every
  // name by it. With the cell at 10, a marker 12 wide and a name 40 wide, the link covers x from
  // 22 up to but not including 62, or ends earlier at the cell's right edge.
  const int left = cell.left + (marker.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(marker).cx));
  const int right = std::min(left + static_cast<int>(dc.GetTextExtent(name).cx), static_cast<int>(cell.right));
  return point.x >= left && point.x < right && point.y >= cell.top && point.y < cell.bottom;
}

// ---- Sorting -----------------------------------------------------------------------------------

void CSectorIdxInfoGrid::BuildSortTable() {
  // Records have room for kMaxSortColumns items, so columns beyond that get no sort value.
  const int columns = std::min(static_cast<int>(m_fields.size()), kMaxSortColumns);
  const int entries = GetEntryCount();
  if (m_owner == nullptr || entries < 1 || columns < 1) return;
  // One record per cache entry; a listed symbol past the cache's entries has no record.
  if (m_sortTable.empty()) m_sortTable.assign(static_cast<size_t>(entries), SortRecord{});
  for (int i = 0; i < static_cast<int>(m_sortTable.size()); ++i) {
    SortRecord& rec = m_sortTable[static_cast<size_t>(i)];
    // Writing the indexes back to 0, 1, 2 and so on undoes the previous sort, so each rebuild
    // starts from list order. The values are read by list index and must stay in step with it.
    rec.index = i;
    CStockKey* key = GetListKey(i);
    for (int c = 0; c < columns; ++c) {
      SortItem& item = rec.items[c];
      item.field = m_fields[static_cast<size_t>(c)];
      if (key == nullptr) {
        item.value = kNoValue;
        item.text = "--";
        continue;
      }
      // These fields get their value by parsing the owner's displayed text, so the order agrees
      // with the digits the user sees. A "--" becomes kNoValue rather than the 0 that strtod would
      // return for it.
      if (item.field == sector::kFieldShare || item.field == sector::kFieldShareChange) {
        int color = 0;
        item.text = m_owner->ShownText(i, item.field, &color);
        item.value = item.text.CompareNoCase("--") == 0 ? kNoValue : std::strtod(item.text.GetString(), nullptr);
        continue;
      }
      // The cache call supplies both the number and the text; AdjustSortValue needs the two of
      // them and may alter the number, so it has to come second.
      item.value = m_cache->GetCellNumber(i, item.field, GetPriceBase(key), &item.text);
      AdjustSortValue(item.field, &item.value, item.text);
    }
  }
}

void CSectorIdxInfoGrid::SortByUser(int column) {
  BuildSortTable();
  // The comparison uses m_lastSorted because OnLButtonUp has already moved m_sortColumn to the
  // clicked column, and comparing with that would make a new column look like a repeated one.
  // Clicks on column 3, 3, 3 and then 5 give states 1, 2, 0 and 1.
  if (column == m_lastSorted) {
    m_sortState = (m_sortState + 1) % 3;
  } else {
    m_sortState = 1;
    m_lastSorted = column;
  }
  m_sortColumn = column;
  if (column >= 0 && column < kMaxSortColumns) m_columnStates[column] = m_sortState;
  // The owner is told through m_sortColumn and m_sortState, so both must hold their new values
  // before this call.
  NotifySortChanged();
  SortTable();
  if (m_hWnd) Invalidate(FALSE);
}

void CSectorIdxInfoGrid::ResetSortStates() {
  CSymbolListGrid::ResetSortStates();
  // With no remembered column, the next header click starts at state 1, even on the column clicked
  // last.
  m_lastSorted = -1;
}

void CSectorIdxInfoGrid::NotifySortChanged() {
  if (m_owner) m_owner->SaveSort(GetSortFieldId(), m_sortState);
}

void CSectorIdxInfoGrid::SetSortColumn(int column, int state) {
  CSymbolListGrid::SetSortColumn(column, state);
  // Remembering the column makes the next click on it step on from the state held then, instead of
  // starting again at 1.
  m_lastSorted = column;
}

int CSectorIdxInfoGrid::GetFontHeight() {
  CSectorModeData* md = GetSectorModeData();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  return font ? font->GetHeight() : 0;
}

void CSectorIdxInfoGrid::OnPaint() {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (host && host->IsDraggingSplitter()) {
    // Constructing the paint DC validates the update region. Without it Windows would keep sending
    // WM_PAINT for as long as the divider is dragged.
    CPaintDC dc(this);
    return;
  }
  CGridWnd::OnPaint();
}

void CSectorIdxInfoGrid::DrawBackground(CDC* dc, const RECT* area) {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  dc->FillSolidRect(area, host ? host->SectorColor(kColBack) : RGB(255, 255, 255));
}

// The header rectangle and the clip are ignored; every shown column is drawn from its own stored
// rectangle, the one ColumnAt and the release test in OnLButtonUp also use.
void CSectorIdxInfoGrid::DrawHeader(const RECT*, CDC* dc, RECT) {
  for (int i = 0; i < GetColumnCount(); ++i)
    if (m_columns[i].shown) DrawHeaderCell(i, &m_columns[i].rect, dc);
}

void CSectorIdxInfoGrid::DrawHeaderCell(int col, const RECT* cellRect, CDC* dc) {
  CSectorModeData* md = GetSectorModeData();
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (md == nullptr || host == nullptr || cellRect == nullptr) return;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CRect cell(*cellRect);
  // The fill is inset by one pixel on each side, which leaves room for the 3D edge drawn next.
  dc->FillSolidRect(cell.left + 1, cell.top + 1, cell.Width() - 2, cell.Height() - 2, host->SectorColor(kColHeader));
  // Raised, or sunken while the mouse holds it down.
  const bool pressed = col == GetPressedHeader();
  dc->Draw3dRect(&cell, host->SectorColor(pressed ? kColHeaderDark : kColHeaderLight),
                 host->SectorColor(pressed ? kColHeaderLight : kColHeaderDark));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(host->SectorColor(kColHeaderText));
  const int field = GetColumnField(col);
  RECT tr = {cell.left + 3, cell.top, cell.right - 3, cell.bottom};
  if (col == m_sortColumn && m_sortState) {
    // The sort arrow at the right edge; the title keeps the rest.
    const int h = cell.Height(), aw = std::max(h / 2, 4);
    // In a cell from x 0 to 80 and 22 high, the title area is 3 to 77, the arrow is 11 wide and
    // starts at 66, and the title then ends at 65. The lower bound keeps the arrow from starting
    // left of the title area in a narrow cell.
    const int ax = std::max<int>(tr.left, tr.right - aw);
    // State 1 or 2 becomes direction 0 or 1 here; state 0 means unsorted and is excluded by the
    // condition above.
    DrawSortArrow(dc, m_sortState - 1, ax, cell.top + h / 4, tr.right, cell.bottom - h / 4);
    tr.right = ax - 1;
  }
  CString title = m_columns[col].title;
  // If not even one full-width character and an ellipsis fit, the whole title is replaced by dots,
  // since DT_END_ELLIPSIS would leave a clipped fragment.
  if (dc->GetTextExtent(Acp("國...")).cx > tr.right - tr.left) title = "...";
  dc->DrawText(title, &tr, (IsSpecialFieldId(field) ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                               DT_END_ELLIPSIS);
  dc->SetTextColor(host->SectorColor(kColBack));
}

void CSectorIdxInfoGrid::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (host == nullptr || row < 0 || RowSymbol(m_firstRow + row) < 0) return;
  CRect r(*rowRect);
  // The parity is that of the position on screen, so the stripes stay in place while the symbols
  // scroll through them.
  dc->FillSolidRect(&r, host->SectorColor(row % 2 ? kColRowOdd : kColRowEven));
  if (GetSysParam().GetGridLineType() == 1) {
    // Each row draws its bottom line, which also serves as the top line of the row below; only the
    // first shown row needs one of its own.
    if (row == 0) dc->FillSolidRect(r.left, r.top, r.Width(), 1, kGridLine);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, kGridLine);
  }
  // The base runs last so that whatever it paints lies over the row's fill and lines.
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CSectorIdxInfoGrid::DrawCell(int row, int col, const RECT* cellRect, CDC* dc) {
  CSectorModeData* md = GetSectorModeData();
  ISectorHost* host = m_owner ? m_owner->Host() : nullptr;
  if (md == nullptr || host == nullptr || cellRect == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // A cell that reaches past the client area's right edge is left out entirely rather than drawn
  // cut off.
  if (cellRect->right > client.right) return;
  const int r = m_firstRow + row;
  const int s = RowSymbol(r), field = GetColumnField(col);
  if (s < 0 || col < 0 || col >= static_cast<int>(m_fields.size())) return;
  const int lines = GetSysParam().GetGridLineType();
  CRect cell(*cellRect);
  // Vertical lines appear for grid line types 1 and 2, while the horizontal ones in DrawRow appear
  // for type 1 alone.
  if (lines == 1 || lines == 2) {
    dc->FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), kGridLine);
    if (col == 0) dc->FillSolidRect(cell.left, cell.top, 1, cell.Height(), kGridLine);
  }
  CFontRef* text = md->GetFont(0);
  // Without a digit font the text font takes over. The font is selected before any measuring
  // below, as the extents depend on it.
  CFontRef* digits = md->GetFont(1) ? md->GetFont(1) : text;
  const bool named = field == SF_SYMBOL || field == SF_NAME;
  CFontSelector fs(dc, named ? (text ? text->GetFont() : nullptr) : (digits ? digits->GetFont() : nullptr));
  dc->SetBkMode(TRANSPARENT);
  int color = kColText;
  // The computed columns paint their map's text; they are evaluated only as the data changes.
  const bool computed = field == 159 || field == -1034;
  const CString value = computed ? CString() : m_owner->ShownText(s, field, &color);
  RECT area = {cell.left + 2, cell.top, cell.right - 3, cell.bottom};
  if (field == SF_NAME) {
    // The selection marker before the name.
    CString marker;
    GetMoreMarkText(&marker, this);
    const int mw = marker.IsEmpty() ? 0 : dc->GetTextExtent(marker).cx;
    if (r == m_firstRow + m_selectedShown && m_markerShown && !marker.IsEmpty() && !IsFrameInFullScreenMode2(this)) {
      dc->SetTextColor(host->SectorColor(kColMarker));
      dc->DrawText(marker, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The indent applies even when no marker is drawn, so names line up and do not shift as the
    // selection moves. HitTestLink counts on the same offset.
    area.left += mw;
    // The name, and its underline while hovered, in the symbol's own colour.
    CColorScheme* scheme = host->SectorScheme();
    const COLORREF nameColor = scheme ? GetSymbolColor(CString(m_symbols[static_cast<size_t>(s)].c_str()), scheme)
                                   : host->SectorColor(kColText);
    dc->SetTextColor(nameColor);
    dc->DrawText(value, &area, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (r == m_hoverRow) sector::UnderlineCellText(dc, area, cell.top, cell.Height(), value, nameColor);
    return;
  }
  // The computed columns show the texts their map last took; every cell is marked while its
  // cache item carries the changed flag.
  const CString shown = computed ? ComputedText(s, field) : value;
  if (computed) color = ComputedColor(field, shown);
  CColorScheme* scheme = host->SectorScheme();
  // The computed fields take their text from the grid's maps and skip the shared painter; without
  // a scheme or a font, quote fields also fall through to the plain drawing below.
  if (!computed && scheme && digits) {
    // Every quote field paints as the lists' common cells do, from the cache: their texts and
    // colours, the change highlight, limit-price backgrounds, status marks and the change's up
    // or down triangle while the settings show it.
    QuoteCellRequest q;
    q.window = this;
    q.dc = dc;
    q.scheme = scheme;
    q.fieldId = field;
    q.listIndex = s;
    q.key = GetListKey(s);
    q.cache = m_cache;
    q.textRect = area;
    q.font = digits;
    q.cellRect = cell;
    q.showUpDownSymbol = m_showUpDown;
    // The request's flag is the negative of the setting, hence the swapped FALSE and TRUE.
    q.noUpdateBackground = GetSysParam().GetShowDataUpdateBkClr() ? FALSE : TRUE;
    PaintListQuoteCell(q);
    return;
  }
  if (IsCellMarked(s, field))
    sector::DrawChangeMark(dc, {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1},
                           host->SectorColor(kColMarkFill), host->SectorColor(kColMarkFrame));
  dc->SetTextColor(host->SectorColor(color));
  // The computed ratios show "..." only in a cell narrower than "8...".
  const bool fits = dc->GetTextExtent(computed ? CString("8...") : shown).cx <= area.right - area.left;
  dc->DrawText(fits ? shown : CString("..."), &area, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- Mouse ------------------------------------------------------------------------------------

int CSectorIdxInfoGrid::LinkRowAt(CPoint point) {
  const int shown = ShownRowAt(point), col = ColumnAt(point);
  if (shown < 0 || col < 0 || GetColumnField(col) != SF_NAME) return -1;
  const int row = m_firstRow + shown;
  if (RowSymbol(row) < 0) return -1;
  const int header = IsHeaderShown() ? GetHeaderHeight() : 0, height = GetRowHeight();
  const RECT cell = {m_columns[col].rect.left, header + shown * height, m_columns[col].rect.right,
                     header + (shown + 1) * height};
  return HitTestLink(point, cell, row) ? row : -1;
}

void CSectorIdxInfoGrid::OnMouseMove(UINT flags, CPoint point) {
  // A leave request is good for one WM_MOUSELEAVE, so the flag avoids asking again on every move
  // and OnMouseLeave clears it to rearm. If the request fails, the flag stays false and the next
  // move tries again.
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  // Only the name is a link; over the header the cell under the mouse is the hovered one.
  SetHoverRow(LinkRowAt(point));
  // The column depends on m_hoverRow, so the hovered row has to be updated first.
  SetHoverColumn(m_hoverRow >= 0 ? ColumnAt(point) : -1);
  const int header = IsHeaderShown() ? GetHeaderHeight() : 0;
  SetHoverHeader(point.y >= 0 && point.y < header ? ColumnAt(point) : -1);
  CSymbolListGrid::OnMouseMove(flags, point);
}

void CSectorIdxInfoGrid::OnMouseLeave() {
  m_tracking = false;
  SetHoverRow(-1);
  SetHoverColumn(-1);
  SetHoverHeader(-1);
}

void CSectorIdxInfoGrid::OnLButtonDown(UINT flags, CPoint point) {
  // Keyboard focus goes to the owner window, not to the grid itself.
  if (m_owner && m_owner->GetSafeHwnd()) m_owner->SetFocus();
  // The click is where the mouse is: the link under it is the hovered one.
  SetHoverRow(LinkRowAt(point));
  const int header = IsHeaderShown() ? GetHeaderHeight() : 0;
  if (point.y < header) {
    CSymbolListGrid::OnLButtonDown(flags, point);  // the header cell is held down
    return;
  }
  const int shown = ShownRowAt(point), row = shown < 0 ? -1 : m_firstRow + shown;
  // The row must equal m_hoverRow, which was just refreshed from this point, so a click in the
  // first column beside the name's text falls through to plain row selection.
  if (m_owner && row >= 0 && RowSymbol(row) >= 0 && ColumnAt(point) == 0 && m_hoverRow == row) {
    // The name is the link: the symbol becomes the active one and goes to the page, except in
    // the frame's second full-screen mode, where only the index windows follow it.
    m_selectedSymbol = RowSymbol(row);
    m_owner->ChooseRow(row, !IsFrameInFullScreenMode2(this), FALSE);
  } else if (shown >= 0) {
    // Any other cell only selects its row.
    Notify(GRIDN_ROWCLICK, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(shown));
  }
  // Below the header the symbol-list base is bypassed on purpose of the branches above having
  // dealt with the click; CWnd gives the default handling.
  CWnd::OnLButtonDown(flags, point);
}

void CSectorIdxInfoGrid::OnLButtonUp(UINT flags, CPoint point) {
  // A press let go over its own cell makes that column the sort column; the base tells the
  // window of the header click, which sorts.
  if (const int pressed = GetPressedHeader(); pressed >= 0) {
    const RECT& cell = m_columns[pressed].rect;
    // The column is set before the base handles the release, because the sort that follows from it
    // reads m_sortColumn. A release outside the pressed cell leaves the sort column alone.
    if (point.x >= cell.left && point.x < cell.right && point.y >= cell.top && point.y < cell.bottom) m_sortColumn = pressed;
  }
  CSymbolListGrid::OnLButtonUp(flags, point);
}

void CSectorIdxInfoGrid::OnLButtonDblClk(UINT flags, CPoint point) {
  // The name hands its symbol to the linked panes; any other cell is offered to the trade pane
  // as the main frame takes a quote field.
  const int shown = ShownRowAt(point), row = shown < 0 ? -1 : m_firstRow + shown;
  if (m_owner && row >= 0 && RowSymbol(row) >= 0) {
    const int col = ColumnAt(point);
    // Column 0 counts as the name over its full width, unlike the single click, and a point right
    // of the columns, where ColumnAt gives -1, is treated the same way.
    if (col <= 0) m_owner->ChooseRow(row, !IsFrameInFullScreenMode2(this), TRUE);
    else HandleCellLink(RowSymbol(row), col, FALSE);
  }
  CWnd::OnLButtonDblClk(flags, point);
}

void CSectorIdxInfoGrid::OnContextMenu(CWnd* wnd, CPoint point) {
  // The message carries screen coordinates. The hit test needs client ones, while the owner is
  // passed the original point.
  CPoint client = point;
  ScreenToClient(&client);
  // The symbol's menu on its name; elsewhere the menu the window's parent offers.
  const int row = LinkRowAt(client);
  if (m_owner == nullptr || row < 0) {
    if (m_owner && m_owner->GetSafeHwnd())
      m_owner->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
    return;
  }
  m_owner->ShowSymbolMenu(row, point);
}

BOOL CSectorIdxInfoGrid::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  // WM_SETCURSOR carries no position, so the cursor is asked for directly and converted to client
  // coordinates.
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  const int shown = hit == HTCLIENT ? ShownRowAt(CPoint(pt.x, pt.y)) : -1;
  const int symbol = shown < 0 ? -1 : RowSymbol(m_firstRow + shown);
  // The last argument is TRUE for this hover query and FALSE for the double click's action. A TRUE
  // return stops the base from setting its own cursor.
  if (symbol >= 0 && HandleCellLink(symbol, ColumnAt(CPoint(pt.x, pt.y)), TRUE)) return TRUE;
  return CSymbolListGrid::OnSetCursor(wnd, hit, message);
}

INT_PTR CSectorIdxInfoGrid::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  // The row and header helpers are not const, but this override must be.
  auto* self = const_cast<CSectorIdxInfoGrid*>(this);
  const int shown = self->ShownRowAt(point), col = ColumnAt(point);
  const int field = GetColumnField(col);
  if (shown < 0 || col < 0 || (field != 1 && field != 2) || RowSymbol(m_firstRow + shown) < 0) return -1;
  // An id per shown row makes the tooltip control see a new tool when the mouse moves to another
  // row.
  const INT_PTR id = 100 + shown;
  if (ti) {
    const int header = self->IsHeaderShown() ? self->GetHeaderHeight() : 0, height = self->GetRowHeight();
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ti->hwnd = m_hWnd;
    ti->uId = static_cast<UINT_PTR>(id);
    // The callback value makes the tooltip ask for its text through a TTN_NEEDTEXT notification,
    // which OnNotify receives.
    ti->lpszText = LPSTR_TEXTCALLBACK;
    ti->rect = RECT{client.left, header + shown * height, client.right, header + (shown + 1) * height};
  }
  return id;
}

BOOL CSectorIdxInfoGrid::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // Both the ANSI and the Unicode request are consumed here without a text being set, so the base
  // does not get to supply one.
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) return TRUE;
  return CSymbolListGrid::OnNotify(wParam, lParam, result);
}

BOOL CSectorIdxInfoGrid::OnMouseWheel(UINT, short delta, CPoint) {
  // A notch pages the list.
  if (m_owner && m_owner->GetSafeHwnd() && delta != 0) m_owner->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  return TRUE;
}
