/*
 * Runs the trade side of a session: it opens the trade API, keeps one CTradeSvcMorv2 per trade
 * service, and logs each service in and out. ConnectService drives both directions. A login goes
 * through HandleConn, which sends the request and waits in RunRequest, then HandleConnResult,
 * which fills the accounts and runs the password and certificate checks, and, where the trade
 * login is also the session login, ApplySessionLogin. The steps share m_strError for the text
 * shown on failure and m_nLastLoginCode for the service's own answer. InitPre must come before
 * InitPos, and TermPre before TermPos. API objects are reference counted, so most paths here pair
 * an AddRef or a created object with a Release.
 */
#include "miratholm/session/trade/MgrYorv2.h"

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpRefresh.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/UserFolders.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/VornServerList.h"
#include "miratholm/session/StepTimeCost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/trade/LoginTrade2Dlg.h"
#include "miratholm/session/trade/TradeDataQueryDlg.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

namespace {

// An unknown id gives an empty string, which InitPre and InitPos test for. The view goes through a
// std::string because a string_view need not end in a zero, while the CString constructor used
// here reads up to one.
CString LoadText(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

CGoxLog& Log() { return GoxMainLog(); }

// Reads a fixed-size record field that may fill its whole array without a terminating zero;
// strnlen stops at the array's end.
std::string Field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }
// Works only on true array members, because sizeof of a pointer member would give the pointer's
// size instead of the field's.
#define FIELD(record, name) Field((record).name, sizeof((record).name))

// The login id of the settings' trade method.
CString LoginIdOf(const CTradeSettings& t) {
  // An unlisted method gives an empty id, so a login with such settings goes out with no LoginID.
  switch (t.m_nTradeMethod) {
    case 1: return t.m_strTradePID;
    case 2: return t.m_strTradeIVACNO;
    case 4: return t.m_strTradeFOID;
    case 8: return t.m_strTradeGenID;
    default: return CString();
  }
}

// Turns the settings' method number into the one the login and logout requests carry. The two
// numberings overlap without agreeing: settings method 4 becomes request code 2, settings method 8
// becomes 9, and settings method 1 falls to the default, 0. Pass a settings value through here
// once, and never a value that is already a request code.
int MethodCodeOf(int tradeMethod) {
  switch (tradeMethod) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 9;
    default: return 0;
  }
}

}  // namespace

CTradeSvcMorv2::~CTradeSvcMorv2() {
  // The holdings worker reads the trade dates: it ends first.
  m_holdings.reset();
  m_dates.reset();
  // Released last, since both workers above were constructed with this pointer and may use it
  // until they have ended.
  if (m_pTS) m_pTS->Release();
}

// Asks the holdings worker for one account type, 1 to 3, and creates the worker on first use. The
// listener is taken only at that creation, so a later call's listener is dropped while the worker
// lives; StopProcTradeData removes the worker, and the next request then installs a new one.
BOOL CTradeSvcMorv2::RequestHoldingRefresh(int accountType, CHoldingRefresh::Listener listener) {
  if (!m_pTS || accountType < 1 || accountType > 3) return FALSE;
  if (!m_holdings) {
    m_holdings = std::make_unique<CHoldingRefresh>(m_strTSID, m_pTS);
    m_holdings->SetListener(std::move(listener));
  }
  // Handed over on every request, because the dates object may not have existed yet when the
  // holdings worker was created.
  m_holdings->SetTradeDates(m_dates.get());
  return m_holdings->Request(accountType);
}

// Publishes the service's accounts to the login library, marks the service as up and starts the
// trade-date worker. It needs the object from InitTSObject and an account list already filled by
// the login. A step that fails is logged and the rest goes on, so TRUE means the start was carried
// through, not that each call succeeded.
BOOL CTradeSvcMorv2::StartProcTradeData() {
  if (m_strTSID.IsEmpty() || !m_pTS) return FALSE;
  // On a repeated login the same dates object is used again, so its worker is stopped before date
  // nodes are added below and started afresh at the end.
  if (m_dates) m_dates->Stop();
  // A service that trades through its web trade bar alone keeps no trade data of its own: its
  // status is told, but no worker asks for its trade dates.
  CDealMgr* deal = DealMgr();
  // Without a deal manager the service counts as an ordinary one and gets its date worker.
  const bool barOnly = deal != nullptr && deal->GetTradeBarType(m_strTSID) != 0;
  if (!barOnly && !m_dates) m_dates = std::make_unique<CTradeDates>(m_strTSID, m_pTS);
  // The login server's side learns each account (its id, type and login, never its key or
  // password), so that quotes and reports know whose they are.
  const int count = m_pTS->GetAccCount();
  for (int i = 0; i < count; ++i) {
    YorvP_ACCOUNT_INFO account{};
    if (!m_pTS->GetAccount(i, &account)) {
      Log()(8).Write("CTradeSvcMorv2::StartProcTradeData() GetAccount fails.\n");
      continue;
    }
    // The local copy is wiped before anything is built from it; only the id, type and login are
    // needed from here on.
    std::memset(account.Password, 0, sizeof account.Password);
    std::memset(account.TradeKey, 0, sizeof account.TradeKey);
    Vorn_ACCOUNTINFO info{};
    info.Type = account.Type;
    std::snprintf(info.AccountID, sizeof info.AccountID, "%s", account.TradeID);
    // The precision limits how much of UID is read as well as written, leaving room for the
    // terminating zero.
    std::snprintf(info.Text, sizeof info.Text, "%.*s", static_cast<int>(sizeof info.Text - 1), account.UID);
    // The trade UID of the login takes precedence; the account's own UID serves until one has been
    // set.
    const CString user = m_strTradeUID.IsEmpty() ? CString(account.UID) : m_strTradeUID;
    std::snprintf(info.UserID, sizeof info.UserID, "%s", user.GetString());
    std::snprintf(info.DisplayUserID, sizeof info.DisplayUserID, "%s", user.GetString());
    if (!VornAddTSAccount(m_strTSID, &info)) Log()(8).Write("CTradeSvcMorv2::StartProcTradeData() VornAddTSAccount fails.\n");
    // Passing TRUE here for each account before Start means the worker begins with the nodes of
    // the account types in use. Several accounts of one type ask for the same node again.
    if (!barOnly) m_dates->FindDateNode(account.Type, TRUE);
  }
  if (!VornSetTSStatus(m_strTSID, 1)) Log()(8).Write("CTradeSvcMorv2::StartProcTradeData() VornSetTSStatus fail.\n");
  if (!barOnly && !m_dates->Start()) Log()(8).Write("CTradeSvcMorv2::StartProcTradeData() StartThread fail.\n");
  return TRUE;
}

// Passes the trade dates that came with the login answer to the date worker. It does nothing when
// the service has no worker, as with a trade-bar service, or when the answer carries no dates, and
// returns TRUE in those cases too.
BOOL CTradeSvcMorv2::HandleLoginTDate(ITSResultLogin* login) {
  YorvP_TDATE_ANSWER answer;
  if (m_dates && login && login->GetTDates(&answer)) m_dates->HandleLoginTDate(answer);
  return TRUE;
}

BOOL CTradeSvcMorv2::StopProcTradeData() {
  // The holdings of the accounts that leave are no longer anyone's: a query in flight is
  // cancelled and its answer told to no one (the worker has ended when this returns).
  m_holdings.reset();
  if (m_strTSID.IsEmpty() || !m_pTS) return FALSE;
  // The worker is stopped but the object is kept, so the next StartProcTradeData starts the same
  // one again.
  if (m_dates) m_dates->Stop();
  if (!VornClearTSAccount(m_strTSID)) Log()(8).Write("CTradeSvcMorv2::StopProcTradeData() VornClearTSAccount fail.\n");
  if (!VornSetTSStatus(m_strTSID, 0)) Log()(8).Write("CTradeSvcMorv2::StopProcTradeData() VornSetTSStatus fail.\n");
  return TRUE;
}

// Getter and setter in one: an empty value only reads. Callers pass CString() to ask for the
// current UID, which also means that a UID once set can be replaced but not cleared through this
// method.
CString CTradeSvcMorv2::TradeUID(const CString& value) {
  if (!value.IsEmpty()) m_strTradeUID = value;
  return m_strTradeUID;
}

// Fetches the service's API object once and keeps it until the destructor releases it. Further
// calls return TRUE at once, so each login attempt may call this first.
BOOL CTradeSvcMorv2::InitTSObject() {
  if (m_pTS) return TRUE;
  m_pTS = YorvPGetTSObject(m_strTSID);
  if (!m_pTS) Log()(8).Write("CTradeSvcMorv2::InitTSObject() YorvPGetTSObject fails.\n");
  return m_pTS != nullptr;
}

// Takes the display name from the API's information object. The old name stays when there is no
// object yet, when the query fails or when the text is empty, so a service never loses its name
// here.
void CTradeSvcMorv2::RefreshName() {
  ITSInfo* info = nullptr;
  if (!m_pTS || !m_pTS->GetInfo(&info) || !info) return;
  YorvP_TSINFO_ITEM item{};
  item.Kind = 3;
  const BOOL found = info->Query(&item);
  info->Release();
  // Ends the text by hand in case the query filled the whole field; the assignment below reads up
  // to a zero.
  item.Text[sizeof item.Text - 1] = '\0';
  if (found && item.Text[0] != '\0') m_strName = item.Text;
}

