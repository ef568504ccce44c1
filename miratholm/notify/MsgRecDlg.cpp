#include "miratholm/notify/MsgRecDlg.h"

#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

CString Load(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 300, 200, Load(62230), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | DS_CENTER);
  t.Font(9, "MS Shell Dlg")
      .LText(IDC_MSGREC_REPORT, "", 7, 7, 286, 164)
      .PushButton(IDC_MSGREC_WEB, Load(37093), 183, 178, 56, 14)
      .DefPushButton(IDOK, Load(900), 243, 178, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MSG_REC), t);
}

}  // namespace

int MsgRecGroupCaptionID(const COleDateTime& t, const COleDateTime& now) {
  if (t.GetYear() < now.GetYear()) return 38996;
  if (t.GetMonth() < now.GetMonth()) return 38997;
  if (t.GetDay() < now.GetDay()) return 38998;
  return 38999;
}

CMsgRecordItemDate::CMsgRecordItemDate(COleDateTime t) : CXTPReportRecordItemDateTime(t) {
  SetFormatString("%Y/%m/%d %H:%M:%S");
}

int CMsgRecordItemDate::GetGroupCaptionID(CXTPReportColumn*) {
  return MsgRecGroupCaptionID(GetValue(), COleDateTime::GetCurrentTime());
}

CMsgRecord::CMsgRecord(MsgRecData* msg) : m_msg(msg) {
  AddItem(new CXTPReportRecordItemText(msg ? static_cast<LPCSTR>(msg->Title) : ""));
  AddItem(new CMsgRecordItemDate(msg ? msg->Time : COleDateTime::GetCurrentTime()));
  SetPreviewItem(new CXTPReportRecordItemText(msg ? static_cast<LPCSTR>(msg->Content) : ""));
}

CMsgRecord::~CMsgRecord() { delete m_msg; }

void CMsgRecord::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CXTPReportRecord::GetItemMetrics(pDrawArgs, pItemMetrics);
  if (!pDrawArgs || !pItemMetrics || !m_msg || pDrawArgs->pItem == GetPreviewItem()) return;
  pItemMetrics->clrBackground = m_msg->Identity.IDType == "1" ? RGB(225, 225, 225) : RGB(255, 192, 225);
}

BEGIN_MESSAGE_MAP(CMsgRecDlg, CXTResizeDialog)
  ON_BN_CLICKED(IDC_MSGREC_WEB, OnOpenWebPage)
END_MESSAGE_MAP()

CMsgRecDlg::CMsgRecDlg(CWnd* pParent) : CXTResizeDialog(IDD_MSG_REC, pParent) { RegisterTemplate(); }

BOOL CMsgRecDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // The program's own icon, as its other dialogs show it.
  HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
  if (!icon) icon = ::LoadIcon(nullptr, IDI_APPLICATION);
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  CRect rc(7, 7, 293, 171);
  if (CWnd* place = GetDlgItem(IDC_MSGREC_REPORT)) {
    place->GetWindowRect(&rc);
    place->DestroyWindow();
    ScreenToClient(&rc);
  }
  if (!m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rc, this, IDC_MSGREC_REPORT)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetResize(IDOK, CXTResizeRect(1, 1, 1, 1));
  SetResize(IDC_MSGREC_WEB, CXTResizeRect(1, 1, 1, 1));
  SetResize(IDC_MSGREC_REPORT, CXTResizeRect(0, 0, 1, 1));
  // Each message's text on the line under its title and time.
  m_report.EnablePreviewMode(TRUE);
  m_report.SetGridStyle(FALSE, xtpReportGridSolid);
  m_report.SetGridStyle(TRUE, xtpReportGridNoLines);
  if (CXTPReportPaintManager* pm = m_report.GetPaintManager()) {
    pm->m_strNoItems = Load(37473);
    pm->m_strNoGroupBy = Load(37474);
  }
  m_report.AddColumn(new CXTPReportColumn(0, Load(38995), 300, TRUE, XTP_REPORT_NOICON, FALSE, TRUE));
  CXTPReportColumn* time = m_report.AddColumn(new CXTPReportColumn(1, Load(38994), 140, FALSE, XTP_REPORT_NOICON, FALSE, TRUE));
  if (time) {
    time->SetSortIncreasing(FALSE);
    m_report.GetColumns()->GetGroupsOrder()->Clear();
    m_report.GetColumns()->GetGroupsOrder()->Add(time, FALSE);
    m_report.GetColumns()->GetSortOrder()->Clear();
    m_report.GetColumns()->GetSortOrder()->Add(time, FALSE);
  }
  m_report.Populate();
  CPtrArray stored;
  ExchangeMsgRecFilesIn(m_folder.empty() ? MsgRecFolder() : m_folder, TRUE, &stored, "");
  if (stored.GetSize() > 0 && !AddMessages(stored)) {
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) delete static_cast<MsgRecData*>(stored.GetAt(i));
  }
  return TRUE;
}

BOOL CMsgRecDlg::AddMessages(CPtrArray& records) {
  if (!GetSafeHwnd() || !m_report.GetSafeHwnd()) return FALSE;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (auto* msg = static_cast<MsgRecData*>(records.GetAt(i))) m_report.AddRecord(new CMsgRecord(msg));
  records.RemoveAll();
  m_report.Populate();
  return TRUE;
}

BOOL CMsgRecDlg::Open(CWnd* parent) {
  if (!GetSafeHwnd() && !Create(IDD_MSG_REC, parent)) return FALSE;
  if (IsIconic()) ShowWindow(SW_RESTORE);
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  return TRUE;
}

void CMsgRecDlg::OnOK() { ShowWindow(SW_HIDE); }
void CMsgRecDlg::OnCancel() { ShowWindow(SW_HIDE); }

CString CMsgRecDlg::BuildWebPageUrl() const {
  CString url = m_webUrl;
  url.Replace("@TSID", m_firstTsid ? static_cast<LPCSTR>(m_firstTsid()) : "");
  return url;
}

void CMsgRecDlg::OnOpenWebPage() {
  if (m_webUrl.IsEmpty()) return;
  // The headers are built for the very address opened: the login server adds its cookie only
  // when that address is on its own web host.
  const CString url = BuildWebPageUrl();
  const CString headers = m_pageHeaders ? m_pageHeaders(url) : CString();
  if (m_openUrl) m_openUrl(url, headers, Load(37093));
}
