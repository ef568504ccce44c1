// The index window's grid over the simulated market: the quote columns paint as the lists'
// common cells, the change column with its up or down triangle while the settings show them.
#include "miratholm/panes/sector/CSectorIdxInfoWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/system/SecondTimer.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

namespace {

// The second list's base is a fund: its basket is listed.
struct FundHost : ISectorHost {
  CSectorModeData settings;
  CColorScheme* scheme = nullptr;
  CStockKey* fund = nullptr;
  CSectorModeData* SectorSettings() override { return &settings; }
  int GetMemberCount() override { return 0; }
  CStockKey* GetMemberStockKey(int) override { return nullptr; }
  CStockKey* GetIndexStockKey(int) override { return nullptr; }
  CColorScheme* SectorScheme() override { return scheme; }
  COLORREF SectorColor(int id) override { return scheme->GetColor(id); }
  BOOL IsDraggingSplitter() override { return FALSE; }
  int SelectedMember() override { return -1; }
  void OnMemberClicked(int, BOOL) override {}
  void OnFieldHeaderClicked(int) override {}
  int SortField() override { return -1; }
  int SortDirection() override { return 0; }
  CStockKey* GetBaseStockKey(int) override { return fund; }
  void LinkIndexSymbol(const CString& symbol, BOOL twice) override {
    links.emplace_back(symbol.GetString(), twice);
  }
  std::vector<std::pair<std::string, BOOL>> links;
};

// The main frame's side of an offered quote: it records the offer and takes it.
class OfferFrame : public CFrameWnd {
 public:
  std::vector<std::pair<CStockKey*, int>> offers;

