// The service object the program hands to its plug-in modules, the alert library and the
// symbol-alert manager (IKelvoApp): the login state and application values, the symbol menu,
// list links, symbol search and symbol-list editing of the first main frame on their behalf,
// further service objects by type, and the listeners told of account and connection changes.
//
// The session window makes one object, binds it to itself and deletes it when it goes; what the
// object asks of the application and its main frame goes through IPluginAppHost.
//
// UI thread only (the dialogs, menus and window messages need it).
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/afxwin.h"

class CMenu;

// A plug-in's listener of account and connection changes.
class IAppEventSink {
 public:
  virtual ~IAppEventSink() = default;
  virtual void OnAccountState(BOOL bLoggedIn) = 0;
  virtual void OnConnectionState(int nState) = 0;
  // The quote data mode: 0 while the quote server's data flows, 1 once it stopped.
  virtual void OnDataMode(int nMode) = 0;
};

class CPluginUpdateGuard;

// The interface plug-ins are built against; its operations keep this order.
class IKelvoApp {
 public:
  // The trading plug-in's update guard: the quick-trade service (a CPluginQuickTradeService);
  // NULL without one. Not an operation of the interface (a plug-in's table is unchanged).
  CPluginUpdateGuard* GetPluginUpdateGuard();

  virtual int GetLoginState() = 0;
  virtual CString GetAppValue(const char* name) = 0;
  virtual CString GetLoginValue(const char* name) = 0;
  virtual void* GetQuoteService() = 0;
  virtual int Reserved1() { return 0; }
  virtual int Reserved2() { return 0; }
  virtual int Reserved3() { return 0; }
  virtual int Reserved4() { return 0; }
  virtual int Reserved5() { return 0; }
  virtual void* GetFontService() = 0;
  virtual void* GetFrameService() = 0;
  virtual CMenu* GetSymbolMenu(CString symbol) = 0;
  virtual BOOL OpenListLink(const char* param, int kind) = 0;
  virtual BOOL SearchSymbol(HWND owner, CString& symbol, CString& name, int reserved) = 0;
  virtual void EditSymbolLists(HWND owner) = 0;
  virtual void SymbolListsChanged(BOOL changed, CString& text) = 0;
  virtual void AddSymbolToList(HWND owner, CString& symbol, BOOL group) = 0;
  virtual void TrackMenu(CMenu* menu, int flags, int x, int y, CWnd* wnd) = 0;
  virtual BOOL CanShowDialog() = 0;
  virtual BOOL AddListener(IAppEventSink* sink) = 0;
  virtual BOOL RemoveListener(IAppEventSink* sink) = 0;
  virtual void* GetService(int type) = 0;
  virtual void* GetQuickTradeService() = 0;
  virtual void* GetOrderService() = 0;
  virtual ~IKelvoApp() = default;
};

// The order service for plug-ins: it keeps the session window.
class CPluginOrderService {
 public:
  virtual ~CPluginOrderService() = default;
  virtual BOOL Init(CWnd* pOwner) {
    m_pOwner = pOwner;
    return TRUE;
  }
  virtual void Shutdown() {}
  // The interface plug-ins get for it (operation 23).
  virtual void* GetPluginInterface() { return this; }
  CWnd* GetOwner() const { return m_pOwner; }

 private:
  CWnd* m_pOwner = nullptr;
};

// A pending forced update of the trading plug-in blocks opening it (the guard tells the user).
class CPluginUpdateGuard {
 public:
  virtual ~CPluginUpdateGuard() = default;
  virtual BOOL CheckBlocked(HWND hOwner) { return m_bBlocked; }
  // The trading plug-in asks to be offered to the user after a trade login. While an update of
  // the plug-in is due the guard takes the offer over (it has told the user over hOwner itself)
  // and answers TRUE, so no offer is asked as well; FALSE leaves the offer to the caller.
  virtual BOOL AcceptPlugin(HWND hOwner) { return CheckBlocked(hOwner); }
  void SetBlocked(BOOL bBlocked) { m_bBlocked = bBlocked; }
  // The version the trading plug-in reports (KelvoPluginCmd 1).
  void SetPluginVersion(int nVersion) { m_nVersion = nVersion; }
  int GetPluginVersion() const { return m_nVersion; }

