/*
 * Checks how a pane behaves with no page or pane frame around it, and how it reaches the program
 * through the hosts and services installed for it. Tests of plain logic use panes on the stack
 * that never get a window; those that paint, create windows or send messages start the display
 * headless and shut it down at the end. The installed hosts, services and class table entries are
 * global and mostly refer to a test's local variables, so a test that installs one resets it as
 * its last steps.
 */
#include "miratholm/layout/CPaneWnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CKeptModeData.h"
#include "platform/display/display.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"

namespace {

struct SchemeHost : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

// Installed once per test; the trimming test changes displayMode between cases and the pane sees
// the new value at its next call.
struct ModeHost : ICommonHost {
  int displayMode = 1;
  int GetDisplayMode(CFrameMgr*) override { return displayMode; }
};

// The ids of the menu's items, 0 for a separator.
std::vector<UINT> Items(CMenu& menu) {
  std::vector<UINT> ids;
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(static_cast<int>(i)));
  return ids;
}

TEST(PaneModes, EveryModeHasAWindowClassAndAbsentSettingsAreKept) {
  // -1 and 17 lie just outside the valid modes 0..16. Mode 0 differs between the two tables: it
  // has a window class, as the loop below shows, but no settings class.
  EXPECT_EQ(GetPaneWndClass(-1), nullptr);
  EXPECT_EQ(GetPaneWndClass(17), nullptr);
  EXPECT_EQ(GetModeDataClass(0), nullptr);
  EXPECT_EQ(CreateModeData(0), nullptr);
  EXPECT_EQ(CreateModeData(17), nullptr);
  for (int mode = 0; mode < kPaneModeCount; ++mode) {
    CRuntimeClass* cls = GetPaneWndClass(mode);
    ASSERT_NE(cls, nullptr) << mode;
    EXPECT_TRUE(cls->IsDerivedFrom(RUNTIME_CLASS(CPaneWnd))) << mode;
  }
  // A named class takes the place of the placeholder.
  SetPaneWndClass(3, RUNTIME_CLASS(CPaneWnd));
  EXPECT_EQ(GetPaneWndClass(3), RUNTIME_CLASS(CPaneWnd));
  // NULL does not empty the entry, it brings the placeholder back. This also leaves the table
  // clean for the tests that follow.
  SetPaneWndClass(3, nullptr);
  EXPECT_EQ(GetPaneWndClass(3), RUNTIME_CLASS(CPlaceholderPaneWnd));

  // A mode without a settings class of its own still yields an object that remembers its mode, 7
  // here. The caller owns the object.
  std::unique_ptr<CModeData> settings(CreateModeData(7));
  ASSERT_NE(dynamic_cast<CKeptModeData*>(settings.get()), nullptr);
  EXPECT_EQ(settings->GetPaneMode(), 7);
}

TEST(PaneWnd, OutsideAFrameIsUnassignedAndReadyUntilClosing) {
  CPaneWnd pane;
  EXPECT_EQ(pane.GetModeDataSet(), nullptr);
  EXPECT_EQ(pane.GetMode(), 0);
  EXPECT_EQ(pane.GetActiveModeData(), nullptr);
  EXPECT_FALSE(pane.IsPageLocked());
  CString unassigned;
  unassigned.LoadString(kStrUnassignedTitle);
  EXPECT_STREQ(pane.GetDisplayTitle(TRUE).GetString(), unassigned.GetString());
  EXPECT_FALSE(pane.IsReady());
  pane.OnInitialUpdate();
  EXPECT_TRUE(pane.IsReady());
  // Closing outranks ready: IsReady answers FALSE from now on although OnInitialUpdate has already
  // run.
  pane.MarkClosing();
  EXPECT_FALSE(pane.IsReady());
  for (UINT message : {WM_CONTEXTMENU, WM_RBUTTONDOWN, WM_RBUTTONUP}) {
    // TRUE means the message is swallowed. A pane outside a page does this with right clicks and
    // context menus, while the key message below passes on to normal dispatch.
    MSG msg{};
    msg.message = message;
    EXPECT_TRUE(pane.PreTranslateMessage(&msg)) << message;
  }
  MSG key{};
  key.message = WM_KEYDOWN;
  EXPECT_FALSE(pane.PreTranslateMessage(&key));
  int scale = 0;
  // The scale is written even though the answer is FALSE, so a caller may use it either way.
  EXPECT_FALSE(pane.GetPrintScale(&scale));
  EXPECT_EQ(scale, 1);
  // The mode tool bar comes with the pane; its window only with the mode tools.
  ASSERT_NE(pane.GetToolBar(), nullptr);
  EXPECT_FALSE(pane.HasToolBar());
  // Without a frame, page view or document the pane's own steps do nothing.
  pane.ActivateFrame();
  pane.SetModifiedLevel(2, FALSE, FALSE);
  pane.RefreshFrameTabs();
  pane.EnableDrawingTools(TRUE);
  EXPECT_EQ(pane.GetToolMgr(), nullptr);
}

