/*
 * Shows a web page in a document view and answers the calls that its script makes to the program.
 * OnCreate borrows the desktop's HTML control or makes one, and OnDestroy returns or deletes it.
 * NavigateTo records the new address, collects the sign-on headers and loads it; the control then
 * reports through OnBeforeNavigate, OnPageTitleChange and OnDocumentComplete, which share
 * m_strLoadingUrl and m_bLoadBegun to tell the page being loaded from the one being left. Quote
 * and HTML data notices enter at OnDataNotify and reach the page as script events.
 */
#include "miratholm/web/CHtmlViewWnd.h"

#include <algorithm>
#include <unistd.h>

#include <cstdlib>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpHtmlData.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "platform/mfc/CCmdUI.h"
#include "miratholm/common/style/PrintHeader.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/CTime.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CDownloadRunDlg.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/com/browser/webengine.h"
#include "miratholm/web/WebDownload.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/registry.h"

IMPLEMENT_DYNCREATE(CHtmlViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CHtmlViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_SETFOCUS()
  ON_MESSAGE(0x605, OnRefresh)
  ON_MESSAGE(0x464, OnDataNotify)
  ON_MESSAGE(0x601, OnLinkSymbol)
  ON_MESSAGE(0x604, OnColorSetChange)
  ON_COMMAND(6113, OnCopy)
  ON_UPDATE_COMMAND_UI(6113, OnUpdateEnabled)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateEnabled)
  ON_COMMAND(6204, OnPrevSymbol)
  ON_COMMAND(6205, OnNextSymbol)
  ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateStepSymbol)
  ON_UPDATE_COMMAND_UI_RANGE(6102, 6104, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI_RANGE(6108, 6112, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI_RANGE(6114, 6116, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(6118, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI_RANGE(5022, 5023, OnUpdateDisabled)
  ON_COMMAND_RANGE(6105, 6107, OnFontSize)
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSize)
  ON_COMMAND_RANGE(6477, 6478, OnOpenSymbolPage)
END_MESSAGE_MAP()

namespace {

constexpr UINT kOwnCtrlId = 1;
constexpr UINT kStrDataSet = 10018;
constexpr UINT kStrWebTitle = 40000;
constexpr UINT kStrDefaultSymbol = 47271;

// The login's user information of the kind; FALSE (and the text empty) when it has none.
BOOL UserInfo(int kind, CString& out) {
  char buf[1024] = {};
  const BOOL ok = VornGetUserInfo(kind, buf, sizeof buf, "");
  out = ok ? CString(buf) : CString();
  return ok;
}

CString UserInfo(int kind) {
  CString s;
  UserInfo(kind, s);
  return s;
}

// An unknown key gives an empty text, which the callers treat as "leave this value out".
CString ExtraValue(LPCSTR key) {
  char buf[1024] = {};
  return VornGetUserExtraValue("", key, buf, sizeof buf) ? CString(buf) : CString();
}

CString LoadUiString(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// A secret in the log: its length and first two characters only.
CString Masked(const CString& secret) {
  CString s;
  // A secret "abcdef" is written as "ab*** (6)"; the precision in the format limits the text to
  // two characters.
  s.Format("%.2s*** (%d)", (LPCSTR)secret, secret.GetLength());
  return s;
}

// The host of an address or of a bare "host[:port]" text, lower case.
CString LowerHostOf(const CString& address) {
  const std::string text = address.Find("://") < 0 ? "http://" + std::string(address) : std::string(address);
  return CString(webengine::HostOfUrl(text).c_str());
}

// Empty pieces are kept: "a,,b" gives three pieces, "a," gives "a" and an empty one, and an empty
// text gives one empty piece. Callers that want no empty pieces have to skip them.
std::vector<CString> SplitText(const CString& text, char sep) {
  std::vector<CString> out;
  int pos = 0;
  while (pos <= text.GetLength()) {
    int next = text.Find(sep, pos);
    if (next < 0) next = text.GetLength();
    out.push_back(text.Mid(pos, next - pos));
    pos = next + 1;
  }
  return out;
}

// The user's own registry setting comes first; without a registry path, a key or a value the
// program's string resource supplies the name.
CString DataSetName() {
  CString path = GetCommonHost()->GetUserRegistryPath();
  CString value;
  HKEY key = nullptr;
  if (!path.IsEmpty() && RegOpenKeyExA(HKEY_CURRENT_USER, path + "\\Settings", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char buf[1024] = {};
    // One byte less than the buffer is offered, because a registry string need not end in a zero.
    // The last byte of the zero-filled buffer then always ends the text.
    DWORD size = sizeof buf - 1, type = 0;
    if (RegQueryValueExA(key, "DataSet", nullptr, &type, reinterpret_cast<LPBYTE>(buf), &size) == ERROR_SUCCESS) value = buf;
    RegCloseKey(key);
  }
  return value.IsEmpty() ? LoadUiString(kStrDataSet) : value;
}

CString HtmlServer() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks ? stocks->GetHtmlServer() : CString();
}

}  // namespace

// ---- The HTML menu's data ------------------------------------------------------------------

void CHtmlMenuData::Reset() {
  // "-1" means that no menu is held. RequestHtmlMenu compares these keys with the requested ones,
  // so after a reset a real request cannot match.
  m_strMenuKey = "-1";
  m_strGroupKey = "-1";
  m_strPaneText.Empty();
  m_strReplacements.Empty();
  m_strPaneText2.Empty();
}

// Expands the program's macros first and then applies the list in order, so a later pair also sees
// what an earlier one put in. With "AA$1,BB" the text "x=AA&y=BB" becomes "x=1&y=": a piece
// without "$" removes its key.
CString CHtmlMenuData::ExpandTemplate(const CString& url, const CString& replacements) const {
  CString out = GetCommonHost()->ExpandMacros(url, nullptr);
  for (const CString& piece : SplitText(replacements, ',')) {
    if (piece.IsEmpty()) continue;
    // The first "$" splits the pair, so the value itself may contain further "$" signs.
    const int dollar = piece.Find('$');
    const CString key = dollar >= 0 ? piece.Left(dollar) : piece;
    const CString value = dollar >= 0 ? piece.Mid(dollar + 1) : CString();
    if (!key.IsEmpty() && out.Find(key) >= 0) out.Replace(key, value);
  }
  return out;
}

// ---- The view ------------------------------------------------------------------------------

CHtmlViewWnd::CHtmlViewWnd() : m_pDownloadDlg(std::make_unique<CDownloadRunDlg>(this)) {}

// The menu data lives until the object goes, not just the window. Methods that run before OnCreate
// find a null pointer and have to test for it.
CHtmlViewWnd::~CHtmlViewWnd() { delete m_pMenuData; }

// The HTML server's host comes first, followed by the hosts of the ini file's comma list, each
// reduced to its lower-case host. Duplicates are dropped after that reduction, so "Host.a" and
// "host.a" count once.
std::vector<CString> CHtmlViewWnd::GetTrustedHosts() const {
  std::vector<CString> hosts;
  const CString server = HtmlServer();
  if (!server.IsEmpty()) hosts.push_back(LowerHostOf(server));
  char buf[2048] = {};
  const std::string ini = WinPathFromPosix(GetDataRoot() + "/gox.ini");
  GetPrivateProfileStringA("Web", "TrustedHosts", "", buf, sizeof buf, ini.c_str());
  for (CString h : SplitText(buf, ',')) {
    h.Trim();
    if (h.IsEmpty()) continue;
    h = LowerHostOf(h);
    if (std::find(hosts.begin(), hosts.end(), h) == hosts.end()) hosts.push_back(h);
  }
  return hosts;
}

// Gets the control, connects it to this view and sizes it; no page is loaded yet, as that is the
// work of OnInitialUpdate. A view that needs a desktop's control fails its creation when it is not
// under a desktop frame.
int CHtmlViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  IDesktopFrame* frame = UsesOwnCtrl() ? nullptr : FindDesktopFrame(this);
  if (frame == nullptr && !UsesOwnCtrl()) return -1;
  m_pMenuData = new CHtmlMenuData;
  m_pHtmlCtrl = frame ? frame->GetDesktopHtmlCtrl() : nullptr;
  // A frame may have no control to lend, or one whose window does not exist; both lead to a
  // control of the view's own.
  if (m_pHtmlCtrl == nullptr || !m_pHtmlCtrl->GetSafeHwnd()) {
    // Only the page desktops keep a control to lend: elsewhere the view has its own.
    auto* own = new CGoxHtmlCtrl;
    own->EnableScript();
    if (!own->Create(CRect(0, 0, 0, 0), this, kOwnCtrlId, 16, 0, WS_CHILD | WS_VISIBLE)) {
      delete own;
      return -1;
    }
    // m_bOwnCtrl decides in OnDestroy between deleting the control and handing it back, so it has
    // to change together with the pointer.
    m_pHtmlCtrl = own;
    m_bOwnCtrl = TRUE;
  } else {
    // The lent control becomes a child of this view for as long as the view exists; OnDestroy
    // moves it back under the top-level window.
    m_pHtmlCtrl->SetParent(this);
  }
  // The host list is in place before the external object is connected and before the first load,
  // because the control uses it to decide which pages get answers and sign-on values.
  m_pHtmlCtrl->SetTrustedHosts(GetTrustedHosts());
  m_pHtmlCtrl->SetHtmlExternal(this);
  // The sink holds a bare pointer to this view, so OnDestroy must clear it before the view is
  // gone; a lent control outlives the view.
  m_pHtmlCtrl->SetBrowserEventSink([this](int nEvent, const CString& text) { OnBrowserEvent(nEvent, text); });
  CRect rc;
  GetClientRect(&rc);
  m_pHtmlCtrl->MoveWindow(rc);
  m_pHtmlCtrl->ShowWindow(SW_SHOW);
  m_pHtmlCtrl->Set3DBorder(FALSE);
  // The style texts are built now so that GetLoginValue has them when the page's script asks.
  BuildStyleText();
  return 0;
}

// Status texts go to the frame's message line. A new title goes to the document and the frame,
// while an empty title is ignored so that the last one stays readable.
void CHtmlViewWnd::OnBrowserEvent(int nEvent, const CString& text) {
  if (nEvent == CGoxHtmlCtrl::kEventStatusText) {
    if (CFrameWnd* frame = GetParentFrame()) frame->SetMessageText(text);
  } else if (nEvent == CGoxHtmlCtrl::kEventTitleChange && !text.IsEmpty()) {
      if (CgoxDoc* doc = GetDocument()) {
        doc->SetTitleAndRecord(text);
        RetitleFrame();
      }
  }
}

void CHtmlViewWnd::ApplyKeyboardFilter() {
  // A keyboard type of 0 turns the control's filter off; any other value turns it on.
  if (m_pHtmlCtrl) m_pHtmlCtrl->SetbFilterKeyboard(GetSysParam().GetKeyBoardType() != 0);
}

// Loads the document's address. Navigate calls it again on a living view, so everything that
// belongs to the previous page is reset here as well.
void CHtmlViewWnd::OnInitialUpdate() {
  CChildViewWnd::OnInitialUpdate();
  if (m_pHtmlCtrl == nullptr) return;
  m_pHtmlCtrl->SetHtmlExternal(this);
  CgoxDoc* doc = GetDocument();
  CString url = doc ? doc->GetWebUrl() : CString();
  // m_strUrl keeps the "http2" spelling that the document uses, while the control gets plain
  // "http". The scheme is thus a mark of this program and has to be taken off before the load.
  m_strUrl = url;
  if (doc && doc->GetUrlInfo().GetScheme() == kSchemeHttp2) url.Replace("http2", "http");
  CString headers;
  GetUserKey(m_strUrl, headers);
  m_strPrevSymbol.Empty();
  m_strNextSymbol.Empty();
  InitStockPools();
  ApplyKeyboardFilter();
  // The standing headers are given before the load, so that loads which the page starts by itself
  // carry them too.
  m_pHtmlCtrl->SetStandingHeaders(headers);
  LoadUrl(url, headers);
}

void CHtmlViewWnd::InitStockPools() {
  m_pool1.Init("");
  m_pool2.Init("");
}

// A hidden view gives up its quote subscriptions: the symbols of the second pool and the quote
// list of the first. Nothing is subscribed again when the view is shown; the page has to ask for
// its symbols anew.
void CHtmlViewWnd::OnHostShow(BOOL shown) {
  if (shown) return;
  m_pool2.ClearPoolStockKey();
  m_pool2Symbols.clear();
  RemoveQuoteList();
}

// The parameter is only tested for being empty. The address that gets loaded is the document's, so
// the caller must have stored it there before.
BOOL CHtmlViewWnd::Navigate(const CString& strUrl) {
  if (strUrl.IsEmpty()) return FALSE;
  ++m_nNavigateCount;
  OnInitialUpdate();
  return TRUE;
}

// The last step of each load: it cleans the address, expands its macros and hands it to the
// control. It does not touch the document, so the callers bring that up to date themselves.
void CHtmlViewWnd::LoadUrl(const CString& url, const CString& headers) {
  if (m_pHtmlCtrl == nullptr || url.IsEmpty()) return;
  // The help marker only tells the docking pane what the page is; the server never sees it.
  CString load = url;
  load.Replace(";KelvoHELP", "");
  // The macros are expanded before the address is remembered, since the control later reports the
  // expanded form and the comparison in OnPageTitleChange needs the same text.
  load = GetCommonHost()->ExpandMacros(load, nullptr);
  // The help site's pages go into the browser's history (its back and forward); others not.
  const CString helpSite = WebSetting("HelpSite");
  // The help site is looked for in m_strUrl, so that member must already name the new page when
  // LoadUrl runs.
  const DWORD flags = !helpSite.IsEmpty() && m_strUrl.Find(helpSite) >= 0 ? 0 : kNavNoHistory;
  // Both marks are set before Navigate, because reports can arrive while that call is still
  // running. Until OnBeforeNavigate sets m_bLoadBegun, a title report for this address is held to
  // be too early.
  m_strLoadingUrl = load;
  m_bLoadBegun = FALSE;
  m_pHtmlCtrl->Navigate(load, flags, nullptr, headers, nullptr, 0);
}

namespace {

// Two spellings of one address: the control may add the root's "/" or lower the host's case.
BOOL SameAddress(CString a, CString b) {
  a.TrimRight('/');
  b.TrimRight('/');
  return a.CompareNoCase(b) == 0;
}

}  // namespace

// Records the address and then loads it. The result of NavigateUrl is not looked at: it is FALSE
// for a pdf and before any page has been reported, and in both cases the load still has to go
// ahead.
BOOL CHtmlViewWnd::NavigateTo(const CString& url, BOOL bKeepScheme, BOOL bRecordHistory) {
  ++m_nNavigateCount;
  // This comes before LoadUrl, which reads the m_strUrl that NavigateUrl sets.
  NavigateUrl(url, bKeepScheme, bRecordHistory);
  CString headers;
  GetUserKey(url, headers);
  CString load = url;
  // GetUserKey has seen the address as it came in; only the text for the control loses the "http2"
  // spelling.
  load.Replace("http2://", "http://");
  LoadUrl(load, headers);
  return TRUE;
}

// Brings the view's fields and the document's records in line with a new address, without loading
// anything. NavigateTo calls it for the program's own navigations and OnBeforeNavigate for those
// that the page starts.
BOOL CHtmlViewWnd::NavigateUrl(const CString& url, BOOL bKeepScheme, BOOL bRecordHistory) {
  // An empty page address means that no page has reported itself yet or that a navigation is
  // already recorded. When OnBeforeNavigate follows NavigateTo for the same http page, this test
  // keeps the second call from recording the page twice.
  if (m_strPageUrl.IsEmpty()) return FALSE;
  CUrlInfo current, next;
  current.Parse(m_strPageUrl);
  next.Parse(url);
  if (next.GetScheme() == kSchemeHttp || next.GetScheme() == kSchemeHttp2) {
    // Emptying the address makes the next report in OnPageTitleChange count as the first one of a
    // new page. The symbol, area and neighbours go too, so the stepping commands stay off until
    // the new page names its own.
    m_strPageUrl.Empty();
    m_strPageTitle.Empty();
    m_strArea.Empty();
    m_strSymbolID.Empty();
    m_strMode.Empty();
    m_strPrevSymbol.Empty();
    m_strNextSymbol.Empty();
  }
  // A pdf leaves m_strUrl and the document's address alone; for an http address the page fields
  // above have already been emptied.
  if (url.GetLength() >= 4 && url.Right(4).CompareNoCase(".pdf") == 0) return FALSE;
  CString target = url;
  if (bKeepScheme && current.GetScheme() != next.GetScheme()) {
    if (current.GetScheme() == kSchemeHttp) target.Replace("http2", "http");
    else target.Replace("http", "http2");
    next.Parse(target);
  }
  m_strUrl = target;
  if (CgoxDoc* doc = GetDocument()) {
    doc->SetTitle(LoadUiString(kStrWebTitle));
    doc->SetUrlInfo(next);
      // Pushing makes a new step in the document's history as well as a recent entry; without
      // bRecordHistory just the recent list is updated.
      if (bRecordHistory) doc->PushAndAddToRecentList();
    else doc->AddToRecentList();
  }
  return TRUE;
}

// Collects the sign-on values twice, as request headers and as cookies of the address. Without
// both the key of kind 4 and the user of kind 16 it returns FALSE with empty headers, and its
// callers then load the page without them.
BOOL CHtmlViewWnd::GetUserKey(const CString& url, CString& headers) {
  headers.Empty();
  CString cookie, user;
  if (!UserInfo(4, cookie) || !UserInfo(16, user)) return FALSE;
  const CString server = HtmlServer();
  CString cookieUrl = url;
  const int at = server.IsEmpty() ? -1 : url.Find(server);
  if (at >= 0) cookieUrl = url.Left(at + server.GetLength());
  // Each header line ends in CR LF, and the lines added below do the same, so the block can be
  // extended in any order.
  headers.Format("HELPTREE: 1\r\nHalp-COOKIE: %s\r\nZuredOver: %s\r\n", (LPCSTR)cookie, (LPCSTR)user);
  // The sign-on values reach only the trusted hosts: the control gives them to no other.
  CGoxHtmlCtrl* ctrl = m_pHtmlCtrl;
  auto setCookie = [&](LPCSTR name, const CString& value) {
    if (ctrl) ctrl->SetCookie(cookieUrl, name, value);
  };
  setCookie("HELPTREE", "1");
  setCookie("Halp_COOKIE", cookie);
  setCookie("ZuredOver", user);
  CString shownUser = user;
  const CString full = UserInfo(9);
  if (!full.IsEmpty()) {
    headers += "ZuredOver2: " + full + "\r\n";
    // The cookie set above is replaced by the full name under the same cookie name. The headers
    // differ: "ZuredOver" keeps the short form and "ZuredOver2" carries the full one.
    setCookie("ZuredOver", full);
    shownUser = full;
  }
  const CString version = GetSessionHost()->GetVersionText();
  headers += "FullAppVersion: " + version + "\r\n";
  setCookie("FullAppVersion", version);
  const CString init = ExtraValue("HalpInitString");
  // An empty value is left out of both headers and cookies, so the server sees no empty entry.
  if (!init.IsEmpty()) {
    headers += "HalpInitString: " + init + "\r\n";
    setCookie("HalpInitString", init);
  }
  const CString dataSet = DataSetName();
  headers += "DataSet: " + dataSet + "\r\n";
  setCookie("DataSet", dataSet);
  CGoxLog& log = GoxMainLog();
  // The key and the init string are logged in masked form; user name, version and data set are
  // written in full.
  log(256).Write("CHtmlViewWnd::GetUserKey() : Halp_COOKIE : %s", (LPCSTR)Masked(cookie));
  log(256).Write("CHtmlViewWnd::GetUserKey() : ZuredOver : %s", (LPCSTR)shownUser);
  log(256).Write("CHtmlViewWnd::GetUserKey() : FullAppVersion : %s", (LPCSTR)version);
  if (!init.IsEmpty()) log(256).Write("CHtmlViewWnd::GetUserKey() : HalpInitString : %s", (LPCSTR)Masked(init));
  log(256).Write("CHtmlViewWnd::GetUserKey() : DataSet : %s", (LPCSTR)dataSet);
  return TRUE;
}

BOOL CHtmlViewWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CChildViewWnd::PreCreateWindow(cs)) return FALSE;
  // The sunken edge is taken off, because the page is meant to fill the view right up to its
  // border.
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return TRUE;
}

// Keys meant for the control go to the page, apart from function keys that the view has a command
// for. Returning FALSE without asking the base class keeps its key handling from taking letters
// typed into a form on the page.
BOOL CHtmlViewWnd::PreTranslateMessage(MSG* pMsg) {
  const bool key = pMsg->message == WM_CHAR || pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP;
  const HWND ctrl = m_pHtmlCtrl ? m_pHtmlCtrl->GetSafeHwnd() : nullptr;
  // The focus often lies in a window inside the control, so the control's descendants count as
  // well as the control itself.
  if (key && ctrl && (pMsg->hwnd == ctrl || ::IsChild(ctrl, pMsg->hwnd))) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F12 && OnKeyCommand((UINT)pMsg->wParam))
      return TRUE;
    return FALSE;
  }
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

