/*
 * Drives a header control by sending it HDM_ messages and casting the replies back to typed
 * results. Items, layout and the current image list are held by the control's window, so Create or
 * another way of setting m_hWnd has to come before the other methods. Image lists cross the
 * boundary as raw handles and come back through CImageList::FromHandle.
 */
#include "platform/mfc/CHeaderCtrl.h"

#include "platform/mfc/CImageList.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CHeaderCtrl, CWnd)

CHeaderCtrl::~CHeaderCtrl() { DestroyWindow(); }

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_HEADERA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0)); }
// Returns the control's reply, which is the new item's index, or -1 on failure.
int CHeaderCtrl::InsertItem(int nPos, HDITEM* phdi) {
  return static_cast<int>(::SendMessageA(m_hWnd, HDM_INSERTITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(phdi)));
}
BOOL CHeaderCtrl::DeleteItem(int nPos) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_DELETEITEM, static_cast<WPARAM>(nPos), 0));
}
BOOL CHeaderCtrl::GetItem(int nPos, HDITEM* pHeaderItem) const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_GETITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}
BOOL CHeaderCtrl::SetItem(int nPos, HDITEM* pHeaderItem) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_SETITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
}
BOOL CHeaderCtrl::Layout(HDLAYOUT* pHeaderLayout) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(pHeaderLayout)));
}
BOOL CHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, HDM_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}
int CHeaderCtrl::HitTest(LPHDHITTESTINFO pHeaderHitTestInfo) {
  return static_cast<int>(::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(pHeaderHitTestInfo)));
}
// A null pImageList sends a null handle, which removes the current list. The result wraps the
// previous list, or is null if there was none, and does not own it.
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
  HIMAGELIST h = pImageList ? pImageList->GetSafeHandle() : nullptr;
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(h))));
}
CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, HDM_GETIMAGELIST, 0, 0)));
}
