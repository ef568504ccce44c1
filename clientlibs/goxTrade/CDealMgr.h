// CDealMgr: the trade API's deal manager, one per process while the trade API runs. It holds
// the trade-simulation type and the unit tables the trade services fill in.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/YorvProxy2/YorvLotSize.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CMapWordToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/afx.h"
#include "clientlibs/goxTrade/CTradeColor.h"
#include "clientlibs/goxTrade/CTradePriceSetting.h"
#include "clientlibs/goxTrade/CTradeSafeSetting.h"
#include "clientlibs/goxTrade/CTradeServiceLomb.h"

class COrder;
class CTradeCenter;
class ITSConfig;
struct TradeDefaultSetting;
class CWnd;
class ITSObject;
class ITSRequest;
class ITSResult;
struct YorvP_ACCOUNT_INFO;


// What SendOrder does with the orders.
// AUTH_MODIFY_PRICE changes a working order's price (its ChangeKind becomes ORDER_CHANGE_PRICE);
// AUTH_MODIFY_PRICE_SIM is the same change on a simulated trade service. AUTH_CANCEL_PRE deletes
// a foreign pre-order (one the brokerage holds for a later session), named by its date, id and
// number.
enum AUTH_OPTION {
  AUTH_NEW = 0,
  AUTH_CANCEL = 1,
  AUTH_MODIFY = 2,
  // A cancel a row's own button asks for, of the one order it holds; sent as AUTH_CANCEL.
  AUTH_CANCEL_ONE = 5,
  AUTH_CANCEL_PRE = 6,
  AUTH_MODIFY_PRICE = 12,
  AUTH_MODIFY_PRICE_SIM = 13
};
// Bit of COrder::Flags set for an order that went through.
#define ORDER_FLAG_SENT 0x1u
// Bits of COrder::Flags of an imported order that the trade service lets the user cancel or modify.
#define ORDER_FLAG_CANCELLABLE 0x100u
#define ORDER_FLAG_MODIFIABLE 0x200u
// Bit of COrder::Flags of an imported order whose price the trade service lets the user change.
#define ORDER_FLAG_PRICE_MODIFIABLE 0x800u
// Bit of COrder::Flags of an imported foreign order that the trade service lets the user delete
// as a pre-order (AUTH_CANCEL_PRE).
#define ORDER_FLAG_PRE_CANCELLABLE 0x1000u
// Bit of COrder::Flags of a leg the strategy-order view made: the order grids lay it out as a
// strategy leg (its contract changed by a button of its own).
#define ORDER_FLAG_STRATEGY 0x400u
// Bits of COrder::KindFlags of a foreign order: a row that chooses the order type, or one that
// shows the order's kind text.
#define ORDER_KIND_TYPE_ROW 0x02u
#define ORDER_KIND_TEXT_ROW 0x04u
// Bit of COrder::Flags that GetOrderTDate sets when the order's service does not trade now.
#define ORDER_FLAG_STOPPED 0x8u

class CStockKey;
struct SymbolInfo;

// The trade bar's settings of an order kind (GetTradeBarSetting): the caller prepares Kind (99:
// any) and Mask; the bits of Mask are the open/close codes the bar offers (code c: bit 1 << c).
struct TradeBarSetting {
  int Kind = 99;
  int Mask = 15;
};

// What GetTableValue reads a table with: up to two symbols' keys (null when not given), five
// numbers and a price.
struct CSelEditParam {
  const CStockKey* pKey = nullptr;
  const CStockKey* pKey2 = nullptr;
  int nValue[5] = {0, 0, 0, 0, 0};
  double dValue = 0;
};
// The tables of GetTableValue.
enum SEL_EDIT_TABLE {
  SEL_TABLE_PRICE_NOW = 0,    // the first symbol's price now
  SEL_TABLE_SPREAD = 1,       // the second symbol's price now less the first's
  SEL_TABLE_MARGIN = 2,       // the margin of nValue[0] contracts of the first symbol at dValue
  SEL_TABLE_AMOUNT = 3,       // nValue[0] units of the first symbol at dValue, in money
};

