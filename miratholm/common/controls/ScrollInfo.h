// The scroll information of a bar's new range, position and page, each given only where it
// changes: -1 leaves a part as it is (a page of 0 too). The bar stays shown when it has nothing to
// scroll (SIF_DISABLENOSCROLL).
#pragma once
#include "platform/user/winuser.h"

inline SCROLLINFO ScrollInfoOf(int min, int max, int pos, int page) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_DISABLENOSCROLL;
  if (min != -1 && max != -1) {
    si.fMask |= SIF_RANGE;
    si.nMin = min;
    si.nMax = max;
  }
  if (pos != -1) {
    si.fMask |= SIF_POS;
    si.nPos = pos;
  }
  if (page != 0 && page != -1) {
    si.fMask |= SIF_PAGE;
    si.nPage = static_cast<UINT>(page);
  }
  return si;
}
