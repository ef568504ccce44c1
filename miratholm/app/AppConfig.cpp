#include "miratholm/app/AppConfig.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "clientlibs/goxUtil/CXmlDoc.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/profile.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/setaside.h"

void CAppConfig::Read(const std::string& iniPath) {
  const char* f = iniPath.c_str();
  auto num = [f](const char* section, const char* key, int def) {
    return static_cast<int>(GetPrivateProfileIntA(section, key, def, f));
  };
  lang = num("App", "Lang", 0);
  logEncrypt = num("App", "LogEncrypt", 1);
  logLevel = num("App", "LogLevel", 255);
  logPeriod = num("App", "LogPeriod", 30);
  checkSanity = num("App", "CheckSanity", 1);
  editSystemPage = num("App", "EditSystemPage", 0);
  debugPage = num("App", "DebugPage", 0);
  rtVersion = num("App", "Zoph_Holm_RTVersion", -1);
  systemTimeInterval = num("App", "SystemTimeInterval", 200);
  execOrder = num("App", "ExecOrder", 0);
  addAP = std::clamp(num("App", "AddAP", 0), 0, 4);
  connMsg = num("App", "ConnMsg", 1);
  logPerformance = num("App", "LogPerformance", 0);
  showSplash = num("App", "ShowSplash", 1);
  rtEcho = num("RT", "Echo", 0);
  rtNoDelay = num("RT", "NoDelay", 1);
  char buf[1024] = {};
  GetPrivateProfileStringA("RT", "Monitor", "", buf, sizeof buf, f);
  rtMonitor = buf;
  while (!rtMonitor.empty() && (rtMonitor.back() == ' ' || rtMonitor.back() == '\t')) rtMonitor.pop_back();
  quoteAPI = num("RT", "QuoteAPI", 0);
}

std::string CAppPaths::MenuConfigName(const std::string& programFile, const std::string& suffix) {
  std::string name = programFile;
  if (const size_t slash = name.find_last_of("\\/"); slash != std::string::npos) name = name.substr(slash + 1);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (strcasecmp(name.c_str(), "Gox") == 0) name = "Mirat";
  name += suffix;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

bool CAppPaths::LoadHtmlMenuConfig(CXmlDoc* doc, const std::string& programFile) const {
  if (doc == nullptr) return false;
  const std::string path = ResolveHtmlMenuFile(programFile);
  return !path.empty() && doc->LoadFile(WinPathFromPosix(path).c_str()) && doc->IsLoaded();
}

std::string CAppPaths::ResolveHtmlMenuFile(const std::string& programFile) const {
  const std::string name = MenuConfigName(programFile, "_HtmlMenu.xml");
  const std::string path = root + "/" + name;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    CXmlDoc doc;
    if (doc.LoadFile(WinPathFromPosix(path).c_str()) && doc.IsLoaded()) return path;
    // Kept for a look, out of the way: the next start reads the program's own menus at once.
    SetFileAside(path, "the HTML menus come from the program's resource");
  }
  // The program's own copy: xml/<name> of the UI resources, beside the string tables.
  std::string strings = GetResourceFolder();
  while (!strings.empty() && strings.back() == '/') strings.pop_back();
  const size_t slash = strings.rfind('/');
  const std::string resources = slash == std::string::npos ? std::string(".") : strings.substr(0, slash);
  const std::string own = resources + "/xml/" + name;
  CXmlDoc doc;
  return ::stat(own.c_str(), &st) == 0 && doc.LoadFile(WinPathFromPosix(own).c_str()) && doc.IsLoaded() ? own : std::string();
}
