#include "miratholm/app/AppWebLogin.h"
#include "miratholm/app/GoxApp.h"

#include <malloc.h>
#include <strings.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxRes/goxRes.h"
#include "miratholm/app/AppCrashReport.h"
#include "miratholm/app/AppDefaults.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/AppCompanion.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/layout/CPluginAppService.h"
#include "miratholm/app/SessionCommands.h"
#include "miratholm/app/AppNotify.h"
#include "miratholm/app/AppPrintSetup.h"
#include "miratholm/app/AppRegistry.h"
#include "miratholm/app/AppSettingsHosts.h"
#include "miratholm/app/AppTickOrders.h"
#include "miratholm/common/system/AppUtil.h"
#include "platform/win32/setaside.h"
#include "miratholm/frame/AboutBoxDlg.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/panes/signals/SignalPane.h"
#include "clientlibs/VornProxy/VornLocalPeers.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CMonitorInfo.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/docview/CFixViewWnd.h"
#include "miratholm/docview/CNoticeBar.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/CTempFileStore.h"
#include "miratholm/web/CHtmlViewWnd.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/app/AppQuote.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"
#include "miratholm/tick/rank/TickRankKinds.h"
#include "miratholm/panes/modes/ModePanes.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/companion/CompanionBridge.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "miratholm/tick/hk/CHKModuleViewWnd.h"
#include "miratholm/tick/hk/CTaskThreadPool.h"
#include "miratholm/tick/hk/CTickHtmlSinkBaseWnd.h"
#include "miratholm/tick/hk/TickHtmlPageWnds.h"
#include "miratholm/news/NewsPane.h"
#include "miratholm/panes/option/COptionPaneWnd.h"
#include "miratholm/panes/strategy/CStrategyDlg.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/display/display.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/processes.h"
#include "platform/win32/registry.h"
#include "platform/win32/resstrings.h"

namespace {

CGoxLog g_logTS, g_logWTrade, g_logMITrade;
constexpr DWORD kTimerIdleGapMs = 1000;  // the least time between idle passes that timers start

}  // namespace

CTimeCostScope::CTimeCostScope(const char* name) : m_name(name), m_start(GetTickCount()) {}
CTimeCostScope::~CTimeCostScope() {
  GoxMainLog()(GOXLOG_ALWAYS).Write("%s\t\tTimeCost: %d", m_name, static_cast<int>(GetTickCount() - m_start));
}

std::string FindResourcesDir() {
  namespace fs = std::filesystem;
  if (const char* e = std::getenv("MIRATHOLM_RESOURCES"); e && *e) return e;
  if (const char* e = std::getenv("GOX_SOURCE_DIR"); e && *e) return std::string(e) + "/resources";
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // An installation: PREFIX/bin/miratholm beside PREFIX/share/miratholm.
    fs::path installed = exe.parent_path().parent_path() / "share" / "miratholm";
    if (fs::is_directory(installed / "default", ec)) return installed.string();
    // build/<kind>/bin/miratholm: the source tree is three folders up.
    fs::path tree = exe.parent_path().parent_path().parent_path().parent_path() / "resources";
    if (fs::is_directory(tree / "default", ec)) return tree.string();
  }
  return "resources";
}

namespace {

constexpr UINT kIdsFilesSetAside = 62277;  // "Damaged file set aside: %s (see the log)"
constexpr UINT kIdsAutoPasswordUnreadable = 43796;  // the stored automatic password cannot be read

// A gox.ini with no section at all (empty, cut to nothing, bytes of another file) names no
// login server, no local peer and no user: the program would start with nothing to log in to.
// One with a section head left open or nameless ("[", "[Vor", "[]": a file cut short mid-way)
// has lost what followed, the sections that start the peers and log the user in among them.
bool IniIsDamaged(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;  // one that cannot be opened is not taken for damaged
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.find('\0') != std::string::npos) return true;
  bool section = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const size_t first = text.find_first_not_of(" \t\r", at);
    if (first < end && text[first] == '[') {
      const size_t close = text.find(']', first);
      if (close >= end || close == first + 1) return true;
      section = true;
    }
    at = end + 1;
  }
  return !section;
}

// What the layers set aside since the last look: each said in the log, and the files named in
// the frames' status bar (kept for the frames still to come).
void ReportSetAsideFiles(CFrameMgr* frames) {
  const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
  if (notes.empty()) return;
  CString names;
  for (const SetAsideNote& n : notes) {
    if (!n.logged) GoxMainLog()(GOXLOG_ERROR).Write("%s", SetAsideNoteText(n).c_str());
    const size_t slash = n.file.find_last_of('/');
    if (!names.IsEmpty()) names += ", ";
    names += n.file.substr(slash == std::string::npos ? 0 : slash + 1).c_str();
  }
  if (frames == nullptr) return;
  CString format, note;
  format.LoadString(kIdsFilesSetAside);
  note.Format(format.IsEmpty() ? "%s" : format.GetString(), names.GetString());
  frames->SetStatusNote(note);
}

}  // namespace

