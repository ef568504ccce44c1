// The main frame's toolbar controls through a real frame: split buttons opened by a click on their
// arrow list what they stand for (the page history, the delivered top menus, the pane modes, the
// common pages, the colour styles) and a choice does it; the function toolbars' show-and-hide
// commands, kept with the bar state; keys of the frame's accelerator table; the favourites and
// the user ids of the active trade service.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CTradeLayoutDoc.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/DemoLogin_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/user/menu.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/accel.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "miratholm/layout/PaneModeTestGuard.h"

namespace {

using panemodetest::PaneMode;

// A click on a point of the screen, and what the drop-down it opens shows: the items of its first
// level are read when the menu loop first waits, then item `choose` is clicked (-1: Escape).
class DropDownWatch {
 public:
  explicit DropDownWatch(HWND frame) : frame_(frame) {
    t_watch = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~DropDownWatch() {
    ::UnhookWindowsHookEx(hook_);
    t_watch = nullptr;
  }
  std::vector<std::string> ClickAndChoose(POINT at, int choose) {
    items_.clear();
    menus_.clear();
    choose_ = choose;
    waits_ = 0;
    // Well after the last click: a click on the same place is no double click.
    UserInjectMouse(at.x, at.y, USER_MOUSE_MOVE, 0, 0, t_ += 1000);
    UserInjectMouse(at.x, at.y, USER_MOUSE_LDOWN, 0, 0, t_ += 50);
    UserInjectMouse(at.x, at.y, USER_MOUSE_LUP, 0, 0, t_ += 50);
    usertest::Pump();
    usertest::Pump();
    return items_;
  }
  int Waits() const { return waits_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wp, LPARAM lp) {
    DropDownWatch* w = t_watch;
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (w != nullptr && code == HC_ACTION && cwp != nullptr && cwp->hwnd == w->frame_) {
      if (cwp->message == WM_INITMENUPOPUP) w->menus_.push_back(reinterpret_cast<HMENU>(cwp->wParam));
      if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU && ++w->waits_ == 1 && !w->menus_.empty()) w->Act();
      else if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU && w->waits_ > 3) ::EndMenu();
    }
    return ::CallNextHookEx(w != nullptr ? w->hook_ : nullptr, code, wp, lp);
  }
  void Act() {
    HMENU menu = menus_.front();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      char text[256] = {};
      ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text - 1, MF_BYPOSITION);
      items_.push_back(text);
    }
    if (choose_ < 0) {
      UserInjectKey(VK_ESCAPE, TRUE, nullptr, 0, t_ += 50);
      UserInjectKey(VK_ESCAPE, FALSE, nullptr, 0, t_ += 50);
      return;
    }
    RECT r{};
    ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(choose_), &r);
    const POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0, 0, t_ += 50);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, t_ += 50);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, t_ += 50);
  }
  static inline DropDownWatch* t_watch = nullptr;
  static inline DWORD t_ = 900000;  // later than any earlier click: no double clicks
  HWND frame_;
  HHOOK hook_ = nullptr;
  std::vector<HMENU> menus_;
  std::vector<std::string> items_;
  int choose_ = -1;
  int waits_ = 0;
};

// The program's settings the bar state is kept in.
class CControlsApp : public CWinApp {
 public:
  CControlsApp() : CWinApp("MiratFrameControls") {}
};

class FrameControlsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
  }
  void TearDown() override {
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // With functionBars the function toolbars 6993, 6994, 6995 and 6992 are shown as the user shows
  // them from the view menu (a first start shows the symbol toolbar alone).
  CMainFrame* Make(const std::string& config, int index, bool functionBars = true) {
    CMainFrameInit init;
    init.frameIndex = index;
    init.userConfigXml = config;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    EXPECT_NE(h, nullptr);
    auto* frame = h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
    if (frame != nullptr) {
      frame->SetWindowPos(nullptr, 10, 10, 1100, 700, SWP_NOZORDER);
      ::SetActiveWindow(h);
      if (functionBars)
        for (UINT toggle : {6211u, 6212u, 6213u, 6222u}) frame->SendMessage(WM_COMMAND, toggle, 0);
      usertest::Pump();
    }
    return frame;
  }
  static CXTPControl* Find(CMainFrame* frame, int slot, int id) {
    CXTPToolBar* bar = frame->GetToolBarSlot(slot);
    return bar != nullptr ? bar->GetControls()->FindControl(id, FALSE, FALSE) : nullptr;
  }
  // The screen point of a control's arrow (or, with arrow false, of its button part).
  static POINT At(CXTPControl* control, bool arrow) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    CRect rc = popup != nullptr && arrow && popup->IsSplitOnToolBar() ? popup->GetSplitArrowRect() : control->GetRect();
    if (!arrow) rc.right = rc.left + 6;
    control->GetParent()->ClientToScreen(&rc);
    return POINT{rc.CenterPoint().x, rc.CenterPoint().y};
  }
  static std::string Shown(CMainFrame* frame) { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); }
  FrameSchemeHost paint_;
  CControlsApp app_;
};

