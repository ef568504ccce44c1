// The trade road in the program: the trade connection module after the login and quote modules,
// the stock manager's window as the receiver of its order and fill notifications, and the
// installation's service file pointed at the simulated brokerage when the program starts the
// local peers (the brokerage's port is known only then).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <string>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxTrade/COrder.h"

#include "miratholm/app/MorvMgr.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/session/trade/MgrYorv2.h"
#include "platform/mfc/afxwin.h"

// The trade services' logged-in accounts for the push-message module: service n is the trade
// connection module's service n while it is connected.
class CTradeAccountSource : public ITradeAccountSource {
 public:
  explicit CTradeAccountSource(CMgrYorv2& yorv) : m_yorv(yorv) {}
  BOOL HasService(int nService) override;
  CString GetTSID(int nService) override;
  int GetAccountCount(int nService) override;
  BOOL FillAccount(int nService, int i, BYTE* pRecord) override;
  int FindService(const CString& tsid) override { return m_yorv.FindServiceIndex(tsid); }

 private:
  CMgrYorv2& m_yorv;
};

// The push-message module carries the account's order and fill reports: the account's message
// is subscribed there and the push road's report window listens to it.
bool PushCarriesAccount(CMgrMsg* msg, const CString& tsid, const CString& account);

// The trade module's order and fill notifications (1174) as order and fill reports: each
// becomes an order record with its report flags, which the session's report pop-ups show (the
// user's ActReportAuto and ActReportWarn settings decide) and, for a fill, the tray's trade icon
// signals (ActReportLight 1).
class CTradeReportWnd : public CWnd {
 public:
  BOOL Create();
  // The report of one notification: an order report (cancelled when the brokerage's quantity is
  // below the order's; no report flags when neither quantity changed since the order's last
  // report), or a fill report of the fill's own quantity with the order's quantity when an
  // earlier order report told it.
  COrder MakeReport(int kind, const YorvNotifyRecord& record);
  // Shows the report (nothing without report flags); TRUE when a pop-up was opened. An order
  // the push road reports (carried(order) true) opens no pop-up here: the push-message module's
  // report opens it; the tray still hears it.
  BOOL Report(const COrder& order);
  void SetPushRoad(std::function<bool(const COrder&)> carried) { m_pushCarries = std::move(carried); }
  // The ordered and cancelled quantities (shares) of the order's last order report; FALSE when
  // none was heard.
  BOOL OrderedOf(const CString& tsid, const CString& account, const CString& orderNo, int* ordered, int* cancelled) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Ordered and cancelled quantities of the last order report, by service, account and order number.
  std::map<std::string, std::pair<int, int>> m_ordered;
  std::function<bool(const COrder&)> m_pushCarries;
};

class CGoxSymbolListMgr;

// One account's holdings as the holdings refresh read them from its trade service (order
// symbols, "," between them) become its account list in the symbol-list manager, as quote ids:
// a stock's code its id in the symbol table, on either market ("6488" "6488.TWO"; "<code>.TW"
// when the table does not know it), a futures or options contract's "TXFA7" "FITXA7.TF"; other
// accounts' symbols stay as they are.
BOOL TakeAccountHoldings(CGoxSymbolListMgr* lists, const CString& tsid, const CString& account, int type,
                         const CString& symbols);

// Brings the holdings refresh's answers (heard on the service's worker thread) to the UI
// thread, where the symbol-list manager takes them as the accounts' lists. Only a logged-in
// service's answers are taken, and only those heard since its last login: an answer that waits
// at a logout, or comes after it, is dropped, so that the logout's cleared lists stay cleared.
class CAccountListsWnd : public CWnd {
 public:
  CAccountListsWnd();
  ~CAccountListsWnd() override;
  BOOL Create(CWnd* parent);
  // A service's trade login (connected TRUE) or logout, told before its holdings are asked for
  // and when its lists are cleared. UI thread.
  void ServiceChanged(const CString& tsid, BOOL connected);
  // The refresh's listener: thread-safe, it outlives this window harmlessly.
  CMgrYorv2::HoldingsListener MakeListener() const;
  // Where the lists go (the quote stock manager's symbol-list manager unless told otherwise).
  void SetTarget(std::function<CGoxSymbolListMgr*()> target) { m_target = std::move(target); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Queue;
  std::shared_ptr<Queue> m_queue;
  std::function<CGoxSymbolListMgr*()> m_target;
};

class CYorvModule : public IMorvModule {
 public:
  ~CYorvModule() override;
  const char* Name() const override { return "MgrYorv2"; }
  BOOL InitPre(BOOL* pContinue) override;
  // A trade API that cannot start (no service file, no trade-service library) leaves the
  // program without trade services; the login server still holds the session.
  BOOL InitPos(HWND parent) override;
  BOOL Term() override;
  void WorkerExit() override;
  CMgrYorv2& Yorv() { return m_yorv; }
  bool Started() const { return m_started; }
  // The stock manager's window gets the trade notifications (1174).
  void RegisterStockMgrWnd(HWND wnd);
  // The push-message module takes the services' accounts from this module and opens or closes
  // a service's channels when it connects or disconnects; the stock manager's window then gets
  // its pushes (1144).
  void AttachPushModule(CMgrMsg* msg);
  CTradeAccountSource& Accounts() { return m_accounts; }
  CTradeReportWnd& Reports() { return m_reports; }
  CAccountListsWnd& AccountLists() { return m_lists; }

 private:
  // A service's login has its accounts' holdings read for their account lists; its logout
  // forgets them.
  void ServiceConnChanged(int i, BOOL connected);
  CMgrYorv2 m_yorv;
  CTradeAccountSource m_accounts{m_yorv};
  // The trade panes ask this module for their services' names while it runs.
  bool m_bNamesServices = false;
  CMgrMsg* m_msg = nullptr;
  HWND m_stockWnd = nullptr;
  CWnd m_session;
  CTradeReportWnd m_reports;
  CAccountListsWnd m_lists;
  bool m_preOk = false;
  bool m_started = false;
};

// The session window's trade commands of the main frames: 6422 logs in another trade account
// (the re-login dialog), 11069 the same through the trade password dialog. FALSE for another
// command or while no trade module runs.
BOOL TradeSessionCommand(UINT id);

// The installation's service file in the data root (its name is string 10015).
std::string TradeServiceFile();

// Points the services of the service file that name a loopback brokerage at the live one
// (brokerageUrl "http://127.0.0.1:PORT"): the scheme, host and port of StockServer,
// StockServerForTrade and their foreign (HK) counterparts are replaced, their paths kept; an
// empty KeyFile gets keyFile; the file is written only when that changes it. FALSE when the file
// cannot be read or written, or names no loopback brokerage.
BOOL PointServicesAtLocalBrokerage(const std::string& serviceFile, const std::string& brokerageUrl,
                                   const std::string& keyFile);

class CDialog;
class CFrameMgr;
// The start of an edition whose trade module holds the session, once the modules are up: the
// trade-service start dialog, run by runDialog (goxDoModal unless a test replaces it), must end
// with IDYES; then the session window shows the first trade service's start message, and that
// service becomes the trade library's active one. FALSE when the session cannot go on: the
// dialog ended otherwise, or there is no first service to make active.
BOOL StartEditionTradeSession(CMgrYorv2& yorv, CFrameMgr* mgr, const std::function<INT_PTR(CDialog&)>& runDialog);
