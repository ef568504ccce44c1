/*
 * Runs the quote library for the session: starts and ends it, connects its database and real-time
 * channels and reacts to what it reports. Status notifications fill error records and alive times,
 * which a one-second timer tests to move on to another server group or, when the groups are used
 * up, another data mode. Library events enter at OnQuoteMessage: XML messages are posted to the
 * window, while strategy and symbol-alert blocks are parsed on a task queue that posts its results
 * back. The steps pair up: TermPre undoes InitPos and Connect, and TermPos undoes InitPre.
 */
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/quote/SensorAlert.h"

#include <pugixml.hpp>

#include <any>
#include <cstdio>
#include <exception>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <sys/time.h>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpService.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/quote/CDataRefreshDlg.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "miratholm/session/quote/MgrDDE.h"
#include "miratholm/session/quote/StrategyMsg.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/session/MgrAlert.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

namespace {

// Holds the first CMgrHalp built. Later instances leave it alone, and the destructor clears it
// only when the instance destroyed is the one stored here.
CMgrHalp* g_module = nullptr;

constexpr UINT_PTR kReloginTimer = 1, kForceLogoutTimer = 2, kCheckTimer = 3;
// Spans in seconds, the unit of WallClock, for the tests in Rule.
constexpr double kSpan10 = 10, kSpan30 = 30, kSpan60 = 60;

// Logs the time a step took when the object goes out of scope, so early returns on failure are
// timed too. It keeps the name pointer without copying the text, so the text must outlive the
// object; the callers here pass literals.
class CStepTimeCost {
 public:
  explicit CStepTimeCost(const char* name) : m_name(name), m_start(GetTickCount()) {}
  ~CStepTimeCost() {
    // The unsigned subtraction stays right when the tick count wraps during the step: from
    // 0xFFFFFFF0 to 0x10 gives 32 ms.
    GoxMainLog()(GOXLOG_ALWAYS).Write("%s\t\tTimeCost: %d", m_name, static_cast<int>(GetTickCount() - m_start));
  }
  CStepTimeCost(const CStepTimeCost&) = delete;
  CStepTimeCost& operator=(const CStepTimeCost&) = delete;

