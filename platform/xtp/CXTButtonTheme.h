// CXTButtonTheme: the look of a button's face in each of its states, drawn by a button that was
// given the theme in place of its own plain face. The standard theme paints the button-face
// colour with a raised edge at rest, a sunken edge while pressed or checked, and the highlight
// colour under the mouse; a disabled button keeps the plain raised face. A theme subclass draws
// other faces. UI thread only.
#pragma once
#include "platform/mfc/afxwin.h"

class CXTButtonTheme {
 public:
  CXTButtonTheme() = default;
  virtual ~CXTButtonTheme() = default;
  CXTButtonTheme(const CXTButtonTheme&) = delete;
  CXTButtonTheme& operator=(const CXTButtonTheme&) = delete;

  // The face and edge within rc: bSelected the mouse is over it, bPressed it is held down,
  // bChecked it stays pushed in.
  virtual void DrawButtonBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked);
  // The face colour the standard theme paints in that state.
  virtual COLORREF GetFaceColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked) const;
  // Whether an icon moves with the press (on by default).
  void EnableIconAnimation(BOOL bAnimate) { m_bAnimateIcon = bAnimate; }
  BOOL IsIconAnimated() const { return m_bAnimateIcon; }

 private:
  BOOL m_bAnimateIcon = TRUE;
};
