// What the session's tests share: a bounded message pump, the string table, a host that records
// what the modules tell the program, a stand-in quote module, and a login-server module set up
// against a simulated login server in the test's private registry.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "miratholm/session/CMgrBase.h"
#include "platform/mfc/CWinApp.h"
#include "miratholm/session/KycWebDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/session/SessionHost.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/VornServerList.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"
#include "sim/login/LoginServer.h"
#include "sim/login/LoginStore.h"
#include "platform/user/passquit.h"

namespace sessiontest {

// Pumps messages until done() holds or the deadline passes (a hang guard, not a timing check).
inline bool PumpUntil(const std::function<bool()>& done, int deadlineMs = 20000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
  for (;;) {
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

inline std::string Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? std::string(s) : std::string();
}

class CRecordingHost : public ISessionHost {
 public:
  HWND session = nullptr;
  HWND stockWnd = nullptr;
  int routed = 0;  // order-routing connections told
  std::vector<std::string> popups;
  std::vector<int> states;
  std::vector<std::string> actReports;  // order-report options told
  std::vector<std::string> messages;    // message pop-ups: title|text|link
  std::vector<std::string> notes;       // status-bar notes
  int applied = 0, sessionState = 0, logouts = 0, relogins = 0;
  HWND GetSessionWnd() override { return session; }
  HWND GetStockMgrWnd() override { return stockWnd; }
  CWnd* firstFrame = nullptr;
  CWnd* GetFirstMainFrame() override { return firstFrame; }
  int answer = IDNO;                 // the user's answer to the session's questions
  std::vector<std::string> asked;    // and the questions
  int AskUser(const CString& text, UINT) override {
    asked.push_back(text.GetString());
    return answer;
  }
  void OnOrderRoutingConnected() override { ++routed; }
  void OnOrderRoutingDisconnected() override { --routed; }
  void ShowConnState(int state, const CString&) override { states.push_back(state); }
  void ShowStatusNote(const CString& text) override { notes.push_back(text.GetString()); }
  void ShowPopupLogout(const CString& text) override { popups.push_back(text.GetString()); }
  void ShowMessagePopup(const CString& title, const CString& text, const CString& link) override {
    messages.push_back(std::string(title) + "|" + std::string(text) + "|" + std::string(link));
  }
  void SetSessionConnState(int s) override { sessionState = s; }
  int upgradeInfos = 0;  // version answers shown
  void ShowUpgradeInfo() override { ++upgradeInfos; }
  int GetSessionConnState() override { return sessionState; }
  void Logout(int) override {
    ++logouts;
    sessionState = 0;
  }
  void Relogin(int) override { ++relogins; }
  std::vector<int> frameActions;  // the actions every main frame was asked for
  void BroadcastFrameAction(int action) override { frameActions.push_back(action); }
  std::vector<int> upgradeOptions;  // the upgrade continues told
  void UpgradeContinue(int option) override { upgradeOptions.push_back(option); }
  BOOL SetActReportOptions(const CString& value) override {
    actReports.push_back(value.GetString());
    return TRUE;
  }
  void OnLoginApplied() override { ++applied; }
  int frameColorStyle = -1;  // the first main frame's colour style (-1: no frame)
  int GetFirstFrameColorStyle() override { return frameColorStyle; }
  std::vector<std::string> webPages;  // the embedded pages whose site headers were asked for
  BOOL BuildWebHeaders(const CString& url, CString* headers) override {
    webPages.push_back(url.GetString());
    *headers = "Morv-USER: site\r\n";
    return TRUE;
  }
  BOOL IsHeadless() override { return TRUE; }
  std::vector<CWnd*> rightsOwners;  // the owners the exchange rights were shown over
  std::vector<std::string> kycPages;  // the know-your-customer pages asked for (not run)
  std::vector<std::string> kycBodies, kycHeaders;  // and what each was to be posted with
  BOOL submitKyc = FALSE;                          // whether the user submits each
  INT_PTR RunModal(CDialog* dialog) override {
    if (auto* kyc = dynamic_cast<KycWebDlg*>(dialog)) {
      kycPages.push_back(kyc->GetUrl().GetString());
      kycBodies.push_back(kyc->GetPostBody().GetString());
      kycHeaders.push_back(kyc->GetHeaders().GetString());
      kyc->m_bSubmitted = submitKyc;  // stands for the page's submit
      return IDCANCEL;
    }
    return ISessionHost::RunModal(dialog);
  }
  void ShowExchangeRights(CWnd* owner) override { rightsOwners.push_back(owner); }
  std::function<BOOL(CWnd*)> refresh;  // the login-time data refresh (none: nothing runs)
  std::vector<int> refreshMarkers;     // the quote module's refresh markers set
  void SetQuoteRefreshMarker(int marker) override { refreshMarkers.push_back(marker); }
  BOOL RunLoginDataRefresh(CWnd* parent) override { return refresh ? refresh(parent) : FALSE; }
};

class CQuoteStandIn : public CMgrBase {
 public:
  std::vector<std::pair<int, int>> calls;
  BOOL Connect(int state, int param) override {
    calls.push_back({state, param});
    return TRUE;
  }
};


// The simulated login server with the demo user and a locked and an expired one, a session
// window, and the login-server module initialised against them.
class SessionRig {
 public:
  explicit SessionRig(int run) {
    SetSessionRegistryKey("Software\\SessionTest\\P\\E" + std::to_string(run));
    sim::LoginServerConfig config;
    config.hashIterations = 1000;
    config.slowMs = 400;
    server = std::make_unique<sim::LoginServer>(config);
  }
  bool Start(bool withList = true) {
    if (!server->Start()) return false;
    for (auto [name, pw, locked, expired] : {std::tuple{"locked", "pw-locked", true, false},
                                             std::tuple{"expired", "pw-expired", false, true}}) {
      sim::LoginUser u;
      u.name = name;
      u.locked = locked;
      u.expired = expired;
      u.items[{0, ""}] = "1,2";
      u.items[{4, ""}] = std::string("key-") + name;
      if (!server->Store().PutUser(u, pw)) return false;
    }
    if (withList) list.AddEntry(server->Host() + "/vornsvr", TRUE);
    if (!session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0)) return false;
    host.session = session.GetSafeHwnd();
    SetSessionHost(&host);
    GetUserSettings() = CUserSettings();
    vorn = std::make_unique<MgrVorn>();
    vorn->SetServerList(&list);
    vorn->SetQuoteModule(&quote);
    SetMgrVorn(vorn.get());
    BOOL cont = TRUE;
    return vorn->InitPre(&cont) && vorn->InitPos(&session);
  }
  ~SessionRig() {
    if (vorn) {
      vorn->TermPre();
      vorn->TermPos();
    }
    SetMgrVorn(nullptr);
    vorn.reset();
    SetSessionHost(nullptr);
    server->Stop();
  }
  // The application object the modules start under.
  CWinApp app{"SessionTest"};
  std::unique_ptr<sim::LoginServer> server;
  CVornServerList list;
  CWnd session;
  CRecordingHost host;
  CQuoteStandIn quote;
  std::unique_ptr<MgrVorn> vorn;
};

}  // namespace sessiontest
