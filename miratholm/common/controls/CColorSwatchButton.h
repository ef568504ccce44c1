// CColorSwatchButton: a small child window that shows a colour in a sunken frame and, when
// clicked, opens goxUI's colour pop-up with the palette of the window's colour scheme. A chosen
// colour is kept and reported to the parent as message 1223 (wParam the colour). UI thread only.
#pragma once

#include "platform/mfc/CWnd.h"

constexpr UINT WM_SWATCH_COLOR_CHANGED = 1223;

class CColorSwatchButton : public CWnd {
 public:
  CColorSwatchButton() = default;
  ~CColorSwatchButton() override = default;

  COLORREF GetColor() const { return m_crColor; }
  void SetColor(COLORREF color) { m_crColor = color; }
  // Opens the colour pop-up under the button (kept inside the parent's right edge).
  void OpenPopup();

 protected:
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnColorSelected(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_crColor = RGB(255, 0, 0);
};
