/*
 * Turns the update offers stored in the program list into rows, and takes the selected one through
 * download, checksum test and presentation to the user. Each row carries a pointer to the
 * UpgradeInfo inside its CAppItem, and that record's dwState and szPath decide what the action
 * button does next. The download object reports back by window message to OnDownloadNotify, which
 * alone moves a record to state 2. While it runs, the list is disabled and version checks are
 * held, because a rebuilt offer would change the record in use. Completion, failure, stop and
 * destruction each lift that hold again.
 */
#include "miratholm/session/UserVerDlg.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <initializer_list>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/net/CHttpDownloadThread.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/pathmap.h"

namespace {
void RegisterTemplate() {
  // A static initialised by a lambda runs once per process, so further dialogs reuse the
  // registered template.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 300, 200, LoadSessionText(37329), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .Control("SysListView32", IDC_VER_LIST, "", LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                 7, 7, 286, 80)
        .LText(6647, LoadSessionText(37108), 7, 94, 50, 9)
        .EditText(IDC_VER_ADDRESS, 60, 92, 233, 12, ES_READONLY | ES_AUTOHSCROLL)
        .LText(6649, LoadSessionText(37105), 7, 109, 50, 9)
        .LText(IDC_VER_OFFER, "", 60, 109, 233, 9)
        .LText(6652, LoadSessionText(37039), 7, 123, 50, 9)
        .LText(IDC_VER_START, "", 60, 123, 100, 9)
        .RText(IDC_VER_PERCENT, "", 160, 123, 40, 9)
        .RText(IDC_VER_DONE, "", 200, 123, 45, 9)
        .RText(IDC_VER_TOTAL, "", 248, 123, 45, 9)
        .Control("msctls_progress32", IDC_VER_PROGRESS, "", WS_BORDER | WS_VISIBLE, 7, 138, 286, 10)
        .LText(6644, "", 7, 155, 10, 9)
        .PushButton(IDC_VER_CHECK, LoadSessionText(37324), 7, 178, 70, 15)
        .PushButton(IDC_VER_ACTION, LoadSessionText(37039), 163, 178, 62, 15)
        .PushButton(IDC_VER_STOP, LoadSessionText(37325), 231, 178, 62, 15);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_USER_VERSION), t) != FALSE;
  }();
  (void)registered;
}

// Non-zero while a version-check result box is open. It is shared by all dialogs of this class,
// since a message box keeps dispatching messages and another answer can arrive under it.
int g_resultBoxes = 0;

CString Percent(uint32_t done, uint32_t total) {
  CString s;
  // An unknown total of 0 is replaced by 1 to avoid dividing by zero, so 0 of 0 reads 0.00%; 512
  // of 2048 reads 25.00%.
  s.Format("%.2f%%", static_cast<double>(done) * 100.0 / static_cast<double>(total == 0 ? 1 : total));
  return s;
}

// A path that already starts with a slash is passed through; any other form is converted, since
// the filesystem calls here need a POSIX path.
std::string Posix(const char* path) { return path[0] == '/' ? std::string(path) : PosixPathFromWin(path); }
}  // namespace

BEGIN_MESSAGE_MAP(CUserVerDlg, CDialog)
  ON_BN_CLICKED(IDC_VER_CHECK, OnCheckVersion)
  ON_BN_CLICKED(IDC_VER_ACTION, OnDownloadOrInstall)
  ON_BN_CLICKED(IDC_VER_STOP, OnStopDownload)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_VER_LIST, OnItemChanged)
  ON_MESSAGE(WM_DOWNLOAD_NOTIFY, OnDownloadNotify)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CUserVerDlg::CUserVerDlg(CAppList* list, CWnd* pParent) : CDialog(IDD_USER_VERSION, pParent), m_pList(list) {
  // The template has to be registered before Create looks up IDD_USER_VERSION, so the constructor
  // sees to it.
  RegisterTemplate();
}

CUserVerDlg::~CUserVerDlg() = default;

