/*
 * Runs the program's login connection: starting and stopping the login library, logging in and
 * out, and acting on the library's notices. Connect and HandleConn only send a login; its result
 * comes back as a window message to OnDataNotify, where ApplyLoginResult copies the login's values
 * into the user settings and passes keys and rights on. Notices of changed configuration queue
 * files that are downloaded one at a time. InitPre must come before InitPos, and TermPre before
 * TermPos. The thread started here waits for the product's other programs to close and shares the
 * upgrade flag under a mutex.
 */
#include "miratholm/session/MgrVorn.h"

#include "miratholm/session/ConfigChangeNotice.h"

#include <chrono>

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <sstream>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpRefresh.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/system/CAuthRecordMap.h"
#include "miratholm/common/system/HostInfo.h"
#include "miratholm/common/net/CHttpDownloadThread.h"
#include "miratholm/session/AppList.h"
#include "miratholm/session/ChangePwdDlg.h"
#include "miratholm/session/MgrDrix.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/VornServerList.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

#include <sys/stat.h>

#include <ctime>
#include <utime.h>

#include <filesystem>

namespace {
MgrVorn* g_module = nullptr;
// Set by ApplyLoginResult and not cleared in this module, so once a restart is due each later
// login reports it again.
bool g_restartNeeded = false;
// The message number, all 32 bits set, that ApplyLoginResult does not take over into the settings.
const DWORD kNoSeq = 4294967295u;

// Logs how long a step of the module took, at level 256.
class CStepTimeCost {
 public:
  explicit CStepTimeCost(const char* name) : m_name(name), m_start(GetTickCount()) {}
  ~CStepTimeCost() {
    // The subtraction is unsigned, so the difference stays right when the tick count wraps between
    // start and end.
    GoxMainLog()(GOXLOG_ALWAYS).Write("%s\t\tTimeCost: %d", m_name, static_cast<int>(GetTickCount() - m_start));
  }
  CStepTimeCost(const CStepTimeCost&) = delete;
  CStepTimeCost& operator=(const CStepTimeCost&) = delete;

 private:
  const char* m_name;
  DWORD m_start;
};

// An unanswered kind and an empty value both return an empty text; only ok tells them apart.
// ApplyLoginResult depends on that to keep old settings. The size 1023 leaves the zeroed last byte
// as terminator.
CString LoginInfo(int kind, BOOL* ok = nullptr) {
  char buf[1024] = "";
  BOOL got = VornGetLoginInfo(kind, buf, 1023);
  if (ok != nullptr) *ok = got;
  return got ? CString(buf) : CString();
}

CString ExtraValue(const char* name) {
  char buf[1024] = "";
  if (!VornGetUserExtraValue("", name, buf, 1023)) return CString();
  return buf;
}

// The machine's network adapters' hardware addresses as the login takes them: the texts of the
// address list joined with ";" (an error text in their place when the adapters cannot be read).
std::string MacAddresses() {
  CStringArray list;
  GetMacAddressList(&list);
  std::string out;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (i > 0) out += ";";
    out += list[i].GetString();
  }
  return out;
}

// Keeps empty parts: "a,,b" gives three, and an empty text gives one empty part. Callers that
// cannot use an empty part skip it themselves.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(sep, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// Reduces an address to its bare host for comparison: scheme, path, user part and port are cut and
// letters lowered, so "user@HOST:80/page" becomes "host".
std::string HostOfUrl(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = host.rfind('@');
  if (at != std::string::npos) host = host.substr(at + 1);
  size_t colon = host.rfind(':');
  // A closing bracket marks an IPv6 literal, whose colons do not introduce a port, so such a host
  // is left whole.
  if (colon != std::string::npos && host.find(']') == std::string::npos) host = host.substr(0, colon);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

// The text of a fixed-width record field.
std::string Field(const unsigned char* rec, size_t offset, size_t size) {
  const char* p = reinterpret_cast<const char*>(rec + offset);
  // A field filled to its full width has no terminator; strnlen keeps the read inside the field.
  return std::string(p, strnlen(p, size));
}
}  // namespace

MgrVorn* GetMgrVorn() { return g_module; }
// Neither constructor nor destructor touches this pointer, so whoever creates the module sets it
// and must reset it before the module goes.
void SetMgrVorn(MgrVorn* module) { g_module = module; }

BEGIN_MESSAGE_MAP(MgrVorn, CMgrBase)
  ON_MESSAGE(WM_VORN_NOTIFY, OnVornNotify)
  ON_MESSAGE(WM_DOWNLOAD_NOTIFY, OnDownloadNotify)
  ON_COMMAND_RANGE(1920, 1931, OnLibraryWindowCommand)
END_MESSAGE_MAP()

