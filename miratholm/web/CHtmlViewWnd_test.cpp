#include "miratholm/web/CHtmlViewWnd.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

#include "clientlibs/HalpProxy/HalpHtmlData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/dialog_user_testutil.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/layout/ExplorerPage.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPFrameWnd.h"

namespace {

// A top-level window that is a main frame of desktops as far as the web view asks.
class CTestDesktop : public CWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return 0; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  void SetDesktopValue(int i, const CString& v) override { values[i] = v; }
  BOOL GetDesktopValue(int i, CString& v) override {
    if (!values.count(i)) return FALSE;
    v = values[i];
    return TRUE;
  }
  BOOL PostLinkCommand(int type, const CString& text) override {
    links.push_back(std::to_string(type) + ":" + (LPCSTR)text);
    return TRUE;
  }
  BOOL AppendPageContext(CString& url) override {
    if (context.IsEmpty()) return FALSE;
    url += context;
    return TRUE;
  }
  std::map<int, CString> values;
  std::vector<std::string> links;
  CString context;
};

class HtmlView : public ::testing::Test {
 protected:
  void SetUp() override {
    CGoxHtmlCtrl probe;
    CString why;
    if (!probe.EnableScript(&why)) GTEST_SKIP() << (LPCSTR)why;
    // Pages of 127.0.0.1 are trusted by the data root's setting.
    std::ofstream(GetDataRoot() + "/gox.ini") << "[Web]\nTrustedHosts=127.0.0.1, Broker.Example:8443\n";
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "desk", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    view = new CHtmlViewWnd;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
    ASSERT_NE(view->GetHtmlCtrl(), nullptr);
  }
  void TearDown() override {
    if (frame.m_hWnd) frame.DestroyWindow();
  }
  bool LoopUntilTitle(const CString& title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
      if (view->GetHtmlCtrl()->GetTitle() == title) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  CTestDesktop frame;
  CHtmlViewWnd* view = nullptr;
};

// A main frame with the explorer pane that shows a web page's help menu.
class CHelpDesktop : public CXTPFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return 0; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  CMainDockingPaneManager* GetHtmlPaneManager() override { return &panes; }
  CMainDockingPaneManager panes;
};

struct CHelpPageSpy : CExplorerPage {
  std::vector<std::string> commands;
  BOOL Fill(CTreeCtrl*) override { return TRUE; }
  BOOL Command(int type, CString* text) override {
    commands.push_back(std::to_string(type) + ":" + (text ? (LPCSTR)*text : ""));
    return TRUE;
  }
};

TEST(HtmlViewHelp, APagesHelpMenuAndTopicReachTheFramesExplorer) {
  CGoxHtmlCtrl probe;
  CString why;
  if (!probe.EnableScript(&why)) GTEST_SKIP() << (LPCSTR)why;
  auto* frame = new CHelpDesktop;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  ASSERT_TRUE(frame->panes.InstallPanes(frame));
  auto* help = new CHelpPageSpy;
  frame->panes.GetExplorer().SetPage(4, help);
  frame->panes.OnDocumentUrl("http://127.0.0.1/a.htm;KelvoHELP");
  auto* view = new CHtmlViewWnd;  // deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame, 1));
  view->SetMenuPaneText("menu.xml");
  view->SetMenuPaneText2("T1");
  EXPECT_EQ(help->commands, (std::vector<std::string>{"0:menu.xml", "1:T1"}));
  EXPECT_TRUE(frame->panes.IsExplorerShown());
  frame->DestroyWindow();
}

TEST(HtmlMenuData, ReplacementsAreLiteralAndAPieceWithoutValueRemovesItsKey) {
  CHtmlMenuData data;
  EXPECT_EQ(data.m_strMenuKey, "-1");
  EXPECT_EQ(data.ExpandTemplate("http://h/p?s=SYM&m=MK&x=%s", "SYM$2330.TW,,MK,%s$%d"), "http://h/p?s=2330.TW&m=&x=%d");
}

