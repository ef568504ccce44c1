#include "miratholm/panes/signals/SignalUIList.h"

#include <gtest/gtest.h>

#include <set>

#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/panes/signals/SignalPane.h"

namespace {

std::shared_ptr<CSignalItem> Item(int time, unsigned index, short recordClass = 24, int date = 20270102) {
  auto item = std::make_shared<CSignalItem>();
  item->symbol = "2330";
  item->alertID = "AL000001.TW";
  item->time = time;
  item->date = date;
  item->index = index;
  item->recordClass = recordClass;
  return item;
}

std::vector<unsigned> Indexes(const CSignalUIList& list) {
  CSignalItemList all;
  list.CopyItems(all);
  std::vector<unsigned> out;
  for (const auto& item : all) out.push_back(item->index);
  return out;
}

// A list holding n items of times 0..n-1 and indexes 0..n-1.
void Fill(CSignalUIList& list, size_t n) {
  CSignalItemList items;
  for (size_t i = 0; i < n; ++i) items.push_back(Item(static_cast<int>(i), static_cast<unsigned>(i)));
  CSignalItemList added;
  BOOL inOrder = TRUE;
  ASSERT_TRUE(list.MergeItems(items, added, inOrder));
}

TEST(SignalUIList, MergeSortsOnlyABatchReachingFurtherBackThanTheSlack) {
  struct Case {
    int firstTime;
    BOOL inOrder;
    std::vector<unsigned> order;
  };
  for (const Case& c : {Case{90, TRUE, {1, 2}}, Case{89, FALSE, {2, 1}}}) {
    CSignalUIList list("AL000001.TW");
    list.Init();
    CSignalItemList added;
    BOOL inOrder = FALSE;
    ASSERT_TRUE(list.MergeItems({Item(100, 1)}, added, inOrder));
    ASSERT_TRUE(list.MergeItems({Item(c.firstTime, 2)}, added, inOrder));
    EXPECT_EQ(inOrder, c.inOrder) << c.firstTime;
    EXPECT_EQ(Indexes(list), c.order) << c.firstTime;
    EXPECT_EQ(added.size(), 1u);
  }
}

TEST(SignalUIList, AnIdsListTakesEachIndexOncePerRecordClassAndAllTakesEverything) {
  CSignalUIList id("AL000001.TW"), all("ALL");
  id.Init();
  all.Init();
  const CSignalItemList first = {Item(1, 7, 24)};
  const CSignalItemList second = {Item(2, 7, 24), Item(3, 7, 25), Item(4, 8, 26), nullptr};
  CSignalItemList added;
  BOOL inOrder = TRUE;
  for (CSignalUIList* list : {&id, &all}) {
    ASSERT_TRUE(list->MergeItems(first, added, inOrder));
    ASSERT_TRUE(list->MergeItems(second, added, inOrder));
  }
  EXPECT_EQ(id.GetCount(), 2);
  EXPECT_EQ(all.GetCount(), 4);
  EXPECT_TRUE(added.empty());  // "ALL" reports nothing added
  ASSERT_TRUE(id.MergeItems(second, added, inOrder));
  EXPECT_TRUE(added.empty());  // every item of it is held already
  ASSERT_TRUE(id.MergeItems({Item(5, 7, 24), Item(6, 9, 24)}, added, inOrder));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->index, 9u);
  // Loaded items go through the same duplicate check and end in time order.
  ASSERT_TRUE(id.AddItems({Item(0, 9, 24), Item(0, 1, 25), Item(0, 2, 26)}));
  EXPECT_EQ(Indexes(id), (std::vector<unsigned>{1, 7, 7, 9}));
  ASSERT_NE(id.GetAt(0), nullptr);
  EXPECT_EQ(id.GetAt(0)->index, 9u);  // row 0 is the newest
  EXPECT_EQ(id.GetAt(4), nullptr);
  EXPECT_EQ(id.GetAt(-1), nullptr);
}

TEST(SignalUIList, RefusesWhatItCannotTake) {
  CSignalUIList list("AL000001.TW");
  CSignalItemList added;
  BOOL inOrder = FALSE;
  EXPECT_FALSE(list.MergeItems({Item(1, 1)}, added, inOrder));  // no vector before Init
  EXPECT_FALSE(list.AddItems({Item(1, 1)}));
  CSignalItemList out;
  EXPECT_FALSE(list.CopyItems(out));
  list.Init();
  EXPECT_FALSE(list.MergeItems({}, added, inOrder));
  EXPECT_FALSE(list.AddItems({}));
  EXPECT_TRUE(inOrder);
}

