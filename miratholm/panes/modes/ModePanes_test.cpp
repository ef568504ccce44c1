// The mode panes on a page over the simulated market: each mode's cell gets its pane, the pane
// paints from the market, its settings sheet opens from its own command, and what the sheet
// changed is applied, marks the page modified and survives the page file.
#include <gtest/gtest.h>

#include <fstream>

#include <set>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>

#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/modes/CAdvPaneWnd.h"
#include "miratholm/panes/modes/CBarPaneWnd.h"
#include "miratholm/panes/modes/CBidAskPaneWnd.h"
#include "miratholm/panes/modes/CEffectPaneWnd.h"
#include "miratholm/panes/modes/CSectorPaneWnd.h"
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/panes/tools/CEffectCompareWnd.h"
#include "platform/win32/date_testutil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"

namespace {

using modepane_test::Fixture;

class ModePanesTest : public Fixture {};

// A breadth record from the breadth fields: missing fields count 0 and a zero sum gives a share of
// 0, but the advance shares of AdvID 3 to 5 keep a missing field as no value.
TEST(AdvHistoryStore, ABreadthRecordTakesMissingFieldsAsZeroOrAsNoValue) {
  constexpr long kMissing = static_cast<long>(static_cast<int32_t>(0x80000000u));
  constexpr double kNone = CAdvPaneWnd::kNoValue;
  const struct {
    int adv;
    long a, b;  // the first share's two fields (72 and 74, 55 and 54, ...)
    double v1;
  } kCases[] = {
      {3, 30, 10, 75.0},     {3, kMissing, 10, kNone}, {4, 30, kMissing, kNone}, {5, 0, 0, 0.0},
      {2, 30, 10, 75.0},     {2, kMissing, 10, 0.0},   {6, 30, kMissing, 100.0}, {6, 0, 0, 0.0},
      {7, kMissing, 10, 0.0}, {9, kMissing, 0, 0.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.adv);
    SCOPED_TRACE(c.a);
    const int fa = c.adv == 2 ? 55 : c.adv == 6 ? 56 : c.adv == 7 ? 73 : c.adv == 9 ? 165 : 72;
    const int fb = c.adv == 2 ? 54 : c.adv == 6 ? 57 : c.adv == 7 ? 75 : c.adv == 9 ? 166 : 74;
    const AdvHistoryRec rec = CAdvPaneWnd::ComposeBreadthRecord(c.adv, [&](int, int field) {
      if (field == fa) return c.a;
      if (field == fb) return c.b;
      return field == SF_TIME ? 93000L : kMissing;
    });
    EXPECT_EQ(rec.time, 93000);
    EXPECT_DOUBLE_EQ(rec.v1, c.v1);
  }
}

// The effect pane's latest bars: the history's newest bars right-aligned, today's quote as a bar of
// its own on a day past the history or in a new week or month, else merged into the running bar;
// a trial match takes the newest deal, and without one builds nothing.
TEST(EffectLatestBars, TodaysQuoteJoinsTheHistorysNewestBars) {
  auto bar = [](int date, int close) {
    GoxHistData b{};
    b.nDate = b.nDate2 = date;
    b.nClose = b.nOpen = b.nHigh = b.nLow = close;
    b.dVolume = 100;
    return b;
  };
  const GoxHistData two[] = {bar(20240102, 1000), bar(20240103, 1100)};
  EffectQuote quote;
  quote.last = 1234, quote.open = 1200, quote.high = 1300, quote.low = 900, quote.volume = 50, quote.multiplier = 2;
  quote.bid = 1230;
  const struct {
    const char* name;
    int freq, today, ack, count, status, type;
    bool tick;
    int date1, date2, close2, high2;  // records 1 and 2 after the build
    double volume2;
  } kCases[] = {
      {"day past the history", 8, 20240104, 20240103, 2, '0', 0, false, 20240103, 20240104, 1234, 1300, 10},
      {"day of the history", 11, 20240103, 20240103, 2, '0', 0, false, 20240102, 20240103, 1100, 1100, 100},
      {"one bar, then today's", 8, 20240104, 20240103, 1, '0', 0, false, 20240103, 20240104, 1234, 1300, 10},
      {"new week", 9, 20240108, 20240105, 2, '0', 0, false, 20240103, 20240108, 1234, 1300, 10},
      {"same week: merged", 12, 20240104, 20240102, 2, '0', 0, false, 20240102, 20240103, 1234, 1300, 110},
      {"new month", 10, 20240201, 20240131, 2, '0', 0, false, 20240103, 20240201, 1234, 1300, 10},
      {"trial without a deal", 8, 20240104, 20240103, 2, '4', 0, false, 20240102, 20240103, 1100, 1100, 100},
      {"trial at the newest deal", 8, 20240104, 20240103, 2, '5', 0, true, 20240103, 20240104, 1250, 1300, 4},
      {"closing at the bid", 8, 20240104, 20240103, 2, '0', 17, false, 20240103, 20240104, 1230, 1300, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EffectQuote q = quote;
    q.today = c.today, q.status = c.status, q.symbolType = c.type;
    q.hasTick = c.tick, q.tickPrice = 1250, q.tickVolume = 20;
    GoxHistData out[3];
    ASSERT_TRUE(EffectLatestBars::Build(q, c.freq, c.count == 2 ? two : two + 1, c.count, c.ack, 10, 10, out));
    EXPECT_EQ(out[1].nDate, c.count == 1 && c.date2 == 20240103 ? 0 : c.date1);
    EXPECT_EQ(out[2].nDate, c.date2);
    EXPECT_EQ(out[2].nClose, c.close2);
    EXPECT_EQ(out[2].nHigh, c.high2);
    EXPECT_DOUBLE_EQ(out[2].dVolume, c.volume2);
    int current = -1, previous = -1;
    EffectLatestBars::CurrentAndPrevious(out, &current, &previous);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(previous, 1);
  }
  GoxHistData out[3];
  EXPECT_FALSE(EffectLatestBars::Build(quote, 5, two, 2, 0, 10, 10, out)) << "a minute frequency has no latest bars";
  const struct {
    int earlier, later, freq;
    BOOL fresh;
  } kPeriods[] = {{0, 20240105, 9, TRUE},         {20240105, 0, 9, FALSE},         {20240105, 19700101, 9, TRUE},
                  {19700101, 20240105, 9, FALSE}, {20240107, 20240113, 9, FALSE},  {20240106, 20240107, 12, TRUE},
                  {20240131, 20240201, 10, TRUE}, {20240101, 20240131, 13, FALSE}, {20240101, 20240102, 8, TRUE}};
  for (const auto& p : kPeriods)
    EXPECT_EQ(EffectLatestBars::IsNewPeriod(p.earlier, p.later, p.freq), p.fresh) << p.earlier << " " << p.later;
}

// A minute's change bar: five times its share of the half band, kept within its side of the
// chart, and a pixel short because it starts a pixel off the reference line; no change is a
// one-pixel bar down.
TEST(AdvMinuteChart, AChangeBarIsItsShareOfTheHalfBandAPixelShort) {
  const struct {
    double change;
    int length;
  } cases[] = {{0.0, -1}, {1.0, 24}, {-1.0, -24}, {0.05, -1}, {50.0, 48}, {-50.0, -48}};
  for (const auto& c : cases)  // reference 100 in 90..110 over 100 pixels
    EXPECT_EQ(CAdvPaneWnd::ChangeBarLength(c.change, 100.0, 90.0, 110.0, 0, 100), c.length) << c.change;
}

TEST(AdvHistoryStore, AHistoryCutShorterIsNeverReadPastItsEnd) {
  AdvHistoryStore& store = AdvHistoryStore::Get();
  store.Resize();
  // Indicators 7 and 8 write one history; a write beyond the array grows it.
  const int over = AdvHistoryStore::kRecords + 40;
  for (int i = 0; i < over; ++i) store.Put(7, i, {i, 1.0 * i, 0});
  store.Count(8) = over;
  EXPECT_EQ(store.Records(7).size(), static_cast<size_t>(over));
  ASSERT_NE(store.Last(7), nullptr);
  EXPECT_EQ(store.Last(7)->time, over - 1);
  // The next pane cuts the arrays back: the count follows, and the last record is one it holds.
  store.Resize();
  EXPECT_EQ(store.Count(7), AdvHistoryStore::kRecords);
  ASSERT_NE(store.Last(8), nullptr);
  EXPECT_EQ(store.Last(8)->time, AdvHistoryStore::kRecords - 1);
  // Dropping more than there is empties it; outside 1..10 there is nothing to read or write.
  store.DropFirst(7, 400);
  EXPECT_EQ(store.Last(7)->time, AdvHistoryStore::kRecords - 1);
  EXPECT_EQ(store.Records(7)[0].time, 400);
  store.DropFirst(7, 5 * AdvHistoryStore::kRecords);
  EXPECT_EQ(store.Count(7), 0);
  EXPECT_EQ(store.Last(7), nullptr);
  store.Put(11, 3, {1, 1, 1});
  EXPECT_TRUE(store.Records(11).empty());
  EXPECT_EQ(store.Last(0), nullptr);
  store.Resize();
}

TEST_F(ModePanesTest, EachModeOfThePageGetsItsPaneAndPaintsFromTheMarket) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({0, 2, 5, 3}));
  Play(30);
  const struct {
    int cell;
    CRuntimeClass* cls;
  } kCases[] = {{0, RUNTIME_CLASS(CUnassignedPaneWnd)}, {1, RUNTIME_CLASS(CBarPaneWnd)}, {2, RUNTIME_CLASS(VURPaneWnd)},
                 {3, RUNTIME_CLASS(CAdvPaneWnd)}};
  for (const auto& c : kCases) {
    CPaneWnd* pane = Pane(c.cell);
    ASSERT_NE(pane, nullptr) << c.cell;
    EXPECT_TRUE(pane->IsKindOf(c.cls)) << c.cell << " " << pane->GetRuntimeClass()->m_lpszClassName;
    EXPECT_GT(PaintedPixels(pane, host_.scheme.GetColor(20)), 20) << c.cell;
  }
  // The time-and-sales pane follows its list's deals as the market trades.
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(2));
  ASSERT_NE(ts, nullptr);
  // A new time-and-sales pane shows the alert grid; its menu's deal list the list's deals.
  EXPECT_TRUE(ts->IsAlertGrid());
  ASSERT_NE(ts->GetAlertGrid(), nullptr);
  EXPECT_TRUE(ts->GetAlertGrid()->IsWindowVisible());
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  EXPECT_TRUE(ts->IsDealList());
  EXPECT_EQ(ts->GetAlertGrid(), nullptr);
  ASSERT_FALSE(ts->Symbols().empty());
  const size_t before = ts->Deals().size();
  for (int i = 0; i < 60 && ts->Deals().size() == before; ++i) Play(5);
  EXPECT_GT(ts->Deals().size(), before);
  EXPECT_GT(ts->DataRepaints(), 0);
  // The breadth pane charts the index's deals.
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(3));
  ASSERT_NE(adv, nullptr);
  EXPECT_GT(adv->IndexPoints(), 0);
  KeepShot("modepanes-page1");
}

