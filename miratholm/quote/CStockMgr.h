// CStockMgr: the one process-wide stock manager (g_pStockMgr). It owns the symbol-list manager
// (with the symbol table) and the column-title manager; it creates stock keys, reference-counted
// stock lists and column-title sets for every window; and it is a hidden child window that
// receives the connection modules' notifications, does its own share of each (keeping the
// symbol catalogue and the exchange rights in step with the session) and relays the same
// message, wParam and lParam to every window registered with AddNotifyWnd, in registration
// order, and then to the stock-key library.
//
// The relayed messages: 0x464 (quote data, wParam the kind, lParam the notification record),
// 0x46e (session notices), 0x478 (push messages), 0x482 and 0x48c. The connection modules send
// them to GetSafeHwnd() with SendMessage; panes register in their creation and unregister in
// their destruction. News kinds (12, 16-19, 23) are not relayed: there is no news service.
//
// Everything here belongs to the UI thread; the manager takes no lock.
#pragma once
#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CWnd.h"

class CColorScheme;
class CGoxTitleMgr;
class CNewsCage;
class CNewsSourceList;
class CQuoteTitleSet;
class CStockAttr;
class CStockKey;
class CStockList;
class CStockNews;

// Messages the manager's window receives and relays.
#define WM_STOCKMGR_HALPDATA 0x464
#define WM_STOCKMGR_SESSION 0x46e
#define WM_STOCKMGR_PUSH 0x478
#define WM_STOCKMGR_CHANNEL1 0x482
#define WM_STOCKMGR_CHANNEL2 0x48c

// Kinds of 0x46e the manager acts on.
enum : int {
  STOCKMGR_SESSION_LOGIN = 0,     // record: int32 state at 0 (0 logged in, 999 logged out)
  STOCKMGR_SESSION_MESSAGE = 3,   // record: int32 type at 72, text at 76
  STOCKMGR_SESSION_TRADELOGIN = 8,  // record: account or service text at 0, int32 state at 32
  STOCKMGR_SESSION_HOLDINGS = 9,  // record: account at 0, second text at 32, int32 type at 64
};

// The control id of the manager's window under its parent.
#define STOCKMGR_WINDOW_ID 1001

// Size of one exchange authorisation record of the login library.
#define STOCKMGR_EXCHAUTH_SIZE 412

class IIntTextTable;

class CStockMgr : public CWnd, public IStockMgr {
 public:
  CStockMgr();
  ~CStockMgr() override;
  CStockMgr(const CStockMgr&) = delete;
  CStockMgr& operator=(const CStockMgr&) = delete;

  // g_pStockMgr as the manager itself (NULL when there is none).
  static CStockMgr* Get();
  // The program's one manager: made at start-up over the user data folder and published as
  // g_pStockMgr (NULL when it cannot be made); Destroy ends and deletes it (nothing when none).
  static CStockMgr* Create(const CString& userFolder, const CString& editionTag);
  static void Destroy();

  // ---- Life: CreateWnd, Init ... Term ----
  // The hidden child window (no title, WS_CHILD, empty rectangle).
  BOOL CreateWnd(HWND hParent, UINT nID = STOCKMGR_WINDOW_ID);
  // Creates the list and title managers over the user data folder and the stock-key library's
  // shared tables. The login library's HTML host and user id are read again at each login.
  BOOL Init();
  BOOL InitListAndTitleMgrs();
  void Term();
  // The user data folder the list and title managers read (Windows path); set before Init.
  void SetUserFolder(const CString& folder) { m_userFolder = folder; }
  const CString& GetUserFolder() const { return m_userFolder; }
  // The application's edition tag, handed to the stock-key library when keys are set up.
  void SetEditionTag(const CString& tag) { m_editionTag = tag; }
  const CString& GetEditionTag() const { return m_editionTag; }

