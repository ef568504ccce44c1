// The main frame's services: the page desktops' browser controls, the display refresh after the
// stock manager read the system parameters again, the push-connection pop-up, the text
// hand-over to an HTML view and the spreadsheet export commands.
#include "miratholm/frame/MainFrameServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/docview/CNavHistory.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/DemoLogin_test.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/MainStatusBar.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/web/CHtmlViewWnd.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
// After the platform's headers, which would otherwise redefine names of the resolver header it brings.
#include <httplib.h>

namespace {

// A window that notes the display messages it hears, with what the font manager says then.
class CDisplayRecorder : public CWnd {
 public:
  CDisplayRecorder(std::vector<std::string>* trace, const char* name) : m_trace(trace), m_name(name) {}
  std::vector<CString> faces;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgColorSetChanged || message == kMsgDisplayChanged) {
      m_trace->push_back(m_name + (message == kMsgColorSetChanged ? ":604" : ":609"));
      faces.push_back(GetFontMgr()->GetDefaultTextFace());
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::vector<std::string>* m_trace;
  std::string m_name;
};

class MainFrameServicesTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetReQueryMsgArmed(FALSE);
  }
  void TearDown() override {
    SetMainFrameServiceHooks({});
    SetReQueryMsgArmed(FALSE);
    g_pStockMgr = nullptr;
    if (stocks_) {
      stocks_->Term();
      delete stocks_;
      stocks_ = nullptr;
    }
    if (stocksParent_.GetSafeHwnd()) stocksParent_.DestroyWindow();
    GetSysParam().ResetToDefaults();
    SetPaintHost(nullptr);
    UserTest::TearDown();
  }
  CMainFrame* Make(int index) {
    CMainFrameInit init;
    init.frameIndex = index;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    EXPECT_NE(h, nullptr);
    return h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  }
  void MakeStockMgr() {
    ASSERT_TRUE(stocksParent_.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    stocks_ = new CStockMgr;
    stocks_->SetUserFolder(GetUserDataFolderPath());
    ASSERT_TRUE(stocks_->CreateWnd(stocksParent_.m_hWnd) && stocks_->Init());
    g_pStockMgr = stocks_;
  }
  // The hooks note into the fixture's own lists.
  void InstallHooks(HWND popup) {
    MainFrameServiceHooks hooks;
    hooks.showMessagePopup = [this](const CStringArray& lines) {
      std::vector<CString> shown;
      for (int i = 0; i < lines.GetSize(); ++i) shown.push_back(lines[i]);
      popups_.push_back(shown);
    };
    hooks.refreshOwnWindows = [this] { trace_.push_back("manager"); };
    hooks.popupWindow = [popup] { return popup; };
    hooks.showStatusText = [this](const CString& text) { statuses_.push_back(text); };
    SetMainFrameServiceHooks(std::move(hooks));
  }
  // The user's saved system parameters name these default faces.
  static bool SaveFontFaces(const char* text, const char* digit) {
    CSysParam& params = GetSysParam();
    params.Load(GetUserDataFolderPath());
    params.SetDefaultFontFaces(text, digit);
    return params.Save() != FALSE;
  }
  static CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  }
  FrameSchemeHost paint_;
  CWnd stocksParent_;
  CStockMgr* stocks_ = nullptr;
  std::vector<std::string> trace_;
  std::vector<std::vector<CString>> popups_;
  std::vector<CString> statuses_;
};

