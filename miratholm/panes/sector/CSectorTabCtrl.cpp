#include "miratholm/panes/sector/CSectorTabCtrl.h"

namespace {
constexpr UINT kStrFirstMeasure = 40311;  // the captions, one per measure
}

void CSectorTabCtrl::ResetTabs(BOOL national, int type) {
  RemoveAllTabs();
  const int n = national ? 1 : kMeasures;
  for (int i = 0; i < n; ++i) {
    CString caption;
    if (!caption.LoadString(kStrFirstMeasure + static_cast<UINT>(i))) caption.Format("%d", i + 1);
    InsertTab(i, caption);
  }
  // The national-index view has one measure, nothing to rotate.
  SetShowRotationBtn(national ? FALSE : TRUE);
  SelectTypeTab(type);
}

void CSectorTabCtrl::SelectTypeTab(int type) {
  if (type - 1 >= 0 && type - 1 < GetTabCount() && GetCurSel() != type - 1) SetCurSel(type - 1);
}
