/*
 * Compares the installed programs with announced versions, stores what it finds as offers on the
 * list items, and tells the user about them. Announcements and the XML version document both end
 * in Record, so one version rule serves both. CFrameMgr's methods then answer a pending check in
 * the update dialog, raise a popup notice or show a finished setup. For a refused login,
 * CForcedUpgradeWatch posts itself a message, and RunLoginForcedUpgrade prompts and goes on to
 * UpgradeContinue, which stores an option and posts the dialog's command. The program list and the
 * frame's single update dialog are the shared state.
 */
#include "miratholm/app/AppUpgrade.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UpgradeNoticeDlg.h"
#include "miratholm/session/UserForm.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/UserUpDlg.h"
#include "miratholm/session/UserVerDlg.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

// The announcement's text without its checksum token, for the notice.
CString MessageOf(const CString& text) {
  // Cuts out "sha256=" with the hex digits behind it, then trims blanks, semicolons and commas at
  // both ends: "New charts; sha256=aa" becomes "New charts; " and then "New charts". A text that
  // holds nothing else becomes empty.
  std::string s = static_cast<LPCSTR>(text);
  const size_t at = s.find("sha256=");
  if (at != std::string::npos) {
    // Seven is the length of "sha256="; the scan ends at the first character that is no hex digit,
    // so words after the token stay.
    size_t end = at + 7;
    while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end]))) ++end;
    s.erase(at, end - at);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == ';' || s.back() == ',')) s.pop_back();
  while (!s.empty() && (s.front() == ' ' || s.front() == ';' || s.front() == ',')) s.erase(0, 1);
  return s.c_str();
}

// Records an offer when the announced version is newer than or equal to the installed one;
// *newer tells which.
bool Record(CAppList& list, CAppItem& item, const CString& version, const CString& file, const CString& url,
            const std::string& sha256, BOOL* newer) {
  int equal = 0;
  const BOOL isNewer = IsNewerVersion(static_cast<LPCSTR>(version), static_cast<LPCSTR>(item.m_strVersion), &equal);
  // An older version leaves the item untouched; an equal one passes, so its address and checksum
  // are refreshed.
  if (!isNewer && !equal) return false;
  // The old setup goes while the record still describes it; SetDownloadInfo then writes the new
  // offer there.
  item.DiscardSetup(list);
  item.SetDownloadInfo(version, file, url);
  item.m_strSetupSha256 = sha256.c_str();
  // Only ever set, never cleared here, so one flag can collect the result over a whole loop.
  if (isNewer) *newer = TRUE;
  return true;
}

}  // namespace

UpgradeCheck CompareWithAnnouncements(CAppList& list, const AnnouncementFinder& find) {
  UpgradeCheck r;
  for (const auto& [id, item] : list.Items()) {
    // The skip comes before find, so a program that is not installed is never looked up.
    if (!item || item->m_nAvailable <= 0) continue;
    UpgradeAnnouncement a;
    if (find && find(item->m_strName, &a)) {
      r.announced = TRUE;
      // Each hit overwrites this, so it ends as the last announced program's version in list
      // order, not the highest.
      r.lastVersion = a.version;
      // A name the server gives the setup is its file name only; the address is kept as given.
      Record(list, *item, a.version, a.file, a.url, OfferSha256(a.text), &r.newer);
      const CString message = MessageOf(a.text);
      if (!message.IsEmpty()) r.messages.push_back(message);
    }
  }
  // A second pass, because Record may have discarded downloads: the states are read after all
  // offers have been settled.
  for (const auto& [id, item] : list.Items())
    if (item && item->m_nAvailable > 0 && static_cast<int>(item->m_download.dwState) > r.highestState)
      r.highestState = static_cast<int>(item->m_download.dwState);
  return r;
}

