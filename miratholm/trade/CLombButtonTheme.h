// The trade library's button theme: normal, pushed, highlighted and checked faces, which the tabs
// of the trade screens take for their own colours and the buttons of trade grids and bars are
// drawn with (DrawLombButton).
#pragma once

#include "platform/mfc/afxwin.h"
#include "platform/win32/wintypes.h"
#include "platform/xtp/CXTButtonTheme.h"

class CLombButtonTheme : public CXTButtonTheme {
 public:
  static constexpr COLORREF clrBack2 = RGB(0xE8, 0xEC, 0xF3);
  static constexpr COLORREF clrBackPushed2 = RGB(0xB9, 0xC8, 0xE0);
  static constexpr COLORREF clrBackHilite2 = RGB(0xD5, 0xE2, 0xF5);
  static constexpr COLORREF clrChecked2 = RGB(0xFF, 0xFF, 0xFF);
  // The frame around every face.
  static constexpr COLORREF clrFrame2 = RGB(0x7A, 0x95, 0xBB);

  // The face of a button in a state: pushed while pressed; checked: the checked face, pushed
  // when the mouse is also over it; highlighted under the mouse; else (and always when
  // disabled) the normal face. A one-pixel frame around it.
  static COLORREF LombFaceColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) {
    if (!bEnabled) return clrBack2;
    if (bPressed) return clrBackPushed2;
    if (bChecked) return bSelected ? clrBackPushed2 : clrChecked2;
    return bSelected ? clrBackHilite2 : clrBack2;
  }
  static void DrawLombButton(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) {
    if (pDC == nullptr || rc.IsRectEmpty()) return;
    pDC->FillSolidRect(rc, LombFaceColor(bSelected, bPressed, bEnabled, bChecked));
    pDC->Draw3dRect(rc, clrFrame2, clrFrame2);
  }

  void DrawButtonBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) override {
    DrawLombButton(pDC, rc, bSelected, bPressed, bEnabled, bChecked);
  }
  COLORREF GetFaceColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) const override {
    return LombFaceColor(bSelected, bPressed, bEnabled, bChecked);
  }
};