// Carries each refreshed name on to the trade UID store, so that the store's entry and the service
// show the same one.
void CMgrYorv2::RefreshServiceNames() {
  for (const auto& svc : m_services) {
    svc->RefreshName();
    TradeUidStore().AddEntry(svc->GetTSID())->DisplayName(svc->GetName());
  }
}

// Posted and sent messages reach their handlers through this map. HandleConnResult relies on it as
// well: it sends WM_TRADE_PWD_DIALOG to this same window.
BEGIN_MESSAGE_MAP(CMgrYorv2, CMgrBase)
  ON_MESSAGE(WM_TRADE_NOTIFY, OnTradeNotify)
  ON_MESSAGE(WM_TRADE_PWD_DIALOG, OnPwdDialog)
  ON_MESSAGE(WM_TRADE_CA_NOTICE, OnCANotice)
END_MESSAGE_MAP()

CMgrYorv2::CMgrYorv2() { m_strName = "MgrYorv2"; }

CMgrYorv2::~CMgrYorv2() = default;

// Reduces the server list to two "host/path" addresses. The first entry with nBackup 0 becomes the
// primary one, and the others go to the second address, where a later entry replaces an earlier
// one. With A (0), B (1) and C (1), the primary is A and the second is C.
void CMgrYorv2::SetLoginServers(const CVornServerList& list) {
  CString primary, second;
  for (int i = 0; i < list.GetCount(); ++i) {
    const VORN_HOST_INFO& e = list.GetAt(i);
    CString address;
    address.Format("%s/%s", e.szHost, e.szPath);
    if (e.nBackup == 0 && primary.IsEmpty())
      primary = address;
    else
      second = address;
  }
  SetLoginServers(primary, second);
}

// Prepares the trade API before any window exists. The primary and second addresses are read here,
// so SetLoginServers has to run earlier to have an effect on them. Any FALSE return leaves the
// later steps undone.
BOOL CMgrYorv2::InitPre(BOOL* pOk) {
  CStepTimeCostScope cost("MgrYorv InitPre");
  CMgrBase::InitPre(pOk);
  // Both texts are needed by YorvInit, so a missing resource ends the start here and not inside
  // the API.
  CString text1 = LoadText(10014), text2 = LoadText(10015);
  if (text1.IsEmpty() || text2.IsEmpty()) return FALSE;
  if (!YorvInit(nullptr, text1, text2, nullptr)) return FALSE;
  YorvSetVersionNum(GetSessionHost()->GetVersionText(), "Zoph-");
  BOOL ok = TRUE;
  WORD word = 0;
  if (!YorvProcessCmdLine("", &ok, &word)) {
    // Nothing on the command line for the trade API: the data it needs is set all the same.
  }
  if (!YorvInitData("", GetSessionHost()->GetVersionText(), GetSessionHost()->GetLocalAddressText(), "", m_strPrimary,
                    m_strSecond))
    return FALSE;
  return YorvRegisterClassFactory();
}

// Second stage of the start, run once the base class can supply a window: the API and the request
// tracker both take m_hWnd. It then builds the service list from what the API reports and
// registers each service with the UID store and the login library.
BOOL CMgrYorv2::InitPos(CWnd* pParent) {
  CStepTimeCostScope cost("MgrYorv InitPos");
  if (!CMgrBase::InitPos(pParent)) return FALSE;
  CString file = LoadText(10015);
  if (file.IsEmpty()) return FALSE;
  if (!YorvPInit(m_hWnd, file, 1)) {
    Log()(8).Write("CMgrYorv::InitPos() YorvPInit fails.");
    return FALSE;
  }
  // RunRequest and RunSignCheckRequest wait through this tracker, so without it no login could be
  // completed and the start fails.
  if (!m_tracker.Init(m_hWnd, 1)) {
    Log()(8).Write("CMgrYorv::InitPos() Tracker Init fails.");
    return FALSE;
  }
  // The trade API's deal manager lives while the trade API is open.
  if (!DealMgr()) DealMgrStart();
  // The trade API counts a stock order's quantity in shares; board-lot and after-hours
  // fixed-price orders trade in board lots of 1000 shares, odd lots share by share.
  DealMgr()->SetVolUnit(0, 0, kBoardLotShares);
  DealMgr()->SetVolUnit(0, 2, kBoardLotShares);
  // A service whose information cannot be read is skipped, so an index into m_services is not the
  // API's own index. If 3 services are reported and number 1 fails, services 0 and 2 end up at
  // positions 0 and 1. Code that needs a lasting identity should go by the TSID.
  for (int k = 0; k < YorvPGetTSCount(); ++k) {
    YorvP_TSINFO info{};
    if (!YorvPGetTSInfo(k, &info)) {
      Log()(8).Write("CMgrYorv::InitPos() YorvPGetTSInfo fails. Index=%d", k);
      continue;
    }
    m_services.push_back(std::make_unique<CTradeSvcMorv2>(info.TSID, info.Name));
    TradeUidStore().AddEntry(info.TSID);
    TradeUidStore().SetEntryName(info.TSID, info.Name);
    // The login library learns the service too: its account and status records go by this TSID.
    Vorn_TSINFO ts{};
    // The record was zeroed and the copy stops one byte short, so both texts stay terminated even
    // when cut.
    std::strncpy(ts.TSID, info.TSID, sizeof ts.TSID - 1);
    std::strncpy(ts.Name, info.Name, sizeof ts.Name - 1);
    if (!VornAddTS(&ts)) Log()(8).Write("CMgrYorv::InitPos() VornAddTS() fail.");
  }
  return TRUE;
}

// First stage of the end. The tracker goes before the API it watches, and the services are
// destroyed before YorvPFini because their destructors end the worker threads and release API
// objects.
BOOL CMgrYorv2::TermPre() {
  CStepTimeCostScope cost("MgrYorv TermPre");
  m_tracker.Fini();
  m_services.clear();
  YorvPFini();
  return CMgrBase::TermPre();
}

BOOL CMgrYorv2::TermPos() {
  CStepTimeCostScope cost("MgrYorv TermPos");
  // The deal manager must not outlive the trade API, so it is stopped before YorvFini.
  DealMgrStop();
  YorvFini();
  return CMgrBase::TermPos();
}

// Passes the request to one service. TRUE says only that index i names a service; the service's
// own answer is dropped on purpose, since a type without holdings is no error to the caller.
BOOL CMgrYorv2::RequestHoldingRefresh(int i, int accountType) {
  CTradeSvcMorv2* service = GetService(i);
  if (!service) return FALSE;
  // Stays empty when nobody listens. Otherwise the wrapper holds its own copies of the listener
  // and the TSID, so it remains valid after this call has returned, and it adds the TSID that the
  // service's worker does not pass.
  CHoldingRefresh::Listener tell;
  if (m_holdingsListener)
    tell = [fn = m_holdingsListener, tsid = service->GetTSID()](const CString& account, int type, const CString& list,
                                                                 BOOL ok) { fn(tsid, account, type, list, ok); };
  // Accounts of other types (or a service without its object yet) have no holdings to tell.
  service->RequestHoldingRefresh(accountType, std::move(tell));
  return TRUE;
}

// Asks one service, or with a null or empty tsid each of them, to refresh its holdings. The result
// is 1 when the named service exists and 0 when it does not; for the request to all it is 1 even
// when the list is empty.
int CMgrYorv2::MarkHoldingsPending(LPCSTR tsid, int accountType) {
  const bool every = tsid == nullptr || *tsid == '\0';
  int found = 0;
  for (int i = 0; GetService(i) != nullptr; ++i)
    if (every || GetServiceTSID(i) == tsid) {
      RequestHoldingRefresh(i, accountType);
      found = 1;
    }
  return every ? 1 : found;
}

// Returns null for an index out of range, which the index-based methods here rely on. The pointer
// belongs to m_services and is valid until TermPre clears the list.
CTradeSvcMorv2* CMgrYorv2::GetService(int i) const {
  return i >= 0 && i < GetServiceCount() ? m_services[i].get() : nullptr;
}

// Asks the running date workers to request all their dates, for one service or, with a null or
// empty tsid, for all. Services with no worker or a stopped one are passed over and not counted in
// the result.
int CMgrYorv2::WakeTradeDateChecks(LPCSTR tsid) {
  int woken = 0;
  for (const auto& svc : m_services) {
    if (tsid != nullptr && *tsid != '\0' && svc->GetTSID() != tsid) continue;
    CTradeDates* dates = svc->GetTradeDates();
    if (dates == nullptr || !dates->IsRunning()) continue;
    dates->RequestAll();
    ++woken;
  }
  return woken;
}

ITSObject* CMgrYorv2::GetServiceTSObject(int i) const {
  CTradeSvcMorv2* s = GetService(i);
  return s ? s->GetTSObject() : nullptr;
}

CTradeSvcMorv2* CMgrYorv2::FindService(LPCSTR tsid) const {
  int i = FindServiceIndex(tsid);
  return i < 0 ? nullptr : m_services[i].get();
}

// A null tsid ends the loop before its first comparison and gives -1, so FindService and
// GetTSObjectByTSID return null for it.
int CMgrYorv2::FindServiceIndex(LPCSTR tsid) const {
  for (int i = 0; tsid && i < GetServiceCount(); ++i)
    if (m_services[i]->GetTSID() == tsid) return i;
  return -1;
}

