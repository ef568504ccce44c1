// The match-report settings sheet on its settings object: the display page shows and commits the
// list or ticker with its speed, the title and the report kinds, the sheet restores and saves
// mode 14's defaults, and the account page lists an account only once the simulated
// order-routing service of the login server has verified it.
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "sim/login/LoginServer.h"
#include "sim/login/ReportService.h"

#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"

namespace {

using Sheet = TStepSheet<CMatchReportModePropertySheet>;

class MatchReportSheetTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[14] = &def_;
  }
  CMatchReportModeData def_;
};

TEST_F(MatchReportSheetTest, DisplayPageShowsAndCommits) {
  struct Case {
    int showType, speed;
    std::vector<UINT> kinds;
    int shownSpeed;
    bool kind1, kind2;
  };
  for (const Case& c : {Case{0, 4, {}, 2, true, true}, Case{1, 1, {2}, 0, false, true}, Case{1, 0, {1, 7}, 2, true, false}}) {
    Sheet sheet(&owner_);
    CMatchReportModeData& d = sheet.m_data;
    d.SetShowType(c.showType);
    d.m_nSpeed = c.speed;
    CUIntArray kinds;
    for (UINT k : c.kinds) kinds.Add(k);
    d.SetShowTypes(&kinds);
    sheet.steps.push_back([&](Sheet* s) {
      CMatchReportDisplayPage& p = s->m_pageDisplay;
      if (c.showType == 0) Shot(s, "match_report_sheet_display.png");
      EXPECT_EQ(c.showType == 1, p.m_cbSpeed.IsWindowEnabled() != FALSE);
      EXPECT_EQ(c.shownSpeed, p.m_cbSpeed.GetCurSel());
      EXPECT_EQ(c.kind1, p.m_chkKind1.GetCheck() == BST_CHECKED);
      EXPECT_EQ(c.kind2, p.m_chkKind2.GetCheck() == BST_CHECKED);
      s->Press(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(c.shownSpeed + 1, d.m_nSpeed) << c.speed;  // 0 and 4 are saved back as 3
  }
}

TEST_F(MatchReportSheetTest, ClearedKindsMeanBothAndTheRadiosWaitForOk) {
  Sheet sheet(&owner_);
  CMatchReportModeData& d = sheet.m_data;
  sheet.steps.push_back([&](Sheet* s) {
    CMatchReportDisplayPage& p = s->m_pageDisplay;
    p.m_chkKind1.SetCheck(BST_UNCHECKED);
    p.m_chkKind2.SetCheck(BST_UNCHECKED);
    p.m_rdList.SetCheck(BST_UNCHECKED);
    p.m_rdTicker.SetCheck(BST_CHECKED);
    Sheet::Click(p, 1162);
    EXPECT_TRUE(p.m_cbSpeed.IsWindowEnabled());
    EXPECT_EQ(0, d.GetShowType());  // nothing before OK
    p.m_chkTitle.SetCheck(BST_UNCHECKED);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, d.GetShowType());
  EXPECT_EQ(0, d.GetShowTitle());
  EXPECT_EQ(-1, SaveModeXml(d).Find("DisType=\"1"));  // stored empty
  CUIntArray kinds;
  d.GetShowTypes(&kinds);
  EXPECT_EQ("1,2,", ModeListText(kinds));
}

TEST_F(MatchReportSheetTest, RestoresAndSavesTheDefaults) {
  def_.m_nSpeed = 1;
  def_.m_strBID = "9A00";
  Sheet sheet(&owner_);
  sheet.m_data.m_nUseUserFont = 1;
  sheet.steps.push_back([&](Sheet* s) {
    s->Press(5052);
    EXPECT_EQ(CString("9A00"), s->m_data.m_strBID);
    EXPECT_EQ(1, s->m_data.m_nUseUserFont);
    EXPECT_EQ(0, s->m_pageDisplay.m_cbSpeed.GetCurSel());
    s->m_pageDisplay.m_cbSpeed.SetCurSel(1);
    s->Press(5051);
    EXPECT_EQ(2, def_.m_nSpeed);
    EXPECT_EQ(1, def_.IsInitialized());
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

// A page whose owner sets no host (the pane wizard's) joins the notify list through the
// program's: the window joined is the page's own, the one the service's answers must reach, and
// it leaves with the window.
TEST_F(MatchReportSheetTest, APageWithoutItsOwnHostJoinsThroughTheProgramsHost) {
  std::vector<std::pair<HWND, BOOL>> calls;
  SetDefaultMatchReportAccountHost({nullptr, nullptr, [&](HWND h, BOOL join) { calls.emplace_back(h, join); }});
  HWND page = nullptr;
  {
    Sheet sheet(&owner_);
    sheet.steps.push_back([&](Sheet* s) {
      s->SetActivePage(1);
      page = s->m_pageAccount.GetSafeHwnd();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(calls, (std::vector<std::pair<HWND, BOOL>>{{page, TRUE}}));
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
  SetDefaultMatchReportAccountHost({});
  EXPECT_EQ(calls, (std::vector<std::pair<HWND, BOOL>>{{page, TRUE}, {page, FALSE}}));
}

// The login of the demo user at the simulated login server, whose report service verifies the
// accounts 0000001 (code 1234), 0000002 (5678) and the locked 0000003 (4321); the order-routing
// library connected to it, its answers going to the window the page names.
class MatchReportAccountTest : public MatchReportSheetTest {
 protected:
  void SetUp() override {
    MatchReportSheetTest::SetUp();
    ASSERT_TRUE(login_.Start());
    login_.Reports().PutAccount("0000003", "4321", true);
    ASSERT_TRUE(vorn_.CreateEx(0, AfxRegisterWndClass(0), "vorn", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(VornLogin(vorn_.GetSafeHwnd(), "demo", "demo1234", login_.Host().c_str(), "vornsvr", "", ""));
    ASSERT_TRUE(Until([] { return VornIsLogin() != FALSE; }));
    ASSERT_TRUE(DrixInit(nullptr, ".", "MatchReportTest", "MatchReportTest"));
    VORN_DRIX_INFO info;
    ASSERT_TRUE(VornGetDrixInfo(&info));
    const std::string server = info.strServer.GetString();
    const size_t at = server.find('\\');
    ASSERT_NE(at, std::string::npos) << server;
    ASSERT_TRUE(DrixConnect(server.substr(0, at).c_str(), server.substr(at + 1).c_str(), info.strKey));
    host_.isAuthorized = [](const CString& a) { return a != "9801-9" ? TRUE : FALSE; };
    host_.userName = [] { return CString("demo"); };
    host_.notify = [this](HWND h, BOOL join) {
      joined_ += join ? 1 : -1;
      DrixProxyInit(join ? h : nullptr, 1, "", "MatchReportTest");
    };
  }
  void TearDown() override {
    DrixFini();
    VornLogout(nullptr);
    VornFini();
    vorn_.DestroyWindow();
    login_.Stop();
    MatchReportSheetTest::TearDown();
  }
  static bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      HeadlessPump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static std::string Listed(CMatchReportAccountPage& p) {
    std::string s;
    for (int i = 0; i < p.GetAccountCount(); ++i) s += std::string(p.GetAccount(i).GetString()) + " ";
    return s;
  }
  sim::LoginServer login_;
  CWnd vorn_;
  CMatchReportAccountPageHost host_;
  int joined_ = 0;
};

TEST_F(MatchReportAccountTest, AnAccountJoinsTheListOnlyOnceTheServiceVerifiedIt) {
  const struct {
    const char *account, *code, *sent, *listed, *shown;
  } cases[] = {
      {"1", "1234", "0000001", "0000001 ", ""},          // digits padded to seven, accepted
      {"0000001", "1234", "0000001", "0000001 ", "50274 "},  // accepted again: already listed
      {"2", "bad", "0000002", "0000001 ", "50300 "},     // wrong code
      {"3", "4321", "0000003", "0000001 ", "50301 "},    // locked
      {"12a", "1234", "12a", "0000001 ", "57604 "},      // other text is sent as typed: unknown
      {"0", "1234", "0", "0000001 ", "57604 "},          // so is 0
      {"2", "5678", "0000002", "0000001 0000002 ", ""},
  };
  using AccountSheet = TStepSheet<CMatchReportModePropertySheet>;
  AccountSheet sheet(&owner_);
  sheet.m_pageAccount.SetHost(host_);
  CStringArray stored;
  stored.Add("9801-9");  // refused by the stock manager: shown nowhere, dropped at OK
  sheet.m_data.SetAccounts(&stored);
  sheet.m_data.m_strBID = "9A95";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  size_t next = 0;
  bool waiting = false, shot = false;
  std::function<void(AccountSheet*)> step = [&](AccountSheet* s) {
    CMatchReportAccountPage& p = s->m_pageAccount;
    if (s->GetActivePage() != &p) {
      s->SetActivePage(1);
      EXPECT_EQ(Listed(p), "");
      EXPECT_FALSE(p.m_btnDelete.IsWindowEnabled());
      // No account typed: nothing is sent.
      AccountSheet::Click(p, 1101);
      EXPECT_EQ(messages_.Take(), "57605 ");
      EXPECT_FALSE(p.IsVerifying());
    } else if (waiting) {
      if (p.IsVerifying()) {
        if (std::chrono::steady_clock::now() > deadline) {
          ADD_FAILURE() << "no answer for " << cases[next].account;
          s->Press(IDCANCEL);
          return;
        }
      } else {
        const auto& c = cases[next];
        EXPECT_EQ(Listed(p), c.listed) << c.account;
        EXPECT_EQ(messages_.Take(), c.shown) << c.account;
        CString typed;
        p.m_edAccount.GetWindowText(typed);
        // The edits are emptied only after an accepted account.
        EXPECT_EQ(typed.IsEmpty() != FALSE, c.shown[0] == '\0' || std::string(c.shown) == "50274 ") << c.account;
        EXPECT_TRUE(p.m_btnAdd.IsWindowEnabled());
        waiting = false;
        ++next;
      }
    } else if (next < std::size(cases)) {
      const auto& c = cases[next];
      p.m_edAccount.SetWindowText(c.account);
      p.m_edCode.SetWindowText(c.code);
      AccountSheet::Click(p, 1101);
      ASSERT_TRUE(p.IsVerifying()) << c.account;
      EXPECT_STREQ(p.GetVerifyRequest().szAccount, c.sent);
      EXPECT_STREQ(p.GetVerifyRequest().szBranch, "9A95");
      EXPECT_STREQ(p.GetVerifyRequest().szTitle, "SimSec");
      EXPECT_STREQ(p.GetVerifyRequest().szUser, "demo");
      EXPECT_STREQ(p.GetVerifyRequest().szCode, "") << "the code does not stay with the page";
      EXPECT_FALSE(p.m_btnAdd.IsWindowEnabled());
      EXPECT_FALSE(p.m_btnDelete.IsWindowEnabled());
      waiting = true;
    } else if (!shot) {
      shot = true;
      p.m_lcAccounts.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      EXPECT_TRUE(p.m_btnDelete.IsWindowEnabled());
      p.m_edAccount.SetWindowText("3");
      s->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      Shot(s, "match_report_sheet_accounts.png");
    } else {
      // Escape gives a running verification up at once; the sheet stays.
      p.m_edAccount.SetWindowText("2");
      p.m_edCode.SetWindowText("5678");
      AccountSheet::Click(p, 1101);
      EXPECT_TRUE(p.IsVerifying());
      MSG esc{p.m_edAccount.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
      EXPECT_TRUE(p.PreTranslateMessage(&esc));
      EXPECT_FALSE(p.IsVerifying());
      EXPECT_TRUE(p.m_btnAdd.IsWindowEnabled());
      // The selected account goes; the one at its place is selected.
      p.m_lcAccounts.SetItemState(1, 0, LVIS_SELECTED);
      p.m_lcAccounts.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      AccountSheet::Click(p, 1102);
      EXPECT_EQ(Listed(p), "0000002 ");
      EXPECT_EQ(p.m_lcAccounts.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
      EXPECT_TRUE(p.m_btnDelete.IsWindowEnabled());
      s->Press(IDOK);
      return;
    }
    s->steps.push_back(step);
  };
  sheet.steps.push_back(step);
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(next, std::size(cases));
  EXPECT_EQ(joined_, 0) << "the page left the notify list with its window";
  CStringArray kept;
  ASSERT_TRUE(sheet.m_data.GetAccounts(&kept, nullptr));
  ASSERT_EQ(kept.GetSize(), 1);
  EXPECT_EQ(std::string(kept[0].GetString()), "0000002");
  EXPECT_EQ(std::string(sheet.m_data.m_strBID.GetString()), "9A95");
}

// Accounts stored for another broker are not this login's: the page shows none of them.
TEST_F(MatchReportAccountTest, AnotherBrokersAccountsAreNotShown) {
  using AccountSheet = TStepSheet<CMatchReportModePropertySheet>;
  const struct {
    const char* bid;
    const char* listed;
  } cases[] = {{"9A95", "0000001 0000002 "}, {"7B00", ""}};
  for (const auto& c : cases) {
    AccountSheet sheet(&owner_);
    sheet.m_pageAccount.SetHost(host_);
    CStringArray stored;
    for (const char* a : {"0000001", "", "9801-9", "0000002"}) stored.Add(a);
    sheet.m_data.SetAccounts(&stored);
    sheet.m_data.m_strBID = c.bid;
    sheet.steps.push_back([&](AccountSheet* s) {
      s->SetActivePage(1);
      EXPECT_EQ(Listed(s->m_pageAccount), c.listed) << c.bid;
      s->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

}  // namespace
