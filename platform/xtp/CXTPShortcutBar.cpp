/*
 * Each change to the items, the selection or the expanded lines ends in Reposition, which
 * recomputes every rectangle, shows the selected item's window, hides the others and invalidates
 * the bar. Painting and hit-testing only read those rectangles, so an item with an empty one is
 * neither drawn nor hit. Mouse clicks and the expand menu reach a selection through
 * SelectWithConsent, which asks the owner first, while SelectItem sets it directly. The bar owns
 * its items and painter, and the items point back to the bar.
 */
#include "platform/xtp/CXTPShortcutBar.h"

#include <algorithm>

#include "platform/xtp/CXTPPaintManager.h"

IMPLEMENT_DYNAMIC(CXTPShortcutBar, CWnd)

// ---- Items ------------------------------------------------------------------------------------------

void CXTPShortcutBarItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  if (m_pBar && m_pBar->GetSafeHwnd()) m_pBar->Invalidate(FALSE);
}

// Reposition sizes and shows the new window if this item is selected and hides it if not. The bar
// keeps only the pointer and does not delete the window.
void CXTPShortcutBarItem::SetClientWindow(CWnd* pWnd) {
  m_pClient = pWnd;
  if (m_pBar) m_pBar->Reposition();
}

// Hiding the selected item leaves the bar with no selection; no other item is chosen in its place
// and the owner is not notified. Showing it again does not select it again.
void CXTPShortcutBarItem::SetVisible(BOOL bVisible) {
  m_bVisible = bVisible ? TRUE : FALSE;
  if (!m_pBar) return;
  if (!m_bVisible && m_pBar->m_pSelected == this) m_pBar->m_pSelected = nullptr;
  m_pBar->Reposition();
}

BOOL CXTPShortcutBarItem::IsSelected() const { return m_pBar && m_pBar->m_pSelected == this; }

// ---- Painter ------------------------------------------------------------------------------------------

CXTPShortcutBarPaintManager::CXTPShortcutBarPaintManager() {
  // Colours and fonts are copied from the paint manager current at construction, so a theme
  // installed later does not change an existing painter. The members are public and can be set
  // afterwards.
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  m_clrFace = pm->m_clrBarFace;
  m_clrSelected = pm->m_clrPressed;
  m_clrHot = pm->m_clrHighlight;
  m_clrBorder = pm->m_clrBarBorder;
  m_clrText = pm->m_clrBarText;
  LOGFONT lf = {};
  pm->GetRegularFont()->GetLogFont(&lf);
  m_fontText.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontBold.CreateFontIndirect(&lf);
}

void CXTPShortcutBarPaintManager::FillShortcutBar(CDC* pDC, CXTPShortcutBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, m_clrFace);
  pDC->Draw3dRect(rc, m_clrBorder, m_clrBorder);
  // The splitter line between the item's window and the buttons.
  CRect pane = pBar->GetClientPaneRect();
  // The pane is empty when the buttons leave no height for it, and then no line is drawn.
  // Otherwise the line fills the kSplitter pixels that Reposition leaves between the pane's bottom
  // and the topmost button.
  if (!pane.IsRectEmpty()) pDC->FillSolidRect(rc.left, pane.bottom, rc.Width(), CXTPShortcutBar::kSplitter, m_clrBorder);
}

