// The server-group change service: which quote-server group the login assigned, the other
// groups of the account, and the switch to another group (the quote-data module reconnects, then
// the services that depend on the group are told). The holder creates the implementation on first
// use and forwards every call; everything runs on the UI thread.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"

// A data service that follows the quote-server group: it is given the account's group ids with
// its ";"-separated hosts (one per group), answers the host it uses, switches to a new group's
// host and names its service type.
class IServerGroupDataService {
 public:
  virtual ~IServerGroupDataService() = default;
  virtual void SetHost(const std::vector<CString>& groups, const CString& hosts) = 0;
  virtual CString GetCurrentHost() = 0;
  virtual void OnServerGroupChanged(const CString& group, int flag) = 0;
  virtual CString GetServiceTypeName() = 0;
};

// The data services by service type (14 the service host, 9 the strategy store); the program
// installs the factory (its services live in a higher layer). Without one no service is
// registered.
using ServerGroupDataServiceFactory = std::function<std::shared_ptr<IServerGroupDataService>(int type)>;
void SetServerGroupDataServiceFactory(ServerGroupDataServiceFactory factory);

class IServerGroupChangeSvc {
 public:
  virtual ~IServerGroupChangeSvc() = default;
  virtual bool Init() = 0;
  virtual bool Clear() = 0;
  virtual CString CurrentServerGroupID() = 0;
  virtual CString CurrentServerGroupName() = 0;
  virtual CString GetServiceHost(int type) = 0;
  virtual std::vector<CString> GetOtherServerGroupIDs() = 0;
  virtual std::vector<CString> GetOtherServerGroupNames() = 0;
  virtual int GetServerGroupCount() = 0;
  virtual CString GetFirstServerGroupID() = 0;
  virtual CString GetFirstServerGroupName() = 0;
  virtual bool ChangeServerGroup(bool first, const CString& group) = 0;
};

class CServerGroupChangeSvcImpl : public IServerGroupChangeSvc {
 public:
  bool Init() override;
  bool Clear() override;
  CString CurrentServerGroupID() override;
  CString CurrentServerGroupName() override;
  CString GetServiceHost(int type) override;
  std::vector<CString> GetOtherServerGroupIDs() override;
  std::vector<CString> GetOtherServerGroupNames() override;
  int GetServerGroupCount() override;
  CString GetFirstServerGroupID() override;
  CString GetFirstServerGroupName() override;
  bool ChangeServerGroup(bool first, const CString& group) override;
  // The group a change goes to (first: the list's first; else the group in upper case; empty:
  // the one after the current, the first after the last). Empty when the list is empty.
  CString TargetGroup(bool first, const CString& group);
  // The hosts of the service types (14 the service host, 9 the strategy store).
  const std::map<int, CString>& Hosts() const { return m_hosts; }
  const std::map<int, std::shared_ptr<IServerGroupDataService>>& Services() const { return m_services; }

 private:
  void LogServices(const char* label);
  std::map<int, CString> m_hosts;
  std::map<int, std::shared_ptr<IServerGroupDataService>> m_services;
};

class CServerGroupChangeSvc {
 public:
  static CServerGroupChangeSvc& GetInstance();
  bool Init();
  bool Clear();
  CString CurrentServerGroupID();
  CString CurrentServerGroupName();
  CString GetServiceHost(int type);
  std::vector<CString> GetOtherServerGroupIDs();
  std::vector<CString> GetOtherServerGroupNames();
  int GetServerGroupCount();
  bool ChangeServerGroup(bool first, const CString& group, bool refresh);
  std::shared_ptr<CServerGroupChangeSvcImpl> Impl() const { return m_impl; }

 private:
  CServerGroupChangeSvc();
  std::shared_ptr<CServerGroupChangeSvcImpl> m_impl;
};

// Moves the login library to a quote-server group: the default one, or the named one (through
// the login server's next-group call from the group before it). FALSE when the group is not the
// account's or the server refused.
BOOL SwitchQuoteServerGroup(BOOL bToDefault, const char* group);
