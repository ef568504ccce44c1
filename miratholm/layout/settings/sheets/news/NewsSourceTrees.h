// The provider and category trees both news settings windows fill from the news sources and
// read back: items point into the record buffers the caller keeps for as long as the tree shows
// them. UI thread only.
#pragma once
#include <vector>

#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CTreeCtrl.h"

namespace news_tree {

// The providers as top-level items, all unchecked, then the chosen ids (when given) marked.
// ensureVisible scrolls each new item into view.
void FillProviderTree(CTreeCtrl& tree, const CNewsSourceRecords& sources, std::vector<NewsProviderRecord>& records,
                      const CStringArray* chosen, bool ensureVisible);
// The top-level categories, then each child under its parent, every parent expanded; with chosen
// ids, those are marked and a chosen parent with a child left out shows as partly chosen.
void FillCategoryTree(CTreeCtrl& tree, const CNewsSourceRecords& sources, std::vector<NewsCategoryRecord>& records,
                      const CStringArray* chosen);
// The ids of the fully chosen providers, in tree order (ids is emptied first).
void ChosenProviderIds(CTreeCtrl& tree, CStringArray& ids);
// The ids of the chosen and partly chosen categories, in tree order (ids is emptied first).
void ChosenCategoryIds(CTreeCtrl& tree, CStringArray& ids);

}  // namespace news_tree
