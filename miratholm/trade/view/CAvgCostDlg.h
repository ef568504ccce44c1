// CAvgCostDlg: hands the trade service a price of the user's own for one lot of an
// unrealised-gains holding (or withdraws the one given before), by the synchronous query of
// the lot's order. CFloatEdit keeps its text a decimal number while the user types.
//
// UI thread only.
#pragma once
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUI/CRegularGrid.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"

class CUnGainsData;

constexpr UINT kAvgCostDialog = 906;

class CFloatEdit : public CEdit {
 public:
  // A text the C library reads to its end (or an empty one) stays; another brings back the text
  // and selection of the last keystroke.
  static bool IsAcceptedText(const CString& text);

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()
  CString m_strBefore;
  DWORD m_dwSelBefore = 0;
};

class CAvgCostDlg : public CDialog {
 public:
  enum { kInfo = 1202, kPrice = 1121, kSend = 1101, kWithdraw = 1102 };
  explicit CAvgCostDlg(CWnd* pParent);
  // The lot and the account blocks the query goes out with (copied).
  void SetLot(const CUnGainsData* pLot, const std::vector<YorvP_ACCOUNT_INFO>& accounts) {
    m_pLot = pLot;
    m_accounts = accounts;
  }
  ~CAvgCostDlg() override;
  // The price of the box (button 1101) or the withdrawal (1102) for the lot; FALSE with the
  // reason shown.
  BOOL SendAvgCost(UINT nButton);
  CFloatEdit& GetPriceEdit() { return m_price; }
  CRegularGrid& GetInfoGrid() { return m_info; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSend() { OnButton(kSend); }
  afx_msg void OnWithdraw() { OnButton(kWithdraw); }
  DECLARE_MESSAGE_MAP()
  void OnButton(UINT nId);
  // The lot's symbol and price beside their labels, over the label of the new price.
  void FillGrid();

  const CUnGainsData* m_pLot = nullptr;
  std::vector<YorvP_ACCOUNT_INFO> m_accounts;
  CFloatEdit m_price;
  CRegularGrid m_info;
};
