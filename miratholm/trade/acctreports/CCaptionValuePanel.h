// A small table of labelled values painted into a rectangle: each cell is a caption, a colon, a
// value and, optionally, a second value in parentheses; cells fill up to three columns from top
// to bottom. Widths follow the measured texts and the room the rectangle offers; a text that
// does not fit is shortened to ".", ".." or an ellipsis. Texts are measured and drawn through
// the DC's DrawText, so a window's account line or summary block needs no measuring of its own.
#pragma once
#include <vector>

#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CDC;
class CFont;

class CCaptionValuePanel : public CObject {
 public:
  // Columns, cells and the divisor of a column's free width (1 for every use here).
  BOOL SetShape(int columns, int cells, int divisor);
  // The cells' values, second values and colours (any may be NULL: no values, no second
  // values, blue); at least three columns and cells are kept. FALSE, with a message, when memory
  // runs out.
  BOOL SetCells(const CString* texts, const CString* seconds, const COLORREF* colours);
  // Caption i is UI string captionBase + i (none with base 0).
  virtual BOOL Draw(int left, int top, int right, int bottom, CDC* pDC, CFont* captionFont, CFont* valueFont,
                    UINT captionBase);
  // The same with the captions given.
  BOOL Draw(int left, int top, int right, int bottom, CDC* pDC, CFont* captionFont, CFont* valueFont,
            const std::vector<CString>& captions);

  int GetColumns() const { return m_nColumns; }
  int GetCells() const { return m_nCells; }

 protected:
  virtual void DrawCell(int i);

 private:
  struct Geometry {
    CRect caption, colon, text, second;
  };
  void ColumnStep(int k);
  int Width(CDC* pDC, CFont* font, const CString& text) const;

  std::vector<CString> m_captions, m_texts, m_seconds;
  std::vector<CRect> m_capColumns, m_textColumns, m_secondColumns;
  std::vector<CRect> m_capSizes, m_textSizes, m_secondSizes;
  std::vector<COLORREF> m_colours;
  int m_nDivisor = 1;
  int m_nColumns = 0;
  int m_nCells = 0;
  int m_nGap2 = 0, m_nGap3 = 0;
  BOOL m_bNoTexts = TRUE;
  BOOL m_bNoSeconds = TRUE;

  // The drawing in progress.
  CDC* m_pDC = nullptr;
  CFont *m_pCaptionFont = nullptr, *m_pValueFont = nullptr;
  int m_L = 0, m_T = 0, m_R = 0, m_B = 0, m_D = 1, m_W = 0, m_cw = 0, m_pw = 0, m_rh = 0;
  int m_capW[3] = {}, m_txtW[3] = {}, m_secW[3] = {};
  Geometry m_g;
};
