/*
 * Checks the engine in two layers: the text helpers directly, then live views that load pages and
 * report back through titles, pixels, callbacks and a local HTTP server. Waiting is done with
 * PumpUntil, which drives the engine on the test's own thread until a condition holds. The start
 * test compares the process before and after its first view, so it depends on no earlier test
 * having made one. Tests that need the engine are skipped when Available says no.
 */
#include "platform/com/browser/webengine.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

using namespace webengine;

TEST(WebEngineText, HostsScriptStringsAndDecoding) {
  struct {
    const char* url;
    const char* host;
  } hosts[] = {{"http://127.0.0.1:8080/a?b", "127.0.0.1"}, {"https://User@WWW.Broker.example/x", "www.broker.example"},
               {"http://[::1]:90/", "::1"},                 {"about:blank", ""},
               {"http://a.example#frag", "a.example"},      {"http://evil.example@good.example/", "good.example"}};
  for (const auto& c : hosts) EXPECT_EQ(HostOfUrl(c.url), c.host) << c.url;

  EXPECT_EQ(ScriptString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(ScriptString("</script>\n"), "\"\\u003c/script\\u003e\\u000a\"");
  EXPECT_EQ(ScriptString("\xE4\xB8\xAD"), "\"\\u4e2d\"");
  // The bytes encode 0x1F600; less 0x10000 that is 0xF600, whose upper bits 0x3D give d83d and
  // lower ten bits 0x200 give de00.
  EXPECT_EQ(ScriptString("\xF0\x9F\x98\x80"), "\"\\ud83d\\ude00\"");
  // E4 announces three bytes but two are left, so it becomes one fffd and only one byte is
  // consumed; B8 alone is then a stray continuation byte and gives the second.
  EXPECT_EQ(ScriptString("\xE4\xB8"), "\"\\ufffd\\ufffd\"");  // a cut-off character ends nothing

  // An escape is decoded only with two hex digits after it, so %zz and the short %4 pass through
  // unchanged.
  EXPECT_EQ(PercentDecode("a%20b%2Fc%zz%4"), "a b/c%zz%4");
}

// Threads of this process, by /proc.
int ThreadCount() {
  // /proc/self/task holds one directory per thread.
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Whether the process has the engine's library mapped, by /proc.
bool EngineMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libWPEWebKit") != std::string::npos) return true;
  return false;
}

// Asking whether the engine is there (as every browser control does when it is made) starts none
// of the engine's threads and maps none of its libraries: they come with the first view. Runs
// before any test makes a view.
TEST(WebEngineStart, AvailabilityStartsNoThreadAndTheFirstViewDoes) {
  const int before = ThreadCount();
  EXPECT_FALSE(EngineMapped());
  std::string why;
  if (!Available(&why)) GTEST_SKIP() << why;
  EXPECT_EQ(ThreadCount(), before);
  EXPECT_FALSE(EngineMapped());
  EXPECT_FALSE(Pump());  // nothing of the engine to run yet, and nothing loaded by asking
  EXPECT_FALSE(EngineMapped());
  std::unique_ptr<View> view = View::Create(64, 64, {});
  ASSERT_NE(view, nullptr);
  EXPECT_GT(ThreadCount(), before);
  EXPECT_TRUE(EngineMapped());
  // With the module loaded, this answer comes from the module's own table, not from the file check
  // used above.
  EXPECT_TRUE(Available(&why)) << why;
}

class WebEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!Available(&why)) GTEST_SKIP() << why;
  }
  // Waits for the title the page's script writes when it is done.
  static bool WaitTitle(View& v, const std::string& title) {
    // The limit is 60 seconds; a title that never arrives returns false instead of hanging.
    return PumpUntil([&] { return v.Title() == title; }, 60000);
  }
};

