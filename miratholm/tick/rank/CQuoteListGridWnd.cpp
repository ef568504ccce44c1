/*
 * Paints a symbol list as a grid and turns mouse input into calls and messages for the list that
 * owns it, which holds the symbols, their order, the selection and the scroll position. Three
 * numbers must be kept apart: a window row plus the list's m_top gives a position in m_order, and
 * m_order holds indices into m_symbols and the quote cache. Painting and hit testing read these
 * live from the owner. Sorting saves the selected index, builds records, sorts them, writes the
 * new order into the list and then finds the selection again.
 */
#include "miratholm/tick/rank/CQuoteListGridWnd.h"

#include <algorithm>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {
// Indices into the list's colour scheme, looked up at each paint, so another scheme shows with the
// next repaint. The grid line below is a fixed colour that no scheme changes.
constexpr int kColBack = 20, kColHeader = 50, kColHeaderHover = 51, kColHeaderHi = 52, kColHeaderLo = 53,
              kColHeaderHoverHi = 54, kColHeaderHoverLo = 55, kColTitle = 56, kColMarker = 57, kColRowEven = 58,
              kColRowOdd = 59, kColChanged = 35, kColChangedBox = 60;
constexpr COLORREF kGridLine = RGB(0x77, 0x78, 0x7B);
}  // namespace

BEGIN_MESSAGE_MAP(CQuoteListGridWnd, CSymbolListGrid)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEWHEEL()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CQuoteListGridWnd::CreateGrid(CWnd* parent) {
  if (!Create(parent, RECT{0, 0, 0, 0}, kId)) return FALSE;
  // Widths come from SetColumns, so dragging a header edge is turned off.
  EnableColumnResize(FALSE);
  EnableToolTips(TRUE);
  // The tick arrives in OnSecondTimer, which clears change marks whose time has passed; without it
  // a highlight would stay until something else cleared it.
  EnableSecondTimer(TRUE);
  return TRUE;
}

// Goes from a list index to a window row: the index is searched in m_order and m_top is taken off
// its position. With m_order {4, 0, 2} and m_top 1, index 2 is at position 2 and so in window row
// 1.
BOOL CQuoteListGridWnd::RedrawCacheRow(int index) {
  CTickSymbolListWnd& list = *m_owner;
  const CDerivedQuoteEntry* entry = list.m_cache ? list.m_cache->FindEntry(index) : nullptr;
  if (!entry || !m_hWnd) return FALSE;
  bool marked = false;
  // Stops at the first marked item, since one is enough to repaint the whole row.
  for (int c = 0; c < entry->GetItemCount() && !marked; ++c) marked = entry->ItemAt(c)->GetValue() != 0;
  const auto at = std::find(list.m_order.begin(), list.m_order.end(), index);
  if (!marked || at == list.m_order.end()) return FALSE;
  const int row = static_cast<int>(at - list.m_order.begin()) - list.m_top;
  RECT r;
  if (row < 0 || row > list.VisibleRows() || !GetRowRect(row, &r)) return FALSE;
  // A client DC puts the row on screen now instead of waiting for the next WM_PAINT.
  CClientDC dc(this);
  DrawRow(row, &r, &dc);
  return TRUE;
}

void CQuoteListGridWnd::OnSecondTimer() {
  if (m_hWnd) m_owner->ExpireMarks(CTime::GetCurrentTime());
}

// Timer 1 shares the once-a-second work; any other id belongs to the base class.
void CQuoteListGridWnd::OnTimer(UINT_PTR id) {
  if (id == 1) OnSecondTimer();
  else CSymbolListGrid::OnTimer(id);
}

// A column's index must equal its field's index in the list's m_fields, so a hidden column is
// still added and still uses up a string id. Widths {80, 0, 60} with base 100 load titles 100, 101
// and 102, the middle column being hidden.
void CQuoteListGridWnd::SetColumns(const std::vector<int>& widths, UINT titleBase) {
  DeleteAllColumns();
  for (size_t c = 0; c < widths.size(); ++c) {
    CString title;
    title.LoadString(titleBase + static_cast<UINT>(c));
    AddColumn(title, widths[c], widths[c] > 0);
  }
  // Every column is fixed: none scrolls sideways.
  SetFixedColumns(static_cast<int>(widths.size()));
  // With every column fixed, the first scrolling column lies one past the last.
  m_nFirstColumn = m_nColumnCount;
  // Before the window exists there is nothing to lay out.
  if (m_hWnd) RecalcLayout();
}