// Settings whose symbol is valid or not, and a pane in a given tab that may answer for itself.
struct SymbolSettings : CKeptModeData {
  BOOL valid;
  SymbolSettings(int mode, BOOL isValid) : CKeptModeData(mode), valid(isValid) {}
  BOOL IsSymbolValid() override { return valid; }
};
// Takes its tab's set from a field in place of the lookup through a pane frame, so a tab can be
// simulated without windows.
struct TabPane : CPaneWnd {
  CPaneModeSet* set = nullptr;
  int own = -1;  // -1: the pane leaves it to its settings
  CPaneModeSet* GetModeDataSet() override { return set; }
  BOOL QueryAcceptsSymbol(const CString*, BOOL* accepted) override {
    *accepted = own == 1;
    // The return value says whether the pane answers at all, and accepted holds the answer. With
    // own at 0 the pane refuses (TRUE, FALSE); at -1 it returns FALSE and the settings decide.
    return own >= 0;
  }
};

TEST(PaneWnd, ALinkedSymbolIsTakenWhereThePaneOrElseItsTabSettingsAcceptIt) {
  struct Case {
    bool inTab;
    int mode;  // 0: the tab has no active settings
    BOOL valid;
    int own;
    BOOL accepted;
  };
  const CString symbol = "2330.TW";
  // The last two cases set the pane against its settings: a pane's 0 beats valid settings, and its
  // 1 beats invalid ones.
  for (const Case& c : {Case{false, 0, TRUE, -1, FALSE}, Case{true, 0, TRUE, -1, FALSE}, Case{true, 4, TRUE, -1, TRUE},
                        Case{true, 4, FALSE, -1, FALSE}, Case{true, 4, TRUE, 0, FALSE}, Case{true, 4, FALSE, 1, TRUE}}) {
    CPaneModeSet set;
    // The settings are always stored under mode 4, so a case with mode 0 has them in the set but
    // not active, and the symbol is refused.
    set.AddModeData(new SymbolSettings(4, c.valid), 4);
    set.SetMode(c.mode);
    TabPane pane;
    pane.set = c.inTab ? &set : nullptr;
    pane.own = c.own;
    EXPECT_EQ(pane.AcceptsSymbol(&symbol), c.accepted) << c.inTab << c.mode << c.valid << c.own;
  }
}

TEST(PaneWnd, TrimsLayoutCommandsInDisplayModeOne) {
  ModeHost host;
  SetCommonHost(&host);
  // In the first case 6113 has no separator before it and goes alone, leaving 0, 6124, 0; then
  // 6124 stands between two separators and takes the one after it, leaving a single 0. The third
  // case shows that one occurrence of a repeated id is removed, not both. Display mode 2 leaves
  // the menu as it was.
  const struct {
    std::vector<UINT> menu;
    int displayMode;
    std::vector<UINT> left;
  } cases[] = {
      {{6113, 0, 6124, 0}, 1, {0}},
      {{1, 0, 6114, 0, 2}, 1, {1, 0, 2}},
      {{6116, 6116, 3}, 1, {6116, 3}},
      {{6113, 0, 6124, 0}, 2, {6113, 0, 6124, 0}},
  };
  for (const auto& c : cases) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (UINT id : c.menu) menu.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, id ? "item" : nullptr);
    host.displayMode = c.displayMode;
    CPaneWnd pane;
    pane.TrimContextMenu(&menu);
    EXPECT_EQ(Items(menu), c.left) << c.menu.size() << " items, display mode " << c.displayMode;
  }
  SetCommonHost(nullptr);
}

TEST(PlaceholderPane, FillsItselfWithTheSchemesColourTwenty) {
  char arg0[] = "pane_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  SchemeHost host;
  SetPaintHost(&host);
  auto* pane = new CPlaceholderPaneWnd;  // deletes itself with its window
  ASSERT_TRUE(pane->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr));
  painttest::Canvas canvas(60, 40);
  pane->Paint(canvas.dc(), 1);
  // The canvas has the pane's size, so all 2400 pixels must carry the colour; a margin left
  // unpainted would lower the count.
  EXPECT_EQ(canvas.Count(host.scheme.GetColor(20), RECT{0, 0, 60, 40}), 60 * 40);
  pane->DestroyWindow();
  SetPaintHost(nullptr);
  DisplayShutdown();
}

