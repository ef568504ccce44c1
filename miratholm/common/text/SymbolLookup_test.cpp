#include "miratholm/common/text/SymbolLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/dialog_user_testutil.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/common/global/IStockMgr.h"

namespace {

SymbolInfo Record(const char* id, const char* name, int exch = 1) {
  SymbolInfo r;
  memset(&r, 0, sizeof(r));
  r.nExchID = static_cast<int16_t>(exch);
  strncpy(r.szSymbol, id, sizeof(r.szSymbol) - 1);
  strncpy(r.szName, name, sizeof(r.szName) - 1);
  return r;
}

TEST(SymbolLookup, SearchMatching) {
  const SymbolInfo recs[] = {Record("2330.TW", "TSMC"), Record("2330X.TW", "TSMC"), Record("23301.TW", "Other"),
                             Record("0005.hk", "HSBC", 7), Record("0005.TW", "HSBC")};
  struct Case {
    const char* code;
    const char* rest;
    const char* id;  // nullptr: no single match
  } cases[] = {
      {"2330", "tsmc", "2330.TW"},  // an id that only begins with the code, without the dot, is no match
      {"0005", "HSBC", nullptr},    // two matches
      {"2330", "Other", nullptr},
      {"2330.tw", "", "2330.TW"},   // the whole id, without regard to case
      {"hsbc", "", nullptr},
      {"other", "", "23301.TW"},
  };
  for (const Case& c : cases) {
    CString id = "untouched";
    EXPECT_EQ(c.id != nullptr, MatchSearchRecords(recs, 5, c.code, c.rest, &id)) << c.code << " " << c.rest;
    EXPECT_STREQ(c.id ? c.id : "untouched", id) << c.code << " " << c.rest;
  }
  CString id;
  EXPECT_FALSE(MatchSearchRecords(nullptr, 0, "2330", "", &id));
}

// The stock manager as the program has it: its look-ups are those of the symbol table.
class TableStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int f, const CString& s, const CString& m, long* out) override {
    return lists.m_symbolTable.LookUpSymbolGetValue(f, s, m, out);
  }
  int LookUpSymbolGetInt(int f, const CString& s, const CString& m, int* out) override {
    return lists.m_symbolTable.LookUpSymbolGetInt(f, s, m, out);
  }
  int LookUpSymbolGetString(int f, const CString& s, const CString& m, CString& out) override {
    ++lookUps;
    return lists.m_symbolTable.LookUpSymbolGetString(f, s, m, out);
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    // The display form leaves the default market's suffix off.
    *out = s;
    if (out->Right(3).CompareNoCase(".TW") == 0) *out = out->Left(out->GetLength() - 3);
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return loaded ? &lists : nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return loaded ? &lists.m_symbolTable : nullptr; }
  CGoxSymbolListMgr lists;
  bool loaded = true;
  int lookUps = 0;
};

class SymbolLookupTest : public mira::test::QuoteTest {
 protected:
  void SetUp() override {
    QuoteTest::SetUp();
    mgr_ = new TableStockMgr;
    g_pStockMgr = mgr_;
  }
  void TearDown() override {
    g_pStockMgr = nullptr;
    delete mgr_;
    QuoteTest::TearDown();
  }
  TableStockMgr* mgr_ = nullptr;
};

TEST_F(SymbolLookupTest, ResolveTypedTexts) {
  struct Case {
    const char* text;
    const char* id;  // nullptr: not resolved
  } cases[] = {
      {"2330", "2330.TW"},            // a code alone that the table knows
      {"  2330.TW ", "2330.TW"},      // trimmed, a whole id
      {"2330.TW TSMC", "2330.TW"},    // code and market, then the name
      {"0005.hk", "0005.hk"},
      {"6488 GW", "6488.TW"},         // split at the blank before any dot
      {"6488.ZZ GW", nullptr},        // an unknown market goes to the search dialog (cancelled)
      {"FITX*1 TX", "FITX*1.TF"},     // the records: its name after the blank, its id begins with code "."
      {"NOSUCH", nullptr},
      {"", nullptr},
  };
  dlguser::g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, dlguser::AfterInit, nullptr, GetCurrentThreadId());
  std::vector<std::string> searched;  // the texts the search dialog opened with
  for (const Case& c : cases) {
    CString id = "untouched";
    dlguser::g_user = [&searched](HWND dlg) {
      char text[64] = {};
      GetWindowTextA(GetDlgItem(dlg, 1301), text, sizeof(text));
      searched.push_back(text);
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(c.id != nullptr, ResolveSymbolText(nullptr, c.text, &id)) << "'" << c.text << "'";
    EXPECT_STREQ(c.id ? c.id : "untouched", id) << "'" << c.text << "'";
  }
  EXPECT_EQ(searched, std::vector<std::string>{"6488.ZZ GW"}) << "the dialog is the last resort only";
  // The user picks the symbol in the dialog: the unknown market's text resolves to it.
  dlguser::g_user = [](HWND dlg) {
    SetWindowTextA(GetDlgItem(dlg, 1301), "2330");
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(1301, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, 1301)));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  CString chosen;
  EXPECT_TRUE(ResolveSymbolText(nullptr, "2330.ZZ TSMC", &chosen));
  EXPECT_STREQ("2330.TW", chosen);
  dlguser::g_user = nullptr;
  UnhookWindowsHookEx(dlguser::g_hook);
  mgr_->loaded = false;  // symbol lists not loaded
  CString id = "untouched";
  EXPECT_FALSE(ResolveSymbolText(nullptr, "2330", &id));
  EXPECT_STREQ("untouched", id);
}