// A page of the help site (by host name or address) is titled by the last segment of its path.
TEST(HtmlViewHelp, AHelpSitePageIsTitledByItsLastPathSegment) {
  const struct {
    const char* url;
    BOOL found;
    const char* topic;
  } cases[] = {
      {"http://help.example/guide/quote.list.htm?x=1/2", TRUE, "quote.list.htm"},
      {"http://help.example/guide/orders/", TRUE, "orders"},
      {"http://10.1.2.3/a/b.htm", TRUE, "b.htm"},
      {"help.example", FALSE, ""},
      {"http://other.example/guide/quote.htm", FALSE, ""},
  };
  for (const auto& c : cases) {
    CString topic = "stale";
    EXPECT_EQ(CHtmlViewWnd::GetHelpTopic(c.url, "help.example", "10.1.2.3", &topic), c.found) << c.url;
    EXPECT_EQ(std::string(topic), c.topic) << c.url;
  }
  CString topic;
  EXPECT_FALSE(CHtmlViewWnd::GetHelpTopic("http://help.example/a.htm", "", "", &topic));
}

// What the HTML menu's commands ask of the program.
struct CMenuCommandHost : ICommonHost {
  std::vector<std::string> asked;
  BOOL OpenSymbolPage(CMainFrame*, LPCSTR symbol, int mode, int) override {
    asked.push_back(std::string("page:") + symbol + ":" + std::to_string(mode));
    return TRUE;
  }
  BOOL OpenUrl(CMainFrame*, CString& url, int) override {
    asked.push_back("url:" + std::string(url));
    return TRUE;
  }
  BOOL GetUrlByType(int type, CString& url) override {
    if (type != 92) return FALSE;
    url = "http://127.0.0.1/warrant";
    return TRUE;
  }
};

// The HTML menu's symbol commands open the page's symbol's tick or K-line page or the warrant
// page; any other command is a path of the HTML server with the menu's replacements.
TEST_F(HtmlView, TheHtmlMenusCommandsOpenTheSymbolsPagesOrAServerPath) {
  CMenuCommandHost host;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&host);
  view->m_strSymbolID = "2330.TW";
  view->RunMenuCommand("exectick");
  view->RunMenuCommand("ExecK");
  view->RunMenuCommand("ExecWarrant");
  view->RunMenuCommand("");
  view->m_strSymbolID.Empty();
  view->RunMenuCommand("ExecTick");
  EXPECT_EQ(host.asked, (std::vector<std::string>{"page:2330.TW:1", "page:2330.TW:0", "url:http://127.0.0.1/warrant"}));
  const int before = view->GetNavigateCount();
  view->GetMenuData()->m_strReplacements = "SYM$2330";
  view->RunMenuCommand("/menu/page.htm?s=SYM");
  EXPECT_EQ(view->GetNavigateCount(), before + 1);
  // The page's named navigation: without a symbol of the user's markets an HTML-server page
  // takes no symbol; another scheme's page takes the symbol macro.
  host.asked.clear();
  CString result = "x";
  EXPECT_FALSE(view->CallNamed("Other", "http://127.0.0.1/p", result));
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_TRUE(view->CallNamed("KelvoNavigateUrl", "http://127.0.0.1/p?s=[Mirat.MENUSYMBOL]", result));
  EXPECT_TRUE(view->CallNamed("KelvoNavigateUrl", "page://quote?s=[Mirat.MENUSYMBOL]", result));
  EXPECT_EQ(host.asked, (std::vector<std::string>{"url:http://127.0.0.1/p?s=", "url:page://quote?s=[Mirat.SYMBOL]"}));
  SetCommonHost(previous);
}

// The view keeps no client edge of its own, asked for or not.
TEST_F(HtmlView, TheViewHasNoEdgeOfItsOwn) {
  auto* edged = new CHtmlViewWnd;  // deletes itself with its window
  ASSERT_TRUE(edged->CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 2));
  EXPECT_EQ(edged->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  edged->DestroyWindow();
}

TEST_F(HtmlView, TheTrustedHostsAreTheHtmlServerAndTheSetting) {
  const std::vector<CString> hosts = view->GetTrustedHosts();
  EXPECT_EQ(hosts, (std::vector<CString>{"127.0.0.1", "broker.example"}));
}

