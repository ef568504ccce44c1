// CQuoteHeaderTheme: the trade windows' list-header look. Style bits: 1 no dividers between the
// columns, 2 bold captions, 4 a vertical gradient (SetGradient) in place of the button face.
#pragma once
#include "platform/xtp/CXTHeaderTheme.h"

class CQuoteHeaderTheme : public CXTHeaderTheme {
 public:
  explicit CQuoteHeaderTheme(int nStyle) : m_nStyle(nStyle) {}
  int GetStyle() const { return m_nStyle; }
  void SetGradient(COLORREF clrTop, COLORREF clrBottom) {
    m_clrTop = clrTop;
    m_clrBottom = clrBottom;
  }
  void DrawBackground(CDC* pDC, const CRect& rcHeader) override;
  void DrawItem(CDC* pDC, const CRect& rcItem, const CString& strCaption, int nFormat) override;
  void DrawDivider(CDC* pDC, const CRect& rcItem) override;

 protected:
  int m_nStyle;
  COLORREF m_clrTop = RGB(255, 255, 255);
  COLORREF m_clrBottom = RGB(212, 208, 200);
};
