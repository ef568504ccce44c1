// The quote pane's settings as the pane reads them.
#include <gtest/gtest.h>

#include "miratholm/quotepane/QuotePaneTestRig.h"

namespace {

using namespace quotepane_test;

TEST_F(QuotePaneTest, AUserListThatIsGoneGivesWayToTheDefaultList) {
  TestPane* pane = Open(LISTID_USER, "ID_404");
  EXPECT_EQ(kSymbols, pane->GetRowCount());
  EXPECT_STREQ("ID_1", pane->settings.GetListID(FALSE)->GetID().GetString());
}

}  // namespace
