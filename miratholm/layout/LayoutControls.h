// Two small controls: CDropDownIconButton, the View button of the file dialogs (an icon button
// with a small down arrow at its right end, repainted on hover, focus and colour changes), and
// CLinkLabel, one line of centred text that in link mode shows the hand cursor and an underline
// while the mouse is over it and reports a click to its parent as message 0x473 (WPARAM the
// control id, LPARAM the control); outside link mode a click reaches the parent as a left-button
// press at the label's own coordinates.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CStatic.h"

constexpr UINT kMsgLinkLabelClicked = 0x473;

class CDropDownIconButton : public CGoxIconButton {
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // The arrow in the right 12 pixels of rect: tip at (right - 6, centre), three rows above it.
  static void DrawArrow(HDC dc, const RECT& rect);

 protected:
  afx_msg void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()
};

class CLinkLabel : public CStatic {
 public:
  BOOL m_bHover = FALSE;
  BOOL m_bLinkMode = TRUE;

  void SetText(const CString& text) { m_strText = text; }
  void SetBackColor(COLORREF color) { m_crBack = color; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  void SetLinkColor(COLORREF color) { m_crLink = color; }
  int GetTrackRequests() const { return m_nTrackRequests; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg virtual void OnMouseMove(UINT flags, CPoint pt);
  afx_msg void OnMouseLeave();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strText;
  COLORREF m_crBack = RGB(255, 255, 255);
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crLink = RGB(0, 0, 255);
  int m_nTrackRequests = 0;
};
