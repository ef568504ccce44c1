/*
 * Fills the bracketed macros of page addresses with the program's current values, turns such
 * values back into macros, and answers login values by name. The expanding and collapsing
 * functions work only on the text and a CMacroSources, which CgoxApp::MacroSources gathers anew
 * for each call from the paths, the stock manager, the user settings and the identity. The page
 * address getters pick an address first and expand its macros last. The remaining functions read
 * exchange and feature lists from the login, build web headers and find the address behind a
 * stored page or link file. The host methods at the end forward to these for callers that know
 * only the host.
 */
#include "miratholm/app/AppMacros.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/app/AppWeb.h"
#include "miratholm/app/AppPluginHost.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CTempFileStore.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/frame/FrameIds.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/FrameInit.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/profile.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kStrDefaultSymbol = 47271;
// Macro numbers 0 to 5 stand for the UI strings 47271 to 47276.
constexpr int kDefaultSymbolCount = 6;
constexpr const char kAppRcFileMacro[] = "[Mirat.RCFILE]";

// Replace with an empty pattern would be no replacement at all; a source that is missing
// leaves its text alone.
void ReplaceValue(CString& text, const CString& from, LPCSTR to) {
  if (!from.IsEmpty()) text.Replace(from, to);
}

constexpr UINT kStrDefaultDataSet = 10018;
constexpr int kValueSize = 1024;

// A failed read gives an empty string, so callers cannot tell it from a value that is empty.
CString LoginInfo(int item, LPCSTR key = nullptr) {
  char buf[kValueSize] = {};
  if (!VornGetLoginInfo(item, buf, static_cast<int>(sizeof buf), key)) return CString();
  return CString(buf);
}

CString UserInfo(int item) {
  char buf[kValueSize] = {};
  if (!VornGetUserInfo(item, buf, static_cast<int>(sizeof buf))) return CString();
  return CString(buf);
}

CString ExtraValue(LPCSTR name) {
  char buf[kValueSize] = {};
  if (!VornGetUserExtraValue("", name, buf, static_cast<int>(sizeof buf))) return CString();
  return CString(buf);
}

// The pieces of a separated list, empty ones dropped.
std::vector<CString> SplitList(const CString& text, char sep) {
  std::vector<CString> out;
  int start = 0;
  // Each round moves start past the separator it found, or past the end of the text, so the loop
  // ends. For "a,,b" the pieces run 0 to 1, 2 to 2 (dropped as empty) and 3 to 4; start is then 5
  // and the loop stops.
  while (start <= text.GetLength()) {
    int end = text.Find(sep, start);
    if (end < 0) end = text.GetLength();
    if (end > start) out.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  return out;
}

// An exchange's real-time counterpart: login information 28 for its id, as a number.
int RealTimeCounterpart(const CString& id) { return std::atoi(LoginInfo(28, id)); }

// The UI function cache, by upper-case key; the only key is "UIFUNC", which the program never
// fills.
const std::map<std::string, std::string>& UiFunctionCache() {
  static const std::map<std::string, std::string> cache;
  return cache;
}

}  // namespace

