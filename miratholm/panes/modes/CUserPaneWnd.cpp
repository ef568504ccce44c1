#include "miratholm/panes/modes/CUserPaneWnd.h"

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/user/CUserModePropertySheet.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "miratholm/web/CUserHtmlSinkEx.h"
#include "platform/win32/codepage.h"

namespace {

constexpr char kMainPageMacro[] = "[WEB.MAINPAGE]";
// What a pane without a page of its own says: where its page is set.
constexpr UINT kStrNoPageHint = 36125;
constexpr UINT kMenuId = 9651;
constexpr UINT kMsgListChange = 0x46e, kMsgGroupChange = 0x602, kMsgRefresh = 0x605;

CString MainPagePath() { return GetCommonHost()->GetMainPagePath(); }

}  // namespace

CString UrlHost(const CString& url) {
  CString lower = url;
  lower.MakeLower();
  int start = -1;
  if (lower.Find("http://") == 0) start = 7;
  else if (lower.Find("https://") == 0) start = 8;
  if (start < 0) return CString();
  CString rest = url.Mid(start);
  for (const char* stop : {"/", "?", "#"}) {
    const int at = rest.Find(stop);
    if (at >= 0) rest = rest.Left(at);
  }
  // Credentials before '@' are no part of the host.
  const int at = rest.ReverseFind('@');
  if (at >= 0) rest = rest.Mid(at + 1);
  const int colon = rest.Find(':');
  if (colon >= 0) rest = rest.Left(colon);
  rest.MakeLower();
  return rest;
}

CString UserPaneRequestHeaders(const CString& url, const CString& htmlServer, const CString& userKey) {
  if (userKey.IsEmpty()) return CString();
  // The configured server may be named with or without its scheme.
  CString server = htmlServer;
  if (server.Find("://") < 0) server = "http://" + server;
  const CString host = UrlHost(url), serverHost = UrlHost(server);
  if (host.IsEmpty() || serverHost.IsEmpty() || host != serverHost) return CString();
  // The key is the login's: it never carries a line break into the request.
  if (userKey.FindOneOf("\r\n;") >= 0) return CString();
  return CString("Cookie: UserKey=") + userKey + "\r\n";
}

void RegisterUserPaneMode() {
  SetPaneWndClass(CUserPaneWnd::kMode, RUNTIME_CLASS(CUserPaneWnd));
  SetModeDataClass(CUserPaneWnd::kMode, RUNTIME_CLASS(CUserPaneModeData));
}

IMPLEMENT_DYNCREATE(CUserPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CUserPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_UPDATE_COMMAND_UI(CUserPaneWnd::kCmdPageCommand, OnUpdatePageCommand)
  ON_MESSAGE(kMsgListChange, OnListChange)
  ON_MESSAGE(kMsgGroupChange, OnGroupChange)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnHostColors)
  ON_MESSAGE(kMsgRefresh, OnHostRefresh)
END_MESSAGE_MAP()

// The page's own script hears of a changed symbol list; a group change is the page's own
// business; a new colour set and a refresh are the host's (the pane itself draws nothing).
LRESULT CUserPaneWnd::OnListChange(WPARAM, LPARAM) {
  if (m_pSink && m_pSink->GetSafeHwnd()) m_pSink->FireEvent("OnUserListChange");
  return 0;
}

LRESULT CUserPaneWnd::OnGroupChange(WPARAM, LPARAM) { return 0; }

LRESULT CUserPaneWnd::OnHostColors(WPARAM, LPARAM) {
  if (m_pSink && m_pSink->GetSafeHwnd()) m_pSink->Invalidate(TRUE);
  return 0;
}

LRESULT CUserPaneWnd::OnHostRefresh(WPARAM, LPARAM) {
  if (m_pSink && m_pSink->GetSafeHwnd()) m_pSink->SendMessage(kMsgRefresh, 0, 0);
  return 0;
}

void CUserPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  CPaneFrame* frame = GetPaneFrame();
  if (CPageViewWnd* view = GetPageViewWnd(); view && frame) view->ActivatePaneFrameOf(frame);
  CModePaneBase::OnLButtonDown(flags, point);
}

