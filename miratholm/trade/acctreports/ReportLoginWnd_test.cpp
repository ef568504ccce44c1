#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "sim/login/LoginServer.h"
#include "sim/login/ReportService.h"

#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"
#include "miratholm/trade/reports/ReportFrame_test.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"

namespace {

class ReportLoginPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
    frame_ = new CReportTestFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  }
  void TearDown() override {
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
  }
  // The panel's control of an id, or of the focus index (1-4 the edits, 5-7 the buttons).
  static int IdOf(int index) {
    static const int kIds[] = {0, CReportLoginWnd::kAccount, CReportLoginWnd::kPassword, CReportLoginWnd::kNew,
                               CReportLoginWnd::kConfirm, CReportLoginWnd::kOk, CReportLoginWnd::kPwdPage, CReportLoginWnd::kClear};
    return kIds[index];
  }
  static int FocusedId() {
    CWnd* focus = CWnd::GetFocus();
    return focus != nullptr ? focus->GetDlgCtrlID() : 0;
  }
  static BOOL Key(CReportLoginWnd& panel, UINT message, WPARAM key) {
    MSG msg{panel.GetSafeHwnd(), message, key, 0, 0, {0, 0}};
    return panel.PreTranslateMessage(&msg);
  }
  CWinApp app_;
  CReportTestFrame* frame_ = nullptr;
};

// Tab walks the shown edits and the three buttons (Shift+Tab back); from outside the panel Tab
// starts at the account. Alt and a field's letter jump to it; the new password only where the
// page has one.
TEST_F(ReportLoginPanel, TheKeysMoveTheFocusThroughTheFields) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CReportLoginWnd panel;
    panel.SetMode(mode);
    ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
    panel.SetTitle("Report");
    frame_->SetFocus();
    ASSERT_TRUE(Key(panel, WM_KEYDOWN, VK_TAB));
    EXPECT_EQ(FocusedId(), CReportLoginWnd::kAccount) << "from outside to the account";
    const std::vector<int> order = mode == 0 ? std::vector<int>{1, 2, 5, 6, 7} : std::vector<int>{1, 2, 3, 4, 5, 6, 7};
    for (size_t i = 1; i <= order.size(); ++i) {
      ASSERT_TRUE(Key(panel, WM_KEYDOWN, VK_TAB));
      EXPECT_EQ(FocusedId(), IdOf(order[i % order.size()])) << i;
    }
    const struct {
      WPARAM letter;
      int index;
    } alts[] = {{'P', 2}, {'A', 1}, {'N', mode == 1 ? 3 : 1}};
    for (const auto& a : alts) {
      EXPECT_EQ(Key(panel, WM_SYSKEYDOWN, a.letter), mode == 1 || a.letter != 'N') << static_cast<char>(a.letter);
      EXPECT_EQ(FocusedId(), IdOf(a.index)) << static_cast<char>(a.letter);
    }
    panel.DestroyWindow();
  }
}

// The seventh typed digit moves on to the password; a pasted account stays and is selected. An
// empty account edit offers the kept account again until the clear button forgets it.
TEST_F(ReportLoginPanel, TheAccountEditTypedPastedAndKept) {
  CReportLoginWnd panel;
  ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
  panel.SetTitle("Report");
  auto* account = static_cast<CEdit*>(panel.GetDlgItem(CReportLoginWnd::kAccount));
  const struct {
    BOOL typed;
    const char* text;
    int focus;
  } cases[] = {{TRUE, "123456", CReportLoginWnd::kAccount},
               {TRUE, "1234567", CReportLoginWnd::kPassword},
               {FALSE, "7654321", CReportLoginWnd::kAccount}};
  for (const auto& c : cases) {
    account->SetFocus();
    account->SetSel(0, 0);
    if (c.typed) panel.SetTyped();
    account->SetWindowText(c.text);
    EXPECT_EQ(FocusedId(), c.focus) << c.text;
    if (!c.typed) {
      int from = -1, to = -1;
      account->GetSel(from, to);
      EXPECT_EQ(from, 0);
      EXPECT_EQ(to, 7) << "the pasted account is selected";
    }
  }
  account->SetWindowText("");
  frame_->account = "0000123";
  panel.Invalidate();
  panel.UpdateWindow();
  CString shown;
  account->GetWindowText(shown);
  EXPECT_EQ(shown, CString("0000123")) << "the kept account is offered again";
  panel.SendMessage(WM_COMMAND, MAKEWPARAM(CReportLoginWnd::kClear, BN_CLICKED),
                    reinterpret_cast<LPARAM>(panel.GetDlgItem(CReportLoginWnd::kClear)->GetSafeHwnd()));
  panel.Invalidate();
  panel.UpdateWindow();
  account->GetWindowText(shown);
  EXPECT_TRUE(shown.IsEmpty());
  EXPECT_TRUE(GetReportLogin(frame_).account.IsEmpty()) << "cleared, it is not kept either";
  panel.DestroyWindow();
}

