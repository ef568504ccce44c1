/*
 * Creates the combo box window, copies item text into a CString, and hands owner-draw messages
 * reflected by the parent to virtual hooks. The hooks here do nothing, so a derived class
 * overrides the ones its styles call for.
 */
#include "platform/mfc/CComboBox.h"

#include <strings.h>
#include <algorithm>
#include <string>

IMPLEMENT_DYNCREATE(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_COMBOBOXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int len = GetLBTextLen(nIndex);
  if (len == CB_ERR) {
    rString.Empty();
    return;
  }
  // The length leaves out the terminating null: "first" gives 5, and GetBufferSetLength provides
  // the sixth character that the control writes.
  GetLBText(nIndex, rString.GetBufferSetLength(len));
  rString.ReleaseBuffer(len);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    case WM_COMPAREITEM: {
      int r = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      // Comparison is the one case here with an answer to hand back, and pResult may be null.
      if (pResult) *pResult = r;
      break;
    }
    case WM_DELETEITEM: DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break;
    default: return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  return TRUE;
}