TEST(SignalUIList, ABatchOfAnotherDayEmptiesTheListOrIsRefused) {
  CSignalUIList list("AL000001.TW");
  list.Init();
  CSignalItemList added;
  BOOL inOrder = TRUE;
  ASSERT_TRUE(list.MergeItems({Item(100, 1, 24, 20270102), Item(200, 2, 24, 20270102)}, added, inOrder));
  EXPECT_FALSE(list.MergeItems({Item(300, 3, 24, 20270101)}, added, inOrder));
  EXPECT_EQ(list.GetCount(), 2);
  // The new day may reuse the old day's sequence numbers.
  ASSERT_TRUE(list.MergeItems({Item(10, 1, 24, 20270103)}, added, inOrder));
  EXPECT_EQ(added.size(), 1u);
  EXPECT_EQ(Indexes(list), (std::vector<unsigned>{1}));
  EXPECT_EQ(list.GetAt(0)->date, 20270103);
}

TEST(SignalUIList, CapsAboveTheLimitUnlessKeepingAll) {
  struct Case {
    size_t held;
    BOOL keepAll;
    int count;
  };
  for (const Case& c : {Case{10100, FALSE, 10100}, Case{10101, FALSE, 10000}, Case{10101, TRUE, 10101}}) {
    CSignalUIList list("AL000001.TW");
    list.Init();
    list.SetKeepAll(c.keepAll);
    Fill(list, c.held);
    EXPECT_EQ(list.GetCount(), c.count) << c.held;
    // The oldest went first.
    EXPECT_EQ(static_cast<int>(list.GetAt(list.GetCount() - 1)->index), static_cast<int>(c.held) - c.count);
  }
  CSignalUIList list("AL000001.TW");
  list.Init();
  list.SetKeepAll(TRUE);
  Fill(list, 10500);
  list.SetKeepAll(FALSE);
  list.Trim();
  EXPECT_EQ(list.GetCount(), 10000);
  // The indexes cut away count as new again; those kept still do not.
  CSignalItemList added;
  BOOL inOrder = TRUE;
  ASSERT_TRUE(list.MergeItems({Item(20000, 0), Item(20000, 600)}, added, inOrder));
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->index, 0u);
}

TEST(SignalUIList, AFullListRefusesABatchTheCapWouldCutAway) {
  CSignalUIList list("AL000001.TW");
  list.Init();
  Fill(list, 10000);  // times 0..9999
  CSignalItemList added;
  BOOL inOrder = TRUE;
  EXPECT_FALSE(list.MergeItems({Item(0, 20000)}, added, inOrder));
  EXPECT_TRUE(list.MergeItems({Item(1, 20001)}, added, inOrder));
  list.SetKeepAll(TRUE);
  EXPECT_TRUE(list.MergeItems({Item(0, 20002)}, added, inOrder));
}

TEST(BuiltInAlertGroups, GroupsAndConditions) {
  CBuiltInAlertGroups groups;
  int group = -1;
  EXPECT_TRUE(groups.Lookup("AL000135.TW", group));
  EXPECT_EQ(group, 1);
  EXPECT_TRUE(groups.Lookup("AL000064.SH", group));
  EXPECT_EQ(group, 0);
  EXPECT_FALSE(groups.Lookup("AL000001.TW", group));
  groups.SetLotSizeReader([](const CString& symbol) { return symbol == "2330" ? 1000 : 0; });
  CSignalItem surge;
  surge.volume = 300;
  surge.value2 = 100;
  CSignalItem deal;
  deal.symbol = "2330";
  deal.volume = 10;
  CSignalItem unknown = deal;
  unknown.symbol = "9999";
  struct Case {
    int group;
    double threshold;
    const CSignalItem* item;
    BOOL passes;
  };
  for (const Case& c : {Case{1, 3.0, &surge, FALSE}, Case{1, 2.5, &surge, TRUE}, Case{0, 5000, &deal, TRUE},
                        Case{0, 10000, &deal, FALSE}, Case{0, 0, &unknown, FALSE}, Case{2, 0, &surge, FALSE}})
    EXPECT_EQ(groups.PassCondition(c.group, c.threshold, *c.item), c.passes) << c.group << " " << c.threshold;
}