// Visibility is derived from the widths again before the base lays the columns out, so a width set
// to 0 hides its column and a positive one brings it back.
void CQuoteListGridWnd::RecalcColumns() {
  for (int i = 0; i < m_nColumnCount; ++i) m_columns[i].visible = m_columns[i].width > 0;
  CGridWnd::RecalcColumns();
}

// Header and rows share the list's one row height.
int CQuoteListGridWnd::GetHeaderHeight() { return m_owner->RowHeight(); }
int CQuoteListGridWnd::GetRowHeight() { return m_owner->RowHeight(); }

// Painting, name hit testing and width measuring all measure this string, so an empty marker
// removes the indent from the three of them together.
CString CQuoteListGridWnd::GetMarker() { return IsFrameInFullScreenMode2(this) ? CString() : CString(">>"); }

// Returns 0 while the list has no settings, as the faces to measure in come from them.
int CQuoteListGridWnd::GetColumnWidthForField(int field, const CString& sample) {
  CTickSymbolListWnd& list = *m_owner;
  if (!list.GetTickModeData()) return 0;
  // The list may ask for widths before the grid has a window; its own DC then serves for
  // measuring.
  CClientDC dc(m_hWnd ? this : static_cast<CWnd*>(&list));
  const int digit = list.GetTextWidth(&dc, 1, "0", FALSE), clock = list.GetTextWidth(&dc, 1, "00:00:000", FALSE);
  const bool alerts = list.ShowsSymbolAlerts() && GetIKelvoSymbolAlertMgr();
  int text = list.GetTextWidth(&dc, field == 2 ? 0 : 1, sample, FALSE);
  // The marker is measured apart from the name, in the same text face. A name of 40 pixels and a
  // marker of 14 pass 54 on as the text width.
  if (field == 2) text += list.GetTextWidth(&dc, 0, GetMarker(), FALSE);
  return TickListFieldWidth(field, text, digit, clock, alerts);
}

void CQuoteListGridWnd::DrawBackground(CDC* dc, const RECT* area) {
  CColorScheme* scheme = m_owner->m_pScheme;
  if (dc && area && scheme) dc->FillSolidRect(area, scheme->GetColor(kColBack));
}