 protected:
  void PostNcDestroy() override {}  // a member of the host
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == QuoteTradeOfferMessage()) {
      const auto* offer = reinterpret_cast<const CQuoteTradeOffer*>(lParam);
      offers.emplace_back(offer->pKey, offer->nField);
      return TRUE;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class SectorIdxInfoWndTest : public pane_test::Fixture<pane_test::Host<OfferFrame>> {
 protected:
  SectorIdxInfoWndTest() : clock_(SimMsFromDate(20260601, 10 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("sectoridx", 800, 500));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
  }
  void TearDown() override {
    if (host_.frame.GetSafeHwnd()) host_.frame.DestroyWindow();
    // The window leaves its quote list before the quote library stops.
    if (wnd_->GetSafeHwnd()) wnd_->DestroyWindow();
    wnd_.reset();
    delete host_fund_;
    StopAll(nullptr);
  }
  // The pixels of the scheme's rise and fall colours in a column of the grid as it paints now.
  int ChangeColourPixels(int column) {
    CSectorIdxInfoGrid& grid = wnd_->Grid();
    CRect client;
    grid.GetClientRect(&client);
    CGridColumn info;
    EXPECT_TRUE(grid.GetColumnInfo(column, &info));
    CClientDC screen(&grid);
    CDC mem;
    CBitmap bmp;
    EXPECT_TRUE(mem.CreateCompatibleDC(&screen) && bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = mem.SelectObject(&bmp);
    grid.DrawAll(&mem);
    const COLORREF up = host_.scheme.GetColor(28), down = host_.scheme.GetColor(29);
    int n = 0;
    for (int y = grid.GetHeaderHeight(); y < client.Height(); ++y)
      for (int x = info.rect.left; x < info.rect.right; ++x) {
        const COLORREF p = mem.GetPixel(x, y);
        n += p == up || p == down;
      }
    mem.SelectObject(old);
    return n;
  }

  // The second list on its quote columns (set 1), listing the fund's basket, after a while of
  // trading.
  void Open(FundHost& host, bool related = false, int set = 1) {
    host.scheme = &host_.scheme;
    host.settings.SetFontSize(12);
    ASSERT_TRUE(mgr_->CreateStockKey("0050.TW", &host_fund_, 0) && host_fund_);
    host_fund_->UpdateQuote();
    host.fund = host_fund_;
    ASSERT_TRUE(wnd_->Create(&host, &parent_, related));
    wnd_->MoveWindow(0, 0, 780, 480);
    wnd_->ShowWindow(SW_SHOW);
    wnd_->SelectSet(set);
    wnd_->OnShowChanged(TRUE);
    ASSERT_FALSE(wnd_->Symbols().empty());
    Trade(5);
  }
  // The market trades for a while; the window hears of every listed symbol, as the pane's data
  // notices tell it.
  void Trade(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      clock_.Advance(10000);
      market_->Pump();
      Pump();
    }
    for (size_t s = 0; s < wnd_->Symbols().size(); ++s) Notify(static_cast<int>(s));
  }
  // A quote notice names its symbol in a 20-byte field.
  BOOL Notify(int symbol) {
    char id[21] = {};
    wnd_->Symbols()[static_cast<size_t>(symbol)].copy(id, 20);
    return wnd_->OnDataNotify(3, reinterpret_cast<LPARAM>(id));
  }
  // Every cell of the window's cache unmarked.
  void ClearCacheMarks() {
    if (CDerivedQuoteCache* cache = wnd_->QuoteCache())
      for (int i = 0; i < cache->GetCount(); ++i) cache->SetEntryChanged(i, 0);
  }
  // The marked cells of the listed symbols in the column set's fields.
  int MarkedCells() {
    int n = 0;
    for (size_t s = 0; s < wnd_->Symbols().size(); ++s)
      for (const int field : wnd_->ColumnFields()) n += wnd_->Grid().IsCellMarked(static_cast<int>(s), field);
    return n;
  }

  SimManualClock clock_;
  std::unique_ptr<SimMarket> market_;
  CStockKey* host_fund_ = nullptr;
  std::unique_ptr<CSectorIdxInfoWnd> wnd_ = std::make_unique<CSectorIdxInfoWnd>();
};

TEST_F(SectorIdxInfoWndTest, TheChangeColumnShowsItsTrianglesWhileTheSettingsShowThem) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host));
  const std::vector<int> fields = wnd_->ColumnFields();
  const auto at = std::find(fields.begin(), fields.end(), SF_CHANGE);
  ASSERT_NE(at, fields.end());
  const int column = static_cast<int>(at - fields.begin());
  bool moved = false;
  for (int s = 0; s < static_cast<int>(wnd_->Symbols().size()) && !moved; ++s)
    if (CStockKey* key = wnd_->SymbolKey(s)) moved = key->GetField(SF_CHANGE) != 0 && key->GetField(SF_CHANGE) != sector::kNoField;
  ASSERT_TRUE(moved) << "no listed symbol moved";
  host.settings.SetShowUpDownSymbol(0);
  wnd_->OnColorsChanged();
  const int plain = ChangeColourPixels(column);
  host.settings.SetShowUpDownSymbol(1);
  wnd_->OnColorsChanged();
  const int marked = ChangeColourPixels(column);
  EXPECT_GT(plain, 0) << "the changes' texts in their colours";
  EXPECT_GT(marked, plain) << "and their triangles";
}

// A window with nothing listed shows its background alone under the header.
TEST_F(SectorIdxInfoWndTest, AnEmptyListIsItsBackgroundAlone) {
  FundHost host;
  host.scheme = &host_.scheme;
  host.settings.SetFontSize(12);
  ASSERT_TRUE(wnd_->Create(&host, &parent_, false));
  wnd_->MoveWindow(0, 0, 400, 200);
  wnd_->ShowWindow(SW_SHOW);
  wnd_->OnShowChanged(TRUE);
  Pump();
  ASSERT_TRUE(wnd_->Symbols().empty());
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  CRect client;
  grid.GetClientRect(&client);
  ASSERT_FALSE(client.IsRectEmpty());
  CClientDC screen(&grid);
  CDC mem;
  CBitmap bmp;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen) && bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  grid.DrawAll(&mem);
  const COLORREF back = host_.scheme.GetColor(20);
  int other = 0;
  for (int y = grid.IsHeaderShown() ? grid.GetHeaderHeight() : 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) other += mem.GetPixel(x, y) != back;
  mem.SelectObject(old);
  EXPECT_EQ(other, 0);
}