// The breadth pane's context menu is menu 8425: the title strip (checked while shown), the font
// sizes and the settings sheet; restoring the page only on a system page.
TEST_F(ModePanesTest, TheBreadthPanesMenuOffersRestoringOnASystemPageOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  const auto items = [&] {
    std::vector<UINT> ids;
    CMenu menu;
    if (!adv->BuildPaneMenu(menu)) return ids;
    for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i)
      if (const UINT id = menu.GetMenuItemID(i); id != 0) ids.push_back(id);
    EXPECT_EQ(adv->GetAdvSettings()->GetShowTitle() != 0, (menu.GetMenuState(7502, MF_BYCOMMAND) & MF_CHECKED) != 0);
    return ids;
  };
  EXPECT_EQ((std::vector<UINT>{7502, 6105, 6106, 6107, 6115}), items());
  // The title names the indicator before the mode.
  CString name, mode;
  name.LoadString(44004 + static_cast<UINT>(adv->AdvID()));
  mode.LoadString(36004);
  EXPECT_EQ(adv->GetTitle(TRUE), name + " " + mode);
  host_page_.systemPage = "TWAdv";
  EXPECT_EQ((std::vector<UINT>{7502, 6105, 6106, 6107, 6115, 6121}), items());
  host_page_.systemPage.Empty();
  adv->SendMessage(WM_COMMAND, 7502, 0);
  items();
}

// The deal list is drawn by one grid per block; the blocks read one ring, the second block the
// lines after the first's, and the deals of the market reach the ring as rows.
TEST_F(ModePanesTest, TheDealListsBlocksAreGridsOverOneRingOfDeals) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5, 3}));
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(0));
  ASSERT_NE(ts, nullptr);
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  ts->SendMessage(WM_COMMAND, 9004, 0);  // two blocks
  ASSERT_EQ(ts->DealGridCount(), 2);
  const int stored = ts->DealRing().GetStoredCount();
  for (int i = 0; i < 60 && ts->DealRing().GetStoredCount() == stored; ++i) Play(5);
  ASSERT_GT(ts->DealRing().GetStoredCount(), stored);
  CTradeAlertGridWnd* first = ts->GetDealGrid(0);
  CTradeAlertGridWnd* second = ts->GetDealGrid(1);
  EXPECT_EQ(first->GetDlgCtrlID(), 9032);
  EXPECT_EQ(second->GetDlgCtrlID(), 9033);
  EXPECT_EQ(second->GetPage(), 1);
  // The blocks stand one pixel apart.
  CRect r1, r2;
  first->GetWindowRect(&r1);
  second->GetWindowRect(&r2);
  EXPECT_EQ(r2.left - r1.right, 1);
  const int lines = first->GetVisibleRowCount();
  ASSERT_GT(lines, 0);
  // The first line shows the oldest row kept; its symbol is one of the list's, its time a clock.
  CTradeAlertGridWnd::CellLook look;
  ASSERT_TRUE(first->GetCellLook(0, 0, &look));
  EXPECT_FALSE(look.text.IsEmpty());
  EXPECT_TRUE(look.link);
  // Lines past the stored rows are empty.
  if (ts->DealRing().GetStoredCount() < 2 * lines) {
    EXPECT_EQ(second->SlotOfLine(lines - 1), -1);
    EXPECT_FALSE(second->GetCellLook(lines - 1, 0, &look));
  }
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindSymbolList, 0);  // the symbol list has no grids
  EXPECT_EQ(ts->DealGridCount(), 0);
}

// The deal list lists the alerts the quote server sends for the list's symbols: the pane holds
// the locked list's symbols on the alert feed while it shows a list content, lets them go for the
// alert grid and while hidden, and each row is an alert's deal of one of them.
TEST_F(ModePanesTest, TheDealListListsTheServersAlertsOfTheLockedListsSymbols) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5, 3}));
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(0));
  ASSERT_NE(ts, nullptr);
  EXPECT_TRUE(ts->AlertSymbols().empty()) << "the alert grid has feeds of its own";
  EXPECT_TRUE(server_->TSAlertSymbols().empty());
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindDealList, 0);
  ASSERT_FALSE(ts->Symbols().empty());
  std::string joined;
  for (const std::string& s : ts->Symbols()) joined += (joined.empty() ? "" : ",") + s;
  EXPECT_EQ(joined, ts->AlertSymbols());
  EXPECT_EQ(ts->Symbols().size(), server_->TSAlertSymbols().size());
  for (int i = 0; i < 60 && ts->Deals().size() < 3; ++i) Play(5);
  ASSERT_GE(ts->Deals().size(), 3u);
  for (const VURPaneWnd::Deal& d : ts->Deals()) {
    EXPECT_NE(std::find(ts->Symbols().begin(), ts->Symbols().end(), d.symbol), ts->Symbols().end()) << d.symbol;
    EXPECT_GT(d.time, 0) << d.symbol;
  }
  // Newest first.
  EXPECT_GE(ts->Deals().front().time, ts->Deals().back().time);
  EXPECT_NE(ts->CellText(0, 2), CString("--"));
  // The rows that came after the grids were laid out widen their columns: no text is cut.
  ASSERT_GT(ts->DealGridCount(), 0);
  {
    const std::vector<int> widths = ts->GetDealView().MeasureWidths();
    ASSERT_FALSE(widths.empty());
    for (size_t c = 0; c < widths.size(); ++c) {
      CGridColumn col;
      ASSERT_TRUE(ts->GetDealGrid(0)->GetColumnInfo(static_cast<int>(c), &col)) << c;
      EXPECT_LE(widths[c], col.width) << "column " << c;
    }
  }
  KeepShot("modepanes-tsalerts");
  // A row's symbol menu is the main frame's menu of that symbol with 6120 to add it to a list and
  // 6426 to set up its alerts.
  struct Source : IQuoteSymbolMenuSource {
    std::vector<CString> asked;
    HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) override {
      asked.push_back(key ? symbol : CString("no key"));
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 8041, "frame");
      return menu;
    }
  } source;
  const std::string& first = ts->Deals().front().symbol;
  const int rowId = static_cast<int>(std::find(ts->Symbols().begin(), ts->Symbols().end(), first) - ts->Symbols().begin());
  CMenu none;
  EXPECT_FALSE(ts->BuildRowSymbolMenu(rowId, none)) << "no frame menu, no menu";
  SetQuoteSymbolMenuSource(&source);
  for (int bad : {-1, static_cast<int>(ts->Symbols().size())}) EXPECT_FALSE(ts->BuildRowSymbolMenu(bad, none)) << bad;
  CMenu menu;
  ASSERT_TRUE(ts->BuildRowSymbolMenu(rowId, menu));
  SetQuoteSymbolMenuSource(nullptr);
  ASSERT_EQ(source.asked, std::vector<CString>{CString(first.c_str())});
  ASSERT_EQ(menu.GetMenuItemCount(), 4);
  EXPECT_EQ(menu.GetMenuItemID(0), 8041u);
  EXPECT_EQ(menu.GetMenuItemID(2), VURPaneWnd::kCmdAddToList);
  EXPECT_EQ(menu.GetMenuItemID(3), VURPaneWnd::kCmdAlertSetup);
  EXPECT_EQ(ts->SelectedSymbol(), CString(first.c_str()));
  menu.DestroyMenu();
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindSymbolList, 0);  // the symbol list holds them too
  EXPECT_EQ(joined, ts->AlertSymbols());
  ts->OnShowPane(FALSE);
  EXPECT_TRUE(ts->AlertSymbols().empty());
  EXPECT_TRUE(server_->TSAlertSymbols().empty());
  ts->OnShowPane(TRUE);
  EXPECT_EQ(ts->Symbols().size(), server_->TSAlertSymbols().size());
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdKindAlertGrid, 0);  // the alert grid
  EXPECT_TRUE(ts->IsAlertGrid());
  EXPECT_TRUE(server_->TSAlertSymbols().empty());
}

// The deal list and the symbol list give each column the room its title and the texts of the
// rows shown need, from the left: none of the columns that fit the pane cuts its text.
TEST_F(ModePanesTest, TheDealAndSymbolListsColumnsTakeTheWidthOfTheirTexts) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5, 3}));
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(0));
  ASSERT_NE(ts, nullptr);
  VURModeData* md = ts->GetVURSettings();
  ASSERT_NE(md, nullptr);
  CRect client;
  ts->GetClientRect(&client);
  for (UINT command : {VURPaneWnd::kCmdKindDealList, VURPaneWnd::kCmdKindSymbolList}) {
    ts->SendMessage(WM_COMMAND, command, 0);
    Play(30);
    ASSERT_GT(ts->RowCount(), 0) << command;
    ASSERT_GT(PaintedPixels(ts, host_.scheme.GetColor(20)), 20) << command;
    CClientDC dc(ts);
    const std::vector<int> widths = ts->FitColumns(&dc);
    const std::vector<int> cols = ts->Columns();
    ASSERT_EQ(widths.size(), cols.size());
    CFontRef* font = md->GetFont(1);
    CFont* old = font ? dc.SelectObject(font->GetFont()) : nullptr;
    int left = 0, fitting = 0;
    for (size_t c = 0; c < cols.size(); ++c) {
      left += widths[c];
      if (left > client.Width() / std::max(md->GetColumn(), 1)) break;
      ++fitting;
      CString title;
      title.LoadString(vurcolumns::TitleIdOf(cols[c]));
      int need = dc.GetTextExtent(title).cx;
      const int rows = std::min(ts->RowCount(), ts->TopRow() + ts->VisibleRows());
      for (int row = ts->TopRow(); row < rows; ++row)
        need = std::max(need, static_cast<int>(dc.GetTextExtent(ts->CellText(row, cols[c])).cx));
      if (cols[c] != 1) {
        EXPECT_GT(widths[c] - 5, need) << command << " column " << cols[c];
      }
    }
    if (old) dc.SelectObject(old);
    EXPECT_GE(fitting, 5) << command;
  }
}

