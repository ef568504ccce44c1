// CViewTitleBase: the base of every query view and of most trade views. It adds the title bar
// (title, account and status labels), the account combo filled from the active trade service's
// accounts, the query button and the asynchronous query cycle: a query builds its request
// (MakeRequest), starts it with the view's window as its notify window, keeps it in the pending
// map and arms the 60000 ms time-out (timer 1); the answer (0x539, then 0x590 to itself) shows
// the error text or hands the result to ParseResult and UpdateDisplay. A query whose answer
// never comes ends at its time-out; an answer that comes after the time-out, after a newer
// query or after the view was hidden or closed finds no pending entry and is dropped.
//
// UI thread only.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "miratholm/trade/CViewBase.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CStatic.h"
#include "platform/xtp/CXTButton.h"

class ITSObject;
class ITSRequest;
struct YorvNotifyRecord;
class ITSResult;
struct YorvP_ACCOUNT_INFO;
class COrder;
class CDealMgr;
class CListCtrl;

// Messages of the query cycle.
constexpr UINT WM_TRADE_REQUEST_DONE = 0x539;    // from the trade API: lParam the request's sink
constexpr UINT WM_TRADE_REQUEST_RESULT = 0x590;  // to itself: wParam, lParam the request's ids
constexpr UINT WM_TRADE_REQUERY = 0x563;         // query again
// An order or fill of the trade services, from the trade API's stock manager: wParam 1 an order
// changed, 2 a fill; lParam the YorvNotifyRecord, valid while the message is handled.
constexpr UINT WM_TRADE_PUSH = 1174;
constexpr UINT kAccountComboId = 670;
constexpr UINT kQueryButtonId = 743;
constexpr UINT kStartDateId = 1271;
constexpr UINT kEndDateId = 1272;
constexpr UINT_PTR kRequestTimer = 1;
constexpr UINT_PTR kRefreshTimer = 2;
constexpr UINT kRequestTimeoutMs = 60000;

// A title-bar label: its own text and back colours, bold in its size.
class CTitleLabel : public CStatic {
 public:
  // The font's style bits (1 bold, 2 italic, 4 underline, 8 strike-out) to switch on, then
  // those to switch off (1 back to normal weight), on the font the window had; nHeight the
  // font's height in logical units, 0 keeps it.
  enum : BYTE { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
  // nHeight: the font's height; the label is bold.
  explicit CTitleLabel(int nHeight = 12) : CTitleLabel(kBold, 0, nHeight) {}
  CTitleLabel(BYTE nSetFlags, BYTE nClearFlags, int nHeight)
      : m_nSetFlags(nSetFlags), m_nClearFlags(nClearFlags), m_nHeight(nHeight) {}
  // Makes the label's own font from the window's (or its own former) font by the flags and the
  // height and gives it to the window; with no flags and no height only the own font, if any,
  // goes to the window again.
  void ApplyFont(BOOL bRedraw);
  void SetColors(COLORREF clrText, COLORREF clrBack) {
    m_clrText = clrText;
    m_clrBack = clrBack;
  }
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }
  BOOL SetText(const CString& strText);
  // The text's width in the label's font.
  int MeasureText(const CString& strText);
  // The label as it shows: its text on the view's own background where it stands (the view's
  // gradient shows through), else on its back colour.
  void Paint(CDC* pDC);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void PreSubclassWindow() override;
  // The font the label draws with: its own, else the window's.
  CFont* LabelFont();
  DECLARE_MESSAGE_MAP()
  BYTE m_nSetFlags;
  BYTE m_nClearFlags;
  int m_nHeight;
  CFont m_font;
  COLORREF m_clrText = ::GetSysColor(COLOR_BTNTEXT);
  COLORREF m_clrBack = ::GetSysColor(COLOR_BTNFACE);
};

// Flips a button's enabled state for the length of one step.
class CButtonDisableGuard {
 public:
  explicit CButtonDisableGuard(CWnd* pButton);
  ~CButtonDisableGuard();

 private:
  HWND m_hWnd = nullptr;
  BOOL m_bWasEnabled = FALSE;
};

