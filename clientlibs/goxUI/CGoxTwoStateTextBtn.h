// CGoxTwoStateTextBtn: a push button drawn by us with its caption and two looks, released and
// pressed (SetCheck), each with its own face, text and border colour. Clicks reach the parent as
// BN_CLICKED; the parent sets the state (a click does not toggle it). Printing draws the button
// into any DC.
#pragma once
#include "platform/mfc/CButton.h"

class CGoxTwoStateTextBtn : public CButton {
 public:
  CGoxTwoStateTextBtn() = default;

  // The colours of the released state, then of the pressed one.
  void SetTowStateFaceColor(COLORREF released, COLORREF pressed);
  void SetTwoStateTextColor(COLORREF released, COLORREF pressed);
  void SetTowStateBorderColor(COLORREF released, COLORREF pressed);
  COLORREF GetFaceColor(int state) const { return m_face[state ? 1 : 0]; }
  COLORREF GetTextColor(int state) const { return m_text[state ? 1 : 0]; }
  // 1 pressed, 0 released; the button is drawn again.
  void SetCheck(int check);
  int GetCheck() const { return m_nCheck; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void Printing(CDC* pDC);

 protected:
  void PreSubclassWindow() override;

 private:
  void Paint(CDC* pDC, const CRect& rc);

  COLORREF m_face[2] = {RGB(212, 208, 200), RGB(128, 128, 128)};
  COLORREF m_text[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
  COLORREF m_border[2] = {RGB(128, 128, 128), RGB(128, 128, 128)};
  int m_nCheck = 0;
};
