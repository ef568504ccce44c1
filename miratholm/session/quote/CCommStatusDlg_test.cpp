// The communication status dialog on the headless display, logged in to the simulated login
// server with the quote channels up through the simulated quote server.
#include "miratholm/session/quote/CCommStatusDlg.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/resstrings.h"
#include "sim/quote/SimQuoteServer.h"

namespace {

using sessiontest::PumpUntil;

// Gives each test a live quote connection with 2330.TW subscribed. The members depend on each
// other: server holds a pointer to market, and halp is initialised with the session inside rig.
class CommStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "comm_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    const char* keep = std::getenv("GOX_SHOT_DIR");
    // A directory given in GOX_SHOT_DIR keeps its screenshots: temp stays empty then, and TearDown
    // deletes only the directory temp names.
    if (keep != nullptr && *keep != '\0') {
      shots = keep;
    } else {
      const char* tmp = std::getenv("TMPDIR");
      std::string t = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/commshots.XXXXXX";
      ASSERT_NE(mkdtemp(t.data()), nullptr);
      shots = temp = t;
    }
    market.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    rig = std::make_unique<sessiontest::SessionRig>(100);
    ASSERT_TRUE(rig->Start());
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    halp = std::make_unique<CMgrHalp>();
    BOOL cont = TRUE;
    ASSERT_TRUE(halp->InitPre(&cont));
    ASSERT_TRUE(halp->InitPos(&rig->session));
    GetUserSettings().m_strUserName = "demo";
    GetUserSettings().m_strPassword = "demo1234";
    ASSERT_TRUE(rig->vorn->Connect(TRUE, 1));
    // The login does not finish inside Connect, so messages are pumped until the rig has recorded
    // a quote call; the quote connection below is opened after that.
    ASSERT_TRUE(PumpUntil([&] { return !rig->quote.calls.empty(); }));
    // HTTP pulling.
    GetUserSettings().m_nManualRT = 1;
    GetUserSettings().m_proxy.m_nNonAutoRTOption = 0;
    ASSERT_TRUE(halp->Connect(TRUE, 3));
    ASSERT_TRUE(PumpUntil([&] { return halp->GetConnState() == HALPCONN_ALIVE; }));
    ASSERT_GT(HalpAddQuote("2330.TW", 0, 0), 0);
  }
  // Takes things down against the order of use: the dialog first, then the manager, then HalpFini,
  // and the rig after them because halp was initialised with its session. The last pump handles
  // messages still queued before the display goes away.
  void TearDown() override {
    dlg.reset();
    halp->TermPre();
    halp->TermPos();
    halp.reset();
    HalpFini();
    rig.reset();
    HeadlessPump();
    DisplayShutdown();
    if (!temp.empty()) std::filesystem::remove_all(temp);
  }
  void Shot(CWnd* w, const char* name) {
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(w->GetSafeHwnd(), (shots + "/" + name).c_str()));
  }

  // Declared before server, which is built with its address. Members are destroyed in reverse
  // order, so market outlives server.
  CHalpTestSource market;
  sim::SimQuoteServer server{&market};
  std::unique_ptr<sessiontest::SessionRig> rig;
  std::unique_ptr<CMgrHalp> halp;
  std::unique_ptr<CCommStatusDlg> dlg;
  std::string shots, temp;
};

