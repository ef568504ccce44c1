// The toolkit's image manager: the icons of report items and columns (and of command bars),
// looked up by index. It draws from an image list; shared between controls by reference count
// (created with one reference).
#pragma once

#include <atomic>
#include <map>
#include <vector>

#include "platform/mfc/afxwin.h"

class CImageList;

class CXTPImageManager : public CCmdTarget {
 public:
  CXTPImageManager();
  ~CXTPImageManager() override;

  DWORD InternalAddRef() { return ++m_dwRef; }
  DWORD InternalRelease();

  // Icons cut from a bitmap resource, cx pixels wide each, clrMask transparent.
  BOOL SetIcons(UINT nIDBitmap, int cx, COLORREF clrMask);
  // Draws from the caller's list (which must outlive the manager's use of it).
  void SetImageList(HIMAGELIST hImageList);
  HIMAGELIST GetImageList() const { return m_hImageList; }
  // Icons of commands: image i of the bitmap (szIcon each, clrMask transparent) for pCommands[i]
  // (an id 0 skips its image).
  BOOL SetIcons(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize szIcon, COLORREF clrMask);
  BOOL SetIcons(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon, COLORREF clrMask);
  // The image of a command, or -1.
  int GetImageIndex(UINT nCommand) const;
  int GetCount() const;
  CSize GetIconSize() const;
  // A disabled picture is drawn faded, half the face colour.
  BOOL Draw(CDC* pDC, int nIndex, CPoint pt, BOOL bDisabled = FALSE) const;
  // Whether the bitmap resource carries an alpha channel of its own (a 32-bit image whose
  // alpha is not empty); FALSE when it is missing or cannot be read.
  static BOOL IsAlphaBitmapResource(UINT nIDResource);

 private:
  std::atomic<DWORD> m_dwRef{1};
  HIMAGELIST m_hImageList = nullptr;
  BOOL m_bOwns = FALSE;
  std::map<UINT, int> m_commands;
};