void CXTPShortcutBarPaintManager::DrawShortcutItem(CDC* pDC, CXTPShortcutBarItem* pItem) {
  CRect rc = pItem->GetItemRect();
  // Items that found no room on the bar have an empty rectangle and stop here; GetHiddenItems
  // lists them for the expand menu.
  if (rc.IsRectEmpty()) return;
  CXTPShortcutBar* bar = pItem->GetShortcutBar();
  const BOOL hot = bar && bar->m_pHot == pItem;
  // Selection wins over hover, so the selected item keeps its colour while the mouse is over it.
  COLORREF fill = pItem->IsSelected() ? m_clrSelected : hot ? m_clrHot : m_clrFace;
  pDC->FillSolidRect(rc, fill);
  pDC->Draw3dRect(rc, m_clrBorder, m_clrBorder);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_clrText);
  CFont* old = pDC->SelectObject(&m_fontBold);
  if (pItem->IsExpanded()) {
    CRect t = rc;
    t.DeflateRect(8, 0);
    pDC->DrawText(pItem->GetCaption(), t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  } else {
    // A small button shows the caption's first letter.
    CString first = pItem->GetCaption().Left(1);
    pDC->DrawText(first, rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
  // The old font goes back because m_fontBold belongs to the painter and must not stay selected in
  // a DC that may outlive this call.
  pDC->SelectObject(old);
}

void CXTPShortcutBarPaintManager::DrawExpandButton(CDC* pDC, CRect rc) {
  if (rc.IsRectEmpty()) return;
  pDC->FillSolidRect(rc, m_clrFace);
  // Two strokes of single pixels meet at the bottom: at i = 0 they are at x - 3 and x + 3, at i =
  // 3 both are at x. The mark is 7 pixels wide and 4 high around the centre.
  CPoint c = rc.CenterPoint();
  // A chevron pointing down.
  for (int i = 0; i < 4; ++i) {
    pDC->FillSolidRect(c.x - 3 + i, c.y - 2 + i, 1, 1, m_clrText);
    pDC->FillSolidRect(c.x + 3 - i, c.y - 2 + i, 1, 1, m_clrText);
  }
}

// ---- The bar ----------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTPShortcutBar, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTPShortcutBar::CXTPShortcutBar() : m_pPaintManager(new CXTPShortcutBarPaintManager) {}

CXTPShortcutBar::~CXTPShortcutBar() {
  for (auto* i : m_items) delete i;
  m_items.clear();
  delete m_pPaintManager;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXTPShortcutBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(0, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// The returned item belongs to the bar and stays valid until it is removed or the bar is
// destroyed. The id 0 loads no string, so such an item starts without a caption.
CXTPShortcutBarItem* CXTPShortcutBar::AddItem(UINT nID, CWnd* pWnd) {
  auto* item = new CXTPShortcutBarItem;
  item->m_pBar = this;
  item->m_nID = nID;
  item->m_pClient = pWnd;
  CString s;
  if (nID && s.LoadString(nID)) {
    // "Lists\nShow the lists" gives the caption "Lists" and the tip "Show the lists"; a string
    // without a line break serves as both.
    const int nl = s.Find('\n');
    item->m_strCaption = nl >= 0 ? s.Left(nl) : s;
    item->m_strTooltip = nl >= 0 ? s.Mid(nl + 1) : s;
  }
  m_items.push_back(item);
  // Hidden here as well as in Reposition, because Reposition returns early while the bar has no
  // window of its own.
  if (pWnd && pWnd->GetSafeHwnd()) pWnd->ShowWindow(SW_HIDE);
  Reposition();
  return item;
}

void CXTPShortcutBar::RemoveItem(UINT nID) {
  auto it = std::find_if(m_items.begin(), m_items.end(), [&](auto* i) { return i->m_nID == nID; });
  if (it == m_items.end()) return;
  CXTPShortcutBarItem* item = *it;
  m_items.erase(it);
  // The three pointers are cleared before the delete, as Reposition, painting and the mouse
  // handlers would otherwise use a deleted item.
  if (m_pSelected == item) m_pSelected = nullptr;
  if (m_pHot == item) m_pHot = nullptr;
  if (m_pPressed == item) m_pPressed = nullptr;
  delete item;
  Reposition();
}

void CXTPShortcutBar::RemoveAllItems() {
  for (auto* i : m_items) delete i;
  m_items.clear();
  m_pSelected = m_pHot = m_pPressed = nullptr;
  Reposition();
}

CXTPShortcutBarItem* CXTPShortcutBar::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)] : nullptr;
}

// With duplicate ids the first item in order is found. SelectWithConsent looks items up this way,
// so ids should be unique within a bar.
CXTPShortcutBarItem* CXTPShortcutBar::FindItem(UINT nID) const {
  for (auto* i : m_items)
    if (i->m_nID == nID) return i;
  return nullptr;
}

// NULL clears the selection, which hides every item's window. An item of another bar or a hidden
// item is ignored and the selection stays as it was.
void CXTPShortcutBar::SelectItem(CXTPShortcutBarItem* pItem) {
  if (pItem && (pItem->m_pBar != this || !pItem->m_bVisible)) return;
  m_pSelected = pItem;
  Reposition();
}

void CXTPShortcutBar::SetExpandedLinesCount(int nCount) {
  m_nExpandedLines = std::max(0, nCount);
  Reposition();
}

void CXTPShortcutBar::ShowExpandButton(BOOL bShow) {
  m_bExpandButton = bShow ? TRUE : FALSE;
  Reposition();
}

// Does nothing until the bar has a window, so items and settings may be given before Create; the
// later WM_SIZE lays them out.
void CXTPShortcutBar::Reposition() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 1);
  std::vector<CXTPShortcutBarItem*> shown;
  for (auto* i : m_items) {
    // Every item starts with an empty rectangle, and only those placed below get one. That is how
    // hidden items and those without room are told apart from the rest.
    i->m_rcItem.SetRectEmpty();
    i->m_bExpanded = FALSE;
    if (i->m_bVisible) shown.push_back(i);
  }
  // The line count may exceed the number of visible items; m_nExpandedLines keeps the requested
  // value and only the rows drawn are limited.
  const int rows = std::min<int>(m_nExpandedLines, static_cast<int>(shown.size()));
  const BOOL smallRow = static_cast<int>(shown.size()) > rows || m_bExpandButton;
  // From the bottom up: the row of small buttons (and the expand button), then the rows.
  int bottom = rc.bottom;
  m_rcExpand.SetRectEmpty();
  if (smallRow) {
    CRect row(rc.left, bottom - kSmallHeight, rc.right, bottom);
    int right = row.right;
    if (m_bExpandButton) {
      m_rcExpand = CRect(row.right - kExpandWidth, row.top, row.right, row.bottom);
      right = m_rcExpand.left;
    }
    // The small buttons from the right; those that do not fit are not shown.
    int x = right;
    // Goes from the last item back to the first one after the rows. In a bar 82 wide with five
    // items, one row and the expand button, the space runs from 1 to 63: item 5 gets 37 to 63,
    // item 4 gets 11 to 37, and items 2 and 3 stay hidden.
    for (size_t n = shown.size(); n > static_cast<size_t>(rows); --n) {
      CXTPShortcutBarItem* i = shown[n - 1];
      if (x - kSmallWidth < row.left) break;
      i->m_rcItem = CRect(x - kSmallWidth, row.top, x, row.bottom);
      x -= kSmallWidth;
    }
    bottom = row.top;
  }
  // Rows are stacked upwards from the last to the first, so that the first item ends on top.
  for (int r = rows - 1; r >= 0; --r) {
    CXTPShortcutBarItem* i = shown[static_cast<size_t>(r)];
    i->m_rcItem = CRect(rc.left, bottom - kRowHeight, rc.right, bottom);
    i->m_bExpanded = TRUE;
    bottom -= kRowHeight;
  }
  // The pane's bottom never rises above its top, so a bar too low for its buttons gets an empty
  // pane rather than a negative height.
  m_rcClient = CRect(rc.left, rc.top, rc.right, std::max<int>(rc.top, bottom - kSplitter));
  if (m_pSelected && !m_pSelected->m_bVisible) m_pSelected = nullptr;
  for (auto* i : m_items) {
    CWnd* w = i->m_pClient;
    if (!w || !w->GetSafeHwnd()) continue;
    if (i == m_pSelected) {
      w->SetWindowPos(nullptr, m_rcClient.left, m_rcClient.top, m_rcClient.Width(), m_rcClient.Height(),
                      SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else {
      w->ShowWindow(SW_HIDE);
    }
  }
  Invalidate(FALSE);
}

CXTPShortcutBarItem* CXTPShortcutBar::HitTest(CPoint pt) const {
  for (auto* i : m_items)
    if (i->m_bVisible && i->m_rcItem.PtInRect(pt)) return i;
  return nullptr;
}

LRESULT CXTPShortcutBar::Notify(WPARAM nCode, LPARAM lParam) {
  // A child window has no owner, so the parent is the usual receiver. SendMessage waits for the
  // answer, which SelectWithConsent needs.
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  return owner ? ::SendMessage(owner, XTPWM_SHORTCUTBAR_NOTIFY, nCode, lParam) : 0;
}

void CXTPShortcutBar::DrawBar(CDC* pDC) {
  m_pPaintManager->FillShortcutBar(pDC, this);
  if (m_bExpandButton) m_pPaintManager->DrawExpandButton(pDC, m_rcExpand);
  for (auto* i : m_items)
    if (i->m_bVisible) m_pPaintManager->DrawShortcutItem(pDC, i);
}

void CXTPShortcutBar::OnPaint() {
  CPaintDC dc(this);
  DrawBar(&dc);
}

LRESULT CXTPShortcutBar::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) DrawBar(dc);
  return 0;
}

