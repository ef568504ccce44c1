// CStockHoldingDlg: the stock holding picker. A small window that lists the holdings of one stock
// account of the active trade service and turns a click on a linked quantity into a ready order
// at the symbol's fitting price, handed to the picker's taker (the order form that opened it).
// Three views of the same answer, picked from the view menu: the stock view (cash, margin and
// short blocks in lots, with the day-trade shortcuts the brokerage allows the account: sell
// what was bought today, buy back what was sold first), the odd-lot view (the odd shares and
// the odd-lot trades, in shares) and the emerging-board view (those holdings in shares). A view
// switch shows the kept answer anew without asking again. The query runs through the trade
// API's request cycle, so the window stays usable while it waits; a new query drops the old
// answer.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/orderentry/CAccountPickerWnd.h"

constexpr UINT kHoldingAccountId = kPickerAccountId;
constexpr UINT kHoldingQueryId = kPickerQueryId;
constexpr UINT kHoldingColumnsId = 745;
constexpr UINT kHoldingViewMenuId = 741;
constexpr UINT kHoldingReportId = kPickerReportId;
constexpr UINT WM_HOLDING_REQUEST_DONE = WM_PICKER_REQUEST_DONE;

class CStockHoldingDlg : public CAccountPickerWnd {
  DECLARE_DYNAMIC(CStockHoldingDlg)
 public:
  CStockHoldingDlg();
  ~CStockHoldingDlg() override;

  // A pop-up owned by pOwner, near the point; the taker gets each picked order (it keeps a copy).
  BOOL Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker);
  // A click on the row's cell of that column: the order it makes, handed to the taker. FALSE
  // when the cell makes none.
  BOOL OrderFromCell(int nRow, int nColumn) override;
  void ShowAllColumns(BOOL bAll);
  // The view shown: 1 stock, 2 odd lots, 3 emerging board, 4 the Hong Kong holdings of a
  // foreign account (chosen by the account, not from the menu). SwitchView rebuilds the grid for
  // view 1 to 4 from the kept answer; any other number (a dismissed menu) only empties it.
  int GetViewKind() const { return m_nView; }
  BOOL SwitchView(int nView);
  // The trade API's kind of a listed account (3 foreign), -1 when the service lists none.
  static int AccountKindOf(const CString& strAccount);
  // The shares a sell of the stock view's day's-start cell (column 1) and today's-buys cell
  // (column 3) offers, before the cap of what can be sold (q[6]); nHedgeRight is the trade API's
  // answer whether the account may day-trade the stock.
  static int DayStartToSell(const int* q, int nHedgeRight);
  static int BoughtToSell(const int* q);

  static void SetMessageSink(MessageSink sink);

 protected:
  afx_msg void OnColumnsButton() { ShowAllColumns(!m_bShowAll); }
  afx_msg void OnViewMenu();
  DECLARE_MESSAGE_MAP()

  CWnd* CreateSideControl(DWORD dwChildStyle) override;
  UINT TemplateId() const override { return 391; }
  void BuildColumns() override;
  int RequeryKind() const override { return 1; }
  // Stock, foreign and other stock accounts, and those of no particular market (kind 0).
  bool ListsAccountType(int nType) const override { return nType == 0 || nType == 1 || nType == 3 || nType == 4; }
  BOOL StartRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  void BeforeQuery(BOOL bUser, const CString& strAccount) override;
  // The first account's kind decides: a stock account (kind 1) first selects the first stock
  // account, a Hong Kong one (kind 3) the first Hong Kong account; any other kind selects
  // none and leaves the choice to the user.
  void SelectFilledAccount(const std::vector<int>& kinds) override;
  void ReadAnswer(ITSResult* pResult, const CString& strAccount) override;
  // The view's rows of the kept holdings.
  void BuildRows();
  // The view an account's holdings take (4 for a foreign account, else the stock view or the
  // one the menu chose), with the menu and column buttons only for the stock views.
  void FollowAccountKind(const CString& strAccount);
  BOOL OrderFromHKCell(COrder& order, int nColumn);
  MessageSink& Sink() const override;

  CButton m_columns;
  CButton m_viewMenu;
  BOOL m_bShowAll = FALSE;
  CWnd* m_pOpener = nullptr;  // the window that opened the picker (its form; it outlives the picker)
  int m_nView = 1;
  // The holdings of the last answer, as imported.
  std::vector<std::shared_ptr<COrder>> m_holdings;
};
