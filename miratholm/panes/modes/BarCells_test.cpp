// The index bar's catalogue and ratio-bar shares, and the bar pane on the simulated market: the
// items it shows, the item toggles of its menu, the up- and down-tick volumes of kind 13 against
// a count over the index's own deals, the breadth items against a count over its members, the
// labels' colours by the login's rights, and the cells' tooltip texts.
#include "miratholm/panes/modes/BarCells.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/panes/modes/CBarPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/ExchAuth.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/controls/commctrl.h"
#include "platform/win32/codepage.h"

namespace {

using barcells::Row;

TEST(BarCells, CatalogueMapsItemsToSymbolsKindsAndSeries) {
  const struct {
    int id, symbol, kind, series;
    UINT label;
  } kCases[] = {{3, 0, 3, 2, 43003},      {13, 0, 13, 1, 43013},    {101, 1, 1, 4, 43021},  {203, 2, 5, 8, 43043},
                {309, 3, 13, 1, 43069},   {405, 4, 7, 19, 43085},   {601, 5, 3, 2, 43121},  {605, 5, 13, 1, 43125},
                {14, 0, 0, -1, 43014},    {212, 2, 0, -1, 43052},   {0, 0, 0, -1, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(barcells::ItemSymbolIndex(c.id), c.symbol) << c.id;
    EXPECT_EQ(barcells::ItemKind(c.id), c.kind) << c.id;
    EXPECT_EQ(barcells::ItemSeries(c.id), c.series) << c.id;
    EXPECT_EQ(barcells::ItemLabelId(c.id), c.label) << c.id;
  }
}

TEST(BarCells, SharesOfTwoAndFivePartRows) {
  EXPECT_EQ(barcells::NormaliseTwo({1, 3, 0, 0, 0}), (Row{2500, 7500, 0, 0, 0}));
  EXPECT_EQ(barcells::NormaliseTwo({0, 0, 0, 0, 0}), (Row{0, 0, 0, 0, 0}));
  // Shares 1..3 come to 3333 each: the first whose cut decimal is nearest 5 takes the rest.
  const Row five = barcells::NormaliseFive({0, 1, 1, 1, 0});
  EXPECT_EQ(five[1], 3334u);
  EXPECT_EQ(five[2], 3333u);
  EXPECT_EQ(five[3], 3333u);
  EXPECT_EQ(five[1] + five[2] + five[3], 10000u);
  EXPECT_EQ(barcells::NormaliseFive({0, 0, 0, 0, 0}), (Row{0, 0, 0, 0, 0}));
}

// A symbol without ticks gives rows of zeros, whose shares are zeros too: the tooltip shows
// "0.00" for every share, never an even split.
TEST(BarCells, ACellWithoutTicksListsZerosAndZeroShares) {
  for (int id = 1; id <= 13; ++id) {
    const barcells::CellValues v = barcells::TakeValues(nullptr, id);
    EXPECT_EQ(v.row1, (Row{0, 0, 0, 0, 0})) << id;
    EXPECT_EQ(v.row2, (Row{0, 0, 0, 0, 0})) << id;
    const bool five = v.parts == barcells::kFiveParts;
    const Row s1 = five ? barcells::NormaliseFive(v.row1) : barcells::NormaliseTwo(v.row1);
    const Row s2 = five ? barcells::NormaliseFive(v.row2) : barcells::NormaliseTwo(v.row2);
    const CString tip = barcells::TooltipText(id, "L", v, s1, s2);
    EXPECT_GE(tip.Find("0.00"), 0) << id << ": " << tip.GetString();
    for (const char* share : {"50.00", "100.00", "20.00", "33.33"}) EXPECT_LT(tip.Find(share), 0) << id << ": " << tip.GetString();
  }
}

// Deal volumes split by the move against the tick before: tick 0 has none before it, equal
// prices add to neither side, a missing or negative volume adds nothing, and a missing price
// compares as read (the lowest value there is).
TEST(BarCells, TickVolumesSplitByThePriceMoveOfTheRawPrices) {
  constexpr long kNone = static_cast<long>(static_cast<int32_t>(0x80000000u));
  const std::vector<std::pair<long, long>> ticks = {
      {100, 5}, {101, 7}, {101, 11}, {99, 13}, {kNone, 17}, {98, 19}, {97, kNone}, {96, -3}, {97, 23}};
  auto field = [&](int t, int f) { return f == 48 ? ticks[static_cast<size_t>(t)].first : ticks[static_cast<size_t>(t)].second; };
  const struct {
    int from, to;
    uint32_t up, down;
  } kCases[] = {{0, 8, 7 + 19 + 23, 13 + 17}, {0, 0, 0, 0}, {1, 2, 7, 0}, {3, 5, 19, 13 + 17}, {6, 7, 0, 0}};
  for (const auto& c : kCases) {
    uint32_t up = 1, down = 1;
    barcells::SumTickVolumes(field, c.from, c.to, &up, &down);
    EXPECT_EQ(up, c.up) << c.from << ".." << c.to;
    EXPECT_EQ(down, c.down) << c.from << ".." << c.to;
  }
}

class BarPaneTest : public modepane_test::Fixture {};

TEST_F(BarPaneTest, TheLastShownItemStaysAndAnOfferedOneIsAppended) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  // The defaults offer and show item 3.
  EXPECT_EQ(bar->ShownItems(), std::vector<int>{3});
  bar->ToggleItem(0);
  EXPECT_EQ(bar->ShownItems(), std::vector<int>{3});
  CUIntArray ids;
  for (UINT id : {3u, 13u, 113u}) ids.Add(id);
  bar->GetBarSettings()->SetBarIDs(ids);
  host_page_.modified = -1;
  bar->SendMessage(WM_COMMAND, CBarPaneWnd::kCmdItemFirst + 2, 0);
  EXPECT_EQ(bar->ShownItems(), (std::vector<int>{3, 113}));
  EXPECT_EQ(host_page_.modified, 2);
  bar->SendMessage(WM_COMMAND, CBarPaneWnd::kCmdItemFirst, 0);
  EXPECT_EQ(bar->ShownItems(), std::vector<int>{113});
}

// The context menu is menu 8301's popup with the offered items' popup at position 1, each item
// checked while shown; the title line's item checked while it shows.
TEST_F(BarPaneTest, ThePaneMenuIsItsResourceWithTheOfferedItemsAtPositionOne) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  CUIntArray ids;
  for (UINT id : {3u, 13u}) ids.Add(id);
  bar->GetBarSettings()->SetBarIDs(ids);
  bar->GetBarSettings()->SetShowTitle(1);
  CMenu menu;
  ASSERT_TRUE(bar->BuildPaneMenu(menu));
  EXPECT_EQ(menu.GetMenuItemID(0), 7502u);
  EXPECT_TRUE(menu.GetMenuState(7502, MF_BYCOMMAND) & MF_CHECKED);
  CMenu* items = menu.GetSubMenu(1);
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->GetMenuItemCount(), 2);
  EXPECT_EQ(items->GetMenuItemID(0), CBarPaneWnd::kCmdItemFirst);
  EXPECT_TRUE(items->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);  // item 3, the default's
  EXPECT_FALSE(items->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_NE(menu.GetMenuState(6115, MF_BYCOMMAND), static_cast<UINT>(-1));
  menu.DestroyMenu();
}

