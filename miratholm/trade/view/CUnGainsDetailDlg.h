// CUnGainsDetailDlg: the lots of one unrealised-gains holding, one row each, and their total
// row, with the holding's account and symbol above the grid; the grid exports as CSV. The
// holding is the view's (the dialog only reads it while it is open).
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/controls/CTitleLabelSmall.h"

#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "platform/mfc/CDialog.h"

class CUnGainsData;

constexpr UINT kUnGainsDetailDialog = 907;

class CUnGainsDetailDlg : public CDialog {
 public:
  enum {
    kAccount = 658,
    kSymbol = 655,
    kCaption = 668,
    kFooter = 651,
    kGridPlace = 654,
    kExport = 745,
    kClose = 1102,
    kGrid = 6947
  };
  explicit CUnGainsDetailDlg(CWnd* pParent);
  ~CUnGainsDetailDlg() override;
  void SetHolding(const CUnGainsData* pHolding, const CString& strCaption);
  void SetAccounts(const std::vector<YorvP_ACCOUNT_INFO>& accounts) { m_accounts = accounts; }
  // The lots of the dialog's holding in an answer (account, stock, kind and market equal) as
  // rows with their total; the rows shown until then go.
  int ParseDetail(const CString& strXml);
  // Starts asking the service for the holdings again (the grid empty until the answer shows the
  // holding's lots; a minute without one ends the question silently). FALSE when it could not
  // start.
  BOOL Requery();
  BOOL IsQuerying() const { return m_pPending != nullptr; }
  // The caption of the answer's time: "<caption> [<time>]" (YYYYMMDD HHMMSS, or empty for now).
  void SetUpdateTime(const CString& strServerTime);
  // A lot's cost button: the average-cost dialog, then (once the click has returned) the lots
  // again.
  virtual INT_PTR RunAvgCostDialog(const CUnGainsData* pLot);
  // The lot rows and, with at least one lot, the total row.
  int FillFromHolding();
  CLombReportCtrl* GetGrid() const { return m_pGrid.get(); }
  CTitleLabelSmall& GetCaptionLabel() { return m_captionLabel; }
  CGoxIconButton& GetExportButton() { return m_exportButton; }
  // The grid as CSV text (every column but the cost button); FALSE without rows.
  BOOL BuildCsvText(CString& out) const;
  BOOL ExportCsv();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnExport() { ExportCsv(); }
  afx_msg void OnClose2() { OnCancel(); }
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRequestResult(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRequeryLots(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void StopQuery();
  void ClearGrid();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  const CUnGainsData* m_pHolding = nullptr;
  CString m_strCaption;
  std::unique_ptr<CLombReportCtrl> m_pGrid;
  CTitleLabelSmall m_captionLabel;
  CGoxIconButton m_exportButton;
  CGoxToolTip m_exportTip;
  std::unique_ptr<CUnGainsData> m_pTotal;
  std::vector<YorvP_ACCOUNT_INFO> m_accounts;
  // The lots of the last re-query: rows point at them.
  std::unique_ptr<CUnGainsData> m_pRequeried;
  ITSRequest* m_pPending = nullptr;
  // The last answer of the re-query.
  CString m_strXml;
};