// Calls the named function in the page. FALSE covers both a view without a control and a call that
// the control reports as failed.
BOOL CHtmlViewWnd::FireEvent(LPCSTR szName, const std::vector<CString>& args) {
  return m_pHtmlCtrl && m_pHtmlCtrl->FireEvent(szName, args);
}

// Builds the style sheet text that the page fetches through GetLoginValue, by putting font sizes
// in place of the scheme's size marks. Without a colour scheme the texts of the last build remain.
void CHtmlViewWnd::BuildStyleText() {
  CStockMgr* stocks = CStockMgr::Get();
  CColorScheme* scheme = stocks ? stocks->GetColorScheme() : nullptr;
  if (!scheme) return;
  CString style;
  scheme->GetBlockText(style);
  // The page's font sizes around the view's normal size, a step of the size table apart.
  const int normal = m_nFontSize;
  CFontMgr2* fonts = GetFontMgr();
  // Without a font manager a step is one unit: a normal size of 12 gives small 11, xsmall 10,
  // xxsmall 9, xxxsmall 8 and large 13. With one, the steps follow its table and may be uneven.
  auto step = [fonts](int size, int steps) { return fonts ? fonts->StepFontSize(size, steps) : size + steps; };
  const int small = step(normal, -1), xsmall = step(small, -1), xxsmall = step(xsmall, -1);
  const struct {
    LPCSTR key;
    int size;
  } sizes[] = {{"[FONTSIZE_SMALL]", small},     {"[FONTSIZE_NORMAL]", normal},    {"[FONTSIZE_LARGE]", step(normal, 1)},
               {"[FONTSIZE_XSMALL]", xsmall},   {"[FONTSIZE_XXSMALL]", xxsmall}, {"[FONTSIZE_XXXSMALL]", step(xxsmall, -1)}};
  for (const auto& s : sizes) {
    CString n;
    n.Format("%d", s.size);
    style.Replace(s.key, n);
  }
  m_strStyleText = style;
  scheme->GetBlockText2(m_strSchemeText);
}

