// Edit controls of the dialogs and panes.
//
// CNumEdit takes only a number: digits, one decimal point (unless SetDecimals(0)) with at most
// the set number of decimals, and a leading minus sign when negatives are allowed. Typed
// characters that would break that are refused with a beep; pasted text that is no such number
// is refused whole.
//
// CFocusEdit selects its whole text when it gets the focus, also by a click, so typing
// replaces the old value (the price boxes).
//
// CBalloonEdit can show a balloon under itself: a title and a text in a pop-up window that goes
// after a time, at the next key or when the edit loses the focus (the password boxes' hints).
#pragma once
#include "platform/mfc/CEdit.h"

class CNumEdit : public CEdit {
  DECLARE_DYNAMIC(CNumEdit)
 public:
  void SetAllowNegative(BOOL bAllow) { m_bNegative = bAllow; }
  // -1: any number of decimals.
  void SetDecimals(int nDecimals) { m_nDecimals = nDecimals; }
  // Whether the text would be accepted.
  BOOL IsValidText(LPCSTR szText) const;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnPaste(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bNegative = TRUE;
  int m_nDecimals = -1;
};

class CFocusEdit : public CEdit {
  DECLARE_DYNAMIC(CFocusEdit)
 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bSelectOnUp = false;
};

class CBalloonEdit : public CEdit {
  DECLARE_DYNAMIC(CBalloonEdit)
 public:
  CBalloonEdit();
  ~CBalloonEdit() override;
  // Shows the balloon for nMilliseconds (0: until a key or the focus leaves).
  BOOL ShowBalloon(LPCSTR szTitle, LPCSTR szText, UINT nMilliseconds);
  void HideBalloon();
  HWND GetBalloon() const { return m_hBalloon; }
  // A tip of its own: once it has a content the edit shows it each time it takes the focus, for
  // the time-out set (0: until a key or the focus leaves).
  void SetContent(LPCSTR szText) { m_strContent = szText ? szText : ""; }
  void SetTitle(LPCSTR szTitle) { m_strTipTitle = szTitle ? szTitle : ""; }
  void SetTimeout(UINT nMilliseconds) { m_nTimeout = nMilliseconds; }

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  HWND m_hBalloon = nullptr;
  CString m_strTitle, m_strText;
  CString m_strContent, m_strTipTitle;
  UINT m_nTimeout = 0;
};
