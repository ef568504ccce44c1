/*
 * Loads the active trade service's web pages into an HTML child window and keeps one frame window
 * for them. It begins with the start page; a trade refresh while the user is logged in, or an
 * order, replaces that with the trade page. Such an address is put together in a fixed order: the
 * service's action address, the sign-on parameters that open the query, then the order's
 * parameters. The frame owns the trade window as a member, and a global pointer tracks the frame
 * while it lives.
 */
#include "miratholm/web/CWebTradeWnd.h"

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/TradeValues.h"
#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "platform/mfc/CMapStringToPtr.h"

BEGIN_MESSAGE_MAP(CWebTradeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_STOCKMGR2_REFRESH, OnTradeRefresh)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrWebTradeTitle = 47432;

// Encodes the text in place; a null result from the encoder becomes an empty string. The buffer
// belongs to the encoder and goes back through its own Free.
void UrlEncodeText(CString* text) {
  char* e = CUrlEncoder::Encode(*text);
  *text = e ? e : "";
  if (e) CUrlEncoder::Free(e);
}

BOOL IsUserLoggedIn() {
  char buf[1024] = {};
  // The call must succeed and also yield some text; the zeroed buffer makes an unwritten answer
  // count as not logged in.
  return VornGetUserInfo(16, buf, sizeof buf, "") && buf[0] != '\0';
}

// The broker's action addresses of the active trade service.
constexpr int kActionTradePage = 2, kActionStartPage = 5;

// Looks up the address at each call, so a change of the active service takes effect with the next
// load. On FALSE the value is empty: no deal manager, no service information, a blank address, or
// one that expands to nothing.
BOOL BrokerActionUrl(int action, CString& value) {
  value.Empty();
  CDealMgr* deals = DealMgr();
  if (!deals) return FALSE;
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(deals->GetActServiceTSID());
  CString raw;
  if (info == nullptr || !info->GetActionUrl(action, &raw)) return FALSE;
  raw.Trim();
  if (raw.IsEmpty()) return FALSE;
  value = GetCommonHost()->ExpandMacros(raw, nullptr);
  return !value.IsEmpty();
}

}  // namespace

CWebTradeWnd::CWebTradeWnd() = default;
CWebTradeWnd::~CWebTradeWnd() = default;

int CWebTradeWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (!m_msgWnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPageId)) return -1;
  m_msgWnd.SetScroll(FALSE);
  LoadStartPage();
  // Registers for the refresh notice that OnTradeRefresh handles; OnDestroy takes the window off
  // again while its handle is still valid.
  if (CStockMgr2* mgr = StockMgr()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CWebTradeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_msgWnd.GetSafeHwnd()) m_msgWnd.MoveWindow(0, 0, cx, cy);
}

void CWebTradeWnd::OnDestroy() {
  if (CStockMgr2* mgr = StockMgr()) mgr->RemoveNotifyWnd(m_hWnd);
  CWnd::OnDestroy();
}

LRESULT CWebTradeWnd::OnTradeRefresh(WPARAM wParam, LPARAM) {
  if (wParam == 0 && IsUserLoggedIn()) ReloadTradePage();
  return 1;
}

BOOL CWebTradeWnd::GetTradeUrl(CString& url) { return BrokerActionUrl(kActionTradePage, url); }
BOOL CWebTradeWnd::GetStartUrl(CString& url) { return BrokerActionUrl(kActionStartPage, url); }

void CWebTradeWnd::LoadStartPage() {
  if (!m_msgWnd.GetSafeHwnd()) return;
  CString url;
  if (GetStartUrl(url)) {
    m_strLastUrl = url;
    m_msgWnd.Navigate(url, CString());
    return;
  }
  // Without a start address a text from the string table is shown, and m_strLastUrl keeps its
  // value.
  CString text;
  text.LoadString(kStrNoWebTrade);
  m_msgWnd.SetHtml(text);
}

BOOL CWebTradeWnd::NavigateTo(const CString& url) {
  if (url.IsEmpty() || !m_msgWnd.GetSafeHwnd()) return FALSE;
  m_strLastUrl = url;
  m_msgWnd.Navigate(url, CString());
  return TRUE;
}