TEST_F(MainFrameServicesTest, PageDesktopsHaveTheirOwnBrowserControlsAndOtherDesktopsNone) {
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(2, frame->GetSalesMenuKind());
  EXPECT_EQ(1, frame->GetShowFutureFin());
  std::vector<CGoxHtmlCtrl*> seen;
  for (int id : {0, 1}) {
    ASSERT_EQ(id, frame->SwitchDesktop(id, FALSE, FALSE));
    CGoxHtmlCtrl* ctrl = frame->GetDesktopHtmlCtrl();
    ASSERT_NE(ctrl, nullptr) << id;
    EXPECT_EQ(frame, ctrl->GetParent());
    EXPECT_EQ(static_cast<int>(kIdDesktopHtmlCtrl), ctrl->GetDlgCtrlID());
    EXPECT_EQ(static_cast<int>(kDesktopHtmlCtrlKind), ctrl->GetKind());
    EXPECT_EQ(frame->GetFrameColorScheme()->GetStyle(), ctrl->GetColorStyle());
    CRect r;
    ctrl->GetWindowRect(&r);
    EXPECT_TRUE(r.IsRectEmpty());
    seen.push_back(ctrl);
  }
  EXPECT_NE(seen[0], seen[1]);
  // The trade desktop has no control: a view made there needs its own.
  ASSERT_EQ(kTradeDesktopId, frame->SwitchDesktop(kTradeDesktopId, FALSE, FALSE));
  EXPECT_EQ(nullptr, frame->GetDesktopHtmlCtrl());
  ASSERT_EQ(0, frame->SwitchDesktop(0, FALSE, FALSE));
  // Made again: two new ones take the old ones' place.
  ASSERT_TRUE(frame->CreateDesktopHtmlCtrls());
  ASSERT_NE(nullptr, frame->GetDesktopHtmlCtrl());
  frame->DestroyDesktopHtmlCtrls();
  EXPECT_EQ(nullptr, frame->GetDesktopHtmlCtrl());
  frame->DestroyWindow();
  usertest::Pump();
}

// The stock manager reads the saved system parameters again and every frame then refreshes:
// the fonts first, the frame manager's windows, then every window of the frame hears 0x604 and
// then 0x609, and the frame manager's pop-up 0x609 last.
TEST_F(MainFrameServicesTest, DisplayRefreshFollowsTheReloadedSystemParametersInOrder) {
  MakeStockMgr();
  CDisplayRecorder popup(&trace_, "popup");
  ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  InstallHooks(popup.m_hWnd);
  const int before = stocks_->GetNotifyWndCount();
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  CDisplayRecorder child(&trace_, "child");
  ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD, 0, 0, 10, 10, frame->m_hWnd, nullptr));
  const CString oldFace = GetFontMgr()->GetDefaultTextFace();

  ASSERT_TRUE(SaveFontFaces("Reloaded Sans", "Reloaded Mono"));
  GetSysParam().SetDefaultFontFaces("", "");
  trace_.clear();
  stocks_->AnnounceUserChange(kSessionMessageSysParam, "");

  EXPECT_EQ((std::vector<std::string>{"manager", "child:604", "child:609", "popup:609"}), trace_);
  EXPECT_EQ((std::vector<CString>{"Reloaded Sans", "Reloaded Sans"}), child.faces);
  EXPECT_EQ(CString("Reloaded Mono"), GetFontMgr()->GetDefaultDigitFace());

  // Other session messages leave the display alone.
  trace_.clear();
  stocks_->AnnounceUserChange(20, "");
  EXPECT_TRUE(trace_.empty());

  GetFontMgr()->SetDefaultTextFace(oldFace);
  EXPECT_GT(stocks_->GetNotifyWndCount(), before);
  frame->DestroyWindow();
  usertest::Pump();
  // The frame and its windows that hear the stock manager (the news bar) leave it with it.
  EXPECT_EQ(before, stocks_->GetNotifyWndCount());
  popup.DestroyWindow();
}

// A settings import saves the system parameters and says so: the stock manager reads them
// again and the frames refresh their display once, as after the login server's notice; the
// import's other announcements leave the display alone.
TEST_F(MainFrameServicesTest, ASettingsImportRefreshesTheDisplayOnce) {
  MakeStockMgr();
  InstallHooks(nullptr);
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  CDisplayRecorder child(&trace_, "child");
  ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD, 0, 0, 10, 10, frame->m_hWnd, nullptr));
  const CString oldFace = GetFontMgr()->GetDefaultTextFace();
  ASSERT_TRUE(SaveFontFaces("Imported Sans", ""));
  trace_.clear();

  EXPECT_TRUE(frame->ReloadImportedSettings());
  EXPECT_EQ((std::vector<std::string>{"manager", "child:604", "child:609"}), trace_);
  EXPECT_EQ((std::vector<CString>{"Imported Sans", "Imported Sans"}), child.faces);

  GetFontMgr()->SetDefaultTextFace(oldFace);
  child.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// The first change after start only arms the pop-up; each later one shows it, with the line of
