#include "miratholm/web/CMenuHandlers.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/common/system/Base64.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/Sha256.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/TradeField.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "miratholm/session/trade/TradeValues.h"
#include "miratholm/web/CHtmlContentDlg.h"
#include "miratholm/web/CHtmlMessageWnd.h"
#include "miratholm/web/CWebPageWnd.h"
#include "miratholm/web/CWebTradeWnd.h"
#include "platform/crypto/wincrypt.h"
#include "platform/mfc/CMapWordToPtr.h"
#include "platform/win32/pathmap.h"

IMPLEMENT_DYNCREATE(CMenuCustomHandler, CWnd)
IMPLEMENT_DYNCREATE(CMenuHolmHandler, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuHolmPurchaseHandler, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuObelFormFiller, CMenuCustomHandler)
IMPLEMENT_DYNCREATE(CMenuCAHandler, CMenuCustomHandler)

namespace {

constexpr UINT kStrAppTitle = 57344;
constexpr UINT kStrWebPageTitle = 61240;
constexpr int kWebDialogCx = 1200, kWebDialogCy = 600;

CString LoadUiString(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString UrlEncoded(const CString& text) {
  char* e = CUrlEncoder::Encode(text);
  if (!e) return CString();
  CString out = e;
  CUrlEncoder::Free(e);
  return out;
}

CString IniText(LPCSTR section, LPCSTR key) {
  char buf[1024] = {};
  const std::string ini = WinPathFromPosix(GetDataRoot() + "/gox.ini");
  GetPrivateProfileStringA(section, key, "", buf, sizeof buf, ini.c_str());
  CString s = buf;
  s.Trim();
  return s;
}

// Each "%s" of the template, in order, gets the next value; nothing else is read as a format.
CString FillPlaceholders(const CString& tmpl, std::initializer_list<CString> values) {
  CString out;
  int pos = 0;
  auto it = values.begin();
  while (it != values.end()) {
    const int at = tmpl.Find("%s", pos);
    if (at < 0) break;
    out += tmpl.Mid(pos, at - pos) + *it++;
    pos = at + 2;
  }
  return out + tmpl.Mid(pos);
}

void SplitAccount(const CString& account, BOOL bFirstFour, CString& branch, CString& number) {
  const int dash = account.Find('-');
  if (dash >= 0) {
    branch = account.Left(dash);
    number = account.Mid(dash + 1);
  } else if (bFirstFour) {
    branch = account.Left(4);
    number = account.Mid(4);
  } else {
    branch.Empty();
    number.Empty();
  }
}

CString ViewSettingText(LPCSTR tsid, int viewId, int field) {
  CDealMgr* deals = DealMgr();
  if (!deals || viewId < 0 || viewId > 0xFFFF) return CString();
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid != nullptr ? CString(tsid) : deals->GetActServiceTSID());
  if (info == nullptr || (field != 2 && field != 4)) return CString();
  return info->GetViewSettingText(viewId, field);
}

// The trade id the service's current user logs in with; empty without one.
CString ServiceUserId(LPCSTR tsid) {
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  return entry ? entry->GetUID() : CString();
}

BOOL Md5Hex(const CString& text, CString& hex) {
  BYTE digest[16] = {};
  if (!Md5OfText(text, digest, sizeof digest)) return FALSE;
  hex.Empty();
  for (BYTE b : digest) {
    CString two;
    two.Format("%02x", b);
    hex += two;
  }
  return TRUE;
}


}  // namespace

// ---- Account placeholders --------------------------------------------------------------------

BOOL CMenuCustomHandler::FindLoginAccount(LPCSTR tsid, CMenuAccount& account) {
  account = CMenuAccount();
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  if (!entry) return FALSE;
  const CString login = GetUserSettings().m_strUserName;
  BOOL any = FALSE;
  for (int u = 0; u < entry->GetUserCount(); ++u) {
    CTradeUidUser* user = entry->GetUserAt(u);
    if (!user) continue;
    for (int i = 0; i < user->GetAccountCount(); ++i) {
      const YorvP_ACCOUNT_INFO* a = user->GetAccount(i);
      if (!a) continue;
      any = TRUE;
      account.strAccount = a->TradeID;
      account.strUserID = a->UID[0] ? CString(a->UID) : user->GetUID();
      account.strDispID = a->AccText;
      account.strDispUID = user->GetDispUID();
      account.bFlagged = a->AccFlag != 0;
      if (account.strUserID.CompareNoCase(login) == 0) return TRUE;
    }
  }
  return any;
}

