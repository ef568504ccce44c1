// COrderDetailDlg: the life of one stock order: a header that sums the order up (side, date and
// account, order number, trade type, symbol, quantity and price) and one list row per event the
// trade service reports for it (placed, price changed, reduced, cancelled, filled), each with
// the lots still open after it. The dialog asks the trade service for the day's orders when it
// opens and on its query button and shows the events of the answer's record of its order; the
// query runs through the trade API's request cycle with a 60-second time-out, and the close
// button stops a running query (closing the dialog when idle).
//
// UI thread only.
#pragma once
#include <memory>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListCtrl.h"

class COrder;
class ITSRequest;
class ITSResult;

constexpr UINT kOrderDetailDialog = 9400;

class COrderDetailDlg : public CDialog {
 public:
  enum { kHeader = 651, kList = 1142, kQuery = 1101, kClose = 1102 };
  // The dialog takes the order over (it names the account to ask for in AccDeal and AccKey).
  COrderDetailDlg(COrder* pOrder, CWnd* pParent);
  ~COrderDetailDlg() override;

  // Sends the query; FALSE (idle again) when it cannot be sent.
  BOOL StartQuery();
  void StopQuery();
  BOOL IsQuerying() const { return m_pPending != nullptr; }
  // The rows of the answer's record of the order; -1 when the answer does not hold the order.
  int LoadAnswer(ITSResult* pResult);
  CListCtrl& GetList() { return m_list; }
  CString GetHeaderLine(int nLine) const { return nLine == 0 ? m_strHeader[0] : m_strHeader[1]; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnQuery();
  afx_msg void OnClose2();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM);
  afx_msg LRESULT OnRequestResult(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetQuerying(BOOL bQuerying);
  void ClearRows();

  std::unique_ptr<COrder> m_pOrder;
  CListCtrl m_list;
  ITSRequest* m_pPending = nullptr;
  CString m_strHeader[2];
};
