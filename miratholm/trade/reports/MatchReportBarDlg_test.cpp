// The match-report bar's settings dialog on a copy of the bar's settings: what it shows of them,
// the keys of its account row, what OK stores, and the refusals before any request is sent.
#include "miratholm/trade/reports/MatchReportBarDlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/display/headlessinput.h"
#include "sim/login/LoginServer.h"
#include "sim/login/ReportService.h"

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

class MatchReportBarDlgTest : public ::testing::Test {
 protected:
  struct Paint : IPaintHost {
    CFrameWnd* frame = nullptr;
    CFrameWnd* FindOwnerFrame(CWnd*) override { return frame; }
  };
  struct Common : ICommonHost {
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  };
  static void SetUpTestSuite() {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
  }
  void SetUp() override {
    frame_ = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame_->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 500)));
    paint_.frame = frame_;
    SetPaintHost(&paint_);
    SetCommonHost(&common_);
  }
  void TearDown() override {
    if (dialog_.GetSafeHwnd()) dialog_.DestroyWindow();
    frame_->DestroyWindow();
    usertest::Pump();
    SetCommonHost(nullptr);
    SetPaintHost(nullptr);
  }
  // The dialog up over settings with these accounts, kinds and lines; 9801-9 is refused by the
  // stock manager.
  void Open(std::vector<const char*> accounts, std::vector<UINT> kinds, int rows) {
    CMatchReportBarData settings;
    CStringArray list;
    for (const char* a : accounts) list.Add(a);
    settings.SetAccounts(&list);
    CUIntArray types;
    for (UINT k : kinds) types.Add(k);
    settings.SetShowTypes(&types);
    settings.m_nMatchRows = rows;
    dialog_.LoadFromSettings(&settings);
    dialog_.SetHost({[](const CString& a) { return a != "9801-9" ? TRUE : FALSE; }, [] { return CString("demo"); }, nullptr});
    ASSERT_TRUE(dialog_.Create(IDD_MATCH_REPORT_BAR_DIALOG, frame_));
  }
  std::string Listed() const {
    std::string s;
    for (int i = 0; i < dialog_.GetAccountCount(); ++i) s += std::string(dialog_.GetAccount(i).GetString()) + " ";
    return s;
  }
  BOOL Key(UINT message, WPARAM key) {
    MSG m{};
    m.hwnd = ::GetFocus();
    m.message = message;
    m.wParam = key;
    return dialog_.PreTranslateMessage(&m);
  }
  CFrameWnd* frame_ = nullptr;
  Paint paint_;
  Common common_;
  CMatchReportBarDlg dialog_{nullptr};
};

TEST_F(MatchReportBarDlgTest, ShowsTheSettingsItsAccountsMayHaveAndStoresWhatOkFinds) {
  const struct {
    std::vector<UINT> kinds;
    bool orders, fills;
  } cases[] = {{{1}, true, false}, {{2}, false, true}, {{}, true, true}};
  for (const auto& c : cases) {
    Open({"0000001", "9801-9", "0000002"}, c.kinds, 6);
    EXPECT_EQ(dialog_.m_chkKind1.GetCheck() == BST_CHECKED, c.orders);
    EXPECT_EQ(dialog_.m_chkKind2.GetCheck() == BST_CHECKED, c.fills);
    EXPECT_EQ(dialog_.m_cbRows.GetCount(), 8) << "3 to 10 lines";
    EXPECT_EQ(dialog_.m_cbRows.GetCurSel(), 3);
    EXPECT_EQ(Listed(), "0000001 0000002 ") << "the refused account is not listed";
    EXPECT_FALSE(dialog_.m_btnDelete.IsWindowEnabled()) << "nothing selected";
    dialog_.DestroyWindow();
  }
  Open({"0000001", "9801-9", "0000002"}, {1, 2}, 3);
  // Alt+D deletes the selected account; the one at its place is selected.
  dialog_.m_lcAccounts.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(Key(WM_SYSKEYDOWN, 'D'));
  EXPECT_EQ(Listed(), "0000002 ");
  EXPECT_EQ(dialog_.m_lcAccounts.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
  EXPECT_TRUE(dialog_.m_btnDelete.IsWindowEnabled());
  // OK: no kind ticked is stored as none (which shows both), the lines, the listed accounts.
  dialog_.m_chkKind1.SetCheck(BST_UNCHECKED);
  dialog_.m_chkKind2.SetCheck(BST_UNCHECKED);
  dialog_.m_cbRows.SetCurSel(5);
  dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  CMatchReportBarData stored;
  dialog_.StoreToSettings(&stored);
  EXPECT_EQ(stored.m_nMatchRows, 8);
  CStringArray accounts;
  ASSERT_TRUE(stored.GetAccounts(&accounts, nullptr));
  ASSERT_EQ(accounts.GetSize(), 1);
  EXPECT_EQ(std::string(accounts[0].GetString()), "0000002");
  CUIntArray kinds;
  ASSERT_TRUE(stored.GetShowTypes(&kinds));
  ASSERT_EQ(kinds.GetSize(), 2) << "none stored: both shown";
}

TEST_F(MatchReportBarDlgTest, EnterPadsTheAccountAndMovesOnAndNothingIsSentWhileLoggedOut) {
  Open({}, {}, 3);
  dialog_.m_edAccount.SetFocus();
  dialog_.m_edAccount.SetWindowText("123");
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_RETURN));
  CString typed;
  dialog_.m_edAccount.GetWindowText(typed);
  EXPECT_EQ(std::string(typed), "0000123");
  EXPECT_EQ(::GetFocus(), dialog_.m_edCode.m_hWnd) << "the check code comes next";
  EXPECT_TRUE(common_.shown.empty());
  // The code typed, Enter asks for the account; logged out, the dialog says so and sends nothing.
  dialog_.m_edCode.SetWindowText("1234");
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_RETURN));
  EXPECT_EQ(common_.shown, (std::vector<UINT>{57602}));
  EXPECT_FALSE(dialog_.IsVerifying());
  EXPECT_EQ(::GetFocus(), dialog_.m_edAccount.m_hWnd);
  EXPECT_TRUE(dialog_.m_btnAdd.IsWindowEnabled());
}