TEST_F(BarPaneTest, TickVolumesOfKindThirteenAreTheIndexDealsUpAndDown) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  CUIntArray ids;
  ids.Add(13);
  bar->GetBarSettings()->SetBarIDs(ids);
  bar->GetBarSettings()->SetSelectIDs(ids);
  bar->Rebuild();
  Play(120);
  CStockKey* key = bar->KeyOf(0);
  ASSERT_NE(key, nullptr);
  const int n = key->GetTickCurrentIndex(TS_TICK);
  ASSERT_GT(n, 2);
  // Counted here deal by deal: a deal above the one before is an up-tick, below a down-tick.
  uint32_t up = 0, down = 0;
  for (int t = 1; t < n; ++t) {
    const long v = key->GetTickField(TS_TICK, t, SF_VOLUME), p = key->GetTickField(TS_TICK, t, SF_PRICE),
               q = key->GetTickField(TS_TICK, t - 1, SF_PRICE);
    if (v < 0) continue;
    if (p > q) up += static_cast<uint32_t>(v);
    if (p < q) down += static_cast<uint32_t>(v);
  }
  const barcells::CellValues v = barcells::TakeValues(key, 13);
  EXPECT_EQ(v.row1[0], down);
  EXPECT_EQ(v.row1[1], up);
  EXPECT_TRUE(v.increase);
  // The painted cell keeps its bar and its tooltip text.
  CRect rc;
  bar->GetClientRect(&rc);
  EXPECT_GT(PaintedPixels(bar, host_.scheme.GetColor(20)), 20);
  ASSERT_EQ(bar->Cells().size(), 1u);
  EXPECT_FALSE(bar->Cells()[0].tip.IsEmpty());
  EXPECT_GT(bar->Cells()[0].bar.right, bar->Cells()[0].bar.left);
  // The bar ends a character's width before the pane's right edge (two pixels more without the
  // labels), the room of the word right of it.
  CClientDC dc(bar);
  const int ch = static_cast<int>(bar->GetBarSettings()->GetFont(0)->CalcTextSizeCached(&dc, ACP("國")).cx);
  for (int title : {1, 0}) {
    bar->GetBarSettings()->SetShowTitle(title);
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(bar->Cells().size(), 1u);
    EXPECT_EQ(rc.right - ch - (title ? 0 : 2), bar->Cells()[0].bar.right) << title;
  }
}

