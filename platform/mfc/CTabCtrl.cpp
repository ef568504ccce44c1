/*
 * Holds the parts of the tab control wrapper that need more than a one-line message: creation,
 * conversion between handles and objects, item insertion and owner drawing. The text overloads of
 * InsertItem build a TCITEM and pass it to the overload that sends the message.
 */
#include "platform/mfc/CTabCtrl.h"

#include "platform/mfc/CImageList.h"
#include "platform/mfc/CToolTipCtrl.h"

#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROLA, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTabCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // WS_CHILD is added here, whereas Create passes the caller's style on unchanged.
  return CWnd::CreateEx(dwExStyle, WC_TABCONTROLA, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  HIMAGELIST h = pImageList ? pImageList->GetSafeHandle() : nullptr;
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(h))));
}

CSize CTabCtrl::SetItemSize(CSize size) {
  DWORD r = (DWORD)SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  // The reply packs the previous width in the low word and the height in the high word: 0x00140060
  // means 96 by 20.
  return CSize((short)LOWORD(r), (short)HIWORD(r));
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0); }

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
  TCITEM item = {};
  // The mask tells the control which fields count, so the shorter overloads can pass 0 for those
  // they leave out.
  item.mask = nMask;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(nItem, &item);
}

CToolTipCtrl* CTabCtrl::GetToolTips() const {
  HWND h = reinterpret_cast<HWND>(SendMessage(TCM_GETTOOLTIPS));
  return h ? static_cast<CToolTipCtrl*>(CWnd::FromHandle(h)) : nullptr;
}

void CTabCtrl::SetToolTips(CToolTipCtrl* pWndTip) {
  SendMessage(TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(pWndTip ? pWndTip->GetSafeHwnd() : nullptr));
}

// Does nothing by default; a derived class overrides it to paint its owner-drawn tabs.
void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // TRUE marks the message as handled; pResult is not written on this path.
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}
