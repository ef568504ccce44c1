// Stock lists over the quote library's test market: loading each kind of list with its
// sections, staying up to date with the source, whole-id membership and notices, reference
// counting with the quote subscription, editing user lists, and the symbol table.
#include "miratholm/quote/CStockList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"

using stockmgr_test::Log;
using stockmgr_test::MakeRecordingWindow;
using stockmgr_test::Pump;

namespace {

class StockListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.ok);
    lm = rig.mgr->GetSymbolListMgr();
  }
  CStockList* Make(int type, const char* text, int flag = 1) {
    CListID id(type, text);
    CStockList* list = nullptr;
    EXPECT_TRUE(rig.mgr->CreateStockListFor(&id, &list, flag)) << type << "," << text;
    return list;
  }
  std::vector<std::string> Symbols(const CStockList* list) {
    std::vector<std::string> out;
    CString s;
    for (int i = 0; i < list->GetCount(); i++) {
      list->GetSymbolID(i, s, FALSE);
      out.push_back(s.GetString());
    }
    return out;
  }
  stockmgr_test::Rig rig;
  CGoxSymbolListMgr* lm = nullptr;
};

using Syms = std::vector<std::string>;

TEST_F(StockListTest, UserListWithAHeaderLoadsRowsAndSectionsAndNoticesTitleChanges) {
  ASSERT_TRUE(lm->AddSymbolList("ID_9", LISTID_USER, "mine", "2330.TW,Semis:,2317.TW", FALSE));
  CStockList* list = Make(LISTID_USER, "ID_9");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ((Syms{"2330.TW", "2317.TW"}), Symbols(list));
  ASSERT_EQ(1u, list->GetSections().size());
  EXPECT_EQ(1, list->GetSections()[0].first);
  EXPECT_STREQ("Semis", list->GetSections()[0].second.GetString());
  CString name;
  list->GetName(name);
  EXPECT_STREQ("mine", name.GetString());
  EXPECT_TRUE(list->IsUpToDate());

  ASSERT_TRUE(lm->ReplaceSymbolList("ID_9", 1, "Chips:"));
  EXPECT_FALSE(list->IsUpToDate());
  ASSERT_EQ(1u, list->GetSections().size());
  EXPECT_STREQ("Chips", list->GetSections()[0].second.GetString());  // rebuilt
  EXPECT_TRUE(list->IsUpToDate());

  ASSERT_TRUE(lm->AddSymbolList("ID_9", LISTID_USER, "renamed", "2330.TW,Chips:,2317.TW", FALSE));
  EXPECT_FALSE(list->IsUpToDate());
  list->Release();
}

TEST_F(StockListTest, EachKindOfIdLoads) {
  CStockList* all = Make(LISTID_ALL, "");
  EXPECT_EQ(6, all->GetCount());
  EXPECT_TRUE(all->IsUpToDate());
  CString name;
  all->GetName(name);
  EXPECT_FALSE(name.IsEmpty());
  all->Release();

  CStockList* base = Make(LISTID_BASEATTR, "6488.TWO,2330.TW,NOPE.TW");
  EXPECT_EQ((Syms{"6488.TWO", "2330.TW"}), Symbols(base));
  base->Release();

  // An account list that does not exist loads empty with flag 0; with flag 1 the id moves to
  // the first group that has symbols.
  CListID acc(LISTID_ACCOUNT, "3A123");
  CStockList* list = nullptr;
  ASSERT_TRUE(rig.mgr->CreateStockListFor(&acc, &list, 0));
  EXPECT_EQ(0, list->GetCount());
  EXPECT_EQ(LISTID_ACCOUNT, list->GetLoadedID().GetType());
  list->Release();
  ASSERT_TRUE(rig.mgr->CreateStockListFor(&acc, &list, 1));
  EXPECT_EQ(LISTID_GROUP, acc.GetType());
  EXPECT_EQ((Syms{"2330.TW", "12330.TW"}), Symbols(list));
  EXPECT_TRUE(list->IsUpToDate());
  list->Release();

  CListID bad(7, "x");
  EXPECT_FALSE(rig.mgr->CreateStockListFor(&bad, &list, 1));
}