BOOL CUserVerDlg::CreateModeless(CWnd* pParent) {
  if (!CDialog::Create(IDD_USER_VERSION, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CUserVerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VER_PROGRESS, m_progress);
  DDX_Control(pDX, IDC_VER_ACTION, m_btnAction);
  DDX_Control(pDX, IDC_VER_CHECK, m_btnCheck);
  DDX_Control(pDX, IDC_VER_STOP, m_btnStop);
  DDX_Control(pDX, IDC_VER_LIST, m_list);
}

BOOL CUserVerDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the member controls. The styling, columns
  // and filling below work on those members and so must follow it.
  CDialog::OnInitDialog();
  for (CXTButton* b : {&m_btnAction, &m_btnCheck, &m_btnStop}) b->SetXButtonStyle(0x1010, TRUE);
  m_list.InsertColumn(0, LoadSessionText(37107), LVCFMT_LEFT, 100);
  m_list.InsertColumn(1, LoadSessionText(37105), LVCFMT_LEFT, 90);
  m_list.InsertColumn(2, LoadSessionText(37108), LVCFMT_LEFT, 224);
  m_list.SetExtendedStyle(0x521);
  m_btnStop.EnableWindow(FALSE);
  FillVersionList();
  // FALSE tells the dialog manager to leave the focus alone, as FillVersionList may already have
  // put it on the list.
  return FALSE;
}

// Single exit for all boxes, virtual so that a subclass can answer them. The text is recorded
// before anything is shown. Without a screen, questions are answered No and notices OK, so nothing
// waits for a user. The mask isolates the button set: MB_YESNO with question icon and second
// default is 0x124, and 0x124 & 0xF is 4, MB_YESNO.
int CUserVerDlg::Ask(const CString& text, UINT type) {
  m_strLastBox = text;
  if (GetSessionHost()->IsHeadless()) return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
  return ::MessageBoxA(m_hWnd, text, LoadSessionText(10011), type | MB_TOPMOST);
}

BOOL CUserVerDlg::IsDownloading() const { return m_pDownload != nullptr && m_pDownload->IsRunning(); }

// Finds the owner by address, not by content: the record must be the very m_download embedded in a
// list item. A copy of a record yields null.
CAppItem* CUserVerDlg::ItemOf(const UpgradeInfo* record) const {
  if (m_pList == nullptr || record == nullptr) return nullptr;
  for (const auto& [id, item] : m_pList->Items())
    if (&item->m_download == record) return item.get();
  return nullptr;
}

void CUserVerDlg::FillVersionList() {
  if (m_pList != nullptr) {
    m_list.DeleteAllItems();
    for (const auto& [id, item] : m_pList->Items()) {
      // A row needs both an available program and an address. After a download szPath holds the
      // local file instead, so a finished setup keeps its row.
      if (item->m_nAvailable <= 0 || item->m_download.szPath[0] == '\0') continue;
      int row = m_list.InsertItem(m_list.GetItemCount(), item->m_strName);
      CString offer;
      offer.Format("%s ( %s )", SetupOffer::Version(item->m_download).GetString(),
                   SetupOffer::Name(item->m_download).GetString());
      m_list.SetItemText(row, 1, offer);
      m_list.SetItemText(row, 2, item->m_download.szPath);
      // The row stores a bare pointer into the item owned by m_pList. Removing an item from the
      // list without refilling leaves the row pointing at freed memory.
      m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&item->m_download));
    }
  }
  if (m_list.GetItemCount() == 0) {
    EnableDetailControls(FALSE);
  } else if (m_list.GetNextItem(-1, LVNI_SELECTED) < 0) {
    m_list.SetFocus();
    // Selecting the first row sends LVN_ITEMCHANGED, which already leads to ShowDetails. The call
    // at the end is still needed for an empty list and for an unchanged selection.
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  ShowDetails();
}

void CUserVerDlg::OnCheckVersion() {
  if (MgrVorn* vorn = GetMgrVorn()) vorn->RequestVersionCheck();
}

void CUserVerDlg::OnVersionCheckResult(int found) {
  // An answer that arrives before the window exists or during a download is dropped, so rows and
  // details stay those of the running job.
  if (m_hWnd == nullptr || IsDownloading()) return;
  FillVersionList();
  // The rows are refreshed even on a hidden page; just the box is left out then, or when one is
  // already open.
  if (!IsWindowVisible() || g_resultBoxes > 0) return;
  ++g_resultBoxes;
  Ask(LoadSessionText(found != 0 ? 37033 : 37034), MB_OK);
  --g_resultBoxes;
}

