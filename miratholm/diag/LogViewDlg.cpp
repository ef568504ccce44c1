/*
 * Runs the log viewer, which follows the log file of the current day, and a small window that
 * lists adapter addresses. Text goes from ReadNewLines through HandleLine and SplitLogLine into
 * the list, the newest line on top. m_offset marks how far the file was read, so a change reported
 * by the folder watcher costs only the reading of what was added. A new filter, level, maximum,
 * folder or day goes through Reload, which starts again from byte 0. SetTitle also chooses the
 * file to read, so it must run before Reload when the folder or the day has changed.
 */
#include "miratholm/diag/LogViewDlg.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "miratholm/common/system/HostInfo.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/processes.h"
#include "platform/win32/resstrings.h"

namespace {

// The order counts: a word's index is compared with the selection of the level box, so both must
// list the levels alike, the gravest first.
constexpr const char* kLevelWords[] = {"error", "warn", "info", "debug"};
constexpr UINT_PTR kAdapterTimer = 1;

CString UiText(UINT id) {
  // The view need not end in a NUL, so it is copied into a string first. An unknown id gives an
  // empty text.
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

std::string PosixOf(const std::string& path) {
  return path.find('\\') != std::string::npos || (path.size() > 1 && path[1] == ':') ? PosixPathFromWin(path.c_str())
                                                                                     : path;
}

void RegisterTemplates() {
  // The static makes the first dialog constructed register both templates and later ones skip it.
  // The constructors call this, so the templates exist before a window is created from them.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 420, 245, ACP("記錄檔檢視"), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    t.Font(9, "MS Shell Dlg")
        .LText(IDC_LOGVIEW_LABEL_651, ACP("資料夾:"), 7, 9, 36, 9)
        .EditText(IDC_LOGVIEW_FOLDER, 45, 7, 258, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .PushButton(IDC_LOGVIEW_BROWSE, ACP("切換..."), 308, 6, 50, 14)
        .PushButton(IDC_LOGVIEW_OPEN, ACP("開啟..."), 363, 6, 50, 14)
        .Control("SysListView32", IDC_LOGVIEW_LIST, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 7, 25, 406,
                 190)
        .LText(IDC_LOGVIEW_FILTER_LABEL, ACP("來源:"), 7, 224, 24, 9)
        .EditText(IDC_LOGVIEW_FILTER, 33, 222, 60, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .LText(IDC_LOGVIEW_LABEL_653, ACP("等級:"), 100, 224, 24, 9)
        .ComboBox(IDC_LOGVIEW_LEVEL, 126, 222, 60, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .LText(IDC_LOGVIEW_LABEL_654, ACP("最多筆數:"), 194, 224, 40, 9)
        .EditText(IDC_LOGVIEW_MAXROWS, 236, 222, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .DefPushButton(IDOK, ACP("確定"), 363, 221, 50, 14);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_LOGVIEW), t);

    DialogTemplate a(0, 0, 220, 120, ACP("網路卡位址"), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    a.Font(9, "MS Shell Dlg")
        .EditText(IDC_ADAPTER_ADDRESS_EDIT, 7, 7, 206, 84, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER)
        .PushButton(IDC_ADAPTER_ADDRESS_REFRESH, ACP("重新整理"), 109, 99, 50, 14)
        .DefPushButton(IDOK, ACP("確定"), 163, 99, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_ADAPTER_ADDRESS), a) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// Cuts off three words at white space and takes the rest as the message. "src
// 2026/12/31-09:00:00.001 warn a\tb\n" gives "src", the time, "warn" and "a b". A line of fewer
// than three words gives FALSE and leaves out as it was; an empty message is accepted. With a null
// out the line is only checked.
BOOL SplitLogLine(const char* line, LogViewLine* out) {
  const char* p = line;
  CString words[3];
  for (CString& w : words) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') ++p;
    const char* start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p == start) return FALSE;
    w = CString(start, static_cast<int>(p - start));
  }
  CString message(p);
  // Trimmed before the tabs are replaced, so tabs at either end vanish too.
  message.Trim(" \t\r\n");
  // A list cell draws a tab (the time-cost lines hold two) as a box: it reads as a space.
  message.Replace('\t', ' ');
  if (out) {
    out->first = words[0];
    out->second = words[1];
    out->level = words[2];
    out->message = message;
  }
  return TRUE;
}

// Letter case does not matter. The -1 for an unknown word lies below every level, so HandleLine
// does not hide such a line.
int LogLevelIndex(const CString& word) {
  for (int i = 0; i < 4; ++i)
    if (word.CompareNoCase(kLevelWords[i]) == 0) return i;
  return -1;
}

BEGIN_MESSAGE_MAP(CLogViewDlg, CXTResizeDialog)
ON_MESSAGE(kMsgFolderChanged, OnFolderWatch)
ON_BN_CLICKED(IDC_LOGVIEW_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_LOGVIEW_OPEN, OnOpen)
ON_CBN_SELCHANGE(IDC_LOGVIEW_LEVEL, OnLevelChange)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLogViewDlg::CLogViewDlg(CWnd* pParent) : CXTResizeDialog(IDD_LOGVIEW, pParent) { RegisterTemplates(); }

// Does nothing when OnDestroy has already stopped the watcher.
CLogViewDlg::~CLogViewDlg() { m_watcher.Stop(); }

BOOL CLogViewDlg::Show(CWnd* pParent) {
  // The window is created once and only shown again later, so its list and settings last while it
  // exists.
  if (!GetSafeHwnd()) {
    if (!Create(IDD_LOGVIEW, pParent)) return FALSE;
    // First shown centred over what its owner names (the main frame the user works in).
    CenterWindow();
  }
  ShowWindow(SW_SHOW);
  return TRUE;
}

// In the folder "/data/LOG" on 31 December 2026 this gives "/data/LOG/Gox20261231.log". The date
// is local, so comparing the result with m_fileShown tells whether a new day has begun.
std::string CLogViewDlg::TodaysFile() const {
  time_t now = Now();
  struct tm tmv = {};
  localtime_r(&now, &tmv);
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &tmv);
  std::string f = m_folder;
  if (!f.empty() && f.back() != '/') f += '/';
  return f + "Gox" + date + ".log";
}

BOOL CLogViewDlg::OnInitDialog() {
  CXTResizeDialog::OnInitDialog();
  // The members are tied to their controls first, as the steps below work through them.
  m_list.SubclassDlgItem(IDC_LOGVIEW_LIST, this);
  m_editFolder.SubclassDlgItem(IDC_LOGVIEW_FOLDER, this);
  m_editFilter.SubclassDlgItem(IDC_LOGVIEW_FILTER, this);
  m_editMax.SubclassDlgItem(IDC_LOGVIEW_MAXROWS, this);
  m_comboLevel.SubclassDlgItem(IDC_LOGVIEW_LEVEL, this);
  SetResize(IDC_LOGVIEW_LIST, XT_ANCHOR_TOPLEFT, XT_ANCHOR_BOTTOMRIGHT);
  SetResize(IDC_LOGVIEW_FOLDER, XT_ANCHOR_TOPLEFT, XT_ANCHOR_TOPRIGHT);
  for (int id : {IDC_LOGVIEW_BROWSE, IDC_LOGVIEW_OPEN}) SetResize(id, XT_ANCHOR_TOPRIGHT, XT_ANCHOR_TOPRIGHT);
  SetResize(IDOK, XT_ANCHOR_BOTTOMRIGHT, XT_ANCHOR_BOTTOMRIGHT);
  for (int id : {IDC_LOGVIEW_FILTER_LABEL, IDC_LOGVIEW_FILTER, IDC_LOGVIEW_LABEL_653, IDC_LOGVIEW_LEVEL, IDC_LOGVIEW_LABEL_654,
                 IDC_LOGVIEW_MAXROWS})
    SetResize(id, XT_ANCHOR_BOTTOMLEFT, XT_ANCHOR_BOTTOMLEFT);
  m_hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  // The time word is a date and a time to the millisecond (2026/12/31-09:00:00.001): its column
  // shows it whole.
  const int widths[] = {50, 150, 50, 420};
  // The column titles, like the level names below, must have consecutive string ids.
  for (int i = 0; i < 4; ++i) m_list.InsertColumn(i, UiText(IDS_LOGVIEW_COL_FIRST + static_cast<UINT>(i)), LVCFMT_LEFT, widths[i]);
  m_list.SubclassHeader();
  m_list.SetSortType(xtSortString);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int i = 0; i < 4; ++i) m_comboLevel.AddString(UiText(IDS_LOGVIEW_LEVEL_FIRST + static_cast<UINT>(i)));
  // Index 2 is "info", so debug lines are hidden at first.
  m_comboLevel.SetCurSel(2);
  // A folder that is already set is kept.
  if (m_folder.empty()) {
    std::string root = GetDataRoot();
    while (!root.empty() && root.back() == '/') root.pop_back();
    m_folder = root + "/LOG";
  }
  m_editFolder.SetWindowText(m_folder.c_str());
  m_editMax.SetWindowText(m_maxText);
  // Taken before SetTitle adds the file name, so that later titles and message boxes start from
  // the bare caption.
  GetWindowText(m_caption);
  SetTitle();
  m_max = std::atoi(m_maxText);
  // Lines added between this read and the start of the watch are not lost: they lie past m_offset
  // and come with the next change.
  ReadNewLines();
  m_watcher.m_hTarget = GetSafeHwnd();
  m_watcher.m_strFolder = m_folder.c_str();
  m_watcher.Start();
  return TRUE;
}

void CLogViewDlg::SetTitle() {
  m_fileShown = TodaysFile();
  SetWindowText(m_caption + " - " + m_fileShown.c_str());
}

// Reads the whole lines past m_offset. If the file holds 100 bytes of whole lines and 20 of an
// unfinished one, m_offset becomes 100 and the next call starts with that line.
void CLogViewDlg::ReadNewLines() {
  FILE* f = std::fopen(m_fileShown.c_str(), "rb");
  // A day without a file yet is no error: list and offset stay as they are.
  if (!f) return;
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  if (m_offset < size && std::fseek(f, m_offset, SEEK_SET) == 0) {
    char buf[2048];
    for (;;) {
      // The start of the line, to go back to if its end is not written yet.
      long at = std::ftell(f);
      if (!std::fgets(buf, sizeof buf, f)) break;
      size_t n = std::strlen(buf);
      // A line still being written is read once it is whole.
      if ((n == 0 || buf[n - 1] != '\n') && std::feof(f)) {
        std::fseek(f, at, SEEK_SET);
        break;
      }
      HandleLine(buf);
    }
    long pos = std::ftell(f);
    if (pos >= 0) m_offset = pos;
  }
  std::fclose(f);
}

void CLogViewDlg::HandleLine(const char* line) {
  LogViewLine l;
  if (!SplitLogLine(line, &l)) return;
  // The filter must equal the whole first word, in any letter case; an empty filter lets every
  // source through.
  if (!m_filter.IsEmpty() && m_filter.CompareNoCase(l.first) != 0) return;
  int level = LogLevelIndex(l.level);
  // With "warn" selected (1), error (0) and warn (1) pass, while info (2) and debug (3) are
  // dropped.
  if (level > m_comboLevel.GetCurSel()) return;
  // New rows go in at the top, so the loop below trims from the bottom, where the oldest row is
  // unless the list was sorted.
  if (m_list.InsertItem(0, l.first) < 0) return;
  m_list.SetItemText(0, 1, l.second);
  m_list.SetItemText(0, 2, l.level);
  m_list.SetItemText(0, 3, l.message);
  while (m_list.GetItemCount() > m_max && m_list.GetItemCount() > 0) m_list.DeleteItem(m_list.GetItemCount() - 1);
}

// Lines that a filter dropped are kept nowhere, so a changed filter can only be applied by reading
// the file again.
void CLogViewDlg::Reload() {
  m_list.DeleteAllItems();
  m_offset = 0;
  ReadNewLines();
}

// Text typed into the box counts only from here on; until Enter is pressed, reloads use the old
// filter.
void CLogViewDlg::OnFilterEnter() {
  m_editFilter.GetWindowText(m_filter);
  m_filter.Trim();
  Reload();
}

void CLogViewDlg::OnMaxRowsEnter() {
  CString text;
  m_editMax.GetWindowText(text);
  text.Trim();
  // The text's leading number is the maximum ("12abc" is 12). Text that leads with no positive
  // number (empty, "0", letters, a minus, one past the largest count) keeps the previous
  // maximum: a maximum of none would empty the list of every line.
  int n = 0;
  // The first character must be a digit because strtol would also accept a sign.
  if (!text.IsEmpty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    // strtol reports a number out of range through errno and never clears it.
    errno = 0;
    const long v = std::strtol(text, nullptr, 10);
    if (errno == 0 && v > 0 && v <= INT_MAX) n = static_cast<int>(v);
  }
  if (n > 0) {
    // The text is kept as typed, and a later bad entry puts it back into the box.
    m_maxText = text;
    m_max = n;
    Reload();
    return;
  }
  ShowMessage(IDS_LOGVIEW_BAD_MAXROWS);
  m_editMax.SetWindowText(m_maxText);
  // Selects the restored text, so that typing replaces it.
  m_editMax.SetSel(0, -1);
}

// The folder is checked before anything changes, so FALSE leaves the viewer on its old folder.
// "/data/LOG//" becomes "/data/LOG", and "/" stays.
BOOL CLogViewDlg::ChangeFolder(const std::string& folder) {
  std::string p = PosixOf(folder);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // With an error code given, is_directory returns false where it would otherwise throw.
  std::error_code ec;
  if (p.empty() || !std::filesystem::is_directory(p, ec)) return FALSE;
  m_folder = p;
  m_editFolder.SetWindowText(m_folder.c_str());
  SetTitle();
  m_watcher.m_strFolder = m_folder.c_str();
  // Armed before the reload: a line written meanwhile is either read by Reload or reported
  // afterwards.
  m_watcher.Rearm();
  Reload();
  return TRUE;
}

BOOL CLogViewDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter is caught before the dialog handles it, as it would otherwise press the default button,
  // OK.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    if (pMsg->hwnd == m_editMax.GetSafeHwnd()) {
      OnMaxRowsEnter();
      return TRUE;
    }
    if (pMsg->hwnd == m_editFilter.GetSafeHwnd()) {
      OnFilterEnter();
      return TRUE;
    }
    if (pMsg->hwnd == m_editFolder.GetSafeHwnd()) {
      OnBrowse();
      return TRUE;
    }
  }
  return CXTResizeDialog::PreTranslateMessage(pMsg);
}