BOOL SeedFreshDataRoot(const std::string& resourcesDir) {
  std::error_code ec;
  const std::string ini = GetDataRoot() + "/gox.ini";
  if (std::filesystem::exists(ini, ec)) {
    // A damaged one is set aside and the defaults take its place, said in the log and the
    // status bar once they are there.
    if (!IniIsDamaged(ini) ||
        !SetFileAside(ini, "the default gox.ini takes its place (the installation's login server, local peers and "
                           "automatic user)"))
      return TRUE;
  }
  return SeedDataRoot((resourcesDir + "/default").c_str());
}

BEGIN_MESSAGE_MAP(CgoxApp, CWinApp)
  ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
END_MESSAGE_MAP()

CgoxApp::CgoxApp() = default;

BOOL HasEditionTag() {
  const auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
  return app != nullptr && !app->Identity().editionTag.empty() ? TRUE : FALSE;
}

CgoxApp::~CgoxApp() {
  if (GetFrameMgr() == m_frameMgr.get()) SetFrameMgr(nullptr);
  // The hand-off listener's handler posts to the frame manager.
  if (m_instance) m_instance->StopListening();
  if (m_sessionHost) m_sessionHost->ForgetFrames();
  m_frameMgr.reset();
  CStockMgr::Destroy();
  m_morv.Term();
  CloseSplash();
  if (m_instance) m_instance->Release();
}

HINSTANCE SelectVersionLibrary(int lang, std::string* region, LCID* locale) {
  HINSTANCE h = nullptr;
  if (lang == 0 || lang == 1) {
    if (lang == 0 && *region == "CN" && (h = GoxResLoadVersionLibrary("goxVersionTWCN.dll")) != nullptr) {
      *locale = 2052;
      return h;
    }
    h = GoxResLoadVersionLibrary("goxVersion.dll");
    *locale = 1028;
    *region = "TW";
  } else if (lang == 2) {
    if ((h = GoxResLoadVersionLibrary("goxVersionTWCN.dll")) != nullptr) {
      *locale = 2052;
      *region = "CN";
    } else {
      h = GoxResLoadVersionLibrary("goxVersion.dll");
      *region = "TW";
    }
  }
  return h;
}

void CgoxApp::LogMachineInfo() {
  CGoxLog& log = GoxMainLog();
  // The processor's name and the system's as the system describes them; a missing source skips
  // its line.
  std::ifstream cpu("/proc/cpuinfo");
  for (std::string line; std::getline(cpu, line);)
    if (line.rfind("model name", 0) == 0 && line.find(':') != std::string::npos) {
      log(GOXLOG_INFO).Write("CPU: %s", line.substr(line.find(':') + 2).substr(0, 127).c_str());
      break;
    }
  int total = 0, load = 0, avail = 0;
  GetMemoryStatus(&total, &load, &avail);
  log(GOXLOG_INFO).Write("Total Physical Mem: %d MB", total);
  std::ifstream os("/etc/os-release");
  for (std::string line; std::getline(os, line);)
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      std::string name = line.substr(12);
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      log(GOXLOG_INFO).Write("OS Version: %s %s", name.substr(0, 127).c_str(), "");
      break;
    }
  log(GOXLOG_INFO).Write("Monitor Count: %d", GetSystemMetrics(SM_CMONITORS));
}

void CgoxApp::LoadVersionInfo() {
  // The edition's version block: the identity's fields; the language as the edition's string
  // 43800 names it when that differs.
  std::string_view lang;
  if (FindResourceString(43800, &lang) && !lang.empty() && strcasecmp(std::string(lang).c_str(), m_id.lang.c_str()) != 0)
    m_id.lang = std::string(lang);
  GoxMainLog()(GOXLOG_ALWAYS).Write("Gox Version: %s %s %s", m_id.edition.c_str(), m_id.lang.c_str(), m_id.version.c_str());
  CQuotePaneWnd::SetVersionInfoText(m_id.version.c_str());
}

void CgoxApp::ShowSplash(BOOL shutdown) {
  CloseSplash();
  m_splash = std::make_unique<CSplashThread>();
  std::string_view title;
  ConfigureSplash(*m_splash, shutdown, FindResourceString(57344, &title) ? CString(std::string(title).c_str()) : CString(m_id.appName.c_str()),
                  m_id.version.c_str());
  if (shutdown) m_splash->SetTimeoutCallback([exe = m_id.exeName] { return OnSplashTimeout(exe); });
  if (!m_splash->Start()) m_splash.reset();
}

void CgoxApp::CloseSplash() {
  if (!m_splash) return;
  m_splash->Close();
  m_splash.reset();
}

void CgoxApp::Fail(const char* line, int code) {
  GoxMainLog()(GOXLOG_ERROR).Write("%s", line);
  m_exitCode = code;
}

BOOL CgoxApp::InitInstance(const CAppCommandLine& cmd, std::vector<std::string> argv) {
  m_cmd = cmd;
  m_argv = std::move(argv);
  return InitInstance();
}

void CgoxApp::SetAppRegistryKey(const std::string& sub) {
  const std::string key = m_id.company + "\\" + m_id.product + (sub.empty() ? std::string() : "\\" + sub);
  SetRegistryKey(key.c_str());
  // The framework names the profile after the application; this program's is the edition's.
  std::free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = ::strdup(m_id.edition.c_str());
}

