// The web views' own parts: the HTML message window, the web trade window's addresses, the
// company-profile view's address rules, the menu handlers' sign-on addresses and the downloads.
#include "miratholm/web/WebDownload.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <thread>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/UserSettings.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "miratholm/web/CF10ProfileView.h"
#include "miratholm/web/CHtmlContentDlg.h"
#include "miratholm/web/CHtmlMessageWnd.h"
#include "miratholm/web/CHtmlViewWnd.h"
#include "miratholm/web/CMenuHandlers.h"
#include "miratholm/web/CWebTradeWnd.h"
#include "platform/win32/pathmap.h"
#include "miratholm/web/CWebPageWnd.h"
#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "sim/brokerage/BrokerageCodec.h"
#include "sim/brokerage/BrokerageKeys.h"

namespace {

// A throwaway control tries to start scripting, and why receives the reason when it cannot. Tests
// that need a live page skip on FALSE instead of failing.
bool EngineRuns(CString* why) {
  CGoxHtmlCtrl probe;
  return probe.EnableScript(why) != FALSE;
}

// Each call replaces the whole gox.ini, so settings from an earlier call are gone. The temporary
// stream closes at the end of the statement, and the file is complete on return.
void WriteIni(const char* text) { std::ofstream(GetDataRoot() + "/gox.ini") << text; }

// Records the addresses the handlers open.
class CRecordingHost : public ICommonHost {
 public:
  // Nothing is really opened. TRUE lets the handler go on as after a success, and the two lists
  // keep apart which of the two ways it took.
  BOOL OpenUrlInExplorer(const CString& url, const CString&, const CString&, const CString&) override {
    opened.push_back(url);
    return TRUE;
  }
  BOOL OpenUrl(CMainFrame*, CString& url, int) override {
    commands.push_back(url);
    return TRUE;
  }
  std::vector<CString> opened, commands;
};

// The host, the trade id store, the user settings and gox.ini are shared by the whole process.
// SetUp clears the store and the settings, and TearDown puts back the host and empties the store
// and the ini file, so that one test's accounts or constants do not decide another's result.
class WithHost : public ::testing::Test {
 protected:
  void SetUp() override {
    old = GetCommonHost();
    SetCommonHost(&host);
    TradeUidStore().Clear();
    GetUserSettings() = CUserSettings();
  }
  void TearDown() override {
    SetCommonHost(old);
    TradeUidStore().Clear();
    WriteIni("");
  }
  // An entry of service "SIM" whose user has the accounts (trade id, flag).
  void AddAccounts(const char* uid, std::initializer_list<std::pair<const char*, int>> accounts, const char* disp = "") {
    // A test that calls this twice gets two users under the same service, which is how the choice
    // between them is tested.
    CTradeUidEntry* entry = TradeUidStore().AddEntry("SIM");
    entry->SetUID(uid);
    for (auto [id, flag] : accounts) {
      // The structure starts zeroed, and each snprintf is bounded by its field's size, so an
      // overlong id is cut and still terminated.
      YorvP_ACCOUNT_INFO a{};
      a.Type = 1;
      std::snprintf(a.TradeID, sizeof a.TradeID, "%s", id);
      std::snprintf(a.UID, sizeof a.UID, "%s", uid);
      std::snprintf(a.AccText, sizeof a.AccText, "%s", disp);
      // The purchase handlers depend on this flag: with 0 the purchase page is not opened, with 1
      // the purchase post can be built.
      a.AccFlag = flag;
      entry->AddAccount(a, uid);
    }
  }
  CRecordingHost host;
  ICommonHost* old = nullptr;
};

// Both the returned value and the target are checked, since callers may use either.
TEST(HtmlMessage, AssignIfNotEmptyKeepsTheTargetForAnEmptyValue) {
  CString t = "kept";
  EXPECT_EQ(AssignIfNotEmpty(t, ""), "kept");
  EXPECT_EQ(AssignIfNotEmpty(t, "new"), "new");
  EXPECT_EQ(t, "new");
}

// Quotes and backslashes get a backslash, while '<', '>' and the line break become \x3c, \x3e and
// \x0a. A "</script>" inside the text therefore cannot end the script element around it.
TEST(HtmlMessage, TextGoesIntoScriptOnlyAsALiteral) {
  EXPECT_EQ(ScriptStringLiteral("a'b\"c\\d"), "'a\\'b\\\"c\\\\d'");
  EXPECT_EQ(ScriptStringLiteral("</script>\n"), "'\\x3c/script\\x3e\\x0a'");
}

// The message's control shows flat, offers no menu of its own and no text to select, and takes
// the scroll-bar choice.
TEST(HtmlMessage, TheControlIsFlatWithoutMenuAndTakesTheScrollChoice) {
  // No script engine is asked for here, because only the control's own settings are read and no
  // page is loaded.
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "msg", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  CHtmlMessageWnd msg;
  ASSERT_TRUE(msg.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1));
  CModeHtmlWnd& ctrl = msg.GetCtrl();
  ASSERT_TRUE(ctrl.GetSafeHwnd());
  EXPECT_EQ(ctrl.GetDlgCtrlID(), static_cast<int>(CHtmlMessageWnd::kCtrlId));
  EXPECT_FALSE(ctrl.Has3DBorder());
  EXPECT_FALSE(ctrl.HasContextMenu());
  EXPECT_FALSE(ctrl.HasSelection());
  msg.SetScroll(TRUE);
  EXPECT_TRUE(ctrl.HasScroll());
  msg.SetScroll(FALSE);
  EXPECT_FALSE(ctrl.HasScroll());
  // Destroying the frame takes the child windows with it while both C++ objects still exist.
  frame.DestroyWindow();
}

