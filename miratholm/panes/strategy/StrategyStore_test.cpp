// The strategy store's client against the simulated store on loopback: the store-info text, the
// sign-in, and the saved strategies listed, read and saved; damaged answers are refused whole.
#include "miratholm/panes/strategy/StrategyStore.h"

#include <gtest/gtest.h>
#include <httplib.h>
// The resolver headers httplib takes in define DELETE; the platform names its access right so.
#undef DELETE

#include <fstream>
#include <iterator>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/layout/CHostSetting.h"
#include "miratholm/quote/CIntTextTable.h"
#include "miratholm/quote/CStockMgr.h"

#include "platform/user/window.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"
#include "sim/strategystore/StrategyStoreServer.h"

namespace {

TEST(StrategyStore, StoreInfoFillsTheTemplatesItNames) {
  CStrategyStoreClient c;
  c.SetStoreHost("  127.0.0.1:9  ");
  EXPECT_EQ(c.GetStoreHost(), "127.0.0.1:9");
  EXPECT_FALSE(c.ParseStoreInfo(""));
  // Splits into Token, an empty piece, Home, My and strategy. The empty piece takes no position,
  // so the other four land in templates 1, 2, 3 and 6.
  ASSERT_TRUE(c.ParseStoreInfo("Token:http://[Mirat.STRATEGYSTORE]/l?k={0}&t={1};;Home:h/{0};My:m;strategy:s"));
  EXPECT_EQ(c.GetHomeUrl(), "h/");  // no session token yet
  EXPECT_EQ(c.GetMyUrl(), "m");
  EXPECT_EQ(c.GetStrategyUrl(), "s");
  // Two pieces around an empty one: templates 1 and 2 change, the others stay.
  ASSERT_TRUE(c.ParseStoreInfo("Token:a;;Home:[Mirat.STRATEGYSTORE]/b{0}"));
  // GetHost removes the "Token:" prefix, and the template has no placeholder to fill, so only "a"
  // is left.
  EXPECT_EQ(c.GetHost(), "a");
  // The host placeholder survives because GetHomeUrl puts in only the token, which is still empty
  // and makes "{0}" vanish.
  EXPECT_EQ(c.GetHomeUrl(), "[Mirat.STRATEGYSTORE]/b");
  EXPECT_EQ(c.GetMyUrl(), "m");
  // JSON with "Token" only keeps the rest.
  ASSERT_TRUE(c.ParseStoreInfo("{\"Token\":\"x\"}"));
  // A JSON value needs no "Token:" prefix; removing one that is absent changes nothing.
  EXPECT_EQ(c.GetHost(), "x");
  EXPECT_EQ(c.GetStrategyUrl(), "s");
  // ParseStoreInfo has no name or position for template 5, so it stays empty throughout.
  EXPECT_EQ(c.GetSpareUrl(), "");
}

TEST(StrategyStore, TheTokenIsThePrefixAndTheEncipheredId) {
  const CString a = BuildStrategyToken("TW-demo", "0f8fad5b-d9cb-469f-a165-70867728950e");
  const CString b = BuildStrategyToken("TW-demo", "0f8fad5b-d9cb-469f-a165-70867728950e");
  ASSERT_EQ(a.Left(9), "__MelkC__");
  // The prefix alone has 9 characters, so a length above 20 means that at least 12 characters of
  // encoded cipher follow it. A token whose encryption failed would stop at 9.
  EXPECT_GT(a.GetLength(), 20);
  EXPECT_EQ(a.Find("TW-demo"), -1);
  EXPECT_NE(a, b);  // a fresh nonce each time
  EXPECT_EQ(BuildStrategyToken("TW-demo", ""), "__MelkC__");  // no key: the prefix alone
}

TEST(StrategyStore, TheTriggersUrlNeedsItsHostAndTemplateAndCarriesItsValuesEncoded) {
  CStrategyStoreClient c;
  // Set once for all cases. The blank, '&' and '=' are there to be encoded: a raw "&u=x" would add
  // a second u parameter to the URL.
  c.SetTriggerValues("2.1 b", "TW&u=x");
  const struct {
    const char* host;
    const char* url;
    const char* want;
  } kCases[] = {
      {"", "Triggers:http://[Mirat.STRATEGYSTOREAPI]/t?v={0}&u={1}", ""},
      {"api.example:81", "", ""},
      {" api.example:81 ", "Triggers:http://[Mirat.STRATEGYSTOREAPI]/t?v={0}&u={1}",
       "http://api.example:81/t?v=2.1%20b&u=TW%26u%3Dx"},
  };
  // The first two cases lack the host or the template and give an empty URL. The third also shows
  // the blanks around the host trimmed.
  for (const auto& k : kCases) {
    c.SetApiValues(k.host, k.url);
    EXPECT_EQ(c.GetTriggersUrl(), k.want) << k.host << " " << k.url;
    EXPECT_EQ(c.GetApiUrl2(), c.GetApiUrl());
  }
}

TEST(StrategyStore, TheStoreHostIsPublishedUntrimmedIntoTheHostTable) {
  CStockMgr mgr;
  ASSERT_TRUE(mgr.Init());
  // The manager is local to this test, so the global pointer is borrowed and put back at the end;
  // otherwise it would point at a destroyed object in later tests.
  IStockMgr* const old = g_pStockMgr;
  g_pStockMgr = &mgr;
  // Starts from an empty process-wide host, so that the empty value expected after the blank host
  // proves that nothing was published.
  SetCurrentStoreHost("");
  CStrategyStoreClient c;
  c.SetStoreHost("   ");  // blanks only: stored empty, nothing published
  EXPECT_EQ(c.GetStoreHost(), "");
  EXPECT_EQ(GetCurrentStoreHost(), "");
  c.SetStoreHost(" store.example:90 ");
  EXPECT_EQ(c.GetStoreHost(), "store.example:90");
  EXPECT_EQ(GetCurrentStoreHost(), " store.example:90 ");
  EXPECT_EQ(mgr.GetIntTextTable()->Get(1), " store.example:90 ");
  EXPECT_EQ(mgr.GetIntTextTable()->Get(8), " store.example:90 ");
  CString layoutHost;
  EXPECT_EQ(*GetStrategyStoreHost(&layoutHost), " store.example:90 ");  // the docking host's choice reads it
  // The host text outlives the test, so it is cleared for the tests that follow, while the local
  // manager is still in place and its table entries are cleared too.
  SetCurrentStoreHost("");
  g_pStockMgr = old;
}

TEST(StrategyStore, WithoutALoginOrTradeLibraryTheSourcesAreEmpty) {
  // With no login the extra value "StrategyStoreURL" is empty, which is what selects the trade
  // service as the source.
  EXPECT_TRUE(StrategyStoreUsesTradeServiceInfo());
  EXPECT_EQ(StrategyStoreApiHost(), "");
  CStrategyStoreTSInfo ts;
  EXPECT_FALSE(ts.Refresh());
  EXPECT_EQ(ts.GetStoreInfo(), "");
}

// The trade service's store texts are fields 2 and 4 of its broker's record for view 11001; a
// service whose broker has no such record gives empty texts, one without broker information none.
TEST(StrategyStore, TheTradeServicesTextsAreItsBrokersStoreViewFields) {
  {
    // The inner block closes the stream, so the file is complete on disk before YorvPInit reads
    // it. Fields 2 and 4 stand among others, and view 11002 carries different texts, so reading a
    // wrong field or view would show.
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    out << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
           "<View Id='11001' F0='1' F1='2' F2='Token:http://s/l;Home:h' F3='4' F4='second' F5='6'/>"
           "<View Id='11002' F2='other' F4='other 4'/>"
           "</ServiceInfo></Service><Service TSID='BARE' Name='Bare'><ServiceInfo/></Service></TradeServices>";
  }
  HWND wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(YorvPInit(wnd, "TradeSvc.xml", 1));
  DealMgrStart();
  CStrategyStoreTSInfo ts;
  DealMgr()->SetActServiceTSID("BRK");
  EXPECT_TRUE(ts.Refresh());
  EXPECT_EQ(ts.GetStoreInfo(), "Token:http://s/l;Home:h");
  EXPECT_EQ(ts.GetItem4(), "second");
  // ts still holds BRK's texts here, so the empty values expected below show that a successful
  // Refresh overwrites them rather than keeping them.
  DealMgr()->SetActServiceTSID("BARE");
  EXPECT_TRUE(ts.Refresh());
  EXPECT_EQ(ts.GetStoreInfo(), "");
  EXPECT_EQ(ts.GetItem4(), "");
  // With no active service there is no broker information, so Refresh has to fail.
  DealMgr()->SetActServiceTSID("");
  ts = CStrategyStoreTSInfo();
  EXPECT_FALSE(ts.Refresh());
  // Taken down in the reverse order of the set-up: the deal manager, then the proxy, then the
  // window given to the proxy.
  DealMgrStop();
  YorvPFini();
  DestroyWindow(wnd);
}

// Gives each test its own running store and a client that has host, login values and templates but
// no session: a test that needs the token calls DoParserJson itself.
class StrategyStoreSim : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(store.Start(0));
    // The host is asked of the started server, so no test depends on a fixed port.
    c.SetStoreHost(store.Host().c_str());
    c.SetLoginValues("data key", "app", BuildStrategyToken("TW-demo", "0f8fad5b-d9cb-469f-a165-70867728950e"));
    ASSERT_TRUE(c.ParseStoreInfo(store.StoreInfo().c_str()));
  }
  sim::StrategyStoreServer store;
  CStrategyStoreClient c;
};

