// The provider and category trees of the news settings: check boxes mirrored by item images
// (0 off, 1 on, 2 partly, for a parent with some children off), walked top-level first.
#pragma once

#include "platform/mfc/afxwin.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/CButton.h"
#include "platform/controls/commctrl.h"

namespace news_tree {

inline void Check(CButton& b, int on) { b.SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }
inline int Checked(CButton& b) { return b.GetCheck() == BST_CHECKED ? 1 : 0; }

inline int ImageOf(CTreeCtrl& tree, HTREEITEM item) {
  int image = 0, selected = 0;
  tree.GetItemImage(item, image, selected);
  return image;
}

inline void Mark(CTreeCtrl& tree, HTREEITEM item, int image) {
  tree.SetItemImage(item, image, image);
  tree.SetCheck(item, image != 0);
}

inline bool AnyTopChecked(CTreeCtrl& tree) {
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
    if (tree.GetCheck(top)) return true;
  }
  return false;
}

// Every item, top-level first and then its children, in order, while f answers true.
template <typename F>
void ForEachItem(CTreeCtrl& tree, F f) {
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
    if (!f(top)) return;
    for (HTREEITEM child = tree.GetChildItem(top); child; child = tree.GetNextSiblingItem(child)) {
      if (!f(child)) return;
    }
  }
}

// Marks the first item whose record id equals each id (letters without case); ids without an
// item are passed over.
template <typename Record>
void MarkIds(CTreeCtrl& tree, const CStringArray& ids) {
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    ForEachItem(tree, [&](HTREEITEM item) {
      const auto* r = reinterpret_cast<const Record*>(tree.GetItemData(item));
      if (!r || ids[i].CompareNoCase(r->id) != 0) return true;
      Mark(tree, item, 1);
      return false;
    });
  }
}

}  // namespace news_tree
