// CUnassignedPaneWnd: the pane of mode 0, a tab whose mode is not chosen yet. It shows the mode's
// name as a button in its middle whose frame blinks once a second (raised, then sunken), at the
// largest of 10, 20 and 32 points that keeps the name within two thirds of the width; a click or
// Enter asks the pane frame for the pane set-up wizard (command 6102). It needs no market data.
// UI thread only.
#pragma once
#include "miratholm/layout/CPaneWnd.h"

class CUnassignedPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CUnassignedPaneWnd)

 public:
  static constexpr UINT kBlinkTimer = 1;
  static constexpr UINT kCmdModeWizard = 6102;

  void Draw(CDC* dc) override;
  void Paint(CDC* dc, int scale) override;
  // Paints the whole face: the background, the name and the button frame.
  virtual void DrawFace(CDC* dc);
  // The font size for the current width, measured on dc (a client DC when NULL); 0 without a
  // settings set.
  int CalcFontSize(CDC* dc);
  // Posts the wizard command to the frame while the frame is its page's focused frame and shows
  // mode 0.
  void RequestModeWizard();
  int BlinkState() const { return m_nBlink; }
  int CachedFontSize() const { return m_nFontSize; }
  CString ModeName();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnColorsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnFacesChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nBlink = 0;
  int m_nFontSize = 0;
};

void RegisterUnassignedPaneMode();