TEST_F(StockListTest, MembershipAndNoticesCompareWholeSymbolIds) {
  CStockList* list = Make(LISTID_BASEATTR, "12330.TW,2330.TWO");
  list->BuildSymbolTable();
  EXPECT_FALSE(list->ContainsSymbol("2330.TW"));
  EXPECT_TRUE(list->ContainsSymbol("12330.TW"));
  EXPECT_TRUE(list->ContainsSymbol("2330.TWO"));
  int row = 7;
  list->FindSymbolRow("2330.TW", &row);
  EXPECT_EQ(-1, row);
  EXPECT_FALSE(list->LookupRow("2330.TW", &row));

  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  std::vector<int> rows;
  EXPECT_EQ(0, list->OnDataNotify(HALPS_SYMBOLTICK, rec.data, &rows, nullptr));
  rec.SetSymbol("2330.TWO");
  EXPECT_EQ(1 + (1 << 16), list->OnDataNotify(HALPS_SYMBOLTICK, rec.data, &rows, nullptr));
  EXPECT_EQ((std::vector<int>{1}), rows);

  // A symbol change of 2330.TW on the TSE leaves the row of 12330.TW and its key alone.
  ASSERT_TRUE(list->RefreshQuotes(nullptr, TRUE));
  ASSERT_NE(nullptr, list->GetStockKey(0));
  struct Case {
    int count;
    const char* symbol;
    int answer;
  } cases[] = {{1, "2330.TW", 0}, {0, "12330.TW", 0}, {11, "12330.TW", 0}, {1, "12330.TW", 1}};
  for (const Case& c : cases) {
    rec.Clear();
    rec.SetInt32(HALP_SYMCHANGE_COUNT, c.count);
    std::memset(rec.data + HALP_SYMCHANGE_SYMBOLS, ' ', 19);
    std::memcpy(rec.data + HALP_SYMCHANGE_SYMBOLS, c.symbol, std::strlen(c.symbol));
    rec.SetInt16(HALP_SYMCHANGE_EXCH, QUOTE_EXCH_TSE);
    rows.clear();
    EXPECT_EQ(c.answer, list->OnDataNotify(HALPS_EXCHSYMBOLCHANGE, rec.data, &rows, nullptr)) << c.symbol << c.count;
    EXPECT_EQ(c.answer ? std::vector<int>{0} : std::vector<int>{}, rows) << c.symbol << c.count;
    // A changed row gets a new key set up from its new base attributes.
    ASSERT_NE(nullptr, list->GetStockKey(0));
    CString keyID;
    list->GetStockKey(0)->GetID(keyID);
    EXPECT_STREQ("12330.TW", keyID.GetString());
  }
  list->Release();
}

TEST_F(StockListTest, RepeatedSymbolsAreFoundAtEveryRow) {
  CStockList* list = Make(LISTID_BASEATTR, "2330.TW,2317.TW,2330.TW");
  ASSERT_EQ(3, list->GetCount());
  list->BuildSymbolTable();
  std::vector<int> rows;
  EXPECT_TRUE(list->GetSymbolTable().LookupAll("2330.TW", &rows));
  EXPECT_EQ((std::vector<int>{0, 2}), rows);
  EXPECT_FALSE(list->GetSymbolTable().LookupAll("2330.TW", nullptr));
  int row = -1;
  EXPECT_TRUE(list->LookupRow("2330.TW", &row));
  EXPECT_EQ(0, row);
  list->Release();
}

