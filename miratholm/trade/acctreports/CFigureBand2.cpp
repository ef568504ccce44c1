/*
 * Paints figure cells row by row, from left to right. SetLayout fixes the grid and SetTexts copies
 * the strings and colours independently of it, so Draw tests each index against the stored
 * vectors. The overload with a caption id only loads the strings and hands them to the other one,
 * which paints.
 */
#include "miratholm/trade/acctreports/CFigureBand2.h"

#include <algorithm>

#include "platform/mfc/CDC.h"

BOOL CFigureBand2::SetLayout(int columns, int cells, int lines) {
  if (columns < 1 || cells < 1 || lines < 1 || lines > 2) return FALSE;
  m_columns = columns;
  m_cells = cells;
  m_lines = lines;
  return TRUE;
}

void CFigureBand2::SetTexts(const CString* values, const CString* second, const COLORREF* colours, int count) {
  // A null array gives an empty range, which clears what an earlier call stored; a negative count
  // is taken as 0.
  const size_t n = static_cast<size_t>(std::max(0, count));
  m_values.assign(values != nullptr ? values : nullptr, values != nullptr ? values + n : nullptr);
  m_second.assign(second != nullptr ? second : nullptr, second != nullptr ? second + n : nullptr);
  m_colours.assign(colours != nullptr ? colours : nullptr, colours != nullptr ? colours + n : nullptr);
}

tagRECT CFigureBand2::CellRect(const tagRECT& rc, int i) const {
  // Rounded up: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows. Pixels left over by the divisions
  // below stay unused at the right and bottom edges.
  const int rows = (m_cells + m_columns - 1) / m_columns;
  const int width = (rc.right - rc.left) / m_columns, height = (rc.bottom - rc.top) / std::max(1, rows);
  const int col = i % m_columns, row = i / m_columns;
  tagRECT cell{rc.left + col * width, rc.top + row * height, rc.left + (col + 1) * width, rc.top + (row + 1) * height};
  return cell;
}

void CFigureBand2::Draw(const tagRECT& rc, CDC* dc, CFont* text, CFont* digits, UINT firstCaption) {
  std::vector<CString> captions;
  for (int i = 0; i < m_cells; ++i) {
    CString caption;
    caption.LoadString(firstCaption + static_cast<UINT>(i));
    captions.push_back(caption);
  }
  Draw(rc, dc, text, digits, captions);
}

void CFigureBand2::Draw(const tagRECT& rc, CDC* dc, CFont* text, CFont* digits, const std::vector<CString>& captions) {
  if (dc == nullptr) return;
  // Read before any colour is set: it serves values that have no colour of their own and is put
  // back at the end.
  const COLORREF ink = dc->GetTextColor();
  CFont* old = text != nullptr ? dc->SelectObject(text) : nullptr;
  for (int i = 0; i < m_cells; ++i) {
    CRect cell(CellRect(rc, i));
    cell.DeflateRect(4, 0);
    if (cell.Width() <= 0 || cell.Height() <= 0) continue;
    CRect line = cell;
    if (m_lines == 2) line.bottom = cell.top + cell.Height() / 2;
    const auto n = static_cast<size_t>(i);
    if (text != nullptr) dc->SelectObject(text);
    dc->SetTextColor(m_clrCaption);
    if (n < captions.size()) dc->DrawText(captions[n], line, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (digits != nullptr) dc->SelectObject(digits);
    dc->SetTextColor(n < m_colours.size() ? m_colours[n] : ink);
    if (n < m_values.size()) dc->DrawText(m_values[n], line, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (m_lines == 2 && n < m_second.size()) {
      CRect next = cell;
      next.top = line.bottom;
      dc->DrawText(m_second[n], next, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
  }
  dc->SetTextColor(ink);
  if (old != nullptr) dc->SelectObject(old);
}
