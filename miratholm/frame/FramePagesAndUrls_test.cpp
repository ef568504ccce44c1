// The main frame's desktops, pages and links: the page desktops and their start and home pages,
// the recent documents, page files, and the URLs it runs, opens outside or refuses, with the
// companions' pages the menus tag.
#include "miratholm/frame/MainFrameFixture_test.h"
#include "miratholm/docview/DocHost.h"

namespace {

// A map URL whose query is no map number opens no empty map: the page stays as it was and the
// user is told why; a map number opens the map view.
TEST_F(MainFrameTest, AMapUrlWithoutAMapNumberLeavesThePageAsItWas) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  auto shown = [frame] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  ASSERT_EQ(shown(), kDefaultPageUrl);
  for (const char* bad : {"module://5?../../x", "module://5?%s%n", "module://5", "module://5?1000,x"}) {
    CString url = bad;
    goxResetErrCode();
    EXPECT_FALSE(frame->OpenUrl(url, 2)) << bad;
    EXPECT_EQ(goxGetErrCode(), 35065) << bad;
    EXPECT_EQ(shown(), kDefaultPageUrl) << bad;
    EXPECT_EQ(frame->GetCurrentDoc()->GetModuleId(), 0) << bad;
  }
  // Opened as the user does, the refusal says why (the test's display writes its boxes out).
  CString typed = "module://5?%s%n";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(frame->OpenUrl(typed, 0));
  const std::string boxes = ::testing::internal::GetCapturedStderr();
  CString why;
  why.LoadString(35065);
  ASSERT_FALSE(why.IsEmpty());
  EXPECT_NE(boxes.find(AcpToUtf8(why.GetString())), std::string::npos) << boxes;
  EXPECT_EQ(shown(), kDefaultPageUrl);
  CString map = "module://5?1000";
  EXPECT_TRUE(frame->OpenUrl(map, 2));
  EXPECT_EQ(shown(), "module://5?1000");
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, OpensItsPageDesktopsWithTheStartPageAndSwitchesBetweenThem) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  // Desktops 0 and 1, the trade desktop and the special desktops 4-6 have their frames; 0 is
  // shown with the system quote page.
  EXPECT_EQ(frame->GetDesktopFrameCount(), 6);
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(std::string(doc->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  ASSERT_NE(doc->GetPageDocData(), nullptr);
  EXPECT_EQ(frame->FindDesktopFrame(0)->GetGoxDoc(), doc);
  // Its page shows in the desktop's page view, pane frames and all, over the whole frame.
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* host = dynamic_cast<CPageHostWnd*>(view->GetChildViewWnd());
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->GetPageView(), nullptr);
  EXPECT_GT(host->GetPageView()->GetPaneCount(), 0);
  CRect client, shown;
  ::GetClientRect(frame->m_hWndMDIClient, &client);
  frame->FindDesktopFrame(0)->GetWindowRect(&shown);
  EXPECT_EQ(shown.Size(), client.Size());
  EXPECT_TRUE(frame->IsInActiveDesktop(frame->GetCurrentView()));
  EXPECT_FALSE(frame->IsInActiveDesktop(frame->FindDesktopFrame(1)));
  // Desktop 1 still shows its first document until it is switched to.
  EXPECT_TRUE(frame->FindDesktopFrame(1)->GetGoxDoc()->IsModuleZero());

  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 1, 0);
  EXPECT_EQ(frame->GetActiveDesktopID(), 1);
  EXPECT_EQ(frame->GetPreviousDesktopID(), 0);
  EXPECT_FALSE(frame->FindDesktopFrame(1)->GetGoxDoc()->IsModuleZero());
  EXPECT_EQ(frame->MDIGetActive(), frame->FindDesktopFrame(1));
  struct Case {
    int desktop;
    int result;
    int active;
  };
  // The active desktop answers its id; desktops without frame or service change nothing.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 0, 1}, Case{5, 0, 1}, Case{3, 3, 3}, Case{0, 0, 0}}) {
    EXPECT_EQ(frame->SwitchDesktop(c.desktop, TRUE, TRUE), c.result) << c.desktop;
    EXPECT_EQ(frame->GetActiveDesktopID(), c.active) << c.desktop;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, RecordedDocumentsReopenFromTheRecentListAndBrokenItemsGo) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(RecordCurrentDocument(frame));
  CRecentList& list = frame->GetRecentList();
  EXPECT_EQ(list.GetSize(), 8);
  ASSERT_EQ(CRecentList::DisplayTitle(list.GetAt(0)), "Quote");
  const CString recorded = list.GetAt(0);
  EXPECT_TRUE(frame->OpenRecentItem(0));
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  // The reopened document is recorded under its own title; the chosen item stays.
  EXPECT_EQ(CRecentList::DisplayTitle(list.GetAt(0)), frame->GetCurrentDoc()->GetTitle());
  EXPECT_EQ(list.GetAt(1), recorded);
  // An item whose link file is gone leaves the list when chosen.
  const CString gone = recorded.Left(recorded.ReverseFind('\\')) + "\\Gone.goxl";
  list.AddPath(gone);
  frame->SendMessage(WM_COMMAND, kRecentFirstCommand, 0);
  EXPECT_NE(list.GetAt(0), gone);
  EXPECT_EQ(list.GetAt(1), recorded);
  frame->DestroyWindow();
  usertest::Pump();
}