 private:
  BOOL m_bBlocked = FALSE;
  int m_nVersion = 0;
};

// The quick-trade service for plug-ins: its four parts live between Init and Shutdown. The
// main frames ask it whether the trading plug-in may open (it keeps the plug-in's version).
class CPluginQuickTradeService : public CPluginUpdateGuard {
 public:
  virtual ~CPluginQuickTradeService() { Shutdown(); }
  virtual BOOL Init() {
    m_nParts = 4;
    return TRUE;
  }
  virtual void Shutdown() { m_nParts = 0; }
  int GetPartCount() const { return m_nParts; }
  // The interface plug-ins get for it (operation 22).
  virtual void* GetPluginInterface() { return this; }

 private:
  int m_nParts = 0;
};


// What the service object asks of the application and the main frames.
class IPluginAppHost {
 public:
  virtual ~IPluginAppHost() = default;
  // The first main frame of the session window; NULL when none.
  virtual CWnd* GetMainFrame(CWnd* pSession) { return nullptr; }
  virtual CString GetAppValue(const char* name) { return CString(); }
  virtual CString GetLoginValue(const char* name) { return CString(); }
  virtual void* GetQuoteService() { return nullptr; }
  virtual void* GetFontService() { return nullptr; }
  virtual void* GetFrameService(CWnd* pFrame) { return nullptr; }
  // The main frame's symbol menu (the caller owns it); NULL when it builds none.
  virtual CMenu* BuildSymbolMenu(CWnd* pFrame, int nType, int nSubType, const CString& symbol) { return nullptr; }
  virtual void SetLinkSymbol(CWnd* pFrame, const CString& symbol) {}
  virtual BOOL IsFullScreenNoToolBar(CWnd* pFrame) { return FALSE; }
  virtual void SetNormalScreen(CWnd* pFrame) {}
  virtual BOOL PostLinkCommand(CWnd* pFrame, int nKind, const CString& param) { return FALSE; }
  // The symbol-list library's search, editing and adding dialogs.
  virtual BOOL SearchSymbol(HWND owner, CString& symbol, CString& name) { return FALSE; }
  virtual BOOL ShowSymbolListUI(HWND owner) { return FALSE; }
  virtual void AddSymbolToGroup(HWND owner, const CString& symbol) {}
  virtual void AddSymbolToList(HWND owner, const CString& symbol) {}
  // The command chosen from the menu at (x, y) for the window; 0 when cancelled.
  virtual UINT TrackPopupMenu(CMenu* menu, int x, int y, CWnd* wnd) { return 0; }
  // Services by type: 7 the alert manager, 17 the symbol-alert manager, 18 its data (20, the
  // application information, is the service object's own).
  // The order service (operation 23) and the quick-trade service (operation 22) the service
  // object hands plug-ins; the program's own trade hosts where it gives them.
  virtual CPluginOrderService* CreateOrderService() { return new CPluginOrderService; }
  virtual CPluginQuickTradeService* CreateQuickTradeService() { return new CPluginQuickTradeService; }
  virtual void* GetAlertManager() { return nullptr; }
  virtual void* GetSymbolAlertManager() { return nullptr; }
  virtual void* GetSymbolAlertData() { return nullptr; }
  // The login library told that the user's symbol lists changed.
  virtual void NotifySymbolListsChanged();
};
IPluginAppHost* GetPluginAppHost();
void SetPluginAppHost(IPluginAppHost* pHost);

