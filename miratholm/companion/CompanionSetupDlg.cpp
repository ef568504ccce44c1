/*
 * Drives a modeless dialog that downloads the companion's setup program, checks its SHA-256 and
 * shows the user where it lies. Open shows the window and posts a start command; OnStart clears
 * old setups and starts a download thread, whose notifications come back to OnDownloadNotify and,
 * on success, lead to StartInstall. The "Progress" value in the status file records the stage
 * (NoFile, Download, Setup, End) and decides whether a new start is accepted. The offer in use,
 * the target path and the thread object are shared by these steps, and closing the dialog only
 * hides it.
 */
#include "miratholm/companion/CompanionSetupDlg.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"

namespace fs = std::filesystem;

namespace {

CString Load(UINT id) {
  CString s;
  if (!s.LoadString(id)) s.Empty();
  return s;
}

// Registers the dialog's template under its id, once per process. The constructor calls it, so the
// template exists before Open calls Create.
void RegisterTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 240, 86, Load(62231), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_CENTER);
  t.Font(9, "MS Shell Dlg")
      .Control(PROGRESS_CLASSA, IDC_SETUP_PROGRESS, "", WS_VISIBLE | WS_BORDER, 7, 8, 180, 12)
      .LText(IDC_SETUP_PERCENT, "", 192, 10, 41, 10)
      .LText(IDC_SETUP_NOTICE, Load(62232), 7, 28, 226, 30, SS_LEFT)
      .PushButton(IDC_SETUP_CANCEL, Load(901), 183, 65, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_COMPANION_SETUP), t);
}

// With room for the terminator, an address of 511 characters fits and one of 512 is refused.
constexpr size_t kAddressField = 512;  // the download record's address field, with its terminator

}  // namespace

// No control of the template carries IDC_SETUP_START; the command comes from Open's PostMessage.
BEGIN_MESSAGE_MAP(CCompanionSetupDlg, CDialog)
  ON_COMMAND(IDC_SETUP_START, OnStart)
  ON_BN_CLICKED(IDC_SETUP_CANCEL, OnCancelDownload)
  ON_MESSAGE(WM_DOWNLOAD_NOTIFY, OnDownloadNotify)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCompanionSetupDlg::CCompanionSetupDlg() : CDialog(IDD_COMPANION_SETUP, nullptr) { RegisterTemplate(); }

CCompanionSetupDlg::~CCompanionSetupDlg() { StopDownload(); }

// Takes the part after the last slash, without query or fragment: a path ending in
// "/Setup-2.exe?v=3" gives "Setup-2.exe". The name comes from outside and becomes part of a local
// path, so a leading dot, 128 or more characters, or anything but letters, digits, '.', '-' and
// '_' gives the fixed name instead.
CString CCompanionSetupDlg::DownloadFileName(const CString& url) {
  std::string u = static_cast<LPCSTR>(url);
  const size_t end = u.find_first_of("?#");
  if (end != std::string::npos) u.resize(end);
  const size_t slash = u.rfind('/');
  const std::string name = slash == std::string::npos ? std::string() : u.substr(slash + 1);
  bool plain = !name.empty() && name[0] != '.' && name.size() < 128;
  for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_');
  return plain ? CString(name.c_str()) : CString("KelvoUSSetup.exe");
}

CString CCompanionSetupDlg::ReadProgress() const {
  char progress[261] = "";
  // A missing file or key reads as "NoFile", the same as after a cancelled download.
  GetPrivateProfileStringA("KelvoUS_Setup", "Progress", "NoFile", progress, sizeof progress, m_statusFile.c_str());
  return progress;
}

void CCompanionSetupDlg::WriteProgress(LPCSTR progress) const {
  WritePrivateProfileStringA("KelvoUS_Setup", "Progress", progress, m_statusFile.c_str());
}

int CCompanionSetupDlg::Message(UINT textId, UINT type, const CString& extra) {
  CString text = Load(textId);
  if (!extra.IsEmpty()) text += "\n" + extra;
  // The hook's return value stands for the pressed button; OnCancelDownload compares it with
  // IDYES.
  if (m_message) return m_message(text, type);
  return ::MessageBoxA(GetSafeHwnd(), text, Load(62231), type);
}