TEST_F(StockListTest, SymbolIdsAreStrippedOfTheirMarket) {
  SymbolInfo recs[4];
  std::memset(recs, 0, sizeof(recs));
  const char* ids[] = {"2330.TW", ".TW", "TXFA6", "A.B.C"};
  for (int i = 0; i < 4; i++) std::strcpy(recs[i].szSymbol, ids[i]);
  CStockList* list = Make(LISTID_BASEATTR, "");
  ASSERT_TRUE(list->FillFromSymbolRecords(recs, 4));
  struct Case {
    int row;
    BOOL strip;
    const char* out;
  } cases[] = {{0, TRUE, "2330"}, {0, FALSE, "2330.TW"}, {1, TRUE, ""}, {2, TRUE, "TXFA6"}, {3, TRUE, "A.B"},
               {4, FALSE, ""},    {-1, FALSE, ""}};
  for (const Case& c : cases) {
    char buf[20] = "junk";
    EXPECT_EQ(static_cast<int>(std::strlen(c.out)), list->GetSymbolIDAt(c.row, buf, c.strip)) << c.row;
    EXPECT_STREQ(c.out, buf) << c.row;
  }
  list->Release();
}

TEST_F(StockListTest, TheLastReleaseDropsTheSubscriptionAndOtherHoldersKeepTheList) {
  HWND pane = MakeRecordingWindow();
  rig.mgr->AddNotifyWnd(pane);
  CStockList* list = Make(LISTID_BASEATTR, "2317.TW");
  EXPECT_TRUE(list->SetQuoteSubscription("", 1));  // nothing to drop
  EXPECT_EQ(0, list->GetQuoteHandle());
  ASSERT_TRUE(list->SubscribeRows(nullptr, 1));
  EXPECT_NE(0, list->GetQuoteHandle());

  list->AddRef();
  {
    CSyncStockList sync(list);
    EXPECT_EQ(1, sync.GetCount());
  }
  // The wrapper gave back its reference only: the list still works for its other holder.
  EXPECT_EQ(1, list->GetRefCount());
  EXPECT_TRUE(list->ContainsSymbol("2317.TW"));
  rig.src.Deal(1, 32400, 15050, 2);
  Pump();
  auto seen = [&] {
    int n = 0;
    for (const auto& r : Log()) n += r.symbol == "2317.TW";
    return n;
  };
  EXPECT_GT(seen(), 0);
  EXPECT_EQ(0, list->Release());
  Log().clear();
  rig.src.Deal(1, 32401, 15100, 2);
  Pump();
  EXPECT_EQ(0, seen());
  rig.mgr->RemoveNotifyWnd(pane);
  DestroyWindow(pane);
}

// A list of the symbol-list manager reads itself again in place; one whose id is gone, or a
// list of another kind, has to be made anew.
TEST_F(StockListTest, AListReloadsItselfFromTheListManagerWhileItsIdLasts) {
  ASSERT_TRUE(lm->AddSymbolList("ID_9", LISTID_USER, "mine", "2330.TW,2317.TW", FALSE));
  CStockList* list = Make(LISTID_USER, "ID_9");
  ASSERT_NE(nullptr, list);
  ASSERT_TRUE(lm->AddSymbolList("ID_9", LISTID_USER, "mine", "6488.TWO", FALSE));
  EXPECT_TRUE(list->Reload());
  EXPECT_EQ((Syms{"6488.TWO"}), Symbols(list));
  EXPECT_TRUE(list->ContainsSymbol("6488.TWO"));
  EXPECT_FALSE(list->ContainsSymbol("2330.TW"));
  std::vector<CGoxSymbolListMgr::ListData> others;
  for (const CGoxSymbolListMgr::ListData& l : lm->GetUserLists())
    if (l.id != "ID_9") others.push_back(l);
  ASSERT_TRUE(lm->SetUserLists(others));
  EXPECT_FALSE(list->Reload());
  list->Release();
  CStockList* base = Make(LISTID_BASEATTR, "2330.TW,2317.TW");
  EXPECT_FALSE(base->Reload());
  EXPECT_EQ(2, base->GetCount());
  base->Release();
}