// Two elements share the name, so the final text tells where the addition went: "x1y" means the
// first one, "xy1" would mean the last and "x1y1" both.
TEST(HtmlMessage, AppendGoesToTheFirstElementOfTheName) {
  CString why;
  if (!EngineRuns(&why)) GTEST_SKIP() << why.GetString();
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "msg", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CHtmlMessageWnd msg;
  ASSERT_TRUE(msg.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1));
  msg.SetHtml("<html><body><div name='p'>x</div><div name='p'>y</div></body></html>");
  CString body;
  // The page is not assumed to be ready when SetHtml returns, so its text is polled until it reads
  // "xy". The script checks document.body first, as it may not exist yet.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (body != "xy" && std::chrono::steady_clock::now() < end) msg.GetCtrl().RunScript("document.body ? document.body.textContent : ''", &body);
  ASSERT_EQ(body, "xy");
  EXPECT_EQ(msg.AppendHtmlToElement("div", "p", "<b>1</b>"), S_OK);
  // textContent leaves out tags, so the appended bold 1 shows as a plain "1" between x and y.
  ASSERT_TRUE(msg.GetCtrl().RunScript("document.body.textContent", &body));
  EXPECT_EQ(body, "x1y");
  frame.DestroyWindow();
}

// The symbol is cut at its dot, and one without a dot, FITX, stays whole. A side of 0 comes out as
// S just like 'S'. Prices are rounded, not cut, to two decimals: 99.999 gives 100.00.
TEST(WebTrade, OrderParametersTakeTheCodeTheSideAndTwoDecimals) {
  struct Case {
    const char* symbol;
    int side;
    double price;
    const char* want;
  } cases[] = {{"2330.TW", 'B', 512.5, "&f=2330&g=B&h=0&i=512.50"},
               {"FITX", 'S', 17000, "&f=FITX&g=S&h=0&i=17000.00"},
               {"2317.TW", 0, 99.999, "&f=2317&g=S&h=0&i=100.00"}};
  for (const Case& c : cases) {
    COrder o;
    o.ProdID = c.symbol;
    o.BS = c.side;
    o.Price = c.price;
    EXPECT_EQ(CWebTradeWnd::BuildOrderParams(o), c.want) << c.symbol;
  }
  // Each value of a to e is replaced up to the next '&', whatever its length or encoding, and f
  // stays readable so that a log still tells which symbol was ordered.
  EXPECT_EQ(CWebTradeWnd::MaskSignOnValues("http://h/t?a=user&b=B01&c=x%2F&d=202601&e=h&f=2330"),
            "http://h/t?a=***&b=***&c=***&d=***&e=***&f=2330");
}

// Two query forms are read, "@symbolid=" and "b=". In both, the text after '|' is the list;
// without a '|' the caller's list "prev" is kept. An empty query gives an empty symbol and also
// keeps "prev".
TEST(ProfileView, TheAddressNamesTheSymbolAndTheList) {
  struct Case {
    const char* query;
    const char* symbol;
    const char* list;
  } cases[] = {{"@symbolid=2330.TW|L1&@funcid=0002", "2330.TW", "L1"},
               {"@symbolid=2330.TW&@funcid=0002", "2330.TW", "prev"},
               {"b=2317.TW|2330.TW,2317.TW", "2317.TW", "2330.TW,2317.TW"},
               {"b=2317.TW", "2317.TW", "prev"},
               {"", "", "prev"}};
  for (const Case& c : cases) {
    CString list;
    EXPECT_EQ(CF10ProfileView::ParseQuerySymbol(c.query, "prev", list), c.symbol) << c.query;
    EXPECT_EQ(list, c.list) << c.query;
  }
  CString url = "http-F10://h/f10/profile?@symbolid=2330.TW&@funcid=0002";
  // The list goes in right after the symbol, before the next '&'. The second call returns FALSE
  // because a list is already there.
  EXPECT_TRUE(CF10ProfileView::InsertListID(url, "L1"));
  EXPECT_EQ(url, "http-F10://h/f10/profile?@symbolid=2330.TW|L1&@funcid=0002");
  EXPECT_FALSE(CF10ProfileView::InsertListID(url, "L2"));
  // The shared list is emptied first, so "A,B" at the end can only have come from this address.
  CF10ProfileView::SharedListID() = "";
  CString nav = "http-F10://h/f10/profile?@symbolid=2330.TW|A,B&amp;@funcid=1";
  // One call changes the scheme "http-F10" to "http", turns "&amp;" into '&' and moves the list
  // after '|' out of the address into the shared value.
  CF10ProfileView::PrepareNavigateUrl(nav);
  EXPECT_EQ(nav, "http://h/f10/profile?@symbolid=2330.TW&@funcid=1");
  EXPECT_EQ(CF10ProfileView::SharedListID(), "A,B");
}