int ApplyVersionDocument(CAppList& list, const std::string& xml) {
  CXTPPropExchangeXMLNode root(TRUE, nullptr, "Data");
  if (!root.LoadFromString(xml.c_str())) return -1;
  int changed = 0;
  for (const auto& [id, item] : list.Items()) {
    if (!item || item->m_nAvailable <= 0 || item->m_strName.IsEmpty()) continue;
    CXTPPropExchangeSection program(root.GetSection(item->m_strName));
    if (!program) continue;
    CXTPPropExchangeSection version(program->GetSection("Version"));
    if (!version) continue;
    CString lang, ver, url, sha;
    PX_String(version.GetPtr(), "Lang", lang, "");
    PX_String(version.GetPtr(), "Ver", ver, "");
    PX_String(version.GetPtr(), "Url", url, "");
    PX_String(version.GetPtr(), "Sha256", sha, "");
    // Lang only has to be present; its value is not compared with anything.
    if (lang.IsEmpty() || ver.IsEmpty() || url.IsEmpty()) continue;
    BOOL newer = FALSE;
    std::string checksum = static_cast<LPCSTR>(sha);
    // InstallReadySetup compares checksums as plain text, so the letters' case counts: sixty-four
    // 'B' are stored as 'b'.
    for (char& c : checksum) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // SHA-256 takes 64 hex digits; a text of another length counts as none, and InstallReadySetup
    // then turns the setup away.
    if (checksum.size() != 64) checksum.clear();
    // The document's file name is not read from it: the program's name is used. Equal versions
    // count as changes too, and newer is not used here.
    if (Record(list, *item, ver, item->m_strName, url, checksum, &newer)) ++changed;
  }
  return changed;
}

// ---- The update dialog ----

// ---- The session window's side ----

BOOL CFrameMgr::ShowUpdateDialog() {
  if (!m_appList || !m_hWnd) return FALSE;
  if (!m_updateDlg) m_updateDlg = std::make_unique<CUserInfoDlg>(m_appList);
  if (!m_updateDlg->GetSafeHwnd() && !m_updateDlg->CreateModeless(CWnd::FromHandle(m_hWnd))) return FALSE;
  m_updateDlg->UpdateUserText(GetUserSettings().m_strUserName);
  m_updateDlg->ShowWindow(m_updateDlg->IsIconic() ? SW_RESTORE : SW_SHOW);
  ForceForegroundWindow(m_updateDlg.get());
  // Comes last, when the dialog is up: it carries on with the option that UpgradeContinue may have
  // left in it.
  m_updateDlg->RunContinueOption();
  return TRUE;
}

void CFrameMgr::RunServerCommand22() {
  if (!ShowUpdateDialog()) return;
  if (CUserVerDlg* page = m_updateDlg->VersionPage(); page && page->GetSafeHwnd())
    page->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_VER_ACTION, BN_CLICKED), 0);
}

void CFrameMgr::DestroyUpdateDialog() { m_updateDlg.reset(); }

// Only the user's own version check (asked from the update dialog) is answered there, once:
// announcements that come with a login would otherwise put up the result box unasked.
BOOL CFrameMgr::PostVersionAnswer(LPARAM found) {
  // The window test comes first, so TakeVersionCheck is not called while there is no dialog to
  // show the answer.
  if (!m_updateDlg || !m_updateDlg->GetSafeHwnd()) return FALSE;
  MgrVorn* vorn = GetMgrVorn();
  if (vorn == nullptr || !vorn->TakeVersionCheck()) return FALSE;
  return m_updateDlg->PostMessage(WM_VERSION_RESULT, 5, found);
}

BOOL CFrameMgr::UpgradeInfoUpdate(const AnnouncementFinder& finder) {
  if (!m_appList) return FALSE;
  MgrVorn* vorn = GetMgrVorn();
  // An empty finder means MgrVorn's own announcements; without a MgrVorn nothing is found.
  AnnouncementFinder find = finder ? finder : AnnouncementFinder([vorn](const CString& name, UpgradeAnnouncement* a) {
    return vorn && vorn->FindLatestUpdate(name, a->version, a->file, a->url, a->text);
  });
  UpgradeCheck check = CompareWithAnnouncements(*m_appList, find);
  PostVersionAnswer(check.announced ? 1 : 0);
  if (check.announced && !(m_updateDlg && m_updateDlg->GetSafeHwnd() && m_updateDlg->IsWindowVisible())) {
    CSessionPopups& popups = GetSessionPopups();
    if (!popups.IsPopupClosed()) {
      GoxMainLog()(GOXLOG_ALWAYS).Write("UpgradeInfoUpdate: Another popup is not closed");
      popups.ClosePopup();
    }
    CString body;
    for (const CString& m : check.messages) {
      if (!body.IsEmpty()) body += "\r\n";
      body += m;
    }
    if (body.IsEmpty()) body = LoadSessionText(37033) + "\r\n" + LoadSessionText(37036);
    popups.m_notice.kind = 1;
    popups.m_notice.body = body;
    // The state shifts both the text and the command: state 2, a ready setup, gives string 37041
    // and ID_POPUP_UPGRADE_FIRST + 2. Strings and commands must keep the order of the states.
    popups.m_notice.linkText = LoadSessionText(static_cast<UINT>(37039 + check.highestState));
    popups.m_notice.showDelay = 0;
    popups.m_notice.linkCommand = static_cast<UINT>(ID_POPUP_UPGRADE_FIRST + check.highestState);
    popups.m_notice.linkData = check.lastVersion;
    popups.ShowPopupNotice();
  }
  return check.newer;
}

