/*
 * Lays out and draws a table of texts in two passes over lists kept column by column. The setters
 * fill those lists to rows x columns entries, so the dimensions and fonts must be set before them.
 * Draw then measures a wide character and a digit, sizes each column from its longest text, places
 * the columns side by side and draws the cells. The measured sizes and column rectangles stay in
 * members, where each step reads what the one before it left.
 */
#include "miratholm/docview/CTextMatrix.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {
constexpr COLORREF kDefaultColor = RGB(0, 0, 255);
constexpr UINT kDefaultFormat = DT_CENTER;

// Leaves exactly n entries: a longer source is cut and a shorter or null one is filled up with the
// default. For a 2 x 2 table and three colours, the fourth cell gets the default. With one entry
// per column, the first entries are the ones read and the rest is filler.
template <typename T, typename Source>
void Fill(std::vector<T>& list, const Source* src, int n, const T& def) {
  list.clear();
  if (n <= 0) return;
  const int have = src ? (int)src->GetSize() : 0;
  for (int i = 0; i < n; ++i) list.push_back(i < have ? src->GetAt(i) : def);
}

// Selects a font for its scope and puts the previous one back.
class FontScope {
 public:
  // A null font selects nothing and leaves m_old null, so the destructor restores nothing. Nested
  // scopes end in reverse order, which brings each outer font back.
  FontScope(CDC* dc, CFont* font) : m_dc(dc), m_old(font ? dc->SelectObject(font) : nullptr) {}
  ~FontScope() {
    if (m_old) m_dc->SelectObject(m_old);
  }
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  CDC* m_dc;
  CFont* m_old;
};

CRect Measure(CDC* dc, const CString& text) {
  CRect rc(0, 0, 0, 0);
  // With DT_CALCRECT nothing is drawn; DrawText only sets the rectangle to the size of the text in
  // the font now selected.
  dc->DrawText(text, &rc, DT_CALCRECT | DT_SINGLELINE);
  return rc;
}
}  // namespace

void CTextMatrix::SetCellFonts(const CArray<CFont*, CFont*>* pFonts, BOOL bByColumn) {
  m_bFontByColumn = bByColumn != FALSE;
  m_fonts.clear();
  // Without a text font there is no default to fill in. The list stays empty and DrawCells then
  // draws nothing.
  if (m_pTextFont == nullptr) return;
  Fill(m_fonts, pFonts, m_nRows * m_nColumns, m_pTextFont);
}

void CTextMatrix::SetCellColors(const CArray<COLORREF, COLORREF>* pColors, BOOL bByColumn) {
  m_bColorByColumn = bByColumn != FALSE;
  Fill(m_colors, pColors, m_nRows * m_nColumns, kDefaultColor);
}

void CTextMatrix::SetCellFormats(const CArray<UINT, UINT>* pFormats, BOOL bByColumn) {
  m_bFormatByColumn = bByColumn != FALSE;
  Fill(m_formats, pFormats, m_nRows * m_nColumns, kDefaultFormat);
}

void CTextMatrix::SetCellTexts(const CStringArray* pTexts) {
  m_texts.clear();
  if (pTexts == nullptr || pTexts->GetSize() == 0) return;
  Fill(m_texts, pTexts, m_nRows * m_nColumns, CString());
}

BOOL CTextMatrix::Draw(CDC* pDC, RECT area) {
  if (pDC == nullptr || CRect(area).IsRectEmpty() || m_texts.empty()) return FALSE;
  // The text font must be selected before the wide character is measured, and the digit font only
  // for the digit. Both sizes are needed before Layout, which adds the wide width to the columns,
  // and before the cells are fitted.
  FontScope text(pDC, m_pTextFont);
  m_wideCharRect = Measure(pDC, ACP("國"));
  {
    FontScope digit(pDC, m_pDigitFont);
    m_digitRect = Measure(pDC, "0");
  }
  Layout(pDC, area);
  DrawCells(pDC, area);
  return TRUE;
}

void CTextMatrix::Layout(CDC* pDC, RECT area) {
  if (m_texts.empty()) return;
  MeasureColumns(pDC, area);
  Arrange(pDC, area);
}

