// The sector pane over the simulated market: its member order by the name column (the names'
// bytes, descending, then ascending, then as the catalogue lists them), the order its settings
// keep, and its tab's title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/modes/CModePaneBase.h"
#include "miratholm/panes/modes/CSectorPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "platform/mfc/CMenu.h"

namespace {

class SectorPaneTest : public modepane_test::Fixture {};

// The pane's keys: Up and Down go to the grid, which selects the member above or below (none
// past either end) and hands it to the page; Left, Right and other keys do nothing.
TEST_F(SectorPaneTest, UpAndDownStepTheGridsMemberAndOtherKeysDoNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  for (int i = 0; i < 40 && sector->GetMemberCount() < 3; ++i) sector->StepSubGroup(1);
  const int n = sector->GetMemberCount();
  ASSERT_GE(n, 3);
  sector->OnMemberClicked(0, FALSE);
  const CString sub = sector->GetSectorSettings()->GetGroupSubIdx();
  const struct {
    UINT key;
    int selected;
  } kKeys[] = {{VK_UP, 0}, {VK_DOWN, 1}, {VK_DOWN, 2}, {VK_LEFT, 2}, {VK_RIGHT, 2}, {VK_HOME, 2}, {VK_UP, 1}};
  for (const auto& k : kKeys) {
    sector->SendMessage(WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(sector->SelectedMember(), k.selected) << k.key;
    CString id;
    sector->GetMemberStockKey(k.selected)->GetID(id);
    EXPECT_EQ(sector->GetSectorSettings()->GetActiveSymbolID(0), id) << k.key;
    EXPECT_EQ(sector->GetSectorSettings()->GetGroupSubIdx(), sub) << k.key << ": the sub-group stays";
  }
  sector->OnMemberClicked(n - 1, FALSE);
  sector->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(sector->SelectedMember(), n - 1) << "no member past the last";
}

TEST_F(SectorPaneTest, TheNameColumnSortsByTheMembersNames) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  for (int i = 0; i < 40 && sector->GetMemberCount() < 3; ++i) sector->StepSubGroup(1);
  ASSERT_GE(sector->GetMemberCount(), 3);
  // The names in the shown order.
  const auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < sector->GetMemberCount(); ++i) {
      CString name;
      if (CStockKey* key = sector->GetMemberStockKey(i)) key->GetName(name);
      out.emplace_back(name.GetString());
    }
    return out;
  };
  const std::vector<std::string> listed = names();
  ASSERT_NE(std::count(listed.begin(), listed.end(), listed.front()), static_cast<long>(listed.size()))
      << "the members need different names";
  const struct {
    int type;  // 1 descending, 2 ascending, 0 as listed
  } steps[] = {{1}, {2}, {0}};
  for (const auto& step : steps) {
    sector->SortBy(0);
    ASSERT_EQ(sector->SortType(), step.type);
    const std::vector<std::string> shown = names();
    for (size_t i = 1; i < shown.size() && step.type != 0; ++i) {
      const int c = std::strcmp(shown[i - 1].c_str(), shown[i].c_str());
      if (step.type == 1) {
        EXPECT_GE(c, 0) << i;
      } else {
        EXPECT_LE(c, 0) << i;
      }
    }
    if (step.type == 0) {
      for (size_t i = 0; i < sector->Order().size(); ++i) EXPECT_EQ(sector->Order()[i], static_cast<int>(i));
    }
  }
}

