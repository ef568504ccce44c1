#include <gtest/gtest.h>

#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/web/CF10ProfileView.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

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

// The font commands step the page's size along the size table and back to the default.
TEST(ProfileView, TheFontCommandsStepThePageSize) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Profile", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  auto* view = new CF10ProfileView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), frame, 59648));
  const int normal = view->GetFontSize();
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_GT(view->GetFontSize(), normal);
  view->SendMessage(WM_COMMAND, 6106, 0);
  view->SendMessage(WM_COMMAND, 6106, 0);
  EXPECT_LT(view->GetFontSize(), normal);
  view->SendMessage(WM_COMMAND, 6107, 0);
  EXPECT_EQ(view->GetFontSize(), CHtmlViewWnd::kDefaultFontSize);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
