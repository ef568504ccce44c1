/*
 * Writes connection events to one XML file per kind and day and shows them in a report dialog.
 * AddCommLog is the way in: it wraps the event in an array of one, has CommLogIO append it to the
 * file and then lets the dialog take it over. The dialog loads the day's file when its window is
 * created, so events logged earlier appear too, and later ones reach it through AddRecords. An
 * append reads the existing document, adds to it and writes the whole of it again.
 */
#include "miratholm/diag/CommLog.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "platform/mfc/CWinApp.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// Gives an empty string when there is no such resource.
CString UiText(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The static's initialiser runs once per process, however many dialogs are made; its value is not
// used further.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 400, 220, ACP("通訊記錄"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_COMMLOG_REPORT, "", 7, 7, 386, 186)
        .PushButton(IDC_COMMLOG_EXTRA, "", 287, 199, 50, 14)
        .DefPushButton(IDOK, ACP("確定"), 343, 199, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_COMMLOG), t) != FALSE;
  }();
  (void)registered;
}

// The text goes to a temporary file in the same folder, so that the rename can put it in place in
// one step. The inner block closes the stream, and so writes out its buffer, before the rename.
bool WriteWhole(const std::string& path, const CString& text) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(static_cast<LPCTSTR>(text), text.GetLength());
    if (!o) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

std::string CommLogFolder() {
  // Trailing slashes are dropped so that exactly one stands before the folder name: "/srv/app//"
  // gives "/srv/app/CommLog/".
  std::string root = GetDataRoot();
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + "/CommLog/";
}

BOOL CreateCommLogFolder() {
  std::error_code ec;
  std::filesystem::create_directories(CommLogFolder(), ec);
  // Asks for the folder itself, because create_directories also returns false when the folder was
  // there already.
  return std::filesystem::is_directory(CommLogFolder(), ec) ? TRUE : FALSE;
}

// The day is taken in local time, so the file changes at local midnight.
std::string CommLogFile(int kind, time_t day) {
  struct tm tmv = {};
  localtime_r(&day, &tmv);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &tmv);
  return CommLogFolder() + (kind == 1 ? "CommActRpt" : "CommRT") + date + ".xml";
}

// Appending only reads the entries and leaves them in the array, which AddCommLog relies on to
// pass them on to the dialog. Appending an empty array succeeds without touching the file.
BOOL CommLogIO(int op, int kind, CommLogEntries& entries, time_t day) {
  if (day == 0) day = time(nullptr);
  const std::string file = CommLogFile(kind, day);
  const CString winFile = WinPathFromPosix(file).c_str();
  if (op == COMMLOG_LOAD) {
    // Cleared before the file is read, so a failed load leaves no entries of an earlier one
    // behind.
    entries.clear();
    CXTPPropExchangeXMLNode px(TRUE, nullptr, "CommLog");
    if (!px.LoadFromFile(winFile)) return FALSE;
    std::unique_ptr<CXTPPropExchangeEnumerator> en(px.GetEnumerator("Log"));
    if (!en) return TRUE;
    POSITION pos = en->GetPosition();
    while (pos) {
      // GetNext hands over an object the caller must free; the section wrapper does that at the
      // end of each round.
      CXTPPropExchangeSection sec(en->GetNext(pos));
      if (!sec) continue;
      sec->SetCompactMode(TRUE);
      auto e = std::make_unique<CommLogEntry>();
      // An entry without a type keeps this default, which the cast to int turns back into -1.
      DWORD type = static_cast<DWORD>(-1);
      PX_DWord(sec.GetPtr(), "CommLogType", type, static_cast<DWORD>(-1));
      e->kind = static_cast<int>(type);
      PX_DateTime(sec.GetPtr(), "Time", e->time);
      PX_String(sec.GetPtr(), "Desc", e->text, "");
      entries.push_back(std::move(e));
    }
    return TRUE;
  }
  if (entries.empty()) return TRUE;
  CreateCommLogFolder();
  CXTPPropExchangeXMLNode px(TRUE, nullptr, "CommLog");
  // A missing or damaged file gives an empty root.
  DWORD have = 0;
  if (px.LoadFromFile(winFile)) {
    std::unique_ptr<CXTPPropExchangeEnumerator> old(px.GetEnumerator("Log"));
    POSITION at = old ? old->GetPosition() : nullptr;
    while (at) {
      // This pass only counts the entries already there; each object is freed at once.
      delete old->GetNext(at);
      ++have;
    }
  }
  px.SetLoading(FALSE);
  std::unique_ptr<CXTPPropExchangeEnumerator> en(px.GetEnumerator("Log"));
  if (!en) return FALSE;
  // The entries there are kept; the new ones follow them.
  POSITION pos = en->GetPosition(have + static_cast<DWORD>(entries.size()));
  for (DWORD i = 0; i < have && pos; ++i) delete en->GetNext(pos);
  for (const auto& e : entries) {
    CXTPPropExchangeSection sec(en->GetNext(pos));
    if (!sec) return FALSE;
    sec->SetCompactMode(TRUE);
    DWORD type = static_cast<DWORD>(e->kind);
    PX_DWord(sec.GetPtr(), "CommLogType", type, static_cast<DWORD>(-1));
    // The exchange calls take their value by reference, as loading fills it in, so copies keep the
    // caller's entry untouched.
    COleDateTime t = e->time;
    PX_DateTime(sec.GetPtr(), "Time", t);
    CString text = e->text;
    PX_String(sec.GetPtr(), "Desc", text, "");
  }
  return WriteWhole(file, px.GetXML(TRUE)) ? TRUE : FALSE;
}

