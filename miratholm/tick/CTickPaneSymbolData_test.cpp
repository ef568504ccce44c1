// What the tick pane keeps with its symbol: the compare lists in the symbol's stock data (a list
// saved and loaded again; the pane taking the user's flags from what the symbol keeps, keeping
// its own flags for the same symbol and writing the merged list and the active index back), and
// the indicator kind kept per symbol type.
#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/SymbolTypeValueDlg.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/tick/CCompareSymbolList.h"
#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::TickPaneTest;

namespace {

std::vector<std::pair<CString, BYTE>> Items(std::initializer_list<std::pair<const char*, int>> items) {
  std::vector<std::pair<CString, BYTE>> out;
  for (const auto& item : items) out.emplace_back(item.first, static_cast<BYTE>(item.second));
  return out;
}

}  // namespace

TEST_F(TickPaneTest, ACompareListComesBackFromTheSymbolAsSaved) {
  CStockKey key, other;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  ASSERT_TRUE(other.Setup("2317.TW", 0, nullptr, "", 1, false));
  CCompareSymbolList saved(1);
  for (const auto& [id, shown] : Items({{"2454.TW", 1}, {"2317.TW", 0}, {"TSE.TW", 1}})) saved.Add(id, shown);
  saved.SaveToStockKey(&key);
  CStockKey::fnStockDataFlush();  // read back from the file

  CCompareSymbolList loaded(1), benchmark(0);
  benchmark.Add("kept", 1);
  EXPECT_TRUE(loaded.IsStoredIn(&key));
  loaded.Add("dropped", 1);
  loaded.LoadFromStockKey(&key);
  EXPECT_EQ(saved.GetItems(), loaded.GetItems());
  EXPECT_FALSE(benchmark.IsStoredIn(&key));  // each kind under a name of its own
  benchmark.LoadFromStockKey(&key);
  EXPECT_EQ(0, benchmark.GetCount());
  EXPECT_FALSE(loaded.IsStoredIn(&other));

  // Saving again replaces what was kept; a list of another kind keeps nothing.
  CCompareSymbolList shorter(1), odd(2);
  shorter.Add("2317.TW", 1);
  shorter.SaveToStockKey(&key);
  odd.Add("2330.TW", 1);
  odd.SaveToStockKey(&key);
  loaded.LoadFromStockKey(&key);
  EXPECT_EQ(Items({{"2317.TW", 1}}), loaded.GetItems());
  odd.LoadFromStockKey(&key);
  EXPECT_EQ(1, odd.GetCount());
}

TEST_F(TickPaneTest, ThePaneTakesTheFlagsTheSymbolKeeps) {
  src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.AddSymbol("OTC.TW", "OTC index", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "OTC.TW", "OTC", {sym_}}, QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  // The user had hidden the own market's index and shown the other, and chose the related list
  // (which this symbol does not have).
  CCompareSymbolList kept(0);
  for (const auto& [id, shown] : Items({{"OTC.TW", 1}, {"TSE.TW", 0}, {"GONE.TW", 1}})) kept.Add(id, shown);
  kept.SaveToStockKey(&key);
  CString indexName;
  indexName.LoadString(39114);
  ASSERT_TRUE(CStockKey::fnStockDataSetInt(&key, indexName, 1));

  auto* pane = Open(2);
  CCompareSymbolList& list = pane->GetCompareList(0);
  ASSERT_EQ(2, list.GetCount());
  // The server's members and order, the kept flags.
  EXPECT_EQ(Items({{"TSE.TW", 0}, {"OTC.TW", 1}}), list.GetItems());
  EXPECT_EQ(0, pane->GetCompareIndex());
  CCompareSymbolList stored(0);
  stored.LoadFromStockKey(&key);
  EXPECT_EQ(list.GetItems(), stored.GetItems());  // the merged list is what the symbol keeps now

  // The same symbol keeps the pane's own flags and writes them; a reload takes the kept ones.
  list.SetShown(0, 1);
  EXPECT_TRUE(pane->SyncCompareLists(FALSE));
  EXPECT_EQ(Items({{"TSE.TW", 1}, {"OTC.TW", 1}}), list.GetItems());
  stored.LoadFromStockKey(&key);
  EXPECT_EQ(list.GetItems(), stored.GetItems());
  kept.SaveToStockKey(&key);
  EXPECT_TRUE(pane->SyncCompareLists(TRUE));
  EXPECT_EQ(Items({{"TSE.TW", 0}, {"OTC.TW", 1}}), list.GetItems());

  // The related list is empty: the symbol keeps an empty one for it.
  CCompareSymbolList related(1);
  EXPECT_FALSE(related.IsStoredIn(&key));
  EXPECT_EQ(0, pane->GetCompareList(1).GetCount());
  pane->SaveCompareListIndex();
  int index = -1;
  EXPECT_TRUE(CStockKey::fnStockDataGetInt(&key, indexName, &index));
  EXPECT_EQ(0, index);
}

