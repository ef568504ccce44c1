// The session's tray icons: connection states (icon, animation, tooltip, balloon, what the
// session is told), the trade icon's fill notice, the clicks and the session menu's command.
#include "miratholm/notify/SessionTray.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/resstrings.h"

namespace {

// Expected texts come from the same string table the tray reads, so the tests do not depend on the
// wording.
CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The session window: records the menu's command and 1463; picks the menu's first item by keys.
class CSessionWnd : public CWnd {
 public:
  std::vector<UINT> commands;
  int menuRequests = 0;
  bool fed = false;
  // Each message still goes on to CWnd after it is noted, so the window behaves as usual.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SHOW_TRAY_MENU) ++menuRequests;
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    // The idle message arrives while the menu waits for input inside TrackPopupMenu, which blocks
    // the test body, so the keys have to be fed from here. Down selects the first item and Return
    // picks it; fed keeps this to one menu.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !fed) {
      fed = true;
      HeadlessKeyPress(VK_DOWN);
      HeadlessKeyPress(VK_RETURN);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Gives each test a real hidden session window and a tray with both icons. Hooks that are not set
// here stay empty, so the tests also run through the tray's checks for unset ones.
class TrayTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    char arg0[] = "tray_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    // The window must exist before CreateTrayIcons, which takes its handle as the parent and as
    // the target of posted messages.
    ASSERT_TRUE(session.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    auto& h = tray.m_hooks;
    h.commLog = [this](int kind, const CString& text) { logs.push_back(std::to_string(kind) + ":" + (LPCTSTR)text); };
    h.startScheduler = [this] { ++schedulerStarts; };
    h.saveUserSettings = [this] { ++saves; };
    h.stopScheduler = [this] { ++schedulerStops; };
    h.tellLoginServer = [this](const CString& t) { told.push_back((LPCTSTR)t); };
    h.anyFrameDisabled = [this] { return disabled ? TRUE : FALSE; };
    // A fixed state 1 means that a stopped flash must end on IDI_TRADE_STATE1.
    h.tradeConnectionState = [] { return 1; };
    ASSERT_TRUE(tray.CreateTrayIcons(session.GetSafeHwnd(), TRUE));
  }
  void TearDown() override {
    // The icons go while their parent window still exists, and the pump handles what is left in
    // the queue before the display shuts down.
    tray.HideIcons();
    session.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  // Declared before tray, so it is destroyed after it.
  CSessionWnd session;
  CSessionTray tray;
  std::vector<std::string> logs, told;
  int schedulerStarts = 0, schedulerStops = 0, saves = 0;
  bool disabled = false;
};

// Walks through states 1, 3, 5 and 0 in one run, because each step checks what the one before left
// behind, such as the balloon of state 1 being gone in state 3.
TEST_F(TrayTest, ConnectionStatesSetTheSessionIcon) {
  CSessionTrayIcon& icon = tray.SessionIcon();
  EXPECT_TRUE(icon.IsIconShown());
  EXPECT_EQ(icon.IconId(), static_cast<UINT>(IDI_SESSION_STATE0));
  EXPECT_TRUE(tray.TradeIcon().GetSafeHwnd() != nullptr);  // the edition tag makes it at once

  tray.SetConnStateIcon(1, "connecting");
  EXPECT_TRUE(icon.IsNoticeAnimating());
  EXPECT_EQ(icon.GetBalloonText(), S(57344) + " - " + S(37375));
  tray.SetConnStateIcon(3, "in");
  EXPECT_FALSE(icon.IsNoticeAnimating());
  EXPECT_EQ(icon.IconId(), static_cast<UINT>(IDI_SESSION_CONNECTED));
  EXPECT_TRUE(icon.GetBalloonText().IsEmpty());
  EXPECT_EQ(icon.GetTooltipText(), S(57344) + " - " + S(37379));
  EXPECT_EQ(schedulerStarts, 1);
  EXPECT_EQ(saves, 1) << "connected: the settings are saved";
  // State 5: the tooltip and the login server only.
  tray.SetConnStateIcon(5, "slow");
  EXPECT_EQ(icon.IconId(), static_cast<UINT>(IDI_SESSION_CONNECTED));
  EXPECT_EQ(icon.GetTooltipText(), S(57344) + " - " + S(37377));
  tray.SetConnStateIcon(0, "gone");
  EXPECT_EQ(icon.IconId(), static_cast<UINT>(IDI_SESSION_STATE0));
  EXPECT_EQ(schedulerStops, 1);
  const std::string down = std::string(S(37374));
  // Only state 0 logs in this sequence, once for each of the two kinds.
  EXPECT_EQ(logs, (std::vector<std::string>{"0:" + down, "1:" + down}));
  EXPECT_EQ(told, (std::vector<std::string>{"1 connecting", "3 in", "5 slow", "0 gone"}));
  // 6 is the first value past the known states.
  EXPECT_TRUE(tray.GetConnStateText(6).IsEmpty());
}

// One tray is carried through all steps, so the counts add up: menuRequests stays 0 until the
// right click that nothing intercepts, and is still 1 after the mini window takes a click.
TEST_F(TrayTest, FillNoticeFlashesUntilTheNextClickWhichThenOpensTheMenu) {
  ActReport order;
  order.flags = ACT_ORDER;
  order.symbolName = "TSMC";
  tray.OnOrderNotice(&order);  // an order report: no notice
  EXPECT_FALSE(tray.TradeIcon().IsNoticeAnimating());
  order.flags = ACT_FILL;
  tray.OnOrderNotice(&order);
  EXPECT_TRUE(tray.TradeIcon().IsNoticeAnimating());
  EXPECT_NE(tray.TradeIcon().GetBalloonText().Find("TSMC"), -1);

  // This click ends in StopTradeNoticeIfAnimating, so nothing is posted and the pump finds no menu
  // request.
  EXPECT_EQ(tray.OnTrayNotify(WM_LBUTTONUP), 1);  // stops the flashing only
  HeadlessPump();
  EXPECT_FALSE(tray.TradeIcon().IsNoticeAnimating());
  EXPECT_EQ(tray.TradeIcon().IconId(), static_cast<UINT>(IDI_TRADE_STATE1));
  EXPECT_EQ(session.menuRequests, 0);
  disabled = true;  // a modal dialog is up: nothing
  EXPECT_EQ(tray.OnTrayNotify(WM_RBUTTONUP), 1);
  HeadlessPump();
  EXPECT_EQ(session.menuRequests, 0);
  disabled = false;
  // The double click counts as handled and the mouse move does not, yet neither posts a request;
  // the right button release alone brings the count to 1.
  EXPECT_EQ(tray.OnTrayNotify(WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(tray.OnTrayNotify(WM_MOUSEMOVE), 0);
  EXPECT_EQ(tray.OnTrayNotify(WM_RBUTTONUP), 1);
  HeadlessPump();
  EXPECT_EQ(session.menuRequests, 1);
  // In the mini view with the mini window shown a click brings that window back instead.
  int restores = 0;
  tray.m_hooks.restoreMiniWindow = [&restores]() -> BOOL {
    ++restores;
    return TRUE;
  };
  EXPECT_EQ(tray.OnTrayNotify(WM_LBUTTONUP), 1);
  HeadlessPump();
  EXPECT_EQ(restores, 1);
  EXPECT_EQ(session.menuRequests, 1);
  // The lambda refers to the local restores, which ends with this function while tray lives on in
  // the fixture.
  tray.m_hooks.restoreMiniWindow = nullptr;

  // The session menu: its first command reaches the session window.
  HMENU menu = tray.SessionMenu();
  ASSERT_NE(menu, nullptr);
  const UINT first = GetMenuItemID(menu, 0);
  // Returns once the fed keys have closed the menu; the command is then collected by the pump.
  tray.OnShowTrayMenu();
  HeadlessPump();
  EXPECT_EQ(session.commands, std::vector<UINT>{first});

  tray.SetTradeIconState(2, "trade service lost");
  EXPECT_EQ(tray.TradeIcon().IconId(), static_cast<UINT>(IDI_TRADE_OTHER));
  EXPECT_EQ(tray.TradeIcon().GetBalloonText(), CString("trade service lost"));
  // State 0 changes icon and tooltip without a new balloon, so only the icon is checked.
  tray.SetTradeIconState(0, "trade service up");
  EXPECT_EQ(tray.TradeIcon().IconId(), static_cast<UINT>(IDI_TRADE_STATE0));
}

}  // namespace
