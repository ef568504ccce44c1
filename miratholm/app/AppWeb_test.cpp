/*
 * Checks which identity headers and cookies a page URL receives, how a feature list is rewritten,
 * and how plug-in and main-page paths are built. The header and cookie tests share one filled-in
 * identity and differ in the final flag of BuildWebHeaders: false where only the text is checked,
 * true where cookies are then read back through WinINet. The cookie store outlives a single call,
 * so the test that uses it empties it before and after.
 */
#include "miratholm/app/AppWeb.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/net/wininet.h"
#include "platform/net/wininet_internal.h"

namespace {

CWebIdentity Identity() {
  CWebIdentity id;
  id.quoteKey = "QK123";
  id.userName = "alice";
  id.fullVersion = "1.0.0.7";
  id.initString = "INIT";
  // The empty entry and the trailing blank are deliberate: with Melk09 mapped to Melk10, the list
  // must come out as "@Melk10@X1@".
  id.features = "Melk09;;X1 ";
  id.dataSet = "DS";
  return id;
}

TEST(WebHeaders, IdentityGoesOnlyToTheHtmlServersHost) {
  const std::string server = "html.example.com";
  // Compared as a whole string, so an extra header sent to another host, such as the quote key or
  // user name, fails the test.
  const std::string outside = "HELPTREE: 1\r\nFullAppVersion: 1.0.0.7\r\nFeatures: @Melk10@X1@\r\nDataSet: DS\r\n";
  struct Case {
    const char* url;
    bool onServer;
  } cases[] = {
      {"http://html.example.com/page/a.htm?A=77&b=1", true},
      {"https://HTML.example.com:8443/x", true},
      {"http://user@html.example.com/x", true},
      {"http://evil.example.net/?u=html.example.com", false},
      {"http://html.example.com.evil.net/x", false},
      {"http://evil.net/html.example.com/x", false},
      {"file:///html.example.com/x", false},
      {"C:\\System\\Page\\a.htm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string h;
    ASSERT_TRUE(BuildWebHeaders(c.url, server, Identity(), &h, false));
    if (c.onServer) {
      EXPECT_NE(h.find("HELPTREE: 1\r\nHalp-COOKIE: QK123\r\nZuredOver: alice\r\n"), std::string::npos) << h;
      // rfind with position 0 matches only at the start, so MiratGroup must be the first header.
      EXPECT_EQ(h.rfind("MiratGroup: ", 0), 0u) << h;
      EXPECT_NE(h.find("HalpInitString: INIT\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(h, outside);
    }
  }
  std::string h;
  // Here the server is given as a full URL, not a bare host, and the group comes from a lower-case
  // "a" that is second in the query: a=77 gives "MiratGroup: 77".
  ASSERT_TRUE(BuildWebHeaders("http://html.example.com/p?x=1&a=77", "http://html.example.com/", Identity(), &h, false));
  EXPECT_EQ(h.rfind("MiratGroup: 77\r\n", 0), 0u) << h;
  CWebIdentity second = Identity();
  second.userName2 = "bob";
  ASSERT_TRUE(BuildWebHeaders("http://html.example.com/p", server, second, &h, false));
  EXPECT_NE(h.find("ZuredOver: alice\r\nZuredOver2: bob\r\n"), std::string::npos) << h;
  // Without the user's identity there are no headers.
  EXPECT_FALSE(BuildWebHeaders("http://html.example.com/p", server, CWebIdentity(), &h, false));
}

// The cookies a page's headers set: the HTML server's hold for every page of the server, another
// site's for the page's own folder.
TEST(WebHeaders, CookiesOfTheServerHoldForTheWholeServer) {
  wininet::ClearCookiesForTests();
  // A failed read returns an empty string, so a page without cookies compares equal to "".
  auto cookies = [](const char* url) {
    char buf[2048] = {};
    DWORD size = sizeof buf;
    return InternetGetCookieA(url, nullptr, buf, &size) ? std::string(buf) : std::string();
  };
  std::string h;
  ASSERT_TRUE(BuildWebHeaders("http://html.example.com/page/a.htm?A=77", "html.example.com", Identity(), &h, true));
  for (const char* page : {"http://html.example.com/", "http://html.example.com/other/b.htm"}) {
    const std::string c = cookies(page);
    // The cookie name has an underscore where the header Halp-COOKIE has a hyphen.
    EXPECT_NE(c.find("Halp_COOKIE=QK123"), std::string::npos) << page << ": " << c;
    EXPECT_NE(c.find("MiratGroup=77"), std::string::npos) << page << ": " << c;
  }
  ASSERT_TRUE(BuildWebHeaders("http://site.example.net/dir/p.htm", "html.example.com", Identity(), &h, true));
  EXPECT_NE(cookies("http://site.example.net/dir/q.htm").find("HELPTREE=1"), std::string::npos);
  EXPECT_EQ(cookies("http://site.example.net/elsewhere/q.htm"), "");
  EXPECT_EQ(cookies("http://site.example.net/dir/q.htm").find("Halp_COOKIE"), std::string::npos);
  wininet::ClearCookiesForTests();
}

TEST(WebHeaders, FeaturesText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", "@Kelvo@"}, {"  ", "@Kelvo@"}, {"a;b", "@a@b@"}, {";Melk09;", "@Melk10@"}, {"x", "@x@"}};
  // Blank input yields the default "@Kelvo@", while outer separators add no empty entries.
  for (const Case& c : cases) EXPECT_EQ(MapFeatures(c.in), c.out) << c.in;
}

TEST(Plugins, LoadOnlyFromThePluginFolder) {
  CAppPaths paths;
  paths.Init("/data");
  EXPECT_EQ(PluginModulePath(paths, "libalert.so"), "/data/Plugin/libalert.so");
  // Anything but a bare file name is refused, including Windows separators and drive prefixes on a
  // system with "/" paths.
  for (const char* bad : {"", ".", "..", "../x.so", "/usr/lib/x.so", "sub/x.so", "..\\x.dll", "C:x.dll"}) {
    EXPECT_EQ(PluginModulePath(paths, bad), "") << bad;
    EXPECT_EQ(LoadPluginModule(paths, bad), nullptr);
  }
  // A bare name absent from the folder is not searched for elsewhere (libc exists on the system).
  EXPECT_EQ(LoadPluginModule(paths, "libc.so.6"), nullptr);

  // The empty second argument leaves its path segment empty, hence the doubled backslash before
  // MainPage.
  EXPECT_EQ(MainPagePath("C:\\root", ""), "C:\\root\\System\\WebTemplate\\\\MainPage\\MainPage.html");
}

}  // namespace
