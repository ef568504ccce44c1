#include "miratholm/trade/mini/CBrokerWebPageDlg.h"

#include <cstring>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/TradeValues.h"
#include "miratholm/trade/orderentry/CAccountPickerWnd.h"
#include "platform/mfc/CMapStringToPtr.h"

BEGIN_MESSAGE_MAP(CBrokerWebPageDlg, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_STOCKMGR2_REFRESH, OnRefresh)
  ON_MESSAGE(WM_STOCKMGR2_SERVICE, OnServiceNotice)
END_MESSAGE_MAP()

namespace {

CString Encoded(const CString& text) {
  char* e = CUrlEncoder::Encode(text);
  CString out = e ? e : "";
  if (e) CUrlEncoder::Free(e);
  return out;
}

// Whether a user is logged in to the program's login server (its user id is known).
BOOL IsTradeUserLoggedIn() {
  char buf[1024] = {};
  return VornGetUserInfo(16, buf, sizeof buf, "") && buf[0] != '\0';
}

CString Expanded(const CString& text) {
  ICommonHost* host = GetCommonHost();
  return host ? host->ExpandMacros(text, nullptr) : text;
}

// The broker's action names: the order-status page, the fill page, the logout page.
LPCSTR ActionName(int nAction) {
  switch (nAction) {
    case 3: return "QueryOrder";
    case 4: return "MatchOrder";
    case 5: return "Logout";
    default: return "";
  }
}

// "host[:port]" of a web address, lower case; "" when it is no http or https address.
CString HostOf(const CString& url) {
  CString lower = url;
  lower.MakeLower();
  int start = -1;
  if (lower.Find("http://") == 0) start = 7;
  if (lower.Find("https://") == 0) start = 8;
  if (start < 0) return CString();
  int end = start;
  while (end < lower.GetLength() && lower[end] != '/' && lower[end] != '?' && lower[end] != '#') ++end;
  CString host = lower.Mid(start, end - start);
  // Credentials before the host would hide where the address really goes.
  if (host.Find('@') >= 0 || host.Find('\\') >= 0) return CString();
  return host;
}

// The broker's hosts: the host of the service's own servers, and the program's web server,
// under which the service file names the broker's pages.
std::vector<CString> BrokerHosts(const CString& tsid) {
  std::vector<CString> hosts;
  const CString web = HostOf(Expanded("http://[Mirat.HTMLSERVER]/"));
  if (!web.IsEmpty() && web.Find('[') < 0) hosts.push_back(web);
  CDealMgr* deals = DealMgr();
  if (ITSObject* ts = deals ? deals->GetTSObject(tsid) : nullptr) {
    YorvP_TSCONFIG config{};
    if (ts->GetConfig(&config) && config.ServerHost[0] != '\0') hosts.push_back(config.ServerHost);
    ts->Release();
  }
  return hosts;
}

// The service's broker information when it has Config entries; nullptr when it has none.
const CBrokerServiceInfo* BrokerConfig(const CString& tsid) {
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid);
  return info != nullptr && info->HasExtraConfig() ? info : nullptr;
}

CString ActionUrl(const CBrokerServiceInfo& config, int nAction) {
  CString raw;
  if (!config.GetExtraConfig(ActionName(nAction), &raw)) return CString();
  raw.Trim();
  return raw.IsEmpty() ? CString() : Expanded(raw);
}

CBrokerWebPageDlg::SignOn CurrentSignOn() {
  CBrokerWebPageDlg::SignOn s;
  CUserSettings& user = GetUserSettings();
  s.user = user.m_strUserName;
  s.branch = user.m_trade.m_strTradeBID;
  CString key;
  if (CDealMgr* deals = DealMgr()) {
    if (ITSObject* object = deals->GetTSObject(nullptr)) {
      key = TradeServiceSignKey(object);
      object->Release();
    }
  }
  // Without the sign key the three token values stay empty.
  if (!SignAndEncrypt(key, s.user, s.branch, user.m_trade.m_strTradeIVACNO, s.stamp, s.digest, s.cipher)) {
    s.stamp.Empty();
    s.digest.Empty();
    s.cipher.Empty();
  }
  return s;
}

}  // namespace