// Any kind but 0 gets the trade text, -1 from an entry without a type included.
CString CommLogKindText(int kind) { return UiText(kind == 0 ? IDS_COMMLOG_KIND_RT : IDS_COMMLOG_KIND_TRADE); }

// The items are added in the order of the dialog's columns 0, 1 and 2. The body reads m_entry,
// since the parameter is empty after the move. Without an entry the row shows the current time and
// two empty texts.
CCommLogRecord::CCommLogRecord(std::unique_ptr<CommLogEntry> entry) : m_entry(std::move(entry)) {
  auto* when = new CXTPReportRecordItemDateTime(m_entry ? m_entry->time : COleDateTime::GetCurrentTime());
  when->SetFormatString("%Y/%m/%d %H:%M:%S");
  AddItem(when);
  AddItem(new CXTPReportRecordItemText(m_entry ? static_cast<LPCTSTR>(CommLogKindText(m_entry->kind)) : ""));
  AddItem(new CXTPReportRecordItemText(m_entry ? static_cast<LPCTSTR>(m_entry->text) : ""));
}

BEGIN_MESSAGE_MAP(CCommLogDlg, CXTResizeDialog)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CCommLogDlg::CCommLogDlg(int kind, CWnd* pParent) : CXTResizeDialog(IDD_COMMLOG, pParent), m_kind(kind) {
  // The template must be registered before Show calls Create with its id.
  RegisterTemplate();
}