 private:
  const char* m_name;
  DWORD m_start;
};

// The constructor hands this to m_clock. It is wall time, so Format can print the same values as
// local times, but differences between two readings shift when the system clock is set.
double WallClock() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

// Drops the fraction of a second and uses the local time zone. A result that does not fit the
// 64-byte buffer comes back as an empty text.
std::string Format(double t, const char* fmt) {
  time_t s = static_cast<time_t>(t);
  struct tm tm;
  localtime_r(&s, &tm);
  char buf[64];
  if (strftime(buf, sizeof buf, fmt, &tm) == 0) buf[0] = 0;
  return buf;
}

// Both tests are strict: with a span of 10, a = 110 and b = 100 gives false, while a = 110.5 gives
// true.
bool IsMoreThan(double a, double b, double span) { return a > b && a - b > span; }

const char* ModeName(int mode) {
  switch (mode) {
    case 1: return "Http Streamming";
    case 2: return "Http Pulling";
    case 3: return "Http Auto";
    default: return "Auto";
  }
}

// The data mode the user settings ask for (manual real-time mode and the proxy's RT option).
int ChooseDataMode(const CUserSettings& us) {
  // With m_nManualRT at 1 the proxy option decides: option 1 gives mode 1, option 0 gives mode 2,
  // another value gives 0. Mode 3 has no rule in IsNeedChangeServerGroup, so the check timer does
  // not switch away from it.
  if (us.m_nManualRT == 1) {
    if (us.m_proxy.m_nNonAutoRTOption == 1) return 1;
    if (us.m_proxy.m_nNonAutoRTOption == 0) return 2;
    return 0;
  }
  if (us.m_nManualRT == 2) return 3;
  return 0;
}

CString LoginInfo(int kind) {
  char buf[1024] = "";
  VornGetLoginInfo(kind, buf, sizeof buf);
  return CString(buf);
}

// A frame time "YYYYMMDD?HHMMSS...": later than another of the same form, date first.
bool IsLater(const CString& a, const CString& b) {
  // Both texts need at least 15 characters: 8 date digits, a separator and 6 time digits. A
  // shorter or empty text on either side gives false, so callers that must treat a missing time
  // differently test for it first. The fixed-width digits sort as text, and the separator at index
  // 8 is not compared.
  if (a.GetLength() <= 14 || b.GetLength() <= 14) return false;
  std::string x(a), y(b);
  int d = x.compare(0, 8, y, 0, 8);
  if (d != 0) return d > 0;
  return x.compare(9, 6, y, 9, 6) > 0;
}

// Reads a value of an RT message: an attribute of the root, else the text of its child.
std::string Value(const pugi::xml_node& root, const char* name) {
  // An attribute that exists wins even when its value is empty. With neither attribute nor child,
  // pugixml's null node yields an empty text, so callers need no separate test for a missing
  // value.
  if (pugi::xml_attribute a = root.attribute(name)) return a.value();
  return root.child(name).text().get();
}

std::string Trim(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
  // For a text of blanks alone both searches give npos, so the empty result is returned before e
  // is used.
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A UTF-8 text in the narrow code page cp (CP_ACP, 950 Big5 or 936 GB2312).
std::string Utf8ToCodePage(const std::string& utf8, UINT cp) {
  // The length -1 makes the count include the closing zero. When either conversion fails the input
  // is returned unchanged.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (n <= 0) return utf8;
  std::u16string w(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
  int m = WideCharToMultiByte(cp, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (m <= 0) return utf8;
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(cp, 0, w.c_str(), -1, out.data(), m, nullptr, nullptr);
  // Cuts off the closing zero that the conversion counted, which would otherwise stay inside the
  // std::string and spoil comparisons and joins.
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string Utf8ToLocal(const std::string& utf8) { return Utf8ToCodePage(utf8, CP_ACP); }

bool IEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Null until a CMgrHalp has been built, and again after that one is destroyed.
CMgrHalp* GetMgrHalp() { return g_module; }

BEGIN_MESSAGE_MAP(CMgrHalp, CMgrBase)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotifyMsg)
  ON_MESSAGE(WM_HALP_STRATEGY_EVENT, OnStrategyEventMsg)
  ON_MESSAGE(WM_HALP_RTMESSAGE, OnRTMessage)
  ON_MESSAGE(WM_HALP_STRATEGY_TEXT, OnStrategyText)
  ON_MESSAGE(WM_HALP_SYMBOL_ALERT, OnSymbolAlert)
  ON_MESSAGE(WM_HALP_MARKET_NOTICE, OnMarketNotice)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CMgrHalp::CMgrHalp() : m_exchSlots(), m_clock(WallClock) {
  m_strName = "MgrHalp";
  m_strLanguage = "TW";
  // Slot n - 1 belongs to exchange n. RegisterExchanges enlarges the array when a higher number is
  // configured.
  m_exchSlots.SetSize(12);
  SetAllTimes(Now());
  m_tCalcStart = Now();
  if (!g_module) {
    g_module = this;
    SetQuoteMessageSink(this);
  }
}

CMgrHalp::~CMgrHalp() {
  // The sources of events are cut off before the queue stops, because PostTask starts the queue
  // again for an event that still comes in.
  HalpRemoveMsgEvent(RelayQuoteMessage);
  if (g_module == this) {
    SetQuoteMessageSink(nullptr);
    g_module = nullptr;
  }
  StopWorker();
}

CString CMgrHalp::LoadText(UINT id) const {
  std::string_view s;
  // An id that is not found gives an empty text, which InitPre and InitPos take as a failure for
  // the texts the library needs.
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

void CMgrHalp::ShowConnState(int state) { GetSessionHost()->ShowConnState(state, CString()); }

void CMgrHalp::SetLanguage(const char* lang) {
  // A null or empty language falls back to "TW". The upper-case form matters because OnRTMessage
  // compares a message's language with it exactly.
  m_strLanguage = lang ? lang : "";
  m_strLanguage.MakeUpper();
  if (m_strLanguage.IsEmpty()) m_strLanguage = "TW";
}

// ---- Steps ---------------------------------------------------------------------------------

BOOL CMgrHalp::InitPre(BOOL* pContinue) {
  CStepTimeCost cost("MgrHalp InitPre");
  if (pContinue) *pContinue = TRUE;
  // The quote library starts under the application object; the session host gives its identity.
  ISessionHost* host = GetSessionHost();
  if (AfxGetApp() == nullptr || host == nullptr) return FALSE;
  // Loads the keys of instance messages already handled, so that OnRTMessage does not show them
  // again after a restart.
  CUserSettings::LoadSaveReadRTMessages(m_handledMessages, TRUE);
  const CString text1 = LoadText(10012), text2 = LoadText(10013);
  if (text1.IsEmpty() || text2.IsEmpty()) return FALSE;
  std::string folder;
  GetModuleFolder(folder);
  if (!HalpInit(AfxGetInstanceHandle(), folder.c_str(), text1, text2)) return FALSE;
  // The library may take the command line itself; then no data is started here.
  if (HalpProcessCmdLine(::GetCommandLineA(), pContinue, &m_nCmdLineResult) == 0) return TRUE;
  // A data set named in the registry wins over the one in the string resources.
  std::string dataSet = RegReadText("Settings", "DataSet");
  if (dataSet.empty()) dataSet = LoadText(10018).GetString();
  if (!HalpInitData(dataSet.c_str(), host->GetEditionIdentity(), m_strLanguage) || !HalpRegisterClassFactory())
    return FALSE;
  return TRUE;
}

BOOL CMgrHalp::InitPos(CWnd* pParent) {
  CStepTimeCost cost("MgrHalp InitPos");
  CMgrBase::InitPos(pParent);
  CString text = LoadText(10013);
  if (text.IsEmpty()) return FALSE;
  // The library is given this window's handle, so the window must exist by now; without one the
  // step fails.
  if (!m_hWnd || !HalpSInit(m_hWnd, 1, GetSessionHost()->GetEditionIdentity(), text, 3)) return FALSE;
  CUserSettings& us = GetUserSettings();
  HalpSetAuth(us.m_strKey, us.m_strExchID, us.m_strNewsID, us.m_strAppID);
  return TRUE;
}

BOOL CMgrHalp::TermPre() {
  CStepTimeCost cost("MgrHalp TermPre");
  // The exchanges and channels are released while the library session is still open, and HalpSFini
  // closes it afterwards. Connect(FALSE, 3) also removes the message relay, so the queue stopped
  // further down gets no new events from it.
  RegisterExchanges(FALSE);
  Connect(FALSE, 3);
  HalpSFini();
  if (m_hWnd) {
    for (UINT_PTR id : {kReloginTimer, kForceLogoutTimer, kCheckTimer}) KillTimer(id);
  }
  m_nReloginTimer = m_nForceLogoutTimer = 0;
  // Cleared outright, however many calls of StartCheckTimer were still open.
  m_nCheckTimerCount = 0;
  StopWorker();
  return CMgrBase::TermPre();
}

BOOL CMgrHalp::TermPos() {
  CStepTimeCost cost("MgrHalp TermPos");
  // The data layer ends before the library itself, the reverse of the order in InitPre.
  HalpFiniData();
  HalpFini();
  return CMgrBase::TermPos();
}

// ---- Channels ------------------------------------------------------------------------------

BOOL CMgrHalp::Connect(int nState, int nWhich) {
  // Bit 1 of nWhich stands for the real-time channel and bit 2 for the database, so 3 means both.
  // A disconnect drops the exchanges and the message relay even when it names one channel. The
  // relay returns with the next connect, the exchanges when SystemStatus sees code 100, 106 or
  // 108.
  if (!nState) {
    RegisterExchanges(FALSE);
    if (nWhich & 1) HalpRTDisconnect();
    if (nWhich & 2) HalpDBDisconnect();
    ShowConnState(HALPCONN_DOWN);
    SetConnState(HALPCONN_DOWN);
    HalpRemoveMsgEvent(RelayQuoteMessage);
    return TRUE;
  }
  // The symbol-alert records of the message events are filtered by the login's exchange rights.
  LoadExchAuthList();
  HalpAddMsgEvent(RelayQuoteMessage);
  // The addresses are read afresh at each connect, which is how a changed server group takes
  // effect in ReconnectAll.
  HalpSInfo info;
  VornGetHalpSInfo(info);
  ISessionHost* host = GetSessionHost();
  if (nWhich & 2) {
    if (!HalpDBConnect(info.str[HalpSInfo::DB])) {
      TellConnectFailure(37055);
      ShowConnState(HALPCONN_DOWN);
      SetConnState(HALPCONN_DOWN);
      return FALSE;
    }
  }
  if (nWhich & 1) {
    CString push = info.str[HalpSInfo::RT], pull = info.str[HalpSInfo::RT_PULL];
    int port = std::atoi(info.str[HalpSInfo::RT_PORT]);
    // Without a separate pull address, pulling uses the push host.
    if (pull.IsEmpty()) pull = push;
    CUserSettings& us = GetUserSettings();
    m_nDataMode = ChooseDataMode(us);
    // Brings the cycle index in line with the mode now in use, so that the next mode change steps
    // on from it. A mode that is not in m_cycle leaves the index where it was.
    for (size_t i = 0; i < m_cycle.size(); i++)
      if (m_cycle[i] == m_nDataMode) m_nCycleIndex = static_cast<int>(i);
    int version = m_nRTVersion;
    int forced = host->GetRTVersionOverride();
    // -1 means that the host does not override the version.
    if (forced != -1) {
      GoxMainLog()(GOXLOG_INFO).Write("RTVersion Change : %d to %d", version, forced);
      version = forced;
    }
    CString appId = host->GetEditionIdentity();
    GoxMainLog()(GOXLOG_INFO)
        .Write("RT Connect: [DataMode-%s] [Push-%s:%d] [Pull-%s] [RTVer-%d] [DetectTime-%d] [Version-%s]",
               ModeName(m_nDataMode), static_cast<const char*>(push), port, static_cast<const char*>(pull), version,
               m_nDetectTime, static_cast<const char*>(appId));
    GoxMainLog()(GOXLOG_INFO).Write("AP Version: [%s.%s] ", static_cast<const char*>(host->GetVersionText()), "0");
    ConnectionInfo ci;
    // The zero fill together with the "size - 1" limits keeps each text terminated, since strncpy
    // adds no zero when the source fills the space.
    std::memset(&ci, 0, sizeof ci);
    std::strncpy(ci.szPushHost, push, sizeof ci.szPushHost - 1);
    std::strncpy(ci.szPullAddr, pull, sizeof ci.szPullAddr - 1);
    ci.nPort = port;
    ci.nDataMode = m_nDataMode;
    ci.nRTVersion = version;
    ci.nDetectTime = m_nDetectTime;
    std::strncpy(ci.szAppVersion, host->GetVersionText(), sizeof ci.szAppVersion - 1);
    ci.nReserved = 0;
    std::strncpy(ci.szExtra, us.m_strTradeLoginExtra, sizeof ci.szExtra - 1);
    if (!HalpRTConnect(&ci)) {
      TellConnectFailure(37056);
      ShowConnState(HALPCONN_DOWN);
      SetConnState(HALPCONN_DOWN);
      return FALSE;
    }
  }
  // A success arms the failure note again.
  m_bToldConnectFailure = FALSE;
  // A successful call means only that connecting has begun. The state becomes alive in
  // SystemStatus, once the server reports 100, 106 or 108.
  ShowConnState(HALPCONN_CONNECTING);
  SetConnState(HALPCONN_CONNECTING);
  return TRUE;
}

void CMgrHalp::TellConnectFailure(UINT textId) {
  // Repeated failures show one note, the first, until a connect succeeds. This holds across both
  // channels: after a database failure, a real-time failure adds no second note.
  if (m_bToldConnectFailure) return;
  m_bToldConnectFailure = TRUE;
  GetSessionHost()->ShowStatusNote(LoadText(textId));
}

void CMgrHalp::RegisterExchanges(BOOL bOn) {
  if (!bOn) {
    for (INT_PTR i = 0; i < m_exchSlots.GetSize(); i++) {
      if (m_exchSlots[i].IsEmpty()) continue;
      int n = std::atoi(m_exchSlots[i]);
      if (n > 0) HalpRemoveExchange(n);
      m_exchSlots[i].Empty();
    }
    return;
  }
  CString list = GetUserSettings().m_strDefExchPush;
  // An empty setting leaves the exchanges already registered as they are.
  if (list.IsEmpty()) return;
  std::vector<std::string> tokens;
  std::string s(list);
  // Splits at the commas, keeping empty parts: "1,,3" gives "1", "" and "3". The empty part then
  // reads as 0 and is skipped below. Running up to and including s.size() takes in the last part,
  // which has no comma after it.
  for (size_t pos = 0; pos <= s.size();) {
    size_t end = s.find(',', pos);
    if (end == std::string::npos) end = s.size();
    tokens.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<std::string> kept;
  for (const std::string& t : tokens) {
    int n = std::atoi(t.c_str());
    if (n <= 0) continue;
    kept.push_back(t);
    if (m_exchSlots.GetSize() < n) m_exchSlots.SetSize(n);
    // An exchange whose slot is filled is not added again, so calling this on each alive status
    // costs nothing. A failed add leaves the slot empty and is tried again at the next call.
    if (m_exchSlots[n - 1].IsEmpty() && HalpAddExchange(n)) m_exchSlots[n - 1] = t.c_str();
  }
  // Removes what is registered but no longer listed: with slots 1, 2 and 3 filled and a new list
  // "1,3", exchange 2 goes.
  for (INT_PTR i = 0; i < m_exchSlots.GetSize(); i++) {
    if (m_exchSlots[i].IsEmpty()) continue;
    bool listed = false;
    for (const std::string& t : kept) listed = listed || t == static_cast<const char*>(m_exchSlots[i]);
    if (listed) continue;
    int n = std::atoi(m_exchSlots[i]);
    if (n > 0) HalpRemoveExchange(n);
    m_exchSlots[i].Empty();
  }
}

BOOL CMgrHalp::SetPullFreq(const char* exchanges, const char* frequencies) {
  if (!exchanges || !*exchanges || !frequencies || !*frequencies) return FALSE;
  std::string a(exchanges), b(frequencies);
  size_t pa = 0, pb = 0;
  // The two lists are paired by position and the walk ends with the shorter one. Exchanges "1,2,3"
  // with frequencies "5,10" set 1 to 5 and 2 to 10 and leave 3 untouched. A pair with an exchange
  // below 1 or a negative frequency is skipped, and the result is still TRUE.
  while (pa <= a.size() && pb <= b.size()) {
    size_t ea = a.find(',', pa), eb = b.find(',', pb);
    if (ea == std::string::npos) ea = a.size();
    if (eb == std::string::npos) eb = b.size();
    int exch = std::atoi(a.substr(pa, ea - pa).c_str()), freq = std::atoi(b.substr(pb, eb - pb).c_str());
    if (exch > 0 && freq >= 0) HalpSetPullFreq(exch, freq);
    pa = ea + 1;
    pb = eb + 1;
  }
  return TRUE;
}

CString CMgrHalp::LoadDefExch(const CString& folder) {
  // Used when there is no folder, the file cannot be loaded or it holds no Type nodes. Nodes
  // without an ID are skipped one by one and do not bring the fallback back.
  const char* fallback = "1,2,3,4,5,6,7,8,9";
  if (folder.IsEmpty()) return fallback;
  std::string path = std::string(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  pugi::xml_document doc;
  if (!doc.load_file((path + "DefExch.xml").c_str())) return fallback;
  pugi::xpath_node_set nodes = doc.select_nodes("//Result/Exchange/Type");
  if (nodes.empty()) return fallback;
  std::string out;
  for (const pugi::xpath_node& n : nodes) {
    std::string id = Trim(n.node().attribute("ID").value());
    if (id.empty()) continue;
    if (!out.empty()) out += ',';
    out += id;
  }
  return out.c_str();
}

CString CMgrHalp::LoadDefExch() const {
  std::string folder;
  GetModuleFolder(folder);
  // The module folder comes as a Windows path, while the file is opened by a native one.
  return LoadDefExch(folder.empty() ? CString() : CString(PosixPathFromWin(folder.c_str()).c_str()));
}

LRESULT CMgrHalp::OpenDataRefreshDialog(CWnd* pOwner) {
  ISessionHost* host = GetSessionHost();
  // One modal dialog at a time: the guard tells the user when another one is up.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(host->GetFirstMainFrame())) return 0;
  CDataRefreshDlg dlg(pOwner ? pOwner : host->GetFirstMainFrame());
  host->RunLoginDialog(&dlg);
  return 0;
}

// ---- Notifications -------------------------------------------------------------------------

LRESULT CMgrHalp::OnDataNotifyMsg(WPARAM wParam, LPARAM lParam) { return OnDataNotify(wParam, lParam); }

LRESULT CMgrHalp::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  // Once closing has begun, notifications are ignored before the record is fetched.
  if (m_bClosing) return 0;
  BYTE record[HALP_NOTIFY_SIZE] = {};
  int kind = -1;
  // lParam identifies the record to fetch, and its kind must agree with the one in the message. On
  // a mismatch nothing is passed on, because each kind lays out the record differently.
  if (!HalpGetNotify(lParam, record, &kind) || kind != static_cast<int>(wParam)) {
    GoxMainLog()(GOXLOG_INFO).Write("HalpGetNotify nNotifyType != (int)wParam");
    return 0;
  }
  if (kind == 48) {
    GoxMainLog()(GOXLOG_INFO).Write("HalpGetNotify HalpS_Invalid.");
    return 0;
  }
  // The quote service's listeners hear every notification first.
  goxHalpServiceFireUIEvent(kind, record);
  // The DDE server module takes every notification (it has nothing to serve them to here).
  if (MgrDDE* dde = GetMgrDde()) dde->OnDataNotify(wParam, reinterpret_cast<LPARAM>(record));
  // The alert manager evaluates the alerts of a changed quote.
  if (MgrAlert* alert = GetMgrAlert()) alert->OnDataNotify(wParam, reinterpret_cast<LPARAM>(record));
  ISessionHost* host = GetSessionHost();
  switch (kind) {
    case HALPS_STATUS:
      SystemStatus(record);
      break;
    case 2: {
      int32_t n;
      // Fields are copied out with memcpy because the record is a plain byte array with no
      // alignment promised.
      std::memcpy(&n, record, 4);
      GoxMainLog()(256).Write("CMgrHalp::OnDataNotify Count = %d ", n);
      break;
    }
    case 30: {
      // The record holds 8 date characters, one separator byte and 9 time characters from offset
      // 9. Each buffer is one byte larger than its copy, so the text stays terminated. This kind
      // returns at once and does not reach the trade windows or the stock manager.
      char date[9] = {}, time[10] = {};
      std::memcpy(date, record, 8);
      std::memcpy(time, record + 9, 9);
      GoxMainLog()(GOXLOG_INFO).Write("Command $HalpS_Relogin %s %s", date, time);
      ScheduleRelogin(date, time);
      return 1;
    }
    case 40:
      GoxMainLog()(GOXLOG_INFO).Write("Command $HalpS_DiffSession");
      host->Logout(1);
      if (host->GetSessionWnd()) {
        host->ShowPopupLogout(LoadText(37050));
        GoxMainLog()(GOXLOG_INFO).Write("DiffSession ShowPopupLogout");
      }
      break;
    case 47: {
      // The edition that shows no data-server warnings only passes them on.
      if (host && host->GetEditionIdentity() == "ZuredOV") break;
      // The type is a 16-bit value at offset 0, the parameter a 32-bit value at offset 4, and the
      // flag the byte at offset 8.
      int16_t type;
      int32_t param;
      std::memcpy(&type, record, 2);
      std::memcpy(&param, record + 4, 4);
      GoxMainLog()(16).Write("Received $HalpS_WarningMsg WarningType : %d Param : %d", type, param);
      if (host) host->ShowQuoteWarning(type, param, record[8] != 0 ? TRUE : FALSE);
      break;
    }
    default:
      break;
  }
  // The process-wide stock manager passes it on to the panes, the trade API's stock manager to
  // the trade windows. The symbol table's and the lists' kinds reach the program's manager
  // first, so the trade windows read them already brought up to date; every other kind reaches
  // the trade windows first.
  CStockMgr2* trade = StockMgr();
  HWND targets[2] = {host->GetStockMgrWnd(), trade != nullptr ? trade->GetSafeHwnd() : nullptr};
  const int k = static_cast<int>(wParam);
  // The program's manager stands first in the array. Kind 11 keeps that order, while kind 2 swaps
  // it so that the trade window is sent the message first.
  if (!(k == 1 || k == 11 || k == 13 || k == 14 || k == 36)) std::swap(targets[0], targets[1]);
  // SendMessage returns after the window has handled the message, which is why the address of the
  // local record can be passed. A posted message would be read after the array is gone.
  for (HWND target : targets)
    if (target != nullptr && ::IsWindow(target)) ::SendMessageA(target, WM_HALP_DATANOTIFY, wParam, reinterpret_cast<LPARAM>(record));
  return 0;
}

// ---- Health --------------------------------------------------------------------------------

CMgrHalp::ErrorRecord* CMgrHalp::Record(int code) {
  // Null means that the code is not counted as an error. Rule uses the result without testing it,
  // so each code in the error tables of IsNeedChangeServerGroup needs a case here.
  switch (code) {
    case 101: return &m_err101;
    case 102: return &m_err102;
    case 103: return &m_err103;
    case 107: return &m_err107;
    case 109: return &m_err109;
    default: return nullptr;
  }
}

void CMgrHalp::UpdateError(int code) {
  ErrorRecord* r = Record(code);
  if (!r) return;
  double now = Now();
  // The first error after a reset fixes both ends and later ones move only the end. Errors at 5, 8
  // and 12 seconds leave begin 5, end 12 and count 3.
  if (r->count == 0) r->begin = r->end = now;
  else r->end = now;
  r->count++;
  GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus Status %d: Begin=%s, End=%s, Count=%d", code,
                                  Format(r->begin, "%Y-%m-%d %H:%M:%S").c_str(),
                                  Format(r->end, "%Y-%m-%d %H:%M:%S").c_str(), r->count);
}

void CMgrHalp::SetAllTimes(double t) {
  // The counts stay as they are; ResetErrorCounts clears those, and a record with count 0 is
  // ignored by Rule whatever its times.
  for (ErrorRecord* r : {&m_err101, &m_err102, &m_err103, &m_err107, &m_err109}) r->begin = r->end = t;
  m_t100 = m_t106 = m_t108 = t;
}

void CMgrHalp::SystemStatus(const BYTE* record) {
  int32_t code;
  std::memcpy(&code, record, 4);
  m_nLastStatus = code;
  ISessionHost* host = GetSessionHost();
  switch (code) {
    case 100:
    case 106:
    case 108: {
      // The three alive codes share this path. They differ only in the time and the list they
      // update, which Rule reads according to the data mode.
      SetConnState(HALPCONN_ALIVE);
      host->ShowConnState(HALPCONN_ALIVE, CString());
      RegisterExchanges(TRUE);
      // Records that the real-time channel has worked. Until then status 102 makes the program
      // change how it connects, and ReconnectAll returns to the automatic mode.
      m_nRTAlive = 1;
      {
        int echo = 0, noDelay = 1;
        CString monitor;
        host->GetRTOptions(&echo, &noDelay, &monitor);
        HalpRTSetEcho(echo);
        HalpRTSetNoDelay(noDelay);
        HalpRTSetMonitorSymbol(monitor);
      }
      double now = Now();
      double& t = code == 100 ? m_t100 : code == 106 ? m_t106 : m_t108;
      std::vector<double>& first = code == 100 ? m_first100 : code == 106 ? m_first106 : m_first108;
      t = now;
      // The list keeps just the first alive time since InitCalcTime; Rule asks only whether it is
      // empty.
      if (first.empty()) first.push_back(now);
      // An alive channel ends the series of tries, so a later failure may go through the server
      // groups from the start again.
      m_nRetryCount = 0;
      GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus Status %d: m_tTime_%d = %s", code, code,
                                      Format(now, "%Y-%m-%d %H:%M:%S").c_str());
      break;
    }
    case 101:
    case 107:
    case 109:
      SetConnState(HALPCONN_CONNECTING);
      host->ShowConnState(HALPCONN_CONNECTING, CString());
      GoxMainLog()(GOXLOG_INFO).Write("CMgrHalp::SystemStatus Status %d and handle $ConnIngRTDB", code);
      UpdateError(code);
      break;
    case 102:
      UpdateError(code);
      // Before the channel has been alive once, 102 makes it reconnect in another mode. Setting
      // m_nManualRT to 1 lets ChooseDataMode follow the proxy option, giving mode 2 for option 0
      // and mode 1 for option 1. Only the real-time channel is reopened. After an alive status,
      // 102 just shows the connecting state.
      if (m_nRTAlive == 0) {
        SetConnState(HALPCONN_DOWN);
        Connect(FALSE, 1);
        GetUserSettings().m_nManualRT = 1;
        GoxMainLog()(GOXLOG_INFO).Write("## RT Connect: Change DataMode to Pull ##");
        Connect(TRUE, 1);
        SetConnState(HALPCONN_CONNECTING);
      } else {
        SetConnState(HALPCONN_CONNECTING);
        host->ShowConnState(HALPCONN_CONNECTING, CString());
        GoxMainLog()(GOXLOG_INFO).Write("MgrHalp::SystemStatus Status %d handle $ConnIngRTDB", code);
      }
      break;
    case 103:
      UpdateError(code);
      break;
    case 104: {
      // The group name is the rest of the record after the 4-byte code; the extra byte keeps it
      // terminated even when it fills the record.
      char group[HALP_NOTIFY_SIZE - 4 + 1] = {};
      std::memcpy(group, record + 4, HALP_NOTIFY_SIZE - 4);
      GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus %d Swap Server Group=%s", code, group);
      // The group "0" names no target and takes the same path as the check timer. Another value is
      // handed on as the group to change to.
      if (std::strcmp(group, "0") == 0) {
        SwitchNow();
      } else {
        m_bSwitching = 1;
        if (CServerGroupChangeSvc::GetInstance().ChangeServerGroup(false, group, true)) m_nRetryCount++;
        m_bSwitching = 0;
      }
      break;
    }
    case 105:
      host->PostPopupMessage(0, LoadText(38987), 0);
      break;
    // This code and 202, 203, 204 and 299 are logged only: they change neither the connection
    // state nor the error records.
    case 201: GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus 201 incorrect HalpKey"); break;
    case 202: GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus 202 incorrect client version"); break;
    case 203: GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus 203 sent alive frame error"); break;
    case 204: GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus server findobj error"); break;
    case 299: GoxMainLog()(GOXLOG_INFO).Write("MgrHalp SystemStatus 299 unknown error"); break;
    default: break;
  }
}

void CMgrHalp::SwitchNow() {
  // While this is set OnCheckTimer does nothing, so a timer message handled during the reconnect
  // cannot start a second switch.
  m_bSwitching = 1;
  HandleChangeServerGroupOrChangeDataMode();
  // Counts and times start afresh whether or not the switch succeeded. Otherwise the same old
  // errors would meet the rule again at the next tick, one second later.
  ResetErrorCounts();
  SetAllTimes(Now());
  m_bSwitching = 0;
}

void CMgrHalp::InitCalcTime() {
  double now = Now();
  SetAllTimes(now);
  m_tCalcStart = now;
  // Emptying the three lists and clearing the flag arms the login check of Rule again, which
  // measures from m_tCalcStart.
  m_first100.clear();
  m_first106.clear();
  m_first108.clear();
  m_bLoginCheckFired = 0;
  GoxMainLog()(GOXLOG_INFO).Write("CMgrHalp::InitCalcTime()");
}

void CMgrHalp::ResetErrorCounts() {
  for (ErrorRecord* r : {&m_err101, &m_err102, &m_err103, &m_err107, &m_err109}) r->count = 0;
}

void CMgrHalp::ResetSwitchState() {
  m_nRetryCount = 0;
  m_bSwitching = 0;
}

void CMgrHalp::StartCheckTimer() {
  // Setting a timer with an id already in use on the window replaces it, so a repeated start
  // restarts the one timer and does not add another.
  if (m_hWnd) SetTimer(kCheckTimer, 1000);
  m_nCheckTimerCount++;
}

void CMgrHalp::StopCheckTimer() {
  if (m_nCheckTimerCount <= 0) return;
  if (m_hWnd) KillTimer(kCheckTimer);
  m_nCheckTimerCount--;
}

void CMgrHalp::OnCheckTimer() {
  if (m_bSwitching || !IsNeedChangeServerGroup()) return;
  SwitchNow();
}

BOOL CMgrHalp::IsNeedChangeServerGroup() {
  // Each mode watches three error codes, the number the loop in Rule is fixed to. In the alive
  // tables the mode's own code stands first, followed by 100 where that counts as well.
  static const int kAuto[] = {101, 102, 103}, kPull[] = {101, 102, 107}, kStream[] = {101, 103, 109};
  static const int kAliveAuto[] = {100}, kAlivePull[] = {106, 100}, kAliveStream[] = {108, 100};
  switch (m_nDataMode) {
    case 0: return Rule("CMgrHalp::IsNeedChangeServerGroup_Auto()", kAliveAuto, 1, kAuto);
    case 2: return Rule("CMgrHalp::IsNeedChangeServerGroup_HttpPulling()", kAlivePull, 2, kPull);
    case 1: return Rule("CMgrHalp::IsNeedChangeServerGroup_HttpStreamming()", kAliveStream, 2, kStream);
    default: return FALSE;
  }
}

BOOL CMgrHalp::Rule(const char* name, const int* alive, int nAlive, const int* errors) {
  double now = Now();
  int firstCode = alive[0];
  // Login check: no alive status at all more than 10 seconds after m_tCalcStart. With a start at
  // 100, 110 is not enough and 111 is. It fires once, until InitCalcTime arms it again.
  if (!m_bLoginCheckFired && m_first100.empty() && m_first106.empty() && m_first108.empty() &&
      IsMoreThan(now, m_tCalcStart, kSpan10)) {
    m_bLoginCheckFired = 1;
    GoxMainLog()(GOXLOG_INFO).Write("%s condition: login > 10s no %d", name, firstCode);
    return TRUE;
  }
  // The error records are collected under the collector's own name in the log.
  std::string collector(name);
  const std::string rule = "IsNeedChangeServerGroup";
  // The name must contain the rule's text: find would otherwise return npos, and replace would
  // throw. The three callers pass such names.
  collector.replace(collector.find(rule), rule.size(), "CollectErrorTimesAndCount");
  std::vector<double> begins, ends;
  int errCnt = 0;
  for (int i = 0; i < 3; i++) {
    ErrorRecord* r = Record(errors[i]);
    errCnt += r->count;
    if (r->count <= 0) continue;
    begins.push_back(r->begin);
    ends.push_back(r->end);
    GoxMainLog()(GOXLOG_INFO).Write("%s t%d_Begin=%s, t%d_End=%s, ErrCnt%d = %d", collector.c_str(), errors[i],
                                    Format(r->begin, "%H:%M:%S").c_str(), errors[i],
                                    Format(r->end, "%H:%M:%S").c_str(), errors[i], r->count);
  }
  // Without errors there is nothing to judge, and the vectors read next would be empty.
  if (errCnt == 0) return FALSE;
  double tErrBegin = begins[0], tErrEnd = ends[0];
  for (double b : begins) tErrBegin = b < tErrBegin ? b : tErrBegin;
  for (double e : ends) tErrEnd = e > tErrEnd ? e : tErrEnd;
  // Errors from 100 to 105 with now at 112 give tErrDiff 5, the spread of the errors, and tSince
  // 12, the age of the first one.
  double tErrDiff = tErrEnd - tErrBegin, tSince = now - tErrBegin;
  double tFirst = firstCode == 100 ? m_t100 : firstCode == 106 ? m_t106 : m_t108;
  // Called only where a condition has been met, so the quiet ticks do not fill the log. The two
  // spans are cut to whole seconds: 12.7 is logged as 12.00s.
  auto detail = [&] {
    // The pulling and streaming rules name their own alive time before that of 100.
    std::string alive = "t" + std::to_string(firstCode) + "=" + Format(tFirst, "%H:%M:%S");
    if (nAlive > 1) alive += ", t100=" + Format(m_t100, "%H:%M:%S");
    GoxMainLog()(GOXLOG_INFO).Write(
        "%s tNow=%s, %s, tErrBegin=%s, tErrEnd=%s, tErrDiff=%.2fs, tTimeDiff(Now - Err)=%.2fs, errCnt=%d", name,
        Format(now, "%H:%M:%S").c_str(), alive.c_str(),
        Format(tErrBegin, "%H:%M:%S").c_str(), Format(tErrEnd, "%H:%M:%S").c_str(),
        static_cast<double>(static_cast<long long>(tErrDiff)), static_cast<double>(static_cast<long long>(tSince)),
        errCnt);
  };
  // Compares the last alive time with the first error. With tErrBegin at 100, an alive time of 111
  // meets the condition and 109 does not. An alive time before the first error does not count here
  // and is left to the tests below.
  if (IsMoreThan(tFirst, tErrBegin, kSpan10) || (nAlive > 1 && IsMoreThan(m_t100, tErrBegin, kSpan10))) {
    detail();
    GoxMainLog()(GOXLOG_INFO).Write(nAlive > 1 ? "%s condition: > 10s no %d or 100" : "%s condition: > 10s no %d",
                                    name, firstCode);
    return TRUE;
  }
  // Many errors in a short time: at least 15 while the first is less than 30 seconds old.
  if (errCnt >= 15 && tSince < kSpan30) {
    detail();
    GoxMainLog()(GOXLOG_INFO).Write("%s condition: >=%d errors within 30s", name, 15);
    return TRUE;
  }
  // Met when the errors are spread over more than 30 and at most 60 seconds, or when the last one
  // is over 30 seconds old. Errors from 100 to 135 meet the first part; a single error at 100
  // meets the second once now is past 130.
  if ((tErrDiff > kSpan30 && tErrDiff <= kSpan60) || IsMoreThan(now, tErrEnd, kSpan30)) {
    detail();
    GoxMainLog()(GOXLOG_INFO).Write("%s condition: errors after 30s", name);
    return TRUE;
  }
  return FALSE;
}

BOOL CMgrHalp::HandleChangeServerGroupOrChangeDataMode() {
  const char* p = "CMgrHalp::HandleChangeServerGroupOrChangeDataMode()";
  CServerGroupChangeSvc& svc = CServerGroupChangeSvc::GetInstance();
  int n = svc.GetServerGroupCount();
  GoxMainLog()(GOXLOG_INFO).Write("%s ServerGroupCount=%d", p, n);
  // With three groups, the counts 0 and 1 each try another group; at 2 the count goes back to 0
  // and the data mode changes instead. A failed group change leaves the count alone, so the next
  // call tries again. With a single group the mode changes at once.
  if (m_nRetryCount < n - 1) {
    GoxMainLog()(GOXLOG_INFO).Write("%s Trying next server group...", p);
    if (svc.ChangeServerGroup(false, CString(), true)) {
      m_nRetryCount++;
      GoxMainLog()(GOXLOG_INFO).Write("%s Server group changed successfully. RetryCount=%d", p, m_nRetryCount);
      return TRUE;
    }
    GoxMainLog()(GOXLOG_INFO).Write("%s Server group change failed.", p);
    return FALSE;
  }
  m_nRetryCount = 0;
  GoxMainLog()(GOXLOG_INFO).Write("%s All server groups tried. Switching data mode...", p);
  // Wraps at the end of the cycle: with three entries, index 2 is followed by 0. The cycle must
  // not be empty, as its size is the divisor.
  m_nCycleIndex = (m_nCycleIndex + 1) % static_cast<int>(m_cycle.size());
  int mode = m_cycle[static_cast<size_t>(m_nCycleIndex)];
  GoxMainLog()(GOXLOG_INFO).Write("%s Data mode switched to %d", p, mode);
  return HandleChangeDataMode(mode);
}

void CMgrHalp::ReconnectAll() {
  SetConnState(HALPCONN_DOWN);
  Connect(FALSE, 3);
  // If the channel has never been alive, the manual setting is dropped, including one made by the
  // 102 handling, and ChooseDataMode then yields mode 0.
  if (m_nRTAlive == 0) GetUserSettings().m_nManualRT = 0;
  Connect(TRUE, 3);
}

BOOL CMgrHalp::HandleChangeDataMode(int nMode) {
  m_bDataModeChanged = 1;
  CUserSettings& us = GetUserSettings();
  CProxySettings proxy;
  us.GetProxySettings(proxy);
  // Writes the mode in the form ChooseDataMode reads back: option 1 for mode 1 and option 0 for
  // mode 2. A mode outside 0 to 2 leaves the proxy settings as they were, but the channels are
  // still reconnected.
  if (nMode == 0) {
    proxy.m_nAutoRT = 1;
  } else if (nMode == 1) {
    proxy.m_nAutoRT = 0;
    proxy.m_nNonAutoRTOption = 1;
  } else if (nMode == 2) {
    proxy.m_nAutoRT = 0;
    proxy.m_nNonAutoRTOption = 0;
  }
  // Stored before the reconnect, since Connect chooses the mode from the settings.
  us.SetProxySettings(proxy);
  ReconnectAll();
  GoxMainLog()(GOXLOG_INFO).Write("CMgrHalp::HandleChangeDataMode handle $ConnIngRTDB");
  SetConnState(HALPCONN_CONNECTING);
  return TRUE;
}

BOOL CMgrHalp::HandleChangeServerGroup(BOOL bToDefault, const char* group) {
  CServerGroupChangeSvc& svc = CServerGroupChangeSvc::GetInstance();
  // Fetches the addresses at each call, so the same lambda shows the servers before and after the
  // switch.
  auto log = [&](const char* when) {
    HalpSInfo info;
    VornGetHalpSInfo(info);
    GoxMainLog()(GOXLOG_INFO).Write("CMgrHalp::HandleChangeServerGroup - %s Server: %s - Html[%s] DB[%s] RT[%s:%d] Pull[%s]",
                                    when, static_cast<const char*>(svc.CurrentServerGroupID()),
                                    static_cast<const char*>(info.str[HalpSInfo::HTML]),
                                    static_cast<const char*>(info.str[HalpSInfo::DB]),
                                    static_cast<const char*>(info.str[HalpSInfo::RT]),
                                    std::atoi(info.str[HalpSInfo::RT_PORT]),
                                    static_cast<const char*>(info.str[HalpSInfo::RT_PULL]));
  };
  log("Old");
  // On failure the running connection is left alone; the channels are dropped only after a group
  // has really been switched.
  if (!SwitchQuoteServerGroup(bToDefault, group)) {
    GoxMainLog()(GOXLOG_INFO).Write(
        "CMgrHalp::HandleChangeServerGroup - New Server: No Server Group to swap. Target Server ID: %s, All Server ID: %s",
        group ? group : "", static_cast<const char*>(LoginInfo(47)));
    return FALSE;
  }
  log("New");
  ReconnectAll();
  SetConnState(HALPCONN_CONNECTING);
  return TRUE;
}

// ---- RT messages ---------------------------------------------------------------------------

CString CMgrHalp::LoginTime() const {
  CString t = LoginInfo(13);
  // A text this long is taken to be in the frame-time form already and is returned as it is. For a
  // shorter one atoll stops at the hyphen, so "1000-25" reads as 1000 seconds. Zero or an
  // unreadable text gives an empty time.
  if (t.GetLength() > 14) return t;
  // The login server gives its clock as "seconds-part": the login time in the frame-time form.
  long long s = std::atoll(t);
  if (s <= 0) return CString();
  time_t tt = static_cast<time_t>(s);
  struct tm tm;
  localtime_r(&tt, &tm);
  char buf[32];
  strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

void CMgrHalp::ScheduleRelogin(const CString& date, const CString& time) {
  ISessionHost* host = GetSessionHost();
  // With the login dialog open or the session logged out there is nothing to log in again, so the
  // order is dropped and not kept for later.
  if (host->IsLoginDialogOpen(FALSE)) {
    GoxMainLog()(GOXLOG_INFO).Write("RT Message Relogin: User is in login dialog");
    return;
  }
  if (host->GetSessionConnState() == 0) {
    GoxMainLog()(GOXLOG_INFO).Write("RT Message Relogin: User is logout-status");
    return;
  }
  CString login = LoginTime();
  if (login.GetLength() > 14) {
    CString order = date + "-" + time;
    // An order older than the current login has been met by that login. Equal times still pass, as
    // IsLater is strict, and without a usable login time the order is carried out.
    if (IsLater(login, order)) return;
  }
  // One relogin can wait at a time; OnTimer clears the id when it runs.
  if (m_nReloginTimer) return;
  // Gives a delay of 0 to 59999 ms that differs from client to client: a tick count of 125000
  // gives 5000 ms.
  UINT delay = GetTickCount() % 60000;
  GoxMainLog()(GOXLOG_INFO).Write("RT Message Relogin Before-Perform: Exec After %d (FrameTime: %s %s)",
                                  static_cast<int>(delay), static_cast<const char*>(date),
                                  static_cast<const char*>(time));
  m_nReloginTimer = m_hWnd ? SetTimer(kReloginTimer, delay) : kReloginTimer;
}

LRESULT CMgrHalp::OnRTMessage(WPARAM wParam, LPARAM lParam) {
  void* block = reinterpret_cast<void*>(wParam);
  if (!block) return 1;
  m_nRTMessages++;
  std::string text(static_cast<const char*>(block), lParam > 0 ? static_cast<size_t>(lParam) : 0);
  // The message owns the block, so it is copied and freed before the parsing, and none of the
  // returns below has to care for it.
  FreeQuoteMessageBlock(block);
  if (text.empty()) return 1;
  pugi::xml_document doc;
  pugi::xml_node root;
  bool v2 = false;
  // A local code-page message with the root "Msg", else a UTF-8 "RTMsg2" message.
  // The local code page's bytes pass through the parser unchanged (its UTF-8 mode does not check).
  if (doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) && doc.child("Msg")) {
    root = doc.child("Msg");
  } else if (doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8) &&
             doc.child("RTMsg2")) {
    root = doc.child("RTMsg2");
    v2 = true;
  } else {
    return 1;
  }
  int type = std::atoi(Value(root, "Type").c_str());
  std::string lang = Trim(Value(root, "Lang"));
  if (lang.empty()) lang = "TW";
  std::string appId = Value(root, "AppID"), id = Value(root, "ID");
  int idType = root.child("ID").attribute("Type").as_int(0);
  std::string identity(GetSessionHost()->GetEditionIdentity());
  // The edition must match exactly, letter case included, before the kind of addressee is looked
  // at.
  if (appId != identity) return 1;
  std::string user(GetUserSettings().m_strUserIDFull);
  bool target = false;
  switch (idType) {
    // The test above has already settled this, so ID type 1 reaches each user of the edition.
    case 1: target = IEquals(appId, identity); break;
    case 2: target = IEquals(id, user); break;
    // The ID is a prefix of the user's, without regard to case: "AB" reaches a user "ab123".
    case 3: target = user.size() >= id.size() && IEquals(user.substr(0, id.size()), id); break;
    default: target = false; break;  // 4 and 5 need an edition tag, which this program has not
  }
  if (!target) return 1;
  CString frameTime = Value(root, "FrameTime").c_str();
  CString login = LoginTime();
  switch (type) {
    case 1: {
      // An order from before the current login is ignored, so it does not log out a user who has
      // logged in again since. IsLater also turns down a message with no usable time.
      if (!IsLater(frameTime, login)) break;
      GoxMainLog()(256).Write("RT Message: MsgType(%d) AppID(%s) IDType(%d) ID(%s)", type, appId.c_str(), idType,
                              id.c_str());
      CString last = CUserSettings::LoadSaveForceLogout(nullptr);
      GoxMainLog()(GOXLOG_INFO).Write("RT Message ForceLogout Receive: FrameTime %s (Last Handled [%s])",
                                      static_cast<const char*>(frameTime), static_cast<const char*>(last));
      if (!last.IsEmpty() && !IsLater(frameTime, last)) break;
      // Saved before the timer is set, so the same order received again, even by a later run,
      // counts as handled.
      CUserSettings::LoadSaveForceLogout(frameTime);
      if (m_nForceLogoutTimer) break;
      // The "Msg" form is already in the local code page, so only the UTF-8 form is converted.
      m_strForceLogoutText = (v2 ? Utf8ToLocal(Value(root, "Text")) : Value(root, "Text")).c_str();
      UINT delay = GetTickCount() % 60000;
      GoxMainLog()(GOXLOG_INFO).Write("RT Message ForceLogout Before-Perform: Exec After %d", static_cast<int>(delay));
      m_nForceLogoutTimer = m_hWnd ? SetTimer(kForceLogoutTimer, delay) : kForceLogoutTimer;
      break;
    }
    case 2:
      // Takes the date and time around the separator at index 8; ScheduleRelogin joins them again
      // with a hyphen.
      if (frameTime.GetLength() > 14) ScheduleRelogin(frameTime.Left(8), frameTime.Mid(9, 6));
      break;
    case 3: {
      // Instance messages come only in the UTF-8 form, in the module's language.
      if (!v2 || lang != std::string(m_strLanguage)) break;
      // An instance message is written for one language: its texts are Big5 for "TW" and
      // GB2312 for any other, whatever the machine's own code page.
      const UINT textCp = lang == "TW" ? 950 : 936;
      auto textOf = [&root, textCp](const char* name) { return Utf8ToCodePage(Value(root, name), textCp); };
      std::string date = Trim(textOf("Date")), source = Trim(textOf("SourceID"));
      DWORD seq = static_cast<DWORD>(std::strtoul(Value(root, "SeqNo").c_str(), nullptr, 10));
      struct tm tm = {};
      // The length and hyphen are checked first because sscanf alone would accept shorter numbers.
      // All six fields must be read.
      if (date.size() != 15 || date[8] != '-' ||
          std::sscanf(date.c_str(), "%4d%2d%2d-%2d%2d%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                      &tm.tm_min, &tm.tm_sec) != 6)
        break;
      // struct tm counts years from 1900 and months from 0. The -1 lets mktime work out whether
      // daylight saving time applies.
      tm.tm_year -= 1900;
      tm.tm_mon -= 1;
      tm.tm_isdst = -1;
      time_t when = mktime(&tm);
      // Messages more than five days old, 432000 seconds, are dropped, as are dates mktime cannot
      // convert.
      if (when == static_cast<time_t>(-1) || std::time(nullptr) - when > 5 * 86400) break;
      std::string src = source.empty() ? "DOzovMSG" : source;
      CString key;
      // Time, sequence number and source together identify a message, so one that is sent again is
      // found in the list and skipped.
      key.Format("%d %d %s", static_cast<int>(when), static_cast<int>(seq), src.c_str());
      if (m_handledMessages.Find(key) != nullptr) break;
      m_handledMessages.AddTail(key);
      GoxMainLog()(256).Write("RT Message: MsgType(%d) AppID(%s) IDType(%d) ID(%s)", type, appId.c_str(), idType,
                              id.c_str());
      GoxMainLog()(16).Write("RT Message: Instance Message Seq(%u) Date(%s) Source(%s)", static_cast<unsigned>(seq),
                             date.c_str(), source.c_str());
      CUserSettings::LoadSaveReadRTMessages(m_handledMessages, FALSE);
      CUserSettings& us = GetUserSettings();
      if (!source.empty()) {
        // Called with 0xFFFFFFFF the function serves as a read here. The number is written only
        // when the new one is higher, so a late message with a lower number does not set it back.
        if (CUserSettings::LoadSaveRTMessageFlag(source.c_str(), 0xFFFFFFFFu) < seq)
          CUserSettings::LoadSaveRTMessageFlag(source.c_str(), seq);
      } else if (us.m_nSysMsgSeq < static_cast<int>(seq) && seq != 0xFFFFFFFFu) {
        us.m_nSysMsgSeq = static_cast<int>(seq);
      }
      // The text with "\r\n" line ends.
      std::string text = textOf("Text"), crlf;
      for (size_t i = 0; i < text.size(); i++) {
        // Adds "\r" only where it is absent: "a\nb" becomes "a\r\nb", while "a\r\nb" stays the
        // same.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
        crlf += text[i];
      }
      m_nInstanceMessages++;
      std::string title = Trim(textOf("Title"));
      m_strLastInstanceText = (title + "\r\n" + crlf).c_str();
      // The host keeps the message in the message history and shows it in the message pop-up.
      CString link;
      link.Format("%s,%s,%s", src.c_str(), date.c_str(), Trim(textOf("Url")).c_str());
      GetSessionHost()->ShowMessagePopup(title.c_str(), crlf.c_str(), link);
      break;
    }
    case 4: {
      if (!IsLater(frameTime, login)) break;
      // The last order carried out is kept with the user's settings: a run started again does
      // not carry out an order it already followed.
      CString last = CUserSettings::LoadSaveGroupServerFrameTime(nullptr);
      if (!last.IsEmpty() && !IsLater(frameTime, last)) break;
      // Saved before the switch is tried, so a switch that fails is not repeated by the same
      // message.
      CUserSettings::LoadSaveGroupServerFrameTime(frameTime);
      std::string group = Value(root, "ServerGroup");
      GoxMainLog()(GOXLOG_INFO).Write("RT Message Force Change Server Group: FrameTime [%s] ServerGroup [%s]",
                                      static_cast<const char*>(frameTime), group.c_str());
      // An empty group asks for the default one.
      HandleChangeServerGroup(group.empty(), group.c_str());
      break;
    }
    default:
      break;
  }
  return 1;
}

void CMgrHalp::OnTimer(UINT_PTR nIDEvent) {
  ISessionHost* host = GetSessionHost();
  if (nIDEvent == kReloginTimer) {
    // Windows timers repeat until they are killed, so this makes the order run once. Clearing the
    // id lets ScheduleRelogin accept the next one.
    if (m_hWnd) KillTimer(kReloginTimer);
    m_nReloginTimer = 0;
    if (host->GetSessionConnState() != 0) host->Logout(1);
    host->Relogin(1);
    GoxMainLog()(GOXLOG_INFO).Write("RT Message Relogin After-Perform");
  } else if (nIDEvent == kForceLogoutTimer) {
    if (m_hWnd) KillTimer(kForceLogoutTimer);
    m_nForceLogoutTimer = 0;
    host->Logout(1);
    if (host->GetSessionWnd()) host->ShowPopupLogout(m_strForceLogoutText);
    GoxMainLog()(GOXLOG_INFO).Write("RT Message ForceLogout After-Perform: %s",
                                    static_cast<const char*>(m_strForceLogoutText));
  } else if (nIDEvent == kCheckTimer) {
    OnCheckTimer();
  }
}

int CMgrHalp::OnQuoteMessage(int nType, void* pBlock, int nSize) {
  // Each path settles who frees the block: the task for types 1 and 2, OnRTMessage once a type 0
  // message is posted. In the remaining cases, such as an unknown type, no window, a size below 1
  // or a failed post, it is freed here.
  if (nType == 1) return OnStrategyEvent(pBlock, nSize);
  if (nType == 2) return OnSymbolAlertEvent(pBlock, nSize);
  if (nType != 0 || !m_hWnd || nSize <= 0 ||
      !::PostMessageA(m_hWnd, WM_HALP_RTMESSAGE, reinterpret_cast<WPARAM>(pBlock), nSize))
    FreeQuoteMessageBlock(pBlock);
  return 1;
}

// ---- Strategy-store and symbol-alert events ------------------------------------------------

void CMgrHalp::PostTask(std::function<void()> task) {
  // The worker starts with the first event (and again after a stop).
  m_tasks.Start();
  m_tasks.Post(task);
}

void CMgrHalp::StopWorker() { m_tasks.Stop(); }

// The block goes with the task: a task dropped unrun frees it as well.
int CMgrHalp::OnStrategyEvent(void* pBlock, int nSize) {
  // std::function needs a task that can be copied, which a unique_ptr in the capture would
  // prevent. The shared pointer frees the block through its deleter when the last copy of the task
  // goes.
  std::shared_ptr<void> block(pBlock, FreeQuoteMessageBlock);
  PostTask([this, block, nSize] {
    try {
      ReadStrategyEvent(static_cast<const BYTE*>(block.get()), nSize);
    } catch (const std::exception&) {
      // A payload that cannot be read is dropped.
    }
  });
  return 1;
}

LRESULT CMgrHalp::OnStrategyEventMsg(WPARAM wParam, LPARAM lParam) {
  void* block = reinterpret_cast<void*>(wParam);
  if (!block) return 0;
  // Without a usable size there is nothing to read, but the block has come with the message and
  // must still be freed.
  if (lParam <= 0) {
    FreeQuoteMessageBlock(block);
    return 0;
  }
  return OnStrategyEvent(block, static_cast<int>(lParam));
}

int CMgrHalp::OnSymbolAlertEvent(void* pBlock, int nSize) {
  std::shared_ptr<void> block(pBlock, FreeQuoteMessageBlock);
  PostTask([this, block, nSize] {
    try {
      ReadSymbolAlertEvent(static_cast<const BYTE*>(block.get()), nSize);
    } catch (const std::exception&) {
      // A payload that cannot be read is dropped.
    }
  });
  return 1;
}

void CMgrHalp::ReadStrategyEvent(const BYTE* pBlock, int nSize) {
  // The block holds 3 digits for the type, a 4-byte header length, the header and then the text,
  // so 7 bytes is the least that can be read.
  if (!pBlock || nSize < 7) return;
  const int type = std::atoi(std::string(reinterpret_cast<const char*>(pBlock), 3).c_str());
  int32_t header = 0;
  std::memcpy(&header, pBlock + 3, 4);
  // Bounds the header against what is left: in a block of 100 bytes it may take at most 93.
  // Subtracting from nSize avoids the overflow that adding 7 to a huge header would risk.
  if (header < 0 || header > nSize - 7) return;  // a damaged event is dropped
  const char* text = reinterpret_cast<const char*>(pBlock) + 7 + header;
  // Limits strnlen, so a text with no closing zero ends with the block.
  const size_t room = static_cast<size_t>(nSize - 7 - header);
  const CString local(Utf8ToAcp(std::string_view(text, strnlen(text, room))).c_str());
  std::shared_ptr<CBrylMsgBase> item = CreateAlertCenterDataItem(local, type);
  const std::any value = item->GetData();
  if (type == 2) {
    // The pointer form of any_cast gives null for a value of another type instead of throwing,
    // hence the test that follows.
    const auto* parsed = std::any_cast<StrategyStoreData::Value>(&value);
    if (parsed && parsed->first == 3 && m_hWnd) {
      // The window handles the message after this function has returned, so the text travels as a
      // heap copy. OnStrategyText takes it over, and a failed post deletes it here.
      auto* copy = new CString(local);
      if (!::PostMessageA(m_hWnd, WM_HALP_STRATEGY_TEXT, reinterpret_cast<WPARAM>(copy), 3)) delete copy;
    }
  } else if (type == 3) {
    const int* market = std::any_cast<int>(&value);
    if (market && *market == 1 && m_hWnd) ::PostMessageA(m_hWnd, WM_HALP_MARKET_NOTICE, 1, 0);
  }
}

void CMgrHalp::ReadSymbolAlertEvent(const BYTE* pBlock, int nSize) {
  // The block holds 2 digits for the kind, a 36-character id and the text from offset 38. One of
  // exactly 38 bytes passes here but has an empty text and is dropped below.
  if (!pBlock || nSize < 38) return;
  const char* p = reinterpret_cast<const char*>(pBlock);
  const int kind = std::atoi(std::string(p, 2).c_str());
  CString id(std::string(p + 2, strnlen(p + 2, 36)).c_str());
  id.TrimRight();
  const std::string text(p + 38, strnlen(p + 38, static_cast<size_t>(nSize - 38)));
  if (kind != 2 || id.IsEmpty() || text.empty()) return;
  // The event's id names the sensor that fired; it replaces whatever the record says.
  AlertItemPtr record = ParseSensorAlertJson(text);
  record->sensorId = id;
  // Relies on the list of exchange rights that Connect loads. Dropping the record here keeps it
  // out of the queue, so the window gets no message for it.
  if (record->symbol.IsEmpty() || !IsExchAuthorized(GetSymbolExchangeId(static_cast<LPCSTR>(record->symbol)))) return;
  {
    // The queue's task adds records while OnSymbolAlert takes them out in the window's message
    // handling, so both sides hold m_recordMu.
    std::lock_guard<std::mutex> lock(m_recordMu);
    m_records.push_back(record);
  }
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_HALP_SYMBOL_ALERT, static_cast<WPARAM>(kind), 0);
}

LRESULT CMgrHalp::OnStrategyText(WPARAM wParam, LPARAM lParam) {
  // Takes over the copy made in ReadStrategyEvent before anything is tested, so it is freed on
  // each return.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  if (lParam != 3 || !text) return 0;
  if (IKelvoSymbolAlertData* data = GetIKelvoSymbolAlertData()) {
    data->OnStrategyText(*text);
    ++m_nStrategyTexts;
  }
  return 0;
}

LRESULT CMgrHalp::OnSymbolAlert(WPARAM wParam, LPARAM) {
  if (wParam != 2) return 0;
  AlertItemPtr record;
  {
    // Each message takes one record, the oldest, which keeps the order of arrival. The lock ends
    // with this block, so the record is converted and stored without holding up the task that adds
    // new ones.
    std::lock_guard<std::mutex> lock(m_recordMu);
    if (m_records.empty()) return 0;
    record = m_records.front();
    m_records.pop_front();
  }
  if (IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle()) {
    // The text is converted before the record is handed over, and the counter rises only when
    // AddRecord reports success.
    record->message = handle->ConvertText(record->message);
    if (handle->AddRecord(record)) ++m_nSymbolAlerts;
  }
  return 0;
}

LRESULT CMgrHalp::OnMarketNotice(WPARAM wParam, LPARAM) {
  if (wParam != 1) return 0;
  if (IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle()) {
    handle->Refresh();
    ++m_nMarketNotices;
  }
  return 0;
}
