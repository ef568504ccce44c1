#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"

namespace {

// The quote library with a listed stock, an emerging stock, a Hong Kong stock and a future.
class TradePriceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tsmc_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.AddSymbol("6610.TWE", "EMG", QUOTE_EXCH_EMERGING, QUOTE_TYPE_EMERGING, 1, 3000);
    src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 40000);
    src_.AddSymbol("FITXA7.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2001000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_TRUE(key_.Setup("2330.TW", 0, nullptr, "", 1, false));
  }
  void TearDown() override {
    HalpFini();
    goxStockFini();
  }
  CHalpTestSource src_;
  int tsmc_ = 0;
  CStockKey key_;
};

// The trade-service library's pages turn lots into shares by what the trade manager answers:
// its own unit of the product first, then the symbol table's board lot, then the library's 1000.
TEST_F(TradePriceTest, TheLotSizesTheTradeServiceLibraryAsksFor) {
  src_.Info(src_.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 6250)).lotSize = 400;
  src_.Info(tsmc_).lotSize = 500;
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  CDealMgr* mgr = DealMgrStart();
  mgr->SetProdLotSize("2317", 2000);
  IYorvLotSize* lots = mgr->GetLotSizeIF();
  ASSERT_NE(lots, nullptr);
  const struct {
    const char* symbol;
    int lot;
  } cases[] = {
      {"2317", 2000},     // the trade manager's own unit, whatever the table says
      {"2330", 500},      // a code of the default market: the table's board lot
      {"0005.hk", 400},   // another market's lot
      {"9999", 1000},     // no unit anywhere: the library's own
      {"", 1000},
      {nullptr, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(lots->GetLotSize(c.symbol, nullptr), c.lot) << (c.symbol ? c.symbol : "(null)");
  DealMgrStop();
}

TEST_F(TradePriceTest, NearestPriceLimitsAndBase) {
  EXPECT_EQ(100, CStockMgr2::GetDecimalBase(&key_, 0));
  EXPECT_EQ(1, CStockMgr2::GetDecimalBase(nullptr, 0));  // a safe divisor without a key
  // Quote units (hundredths) on the Taiwan ladder: 0.05 from 10, 0.1 from 50, 0.5 from 100.
  const struct {
    int in, nearest;
  } cases[] = {
      {58540, 58500}, {58560, 58600}, {58550, 58500},  // a tie goes to the lower price
      {1003, 1005},   {4997, 4995},   {5007, 5010},    // across the step at 50.00
      {58500, 58500},
  };
  for (const auto& c : cases) EXPECT_EQ(c.nearest, CStockMgr2::FindNearestPrice(c.in, &key_)) << c.in;
  EXPECT_EQ(1234, CStockMgr2::FindNearestPrice(1234, nullptr));

  int up = 0, down = 0;
  ASSERT_TRUE(CStockMgr2::GetProdUpDowmLimit(&key_, &up, &down));
  EXPECT_EQ(64350, up);
  EXPECT_EQ(52650, down);
  EXPECT_EQ(64350, CStockMgr2::ClampToLimits(70000, &key_));
  EXPECT_EQ(52650, CStockMgr2::ClampToLimits(100, &key_));
  EXPECT_EQ(60000, CStockMgr2::ClampToLimits(60000, &key_));
  EXPECT_FALSE(CStockMgr2::GetProdUpDowmLimit(nullptr, &up, &down));
}

TEST_F(TradePriceTest, PriceNowIsTheLastDealElseTheReference) {
  CString text;
  key_.UpdateQuote();
  EXPECT_DOUBLE_EQ(585.0, CStockMgr2::GetPriceNow(&key_, &text, "--"));
  EXPECT_STREQ("585.00", text.GetString());
  src_.Deal(tsmc_, 90100, 59000, 3);
  key_.UpdateQuote();
  EXPECT_DOUBLE_EQ(590.0, CStockMgr2::GetPriceNow(&key_, &text, "--"));
  EXPECT_STREQ("590.00", text.GetString());
  EXPECT_DOUBLE_EQ(0.0, CStockMgr2::GetPriceNow(nullptr, &text, "--"));
  EXPECT_STREQ("--", text.GetString());
}

TEST_F(TradePriceTest, ConvertSymbolFindsTheQuoteSymbolOfEachMarket) {
  const struct {
    const char* id;
    int dealType;
    BOOL found;
    const char* symbol;
    const char* name;
  } cases[] = {
      {"2330", 0, TRUE, "2330.TW", "TSMC"},      {"6610", 5, TRUE, "6610.TWE", "EMG"},
      {"0700", 4, TRUE, "0700.hk", "TENCENT"},   {"TXFA7", 1, TRUE, "FITXA7.TF", "TXF"},
      {"2330.TW", 1, TRUE, "2330.TW", "TSMC"},   {"9999", 0, FALSE, "9999", ""},
      {"2330", 1, FALSE, "2330", ""},            {"2330;rm", 0, FALSE, "2330;rm", ""},
  };
  for (const auto& c : cases) {
    CString symbol, name;
    EXPECT_EQ(c.found, COrderUtil::ConvertSymbol(c.id, c.dealType, &symbol, &name)) << c.id;
    EXPECT_STREQ(c.symbol, symbol.GetString()) << c.id;
    EXPECT_STREQ(c.name, name.GetString()) << c.id;
  }
}

TEST(TradeOrderRules, UnitsMaximaSymbolsAndTradeTypes) {
  const struct {
    int dealType, tt, unitType, maxVol;
  } kinds[] = {
      {0, 0, 0, 499}, {0, 2, 0, 499}, {0, 1, 1, 999}, {0, 11, 1, 999}, {5, 9, 0, 499000},
      {1, 0, 0, 100}, {6, 8, 0, 100}, {2, 0, 0, 200}, {3, 10, 0, 200}, {4, 100, 0, 9999},
  };
  for (const auto& k : kinds) {
    COrder o;
    o.DealType = k.dealType;
    o.TT = k.tt;
    EXPECT_EQ(k.unitType, o.GetVolUnitType()) << k.dealType << "/" << k.tt;
    EXPECT_EQ(k.maxVol, o.GetMaxVol(nullptr)) << k.dealType << "/" << k.tt;
  }
  const struct {
    const char* symbol;
    BOOL valid;
  } symbols[] = {{"2330", TRUE},  {"TXO17000A7", TRUE}, {"FITX*1.TF", TRUE}, {"", FALSE},
                 {"--", FALSE},   {"23 30", FALSE},     {"2330'--", FALSE},  {"123456789012345678901", FALSE}};
  for (const auto& s : symbols) EXPECT_EQ(s.valid, COrderUtil::IsValidSymbol(s.symbol)) << s.symbol;
  COrder pair;
  pair.DealType = 6;
  pair.ProdID = "TXFA7";
  EXPECT_FALSE(pair.IsValidSymbol());  // a two-leg order needs its second leg
  pair.ProdID2 = "TXFB7";
  EXPECT_TRUE(pair.IsValidSymbol());

  const struct {
    int tt;
    YorvP_TTType type;
  } types[] = {{0, YORVP_TT_NORMAL}, {1, YORVP_TT_ODD},       {2, YORVP_TT_FIXED},  {9, YORVP_TT_EMERGING},
               {11, YORVP_TT_ODD_INTRADAY}, {150, YORVP_TT_NORMAL}, {7, YORVP_TT_UNKNOWN}, {199, YORVP_TT_UNKNOWN}};
  for (const auto& t : types) EXPECT_EQ(t.type, COrderUtil::Transform(t.tt)) << t.tt;

  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), CDealMgr::GetOffSetAry(1));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), CDealMgr::GetOffSetAry(2));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), CDealMgr::GetOffSetAry(6));
  EXPECT_TRUE(CDealMgr::GetOffSetAry(0).empty());
  EXPECT_TRUE(CDealMgr::GetOffSetAry(4).empty());
}