// The manager's worker puts every call-back batch through its id's list first: only what that
// list takes becomes a signal, and the shown tab's list keeps its whole day.
TEST(SignalUIDataManager, CallBackDealsPassTheirIdsListBeforeTheyShow) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000001.TW");
  ids.Add("AL000003.TW");
  settings.SetAlertIDs(ids);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  const auto first = signals.GetItemList("AL000001.TW"), second = signals.GetItemList("AL000003.TW");
  const auto all = signals.GetItemList("ALL");
  ASSERT_TRUE(first && second && all);
  EXPECT_EQ(signals.GetItemList("AL000002.TW"), nullptr);
  struct Case {
    std::shared_ptr<CSignalItem> item;
    int taken;
  };
  for (const Case& c : {Case{Item(100, 1, 24, 20270102), 1}, Case{Item(200, 2, 24, 20270101), 0},  // an earlier day
                        Case{Item(300, 1, 24, 20270102), 0}, Case{Item(300, 1, 25, 20270102), 1}}) {
    signals.OnSignalCallBack("AL000001.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{c.item}));
    signals.WaitIdle();
    EXPECT_EQ(signals.TakeArrived(), c.taken) << c.item->time << " " << c.item->recordClass;
  }
  EXPECT_EQ(first->GetCount(), 2);
  EXPECT_EQ(all->GetCount(), 2);
  EXPECT_EQ(second->GetCount(), 0);
  // The ticker goes through the newest signals in turn; a batch in time order starts the turn
  // again at the newest one.
  for (const char* time : {"00:05:00", "00:01:40"}) {
    const CSignalRecordPtr next = signals.GetNextTickerSignal();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->time, time);
  }
  signals.OnSignalCallBack("AL000001.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{Item(310, 3)}));
  signals.WaitIdle();
  ASSERT_EQ(signals.TakeArrived(), 1);
  const CSignalRecordPtr newest = signals.GetNextTickerSignal();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->time, CString("00:05:10"));
  EXPECT_EQ(first->GetCount(), 3);
  EXPECT_FALSE(first->GetKeepAll());
  signals.SelectAlert("AL000001.TW");
  EXPECT_TRUE(first->GetKeepAll());
  signals.SelectAlert("AL000003.TW");
  EXPECT_FALSE(first->GetKeepAll());
  EXPECT_TRUE(second->GetKeepAll());
  // A new day of one id empties its list and "ALL", not the other id's list.
  auto other = Item(400, 5, 24, 20270102);
  other->alertID = "AL000003.TW";
  signals.OnSignalCallBack("AL000003.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{other}));
  signals.OnSunrise("AL000001.TW");
  signals.WaitIdle();
  EXPECT_EQ(first->GetCount(), 0);
  EXPECT_EQ(all->GetCount(), 0);
  EXPECT_EQ(second->GetCount(), 1);
  EXPECT_EQ(signals.TakeArrived(), 1);  // the other id's waiting deal stays
  // A pane's only id keeps everything.
  ids.RemoveAt(1);
  settings.SetAlertIDs(ids);
  signals.SetModeData(&settings);
  ASSERT_NE(signals.GetItemList("AL000001.TW"), nullptr);
  EXPECT_TRUE(signals.GetItemList("AL000001.TW")->GetKeepAll());
  signals.OnDestroy();
}

// The shown tab's group keeps every signal; the tab left goes back to its newest 10000.
TEST(SignalUIDataManager, TheShownTabKeepsAllItsSignals) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000001.TW");
  ids.Add("AL000003.TW");
  settings.SetAlertIDs(ids);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  signals.SelectAlert("AL000001.TW");
  auto batch = std::make_shared<CSignalItemList>();
  constexpr int kMany = 10101;
  for (int i = 0; i < kMany; ++i) batch->push_back(Item(i, static_cast<unsigned>(i)));
  signals.OnSignalCallBack("AL000001.TW", kMany, batch);
  signals.WaitIdle();
  EXPECT_EQ(signals.TakeArrived(), kMany);
  EXPECT_EQ(signals.GetSignalCount(), kMany);
  EXPECT_EQ(signals.GetItemList("AL000001.TW")->GetCount(), kMany);
  signals.SelectAlert("");
  signals.WaitIdle();
  EXPECT_EQ(signals.GetSignalCount(), CSignalUIDataManager::kKeptSignals);
  EXPECT_EQ(signals.GetItemList("AL000001.TW")->GetCount(), CSignalUIDataManager::kKeptSignals);
  EXPECT_EQ(signals.GetSignals().back()->time, CString("00:01:41"));  // record 101 is the oldest kept
  signals.OnDestroy();
}