TEST_F(FrameControlsTest, SplitButtonsOfTheToolbarsListWhatTheyStandForAndAChoiceDoesIt) {
  CMainFrame* frame = Make(DemoConfig(), 4);
  ASSERT_NE(frame, nullptr);
  // Three pages, each as the page before it was left: quote (the start), tick, chart.
  CString tick = kTickPageUrl, chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(tick, 0));
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  CNavHistory& history = frame->GetCurrentDoc()->GetNavHistory();
  ASSERT_EQ(history.GetCurrentIndex(), 2);
  history.GetAt(0)->SetTitle("Quote & Co");
  history.GetAt(1)->SetTitle("");
  CXTPControl* back = Find(frame, 0, kCmdGoBack);
  CXTPControl* forward = Find(frame, 0, 6202);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(back->GetType(), xtpControlSplitButtonPopup);
  EXPECT_EQ(forward->GetType(), xtpControlSplitButtonPopup);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  DropDownWatch watch(frame->GetSafeHwnd());

  // Back lists the newest first (an empty title shows the URL, an ampersand stays one), and an
  // entry goes back that far.
  EXPECT_EQ(watch.ClickAndChoose(At(back, true), 1),
            (std::vector<std::string>{kTickPageUrl, "Quote && Co"}));
  EXPECT_EQ(Shown(frame), kDefaultPageUrl);
  // Forward lists in order; the button part goes one page.
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(watch.ClickAndChoose(At(forward, true), -1).size(), 2u);
  EXPECT_EQ(Shown(frame), kDefaultPageUrl);
  EXPECT_TRUE(watch.ClickAndChoose(At(forward, false), -1).empty());
  EXPECT_EQ(Shown(frame), kTickPageUrl);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(watch.ClickAndChoose(At(forward, true), 0).size(), 1u);
  EXPECT_EQ(Shown(frame), kChartPageUrl);

  // The other drop-downs, each filled as it opens.
  CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(menuBar, nullptr);
  const auto topMenuItems = [&](int i) {
    std::vector<std::string> v;
    HMENU m = frame->GetFunctionMenus().GetTopMenu(i);
    for (int k = 0; m != nullptr && k < ::GetMenuItemCount(m); ++k) {
      char text[256] = {};
      ::GetMenuStringA(m, static_cast<UINT>(k), text, sizeof text - 1, MF_BYPOSITION);
      v.push_back(text);
    }
    while (!v.empty() && v.back().empty()) v.pop_back();  // a closing separator shows nothing
    return v;
  };
  std::vector<std::string> modes;
  for (int mode = 1; mode <= 15; ++mode) {
    CString title;
    title.LoadString(36001 + mode);
    if (mode != 14) modes.push_back(title.GetString());  // the demo runs without the report service
  }
  struct Case {
    const char* what;
    int slot, id;
    std::vector<std::string> items;
  } cases[] = {
      {"the first delivered top menu", 2, 5031, topMenuItems(0)},
      {"the second", 2, 5032, topMenuItems(1)},
      {"the first on the symbol toolbar", 8, 5031, topMenuItems(0)},
      {"the window menu on the symbol toolbar", 8, 6258,
       {ACP("全螢幕(&F)"), std::string(ACP("全螢幕不含工具列(&N)")) + "\tF6", "", ACP("顯示功能表(&M)"), ACP("顯示商品工具列(&S)"), "",
        ACP("迷你視窗(&I)"), ACP("隱藏所有視窗(&H)"), "", ACP("開新視窗(&W)"), ACP("開新視窗並顯示交易桌面(&R)"), "",
        ACP("快速下單(&Q)")}},
      {"the pane modes but the last", 1, 6150, modes},
      {"the common pages", 0, 6268, {ACP("編輯常用頁面(&E)...")}},
      {"the trade menu", 6, 6260, {ACP("交易桌面(&D)"), ACP("下單窗格(&O)"), ACP("回報窗格(&R)"),
                                   ACP("浮動下單視窗(&L)"), ACP("交易簿(&B)..."), "", ACP("交易設定(&S)..."), ACP("交易安全設定(&F)..."), ACP("登入其他交易帳號(&A)...")}},
  };
  for (const Case& c : cases) {
    CXTPControl* control = Find(frame, c.slot, c.id);
    ASSERT_NE(control, nullptr) << c.what;
    EXPECT_FALSE(c.items.empty()) << c.what;
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_EQ(watch.ClickAndChoose(At(control, true), -1), c.items) << c.what;
  }
  // The top menus' buttons are captioned, with the delivered menus' names (the fourth is 回報,
  // its string 帳務), the pop-up with the button's caption as its title.
  CXTPControl* quotes = Find(frame, 2, 5031);
  EXPECT_EQ(std::string(quotes->GetCaption()), ACP("報價"));
  EXPECT_EQ(quotes->GetStyle(), xtpButtonCaption);
  EXPECT_EQ(std::string(static_cast<CXTPControlPopup*>(quotes)->GetCommandBar()->GetTitle()), ACP("報價"));
  EXPECT_EQ(std::string(Find(frame, 2, 5034)->GetCaption()), ACP("回報"));
  // The colour styles are the menu bar's: the second one chosen recolours the frame; the button
  // part opens the same list.
  CXTPControl* colours = Find(frame, 1, 5041);
  ASSERT_NE(colours, nullptr);
  const std::vector<std::string> styles = watch.ClickAndChoose(At(colours, true), 1);
  ASSERT_GE(styles.size(), 2u);
  EXPECT_EQ(styles[1], ACP("配色二"));
  EXPECT_EQ(frame->GetColorSet(), 1);
  EXPECT_EQ(watch.ClickAndChoose(At(colours, false), -1), styles);
  frame->DestroyWindow();
  usertest::Pump();
}

// At most 49 pages back (the newest) and 48 forward (the nearest) are listed, each with the
// command that goes that far.
TEST_F(FrameControlsTest, TheHistoryDropDownsListAtMostTheirNumberOfPages) {
  CMainFrame* frame = Make(std::string(), 5);
  ASSERT_NE(frame, nullptr);
  CNavHistory& history = frame->GetCurrentDoc()->GetNavHistory();
  CUrlInfo url;
  ASSERT_TRUE(url.Parse(kTickPageUrl));
  for (int i = 1; i <= 60; ++i) history.AddRecord(url, ("p" + std::to_string(i)).c_str());
  ASSERT_EQ(history.GetCurrentIndex(), 60);
  const auto listed = [&](int id) {
    CXTPControlPopup* owner = dynamic_cast<CXTPControlPopup*>(Find(frame, 0, id));
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
    owner->SetCommandBar(popup);
    EXPECT_TRUE(frame->InitControlPopup(popup));
    std::vector<std::pair<int, std::string>> v;
    for (int i = 0; i < popup->GetControlCount(); ++i)
      v.emplace_back(popup->GetControl(i)->GetID(), std::string(popup->GetControl(i)->GetCaption()));
    return v;
  };
  // A bar that is not one of the program's toolbars keeps the toolkit's own controls.
  CXTPToolBar* plain = frame->GetCommandBars()->Add("plain", xtpBarTop);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetControls()->Add(xtpControlButton, kCmdGoBack)->GetType(), xtpControlButton);
  auto back = listed(kCmdGoBack);
  ASSERT_EQ(back.size(), 49u);
  EXPECT_EQ(back.front(), std::make_pair(6301, std::string("p59")));
  EXPECT_EQ(back.back(), std::make_pair(6349, std::string("p11")));
  ASSERT_TRUE(history.Go(-60));
  auto forward = listed(6202);
  ASSERT_EQ(forward.size(), 48u);
  EXPECT_EQ(forward.front(), std::make_pair(6351, std::string("p1")));
  EXPECT_EQ(forward.back(), std::make_pair(6398, std::string("p48")));
  frame->DestroyWindow();
  usertest::Pump();
}

// The state a command's item shows: its update handler's answer, or (without one) whether a
// handler would carry the command out, as the menus and bars ask.
struct ProbeUI : CCmdUI {
  explicit ProbeUI(UINT id) { m_nID = id; }
  void Enable(BOOL bOn) override {
    enabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int nCheck) override { check = nCheck; }
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  BOOL enabled = TRUE;
  int check = -1;
};

