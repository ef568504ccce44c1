/*
 * Shows a column of foldable groups of links and turns mouse clicks into selection, folding and
 * messages to the owner. The panel owns its groups and each group owns its items, all through raw
 * pointers, with back pointers the other way. Changes to captions, items or folding end in
 * Reposition, which works out the rectangles that drawing and hit testing then only read. A press
 * is remembered in m_pPressed, and the release counts as a click only over the same item or
 * caption.
 */
#include "platform/xtp/CXTPTaskPanel.h"

#include <algorithm>

#include "platform/win32/resstrings.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {
const int kCaptionHeight = 24, kItemHeight = 20, kGap = 8, kMargin = 8;
}

// Null is stored as an empty caption. The rectangles do not depend on the text, so Reposition
// serves here to repaint; an item without a group or panel just keeps the text.
void CXTPTaskPanelGroupItem::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  if (m_pGroup && m_pGroup->m_pPanel) m_pGroup->m_pPanel->Reposition();
}

CXTPTaskPanelGroup::~CXTPTaskPanelGroup() { RemoveAllItems(); }

void CXTPTaskPanelGroup::SetCaption(LPCTSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  if (m_pPanel) m_pPanel->Reposition();
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::AddLinkItem(UINT nID, int nImage) {
  auto* item = new CXTPTaskPanelGroupItem;
  item->m_pGroup = this;
  item->m_nID = nID;
  item->m_nImage = nImage;
  // The id names a string when there is one; an item numbered by its owner (its caption set
  // afterwards) looks for none it would miss.
  std::string_view text;
  // The view carries its own length, so the text is copied by count and needs no terminator.
  if (PeekResourceString(nID, &text)) item->m_strCaption = CString(text.data(), static_cast<int>(text.size()));
  m_items.push_back(item);
  if (m_pPanel) m_pPanel->Reposition();
  return item;
}

CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::GetItemAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)] : nullptr;
}

// Ids are not checked for duplicates; the first item added with the id wins.
CXTPTaskPanelGroupItem* CXTPTaskPanelGroup::FindItem(UINT nID) const {
  for (auto* i : m_items)
    if (i->m_nID == nID) return i;
  return nullptr;
}

void CXTPTaskPanelGroup::RemoveAllItems() {
  // The pressed pointer may be one of the items about to be deleted. Left in place, it could match
  // a later item allocated at the same address.
  if (m_pPanel) m_pPanel->m_pPressed = nullptr;
  for (auto* i : m_items) delete i;
  m_items.clear();
  // The list and the selection are emptied before Reposition, which walks the items and must not
  // meet deleted ones.
  m_pSelected = nullptr;
  if (m_pPanel) m_pPanel->Reposition();
}

void CXTPTaskPanelGroup::SetExpanded(BOOL bExpanded) {
  m_bExpanded = bExpanded ? TRUE : FALSE;
  if (m_pPanel) m_pPanel->Reposition();
}