LRESULT CLogViewDlg::OnFolderWatch(WPARAM wParam, LPARAM) {
  // Taken before the file is read, so a write that arrives during the reading is posted again.
  m_watcher.Taken(wParam);
  std::error_code ec;
  switch (wParam) {
    case kFolderChangeContents:
      // A new day is noticed with the first change after midnight; the viewer then moves to the
      // new file.
      if (TodaysFile() != m_fileShown) {
        SetTitle();
        Reload();
      } else {
        ReadNewLines();
      }
      break;
    case kFolderChangeFileName:
      if (TodaysFile() != m_fileShown) {
        SetTitle();
        Reload();
      } else {
        // A file of the day that was replaced (deleted and made anew) is read from its start.
        std::uintmax_t size = std::filesystem::file_size(m_fileShown, ec);
        // With 500 bytes read, a file of 120 bytes must be a new one and is read from the start,
        // while one of 620 gives its last 120 bytes. If the file is gone, Reload just empties the
        // list.
        if (ec || static_cast<long>(size) < m_offset) Reload();
        else ReadNewLines();
      }
      break;
    case kFolderChangeDirName:
      // Sub-folders that come and go are reported as the same kind, so the message is shown only
      // when the watched folder is really missing.
      if (!IsExistingFolder(m_folder.c_str())) ShowMessage(IDS_LOGVIEW_FOLDER_GONE);
      break;
    default:
      break;
  }
  return 0;
}

