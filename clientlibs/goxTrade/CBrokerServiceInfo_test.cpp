/*
 * Exercises the broker look-ups through a running deal manager fed by a small service file. For
 * each test the fixture writes the file, starts the trade API and then the deal manager, and
 * afterwards stops them in reverse order. The tests obtain their object from GetBrokerServiceInfo,
 * so loading and caching are covered along with the look-ups. They check how an order's market is
 * resolved, which defaults stand in for missing settings, and how long a cached object lives.
 */
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"

namespace {

// One service whose broker information names two markets, an exchange, a currency, report
// codes, a view, an action address and order sources.
class BrokerServiceInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    out << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
           "<Market Code='TW' Name='Listed' Market1='1' Market2='2' Market3='3' Exchange='9'/>"
           "<Market Code='HK' Name='Hong Kong' Market1='7' Market2='8' Market3='9' Exchange='100'"
           " PriceDecimals='3' PriceDecimals2='1'/>"
           "<Exchange Code='SEHK' Name='HKEX'/><Currency Code='HKD' Name='HK dollar'/>"
           "<ActReport Kind='1' Code='7' Flags='4' Option='0' Text='Filled' Text2='F'/>"
           "<View Id='12' F0='1' F1='6' F2='Orders' F3='4' F4='HKD-SEHK=0' F5='3'/>"
           "<Config Name='Logout'>http://b/out</Config><Source Group='1' Code='W' Text='Web'/>"
           "<TradeDefault Values='78,0,1'/><Password Min='6' Max='12'/>"
           "</ServiceInfo></Service></TradeServices>";
    // Closing flushes the text to disk before YorvPInit is given the file's name.
    out.close();
    wnd_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // A failed assertion leaves SetUp before the deal manager starts. The test body is then
    // skipped, but TearDown still runs.
    ASSERT_TRUE(YorvPInit(wnd_, "TradeSvc.xml", 1));
    DealMgrStart();
  }
  void TearDown() override {
    // The deal manager goes first because it works through the trade API, which the next call
    // ends.
    DealMgrStop();
    YorvPFini();
    if (wnd_) DestroyWindow(wnd_);
  }
  HWND wnd_ = nullptr;
};

TEST_F(BrokerServiceInfoTest, AnOrdersMarketComesFromItsCodeSuffixOrExchange) {
  const CBrokerServiceInfo* info = GetBrokerServiceInfo("BRK");
  ASSERT_NE(info, nullptr);
  // Each row gives the order's input, the bExchangeId flag and the state expected afterwards. A
  // market0 of -1 marks an order for which no market was found.
  struct Case {
    const char* symbol;
    const char* code;
    int exchange;
    BOOL flag;
    BOOL found;
    const char* name;
    int market0, exchangeAfter;
    int decimals, decimals2;  // the market's price decimals; -1 where it gives none
  } cases[] = {
      {"0005.HK", "", 0, TRUE, TRUE, "Hong Kong", 7, 100, 3, 1},
      {"0005.HK", "", 0, FALSE, TRUE, "Hong Kong", 7, 0, 3, 1},      // the id only when asked for
      {"0005.XX", "TW", 0, TRUE, TRUE, "Listed", 1, 9, -1, -1},      // the order's own code wins
      {"A.B.HK", "", 0, TRUE, FALSE, "B.HK", -1, 0, -1, 5},          // all after the first "."
      {"0005", "", 99, TRUE, FALSE, "kept", -1, 99, -1, 5},          // 99 is no foreign exchange
      {"0005", "", 100, TRUE, TRUE, "Hong Kong", 7, 100, 3, 1},      // found by the exchange id
      {"0005.ZZ", "", 100, TRUE, TRUE, "Hong Kong", 7, 100, 3, 1},   // an unknown suffix falls back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    COrder o;
    o.ProdID = c.symbol;
    o.MarketCode = c.code;
    o.ExchangeID = c.exchange;
    // The name and the decimals start with values the service file does not use, so the checks can
    // tell a written field from an untouched one. A failed row ends with decimals -1 and 5: the
    // first was reset, the second left alone.
    o.MarketName = "kept";
    o.PriceDecimals = o.PriceDecimals2 = 5;
    EXPECT_EQ(info->ResolveExchange(&o, c.flag), c.found);
    EXPECT_STREQ(o.MarketName, c.name);
    EXPECT_EQ(o.MarketNo[0], c.market0);
    EXPECT_EQ(o.ExchangeID, c.exchangeAfter);
    EXPECT_EQ(o.PriceDecimals, c.decimals);
    EXPECT_EQ(o.PriceDecimals2, c.decimals2);
  }
  COrder o;
  o.ProdID = "0005";
  o.MarketName = "kept";
  EXPECT_FALSE(info->FillExchangeName(&o)) << "a symbol without a suffix is left alone";
  EXPECT_STREQ(o.MarketName, "kept");
  // Exchanges are a separate list from markets: "SEHK" is known here as an exchange code, while
  // "HK" is only a market code.
  o.ProdID = "0005.SEHK";
  EXPECT_TRUE(info->FillExchangeName(&o));
  EXPECT_STREQ(o.MarketName, "HKEX");
  o.ProdID = "0005.NYSE";
  EXPECT_FALSE(info->FillExchangeName(&o));
  EXPECT_STREQ(o.MarketName, "NYSE");
  EXPECT_STREQ(info->GetCurrencyName("HKD"), "HK dollar");
  EXPECT_STREQ(info->GetCurrencyName("USD"), "USD") << "an unnamed currency is its code";
}

