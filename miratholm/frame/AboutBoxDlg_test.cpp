// The About box and the main frame's About command: the box shows the program's identity in the
// formats of its template, under the modal guard and with the frame's command states kept up by
// its timer meanwhile; with a Ctrl key down the command rebuilds the menus instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/frame/AboutBoxDlg.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/controls/commctrl.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBar.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

TEST(AboutText, FormatsTakeTheirValuesInTurnAndNothingElse) {
  const struct {
    const char* format;
    std::vector<const char*> values;
    const char* shown;
  } cases[] = {
      {"%s %s", {"Mirat", "Miratholm"}, "Mirat Miratholm"},
      {"v%s (%s)", {"1.0.0"}, "v1.0.0 ()"},          // a value short: the place stays empty
      {"%s", {"a", "b"}, "a"},                        // a value over: unused
      {"100%% %s", {"x"}, "100% x"},                  // a percent sign
      {"%d %n %x %s", {"y"}, "%d %n %x y"},           // other directives read nothing
      {"trailing %", {}, "trailing %"},
      {"", {"z"}, ""},
  };
  for (const auto& c : cases) {
    CString shown;
    switch (c.values.size()) {
      case 0: shown = FillAboutText(c.format, {}); break;
      case 1: shown = FillAboutText(c.format, {c.values[0]}); break;
      default: shown = FillAboutText(c.format, {c.values[0], c.values[1]}); break;
    }
    EXPECT_EQ(std::string(shown), c.shown) << c.format;
  }
  const struct {
    const char* version;
    const char* first;
    const char* second;
  } versions[] = {{"1.0.0", "1.0", "0"}, {"7.2", "7", "2"}, {"12", "12", ""}, {"", "", ""}};
  for (const auto& v : versions) {
    CString first, second;
    SplitAboutVersion(v.version, first, second);
    EXPECT_EQ(std::string(first), v.first) << v.version;
    EXPECT_EQ(std::string(second), v.second) << v.version;
  }
}

TEST(AboutText, MakerAndTitleComeFromTheApplicationWhenNotSet) {
  SetAboutIdentity(CAboutIdentity());
  {
    CWinApp app("About Title");
    app.SetRegistryKey("AboutMaker\\AboutProduct");
    const CAboutIdentity id = GetAboutIdentity();
    EXPECT_EQ(std::string(id.maker), "AboutMaker");
    EXPECT_EQ(std::string(id.title), "About Title");
    CAboutIdentity set;
    set.maker = "Given";
    SetAboutIdentity(set);
    EXPECT_EQ(std::string(GetAboutIdentity().maker), "Given");
    EXPECT_EQ(std::string(GetAboutIdentity().title), "About Title");
  }
  SetAboutIdentity(CAboutIdentity());
}

// Runs its step from the message loop that is running (a modal dialog's, once started before
// the command): each turn of its timer comes when that loop has nothing else to do, so a dialog
// it waits for has been shown by then.
class StepWnd : public CWnd {
 public:
  std::function<bool()> step;  // FALSE: not yet, again at the next turn
  BOOL CreateHidden() { return CreateEx(0, AfxRegisterWndClass(0), "steps", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }
  void Start() {
    turns_ = 0;
    SetTimer(1, 10, nullptr);
  }
  void Stop() { KillTimer(1); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == 1) {
      // Bounded: a dialog that never comes fails the test instead of holding it.
      if (!step || step() || ++turns_ >= 500) KillTimer(1);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  int turns_ = 0;
};

struct IdleCountingWnd : CWnd {
  int updates = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IDLEUPDATECMDUI) ++updates;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The About box while it is up (none: no dialog was found).
CAboutBoxDlg* FindAboutBox() {
  CAboutBoxDlg* found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) {
        if (auto* dlg = dynamic_cast<CAboutBoxDlg*>(CWnd::FromHandlePermanent(h))) {
          *reinterpret_cast<CAboutBoxDlg**>(p) = dlg;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string Text(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItemText(id, s);
  return std::string(s);
}

// The values stand in the text in this order.
bool InOrder(const std::string& text, std::initializer_list<const char*> values) {
  size_t at = 0;
  for (const char* v : values) {
    at = text.find(v, at);
    if (at == std::string::npos) return false;
    at += std::string(v).size();
  }
  return true;
}

const char kConfig[] = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Quotes"><MenuItem Text="Chart" Url="page://chart"/></Menu>
  <Menu ID="1" name="News"><MenuItem Text="Top" Url="http://n/top"/></Menu>
</TopMenu></Configuration>)";

class AboutCommandTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    CMainFrameInit init;
    init.frameIndex = 4;
    init.userConfigXml = kConfig;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost paint_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(AboutCommandTest, AboutBoxShowsTheProgramsIdentityAndTheTimerKeepsTheFramesCommandStates) {
  CAboutIdentity identity;
  identity.maker = "Mirat";
  identity.title = "Miratholm";
  identity.version = "2.5";
  identity.build = "31";
  identity.language = "TW";
  identity.edition = "MIRATHOLM";
  SetAboutIdentity(identity);
  IdleCountingWnd child;
  ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 4, 4), frame_, 4712));
  // Without a modal dialog the frame's timer leaves the command states to idle time.
  frame_->SendMessage(WM_TIMER, kIdIdleTimer, 0);
  EXPECT_EQ(child.updates, 0);

