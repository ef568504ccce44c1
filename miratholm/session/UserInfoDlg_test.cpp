/*
 * Runs the user-information dialogs against a simulated login server and an in-memory quote
 * source. The fixture supplies three news items and a user with rights chosen to cover the
 * enabled, disabled and absent cases, then logs in and waits until the login is applied. The
 * dialog tests create their windows modeless, drive them with the messages the controls would
 * send, and read the results back from the controls. The date test needs no fixture, because
 * FormatRightDate is static.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/session/AppList.h"
#include "miratholm/session/UpgradeNoticeDlg.h"
#include "miratholm/session/UserAuthDlg.h"
#include "miratholm/session/UserForm.h"
#include "miratholm/session/UserVerDlg.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/commctrl.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::SessionRig;

// The cases cover both accepted lengths and the edges: ten digits lose their last two, while a
// short, empty or non-digit text comes back unchanged.
TEST(UserAuthDates, RightDatesReadAsYearMonthDayAndTime) {
  struct Case { const char* text; const char* shown; } cases[] = {
      {"20260101", "2026/01/01 00:00"}, {"202612312359", "2026/12/31 23:59"}, {"2026010112", "2026/01/01 00:00"},
      {"2026", "2026"},                 {"", ""},                             {"2026x101", "2026x101"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(CUserAuthDlg::FormatRightDate(c.text)), c.shown) << c.text;
}

class UserInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "userinfo_test", arg1[] = "--headless";
    // The argument list ends in a null pointer, as in main, and the count of 2 leaves it out.
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    int id = 0;
    // CNA appears twice on purpose: the provider list must name it once, which gives the two rows
    // expected later.
    for (const char* provider : {"CNA", "MNI", "CNA"}) {
      QuoteNews n;
      n.id = ++id;
      n.date = 20261219;
      n.time = 90000 + id;
      n.provider = provider;
      n.category = provider[0] == 'C' ? "TW" : "US";
      n.title = "headline";
      src_.AddNews(n, "body");
    }
    ASSERT_TRUE(HalpSetDataSource(&src_));
    // Each test gets a rig with a new number, starting at 701.
    rig_ = std::make_unique<SessionRig>(++s_run);
    ASSERT_TRUE(rig_->Start());
    sim::LoginUser u;
    u.name = "rights";
    u.items[{0, ""}] = "1,2";
    u.items[{3, ""}] = "20261219080000";
    u.items[{4, ""}] = "key-rights";
    // Exchange 1 has an enabled right, exchange 3 a disabled one, and the exchange listed between
    // them none. The provider right is written "cna" to check that matching ignores case.
    u.auths.push_back({0, "1", "20260101", "20261231", true, "", "TSE data", "", ""});
    u.auths.push_back({0, "3", "20260301", "20260331", false, "", "", "", ""});
    u.auths.push_back({1, "cna", "20260101", "20261231", true, "", "", "", ""});
    ASSERT_TRUE(rig_->server->Store().PutUser(u, "pw-rights"));
    GetUserSettings().m_strUserName = "rights";
    GetUserSettings().m_strPassword = "pw-rights";
    ASSERT_TRUE(rig_->vorn->Connect(TRUE, 1));
    // The pages read the rights when they are created, so the login must have been applied before
    // a test builds a dialog.
    ASSERT_TRUE(PumpUntil([&] { return rig_->host.applied > 0; }));
  }
  void TearDown() override {
    // The rig goes first, since it was started on top of the data source that HalpFini then shuts
    // down.
    rig_.reset();
    HalpFini();
  }
  static int s_run;
  CHalpTestSource src_;
  std::unique_ptr<SessionRig> rig_;
};
// Static, so the number keeps rising over the fixture objects, one of which is made for each test.
int UserInfoTest::s_run = 700;

TEST_F(UserInfoTest, TheEntitlementPageShowsEveryExchangeWithItsRightAndTheUserCannotChangeIt) {
  CAppList list;
  CUserInfoDlg dlg(&list, &rig_->session);
  ASSERT_TRUE(dlg.Create(IDD_USER_INFO, &rig_->session));
  ASSERT_EQ(dlg.Tabs().GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(dlg.Page(i), nullptr);
    // The pages start as pop-up dialogs; this checks that they were made children of the dialog.
    EXPECT_EQ(::GetParent(dlg.Page(i)->GetSafeHwnd()), dlg.GetSafeHwnd());
    // Page 0 alone is visible at first, since m_selected starts at 0.
    EXPECT_EQ((dlg.Page(i)->GetStyle() & WS_VISIBLE) != 0, i == 0) << i;
  }
  CUserAuthDlg& auth = *dlg.AuthPage();
  CSizedListCtrl& rows = auth.List();
  ASSERT_EQ(rows.GetItemCount(), 3);  // the exchanges of the quote source, in its order
  EXPECT_TRUE(rows.GetCheck(0));
  EXPECT_EQ(std::string(rows.GetItemText(0, 2)), "2026/01/01 00:00");
  EXPECT_EQ(std::string(rows.GetItemText(0, 3)), "2026/12/31 00:00");
  EXPECT_EQ(std::string(rows.GetItemText(0, 4)), "TSE data");
  // An exchange without a right: an empty, unchecked row beside its name.
  EXPECT_FALSE(rows.GetCheck(1));
  // The name comes from the quote source, so it is present even without a right.
  EXPECT_FALSE(std::string(rows.GetItemText(1, 1)).empty());
  EXPECT_EQ(std::string(rows.GetItemText(1, 2)), "");
  EXPECT_FALSE(rows.GetCheck(2));  // a right that is not enabled
  // The dates are shown although the right is disabled; only the check mark reflects the flag.
  EXPECT_EQ(std::string(rows.GetItemText(2, 2)), "2026/03/01 00:00");
  CString info;
  auth.GetDlgItemText(IDC_AUTH_INFO, info);
  // The line under the list shows login item 3, stored for this user in SetUp.
  EXPECT_EQ(std::string(info), "20261219080000");

  // The check boxes cannot be changed.
  rows.SetCheck(0, FALSE);
  // SetCheck raises the same notification as a click, and OnItemChanging refuses it because no
  // fill is running.
  EXPECT_TRUE(rows.GetCheck(0));
  rows.SetCheck(1, TRUE);
  EXPECT_FALSE(rows.GetCheck(1));

  // The news providers of the quote service's news, their dates as the server sent them; the
  // caption follows the kind.
  auth.SendMessage(XTWM_OUTBAR_NOTIFY, 1, IDC_AUTH_KINDS);
  ASSERT_EQ(rows.GetItemCount(), 2);
  EXPECT_EQ(std::string(rows.GetItemText(0, 1)), "CNA");
  EXPECT_TRUE(rows.GetCheck(0));
  // Not reformatted, unlike the exchange dates above.
  EXPECT_EQ(std::string(rows.GetItemText(0, 2)), "20260101");
  EXPECT_FALSE(rows.GetCheck(1));  // MNI: no right
  CString caption;
  auth.GetDlgItemText(IDC_AUTH_CAPTION, caption);
  EXPECT_EQ(std::string(caption), sessiontest::Text(37099));
  auth.SendMessage(XTWM_OUTBAR_NOTIFY, static_cast<WPARAM>(-1), IDC_AUTH_KINDS);
  EXPECT_EQ(rows.GetItemCount(), 2);  // an index of -1 changes nothing
  auth.SendMessage(XTWM_OUTBAR_NOTIFY, 0, IDC_AUTH_KINDS);
  EXPECT_EQ(rows.GetItemCount(), 3);

  // The kinds sit in the pager, which passes their choice on and asks two icon heights a kind.
  ASSERT_NE(auth.Pager().GetSafeHwnd(), nullptr);
  EXPECT_EQ(::GetParent(auth.Kinds().GetSafeHwnd()), auth.Pager().GetSafeHwnd());
  EXPECT_EQ(auth.Pager().GetDlgCtrlID(), IDC_AUTH_PAGER);
  // Sent to the pager this time, not to the page, to prove that the pager forwards it.
  auth.Pager().SendMessage(XTWM_OUTBAR_NOTIFY, 1, IDC_AUTH_KINDS);
  EXPECT_EQ(rows.GetItemCount(), 2);
  NMPGCALCSIZE calc{};
  calc.hdr = {auth.Pager().GetSafeHwnd(), IDC_AUTH_PAGER, PGN_CALCSIZE};
  calc.dwFlag = PGF_CALCHEIGHT;
  auth.SendMessage(WM_NOTIFY, IDC_AUTH_PAGER, reinterpret_cast<LPARAM>(&calc));
  // Two kinds, two icon heights each.
  EXPECT_EQ(calc.iHeight, 2 * ::GetSystemMetrics(SM_CYICON) * 2);
  auth.SendMessage(XTWM_OUTBAR_NOTIFY, 0, IDC_AUTH_KINDS);

  // Tabs switch the shown page.
  dlg.Tabs().SetCurSel(2);
  // Selecting a tab from code sends no notification, so the test sends TCN_SELCHANGE itself.
  NMHDR nm{dlg.Tabs().GetSafeHwnd(), IDC_INFO_TAB, TCN_SELCHANGE};
  dlg.SendMessage(WM_NOTIFY, IDC_INFO_TAB, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(dlg.Page(0)->GetStyle() & WS_VISIBLE, 0u);
  EXPECT_NE(dlg.Page(2)->GetStyle() & WS_VISIBLE, 0u);
  // The screenshot is taken only when the environment variable names a directory; otherwise this
  // part is skipped.
  const char* shots = std::getenv("GOX_SHOT_DIR");
  if (shots != nullptr && *shots != '\0') {
    dlg.Tabs().SetCurSel(0);
    dlg.SendMessage(WM_NOTIFY, IDC_INFO_TAB, reinterpret_cast<LPARAM>(&nm));
    dlg.ShowWindow(SW_SHOW);
    // The condition is never true, so messages are pumped until the limit of 50 runs out and the
    // dialog gets time to paint.
    PumpUntil([] { return false; }, 50);
    DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(shots) + "/user_info.png").c_str());
  }
  dlg.DestroyWindow();
}

// The version answer (0x46E, wParam 5) reaches the version page with its result; other
// notice kinds do not.
TEST_F(UserInfoTest, TheVersionAnswerReachesTheVersionPage) {
  CAppList list;
  CUserInfoDlg dlg(&list, &rig_->session);
  ASSERT_TRUE(dlg.Create(IDD_USER_INFO, &rig_->session));
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(dlg.SelectTab(2));
  CUserVerDlg& page = *dlg.VersionPage();
  // A box of 0 means that no message box text is expected: kind 4 must be ignored even though its
  // result is 1.
  struct Step { WPARAM kind; LPARAM found; UINT box; } steps[] = {
      {4, 1, 0},
      {5, 1, 37033},
      {5, 0, 37034},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.kind << " " << s.found);
    // Emptied before each step, so that text left by an earlier step cannot satisfy the check.
    page.m_strLastBox.Empty();
    dlg.SendMessage(0x46E, s.kind, s.found);
    EXPECT_EQ(std::string(page.m_strLastBox), s.box ? sessiontest::Text(s.box) : std::string());
  }
  dlg.DestroyWindow();
}

TEST_F(UserInfoTest, TheUpgradeNoticeShowsItsText) {
  CUpgradeNoticeDlg notice(&rig_->session);
  // Set before Create, because OnInitDialog copies it into the control during creation.
  notice.m_strNotice = "A new version must be installed.";
  // Create is used in place of DoModal, which would not return until the dialog was closed.
  ASSERT_TRUE(notice.Create(IDD_UPGRADE_NOTICE, &rig_->session));
  CString text;
  notice.GetDlgItemText(IDC_UPGRADE_TEXT, text);
  EXPECT_EQ(std::string(text), "A new version must be installed.");
  notice.DestroyWindow();
}

}  // namespace
