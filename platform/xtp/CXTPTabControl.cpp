/*
 * Lays out, draws and runs a strip or column of tabs, with one child window shown for the selected
 * tab. Reposition is the centre: changes to captions, items, selection, position or size end
 * there, and it stores each tab's rectangle, places the selected child, hides the others and
 * invalidates. Painting and hit testing then work from those stored rectangles, so they must be
 * current before either runs. A click passes from HitTest through OnItemClick to the owner and
 * back into SetSelectedItem, while selection by code skips the owner. The control owns its items
 * and its paint manager; the child windows are only shown, moved and hidden.
 */
#include "platform/xtp/CXTPTabControl.h"

#include <algorithm>

#include "platform/controls/commctrl.h"
#include "platform/xtp/CXTPPaintManager.h"

void CXTPTabManagerItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  // A caption's length sets its tab's length, so the tabs after it move as well.
  if (m_pControl) m_pControl->Reposition();
}

// The index is searched for on each call instead of being stored, so insertions and deletions
// cannot leave it stale. An item without a control, or not in its list, gives -1.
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
// Deletes this very item through the control, so neither the item nor a pointer to it may be used
// afterwards. An index of -1 finds no item and deletes nothing.
void CXTPTabManagerItem::Remove() {
  if (m_pControl) m_pControl->DeleteItem(GetIndex());
}

// ---- The paint manager ----------------------------------------------------------------------

CXTPTabPaintManager::CXTPTabPaintManager() { CXTPTabPaintManager::RefreshMetrics(); }

CXTPTabPaintManager::~CXTPTabPaintManager() = default;

// Only stores the colours; they show at the next paint. The caption colour is not part of the set:
// RefreshMetrics takes it from the toolkit.
void CXTPTabPaintManager::SetColor(int nColor) {
  m_nColor = nColor;
  if (nColor == 0) {
    m_clrButtonNormal = RGB(0xF3, 0xF3, 0xF3);
    m_clrButtonSelected = RGB(0xFF, 0xFF, 0xFF);
    m_clrButtonHighlighted = RGB(0xD5, 0xE6, 0xF7);
    m_clrButtonPressed = RGB(0xB5, 0xD2, 0xF0);
    m_clrFrame = RGB(0xB4, 0xB4, 0xB4);
  } else {
    m_clrButtonNormal = RGB(0xC4, 0xDA, 0xFA);
    m_clrButtonSelected = RGB(0xFF, 0xFF, 0xFF);
    m_clrButtonHighlighted = RGB(0xFF, 0xEE, 0xC2);
    m_clrButtonPressed = RGB(0xFE, 0x91, 0x4E);
    m_clrFrame = RGB(0x3B, 0x61, 0x9C);
  }
}

CString CXTPTabPaintManager::GetVerticalFontName() {
  LOGFONT lf = {};
  CXTPPaintManager::XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
  return lf.lfFaceName;
}

void CXTPTabPaintManager::RefreshMetrics() {
  LOGFONT lf = {};
  CXTPPaintManager::XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
  const auto make = [](CFont& f, LOGFONT l) {
    // A font object that still holds a handle cannot take a new one, so the old font goes first;
    // this lets RefreshMetrics run repeatedly.
    f.DeleteObject();
    f.CreateFontIndirect(&l);
  };
  make(m_fntNormal, lf);
  LOGFONT bold = lf;
  bold.lfWeight = FW_BOLD;
  make(m_fntBold, bold);
  // Turned a quarter clockwise: the caption reads from top to bottom.
  LOGFONT v = lf;  // the regular face: GetVerticalFontName
  // Angles count in tenths of a degree counterclockwise: 2700 is 270 degrees, the same as 90
  // clockwise.
  v.lfEscapement = v.lfOrientation = 2700;
  make(m_fntVerticalNormal, v);
  v.lfWeight = FW_BOLD;
  make(m_fntVerticalBold, v);
  m_clrText = CXTPPaintManager::XTPPaintManager()->m_clrBarText;
}

CFont* CXTPTabPaintManager::GetFont(BOOL bVertical, BOOL bBold) {
  CFont* f = bVertical ? (bBold ? &m_fntVerticalBold : &m_fntVerticalNormal) : (bBold ? &m_fntBold : &m_fntNormal);
  // A font that could not be created falls back to the toolkit's regular one, so callers always
  // get a font object to select.
  return f->GetSafeHandle() ? f : CXTPPaintManager::XTPPaintManager()->GetRegularFont();
}