// The search helpers answer TRUE whenever the symbol lists are loaded, whatever the dialog says
// (here it cannot open: no information table is loaded), and leave the outputs alone otherwise.
TEST_F(SymbolLookupTest, IndicatorSearchesAnswerByTheSymbolLists) {
  CString label = "old", key = "old", number = "old";
  EXPECT_TRUE(SearchFinIndi(nullptr, "ROE", label, key));
  EXPECT_TRUE(key.IsEmpty());
  EXPECT_TRUE(SearchCommIndi(nullptr, "", label, key, "T1", "T2", 10));
  EXPECT_TRUE(SearchOptionIndi(nullptr, "", label, key, number));
  mgr_->loaded = false;
  label = key = number = "old";
  EXPECT_FALSE(SearchFinIndi(nullptr, "ROE", label, key));
  EXPECT_FALSE(SearchCommIndi(nullptr, "", label, key, "T1", "T2", 10));
  EXPECT_FALSE(SearchOptionIndi(nullptr, "", label, key, number));
  EXPECT_EQ(key, "old");
  EXPECT_EQ(number, "old");
}

TEST_F(SymbolLookupTest, CodeAndNameTexts) {
  CString out = "stale";
  ASSERT_TRUE(GetSymbolCodeNameText("2330.TW", &out));
  EXPECT_STREQ("2330 TSMC", out);  // the default exchange shows the code alone
  ASSERT_TRUE(GetSymbolCodeNameText("0005.hk", &out));
  EXPECT_STREQ("0005.hk HSBC", out);
  out = "stale";
  EXPECT_FALSE(GetSymbolCodeNameText("NOSUCH.TW", &out));
  EXPECT_STREQ("stale", out);
  const SymbolInfo dotFirst = Record(".TW", "X");
  EXPECT_STREQ(".TW X", FormatSymbolCodeAndName(&dotFirst));
  EXPECT_TRUE(FormatSymbolCodeAndName(nullptr).IsEmpty());

  CString id, display;
  ASSERT_TRUE(ResolveSymbolAndText(nullptr, "2330", &id, &display));
  EXPECT_STREQ("2330.TW", id);
  EXPECT_STREQ("2330 TSMC", display);
  EXPECT_FALSE(ResolveSymbolInEdit(nullptr, nullptr, "2330", &id, &display));
}

TEST_F(SymbolLookupTest, KnownSymbolsAndTitles) {
  EXPECT_TRUE(IsKnownSymbol(mgr_, "2330.TW"));
  EXPECT_FALSE(IsKnownSymbol(mgr_, "NOSUCH.TW"));
  EXPECT_FALSE(IsKnownSymbol(mgr_, ""));
  EXPECT_FALSE(IsKnownSymbol(nullptr, "2330.TW"));
  struct Case {
    const char* id;
    const char* market;
    BOOL withDisplay, requireMarket;
    const char* title;
  } cases[] = {
      {"2330.TW", "", FALSE, FALSE, "TSMC"},
      {"2330.TW", "", TRUE, FALSE, "TSMC(2330)"},
      {"2330.TW", "", TRUE, TRUE, "TSMC(2330)"},
      {"2330", "", TRUE, TRUE, "2330"},        // no market to be found: the id itself
      {"NOSUCH.TW", "", TRUE, FALSE, "NOSUCH.TW"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.title, GetSymbolTitleText(c.id, c.market, c.withDisplay, c.requireMarket)) << c.id;
}

}  // namespace

namespace {

// Candidates ranked by where the typed text stands in code, market and name; a text that is
// nowhere ranks first; ties by the text without regard to case; one id is taken as it is.
TEST_F(SymbolLookupTest, CandidatesAreOrderedByWhereTheTypedTextStands) {
  CStringArray in;
  for (const char* id : {"6488.TW", "2330.TW", "9999.TW", "TSE.TW", "NODOT"}) in.Add(id);
  const struct {
    const char* text;
    std::vector<std::string> order;
  } cases[] = {
      {"TSMC", {"6488.TW", "9999.TW", "NODOT", "TSE.TW", "2330.TW"}},  // "2330TWTSMC": at 6
      {"NODATE", {"2330.TW", "6488.TW", "NODOT", "TSE.TW", "9999.TW"}},  // the name, from the look-up
      {"88", {"2330.TW", "9999.TW", "NODOT", "TSE.TW", "6488.TW"}},
      {"TW", {"NODOT", "TSE.TW", "2330.TW", "6488.TW", "9999.TW"}},     // the dot takes no part
  };
  for (const auto& c : cases) {
    CStringArray out;
    out.Add("kept");
    ASSERT_TRUE(SortSymbolsByMatch(in, out, c.text)) << c.text;
    ASSERT_EQ(static_cast<int>(c.order.size()) + 1, out.GetSize()) << c.text;
    EXPECT_STREQ("kept", out[0]) << "appended, never cleared";
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_STREQ(c.order[i].c_str(), out[static_cast<int>(i) + 1]) << c.text << " " << i;
  }
  CStringArray one, out;
  one.Add("6488.TW");
  EXPECT_TRUE(SortSymbolsByMatch(one, out, "zzz"));
  ASSERT_EQ(1, out.GetSize());
  EXPECT_STREQ("6488.TW", out[0]);
  CStringArray none;
  EXPECT_FALSE(SortSymbolsByMatch(none, out, "2330"));
  EXPECT_EQ(1, out.GetSize());
}

}  // namespace