// The breadth items read the index's breadth series: the newest row counts the index's members
// as they stand, the second row is the count of about 15 minutes before. Every index of the
// catalogue serves its own.
TEST_F(BarPaneTest, TheBreadthItemsCountTheIndexsMembers) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  const int items[] = {1, 5, 6, 7, 11, 105, 203, 303, 403, 209, 603};
  CUIntArray ids;
  for (int id : items) ids.Add(static_cast<UINT>(id));
  bar->GetBarSettings()->SetBarIDs(ids);
  bar->GetBarSettings()->SetSelectIDs(ids);
  bar->Rebuild();
  Play(60);
  std::map<int, std::map<std::string, uint32_t>> counts;  // by symbol index
  for (int s = 0; s < barcells::kSymbolCount; ++s) {
    std::vector<int> members;
    ASSERT_TRUE(market_->GetBasket(market_->Find(barcells::SymbolOf(s)), members));
    auto& c = counts[s];
    for (int m : members) {
      QuoteSnapshot q;
      ASSERT_TRUE(market_->GetSnapshot(m, q));
      const bool traded = q.last != QUOTE_NOVALUE && !q.simulated;
      const uint32_t volume = static_cast<uint32_t>(q.totalVolume);
      if (!traded || q.last == q.reference) c["unch"]++;
      else if (q.last > q.reference) c["adv"]++, c["advVol"] += volume, c["lu"] += q.last >= q.upperLimit;
      else c["dec"]++, c["decVol"] += volume, c["ld"] += q.last <= q.lowerLimit;
      if (traded) c["aboveOpen"] += q.last > q.open, c["belowOpen"] += q.last < q.open;
    }
  }
  for (int id : items) {
    CStockKey* key = bar->KeyOf(barcells::ItemSymbolIndex(id));
    ASSERT_NE(key, nullptr) << id;
    key->UpdateTick(barcells::ItemSeries(id), 0, 0);
    const barcells::CellValues v = barcells::TakeValues(key, id);
    auto& c = counts[barcells::ItemSymbolIndex(id)];
    const std::map<int, Row> expected = {
        {1, {c["decVol"], c["advVol"]}},
        {5, {c["dec"], c["adv"]}},
        {6, {c["ld"], c["lu"]}},
        {7, {c["belowOpen"], c["aboveOpen"]}},
        {11, {c["ld"], c["dec"] - c["ld"], c["unch"], c["adv"] - c["lu"], c["lu"]}}};
    EXPECT_EQ(v.row1, expected.at(barcells::ItemKind(id))) << id;
    if (id != 6) {
      EXPECT_NE(v.row1, Row{}) << id;
    }
    EXPECT_FALSE(v.increase) << id;
    // Fifteen minutes of the morning stand before the newest row.
    EXPECT_LT(v.earlierTime, v.latestTime) << id;
    if (id != 6) {
      EXPECT_NE(v.row2, Row{}) << id;  // (limit moves are rare)
    }
  }
  EXPECT_GT(counts[0]["adv"] + counts[0]["dec"], 0u);
  // The book items read the index's market statistics: both sides' orders, and per lot.
  for (int id : {3, 4, 601, 602}) {
    CStockKey* key = bar->KeyOf(barcells::ItemSymbolIndex(id));
    ASSERT_NE(key, nullptr) << id;
    key->UpdateTick(barcells::ItemSeries(id), 0, 0);
    const barcells::CellValues v = barcells::TakeValues(key, id);
    EXPECT_GT(v.row1[0], 0u) << id;
    EXPECT_GT(v.row1[1], 0u) << id;
  }
  ASSERT_EQ(bar->Cells().size(), std::size(items));
  EXPECT_FALSE(bar->Cells()[1].tip.IsEmpty());
}

