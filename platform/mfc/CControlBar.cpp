/*
 * Docks bars at the top or bottom edge of a frame window, or floats them in small pop-up frames of
 * their own. The window parent decides which state a bar is in: a bar whose parent is a
 * CMiniDockFrameWnd is floating. The frame's m_listControlBars and the bar's m_pDockSite refer to
 * each other and are kept in step when a bar is created, docked, floated or destroyed. A docked
 * bar claims its strip when WM_SIZEPARENT reaches it, while a floating one is measured by its mini
 * frame, so moving or hiding a bar is followed by a layout pass.
 */
#include "platform/mfc/CControlBar.h"

#include <algorithm>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kBarWindowStyles = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kMiniFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Used by CDialogBar::Create when m_sizeDefault is still 0 by 0.
const CSize kDefaultBarSize(300, 100);

}  // namespace

// ---- CControlBar -------------------------------------------------------------------------------

CControlBar::CControlBar() : m_dwStyle(0), m_dwDockStyle(0), m_sizeDefault(0, 0), m_pDockSite(nullptr) {}

// The list holds plain pointers, so a bar must leave it before its memory goes. After OnDestroy
// has run, m_pDockSite is null and nothing is left to do here.
CControlBar::~CControlBar() {
  if (m_pDockSite != nullptr) {
    if (POSITION pos = m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->m_listControlBars.RemoveAt(pos);
  }
}

BOOL CControlBar::IsFloating() const { return GetFloatingFrame() != nullptr; }

CMiniDockFrameWnd* CControlBar::GetFloatingFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  // The permanent look-up finds only windows that already have a framework object and makes no
  // temporary wrapper, which could never be a CMiniDockFrameWnd.
  return dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// A floating bar can keep WS_VISIBLE while its mini frame is hidden, so both styles count.
BOOL CControlBar::IsVisible() const {
  if (m_hWnd == nullptr || (GetStyle() & WS_VISIBLE) == 0) return FALSE;
  CMiniDockFrameWnd* pFrame = GetFloatingFrame();
  return pFrame == nullptr || (pFrame->GetStyle() & WS_VISIBLE) != 0;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize size = m_sizeDefault;
  if (bStretch) {
    // 32767 stands for "as long as there is room": a 300 by 100 bar stretched horizontally reports
    // 32767 by 100. OnSizeParent reads only the height and takes the width from the free
    // rectangle.
    if (bHorz) size.cx = 32767;
    else size.cy = 32767;
  }
  return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
  return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

// Each docked bar cuts its strip off layout->rect, and the next bar sees what remains, so the
// order in which bars get the message sets their stacking. With a rectangle from 0 to 600 and a
// bottom bar 100 high, the bar gets 500 to 600 and the rectangle then ends at 500. Hidden and
// floating bars take nothing.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (layout == nullptr || IsFloating() || (GetStyle() & WS_VISIBLE) == 0) return 0;
  const bool bottom = (m_dwStyle & CBRS_ALIGN_BOTTOM) != 0;
  const bool top = (m_dwStyle & CBRS_ALIGN_TOP) != 0;
  if (!bottom && !top) return 0;
  CSize size = CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | (layout->bStretch ? LM_STRETCH : 0));
  CRect rc = layout->rect;
  // A bar never takes more height than is left.
  int height = std::min<int>(size.cy, rc.Height());
  if (bottom) {
    rc.top = rc.bottom - height;
    layout->rect.bottom -= height;
  } else {
    rc.bottom = rc.top + height;
    layout->rect.top += height;
  }
  layout->sizeTotal.cy += height;
  layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, rc.Width());
  AfxRepositionWindow(layout, m_hWnd, &rc);
  return 0;
}

void CControlBar::OnDestroy() {
  if (m_pDockSite != nullptr) {
    if (POSITION pos = m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->m_listControlBars.RemoveAt(pos);
    // Cleared so that the destructor does not go back to a frame that may be gone by then.
    m_pDockSite = nullptr;
  }
  CWnd::OnDestroy();
}

// ---- CDialogBar --------------------------------------------------------------------------------

CDialogBar::CDialogBar() = default;
CDialogBar::~CDialogBar() = default;

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT, UINT nStyle, UINT nID) {
  auto* pFrame = dynamic_cast<CFrameWnd*>(pParentWnd);
  if (pFrame == nullptr || pFrame->m_hWnd == nullptr) return FALSE;
  // nStyle carries two sets of flags: the low 16 bits are bar styles kept in m_dwStyle, the high
  // bits window styles. WS_THICKFRAME is taken out below because a sizing border belongs to the
  // floating frame.
  m_dwStyle = nStyle & 0xFFFF;
  if (m_sizeDefault.cx == 0 && m_sizeDefault.cy == 0) m_sizeDefault = kDefaultBarSize;
  DWORD style = kBarWindowStyles | (nStyle & ~(DWORD)(0xFFFF | WS_THICKFRAME));
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(INT_PTR)(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, nullptr, style, CRect(0, 0, m_sizeDefault.cx, m_sizeDefault.cy), pFrame, nID)) return FALSE;
  // Registered only once the window exists, so a failed Create leaves the frame's list untouched.
  m_pDockSite = pFrame;
  if (pFrame->m_listControlBars.Find(this) == nullptr) pFrame->m_listControlBars.AddTail(this);
  return TRUE;
}