BOOL CgoxApp::InitInstance() {
  CGoxLog& log = GoxMainLog();
  // A raised priority keeps quotes flowing under load: asked for before anything else, so that
  // the start itself (and every thread it makes, which takes the priority of its maker) is not
  // the one a busy core stretches; the start carries on when the system refuses an unprivileged
  // user, and says so once the log is open.
  const bool raised = setpriority(PRIO_PROCESS, 0, -10) == 0;
  // 1. The program folder's gox.ini; a fresh data root gets the default files first.
  m_paths.Init(GetDataRoot());
  const std::string resources = FindResourcesDir();
  SeedFreshDataRoot(resources);
  // The UI's strings, menus and XML resources are read from the resources folder.
  SetResourceFolder((resources + "/strings").c_str());
  // So are its pictures (bitmaps, icons, cursors), wherever the program was started from.
  GdiSetResourceDir(resources.c_str());
  m_id.programFolder = WinPathFromPosix(m_paths.GetRoot());
  const int crashRecords = InitCrashReports(m_id.programFolder);
  SetAppRegistryNames((m_id.company + "\\" + m_id.product).c_str(), m_id.edition.c_str());
  // The notice bar keeps its settings where the program's other per-user values are.
  CNoticeBar::SetRegistryOpener([](REGSAM access) -> std::unique_ptr<CXTRegistryManager> {
    return std::make_unique<CAppRegistryManager>(HKEY_CURRENT_USER, access);
  });
  m_config.Read(m_paths.GetIniFile());
  // The edition's language: its version library's strings become the program's.
  m_resources = SelectVersionLibrary(m_config.lang, &m_region, &m_locale);
  {
    CTimeCostScope t("InitLogs");
    GoxLogInit(nullptr, 15, m_config.logLevel, m_config.logEncrypt == 1, TRUE, m_config.logPeriod, 200, TRUE);
    g_logTS.Open(nullptr, "TS", "TS", TRUE, FALSE);
    g_logWTrade.Open(nullptr, "WTrade", "WTrade", TRUE, TRUE);
    g_logMITrade.Open(nullptr, "MITrade", "MITrade", TRUE, TRUE);
    m_logsOpen = true;
  }
  if (crashRecords > 0) log(GOXLOG_ALWAYS).Write("Crash reports of an earlier run: %d", crashRecords);
  if (!raised) log(GOXLOG_INFO).Write("Process priority kept: not permitted");
  LogMachineInfo();
  log(GOXLOG_INFO).Write("Gox App InitInstance");
  LoadVersionInfo();
  {
    // The application title names the program's message boxes and its profile.
    std::string_view title;
    const std::string name = FindResourceString(57344, &title) && !title.empty() ? std::string(title) : m_id.appName;
    std::free(const_cast<char*>(m_pszAppName));
    m_pszAppName = ::strdup(name.c_str());
    std::free(const_cast<char*>(m_pszExeName));
    m_pszExeName = ::strdup(m_id.exeName.c_str());
  }

  // The argument after "launchGorv" carries passwords and a launch token: it is never logged.
  log(GOXLOG_INFO).Write("argc : %d", static_cast<int>(m_argv.size()));
  for (size_t i = 0; i < m_argv.size(); ++i) {
    bool secret = i > 0 && (IsLaunchLoginSwitch(m_argv[i - 1].c_str()) || strcmp(m_argv[i - 1].c_str(), kLaunchLoginSwitch) == 0);
    log(GOXLOG_INFO).Write("argv[%d] : %s", static_cast<int>(i), secret ? "****" : m_argv[i].c_str());
  }

  // One instance per edition; a second start hands its links (or its wish for a frame) over.
  m_instance = std::make_unique<CAppInstance>(m_id.edition, RuntimeFolder);
  bool first = m_instance->Acquire();
  if (!m_instance->folderNote().empty()) log(GOXLOG_ERROR).Write("%s", m_instance->folderNote().c_str());
  if (!first && !m_instance->FolderOk()) {
    // No folder of this user's own: another user could stand for the running instance. The
    // start ends before any window, so the user who started it learns why on the terminal too.
    std::fprintf(stderr, "miratholm: %s\n", m_instance->errorText().c_str());
    Fail(m_instance->errorText().c_str(), 1);
    m_instance.reset();
    return FALSE;
  }
  std::string args = m_cmd.LinkText();
  if (!first && m_cmd.switches.empty()) {
    if (args.empty()) log(GOXLOG_INFO).Write("Gox another instance running");
    m_instance->Send(args.empty() ? std::string("1924") : "ShellCmd:" + args);
    m_instance.reset();
    m_exitCode = 0;
    return FALSE;
  }

  // The simulated peers' market (most of their start) is built on a thread of its own while the
  // start goes on; the peers themselves still start before the modules, where the login server
  // they listen on goes first in the login's host table.
  if (first) PrepareLocalPeers(m_paths.GetIniFile());

  // The page store of the region lives for one run: what an earlier run left is dropped.
  CTempFileStore::SetRegionCode(m_region.c_str());
  if (CTempFileStore::Get().Exists() && !CTempFileStore::Get().DeleteDatabase())
    log(GOXLOG_ALWAYS).Write("The page store of an earlier run stays: it cannot be deleted");

  m_frameMgr = std::make_unique<CFrameMgr>(&m_morv, m_id.edition, m_id.AppKey() + "\\Settings");
  if (!args.empty()) m_frameMgr->PostHandOff("ShellCmd:" + args);
  {
    CTimeCostScope t("ProcessInstallerCommand");
    if (m_morv.ProcessInstallerCommand(m_cmd, m_id, &m_console)) {
      log(GOXLOG_INFO).Write("Gox Process Installer Command");
      m_exitCode = 0;
      return FALSE;
    }
  }
  if (!first) {
    Fail("Gox another instance running", 1);
    return FALSE;
  }
  // Only the running session answers for the application. The common helpers ask the application, its frames and its parameters through this host.
  m_host = std::make_unique<CAppHost>(m_id.AppKey(), m_config.logPerformance ? TRUE : FALSE);
  m_host->Install();
  InstallSettingsHosts(m_config.editSystemPage != 0 ? TRUE : FALSE);
  SetEditSystemPageSwitch(m_config.editSystemPage != 0 ? TRUE : FALSE);
  m_pluginHost = std::make_unique<CAppPluginHost>(m_frameMgr.get(), m_paths, m_id);
  m_pluginHost->Install();
  // The browser view hands its pages the HTML menus the program's paths resolve.
  CHtmlViewWnd::SetHtmlMenuFileSource([paths = m_paths] {
    char program[1024] = {};
    ::GetModuleFileNameA(nullptr, program, sizeof program - 1);
    const std::string file = paths.ResolveHtmlMenuFile(program);
    return file.empty() ? CString() : CString(WinPathFromPosix(file).c_str());
  });
  {
    char today[16] = {};
    time_t now = time(nullptr);
    struct tm lt = {};
    localtime_r(&now, &lt);
    strftime(today, sizeof today, "%Y%m%d", &lt);
    RegisterAppList(m_id, today);
  }
  SetAppRegistryKey("");
  {
    // What the About box tells of the program.
    CAboutIdentity about;
    about.maker = m_id.company.c_str();
    about.title = m_pszAppName;
    SplitAboutVersion(m_id.version.c_str(), about.version, about.build);
    about.language = m_id.lang.c_str();
    about.edition = m_id.edition.c_str();
    SetAboutIdentity(about);
  }
  // Printouts keep the paper and orientation of the last print setup.
  ApplyPrintSetup(LoadPrintSetup());
  // The login road: settings under the program's registry key, the server list of the program
  // folder, the simulated peers when the installation asks for them, the login-server module.
  m_login.Read(m_paths.GetIniFile());
  if (m_login.passwordUnreadable) {
    // The data root came from another configuration folder (or its key went): the login asks
    // for the password instead of failing in silence, and says why there and in the status bar.
    GoxMainLog()(GOXLOG_ERROR)
        .Write("The automatic user %s's stored password in %s cannot be read: the key that protected it "
               "(dpapi.key of the configuration folder, $XDG_CONFIG_HOME/miratholm) is gone or another user's; "
               "the login asks for the password",
               m_login.autoUser.c_str(), m_paths.GetIniFile().c_str());
    CString note;
    note.LoadString(kIdsAutoPasswordUnreadable);
    SetSessionLoginNotice(note);
    m_frameMgr->SetStatusNote(note);
  }
  SetSessionRegistryKey(m_id.AppKey());
  CVornServerList::SetLegacyKey(m_id.AppKey());
  CUserSettings::SetInstallationAutoUser(m_login.autoUser.c_str(), m_login.autoUserPassword.c_str());
  m_vornModule = std::make_unique<CVornModule>();
  m_appList.SetOwnVersion(m_id.version.c_str());
  m_appList.Load(("Software\\" + m_id.company + "\\" + m_id.product + "\\AppList").c_str(), FALSE);
  m_appList.ScanDownloads();
  m_vornModule->Vorn().SetAppList(&m_appList);
  m_frameMgr->SetAppList(&m_appList);
  m_frameMgr->SetOwnProgramName(m_id.appName);
  m_vornModule->ServerList().SetFolder(m_id.programFolder);
  m_vornModule->ServerList().LoadList();
  CString brokerage, push;
  if (m_login.localPeers != 0) {
    CTimeCostScope t("StartLocalPeers");
    m_localPeers = StartLocalPeers(m_vornModule->ServerList(), &brokerage, &push, ReadLocalQuoteServer(m_paths.GetIniFile())) != FALSE;
  }
  if (m_localPeers) m_frameMgr->SetAlertServer(push.GetString());
  m_morv.Register(m_vornModule.get());
  m_halpModule = std::make_unique<CHalpModule>(ReadLocalQuoteServer(m_paths.GetIniFile()));
  m_vornModule->Vorn().SetQuoteModule(&m_halpModule->Halp());
  m_morv.Register(m_halpModule.get());
  m_alertModule = std::make_unique<CAlertModule>(m_id.programFolder);
  m_morv.Register(m_alertModule.get());
  m_ddeModule = std::make_unique<CDdeModule>();
  m_morv.Register(m_ddeModule.get());
  m_msgModule = std::make_unique<CMsgModule>();
  // gox.ini [App] ConnMsg=0 keeps the trade services' message channels closed.
  m_msgModule->Msg().SetConnMsg(m_config.connMsg);
  m_morv.Register(m_msgModule.get());
  m_drixModule = std::make_unique<CDrixModule>();
  m_morv.Register(m_drixModule.get());
  m_vornModule->Vorn().SetMsgModule(&m_msgModule->Msg());
  // The trade road: the service file's loopback brokerage is the one the local peers started.
  if (m_localPeers && !brokerage.IsEmpty())
    PointServicesAtLocalBrokerage(TradeServiceFile(), brokerage.GetString(),
                                  resources + "/tsholm/TSKeys.ini");
  m_yorvModule = std::make_unique<CYorvModule>();
  m_yorvModule->Yorv().SetLoginServers(m_vornModule->ServerList());
  m_yorvModule->AttachPushModule(&m_msgModule->Msg());
  m_morv.Register(m_yorvModule.get());
  m_halpQuoteModule = std::make_unique<CHalpQuoteModule>(m_paths.GetIniFile(), m_id.programFolder);
  m_morv.Register(m_halpQuoteModule.get());
  m_sessionHost = std::make_unique<CAppSessionHost>(m_frameMgr.get(), m_id.edition);
  // A run that only takes a screenshot has nobody in front of it to answer a box.
  m_sessionHost->SetUnattended(!m_cmd.screenshot.empty());
  m_sessionHost->SetRTOptions(m_config.rtEcho, m_config.rtNoDelay, m_config.rtMonitor.c_str());
  m_sessionHost->SetRTVersionOverride(m_config.rtVersion);
  SetSessionHost(m_sessionHost.get());
  // A user without stored default exchanges takes the quote module's list.
  CUserSettings::SetDefaultExchangeSource([] {
    CMgrHalp* halp = GetMgrHalp();
    return halp != nullptr ? halp->LoadDefExch() : CString();
  });
  GetUserSettings().Serialize(TRUE, FALSE);
  if (!m_morv.CheckComponent()) {
    m_morv.Term();
    m_exitCode = 1;
    return FALSE;
  }
  {
    CTimeCostScope t("MorvInitPre");
    // Logs, alert histories, message records and communication logs older than a week go.
    const time_t limit = time(nullptr) - 604800;
    PurgeOldFiles(m_paths.GetLogFolder(), "*.*", true, limit);
    PurgeOldFiles(m_paths.GetUserDataFolder(), "AlertHist*.*", false, limit);
    PurgeOldFiles(m_paths.GetRoot() + "/MsgRec", "MSGREC*.*", false, limit);
    PurgeOldFiles(m_paths.GetRoot() + "/CommLog", "*.*", false, limit);
    if (m_config.showSplash == 1) ShowSplash(FALSE);
    m_morv.SetSplashCloser([this] { CloseSplash(); });
    if (!m_morv.InitPre()) {
      Fail("Morv Init Pre Fail", 1);
      m_morv.Term();
      return FALSE;
    }
  }
  {
    CTimeCostScope t("DoInitApp");
    if (!DoInitApp()) {
      goxSetErrCode(35001);
      Fail("DoInitApp Fail", 1);
      return FALSE;
    }
  }
  {
    CTimeCostScope t("CFrameMgr::Init");
    if (!m_frameMgr->Init(m_config.addAP, m_config.systemTimeInterval)) {
      goxSetErrCode(35001);
      CloseSplash();
      Fail("Frame manager init fail", 1);
      return FALSE;
    }
  }
  CloseSplash();
  // An edition tag hands the session to the trade module: its services must come first.
  if (HasEditionTag() && (!m_yorvModule->Started() ||
                          !StartEditionTradeSession(m_yorvModule->Yorv(), m_frameMgr.get(), RunTradeStartDialog))) {
    Fail("Morv Init Pos Fail", 1);
    return FALSE;
  }
  // The session's close shows the shutdown splash until the program has ended.
  if (m_config.showSplash == 1) m_frameMgr->SetClosingHandler([this] { ShowSplash(TRUE); });
  if (CStockMgr* stocks = CStockMgr::Get()) m_yorvModule->RegisterStockMgrWnd(stocks->GetSafeHwnd());
  StartTickOrderFeed();
  // The session window is the framework's main window (it clears itself when it goes).
  m_frameMgr->SetMainWndOf(this);
  SetFrameMgr(m_frameMgr.get());
  m_instance->Listen([fm = m_frameMgr.get()](const std::string& m) { fm->PostHandOff(m); });
  {
    CTimeCostScope t("CreateMainFrames");
    DWORD last = 0;
    int count = std::max(1, GetSystemMetrics(SM_CMONITORS)) + m_config.addAP;
    if (CAppRegistryManager(HKEY_CURRENT_USER, KEY_READ).GetProfileDword("Settings", "LastMonitorOpened", &last) &&
        last > 0)
      count = std::min(count, static_cast<int>(last));
    m_frameMgr->SetFirstPaintHandler([this](HWND) { m_painted = true; });
    if (!m_frameMgr->CreateMainFrames(count)) {
      Fail("Frame manager create main window fail", 1);
      return FALSE;
    }
  }
  m_frameMgr->ReloadTradeBook();
  {
    CTimeCostScope t("Login");
    // The login comes once the frames stand (they build their menus and bars from what it
    // delivers); the web site's launch logs the session in itself.
    if (!HandOverLaunchLogins(m_cmd.launchLogins, m_frameMgr->GetSafeHwnd()) && !VornIsLogin())
      RunSessionLogin(*m_vornModule, *m_frameMgr);
  }
  if (m_login.passwordUnreadable && VornIsLogin()) {
    // The automatic user logged in with the password typed in place of the unreadable one: the
    // next starts log in by themselves again, and the note has had its say.
    CUserSettings& us = GetUserSettings();
    if (us.m_strUserName.CompareNoCase(m_login.autoUser.c_str()) == 0 &&
        m_login.StorePassword(m_paths.GetIniFile(), us.m_strPassword.GetString()))
      CUserSettings::SetInstallationAutoUser(m_login.autoUser.c_str(), m_login.autoUserPassword.c_str());
    SetSessionLoginNotice(CString());
    m_frameMgr->SetStatusNote(CString());
  }
  // What the start allocated only for its own course (the market's build, the documents read,
  // the loaded libraries' scratch) has left free pages in the heaps: given back once the start is
  // through, not when the heaps next shrink at their tops.
  malloc_trim(0);
  ::SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  ReportSetAsideFiles(m_frameMgr.get());
  // The login's exchange-rights box, over the frame now that it is up.
  m_sessionHost->RunOwedExchangeRights();
  return TRUE;
}