// A double click on a name hands the symbol to the linked panes; on a quote cell it offers that
// field of the row's symbol to the trade pane, and the linked panes keep theirs.
TEST_F(SectorIdxInfoWndTest, ADoubleClickedQuoteCellGoesToTheTradePane) {
  FundHost host;
  host.scheme = &host_.scheme;
  host.settings.SetFontSize(12);
  ASSERT_TRUE(mgr_->CreateStockKey("0050.TW", &host_fund_, 0) && host_fund_);
  host.fund = host_fund_;
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_TRUE(wnd_->Create(&host, &parent_, false));
  wnd_->MoveWindow(0, 0, 780, 480);
  wnd_->ShowWindow(SW_SHOW);
  wnd_->SelectSet(1);
  wnd_->OnShowChanged(TRUE);
  Pump();
  ASSERT_GE(wnd_->Order().size(), 2u);
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  const std::vector<int> fields = wnd_->ColumnFields();
  const int price = static_cast<int>(std::find(fields.begin(), fields.end(), SF_PRICE) - fields.begin());
  ASSERT_LT(price, static_cast<int>(fields.size()));
  CGridColumn name, cell;
  ASSERT_TRUE(grid.GetColumnInfo(0, &name) && grid.GetColumnInfo(price, &cell));
  const int y = grid.GetHeaderHeight() + grid.GetRowHeight() + grid.GetRowHeight() / 2;  // the second row
  const int symbol = wnd_->Order()[1];
  grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM((cell.rect.left + cell.rect.right) / 2, y));
  ASSERT_EQ(host_.frame.offers.size(), 1u);
  EXPECT_EQ(host_.frame.offers[0].first, wnd_->SymbolKey(symbol));
  EXPECT_EQ(host_.frame.offers[0].second, SF_PRICE);
  EXPECT_TRUE(host.links.empty());
  grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(name.rect.left + 2, y));
  EXPECT_EQ(host_.frame.offers.size(), 1u);
  ASSERT_EQ(host.links.size(), 1u);
  EXPECT_EQ(host.links[0].first, wnd_->Symbols()[static_cast<size_t>(symbol)]);
  EXPECT_TRUE(host.links[0].second);
}

// Only a name's text links its symbol: the mouse over it underlines it and a click there makes it
// active and hands it on; beside it in the same cell a click only selects the row.
TEST_F(SectorIdxInfoWndTest, TheNamesTextIsItsRowsLink) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host));
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  CGridColumn name;
  ASSERT_TRUE(grid.GetColumnInfo(0, &name));
  // The shown row with the shortest name leaves room beside it.
  const int shown = std::min(wnd_->ShownRows(), static_cast<int>(wnd_->Order().size()));
  int row = -1, shortest = 0;
  for (int r = 0; r < shown; ++r) {
    int color = 0;
    const int len = wnd_->ShownText(wnd_->Order()[static_cast<size_t>(r)], SF_NAME, &color).GetLength();
    if (row < 0 || len < shortest) row = r, shortest = len;
  }
  ASSERT_GT(row, 0) << "a row other than the selected first one";
  const int y = grid.GetHeaderHeight() + row * grid.GetRowHeight() + grid.GetRowHeight() / 2;
  const RECT cell = {name.rect.left, grid.GetHeaderHeight() + row * grid.GetRowHeight(), name.rect.right,
                     grid.GetHeaderHeight() + (row + 1) * grid.GetRowHeight()};
  const int symbol = wnd_->Order()[static_cast<size_t>(row)];
  int onName = -1;
  for (int x = static_cast<int>(cell.left); x < cell.right && onName < 0; ++x)
    if (grid.HitTestLink(CPoint(x, y), cell, symbol)) onName = x;
  ASSERT_GE(onName, cell.left);
  const int beside = static_cast<int>(cell.right) - 2;
  ASSERT_FALSE(grid.HitTestLink(CPoint(beside, y), cell, symbol)) << "the name fills its cell";
  grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(beside, y));
  EXPECT_EQ(wnd_->HoverRow(), -1);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beside, y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(beside, y));
  EXPECT_EQ(wnd_->SelectedRow(), row);
  EXPECT_TRUE(host.links.empty());
  grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName, y));
  EXPECT_EQ(wnd_->HoverRow(), row);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onName, y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onName, y));
  ASSERT_EQ(host.links.size(), 1u);
  EXPECT_EQ(host.links[0].first, wnd_->Symbols()[static_cast<size_t>(symbol)]);
}

