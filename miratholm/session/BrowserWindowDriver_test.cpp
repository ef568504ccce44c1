// The browser window driver: only web addresses open a window; the owner hears the window's
// top-level document complete and the user's closing of it; Close asks a window to quit only
// when it has not quit by itself.
#include "miratholm/session/BrowserWindowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FakeWindow : IBrowserWindow {
  explicit FakeWindow(const CBrowserWindowEvents& e, std::vector<std::string>* log) : events(e), log(log) {}
  ~FakeWindow() override { log->push_back("released"); }
  BOOL Navigate(const CString& url) override {
    log->push_back(std::string("navigate ") + url.GetString());
    shown = url;
    return TRUE;
  }
  CString GetUrl() const override { return shown; }
  void Quit() override { log->push_back("quit"); }
  BOOL RunScript(const CString&) override { return TRUE; }
  CBrowserWindowEvents events;
  std::vector<std::string>* log;
  CString shown;
};

struct Owner : IBrowserWindowOwner {
  void OnDocumentComplete(CBrowserWindowDriver* driver) override {
    completed.push_back(driver->GetBrowser() ? driver->GetBrowser()->GetUrl().GetString() : "");
  }
  void OnQuit() override { ++quits; }
  std::vector<std::string> completed;
  int quits = 0;
};

TEST(BrowserWindowDriver, OnlyWebAddressesOpenAWindow) {
  std::vector<std::string> log;
  FakeWindow* last = nullptr;
  SetBrowserWindowFactory([&](const CBrowserWindowEvents& e) {
    auto w = std::make_unique<FakeWindow>(e, &log);
    last = w.get();
    return w;
  });
  struct Case {
    const char* url;
    HRESULT hr;
  } cases[] = {{"https://broker.example/sign?a=1&b=2", S_OK}, {"HTTP://broker.example/", S_OK},
               {"mailto:desk@example.com", E_INVALIDARG},     {"file:///etc/passwd", E_INVALIDARG},
               {"javascript:alert(1)", E_INVALIDARG},         {"--help", E_INVALIDARG},
               {"", E_INVALIDARG}};
  for (const Case& c : cases) {
    CBrowserWindowDriver driver;
    EXPECT_EQ(driver.Open(c.url), c.hr) << c.url;
    EXPECT_EQ(driver.IsOpen() != FALSE, c.hr == S_OK) << c.url;
  }
  CBrowserWindowDriver driver;
  EXPECT_EQ(driver.Open(nullptr), E_INVALIDARG);
  EXPECT_EQ((std::vector<std::string>{"navigate https://broker.example/sign?a=1&b=2", "released",
                                      "navigate HTTP://broker.example/", "released"}),
            log)
      << "letting go of a window leaves it open";
  SetBrowserWindowFactory(nullptr);
  EXPECT_EQ(driver.Open("https://broker.example/"), E_FAIL) << "no window can be made";
  SetBrowserWindowFactory([](const CBrowserWindowEvents&) { return std::unique_ptr<IBrowserWindow>(); });
  EXPECT_EQ(driver.Open("https://broker.example/"), E_FAIL);
  SetBrowserWindowFactory(nullptr);
  (void)last;
}

TEST(BrowserWindowDriver, TheOwnerHearsTheDocumentAndTheUsersClose) {
  std::vector<std::string> log;
  FakeWindow* window = nullptr;
  SetBrowserWindowFactory([&](const CBrowserWindowEvents& e) {
    auto w = std::make_unique<FakeWindow>(e, &log);
    window = w.get();
    return w;
  });
  Owner owner;
  {
    CBrowserWindowDriver driver;
    driver.SetOwner(&owner);
    ASSERT_EQ(driver.Open("https://broker.example/a"), S_OK);
    window->events.documentComplete("https://broker.example/a");
    EXPECT_EQ(std::vector<std::string>{"https://broker.example/a"}, owner.completed);
    // Closed by hand: the owner hears it once, and Close (TRUE) does not ask the window again.
    window->events.quit();
    EXPECT_EQ(1, owner.quits);
    EXPECT_EQ(1, driver.GetQuitFlag());
    driver.Close(TRUE);
    EXPECT_FALSE(driver.IsOpen());
    EXPECT_EQ(log.back(), "released");
    EXPECT_EQ(std::count(log.begin(), log.end(), "quit"), 0);
    // A new navigation clears the flag; Close (TRUE) now closes the window.
    ASSERT_EQ(driver.Open("https://broker.example/b"), S_OK);
    EXPECT_EQ(0, driver.GetQuitFlag());
    driver.Close(TRUE);
    EXPECT_EQ(std::count(log.begin(), log.end(), "quit"), 1);
    driver.Close(TRUE);  // safe once let go
  }
  SetBrowserWindowFactory(nullptr);
}

}  // namespace