// An account of the active trade service as the combo keeps it.
struct TradeAccount {
  int nKind = 0;  // 1 and 4 stock, 2 futures and options, 3 foreign; 0 passes every filter
  CString strId;
  CString strKey;
  CString strDisplay;
};

// A copy of the account's display text; empty without an account.
CString GetAccountDisplayName(const TradeAccount* pAccount);

class CViewTitleBase : public CViewBase {
  DECLARE_DYNAMIC(CViewTitleBase)
 public:
  // A view does its initial work once; an auto-query view redoes it (and its query) each time
  // its tab is activated. Cleared with the service's disconnection, so the next showing redoes it.
  BOOL IsInitDeferred() const { return m_bAutoQuery ? FALSE : (m_bInitialised ? TRUE : FALSE); }
  CViewTitleBase();
  ~CViewTitleBase() override;

  // Where the views' messages go (an owner, the text, the MB_ type); a message box by default.
  using MessageSink = std::function<int(CWnd*, const CString&, UINT)>;
  static void SetMessageSink(MessageSink sink);
  static BOOL HasMessageSink();
  static int ShowViewMessage(CWnd* pOwner, const CString& strText, UINT nType);

  void OnInitialUpdate() override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  BOOL SelectAccount(LPCSTR pszAccount, BOOL bShow) override;
  BOOL SelectAccountAndQuery(LPCSTR pszAccount, BOOL bQuery) override;

  virtual BOOL SelectOrderAccount(const COrder* pOrder);
  virtual BOOL OnAccountSelected(int nIndex, BOOL bShow);
  virtual BOOL HasAllAccountsItem() const { return FALSE; }
  virtual BOOL ReselectOnRefresh() const { return TRUE; }
  // 0: the query started (busy); 1: it ended.
  virtual void OnQueryState(int nState) {}
  virtual BOOL MakeRequest() { return FALSE; }
  virtual int ParseResult(ITSResult* pResult) { return 0; }
  virtual void CancelRequests();
  virtual int UpdateDisplay() { return 0; }
  virtual BOOL OnResultHandled(ITSResult* pResult) { return TRUE; }
  virtual BOOL InitialQuery() { return TRUE; }
  virtual BOOL FillOrderAccount(COrder* pOrder);
  virtual void RecalcTitleLayout(int nMode);
  virtual void OnQueryComplete() {}
  virtual void OnQueryFinished(int nCode) {}
  virtual void OnQueryFailed() {}
  virtual BOOL OnRefreshTimer() { return TRUE; }
  virtual BOOL IsAccountAccepted(const TradeAccount* pAccount) const { return pAccount != nullptr; }

  // ---- The query cycle ----
  BOOL Query();
  // Starts the request (its reference is taken and released); TRUE when it started.
  BOOL StartRequest(ITSRequest* pRequest);
  void AddPendingRequest(ITSRequest* pRequest);
  void RemovePendingRequest(ITSRequest* pRequest);
  void ClearPendingRequests();
  void StopQuery();
  int HandleResult(ITSResult* pResult);
  BOOL ShowNoDataMessage(int nRows);
  int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
  void SetUserQuery(BOOL b) { m_bUserQuery = b; }
  BOOL IsUserQuery() const { return m_bUserQuery; }
  void SetPendingRequery(BOOL b) { m_bPendingRequery = b != FALSE; }
  BOOL IsRequeryPending() const { return m_bPendingRequery; }

  // ---- Order and fill pushes ----
  // What a push of that kind means to this view: 0 nothing, 1 its orders changed, 2 a fill, 3 an
  // order and its fill. Kinds: 0 a service state (State 100 with nFlags, or 300), 1 an order
  // report tested against the status mask nFlags, 2 and 3 an order of an account, 4 a fill and
  // 5 an order's fill (both with nFlags), 6 an order whose State is 1 or 3. Only the view of
  // the selected tab, of the active service and an account of its combo hears a push.
  int ClassifyTradeReport(int nKind, const YorvNotifyRecord* pRecord, int nFlags) const;
  // The handling flags the active service's broker information gives the status of an order
  // report (the number in the first two characters of its state) for an account kind; 0 when
  // it gives none.
  static int GetReportStatusMask(const YorvNotifyRecord* pRecord, int nAccountKind);
  // Runs the hook of the push's meaning; its classification.
  int OnTradeReportNotify(int nKind, const YorvNotifyRecord* pRecord, int nFlags);
  // The hooks query again by default.
  virtual BOOL OnOrderReport();
  virtual BOOL OnMatchReport(const YorvNotifyRecord* pRecord);
  virtual BOOL OnOrderMatchReport(const YorvNotifyRecord* pRecord);
  // Posts the re-query to the trade API's stock manager, which hands it to every trade view.
  static BOOL PostRequeryViaStockMgr(WPARAM wParam, LPARAM lParam);