// A cell switched to the sector mode runs its sheet before its pane exists: the sheet's group
// table reads the market's groups by itself.
TEST_F(ModePanesTest, TheSectorGroupsReachTheSheetBeforeAnySectorPane) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({0}));
  Play(5);
  CSectorGroupTable::Get().SetRows({});
  const std::vector<CSectorGroupTable::Row> rows = CSectorGroupTable::Get().Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows, ReadSectorCatalogue().TableRows());
}

TEST_F(ModePanesTest, TheSectorEffectAndBidAskPanesShowTheMarket) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7, 9}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(1));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(2));
  ASSERT_TRUE(sector && effect && bidask);
  // The sector shows the members of the first sub-group of the quote service's groups.
  ASSERT_FALSE(sector->Catalogue().Empty());
  const std::string first = sector->Catalogue().subsOf.at(sector->Catalogue().groups.front()).front();
  EXPECT_EQ(sector->Members(), sector->Catalogue().membersOf.at(first));
  EXPECT_FALSE(sector->Members().empty());
  // ... which are the simulated market's own industry group, in its order.
  std::vector<QuoteGroupInfo> groups;
  std::vector<QuoteSymbolInfo> symbols;
  market_->GetGroups(groups);
  market_->GetSymbols(symbols);
  const std::string subId = first.substr(first.find(',') + 1);
  std::vector<std::string> expected;
  for (const QuoteGroupInfo& g : groups)
    if (g.type == 1 && g.id == subId)
      for (int m : g.members) expected.push_back(symbols.at(static_cast<size_t>(m)).id);
  EXPECT_EQ(sector->Members(), expected) << first;
  // Sorted by change (column 1) descending, then ascending, then as listed.
  sector->SortBy(1);
  for (size_t i = 1; i < sector->Order().size(); ++i)
    EXPECT_GE(sector->SortValue(sector->Order()[i - 1], 1), sector->SortValue(sector->Order()[i], 1));
  sector->SortBy(1);
  for (size_t i = 1; i < sector->Order().size(); ++i)
    EXPECT_LE(sector->SortValue(sector->Order()[i - 1], 1), sector->SortValue(sector->Order()[i], 1));
  sector->SortBy(1);
  for (size_t i = 0; i < sector->Order().size(); ++i) EXPECT_EQ(sector->Order()[i], static_cast<int>(i));
  sector->StepSubGroup(1);
  EXPECT_NE(std::string(sector->GetSectorSettings()->GetGroupSubIdx().GetString()), first);
  // The effect pane charts its main symbol's daily closes over the year as percents of the first.
  ASSERT_FALSE(effect->SeriesList().empty());
  const CEffectPaneWnd::Series& main = effect->SeriesList().front();
  EXPECT_EQ(main.symbol, "TSE.TW");
  ASSERT_GT(main.dates.size(), 100u);
  EXPECT_DOUBLE_EQ(main.percent.front(), 0.0);
  EXPECT_NE(effect->Change(), CEffectPaneWnd::kNoValue);
  // A linked symbol becomes the main one unless it is locked.
  effect->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2330.TW"), 0);
  EXPECT_EQ(effect->SeriesList().front().symbol, "2330.TW");
  effect->GetEffectSettings()->m_nLockSymbol = 1;
  effect->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2317.TW"), 0);
  EXPECT_EQ(effect->SeriesList().front().symbol, "2330.TW");
  // Unlocked, it steps through its watch list by command and, rotating, by its timer.
  effect->GetEffectSettings()->m_nLockSymbol = 0;
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW,2454.TW");
  effect->GetEffectSettings()->SetListID(&list);
  effect->SendMessage(WM_COMMAND, 6205, 0);
  EXPECT_EQ(effect->SeriesList().front().symbol, "2317.TW");
  effect->SendMessage(WM_COMMAND, 6204, 0);
  EXPECT_EQ(effect->SeriesList().front().symbol, "2330.TW");
  effect->SendMessage(WM_TIMER, CEffectPaneWnd::kRotateTimer, 0);
  EXPECT_EQ(effect->SeriesList().front().symbol, "2317.TW");
  // Its comparison chart puts the main and compare symbols on one period axis, each line
  // starting at 0 % on its base bar.
  effect->GetEffectSettings()->m_arOthersID.SetSize(CEffectModeData::kOthers);
  effect->GetEffectSettings()->m_arOthersID.SetAt(0, "2330.TW");
  effect->GetEffectSettings()->m_arOthersID.SetAt(1, "OTC.TW");
  effect->Reload();
  const CEffectCompareWnd& chart = effect->Chart();
  ASSERT_TRUE(chart.GetSafeHwnd());
  ASSERT_EQ(chart.Points().size(), 3u);
  ASSERT_GT(chart.Axis().size(), 100u);
  EXPECT_TRUE(std::is_sorted(chart.Axis().begin(), chart.Axis().end()));
  for (const std::vector<double>& line : chart.Points()) {
    ASSERT_FALSE(line.empty());
    EXPECT_LE(line.size(), chart.Axis().size());
    EXPECT_DOUBLE_EQ(line.front(), 0.0);
  }
  {
    // Printed, the pane's picture holds the chart's lines too.
    CRect rc;
    effect->GetClientRect(&rc);
    CClientDC screen(effect);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    effect->Paint(&mem, 1);
    int lines = 0;
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) lines += mem.GetPixel(x, y) == host_.scheme.GetColor(372);
    mem.SelectObject(old);
    EXPECT_GT(lines, 50);
  }
  // The bid/ask pane holds its symbol's key and follows a linked symbol.
  ASSERT_NE(bidask->Key(), nullptr);
  bidask->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("OTC.TW"), 0);
  CString id;
  bidask->Key()->GetID(id, 0);
  EXPECT_EQ(id, "OTC.TW");
  for (int cell : {0, 1, 2}) EXPECT_GT(PaintedPixels(Pane(cell), host_.scheme.GetColor(20)), 20) << cell;
  KeepShot("modepanes-page2");
}

TEST_F(ModePanesTest, TheSettingsSheetOpensFromThePaneAndItsChangesAreKeptInThePageFile) {
  ASSERT_NO_FATAL_FAILURE(OpenPages({{2, 5, 2, 5}, {9, 16, 7}}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(1));
  ASSERT_TRUE(bar && ts);
  host_page_.modified = -1;
  AcceptWith<CBarModeData>([](CBarModeData& d) {
    CUIntArray ids, sel;
    for (UINT id : {1u, 3u, 13u}) ids.Add(id);
    sel.Add(13);
    sel.Add(3);
    d.SetBarIDs(ids);
    d.SetSelectIDs(sel);
    d.SetShowTitle(0);
  });
  bar->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(host_page_.modified, 2);
  EXPECT_EQ(bar->ShownItems(), (std::vector<int>{3, 13}));
  EXPECT_EQ(bar->Cells().size(), 2u);
  AcceptWith<VURModeData>([](VURModeData& d) {
    d.SetColumn(3);
    d.SetUIType(2);
  });
  ts->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_FALSE(ts->IsDealList());
  EXPECT_FALSE(ts->IsAlertGrid());
  // A cancelled sheet changes nothing.
  SetModeSheetRunner([](CModePropertySheet* sheet) -> INT_PTR {
    if (auto* d = dynamic_cast<VURModeData*>(sheet->GetWorkingCopy())) d->SetColumn(5);
    return IDCANCEL;
  });
  ts->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);

  // The sector, effect and bid/ask panes of a second page.
  view_.SwitchPage(0, 1);
  Pump();
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(1));
  auto* bidask = dynamic_cast<CBidAskPaneWnd*>(Pane(2));
  ASSERT_TRUE(sector && effect && bidask);
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetLayout(2); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  AcceptWith<CEffectModeData>([](CEffectModeData& d) { d.m_nFreqType = 1; });
  effect->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(effect->Frequency(), 9);
  AcceptWith<CBidAskModeData>([](CBidAskModeData& d) { d.SetFreq(101); });
  bidask->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(bidask->StatRows().freq, 101);

  std::unique_ptr<CPageDocData> back = modepane_test::RoundTrip(model_);
  ASSERT_EQ(back->pages.size(), 2u);
  auto* sectorBack = dynamic_cast<CSectorModeData*>(back->pages[1]->GetActiveTabSet(0)->GetModeData(9));
  auto* bidaskBack = dynamic_cast<CBidAskModeData*>(back->pages[1]->GetActiveTabSet(2)->GetModeData(7));
  ASSERT_TRUE(sectorBack && bidaskBack);
  EXPECT_EQ(sectorBack->GetLayout(), 2);
  EXPECT_EQ(bidaskBack->GetFreq(), 101);
  // The effect pane's mode 16 is one the program never offers: a page naming it reads back an
  // empty pane.
  EXPECT_EQ(back->pages[1]->GetActiveTabSet(1)->GetMode(), 0);
  EXPECT_EQ(back->pages[1]->GetActiveTabSet(1)->GetModeData(16), nullptr);
  auto* barBack = dynamic_cast<CBarModeData*>(back->pages[0]->GetActiveTabSet(0)->GetModeData(2));
  auto* tsBack = dynamic_cast<VURModeData*>(back->pages[0]->GetActiveTabSet(1)->GetModeData(5));
  ASSERT_TRUE(barBack && tsBack);
  EXPECT_EQ(barBack->GetSelectIDs().GetSize(), 2);
  EXPECT_EQ(barBack->GetShowTitle(), 0);
  EXPECT_EQ(tsBack->GetColumn(), 3);
  EXPECT_EQ(tsBack->GetUIType(), 0) << "a view other than the list reads back as the grid";
}

