// The fonts the account report windows share. A window's font set names two pairs of
// a text face and a digit face with their sizes: the first pair for the grid and the figure bands
// (captions in the text font, figures in the digit font), the second for the other texts of its
// strips. The fonts themselves come from the process-wide font manager, so every window asking
// for the same face and size shares one font.
// The strips' measures are the windows' report helper's (CReportHelper.h). UI thread only.
#pragma once
#include "miratholm/trade/reports/ReportPrices.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/afxwin.h"

class CStockAttr;
class CStockKey;

class CReportFontSet {
 public:
  // Both pairs take the system parameters' default text and digit faces, all four sizes their
  // default font size.
  CReportFontSet();
  CReportFontSet(const CString& textFace, const CString& digitFace, const CString& textFace2, const CString& digitFace2,
                 int textSize, int digitSize, int textSize2, int digitSize2);
  CReportFontSet(const CReportFontSet&) = default;
  // Copies into a temporary and swaps: a copy that fails leaves this set as it was.
  CReportFontSet& operator=(const CReportFontSet& other);
  void swap(CReportFontSet& other) noexcept;

  // The font of the face and size from the font manager (kind 0 text, 1 digits); an empty face
  // is the manager's default face of the kind, a size of 0 or less its default size. nullptr
  // when the manager gives no font.
  CFont* GetTextFont() const;
  CFont* GetDigitFont() const;
  CFont* GetTextFont2() const;
  CFont* GetDigitFont2() const;

  const CString& TextFace() const { return m_textFace; }
  const CString& DigitFace() const { return m_digitFace; }
  int TextSize() const { return m_textSize; }
  int DigitSize() const { return m_digitSize; }

 private:
  CString m_textFace, m_digitFace, m_textFace2, m_digitFace2;
  int m_textSize = 0, m_digitSize = 0, m_textSize2 = 0, m_digitSize2 = 0;
};

// "current/total" of a window's vertical scroll bar: with the bar shown and a page above 0,
// current = (position + page - 1) / page + 1 and total = maximum / page + 1; otherwise "1/1".
CString GetReportPageText(CWnd* pControl);

// Which of the report service's queries a code is: "F022" 1, "F030" 2, "F031" 3, "F040" 4,
// "Q011" 5, any other 0.
int GetQueryCodeKind(const char* code);

// Whether the symbol is of type 6.
BOOL IsType6Symbol(const CStockAttr* attr);
// The product's symbol id of a report's stock code as the quote library gives it ("2330" ->
// "2330.TW"); the code unchanged when the library knows none.
CString GetKelvoSymbolId(const CString& code);
