#include "miratholm/app/AppTrade.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <vector>
#include <sstream>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppPush.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/TradeSvcInitDlg.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

namespace {

// The trade module that runs, for the session window's commands.
CYorvModule* g_running = nullptr;

// The trade library's symbol dialogs (a strategy leg's contract change, the plug-ins' searches)
// run the program's symbol search: the stock manager's lists (the library's own over the same
// table without them), the exchanges in the user's order. Non-zero when the user chose.
int ProgramSymbolSearch(CWnd* owner, int, SymbolInfo* answer) {
  CModalDialogGuard guard;
  if (answer == nullptr || !guard.CanShowDialog(owner)) return 0;
  CGoxSymbolListMgr own;
  CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) lists = &own;
  CUIntArray order;
  GetSysParam().GetUserDefExchOrder(order);
  lists->LoadDefExchOrder(order);
  CSymbolTableMgr* table = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
  return CGoxSymbolListMgr::DoSearchUI(lists, table, owner != nullptr ? owner->GetSafeHwnd() : nullptr, "", answer, 0,
                                       nullptr);
}

}  // namespace

BOOL TradeSessionCommand(UINT id) {
  if (id != 6422 && id != 11069) return FALSE;
  if (!g_running || !g_running->Started()) return FALSE;
  if (id == 6422)
    g_running->Yorv().LoginOtherAccount();
  else
    g_running->Yorv().LoginOtherAccount(nullptr);
  return TRUE;
}

CYorvModule::~CYorvModule() {
  if (g_running == this) g_running = nullptr;
  if (m_bNamesServices) CTradePane::SetServiceNamer(nullptr);
  if (m_lists.GetSafeHwnd() != nullptr) m_lists.DestroyWindow();
  if (m_reports.GetSafeHwnd() != nullptr) m_reports.DestroyWindow();
  if (m_yorv.GetSafeHwnd() != nullptr) m_yorv.DestroyWindow();
  m_session.Detach();
}

BOOL CYorvModule::InitPre(BOOL* pContinue) {
  m_preOk = m_yorv.InitPre(pContinue) != FALSE;
  if (!m_preOk) GoxMainLog()(GOXLOG_ERROR).Write("Trade API cannot start: the program runs without trade services");
  return TRUE;
}

BOOL CYorvModule::InitPos(HWND parent) {
  if (parent == nullptr || !::IsWindow(parent)) return FALSE;
  if (!m_preOk) return TRUE;
  if (m_session.GetSafeHwnd() == nullptr) m_session.Attach(parent);
  m_started = m_yorv.InitPos(&m_session) != FALSE;
  if (m_started) g_running = this;
  if (!m_started) {
    GoxMainLog()(GOXLOG_ERROR).Write("Trade services cannot start: the program runs without them");
    return TRUE;
  }
  // The trade panes list their services by the names the module gives them.
  CTradePane::SetServiceNamer([this](const CString& tsid) {
    const CTradeSvcMorv2* service = m_yorv.FindService(tsid);
    return service != nullptr ? service->GetName() : CString();
  });
  m_bNamesServices = true;
  // The accounts' holdings become their account lists.
  if (m_lists.Create(&m_session)) m_yorv.SetHoldingsListener(m_lists.MakeListener());
  // (The push-message module's listener, when it came first, does the same and more.)
  if (!m_msg) m_yorv.SetServiceConnListener([this](int i, BOOL connected) { ServiceConnChanged(i, connected); });
  // Order and fill reports reach the session's pop-ups and tray icon.
  if (m_reports.Create())
    m_yorv.RegisterNotifyWnd(WM_TRADE_NOTIFY, m_reports.GetSafeHwnd());
  else
    GoxMainLog()(GOXLOG_ERROR).Write("The trade report window cannot be created");
  // The trade API's stock manager: its window gets the trade notifications too; its symbol
  // dialogs search the program's symbol table.
  if (CDealMgr* deal = DealMgr()) deal->SetSymbolSearch(&ProgramSymbolSearch);
  CStockMgr2* stocks = StockMgrStart();
  void* symbolLists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (stocks->Create(&m_session, TRUE) && stocks->Init("MIRATHOLM", "", "", TRUE, symbolLists)) {
    // It hears the push messages' changes as well as the trade notifications.
    if (m_msg) m_msg->RegisterWnd(WM_MSG_NOTIFY, stocks->GetSafeHwnd());
    m_yorv.RegisterNotifyWnd(WM_TRADE_NOTIFY, stocks->GetSafeHwnd());
  } else {
    GoxMainLog()(GOXLOG_ERROR).Write("The trade API's stock manager cannot start");
  }
  return TRUE;
}