// The login's exchange rights, as the pane reads them.
struct RightsHost : ICommonHost {
  CString GetLoginValue(const CString& name) override { return name == "EXCHAUTH" ? exchAuth : CString(); }
  CString exchAuth;
};

int PixelsOf(CBarPaneWnd* bar, COLORREF color, const RECT& area) {
  CRect rc;
  bar->GetClientRect(&rc);
  CClientDC screen(bar);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bmp);
  bar->Draw(&mem);
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (mem.GetPixel(x, y) == color) ++n;
  mem.SelectObject(old);
  return n;
}

// The label is drawn in the text colour when the login grants the index's exchange and in the
// colour of the unauthorised otherwise, whether or not the quote service answers the symbol. Its
// room is the longest label's bytes at the font's byte width.
TEST_F(BarPaneTest, TheLabelShowsTheRightToTheIndexsExchange) {
  RightsHost rights;
  SetCommonHost(&rights);
  struct Restore {
    ~Restore() {
      SetCommonHost(nullptr);
      LoadExchAuthList();
    }
  } restore;
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  CUIntArray ids;
  for (UINT id : {3u, 103u}) ids.Add(id);
  bar->GetBarSettings()->SetBarIDs(ids);
  bar->GetBarSettings()->SetSelectIDs(ids);
  bar->GetBarSettings()->SetShowTitle(1);
  bar->Rebuild();
  Play(30);
  const int tse = GetSymbolExchangeId("TSE.TW"), otc = GetSymbolExchangeId("OTC.TW");
  ASSERT_NE(tse, otc);
  ASSERT_NE(bar->KeyOf(0), nullptr);
  ASSERT_NE(bar->KeyOf(1), nullptr);
  rights.exchAuth.Format("%d", tse);
  LoadExchAuthList();
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(bar->Layout(), CBarPaneWnd::kLayoutOneLine);
  ASSERT_EQ(bar->Cells().size(), 2u);
  CFontRef* font = bar->GetBarSettings()->GetFont(0);
  CClientDC dc(bar);
  const int cw = static_cast<int>(font->CalcTextSizeCached(&dc, ACP("國")).cx);
  int longest = 0;
  for (UINT id : {3u, 103u}) {
    CString label;
    label.LoadString(barcells::ItemLabelId(static_cast<int>(id)));
    longest = std::max(longest, label.GetLength());
  }
  EXPECT_EQ(bar->Cells()[0].bar.left, longest * font->GetDoubleByteWidth() + 3 * cw / 2 + 2);
  // The room holds the whole of every label, not the first half of its characters.
  for (UINT id : {3u, 103u}) {
    CString label;
    label.LoadString(barcells::ItemLabelId(static_cast<int>(id)));
    EXPECT_LE(static_cast<int>(font->CalcTextSizeCached(&dc, label).cx), longest * font->GetDoubleByteWidth()) << id;
  }
  const COLORREF granted = host_.scheme.GetColor(21), refused = host_.scheme.GetColor(25);
  ASSERT_NE(granted, refused);
  for (int k : {0, 1}) {
    const RECT& cell = bar->Cells()[static_cast<size_t>(k)].bar;
    // The label's own room, left of the bar's side word.
    const RECT label = {0, cell.top, longest * font->GetDoubleByteWidth(), cell.bottom};
    // (The text's smoothed edges may pass through the other colour: the label's own dominates.)
    const int g = PixelsOf(bar, granted, label), r = PixelsOf(bar, refused, label);
    EXPECT_GT(k == 0 ? g : r, 4 * (k == 0 ? r : g)) << k << ": " << g << " granted, " << r << " refused";
  }
}