// The order form's confirmation: the owner window and the form's text; IDYES or IDOK sends.
using OrderConfirmFn = std::function<int(CWnd* owner, const CString& form)>;

class IAccountMgr;

class CDealMgr {
 public:
  // The program's multi-account manager (null: none), for every deal manager of the process
  // from its registration on.
  static void SetAccMgrIF(IAccountMgr* pMgr);
  static IAccountMgr* GetAccMgrIF();
  // The trade windows' colour table, for every deal manager of the process (the program hands it
  // its table at start).
  static CTradeColor oColor;
  // Whether a change of the push connection is news to the user (the pop-up asking to query the
  // orders and fills again): a trade login's answer or a logout clears it, the next change then
  // only sets it, since the channels that login opens or closes change nothing for the user.
  static BOOL bShowReQueryMsg;
  // The active trade service: its id ("" when none) and its counted object (NULL when none;
  // an empty id asks for the active service).
  CString GetActServiceTSID();
  void SetActServiceTSID(const CString& tsid);
  ITSObject* GetTSObject(LPCSTR tsid = nullptr);
  // Fills *pAccount with the service's account of that trade id (the second text, when not
  // empty, must be its trade key; the kind character is kept with the request's account type).
  // Non-zero on success.
  int BuildRequestAccInfo(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount, LPCSTR accountId, LPCSTR accountKey,
                          char kind);
  // Runs the request and waits for it (at most nTimeoutSeconds, serving messages); TRUE with a
  // counted result when it ended. While it runs CancelRequest reaches it.
  BOOL HandleRequest(ITSRequest* pRequest, ITSResult** ppResult, int nTimeoutSeconds = 120);
  // The running trade requests a switch of the trade views cancels: a view hands its started
  // requests in (the deal manager holds a reference until UntrackRequest) and takes them out when
  // they end. CancelRequest cancels every tracked request, forgets them and returns how many.
  void TrackRequest(ITSRequest* pRequest);
  void UntrackRequest(ITSRequest* pRequest);
  int CancelRequest();

  // The accounts of a service (null or "": the active one), as its logged-in accounts are now;
  // null for an unknown service. The copy is the caller's.
  std::shared_ptr<const CTradeServiceLomb> GetTradeService(LPCSTR tsid = nullptr);
  // The connection state of a service (null or "": the active one): 0 none, 1 logging in, 2
  // logged in (3 also counts as connected for the views); 0 for an unknown service.
  int TradeConnState(LPCSTR tsid = nullptr);
  // A service's accounts changed (nState 1: they are gone with its logout or a switch of
  // account; 0: they are there again): what the deal manager kept of them (the accounts'
  // day-trade lists) is dropped, so that the next use asks the service anew. UI thread.
  void UpdateAccount(LPCSTR tsid, int nState);
  // The user's trade settings and trade-safety guards are read again for the user now logged
  // in (at a trade login; the folder is that user's data folder). Both live in the program's
  // profile, so the folder itself is not read. UI thread.
  void LoadSetting(LPCSTR folder);
  // The configuration of a service (null or "": the active one), counted (the caller releases
  // it); null for an unknown service.
  ITSConfig* GetConfigObject(LPCSTR tsid = nullptr);
  // The active service's credit mode, which chooses the texts of the credit order types (its
  // configuration's credit setting); 0 without an active service or setting.
  int GetCreditType();
  // The unit converter the active service lists for a product (its ServiceInfo's TradeUnit
  // elements); null when it lists none. The converter lives as long as the deal manager.
  const CTradeUnitConverter* GetTradeUnitConverter(const CString& prodId);
  // The report branch id of a branch in the active service (its ServiceInfo's ReportBranch
  // elements, BID and RBID); FALSE, out untouched, when the service lists none for it.
  BOOL BID2RBID(const CString& bid, CString& out);
  // The open/close offsets an order of a deal type may carry, in the order the offset choices
  // list them: futures and options (1, 2) 0 open, 1 close, 2 day trade, 3 automatic; their
  // two-leg orders (3, 6) 0, 1, 2; every other deal type none.
  static std::vector<int> GetOffSetAry(int dealType);

