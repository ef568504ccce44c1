// The edition's account views that list what the brokerage answers as it is: the settlement
// payments of an account, and the account-free lists of the brokerage's credit quotas per stock
// and the exchange's warning stocks.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/broker/CHolmAccountView.h"

class CGoxHtmlCtrl;

// The margin and short-sale quota of each stock (of the typed symbol, or every stock) and the
// shares used of each: the same for every account, so no account is chosen.
class CViewBrevQueryQuota : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevQueryQuota)
 public:
  CViewBrevQueryQuota();
  // The sort value of a quota: -2 for a stopped one, -1 for "999999" (no limit), else its
  // number.
  static double QuotaSortValue(const CString& strValue, BOOL bStopped);

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnQuerySymbol();
  afx_msg void OnQueryAll();
  DECLARE_MESSAGE_MAP()
  CButton m_symbolButton, m_allButton;
};

// The warning stocks: each listed stock with its text, code and amount, narrowed by the list's
// group (combo 672, the groups asked for with every press) and by category (buttons 744 and 745;
// a new list shows every category again), without a new query.
class CViewBrevWarnStock : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevWarnStock)
 public:
  CViewBrevWarnStock();
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  int GetCategory() const { return m_nCategory; }
  CComboBox& GetGroupCombo() { return m_groupCombo; }
  // A dropped service takes the list: the category buttons wait for the next one.
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  CButton& GetCategoryButton(int i) { return m_categoryButtons[i]; }

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  int AddRows(ITSResult* pResult) override;
  // Each initial update asks for the groups; their answer shows the kept list again.
  void OnInitialUpdate() override;
  void RequestGroups();
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnCategory1() { SetCategory(1); }
  afx_msg void OnCategory2() { SetCategory(2); }
  afx_msg void OnGroupChange();
  DECLARE_MESSAGE_MAP()
  void SetCategory(int nCategory);
  bool m_bGroupsNext = false;  // the request being made (or answered) asks for the groups
  bool m_bAskGroups = false;   // the next request is the groups
  int m_nCategory = 0;         // 0 every category, else 1 or 2
  std::vector<CString> m_groupIds;  // the group of each combo item after the first
  CComboBox m_groupCombo;
  CButton m_categoryButtons[2];
};

// The settlement payments of a stock account: per trade date its settlement date and the net
// amount paid (negative) or received.
class CViewBrevStockPayMoney : public CHolmAccountView {
  DECLARE_DYNCREATE(CViewBrevStockPayMoney)
 public:
  CViewBrevStockPayMoney();

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "ePayMoney"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
};

// The day's settlement money of a stock account, one row per date (the answer's rows of a date
// summed), newest first: the date and its settlement date, the bought and sold amounts, the net
// to receive or to pay, and the note of the date's first row.
class CBrevViewStockBusinessTran : public CHolmAccountView {
  DECLARE_DYNCREATE(CBrevViewStockBusinessTran)
 public:
  CBrevViewStockBusinessTran();
  // The date's sums: bought, sold and the net.
  struct DaySums {
    long date = 0, payDate = 0;
    double bought = 0, sold = 0, net = 0;
    CString note;
  };
  const std::vector<DaySums>& GetDays() const { return m_days; }
  // The file holds all eight columns, those the user hid too.
  BOOL BuildCsv(CString& out) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  LPCSTR GetQueryId() const override { return "eTransMoney"; }
  void FillParams(ITSParam* pParam) override;
  int AddRows(ITSResult* pResult) override;
  void ResetRows() override { m_days.clear(); }
  std::vector<DaySums> m_days;
};

// A view that shows a page the brokerage answers (HTML) under its title bar, in the grid's
// place, while the account it was asked for is selected.
class CBrevHtmlView : public CHolmAccountView {
  DECLARE_DYNAMIC(CBrevHtmlView)
 public:
  CBrevHtmlView();
  ~CBrevHtmlView() override;
  // The page shown ("" for none).
  const CString& GetHtml() const { return m_strHtml; }
  int UpdateDisplay() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;

 protected:
  const ReportColumnDef* GetColumnTable(int* pCount) const override;
  int AddRows(ITSResult* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  void PlacePage();
  std::unique_ptr<CGoxHtmlCtrl> m_pPage;
  CString m_strHtml;
  CString m_strEmptyPage;  // shown for an answer without a page ("" keeps the page shown)
  // The page stays when the trade service goes (the answer behind it goes all the same).
  BOOL m_bKeepPageOnDisconnect = FALSE;
};

// The brokerage's page of the account's personal information (the trade API's account query).
class CBrevViewStockPersonalInfo : public CBrevHtmlView {
  DECLARE_DYNCREATE(CBrevViewStockPersonalInfo)
 public:
  CBrevViewStockPersonalInfo();

 protected:
  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
};

// The futures account's buy/sell report of one day (the start picker's), as the brokerage's page.
class CBrevViewFutOptTFXBuySellReport : public CBrevHtmlView {
  DECLARE_DYNCREATE(CBrevViewFutOptTFXBuySellReport)
 public:
  CBrevViewFutOptTFXBuySellReport();
  // The trade type, and the view's title (the futures buy/sell report's).
  void SetTradeType(DWORD dwType) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
  LPCSTR GetQueryId() const override { return "efBuySellReportHtm"; }
  void FillParams(ITSParam* pParam) override;
};

// The futures account's trading privileges as the brokerage's page, asked for by itself when
// the account list comes.
// While the trade service is connected and the broker gives this view a refresh period, the page
// is asked for again on the period's tick after something of the account changed: a quote of one
// of the account's listed symbols, the account's symbol lists, or an order or fill.
class CBrevViewFutOptTFXQueryPrivilege : public CBrevHtmlView {
  DECLARE_DYNCREATE(CBrevViewFutOptTFXQueryPrivilege)
 public:
  static constexpr UINT_PTR kRefreshTimerId = 9238;
  // The kind of re-query a user's privilege query broadcasts, and the desktop whose views hear it.
  static constexpr LPARAM kRequeryKind = 2;
  static constexpr int kRequeryDesktop = 3;
  CBrevViewFutOptTFXQueryPrivilege();
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  // The refresh period in seconds from the active service's broker information; -1 for none.
  virtual int GetAutoRefreshSeconds() const;
  BOOL HasChanged() const { return m_bChanged; }
  BOOL IsRefreshing() const { return m_bRefreshing; }

 protected:
  LPCSTR GetQueryId() const override { return "efPrivilegeHtm"; }
  void FillParams(ITSParam* pParam) override;
  // The user's fresh page has the other views of the desktop ask again.
  int ParseResult(ITSResult* pResult) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnQuoteNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSymbolListNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRequeryNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void ReloadSymbolLists();
  CString m_strSymbols;
  BOOL m_bChanged = FALSE;
  BOOL m_bRefreshing = FALSE;
};