ITSObject* CMgrYorv2::GetTSObjectByTSID(LPCSTR tsid) const {
  CTradeSvcMorv2* s = FindService(tsid);
  return s ? s->GetTSObject() : nullptr;
}

CString CMgrYorv2::GetServiceTSID(int i) const {
  CTradeSvcMorv2* s = GetService(i);
  return s ? s->GetTSID() : CString();
}

CString CMgrYorv2::ServiceTradeUID(int i, const CString& value) {
  CTradeSvcMorv2* s = GetService(i);
  return s ? s->TradeUID(value) : CString();
}

// Adds one submenu with two commands per service. The command id carries the service index: for k
// = 2 they are 1952 and 1977. Indices 0 to 24 keep the two id ranges apart.
BOOL CMgrYorv2::AppendServiceMenus(CMenu* menu) {
  if (!menu || !menu->GetSafeHmenu()) return FALSE;
  for (int k = 0; k < GetServiceCount(); ++k) {
    CMenu popup;
    if (!popup.CreatePopupMenu()) return FALSE;
    popup.AppendMenu(MF_STRING, 1950 + k, LoadText(37057));
    popup.AppendMenu(MF_STRING, 1975 + k, LoadText(37058));
    // Detach gives the popup's handle to the parent menu. Without it the CMenu destructor would
    // destroy the submenu at the end of this pass.
    menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), m_services[k]->GetName());
  }
  return TRUE;
}

// Registers a window for trade notifications; other messages are ignored. A window already listed
// is not added twice, so it receives each notification once.
void CMgrYorv2::RegisterNotifyWnd(UINT msg, HWND wnd) {
  if (msg != WM_TRADE_NOTIFY) return;
  for (HWND w : m_notifyWnds)
    if (w == wnd) return;
  m_notifyWnds.push_back(wnd);
}

// Unpacks an API notification and passes it on to the registered windows. The notification is
// dropped when it cannot be read or when its kind differs from the one in wParam.
LRESULT CMgrYorv2::OnTradeNotify(WPARAM wParam, LPARAM lParam) {
  BYTE block[YORV_NOTIFY_BLOCK];
  int kind = 0;
  if (!YorvGetNotify(lParam, block, &kind) || kind != static_cast<int>(wParam)) return 0;
  // The loop runs over a copy because a receiving window may register another one while it handles
  // the message, and growing the vector would invalidate the iteration.
  std::vector<HWND> windows = m_notifyWnds;
  // Windows are not taken off the list when they close, so each handle is tested first. The block
  // lies on this stack frame: SendMessage returns only after the receiver is done, and a receiver
  // that needs the data later must copy it.
  for (HWND w : windows)
    if (::IsWindow(w)) ::SendMessage(w, WM_TRADE_NOTIFY, wParam, reinterpret_cast<LPARAM>(block));
  return 0;
}

// Reads the connection state. 0 is also the answer for a bad index, a service without its object
// and a failed query, so it means not known to be connected.
int CMgrYorv2::TradeConnState(int i) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts) return 0;
  int state = 0;
  if (!ts->GetState(&state)) {
    Log()(8).Write("CMgrYorv::TradeConnState() GetState fail.");
    return 0;
  }
  return state;
}

// Sets the state and carries out what follows from a change. Setting the present state again does
// nothing unless bForce is given, which keeps the trade-data query from being repeated. State 2 is
// connected and 0 is disconnected.
void CMgrYorv2::TradeConnState(int i, int state, BOOL bForce) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts) return;
  if (TradeConnState(i) == state && !bForce) return;
  // Holds the object for the length of the call, so that it cannot go away while the state change
  // is being handled.
  ts->AddRef();
  BOOL set = ts->SetState(state);
  ts->Release();
  if (!set) {
    Log()(8).Write("CMgrYorv::TradeConnState() SetState fail.");
    return;
  }
  // The first service that connects is the trade API's active service until another is chosen.
  if (state == 2 && DealMgr() && DealMgr()->GetActServiceTSID().IsEmpty()) DealMgr()->SetActServiceTSID(GetServiceTSID(i));
  // A real account's trade data is asked once right after the connect.
  if (state == 2 && GetUserSettings().m_trade.m_nTestAccount == 0) RunTradeDataQuery(nullptr);
  if (GetSessionHost()->GetSessionWnd() != nullptr) GetSessionHost()->ShowConnState(state, GetServiceTSID(i));
}

// Reads one extra value of the login and strips its own tags from it. For the key "A", the text
// "<A>5</A>" gives "5". The text "<A/>" gives an empty value with TRUE, while a missing value
// gives FALSE and leaves the caller's string as it was.
BOOL CMgrYorv2::GetExtraXmlValue(LPCSTR key, CString& value) {
  if (key == nullptr || *key == 0) return FALSE;
  char buffer[1024] = "";
  if (!VornGetUserExtraValue("", key, buffer, static_cast<int>(sizeof buffer)) || buffer[0] == 0) return FALSE;
  CString text = buffer;
  const CString name = key;
  for (const CString& tag : {"<" + name + ">", "</" + name + ">", "<" + name + "/>"}) text.Replace(tag, "");
  value = text;
  return TRUE;
}

// Gives the server a service is configured for. Host and path count only as a pair: if either is
// empty, the fallback replaces both, so no mix of two servers can result. The output strings may
// have been written even when the result is FALSE.
BOOL CMgrYorv2::GetServerAddress(CString& host, CString& path, int i, BOOL bFallback) {
  ITSObject* ts = GetServiceTSObject(i);
  YorvP_TSCONFIG config{};
  if (ts && ts->GetConfig(&config)) {
    host = FIELD(config, ServerHost).c_str();
    path = FIELD(config, ServerPath).c_str();
    if (!host.IsEmpty() && !path.IsEmpty()) return TRUE;
  }
  if (!bFallback) return FALSE;
  // The login server the session last used stands in for a service that names none.
  host = RegReadText("Settings", "LastServer").c_str();
  path = RegReadText("Settings", "LastPath").c_str();
  return !host.IsEmpty() && !path.IsEmpty();
}

