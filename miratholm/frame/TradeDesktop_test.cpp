// The trade desktop of a main frame: its trade view over the active trade service's layout, the
// group toolbar made from the layout's groups, choosing groups by button command and message,
// and the bars of the page desktops given back on leaving.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CLombView.h"
#include "miratholm/docview/CTradeGroup.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/trade/CViewBase.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/user/user_testutil.h"

namespace {

class CGroupTestView : public CViewBase {
  DECLARE_DYNCREATE(CGroupTestView)
};
IMPLEMENT_DYNCREATE(CGroupTestView, CViewBase)

// The trade library's layout of one trade service.
class CLayoutHost : public ITradeLayoutHost {
 public:
  CString GetLayoutXML(DWORD, const CString& id) override { return id == "TS7" ? layout : CString(); }
  CString GetMenuXML(DWORD, const CString&) override { return "<TradeMenu/>"; }
  std::vector<CString> GetTradeServiceIds() override { return {"TS7"}; }
  CString layout =
      "<GroupDocs><InitDoc>508</InitDoc><TradeBar/>"
      "<GroupDoc><ID>501</ID><Description>Stock</Description><Tips>Stock orders</Tips><ViewCount>2</ViewCount>"
      "<OrderView>501,1</OrderView><QueryView>508,2</QueryView>"
      "<View-0 Class=\"CGroupTestView\" Description=\"Order\"/><View-1 Class=\"CGroupTestView\" Description=\"Fills\"/>"
      "</GroupDoc>"
      "<GroupDoc><ID>508</ID><Description>Query</Description><ViewCount>3</ViewCount>"
      "<View-0 Class=\"CGroupTestView\" Description=\"A\"/><View-1 Class=\"CGroupTestView\" Description=\"B\"/>"
      "<View-2 Class=\"CGroupTestView\" Description=\"C\"/></GroupDoc>"
      "<GroupDoc><ID>777</ID><Description>Not a group</Description></GroupDoc>"
      "</GroupDocs>";
};

class TradeDesktopTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetTradeLayoutHost(&host_);
  }
  void TearDown() override {
    SetTradeLayoutHost(nullptr);
    GetTradeGroupRegistry()->Clear();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost paint_;
  CLayoutHost host_;
};

