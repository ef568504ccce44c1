// The companion program's setup dialog (template 515, modeless, owned by the session window):
// it downloads the companion's setup from the address the active trade service gives, shows the
// progress and, once the file is whole, checks it against the SHA-256 the service gives with it.
// A setup that matches is shown to the user with its folder (the program never runs it); one that
// does not, or comes without a checksum, is deleted. How far it came is kept in SetupStatus.ini
// ("KelvoUS_Setup" / "Progress": NoFile, Begin, Download, Setup, End), which the bridge reads.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "miratholm/common/net/CHttpDownloadThread.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CProgressCtrl.h"

enum : int {
  IDD_COMPANION_SETUP = 515,
  IDC_SETUP_NOTICE = 6645,
  IDC_SETUP_PERCENT = 6653,
  IDC_SETUP_PROGRESS = 6656,
  IDC_SETUP_START = 6657,
  IDC_SETUP_CANCEL = 6658,
};

class CCompanionSetupDlg : public CDialog {
 public:
  CCompanionSetupDlg();
  ~CCompanionSetupDlg() override;

  // The active trade service's download of the companion's setup and its SHA-256 (64 hex digits).
  struct Offer {
    CString url, sha256;
  };
  std::function<Offer()> m_offer;
  // Lower-case hex SHA-256 of a file ("" when it cannot be read).
  std::function<std::string(const std::string& path)> m_fileSha256;
  // Message boxes over the dialog: the text and MB_ type; the answer.
  std::function<int(const CString& text, UINT type)> m_message;
  std::string m_statusFile;      // SetupStatus.ini
  std::string m_downloadFolder;  // where the setup is downloaded to

  // Creates the window on first use, shows and raises it, and starts the download (6657).
  BOOL Open(CWnd* parent);
  CString ReadProgress() const;
  void WriteProgress(LPCSTR progress) const;
  const CString& Target() const { return m_target; }
  BOOL IsDownloading() const { return m_download && m_download->IsRunning(); }

  // The download file's name for an address: its last path part when that is a plain file
  // name (letters, digits, '.', '-', '_', not starting with '.'), else "KelvoUSSetup.exe".
  static CString DownloadFileName(const CString& url);

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnStart();
  afx_msg void OnCancelDownload();
  afx_msg LRESULT OnDownloadNotify(WPARAM kind, LPARAM value);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL PrepareAddress();
  // The whole download: checked, then shown with its folder or deleted.
  BOOL StartInstall();
  void StopDownload();
  int Message(UINT textId, UINT type, const CString& extra = CString());

  CProgressCtrl m_bar;
  std::unique_ptr<CHttpDownloadThread> m_download;
  Offer m_current;
  CString m_target;
  int m_total = 0;
};