TEST_F(HtmlView, APageKeepsDesktopValuesReadsLoginValuesAndPostsLinks) {
  const char* page =
      "<html><body><script>"
      "var e=window.external;e.SetDesktopValues('a','b','c');"
      "var before=e.GetLoginValue('CSSTYPE','',0);e.SetStyleMode('0','1');"
      "var reg=e.RegistryValueExists('HKEY_CLASSES_ROOT\\\\x\\\\y');"
      "var other=e.CallNamed('Other','http://x/');"
      "e.SetPageInfo('TW','2330.TW','k');e.OpenLink('http://127.0.0.1/next','1');e.OpenLink('http://127.0.0.1/b','0');"
      "document.title='['+e.GetDesktopValue(1)+'|'+before+'|'+reg+'|'+other+'|'+e.SetStyleMode('1','7')+']';"
      "</script></body></html>";
  ASSERT_TRUE(view->GetHtmlCtrl()->SetHtml(page, "http://127.0.0.1/page"));
  ASSERT_TRUE(LoopUntilTitle("[b||0||7]")) << (LPCSTR)view->GetHtmlCtrl()->GetTitle();
  EXPECT_EQ(frame.values[2], "c");
  EXPECT_EQ(view->m_strSymbolID, "2330.TW");
  EXPECT_EQ(frame.links, (std::vector<std::string>{"0:http://127.0.0.1/next", "51:http://127.0.0.1/b"}));
}

// Each address the view hands over counts, so that the view knows when to make a fresh window.
TEST_F(HtmlView, TheViewCountsTheAddressesItTakesInPlace) {
  const int before = view->GetNavigateCount();
  ASSERT_GE(before, 0);
  EXPECT_TRUE(view->Navigate("http://127.0.0.1/next"));
  EXPECT_EQ(view->GetNavigateCount(), before + 1);
  EXPECT_FALSE(view->Navigate(""));
  EXPECT_EQ(view->GetNavigateCount(), before + 1);
}

TEST_F(HtmlView, APageOfAnUntrustedHostGetsNothing) {
  const char* page =
      "<html><body><script>var e=window.external;e.SetDesktopValues('x','y','z');"
      "document.title='['+e.GetDesktopValue(1)+']';</script></body></html>";
  ASSERT_TRUE(view->GetHtmlCtrl()->SetHtml(page, "http://evil.example/page"));
  ASSERT_TRUE(LoopUntilTitle("[]")) << (LPCSTR)view->GetHtmlCtrl()->GetTitle();
  EXPECT_TRUE(frame.values.empty());
}