TEST_F(ModePanesTest, TheAlertGridsColumnsScrollBehindTheSymbolColumnsByTheirButtons) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5, 2, 3, 7}));
  auto* ts = dynamic_cast<VURPaneWnd*>(Pane(0));
  ASSERT_TRUE(ts && ts->IsAlertGrid() && ts->GetAlertGrid());
  CAlertGrid* grid = ts->GetAlertGrid();
  ASSERT_GE(grid->GetLeadColumnCount(), 1);
  const int lead = grid->GetLeadColumnCount();
  // A cell narrower than the columns shows both buttons; only the right one leads anywhere.
  ts->GetParent()->MoveWindow(0, 0, 260, 300);
  Pump();
  ASSERT_TRUE(grid->ColumnsWiderThan(0));
  VURColumnButton& left = ts->GetColumnButton(0);
  VURColumnButton& right = ts->GetColumnButton(1);
  ASSERT_TRUE(left.IsWindowVisible() && right.IsWindowVisible());
  {
    // Both stand in the pane's right 16-pixel column beside the header, left above right.
    CRect client, g, l, r;
    ts->GetClientRect(&client);
    grid->GetWindowRect(&g);
    left.GetWindowRect(&l);
    right.GetWindowRect(&r);
    ts->ScreenToClient(&g);
    ts->ScreenToClient(&l);
    ts->ScreenToClient(&r);
    const int half = std::max(grid->GetHeaderHeight() / 2, 4);
    EXPECT_EQ(l, CRect(g.right, g.top, g.right + 16, g.top + half));
    EXPECT_EQ(r, CRect(g.right, g.top + half, g.right + 16, g.top + 2 * half));
    EXPECT_EQ(l.right, client.right);
  }
  EXPECT_FALSE(left.IsWindowEnabled());
  EXPECT_TRUE(right.IsWindowEnabled());
  EXPECT_EQ(grid->GetFirstColumn(), lead);
  host_page_.modified = -1;
  // A click on the right button: the first scrolled column moves on, the symbol columns stay.
  CRect rc;
  right.GetClientRect(&rc);
  right.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
  right.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
  EXPECT_EQ(grid->GetFirstColumn(), lead + 1);
  const std::vector<int> shown = grid->ShownColumns();
  ASSERT_GT(shown.size(), static_cast<size_t>(lead));
  for (int c = 0; c < lead; ++c) EXPECT_EQ(shown[static_cast<size_t>(c)], c);
  EXPECT_EQ(shown[static_cast<size_t>(lead)], lead + 1);
  EXPECT_TRUE(left.IsWindowEnabled());
  EXPECT_EQ(host_page_.modified, 2);
  // Released off the button, a press takes no step, but the focus still goes back to the pane.
  grid->SetFocus();
  right.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.Width() / 2, rc.Height() / 2));
  right.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.Width() + 5, rc.Height() / 2));
  EXPECT_EQ(grid->GetFirstColumn(), lead + 1);
  EXPECT_EQ(CWnd::GetFocus(), ts);
  // Stepping right stops at the last column; left comes back to the first after the symbols.
  for (int i = 0; i < 40; ++i) ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdColumnRight, 0);
  EXPECT_LT(grid->GetFirstColumn(), grid->GetColumnCount());
  EXPECT_FALSE(right.IsWindowEnabled());
  const int far = grid->GetFirstColumn();
  ts->SendMessage(WM_COMMAND, VURPaneWnd::kCmdColumnLeft, 0);
  EXPECT_EQ(grid->GetFirstColumn(), far - 1);
  // The page file keeps the first column.
  std::unique_ptr<CPageDocData> back = modepane_test::RoundTrip(model_);
  auto* tsBack = dynamic_cast<VURModeData*>(back->pages[0]->GetActiveTabSet(0)->GetModeData(5));
  ASSERT_NE(tsBack, nullptr);
  EXPECT_EQ(tsBack->GetFirstCol(), far - 1);
  KeepShot("modepanes-columns");
  // A print of the pane holds the grid's header and the button faces, which its own drawing
  // leaves to the child windows.
  {
    CRect client;
    ts->GetClientRect(&client);
    CClientDC screen(ts);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    CRect face;
    right.GetWindowRect(&face);
    ts->ScreenToClient(&face);
    // The face as the button paints it, beside the pane's own drawing and its print.
    CDC own;
    own.CreateCompatibleDC(&screen);
    CBitmap ownBmp;
    ownBmp.CreateCompatibleBitmap(&screen, face.Width(), face.Height());
    CBitmap* ownOld = own.SelectObject(&ownBmp);
    right.DrawFace(&own, CRect(0, 0, face.Width(), face.Height()));
    auto differing = [&] {
      int n = 0;
      for (int y = 1; y < face.Height() - 1; ++y)
        for (int x = 1; x < face.Width() - 1; ++x) n += mem.GetPixel(face.left + x, face.top + y) != own.GetPixel(x, y);
      return n;
    };
    ts->Draw(&mem);
    EXPECT_GT(differing(), 0) << "the pane's own drawing leaves the face to the button";
    ts->Paint(&mem, 1);
    EXPECT_EQ(differing(), 0) << "the printed face";
    own.SelectObject(ownOld);
    mem.SelectObject(old);
  }
  // Room for every column again: the buttons go and the columns start after the symbols.
  ts->GetParent()->MoveWindow(0, 0, 1000, 350);
  Pump();
  EXPECT_FALSE(grid->ColumnsWiderThan(0));
  EXPECT_FALSE(right.IsWindowVisible());
  EXPECT_EQ(grid->GetFirstColumn(), lead);
  EXPECT_EQ(dynamic_cast<VURModeData*>(ts->GetPaneSettings())->GetFirstCol(), lead);
}

