// The busy animation of the session's waiting dialogs (the trade-data query, the login-time
// data refresh, the trade-service start-up): a row of cells in which one dark cell, with a
// fading tail of two, runs from left to right and starts again, one cell per frame; a stopped
// control shows its cells without the runner. The control steps on a timer of its own window,
// so it keeps moving while its dialog's modal loop pumps messages and never blocks the UI
// thread. It is subclassed over a static placeholder of the dialog template.
#pragma once

#include "platform/mfc/CDC.h"
#include "platform/mfc/CStatic.h"

class CAnimProgressCtrl : public CStatic {
 public:
  // nFrames cells (at least 1); dwFlags is kept for the callers' templates and changes nothing.
  CAnimProgressCtrl(int nFrames, DWORD dwFlags);
  ~CAnimProgressCtrl() override;

  // Milliseconds between two frames; read when the animation starts.
  int m_nInterval = 100;

  // Starts at frame 0. Before the window exists the start is remembered and the timer set when
  // the control is subclassed. FALSE when the window cannot take a timer.
  BOOL Start();
  void Stop();
  BOOL IsRunning() const { return m_bRunning; }
  int GetFrame() const { return m_nFrame; }
  int GetFrameCount() const { return m_nFrames; }
  DWORD GetFlags() const { return m_dwFlags; }
  // One frame forward (the timer's step), wrapping after the last.
  void Step();

  // Draws the current frame into rc of pDC.
  void Paint(CDC* pDC, const RECT& rc);
  // The cell rectangle of frame i inside rc.
  CRect CellRect(const RECT& rc, int i) const;

  static constexpr COLORREF kIdle = RGB(212, 222, 236);
  static constexpr COLORREF kLit = RGB(40, 80, 160);
  static constexpr COLORREF kTail1 = RGB(100, 135, 195);
  static constexpr COLORREF kTail2 = RGB(160, 180, 215);
  static constexpr UINT_PTR kTimerId = 1;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL ArmTimer();

  int m_nFrames;
  DWORD m_dwFlags;
  int m_nFrame = 0;
  BOOL m_bRunning = FALSE;
  BOOL m_bTimer = FALSE;
};