// Works through the macros in a fixed order, so a value put in early is itself searched for the
// later macros. A null symbol leaves the symbol macros standing, for a caller that has none to
// give.
CString ExpandAppMacros(CString text, LPCSTR symbol, const CMacroSources& src) {
  const CString userPart = src.userPart.IsEmpty() ? CString() : CString("\\") + src.userPart;
  const CString userFolder = CString("\\User") + userPart;
  // Keeps a second expansion from adding the account folder twice. With the user part "A1",
  // "\User\x.xml" becomes "\User\A1\x.xml"; the next pass finds "\User\A1" and leaves the text
  // alone. Texts naming a ".tmp" file are left alone too.
  if (text.Find(userFolder) < 0 && text.Find(".tmp") < 0) {
    // The bare folder must come before the macro: in the other order, the "\User\A1" put in for
    // the macro would be matched again and become "\User\A1\A1".
    if (!userPart.IsEmpty()) text.Replace("\\User", userFolder);
    text.Replace("\\[Mirat.USER]", userFolder);
  }
  text.Replace("[Mirat.HTMLSERVER]", src.htmlServer);
  text.Replace("[Mirat.INSTALLFOLDER]", src.installRoot);
  text.Replace("[Mirat.SYSTEMPAGEFOLDER]", src.installRoot + "\\System\\Page");
  text.Replace("[Mirat.HalpKEY]", src.quoteKey);
  if (symbol != nullptr) {
    text.Replace("[Mirat.SYMBOL]", symbol);
    // The exchange-free form drops what follows the first bar, then the part from the last dot on.
    // For "2330.TW|3,12", [Mirat.SYMBOL] receives the whole text and [Mirat.SYMBOLUNEXCH] receives
    // "2330". A symbol without a dot leaves the second macro in place.
    CString cut(symbol);
    const int bar = cut.Find('|');
    if (bar >= 0) cut = cut.Left(bar);
    const int dot = cut.ReverseFind('.');
    if (dot >= 0) text.Replace("[Mirat.SYMBOLUNEXCH]", cut.Left(dot));
  }
  text.Replace("[Gox.APPNAME]", src.appName);
  text.Replace("[Gox.MiratAPPID]", src.appId);
  text.Replace("[Gox.USERID]", src.userId);
  // The session server and the help host are looked up only when the text holds their macro, since
  // each costs a call into the session module or a read of the ini file. A source that is not set
  // counts as empty.
  if (text.Find("[Mirat.Vorn]") >= 0) text.Replace("[Mirat.Vorn]", src.sessionServer ? src.sessionServer() : CString());
  if (text.Find("[Tarq.HTMLSERVER]") >= 0)
    text.Replace("[Tarq.HTMLSERVER]", src.helpHost ? src.helpHost() : CString());
  CUrlInfo url;
  if (url.Parse(text) && (url.GetScheme() == kSchemeOHttp || url.GetScheme() == kSchemeOHttps)) {
    const int bar = text.Find('|', 1);
    if (bar > 0) text = text.Left(bar);
  }
  ExpandAppDefaultSymbols(&text);
  return text;
}

// Only the server, the install folder and the user folder go back to macros; other expanded values
// stay. With root "C:\M" and user part "A1", "C:\M\User\A1\x.xml" becomes
// "[Mirat.INSTALLFOLDER]\[Mirat.USER]\x.xml", which ExpandAppMacros turns back into the same path.
CString CollapseAppMacros(CString text, const CMacroSources& src) {
  ReplaceValue(text, src.htmlServer, "[Mirat.HTMLSERVER]");
  ReplaceValue(text, src.installRoot, "[Mirat.INSTALLFOLDER]");
  // Only the folder (with its leading separator) goes back, as the expansion puts it in: a bare
  // "User" elsewhere in a URL ("/UserGuide") is not the user folder.
  const CString userPart = src.userPart.IsEmpty() ? CString() : CString("\\") + src.userPart;
  text.Replace(CString("\\User") + userPart, "\\[Mirat.USER]");
  return text;
}

// An empty result means the text does not begin with the macro. "[Mirat.RCFILE]\TWChart" gives
// "TWChart".
CString StripAppRcFileMacro(const CString& text) {
  if (text.Find(kAppRcFileMacro) != 0) return CString();
  CString out = text;
  out.Replace(CString(kAppRcFileMacro) + "\\", "");
  return out;
}

// TRUE says that the text held such a macro, not that one was replaced: a UI string that is
// missing, empty or starts with a comma is passed over and its macro stays. For
// [Mirat.DEFSYMBOL2], string 47273 is read and its text up to the first comma put in.
BOOL ExpandAppDefaultSymbols(CString* text) {
  if (text == nullptr || text->Find("[Mirat.DEFSYMBOL") < 0) return FALSE;
  for (int i = 0; i < kDefaultSymbolCount; ++i) {
    std::string_view value;
    if (!FindResourceString(kStrDefaultSymbol + static_cast<UINT>(i), &value) || value.empty()) continue;
    const std::string field(value.substr(0, value.find(',')));
    if (field.empty()) continue;
    const std::string macro = "[Mirat.DEFSYMBOL" + std::to_string(i) + "]";
    if (text->Replace(macro.c_str(), field.c_str()) > 0) break;
  }
  return TRUE;
}

