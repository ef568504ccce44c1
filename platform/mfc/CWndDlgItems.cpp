// A window's dialog items.
#include "platform/mfc/CWnd.h"

#include <climits>
#include <cstdio>

// ---- Dialog items -----------------------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { SendDlgItemMessage(nIDButton, BM_SETCHECK, nCheck, 0); }
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    SendDlgItemMessage(id, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
}
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
    HWND h = ::GetDlgItem(m_hWnd, id);
    if (h != nullptr && ::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED) return id;
  }
  return 0;
}
UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  HWND h = ::GetDlgItem(m_hWnd, nIDButton);
  return h != nullptr ? (UINT)::SendMessageA(h, BM_GETCHECK, 0, 0) : 0;
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  if (lpTrans != nullptr) *lpTrans = FALSE;
  char text[64];
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h == nullptr) return 0;
  int n = ::GetWindowTextA(h, text, (int)sizeof(text));
  if (n <= 0) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (bSigned && *p == '-') {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (unsigned)(*p - '0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0') return 0;
  if (bSigned) {
    if (negative ? value > (unsigned long long)INT_MAX + 1 : value > (unsigned long long)INT_MAX) return 0;
    if (lpTrans != nullptr) *lpTrans = TRUE;
    return negative ? (UINT)(-(long long)value) : (UINT)value;
  }
  if (lpTrans != nullptr) *lpTrans = TRUE;
  return (UINT)value;
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h == nullptr) {
    if (lpStr != nullptr && nMaxCount > 0) *lpStr = '\0';
    return 0;
  }
  return ::GetWindowTextA(h, lpStr, nMaxCount);
}
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h == nullptr) return 0;
  CWnd tmp(h);
  tmp.GetWindowText(rString);
  tmp.m_hWnd = nullptr;
  return rString.GetLength();
}
LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  return h != nullptr ? ::SendMessageA(h, message, wParam, lParam) : 0;
}
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
  char text[16];
  if (bSigned) std::snprintf(text, sizeof(text), "%d", (int)nValue);
  else std::snprintf(text, sizeof(text), "%u", nValue);
  SetDlgItemText(nID, text);
}
void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
  HWND h = ::GetDlgItem(m_hWnd, nID);
  if (h != nullptr) ::SetWindowTextA(h, lpszString);
}
