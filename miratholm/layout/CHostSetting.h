// The host settings that follow a change of the quote-data server group: the strategy store
// (service type 9) and the service host (type 14) each have one server address per group. A
// setting pairs the group names with a ";"-separated text of hosts, reads the host in use and
// switches to the host of a group. Also the two process-wide host texts they act on.
//
// UI thread only.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"

// The strategy-store host text (a copy), and its replacement.
CString* GetStrategyStoreHost(CString* out);
void SetStrategyStoreHost(const CString& host);
// The process-wide service-host text, and its refresh from login-information item 73.
CString& ServiceHostString();
CString* RefreshServiceHost(CString* out);
// The login-information text (item 73 of the login service) and its one process-wide cache,
// which is the service-host text: the read stores what the service answers (empty when it has
// none) into the cache and returns a copy.
CString& GetLoginInfoCache();
CString ReadLoginInfoText(CString& cache);

class CHostSetting {
 public:
  virtual ~CHostSetting() = default;
  // Pairs group i with host i, only when there are as many hosts (empty pieces dropped) as
  // groups; a group named twice keeps its first host.
  virtual void SetGroupValues(const std::vector<CString>& groups, const char* values);
  virtual CString* GetCurrent(CString* out) = 0;
  // Switches to the host of the group; nothing for a group without one.
  virtual void Apply(const CString& group, int flag) = 0;
  virtual CString* GetName(CString* out) = 0;

 protected:
  // The host of a group, or nullptr.
  const CString* HostOf(const CString& group) const;
  std::vector<CString> m_groups;
  std::map<CString, CString> m_hostByGroup;
};

class CStrategyStoreHostSetting : public CHostSetting {
 public:
  CString* GetCurrent(CString* out) override { return GetStrategyStoreHost(out); }
  void Apply(const CString& group, int flag) override;
  CString* GetName(CString* out) override;
};

class CServiceHostSetting : public CHostSetting {
 public:
  CString* GetCurrent(CString* out) override { return RefreshServiceHost(out); }
  void Apply(const CString& group, int flag) override;
  CString* GetName(CString* out) override;
};

// Type 9: the strategy store, 14: the service host; any other type: none.
std::shared_ptr<CHostSetting> CreateHostSetting(int serviceType);
