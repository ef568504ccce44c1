/*
 * Keeps icons in one first image list and in further sets keyed by state and width, each with its
 * own map from command to image index. The SetIcons overloads fill these stores: those taking a
 * resource id load the bitmap and hand it to those taking a handle. DrawIcon and the per-command
 * GetIconSize look pictures up through Find, widening the search step by step, while Draw works by
 * index on the first list alone. m_bOwns records whether the first list must be destroyed here;
 * the further sets are always owned.
 */
#include "platform/xtp/CXTPImageManager.h"

CXTPImageManager::CXTPImageManager() = default;

// A list given through SetImageList belongs to the caller and is left alone.
CXTPImageManager::~CXTPImageManager() {
  if (m_bOwns && m_hImageList) ImageList_Destroy(m_hImageList);
  for (auto& [key, set] : m_sets)
    if (set.list) ImageList_Destroy(set.list);
}

DWORD CXTPImageManager::InternalRelease() {
  // The new count is kept in a local because the member is gone once the object deletes itself.
  DWORD n = --m_dwRef;
  if (n == 0) delete this;
  return n;
}

BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, int cx, COLORREF clrMask) {
  // Loaded before the old list is destroyed, so a failed load leaves the present icons as they
  // were.
  HIMAGELIST h = ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDBitmap), cx, 1, clrMask);
  if (!h) return FALSE;
  if (m_bOwns && m_hImageList) ImageList_Destroy(m_hImageList);
  m_hImageList = h;
  m_bOwns = TRUE;
  return TRUE;
}

BOOL CXTPImageManager::IsAlphaBitmapResource(UINT nIDResource) {
  auto* h = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!h) return FALSE;
  BITMAP bm = {};
  BOOL alpha = FALSE;
  // At 32 bits a row has no padding, so width times height DWORDs hold the whole image: 16 x 16
  // pixels are 256 DWORDs, 1024 bytes.
  if (::GetObject(h, sizeof(bm), &bm) && bm.bmBitsPixel == 32 && bm.bmWidth > 0 && bm.bmHeight > 0) {
    // The bitmap loader keeps an image's alpha only when it has one; others read 0 there.
    std::vector<DWORD> px(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    const LONG bytes = static_cast<LONG>(px.size() * sizeof(DWORD));
    // A partial read is not judged; the answer then stays FALSE. Otherwise one pixel with a
    // non-zero top byte is enough.
    if (::GetBitmapBits(h, bytes, px.data()) == bytes)
      for (DWORD p : px)
        if (p >> 24) {
          alpha = TRUE;
          break;
        }
  }
  ::DeleteObject(h);
  return alpha;
}

// Drops an owned list before borrowing the new one; NULL leaves the manager without a first list.
void CXTPImageManager::SetImageList(HIMAGELIST hImageList) {
  if (m_bOwns && m_hImageList) ImageList_Destroy(m_hImageList);
  m_hImageList = hImageList;
  m_bOwns = FALSE;
}

int CXTPImageManager::GetCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }

// Without a first list the size is (0, 0), which callers take as no size known.
CSize CXTPImageManager::GetIconSize() const {
  int cx = 0, cy = 0;
  if (m_hImageList) ImageList_GetIconSize(m_hImageList, &cx, &cy);
  return CSize(cx, cy);
}

BOOL CXTPImageManager::Draw(CDC* pDC, int nIndex, CPoint pt, BOOL bDisabled) const {
  if (!pDC || !m_hImageList || nIndex < 0 || nIndex >= GetCount()) return FALSE;
  if (bDisabled)
    return ImageList_DrawEx(m_hImageList, nIndex, pDC->GetSafeHdc(), pt.x, pt.y, 0, 0, CLR_NONE, ::GetSysColor(COLOR_3DFACE),
                            ILD_TRANSPARENT | ILD_BLEND50);
  return ImageList_Draw(m_hImageList, nIndex, pDC->GetSafeHdc(), pt.x, pt.y, ILD_TRANSPARENT);
}

BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize szIcon, COLORREF clrMask) {
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDBitmap), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return FALSE;
  BOOL ok = SetIcons(bmp, pCommands, nCount, szIcon, clrMask);
  ::DeleteObject(bmp);
  // The bitmap can go as soon as the icons are added, since an image list keeps its own copy of
  // the pixels.
  return ok;
}

BOOL CXTPImageManager::SetIcons(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon, COLORREF clrMask) {
  if (!hBitmap || !pCommands || nCount <= 0 || szIcon.cx <= 0 || szIcon.cy <= 0) return FALSE;
  // Icons of another size than the first set's go beside it rather than being cut to its size.
  if (m_hImageList && m_bOwns && GetIconSize() != szIcon) return SetIcons(hBitmap, pCommands, nCount, szIcon, xtpImageNormal, clrMask);
  // The list is missing or borrowed here. A borrowed one is not added to but replaced by a list of
  // the manager's own, and needs no destroying.
  if (!m_hImageList || !m_bOwns) {
    m_hImageList = ImageList_Create(szIcon.cx, szIcon.cy, ILC_COLOR24 | ILC_MASK, nCount, 4);
    m_bOwns = TRUE;
    if (!m_hImageList) return FALSE;
  }
  // The count before adding is the index of the first new image. With 5 images present, a bitmap
  // of three and the ids 100, 0, 102, command 100 gets index 5, image 6 belongs to no command and
  // 102 gets 7.
  int first = ImageList_GetImageCount(m_hImageList);
  if (ImageList_AddMasked(m_hImageList, hBitmap, clrMask) < 0) return FALSE;
  int added = ImageList_GetImageCount(m_hImageList) - first;
  // Bounded by both counts, as the bitmap may hold fewer images than there are ids. A command
  // given again moves to its newer image.
  for (int i = 0; i < nCount && i < added; ++i)
    if (pCommands[i] != 0) m_commands[pCommands[i]] = first + i;
  return TRUE;
}

// Knows the first set only; a command whose pictures are all in the further sets gives -1.
int CXTPImageManager::GetImageIndex(UINT nCommand) const {
  auto it = m_commands.find(nCommand);
  return it == m_commands.end() ? -1 : it->second;
}

BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize szIcon, XTPImageState imageState,
                                COLORREF clrMask) {
  HBITMAP bmp = static_cast<HBITMAP>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDBitmap), IMAGE_BITMAP, 0, 0, 0));
  if (!bmp) return FALSE;
  BOOL ok = SetIcons(bmp, pCommands, nCount, szIcon, imageState, clrMask);
  ::DeleteObject(bmp);
  return ok;
}

// Calls the overload without a state, which in turn calls this one for another size. The two
// cannot loop: this one hands over only when there is no first list or the sizes agree, the other
// only when they differ. With a borrowed first list, normal pictures go to a further set and the
// borrowed list stays.
BOOL CXTPImageManager::SetIcons(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon, XTPImageState imageState,
                                COLORREF clrMask) {
  if (!hBitmap || !pCommands || nCount <= 0 || szIcon.cx <= 0 || szIcon.cy <= 0) return FALSE;
  // The normal pictures of the first set's size (or of the first set there is) are that set.
  if (imageState == xtpImageNormal && (!m_hImageList || (m_bOwns && GetIconSize() == szIcon)))
    return SetIcons(hBitmap, pCommands, nCount, szIcon, clrMask);
  IconSet& set = m_sets[{static_cast<int>(imageState), static_cast<int>(szIcon.cx)}];
  // The map entry exists even if this creation fails; its command map is then empty, so Find
  // passes over it, and the next call tries again.
  if (!set.list) set.list = ImageList_Create(szIcon.cx, szIcon.cy, ILC_COLOR24 | ILC_MASK, nCount, 4);
  if (!set.list) return FALSE;
  int first = ImageList_GetImageCount(set.list);
  if (ImageList_AddMasked(set.list, hBitmap, clrMask) < 0) return FALSE;
  int added = ImageList_GetImageCount(set.list) - first;
  for (int i = 0; i < nCount && i < added; ++i)
    if (pCommands[i] != 0) set.commands[pCommands[i]] = first + i;
  return TRUE;
}