  // The accounts the user chose last (UI thread): in the order forms, and in the account views
  // of stocks, futures and options and the foreign market. The views read them to preselect.
  CString strAccLastTradeID;
  CString strViewAccLastTradeID;
  CString strViewAccLastTradeIDFutOpt;
  CString strViewAccLastTradeIDHK;
  // TRUE with the user's text for a result code the trade API itself gives.
  BOOL XferErrorCode(int code, CString& text);
  // Sends orders (COrder*) of the active service, or of each order's TSID, after the order
  // form's confirmation: every order's account must be one of its service's logged-in accounts;
  // an account type whose certificate settings require it has each order signed through the
  // certificate plug-in. Each order's result is written back into it: ORDER_FLAG_SENT with
  // OrderNo and OID, or StatusText with the reason. TRUE when at least one order went through;
  // *pOut (may be null) is then 1 for new orders (the caller opens the order view), else 0.
  // The trade API's log names each order without passwords, signatures or tokens.
  BOOL SendOrder(CPtrArray* orders, int option, int* pOut, CWnd* owner);
  BOOL SendOrder(COrder* order, int option, int* pOut, CWnd* owner);
  // The same without the order form when bNoConfirm is set (the user's own setting of the
  // window that sends, such as a quick-trade window's): the trade-safety guards still weigh
  // every order, and a warned order is still asked for.
  BOOL SendOrder(CPtrArray* orders, int option, int* pOut, CWnd* owner, BOOL bNoConfirm);
  // The form's text of the orders: one line per order.
  static CString FormatOrderForm(const CPtrArray& orders, int option);
  // The text a signed order's signature covers.
  static CString OrderSignText(const COrder& order, int option);
  // Replaces the confirmation (a Yes/No message box); an empty function restores it.
  void SetOrderConfirm(OrderConfirmFn fn);
  // The user's trade-safety guards (read from the registry when the deal manager starts), which
  // SendOrder weighs every new order against before its confirmation. UI thread.
  CTradeSafeSetting* GetTradeSafeSetting() { return &safe_; }
  // The maintained account: the trade id whose market a trade pane shows first when its service
  // connects ("" for none; nReserved is -1). Kept in the user's trade settings. SetMaintAcct asks
  // the user to choose among the active service's logged-in accounts (the chooser in place of
  // the dialog when one is set: it gets the accounts' texts and the kept one's index, -1 none,
  // and gives the chosen index, -1 none, or -2 for a cancel); TRUE when the user chose.
  using MaintAcctChooser = std::function<int(CWnd* owner, const std::vector<CString>& texts, int current)>;
  CString GetMaintAcct(int nReserved);
  BOOL SetMaintAcct(CWnd* owner);
  void SetMaintAcctChooser(MaintAcctChooser fn) { maintChooser_ = std::move(fn); }
  // The group-order settings, edited over the owner by the editor the trade service installs;
  // TRUE when the user changed them. Without an editor there is nothing to set: FALSE.
  using GroupOrderEditor = std::function<BOOL(CWnd* owner)>;
  BOOL HasGroupOrderSetting() const { return groupOrderEditor_ ? TRUE : FALSE; }
  BOOL SetGroupOrderSetting(CWnd* owner) { return groupOrderEditor_ ? groupOrderEditor_(owner) : FALSE; }
  void SetGroupOrderEditor(GroupOrderEditor fn) { groupOrderEditor_ = std::move(fn); }
  // The trade windows that hear the trade API's notices: AddNotifyWnd appends a window once
  // (TRUE when added), RemoveNotifyWnd takes it out; SendNotifyWndMsg sends the message to each
  // of them that is still a window, in the order they were added, and returns how many it
  // reached. UI thread.
  BOOL AddNotifyWnd(HWND hWnd);
  BOOL RemoveNotifyWnd(HWND hWnd);
  int SendNotifyWndMsg(UINT message, WPARAM wParam, LPARAM lParam);
  // The user's trade settings (read from the registry when the deal manager starts); UI thread.
  CTradePriceSetting* GetTradeSetting() { return &price_; }
  void SaveTradeSetting() { price_.Save(); }
  // The trade kinds, as bits: 0x01 stocks, 0x02 futures, 0x04 options, 0x08 option
  // combinations, 0x10 foreign stocks, 0x20 emerging-board stocks, 0x80 odd lots (TT11).
  // GetAccountSupportTrade gives those of a service's (null or "": the active one's) logged-in
  // accounts: a stock account (types 1 and 4) trades stocks, emerging-board stocks and odd lots,
  // a futures account (type 2) futures, options and their combinations, a foreign account (type
  // 3) foreign stocks. GetSupportTrade gives the service's: the kinds its service type names
  // (YorvGetTSServiceType) and every kind of its accounts. Both 0 for an unknown service.
  DWORD GetSupportTrade(LPCSTR tsid);
  DWORD GetAccountSupportTrade(LPCSTR tsid);
  DWORD GetAccountSupportTrade() { return GetAccountSupportTrade(nullptr); }
  // The certificate authority's web application for a signer and trade id (mode 1 at a login,
  // 0 after a state query): TRUE when a certificate was applied for. The application is not
  // part of this program: FALSE.
  BOOL InvokeCaWeb(LPCSTR signer, LPCSTR tradeId, int mode);
  // The broker information of a trade service (null or "": the active one) as its service file
  // gives it. Each list call appends new records to the array (CMarketInfo*, CExchangeInfo*,
  // CCurrencyInfo* of CServiceInfo.h; the caller deletes them) in the file's order and returns
  // how many it appended: 0 for an unknown service or one without such records.
  int GetSupportMarket(LPCSTR tsid, CPtrArray* markets);
  int GetSupportExchange(LPCSTR tsid, CPtrArray* exchanges);
  int GetSupportCurrency(LPCSTR tsid, CPtrArray* currencies);
  // The footer of that number of a service: its address and its HTML text (either may be
  // empty); FALSE, with both emptied, when the service has no such footer.
  BOOL GetFooter(LPCSTR tsid, int footerId, CString& url, CString& html);
  // The height in pixels of the active service's footer of that number; 0 without one.
  int GetFooterHeight(int footerId);
  // The HTML text of a service's footer of that number; "" without one.
  CString GetFooterInfo(LPCSTR tsid, int footerId);
  // The service's message of that number and name (null or "" tsid: the active service): its
  // HTML text, its second text (a plain text or an address, as the message is meant) and the
  // size in pixels it asks for (0 when it names none). FALSE, with all of them emptied, when the
  // service has no such message.
  BOOL GetHtmlTextMessage(LPCSTR tsid, int msgId, LPCSTR name, CString& html, CString& text, int* width, int* height);
  // More of a service's broker information (null or "": the active service), from the same
  // file. The map calls add to the caller's map (which then owns what they add: the report info
  // a CPtrArray of CActReportInfo* per report kind, the view settings a ViewSetting* per view
  // id, the sources a CMapStringToPtr of CSourceInfo* by code per market group) and return how
  // many entries they read; 0 for an unknown service or one without such entries.
  int GetActReportInfoList(LPCSTR tsid, CMapWordToPtr* reports);
  int GetViewSetting(LPCSTR tsid, CMapWordToPtr* views);
  int GetExtraConfig(LPCSTR tsid, CMapStringToString* config);
  // The broker's home group of the trade desktop (the service information's HomeLayout: one
  // GroupDoc element, as XML text); empty when the broker gives none.
  CString GetHomeLayout(LPCSTR tsid);
  // 1 when the service (null or "": the active one) trades through the brokerage's web trade
  // page (its Config "TradeBarType" is 1), else 0: the program's own order entry.
  int GetTradeBarType(LPCSTR tsid = nullptr);
  // The order of the trade bar's kinds (0 to 7) in the service's configuration (its Config
  // "TradeBarSeq": the kinds separated by commas, a kind named twice counted once, others
  // skipped); 0, with *seq empty, when it gives none.
  int GetTradeBarSeq(LPCSTR tsid, std::vector<int>* seq);
  // The active service's hint on odd lots traded during the day (its message 10011 "TT11Hint"),
  // in a box owned by the window, once per service while the deal manager runs; FALSE when it
  // was not shown (the service has none, or it was shown before).
  BOOL ShowTT11Hint(CWnd* pOwner);
  int GetSourceList(LPCSTR tsid, CMapWordToPtr* sources);
  // The broker's own texts (name -> text), not kept by the caller; FALSE only for a null map.
  BOOL GetBrokerInfo(LPCSTR tsid, CMapStringToString* info);
  // The user's default trade settings: *setting keeps its start values where the service gives
  // none. FALSE for a null setting or an unknown service.
  BOOL GetTradeDefaultSetting(LPCSTR tsid, TradeDefaultSetting* setting);
  // The password length rule (0, 0 when the service has none); FALSE for null outs.
  BOOL GetPwdSetting(LPCSTR tsid, int* minLength, int* maxLength);
  // The service's special message channel (its <MsgSpecialRef Name=".." Width=".."/>): the channel
  // name and width; both empty or 0 when it has none. TRUE when a name and a non-zero width
  // enable it.
  BOOL GetMsgSpecialRefSetting(LPCSTR tsid, CString& name, int& width);
  // The days before a certificate's expiry within which the service warns (its
  // <CASetting Days=".."/>); FALSE, *days untouched, when it names no positive number.
  BOOL GetCASetting(LPCSTR tsid, int* days);
  // The version of a product the active service offers and whether its update is forced ("Y");
  // 0 and "" when it names none.
  double GetVersion(int productCode);
  CString GetForceUpdate(int productCode);
  // The push-message connection as the main frames' status bars sum it up: 0 no connection, 1
  // every connection up, 2 some or none of several up; -1 until a frame tells it. The frames'
  // titles show it.
  void SetMsgConnState(int state) { msgConnState_ = state; }
  int GetMsgConnState() const { return msgConnState_; }
  // The session's login-server connection state (0-5) as its tray icon last showed it; 0 until
  // told.
  void SetSessionConnState(int state) { sessionConnState_ = state; }
  int GetSessionConnState() const { return sessionConnState_; }
  // Whether the trade API runs in the given trade-simulation type (none until one is set).
  BOOL IsTradeSimType(int type);
  void SetTradeSimType(int type);
  // The trading unit (lot size) of a product; 0 when the unit service has none for it.
  int GetProdLotSize(const CString& prodId);
  void SetProdLotSize(const CString& prodId, int lotSize);
  // The lot sizes the trade-service library asks for (its pages turn lots into shares): the
  // product's trading unit, else the lot size the symbol table gives the code (of the default
  // market when the code names none), else 1000, the unit the library assumes itself.
  IYorvLotSize* GetLotSizeIF() { return &lotSizeIF_; }
  // Shares per trading unit of a deal type and trade type; 0 when none is known.
  int GetVolUnit(int dealType, int tradeType);
  void SetVolUnit(int dealType, int tradeType, int unit);