// The login name is written "d0001" and the entry "D0001", so the match must ignore case, and the
// address gets the entry's spelling. The other user's entry is added first, which would show up if
// the handler simply took the first one. [RBID] is expected to stay in the address as it stands.
TEST_F(WithHost, TheCustomHandlerFillsTheLoginUsersAccount) {
  GetUserSettings().m_strUserName = "d0001";
  AddAccounts("X9", {{"B02-7777777", 0}});
  AddAccounts("D0001", {{"B010000123", 0}}, "帳 1");
  CMenuCustomHandler handler;
  const int cmd = 5;
  ASSERT_TRUE(handler.Execute("http://b/p?u=[UID]&b=[BID]&a=[AID]&r=[RBID]&d=[DispID]", "SIM", &cmd));
  ASSERT_EQ(host.opened.size(), 1u);
  // No '-': the branch is the first four characters; the display id is URL-encoded.
  CString want = "http://b/p?u=D0001&b=B010&a=000123&r=[RBID]&d=";
  // The comparison ends at "&d=" because the display text arrives encoded. The next check only
  // makes sure that its space did not stay a raw space.
  EXPECT_EQ(host.opened[0].Left(want.GetLength()), want);
  EXPECT_EQ(host.opened[0].Find(' '), -1);
}

// The branch is padded with zeros to three digits and the account to seven: "5-1234" gives 005 and
// 0001234. Longer parts pass uncut, as 12345 and 123456789 show. Only the two %s are filled, so a
// following %d stays as text, and an account without '-' is refused.
TEST_F(WithHost, ThePurchaseAddressPadsBranchAndAccount) {
  CString out;
  EXPECT_TRUE(CMenuHolmPurchaseHandler::BuildAddress("http://b/buy?br=%s&ac=%s&x=%d", "5-1234", out));
  EXPECT_EQ(out, "http://b/buy?br=005&ac=0001234&x=%d");
  EXPECT_TRUE(CMenuHolmPurchaseHandler::BuildAddress("http://b/buy?br=%s&ac=%s", "12345-123456789", out));
  EXPECT_EQ(out, "http://b/buy?br=12345&ac=123456789");
  EXPECT_FALSE(CMenuHolmPurchaseHandler::BuildAddress("http://b/buy?br=%s&ac=%s", "51234", out));
  // The account's flag is 0, so Execute must return FALSE and open no address.
  AddAccounts("D0001", {{"5-1234", 0}});
  CMenuHolmPurchaseHandler handler;
  EXPECT_FALSE(handler.Execute("http://b/buy?br=%s&ac=%s", "SIM", nullptr));  // no flagged account
  EXPECT_TRUE(host.opened.empty());
}

TEST_F(WithHost, CertificatePagesCarryCodesOnlyFromTheSettings) {
  // A fixed time makes the expected date and time codes constant, which the running clock could
  // not give.
  const CTime now(2026, 3, 4, 5, 6, 7);
  CString out;
  // The time code needs no setting: id 7001 opens with id, date, time and the code's digest.
  ASSERT_TRUE(CMenuCAHandler::BuildCAUrlAt("A123456789", now, "http://ca/s?i=%s&d=%s&t=%s&c=%s", 7001, out));
  // The first 40 characters end after the hour, "05".
  EXPECT_EQ(out.Left(40), "http://ca/s?i=A123456789&d=20260304&t=05");
  // What follows "&c=" is the digest: the total length less the position of "&c=" less its three
  // characters must leave 32.
  EXPECT_EQ(out.GetLength() - out.Find("&c=") - 3, 32);
  // Without the configured constants the date and hash codes are not made.
  EXPECT_FALSE(CMenuCAHandler::BuildCAUrlAt("A123456789", now, "u%s", 7005, out));
  EXPECT_FALSE(CMenuCAHandler::BuildTrustLinkUrlAt("A123456789", now, "http://ra/login", out));
  // These ids build no address; they are tried before any constants are written.
  for (int other : {7002, 7003, 7004, 7008}) EXPECT_FALSE(CMenuCAHandler::BuildCAUrlAt("A1", now, "u", other, out));
  // With the constants in place the trust link and id 7006 can be built, which shows that the
  // refusals above came from the settings alone.
  WriteIni("[CA]\nSignOnWord=WXYZ\nSignOnDivisor=7\nSignOnModulus=100000\n");
  ASSERT_TRUE(CMenuCAHandler::BuildTrustLinkUrlAt("A123456789", now, "http://ra/login", out));
  // The first 68 characters reach through the name SessionCode and stop before its computed value.
  // Date and time run together as 14 digits.
  EXPECT_EQ(out.Left(68), "http://ra/login?IdNo=A123456789&LoginTime=20260304050607&SessionCode");
  EXPECT_TRUE(CMenuCAHandler::BuildCAUrlAt("A123456789", now, "%s", 7006, out));
  // The handler keeps the configured address when the service has no trade login.
  CMenuCAHandler handler;
  const int cmd = 7001;
  // Service "NONE" has no entry in the store, so there is no id to fill in. The address is still
  // opened, with its %s untouched.
  handler.Execute("http://ca/s?i=%s", "NONE", &cmd);
  ASSERT_EQ(host.opened.size(), 1u);
  EXPECT_EQ(host.opened[0], "http://ca/s?i=%s");
}