BOOL CFrameMgr::ApplyVersionXml(const CString& xml) {
  if (m_appList) ApplyVersionDocument(*m_appList, static_cast<LPCSTR>(xml));
  PostVersionAnswer(1);
  return TRUE;
}

void CFrameMgr::UpgradeContinue(int option) {
  GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::UpgradeContinue(nOpt = %d)", option);
  if (!m_appList || !m_hWnd) return;
  if (!m_updateDlg) m_updateDlg = std::make_unique<CUserInfoDlg>(m_appList);
  // Stored before the command is posted, so the option is there when the command is handled.
  m_updateDlg->SetContinueOption(option);
  PostMessageA(m_hWnd, WM_COMMAND, kSessionCmdUpdateDialog, 0);
}

BOOL CFrameMgr::UpgradeInstall(const CString& path, BOOL ask, HWND owner) {
  GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::UpgradeInstall() - Begin");
  // Declining counts as TRUE: InstallReadySetup resets the download record on FALSE, so after a No
  // the setup stays on offer. The preselected button is No.
  if (ask && AppTopMostMessageBox(LoadSessionText(37043), CWnd::FromHandle(owner), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return TRUE;
  if (path.IsEmpty()) return FALSE;
  const std::string posix = path[0] == '/' ? std::string(path) : PosixPathFromWin(path);
  struct stat st = {};
  BOOL ok = FALSE;
  if (!posix.empty() && stat(posix.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    // The setup is shown, never run: its checksum was checked when it was downloaded, and the
    // user runs it once the program is closed.
    const size_t cut = posix.rfind('/');
    // Folder and name are passed apart: "/tmp/gox/setup.exe" gives "/tmp/gox" and "setup.exe".
    CString text;
    text.Format(LoadSessionText(37326), posix.substr(0, cut).c_str(), posix.substr(cut + 1).c_str());
    AppMessageBox(owner, text, MB_OK | MB_ICONINFORMATION);
    if (m_updateDlg && m_updateDlg->GetSafeHwnd()) m_updateDlg->PostMessage(WM_COMMAND, IDCANCEL, 0);
    ok = TRUE;
  } else {
    CString text;
    text.Format(LoadSessionText(37044), static_cast<LPCSTR>(path));
    AppTopMostMessageBox(text, CWnd::FromHandle(owner), 0);
  }
  GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::UpgradeInstall() - End");
  return ok;
}

// Deals with the first ready setup in list order and returns; further ones wait for another call.
void CFrameMgr::InstallReadySetup() {
  if (!m_appList) return;
  for (const auto& [id, item] : m_appList->Items()) {
    if (!item || item->m_nAvailable <= 0 || item->m_download.dwState != 2) continue;
    const CString path = item->m_download.szPath;
    // Only a setup whose checksum matches its offer is shown; any other is removed.
    const std::string posix = path.IsEmpty() || path[0] == '/' ? std::string(path) : PosixPathFromWin(path);
    const std::string want = static_cast<LPCSTR>(item->m_strSetupSha256);
    if (want.empty() || FileSha256(posix) != want) {
      struct stat st = {};
      // With no file at the path there is nothing to discard: control goes on to UpgradeInstall,
      // which asks, reports the missing file and returns FALSE, so the record is reset below.
      if (stat(posix.c_str(), &st) == 0) {
        AppMessageBox(m_hWnd, LoadSessionText(want.empty() ? 37328 : 37327), 0);
        item->DiscardSetup(*m_appList);
        return;
      }
    }
    if (!UpgradeInstall(path, TRUE, m_hWnd)) SetupOffer::Reset(item->m_download);
    return;
  }
}

BOOL CFrameMgr::CheckUpgradeOffers() {
  if (!m_appList) return FALSE;
  // What the login server offers shows in the program list's records: a change is a new
  // announcement.
  std::string signature;
  for (const auto& [id, item] : m_appList->Items())
    if (item) signature += std::string(SetupOffer::Key(item->m_download)) + "|" + std::string(SetupOffer::Version(item->m_download)) + "|" +
                           std::string(item->m_download.szPath) + ";";
  // The records the program starts with are no announcement of this session.
  if (!m_offersSeen) {
    m_offersSeen = true;
    m_offerSignature = signature;
    return FALSE;
  }
  if (signature == m_offerSignature) return FALSE;
  m_offerSignature = signature;
  UpgradeInfoUpdate();
  return TRUE;
}

CString LastLoginServerMessage() {
  char text[1024] = "";
  return VornLastError(text, sizeof text) ? CString(text) : CString();
}

INT_PTR PromptForcedUpgrade(const CString& serverMessage, const std::function<void(int option)>& upgradeContinue) {
  ISessionHost* host = GetSessionHost();
  CUpgradeNoticeDlg dlg(host ? host->GetFirstMainFrame() : nullptr);
  CString text = serverMessage.IsEmpty() ? LoadSessionText(37068) : serverMessage;
  if (text.IsEmpty()) text = "This version of the program is no longer served: update it to log in again.";
  dlg.m_strNotice = text;
  // Logged out before the dialog runs, so cancelling it also leaves the user logged out.
  if (host) host->Logout(1);
  const INT_PTR result = host ? host->RunLoginDialog(&dlg) : dlg.DoModal();
  if (result == IDOK && upgradeContinue) upgradeContinue(1);
  return result;
}

namespace {
// Posted by the watch to itself when the login answered 17.
constexpr UINT kMsgForcedUpgrade = WM_APP + 0x117;
}  // namespace

BOOL CForcedUpgradeWatch::Create(HWND parent) {
  if (GetSafeHwnd() != nullptr) return TRUE;
  if (!CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), CWnd::FromHandle(parent), 0)) return FALSE;
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->AddNotifyWnd(GetSafeHwnd());
  return TRUE;
}

void CForcedUpgradeWatch::Destroy() {
  if (GetSafeHwnd() == nullptr) return;
  if (CStockMgr* stocks = CStockMgr::Get()) stocks->RemoveNotifyWnd(GetSafeHwnd());
  DestroyWindow();
  // A message still queued is lost with the window; left set, the flag would make a watch that is
  // created again ignore refusals.
  m_posted = false;
}

LRESULT CForcedUpgradeWatch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VORN_NOTIFY) {
    // The address is tested before it is read, and read only here, during the notification; the
    // posted message carries nothing of it.
    if (wParam == 0 && lParam != 0 && *reinterpret_cast<const int*>(lParam) == LOGIN_CODE_UPGRADE && !m_posted) {
      m_posted = true;
      PostMessage(kMsgForcedUpgrade, 0, 0);
    }
    return 0;
  }
  if (message == kMsgForcedUpgrade) {
    // Cleared before the callback, which may run a dialog: a login refused meanwhile can then post
    // again.
    m_posted = false;
    if (m_onForcedUpgrade) m_onForcedUpgrade();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CForcedUpgradeWatch& GetForcedUpgradeWatch() {
  static CForcedUpgradeWatch watch;
  return watch;
}

void RunLoginForcedUpgrade(CFrameMgr& frames) {
  GoxMainLog()(GOXLOG_INFO).Write("The login server refuses this version: forced upgrade");
  std::vector<VORN_UPDATE_ITEM> updates;
  // Offers are recorded before the prompt, so they are in the list when the user presses OK.
  if (VornGetUpdateInfo(updates) && !updates.empty()) frames.UpgradeInfoUpdate();
  // The server's message is read as an argument, before PromptForcedUpgrade logs out.
  PromptForcedUpgrade(LastLoginServerMessage(), [&frames](int option) { frames.UpgradeContinue(option); });
}