// the new state. Only the session's current (oldest) frame tells the user; a refused connection
// is only the session's status text, and the program's own disconnect and other kinds show
// nothing.
TEST_F(MainFrameServicesTest, PushConnectionChangesShowThePopupFromTheSecondOn) {
  InstallHooks(nullptr);
  CMainFrame* first = Make(3);
  CMainFrame* second = Make(4);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  struct Step {
    CMainFrame* to;
    WPARAM kind;
    LPARAM status;
    UINT line;        // 0: no pop-up
    UINT statusText;  // the session's status text; 0: none, kCleared: emptied
  };
  constexpr UINT kCleared = ~0u;
  const Step steps[] = {
      {first, kPushConnectionState, 100, 0, 0},                     // arms
      {first, kPushConnectionState, 200, kIdsPushDisconnected, 0},  // shows
      {second, kPushConnectionState, 100, 0, 0},                    // not the current frame
      {first, kPushConnectionState, 101, kIdsPushConnected, 0},
      {first, kPushConnectionState, 205, 0, kIdsPushRefused},
      {second, kPushConnectionState, 205, 0, 0},
      {first, kPushConnectionState, 0, 0, 0},
      {first, 5, 100, 0, 0},
      {first, 5, 205, 0, 0},
      {first, kPushConnectionState, 201, kIdsPushDisconnected, kCleared},  // the refusal is old news
      {first, kPushConnectionState, 100, kIdsPushConnected, 0},
  };
  for (const Step& s : steps) {
    popups_.clear();
    statuses_.clear();
    s.to->SendMessage(kMsgPushMessage, s.kind, s.status);
    if (s.statusText == 0) {
      EXPECT_TRUE(statuses_.empty()) << s.status;
    } else if (s.statusText == kCleared) {
      EXPECT_EQ(std::vector<CString>{CString()}, statuses_);
    } else {
      EXPECT_EQ(std::vector<CString>{Text(s.statusText)}, statuses_);
      EXPECT_FALSE(Text(s.statusText).IsEmpty());
    }
    if (s.line == 0) {
      EXPECT_TRUE(popups_.empty()) << s.status;
      continue;
    }
    ASSERT_EQ(1u, popups_.size()) << s.status;
    EXPECT_EQ((std::vector<CString>{Text(s.line), Text(kIdsPushReQuery1), Text(kIdsPushReQuery2)}), popups_[0]);
    EXPECT_FALSE(popups_[0][0].IsEmpty());
  }
  EXPECT_TRUE(IsReQueryMsgArmed());
  // Without a frame manager nothing shows and nothing breaks.
  SetMainFrameServiceHooks({});
  popups_.clear();
  first->ShowYorvMsgConnMsg(TRUE);
  EXPECT_TRUE(popups_.empty());
  second->DestroyWindow();
  first->DestroyWindow();
  usertest::Pump();
}

// The session's connection status follows every change of the push channels, the program's own
// close (a logout) as well: after it the status no longer names the closed channel connected, and
// no pop-up says anything.
TEST_F(MainFrameServicesTest, TheProgramsOwnCloseStillUpdatesTheConnectionStatus) {
  InstallHooks(nullptr);
  std::vector<CPushConnInfo> conns(1);
  conns[0].name = "SIMPUSH";
  conns[0].host = "127.0.0.1";
  conns[0].port = 1;
  conns[0].connected = TRUE;
  std::vector<std::pair<int, CString>> told;
  MainFrameServiceHooks hooks = GetMainFrameServiceHooks();
  hooks.pushConnections = [&conns](std::vector<CPushConnInfo>* out) {
    *out = conns;
    return TRUE;
  };
  hooks.pushConnectionState = [&told](int state, const CString& text) { told.emplace_back(state, text); };
  SetMainFrameServiceHooks(std::move(hooks));
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(kMsgPushMessage, kPushConnectionState, 100);
  ASSERT_EQ(1u, told.size());
  EXPECT_EQ(1, told[0].first);
  EXPECT_GE(told[0].second.Find("SIMPUSH"), 0);
  conns.clear();
  popups_.clear();
  frame->SendMessage(kMsgPushMessage, kPushConnectionState, 0);
  ASSERT_EQ(2u, told.size());
  EXPECT_LT(told[1].second.Find("SIMPUSH"), 0) << "the closed channel is no longer named";
  EXPECT_TRUE(popups_.empty());
  frame->DestroyWindow();
  usertest::Pump();
}

// A hosted window that takes the frame's text, as the HTML view does.
class TextTakerWnd : public CChildViewWnd, public IHtmlTextView {
  DECLARE_DYNCREATE(TextTakerWnd)

