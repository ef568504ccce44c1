#include "miratholm/common/text/SymbolNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CFrameWnd.h"

// The login library's item 28 answers for the test: exchange id -> text.
namespace {
void SetLoginMappings(std::initializer_list<std::pair<const char*, const char*>> answers) {
  // Answers persist between calls, so the known keys are reset before the new ones are set. A test
  // that uses another exchange id must add it to this list, or its answer will leak into later
  // tests.
  for (const char* key : {"8", "9", "10"}) VornSetLoginInfo(28, nullptr, key);
  for (const auto& a : answers) VornSetLoginInfo(28, a.second, a.first);
}
}  // namespace

namespace {

// A stock manager that knows a few names and shows ids without the default ".TW".
class FakeStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  int LookUpSymbolGetString(int field, const CString& symbol, const CString& second, CString& out) override {
    if (field != 2) return 0;
    // The exchange takes part in the match: "2330.TW" with "HK" falls through to 0, which drives
    // the unknown-symbol path in FormatSymbolName.
    if (symbol == "2330.TW" && (second.IsEmpty() || second == "TW")) out = "TSMC";
    else if (symbol == "2330X.TW") out.Empty();  // known, without a name
    else return 0;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    // "2330.TW" has 7 characters, so the first 4 are kept and "2330" is returned; ids without the
    // suffix pass unchanged.
    if (out->Right(3) == ".TW") *out = out->Left(out->GetLength() - 3);
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

class SymbolNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { g_pStockMgr = &mgr_; }
  void TearDown() override {
    // mgr_ dies with the fixture, so the global pointer must not outlive it.
    g_pStockMgr = nullptr;
    CStockKey::FreeInfoData();
    SetLoginMappings({});
  }
  static void AddRow(int type, std::initializer_list<const char*> cols) {
    // Runs once per row, also for a table that already exists. The label test needs earlier rows
    // to survive this, since it still finds A1 after B2 has been added.
    CStockKey::AddInfoData(type);
    CStringArray* row = new CStringArray;
    for (const char* c : cols) row->Add(c);
    // The table takes the raw pointer and nothing here deletes the row; TearDown releases the
    // tables through FreeInfoData.
    CStockKey::GetInfoArray(type)->Add(row);
  }
  FakeStockMgr mgr_;
};

TEST_F(SymbolNamesTest, FormatSymbolName) {
  struct Case {
    const char* symbol;
    const char* exchange;
    BOOL withCode;
    const char* text;
  } cases[] = {
      {"2330.TW", "", FALSE, "TSMC"},          {"2330.TW", "", TRUE, "TSMC(2330)"},
      {"2330X.TW", "", TRUE, "2330X(2330X)"},  {"9999.TW", "", TRUE, "9999.TW"},  // unknown: the symbol
      {"2330.TW", "HK", FALSE, "2330.TW"},
  };
  for (const Case& c : cases) {
    // The old text shows that each path overwrites out rather than leaving or appending to it.
    CString out = "stale";
    FormatSymbolName(&out, c.symbol, c.exchange, c.withCode);
    EXPECT_STREQ(c.text, out) << c.symbol << " " << c.withCode;
  }
  // Without a manager the function must fall back to the symbol, even though a code was asked for.
  g_pStockMgr = nullptr;
  CString out;
  FormatSymbolName(&out, "2330.TW", "", TRUE);
  EXPECT_STREQ("2330.TW", out);
}

TEST_F(SymbolNamesTest, InfoTableLabels) {
  // Row order matters: A1 and C3 come first in their tables, and the GetInfoItemText checks below
  // expect exactly those codes.
  AddRow(10, {"P", "x", "A1", "Alpha"});
  AddRow(10, {"P", "x", "B2"});  // no label column
  AddRow(8, {"Pre-", "x", "C3", "Gamma"});
  AddRow(8, {"Pre-", "x", "D4"});
  struct Case {
    const char* code;
    int type;
    const char* label;
  } cases[] = {
      {"A1", 10, "Alpha"},  {"B2", 10, "Undefined"}, {"ZZ", 10, ""},
      {"C3", 8, "Pre-Gamma"}, {"D4", 8, "Pre-Undefined"},
      {"A1", 38, "A1"},     // a type without labels: the code itself
      {"A1", 11, "A1"},     // a table the library does not have: the code itself
  };
  for (const Case& c : cases) {
    CString out = "stale";
    GetInfoItemLabel(&out, c.code, c.type);
    EXPECT_STREQ(c.label, out) << c.code << " " << c.type;
  }
  CString out;
  GetInfoItemLabel8(&out, "C3");
  EXPECT_STREQ("Pre-Gamma", out);
  GetInfoItemText(&out, 10);
  EXPECT_STREQ("A1", out);
  GetInfoItemText8(&out);
  EXPECT_STREQ("C3", out);
  // out still holds "C3" here, so the empty result proves that a missing table clears it.
  GetInfoItemText(&out, 11);
  EXPECT_TRUE(out.IsEmpty());
  GetInfoItemText(&out, 38);
  EXPECT_TRUE(out.IsEmpty());
  // With the tables gone, the label falls back to the code, where the same call gave "Pre-Gamma"
  // before.
  CStockKey::FreeInfoData();
  GetInfoItemLabel8(&out, "C3");
  EXPECT_STREQ("C3", out);
}

TEST_F(SymbolNamesTest, ExchangeLoginMark) {
  SetLoginMappings({{"8", "68"}, {"9", "69"}, {"10", "68"}});
  EXPECT_TRUE(HasExchangeLoginMark(8));
  EXPECT_TRUE(HasExchangeLoginMark(9));
  EXPECT_FALSE(HasExchangeLoginMark(10));  // only exchanges 8 and 9 have a mark
  // Exchange 8 gets the value that belongs to 9, and exchange 9 an empty answer; both must count
  // as unmarked.
  SetLoginMappings({{"8", "69"}, {"9", ""}});
  EXPECT_FALSE(HasExchangeLoginMark(8));
  EXPECT_FALSE(HasExchangeLoginMark(9));
  SetLoginMappings({});
  EXPECT_FALSE(HasExchangeLoginMark(8));
}

}  // namespace

namespace {
// Both answers are set by the test and the arguments are ignored, which is why a null window is
// enough below.
struct FrameHost : IPaintHost {
  CFrameWnd frame;
  bool hasFrame = false;
  BOOL fullScreen = FALSE;
  CFrameWnd* FindOwnerFrame(CWnd*) override { return hasFrame ? &frame : nullptr; }
  BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return fullScreen; }
};
}  // namespace

TEST(MoreMark, ShownInAFrameThatIsNotFullScreenWithoutToolbar) {
  FrameHost host;
  SetPaintHost(&host);
  // The cases cover no frame, an ordinary frame and a full-screen frame without toolbar; only the
  // middle one shows the mark.
  struct {
    bool frame;
    BOOL fullScreen;
    const char* mark;
  } cases[] = {{false, FALSE, ""}, {true, FALSE, ">>"}, {true, TRUE, ""}};
  for (const auto& c : cases) {
    host.hasFrame = c.frame;
    host.fullScreen = c.fullScreen;
    CString out = "x";
    GetMoreMarkText(&out, nullptr);
    EXPECT_STREQ(out, c.mark) << c.frame << c.fullScreen;
  }
  // host is a local object, so it is unregistered before it goes out of scope.
  SetPaintHost(nullptr);
}
