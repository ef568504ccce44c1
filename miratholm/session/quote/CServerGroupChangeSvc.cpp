/*
 * Lists the login's server groups and moves the program from one to another. Group ids and names
 * are read from the login information at each call and not kept here, so answers follow the login.
 * Init makes the data services through the factory, which therefore has to be set before it, and
 * gives them their hosts. ChangeServerGroup picks a target, has CMgrHalp carry out the change and
 * then tells those services. SwitchQuoteServerGroup is a separate road that goes through the login
 * side and does not tell them.
 */
#include "miratholm/session/quote/CServerGroupChangeSvc.h"

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"

#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/quote/CMgrHalp.h"

namespace {

// The zero-filled buffer is one byte longer than the size passed on, so the text is ended even
// when all of that size is filled; when nothing is written the result is empty.
CString LoginText(int flag, int size) {
  std::string buf(static_cast<size_t>(size) + 1, '\0');
  VornGetLoginInfo(flag, buf.data(), size);
  return CString(buf.c_str());
}

// Empty pieces are dropped: "A;;B;" gives A and B, and an empty text gives an empty list.
std::vector<CString> Split(const CString& text) {
  std::vector<CString> out;
  std::string s(text);
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t end = s.find(';', pos);
    if (end == std::string::npos) end = s.size();
    if (end > pos) out.push_back(s.substr(pos, end - pos).c_str());
    pos = end + 1;
  }
  return out;
}

// Upper case here matches CurrentServerGroupID and TargetGroup, which upper-case their ids as
// well; the comparisons between them are exact.
std::vector<CString> GroupIds() {
  std::vector<CString> ids = Split(LoginText(47, 1023));
  for (CString& id : ids) id.MakeUpper();
  return ids;
}

// Works on its own copy and takes out the first match only; a list without the current entry comes
// back whole.
std::vector<CString> Without(std::vector<CString> list, const CString& current) {
  for (size_t i = 0; i < list.size(); i++) {
    if (list[i] == current) {
      list.erase(list.begin() + static_cast<long>(i));
      break;
    }
  }
  return list;
}

// A local static is built at first use, so the factory can be set even while other static objects
// are being initialized.
ServerGroupDataServiceFactory& DataServiceFactory() {
  static ServerGroupDataServiceFactory factory;
  return factory;
}

// The strategy store follows the group only under a strategy-store URL manager whose second
// environment test fails; without one the test answers true and the store keeps its host.
bool StrategyStoreFollowsGroup() { return false; }

}  // namespace

void SetServerGroupDataServiceFactory(ServerGroupDataServiceFactory factory) { DataServiceFactory() = std::move(factory); }

bool CServerGroupChangeSvcImpl::Init() {
  HalpSInfo info;
  VornGetHalpSInfo(info);
  std::vector<int> types = {14};
  m_hosts[14] = info.str[20];
  if (StrategyStoreFollowsGroup()) {
    m_hosts[9] = info.str[13];
    types.push_back(9);
  }
  const ServerGroupDataServiceFactory& factory = DataServiceFactory();
  const std::vector<CString> groups = GroupIds();
  // A type for which the factory is unset or returns null is skipped, and Init still returns true.
  // A service gets its groups and host before it is stored.
  for (int type : types) {
    std::shared_ptr<IServerGroupDataService> service = factory ? factory(type) : nullptr;
    auto host = m_hosts.find(type);
    if (!service || host == m_hosts.end()) continue;
    service->SetHost(groups, host->second);
    m_services[type] = service;
  }
  return true;
}

bool CServerGroupChangeSvcImpl::Clear() {
  m_hosts.clear();
  m_services.clear();
  return true;
}

void CServerGroupChangeSvcImpl::LogServices(const char* label) {
  for (const auto& [type, service] : m_services) {
    if (!service) continue;
    GoxMainLog()(GOXLOG_INFO).Write("%s: Service Type = %s, Current Host = %s", label,
                                    static_cast<const char*>(service->GetServiceTypeName()),
                                    static_cast<const char*>(service->GetCurrentHost()));
    // One line is enough for the log: the loop ends after the first service that is not null.
    break;
  }
}

CString CServerGroupChangeSvcImpl::CurrentServerGroupID() {
  CString id = LoginText(29, 127);
  GoxMainLog()(GOXLOG_INFO).Write("CServerGroupChangeSvcImpl::CurrentServerGroupID(): %s", static_cast<const char*>(id));
  id.MakeUpper();
  return id;
}

CString CServerGroupChangeSvcImpl::CurrentServerGroupName() {
  CString name = LoginText(30, 127);
  GoxMainLog()(GOXLOG_INFO).Write("CServerGroupChangeSvcImpl::CurrentServerGroupName(): %s",
                                  static_cast<const char*>(name));
  return name;
}

CString CServerGroupChangeSvcImpl::GetServiceHost(int type) {
  auto it = m_services.find(type);
  return it == m_services.end() || !it->second ? CString() : it->second->GetCurrentHost();
}

std::vector<CString> CServerGroupChangeSvcImpl::GetOtherServerGroupIDs() {
  return Without(GroupIds(), CurrentServerGroupID());
}

std::vector<CString> CServerGroupChangeSvcImpl::GetOtherServerGroupNames() {
  return Without(Split(LoginText(48, 1023)), CurrentServerGroupName());
}