void CYorvModule::RegisterStockMgrWnd(HWND wnd) {
  m_stockWnd = wnd;
  if (m_started && wnd != nullptr) m_yorv.RegisterNotifyWnd(WM_TRADE_NOTIFY, wnd);
}

void CYorvModule::ServiceConnChanged(int i, BOOL connected) {
  m_lists.ServiceChanged(m_yorv.GetServiceTSID(i), connected);
  if (connected) {
    // Trading is there: the session shows its trade icon and the frames their trade panes.
    GetSessionTray().ShowTradeTrayIcon();
    // Read off the UI thread, one account after the other.
    for (int type = 1; type <= 3; ++type) m_yorv.RequestHoldingRefresh(i, type);
    return;
  }
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists) lists->ClearTSAccountLists(m_yorv.GetServiceTSID(i));
}

void CYorvModule::AttachPushModule(CMgrMsg* msg) {
  m_msg = msg;
  if (!msg) {
    m_yorv.SetServiceConnListener([this](int i, BOOL connected) { ServiceConnChanged(i, connected); });
    m_yorv.SetServiceReLoginListener(nullptr);
    m_reports.SetPushRoad(nullptr);
    GetActReportNotifyWnd().m_orderedOf = nullptr;
    return;
  }
  // A login again of a connected service lets go of its accounts' messages first, so that the
  // connect after it counts each message once; a failed one takes them up again.
  m_yorv.SetServiceReLoginListener([this](int i, BOOL before) {
    if (m_msg && m_msg->GetConnMsg() != 0) m_msg->RefreshTradeService(m_yorv.GetServiceTSID(i), "", before);
  });
  m_reports.SetPushRoad([this](const COrder& o) { return PushCarriesAccount(m_msg, o.TSID, o.AccDeal); });
  // The push road's fill pop-ups learn the order's quantities from the trade API's order reports,
  // which this road keeps silent.
  GetActReportNotifyWnd().m_orderedOf = [this](const COrder& fill, const CString& tradeAccount, int* ordered,
                                                int* cancelled) {
    return m_reports.OrderedOf(fill.TSID, tradeAccount, fill.OrderNo, ordered, cancelled);
  };
  msg->SetAccountSource(&m_accounts);
  m_yorv.SetServiceConnListener([this](int i, BOOL connected) {
    // A trade login or logout disarms the push-connection pop-up: the push connection's first
    // change after it (the channels it opens or closes) is no news to the user.
    SetReQueryMsgArmed(FALSE);
    ServiceConnChanged(i, connected);
    if (CFrameMgr* frames = GetFrameMgr()) frames->PostQuickTradeAccounts();
    if (!m_msg) return;
    if (connected) {
      if (m_stockWnd) m_msg->RegisterWnd(WM_MSG_NOTIFY, m_stockWnd);
      m_msg->Connect(TRUE, i);
    } else {
      m_msg->Connect(FALSE, i);
      if (m_stockWnd) m_msg->UnregisterWnd(WM_MSG_NOTIFY, m_stockWnd);
    }
  });
}

bool PushCarriesAccount(CMgrMsg* msg, const CString& tsid, const CString& account) {
  if (!msg || !GetActReportNotifyWnd().GetSafeHwnd()) return false;
  CDealMgr* deals = DealMgr();
  ITSObject* ts = deals ? deals->GetTSObject(tsid) : nullptr;
  if (!ts) return false;
  bool carried = false;
  auto a = std::make_unique<YorvP_ACCOUNT_INFO>();
  for (int i = 0; i < ts->GetAccCount() && !carried; ++i) {
    std::memset(a.get(), 0, sizeof *a);
    if (!ts->GetAccount(i, a.get()) || account != CString(std::string(a->TradeID, strnlen(a->TradeID, sizeof a->TradeID)).c_str())) continue;
    const std::string id(a->MsgID, strnlen(a->MsgID, sizeof a->MsgID));
    std::string key(a->MsgKey, strnlen(a->MsgKey, sizeof a->MsgKey));
    if (key.empty()) key.assign(a->TradeID, strnlen(a->TradeID, sizeof a->TradeID));
    carried = !id.empty() && msg->IsSubscribed(id.c_str(), key.c_str());
  }
  std::memset(a.get(), 0, sizeof *a);  // the record holds the account's password
  ts->Release();
  return carried;
}