// The list window reads the list of its tab: "ALL" on tab 0, a group's own list on its tab (row 0
// the newest), the only group's list on a pane of one group, whose tab never changes.
TEST(SignalUIDataManager, TheTabsReadTheirGroupsLists) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000001.TW");
  ids.Add("AL000003.TW");
  settings.SetAlertIDs(ids);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  CSignalListWnd window;
  window.SetSource(&signals);
  // The deals name their market as the quote library's batch gave it (here mainland China
  // behind a Taiwan id, as market 9 does), not by the id's suffix.
  CString market;
  market.LoadString(47339);
  ASSERT_FALSE(market.IsEmpty());
  auto batch = [&](const char* id, std::initializer_list<std::pair<int, unsigned>> deals) {
    auto items = std::make_shared<CSignalItemList>();
    for (const auto& d : deals) {
      items->push_back(Item(d.first, d.second));
      items->back()->alertID = id;
      items->back()->marketName = market;
    }
    signals.OnSignalCallBack(id, static_cast<int>(items->size()), items);
    signals.WaitIdle();
    signals.TakeArrived();
  };
  batch("AL000001.TW", {{100, 1}, {200, 2}});
  batch("AL000003.TW", {{150, 1}});
  struct Case {
    int tab, selectedTab, count;
    int newest;
    const char* selected;
  };
  for (const Case& c : {Case{0, 0, 3, 200, ""}, Case{2, 2, 1, 150, "AL000003.TW"}, Case{3, 2, 1, 150, "AL000003.TW"},
                        Case{1, 1, 2, 200, "AL000001.TW"}, Case{0, 0, 3, 200, ""}}) {
    signals.SelectTab(c.tab);
    EXPECT_EQ(signals.GetSelectedTab(), c.selectedTab) << c.tab;
    EXPECT_EQ(signals.GetSelectedAlert(), CString(c.selected)) << c.tab;
    ASSERT_EQ(signals.GetCount(), c.count) << c.tab;
    ASSERT_NE(signals.GetItem(0), nullptr);
    EXPECT_EQ(signals.GetItem(0)->time, c.newest) << c.tab;
    EXPECT_EQ(signals.GetItem(c.count), nullptr);
    EXPECT_EQ(signals.GetItem(-1), nullptr);
    // The window shows those items, through the records made of them.
    window.SetFilter(CString(c.selected));
    EXPECT_EQ(window.GetRowCount(), c.count) << c.tab;
  }
  // The message of a deal names its market on the tab of every group only.
  const CSignalRecordPtr top = window.GetRows().front();
  const CString message = window.CellText(*top, CSignalListWnd::kMessage);
  EXPECT_EQ(message, top->message + "(" + market + ")");
  window.SetFilter("AL000001.TW");
  EXPECT_EQ(window.CellText(*top, CSignalListWnd::kMessage), top->message);
  // A deal of the group of tab 2 wakes nobody while tab 1 shows; on tab 0 it does.
  auto other = [&](unsigned index) {
    auto item = Item(500, index);
    item->alertID = "AL000003.TW";
    signals.OnSignalCallBack("AL000003.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{item}));
    signals.WaitIdle();
  };
  signals.SelectTab(1);
  other(9);
  EXPECT_FALSE(signals.HasNewData());
  signals.SelectTab(0);
  other(10);
  EXPECT_TRUE(signals.HasNewData());
  EXPECT_EQ(signals.TakeArrived(), 2);
  signals.SelectTab(2);
  EXPECT_TRUE(signals.GetItemList("AL000003.TW")->GetKeepAll());
  EXPECT_FALSE(signals.GetItemList("AL000001.TW")->GetKeepAll());
  // One group: its own list on tab 0, and no tab to select.
  ids.RemoveAt(1);
  settings.SetAlertIDs(ids);
  signals.SetModeData(&settings);
  batch("AL000001.TW", {{300, 7}});
  signals.SelectTab(1);
  EXPECT_EQ(signals.GetSelectedTab(), 0);
  EXPECT_TRUE(signals.GetSelectedAlert().IsEmpty());
  EXPECT_EQ(signals.GetCount(), 1);
  signals.OnDestroy();
}

// The longest name painted is kept by the manager, replaced only by a longer one, and forgotten
// when the groups change; the list's name column measures it.
TEST(SignalUIDataManager, TheLongestNameStaysUntilALongerOneOrNewGroups) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000001.TW");
  settings.SetAlertIDs(ids);
  CSignalUIDataManager signals(nullptr);
  signals.SetModeData(&settings);
  CSignalListWnd window;
  window.SetSource(&signals);
  const struct {
    const char* text;
    BOOL taken;
    const char* longest;
  } cases[] = {{"TSMC", TRUE, "TSMC"}, {"GW", FALSE, "TSMC"}, {"MEDI", FALSE, "TSMC"}, {"TSMC(2330)", TRUE, "TSMC(2330)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(window.UpdateNameSample(c.text), c.taken) << c.text;
    EXPECT_EQ(std::string(signals.GetLongestText()), c.longest) << c.text;
  }
  EXPECT_EQ(CSignalUIDataManager::GetSampleText().GetLength(), 40);
  ids.Add("AL000003.TW");
  settings.SetAlertIDs(ids);
  signals.SetModeData(&settings);
  EXPECT_TRUE(signals.GetLongestText().IsEmpty());
  signals.OnDestroy();
}

