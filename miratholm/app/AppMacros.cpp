#include "miratholm/app/AppMacros.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "miratholm/app/GoxApp.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/profile.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kStrDefaultSymbol = 47271;
constexpr int kDefaultSymbolCount = 6;
constexpr const char kRcFileMacro[] = "[Mirat.RCFILE]";

// Replace with an empty pattern would be no replacement at all; a source that is missing
// leaves its text alone.
void ReplaceValue(CString& text, const CString& from, LPCSTR to) {
  if (!from.IsEmpty()) text.Replace(from, to);
}

}  // namespace

CString ExpandAppMacros(CString text, LPCSTR symbol, const CMacroSources& src) {
  const CString userPart = src.userPart.IsEmpty() ? CString() : CString("\\") + src.userPart;
  const CString userFolder = CString("\\User") + userPart;
  if (text.Find(userFolder) < 0 && text.Find(".tmp") < 0) {
    if (!userPart.IsEmpty()) text.Replace("\\User", userFolder);
    text.Replace("\\[Mirat.USER]", userFolder);
  }
  text.Replace("[Mirat.HTMLSERVER]", src.htmlServer);
  text.Replace("[Mirat.INSTALLFOLDER]", src.installRoot);
  text.Replace("[Mirat.SYSTEMPAGEFOLDER]", src.installRoot + "\\System\\Page");
  text.Replace("[Mirat.HalpKEY]", src.quoteKey);
  if (symbol != nullptr) {
    text.Replace("[Mirat.SYMBOL]", symbol);
    CString cut(symbol);
    const int bar = cut.Find('|');
    if (bar >= 0) cut = cut.Left(bar);
    const int dot = cut.ReverseFind('.');
    if (dot >= 0) text.Replace("[Mirat.SYMBOLUNEXCH]", cut.Left(dot));
  }
  text.Replace("[Gox.APPNAME]", src.appName);
  text.Replace("[Gox.MiratAPPID]", src.appId);
  text.Replace("[Gox.USERID]", src.userId);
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

CString CollapseAppMacros(CString text, const CMacroSources& src) {
  ReplaceValue(text, src.htmlServer, "[Mirat.HTMLSERVER]");
  ReplaceValue(text, src.installRoot, "[Mirat.INSTALLFOLDER]");
  // Only the folder (with its leading separator) goes back, as the expansion puts it in: a bare
  // "User" elsewhere in a URL ("/UserGuide") is not the user folder.
  const CString userPart = src.userPart.IsEmpty() ? CString() : CString("\\") + src.userPart;
  text.Replace(CString("\\User") + userPart, "\\[Mirat.USER]");
  return text;
}

CString StripAppRcFileMacro(const CString& text) {
  if (text.Find(kRcFileMacro) != 0) return CString();
  CString out = text;
  out.Replace(CString(kRcFileMacro) + "\\", "");
  return out;
}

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

CMacroSources CgoxApp::MacroSources() {
  CMacroSources src;
  // Every user's folders are those under \User: the user folder has no name of its own.
  src.installRoot = WinPathFromPosix(m_paths.GetRoot()).c_str();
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

CString CgoxApp::StripRcFileMacro(const CString& text) { return ::StripAppRcFileMacro(text); }

BOOL CgoxApp::ExpandDefaultSymbols(CString* text) { return ::ExpandAppDefaultSymbols(text); }

CString CAppHost::ExpandMacros(const CString& strText, LPCSTR szSymbol) {
  auto* app = dynamic_cast<CgoxApp*>(AfxGetApp());
  return app ? app->ExpandMacros(strText, szSymbol) : strText;
}
