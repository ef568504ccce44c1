/*
 * Collects text cells in a map and later copies them into the list control. SetCell only records,
 * ResetColumns builds the columns from the counts reached so far, and Fill writes the rows and
 * lays the styles out in one flat array, row after row. DrawItem reads each text back from the
 * list and its colours from that array, so a cell set after Fill shows only after another Fill.
 * Create comes first, since ResetColumns and Fill return FALSE without a window.
 */
#include "miratholm/trade/view/CReportSummaryTable.h"

#include <algorithm>

BOOL CReportSummaryTable::Create(CWnd* pParent) {
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED | LVS_REPORT;
  return m_list.Create(kStyle, CRect(0, 0, 0, 0), pParent, kReportSummaryListId);
}

BOOL CReportSummaryTable::SetCell(int nColumn, int nRow, const CString& strText, int nAlign, BOOL bFlagged) {
  if (nColumn < 0 || nRow < 0) return FALSE;
  CString key;
  key.Format("%d_%d", nColumn, nRow);
  // The back colour is settled here, so a later SetFlaggedBackColor leaves cells already stored as
  // they are.
  m_cells[key] = Cell{nColumn, nRow, strText, nAlign, m_crText, bFlagged ? m_crFlaggedBack : m_crNormalBack};
  m_nColumns = std::max(m_nColumns, nColumn + 1);
  m_nRows = std::max(m_nRows, nRow + 1);
  return TRUE;
}

void CReportSummaryTable::Clear() {
  m_cells.clear();
  m_styles.clear();
  m_nRows = m_nColumns = 0;
  if (m_list.GetSafeHwnd() != nullptr) m_list.DeleteAllItems();
}

BOOL CReportSummaryTable::ResetColumns() {
  if (m_list.GetSafeHwnd() == nullptr) return FALSE;
  m_list.DeleteAllItems();
  CHeaderCtrl* header = m_list.GetHeaderCtrl();
  // Deleting from the last column down keeps the remaining indexes valid.
  for (int c = (header != nullptr ? header->GetItemCount() : 0) - 1; c >= 0; --c) m_list.DeleteColumn(c);
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  m_list.ShowWindow(SW_HIDE);
  for (int c = 0; c < m_nColumns; ++c)
    if (m_list.InsertColumn(c, "", LVCFMT_LEFT, -1) < 0) return FALSE;
  return TRUE;
}

BOOL CReportSummaryTable::Fill() {
  if (m_list.GetSafeHwnd() == nullptr) return FALSE;
  m_list.DeleteAllItems();
  m_styles.resize(static_cast<size_t>(m_nRows) * static_cast<size_t>(m_nColumns));
  for (int r = 0; r < m_nRows; ++r) {
    const int item = m_list.InsertItem(r, "");
    for (int c = 0; c < m_nColumns; ++c) {
      CString key;
      key.Format("%d_%d", c, r);
      auto it = m_cells.find(key);
      if (it == m_cells.end()) continue;
      m_list.SetItemText(item, c, it->second.strText);
      // With 3 columns, the cell at column 1 of row 2 lands at 2 * 3 + 1 = 7, the position
      // DrawItem works out again.
      m_styles[static_cast<size_t>(r * m_nColumns + c)] = Style{it->second.nAlign, it->second.crText, it->second.crBack};
    }
  }
  return TRUE;
}

void CReportSummaryTable::DrawItem(const DRAWITEMSTRUCT* pDraw) {
  if (pDraw == nullptr || m_list.GetSafeHwnd() == nullptr || m_nRows <= 0) return;
  CDC* dc = CDC::FromHandle(pDraw->hDC);
  const int row = static_cast<int>(pDraw->itemID);
  // The row width comes from the array Fill sized: 6 styles over 2 rows give 3 columns. Before the
  // first Fill it is 0 and nothing is painted.
  const int perRow = static_cast<int>(m_styles.size()) / m_nRows;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* oldFont = dc->SelectObject(m_list.GetFont());
  for (int c = 0; c < perRow; ++c) {
    const size_t at = static_cast<size_t>(row * perRow + c);
    if (at >= m_styles.size()) break;
    const Style& s = m_styles[at];
    // An empty cell leaves the list's own background.
    const CString value = m_list.GetItemText(row, c);
    if (value.IsEmpty()) continue;
    CRect cell;
    if (!m_list.GetSubItemRect(row, c, LVIR_BOUNDS, cell)) continue;
    // The first column's bounds span the row: it ends where the second begins.
    if (c == 0 && perRow > 1) {
      CRect next;
      if (m_list.GetSubItemRect(row, 1, LVIR_BOUNDS, next)) cell.right = next.left;
    }
    dc->FillSolidRect(cell, s.crBack);
    dc->SetTextColor(s.crText);
    CRect text = cell;
    text.DeflateRect(4, 0);
    // Right wins when both bits are set; neither means left.
    const UINT align = (s.nAlign & kAlignRight) ? DT_RIGHT : (s.nAlign & kAlignCenter) ? DT_CENTER : DT_LEFT;
    dc->DrawText(value, text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
  }
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
}