// A printed web page fills the paper less its margins (150 units each side), under the header
// with the frame's title and the page number and above the footer with the time.
TEST_F(HtmlView, APrintedPageFillsThePaperBetweenItsHeaderAndFooter) {
  GetFontMgr()->Init();
  frame.SetWindowText("Web Desk");
  ASSERT_TRUE(view->GetHtmlCtrl()->SetHtml("<html><head><title>red</title></head><body style='margin:0;background:#c00000'>"
                                           "<p>x</p></body></html>",
                                           "http://127.0.0.1/page"));
  ASSERT_TRUE(LoopUntilTitle("red"));
  CDC dc;
  ASSERT_TRUE(dc.Attach(::CreateDC(nullptr, "Printer", nullptr, nullptr)));
  const std::string pdf = GetDataRoot() + "/web.pdf";
  DOCINFOA doc{sizeof(doc), "Web", pdf.c_str(), nullptr, 0};
  ASSERT_GT(dc.StartDoc(&doc), 0);
  ASSERT_GT(dc.StartPage(), 0);
  CPrintInfo info;
  info.SetMaxPage(1);
  info.m_nCurPage = 1;
  // The engine shows its first frame a little after the page's title.
  auto redAt = [&](int x, int y) {
    const GdiSurface* page = GdiGetDCSurface(dc.GetSafeHdc());
    return page != nullptr && (page->Row(y)[x] & 0xFFFFFF) == 0xC00000;
  };
  const int horz = dc.GetDeviceCaps(HORZRES), vert = dc.GetDeviceCaps(VERTRES);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    view->OnPrint(&dc, 1, 1, &info);
  } while (!redAt(horz / 2, 260) && std::chrono::steady_clock::now() < end);
  const GdiSurface* page = GdiGetDCSurface(dc.GetSafeHdc());
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(redAt(160, 210)) << "the page from the left margin";
  EXPECT_TRUE(redAt(horz - 160, 210)) << "to the right margin";
  EXPECT_FALSE(redAt(140, 210));
  auto inked = [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < horz; ++x)
        if ((page->Row(y)[x] & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
  };
  EXPECT_TRUE(inked(30, 195)) << "the header";
  EXPECT_TRUE(inked(vert - 195, vert - 30)) << "the footer";
  EXPECT_GT(dc.EndPage(), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  ::DeleteDC(dc.Detach());
}

// A printed web page carries its words as text: a reader of the PDF finds them, Latin and
// Chinese, while the page's picture under them keeps its colours.
TEST_F(HtmlView, APrintedPagesWordsAreTextInThePdf) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  GetFontMgr()->Init();
  const std::string page = Utf8ToAcp(
      "<html><head><title>words</title></head><body style='margin:8px'>"
      "<div style='background:#c00000;height:40px'></div>"
      "<p style='font-size:20px'>Quarterly figures</p>"
      "<p style='width:60px;font-size:16px'>台積電本季營收創新高</p>"
      "<script>var hidden='NotOnThePage';</script></body></html>");
  ASSERT_TRUE(view->GetHtmlCtrl()->SetHtml(page.c_str(), "http://127.0.0.1/page"));
  ASSERT_TRUE(LoopUntilTitle("words"));
  CPrintInfo info;
  info.SetMaxPage(1);
  info.m_nCurPage = 1;
  // The engine shows its first frame a little after the page's title: a trial print waits for it,
  // and the document gets one print.
  CDC trial;
  ASSERT_TRUE(trial.Attach(::CreateDC(nullptr, "Printer", nullptr, nullptr)));
  const std::string scratch = GetDataRoot() + "/trial.pdf";
  DOCINFOA trialDoc{sizeof(trialDoc), "Trial", scratch.c_str(), nullptr, 0};
  ASSERT_GT(trial.StartDoc(&trialDoc), 0);
  ASSERT_GT(trial.StartPage(), 0);
  auto redAt = [](CDC& on, int x, int y) {
    const GdiSurface* page = GdiGetDCSurface(on.GetSafeHdc());
    return page != nullptr && (page->Row(y)[x] & 0xFFFFFF) == 0xC00000;
  };
  const int horz = trial.GetDeviceCaps(HORZRES);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  do {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    view->OnPrint(&trial, 1, 1, &info);
  } while (!redAt(trial, horz / 2, 260) && std::chrono::steady_clock::now() < end);
  trial.EndPage();
  trial.EndDoc();
  ::DeleteDC(trial.Detach());
  CDC dc;
  ASSERT_TRUE(dc.Attach(::CreateDC(nullptr, "Printer", nullptr, nullptr)));
  const std::string pdf = GetDataRoot() + "/words.pdf";
  DOCINFOA doc{sizeof(doc), "Web", pdf.c_str(), nullptr, 0};
  ASSERT_GT(dc.StartDoc(&doc), 0);
  ASSERT_GT(dc.StartPage(), 0);
  view->OnPrint(&dc, 1, 1, &info);
  EXPECT_TRUE(redAt(dc, horz / 2, 260)) << "the page's picture";
  EXPECT_GT(dc.EndPage(), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  ::DeleteDC(dc.Detach());
  const std::string txt = pdf + ".txt";
  ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + pdf + "' '" + txt + "'").c_str()), 0);
  std::ifstream in(txt);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  EXPECT_NE(text.find("Quarterly"), std::string::npos) << text;
  EXPECT_NE(text.find("figures"), std::string::npos) << text;
  // A word without blanks that wraps is drawn a character at a time, on the lines the page gave.
  std::string joined;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\f') joined += c;
  EXPECT_NE(joined.find("台積電本季營收創新高"), std::string::npos) << text;
  EXPECT_EQ(text.find("NotOnThePage"), std::string::npos) << "a script's text is no word of the page";
}