TEST_F(StockListTest, EditsGoThroughTheListManagerAndKeepMembership) {
  ASSERT_TRUE(lm->AddSymbolList("ID_9", LISTID_USER, "mine", "2330.TW,2317.TW", FALSE));
  CStockList* list = Make(LISTID_USER, "ID_9");
  ASSERT_TRUE(list->InsertSymbol("ID_9", 1, 1, "6488.TWO", FALSE));
  EXPECT_EQ((Syms{"2330.TW", "2317.TW", "6488.TWO"}), Symbols(list));
  EXPECT_TRUE(list->ContainsSymbol("6488.TWO"));
  ASSERT_TRUE(list->InsertSymbol("ID_9", 0, 0, "TSE.TW", TRUE));
  EXPECT_EQ((Syms{"TSE.TW", "2330.TW", "2317.TW", "6488.TWO"}), Symbols(list));
  ASSERT_TRUE(list->SwapSymbols("ID_9", 0, 3, 0, 3));
  EXPECT_FALSE(list->SwapSymbols("ID_9", 1, 1, 1, 1));
  EXPECT_FALSE(list->SwapSymbols("ID_9", 1, 9, 1, 9));
  ASSERT_TRUE(list->ReplaceSymbol("ID_9", 1, 1, "12330.TW"));
  EXPECT_FALSE(list->ContainsSymbol("2330.TW"));
  ASSERT_TRUE(list->DeleteSymbol("ID_9", 2, 2));
  EXPECT_EQ((Syms{"6488.TWO", "12330.TW", "TSE.TW"}), Symbols(list));
  EXPECT_FALSE(list->ContainsSymbol("2317.TW"));
  EXPECT_FALSE(list->DeleteSymbol("ID_9", 5, 5));
  EXPECT_TRUE(list->IsUpToDate());
  EXPECT_TRUE(list->SaveSymbolList());
  CString ids;
  EXPECT_TRUE(list->GetListIDs(ids));
  EXPECT_STREQ("6488.TWO,12330.TW,TSE.TW", ids.GetString());
  list->Release();

  // Lists that are not user lists are not edited.
  CStockList* base = Make(LISTID_BASEATTR, "2330.TW,2317.TW");
  EXPECT_FALSE(base->DeleteSymbol("ID_9", 0, 0));
  EXPECT_FALSE(base->SwapSymbols("ID_9", 0, 1, 0, 1));
  EXPECT_EQ(2, base->GetCount());
  base->Release();
}

TEST_F(StockListTest, GroupNoticesConcernListsOfThatGroup) {
  CListID first;
  ASSERT_TRUE(rig.mgr->GetFirstGroupListID(lm, &first, FALSE));
  CStockList* group = Make(first.GetType(), first.GetID());
  CStockList* user = Make(LISTID_DEFAULT, "");
  std::string text = first.GetID().GetString();
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt16(0, 1);
  std::strcpy(reinterpret_cast<char*>(rec.data) + 2, text.substr(0, text.find(',')).c_str());
  EXPECT_EQ(1, group->OnDataNotify(HALPS_GROUPTYPECHANGE, rec.data, nullptr, nullptr));
  EXPECT_EQ(1, group->OnDataNotify(HALPS_GROUPCHANGE, rec.data, nullptr, nullptr));
  EXPECT_EQ(0, user->OnDataNotify(HALPS_GROUPCHANGE, rec.data, nullptr, nullptr));
  std::strcpy(reinterpret_cast<char*>(rec.data) + 2, "Other");
  EXPECT_EQ(0, group->OnDataNotify(HALPS_GROUPCHANGE, rec.data, nullptr, nullptr));
  rec.SetInt16(0, 3);
  EXPECT_EQ(0, group->OnDataNotify(HALPS_GROUPTYPECHANGE, rec.data, nullptr, nullptr));
  group->Release();
  user->Release();
}