void CXTPShortcutBar::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Reposition();
}

void CXTPShortcutBar::OnLButtonDown(UINT, CPoint point) {
  if (m_bExpandButton && m_rcExpand.PtInRect(point)) {
    ShowExpandMenu();
    return;
  }
  m_pPressed = HitTest(point);
  // Capture brings the button release here even when the mouse has left the bar, so m_pPressed
  // does not linger.
  if (m_pPressed) SetCapture();
}

void CXTPShortcutBar::OnLButtonUp(UINT, CPoint point) {
  // The pressed item is taken out and the capture released before the owner is notified, since its
  // handler may open windows or change the items. The click counts only when released over the
  // item it was pressed on.
  CXTPShortcutBarItem* pressed = m_pPressed;
  m_pPressed = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!pressed || HitTest(point) != pressed) return;
  SelectWithConsent(pressed);
}

void CXTPShortcutBar::SelectWithConsent(CXTPShortcutBarItem* pItem) {
  if (!pItem || pItem == m_pSelected) return;
  // The id is read before the owner is asked, because the handler may delete the item. Afterwards
  // pItem is only compared with what FindItem returns and not dereferenced until it is known to be
  // in the list.
  const UINT id = pItem->m_nID;
  if (Notify(XTP_SBN_SELECTION_CHANGING, reinterpret_cast<LPARAM>(pItem)) != 0) return;
  // The owner may have changed the items meanwhile.
  CXTPShortcutBarItem* item = FindItem(id);
  if (!item || item != pItem) return;
  SelectItem(item);
  Notify(XTP_SBN_SELECTION_CHANGED, reinterpret_cast<LPARAM>(item));
}

