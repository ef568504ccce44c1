// The toolkit's subclasses of common controls that the program takes as they are: they add the
// toolkit's name and keep the control's own behaviour and look (this toolkit draws the common
// controls flat already).
#pragma once

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CMonthCalCtrl.h"

class CXTCheckListBox : public CCheckListBox {
 public:
  CXTCheckListBox() = default;
};

class CXTMonthCalCtrl : public CMonthCalCtrl {
 public:
  CXTMonthCalCtrl() = default;
};

class CXTFlatComboBox : public CComboBox {
 public:
  CXTFlatComboBox() = default;
};

class CXTFlatEdit : public CEdit {
 public:
  CXTFlatEdit() = default;
};