// The certificate pages' addresses carry the market's date and time (the server's clock as the
// login gave it), not the machine's own reading of its clock.
TEST_F(WithHost, CertificateAddressesCarryTheMarketsDateAndTime) {
  AddAccounts("A123456789", {{"B01-0000123", 0}});
  // HalpFini runs both before and after, to keep the server time set here within this test.
  HalpFini();
  std::tm at{};
  // tm counts years from 1900 and months from 0, so 2 stands for March. With tm_isdst at -1 mktime
  // works out daylight saving itself.
  at.tm_year = 2026 - 1900;
  at.tm_mon = 2;
  at.tm_mday = 4;
  at.tm_hour = 23;
  at.tm_min = 30;
  at.tm_isdst = -1;
  // mktime reads the fields as local time, so the expected 23:30 holds in whatever time zone the
  // test runs.
  ASSERT_TRUE(HalpSetServerTime(static_cast<long long>(std::mktime(&at)), 0));
  const int cmd = 7001;
  CString out;
  ASSERT_TRUE(CMenuCAHandler::BuildCAUrl("SIM", "http://ca/s?i=%s&d=%s&t=%s&c=%s", &cmd, out));
  // The 42 characters end at the minute, which leaves room for the clock to move on by some
  // seconds between setting it and building the address.
  EXPECT_EQ(out.Left(42), "http://ca/s?i=A123456789&d=20260304&t=2330");
  // Only the word is written here, without divisor or modulus, and the link must be built all the
  // same.
  WriteIni("[CA]\nSignOnWord=WXYZ\n");
  const int trust = 7007;
  ASSERT_TRUE(CMenuCAHandler::BuildTrustLinkUrl("SIM", "http://ra/login", &trust, out));
  EXPECT_EQ(out.Left(54), "http://ra/login?IdNo=A123456789&LoginTime=202603042330");
  HalpFini();
}

// SplitViewSetting parts the setting at '?', fills the placeholders and takes the [OPENNEWIE]
// marker out, reporting it through fresh. A marker at the very start of the query does not count:
// fresh is FALSE and the marker stays in the text. A setting without '?' is refused.
TEST_F(WithHost, SelfCommandsPostTheViewQueryAndTheMarkerCountsOnlyAfterTheStart) {
  GetUserSettings().m_strUserName = "D0001";
  AddAccounts("D0001", {{"B01-0000123", 0}});
  // [SKEY] is filled from this setting, as the expected query shows.
  WriteIni("[Web]\nSiteKey=0123456789abcdefghij0123456789abcdefghij\n");
  CString base, query;
  BOOL fresh = FALSE;
  ASSERT_TRUE(CSelfCmdRunner::SplitViewSetting("http://b/p.aspx?b=[BID]&a=[AID]&k=[SKEY][OPENNEWIE]", "SIM", base, query, fresh));
  EXPECT_EQ(base, "http://b/p.aspx");
  EXPECT_EQ(query, "b=B01&a=0000123&k=0123456789abcdefghij0123456789abcdefghij");
  EXPECT_TRUE(fresh);
  ASSERT_TRUE(CSelfCmdRunner::SplitViewSetting("http://b/p?[OPENNEWIE]x=1", "SIM", base, query, fresh));
  EXPECT_FALSE(fresh);
  EXPECT_EQ(query, "[OPENNEWIE]x=1");
  EXPECT_FALSE(CSelfCmdRunner::SplitViewSetting("http://b/p", "SIM", base, query, fresh));
  // The handler ignores the address it is given. It passes the command id on as a self command
  // through OpenUrl, so the result appears in commands and not in opened.
  CMenuHolmHandler holm;
  const int cmd = 321;
  holm.Execute("ignored", "SIM", &cmd);
  EXPECT_EQ(host.commands, (std::vector<CString>{"command://sz_SelfCmd?321"}));
}

