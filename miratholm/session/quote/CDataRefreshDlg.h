// The manual data-refresh dialog (command 1932): the user picks what to refresh on three tabs
// (settings parts, the symbols of exchanges, symbol groups) and watches the refresh run on a
// worker thread in a progress dialog, which ends with a summary of what was refreshed.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/afxwin.h"

struct HalpExchInfo;
class CGifAnimation;

enum : UINT {
  IDD_DATA_REFRESH_PAGE = 382,
  IDD_DATA_REFRESH = 383,
  IDD_DATA_REFRESH_PROGRESS = 384,
  IDC_DR_TAB = 6639,
  IDC_DR_REFRESH = 6677,
  IDC_DR_LIST = 6675,
  IDC_DR_ALL = 6674,
  IDC_DR_CLOSE = 6678,
  IDC_DR_CANCEL = 6679,
  IDC_DR_STATUS = 6680,
  IDC_DR_RESULT = 6681,
  IDC_DR_ANIMATION = 6549,
};

class CDataRefreshPage : public CDialog {
 public:
  explicit CDataRefreshPage(int nKind);
  ~CDataRefreshPage() override;
  BOOL CreatePage(CWnd* pParent);
  int Kind() const { return m_nKind; }
  // What is checked: the mask (kinds 0, 2) or the exchange ids (kind 1); FALSE when nothing.
  BOOL Validate();
  // Runs the page's refresh (worker thread); TRUE when everything chosen was refreshed.
  BOOL Refresh();
  CString Summary() const;
  void RequestAbort();
  void ClearAbort();
  CCheckListBox& List() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnAll();
  DECLARE_MESSAGE_MAP()

 private:
  bool Aborted();
  int m_nKind;
  CCheckListBox m_list;
  int m_nMask = 0, m_nDone = 0;
  std::vector<UINT> m_ids, m_doneIds;
  std::mutex m_mu;
  bool m_bAbort = false;
  HalpExchInfo* m_exch = nullptr;
  int m_nExch = 0;
};

class CDataRefreshDlg;

class CDataRefreshProgressDlg : public CDialog {
 public:
  explicit CDataRefreshProgressDlg(CDataRefreshDlg* pOwner);
  ~CDataRefreshProgressDlg() override;
  BOOL CreateModeless();
  BOOL IsDone() const { return m_bDone; }
  // The busy animation over the result text (NULL when the resources hold none).
  CGifAnimation* GetAnimation() const { return m_anim.get(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnClose2();
  afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowAnimation();
  void StopAnimation();

  CDataRefreshDlg* m_pOwner;
  std::unique_ptr<CGifAnimation> m_anim;
  BOOL m_bDone = FALSE;
  BOOL m_bModeless = FALSE;
};

class CDataRefreshDlg : public CDialog {
 public:
  explicit CDataRefreshDlg(CWnd* pParent = nullptr);
  ~CDataRefreshDlg() override;
  BOOL CreateModeless(CWnd* pParent);
  CDataRefreshPage* Page(int i) const { return m_pages[static_cast<size_t>(i)].get(); }
  void SelectTab(int i);
  int CurrentTab() const { return m_nTab; }
  const CString& ResultText() const { return m_strResult; }
  // The progress dialog's steps: start the worker, stop it (waits up to 30 s), take the result.
  void StartWorker(HWND hNotify);
  void StopRefresh();
  void TakeResult();
  BOOL IsWorkerRunning() const { return m_bRunning; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnRefresh();
  afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  // Runs the progress dialog (modal; tests run it their own way).
  virtual void RunProgress();
  // The message that nothing is checked.
  virtual void TellNothingChecked(CWnd* pPage);
  DECLARE_MESSAGE_MAP()

 private:
  CTabCtrl m_tab;
  std::vector<std::unique_ptr<CDataRefreshPage>> m_pages;
  int m_nTab = 0;
  std::thread m_worker;
  std::atomic<bool> m_bRunning{false};
  CString m_strResult;
  BOOL m_bModeless = FALSE;
};