// The page's home command (6480) opens the active desktop's home page again.
TEST_F(MainFrameTest, TheHomeCommandOpensTheDesktopsHomePage) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CString title;
  const CString home = frame->GetDesktopHomePage(frame->GetActiveDesktopID(), title);
  ASSERT_FALSE(home.IsEmpty());
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 2));
  ASSERT_NE(frame->GetCurrentDoc()->GetUrlInfo().GetUrl(), home);
  frame->SendMessage(WM_COMMAND, 6480, 0);
  usertest::Pump();
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), std::string(home));
  frame->DestroyWindow();
  usertest::Pump();
}

// A page file's path (as the shell or a plug-in hands it, quoted or not) opens the URL the file
// stores; one that does not open leaves the recent files.
TEST_F(MainFrameTest, APageFilesPathOpensTheUrlItStores) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(RecordCurrentDocument(frame));
  CRecentList& list = frame->GetRecentList();
  const CString file = list.GetAt(0);
  ASSERT_FALSE(file.IsEmpty());
  const CString gone = file.Left(file.ReverseFind('\\')) + "\\Gone.goxl";
  for (const CString& text : {file, "\"" + file + "\"", "\"" + file + "\" /open"}) {
    CString chart = kChartPageUrl;
    ASSERT_TRUE(frame->OpenUrl(chart, 2));
    CString path = text;
    EXPECT_TRUE(frame->OpenUrl(path, 2)) << (LPCSTR)text;
    EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl) << (LPCSTR)text;
  }
  list.AddPath(gone);
  CString missing = "\"" + gone + "\"";
  EXPECT_FALSE(frame->OpenUrl(missing, 2));
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_NE(list.GetAt(i), gone);
  // A file that names no document opens nothing.
  CString none = "no such page";
  EXPECT_FALSE(frame->OpenUrl(none, 2));
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, UrlsRunTheirCommandGoOutsideOrOpenInTheActiveDesktop) {
  // The outside browser is a command that does nothing here.
  ::setenv("GOX_OPEN_COMMAND", "/bin/true", 1);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  struct Case {
    const char* url;
    BOOL result;
    UINT posted;  // the command posted to the frame, 0 for none
  };
  const Case cases[] = {
      {"command://sz_Map_SymbolMgr", TRUE, 6410},
      {"command://sz_Map_WorkspaceTrade", TRUE, 6469},
      {"run command://sz_MAP_Plugin", TRUE, 9450},       // other text before the command
      {"page://x?command://sz_MAP_Plugin", FALSE, 0},    // a '?' before it: no name, no page
      {"command://sz_map_symbolmgr", FALSE, 0},          // names are exact; not a document either
      {"command://sz_Map_SymbolMgr?", TRUE, 0},          // parameter text never reaches the table
      {"command://sz_Map_SymbolMgr?/bin/sh", TRUE, 0},
      {"command://sz_SelfCmd?12", TRUE, 0},
      {"command://xsz_PublicInfox", TRUE, 0},
      {"command://nothing", FALSE, 0},
      {"ohttp/help://www.example.com/a?b=1", FALSE, 0},  // outside: no document
      {"ohttps://www.example.com/", FALSE, 0},
      {"module://01", FALSE, 0},
      {kTickPageUrl, TRUE, 0},
  };
  for (const Case& c : cases) {
    CString url = c.url;
    EXPECT_EQ(frame->OpenUrl(url, 2), c.result) << c.url;
    // Only command URLs post commands (a page's panes may post their own once shown).
    if (std::strstr(c.url, "command://") == nullptr) continue;
    MSG m;
    BOOL posted = ::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE);
    EXPECT_EQ(posted ? (UINT)m.wParam : 0u, c.posted) << c.url;
  }
  // Every command item of the delivered demo menus names a command the frame runs, or one of the
  // web views' commands, which the program's web command hook takes.
  const std::string config = DemoConfig();
  ASSERT_FALSE(config.empty());
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  MainFrameServiceHooks hooks = saved;
  std::vector<std::string> webCommands;
  hooks.webCommand = [&](CWnd*, const CString& text) {
    const bool web = text.Find("sz_WebTrade") == 0 || text.Find("sz_WebMenu") == 0;
    if (web) webCommands.push_back((LPCSTR)text);
    return web ? TRUE : FALSE;
  };
  // The strategy store's item the frame runs itself, through the store hooks.
  int storeRuns = 0;
  hooks.strategyStoreAvailable = [&]() -> BOOL {
    ++storeRuns;
    return FALSE;
  };
  SetMainFrameServiceHooks(hooks);
  int items = 0;
  for (size_t at = config.find("command://"); at != std::string::npos; at = config.find("command://", at + 1)) {
    CString url = config.substr(at, config.find('"', at) - at).c_str();
    UINT cmd = 0;
    const size_t before = webCommands.size();
    const int storeBefore = storeRuns;
    EXPECT_TRUE(frame->RunCommandUrl(url, &cmd)) << (LPCSTR)url;
    if (webCommands.size() == before && storeRuns == storeBefore) {
      EXPECT_NE(cmd, 0u) << (LPCSTR)url;
    }
    ++items;
  }
  // The brokerage's menu item runs wherever its name stands, as its plain form.
  std::vector<std::string> selfCommands;
  hooks.webCommand = [&](CWnd*, const CString& text) {
    if (text.Find("sz_SelfCmd?") != 0) return FALSE;
    selfCommands.push_back((LPCSTR)text);
    return TRUE;
  };
  SetMainFrameServiceHooks(hooks);
  for (const char* text : {"command://sz_SelfCmd?12", "command://run.sz_SelfCmd.now?12", "command://xsz_SelfCmd"}) {
    CString url = text;
    UINT cmd = 0;
    EXPECT_TRUE(frame->RunCommandUrl(url, &cmd)) << text;
    EXPECT_EQ(cmd, 0u) << text;
  }
  EXPECT_EQ(selfCommands, (std::vector<std::string>{"sz_SelfCmd?12", "sz_SelfCmd?12", "sz_SelfCmd?"}));
  SetMainFrameServiceHooks(saved);
  EXPECT_GT(items, 20);
  EXPECT_FALSE(webCommands.empty());
  // The last page went into the active desktop's document.
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kTickPageUrl);
  EXPECT_EQ(frame->GetDesktopFrameCount(), 6);

  // Views hand their URLs to the frame by message.
  CString viewUrl = kChartPageUrl;
  EXPECT_EQ(frame->SendMessage(kMsgOpenViewUrl, reinterpret_cast<WPARAM>(&viewUrl), 0), 1);
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kChartPageUrl);

  CString link = kChartPageUrl;
  ASSERT_TRUE(frame->AppendActiveSymbolToUrl(link) || link == kChartPageUrl);
  CString web = "http://www.example.com/";
  EXPECT_FALSE(frame->AppendActiveSymbolToUrl(web));
  EXPECT_EQ(web, "http://www.example.com/");
  ::unsetenv("GOX_OPEN_COMMAND");
  frame->DestroyWindow();
  usertest::Pump();
}