TEST_F(ModePanesTest, TheBreadthSeriesCountTheExchangesStocks) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3, 3, 3, 3}));
  const int advIds[] = {2, 3, 7, 8, 4, 5, 6, 9};
  for (int cell = 0; cell < 4; ++cell) {
    const int id = advIds[cell];
    AcceptWith<CAdvModeData>([id](CAdvModeData& d) { d.SetAdvID(id); });
    Pane(cell)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  }
  Play(60);
  // The market's own count of the stocks the index measures, from the data source itself.
  std::vector<int> members;
  ASSERT_TRUE(market_->GetBasket(market_->Find("TSE.TW"), members));
  double advancing = 0, declining = 0, limitUp = 0, limitDown = 0, upVolume = 0, downVolume = 0;
  for (int m : members) {
    QuoteSnapshot q;
    if (!market_->GetSnapshot(m, q) || q.last == QUOTE_NOVALUE || q.simulated || q.reference == QUOTE_NOVALUE) continue;
    if (q.last > q.reference) advancing += 1, upVolume += static_cast<double>(q.totalVolume);
    if (q.last < q.reference) declining += 1, downVolume += static_cast<double>(q.totalVolume);
    if (q.last > q.reference && q.last == q.upperLimit) limitUp += 1;
    if (q.last < q.reference && q.last == q.lowerLimit) limitDown += 1;
  }
  ASSERT_GT(advancing + declining, 0);
  const double expected[] = {100 * upVolume / (upVolume + downVolume), 100 * advancing / (advancing + declining), limitUp,
                             limitDown};
  for (int cell = 0; cell < 4; ++cell) {
    auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(cell));
    ASSERT_NE(adv, nullptr);
    ASSERT_EQ(adv->AdvID(), advIds[cell]);
    // The quote service's breadth symbol serves the figures.
    EXPECT_FALSE(adv->CountsTheMarket()) << cell;
    EXPECT_NE(adv->BreadthKey(), nullptr) << cell;
    ASSERT_GT(adv->BreadthPoints(), 1) << cell;
    EXPECT_NEAR(adv->BreadthA(adv->BreadthPoints() - 1), expected[cell], 1e-9) << "AdvID " << advIds[cell];
    // The index chart follows the same figure minute by minute since the open.
    EXPECT_GT(adv->IndexPoints(), 30) << "AdvID " << advIds[cell];
    // The title strip gives the newest breadth point's value, a share or a count.
    CString title;
    for (const auto& part : adv->TitleParts()) title += part.text;
    char value[32];
    std::snprintf(value, sizeof value, cell < 2 ? " %.2f%%" : " %.0f", expected[cell]);
    if (expected[cell] > 0) {
      EXPECT_GE(title.Find(value), 0) << title.GetString();
    }
    else EXPECT_GE(title.Find(" --"), 0) << title.GetString();
    // The newest point's tip: the name, then the value as the series holds it (a share, or a
    // count of issues in whole numbers with its unit); none for a point of no value.
    const CString tip = adv->TipText(100 + adv->BreadthPoints() - 1);
    if (expected[cell] > 0) {
      CString name, unit;
      name.LoadString(static_cast<UINT>(44004 + advIds[cell]));
      EXPECT_EQ(tip.Find(name), 0) << tip.GetString();
      if (cell >= 2) {
        unit.LoadString(44021);
        EXPECT_GT(tip.Find(CString(value) + " " + unit), 0) << tip.GetString();
      } else {
        EXPECT_GT(tip.Find(value), 0) << tip.GetString();
      }
    }
    else EXPECT_TRUE(tip.IsEmpty()) << tip.GetString();
  }
  KeepShot("modepanes-breadth");
  // The indicators of the other figures draw their breadth and index charts from the index too.
  for (int cell = 0; cell < 4; ++cell) {
    const int id = advIds[4 + cell];
    AcceptWith<CAdvModeData>([id](CAdvModeData& d) { d.SetAdvID(id); });
    Pane(cell)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  }
  Play(30);
  for (int cell = 0; cell < 4; ++cell) {
    auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(cell));
    ASSERT_NE(adv, nullptr);
    EXPECT_GT(adv->BreadthPoints(), 0) << "AdvID " << advIds[4 + cell];
    EXPECT_GT(adv->BreadthA(adv->BreadthPoints() - 1), 0) << "AdvID " << advIds[4 + cell];
    EXPECT_GT(adv->IndexPoints(), 30) << "AdvID " << advIds[4 + cell];
  }
  KeepShot("modepanes-breadth2");
  // Pointing at a point of a chart names the indicator, the point's time and its value; off the
  // lines there is no tip.
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  AcceptWith<CAdvModeData>([](CAdvModeData& d) { d.SetAdvID(2), d.SetType(2); });
  adv->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Play(10);
  PaintedPixels(adv, 0);
  CRect rc;
  adv->GetClientRect(&rc);
  std::set<int> charts;
  int misses = 0;
  for (int y = rc.top; y < rc.bottom; y += 1)
    for (int x = rc.left; x < rc.right; x += 2) {
      const INT_PTR id = adv->OnToolHitTest(CPoint(x, y), nullptr);
      if (id < 0) {
        ++misses;
        continue;
      }
      charts.insert(id >= 10000 ? 1 : 0);
      const CString tip = adv->TipText(static_cast<int>(id));
      CString name;
      name.LoadString(44006);
      EXPECT_EQ(tip.Find(name), 0) << tip.GetString();
      EXPECT_GE(tip.Find(":"), 0) << tip.GetString();
      EXPECT_GE(tip.Find("%"), 0) << tip.GetString();
    }
  EXPECT_EQ(charts, (std::set<int>{0, 1}));  // both the index and the breadth chart
  EXPECT_GT(misses, 0);
  EXPECT_TRUE(adv->TipText(100 + 1599).IsEmpty());
  // AdvID 1 draws its statistic over the whole chart with Overlap set; else the lines keep the
  // upper two thirds above the volume bars.
  for (int overlap : {0, 1}) {
    AcceptWith<CAdvModeData>([overlap](CAdvModeData& d) { d.SetAdvID(1), d.SetType(2), d.SetOverlap(overlap); });
    adv->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
    Play(2);
    PaintedPixels(adv, 0);
    const RECT chart = adv->BreadthChartRect();
    ASSERT_GT(chart.bottom - chart.top, 30);
    EXPECT_EQ(adv->LineBottom(chart), overlap ? chart.bottom : chart.bottom - (chart.bottom - chart.top) / 3);
    // A volume point names the volume: in the breadth chart in ten-thousandths to four places, as
    // its axis, in the index chart to two places.
    CString volumeName;
    volumeName.LoadString(47261);
    const struct {
      int tool;
      double value;
      const char* format;
    } tips[] = {{200, adv->BreadthB(adv->BreadthPoints() - 1) * 0.0001 + 1e-8, " %.4f"},
                {20000, adv->IndexB(adv->IndexPoints() - 1), " %.2f"}};
    for (const auto& t : tips) {
      const int i = t.tool == 200 ? adv->BreadthPoints() - 1 : adv->IndexPoints() - 1;
      const CString tip = adv->TipText(t.tool + i);
      if (tip.IsEmpty()) continue;  // a last point without volume
      char value[64];
      std::snprintf(value, sizeof value, t.format, t.value);
      EXPECT_EQ(tip.Find(volumeName), 0) << tip.GetString();
      EXPECT_EQ(std::string(tip.GetString()).substr(tip.GetLength() - std::strlen(value)), value) << t.tool;
    }
    // The index chart's labels stand in the column on its left, the breadth chart's on its right.
    EXPECT_GT(adv->IndexChartRect().left, 12);
    EXPECT_LT(chart.right, rc.right - 12);
    EXPECT_GT(chart.left, adv->IndexChartRect().right);
  }
  // AdvID 11 and 12: the China index's day minute by minute, its closes and volumes.
  for (int id : {11, 12}) {
    AcceptWith<CAdvModeData>([id](CAdvModeData& d) { d.SetAdvID(id), d.SetType(1); });
    adv->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
    Play(10);
    CStockKey* key = adv->IndexKey();
    ASSERT_NE(key, nullptr) << id;
    const int n = key->GetTickCurrentIndex(TS_MINUTE);
    ASSERT_GT(n, 10) << id;
    EXPECT_EQ(adv->IndexPoints(), n) << id;
    EXPECT_DOUBLE_EQ(adv->IndexA(n - 1), key->GetTickField(TS_MINUTE, n - 1, SF_BARCLOSE) * 0.01) << id;
    EXPECT_GT(adv->IndexMax(), adv->IndexMin()) << id;
    // The lead line: the exchange's shares weighted alike, as the index serves it.
    EXPECT_GT(adv->Lead(n - 1), 0) << id;
    EXPECT_NEAR(adv->Lead(n - 1), adv->IndexA(n - 1), adv->IndexA(n - 1) * 0.1) << id;
    // A record a minute, timed by the minute's end; a minute's change is against the minute
    // before, the first one's against the previous close; the volumes widen the volume range.
    const std::vector<AdvMinuteRec>& recs = adv->MinuteRecords();
    ASSERT_EQ(static_cast<int>(recs.size()), n) << id;
    double topVolume = 0;
    for (int j = 0; j < n; ++j) {
      EXPECT_EQ(recs[static_cast<size_t>(j)].time, key->GetTickField(TS_MINUTE, j, SF_TIME)) << id << " " << j;
      EXPECT_DOUBLE_EQ(recs[static_cast<size_t>(j)].volume, key->GetTickField(TS_MINUTE, j, SF_VOLUME)) << id;
      topVolume = std::max(topVolume, recs[static_cast<size_t>(j)].volume);
    }
    EXPECT_DOUBLE_EQ(adv->GetMinuteChange(0), recs[0].index - key->GetField(SF_REFERENCE) * 0.01) << id;
    EXPECT_DOUBLE_EQ(adv->GetMinuteChange(n - 1), recs[static_cast<size_t>(n) - 1].index - recs[static_cast<size_t>(n) - 2].index);
    EXPECT_GE(adv->VolumeMax(true), topVolume) << id;
    const int t = recs[static_cast<size_t>(n) - 1].time;
    char when[16];
    std::snprintf(when, sizeof when, "%2d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    EXPECT_GE(adv->TipText(10000 + n - 1).Find(when), 0) << adv->TipText(10000 + n - 1).GetString();
    // Painted, the range runs symmetrically in whole percents of the previous close and holds
    // both lines; the index's price labels stand left of the chart, its percents right of it.
    PaintedPixels(adv, 0);
    const int centre = static_cast<int>(adv->Reference());
    ASSERT_GT(centre, 0) << id;
    ASSERT_GE(adv->PercentStep(), 1) << id;
    EXPECT_EQ(adv->IndexMax(), centre + adv->PercentStep() * centre / 100) << id;
    EXPECT_EQ(adv->IndexMin(), centre - adv->PercentStep() * centre / 100) << id;
    for (int j = 0; j < n; ++j) {
      if (!(adv->IndexA(j) > 0) || !(adv->Lead(j) > 0)) continue;  // a minute without both
      EXPECT_LE(adv->IndexA(j), adv->IndexMax()) << id << " minute " << j;
      EXPECT_GE(adv->Lead(j), adv->IndexMin()) << id << " minute " << j;
    }
    const RECT chart = adv->BreadthChartRect();
    CRect client;
    adv->GetClientRect(&client);
    EXPECT_GT(chart.left, 20) << id;
    EXPECT_LT(chart.right, client.right - 20) << id;
    // Pointing along the lines: the lead line alone names the lead, and where both lines meet at
    // one minute the index's text comes first and the lead's under it.
    CString leadName;
    leadName.LoadString(id == 11 ? 44015 : 44016);
    std::set<int> kinds;
    for (int y = chart.top; y < chart.bottom; ++y)
      for (int x = chart.left; x < chart.right; ++x) {
        const INT_PTR tool = adv->OnToolHitTest(CPoint(x, y), nullptr);
        if (tool < 40000) continue;
        kinds.insert(tool >= 50000 ? 5 : 4);
        const CString tip = adv->TipText(static_cast<int>(tool));
        if (tool >= 50000) {
          EXPECT_EQ(tip.Find(leadName), 0) << tip.GetString();
        }
        else EXPECT_GT(tip.Find(" \r\n" + leadName), 0) << tip.GetString();
      }
    EXPECT_TRUE(kinds.count(5) || kinds.count(4)) << id;
    // The index and the volume of a minute are named by the market, to two places.
    int last = n - 1;
    while (last > 0 && !(adv->IndexA(last) > 0 && adv->IndexB(last) > 0)) --last;
    for (const auto& [tool, nameId] : {std::pair{10000, 44017}, std::pair{20000, 44019}}) {
      CString want;
      want.LoadString(static_cast<UINT>(nameId + id - 11));
      const CString tip = adv->TipText(tool + last);
      ASSERT_FALSE(tip.IsEmpty()) << tool;
      EXPECT_EQ(tip.Find(want), 0) << tip.GetString();
      char value[64];
      std::snprintf(value, sizeof value, " %.2f", tool == 10000 ? adv->IndexA(last) : adv->IndexB(last));
      EXPECT_GT(tip.Find(value), 0) << tip.GetString();
    }
    // The volume part's labels on the left, from 0 up in even steps below the price part.
    const std::vector<CString>& volumes = adv->VolumeLabels();
    ASSERT_GE(volumes.size(), 2u) << id;
    EXPECT_EQ(CString("0.00"), volumes.front()) << id;
    const double step = std::atof(volumes[1].GetString());
    EXPECT_GT(step, 0) << id;
    for (size_t k = 1; k < volumes.size(); ++k) EXPECT_NEAR(std::atof(volumes[k].GetString()), step * k, 0.01) << id;
  }
  KeepShot("modepanes-breadth-china");
}

// A breadth chart narrower than its window of 80 shows only as many of the newest points as it
// has pixels, spread over its width; a wider one places every point by the window.
TEST_F(ModePanesTest, ANarrowBreadthChartShowsItsNewestPoints) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
  ASSERT_NE(adv, nullptr);
  AcceptWith<CAdvModeData>([](CAdvModeData& d) { d.SetAdvID(1), d.SetType(1); });
  adv->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  Play(10);
  const int points = adv->BreadthPoints();
  ASSERT_GE(points, 20);
  const int width = points - 10;
  const RECT narrow = {10, 0, 10 + width, 100}, wide = {10, 0, 210, 100};
  EXPECT_LE(adv->MapX(narrow, points - width - 1, false), narrow.left) << "older points fall left of the chart";
  EXPECT_EQ(adv->MapX(narrow, points - width, false), narrow.left + 1);
  EXPECT_EQ(adv->MapX(narrow, points - 1, false), narrow.left + 1 + (width - 1) * (width - 4) / width);
  EXPECT_LT(adv->MapX(narrow, points - 1, false), narrow.right);
  for (int i : {0, points / 2, points - 1}) EXPECT_EQ(adv->MapX(wide, i, false), wide.left + 1 + i * 196 / 80) << i;
}

// A breadth pane opened in the middle of the day (the market's clock at 10:00) charts the day's
// breadth since the open, not only what came after it opened: its line runs across the breadth
// chart as soon as it shows, for the index's trend alone (AdvID 1) and for the advance/decline
// share beside the index chart (AdvID 3, Type 2).
TEST_F(ModePanesTest, ABreadthPaneOpenedInTheDayChartsTheDaySinceTheOpen) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({3}));
  const struct {
    int advId, type;
  } cases[] = {{1, 1}, {3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.advId);
    AcceptWith<CAdvModeData>([c](CAdvModeData& d) { d.SetAdvID(c.advId), d.SetType(c.type); });
    Pane(0)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
    Play(10);
    auto* adv = dynamic_cast<CAdvPaneWnd*>(Pane(0));
    ASSERT_NE(adv, nullptr);
    ASSERT_EQ(adv->AdvID(), c.advId);
    EXPECT_GT(adv->BreadthPoints(), 10) << "the day's rows, not a few updates";
    // The columns of the breadth chart that the first series' line reaches.
    CRect rc;
    adv->GetClientRect(&rc);
    CClientDC screen(adv);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    adv->Draw(&mem);
    const RECT chart = adv->BreadthChartRect();
    ASSERT_GT(chart.right - chart.left, 100);
    const COLORREF line = adv->Color(78);
    int reached = 0;
    for (int x = chart.left + 1; x < chart.right - 1; ++x) {
      bool hit = false;
      for (int y = chart.top + 1; y < chart.bottom - 1 && !hit; ++y) hit = mem.GetPixel(x, y) == line;
      reached += hit ? 1 : 0;
    }
    mem.SelectObject(old);
    EXPECT_GT(reached, (chart.right - chart.left) / 2) << reached << " of " << chart.right - chart.left << " columns";
    if (c.type == 2) {
      EXPECT_GT(adv->IndexPoints(), 30);
    }
  }
  KeepShot("modepanes-breadth-day");
}

