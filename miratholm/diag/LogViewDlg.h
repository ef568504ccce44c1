// The log-file viewer: a modeless dialog that follows today's program log (<folder>/Gox<YYYYMMDD>.log)
// live, newest line on top. Each line is split into its first three words (log name, time, level)
// and the message; lines are filtered by the first word and by level (error, warn, info, debug: a
// line whose level comes after the chosen one is hidden, a line with no level word is shown); at
// most the chosen number of rows is kept. It switches to the new file when the day changes and can
// open any log file in the desktop's text viewer. A folder watcher (1445) tells it of new lines.
//
// Also the network adapter (MAC) address dialog.
#pragma once

#include <ctime>
#include <string>

#include "miratholm/diag/FolderWatcher.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTListCtrl.h"
#include "platform/xtp/CXTResizeDialog.h"

enum : UINT {
  IDD_LOGVIEW = 387,
  IDC_LOGVIEW_FOLDER = 6689,
  IDC_LOGVIEW_BROWSE = 6690,
  IDC_LOGVIEW_OPEN = 6691,
  IDC_LOGVIEW_LIST = 6692,
  IDC_LOGVIEW_FILTER_LABEL = 6693,
  IDC_LOGVIEW_FILTER = 6694,
  IDC_LOGVIEW_LEVEL = 6695,
  IDC_LOGVIEW_MAXROWS = 6696,
  IDC_LOGVIEW_LABEL_651 = 651,
  IDC_LOGVIEW_LABEL_653 = 653,
  IDC_LOGVIEW_LABEL_654 = 654,
  IDS_LOGVIEW_COL_FIRST = 37183,  // .. 37186
  IDS_LOGVIEW_LEVEL_FIRST = 37187,  // .. 37190
  IDS_LOGVIEW_BROWSE_TITLE = 37191,
  IDS_LOGVIEW_FOLDER_GONE = 37192,
  IDS_LOGVIEW_BAD_MAXROWS = 37193,
  IDD_ADAPTER_ADDRESS = 25178,
  IDC_ADAPTER_ADDRESS_EDIT = 1121,
  IDC_ADAPTER_ADDRESS_REFRESH = 1101,
};

// One log line split as the viewer shows it.
struct LogViewLine {
  CString first, second, level, message;
};
// FALSE for a line of fewer than three words. The message is the rest after the third word,
// trimmed of blanks, tabs, CR and LF.
BOOL SplitLogLine(const char* line, LogViewLine* out);
// The level word's index (error 0, warn 1, info 2, debug 3; any case), -1 for other words.
int LogLevelIndex(const CString& word);

class CLogViewDlg : public CXTResizeDialog {
 public:
  explicit CLogViewDlg(CWnd* pParent = nullptr);
  ~CLogViewDlg() override;
  // Creates the window on the first call, then shows it.
  BOOL Show(CWnd* pParent);

  // The folder (POSIX path) and the file shown.
  const std::string& Folder() const { return m_folder; }
  const std::string& FileShown() const { return m_fileShown; }
  // Today's file: <folder>/Gox<YYYYMMDD>.log.
  std::string TodaysFile() const;
  CXTListCtrl& List() { return m_list; }
  long ReadOffset() const { return m_offset; }
  CFolderWatcher& Watcher() { return m_watcher; }

  // What the controls do (also reached by their messages).
  void ReadNewLines();
  void Reload();
  void OnFilterEnter();
  void OnMaxRowsEnter();
  // Changes the folder, re-arms the watcher and reloads; FALSE when it is no folder.
  BOOL ChangeFolder(const std::string& folder);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }
  // Local time; tests move the day.
  virtual time_t Now() const { return time(nullptr); }
  // A top-most message box owned by the session window; tests record it.
  virtual void ShowMessage(UINT textId);
  // The file-open dialog's choice (empty when cancelled).
  virtual CString ChooseFile();
  afx_msg LRESULT OnFolderWatch(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBrowse();
  afx_msg void OnOpen();
  afx_msg void OnLevelChange();
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void HandleLine(const char* line);
  void SetTitle();
  CXTListCtrl m_list;
  CEdit m_editFolder, m_editFilter, m_editMax;
  CComboBox m_comboLevel;
  std::string m_folder, m_fileShown;
  CString m_caption, m_filter, m_maxText = "1000";
  int m_max = 1000;
  long m_offset = 0;
  HICON m_hIcon = nullptr;
  CFolderWatcher m_watcher;
};

class CAdapterAddressDlg : public CDialog {
 public:
  explicit CAdapterAddressDlg(CWnd* pParent = nullptr);
  void Fill();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnRefresh() { Fill(); }
  DECLARE_MESSAGE_MAP()
};
