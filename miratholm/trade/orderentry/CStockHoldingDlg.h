// CStockHoldingDlg: the stock holding picker. A small window that lists the holdings of one stock
// account of the active trade service (its cash, margin and short blocks in lots) and turns a
// click on a linked quantity into a ready order: the day's-start cash quantity left after the
// working sells becomes a sell of it at the symbol's fitting price. The order goes to the
// picker's taker (the order form that opened it). The query runs through the trade API's
// request cycle, so the window stays usable while it waits; a new query drops the old answer.
//
// UI thread only.
#pragma once
#include "miratholm/trade/orderentry/CAccountPickerWnd.h"

constexpr UINT kHoldingAccountId = kPickerAccountId;
constexpr UINT kHoldingQueryId = kPickerQueryId;
constexpr UINT kHoldingColumnsId = 745;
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

  static void SetMessageSink(MessageSink sink);

 protected:
  afx_msg void OnColumnsButton() { ShowAllColumns(!m_bShowAll); }
  DECLARE_MESSAGE_MAP()

  CWnd* CreateSideControl(DWORD dwChildStyle) override;
  void BuildColumns() override;
  bool ListsAccountType(int nType) const override { return nType == 1 || nType == 4; }
  BOOL StartRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  void ReadAnswer(ITSResult* pResult, const CString& strAccount) override;
  MessageSink& Sink() const override;

  CButton m_columns;
  BOOL m_bShowAll = FALSE;
};
