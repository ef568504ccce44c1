/*
 * Lets the list box handle a mouse move first, then selects the entry whose rectangle holds the
 * point.
 */
#include "miratholm/trade/grid/CLombInplaceList.h"

BEGIN_MESSAGE_MAP(CLombInplaceList, CXTPReportInplaceList)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

int CLombInplaceList::SelectAt(CPoint point) {
  if (GetSafeHwnd() == nullptr) return -1;
  for (int i = 0; i < GetCount(); ++i) {
    CRect rc;
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc)) == LB_ERR) continue;
    if (!rc.PtInRect(point)) continue;
    // An entry that is already current is left alone, so moves within it set nothing.
    if (GetCurSel() != i) SetCurSel(i);
    return i;
  }
  return -1;
}

void CLombInplaceList::OnMouseMove(UINT, CPoint point) {
  Default();
  SelectAt(point);
}