// The minute chart's hours stand at their slots: minutes from the first period's start, an hour
// of the second period 90 slots back (the lunch break); the slot count is both periods' minutes
// and one.
TEST(AdvScales, TheHourAxisPlacesHoursBySlots) {
  EXPECT_EQ(241, CAdvPaneWnd::MinuteSlotCount(9301130, 13001500));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{10, 30}, {11, 90}, {13, 120}, {14, 180}, {15, 240}}),
            CAdvPaneWnd::HourSlots(9301130, 13001500));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{9, 0}, {10, 60}, {11, 120}, {12, 180}, {13, 240}}),
            CAdvPaneWnd::HourSlots(9001330, 0));
  const RECT rc = {10, 0, 254, 100};  // 240 pixels across
  EXPECT_EQ(11, CAdvPaneWnd::MapPosToX(0, 0, 240, rc));
  EXPECT_EQ(11 + 120, CAdvPaneWnd::MapPosToX(120, 0, 240, rc));
  EXPECT_EQ(11 + 240, CAdvPaneWnd::MapPosToX(240, 0, 240, rc));
}

TEST(AdvScales, TheIndexFloorCountsGridHalvesAndTheBreadthFloorTheDistance) {
  // Centre 100, five lines (two halves), step 2: the index floor stops where the distance in
  // halves is a whole number of steps, the breadth floor where the distance is one of half x step.
  struct Case {
    double lo, hi;
    bool byHalves;
    double wantLo, wantHi;
  } cases[] = {{83, 104, true, 83, 104}, {83, 104, false, 80, 104}, {97, 101, true, 96, 104}, {99, 101, false, 96, 104}};
  for (const Case& c : cases) {
    double lo = c.lo, hi = c.hi;
    CAdvPaneWnd::RoundRange(lo, hi, 100, 2, 1, 5, c.byHalves);
    EXPECT_EQ(lo, c.wantLo) << c.lo << " " << c.byHalves;
    EXPECT_EQ(hi, c.wantHi) << c.lo << " " << c.byHalves;
  }
}

TEST_F(ModePanesTest, TheSectorsChartKindsTurnByTabKeysAndRotation) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 2}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector && !sector->Members().empty());
  CSectorModeData* md = sector->GetSectorSettings();
  CToolTipTabCtrl& tabs = sector->GetChartTabs();
  ASSERT_TRUE(tabs.IsWindowVisible());
  EXPECT_EQ(tabs.GetTabCount(), CSectorPaneWnd::kChartKinds);
  EXPECT_EQ(sector->ChartKind(), 1);
  // A tab picked by the user: the chart shows each member's share of the day's volume.
  host_page_.modified = -1;
  tabs.SetCurSel(1);
  NMHDR nm = {tabs.m_hWnd, CSectorPaneWnd::kTabsId, static_cast<UINT>(TCN_SELCHANGE)};
  sector->SendMessage(WM_NOTIFY, CSectorPaneWnd::kTabsId, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(md->GetType(), 2);
  EXPECT_EQ(host_page_.modified, 1);
  double sum = 0;
  for (int row : sector->Order()) sum += std::max(sector->ChartValue(row, 2), 0.0);
  EXPECT_NEAR(sum, 100.0, 1e-6);
  // Space and Backspace step the kinds round.
  sector->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(sector->ChartKind(), 3);
  EXPECT_EQ(tabs.GetCurSel(), 2);
  sector->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(sector->ChartKind(), 1);
  sector->SendMessage(WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(sector->ChartKind(), 3);
  sector->SendMessage(WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(sector->ChartKind(), 2);
  EXPECT_EQ(tabs.GetCurSel(), 1);
  KeepShot("modepanes-sector");
  // The rotation turns them only while it is on, and leaves the page unmodified.
  sector->SendMessage(WM_TIMER, CSectorPaneWnd::kRotateTimer, 0);
  EXPECT_EQ(sector->ChartKind(), 2);
  md->SetChartRotate(1);
  host_page_.modified = -1;
  sector->SendMessage(WM_TIMER, CSectorPaneWnd::kRotateTimer, 0);
  EXPECT_EQ(sector->ChartKind(), 3);
  EXPECT_EQ(tabs.GetCurSel(), 2);
  sector->SendMessage(WM_TIMER, CSectorPaneWnd::kRotateTimer, 0);
  EXPECT_EQ(sector->ChartKind(), 1);
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(host_page_.modified, -1);
  // A right click on a member's name or bar opens the main frame's menu of that symbol (its
  // windows place their names and bars as they paint); here the bars stand below the list.
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetLayout(2); }), sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  CRect area;
  sector->GetClientRect(&area);
  sector->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(area.Width(), area.Height()));
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  CRect client, bars;
  sector->GetClientRect(&client), sector->BarChart().GetWindowRect(&bars), sector->ScreenToClient(&bars);
  auto firstHit = [&](CPoint from, CSize step) {
    for (CPoint p = from; client.PtInRect(p); p += step)
      if (int row = sector->MemberAt(p, nullptr); row >= 0) return row;
    return -1;
  };
  EXPECT_EQ(firstHit(CPoint(3, 0), CSize(0, 1)), sector->Order().front());  // down the names
  EXPECT_EQ(firstHit(CPoint(bars.left, bars.CenterPoint().y), CSize(1, 0)), sector->Order().front());  // along the bars
  EXPECT_EQ(sector->MemberAt(CPoint(client.right - 1, 1), nullptr), -1);
  struct Source : IQuoteSymbolMenuSource {
    CString asked;
    HMENU CreateSymbolMenu(CStockKey*, const CString& symbol) override {
      asked = symbol;
      HMENU menu = ::CreatePopupMenu();
      ::AppendMenuA(menu, MF_STRING, 8041, "tick");
      return menu;
    }
  } source;
  CMenu menu;
  const int row = sector->Order().front();
  EXPECT_FALSE(sector->BuildMemberMenu(row, menu));  // no frame menu
  SetQuoteSymbolMenuSource(&source);
  ASSERT_TRUE(sector->BuildMemberMenu(row, menu));
  EXPECT_EQ(std::string(source.asked.GetString()), sector->Members()[static_cast<size_t>(row)]);
  EXPECT_EQ(menu.GetMenuItemID(0), 8041u);
  menu.DestroyMenu();
  SetQuoteSymbolMenuSource(nullptr);
  // Without the chart's tabs the strip goes.
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetShowTab(0); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_FALSE(tabs.IsWindowVisible());
}

// The compare symbols come from the main frame's symbol box: 6123 adds the box's symbol (not the
// main one, not twice, at most six), 6134 and the Delete key remove it, each refusal with its
// notice; 6118 hands the main symbol and the page's list to the list dialog.
TEST_F(ModePanesTest, TheEffectPaneAddsAndRemovesCompareSymbolsFromTheSymbolBox) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  Play(10);
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  struct Box : IQuoteSymbolBox {
    CString text;
    CString GetSymbolBoxText() override { return text; }
    BOOL ResolveSymbolText(const CString& t, CString& id) override {
      id = t;
      return !t.IsEmpty();
    }
  } box;
  SetQuoteSymbolBox(&box);
  std::vector<UINT> notices;
  effect->onNotice = [&](UINT id) { notices.push_back(id); };
  auto command = [&](const char* symbol, UINT id) {
    box.text = symbol;
    effect->SendMessage(WM_COMMAND, id, 0);
  };
  CString main;
  effect->GetEffectSettings()->GetSymbolID(&main);
  command("", CEffectPaneWnd::kCmdRemoveCompare);
  EXPECT_EQ(notices, std::vector<UINT>{60062});  // nothing to remove
  command(main, CEffectPaneWnd::kCmdAddCompare);
  EXPECT_EQ(notices.back(), 60064u);
  command("2330.TW", CEffectPaneWnd::kCmdAddCompare);
  EXPECT_EQ(effect->CountCompareSymbols(), 1);
  ASSERT_EQ(effect->SeriesList().size(), 2u);
  EXPECT_EQ(effect->SeriesList()[1].symbol, "2330.TW");
  command("2330.TW", CEffectPaneWnd::kCmdAddCompare);
  EXPECT_EQ(notices.back(), 60060u);
  for (const char* s : {"2317.TW", "2454.TW", "2303.TW", "2412.TW", "2882.TW"}) command(s, CEffectPaneWnd::kCmdAddCompare);
  EXPECT_EQ(effect->CountCompareSymbols(), 6);
  command("1301.TW", CEffectPaneWnd::kCmdAddCompare);
  EXPECT_EQ(notices.back(), 60061u);
  EXPECT_FALSE(effect->HasCompareSymbol("1301.TW"));
  command("1301.TW", CEffectPaneWnd::kCmdRemoveCompare);
  EXPECT_EQ(notices.back(), 60063u);
  ASSERT_EQ(effect->SeriesList().size(), 7u) << "the refused add reloaded the six";
  box.text = "2454.TW";
  effect->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_FALSE(effect->HasCompareSymbol("2454.TW"));
  EXPECT_EQ(effect->CountCompareSymbols(), 5);
  // Its line goes from the chart; the others stay as they were.
  ASSERT_EQ(effect->SeriesList().size(), 6u);
  for (const auto& s : effect->SeriesList()) EXPECT_NE(s.symbol, "2454.TW");
  EXPECT_EQ(effect->Chart().Points().size(), 6u);
  // The freed entry takes the next symbol added.
  command("1301.TW", CEffectPaneWnd::kCmdAddCompare);
  EXPECT_EQ(effect->GetEffectSettings()->m_arOthersID[2], CString("1301.TW"));
  std::vector<std::pair<std::string, std::string>> added;
  effect->onAddToList = [&](const CString& symbol, const CString& list) { added.emplace_back(symbol.GetString(), list.GetString()); };
  effect->SendMessage(WM_COMMAND, CEffectPaneWnd::kCmdAddToList, 0);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].first, std::string(main.GetString()));
  SetQuoteSymbolBox(nullptr);
}

