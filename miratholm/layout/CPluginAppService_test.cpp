// The plug-ins' service object: answers without a main frame, listeners (once each, in order,
// told of account and connection changes), menu commands routed to the main frame or the
// window, services made once, list links and the modal-dialog guard.
#include "miratholm/layout/CPluginAppService.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/PageTestFixture.h"
#include "platform/mfc/CMenu.h"

namespace pagetest {
namespace {

class CCommandWnd : public CWnd {
 public:
  std::vector<UINT> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
};

class CRecordingSink : public IAppEventSink {
 public:
  void OnAccountState(BOOL in) override { events.push_back(in ? "in" : "out"); }
  void OnConnectionState(int state) override { events.push_back("conn" + std::to_string(state)); }
  void OnDataMode(int mode) override { events.push_back("mode" + std::to_string(mode)); }
  std::vector<std::string> events;
};

class CTestAppHost : public IPluginAppHost {
 public:
  CWnd* GetMainFrame(CWnd*) override { return frame; }
  UINT TrackPopupMenu(CMenu*, int, int, CWnd*) override { return chosen; }
  BOOL IsFullScreenNoToolBar(CWnd*) override { return fullScreen; }
  void SetNormalScreen(CWnd*) override { fullScreen = FALSE; }
  BOOL PostLinkCommand(CWnd*, int kind, const CString& param) override {
    links.push_back(param + "/" + std::to_string(kind).c_str());
    return TRUE;
  }
  CString GetAppValue(const char* name) override { return CString(name) == "APPID" ? "APP1" : ""; }
  CWnd* frame = nullptr;
  UINT chosen = 0;
  BOOL fullScreen = FALSE;
  std::vector<CString> links;
};

class PluginServiceTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    SetPluginAppHost(&host_);
    ASSERT_TRUE(frame_.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(wnd_.CreateEx(0, nullptr, "wnd", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    frame_.DestroyWindow();
    wnd_.DestroyWindow();
    SetPluginAppHost(nullptr);
    PageFixture::TearDown();
  }
  CTestAppHost host_;
  CCommandWnd frame_, wnd_;
};

TEST_F(PluginServiceTest, WithoutAMainFrameThereIsNoLoginAndNoFrameWork) {
  CPluginAppService app;
  EXPECT_EQ(app.GetLoginState(), 2) << "not bound";
  app.Bind(&top);
  EXPECT_EQ(app.GetLoginState(), 2) << "no main frame yet";
  EXPECT_EQ(app.GetSymbolMenu("2330"), nullptr);
  EXPECT_FALSE(app.OpenListLink("1,ABC", 0));
  ASSERT_NE(app.GetOrderService(), nullptr);
  EXPECT_EQ(static_cast<CPluginOrderService*>(app.GetOrderService())->GetOwner(), &top);
  ASSERT_NE(app.GetQuickTradeService(), nullptr);
  EXPECT_EQ(static_cast<CPluginQuickTradeService*>(app.GetQuickTradeService())->GetPartCount(), 4);
  host_.frame = &frame_;
  EXPECT_EQ(app.GetLoginState(), 1) << "no stock manager: not asked";
}

// A guard whose update check is the program's own: it sees the window its notice would go over.
class CCountingGuard : public CPluginQuickTradeService {
 public:
  BOOL CheckBlocked(HWND hOwner) override {
    owners.push_back(hOwner);
    return CPluginQuickTradeService::CheckBlocked(hOwner);
  }
  std::vector<HWND> owners;
};

TEST_F(PluginServiceTest, TheGuardTakesThePluginsOfferOnlyWhileAnUpdateIsDue) {
  CCountingGuard guard;
  CPluginUpdateGuard& state = guard;
  state.SetPluginVersion(7);
  EXPECT_FALSE(state.AcceptPlugin(wnd_.m_hWnd)) << "no update due: the caller offers the plug-in";
  guard.SetBlocked(TRUE);
  EXPECT_TRUE(state.AcceptPlugin(wnd_.m_hWnd)) << "an update due: the guard has told the user";
  EXPECT_EQ(guard.owners, (std::vector<HWND>{wnd_.m_hWnd, wnd_.m_hWnd})) << "asked over the caller's window each time";
  EXPECT_EQ(state.GetPluginVersion(), 7);
}

TEST_F(PluginServiceTest, ListenersAreToldOnceInOrder) {
  CPluginAppService app;
  CRecordingSink a, b;
  EXPECT_FALSE(app.AddListener(nullptr));
  EXPECT_TRUE(app.AddListener(&a));
  EXPECT_FALSE(app.AddListener(&a)) << "already registered";
  EXPECT_TRUE(app.AddListener(&b));
  app.NotifyAccountState(0);
  app.NotifyAccountState(1);
  app.NotifyAccountState(2);
  app.NotifyConnectionState(3);
  app.NotifyDataMode(1);
  EXPECT_EQ(a.events, (std::vector<std::string>{"in", "out", "conn3", "mode1"}));
  EXPECT_EQ(b.events, a.events);
  EXPECT_TRUE(app.RemoveListener(&a));
  EXPECT_TRUE(app.RemoveListener(&a)) << "absent is no failure";
  EXPECT_FALSE(app.RemoveListener(nullptr));
  app.NotifyConnectionState(4);
  EXPECT_EQ(a.events.size(), 4u);
  EXPECT_EQ(b.events.back(), "conn4");
}

TEST_F(PluginServiceTest, MenuCommandsGoToTheMainFrameOrTheWindow) {
  CPluginAppService app;
  app.Bind(&top);
  host_.frame = &frame_;
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  const struct {
    UINT chosen;
    bool toFrame;
  } cases[] = {{0, false}, {3501, true}, {4000, true}, {8070, true}, {4001, false}, {3500, false}};
  for (const auto& c : cases) {
    frame_.commands.clear();
    wnd_.commands.clear();
    host_.chosen = c.chosen;
    app.TrackMenu(&menu, 0, 1, 1, &wnd_);
    EXPECT_EQ(frame_.commands, c.toFrame ? std::vector<UINT>{c.chosen} : std::vector<UINT>{}) << c.chosen;
    EXPECT_EQ(wnd_.commands, c.toFrame ? std::vector<UINT>{} : std::vector<UINT>{c.chosen}) << c.chosen;
  }
  // While another modal dialog is up, a main-frame command is refused.
  frame_.commands.clear();
  host_.chosen = 3600;
  {
    CModalDialogGuard outer;
    EXPECT_FALSE(app.CanShowDialog());
    app.TrackMenu(&menu, 0, 1, 1, &wnd_);
  }
  EXPECT_TRUE(frame_.commands.empty());
  EXPECT_TRUE(app.CanShowDialog());
}

TEST_F(PluginServiceTest, ListLinksAndServices) {
  auto* app = new CPluginAppService;
  app->Bind(&top);
  host_.frame = &frame_;
  host_.fullScreen = TRUE;
  EXPECT_FALSE(app->OpenListLink("2,X", 2));
  EXPECT_FALSE(host_.fullScreen) << "the frame has left full screen all the same";
  EXPECT_TRUE(host_.links.empty());
  EXPECT_TRUE(app->OpenListLink("1,ABC", 1));
  EXPECT_EQ(host_.links, std::vector<CString>{"1,ABC/1"});
  void* first = app->GetService(20);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(app->GetService(20), first);
  EXPECT_EQ(app->GetService(17), nullptr);
  EXPECT_EQ(app->GetService(99), nullptr);
  delete static_cast<IKelvoApp*>(app);  // the application information goes with it
}

// The application information plug-ins get as service 20: the host's application values, the
// alert history switch of the system parameters (read and set), and two login values, each by
// its exact name.
TEST_F(PluginServiceTest, TheApplicationInformationAnswersByExactName) {
  CPluginAppService app;
  auto* info = static_cast<CPluginAppInfo*>(app.GetService(20));
  ASSERT_NE(info, nullptr);
  CString v = "stale";
  info->GetAppValue(&v, "APPID");
  EXPECT_EQ(v, "APP1");
  info->GetAppValue(&v, nullptr);
  EXPECT_EQ(v, "");

  const int before = GetSysParam().GetAlertHistDlgShow();
  for (const auto& [value, shown] : {std::pair{5, "TRUE"}, std::pair{0, "FALSE"}, std::pair{1, "TRUE"}}) {
    EXPECT_TRUE(info->SetProperty("m_bShowAlertHistDlg", value));
    EXPECT_EQ(GetSysParam().GetAlertHistDlgShow() != 0, value != 0);
    info->GetProperty(&v, "m_bShowAlertHistDlg");
    EXPECT_EQ(v, shown) << value;
  }
  EXPECT_FALSE(info->SetProperty("M_BSHOWALERTHISTDLG", 0));
  EXPECT_NE(GetSysParam().GetAlertHistDlgShow(), 0) << "a name in other case sets nothing";
  info->GetProperty(&v, "m_bshowalerthistdlg");
  EXPECT_EQ(v, "");
  GetSysParam().SetAlertHistDlgShow(before);

  ASSERT_TRUE(VornSetLoginInfo(64, std::string(200, 'm').c_str()));
  ASSERT_TRUE(VornSetHalpSInfo(HalpSInfo::RT_PULL, "rt-pull.example:8443"));
  struct Case {
    const char* name;
    CString value;
  };
  for (const Case& c : {Case{"UserMsgSvc", CString(std::string(127, 'm').c_str())}, Case{"HalpRTURL", "rt-pull.example:8443"},
                        Case{"usermsgsvc", ""}, Case{"HalpKEY", ""}, Case{nullptr, ""}}) {
    v = "stale";
    info->GetLoginValue(&v, c.name);
    EXPECT_EQ(v, c.value) << (c.name ? c.name : "(null)");
  }
  VornSetLoginInfo(64, nullptr);
  VornSetHalpSInfo(HalpSInfo::RT_PULL, "");
}

}  // namespace
}  // namespace pagetest