BOOL CTradeAccountSource::HasService(int nService) {
  return m_yorv.GetService(nService) != nullptr && m_yorv.GetServiceTSObject(nService) != nullptr ? TRUE : FALSE;
}

CString CTradeAccountSource::GetTSID(int nService) { return m_yorv.GetServiceTSID(nService); }

int CTradeAccountSource::GetAccountCount(int nService) {
  ITSObject* ts = m_yorv.GetServiceTSObject(nService);
  return ts ? ts->GetAccCount() : 0;
}

BOOL CTradeAccountSource::FillAccount(int nService, int i, BYTE* pRecord) {
  ITSObject* ts = m_yorv.GetServiceTSObject(nService);
  YorvP_ACCOUNT_INFO a{};
  if (!ts || !pRecord || !ts->GetAccount(i, &a)) return FALSE;
  std::memcpy(pRecord, &a, sizeof a);
  std::memset(&a, 0, sizeof a);
  return TRUE;
}

BOOL CYorvModule::Term() {
  if (g_running == this) g_running = nullptr;
  if (m_msg) GetActReportNotifyWnd().m_orderedOf = nullptr;
  if (m_reports.GetSafeHwnd() != nullptr) m_reports.DestroyWindow();
  if (CStockMgr2* stocks = StockMgr(); stocks != nullptr && m_msg != nullptr)
    m_msg->UnregisterWnd(WM_MSG_NOTIFY, stocks->GetSafeHwnd());
  StockMgrStop();
  BOOL ok = m_yorv.TermPre();
  if (m_yorv.GetSafeHwnd() != nullptr) m_yorv.DestroyWindow();
  m_session.Detach();
  return ok;
}

void CYorvModule::WorkerExit() { m_yorv.TermPos(); }

BOOL TakeAccountHoldings(CGoxSymbolListMgr* lists, const CString& tsid, const CString& account, int type,
                         const CString& symbols) {
  if (!lists) return FALSE;
  CString ids;
  for (int at = 0; at >= 0;) {
    CString one = symbols.Tokenize(",", at);
    if (at < 0) break;
    one.Trim();
    if (one.IsEmpty()) continue;
    CString id = one;
    if (type == 1 && one.Find('.') < 0) {
      // The stock of that code on either market; one the table does not know stays listed.
      CString found;
      const bool stock = lists->GetSymbolTableMgr()->LookUpNameGetSymbolID(one, &found) &&
                         (found.Right(3).CompareNoCase(".TW") == 0 || found.Right(4).CompareNoCase(".TWO") == 0);
      id = stock ? found : one + ".TW";
    } else if (type == 2) {
      CString upper = one;
      upper.MakeUpper();
      if (const CString quote = FutOptQuoteId(upper); !quote.IsEmpty()) id = quote;
    }
    ids += (ids.IsEmpty() ? "" : ",") + id;
  }
  return lists->SetTSAccountList(tsid, type, account, ids);
}

struct CAccountListsWnd::Queue {
  struct Entry {
    CString tsid, account, symbols;
    int type;
  };
  std::mutex mu;
  // Answers heard since their service's login, not taken yet; a logout drops its service's.
  std::vector<Entry> entries;
  std::set<std::string> loggedIn;
  HWND wnd = nullptr;
};

namespace {
constexpr UINT kMsgAccountHoldings = WM_USER + 731;
}  // namespace

CAccountListsWnd::CAccountListsWnd()
    : m_queue(std::make_shared<Queue>()),
      m_target([] { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }) {}

CAccountListsWnd::~CAccountListsWnd() {
  {
    std::lock_guard<std::mutex> lock(m_queue->mu);
    m_queue->wnd = nullptr;
  }
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CAccountListsWnd::Create(CWnd* parent) {
  if (!parent || !parent->GetSafeHwnd()) return FALSE;
  if (!CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "", WS_CHILD, CRect(0, 0, 0, 0), parent, 0)) return FALSE;
  std::lock_guard<std::mutex> lock(m_queue->mu);
  m_queue->wnd = GetSafeHwnd();
  return TRUE;
}

void CAccountListsWnd::ServiceChanged(const CString& tsid, BOOL connected) {
  std::lock_guard<std::mutex> lock(m_queue->mu);
  if (connected) {
    m_queue->loggedIn.insert(std::string(tsid));
    return;
  }
  m_queue->loggedIn.erase(std::string(tsid));
  std::erase_if(m_queue->entries, [&](const Queue::Entry& e) { return e.tsid == tsid; });
}