namespace {

// A value for a query string: letters, digits and "-_.~" as they are, every other byte %XX.
CString UrlValue(const CString& value) {
  static const char kHex[] = "0123456789ABCDEF";
  CString out;
  for (int i = 0; i < value.GetLength(); ++i) {
    // The cast to unsigned matters for bytes of 128 and above. As a negative char, the shift below
    // would give a negative index into kHex.
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The upper four bits come first, then the lower four: a space, 0x20, becomes %20, and '&',
      // 0x26, becomes %26.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// Builds the address of the web login from the first service's configured path, the login id and
// the first account. It fails when that service has no object, no accounts or no web path, and url
// is then left unchanged.
BOOL CMgrYorv2::GetWebLoginUrl(CString& url) {
  ITSObject* ts = GetServiceTSObject(0);
  YorvP_TSCONFIG config{};
  if (ts == nullptr || !ts->GetConfig(&config) || ts->GetAccCount() <= 0) return FALSE;
  YorvP_ACCOUNT_INFO a{};
  if (!ts->GetAccount(0, &a)) return FALSE;
  const CString account = FIELD(a, TradeID).c_str();
  std::memset(&a, 0, sizeof a);  // the record holds the password
  // The configured value may still carry its own tags, so these are cut off before the test for an
  // empty path.
  CString path = FIELD(config, WebLoginPath).c_str();
  path.Replace("<WebLoginPath>", "");
  path.Replace("</WebLoginPath>", "");
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString format, tail;
  format.LoadString(47450);
  // Both values are percent-encoded first, so a character such as '&' in an id cannot end its
  // parameter early. The resource format must take two strings, with the login id first.
  tail.Format(format, UrlValue(LoginIdOf(GetUserSettings().m_trade)).GetString(), UrlValue(account).GetString());
  url = path + tail;
  // The frame opens these schemes in the outside browser.
  if (url.Left(8).CompareNoCase("https://") == 0) url = "ohttps/cappac://" + url.Mid(8);
  else if (url.Left(7).CompareNoCase("http://") == 0) url = "ohttp/cappac://" + url.Mid(7);
  return TRUE;
}

// The entry point for connecting and disconnecting a service. The follow-up runs only on success.
// The listener is called before the cache and the account list are cleared, so on a disconnect it
// can still read the accounts that are leaving.
BOOL CMgrYorv2::ConnectService(int i, BOOL bConnect, BOOL bSilent) {
  if (!GetService(i)) return FALSE;
  BOOL result = bConnect ? DoTradeConnect(i, bSilent) : DoTradeDisconnect(i, bSilent);
  if (!result) return result;
  if (bConnect) SetupCA(i);
  if (m_connListener) m_connListener(i, bConnect);
  if (!bConnect) {
    YorvClearAllCache(GetServiceTSID(i));
    if (ITSObject* ts = GetServiceTSObject(i)) ts->ClearAccounts();
  }
  return result;
}

// Logs a service in, either through the login dialog or silently with the stored settings. The
// dialog way needs a session window, no login dialog already open and a service not yet connected.
// The silent way makes none of these tests and leaves its reason in m_strError when the login
// itself fails.
BOOL CMgrYorv2::DoTradeConnect(int i, BOOL bSilent) {
  CTradeSvcMorv2* service = GetService(i);
  if (!service) return FALSE;
  m_strError.Empty();
  // Cleared for each attempt, so that the test for 17 after the dialog cannot react to the answer
  // of an earlier login.
  m_nLastLoginCode = 0;
  Log()(64).Write("** Login ** Yorv DoTradeConnect: %s", bSilent ? "Silence Mode" : "UserAction Mode");
  if (!bSilent) {
    ISessionHost* host = GetSessionHost();
    if (host->GetSessionWnd() == nullptr || host->IsLoginDialogOpen(FALSE) || TradeConnState(i) == 2) return FALSE;
    CString title;
    title.Format("%s(%s)\n", static_cast<LPCSTR>(service->GetName()), static_cast<LPCSTR>(service->GetTSID()));
    if (!service->InitTSObject()) {
      Log()(8).Write("CMgrYorv::DoTradeConnect() InitTSObject fail.");
      if (!host->IsHeadless()) ::MessageBoxA(nullptr, title + LoadText(37060), AfxGetAppName(), MB_OK | MB_TOPMOST);
      return FALSE;
    }
    if (!service->GetTSObject()) {
      Log()(8).Write("CMgrYorv::DoTradeConnect() GetTSObject fail.");
      if (!host->IsHeadless()) ::MessageBoxA(nullptr, title + LoadText(37060), AfxGetAppName(), MB_OK | MB_TOPMOST);
      return FALSE;
    }
    // The dialog is given this configuration object, so a service that supplies none cannot be
    // logged in by hand.
    ITSConfig* config = CreateTSConfig(service->GetTSObject());
    if (!config) {
      Log()(8).Write("CMgrYorv::DoTradeConnect() GetConfig fail.");
      if (!host->IsHeadless()) ::MessageBoxA(nullptr, title + LoadText(37060), AfxGetAppName(), MB_OK | MB_TOPMOST);
      return FALSE;
    }
    CLoginTrade2Dlg dlg(host->GetFirstMainFrame());
    dlg.SetService(i, config);
    dlg.SetModule(this);
    config->Release();
    if (host->RunLoginDialog(&dlg) == IDOK) return TRUE;
    // The service demands a newer program: the session offers the upgrade.
    if (m_nLastLoginCode == 17) host->ShowUpgradeDialog();
    return FALSE;
  }
  if (!service->InitTSObject()) return FALSE;
  // The two -1 arguments let HandleConn take the login method from the settings and the session
  // flag from the edition tag.
  if (!HandleConn(i, this, TRUE, -1, -1)) return FALSE;
  if (!GetSessionHost()->HasEditionTag()) {
    TradeConnState(i, 2, FALSE);
    return TRUE;
  }
  // The trade login is the session login: the login server learns the session from it, and its
  // login decides.
  MgrVorn* vorn = GetMgrVorn();
  if (vorn == nullptr) {
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  VornDefaultLogin(vorn->BuildLoginData());
  // By now HandleConnResult has stored the UID of this login in the service, so the empty TradeUID
  // call reads that one.
  return vorn->HandleConn(service->TradeUID(CString()), GetUserSettings().m_trade.m_strTradePWD, nullptr,
                          static_cast<LPCSTR>(service->GetTSID()));
}

// Ends a service's connection. The user is asked only when the call is not silent and the state is
// not 0; a No returns FALSE, and ConnectService then leaves the caches and accounts alone.
BOOL CMgrYorv2::DoTradeDisconnect(int i, BOOL bSilent) {
  CTradeSvcMorv2* service = GetService(i);
  if (!service) return FALSE;
  if (!bSilent) {
    if (TradeConnState(i) != 0) {
      // The edition's trade login is the session: the question is the session's own.
      CString question = LoadText(37024);
      if (!GetSessionHost()->HasEditionTag())
        question.Format("%s\n%s", static_cast<LPCSTR>(service->GetName()), static_cast<LPCSTR>(LoadText(37024)));
      if (Ask(nullptr, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST) == IDNO) return FALSE;
    }
    ReleaseCAPlugins(i);
  }
  CloseTradeConnection(i);
  return TRUE;
}

// The order matters. The state falls to 0 and the workers end before the logout is sent, while the
// accounts are still in the API object, since ConnectService clears them only after this returns.
// Failures on the way do not stop the rest, and the result is TRUE throughout.
BOOL CMgrYorv2::CloseTradeConnection(int i) {
  // The edition's session ends with its trade login.
  if (GetSessionHost()->HasEditionTag())
    if (MgrVorn* vorn = GetMgrVorn()) vorn->Connect(FALSE, 1);
  TradeConnState(i, 0, FALSE);
  if (CTradeSvcMorv2* service = GetService(i)) service->StopProcTradeData();
  SendLogoutRequest(i);
  if (CTradeUidEntry* entry = TradeUidStore().FindEntry(GetServiceTSID(i))) {
    // The identity file is written before RemoveAllUsers, because afterwards the entry would have
    // no users left to save.
    if (!entry->Exchange(FALSE)) Log()(8).Write("The identity file of UID %s cannot be written.", static_cast<LPCSTR>(entry->MainUID()));
    entry->RemoveAllUsers(TRUE);
  }
  return TRUE;
}

// Sends the logout without waiting for its answer. TRUE means only that the request was started,
// so closing a connection is not held up by a slow server.
BOOL CMgrYorv2::SendLogoutRequest(int i) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts) return FALSE;
  const CTradeSettings& t = GetUserSettings().m_trade;
  YorvP_LOGOUT_INFO info{};
  CDealMgr::bShowReQueryMsg = FALSE;
  // The session flag says who holds the session; the trade login that is the session names
  // its trade UID.
  info.SessionFlag = GetSessionHost()->HasEditionTag() ? 0 : 1;
  if (info.SessionFlag == 0)
    if (CTradeSvcMorv2* service = GetService(i)) YorvCopyField(info.TradeUID, sizeof info.TradeUID, service->TradeUID(CString()));
  info.Method = MethodCodeOf(t.m_nTradeMethod);
  YorvCopyField(info.BranchID, sizeof info.BranchID, t.m_strTradeBID);
  CString id = LoginIdOf(t);
  // The logout names the id the service was logged in with (a futures-password login has its own).
  auto as = m_loggedInAs.find(i);
  if (as != m_loggedInAs.end()) {
    info.Method = as->second.first;
    id = as->second.second;
    // The remembered login is used once. A second logout without a login in between falls back to
    // the id and method of the settings.
    m_loggedInAs.erase(as);
  }
  YorvCopyField(info.LoginID, sizeof info.LoginID, id);
  ITSRequest* request = nullptr;
  if (!YorvPRequest_Logout(ts, &request, &info)) {
    Log()(8).Write("CMgrYorv::SendLogoutRequest() YorvPRequest_Logout fail.");
    return FALSE;
  }
  int started = request->CallNoWait();
  request->Release();
  if (started < 0) {
    Log()(8).Write("CMgrYorv::SendLogoutRequest() CallNoWait fail.%d", started);
    return FALSE;
  }
  return TRUE;
}

// Builds the text for failures that have no message of their own. The resource must take a string
// and then a number. The line comes from the caller's __LINE__, which is why RunRequest has a line
// parameter: the text then points at the request that failed.
CString CMgrYorv2::InternalError(UINT id, int line) const {
  CString text;
  text.Format(LoadText(id), "MgrYorv2.cpp", line);
  return text;
}

// Sends a request, waits for it and returns its result only when the result code is 0. The caller
// owns that result and must release it. On null, m_strError has been set and nothing is left to
// release but the request, which stays the caller's in every case.
ITSResult* CMgrYorv2::RunRequest(ITSRequest* request, LPCSTR prefix, UINT internalErrorId, BOOL loginTexts,
                                 int line) {
  int started = request->Call(m_tracker.GetNotify());
  if (started < 0) {
    Log()(8).Write("%sCall fail.%d", prefix, started);
    m_strError = InternalError(internalErrorId, line);
    return nullptr;
  }
  int status = 0;
  // Once the call has started, a failed or broken-off wait must cancel it; otherwise the request
  // would still be running when the caller releases it.
  if (!m_tracker.Wait(request, 120, &status)) {
    Log()(8).Write("%sRequestTracker.Wait fails.", prefix);
    request->Cancel();
    m_strError = InternalError(internalErrorId, line);
    return nullptr;
  }
  // An abort and a timeout have texts of their own; any other status is reported as an internal
  // error with the caller's line.
  if (status != 0) {
    Log()(8).Write("%sRequestTracker.Wait return %d", prefix, status);
    request->Cancel();
    m_strError = status == REQUEST_ABORTED ? LoadText(37062)
                 : status == REQUEST_TIMEDOUT ? LoadText(37063)
                                             : InternalError(internalErrorId, line);
    return nullptr;
  }
  ITSResult* result = nullptr;
  if (!request->GetResult(&result)) {
    Log()(8).Write("%sGetResult fail.", prefix);
    m_strError = InternalError(internalErrorId, line);
    return nullptr;
  }
  int code = result->GetResultCode();
  if (code != 0) {
    Log()(8).Write("%sGetResultCode() is %d", prefix, code);
    CString text;
    CString errCode = result->GetCodeText(), desc = result->GetCodeMessage();
    // The deal manager's wording for a code comes first. Without one, the service's own texts are
    // used: description "Denied" and code "E12" give "Denied(E12)" for a login, and two labelled
    // lines otherwise. If both are empty, the error text is empty too, so callers must go by the
    // null result and not by the text.
    if (!DealMgr() || !DealMgr()->XferErrorCode(code, text)) {
      if (!errCode.IsEmpty() || !desc.IsEmpty()) {
        if (loginTexts)
          text.Format("%s(%s)", static_cast<LPCSTR>(desc), static_cast<LPCSTR>(errCode));
        else
          text.Format("%s:%s\n%s:%s", static_cast<LPCSTR>(LoadText(37438)), static_cast<LPCSTR>(errCode),
                      static_cast<LPCSTR>(LoadText(37439)), static_cast<LPCSTR>(desc));
      }
    }
    m_strError = text;
    result->Release();
    return nullptr;
  }
  return result;
}

// Takes the same steps as RunRequest with the same ownership, the request staying with the caller
// and a returned result passing to it. Keep the two in step when the waiting or cancelling
// changes.
ITSResult* CMgrYorv2::RunSignCheckRequest(ITSRequest* request, LPCSTR prefix) {
  // The certificate check names each failure of its request in its own words.
  const int started = request->Call(m_tracker.GetNotify());
  if (started < 0) {
    Log()(8).Write("%sCall fail.%d", prefix, started);
    m_strError = LoadText(37215);
    return nullptr;
  }
  int status = 0;
  if (!m_tracker.Wait(request, 120, &status)) {
    Log()(8).Write("%sRequestTracker.Wait fails.", prefix);
    request->Cancel();
    m_strError = LoadText(37215);
    return nullptr;
  }
  if (status != 0) {
    request->Cancel();
    if (status == REQUEST_ABORTED) {
      m_strError = LoadText(37216);
    } else if (status == REQUEST_TIMEDOUT) {
      m_strError = LoadText(37217);
    } else {
      Log()(8).Write("%sRequestTracker.Wait return %d", prefix, status);
      m_strError = "Undefined error";
    }
    return nullptr;
  }
  ITSResult* result = nullptr;
  // A null result counts as a failure even if the call reports success, because the code is read
  // from it next.
  if (!request->GetResult(&result) || result == nullptr) {
    Log()(8).Write("%sGetResult fail.", prefix);
    m_strError = LoadText(37218);
    return nullptr;
  }
  const int code = result->GetResultCode();
  if (code == 0) return result;
  Log()(8).Write("%sGetResultCode() is %d", prefix, code);
  CString text;
  // The deal manager's own wording again comes first. The service's texts are joined differently
  // from a login: "Denied" and "E12" give "Denied[E12]".
  if (!DealMgr() || !DealMgr()->XferErrorCode(code, text)) {
    const CString errCode = result->GetCodeText(), desc = result->GetCodeMessage();
    if (errCode.IsEmpty() && desc.IsEmpty())
      text = "Remote undefined error";
    else
      text.Format("%s[%s]", desc.GetString(), errCode.GetString());
  }
  m_strError = text;
  result->Release();
  return nullptr;
}

// Performs one login: it fills the request from the settings, waits for the answer and hands it to
// HandleConnResult. For method and sessionFlag, -1 means take the usual value. The method here is
// a request code, not the settings' number, so 4 is the futures login although settings method 4
// is sent as 2.
BOOL CMgrYorv2::HandleConn(int i, CWnd* pOwner, BOOL bFirstLogin, int method, int sessionFlag) {
  CTradeSvcMorv2* service = GetService(i);
  ITSObject* ts = service ? service->GetTSObject() : nullptr;
  if (!ts) {
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  if (method != -1 && method != 0 && method != 1 && method != 2 && method != 3 && method != 4 && method != 9)
    return FALSE;
  // The wait below can last, and the service could drop its object meanwhile, so this method holds
  // a reference of its own until the end.
  ts->AddRef();
  const CTradeSettings& t = GetUserSettings().m_trade;
  YorvP_LOGIN_INFO info{};
  // A program with an edition tag has no login server login of its own: its trade login is the
  // session login.
  info.SessionFlag = sessionFlag == -1 ? (GetSessionHost()->HasEditionTag() ? 0 : 1) : (sessionFlag != 0);
  info.Method = method == -1 ? MethodCodeOf(t.m_nTradeMethod) : method;
  YorvCopyField(info.BranchID, sizeof info.BranchID, t.m_strTradeBID);
  // Method 4 is the futures/options login: its own id, as its own password below.
  YorvCopyField(info.LoginID, sizeof info.LoginID, method == 4 ? t.m_strTradeFOID : LoginIdOf(t));
  YorvCopyField(info.Password, sizeof info.Password, method == 4 ? t.m_strTradeFutOptPass : t.m_strTradePWD);
  info.MultiMarket = static_cast<int>(CSysParam::GetUseMultiMarket());
  info.SimType = DealMgr() && DealMgr()->IsTradeSimType(2) ? 1 : 0;
  const char* prefix = "CMgrYorv::HandleConn() ";
  BOOL ok = FALSE;
  ITSRequest* request = nullptr;
  if (!YorvPRequest_Login(ts, &request, &info)) {
    Log()(8).Write("%sYorvPRequest_Login fail.", prefix);
    m_strError = InternalError(37061, __LINE__);
  } else {
    // The result and the login view made from it are released separately, the view first.
    ITSResult* result = RunRequest(request, prefix, 37061, TRUE, __LINE__);
    if (result) {
      ITSResultLogin* login = nullptr;
      if (!YorvPResult_Login(result, &login)) {
        Log()(8).Write("%sYorvPResult_Login fail.", prefix);
        m_strError = InternalError(37061, __LINE__);
      } else {
        CDealMgr::bShowReQueryMsg = FALSE;
        ok = HandleConnResult(i, login, info.SessionFlag, pOwner, bFirstLogin);
        login->Release();
        // Remembers the method and id that were really sent. SendLogoutRequest needs them, as the
        // settings may name another id or may have changed by the time of the logout.
        if (ok) m_loggedInAs[i] = {info.Method, CString(FIELD(info, LoginID).c_str())};
      }
      result->Release();
    }
    request->Release();
  }
  // Reached on success and on failure alike, so the password does not stay in the record. A new
  // return between filling the record and this line would skip both the wipe and the Release.
  std::memset(info.Password, 0, sizeof info.Password);
  ts->Release();
  return ok;
}

// Changes the trade password on the service. With uidMode 0 the service's current trade UID is
// used and uid is ignored; with another mode the given uid counts, and null becomes an empty one.
// After success the stored accounts and the login library get the new password too.
BOOL CMgrYorv2::ChangePwd(int i, LPCSTR newPassword, LPCSTR branch, int uidMode, LPCSTR uid, int flag) {
  CTradeSvcMorv2* service = GetService(i);
  ITSObject* ts = service ? service->GetTSObject() : nullptr;
  if (!ts || !newPassword) return FALSE;
  ts->AddRef();
  YorvP_CHANGEPWD_INFO info{};
  info.UIDMode = uidMode;
  CString used = uidMode == 0 ? service->TradeUID(CString()) : CString(uid ? uid : "");
  YorvCopyField(info.BranchID, sizeof info.BranchID, branch ? branch : "");
  YorvCopyField(info.UID, sizeof info.UID, used);
  // The old password comes from the settings, so those must not be updated before this call.
  // ShowChangePasswordDialog writes the new one only after the dialog has closed.
  YorvCopyField(info.Password, sizeof info.Password, GetUserSettings().m_trade.m_strTradePWD);
  YorvCopyField(info.NewPassword, sizeof info.NewPassword, newPassword);
  info.Flag = flag;
  m_strError.Empty();
  const char* prefix = "CMgrYorv::ChangePwd() ";
  BOOL ok = FALSE;
  ITSRequest* request = nullptr;
  if (!YorvPRequest_ChangePwd(ts, &request, &info)) {
    Log()(8).Write("%sYorvPRequest_ChangePwd fail.", prefix);
    m_strError = InternalError(37195, __LINE__);
  } else {
    // A refusal names its code and description under their labels, as the other-account login does.
    ITSResult* result = RunRequest(request, prefix, 37195, FALSE, __LINE__);
    if (result) {
      // Starts as TRUE, so that only an explicit answer from the service can count as a successful
      // change.
      BOOL failed = TRUE;
      if (!YorvPResult_ChangePwd(result, &failed)) {
        Log()(8).Write("%sYorvPResult_ChangePwd fail.", prefix);
        m_strError = InternalError(37195, __LINE__);
      } else if (failed) {
        CString desc = result->GetCodeMessage(), code = result->GetCodeText();
        if (!desc.IsEmpty() || !code.IsEmpty())
          m_strError.Format("%s(%s)", static_cast<LPCSTR>(desc), static_cast<LPCSTR>(code));
      } else {
        // Without this the accounts held in memory would go on carrying the old password after the
        // service had accepted the new one.
        UpdateAccountPassword(i, branch, used, newPassword);
        // The login library keeps the new password for the session's next logins (mode 0: no
        // change on the login server).
        VornChangePwd(newPassword, 0);
        ok = TRUE;
      }
      result->Release();
    }
    request->Release();
  }
  std::memset(info.Password, 0, sizeof info.Password);
  std::memset(info.NewPassword, 0, sizeof info.NewPassword);
  ts->Release();
  return ok;
}

// Gives the new password to the matching account in the API object and in the UID store. Branch
// "12" and uid "345" look for the trade id "12-345". With no branch, "345" may match either the
// trade id or the account's UID. The first match ends the search, and FALSE means no account
// fitted.
BOOL CMgrYorv2::UpdateAccountPassword(int i, LPCSTR branch, LPCSTR uid, LPCSTR newPassword) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts || !uid || !newPassword) return FALSE;
  CString key;
  if (branch && *branch)
    key.Format("%s-%s", branch, uid);
  else
    key = uid;
  for (int k = 0; k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(k, &a)) continue;
    // Without a branch the login's account of that id (branch "-" id) is the one meant.
    CString tradeId = a.TradeID;
    bool match = tradeId == key || ((!branch || !*branch) && CString(a.UID) == key);
    if (!match) continue;
    YorvCopyField(a.Password, sizeof a.Password, newPassword);
    // Takes away the mark that CheckNotifyChangePwd looks for, since the demanded change has now
    // been made.
    a.ChangePwd = 0;
    // The loop is left right after this, so it never goes on counting over a list that has just
    // been changed.
    ts->AddAccount(&a);
    if (CTradeUidEntry* entry = TradeUidStore().FindEntry(GetServiceTSID(i))) entry->AddAccount(a);
    std::memset(a.Password, 0, sizeof a.Password);
    return TRUE;
  }
  return FALSE;
}

