// Benchmarks, relations and extended attributes read from the table and groups of a small
// market, and the reload calls' notifications.
#include "clientlibs/HalpProxy/HalpRelation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/win32/codepage.h"

namespace {

// Both lists grow together, one entry in each per notification, so entry i of one belongs to entry
// i of the other. They stand outside the fixture because a window procedure is a plain function
// with no access to it.
std::vector<int> g_kinds;
std::vector<std::string> g_symbols;

// Records what the library sends to the test's window.
LRESULT CALLBACK RecordProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY) {
    g_kinds.push_back(static_cast<int>(wp));
    // lParam is read as a symbol's text for these two kinds only; another kind adds an empty
    // string, which keeps the two lists in step. The text is copied here, while the message is
    // being handled.
    g_symbols.push_back(wp == HALPS_SUNRISE || wp == HALPS_TICKRESET ? reinterpret_cast<const char*>(lp) : "");
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Gives each test a fresh market of eight symbols installed as the library's data source. The
// tests' expected lists depend on the ids, types, groups and order set up here, so a symbol added
// or moved can change several of them.
class HalpRelationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0 2330.TW, 1 2317.TW (industry 24 both), 2 6488.TWO, 3 TSE.TW, 4 OTC.TW, 5 FITX*1.TF on
    // TSE.TW, 6 a warrant on 2330.TW, 7 a TXO option on TSE.TW.
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src.AddSymbol("6488.TWO", "GW", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    // The last two texts are the underlying and the related symbol. The index names only a related
    // symbol, so it answers relation 7 but has no benchmark; the future below names the index as
    // both and answers relations 1 and 7.
    src.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000, "", "FITX*1.TF");
    src.AddSymbol("OTC.TW", "OTC", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 20000);
    src.AddSymbol("FITX*1.TF", "TX near", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000, "TSE.TW", "TSE.TW");
    src.AddSymbol("03001X.TW", "Warrant", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_WARRANT, 100, "2330.TW");
    src.AddSymbol("TXO20000L5.TF", "Call", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 1000, "TSE.TW");
    // The shared industry makes these two each other's answer to relation 5; 6488.TWO is given
    // none here and gets an empty list.
    src.Info(0).industry = src.Info(1).industry = "24";
    src.Info(3).extAttrs[12] = "V1=2330.TW,2317.TW;V2=x";
    // 203 characters with the "V1=" in front, more than the 128 bytes of HalpExtendAttr's text, to
    // exercise the cut.
    src.Info(4).extAttrs[12] = "V1=" + std::string(200, 'A');
    src.Info(1).extAttrs[191] = "半導體業";  // the source's texts are UTF-8
    // The OTC index also counts 2330.TW here, so the stock's own market's index must come first.
    src.SetGroups({{4, "OTC.TW", "OTC", {2, 0}}, {4, "TSE.TW", "TAIEX", {0, 1}}});
    // A fatal failure here makes the test framework skip the test's body, so no test runs without
    // its source.
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  // Runs before the fixture's members are destroyed, so the library is shut down while src, whose
  // address it was given, still exists.
  void TearDown() override { HalpFini(); }

  // Asks for a relation in both forms, checks that they agree and returns the ids. The outputs
  // start as null and 0, so a refused relation gives an empty list, and delete[] on a null pointer
  // does nothing.
  static std::vector<std::string> Relation(const char* symbol, int relation, BOOL* ok = nullptr) {
    std::vector<std::string> out;
    HHALPSYMBOL h = HalpGetSymbol(symbol);
    SymbolInfo* recs = nullptr;
    int n = 0;
    BOOL r = HalpGetSymbolRelation(h, relation, &recs, &n);
    if (ok) *ok = r;
    for (int i = 0; i < n; i++) out.push_back(recs[i].szSymbol);
    // The id form answers the same symbols.
    char* ids = nullptr;
    int m = 0;
    EXPECT_EQ(r, HalpGetSymbolRelationID(h, relation, &ids, &m));
    EXPECT_EQ(n, m);
    // Bounded by both counts, because a failed EXPECT_EQ above does not stop the function and the
    // shorter list must not be overrun.
    for (int i = 0; i < m && i < n; i++) {
      // The field has no terminator, so its length is passed explicitly. "2330.TW" comes with 12
      // blanks after it: the last non-blank is at 6, and substr keeps 7 characters. An all-blank
      // field would give npos + 1, which is 0, and so an empty id.
      std::string id(ids + i * HALP_RELATION_ID_SIZE, HALP_RELATION_ID_SIZE);
      EXPECT_EQ(out[i], id.substr(0, id.find_last_not_of(' ') + 1));
    }
    delete[] ids;
    delete[] recs;
    HalpReleaseSymbol(h);
    return out;
  }

  CHalpTestSource src;
};

using V = std::vector<std::string>;