  struct Seen {
    bool shown = false;
    int depth = 0;
    std::string caption, title, version, copyright, text;
    bool icon = false;
    DWORD selStart = 1, selEnd = 0;
    int timerUpdates = 0;
  } seen;
  StepWnd steps;
  ASSERT_TRUE(steps.CreateHidden());
  steps.step = [&] {
    CAboutBoxDlg* dlg = FindAboutBox();
    if (dlg == nullptr || !dlg->IsWindowVisible()) return false;
    seen.shown = true;
    seen.depth = GetModalDialogDepth();
    CString caption;
    dlg->GetWindowText(caption);
    seen.caption = caption;
    seen.title = Text(dlg, CAboutBoxDlg::kIdTitleLine);
    seen.version = Text(dlg, CAboutBoxDlg::kIdVersionLine);
    seen.copyright = Text(dlg, CAboutBoxDlg::kIdCopyrightLine);
    seen.text = Text(dlg, CAboutBoxDlg::kIdLongText);
    CWnd* picture = dlg->GetDlgItem(CAboutBoxDlg::kIdPicture);
    seen.icon = picture->IsWindowVisible() && picture->SendMessage(STM_GETICON, 0, 0) != 0;
    dlg->GetDlgItem(CAboutBoxDlg::kIdLongText)
        ->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&seen.selStart), reinterpret_cast<LPARAM>(&seen.selEnd));
    // The dialog's loop gives the frame no idle time: its timer asks for the command states.
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
      EXPECT_TRUE(DisplayScreenshot(dlg->m_hWnd, (std::string(keep) + "/about_box.png").c_str()));
    }
    const int before = child.updates;
    frame_->SendMessage(WM_TIMER, kIdIdleTimer, 0);
    seen.timerUpdates = child.updates - before;
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    return true;
  };
  steps.Start();
  frame_->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);

  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.depth, 1);
  CString appTitle;
  appTitle.LoadString(57344);
  EXPECT_TRUE(InOrder(seen.caption, {appTitle})) << seen.caption;
  EXPECT_TRUE(InOrder(seen.title, {"Mirat", "Miratholm"})) << seen.title;
  EXPECT_TRUE(InOrder(seen.version, {"2.5.31", "TW"})) << seen.version;
  EXPECT_TRUE(InOrder(seen.copyright, {"MIRATHOLM", "Mirat"})) << seen.copyright;
  for (const std::string* s : {&seen.caption, &seen.title, &seen.version, &seen.copyright})
    EXPECT_EQ(s->find('%'), std::string::npos) << *s;
  CString longText;
  longText.LoadString(43785);
  ASSERT_FALSE(longText.IsEmpty());
  EXPECT_EQ(seen.text.substr(0, 20), std::string(longText).substr(0, 20));
  EXPECT_NE(seen.text.find("\r\n"), std::string::npos) << "its paragraphs keep their breaks";
  EXPECT_TRUE(seen.icon);
  EXPECT_EQ(seen.selStart, seen.selEnd) << "shown with nothing selected";
  EXPECT_GE(seen.timerUpdates, 1);
  EXPECT_EQ(GetModalDialogDepth(), 0);
  EXPECT_EQ(FindAboutBox(), nullptr);

  // Another modal dialog up: the guard refuses, nothing opens (one that did would be closed by
  // the step, and the test would go on to fail).
  seen = Seen();
  steps.step = [&] {
    if (CAboutBoxDlg* dlg = FindAboutBox()) {
      seen.shown = true;
      dlg->SendMessage(WM_COMMAND, IDOK, 0);
    }
    return false;
  };
  {
    CModalDialogGuard other;
    steps.Start();
    frame_->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    steps.Stop();
  }
  EXPECT_FALSE(seen.shown);
  EXPECT_EQ(FindAboutBox(), nullptr);

  steps.DestroyWindow();
  child.DestroyWindow();
  SetAboutIdentity(CAboutIdentity());
}

