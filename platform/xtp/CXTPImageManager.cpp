#include "platform/xtp/CXTPImageManager.h"

CXTPImageManager::CXTPImageManager() = default;

CXTPImageManager::~CXTPImageManager() {
  if (m_bOwns && m_hImageList) ImageList_Destroy(m_hImageList);
}

DWORD CXTPImageManager::InternalRelease() {
  DWORD n = --m_dwRef;
  if (n == 0) delete this;
  return n;
}

BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, int cx, COLORREF clrMask) {
  HIMAGELIST h = ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDBitmap), cx, 1, clrMask);
  if (!h) return FALSE;
  if (m_bOwns && m_hImageList) ImageList_Destroy(m_hImageList);
  m_hImageList = h;
  m_bOwns = TRUE;
  return TRUE;
}

void CXTPImageManager::SetImageList(HIMAGELIST hImageList) {
  if (m_bOwns && m_hImageList) ImageList_Destroy(m_hImageList);
  m_hImageList = hImageList;
  m_bOwns = FALSE;
}

int CXTPImageManager::GetCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }

CSize CXTPImageManager::GetIconSize() const {
  int cx = 0, cy = 0;
  if (m_hImageList) ImageList_GetIconSize(m_hImageList, &cx, &cy);
  return CSize(cx, cy);
}

BOOL CXTPImageManager::Draw(CDC* pDC, int nIndex, CPoint pt) const {
  if (!pDC || !m_hImageList || nIndex < 0 || nIndex >= GetCount()) return FALSE;
  return ImageList_Draw(m_hImageList, nIndex, pDC->GetSafeHdc(), pt.x, pt.y, ILD_TRANSPARENT);
}
