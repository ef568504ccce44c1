// The trade services the plug-ins' service object hands out: CTradeHost (its order service,
// operation 23: the active trade service's accounts and trade kinds, order objects, their checks
// and sending) and CQuickTradeHost (its quick-trade service, operation 22: prices and fields of
// symbols, price steps within the day's limits, number texts, the check whether a pushed tick is
// too old, the trade logs and the update notice). CAppPluginHost makes them when the service
// object binds to the session window; they live as long as it does.
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/app/PluginTradeApi.h"
#include "miratholm/layout/CPluginAppService.h"

class CFrameMgr;
class CGoxLog;
class COrder;

class CTradeHost : public CPluginOrderService, public ITradeHost {
 public:
  explicit CTradeHost(CFrameMgr* pFrameMgr) : m_pFrameMgr(pFrameMgr) {}
  ~CTradeHost() override;
  // What the service object hands plug-ins: the ITradeHost.
  void* GetPluginInterface() override { return static_cast<ITradeHost*>(this); }

  BOOL IsLoggedIn() override;
  // The active service's trade kinds; bit 0x10 only when its logged-in accounts trade it too.
  DWORD GetSupportTrade() override;
  // Kind 0: a stock account (type 1); kinds 1, 2, 3 and 6: a futures and options one (type 2).
  BOOL HasTradeAccount(int nKind) override;
  // The active service's accounts (YorvP_ACCOUNT_INFO*), their password and trade key wiped (a
  // plug-in never gets an account's secrets): with bCopy new copies the caller deletes, else
  // the host's own records, kept as long as the host. FALSE without an array or a service.
  BOOL GetAccounts(CPtrArray* pOut, int nIgnored, BOOL bCopy) override;
  COLORREF GetColor(int nId) override;
  int SearchStock(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name) override;
  int SearchFuture(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name) override;
  int SearchFutureM(CWnd* pOwner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond) override;
  int SearchOption(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name, int* pCallPut) override;
  int SearchOptionM(CWnd* pOwner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond,
                    CString& name, int* pCallPut, CObject** ppCombo) override;
  double CalcMarginFutures(CString& id, int nVol, double dPrice) override;
  double CalcMarginFuturesM(CString& id, CString& id2, CString& combined, int nVol, double dPrice) override;
  // The option's underlying (the quote library's relation) names the margin when the option's
  // own id has none.
  double CalcMarginOption(CString& id, int nSide, int nOffset, int nVol, double dStrike, double dPremium) override;
  double CalcMarginOptionM(CObject* pCombo, CString& id, int nSide, CString& id2, int nSide2, double dPremium,
                           int nVol, int nReserved) override;
  CString& ConvertNumber(CString& out, LPCSTR pszText, int nDecimals) override;
  // TRUE with a stock account; else the user is told (string 63841) and FALSE.
  BOOL CheckStockAccount() override;
  // Each record (PluginOrderRecord*) of a kind 0, 1, 2, 3 or 6 becomes an order (source 55,
  // dated); they are sent together, then deleted. FALSE without a list.
  BOOL SendSpecialOrders(CPtrArray* pRecords) override;
  int GetTradeBarSetting(LPCSTR pszTsid, int nKind, TradeBarSetting& setting) override;
  double GetTableValue(int nTable, PluginTableParam* pParam) override;
  int Reserved19(CString, CString, CString) override { return 1; }
  BOOL EncryptText(LPCSTR pszText, CString* pOut) override;
  BOOL DecryptText(LPCSTR pszText, CString* pOut) override;
  char GetHostCode(int) override { return '5'; }
  // The service's default trade settings ("" the active service); 0 for a NULL setting.
  int GetTradeDefaultSetting(LPCSTR pszTsid, TradeDefaultSetting* pSetting) override;
  // Every order (COrder*) must be one (a symbol named), else nothing is sent (0); then all go
  // together, after the order form when nConfirm is set; the send's result.
  int SendOrders(CPtrArray* pOrders, int nAuthOption, CWnd* pOwner, int nConfirm) override;
  // A new empty order for flag 0 (the caller deletes it); NULL for any other flag.
  COrder* NewOrder(int nFlag) override;
  // Whether the order's volume can be ordered (1) or not (0); 0 for no order.
  int CheckOrderVolume(COrder* pOrder) override;
  // The check code's text (the order's symbol before it when nWithSymbol is set); "" for no order.
  CString& GetOrderErrorText(CString& out, COrder* pOrder, int nCode, int nWithSymbol, int nTradeType) override;
  int GetOrderTradeDate(COrder* pOrder) override;
  CString& GetEmptyText(CString& out, int, int) override;
  // Only the name "Yorv_OFFSET" of a futures or options kind: 2 when the futures after-order
  // word has bit 0x01, else 3 with bit 0x02; FALSE for every other name or kind.
  BOOL GetSetting(int nKind, LPCSTR* ppszName, int* pOut) override;
  // Kind 0 "2330.TW"; 1 the first listed futures contract, 2 the option nearest the money.
  BOOL GetDefaultSymbol(int nType, CString& out) override;
  BOOL GetOrderKindOfSymbol(LPCSTR* ppszId, int* pOut) override;
  void GetDefaultFuturesList(CStringArray& out) override;
  // Kinds 0 and 5: the stock after-order word has bit 0x400 or 0x01.
  BOOL GetPriceSettingFlag(int nKind) override;