// Compares GetLength, not the drawn width, so "iii" wins over "WW". On a tie the first text stays,
// and an invalid range gives the empty text.
CString CTextMatrix::GetLongestText(const std::vector<CString>& list, int nFirst, int nLast) {
  if (nFirst < 0 || nFirst > nLast || nLast >= (int)list.size()) return CString();
  int best = nFirst;
  for (int i = nFirst + 1; i <= nLast; ++i)
    if (list[i].GetLength() > list[best].GetLength()) best = i;
  return list[best];
}

void CTextMatrix::MeasureColumns(CDC* pDC, RECT area) {
  if (pDC == nullptr || CRect(area).IsRectEmpty()) return;
  m_textRects.clear();
  m_columnRects.clear();
  int height = 0;
  const int wide = m_wideCharRect.Width();
  for (int c = 0, first = 0; c < m_nColumns && !m_texts.empty() && first < (int)m_texts.size(); ++c, first += m_nRows) {
    const CString longest = GetLongestText(m_texts, first, first + m_nRows - 1);
    CRect e(0, 0, 0, 0);
    if (m_bFontByColumn && (int)m_fonts.size() >= m_nColumns) {
      FontScope font(pDC, m_fonts[c]);
      e = Measure(pDC, longest);
    } else {
      // When fonts go by cell, the column's longest text is measured in each of its cells' fonts
      // and the widest result counts, whichever cell the text is in.
      for (int k = first; k < first + m_nRows && k < (int)m_fonts.size(); ++k) {
        FontScope font(pDC, m_fonts[k]);
        const CRect one = Measure(pDC, longest);
        if (one.Width() > e.Width()) e = one;
      }
    }
    height = std::max(height, (int)e.Height());
    CRect textRect = e;
    textRect.bottom += 4;
    m_textRects.push_back(e.Width() > 0 ? textRect : CRect(0, 0, 0, 0));
    e.right += wide;
    // A text 30 wide with a wide character of 16 gives a column of 46. Without text the sum is
    // just 16, which is not above 16, so the column is kept with no width. It still needs its
    // entry, because the position in the list is the column number.
    m_columnRects.push_back(e.Width() > wide ? e : CRect(0, 0, 0, 0));
  }
  // Set only after the loop, since the tallest column decides for all. A height of 16 gives rows
  // of 20.
  SetRowHeight(height);
}

void CTextMatrix::SetRowHeight(int nHeight) {
  for (CRect& r : m_textRects) r.bottom = r.top + nHeight + 4;
  for (CRect& r : m_columnRects) r.bottom = r.top + nHeight + 4;
}

void CTextMatrix::Arrange(CDC* pDC, RECT area) {
  if (pDC == nullptr || CRect(area).IsRectEmpty() || m_nColumns <= 0 || m_columnRects.empty()) return;
  // The arranging methods append, so the rectangles of the last drawing have to go first.
  m_cellColumns.clear();
  ArrangeByContent(area);
}

BOOL CTextMatrix::ArrangeEqual(RECT area) {
  if (m_nColumns <= 0 || m_columnRects.empty() || CRect(area).IsRectEmpty()) return FALSE;
  // Whole pixels only: 100 over 3 columns gives 33 each and leaves one pixel free at the right.
  const int w = (area.right - area.left) / m_nColumns;
  for (int c = 0; c < m_nColumns; ++c)
    m_cellColumns.emplace_back(area.left + c * w, area.top, area.left + (c + 1) * w, area.top + m_columnRects[0].Height());
  return TRUE;
}

int CTextMatrix::GetTotalColumnWidth() const {
  // Both this -1 and a sum of 0 make ArrangeByContent give up.
  if (m_columnRects.empty()) return -1;
  int total = 0;
  for (const CRect& r : m_columnRects) total += r.Width();
  return total;
}

