/*
 * Keeps the set of active notice kinds and turns it into one state that decides what is painted.
 * Notices and the blink timer move the state, the mouse lends a steady mark another colour, and
 * OnPaint reads the result. OnNotice, HideMark and Blink guard their window calls with
 * GetSafeHwnd, so the set, the countdown and the toolbar control are kept up even before the
 * window exists.
 */
#include "miratholm/trade/view/CWarningMarkStatic.h"

#include "miratholm/common/global/SysParam.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPControl.h"

namespace {
constexpr UINT kCmdQuoteCommLog = 1924;
constexpr DWORD kHoverMs = 10;
}  // namespace

BEGIN_MESSAGE_MAP(CWarningMarkStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CWarningMarkStatic::CWarningMarkStatic() {
  m_miniWarning = [] { return GetSysParam().GetMiniWarningMsg() != 0 ? TRUE : FALSE; };
  m_onClick = [this] {
    if (CWnd* frame = GetSafeHwnd() ? GetTopLevelParent() : nullptr)
      frame->PostMessage(WM_COMMAND, kCmdQuoteCommLog, 0);
  };
}

CWarningMarkStatic::~CWarningMarkStatic() { m_kinds.clear(); }

void CWarningMarkStatic::SetBarControl(CXTPControl* control) {
  if (control) m_pBarControl = control;
}

void CWarningMarkStatic::ShowBarControl(BOOL show) {
  if (m_pBarControl) m_pBarControl->SetVisible(show);
}

void CWarningMarkStatic::OnNotice(int kind, BOOL active) {
  if (active) {
    // A start refused here leaves no trace in m_kinds, so its later end finds nothing to erase.
    if (!m_miniWarning || !m_miniWarning()) return;
    m_kinds.insert(kind);
    // A notice while one blinks starts the blinking again.
    if (GetSafeHwnd()) SetTimer(kBlinkTimer, kBlinkMs, nullptr);
    m_nCountdown = kBlinkPhases;
    m_nState = kSteady;
    if (GetSafeHwnd()) ShowWindow(SW_SHOW);
    ShowBarControl(TRUE);
    if (GetSafeHwnd()) Invalidate(TRUE);
    return;
  }
  m_kinds.erase(kind);
  if (m_kinds.empty()) {
    HideMark();
    if (GetSafeHwnd()) Invalidate(TRUE);
  }
}

void CWarningMarkStatic::HideMark() {
  if (GetSafeHwnd()) KillTimer(kBlinkTimer);
  m_nState = kHidden;
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
  ShowBarControl(FALSE);
  // HideMark can be called while kinds are still active; forgetting them makes the next start
  // begin from an empty set.
  m_kinds.clear();
  m_nCountdown = 0;
}

// The first tick leaves kSteady without counting; each later one counts down and swaps the
// colours. From 10 that makes eleven ticks of 500 ms, about 5.5 seconds, and the last ends in
// kSteady with the timer killed.
void CWarningMarkStatic::Blink() {
  if (m_nState == kSteady) {
    m_nState = kBlinkA;
  } else {
    --m_nCountdown;
    m_nState = m_nState == kBlinkA ? kBlinkB : kBlinkA;
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
  if (m_nCountdown <= 0) {
    if (GetSafeHwnd()) KillTimer(kBlinkTimer);
    m_nCountdown = 0;
    m_nState = kSteady;
  }
}

void CWarningMarkStatic::StateColors(int state, COLORREF* back, COLORREF* text) {
  switch (state) {
    case kBlinkA: *back = RGB(22, 161, 155), *text = RGB(255, 255, 255); break;
    case kBlinkB:
    case kSteady: *back = RGB(212, 20, 20), *text = RGB(255, 255, 255); break;
    case kHovered: *back = RGB(255, 202, 19), *text = RGB(164, 113, 13); break;
    default: *back = *text = RGB(215, 215, 229); break;
  }
}

BOOL CWarningMarkStatic::OnEraseBkgnd(CDC*) { return TRUE; }

void CWarningMarkStatic::OnPaint() {
  // Constructed before the early returns, because BeginPaint validates the window; without it
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  COLORREF back, text;
  StateColors(m_nState, &back, &text);
  dc.FillSolidRect(&rc, back);
  if (back == text) return;
  CFont font;
  font.CreateFont(24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH, ACP("微軟正黑體"));
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(text);
  dc.DrawText(CString(ACP("！")), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  // A font still selected into a DC must not be deleted, so the old one goes back first.
  dc.SelectObject(old);
  font.DeleteObject();
}

void CWarningMarkStatic::OnLButtonDown(UINT flags, CPoint pt) {
  if (m_nState == kHidden) return;
  CStatic::OnLButtonDown(flags, pt);
  if (m_onClick) m_onClick();
}

void CWarningMarkStatic::OnMouseMove(UINT flags, CPoint pt) {
  CStatic::OnMouseMove(flags, pt);
  // A tracking request ends once its message is posted, so each move asks again.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, kHoverMs};
  ::TrackMouseEvent(&track);
}

void CWarningMarkStatic::OnMouseHover(UINT, CPoint) {
  // Blink phases keep their colours under the mouse.
  if (m_nState != kSteady) return;
  m_nState = kHovered;
  Invalidate(TRUE);
}

void CWarningMarkStatic::OnMouseLeave() {
  if (m_nState != kHovered) return;
  m_nState = kSteady;
  Invalidate(TRUE);
}

void CWarningMarkStatic::OnTimer(UINT_PTR id) {
  if (id == kBlinkTimer) Blink();
  else CStatic::OnTimer(id);
}