void CUserVerDlg::OnItemChanged(NMHDR*, LRESULT* pResult) {
  ShowDetails();
  *pResult = 0;
}

void CUserVerDlg::ShowDetails() {
  int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
  // During a download the detail fields belong to OnDownloadNotify, and stored values must not
  // overwrite its live figures.
  if (IsDownloading()) return;
  EnableDetailControls(sel >= 0);
  if (sel < 0) return;
  const auto* r = reinterpret_cast<const UpgradeInfo*>(m_list.GetItemData(sel));
  if (r == nullptr) return;
  CString offer;
  offer.Format("%s %s %s", SetupOffer::Key(*r).GetString(), SetupOffer::Version(*r).GetString(),
               SetupOffer::Name(*r).GetString());
  SetDlgItemText(IDC_VER_OFFER, offer);
  SetDlgItemText(IDC_VER_ADDRESS, r->szPath);
  // The length is bounded by the array, so a time field filled to its last byte without a
  // terminator is still read correctly.
  std::string start(r->szTime, strnlen(r->szTime, sizeof(r->szTime)));
  CString startText;
  // Exactly 14 digits are accepted, for example 20261219040000, shown as 2026/12/19 04:00:00.
  // Anything else leaves the start time blank.
  if (start.size() == 14 && start.find_first_not_of("0123456789") == std::string::npos)
    startText.Format("%s/%s/%s %s:%s:%s", start.substr(0, 4).c_str(), start.substr(4, 2).c_str(),
                     start.substr(6, 2).c_str(), start.substr(8, 2).c_str(), start.substr(10, 2).c_str(),
                     start.substr(12, 2).c_str());
  SetDlgItemText(IDC_VER_START, startText);
  CString n;
  n.Format("%u", r->dwTotal);
  SetDlgItemText(IDC_VER_TOTAL, n);
  n.Format("%u", r->dwDone);
  SetDlgItemText(IDC_VER_DONE, n);
  SetDlgItemText(IDC_VER_PERCENT, Percent(r->dwDone, r->dwTotal));
  m_progress.SendMessage(PBM_SETRANGE32, 0, static_cast<LPARAM>(r->dwTotal));
  m_progress.SetPos(r->dwTotal != 0 ? static_cast<int>(r->dwDone) : 0);
  // State 2 means the setup is on disk, so the same button changes from downloading to showing it.
  m_btnAction.SetWindowText(LoadSessionText(r->dwState == 2 ? 37042 : 37039));
}

void CUserVerDlg::OnDownloadOrInstall() {
  // Disabled before anything else so that a second click cannot start another job. A started
  // download returns with it still disabled; all other paths reach the last line and enable it
  // again.
  m_btnAction.EnableWindow(FALSE);
  int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
  auto* r = sel >= 0 ? reinterpret_cast<UpgradeInfo*>(m_list.GetItemData(sel)) : nullptr;
  if (r != nullptr && m_pList != nullptr) {
    if (r->dwState == 2) {
      InstallUpdate(r, TRUE);
    } else if (!GetSetupPath(*m_pList, *r, m_strDownloadPath)) {
      CString text;
      text.Format("%s\n%s", LoadSessionText(37038).GetString(), m_strDownloadPath.GetString());
      Ask(text, MB_OK);
    } else {
      EnableListControls(FALSE);
      m_btnStop.EnableWindow(TRUE);
      std::error_code ec;
      // Executables left from earlier downloads are cleared first. Passing the error code makes a
      // folder that cannot be opened an empty range, not an exception.
      for (const auto& e : std::filesystem::directory_iterator(m_pList->GetDownloadFolder(), ec))
        if (e.path().extension() == ".exe") std::filesystem::remove(e.path(), ec);
      m_pDownload = std::make_unique<CHttpDownloadThread>();
      // Remembered because the completion message does not say which record it belongs to.
      m_pRecord = r;
      m_pDownload->SetHeaderBlock(r);
      m_pDownload->SetNotifyWindow(m_hWnd);
      // The record and notify window are set beforehand, as messages may come as soon as the job
      // starts. The steps run left to right and stop at the first failure, which falls through to
      // undo the disabled controls and the held checks.
      if (m_pDownload->SetJob(r->szPath, m_strDownloadPath, 0) && m_pDownload->OpenSession() && m_pDownload->Start())
        return;
      m_pDownload.reset();
      EnableListControls(TRUE);
      m_btnStop.EnableWindow(FALSE);
      Ask(LoadSessionText(37045), MB_OK);
    }
  }
  m_btnAction.EnableWindow(TRUE);
}