TEST(PaneWnd, EveryPaneHearsTheStockManagerFromCreationToDestruction) {
  char arg0[] = "pane_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  std::vector<std::pair<HWND, BOOL>> told;
  PaneProgramServices services;
  services.stockNotify = [&told](HWND pane, BOOL add) { told.emplace_back(pane, add); };
  // Must come before CreateEx, because the registration is sent while the window is being created.
  SetPaneProgramServices(services);
  // Registered once its window exists, unregistered as the window goes.
  auto* pane = new CPlaceholderPaneWnd;  // deletes itself with its window
  ASSERT_TRUE(pane->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr));
  // Kept in a local because the pane object is gone after DestroyWindow, and the second notice is
  // compared with the same handle.
  const HWND hwnd = pane->GetSafeHwnd();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(hwnd, TRUE));
  pane->DestroyWindow();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], std::make_pair(hwnd, FALSE));
  SetPaneProgramServices(PaneProgramServices());
  DisplayShutdown();
}

// A window that counts the cancels it is sent.
struct CancelCounter : CWnd {
  int cancels = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CANCELMODE) ++cancels;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// While a drawing tool is current for the pane's tool pane, the pane wants the key messages;
// a cancelled mode reaches the tool pane.
TEST(PaneWnd, TheToolPaneTakesKeysWhileADrawingToolIsCurrentAndHearsACancel) {
  char arg0[] = "pane_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  auto* pane = new CPlaceholderPaneWnd;  // deletes itself with its window
  ASSERT_TRUE(pane->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr));
  CancelCounter chart;
  // The chart is a real child of the pane throughout, yet it hears a cancel only while the
  // toolPane service names it.
  ASSERT_TRUE(chart.Create(AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), pane, 1));
  const auto wants = [pane](UINT message) {
    MSG msg{};
    msg.message = message;
    return pane->WantsKey(&msg);
  };
  EXPECT_EQ(pane->GetToolPane(), nullptr) << "nothing installed";
  EXPECT_FALSE(wants(WM_CHAR));
  pane->SendMessage(WM_CANCELMODE);
  EXPECT_EQ(chart.cancels, 0);

  CWnd* toolPane = nullptr;
  int toolType = -1;
  PaneToolServices services;
  // Both services read the locals by reference, so a case changes the variables without installing
  // anything again.
  services.toolPane = [&toolPane](CPaneWnd*) { return toolPane; };
  services.currentToolType = [&toolType](CPaneWnd*) { return toolType; };
  SetPaneToolServices(services);
  // A key is wanted when three things hold: a tool pane exists, the tool type is above 0, and the
  // message is key down, key up or character. The first row fails on the pane alone despite type
  // 5; the last fails on the message alone despite type 13.
  const struct {
    CWnd* toolPane;
    int type;
    UINT message;
    BOOL wanted;
  } cases[] = {
      {nullptr, 5, WM_CHAR, FALSE},         // no tool pane
      {&chart, -1, WM_CHAR, FALSE},         // no tool manager
      {&chart, 0, WM_KEYDOWN, FALSE},       // no drawing tool current
      {&chart, 5, WM_KEYDOWN, TRUE},        {&chart, 5, WM_KEYUP, TRUE}, {&chart, 5, WM_CHAR, TRUE},
      {&chart, 5, WM_DEADCHAR, FALSE},      {&chart, 5, WM_SYSKEYDOWN, FALSE},
      {&chart, 13, WM_LBUTTONDOWN, FALSE},
  };
  for (const auto& c : cases) {
    toolPane = c.toolPane;
    toolType = c.type;
    EXPECT_EQ(wants(c.message), c.wanted) << c.type << " " << c.message;
  }
  // The last case left a tool pane and type 13 in place, so this FALSE comes from the missing
  // message itself.
  EXPECT_FALSE(pane->WantsKey(nullptr));
  toolPane = &chart;
  pane->SendMessage(WM_CANCELMODE);
  EXPECT_EQ(chart.cancels, 1);
  toolPane = nullptr;
  pane->SendMessage(WM_CANCELMODE);
  EXPECT_EQ(chart.cancels, 1) << "no tool pane, nothing forwarded";
  // Empty services go in before the locals that the lambdas refer to leave scope.
  SetPaneToolServices(PaneToolServices());
  pane->DestroyWindow();
  DisplayShutdown();
}

}  // namespace