TEST_F(StockListTest, AGroupListLoadsItsMembersAndAnUnknownGroupLoadsEmptyUnderItsOwnId) {
  CListID first;
  ASSERT_TRUE(rig.mgr->GetFirstGroupListID(lm, &first, FALSE));
  const CString set = first.GetID().Left(first.GetID().Find(','));
  struct Case {
    CString text;
    Syms symbols;
    const char* name;
  } cases[] = {
      {first.GetID(), {"2330.TW", "12330.TW"}, "Semis"},
      {set + ",Empty", {}, "Empty"},
      {"Nope,Nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.GetString());
    CListID id(LISTID_GROUP, c.text);
    CStockList* list = nullptr;
    ASSERT_TRUE(rig.mgr->CreateStockListFor(&id, &list, 1));
    EXPECT_EQ(LISTID_GROUP, id.GetType());
    EXPECT_STREQ(c.text.GetString(), id.GetID().GetString());
    EXPECT_STREQ(c.text.GetString(), list->GetLoadedID().GetID().GetString());
    EXPECT_EQ(c.symbols, Symbols(list));
    CString name;
    list->GetName(name);
    EXPECT_STREQ(c.name, name.GetString());
    list->Release();
  }
  // A loaded group matches the manager's group.
  CStockList* semis = Make(LISTID_GROUP, first.GetID());
  EXPECT_TRUE(semis->IsUpToDate());
  semis->Release();
}

// The baskets' group (kind 3) of the symbol-list manager.
const char kBaskets[] = "5";

// A basket whose members the test sets, as its series 10 would give them.
class TestBasket : public CSpecialList {
 public:
  std::vector<std::string> members;

 protected:
  std::vector<std::string> ReadBasketMembers() const override { return GetBasketKey() ? members : Syms(); }
};

TEST_F(StockListTest, ASpecialListFollowsItsBasketsMembers) {
  const CString set = kBaskets;
  auto* list = new TestBasket;
  list->members = {"2330.TW", "6488.TWO "};
  CListID id(LISTID_SPECIAL, set + ",Parts");  // one symbol: the basket 2317.TW
  ASSERT_TRUE(list->Load(rig.mgr, lm, &id, nullptr, 1));
  EXPECT_STREQ("2317.TW", list->GetBasketSymbol().GetString());
  EXPECT_STREQ("Hon Hai", list->GetBasketName().GetString());
  EXPECT_EQ((Syms{"2330.TW", "6488.TWO"}), Symbols(list));
  char name[20];
  list->GetRowName(1, name);
  EXPECT_STREQ("GlobalWafers", name);  // the base attributes came in
  int row = -1;
  EXPECT_TRUE(list->LookupRow("6488.TWO", &row));
  EXPECT_EQ(1, row);

  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2317.TW");
  // The same members in the same order keep the rows as they are.
  const SymbolInfo* kept = list->GetRowInfo(0);
  EXPECT_EQ(1, list->OnDataNotify(HALPS_SUNRISE, rec.data, nullptr, nullptr));
  EXPECT_EQ(kept, list->GetRowInfo(0));
  // New members: the rows follow; a notice of another symbol is not the basket's.
  list->members = {"2317.TW"};
  rec.SetSymbol("2330.TW");
  EXPECT_EQ(0, list->OnDataNotify(HALPS_SUNRISE, rec.data, nullptr, nullptr));
  EXPECT_EQ((Syms{"2330.TW", "6488.TWO"}), Symbols(list));
  rec.SetSymbol("2317.TW");
  EXPECT_EQ(1, list->OnDataNotify(HALPS_SYMBOLTICKLISTCHANGE, rec.data, nullptr, nullptr));
  EXPECT_EQ((Syms{"2317.TW"}), Symbols(list));
  // Members without attributes (an unknown id, an empty one shown as "--") empty the list.
  list->members = {"2330.TW", ""};
  EXPECT_EQ(1, list->OnDataNotify(HALPS_SUNRISE, rec.data, nullptr, nullptr));
  EXPECT_EQ(0, list->GetCount());
  EXPECT_EQ(nullptr, list->GetBasketKey());

  // Activation makes the key again and refreshes the rows; deactivation drops it.
  list->members = {"2330.TW", "2317.TW"};
  list->Activate(TRUE);
  ASSERT_NE(nullptr, list->GetBasketKey());
  EXPECT_EQ((Syms{"2330.TW", "2317.TW"}), Symbols(list));
  list->Activate(FALSE);
  EXPECT_EQ(nullptr, list->GetBasketKey());
  EXPECT_TRUE(list->GetBasketName().IsEmpty());
  list->Release();
}

// The basket's own series 10 from the quote library: the rows at load, a pushed change of
// members that reaches the windows (the list's key keeps the basket live), and a member the
// table lacks.
TEST_F(StockListTest, ASpecialListReadsItsBasketsSeriesAndFollowsPushedMembers) {
  const CString set = kBaskets;
  HWND pane = MakeRecordingWindow();
  rig.mgr->AddNotifyWnd(pane);
  rig.src.SetBasket(1, {0, 4});  // 2317.TW holds 2330.TW and 6488.TWO
  CStockList* made = Make(LISTID_SPECIAL, set + ",Parts");
  ASSERT_NE(nullptr, made);
  auto* list = dynamic_cast<CSpecialList*>(made);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ((Syms{"2330.TW", "6488.TWO"}), Symbols(list));
  char name[20];
  list->GetRowName(1, name);
  EXPECT_STREQ("GlobalWafers", name);
  EXPECT_EQ(1u, rig.src.Subscribed().count(1));  // the list's key keeps the basket live

  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2317.TW");
  struct Step {
    std::vector<int> members;
    Syms rows;
  } steps[] = {
      {{4, 0}, {"6488.TWO", "2330.TW"}},  // the basket's order is the rows' order
      {{4, 0, 1}, {"6488.TWO", "2330.TW", "2317.TW"}},
      {{0, -1}, {}},  // a member the table lacks has no attributes: the list empties
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.rows.size());
    Log().clear();
    rig.src.SetBasket(1, step.members);
    Pump();
    const bool told = std::any_of(Log().begin(), Log().end(), [](const stockmgr_test::Received& r) {
      return r.message == WM_STOCKMGR_HALPDATA && r.kind == HALPS_SYMBOLTICKLISTCHANGE && r.symbol == "2317.TW";
    });
    EXPECT_TRUE(told);
    if (!list->GetBasketKey()) list->Activate(TRUE);
    EXPECT_EQ(1, list->OnDataNotify(HALPS_SYMBOLTICKLISTCHANGE, rec.data, nullptr, nullptr));
    EXPECT_EQ(step.rows, Symbols(list));
  }
  // The emptied list let its key go, and with it the basket's subscription.
  EXPECT_EQ(nullptr, list->GetBasketKey());
  EXPECT_EQ(0u, rig.src.Subscribed().count(1));
  made->Release();
  rig.mgr->RemoveNotifyWnd(pane);
  DestroyWindow(pane);
}

