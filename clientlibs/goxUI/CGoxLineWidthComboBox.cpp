/*
 * Paints the entries of an owner-drawn combo box, turning the number in an entry's text into the
 * thickness of a line beside it. DrawItem puts the DC's colours and background mode back before it
 * returns.
 */
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CGoxLineWidthComboBox, CComboBox)

void CGoxLineWidthComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS) lpMIS->itemHeight = 16;
}

void CGoxLineWidthComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || lpDIS->hDC == nullptr) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  CRect r(lpDIS->rcItem);
  const bool selected = (lpDIS->itemState & ODS_SELECTED) != 0;
  const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF fore = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  COLORREF oldBk = dc->GetBkColor();
  dc->FillSolidRect(&r, back);
  // An item ID of -1 means there is no item, as in an empty box; then the background and focus are
  // still drawn.
  if ((int)lpDIS->itemID >= 0 && (int)lpDIS->itemID < GetCount()) {
    CString text;
    GetLBText((int)lpDIS->itemID, text);
    // Text without a leading number gives 0 and no line; in a 16-pixel row the thickness stops at
    // 14.
    const int width = std::clamp(atoi(text), 0, std::max(0, r.Height() - 2));
    CRect label(r.left + 3, r.top, r.left + 3 + 14, r.bottom);
    int mode = dc->SetBkMode(TRANSPARENT);
    COLORREF oldText = dc->SetTextColor(fore);
    dc->DrawText(text, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldText);
    dc->SetBkMode(mode);
    if (width > 0) {
      const int top = r.top + (r.Height() - width) / 2;
      // For an item from 0 to 100 the label ends at 17, so the line runs 79 pixels and stops
      // before 96. At thickness 3 in a 16-pixel row it covers rows 6 to 8.
      dc->FillSolidRect(label.right, top, std::max(0, (int)r.right - 4 - label.right), width, fore);
    }
  }
  if (lpDIS->itemState & ODS_FOCUS) ::DrawFocusRect(lpDIS->hDC, &lpDIS->rcItem);
  dc->SetBkColor(oldBk);
}
