#include <gtest/gtest.h>

#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/web/CF10ProfileView.h"

namespace {

// The profile is offered for a symbol kind whose tick modes hold mode 27: the entry of the type
// and sub-type, else the type's first entry; a kind without an entry has no profile.
TEST(ProfileRight, TheKindsTickModesOfferTheProfile) {
  DocTestHost host;
  host.configXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Configuration>
<SymbolTickMode>
  <TickMode SymbolType="1">1,2,27</TickMode>
  <TickMode SymbolType="1" SubType="4">1,2</TickMode>
  <TickMode SymbolType="2">5,7</TickMode>
</SymbolTickMode>
</Configuration>)";
  ASSERT_TRUE(GetUserMenuConfig().Load());
  const struct {
    int type, subType;
    BOOL offered;
  } kinds[] = {{1, 0, TRUE}, {1, 4, FALSE}, {1, 9, TRUE}, {2, 0, FALSE}, {3, 0, FALSE}};
  for (const auto& k : kinds)
    EXPECT_EQ(CF10ProfileView::IsProfileOffered(k.type, k.subType), k.offered) << k.type << "/" << k.subType;
  host.configXml.clear();
  GetUserMenuConfig().Load();
}

}  // namespace