TEST_F(StrategyStoreSim, SignInThenSaveListAndGet) {
  std::vector<StoredStrategy> list;
  CString err;
  // The session token is still empty, so List returns before sending a request.
  EXPECT_FALSE(c.List(list, err));  // not signed in
  ASSERT_TRUE(c.DoParserJson());
  ASSERT_FALSE(c.GetToken().IsEmpty());
  // The home template now comes from the sign-in answer, no longer from the store-info text, and
  // its host placeholder is still to be filled.
  EXPECT_EQ(c.GetHomeUrl(), "http://[Mirat.STRATEGYSTORE]/home?t=" + c.GetToken());
  EXPECT_EQ(c.GetLogoutUrl(), ("http://" + store.Host() + "/logout").c_str());
  ASSERT_TRUE(c.List(list, err)) << static_cast<LPCSTR>(err);
  EXPECT_TRUE(list.empty());
  StoredStrategy s;
  // Chinese characters and quotation marks take the name through both code-page conversions and
  // the JSON escaping; the list below must return it unchanged.
  const CString name = Utf8ToAcp("牛市價差 \"28000\"").c_str();
  s.name = name;
  s.legs = "B,TXO28000A7.TF,1\nS,TXO28100A7.TF,1";
  int id1 = 0, id2 = 0;
  ASSERT_TRUE(c.Save(s, &id1, err)) << static_cast<LPCSTR>(err);
  s.name = "second";
  ASSERT_TRUE(c.Save(s, &id2, err));
  EXPECT_NE(id1, id2);
  ASSERT_TRUE(c.List(list, err));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, name);
  StoredStrategy got;
  ASSERT_TRUE(c.Get(id1, got, err));
  EXPECT_EQ(got.legs, "B,TXO28000A7.TF,1\nS,TXO28100A7.TF,1");
  // The store holds only the two strategies saved above, so id 999 finds none.
  EXPECT_FALSE(c.Get(999, got, err));
  s.name = "";
  // An empty name is refused before anything is sent.
  EXPECT_FALSE(c.Save(s, &id1, err));
}

