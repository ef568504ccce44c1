/*
 * Mouse clicks and the space bar both run through Toggle, which settles the item, its direct
 * children and its parent and then tells the parent window. The image is the leading state and the
 * tree's own check flag is derived from it: images 1 and 2 both count as checked. The base class
 * handles the same input after Toggle, so the handlers write the check flag again afterwards.
 */
#include "miratholm/common/controls/CDlgTreeCtrl.h"

BEGIN_MESSAGE_MAP(CDlgTreeCtrl, CTreeCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

CDlgTreeCtrl::~CDlgTreeCtrl() { m_images.DeleteImageList(); }

BOOL CDlgTreeCtrl::PreCreateWindow(CREATESTRUCT& cs) {
  BOOL ok = CTreeCtrl::PreCreateWindow(cs);
  cs.style |= TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
  return ok;
}

void CDlgTreeCtrl::LoadImages() {
  // Dropping the old list first lets this run more than once; the list stays owned by this object,
  // whose destructor deletes it.
  m_images.DeleteImageList();
  if (m_images.Create(IDB_DLGTREE_CHECKS, 11, 3, RGB(255, 255, 255))) SetImageList(&m_images, TVSIL_NORMAL);
}

int CDlgTreeCtrl::ImageOf(HTREEITEM item) {
  int image = 0, selected = 0;
  GetItemImage(item, image, selected);
  return image;
}

void CDlgTreeCtrl::SetState(HTREEITEM item, int image) {
  // Normal and selected image are the same, so selecting an item does not change its mark.
  SetItemImage(item, image, image);
  SetCheck(item, image != 0);
}

// The tree's own handling of a space or a state-icon click flips the check box once more; the
// image is what the user chose, so the check state follows it again.
void CDlgTreeCtrl::KeepCheckWithImage(HTREEITEM item) { SetCheck(item, ImageOf(item) != 0); }

void CDlgTreeCtrl::ResetChecks(int image) {
  for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top)) {
    SetItemImage(top, image, image);
    SetCheck(top, FALSE);
    for (HTREEITEM child = GetChildItem(top); child != nullptr; child = GetNextSiblingItem(child)) {
      SetItemImage(child, image, image);
      SetCheck(child, FALSE);
    }
  }
}

void CDlgTreeCtrl::Toggle(HTREEITEM item) {
  if (item == nullptr) return;
  // Only image 0 turns into 1; a partly checked item (2) goes to 0, and its children with it.
  const int now = ImageOf(item) == 0 ? 1 : 0;
  SetState(item, now);
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) SetState(child, now);
  if (HTREEITEM parent = GetParentItem(item)) {
    int count = 0, checked = 0;
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
      ++count;
      checked += GetCheck(child) ? 1 : 0;
    }
    // One of two children checked gives 2, both give 1, none gives 0.
    SetState(parent, checked == 0 ? 0 : checked == count ? 1 : 2);
  }
  BOOL any = FALSE;
  // A partly checked top-level item counts too, since SetState sets its check flag.
  for (HTREEITEM top = GetRootItem(); top != nullptr && !any; top = GetNextSiblingItem(top)) any = GetCheck(top);
  if (CWnd* owner = GetParent()) owner->SendMessage(WM_LBUTTONDOWN, static_cast<WPARAM>(GetDlgCtrlID()), any);
}

void CDlgTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  UINT flags = 0;
  HTREEITEM item = HitTest(point, &flags);
  // Clicks elsewhere, such as on the expand button, go straight to the base class.
  if (item != nullptr && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0) {
    Toggle(item);
    CTreeCtrl::OnLButtonDown(nFlags, point);
    KeepCheckWithImage(item);
    return;
  }
  CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CDlgTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  HTREEITEM item = nChar == VK_SPACE ? GetSelectedItem() : nullptr;
  if (item != nullptr) Toggle(item);
  CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
  if (item != nullptr) KeepCheckWithImage(item);
}

void CDlgTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) { CTreeCtrl::OnLButtonDblClk(nFlags, point); }

void CDlgTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
  // A nonzero result refuses the change: an expanded item is about to collapse, a collapsed one
  // may open.
  auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
  *pResult = (GetItemState(tv->itemNew.hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}