// A cx of 0 or less accepts any width. *pIndex is written only when a list is returned.
HIMAGELIST CXTPImageManager::Find(UINT nCommand, XTPImageState state, int cx, int* pIndex) const {
  const bool firstSetFits = m_hImageList && (cx <= 0 || GetIconSize().cx == cx);
  if (state == xtpImageNormal && firstSetFits) {
    auto it = m_commands.find(nCommand);
    if (it != m_commands.end()) {
      *pIndex = it->second;
      return m_hImageList;
    }
  }
  // The map is ordered by state, then width, so when any width will do the narrowest set holding
  // the command wins.
  for (const auto& [key, set] : m_sets) {
    if (key.first != static_cast<int>(state) || (cx > 0 && key.second != cx)) continue;
    auto it = set.commands.find(nCommand);
    if (it != set.commands.end()) {
      *pIndex = it->second;
      return set.list;
    }
  }
  return nullptr;
}

BOOL CXTPImageManager::HasIcon(UINT nCommand) const {
  if (m_commands.count(nCommand)) return TRUE;
  for (const auto& [key, set] : m_sets)
    if (set.commands.count(nCommand)) return TRUE;
  return FALSE;
}

BOOL CXTPImageManager::DrawIcon(CDC* pDC, UINT nCommand, CPoint pt, CSize szWanted, XTPImageState imageState) const {
  if (!pDC) return FALSE;
  // Without a wanted width the first set's is used; if there is no first set either, cx is 0 and
  // any width matches.
  const int cx = szWanted.cx > 0 ? szWanted.cx : GetIconSize().cx;
  int index = -1;
  // Width counts for more than state. For a hot icon wanted at 32, with normal and hot pictures at
  // 16 and a normal one at 32, the normal 32 is drawn; without that one, the hot 16.
  HIMAGELIST list = Find(nCommand, imageState, cx, &index);
  bool own = list != nullptr;  // a picture of the state itself
  if (!list) list = Find(nCommand, xtpImageNormal, cx, &index);
  if (!list) {
    list = Find(nCommand, imageState, 0, &index);
    own = list != nullptr;
  }
  if (!list) list = Find(nCommand, xtpImageNormal, 0, &index);
  if (!list) return FALSE;
  // Fading is only for a normal picture standing in for a disabled one; a disabled picture of its
  // own is drawn as it is.
  if (imageState == xtpImageDisabled && !own)
    return ImageList_DrawEx(list, index, pDC->GetSafeHdc(), pt.x, pt.y, 0, 0, CLR_NONE, ::GetSysColor(COLOR_3DFACE),
                            ILD_TRANSPARENT | ILD_BLEND50);
  return ImageList_Draw(list, index, pDC->GetSafeHdc(), pt.x, pt.y, ILD_TRANSPARENT);
}

CSize CXTPImageManager::GetIconSize(UINT nCommand, CSize szWanted) const {
  const int cx = szWanted.cx > 0 ? szWanted.cx : GetIconSize().cx;
  int index = -1;
  HIMAGELIST list = Find(nCommand, xtpImageNormal, cx, &index);
  // The wanted size is returned as given, height included, because only the width was matched.
  if (list) return szWanted.cx > 0 ? szWanted : GetIconSize();
  list = Find(nCommand, xtpImageNormal, 0, &index);
  // Commands without a normal picture are measured by their hot one, then by their checked one.
  if (!list) list = Find(nCommand, xtpImageHot, 0, &index);
  if (!list) list = Find(nCommand, xtpImageChecked, 0, &index);
  if (!list) return CSize(0, 0);
  int w = 0, h = 0;
  ImageList_GetIconSize(list, &w, &h);
  return CSize(w, h);
}