void CHtmlViewWnd::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  // Minimizing reports a size that is no real layout, and a zero size would lay the page out at no
  // width, so the control keeps its last size in both cases.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) OnResize(cx, cy);
}

void CHtmlViewWnd::OnResize(int cx, int cy) {
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->MoveWindow(0, 0, cx, cy);
}

void CHtmlViewWnd::OnSetFocus(CWnd* pOldWnd) {
  // The focus goes into the page, not just to the control's window, so that keys work in the page
  // at once.
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->SetFocusToDocument();
  else CChildViewWnd::OnSetFocus(pOldWnd);
}

// Tells the page, cuts the control's links to this view, gives the control up and then ends the
// data subscriptions. The pointer is null from then on, so calls that come late find no control.
void CHtmlViewWnd::OnDestroy() {
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) {
    // The page hears of its end while the external object is still connected, so its script can
    // still call the program from this event.
    FireEvent("OnMiratExternalonunload");
    m_pHtmlCtrl->SetHtmlExternal(nullptr);
    m_pHtmlCtrl->SetBrowserEventSink(nullptr);
    // A view that made its control has to delete the object as well as its window.
    if (m_bOwnCtrl) {
      m_pHtmlCtrl->DestroyWindow();
      delete m_pHtmlCtrl;
    } else {
      // The borrowed control goes back clean: hidden, stopped, on the blank page, under its frame.
      m_pHtmlCtrl->ShowWindow(SW_HIDE);
      m_pHtmlCtrl->Stop();
      m_pHtmlCtrl->Navigate("about:blank");
      // A window's children are destroyed after its own WM_DESTROY. Moving the lent control away
      // here saves it from going down with the view.
      if (CWnd* top = GetTopLevelParent()) m_pHtmlCtrl->SetParent(top);
    }
  }
  m_pHtmlCtrl = nullptr;
  // The services would otherwise go on sending notices for a view that no longer exists.
  DropHtmlData();
  RemoveQuoteList();
  m_pool2.ClearPoolStockKey();
  m_pool2Symbols.clear();
  CChildViewWnd::OnDestroy();
}

LRESULT CHtmlViewWnd::OnRefresh(WPARAM, LPARAM) {
  // The page starts again at its top.
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->SetScrollY(0);
  // The subscriptions and the cache are emptied before the page reloads. AddHtmlData ignores a
  // piece that is still listed, so old entries would stop the reloaded page from subscribing
  // afresh.
  ResetHtmlData();
  if (m_hQuoteList) m_pool1.UpdateStocksData(1, m_strQuoteList);
  // The page's single symbols ask for their quote and data afresh.
  for (const auto& entry : m_pool2Symbols)
    if (CStockKey* key = m_pool2.GetPoolStockKey(entry.first)) {
      // The buffer is cleared first, so the page cannot read the old series while the new data is
      // on its way.
      key->ClearBuffer(1);
      key->UpdateQuote();
      key->UpdateData(1);
    }
  if (m_pHtmlCtrl) m_pHtmlCtrl->Refresh();
  // Posted, so that the scroll range is worked out after the messages already waiting.
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
  return 0;
}

// Sorts the notices of the data services. Kind 39 is a piece of HTML data; other kinds may concern
// the quote list in the first pool, the single symbols in the second pool, or both, since a symbol
// can be in each.
LRESULT CHtmlViewWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  const int kind = static_cast<int>(wParam);
  const char* data = reinterpret_cast<const char*>(lParam);
  if (kind == 39) {
    OnHtmlDataNotify(data);
    return 1;
  }
  CString symbol;
  // The record is read as text starting with the symbol just for kinds 3 to 6. With any other kind
  // symbol stays empty and neither pool is told.
  if (data && (kind == 3 || kind == 4 || kind == 5 || kind == 6)) symbol = CString(data);
  if (m_hQuoteList && !symbol.IsEmpty() && kind >= 1 && kind <= 5) {
    if (CStockKey* key = m_pool1.GetPoolStockKey(symbol)) {
      // The page hears of a change only if the pool accepted the notice, and after the key has
      // taken the new quote, so a script that reads values inside the event gets the new ones.
      if (m_pool1.DoHalpSDataNotify(wParam, lParam)) {
        key->UpdateQuote();
        CString k;
        k.Format("%d", kind);
        FireEvent("OnSymbolQuoteChange", {symbol, k});
      }
    }
  }
  if (!symbol.IsEmpty()) NotifyTickChange(kind, symbol, wParam, lParam);
  return 1;
}

// Passes a notice for a single symbol to the page as "kind:" followed by the changed series. The
// keys are updated before the event fires, so GetTickData already returns the new rows.
void CHtmlViewWnd::NotifyTickChange(int kind, const CString& symbol, WPARAM wParam, LPARAM lParam) {
  CStockKey* key = m_pool2.GetPoolStockKey(symbol);
  // A symbol that the page did not add through AddSymbols has no key here and ends the call.
  if (!key || !m_pool2.DoHalpSDataNotify(wParam, lParam)) return;
  const auto* notice = reinterpret_cast<const HalpNotifyRecord*>(lParam);
  CString payload;
  payload.Format("%d:", kind);
  if (kind == HALPS_SUNRISE) {
    key->UpdateQuote();
    FireEvent("OnSymbolTickChange", {symbol, payload});
    return;
  }
  // The key takes a series notice only for its own symbol (compared without case).
  if (kind == HALPS_SYMBOLTICK) {
    // The notice lists its changed series after its count; the page hears them from the second
    // entry on, each with its series code, once the notice names more than one.
    const int count = std::clamp<int>(notice->GetInt32(20), 0, HALP_NOTIFY_MAXSERIES);
    for (int i = 1; i < count; ++i) {
      key->UpdateTick(i, 0, 0);
      CString piece;
      // The code of series i lies at byte 24 + 2 * i. A count of 3 with 5 at byte 26 and 7 at byte
      // 28 adds "1,5;2,7;" to the payload.
      piece.Format("%d,%d;", i, static_cast<int>(notice->GetInt16(24 + 2 * i)));
      payload += piece;
    }
    if (count > 1) FireEvent("OnSymbolTickChange", {symbol, payload});
  } else if (kind == HALPS_SYMBOLTICKLISTCHANGE) {
    // This notice concerns one series: its number at byte 20 and two further numbers at bytes 24
    // and 28, passed on in that order.
    const int tick = notice->GetInt16(20);
    key->UpdateTick(tick, 0, 0);
    CString piece;
    piece.Format("%d,%d,%d;", tick, static_cast<int>(notice->GetInt32(24)), static_cast<int>(notice->GetInt32(28)));
    FireEvent("OnSymbolTickChange", {symbol, payload + piece});
  }
}

// ---- The external object -------------------------------------------------------------------

void CHtmlViewWnd::RetitleFrame() {
  // The desktop's frame and tab name the page by the document's title, as it is now.
  if (auto* frame = dynamic_cast<CChildFrame*>(GetParentFrame())) frame->UpdateTitle(FALSE);
}