TEST_F(StockListTest, ASpecialListNeedsAGroupOfOneSymbol) {
  CListID first;
  ASSERT_TRUE(rig.mgr->GetFirstGroupListID(lm, &first, FALSE));
  const CString set = kBaskets;
  // A group of kind 1, even of one symbol, an unknown basket and an unknown group.
  for (const CString& text : {first.GetID(), CString(first.GetID().Left(first.GetID().Find(',')) + ",Parts"), set + ",Empty",
                              CString("Nope,Nothing")}) {
    SCOPED_TRACE(text.GetString());
    auto* list = new TestBasket;
    list->members = {"2330.TW"};
    CListID id(LISTID_SPECIAL, text);
    ASSERT_TRUE(list->Load(rig.mgr, lm, &id, nullptr, 1));
    EXPECT_TRUE(list->GetBasketSymbol().IsEmpty());
    EXPECT_EQ(nullptr, list->GetBasketKey());
    EXPECT_EQ(0, list->GetCount());
    EXPECT_STREQ(text.GetString(), list->GetLoadedID().GetID().GetString());
    list->Release();
  }
  // The stock manager's special list reads the basket's own series.
  CStockList* made = Make(LISTID_SPECIAL, set + ",Parts");
  ASSERT_NE(nullptr, made);
  auto* special = dynamic_cast<CSpecialList*>(made);
  ASSERT_NE(nullptr, special);
  EXPECT_STREQ("2317.TW", special->GetBasketSymbol().GetString());
  EXPECT_EQ(0, special->GetCount());
  made->Release();
}

}  // namespace