// The warrant is looked up in lower case on purpose, to cover the case-blind search. An empty
// answer still has to return TRUE.
TEST_F(HalpRelationTest, RelationsFollowTheTableAndGroups) {
  struct Case {
    const char* symbol;
    int relation;
    V want;
  } cases[] = {
      {"FITX*1.TF", 1, {"TSE.TW"}},   {"03001x.tw", 1, {"2330.TW"}}, {"2330.TW", 1, {}},
      {"2330.TW", 2, {"03001X.TW"}},  {"TSE.TW", 3, {"FITX*1.TF"}},  {"TSE.TW", 4, {"TXO20000L5.TF"}},
      {"2330.TW", 5, {"2317.TW"}},    {"6488.TWO", 5, {}},           {"2330.TW", 6, {"TSE.TW", "OTC.TW"}},
      {"TSE.TW", 7, {"FITX*1.TF"}},   {"FITX*1.TF", 7, {"TSE.TW"}},  {"2317.TW", 7, {}},
  };
  for (const Case& c : cases) {
    BOOL ok = FALSE;
    EXPECT_EQ(c.want, Relation(c.symbol, c.relation, &ok)) << c.symbol << " " << c.relation;
    EXPECT_TRUE(ok);
  }
  // The values just outside the range on either side. They must be refused, unlike a valid
  // relation that merely has no symbols.
  for (int bad : {0, 8}) {
    BOOL ok = TRUE;
    EXPECT_TRUE(Relation("2330.TW", bad, &ok).empty());
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(nullptr, HalpGetSymbol("9999.TW"));
  EXPECT_EQ(nullptr, HalpGetSymbol(""));
}

// The order of the wanted lists matters: 2330.TW is in both index groups, and the index of its own
// market has to come first and carry the tag 1.
TEST_F(HalpRelationTest, BenchmarksAreTheIndicesOfAStockOrTheUnderlyingOfADerivative) {
  struct Case {
    const char* symbol;
    V want;
  } cases[] = {{"2330.TW", {"TSE.TW", "OTC.TW"}}, {"FITX*1.TF", {"TSE.TW"}}, {"TSE.TW", {}}, {"6488.TWO", {"OTC.TW"}}};
  for (const Case& c : cases) {
    HHALPSYMBOL h = HalpGetSymbol(c.symbol);
    HalpBenchmarkRecord* recs = nullptr;
    int n = -1;
    EXPECT_TRUE(HalpGetSymbolBenchmark(h, &recs, &n));
    V got;
    for (int i = 0; i < n; i++) {
      got.push_back(recs[i].info.szSymbol);
      EXPECT_EQ(i == 0 ? 1 : 0, recs[i].nTag) << c.symbol << " " << i;  // the first one shown
    }
    EXPECT_EQ(c.want, got) << c.symbol;
    delete[] recs;
    HalpReleaseSymbol(h);
  }
  HalpBenchmarkRecord* recs = nullptr;
  int n = 0;
  EXPECT_FALSE(HalpGetSymbolBenchmark(nullptr, &recs, &n));
}

TEST_F(HalpRelationTest, ExtendAttrsAnswerEveryKnownSymbolAndReloadsNotifyHeldOnes) {
  HalpExtendAttr* recs = nullptr;
  int n = 0;
  // Three names give two records: the unknown one is dropped without leaving a gap, so recs[1] is
  // TSE.TW. The blank after the comma is part of the test.
  ASSERT_TRUE(HalpGetExtendAttr("2330.TW, 9999.TW,TSE.TW", 11, &recs, &n));
  ASSERT_EQ(2, n);
  EXPECT_EQ(11, recs[0].nField);
  // TSE.TW has a text for field 12 only, so field 11 gives a record with an empty text, not a
  // missing record.
  EXPECT_STREQ("", recs[1].szText);
  delete[] recs;
  // The market's own attribute text, as it gives it; one too long for the record is cut.
  ASSERT_TRUE(HalpGetExtendAttr("2330.TW,TSE.TW,OTC.TW", 12, &recs, &n));
  ASSERT_EQ(3, n);
  EXPECT_STREQ("", recs[0].szText);
  EXPECT_STREQ("V1=2330.TW,2317.TW;V2=x", recs[1].szText);
  // The 203 characters are cut to 127, which leaves the last of the 128 bytes for the terminator.
  EXPECT_EQ(127u, std::strlen(recs[2].szText));
  delete[] recs;
  EXPECT_FALSE(HalpGetExtendAttr("9999.TW", 11, &recs, &n));
  // A text attribute comes in the program's code page, as the names do.
  ASSERT_TRUE(HalpGetExtendAttr("2317.TW", 191, &recs, &n));
  ASSERT_EQ(1, n);
  EXPECT_EQ(Utf8ToAcp("半導體業"), std::string(recs[0].szText));
  delete[] recs;

  // A window class name can be registered only once in a process, so the flag lets the test be
  // repeated in the same run.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = RecordProc;
    wc.lpszClassName = "HalpRelationTestWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  // A message-only window: it is never shown but receives the notifications like any other.
  HWND w = CreateWindowExA(0, "HalpRelationTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HalpSInit(w, 1, "", "", 0);
  // The quote is what makes 2330.TW a held symbol with a buffer; without it both reload calls
  // would skip it.
  int h = HalpAddQuote("2330.TW", 1, 1);
  ASSERT_GT(h, 0);
  // Handles what is waiting and returns once the queue is empty, as PeekMessage does not block.
  auto pump = [] {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  };
  // Notifications caused by the start and the added quote are drained and forgotten first, so the
  // lists below hold only those of the reload calls.
  pump();
  g_kinds.clear();
  g_symbols.clear();
  // 2317.TW is held by nothing: it has no buffer to read again.
  EXPECT_TRUE(HalpUpdateData("2330.TW,2317.TW", 1, ""));
  EXPECT_TRUE(HalpClearBuffer("2330.TW", 1, ""));
  EXPECT_FALSE(HalpUpdateData("9999.TW", 1, ""));
  pump();
  // One notification for each accepted call, in call order, and none for 2317.TW or 9999.TW.
  EXPECT_EQ((std::vector<int>{HALPS_SUNRISE, HALPS_TICKRESET}), g_kinds);
  EXPECT_EQ((V{"2330.TW", "2330.TW"}), g_symbols);
  HalpRemoveQuote(h, 1, 1);
  DestroyWindow(w);
}

}  // namespace
