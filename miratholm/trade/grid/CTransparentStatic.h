// CTransparentStatic: a static text of the account views that draws its text straight on its
// parent's background (no brush of its own), so a gradient behind it shows through. Changing the
// text repaints the part of the parent it covers, so the old text leaves no trace. UI thread only.
#pragma once
#include "platform/mfc/CStatic.h"

class CTransparentStatic : public CStatic {
 public:
  CTransparentStatic();
  // Sets the text and repaints the control and the parent's area under it at once; FALSE
  // without a window.
  BOOL SetTextAndRedraw(LPCTSTR szText);
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }
  // Kept for owners that grey the text out themselves.
  COLORREF GetDisabledTextColor() const { return m_clrDisabledText; }
  COLORREF GetDisabledBackColor() const { return m_clrDisabledBack; }

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrText, m_clrBack, m_clrDisabledText, m_clrDisabledBack;
};
