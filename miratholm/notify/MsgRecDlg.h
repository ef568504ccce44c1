// The message list: a resizable modeless dialog (template 238) with a report of every stored
// instant message, grouped by age (today, earlier this month, earlier this year, earlier years)
// and newest first, each row the title and time with the text on a preview line below them, and
// a button (6965) that opens the message web page. Its window loads the history files once when
// it is created; later messages are added live. OK and Cancel hide it.
#pragma once

#include <functional>

#include "miratholm/notify/MsgRec.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTResizeDialog.h"

enum : int {
  IDD_MSG_REC = 238,
  IDC_MSGREC_WEB = 6965,
  IDC_MSGREC_REPORT = 6966,
};

// A time cell of the message list: shown "%Y/%m/%d %H:%M:%S", grouped by the message's age.
class CMsgRecordItemDate : public CXTPReportRecordItemDateTime {
 public:
  explicit CMsgRecordItemDate(COleDateTime t);
  int GetGroupCaptionID(CXTPReportColumn* pColumn) override;
};
// The group caption of a message time against now: 38996 an earlier year, 38997 an earlier
// month, 38998 an earlier day, else 38999 (the month and day tests do not look at the year).
int MsgRecGroupCaptionID(const COleDateTime& t, const COleDateTime& now);

// One row: owns its message.
class CMsgRecord : public CXTPReportRecord {
 public:
  explicit CMsgRecord(MsgRecData* msg);
  ~CMsgRecord() override;
  const MsgRecData* Message() const { return m_msg; }
  // Rows of addressee type "1" are light grey, others light pink (not the preview).
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;

 private:
  MsgRecData* m_msg;
};

class CMsgRecDlg : public CXTResizeDialog {
 public:
  explicit CMsgRecDlg(CWnd* pParent = nullptr);
  void SetWebUrl(LPCSTR url) { m_webUrl = url ? url : ""; }
  const CString& GetWebUrl() const { return m_webUrl; }
  // FALSE, nothing taken, while the dialog has no window; else each MsgRecData* of records
  // becomes a row that owns it (the array is emptied) and the rows are sorted and grouped again.
  BOOL AddMessages(CPtrArray& records);
  // Creates the window (loading the history) on first use, then shows and raises it.
  BOOL Open(CWnd* parent);
  CXTPReportControl& Report() { return m_report; }
  // The first trade service's id (for "@TSID" of the web address), the login server's page
  // headers for the address (the login cookie only for the login server's own web host) and the
  // browser window (address, headers, caption).
  std::function<CString()> m_firstTsid;
  std::function<CString(const CString& url)> m_pageHeaders;
  std::function<void(const CString& url, const CString& headers, const CString& title)> m_openUrl;
  // The address the web button opens: the web URL with the first trade service's id for "@TSID".
  CString BuildWebPageUrl() const;
  // The history folder (the data root's by default).
  std::string m_folder;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnOpenWebPage();
  DECLARE_MESSAGE_MAP()

 private:
  CXTPReportControl m_report;
  CString m_webUrl;
};