BOOL CCompanionSetupDlg::Open(CWnd* parent) {
  if (!GetSafeHwnd() && !Create(IDD_COMPANION_SETUP, parent)) return FALSE;
  if (IsIconic()) ShowWindow(SW_RESTORE);
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  // Posted, so the start runs from the message loop once the window is up. It is sent on each
  // Open, also when the hidden window is reused.
  PostMessage(WM_COMMAND, IDC_SETUP_START, 0);
  return TRUE;
}

BOOL CCompanionSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_bar.SubclassDlgItem(IDC_SETUP_PROGRESS, this);
  if (CWnd* notice = GetDlgItem(IDC_SETUP_NOTICE)) notice->ShowWindow(SW_HIDE);
  if (CWnd* cancel = GetDlgItem(IDC_SETUP_CANCEL)) cancel->EnableWindow(FALSE);
  PrepareAddress();
  return TRUE;
}

BOOL CCompanionSetupDlg::PrepareAddress() {
  m_current = m_offer ? m_offer() : Offer();
  // An address longer than the download record holds is no address.
  if (m_current.url.IsEmpty() || static_cast<size_t>(m_current.url.GetLength()) >= kAddressField) {
    // The emptied offer makes a start command that still arrives end at OnStart's address check.
    m_current = Offer();
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    Message(38898, MB_ICONHAND);
    return FALSE;
  }
  return TRUE;
}

