// CTextMatrix: draws a table of short texts into a rectangle: a number of rows in each of
// several columns, every cell with its own font, text colour and DrawText alignment (or one
// per column). Each column is as wide as the widest rendering of its longest text plus one
// wide character, the spare width is shared out among the columns with text, all rows have one
// height, and a text too wide for its cell becomes "..", "." or nothing. Not a window: the owner
// refills it and calls Draw from its paint code. Cells are numbered column by column (the cell
// of row r in column c is c x rows + r).
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"

class CDC;
class CFont;

class CTextMatrix : public CObject {
 public:
  CTextMatrix() = default;
  ~CTextMatrix() override = default;

  void SetFonts(CFont* pTextFont, CFont* pDigitFont) {
    m_pTextFont = pTextFont;
    m_pDigitFont = pDigitFont;
  }
  void SetDimensions(int nRows, int nColumns) {
    m_nRows = nRows;
    m_nColumns = nColumns;
  }
  // Missing entries take the default: the text font, blue, DT_CENTER, the empty text.
  void SetCellFonts(const CArray<CFont*, CFont*>* pFonts, BOOL bByColumn);
  void SetCellColors(const CArray<COLORREF, COLORREF>* pColors, BOOL bByColumn);
  void SetCellFormats(const CArray<UINT, UINT>* pFormats, BOOL bByColumn);
  void SetCellTexts(const CStringArray* pTexts);
  // FALSE, drawing nothing, without a DC, an area or texts.
  BOOL Draw(CDC* pDC, RECT area);

  // The arranged rectangles of the columns' first rows (after Draw).
  const std::vector<CRect>& GetCellColumns() const { return m_cellColumns; }
  int GetCellCount() const { return (int)m_texts.size(); }

  virtual BOOL ArrangeEqual(RECT area);
  virtual BOOL ArrangeByContent(RECT area);

  // The text a cell of that width shows (W the wide character's width, D the digit's, T the
  // text's), the rule of FitCellText.
  static CString FitText(const CString& strText, int nTextWidth, int nCellWidth, int nWideWidth, int nDigitWidth);

 protected:
  void Layout(CDC* pDC, RECT area);
  void MeasureColumns(CDC* pDC, RECT area);
  void SetRowHeight(int nHeight);
  void Arrange(CDC* pDC, RECT area);
  int GetTotalColumnWidth() const;
  static CString GetLongestText(const std::vector<CString>& list, int nFirst, int nLast);
  void DrawCells(CDC* pDC, RECT area);
  void FitCellText(CDC* pDC, CString& strText, RECT cell);

  int m_nRows = 0;
  int m_nColumns = 0;
  bool m_bColorByColumn = false;
  bool m_bFontByColumn = false;
  bool m_bFormatByColumn = false;
  CRect m_wideCharRect{0, 0, 0, 0};
  CRect m_digitRect{0, 0, 0, 0};
  CFont* m_pTextFont = nullptr;
  CFont* m_pDigitFont = nullptr;
  std::vector<UINT> m_formats;
  std::vector<CFont*> m_fonts;
  std::vector<CString> m_texts;
  std::vector<COLORREF> m_colors;
  std::vector<CRect> m_textRects;
  std::vector<CRect> m_columnRects;
  std::vector<CRect> m_cellColumns;
};