// Chosen from the help menu with the mouse and the keys, the About box comes up over a menu bar
// at rest: the help menu is not left highlighted behind it.
TEST_F(AboutCommandTest, TheHelpMenuIsAtRestWhileItsAboutBoxIsUp) {
  // The menu bar in the symbol toolbar's place, as the window menu's item shows it.
  frame_->SendMessage(WM_COMMAND, CMainFrame::kCmdShowMenuBar, 0);
  usertest::Pump();
  CXTPCommandBar* bar = frame_->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->IsVisible());
  CXTPControl* help = nullptr;
  for (int i = 0; i < bar->GetControlCount() && help == nullptr; ++i)
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i)))
      if (popup->GetCommandBar() != nullptr && popup->GetCommandBar()->GetControls()->FindControl(ID_APP_ABOUT))
        help = popup;
  ASSERT_NE(help, nullptr);
  bool shown = false, atRest = false;
  StepWnd steps;
  ASSERT_TRUE(steps.CreateHidden());
  steps.step = [&] {
    CAboutBoxDlg* dlg = FindAboutBox();
    if (dlg == nullptr || !dlg->IsWindowVisible()) return false;
    shown = true;
    atRest = bar->GetSelected() == nullptr && !help->GetPressed() && !help->GetSelected();
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
      EXPECT_TRUE(DisplayScreenshot(frame_->m_hWnd, (std::string(keep) + "/about_over_menu_bar.png").c_str()));
    }
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    return true;
  };
  steps.Start();
  // A press on the help menu opens it; its last item is the About command.
  CPoint p = help->GetRect().CenterPoint();
  bar->ClientToScreen(&p);
  DWORD time = 700000;
  UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, time += 1000);
  UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, time += 10);
  for (UINT vk : {VK_UP, VK_RETURN}) {
    UserInjectKey(vk, TRUE, nullptr, 0, time += 10);
    UserInjectKey(vk, FALSE, nullptr, 0, time += 10);
  }
  usertest::Pump();
  steps.Stop();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(atRest);
  EXPECT_EQ(FindAboutBox(), nullptr);
  steps.DestroyWindow();
}

TEST_F(AboutCommandTest, WithEitherCtrlKeyDownTheCommandRebuildsTheMenusInstead) {
  CXTPCommandBar* bar = frame_->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  const int controls = bar->GetControlCount();
  ASSERT_GE(controls, 3);
  const std::string second = bar->GetControl(1)->GetCaption().GetString();
  const std::string third = bar->GetControl(2)->GetCaption().GetString();
  EXPECT_EQ(second, "Quotes");
  EXPECT_EQ(third, "News");

  bool aboutShown = false;
  StepWnd steps;
  ASSERT_TRUE(steps.CreateHidden());
  steps.step = [&] {
    // Had the About box come up it is closed here, so that the test goes on to fail.
    if (CAboutBoxDlg* dlg = FindAboutBox()) {
      aboutShown = true;
      dlg->SendMessage(WM_COMMAND, IDOK, 0);
    }
    return false;
  };
  const struct {
    UINT vk;
    BOOL extended;
  } keys[] = {{VK_LCONTROL, FALSE}, {VK_RCONTROL, TRUE}, {VK_CONTROL, TRUE}};
  for (const auto& k : keys) {
    // The menu bar lost a popup; the rebuild gives it back, each in its place.
    bar->GetControls()->Remove(2);
    ASSERT_EQ(bar->GetControlCount(), controls - 1);
    UserInjectKey(k.vk, TRUE, nullptr, 0, 0, 0, k.extended);
    steps.Start();
    frame_->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    steps.Stop();
    UserInjectKey(k.vk, FALSE, nullptr, 0, 0, 0, k.extended);
    usertest::Pump();
    EXPECT_FALSE(aboutShown) << k.vk;
    ASSERT_EQ(bar->GetControlCount(), controls) << k.vk;
    EXPECT_EQ(std::string(bar->GetControl(1)->GetCaption()), second) << k.vk;
    EXPECT_EQ(std::string(bar->GetControl(2)->GetCaption()), third) << k.vk;
  }
  // The rebuilt items still lead to their entries.
  HMENU quotes = frame_->GetFunctionMenus().GetTopMenu(0);
  ASSERT_NE(quotes, nullptr);
  const CCmdIdPool::Entry* chart = frame_->GetFunctionMenus().FunctionPool().Find(GetMenuItemID(quotes, 0));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->url, "page://chart");
  EXPECT_TRUE(frame_->HasUserMenus());
  steps.DestroyWindow();
}

}  // namespace