CMgrYorv2::HoldingsListener CAccountListsWnd::MakeListener() const {
  return [queue = m_queue](const CString& tsid, const CString& account, int type, const CString& list, BOOL ok) {
    // A failed query leaves the account's list as it was.
    if (!ok) return;
    std::lock_guard<std::mutex> lock(queue->mu);
    if (!queue->wnd) return;
    // A service that is not logged in has no account lists to fill.
    if (queue->loggedIn.count(std::string(tsid)) == 0) return;
    queue->entries.push_back(Queue::Entry{tsid, account, list, type});
    ::PostMessage(queue->wnd, kMsgAccountHoldings, 0, 0);
  };
}

LRESULT CAccountListsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    std::lock_guard<std::mutex> lock(m_queue->mu);
    m_queue->wnd = nullptr;
    m_queue->entries.clear();
  }
  if (message != kMsgAccountHoldings) return CWnd::WindowProc(message, wParam, lParam);
  std::vector<Queue::Entry> taken;
  {
    std::lock_guard<std::mutex> lock(m_queue->mu);
    taken.swap(m_queue->entries);
  }
  CGoxSymbolListMgr* lists = m_target ? m_target() : nullptr;
  for (const Queue::Entry& e : taken) TakeAccountHoldings(lists, e.tsid, e.account, e.type, e.symbols);
  return 0;
}

namespace {

std::string Text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
#define NOTIFY_TEXT(record, name) Text((record).name, sizeof((record).name))

// "YYYYMMDD HHMMSS" as local time; 0 when it is not one.
std::time_t ReportTime(const std::string& text) {
  int date = 0, clock = 0;
  if (std::sscanf(text.c_str(), "%8d %6d", &date, &clock) != 2) return 0;
  return COrderUtil::ConvertTime(date, clock);
}

}  // namespace

BOOL CTradeReportWnd::Create() {
  if (GetSafeHwnd() != nullptr) return TRUE;
  return CreateEx(0, nullptr, "TradeReports", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}

COrder CTradeReportWnd::MakeReport(int kind, const YorvNotifyRecord& n) {
  COrder o;
  o.DealType = 0;  // the trade API's notifications are of stock accounts
  o.TSID = NOTIFY_TEXT(n, TSID).c_str();
  o.AccDeal = NOTIFY_TEXT(n, Account).c_str();
  o.OrderNo = NOTIFY_TEXT(n, OrderNo).c_str();
  o.ProdID = NOTIFY_TEXT(n, Stock).c_str();
  std::string side = NOTIFY_TEXT(n, BS);
  o.BS = side == "B" || side == "S" ? side[0] : 'N';
  o.Price = std::atof(NOTIFY_TEXT(n, Price).c_str());
  o.ReportTime = ReportTime(NOTIFY_TEXT(n, Time));
  o.OrderTime = o.ReportTime;
  const std::string key = std::string(o.TSID) + "|" + std::string(o.AccDeal) + "|" + std::string(o.OrderNo);
  const int qty = std::atoi(NOTIFY_TEXT(n, Qty).c_str());
  if (kind == YORV_NOTIFY_FILL) {
    auto known = m_ordered.find(key);
    o.MatchVol = qty;
    o.Vol = known != m_ordered.end() ? known->second.first : qty;
    o.RemainVol = o.Vol - qty > 0 ? o.Vol - qty : 0;
    o.ReportFlags = ACT_FILL;
    return o;
  }
  o.Vol = std::atoi(NOTIFY_TEXT(n, QtyDone).c_str());
  o.CancelVol = o.Vol - qty > 0 ? o.Vol - qty : 0;
  o.RemainVol = o.Vol - o.CancelVol;
  o.StatusKind = 1;
  o.StatusText = NOTIFY_TEXT(n, Text).c_str();
  auto known = m_ordered.find(key);
  const bool changed = known == m_ordered.end() || known->second != std::make_pair(o.Vol, o.CancelVol);
  m_ordered[key] = {o.Vol, o.CancelVol};
  // A change of the order's state alone (a fill's) is told by the fill report.
  if (changed) o.ReportFlags = ACT_ORDER | (o.CancelVol > 0 ? ACT_CANCEL : 0u);
  return o;
}

BOOL CTradeReportWnd::OrderedOf(const CString& tsid, const CString& account, const CString& orderNo, int* ordered,
                                int* cancelled) const {
  auto known = m_ordered.find(std::string(tsid) + "|" + std::string(account) + "|" + std::string(orderNo));
  if (known == m_ordered.end()) return FALSE;
  *ordered = known->second.first;
  *cancelled = known->second.second;
  return TRUE;
}

BOOL CTradeReportWnd::Report(const COrder& order) {
  if (order.ReportFlags == 0) return FALSE;
  const CUserSettings& settings = GetUserSettings();
  ActReport report = ActReportFromOrder(order, order.ReportFlags);
  report.cancelledVolume = order.CancelVol;
  report.altLayout = order.ForeignMarker != 0;
  CSessionPopups& popups = GetSessionPopups();
  popups.m_actReportAuto = static_cast<DWORD>(settings.GetLoginOption(LOGIN_OPT_ACTREPORT_AUTO));
  popups.m_actReportWarn = static_cast<DWORD>(settings.GetLoginOption(LOGIN_OPT_ACTREPORT_WARN));
  if (settings.GetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT) == 1) GetSessionTray().OnOrderNotice(&report);
  if (m_pushCarries && m_pushCarries(order)) return FALSE;
  return popups.OnActReport(report);
}