  // ---- Accounts ----
  const TradeAccount* GetSelectedAccount() const;
  const TradeAccount* FindAccount(const CString& strId) const;
  BOOL IsAccountInCombo(const CString& strId, int nKind) const;
  int BuildAccountInfo(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount) const;
  // The same block for the account of that id in the combo; 0 when the combo has none.
  int BuildAccountInfoFor(ITSObject* pObject, YorvP_ACCOUNT_INFO* pAccount, const CString& strId) const;
  // The display text of the combo's item with that account id (exact); empty when none.
  static CString GetAccountDisplayNameById(const CComboBox& combo, const CString& strId);
  // The leading text (the trade id) of the selected account's block; empty without a selection.
  CString GetAccountInfoText() const;
  // The request's account blocks: the selected account's, or every account's for the
  // all-accounts item.
  BOOL AddAccountsToRequest(ITSObject* pObject, std::vector<YorvP_ACCOUNT_INFO>& blocks) const;
  // Builds a request on the active service with build, adds the account blocks, starts it and
  // waits for its answer; FALSE when any step fails.
  BOOL SendAccountsRequest(const std::function<BOOL(ITSObject*, ITSRequest**)>& build);
  void ShowAccountProblem();
  // A market's account chosen in the combo: the pending requests are dropped (not cancelled)
  // and the account becomes the trade API's last view account of stocks, of futures and
  // options or of Hong Kong, which every view of that market selects when it fills its combo.
  void OnAccountComboSelChange();
  void OnAccountComboSelChangeFutOpt();
  void OnAccountComboSelChangeHK();
  // The last view account of an account kind (2 futures and options, 3 Hong Kong, else stocks).
  static CString GetLastAccountId(int nKind);
  static BOOL IsStockAccount(const TradeAccount* a) { return a != nullptr && (a->nKind == 0 || a->nKind == 1 || a->nKind == 4); }
  static BOOL IsFutOptAccount(const TradeAccount* a) { return a != nullptr && (a->nKind == 0 || a->nKind == 2); }
  static BOOL IsHKAccount(const TradeAccount* a) { return a != nullptr && (a->nKind == 0 || a->nKind == 3); }
  // The active service's markets and exchanges into their lists (nothing without an active
  // service); the lists' records are the view's, released by ClearMarketInfo and on destruction.
  void LoadSupportLists();
  const CPtrArray& GetMarketList() const { return m_supportMarkets; }
  const CPtrArray& GetExchangeList() const { return m_supportExchanges; }
  const CPtrArray& GetCurrencyList() const { return m_supportCurrencies; }
  CComboBox& GetAccountCombo() { return m_combo; }
  CXTButton& GetQueryButton() { return m_queryButton; }
  CWnd& GetStatusLabel() { return m_statusLabel; }
  // The title bar's three labels: 0 title, 1 account, 2 status.
  CTitleLabel& GetTitleBarLabel(int n) { return n == 0 ? m_titleLabel : n == 1 ? m_accountLabel : m_statusLabel; }

