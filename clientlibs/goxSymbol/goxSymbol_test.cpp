#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

class SymbolListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = gox::test::MakeTempDir("goxsymbol");
    src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src.AddSymbol("6488.TWO", "環球晶", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    src.AddSymbol("2330.TF", "台積期", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 58500);
    src.AddSymbol("TSE.TW", "加權指數", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    QuoteGroupInfo semi{1, "24", "半導體業", {0, 2}};
    QuoteGroupInfo elec{1, "28", "電子零組件", {1}};
    QuoteGroupInfo ai{2, "AI", "AI概念", {0, 1, 2}};
    src.SetGroups({semi, elec, ai});
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  void TearDown() override {
    HalpFini();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
  CHalpTestSource src;
};

TEST(ListIDTest, TextForm) {
  struct Case {
    const char* text;
    BOOL ok;
    int type;
    const char* id;
  } cases[] = {
      {"1,ID_3", TRUE, 1, "ID_3"},
      {"2,產業類股,半導體業", TRUE, 2, "產業類股,半導體業"},
      {"5,2330.TW,2317.TW", TRUE, 5, "2330.TW,2317.TW"},
      {"4,", TRUE, 4, ""},
      {"1,", FALSE, 0, ""},
      {"7,ID_1", FALSE, 0, ""},
      {"ID_1", FALSE, 0, ""},
      {"", FALSE, 0, ""},
  };
  for (const Case& c : cases) {
    CListID id;
    EXPECT_EQ(c.ok, id.FromString(c.text)) << c.text;
    EXPECT_EQ(c.type, id.GetType()) << c.text;
    EXPECT_STREQ(c.id, id.GetID().GetString()) << c.text;
    if (c.ok) {
      EXPECT_STREQ(c.text, id.ToString().GetString());
    }
  }
  EXPECT_FALSE(CListID().FromString(nullptr));
  CListID a(2, "G,one"), b(2, "G,two"), c(2, "H,one"), d(1, "G,one");
  EXPECT_TRUE(a.IsEqualGroup(b));
  EXPECT_FALSE(a.IsEqualGroup(c));
  EXPECT_FALSE(a.IsEqualGroup(d));
  EXPECT_TRUE(a == CListID(2, "G,one"));
  EXPECT_TRUE(a != b);
}

// The list form carries name and symbols with the id; texts without its three lines or with a
// first line that is no list id are refused and leave the id as it was.
TEST(ListIDTest, ListFormAndGroupIds) {
  CListID list(LISTID_USER, "ID_2");
  list.SetNameAndList("Chips", "2330.TW,2303.TW");
  CListID back;
  ASSERT_TRUE(back.FromStringForList(list.ToStringForList()));
  EXPECT_EQ(back, list);
  EXPECT_STREQ(back.GetName(), "Chips");
  EXPECT_STREQ(back.GetSymbolList(), "2330.TW,2303.TW");
  CListID empty(LISTID_GROUP, "1,3");
  ASSERT_TRUE(back.FromStringForList(empty.ToStringForList()));
  EXPECT_EQ(back.GetType(), LISTID_GROUP);
  EXPECT_STREQ(back.GetName(), "");
  for (const char* bad : {"1,ID_2", "1,ID_2\nname", "\nname\n2330.TW", "9,ID_2\nname\n2330.TW", "ID_2\nn\ns"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(back.FromStringForList(bad));
    EXPECT_STREQ(back.GetID(), "1,3");
  }
  EXPECT_FALSE(back.FromStringForList(nullptr));

  const struct {
    const char* text;
    BOOL ok;
  } groups[] = {{"TSE,01", TRUE}, {"1,3", TRUE}, {"a,b,c", TRUE}, {"TSE", FALSE}, {",01", FALSE}, {"TSE,", FALSE}, {"", FALSE}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.text);
    CListID id(LISTID_USER, "ID_1");
    EXPECT_EQ(id.ConvertFromGroupID(g.text), g.ok);
    EXPECT_EQ(std::string(id.ToString()), g.ok ? std::string("2,") + g.text : std::string("1,ID_1"));
  }
  EXPECT_FALSE(CListID().ConvertFromGroupID(nullptr));
}

TEST_F(SymbolListTest, UserListsAreEditedAndKeptAcrossSessions) {
  {
    CGoxSymbolListMgr mgr;
    ASSERT_TRUE(mgr.Init(dir.c_str()));
    ASSERT_EQ(1, mgr.GetGoxSymbolListCount(1));
    EXPECT_EQ(0, mgr.GetDefaultListIdx());
    GoxSymbolListInfo info;
    ASSERT_TRUE(mgr.GetGoxSymbolListInfo(0, &info, 1));
    EXPECT_STREQ("ID_1", info.szID);
    EXPECT_STREQ(ACP("自選股1"), reinterpret_cast<const char*>(&info) + 37);
    EXPECT_FALSE(mgr.GetGoxSymbolListInfo(1, &info, 1));

    ASSERT_TRUE(mgr.AddSymbolList("", 1, ACP("我的\t清單"), "2330.TW,電子:,2317.TW,6488.TWO", TRUE));
    ASSERT_TRUE(mgr.CheckSymbolListExist("ID_2", 1));
    EXPECT_TRUE(mgr.InsertSymbolList("ID_2", 0, "TSE.TW", TRUE));   // before 2330
    EXPECT_TRUE(mgr.InsertSymbolList("ID_2", 4, "2330.TF", FALSE)); // after 6488 (the last)
    EXPECT_TRUE(mgr.SwapSymbolList("ID_2", 1, 3));
    EXPECT_TRUE(mgr.ReplaceSymbolList("ID_2", 4, "2317.TW"));        // a repeat is allowed
    EXPECT_TRUE(mgr.DeleteSymbolList("ID_2", 2));
    EXPECT_FALSE(mgr.DeleteSymbolList("ID_2", 9));
    EXPECT_FALSE(mgr.SwapSymbolList("ID_2", 0, 9));
    EXPECT_FALSE(mgr.InsertSymbolList("ID_9", 0, "2330.TW", TRUE));
    ASSERT_TRUE(mgr.SaveSymbolList());
  }
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  ASSERT_EQ(2, mgr.GetGoxSymbolListCount(1));
  CString text, name;
  CStringArray arr;
  ASSERT_TRUE(mgr.GetSymbolListIDs(1, "ID_2", &text, &arr));
  EXPECT_STREQ("TSE.TW,2317.TW,2330.TW,2317.TW,2330.TF", text.GetString());
  EXPECT_EQ(5, arr.GetSize());
  ASSERT_TRUE(mgr.GetGoxSymbolListName("ID_2", name, 1));
  EXPECT_STREQ(ACP("我的 清單"), name.GetString());  // a tab would break the file's lines
  // A name too long for its record is cut before a character it cannot hold whole.
  std::string wide = "A";
  for (int i = 0; i < 40; ++i) wide += "股";
  ASSERT_TRUE(mgr.AddSymbolList("", 1, ACP(wide.c_str()), "2330.TW", FALSE));
  ASSERT_TRUE(mgr.GetGoxSymbolListName("ID_3", name, 1));
  EXPECT_STREQ(ACP(wide.substr(0, 1 + 31 * 3).c_str()), name.GetString());
  EXPECT_EQ(5, mgr.GetGoxSymbolCount("ID_2", 1));
  SymbolInfo rec;
  ASSERT_TRUE(mgr.GetGoxSymbolInfo("ID_2", 1, &rec, 1));
  EXPECT_STREQ("2317.TW", rec.szSymbol);
  EXPECT_STREQ(ACP("鴻海"), rec.szName);
  EXPECT_EQ(QUOTE_EXCH_TSE, rec.nExchID);
  EXPECT_FALSE(mgr.GetGoxSymbolInfo("ID_2", 5, &rec, 1));
  CListID id(1, "ID_2");
  ASSERT_TRUE(id.SetNameAndList(&mgr));
  EXPECT_STREQ(text.GetString(), id.GetSymbolList().GetString());
}

TEST_F(SymbolListTest, HeadersAndDamagedLines) {
  std::ofstream(dir + "/SymbolList.dat") << "ID_4\tA\t2330.TW,電子:,2317.TW\n"
                                          << "broken line without fields\n"
                                          << "ID_9\tB\t\n"
                                          << "ID_2147483647\tC\t\n"
                                          << "ID_99999999999\tD\t\n";
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  ASSERT_EQ(4, mgr.GetGoxSymbolListCount(1));
  SymbolInfo rec;
  ASSERT_TRUE(mgr.GetGoxSymbolInfo("ID_4", 1, &rec, 1));
  EXPECT_STREQ("電子:", rec.szSymbol);
  EXPECT_EQ(0, rec.nExchID);
  EXPECT_EQ(0, mgr.GetGoxSymbolCount("ID_9", 1));
  // A new list continues the numbering after the highest one read that an int can follow.
  ASSERT_TRUE(mgr.AddSymbolList(nullptr, 1, "C", "2330.TW", FALSE));
  EXPECT_TRUE(mgr.CheckValidSymbolList("ID_10", 1));
}

TEST_F(SymbolListTest, NewListIdsStayWithinAnInt) {
  std::ofstream(dir + "/SymbolList.dat") << "ID_2147483646\tA\t\nID_2\tB\t\n";
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  ASSERT_TRUE(mgr.AddSymbolList(nullptr, 1, "C", "", FALSE));
  EXPECT_TRUE(mgr.CheckValidSymbolList("ID_2147483647", 1));
  // The numbers ran out: the lowest free one.
  ASSERT_TRUE(mgr.AddSymbolList(nullptr, 1, "D", "", FALSE));
  EXPECT_TRUE(mgr.CheckValidSymbolList("ID_1", 1));
  ASSERT_TRUE(mgr.AddSymbolList(nullptr, 1, "E", "", FALSE));
  EXPECT_TRUE(mgr.CheckValidSymbolList("ID_3", 1));
}

TEST_F(SymbolListTest, EachGroupKindHasItsOwnGroups) {
  src.SetGroups({{1, "24", "半導體業", {0, 2}},
                 {5, "2317.TW", "鴻海籃", {1}},
                 {2, "AI", "AI概念", {0, 1}},
                 {8, "TSE.TW", "加權指數", {2}}});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src));
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  const struct {
    int kind;
    std::vector<std::string> tops;  // the top groups' ids, in order
    const char* list;               // a sub-group of the kind
    const char* foreign;            // a sub-group of the other kind
  } cases[] = {
      {1, {"1", "2"}, "1,24", "5,2317.TW"},
      {3, {"5"}, "5,2317.TW", "1,24"},
      // The markets, one symbol each, are kind 4's alone.
      {4, {"8"}, "8,TSE.TW", "1,24"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<std::string> tops;
    for (int i = 0; i < mgr.GetGroupCount(c.kind, 0); ++i) {
      HalpGroupInfo g;
      ASSERT_TRUE(mgr.GetGroupInfo(c.kind, 0, i, &g));
      EXPECT_EQ(c.kind, g.nType);
      tops.push_back(reinterpret_cast<const char*>(&g) + 2);
    }
    EXPECT_EQ(c.tops, tops);
    HalpGroupInfo g;
    EXPECT_FALSE(mgr.GetGroupInfo(c.kind, 0, static_cast<int>(c.tops.size()), &g));
    int h = 0;
    EXPECT_TRUE(mgr.GetGroupHandle(c.kind, c.list, &h, 0));
    EXPECT_GT(mgr.GetGroupSymbolCount(h), 0);
    EXPECT_FALSE(mgr.GetGroupHandle(c.kind, c.foreign, &h, 0));
    // A group handle of the other kind lists nothing under this one.
    int other = 0;
    ASSERT_TRUE(mgr.GetGroupHandle(4 - c.kind, c.foreign, &other, 0));
    int top = 0;
    ASSERT_TRUE(mgr.GetGroupHandle(4 - c.kind, std::string(c.foreign).substr(0, 1).c_str(), &top, 0));
    EXPECT_EQ(0, mgr.GetGroupCount(c.kind, top));
    EXPECT_FALSE(mgr.GetGroupInfo(c.kind, top, 0, &g));
  }
}

TEST_F(SymbolListTest, GroupsOfTheMarket) {
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  ASSERT_EQ(2, mgr.GetGroupCount(1, 0));
  HalpGroupInfo g;
  ASSERT_TRUE(mgr.GetGroupInfo(1, 0, 0, &g));
  const char* raw = reinterpret_cast<const char*>(&g);
  EXPECT_STREQ("1", raw + 2);
  EXPECT_STREQ(ACP("產業類股"), raw + 19);
  EXPECT_EQ(1, raw[68]);

  int h = 0;
  ASSERT_TRUE(mgr.GetGroupHandle(1, ACP("產業類股"), &h, 0));
  ASSERT_EQ(2, mgr.GetGroupCount(1, h));
  ASSERT_TRUE(mgr.GetGroupInfo(1, h, 1, &g));
  EXPECT_STREQ("28", raw + 2);
  EXPECT_STREQ(ACP("電子零組件"), raw + 19);
  EXPECT_FALSE(mgr.GetGroupInfo(1, h, 2, &g));

  std::string listText = std::string(ACP("產業類股")) + "," + ACP("半導體業");
  int hs = 0;
  ASSERT_TRUE(mgr.GetGroupHandle(1, listText.c_str(), &hs, 1));
  EXPECT_EQ(2, mgr.GetGroupSymbolCount(hs));
  SymbolInfo rec;
  ASSERT_TRUE(mgr.GetGroupSymbolInfo(hs, 1, &rec));
  EXPECT_STREQ("6488.TWO", rec.szSymbol);
  CString name;
  ASSERT_TRUE(mgr.GetGroupName(1, listText.c_str(), name, 1));
  EXPECT_STREQ(ACP("半導體業"), name.GetString());
  EXPECT_EQ(2, mgr.GetGoxSymbolCount(listText.c_str(), 2));
  EXPECT_FALSE(mgr.GetGroupHandle(1, "nothing,here", &hs, 1));
  EXPECT_EQ(0, mgr.GetGroupSymbolCount(h));  // a group, not a sub-group
  // A sub-group's list-id text names its symbols in its order; a group has none.
  CString ids;
  ASSERT_TRUE(mgr.GetGroupHandle(1, listText.c_str(), &hs, 1));
  EXPECT_TRUE(mgr.GetGroupListIDs(hs, ids));
  ASSERT_TRUE(mgr.GetGroupSymbolInfo(hs, 0, &rec));
  EXPECT_STREQ(CString(rec.szSymbol) + ",6488.TWO", ids.GetString());
  EXPECT_FALSE(mgr.GetGroupListIDs(h, ids));
  EXPECT_TRUE(ids.IsEmpty());
  EXPECT_FALSE(mgr.GetGroupListIDs(0, ids));
}

// The market of a symbol (what the signal filters choose by) follows its exchange, not the
// letters of its id; its board or share class is a text of its own.
TEST(SymbolTableMarketTest, TheMarketFollowsTheExchangeAndTheBoardIsAText) {
  CHalpTestSource src;
  struct Case {
    const char* id;
    int exch;
    const char* board;
    int found, market;
  } const cases[] = {{"2330.TW", QUOTE_EXCH_TSE, "T", 1, 1},   {"6488.TWO", QUOTE_EXCH_OTC, "O", 1, 1},
                     {"FITX*1.TF", QUOTE_EXCH_TAIFEX, "", 1, 1}, {"7777.TW", QUOTE_EXCH_EMERGING, "", 1, 1},
                     {"0005.hk", QUOTE_EXCH_HK, "", 1, 7},       {"900901.SH", QUOTE_EXCH_SH, "B", 1, 8},
                     {"000858.SZ", QUOTE_EXCH_SZ, "A", 1, 9},    {"000001.SH", QUOTE_EXCH_CHINA, "", 1, 8},
                     {"399001.sz", QUOTE_EXCH_CHINA, "", 1, 9},  {"AAPL.US", 20, "", 0, 0}};
  for (const Case& c : cases) src.Info(src.AddSymbol(c.id, c.id, c.exch, QUOTE_TYPE_STOCK, 1, 100)).subExchange = c.board;
  ASSERT_TRUE(HalpSetDataSource(&src));
  CSymbolTableMgr t;
  for (const Case& c : cases) {
    int market = 0;
    EXPECT_EQ(c.found, t.LookUpSymbolGetInt(STF_MARKET, c.id, "", &market)) << c.id;
    EXPECT_EQ(c.market, market) << c.id;
    CString board;
    EXPECT_EQ(1, t.LookUpSymbolGetString(STF_EXCHTEXT, c.id, "", board)) << c.id;
    EXPECT_EQ(CString(c.board), board) << c.id;
  }
  CString board;
  EXPECT_EQ(0, t.LookUpSymbolGetInt(STF_MARKET, "9999.TW", "", nullptr));
  EXPECT_EQ(0, t.LookUpSymbolGetString(STF_EXCHTEXT, "9999.TW", "", board));
  HalpFini();
}

TEST_F(SymbolListTest, SymbolTableLookUps) {
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(dir.c_str()));
  CSymbolTableMgr& t = *mgr.GetSymbolTableMgr();
  int v = 0;
  long lv = 0;
  CString s;
  struct Case {
    int field;
    const char* symbol;
    const char* second;
    int found;
    int value;
  } ints[] = {
      {STF_SYMBOLTYPE, "2330.TW", "", 1, QUOTE_TYPE_STOCK},
      {STF_SYMBOLTYPE, "2330.tw", "", 1, QUOTE_TYPE_STOCK},
      {STF_SUBTYPE, "2330.TF", "", 1, 2},
      {STF_EXCHANGE, "6488.TWO", "", 1, QUOTE_EXCH_OTC},
      {STF_EXCHANGE, "6488.TWO", "TW", 0, 0},
      {STF_EXCHANGE, "2330", "", 1, QUOTE_EXCH_TSE},  // the default market is added
      {SF_LOTSIZE, "2330.TW", "", 1, 1000},
      {SF_DECIMALS, "2330.TW", "", 1, 2},
      {SF_SPREADRULE, "2330.TW", "", 1, 1},  // the stock exchange's ladder
      {SF_DECIMALS, "6488.TWO", "", 1, 2},
      {SF_SPREADRULE, "6488.TWO", "", 1, 1},
      {SF_SPREADRULE, "9999.TW", "", 0, 0},
      {STF_SYMBOLTYPE, "9999.TW", "", 0, 0},
      {4242, "2330.TW", "", 0, 0},
  };
  for (const Case& c : ints) {
    v = 0;
    EXPECT_EQ(c.found, t.LookUpSymbolGetInt(c.field, c.symbol, c.second, &v)) << c.symbol << " " << c.field;
    EXPECT_EQ(c.value, v) << c.symbol << " " << c.field;
  }
  EXPECT_EQ(1, t.LookUpSymbolGetValue(STF_SUBTYPE, "2330.TW", "", &lv));
  EXPECT_EQ(QUOTE_SUB_COMMON, lv);
  ASSERT_EQ(1, t.LookUpSymbolGetString(STF_EXCHANGE, "6488.TWO", "", s));
  EXPECT_STREQ("OT", s.GetString());
  ASSERT_EQ(1, t.LookUpSymbolGetString(SF_NAME, "2317.TW", "", s));
  EXPECT_STREQ(ACP("鴻海"), s.GetString());

  ASSERT_EQ(1, t.LookUpNameGetSymbolID(ACP("環球晶"), &s));
  EXPECT_STREQ("6488.TWO", s.GetString());
  ASSERT_EQ(1, t.LookUpNameGetSymbolID("2330", &s));  // the code: the default market wins
  EXPECT_STREQ("2330.TW", s.GetString());
  EXPECT_EQ(0, t.LookUpNameGetSymbolID("nobody", &s));
  EXPECT_STREQ("2317.TW", t.HandleDefaultExchangeSymbol("2317").GetString());
  EXPECT_STREQ("6488", t.HandleDefaultExchangeSymbol("6488").GetString());
  EXPECT_STREQ("TWO", t.FindExchID(QUOTE_EXCH_OTC).GetString());
  EXPECT_STREQ("TW", t.FindExchID(99).GetString());
  CString code, market;
  EXPECT_TRUE(t.GetSymbolAndExchID("FITX*1.TF", code, market));
  EXPECT_STREQ("FITX*1", code.GetString());
  EXPECT_STREQ("TF", market.GetString());

  EXPECT_TRUE(t.IsAuthorizedExch("tw"));
  EXPECT_FALSE(t.IsAuthorizedExch("HK"));
  t.InitAuthorizedExch("1, OT");
  EXPECT_TRUE(t.IsAuthorizedExch("TW"));
  EXPECT_TRUE(t.IsAuthorizedExch("OT"));
  EXPECT_FALSE(t.IsAuthorizedExch("TF"));
  // The per-user branches: rights to a United States, Japanese or Korean exchange.
  for (const auto& [list, ujk] : {std::pair<const char*, BOOL>{"1, OT", FALSE}, {"TW,jp", TRUE}, {"US", TRUE}, {"KR", TRUE}}) {
    t.InitAuthorizedExch(list);
    EXPECT_EQ(t.IsSupportUJKExch(), ujk) << list;
  }
  t.InitAuthorizedExch("1, OT");

  SymbolInfo* all = nullptr;
  int n = 0;
  ASSERT_TRUE(mgr.GetSymbolInfos(-1, -1, &all, &n));
  EXPECT_EQ(5, n);
  delete[] all;
  ASSERT_TRUE(mgr.GetSymbolInfos(QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, &all, &n));
  EXPECT_EQ(2, n);
  delete[] all;
  EXPECT_EQ(5, mgr.GetGoxSymbolCount("", 4));
  // The entries of "all symbols" by position are the table's ids in its order.
  CStringArray ids;
  ASSERT_TRUE(mgr.GetSymbolListIDs(4, "", nullptr, &ids));
  ASSERT_EQ(5, ids.GetSize());
  for (int i = 0; i < 5; i++) {
    SymbolInfo rec;
    ASSERT_TRUE(mgr.GetGoxSymbolInfo("", i, &rec, 4));
    EXPECT_STREQ(ids[i].GetString(), rec.szSymbol);
  }
  SymbolInfo past;
  EXPECT_FALSE(mgr.GetGoxSymbolInfo("", 5, &past, 4));
  EXPECT_FALSE(mgr.GetGoxSymbolInfo("", -1, &past, 4));
  EXPECT_FALSE(mgr.GetGoxSymbolInfo("ID_404", 0, &past, 1));
  EXPECT_TRUE(mgr.IsDefaultExchange(QUOTE_EXCH_TSE));
  EXPECT_FALSE(mgr.IsDefaultExchange(QUOTE_EXCH_OTC));
  // The user's own default exchanges, once in use, replace the market's.
  CUIntArray user;
  user.Add(QUOTE_EXCH_OTC);
  mgr.UpdateDefaultExch(user);
  EXPECT_TRUE(mgr.IsDefaultExchange(QUOTE_EXCH_TSE)) << "not in use yet";
  mgr.SetUseUserDefExch(TRUE);
  EXPECT_FALSE(mgr.IsDefaultExchange(QUOTE_EXCH_TSE));
  EXPECT_TRUE(mgr.IsDefaultExchange(QUOTE_EXCH_OTC));
}

}  // namespace