int CMgrYorv2::RunPwdDialog(CChangePwdDlg* dlg) { return GetSessionHost()->RunModal(dlg); }

int CMgrYorv2::RunTradeDataQuery(CWnd* parent) {
  CTradeDataQueryDlg dlg(parent);
  return static_cast<int>(dlg.DoModal());
}

// Runs the change-password dialog and, on OK, takes the new password into the settings. It owns
// account and deletes it on every path, null included. TRUE means the dialog was shown, even if
// the user cancelled it; FALSE means there was no such service or another dialog was open.
BOOL CMgrYorv2::ShowChangePasswordDialog(int i, BOOL bForced, YorvP_ACCOUNT_INFO* account) {
  delete account;  // the dialog works from the service's current trade UID
  if (!GetService(i)) return FALSE;
  ISessionHost* host = GetSessionHost();
  // One modal dialog at a time; the forced change opens over any other.
  CModalDialogGuard guard;
  if (!bForced && !guard.CanShowDialog(host->GetFirstMainFrame())) return FALSE;
  CTradeChangePwdDlg dlg(this, i, host->GetFirstMainFrame());
  dlg.m_nNotice = bForced ? 1 : 0;
  // A forced change follows a trade login the service refused: no trade session is needed.
  dlg.m_bExpired = bForced;
  CUserSettings& us = GetUserSettings();
  // The login password takes the new trade password only where the two were the same password:
  // a login password of its own is never overwritten by a trade-password change.
  const CString loginBefore = us.m_strPassword, tradeBefore = us.m_trade.m_strTradePWD;
  int answer = RunPwdDialog(&dlg);
  if (answer != IDOK && !bForced) CheckIsNotifyModifyPassword();
  if (answer == IDOK) {
    us.m_trade.m_strTradePWD = dlg.m_strNew;
    // An empty login password follows the trade password as well. With login "a" and trade "a", a
    // new "b" goes to both; with login "c" and trade "a", the login keeps "c".
    if (loginBefore.IsEmpty() || loginBefore == tradeBefore) {
      us.m_strPassword = dlg.m_strNew;
    } else {
      us.m_strPassword = loginBefore;
      Log()(64).Write("CMgrYorv::ShowChangePasswordDialog() the login password differs from the trade password: kept");
    }
  }
  return TRUE;
}

