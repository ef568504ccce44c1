// KelvoSymbolAlertData: the symbol-alert data service. After a login it holds the day's alerts of
// the user's sensors and the alert catalogue, both read from the alert server (the push server's
// "/alert/" doors, named by the session's quote key), and keeps them current with a long poll on
// a thread of its own. Records the quote-data module relays (GetIKelvoSymbolAlertDataHandle) join
// them; a record id is taken once.
//
// Listeners (IAlertCenterListener): OnAlertItem and OnReset come on the service's thread (or on
// the caller's, for records handed in); OnNotify and OnHistory always come on the UI thread (the
// thread of InitKelvoSymbolAlertData), from its message loop.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/GoxAlert.h"
#include "clientlibs/GoxAlert/KelvoSymbolAlertItem.h"
#include "platform/mfc/CString.h"
#include "platform/windows.h"

class IKelvoApp;

// The user's own price alerts (the alert manager's, GoxAlert.h) join the service's alerts as
// records of this sensor once they fire, so every list of alerts shows them with the server's.
inline constexpr char kUserAlertSensorId[] = "AL900001.TW";
inline constexpr char kUserAlertSensorName[] = "自訂警示";  // UTF-8

class IAlertCenterListener {
 public:
  virtual void OnAlertItem(const AlertItemPtr& item) = 0;
  // The kind RequestNotify asked for.
  virtual void OnNotify(int kind) = 0;
  // Every alert held so far is gone (a new day, a refresh, a logout).
  virtual void OnReset() = 0;
  // The answer of RequestHistory: every alert of the day, newest last.
  virtual void OnHistory(int id, const std::vector<AlertItemPtr>& items) = 0;

 protected:
  ~IAlertCenterListener() = default;
};

// An alert group of the catalogue: type 21 the quote pane's categories, 12 the signal pane's.
struct KelvoAlertSubGroup {
  CString name;
  std::vector<CString> ids;
};
struct KelvoAlertGroup {
  int type = 0;
  CString name;
  std::vector<KelvoAlertSubGroup> subs;
};
// An alert definition: market 1 Taiwan, 7 Hong Kong, 8 Shanghai, 9 Shenzhen (-1 none); display
// class 0 red, 1 green, other normal.
struct KelvoAlertDef {
  int market = -1;
  CString id;
  CString name;
  int displayClass = 2;
};

// The alert server's catalogue answer (<Catalogue> with <Group Type Name><Sub Name><A ID/>
// and <Def Market ID Name Class/>, texts UTF-8; at most 4096 entries are read); false when it is
// no such document.
bool ReadAlertCatalogue(const std::string& xml, std::vector<KelvoAlertGroup>* groups, std::vector<KelvoAlertDef>* defs);
// One answer of the alert poll (<Alerts Mark Last Run> with <A Id Text/>, Text a record as
// ReadAlertServerRecord reads it; a record that does not read is left out); false when it is no
// such document.
struct AlertPollAnswer {
  bool replace = false;  // Mark="1": the answer replaces what is held
  bool hasLast = false, hasRun = false;
  long long last = 0;  // the newest record's number: the next poll asks for those after it
  int run = 0;         // the server's run: a new one numbers its records afresh
  std::vector<AlertItemPtr> items;
};
bool ReadAlertPollAnswer(const std::string& xml, AlertPollAnswer* answer);

class IKelvoSymbolAlertData {
 public:
  // FALSE for NULL or a listener already added.
  virtual BOOL AddListener(IAlertCenterListener* pListener) = 0;
  // After it returns the listener is not called again (a call under way on the service's thread
  // is waited for).
  virtual BOOL RemoveListener(IAlertCenterListener* pListener) = 0;
  // The day's alerts, answered later through OnHistory with the returned id (> 0; 0 for NULL).
  virtual int RequestHistory(IAlertCenterListener* pListener) = 0;
  virtual void CancelHistory(int nID) = 0;
  // Reads the day's alerts and the catalogue again: the listeners are reset, then given every
  // alert again.
  virtual void RequestRefresh(int nKind) = 0;
  // Every listener's OnNotify(kind), once, from the UI thread's message loop.
  virtual void RequestNotify(int nKind) = 0;
  // The alerts of a symbol (NULL: of all symbols) on a tab: 0 all, 1 side 1, 2 side 2.
  virtual int GetAlertCount(const CString* pSymbol, int nTab) = 0;
  // The alerts of one symbol, newest first.
  virtual std::vector<AlertItemPtr> GetSymbolAlerts(const CString& symbol) = 0;
  // The quote service moved to another server group.
  virtual void OnServerChanged() = 0;
  // A strategy-store notice of type 3 (the user's sensors changed): the catalogue is read again.
  virtual void OnStrategyText(const CString& text) = 0;
  // The catalogue: the groups of one type in the server's order, the definitions of one market.
  virtual std::vector<KelvoAlertGroup> GetAlertGroups(int nType) = 0;
  virtual std::vector<KelvoAlertDef> GetAlertDefs(int nMarket) = 0;

 protected:
  ~IKelvoSymbolAlertData() = default;
};

// The part the quote-data module talks to.
class IKelvoSymbolAlertDataHandle {
 public:
  // Forgets the day's alerts (a new trading day); the listeners are reset.
  virtual void Reset() = 0;
  // A relayed record's text in the form the lists show: control characters become blanks,
  // outer blanks go.
  virtual CString ConvertText(const CString& text) = 0;
  // A relayed record: FALSE for NULL, no symbol, or an id already held.
  virtual BOOL AddRecord(const AlertItemPtr& item) = 0;
  // The market notice of the strategy store: as RequestRefresh.
  virtual void Refresh() = 0;

 protected:
  ~IKelvoSymbolAlertDataHandle() = default;
};

// The login's values for the alert data, in this order: 0 the alert server ("host:port" or
// "http://host:port"), 1 the edition, 2 the strategy-store user, 3 an application value, 4 the
// session's quote key, 5 empty, 6 a second strategy-store address.
struct AlertLoginInfo {
  CString str[7];
};

// The record of a user's alert that fired (GoxAlertHit with the quote of that moment); NULL for
// a hit without a symbol.
AlertItemPtr MakeUserAlertRecord(const GoxAlertHit& hit, const CGoxAlertMgr::HitQuote& quote);

// On the UI thread. Init makes the service (FALSE when it exists); Finit ends it (every thread
// stops, nothing is called afterwards).
BOOL InitKelvoSymbolAlertData(CGoxAlertMgr* pAlertMgr);
void FinitKelvoSymbolAlertData();
// NULL before Init and after Finit.
IKelvoSymbolAlertData* GetIKelvoSymbolAlertData();
IKelvoSymbolAlertDataHandle* GetIKelvoSymbolAlertDataHandle();
// Keeps the login's values and exchange rights; FALSE without a service, a server or a key.
BOOL LoginKelvoSymbolAlertData(const AlertLoginInfo& info, LPCSTR szExchAuth, IKelvoApp* pApp);
// Enabled, the service reads the alert server; disabled, it stops reading (and keeps what it has).
BOOL EnableKelvoSymbolAlertData(BOOL bEnable);
// Stops reading and forgets the alerts and the catalogue; the listeners are reset.
void LogoutKelvoSymbolAlertData();
// The alert server's state: 0 not reading, 1 reading, 2 unreachable or refused.
int GetKelvoSymbolAlertDataState();