// Takes the page's report of its address and title. A changed address updates the document's
// address and records; the same address again updates the title alone, which suits pages that
// rename themselves.
void CHtmlViewWnd::OnPageTitleChange(const CString& url, const CString& title) {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  // While a page loads, the control names addresses that are not the page's report: the
  // address asked for before its load has begun, and the address of the page being left once
  // the load has begun. Taken as reports they would record the one page twice.
  if (!m_strLoadingUrl.IsEmpty() && (SameAddress(url, m_strLoadingUrl) ? !m_bLoadBegun : TRUE)) return;
  m_strPageTitle = title;
  CString plain = m_strPageUrl;
  plain.Replace("http2", "http");
  const BOOL differs = m_strPageUrl.IsEmpty() || (m_strPageUrl.Find("http2") < 0 ? m_strPageUrl != url : plain != url);
  if (differs) {
    const BOOL first = m_strPageUrl.IsEmpty();
    m_strPageUrl = url;
    doc->SetTitle(title);
    // The address gets its "http2" spelling back when the document is in that mode, so that the
    // stored form still tells how the page is to be shown.
    if (doc->GetUrlInfo().GetScheme() == kSchemeHttp2 && url.Find("http") >= 0 && m_strPageUrl.Find("http2") < 0)
      m_strPageUrl.Replace("http", "http2");
    CUrlInfo info;
    info.Parse(m_strPageUrl);
    // The first report names the page's own title.
    if (first) info.SetTag("SET_TITLE");
    doc->SetUrlInfo(info);
    // A first report only refreshes the recent list, since the history step of a navigation is
    // made in NavigateUrl. An address that changes without such a navigation gets a step of its
    // own.
    if (first) doc->AddToRecentList();
    else doc->PushAndAddToRecentList();
  } else {
    doc->SetTitle(title);
    doc->AddToRecentList();
  }
  RetitleFrame();
  if (IDesktopFrame* frame = FindDesktopFrame(this); frame && m_pMenuData)
    if (CMainDockingPaneManager* panes = frame->GetHtmlPaneManager()) {
      // The frame's panes are shared by its pages, so each report puts this view's own texts back
      // into them.
      SetHtmlPaneText(panes, 0, m_pMenuData->m_strPaneText);
      SetHtmlPaneText(panes, 1, m_pMenuData->m_strPaneText2);
    }
}

// The neighbours are emptied along with the new page data, so a page has to call this before
// SetPrevNextSymbols; in the other order its neighbours would be lost.
void CHtmlViewWnd::SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) {
  m_strArea = area;
  m_strSymbolID = symbolId;
  m_strMode = mode;
  m_strPrevSymbol.Empty();
  m_strNextSymbol.Empty();
}

// Lets the user pick a symbol. The caller's text is untouched when no dialog may be shown now, and
// empty when the search ends without a choice.
void CHtmlViewWnd::FindSymbol(int mode, int, int, CString& symbol) {
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  symbol.Empty();
  // The program's symbol search over the stock manager's lists and table, else the library's own.
  CStockMgr* stocks = CStockMgr::Get();
  CGoxSymbolListMgr own;
  // The local manager is used just when the program has no list manager, so the search dialog gets
  // a list object in each case.
  CGoxSymbolListMgr* lists = stocks && stocks->GetSymbolListMgr() ? stocks->GetSymbolListMgr() : &own;
  SymbolInfo answer{};
  if (!CGoxSymbolListMgr::DoSearchUI(lists, stocks ? stocks->GetSymbolTableMgr() : nullptr, GetSafeHwnd(), "", &answer,
                                     mode, nullptr))
    return;
  // The end is forced into the fixed array, so an answer that fills it completely is still a
  // closed string.
  answer.szSymbol[sizeof answer.szSymbol - 1] = '\0';
  symbol = answer.szSymbol;
}

void CHtmlViewWnd::AddSymbolToGroup(const CString& symbol) {
  CModalDialogGuard guard;
  if (symbol.IsEmpty() || !guard.CanShowDialog(this)) return;
  CStockMgr* stocks = CStockMgr::Get();
  if (!stocks) return;
  CGoxSymbolListMgr::DoSymbolAddUI(stocks->GetSymbolListMgr(), stocks->GetSymbolTableMgr(), GetSafeHwnd(), symbol, "");
}

void CHtmlViewWnd::ShowSymbolMenu(const CString& symbol) {
  CStockMgr* stocks = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (!stocks || symbol.IsEmpty() || !stocks->CreateStockKey(symbol, &key, TRUE) || !key) return;
  // CreateStockKey hands the key over to the caller; the owner object frees it on each of the
  // returns below.
  std::unique_ptr<CStockKey> owned(key);
  key->UpdateQuote();
  IDesktopFrame* frame = FindDesktopFrame(this);
  auto* frameWnd = dynamic_cast<CWnd*>(frame);
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  CString known;
  key->GetFieldString(1, known, 0);
  // A symbol whose field 1 reads empty after the quote update is treated as unknown and gets no
  // menu.
  if (!frameWnd || !source || known.IsEmpty()) return;
  // The frame's menu of the symbol's type; its commands act on the symbol, at the cursor.
  CMenu menu;
  HMENU handle = source->CreateSymbolMenu(key, symbol);
  if (!handle || !menu.Attach(handle)) return;
  // The symbol is set before the menu opens, because the chosen command goes to the frame and
  // finds its symbol there.
  frame->SetLinkSymbol(symbol);
  POINT at{};
  ::GetCursorPos(&at);
  CXTPCommandBars::TrackPopupMenu(&menu, TPM_RIGHTBUTTON, at.x, at.y, frameWnd);
  // The menu was attached from a raw handle, so it is destroyed here once the popup has closed.
  menu.DestroyMenu();
}

// Replaces the symbol mark in the address and posts the link to the frame. Posting lets the page's
// script return before the frame acts on the link.
void CHtmlViewWnd::OpenLink(const CString& url, const CString& flag) {
  IDesktopFrame* frame = FindDesktopFrame(this);
  if (!frame) return;
  CString target = url;
  if (target.Find("[Mirat.MENUSYMBOL]") >= 0) {
    // The symbol box's text as the symbol table names it; a text it does not know stays as typed.
    const CString typed = frame->GetFrameSymbolEntryText();
    CString id;
    CStockMgr* stocks = CStockMgr::Get();
    if (stocks && !typed.IsEmpty() && stocks->LookUpNameGetSymbolID(typed, &id) && !id.IsEmpty())
      target.Replace("[Mirat.MENUSYMBOL]", id);
    else
      target.Replace("[Mirat.MENUSYMBOL]", typed);
  }
  // A flag starting with "1" sends command 0, and any other flag or none sends 51.
  frame->PostLinkCommand(!flag.IsEmpty() && flag[0] == '1' ? 0 : 51, target);
}

void CHtmlViewWnd::PostLinkUrl(const CString& url) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->PostLinkCommand(52, url);
}

void CHtmlViewWnd::EnterSymbolText(const CString& text) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) {
    frame->StopAutoPlay();
    frame->StartSymbolEntryText(text, TRUE, 1, -1, 0);
  }
}

void CHtmlViewWnd::SetDesktopValues(const CString& first, const CString& second, const CString& third) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) {
    frame->SetDesktopValue(0, first);
    frame->SetDesktopValue(1, second);
    frame->SetDesktopValue(2, third);
  }
}

void CHtmlViewWnd::GetDesktopValue(int index, CString& value) {
  // Outside a desktop frame value keeps what the caller put in.
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->GetDesktopValue(index, value);
}

void CHtmlViewWnd::SetPrevNextSymbols(const CString& prev, const CString& next) {
  m_strPrevSymbol = prev;
  m_strNextSymbol = next;
}

// Gives the control's client size as text, such as "800X600". An empty text tells the page that
// its view is not on the active desktop or has no control.
void CHtmlViewWnd::GetViewSize(CString& size) {
  size.Empty();
  if (!IsOnActiveDesktop() || !m_pHtmlCtrl || !m_pHtmlCtrl->GetSafeHwnd()) return;
  CRect rc;
  m_pHtmlCtrl->GetClientRect(&rc);
  size.Format("%dX%d", rc.Width(), rc.Height());
}

BOOL CHtmlViewWnd::GetHelpTopic(const CString& url, const CString& host, const CString& address, CString* pTopic) {
  pTopic->Empty();
  // Either text may identify the site. Each is tested for being empty first, so that a missing
  // setting cannot match an address.
  if ((host.IsEmpty() || url.Find(host) < 0) && (address.IsEmpty() || url.Find(address) < 0)) return FALSE;
  CString path = url;
  const int query = path.ReverseFind('?');
  // The query goes first, since a "/" inside it would otherwise be taken for the last one of the
  // path.
  if (query >= 0) path = path.Left(query);
  // The last segment of the path; a closing '/' names the segment before it.
  if (!path.IsEmpty() && path[path.GetLength() - 1] == '/') path = path.Left(path.GetLength() - 1);
  const int slash = path.ReverseFind('/');
  if (slash < 0) return FALSE;
  *pTopic = path.Mid(slash + 1);
  return !pTopic->IsEmpty();
}

// The file is asked on each call, so nothing here holds an old value. A missing key gives an empty
// text, which callers read as a feature that is not configured.
CString CHtmlViewWnd::WebSetting(LPCSTR szKey) {
  char buf[1024] = {};
  const std::string ini = WinPathFromPosix(GetDataRoot() + "/gox.ini");
  GetPrivateProfileStringA("Web", szKey, "", buf, sizeof buf, ini.c_str());
  CString value(buf);
  value.Trim();
  return value;
}

// Ends the loading state, so that later title reports count again. It then titles and records
// pages that lie outside the HTML server, and finally settles scrolling and focus for whatever
// page has arrived.
void CHtmlViewWnd::OnDocumentComplete(const CString& url) {
  m_strLoadingUrl.Empty();
  const CString server = HtmlServer();
  // The blank page and pages of the HTML server are passed over here; server pages name themselves
  // through OnPageTitleChange. With no server configured, each page other than the blank one may
  // enter.
  if (url != "about:blank" && (server.IsEmpty() || url.Find(server) < 0) &&
      (m_strPageUrl.IsEmpty() || m_strPageUrl.Find(url) >= 0)) {
    CgoxDoc* doc = GetDocument();
    CString title;
    if (GetHelpTopic(url, WebSetting("HelpSite"), WebSetting("HelpSiteAddress"), &title)) {
      // A help page is titled by its topic, and the help pane starts over for it.
      title.Replace('.', '_');
      if (IDesktopFrame* frame = FindDesktopFrame(this)) {
        CMainDockingPaneManager* panes = frame->GetHtmlPaneManager();
        if (!panes) return;
        // A help page has no matched menu yet; RequestHtmlMenu or SetMenuPaneText sets the mark
        // again.
        m_bMenuMatched = FALSE;
        SetHtmlPaneText(panes, 0, CString());
        SetHtmlPaneText(panes, 1, CString());
      }
    } else if (m_pHtmlCtrl) {
      title = m_pHtmlCtrl->GetTitle();
    }
    if (doc) {
      doc->SetTitle(title);
      RetitleFrame();
      // A partner's page is shown but kept out of the records.
      const CString partner = WebSetting("PartnerMarker");
      // An address that is already known was recorded by its own report, so just a page that has
      // not named itself is entered here.
      if (m_strPageUrl.IsEmpty() && (partner.IsEmpty() || url.Find(partner) < 0)) {
        m_strPageUrl = url;
        CUrlInfo info;
        info.Parse(url);
        doc->SetUrlInfo(info);
        doc->AddToRecentList();
      }
    }
  }
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) {
    // An http2 page scrolls itself; an http page has the control's scroll bar.
    if (CgoxDoc* doc = GetDocument()) {
      const int scheme = doc->GetUrlInfo().GetScheme();
      if (scheme == kSchemeHttp2) m_pHtmlCtrl->SetScroll(FALSE);
      else if (scheme == kSchemeHttp) m_pHtmlCtrl->SetScroll(TRUE);
    }
    // Posted, so the range is worked out after the scroll bar choice above and after this report
    // has returned to the control.
    m_pHtmlCtrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
    m_pHtmlCtrl->SetFocusToDocument();
  }
  GoxMainLog()(64).Write("CHtmlViewWnd::OnDocumentComplete() : Url = %s", (LPCSTR)url);
}