// The change ratio follows the price and the reference; without either it has no value and
// the cell shows "--".
TEST(SignalListWnd, TheChangeRatioShowsItsSignOrNoValue) {
  CSignalListWnd window;
  const struct {
    int price, reference;
    const char* want;
  } cases[] = {{1010, 1000, "+1.00"}, {990, 1000, "-1.00"}, {1000, 1000, "0.00"}, {0, 1000, "--"}, {1010, 0, "--"}};
  for (const auto& c : cases) {
    CSignalRecord r;
    r.symbol = "ZZ9999.TW";
    r.priceValue = c.price;
    r.reference = c.reference;
    EXPECT_EQ(std::string(window.CellText(r, CSignalListWnd::kChangeRatio)), c.want) << c.price << "/" << c.reference;
  }
}

// A call-back deal meets the price and average-volume floors before its id's list takes it: one
// below them never enters a list.
TEST(SignalUIDataManager, CallBackDealsMeetTheFloorsBeforeAListTakesThem) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000001.TW");
  settings.SetAlertIDs(ids);
  settings.SetFilterByPrice(1, 5);
  settings.SetPrice(50000, 5);
  CSignalUIDataManager signals(nullptr);
  signals.SetAverageVolumeReader([](const CString&) { return 3000.0; });
  signals.SetModeData(&settings);
  const struct {
    int price;
    unsigned index;
    int taken;
  } cases[] = {{49999, 1, 0}, {50000, 2, 1}, {0, 3, 0}};
  for (const auto& c : cases) {
    auto item = Item(100 + static_cast<int>(c.index), c.index);
    item->value = c.price;
    signals.OnSignalCallBack("AL000001.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{item}));
    signals.WaitIdle();
    EXPECT_EQ(signals.TakeArrived(), c.taken) << c.price;
  }
  EXPECT_EQ(signals.GetItemList("AL000001.TW")->GetCount(), 1);
  EXPECT_EQ(signals.GetItemList("ALL")->GetCount(), 1);
  // The average-volume floor the same way.
  settings.SetFilterByPrice(0, 5);
  settings.SetFilterByAvgVol(1, 5);
  settings.SetAvgVol(5000, 5);
  signals.SetModeData(&settings);
  auto quiet = Item(200, 9);
  quiet->value = 60000;
  signals.OnSignalCallBack("AL000001.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{quiet}));
  signals.WaitIdle();
  EXPECT_EQ(signals.TakeArrived(), 0);
  EXPECT_EQ(signals.GetItemList("AL000001.TW")->GetCount(), 1);  // the same groups keep their lists
  signals.OnDestroy();
}

// The watch-list filter takes the list's symbols as the stock manager gives them; while it cannot
// give the list, the symbols it gave before stay.
TEST(SignalUIDataManager, AWatchListThatCannotBeResolvedKeepsTheSymbolsResolvedBefore) {
  CSignalModeData settings;
  CStringArray ids;
  ids.Add("AL000001.TW");
  settings.SetAlertIDs(ids);
  settings.m_nSymbolList = 1;
  CSignalUIDataManager signals(nullptr);
  BOOL gives = TRUE;
  signals.SetWatchListReader([&gives](CListID*, std::set<CString>* out) {
    if (gives) out->insert("2330.tw");
    return gives;
  });
  unsigned index = 0;
  auto passes = [&](const char* symbol) {
    ++index;
    auto item = Item(100 + static_cast<int>(index), index);
    item->symbol = symbol;
    signals.OnSignalCallBack("AL000001.TW", 1, std::make_shared<CSignalItemList>(CSignalItemList{item}));
    signals.WaitIdle();
    return signals.TakeArrived() == 1;
  };
  for (BOOL resolvable : {TRUE, FALSE}) {
    gives = resolvable;
    signals.SetModeData(&settings);
    EXPECT_TRUE(passes("2330.TW")) << resolvable;
    EXPECT_FALSE(passes("6488.TW")) << resolvable;
  }
  signals.OnDestroy();
}

}  // namespace