BOOL CTextMatrix::ArrangeByContent(RECT area) {
  const int total = GetTotalColumnWidth();
  if (m_nColumns <= 0 || m_columnRects.empty() || total <= 0) return FALSE;
  // Columns of 46 and 54 in an area of 200 leave 100, so each gets 50 more and they become 96 and
  // 104. If the columns need more than the area has, extra stays 0 and they run past the right
  // edge, where DrawCells cuts them.
  const int spare = (area.right - area.left) - total;
  int extra = 0;
  if (spare > 0) {
    int k = m_nColumns;
    for (const CRect& r : m_columnRects)
      if (r.Width() <= 0) --k;
    if (k > 0) extra = spare / k;
  }
  int x = area.left;
  for (const CRect& r : m_columnRects) {
    m_cellColumns.emplace_back(x, area.top, x + r.Width() + extra, area.top + r.Height());
    x = m_cellColumns.back().right;
  }
  return TRUE;
}

// T is the width of the text, C of the cell, W of a wide character and D of a digit. With W 16 and
// D 8, a text 40 wide gives ".." in a cell of 24, itself in one of 25, "." in one of 12 and
// nothing in one of 7. A text of one digit's width shows in a cell of 9, becomes "." at 8 and
// vanishes at 3.
CString CTextMatrix::FitText(const CString& strText, int T, int C, int W, int D) {
  if (strText.IsEmpty()) return strText;
  if (T > D) {
    if (W < C && C <= (3 * W) / 2) return "..";
    if (C > W) return C >= D ? strText : CString();
    return C >= D ? CString(".") : CString();
  }
  if (C > D) return strText;
  if (D / 2 <= C) return ".";
  return CString();
}

// Measures in the font selected in the DC, so the cell's own font must be in place before the
// call.
void CTextMatrix::FitCellText(CDC* pDC, CString& strText, RECT cell) {
  if (strText.IsEmpty()) return;
  strText = FitText(strText, Measure(pDC, strText).Width(), cell.right - cell.left, m_wideCharRect.Width(),
                    m_digitRect.Width());
}

void CTextMatrix::DrawCells(CDC* pDC, RECT area) {
  if (pDC == nullptr || CRect(area).IsRectEmpty() || m_nColumns <= 0 || m_nRows <= 0 || m_fonts.empty() || m_formats.empty() ||
      m_colors.empty() || m_texts.empty() || m_cellColumns.empty())
    return;
  FontScope text(pDC, m_pTextFont);
  UINT format = DT_CENTER;
  const int cells = m_nRows * m_nColumns;
  for (int c = 0; c < m_nColumns && c < (int)m_cellColumns.size(); ++c) {
    CFont* columnFont = nullptr;
    if (m_bFontByColumn && c < (int)m_fonts.size()) columnFont = m_fonts[c];
    FontScope column(pDC, columnFont);
    if (m_bFormatByColumn && c < (int)m_formats.size()) format = m_formats[c];
    if (m_bColorByColumn && c < (int)m_colors.size()) pDC->SetTextColor(m_colors[c]);
    CRect r = m_cellColumns[c];
    // The last visible column is narrowed to the area, and FitCellText then works with what is
    // left of it.
    if (r.right >= area.right) r.right = area.right;
    // Columns run from left to right, so once one starts at or beyond the right edge the later
    // ones have no room either.
    if (area.right - r.left <= 0) return;
    // A row is drawn only if it ends above the area's bottom. With rows of 20 in a height of 60,
    // the third would end at exactly 60 and is left out.
    for (int row = 0; row < m_nRows && r.bottom < area.bottom; ++row) {
      // Texts are stored column by column: with 3 rows, row 1 of column 2 is entry 7.
      const int k = c * m_nRows + row;
      if (k >= cells || k >= (int)m_texts.size()) break;
      CFont* cellFont = (!m_bFontByColumn && k < (int)m_fonts.size()) ? m_fonts[k] : nullptr;
      FontScope cellScope(pDC, cellFont);
      if (!m_bFormatByColumn && k < (int)m_formats.size()) format = m_formats[k];
      if (!m_bColorByColumn && k < (int)m_colors.size()) pDC->SetTextColor(m_colors[k]);
      // A copy, because fitting may replace the text, and the full one is needed for the next
      // drawing at another size.
      CString shown = m_texts[k];
      FitCellText(pDC, shown, r);
      // FitText can return a text wider than its cell; DT_END_ELLIPSIS shortens it here.
      // DT_VCENTER works only together with DT_SINGLELINE.
      pDC->DrawText(shown, &r, format | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      r.OffsetRect(0, r.Height());
    }
  }
}