TEST_F(WebEngineTest, APageCallsTheHostAndGetsItsAnswerOnlyFromATrustedHost) {
  std::vector<std::vector<std::string>> calls;
  std::vector<std::string> refused;
  View::Events ev;
  ev.hostCall = [&](const std::string& name, const std::vector<std::string>& args) {
    std::vector<std::string> c{name};
    c.insert(c.end(), args.begin(), args.end());
    calls.push_back(c);
    return "answer:" + (args.empty() ? std::string() : args[0]);
  };
  ev.refused = [&](const std::string& url, const std::string& name) { refused.push_back(name + "@" + url); };
  // The pixel check below depends on this size: index 320 * 100 + 160 is row 100, column 160, the
  // middle of the picture.
  auto view = View::Create(320, 200, ev);
  ASSERT_TRUE(view);
  view->SetTrustedHosts({"127.0.0.1"});
  const std::string page =
      "<html><body style='margin:0;background:#ff0000'><script>"
      "var r=window.external.Echo('a b&c=d', '\xE4\xB8\xAD');document.title='got['+r+']';"
      "</script></body></html>";
  view->LoadHtml(page, "http://127.0.0.1/page");
  ASSERT_TRUE(WaitTitle(*view, "got[answer:a b&c=d]")) << view->Title();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"Echo", "a b&c=d", "\xE4\xB8\xAD"}));
  // The page painted: its red background reaches the picture.
  ASSERT_TRUE(PumpUntil([&] { return !view->Pixels().empty() && (view->Pixels()[320 * 100 + 160] & 0xFFFFFF) == 0xFF0000; }, 60000));

  // The same page from another host gets nothing, and the refusal is reported.
  view->LoadHtml(page, "http://evil.example/page");
  // The title differs from the first page's, so the old page cannot satisfy this wait.
  ASSERT_TRUE(WaitTitle(*view, "got[]")) << view->Title();
  EXPECT_EQ(calls.size(), 1u);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0], "Echo@http://evil.example/page");
}

TEST_F(WebEngineTest, AFunctionOfThePageGetsTextThatCannotEndItsLiteral) {
  auto view = View::Create(100, 100, {});
  ASSERT_TRUE(view);
  view->LoadHtml("<html><script>function Show(a,b){document.title=a+'|'+b;}</script></html>", "http://127.0.0.1/");
  // Show must exist before the call, since CallFunction does nothing when the page has no such
  // function.
  ASSERT_TRUE(PumpUntil([&] { return !view->IsLoading(); }, 60000));
  const std::string nasty = "\"); document.title='owned'; (\"</script>\\\xE4\xB8\xAD";
  view->CallFunction("Show", {nasty, "2"});
  ASSERT_TRUE(WaitTitle(*view, nasty + "|2")) << view->Title();
}

TEST_F(WebEngineTest, SignOnHeadersAndCookiesGoOnlyToATrustedHost) {
  httplib::Server http;
  // The handler runs on the server's threads while the test body reads the list.
  std::mutex mu;
  std::vector<std::string> seen;
  http.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lk(mu);
    seen.push_back(req.get_header_value("Host").substr(0, 9) + " h=" + req.get_header_value("Halp-COOKIE") +
                   " c=" + req.get_header_value("Cookie"));
    res.set_content("<html><head><title>done</title></head></html>", "text/html");
  });
  // Binding first makes the port known before the blocking listen moves to its own thread.
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread server([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto view = View::Create(100, 100, {});
  ASSERT_TRUE(view);
  view->SetTrustedHosts({"127.0.0.1"});
  const std::vector<Header> headers{{"Halp-COOKIE", "k1"}};
  const std::vector<Cookie> cookies{{"Halp_COOKIE", "k1"}};
  view->LoadUrl("http://127.0.0.1:" + std::to_string(port) + "/", headers, cookies);
  EXPECT_TRUE(WaitTitle(*view, "done"));
  view->LoadUrl("http://localhost:" + std::to_string(port) + "/", headers, cookies);
  // Both loads end with the title "done", so the address tells the second from the first.
  EXPECT_TRUE(PumpUntil([&] { return !view->IsLoading() && view->Url().find("localhost") != std::string::npos; }, 60000));
  view.reset();
  http.stop();
  // stop makes the listen call return; the thread must be joined before its object is destroyed,
  // or the process terminates.
  server.join();
  std::lock_guard<std::mutex> lk(mu);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "127.0.0.1 h=k1 c=Halp_COOKIE=k1");
  EXPECT_EQ(seen[1], "localhost h= c=");
}
