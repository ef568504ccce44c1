#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CHtmlExternal.h"
#include "platform/win32/codepage.h"

#include <httplib.h>

namespace {

// An external object that answers two operations and records the page's reports.
class CTestExternal : public CHtmlExternal {
 public:
  void GetViewSize(CString& size) override { size = "123X45"; }
  void GetLoginValue(const CString& name, const CString& arg, int, CString& value) override {
    value = name + "=" + arg;
  }
  void OnDocumentComplete(const CString& url) override { completed.push_back(url); }
  void OnRefusedCall(const CString& url, const CString& name) override { refused.push_back(name); }
  void OnPageTitleChange(const CString& url, const CString& title) override { titles.push_back(url + " " + title); }
  std::vector<CString> completed, refused, titles;
};

class ScriptHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    CString why;
    if (!html.EnableScript(&why)) GTEST_SKIP() << (LPCSTR)why;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
    ASSERT_TRUE(html.Create(CRect(0, 0, 320, 240), &top, 1, 16, 0, WS_CHILD | WS_VISIBLE));
    html.SetHtmlExternal(&ext);
    html.SetTrustedHosts({"127.0.0.1"});
  }
  void TearDown() override {
    if (top.m_hWnd) top.DestroyWindow();
  }
  // Runs the window's message loop, as the program's does, until the title is there.
  bool LoopUntilTitle(const CString& title) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
      if (html.GetTitle() == title) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  CWnd top;
  CGoxHtmlCtrl html;
  CTestExternal ext;
};

TEST_F(ScriptHtml, PageScriptReachesTheExternalObjectAndTheControlFiresEventsAtThePage) {
  const char* page =
      "<html><body><script>"
      "function Shown(a){document.title='event '+a;}"
      "document.title='['+window.external.GetViewSize()+'|'+window.external.GetLoginValue('APPVERSION','x',0)+"
      "'|'+window.external.IsViewActive()+'|'+window.external.NoSuchCall()+']';"
      "</script></body></html>";
  ASSERT_TRUE(html.SetHtml(page, "http://127.0.0.1/bridge"));
  ASSERT_TRUE(LoopUntilTitle("[123X45|APPVERSION=x|0|]")) << (LPCSTR)html.GetTitle();
  EXPECT_EQ(html.WaitForDocComplete(30000), 0);
  ASSERT_FALSE(ext.completed.empty());
  EXPECT_EQ(ext.completed.back(), "http://127.0.0.1/bridge");
  // The page reported its address and title.
  EXPECT_NE(std::find(ext.titles.begin(), ext.titles.end(), CString("http://127.0.0.1/bridge [123X45|APPVERSION=x|0|]")),
            ext.titles.end());

  // Code-page text reaches the page as the characters it stands for.
  ASSERT_TRUE(html.FireEvent("Shown", {ACP("臺積電")}));
  ASSERT_TRUE(LoopUntilTitle(CString("event ") + ACP("臺積電"))) << (LPCSTR)html.GetTitle();
  CString body;
  ASSERT_TRUE(html.GetHtmlBody(body));
  EXPECT_NE(body.Find("function Shown"), -1);

  // The same page from a host the control does not trust is answered by nobody.
  ASSERT_TRUE(html.SetHtml(page, "http://evil.example/bridge"));
  ASSERT_TRUE(LoopUntilTitle("[|||]")) << (LPCSTR)html.GetTitle();
  EXPECT_GE(ext.refused.size(), 1u);
}

// A page running scripts under the selection switch: off, select all in the page selects
// nothing; on again, it selects the text.
TEST_F(ScriptHtml, SelectionSwitchedOffReachesThePage) {
  html.SetSelection(FALSE);
  ASSERT_TRUE(html.SetHtml("<html><body><p>Hello world</p></body></html>", "http://127.0.0.1/select"));
  ASSERT_EQ(html.WaitForDocComplete(30000), 0);
  const auto selected = [&] {
    CString text;
    EXPECT_TRUE(html.RunScript("document.execCommand('selectAll');String(window.getSelection()).trim()", &text));
    return text;
  };
  EXPECT_EQ(selected(), "");
  html.SetSelection(TRUE);
  EXPECT_EQ(selected(), "Hello world");
}

