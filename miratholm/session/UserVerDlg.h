// The version-update page: every installed program with an update offer, the offered version
// and its address; a version check, a background download with progress, a stop. A downloaded
// setup is never run here: it is checked against the SHA-256 of the offer (a file that does not
// match, or an offer without a checksum, is deleted) and then shown with its folder, for the
// user to run once the program is closed.
#pragma once
#include <memory>

#include "miratholm/session/AppList.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CProgressCtrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTButton.h"

class CHttpDownloadThread;

enum {
  IDD_USER_VERSION = 377,
  IDC_VER_PROGRESS = 6656,
  IDC_VER_ACTION = 6657,
  IDC_VER_CHECK = 6645,
  IDC_VER_STOP = 6658,
  IDC_VER_LIST = 6646,
  IDC_VER_ADDRESS = 6648,
  IDC_VER_OFFER = 6650,
  IDC_VER_START = 6651,
  IDC_VER_PERCENT = 6653,
  IDC_VER_DONE = 6654,
  IDC_VER_TOTAL = 6655,
};

class CUserVerDlg : public CDialog {
 public:
  explicit CUserVerDlg(CAppList* list, CWnd* pParent = nullptr);
  ~CUserVerDlg() override;
  BOOL CreateModeless(CWnd* pParent);

  void FillVersionList();
  // The login server's answer to a version check: found is non-zero when an offer was found.
  void OnVersionCheckResult(int found);
  // Shows a downloaded setup with its folder (after its checksum was checked when the offer
  // gave one); FALSE (and the record reset) when the file is missing.
  BOOL InstallUpdate(UpgradeInfo* record, BOOL ask);
  BOOL IsDownloading() const;
  CString m_strLastBox;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnCheckVersion();
  afx_msg void OnDownloadOrInstall();
  afx_msg void OnStopDownload();
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnDownloadNotify(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  virtual int Ask(const CString& text, UINT type);
  void EnableDetailControls(BOOL enable);
  void EnableListControls(BOOL enable);
  CAppItem* ItemOf(const UpgradeInfo* record) const;
  void ShowDetails();

  CAppList* m_pList;
  CProgressCtrl m_progress;
  CXTButton m_btnAction, m_btnCheck, m_btnStop;
  CListCtrl m_list;
  std::unique_ptr<CHttpDownloadThread> m_pDownload;
  UpgradeInfo* m_pRecord = nullptr;
  CString m_strDownloadPath;
  uint32_t m_nTotal = 0;
};