// What the brokerage reads of a purchase post: the body deciphered under its key numbers, the
// form's time stamp, and the password deciphered under the stamp and the field key.
struct PurchaseSeen {
  // form holds the whole body after the first deciphering; the password in it is still enciphered
  // and is kept apart once its own layer is off.
  std::string form, time, password;
};
// Reads the post from the brokerage's side. The key header gives a date and a number, these give
// the seed, and the seed opens the body. False means the body could not be read; a password that
// fails to decipher still gives true.
bool ReadPurchase(const std::string& fieldKey, const std::string& encKey, const std::string& body, PurchaseSeen* seen) {
  int date = 0, number = 0;
  if (!sim::BrokerageCodec::ParseEncKey(encKey, &date, &number)) return false;
  CEncryptEngine engine;
  CEncryptSeed seed;
  BYTE* plain = nullptr;
  int length = 0;
  if (engine.Init() < 0 || engine.GenSeed(date, number, seed) < 0 ||
      engine.DecryptData(seed, body.data(), static_cast<int>(body.size()), &plain, &length) < 0)
    return false;
  // The text is copied by its reported length before the engine's buffer is released through
  // FreeBuffer.
  seen->form.assign(reinterpret_cast<const char*>(plain), static_cast<size_t>(length));
  CEncryptEngine::FreeBuffer(plain);
  // The password's key is the time stamp followed by the field key, so "time" has to come before
  // "pwd" in the form. The test checks that the form starts with it.
  for (const auto& [name, value] : sim::BrokerageCodec::DecodeForm(seen->form)) {
    if (name == "time") seen->time = value;
    CString password;
    if (name == "pwd") {
      // A "?" marks a password that could not be deciphered, so the comparison in the test fails
      // with a visible value.
      seen->password = engine.DecryptMessage((seen->time + fieldKey).c_str(), value.c_str(), password) >= 0 ? password.GetString() : "?";
    }
  }
  return true;
}

// Takes the text between "name: " and the line end. In "X: ab\r\n" the key is 3 long and the line
// ends at 5, which leaves 2 characters, "ab". A header that is not there gives an empty string,
// and a last line without a line end is taken to the end of the text.
std::string HeaderValue(const CString& lines, const char* name) {
  const std::string text(lines.GetString()), key = std::string(name) + ": ";
  const size_t at = text.find(key);
  return at == std::string::npos ? std::string() : text.substr(at + key.size(), text.find("\r\n", at) - at - key.size());
}