void CUserVerDlg::OnStopDownload() {
  if (m_pDownload != nullptr) {
    m_pDownload->Stop();
    m_pDownload->CloseSession();
  }
  // Besides enabling the list this releases the version checks, so it is called even when there is
  // no download object.
  EnableListControls(TRUE);
  m_btnStop.EnableWindow(FALSE);
  m_btnAction.EnableWindow(TRUE);
}

LRESULT CUserVerDlg::OnDownloadNotify(WPARAM wParam, LPARAM lParam) {
  CString n;
  switch (wParam) {
    case DOWNLOAD_NOTIFY_TIME: {
      std::time_t t = static_cast<std::time_t>(lParam);
      std::tm tm{};
      // The time arrives as seconds since the epoch and is shown in the local time zone.
      localtime_r(&t, &tm);
      char text[32];
      std::strftime(text, sizeof(text), "%Y/%m/%d %H:%M:%S", &tm);
      SetDlgItemText(IDC_VER_START, text);
      break;
    }
    case DOWNLOAD_NOTIFY_TOTAL:
      // Kept because progress messages carry the bytes done but not the total that the percentage
      // needs.
      m_nTotal = static_cast<uint32_t>(lParam);
      n.Format("%u", m_nTotal);
      SetDlgItemText(IDC_VER_TOTAL, n);
      m_progress.SendMessage(PBM_SETRANGE32, 0, static_cast<LPARAM>(m_nTotal));
      m_progress.SetPos(0);
      break;
    case DOWNLOAD_NOTIFY_PROGRESS: {
      uint32_t done = static_cast<uint32_t>(lParam);
      n.Format("%u", done);
      SetDlgItemText(IDC_VER_DONE, n);
      SetDlgItemText(IDC_VER_PERCENT, Percent(done, m_nTotal));
      m_progress.SetPos(static_cast<int>(done));
      GoxMainLog()(GOXLOG_INFO).Write("CUserVerDlg::OnDownloadNotify() - Size = %s", Percent(done, m_nTotal).GetString());
      break;
    }
    case DOWNLOAD_NOTIFY_FAILED:
      // The download object is dropped first, so IsDownloading is false by the time the controls
      // are enabled and the box is shown.
      m_pDownload.reset();
      EnableListControls(TRUE);
      EnableDetailControls(TRUE);
      GoxMainLog()(GOXLOG_INFO).Write("CUserVerDlg::OnDownloadNotify() - %s", LoadSessionText(37045).GetString());
      Ask(LoadSessionText(37045), MB_OK);
      break;
    case DOWNLOAD_NOTIFY_DONE: {
      // Dropped before the checks: FillVersionList ends in ShowDetails, which would return early
      // if the download still counted as running.
      m_pDownload.reset();
      EnableListControls(TRUE);
      EnableDetailControls(TRUE);
      UpgradeInfo* r = m_pRecord;
      CAppItem* item = ItemOf(r);
      // The setup is kept only when it matches the checksum the server's offer gave.
      std::string want = item != nullptr ? std::string(item->m_strSetupSha256) : std::string();
      std::string got = FileSha256(m_strDownloadPath.GetString());
      // A missing checksum is refused on its own, before any comparison. With both refusals the
      // file is deleted and the record reset; the box differs, 37328 for no checksum and 37327 for
      // a mismatch.
      if (want.empty() || got != want) {
        std::error_code ec;
        std::filesystem::remove(Posix(m_strDownloadPath), ec);
        if (r != nullptr) SetupOffer::Reset(*r);
        Ask(LoadSessionText(want.empty() ? 37328 : 37327), MB_OK | MB_ICONWARNING);
        FillVersionList();
        break;
      }
      if (r != nullptr) {
        r->dwState = 2;
        // From here szPath is a local path and no longer the web address. InstallUpdate reads the
        // file name from it, and snprintf cuts an overlong path but still terminates it.
        std::snprintf(r->szPath, sizeof(r->szPath), "%s", m_strDownloadPath.GetString());
      }
      SetDlgItemText(IDC_VER_ADDRESS, m_strDownloadPath);
      m_btnAction.SetWindowText(LoadSessionText(37042));
      GoxMainLog()(GOXLOG_INFO).Write("CUserVerDlg::OnDownloadNotify() - %s", LoadSessionText(37035).GetString());
      // The user has just agreed, so InstallUpdate is told not to ask again. Declining leaves
      // state 2 in place, and the action button can show the setup later.
      if (Ask(LoadSessionText(37035), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES && !InstallUpdate(r, FALSE))
        m_pRecord = nullptr;
      break;
    }
    default:
      break;
  }
  return 0;
}

// FALSE is returned for a null record or a missing file. A declined question gives TRUE, since the
// record is still usable.
BOOL CUserVerDlg::InstallUpdate(UpgradeInfo* record, BOOL ask) {
  if (record == nullptr) return FALSE;
  m_strDownloadPath = record->szPath;
  if (ask && Ask(LoadSessionText(37043), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return TRUE;
  std::string path = Posix(m_strDownloadPath);
  std::error_code ec;
  // The file may have vanished since its download, so it is looked up again. The error code form
  // reports a lookup failure as false instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    CString text;
    text.Format(LoadSessionText(37044), m_strDownloadPath.GetString());
    Ask(text, MB_OK);
    SetupOffer::Reset(*record);
    FillVersionList();
    return FALSE;
  }
  // The setup is shown, never started: the user runs it once the program is closed.
  std::filesystem::path p(path);
  CString text;
  // The loaded text serves as the format string and receives the folder first, then the file name;
  // a changed text must keep that order.
  text.Format(LoadSessionText(37326), p.parent_path().string().c_str(), p.filename().string().c_str());
  Ask(text, MB_OK | MB_ICONINFORMATION);
  return TRUE;
}

void CUserVerDlg::EnableDetailControls(BOOL enable) {
  for (int id : std::initializer_list<int>{6647, 6649, 6652, IDC_VER_PROGRESS, IDC_VER_ADDRESS, IDC_VER_OFFER, IDC_VER_START, IDC_VER_PERCENT,
                 IDC_VER_DONE, IDC_VER_TOTAL, IDC_VER_ACTION})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
  // Stop is switched off in both directions. Whoever starts a download has to enable it
  // afterwards, as OnDownloadOrInstall does.
  m_btnStop.EnableWindow(FALSE);
  if (!enable)
    for (int id : std::initializer_list<int>{IDC_VER_ADDRESS, IDC_VER_OFFER, IDC_VER_START, IDC_VER_PERCENT, IDC_VER_DONE, IDC_VER_TOTAL})
      SetDlgItemText(id, "");
}

void CUserVerDlg::EnableListControls(BOOL enable) {
  for (int id : std::initializer_list<int>{6644, IDC_VER_CHECK, IDC_VER_LIST})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
  // A version answer rebuilds the offers, the record being downloaded into among them: the
  // login library holds its checks back while a download runs.
  if (GetMgrVorn() != nullptr) VornSetVersionCheck(enable);
}

void CUserVerDlg::OnDestroy() {
  // The worker posts to this window, so it is stopped and released while the handle still exists,
  // before the base class handles the message.
  if (m_pDownload != nullptr) {
    m_pDownload->Stop();
    m_pDownload->CloseSession();
    m_pDownload.reset();
    // The login library's version checks were held for the download.
    if (GetMgrVorn() != nullptr) VornSetVersionCheck(TRUE);
  }
  CDialog::OnDestroy();
}