namespace {

// The trade services' account lists: one per account, found by service, account type and
// account; a new holdings text replaces the account's list; a logout forgets the service's.
TEST(AccountListsTest, EachAccountsHoldingsAreItsListAndTheServicesListsJoinByType) {
  CGoxSymbolListMgr mgr;
  ASSERT_TRUE(mgr.SetTSAccountList("BRK", 1, "B01-A1", " 2330.TW, 2317.TW,,2330.TW "));
  ASSERT_TRUE(mgr.SetTSAccountList("BRK", 1, "B01-A2", "2317.TW,6488.TWO"));
  ASSERT_TRUE(mgr.SetTSAccountList("BRK", 2, "F01-A1", "FITXA7.TF"));
  ASSERT_TRUE(mgr.SetTSAccountList("OTHER", 1, "B09-X", "1101.TW"));
  ASSERT_TRUE(mgr.SetTSAccountList("BRK", 1, "B01-A3", ""));
  const struct {
    const char* tsid;
    int type;
    const char* account;
    BOOL found;
    const char* symbols;
  } cases[] = {
      {"BRK", 1, "B01-A1", TRUE, "2330.TW,2317.TW"},  // blanks, empty ones and repeats dropped
      {"BRK", 1, nullptr, TRUE, "2330.TW,2317.TW,6488.TWO"},  // every account of the type, each once
      {"BRK", 1, "", TRUE, "2330.TW,2317.TW,6488.TWO"},
      {"BRK", 2, "F01-A1", TRUE, "FITXA7.TF"},
      {"BRK", 2, "B01-A1", FALSE, ""},  // a stock account has no futures list
      {"BRK", 1, "B01-A3", TRUE, ""},   // holds nothing: its list is there, empty
      {"OTHER", 1, "B01-A1", FALSE, ""},
      {"", 1, nullptr, FALSE, ""},
  };
  for (const auto& c : cases) {
    CString out = "stale";
    EXPECT_EQ(mgr.GetTSSymbolLists(c.tsid, c.type, c.account, out), c.found) << c.tsid << c.type << (c.account ? c.account : "-");
    EXPECT_EQ(std::string(out), c.symbols) << c.tsid << c.type << (c.account ? c.account : "-");
  }
  // They are the manager's account lists (type 6) as every list picker shows them.
  ASSERT_EQ(mgr.GetGoxSymbolListCount(LISTID_ACCOUNT), 5);
  GoxSymbolListInfo info{};
  ASSERT_TRUE(mgr.GetGoxSymbolListInfo(0, &info, LISTID_ACCOUNT));
  EXPECT_STREQ(info.szID, "1B01-A1");
  EXPECT_STREQ(info.szName, "B01-A1");
  CString ids;
  EXPECT_TRUE(mgr.GetSymoblIDList("2F01-A1", ids, LISTID_ACCOUNT));
  EXPECT_EQ(ids, "FITXA7.TF");
  EXPECT_EQ(mgr.GetGoxSymbolListCount(LISTID_USER), 0) << "the user's own lists stay apart";
  // New holdings replace the list in its place.
  ASSERT_TRUE(mgr.SetTSAccountList("BRK", 1, "B01-A1", "2454.TW"));
  CString out;
  EXPECT_TRUE(mgr.GetTSSymbolLists("BRK", 1, nullptr, out));
  EXPECT_EQ(out, "2454.TW,2317.TW,6488.TWO");
  // What cannot name an account list changes nothing.
  const std::string tooLong(40, 'A');
  for (const auto& bad : {std::make_tuple("", 1, "B01-A1"), std::make_tuple("BRK", 0, "B01-A1"),
                          std::make_tuple("BRK", 4, "B01-A1"), std::make_tuple("BRK", 1, ""),
                          std::make_tuple("BRK", 1, "A,B"), std::make_tuple("BRK", 1, tooLong.c_str())})
    EXPECT_FALSE(mgr.SetTSAccountList(std::get<0>(bad), std::get<1>(bad), std::get<2>(bad), "1101.TW")) << std::get<2>(bad);
  EXPECT_EQ(mgr.GetGoxSymbolListCount(LISTID_ACCOUNT), 5);
  // A service's logout forgets its lists only.
  mgr.ClearTSAccountLists("BRK");
  EXPECT_FALSE(mgr.GetTSSymbolLists("BRK", 1, nullptr, out));
  EXPECT_TRUE(mgr.GetTSSymbolLists("OTHER", 1, nullptr, out));
  EXPECT_EQ(out, "1101.TW");
  EXPECT_EQ(mgr.GetGoxSymbolListCount(LISTID_ACCOUNT), 1);
}

}  // namespace