// Header clicks on one column sort its rows greater first, smaller first, then in list order; a
// click on another column starts it greater first (the names byte-wise). The window's slot keeps
// each sort.
TEST_F(SectorIdxInfoWndTest, HeaderClicksCycleTheSortAndTheSlotKeepsIt) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host));
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  const std::vector<int> fields = wnd_->ColumnFields();
  const int vol = static_cast<int>(std::find(fields.begin(), fields.end(), SF_TOTALVOL) - fields.begin());
  ASSERT_LT(vol, static_cast<int>(fields.size()));
  ASSERT_EQ(fields[0], SF_NAME);
  const auto click = [&grid](int column) {
    CGridColumn info;
    ASSERT_TRUE(grid.GetColumnInfo(column, &info));
    const LPARAM at = MAKELPARAM((info.rect.left + info.rect.right) / 2, info.rect.top + 2);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
  };
  const auto volumes = [this] {
    std::vector<long> v;
    for (int s : wnd_->Order()) {
      CStockKey* key = wnd_->SymbolKey(s);
      v.push_back(key ? key->GetField(SF_TOTALVOL) : sector::kNoField);
    }
    return v;
  };
  const std::vector<long> listedVolumes = volumes();
  ASSERT_NE(std::count(listedVolumes.begin(), listedVolumes.end(), listedVolumes.front()),
            static_cast<long>(listedVolumes.size()))
      << "volumes to sort by";
  std::vector<int> listed(wnd_->Symbols().size());
  for (size_t i = 0; i < listed.size(); ++i) listed[i] = static_cast<int>(i);
  const struct {
    int column;
    int state;
  } kClicks[] = {{vol, 1}, {vol, 2}, {vol, 0}, {0, 1}};
  for (const auto& c : kClicks) {
    SCOPED_TRACE(c.column * 10 + c.state);
    ASSERT_NO_FATAL_FAILURE(click(c.column));
    EXPECT_EQ(c.state, wnd_->SortState());
    EXPECT_EQ(fields[static_cast<size_t>(c.column)], host.settings.GetSortFieldId(2));
    EXPECT_EQ(c.state, host.settings.GetSortState(2));
    const std::vector<int> order = wnd_->Order();
    if (c.state == 0) {
      EXPECT_EQ(listed, order);
    } else if (c.column == vol) {
      const std::vector<long> v = volumes();
      EXPECT_TRUE(c.state == 1 ? std::is_sorted(v.rbegin(), v.rend()) : std::is_sorted(v.begin(), v.end()));
    } else {
      std::vector<std::string> names;
      for (int s : order) {
        int color = 0;
        names.emplace_back(wnd_->ShownText(s, SF_NAME, &color).GetString());
      }
      EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
    }
  }
}

// A name cell's tip is its row's (id 100 + the shown row, the row's band, its text asked for);
// the header and the quote cells have none.
TEST_F(SectorIdxInfoWndTest, ANameCellsTipIsItsRow) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host));
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  const std::vector<int> fields = wnd_->ColumnFields();
  const int price = static_cast<int>(std::find(fields.begin(), fields.end(), SF_PRICE) - fields.begin());
  ASSERT_LT(price, static_cast<int>(fields.size()));
  CGridColumn name, cell;
  ASSERT_TRUE(grid.GetColumnInfo(0, &name) && grid.GetColumnInfo(price, &cell));
  const int top = grid.GetHeaderHeight() + grid.GetRowHeight();  // the second shown row
  const int y = top + grid.GetRowHeight() / 2;
  tagTOOLINFOA ti{};
  EXPECT_EQ(101, grid.OnToolHitTest(CPoint(name.rect.left + 2, y), &ti));
  EXPECT_EQ(101u, ti.uId);
  EXPECT_EQ(ti.hwnd, grid.GetSafeHwnd());
  EXPECT_EQ(LPSTR_TEXTCALLBACK, ti.lpszText);
  EXPECT_EQ(top, ti.rect.top);
  EXPECT_EQ(top + grid.GetRowHeight(), ti.rect.bottom);
  EXPECT_EQ(-1, grid.OnToolHitTest(CPoint(name.rect.left + 2, 2), nullptr));
  EXPECT_EQ(-1, grid.OnToolHitTest(CPoint((cell.rect.left + cell.rect.right) / 2, y), nullptr));
}