void CMenuCustomHandler::ReplaceAccountPlaceholders(CString& url, LPCSTR tsid) {
  CMenuAccount account;
  if (!TradeUidStore().FindEntry(tsid)) return;
  FindLoginAccount(tsid, account);
  url.Replace("[UID]", account.strUserID);
  if (url.Find("[BID]") >= 0 || url.Find("[AID]") >= 0 || url.Find("[RBID]") >= 0) {
    CString branch, number;
    SplitAccount(account.strAccount, TRUE, branch, number);
    url.Replace("[BID]", branch);
    url.Replace("[AID]", number);
    // A branch the trade API cannot map leaves "[RBID]" as it is.
    CString rbid;
    if (url.Find("[RBID]") >= 0 && DealMgr() && DealMgr()->BID2RBID(branch, rbid)) url.Replace("[RBID]", rbid);
  }
  url.Replace("[DispID]", UrlEncoded(account.strDispID));
  url.Replace("[DispUID]", UrlEncoded(account.strDispUID));
}

BOOL CMenuCustomHandler::Execute(LPCSTR url, LPCSTR tsid, const int*) {
  CString target = url ? url : "";
  ReplaceAccountPlaceholders(target, tsid);
  return GetCommonHost()->OpenUrlInExplorer(target, CString(), LoadUiString(kStrAppTitle), CString());
}

BOOL CMenuHolmHandler::Execute(LPCSTR, LPCSTR, const int* pCommand) {
  CString cmd;
  cmd.Format("command://sz_SelfCmd?%d", pCommand ? *pCommand : 0);
  return GetCommonHost()->OpenUrl(nullptr, cmd, 0);
}

BOOL CMenuHolmPurchaseHandler::BuildAddress(const CString& url, const CString& account, CString& out) {
  CString branch, number;
  if (account.Find('-') < 0) return FALSE;
  SplitAccount(account, FALSE, branch, number);
  while (branch.GetLength() < 3) branch = "0" + branch;
  while (number.GetLength() < 7) number = "0" + number;
  out = FillPlaceholders(url, {branch, number});
  return TRUE;
}

IMPLEMENT_DYNCREATE(CMenuPurchaseHandler, CMenuCustomHandler)

BOOL CMenuPurchaseHandler::BuildPost(LPCSTR tsid, CString& headers, std::string& body) {
  headers.Empty();
  body.clear();
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  const CString password = GetUserSettings().m_strPassword;
  if (entry == nullptr || password.IsEmpty()) return FALSE;
  CDealMgr* deals = DealMgr();
  ITSObject* ts = deals ? deals->GetTSObject(tsid) : nullptr;
  const CString fieldKey = TradeServiceFieldKey(ts);
  if (ts) ts->Release();
  if (fieldKey.IsEmpty()) return FALSE;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const CString stamp = FieldStamp(HalpGetServerTime(), tm);
  // The password under the stamp and the field key: the brokerage deciphers it as it does the
  // password of its pages, with the stamp the body names.
  CString seed, cipher;
  if (!EncryptTradeServiceField(password, seed, cipher, stamp + fieldKey, FALSE, TRUE) || cipher.IsEmpty()) return FALSE;
  CString plain;
  plain.Format("time=%s&pwd=%s", UrlEncoded(stamp).GetString(), cipher.GetString());
  CString lines = entry->BuildIdentityHeaders(CString());
  std::string enciphered;
  if (!EncryptPostBody(std::string(plain.GetString()), lines, &enciphered) || enciphered.empty()) return FALSE;
  headers = lines;
  body = std::move(enciphered);
  return TRUE;
}

BOOL CMenuPurchaseHandler::Execute(LPCSTR url, LPCSTR tsid, const int*) {
  CString headers;
  std::string body;
  if (url == nullptr || *url == '\0' || !BuildPost(tsid, headers, body)) return FALSE;
  CWebPageWnd* wnd = CWebPageWnd::Open(nullptr);
  if (wnd == nullptr) return FALSE;
  return wnd->PostPage(LoadUiString(kStrAppTitle), url, headers, body);
}

