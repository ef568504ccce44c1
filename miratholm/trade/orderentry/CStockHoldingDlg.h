// CStockHoldingDlg: the stock holding picker. A small window that lists the holdings of one stock
// account of the active trade service (its cash, margin and short blocks in lots) and turns a
// click on a linked quantity into a ready order: the day's-start cash quantity left after the
// working sells becomes a sell of it at the symbol's fitting price. The order goes to the
// picker's taker (the order form that opened it). The query runs through the trade API's
// request cycle, so the window stays usable while it waits; a new query drops the old answer.
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/afxwin.h"

class COrder;
class CLombReportCtrl;
class ITSRequest;

constexpr UINT kHoldingAccountId = 670;
constexpr UINT kHoldingQueryId = 743;
constexpr UINT kHoldingColumnsId = 745;
constexpr UINT kHoldingReportId = 6947;
constexpr UINT WM_HOLDING_REQUEST_DONE = 0x539;

class CStockHoldingDlg : public CWnd {
  DECLARE_DYNAMIC(CStockHoldingDlg)
 public:
  using OrderTaker = std::function<void(COrder* pOrder)>;

  CStockHoldingDlg();
  ~CStockHoldingDlg() override;

  // A pop-up owned by pOwner, near the point; the taker gets each picked order (it keeps a copy).
  BOOL Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker);
  // Selects the account (its id) when listed and queries it.
  BOOL SelectAccount(const CString& strAccount);
  // Queries the selected account; FALSE (with the reason shown) without one.
  BOOL Query(BOOL bUser);
  BOOL IsQueryRunning() const { return m_pPending != nullptr; }
  // A click on the row's cell of that column: the order it makes, handed to the taker. FALSE
  // when the cell makes none.
  BOOL OrderFromCell(int nRow, int nColumn);
  void ShowAllColumns(BOOL bAll);
  CLombReportCtrl* GetReport() const { return m_pReport; }
  CComboBox& GetAccountCombo() { return m_account; }
  int GetRowCount() const;

  // Where the picker's messages go (for tests); a message box by default.
  using MessageSink = std::function<int(CWnd*, const CString&, UINT)>;
  static void SetMessageSink(MessageSink sink);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnClose() { DestroyWindow(); }
  afx_msg void OnQueryButton() { Query(TRUE); }
  afx_msg void OnColumnsButton() { ShowAllColumns(!m_bShowAll); }
  afx_msg void OnAccountChanged() { Query(FALSE); }
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  void FillAccounts();
  void BuildColumns();
  void ClearRows();
  void ReleasePending();
  int ShowMessage(const CString& strText);

  CComboBox m_account;
  CButton m_query, m_columns;
  CLombReportCtrl* m_pReport = nullptr;
  ITSRequest* m_pPending = nullptr;
  std::vector<CString> m_accounts;
  BOOL m_bShowAll = FALSE;
  OrderTaker m_taker;
};
