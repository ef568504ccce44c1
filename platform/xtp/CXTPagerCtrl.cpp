/*
 * Scrolls one child window along a single axis behind a frame that shows a button at either end
 * when there is more to see that way. Recalc asks the parent for the child's length and clamps the
 * position; UpdateButtons then refits the frame and PlaceChild moves the child. That order
 * matters, because the child is placed in client coordinates, whose origin shifts with the first
 * button. Presses, the repeat timer and the position message change the position and end in the
 * same two calls.
 */
#include "platform/xtp/CXTPagerCtrl.h"

#include <algorithm>

#include "platform/xtp/CXTMenuListBox.h"
#include "platform/xtp/CXTPPaintManager.h"

IMPLEMENT_DYNAMIC(CXTPagerCtrl, CWnd)

namespace {
const UINT_PTR kRepeatTimer = 1;
const UINT kRepeat = 100;  // ms between steps while a button is held
}  // namespace

CXTPagerCtrl::CXTPagerCtrl() : m_clrBk(::GetSysColor(COLOR_BTNFACE)) {}

CXTPagerCtrl::~CXTPagerCtrl() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXTPagerCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(0, cls, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

// Measured from the whole window less the borders, not from the client area, so showing or hiding
// a button does not change the result.
int CXTPagerCtrl::ViewExtent() const {
  if (!GetSafeHwnd()) return 0;
  CRect rc;
  GetWindowRect(&rc);
  return std::max(0, (IsHorz() ? rc.Width() : rc.Height()) - 2 * m_nBorder);
}

// The furthest position puts the child's end at the view's end, with the first button taking its
// room. For a child of 500, a view of 200 and buttons of 12, that is 500 - (200 - 12) = 312. A
// child that fits gives 0.
int CXTPagerCtrl::GetMaxPos() const {
  const int view = ViewExtent();
  if (m_nExtent <= view) return 0;
  // At the end only the button back is shown.
  return std::max(0, m_nExtent - (view - m_nButtonSize));
}

BOOL CXTPagerCtrl::ButtonShown(int iButton) const {
  const int max = GetMaxPos();
  return iButton == PGB_TOPORLEFT ? m_nPos > 0 : max > 0 && m_nPos < max;
}

DWORD CXTPagerCtrl::GetButtonState(int iButton) const {
  if (iButton != PGB_TOPORLEFT && iButton != PGB_BOTTOMORRIGHT) return PGF_INVISIBLE;
  if (!ButtonShown(iButton)) return PGF_INVISIBLE;
  return PGF_NORMAL | (m_nPressed == iButton ? PGF_DEPRESSED : 0);
}

// Goes by m_bShown, the buttons the frame was last fitted for, and not by ButtonShown. The result
// is in window coordinates, as the buttons lie outside the client area; a hidden button gives an
// empty rectangle.
CRect CXTPagerCtrl::GetButtonRect(int iButton) const {
  if (!GetSafeHwnd() || (iButton != PGB_TOPORLEFT && iButton != PGB_BOTTOMORRIGHT) || !m_bShown[iButton]) return CRect();
  CRect rc;
  GetWindowRect(&rc);
  rc.OffsetRect(-rc.left, -rc.top);
  if (IsHorz()) return iButton == PGB_TOPORLEFT ? CRect(0, 0, m_nButtonSize, rc.bottom) : CRect(rc.right - m_nButtonSize, 0, rc.right, rc.bottom);
  return iButton == PGB_TOPORLEFT ? CRect(0, 0, rc.right, m_nButtonSize) : CRect(0, rc.bottom - m_nButtonSize, rc.right, rc.bottom);
}

void CXTPagerCtrl::Recalc() {
  if (!GetSafeHwnd()) return;
  int extent = 0;
  // The child may have been destroyed since it was set; its length then starts as 0.
  if (m_hWndChild && ::IsWindow(m_hWndChild)) {
    RECT rc;
    ::GetWindowRect(m_hWndChild, &rc);
    extent = IsHorz() ? rc.right - rc.left : rc.bottom - rc.top;
  }
  // The parent says how long the child is.
  NMPGCALCSIZE calc = {};
  calc.hdr.hwndFrom = m_hWnd;
  calc.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  calc.hdr.code = PGN_CALCSIZE;
  calc.dwFlag = IsHorz() ? PGF_CALCWIDTH : PGF_CALCHEIGHT;
  CRect win;
  GetWindowRect(&win);
  // The length is filled in with the child's present size, so a parent that leaves the structure
  // alone keeps that size. Across the scroll axis the parent is given the room inside the borders.
  calc.iWidth = IsHorz() ? extent : win.Width() - 2 * m_nBorder;
  calc.iHeight = IsHorz() ? win.Height() - 2 * m_nBorder : extent;
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, calc.hdr.idFrom, reinterpret_cast<LPARAM>(&calc));
  m_nExtent = std::max(0, IsHorz() ? calc.iWidth : calc.iHeight);
  // A child that has shrunk must not leave the view past its end. With a view of 200 and buttons
  // of 12, a drop in length from 500 to 300 pulls position 312 back to 112.
  m_nPos = std::clamp(m_nPos, 0, GetMaxPos());
  UpdateButtons();
  PlaceChild();
}