// Without realTimeOnly, each id gives way to its counterpart, or stays when it has none. With it,
// 10, 11 and 12 appear only as their counterpart, and another id stays only when it has no
// counterpart. Take "10,20,30" with counterparts 110, 120 and none: the first way gives
// "110,120,30", the second "110,30". Order and duplicates are kept.
CString MapRealTimeExchAuth(const CString& exchAuth, BOOL realTimeOnly,
                            const std::function<int(const CString&)>& counterpart) {
  CString out;
  for (const CString& id : SplitList(exchAuth, ',')) {
    const int rt = counterpart ? counterpart(id) : 0;
    CString kept;
    if (!realTimeOnly) {
      kept = rt != 0 ? CString(std::to_string(rt).c_str()) : id;
    } else if (id == "10" || id == "11" || id == "12") {
      if (rt != 0) kept = std::to_string(rt).c_str();
    } else if (rt == 0) {
      kept = id;
    }
    if (kept.IsEmpty()) continue;
    if (!out.IsEmpty()) out += ",";
    out += kept;
  }
  return out;
}

// Turns "CN;HK" into "SZ;SH;HK". The replacement goes by text, not by list entry, so a "CN" inside
// a longer entry changes as well.
CString MapHtmlKey(CString key, BOOL keepCN) {
  if (!keepCN) key.Replace("CN", "SZ;SH");
  return key;
}

CString GetAppHtmlKey(BOOL keepCN) { return MapHtmlKey(ExtraValue("HtmlKey"), keepCN); }

CString GetAppFeatures(BOOL mapped) {
  CString features = ExtraValue("Features");
  features.TrimRight();
  if (!mapped || features.IsEmpty()) return features;
  return CString(MapFeatures(features.GetString()).c_str());
}

// Pieces that name no exchange are dropped without an error, so the result can be shorter than the
// input or empty. With names for 1 and 3 only, "1, 2x,,40000,3" yields those two names joined by a
// comma.
CString MapExchIdsToNames(const CString& exchAuth, const std::function<CString(int)>& nameOf) {
  CString out;
  int start = 0;
  while (start < exchAuth.GetLength()) {
    int comma = exchAuth.Find(',', start);
    if (comma < 0) comma = exchAuth.GetLength();
    const CString piece = exchAuth.Mid(start, comma - start).Trim();
    start = comma + 1;
    char* end = nullptr;
    const long id = piece.IsEmpty() ? 0 : std::strtol(piece, &end, 10);
    // The end pointer must stand on the terminator, which rejects a number followed by other
    // characters. A number too large for long comes back from strtol as its limit and fails the
    // range test.
    if (piece.IsEmpty() || !end || *end || id < 0 || id > 0x7fff) continue;
    const CString name = nameOf(static_cast<int>(id));
    if (name.IsEmpty()) continue;
    if (!out.IsEmpty()) out += ",";
    out += name;
  }
  return out;
}

CString PickSymbolPageUrl(const CString& configured, BOOL useFramePage, const CString& frameUrl) {
  if (!useFramePage || frameUrl.IsEmpty()) return configured;
  CUrlInfo info;
  if (!info.Parse(configured) || info.GetScheme() != kSchemePage) return configured;
  return frameUrl;
}

// Names are compared with their case, and an unknown one gives an empty value. The tests are not
// chained, but the names differ, so at most one of them sets the value.
CString GetAppLoginValue(const CString& name) {
  static const struct {
    const char* name;
    int item;
  } kItems[] = {{"USERIDFULL", 9}, {"HalpKEY", 4}, {"NEWSAUTH", 1}, {"EXCHAUTH", 0}};
  static const struct {
    const char* name;
    const char* extra;
  } kExtras[] = {{"FULLMENUKEY", "FullMenuKey"},
                 {"HalpINITSTRING", "HalpInitString"},
                 {"DATASET", "DataSet"},
                 {"NewsEmbedAPI", "NewsEmbedAPI"}};
  CString value;
  for (const auto& k : kItems)
    if (name == k.name) value = LoginInfo(k.item);
  for (const auto& k : kExtras)
    if (name == k.name) value = ExtraValue(k.extra);
  // The key time is the user's information: the login's result holds no such kind.
  if (name == "KEYTIME") value = UserInfo(12);
  if (name == "HTMLKEY") value = GetAppHtmlKey(TRUE);
  if (name == "FEATURES") value = GetAppFeatures(FALSE);
  if (name == "RTEXCHAUTH" || name == "REALTIMEEXCHAUTH")
    value = MapRealTimeExchAuth(LoginInfo(0), name == "REALTIMEEXCHAUTH", RealTimeCounterpart);
  // Needs the stock manager and its symbol table; before they exist the value is empty. An id
  // missing from the exchange list gives an empty name, which MapExchIdsToNames leaves out.
  if (name == "RMENUEXCHAUTH" && g_pStockMgr != nullptr && g_pStockMgr->GetSymbolTableMgr() != nullptr)
    value = MapExchIdsToNames(LoginInfo(0), [](int id) {
      for (const QuoteExchangeInfo& e : CHalpCore::Get().Exchanges())
        if (e.id == id) return CString(e.code.c_str());
      return CString();
    });
  value.TrimRight();
  return value;
}

