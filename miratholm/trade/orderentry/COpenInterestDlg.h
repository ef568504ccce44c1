// COpenInterestDlg: the futures open-interest picker. A small window that lists the open
// futures and options positions of one futures account of the active trade service (positions
// of one contract, side and currency merged), keeps each one's unrealised gain from the
// contract's quote notices, and turns a click on a position's contracts into its closing order: the
// other side, at the fitting best price, offset "close". The order goes to the picker's taker
// (the futures form that opened it). A trade-type menu button offers 7 (all), 5 (futures and
// their pairs) and 6 (options and their pairs); a choice shows the last answer again under the
// new type and asks again. The window is the shell (controls, messages, the query cycle); what
// it asks, how the answer becomes rows, the gains and the closing orders are its model's
// (COpenInterestModel), made with it and kept for its whole life.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/CAccountPickerWnd.h"
#include "miratholm/trade/orderentry/COpenInterestModel.h"

constexpr UINT kOIAccountId = kPickerAccountId;
constexpr UINT kOITypeId = 741;
constexpr UINT kOIColumnsId = 745;
constexpr UINT kOIQueryId = kPickerQueryId;
constexpr UINT kOIReportId = kPickerReportId;
constexpr UINT_PTR kOIQuoteTimer = 9236;
constexpr UINT kOIQuoteTimerMs = 200;
constexpr UINT WM_PICKER_QUOTE = 0x464;  // a quote notice: the kind, the notice (its symbol first)

class COpenInterestDlg : public CAccountPickerWnd {
  DECLARE_DYNAMIC(COpenInterestDlg)
 public:
  COpenInterestDlg();
  ~COpenInterestDlg() override;

  // A pop-up owned by pOwner, near the point; the taker gets each picked order (it keeps a copy).
  BOOL Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker);
  // As the pickers' own; FALSE when there is no account list yet to take it (the query is still
  // tried).
  BOOL SetSingleAccount(const CString& strAccount) override;
  // The closing order of the row's position (column 2, the contracts), handed to the taker.
  BOOL OrderFromCell(int nRow, int nColumn) override;
  // A quote notice of the symbol: the rows whose first contract it is take its price at once.
  // TRUE when a row's gain was read again.
  BOOL OnQuoteNotice(const CString& strSymbol);
  // Rows were added and the refresh timer still has to show them.
  BOOL IsRefreshPending() const { return m_model->IsRefreshPending(); }
  // The kind of positions shown: 0 all, 1 futures, 2 options; the last answer is shown again.
  void SetKindFilter(int nKind);
  int GetKindFilter() const { return KindOfTradeType(GetTradeType()); }
  // The menu's trade types: 7 all, 5 futures, 6 options (the kinds 0, 1 and 2); -1 for another.
  static int KindOfTradeType(int nTradeType);
  // The day (yyyymmdd) the positions of a trade type are asked for (the model's).
  static int QueryTradeDate(const CString& strTSID, int nTradeType) { return COpenInterestModel::QueryTradeDate(strTSID, nTradeType); }
  // Whether the kind shown (0 all, 1 futures, 2 options) lists a position of that deal kind:
  // the futures list holds the futures combinations (6) too, the options list the options
  // combinations (3).
  static BOOL ListsPosition(int nKind, int nDealType);
  int GetTradeType() const { return m_model->GetTradeType(); }
  // A trade type chosen from the menu: the last answer under it, then a new query; 0 (the menu
  // dismissed) or a number the menu does not offer changes nothing.
  void ChooseTradeType(int nTradeType);
  CButton& GetTypeButton() { return m_type; }
  // Every column, or all but the gains (the currency stays); the column button flips it.
  void ShowColumns(BOOL bAll);
  BOOL ShowsAllColumns() const { return m_bShowAll; }
  COpenInterestModel& GetModel() const { return *m_model; }

  static void SetMessageSink(MessageSink sink);
  // Told the account type (2) after each readable answer: the positions changed hands, so the
  // futures and options holdings of every trade service are to be read again.
  static void SetHoldingsRefresh(std::function<void(int accountType)> fn);
  // Tells that hook (the other position views' answers change hands the same way).
  static void RefreshHoldings(int accountType);

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nId);
  afx_msg LRESULT OnQuote(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTypeMenu();
  afx_msg void OnColumnsButton() { ShowColumns(!m_bShowAll); }
  DECLARE_MESSAGE_MAP()
  // Shows the trade-type menu under its button; the chosen command, 0 when dismissed.
  virtual UINT TrackTypeMenu();
  void ShowTradeTypeCaption();

  CWnd* CreateSideControl(DWORD dwChildStyle) override;
  UINT TemplateId() const override { return 393; }
  void BuildColumns() override;
  // Futures and options accounts only.
  int RequeryKind() const override { return 2; }
  bool ListsAccountType(int nType) const override { return nType == 0 || nType == 2; }
  void BeforeQuery(BOOL bUser, const CString& strAccount) override;
  BOOL StartRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  void ReadAnswer(ITSResult* pResult, const CString& strAccount) override;
  // The rows of the positions of the last answer that the trade type keeps; the refresh timer
  // shows them.
  void ShowAnswer() override;
  MessageSink& Sink() const override;

  CButton m_type;
  CButton m_columns;
  BOOL m_bShowAll = TRUE;
  std::shared_ptr<COpenInterestModel> m_model;
};

// The current price of a futures or options contract from its quote (the last deal, else the
// reference); kNoPriceValue without one.
double FutOptCurrentPrice(const CString& strContract);
