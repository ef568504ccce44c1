/*
 * Wraps an image list handle with single ownership and forwards image operations to the ImageList_
 * functions. Create passes its new list to Attach, and the destructor destroys whatever is still
 * held unless Detach has released it. FromHandle serves non-owning wrappers from one locked map
 * shared by all threads, and DeleteTempMap must clear their handles before freeing them.
 */
#include "platform/mfc/CImageList.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

// Temporary wrappers by handle. They never own their list, so dropping them only frees memory.
struct TempMap {
  // Guards the map only; a wrapper returned by FromHandle is used outside the lock.
  std::mutex lock;
  std::map<HIMAGELIST, std::unique_ptr<CImageList>> map;
};
TempMap& Temps() {
  static TempMap t;
  return t;
}

// Lets callers pass a null CBitmap, for instance when adding an image without a mask.
HBITMAP BitmapOf(CBitmap* b) { return b ? static_cast<HBITMAP>(*b) : nullptr; }

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Attach(ImageList_LoadImageA(nullptr, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, 0));
}

// Unlike CGdiObject::Attach, this refuses when a list is already held, even the same one; call
// Detach or DeleteImageList first.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // A wrapper holds one list: attaching over a held one would leak it.
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach empties the wrapper before the list is destroyed, so a second call, or the destructor
  // afterwards, finds nothing to destroy.
  return ImageList_Destroy(Detach());
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) {
  if (!hImageList) return nullptr;
  TempMap& t = Temps();
  std::lock_guard<std::mutex> g(t.lock);
  // Indexing inserts an empty slot for a handle not seen before, which is filled just below; a
  // known handle yields its existing wrapper.
  std::unique_ptr<CImageList>& p = t.map[hImageList];
  if (!p) {
    p = std::make_unique<CImageList>();
    p->m_hImageList = hImageList;
  }
  return p.get();
}

void CImageList::DeleteTempMap() {
  TempMap& t = Temps();
  std::lock_guard<std::mutex> g(t.lock);
  // The CImageList destructor would otherwise destroy each wrapped list when the map is cleared.
  for (auto& [h, p] : t.map) p->m_hImageList = nullptr;  // not theirs to destroy
  t.map.clear();
}

int CImageList::GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
BOOL CImageList::SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
BOOL CImageList::GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, BitmapOf(pbmImage), BitmapOf(pbmMask));
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, BitmapOf(pbmImage), crMask);
}
int CImageList::Add(HBITMAP hbmImage, HBITMAP hbmMask) { return ImageList_Add(m_hImageList, hbmImage, hbmMask); }
// Index -1 tells ImageList_ReplaceIcon to append, while Replace passes a real index to the same
// function.
int CImageList::Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Replace(m_hImageList, nImage, BitmapOf(pbmImage), BitmapOf(pbmMask));
}
int CImageList::Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
BOOL CImageList::Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
COLORREF CImageList::SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
HICON CImageList::ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  if (!pDC) return FALSE;
  return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}