CSize CXTPTabPaintManager::MeasureCaption(const CString& strCaption, BOOL bVertical, BOOL bBold) {
  // A turned font is measured as the same font upright: along its baseline.
  LOGFONT lf = {};
  GetFont(bVertical, bBold)->GetLogFont(&lf);
  lf.lfEscapement = lf.lfOrientation = 0;
  CFont upright;
  upright.CreateFontIndirect(&lf);
  HDC screen = ::GetDC(nullptr);
  // The font is selected into a screen DC, so captions can be measured outside painting. The
  // previous font goes back before the DC is released and the local font is destroyed.
  HGDIOBJ old = ::SelectObject(screen, upright.GetSafeHandle());
  SIZE sz = {};
  ::GetTextExtentPoint32A(screen, strCaption, strCaption.GetLength(), &sz);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(screen, &tm);
  ::SelectObject(screen, old);
  ::ReleaseDC(nullptr, screen);
  return CSize(sz.cx, tm.tmHeight);
}

int CXTPTabPaintManager::GetTabLength(const CString& strCaption, BOOL bVertical) {
  // Measured in the normal weight even for the selected tab, so a change of selection does not
  // shift the tabs. The 16 leaves 8 pixels at each end of a centred caption: a width of 60 gives a
  // length of 76.
  return MeasureCaption(strCaption, bVertical, FALSE).cx + 16;
}

void CXTPTabPaintManager::DrawTab(CDC* pDC, CRect t, const CString& strCaption, XTPTabPosition position, BOOL bSelected, BOOL bHighlighted) {
  // Selection wins over the highlight: the selected tab keeps its face under the mouse.
  const COLORREF fill = bSelected ? m_clrButtonSelected : bHighlighted ? m_clrButtonHighlighted : m_clrButtonNormal;
  pDC->FillSolidRect(t, fill);
  pDC->Draw3dRect(t, m_clrFrame, m_clrFrame);
  // The selected tab opens into the area it shows.
  if (bSelected) {
    // Paints over the tab's own frame line on the side facing the area, leaving out one pixel at
    // each end so the side lines stay whole.
    switch (position) {
      case xtpTabPositionTop: pDC->FillSolidRect(t.left + 1, t.bottom - 1, t.Width() - 2, 1, fill); break;
      case xtpTabPositionBottom: pDC->FillSolidRect(t.left + 1, t.top, t.Width() - 2, 1, fill); break;
      case xtpTabPositionLeft: pDC->FillSolidRect(t.right - 1, t.top + 1, 1, t.Height() - 2, fill); break;
      default: pDC->FillSolidRect(t.left, t.top + 1, 1, t.Height() - 2, fill); break;
    }
  }
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF text = pDC->SetTextColor(m_clrText);
  if (!IsVertical(position)) {
    CFont* old = pDC->SelectObject(GetFont(FALSE, FALSE));
    pDC->DrawText(strCaption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    pDC->SelectObject(old);
  } else {
    // The turned caption's cell lies left of its reference point and below it.
    const CSize ext = MeasureCaption(strCaption, TRUE, bSelected);
    CFont* old = pDC->SelectObject(GetFont(TRUE, bSelected));
    // Centres the turned text across the column. A tab from 2 to 22 and a font height of 14 give x
    // = 2 + (20 + 14) / 2 = 19, so the glyph cells cover 5 to 19.
    const int x = t.left + (t.Width() + ext.cy) / 2;
    // Centres along the tab but starts at least 2 pixels in. The selected caption is bold and may
    // be longer than the normal one the tab was sized for, so a long one keeps its beginning and
    // the clip below cuts its end.
    const int y = t.top + std::max(2, (t.Height() - static_cast<int>(ext.cx)) / 2);
    pDC->IntersectClipRect(t);
    pDC->TextOut(x, y, strCaption);
    pDC->SelectClipRgn(nullptr);
    pDC->SelectObject(old);
  }
  pDC->SetTextColor(text);
  pDC->SetBkMode(mode);
}

// ---- The control ------------------------------------------------------------------------------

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
  // The window goes while the items and the paint manager still exist, since messages sent during
  // its destruction can still reach this object's handlers.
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
  // An item already in the list is returned unchanged, with the other arguments ignored; a second
  // entry would be deleted twice.
  if (pItem && std::find(m_items.begin(), m_items.end(), pItem) != m_items.end()) return pItem;
  auto* item = pItem ? pItem : new CXTPTabManagerItem;
  item->m_pControl = this;
  item->m_strCaption = lpszItem ? lpszItem : "";
  item->m_hwndChild = hwndChild;
  item->m_nImage = nImage;
  // A negative index or one past the end appends.
  if (nItem < 0 || nItem > GetItemCount()) nItem = GetItemCount();
  m_items.insert(m_items.begin() + nItem, item);
  // The first item becomes the selection without notice to the owner. Later children are hidden
  // here because Reposition does nothing until the control has a window.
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
    // The item that moved into the gap takes over, or the new last one. Of A, B, C, deleting a
    // selected B (1) selects C; deleting a selected C (2) gives min(2, 1) = 1, which is B. The
    // owner is not notified.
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
  // Null, another control's item and the current selection are ignored, so SetCurSel with an index
  // out of range changes nothing.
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
  switch (m_pPaintManager->GetPosition()) {
    case xtpTabPositionBottom: rc.bottom -= kTabHeight; break;
    case xtpTabPositionLeft: rc.left += kTabHeight; break;
    case xtpTabPositionRight: rc.right -= kTabHeight; break;
    default: rc.top += kTabHeight; break;
  }
  // Leaves a one-pixel border for the frame that Draw puts around the area. With tabs on top, a
  // 300 by 100 client gives (1, 23, 299, 99).
  rc.DeflateRect(1, 1);
  return rc;
}