// The grid is a once-a-second client of the session from its creation to its end: the tick lets
// its change marks run out.
// The computed share columns show the texts their maps last took. The list is built before its
// quotes are in; the data notice that brings them puts the texts in and marks each cell whose
// text the map lacked, and a pass that finds the same texts marks none. Emptied, the maps show
// "--"; refilled, the texts again.
TEST_F(SectorIdxInfoWndTest, TheComputedColumnsShowTheirLastTextsAndMarkANewOne) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host, true, 1));
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  ASSERT_GE(grid.FindFieldColumn(sector::kFieldShare), 0);
  ASSERT_GE(grid.FindFieldColumn(sector::kFieldShareChange), 0);
  ASSERT_TRUE(grid.HasSortTable());
  const int n = static_cast<int>(wnd_->Symbols().size());
  const int fields[] = {sector::kFieldShare, sector::kFieldShareChange};
  auto expectShown = [&](const char* when) {
    int keyed = 0;
    for (int s = 0; s < n; ++s) {
      if (wnd_->SymbolKey(s) == nullptr) continue;
      ++keyed;
      for (const int field : fields) {
        int color = 0;
        EXPECT_EQ(wnd_->ShownText(s, field, &color), grid.ComputedText(s, field)) << when << " " << s << " " << field;
        EXPECT_EQ(color, CSectorIdxInfoGrid::ComputedColor(field, grid.ComputedText(s, field))) << when;
      }
    }
    EXPECT_GT(keyed, 0) << when;
  };
  ClearCacheMarks();
  grid.RefreshComputedTexts(FALSE);
  EXPECT_TRUE(Notify(0));
  expectShown("after the notice");
  int marked = 0;
  for (int s = 0; s < n; ++s) {
    for (const int field : fields) marked += grid.IsCellMarked(s, field);
    EXPECT_FALSE(grid.IsCellMarked(s, 2)) << s;
  }
  EXPECT_GT(marked, 0);
  ClearCacheMarks();
  grid.MarkComputedChanges();
  for (int s = 0; s < n; ++s)
    for (const int field : fields) EXPECT_FALSE(grid.IsCellMarked(s, field)) << s << " " << field;

  grid.RefreshComputedTexts(FALSE);
  for (int s = 0; s < n; ++s)
    for (const int field : fields) EXPECT_EQ(CString("--"), grid.ComputedText(s, field));
  grid.RefreshComputedTexts(TRUE);
  expectShown("refilled");
  // Without a sort table nothing is recomputed.
  grid.RefreshComputedTexts(FALSE);
  grid.DiscardSortTable();
  grid.MarkComputedChanges();
  for (int s = 0; s < n; ++s) EXPECT_EQ(CString("--"), grid.ComputedText(s, sector::kFieldShare));
}

// The window's cache has one entry per listed symbol; a notice marks the cells whose value
// moved and none that stayed; a mark lasts until its time has passed, then the tick clears it.
TEST_F(SectorIdxInfoWndTest, ACellIsMarkedFromItsChangeUntilItsTimeHasPassed) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host));
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  CDerivedQuoteCache* cache = wnd_->QuoteCache();
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache, grid.GetQuoteCache());
  const int n = static_cast<int>(wnd_->Symbols().size());
  EXPECT_EQ(n, cache->GetCount());
  ClearCacheMarks();
  // Nothing traded since the last notices: a notice marks nothing.
  for (int s = 0; s < n; ++s) Notify(s);
  EXPECT_EQ(0, MarkedCells());
  for (int round = 0; round < 20 && MarkedCells() == 0; ++round) Trade(1);
  ASSERT_GT(MarkedCells(), 0) << "nothing traded";
  // The marked cells are those whose text moved; the name never does.
  CTime first, last;
  int shownMarked = -1;
  const int shown = grid.GetVisibleRowCount();
  for (int s = 0; s < n; ++s) {
    const CDerivedQuoteEntry* entry = cache->FindEntry(s);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(grid.IsCellMarked(s, SF_NAME));
    // The quote columns show the cache's texts.
    CString cached;
    int color = 0;
    cache->GetCellText(s, SF_PRICE, &cached);
    EXPECT_EQ(cached, wnd_->CellText(s, SF_PRICE, &color)) << s;
    for (int i = 0; i < entry->GetItemCount(); ++i) {
      const CDerivedQuoteItem* item = entry->ItemAt(i);
      if (!item->GetValue()) continue;
      if (first == CTime() || item->GetTime() < first) first = item->GetTime();
      if (item->GetTime() > last) last = item->GetTime();
      const int row = grid.FindSortedRow(s);
      if (row >= grid.GetFirstRow() && row < grid.GetFirstRow() + shown) shownMarked = s;
    }
  }
  ASSERT_GE(shownMarked, 0) << "a marked row in view";
  EXPECT_TRUE(grid.RepaintChangedRow(shownMarked));
  // Until the marks' time has passed the tick keeps them; then the shown rows lose them.
  const int before = MarkedCells();
  EXPECT_EQ(0, grid.ExpireMarks(first));
  EXPECT_EQ(before, MarkedCells());
  EXPECT_GT(grid.ExpireMarks(last + CTimeSpan(1)), 0);
  const CDerivedQuoteEntry* entry = cache->FindEntry(shownMarked);
  for (int i = 0; i < entry->GetItemCount(); ++i) EXPECT_EQ(0, entry->ItemAt(i)->GetValue()) << i;
  EXPECT_FALSE(grid.RepaintChangedRow(shownMarked));
}

