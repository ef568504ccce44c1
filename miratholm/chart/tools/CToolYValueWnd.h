// The small label beside a chart's value axis that shows the value under a drawing tool while it
// is dragged: the window's own text on the scheme's label colours. The chart owns it, places it
// and hides it. UI thread only.
#pragma once
#include "platform/mfc/CWnd.h"

class CToolYValueWnd : public CWnd {
 public:
  // The text's size in the font as the rectangle's right and bottom; empty without a font.
  BOOL MeasureText(CFont* font, RECT* out);
  // Sized to its text and shown where it stands, without taking the activation.
  void ShowTextWithFont(CFont* font);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // The font's handle: the charts pass the temporary CFont of their font's handle, which goes at
  // the next idle time while the handle stays.
  HFONT m_hFont = nullptr;
};