int CServerGroupChangeSvcImpl::GetServerGroupCount() { return static_cast<int>(GroupIds().size()); }

CString CServerGroupChangeSvcImpl::GetFirstServerGroupID() {
  std::vector<CString> ids = GroupIds();
  return ids.empty() ? CString() : ids.front();
}

CString CServerGroupChangeSvcImpl::GetFirstServerGroupName() {
  std::vector<CString> names = Split(LoginText(48, 1023));
  return names.empty() ? CString() : names.front();
}

// The first flag wins over a named group, and a named group is taken without looking it up in the
// list. With neither, the group after the current one is chosen, wrapping at the end: in A;B;C
// with C current, i is 2 and (2 + 1) % 3 gives A.
CString CServerGroupChangeSvcImpl::TargetGroup(bool first, const CString& group) {
  if (first) return GetFirstServerGroupID();
  if (!group.IsEmpty()) {
    CString g = group;
    g.MakeUpper();
    return g;
  }
  std::vector<CString> ids = GroupIds();
  if (ids.empty()) return CString();
  CString current = CurrentServerGroupID();
  size_t i = ids.size();
  for (size_t k = 0; k < ids.size(); k++)
    if (ids[k] == current) i = k;
  return ids[(i + 1) % ids.size()];
}

bool CServerGroupChangeSvcImpl::ChangeServerGroup(bool first, const CString& group) {
  CMgrHalp* halp = GetMgrHalp();
  if (!halp) return false;
  // The target is settled before the change, because the default choice depends on the group that
  // is current now.
  CString target = TargetGroup(first, group);
  LogServices("Before ServerGroupChange");
  // Without a group list there is no group to change to.
  bool ok = !target.IsEmpty() && halp->HandleChangeServerGroup(first, target) != FALSE;
  // The services hear of the new group only once CMgrHalp has accepted the change; after a failure
  // they are not told.
  if (ok)
    for (const auto& [type, service] : m_services)
      if (service) service->OnServerGroupChanged(target, 1);
  LogServices("After ServerGroupChange");
  return ok;
}

CServerGroupChangeSvc::CServerGroupChangeSvc() : m_impl(std::make_shared<CServerGroupChangeSvcImpl>()) {}

CServerGroupChangeSvc& CServerGroupChangeSvc::GetInstance() {
  static CServerGroupChangeSvc instance;
  return instance;
}

bool CServerGroupChangeSvc::Init() { return m_impl && m_impl->Init(); }
bool CServerGroupChangeSvc::Clear() { return m_impl && m_impl->Clear(); }
CString CServerGroupChangeSvc::CurrentServerGroupID() { return m_impl ? m_impl->CurrentServerGroupID() : CString(); }
CString CServerGroupChangeSvc::CurrentServerGroupName() {
  return m_impl ? m_impl->CurrentServerGroupName() : CString();
}
CString CServerGroupChangeSvc::GetServiceHost(int type) { return m_impl ? m_impl->GetServiceHost(type) : CString(); }
std::vector<CString> CServerGroupChangeSvc::GetOtherServerGroupIDs() {
  return m_impl ? m_impl->GetOtherServerGroupIDs() : std::vector<CString>();
}
std::vector<CString> CServerGroupChangeSvc::GetOtherServerGroupNames() {
  return m_impl ? m_impl->GetOtherServerGroupNames() : std::vector<CString>();
}
int CServerGroupChangeSvc::GetServerGroupCount() { return m_impl ? m_impl->GetServerGroupCount() : 0; }

// The alerts are refreshed only when the caller asks for it and the change succeeded; a missing
// alert service does not alter the result.
bool CServerGroupChangeSvc::ChangeServerGroup(bool first, const CString& group, bool refresh) {
  if (!m_impl) return false;
  bool ok = m_impl->ChangeServerGroup(first, group);
  // The symbol-alert data service reads its alerts again from the group's servers. The stock
  // manager has no server-group listeners to tell.
  if (refresh && ok) {
    if (IKelvoSymbolAlertData* alerts = GetIKelvoSymbolAlertData()) alerts->OnServerChanged();
  }
  return ok;
}

BOOL SwitchQuoteServerGroup(BOOL bToDefault, const char* group) {
  MgrVorn* vorn = GetMgrVorn();
  if (bToDefault) return vorn ? vorn->SwitchServerGroup(TRUE, nullptr) : VornServerGroupDefault();
  std::vector<CString> ids = GroupIds();
  CString target = group ? group : "";
  target.MakeUpper();
  // i stays at the list's size when nothing matches. A null or empty group ends there too, since
  // the list holds no empty ids, and nothing is switched.
  size_t i = ids.size();
  for (size_t k = 0; k < ids.size(); k++)
    if (ids[k] == target) i = k;
  if (i == ids.size()) return FALSE;
  // The login server moves to the group after the one it is given.
  const CString& before = ids[(i + ids.size() - 1) % ids.size()];
  // To reach A in A;B;C the call is given C: (0 + 3 - 1) % 3 is 2. Adding the size first keeps the
  // unsigned index from going below zero.
  BOOL ok = vorn ? vorn->SwitchServerGroup(FALSE, before) : VornServerGroupNext(before);
  if (!ok) return FALSE;
  // The group is read back from the login, so TRUE means that the target is now the current group,
  // not just that the call succeeded. The default switch above returns without this check.
  CString now = LoginText(29, 127);
  now.MakeUpper();
  return now == target;
}
