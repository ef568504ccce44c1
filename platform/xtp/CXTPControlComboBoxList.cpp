#include "platform/xtp/CXTPControlComboBoxList.h"

#include <algorithm>

#include "platform/controls/controls.h"
#include "platform/xtp/CXTPPaintManager.h"

IMPLEMENT_DYNCREATE(CXTPControlComboBoxList, CXTPPopupBar)

// The window is a list box: what the list does not handle goes to the list box, not to a bar's
// handling.
BEGIN_MESSAGE_MAP(CXTPControlComboBoxList, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CXTPControlComboBoxList::CXTPControlComboBoxList() = default;

CXTPControlComboBoxList::~CXTPControlComboBoxList() {
  m_bTrackingMode = FALSE;
  if (!GetSafeHwnd()) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  // While it is still a list: the bar it derives from would lay its window out as a bar's.
  DestroyWindow();
}

BOOL CXTPControlComboBoxList::CreateListBox() {
  if (GetSafeHwnd()) return TRUE;
  CWnd* site = m_pControl && m_pControl->GetParent() ? m_pControl->GetParent()->GetSite() : nullptr;
  if (!site || !site->GetSafeHwnd()) return FALSE;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LISTBOX", "",
                  WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS, CRect(0, 0, 10, 10),
                  site, 0);
}

UINT CXTPControlComboBoxList::Popup(int x, int y, UINT, CWnd*) {
  CXTPControlComboBox* control = m_pControl;
  if (!control || (!GetSafeHwnd() && !CreateListBox())) return FALSE;
  CXTPCommandBar* bar = control->GetParent();
  CXTPPaintManager* pm = bar ? bar->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pm->GetRegularFont()->GetSafeHandle()), FALSE);
  CWnd* site = bar ? bar->GetSite() : nullptr;
  if (site && site->GetSafeHwnd()) site->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
  if (!GetSafeHwnd() || m_pControl != control) return FALSE;
  FillFromControl();
  SetTrackingMode(TRUE);
  const int count = static_cast<int>(SendMessage(LB_GETCOUNT));
  const int rows = std::min(control->GetDropDownItemCount(), std::max(count, 1));
  const int width = GetWidth() > 0 ? GetWidth() : control->GetWidth();
  SetWindowPos(nullptr, x, y, width, rows * GetItemHeight() + 4, SWP_NOZORDER | SWP_NOACTIVATE);
  return IsTrackingMode();
}

BOOL CXTPControlComboBoxList::SetTrackingMode(int bMode) {
  const BOOL mode = bMode ? TRUE : FALSE;
  if (mode == m_bTrackingMode || (mode && !GetSafeHwnd())) return FALSE;
  m_bTrackingMode = mode;
  if (!GetSafeHwnd()) return TRUE;
  if (mode) {
    ShowWindow(SW_SHOWNA);
    SetCapture();
  } else {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ShowWindow(SW_HIDE);
  }
  return TRUE;
}

int CXTPControlComboBoxList::OnHookKeyDown(UINT, LPARAM) { return 0; }

BOOL CXTPControlComboBoxList::ProcessHookKeyDown(UINT nChar) {
  switch (nChar) {
    case VK_ESCAPE: SetTrackingMode(FALSE); return TRUE;
    case VK_RETURN: OnChooseRow(GetCurSel()); return TRUE;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
      const int count = GetSafeHwnd() ? static_cast<int>(SendMessage(LB_GETCOUNT)) : 0;
      if (count == 0) return TRUE;
      CRect rc;
      GetClientRect(&rc);
      const int page = std::max(1, rc.Height() / std::max(1, GetItemHeight()) - 1);
      const int cur = GetCurSel();
      int next = cur;
      switch (nChar) {
        case VK_UP: next = cur < 0 ? 0 : cur - 1; break;
        case VK_DOWN: next = cur + 1; break;
        case VK_PRIOR: next = cur < 0 ? 0 : cur - page; break;
        case VK_NEXT: next = cur + page; break;
        case VK_HOME: next = 0; break;
        default: next = count - 1; break;
      }
      next = std::clamp(next, 0, count - 1);
      SetCurSel(next);
      // The box shows the row the selection is on.
      if (m_pControl) m_pControl->SetCurSel(next);
      return TRUE;
    }
    default: return FALSE;
  }
}