// The demo user logged in at the simulated login server, whose report service verifies 0000001
// (code 1234) and the locked 0000003 (4321); the order-routing library's answers go to the
// window the dialog names.
TEST_F(MatchReportBarDlgTest, AnAccountJoinsOnlyOnceTheServiceVerifiedIt) {
  sim::LoginServer login;
  ASSERT_TRUE(login.Start());
  login.Reports().PutAccount("0000003", "4321", true);
  CWnd vorn;
  ASSERT_TRUE(vorn.CreateEx(0, AfxRegisterWndClass(0), "vorn", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      HeadlessPump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  ASSERT_TRUE(VornLogin(vorn.GetSafeHwnd(), "demo", "demo1234", login.Host().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(until([] { return VornIsLogin() != FALSE; }));
  ASSERT_TRUE(DrixInit(nullptr, ".", "MatchReportBarTest", "MatchReportBarTest"));
  VORN_DRIX_INFO info;
  ASSERT_TRUE(VornGetDrixInfo(&info));
  const std::string server = info.strServer.GetString();
  const size_t at = server.find('\\');
  ASSERT_NE(at, std::string::npos) << server;
  ASSERT_TRUE(DrixConnect(server.substr(0, at).c_str(), server.substr(at + 1).c_str(), info.strKey));
  int joined = 0;
  CMatchReportBarData settings;
  dialog_.LoadFromSettings(&settings);
  dialog_.SetHost({nullptr, [] { return CString("demo"); }, [&joined](HWND h, BOOL join) {
                     joined += join ? 1 : -1;
                     DrixProxyInit(join ? h : nullptr, 1, "", "MatchReportBarTest");
                   }});
  ASSERT_TRUE(dialog_.Create(IDD_MATCH_REPORT_BAR_DIALOG, frame_));
  EXPECT_EQ(joined, 1);
  const struct {
    const char *account, *code, *listed;
    std::vector<UINT> shown;
  } cases[] = {
      {"1", "1234", "0000001 ", {}},           // padded to seven digits, accepted
      {"0000001", "1234", "0000001 ", {50274}},  // accepted again: already listed
      {"3", "4321", "0000001 ", {50301}},       // locked
  };
  for (const auto& c : cases) {
    common_.shown.clear();
    dialog_.m_edAccount.SetWindowText(c.account);
    dialog_.m_edCode.SetWindowText(c.code);
    dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(CMatchReportBarDlg::kAdd, BN_CLICKED), 0);
    ASSERT_TRUE(dialog_.IsVerifying()) << c.account;
    EXPECT_FALSE(dialog_.m_btnAdd.IsWindowEnabled()) << "locked while the service answers";
    EXPECT_STREQ(dialog_.GetVerifyRequest().szUser, "demo");
    EXPECT_STREQ(dialog_.GetVerifyRequest().szCode, "") << "the code does not stay with the dialog";
    ASSERT_TRUE(until([&] { return !dialog_.IsVerifying(); })) << c.account;
    EXPECT_EQ(Listed(), c.listed) << c.account;
    EXPECT_EQ(common_.shown, c.shown) << c.account;
    EXPECT_TRUE(dialog_.m_btnAdd.IsWindowEnabled());
  }
  // Escape gives a running verification up; the dialog stays.
  dialog_.m_edAccount.SetWindowText("2");
  dialog_.m_edCode.SetWindowText("5678");
  dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(CMatchReportBarDlg::kAdd, BN_CLICKED), 0);
  ASSERT_TRUE(dialog_.IsVerifying());
  // A second add while the first is answered (Enter still reaches it) does not replace the
  // request that is waiting for its answer.
  const std::string waiting = dialog_.GetVerifyRequest().szAccount;
  dialog_.m_edAccount.SetWindowText("4");
  dialog_.m_edCode.SetWindowText("9999");
  dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(CMatchReportBarDlg::kAdd, BN_CLICKED), 0);
  EXPECT_EQ(std::string(dialog_.GetVerifyRequest().szAccount), waiting);
  ASSERT_TRUE(dialog_.IsVerifying());
  EXPECT_TRUE(Key(WM_KEYDOWN, VK_ESCAPE));
  EXPECT_FALSE(dialog_.IsVerifying());
  EXPECT_TRUE(::IsWindow(dialog_.m_hWnd));
  dialog_.DestroyWindow();
  EXPECT_EQ(joined, 0) << "the dialog left the notify list with its window";
  DrixFini();
  VornLogout(nullptr);
  VornFini();
  vorn.DestroyWindow();
  login.Stop();
}

}  // namespace
