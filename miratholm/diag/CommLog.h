// The communication log: one line per connection event, kept per kind (0: the real-time quote
// connection, 1: the trade connection of order and fill reports) in a daily XML file of the
// CommLog folder beside the program, CommRT<YYYYMMDD>.xml or CommActRpt<YYYYMMDD>.xml:
//   <CommLog><Log CommLogType="1" Time="2026-12-17 09:00:01" Desc="..."/>...</CommLog>
// The day is the day of the write. Each kind has a resizable dialog that shows the day's entries
// in a report control (time, hidden kind column, text), sorted by time, and takes new entries
// while it is open.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTResizeDialog.h"

enum : UINT {
  IDD_COMMLOG = 239,
  IDC_COMMLOG_REPORT = 6966,  // the report control's place
  IDC_COMMLOG_EXTRA = 6967,   // hidden and disabled
  IDS_COMMLOG_KIND_RT = 37172,
  IDS_COMMLOG_KIND_TRADE = 37173,
  IDS_COMMLOG_NO_ITEMS = 37473,
  IDS_COMMLOG_NO_GROUPBY = 37474,
  IDS_COMMLOG_STARTED = 37475,
  IDS_COMMLOG_CLOSED = 37476,
  IDS_COMMLOG_COL_TIME = 38988,
  IDS_COMMLOG_COL_KIND = 38989,
  IDS_COMMLOG_COL_TEXT = 38990,
};

struct CommLogEntry {
  int kind = -1;  // -1 when read without a kind
  COleDateTime time;
  CString text;
  int value = 0;  // in memory only
};
using CommLogEntries = std::vector<std::unique_ptr<CommLogEntry>>;

// The folder (POSIX path, ending in '/'): <data root>/CommLog/.
std::string CommLogFolder();
// Creates the folder when it does not exist.
BOOL CreateCommLogFolder();
// The day's file of a kind: CommActRpt for kind 1, CommRT for any other.
std::string CommLogFile(int kind, time_t day);

enum { COMMLOG_APPEND = 0, COMMLOG_LOAD = 1 };
// Load (op 1): the entries of the day's file of the kind replace the array's (none when the
// file is missing or no log). Append (op 0): each entry of the array joins the day's file (a
// missing or damaged file starts a new document); the file is replaced whole, never left half
// written. day: the day of the file (now by default).
BOOL CommLogIO(int op, int kind, CommLogEntries& entries, time_t day = 0);

// The kind's text: UI string 37172 for kind 0, 37173 for any other.
CString CommLogKindText(int kind);

// One entry in the report: time ("%Y/%m/%d %H:%M:%S"), kind text and text. Owns the entry.
class CCommLogRecord : public CXTPReportRecord {
 public:
  explicit CCommLogRecord(std::unique_ptr<CommLogEntry> entry = nullptr);
  const CommLogEntry* Entry() const { return m_entry.get(); }

 private:
  std::unique_ptr<CommLogEntry> m_entry;
};

class CCommLogDlg : public CXTResizeDialog {
 public:
  CCommLogDlg(int kind, CWnd* pParent = nullptr);
  // Creates the window on the first call, then shows it.
  BOOL Show(CWnd* pParent);
  int Kind() const { return m_kind; }
  // Adds one record per entry (taking the entries over, leaving the array empty), repopulates
  // the report and scrolls to its last row. FALSE, taking nothing, when the report has no window.
  BOOL AddRecords(CommLogEntries& entries);
  CXTPReportControl& Report() { return m_report; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg HCURSOR OnQueryDragIcon();
  DECLARE_MESSAGE_MAP()

 private:
  int m_kind;
  HICON m_hIcon = nullptr;
  CXTPReportControl m_report;
};

// The session's entry point: the entry goes to the day's file of its kind and, when dlg has a
// window, to the dialog.
void AddCommLog(CCommLogDlg* dlg, int kind, LPCTSTR text, int value = 0);