CBrokerWebPageDlg::CBrokerWebPageDlg(int nPageKind) : m_nPageKind(nPageKind) {}

CBrokerWebPageDlg::~CBrokerWebPageDlg() = default;

BOOL CBrokerWebPageDlg::Create(CWnd* pParent, UINT nId) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, nId);
}

int CBrokerWebPageDlg::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_html.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kHtmlId)) return -1;
  if (CStockMgr2* mgr = StockMgr()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CBrokerWebPageDlg::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_html.GetSafeHwnd()) m_html.MoveWindow(0, 0, cx, cy);
}

void CBrokerWebPageDlg::OnDestroy() {
  if (CStockMgr2* mgr = StockMgr()) mgr->RemoveNotifyWnd(m_hWnd);
  CWnd::OnDestroy();
}

void CBrokerWebPageDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
  CWnd::OnLButtonDown(nFlags, point);
}

LRESULT CBrokerWebPageDlg::OnRefresh(WPARAM wParam, LPARAM) {
  // A holding view's broadcast names its window: that is no reason to reload the page.
  if (wParam == 0 || wParam == 1) {
    CDealMgr* deals = DealMgr();
    LoadPage(deals ? deals->GetActServiceTSID() : CString(), IsTradeUserLoggedIn());
  }
  return 1;
}

LRESULT CBrokerWebPageDlg::OnServiceNotice(WPARAM wParam, LPARAM lParam) {
  if (wParam != 8 || lParam == 0) return 0;
  const auto* notice = reinterpret_cast<const ServiceNotice*>(lParam);
  const CString tsid(notice->szKey, static_cast<int>(strnlen(notice->szKey, sizeof notice->szKey)));
  if (tsid.IsEmpty()) return 0;
  // That service's page, even when it is not the active one: a disconnected one its logout page.
  LoadPage(tsid, notice->nState != 0);
  return 1;
}

BOOL CBrokerWebPageDlg::PreTranslateMessage(MSG* pMsg) {
  if (ForwardInputToParent(GetParent(), pMsg)) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CBrokerWebPageDlg::LoadPage(const CString& strTsid, BOOL bLoggedIn) {
  const CBrokerServiceInfo* config = BrokerConfig(strTsid);
  if (config == nullptr) {
    CString text;
    text.LoadString(kStrNoBroker);
    m_bFallback = TRUE;
    m_strUrl.Empty();
    if (m_html.GetSafeHwnd()) m_html.SetHtml(text);
    return;
  }
  CString url = ActionUrl(*config, bLoggedIn ? m_nPageKind : 5);
  // A broker that names no page for the action, or names one elsewhere, leaves the window as
  // it was.
  if (url.IsEmpty() || !IsBrokerAddress(url, BrokerHosts(strTsid))) return;
  if (bLoggedIn) url = AppendUserParameters(url, m_nPageKind, CurrentSignOn());
  m_bFallback = FALSE;
  m_strUrl = url;
  if (m_html.GetSafeHwnd()) m_html.Navigate(url, CString());
}

CString CBrokerWebPageDlg::AppendUserParameters(const CString& url, int nPageKind, const SignOn& s) {
  CString out = url;
  out += "?a=" + Encoded(s.user);
  out += "&b=" + Encoded(s.branch);
  // The token's values come URL-encoded from the sign-on builder.
  out += "&c=" + s.cipher;
  out += "&d=" + s.stamp;
  out += "&e=" + s.digest;
  if (nPageKind == 3) out += "&item=1";
  if (nPageKind == 4) out += "&item=2";
  return out;
}

bool CBrokerWebPageDlg::IsBrokerAddress(const CString& url, const std::vector<CString>& hosts) {
  // The page's own address carries no query: the sign-on fields are the only ones it gets.
  if (url.Find('?') >= 0 || url.Find('#') >= 0) return false;
  const CString host = HostOf(url);
  if (host.IsEmpty()) return false;
  for (CString h : hosts) {
    h.MakeLower();
    if (h == host) return true;
  }
  return false;
}
