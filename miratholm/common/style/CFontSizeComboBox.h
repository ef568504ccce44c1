// The combo box of font sizes of the settings pages: the sizes of the font size table as items
// (text of UI string 44194 with the size, the size as item data).
#pragma once
#include "platform/mfc/CComboBox.h"

class CFontSizeComboBox : public CComboBox {
 public:
  // Empties the box and adds the table's sizes in order.
  void FillSizes();
  // Selects the first item holding the size; the first item when none does.
  void SelectSize(int size);
  // The selected size; the default font size when nothing is selected.
  int GetSelSize() const;
};