CString CMgrYorv2::SettingsLoginId() { return LoginIdOf(GetUserSettings().m_trade); }

// For wParam 0, lParam is null or a heap record whose ownership passes to
// ShowChangePasswordDialog. A sender must therefore never pass the address of a local one.
LRESULT CMgrYorv2::OnPwdDialog(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) {
    ShowChangePasswordDialog(0, TRUE, reinterpret_cast<YorvP_ACCOUNT_INFO*>(lParam));
  } else if (wParam == 1) {
    // A re-login: silently first, then as the user's own action.
    GetSessionHost()->Relogin(1);
    GetSessionHost()->Relogin(0);
  }
  return 0;
}

// The present trade password is kept as the known old one, taken when the dialog is created.
CTradeChangePwdDlg::CTradeChangePwdDlg(CMgrYorv2* module, int index, CWnd* pParent)
    : CChangePwdDlg(pParent), m_pModule(module), m_nIndex(index) {
  m_strKnownOld = GetUserSettings().m_trade.m_strTradePWD;
}

// Called with UID mode 0 and no branch, so the change applies to the service's current trade UID.
// On refusal the text that ChangePwd left in the module becomes the dialog's error, and error must
// not be null.
BOOL CTradeChangePwdDlg::Change(const CString& newPassword, CString* error) {
  if (m_pModule->ChangePwd(m_nIndex, newPassword, nullptr, 0, nullptr, m_nNotice)) return TRUE;
  *error = m_pModule->GetErrorText();
  return FALSE;
}

// FALSE means the service has no limits on record; the outputs should then not be used.
BOOL CTradeChangePwdDlg::GetLengthLimits(int* pMin, int* pMax) const {
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(m_pModule->GetServiceTSID(m_nIndex));
  return info != nullptr && info->GetPwdSetting(pMin, pMax);
}

// Looks for the first account whose password the service wants changed and copies it out if asked.
// The copy is the whole record, including whatever password it holds, so a caller that takes it
// should wipe it.
BOOL CMgrYorv2::CheckNotifyChangePwd(int i, YorvP_ACCOUNT_INFO* pAccount) {
  ITSObject* ts = GetServiceTSObject(i);
  for (int k = 0; ts && k < ts->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(k, &a) && a.ChangePwd == 1) {
      if (pAccount) *pAccount = a;
      return TRUE;
    }
  }
  return FALSE;
}