// In full screen the menu bar is gone: the full-screen toolbar carries the delivered top menus
// under their own names (at once, and again at each idle update of the floating bar), and a
// button opens its menu.
TEST_F(FrameControlsTest, TheFullScreenToolbarCarriesTheDeliveredTopMenus) {
  CMainFrame* frame = Make(DemoConfig(), 5, false);
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  ASSERT_EQ(frame->GetFullScreenMode(), 1);
  CXTPToolBar* full = frame->GetFullScreenToolBar();
  ASSERT_NE(full, nullptr);
  ASSERT_TRUE(full->IsVisible());
  CXTPControl* reports = full->GetControls()->FindControl(5034, FALSE, FALSE);
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(std::string(reports->GetCaption()), ACP("回報")) << "the delivered menu's name, not the string's";
  reports->SetCaption("x");
  frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(std::string(reports->GetCaption()), ACP("回報"));
  usertest::Pump();
  std::vector<std::string> first;
  HMENU menu = frame->GetFunctionMenus().GetTopMenu(0);
  ASSERT_NE(menu, nullptr);
  for (int k = 0; k < ::GetMenuItemCount(menu); ++k) {
    char text[256] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(k), text, sizeof text - 1, MF_BYPOSITION);
    first.push_back(text);
  }
  while (!first.empty() && first.back().empty()) first.pop_back();
  DropDownWatch watch(frame->GetSafeHwnd());
  CXTPControl* quotes = full->GetControls()->FindControl(5031, FALSE, FALSE);
  ASSERT_NE(quotes, nullptr);
  EXPECT_EQ(watch.ClickAndChoose(At(quotes, true), -1), first);
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A frame made before the login stands with the built-in menus: its bars' top-menu buttons are
// off and its menu bar's places hold no menu; logged in without menus it says so. The login's
// frame action 4, once the frame holds the delivered configuration, builds them from it: the
// menu bar's places, the symbol bar's and the function bar's buttons under the menus' names, the
// symbol bar's drop-down; the note goes, and comes back with a login that delivers none.
TEST_F(FrameControlsTest, TheLoginsActionBuildsTheMenusAndBarsOfAFrameMadeBeforeIt) {
  const std::string config = DemoConfig();
  ASSERT_FALSE(config.empty());
  DemoLogin login;
  ASSERT_TRUE(login.LogIn());
  CMainFrame* frame = Make(std::string(), 9, true);
  ASSERT_NE(frame, nullptr);
  const CString note = ACP("未取得使用者選單，使用內建選單");
  const auto place = [&] {
    auto* popup = dynamic_cast<CXTPControlPopup*>(
        frame->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(kCmdFirstTopMenu, FALSE, FALSE));
    return popup != nullptr && popup->GetCommandBar() != nullptr ? popup->GetCommandBar()->GetControlCount() : 0;
  };
  const auto button = [&](int slot, int id) {
    CXTPControl* control = Find(frame, slot, id);
    frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return control != nullptr && control->GetEnabled() ? std::string(control->GetCaption()) : std::string();
  };
  EXPECT_FALSE(frame->HasUserMenus());
  EXPECT_EQ(place(), 0);
  EXPECT_EQ(button(8, 5031), "");
  EXPECT_EQ(button(2, 5034), "");
  EXPECT_EQ(frame->GetMainStatusBar()->GetNote(), note);

  frame->SetUserConfiguration(config, CMenuAuthority());
  EXPECT_EQ(place(), 0) << "the configuration alone builds nothing";
  frame->SendMessage(kMsgFrameAction, kFrameActionLoginBars, 0);
  EXPECT_TRUE(frame->HasUserMenus());
  EXPECT_GT(place(), 0);
  EXPECT_EQ(button(8, 5031), ACP("報價"));
  EXPECT_EQ(button(2, 5034), ACP("回報"));
  EXPECT_EQ(frame->GetMainStatusBar()->GetNote(), "");
  std::vector<std::string> first;
  HMENU menu = frame->GetFunctionMenus().GetTopMenu(0);
  ASSERT_NE(menu, nullptr);
  for (int k = 0; k < ::GetMenuItemCount(menu); ++k) {
    char text[256] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(k), text, sizeof text - 1, MF_BYPOSITION);
    first.push_back(text);
  }
  while (!first.empty() && first.back().empty()) first.pop_back();
  ASSERT_FALSE(first.empty());
  frame->RecalcLayout();
  usertest::Pump();
  DropDownWatch watch(frame->GetSafeHwnd());
  EXPECT_EQ(watch.ClickAndChoose(At(Find(frame, 8, 5031), true), -1), first);

  frame->SetUserConfiguration(std::string(), CMenuAuthority());
  frame->SendMessage(kMsgFrameAction, kFrameActionLoginBars, 0);
  EXPECT_FALSE(frame->HasUserMenus());
  EXPECT_EQ(place(), 0);
  EXPECT_EQ(button(8, 5031), "");
  EXPECT_EQ(frame->GetMainStatusBar()->GetNote(), note);
  frame->DestroyWindow();
  usertest::Pump();
}

