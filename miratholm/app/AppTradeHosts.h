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
#include "miratholm/layout/CPluginAppService.h"

class CFrameMgr;
class CGoxLog;
class COrder;

class CTradeHost : public CPluginOrderService {
 public:
  explicit CTradeHost(CFrameMgr* pFrameMgr) : m_pFrameMgr(pFrameMgr) {}

  BOOL IsLoggedIn() const;
  // The active service's trade kinds; bit 0x10 only when its logged-in accounts trade it too.
  DWORD GetSupportTrade() const;
  // Kind 0: a stock account (type 1); kinds 1, 2, 3 and 6: a futures and options one (type 2).
  BOOL HasTradeAccount(int nKind) const;
  // Copies of the active service's accounts, their password and trade key wiped (a plug-in never
  // gets an account's secrets); FALSE without a service or an array.
  BOOL GetAccounts(std::vector<YorvP_ACCOUNT_INFO>* pOut) const;
  COLORREF GetColor(int nId) const;
  CString ConvertNumber(LPCSTR pszText, int nDecimals) const;
  // TRUE with a stock account; else the user is told (string 63841) and FALSE.
  BOOL CheckStockAccount() const;
  char GetHostCode() const { return '5'; }
  // The service's default trade settings ("" the active service); 0 for a NULL setting.
  int GetTradeDefaultSetting(LPCSTR pszTsid, TradeDefaultSetting* pSetting) const;
  // Every order must be one (a symbol named); then all are sent together; 0 when one is not.
  int SendOrders(std::vector<COrder*>& orders, int nAuthOption, CWnd* pOwner) const;
  // A new empty order for flag 0 (the caller deletes it); NULL for any other flag.
  COrder* NewOrder(int nFlag) const;
  // Kind 0 "2330.TW"; the other kinds have no default here (FALSE).
  BOOL GetDefaultSymbol(int nType, CString& out) const;
  // Only the name "Yorv_OFFSET" of a futures or options kind is known; FALSE for every other.
  BOOL GetSetting(int nKind, LPCSTR pszName, int* pOut) const;
  BOOL EncryptText(LPCSTR pszText, CString* pOut) const;
  BOOL DecryptText(LPCSTR pszText, CString* pOut) const;

 private:
  CFrameMgr* m_pFrameMgr;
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
  void SetVersion(double dVersion) { m_dVersion = dVersion; }
  // Whether the trade library's version (10123) asks the user to update: forced ("Y"), or a
  // newer version shown once per run; the notice goes to the shower. TRUE when forced.
  BOOL CheckForceUpdate(const std::function<void(const CString& title, const CString& text, BOOL forced)>& show);

 private:
  double m_dVersion = 0.0;
  BOOL m_bNoticeShown = FALSE;
  std::unique_ptr<CGoxLog> m_logs[2];
};
