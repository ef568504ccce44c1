// COrderDetailDlg: the life of one order: a header that sums the order up (a painted side badge,
// the date and account, the order number, the trade type, symbol, quantity and price) and one grid
// row per event the trade service reports for it (placed, price changed, reduced, cancelled,
// filled) in ten columns (time, side, symbol, what is still open after the event, price, the
// ordered, reduced and filled quantities, the fill price and the event), each row with the
// quantity still open after it. The dialog asks the trade service for the day's orders when it
// opens and on its query button and shows the events of the answer's record of its order; the
// query runs through the trade API's request cycle with a 60-second time-out, and the close
// button stops a running query (closing the dialog when idle). A link in a row's event opens the
// error box of that order, which asks the service for the order's own code and message.
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CStatic.h"

class COrder;
class CLombReportCtrl;
class ITSRequest;
class ITSResult;

constexpr UINT kOrderDetailDialog = 9400;

// The summary strip: the side badge at its left (the side's caption in two lines on the side's
// colours) and four texts beside it, two on the first line, one on each line below.
class COrderDetailHeader : public CStatic {
 public:
  // A side of 'N' is kept unless bClear; an empty text keeps the one shown unless bClear.
  void SetContent(int nSide, const CString& s0, const CString& s1, const CString& s2, const CString& s3, BOOL bClear);
  int GetSide() const { return m_nSide; }
  CString GetText(int i) const { return i >= 0 && i < 4 ? m_text[i] : CString(); }
  // The badge's caption as its two lines: the first character (two bytes of a double-byte
  // text) above, the rest below.
  static std::pair<CString, CString> SplitBadgeCaption(const CString& strCaption);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nSide = 'N';
  CString m_text[4];
};

class COrderDetailDlg : public CDialog {
 public:
  enum { kHeader = 651, kPlaceholder = 654, kGrid = 1142, kQuery = 1101, kClose = 1102 };
  // The dialog takes the order over (it names the account to ask for in AccDeal and AccKey).
  COrderDetailDlg(COrder* pOrder, CWnd* pParent);
  ~COrderDetailDlg() override;

  // Sends the query; FALSE (idle again) when it cannot be sent.
  BOOL StartQuery();
  void StopQuery();
  BOOL IsQuerying() const { return m_pPending != nullptr; }
  // The rows of the answer's record of the order; -1 when the answer does not hold the order.
  int LoadAnswer(ITSResult* pResult);
  CLombReportCtrl* GetGrid() const { return m_pGrid.get(); }
  int GetRowCount() const;
  CString GetCellText(int nRow, int nItem) const;
  CString GetColumnCaption(int nItem) const;
  const COrderDetailHeader& GetHeader() const { return m_header; }
  // The header's four texts and the caption of the open-quantity column of an order.
  static void BuildHeaderTexts(const COrder& order, CString out[4]);
  static CString OpenColumnCaption(const COrder& order);
  // The trade-type code the service takes in an order's detail request.
  static int ServiceTradeType(int tradeType);
  // 1 for the query made at opening, 0 once the user asked again.
  int GetRefreshFlag() const { return m_nRefresh; }
  // Alt+Q asks again and Alt+C closes (or stops), each while its button is enabled.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // How a row's link opens the order's error box (its DoModal unless told otherwise).
  void SetErrorBoxRunner(std::function<void(const COrder&)> run) { m_runErrorBox = std::move(run); }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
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
  BOOL BuildColumns();

  std::unique_ptr<COrder> m_pOrder;
  std::unique_ptr<CLombReportCtrl> m_pGrid;
  COrderDetailHeader m_header;
  ITSRequest* m_pPending = nullptr;
  int m_nRefresh = 1;
  std::function<void(const COrder&)> m_runErrorBox;
};
