// A damaged or hand-made bookmark file: folders nested as deep as the file likes are read down to
// a depth the menus can show, never running the stack out, and the file stays usable.
#include <gtest/gtest.h>

#include <string>

#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/bookmark/BookmarkTestHost.h"

namespace {

using DamagedBookmarks = BookmarkFixture;

TEST_F(DamagedBookmarks, DeeplyNestedFoldersAreReadToTheirDepth) {
  std::string text = "<?xml version='1.0' encoding='big5' ?><BOOKMARK><CATEGORY Name='A'>";
  for (int i = 0; i < 100000; ++i) text += "<FOLDER Name='F'>";
  text += "<ITEM Text='Bottom' Url='http://h/'/>";
  for (int i = 0; i < 100000; ++i) text += "</FOLDER>";
  text += "<ITEM Text='Top' Url='http://h/t'/></CATEGORY></BOOKMARK>";
  WriteBookmarkFile(text.c_str());
  CBMCategoryArray model;
  LoadBookmarkCategories(model);
  ASSERT_EQ(model.size(), 1u);
  int depth = 0;
  const CBMChildren* level = &model[0].m_children;
  while (!level->empty() && (*level)[0]->m_nKind == kBMFolder) {
    level = &static_cast<CBMFolder*>((*level)[0].get())->m_children;
    ++depth;
  }
  EXPECT_EQ(depth, 32);
  EXPECT_TRUE(BookmarkTextExists("Top", 0));
  EXPECT_FALSE(BookmarkTextExists("Bottom", 0)) << "below the depth read";
}

}  // namespace