TEST_F(BrokerServiceInfoTest, LookUpsOfWhatTheBrokerDidNotConfigureGiveTheirDefaults) {
  const CBrokerServiceInfo* info = GetBrokerServiceInfo("BRK");
  ASSERT_NE(info, nullptr);
  COrder o;
  o.StatusCode = 7;
  EXPECT_TRUE(info->ApplyActReportInfo(1, &o));
  EXPECT_EQ(o.ReportFlags, 4u);
  EXPECT_STREQ(o.StatusText, "Filled");
  EXPECT_STREQ(o.NoteText, "F");
  // The same order is used again on purpose, to show that "Filled" and "F" do not survive a status
  // without an entry.
  o.StatusCode = 8;
  EXPECT_FALSE(info->ApplyActReportInfo(1, &o));
  EXPECT_EQ(o.ReportFlags, 0u);
  EXPECT_STREQ(o.StatusText, "08");
  EXPECT_STREQ(o.NoteText, "");
  EXPECT_EQ(info->GetActReportOption(1, 7), 0);
  EXPECT_EQ(info->GetActReportOption(1, 8), 1) << "an unconfigured code shows its pop-up";
  // Kind 2 has no list at all, whereas code 8 above is missing from a list that exists. Both ways
  // must give the default.
  EXPECT_EQ(info->GetActReportOption(2, 7), 1);
  EXPECT_EQ(info->LookupActReportValue(1, 7), 4);
  EXPECT_EQ(info->LookupActReportValue(2, 7), 0);

  EXPECT_EQ(info->GetViewSettingValue(12, 5), 3);
  EXPECT_EQ(info->GetViewSettingValue(12, 2), -1) << "a text field has no value";
  EXPECT_EQ(info->GetViewSettingValue(13, 1), -1);
  EXPECT_STREQ(info->GetViewSettingText(12, 4), "HKD-SEHK=0");
  EXPECT_STREQ(info->GetViewSettingText(12, 1), "6");
  EXPECT_STREQ(info->GetViewSettingText(13, 2), "");
  // Field 6 is one past the last field, so the view is found but the text stays empty.
  EXPECT_STREQ(info->GetViewSettingText(12, 6), "");

  CString text;
  EXPECT_TRUE(info->GetActionUrl(5, &text));
  EXPECT_STREQ(text, "http://b/out");
  // Action 0 has a name but no entry in the file, while 9 lies outside the table of names.
  EXPECT_FALSE(info->GetActionUrl(0, &text));
  EXPECT_FALSE(info->GetActionUrl(9, &text));
  EXPECT_TRUE(info->LookupExtraConfig(1, "W", &text));
  EXPECT_STREQ(text, "Web");
  EXPECT_FALSE(info->LookupExtraConfig(2, "W", &text));
  // The file's default values are 78, 0 and 1, and the third is the one returned.
  EXPECT_EQ(info->GetRowColorMode(), 1);
  int lo = 0, hi = 0;
  EXPECT_TRUE(info->GetPwdSetting(&lo, &hi));
  EXPECT_EQ(lo, 6);
  EXPECT_EQ(hi, 12);
  EXPECT_STREQ(CBrokerServiceInfo::FormatDecimal(1.5, 2), "1.50");
  EXPECT_STREQ(CBrokerServiceInfo::FormatDecimal(1.5, -1), "1.500000");
}

TEST_F(BrokerServiceInfoTest, EachServiceIsLoadedOnceWhileTheDealManagerRuns) {
  CBrokerServiceInfo* info = GetBrokerServiceInfo("BRK");
  ASSERT_NE(info, nullptr);
  // The same pointer means the second call was served from the cache.
  EXPECT_EQ(GetBrokerServiceInfo("BRK"), info);
  EXPECT_EQ(GetBrokerServiceInfo(""), nullptr);
  // A service the trade API does not know keeps an empty object: every look-up its default.
  CBrokerServiceInfo* unknown = GetBrokerServiceInfo("NONE");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(GetBrokerServiceInfo("NONE"), unknown);
  EXPECT_TRUE(unknown->GetMarkets().empty());
  EXPECT_EQ(unknown->GetViewSettingValue(12, 5), -1);
  // The other spelling gets an object of its own, so the two pointers differ.
  EXPECT_EQ(GetBrokerServiceInfo("brk") == info, false) << "service ids are case-sensitive";
  // Stopping destroys the object behind info, so the pointer is not used from here on.
  DealMgrStop();
  EXPECT_EQ(GetBrokerServiceInfo("BRK"), nullptr) << "no deal manager, no broker information";
  DealMgrStart();
  CBrokerServiceInfo* again = GetBrokerServiceInfo("BRK");
  ASSERT_NE(again, nullptr);
  // The contents are checked rather than the address, because a new object may be given the old
  // one's memory.
  EXPECT_EQ(again->GetMarkets().size(), 2u);
}

}  // namespace