BOOL CMenuHolmPurchaseHandler::Execute(LPCSTR url, LPCSTR tsid, const int*) {
  CTradeUidEntry* entry = TradeUidStore().FindEntry(tsid);
  CTradeUidUser* user = entry ? entry->FindUser(entry->GetUID()) : nullptr;
  if (!user) return FALSE;
  CString account;
  for (int i = 0; i < user->GetAccountCount(); ++i) {
    const YorvP_ACCOUNT_INFO* a = user->GetAccount(i);
    if (a && a->AccFlag != 0) {
      account = a->TradeID;
      break;
    }
  }
  CString address;
  if (!BuildAddress(url ? url : "", account, address)) return FALSE;
  return GetCommonHost()->OpenUrlInExplorer(address, CString(), LoadUiString(kStrAppTitle), CString());
}

CString CMenuObelFormFiller::BuildFillScript(const CString& id) {
  CString code;
  code.Format(
      "(function(){var n=0;var f=document.forms;for(var i=0;i<f.length;++i){var e=f[i].elements;"
      "for(var j=0;j<e.length;++j){if(e[j].tagName==='INPUT'&&e[j].name==='_idno'){e[j].value=%s;++n;}}}"
      "return n;})()",
      ScriptStringLiteral(id).GetString());
  return code;
}

namespace {

CString HostOfAddress(CString u) {
  u.MakeLower();
  const int s = u.Find("://");
  if (s < 0) return CString();
  u = u.Mid(s + 3);
  const int e = u.FindOneOf("/?#");
  return e >= 0 ? u.Left(e) : u;
}

}  // namespace

CObelFormFillSink::CObelFormFillSink(const CString& url, const CString& id) : m_strUrl(url), m_strId(id) {}

CObelFormFillSink::~CObelFormFillSink() { m_driver.Close(FALSE); }

BOOL CObelFormFillSink::Start() {
  m_driver.SetOwner(this);
  if (m_strUrl.IsEmpty() || FAILED(m_driver.Open(m_strUrl))) {
    delete this;
    return FALSE;
  }
  return TRUE;
}

void CObelFormFillSink::OnDocumentComplete(CBrowserWindowDriver* driver) {
  // Only the first page, and only when it is on the configured host.
  IBrowserWindow* browser = driver ? driver->GetBrowser() : nullptr;
  const CString host = HostOfAddress(m_strUrl);
  if (browser && !host.IsEmpty() && HostOfAddress(browser->GetUrl()) == host)
    browser->RunScript(CMenuObelFormFiller::BuildFillScript(m_strId));
  delete this;
}

void CObelFormFillSink::OnQuit() { delete this; }

BOOL CMenuObelFormFiller::Execute(LPCSTR url, LPCSTR, const int*) {
  CString id;
  AssignIfNotEmpty(id, GetUserSettings().m_strUserName);
  // The sink lives until the page has loaded or the window was closed.
  (new CObelFormFillSink(url ? url : "", id))->Start();
  return TRUE;
}

// ---- Certificate authority pages ---------------------------------------------------------------

BOOL CCASignOnCodeByTime::Generate(CString& code, LPCSTR idNo, const CTime& now) {
  const CString id = idNo ? idNo : "";
  if (id.GetLength() < 4) return FALSE;
  const int fields[4] = {now.GetMonth(), now.GetDay(), now.GetMinute(), now.GetSecond()};
  long sum = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = id[id.GetLength() - 4 + i];
    if (c < '0' || c > '9') return FALSE;
    sum += static_cast<long>(c - '0') * fields[i];
  }
  code.Format("%s%ld", id.GetString(), sum);
  return TRUE;
}