// URLs an outside page or file could hand the frame: none opens a file outside the data root,
// starts a program or hands the outside browser anything but a web address, and none changes
// the page the desktop shows.
TEST_F(MainFrameTest, HostileUrlsOpenNothingElsewhereAndLeaveThePageAsItWas) {
  // The outside browser: a script that writes down each address it is given.
  const std::string root = GetDataRoot();
  const std::string log = root + "/browser.log";
  const std::string script = root + "/browser.sh";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log << "'\n";
  }
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  ::setenv("GOX_OPEN_COMMAND", script.c_str(), 1);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CString start = kTickPageUrl;
  ASSERT_TRUE(frame->OpenUrl(start, 2));
  usertest::Pump();
  const std::string longText(5000, 'A');
  const std::string cases[] = {
      "",
      "module://",
      "module://..\\..\\secret",
      "module://5/../../etc/passwd",
      "module://-1",
      "module://99999999999999999999",
      "page://..\\..\\..\\etc\\passwd",
      "page:///etc/passwd",
      "page://%s%n%s%n.goxp",
      "page://" + longText + ".goxp",
      "http-F10://127.0.0.1/../../etc/passwd",
      "http-F10:///etc/passwd",
      "http2://127.0.0.1/x",
      "file:///etc/passwd",
      "/etc/passwd",
      "command://",
      "command://?",
      "command://sz_Unknown",
      "command://../../bin/sh",
      "command://sz_Map_SymbolMgr;rm -rf /",
      "command://" + longText,
  };
  for (const std::string& c : cases) {
    CString url = c.c_str();
    frame->OpenUrl(url, 2);
    MSG m;
    if (::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      ADD_FAILURE() << c.substr(0, 80) << " posted " << LOWORD(m.wParam);
    usertest::Pump();
    ASSERT_NE(frame->GetCurrentDoc(), nullptr) << c.substr(0, 80);
    const std::string now = (LPCSTR)frame->GetCurrentDoc()->GetUrlInfo().GetUrl();
    EXPECT_EQ(now, kTickPageUrl) << c.substr(0, 80) << " -> " << now.substr(0, 80);
  }
  // Outside addresses reach the browser as web addresses only, one argument each.
  const std::string outside[] = {
      "ohttp://www.example.com/a?b=1;rm -rf /",
      "ohttps://www.example.com/$(id)",
      "ohttp/help://-version",
      "ohttp://" + longText,
  };
  for (const std::string& c : outside) {
    CString url = c.c_str();
    EXPECT_FALSE(frame->OpenUrl(url, 2)) << c.substr(0, 80);
    const std::string now = (LPCSTR)frame->GetCurrentDoc()->GetUrlInfo().GetUrl();
    EXPECT_EQ(now, kTickPageUrl) << c.substr(0, 80) << " -> " << now.substr(0, 80);
  }
  // The browser runs apart from the frame: wait for its four lines.
  std::vector<std::string> lines;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       lines.size() < 4 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(log);
    lines.clear();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines)
    EXPECT_TRUE(line.rfind("http://", 0) == 0 || line.rfind("https://", 0) == 0) << line.substr(0, 80);
  ::unsetenv("GOX_OPEN_COMMAND");
  frame->DestroyWindow();
  usertest::Pump();
}