TEST_F(TradeDesktopTest, GroupButtonsChooseTheGroupsAndThePageDesktopsGetTheirBarsBack) {
  CMainFrameInit init;
  init.frameIndex = 8;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  CLombView* view = frame->GetTradeView();
  ASSERT_NE(view, nullptr) << "the trade desktop's view is made with the frame";
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  EXPECT_EQ(std::string(frame->GetActiveTradePaneKey()), "TS7");
  EXPECT_NE(frame->FindTradePaneObject(""), nullptr);
  EXPECT_EQ(frame->FindTradePaneObject("TS1"), nullptr);
  // The desktops' frames lie on top of each other: each clips the ones above it when it paints.
  for (int id : {0, 1, static_cast<int>(kTradeDesktopId)}) {
    ASSERT_NE(frame->FindDesktopFrame(id), nullptr) << id;
    EXPECT_TRUE(frame->FindDesktopFrame(id)->GetStyle() & WS_CLIPSIBLINGS) << id;
  }

  // Entering: the layout's first group ("InitDoc"), the group buttons and the menu bar only.
  frame->SendMessage(WM_COMMAND, kCmdShowTradeDesktop, 0);
  usertest::Pump();
  EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId);
  EXPECT_EQ(frame->GetMainStatusBar()->GetSelectedDesktopId(), kTradeDesktopId);
  EXPECT_EQ(view->m_nTradeType, 8);
  EXPECT_EQ(view->GetTabCount(), 3);
  CXTPToolBar* groups = frame->GetGroupToolBar();
  ASSERT_NE(groups, nullptr);
  EXPECT_TRUE(groups->IsVisible());
  ASSERT_EQ(groups->GetControlCount(), 2) << "only ids 500-514 are groups";
  EXPECT_EQ(groups->GetControl(0)->GetID(), 501);
  EXPECT_EQ(std::string(groups->GetControl(0)->GetCaption()), "Stock");
  EXPECT_EQ(std::string(groups->GetControl(0)->GetTooltip()), "Stock orders");
  EXPECT_EQ(std::string(groups->GetControl(1)->GetCaption()), "Query");
  EXPECT_FALSE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_TRUE(frame->GetCommandBars()->GetMenuBar()->IsVisible());

  // A group button's command, then the select message with its tab.
  frame->SendMessage(WM_COMMAND, 501, 0);
  EXPECT_EQ(view->m_nTradeType, 1);
  EXPECT_EQ(view->GetTabCount(), 2);
  EXPECT_EQ(frame->SelectTradeGroup(501), 0) << "the group shown already";
  EXPECT_EQ(frame->SelectTradeGroup(509), 0) << "a group the layout lacks";
  EXPECT_EQ(view->m_nTradeType, 1);
  frame->SendMessage(kMsgSelectTradeGroup, 508, 2);
  usertest::Pump();
  EXPECT_EQ(view->m_nTradeType, 8);
  EXPECT_EQ(view->GetSelectedTab(), 2);
  EXPECT_TRUE(frame->ShowTradeGroupTab(1, 1));
  EXPECT_EQ(view->m_nTradeType, 1);
  EXPECT_EQ(view->GetSelectedTab(), 1);

  // Leaving: the page desktop's bars come back, the group buttons go.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  EXPECT_TRUE(frame->GetSymbolToolBar()->IsVisible());
  EXPECT_FALSE(frame->GetGroupToolBar()->IsVisible());
  // Back on the trade desktop the group shown stays.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  EXPECT_EQ(view->m_nTradeType, 1);

  // Trade links from other windows: each shows the trade desktop first, then what it names.
  const struct {
    const char* link;
    int group, tab;
  } links[] = {
      {"M:TS7:508,0", 8, 0},
      {"F:TS7:1:0", 1, 1},       // an order of group 1: the group's OrderView place
      {"Q:TS7:1:0::1", 8, 2},    // a query: the QueryView place
      {"M:TS1:501,0", 8, 2},     // another service's link shows nothing else
      {"M:TS7", 8, 2},           // too few fields
  };
  for (const auto& l : links) {
    frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
    frame->RunTradeLink(l.link);
    usertest::Pump();
    EXPECT_EQ(frame->GetActiveDesktopID(), kTradeDesktopId) << l.link;
    EXPECT_EQ(view->m_nTradeType, l.group) << l.link;
    EXPECT_EQ(view->GetSelectedTab(), l.tab) << l.link;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// The help pane: 6255 docks the explorer at the frame's left beside the page and takes it away;
// the trade desktop hides it and gives it back on leaving.
TEST_F(TradeDesktopTest, TheHelpPaneDocksBesideThePageAndStepsAsideForTheTradeDesktop) {
  CMainFrameInit init;
  init.frameIndex = 8;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  ASSERT_NE(frame->GetHelpPaneManager(), nullptr);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  CRect before, after;
  ::GetWindowRect(frame->m_hWndMDIClient, &before);
  frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
  usertest::Pump();
  ASSERT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  ::GetWindowRect(frame->m_hWndMDIClient, &after);
  EXPECT_LT(after.Width(), before.Width()) << "the page gives the pane room";
  EXPECT_GT(after.left, before.left);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(h, (std::string(keep) + "/frame_help_pane.png").c_str()));
  }

  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  EXPECT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  // A page opened later keeps it; the command takes it away.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 1, 0);
  EXPECT_TRUE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->SendMessage(WM_COMMAND, kCmdToggleHelpPane, 0);
  EXPECT_FALSE(frame->IsHelpPaneShown(kHelpPaneId));
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