BOOL CCASignOnCodeByDate::Generate(CString& code, LPCSTR idNo, const CTime& now) {
  const long long divisor = std::atoll(IniText("CA", "SignOnDivisor")), modulus = std::atoll(IniText("CA", "SignOnModulus"));
  const CString id = idNo ? idNo : "";
  if (divisor <= 0 || modulus <= 0 || id.GetLength() < 2) return FALSE;
  const CString digits = id.Mid(1);
  for (int i = 0; i < digits.GetLength(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return FALSE;
  if (digits.GetLength() > 15) return FALSE;
  const long long date = now.GetYear() * 10000LL + now.GetMonth() * 100 + now.GetDay();
  const long long value = ((date + std::atoll(digits)) / divisor) % modulus;
  code.Format("%lld", value);
  return TRUE;
}

BOOL CCASignOnCodeHash::Generate(CString& code, LPCSTR idNo, const CTime& now) {
  const CString word = IniText("CA", "SignOnWord");
  if (word.IsEmpty() || !idNo) return FALSE;
  const CString text = CString(idNo) + now.Format("%Y%m%d%H%M%S") + word;
  Sha256Context ctx;
  unsigned char digest[kSha256DigestSize] = {};
  Sha256Init(&ctx);
  Sha256Update(&ctx, reinterpret_cast<const BYTE*>(text.GetString()), static_cast<unsigned>(text.GetLength()));
  Sha256Final(&ctx, digest);
  code = UrlEncoded(EncodeBase64(std::string(reinterpret_cast<const char*>(digest), sizeof digest)).c_str());
  return !code.IsEmpty();
}

BOOL CMenuCAHandler::BuildCAUrlAt(LPCSTR idNo, const CTime& now, LPCSTR url, int command, CString& out) {
  std::unique_ptr<CCASignOnCode> gen;
  if (command == 7001) gen = std::make_unique<CCASignOnCodeByTime>();
  else if (command == 7005 || command == 7006) gen = std::make_unique<CCASignOnCodeByDate>();
  else if (command == 7007) return BuildTrustLinkUrlAt(idNo, now, url, out);
  else return FALSE;
  CString code, hex;
  if (!gen->Generate(code, idNo, now) || !Md5Hex(code, hex)) return FALSE;
  out = FillPlaceholders(url ? url : "", {CString(idNo), now.Format("%Y%m%d"), now.Format("%H%M%S"), hex});
  return TRUE;
}

BOOL CMenuCAHandler::BuildTrustLinkUrlAt(LPCSTR idNo, const CTime& now, LPCSTR url, CString& out) {
  CString code;
  CCASignOnCodeHash gen;
  if (!gen.Generate(code, idNo, now)) return FALSE;
  out.Format("%s?IdNo=%s&LoginTime=%s&SessionCode=%s", url ? url : "", UrlEncoded(idNo).GetString(),
             now.Format("%Y%m%d%H%M%S").GetString(), code.GetString());
  return TRUE;
}

namespace {

// Now as the certificate authority's pages read the date and time of an address: the market's
// wall clock (Taipei), whatever the machine's zone; a CTime whose local reading is that clock.
CTime CANow() {
  std::tm market{};
  GetMarketNow(&market);
  market.tm_isdst = -1;
  const std::time_t t = std::mktime(&market);
  return t == static_cast<std::time_t>(-1) ? CTime::GetCurrentTime() : CTime(t);
}

}  // namespace

BOOL CMenuCAHandler::BuildCAUrl(LPCSTR tsid, LPCSTR url, const int* pCommand, CString& out) {
  if (!pCommand || !TradeUidStore().FindEntry(tsid)) return FALSE;
  return BuildCAUrlAt(ServiceUserId(tsid), CANow(), url, *pCommand, out);
}

BOOL CMenuCAHandler::BuildTrustLinkUrl(LPCSTR tsid, LPCSTR url, const int* pCommand, CString& out) {
  if (!pCommand || *pCommand != 7007 || !TradeUidStore().FindEntry(tsid)) return FALSE;
  return BuildTrustLinkUrlAt(ServiceUserId(tsid), CANow(), url, out);
}

BOOL CMenuCAHandler::Execute(LPCSTR url, LPCSTR tsid, const int* pCommand) {
  CString address;
  const CString target = BuildCAUrl(tsid, url, pCommand, address) ? address : CString(url ? url : "");
  return CMenuCustomHandler::Execute(target, tsid, pCommand);
}

// ---- The self-command runner -----------------------------------------------------------------

CSelfCmdRunner::CSelfCmdRunner() = default;

CSelfCmdRunner::~CSelfCmdRunner() {
  if (m_pDialog && m_pDialog->GetSafeHwnd()) m_pDialog->DestroyWindow();
}

CSelfCmdRunner& SelfCmdRunner() {
  static CSelfCmdRunner runner;
  return runner;
}

CHtmlContentDlg* CSelfCmdRunner::GetWebDialog() const {
  return m_pDialog && m_pDialog->GetSafeHwnd() ? m_pDialog.get() : nullptr;
}

BOOL CSelfCmdRunner::SplitViewSetting(const CString& text, LPCSTR tsid, CString& base, CString& query, BOOL& bNewWindow) {
  base.Empty();
  query.Empty();
  bNewWindow = FALSE;
  const int q = text.Find('?');
  if (text.IsEmpty() || q < 0) return FALSE;
  base = text.Left(q);
  query = text.Mid(q + 1);
  if (base.IsEmpty()) return FALSE;
  const char kMarker[] = "[OPENNEWIE]";
  if (base.Find(kMarker) > 0 || query.Find(kMarker) > 0) {
    bNewWindow = TRUE;
    base.Replace(kMarker, "");
    query.Replace(kMarker, "");
  }
  if (TradeUidStore().FindEntry(tsid)) {
    CMenuAccount account;
    CMenuCustomHandler::FindLoginAccount(tsid, account);
    CString branch, number;
    SplitAccount(account.strAccount, FALSE, branch, number);
    query.Replace("[BID]", UrlEncoded(branch));
    query.Replace("[AID]", UrlEncoded(number));
    query.Replace("[SKEY]", UrlEncoded(IniText("Web", "SiteKey")));
    CString rbid;
    if (query.Find("[RBID]") >= 0 && DealMgr() && DealMgr()->BID2RBID(branch, rbid)) query.Replace("[RBID]", UrlEncoded(rbid));
  }
  return TRUE;
}

void CSelfCmdRunner::Run(const CString& param) {
  CDealMgr* deals = DealMgr();
  if (!deals) return;
  const CString tsid = deals->GetActServiceTSID();
  CString base, query;
  BOOL bNew = FALSE;
  if (!SplitViewSetting(ViewSettingText(tsid, atoi(param), 2), tsid, base, query, bNew)) return;
  const CString headers = "Content-Type:application/x-www-form-urlencoded\r\n";
  if (bNew) OpenInExplorer(base, headers, query);
  else OpenInWebDialog(base, headers, query);
}

void CSelfCmdRunner::OpenInExplorer(const CString& baseUrl, const CString& headers, const CString& postData) {
  // A separate browser window of the program's own: the desktop's browser could not take the body.
  if (CWebPageWnd* wnd = CWebPageWnd::Open(nullptr)) wnd->SetPage(LoadUiString(kStrAppTitle), baseUrl, headers, postData);
}

void CSelfCmdRunner::OpenInWebDialog(const CString& baseUrl, const CString& headers, const CString& postData) {
  CHtmlContentDlg* dlg = GetWebDialog();
  if (!dlg) {
    // Made on the first page that needs it, then reused: each later page navigates it.
    m_pDialog = std::make_unique<CHtmlContentDlg>(nullptr, 0, 0);
    m_pDialog->SetSize(kWebDialogCx, kWebDialogCy);
    if (!m_pDialog->Create(CHtmlContentDlg::IDD, nullptr)) {
      m_pDialog.reset();
      return;
    }
    dlg = m_pDialog.get();
  }
  dlg->SetContent(LoadUiString(kStrWebPageTitle), CString(), baseUrl, headers, postData);
  dlg->ShowWindow(dlg->IsIconic() ? SW_RESTORE : SW_SHOW);
  dlg->SetForegroundWindow();
}

// ---- Commands ----------------------------------------------------------------------------------

BOOL RunMenuHandler(LPCSTR tsid, int viewId, const CString& defaultUrl, LPCSTR defaultClass) {
  CString url = ViewSettingText(tsid, viewId, 2);
  if (url.IsEmpty()) url = defaultUrl;
  url = GetCommonHost()->ExpandMacros(url, nullptr);
  if (url.IsEmpty()) return FALSE;
  CString name = ViewSettingText(tsid, viewId, 4);
  CRuntimeClass* cls = name.IsEmpty() ? nullptr : CRuntimeClass::FromName(name);
  if (!cls && defaultClass) cls = CRuntimeClass::FromName(defaultClass);
  if (!cls) return FALSE;
  std::unique_ptr<CObject> obj(cls->CreateObject());
  auto* handler = dynamic_cast<CMenuCustomHandler*>(obj.get());
  if (!handler) return FALSE;
  const int command = viewId;
  GoxMainLog()(64).Write("menu handler %s for view %d", cls->m_lpszClassName, viewId);
  return handler->Execute(url, tsid, &command);
}

BOOL RunWebCommand(CWnd* pFrame, const CString& commandText) {
  const int q = commandText.Find('?');
  const CString name = q >= 0 ? commandText.Left(q) : commandText;
  const CString param = q >= 0 ? commandText.Mid(q + 1) : CString();
  if (name == "sz_SelfCmd") {
    SelfCmdRunner().Run(param);
    return TRUE;
  }
  if (name == "sz_WebTrade") {
    OpenWebTradeWindow(pFrame);
    return TRUE;
  }
  if (name == "sz_WebMenu") {
    CDealMgr* deals = DealMgr();
    RunMenuHandler(deals ? deals->GetActServiceTSID() : CString(), atoi(param), CString(), "CMenuCustomHandler");
    return TRUE;
  }
  return FALSE;
}