// Marks the start of a load in the main page. Navigations with a target frame change a part of the
// page only, so they leave the loading state and the records alone.
void CHtmlViewWnd::OnBeforeNavigate(const CString& url, DWORD, const CString& targetFrame, const CString&,
                                    const CString&, BOOL*) {
  if (targetFrame.IsEmpty()) {
    // The page this navigation loads; the reports of the page being left are over.
    m_strLoadingUrl = url;
    m_bLoadBegun = TRUE;
    // A link clicked in the page is recorded here, in the scheme of the page it was on. For an
    // http load that came from NavigateTo the call returns at once, because the page address is
    // already empty.
    NavigateUrl(url, TRUE, TRUE);
  }
  if (url.Find("http://") >= 0) GoxMainLog()(64).Write("CHtmlViewWnd::OnBeforeNavigate() : Url = %s", (LPCSTR)url);
}

void CHtmlViewWnd::UpdateScrollBars() {
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
}

// Adds the program's symbol lists to the text as "name:ids;name:ids". The text is not emptied
// first, so a caller that wants the lists alone must pass an empty one.
void CHtmlViewWnd::GetSymbolLists(int, CString& lists) {
  CStockMgr* stocks = CStockMgr::Get();
  CGoxSymbolListMgr* mgr = stocks ? stocks->GetSymbolListMgr() : nullptr;
  if (!mgr) return;
  const int count = mgr->GetGoxSymbolListCount(1);
  for (int i = 0; i < count; ++i) {
    GoxSymbolListInfo info{};
    // A list whose information cannot be read is left out, and the separator is written just
    // between entries that are present.
    if (!mgr->GetGoxSymbolListInfo(i, &info, 1)) continue;
    CString ids;
    mgr->GetSymbolListIDs(1, info.szID, &ids, nullptr);
    CString piece;
    piece.Format("%s:%s", info.szName, ids.GetString());
    if (!lists.IsEmpty()) lists += ";";
    lists += piece;
  }
}

void CHtmlViewWnd::IsViewActive(BOOL* pActive) { *pActive = IsOnActiveDesktop(); }

void CHtmlViewWnd::SetNamedValue(const CString& key, const CString& value) {
  // Setting and reading use the same 'n' table of the frame, so the pages of one desktop can pass
  // values to each other.
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->SetDesktopNamedValue('n', key, value);
}

void CHtmlViewWnd::GetNamedValue(const CString& key, CString& value) {
  value.Empty();
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->GetDesktopNamedValue('n', key, value);
}

// Writes the page's text together with the user and what the page last said of itself through
// SetPageInfo, so that each log entry can be traced to its page.
void CHtmlViewWnd::OnWriteLog(const CString& text) {
  CGoxLog& log = GoxMainLog();
  log(8).Write("CHtmlViewWnd::OnWriteLog() : FullID : %s\n", (LPCSTR)UserInfo(9));
  log(8).Write("CHtmlViewWnd::OnWriteLog() : Url : %s\n", (LPCSTR)m_strPageUrl);
  log(8).Write("CHtmlViewWnd::OnWriteLog() : Title : %s\n", (LPCSTR)m_strPageTitle);
  log(8).Write("CHtmlViewWnd::OnWriteLog() : Area : %s\n", (LPCSTR)m_strArea);
  log(8).Write("CHtmlViewWnd::OnWriteLog() : SymbolID : %s\n", (LPCSTR)m_strSymbolID);
  log(8).Write("CHtmlViewWnd::OnWriteLog() : Mode : %s\n", (LPCSTR)m_strMode);
  log(8).Write("CHtmlViewWnd::OnWriteLog() : Log : %s\n", (LPCSTR)text);
}

// Answers the page's questions by name, and the names are case-sensitive. An unknown name empties
// value, but some known ones leave it alone when they have no answer: CSSTYPE before the style
// mode is on, RMENUEXCHAUTH without names and DBSERVER without a session manager.
void CHtmlViewWnd::GetLoginValue(const CString& name, const CString& arg, int, CString& value) {
  if (name == "APPVERSION") value = GetSessionHost()->GetVersionText();
  else if (name == "CSSTYPE") {
    if (m_nStyleMode == 1) value = m_strStyleText;
  } else if (name == "SLVTYPE") value = m_strSchemeText;
  else if (name == "SYMBOLAUTH") {
    int auth = 0;
    // Without a stock manager auth stays 0, so the page is told "0", as for a symbol without
    // rights.
    if (CStockMgr* stocks = CStockMgr::Get()) stocks->CheckSymbolExchAuth(arg, &auth);
    value = auth ? "1" : "0";
  }
  else if (name == "DATASET") value = LoadUiString(kStrDataSet);
  else if (name == "RMENUEXCHAUTH") {
    // The login's exchange rights as exchange names; the value stays when there are none.
    const CString names = GetCommonHost()->GetLoginValue(name);
    if (!names.IsEmpty()) value = names;
  }
  else if (name == "DDESERVERNAME") value = LoadUiString(47300);
  else if (name == "DBSERVER") {
    if (MgrVorn* vorn = GetMgrVorn()) value = vorn->GetDataServiceServer();
  }
  else if (name == "COLORSET") {
    CStockMgr* stocks = CStockMgr::Get();
    CColorScheme* scheme = stocks ? stocks->GetColorScheme() : nullptr;
    // Style number 0 is also the answer when there is no colour scheme.
    value.Format("%d", scheme ? scheme->GetStyle() : 0);
  } else if (name == "USERIDFULL") value = UserInfo(9);
  else if (name == "HalpKEY") value = UserInfo(4);
  else if (name == "FULLMENUKEY") value = ExtraValue("FullMenuKey");
  else if (name == "HalpINITSTRING") value = ExtraValue("HalpInitString");
  else if (name == "HTMLKEY") value = ExtraValue("HtmlKey");
  else if (name == "NEWSAUTH") value = UserInfo(1);
  else value.Empty();
}

// Only a pair that reads as 0 and 1 switches the style mode on; texts that are no number read as
// 0. Other pairs leave the mode as it is. The second number is returned in each case.
int CHtmlViewWnd::SetStyleMode(const CString& a, const CString& b) {
  if (atoi(a) == 0 && atoi(b) == 1) m_nStyleMode = 1;
  return atoi(b);
}

void CHtmlViewWnd::OpenSymbolUrl(const CString& url) {
  if (url.IsEmpty()) return;
  // The page's current symbol fills the symbol macros, so the result depends on the last
  // SetPageInfo or SetSymbol.
  CString expanded = GetCommonHost()->ExpandMacros(url, m_strSymbolID);
  GetCommonHost()->OpenUrl(nullptr, expanded, 0);
}

void CHtmlViewWnd::PostGroupLink(const CString& param) {
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->PostLinkCommand(0, param);
}