// The buttons sit one row height under the last row shown (the password in mode 0, the
// confirmation in mode 1), each as wide as its text, the page button centred under the title
// frame, the other two beside it.
TEST_F(ReportLoginPanel, TheButtonsSitUnderTheLastRowShown) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CReportLoginWnd panel;
    panel.SetMode(mode);
    ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
    panel.SetTitle("Report");
    auto place = [&](int id) {
      CRect rc;
      panel.GetDlgItem(id)->GetWindowRect(&rc);
      panel.ScreenToClient(&rc);
      return rc;
    };
    const CRect last = place(mode == 1 ? CReportLoginWnd::kConfirm : CReportLoginWnd::kPassword);
    const CRect ok = place(CReportLoginWnd::kOk), page = place(CReportLoginWnd::kPwdPage), clear = place(CReportLoginWnd::kClear);
    EXPECT_EQ(page.top, last.bottom + last.Height());
    EXPECT_EQ(ok.top, page.top);
    EXPECT_EQ(clear.top, page.top);
    EXPECT_LE(std::abs(page.CenterPoint().x - panel.GetTitleFrame().CenterPoint().x), 1);
    EXPECT_GT(page.Width(), ok.Width()) << "each button as wide as its text and a margin";
    EXPECT_LT(ok.right, page.left);
    EXPECT_GT(clear.left, page.right);
    EXPECT_EQ(panel.GetDlgItem(CReportLoginWnd::kNew)->IsWindowVisible() != FALSE, mode == 1);
    panel.DestroyWindow();
  }
}

// The main frame that owns a window (the test frame, or none).
struct OwnerHost : IPaintHost {
  CFrameWnd* owner = nullptr;
  CFrameWnd* FindOwnerFrame(CWnd*) override { return owner; }
};
// The report service's password page as the configuration names it; an address opened through
// the host (no frame of its own) would be wrong.
struct PwdPageHost : ICommonHost {
  CString page;
  int hostOpens = 0;
  BOOL GetChangePwdFuncUrl(CString& url) override {
    url = page;
    return !page.IsEmpty();
  }
  BOOL OpenUrl(CMainFrame*, CString&, int) override {
    ++hostOpens;
    return TRUE;
  }
};
// A main frame that keeps the addresses its windows ask it to open (0x5F4).
struct OpeningFrame : CFrameWnd {
  std::vector<std::string> opened;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgFrameOpenUrl) {
      opened.emplace_back(reinterpret_cast<const CString*>(wParam)->GetString());
      return 1;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

// The frame's Escape on the password page and the panel's password-page button, without a
// pending request: inside a main frame the report login ends and the service's password page
// opens in that frame, where the configuration names one; outside one nothing changes.
TEST_F(ReportLoginPanel, EscapeOnThePasswordPageGoesToTheChangeOfPassword) {
  OwnerHost owner;
  PwdPageHost pages;
  SetPaintHost(&owner);
  SetCommonHost(&pages);
  auto* own = new OpeningFrame;  // deletes itself with its window
  ASSERT_TRUE(own->Create(nullptr, "Own", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  auto* view = new CLoginChDataView;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 59648));
  EXPECT_TRUE(view->GetStyle() & WS_CLIPCHILDREN);
  ASSERT_FALSE(view->GetPanel().IsBusy());
  const struct {
    bool inFrame, button;
    const char* page;
    bool ended;
    std::vector<std::string> opened;
  } cases[] = {
      {true, false, "https://report.example/pwd", true, {"https://report.example/pwd"}},
      {true, true, "https://report.example/pwd", true, {"https://report.example/pwd"}},
      {true, false, "", true, {}},    // the configuration names no page
      {false, false, "https://report.example/pwd", false, {}},
      {false, true, "https://report.example/pwd", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inFrame << c.button << c.page);
    owner.owner = c.inFrame ? own : nullptr;
    pages.page = c.page;
    own->opened.clear();
    SetReportLogin(frame_, ReportLogin{"0000001", TRUE});
    if (c.button) {
      CReportLoginWnd& panel = view->GetPanel();
      panel.SendMessage(WM_COMMAND, MAKEWPARAM(CReportLoginWnd::kPwdPage, BN_CLICKED),
                        reinterpret_cast<LPARAM>(panel.GetDlgItem(CReportLoginWnd::kPwdPage)->GetSafeHwnd()));
    } else {
      view->SendMessage(WM_COMMAND, 6490, 0);
    }
    EXPECT_EQ(GetReportLogin(frame_).account.IsEmpty(), c.ended);
    EXPECT_EQ(GetReportLogin(frame_).verified, c.ended ? FALSE : TRUE);
    EXPECT_EQ(own->opened, c.opened) << "the panel's own frame opens the page";
  }
  EXPECT_EQ(pages.hostOpens, 0) << "never the first frame the host finds";
  view->DestroyWindow();
  own->DestroyWindow();
  SetCommonHost(nullptr);
  SetPaintHost(nullptr);
}

}  // namespace