TEST_F(StrategyStoreSim, TheHomePageIsTheStoreHostsWithAFreshSessionAndListsTheSavedStrategies) {
  StoredStrategy s;
  s.name = "<b>spread</b>";
  s.legs = "B,TXO28000A7.TF,1";
  int id = 0;
  CString err;
  ASSERT_TRUE(c.DoParserJson());
  ASSERT_TRUE(c.Save(s, &id, err));
  const CString first = c.GetToken();
  const CString url = SignedInHomeUrl(&c);
  ASSERT_FALSE(url.IsEmpty());
  EXPECT_NE(c.GetToken(), first) << "each opening signs in anew";
  // Uses the token as it is after the call, so the address must carry the new session and not the
  // one kept in first.
  EXPECT_EQ(url, ("http://" + store.Host() + "/home?t=").c_str() + c.GetToken());
  httplib::Client http("127.0.0.1", store.Port());
  // The client already knows host and port, so only the part from "/home" on is requested.
  auto page = http.Get(std::string(url.Mid(url.Find("/home"))));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("&lt;b&gt;spread&lt;/b&gt;"), std::string::npos) << "the name as text";
  EXPECT_EQ(http.Get("/home?t=forged")->status, 401);
  // A home address that is not the store host's is not opened.
  store.SetNextBody("{\"Success\":true,\"Result\":{\"token\":\"t\",\"home\":\"http://elsewhere/home?t={0}\",\"logout\":\"x\"}}");
  // The sign-in itself would pass here, with all five words and a short token; it is the home
  // address on another host that makes the result empty.
  EXPECT_TRUE(SignedInHomeUrl(&c).IsEmpty());
}

