// CXTHeaderTheme: the look of a toolkit list's header (CXTHeaderCtrl::SetTheme): its background
// and each column's caption, drawn by the header in place of the control's own painting. The
// plain theme paints the button face with a caption per column and a divider between columns.
// UI thread only.
#pragma once
#include "platform/mfc/afxwin.h"

class CXTHeaderTheme {
 public:
  virtual ~CXTHeaderTheme() = default;
  // The whole header strip.
  virtual void DrawBackground(CDC* pDC, const CRect& rcHeader);
  // One column: its rectangle, caption and HDF_ format (alignment), in the header's font.
  virtual void DrawItem(CDC* pDC, const CRect& rcItem, const CString& strCaption, int nFormat);
  // The divider at a column's right edge.
  virtual void DrawDivider(CDC* pDC, const CRect& rcItem);
  // The sort arrow of the sorted column (bAscending: up).
  virtual void DrawSortArrow(CDC* pDC, const CRect& rcItem, BOOL bAscending);
};