void MgrVorn::OnLibraryWindowCommand(UINT nID) {
  // Posted, so the library's window finishes its own command handling before the session acts on
  // it.
  if (CWnd* session = GetParent()) session->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

MgrVorn::MgrVorn() { m_strName = "MgrVorn"; }

MgrVorn::~MgrVorn() {
  // The waiting thread uses this object, and destroying a std::thread that is still joinable ends
  // the process, so it is joined first.
  EndWaitForOtherApps();
  m_configJobs.clear();
  m_pDownload.reset();
}

CString MgrVorn::LoadText(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

// Codes without a text of their own, such as 7, get 37047. OnDataNotify does not ask here for code
// 10, whose text comes from the library.
UINT MgrVorn::GetLoginErrorTextId(int code) {
  switch (code) {
    case 1: return 37048;
    case 2: return 37049;
    case 3: return 37050;
    case 4: return 37051;
    case 5: return 37052;
    case 6: return 37053;
    case 50: return 37210;
    case 98: return 37026;
    case 99: return 37054;
    case 100: return 37046;
    default: return 37047;
  }
}

// Codes 1 to 6, 10 and 50 are final, as another try would give the same answer; others such as 99
// may be tried again.
BOOL MgrVorn::IsRetryableCode(int code) {
  return !((code >= 1 && code <= 6) || code == 10 || code == 50);
}

BOOL MgrVorn::IsRestartNeeded() { return g_restartNeeded; }

int MgrVorn::GetUpgradeFlag() {
  // The window thread and the waiting thread both use the flag, so each access takes the lock.
  std::lock_guard<std::mutex> lock(m_upgradeMu);
  return m_nUpgrade;
}
void MgrVorn::SetUpgradeFlag(int v) {
  std::lock_guard<std::mutex> lock(m_upgradeMu);
  m_nUpgrade = v;
}

BOOL MgrVorn::InitPre(BOOL* pbContinue) {
  CStepTimeCost cost("MgrVorn InitPre");
  CString app = LoadText(10010), title = LoadText(10011);
  if (app.IsEmpty() || title.IsEmpty()) return FALSE;
  if (!VornInit(nullptr, app, title)) return FALSE;
  m_bLibraryUp = TRUE;
  // FALSE from the command-line step ends the start with success. The outcome is in pbContinue and
  // m_nCmdLineResult, and neither the data nor the servers are set up.
  if (!VornProcessCmdLine(::GetCommandLineA(), pbContinue, &m_nCmdLineResult)) return TRUE;
  ISessionHost* host = GetSessionHost();
  if (!VornInitData2(host->GetVersionText(), host->GetLocalAddressText(), FALSE, host->GetVersionText2()))
    return FALSE;
  if (m_pServerList != nullptr) {
    for (int i = 0; i < m_pServerList->GetCount(); ++i) {
      const VORN_HOST_INFO& e = m_pServerList->GetAt(i);
      // Host and path go in as one text joined by "//": host "h" and path "p" give "h//p". The
      // last argument of VornAddIP is 1 for a main server and 0 for a backup.
      std::string hostPath = std::string(e.szHost) + "//" + e.szPath;
      VornAddIP(hostPath.c_str(), &e, "", e.nBackup == 0 ? 1 : 0);
    }
  }
  return VornRegisterClassFactory();
}

BOOL MgrVorn::InitPos(CWnd* pParent) {
  CStepTimeCost cost("MgrVorn InitPos");
  // The base class must succeed first, because m_hWnd is the window that both calls below hand to
  // the library.
  if (!CMgrBase::InitPos(pParent)) return FALSE;
  VornSetNotify(m_hWnd);
  CString title = LoadText(10011);
  CString edition = GetSessionHost()->GetEditionIdentity();
  if (title.IsEmpty() || !VornPInit(m_hWnd, 1, title)) return FALSE;
  // Kept so that ReleaseRegistration can give the same number back; a negative value means not
  // registered.
  m_nRegId = VornGetNewID(edition);
  if (m_nRegId < 0 || !VornRegister(edition, m_nRegId)) return FALSE;
  RefreshServerList();
  m_nCurrentServer = 0;
  DWORD last = RegReadDword("Setting", "LastHostIdx", 0);
  const VORN_HOST_INFO* list = GetServers();
  // The remembered index counts only while it lies in the list and names a main server. With three
  // servers a stored 5 falls back to 0, and so does the index of a backup.
  if (m_nServerCount != 0 && last < static_cast<DWORD>(m_nServerCount) && list[last].nBackup == 0)
    m_nCurrentServer = static_cast<int>(last);
  GoxMainLog()(GOXLOG_INFO).Write("MgrVorn Serialize login data from Registry");
  // The library starts out with the values kept from earlier logins, before any new login has
  // answered.
  VornDefaultLogin(BuildLoginData());
  // The callbacks are static members, so this travels along as their context pointer.
  VornSetVersionInfoCallback(&MgrVorn::OnVersionInfo, this);
  VornSetConfigInfoCallback(&MgrVorn::OnConfigInfo, this);
  VornSetSysMsgInfoCallback(&MgrVorn::OnSysMsgInfo, this);
  CUserSettings& us = GetUserSettings();
  for (int option : {LOGIN_OPT_AUTOTRADE, LOGIN_OPT_ACTREPORT_AUTO, LOGIN_OPT_ACTREPORT_SOUND})
    VornSetUserInfo(option, std::to_string(us.GetLoginOption(option)).c_str());
  return TRUE;
}

BOOL MgrVorn::ReleaseRegistration() {
  if (m_nRegId < 0) return FALSE;
  const BOOL released = VornUnregister(GetSessionHost()->GetEditionIdentity(), m_nRegId);
  // Reset whatever the library answers, so a second call returns FALSE and does not unregister
  // twice.
  m_nRegId = -1;
  return released;
}

BOOL MgrVorn::TermPre() {
  if (m_bClosing) return TRUE;
  CStepTimeCost cost("MgrVorn TermPre");
  // The authorisation lists are saved before the logout, while the library can still supply them;
  // BuildLoginData reads them back at the next start.
  struct {
    int kind;
    const char* name;
  } kinds[] = {{2, "App"}, {0, "Exch"}, {1, "News"}};
  for (const auto& k : kinds) {
    unsigned char* records = nullptr;
    int count = 0;
    if (VornGetLoginInfoAuth(k.kind, &records, &count)) SaveAuthList(k.name, records, count);
    // The array belongs to this loop. It starts as null, so the delete is also right when the call
    // supplied nothing.
    delete[] records;
  }
  // A finished download reports through VornCall, so the queue and the running download are
  // dropped before the library is closed.
  m_configJobs.clear();
  m_pDownload.reset();
  VornLogout(nullptr);
  VornPFini();
  return CMgrBase::TermPre();
}

BOOL MgrVorn::TermPos() {
  if (m_bClosing) return TRUE;
  // The waiting thread calls VornApCount, so it must have ended before VornFini.
  EndWaitForOtherApps();
  CStepTimeCost cost("MgrVorn TermPos");
  if (m_bLibraryUp) {
    VornFiniData();
    VornFini();
    m_bLibraryUp = FALSE;
  }
  return CMgrBase::TermPos();
}

int MgrVorn::GetConnState() { return VornGetConnState(); }

void MgrVorn::SetConnState(int nState) {
  // An unchanged state returns at once, so the display is told only of real changes.
  if (nState == VornGetConnState()) return;
  VornSetConnState(nState);
  if (GetSessionHost()->GetSessionWnd() != nullptr) GetSessionHost()->ShowConnState(nState, CString());
}

namespace {

// Marks the login module busy for one login step; a step inside another keeps the mark.
class BusyStep {
 public:
  // exchange returns the previous mark. When Connect calls HandleConn, the inner step finds true
  // and restores true, and only the outer one sets the flag back to false.
  explicit BusyStep(std::atomic<bool>& flag) : m_flag(flag), m_was(flag.exchange(true)) {}
  ~BusyStep() { m_flag = m_was; }
  BusyStep(const BusyStep&) = delete;
  BusyStep& operator=(const BusyStep&) = delete;

 private:
  std::atomic<bool>& m_flag;
  bool m_was;
};

}  // namespace

BOOL MgrVorn::Connect(int bConnect, int nMode) {
  BusyStep busy(m_bBusy);
  ISessionHost* host = GetSessionHost();
  if (!bConnect) {
    // The question is asked only for mode 0 in a running login with a user present. "No" is the
    // default button, and choosing it leaves the session as it is.
    if (nMode == 0 && VornIsLogin() && !host->IsHeadless()) {
      CWnd* owner = host->GetFirstMainFrame();
      int answer = ::MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, LoadText(37024), LoadText(10011),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST);
      if (answer == IDNO) return FALSE;
    }
    // Read before the logout, which takes the login's order-routing information with it.
    BOOL routed = IsDrixConfigured();
    // The session is over from here: a login command that follows must open the login dialog, not
    // take the session for a running one and log it out again.
    SetConnState(0);
    VornLogout(m_hWnd);
    if (routed) ConnectOrderRouting(FALSE);
    return TRUE;
  }
  CUserSettings& us = GetUserSettings();
  // TRUE from here means the login was sent, not that it succeeded.
  if (nMode != 0) return HandleConn(us.m_strUserName, us.m_strPassword, nullptr, "");
  // The interactive login runs the login dialog, which the program's host opens.
  return FALSE;
}

BOOL MgrVorn::HandleConn(const CString& name, const CString& password, CWnd* pNotify, const char* extra) {
  BusyStep busy(m_bBusy);
  CString host, path;
  if (!GetCurrentServer(host, path)) {
    GoxMainLog()(GOXLOG_ERROR).Write("HandleConn: Active Vorn Server Error");
    return FALSE;
  }
  GoxMainLog()(GOXLOG_INFO).Write("** Login ** Vorn HandleConn: %s", pNotify != nullptr ? "UserAction Mode" : "Silence Mode");
  std::string macs = MacAddresses();
  GoxMainLog()(GOXLOG_INFO).Write("** Login ** Vorn HandleConn: MAC Address = %s", macs.c_str());
  // Without a window of the caller's, the answer comes to this module and so to OnDataNotify; with
  // one, the caller has to handle the result itself.
  HWND target = pNotify != nullptr ? pNotify->GetSafeHwnd() : m_hWnd;
  BOOL ok = VornLogin(target, name, password, host, path, extra != nullptr ? extra : "", macs.c_str());
  if (!ok) GoxMainLog()(GOXLOG_INFO).Write("** Login ** Vorn HandleConn: VornLogin() Failed");
  RegWriteText("Settings", "LastServer", host.GetString());
  RegWriteText("Settings", "LastPath", path.GetString());
  ApplyExchangeRights();
  return ok;
}

CString MgrVorn::GetLastErrorText() {
  char buf[1024] = "";
  VornLastError(buf, sizeof(buf));
  return buf;
}

// Index -1 stands for the default host with the fixed path "vornsvr". Any other index must lie in
// the list; if it does not, host and path stay untouched and the result is FALSE.
BOOL MgrVorn::GetCurrentServer(CString& host, CString& path) {
  if (m_nCurrentServer == -1) {
    host = m_strDefaultHost;
    path = "vornsvr";
    return !host.IsEmpty();
  }
  const VORN_HOST_INFO* list = GetServers();
  if (list == nullptr || m_nCurrentServer < 0 || m_nCurrentServer >= m_nServerCount) return FALSE;
  host = list[m_nCurrentServer].szHost;
  path = list[m_nCurrentServer].szPath;
  return TRUE;
}

BOOL MgrVorn::GetServerRecord(BYTE record[522]) {
  std::memset(record, 0, 522);
  const VORN_HOST_INFO* list = GetServers();
  if (list != nullptr && m_nServerCount > 0) {
    // An index outside the list, -1 included, takes the first server here; the default host is
    // used only when there is no list.
    int i = (m_nCurrentServer < 0 || m_nCurrentServer >= m_nServerCount) ? 0 : m_nCurrentServer;
    std::memcpy(record, &list[i], 522);
    return TRUE;
  }
  if (m_strDefaultHost.IsEmpty()) return FALSE;
  // The copy fills at most offsets 65 to 192, so the zeroed byte at 193 still ends a host of 128
  // characters before the path at 194.
  std::strncpy(reinterpret_cast<char*>(record + 65), m_strDefaultHost, 128);
  std::strcpy(reinterpret_cast<char*>(record + 194), "vornsvr");
  return TRUE;
}

// n counts from 1 over the backup servers only. With nBackup values 0, 1, 0, 1, n = 2 selects
// index 3; n = 0 or a number past the last backup returns FALSE and keeps the selection.
BOOL MgrVorn::SelectServer(int n) {
  const VORN_HOST_INFO* list = GetServers();
  int seen = 0;
  for (int i = 0; list != nullptr && i < m_nServerCount; ++i) {
    if (list[i].nBackup == 0) continue;
    if (++seen == n) {
      m_nCurrentServer = i;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL MgrVorn::RefreshServerList() {
  // The old list is let go and the count zeroed before the query, so a failed query leaves an
  // empty list, not a stale one.
  AttachBlock<VORN_HOST_INFO>(nullptr);
  m_nServerCount = 0;
  VORN_HOST_INFO* list = nullptr;
  int count = 0;
  BOOL ok = VornGetVornInfo(&list, &count);
  if (ok && list != nullptr) {
    AttachArrayBlock(list);
    m_nServerCount = count;
  }
  // A selection past the end of a shorter list goes back to 0, while -1, the default host, stays.
  if (m_nServerCount != 0 && m_nCurrentServer >= m_nServerCount) m_nCurrentServer = 0;
  return ok;
}

LRESULT MgrVorn::OnVornNotify(WPARAM wParam, LPARAM lParam) { return OnDataNotify(wParam, lParam); }

void MgrVorn::PostSessionCommand(UINT id) {
  HWND session = GetSessionHost()->GetSessionWnd();
  // Posted, so the command runs after the current notification has been dealt with, and a missing
  // session window drops it.
  if (session != nullptr) ::PostMessageA(session, WM_COMMAND, id, 0);
}

void MgrVorn::ReLogin() {
  GoxMainLog()(16).Write("Vorn Do ReLogin");
  ISessionHost* host = GetSessionHost();
  // Only a session that is not already at state 0 is logged out first; the new login follows
  // either way.
  if (host->GetSessionConnState() != 0) host->Logout(1);
  host->Relogin(1);
}

// Handles the library's notices by type. Cases that return are finished here; cases that break,
// the login result and the types read by VornGetNotify, leave their data in record and are then
// sent on to the stock managers. A closing module takes none.
LRESULT MgrVorn::OnDataNotify(WPARAM type, LPARAM data) {
  if (m_bClosing) return 0;
  ISessionHost* host = GetSessionHost();
  BYTE record[512] = {};
  LRESULT result = 0;
  switch (type) {
    case 0: {
      int code = static_cast<int>(data);
      GoxMainLog()(16).Write("Vorn Notify: Login result %d", code);
      if (code == LOGIN_CODE_IGNORED) return 0;
      if (code != 0) {
        // Mode 1 logs out without asking the user, who has no say in a login that was refused.
        Connect(FALSE, 1);
        SetConnState(0);
        if (m_pQuote != nullptr) m_pQuote->Connect(FALSE, 3);
        // Code 10 brings its own text from the library; if that is empty, the general text 37224
        // is shown in its place.
        CString text = code == 10 ? GetLastErrorText() : LoadText(GetLoginErrorTextId(code));
        if (code == 10 && text.IsEmpty()) text = LoadText(37224);
        if (host->GetSessionWnd() != nullptr) host->ShowPopupLogout(text);
        m_nPendingCode = code;
      } else {
        // ApplyLoginResult also returns 1 after ending a login without exchange rights, so
        // VornIsLogin has to confirm that the session still stands.
        if (ApplyLoginResult(nullptr, FALSE) == 1 && VornIsLogin()) {
          SetConnState(2);
          host->SetSessionConnState(2);
          if (m_pQuote != nullptr) m_pQuote->Connect(TRUE, 3);
          host->OnLoginApplied();
        }
      }
      // The receivers get the login code as the first four bytes of an otherwise zeroed record.
      std::memcpy(record, &code, sizeof(code));
      break;
    }
    case 1:
      GoxMainLog()(16).Write("Vorn Notify: Different session (DupUser)");
      // The same user logged in elsewhere. This session ends and does not log in again, or the two
      // would keep pushing each other out.
      host->Logout(1);
      SetConnState(0);
      if (host->GetSessionWnd() != nullptr) host->ShowPopupLogout(LoadText(37050));
      return 0;
    case 2:
    case 7:
      GoxMainLog()(16).Write(type == 2 ? "Vorn Notify: Different Authority" : "Vorn Notify: HalpKeyError");
      // Changed rights and a quote key error are both cured by a new login, which fetches fresh
      // values.
      ReLogin();
      return 0;
    case 4:
      GoxMainLog()(16).Write("Vorn Notify: Differnet Config");
      DiffConfig();
      return 0;
    case 5:
      GoxMainLog()(16).Write("Vorn Notify: Differnet Version");
      // The list is kept in a member because FindLatestUpdate searches it later; clearing it first
      // drops offers from an earlier notice.
      m_updates.clear();
      VornGetUpdateInfo(m_updates);
      if (m_pAppList != nullptr) ApplyUpdateOffers(*m_pAppList, m_updates);
      if (m_bVersionCheck) host->ShowUpgradeInfo();
      return 0;
    case 6:
      GoxMainLog()(16).Write("Vorn Notify: Differnet Message");
      DiffMessage();
      return 0;
    case 11:
      GoxMainLog()(16).Write("Vorn Notify: Offline");
      SetConnState(0);
      if (host->GetSessionWnd() != nullptr) {
        ::PostMessageA(host->GetSessionWnd(), 0x5AF, 0, 0);
        host->ShowPopupLogout(LoadText(37224));
      }
      return 1;
    default: {
      int got = -1;
      // For other types data is a handle that VornGetNotify turns into a record; a record whose
      // own type differs from the message's is dropped.
      if (!VornGetNotify(data, record, &got) || got != static_cast<int>(type)) return 0;
      if (type == 3) result = OnSystemCommand(record);
      break;
    }
  }
  // The program's stock manager and the trade API's one (for the trade windows) both hear it.
  CStockMgr2* trade = StockMgr();
  for (HWND target : {host->GetStockMgrWnd(), trade != nullptr ? trade->GetSafeHwnd() : nullptr}) {
    // Must be a send: record lives on this stack frame, and a posted pointer would outlive it.
    if (target != nullptr && ::IsWindow(target)) ::SendMessageA(target, WM_VORN_NOTIFY, type, reinterpret_cast<LPARAM>(record));
  }
  return result;
}

namespace {

std::function<void(const std::string&)>& ConfigChangeHandler() {
  // Built on first use, so a handler can be set at any time, even while other static objects are
  // being constructed.
  static std::function<void(const std::string&)> handler;
  return handler;
}

}  // namespace

void SetConfigChangeHandler(std::function<void(const std::string& text)> handler) {
  ConfigChangeHandler() = std::move(handler);
}

LRESULT MgrVorn::OnSystemCommand(const BYTE* record) {
  int command = 0;
  // The command number stands at offset 72 and its text fills the rest from 76, at most 436 bytes
  // and possibly without a terminator.
  std::memcpy(&command, record + 72, sizeof(command));
  std::string text(reinterpret_cast<const char*>(record + 76), strnlen(reinterpret_cast<const char*>(record + 76), 512 - 76));
  GoxMainLog()(16).Write("Vorn Notify: System command %d", command);
  ISessionHost* host = GetSessionHost();
  switch (command) {
    // Calls off a wait for other programs: the waiting thread sees 0 at its next pass and stops.
    case 1: SetUpgradeFlag(0); break;
    case 2:
      // The user is asked only when no wait is running and no main frame is open, and a "no"
      // changes nothing.
      if (!m_bWaiting.load() && host->GetFirstMainFrame() == nullptr) {
        CString question;
        question.Format(LoadText(35005), static_cast<LPCSTR>(LoadText(0xE000)));
        if (host->AskUser(question, MB_YESNO | MB_ICONQUESTION) == IDYES) {
          // Set before the thread starts, because the thread gives up when it reads 0. No wait is
          // running here, so StartWaitForOtherApps joins an old thread without clearing the flag.
          SetUpgradeFlag(1);
          StartWaitForOtherApps();
        }
      }
      break;
    case 3:
      // The login command is posted only while disconnected and with no login or modal dialog
      // open, so a second dialog cannot appear over the first.
      if (!host->IsLoginDialogOpen(TRUE) && !host->IsModalDialogOpen() && GetConnState() == 0) PostSessionCommand(1940);
      break;
    case 6: PostSessionCommand(1930); break;
    case 7: PostSessionCommand(1931); break;
    case 8: PostSessionCommand(1922); break;
    case 9: PostSessionCommand(1920); break;
    case 10: PostSessionCommand(1921); break;
    case 11:
    case 33: PostSessionCommand(1927); break;
    case 21: host->UpgradeContinue(2); break;
    case 22: host->RunServerCommand22(); break;
    case 32: PostSessionCommand(1911); break;
    case 19:
      if (ConfigChangeHandler()) ConfigChangeHandler()(text);
      break;
    case 34: host->SetActReportOptions(text.c_str()); break;
    case 35:
      // A server never sets the stored password: the command is refused and logged.
      GoxMainLog()(GOXLOG_ERROR).Write("Vorn Notify: refused a server command that sets the password");
      break;
    default: break;
  }
  return 0;
}

void MgrVorn::StartWaitForOtherApps() {
  EndWaitForOtherApps();
  // Read on the calling thread and captured by value, so the waiting thread does not have to ask
  // the host.
  const HWND session = GetSessionHost()->GetSessionWnd();
  // Marked before the thread runs, so a second command 2 arriving meanwhile already finds a wait
  // in progress.
  m_bWaiting = true;
  m_upgradeThread = std::thread([this, session] { WaitForOtherApps(session); });
}

void MgrVorn::WaitForOtherApps(HWND session) {
  // With the one-second pause this makes 31 checks over about half a minute, after which the
  // upgrade is given up.
  for (int pass = 0; pass < 31; ++pass) {
    // The last of the product's programs: the session closes so the upgrade can replace it.
    if (VornApCount("") < 2) {
      // Posted from the waiting thread: a send could block against EndWaitForOtherApps, which may
      // be joining this thread.
      if (session != nullptr) ::PostMessageA(session, WM_CLOSE, 0, 0);
      // The upgrade flag stays 1 on this path, and EndWaitForOtherApps no longer clears it, so it
      // still reads 1 after the session has closed.
      m_bWaiting = false;
      return;
    }
    if (GetUpgradeFlag() == 0) break;
    // A pause function, when set, replaces the sleep between two checks.
    if (m_upgradePause)
      m_upgradePause();
    else
      std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  // The flag is cleared before the mark. The other way round, a new wait could start in between
  // and have its own flag cleared by this thread.
  SetUpgradeFlag(0);
  m_bWaiting = false;
}

void MgrVorn::EndWaitForOtherApps() {
  // Returns at once when no thread was started or the last one was already joined, so repeated
  // calls do no harm.
  if (!m_upgradeThread.joinable()) return;
  // A wait still running ends at its next pass.
  if (m_bWaiting.load()) SetUpgradeFlag(0);
  m_upgradeThread.join();
}

// Takes over the result of a successful login: values into the settings, key and rights to the
// quote library, lists into the registry, then order routing and the data set. Returns 2 when the
// program must restart and 1 otherwise, also after it has ended a login that has no exchange
// rights. bSkip returns 1 and changes nothing.
int MgrVorn::ApplyLoginResult(CWnd* pOwner, BOOL bSkip) {
  if (bSkip) return 1;
  CUserSettings& us = GetUserSettings();
  struct {
    int kind;
    CString* field;
  } kinds[] = {{0, &us.m_strExchID},       {1, &us.m_strNewsID},     {2, &us.m_strAppID},
               {6, &us.m_strDefExch},      {7, &us.m_strDefExchPush}, {3, &us.m_strLastAuthTime},
               {9, &us.m_strUserIDFull},   {13, &us.m_strServerTime}, {14, &us.m_strAutoLogoutTime},
               {4, &us.m_strKey}};
  for (const auto& k : kinds) {
    BOOL ok = FALSE;
    CString v = LoginInfo(k.kind, &ok);
    // A kind the login does not answer keeps the value already stored.
    if (ok) *k.field = v;
  }
  BOOL ok = FALSE;
  CString seq = LoginInfo(8, &ok);
  if (ok) {
    unsigned long v = std::strtoul(seq, nullptr, 10);
    if (v != kNoSeq) us.m_nSysMsgSeq = us.m_nSysMsgSeqRecv = static_cast<int>(v);
  }
  CString exch = us.m_strExchID;
  exch.Trim();
  ISessionHost* host = GetSessionHost();
  // A login without any exchange is of no use, so it is ended here before keys or rights are
  // passed on.
  if (exch.IsEmpty()) {
    Connect(FALSE, 1);
    SetConnState(0);
    if (host->GetSessionWnd() != nullptr) host->ShowPopupLogout(LoadText(GetLoginErrorTextId(LOGIN_CODE_NO_RIGHTS)));
    m_nPendingCode = LOGIN_CODE_NO_RIGHTS;
    return 1;
  }
  HalpSetAuth(us.m_strKey, us.m_strExchID, us.m_strNewsID, us.m_strAppID);
  HalpMsgSetAuth(us.m_strKey);
  int minus = us.m_strServerTime.Find('-');
  if (minus >= 0) {
    std::string t = us.m_strServerTime.GetString();
    // The text holds two numbers around the first '-': "123-4" is passed on as 123 and 4. A text
    // without '-' leaves the server time unset.
    HalpSetServerTime(std::atoll(t.substr(0, minus).c_str()), std::atoi(t.substr(minus + 1).c_str()));
  }
  ApplyDetectTime();
  // The login's authorisation lists are kept (and their records put in the map) at once.
  for (const auto& [kindNo, name] : {std::pair<int, const char*>{0, "Exch"}, {1, "News"}, {2, "App"}}) {
    unsigned char* records = nullptr;
    int count = 0;
    if (VornGetLoginInfoAuth(kindNo, &records, &count)) {
      SaveAuthList(name, records, count);
      // Only the exchange list decides between real-time and closing quotes; the other two are
      // just kept.
      if (kindNo == 0) ApplyQuoteRights(records, count);
    }
    delete[] records;
  }
  ApplyExchangeRights();
  if (IsDrixConfigured()) ConnectOrderRouting(TRUE);
  CString dataSet = ExtraValue("DataSet");
  if (!dataSet.IsEmpty()) {
    std::string stored = RegReadText("Settings", "DataSet");
    bool isNew = stored.empty();
    // With nothing stored yet, the set to compare with is the text of resource 10018.
    if (isNew) stored = LoadText(10018).GetString();
    // Written before the comparison decides anything, so the next start finds the new set in each
    // case.
    RegWriteText("Settings", "DataSet", dataSet.GetString());
    if (stored != dataSet.GetString()) {
      // A set stored before cannot change under a running program. A first one differing from
      // the set the quote library started with is loaded by a data refresh now; a refresh that
      // cannot start leaves only a restart to load it.
      if (!isNew) {
        g_restartNeeded = true;
      } else {
        HalpSInfo info;
        VornGetHalpSInfo(info);
        // The refresh is closed at once: left open it would keep the login's data refresh
        // that follows from starting.
        if (HalpRefreshBegin(info.str[HalpSInfo::DB], GetUserSettings().m_strKey, dataSet))
          HalpRefreshEnd();
        else
          g_restartNeeded = true;
      }
    }
  }
  // With result 2, OnDataNotify does not mark the session connected or start the quotes.
  if (g_restartNeeded) {
    if (!host->IsHeadless()) {
      CWnd* owner = pOwner != nullptr ? pOwner : host->GetFirstMainFrame();
      ::MessageBoxA(owner != nullptr ? owner->GetSafeHwnd() : nullptr, LoadText(59347), LoadText(10011), MB_OK);
    }
    return 2;
  }
  return 1;
}

void MgrVorn::ConnectOrderRouting(BOOL bConnect) {
  if (MgrDrix* drix = GetMgrDrix()) drix->Connect(bConnect, 0);
  if (m_pMsg != nullptr) m_pMsg->Connect(bConnect, -1);
  // Only the end is reported here, since MgrDrix::Connect tells the host about a connect itself.
  if (!bConnect) GetSessionHost()->OnOrderRoutingDisconnected();
}

void MgrVorn::CompleteLogin() {
  // The same closing steps as after a login result in OnDataNotify, without connecting the quote
  // module.
  SetConnState(2);
  GetSessionHost()->SetSessionConnState(2);
  GetSessionHost()->OnLoginApplied();
}

// Writes the stored settings as the XML text handed to VornDefaultLogin: a Result/Data node with
// code 0, a child for each value, and the authorisation lists and help paths kept in the registry.
CString MgrVorn::BuildLoginData() {
  CUserSettings& us = GetUserSettings();
  pugi::xml_document doc;
  pugi::xml_node data = doc.append_child("Result").append_child("Data");
  data.append_attribute("Code") = 0;
  auto text = [&](const char* name, const char* value) { data.append_child(name).text() = value; };
  text("HalpKey", us.m_strKey);
  text("App", us.m_strAppID);
  text("Exch", us.m_strExchID);
  text("News", us.m_strNewsID);
  text("LastAuthTime", us.m_strLastAuthTime);
  text("DefExch", us.m_strDefExch);
  text("DefExchPush", us.m_strDefExchPush);
  text("UserIDFull", us.m_strUserIDFull);
  text("ServerTime", us.m_strServerTime);
  text("AutoLogoutTime", us.m_strAutoLogoutTime);
  for (const auto& [name, value] : us.m_extraValues) {
    // An element needs a name, and an empty value says nothing, so both are left out.
    if (name.empty() || value.empty()) continue;
    pugi::xml_node n = data.append_child(pugi::node_element);
    if (!n.set_name(name.c_str())) continue;
    n.text() = value.c_str();
  }
  HalpSInfo info;
  if (VornGetHalpSInfo(info)) {
    const char* names[] = {"HTMLServer", "DBServer", "RTServer", "RTServerPull", "RTPort"};
    for (int i = 0; i < 5; ++i)
      if (!info.str[i].IsEmpty()) text(names[i], info.str[i]);
  }
  if (!m_strSessionKey.IsEmpty()) text("SessionKey", m_strSessionKey);
  // A number of -1 is written as 4294967295, which ApplyLoginResult ignores if it ever comes back.
  data.append_child("SysMsgSeq").text() = static_cast<unsigned>(us.m_nSysMsgSeq);
  const char* attrs[] = {"ID", "StartDate", "EndDate", "Valid", "Substitute", "ExchTitle", "RealExch", "US_RT_SIGN"};
  for (const char* kind : {"App", "Exch", "News"}) {
    std::string stored = RegReadText("Settings", (std::string(kind) + "Auth").c_str());
    if (stored.empty()) continue;
    pugi::xml_node list = data.append_child((std::string(kind) + "Auth").c_str());
    // Reverses SaveAuthList: '#' parts the records and '&' their fields.
    for (const std::string& rec : Split(stored, '#')) {
      std::vector<std::string> fields = Split(rec, '&');
      // The first four fields are required and missing later ones become empty: "A&B&C&Y" gives ID
      // A, StartDate B, EndDate C, Valid Y and four empty attributes.
      if (fields.size() < 4) continue;
      pugi::xml_node e = list.append_child(kind);
      for (size_t i = 0; i < 8; ++i) e.append_attribute(attrs[i]) = i < fields.size() ? fields[i].c_str() : "";
    }
  }
  auto help = RegReadSection("HelpPath");
  if (!help.empty()) {
    pugi::xml_node site = data.append_child("HelpSite");
    for (const auto& [id, path] : help) {
      pugi::xml_node e = site.append_child("App");
      e.append_attribute("ID") = id.c_str();
      e.append_attribute("Help") = path.c_str();
    }
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str().c_str();
}

void MgrVorn::SaveHelpPaths(const std::map<std::string, std::string>& paths) {
  for (const auto& [id, path] : paths)
    if (!id.empty()) RegWriteText("HelpPath", id.c_str(), path);
}

// Stores a list of 412-byte records as one registry text named after its kind, and puts each
// record in the shared map. An empty list returns FALSE and keeps what was stored before.
BOOL MgrVorn::SaveAuthList(const CString& kind, const unsigned char* records, int count) {
  if (records == nullptr || count <= 0) return FALSE;
  std::string joined;
  for (int i = 0; i < count; ++i) {
    const unsigned char* r = records + static_cast<size_t>(i) * 412;
    int valid = 0;
    // The validity number is copied out byte by byte, as the buffer promises no alignment for an
    // int.
    std::memcpy(&valid, r + 84, sizeof(valid));
    // A copy of each record for the code that asks for one by its kind and id.
    auto* copy = static_cast<unsigned char*>(::operator new(kAuthRecordBytes));
    std::memcpy(copy, r, kAuthRecordBytes);
    // The map gets the copy, because the callers delete the record array right after this method.
    GetAuthRecordMap().Put(kind, CString(Field(r, 0, 65).c_str()), copy);
    if (i > 0) joined += "#";
    // The field offsets must stay in step with the record, whose last field ends at 347 + 65 =
    // 412, and their order with the attribute names in BuildLoginData.
    joined += Field(r, 0, 65) + "&" + Field(r, 65, 9) + "&" + Field(r, 74, 10) + "&" + (valid == 1 ? "Y" : "N") + "&" +
              Field(r, 88, 65) + "&" + Field(r, 153, 129) + "&" + Field(r, 282, 65) + "&" + Field(r, 347, 65);
  }
  if (!joined.empty()) RegWriteText("Settings", (std::string(kind.GetString()) + "Auth").c_str(), joined);
  return TRUE;
}

void MgrVorn::ApplyQuoteRights(const unsigned char* records, int count) {
  // Cleared first, so an exchange missing from the new login does not keep its old right.
  CExchAuthUtil::ClearRights();
  for (int i = 0; records != nullptr && i < count; ++i) {
    const unsigned char* r = records + static_cast<size_t>(i) * 412;
    int valid = 0;
    std::memcpy(&valid, r + 84, sizeof(valid));
    // The record's real exchange decides; its own id is used only when that field is empty.
    std::string exch = Field(r, 282, 65);
    if (exch.empty()) exch = Field(r, 0, 65);
    char* end = nullptr;
    const long id = std::strtol(exch.c_str(), &end, 10);
    // The code must be a whole number from 1 to 32767; "12x" or "0" skips the record.
    if (exch.empty() || *end != '\0' || id <= 0 || id > 0x7fff) continue;
    // A lapsed authorisation, or one whose sign does not say real time, leaves the exchange's
    // quotes at the previous close.
    const std::string sign = Field(r, 347, 65);
    const bool realTime = valid == 1 && (sign.empty() || strcasecmp(sign.c_str(), "RT") == 0);
    CExchAuthUtil::SetRight(static_cast<int>(id), realTime ? EXCH_RIGHT_RT : EXCH_RIGHT_EOD);
  }
}

// Builds a text of code and right for each exchange of the login. For "A,B", where only A has a
// right "x", the result is "A:x".
void MgrVorn::ApplyExchangeRights() {
  std::string exch = GetUserSettings().m_strExchID.GetString();
  CString trimmed = exch.c_str();
  trimmed.Trim();
  std::string list;
  if (!trimmed.IsEmpty()) {
    for (const std::string& code : Split(trimmed.GetString(), ',')) {
      if (code.empty()) continue;
      char buf[15] = "";
      if (!VornGetLoginInfo(28, buf, sizeof(buf), code.c_str()) || buf[0] == '\0') continue;
      if (!list.empty()) list += ";";
      list += code + ":" + buf;
    }
  }
  m_strExchangeRights = list.c_str();
  // The quote library takes the list on both sides; the RT channel only a list with entries.
  HalpSetExch(list.c_str());
  if (!list.empty()) HalpRTSetExch(list.c_str());
}

BOOL MgrVorn::ApplyDetectTime() {
  BOOL ok = FALSE;
  CString v = LoginInfo(27, &ok);
  // Without an answer the earlier detect time stays in force.
  if (ok) m_nDetectTime = std::atoi(v);
  RefreshHtmlHost();
  return TRUE;
}

CString MgrVorn::GetDataServiceServer() const {
  HalpSInfo info;
  return VornGetHalpSInfo(info) ? info.str[HalpSInfo::DB] : CString();
}

void MgrVorn::RefreshHtmlHost() {
  char buf[260] = "";
  if (VornGetHtmlHost(buf, sizeof(buf))) GetSessionHost()->SetHtmlHost(buf);
}

BOOL MgrVorn::SwitchServerGroup(BOOL bDefault, const char* current) {
  BOOL ok = bDefault ? VornServerGroupDefault() : VornServerGroupNext(current != nullptr ? current : "");
  // The new server group may name another HTML host, so the session host is told at once.
  if (ok) RefreshHtmlHost();
  return ok;
}

BOOL MgrVorn::RequestVersionCheck() {
  // Set before the request, because the version notice that answers it shows its offers only when
  // this flag is set.
  m_bVersionCheck = TRUE;
  return VornVersionCheck();
}

BOOL MgrVorn::RequestMessageCheck() {
  // Must come before the call: OnSysMsgInfo picks the message number by this flag, and DiffMessage
  // reads it to see whether the user asked.
  m_bMessageCheck = TRUE;
  return VornMessageCheck();
}

BOOL MgrVorn::ChangePassword(const CString& newPassword) { return VornChangePwd(newPassword, 1); }

BOOL MgrVorn::RunChangePasswordDialog() {
  ISessionHost* host = GetSessionHost();
  if (host->IsModalDialogOpen()) return FALSE;
  CUserSettings& us = GetUserSettings();
  CChangePwdDlg dlg(host->GetFirstMainFrame());
  dlg.m_strKnownOld = us.m_strPassword;
  // The new password replaces the stored one only after OK, so that later logins without a dialog
  // use it. The method returns TRUE after a cancel too, since the dialog did run.
  if (host->RunModal(&dlg) == IDOK) us.m_strPassword = dlg.m_strNew;
  return TRUE;
}

void MgrVorn::NotifyAppInitState(int state) {
  GetUserSettings().m_nAppInitialized = 1;
  VornAppInitState(state);
  VornCall("", -1, 20, "");
}

void MgrVorn::BuildPageRequestHeaders(CString& out, const CString& url) {
  ISessionHost* host = GetSessionHost();
  CUserSettings& us = GetUserSettings();
  std::string text = "Morv-VER: " + std::string(host->GetVersionText()) + "," + host->GetLanguage().GetString() + "," +
                     host->GetEditionIdentity().GetString() + "\r\n";
  text += "Morv-IP: " + std::string(host->GetLocalAddressText()) + "\r\n";
  text += "Morv-USER: " + std::string(us.m_strUserName) + "\r\n";
  char html[260] = "";
  // The session key goes only to the login's own HTML server. The two hosts are compared without
  // scheme, port or letter case, and a request to any other host gets the headers without the key.
  bool toHtmlServer = !url.IsEmpty() && VornGetHtmlHost(html, sizeof(html)) && html[0] != '\0' &&
                      HostOfUrl(url.GetString()) == HostOfUrl(html);
  if (toHtmlServer) text += "Halp-COOKIE: " + std::string(us.m_strKey) + "\r\n";
  // The empty line ends the header block and must stay last.
  text += "\r\n";
  out = text.c_str();
}

// The name comes from the server and is appended to the configuration folder, so it has to be a
// plain file name there. One leading backslash is allowed: "\a.xml" and "a.xml" pass, while
// "a\b.xml", "c:x" and a name containing ".." are refused.
BOOL MgrVorn::IsSafeConfigName(const std::string& name) {
  std::string n = !name.empty() && name[0] == '\\' ? name.substr(1) : name;
  if (n.empty() || n.size() > 128 || n == "." || n.find("..") != std::string::npos) return FALSE;
  for (unsigned char c : n)
    if (c < 0x20 || c == '/' || c == '\\' || c == ':') return FALSE;
  return TRUE;
}

std::string MgrVorn::GetConfigFolder() const {
  return m_strConfigFolder.empty() ? GetDataRoot() + "/Config" : m_strConfigFolder;
}

// Queues a download for each changed configuration file. An entry holds the file name, its time
// and its address in that order; one with fewer than four fields or no address is skipped.
void MgrVorn::DiffConfig() {
  std::vector<VORN_UPDATE_ITEM> list;
  VornGetUpdateInfo(list);
  CString host, path;
  GetCurrentServer(host, path);
  for (const VORN_UPDATE_ITEM& item : list) {
    for (const std::vector<CString>& e : item.entries) {
      if (e.size() < 4 || e[2].IsEmpty()) continue;
      std::string url = e[2].GetString();
      // An address that does not begin with "http:" is taken as a path below the current server:
      // path "p" and entry "/a.xml" ask that host for "/p/a.xml". Without a current server it
      // cannot be completed and is skipped.
      if (strncasecmp(url.c_str(), "http:", 5) != 0) {
        if (host.IsEmpty()) continue;
        url = "http://" + std::string(host) + "/" + std::string(path) + url;
      }
      std::string name = e[0].GetString();
      if (!IsSafeConfigName(name)) {
        GoxMainLog()(GOXLOG_ERROR).Write("DiffConfig: refused the file name of %s", item.strName.GetString());
        continue;
      }
      if (name[0] == '\\') name = name.substr(1);
      // The target uses the name without its backslash, but the job also keeps the name as
      // received, which is what gets reported back after the download.
      m_configJobs.push_back({url, GetConfigFolder() + "/" + name, item.strName.GetString(), e[0].GetString(),
                              e[1].GetString()});
    }
  }
  // A running download starts the next job itself when it ends, so the queue is set going only
  // when idle.
  if (m_pDownload == nullptr) StartNextConfigJob();
}

// Starts the first queued job that can be started and returns. A job that cannot is shown to the
// user and dropped, so one bad entry does not hold up the rest.
void MgrVorn::StartNextConfigJob() {
  m_pDownload.reset();
  while (!m_configJobs.empty()) {
    // OnDownloadNotify needs the job after it has left the queue, so it is kept in a member.
    m_currentJob = m_configJobs.front();
    m_configJobs.pop_front();
    std::error_code ec;
    std::filesystem::create_directories(GetConfigFolder(), ec);
    auto dl = std::make_unique<CHttpDownloadThread>();
    // The backup folder stands beside the configuration folder: for ".../Config" it is
    // ".../Backup".
    std::string backup = std::filesystem::path(GetConfigFolder()).parent_path().string() + "/Backup";
    dl->SetBackupFolder(backup.c_str());
    // Configuration files come in beside the session's other traffic: half the default rate.
    dl->SetRateLimit(5120);
    dl->SetNotifyWindow(m_hWnd);
    if (dl->SetJob(m_currentJob.url.c_str(), m_currentJob.target.c_str(), 0) && dl->OpenSession() && dl->Start()) {
      m_pDownload = std::move(dl);
      return;
    }
    GetSessionHost()->ShowPopup(0, CString(), CString((m_currentJob.target + "\n").c_str()) + LoadText(37031));
  }
}

LRESULT MgrVorn::OnDownloadNotify(WPARAM wParam, LPARAM) {
  if (wParam != DOWNLOAD_NOTIFY_DONE && wParam != DOWNLOAD_NOTIFY_FAILED) return 0;
  // A notice still in the message queue after the download was dropped, as TermPre does, is
  // ignored.
  if (m_pDownload == nullptr) return 0;
  bool ok = wParam == DOWNLOAD_NOTIFY_DONE;
  if (ok) {
    // The time the server gives is UTC+8 (YYYYMMDDhhmmss).
    std::tm tm{};
    if (m_currentJob.time.size() >= 14 &&
        std::sscanf(m_currentJob.time.c_str(), "%4d%2d%2d%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) == 6) {
      // tm counts years from 1900 and months from 0.
      tm.tm_year -= 1900;
      tm.tm_mon -= 1;
      // timegm reads the fields as UTC, so eight hours are taken off: 08:00 from the server is
      // 00:00 UTC. The file then carries the server's time, which OnConfigInfo reports later.
      std::time_t t = timegm(&tm) - 8 * 3600;
      utimbuf times{t, t};
      utime(m_currentJob.target.c_str(), &times);
    }
    VornCall("", -1, 19, (m_currentJob.item + "," + m_currentJob.name).c_str());
  }
  GetSessionHost()->ShowPopup(0, CString(), CString((m_currentJob.target + "\n").c_str()) + LoadText(ok ? 37037 : 37031));
  StartNextConfigJob();
  return 0;
}

CString MgrVorn::SysMessageLine(const CString& time, const CString& text) {
  std::string t = time.GetString(), m = text.GetString();
  std::string date;
  // Characters 4 to 11 of the time become "MM/DD hh:mm". The text must be longer than 14
  // characters; otherwise the date part stays empty.
  if (t.size() > 14) date = t.substr(4, 2) + "/" + t.substr(6, 2) + " " + t.substr(8, 2) + ":" + t.substr(10, 2);
  std::string more;
  if (m.size() > 24) {
    // A double-byte character is never cut in half.
    size_t cut = IsDBCSLeadByte(static_cast<BYTE>(m[23])) ? 25 : 24;
    m = m.substr(0, cut);
    more = "...";
  }
  return CString((date + " " + m + more + "\n").c_str());
}

void MgrVorn::DiffMessage() {
  BOOL requested = m_bMessageCheck;
  // Cleared at once, so one request by the user covers one answer only.
  m_bMessageCheck = FALSE;
  std::vector<VORN_UPDATE_ITEM> list;
  VornGetUpdateInfo(list);
  for (const VORN_UPDATE_ITEM& item : list) {
    if (item.strName != "SysMsgUpdate" || item.entries.empty()) continue;
    CString title, body;
    for (size_t i = 0; i < item.entries.size(); ++i) {
      const std::vector<CString>& e = item.entries[i];
      if (e.size() < 4) continue;
      if (i == 0) {
        std::string time = e[1].GetString();
        // A lone entry whose time ends in "-1" is such a message; with more entries the same
        // ending is treated as an ordinary line.
        if (time.size() >= 2 && time.compare(time.size() - 2, 2, "-1") == 0 && item.entries.size() == 1) {
          // A message of its own page: its link dialog, shown only when the user asked.
          if (requested) GetSessionHost()->ShowSysMsgLink(e[2]);
          return;
        }
        title = e[1];
      }
      body += SysMessageLine(e[1], e[0]);
    }
    // The first matching item is shown with all its lines, and any later one is left aside.
    GetSessionHost()->ShowPopup(2, title, body);
    return;
  }
}

// Finds the highest version offered for a name. The outputs are written only when something is
// found, and on equal versions the first entry stays.
BOOL MgrVorn::FindLatestUpdate(const CString& name, CString& version, CString& file, CString& url, CString& text) {
  CString best = "0.00";
  BOOL found = FALSE;
  for (const VORN_UPDATE_ITEM& item : m_updates) {
    if (item.strName != name) continue;
    for (const std::vector<CString>& e : item.entries) {
      if (e.size() < 4 || e[2].IsEmpty()) continue;
      // Versions are compared as text with '.' replaced by '0': "1.05" becomes "1005" and beats
      // the starting "0000". A version "0.00" is therefore never found.
      std::string a = e[1].GetString(), b = best.GetString();
      for (char& c : a)
        if (c == '.') c = '0';
      for (char& c : b)
        if (c == '.') c = '0';
      if (a <= b) continue;
      best = e[1];
      version = e[1];
      file = e[0];
      url = e[2];
      text = e[3];
      found = TRUE;
    }
  }
  return found;
}

BOOL MgrVorn::ConfirmSysMessage() { return VornMessageConfirm(static_cast<unsigned>(GetUserSettings().m_nSysMsgSeq)); }

// The library calls this with the module as context. It answers "version,language,key" for a known
// program and FALSE for an unknown one or while there is no program list.
BOOL MgrVorn::OnVersionInfo(void* context, LPCSTR name, CString& out) {
  auto* self = static_cast<MgrVorn*>(context);
  if (self == nullptr || self->m_pAppList == nullptr || name == nullptr) return FALSE;
  CAppItem* item = self->m_pAppList->FindByKey(name);
  if (item == nullptr) return FALSE;
  out.Format("%s,%s,%s", item->m_strVersion.GetString(), item->m_strLang.GetString(), item->m_strKey.GetString());
  return TRUE;
}

BOOL MgrVorn::OnConfigInfo(void* context, LPCSTR name, CString& out) {
  auto* self = static_cast<MgrVorn*>(context);
  if (self == nullptr || self->m_pAppList == nullptr || name == nullptr) return FALSE;
  for (const auto& [id, item] : self->m_pAppList->Items()) {
    if (item->m_strKey != name || item->m_strCfgFile.IsEmpty()) continue;
    std::string cfg = item->m_strCfgFile.GetString();
    // A leading backslash is dropped, as the folder and the slash are put in front; the check
    // above has made sure that cfg[0] exists.
    std::string path = self->m_pAppList->GetProgramFolder() + "/" + (cfg[0] == '\\' ? cfg.substr(1) : cfg);
    struct stat st {};
    // A file that cannot be found reports this fixed early time.
    char stamp[16] = "19701231235959";
    if (stat(path.c_str(), &st) == 0) {
      // Eight hours are added before formatting as UTC, which gives the UTC+8 clock that
      // OnDownloadNotify converts from.
      std::time_t t = st.st_mtime + 8 * 3600;
      std::tm tm{};
      gmtime_r(&t, &tm);
      std::strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &tm);
    }
    out.Format("%s,%s", item->m_strCfgFile.GetString(), stamp);
    return TRUE;
  }
  return FALSE;
}

BOOL MgrVorn::OnSysMsgInfo(void* context, LPCSTR, CString& out) {
  auto* self = static_cast<MgrVorn*>(context);
  const CUserSettings& us = GetUserSettings();
  // A check the user asked for reports m_nSysMsgSeq; otherwise the library gets the number last
  // received, also when there is no module.
  out.Format("%u", static_cast<unsigned>(self != nullptr && self->m_bMessageCheck ? us.m_nSysMsgSeq : us.m_nSysMsgSeqRecv));
  return TRUE;
}