// The function toolbars: where they stand at first, their show-and-hide commands with their check
// marks, the swap of the symbol toolbar and the menu bar, and their visibility kept by the bar
// state into the next frame of the same index.
TEST_F(FrameControlsTest, FunctionToolbarsShowAndHideByTheirCommandsAndStaySoInTheNextFrame) {
  CMainFrame* frame = Make(std::string(), 6, false);
  ASSERT_NE(frame, nullptr);
  const auto state = [&](UINT cmd) {
    ProbeUI ui(cmd);
    ui.DoUpdate(frame, TRUE);
    return std::make_pair(ui.enabled, ui.check);
  };
  const UINT ids[] = {6993, 6994, 6995, 6997, 6998, 7000, 6992, 6999, 7009, 7001, 7010};
  for (int slot = 0; slot < 11; ++slot) {
    CXTPToolBar* bar = frame->GetToolBarSlot(slot);
    ASSERT_NE(bar, nullptr) << slot;
    EXPECT_EQ(bar->GetBarID(), ids[slot]) << slot;
    // A first start shows the symbol toolbar alone: the function toolbars wait for the user,
    // the other bars for their occasions.
    const bool shown = slot == 8;
    EXPECT_EQ(bar->IsVisible() != FALSE, shown) << slot;
  }
  EXPECT_EQ(frame->GetToolBarSlot(5)->GetPosition(), xtpBarFloating);
  EXPECT_EQ(frame->GetToolBarSlot(11), nullptr);
  struct Case {
    UINT cmd;
    int slot;
  } cases[] = {{6211, 0}, {6214, 0}, {6212, 1}, {6213, 2}, {6222, 6}};
  for (const Case& c : cases) {
    CXTPToolBar* bar = frame->GetToolBarSlot(c.slot);
    EXPECT_EQ(state(c.cmd), std::make_pair(TRUE, 0)) << c.cmd;
    frame->SendMessage(WM_COMMAND, c.cmd, 0);
    EXPECT_TRUE(bar->IsVisible()) << c.cmd;
    EXPECT_EQ(state(c.cmd), std::make_pair(TRUE, 1)) << c.cmd;
    frame->SendMessage(WM_COMMAND, c.cmd, 0);
    EXPECT_FALSE(bar->IsVisible()) << c.cmd;
  }
  CXTPToolBar* symbols = frame->GetSymbolToolBar();
  CXTPMenuBar* menu = frame->GetCommandBars()->GetMenuBar();
  EXPECT_EQ(state(CMainFrame::kCmdShowSymbolBar), std::make_pair(TRUE, 1));
  EXPECT_EQ(state(CMainFrame::kCmdShowMenuBar), std::make_pair(TRUE, 0));
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
  EXPECT_FALSE(symbols->IsVisible());
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_EQ(state(CMainFrame::kCmdShowMenuBar), std::make_pair(TRUE, 1));
  EXPECT_EQ(state(CMainFrame::kCmdShowSymbolBar), std::make_pair(TRUE, 0));
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowSymbolBar, 0);
  EXPECT_TRUE(symbols->IsVisible());
  EXPECT_FALSE(menu->IsVisible());
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
  // Two bars shown (and the menu bar in the symbol toolbar's place) and the floating and
  // match-report bars shown, then the frame closed by the user and made again: the floating and
  // match-report bars wait for their occasions again.
  frame->SendMessage(WM_COMMAND, 6211, 0);
  frame->SendMessage(WM_COMMAND, 6213, 0);
  frame->GetToolBarSlot(5)->SetVisible(TRUE);
  frame->GetToolBarSlot(9)->SetVisible(TRUE);
  frame->SendMessage(WM_CLOSE);
  usertest::Pump();
  CMainFrame* again = Make(std::string(), 6, false);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetToolBarSlot(0)->IsVisible());
  EXPECT_FALSE(again->GetToolBarSlot(1)->IsVisible());
  EXPECT_TRUE(again->GetToolBarSlot(2)->IsVisible());
  EXPECT_FALSE(again->GetToolBarSlot(6)->IsVisible());
  EXPECT_FALSE(again->GetToolBarSlot(5)->IsVisible());
  EXPECT_FALSE(again->GetToolBarSlot(9)->IsVisible());
  EXPECT_FALSE(again->GetSymbolToolBar()->IsVisible());
  EXPECT_TRUE(again->GetCommandBars()->GetMenuBar()->IsVisible());
  again->DestroyWindow();
  usertest::Pump();
}

// The lines of an accelerator table file: keys by name or character, with their modifiers; a line
// that names no key, no command or an unknown flag is none.
TEST(FrameAcceleratorFile, LinesGiveTheirKeysAndBadOnesNone) {
  struct Case {
    const char* line;
    BOOL ok;
    BYTE flags;
    WORD key, cmd;
  } cases[] = {
      {"VK_F2, 6201, VIRTKEY", TRUE, FVIRTKEY, VK_F2, 6201},
      {"  VK_F24 ,1,VIRTKEY  ", TRUE, FVIRTKEY, VK_F24, 1},
      {"VK_LEFT, 6202, VIRTKEY, ALT", TRUE, FVIRTKEY | FALT, VK_LEFT, 6202},
      {"VK_A, 101, VIRTKEY, CONTROL, SHIFT", TRUE, FVIRTKEY | FCONTROL | FSHIFT, 'A', 101},
      {"VK_7, 102, VIRTKEY", TRUE, FVIRTKEY, '7', 102},
      {"\"a\", 100, ALT", TRUE, FALT, 'a', 100},
      {"VK_F25, 1, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2, 6201", FALSE, 0, 0, 0},
      {"\"a\", 1, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2, x, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2, 12x, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2, 0, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2, 70000, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2, 1, VIRTKEY, META", FALSE, 0, 0, 0},
      {"VK_NOSUCH, 1, VIRTKEY", FALSE, 0, 0, 0},
      {"VK_F2", FALSE, 0, 0, 0},
      {"", FALSE, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ACCEL a = {};
    EXPECT_EQ(ParseAcceleratorLine(c.line, &a), c.ok) << c.line;
    if (!c.ok) continue;
    const BYTE flags = a.fVirt;
    const WORD key = a.key, cmd = a.cmd;
    EXPECT_EQ(flags, c.flags) << c.line;
    EXPECT_EQ(key, c.key) << c.line;
    EXPECT_EQ(cmd, c.cmd) << c.line;
  }
}

// Keys of the frame's table reach their commands through the frame as the program's message loop
// hands them over; menus show them as their items' key texts; the trading keyboard takes table 16
// at the next settings change, which leaves the page windows' own keys to them.
TEST_F(FrameControlsTest, TheFramesKeysRunTheirCommandsAndShowInItsMenus) {
  CMainFrame* frame = Make(std::string(), 7);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->m_hAccelTable, nullptr);
  const auto press = [&](UINT vk) {
    frame->GetCurrentView()->SetFocus();
    UserInjectKey(vk, TRUE, nullptr, 0, 0);
    UserInjectKey(vk, FALSE, nullptr, 0, 0);
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    usertest::Pump();
  };
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  press(VK_F2);
  EXPECT_EQ(Shown(frame), kDefaultPageUrl);
  press(VK_F6);
  EXPECT_EQ(frame->GetFullScreenMode(), 2);
  press(VK_F6);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  // The window menu's drop-down shows the key of its full-screen item.
  CXTPControlPopup* window = dynamic_cast<CXTPControlPopup*>(Find(frame, 6, 6258));
  ASSERT_NE(window, nullptr);
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
  window->SetCommandBar(popup);
  HMENU built = popup->BuildMenu();
  char text[256] = {};
  ::GetMenuStringA(built, 6251, text, sizeof text - 1, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), ACP("全螢幕不含工具列(&N)") + std::string("\tF6"));
  ::DestroyMenu(built);
  // The trading keyboard: table 16, without the page windows' own F7.
  const auto commandOf = [&](WORD vk) {
    std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTableA(frame->m_hAccelTable, nullptr, 0)));
    ::CopyAcceleratorTableA(frame->m_hAccelTable, keys.data(), static_cast<int>(keys.size()));
    for (const ACCEL& a : keys)
      if (a.key == vk) return static_cast<int>(a.cmd);
    return 0;
  };
  EXPECT_EQ(commandOf(VK_F7), 6477);
  // Ctrl+S saves the page with either keyboard; the file menu offers save and save-as.
  const auto ctrlCommandOf = [&](WORD vk) {
    std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTableA(frame->m_hAccelTable, nullptr, 0)));
    ::CopyAcceleratorTableA(frame->m_hAccelTable, keys.data(), static_cast<int>(keys.size()));
    for (const ACCEL& a : keys)
      if (a.key == vk && (a.fVirt & FCONTROL) && (a.fVirt & FVIRTKEY)) return static_cast<int>(a.cmd);
    return 0;
  };
  EXPECT_EQ(ctrlCommandOf('S'), 6003);
  CXTPCommandBar* file = CMainFrame::FindPopupByPath({ACP("檔案")}, frame->GetCommandBars()->GetMenuBar());
  ASSERT_NE(file, nullptr);
  for (int id : {6003, 6004}) EXPECT_NE(file->GetControls()->FindControl(id), nullptr) << id;
  const int keyboard = GetSysParam().GetKeyBoardType();
  GetSysParam().SetKeyBoardType(1);
  frame->ApplyDisplaySettings();
  EXPECT_EQ(commandOf(VK_F7), 0);
  EXPECT_EQ(commandOf(VK_F2), 6201);
  EXPECT_EQ(ctrlCommandOf('S'), 6003);
  GetSysParam().SetKeyBoardType(keyboard);
  frame->ApplyDisplaySettings();
  EXPECT_EQ(commandOf(VK_F7), 6477);
  frame->DestroyWindow();
  usertest::Pump();
}


