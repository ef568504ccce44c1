// The know-your-customer dialog against the simulated login server's page: the page comes with
// the login's headers, the page's actions (navigate, alert, submit) do what they say,
// and nothing else closes the dialog.
#include "miratholm/session/KycWebDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"

namespace {

using sessiontest::PumpUntil;
using sessiontest::SessionRig;

class CTestKycDlg : public KycWebDlg {
 public:
  using KycWebDlg::KycWebDlg;
  std::vector<std::string> notices;
  void ShowSubmitNotice(const CString& text) override { notices.push_back(text.GetString()); }
};

class CTestKycWnd : public CKycWebWnd {
 public:
  std::vector<std::string> alerts;
  int ShowAlert(const CString& text) override {
    alerts.push_back(text.GetString());
    OnAlert("again");  // a second alert while the first is up is dropped
    return IDOK;
  }
};

class KycWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "kyc_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    m_rig = std::make_unique<SessionRig>(++s_run);
    ASSERT_TRUE(m_rig->Start());
    m_rig->server->SetKycPage("<html><body><p>Confirm your data</p></body></html>");
    m_url = "http://" + m_rig->server->Host() + "/vornsvr/kyc";
  }
  void TearDown() override {
    m_rig.reset();
    DisplayShutdown();
  }
  size_t Fetches() const { return m_rig->server->KycRequestUsers().size(); }

  static int s_run;
  std::unique_ptr<SessionRig> m_rig;
  std::string m_url;
  const char* m_headers = "Morv-USER: demo\r\n";
};
int KycWebTest::s_run = 0;

TEST_F(KycWebTest, ThePageComesWithTheHeadersAndNavigatesOnlyToAGivenAddress) {
  m_rig->host.frameColorStyle = 2;
  CTestKycDlg dlg(m_url.c_str(), m_headers, nullptr, 0, &m_rig->session);
  ASSERT_TRUE(dlg.CreateModeless(&m_rig->session));
  ASSERT_NE(dlg.GetWebWnd(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Fetches() == 1; }));
  EXPECT_EQ(m_rig->server->KycRequestUsers(), std::vector<std::string>{"demo"});
  CKycWebWnd& web = *dlg.GetWebWnd();
  EXPECT_EQ(std::string(web.GetUrl()), m_url);
  EXPECT_FALSE(web.GetHtml()->Has3DBorder()) << "the page fills the dialog without an edge";
  EXPECT_EQ(web.GetHtml()->GetColorStyle(), 2) << "the main frame's colours";
  EXPECT_FALSE(web.GetHtml()->HasScroll()) << "the blank start page has no bar of its own";
  EXPECT_EQ(web.GetHtml()->m_dwOption, 16u);
  web.GetHtml()->SetCustomScrollType(5);
  ASSERT_TRUE(PumpUntil([&] {
    CString body;
    return web.GetHtml()->GetHtmlBody(body) && body.Find("Confirm your data") >= 0;
  }));
  ASSERT_TRUE(PumpUntil([&] { return web.GetHtml()->HasScroll() != FALSE; })) << "the loaded page scrolls";
  EXPECT_EQ(web.GetHtml()->GetCustomScrollType(), 0) << "the loaded page's custom scroll type";
  const std::string second = m_url + "?step=2";
  const struct {
    std::string json;
    BOOL parsed;
    size_t fetches;  // the page's requests afterwards
  } cases[] = {
      {"not json", FALSE, 1},
      {R"({"Params": []})", TRUE, 1},
      {R"({"Params": [], "Note": "%s%s%n"})", TRUE, 1},  // the page's text is logged as text
      {R"({"Params": [""]})", TRUE, 1},
      {R"({"Params": [")" + second + R"("]})", TRUE, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(web.OnKycNavigate(c.json.c_str()), c.parsed) << c.json;
    ASSERT_TRUE(PumpUntil([&] { return Fetches() == c.fetches; })) << c.json;
  }
  // The second page gets the first one's headers again; the site's headers were built (for the
  // session's cookies) before each navigation but are not sent.
  EXPECT_EQ(m_rig->server->KycRequestUsers(), (std::vector<std::string>{"demo", "demo"}));
  EXPECT_EQ(m_rig->host.webPages, (std::vector<std::string>{m_url, second}));
  EXPECT_EQ(std::string(web.GetUrl()), second);
  EXPECT_EQ(dlg.m_nResult, 0) << "no action of these closes the dialog";
  dlg.DestroyWindow();
}

