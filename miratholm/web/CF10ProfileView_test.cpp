#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/web/CF10ProfileView.h"
#include "platform/mfc/CCmdUI.h"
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

struct EnabledProbe : CCmdUI {
  BOOL enabled = -1;
  void Enable(BOOL on) override { enabled = on; }
};

// A symbol-list notice loads the page anew only for list changes 2 and 3 (answering 1 for any
// change number, 0 for a text without one); other notices answer their kind. Adding the strip's
// symbol to a list is always offered; copy stays off.
TEST(ProfileView, SymbolListNoticesAndTheListCommand) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Profile", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
  auto* view = new CF10ProfileView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 380), frame, 59648));
  struct Notice {
    char head[72] = {};
    int32_t kind = 0;
    char text[256] = {};
  };
  const struct {
    WPARAM w;
    int kind;
    const char* text;
    LRESULT answer;
  } cases[] = {{3, 18, "2 L1", 1}, {3, 18, "7", 1}, {3, 18, "x", 0}, {3, 18, "", 3}, {3, 4, "2", 3}, {5, 18, "2", 5}};
  for (const auto& c : cases) {
    Notice n;
    n.kind = c.kind;
    std::strncpy(n.text, c.text, sizeof n.text - 1);
    EXPECT_EQ(view->SendMessage(0x46e, c.w, reinterpret_cast<LPARAM>(&n)), c.answer) << c.kind << " " << c.text;
  }
  for (UINT id : {6118u, 6113u}) {
    EnabledProbe ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    EXPECT_EQ(ui.enabled, id == 6118 ? TRUE : FALSE) << id;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
