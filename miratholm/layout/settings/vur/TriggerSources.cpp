#include "miratholm/layout/settings/vur/TriggerSources.h"

#include <utility>

namespace {
constexpr UINT kIdsSourceNames[kTriggerSourceCount] = {64119, 64126};
std::function<bool()>& ZeroCheck() {
  static std::function<bool()> check;
  return check;
}
}  // namespace

void SetTriggerSourceZeroCheck(std::function<bool()> check) { ZeroCheck() = std::move(check); }

bool IsTriggerSourceAvailable(int source) {
  if (source == 1) return true;
  if (source != 0) return false;
  const std::function<bool()>& check = ZeroCheck();
  return !check || check();
}

CString GetTriggerSourceName(int source) {
  CString name;
  if (source >= 0 && source < kTriggerSourceCount) name.LoadString(kIdsSourceNames[source]);
  return name;
}

BOOL GetAvailableTriggerSources(std::vector<int>& out) {
  out.clear();
  for (int n = 0; n < kTriggerSourceCount; ++n)
    if (IsTriggerSourceAvailable(n)) out.push_back(n);
  return out.empty();
}

CMonitorSourceKinds* GetMonitorSourceKinds(int) {
  static CMonitorSourceKinds kinds;
  return &kinds;
}