  // What the account (its trade id, of the active service) may day-trade of a stock, as the
  // brokerage lists it: 1 bought and sold within the day either way round (so also sold first
  // and bought back), 2 only bought first and sold, 0 not at all (also for an unknown stock or
  // account, or when the brokerage did not answer). The account's list is asked for on the
  // first call (the caller waits for it) and kept until ForgetHedgeRights; nReserved is 0.
  int CanHedge(const CString& prodId, const CString& accountId, int nReserved);
  // Asks for the account's list now unless it is kept (a window calls it before it builds rows).
  void LoadHedgeRights(const CString& accountId);
  // Drops the kept list of the account (all lists for an empty id), so the next call asks again.
  void ForgetHedgeRights(const CString& accountId);

  // ---- What the plug-ins' trade host asks of the trade API ----
  // The order's trade date (YYYYMMDD of today, kept in its TradeTime at midnight) and whether
  // its service trades now: ORDER_FLAG_STOPPED is set when the service (the order's TSID, else
  // the active one) is not logged in, and cleared otherwise. 0 for a null order.
  int GetOrderTDate(COrder* order);
  // The date type under which the login server keeps the trade date of a trade type's market
  // (VornGetTDate): 2 futures and options (trade types 7 and 8), 3 the foreign markets (100 to
  // 199), 1 the stock market's trade types.
  int ConvertTT2TDateType(int tradeType) const;
  // Orders a plug-in builds: sent as SendOrder sends them (the order form confirmed first).
  BOOL SendSpecialOrder(CPtrArray* orders, int option, int* pOut, CWnd* owner);
  // The trade bar's open/close codes of an order kind of a service (null or "": the active
  // one): the kind's offsets (GetOffSetAry) as bits of setting.Mask; 1, or 0 (setting kept) for
  // an unknown service or a kind without offsets.
  int GetTradeBarSetting(LPCSTR tsid, int kind, TradeBarSetting& setting);
  // A value of a table (SEL_EDIT_TABLE) for the parameters; 0.0 for another table or without
  // the keys the table reads.
  double GetTableValue(int table, const CSelEditParam& param);
  // Margins of the active service's contracts, from the Margin elements of its ServiceInfo
  // (Symbol: the ids it covers begin with it, the longest such wins; Initial: the margin of one
  // contract; Multiplier: the money of one point of an option's premium). 0.0 for a contract
  // the service names no margin for.
  // A futures order of nVol contracts (the price plays no part: a contract's margin is fixed).
  double CalcGuaranteeMoneyFutures(const CString& id, int nVol, double dPrice);
  // A two-leg futures order (the legs' ids, or the combined id when the second is empty): the
  // larger leg's margin, per contract.
  double CalcGuaranteeMoneyFuturesM(const CString& id, const CString& id2, const CString& combined, int nVol,
                                    double dPrice);
  // An options order: the buyer pays the premium and no margin (0.0); a seller ('S') holds the
  // premium (dPremium times the multiplier) plus the contract's margin per contract. The
  // underlying names the margin when the option's own id has none.
  double CalcGuaranteeMoneyOption(const CString& id, int nSide, int nOffset, int nVol, double dStrike,
                                  double dPremium, const CString& underlying);
  // A two-leg options order: each leg as CalcGuaranteeMoneyOption, summed (a bought leg adds
  // nothing).
  double CalcGuaranteeMoneyOptionM(const CString& id, int nSide, const CString& id2, int nSide2, double dPremium,
                                   int nVol, const CString& underlying);
  // The symbol search dialogs of the order screens, each over the owner: the symbol-list
  // library's search over the stock manager's symbol table (CStockMgr2::SetSymbolTables), a
  // chosen symbol kept only when it is of the dialog's kind (stock: symbol type 1; futures 6;
  // options 9). IDOK with the chosen symbol's id and name, and its record appended to *pOut (a
  // new SymbolInfo, the caller deletes it); IDCANCEL when cancelled or of another kind; -1
  // without a symbol table. The M forms ask for two legs one after the other: each gets a new[]
  // record (the caller frees it with delete[]) and a count of 1.
  int SymbolDlgSearchStock(CWnd* owner, CPtrArray* pOut, CString& id, CString& name);
  int SymbolDlgSearchFuture(CWnd* owner, CPtrArray* pOut, CString& id, CString& name);
  int SymbolDlgSearchFutureM(CWnd* owner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond);
  // The option's call (1) or put (2) goes to *pCallPut (the id's letter before its month: 'C'
  // or 'P'; 0 when neither).
  int SymbolDlgSearchOption(CWnd* owner, CPtrArray* pOut, CString& id, CString& name, int* pCallPut);
  int SymbolDlgSearchOptionM(CWnd* owner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond,
                             CString& name, int* pCallPut);
  // A symbol's full id: the id with ".exchange" unless it names its exchange already (or none is
  // given); the symbol type plays no part.
  void GetSymbolFullID(CString& out, LPCSTR id, LPCSTR exchange, int symbolType);
  // The name the quote gives the symbol (the trade stock manager's pooled key); the id when the
  // quote knows none.
  void GetTradeSymbolName(CString& out, LPCSTR id, int symbolType);
  // Whether the order's stock is one the active service lists as under disposal (its
  // ServiceInfo's Disposal elements: Symbol and the notice Text): TRUE with the notice in text
  // and *pKind (may be null) 1; FALSE with text empty and *pKind 0. nOption, nValue play no part.
  BOOL CheckDisposalStock2(const COrder* order, int nOption, CString& text, int* pKind, int nValue);