TEST_F(StrategyStoreSim, RefusedOrDamagedAnswersChangeNothing) {
  // Sign-in answers: one without "Success" is taken; a successful one lacking "logout" is not.
  store.SetNextBody("{\"Result\":{\"token\":\"t\"}}");
  ASSERT_TRUE(c.DoParserJson());
  EXPECT_EQ(c.GetToken(), "t");
  EXPECT_EQ(c.GetLogoutUrl(), "");
  store.SetNextBody("{\"Success\":true,\"Result\":{\"token\":\"refused-session-7f3a\",\"home\":\"h\"}}");
  // Success is true, but the word "logout" is missing from the body, so the answer is refused.
  EXPECT_FALSE(c.DoParserJson());
  // The refusal is logged without the answer's token.
  GoxMainLog().Flush();
  // The log is flushed just before, so the file already holds the refusal's line when it is read
  // here.
  std::ifstream logFile(GoxMainLog().GetFilePath());
  const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  // The logged value is the answer's own Success flag, hence 1 although the sign-in was refused.
  EXPECT_NE(logText.find("Success: 1"), std::string::npos);
  EXPECT_EQ(logText.find("refused-session-7f3a"), std::string::npos);
  store.SetNextBody("not json");
  EXPECT_FALSE(c.DoParserJson());
  store.SetNextBody("{\"Success\":true,\"Result\":{\"token\":\"" + std::string(300, 'x') + "\",\"home\":\"\",\"logout\":\"\"}}");
  // All five words are present, so it is the token's 300 characters against a bound of 256 that
  // cause the refusal.
  EXPECT_FALSE(c.DoParserJson());
  // Still the token of the first sign-in: none of the three refused answers replaced it.
  EXPECT_EQ(c.GetToken(), "t");
  // List answers whose count, items or lengths break a bound are refused whole.
  const std::string item = "{\"id\":1,\"name\":\"a\",\"legs\":\"\"}";
  // After the valid first case, each body breaks one rule: the count is too high, negative or
  // missing, Success is false, the id is 0, the name has 201 bytes against 200, the legs 9000
  // against 8192, or the id is a string.
  const struct {
    std::string body;
    bool ok;
  } kLists[] = {
      {"{\"Success\":true,\"Count\":1,\"Items\":[" + item + "]}", true},
      {"{\"Success\":true,\"Count\":2,\"Items\":[" + item + "]}", false},
      {"{\"Success\":true,\"Count\":-1,\"Items\":[]}", false},
      {"{\"Success\":true,\"Items\":[" + item + "]}", false},
      {"{\"Success\":false,\"Count\":0,\"Items\":[]}", false},
      {"{\"Success\":true,\"Count\":1,\"Items\":[{\"id\":0,\"name\":\"a\",\"legs\":\"\"}]}", false},
      {"{\"Success\":true,\"Count\":1,\"Items\":[{\"id\":1,\"name\":\"" + std::string(kStoreMaxName + 1, 'n') + "\",\"legs\":\"\"}]}", false},
      {"{\"Success\":true,\"Count\":1,\"Items\":[{\"id\":1,\"name\":\"a\",\"legs\":\"" + std::string(9000, 'l') + "\"}]}", false},
      {"{\"Success\":true,\"Count\":1,\"Items\":[{\"id\":\"1\",\"name\":\"a\",\"legs\":\"\"}]}", false},
  };
  for (const auto& k : kLists) {
    // Starts with three entries, so that a size of 3 after a refusal proves the list untouched; an
    // accepted answer replaces them with its single item.
    std::vector<StoredStrategy> list(3);
    CString err;
    store.SetNextBody(k.body);
    EXPECT_EQ(c.List(list, err) != FALSE, k.ok) << k.body;
    EXPECT_EQ(list.size(), k.ok ? 1u : 3u) << k.body;
  }
  // An answer beyond the size bound.
  store.SetNextBody("{\"Success\":true,\"Count\":0,\"Items\":[],\"x\":\"" + std::string(kStoreMaxAnswer, 'y') + "\"}");
  // The body is valid JSON with a matching count of 0, so only its size can cause the refusal: the
  // filler alone fills the bound, and the rest goes beyond it.
  std::vector<StoredStrategy> list;
  CString err;
  EXPECT_FALSE(c.List(list, err));
}

}  // namespace
