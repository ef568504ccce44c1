#include "platform/xtp/CXTPPopupControl.h"

#include <algorithm>

namespace {
const UINT_PTR kCloseTimer = 1;
}

// ---- Items -------------------------------------------------------------------------------------------

CXTPPopupItem::CXTPPopupItem(LPRECT rcItem, LPCTSTR lpszCaption, COLORREF clrBackground, COLORREF clrBorder)
    : m_rcItem(rcItem ? CRect(rcItem) : CRect()), m_strCaption(lpszCaption ? lpszCaption : ""),
      m_clrBackground(clrBackground), m_clrBorder(clrBorder) {}

CXTPPopupItem::~CXTPPopupItem() = default;

void CXTPPopupItem::CalculateHeight() {
  if (m_strCaption.IsEmpty()) return;
  HDC screen = ::GetDC(nullptr);
  CDC* dc = CDC::FromHandle(screen);
  CFont* font = m_pFont;
  CXTPPopupPaintManager fallback;
  if (!font) font = m_pControl ? (m_bBold ? &m_pControl->GetPaintManager()->m_fntTextBold : &m_pControl->GetPaintManager()->m_fntText)
                               : &fallback.m_fntText;
  CFont* old = dc->SelectObject(font);
  CRect rc(0, 0, m_rcItem.Width(), 0);
  dc->DrawText(m_strCaption, rc, (m_nAlign | DT_CALCRECT | DT_NOPREFIX) & ~DT_VCENTER);
  dc->SelectObject(old);
  ::ReleaseDC(nullptr, screen);
  m_rcItem.bottom = m_rcItem.top + rc.Height();
}

void CXTPPopupItem::Draw(CDC* pDC, BOOL bHot, BOOL bPressed) {
  CXTPPopupPaintManager* pm = m_pControl->GetPaintManager();
  if (m_bButton && (bHot || bPressed)) {
    pDC->FillSolidRect(m_rcItem, bPressed ? pm->m_clrButtonPressed : pm->m_clrButtonSelected);
  } else if (m_clrBackground != (COLORREF)-1) {
    pDC->FillSolidRect(m_rcItem, m_clrBackground);
  }
  if (m_clrBorder != (COLORREF)-1) pDC->Draw3dRect(m_rcItem, m_clrBorder, m_clrBorder);
  if (m_hIcon && m_clrIconTransparent == (COLORREF)-1) {
    ::DrawIconEx(pDC->GetSafeHdc(), m_rcItem.left, m_rcItem.top, m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
  } else if (m_hIcon) {
    // Drawn over the transparent colour first: every pixel still of that colour is left out.
    const int w = std::max(m_rcItem.Width(), 1), h = std::max(m_rcItem.Height(), 1);
    CDC mem;
    CBitmap bmp;
    if (mem.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, w, h)) {
      CBitmap* old = mem.SelectObject(&bmp);
      mem.FillSolidRect(0, 0, w, h, m_clrIconTransparent);
      ::DrawIconEx(mem.GetSafeHdc(), 0, 0, m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const COLORREF c = mem.GetPixel(x, y);
          if (c != m_clrIconTransparent) pDC->SetPixel(m_rcItem.left + x, m_rcItem.top + y, c);
        }
      mem.SelectObject(old);
    }
  }
  if (m_strCaption.IsEmpty()) return;
  CFont* font = m_pFont ? m_pFont : (m_bHyperLink && bHot ? &pm->m_fntTextUnderline : m_bBold ? &pm->m_fntTextBold : &pm->m_fntText);
  CFont* old = pDC->SelectObject(font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bHyperLink ? pm->m_clrHyperlink : m_clrText);
  CRect rc = m_rcItem;
  pDC->DrawText(m_strCaption, rc, m_nAlign | DT_NOPREFIX);
  pDC->SelectObject(old);
}

// ---- Paint manager ----------------------------------------------------------------------------------------

CXTPPopupPaintManager::CXTPPopupPaintManager() { RefreshMetrics(); }

void CXTPPopupPaintManager::RefreshMetrics() {
  m_clrBackground = RGB(0xFA, 0xFA, 0xFA);
  m_clrFrame = RGB(0x9A, 0x9A, 0x9A);
  m_clrText = RGB(0, 0, 0);
  m_clrHyperlink = RGB(0x00, 0x33, 0xCC);
  m_clrButtonSelected = RGB(0xD5, 0xE6, 0xF7);
  m_clrButtonPressed = RGB(0xB5, 0xD2, 0xF0);
  LOGFONT lf = {};
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  m_fntText.DeleteObject();
  m_fntText.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fntTextBold.DeleteObject();
  m_fntTextBold.CreateFontIndirect(&lf);
  lf.lfWeight = FW_NORMAL;
  lf.lfUnderline = TRUE;
  m_fntTextUnderline.DeleteObject();
  m_fntTextUnderline.CreateFontIndirect(&lf);
}

void CXTPPopupPaintManager::DrawBackground(CDC* pDC, CXTPPopupControl*, CRect rcClient) {
  pDC->FillSolidRect(rcClient, m_clrBackground);
  pDC->Draw3dRect(rcClient, m_clrFrame, m_clrFrame);
}

