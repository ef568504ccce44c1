// CTransparentButton: a check box (or other button) that lets its parent view's background show
// behind its text, so it sits on a gradient without a grey block of its own. Its four colours
// (text, background, and both again while disabled) are the system's button colours, taken when
// it is made. UI thread only.
#pragma once
#include "platform/mfc/CButton.h"

class CTransparentButton : public CButton {
 public:
  CTransparentButton();
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetDisabledTextColor() const { return m_clrDisabledText; }

 protected:
  // The colour request the parent passes back: the parent view's background painted under the
  // button, the text colour of its state, a transparent text background and no brush.
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  COLORREF m_clrText, m_clrBack, m_clrDisabledText, m_clrDisabledBack;
};
