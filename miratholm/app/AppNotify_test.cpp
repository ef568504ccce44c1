// The session's instance messages in the message history: the link's source, date and address
// become the stored message's, a date that does not parse gives the present time.
#include "miratholm/app/AppNotify.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "miratholm/app/AppNotifySettings.h"
#include "miratholm/app/SessionCommands.h"
#include "miratholm/layout/CSysMsgLinkDlg.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/layout/settings/vur/TriggerSources.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "platform/display/display.h"

namespace {

TEST(AppNotify, InstanceMessagesAreKeptInTheHistory) {
  std::error_code ec;
  std::filesystem::remove_all(MsgRecFolder(), ec);
  CreateMsgRecFolder();
  const struct {
    const char* link;
    const char* source;
    const char* address;
    bool dated;
  } cases[] = {
      {"News,20000101-093015,https://example.com/n?a=1,2", "News", "https://example.com/n?a=1,2", true},
      {"DOzovMSG,,", "DOzovMSG", "", false},
      {"DOzovMSG", "DOzovMSG", "", false},
  };
  for (const auto& c : cases) RecordInstanceMessage("Title", "Text", c.link);
  CPtrArray loaded;
  ExchangeMsgRecFiles(TRUE, &loaded, "");
  ASSERT_EQ(loaded.GetSize(), 3);
  const COleDateTime now = COleDateTime::GetCurrentTime();
  for (INT_PTR i = 0; i < loaded.GetSize(); ++i) {
    auto* m = static_cast<MsgRecData*>(loaded.GetAt(i));
    // The dated message's file (2000/01/01) sorts first.
    const auto& c = cases[i];
    EXPECT_EQ(m->Source, CString(c.source)) << c.link;
    EXPECT_EQ(m->Link, CString(c.address)) << c.link;
    EXPECT_EQ(m->Title, CString("Title"));
    EXPECT_EQ(m->Content, CString("Text"));
    if (c.dated) {
      EXPECT_EQ(m->Time, COleDateTime(2000, 1, 1, 9, 30, 15));
    }
    else EXPECT_EQ(m->Time.GetDay(), now.GetDay()) << c.link;
    delete m;
  }
  std::filesystem::remove_all(MsgRecFolder(), ec);
}

// The report settings dialog: its boxes from the five settings (settings that disagree show every
// pop-up box on), the pop-up boxes following each other, OK refused for pop-ups of no report, and
// OK keeping the settings in the user settings and the registry.
// The session menu's report settings command is there while logged in with an edition tag.
TEST(AppNotify, TheReportSettingsCommandIsThereWhileLoggedInWithAnEditionTag) {
  CSessionCommands commands;
  BOOL loggedIn = FALSE, tag = FALSE;
  commands.m_hooks.loggedIn = [&loggedIn] { return loggedIn; };
  commands.m_hooks.editionTag = [&tag] { return tag; };
  for (BOOL t : {FALSE, TRUE})
    for (BOOL in : {FALSE, TRUE}) {
      loggedIn = in;
      tag = t;
      BOOL known = FALSE;
      EXPECT_EQ(commands.IsEnabled(kSessionCmdActReportSettings, nullptr, &known), in && t) << t << in;
      EXPECT_TRUE(known);
    }
}

// Without a login naming a strategy store the store's trigger source is not offered; the other is.
TEST(AppNotify, TheStrategyStoreTriggerSourceNeedsTheStoreOfTheLogin) {
  InstallTriggerSourceCheck();
  EXPECT_FALSE(IsTriggerSourceAvailable(0));
  EXPECT_TRUE(IsTriggerSourceAvailable(1));
  std::vector<int> sources;
  EXPECT_FALSE(GetAvailableTriggerSources(sources));
  EXPECT_EQ(sources, std::vector<int>{1});
  SetTriggerSourceZeroCheck(nullptr);
}

TEST(AppNotify, TheReportSettingsDialogKeepsTheFiveSettings) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  CUserSettings& s = GetUserSettings();
  struct Case {
    int autoShow, warn;
    BOOL popups, orders, fills, requery;
  } cases[] = {
      {14, 3, TRUE, TRUE, TRUE, TRUE}, {2, 1, TRUE, TRUE, FALSE, FALSE}, {0, 0, FALSE, FALSE, FALSE, FALSE},
      {2, 0, TRUE, TRUE, TRUE, FALSE},  // pop-ups for no kind of report
      {8, 2, TRUE, TRUE, TRUE, TRUE},   // kinds without pop-ups
  };
  for (const Case& c : cases) {
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, c.autoShow);
    s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, c.warn);
    CActReportSettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(kIddActReportSettings, nullptr));
    EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportPopups) == BST_CHECKED, c.popups != FALSE) << c.autoShow << "/" << c.warn;
    EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportOrderPopups) == BST_CHECKED, c.orders != FALSE) << c.autoShow;
    EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportFillPopups) == BST_CHECKED, c.fills != FALSE) << c.autoShow;
    EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportPanesRequery) == BST_CHECKED, c.requery != FALSE) << c.autoShow;
    dlg.DestroyWindow();
  }

  s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTO, 14);
  s.SetLoginOption(LOGIN_OPT_ACTREPORT_WARN, 3);
  s.SetLoginOption(LOGIN_OPT_ACTREPORT_SOUND, 1);
  s.SetLoginOption(LOGIN_OPT_ACTREPORT_LIGHT, 1);
  s.SetLoginOption(LOGIN_OPT_ACTREPORT_AUTOCLOSE, 0);
  CActReportSettingsDlg dlg;
  std::vector<CString> told;
  dlg.m_tellUser = [&told](const CString& why) { told.push_back(why); };
  ASSERT_TRUE(dlg.Create(kIddActReportSettings, nullptr));
  dlg.ShowWindow(SW_SHOW);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    EXPECT_TRUE(DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/report_settings.png").c_str()));
  }
  auto click = [&dlg](int id) {
    dlg.CheckDlgButton(id, dlg.IsDlgButtonChecked(id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  };
  click(kIdcReportPopups);  // off: the kinds follow
  EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportOrderPopups), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportFillPopups), static_cast<UINT>(BST_UNCHECKED));
  click(kIdcReportFillPopups);  // a kind on: pop-ups on
  EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportPopups), static_cast<UINT>(BST_CHECKED));
  click(kIdcReportFillPopups);  // no kind left: pop-ups off
  EXPECT_EQ(dlg.IsDlgButtonChecked(kIdcReportPopups), static_cast<UINT>(BST_UNCHECKED));

  // Pop-ups for no kind of report: refused, nothing kept.
  dlg.CheckDlgButton(kIdcReportPopups, BST_CHECKED);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_FALSE(told[0].IsEmpty());
  EXPECT_TRUE(::IsWindowVisible(dlg.GetSafeHwnd())) << "the dialog stays";
  EXPECT_EQ(s.GetLoginOption(LOGIN_OPT_ACTREPORT_WARN), 3);

  click(kIdcReportFillPopups);
  click(kIdcReportSound);
  click(kIdcReportTrayLight);
  click(kIdcReportAutoClose);
  click(kIdcReportPanesRequery);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_EQ(told.size(), 1u);
  const struct {
    int option;
    const char* name;
    int value;
  } kept[] = {
      {LOGIN_OPT_ACTREPORT_AUTO, "ActReportAuto", 2},  // the unused 4 of the default goes
      {LOGIN_OPT_ACTREPORT_WARN, "ActReportWarn", 2},
      {LOGIN_OPT_ACTREPORT_SOUND, "ActReportSound", 0},
      {LOGIN_OPT_ACTREPORT_LIGHT, "ActReportLight", 0},
      {LOGIN_OPT_ACTREPORT_AUTOCLOSE, "ActReportAutoClose", 2},
  };
  for (const auto& k : kept) {
    EXPECT_EQ(s.GetLoginOption(k.option), k.value) << k.name;
    EXPECT_EQ(RegReadDword("Settings", k.name, 99), static_cast<DWORD>(k.value)) << k.name;
  }
  dlg.DestroyWindow();
  GetUserSettings() = CUserSettings();
  DisplayShutdown();
}

// A system message of its own page runs its link dialog with the page's address; without a
// trade service "@TSID" becomes empty.
TEST(AppNotify, TheLinkDialogOfASystemMessageRunsWithItsAddress) {
  struct Host : ISessionHost {
    std::vector<std::string> addresses, opened;
    INT_PTR RunModal(CDialog* dialog) override {
      if (auto* link = dynamic_cast<CSysMsgLinkDlg*>(dialog)) {
        addresses.push_back(link->GetLinkAddress().GetString());
        opened.push_back(link->BuildAddress().GetString());
      }
      return IDCANCEL;
    }
  } host;
  ISessionHost* before = GetSessionHost();
  SetSessionHost(&host);
  ShowSysMsgLinkDialog("http://127.0.0.1/msg?id=@TSID");
  SetSessionHost(before);
  ASSERT_EQ(host.addresses.size(), 1u);
  EXPECT_EQ(host.addresses[0], "http://127.0.0.1/msg?id=@TSID");
  EXPECT_EQ(host.opened[0], "http://127.0.0.1/msg?id=");
}

}  // namespace