BOOL IsUiFunctionAllowed(CString* text, const CString& features, const CString& uiFunctions) {
  static constexpr char kFunc[] = ";FUNC:";
  if (text == nullptr || text->IsEmpty()) return FALSE;
  const int at = text->Find(kFunc);
  if (at < 0) return FALSE;
  // The name has to be taken before the text is cut. The size less one skips the six characters of
  // the marker without its terminator.
  const CString name = text->Mid(at + static_cast<int>(sizeof kFunc) - 1);
  *text = text->Left(at);
  for (const CString* list : {&features, &uiFunctions})
    for (const CString& piece : SplitList(*list, ';'))
      if (piece == name) return TRUE;
  return FALSE;
}

BOOL IsAppUiFunctionAllowed(CString* text) {
  // The UI function list is always empty here, so the login's "Features" value alone decides.
  return IsUiFunctionAllowed(text, ExtraValue("Features"), GetUiFunctionValue("UIFUNC"));
}

CString GetUiFunctionValue(const CString& key) {
  CString upper = key;
  upper.MakeUpper();
  const auto& cache = UiFunctionCache();
  const auto it = cache.find(upper.GetString());
  return it == cache.end() ? CString() : CString(it->second.c_str());
}

// User information 4 and 16 are required: without either there are no headers, and the caller's
// string stays untouched. The other parts of the identity may be empty.
BOOL BuildAppWebHeaders(const CString& url, CString* headers) {
  if (headers == nullptr) return FALSE;
  CWebIdentity id;
  char buf[kValueSize] = {};
  if (!VornGetUserInfo(4, buf, static_cast<int>(sizeof buf))) return FALSE;
  id.quoteKey = buf;
  buf[0] = '\0';
  if (!VornGetUserInfo(16, buf, static_cast<int>(sizeof buf))) return FALSE;
  id.userName = buf;
  id.userName2 = UserInfo(9).GetString();
  if (auto* app = dynamic_cast<CgoxApp*>(AfxGetApp())) id.fullVersion = app->Identity().version;
  id.initString = ExtraValue("HalpInitString").GetString();
  id.features = ExtraValue("Features").GetString();
  // The user's own setting comes first, and the UI string 10018 fills in when it is empty.
  id.dataSet = RegReadText("Settings", "DataSet");
  if (id.dataSet.empty()) {
    std::string_view text;
    if (FindResourceString(kStrDefaultDataSet, &text)) id.dataSet = std::string(text);
  }
  CString server;
  if (CStockMgr* stocks = CStockMgr::Get()) server = stocks->GetHtmlServer();
  std::string out;
  if (!BuildWebHeaders(url.GetString(), server.GetString(), id, &out, true)) return FALSE;
  *headers = out.c_str();
  return TRUE;
}

