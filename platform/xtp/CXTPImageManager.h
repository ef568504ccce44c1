// The toolkit's image manager: the icons of report items and columns (and of command bars),
// looked up by index. It draws from an image list; shared between controls by reference count
// (created with one reference).
#pragma once

#include <atomic>
#include <map>
#include <vector>

#include "platform/mfc/afxwin.h"

class CImageList;

// The pictures a command may have for its states: the normal one, the one under the pointer (hot)
// and the one while it is checked or pressed (selected).
enum XTPImageState { xtpImageNormal = 0, xtpImageDisabled = 1, xtpImageHot = 2, xtpImageChecked = 3, xtpImagePressed = 4 };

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
  // The same for a state and size of their own: icons of another size than the manager's first
  // set, or of another state, are kept beside it (never cut to its size).
  BOOL SetIcons(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize szIcon, XTPImageState imageState,
                COLORREF clrMask = RGB(255, 0, 255));
  BOOL SetIcons(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon, XTPImageState imageState,
                COLORREF clrMask);
  // Whether the command has a picture (of any size or state).
  BOOL HasIcon(UINT nCommand) const;
  // The size a command's picture is drawn at for the wanted size: that size when a picture of its
  // width exists, else the size of the picture that would be drawn ((0, 0) without one).
  CSize GetIconSize(UINT nCommand, CSize szWanted) const;
  // Draws the command's picture for the state at the wanted size (0, 0: the first set's): the
  // state's picture of that width, else the normal one of that width, else the state's or normal
  // one of another width; a disabled command without a disabled picture shows the normal one
  // faded. FALSE when the command has none.
  BOOL DrawIcon(CDC* pDC, UINT nCommand, CPoint pt, CSize szWanted, XTPImageState imageState = xtpImageNormal) const;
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
  // The sets beside the first one, by (state, width).
  struct IconSet {
    HIMAGELIST list = nullptr;
    std::map<UINT, int> commands;
  };
  std::map<std::pair<int, int>, IconSet> m_sets;
  // The list and index of a command's picture of that state and width (NULL when none).
  HIMAGELIST Find(UINT nCommand, XTPImageState state, int cx, int* pIndex) const;
};
