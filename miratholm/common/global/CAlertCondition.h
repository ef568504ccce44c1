// One alert condition of the quote and signal panes' settings: the market, the condition number,
// whether it is on, its values and the position of its alert id. One definition for the whole
// program: the quote settings, the signal settings and the signal adapter share it.
#pragma once
#include <vector>

// A condition of the signal settings: the signal of a condition id counts only above the
// threshold Params[0] of the first enabled record of its market.
struct CAlertCondition {
  int Market = 0;   // 1, 7 and 8 have alert ids (CQuoteModeData::SyncCheckedAlertIDs)
  int Kind = 2;     // 0 or 1 pick one of the market's two alert ids
  int Enabled = 0;
  std::vector<int> Params;
  int AlertIndex = -1;  // position of the record's alert id in CheckedAlertID
  bool operator==(const CAlertCondition& o) const {
    return Market == o.Market && Kind == o.Kind && Enabled == o.Enabled && Params == o.Params &&
           AlertIndex == o.AlertIndex;
  }
};
