// The line-width combo box of the settings pages: entries "1" to "5" (the pages add them; entry
// index = width - 1). Made owner-drawn (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS in its template),
// each entry shows its number and a horizontal line that many pixels thick, vertically centred
// from the text's right to the item's right less 4 pixels, in the text colour (the highlight
// text colour when selected). Without those styles it is a plain combo box of the numbers.
#pragma once
#include "platform/mfc/CComboBox.h"

class CGoxLineWidthComboBox : public CComboBox {
  DECLARE_DYNAMIC(CGoxLineWidthComboBox)
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
};