void CXTPControlComboBoxList::FillFromControl() {
  if (!GetSafeHwnd() || !m_pControl) return;
  SendMessage(WM_SETREDRAW, FALSE);
  SendMessage(LB_RESETCONTENT);
  for (int i = 0; i < m_pControl->GetCount(); ++i) {
    CString text = m_pControl->GetLBText(i);
    SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text)));
  }
  SendMessage(WM_SETREDRAW, TRUE);
  SetCurSel(m_pControl->GetCurSel());
  Invalidate(FALSE);
}

int CXTPControlComboBoxList::GetItemHeight() const {
  if (!GetSafeHwnd()) return CXTPPaintManager::XTPPaintManager()->m_nTextHeight + 4;
  const LRESULT h = ::SendMessage(m_hWnd, LB_GETITEMHEIGHT, 0, 0);
  return h > 0 ? static_cast<int>(h) : CXTPPaintManager::XTPPaintManager()->m_nTextHeight + 4;
}

int CXTPControlComboBoxList::GetCurSel() const {
  return GetSafeHwnd() ? static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)) : -1;
}

void CXTPControlComboBoxList::SetCurSel(int nRow) {
  if (GetSafeHwnd()) ::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
}

int CXTPControlComboBoxList::RowAt(CPoint point) const {
  const LRESULT r = ::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  return HIWORD(r) ? -1 : static_cast<int>(LOWORD(r));
}

void CXTPControlComboBoxList::OnMouseMove(UINT, CPoint point) {
  if (!m_bTrackingMode) {
    Default();
    return;
  }
  // The row under the mouse is selected as it moves.
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(point)) return;
  const int row = RowAt(point);
  if (row >= 0 && row != GetCurSel()) SetCurSel(row);
}

void CXTPControlComboBoxList::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bTrackingMode) {
    Default();
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  if (rc.PtInRect(point)) {
    const int row = RowAt(point);
    if (row >= 0) SetCurSel(row);
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  CRect window;
  GetWindowRect(&window);
  if (!window.PtInRect(screen)) {
    // A press anywhere else closes the list and then reaches the window it was aimed at (the
    // list held the mouse only while it was open): a menu of the menu bar opens at the first
    // click after typing in the box. A press on the box itself only closes the list, so its
    // button toggles the list rather than closing and dropping it again.
    const HWND box = m_pControl ? m_pControl->GetComboWindow() : nullptr;
    SetTrackingMode(FALSE);
    const HWND target = ::WindowFromPoint(screen);
    if (target == nullptr || target == m_hWnd || (box != nullptr && (target == box || ::IsChild(box, target)))) return;
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    const LRESULT hit = ::SendMessage(target, WM_NCHITTEST, 0, at);
    if (hit == HTCLIENT) {
      POINT client = screen;
      ::ScreenToClient(target, &client);
      ::PostMessage(target, WM_LBUTTONDOWN, nFlags, MAKELPARAM(client.x, client.y));
    } else if (hit != HTNOWHERE && hit != HTERROR && hit != HTTRANSPARENT) {
      ::PostMessage(target, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    }
    return;
  }
  // On the scroll bar: the list box scrolls as usual, then the list holds the mouse again.
  m_bScrolling = TRUE;
  ::ReleaseCapture();
  const LPARAM at = MAKELPARAM(screen.x, screen.y);
  SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(SendMessage(WM_NCHITTEST, 0, at)), at);
  m_bScrolling = FALSE;
  if (GetSafeHwnd() && m_bTrackingMode) SetCapture();
}

void CXTPControlComboBoxList::OnLButtonUp(UINT, CPoint point) {
  if (!m_bTrackingMode) {
    Default();
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  const int row = rc.PtInRect(point) ? RowAt(point) : -1;
  if (row >= 0) OnChooseRow(row);
}

void CXTPControlComboBoxList::OnCaptureChanged(CWnd* pWnd) {
  // Another window took the mouse: the list closes, as on a press elsewhere.
  if (!m_bTrackingMode || m_bScrolling || (pWnd && pWnd->GetSafeHwnd() == m_hWnd)) return;
  m_bTrackingMode = FALSE;
  ShowWindow(SW_HIDE);
}

int CXTPControlComboBoxList::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CXTPControlComboBoxList::OnChooseRow(int nRow) {
  CXTPControlComboBox* control = m_pControl;
  SetTrackingMode(FALSE);
  if (!control) return;
  if (nRow >= 0 && nRow < control->GetCount()) control->SetCurSel(nRow);
  control->OnExecute();
}