namespace {

// Each shown edit sits in a bordered frame one pixel wider all round (the edit itself has no
// border), and the panel writes in the size table's largest text font.
TEST_F(ReportLoginPanel, EachShownEditSitsInABorderedFrameInTheLargestFont) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    CReportLoginWnd panel;
    panel.SetMode(mode);
    ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
    panel.SetTitle("Report");
    const int rows = mode == 1 ? 4 : 2;
    for (int i = 0; i < 4; ++i) {
      CWnd* frame = panel.GetDlgItem(CReportLoginWnd::kFrameFirst + i);
      CWnd* edit = panel.GetDlgItem(CReportLoginWnd::kAccount + i);
      ASSERT_NE(frame, nullptr) << i;
      ASSERT_NE(edit, nullptr) << i;
      EXPECT_NE(frame->GetStyle() & WS_BORDER, 0u) << i;
      EXPECT_EQ(edit->GetStyle() & WS_BORDER, 0u) << i;
      EXPECT_EQ(frame->IsWindowVisible() != FALSE, i < rows) << i;
      if (i >= rows) continue;
      CRect f, e;
      frame->GetWindowRect(&f);
      edit->GetWindowRect(&e);
      e.InflateRect(1, 1);
      EXPECT_EQ(f, e) << i;
      LOGFONT lf{};
      ASSERT_NE(edit->GetFont(), nullptr);
      ASSERT_NE(::GetObject(static_cast<HFONT>(edit->GetFont()->GetSafeHandle()), sizeof lf, &lf), 0);
      EXPECT_EQ(std::abs(lf.lfHeight), CReportLoginWnd::kLoginFontSize) << i;
    }
    panel.DestroyWindow();
  }
}

}  // namespace

namespace {

// A change of the frame's colours repaints the panel and its three buttons; a change of the
// display settings the panel.
TEST_F(ReportLoginPanel, ColourAndDisplayChangesRepaintThePanel) {
  CReportLoginWnd panel;
  ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), frame_, 9710));
  panel.SetTitle("Report");
  const int buttons[] = {CReportLoginWnd::kOk, CReportLoginWnd::kPwdPage, CReportLoginWnd::kClear};
  auto pending = [](CWnd* w) {
    CRect rc;
    return w->GetUpdateRect(&rc) != FALSE;
  };
  for (UINT message : {kMsgReportStyleChanged, kMsgReportDisplayChanged}) {
    SCOPED_TRACE(message);
    frame_->UpdateWindow();
    panel.UpdateWindow();
    for (int id : buttons) panel.GetDlgItem(id)->UpdateWindow();
    ASSERT_FALSE(pending(&panel));
    panel.SendMessage(message, 0, 0);
    EXPECT_TRUE(pending(&panel));
    if (message == kMsgReportStyleChanged)
      for (int id : buttons) EXPECT_TRUE(pending(panel.GetDlgItem(id))) << id;
  }
  panel.DestroyWindow();
}