void CLogViewDlg::OnBrowse() {
  // The folder is typed into the folder box; the button switches to it.
  CString text;
  m_editFolder.GetWindowText(text);
  text.Trim();
  std::string p = PosixOf(static_cast<LPCTSTR>(text));
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // Compared after the trailing slashes are cut, so the current folder typed as "/data/LOG/"
  // causes no reload.
  if (p == m_folder) return;
  if (!ChangeFolder(p)) {
    ShowMessage(IDS_LOGVIEW_FOLDER_GONE);
    // Shows the folder still in use, as the typed one was refused.
    m_editFolder.SetWindowText(m_folder.c_str());
  }
}

CString CLogViewDlg::ChooseFile() {
  CFileDialog dlg(TRUE, "log", m_fileShown.c_str(), OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST,
                  "Log Files (*.log)|*.log|All Files (*.*)|*.*||", this);
  // The dialog structure holds only a pointer, so this string must live until DoModal returns.
  const std::string initial = WinPathFromPosix(m_folder);
  dlg.m_ofn.lpstrInitialDir = initial.c_str();
  dlg.m_ofn.lpstrTitle = "Open Log File";
  return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
}

void CLogViewDlg::OnOpen() {
  // The chosen file opens in another program; the list stays with the day's file.
  CString path = ChooseFile();
  if (path.IsEmpty()) return;
  // One argument: the chosen path, quoted, to the desktop's text viewer.
  CString param = "\"" + path + "\"";
  ShellExecuteA(nullptr, "open", "notepad.exe", param, nullptr, SW_SHOWNORMAL);
}