// A file a page asks for goes through the view's download dialog into the Download folder under
// its cleaned name: an older file of that name is gone first, a fetched file matching its digest
// is kept and never made runnable, and a failed fetch answers FALSE.
TEST_F(HtmlView, APagesDownloadGoesThroughTheDownloadDialog) {
  const std::string body(3000, 'y');
  httplib::Server server;
  server.Get("/files/setup.exe", [&body](const httplib::Request&, httplib::Response& r) {
    r.set_header("Last-Modified", "Tue, 02 Jan 2024 03:04:05 GMT");
    // SHA-256 of 3000 'y'.
    r.set_header("Digest", "SHA-256=AkydXBtFlH0iEYQdh16ZXGWJEln0wpIYOWvYFLr45aU=");
    r.set_content(body, "application/octet-stream");
  });
  server.Get("/gone/setup.exe", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  setenv("GOX_OPEN_COMMAND", "true", 1);
  const std::string target = GetDataRoot() + "/Download/setup.exe";
  std::filesystem::create_directories(GetDataRoot() + "/Download");
  const struct {
    const char* where;
    BOOL done;
  } cases[] = {{"files", TRUE}, {"gone", FALSE}};
  for (const auto& c : cases) {
    std::ofstream(target) << "older";
    CString url;
    url.Format("http://127.0.0.1:%d/%s/setup.exe", port, c.where);
    BOOL done = !c.done;
    view->DownloadFile(0, url, 0, &done);
    EXPECT_EQ(done, c.done) << c.where;
    std::ifstream in(target);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, c.done ? body : std::string()) << c.where << ": the older file is deleted first";
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
      EXPECT_EQ(st.st_mode & 0111, 0u) << c.where;
    }
  }
  BOOL done = TRUE;
  view->DownloadFile(0, "http://127.0.0.1/", 0, &done);
  EXPECT_FALSE(done) << "an address that names no file";
  unsetenv("GOX_OPEN_COMMAND");
  server.stop();
  t.join();
}

}  // namespace

namespace {

struct EnabledProbe : CCmdUI {
  BOOL enabled = -1;
  void Enable(BOOL on) override { enabled = on; }
};

BOOL EnabledIn(CCmdTarget* target, UINT id) {
  EnabledProbe ui;
  ui.m_nID = id;
  ui.DoUpdate(target, FALSE);
  return ui.enabled;
}

// A quote source whose HTML pieces the test sets; an absent piece is on its way.
class CHtmlPieceSource : public CHalpTestSource {
 public:
  int GetHtmlData(const std::string& symbol, const std::string& name, const std::string& param,
                  std::string& out) const override {
    auto it = pieces.find(symbol + "/" + name + "/" + param);
    if (it == pieces.end()) return 0;
    out = it->second;
    return 1;
  }
  std::map<std::string, std::string> pieces;
};

// A view that keeps the events it fires at its page.
class CEventSpyView : public CHtmlViewWnd {
 public:
  BOOL FireEvent(LPCSTR szName, const std::vector<CString>& args) override {
    std::string text = szName;
    for (const CString& a : args) text += "|" + std::string(a.GetString());
    events.push_back(text);
    return TRUE;
  }
  std::vector<std::string> events;
};

class HtmlViewBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    source.AddSymbol("2330.TW", "a", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    ASSERT_TRUE(HalpSetDataSource(&source));
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "desk", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    view = new CEventSpyView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
  }
  void TearDown() override {
    if (frame.m_hWnd) frame.DestroyWindow();
    HalpFini();
  }
  LRESULT Notify(int kind, const HalpNotifyRecord& rec) {
    return view->SendMessage(WM_HALP_DATANOTIFY, kind, reinterpret_cast<LPARAM>(rec.data));
  }
  static HalpNotifyRecord HtmlNotice(const char* a, const char* b, const char* c) {
    HalpNotifyRecord rec;
    rec.Clear();
    std::memcpy(rec.data, a, std::strlen(a));
    std::memcpy(rec.data + 20, b, std::strlen(b));
    std::memcpy(rec.data + 37, c, std::strlen(c));
    return rec;
  }
  CHtmlPieceSource source;
  CTestDesktop frame;
  CEventSpyView* view = nullptr;
};

