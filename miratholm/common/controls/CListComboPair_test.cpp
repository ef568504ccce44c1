// The list combo pair over a symbol-list manager of the test market: the sources a pane mode
// offers, a list or group member turned into a list id and back, a member id without its group
// clearing the choice, re-choosing a source keeping its list, the modes, and no manager.
#include "miratholm/common/controls/CListComboPair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/xtp/CXTPControl.h"

namespace {

class ListStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return &lists.m_symbolTable; }
  CGoxSymbolListMgr lists;
};

std::vector<std::string> Items(const CXTPControlComboBox& combo) {
  std::vector<std::string> out;
  for (int i = 0; i < combo.GetCount(); ++i) out.push_back(combo.GetLBText(i).GetString());
  return out;
}

class ListComboPairTest : public mira::test::QuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override {
    src.SetGroups({{1, "24", "Semis", {0}}, {1, "28", "Parts", {7}}});
  }
  void SetUp() override {
    QuoteTest::SetUp();
    dir_ = gox::test::MakeTempDir("combopair");
    ASSERT_TRUE(mgr_.lists.Init(dir_.c_str()));
    ASSERT_TRUE(mgr_.lists.AddSymbolList("ID_1", 1, "mine", "2330.TW", FALSE));
    ASSERT_TRUE(mgr_.lists.AddSymbolList("ID_2", 1, "two", "6488.TW", FALSE));
    g_pStockMgr = &mgr_;
    ASSERT_TRUE(pair_.Attach(&group_, &list_));
  }
  void TearDown() override {
    g_pStockMgr = nullptr;
    std::filesystem::remove_all(dir_);
    QuoteTest::TearDown();
  }
  std::string Selected() {
    CListID id(9, "none");
    pair_.GetSelectedListID(&id);
    return std::to_string(id.GetType()) + ":" + id.GetID().GetString();
  }
  std::string dir_;
  ListStockMgr mgr_;
  CXTPControlComboBox group_, list_;
  CListComboPair pair_;
};

TEST_F(ListComboPairTest, ListIdsShownAsSelectionsAndBack) {
  EXPECT_EQ(0, group_.GetCount());  // mode 0 offers nothing
  CString industry;
  {
    CListID lists(1, "ID_2");
    pair_.SelectListID(4, &lists);
    const std::vector<std::string> items = Items(group_);
    ASSERT_EQ(2u, items.size());  // the user's lists, then the group: no account lists
    industry = items[1].c_str();
    EXPECT_EQ(std::vector<std::string>({"mine", "two"}), Items(list_));
    EXPECT_EQ(1, list_.GetCurSel());
    EXPECT_EQ("1:ID_2", Selected());
  }
  struct Case {
    int type;
    const char* text;
    int groupSel, listSel;
    const char* selected;
  } cases[] = {
      {2, "1,28", 1, 1, "2:1,28"},
      {2, "1,24", 1, 0, "2:1,24"},
      {2, "28", -1, -1, "1:"},        // a member without its group clears the choice
      {2, "9,24", -1, -1, "1:"},      // a group that is not offered
      {0, "", 0, 0, "1:ID_1"},        // the manager's default list
      {1, "ID_1", 0, 0, "1:ID_1"},
      {1, "ID_9", 0, -1, "1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + ":" + c.text);
    CListID id(c.type, c.text);
    pair_.SelectListID(4, &id);
    EXPECT_EQ(c.groupSel, group_.GetCurSel());
    EXPECT_EQ(c.listSel, list_.GetCurSel());
    EXPECT_EQ(c.selected, Selected());
  }
  // A group's members in the list combo.
  ASSERT_TRUE(pair_.SyncGroupSelection(1));
  EXPECT_EQ(std::vector<std::string>({"Semis", "Parts"}), Items(list_));
  EXPECT_EQ(1, pair_.FindMember(0, "28"));
  EXPECT_EQ(-1, pair_.FindMember(0, "99"));
  // The same source again keeps the list combo as it is.
  ASSERT_TRUE(pair_.SyncListSelection(1));
  pair_.OnGroupComboChanged(&group_, FALSE);
  EXPECT_EQ(1, list_.GetCurSel());
  pair_.OnGroupComboChanged(&group_, TRUE);
  EXPECT_EQ(0, list_.GetCurSel());
  EXPECT_FALSE(pair_.SyncGroupSelection(5));
  EXPECT_FALSE(pair_.SyncListSelection(7));
  EXPECT_EQ(1, pair_.FindList("id_2", 1));
  EXPECT_EQ(-1, pair_.FindList("ID_2", 6));
}

TEST_F(ListComboPairTest, ModesAndAMissingManager) {
  struct Case {
    int mode;
    size_t items;
  } cases[] = {{1, 2}, {4, 2}, {16, 2}, {2, 0}, {3, 0}};
  for (const Case& c : cases) {
    pair_.FillGroupCombo(c.mode);
    EXPECT_EQ(c.items, static_cast<size_t>(group_.GetCount())) << c.mode;
    EXPECT_EQ(c.mode, pair_.GetMode());
  }
  // Without account lists the groups follow the user's lists directly.
  ASSERT_TRUE(pair_.ReloadLists6(FALSE));
  pair_.FillGroupCombo(1);
  EXPECT_NE(static_cast<DWORD_PTR>(6), group_.GetItemData(1));
  g_pStockMgr = nullptr;
  pair_.FillGroupCombo(4);
  EXPECT_EQ(0, group_.GetCount());
}

// Groups of both types (an industry: type 1; a basket: type 3): mode 4 offers the type-3 group
// after the type-1 one, and its member reads as list type 3; mode 1 offers the type-1 group only.
class ListComboPairBothTypesTest : public ListComboPairTest {
 protected:
  void Adjust(CHalpTestSource& src) override { src.SetGroups({{1, "24", "Semis", {0}}, {5, "B1", "Basket", {0}}}); }
};

TEST_F(ListComboPairBothTypesTest, ModeFourAddsTheGroupsOfTypeThree) {
  pair_.FillGroupCombo(1);
  EXPECT_EQ(2, group_.GetCount());
  pair_.FillGroupCombo(4);
  ASSERT_EQ(3, group_.GetCount());
  const auto* second = reinterpret_cast<const HalpGroupInfo*>(group_.GetItemData(2));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(3, second->nType);
  EXPECT_TRUE(pair_.SyncGroupSelection(2));
  EXPECT_EQ('3', Selected()[0]);
}

}  // namespace
