/*
 * Exercises the recent-symbols list against the profile store: adding, saving, loading, saving on
 * destruction, and the stored symbol window height. The fixture owns the application object under
 * whose registry key the entries go, and wipes the list's section before and after each test, so
 * that no test sees entries of another. A stub stock manager, installed through the global
 * g_pStockMgr, decides which stored ids survive a load.
 */
#include "miratholm/common/text/RecentSymbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/global/IStockMgr.h"
#include "platform/mfc/CWinApp.h"

namespace {

class CProfileApp : public CWinApp {
 public:
  CProfileApp() : CWinApp("RecentSymbolsTest") { SetRegistryKey("MirathRecentTest"); }
};

// Knows the symbols of market TW whose code starts with a digit.
class DigitStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  // Copies the code to out even when the answer is 0. The length test has to stand before code[0].
  // Code "2882" with market "TW" is accepted, "ABC" with "TW" is not.
  int LookUpSymbolGetString(int f, const CString& code, const CString& market, CString& out) override {
    out = code;
    return f == 2 && market == "TW" && code.GetLength() > 0 && code[0] >= '0' && code[0] <= '9';
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override { return &(*out = s); }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

// Skips empty slots and takes a missing list as no entries, so the sizes compared below count
// symbols and not slots.
std::vector<std::string> Entries(const CRecentSymbols& r) {
  std::vector<std::string> v;
  const CSymbolMRUList* l = r.GetList();
  for (int i = 0; l && i < l->GetSize(); ++i)
    if (!(*l)[i].IsEmpty()) v.emplace_back((*l)[i].GetString());
  return v;
}

class RecentSymbolsTest : public ::testing::Test {
 protected:
  // A null entry name deletes the whole section, not just one value.
  void SetUp() override { app_.WriteProfileString("MiratSymbolEntry", nullptr, nullptr); }
  void TearDown() override {
    // A test's manager is a local object that is gone by now, so the global must not go on
    // pointing at it.
    g_pStockMgr = nullptr;
    app_.WriteProfileString("MiratSymbolEntry", nullptr, nullptr);
  }
  CProfileApp app_;
};

TEST_F(RecentSymbolsTest, AddMovesToTheFrontAndDropsTheOldest) {
  CRecentSymbols r;
  EXPECT_FALSE(r.Add(nullptr));
  EXPECT_FALSE(r.Save());  // no list yet
  EXPECT_TRUE(r.Add("2330.TW"));
  r.Add("2317.TW");
  r.Add("2454.TW");
  r.Add("2317.tw");  // already there: moves to the front, whatever its case
  EXPECT_EQ((std::vector<std::string>{"2317.tw", "2454.TW", "2330.TW"}), Entries(r));
  // Three symbols are already in the list, so 50 more make 53 against room for 50, and the three
  // oldest fall out.
  for (int i = 0; i < 50; ++i) r.Add(("S" + std::to_string(i) + ".TW").c_str());
  std::vector<std::string> e = Entries(r);
  ASSERT_EQ(50u, e.size());
  EXPECT_EQ("S49.TW", e.front());
  EXPECT_EQ("S0.TW", e.back());  // the three older ones dropped out
  r.Clear();
  EXPECT_TRUE(Entries(r).empty());
}

TEST_F(RecentSymbolsTest, SaveAndLoadKeepOrderAndDropBadEntries) {
  {
    // The block ends this list before the stored entries are edited by hand, because destruction
    // saves too and would write over them.
    CRecentSymbols r;
    r.Add("2454.TW");
    r.Add("2330.TW");
    EXPECT_TRUE(r.Save());
  }
  EXPECT_STREQ("2330.TW", app_.GetProfileString("MiratSymbolEntry", "MiratSymbol #1"));
  EXPECT_STREQ("2454.TW", app_.GetProfileString("MiratSymbolEntry", "MiratSymbol #2"));
  EXPECT_STREQ("", app_.GetProfileString("MiratSymbolEntry", "MiratSymbol #3"));

  // Stored entries without a dot, with the dot first or unknown to the stock manager go; the
  // rest close up in the stored order.
  app_.WriteProfileString("MiratSymbolEntry", "MiratSymbol #3", "NODOT");
  app_.WriteProfileString("MiratSymbolEntry", "MiratSymbol #4", ".TW");
  app_.WriteProfileString("MiratSymbolEntry", "MiratSymbol #5", "ABC.TW");
  // Number 6 is left out on purpose: loading has to go on past a gap to find this entry.
  app_.WriteProfileString("MiratSymbolEntry", "MiratSymbol #7", "2882.TW");
  DigitStockMgr mgr;
  g_pStockMgr = &mgr;
  CRecentSymbols r;
  EXPECT_TRUE(r.Load());
  EXPECT_EQ((std::vector<std::string>{"2330.TW", "2454.TW", "2882.TW"}), Entries(r));
  // The second load runs on the list the first one filled. Four entries, not seven, show that it
  // replaces the contents, and "ABC.TW" coming back shows that the first load left the stored
  // entries alone.
  g_pStockMgr = nullptr;
  EXPECT_TRUE(r.Load());  // without a stock manager every entry with a dot stays
  EXPECT_EQ((std::vector<std::string>{"2330.TW", "2454.TW", "ABC.TW", "2882.TW"}), Entries(r));
}

TEST_F(RecentSymbolsTest, DestructionSaves) {
  {
    CRecentSymbols r;
    r.Add("1101.TW");
  }
  EXPECT_STREQ("1101.TW", app_.GetProfileString("MiratSymbolEntry", "MiratSymbol #1"));
}

TEST_F(RecentSymbolsTest, SymbolWindowHeight) {
  app_.WriteProfileString("", "SymbolWindowHeight", nullptr);
  EXPECT_EQ(-1, LoadSymbolWindowHeight());
  EXPECT_TRUE(SaveSymbolWindowHeight(240));
  EXPECT_EQ(240, LoadSymbolWindowHeight());
  EXPECT_EQ(240u, app_.GetProfileInt("", "SymbolWindowHeight", 0));
  // The fixture wipes only the list's own section, so this value has to be deleted here.
  app_.WriteProfileString("", "SymbolWindowHeight", nullptr);
}

}  // namespace