BOOL CgoxApp::DoInitApp() {
  std::error_code ec;
  std::filesystem::create_directories(m_paths.GetSystemPageFolder(), ec);
  std::filesystem::create_directories(m_paths.GetSystemLayoutFolder(), ec);
  // The monitors are read once, at the start: frames are placed by them.
  if (!GetMonitorObject()->EnumMonitors()) return FALSE;
  if (ec) return FALSE;
  // The system parameters of the user data folder; a missing or unreadable file leaves the
  // defaults (and says so in the log).
  std::filesystem::create_directories(m_paths.GetUserDataFolder(), ec);
  // The font manager comes before the parameters, whose faces become its defaults; its Init
  // would otherwise set them back to the system face.
  GetFontMgr()->Init();
  CString* titles = GetPaneModeTitles();
  for (int mode = 0; mode < kPaneModeCount; ++mode)
    titles[mode].LoadString(kFirstPaneModeTitleId + static_cast<unsigned>(mode));
  GetSysParam().Load(CString(m_paths.GetUserDataFolder().c_str()));
  {
    CString textFace, digitFace;
    GetSysParam().GetDefaultFontFaces(textFace, digitFace);
    if (!textFace.IsEmpty()) GetFontMgr()->SetDefaultTextFace(textFace);
    if (!digitFace.IsEmpty()) GetFontMgr()->SetDefaultDigitFace(digitFace);
  }
  // The user's auto-play lists (none yet is no fault).
  GetAutoPlayListSet().Load(CString(m_paths.GetUserDataFolder().c_str()));
  // The one stock manager; the session window creates its window and ends it.
  if (!CStockMgr::Create(m_paths.GetUserDataFolder().c_str(), m_id.edition.c_str())) return FALSE;
  // The background tasks' pool: one worker, room for 24, 1024 task records.
  CTaskThreadPool::Get().Start(1, 24, 1024);
  RegisterQuotePaneMode();
  RegisterKChartPaneMode();
  RegisterMultiChartPaneMode();
  RegisterTickPaneMode();
  RegisterTickChildWnds();
  RegisterTickRankKinds();
  RegisterTickHtmlKinds();
  RegisterTickPageKinds();
  RegisterHKModuleView();
  RegisterAccountReportViews();
  SetReportUserNameSource([] { return GetUserSettings().m_strUserName; });
  RegisterOptionPaneMode();
  RegisterStrategyWindow();
  RegisterModePanes();
  RegisterFixViews();
  // The page-number table and the quote pane's report print through the document view's print
  // dialog: the CUPS queues and the PDF file printer.
  SetPrintDialogFactory([](CWnd* parent) -> std::unique_ptr<CPrintDialog> {
    auto dlg = std::make_unique<CGoxPrintDialog>(FALSE, TRUE, PD_HIDEPRINTTOFILE | PD_NOSELECTION | PD_NOPAGENUMS, parent);
    dlg->m_nOrientation = GetDefaultPrinterOrientation();
    return dlg;
  });
  // A time-and-sales symbol menu's alert set-up opens the frame manager's set-up window for it.
  VURPaneWnd::SetAlertSetupHandler([](const CString& symbol) {
    if (CFrameMgr* mgr = ::GetFrameMgr(); mgr && mgr->GetSafeHwnd())
      ::SendMessageA(mgr->GetSafeHwnd(), kMsgAlertSetup, 0, reinterpret_cast<LPARAM>(&symbol));
  });
  // The panes' price alerts go to the frame manager; their companion commands to the session's
  // bridge, which comes and goes with the session and is asked at each use.
  PaneProgramServices paneServices;
  paneServices.frameManagerWindow = []() -> HWND {
    CFrameMgr* mgr = ::GetFrameMgr();
    return mgr ? mgr->GetSafeHwnd() : nullptr;
  };
  paneServices.linkSymbol = [](CWnd* main) {
    auto* frame = dynamic_cast<CMainFrame*>(main);
    return frame ? frame->GetLinkSymbol() : CString();
  };
  paneServices.companionTick = [](const CString& symbol) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge != nullptr && bridge->ExecTick(symbol);
  };
  paneServices.companionK = [](const CString& symbol) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge != nullptr && bridge->Execk(symbol);
  };
  paneServices.companionBridge = []() -> BOOL { return GetSessionCompanion() != nullptr; };
  // The active trade service's switch turns the companion's functions off.
  paneServices.companionSwitch = []() -> BOOL { return QueryTradeConfigSwitch() != 0; };
  paneServices.companionCheckEod = [](int exchange) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge == nullptr || bridge->CheckEOD(exchange);
  };
  paneServices.stockNotify = [](HWND pane, BOOL add) {
    if (CStockMgr* stocks = CStockMgr::Get()) add ? stocks->AddNotifyWnd(pane) : stocks->RemoveNotifyWnd(pane);
  };
  SetPaneProgramServices(std::move(paneServices));
  // The tick windows' end-of-day notice and its link into the companion, through the same bridge.
  CTickCompanionLink& tickLink = CTickChildWnd::CompanionLink();
  tickLink.bridge = []() -> BOOL { return GetSessionCompanion() != nullptr; };
  tickLink.tradeSwitch = []() -> BOOL { return QueryTradeConfigSwitch() != 0; };
  tickLink.checkEod = [](int exchange) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge == nullptr || bridge->CheckEOD(exchange);
  };
  tickLink.execTick = [](const CString& symbol) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge != nullptr && bridge->ExecTick(symbol);
  };
  RegisterNewsPaneMode();
  RegisterMatchReportPanes();
  InstallTriggerSourceCheck();
  RegisterSignalPaneMode();
  // The user's default settings of every pane mode, once every mode has its settings class.
  GetAppDefaults().SetFile(m_paths.GetUserDataFolder() + "/def.xml");
  GetAppDefaults().Load();
  GetAppDefaults().Install();
  CStockMgr::Get()->SetUserDefaultsReloader([] { GetAppDefaults().Load(); });
  CStockMgr::Get()->SetAutoPlayListLoader([](const CString& folder) { GetAutoPlayListSet().Load(folder); });
  CStockMgr::Get()->SetPageNumbersLoader([](const CString& folder) { GetPageNoMap()->Load(folder); });
  CStockMgr::Get()->SetLanguage(m_region.c_str());
  CStockMgr::Get()->SetMenuConfigReloader([] { GetUserMenuConfig().Reload(); });
  CStockMgr::Get()->SetPluginActionBroadcaster([](int action, void* data) {
    if (CFrameMgr* fm = ::GetFrameMgr()) fm->BroadcastPluginUIAction(action, data);
  });
  CStockMgr::CompanionTradeHooks companionTrade;
  companionTrade.setTradeLogin = [](BOOL loggedIn) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    if (bridge) bridge->SetEnabled(loggedIn);
    return bridge != nullptr;
  };
  companionTrade.checkInstaller = []() -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge == nullptr || bridge->CheckInstaller();
  };
  companionTrade.checkEod = [](int exchange) -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge == nullptr || bridge->CheckEOD(exchange);
  };
  companionTrade.askDownload = []() -> BOOL {
    CCompanionBridge* bridge = GetSessionCompanion();
    return bridge != nullptr && bridge->m_askInstall && bridge->m_askInstall();
  };
  CStockMgr::Get()->SetCompanionTradeHooks(std::move(companionTrade));
  CStockMgr::Get()->SetDataModeNotifier([](int mode) {
    CFrameMgr* fm = ::GetFrameMgr();
    if (CPluginAppService* service = fm ? fm->AppService() : nullptr) service->NotifyDataMode(mode);
  });
  CStockMgr::Get()->SetSessionClock([]() -> time_t {
    CFrameMgr* fm = ::GetFrameMgr();
    return fm ? fm->GetServerTime(FALSE) : 0;
  });
  CStockMgr::Get()->SetCompanionListSync([](int type, const CString& key, const CString& name, const CString& ids) {
    if (CCompanionBridge* bridge = GetSessionCompanion()) bridge->SyncSymbolList(type, key, name, ids);
  });
  CStockMgr::Get()->SetColorListsReloader([] {
    if (CFrameMgr* fm = ::GetFrameMgr()) {
      fm->ReloadSymbolColorLists();
      fm->ReloadFieldColorLists();
    }
  });
  CPageDocData::SetCheckSanity(m_config.checkSanity != 0 ? TRUE : FALSE);
  return TRUE;
}