// A header click's order goes into the settings, the pane opens on the order they hold, and a
// sector chosen in the settings sheet starts unsorted.
TEST_F(SectorPaneTest, TheSettingsKeepTheOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CSectorModeData* md = sector->GetSectorSettings();
  ASSERT_NE(md, nullptr);
  const struct {
    int column, type, storedColumn;
  } clicks[] = {{2, 1, 2}, {2, 2, 2}, {2, 0, -1}, {4, 1, 4}};
  for (const auto& c : clicks) {
    sector->SortBy(c.column);
    EXPECT_EQ(md->GetSortType(), c.type) << c.column;
    EXPECT_EQ(md->GetSortColumn(), c.storedColumn) << c.column;
  }
  md->SetSortType(2);
  md->SetSortColumn(3);
  sector->OnInitialUpdate();
  EXPECT_EQ(sector->SortType(), 2);
  EXPECT_EQ(sector->SortColumn(), 3);
  ASSERT_GE(sector->Order().size(), 2u);
  for (size_t i = 1; i < sector->Order().size(); ++i)
    EXPECT_LE(sector->SortValue(sector->Order()[i - 1], 3), sector->SortValue(sector->Order()[i], 3));

  // The sheet keeps the order for the same sector and drops it for another one.
  const std::vector<std::string>& subs = sector->Catalogue().subsOf.at(sector->Catalogue().groups.front());
  ASSERT_GE(subs.size(), 2u);
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetShowTitle(d.GetShowTitle() ? 0 : 1); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(sector->SortType(), 2);
  EXPECT_EQ(md->GetSortColumn(), 3);
  const std::string other = std::string(md->GetGroupSubIdx().GetString()) == subs[0] ? subs[1] : subs[0];
  AcceptWith<CSectorModeData>([&](CSectorModeData& d) { d.SetGroupSubIdx(other.c_str()); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(std::string(md->GetGroupSubIdx().GetString()), other);
  EXPECT_EQ(sector->SortType(), 0);
  EXPECT_EQ(md->GetSortType(), 0);
  EXPECT_EQ(md->GetSortColumn(), -1);
  for (size_t i = 0; i < sector->Order().size(); ++i) EXPECT_EQ(sector->Order()[i], static_cast<int>(i));
}

// The tab names the group and sub-group before the mode.
TEST_F(SectorPaneTest, TheTitleNamesTheSectorBeforeTheMode) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CSectorModeData* md = sector->GetSectorSettings();
  ASSERT_NE(md, nullptr);
  const SectorCatalogue& cat = sector->Catalogue();
  const std::string group = md->GetGroupIdx().GetString(), sub = md->GetGroupSubIdx().GetString();
  ASSERT_TRUE(cat.groupName.count(group) && cat.subName.count(sub));
  CString mode;
  mode.LoadString(kStrModeTitleBase + CSectorPaneWnd::kMode);
  EXPECT_EQ(std::string(sector->GetTitle(TRUE).GetString()),
            cat.groupName.at(group) + " " + cat.subName.at(sub) + " " + mode.GetString());
  md->SetGroupIdx("no such group");
  EXPECT_EQ(std::string(sector->GetTitle(TRUE).GetString()), std::string(mode.GetString()));
}

// The left part by ShowTable, ShowChart and Layout: in Layout 1 the chart is the grid's bar
// column, so the bar chart window stays hidden; in Layout 2 the chart stands below the grid or,
// without the table, alone.
TEST_F(SectorPaneTest, TheLeftPartShowsTheGridAndTheChartByTheLayout) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(10);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CSectorModeData* md = sector->GetSectorSettings();
  ASSERT_NE(md, nullptr);
  const struct {
    int table, chart, layout;
    bool grid, bars;
  } kCases[] = {{1, 1, 1, true, false}, {1, 1, 2, true, true}, {0, 1, 1, true, false},
                {0, 1, 2, false, true}, {1, 0, 1, true, false}, {1, 0, 2, true, false}};
  const auto shown = [](CWnd& wnd) { return wnd.GetSafeHwnd() != nullptr && (wnd.GetStyle() & WS_VISIBLE) != 0; };
  CRect client;
  sector->GetClientRect(&client);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.table << c.chart << c.layout);
    md->SetShowTable(c.table), md->SetShowChart(c.chart), md->SetLayout(c.layout);
    sector->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    EXPECT_EQ(shown(sector->MemberGrid()), c.grid);
    EXPECT_EQ(shown(sector->BarChart()), c.bars);
    if (c.grid && c.bars) {
      // The chart starts where the grid ends.
      CRect grid, chart;
      sector->MemberGrid().GetWindowRect(&grid);
      sector->BarChart().GetWindowRect(&chart);
      EXPECT_EQ(chart.top, grid.bottom);
      EXPECT_EQ(chart.left, grid.left);
    }
  }
}

// Sorted by the list's bar column, the order follows the chart kind the user steps to.
TEST_F(SectorPaneTest, AnOrderByTheBarColumnFollowsTheChartKind) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CSectorModeData* md = sector->GetSectorSettings();
  ASSERT_NE(md, nullptr);
  md->SetLayout(1);
  for (int i = 0; i < 40 && sector->GetMemberCount() < 3; ++i) sector->StepSubGroup(1);
  ASSERT_GE(sector->Order().size(), 3u);
  sector->SortBy(9);
  ASSERT_EQ(sector->SortType(), 1);
  for (int step = 0; step < 3; ++step) {
    sector->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    const int kind = sector->ChartKind();
    for (size_t i = 1; i < sector->Order().size(); ++i)
      EXPECT_GE(sector->SortValue(sector->Order()[i - 1], 9), sector->SortValue(sector->Order()[i], 9)) << kind << " " << i;
  }
}