// Fills params in two stages: a and b come first, and c, d and e are appended only when signing
// succeeds. On FALSE params therefore still holds a usable "?a=...&b=...". The leading "?" means
// this part must directly follow the address, before any order parameters.
BOOL CWebTradeWnd::BuildSignOnParams(CString& params) {
  CUserSettings& user = GetUserSettings();
  CString name, branch;
  AssignIfNotEmpty(name, user.m_strUserName);
  AssignIfNotEmpty(branch, user.m_trade.m_strTradeBID);
  // Only these copies are URL-encoded; the signature is made over the plain name and branch.
  CString a = name, b = branch;
  UrlEncodeText(&a);
  UrlEncodeText(&b);
  params.Format("?a=%s&b=%s", a.GetString(), b.GetString());
  CString key;
  if (CDealMgr* deals = DealMgr()) {
    if (ITSObject* object = deals->GetTSObject(nullptr)) {
      key = TradeServiceSignKey(object);
      // GetTSObject's reference is given back here, after the key has been read. With no deal
      // manager or service object the key stays empty.
      object->Release();
    }
  }
  CString stamp, hash, cipher;
  if (!SignAndEncrypt(key, name, branch, user.m_trade.m_strTradeIVACNO, stamp, hash, cipher)) return FALSE;
  CString rest;
  rest.Format("&c=%s&d=%s&e=%s", cipher.GetString(), stamp.GetString(), hash.GetString());
  params += rest;
  return TRUE;
}

// The symbol loses everything from its first dot, and a side other than 'B' is sent as 'S'. Buying
// "2330.TW" at 585 gives "&f=2330&g=B&h=0&i=585.00".
CString CWebTradeWnd::BuildOrderParams(const COrder& order) {
  CString symbol = order.ProdID;
  const int dot = symbol.Find('.');
  if (dot >= 0) symbol = symbol.Left(dot);
  UrlEncodeText(&symbol);
  CString out;
  out.Format("&f=%s&g=%c&h=0&i=%.2f", symbol.GetString(), order.BS == 'B' ? 'B' : 'S', order.Price);
  return out;
}

CString CWebTradeWnd::MaskSignOnValues(const CString& url) {
  CString out = url;
  for (LPCSTR name : {"?a=", "&b=", "&c=", "&d=", "&e="}) {
    const int at = out.Find(name);
    if (at < 0) continue;
    // Each name is three characters long, so the value starts at at + 3 and runs to the next "&"
    // or the end. "?a=joe&b=12&f=2330" becomes "?a=***&b=***&f=2330"; order values stay readable.
    const int start = at + 3;
    int end = out.Find('&', start);
    if (end < 0) end = out.GetLength();
    out = out.Left(start) + "***" + out.Mid(end);
  }
  return out;
}

void CWebTradeWnd::ReloadTradePage() {
  CString url, params;
  if (!GetTradeUrl(url)) return;
  // The result is not needed: on failure the page is still asked for, with a and b alone.
  BuildSignOnParams(params);
  NavigateTo(url + params);
}

void CWebTradeWnd::PlaceOrder(const COrder* pOrder) {
  CString url, params;
  if (!IsUserLoggedIn() || !pOrder || !GetTradeUrl(url)) return;
  BuildSignOnParams(params);
  url += params + BuildOrderParams(*pOrder);
  // Only the log gets the masked copy; the page is loaded with the full address.
  GoxMainLog()(64).Write("WebTrade: %s", MaskSignOnValues(url).GetString());
  NavigateTo(url);
}

// ---- The window that holds it ----------------------------------------------------------------

namespace {

class CWebTradeFrame : public CWnd {
 public:
  CWebTradeWnd m_trade;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    return m_trade.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1) ? 0 : -1;
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_trade.GetSafeHwnd()) m_trade.MoveWindow(0, 0, cx, cy);
  }
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()
};

// Set once the frame has been created and cleared in PostNcDestroy. It does not own the frame,
// which deletes itself.
CWebTradeFrame* g_frame = nullptr;

BEGIN_MESSAGE_MAP(CWebTradeFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CWebTradeFrame::PostNcDestroy() {
  if (g_frame == this) g_frame = nullptr;
  delete this;
}

}  // namespace

// The pointer is to a member of the frame, so it is valid only until that window is destroyed.
CWebTradeWnd* GetOpenWebTradeWnd() { return g_frame ? &g_frame->m_trade : nullptr; }

void OpenWebTradeWindow(CWnd* pOwner) {
  if (g_frame && g_frame->GetSafeHwnd()) {
    // SW_SHOWNORMAL also restores a minimized window, which bringing it to the foreground alone
    // would not do.
    g_frame->ShowWindow(SW_SHOWNORMAL);
    g_frame->SetForegroundWindow();
    return;
  }
  auto* frame = new CWebTradeFrame;
  CString title;
  title.LoadString(kStrWebTradeTitle);
  if (!frame->CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 80, 900, 640,
                       pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr)) {
    delete frame;
    return;
  }
  g_frame = frame;
}