// A list build gives the grid a new cache, one unmarked entry per symbol with the computed
// columns' texts refilled; an empty list leaves the grid without a cache and without texts.
TEST_F(SectorIdxInfoWndTest, AListBuildRenewsTheCacheAndAnEmptyListHasNone) {
  FundHost host;
  ASSERT_NO_FATAL_FAILURE(Open(host, true, 1));
  CSectorIdxInfoGrid& grid = wnd_->Grid();
  const int n = static_cast<int>(wnd_->Symbols().size());
  for (int round = 0; round < 20 && MarkedCells() == 0; ++round) Trade(1);
  ASSERT_GT(MarkedCells(), 0) << "nothing traded";
  const struct {
    bool base;
    int entries;
  } kBuilds[] = {{true, n}, {false, 0}, {true, n}};
  for (const auto& b : kBuilds) {
    SCOPED_TRACE(b.entries);
    host.fund = b.base ? host_fund_ : nullptr;
    wnd_->Restart();
    EXPECT_EQ(b.entries, grid.GetEntryCount());
    EXPECT_EQ(b.base, wnd_->QuoteCache() != nullptr);
    EXPECT_EQ(wnd_->QuoteCache(), grid.GetQuoteCache());
    EXPECT_EQ(0, MarkedCells());
    int texts = 0;
    for (int s = 0; s < static_cast<int>(wnd_->Symbols().size()); ++s) {
      int color = 0;
      if (wnd_->SymbolKey(s) == nullptr) continue;
      EXPECT_EQ(wnd_->ShownText(s, sector::kFieldShare, &color), grid.ComputedText(s, sector::kFieldShare)) << s;
      ++texts;
    }
    EXPECT_EQ(b.base, texts > 0);
  }
}

TEST(SectorIdxInfoGridText, TheComputedColoursFollowTheTextsSign) {
  const struct {
    int field;
    const char* text;
    int color;
  } cases[] = {{159, "12.50", 21}, {159, "--", 21}, {-1034, "+2.50", 28}, {-1034, "0.00", 21},
               {-1034, "-1.25", 29}, {-1034, "--", 21}};
  for (const auto& c : cases) EXPECT_EQ(c.color, CSectorIdxInfoGrid::ComputedColor(c.field, c.text)) << c.text;
}

TEST_F(SectorIdxInfoWndTest, TheGridTicksEverySecondWhileItLives) {
  struct Seconds : ISecondTimerHost {
    std::vector<ISecondTimerClient*> clients;
    void AddSecondTimerClient(ISecondTimerClient* c) override { clients.push_back(c); }
    void RemoveSecondTimerClient(ISecondTimerClient* c) override {
      clients.erase(std::remove(clients.begin(), clients.end(), c), clients.end());
    }
  } seconds;
  SetSecondTimerHost(&seconds);
  FundHost host;
  host.scheme = &host_.scheme;
  ASSERT_TRUE(wnd_->Create(&host, &parent_, false));
  ISecondTimerClient* grid = &wnd_->Grid();
  EXPECT_EQ(1, std::count(seconds.clients.begin(), seconds.clients.end(), grid));
  grid->OnSecondTimer();  // nothing listed, nothing marked: no harm
  wnd_->DestroyWindow();
  EXPECT_EQ(0, std::count(seconds.clients.begin(), seconds.clients.end(), grid));
  SetSecondTimerHost(nullptr);
}

}  // namespace
