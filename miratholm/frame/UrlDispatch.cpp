// The main frame's URL dispatch: command URLs, the outside browser, and documents.
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainFrameServices.h"
#include "miratholm/session/UserSettings.h"
#include "platform/win32/files.h"
#include "platform/xml/msxml.h"

namespace {

constexpr char kCommandTag[] = "command://";
constexpr UINT kMsgOpenFailed = 35042;
constexpr UINT kIdsAskOpenStrategyStore = 6627;
constexpr int kOpenNoMessage = 0x2;
// The US markets' exchange: its pages go to the companion program only while the user has
// realtime rights there.
constexpr int kCompanionExchange = 12;

// Built-in command names that match anywhere in the command text; the certificate service's
// only at its start.
constexpr char kStrategyStore[] = "sz_StrategyStore";
constexpr char kSelfCmd[] = "sz_SelfCmd";
constexpr char kPublicInfo[] = "sz_PublicInfo";
constexpr char kHolmVideo[] = "sz_HolmVideo";
constexpr char kInvokeCaWeb[] = "sz_InvokeCaWeb";
// The web addresses of the exchange's public company information and of the brokerage's videos
// (the user's settings, "Settings" section; none: the commands show nothing).
constexpr char kSettingsSection[] = "Settings";
constexpr char kPublicInfoSetting[] = "PublicInfoUrl";
constexpr char kHolmVideoSetting[] = "HolmVideoUrl";

CString ProfileText(LPCSTR szName) {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? app->GetProfileString(kSettingsSection, szName, "") : CString();
}

// A configured page in the outside browser's window named "help". An https address stays one
// (the program's own web scheme would make it plain http).
void OpenHelpWindowPage(LPCSTR szSetting) {
  CString address = ProfileText(szSetting);
  address.Trim();
  CString url;
  if (address.Left(8).CompareNoCase("https://") == 0) {
    url = "ohttps/help://" + address.Mid(8);
  } else {
    CUrlInfo page;
    if (address.IsEmpty() || !page.Parse(address)) return;
    url = BuildHelpUrl(page.GetAddress(), page.GetQuery());
  }
  OpenUrlInExternalBrowser(url);
}

// The certificate authority's web service for the user's own account of the active trade
// service: the first account whose login id is the logged-in user's name.
void InvokeCaWebForUser(int nMode) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return;
  const CString user = GetUserSettings().m_strUserName;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO account{};
    account.Type = -1;
    const BOOL found = ts->GetAccount(i, &account) && !user.IsEmpty() && user.CompareNoCase(account.UID) == 0;
    if (found) deal->InvokeCaWeb(account.UID, account.TradeID, nMode);
    std::memset(&account, 0, sizeof account);  // the record holds the password
    if (found) break;
  }
  ts->Release();
}

}  // namespace

// A command URL may give the configuration's command-key names; each posts its command.
UINT FindCommandName(const CString& strName) { return FindCommandKeyId(strName); }

BOOL OpenUrlInExternalBrowser(const CString& strUrl) {
  CUrlInfo url;
  if (!url.Parse(strUrl)) return FALSE;
  int scheme = url.GetScheme();
  if (scheme != kSchemeOHttp && scheme != kSchemeOHttps) return FALSE;
  CString web = BuildUrlFromScheme(scheme, url.GetAddress(), url.GetQuery());
  // The browser's own answer does not matter: the URL is the outside browser's either way.
  OpenUrlInBrowser(web);
  return TRUE;
}

BOOL CMainFrame::OpenUrl(CString& strUrl, int nFlags) {
  UINT cmd = 0;
  if (RunCommandUrl(strUrl, &cmd)) {
    // The session window runs its own commands; the frame has no handler for most of them.
    if (IsSessionWindowCommand(cmd) && m_hSession != nullptr && ::IsWindow(m_hSession))
      ::PostMessageA(m_hSession, WM_COMMAND, MAKEWPARAM(LOWORD(cmd), 0), 0);
    else if (cmd != 0)
      PostMessage(WM_COMMAND, LOWORD(cmd), 0);
    return TRUE;
  }
  if (HandleKelvoUS(strUrl)) return TRUE;
  // A page or an outside web page takes the user away from the symbol the alert bar shows.
  const BOOL opened = !OpenUrlInExternalBrowser(strUrl) && OpenUrlInDocument(strUrl, nFlags) != nullptr;
  HideAlertBar();
  return opened;
}