BOOL CCommLogDlg::Show(CWnd* pParent) {
  // OK and Cancel only hide the window, so a later call shows it again where the user left it,
  // with its rows.
  if (!GetSafeHwnd()) {
    if (!Create(IDD_COMMLOG, pParent)) return FALSE;
    // First shown centred over what its owner names (the main frame the user works in).
    CenterWindow();
  }
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CCommLogDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(2) : nullptr;
  if (!m_hIcon) m_hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CString caption;
  GetWindowText(caption);
  SetWindowText(CommLogKindText(m_kind == 1 ? 1 : 0) + caption);
  CRect rc;
  CWnd* place = GetDlgItem(IDC_COMMLOG_REPORT);
  if (place) {
    // The placeholder from the template gives the report its rectangle, turned from screen to
    // client coordinates because the report is a child of the dialog. The report's own id is 6966
    // + 1000 = 7966, apart from the placeholder's.
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
    place->ShowWindow(SW_HIDE);
  }
  if (!m_report.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, rc, this, IDC_COMMLOG_REPORT + 1000)) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  if (CWnd* extra = GetDlgItem(IDC_COMMLOG_EXTRA)) {
    extra->ShowWindow(SW_HIDE);
    extra->EnableWindow(FALSE);
  }
  SetResize(IDOK, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  SetResize(IDC_COMMLOG_EXTRA, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  // The report grows with the dialog, while the buttons keep their distance to the bottom right
  // corner.
  SetResize(m_report.GetSafeHwnd(), CXTResizeRect(XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT));
  m_report.SetGridStyle(FALSE, xtpReportGridSolid);
  m_report.SetGridStyle(TRUE, xtpReportGridNoLines);
  m_report.GetPaintManager()->m_strNoItems = UiText(IDS_COMMLOG_NO_ITEMS);
  m_report.GetPaintManager()->m_strNoGroupBy = UiText(IDS_COMMLOG_NO_GROUPBY);
  // The column numbers are the indexes of the items in CCommLogRecord and must stay in step with
  // them.
  auto* cTime = m_report.AddColumn(new CXTPReportColumn(0, UiText(IDS_COMMLOG_COL_TIME), 140, FALSE));
  auto* cKind = m_report.AddColumn(new CXTPReportColumn(1, UiText(IDS_COMMLOG_COL_KIND), 120, TRUE));
  auto* cText = m_report.AddColumn(new CXTPReportColumn(2, UiText(IDS_COMMLOG_COL_TEXT), 480, TRUE));
  cTime->SetSortable(TRUE);
  cKind->SetSortable(TRUE);
  cKind->SetVisible(FALSE);
  cText->SetSortable(FALSE);
  m_report.GetColumns()->GetSortOrder()->Clear();
  m_report.GetColumns()->GetSortOrder()->Add(cTime, TRUE);
  CommLogEntries today;
  CommLogIO(COMMLOG_LOAD, m_kind, today);
  AddRecords(today);
  return TRUE;
}

BOOL CCommLogDlg::AddRecords(CommLogEntries& entries) {
  if (!m_report.GetSafeHwnd()) return FALSE;
  // Each entry moves into its record, which leaves null pointers in the array; clear then removes
  // them.
  for (auto& e : entries) m_report.AddRecord(new CCommLogRecord(std::move(e)));
  entries.clear();
  m_report.Populate();
  CXTPReportRows* rows = m_report.GetRows();
  // Rows are sorted by ascending time, so the last one is the newest.
  if (rows && rows->GetCount() > 0) m_report.EnsureVisible(rows->GetAt(rows->GetCount() - 1));
  return TRUE;
}

void CCommLogDlg::OnDestroy() {
  // Once the report's window is gone, AddRecords refuses entries and leaves them with the caller.
  if (m_report.GetSafeHwnd()) m_report.DestroyWindow();
  CXTResizeDialog::OnDestroy();
}

void CCommLogDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    // Centres the icon in the minimised window: a client width of 36 and an icon of 32 give (36 -
    // 32 + 1) / 2 = 2.
    dc.DrawIcon((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
    return;
  }
  CXTResizeDialog::OnPaint();
}

HCURSOR CCommLogDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// The kind selects the file only and is not compared with the dialog's, so the caller passes the
// dialog of the same kind. A null text is stored as an empty one.
void AddCommLog(CCommLogDlg* dlg, int kind, LPCTSTR text, int value) {
  CommLogEntries one;
  auto e = std::make_unique<CommLogEntry>();
  e->kind = kind;
  e->time = COleDateTime::GetCurrentTime();
  e->text = text ? text : "";
  e->value = value;
  one.push_back(std::move(e));
  CommLogIO(COMMLOG_APPEND, kind, one);
  // Comes after the append, because AddRecords empties the array. The dialog gets the entry
  // whatever the append returned.
  if (dlg) dlg->AddRecords(one);
  // Without a window the entry is freed with the array.
}