  // The search the symbol dialogs run (the program installs its own; tests theirs): it gets the
  // owner and the dialog's symbol type and fills the chosen record; non-zero when the user
  // chose. Without one the dialogs search the stock manager's lists, and answer -1 when it has
  // none.
  using SymbolSearchFn = std::function<int(CWnd* owner, int symbolType, SymbolInfo* pAnswer)>;
  void SetSymbolSearch(SymbolSearchFn fn) { symbolSearch_ = std::move(fn); }

  // An order report the broker's report table hands to the trade API (cancels): every report
  // listener hears a copy, in the order they were added, so the trade windows can query their
  // accounts again. AddActReportListener returns the listener's id (> 0) for
  // RemoveActReportListener. A listener may add or remove listeners while it hears a report.
  using ActReportListener = std::function<void(const COrder& order)>;
  int AddActReportListener(ActReportListener fn);
  void RemoveActReportListener(int id);
  void ActReportNotify(const COrder* order);

  // The customer's day's orders and fills for the windows that mark them; made on first use (on
  // the UI thread, whose window it has) and kept across deal managers (it follows the current
  // one) until ReleaseTradeCenter, on that thread. HasTradeCenter: made and not yet released.
  CTradeCenter* GetTradeCenter();
  static BOOL HasTradeCenter();
  static void ReleaseTradeCenter();

