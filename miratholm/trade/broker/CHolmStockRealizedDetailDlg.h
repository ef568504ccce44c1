// The trade lines behind one realised gain: a modal dialog with two report grids, the upper with
// the lines and their gains, the lower with the lines and their matched quantity and cost. The
// realised-gains views open it from a row's detail button and hand it the row's lines (the
// answer's Detail elements and the elements under them), which it copies.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/HolmAnswer.h"
#include "platform/mfc/CDialog.h"

class CLombReportCtrl;

// The fields of a detail line, by name.
struct RealizedDetailLine {
  std::vector<std::pair<CString, CString>> fields;
  CString Get(LPCSTR name) const;
};
RealizedDetailLine ReadDetailLine(const MSXML2::IXMLDOMNode& element);

constexpr UINT kRealizedDetailDialog = 9402;

// One detail line as a row of the dialog's upper grid (the line's gains) or lower grid (its
// matched quantity and cost): plain text cells but the price, whole-number amounts with an
// empty cell for an exact zero, the gains in the colour of their sign.
class CHolmStockRealizedDetailRec : public CHolmAccountRec {
  DECLARE_DYNAMIC(CHolmStockRealizedDetailRec)
 public:
  CHolmStockRealizedDetailRec(const RealizedDetailLine& line, BOOL bLower);
};

// The order type text of a detail line: with the trade library's credit type 1 the cash,
// margin or short text of the line's credit kind (HolmCreditKind), else the cash text; then the
// side's text ('B', 'S', 'L', 'O').
CString RealizedOrderTypeText(int nCreditType, int nKind, int nSide);

class CHolmStockRealizedDetailDlg : public CDialog {
 public:
  enum { kUpperGrid = 1142, kLowerGrid = 1143, kRefresh = 1101, kClose = 1102, kPlaceholder = 654 };
  CHolmStockRealizedDetailDlg(const std::vector<RealizedDetailLine>& upper, const std::vector<RealizedDetailLine>& lower,
                              const CString& strOwnerClass, CWnd* pParent);
  ~CHolmStockRealizedDetailDlg() override;
  void SetRows(const std::vector<RealizedDetailLine>& upper, const std::vector<RealizedDetailLine>& lower);
  const std::vector<RealizedDetailLine>& GetUpperRows() const { return m_upper; }
  const std::vector<RealizedDetailLine>& GetLowerRows() const { return m_lower; }
  CLombReportCtrl* GetUpperGrid() const { return m_pUpper.get(); }
  CLombReportCtrl* GetLowerGrid() const { return m_pLower.get(); }

 protected:
  BOOL OnInitDialog() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnRefresh();
  afx_msg void OnClose2();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  void Fill();

  std::vector<RealizedDetailLine> m_upper, m_lower;
  CString m_strOwnerClass;
  std::unique_ptr<CLombReportCtrl> m_pUpper, m_pLower;
};