  // ---- IStockMgr ----
  int LookUpSymbolGetValue(int field, const CString& symbol, const CString& second, long* out) override;
  int LookUpSymbolGetString(int field, const CString& symbol, const CString& second, CString& out) override;
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString& second, int* out) override;
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override;
  CGoxSymbolListMgr* GetSymbolListMgr() override { return m_pListMgr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return m_pListMgr ? m_pListMgr->GetSymbolTableMgr() : nullptr; }

  // ---- The rest of the manager's interface ----
  virtual CColorScheme* GetColorScheme() { return m_pColorScheme; }
  // Appends a window unless it is registered; TRUE when added.
  virtual BOOL AddNotifyWnd(HWND hWnd);
  // Removes the window; FALSE when it is not registered.
  virtual BOOL RemoveNotifyWnd(HWND hWnd);
  // The exchange of the symbol (field 112) and whether the user may see it.
  virtual int CheckSymbolExchAuth(const CString& symbol, int* out);
  // A key set up for the symbol (kind as the stock-key library takes it); the caller owns it.
  // FALSE for an empty or unknown symbol.
  virtual BOOL CreateStockKey(const char* symbol, CStockKey** out, int kind);
  // An opened news accessor of the symbol (CStockNews::Open); the caller owns it.
  BOOL CreateStockNews(const char* symbol, const char* key, int kind, CStockNews** out);
  virtual CGoxTitleMgr* GetTitleMgr() { return m_pTitleMgr; }
  // The news cage every news window reads (NULL before Init and after Term).
  CNewsCage* GetNewsCage() const { return m_pNewsCage; }
  // Fills the snapshot with the news providers the login allows and the categories; FALSE
  // without a news cage (before Init) or without a snapshot.
  BOOL FillNewsList(CNewsSourceList* pList) const;
  // The shared integer-to-text table, made by Init; NULL before.
  IIntTextTable* GetIntTextTable() const { return m_pIntTexts; }
  // A provider's live news, or every provider's for an empty name, through the news cage.
  void AddProviderNews(const char* provider);
  void RemoveProviderNews(const char* provider);
  // The news cage drops every headline it holds (the quote service sends them again).
  void ClearNewsCache();
  // Makes the id name a loadable list: a missing user or default list becomes the default list;
  // an account id without a list the first account list. FALSE for ids that cannot be resolved.
  BOOL ResolveListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save) override;
  // Makes a user list (type 1 only) from the name and symbols a settings copy carries, when the
  // list manager holds no list of that id; a list it holds stays as it is (FALSE).
  BOOL SaveSymbolList(CListID* pID) override;
  // A loaded list for the id (the id may be re-pointed to the list that could be loaded). The
  // caller holds the list's one reference and gives it back with CStockList::Release.
  virtual BOOL CreateStockListFor(CListID* pID, CStockList** out, int flag);
  virtual BOOL IsTitleValid(const CString& titleID);
  virtual BOOL GetDefaultTitleID(CString* out);
  virtual BOOL GetDefaultListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save);
  // The first sub-group of the symbol groups that has symbols, as a type-2 id "group,sub".
  virtual BOOL GetFirstGroupListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save);
  // A column-title set chosen by id or position (the default set when there is none such); the
  // caller owns it.
  virtual BOOL CreateTitle(const CString& titleID, CQuoteTitleSet** out);
  virtual BOOL CreateTitleAt(int index, CQuoteTitleSet** out);
  // The first symbol of the id's list, else of the default list, else "TSE.TW"; a given id
  // follows the list that could be loaded.
  virtual BOOL GetFirstSymbol(CString* out, CListID* pID);
  // The user list "ID_<number>", loaded; the caller owns the reference.
  virtual BOOL CreateUserStockList(int number, CStockList** out, int flag);

  // ---- Benchmark and related symbols of the quote library ----
  // A new list of the symbol's benchmark symbols (each row tagged with its record's tag); TRUE
  // also for none. The caller holds its one reference.
  BOOL CreateBenchmarkList(CStockAttr* pAttr, CStockList** out);
  // The symbol's first benchmark symbol; FALSE when it has none.
  BOOL GetBenchmarkSymbol(const CString& symbol, CString* out);
  // A new list of the symbols of a relation (1 to 7, HalpRelation.h); TRUE also for none.
  BOOL GetRelatedSymbolList(CStockAttr* pAttr, int relation, CStockList** out);
  // The ids of a relation's symbols, trimmed; TRUE also for none.
  BOOL GetRelatedSymbolIDs(const CString& symbol, int relation, CStringArray* out);

  // ---- The option products (the quote service's info table 17: market code, group id,
  // category, product name, underlying symbol; rows of fewer than five texts are skipped) ----
  // Appends the texts of the first row whose underlying is the symbol; FALSE when none.
  BOOL FindProductRow(const CString& symbol, CStringArray* out);
  // The distinct (market code, group id) pairs in the table's order; FALSE when none.
  BOOL GetProductGroups(CStringArray* codes, CStringArray* ids);
  // The distinct categories of a group id in the table's order; FALSE when none.
  BOOL GetProductCategories(const CString& groupId, CStringArray* out);
  // The product names and underlying symbols of a group id and category; FALSE when none.
  BOOL GetProducts(const CString& groupId, const CString& category, CStringArray* names, CStringArray* symbols);

  // ---- Direct operations ----
  // Relays a message to every registered live window in order, then to the stock-key library;
  // a relay over 200 ms is logged. Returns 1.
  int SendNotifyWndMsg(UINT message, WPARAM wParam, LPARAM lParam);
  // This program changed the user's lists (type 4) or title sets (type 5): the managers read
  // them again and every registered window is told, as by the session message of that type.
  void AnnounceUserChange(int type, LPCSTR text);
  void SetColorScheme(CColorScheme* pScheme) { m_pColorScheme = pScheme; }
  // What reads the user's default pane settings again when the session says they changed
  // (session message type 14); the application installs it.
  void SetUserDefaultsReloader(std::function<void()> reload) { m_reloadUserDefaults = std::move(reload); }
  // What has every main frame's colour scheme read the symbol and then the field colour lists
  // again, after the symbol categories came and the colour files were brought up to date; the
  // application installs it.
  void SetColorListsReloader(std::function<void()> reload) { m_reloadColorLists = std::move(reload); }
  // What reads the user's page auto-play lists from a user data folder: the list and title set-up
  // calls it with the manager's folder, so a login that moves to the account's folders reads the
  // account's lists. The application installs it.
  void SetAutoPlayListLoader(std::function<void(const CString& folder)> load) { m_loadAutoPlay = std::move(load); }
  // What reads the user's page numbers from a user data folder: at every login (after the
  // folders may have moved to the account's) and when the session says they changed (session
  // message type 13). The application installs it.
  void SetPageNumbersLoader(std::function<void(const CString& folder)> load) { m_loadPageNumbers = std::move(load); }
  // The application's language code ("TW" or "CN"), which names the language of the system
  // files at every login; "TW" until set.
  void SetLanguage(const CString& lang) { m_language = lang; }
  // The user's system-file store at a login (userData: the user data folder, install: the
  // program folder, both POSIX): the title package goxSysTitle.dll is made from the install's
  // goxCommon.dll when missing; while the user has no store yet, the system-file package
  // goxSysFile.dll (or the kept OldgoxSysFile.dll, or a copy of goxCommon.dll) is copied into
  // the store; a goxSysFile.dll left then takes the name OldgoxSysFile.dll. A failed copy or
  // move leaves the files as they were and says nothing.
  static void ChooseSystemFileStore(const std::string& userData, const std::string& install);
  // What reads the menu and address configuration of the user authorisation again, when the
  // session says it changed for this edition (session message type 19, whose text's first
  // ","-field is the edition tag). The application installs it.
  void SetMenuConfigReloader(std::function<void()> reload) { m_reloadMenuConfig = std::move(reload); }
  // What tells every loaded plug-in of a UI action (the quote notice 32 hands them action 9 with
  // the pair of its kind and data). The application installs it.
  void SetPluginActionBroadcaster(std::function<void(int action, void* data)> broadcast) {
    m_broadcastPluginAction = std::move(broadcast);
  }
  // The companion program's side of a trade login: its trade-login flag (FALSE when the program
  // has no companion bridge), whether its installer
  // is there, whether an exchange gives this login end-of-day data only, and the question that
  // starts its download (TRUE when the user agreed). The application installs them; without
  // them a trade login leaves the companion alone.
  struct CompanionTradeHooks {
    std::function<BOOL(BOOL loggedIn)> setTradeLogin;
    std::function<BOOL()> checkInstaller;
    std::function<BOOL(int exchange)> checkEod;
    std::function<BOOL()> askDownload;
  };
  void SetCompanionTradeHooks(CompanionTradeHooks hooks) { m_companionTrade = std::move(hooks); }
  // What tells the plug-ins' listeners of the quote data mode (0 once the quote server's data
  // flows, after the status codes 100, 106 and 108; 1 once it stopped, after 101, 107 and 109).
  // The application installs it.
  void SetDataModeNotifier(std::function<void(int mode)> notify) { m_notifyDataMode = std::move(notify); }
  // The session's clock (the login server's time carried on by the local one); the quote notice
  // 38 hands it to the trade API and, in match-report mode, to the order-routing library. The
  // application installs it.
  void SetSessionClock(std::function<time_t()> clock) { m_sessionClock = std::move(clock); }
  // What hands a symbol list to the companion program (type, key, name, the ids joined by ","),
  // when it runs; the holdings of an account list (type 3) go there. The application installs it.
  void SetCompanionListSync(std::function<void(int type, const CString& key, const CString& name,
                                               const CString& ids)> sync) {
    m_syncCompanionList = std::move(sync);
  }
  int LookUpNameGetSymbolID(const CString& name, CString* out);
  int IsReady() const { return m_bReady; }
  BOOL CreateFixPageStockKey(const char* symbol, CStockKey** out);
  int ShowTitleListUI(HWND hParent);
  int CheckExchAuth(const CString& code, int* out);
  BOOL CheckExchListAuth(const CString* codes, int* out);
  BOOL LoadExchAuthRecords();
  void FreeExchAuthRecords();
  int GetExchAuthRecordCount() const { return static_cast<int>(m_exchRecords.size()); }
  BOOL EnsureAccountListID(CGoxSymbolListMgr* pListMgr, CListID* pID);
  BOOL FindInfoRow(const CString& value, CStringArray* out);
  BOOL ListInfoKeys(CStringArray* keys, CStringArray* names);
  BOOL ListInfoSubKeys(const CString& key, CStringArray* out);
  BOOL ListInfoItems(const CString& key, const CString& subKey, CStringArray* out3, CStringArray* out4);
  CString GetHtmlServer() const { return m_htmlHost; }
  CString GetUserPart() const { return m_userInfo9; }
  // 1 while the quote data source reports itself live (status 100, 106, 108), 0 after it
  // stopped (101, 107, 109). The time-and-sales pane also raises it.
  int GetDataMode() const { return m_nDataMode; }
  void SetDataMode(int mode) { m_nDataMode = mode; }
  // The last status code of a quote status notice (kind 0); 0 before the first.
  int GetLastDataStatus() const { return m_nLastStatus; }
  int GetNotifyWndCount() const { return static_cast<int>(m_notifyWnds.size()); }

  // ---- Initial rule file (InitRule.xml of the user data folder) ----
  BOOL HasInitRuleFile() const;
  // Once per user data folder: resets the product's rule-level system files and records level 1.
  void ApplyInitRule();

  // ---- Match-report mode, accounts and trade names ----
  // The login's Mirat mode: 0 normal, 1 match report for sales, 2 for VIP, 4 lobby.
  int GetMiratMode() const { return m_nMiratMode; }
  void SetMiratMode(int mode) { m_nMiratMode = mode; }
  static int MiratModeFromDrix(const VORN_DRIX_INFO& info);
  // The order-routing service's name for a key (key 0: the branch id) and its title.
  static BOOL GetDrixServiceName(CString* name, CString* title, int key, BOOL needLogin);
  // Stage 0 at logout (the accounts unregistered and the filter emptied), 2 at login (the
  // accounts are read again).
  BOOL UpdateMatchReportMode(int stage);
  // Reads the login's account ids (fromSalesAuth: the branch's sales authorisation of the
  // order-routing service, whose refusal leaves the manager not ready) and refills the filter,
  // each account registered at the service; always TRUE.
  BOOL ReloadAccounts(BOOL fromSalesAuth);
  // The filter becomes these ids (an id shorter than 7 characters whose leading number is not 0
  // is stored as that number in 7 digits).
  void SetAccounts(const CStringArray& ids);
  static CString NormaliseAccountID(const CString& id);
  // Every account while the filter is empty; none once the sales authorisation refused.
  BOOL IsAuthorizedAccount(const CString& account) const;
  BOOL JoinAccounts(CString* out) const;
  // Trade-source names of the login ("Source" user information): market 0 stock, 1 futures.
  BOOL LoadTradeNames();
  BOOL GetTradeName(int market, const CString& tradeID, CString* name) const;
  // The report rows' name of an order's source: table 0 stock, 1 futures; FALSE (name unchanged)
  // for another table, a table the login did not give or an id it does not hold.
  BOOL GetTradeSourceName(int table, const CString& tradeID, CString* name) const {
    return GetTradeName(table, tradeID, name);
  }
  BOOL ListTradeNames(int market, std::vector<std::pair<CString, CString>>* out) const;
  // What the push-message module does for the account messages (the session's module; unset: no
  // subscription can be made). subscribe raises (add) or lowers the reference of a message (message
  // id, key), refresh asks for every push of a held message again; each FALSE when it could not.
  struct AccountPush {
    std::function<BOOL(const CString& msgId, const CString& msgKey, BOOL add)> subscribe;
    std::function<BOOL(const CString& msgId, const CString& msgKey)> refresh;
  };
  static void SetAccountPush(AccountPush push);
  // Who takes a trade-data-ready notice of the push module (the 16 characters after its "12"):
  // the order-routing library unless set; TRUE consumes the notice.
  static void SetTradeDataReady(std::function<BOOL(const char* readyId)> ready);
  // The accounts of add are subscribed and those of remove dropped under the order-routing
  // service of key; an account in both lists is left as it is. FALSE without the service's name
  // or with both lists empty.
  BOOL SubscribeAccountMessages(const CStringArray* add, const CStringArray* remove, int key, BOOL needLogin);
  // Raises (add) or lowers the reference of the message (serviceName, account) at the push module.
  BOOL SetAccountSubscription(const CString& serviceName, const CString& account, BOOL add);
  // Asks the push module for every push of the message (serviceName, account) again.
  BOOL RefreshAccountMessage(const CString& serviceName, const CString& account);

  // What the system colour files are laid out by: the symbol types of the quote library and
  // the title manager's quote fields. Installed into the system parameters at start-up.
  ISysColorItems* GetColorItems() { return &m_colorItems; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The manager's own work for each message before its relay; each returns the relay's result.
  virtual LRESULT OnHalpDataNotify(WPARAM wParam, LPARAM lParam);
  // Stops the quote channel's health check once (the check counts its starts).
  void StopQuoteHealthCheck();
  // Info data 6 (the symbol categories) came: the colour files are converted and reloaded.
  void OnSymbolCategoriesChanged();
  virtual LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnPushNotify(WPARAM wParam, LPARAM lParam);
  void OnLogin();
  // Settings kept per account (the system parameters' switch): the user's folders become the
  // logged-in account's own (user info 9), its system parameters are read from there, and the
  // symbol lists and title sets the next initialisation reads follow.
  void FollowAccountFolders();

 private:
  class CColorItems : public ISysColorItems {
   public:
    explicit CColorItems(CStockMgr* owner) : m_owner(owner) {}
    BOOL GetSymbolCategories(CUIntArray& ids) override;
    BOOL GetFieldIds(CUIntArray& ids) override;

   private:
    CStockMgr* m_owner;
  };

  BOOL HasWindow() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
  BOOL CreateTitleSet(CQuoteTitleSet** out, const CString* id, int index);
  BOOL SetupKey(const char* symbol, CStockKey** out, int kind, bool fixPage);

  std::vector<HWND> m_notifyWnds;
  CGoxSymbolListMgr* m_pListMgr = nullptr;
  CGoxTitleMgr* m_pTitleMgr = nullptr;
  CNewsCage* m_pNewsCage = nullptr;
  IIntTextTable* m_pIntTexts = nullptr;
  CString m_htmlHost;
  CString m_userInfo9;
  int m_bReady = 1;
  std::map<std::string, std::array<BYTE, STOCKMGR_EXCHAUTH_SIZE>> m_exchRecords;
  CColorScheme* m_pColorScheme = nullptr;
  std::function<void()> m_reloadUserDefaults;
  std::function<void()> m_reloadColorLists;
  std::function<void(const CString&)> m_loadAutoPlay;
  std::function<void(const CString&)> m_loadPageNumbers;
  CString m_language = "TW";
  std::function<void()> m_reloadMenuConfig;
  std::function<void(int, void*)> m_broadcastPluginAction;
  std::function<void(int)> m_notifyDataMode;
  CompanionTradeHooks m_companionTrade;
  std::function<time_t()> m_sessionClock;
  std::function<void(int, const CString&, const CString&, const CString&)> m_syncCompanionList;
  int m_nDataMode = 0;
  int m_nLastStatus = 0;
  CString m_userFolder;
  CString m_editionTag;
  CColorItems m_colorItems{this};
  int m_nMiratMode = 0;
  std::map<std::string, void*> m_accounts;  // the match-report filter; values unused
  std::map<std::string, std::string> m_tradeNames[2];
};