// The cell's index is checked against the list's fields because a header may be painted while
// columns and fields differ in number.
void CQuoteListGridWnd::DrawHeaderCell(int col, const RECT* cell, CDC* dc) {
  CColorScheme* scheme = m_owner->m_pScheme;
  CTickModeData* md = m_owner->GetTickModeData();
  if (!scheme || !md || !cell || col < 0 || col >= static_cast<int>(m_owner->m_fields.size())) return;
  const bool hover = col == m_hoverHeader;
  RECT r = *cell;
  dc->FillSolidRect(&r, scheme->GetColor(hover ? kColHeaderHover : kColHeader));
  dc->Draw3dRect(&r, scheme->GetColor(hover ? kColHeaderHoverHi : kColHeaderHi),
                 scheme->GetColor(hover ? kColHeaderHoverLo : kColHeaderLo));
  const int field = m_owner->m_fields[static_cast<size_t>(col)];
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  RECT text = {r.left + 3, r.top, r.right - 3, r.bottom};
  // State 1 or 2 is a sort direction; state 0 leaves the header without an arrow.
  if (col == m_sortColumn && (m_sortState == 1 || m_sortState == 2)) {
    // The arrow's box at the cell's right end, as wide as the settings' font size.
    const int w = md->GetFontSize();
    // In a cell from 0 to 100 with font size 12 the box spans 85 to 97 and the title ends at 80,
    // which leaves 5 pixels between them. A cell of 15 pixels or less gets no arrow and the title
    // keeps its full room.
    const RECT box = {r.right - 3 - w, r.top + 2, r.right - 3, r.bottom - 7};
    if (box.left > r.left) {
      DrawSortArrow(dc, m_sortState == 1 ? 0 : 1, box.left, box.top, box.right, box.bottom);
      text.right = r.right - w - 8;
    }
  }
  CString title = m_columns[col].title;
  // A title that does not fit is replaced whole by dots instead of being cut in the middle of a
  // word. The test comes after the arrow has taken its room.
  if (dc->GetTextExtent(title).cx > text.right - text.left) title = "...";
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old = dc->SetTextColor(scheme->GetColor(kColTitle));
  dc->DrawText(title, &text,
               (IsSpecialFieldId(field) ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The DC belongs to the caller, so text colour and background mode go back to what they were.
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
}

// Works from back to front: stripe, cells, then grid lines, so that a cell's change background
// cannot cover the lines. A row past the end of the order draws nothing.
void CQuoteListGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  CColorScheme* scheme = m_owner->m_pScheme;
  if (!scheme || !rowRect || !m_owner->GetTickModeData()) return;
  const int p = m_owner->m_top + row;
  if (row < 0 || p >= static_cast<int>(m_owner->m_order.size())) return;
  // The stripe follows the window row and not the symbol, so the pattern stands still while the
  // list scrolls.
  dc->FillSolidRect(rowRect, scheme->GetColor(row % 2 == 0 ? kColRowEven : kColRowOdd));
  CGridWnd::DrawRow(row, rowRect, dc);
  // Type 1 draws horizontal and vertical lines, type 2 vertical ones alone, and other values none.
  const int lines = GetSysParam().GetGridLineType();
  if (lines != 1 && lines != 2) return;
  CPen pen(PS_SOLID, 1, kGridLine);
  CPenSelector ps(dc, &pen);
  if (lines == 1) {
    // Each row draws its bottom edge, which serves as the top edge of the next; the first row has
    // none above it and draws its own.
    if (row == 0) {
      dc->MoveTo(rowRect->left, rowRect->top);
      dc->LineTo(rowRect->right, rowRect->top);
    }
    dc->MoveTo(rowRect->left, rowRect->bottom - 1);
    dc->LineTo(rowRect->right, rowRect->bottom - 1);
  }
  for (int i = 0; i < m_nColumnCount; ++i) {
    if (!m_columns[i].shown) continue;
    // A rectangle's right edge lies outside it, hence the 1 taken off. LineTo leaves out its end
    // point, so ending at bottom still colours the row's last pixel.
    dc->MoveTo(m_columns[i].rect.right - 1, rowRect->top);
    dc->LineTo(m_columns[i].rect.right - 1, rowRect->bottom);
  }
}

void CQuoteListGridWnd::DrawCell(int row, int col, const RECT* cellRect, CDC* dc) {
  CTickSymbolListWnd& list = *m_owner;
  CColorScheme* scheme = list.m_pScheme;
  CTickModeData* md = list.GetTickModeData();
  // From here on p is the position in the sorted order, while row counts from the top of the
  // window.
  const int p = list.m_top + row;
  if (!scheme || !md || !cellRect || p < 0 || p >= static_cast<int>(list.m_order.size()) || col < 0 ||
      col >= static_cast<int>(list.m_fields.size()))
    return;
  const std::string& id = list.m_symbols[static_cast<size_t>(list.m_order[static_cast<size_t>(p)])];
  const int f = list.m_fields[static_cast<size_t>(col)];
  RECT cell = *cellRect;
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  const int mode = dc->SetBkMode(TRANSPARENT);
  if (col == 0) {
    // The first column leaves room for the selection marker, drawn on the selected row.
    CFontSelector fs(dc, textFont ? textFont->GetFont() : nullptr);
    const CString marker = GetMarker();
    const int w = marker.IsEmpty() ? 0 : dc->GetTextExtent(marker).cx;
    if (p == list.m_sel && w > 0) {
      RECT m = {cell.left + 1, cell.top, cell.left + 1 + w, cell.bottom};
      dc->SetTextColor(scheme->GetColor(kColMarker));
      dc->DrawText(marker, &m, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The indent is taken on every row, selected or not, so names line up and do not shift when
    // the selection moves.
    cell.left += w;
  }
  CStockKey* k = list.Key(id);
  RECT text = {cell.left + 3, cell.top, cell.right - 3, cell.bottom};
  // Fields 1, 2 and 121, and any row without a key, are painted by the code further down; the
  // branch returns early and must restore the background mode itself.
  if (k && f != 1 && f != 2 && f != 121) {
    // A quote field paints as the lists' common cells do, from the list's quote cache: its text
    // and colour, the change highlight while the cache keeps the cell marked (a background, or a
    // box round the text without change backgrounds), limit-price backgrounds and status marks.
    QuoteCellRequest q;
    q.window = this;
    q.dc = dc;
    q.scheme = scheme;
    q.fieldId = f;
    // The cache is indexed by list index. Sorting rearranges m_order alone, so passing p here
    // would show another symbol's marks.
    q.listIndex = list.m_order[static_cast<size_t>(p)];
    q.key = k;
    q.symbols = &list.m_symbolIds;
    q.cache = list.m_cache.get();
    q.textRect = text;
    q.font = digitFont;
    q.cellRect = cell;
    q.fullScreen = IsFrameInFullScreenMode2(this);
    q.noUpdateBackground = GetSysParam().GetShowDataUpdateBkClr() ? FALSE : TRUE;
    PaintListQuoteCell(q);
    dc->SetBkMode(mode);
    return;
  }
  if (list.IsCellMarked(id, f)) {
    // A cell that just changed: its background, or a box round it without backgrounds.
    if (GetSysParam().GetShowDataUpdateBkClr()) {
      dc->FillSolidRect(&cell, scheme->GetColor(kColChanged));
    } else {
      CBrush box(scheme->GetColor(kColChangedBox));
      RECT inner = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
      dc->FrameRect(&inner, &box);
    }
  }
  // Colour 27 stands for names, field 121 and rows without a key; otherwise the field's own cell
  // data decides.
  int color = 27;
  if (k && f != 2 && f != 121) color = TickQuoteFieldCell(k, f).color;
  // The symbol columns take the text face, every other column the digit face.
  CFontRef* font = f == 1 || f == 2 ? textFont : digitFont;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  if (f == 2 && list.ShowsSymbolAlerts()) {
    const int right = list.DrawAlertIcon(dc, cell, text.left, id);
    // The text's rectangle ends 2 pixels before the x that the icon drawing returned, so a long
    // name gets an ellipsis instead of running under the icon.
    if (right < cell.right) text.right = right - 2;
  }
  dc->SetTextColor(scheme->GetColor(color));
  const CString shown = list.CellText(id, f);
  dc->DrawText(shown, &text, (col == 0 ? DT_LEFT : DT_RIGHT) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (f == 2 && p == m_hoverRow && col == 0) {
    // The name under the mouse reads as a link: a line under it as wide as the name.
    const CSize ext = dc->GetTextExtent(shown);
    // A name shortened by an ellipsis is narrower than its measured extent, so the line stops at
    // the text's right edge.
    const int right = std::min<int>(text.left + ext.cx, text.right);
    // The lower edge of vertically centred text: with top 0, bottom 20 and a text height of 14 it
    // is 17. The minimum keeps the line inside a row lower than its font.
    const int y = std::min<int>((text.top + text.bottom + ext.cy) / 2, text.bottom - 1);
    CPen pen(PS_SOLID, 1, GetSymbolColor(CString(id.c_str()), scheme));
    CPenSelector ps(dc, &pen);
    dc->MoveTo(text.left, y);
    dc->LineTo(right, y);
  }
  dc->SetBkMode(mode);
}

INT_PTR CQuoteListGridWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const { return m_owner->OnToolHitTest(point, ti); }

BOOL CQuoteListGridWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The row tips' texts are the list's.
  if (m_owner->FillTip(reinterpret_cast<NMHDR*>(lParam), pResult)) return TRUE;
  return CGridWnd::OnNotify(wParam, lParam, pResult);
}

// Takes a list position, not a window row. Both the old and the new row are invalidated, one to
// lose its underline and one to gain it; an unchanged position returns early so that mouse moves
// along a name cause no repaint.
void CQuoteListGridWnd::SetHoverRow(int position) {
  if (position == m_hoverRow) return;
  auto repaint = [&](int p) {
    RECT r;
    if (p >= 0 && GetRowRect(p - m_owner->m_top, &r)) InvalidateRect(&r, FALSE);
  };
  repaint(m_hoverRow);
  m_hoverRow = position;
  repaint(m_hoverRow);
}

// Repeats DrawCell's layout for the name: marker width, 3 pixels of margin, text face. The two
// must change together, or the link area drifts from the underlined text. With a cell at 0, a
// marker of 14 and a name of 40, x from 17 to 56 hits and 57 misses.
int CQuoteListGridWnd::HitTestSymbolText(POINT pt) {
  CTickSymbolListWnd& list = *m_owner;
  CTickModeData* md = list.GetTickModeData();
  const int p = list.RowAt(pt), col = list.ColumnAt(pt);
  // The name is the first column: the marker's indent stands before it.
  if (!md || !m_hWnd || p < 0 || col != 0 || col >= m_nColumnCount || list.m_fields.empty() || list.m_fields[0] != 2)
    return -1;
  const RECT& cell = m_columns[col].rect;
  CClientDC dc(this);
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(&dc, font ? font->GetFont() : nullptr);
  const CString marker = GetMarker();
  const int left = cell.left + (marker.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(marker).cx)) + 3;
  const std::string& id = list.m_symbols[static_cast<size_t>(list.m_order[static_cast<size_t>(p)])];
  const int right = std::min<int>(left + dc.GetTextExtent(list.CellText(id, 2)).cx, cell.right);
  return pt.x >= left && pt.x < right ? p : -1;
}

void CQuoteListGridWnd::OnMouseMove(UINT flags, CPoint pt) {
  // Windows reports a leave once per request, so tracking is requested again on the first move
  // after each leave. A failed request is tried again on the next move.
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  SetHoverRow(HitTestSymbolText(POINT{pt.x, pt.y}));
  int col = -1;
  RECT cell;
  // Runs after SetHoverRow because it reads the new m_hoverRow: a name and a header cell are never
  // highlighted together.
  SetHoverHeader(m_hoverRow < 0 && HitTestHeader(pt.x, pt.y, &col, &cell) ? col : -1);
  m_owner->OnGridMouseMove(flags, pt);
  CGridWnd::OnMouseMove(flags, pt);
}

void CQuoteListGridWnd::OnMouseLeave() {
  m_tracking = false;
  SetHoverRow(-1);
  SetHoverHeader(-1);
  m_owner->OnGridMouseLeave();
}

void CQuoteListGridWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // A click on a name is the symbol-alert manager's too (its icon opens the alert bar).
  const POINT at{pt.x, pt.y};
  const int col = m_owner->ColumnAt(at);
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && m_owner->ShowsSymbolAlerts() &&
                                                             m_owner->RowAt(at) >= 0 && col >= 0 &&
                                                             m_owner->m_fields[static_cast<size_t>(col)] == 2)
    mgr->OnMarkMouse(1, m_hWnd, &at, 0);
  // Only a click on the name under the mouse hands its symbol on; any row click selects.
  if (col == 0 && m_hoverRow >= 0 && m_owner->RowAt(at) == m_hoverRow) m_owner->HandOverRowSymbol(m_hoverRow);
  CGridWnd::OnLButtonDown(flags, pt);
}

void CQuoteListGridWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
  m_owner->OnGridDoubleClick(POINT{pt.x, pt.y});
  CGridWnd::OnLButtonDblClk(flags, pt);
}

BOOL CQuoteListGridWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  // Over a cell the trade pane would take, the cursor its asking set stays.
  if (hit == HTCLIENT && m_owner->OfferCell(pt, TRUE)) return TRUE;
  return CGridWnd::OnSetCursor(wnd, hit, message);
}

BOOL CQuoteListGridWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // One message pages the list once, whatever the size of delta; a zero delta does nothing.
  if (delta != 0)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_VSCROLL, delta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  return TRUE;
}

void CQuoteListGridWnd::OnContextMenu(CWnd*, CPoint pt) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
}

// A position loses its meaning when the order changes, but a list index does not; callers fetch it
// before sorting. With m_order {2, 0, 1} and m_sel 0 the result is 2.
int CQuoteListGridWnd::GetSelectedSource() const {
  const CTickSymbolListWnd& list = *m_owner;
  const int n = static_cast<int>(list.m_order.size());
  return list.m_sel >= 0 && list.m_sel < n ? list.m_order[static_cast<size_t>(list.m_sel)] : -1;
}

void CQuoteListGridWnd::BuildSortRecords() {
  CTickSymbolListWnd& list = *m_owner;
  m_sortTable.clear();
  const int count = GetEntryCount();
  if (count > 0) m_sortTable.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SortRecord& record = m_sortTable[static_cast<size_t>(i)];
    record.index = i;
    // An entry count beyond the number of symbols leaves the record with its index and default
    // items, since there is no symbol to read.
    if (i >= static_cast<int>(list.m_symbols.size())) continue;
    const std::string& id = list.m_symbols[static_cast<size_t>(i)];
    // A record has room for kMaxSortColumns items, so columns beyond that get no sort data.
    const int columns = std::min(static_cast<int>(m_fields.size()), kMaxSortColumns);
    for (int c = 0; c < columns; ++c) {
      SortItem& item = record.items[c];
      item.field = m_fields[static_cast<size_t>(c)];
      // The row's own value of the field (an emerging-board volume with its odd shares, the
      // kind's place); a cell without data has none and sorts below every value.
      const TickListSortKey key = list.SortKey(id, item.field);
      // Field 2 sorts by the key's own text, the others by the text their cell shows.
      item.text = item.field == 2 ? key.text : list.CellText(id, item.field);
      item.value = key.has ? key.value : kNoValue;
      // The price and turnover keys are already the numbers their texts show (with the unit word
      // of ten thousands or hundred millions counted, which a bare atof would drop).
      if (item.field == 121 && item.value <= 0) item.value = 0;
    }
  }
  UpdateRowOrder();
}