// The run mode a test gives the program, set for the test body only.
struct RunModeHost : ICommonHost {
  int runMode = 0;
  BOOL HasApp() override { return TRUE; }
  int GetRunMode() override { return runMode; }
};
struct HostInPlace {
  RunModeHost host;
  HostInPlace() { SetCommonHost(&host); }
  ~HostInPlace() { SetCommonHost(nullptr); }
};

// The custom toolbars are the program's toolbars: the drawing-tool groups and the favourites'
// menu become split buttons with their menus, the history buttons split buttons filled at their
// opening, a group button its group; new buttons take the groups away again.
TEST_F(FrameControlsTest, CustomToolbarsGetTheSplitButtonsAndGroupsOfTheProgramsToolbars) {
  CMainFrame* frame = Make(std::string(), 6);
  ASSERT_NE(frame, nullptr);
  frame->SetCustomBar(0, {6227, 6228, 6229, 25342, kCmdGoBack, 5011}, 1);
  auto* bar = dynamic_cast<CGoxToolBar*>(frame->GetCustomToolBar(0));
  ASSERT_NE(bar, nullptr);
  const auto items = [](CXTPControl* control) {
    std::vector<std::string> v;
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    CXTPCommandBar* list = popup != nullptr ? popup->GetCommandBar() : nullptr;
    for (int i = 0; list != nullptr && i < list->GetControlCount(); ++i)
      v.push_back(std::to_string(list->GetControl(i)->GetID()));
    return v;
  };
  struct Case {
    int id;
    const char* caption;  // a custom toolbar's caption: the short text of the string
    int icon;
    std::vector<std::string> items;
  } cases[] = {
      {6227, "畫線", 6232, {"6232", "6243", "6234", "6233", "6235"}},
      {6228, "分析線", 6236, {"6236", "6237", "6238", "6239", "6240", "6241", "6242", "6244"}},
      {6229, "標註", 6246, {"6246", "6247", "6248", "6249", "6250", "6245"}},
      {25342, "我的最愛", -1, {"25356", "25352", "25353", "25354", "25355"}},
  };
  for (const Case& c : cases) {
    CXTPControl* control = bar->GetControls()->FindControl(c.id, FALSE, FALSE);
    ASSERT_NE(control, nullptr) << c.id;
    EXPECT_EQ(control->GetType(), xtpControlSplitButtonPopup) << c.id;
    EXPECT_EQ(items(control), c.items) << c.id;
    EXPECT_EQ(std::string(control->GetCaption()), ACP(c.caption)) << c.id;
    if (c.icon > 0) {
      EXPECT_EQ(control->GetIconId(), c.icon) << c.id;
      EXPECT_EQ(std::string(control->GetDescription()), std::string(ResourceStringFirstLine(static_cast<UINT>(c.icon))));
    }
  }
  CXTPControl* back = bar->GetControls()->FindControl(kCmdGoBack, FALSE, FALSE);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetType(), xtpControlSplitButtonPopup);
  EXPECT_TRUE(bar->IsGroupBuilt(5011));
  EXPECT_NE(bar->GetSymbolCombo(), nullptr);
  EXPECT_EQ(bar->GetControls()->FindControl(5011, FALSE, FALSE), nullptr) << "the group's placeholder goes";
  // The favourites' menu is enabled, and its button part opens its drop-down.
  bar->SetVisible(TRUE);
  frame->RecalcLayout();
  usertest::Pump();
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  CXTPControl* favourites = bar->GetControls()->FindControl(25342, FALSE, FALSE);
  EXPECT_TRUE(favourites->GetEnabled());
  {
    DropDownWatch watch(frame->GetSafeHwnd());
    EXPECT_EQ(watch.ClickAndChoose(At(favourites, false), -1).size(), 6u) << "five items and a separator";
  }
  frame->SetCustomBar(0, {6227}, 0);
  EXPECT_FALSE(bar->IsGroupBuilt(5011));
  EXPECT_EQ(bar->GetControlCount(), 1);
  EXPECT_EQ(bar->GetControl(0)->GetType(), xtpControlSplitButtonPopup);
  frame->DestroyWindow();
  usertest::Pump();
}