// The application information handed to plug-ins (service type 20 of their service object):
// the application's values (the plug-in host's GetAppValue), the one property
// "m_bShowAlertHistDlg" (the system parameters' switch of the alert history dialog) and two login
// values. Plug-ins call the operations by their position: keep their order, the destructor last.
// Names are compared case-sensitively.
class CPluginAppInfo {
 public:
  CPluginAppInfo() = default;
  CPluginAppInfo(const CPluginAppInfo&) = delete;
  CPluginAppInfo& operator=(const CPluginAppInfo&) = delete;

  virtual void GetAppValue(CString* out, LPCSTR name);
  // "TRUE" or "FALSE" for "m_bShowAlertHistDlg"; empty for any other name.
  virtual void GetProperty(CString* out, LPCSTR name);
  // Sets (and saves) the switch for "m_bShowAlertHistDlg"; FALSE for any other name.
  virtual BOOL SetProperty(LPCSTR name, int value);
  // "UserMsgSvc": the login's information item 64 (at most 127 characters); "HalpRTURL": the
  // RT pull server the login assigned; empty for a null or any other name.
  virtual void GetLoginValue(CString* out, LPCSTR name);
  virtual ~CPluginAppInfo() = default;
};

class CPluginAppService : public IKelvoApp {
 public:
  CPluginAppService();
  ~CPluginAppService() override;
  CPluginAppService(const CPluginAppService&) = delete;
  CPluginAppService& operator=(const CPluginAppService&) = delete;

  // Right after creation: the session window that owns the object; the trade services are made.
  void Bind(CWnd* pOwner);
  // From the stock manager: account kinds 0 (logged in) and 2 (logged out); connection states.
  void NotifyAccountState(int nKind);
  void NotifyConnectionState(int nState);
  // From the stock manager: the quote data mode, to every listener's OnDataMode.
  void NotifyDataMode(int nMode);
  int GetListenerCount() const { return (int)m_listeners.size(); }

  int GetLoginState() override;
  CString GetAppValue(const char* name) override;
  CString GetLoginValue(const char* name) override;
  void* GetQuoteService() override;
  void* GetFontService() override;
  void* GetFrameService() override;
  CMenu* GetSymbolMenu(CString symbol) override;
  BOOL OpenListLink(const char* param, int kind) override;
  BOOL SearchSymbol(HWND owner, CString& symbol, CString& name, int reserved) override;
  void EditSymbolLists(HWND owner) override;
  void SymbolListsChanged(BOOL changed, CString& text) override;
  void AddSymbolToList(HWND owner, CString& symbol, BOOL group) override;
  void TrackMenu(CMenu* menu, int flags, int x, int y, CWnd* wnd) override;
  BOOL CanShowDialog() override;
  BOOL AddListener(IAppEventSink* sink) override;
  BOOL RemoveListener(IAppEventSink* sink) override;
  void* GetService(int type) override;
  void* GetQuickTradeService() override { return m_pQuickTrade != nullptr ? m_pQuickTrade->GetPluginInterface() : nullptr; }
  void* GetOrderService() override { return m_pOrder != nullptr ? m_pOrder->GetPluginInterface() : nullptr; }
  // The program's own objects behind the two.
  CPluginQuickTradeService* GetQuickTradeObject() const { return m_pQuickTrade; }
  CPluginOrderService* GetOrderObject() const { return m_pOrder; }

 private:
  CWnd* MainFrame() const;
  // The modal-dialog guard's consent for a dialog over the main frame.
  BOOL GuardConsents(CWnd* pParent) const;

  CWnd* m_pOwner = nullptr;
  std::vector<IAppEventSink*> m_listeners;
  CPluginQuickTradeService* m_pQuickTrade = nullptr;
  CPluginOrderService* m_pOrder = nullptr;
  // Made at the first request for service type 20 and kept for the object's life.
  std::unique_ptr<CPluginAppInfo> m_pAppInfo;
};

inline CPluginUpdateGuard* IKelvoApp::GetPluginUpdateGuard() {
  auto* service = dynamic_cast<CPluginAppService*>(this);
  return service != nullptr ? service->GetQuickTradeObject() : nullptr;
}
