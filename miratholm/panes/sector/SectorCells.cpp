/*
 * Draws change marks and text underlines on a caller's CDC, whose selected font sets the
 * underline's length and height.
 */
#include "miratholm/panes/sector/SectorCells.h"

#include <algorithm>

#include "miratholm/common/global/SysParam.h"
#include "platform/mfc/CDC.h"

namespace sector {

void DrawChangeMark(CDC* dc, const RECT& mark, COLORREF fill, COLORREF frame) {
  if (GetSysParam().GetShowDataUpdateBkClr()) dc->FillSolidRect(&mark, fill);
  else dc->Draw3dRect(&mark, frame, frame);
}

void UnderlineCellText(CDC* dc, const RECT& cell, int top, int rowHeight, const CString& text, COLORREF colour) {
  const CSize sz = dc->GetTextExtent(text);
  // Text 14 high in a 20 high row at top 100 gets its line at 117.
  dc->FillSolidRect(cell.left, top + (rowHeight + sz.cy) / 2, std::min<int>(sz.cx, cell.right - cell.left), 1, colour);
}

}  // namespace sector
