// The two trigger sources an alert can come from, each named by the caption an alert record
// carries for it (0: the alerts without the WS flag, 1: those with it). The alert grid of the
// time-and-sales pane shows only the alerts of the sources its settings select. A source may be
// unavailable: source 1 always is available, source 0 while the check the program installs says
// so (every source number but 0 and 1 never is). UI thread.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/CString.h"

constexpr int kTriggerSourceCount = 2;

// The check of source 0 (the login kind and the strategy store allow it); without one it is
// available.
void SetTriggerSourceZeroCheck(std::function<bool()> check);
bool IsTriggerSourceAvailable(int source);
// The display name (empty for a number that names no source).
CString GetTriggerSourceName(int source);
// Refills out with the available numbers in order; TRUE when none is available.
BOOL GetAvailableTriggerSources(std::vector<int>& out);

// The same sources as one process-wide object for the windows that list them (the alert grid,
// the time-and-sales settings): the kinds 0 and 1 with their names and availability.
class CMonitorSourceKinds {
 public:
  BOOL IsAvailable(int nKind) const { return IsTriggerSourceAvailable(nKind) ? TRUE : FALSE; }
  void GetName(CString& out, int nKind) const { out = GetTriggerSourceName(nKind); }
  // Refills out with the available kinds in order; TRUE when none is available.
  BOOL ListAvailable(std::vector<int>& out) const { return GetAvailableTriggerSources(out); }
};
// The one object (the argument plays no part).
CMonitorSourceKinds* GetMonitorSourceKinds(int nReserved = 0);
