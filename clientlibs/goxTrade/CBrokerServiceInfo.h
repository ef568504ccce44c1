// The broker information of one trade service, copied once from the deal manager's lists (the
// report kinds and status codes, markets, currencies, exchanges, default settings, view settings,
// extra configuration, order sources and the password rule) and answering the look-ups the rest
// of the program makes. One object per service id lives in a process-wide cache until the deal
// manager stops; nothing reloads it while it runs, so the service file is read once per service.
//
// UI thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/CServiceInfo.h"

class COrder;

class IBrokerServiceInfo {
 public:
  virtual ~IBrokerServiceInfo() = default;
  virtual int GetRowColorMode() const = 0;
  virtual int GetViewSettingValue(int nViewId, int nField) const = 0;
  virtual CString GetViewSettingText(int nViewId, int nField) const = 0;
  virtual int LookupActReportValue(int nKind, int nCode) const = 0;
  virtual BOOL ResolveExchange(COrder* pOrder, BOOL bExchangeId) const = 0;
  virtual BOOL FindMarket(const CString& strCode, CMarketInfo* pMarket) const = 0;
  virtual BOOL FillCurrencyName(COrder* pOrder) const = 0;
  virtual BOOL FillExchangeName(COrder* pOrder) const = 0;
  virtual BOOL LookupExtraConfig(int nGroup, const CString& strCode, CString* pText) const = 0;
};

class CBrokerServiceInfo : public IBrokerServiceInfo {
 public:
  explicit CBrokerServiceInfo(const CString& strTSID) : m_strTSID(strTSID) {}

  // Copies the service's lists from the deal manager (TRUE at once for an empty id); FALSE, with
  // everything empty, when the deal manager failed.
  BOOL Load();
  void Clear();
  const CString& GetTSID() const { return m_strTSID; }

  // The third default setting: 1 colours grid rows by side.
  int GetRowColorMode() const override;
  // Fields 0, 1, 3 and 5 of the view's setting; -1 for a view without one or any other field.
  int GetViewSettingValue(int nViewId, int nField) const override;
  // Fields 0 to 5 as text; empty for a view without one or another field.
  CString GetViewSettingText(int nViewId, int nField) const override;
  // The handling flags of the kind's status code; 0 when the broker did not configure it.
  int LookupActReportValue(int nKind, int nCode) const override;
  // The pop-up option of the kind's status code; 1 (show) when the broker did not configure it.
  int GetActReportOption(int nKind, int nCode) const;
  // The order's report flags and status texts from its status code; without an entry the flags
  // are 0, the status text the code as two digits and the second text empty (FALSE).
  BOOL ApplyActReportInfo(int nKind, COrder* pOrder) const;
  // The kind's entries in the broker's order; nullptr for a kind without a list.
  const std::vector<CActReportInfo>* GetActReportList(int nKind) const;
  const std::map<int, std::vector<CActReportInfo>>& GetActReportLists() const { return m_reports; }

  // The order's market from its market code or symbol suffix (the exchange id too when
  // bExchangeId), else from its exchange id of 100 or more; FALSE with market number -1 when
  // neither names a market.
  BOOL ResolveExchange(COrder* pOrder, BOOL bExchangeId) const override;
  BOOL FindMarket(const CString& strCode, CMarketInfo* pMarket) const override;
  BOOL FindExchange(const CString& strCode, CExchangeInfo* pExchange) const;
  const std::vector<CMarketInfo>& GetMarkets() const { return m_markets; }
  // The order's market name from the exchange of its market code or symbol suffix; FALSE (the
  // order unchanged) for a symbol without a suffix, or with the market text as the name when no
  // exchange has that code.
  BOOL FillExchangeName(COrder* pOrder) const override;
  // The currency's name; the code itself when the broker does not name it.
  CString GetCurrencyName(const CString& strCode) const;
  BOOL FillCurrencyName(COrder* pOrder) const override;
  // The display text of a one-character order source of a market group.
  BOOL LookupExtraConfig(int nGroup, const CString& strCode, CString* pText) const override;
  // The extra configuration entry of that name; FALSE when there is none.
  BOOL GetExtraConfig(const CString& strName, CString* pText) const;
  BOOL HasExtraConfig() const { return m_config.empty() ? FALSE : TRUE; }
  // The broker's action addresses: 0 LoginDB, 1 LoginConfirm, 2 TradeBar, 3 QueryOrder,
  // 4 MatchOrder, 5 Logout, 6 KelvoUSDownload.
  BOOL GetActionUrl(int nAction, CString* pText) const;
  const TradeDefaultSetting& GetTradeDefaultSetting() const { return m_defaults; }
  BOOL GetPwdSetting(int* pMin, int* pMax) const;
  // The broker texts, asked of the deal manager afresh (not kept); FALSE for a null map.
  BOOL GetBrokerInfo(CMapStringToString* pInfo) const;
  static CString FormatDecimal(double dValue, int nDecimals);

  // Set at start-up when the program was launched with a login token for this service; the
  // trade web-login dialog takes it once.
  BOOL m_bLaunchLoginPending = FALSE;

 private:
  // The market text of an order with a symbol suffix: its market code, else what follows the
  // first "." of the symbol; FALSE without a ".".
  static BOOL MarketText(const COrder& order, CString* pText);

  CString m_strTSID;
  std::map<int, std::vector<CActReportInfo>> m_reports;
  std::vector<CMarketInfo> m_markets;
  std::vector<CCurrencyInfo> m_currencies;
  std::vector<CExchangeInfo> m_exchanges;
  TradeDefaultSetting m_defaults;
  std::map<int, ViewSetting> m_views;
  std::map<std::string, CString> m_config;
  std::map<int, std::map<std::string, CSourceInfo>> m_sources;
  int m_nPwdMin = 0, m_nPwdMax = 0;
};

// The cache's object for the service id, made and loaded on first use; nullptr without a deal
// manager or for an empty id. Callers fall back to their own defaults on nullptr.
CBrokerServiceInfo* GetBrokerServiceInfo(const CString& strTSID);
// Drops every cached object (the deal manager stops: its services go with it).
void ResetBrokerServiceInfo();