// A cell too narrow for its bar draws nothing and answers no tooltip from an earlier, wider paint.
TEST_F(BarPaneTest, ACellTooNarrowToDrawKeepsAnEmptyTooltip) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  bar->GetBarSettings()->SetShowTitle(0);
  bar->Rebuild();
  Play(30);
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(bar->Cells().size(), 1u);
  ASSERT_FALSE(bar->Cells()[0].tip.IsEmpty());
  CClientDC dc(bar);
  const int cw = static_cast<int>(bar->GetBarSettings()->GetFont(0)->CalcTextSizeCached(&dc, ACP("國")).cx);
  CRect rc;
  bar->GetClientRect(&rc);
  bar->MoveWindow(0, 0, 2 * cw + 6, rc.Height());
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(bar->Cells().size(), 1u);
  EXPECT_TRUE(bar->Cells()[0].tip.IsEmpty());
}

// The tooltip hands out a cell's whole text, narrow or wide, longer than the notification's own
// 80-character buffer; without the thread's tooltip control there is none.
TEST_F(BarPaneTest, TheTooltipHandsOutTheCellsWholeText) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({2}));
  auto* bar = dynamic_cast<CBarPaneWnd*>(Pane(0));
  ASSERT_NE(bar, nullptr);
  bar->Rebuild();
  Play(30);
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(bar->Cells().size(), 1u);
  const CString tip = bar->Cells()[0].tip;
  ASSERT_GT(tip.GetLength(), 80);
  const CPoint inside = CRect(bar->Cells()[0].bar).CenterPoint();
  MSG m{bar->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y), 0, {}};
  bar->PreTranslateMessage(&m);
  CToolTipCtrl* control = AfxGetThreadToolTip();
  ASSERT_TRUE(control && control->GetSafeHwnd());
  NMTTDISPINFOA narrow{};
  narrow.hdr = {control->GetSafeHwnd(), 0, TTN_NEEDTEXTA};
  bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
  ASSERT_NE(narrow.lpszText, nullptr);
  EXPECT_STREQ(narrow.lpszText, tip.GetString());
  NMTTDISPINFOW wide{};
  wide.hdr = {control->GetSafeHwnd(), 0, TTN_NEEDTEXTW};
  bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
  ASSERT_NE(wide.lpszText, nullptr);
  std::vector<WCHAR> units(static_cast<size_t>(tip.GetLength()) + 1, 0);
  const int n = ::MultiByteToWideChar(CP_ACP, 0, tip, tip.GetLength(), units.data(), static_cast<int>(units.size()));
  EXPECT_EQ(std::wstring(wide.lpszText), std::wstring(units.begin(), units.begin() + n));
  NMTTDISPINFOA beyond{};
  beyond.hdr = {control->GetSafeHwnd(), 1, TTN_NEEDTEXTA};
  bar->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&beyond));
  EXPECT_EQ(beyond.lpszText, nullptr) << "no cell 1";
}

}  // namespace
