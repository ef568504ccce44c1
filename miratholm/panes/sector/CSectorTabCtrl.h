// CSectorTabCtrl: the sector pane's strip of the member chart's measures, under the chart. Its
// tabs are the measures the settings' "Type" takes (1 change ratio, 2 volume share); the
// national-index view offers the change ratio alone. UI thread only.
#pragma once
#include "miratholm/common/controls/CToolTipTabCtrl.h"

class CSectorTabCtrl : public CToolTipTabCtrl {
 public:
  static constexpr int kMeasures = 3;

  CSectorTabCtrl() = default;
  ~CSectorTabCtrl() override = default;

  // Fills the tabs anew (the change ratio only in the national-index view) and selects type.
  void ResetTabs(BOOL national, int type);
  // Selects the tab of a type (1-based) without telling the parent; nothing for a type it has
  // no tab of.
  void SelectTypeTab(int type);
};
