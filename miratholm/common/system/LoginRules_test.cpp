/*
 * Drives the login, run-mode and host-information rules with made-up answers. The fixture installs
 * host_ as the common host, and each test sets its fields before calling the free functions under
 * test, which take their input from it. The exchange ids are held as a loaded set, so a changed
 * exchAuth or mapping shows only after another LoadExchAuthList. The last two tests work without
 * the fixture, on a small quote source and on raw adapter bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/common/system/HostInfo.h"
#include "miratholm/common/system/RunModeRules.h"

namespace {

struct RulesHost : ICommonHost {
  BOOL HasApp() override { return app; }
  int GetRunMode() override { return mode; }
  CString GetLoginValue(const CString& name) override { return name == "EXCHAUTH" ? exchAuth : CString(); }
  BOOL GetLoginInfo(int item, LPCSTR key, char* buf, int size) override {
    // Testing with count first keeps mapping[key] from inserting an empty entry for an unknown
    // key.
    if (item != 28 || !mapping.count(key)) return FALSE;
    // size counts characters without the terminator here, so buf must have room for size + 1
    // bytes.
    snprintf(buf, size + 1, "%s", mapping[key].c_str());
    return TRUE;
  }
  int GetDisplayMode(CFrameMgr*) override { return displayMode; }
  BOOL HasMainStatusBar(CMainFrame*) override { return statusBar; }
  int GetActiveDesktopKind(CMainFrame*) override { return desktopKind; }

  BOOL app = TRUE;
  int mode = 1;
  CString exchAuth;
  std::map<std::string, std::string> mapping;
  int displayMode = 1;
  BOOL statusBar = TRUE;
  int desktopKind = 0;
};

class LoginRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCommonHost(&host_); }
  // Clears the pointer before host_ is destroyed with the fixture.
  void TearDown() override { SetCommonHost(nullptr); }
  RulesHost host_;
};

TEST_F(LoginRulesTest, AuthorisedExchangesFollowTheirMapping) {
  host_.exchAuth = "1,2,,12,";
  host_.mapping = {{"2", "7"}, {"12", "3"}};
  LoadExchAuthList();
  // Listed id 2 is refused because it has a mapping, 12 passes because it has one, and 1 passes
  // without. Neither the empty entries nor 12's mapped value 3 authorises an id.
  for (int id : {0, 1, 2, 3, 12}) EXPECT_EQ(IsExchAuthorized(id), id == 1 || id == 12) << id;

  // 12 without a mapping is left out; a mapping of "0" is no mapping.
  host_.exchAuth = "12,5";
  host_.mapping = {{"5", "0"}};
  LoadExchAuthList();
  EXPECT_FALSE(IsExchAuthorized(12));
  EXPECT_TRUE(IsExchAuthorized(5));
  EXPECT_FALSE(IsExchAuthorized(1)) << "the set is rebuilt, not added to";

  // The start value -1 tells two failures apart: an empty key leaves out alone, an unknown key
  // sets it to 0.
  int out = -1;
  EXPECT_FALSE(GetLoginInfoInt("", &out));
  EXPECT_EQ(out, -1);
  EXPECT_FALSE(GetLoginInfoInt("99", &out));
  EXPECT_EQ(out, 0);
  host_.mapping = {{"4", "123456789012345"}};
  EXPECT_TRUE(GetLoginInfoInt("4", &out));
  EXPECT_EQ(out, 2147483647) << "fifteen digits saturate";

  // Id 5 was authorised by the previous load, so its refusal proves that loading without a host
  // empties the set.
  SetCommonHost(nullptr);
  LoadExchAuthList();
  EXPECT_FALSE(IsExchAuthorized(5)) << "no login: nothing authorised";
}

TEST_F(LoginRulesTest, RunModeSwitches) {
  for (int mode = 0; mode <= 5; mode++) {
    host_.mode = mode;
    // Mode 4 separates the two rules: feature 14 is refused there while the report view is
    // allowed.
    EXPECT_EQ(IsFeatureAllowed(14), mode != 0 && mode != 4) << mode;
    EXPECT_TRUE(IsFeatureAllowed(13));
    EXPECT_EQ(IsReportRunMode(mode), mode == 1 || mode == 2 || mode == 4) << mode;
  }
  host_.app = FALSE;
  host_.mode = 0;
  EXPECT_TRUE(IsFeatureAllowed(14));
  EXPECT_TRUE(IsReportRunMode(0));
}

TEST_F(LoginRulesTest, CommandsOnDesktops) {
  // The rules only compare these pointers with null and pass them on, and RulesHost ignores them,
  // so neither is dereferenced.
  CMainFrame* frame = reinterpret_cast<CMainFrame*>(&host_);  // opaque to the rules
  CFrameMgr* mgr = reinterpret_cast<CFrameMgr*>(&host_);
  struct Case {
    UINT cmd;
    int kind, display;
    bool withMgr;
    BOOL allowed;
  } cases[] = {
      {6001, 2, 1, true, FALSE}, {6002, 3, 1, true, FALSE}, {6003, 3, 1, true, TRUE}, {6001, 1, 1, true, TRUE},
      {6001, 1, 2, true, FALSE}, {6113, 0, 2, true, FALSE}, {6132, 0, 1, true, TRUE}, {6200, 0, 2, true, TRUE},
      {6001, 1, 2, false, TRUE}, {6002, 2, 1, false, FALSE},
  };
  // The row with 6001, kind 1, display 2 and no manager is allowed because the display mode is
  // then not asked for; 6002 on kind 2 is refused even so.
  for (const Case& c : cases) {
    host_.desktopKind = c.kind;
    host_.displayMode = c.display;
    EXPECT_EQ(IsCommandAllowedOnDesktop(c.cmd, frame, c.withMgr ? mgr : nullptr), c.allowed) << c.cmd << " " << c.kind << " " << c.display;
  }
  // Kind 2 would refuse 6001, so the two answers below come from the missing frame and the missing
  // status bar alone.
  host_.desktopKind = 2;
  EXPECT_TRUE(IsCommandAllowedOnDesktop(6001, nullptr, mgr)) << "no frame";
  host_.statusBar = FALSE;
  EXPECT_TRUE(IsCommandAllowedOnDesktop(6001, frame, mgr)) << "no status bar";
}

// A quote source that knows two symbols and nothing else.
class TwoSymbols : public IQuoteDataSource {
 public:
  void SetSink(IQuoteDataSink*) override {}
  void GetClock(int32_t* date, int32_t* seconds) const override { *date = 20240102, *seconds = 32400; }
  void GetExchanges(std::vector<QuoteExchangeInfo>&) const override {}
  void GetSpreadTables(std::vector<QuoteSpreadTable>&) const override {}
  void GetSymbols(std::vector<QuoteSymbolInfo>& out) const override {
    QuoteSymbolInfo a;
    a.index = 0;
    a.id = "2330.TW";
    a.exchId = 5;
    QuoteSymbolInfo b = a;
    b.index = 1;
    b.id = "ODD.XX";
    b.exchId = 40;
    out = {a, b};
  }
  void GetGroups(std::vector<QuoteGroupInfo>&) const override {}
  void Subscribe(int, bool) override {}
  bool GetSnapshot(int, QuoteSnapshot&) const override { return false; }
  int GetTicks(int, int, std::vector<QuoteTick>&) const override { return 0; }
  int GetOddTicks(int, int, std::vector<QuoteTick>&) const override { return 0; }
  bool GetHistory(int, QuoteFreq, int32_t, int, std::vector<QuoteBar>&) const override { return false; }
  void GetNews(int32_t, std::vector<QuoteNews>&) const override {}
  bool GetNewsDetail(int32_t, std::string&) const override { return false; }
};

TEST(ExchAuth, SymbolExchangeFromTheQuoteLibrary) {
  EXPECT_EQ(GetSymbolExchangeId("2330.TW"), 0) << "no quote source";
  TwoSymbols source;
  ASSERT_TRUE(HalpSetDataSource(&source));
  EXPECT_EQ(GetSymbolExchangeId("2330.TW"), 5);
  EXPECT_EQ(GetSymbolExchangeId("ODD.XX"), 0) << "outside 0..35";
  EXPECT_EQ(GetSymbolExchangeId("NONE.TW"), 0);
  // source is a local, so the library is shut down while it still exists.
  HalpFini();
}

TEST(HostInfo, AdapterAddressTexts) {
  const BYTE addrs[][6] = {{0, 0, 0, 0, 0, 0}, {0x00, 0x1a, 0x2b, 0xff, 0x04, 0x5}, {0, 0, 0, 0, 0, 1}};
  CStringArray out;
  // The all-zero address is skipped, and the bytes become three-digit decimals: 0x1a gives 026 and
  // 0xff gives 255.
  EXPECT_EQ(AppendMacAddressTexts(addrs, 3, &out), 2);
  ASSERT_EQ(out.GetSize(), 2);
  EXPECT_EQ(out[0], CString("000-026-043-255-004-005"));
  EXPECT_EQ(out[1], CString("000-000-000-000-000-001"));

  CStringArray zeros;
  // With no usable address the list still gets one empty text, so the return value, not the list
  // size, gives the number found.
  EXPECT_EQ(AppendMacAddressTexts(addrs, 1, &zeros), 0);
  ASSERT_EQ(zeros.GetSize(), 1);
  EXPECT_TRUE(zeros[0].IsEmpty());

  // This machine: every listed text has the six-number form, and the count says how many.
  CStringArray mine;
  int n = GetMacAddressList(&mine);
  ASSERT_GE(mine.GetSize(), 1);
  if (n > 0) {
    ASSERT_EQ(mine.GetSize(), n);
    // Six numbers of three digits and five dashes make 23 characters.
    for (INT_PTR i = 0; i < mine.GetSize(); i++) EXPECT_EQ(mine[i].GetLength(), 23);
  }
  EXPECT_EQ(GetOsVersionClass(), 0) << "the platform reports 6.1";
}

}  // namespace