std::vector<CXTPShortcutBarItem*> CXTPShortcutBar::GetHiddenItems() const {
  std::vector<CXTPShortcutBarItem*> hidden;
  for (auto* i : m_items)
    if (i->m_bVisible && i->m_rcItem.IsRectEmpty()) hidden.push_back(i);
  return hidden;
}

void CXTPShortcutBar::ShowExpandMenu() {
  if (!GetSafeHwnd()) return;
  const std::vector<CXTPShortcutBarItem*> hidden = GetHiddenItems();
  int shown = 0;
  // Counts visible items, with or without room. "Show More Buttons" is greyed once the expanded
  // lines reach that count, as further rows would have nothing to show.
  for (auto* i : m_items) shown += i->m_bVisible ? 1 : 0;
  HMENU menu = ::CreatePopupMenu();
  for (size_t n = 0; n < hidden.size(); ++n)
    ::AppendMenuA(menu, MF_STRING | (hidden[n] == m_pSelected ? MF_CHECKED : 0), kExpandMenuFirstItem + n,
                  hidden[n]->GetCaption());
  if (!hidden.empty()) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu, MF_STRING | (m_nExpandedLines < shown ? 0 : MF_GRAYED), kExpandMenuMore, "Show &More Buttons");
  ::AppendMenuA(menu, MF_STRING | (m_nExpandedLines > 0 ? 0 : MF_GRAYED), kExpandMenuFewer, "Show &Fewer Buttons");
  // Beside the button, at its right edge, as the chevron points.
  CPoint at(m_rcExpand.right, m_rcExpand.top);
  ClientToScreen(&at);
  // TPM_RETURNCMD gives the choice as the return value, or 0 when the menu is dismissed, which
  // matches no branch below. With two hidden items their commands are 100 and 101, the index into
  // the copied list plus kExpandMenuFirstItem.
  const UINT cmd = static_cast<UINT>(::TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, at.x, at.y, m_hWnd, nullptr));
  ::DestroyMenu(menu);
  if (cmd == kExpandMenuMore) SetExpandedLinesCount(m_nExpandedLines + 1);
  else if (cmd == kExpandMenuFewer) SetExpandedLinesCount(m_nExpandedLines - 1);
  else if (cmd >= kExpandMenuFirstItem && cmd < kExpandMenuFirstItem + hidden.size()) {
    // The item may have gone while the menu was open.
    CXTPShortcutBarItem* item = hidden[cmd - kExpandMenuFirstItem];
    // The pointer is looked up in m_items before it is dereferenced; the order of the two
    // conditions matters.
    if (std::find(m_items.begin(), m_items.end(), item) != m_items.end() && item->m_bVisible) SelectWithConsent(item);
  }
}

void CXTPShortcutBar::OnRButtonUp(UINT, CPoint point) {
  // The owner gets a pointer to this local copy, valid only while the message is handled. It is
  // sent for clicks outside any item too, so the owner calls HitTest on the point.
  CPoint pt = point;
  Notify(XTP_SBN_RCLICK, reinterpret_cast<LPARAM>(&pt));
}

void CXTPShortcutBar::OnMouseMove(UINT, CPoint point) {
  CXTPShortcutBarItem* hot = HitTest(point);
  if (hot != m_pHot) {
    m_pHot = hot;
    Invalidate(FALSE);
  }
  // TrackMouseEvent reports one leave and then ends, so it is requested again on the first move
  // after OnMouseLeave resets the flag.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
}

void CXTPShortcutBar::OnMouseLeave() {
  m_bTracking = FALSE;
  if (m_pHot) {
    m_pHot = nullptr;
    Invalidate(FALSE);
  }
}
