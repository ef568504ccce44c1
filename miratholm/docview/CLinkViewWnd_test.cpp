// The symbol-group link view: its URL's parts, the text a click hands to the main frame, and
// an unknown group shown as the default title without items.
#include "miratholm/docview/CLinkViewWnd.h"

#include <gtest/gtest.h>

#include "miratholm/docview/CgoxDoc.h"
#include "platform/user/user_testutil.h"

namespace {

TEST(LinkViewQueryParts, TheUrlNamesGroupLinkTypeColumnsAndSuffix) {
  const struct {
    const char* query;
    bool ok;
    int list, link, columns;
    const char *group, *suffix, *handed;
  } cases[] = {
      {"1,Name?0", true, 1, 0, 4, "Name", "", "1,Name,CODE"},
      {"1,Name?0,3;X", true, 1, 0, 3, "Name", ";X", "1,Name,CODE;X"},
      {"2,Tech?6", true, 2, 6, 4, "Tech", "", "3,Tech,CODE"},
      {"1,Name", false, 1, 0, 4, "", "", ""},
      {"?0", false, 1, 0, 4, "", "", ""},
      {"1,Name?;X", false, 1, 0, 4, "", "", ""},
      {"Name?0", false, 1, 0, 4, "", "", ""},
  };
  for (const auto& c : cases) {
    LinkViewQuery q;
    EXPECT_EQ(ParseLinkViewQuery(c.query, q) != FALSE, c.ok) << c.query;
    if (!c.ok) continue;
    EXPECT_EQ(q.nListType, c.list) << c.query;
    EXPECT_EQ(q.nLinkType, c.link) << c.query;
    EXPECT_EQ(q.nColumns, c.columns) << c.query;
    EXPECT_EQ(q.strGroup, c.group) << c.query;
    EXPECT_EQ(q.strSuffix, c.suffix) << c.query;
    EXPECT_EQ(FormatLinkViewText(q, "CODE"), c.handed) << c.query;
  }
}

class LinkView : public usertest::UserTest {};

TEST_F(LinkView, ModuleFourIsTheLinkViewAndAnUnknownGroupShowsNoItems) {
  EXPECT_EQ(GetModuleViewClass(4), RUNTIME_CLASS(CLinkViewWnd));
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  auto* view = new CLinkViewWnd;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1));
  EXPECT_EQ(view->GetPanel().GetCount(), 0);
  EXPECT_EQ(view->OpenItem(0), "");
  EXPECT_EQ(view->GetQuery().nColumns, 4);
  top.DestroyWindow();
}

}  // namespace
