// The gallery control: its items' layout in rows, their drawing and the click that chooses one.
#include "platform/xtp/CXTPControlGallery.h"

#include <algorithm>

#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPPaintManager.h"

// Places captioned items in rows inside the control's box, paints them and turns a click into a
// chosen item. GetItemRect alone works out the layout; drawing and hit testing both ask it item by
// item, so what is seen and what is clicked agree. No rectangle is cached, so a changed item or
// box counts from the next call. The control owns the collection and the collection owns the
// items, while m_pChosen merely points into it.
IMPLEMENT_DYNCREATE(CXTPControlGallery, CXTPControl)

namespace {

CXTPPaintManager* PaintManagerOf(const CXTPControl* c) {
  return c->GetParent() ? c->GetParent()->GetPaintManager() : CXTPPaintManager::XTPPaintManager();
}

}  // namespace

void CXTPControlGalleryItem::Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                                  BOOL bPressed, BOOL bChecked) {
  CXTPPaintManager* pm = pGallery ? PaintManagerOf(pGallery) : CXTPPaintManager::XTPPaintManager();
  CFont* old = pDC->SelectObject(pm->GetRegularFont());
  pDC->SetBkMode(TRANSPARENT);
  if (m_bLabel) {
    pDC->FillSolidRect(rcItem, pm->m_clrPopupGripper);
    CRect text = rcItem;
    text.left += 4;
    pDC->SetTextColor(pm->m_clrPopupText);
    pDC->DrawText(m_strCaption, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  } else {
    pm->DrawRectangle(pDC, rcItem, bSelected, bPressed, bEnabled, bChecked, FALSE, 1, 5);
    pDC->SetTextColor(bEnabled ? pm->m_clrPopupText : pm->m_clrDisabledText);
    pDC->DrawText(m_strCaption, rcItem, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
  pDC->SelectObject(old);
}

CXTPControlGalleryItems::~CXTPControlGalleryItems() {
  for (CXTPControlGalleryItem* item : m_items) delete item;
}

// A passed item has its id and caption overwritten, and the destructor deletes it, so it must come
// from new and be added only once.
CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(CXTPControlGalleryItem* pItem, int nId, LPCTSTR lpszCaption) {
  CXTPControlGalleryItem* item = pItem ? pItem : new CXTPControlGalleryItem;
  item->SetID(nId);
  item->SetCaption(lpszCaption);
  m_items.push_back(item);
  return item;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddLabel(LPCTSTR lpszCaption) {
  CXTPControlGalleryItem* item = AddItem(nullptr, 0, lpszCaption);
  item->m_bLabel = TRUE;
  return item;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < GetItemCount() ? m_items[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPControlGallery::CXTPControlGallery() { m_controlType = xtpControlGallery; }

CXTPControlGallery::~CXTPControlGallery() { delete m_pItems; }

// Handing in the current collection again must return early, or it would be deleted and then kept.
// The choice is cleared because it pointed into the deleted collection.
void CXTPControlGallery::SetItems(CXTPControlGalleryItems* pItems) {
  if (pItems == m_pItems) return;
  delete m_pItems;
  m_pItems = pItems;
  m_pChosen = nullptr;
}

CSize CXTPControlGallery::GetSize(CDC*) { return m_szControl; }

CRect CXTPControlGallery::GetItemRect(int nIndex) const {
  if (!m_pItems || nIndex < 0 || nIndex >= m_pItems->GetItemCount()) return CRect();
  const CRect box = GetRect();
  // The scroll bar's column at the right stays free of items.
  const int right = box.right - ::GetSystemMetrics(SM_CXHTHUMB);
  int x = box.left, y = box.top, rowHeight = 0;
  // Replays the layout from the first item, as each position depends on those before. With 83
  // usable pixels and items 20 by 20, four fit; the fifth would end at 100, so it starts the next
  // row, 20 lower.
  for (int i = 0; i <= nIndex; ++i) {
    const CXTPControlGalleryItem* item = m_pItems->GetItem(i);
    CSize sz = item->GetSize();
    // One missing dimension discards both: (50, 0) takes the whole default size.
    if (sz.cx <= 0 || sz.cy <= 0) sz = m_pItems->GetItemSize();
    if (item->IsLabel()) sz.cx = right - box.left;
    // A label, or an item that does not fit the row's rest, begins a row of its own.
    if (x > box.left && (item->IsLabel() || x + sz.cx > right)) {
      y += rowHeight;
      x = box.left;
      rowHeight = 0;
    }
    CRect rc(x, y, x + sz.cx, y + sz.cy);
    // An item that starts above the bottom keeps its full rectangle, even if it ends below; an
    // empty one makes Draw skip the item and hit testing miss it.
    if (i == nIndex) return rc.top >= box.bottom ? CRect() : rc;
    rowHeight = std::max<int>(rowHeight, static_cast<int>(sz.cy));
    x += sz.cx;
    if (item->IsLabel()) {
      y += rowHeight;
      x = box.left;
      rowHeight = 0;
    }
  }
  return CRect();
}

int CXTPControlGallery::HitTestItem(CPoint pt) const {
  for (int i = 0; m_pItems && i < m_pItems->GetItemCount(); ++i)
    if (GetItemRect(i).PtInRect(pt)) return i;
  return -1;
}

void CXTPControlGallery::Draw(CDC* pDC) {
  CXTPPaintManager* pm = PaintManagerOf(this);
  const CRect box = GetRect();
  pDC->FillSolidRect(box, pm->m_clrPopupFace);
  for (int i = 0; m_pItems && i < m_pItems->GetItemCount(); ++i) {
    const CRect rc = GetItemRect(i);
    if (rc.IsRectEmpty()) continue;
    CXTPControlGalleryItem* item = m_pItems->GetItem(i);
    const BOOL chosen = item == m_pChosen;
    // The qualified call bypasses virtual dispatch, so a derived item's own Draw does not run.
    if (m_pItems->m_bDrawByGallery)
      item->CXTPControlGalleryItem::Draw(pDC, this, rc, GetEnabled(), FALSE, FALSE, chosen);
    else
      item->Draw(pDC, this, rc, GetEnabled(), FALSE, FALSE, chosen);
  }
}

void CXTPControlGallery::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsCustomizeMode()) {
    CXTPControl::OnClick(bKeyboard, pt);
    return;
  }
  const int hit = HitTestItem(pt);
  // A miss gives -1, which GetItem turns into a null pointer.
  CXTPControlGalleryItem* item = m_pItems ? m_pItems->GetItem(hit) : nullptr;
  if (!item || item->IsLabel() || !GetEnabled()) return;
  // Set before executing, so that a command handler can read the new choice through GetChosenItem.
  m_pChosen = item;
  OnExecute();
}