// Pieces are read once into the cache; a notice of a subscribed piece refreshes the cache and
// tells the page, but only once the new content has come; a failed read changes nothing.
TEST_F(HtmlViewBridge, HtmlDataIsCachedAndRefreshedOnlyByANoticeOfASubscribedPiece) {
  source.pieces["2330.TW/Quote/"] = "one";
  view->AddHtmlData("2330.TW", "Quote", "");
  view->AddHtmlData("2330.TW", "Quote", "");
  EXPECT_EQ(view->GetHtmlDataCount(), 1);
  CString data = "kept";
  view->GetHtmlData("2330.TW", "Profile", "", data);
  EXPECT_EQ(data, "kept") << "a piece on its way leaves the text";
  view->GetHtmlData("2330.TW", "Quote", "", data);
  EXPECT_EQ(data, "one");
  source.pieces["2330.TW/Quote/"] = "two";
  view->GetHtmlData("2330.TW", "Quote", "", data);
  EXPECT_EQ(data, "one") << "read from the cache";

  // As the library does before it tells of a change: its copy goes.
  HalpClearHtmlData("2330.TW", "Quote", "");
  EXPECT_EQ(Notify(HALPS_HTMLDATA, HtmlNotice("2330.TW", "Profile", "")), 1);
  EXPECT_TRUE(view->events.empty()) << "not subscribed";
  EXPECT_EQ(Notify(HALPS_HTMLDATA, HtmlNotice("2330.TW", "Quote", "")), 1);
  EXPECT_EQ(view->events, (std::vector<std::string>{"OnHtmlDataChange|2330.TW|Quote|"}));
  view->GetHtmlData("2330.TW", "Quote", "", data);
  EXPECT_EQ(data, "two");

  // The library drops its copy before telling; while the new content is on its way, nothing.
  source.pieces.erase("2330.TW/Quote/");
  HalpClearHtmlData("2330.TW", "Quote", "");
  view->events.clear();
  Notify(HALPS_HTMLDATA, HtmlNotice("2330.TW", "Quote", ""));
  EXPECT_TRUE(view->events.empty());
  view->GetHtmlData("2330.TW", "Quote", "", data = "");
  EXPECT_EQ(data, "two");

  view->RemoveHtmlData("2330.TW", "Quote", "");
  EXPECT_EQ(view->GetHtmlDataCount(), 0);
  source.pieces["2330.TW/Quote/"] = "three";
  view->GetHtmlData("2330.TW", "Quote", "", data);
  EXPECT_EQ(data, "three") << "a removed piece leaves the cache";
}

// A page's single symbol hears its quote change, its changed tick series from the notice's
// second entry on (nothing for a single entry) and a changed tick list.
TEST_F(HtmlViewBridge, TickNoticesOfAPageSymbolReachThePage) {
  ASSERT_TRUE(view->AddSymbols("2330.TW", "1"));
  EXPECT_FALSE(view->AddSymbols("2330.TW", "1"));
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  Notify(HALPS_SUNRISE, rec);
  rec.SetInt32(20, 3);
  for (int i = 0; i < 3; ++i) rec.SetInt16(24 + 2 * i, static_cast<int16_t>(i == 0 ? 1 : i == 1 ? 50 : 3));
  Notify(HALPS_SYMBOLTICK, rec);
  rec.SetInt32(20, 1);
  Notify(HALPS_SYMBOLTICK, rec);
  rec.SetInt16(20, 1);
  rec.SetInt32(24, 4);
  rec.SetInt32(28, 2);
  Notify(HALPS_SYMBOLTICKLISTCHANGE, rec);
  rec.SetSymbol("0050.TW");
  Notify(HALPS_SUNRISE, rec);
  EXPECT_EQ(view->events, (std::vector<std::string>{"OnSymbolTickChange|2330.TW|3:",
                                                    "OnSymbolTickChange|2330.TW|5:1,50;2,3;",
                                                    "OnSymbolTickChange|2330.TW|6:1,4,2;"}));
}

}  // namespace