void CHtmlViewWnd::RegistryValueExists(const CString& path, BOOL* pExists) {
  *pExists = FALSE;
  if (path.IsEmpty()) return;
  // The path splits at its first and last backslash: "HKEY_CURRENT_USER\Software\X\Name" gives the
  // root, the key "Software\X" and the value "Name". With a single backslash there is no key part
  // and the answer stays FALSE.
  const int first = path.Find('\\'), last = path.ReverseFind('\\');
  if (first <= 0 || last <= first) return;
  const CString root = path.Left(first), key = path.Mid(first + 1, last - first - 1), value = path.Mid(last + 1);
  if (key.IsEmpty() || value.IsEmpty()) return;
  // Just these two roots are open to the page; any other name counts as not found.
  HKEY hRoot = root == "HKEY_LOCAL_MACHINE" ? HKEY_LOCAL_MACHINE : root == "HKEY_CURRENT_USER" ? HKEY_CURRENT_USER : nullptr;
  if (!hRoot) return;
  HKEY hKey = nullptr;
  if (RegOpenKeyExA(hRoot, key, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return;
  std::vector<BYTE> buf(65535);
  DWORD size = static_cast<DWORD>(buf.size()), type = 0;
  if (RegQueryValueExA(hKey, value, nullptr, &type, buf.data(), &size) == ERROR_SUCCESS) *pExists = TRUE;
  RegCloseKey(hKey);
}

// A view has one quote list. The first call subscribes it, and later calls change it through the
// same handle until RemoveQuoteList ends it.
BOOL CHtmlViewWnd::AddQuoteList(const CString& list) {
  if (m_hQuoteList) return m_pool1.UpdateQuoteListWithData(m_hQuoteList, list, TRUE, FALSE);
  m_strQuoteList = list;
  m_hQuoteList = m_pool1.AddQuoteListWithData(list, TRUE, FALSE, TRUE);
  return TRUE;
}

// Subscribes a single symbol and asks for the series in tickKinds, so "1,3" requests series 1 and
// 3. A symbol already present returns FALSE and its series stay as first asked for.
BOOL CHtmlViewWnd::AddSymbols(const CString& symbol, const CString& tickKinds) {
  if (m_pool2Symbols.count(symbol)) return FALSE;
  CStockKey* key = m_pool2.AddPoolStockKey(symbol);
  CString n;
  n.Format("%d", static_cast<int>(m_pool2Symbols.size()));
  // The map is the view's record of its single symbols; OnRefresh walks it to renew their data.
  m_pool2Symbols[symbol] = n;
  if (key) {
    for (const CString& k : SplitText(tickKinds, ','))
      if (!k.IsEmpty()) key->UpdateTick(atoi(k), 0, 0);
    key->UpdateQuote();
  }
  return TRUE;
}

// May be called without a list. Clearing the handle is what lets the next AddQuoteList subscribe
// instead of updating.
void CHtmlViewWnd::RemoveQuoteList() {
  if (m_hQuoteList) m_pool1.RemoveQuoteListWithData(m_hQuoteList);
  m_strQuoteList.Empty();
  m_hQuoteList = 0;
}

void CHtmlViewWnd::RemoveSymbol(const CString& symbol) {
  // The pool's key and the map's entry have to go together, as AddSymbols refuses a symbol that is
  // still in the map.
  m_pool2.DelPoolStockKey(symbol);
  m_pool2Symbols.erase(symbol);
}

// Gives the fields of each symbol as one text: the symbols "A,B" with two fields give
// "A:x1,x2;B:y1,y2;". Symbols that are not in the list are skipped, and "failed" with FALSE means
// that there is no list or that no symbol was found.
BOOL CHtmlViewWnd::GetQuoteListData(const CString& symbols, const CString& fields, CString& data) {
  data.Empty();
  if (!m_hQuoteList) {
    data = "failed";
    return FALSE;
  }
  const std::vector<CString> ids = SplitText(fields, ',');
  for (const CString& symbol : SplitText(symbols, ',')) {
    CStockKey* key = symbol.IsEmpty() ? nullptr : m_pool1.GetPoolStockKey(symbol);
    if (!key) continue;
    data += symbol + ":";
    for (size_t i = 0; i < ids.size(); ++i) {
      CString text;
      key->GetFieldString(atoi(ids[i]), text, 0);
      if (i) data += ",";
      data += text;
    }
    data += ";";
  }
  if (data.IsEmpty()) {
    data = "failed";
    return FALSE;
  }
  return TRUE;
}

// Gives rows of one series as "index:field,field;". The range holds the series, the first index
// and the count; the series alone means all rows up to the current index. An unknown symbol gives
// "failed", whereas an empty range or no rows give FALSE with an empty text.
BOOL CHtmlViewWnd::GetTickData(const CString& symbol, const CString& fields, const CString& range, CString& data) {
  data.Empty();
  const std::vector<CString> ids = SplitText(fields, ',');
  std::vector<int> r;
  for (const CString& n : SplitText(range, ','))
    if (!n.IsEmpty()) r.push_back(atoi(n));
  CStockKey* key = m_pool2.GetPoolStockKey(symbol);
  if (!key) {
    data = "failed";
    return FALSE;
  }
  if (r.empty()) return FALSE;
  const int kind = r[0];
  const int first = r.size() >= 2 ? r[1] : 0;
  const int count = r.size() >= 3 ? r[2] : 0;
  const int current = key->GetTickCurrentIndex(kind);
  // The end is exclusive and never passes the current index: the range "0,5,10" with a current
  // index of 12 gives rows 5 to 11. Two numbers alone leave the count at 0 and so give no rows.
  const int end = r.size() == 1 ? current : std::min(current, first + count);
  for (int i = std::max(first, 0); i < end; ++i) {
    CString piece;
    piece.Format("%d:", i);
    for (size_t f = 0; f < ids.size(); ++f) {
      CString text;
      // A field read that returns this marker puts "--" in its place, so each row keeps its number
      // of columns.
      if (key->GetTickFieldString(kind, i, atoi(ids[f]), text, 0) == static_cast<long>(0x80000000)) text = "--";
      if (f) piece += ",";
      piece += text;
    }
    data += piece + ";";
  }
  return !data.IsEmpty();
}

void CHtmlViewWnd::OpenTypedUrl(const CString& param) {
  if (param.IsEmpty()) return;
  CString tmpl;
  if (!GetCommonHost()->GetUrlByType(3, tmpl)) return;
  // The parameter replaces the template's one "%s"; it is never read as a format itself.
  CString url = tmpl;
  url.Replace("%s", param);
  GetCommonHost()->OpenUrl(nullptr, url, 0);
}

// Asks the page for a menu's data unless the data held already fits. A key of "-1" from the page
// means no menu, and marks the data held so that the next real request does not match.
void CHtmlViewWnd::RequestHtmlMenu(const CString& groupKey, const CString& menuKey) {
  if (!m_pMenuData) return;
  if (groupKey.CompareNoCase("-1") == 0 || menuKey.CompareNoCase("-1") == 0) {
    m_pMenuData->m_strMenuKey = "-1";
    return;
  }
  // The same menu again needs no question to the page; its stored text goes straight back into the
  // pane.
  if (m_pMenuData->m_strGroupKey == groupKey && m_pMenuData->m_strMenuKey == menuKey) {
    m_bMenuMatched = TRUE;
    ShowMenuPaneText();
    return;
  }
  // Replacements that name the page's current symbol still belong to it, so the data is kept even
  // though the keys differ.
  if (!m_strSymbolID.IsEmpty() && m_pMenuData->m_strReplacements.Find(m_strSymbolID) >= 0) {
    m_bMenuMatched = TRUE;
    return;
  }
  // The new keys are stored before the event fires, so that the page's script can answer from
  // inside it through SetMenuReplacements and SetMenuPaneText without its data being wiped
  // afterwards.
  m_pMenuData->Reset();
  m_pMenuData->m_strGroupKey = groupKey;
  m_pMenuData->m_strMenuKey = menuKey;
  const std::function<CString()>& source = HtmlMenuFileSource();
  // The source is tested first, because calling an empty std::function throws.
  FireEvent("OnGetHtmlMenuData", {menuKey, source ? source() : CString()});
}

// One source serves all views. It is returned by reference so that SetHtmlMenuFileSource can
// assign to it, and the static is created at its first use.
std::function<CString()>& CHtmlViewWnd::HtmlMenuFileSource() {
  static std::function<CString()> source;
  return source;
}

// Carries out a command chosen in the HTML menu. Three names open symbol pages for the page's
// symbol; any other text is taken as a path on the HTML server.
void CHtmlViewWnd::RunMenuCommand(const CString& command) {
  if (command.IsEmpty() || !m_pMenuData) return;
  for (LPCSTR symbolCommand : {"ExecTick", "ExecK", "ExecWarrant"})
    if (command.CompareNoCase(symbolCommand) == 0) {
      ExecSymbolCommand(m_strSymbolID, command);
      return;
    }
  // Any other command is a page of the HTML server, with the menu's replacements.
  CString url;
  url.Format("http://%s%s", "[Mirat.HTMLSERVER]", command.GetString());
  NavigateTo(m_pMenuData->ExpandTemplate(url, m_pMenuData->m_strReplacements), FALSE, TRUE);
}

// Opens the tick page, the K page or the warrant page. The first two need a symbol and do nothing
// without one; the warrant address comes from the program's table and takes no symbol.
void CHtmlViewWnd::ExecSymbolCommand(const CString& symbolText, const CString& command) {
  IDesktopFrame* frame = FindDesktopFrame(this);
  if (!frame || command.IsEmpty()) return;
  CString symbol = symbolText;
  if (symbol.Find("[Mirat.MENUSYMBOL]") >= 0) {
    // The symbol typed into the frame's symbol box, as the symbol table names it.
    const CString typed = frame->GetFrameSymbolEntryText();
    CString id;
    CStockMgr* stocks = CStockMgr::Get();
    if (stocks && !typed.IsEmpty() && stocks->LookUpNameGetSymbolID(typed, &id) && !id.IsEmpty()) {
      symbol.Replace("[Mirat.MENUSYMBOL]", id);
    } else {
      symbol.Replace("[Mirat.MENUSYMBOL]", typed);
    }
  }
  if (command.CompareNoCase("ExecTick") == 0 || command.CompareNoCase("ExecK") == 0) {
    // The third argument selects the page: 1 for ExecTick and 0 for ExecK, the same numbers that
    // OnOpenSymbolPage uses.
    if (!symbol.IsEmpty()) GetCommonHost()->OpenSymbolPage(nullptr, symbol, command.CompareNoCase("ExecTick") == 0 ? 1 : 0, -1);
  } else if (command.CompareNoCase("ExecWarrant") == 0) {
    CString url;
    if (GetCommonHost()->GetUrlByType(92, url) && !url.IsEmpty()) GetCommonHost()->OpenUrl(nullptr, url, 0);
  }
}

void CHtmlViewWnd::SetHtmlMenuFileSource(std::function<CString()> source) { HtmlMenuFileSource() = std::move(source); }

// Also the page's answer to OnGetHtmlMenuData: it stores the text, marks the menu as matched and
// shows it at once.
void CHtmlViewWnd::SetMenuPaneText(const CString& text) {
  if (!m_pMenuData) return;
  m_pMenuData->m_strPaneText = text;
  m_bMenuMatched = TRUE;
  ShowMenuPaneText();
}

void CHtmlViewWnd::ShowMenuPaneText() {
  IDesktopFrame* frame = FindDesktopFrame(this);
  CMainDockingPaneManager* panes = frame ? frame->GetHtmlPaneManager() : nullptr;
  if (!panes || !m_pMenuData) return;
  const BOOL shown = SetHtmlPaneText(panes, 0, m_pMenuData->m_strPaneText);
  // The document remembers whether its help pane shows, and its recent entry follows.
  CgoxDoc* doc = GetDocument();
  // The document is touched just when the state changes, so showing the same pane again does not
  // rewrite the recent list.
  if (doc && doc->IsHelpMode() != shown) {
    doc->SetHelpMode(shown);
    doc->AddToRecentList();
  }
}

void CHtmlViewWnd::ShowMenuPaneText2() {
  IDesktopFrame* frame = FindDesktopFrame(this);
  CMainDockingPaneManager* panes = frame ? frame->GetHtmlPaneManager() : nullptr;
  if (panes && m_pMenuData) SetHtmlPaneText(panes, 1, m_pMenuData->m_strPaneText2);
}

void CHtmlViewWnd::SetMenuReplacements(const CString& list) {
  if (m_pMenuData) m_pMenuData->m_strReplacements = list;
}

void CHtmlViewWnd::SetMenuPaneText2(const CString& text) {
  if (!m_pMenuData) return;
  m_pMenuData->m_strPaneText2 = text;
  ShowMenuPaneText2();
}

// Gives the code and the short name: "AB.CD" with the short name "Foo" gives "AB Foo". A text
// without a dot, a symbol that cannot be set up and one without a name all give an empty text.
void CHtmlViewWnd::GetSymbolName(const CString& symbol, CString& name) {
  name.Empty();
  const int dot = symbol.Find('.');
  if (dot < 0) return;
  CStockKey key;
  if (key.Setup(symbol, 0, nullptr, "", 0, false) == 0) return;
  CString display;
  key.GetFieldString(2, display, 0);  // the short name
  if (!display.IsEmpty()) name.Format("%s %s", (LPCSTR)symbol.Left(dot), (LPCSTR)display);
}

// Carries out a call that the page makes by name; "KelvoNavigateUrl" is the one name it knows. It
// fills the symbol mark according to the user's symbol and rights, expands the macros and opens
// the address. FALSE means that nothing was opened.
BOOL CHtmlViewWnd::CallNamed(const CString& name, const CString& url, CString& result) {
  result.Empty();
  if (name != "KelvoNavigateUrl") return FALSE;
  IDesktopFrame* frame = FindDesktopFrame(this);
  if (!frame) return FALSE;
  CString target = url;
  static const char kMacro[] = "[Mirat.MENUSYMBOL]";
  if (target.Find(kMacro) >= 0) {
    CUrlInfo info;
    info.Parse(target);
    const bool http = info.GetScheme() == kSchemeHttp;
    // The symbol in the frame's symbol box as the symbol table names it, and its market.
    CStockMgr* stocks = CStockMgr::Get();
    const CString typed = frame->GetFrameSymbolEntryText();
    CString symbol;
    if (!stocks || typed.IsEmpty() || !stocks->LookUpNameGetSymbolID(typed, &symbol)) symbol.Empty();
    const int dot = symbol.Find('.');
    // The market is the part behind the first dot, so "AB.TW" gives "TW" and a symbol without a
    // dot gives an empty market.
    const CString market = dot >= 0 ? symbol.Mid(dot + 1) : CString();
    // A page of the HTML server shows only the markets the user has page rights for.
    if (http) {
      CString rights = ExtraValue("HtmlKey");
      // The rights name mainland China as "CN" while symbols end in SZ or SH, so "TW;CN" is
      // widened to "TW;SZ;SH" before the search.
      rights.Replace("CN", "SZ;SH");
      if (rights.Find(market) < 0) symbol.Empty();
    }
    if (target.Find(market) < 0 && target.Find("[Mirat.HTMLSERVER]") >= 0 && target.Find("TW") < 0 &&
        market.CompareNoCase("TE") != 0) {
      target.Replace(kMacro, "");
      target = GetCommonHost()->ExpandMacros(target, nullptr);
    } else if (http) {
      if (!symbol.IsEmpty()) {
        target.Replace(kMacro, symbol);
        target = GetCommonHost()->ExpandMacros(target, symbol);
      } else {
        // Without a symbol of the user's markets the page takes the default symbol, when the
        // symbol table knows it.
        CString fallback;
        const BOOL known = stocks && stocks->LookUpNameGetSymbolID(LoadUiString(kStrDefaultSymbol), &fallback) && !fallback.IsEmpty();
        // The default symbol goes in as a macro of its own, which the expansion in the next step
        // replaces.
        target.Replace(kMacro, known ? "[Mirat.DEFSYMBOL0]" : "");
        target = GetCommonHost()->ExpandMacros(target, nullptr);
      }
    } else {
      // Addresses that are not plain http do not get the symbol directly: the mark becomes the
      // general symbol macro, and the expansion fills it, with or without a symbol.
      target.Replace(kMacro, "[Mirat.SYMBOL]");
      target = GetCommonHost()->ExpandMacros(target, symbol.IsEmpty() ? nullptr : (LPCSTR)symbol);
    }
  } else {
    target = GetCommonHost()->ExpandMacros(target, nullptr);
  }
  // The context is added after the expansion, so that it goes onto the final address and is not
  // itself searched for macros.
  frame->AppendPageContext(target);
  GetCommonHost()->OpenUrl(nullptr, target, 0);
  return TRUE;
}

void CHtmlViewWnd::OpenInBrowser(const CString& url, int) { OpenUrlInBrowser(url); }

void CHtmlViewWnd::OnRefusedCall(const CString& url, const CString& name) {
  GoxMainLog()(8).Write("CHtmlViewWnd: a page of an untrusted host called %s and was refused: %s", (LPCSTR)name,
                        (LPCSTR)url);
}

// ---- The HTML data cache -----------------------------------------------------------------------

namespace {

// The brackets keep the three parts apart: "ab" with "c" and "a" with "bc" would be the same text
// if they were simply joined.
CString HtmlDataKey(const CString& a, const CString& b, const CString& c) {
  CString key;
  key.Format("[%s][%s][%s]", a.GetString(), b.GetString(), c.GetString());
  return key;
}

// The piece's content from the quote service; FALSE while it has none.
BOOL FetchHtmlData(const CString& a, const CString& b, const CString& c, CString& data) {
  char* buffer = nullptr;
  int length = 0;
  const BOOL ok = HalpGetHtmlData(a, b, c, &buffer, &length, "");
  // The length is passed along, so the content need not end in a zero. The service's buffer is
  // freed below whether or not the call succeeded.
  if (ok && buffer) data = CString(buffer, length);
  if (buffer) HalpFreeHtmlData(buffer);
  return ok && buffer;
}

}  // namespace

// Subscribes one piece of HTML data; asking twice for the same piece has no further effect.
void CHtmlViewWnd::AddHtmlData(const CString& a, const CString& b, const CString& c) {
  const CString key = HtmlDataKey(a, b, c);
  auto it = m_htmlData.find(key);
  if (it != m_htmlData.end() && it->second.a == a) return;
  // The entry is made before the service is asked, because OnHtmlDataNotify drops a notice whose
  // piece is not listed.
  m_htmlData[key] = HtmlDataEntry{a, b, c};
  HalpAddHtmlData(a, b, c, 0);
}

// The cached content goes with the subscription, since no notice would keep it up to date any
// more. A piece that is not listed is left alone.
void CHtmlViewWnd::RemoveHtmlData(const CString& a, const CString& b, const CString& c) {
  const CString key = HtmlDataKey(a, b, c);
  auto it = m_htmlData.find(key);
  if (it == m_htmlData.end() || it->second.a != a) return;
  m_htmlData.erase(it);
  m_htmlCache.erase(key);
  HalpRemoveHtmlData(a, b, c);
}

void CHtmlViewWnd::ClearHtmlData(const CString& a, const CString& b, const CString& c) { HalpClearHtmlData(a, b, c); }

// Serves the page from the cache and asks the service just on a miss. Cached content can be relied
// on because OnHtmlDataNotify replaces it whenever a subscribed piece changes.
void CHtmlViewWnd::GetHtmlData(const CString& a, const CString& b, const CString& c, CString& data) {
  const CString key = HtmlDataKey(a, b, c);
  auto it = m_htmlCache.find(key);
  if (it != m_htmlCache.end()) {
    data = it->second;
  } else {
    // A failed read leaves the page's text and the cache as they were.
    CString fetched;
    if (FetchHtmlData(a, b, c, fetched)) {
      data = fetched;
      m_htmlCache[key] = fetched;
    }
  }
  // The page grows with what it shows.
  UpdateScrollBars();
}

// Ends the subscriptions when the view goes, but leaves the service's stored content in place,
// unlike ResetHtmlData.
void CHtmlViewWnd::DropHtmlData() {
  for (const auto& [key, e] : m_htmlData) HalpRemoveHtmlData(e.a, e.b, e.c);
  m_htmlData.clear();
  m_htmlCache.clear();
}

// Used for a refresh: the service's stored content is cleared as well, so the reloaded page cannot
// be given the old text again.
void CHtmlViewWnd::ResetHtmlData() {
  for (const auto& [key, e] : m_htmlData) {
    HalpRemoveHtmlData(e.a, e.b, e.c);
    HalpClearHtmlData(e.a, e.b, e.c);
  }
  m_htmlData.clear();
  m_htmlCache.clear();
}

// Handles a notice that a piece of HTML data has changed: it finds the subscription, fetches the
// new content and tells the page.
BOOL CHtmlViewWnd::OnHtmlDataNotify(const char* data) {
  if (!data) return FALSE;
  // The record has three fixed fields: at 0 up to 19 characters, at 20 up to 16 and at 37 up to
  // 256. The bounded lengths stop at a field's end even if it has no closing zero, but the record
  // has to reach up to byte 293.
  const CString a(data, static_cast<int>(strnlen(data, 19)));
  const CString b(data + 20, static_cast<int>(strnlen(data + 20, 16)));
  const CString c(data + 37, static_cast<int>(strnlen(data + 37, 256)));
  const CString key = HtmlDataKey(a, b, c);
  auto it = m_htmlData.find(key);
  if (it == m_htmlData.end() || it->second.a != a) return FALSE;
  // The page hears of the change once the new content is in the cache; while the content is on
  // its way the cache keeps the last one.
  CString fetched;
  // While the fetch fails the old content stays in the cache and no event is fired, so the page
  // does not redraw with nothing.
  if (!FetchHtmlData(a, b, c, fetched)) return FALSE;
  m_htmlCache[key] = fetched;
  FireEvent("OnHtmlDataChange", {a, b, c});
  return TRUE;
}

// ---- Downloads -------------------------------------------------------------------------------

void CHtmlViewWnd::DownloadFile(int, const CString& url, int, BOOL* pDone) {
  *pDone = FALSE;
  // The macros are expanded first, and an address that comes out empty leaves the result at FALSE.
  const CString expanded = GetCommonHost()->ExpandMacros(url, nullptr);
  if (!expanded.IsEmpty()) *pDone = DownloadToTemp(expanded);
}

// Downloads into the download folder and waits in a modal dialog until it closes. TRUE means that
// the dialog ended with OK.
BOOL CHtmlViewWnd::DownloadToTemp(const CString& url) {
  // The file name is derived from the address and cleaned, because it becomes part of a local
  // path; an address that yields no name is refused.
  const CString name = CleanDownloadName(url);
  if (url.IsEmpty() || name.IsEmpty()) return FALSE;
  const std::string target = std::string(DownloadFolderPath().GetString()) + "/" + name.GetString();
  ::unlink(target.c_str());
  // The dialog wants a Windows path, whereas the file was removed above under its POSIX path.
  m_pDownloadDlg->SetSource(url, WinPathFromPosix(target).c_str());
  return m_pDownloadDlg->DoModal() == IDOK;
}

// ---- Symbol pages and link groups --------------------------------------------------------------

BOOL CHtmlViewWnd::AcceptsSymbol(const CString& symbol, int) {
  CString area;
  // A symbol is accepted when the static data knows its area, the same test that SetSymbol makes.
  return !symbol.IsEmpty() && CStaticKey().GetFieldString(symbol, SF_AREA, area, 0) != QUOTE_NOVALUE;
}

BOOL CHtmlViewWnd::TakeHtmlText(const CString& strText) {
  if (m_pHtmlCtrl == nullptr || m_pHtmlCtrl->m_hWnd == nullptr || strText.IsEmpty()) return FALSE;
  // No base address: the text comes from no trusted host, so its script gets no answers.
  return m_pHtmlCtrl->SetHtml(strText);
}

// Turns the page to another symbol: it stores the area and the symbol, fills the address template
// and navigates there. Symbols without a known area are ignored, so the current page stays.
void CHtmlViewWnd::SetSymbol(const CString& symbol) {
  CString area;
  if (!GetDocument() || symbol.IsEmpty() || CStaticKey().GetFieldString(symbol, SF_AREA, area, 0) == QUOTE_NOVALUE) return;
  // The page of another area starts in its own mode.
  if (m_strArea.CompareNoCase(area) != 0) {
    m_strArea = area;
    m_strMode.Empty();
  }
  m_strSymbolID = symbol;
  CString tmpl;
  if (!GetCommonHost()->GetUrlByType(4, tmpl) || tmpl.IsEmpty()) return;
  // The template's "%s" places get area, symbol and mode in turn; nothing else is a format.
  CString url;
  int pos = 0;
  for (const CString* v : {&m_strArea, &m_strSymbolID, &m_strMode}) {
    const int at = tmpl.Find("%s", pos);
    if (at < 0) break;
    url += tmpl.Mid(pos, at - pos) + *v;
    pos = at + 2;
  }
  url += tmpl.Mid(pos);
  if (GetDocument()->GetUrlInfo().GetScheme() == kSchemeHttp2 && m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) {
    // The page being left scrolls itself, so the control's own scroll bar is turned on again
    // before the new page arrives.
    m_pHtmlCtrl->SetScroll(TRUE);
    m_pHtmlCtrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
  }
  // The address has to be complete by now: for an http page NavigateUrl empties the area, symbol
  // and mode that it was built from.
  NavigateTo(GetCommonHost()->ExpandMacros(url, nullptr), FALSE, TRUE);
}

LRESULT CHtmlViewWnd::OnLinkSymbol(WPARAM wParam, LPARAM) {
  const char* text = reinterpret_cast<const char*>(wParam);
  // The message carries a pointer to text, which is read during this call; a null pointer or an
  // empty text changes nothing.
  if (text && *text) SetSymbol(text);
  return 1;
}

void CHtmlViewWnd::UpdateFontStyle() { BuildStyleText(); }

// Prints the view as one picture of its client area. Empty or missing windows are left out before
// the scaling divides by their size.
void CHtmlViewWnd::OnPrint(CDC* pDC, int nKind, int, CPrintInfo* pInfo) {
  CRect rc;
  if (pDC == nullptr || m_hWnd == nullptr) return;
  GetClientRect(&rc);
  if (rc.Width() <= 0 || rc.Height() <= 0) return;
  // A printed page carries the main frame's title and its number above, the time below, as every
  // printed view does; the web page fills the paper between them.
  if (pInfo != nullptr && pInfo->GetMaxPage() != 0)
    DrawViewPrintHeaderFooter(this, pDC, static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
  PrintFitted(pDC, nKind, rc.Width(), rc.Height(), [this](CDC* dc, int f) { DrawPageForPrint(dc, f); });
}

// Draws the control at its place within the view, either straight onto a printer or through a
// memory picture for other devices. Both ways move the origin and put it back, so the caller's
// device context is unchanged.
void CHtmlViewWnd::DrawPageForPrint(CDC* pDC, int scale) {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (pDC == nullptr || ctrl == nullptr || !ctrl->GetSafeHwnd()) return;
  CRect client, at;
  GetClientRect(&client);
  ctrl->GetWindowRect(&at);
  // The control may lie below or beside other parts of the view, so its offset is taken from its
  // real window position.
  ScreenToClient(&at);
  static CMemDCCache cache;
  // A printer takes the page itself, so that its text stays text; a picture is for the others.
  const bool printer = pDC->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
  // The memory picture is also skipped when the cache cannot supply one; the page is then drawn
  // directly.
  CDC* mem = printer ? nullptr : cache.GetMemDC(client.Width(), client.Height(), TRUE);
  if (mem == nullptr) {
    // Straight onto the device, whose mapping scales the client by scale (offsets are device units).
    const int f = scale < 1 ? 1 : scale;
    // Viewport offsets are not scaled by the mapping, so they are multiplied here: a control 30
    // pixels down at scale 4 moves by 120 device units.
    const CPoint old = pDC->OffsetViewportOrg(at.left * f, at.top * f);
    ctrl->Printing(pDC, 1);
    pDC->SetViewportOrg(old);
    return;
  }
  const CPoint old = mem->SetViewportOrg(at.left, at.top);
  ctrl->Printing(mem, 1);
  mem->SetViewportOrg(old);
  BlitInTiles(pDC, mem, 0, 0, client.Width(), client.Height(), FALSE);
}

// Gives the largest whole factor at which the client fits the paper, and at least 1. For a client
// of 800 x 600 on 4960 x 7016 dots the width limits: (4960 - 300) / 800 = 5. On 7016 x 4960 the
// height does: (4960 - 400) / 600 = 7.
int CHtmlViewWnd::PrintScale(int cx, int cy, int horz, int vert) {
  if (cx <= 0 || cy <= 0) return 1;
  const int f = vert * cx < horz * cy ? (vert - 400) / cy : (horz - 300) / cx;
  return f < 1 ? 1 : f;
}

// Sets up a mapping in which draw can use the client's own pixels as units, and passes the factor
// for work in device units.
void CHtmlViewWnd::PrintScaled(CDC* pDC, int nKind, const std::function<void(CDC*, int)>& draw) {
  if (pDC == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  if (w <= 0 || h <= 0) return;
  const int horz = pDC->GetDeviceCaps(HORZRES), vert = pDC->GetDeviceCaps(VERTRES);
  const int f = PrintScale(w, h, horz, vert);
  const int saved = pDC->SaveDC();
  // The mode comes before the extents, because the fixed mapping modes ignore them.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(w, h);
  pDC->SetViewportExt(w * f, h * f);
  // For kinds 1 and 2 the picture is centred across the paper and starts 200 dots down: 800 units
  // at scale 5 on 4960 dots begin at (4960 - 4000) / 2 = 480. Other kinds keep the device's own
  // origin.
  if (nKind == 1 || nKind == 2) pDC->SetViewportOrg((horz - w * f) / 2, 200);
  draw(pDC, f);
  // Restoring undoes the mode, the extents and the origin together, whatever draw changed.
  pDC->RestoreDC(saved);
}

// ---- Commands ------------------------------------------------------------------------------

void CHtmlViewWnd::OnCopy() {
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->Copy();
}

void CHtmlViewWnd::OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CHtmlViewWnd::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CHtmlViewWnd::OnPrevSymbol() {
  // A copy is passed because SetSymbol takes a reference and reaches NavigateUrl, which empties
  // m_strPrevSymbol while the call is still running.
  if (!m_strPrevSymbol.IsEmpty()) SetSymbol(CString(m_strPrevSymbol));
}

void CHtmlViewWnd::OnNextSymbol() {
  if (!m_strNextSymbol.IsEmpty()) SetSymbol(CString(m_strNextSymbol));
}

void CHtmlViewWnd::OnUpdateStepSymbol(CCmdUI* pCmdUI) {
  // The two commands share this handler, so the ID picks the neighbour; without one the command is
  // off.
  pCmdUI->Enable(!(pCmdUI->m_nID == 6204 ? m_strPrevSymbol : m_strNextSymbol).IsEmpty());
}

// Command 6105 steps the size up, 6106 steps it down and 6107 restores the default. The page does
// not change by itself: it is told through OnSetCSS and then reads the new style text.
void CHtmlViewWnd::OnFontSize(UINT id) {
  // The page takes the view's sizes only once it has asked for the style mode.
  if (m_nStyleMode == 0) return;
  CFontMgr2* fonts = GetFontMgr();
  const int before = m_nFontSize;
  int size = kDefaultFontSize;
  if (id != 6107) size = fonts ? fonts->StepFontSize(before, id == 6105 ? 1 : -1) : before;
  // A step that yields no usable size leaves the current one in place.
  if (size <= 0) size = before;
  SetFontSize(size);
  // The stored size is compared after SetFontSize has had its say, so a size that did not really
  // change causes no new layout and no event.
  if (m_nFontSize == before) return;
  CRect rc;
  GetClientRect(&rc);
  OnResize(rc.Width(), rc.Height());
  // The texts are rebuilt before the event, because the page's script reads them through
  // GetLoginValue as soon as it is called.
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) m_pHtmlCtrl->PostMessage(CGoxHtmlCtrl::kMsgRecalcScroll, 0, 0);
}

void CHtmlViewWnd::OnUpdateFontSize(CCmdUI* pCmdUI) {
  CFontMgr2* fonts = GetFontMgr();
  if (m_nStyleMode != 1) pCmdUI->Enable(FALSE);
  else if (pCmdUI->m_nID == 6107 || fonts == nullptr) pCmdUI->Enable(TRUE);
  else pCmdUI->Enable(fonts->CanStepFontSize(m_nFontSize, pCmdUI->m_nID == 6105));
}

// Follows a change of the program's colours. Pages that never asked for the style mode keep their
// own colours, so nothing is done for them.
LRESULT CHtmlViewWnd::OnColorSetChange(WPARAM, LPARAM) {
  CStockMgr* stocks = CStockMgr::Get();
  CColorScheme* scheme = stocks ? stocks->GetColorScheme() : nullptr;
  if (m_nStyleMode == 0 || scheme == nullptr) return 0;
  // As with the font size, the style text has to be new before the page is told to read it.
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (m_pHtmlCtrl && m_pHtmlCtrl->GetSafeHwnd()) {
    m_pHtmlCtrl->SetScrollBarColor(scheme->GetStyle());
    m_pHtmlCtrl->Invalidate();
  }
  return 0;
}

void CHtmlViewWnd::OnOpenSymbolPage(UINT id) {
  // The symbol comes from the page itself, so it is checked against the static data before a
  // symbol page is opened for it.
  if (m_strSymbolID.IsEmpty() || !AcceptsSymbol(m_strSymbolID, 0)) return;
  GetCommonHost()->OpenSymbolPage(nullptr, m_strSymbolID, id == 6477 ? 1 : 0, -1);
}
