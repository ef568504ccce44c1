/*
 * Turns the news sources into check trees and the marked trees back into id lists. A fill copies
 * the records into the caller's vector, gives each item a pointer to its record and then marks the
 * chosen ids; the Chosen functions follow those pointers to collect ids by item image. The vector
 * is thus shared by fill and read-back: resizing or freeing it while the tree has items leaves
 * their pointers dangling.
 */
#include "miratholm/layout/settings/sheets/news/NewsSourceTrees.h"

#include <cstring>

#include "miratholm/layout/settings/sheets/news/NewsTreeMarks.h"
#include "platform/controls/commctrl.h"

namespace news_tree {

void FillProviderTree(CTreeCtrl& tree, const CNewsSourceRecords& sources, std::vector<NewsProviderRecord>& records,
                      const CStringArray* chosen, bool ensureVisible) {
  // The old items go first, since they point into the vector that is about to be overwritten.
  tree.DeleteAllItems();
  // Sized once and not grown afterwards, so the addresses stored in the items stay valid.
  records.assign(static_cast<size_t>(sources.GetProviderCount()), NewsProviderRecord{});
  for (int i = 0; i < sources.GetProviderCount(); ++i) sources.GetProvider(i, &records[static_cast<size_t>(i)]);
  for (NewsProviderRecord& r : records) {
    HTREEITEM item = tree.InsertItem(r.name, 0, 0);
    tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&r));
    if (ensureVisible) tree.EnsureVisible(item);
    tree.SetCheck(item, FALSE);
  }
  if (chosen) MarkIds<NewsProviderRecord>(tree, *chosen);
}

void FillCategoryTree(CTreeCtrl& tree, const CNewsSourceRecords& sources, std::vector<NewsCategoryRecord>& records,
                      const CStringArray* chosen) {
  tree.DeleteAllItems();
  records.assign(static_cast<size_t>(sources.GetCategoryCount()), NewsCategoryRecord{});
  for (int i = 0; i < sources.GetCategoryCount(); ++i) sources.GetCategory(i, &records[static_cast<size_t>(i)]);
  auto add = [&tree](NewsCategoryRecord& r, HTREEITEM parent) {
    HTREEITEM item = tree.InsertItem(r.name, 0, 0, parent);
    tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(&r));
    tree.SetCheck(item, FALSE);
  };
  // All parents go in before any child, whatever the order of the records.
  for (NewsCategoryRecord& r : records) {
    if (r.parent[0] == '\0') add(r, TVI_ROOT);
  }
  // Children come grouped by their parents, in the parents' order: the search goes on from the
  // parent of the previous child, and once it has run past the last parent the rest stay at the top.
  HTREEITEM at = tree.GetRootItem();
  // With parents A, B, C and children of A, A, C, B, C, the third child moves the search past B to
  // C; the fourth runs off the end, so it and the fifth become top-level items.
  for (NewsCategoryRecord& r : records) {
    if (r.parent[0] == '\0') continue;
    while (at) {
      const auto* p = reinterpret_cast<const NewsCategoryRecord*>(tree.GetItemData(at));
      if (p && p->parent[0] == '\0' && std::strcmp(p->id, r.parent) == 0) break;
      at = tree.GetNextSiblingItem(at);
    }
    add(r, at ? at : TVI_ROOT);
  }
  // The tree never collapses: every parent shows its children.
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
    if (tree.GetChildItem(top)) tree.Expand(top, TVE_EXPAND);
  }
  if (!chosen) return;
  MarkIds<NewsCategoryRecord>(tree, *chosen);
  for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top)) {
    // Only a chosen parent is lowered to partly; a chosen child does not mark an unchosen parent.
    if (!tree.GetCheck(top)) continue;
    for (HTREEITEM child = tree.GetChildItem(top); child; child = tree.GetNextSiblingItem(child)) {
      if (!tree.GetCheck(child)) {
        Mark(tree, top, 2);
        break;
      }
    }
  }
}

void ChosenProviderIds(CTreeCtrl& tree, CStringArray& ids) {
  ids.RemoveAll();
  ForEachItem(tree, [&](HTREEITEM item) {
    const auto* r = reinterpret_cast<const NewsProviderRecord*>(tree.GetItemData(item));
    if (r && ImageOf(tree, item) == 1) ids.Add(r->id);
    return true;
  });
}

void ChosenCategoryIds(CTreeCtrl& tree, CStringArray& ids) {
  ids.RemoveAll();
  ForEachItem(tree, [&](HTREEITEM item) {
    const auto* r = reinterpret_cast<const NewsCategoryRecord*>(tree.GetItemData(item));
    const int image = ImageOf(tree, item);
    // Partly chosen parents are kept too: at the next fill the parent is marked in full and, as a
    // child is missing, lowered to 2 again.
    if (r && (image == 1 || image == 2)) ids.Add(r->id);
    return true;
  });
}

}  // namespace news_tree