// The compared symbols that repeat the main one or an earlier one are dropped as the pane
// reloads, with a notice once the pane is up; the main symbol keeps its slot even when empty.
TEST_F(ModePanesTest, TheEffectPaneDropsRepeatedCompareSymbolsAndKeepsTheMainsSlot) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  Play(10);
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  std::vector<UINT> notices;
  effect->onNotice = [&](UINT id) { notices.push_back(id); };
  CEffectModeData* md = effect->GetEffectSettings();
  CString main;
  md->GetSymbolID(&main);
  ASSERT_FALSE(main.IsEmpty());
  for (INT_PTR i = 0; i < md->m_arOthersID.GetSize(); ++i) md->m_arOthersID.SetAt(i, "");
  md->m_arOthersID.SetAt(0, main);
  md->m_arOthersID.SetAt(1, "2317.TW");
  md->m_arOthersID.SetAt(2, "2317.TW");
  effect->Reload();
  EXPECT_EQ(notices, std::vector<UINT>{60071});
  EXPECT_EQ(md->m_arOthersID[0], CString(""));
  EXPECT_EQ(md->m_arOthersID[1], CString("2317.TW"));
  EXPECT_EQ(md->m_arOthersID[2], CString(""));
  ASSERT_EQ(effect->SeriesList().size(), 2u);
  EXPECT_EQ(effect->SeriesList()[0].symbol, std::string(main.GetString()));
  EXPECT_EQ(effect->SeriesList()[1].symbol, "2317.TW");
  // Without a symbol of its own the pane takes its watch list's first row; a compared symbol
  // never becomes the main one.
  md->SetSymbolID("", TRUE, FALSE);
  effect->Reload();
  CString now;
  md->GetSymbolID(&now);
  ASSERT_FALSE(effect->SeriesList().empty());
  EXPECT_EQ(effect->SeriesList()[0].symbol, std::string(now.GetString()));
  EXPECT_NE(effect->SeriesList()[0].symbol, "2317.TW");
}

// 7503 takes the member grid's header away and back, 7505 its triangles beside the changes and
// 7506 its price marks; each is kept in the page.
TEST_F(ModePanesTest, TheSectorGridsHeaderTrianglesAndPriceMarksToggle) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9}));
  Play(60);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector && sector->GetMemberCount() > 0);
  CSectorModeData* md = sector->GetSectorSettings();
  // Pixels of a colour in the grid as it paints now.
  auto count = [&](COLORREF colour) {
    CSectorMemberGrid& grid = sector->MemberGrid();
    CRect rc;
    grid.GetClientRect(&rc);
    CClientDC screen(&grid);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    grid.Paint(&mem, rc);
    int n = 0;
    for (int y = 0; y < rc.Height(); ++y)
      for (int x = 0; x < rc.Width(); ++x) n += mem.GetPixel(x, y) == colour;
    mem.SelectObject(old);
    return n;
  };
  const COLORREF up = host_.scheme.GetColor(28), down = host_.scheme.GetColor(29);
  // With its header the grid's first line is no member; without, it is the first row.
  auto firstLine = [&] {
    count(0);
    return sector->MemberGrid().MemberAt(CPoint(3, sector->MemberGrid().RowHeight() / 2), nullptr);
  };
  ASSERT_EQ(md->GetShowHeader(), 1);
  EXPECT_EQ(firstLine(), -1);
  host_page_.modified = -1;
  sector->SendMessage(WM_COMMAND, 7503, 0);
  EXPECT_EQ(md->GetShowHeader(), 0);
  EXPECT_EQ(firstLine(), sector->MemberGrid().TopRow());
  EXPECT_EQ(host_page_.modified, 2);
  sector->SendMessage(WM_COMMAND, 7503, 0);
  EXPECT_EQ(firstLine(), -1);
  // The triangles add their colour to the changes' text.
  const int withMarks = count(up) + count(down);
  sector->SendMessage(WM_COMMAND, 7505, 0);
  EXPECT_EQ(md->GetShowUpDownSymbol(), 0);
  EXPECT_LT(count(up) + count(down), withMarks);
  sector->SendMessage(WM_COMMAND, 7505, 0);
  EXPECT_EQ(count(up) + count(down), withMarks);
  sector->SendMessage(WM_COMMAND, 7506, 0);
  EXPECT_EQ(md->GetShowSuttle(), 0);
  sector->SendMessage(WM_COMMAND, 7506, 0);
  EXPECT_EQ(md->GetShowSuttle(), 1);
  // A header click sorts and keeps the selected member in view at its new place.
  // A sub-group with more members than the grid shows.
  for (int i = 0; i < 40 && sector->GetMemberCount() < 5; ++i) sector->StepSubGroup(1);
  CSectorMemberGrid& grid = sector->MemberGrid();
  CRect place;
  grid.GetWindowRect(&place);
  sector->ScreenToClient(&place);
  grid.MoveWindow(place.left, place.top, place.Width(), grid.RowHeight() * 3, FALSE);  // two rows in view
  count(0);
  ASSERT_TRUE(grid.NeedsScrollBar()) << sector->GetMemberCount();
  const int n = sector->GetMemberCount();
  for (int column : {1, 2, 3}) {
    sector->OnMemberClicked(n - 1, FALSE);
    grid.SetTopRow(n - 1);
    grid.SetTopRow(0);
    sector->OnFieldHeaderClicked(column);
    const int at = sector->SelectedMember();
    ASSERT_GE(at, 0);
    CRect rc;
    grid.GetClientRect(&rc);
    const int rows = rc.Height() / grid.RowHeight() - 1;
    EXPECT_GE(at, grid.TopRow()) << column;
    EXPECT_LT(at, grid.TopRow() + rows) << column;
  }
}