// The network test shows what its programs wrote; one missing from the machine is named in
// the user's language rather than left out or told in English.
TEST(CommTestCommand, GivesTheOutputOrSaysTheProgramCannotStart) {
  // A machine with a ping (that repeats its arguments and says an error) and no traceroute.
  const std::string tools = ::testing::TempDir() + "comm-test-tools";
  std::filesystem::create_directories(tools);
  {
    std::ofstream ping(tools + "/ping");
    // The script prints its arguments on stdout and a second line on stderr, so the test sees both
    // the options passed and whether error output is captured.
    ping << "#!/bin/sh\necho reply \"$@\"\necho said on errors >&2\n";
  }
  std::filesystem::permissions(tools + "/ping", std::filesystem::perms::owner_all);
  const char* const path = std::getenv("PATH");
  // Copied because the pointer from getenv may no longer be valid once setenv has changed PATH.
  const std::string kept = path ? path : "";
  ::setenv("PATH", tools.c_str(), 1);
  std::string_view format;
  ASSERT_TRUE(FindResourceString(37171, &format));
  CString missing;
  missing.Format(std::string(format).c_str(), "traceroute");
  // What this program still holds in its stdio buffer stays its own: a child that cannot start
  // ends at once, running none of this program's code (nor its exit's flush of the copies).
  std::fputs("[written by the test before the command]", stdout);
  const std::string shown = RunCommTest("quote.example.com");
  std::fputs("\n", stdout);
  ::setenv("PATH", kept.c_str(), 1);
  // Checks three things at once: ping gets -c 4 before the target, its error output lands in the
  // same text, and the line for the missing traceroute follows, ended by a newline.
  EXPECT_EQ(shown, "reply -c 4 quote.example.com\nsaid on errors\n" + std::string(static_cast<LPCSTR>(missing)) + "\n");
  // A target that could become an option of the tools is never handed to them.
  EXPECT_EQ(RunCommTest("-oProxyCommand=x").find("reply"), std::string::npos);
  std::filesystem::remove_all(tools);
}

TEST_F(CommStatusTest, ShowsTheConnectionTheServersAndTheLiveCounters) {
  dlg = std::make_unique<CCommStatusDlg>();
  ASSERT_TRUE(dlg->CreateModeless(nullptr));
  HeadlessPump();
  dlg->SetConnState(3, "Connected");
  EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_STATE)), "Connected(HTTP)") << "pulling";
  EXPECT_EQ(dlg->GetItemText(IDC_COMM_CONNECTED_AT).GetLength(), 19) << "yyyy/mm/dd hh:mm:ss";
  EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_GROUP)), "A[Group A]");
  EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_RT_HOST)), "127.0.0.1");
  EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_RT_PULL)), "http://127.0.0.1/rtpull/A");
  EXPECT_FALSE(dlg->GetItemText(IDC_COMM_ADDRESSES).IsEmpty());
  dlg->SetConnState(7, "Other");
  EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_STATE)), "Connected(HTTP)") << "other states change nothing";

  market.Deal(0, 32400, 58600, 3);
  // The predicate is never true, so this pumps messages until its limit of 30 runs out. The push
  // is taken meanwhile, and the result is ignored on purpose.
  PumpUntil([] { return false; }, 30);
  dlg->RefreshCounters();
  EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_COUNT_A)), "1") << "one push taken";
  CString frame = dlg->GetItemText(IDC_COMM_FRAME_TIME);
  EXPECT_EQ(frame.GetLength(), 8);
  dlg->RefreshCounters();
  EXPECT_EQ(dlg->GetItemText(IDC_COMM_FRAME_TIME), frame) << "an unchanged frame time keeps its text";
  Shot(dlg.get(), "comm_status.png");

  // A network test without a target tells the user and does not start.
  CComboBox* targets = static_cast<CComboBox*>(dlg->GetDlgItem(IDC_COMM_TARGETS));
  targets->SetCurSel(0);
  dlg->SendMessage(WM_COMMAND, IDC_COMM_TEST, 0);
  EXPECT_FALSE(dlg->IsTestRunning());

  // With the edition tag the trade module's server is shown as server - path; without it none.
  for (const BOOL tagged : {TRUE, FALSE}) {
    CCommStatusDlg::SetTradeServerSource([tagged](CString& host, CString& path) {
      if (!tagged) return FALSE;
      host = "trade.example";
      path = "/ts";
      return TRUE;
    });
    // The state is set again after each change of source, before the field is read. Without the
    // tag the source leaves host and path empty, so just the separator remains.
    dlg->SetConnState(3, "Connected");
    EXPECT_EQ(std::string(dlg->GetItemText(IDC_COMM_TRADE_SERVER)), tagged ? "trade.example - /ts" : " - ");
  }
  // The source is static and would outlive this test, so it is cleared for the next dialog.
  CCommStatusDlg::SetTradeServerSource(nullptr);
}