// Reads the file from the temporary store or, when the store has nothing of it, from disk, and
// then goes by the XML root: "Page" gives the file's own page address, "Link" the address the link
// holds. The result is written only on success.
BOOL GetDocOriUrlFromFile(LPCSTR file, CString* url) {
  constexpr int kErrReadStored = 20003, kErrBadXml = 35052, kErrLinkNoUrl = 35053, kErrNotPageOrLink = 35056;
  constexpr int kErrFileNotFound = 2;
  if (file == nullptr || url == nullptr) return FALSE;
  CMemFile mem(1024);
  CString err;
  // Only a failure that left content behind ends here; a store without the file reads the disk.
  if (!CTempFileStore::Get().LoadFile(file, &mem, err) && mem.GetLength() > 0) {
    GoxMainLog()(GOXLOG_INFO).Write("CgoxApp::GetDocOriUrlFromFile() --> LoadFile File!!, ErrMsg = %s", (LPCSTR)err);
    return FALSE;
  }
  CXmlDoc doc;
  if (mem.GetLength() > 0) {
    std::string text(static_cast<size_t>(mem.GetLength()), '\0');
    // Loading leaves the memory file's position behind the content, so without this step the read
    // would come up short.
    mem.SeekToBegin();
    if (mem.Read(text.data(), static_cast<UINT>(text.size())) != text.size()) {
      goxSetErrCode(kErrReadStored);
      return FALSE;
    }
    if (!doc.LoadStringA(text.c_str())) {
      goxSetErrCode(kErrBadXml);
      return FALSE;
    }
  } else {
    // Opened only to tell a file that cannot be opened (code 2) from one that is not valid XML
    // (35052). The stream takes a POSIX path, while the caller's is a Windows one.
    std::ifstream in(PosixPathFromWin(file), std::ios::binary);
    if (!in) {
      goxSetErrCode(kErrFileNotFound);
      return FALSE;
    }
    in.close();
    if (!doc.LoadFile(file)) {
      goxSetErrCode(kErrBadXml);
      return FALSE;
    }
  }
  const std::string root = doc.GetRoot().GetnodeName();
  if (root == "Page") {
    CString found = BuildUrlFromScheme(kSchemePage, file, CString());
    CString folder = GetConfigFolderPath();
    CString test = found;
    // The "~" is taken out of both copies for the comparison alone; the address handed back keeps
    // its own. Only an address outside the configuration folder has its macros expanded.
    if (folder.Find('~') >= 0) {
      folder.Remove('~');
      test.Remove('~');
    }
    if (test.Find(folder) < 0) found = GetCommonHost()->ExpandMacros(found, nullptr);
    *url = found;
    return TRUE;
  }
  if (root == "Link") {
    CString found;
    if (!ReadLinkFileUrl(doc.GetRoot(), found) || found.IsEmpty()) {
      goxSetErrCode(kErrLinkNoUrl);
      return FALSE;
    }
    *url = GetCommonHost()->ExpandMacros(found, nullptr);
    return TRUE;
  }
  goxSetErrCode(kErrNotPageOrLink);
  return FALSE;
}

// Without a stock manager the server and user id stay empty: expansion then puts nothing in their
// place, and collapsing skips the empty server. The two lookups keep the application's pointer, so
// the result must not outlive it.
CMacroSources CgoxApp::MacroSources() {
  CMacroSources src;
  src.installRoot = WinPathFromPosix(m_paths.GetRoot()).c_str();
  // The account's own folder below \User while settings are kept per account.
  src.userPart = GetUserFolderPart(FALSE);
  if (CStockMgr* stocks = CStockMgr::Get()) {
    src.htmlServer = stocks->GetHtmlServer();
    src.userId = stocks->GetUserPart();
  }
  src.quoteKey = GetUserSettings().m_strKey;
  src.appName = m_id.appName.c_str();
  src.appId = m_id.edition.c_str();
  src.sessionServer = [this]() {
    CString host, path;
    if (m_vornModule && m_vornModule->Vorn().GetCurrentServer(host, path)) return host;
    return CString();
  };
  src.helpHost = [this]() {
    char buf[256] = {};
    GetPrivateProfileStringA("App", "HelpServer", "", buf, sizeof buf, m_paths.GetIniFile().c_str());
    return CString(buf).Trim();
  };
  return src;
}

CString CgoxApp::ExpandMacros(CString text, LPCSTR symbol) { return ExpandAppMacros(text, symbol, MacroSources()); }

CString CgoxApp::CollapseMacros(CString text) { return CollapseAppMacros(text, MacroSources()); }

void CgoxApp::WinHelp(DWORD_PTR, UINT) {
  // The help page is the edition's own user item; the outside browser opens only its
  // "ohttp"/"ohttps" form, on the web address behind it. The item goes over in that form: its
  // web form (what the URL rebuilds to) is one the outside browser turns away.
  char buf[kValueSize] = {};
  if (!VornGetUserInfo(23, buf, static_cast<int>(sizeof buf), m_id.edition.c_str())) return;
  CUrlInfo url;
  if (!url.Parse(CString(buf).Trim())) return;
  OpenUrlInExternalBrowser(url.GetUrl());
}