BEGIN_MESSAGE_MAP(CXTPTaskPanel, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTPTaskPanel::CXTPTaskPanel() {
  // Both fonts are the panel's own, made from one description of the regular font; only the weight
  // differs.
  LOGFONT lf = {};
  CXTPPaintManager::XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
  m_font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontBold.CreateFontIndirect(&lf);
}

CXTPTaskPanel::~CXTPTaskPanel() {
  // The window goes first, while the groups its handlers read still exist.
  if (GetSafeHwnd()) DestroyWindow();
  for (auto* g : m_groups) {
    g->m_pPanel = nullptr;
    delete g;
  }
}

BOOL CXTPTaskPanel::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (!CreateEx(0, cls, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
  Reposition();
  return TRUE;
}

// The new group goes to the bottom, unfolded. If the id names no string, its caption stays empty
// until SetCaption.
CXTPTaskPanelGroup* CXTPTaskPanel::AddGroup(UINT nID, int) {
  auto* g = new CXTPTaskPanelGroup;
  g->m_pPanel = this;
  g->m_nID = nID;
  CString s;
  if (s.LoadString(nID)) g->m_strCaption = s;
  m_groups.push_back(g);
  Reposition();
  return g;
}

CXTPTaskPanelGroup* CXTPTaskPanel::GetAt(int nIndex) const {
  return nIndex >= 0 && nIndex < GetGroupCount() ? m_groups[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPTaskPanelGroup* CXTPTaskPanel::FindGroup(UINT nID) const {
  for (auto* g : m_groups)
    if (g->m_nID == nID) return g;
  return nullptr;
}

CXTPTaskPanelGroupItem* CXTPTaskPanel::FindItem(UINT nID) const {
  for (auto* g : m_groups)
    if (CXTPTaskPanelGroupItem* i = g->FindItem(nID)) return i;
  return nullptr;
}

void CXTPTaskPanel::RemoveAllGroups() {
  m_pPressed = nullptr;
  for (auto* g : m_groups) {
    // Deleting a group runs RemoveAllItems, which would call Reposition on a panel whose list
    // still holds groups already deleted. Cutting the back pointer first prevents that.
    g->m_pPanel = nullptr;
    delete g;
  }
  m_groups.clear();
  Reposition();
}

// Stacks captions and items from the top down. With the client's top at 0, the first caption takes
// 8 to 32, its two items 34 to 54 and 56 to 76, and the next caption starts at 76 + 8 + 4 = 88.
// Without a window it does nothing, so groups may be added before Create, which calls it again.
void CXTPTaskPanel::Reposition() {
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  int y = rc.top + kMargin;
  for (auto* g : m_groups) {
    g->m_rcCaption = CRect(rc.left + kMargin, y, rc.right - kMargin, y + kCaptionHeight);
    y = g->m_rcCaption.bottom;
    for (auto* i : g->m_items) {
      if (g->m_bExpanded) {
        i->m_rcItem = CRect(rc.left + kMargin + 10, y + 2, rc.right - kMargin - 4, y + 2 + kItemHeight);
        y = i->m_rcItem.bottom;
      } else {
        // An empty rectangle contains no point, so HitTestItem passes over the items of a folded
        // group.
        i->m_rcItem.SetRectEmpty();
      }
    }
    y += kGap + (g->m_bExpanded && !g->m_items.empty() ? 4 : 0);
  }
  // No erase is needed, since Draw fills the whole client area itself.
  Invalidate(FALSE);
}

CXTPTaskPanelGroupItem* CXTPTaskPanel::HitTestItem(CPoint point) const {
  for (auto* g : m_groups)
    for (auto* i : g->m_items)
      if (i->m_rcItem.PtInRect(point)) return i;
  return nullptr;
}

CXTPTaskPanelGroup* CXTPTaskPanel::HitTestGroupCaption(CPoint point) const {
  for (auto* g : m_groups)
    if (g->m_rcCaption.PtInRect(point)) return g;
  return nullptr;
}

// Sends synchronously, to the owner window if there is one and otherwise to the parent; with
// neither, the result is 0.
LRESULT CXTPTaskPanel::NotifyOwner(WPARAM wParam, LPARAM lParam) {
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  return owner ? ::SendMessage(owner, XTPWM_TASKPANEL_NOTIFY, wParam, lParam) : 0;
}

void CXTPTaskPanel::OnClick(CXTPTaskPanelGroupItem* pItem) {
  if (!pItem || !pItem->m_pGroup) return;
  // The selection is set before the owner hears of the click, so its handler already reads the new
  // one. The item is not touched after the message. Selections in other groups stay as they are.
  pItem->m_pGroup->m_pSelected = pItem;
  Invalidate(FALSE);
  NotifyOwner(XTP_TPN_CLICK, reinterpret_cast<LPARAM>(pItem));
}

void CXTPTaskPanel::OnLButtonDown(UINT, CPoint point) {
  if (CXTPTaskPanelGroupItem* i = HitTestItem(point)) m_pPressed = i;
  else if (CXTPTaskPanelGroup* g = HitTestGroupCaption(point)) m_pPressed = g;
  else m_pPressed = nullptr;
  // Capture brings the release here even when the mouse has left the panel.
  if (m_pPressed) SetCapture();
}

void CXTPTaskPanel::OnLButtonUp(UINT, CPoint point) {
  // The press is taken into a local and cleared first, so whatever the release sets off finds no
  // press pending. The pointer is only compared, never followed.
  void* pressed = m_pPressed;
  m_pPressed = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!pressed) return;
  if (CXTPTaskPanelGroupItem* i = HitTestItem(point); i && i == pressed) {
    OnClick(i);
  } else if (CXTPTaskPanelGroup* g = HitTestGroupCaption(point); g && g == pressed) {
    // The group is folded or unfolded before the message goes out, so the owner sees the new
    // state.
    g->SetExpanded(!g->IsExpanded());
    NotifyOwner(XTP_TPN_GROUPEXPANDED, reinterpret_cast<LPARAM>(g));
  }
}

void CXTPTaskPanel::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Reposition();
}

void CXTPTaskPanel::Draw(CDC* pDC) {
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, RGB(0xE9, 0xEE, 0xF4));
  pDC->SetBkMode(TRANSPARENT);
  // The first font selected out is kept and put back at the end, so that the panel's fonts do not
  // stay selected in the caller's DC.
  CFont* old = pDC->SelectObject(&m_fontBold);
  for (auto* g : m_groups) {
    CRect c = g->m_rcCaption;
    pDC->FillSolidRect(c, RGB(0xFF, 0xFF, 0xFF));
    pDC->Draw3dRect(c, pm->m_clrBarBorder, pm->m_clrBarBorder);
    pDC->SelectObject(&m_fontBold);
    pDC->SetTextColor(RGB(0x21, 0x3A, 0x6E));
    CRect t(c.left + 8, c.top, c.right - 20, c.bottom);
    pDC->DrawText(g->m_strCaption, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The fold mark: down when open, right when folded.
    int cx = c.right - 12, cy = c.top + c.Height() / 2;
    // Four strips one pixel thick, 7, 5, 3 and 1 long, make the triangle.
    for (int k = 0; k < 4; ++k) {
      if (g->m_bExpanded) pDC->FillSolidRect(cx - 3 + k, cy - 1 + k, 7 - 2 * k, 1, RGB(0x21, 0x3A, 0x6E));
      else pDC->FillSolidRect(cx - 1 + k, cy - 3 + k, 1, 7 - 2 * k, RGB(0x21, 0x3A, 0x6E));
    }
    if (!g->m_bExpanded) continue;
    pDC->SelectObject(&m_font);
    for (auto* i : g->m_items) {
      BOOL selected = g->m_pSelected == i;
      if (selected) pDC->FillSolidRect(i->m_rcItem, pm->m_clrHighlight);
      pDC->SetTextColor(RGB(0x00, 0x33, 0xCC));
      CRect it = i->m_rcItem;
      it.left += 4;
      pDC->DrawText(i->m_strCaption, it, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  pDC->SelectObject(old);
}

void CXTPTaskPanel::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPTaskPanel::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  // The same drawing goes into the DC the sender supplies, without a paint cycle.
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}
