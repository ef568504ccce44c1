#include "platform/xtp/CXTPTabControl.h"

#include <algorithm>

#include "platform/controls/commctrl.h"
#include "platform/xtp/CXTPPaintManager.h"

void CXTPTabManagerItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  if (m_pControl) m_pControl->Reposition();
}

int CXTPTabManagerItem::GetIndex() const {
  if (!m_pControl) return -1;
  auto& v = m_pControl->m_items;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

BOOL CXTPTabManagerItem::IsSelected() const { return m_pControl && m_pControl->m_pSelected == this; }
void CXTPTabManagerItem::Select() {
  if (m_pControl) m_pControl->SetSelectedItem(this);
}
void CXTPTabManagerItem::Remove() {
  if (m_pControl) m_pControl->DeleteItem(GetIndex());
}

BEGIN_MESSAGE_MAP(CXTPTabControl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTPTabControl::CXTPTabControl() : m_pPaintManager(new CXTPTabPaintManager) {
  LOGFONT lf = {};
  CXTPPaintManager::XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
  m_font.CreateFontIndirect(&lf);
}

CXTPTabControl::~CXTPTabControl() {
  if (GetSafeHwnd()) DestroyWindow();
  for (auto* i : m_items) delete i;
  delete m_pPaintManager;
}

BOOL CXTPTabControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(0, cls, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

CXTPTabManagerItem* CXTPTabControl::InsertItem(int nItem, LPCTSTR lpszItem, HWND hwndChild, int nImage,
                                               CXTPTabManagerItem* pItem) {
  if (pItem && std::find(m_items.begin(), m_items.end(), pItem) != m_items.end()) return pItem;
  auto* item = pItem ? pItem : new CXTPTabManagerItem;
  item->m_pControl = this;
  item->m_strCaption = lpszItem ? lpszItem : "";
  item->m_hwndChild = hwndChild;
  item->m_nImage = nImage;
  if (nItem < 0 || nItem > GetItemCount()) nItem = GetItemCount();
  m_items.insert(m_items.begin() + nItem, item);
  if (!m_pSelected) m_pSelected = item;
  else if (hwndChild) ::ShowWindow(hwndChild, SW_HIDE);
  Reposition();
  return item;
}

BOOL CXTPTabControl::DeleteItem(int nItem) {
  CXTPTabManagerItem* item = GetItem(nItem);
  if (!item) return FALSE;
  m_items.erase(m_items.begin() + nItem);
  if (m_pHot == item) m_pHot = nullptr;
  if (m_pSelected == item) {
    m_pSelected = m_items.empty() ? nullptr : m_items[static_cast<size_t>(std::min(nItem, GetItemCount() - 1))];
  }
  delete item;
  Reposition();
  return TRUE;
}

void CXTPTabControl::DeleteAllItems() {
  for (auto* i : m_items) delete i;
  m_items.clear();
  m_pSelected = m_pHot = nullptr;
  Reposition();
}

CXTPTabManagerItem* CXTPTabControl::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)] : nullptr;
}

void CXTPTabControl::SetSelectedItem(CXTPTabManagerItem* pItem) {
  if (!pItem || pItem->m_pControl != this || pItem == m_pSelected) return;
  m_pSelected = pItem;
  Reposition();
}

void CXTPTabControl::SetPosition(XTPTabPosition position) {
  m_pPaintManager->SetPosition(position);
  Reposition();
}

CXTPTabManagerItem* CXTPTabControl::HitTest(CPoint point) const {
  for (auto* i : m_items)
    if (i->m_rcItem.PtInRect(point)) return i;
  return nullptr;
}

CRect CXTPTabControl::GetClientArea() const {
  CRect rc;
  if (!GetSafeHwnd()) return rc;
  GetClientRect(&rc);
  if (m_pPaintManager->GetPosition() == xtpTabPositionBottom) rc.bottom -= kTabHeight;
  else rc.top += kTabHeight;
  rc.DeflateRect(1, 1);
  return rc;
}

void CXTPTabControl::Reposition() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  BOOL bottom = m_pPaintManager->GetPosition() == xtpTabPositionBottom;
  int top = bottom ? rc.bottom - kTabHeight : rc.top;
  HDC screen = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(screen, m_font.GetSafeHandle());
  int x = rc.left + m_pPaintManager->m_rcHeaderMargin.left;
  for (auto* i : m_items) {
    SIZE sz = {};
    ::GetTextExtentPoint32A(screen, i->m_strCaption, i->m_strCaption.GetLength(), &sz);
    int w = sz.cx + 16;
    i->m_rcItem = CRect(x, top + (bottom ? 0 : 2), x + w, top + kTabHeight - (bottom ? 2 : 0));
    x += w + 1;
  }
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  CRect area = GetClientArea();
  for (auto* i : m_items) {
    if (!i->m_hwndChild || !::IsWindow(i->m_hwndChild)) continue;
    if (i == m_pSelected)
      ::SetWindowPos(i->m_hwndChild, nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      ::ShowWindow(i->m_hwndChild, SW_HIDE);
  }
  Invalidate(FALSE);
}

LRESULT CXTPTabControl::NotifyOwner(UINT nCode) {
  NMHDR hdr = {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), nCode};
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  return owner ? ::SendMessage(owner, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

void CXTPTabControl::OnItemClick(CXTPTabManagerItem* pItem) {
  if (!pItem || pItem == m_pSelected) return;
  HWND self = m_hWnd;
  if (NotifyOwner(TCN_SELCHANGING) != 0 || !::IsWindow(self)) return;
  SetSelectedItem(pItem);
  NotifyOwner(TCN_SELCHANGE);
}

void CXTPTabControl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Reposition();
}

void CXTPTabControl::OnLButtonDown(UINT, CPoint point) {
  if (CXTPTabManagerItem* item = HitTest(point)) OnItemClick(item);
}

void CXTPTabControl::OnMouseMove(UINT, CPoint point) {
  CXTPTabManagerItem* hot = HitTest(point);
  if (hot != m_pHot) {
    m_pHot = hot;
    Invalidate(FALSE);
  }
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
}

void CXTPTabControl::OnMouseLeave() {
  m_bTracking = FALSE;
  m_pHot = nullptr;
  Invalidate(FALSE);
}

void CXTPTabControl::Draw(CDC* pDC) {
  CXTPPaintManager* bars = CXTPPaintManager::XTPPaintManager();
  CXTPTabPaintManager* pm = m_pPaintManager;
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, bars->m_clrBarFace);
  BOOL bottom = pm->GetPosition() == xtpTabPositionBottom;
  CRect area = GetClientArea();
  area.InflateRect(1, 1);
  pDC->Draw3dRect(area, pm->m_clrFrame, pm->m_clrFrame);
  CFont* old = pDC->SelectObject(&m_font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(bars->m_clrBarText);
  for (auto* i : m_items) {
    CRect t = i->m_rcItem;
    COLORREF fill = i == m_pSelected ? pm->m_clrButtonSelected : i == m_pHot ? pm->m_clrButtonHighlighted : pm->m_clrButtonNormal;
    pDC->FillSolidRect(t, fill);
    pDC->Draw3dRect(t, pm->m_clrFrame, pm->m_clrFrame);
    // The selected tab opens into the client area.
    if (i == m_pSelected) pDC->FillSolidRect(t.left + 1, bottom ? t.top : t.bottom - 1, t.Width() - 2, 1, fill);
    pDC->DrawText(i->m_strCaption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
}

void CXTPTabControl::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPTabControl::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
