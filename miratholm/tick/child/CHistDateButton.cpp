#include "miratholm/tick/child/CHistDateButton.h"

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxmsg.h"

CTime ClampHistPickDay(const CTime& start, const CTime& today, const CTime& min, const CTime& max) {
  const CTime pick = start.GetTime() > 0 ? start : today;
  if (max.GetTime() <= 0) return pick;
  if (pick.GetTime() >= min.GetTime() && pick.GetTime() <= max.GetTime()) return pick;
  return pick.GetTime() < min.GetTime() ? min : max;
}

namespace {
constexpr UINT kCloseMsg = WM_USER + 1;
}  // namespace

LRESULT CHistCalendar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS && m_pPopup) m_pPopup->OnCalendarFocusLost(reinterpret_cast<HWND>(wParam));
  // Esc closes the calendar without a pick.
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE && m_pPopup) {
    m_pPopup->Cancel();
    return 0;
  }
  return CMonthCalCtrl::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CHistDatePopup, CWnd)
  ON_MESSAGE(kCloseMsg, OnCloseMsg)
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CHistDatePopup::Open(CWnd* owner, const RECT& anchor, const CTime& start, const CTime& min, const CTime& max,
                          CTime* result) {
  if (m_hWnd) Close();
  m_pOwner = owner;
  m_pResult = result;
  m_bClosing = FALSE;
  const RECT r = {anchor.left, anchor.bottom, anchor.left + 280, anchor.bottom + 160};
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, r.left, r.top, 280, 160,
                owner ? owner->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  m_cal.m_pPopup = this;
  if (!m_cal.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 160), this, 1)) {
    DestroyWindow();
    return FALSE;
  }
  SYSTEMTIME now = {};
  m_cal.GetToday(&now);
  const CTime today(now);
  if (max.GetTime() > 0) {
    SYSTEMTIME lo = {}, hi = {};
    min.GetAsSystemTime(lo);
    max.GetAsSystemTime(hi);
    m_cal.SetRange(&lo, &hi);
  }
  m_cal.SetCurSel(ClampHistPickDay(start, today, min, max));
  m_cal.GetCurSel(m_selected);
  ShowWindow(SW_SHOW);
  m_cal.SetFocus();
  return TRUE;
}

void CHistDatePopup::Close() {
  if (!m_hWnd || m_bClosing) return;
  m_bClosing = TRUE;
  DestroyWindow();
  m_bClosing = FALSE;
}

void CHistDatePopup::Cancel() { Finish(false, true); }

void CHistDatePopup::Pick() { Finish(true, true); }

void CHistDatePopup::Finish(bool read, bool refocus) {
  if (!m_hWnd || m_bClosing) return;
  if (read) m_cal.GetCurSel(m_selected);
  CWnd* owner = m_pOwner;
  CTime day = m_selected;
  if (m_pResult) *m_pResult = day;
  Close();
  if (owner && owner->m_hWnd) {
    owner->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&day));
    if (refocus) owner->SetFocus();
  }
}

BOOL CHistDatePopup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == MCN_SELECT) {
    Pick();
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

void CHistDatePopup::OnCalendarFocusLost(HWND to) {
  // Closed after the focus change is done, never inside it.
  if (m_hWnd && !m_bClosing && to != m_cal.m_hWnd && to != m_hWnd) PostMessage(kCloseMsg, 0, 0);
}

LRESULT CHistDatePopup::OnCloseMsg(WPARAM, LPARAM) {
  const HWND focus = ::GetFocus();
  // The focus went elsewhere on purpose: it stays there.
  if (focus != m_cal.m_hWnd && focus != m_hWnd) Finish(false, false);
  return 0;
}

void CHistDatePopup::OnSetFocus(CWnd*) {
  if (m_cal.m_hWnd) m_cal.SetFocus();
}

BEGIN_MESSAGE_MAP(CHistDateButton, CGoxIconButton)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CHistDateButton::OnLButtonUp(UINT flags, CPoint pt) {
  // Only a press completed over the button opens the calendar; one dragged away is given up.
  RECT rc;
  GetClientRect(&rc);
  const bool click = (GetState() & BST_PUSHED) && pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
  CGoxIconButton::OnLButtonUp(flags, pt);
  if (click && m_hWnd) OpenCalendar();
}

BOOL CHistDateButton::OpenCalendar() {
  if (!m_pOwner || !m_pOwner->m_hWnd || !m_hWnd) return FALSE;
  RECT r;
  GetWindowRect(&r);
  return m_popup.Open(m_pOwner, r, m_current, m_min, m_max, &m_current);
}