// HandleLine asks the level box itself, so reading again is enough.
void CLogViewDlg::OnLevelChange() { Reload(); }

void CLogViewDlg::ShowMessage(UINT textId) {
  CWnd* owner = GetOwner();
  ::MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, UiText(textId), m_caption, MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

void CLogViewDlg::OnPaint() {
  if (IsIconic()) {
    // The paint context is made in this branch only: it marks the window as painted, which would
    // leave nothing for the base class to draw.
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    // Centres the icon, rounding up: a width of 35 and an icon of 32 give (3 + 1) / 2 = 2.
    dc.DrawIcon((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
    return;
  }
  CXTResizeDialog::OnPaint();
}

HCURSOR CLogViewDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CLogViewDlg::OnDestroy() {
  // Stopped while the window still exists, so the worker cannot post to a handle that is gone.
  m_watcher.Stop();
  CXTResizeDialog::OnDestroy();
}

// ---- Adapter addresses ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAdapterAddressDlg, CDialog)
ON_WM_TIMER()
ON_BN_CLICKED(IDC_ADAPTER_ADDRESS_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CAdapterAddressDlg::CAdapterAddressDlg(CWnd* pParent) : CDialog(IDD_ADAPTER_ADDRESS, pParent) { RegisterTemplates(); }

BOOL CAdapterAddressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list is filled 100 ms later, so a slow look-up does not hold up the opening of the window.
  SetTimer(kAdapterTimer, 100, nullptr);
  return TRUE;
}

void CAdapterAddressDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kAdapterTimer) return;
  // Makes the timer fire once; otherwise the list would be gathered again every 100 ms.
  KillTimer(kAdapterTimer);
  Fill();
}

void CAdapterAddressDlg::Fill() {
  CStringArray list;
  GetMacAddressList(&list);
  CString text;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) text += list[i] + "\r\n";
  // Replaces the whole text, so filling again adds no duplicates and an empty list clears the box.
  SetDlgItemText(IDC_ADAPTER_ADDRESS_EDIT, text);
}
