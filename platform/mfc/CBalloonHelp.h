// CBalloonHelp: a small pop-up of help text in a speech balloon: a bold title over a body
// text, in a rounded box whose tail points at an anchor point of its parent window. It shows
// without taking the activation, closes itself when its time-out runs out or when it is
// clicked, and is owned by whoever made it (closing destroys the window, never the object).
#pragma once

#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"

class CBalloonHelp : public CWnd {
 public:
  // The timer that ends a balloon whose time-out is set.
  static constexpr UINT_PTR kTimeoutTimer = 1;
  // The tail's height and the box's corner, margin and line gap, in pixels.
  static constexpr int kTail = 12, kCorner = 10, kMargin = 6, kGap = 2;

  CBalloonHelp() = default;
  ~CBalloonHelp() override;

  // Colours of the box and of its frame and texts; the system's tool-tip colours unless set.
  void SetBackgroundColor(COLORREF color) { m_background = color; }
  void SetForegroundColor(COLORREF color) { m_foreground = color; }
  // Milliseconds until the balloon closes itself; 0 keeps it open.
  void SetTimeout(UINT ms) { m_timeout = ms; }
  COLORREF GetBackgroundColor() const { return m_background; }
  COLORREF GetForegroundColor() const { return m_foreground; }
  UINT GetTimeout() const { return m_timeout; }

  // Shows the balloon with the tail's tip at anchor (parent client coordinates): the box above
  // and right of it, moved below or left where the screen's work area ends. options: none are
  // known yet (0); url: a link the body would open (kept, not shown); a time-out above 0 replaces
  // the one set; icon: drawn before the title when given. FALSE without a parent window or
  // when the window cannot be made.
  BOOL Create(const CString& title, const CString& content, const CPoint& anchor, UINT options, CWnd* parent,
              const CString& url = CString(), UINT timeout = 0, HICON icon = nullptr);

  const CString& GetTitle() const { return m_title; }
  const CString& GetContent() const { return m_content; }
  // The anchor in screen coordinates and whether the box hangs below it (no room above).
  CPoint GetAnchor() const { return m_anchor; }
  BOOL IsBelowAnchor() const { return m_below; }
  // The box within the window (the rest is the tail).
  CRect GetBoxRect() const { return m_box; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // The title's and the body's text sizes and the box they need.
  CSize Measure(CDC* dc, CSize* titleSize, CSize* bodySize);
  void MakeFonts();

  CString m_title, m_content, m_url;
  COLORREF m_background = ::GetSysColor(COLOR_INFOBK);
  COLORREF m_foreground = ::GetSysColor(COLOR_INFOTEXT);
  UINT m_timeout = 0;
  HICON m_icon = nullptr;
  CPoint m_anchor;
  BOOL m_below = FALSE;
  BOOL m_left = FALSE;
  CRect m_box;
  CFont m_titleFont, m_bodyFont;
};