namespace {

// The text after "command://" and the command name up to its '?'; FALSE without the tag.
BOOL SplitCommandUrl(const CString& strUrl, CString& strCommandText, CString& strName) {
  const int p = strUrl.Find(kCommandTag);
  if (p < 0) return FALSE;
  int q = strUrl.Find('?');
  if (q < 0) q = strUrl.GetLength();
  const int start = p + (int)std::strlen(kCommandTag);
  strCommandText = strUrl.Mid(start);
  strName = q > start ? strUrl.Mid(start, q - start) : CString();
  return TRUE;
}

}  // namespace

UINT CMainFrame::CommandUrlId(const CString& strUrl) {
  CString commandText, name;
  return SplitCommandUrl(strUrl, commandText, name) ? FindCommandName(name) : 0;
}

BOOL CMainFrame::RunCommandUrl(const CString& strUrl, UINT* pCmd) {
  CString commandText, name;
  if (!SplitCommandUrl(strUrl, commandText, name)) return FALSE;
  if (RunBuiltInCommand(commandText, pCmd)) return TRUE;
  UINT id = FindCommandName(name);
  if (id == 0) return FALSE;
  if (pCmd != nullptr) *pCmd = id;
  return TRUE;
}

BOOL CMainFrame::RunBuiltInCommand(const CString& strCommandText, UINT* pCmd) {
  int q = strCommandText.Find('?');
  CString params = q >= 0 ? strCommandText.Mid(q + 1) : CString();
  const MainFrameServiceHooks& hooks = GetMainFrameServiceHooks();
  if (hooks.webCommand && hooks.webCommand(this, strCommandText)) return TRUE;
  // The strategy store's home page, when the login names a store and the user says yes to going
  // there; without the web views the menu handler's self commands are taken and do nothing.
  if (strCommandText.Find(kStrategyStore) >= 0) {
    if (hooks.strategyStoreAvailable && hooks.strategyStoreAvailable() && hooks.strategyStoreHome &&
        GetCommonHost()->AppMessageBoxId(this, kIdsAskOpenStrategyStore, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      CString url = hooks.strategyStoreHome();
      if (!url.IsEmpty()) OpenUrl(url, 0);
    }
    return TRUE;
  }
  // The brokerage's own menu item, wherever its name stands in the text: the web views' runner
  // takes it by its plain form (without one nothing runs, and the command still counts as taken).
  if (strCommandText.Find(kSelfCmd) >= 0) {
    if (hooks.webCommand) hooks.webCommand(this, CString(kSelfCmd) + "?" + params);
    return TRUE;
  }
  if (strCommandText.Find(kPublicInfo) >= 0) {
    OpenHelpWindowPage(kPublicInfoSetting);
    return TRUE;
  }
  if (strCommandText.Find(kHolmVideo) >= 0) {
    OpenHelpWindowPage(kHolmVideoSetting);
    return TRUE;
  }
  if (std::strncmp(strCommandText, kInvokeCaWeb, std::strlen(kInvokeCaWeb)) == 0) {
    InvokeCaWebForUser(std::atoi(params));
    return TRUE;
  }
  // Text from a '?' on is a plug-in key: only a key of the plug-in table opens its registered
  // library; the URL itself never names one.
  return q >= 0 ? OpenPluginCommand(strCommandText.Mid(q), TRUE) : FALSE;
}

BOOL CMainFrame::HandleKelvoUS(const CString& strUrl) {
  const MainFrameServiceHooks& hooks = GetMainFrameServiceHooks();
  if (!hooks.companionOpenPage) return FALSE;
  if (hooks.companionEndOfDay && hooks.companionEndOfDay(kCompanionExchange)) return FALSE;
  const std::string url = strUrl.GetString();
  const std::string key = CompanionKeyOfUrl(url);
  GoxMainLog()(GOXLOG_INFO).Write("CMainFrame::HandleKelvoUS() Key:%s", key.c_str());
  const std::string tag = m_menus.CompanionTagOf(url);
  if (tag.empty()) return FALSE;
  // Taken once the companion has the request, whether or not its page comes up.
  hooks.companionOpenPage(tag.c_str());
  return TRUE;
}

CgoxDoc* CMainFrame::OpenUrlInDocument(LPCSTR szUrlOrPath, int nFlags) {
  goxResetErrCode();
  CgoxDoc* pDoc = OpenDocumentByUrl(szUrlOrPath, nFlags);
  if (pDoc == nullptr) {
    if ((nFlags & kOpenNoMessage) == 0) ShowOpenError(kMsgOpenFailed, szUrlOrPath, 0);
    // A page file that does not open is no longer offered among the recent files.
    if (szUrlOrPath != nullptr && !IsDocumentUrl(szUrlOrPath)) {
      char path[MAX_PATH] = {};
      ResolveDocumentPath(path, szUrlOrPath);
      m_recentList.Remove(path);
    }
  }
  if (pDoc != nullptr) ShowDocumentInHelpPane();
  // A blank page shown now is a place of its own to come back to.
  if (CgoxDoc* pShown = GetCurrentDoc(); pShown != nullptr && pShown->IsUntitledPage()) pShown->PushUntitledRecord();
  // Whatever opened, the alert bar's symbol is no longer the one the user looks at.
  HideAlertBar();
  return pDoc;
}

BOOL CMainFrame::IsDocumentUrl(LPCSTR szText) {
  const char* sep = szText != nullptr ? std::strstr(szText, "://") : nullptr;
  return sep != nullptr && sep != szText;
}

BOOL CMainFrame::ResolveDocumentPath(char (&out)[MAX_PATH], LPCSTR szText) {
  CString text = szText != nullptr ? szText : "";
  if (!text.IsEmpty() && text[0] == '"') text = text.Mid(1);
  if (const int quote = text.ReverseFind('"'); quote >= 0) text = text.Left(quote);
  text = text.Left(MAX_PATH - 1);
  if (text.IsEmpty() || ::GetFullPathNameA(text, MAX_PATH, out, nullptr) == 0 || out[0] == '\0') {
    std::memcpy(out, text.GetString(), static_cast<size_t>(text.GetLength()));
    out[text.GetLength()] = '\0';
  }
  return TRUE;
}

BOOL CMainFrame::ReadPageFileUrl(LPCSTR szPath, CString& strUrl) {
  MSXML2::IXMLDOMDocument xml;
  xml.CreateInstance(MSXML2::CLSID_DOMDocument);
  if (!xml.load(szPath) || !ReadLinkFileUrl(xml.GetdocumentElement(), strUrl) || strUrl.IsEmpty()) return FALSE;
  // A link file keeps its URL with the folders collapsed into macros: opening wants them back.
  if (ICommonHost* host = GetCommonHost()) strUrl = host->ExpandMacros(strUrl, nullptr);
  return TRUE;
}

CgoxDoc* CMainFrame::OpenDocumentByUrl(LPCSTR szUrlOrPath, int nFlags) {
  if (m_pPageTemplate == nullptr || szUrlOrPath == nullptr || *szUrlOrPath == '\0') return nullptr;
  CString url = szUrlOrPath;
  if (!IsDocumentUrl(szUrlOrPath)) {
    // A page file opens the document URL stored in it, never a URL made from its name.
    char path[MAX_PATH] = {};
    ResolveDocumentPath(path, szUrlOrPath);
    if (!ReadPageFileUrl(path, url) || !IsDocumentUrl(url)) return nullptr;
  }
  if (m_nActiveDesktop < 0) return nullptr;
  return m_pPageTemplate->OpenInDesktop(url, m_nActiveDesktop, (UINT)nFlags);
}

void CMainFrame::ShowOpenError(UINT nMsgId, LPCSTR szText, int nType) {
  char err[256] = {};
  goxGetErrString(err, sizeof(err));
  goxShowMessage(m_hWnd, nMsgId, (UINT)nType, szText, err);
}

BOOL CMainFrame::AppendActiveSymbolToUrl(CString& strUrl) {
  CUrlInfo url;
  if (!url.Parse(strUrl)) return FALSE;
  int scheme = url.GetScheme();
  bool qualifies = scheme == kSchemePage || scheme == kSchemeHttpF10;
  if (scheme == kSchemeModule) {
    int id = -1;
    qualifies = ParseModuleId(url.GetAddress(), id) && (id == 7 || id == 16);
  }
  if (!qualifies) return FALSE;
  auto* pView = dynamic_cast<CgoxView*>(GetCurrentView());
  CChildViewWnd* pChild = pView != nullptr ? pView->GetChildViewWnd() : nullptr;
  CString symbol, list;
  if (pChild == nullptr || !pChild->GetActiveSymbol(symbol)) return FALSE;
  if (pChild->GetActiveList(list)) symbol += "|" + list;
  strUrl += (strUrl.Find('?') < 0 ? "?;PG," : ";PG,") + symbol;
  return TRUE;
}