// A menu resource's own pop-up (no button of its own) shows the match report's items only where
// the run mode allows the match report.
TEST_F(FrameControlsTest, AResourcePopupShowsTheMatchReportsItemsByTheRunMode) {
  CMainFrame* frame = Make(std::string(), 7);
  ASSERT_NE(frame, nullptr);
  HostInPlace place;
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
  for (int id : {6262, 6263, 6431}) popup->GetControls()->Add(xtpControlButton, id);
  const auto shown = [&] {
    frame->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(popup));
    std::string v;
    for (int i = 0; i < popup->GetControlCount(); ++i)
      if (popup->GetControl(i)->IsVisible()) v += std::to_string(popup->GetControl(i)->GetID()) + " ";
    return v;
  };
  const struct {
    int runMode;
    const char* shown;
  } cases[] = {{0, "6431 "}, {1, "6262 6263 6431 "}, {2, "6262 6263 6431 "}, {3, "6262 6263 6431 "}, {4, "6431 "}};
  for (const auto& c : cases) {
    place.host.runMode = c.runMode;
    EXPECT_EQ(shown(), c.shown) << c.runMode;
  }
  popup->InternalRelease();
  frame->DestroyWindow();
  usertest::Pump();
}

// The trade manager's one service, for the test body.
struct OneServiceHost : ITradeLayoutHost {
  OneServiceHost() { SetTradeLayoutHost(this); }
  ~OneServiceHost() override { SetTradeLayoutHost(nullptr); }
  std::vector<CString> GetTradeServiceIds() override { return {"TS1"}; }
};

// The window menu's 6443 shows only while one of the trade manager's services is of service
// type 3 (not merely one that has its bits among others).
TEST_F(FrameControlsTest, TheLoginCallEntryShowsOnlyWithAServiceOfTypeThree) {
  CMainFrame* frame = Make(std::string(), 7);
  ASSERT_NE(frame, nullptr);
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
  for (int id : {6266, 6443, 6491}) popup->GetControls()->Add(xtpControlButton, id);
  const auto shown = [&] {
    CMainFrame::ShowServiceTypeEntries(popup->GetControls());
    std::string v;
    for (int i = 0; i < popup->GetControlCount(); ++i)
      if (popup->GetControl(i)->IsVisible()) v += std::to_string(popup->GetControl(i)->GetID()) + " ";
    return v;
  };
  EXPECT_EQ(shown(), "6266 6491 ") << "no trade manager";
  OneServiceHost services;
  const struct {
    int type;
    const char* shown;
  } cases[] = {{0, "6266 6491 "}, {1, "6266 6491 "}, {3, "6266 6443 6491 "}, {7, "6266 6491 "}, {2, "6266 6491 "}};
  for (const auto& c : cases) {
    YorvSetTSServiceType("TS1", c.type);
    EXPECT_EQ(shown(), c.shown) << c.type;
  }
  YorvSetTSServiceType("TS1", 0);
  popup->InternalRelease();
  // The window menu holds the entry and the trade-user pop-up whose visibility the frame decides.
  CMenu windowMenu;
  ASSERT_TRUE(windowMenu.Attach(UserLoadResourceMenu(17)));
  bool hasEntry = false, hasUserPopup = false;
  for (int i = 0; i < static_cast<int>(windowMenu.GetMenuItemCount()); ++i) {
    if (windowMenu.GetMenuItemID(i) == 6443) hasEntry = true;
    if (CMenu* sub = windowMenu.GetSubMenu(i))
      for (int j = 0; j < static_cast<int>(sub->GetMenuItemCount()); ++j) hasUserPopup |= sub->GetMenuItemID(j) == 6699;
  }
  windowMenu.DestroyMenu();
  EXPECT_TRUE(hasEntry);
  EXPECT_TRUE(hasUserPopup);
  frame->DestroyWindow();
  usertest::Pump();
}

// The session window's side of the user-id menu: what the frame asked for.
struct SessionRequests {
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kMsgFrameToSessionTradeUser) {
      const auto* r = reinterpret_cast<const std::pair<CString, CString>*>(lp);
      seen.push_back(std::string(r->first) + "/" + std::string(r->second));
      return TRUE;
    }
    return ::DefWindowProcA(h, msg, wp, lp);
  }
  static inline std::vector<std::string> seen;
};

// The captions of a pop-up control's own bar.
std::vector<std::string> Captions(CXTPControl* control) {
  std::vector<std::string> v;
  auto* popup = dynamic_cast<CXTPControlPopup*>(control);
  CXTPCommandBar* bar = popup != nullptr ? popup->GetCommandBar() : nullptr;
  for (int i = 0; bar != nullptr && i < bar->GetControlCount(); ++i)
    if (bar->GetControl(i)->IsVisible()) v.push_back(std::string(bar->GetControl(i)->GetCaption()));
  return v;
}

// The first pop-up among a pop-up control's own items captioned so.
CXTPControl* SubPopup(CXTPControl* control, const std::string& caption) {
  auto* popup = dynamic_cast<CXTPControlPopup*>(control);
  CXTPCommandBar* bar = popup != nullptr ? popup->GetCommandBar() : nullptr;
  for (int i = 0; bar != nullptr && i < bar->GetControlCount(); ++i)
    if (dynamic_cast<CXTPControlPopup*>(bar->GetControl(i)) != nullptr && caption == std::string(bar->GetControl(i)->GetCaption()))
      return bar->GetControl(i);
  return nullptr;
}

