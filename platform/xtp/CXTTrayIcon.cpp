/*
 * Keeps the state of a tray icon and mirrors it to the desktop's tray for as long as m_dock is
 * held. A hidden window carries three timers: one polls the dock for clicks and hovering, one
 * steps the animation through SetIcon, and one ends the balloon. Tooltip and balloon are
 * CXTTrayPopup windows, made on first use and then hidden and shown again. Events go to m_pNotify
 * as posted messages, and only when a callback message is set and that window exists. Create has
 * to come before docking is useful, since the timers need the hidden window.
 */
#include "platform/xtp/CXTTrayIcon.h"

#include "platform/xtp/XTrayDock.h"

#include <algorithm>

#include "platform/xtp/CXTPPaintManager.h"

namespace {
const UINT_PTR kAnimationTimer = 1, kTrayTimer = 2, kBalloonTimer = 3;
// How often the tray's events are read while the icon is docked.
const UINT kTrayPoll = 50;

// The icon's pixels, 0xAARRGGBB (alpha 0 where the mask leaves the background).
bool IconPixels(HICON hIcon, std::vector<uint32_t>* out, int* w, int* h) {
  ICONINFO ii = {};
  if (!hIcon || !::GetIconInfo(hIcon, &ii)) return false;
  bool ok = false;
  BITMAP bm = {};
  // A monochrome icon has no colour bitmap. Its mask bitmap then holds two masks stacked on each
  // other, so the height is halved below: a 16 by 32 bitmap is a 16 by 16 icon.
  HBITMAP colour = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
  if (colour && ::GetObjectA(colour, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0 && bm.bmWidth <= 256 &&
      bm.bmHeight <= 256) {
    *w = bm.bmWidth;
    *h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = *w;
    // A negative height asks for rows from the top down, so the first pixel is the top left one.
    bi.bmiHeader.biHeight = -*h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    // The mask starts at zero, so every pixel comes out opaque when no mask is read.
    std::vector<uint32_t> pix((size_t)*w * *h), mask((size_t)*w * *h, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    ok = ::GetDIBits(dc, colour, 0, (UINT)*h, pix.data(), &bi, DIB_RGB_COLORS) > 0;
    if (ok && ii.hbmColor && ii.hbmMask) ::GetDIBits(dc, ii.hbmMask, 0, (UINT)*h, mask.data(), &bi, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    if (ok) {
      out->resize(pix.size());
      // A set mask pixel (white) is transparent.
      for (size_t i = 0; i < pix.size(); i++) (*out)[i] = (mask[i] & 0xFFFFFF) ? 0 : (0xFF000000u | (pix[i] & 0xFFFFFF));
    }
  }
  // GetIconInfo hands out copies of the bitmaps that the caller must delete, also when reading the
  // pixels failed.
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return ok;
}
}  // namespace

// The tooltip and the balloon: a small top-level window beside the icon with a bold title, a
// mark of the balloon's kind and the text.
class CXTTrayPopup : public CWnd {
 public:
  // The owner pointer is not counted: the icon holds its pop-ups and destroys them before itself.
  explicit CXTTrayPopup(CXTTrayIcon* pOwner, BOOL bBalloon) : m_pOwner(pOwner), m_bBalloon(bBalloon) {}
  ~CXTTrayPopup() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  void ShowNear(const RECT& icon, const CString& title, const CString& text, DWORD kind) {
    m_strTitle = title;
    m_strText = text;
    m_dwKind = kind;
    if (!GetSafeHwnd()) {
      LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
      if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP | WS_BORDER, CRect(0, 0, 10, 10), nullptr, 0)) return;
    }
    // Measured after creation because Measure takes its device context from this window.
    CSize sz = Measure();
    const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    // Below an icon in the upper half of the screen, above one in the lower half.
    int x = (icon.left + icon.right) / 2 - sz.cx / 2;
    // On a screen 1080 high, an icon with its top at 1050 and a pop-up 60 high give 1050 - 60 - 2
    // = 988.
    int y = icon.top > cy / 2 ? icon.top - sz.cy - 2 : icon.bottom + 2;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow;
    // a pop-up wider than the screen starts at the left edge.
    x = std::clamp(x, 0, std::max(0, cx - sz.cx));
    y = std::clamp(y, 0, std::max(0, cy - sz.cy));
    // Shown without activation, so the program the user is typing in keeps the focus.
    SetWindowPos(&CWnd::wndTopMost, x, y, sz.cx, sz.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
  }
  void Hide() {
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
  }
  BOOL IsShown() const { return GetSafeHwnd() && IsWindowVisible(); }

 protected:
  static constexpr int kPad = 6, kMark = 16, kWidth = 300;
  // Returns the size of the text wrapped at kWidth and draws nothing. DT_NOPREFIX keeps an
  // ampersand as a plain character, and the drawing calls must use the same wrapping flags.
  CRect TextRect(CDC* dc, CFont* font, const CString& s) const {
    CRect rc(0, 0, kWidth, 0);
    CFont* old = dc->SelectObject(font);
    dc->DrawText(s, rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    dc->SelectObject(old);
    return rc;
  }
  // The window size includes the one-pixel WS_BORDER on each side, hence the final 2. For an
  // information balloon with a title of 100 by 13 and a text of 200 by 26, the width is max(22 +
  // 100, 200) + 12 + 2 = 214 and the height is 16 + 4 + 26 + 12 + 2 = 60.
  CSize Measure() {
    CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
    CClientDC dc(this);
    const int mark = m_bBalloon && m_dwKind != NIIF_NONE ? kMark + kPad : 0;
    CRect title = m_strTitle.IsEmpty() ? CRect() : TextRect(&dc, pm->GetRegularBoldFont(), m_strTitle);
    CRect text = m_strText.IsEmpty() ? CRect() : TextRect(&dc, pm->GetRegularFont(), m_strText);
    int w = std::max<int>(mark + title.Width(), text.Width()) + 2 * kPad + 2;
    int h = std::max<int>(title.Height(), m_strTitle.IsEmpty() ? 0 : kMark) + (title.IsRectEmpty() || text.IsRectEmpty() ? 0 : 4) +
            text.Height() + 2 * kPad + 2;
    return CSize(w, h);
  }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
    dc.FillSolidRect(rc, ::GetSysColor(COLOR_INFOBK));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    int x = rc.left + kPad, y = rc.top + kPad;
    if (m_bBalloon && m_dwKind != NIIF_NONE) {
      // The kind's mark: blue for information, amber for a warning, red for an error.
      COLORREF c = m_dwKind == NIIF_ERROR ? RGB(0xC8, 0x20, 0x20) : m_dwKind == NIIF_WARNING ? RGB(0xE0, 0xA0, 0x10) : RGB(0x20, 0x60, 0xC0);
      dc.FillSolidRect(x, y, kMark, kMark, c);
      dc.FillSolidRect(x + kMark / 2 - 1, y + 3, 2, kMark - 6, RGB(0xFF, 0xFF, 0xFF));
      x += kMark + kPad;
    }
    if (!m_strTitle.IsEmpty()) {
      CFont* old = dc.SelectObject(pm->GetRegularBoldFont());
      CRect t = TextRect(&dc, pm->GetRegularBoldFont(), m_strTitle);
      t.OffsetRect(x, y);
      dc.DrawText(m_strTitle, t, DT_WORDBREAK | DT_NOPREFIX);
      dc.SelectObject(old);
      // The same row height and gap that Measure counts for a title.
      y += std::max<int>(t.Height(), kMark) + 4;
    }
    if (!m_strText.IsEmpty()) {
      CFont* old = dc.SelectObject(pm->GetRegularFont());
      CRect t = TextRect(&dc, pm->GetRegularFont(), m_strText);
      t.OffsetRect(rc.left + kPad, y);
      dc.DrawText(m_strText, t, DT_WORDBREAK | DT_NOPREFIX);
      dc.SelectObject(old);
    }
  }
  afx_msg void OnLButtonUp(UINT, CPoint) {
    if (m_bBalloon) m_pOwner->OnBalloonClicked();
    else Hide();
  }
  // The icon's unique_ptr owns this object, so the end of the window must not delete it.
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  CXTTrayIcon* m_pOwner;
  BOOL m_bBalloon;
  CString m_strTitle, m_strText;
  DWORD m_dwKind = NIIF_NONE;
};

BEGIN_MESSAGE_MAP(CXTTrayPopup, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CXTTrayIcon, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CXTTrayIcon::CXTTrayIcon() = default;

// Defined here, where CXTTrayPopup and XTrayDock are complete types, as their unique_ptr members
// require. The pop-ups go first because they point back to this object.
CXTTrayIcon::~CXTTrayIcon() {
  m_pTip.reset();
  m_pBalloon.reset();
  m_dock.reset();
  if (GetSafeHwnd()) DestroyWindow();
}

unsigned long CXTTrayIcon::GetDockWindow() const { return m_dock ? m_dock->Window() : 0; }

// May be called again at any time: a held dock is kept, and a failed attempt leaves m_dock null,
// so a later ShowIcon tries once more. The picture is sent here because SetIcon may have run
// before there was a dock.
void CXTTrayIcon::Dock() {
  if (!m_dock) m_dock = XTrayDock::Open(nullptr);
  if (!m_dock) return;
  ShowPicture();
  if (GetSafeHwnd()) SetTimer(kTrayTimer, kTrayPoll, nullptr);
}

void CXTTrayIcon::Undock() {
  // Only a docked icon has its poll timer.
  if (m_dock && GetSafeHwnd()) KillTimer(kTrayTimer);
  HidePopups();
  m_dock.reset();
}

CWnd* CXTTrayIcon::GetTooltipWindow() const { return m_pTip && m_pTip->IsShown() ? m_pTip.get() : nullptr; }
CWnd* CXTTrayIcon::GetBalloonWindow() const { return m_pBalloon && m_pBalloon->IsShown() ? m_pBalloon.get() : nullptr; }

// The balloon's timer is stopped along with it, so a balloon hidden this way sends no time-out
// message.
void CXTTrayIcon::HidePopups() {
  if (m_pTip) m_pTip->Hide();
  if (m_pBalloon && m_pBalloon->IsShown()) {
    m_pBalloon->Hide();
    if (GetSafeHwnd()) KillTimer(kBalloonTimer);
  }
}

// Without a dock or a known icon position nothing shows, though the text stays stored. The
// time-out is in seconds: 5 becomes 10000 ms and 60 becomes 30000 ms. Setting the timer again
// replaces a pending one, so a new balloon gets its full time.
void CXTTrayIcon::ShowBalloonWindow() {
  RECT icon;
  if (!m_dock || !m_dock->ScreenRect(&icon)) return;
  if (m_pTip) m_pTip->Hide();
  if (!m_pBalloon) m_pBalloon = std::make_unique<CXTTrayPopup>(this, TRUE);
  m_pBalloon->ShowNear(icon, m_strBalloonTitle, m_strBalloon, m_dwBalloonFlags);
  // The desktop's rule: a balloon stays at least 10 and at most 30 seconds.
  if (GetSafeHwnd()) SetTimer(kBalloonTimer, std::clamp<UINT>(m_uBalloonTimeout, 10, 30) * 1000, nullptr);
}

void CXTTrayIcon::OnBalloonClicked() {
  // Hidden before the message is posted, which also stops the timer, so a click is not followed by
  // a time-out.
  HidePopups();
  if (m_uCallback && m_pNotify && m_pNotify->GetSafeHwnd())
    m_pNotify->PostMessage(m_uCallback, (WPARAM)m_nIDMenu, (LPARAM)NIN_BALLOONUSERCLICK);
}

void CXTTrayIcon::ShowPicture() {
  if (!m_dock) return;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  // An icon that is null or cannot be read sends an empty picture instead of leaving the previous
  // one in the tray.
  if (IconPixels(m_hIcon, &pixels, &w, &h)) m_dock->SetPicture(pixels, w, h);
  else m_dock->SetPicture({}, 0, 0);
}

HICON CXTTrayIcon::LoadIconRes(UINT nID) const {
  return static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_ICON, 16, 16, 0));
}

BOOL CXTTrayIcon::Create(LPCTSTR lpszCaption, DWORD, CWnd* pParentWnd, UINT uIcon, UINT nIDMenu, UINT, bool) {
  // A second call keeps the hidden window and replaces only the settings. The style and the two
  // default menu item arguments are not used.
  if (!GetSafeHwnd()) {
    LPCTSTR cls = AfxRegisterWndClass(0);
    if (!CreateEx(0, cls, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0)) return FALSE;
  }
  m_pNotify = pParentWnd;
  m_nIDMenu = nIDMenu;
  m_strTooltip = lpszCaption ? lpszCaption : "";
  // An id of 0 keeps the current icon.
  if (uIcon) SetIcon(uIcon);
  m_bShown = TRUE;
  Dock();
  return TRUE;
}

// The former icon is not destroyed, because m_frames or m_hIconBeforeAnimation may still hold its
// handle.
BOOL CXTTrayIcon::SetIcon(HICON hIcon) {
  m_hIcon = hIcon;
  ShowPicture();
  return TRUE;
}

BOOL CXTTrayIcon::SetIcon(UINT nIDResource) {
  // A missing icon resource leaves the icon as it is; the call still succeeds.
  if (HICON h = LoadIconRes(nIDResource)) SetIcon(h);
  return TRUE;
}

BOOL CXTTrayIcon::SetTooltipText(LPCTSTR lpszTipText) {
  m_strTooltip = lpszTipText ? lpszTipText : "";
  // A tooltip on show takes the new text at once; an empty one goes.
  if (GetTooltipWindow()) {
    RECT icon;
    if (m_strTooltip.IsEmpty() || !m_dock || !m_dock->ScreenRect(&icon)) m_pTip->Hide();
    else m_pTip->ShowNear(icon, "", m_strTooltip, NIIF_NONE);
  }
  return TRUE;
}

// Ids that fail to load are left out, so three ids with one missing give two frames. A null array
// or a count of 0 leaves no frames, and the animation timer then changes nothing.
BOOL CXTTrayIcon::SetAnimationIcons(const UINT* lpIDArray, int nIDCount) {
  m_frames.clear();
  for (int i = 0; lpIDArray && i < nIDCount; ++i)
    if (HICON h = LoadIconRes(lpIDArray[i])) m_frames.push_back(h);
  return TRUE;
}

BOOL CXTTrayIcon::StartAnimation(UINT uElapse) {
  if (!GetSafeHwnd()) return FALSE;
  // Saved only on the first start. A restart while animating would otherwise store a frame as the
  // icon to restore.
  if (!m_bAnimating) m_hIconBeforeAnimation = m_hIcon;
  m_bAnimating = TRUE;
  m_nFrame = 0;
  // A period of 0 falls back to 500 ms.
  SetTimer(kAnimationTimer, uElapse ? uElapse : 500, nullptr);
  return TRUE;
}

void CXTTrayIcon::StopAnimation() {
  if (!m_bAnimating) return;
  m_bAnimating = FALSE;
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  // Puts back the icon from before the animation; if there was none, the tray picture is cleared.
  SetIcon(m_hIconBeforeAnimation);
}

void CXTTrayIcon::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTrayTimer) {
    if (!m_dock) return;
    std::vector<UINT> clicks;
    int hover = 0;
    m_dock->Poll(&clicks, &hover);
    BOOL pressed = FALSE;
    // Pointer moves do not count as a press, but they are still passed on to the notification
    // window below.
    for (UINT msg : clicks) pressed |= msg != WM_MOUSEMOVE;
    // The tooltip shows while the pointer rests on the icon, unless a balloon is up; a click
    // takes it away.
    RECT icon;
    // A positive hover shows the tooltip, a negative one hides it, and 0 leaves it as it is.
    if (hover > 0 && !m_strTooltip.IsEmpty() && !GetBalloonWindow() && m_dock->ScreenRect(&icon)) {
      if (!m_pTip) m_pTip = std::make_unique<CXTTrayPopup>(this, FALSE);
      m_pTip->ShowNear(icon, "", m_strTooltip, NIIF_NONE);
    }
    // Comes after the showing step, so a press read in the same poll wins over hovering.
    if ((hover < 0 || pressed) && m_pTip) m_pTip->Hide();
    if (m_uCallback && m_pNotify && m_pNotify->GetSafeHwnd())
      for (UINT msg : clicks) m_pNotify->PostMessage(m_uCallback, (WPARAM)m_nIDMenu, (LPARAM)msg);
    return;
  }
  if (nIDEvent == kBalloonTimer) {
    // The timer would repeat, and a balloon ends only once.
    KillTimer(kBalloonTimer);
    // A balloon that is already hidden sends no time-out message.
    if (!GetBalloonWindow()) return;
    m_pBalloon->Hide();
    if (m_uCallback && m_pNotify && m_pNotify->GetSafeHwnd())
      m_pNotify->PostMessage(m_uCallback, (WPARAM)m_nIDMenu, (LPARAM)NIN_BALLOONTIMEOUT);
    return;
  }
  if (nIDEvent != kAnimationTimer) return CWnd::OnTimer(nIDEvent);
  if (!m_bAnimating || m_frames.empty()) return;
  // The counter only grows and the remainder wraps it: three frames run 0, 1, 2, 0. The remainder
  // also keeps the index in range when SetAnimationIcons changes the number of frames during the
  // animation.
  SetIcon(m_frames[m_nFrame++ % m_frames.size()]);
}