 public:
  BOOL TakeHtmlText(const CString& strText) override {
    taken = strText;
    return TRUE;
  }
  static CString taken;
};
IMPLEMENT_DYNCREATE(TextTakerWnd, CChildViewWnd)
CString TextTakerWnd::taken;

TEST_F(MainFrameServicesTest, TextGoesOnlyToAnHtmlViewAndOnlyForKindOne) {
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  const CString text("<b>x</b>"), empty;
  struct Case {
    int kind;
    const CString* text;
    BOOL result;
  };
  for (const Case& c : {Case{0, &text, FALSE}, Case{1, &empty, FALSE}, Case{1, nullptr, FALSE},
                        Case{2, &text, TRUE}, Case{7, &text, TRUE},
                        // The page desktop's current view is a page view, no HTML view.
                        Case{1, &text, FALSE}})
    EXPECT_EQ(c.result, frame->PassTextToHtmlView(c.kind, c.text)) << c.kind;
  // A document whose view hosts a window that takes texts: it gets the text.
  SetSchemeViewClass(kSchemePage, RUNTIME_CLASS(TextTakerWnd));
  CString url = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame->OpenUrl(url, 0));
  usertest::Pump();
  SetSchemeViewClass(kSchemePage, nullptr);
  TextTakerWnd::taken.Empty();
  EXPECT_TRUE(frame->PassTextToHtmlView(1, &text));
  EXPECT_EQ(TextTakerWnd::taken, text);
  frame->DestroyWindow();
  usertest::Pump();
}

// A hosted window that takes the commands typed in the symbol box.
class CommandTakerWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CommandTakerWnd)

 public:
  BOOL HandleTypedCommand(const CString& strText) override {
    taken.push_back(std::string(strText));
    return TRUE;
  }
  static std::vector<std::string> taken;
};
IMPLEMENT_DYNCREATE(CommandTakerWnd, CChildViewWnd)
std::vector<std::string> CommandTakerWnd::taken;

// A typed command (the prefix and at least two characters) goes to the current view's hosted
// window first, whatever kind of window it is; taken there, nothing else happens.
TEST_F(MainFrameServicesTest, ATypedCommandGoesToTheCurrentViewsWindowFirst) {
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  SetSchemeViewClass(kSchemePage, RUNTIME_CLASS(CommandTakerWnd));
  CString url = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame->OpenUrl(url, 0));
  usertest::Pump();
  SetSchemeViewClass(kSchemePage, nullptr);
  CommandTakerWnd::taken.clear();
  EXPECT_TRUE(frame->RunTypedCode("*AB", 1, 0));
  EXPECT_EQ(CommandTakerWnd::taken, std::vector<std::string>{"*AB"});
  frame->DestroyWindow();
  usertest::Pump();
}

