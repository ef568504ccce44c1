// CDownloadRunDlg: a file a web page asks for, downloaded with a progress bar. A downloaded file
// is never started: when the download is complete its SHA-256 is checked against the digest
// the server gives for it ("Digest: SHA-256=<base64>" or "Content-Digest: sha-256=:<base64>:"),
// and a file that matches is shown in its folder (the desktop's file manager); one that does
// not match, or that the server gives no digest for, is deleted and the user is told.
//
// UI thread only; the download runs on the worker of CHttpDownloadThread, which only posts.
#pragma once
#include "miratholm/common/net/CHttpDownloadThread.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CProgressCtrl.h"

constexpr UINT kDownloadRunDialog = 361;

class CDownloadRunDlg : public CDialog {
 public:
  enum { kProgress = 1262, kStatus = 1141 };

  explicit CDownloadRunDlg(CWnd* pParent);
  ~CDownloadRunDlg() override;
  void SetSource(const CString& strUrl, const CString& strPath);
  // FALSE when the URL or the path is empty or a download runs.
  BOOL StartDownload(const CString& strUrl, const CString& strPath);
  // The progress for a byte count: the bar's percent and the status text.
  void ShowProgress(int nBytes);
  // After the download: TRUE when the file matches the server's digest and was shown.
  BOOL CheckAndShowFile();
  BOOL IsVerified() const { return m_bVerified; }
  // The digest text a server gives (base64 of the SHA-256), from either header; "" when none.
  static CString ServerDigest(const CString& strDigest, const CString& strContentDigest);
  // The base64 SHA-256 of a file; "" when it cannot be read.
  static CString FileDigest(const CString& strPath);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg LRESULT OnDownloadNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CProgressCtrl m_progress;
  CHttpDownloadThread m_worker;
  CString m_strUrl;
  CString m_strPath;
  int m_nTotal = 0;
  BOOL m_bVerified = FALSE;
};