// A request whose cancel and references are counted.
class CountedRequest final : public ITSRequest {
 public:
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  void GetIds(int*, int*) override {}
  int AddAccount(const YorvP_ACCOUNT_INFO*) override { return 0; }
  void SetCASign(LPCSTR, LPCSTR, LPCSTR, LPCSTR, LPCSTR) override {}
  int Start(const YorvP_NOTIFY*) override { return 0; }
  int Call(CRequestNotify*) override { return 0; }
  int CallNoWait() override { return 0; }
  BOOL IsRunning() override { return TRUE; }
  void Cancel() override { ++cancels; }
  BOOL GetResult(ITSResult**) override { return FALSE; }
  CString GetName() override { return "counted"; }
  BOOL SignWith(ICAPlugin*, LPCSTR, LPCSTR, LPCSTR) override { return FALSE; }
  CString GetErrorText() override { return ""; }
  ULONG refs = 1;
  int cancels = 0;
};

// Two services of one service file: BRK, whose ServiceInfo names the order forms' settings and
// a unit converter, and PLAIN, which names none.
class TradeServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
    out << "<TradeServices><Service TSID='BRK' Name='Broker'><ServiceInfo>"
           "<TradeConfig Credit='2' HKOrderTypes='3' HKPriceKinds='1' Switch='0'/>"
           "<TradeUnit Symbol='6610' Unit='1000' Small='股' Big='張'/><TradeUnit Unit='5'/>"
           "<ReportBranch BID='B01' RBID='R901'/><ReportBranch BID='B02'/>"
           "<Config Name='TradeBarSeq'>6, 0,9,x,1,0,7</Config><Config Name='TradeExe'> Trader.exe </Config>"
           "<Message Id='10011' Name='TT11Hint' Text='Odd lots match every minute'/>"
           "</ServiceInfo></Service><Service TSID='PLAIN' Name='Plain'/></TradeServices>";
    out.close();
    ASSERT_TRUE(YorvPInit(nullptr, "TradeSvc.xml", 1));
    mgr_ = DealMgrStart();
    mgr_->SetActServiceTSID("BRK");
    ITSObject* ts = YorvPGetTSObject("BRK");
    ASSERT_NE(ts, nullptr);
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    a.Credit = 1;
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A123");
    YorvCopyField(a.TradeKey, sizeof a.TradeKey, "K1");
    YorvCopyField(a.Password, sizeof a.Password, "secret-pw");
    ts->AddAccount(&a);
    YorvP_ACCOUNT_INFO f{};
    f.Type = 2;
    YorvCopyField(f.TradeID, sizeof f.TradeID, "F01-A123");
    YorvCopyField(f.AccText, sizeof f.AccText, "Futures A123");
    ts->AddAccount(&f);
    ts->Release();
  }
  void TearDown() override {
    DealMgrStop();
    YorvPFini();
  }
  CDealMgr* mgr_ = nullptr;
};