// ---- CMiniDockFrameWnd -------------------------------------------------------------------------

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

// The window starts hidden at a provisional 100 by 100; FloatControlBar positions it, RecalcLayout
// sizes it, and only then is it shown.
BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  DWORD style = kMiniFrameStyle | ((dwBarStyle & WS_THICKFRAME) ? WS_THICKFRAME : 0);
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), (HBRUSH)(INT_PTR)(COLOR_BTNFACE + 1));
  return CreateEx(WS_EX_TOOLWINDOW, cls, nullptr, style, 0, 0, 100, 100, pParent != nullptr ? pParent->m_hWnd : nullptr,
                  nullptr);
}

CControlBar* CMiniDockFrameWnd::GetBar() const {
  if (m_hWnd == nullptr) return nullptr;
  for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    if (auto* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(h))) return pBar;
  return nullptr;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
  // Resizing sends WM_SIZE, which can lead back here; the flag stops the nested call.
  if (m_bInRecalcLayout || m_hWnd == nullptr) return;
  CControlBar* pBar = GetBar();
  if (pBar == nullptr) return;
  m_bInRecalcLayout = TRUE;
  CSize size = pBar->CalcDynamicLayout(0, LM_MRUWIDTH);
  // The bar's size is the client area wanted, so the window must be larger by its caption and
  // borders. Only the width and height of the adjusted rectangle are used, since its left and top
  // may be negative.
  CRect rc(0, 0, size.cx, size.cy);
  ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pBar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::OnClose() {
  // The bar stays: only its frame is hidden.
  CControlBar* pBar = GetBar();
  // Going through the dock site hides bar and frame together, and a later ShowControlBar(pBar,
  // TRUE, ...) brings both back.
  if (pBar != nullptr && pBar->m_pDockSite != nullptr) pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
  else ShowWindow(SW_HIDE);
}

// ---- The frame's side --------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD) {}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  // Read before SetParent below, after which the bar no longer leads to its old frame.
  CMiniDockFrameWnd* pOld = pBar->GetFloatingFrame();
  // Any other dock bar id keeps the alignment the bar already has.
  if (nDockBarID == AFX_IDW_DOCKBAR_BOTTOM) pBar->m_dwStyle = (pBar->m_dwStyle & ~(DWORD)CBRS_ALIGN_ANY) | CBRS_ALIGN_BOTTOM;
  else if (nDockBarID == AFX_IDW_DOCKBAR_TOP) pBar->m_dwStyle = (pBar->m_dwStyle & ~(DWORD)CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
  pBar->m_dwStyle &= ~(DWORD)CBRS_FLOATING;
  pBar->m_pDockSite = this;
  if (m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
  if (::GetParent(pBar->m_hWnd) != m_hWnd) pBar->SetParent(this);
  // Must follow SetParent: destroying a window destroys its children, and the bar would go with
  // the frame.
  if (pOld != nullptr) pOld->DestroyWindow();
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  // A bar that already floats keeps its frame and is just moved to the new point.
  CMiniDockFrameWnd* pFrame = pBar->GetFloatingFrame();
  if (pFrame == nullptr) {
    CRuntimeClass* cls = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    CObject* obj = cls->CreateObject();
    pFrame = dynamic_cast<CMiniDockFrameWnd*>(obj);
    // The class in m_pFloatingFrameClass may not derive from CMiniDockFrameWnd; deleting a null
    // obj is harmless.
    if (pFrame == nullptr) {
      delete obj;
      return;
    }
    // A frame that cannot be made deletes itself with its window.
    if (!pFrame->Create(this, dwStyle | pBar->m_dwStyle)) return;
  }
  pBar->m_pDockSite = this;
  pBar->m_dwStyle |= CBRS_FLOATING;
  if (m_listControlBars.Find(pBar) == nullptr) m_listControlBars.AddTail(pBar);
  pBar->SetParent(pFrame);
  CString title;
  pBar->GetWindowText(title);
  pFrame->SetWindowText(title);
  pFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Needs the bar to be a child already, as GetBar searches the frame's children.
  pFrame->RecalcLayout();
  if (pBar->GetStyle() & WS_VISIBLE) pFrame->ShowWindow(SW_SHOWNA);
  // Closes the gap the bar left in this frame.
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  if (pBar == nullptr || pBar->m_hWnd == nullptr) return;
  pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  if (CMiniDockFrameWnd* pFrame = pBar->GetFloatingFrame()) {
    // Sized while still hidden, so the frame appears at its final size.
    if (bShow) pFrame->RecalcLayout();
    pFrame->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  }
  if (bDelay) DelayRecalcLayout();
  else RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on before the bar is tested. Bars without a window have no id to compare
    // and are passed over.
    auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar->m_hWnd != nullptr && (UINT)pBar->GetDlgCtrlID() == nID) return pBar;
  }
  return nullptr;
}