  // ---- Title and dates ----
  void SetTitleText(const CString& strTitle) { m_strTitle = strTitle; }
  CString GetTitleText() const { return m_strTitle; }
  void ShowTitle(BOOL bShow);
  // "YYYYMMDD HHMMSS" (or "" for now) as "prefix [YYYY/MM/DD HH:MM:SS]" in the status label.
  void SetUpdateTime(const CString& strTime);
  CString GetStatusText() const { return m_strStatus; }
  // The months back a query may start (-1: no limit) and its longest span in months (-1: any).
  void SetDateRules(int nMonthsBack, int nMaxSpanMonths) {
    m_nMonthsBack = nMonthsBack;
    m_nMaxSpanMonths = nMaxSpanMonths;
  }
  // The start/end check and the limits of the date rules for dates YYYYMMDD, today given; FALSE
  // with the message shown.
  BOOL ValidateDateRange(long nStart, long nEnd, long nToday, BOOL bCheckStartLimit, BOOL bCheckSpan);
  // The same for the dates of the two pickers (controls 1271 and 1272) on the market's day;
  // FALSE without both pickers. ValidateDates checks the order and the start limit.
  BOOL ValidateDateRange(BOOL bCheckStartLimit, BOOL bCheckSpan);
  BOOL ValidateDates() { return ValidateDateRange(TRUE, FALSE); }
  // The view's date settings in the active service's broker information, keyed by the view's
  // footer id: 1 the months back a query may start, 5 its longest span in months (-1 when not
  // set), 2 and 4 texts, 3 a number.
  int GetDateSettingValue(int nField) const;
  CString GetDateSettingText(int nField) const;
  // Takes the date rules from the view's date settings and keeps both pickers from the first
  // day a query may start to the market's day; InitDateRangeFor does so for a given day.
  virtual void InitDateRange();
  void InitDateRangeFor(long nToday);
  // A picker's date as YYYYMMDD (0 without the picker), its time, and setting it.
  long GetDatePickerDate(BOOL bStart) const;
  BOOL GetDatePickerTime(BOOL bStart, SYSTEMTIME* pTime) const;
  BOOL SetDatePickerTime(BOOL bStart, const SYSTEMTIME* pTime);
  static CString FormatServerTime(const CString& strTime);
  // Widens every column of a list control (list 0 or 1) to one and a half wide characters and
  // 4 pixels more than the wider of its header and its widest cell (numbers read as
  // ConvertNumber gives them), never narrowing one; the list's total width is kept for
  // GetListTotalWidth. FALSE without a list window or columns.
  BOOL AutoSizeListColumns(CListCtrl* pList, int nList);
  int GetListTotalWidth(int nList) const { return nList == 0 || nList == 1 ? m_nListWidths[nList] : 0; }
  // The title bar's height (the controls below it start there).
  int GetTitleHeight() const { return m_nTitleHeight; }

 protected:
  struct RequestSink {
    CViewTitleBase* pView;
    int nId1, nId2;
  };

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelChangeAccount();
  // Every showing of the view's tab sends the initial update; IsInitDeferred holds it back.
  afx_msg LRESULT OnInitialUpdateOnce(WPARAM, LPARAM);
  afx_msg void OnQueryButton();
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM);
  afx_msg LRESULT OnRequestResult(WPARAM, LPARAM);
  afx_msg LRESULT OnRequery(WPARAM, LPARAM);
  afx_msg LRESULT OnTradePush(WPARAM, LPARAM);
  afx_msg void OnDatePickerDropDown(NMHDR*, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  void FillAccounts(ITSObject* pObject);
  void StoreViewAccount(CString CDealMgr::*pLast);
  void EmptyAccounts();

  int m_nListWidths[2] = {0, 0};
  CString m_strTitle;
  CString m_strStatusPrefix;
  CString m_strStatus;
  int m_nTitleOffset = 0;
  int m_nTitleHeight = 30;
  CTitleLabel m_titleLabel{20};
  CTitleLabel m_accountLabel{18};
  CTitleLabel m_statusLabel{12};
  CComboBox m_combo;
  CXTButton m_queryButton;
  BOOL m_bUserQuery = FALSE;
  std::vector<TradeAccount> m_accounts;
  std::map<std::pair<int, int>, ITSRequest*> m_pending;
  // Every sink this view handed out and not yet got back; an answer is read only through them.
  std::set<RequestSink*> m_sinks;
  bool m_bPendingRequery = false;
  // The active service's supported markets (CMarketInfo*), exchanges (CExchangeInfo*) and
  // currencies (CCurrencyInfo*), owned.
  CPtrArray m_supportMarkets, m_supportExchanges, m_supportCurrencies;
  int m_nMonthsBack = -1;
  int m_nMaxSpanMonths = -1;
  // The account a view with its own combo handler keeps for itself; when set it is reselected
  // in place of the trade API's last view account.
  CString m_strLastAccount;
};