TEST_F(ScriptHtml, TheMouseAndTheKeysReachThePage) {
  const char* page =
      "<html><body style='margin:0'>"
      "<div id=hit style='position:absolute;left:0;top:0;width:200px;height:100px' "
      "onclick=\"document.title='clicked '+event.button\"></div>"
      "<input id=field style='position:absolute;left:0;top:150px;width:200px' "
      "oninput=\"document.title='typed '+this.value\">"
      "</body></html>";
  ASSERT_TRUE(html.SetHtml(page, "http://127.0.0.1/input"));
  ASSERT_EQ(html.WaitForDocComplete(30000), 0);
  html.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  ASSERT_TRUE(LoopUntilTitle("clicked 0")) << (LPCSTR)html.GetTitle();

  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 160));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 160));
  for (char c : std::string("ab"))
    html.SendMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
  html.SendMessage(WM_KEYDOWN, VK_BACK, 0);
  html.SendMessage(WM_KEYUP, VK_BACK, 0);
  ASSERT_TRUE(LoopUntilTitle("typed a")) << (LPCSTR)html.GetTitle();
}

// A POST on the web engine: the body reaches the server byte for byte, with the caller's headers
// for a trusted host (only the content type for another), and the answer takes the page's place,
// decoded by the charset it names.
TEST_F(ScriptHtml, APostCarriesItsBodyAndTheTrustedHostsHeaders) {
  struct Got {
    std::string body, type, custom, method;
  };
  std::mutex mu;
  std::vector<Got> got;
  httplib::Server http;
  http.Post("/buy", [&](const httplib::Request& req, httplib::Response& res) {
    size_t n = 0;
    {
      std::lock_guard<std::mutex> lock(mu);
      got.push_back({req.body, req.get_header_value("Content-Type"), req.get_header_value("X-Zoph-UID"), req.method});
      n = got.size();
    }
    // Big5 for "done": the answer's own charset decodes it.
    res.set_content("<html><head><title>\xA7\xB9\xA6\xA8 " + std::to_string(n) + "</title></head><body>ok</body></html>",
                    "text/html; charset=big5");
    res.set_header("Connection", "close");
  });
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread server([&] { http.listen_after_bind(); });
  struct Stop {
    httplib::Server& http;
    std::thread& server;
    ~Stop() {
      http.stop();
      server.join();
    }
  } stop{http, server};
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string body("time=1&pwd=\x01\x00\xFE\xFF</script>\"'", 21);
  const char* headers = "Content-Type: application/octet-stream\r\nX-Zoph-UID: A123</script>\r\n";
  struct {
    const char* host;
    const char* custom;  // what the server got of X-Zoph-UID
  } kCases[] = {{"127.0.0.1", "A123</script>"}, {"localhost", ""}, {"localhost", ""}, {"127.0.0.1", "A123</script>"}};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const std::string url = std::string("http://") + kCases[i].host + ":" + std::to_string(port) + "/buy";
    ASSERT_TRUE(html.Navigate2(url.c_str(), 0, nullptr, headers, body.data(), static_cast<int>(body.size())));
    const CString title = ACP("完成 ") + CString(std::to_string(i + 1).c_str());
    ASSERT_TRUE(LoopUntilTitle(title)) << kCases[i].host << ": " << (LPCSTR)html.GetTitle();
    std::lock_guard<std::mutex> lock(mu);
    ASSERT_EQ(got.size(), i + 1);
    EXPECT_EQ(got[i].method, "POST");
    EXPECT_EQ(got[i].body, body) << kCases[i].host;
    EXPECT_EQ(got[i].type, "application/octet-stream") << kCases[i].host;
    EXPECT_EQ(got[i].custom, kCases[i].custom) << kCases[i].host;
  }
}

}  // namespace

// A page set while the one before it has not started yet (the blank page a view shows at once,
// then its own) still completes: the one the engine drops is not waited for.
TEST_F(ScriptHtml, APageSetOverOneNotYetStartedCompletes) {
  ASSERT_TRUE(html.SetHtml("<html><body></body></html>"));
  ASSERT_TRUE(html.SetHtml("<html><head><title>second</title></head><body>b</body></html>"));
  EXPECT_EQ(html.WaitForDocComplete(30000), 0);
  EXPECT_FALSE(html.IsLoading());
  // The document that stands is the second page's.
  CString body;
  ASSERT_TRUE(html.GetHtmlBody(body));
  EXPECT_EQ(body, "b");
}