int CgoxApp::Run() {
  const char* shot = m_cmd.screenshot.empty() ? nullptr : m_cmd.screenshot.c_str();
  bool shotDone = false;
  MSG msg;
  int code = 0;
  DWORD paintedAt = 0;
  UINT_PTR wakeTimer = 0;
  bool idle = true;
  LONG idleCount = 0;
  DWORD idleStartedAt = GetTickCount();
  for (;;) {
    // The first paint may come from the frame's creation, before any message: look first.
    if (shot && !shotDone && m_painted && !m_frameMgr->MainFrames().empty() && m_cmd.screenshotDelayMs > 0 &&
        !wakeTimer) {
      // A delayed screenshot lets the session run (quotes arrive, panes repaint) meanwhile; the
      // timer only wakes the loop to look at the clock.
      paintedAt = GetTickCount();
      wakeTimer = SetTimer(nullptr, 0, 100, nullptr);
    }
    bool due = !wakeTimer || GetTickCount() - paintedAt >= static_cast<DWORD>(m_cmd.screenshotDelayMs);
    if (shot && !shotDone && m_painted && !m_frameMgr->MainFrames().empty() && due) {
      shotDone = true;
      if (wakeTimer) KillTimer(nullptr, wakeTimer);
      HWND frame = m_frameMgr->MainFrames().front();
      RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      if (!DisplayScreenshot(frame, shot)) {
        GoxMainLog()(GOXLOG_ERROR).Write("cannot write the screenshot %s", shot);
        code = 1;
      }
      m_frameMgr->CloseAll();
    }
    // Idle work while nothing waits, until it wants no more; a real message starts it over.
    while (idle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (idleCount == 0) idleStartedAt = GetTickCount();
      if (!OnIdle(idleCount++)) idle = false;
    }
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      if (code == 0) code = static_cast<int>(msg.wParam);
      break;
    }
    if (got == -1) {
      code = 1;
      break;
    }
    // Windows see their messages first (accelerators, tool tips, dialog keys of modeless
    // windows), as in every framework loop.
    // Timers tick many times a second (the session's refresh, the frames' pollers) while nothing
    // changes; each tick starting idle work over would ask every command bar and control for its
    // state again each time. A tick starts it over at most once a second; input, posted and sent
    // messages at once.
    const bool timerTick = msg.message == WM_TIMER && GetTickCount() - idleStartedAt < kTimerIdleGapMs;
    if (AfxIsIdleMessage(&msg) && !timerTick) {
      idle = true;
      idleCount = 0;
    }
    if (PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return code != 0 ? code : (shot && !shotDone ? 1 : 0);
}

BOOL CgoxApp::OnIdle(LONG lCount) {
  // Pass 0 of the framework asked every frame for its command states; the frames' own idle
  // update (the status bar's panes) follows in the later passes.
  BOOL more = CWinApp::OnIdle(lCount);
  // A file found damaged later (a stored secret's key at the first login, the registry store)
  // is told as soon as the program is idle.
  if (lCount == 0) ReportSetAsideFiles(m_frameMgr.get());
  if (m_frameMgr && lCount > 0 && lCount < 10)
    for (HWND f : std::vector<HWND>(m_frameMgr->MainFrames())) {
      // A handler may close a frame: each one is looked at again before its turn.
      auto* frame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(f));
      if (frame && ::IsWindow(f)) frame->UpdateIdleUI(FALSE);
    }
  return more;
}

