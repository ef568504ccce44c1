// The login server's configuration document is the server's to write: popups nested as deep as
// it likes are read to a depth a menu can show, never running the stack out.
#include <gtest/gtest.h>

#include <string>

#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/DocTestHost.h"

namespace {

TEST(MenuConfigFuzz, DeeplyNestedPopupsAreReadToTheirDepth) {
  std::string xml = "<Configuration><TopMenu><Menu ID=\"0\" name=\"Quote\">";
  for (int i = 0; i < 100000; ++i) xml += "<PopupMenu Text=\"P\">";
  xml += "<MenuItem Text=\"Deep\" Url=\"page://x\"/>";
  for (int i = 0; i < 100000; ++i) xml += "</PopupMenu>";
  xml += "<MenuItem Text=\"Top\" Url=\"page://y\"/></Menu></TopMenu></Configuration>";
  DocTestHost host;
  host.configXml = xml;
  CUserMenuConfig config;
  ASSERT_TRUE(config.Load());
  ASSERT_EQ(config.GetTopMenuCount(), 1);
  CMenuItemRecord* level = config.GetTopMenu(0);
  ASSERT_EQ(level->GetChildCount(), 2) << "the popup, then the item after it";
  int depth = 0;
  while (level->GetChildCount() > 0 && level->GetChild(0)->GetChildCount() > 0) {
    level = level->GetChild(0);
    ++depth;
  }
  EXPECT_EQ(depth, 15) << "sixteen popups deep, the deepest left empty";
}

}  // namespace
