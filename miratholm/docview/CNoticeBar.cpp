#include "miratholm/docview/CNoticeBar.h"

#include <algorithm>
#include <string>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kCheckHeight = 20;
constexpr int kCheckTextRoom = 20;
constexpr int kCheckDefaultWidth = 150;
constexpr char kNotNotice[] = "NotNotice";
constexpr char kNoticeUrl[] = "NoticeUrl";
constexpr char kNoticeCookie[] = "NoticeCookie";

CNoticeBar::RegistryOpener g_opener = nullptr;

std::unique_ptr<CXTRegistryManager> OpenRegistry(REGSAM access) {
  if (g_opener != nullptr) return g_opener(access);
  return std::make_unique<CXTRegistryManager>(HKEY_CURRENT_USER);
}

// Only web pages are shown: the address comes from the login server and must not make the
// program read a file of the user's machine.
bool IsWebAddress(const CString& url) {
  CString lower = url;
  lower.MakeLower();
  return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

}  // namespace

void CNoticeBar::SetRegistryOpener(RegistryOpener opener) { g_opener = opener; }

CNoticeBar::CNoticeBar() = default;
CNoticeBar::~CNoticeBar() = default;

BOOL CNoticeBar::Create(CFrameWnd* pOwner, UINT nTitleId, UINT nBarId, const CFontSetting* pFont,
                        int nFrameColorStyle) {
  if (!CreateFloating(pOwner, nTitleId, nBarId, 0x42804, 0x42824, 1, 3, 1, 3)) return FALSE;
  if (pFont != nullptr) m_font = *pFont;
  if (!m_html.Create(CRect(0, 0, 0, 0), this, kHtml, 0, nFrameColorStyle, WS_CHILD | WS_VISIBLE)) return FALSE;
  // The control shows nothing until the first notice (a blank page).
  m_html.SetHtml("<html><body></body></html>");
  if (!m_check.Create(LoadResString(kStrDontShowAgain), BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                      kCheck))
    return FALSE;
  if (CFont* font = BarFont()) m_check.SetFont(font);
  CColorScheme::LoadColorsetResource(141);
  m_scheme.SetStyle(2);
  m_scheme.LoadStyle(2);
  LoadSettings();
  CRect rc;
  GetClientRect(&rc);
  LayoutChildren(rc.Width(), rc.Height());
  return TRUE;
}

CFont* CNoticeBar::BarFont() {
  CFontRef* ref = nullptr;
  if (m_font.FontSize() > 0 && GetFontMgr()->GetTextFont(m_font.FontSize(), &ref) && ref != nullptr) return ref->GetFont();
  return GetFont();
}