// The demo user logged in at the simulated login server, whose report service knows 0000001
// (code 1234), the locked 0000003 and nothing of 0000009: each answer's box, and where the focus
// goes after it (the password after a locked account, else the account); a verified account
// becomes the report login and the host is told.
TEST_F(ReportLoginPanel, EachAnswerOfTheServiceHasItsBoxAndItsFocus) {
  struct Boxes : ICommonHost {
    std::vector<UINT> shown;
    int AppMessageBoxId(CWnd*, UINT id, UINT) override {
      shown.push_back(id);
      return IDOK;
    }
  } boxes;
  SetCommonHost(&boxes);
  OwnerHost owner;
  owner.owner = frame_;
  SetPaintHost(&owner);
  sim::LoginServer login;
  ASSERT_TRUE(login.Start());
  login.Reports().PutAccount("0000003", "4321", true);
  CWnd vorn;
  ASSERT_TRUE(vorn.CreateEx(0, AfxRegisterWndClass(0), "vorn", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  auto until = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      usertest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  ASSERT_TRUE(VornLogin(vorn.GetSafeHwnd(), "demo", "demo1234", login.Host().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(until([] { return VornIsLogin() != FALSE; }));
  ASSERT_TRUE(DrixInit(nullptr, ".", "ReportLoginPanel", "ReportLoginPanel"));
  VORN_DRIX_INFO info;
  ASSERT_TRUE(VornGetDrixInfo(&info));
  const std::string server = info.strServer.GetString();
  const size_t at = server.find('\\');
  ASSERT_NE(at, std::string::npos) << server;
  ASSERT_TRUE(DrixConnect(server.substr(0, at).c_str(), server.substr(at + 1).c_str(), info.strKey));

  // The host view: counts the panel's word that the account was verified.
  struct Host : CWnd {
    int done = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == kMsgReportLoginDone) ++done;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } host;
  ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 820, 520), frame_, 9711));
  CReportLoginWnd panel;
  ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &host, 9710));
  panel.SetTitle("Report");
  ASSERT_TRUE(DrixProxyInit(panel.GetSafeHwnd(), 1, "", "ReportLoginPanel"));
  const struct {
    const char *account, *code;
    std::vector<UINT> shown;
    int focus;
    BOOL verified;
  } cases[] = {
      {"1", "9999", {50300}, CReportLoginWnd::kAccount, FALSE},     // a wrong code
      {"3", "4321", {50301}, CReportLoginWnd::kPassword, FALSE},    // a locked account
      {"9", "1234", {57604}, CReportLoginWnd::kAccount, FALSE},     // an account the service lacks
      {"1", "1234", {}, CReportLoginWnd::kAccount, TRUE},           // verified
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account);
    boxes.shown.clear();
    SetReportLogin(frame_, ReportLogin{});
    panel.GetDlgItem(CReportLoginWnd::kAccount)->SetWindowText(c.account);
    panel.GetDlgItem(CReportLoginWnd::kPassword)->SetWindowText(c.code);
    panel.SendMessage(WM_COMMAND, MAKEWPARAM(CReportLoginWnd::kOk, BN_CLICKED),
                      reinterpret_cast<LPARAM>(panel.GetDlgItem(CReportLoginWnd::kOk)->GetSafeHwnd()));
    ASSERT_TRUE(panel.IsBusy());
    EXPECT_FALSE(panel.GetDlgItem(CReportLoginWnd::kOk)->IsWindowEnabled()) << "locked while the service answers";
    ASSERT_TRUE(until([&] { return !panel.IsBusy(); }));
    usertest::Pump();
    EXPECT_EQ(boxes.shown, c.shown);
    EXPECT_EQ(FocusedId(), c.focus);
    EXPECT_EQ(GetReportLogin(frame_).verified, c.verified);
    EXPECT_TRUE(panel.GetDlgItem(CReportLoginWnd::kOk)->IsWindowEnabled());
  }
  EXPECT_EQ(GetReportLogin(frame_).account, CString("0000001"));
  EXPECT_EQ(host.done, 1) << "only the verified account tells the host";
  // After the answer a cancel is no longer one: it opens the change of password, which ends the
  // report login.
  panel.SendMessage(kMsgReportLoginCancel, 0, 0);
  EXPECT_FALSE(GetReportLogin(frame_).verified);
  DrixProxyInit(nullptr, 1, "", "ReportLoginPanel");
  panel.DestroyWindow();
  host.DestroyWindow();
  DrixFini();
  VornLogout(nullptr);
  VornFini();
  vorn.DestroyWindow();
  login.Stop();
  SetCommonHost(nullptr);
  SetPaintHost(nullptr);
}

}  // namespace