// The selected index is read first, because m_sel points into the order that is about to be
// replaced.
void CQuoteListGridWnd::SortByHeader(int column) {
  const int source = GetSelectedSource();
  BuildSortRecords();
  // On the program's first click the column counts as its own predecessor, so its stored state
  // advances instead of restarting at 1.
  if (s_lastHeaderClick < 0) s_lastHeaderClick = column;
  int state = 1;
  if (column >= 0 && column < kMaxSortColumns) {
    int& st = m_columnStates[column];
    // Repeated clicks on a column at state 0 give 1, 2, 0, 1; a click on a different column gives
    // 1 there, whatever state it had. A column outside the state table stays at 1.
    st = column != s_lastHeaderClick ? 1 : st == 1 ? 2 : st == 2 ? 0 : 1;
    state = st;
  }
  s_lastHeaderClick = column;
  m_sortColumn = column;
  m_sortState = state;
  SaveSortState();
  SortTable();
  // Until KeepSelection has run, m_sel still refers to the old order.
  m_owner->m_order = RowOrder();
  KeepSelection(source);
  if (m_hWnd) Invalidate(FALSE);
}

// Sorts on the current column and state without advancing or saving them, for use when the data
// and not the user's choice has changed.
void CQuoteListGridWnd::Resort() {
  const int source = GetSelectedSource();
  BuildSortRecords();
  SortTable();
  m_owner->m_order = RowOrder();
  KeepSelection(source);
  if (m_hWnd) Invalidate(FALSE);
}

