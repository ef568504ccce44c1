// COpenInterestDlg: the futures open-interest picker. A small window that lists the open
// futures and options positions of one futures account of the active trade service (positions
// of one contract, side and currency merged), keeps each one's unrealised gain from the
// contract's quote, and turns a click on a position's contracts into its closing order: the
// other side, at the fitting best price, offset "close". The order goes to the picker's taker
// (the futures form that opened it). A kind list shows all positions, the futures or the options
// ones. The query runs through the trade API's request cycle; a
// new query drops the old answer.
//
// UI thread only.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/afxwin.h"
#include "clientlibs/goxTrade/COrder.h"

class COrder;
class CLombReportCtrl;
class ITSRequest;

constexpr UINT kOIAccountId = 670;
constexpr UINT kOITypeId = 741;
constexpr UINT kOIQueryId = 743;
constexpr UINT kOIReportId = 6947;
constexpr UINT_PTR kOIQuoteTimer = 9236;

class COpenInterestDlg : public CWnd {
  DECLARE_DYNAMIC(COpenInterestDlg)
 public:
  using OrderTaker = std::function<void(COrder* pOrder)>;

  COpenInterestDlg();
  ~COpenInterestDlg() override;

  // A pop-up owned by pOwner, near the point; the taker gets each picked order (it keeps a copy).
  BOOL Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker);
  BOOL SelectAccount(const CString& strAccount);
  // Queries the selected account; FALSE (with the reason shown, for the user's query) without one.
  BOOL Query(BOOL bUser);
  BOOL IsQueryRunning() const { return m_pPending != nullptr; }
  // The closing order of the row's position (column 2, the contracts), handed to the taker.
  BOOL OrderFromCell(int nRow, int nColumn);
  // Reads the rows' contracts' quotes again and updates their gains.
  void RefreshGains();
  // The kind of positions shown: 0 all, 1 futures, 2 options; the last answer is shown again.
  void SetKindFilter(int nKind);
  int GetKindFilter() const { return m_nKind; }
  CLombReportCtrl* GetReport() const { return m_pReport; }
  CComboBox& GetAccountCombo() { return m_account; }
  int GetRowCount() const;

  using MessageSink = std::function<int(CWnd*, const CString&, UINT)>;
  static void SetMessageSink(MessageSink sink);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnClose() { DestroyWindow(); }
  afx_msg void OnTimer(UINT_PTR nId);
  afx_msg void OnQueryButton() { Query(TRUE); }
  afx_msg void OnAccountChanged() { Query(FALSE); }
  afx_msg void OnKindChanged() { SetKindFilter(m_type.GetCurSel()); }
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  void FillAccounts();
  void ClearRows();
  // The rows of the positions of the last answer that the kind filter keeps.
  void ShowPositions();
  void ReleasePending();
  int ShowMessage(const CString& strText);

  CComboBox m_account, m_type;
  CButton m_query;
  std::vector<COrder> m_positions;  // the last answer's positions, before merging
  int m_nKind = 0;
  CLombReportCtrl* m_pReport = nullptr;
  ITSRequest* m_pPending = nullptr;
  OrderTaker m_taker;
};

// The current price of a futures or options contract from its quote (the last deal, else the
// reference); kNoPriceValue without one.
double FutOptCurrentPrice(const CString& strContract);
