// The progress of a bulk request of the quote library (HalpBackProcAllItems: the full data of
// many symbols fetched in steps, each step a 0x464 kind-26 notification {total, done, handle,
// finished}): a small dialog with a bar and a percentage that the user may cancel.
//
// CBackFillProgressDlg only shows: its owner starts the request, feeds the dialog each step
// (SetTotal, UpdateProgress), closes it with CloseWithOK, and hears of completion (0x5AA with
// wParam 1) and of cancelling (0x5AA with wParam 2) by message.
// CBackProcProgressDlg runs a request itself: it starts it, listens to the stock manager's relay
// while it is open, and closes when the request is finished; Cancel aborts the request.
// UI thread only.
#pragma once
#include "platform/mfc/CDialog.h"

constexpr UINT IDD_BULK_PROGRESS = 357;
constexpr UINT IDC_BULK_PROGRESS_BAR = 1262;
constexpr UINT IDC_BULK_PROGRESS_TEXT = 1141;
// To the owner of a CBackFillProgressDlg: wParam 1 completed, 2 cancelled.
constexpr UINT WM_BULK_PROGRESS_DONE = 0x5AA;

class CBulkProgressDlg : public CDialog {
 public:
  explicit CBulkProgressDlg(CWnd* owner, int total = 0);

  void SetTotal(int total) { m_nTotal = total; }
  int GetTotal() const { return m_nTotal; }
  // The bar and the text show done x 100 / total percent; nothing while the total is 0.
  virtual void UpdateProgress(int done);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // "%s: %d" of the label before its ":" and the percentage (and a "%" when percentSign).
  void ShowPercent(int percent, bool percentSign);

  CWnd* m_pOwner;
  int m_nTotal;
};

class CBackFillProgressDlg : public CBulkProgressDlg {
 public:
  explicit CBackFillProgressDlg(CWnd* owner, int total = 0) : CBulkProgressDlg(owner, total) {}

  // At done == total the owner hears of completion and the dialog closes.
  void UpdateProgress(int done) override;
  void CloseWithOK(BOOL close);

 protected:
  void OnCancel() override;
};

class CBackProcProgressDlg : public CBulkProgressDlg {
 public:
  explicit CBackProcProgressDlg(CWnd* owner, int total = 0) : CBulkProgressDlg(owner, total) {}

  // Starts the request for a comma-separated symbol list; FALSE when the library refuses it.
  BOOL StartRequest(const char* symbols);
  int GetHandle() const { return m_hRequest; }

 protected:
  void OnCancel() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHalpDataNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int m_hRequest = 0;
};
