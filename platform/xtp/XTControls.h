// The toolkit's subclasses of common controls that the program takes as they are: they add the
// toolkit's name and keep the control's own behaviour and look (this toolkit draws the common
// controls flat already).
#pragma once

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/mfc/CTabCtrl.h"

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

class CXTTabCtrl : public CTabCtrl {
 public:
  CXTTabCtrl() = default;
};

// The toolkit's edit: keys typed into it are its own, no frame accelerator takes them (except
// Tab, Enter and Escape), wherever it sits.
class CXTPEdit : public CEdit {
  DECLARE_DYNAMIC(CXTPEdit)
 public:
  CXTPEdit() = default;
};