// The favourites are the link files of the favourite folder: after the page links on the
// toolbar's 6257 (built at each opening) and in the menu bar's favourites menu (built once, and
// again after a name changed below the folder); a favourite opens the page its link names.
TEST_F(FrameControlsTest, TheFavouritesAreTheLinkFilesOfTheFavouriteFolder) {
  CMainFrame* frame = Make(DemoConfig(), 8);
  ASSERT_NE(frame, nullptr);
  namespace fs = std::filesystem;
  std::string root = GetDataRoot() + "/favmenuXXXXXX";
  ASSERT_NE(::mkdtemp(root.data()), nullptr);
  const auto link = [&](const std::string& name, const std::string& url) {
    std::ofstream(root + "/" + name, std::ios::binary)
        << "<?xml version=\"1.0\"?>\n<Link Version=\"100\"><Param Url=\"" << url << "\"/></Link>\n";
  };
  fs::create_directories(root + "/Daily");
  fs::create_directories(root + "/Empty");
  link("Daily/A & B.goxl", kTickPageUrl);
  link("Chart.GOXL", kChartPageUrl);
  std::ofstream(root + "/Empty/notes.txt") << "no link";
  std::ofstream(root + "/readme.txt") << "no link";
  CFunctionMenus& menus = frame->GetFunctionMenus();
  menus.SetFavoriteFolder(WinPathFromPosix(root), "goxl");
  ASSERT_TRUE(menus.StartFavoritesWatcher());
  const std::string save = ACP("儲存頁面連結(&L)..."), organise = ACP("整理頁面連結(&M)...");
  DropDownWatch watch(frame->GetSafeHwnd());

  // 6257: the page links, then the folders that hold links and the links; "Chart" opens its page.
  CXTPControl* links = Find(frame, 0, 6257);
  ASSERT_NE(links, nullptr);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(watch.ClickAndChoose(At(links, true), 4), (std::vector<std::string>{save, organise, "", "Daily", "Chart"}));
  EXPECT_EQ(Shown(frame), kChartPageUrl);
  EXPECT_EQ(Captions(SubPopup(links, "Daily")), (std::vector<std::string>{"A && B"}));
  // A favourite's prompt in the status bar is its caption; a command of its own has its string's.
  const auto prompt = [&](UINT id) {
    CString text;
    frame->GetMessageString(id, text);
    return std::string(text);
  };
  UINT chartId = 0;
  for (UINT id = 20001; id <= 20010; ++id)
    if (const CCmdIdPool::Entry* e = menus.FavoritePool().Find(id); e != nullptr && e->caption == "Chart") chartId = id;
  ASSERT_NE(chartId, 0u);
  EXPECT_EQ(prompt(chartId), "Chart");
  EXPECT_EQ(prompt(kCmdSaveLink), ACP("儲存頁面連結"));

  // The menu bar's favourites: built at the first opening, kept while the folder stays as it is.
  frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);  // the window menu's item
  usertest::Pump();
  CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
  CXTPControl* favourites = nullptr;
  for (int i = 0; i < menuBar->GetControlCount(); ++i)
    if (std::string(menuBar->GetControl(i)->GetCaption()) == ACP("我的最愛(&A)")) favourites = menuBar->GetControl(i);
  ASSERT_NE(favourites, nullptr);
  EXPECT_FALSE(menus.FavoritesBuilt());
  EXPECT_EQ(watch.ClickAndChoose(At(favourites, true), -1),
            (std::vector<std::string>{save, organise, "", "Daily", "Chart"}));
  EXPECT_TRUE(menus.FavoritesBuilt());
  CXTPControl* daily = SubPopup(favourites, "Daily");
  EXPECT_EQ(watch.ClickAndChoose(At(favourites, true), -1).size(), 5u);
  EXPECT_EQ(SubPopup(favourites, "Daily"), daily) << "not built again";
  // A link renamed: the next opening lists it under its new name.
  fs::rename(root + "/Chart.GOXL", root + "/Weekly.goxl");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (menus.FavoritesBuilt() && std::chrono::steady_clock::now() < deadline) usertest::Pump();
  EXPECT_FALSE(menus.FavoritesBuilt());
  CString tick = kTickPageUrl;
  ASSERT_TRUE(frame->OpenUrl(tick, 0));
  EXPECT_EQ(watch.ClickAndChoose(At(favourites, true), 4),
            (std::vector<std::string>{save, organise, "", "Daily", "Weekly"}));
  EXPECT_EQ(Shown(frame), kChartPageUrl);

  // A full pool leaves the rest out; a folder without links is no pop-up.
  CCmdIdPool one;
  one.SetRange(20001, 20002);  // one id
  HMENU small = ::CreatePopupMenu();
  EXPECT_TRUE(CFunctionMenus::AddFolderItems(one, small, WinPathFromPosix(root), "goxl"));
  ASSERT_EQ(::GetMenuItemCount(small), 1);
  ASSERT_NE(::GetSubMenu(small, 0), nullptr);
  EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(small, 0)), 1);
  ::DestroyMenu(small);
  menus.StopFavoritesWatcher();
  fs::remove_all(root);
  frame->DestroyWindow();
  usertest::Pump();
}