// The catalogue is the quote service's money-flow table (26); a new table reaches the pane as
// notice 11 and is read again, the members shown staying.
TEST_F(SectorPaneTest, TheCatalogueIsTheMoneyFlowTableReadAgainWhenItChanges) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  EXPECT_EQ(sector->Catalogue().groups, (std::vector<std::string>{"1"}));
  ASSERT_FALSE(sector->Members().empty());
  const std::vector<std::string> members = sector->Members();
  server_->PutInfoData(26, "G\t7\t0\t\t\t2330.TW\tTSMC\nG\t7\t0\t\t\t2317.TW\tHon Hai\n");
  Play(1);
  EXPECT_EQ(sector->Catalogue().groups, (std::vector<std::string>{"7"}));
  EXPECT_EQ(sector->Catalogue().membersOf.at("7,"), (std::vector<std::string>{"2330.TW", "2317.TW"}));
  EXPECT_EQ(sector->Members(), members) << "the shown members stay";
}

// The index keys follow the group: "1" the index of its first member's Taiwan market, "2" the
// Shanghai and Shenzhen indices only together, "3" Hang Seng, "4" none (the national indices).
TEST_F(SectorPaneTest, TheIndexKeysAreTheGroupsMarkets) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  std::string otc;
  std::vector<QuoteSymbolInfo> symbols;
  market_->GetSymbols(symbols);
  for (const QuoteSymbolInfo& i : symbols)
    if (otc.empty() && i.exchId == QUOTE_EXCH_OTC && i.symbolType == QUOTE_TYPE_STOCK) otc = i.id;
  ASSERT_FALSE(otc.empty());
  server_->PutInfoData(26, "A\t1\t1\tL\t1\t2330.TW\tx\nA\t1\t1\tO\t2\t" + otc +
                               "\tx\nB\t2\t0\t\t\t000001.SH\tx\nC\t3\t0\t\t\t0005.hk\tx\nD\t4\t0\t\t\t2330.TW\tx\n");
  Play(1);
  struct Case {
    const char* sub;
    const char* index0;
    const char* index1;
    const char* market;
    BOOL national;
  } cases[] = {{"1,1", "TSE.TW", "", "T", FALSE},
               {"1,2", "OTC.TW", "", "O", FALSE},
               {"2,", "", "", "", FALSE},  // the market has no Shenzhen index: neither
               {"3,", "HSI.HK", "", "", FALSE},
               {"4,", "", "", "T", TRUE}};
  CSectorModeData* md = sector->GetSectorSettings();
  for (const Case& c : cases) {
    md->SetGroupSubIdx(c.sub);
    md->SetGroupIdx(CString(c.sub).Left(1));
    ASSERT_TRUE(sector->BuildMemberList()) << c.sub;
    EXPECT_EQ(sector->IndexSymbol(0), c.index0) << c.sub;
    EXPECT_EQ(sector->IndexSymbol(1), c.index1) << c.sub;
    EXPECT_EQ(sector->GetIndexStockKey(0) != nullptr, *c.index0 != 0) << c.sub;
    EXPECT_EQ(sector->GetIndexStockKey(1), nullptr) << c.sub;
    EXPECT_EQ(std::string(sector->MarketCode().GetString()), c.market) << c.sub;
    EXPECT_EQ(sector->IsNationalIndex(), c.national) << c.sub;
    EXPECT_NE(sector->GetMemberStockKey(0), nullptr) << c.sub << ": the member keeps its key";
  }
}

// A press on the divider shows the tracker (the divider's rectangle inverted on the window);
// it follows the mouse and is gone when the button is let go.
TEST_F(SectorPaneTest, TheDividersTrackerFollowsTheDragAndGoesWithIt) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CRect client0;
  sector->GetClientRect(&client0);
  if (sector->Divider().IsRectEmpty()) {
    sector->GetSectorSettings()->SetShowScatter(1);
    sector->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client0.Width(), client0.Height()));
  }
  ASSERT_FALSE(sector->Divider().IsRectEmpty());
  sector->UpdateWindow();
  CRect client;
  sector->GetClientRect(&client);
  const int y = client.Height() / 2;
  const auto column = [&](int x) {
    CClientDC dc(sector);
    std::vector<COLORREF> out;
    for (int dy = 0; dy < 4; ++dy) out.push_back(dc.GetPixel(x, y + dy));
    return out;
  };
  const int from = sector->Divider().left + 1, to = from - 40;
  const std::vector<COLORREF> atFrom = column(from), atTo = column(to);
  sector->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, y));
  EXPECT_NE(column(from), atFrom) << "the tracker on the divider";
  sector->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
  EXPECT_NE(column(to), atTo) << "the tracker under the mouse";
  sector->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to, y));
  sector->UpdateWindow();
  EXPECT_EQ(sector->Divider().left + 1, to);
  // Let go, no tracker is left: a whole repaint changes nothing.
  const std::vector<COLORREF> leftFrom = column(from), leftTo = column(to);
  sector->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(column(from), leftFrom);
  EXPECT_EQ(column(to), leftTo);
}