void CgoxApp::OnPrintSetup() {
  CWnd* owner = m_frameMgr && !m_frameMgr->MainFrames().empty() ? CWnd::FromHandle(m_frameMgr->MainFrames().front())
                                                                 : nullptr;
  RunPrintSetup(owner);
}

BOOL CgoxApp::SetDefaultPrinterOrientation(short orientation) {
  CPrintSetup setup = LoadPrintSetup();
  setup.orientation = orientation;
  return StorePrintSetup(setup);
}

CWnd* CgoxApp::GetMainWnd() { return m_mainOverride ? m_mainOverride : CWinApp::GetMainWnd(); }

int CgoxApp::ExitInstance() {
  SetFrameMgr(nullptr);
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, 0);
  DWORD prio = (errno == 0 && nice < 0) ? HIGH_PRIORITY_CLASS : NORMAL_PRIORITY_CLASS;
  CAppRegistryManager(HKEY_CURRENT_USER, KEY_WRITE).WriteProfileDword("Setting", "ProcessPriority", prio);
  // The hand-off listener's handler posts to the frame manager; the lock is held to the end.
  if (m_instance) m_instance->StopListening();
  if (m_sessionHost) m_sessionHost->ForgetFrames();
  m_frameMgr.reset();
  StopTickOrderFeed();
  // No task outlives the windows and data it was given: the queue is dropped and the workers
  // joined before the modules end.
  CTaskThreadPool::Get().Stop();
  m_morv.Term();
  // The recent symbols are written while the application's profile is there (the list's own
  // end comes after the application object's); a start that handed over to the running session
  // leaves them to it. The cached fonts stay until the font manager ends with the process: the
  // pane settings that hold them end before it, and would otherwise let go of deleted fonts.
  if (m_host) GetRecentSymbols()->Save();
  SetSessionHost(nullptr);
  if (m_localPeers) VornStopLocalPeers();
  m_localPeers = false;
  if (m_instance) m_instance->Release();
  GoxMainLog()(GOXLOG_ALWAYS).Write("Gox App: ExitInstance");
  CHtmlViewWnd::SetHtmlMenuFileSource(nullptr);
  if (m_host) m_host->Uninstall();
  UninstallSettingsHosts();
  if (m_pluginHost) m_pluginHost->Uninstall();
  CloseSplash();
  if (m_logsOpen) GoxLogFini();
  return 0;
}