// The user ids of the active trade service: a pop-up of the trade menu while the service has any,
// each user with its state, the current one checked; a choice or the trade-user dialog's item
// asks the session window.
TEST_F(FrameControlsTest, TheUserIdMenuListsTheActiveServicesUsersAndAsksTheSession) {
  OneServiceHost services;
  CMainFrame* frame = Make(std::string(), 9);
  ASSERT_NE(frame, nullptr);
  const CString key = frame->GetActiveTradePaneKey();
  ASSERT_EQ(std::string(key), "TS1");
  ASSERT_EQ(TradeUidStore().FindEntry(key), nullptr);
  CTradeUidEntry* entry = TradeUidStore().AddEntry(key);
  entry->AddAccount(YorvP_ACCOUNT_INFO{}, "U1");
  entry->AddAccount(YorvP_ACCOUNT_INFO{}, "U2");
  entry->FindUser("U1")->SetDispUID("Alice & Co");
  entry->SetLoggedIn("U1", TRUE);
  entry->SetUID("U1");
  WNDCLASSA wc{};
  wc.lpfnWndProc = SessionRequests::Proc;
  wc.lpszClassName = "FrameControlsSession";
  ::RegisterClassA(&wc);
  HWND session = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  frame->SetSessionWindow(session);
  SessionRequests::seen.clear();

  CXTPControl* trade = Find(frame, 6, 6260);
  ASSERT_NE(trade, nullptr);
  const std::vector<std::string> tradeItems{ACP("交易桌面(&D)"), ACP("下單窗格(&O)"), ACP("回報窗格(&R)"),
                                            ACP("浮動下單視窗(&L)"), ACP("交易簿(&B)..."), "",
                                            ACP("交易設定(&S)..."), ACP("交易安全設定(&F)..."), ACP("登入其他交易帳號(&A)...")};
  std::vector<std::string> withUsers = tradeItems;
  withUsers.push_back(ACP("切換交易帳號(&U)"));
  DropDownWatch watch(frame->GetSafeHwnd());
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(watch.ClickAndChoose(At(trade, true), -1), withUsers);
  CXTPControl* users = SubPopup(trade, ACP("切換交易帳號(&U)"));
  ASSERT_NE(users, nullptr);
  EXPECT_EQ(Captions(users), (std::vector<std::string>{ACP("交易帳號管理(&M)..."), ACP("Alice && Co (已連線)"),
                                                      ACP("U2 (未連線)")}));
  const auto commandOf = [&](int row) {
    return static_cast<UINT>(static_cast<CXTPControlPopup*>(users)->GetCommandBar()->GetControl(row)->GetID());
  };
  const UINT alice = commandOf(1), other = commandOf(2);
  EXPECT_GE(alice, 24001u);
  EXPECT_LE(other, 25000u);
  const auto checked = [&](UINT cmd) {
    ProbeUI ui(cmd);
    ui.DoUpdate(frame, TRUE);
    return ui.check;
  };
  EXPECT_EQ(checked(alice), 1);
  EXPECT_EQ(checked(other), 0);
  frame->SendMessage(WM_COMMAND, other, 0);
  // The trade-user dialog wants a login (the test has none); its command asks for the service's.
  ASSERT_FALSE(VornIsLogin());
  frame->SendMessage(WM_COMMAND, kCmdUserIdList, 0);
  EXPECT_EQ(SessionRequests::seen, (std::vector<std::string>{"TS1/U2"}));
  ProbeUI list(kCmdUserIdList);
  list.DoUpdate(frame, TRUE);
  EXPECT_FALSE(list.enabled);
  frame->OnCmdMsg(kCmdUserIdList, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(SessionRequests::seen, (std::vector<std::string>{"TS1/U2", "TS1/"}));

  // Without users the pop-up goes.
  entry->RemoveAllUsers(TRUE);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(watch.ClickAndChoose(At(trade, true), -1), tradeItems);
  TradeUidStore().Clear();
  frame->SetSessionWindow(nullptr);
  ::DestroyWindow(session);
  frame->DestroyWindow();
  usertest::Pump();
}

// The pane tools drop down what the active pane's mode offers: a quote pane its columns, a K-line
// chart its frequencies but the intraday one; a choice there is the pane's.
TEST_F(FrameControlsTest, ThePaneToolsDropDownWhatTheActivePanesModeOffers) {
  // The quote and K-line chart panes are the pages' for the test body.
  PaneMode quoteMode(4, RUNTIME_CLASS(CQuotePaneWnd), RUNTIME_CLASS(CQuoteModeData));
  PaneMode chartMode(10, RUNTIME_CLASS(CKChartPaneWnd), RUNTIME_CLASS(CKChartModeData));
  CMainFrame* frame = Make(std::string(), 10);
  ASSERT_NE(frame, nullptr);
  CXTPControl* tools = Find(frame, 1, 7101);
  CXTPControl* columns = Find(frame, 1, 7102);
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(tools->GetType(), xtpControlSplitButtonPopup);
  const auto state = [&](UINT cmd) {
    ProbeUI ui(cmd);
    ui.DoUpdate(frame, TRUE);
    return std::make_pair(ui.enabled, ui.check);
  };
  DropDownWatch watch(frame->GetSafeHwnd());
  ASSERT_EQ(frame->GetActivePaneMode(), 4);
  EXPECT_FALSE(state(7101).first) << "a quote pane has no mode tools";
  EXPECT_TRUE(state(7102).first);
  // The settings of the active pane's mode as the page keeps them.
  const auto settingsOf = [&](int mode) {
    auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
    CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
    CPaneFrame* pane = page != nullptr ? page->GetActivePaneFrame() : nullptr;
    CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
    return set != nullptr ? set->GetModeData(mode) : nullptr;
  };
  auto* quotes = dynamic_cast<CQuoteModeData*>(settingsOf(4));
  ASSERT_NE(quotes, nullptr);
  ASSERT_NE(quotes->GetColumn(), 3);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(watch.ClickAndChoose(At(columns, true), 2),
            (std::vector<std::string>{ACP("一欄(&1)"), ACP("二欄(&2)"), ACP("三欄(&3)"), ACP("四欄(&4)"), ACP("五欄(&5)")}));
  EXPECT_EQ(quotes->GetColumn(), 3) << "the quotes in three columns";

  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  usertest::Pump();
  ASSERT_EQ(frame->GetActivePaneMode(), 10);
  EXPECT_TRUE(state(7101).first);
  EXPECT_FALSE(state(7102).first);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  std::vector<std::string> frequencies;
  for (const char* f : {"1分", "3分", "5分", "10分", "15分", "20分", "30分", "60分", "", "日", "週", "月"})
    frequencies.push_back(ACP(f));
  const auto chartFrequency = [&] {
    auto* settings = dynamic_cast<CKChartModeData*>(settingsOf(10));
    return settings != nullptr ? settings->GetFreq() : -1;
  };
  const int weeks = CFrequencyUtility::SwitchFrequencyType(8612);
  ASSERT_NE(chartFrequency(), weeks);
  EXPECT_EQ(watch.ClickAndChoose(At(tools, true), 10), frequencies);
  EXPECT_EQ(chartFrequency(), weeks) << "the chart shows weeks";
  frame->DestroyWindow();
  usertest::Pump();
}

// Full screen with its bar: the bar stands at the screen's top right, where a window's own
// caption buttons would be, off the page's first columns; the pointer resting on a button names it.
TEST_F(FrameControlsTest, TheFullScreenBarStandsAtTheTopRightAndNamesItsButtons) {
  CMainFrame* frame = Make(std::string(), 7);
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  usertest::Pump();
  ASSERT_EQ(frame->GetFullScreenMode(), 1);
  CXTPToolBar* bar = frame->GetFullScreenToolBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(::IsWindowVisible(bar->GetSafeHwnd()));
  CRect screen, placed;
  frame->GetWindowRect(&screen);
  bar->GetWindowRect(&placed);
  EXPECT_TRUE(screen.PtInRect(placed.TopLeft()) && screen.PtInRect(CPoint(placed.right - 1, placed.bottom - 1)))
      << placed.left << "," << placed.top << " in " << screen.left << "," << screen.top << "-" << screen.right;
  EXPECT_LE(screen.right - placed.right, 8);
  EXPECT_LE(placed.top - screen.top, 8);

  DWORD t = ::GetTickCount() + 1000;
  const auto tipOver = [&](CXTPControl* control) {
    CRect rc = control->GetRect();
    bar->ClientToScreen(&rc);
    UserInjectMouse(rc.CenterPoint().x, rc.CenterPoint().y, USER_MOUSE_MOVE, 0, 0, t += 500);
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
    CToolTipCtrl* tip = AfxGetThreadToolTip();
    if (tip == nullptr) return std::string("<no tip>");
    tip->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
    char text[128] = {};
    ::GetWindowTextA(tip->m_hWnd, text, sizeof text);
    return ::IsWindowVisible(tip->m_hWnd) ? std::string(text) : std::string("<hidden>");
  };
  const struct {
    UINT id;
    const char* tip;
  } buttons[] = {{kCmdFullScreenMinimize, "最小化"}, {kCmdFullScreenLeave, "還原"}, {kCmdFullScreenClose, "關閉"}};
  for (const auto& b : buttons) {
    CXTPControl* control = bar->GetControls()->FindControl(static_cast<int>(b.id), FALSE, FALSE);
    ASSERT_NE(control, nullptr) << b.id;
    EXPECT_EQ(tipOver(control), ACP(b.tip)) << b.id;
  }
  frame->SendMessage(WM_COMMAND, kCmdFullScreenLeave, 0);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