TEST_F(TradeServiceTest, AccountsStateAndLastChoices) {
  auto service = mgr_->GetTradeService();
  ASSERT_NE(service, nullptr);
  EXPECT_STREQ("BRK", service->TSID.GetString());
  ASSERT_EQ(2, service->GetAccCount());
  EXPECT_EQ(1, service->Accounts[0].Kind);
  EXPECT_STREQ("B01-A123", service->Accounts[0].ID.GetString());
  EXPECT_STREQ("K1", service->Accounts[0].Key.GetString());
  EXPECT_STREQ("B01-A123", service->Accounts[0].Text.GetString());  // no text of its own
  EXPECT_STREQ("Futures A123", service->Accounts[1].Text.GetString());
  EXPECT_EQ(1, service->AccCreditType("B01-A123"));
  EXPECT_EQ(0, service->AccCreditType("F01-A123"));
  EXPECT_EQ(-1, service->AccCreditType("B01-NONE"));
  EXPECT_EQ(0, mgr_->GetTradeService("PLAIN")->GetAccCount());
  EXPECT_EQ(nullptr, mgr_->GetTradeService("NONE"));

  EXPECT_EQ(0, mgr_->TradeConnState());
  ITSObject* ts = YorvPGetTSObject("BRK");
  ts->SetState(2);
  ts->Release();
  EXPECT_EQ(2, mgr_->TradeConnState("BRK"));
  EXPECT_EQ(0, mgr_->TradeConnState("PLAIN"));
  EXPECT_EQ(0, mgr_->TradeConnState("NONE"));

  mgr_->strViewAccLastTradeIDFutOpt = "F01-A123";
  EXPECT_STREQ("F01-A123", DealMgr()->strViewAccLastTradeIDFutOpt.GetString());
  EXPECT_TRUE(DealMgr()->strAccLastTradeID.IsEmpty());
}