void CQuoteListGridWnd::SaveSortState() {
  if (CTickModeData* md = m_owner->GetTickModeData()) md->SetGridSortState(m_sortColumn, m_sortState, m_cacheOption);
}

// On FALSE the current column and state stay as they were.
BOOL CQuoteListGridWnd::LoadSortState() {
  CTickModeData* md = m_owner->GetTickModeData();
  int column = -1, state = 0;
  if (!md || !md->GetGridSortState(&column, &state, m_cacheOption)) return FALSE;
  SetSortState(column, state);
  return TRUE;
}

// An index of -1, meaning no selection, or one missing from the order leaves m_sel untouched.
BOOL CQuoteListGridWnd::KeepSelection(int source) {
  CTickSymbolListWnd& list = *m_owner;
  const auto it = std::find(list.m_order.begin(), list.m_order.end(), source);
  if (source < 0 || it == list.m_order.end()) return FALSE;
  const int position = static_cast<int>(it - list.m_order.begin());
  list.m_sel = position;
  // Without a window the selection is still moved; there is just nothing to scroll.
  if (!list.m_hWnd) return TRUE;
  // At least one row is assumed, so a list too low for a full row scrolls the selection itself to
  // the top.
  const int v = std::max(1, list.VisibleRows());
  int top = -1;
  if (position < list.m_top) top = position;
  else if (position >= list.m_top + v) top = position - v + 1;
  if (top < 0) return TRUE;
  NMHDR notice{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(position)};
  // SendMessage returns after the list has handled the notice, so the structure on the stack lives
  // long enough. The notice must come before the scroll it announces.
  list.SendMessage(WM_NOTIFY, kScrollToSelectionNotify, reinterpret_cast<LPARAM>(&notice));
  list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, top), 0);
  return TRUE;
}