void CNoticeBar::LoadSettings() {
  std::unique_ptr<CXTRegistryManager> reg = OpenRegistry(KEY_READ);
  DWORD notNotice = 0;
  if (!reg->GetProfileDword(kSection, kNotNotice, &notNotice)) notNotice = 0;
  m_check.SetCheck(notNotice != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_strShownUrl = reg->GetProfileString(kSection, kNoticeUrl, "");
  m_strShownCookie = reg->GetProfileString(kSection, kNoticeCookie, "");
}

BOOL CNoticeBar::OnFrameClose() {
  std::unique_ptr<CXTRegistryManager> reg = OpenRegistry(KEY_WRITE);
  reg->WriteProfileDword(kSection, kNotNotice, IsDontShowChecked() ? 1u : 0u);
  reg->WriteProfileString(kSection, kNoticeUrl, m_strShownUrl);
  reg->WriteProfileString(kSection, kNoticeCookie, m_strShownCookie);
  return TRUE;
}

BOOL CNoticeBar::IsDontShowChecked() const { return m_check.m_hWnd != nullptr && m_check.GetCheck() == BST_CHECKED; }

void CNoticeBar::ReloadColors() { m_scheme.LoadStyle(2); }

void CNoticeBar::LayoutChildren(int cx, int cy) {
  if (m_html.m_hWnd == nullptr || m_check.m_hWnd == nullptr || cx <= 0 || cy <= 0) return;
  m_html.SetWindowPos(nullptr, 2, 0, cx - 4, cy - 24, SWP_NOACTIVATE | SWP_NOZORDER);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(BarFont());
  const int text = dc.GetTextExtent(LoadResString(kStrDontShowAgain)).cx;
  if (old != nullptr) dc.SelectObject(old);
  const int width = text > 0 ? text + kCheckTextRoom : kCheckDefaultWidth;
  m_check.SetWindowPos(nullptr, 7, cy - 22, width, kCheckHeight, SWP_NOACTIVATE | SWP_NOZORDER);
}

namespace {

// The notice's address without the port of its host: a login server that serves the same notice
// from another port (as the simulated one does at each start) still names the same notice.
std::string WithoutPort(const CString& url) {
  std::string s = url.GetString();
  const size_t scheme = s.find("://");
  if (scheme == std::string::npos) return s;
  const size_t host = scheme + 3;
  const size_t end = s.find_first_of("/?#", host);
  const size_t colon = s.rfind(':', end == std::string::npos ? s.size() : end);
  if (colon == std::string::npos || colon < host) return s;
  const size_t stop = end == std::string::npos ? s.size() : end;
  if (colon + 1 == stop || s.find_first_not_of("0123456789", colon + 1) < stop) return s;
  return s.erase(colon, stop - colon);
}

}  // namespace

BOOL CNoticeBar::ShowNotice(const NoticeInfo* pInfo) {
  if (pInfo == nullptr || pInfo->url.IsEmpty() || pInfo->cookie.IsEmpty()) return FALSE;
  // The user asked not to see this notice again.
  if (IsDontShowChecked() && WithoutPort(pInfo->url) == WithoutPort(m_strShownUrl) && pInfo->cookie == m_strShownCookie)
    return FALSE;
  if (!IsWebAddress(pInfo->url)) return FALSE;
  if (IsDontShowChecked()) m_check.SetCheck(BST_UNCHECKED);  // a new notice
  // The frame that owns the bar (the bar's parent is its floating frame).
  CFrameWnd* owner = GetDockingFrame();
  if (owner != nullptr && m_pDockFrame != nullptr && m_pDockFrame->m_hWnd != nullptr) {
    CRect rc;
    owner->GetWindowRect(&rc);
    int x = rc.left + rc.Width() * 2 / 3;
    if (pInfo->width != 0) {
      m_sizeFloating.cx = pInfo->width;
      x = rc.right - pInfo->width - 20;
      if (x < 0) x = 0;
    }
    if (pInfo->height != 0) m_sizeFloating.cy = pInfo->height;
    // A maximised frame's rectangle reaches past its monitor: the window (its close box with it)
    // is kept on the monitor's work area.
    CRect outer(0, 0, m_sizeFloating.cx, m_sizeFloating.cy);
    ::AdjustWindowRectEx(&outer, m_pDockFrame->GetStyle(), FALSE, m_pDockFrame->GetExStyle());
    MONITORINFO mi = {sizeof(mi)};
    if (HMONITOR monitor = ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST); monitor && ::GetMonitorInfoA(monitor, &mi)) {
      x = std::min<int>(x, mi.rcWork.right - outer.Width());
      x = std::max<int>(x, mi.rcWork.left);
    }
    if (!m_pDockFrame->IsWindowVisible())
      m_pDockFrame->SetWindowPos(nullptr, x, rc.top + 20, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
    owner->ShowControlBar(this, TRUE, FALSE);
    owner->RecalcLayout();
  }
  CRect client;
  GetClientRect(&client);
  LayoutChildren(client.Width(), client.Height());
  UpdateWindow();
  m_strShownUrl = pInfo->url;
  m_strShownCookie = pInfo->cookie;
  m_html.Navigate(m_strShownUrl);
  return TRUE;
}