  // Whether a service (null or "": the active one) trades symbols of a quote symbol type, by
  // the markets of its logged-in accounts (GetAccountSupportTrade): stocks (types 1 and 12) need 0x01,
  // futures (6) 0x02, options (9) 0x04, foreign stocks (16) 0x10; any other type none.
  BOOL IsSupportedTradeSymbolType(LPCSTR tsid, int symbolType);
  // The outside trade program the active service hands the program's trade texts to (its
  // Config "TradeExe", a file name in the program's folder); "" when it names none, and for a
  // name that would leave the folder.
  CString GetTradeExe();

 private:
  class CLotSizeIF : public IYorvLotSize {
   public:
    explicit CLotSizeIF(CDealMgr* owner) : owner_(owner) {}
    int GetLotSize(const char* symbol, void* context) override;

   private:
    CDealMgr* owner_;
  };
  CLotSizeIF lotSizeIF_{this};
  std::mutex mu_;
  CString activeTSID_;
  int simType_ = -1;
  std::map<std::string, int> lotSizes_;
  std::map<std::pair<int, int>, int> volUnits_;
  // Kept day-trade lists: "service|account" -> stock -> right.
  std::map<std::string, std::map<std::string, int>> hedgeRights_;
  OrderConfirmFn confirm_;
  MaintAcctChooser maintChooser_;
  GroupOrderEditor groupOrderEditor_;
  std::vector<HWND> notifyWnds_;
  SymbolSearchFn symbolSearch_;
  // The search of one symbol of a symbol type; IDOK, IDCANCEL or -1 as the dialogs answer.
  int SearchOneSymbol(CWnd* owner, int symbolType, SymbolInfo* pAnswer);
  CTradeSafeSetting safe_;
  CTradePriceSetting price_;
  std::vector<std::pair<int, ActReportListener>> reportListeners_;
  std::set<ITSRequest*> running_;
  // Unit converters by service, then product (read once per service).
  std::map<std::string, std::map<std::string, std::unique_ptr<CTradeUnitConverter>>> converters_;
  int nextListener_ = 0;
  std::atomic<int> msgConnState_{-1};
  std::atomic<int> sessionConnState_{0};
  std::set<std::string> tt11Hinted_;  // the services whose odd-lot hint was shown
};

// The process-wide deal manager; NULL before the trade API starts and after it stops.
CDealMgr* DealMgr();
// Starts the trade API's deal manager (a fresh one) and returns it; stops it.
CDealMgr* DealMgrStart();
void DealMgrStop();