// The page view's command 6113 has nothing to act on while the pane shows the empty page or the
// program's own main page.
void CUserPaneWnd::OnUpdatePageCommand(CCmdUI* cmd) {
  CUserPaneModeData* md = GetUserSettings();
  if (md == nullptr) return;
  const CString address = md->GetLinkAddr();
  cmd->Enable(address.Find("about:blank") < 0 && address.Find("[WEB.MAINPAGE]") < 0);
}

CUserPaneWnd::CUserPaneWnd() : CModePaneBase(kMode) {}

CUserPaneWnd::~CUserPaneWnd() = default;

CUserPaneModeData* CUserPaneWnd::GetUserSettings() { return dynamic_cast<CUserPaneModeData*>(GetPaneSettings()); }

int CUserPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  // The page's own quotes are the HTML control's: the pane stays off the stock manager's list.
  if (CWnd::OnCreate(cs) == -1) return -1;
  // A warrant page's pane has the side bar of the user's lists.
  // The page is what the host is made for: without it the pane is not made.
  CPaneFrame* frame = GetPaneFrame();
  CPageData* page = frame ? frame->GetPageData() : nullptr;
  if (page == nullptr || GetPageViewWnd() == nullptr) return -1;
  CUserHtmlSink* sink = page->IsWarrantRule() ? new CUserHtmlSinkEx : new CUserHtmlSink;
  sink->SetHost(this);
  if (!sink->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kHostId)) {
    delete sink;
    return -1;
  }
  m_pSink = sink;
  return 0;
}

void CUserPaneWnd::OnDestroy() {
  if (m_pSink && m_pSink->GetSafeHwnd()) m_pSink->DestroyWindow();
  m_pSink = nullptr;
  CPaneWnd::OnDestroy();
}

void CUserPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_pSink && m_pSink->GetSafeHwnd())
    m_pSink->MoveWindow(0, 0, cx, cy, TRUE);
}

void CUserPaneWnd::Navigate() {
  CUserPaneModeData* md = GetUserSettings();
  if (md == nullptr) return;
  CString url = GetCommonHost()->ExpandMacros(md->GetLinkAddr(), nullptr);
  if (url.Find(kMainPageMacro) >= 0) {
    m_mainPage = MainPagePath();
    CColorScheme* scheme = Scheme();
    url.Format("%s?cr=%d", m_mainPage.GetString(), scheme ? scheme->GetStyle() : 0);
  }
  if (url.IsEmpty()) url = "about:blank";
  const CString server = GetCommonHost()->ExpandMacros(CString("[Mirat.HTMLSERVER]"), nullptr);
  const CString key = GetCommonHost()->ExpandMacros(CString("[Mirat.HalpKEY]"), nullptr);
  // An unexpanded macro is no value.
  m_headers = UserPaneRequestHeaders(url, server.Find('[') >= 0 ? CString() : server,
                                     key.Find('[') >= 0 ? CString() : key);
  m_loaded = url;
  if (m_pSink && m_pSink->GetSafeHwnd()) {
    m_pSink->SetScroll(md->GetShowScroll());
    if (CGoxHtmlCtrl* ctrl = m_pSink->GetHtmlCtrl()) ctrl->SetStandingHeaders(m_headers);
    CString hint;
    CGoxHtmlCtrl* ctrl = m_pSink->GetHtmlCtrl();
    if (url == "about:blank" && ctrl != nullptr && hint.LoadString(kStrNoPageHint)) ctrl->SetHtml(hint);
    else m_pSink->Navigate(url);
  }
}

void CUserPaneWnd::OnInitialUpdate() {
  // The pane is never marked ready: each showing of its tab loads the page again. It loads
  // only on a page of the view.
  CPageViewWnd* view = GetPageViewWnd();
  if (GetUserSettings() == nullptr || m_pSink == nullptr || view == nullptr || view->GetActivePage() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  m_pSink->SetScroll(GetUserSettings()->GetShowScroll());
  m_pSink->MoveWindow(0, 0, rc.Width(), rc.Height(), TRUE);
  m_pSink->InitStockPools();
  m_pSink->SetPaneParam(GetUserSettings()->GetPageParam());
  Navigate();
}

// A hidden pane's page holds no quote subscriptions; showing the tab runs OnInitialUpdate (the
// pane is never ready), which loads the page and so subscribes again.
void CUserPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (m_pSink) m_pSink->OnHostShow(shown);
}

void CUserPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, Color(20));
}

void CUserPaneWnd::Paint(CDC* dc, int scale) {
  if (dc == nullptr || m_pSink == nullptr || !m_pSink->GetSafeHwnd()) return;
  m_pSink->DrawToDC(dc, scale);
}

BOOL CUserPaneWnd::CanOpenSettings(BOOL hasSettings) {
  // Once the pane shows the main page its settings stay closed.
  return hasSettings && !(m_mainPage.GetLength() > 0 && m_mainPage == MainPagePath());
}

BOOL CUserPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CUserPaneModeData*>(settings);
  if (md == nullptr || !CanOpenSettings(TRUE)) return FALSE;
  CUserModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(md);
  const int scroll = md->GetShowScroll();
  if (RunSheet(&sheet) != IDOK) return FALSE;
  md->CopyFrom(&sheet.m_data);
  // Other scroll bars change the page's client area: the host is laid over the pane again.
  if (md->GetShowScroll() != scroll && m_pSink && m_pSink->GetSafeHwnd()) {
    m_pSink->SetScroll(md->GetShowScroll());
    CRect rc;
    GetClientRect(&rc);
    m_pSink->MoveWindow(0, 0, rc.Width(), rc.Height(), TRUE);
  }
  Navigate();
  return TRUE;
}

void CUserPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  if (GetUserSettings() == nullptr) return;
  // No menu while the cell or the page rotates its tabs.
  CPaneFrame* frame = GetPaneFrame();
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* doc = view ? view->GetPageDocData() : nullptr;
  if (frame == nullptr || frame->IsRotating() || doc == nullptr || doc->Rotate) return;
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  RemoveSystemPageCommand(popup);
  popup->EnableMenuItem(kCmdPaneSettings, MF_BYCOMMAND | (CanOpenSettings(TRUE) ? MF_ENABLED : MF_GRAYED));
  TrackPaneMenu(popup, point);
  menu.DestroyMenu();
}

CString CUserPaneWnd::GetWarrantFilter() {
  CUserPaneModeData* md = GetUserSettings();
  return md ? md->GetWFilterParam() : CString();
}

void CUserPaneWnd::SetWarrantFilter(const CString& value) {
  if (CUserPaneModeData* md = GetUserSettings()) md->SetWFilterParam(value);
}

CUserPaneModeData* CUserPaneWnd::GetSinkSettings() { return GetUserSettings(); }

int CUserPaneWnd::GetPageViewWidth() {
  CRect rc;
  CWnd* view = GetPageViewWnd();
  if (view == nullptr || !view->GetSafeHwnd()) return 0;
  view->GetClientRect(&rc);
  return rc.Width();
}

void CUserPaneWnd::ResizeCell(int cx) {
  // The cell's right border moves so that the pane gets cx pixels; the frame's own border and
  // strip stay what they are.
  CPaneFrame* frame = GetPaneFrame();
  auto* split = frame ? dynamic_cast<CPageSplitWnd*>(frame->GetParent()) : nullptr;
  if (split == nullptr || cx <= 0) return;
  CRect cell, pane;
  frame->GetWindowRect(&cell);
  split->ScreenToClient(&cell);
  GetClientRect(&pane);
  CRect to = cell;
  to.right = cell.left + cx + (cell.Width() - pane.Width());
  split->MovePaneBorder(&cell, &to, TRUE, AREA_TRACK_VERT);
}

void CUserPaneWnd::PostGroupChange(const CString& group) {
  // The page view changes the group of its panes: a list id of type 5 with the group's text.
  CListID list(5, "");
  if (CWnd* view = GetPageViewWnd())
    view->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), reinterpret_cast<LPARAM>(group.GetString()));
}
