/*
 * Holds the strategy-store host and the service host as two process-wide texts, and overwrites one
 * of them when a server group is applied. SetGroupValues pairs groups with hosts by position,
 * HostOf looks a group up, and Apply stores the host found. The service-host text is also the
 * login-information cache, so reading the current service host replaces what Apply stored there.
 */
#include "miratholm/layout/CHostSetting.h"

#include "clientlibs/VornProxy/VornProxy.h"

namespace {

CString& StrategyStoreHost() {
  static CString host;
  return host;
}

}  // namespace

CString* GetStrategyStoreHost(CString* out) {
  if (out) *out = StrategyStoreHost();
  return out;
}

void SetStrategyStoreHost(const CString& host) { StrategyStoreHost() = host; }

CString& ServiceHostString() {
  static CString host;
  return host;
}

CString& GetLoginInfoCache() { return ServiceHostString(); }

CString ReadLoginInfoText(CString& cache) {
  char buffer[128] = {};
  // The buffer is zero-filled and one byte longer than the size passed, so a text of 127 bytes
  // still ends in a zero.
  VornGetLoginInfo(73, buffer, 127);
  cache = buffer;
  return cache;
}

CString* RefreshServiceHost(CString* out) {
  const CString text = ReadLoginInfoText(GetLoginInfoCache());
  if (out) *out = text;
  return out;
}

void CHostSetting::SetGroupValues(const std::vector<CString>& groups, const char* values) {
  m_groups = groups;
  std::vector<CString> hosts;
  const CString text(values ? values : "");
  int start = 0;
  while (start <= text.GetLength()) {
    int end = text.Find(';', start);
    // "h1;;h2" yields h1 at 0, an empty piece at 3 that is skipped, and h2 at 4; start then
    // becomes 7, past the length of 6, and the loop ends.
    if (end < 0) end = text.GetLength();
    if (end > start) hosts.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  // Position is the only link between group and host, so unequal counts add no pair.
  if (hosts.size() != m_groups.size()) return;
  for (size_t i = 0; i < hosts.size(); ++i) m_hostByGroup.emplace(m_groups[i], hosts[i]);
}

const CString* CHostSetting::HostOf(const CString& group) const {
  auto it = m_hostByGroup.find(group);
  return it == m_hostByGroup.end() ? nullptr : &it->second;
}

void CStrategyStoreHostSetting::Apply(const CString& group, int) {
  if (const CString* host = HostOf(group)) SetStrategyStoreHost(*host);
}

CString* CStrategyStoreHostSetting::GetName(CString* out) {
  if (out) *out = "StrategyStore";
  return out;
}

void CServiceHostSetting::Apply(const CString& group, int) {
  if (const CString* host = HostOf(group)) ServiceHostString() = *host;
}

CString* CServiceHostSetting::GetName(CString* out) {
  if (out) *out = "KelvoServiceHost";
  return out;
}

std::shared_ptr<CHostSetting> CreateHostSetting(int serviceType) {
  if (serviceType == 9) return std::make_shared<CStrategyStoreHostSetting>();
  if (serviceType == 14) return std::make_shared<CServiceHostSetting>();
  return nullptr;
}