// A branch's report branch id from the active service's table; none for a branch it does not
// list, an entry without an id, or a service without a table.
TEST_F(TradeServiceTest, ReportBranchIdsComeFromTheServiceTable) {
  const struct {
    const char* service;
    const char* bid;
    bool found;
    const char* rbid;
  } cases[] = {{"BRK", "B01", true, "R901"}, {"BRK", "b01", true, "R901"}, {"BRK", "B02", false, "keep"},
               {"BRK", "B03", false, "keep"}, {"BRK", "", false, "keep"},      {"PLAIN", "B01", false, "keep"}};
  for (const auto& c : cases) {
    mgr_->SetActServiceTSID(c.service);
    CString out = "keep";
    EXPECT_EQ(c.found, mgr_->BID2RBID(c.bid, out) != FALSE) << c.service << " " << c.bid;
    EXPECT_STREQ(c.rbid, out.GetString()) << c.service << " " << c.bid;
  }
}

TEST_F(TradeServiceTest, ConfigurationCreditModeAndUnitConverters) {
  ITSConfig* config = mgr_->GetConfigObject();
  ASSERT_NE(config, nullptr);
  int block[4] = {9, 9, 9, 9};
  ASSERT_TRUE(config->GetCreditSetting(block));
  EXPECT_EQ(2, block[1]);
  ASSERT_TRUE(config->GetHKOptionSetting(block));
  EXPECT_EQ(3, block[1]);
  EXPECT_EQ(1, block[2]);
  EXPECT_EQ(0, config->GetSwitch()) << "the service turns its trade switch off";
  config->Release();
  EXPECT_EQ(2, mgr_->GetCreditType());

  ITSConfig* plain = mgr_->GetConfigObject("PLAIN");
  ASSERT_NE(plain, nullptr);
  int none[4] = {9, 9, 9, 9};
  EXPECT_FALSE(plain->GetHKOptionSetting(none));
  EXPECT_EQ(0, none[2]);
  EXPECT_EQ(1, plain->GetSwitch()) << "a service that names no switch has it on";
  plain->Release();
  EXPECT_EQ(nullptr, mgr_->GetConfigObject("NONE"));

  const CTradeUnitConverter* unit = mgr_->GetTradeUnitConverter("6610");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit, mgr_->GetTradeUnitConverter("6610"));  // read once, kept
  EXPECT_STREQ(Utf8ToAcp("股").c_str(), unit->GetQuerySmallUnit().GetString());
  EXPECT_STREQ(Utf8ToAcp("張").c_str(), unit->GetQueryBigUnit().GetString());
  EXPECT_EQ(3, unit->ToBig(3500));
  EXPECT_EQ(2000, unit->ToSmall(2));
  EXPECT_EQ(nullptr, mgr_->GetTradeUnitConverter("2330"));
  EXPECT_EQ(nullptr, mgr_->GetTradeUnitConverter(""));

  mgr_->SetActServiceTSID("PLAIN");
  EXPECT_EQ(0, mgr_->GetCreditType());
  EXPECT_EQ(nullptr, mgr_->GetTradeUnitConverter("6610"));  // the active service's converters only
}

// The trade bar's kinds in the service's order (unknown and repeated kinds left out); none for a
// service without an order. The odd-lot hint shows once per service, never for one without it.
TEST_F(TradeServiceTest, TheTradeBarOrderAndTheOddLotHintComeFromTheService) {
  std::vector<int> seq{99};
  EXPECT_EQ(mgr_->GetTradeBarSeq("BRK", &seq), 4);
  EXPECT_EQ(seq, (std::vector<int>{6, 0, 1, 7}));
  EXPECT_EQ(mgr_->GetTradeBarSeq("PLAIN", &seq), 0);
  EXPECT_TRUE(seq.empty());
  EXPECT_EQ(mgr_->GetTradeBarSeq("BRK", nullptr), 0);
  EXPECT_TRUE(mgr_->ShowTT11Hint(nullptr));
  EXPECT_FALSE(mgr_->ShowTT11Hint(nullptr)) << "once per service";
  mgr_->SetActServiceTSID("PLAIN");
  EXPECT_FALSE(mgr_->ShowTT11Hint(nullptr)) << "a service without the hint";
}