TEST_F(CommStatusTest, TheGroupDialogOffersTheOtherGroupsAndSwitches) {
  std::vector<std::pair<CString, CString>> pairs = {{"G1", "AB"}, {"G2", "A"}};
  // The pairs are tried in order and part of a name is enough: AB in the first pair contains A, so
  // G1 wins although G2 holds exactly A. C is in neither name and gives an empty id.
  EXPECT_EQ(CChangeServerGroupDlg::NextGroupID(pairs, "A"), "G1") << "the first name that contains it";
  EXPECT_EQ(CChangeServerGroupDlg::NextGroupID(pairs, "C"), "");

  CChangeServerGroupDlg group(CServerGroupChangeSvc::GetInstance().Impl());
  ASSERT_TRUE(group.CreateModeless(nullptr));
  HeadlessPump();
  ASSERT_EQ(group.Pairs().size(), 1u);
  EXPECT_EQ(std::string(group.Pairs()[0].first), "B");
  EXPECT_EQ(std::string(group.m_strChosenName), "Group B");
  Shot(&group, "change_group.png");
  group.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(std::string(group.m_strResult), "B");
  EXPECT_EQ(std::string(CServerGroupChangeSvc::GetInstance().CurrentServerGroupID()), "B");
  // After the switch the quote connection has to be alive again before the port can show which
  // group's channel is in use.
  ASSERT_TRUE(PumpUntil([&] { return halp->GetConnState() == HALPCONN_ALIVE; }));
  EXPECT_EQ(server.RTPort(), 9302);
  group.DestroyWindow();
}

}  // namespace

namespace {

class CTestCommStatusDlg : public CCommStatusDlg {
 protected:
  // Answers for the user, with group B chosen and confirmed. A real modal dialog would hold the
  // test in its own message loop.
  INT_PTR RunChangeDialog(CString* pGroup) override {
    *pGroup = "B";
    return IDOK;
  }
};

TEST_F(CommStatusTest, TheWaitingPopupShowsTheSwitchUntilTheLoginServerSaysItIsDone) {
  auto status = std::make_unique<CTestCommStatusDlg>();
  ASSERT_TRUE(status->CreateModeless(nullptr));
  HeadlessPump();
  status->SendMessage(WM_COMMAND, IDC_COMM_CHANGE_GROUP, 0);
  // This pointer is still used to ask for the window handle after the popup has closed, so the
  // object has to outlive its window.
  CServerGroupWaitDlg* wait = status->GetWaitDlg();
  ASSERT_NE(wait, nullptr);
  CString text;
  wait->GetDlgItemText(IDC_GROUP_CURRENT, text);
  CString want;
  want.Format(CString(sessiontest::Text(64901).c_str()), "B");
  EXPECT_EQ(text, want);
  // Another notice leaves it; the switch-done notice (system command 18, "3") ends it.
  BYTE record[512] = {};
  // The record holds the command code as 32 bits at offset 72 and the text right behind it, at 72
  // + 4 = 76. This first notice has code 17 with the same text "3", so the code alone makes it a
  // different notice.
  int32_t code = 17;
  std::memcpy(record + 72, &code, 4);
  std::strcpy(reinterpret_cast<char*>(record + 76), "3");
  status->SendMessage(WM_VORN_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
  wait->GetDlgItemText(IDC_GROUP_CURRENT, text);
  EXPECT_EQ(text, want);
  code = 18;
  std::memcpy(record + 72, &code, 4);
  status->SendMessage(WM_VORN_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
  want.Format(CString(sessiontest::Text(64902).c_str()), "B");
  wait->GetDlgItemText(IDC_GROUP_CURRENT, text);
  EXPECT_EQ(text, want);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(wait->GetSafeHwnd()); }, 5000)) << "closed a moment later";
  status->DestroyWindow();
}

}  // namespace