// The purchase post carries the service's identity and the login password only enciphered: the
// brokerage deciphers the body and, under the body's time stamp, the password; neither the body
// nor the headers hold it in the clear. Without the identity, the password or the field key
// nothing is built.
TEST_F(WithHost, ThePurchasePostCarriesThePasswordOnlyEnciphered) {
  const std::string keyFile = sim::BrokerageKeys::Locate("");
  sim::BrokerageKeys keys;
  std::string error;
  ASSERT_TRUE(keys.Load(keyFile, &error)) << error;
  ::setenv("GOX_TSKEYS", keyFile.c_str(), 1);
  GetUserSettings().m_strUserName = "D0001";
  CString headers;
  std::string body;
  // The refusals are provoked one by one: first there is no account, then an account but no
  // password. Each step supplies just one more part, so each FALSE has a single cause.
  EXPECT_FALSE(CMenuPurchaseHandler::BuildPost("SIM", headers, body)) << "no identity";
  AddAccounts("D0001", {{"B01-0000123", 1}});
  EXPECT_FALSE(CMenuPurchaseHandler::BuildPost("SIM", headers, body)) << "no password";
  // The password contains '&' and '=', the separators of a form, so a value put in without proper
  // treatment would break into several fields.
  GetUserSettings().m_strPassword = "pw&12=34";
  ASSERT_TRUE(CMenuPurchaseHandler::BuildPost("SIM", headers, body));
  EXPECT_EQ(HeaderValue(headers, "X-Zoph-UID"), "D0001");
  EXPECT_EQ(HeaderValue(headers, "X-Zoph-EncMethod"), "M1");
  EXPECT_EQ(body.find("pw&12=34"), std::string::npos);
  EXPECT_EQ(std::string(headers.GetString()).find("pw&12=34"), std::string::npos);
  PurchaseSeen seen;
  ASSERT_TRUE(ReadPurchase(keys.fieldKey, HeaderValue(headers, "X-Zoph-EncKey"), body, &seen));
  EXPECT_EQ(seen.form.rfind("time=", 0), 0u) << seen.form;
  EXPECT_EQ(seen.time.size(), 15u) << seen.time;
  EXPECT_EQ(seen.password, "pw&12=34");
  // Even with the outer layer off, the form must not show the password as it was typed.
  EXPECT_EQ(seen.form.find("pw&12=34"), std::string::npos);
  ::setenv("GOX_TSKEYS", "/nonexistent/TSKeys.ini", 1);
  EXPECT_FALSE(CMenuPurchaseHandler::BuildPost("SIM", headers, body)) << "no field key";
  ::unsetenv("GOX_TSKEYS");

  // The handler posts it to the brokerage's page, which reads the same.
  CString why;
  // Only the part that needs a live page is skipped; the checks of the built post above run
  // without the engine.
  if (!EngineRuns(&why)) GTEST_SKIP() << why.GetString();
  ::setenv("GOX_TSKEYS", keyFile.c_str(), 1);
  // The server answers on threads of its own while the test thread polls, so got and uid are
  // touched under this lock until the server has been joined.
  std::mutex mu;
  std::vector<std::pair<std::string, std::string>> got;  // EncKey, body
  std::string uid;
  httplib::Server http;
  http.Post("/purchase.aspx", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    got.emplace_back(req.get_header_value("X-Zoph-EncKey"), req.body);
    uid = req.get_header_value("X-Zoph-UID");
    res.set_content("<html><head><title>bought</title></head><body>ok</body></html>", "text/html");
    // Closing the connection after each answer leaves none open when the server is stopped.
    res.set_header("Connection", "close");
  });
  // The port is bound before the thread starts, so its number is known for the address, and any
  // free port will do.
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread server([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  CMenuPurchaseHandler handler;
  const int cmd = 5001;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/purchase.aspx";
  const BOOL executed = handler.Execute(url.c_str(), "SIM", &cmd);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The page's window belongs to this thread, so its messages must be dispatched here or the post
  // would not go out. The loop is passed over when Execute failed.
  for (bool done = false; executed && !done && std::chrono::steady_clock::now() < end;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    std::lock_guard<std::mutex> lock(mu);
    done = !got.empty();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The server is stopped and joined before the assertions. A failing ASSERT leaves the function
  // at once, and destroying a thread still joinable would end the whole program.
  http.stop();
  server.join();
  ::unsetenv("GOX_TSKEYS");
  ASSERT_TRUE(executed);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(uid, "D0001");
  ASSERT_TRUE(ReadPurchase(keys.fieldKey, got[0].first, got[0].second, &seen));
  EXPECT_EQ(seen.password, "pw&12=34");
  // The handler's window goes (it deletes itself).
  std::vector<HWND> pages;
  ::EnumWindows(
      [](HWND w, LPARAM out) -> BOOL {
        // Windows without a CWnd object, or with one of another class, give null and are passed
        // over. The matches are only collected here and destroyed after the enumeration, so the
        // list of windows does not change while it is walked.
        if (dynamic_cast<CWebPageWnd*>(CWnd::FromHandlePermanent(w))) reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&pages));
  EXPECT_EQ(pages.size(), 1u);
  for (HWND w : pages) ::DestroyWindow(w);
}

// A self command's query reaches the brokerage's page as the body of a form post, in the web page
// window the runner keeps, and a second command posts in the same window.
TEST_F(WithHost, ASelfCommandPostsItsQueryInTheRunnersWindow) {
  CString why;
  if (!EngineRuns(&why)) GTEST_SKIP() << why.GetString();
  std::mutex mu;
  std::vector<std::pair<std::string, std::string>> got;  // content type, body
  httplib::Server http;
  http.Post("/p.aspx", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    got.emplace_back(req.get_header_value("Content-Type"), req.body);
    res.set_content("<html><head><title>page</title></head><body>ok</body></html>", "text/html");
    res.set_header("Connection", "close");
  });
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread server([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const CString base = ("http://127.0.0.1:" + std::to_string(port) + "/p.aspx").c_str();
  const CString headers = "Content-Type:application/x-www-form-urlencoded\r\n";
  CSelfCmdRunner runner;
  // n counts all posts since the start, not new ones, so the second command waits for 2. Messages
  // are dispatched between looks, since the page runs on this thread.
  auto waitFor = [&](size_t n) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
      std::lock_guard<std::mutex> lock(mu);
      if (got.size() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  runner.OpenInWebDialog(base, headers, "b=B01&a=0000123");
  // The pointer is kept to show after the second command that the runner still uses the same
  // window.
  CHtmlContentDlg* first = runner.GetWebDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(waitFor(1));
  runner.OpenInWebDialog(base, headers, "b=B02&a=7");
  EXPECT_EQ(runner.GetWebDialog(), first);
  EXPECT_TRUE(waitFor(2));
  http.stop();
  server.join();
  std::lock_guard<std::mutex> lock(mu);
  ASSERT_EQ(got.size(), 2u);
  // The first post is checked with its content type, which shows that the header lines given to
  // the runner arrive along with the query.
  EXPECT_EQ(got[0], std::make_pair(std::string("application/x-www-form-urlencoded"), std::string("b=B01&a=0000123")));
  EXPECT_EQ(got[1].second, "b=B02&a=7");
}

// The id tries to close the string and add a call of its own. Its quotes come out escaped, so it
// stays one literal. The script names neither the password field nor a submit.
TEST(MenuHandlers, TheFormFillerNeverTouchesAPassword) {
  const CString code = CMenuObelFormFiller::BuildFillScript("D0001');alert('x");
  EXPECT_EQ(code.Find("_passwd"), -1);
  EXPECT_EQ(code.Find("submit"), -1);
  EXPECT_GE(code.Find("'D0001\\');alert(\\'x'"), 0);
}

// The form filler drives a page window of its own: once the page (not its frame) has loaded, the
// id field holds the user's id; the password field stays empty.
TEST(MenuHandlers, TheFormFillerFillsTheIdOnceThePageHasLoaded) {
  CString why;
  if (!EngineRuns(&why)) GTEST_SKIP() << why.GetString();
  std::mutex mu;
  std::string seen, typed;
  int frames = 0;
  httplib::Server http;
  http.Get("/sign", [](const httplib::Request&, httplib::Response& res) {
    // The page reports on itself: every 20 ms its script looks at the id field and, once that is
    // filled, sends both fields to /seen. The frame holds an _idno field too, so a script run in
    // the wrong document would fill that one and nothing would be reported.
    res.set_content(
        "<html><body><iframe src='/frame'></iframe><form name='insert'><input name='_idno'>"
        "<input name='_passwd' type='password'></form><script>setInterval(function(){var e=document.forms[0]"
        ".elements;if(e[0].value)fetch('/seen?v='+encodeURIComponent(e[0].value)+'&p='+encodeURIComponent(e[1]"
        ".value));},20);</script></body></html>",
        "text/html");
  });
  http.Get("/frame", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    ++frames;
    res.set_content("<html><body><form><input name='_idno'></form></body></html>", "text/html");
  });
  http.Get("/seen", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mu);
    seen = req.get_param_value("v");
    typed = req.get_param_value("p");
    res.set_content("", "text/plain");
  });
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread server([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // With this factory set, the window the filler asks for is a CWebPageWnd. The setting is shared,
  // so it is taken back after the server has stopped.
  SetBrowserWindowFactory(CWebPageWnd::OpenBrowserWindow);
  GetUserSettings().m_strUserName = "D0001";
  CMenuObelFormFiller filler;
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/sign";
  EXPECT_TRUE(filler.Execute(url.c_str(), "SIM", nullptr));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (bool done = false; !done && std::chrono::steady_clock::now() < end;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    std::lock_guard<std::mutex> lock(mu);
    done = !seen.empty();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  http.stop();
  server.join();
  SetBrowserWindowFactory(nullptr);
  GetUserSettings() = CUserSettings();
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(seen, "D0001");
  EXPECT_EQ(typed, "");
  // A count of one shows that the frame, and with it the page, was loaded a single time.
  EXPECT_EQ(frames, 1);
}

// Query and fragment go first, and a backslash separates like a slash. "%2F" is not decoded: only
// its '%' is dropped, so "..%2F..%2Fetc" becomes "..2F..2Fetc" and, without its leading dots,
// "2F..2Fetc". A segment of nothing but dots, or an address without a path, leaves an empty name.
TEST(Download, TheNameIsTheCleanedLastSegment) {
  struct Case {
    const char* url;
    const char* name;
  } cases[] = {{"http://h/a/b/report.pdf?x=1#y", "report.pdf"},
               {"http://h/a/..", ""},
               {"http://h/a/..%2F..%2Fetc", "2F..2Fetc"},
               {"http://h/x\\..\\evil.sh", "evil.sh"},
               {"http://h/", ""},
               {"http://h", ""},
               {"http://h/.hidden", "hidden"}};
  for (const Case& c : cases) EXPECT_EQ(CleanDownloadName(c.url), c.name) << c.url;
}

TEST(Download, AFileLandsInTheDownloadFolder) {
  httplib::Server server;
  server.Get("/files/data.csv", [](const httplib::Request&, httplib::Response& r) { r.set_content("a,b\n1,2\n", "text/csv"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  CString url;
  url.Format("http://127.0.0.1:%d/files/data.csv?v=2", port);
  CString path;
  // The result is kept and asserted only after the server's thread has been joined, because a
  // failing ASSERT returns at once.
  const BOOL ok = DownloadToFolder(url, &path);
  server.stop();
  t.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(std::string(path.GetString()), GetDataRoot() + "/Download/data.csv");
  std::ifstream in(path.GetString());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a,b\n1,2\n");
  // The address ends in '/', so it names no file and is refused before any connection is tried.
  EXPECT_FALSE(DownloadToFolder("http://127.0.0.1:1/", &path));
}

// A download that fails leaves the user's earlier file of that name as it was: a missing page,
// a server that cuts the body short, no server at all. A whole new file replaces it.
TEST(Download, AFailedDownloadKeepsTheEarlierFile) {
  // All three paths end in data.csv, so each download aims at the same target file.
  httplib::Server server;
  server.Get("/files/data.csv", [](const httplib::Request&, httplib::Response& r) { r.set_content("new\n", "text/csv"); });
  server.Get("/missing/data.csv", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
  server.Get("/cut/data.csv", [](const httplib::Request&, httplib::Response& r) {
    // A body announced longer than what comes before the connection ends.
    r.set_header("Content-Length", "100000");
    // The first call, at offset 0, sends four bytes; the next comes with offset 4 and returns
    // false, which ends the connection far short of the announced 100000.
    r.set_content_provider(100000, "text/csv", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;
      sink.write("half", 4);
      return true;
    });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // DownloadFolderPath also creates the folder, so the earlier file can be written directly.
  const std::string target = std::string(DownloadFolderPath().GetString()) + "/data.csv";
  // The file is opened anew for each look, so the text is what lies on disk at that moment.
  auto read = [&target] {
    std::ifstream in(target);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  std::ofstream(target) << "earlier\n";
  CString path;
  // The 404 answer is turned away before a ".part" file is opened, while the cut body has already
  // been written to one, which must then be removed.
  for (const char* where : {"missing", "cut"}) {
    CString url;
    url.Format("http://127.0.0.1:%d/%s/data.csv", port, where);
    EXPECT_FALSE(DownloadToFolder(url, &path)) << where;
    EXPECT_EQ(read(), "earlier\n") << where;
    EXPECT_FALSE(std::filesystem::exists(target + ".part")) << where;
  }
  EXPECT_FALSE(DownloadToFolder("http://127.0.0.1:1/data.csv", &path));
  EXPECT_EQ(read(), "earlier\n") << "no server";
  CString url;
  url.Format("http://127.0.0.1:%d/files/data.csv", port);
  // The good download comes last, so "new" can replace the earlier text only after the failures
  // have left it alone.
  EXPECT_TRUE(DownloadToFolder(url, &path));
  EXPECT_EQ(read(), "new\n");
  server.stop();
  t.join();
}

// Set on the server's thread and read by the timer on the test's thread, hence atomic.
std::atomic<bool> g_slowAsked{false};
void CALLBACK QuitOnceAsked(HWND, UINT, UINT_PTR id, DWORD) {
  // Until the server has the request the timer does nothing and fires again. Then it removes
  // itself before posting the quit, so only one quit is posted.
  if (!g_slowAsked) return;
  ::KillTimer(nullptr, id);
  ::PostQuitMessage(42);
}

// Closing the program while a download waits: the wait ends, the quit (with its exit code)
// stays for the program's loop, nothing half is left and the earlier file is kept.
TEST(Download, AQuitDuringADownloadEndsTheWaitAndStaysForTheLoop) {
  httplib::Server server;
  std::mutex mu;
  std::condition_variable cv;
  bool release = false;
  // The answer is held back until release is set, so the download cannot finish before the quit
  // arrives. While it waits, the condition variable gives mu back, and the test can take it to set
  // release.
  server.Get("/slow/report.pdf", [&](const httplib::Request&, httplib::Response& r) {
    std::unique_lock<std::mutex> lk(mu);
    g_slowAsked = true;
    cv.wait(lk, [&] { return release; });
    r.set_content("late", "application/pdf");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string target = std::string(DownloadFolderPath().GetString()) + "/report.pdf";
  std::ofstream(target) << "earlier";
  // The quit is posted once the server holds the request, from inside the download's own wait:
  // a timer of this thread fires in its loop.
  g_slowAsked = false;
  // Without a window the system chooses the timer's id and passes it to the callback, which needs
  // it for KillTimer.
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &QuitOnceAsked);
  ASSERT_NE(timer, 0u);
  CString url;
  url.Format("http://127.0.0.1:%d/slow/report.pdf", port);
  CString path;
  EXPECT_FALSE(DownloadToFolder(url, &path));
  MSG msg;
  // The download only looked at the quit and left it queued. Taking it out here proves that it is
  // still there, with its exit code 42, and keeps it from ending the message loop of a later test.
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
  {
    // Without this the server's handler would wait on and the join below would not return. The
    // flag is changed under the lock so that the waiting thread cannot miss it.
    std::lock_guard<std::mutex> lk(mu);
    release = true;
  }
  cv.notify_all();
  server.stop();
  t.join();
  std::ifstream in(target);
  // The answer "late" was released only after the wait had ended, so it must not have reached the
  // file.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "earlier");
  EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

}  // namespace

namespace {

// The host knows a single login name and answers every other one with an empty string.
struct RightsHost : ICommonHost {
  CString rights;
  CString GetLoginValue(const CString& name) override { return name == "RMENUEXCHAUTH" ? rights : CString(); }
};

// An empty answer is treated in two ways. For the exchange rights name it leaves the caller's
// value alone, while for an unknown name the value becomes empty. The view is used without
// creating a window.
TEST(PageLoginValues, ExchangeNamesComeFromTheLoginAndAnEmptyAnswerLeavesTheValue) {
  RightsHost host;
  ICommonHost* old = GetCommonHost();
  SetCommonHost(&host);
  CHtmlViewWnd view;
  CString value = "kept";
  view.GetLoginValue("RMENUEXCHAUTH", "", 0, value);
  EXPECT_EQ(value, "kept");
  host.rights = "TW,OTC";
  view.GetLoginValue("RMENUEXCHAUTH", "", 0, value);
  EXPECT_EQ(value, "TW,OTC");
  // The value still holds "TW,OTC" from the call before, so an empty result shows that it was
  // really cleared.
  view.GetLoginValue("NoSuchName", "", 0, value);
  EXPECT_TRUE(value.IsEmpty());
  // The host is a local object, so the earlier one must be back before it goes out of scope.
  SetCommonHost(old);
}

}  // namespace