TEST_F(TradeServiceTest, CancelRequestCancelsEveryTrackedRequestOnce) {
  CountedRequest a, b;
  mgr_->TrackRequest(&a);
  mgr_->TrackRequest(&a);  // tracked once
  mgr_->TrackRequest(&b);
  EXPECT_EQ(2u, a.refs);
  mgr_->UntrackRequest(&b);  // ended before the switch
  EXPECT_EQ(1u, b.refs);
  EXPECT_EQ(1, mgr_->CancelRequest());
  EXPECT_EQ(1, a.cancels);
  EXPECT_EQ(0, b.cancels);
  EXPECT_EQ(1u, a.refs);
  EXPECT_EQ(0, mgr_->CancelRequest());
  mgr_->UntrackRequest(&a);  // its end after the cancel changes nothing
  EXPECT_EQ(1u, a.refs);
}

}  // namespace

// A service's kinds are those its service type names and every kind of its accounts (BRK: a
// stock and a futures account); the accounts' kinds are theirs alone.
TEST_F(TradeServiceTest, TheServiceTradesItsTypesKindsAndItsAccountsKinds) {
  constexpr DWORD kStock = 0x01 | 0x20 | 0x80, kFutures = 0x02 | 0x04 | 0x08;
  YorvSetTSServiceType("PLAIN", 0x10 | 0x01);
  const struct {
    const char* service;
    DWORD supported, accounts;
  } cases[] = {{"BRK", 0x01 | kStock | kFutures, kStock | kFutures},
               {nullptr, 0x01 | kStock | kFutures, kStock | kFutures},  // the active one
               {"PLAIN", 0x11, 0},                                       // foreign stocks but no account
               {"NONE", 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.supported, mgr_->GetSupportTrade(c.service)) << (c.service ? c.service : "active");
    EXPECT_EQ(c.accounts, mgr_->GetAccountSupportTrade(c.service)) << (c.service ? c.service : "active");
  }
  EXPECT_EQ(kStock | kFutures, mgr_->GetAccountSupportTrade());
  ITSObject* ts = YorvPGetTSObject("PLAIN");
  YorvP_ACCOUNT_INFO h{};
  h.Type = 3;
  YorvCopyField(h.TradeID, sizeof h.TradeID, "H01-A123");
  ts->AddAccount(&h);
  ts->Release();
  EXPECT_EQ(0x11u, mgr_->GetSupportTrade("PLAIN"));
  EXPECT_EQ(0x10u, mgr_->GetAccountSupportTrade("PLAIN"));
}

// The symbol types a service trades follow its accounts' markets (BRK has a stock and a futures
// account); the trade program is the active service's, never a path out of the program's folder;
// a command's side passes as it is, anything but a buy or a sell as no side.
TEST_F(TradeServiceTest, TheHandOffAsksTheServicesMarketsSidesAndTradeProgram) {
  const struct {
    const char* service;
    int type;
    bool traded;
  } cases[] = {{"BRK", 1, true},   {"BRK", 12, true},  {"BRK", 6, true},    {"BRK", 9, true},  {"BRK", 16, false},
               {"BRK", 3, false},  {"PLAIN", 1, false}, {"NONE", 1, false}, {nullptr, 6, true}};
  for (const auto& c : cases)
    EXPECT_EQ(c.traded, mgr_->IsSupportedTradeSymbolType(c.service, c.type) != FALSE)
        << (c.service ? c.service : "active") << " " << c.type;
  EXPECT_STREQ("Trader.exe", mgr_->GetTradeExe().GetString());
  mgr_->SetActServiceTSID("PLAIN");
  EXPECT_TRUE(mgr_->GetTradeExe().IsEmpty());
  for (const auto& [side, taken] : std::vector<std::pair<int, int>>{{'B', 'B'}, {'S', 'S'}, {'N', 'N'}, {0, 'N'}, {'x', 'N'}})
    EXPECT_EQ(taken, COrderUtil::GetTradeSetBS(0, side)) << side;
}