// An unchanged pair of buttons is only repainted. bForce refits the frame even so, for when the
// button size changes but the same buttons stay.
void CXTPagerCtrl::UpdateButtons(BOOL bForce) {
  const BOOL want[2] = {ButtonShown(PGB_TOPORLEFT), ButtonShown(PGB_BOTTOMORRIGHT)};
  if (!bForce && want[0] == m_bShown[0] && want[1] == m_bShown[1]) {
    PaintButtons();
    return;
  }
  // Stored before SetWindowPos, whose frame change sends WM_NCCALCSIZE, and that reads these
  // flags. Should a WM_SIZE follow, the Recalc it starts finds them up to date and goes no deeper.
  m_bShown[0] = want[0];
  m_bShown[1] = want[1];
  // The client area gives way to the buttons shown.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  PaintButtons();
}

void CXTPagerCtrl::PlaceChild() {
  if (!m_hWndChild || !::IsWindow(m_hWndChild)) return;
  CRect client;
  GetClientRect(&client);
  // Client coordinates start after a shown top (left) button: the child's point m_nPos lies at
  // the view's start.
  const int at = m_nBorder - m_nPos;
  // Along the axis the child gets its full length and is clipped by the client area; across it,
  // the child fills the room inside the borders. At position 50 with a border of 2 it starts at
  // -48.
  if (IsHorz())
    ::SetWindowPos(m_hWndChild, nullptr, at, m_nBorder, std::max(m_nExtent, 0), std::max(0, client.Height() - 2 * m_nBorder),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  else
    ::SetWindowPos(m_hWndChild, nullptr, m_nBorder, at, std::max(0, client.Width() - 2 * m_nBorder), std::max(m_nExtent, 0),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves one step and returns TRUE only if the position really changed; the repeat timer relies on
// that.
BOOL CXTPagerCtrl::ScrollStep(int iButton) {
  if (!ButtonShown(iButton)) return FALSE;
  NMPGSCROLL nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = PGN_SCROLL;
  GetClientRect(&nm.rcParent);
  nm.iDir = IsHorz() ? (iButton == PGB_TOPORLEFT ? PGF_SCROLLLEFT : PGF_SCROLLRIGHT) : (iButton == PGB_TOPORLEFT ? PGF_SCROLLUP : PGF_SCROLLDOWN);
  nm.iXpos = IsHorz() ? m_nPos : 0;
  nm.iYpos = IsHorz() ? 0 : m_nPos;
  // A quarter of the view, at least a pixel; the parent may make it another.
  nm.iScroll = std::max(1, (ViewExtent() - 2 * m_nButtonSize) / 4);
  if (::GetKeyState(VK_SHIFT) < 0) nm.fwKeys |= MK_SHIFT;
  if (::GetKeyState(VK_CONTROL) < 0) nm.fwKeys |= MK_CONTROL;
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  // The parent's answer is read back from iScroll; zero or less cancels the step.
  const int step = std::max(0, nm.iScroll);
  if (step == 0) return FALSE;
  // The last step is cut short: from 300 with a step of 44 and a maximum of 312, the position
  // becomes 312.
  const int pos = std::clamp(iButton == PGB_TOPORLEFT ? m_nPos - step : m_nPos + step, 0, GetMaxPos());
  if (pos == m_nPos) return FALSE;
  m_nPos = pos;
  UpdateButtons();
  PlaceChild();
  return TRUE;
}

// Takes a screen point and returns the button's index, or -1. Hidden buttons never match, their
// rectangles being empty.
int CXTPagerCtrl::ButtonAt(CPoint ptScreen) const {
  CRect win;
  GetWindowRect(&win);
  CPoint pt(ptScreen.x - win.left, ptScreen.y - win.top);
  for (int b = 0; b < 2; ++b)
    if (GetButtonRect(b).PtInRect(pt)) return b;
  return -1;
}

void CXTPagerCtrl::PaintButtons() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return;
  // The buttons lie outside the client area, so a window DC is needed to reach them.
  CWindowDC dc(this);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  for (int b = 0; b < 2; ++b) {
    CRect rc = GetButtonRect(b);
    if (rc.IsRectEmpty()) continue;
    dc.FillSolidRect(rc, m_nPressed == b ? pm->m_clrPressed : m_clrBk);
    dc.Draw3dRect(rc, pm->m_clrBarBorder, pm->m_clrBarBorder);
    // An arrow pointing the way the button scrolls.
    CPoint c = rc.CenterPoint();
    // Strips of 1, 3, 5 and 7 pixels, starting from the tip.
    for (int i = 0; i < 4; ++i) {
      if (IsHorz()) {
        int x = b == PGB_TOPORLEFT ? c.x - 2 + i : c.x + 1 - i;
        dc.FillSolidRect(x, c.y - i, 1, 2 * i + 1, pm->m_clrBarText);
      } else {
        int y = b == PGB_TOPORLEFT ? c.y - 2 + i : c.y + 1 - i;
        dc.FillSolidRect(c.x - i, y, 2 * i + 1, 1, pm->m_clrBarText);
      }
    }
  }
}

LRESULT CXTPagerCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PGM_SETCHILD:
      m_hWndChild = reinterpret_cast<HWND>(lParam);
      m_nPos = 0;
      Recalc();
      return 0;
    case PGM_RECALCSIZE:
      Recalc();
      return 0;
    case PGM_FORWARDMOUSE:
      return 0;
    case PGM_SETBKCOLOR: {
      COLORREF old = m_clrBk;
      m_clrBk = static_cast<COLORREF>(lParam);
      Invalidate();
      PaintButtons();
      return old;
    }
    case PGM_GETBKCOLOR:
      return m_clrBk;
    case PGM_SETBORDER: {
      int old = m_nBorder;
      m_nBorder = std::max(0, static_cast<int>(lParam));
      Recalc();
      return old;
    }
    case PGM_GETBORDER:
      return m_nBorder;
    case PGM_SETPOS:
      // Positions past either end are clamped, not refused.
      m_nPos = std::clamp(static_cast<int>(lParam), 0, GetMaxPos());
      UpdateButtons();
      PlaceChild();
      return 0;
    case PGM_GETPOS:
      return m_nPos;
    case PGM_SETBUTTONSIZE: {
      int old = m_nButtonSize;
      m_nButtonSize = std::max(1, static_cast<int>(lParam));
      Recalc();
      UpdateButtons(TRUE);  // the buttons' room changed
      PlaceChild();
      return old;
    }
    case PGM_GETBUTTONSIZE:
      return m_nButtonSize;
    case PGM_GETBUTTONSTATE:
      return GetButtonState(static_cast<int>(lParam));
    case WM_NCCALCSIZE: {
      LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      RECT* rc = reinterpret_cast<RECT*>(lParam);
      // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
      // change; otherwise it points to a plain RECT.
      if (wParam) rc = &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
      if (m_bShown[PGB_TOPORLEFT]) (IsHorz() ? rc->left : rc->top) += m_nButtonSize;
      if (m_bShown[PGB_BOTTOMORRIGHT]) (IsHorz() ? rc->right : rc->bottom) -= m_nButtonSize;
      // A window smaller than its buttons gets an empty client area, not an inverted one.
      if (rc->right < rc->left) rc->right = rc->left;
      if (rc->bottom < rc->top) rc->bottom = rc->top;
      return r;
    }
    case WM_NCPAINT:
      CWnd::WindowProc(message, wParam, lParam);
      PaintButtons();
      return 0;
    case WM_NCHITTEST: {
      // Answering HTBORDER makes a press on a button arrive as WM_NCLBUTTONDOWN, handled below.
      if (ButtonAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) >= 0) return HTBORDER;
      break;
    }
    case WM_NCLBUTTONDOWN:
    // The second press of a double click counts as a press too, so quick clicking loses no steps.
    case WM_NCLBUTTONDBLCLK: {
      const int b = ButtonAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      if (b < 0) break;
      m_nPressed = b;
      PaintButtons();
      ScrollStep(b);
      // Held down, the button goes on scrolling.
      SetCapture();
      SetTimer(kRepeatTimer, kRepeat, nullptr);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (m_nPressed >= 0) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this case; that
        // message then finds nothing pressed and goes to the base class.
        m_nPressed = -1;
        KillTimer(kRepeatTimer);
        if (message == WM_LBUTTONUP && ::GetCapture() == m_hWnd) ::ReleaseCapture();
        PaintButtons();
        return 0;
      }
      break;
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        CPoint pt;
        ::GetCursorPos(&pt);
        if (m_nPressed < 0 || ButtonAt(pt) != m_nPressed || !ScrollStep(m_nPressed)) {
          // With the mouse off the button, or a step the parent cancelled, the timer keeps running
          // and scrolling can resume. It stops once the button is hidden, at the end of the way,
          // or no longer pressed.
          if (m_nPressed < 0 || !ButtonShown(m_nPressed)) KillTimer(kRepeatTimer);
        }
        return 0;
      }
      break;
    case WM_SIZE: {
      LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      Recalc();
      return r;
    }
    case WM_ERASEBKGND: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CRect rc;
      GetClientRect(&rc);
      if (dc) dc->FillSolidRect(rc, m_clrBk);
      return TRUE;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case XTWM_OUTBAR_NOTIFY:
      // The child's messages are its parent's business: the pager is only its frame.
      if (HWND parent = ::GetParent(m_hWnd)) return ::SendMessage(parent, message, wParam, lParam);
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