TEST_F(ModePanesTest, TheSectorsWindowsShowItsMembersAndTheirMarketShares) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 2}));
  Play(60);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector && !sector->Members().empty());
  // The list's rows and the bar chart's bars are the members in the shown order.
  sector->SortBy(2);
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  const int n = sector->GetMemberCount();
  ASSERT_EQ(n, static_cast<int>(sector->Members().size()));
  for (int i = 0; i < n; ++i) {
    CString id;
    sector->GetMemberStockKey(i)->GetID(id);
    EXPECT_EQ(std::string(id.GetString()), sector->Members()[static_cast<size_t>(sector->Order()[static_cast<size_t>(i)])]);
    EXPECT_DOUBLE_EQ(sector->BarChart().Value(i), sector->GetMemberStockKey(i)->GetField(SF_CHANGEPCT) * 0.01) << i;
    // Its tip names the member and its value.
    CString name, value;
    sector->GetMemberStockKey(i)->GetName(name);
    value.Format("%.2f%%", sector->BarChart().Value(i));
    const std::string tip = sector->BarChart().TipText(i).GetString();
    EXPECT_NE(tip.find(name.GetString()), std::string::npos) << tip;
    EXPECT_NE(tip.find(value.GetString()), std::string::npos) << tip;
  }
  // The third kind: each member's share of the market's volume today less its ten-day share.
  sector->SelectChartKind(3, FALSE);
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  {
    CStockKey* second = sector->GetMarketSecondIndexKey();
    int measured = 0;
    for (int i = 0; i < n; ++i) {
      CStockKey* key = sector->GetMemberStockKey(i);
      CString average, value;
      if (key->GetFieldString(SF_AVGSHARE, average, 0) == sector::kNoField) continue;
      ++measured;
      // Today's share is the key's field 159, two decimals of its share of its own market's
      // volume (the index of its exchange).
      CString share;
      ASSERT_NE(-2147483648.0, key->GetDoubleFieldString(159, share)) << i;
      CStockKey* own = key->GetExchID() == sector->GetIndexStockKey(0)->GetExchID() ? sector->GetIndexStockKey(0) : second;
      ASSERT_NE(own, nullptr) << i;
      EXPECT_NEAR(std::atof(share.GetString()), key->GetField(SF_TOTALVOL) * 100.0 / static_cast<double>(own->GetField(SF_TOTALVOL)),
                  0.0051)
          << i;
      const double expected = std::atof(share.GetString()) - std::atof(average.GetString()) * 100;
      EXPECT_NEAR(sector->BarChart().Value(i), expected, 1e-9) << i;
      value.Format("%.2f%%", sector->BarChart().Value(i));
      EXPECT_NE(std::string(sector->BarChart().TipText(i).GetString()).find(value.GetString()), std::string::npos);
    }
    EXPECT_GT(measured, 0);
  }
  KeepShot("modepanes-sector-barshares");
  sector->SelectChartKind(1, FALSE);
  // A price that changed is marked until the clock's next second is over.
  // (ahead of the wall clock its earlier paints went by)
  long now = static_cast<long>(std::time(nullptr)) + 100;
  sector->MemberGrid().SetClock([&now] { return now; });
  // (of the rows the list shows)
  CRect listRect;
  sector->MemberGrid().GetClientRect(&listRect);
  const int shown = std::min(n, listRect.Height() / sector->MemberGrid().RowHeight() - 1);
  ASSERT_GT(shown, 0);
  const auto prices = [&] {
    std::map<std::string, std::string> out;
    for (int i = 0; i < shown; ++i) {
      CString id, text;
      sector->GetMemberStockKey(i)->GetID(id);
      sector->GetMemberStockKey(i)->GetFieldString(SF_PRICE, text, 0);
      out[id.GetString()] = text.GetString();
    }
    return out;
  };
  const std::map<std::string, std::string> before = prices();
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  for (const auto& [id, text] : before) EXPECT_FALSE(sector->MemberGrid().IsMarked(id.c_str(), 2)) << id;
  Play(60);
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  int changed = 0;
  for (const auto& [id, text] : prices()) {
    const bool moved = text != before.at(id);
    changed += moved;
    EXPECT_EQ(sector->MemberGrid().IsMarked(id.c_str(), 2), moved) << id;
  }
  EXPECT_GT(changed, 0);
  now += 2;
  for (const auto& [id, text] : before) EXPECT_FALSE(sector->MemberGrid().IsMarked(id.c_str(), 2)) << id;
  // With "ShowScatter" the scatter chart takes the right-hand side.
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetShowScatter(1); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  CSectorDynamicWnd& dyn = sector->DynamicChart();
  ASSERT_TRUE(dyn.IsWindowVisible() && sector->MemberGrid().IsWindowVisible() && sector->BarChart().IsWindowVisible());
  {
    CRect tabs, chart;
    dyn.Tabs().GetWindowRect(&tabs);
    dyn.GetWindowRect(&chart);
    EXPECT_TRUE(dyn.Tabs().IsWindowVisible());
    EXPECT_EQ(tabs.bottom, chart.bottom);
    EXPECT_EQ(tabs.Height(), CSectorDynamicWnd::kTabsHeight);
    EXPECT_EQ(dyn.Tabs().GetTabCount(), 4);
  }
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  // The scatter chart shows the members of the active member's set (its database item 37),
  // the active member being the selected one.
  CString active;
  ASSERT_GE(sector->SelectedMember(), 0);
  sector->GetMemberStockKey(sector->SelectedMember())->GetID(active);
  EXPECT_EQ(active, sector->GetSectorSettings()->GetActiveSymbolID(0));
  const auto setOf = [&](const CString& id) {
    std::vector<QuoteDBRecord> recs;
    std::vector<std::string> ids;
    if (market_->GetDBRecords(market_->Find(id.GetString()), 37, recs) && !recs.empty() && !recs[0].texts.empty()) {
      std::stringstream in(recs[0].texts[0]);
      for (std::string part; std::getline(in, part, ',');)
        if (market_->Find(part) >= 0) ids.push_back(part);
    }
    return ids;
  };
  ASSERT_FALSE(setOf(active).empty()) << active.GetString();
  EXPECT_EQ(setOf(active), dyn.MemberIds());
  // Another member selected becomes the active one: the chart loads its set instead.
  if (sector->GetMemberCount() > 1) {
    sector->SendMessage(WM_KEYDOWN, sector->SelectedMember() == 0 ? VK_DOWN : VK_UP, 0);
    CString next;
    sector->GetMemberStockKey(sector->SelectedMember())->GetID(next);
    ASSERT_NE(active, next);
    EXPECT_EQ(next, sector->GetSectorSettings()->GetActiveSymbolID(0));
    EXPECT_EQ(setOf(next), dyn.MemberIds());
    EXPECT_TRUE(dyn.SelectedSymbol().empty());
    for (int i = 0; i < sector->GetMemberCount(); ++i) {
      CString id;
      sector->GetMemberStockKey(i)->GetID(id);
      if (id == active) sector->OnMemberClicked(i, FALSE);
    }
    EXPECT_EQ(setOf(active), dyn.MemberIds());
    PaintedPixels(sector, host_.scheme.GetColor(20), true);
  }
  // The scatter chart's bubbles: each member's volume against both Taiwan markets' volume, the
  // listed market's pane taking the over-the-counter index as its second.
  ASSERT_NE(dyn.SecondIndexKey(), nullptr);
  {
    CString secondId;
    dyn.SecondIndexKey()->GetID(secondId);
    EXPECT_EQ("OTC.TW", std::string(secondId.GetString()));
  }
  const double total = static_cast<double>(sector->GetIndexStockKey(0)->GetField(SF_TOTALVOL)) +
                       static_cast<double>(dyn.SecondIndexKey()->GetField(SF_TOTALVOL));
  ASSERT_GT(total, 0);
  const auto setKey = [&](const std::string& id) -> CStockKey* {
    for (int i = 0; i < dyn.GetMemberCount(); ++i)
      if (dyn.MemberIds()[static_cast<size_t>(i)] == id) return dyn.GetMemberKey(i);
    return nullptr;
  };
  int drawn = 0;
  for (const sector::BubbleItem& it : dyn.Bubbles().Items()) {
    if (it.volume == 0) continue;
    ++drawn;
    CStockKey* key = setKey(it.id);
    ASSERT_NE(key, nullptr) << it.id;
    EXPECT_DOUBLE_EQ(it.x, key->GetField(SF_TOTALVOL) * 100.0 / total) << it.id;
    EXPECT_DOUBLE_EQ(it.y, key->GetField(SF_CHANGEPCT) * 0.01) << it.id;
  }
  EXPECT_GT(drawn, 0);
  // The second view: each share against the member's ten-day average share; the page keeps it.
  {
    dyn.Tabs().SetCurSel(1);
    NMHDR nm = {dyn.Tabs().m_hWnd, CSectorDynamicWnd::kTabsId, static_cast<UINT>(TCN_SELCHANGE)};
    dyn.SendMessage(WM_NOTIFY, CSectorDynamicWnd::kTabsId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(1, dyn.View());
    EXPECT_EQ(1, sector->GetSectorSettings()->GetDynamic());
    // Backspace and Space turn the views round the four, as the tabs do.
    for (const auto& [key, view] : {std::pair{VK_BACK, 0}, std::pair{VK_BACK, 3}, std::pair{VK_SPACE, 0}, std::pair{VK_SPACE, 1}}) {
      dyn.SendMessage(WM_KEYDOWN, key, 0);
      EXPECT_EQ(view, dyn.View());
      EXPECT_EQ(view, dyn.Tabs().GetCurSel());
      EXPECT_EQ(view, sector->GetSectorSettings()->GetDynamic());
    }
    PaintedPixels(sector, host_.scheme.GetColor(20), true);
    int averaged = 0;
    for (const sector::BubbleItem& it : dyn.Bubbles().Items()) {
      if (it.volume == 0) continue;
      for (CStockKey* key = setKey(it.id); key != nullptr; key = nullptr) {
        CString average;
        const double share = key->GetField(SF_TOTALVOL) * 100.0 / total;
        if (key->GetFieldString(sector::kFieldAvgShare, average, 0) == sector::kNoField) {
          EXPECT_DOUBLE_EQ(0, it.x) << it.id;
        } else {
          ++averaged;
          EXPECT_NEAR(share - std::strtod(average.GetString(), nullptr) * 100, it.x, 1e-9) << it.id;
        }
      }
    }
    EXPECT_GT(averaged, 0);
    KeepShot("modepanes-sector-sharechange");
    dyn.SelectView(0);
    PaintedPixels(sector, host_.scheme.GetColor(20), true);
  }
  // The third and fourth views: the market's industry indices, by their share of both markets'
  // volume and that share against their ten-day average; a click draws an index's path.
  for (int view : {2, 3}) {
    dyn.SelectView(view);
    PaintedPixels(sector, host_.scheme.GetColor(20), true);
    const double market = static_cast<double>(sector->GetIndexStockKey(0)->GetField(SF_TOTALVOL)) +
                          static_cast<double>(sector->GetMarketSecondIndexKey()->GetField(SF_TOTALVOL));
    std::vector<int> industries;
    for (const QuoteGroupInfo& g : market_->Universe().Groups())
      if (g.type == 6) industries = g.members;
    ASSERT_EQ(dyn.Bubbles().Items().size(), industries.size()) << view;
    double shares = 0;
    for (const sector::BubbleItem& it : dyn.Bubbles().Items()) {
      const int sym = market_->Find(it.id);
      ASSERT_NE(std::find(industries.begin(), industries.end(), sym), industries.end()) << it.id;
      QuoteSnapshot q;
      ASSERT_TRUE(market_->GetSnapshot(sym, q));
      const double share = static_cast<double>(q.totalVolume) * 100.0 / market;
      shares += share;
      if (view == 2) {
        EXPECT_NEAR(it.x, share, 1e-9) << it.id;
      }
      else EXPECT_LT(std::fabs(it.x), 100.0) << it.id;
      EXPECT_NEAR(it.y, (q.last - q.reference) * 100.0 / q.reference, 0.01) << it.id;
    }
    // The industries' listed stocks are part of both markets.
    EXPECT_GT(shares, 10.0);
    EXPECT_LT(shares, 100.0);
    KeepShot(view == 2 ? "modepanes-sector-industries" : "modepanes-sector-industries-change");
  }
  {
    const sector::BubbleItem& top = dyn.Bubbles().Items().front();
    const CPoint p(dyn.ValueToX(top.x), dyn.ValueToY(top.y));
    dyn.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    EXPECT_EQ(dyn.SelectedSymbol(), top.id);
    PaintedPixels(sector, host_.scheme.GetColor(20), true);
    EXPECT_FALSE(dyn.Trail().empty());
  }
  dyn.SelectView(0);
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  // A click on the largest bubble selects it and draws its path; the active member stays.
  const sector::BubbleItem& big = dyn.Bubbles().Items().front();
  const CPoint at(dyn.ValueToX(big.x), dyn.ValueToY(big.y));
  ASSERT_EQ(dyn.BubbleAt(at), big.id);
  dyn.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(dyn.SelectedSymbol(), big.id);
  EXPECT_EQ(active, sector->GetSectorSettings()->GetActiveSymbolID(0));
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  EXPECT_FALSE(dyn.Trail().empty());
  // A second click on it ends the selection and the path.
  dyn.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  EXPECT_TRUE(dyn.SelectedSymbol().empty());
  EXPECT_TRUE(dyn.Trail().empty());
  dyn.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  KeepShot("modepanes-sector-scatter");
  // The divider between the left part and the scatter chart drags, 50 pixels from either side.
  CRect client, left;
  sector->GetClientRect(&client);
  const int from = sector->Divider().left + 1;
  const auto drag = [&](int x) {
    const int at = sector->Divider().left + 1;
    sector->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at, client.Height() / 2));
    sector->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, client.Height() / 2));
    EXPECT_TRUE(sector->IsDraggingSplitter());
    sector->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, client.Height() / 2));
    EXPECT_FALSE(sector->IsDraggingSplitter());
  };
  drag(from - 60);
  EXPECT_EQ(sector->Divider().left + 1, from - 60);
  EXPECT_NEAR(sector->DividerRatio(), (from - 60.0) / client.Width(), 1e-9);
  sector->MemberGrid().GetWindowRect(&left);
  sector->ScreenToClient(&left);
  EXPECT_LT(left.right, from - 60);
  drag(client.right - 10);  // too near the edge: stays
  EXPECT_EQ(sector->Divider().left + 1, from - 60);
  // The page keeps the place; a damaged one gives the middle.
  CString rate;
  rate.Format("%d,%d", from - 60, client.Width());
  EXPECT_EQ(std::string(sector->GetSectorSettings()->GetSeparateRate().GetString()), std::string(rate.GetString()));
  for (const char* text : {"x,5", "300", "900,300", "-1,300"}) {
    AcceptWith<CSectorModeData>([text](CSectorModeData& d) { d.SetSeparateRate(text); });
    sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
    EXPECT_DOUBLE_EQ(sector->DividerRatio(), 0.5) << text;
  }
  AcceptWith<CSectorModeData>([&rate](CSectorModeData& d) { d.SetSeparateRate(rate); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(sector->Divider().left + 1, from - 60);
  // The national-index view offers the change ratio alone.
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetNationalIndex(1); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(sector->GetChartTabs().GetTabCount(), 1);
  // Without the scatter the left part takes the whole width again.
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetShowScatter(0); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_FALSE(dyn.IsWindowVisible());
}

TEST_F(ModePanesTest, TheSheetStaysClosedOnALockedPage) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({5}));
  int runs = 0;
  SetModeSheetRunner([&runs](CModePropertySheet*) -> INT_PTR {
    ++runs;
    return IDOK;
  });
  model_.Lock = TRUE;
  Pane(0)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(runs, 0);
  model_.Lock = FALSE;
  Pane(0)->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  EXPECT_EQ(runs, 1);
}

}  // namespace