// The pane's menu is menu 8422 after the catalogue's groups; the list notices: a server-group
// change (18) reaches the index windows, the list changes (28, 29) repaint the grid.
TEST_F(SectorPaneTest, TheMenuIsTheResourcesAndListNoticesRepaintTheGrid) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  {
    CMenu menu;
    ASSERT_TRUE(sector->BuildPaneMenu(menu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    std::vector<UINT> ids;
    for (int i = 0; i < static_cast<int>(popup->GetMenuItemCount()); ++i) ids.push_back(popup->GetMenuItemID(i));
    const size_t groups = sector->Catalogue().groups.size();
    ASSERT_GT(ids.size(), groups);
    for (size_t i = 0; i < groups; ++i) EXPECT_EQ(ids[i], static_cast<UINT>(-1)) << "a group's sub-menu";
    EXPECT_EQ(std::vector<UINT>(ids.begin() + static_cast<long>(groups), ids.end()),
              (std::vector<UINT>{0, 7502, 7503, 7505, 7506, 0, 6105, 6106, 6107, 0, 6115, 6121}));
    menu.DestroyMenu();
  }
  CWnd& grid = sector->MemberGrid();
  ASSERT_TRUE(grid.GetSafeHwnd());
  char record[512] = {};
  for (int32_t code : {28, 29, 17}) {
    std::memcpy(record + 72, &code, sizeof code);
    grid.UpdateWindow();
    sector->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(record));
    RECT dirty{};
    EXPECT_EQ(::GetUpdateRect(grid.m_hWnd, &dirty, FALSE) != FALSE, code != 17) << code;
  }
}

// A member's notice repaints that member's row only when what it shows changed; a notice of the
// index reads every row again.
TEST_F(SectorPaneTest, AMembersNoticeRepaintsOnlyAChangedRow) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(10);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  ASSERT_GT(sector->GetMemberCount(), 0);
  ASSERT_NE(sector->GetIndexStockKey(0), nullptr);
  CString member, index;
  sector->GetMemberStockKey(0)->GetID(member, 0);
  sector->GetIndexStockKey(0)->GetID(index, 0);
  CWnd& grid = sector->MemberGrid();
  for (const CString& symbol : {member, index}) {
    HalpNotifyRecord rec;
    rec.Clear();
    std::memcpy(rec.data, symbol.GetString(), static_cast<size_t>(symbol.GetLength()));
    sector->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const int before = sector->DataRepaints();
    sector->SendMessage(WM_HALP_DATANOTIFY, 3, reinterpret_cast<LPARAM>(&rec));
    RECT dirty{};
    const bool repainted = ::GetUpdateRect(grid.m_hWnd, &dirty, FALSE) != FALSE;
    EXPECT_EQ(repainted, symbol == index) << symbol.GetString();
    EXPECT_EQ(sector->DataRepaints() > before, symbol == index) << symbol.GetString();
  }
}

// The names of the members are the catalogue's, by the shown order; none outside the members.
TEST_F(SectorPaneTest, TheMembersNamesAreTheCatalogues) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(1);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  ASSERT_GT(sector->GetMemberCount(), 0);
  const auto& names = sector->Catalogue().memberName;
  for (int i = 0; i < sector->GetMemberCount(); ++i) {
    CString symbol, name;
    sector->GetMemberStockKey(i)->GetID(symbol, 0);
    ASSERT_TRUE(sector->GetMemberName(i, name));
    const auto named = names.find(symbol.GetString());
    ASSERT_NE(named, names.end()) << symbol.GetString();
    EXPECT_EQ(std::string(name.GetString()), named->second) << i;
  }
  CString outside = "x";
  EXPECT_FALSE(sector->GetMemberName(sector->GetMemberCount(), outside));
  EXPECT_TRUE(outside.IsEmpty());
}

}  // namespace