// The symbol steps follow the symbols the page named; the font commands wait for the page to
// ask for the style mode, then step the size along the size table and back to the default.
TEST_F(HtmlView, TheSymbolStepsAndFontCommandsFollowThePage) {
  for (UINT id : {6204u, 6205u}) EXPECT_FALSE(EnabledIn(view, id)) << id;
  view->SetPrevNextSymbols("", "2317.TW");
  EXPECT_FALSE(EnabledIn(view, 6204));
  EXPECT_TRUE(EnabledIn(view, 6205));
  for (UINT id : {6113u, 6203u}) EXPECT_TRUE(EnabledIn(view, id)) << id;
  for (UINT id : {6102u, 6110u, 6115u, 6118u, 5023u}) EXPECT_FALSE(EnabledIn(view, id)) << id;

  const int normal = view->GetFontSize();
  for (UINT id : {6105u, 6106u, 6107u}) EXPECT_FALSE(EnabledIn(view, id)) << id;
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_EQ(view->GetFontSize(), normal) << "no style mode yet";
  view->SetStyleMode("0", "1");
  EXPECT_TRUE(EnabledIn(view, 6105));
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_EQ(view->GetFontSize(), GetFontMgr()->StepFontSize(normal, 1));
  view->SendMessage(WM_COMMAND, 6107, 0);
  EXPECT_EQ(view->GetFontSize(), CHtmlViewWnd::kDefaultFontSize);
  view->SetFontSize(32);
  EXPECT_FALSE(EnabledIn(view, 6105)) << "the largest size";
  EXPECT_TRUE(EnabledIn(view, 6106));
}

// The page's symbol search runs the program's search dialog, refused while another dialog is
// up; the symbol text starts empty either way.
TEST_F(HtmlView, ThePagesSymbolSearchRunsTheSearchDialogUnlessAnotherIsUp) {
  dlguser::g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, dlguser::AfterInit, nullptr, GetCurrentThreadId());
  int shown = 0;
  dlguser::g_user = [&](HWND dlg) {
    ++shown;
    ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
  };
  CString symbol = "old";
  view->FindSymbol(0, 0, 0, symbol);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(symbol.IsEmpty());
  {
    CModalDialogGuard other;
    symbol = "kept";
    dlguser::g_user = [&](HWND dlg) {
      ++shown;
      ::SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    };
    view->FindSymbol(0, 0, 0, symbol);
  }
  dlguser::g_user = nullptr;
  UnhookWindowsHookEx(dlguser::g_hook);
  dlguser::g_hook = nullptr;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(symbol, "kept");
}

// The data-service server comes from the login module; a named navigation gets the frame's page
// context before it opens.
TEST_F(HtmlView, TheDbServerIsTheLoginsAndANamedNavigationTakesThePageContext) {
  MgrVorn vorn;
  SetMgrVorn(&vorn);
  ASSERT_TRUE(VornSetHalpSInfo(1, "db.example:8080"));
  CString value = "x";
  view->GetLoginValue("DBSERVER", "", 0, value);
  EXPECT_EQ(value, "db.example:8080");
  SetMgrVorn(nullptr);
  view->GetLoginValue("DBSERVER", "", 0, value);
  EXPECT_EQ(value, "db.example:8080") << "without the module the value stays";
  VornSetHalpSInfo(1, "");

  CMenuCommandHost host;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&host);
  frame.context = "?;PG,2330.TW";
  CString result;
  EXPECT_TRUE(view->CallNamed("KelvoNavigateUrl", "page://quote", result));
  SetCommonHost(previous);
  EXPECT_EQ(host.asked, (std::vector<std::string>{"url:page://quote?;PG,2330.TW"}));
}