// The key a URL is known by to the companion program's page tags.
TEST(CompanionKey, ReducesEachKindOfUrl) {
  const struct {
    const char* url;
    const char* key;
  } cases[] = {
      {"http://h/p?a=1;KelvoHELP&b=2&c=3", "a=1&c=3"},
      {"HTTP://h/p?a=1&b=2", "a=1&b=2"},  // no parameter after b: kept
      {"http://h/p?x;KelvoHELP;KelvoHELP", "x"},
      {"http://h/p", "http://h/p"},
      {"page://us?;PG,AAPL", "page://us"},
      {"Page://us??", "Page://us"},
      {"module://7?x", "module://7?x"},
      {"https://h/p?a=1&b=2&c=3", "https://h/p?a=1&b=2&c=3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CompanionKeyOfUrl(c.url), c.key) << c.url;
}

// A URL whose companion key a menu item tags opens the companion program's page instead of a
// document, while the user has realtime rights on the US markets; every other URL, and every URL
// without the companion, goes on as before.
TEST_F(MainFrameTest, UrlsTaggedInTheMenusOpenTheCompanionsPage) {
  CMainFrame* frame = Make(R"(<Configuration><TopMenu><Menu ID="0" name="US">
    <MenuItem Text="Quotes" Url="page://us;FUNC:US" KelvoUSTag="US01"/>
    <MenuItem Text="News" Url="http://n/us?id=5;KelvoHELP&amp;b=9&amp;lang=en" KelvoUSTag="US02"/>
    <MenuItem Text="Local" Url="page://local"/>
    <MenuItem Text="Tick" Url="page://[Mirat.RCFILE]\TWTick" KelvoUSTag="US03"/>
  </Menu></TopMenu></Configuration>)");
  ASSERT_NE(frame, nullptr);
  std::vector<std::string> opened;
  BOOL endOfDay = FALSE;
  MainFrameServiceHooks hooks;
  hooks.companionEndOfDay = [&](int exchange) {
    EXPECT_EQ(exchange, 12);
    return endOfDay;
  };
  hooks.companionOpenPage = [&](const CString& tag) {
    opened.emplace_back(tag.GetString());
    return TRUE;
  };
  SetMainFrameServiceHooks(std::move(hooks));
  // The hooks point at this test's locals: gone with them, whatever stops the test.
  struct Unhook {
    ~Unhook() { SetMainFrameServiceHooks({}); }
  } unhook;
  const struct {
    const char* url;
    BOOL endOfDay;
    const char* tag;  // the companion's page, nullptr when the URL went on to the document
  } cases[] = {
      {"page://us?;PG,AAPL", FALSE, "US01"},
      {"http://other/x?id=5&b=1&lang=en", FALSE, "US02"},
      {"page://local", FALSE, nullptr},
      {"page://us", TRUE, nullptr},
  };
  for (const auto& c : cases) {
    opened.clear();
    endOfDay = c.endOfDay;
    CString url = c.url;
    const BOOL taken = frame->HandleKelvoUS(url);
    EXPECT_EQ(taken, c.tag != nullptr) << c.url;
    EXPECT_EQ(opened, c.tag ? std::vector<std::string>{c.tag} : std::vector<std::string>{}) << c.url;
  }
  // Through the frame's one way in: the companion's page, not the active desktop's document.
  endOfDay = FALSE;
  opened.clear();
  const CgoxDoc* before = frame->GetCurrentDoc();
  const CString beforeUrl = before ? before->GetUrlInfo().GetUrl() : CString();
  ASSERT_NE(beforeUrl, kTickPageUrl);
  CString url = kTickPageUrl;
  EXPECT_TRUE(frame->OpenUrl(url, 2));
  EXPECT_EQ(opened, std::vector<std::string>{"US03"});
  EXPECT_EQ(frame->GetCurrentDoc() ? frame->GetCurrentDoc()->GetUrlInfo().GetUrl() : CString(), beforeUrl);
  // Without the companion the same URL is the desktop's page.
  SetMainFrameServiceHooks({});
  EXPECT_TRUE(frame->OpenUrl(url, 2));
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kTickPageUrl);
  frame->DestroyWindow();
  usertest::Pump();
}

// The documents ask the frame which page it shows in front: a document of a desktop not shown
// hears of the shown desktop's page, and one without a frame hears of itself.
TEST_F(MainFrameTest, TheDocumentsHostAnswersWithTheFramesFrontDocument) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetActiveDesktopID(), 0);
  CgoxDoc* front = frame->GetCurrentDoc();
  ASSERT_NE(front, nullptr);
  ASSERT_NE(frame->FindDesktopFrame(1), nullptr);
  CgoxDoc* behind = frame->FindDesktopFrame(1)->GetGoxDoc();
  ASSERT_NE(behind, nullptr);
  ASSERT_NE(behind, front);
  EXPECT_EQ(GetDocHost()->GetCurrentDoc(behind), front);
  EXPECT_EQ(GetDocHost()->GetCurrentDoc(front), front);
  CgoxDoc loose;
  EXPECT_EQ(GetDocHost()->GetCurrentDoc(&loose), &loose);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
