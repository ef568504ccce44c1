// The toolkit's hyperlink: a static control drawn as an underlined link in its colours (link,
// visited, hover) with the hand cursor. A click tells the parent (WM_COMMAND with the control's
// id and STN_CLICKED) and, when shell opening is on and an address is set, opens the address.
#pragma once

#include "platform/mfc/CStatic.h"

class CXTHyperLink : public CStatic {
  DECLARE_DYNAMIC(CXTHyperLink)
 public:
  CXTHyperLink();
  ~CXTHyperLink() override;

  void SetURL(LPCTSTR lpszURL) { m_strURL = lpszURL ? lpszURL : ""; }
  CString GetURL() const { return m_strURL; }
  void SetColors(COLORREF clrLink, COLORREF clrVisited, COLORREF clrHover, BOOL bRedraw = TRUE);
  void SetUnderline(BOOL bUnderline = TRUE);
  void SetVisited(BOOL bVisited = TRUE);
  BOOL IsVisited() const { return m_bVisited; }
  // Off: a click only tells the parent.
  void EnableShellExecute(BOOL bEnable) { m_bShellExecute = bEnable; }
  BOOL IsHovering() const { return m_bHover; }
  // The colour the text is drawn in now.
  COLORREF GetCurrentColor() const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void Draw(CDC* pDC);

  CString m_strURL;
  COLORREF m_clrLink = RGB(0, 0, 0xEE), m_clrVisited = RGB(0x55, 0x1A, 0x8B), m_clrHover = RGB(0xFF, 0, 0);
  BOOL m_bUnderline = TRUE;
  BOOL m_bVisited = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bShellExecute = TRUE;
  CFont m_fontUnderline;
};
