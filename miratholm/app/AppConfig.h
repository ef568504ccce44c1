// gox.ini of the program folder: the [App] and [RT] keys the start-up reads, with their defaults.
#pragma once
#include <string>

#include "miratholm/common/system/UserFolders.h"

class CXmlDoc;

struct CAppConfig {
  int lang = 0;
  int logEncrypt = 1;
  int logLevel = 255;
  int logPeriod = 30;
  int checkSanity = 1;
  int editSystemPage = 0;
  int debugPage = 0;
  int rtVersion = -1;  // Zoph_Holm_RTVersion
  int systemTimeInterval = 200;
  int execOrder = 0;
  int addAP = 0;  // clamped to 0..4
  int connMsg = 1;
  int logPerformance = 0;
  int showSplash = 1;
  int rtEcho = 0;
  int rtNoDelay = 1;
  std::string rtMonitor;  // right-trimmed
  int quoteAPI = 0;

  // Reads every key of the file (a POSIX path); a missing file or key keeps the default.
  void Read(const std::string& iniPath);
};

// The program folder (the data root) and the folders below it, as POSIX paths.
struct CAppPaths {
  std::string root;
  void Init(const std::string& programFolder) { root = programFolder; }
  // The user's own folder below User (the program's one user part, common/system/UserFolders.h):
  // the login user id while settings are kept per account, else none. A name that is no single
  // folder (a separator, "." or "..") names none: it never leads out of User.
  static BOOL SetUserPart(const std::string& name) { return SetUserFolderPart(name.c_str()); }
  // The user part as it follows User: "\" (withSlash) and the name; empty without a name.
  std::string GetUserPart(bool withSlash) const {
    const std::string name = UserFolderName();
    return name.empty() || !withSlash ? name : "\\" + name;
  }
  std::string GetRoot() const { return root; }
  std::string GetIniFile() const { return root + "/gox.ini"; }
  std::string GetLogFolder() const { return root + "/LOG"; }
  std::string GetSystemFolder() const { return root + "/System"; }
  std::string GetSystemPageFolder() const { return root + "/System/Page"; }
  std::string GetSystemLayoutFolder() const { return root + "/System/Layout"; }
  std::string GetUserFolder() const { return root + "/User"; }
  std::string GetUserDataFolder() const {
    const std::string name = UserFolderName();
    return root + "/User" + (name.empty() ? "" : "/" + name) + "/Data";
  }
  // The hot keys and the mini window's place.
  std::string GetUserMiniModeFile() const { return GetUserDataFolder() + "/minimode.xml"; }
  // The same file as the program names it in its settings: relative to the program folder.
  std::string GetMiniModeFile() const { return "\\User" + GetUserPart(true) + "\\Data\\minimode.xml"; }
  std::string GetConfigFolder() const { return root + "/Config"; }
  std::string GetPluginFolder() const { return root + "/Plugin"; }
  // The templates of the program's embedded web pages.
  std::string GetWebTemplateFolder() const { return GetSystemFolder() + "/WebTemplate"; }
  // The menu configuration file's name for a program file (folder and extension dropped, "Gox"
  // read as "Mirat", upper case) with its suffix: "gox.exe", ".xml" gives "MIRAT.XML".
  static std::string MenuConfigName(const std::string& programFile, const std::string& suffix);
  // The HTML bar's menus: <NAME>_HTMLMENU.XML of the program folder, else the resource of that
  // name. A file that does not parse is set aside. FALSE when neither gives a document.
  bool LoadHtmlMenuConfig(CXmlDoc* doc, const std::string& programFile) const;
  // The file LoadHtmlMenuConfig reads, by the same rule: the program folder's file when it
  // parses (a damaged one is set aside), else the resource; "" when neither gives a document.
  std::string ResolveHtmlMenuFile(const std::string& programFile) const;

 private:
  static std::string UserFolderName() { return GetUserFolderPart(FALSE).GetString(); }
};