BOOL CXTTrayIcon::ShowBalloonTip(LPCTSTR lpszInfo, LPCTSTR lpszInfoTitle, DWORD dwInfoFlags, UINT uTimeout) {
  m_strBalloon = lpszInfo ? lpszInfo : "";
  m_strBalloonTitle = lpszInfoTitle ? lpszInfoTitle : "";
  // Keeps only the two bits that hold the kind, so 0x11 becomes NIIF_INFO.
  m_dwBalloonFlags = dwInfoFlags & 0x3;
  m_uBalloonTimeout = uTimeout;
  if (m_strBalloon.IsEmpty()) {
    // An empty text takes the balloon away.
    if (m_pBalloon && m_pBalloon->IsShown()) {
      m_pBalloon->Hide();
      if (GetSafeHwnd()) KillTimer(kBalloonTimer);
    }
    return TRUE;
  }
  // While the icon is hidden the balloon is only stored; ShowIcon does not bring it up later.
  if (m_bShown) ShowBalloonWindow();
  return TRUE;
}

BOOL CXTTrayIcon::ShowIcon() {
  m_bShown = TRUE;
  Dock();
  return TRUE;
}

// A running animation goes on: its frames still change m_hIcon, and the next Dock sends whichever
// is current.
BOOL CXTTrayIcon::HideIcon() {
  m_bShown = FALSE;
  Undock();
  return TRUE;
}

BOOL CXTTrayIcon::RemoveIcon() {
  // Stopped first so that the stored icon is the one from before the animation, not a frame. The
  // hidden window stays, so ShowIcon can dock the icon again.
  StopAnimation();
  m_bShown = FALSE;
  Undock();
  return TRUE;
}
