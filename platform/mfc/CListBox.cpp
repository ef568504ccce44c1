/*
 * Implements the list box wrapper's calls that need more than a one-line message. The outgoing
 * ones pack their arguments into LB_ messages and unpack the answer. Notifications run the other
 * way: OnChildNotify decodes what the parent reflects and calls a virtual handler, whose defaults
 * here do nothing or answer neutrally.
 */
#include "platform/mfc/CListBox.h"

#include <strings.h>
#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTBOXA, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int len = GetTextLen(nIndex);
  // An index with no item must be caught here: LB_ERR is negative and cannot serve as a buffer
  // length.
  if (len == LB_ERR) {
    rString.Empty();
    return;
  }
  GetText(nIndex, rString.GetBufferSetLength(len));
  rString.ReleaseBuffer(len);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  DWORD r = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  bOutside = HIWORD(r) != 0;
  // The reply carries both answers: 0x00010004 means item 4 is nearest and the point lies outside.
  return LOWORD(r);
}

// The order of the two indexes carries the direction: for items 2 to 5, selecting sends (2, 5) and
// deselecting sends (5, 2).
int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
  if (bSelect) return (int)SendMessage(LB_SELITEMRANGEEX, nFirstItem, nLastItem);
  return (int)SendMessage(LB_SELITEMRANGEEX, nLastItem, nFirstItem);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}
// -1 tells the control to carry on with its default key handling.
int CListBox::VKeyToItem(UINT, UINT) { return -1; }
int CListBox::CharToItem(UINT, UINT) { return -1; }

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
    case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
    case WM_COMPAREITEM: {
      int r = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
      // Only the compare and key cases have an answer to hand back; the others leave *pResult
      // untouched.
      if (pResult) *pResult = r;
      break;
    }
    case WM_DELETEITEM: DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break;
    case WM_VKEYTOITEM: {
      int r = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
      if (pResult) *pResult = r;
      break;
    }
    case WM_CHARTOITEM: {
      int r = CharToItem(LOWORD(wParam), HIWORD(wParam));
      if (pResult) *pResult = r;
      break;
    }
    default: return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  return TRUE;
}