// The web view of the current document shows the text it is handed as its page.
TEST_F(MainFrameServicesTest, TheHtmlViewShowsTheTextItIsHanded) {
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  SetSchemeViewClass(kSchemePage, RUNTIME_CLASS(CHtmlViewWnd));
  CString url = "page://[Mirat.RCFILE]\\TWQuote";
  ASSERT_TRUE(frame->OpenUrl(url, 0));
  usertest::Pump();
  SetSchemeViewClass(kSchemePage, nullptr);
  auto* docView = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(docView, nullptr);
  auto* html = dynamic_cast<CHtmlViewWnd*>(docView->GetHostedWnd());
  ASSERT_NE(html, nullptr);
  ASSERT_NE(html->GetHtmlCtrl(), nullptr);
  const CString text("<html><head><title>handed</title></head><body>x</body></html>");
  EXPECT_TRUE(frame->PassTextToHtmlView(1, &text));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (html->GetHtmlCtrl()->GetTitle() != "handed" && std::chrono::steady_clock::now() < end) {
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(html->GetHtmlCtrl()->GetTitle(), "handed");
  // Other kinds leave the page as it is.
  const CString other("<html><head><title>other</title></head></html>");
  EXPECT_TRUE(frame->PassTextToHtmlView(2, &other));
  usertest::Pump();
  EXPECT_EQ(html->GetHtmlCtrl()->GetTitle(), "handed");
  frame->DestroyWindow();
  usertest::Pump();
}

// A web page opened over a page and a link followed from it each go into the history once,
// under the title the page gives (the control names the address it was asked for before the
// load begins; that is not the page's own report).
TEST_F(MainFrameServicesTest, AWebPageAndALinkFromItAreEachRecordedOnceWithTheirTitles) {
  CGoxHtmlCtrl probe;
  CString why;
  if (!probe.EnableScript(&why)) GTEST_SKIP() << (LPCSTR)why;
  httplib::Server server;
  server.Get("/help", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("<html><head><title>Help</title></head><body><a id='n' href='/next'>n</a></body></html>",
                  "text/html");
  });
  server.Get("/next", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("<html><head><title>Next</title></head><body>n</body></html>", "text/html");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { server.listen_after_bind(); });
  struct Stop {
    httplib::Server& s;
    std::thread& t;
    ~Stop() {
      s.stop();
      t.join();
    }
  } stop{server, listener};
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::ofstream(GetDataRoot() + "/gox.ini") << "[Web]\nTrustedHosts=127.0.0.1\n";
  DemoLogin login;  // web pages open for a logged-in user only
  ASSERT_TRUE(login.LogIn());
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  SetSchemeViewClass(kSchemeHttp, RUNTIME_CLASS(CHtmlViewWnd));
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  CString help = (base + "/help").c_str();
  ASSERT_TRUE(frame->OpenUrl(help, 0));
  auto* docView = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(docView, nullptr);
  auto* html = dynamic_cast<CHtmlViewWnd*>(docView->GetHostedWnd());
  ASSERT_NE(html, nullptr);
  const auto waitFor = [&](const char* title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end &&
           (html->GetHtmlCtrl()->GetTitle() != title || html->GetHtmlCtrl()->IsLoading())) {
      usertest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 20; ++i) {
      usertest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return html->GetHtmlCtrl()->GetTitle() == title;
  };
  ASSERT_TRUE(waitFor("Help"));
  const auto records = [&] {
    std::vector<std::string> v;
    CNavHistory& history = frame->GetCurrentDoc()->GetNavHistory();
    for (int i = 0; history.GetAt(i) != nullptr; ++i) {
      CNavRecord* r = history.GetAt(i);
      v.push_back(std::string(r->GetTitle()) + "@" + (LPCSTR)r->GetUrlInfo().GetUrl());
    }
    return v;
  };
  std::vector<std::string> got = records();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got.back(), "Help@" + base + "/help");
  // The desktop's tab names the page by its title.
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  EXPECT_EQ(std::string(tabs.GetItem(tabs.GetCurSel())->GetCaption()), "Help");
  const size_t before = got.size();
  html->GetHtmlCtrl()->RunScript("document.getElementById('n').click();", nullptr);
  ASSERT_TRUE(waitFor("Next"));
  got = records();
  ASSERT_EQ(got.size(), before + 1) << ::testing::PrintToString(got);
  EXPECT_EQ(got[before - 1], "Help@" + base + "/help");
  EXPECT_EQ(got.back(), "Next@" + base + "/next");
  SetSchemeViewClass(kSchemeHttp, nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

// Each export command writes its sheet under the server name of string 47300 and shows where.
TEST_F(MainFrameServicesTest, ExportCommandsWriteTheirSheetsAndShowWhere) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  ASSERT_TRUE(HalpSetDataSource(&src));
  const int h = HalpAddQuote("2330.TW", 1, 1);
  CMainFrame* frame = Make(3);
  ASSERT_NE(frame, nullptr);
  const CString server = Text(kIdsExcelServerName);
  ASSERT_FALSE(server.IsEmpty());
  struct Case {
    UINT command;
    const char* sheet;
  };
  for (const Case& c : {Case{kCmdExcelQuote, kExcelSheetQuote}, Case{kCmdExcelKLine, kExcelSheetKLine},
                        Case{kCmdExcelHist, kExcelSheetHist}}) {
    frame->SendMessage(WM_COMMAND, c.command, 0);
    const std::string path = ExcelSheetPath(server, c.sheet);
    EXPECT_TRUE(std::ifstream(path).good()) << path;
    EXPECT_EQ(CString(path.c_str()), frame->GetMainStatusBar()->GetNote()) << c.sheet;
  }
  frame->DestroyWindow();
  usertest::Pump();
  HalpRemoveQuote(h, 1, 1);
  HalpFini();
}

}  // namespace