void CXTPTabControl::Reposition() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const XTPTabPosition position = m_pPaintManager->GetPosition();
  if (CXTPTabPaintManager::IsVertical(position)) {
    // A column along the left or right edge, the tabs' inner edge against the area.
    const BOOL left = position == xtpTabPositionLeft;
    const int edge = left ? rc.left : rc.right - kTabHeight;
    // The header margin's left value is the gap before the first tab in both directions, so in a
    // column it is measured from the top.
    int y = rc.top + m_pPaintManager->m_rcHeaderMargin.left;
    for (auto* i : m_items) {
      const int h = m_pPaintManager->GetTabLength(i->m_strCaption, TRUE);
      // The outer side stays 2 pixels clear of the window edge and the inner side meets the area:
      // in a client 300 wide, a left column spans 2 to 22 and a right one 278 to 298.
      i->m_rcItem = CRect(edge + (left ? 2 : 0), y, edge + kTabHeight - (left ? 0 : 2), y + h);
      y += h + 1;
    }
  } else {
    BOOL bottom = position == xtpTabPositionBottom;
    // A strip lower than a tab (a status bar's pane) gets tabs of its own height: a tab that
    // stood out of the window would have its caption cut off.
    const int height = std::max(0, std::min<int>(kTabHeight, rc.Height()));
    int top = bottom ? rc.bottom - height : rc.top;
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(screen, m_font.GetSafeHandle());
    int x = rc.left + m_pPaintManager->m_rcHeaderMargin.left;
    for (auto* i : m_items) {
      SIZE sz = {};
      ::GetTextExtentPoint32A(screen, i->m_strCaption, i->m_strCaption.GetLength(), &sz);
      int w = sz.cx + 16;
      // With tabs on top and a margin of 2, a caption 40 wide gives w = 56 and the rectangle (2,
      // 2, 58, 22); the next tab starts at 59, one pixel on.
      i->m_rcItem = CRect(x, top + (bottom ? 0 : 2), x + w, top + height - (bottom ? 2 : 0));
      x += w + 1;
    }
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
  }
  CRect area = GetClientArea();
  for (auto* i : m_items) {
    // The program may have destroyed a child window by now, so its handle is checked before use.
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
  // A child window has no owner, so its parent gets the message. With neither, the result is 0,
  // which OnItemClick takes as consent.
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  return owner ? ::SendMessage(owner, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

void CXTPTabControl::OnItemClick(CXTPTabManagerItem* pItem) {
  if (!pItem || pItem == m_pSelected) return;
  // The owner may destroy the control while handling the message, so the handle is kept in a local
  // and checked before any member is touched again.
  HWND self = m_hWnd;
  if (NotifyOwner(TCN_SELCHANGING) != 0 || !::IsWindow(self)) return;
  SetSelectedItem(pItem);
  // Sent after the selection and layout have changed, so the owner already reads the new tab from
  // GetCurSel.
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
  // A leave request serves once: Windows drops it when it sends WM_MOUSELEAVE. The flag avoids
  // asking on every move, and OnMouseLeave clears it so the next entry asks again.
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
  // The background erase is suppressed, so this fill must cover the whole client area.
  // WS_CLIPCHILDREN keeps it off the child windows when painting.
  pDC->FillSolidRect(rc, bars->m_clrBarFace);
  CRect area = GetClientArea();
  // Undoes the one-pixel deflation of GetClientArea, so the frame runs just outside the child
  // window.
  area.InflateRect(1, 1);
  pDC->Draw3dRect(area, pm->m_clrFrame, pm->m_clrFrame);
  for (auto* i : m_items) pm->DrawTab(pDC, i->m_rcItem, i->m_strCaption, pm->GetPosition(), i == m_pSelected, i == m_pHot);
}

void CXTPTabControl::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPTabControl::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