// Setting the symbol again takes the flags the symbol keeps, as a new symbol does; moving the
// pane's key alone (ChangeSymbol) leaves the lists to the step that asked for it.
TEST_F(TickPaneTest, SettingTheSymbolAgainTakesTheFlagsItKeeps) {
  src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.AddSymbol("OTC.TW", "OTC index", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "OTC.TW", "OTC", {sym_}}, QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  auto* pane = Open(2);
  CCompareSymbolList& list = pane->GetCompareList(0);
  ASSERT_EQ(2, list.GetCount());
  CCompareSymbolList kept(0);
  for (const auto& [id, shown] : Items({{"TSE.TW", 0}, {"OTC.TW", 0}})) kept.Add(id, shown);
  kept.SaveToStockKey(&key);
  list.SetShown(0, 1);
  list.SetShown(1, 1);
  EXPECT_TRUE(pane->ChangeSymbol(TRUE));
  EXPECT_EQ(Items({{"TSE.TW", 1}, {"OTC.TW", 1}}), pane->GetCompareList(0).GetItems());
  EXPECT_TRUE(pane->SetSymbol("2330.TW", TRUE, TRUE));
  EXPECT_EQ(kept.GetItems(), pane->GetCompareList(0).GetItems());
}

TEST_F(TickPaneTest, TheIndicatorFollowsWhatTheSymbolTypeKeeps) {
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  const int type = key.GetSymbolType(), sub = key.GetSubType();
  const CSymbolTypeValueDlg values(FALSE, type, sub, 0);
  const std::vector<int> allowed = values.AllowedValues(type, sub);
  ASSERT_GE(allowed.size(), 3u);
  CString name;
  name.LoadString(39117);
  int kept = -1;

  // A kind the type does not allow, nothing kept: the type's default, now kept for the type.
  auto* pane = Open(2, 800, 500, [](CTickModeData& s) { s.SetInd(999); });
  EXPECT_EQ(allowed[0], pane->settings.GetInd());
  EXPECT_TRUE(CStockKey::fnSymbolTypeGetInt(&key, name, &kept));
  EXPECT_EQ(allowed[0], kept);

  struct Case { int stored, ind, want; } cases[] = {
      {allowed[1], 999, allowed[1]},         // not allowed: the type's kind
      {allowed[1], allowed[2], allowed[2]},  // allowed: kept, and kept for the type
      {999, 998, allowed[0]},                // neither allowed: the default
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CStockKey::fnSymbolTypeSetInt(&key, name, c.stored));
    pane->settings.SetInd(c.ind);
    pane->ApplySymbolIndicator();
    EXPECT_EQ(c.want, pane->settings.GetInd()) << c.ind;
    CStockKey::fnStockDataFlush();  // what the type keeps is in its file
    EXPECT_TRUE(CStockKey::fnSymbolTypeGetInt(&key, name, &kept));
    EXPECT_EQ(c.want, kept) << c.ind;
  }
}

// The pane keeps the stock list of its list id and takes a new one with a new list id.
TEST_F(TickPaneTest, ThePaneKeepsTheStockListOfItsListId) {
  auto* pane = Open(2);
  CStockList* first = pane->GetStockList();
  ASSERT_NE(nullptr, first);
  CListID list(LISTID_BASEATTR, "2454.TW,2317.TW");
  EXPECT_EQ(1, pane->SendMessage(0x602, reinterpret_cast<WPARAM>(&list), 0));
  CStockList* taken = pane->GetStockList();
  ASSERT_NE(nullptr, taken);
  EXPECT_EQ(2, taken->GetCount());
  EXPECT_STREQ("2317.TW", pane->GetNeighbourSymbol("2454.TW", TRUE));
  EXPECT_EQ(taken, pane->GetStockList());  // kept while the list id stays
  CString text;
  EXPECT_TRUE(static_cast<CPaneWnd*>(pane)->GetListIDString(&text));  // the link's list
  EXPECT_STREQ("5,2454.TW,2317.TW", text.GetString());
  EXPECT_EQ(0, pane->SendMessage(0x602, reinterpret_cast<WPARAM>(pane->settings.GetListID(TRUE)), 0));
}

// What the user ticks in the compare dialog is what the symbol keeps.
TEST_F(TickPaneTest, TheCompareDialogsChoiceIsKeptWithTheSymbol) {
  src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.AddSymbol("OTC.TW", "OTC index", QUOTE_EXCH_OTC, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "OTC.TW", "OTC", {sym_}}, QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  struct DialogPane : tick_test::TestPane {
    INT_PTR RunCompareDialog(CCompareSymbolDlg* dlg) override {
      if (!dlg->Create(kCompareSymbolDialog, this)) return IDCANCEL;
      dlg->GetSymbolList().SetCheck(0, 0);
      dlg->GetSymbolList().SetCheck(1, 1);
      dlg->SendMessage(WM_COMMAND, IDOK, 0);
      if (dlg->m_hWnd) dlg->DestroyWindow();
      return IDOK;
    }
  };
  auto* pane = new DialogPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetShowBenchmark(1);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  ASSERT_EQ(2, pane->GetCompareList(0).GetCount());
  EXPECT_TRUE(pane->RunCommand(kCmdCompareSymbols));
  CStockKey::fnStockDataFlush();  // read back from the file
  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW", 0, nullptr, "", 1, false));
  CCompareSymbolList kept(0);
  kept.LoadFromStockKey(&key);
  EXPECT_EQ(Items({{"TSE.TW", 0}, {"OTC.TW", 1}}), kept.GetItems());
  CString indexName;
  indexName.LoadString(39114);
  int index = -1;
  EXPECT_TRUE(CStockKey::fnStockDataGetInt(&key, indexName, &index));
  EXPECT_EQ(0, index);
}