// ---- The control ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTPPopupControl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPPopupControl::CXTPPopupControl() : m_pPaintManager(new CXTPPopupPaintManager) {}

CXTPPopupControl::~CXTPPopupControl() {
  if (GetSafeHwnd()) DestroyWindow();
  RemoveAllItems();
  delete m_pPaintManager;
}

CXTPPopupItem* CXTPPopupControl::AddItem(CXTPPopupItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pControl = this;
  m_items.push_back(pItem);
  return pItem;
}

void CXTPPopupControl::RemoveAllItems() {
  m_pHot = m_pPressed = nullptr;
  for (auto* i : m_items) delete i;
  m_items.clear();
}

CXTPPopupItem* CXTPPopupControl::HitTest(CPoint pt) const {
  // The last item drawn is on top.
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
    if ((*it)->IsClickable() && (*it)->GetRect().PtInRect(pt)) return *it;
  return nullptr;
}

void CXTPPopupControl::SetTheme(CXTPPopupPaintManager* pPaintManager) {
  if (pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager ? pPaintManager : new CXTPPopupPaintManager;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CXTPPopupControl::Show(CWnd* pParent) {
  m_hWndParent = pParent ? pParent->GetSafeHwnd() : nullptr;
  CPoint corner = m_ptPopup;
  if (corner == CPoint(-1, -1)) {
    // By default at the bottom right of the work area.
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    corner = CPoint(work.right, work.bottom);
    m_ptPopup = corner;
  }
  CRect rc(corner.x - m_szPopup.cx, corner.y - m_szPopup.cy, corner.x, corner.y);
  if (!GetSafeHwnd()) {
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "", WS_POPUP, rc, pParent, 0)) return FALSE;
  } else {
    MoveWindow(rc);
  }
  // Its transparency through the window system's layered windows.
  if (m_nTransparency < 255) {
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_hWnd, 0, m_nTransparency, LWA_ALPHA);
  }
  // Without animation the pop-up shows at once.
  m_popupState = xtpPopupStateShow;
  UpdateState(TRUE);
  return TRUE;
}

void CXTPPopupControl::UpdateState(BOOL) {
  if (!GetSafeHwnd()) return;
  switch (m_popupState) {
    case xtpPopupStateShow:
      SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      KillTimer(kCloseTimer);
      if (m_nShowDelay > 0) SetTimer(kCloseTimer, static_cast<UINT>(m_nShowDelay), nullptr);
      Invalidate(FALSE);
      break;
    case xtpPopupStateClosed:
    case xtpPopupStateCollapsing:
      KillTimer(kCloseTimer);
      ShowWindow(SW_HIDE);
      break;
    default: break;
  }
  Notify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(this));
}

void CXTPPopupControl::Close() {
  if (m_popupState == xtpPopupStateClosed) return;
  m_popupState = xtpPopupStateClosed;
  // The notification may delete the control: nothing is touched after it.
  UpdateState(FALSE);
}

void CXTPPopupControl::Notify(UINT nCode, LPARAM lParam) {
  if (m_hWndParent && ::IsWindow(m_hWndParent)) ::SendMessage(m_hWndParent, XTPWM_POPUPCONTROL_NOTIFY, nCode, lParam);
}

void CXTPPopupControl::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  m_pPaintManager->DrawBackground(pDC, this, rc);
  for (auto* item : m_items) item->Draw(pDC, item == m_pHot, item == m_pPressed);
}

void CXTPPopupControl::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPPopupControl::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}

void CXTPPopupControl::OnMouseMove(UINT, CPoint point) {
  if (m_bMoving) {
    CPoint screen = point;
    ClientToScreen(&screen);
    CPoint delta = screen - m_ptMoveFrom;
    m_ptMoveFrom = screen;
    m_ptPopup += delta;
    CRect rc;
    GetWindowRect(&rc);
    rc.OffsetRect(delta);
    MoveWindow(rc);
    return;
  }
  CXTPPopupItem* hot = HitTest(point);
  if (hot != m_pHot) {
    m_pHot = hot;
    Invalidate(FALSE);
  }
  // A pointer over the pop-up holds its closing back.
  if (m_nShowDelay > 0 && m_popupState == xtpPopupStateShow) SetTimer(kCloseTimer, static_cast<UINT>(m_nShowDelay), nullptr);
}

void CXTPPopupControl::OnLButtonDown(UINT, CPoint point) {
  m_pPressed = HitTest(point);
  if (!m_pPressed && m_bAllowMove) {
    m_bMoving = TRUE;
    m_ptMoveFrom = point;
    ClientToScreen(&m_ptMoveFrom);
  }
  SetCapture();
  Invalidate(FALSE);
}

void CXTPPopupControl::OnLButtonUp(UINT, CPoint point) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bMoving = FALSE;
  CXTPPopupItem* pressed = m_pPressed;
  m_pPressed = nullptr;
  Invalidate(FALSE);
  if (pressed && HitTest(point) == pressed) Notify(XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(pressed));
}

void CXTPPopupControl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kCloseTimer) return CWnd::OnTimer(nIDEvent);
  KillTimer(kCloseTimer);
  Close();
}