LRESULT CTradeReportWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TRADE_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
  const int kind = static_cast<int>(wParam);
  if (lParam == 0 || (kind != YORV_NOTIFY_ORDER && kind != YORV_NOTIFY_FILL)) return 0;
  Report(MakeReport(kind, *reinterpret_cast<const YorvNotifyRecord*>(lParam)));
  return 0;
}

namespace {

// "http://127.0.0.1:PORT/path" -> true with the path ("/path") in *path.
bool LoopbackUrl(const std::string& url, std::string* path) {
  const std::string prefix = "http://127.0.0.1:";
  if (url.compare(0, prefix.size(), prefix) != 0) return false;
  size_t slash = url.find('/', prefix.size());
  *path = slash == std::string::npos ? std::string() : url.substr(slash);
  return true;
}

}  // namespace

std::string TradeServiceFile() {
  std::string_view name;
  if (!FindResourceString(10015, &name) || name.empty()) return std::string();
  return GetDataRoot() + "/" + std::string(name);
}

BOOL PointServicesAtLocalBrokerage(const std::string& serviceFile, const std::string& brokerageUrl,
                                   const std::string& keyFile) {
  std::string ignored;
  if (serviceFile.empty() || !LoopbackUrl(brokerageUrl, &ignored)) return FALSE;
  pugi::xml_document doc;
  if (!doc.load_file(serviceFile.c_str(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8))
    return FALSE;
  std::string base = brokerageUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  bool any = false;
  for (pugi::xml_node s : doc.child("TradeServices").children("Service")) {
    pugi::xml_node init = s.child("TSInitData");
    bool local = false;
    for (const char* name : {"StockServer", "StockServerForTrade", "HKStockServer", "HKStockServerForTrade"}) {
      pugi::xml_node n = init.child(name);
      std::string path;
      if (!n || !LoopbackUrl(n.text().get(), &path)) continue;
      n.text().set((base + path).c_str());
      local = true;
    }
    if (!local) continue;
    any = true;
    pugi::xml_node key = init.child("KeyFile");
    if (!key) key = init.append_child("KeyFile");
    if (std::string(key.text().get()).empty()) key.text().set(keyFile.c_str());
  }
  if (!any) return FALSE;
  std::ostringstream text;
  doc.save(text, "", pugi::format_raw, pugi::encoding_utf8);
  // Written only when it changes (the same ports give the same file at every start), and then
  // replaced whole, so a crash at start never leaves the services without their file.
  std::ifstream in(serviceFile, std::ios::binary);
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  if (now == text.str()) return TRUE;
  return AtomicWriteFile(serviceFile, text.str(), 0644) == 0 ? TRUE : FALSE;
}

BOOL StartEditionTradeSession(CMgrYorv2& yorv, CFrameMgr* mgr, const std::function<INT_PTR(CDialog&)>& runDialog) {
  {
    CTradeSvcInitDlg dlg(&yorv);
    if ((runDialog ? runDialog(dlg) : goxDoModal(&dlg)) != IDYES) return FALSE;
  }
  const CString first = yorv.GetServiceCount() > 0 ? yorv.GetServiceTSID(0) : CString();
  if (mgr != nullptr) mgr->ShowStartMessage(first);
  // The services' entries take the names the brokerage gives them before the session uses them.
  yorv.RefreshServiceNames();
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || first.IsEmpty()) return FALSE;
  deal->SetActServiceTSID(first);
  if (deal->GetActServiceTSID() != first) return FALSE;
  // A service already logged in (or logging in) has its accounts' kept lists taken anew.
  const int state = deal->TradeConnState(first);
  if (state == 2 || state == 3) deal->UpdateAccount(first, 0);
  return TRUE;
}