  // The order kind of a quote symbol type and sub-type; 99 when it cannot be traded.
  static int OrderKindOfSymbol(int nSymbolType, int nSubType);

 private:
  CFrameMgr* m_pFrameMgr;
  // The accounts handed out without copies, by trade id.
  std::vector<std::unique_ptr<YorvP_ACCOUNT_INFO>> m_accounts;
};

class CQuickTradeHost : public CPluginQuickTradeService {
 public:
  CQuickTradeHost();
  ~CQuickTradeHost() override;
  // "%.4f" without the fraction's trailing zeros (nor the point when nothing is left after it).
  static CString FormatNumber(double dValue);
  // At least one digit, at most one "-" and at most one "."; any other characters are allowed.
  static BOOL IsNumberText(const CString& strText);
  static BOOL IsEqual(double a, double b);
  static BOOL IsGreaterOrEqual(double a, double b);
  static BOOL IsLessOrEqual(double a, double b);
  // Whether a tick of that time of day (seconds) is current at the server's time (HHMMSS): a
  // tick less than 30 seconds old, or one from the future, is kept; a server past midnight counts
  // its time a day on. The message says why a tick is dropped or from the future.
  static BOOL CheckTickTime(int nServerHHMMSS, int nTickSeconds, CString* pMessage);
  // The next price step up or down from price on the symbol's ladder, never past the day's
  // limits; price + 1 or - 1 when a text is given; 0 without the symbol's quote.
  static double StepPrice(const CString& strSymbol, const CString& strText, BOOL bUp, double dPrice);
  // A quote field of the symbol as the quote shows it; "--" without the symbol's quote.
  static CString GetFieldText(const CString& strSymbol, int nFieldId);
  // The symbol's price decimals as a power of ten; 0x80000000 without its quote.
  static int GetDecimalBase(const CString& strSymbol);
  static BOOL IsTradeSimType(int nType);
  // The plug-in's log line at its level: 1 errors, 2 warnings, 3 notices, any other details.
  static int LogLevelOf(int nLevel);
  // Into the first (nLog 0) or the second trade plug-in log, opened by Init.
  void WriteLog(int nLog, int nLevel, const CString& strText);
  BOOL Init() override;
  void Shutdown() override;
  // What the service object hands plug-ins: the IQuickTradeHost (NULL outside Init and Shutdown).
  void* GetPluginInterface() override { return m_pApi.get(); }
  IQuickTradeHost* GetApi() const { return m_pApi.get(); }
  void SetVersion(double dVersion) { m_dVersion = dVersion; }
  // The broker's HTML message dialog (tests replace it): HTML or plain text, the OK and Cancel
  // labels' string ids (0: the dialog's own), the size (0, 0: its own) and title; its answer.
  using MessageDialogFn = std::function<int(CWnd* parent, const CString& html, const CString& text, UINT okId,
                                            UINT cancelId, int cx, int cy, const CString& title)>;
  void SetMessageDialog(MessageDialogFn fn) { m_messageDialog = std::move(fn); }
  int RunMessageDialog(CWnd* parent, const CString& html, const CString& text, UINT okId, UINT cancelId, int cx, int cy,
                       const CString& title);
  // Whether the trade library's version (10123) asks the user to update: forced ("Y"), or a
  // newer version shown once per run; the notice goes to the shower. TRUE when forced.
  BOOL CheckForceUpdate(const std::function<void(const CString& title, const CString& text, BOOL forced)>& show);
  // The same in the broker's message dialog over the parent (OK 43704 when forced, else 43705).
  BOOL CheckForceUpdate(CWnd* pParent);
  // The trading plug-in may not open while its update is forced: the notice is shown (a newer
  // version that is not forced once a run) and a forced one blocks. The plug-in's own version
  // is the one compared unless SetVersion gave another.
  BOOL CheckBlocked(HWND hOwner) override;

 private:
  double m_dVersion = 0.0;
  BOOL m_bNoticeShown = FALSE;
  std::unique_ptr<CGoxLog> m_logs[2];
  // The plug-ins' interfaces, made by Init and deleted by Shutdown.
  std::unique_ptr<IQuickTradeOrderUtil> m_pOrderUtil;
  std::unique_ptr<IQuickTradeLog> m_pLogSinks[2];
  std::unique_ptr<IQuickTradeStockUtil> m_pStockUtil;
  std::unique_ptr<IQuickTradeHost> m_pApi;
  MessageDialogFn m_messageDialog;
  friend class CQuickTradeHostApi;
};
