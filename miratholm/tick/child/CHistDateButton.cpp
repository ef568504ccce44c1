#include "miratholm/tick/child/CHistDateButton.h"

#include "platform/controls/commctrl.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"

CTime ClampHistPickDay(const CTime& start, const CTime& today, const CTime& min, const CTime& max) {
  const CTime pick = start.GetTime() > 0 ? start : today;
  if (max.GetTime() <= 0) return pick;
  if (pick.GetTime() >= min.GetTime() && pick.GetTime() <= max.GetTime()) return pick;
  return pick.GetTime() < min.GetTime() ? min : max;
}

namespace {

// A bare child window: the calendar fills it, and OnInitDialog places and sizes it.
void RegisterPopupTemplate() {
  static bool done = false;
  if (done) return;
  done = true;
  DialogTemplate t(0, 0, 140, 80, "", WS_CHILD);
  t.Font(9, "MS Shell Dlg");
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CHistDatePopup::IDD), t);
}

}  // namespace

LRESULT CHistCalendar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KILLFOCUS && m_pPopup && m_pPopup->m_hWnd) m_pPopup->SendMessage(WM_KILLFOCUS, 0, 0);
  // Esc reaches the calendar itself when it holds the focus: the dialog's cancel.
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE && m_pPopup && m_pPopup->m_hWnd) {
    m_pPopup->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  return CMonthCalCtrl::WindowProc(message, wParam, lParam);
}

// ---- The calendar dialog -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CHistDatePopup, CDialog)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CHistDatePopup::CHistDatePopup(CWnd* owner, const RECT& anchor, const RECT& other)
    : CDialog(IDD, owner), m_rcAnchor(anchor), m_rcOther(other), m_pOwner(owner) {
  m_cal.m_pPopup = this;
}

void CHistDatePopup::Prepare(CWnd* owner, const RECT& anchor, const CTime& start, const CTime& min,
                             const CTime& max) {
  m_pOwner = owner;
  m_pParentWnd = owner;
  m_rcAnchor = anchor;
  m_tmStart = start;
  m_tmMin = min;
  m_tmMax = max;
  // Only a window the run itself disables is enabled again; one disabled before stays so.
  const HWND top = owner && owner->m_hWnd ? ::GetAncestor(owner->m_hWnd, GA_ROOT) : nullptr;
  m_hWndDisabled = top && ::IsWindowEnabled(top) ? top : nullptr;
}

RECT CHistDatePopup::GetPopupRect() const {
  return RECT{m_rcAnchor.left, m_rcAnchor.bottom, m_rcAnchor.left + 280, m_rcAnchor.bottom + 160};
}

BOOL CHistDatePopup::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pOwner && m_pOwner->m_hWnd) {
    // The modal run disabled the owner's top-level window, and a window inside a disabled one
    // takes no mouse input: as the chart's child the calendar could then not be clicked, nor
    // would a click elsewhere move the focus and close it. That window is enabled again; the
    // run still ends on the first focus change, so nothing else is reached while it lasts.
    SetParent(m_pOwner);
    if (m_hWndDisabled && ::IsWindow(m_hWndDisabled) && !::IsWindowEnabled(m_hWndDisabled))
      ::EnableWindow(m_hWndDisabled, TRUE);
  }
  if (!m_cal.Create(WS_CHILD, CRect(0, 0, 280, 160), this, 0)) return FALSE;
  m_cal.ShowWindow(SW_SHOW);
  SYSTEMTIME now = {};
  m_cal.GetToday(&now);
  const CTime today(now);
  if (m_tmMax.GetTime() > 0) {
    SYSTEMTIME lo = {}, hi = {};
    m_tmMin.GetAsSystemTime(lo);
    m_tmMax.GetAsSystemTime(hi);
    m_cal.SetRange(&lo, &hi);
  }
  m_cal.SetCurSel(ClampHistPickDay(m_tmStart, today, m_tmMin, m_tmMax));
  m_cal.GetCurSel(m_tmSelected);
  const RECT r = GetPopupRect();
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  m_cal.SetFocus();
  return TRUE;
}

void CHistDatePopup::OnOK() {
  if (m_cal.m_hWnd) m_cal.GetCurSel(m_tmSelected);
  m_bRefocus = true;
  EndDialog(IDOK);
}

void CHistDatePopup::OnCancel() {
  // The focus was the calendar's: it goes back to the chart rather than nowhere.
  m_bRefocus = true;
  EndDialog(IDCANCEL);
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SetFocus();
}

void CHistDatePopup::Close() {
  if (m_hWnd) EndDialog(IDCANCEL);
}

BOOL CHistDatePopup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->code == MCN_SELECT && m_hWnd) {
    m_cal.GetCurSel(m_tmSelected);
    m_bRefocus = true;
    EndDialog(IDOK);
    if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SetFocus();
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CHistDatePopup::OnKillFocus(CWnd* pNewWnd) {
  if (m_hWnd && (!pNewWnd || pNewWnd->m_hWnd != m_cal.m_hWnd)) EndDialog(IDCANCEL);
  CDialog::OnKillFocus(pNewWnd);
}

// ---- The button --------------------------------------------------------------------------------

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
  if (m_bRunning || !m_pOwner || !m_pOwner->m_hWnd || !m_hWnd) return FALSE;
  RegisterPopupTemplate();
  CRect anchor;
  GetWindowRect(&anchor);
  ScreenToClient(&anchor);
  m_popup.Prepare(m_pOwner, anchor, m_tmCurrent, m_tmMin, m_tmMax);
  m_bRunning = true;
  m_popup.m_bRefocus = false;
  const INT_PTR code = m_popup.DoModal();
  m_bRunning = false;
  m_popup.m_hWndDisabled = nullptr;
  if (m_bDisposed) {
    // The chart went while the calendar ran: the button was given up with it.
    delete this;
    return FALSE;
  }
  if (code == -1) return FALSE;
  // The run's end hands the activation back to the top-level window, which takes the focus.
  if (m_popup.m_bRefocus && m_pOwner && ::IsWindow(m_pOwner->m_hWnd)) m_pOwner->SetFocus();
  // Whatever ended the run: after a cancel the day is the preselected one, which the chart
  // leaves as it is.
  m_tmCurrent = m_popup.GetSelected();
  CTime day = m_tmCurrent;
  if (m_pOwner && ::IsWindow(m_pOwner->m_hWnd)) m_pOwner->SendMessage(kHistDatePickedMsg, 0, reinterpret_cast<LPARAM>(&day));
  return TRUE;
}

void CHistDateButton::Dispose() {
  if (m_bRunning) {
    m_bDisposed = true;
    m_popup.Close();
    return;
  }
  delete this;
}
