/*
 * Keeps a vector of items and shows them as rows of equal height from the top of the client area
 * down. GetItemRect is the one source of the geometry: Draw paints into its rectangles and HitTest
 * searches them, so picture and clicks agree. The selected, hot and pressed rows are indices, with
 * -1 for none. A press records its row and takes the capture, and a release on the same row
 * selects it and then notifies. WM_PAINT and WM_PRINTCLIENT both end in Draw.
 */
#include "platform/xtp/CXTMenuListBox.h"

#include "platform/xtp/CXTPPaintManager.h"

IMPLEMENT_DYNAMIC(CXTMenuListBox, CWnd)

BEGIN_MESSAGE_MAP(CXTMenuListBox, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTMenuListBox::CXTMenuListBox() {
  // The list makes its own font from the paint manager's description, so m_font doesn't depend on
  // how long the manager's font lives.
  LOGFONT lf = {};
  CXTPPaintManager::XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
  m_font.CreateFontIndirect(&lf);
}

CXTMenuListBox::~CXTMenuListBox() {
  // The window goes while the members still exist, since destroying it can still send messages to
  // the handlers.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXTMenuListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(0, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CXTMenuListBox::AddMenuItem(UINT nIconID, LPCTSTR lpszText, int) {
  // The icon stays null for the index -1 and also when loading fails; Draw then centres the
  // caption in the row.
  HICON icon = nullptr;
  if (nIconID != static_cast<UINT>(-1))
    icon = static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIconID), IMAGE_ICON, 32, 32, 0));
  m_items.push_back({CString(lpszText ? lpszText : ""), icon, 0});
  if (GetSafeHwnd()) Invalidate(FALSE);
  return GetCount() - 1;
}

CString CXTMenuListBox::GetText(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<size_t>(nIndex)].text : CString();
}

DWORD_PTR CXTMenuListBox::GetItemData(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<size_t>(nIndex)].data : 0;
}

int CXTMenuListBox::SetItemData(int nIndex, DWORD_PTR dwData) {
  if (nIndex < 0 || nIndex >= GetCount()) return -1;
  m_items[static_cast<size_t>(nIndex)].data = dwData;
  return 0;
}

// An index out of range clears the selection. The owner isn't told here; only a mouse click sends
// the notification.
void CXTMenuListBox::SetCurSel(int nIndex) {
  m_nSel = nIndex >= 0 && nIndex < GetCount() ? nIndex : -1;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTMenuListBox::ResetContent() {
  m_items.clear();
  m_nSel = m_nHot = m_nPressed = -1;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

int CXTMenuListBox::GetItemHeight() const { return ::GetSystemMetrics(SM_CYICON) * 2; }

// The rectangle needs the client width, so it is empty without a window. With rows of 64 pixels,
// row 2 spans 128 to 192, and the shared edge belongs to the lower row because PtInRect leaves the
// bottom out.
CRect CXTMenuListBox::GetItemRect(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount() || !GetSafeHwnd()) return CRect();
  CRect rc;
  GetClientRect(&rc);
  int h = GetItemHeight();
  return CRect(rc.left, rc.top + nIndex * h, rc.right, rc.top + (nIndex + 1) * h);
}

int CXTMenuListBox::HitTest(CPoint pt) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

void CXTMenuListBox::OnMouseMove(UINT, CPoint point) {
  int hot = HitTest(point);
  if (hot != m_nHot) {
    m_nHot = hot;
    Invalidate(FALSE);
  }
  // A leave request is used up by one WM_MOUSELEAVE, so OnMouseLeave clears the flag and the next
  // move asks again.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
}

void CXTMenuListBox::OnMouseLeave() {
  m_bTracking = FALSE;
  m_nHot = -1;
  Invalidate(FALSE);
}

void CXTMenuListBox::OnLButtonDown(UINT, CPoint point) {
  m_nPressed = HitTest(point);
  // With the capture held, the release arrives even when it happens outside the window.
  if (m_nPressed >= 0) SetCapture();
}

void CXTMenuListBox::OnLButtonUp(UINT, CPoint point) {
  // The pressed row is copied and cleared first, so no stale press remains while the owner handles
  // the notification.
  int pressed = m_nPressed;
  m_nPressed = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (pressed < 0 || HitTest(point) != pressed) return;
  SetCurSel(pressed);
  // Create adds WS_CHILD, and a child window has no GW_OWNER window, so the parent is the usual
  // receiver.
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  if (owner) ::SendMessage(owner, XTWM_OUTBAR_NOTIFY, static_cast<WPARAM>(pressed), GetDlgCtrlID());
}

void CXTMenuListBox::Draw(CDC* pDC) {
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, RGB(0x80, 0x80, 0x80));
  CFont* old = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  int icon = ::GetSystemMetrics(SM_CXICON);
  for (int i = 0; i < GetCount(); ++i) {
    CRect r = GetItemRect(i);
    const Item& it = m_items[static_cast<size_t>(i)];
    if (i == m_nSel || i == m_nHot) {
      CRect hl(r.left + 4, r.top + 2, r.right - 4, r.bottom - 2);
      pDC->FillSolidRect(hl, i == m_nSel ? pm->m_clrPressed : pm->m_clrHighlight);
      pDC->Draw3dRect(hl, pm->m_clrHighlightBorder, pm->m_clrHighlightBorder);
    }
    int iy = r.top + 4;
    if (it.icon) ::DrawIconEx(pDC->GetSafeHdc(), r.left + (r.Width() - icon) / 2, iy, it.icon, icon, icon, 0, nullptr, DI_NORMAL);
    pDC->SetTextColor(i == m_nSel || i == m_nHot ? pm->m_clrBarText : RGB(0xFF, 0xFF, 0xFF));
    // With a 32-pixel icon in a row from 0 to 64, the icon covers 4 to 36 and the caption 38 to
    // 62.
    CRect t(r.left + 2, it.icon ? iy + icon + 2 : r.top, r.right - 2, r.bottom - 2);
    pDC->DrawText(it.text, t, DT_CENTER | (it.icon ? DT_TOP : DT_VCENTER) | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
}

void CXTMenuListBox::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTMenuListBox::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