// Turns the login answer into the state of the service. The order is strict: checks of the answer,
// then the UID, the accounts, the certificate settings, the demanded password change, the
// signature check, and only then the data workers. sessionFlag 0 means that this login is the
// session login too, and ApplySessionLogin then has the last word.
BOOL CMgrYorv2::HandleConnResult(int i, ITSResultLogin* login, BOOL sessionFlag, CWnd* pOwner, BOOL bFirstLogin) {
  Log()(64).Write("Login Result:");
  CTradeSvcMorv2* service = GetService(i);
  ITSObject* ts = service ? service->GetTSObject() : nullptr;
  if (!login || !ts) {
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  // Kept for DoTradeConnect, which offers the upgrade when the dialog ends with code 17.
  m_nLastLoginCode = login->GetLoginCode();
  m_nLastLoginError = 0;
  if (m_nLastLoginCode != 0) {
    CString errCode = login->GetErrCode(), desc = login->GetDesc();
    m_nLastLoginError = std::atoi(errCode);
    Log()(8).Write("CMgrYorv::HandleConnResult() Login fail:LoginCode=%d ErrCode=%s Desc=%s", m_nLastLoginCode,
                   static_cast<LPCSTR>(errCode), static_cast<LPCSTR>(desc));
    m_strError.Empty();
    if (!errCode.IsEmpty() || !desc.IsEmpty())
      m_strError.Format("%s(%s)", static_cast<LPCSTR>(desc), static_cast<LPCSTR>(errCode));
    if (m_nLastLoginCode == 17) {
      Log()(64).Write("CMgrYorv::HandleConnResult() Login Force Update");
      ISessionHost* host = GetSessionHost();
      if (host->GetSessionWnd() != nullptr) host->StartForcedUpdate(login->GetForceUpdate());
    }
    return FALSE;
  }
  // The data service's clock follows the trade server's from this login on.
  if (const long long serverTime = login->GetServerTime(); serverTime > 0) HalpSetServerTime(serverTime, 0);
  CString uid = login->GetTradeID();
  uid.Trim();
  if (uid.IsEmpty()) {
    Log()(8).Write("CMgrYorv::HandleConnResult() GetTradeID is empty.");
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  // A login that is not the first must return the same UID as before; otherwise the data held for
  // one user would be mixed with another's. Nothing has been stored at this point, so a refusal
  // leaves the service as it was.
  if (!bFirstLogin && !service->TradeUID(CString()).IsEmpty() && service->TradeUID(CString()) != uid) {
    Log()(8).Write("CMgrYorv::HandleConnResult() Relogin different UID account.");
    if (!GetSessionHost()->IsHeadless())
      ::MessageBoxA(pOwner ? pOwner->GetSafeHwnd() : nullptr, LoadText(38971), AfxGetAppName(), MB_OK);
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  Log()(64).Write("Trade UID: %s", static_cast<LPCSTR>(uid));
  service->TradeUID(uid);
  CTradeUidEntry* entry = TradeUidStore().FindEntry(service->GetTSID());
  CTradeSettings& t = GetUserSettings().m_trade;
  if (login->IsTestAccount()) {
    t.m_nTestAccount = 1;
    Log()(64).Write("Test Account !!");
  } else {
    t.m_nTestAccount = 0;
    // A real login with no account is refused, while a test login may go on with an empty list.
    if (login->GetAccCount() < 1) {
      Log()(8).Write("CMgrYorv::HandleConnResult() GetAccCount return 0.");
      m_strError = InternalError(37061, __LINE__);
      return FALSE;
    }
  }
  // The first user to log in to an empty entry becomes its main UID. Later logins with another UID
  // are added beside it, and the MultiUID step further down is run for the main UID alone.
  if (entry && entry->GetUserCount() == 0) {
    Log()(64).Write("Primary UID: %s", static_cast<LPCSTR>(uid));
    entry->MainUID(uid);
    entry->SetUID(uid);
  }
  ts->SetLoginPair(uid, t.m_strTradePWD);
  // Only a first login empties the list; a further login adds its accounts to those already there.
  if (bFirstLogin) ts->ClearAccounts();
  if (!sessionFlag) {
    // The trade API takes the user's own trade settings from the user's data folder: the
    // account's own while settings are kept per account, for this read only.
    const YorvP_QUOTE_ACC_INFO* quote = login->GetQuoteAccInfo();
    const BOOL byAccount = GetSysParam().m_nSaveSettingByAcc != 0;
    if (byAccount)
      SetUserFolderPart(quote ? CString(std::string(quote->UserIDFull, strnlen(quote->UserIDFull, sizeof quote->UserIDFull)).c_str())
                              : CString());
    if (CDealMgr* deals = DealMgr()) deals->LoadSetting(UserSubFolder("Data", FALSE));
    if (byAccount) SetUserFolderPart(CString());
  }
  // The trade-data query after the connect asks for the accounts of this answer only.
  ClearAccountFilter();
  ActivateAccountFilter();
  for (int k = 0; k < login->GetAccCount(); ++k) {
    YorvP_ACCOUNT_INFO a{};
    if (!login->GetAccount(k, &a)) continue;
    // The answer's records do not serve as they come: the password just used is put in before both
    // the API object and the store take the account, and is wiped from the local copy at the end
    // of the pass.
    YorvCopyField(a.Password, sizeof a.Password, t.m_strTradePWD);
    ts->AddAccount(&a);
    if (entry) entry->AddAccount(a, uid);
    AddFilterAccount(a.TradeID);
    // Keys are never logged.
    Log()(64).Write("UID:%s TradeID:%s ChangePwd:%d Credit:%d MsgSvr:%s MsgPort:%d MsgID:%s MsgSvrName:%s AccFlag:%d "
                    "Creator:%s",
                    a.UID, a.TradeID, a.ChangePwd, a.Credit, a.MsgSvr, a.MsgPort, a.MsgID, a.MsgSvrName, a.AccFlag,
                    a.Creator);
    std::memset(a.Password, 0, sizeof a.Password);
  }
  if (entry) {
    entry->SetAuthKey(uid, login->GetAuthKey());
    // Old settings go first, so that a kind the service no longer sends does not stay behind. A
    // kind that cannot be read is skipped.
    entry->ClearCASettings(uid);
    for (int kind = 1; kind <= 3; ++kind) {
      YorvP_CASETTINGS ca{};
      if (!ts->GetCASetting(kind, &ca)) continue;
      entry->AddCASetting(uid, ca);
      // The signer's key is never logged.
      auto n = [](const auto& field) { return static_cast<int>(strnlen(field, sizeof field)); };
      Log()(64).Write("[CA] Type:%d Require:%d CLSID:%.*s Param:%.*s Msg:%.*s InitSignString:%.*s", kind, ca.Require,
                      n(ca.CLSID), ca.CLSID, n(ca.Param), ca.Param, n(ca.Msg), ca.Msg, n(ca.InitSignString),
                      ca.InitSignString);
      Log()(64).Write("Signer: %.*s", n(ca.Signer), ca.Signer);
      std::memset(ca.SignerKey, 0, sizeof ca.SignerKey);
    }
  }
  // Must come after the accounts have been added, as it reads the ChangePwd marks from the API
  // object.
  if (CheckNotifyChangePwd(i, nullptr)) {
    // The forced change-password dialog opens at once; the login still fails, and the next
    // one uses the new password.
    SendMessage(WM_TRADE_PWD_DIALOG, 0, 0);
    m_strError = LoadText(62212);
    return FALSE;
  }
  CString message;
  if (!CheckTwoStageCertification(i, uid, &message, pOwner)) {
    m_strError = message;
    Log()(8).Write("CMgrYorv2::HandleConnResult CheckTwoStageCertification Fail.");
    // Undoes the account steps above: the API object, the store's users and the query filter must
    // not keep accounts of a login that was refused.
    ts->ClearAccounts();
    if (entry) entry->RemoveAllUsers(TRUE);
    ClearAccountFilter();
    return FALSE;
  }
  // The login library keeps the login's extra information for the session.
  VornSetExtra(login->GetExtraText());
  VornSetTradeExtra(login->GetTradeExtraText());
  if (entry && entry->MainUID() == uid) {
    // The further user ids the login may take on, and those associated with it before.
    char multi[1024] = "";
    // The buffer starts empty, so a missing value is read as 0 by atoi.
    VornGetTradeExtraValue("", "MultiUID", multi, sizeof multi);
    entry->SetMultiUID(std::atoi(multi));
    if (!entry->Exchange(TRUE)) Log()(64).Write("No identity file of UID %s.", static_cast<LPCSTR>(uid));
  }
  if (entry) entry->SetLoggedIn(uid, TRUE);
  Log()(64).Write("Handle Trade Date...");
  service->StartProcTradeData();
  // After the start, which empties the records: the login's own dates wait 30 minutes for their
  // next request.
  service->HandleLoginTDate(login);
  if (sessionFlag) return TRUE;
  return ApplySessionLogin(login, uid, pOwner);
}

namespace {
// The data set of a running program cannot change under it: once a session login changes it,
// the program must restart.
bool g_tradeRestartMark = false;

CString RecordText(const char* field, size_t size) { return CString(std::string(field, strnlen(field, size)).c_str()); }
#define RECORD_TEXT(rec, f) RecordText((rec).f, sizeof (rec).f)
}  // namespace

// The mark is set by ApplySessionLogin and cleared nowhere in this code. Once it is TRUE, each
// later session login in the same run ends with the restart message as well.
BOOL CMgrYorv2::IsRestartMarked() { return g_tradeRestartMark ? TRUE : FALSE; }

// Carries the session part of a trade login into the rest of the program: the user's settings, the
// data servers, the keys of the data and trade libraries, the rights lists and the data set. A
// login without the quote record or without any exchange right is refused before any of these is
// touched.
BOOL CMgrYorv2::ApplySessionLogin(ITSResultLogin* login, const CString& uid, CWnd* pOwner) {
  const YorvP_QUOTE_ACC_INFO* quote = login->GetQuoteAccInfo();
  if (quote == nullptr) {
    Log()(8).Write("CMgrYorv::HandleConnResult() GetQuoteAccInfo Failed.");
    m_strError = InternalError(37061, __LINE__);
    return FALSE;
  }
  ISessionHost* host = GetSessionHost();
  CString rights = RECORD_TEXT(*quote, ExchRight);
  // A field of blanks alone counts as no right.
  rights.Trim();
  if (rights.IsEmpty()) {
    Log()(8).Write("CMgrYorv::HandleConnResult() %s(TradeUID:%s) has not any exchange right.",
                   static_cast<LPCSTR>(RECORD_TEXT(*quote, UserIDFull)), static_cast<LPCSTR>(uid));
    const CString text = LoadText(MgrVorn::GetLoginErrorTextId(98));
    if (host->GetSessionWnd() != nullptr) host->ShowPopupLogout(text);
    m_strError = text;
    return FALSE;
  }
  VornSetUserExtra(login->GetUserExtraText());
  VornSetHalpSInfo(500, RECORD_TEXT(*quote, DataServer500));
  VornSetHalpSInfo(501, RECORD_TEXT(*quote, DataServer501));
  VornSetHalpSInfo(502, RECORD_TEXT(*quote, DataServer502));
  VornSetHalpSInfo(503, RECORD_TEXT(*quote, DataServer503));
  VornSetHalpSInfo(508, std::to_string(quote->DataServerNo).c_str());
  CUserSettings& us = GetUserSettings();
  // The lines that follow read m_strKey, m_strExchID and others from these settings, so the record
  // must be applied first.
  us.ApplyTradeLoginRecord(quote, login->GetQuoteExtraValues());
  us.m_trade.m_strLoginRecord = RECORD_TEXT(*quote, LoginRecord);
  if (!uid.IsEmpty()) us.m_strUserName = uid;
  if (!us.m_trade.m_strTradePWD.IsEmpty()) us.m_strPassword = us.m_trade.m_strTradePWD;
  MgrVorn* vorn = GetMgrVorn();
  if (vorn != nullptr) vorn->SetSessionKey(RECORD_TEXT(*quote, SessionKey));
  HalpSetAuth(us.m_strKey, us.m_strExchID, us.m_strNewsID, us.m_strAppID);
  YorvSetAuth(us.m_strKey);
  HalpMsgSetAuth(us.m_strKey);
  char value[1024] = "";
  CMgrHalp* halp = GetMgrHalp();
  // The size passed is one less than the buffer, which leaves its last zero in place whatever
  // length comes back.
  if (VornGetUserExtraValue("", "RTVer", value, 1023) && halp != nullptr) halp->SetRTVersion(std::atoi(value));
  // The buffer is shared by several reads; clearing it before each one keeps the previous value
  // from being taken for an answer that is missing.
  value[0] = '\0';
  if (VornGetUserExtraValue("", "MsgWebUrl", value, 1023) && value[0] != '\0') host->SetMessageWebUrl(value);
  const CString pullFreq = RECORD_TEXT(*quote, PullFreq);
  if (halp != nullptr) halp->SetPullFreq(us.m_strExchID, pullFreq);
  Log()(64).Write("ExchPullFreq: %s", static_cast<LPCSTR>(pullFreq));
  for (const auto& [kind, name] : {std::pair<int, const char*>{0, "Exch"}, {1, "News"}, {2, "App"}}) {
    const unsigned char* records = nullptr;
    int count = 0;
    // A list the answer does not carry is skipped, so whatever was saved before under that name is
    // not overwritten.
    if (vorn != nullptr && login->GetAuthList(kind, &records, &count)) vorn->SaveAuthList(name, records, count);
  }
  if (vorn != nullptr) vorn->SaveHelpPaths(login->GetQuoteHelpPaths());
  value[0] = '\0';
  VornGetUserExtraValue("", "DataSet", value, 1023);
  std::string dataSet = value[0] != '\0' ? std::string(value) : std::string(LoadText(10018).GetString());
  // Read before the new name is written below, or the comparison would never find a difference. An
  // empty name on either side stands for the default of text 10018, so a first run with the
  // default set does not count as a change.
  std::string stored = RegReadText("Settings", "DataSet");
  if (stored.empty()) stored = LoadText(10018).GetString();
  RegWriteText("Settings", "DataSet", dataSet);
  if (stored != dataSet) {
    // A program already initialized can only be restarted. One that is still starting tries a data
    // refresh for the new set first, and needs the restart only if that cannot begin.
    if (us.m_nAppInitialized != 0) {
      g_tradeRestartMark = true;
    } else {
      HalpSInfo info;
      VornGetHalpSInfo(info);
      // Closed at once, as the login-server module does: an open refresh keeps the next one out.
      if (HalpRefreshBegin(info.str[HalpSInfo::DB], us.m_strKey, dataSet.c_str()))
        HalpRefreshEnd();
      else
        g_tradeRestartMark = true;
    }
  }
  if (g_tradeRestartMark) {
    if (!host->IsHeadless())
      ::MessageBoxA(pOwner ? pOwner->GetSafeHwnd() : nullptr, LoadText(59347), AfxGetAppName(), MB_OK);
    // The login itself succeeded, so its code stays 0; the -1 in the error number tells this case
    // apart.
    m_nLastLoginError = -1;
    m_strError = LoadText(59347);
    return FALSE;
  }
  value[0] = '\0';
  VornGetTradeExtraValue("", "ClientIP", value, 1024);
  if (value[0] != '\0') {
    YorvSetIP(value);
    Log()(64).Write("CMgrYorv::HandleConnResult() SetIP: %s.", value);
  }
  return TRUE;
}
#undef RECORD_TEXT

// Asks a question, or answers it at once when the session is headless and nobody could. The mask
// 0xF keeps only the button bits: MB_YESNO with an icon, MB_DEFBUTTON2 and MB_TOPMOST still leaves
// MB_YESNO and gives IDYES, although No is the default button on screen.
int CMgrYorv2::Ask(CWnd* owner, const CString& text, UINT type) {
  if (GetSessionHost()->IsHeadless()) return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
  return ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, text, AfxGetAppName(), type);
}

// Has a certificate plugin sign the service's text and lets the service check the signature. It
// takes over one reference to object and releases it on every path, so the caller must AddRef
// first. On FALSE the reason is in m_strError.
BOOL CMgrYorv2::SignCheck(ITSObject* object, const YorvP_CASETTINGS* settings) {
  const char* prefix = "CMgrYorv::SignCheck() ";
  m_strError.Empty();
  if (!object || !settings) {
    if (object) object->Release();
    m_strError = InternalError(37222, __LINE__);
    return FALSE;
  }
  ITSParam* row = YorvPCreateTSParam();
  row->AddText(settings->Signer);
  row->AddText(settings->InitSignString);
  ITSRequest* request = nullptr;
  ICAPlugin* plugin = nullptr;
  ITSResult* result = nullptr;
  BOOL ok = FALSE;
  // The chain stops at the first step that fails, each with its own text. The pointers start as
  // null, so the cleanup at the end can release whatever had been created by then.
  if (!YorvPRequest_CASignCheck(object, &request, row)) {
    Log()(8).Write("%sYorvPRequest_CASignCheck fail.", prefix);
    m_strError = LoadText(37211);
  } else if (!YorvPGetCAObject(settings->CLSID, &plugin) || !plugin) {
    Log()(8).Write("%sYorvPGetCAObject fail.", prefix);
    m_strError = LoadText(37212);
  } else if (!plugin->Init(settings->Param)) {
    Log()(8).Write("%sICAPlugin init fail.", prefix);
    m_strError = LoadText(37213);
  } else if (!request->SignWith(plugin, settings->Signer, settings->SignerKey, settings->InitSignString)) {
    CString error = request->GetErrorText();
    if (error.IsEmpty())
      m_strError = LoadText(37214);
    else
      m_strError.Format("%s(%d)", error.GetString(), request->GetErrorNo());
  } else {
    YorvP_ACCOUNT_INFO a{};
    // Only the first account goes along with the request, and a service without one still gets its
    // check.
    if (object->GetAccount(0, &a)) request->AddAccount(&a);
    result = RunSignCheckRequest(request, prefix);
    if (result) {
      CString flag = result->GetInfoValue("Result"), msg = result->GetInfoValue("Msg");
      // An answer with neither flag nor message is treated as unreadable. If there is a message
      // but no flag, the test for "0" below fails too, so an incomplete answer does not pass.
      if (flag.IsEmpty() && msg.IsEmpty()) {
        Log()(8).Write("%sYorvPResult_CASignCheck fail.", prefix);
        m_strError = LoadText(37219);
      } else if (flag != "0") {
        // A set flag is the service's refusal of the signature: it fails the check (taking it
        // for a pass would let an unsigned login through), with the service's reason.
        m_strError = msg.IsEmpty() ? LoadText(37214) : msg;
      } else {
        // A passed check leaves no text: the sign-check dialog takes any text for a failure.
        ok = TRUE;
      }
    }
  }
  // Released in the reverse order of use, with the plugin kept until the request that signed with
  // it has finished.
  if (result) result->Release();
  if (plugin) plugin->Release();
  if (request) request->Release();
  row->Release();
  object->Release();
  return ok;
}

// Decides whether the login needs a signature and asks for one if so. It runs after the accounts
// have been added, because it looks the user up among them to learn the account type whose
// certificate settings apply.
BOOL CMgrYorv2::CheckTwoStageCertification(int i, LPCSTR uid, CString* message, CWnd* owner) {
  ITSObject* ts = GetServiceTSObject(i);
  if (!ts) {
    Log()(8).Write("CMgrYorv2::CheckTwoStageCertification spTSObject == NULL.");
    return FALSE;
  }
  YorvP_ACCOUNT_INFO account{};
  bool found = false;
  // The loop stops at the first account whose UID matches without regard to case, and account then
  // still holds that record for the steps below.
  for (int k = 0; k < ts->GetAccCount() && !found; ++k)
    found = ts->GetAccount(k, &account) && strcasecmp(account.UID, uid ? uid : "") == 0;
  if (!found) {
    if (message) *message = LoadText(62208);
    Log()(8).Write("CMgrYorv2::CheckTwoStageCertification Account not found.");
    return FALSE;
  }
  YorvP_CASETTINGS settings{};
  // A service without certificate settings for the account's type, or one that needs none,
  // takes the login as it is.
  if (!ts->GetCASetting(account.Type, &settings) || !settings.Require) return TRUE;
  // This reference is the one SignCheck releases, so there is no matching Release in this method.
  ts->AddRef();
  if (SignCheck(ts, &settings)) {
    Log()(64).Write("CMgrYorv2::CheckTwoStageCertification SignCheck OK.");
    return TRUE;
  }
  CString question;
  question.Format(LoadText(62209), uid ? uid : "");
  // The check's own reason (a wrong certificate password, no certificate, the service's refusal)
  // stands above the question, so the customer knows what to mend before applying anew.
  if (!m_strError.IsEmpty()) question = m_strError + "\n" + question;
  if (Ask(owner, question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    if (DealMgr() && DealMgr()->InvokeCaWeb(account.UID, account.TradeID, 1)) return TRUE;
    if (message) *message = LoadText(62210);
    Log()(8).Write("CMgrYorv2::CheckTwoStageCertification DealMgr()->InvokeCaWeb Fail.");
    return FALSE;
  }
  if (message) *message = LoadText(62211);
  Log()(8).Write("CMgrYorv2::CheckTwoStageCertification User cancel CA Apply Dlg.");
  return FALSE;
}