// The base class would end the dialog; hiding keeps the window, and with it a running download and
// its notifications.
void CCompanionSetupDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CCompanionSetupDlg::OnStart() {
  const CString progress = ReadProgress();
  // A download that runs goes on; a "Download" that no download of this dialog stands for (a
  // failed one, or one of an earlier run of the program) starts again.
  if (progress.CompareNoCase("Download") == 0 && IsDownloading()) return;
  if (progress.CompareNoCase("Setup") == 0) {
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    Message(38897, 0);
    return;
  }
  if (CWnd* notice = GetDlgItem(IDC_SETUP_NOTICE)) notice->ShowWindow(SW_HIDE);
  if (m_current.url.IsEmpty()) return;
  std::error_code ec;
  // The error code keeps a failure from throwing; the directory test below decides, after the
  // target is set so that the message can name it.
  fs::create_directories(m_downloadFolder, ec);
  m_target = (m_downloadFolder + "/" + static_cast<LPCSTR>(DownloadFileName(m_current.url))).c_str();
  if (!fs::is_directory(m_downloadFolder, ec)) {
    Message(37038, 0, m_target);
    return;
  }
  if (CWnd* cancel = GetDlgItem(IDC_SETUP_CANCEL)) cancel->EnableWindow(TRUE);
  // Setups of earlier downloads go first.
  for (fs::directory_iterator it(m_downloadFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Removal has its own error code: a file that cannot be deleted must not set the one that ends
    // the loop.
    std::error_code rm;
    if (ext == ".exe" && it->is_regular_file(rm)) fs::remove(it->path(), rm);
  }
  // A finished or failed download still holds its object, which is closed before being replaced.
  StopDownload();
  m_download = std::make_unique<CHttpDownloadThread>();
  m_download->SetJob(m_current.url, m_target, 0);
  m_download->SetNotifyWindow(GetSafeHwnd());
  m_download->SetRateLimit(102400);
  m_download->OpenSession();
  m_total = 0;
  if (!m_download->Start()) {
    Message(37045, 0);
    return;
  }
  WriteProgress("Download");
}

LRESULT CCompanionSetupDlg::OnDownloadNotify(WPARAM kind, LPARAM value) {
  switch (kind) {
    case DOWNLOAD_NOTIFY_TOTAL:
      m_total = static_cast<int>(value);
      m_bar.SetRange32(0, m_total);
      m_bar.SetPos(0);
      break;
    case DOWNLOAD_NOTIFY_PROGRESS: {
      CString text;
      // Total 200 and value 50 give "25.00%". Until a total is known, 1 stands in to avoid
      // dividing by zero.
      text.Format("%.2f%%", static_cast<double>(value) / (m_total ? m_total : 1) * 100);
      SetDlgItemText(IDC_SETUP_PERCENT, text);
      m_bar.SetPos(static_cast<int>(value));
      break;
    }
    case DOWNLOAD_NOTIFY_FAILED:
      if (!m_download) break;  // a cancelled download's last word
      if (CWnd* cancel = GetDlgItem(IDC_SETUP_CANCEL)) cancel->EnableWindow(FALSE);
      Message(37045, 0);
      break;
    case DOWNLOAD_NOTIFY_DONE:
      // StopDownload clears the pointer, so a completion still queued when the user cancelled does
      // not reach StartInstall.
      if (!m_download) break;
      if (CWnd* cancel = GetDlgItem(IDC_SETUP_CANCEL)) cancel->EnableWindow(FALSE);
      StartInstall();
      break;
    default: break;
  }
  return 0;
}

BOOL CCompanionSetupDlg::StartInstall() {
  // Copied before PrepareAddress replaces m_current: the checksum must be the one offered with the
  // address that was downloaded.
  const Offer offer = m_current;
  const std::string path = static_cast<LPCSTR>(m_target);
  if (path.empty()) return FALSE;
  // Ready for a next attempt.
  PrepareAddress();
  WriteProgress("Setup");
  // The setup is never run by the program: only a file whose checksum matches what the trade
  // service gave is kept, and the user is shown where it lies.
  CString want = offer.sha256;
  // The comparison is exact, so m_fileSha256 has to return lower-case hex. Without that function
  // the result is empty and the file is refused.
  want.MakeLower();
  const std::string got = m_fileSha256 ? m_fileSha256(path) : std::string();
  std::error_code ec;
  // The empty checksum is tested first, since two empty strings would otherwise compare equal and
  // let the file through.
  if (want.IsEmpty() || got != static_cast<LPCSTR>(want)) {
    fs::remove(path, ec);
    GoxMainLog()(GOXLOG_ERROR).Write("Companion setup refused: %s", want.IsEmpty() ? "no checksum" : "checksum differs");
    // Left at "Setup", the status would make OnStart turn down each later attempt.
    WriteProgress("NoFile");
    Message(want.IsEmpty() ? 37328 : 37327, MB_ICONHAND);
    return FALSE;
  }
  if (CWnd* notice = GetDlgItem(IDC_SETUP_NOTICE)) notice->ShowWindow(SW_SHOW);
  WriteProgress("End");
  // OnStart joins folder and name with a slash, so one is found: "/d/x/Setup.exe" splits into
  // "/d/x" and "Setup.exe".
  const size_t cut = path.rfind('/');
  CString text;
  text.Format(Load(37326), path.substr(0, cut).c_str(), path.substr(cut + 1).c_str());
  if (m_message) m_message(text, MB_ICONINFORMATION);
  else ::MessageBoxA(GetSafeHwnd(), text, Load(62231), MB_ICONINFORMATION);
  PostMessage(WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}

void CCompanionSetupDlg::OnCancelDownload() {
  if (Message(38896, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  StopDownload();
  if (CWnd* cancel = GetDlgItem(IDC_SETUP_CANCEL)) cancel->EnableWindow(FALSE);
  PostMessage(WM_COMMAND, IDCANCEL, 0);
  WriteProgress("NoFile");
}

// Does nothing without a download, so cancel, restart, window destruction and the destructor can
// all call it. The thread is stopped before its session is closed.
void CCompanionSetupDlg::StopDownload() {
  if (!m_download) return;
  m_download->Stop();
  m_download->CloseSession();
  m_download.reset();
}

void CCompanionSetupDlg::OnDestroy() {
  // The thread notifies this window, so it is stopped before the base class handles the
  // destruction.
  StopDownload();
  CDialog::OnDestroy();
}
