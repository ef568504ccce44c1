// CLombInplaceList: the trade grids' drop-down list of a cell's choices. The entry under the mouse
// is the current one as the mouse moves, so a click or Enter takes what the trader points at.
#pragma once
#include "platform/xtp/CXTPReportInplaceControls.h"

class CLombInplaceList : public CXTPReportInplaceList {
 public:
  // The entry whose rectangle holds the point (client coordinates) becomes the selection when it
  // is another; the entry, or -1 when none holds it.
  int SelectAt(CPoint point);

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
