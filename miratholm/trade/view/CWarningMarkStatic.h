// The main frame's warning mark: a 24 x 24 owner-painted static on the symbol toolbar that shows
// a blinking red "！" while at least one warning notice of the quote-data service is active (when
// the system parameter MiniWarningMsg asks for the frames' own marks in place of the banner). A
// click opens the quote connection's communication log, where the warnings are written.
#pragma once
#include <functional>
#include <set>

#include "platform/mfc/CStatic.h"

class CXTPControl;

class CWarningMarkStatic : public CStatic {
 public:
  enum State { kHidden = 0, kBlinkA = 1, kBlinkB = 2, kHovered = 3, kSteady = 4 };
  static constexpr UINT_PTR kBlinkTimer = 1000;
  static constexpr UINT kBlinkMs = 500;
  static constexpr int kBlinkPhases = 10;

  CWarningMarkStatic();
  ~CWarningMarkStatic() override;

  // The toolbar control that carries the mark: shown and hidden with it. NULL is ignored.
  void SetBarControl(CXTPControl* control);
  // A warning notice of the kind started (active) or ended. A start shows the mark only while
  // the mini-warning parameter is on; an end is always taken, and the last one hides the mark.
  void OnNotice(int kind, BOOL active);
  void HideMark();

  // The mini-warning parameter (default: the system parameter MiniWarningMsg) and what a click
  // does (default: the frame shows the quote connection's communication log, command 1924).
  std::function<BOOL()> m_miniWarning;
  std::function<void()> m_onClick;

  int GetState() const { return m_nState; }
  int GetCountdown() const { return m_nCountdown; }
  const std::set<int>& GetKinds() const { return m_kinds; }
  // The colours of a state: background and text (the text equals the background: none drawn).
  static void StateColors(int state, COLORREF* back, COLORREF* text);
  // One step of the blink timer (what WM_TIMER 1000 does).
  void Blink();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseHover(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowBarControl(BOOL show);
  std::set<int> m_kinds;
  CXTPControl* m_pBarControl = nullptr;
  int m_nState = kHidden;
  int m_nCountdown = 0;
};