// An empty result means that no page is stored under the key, which GetPageUrl takes as its cue to
// fall back. A null symbol leaves the symbol macro in the address.
CString CgoxApp::GetSysParamPageUrl(BOOL second, LPCSTR key, LPCSTR symbol) {
  const CSysParam& sp = GetSysParam();
  const CString page = second ? sp.GetPageEntry2(key) : sp.GetPageEntry(key);
  if (page.IsEmpty()) return CString();
  // The page name is filled in by concatenation: a "%" of a stored name never acts as a format.
  return ExpandMacros("page://" + page + "?[Mirat.SYMBOL]", symbol);
}

CString CgoxApp::GetSymbolPageUrl(BOOL withFrame, LPCSTR symbol) {
  // Only the part before the bar goes into the address: "2330.TW|3,12" gives "2330.TW". A null
  // symbol counts as empty, so "%s" is then replaced by nothing.
  CString cut(symbol ? symbol : "");
  if (const int bar = cut.Find('|'); bar >= 0) cut = cut.Left(bar);
  // The menu configuration's symbol page: type 0 the frame's page, type 1 the other.
  CString url;
  if (!GetUserMenuConfig().GetUrlByType(withFrame ? 0 : 1, url) || url.IsEmpty()) return CString();
  // A "%s" of the configured address stands for the symbol (replaced, never used as a format).
  url.Replace("%s", cut);
  // With the frame, a page of ours gives way to the first main frame's own symbol page.
  CString own;
  // The list must be known to hold a frame before its front is taken. When there is none, or the
  // window is no main frame, the own address stays empty and PickSymbolPageUrl keeps the
  // configured one.
  if (const CFrameMgr* frames = GetFrameMgr(); withFrame && frames != nullptr && !frames->MainFrames().empty())
    if (auto* first = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frames->MainFrames().front())))
      first->GetOwnPageUrl(cut, &own);
  url = PickSymbolPageUrl(url, withFrame, own);
  return ExpandMacros(url, cut);
}

// The page stored for the key wins; otherwise the menu configuration's symbol page of type 1 is
// used, without asking a frame.
CString CgoxApp::GetPageUrl(LPCSTR key, LPCSTR symbol) {
  const CString url = GetSysParamPageUrl(FALSE, key, symbol);
  return url.IsEmpty() ? GetSymbolPageUrl(FALSE, symbol) : url;
}

CString CgoxApp::StripRcFileMacro(const CString& text) { return ::StripAppRcFileMacro(text); }

BOOL CgoxApp::ExpandDefaultSymbols(CString* text) { return ::ExpandAppDefaultSymbols(text); }

CString CAppHost::ExpandMacros(const CString& strText, LPCSTR szSymbol) {
  auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
  // While no CgoxApp is running, the text goes back unchanged with its macros still in it;
  // CollapseMacros does the same.
  return app ? app->ExpandMacros(strText, szSymbol) : strText;
}

CString CAppHost::GetMainPagePath() {
  // One locator for every pane: it keeps nothing and reads the application each time.
  static const struct CMainPageLocator {
    CString GetPath() const {
      auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
      if (!app) return CString();
      return MainPagePath(WinPathFromPosix(app->Paths().GetRoot()), app->Identity().edition).c_str();
    }
  } locator;
  return locator.GetPath();
}

BOOL CAppHost::GetUrlByType(int nType, CString& strUrl) { return GetUserMenuConfig().GetUrlByType(nType, strUrl); }

BOOL CAppHost::GetChangePwdFuncUrl(CString& strUrl) { return CMainFrame::GetChangePwdFuncUrl(strUrl); }

CString CAppHost::CollapseMacros(const CString& strText) {
  auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
  return app ? app->CollapseMacros(strText) : strText;
}

CString CAppHost::GetLoginValue(const CString& strName) { return GetAppLoginValue(strName); }

// The leading "::" picks the free function; without it the method would call itself without end.
BOOL CAppHost::GetDocOriUrlFromFile(LPCSTR szFile, CString* pUrl) { return ::GetDocOriUrlFromFile(szFile, pUrl); }

// A null name gives an empty value before any name is compared.
CString CAppPluginHost::GetLoginValue(const char* name) { return name ? GetAppLoginValue(name) : CString(); }