// The trade identity goes to the page as the first request's form, and again with another
// address the page names; a page without a body is fetched plainly.
TEST_F(KycWebTest, ThePageIsPostedItsBodyAndTheNextAddressToo) {
  const std::string body = "TSID=BRK&IDType=2&ID=A123&BID=B01";
  const std::string headers = std::string(m_headers) + "Content-Type: application/x-www-form-urlencoded\r\n";
  CTestKycDlg dlg(m_url.c_str(), headers.c_str(), body.data(), static_cast<int>(body.size()), &m_rig->session);
  ASSERT_TRUE(dlg.CreateModeless(&m_rig->session));
  ASSERT_TRUE(PumpUntil([&] { return Fetches() == 1; }));
  EXPECT_EQ(dlg.GetWebWnd()->GetHtml()->GetColorStyle(), 0) << "no main frame yet: the page shows in the first style";
  const std::string second = m_url + "?step=2";
  ASSERT_TRUE(dlg.GetWebWnd()->OnKycNavigate((R"({"Params": [")" + second + R"("]})").c_str()));
  ASSERT_TRUE(PumpUntil([&] { return Fetches() == 2; }));
  const std::pair<std::string, std::string> posted{"POST", body};
  EXPECT_EQ(m_rig->server->KycRequestForms(), (std::vector<std::pair<std::string, std::string>>{posted, posted}));
  dlg.DestroyWindow();
  CTestKycDlg plain(m_url.c_str(), m_headers, nullptr, 0, &m_rig->session);
  ASSERT_TRUE(plain.CreateModeless(&m_rig->session));
  ASSERT_TRUE(PumpUntil([&] { return Fetches() == 3; }));
  EXPECT_EQ(m_rig->server->KycRequestForms().back(), (std::pair<std::string, std::string>{"GET", ""}));
  plain.DestroyWindow();
}

TEST_F(KycWebTest, ASubmitClosesTheDialogAndEndsTheSession) {
  CTestKycDlg dlg(m_url.c_str(), m_headers, nullptr, 0, &m_rig->session);
  ASSERT_TRUE(dlg.CreateModeless(&m_rig->session));
  // Another action code is nobody's.
  dlg.SendMessage(WM_KYC_WEB_ACTION, 3, 0);
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(dlg.m_nResult, 0);
  EXPECT_EQ(m_rig->host.logouts, 0);
  EXPECT_FALSE(dlg.m_bSubmitted);
  ASSERT_NE(dlg.GetWebWnd(), nullptr);
  EXPECT_TRUE(dlg.GetWebWnd()->OnKycSubmit());
  ASSERT_TRUE(PumpUntil([&] { return dlg.m_nResult != 0; }));
  EXPECT_EQ(dlg.m_nResult, IDCANCEL);
  EXPECT_TRUE(dlg.m_bSubmitted);
  EXPECT_EQ(m_rig->host.logouts, 1);
  EXPECT_EQ(dlg.notices, std::vector<std::string>{sessiontest::Text(65016)});
  EXPECT_EQ(dlg.GetWebWnd(), nullptr) << "the page is gone with the dialog";
  dlg.DestroyWindow();
}

TEST_F(KycWebTest, OneAlertAtATimeAndNoPageWithoutAnOwner) {
  CTestKycWnd web;
  ASSERT_TRUE(web.Create(&m_rig->session, CRect(0, 0, 200, 100), 1));
  EXPECT_TRUE(web.OnAlert("first"));
  EXPECT_EQ(web.alerts, std::vector<std::string>{"first"});
  EXPECT_TRUE(web.OnAlert("later"));  // the first is closed: the next shows
  EXPECT_EQ(web.alerts, (std::vector<std::string>{"first", "later"}));
  // Without an owner nothing is asked of the server, and the page cannot bring anything forward.
  web.OpenPage(m_url.c_str(), "", nullptr, 0, nullptr);
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(Fetches(), 0u);
  EXPECT_TRUE(web.GetUrl().IsEmpty());
  EXPECT_FALSE(web.OnBringToFront());
  web.DestroyWindow();
}

}  // namespace
