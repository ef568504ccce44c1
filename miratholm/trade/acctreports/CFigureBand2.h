// CFigureBand2: a band of figure cells, each a caption with one or two values under it, laid
// out in rows of a given number of columns: the caption on the left of its cell, the value on
// the right in its own colour and, with second values, the second one on the cell's next line.
// The report windows draw their account lines and summary bands with it.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CDC;
class CFont;
struct tagRECT;

class CFigureBand2 {
 public:
  virtual ~CFigureBand2() = default;
  // Columns per row, cells in all and lines per cell (1 or 2); FALSE (nothing kept) for a count
  // below 1 or lines outside 1-2.
  BOOL SetLayout(int columns, int cells, int lines);
  // The cells' values, second values (may be null) and colours (may be null: the text colour);
  // cells past count stay empty.
  void SetTexts(const CString* values, const CString* second, const COLORREF* colours, int count);
  // Caption i is UI string firstCaption + i.
  virtual void Draw(const tagRECT& rc, CDC* dc, CFont* text, CFont* digits, UINT firstCaption);
  virtual void Draw(const tagRECT& rc, CDC* dc, CFont* text, CFont* digits, const std::vector<CString>& captions);

  void SetCaptionColor(COLORREF clr) { m_clrCaption = clr; }
  int Columns() const { return m_columns; }
  int Cells() const { return m_cells; }
  // The rectangle of cell i within the band.
  tagRECT CellRect(const tagRECT& rc, int i) const;

 private:
  int m_columns = 1, m_cells = 1, m_lines = 1;
  COLORREF m_clrCaption = RGB(90, 90, 90);
  std::vector<CString> m_values, m_second;
  std::vector<COLORREF> m_colours;
};
