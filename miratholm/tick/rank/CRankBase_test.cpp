// The rank windows in a tick pane over the simulated market: their rows are the server's ranked
// lists in the server's order, for either exchange, and an industry opens onto its members;
// the derivatives and comparison lists of a stock; the benchmark chart of a stock on its day.
#include "miratholm/tick/rank/CRankBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <map>
#include <random>
#include <set>

#include "clientlibs/GoxAlert/AlertListTestSupport.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/LargeNumber.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/tick/rank/CBenchMarkWnd.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "miratholm/tick/rank/TickRankTestRig.h"
#include "platform/win32/codepage.h"

namespace {

class RankTest : public tick_rank_test::Rig {
 protected:
  RankTest() : Rig(10 * 3600, 0.05, "tickrank", 900, 700) {}
  template <class W = CRankBase>
  W* Open(int kind) {
    return Rig::Open<W>(kind, "2330.TW");
  }
};

}  // namespace

namespace {

// The rank windows of a Shanghai stock's pane, for a login whose rank mark grants both markets.
class ListRankTest : public tick_rank_test::Rig {
 protected:
  ListRankTest() : Rig(11 * 3600, 0.5, "listrank", 900, 700) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Rig::SetUp());
    VornSetLoginInfo(28, "68", "8");
    VornSetLoginInfo(28, "69", "9");
  }
  void TearDown() override {
    Rig::TearDown();
    VornSetLoginInfo(28, nullptr, "8");
    VornSetLoginInfo(28, nullptr, "9");
  }
  template <class W>
  W* Open(int kind) {
    W* w = Rig::Open<W>(kind, "600519.SH");
    if (w) w->OnShowChanged(TRUE);
    return w;
  }
  // The server's list as the market ranks it now.
  QuoteRankList Server(const CString& id) {
    QuoteRankList list;
    EXPECT_TRUE(market_->GetRankList(id.GetString(), list)) << id.GetString();
    return list;
  }
  // Moves the market on and lets the windows take what it told.
  void Play(int seconds) {
    clock_.Advance(seconds * 1000LL);
    market_->Pump();
    Pump();
  }
};

}  // namespace

TEST(RankSymbol, CodesNameTheirSymbols) {
  const struct {
    const char* code;
    bool has;
    const char* want;
  } cases[] = {{"600519", true, "600519.SH"}, {"6005191234", true, "600519.SH"}, {"600519  ", true, "600519.SH"},
               {"000858.SZ", true, "000858.SZ"}, {"600036.SH", true, "600036.SH"}, {"", true, "--"},
               {"600519", false, "--"},         {"--", true, "--"}};
  for (const auto& c : cases) EXPECT_STREQ(c.want, FormatRankSymbol(CString(c.code), c.has).GetString()) << c.code;
}

// Scrolled to its end, the industry rank shows its last industry as the view's last row: the
// header's line counts among the view's lines, so the first row shown is industries + 1 - visible.
TEST_F(ListRankTest, TheIndustryRankScrollsToItsLastIndustry) {
  auto* rank = Open<CTransIndustryRank>(kTickKindIndustryRank);
  ASSERT_NE(nullptr, rank);
  const int industries = static_cast<int>(rank->GetIndustries().size());
  ASSERT_GE(industries, 2);
  // The tallest window that still shows one line fewer than the header and the industries.
  auto& vbar = static_cast<CFlatScrollbar&>(rank->GetVertBar());
  SCROLLINFO si = {sizeof si, SIF_ALL};
  bool found = false;
  for (int height = 400; height > 20 && !found; height -= 2) {
    pane_->MoveWindow(0, 0, 400, height);
    Pump();
    found = rank->GetVertBar().IsWindowVisible() && vbar.GetScrollInfo(&si) && static_cast<int>(si.nPage) == industries;
  }
  ASSERT_TRUE(found) << "a view one line short of the list";
  for (int i = 0; i < 2 * industries; ++i) rank->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  Pump();
  ASSERT_TRUE(vbar.GetScrollInfo(&si));
  EXPECT_EQ(industries + 1 - static_cast<int>(si.nPage), si.nPos);
  RECT client;
  rank->GetClientRect(&client);
  const LONG bottom = client.bottom - (rank->IsHorzBarShown() ? 16 : 0);
  const RECT rows = rank->GetHitRect(0);
  const int h = static_cast<int>(rows.bottom - rows.top) / industries;
  ASSERT_GT(h, 0);
  EXPECT_LE(rows.bottom, bottom);
  EXPECT_GT(rows.bottom + h, bottom) << "the last industry is the view's last row";
}

// The industry rank shows the server's list of the chosen exchange in its order: the industries of
// tick table 1 and, opened, each one's members from table 28, for either exchange and as the
// market moves on.
TEST_F(ListRankTest, IndustriesStandInTheServersOrder) {
  auto* rank = Open<CTransIndustryRank>(kTickKindIndustryRank);
  ASSERT_NE(nullptr, rank);
  EXPECT_TRUE(rank->IsAvailable());
  {
    // The names' column holds six full-width characters and a member count.
    CClientDC dc(rank);
    const CString sample(Utf8ToAcp("國國國國國國(888888)").c_str());
    ASSERT_GE(rank->GetColumnWidths().size(), 2u);
    EXPECT_GE(rank->GetColumnWidths()[1], rank->GetTextWidth(&dc, 0, sample, TRUE));
  }
  int moved = 0;
  for (int round = 0; round < 3; ++round) {
    for (int exch : {0, 1}) {
      rank->SetExchangeIndex(exch);
      ASSERT_NE(nullptr, rank->GetListKey(0));
      EXPECT_STREQ(exch ? "02B.SH" : "02A.SH", rank->GetListKey(0)->GetListId().c_str());
      const QuoteRankList want = Server(rank->GetListId(exch, 0));
      const auto& got = rank->GetIndustries();
      ASSERT_EQ(want.rows.size(), got.size());
      ASSERT_GE(got.size(), 2u);
      size_t p = 0;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_STREQ(want.rows[i].code.c_str(), got[i].code.GetString()) << i;
        EXPECT_EQ(want.rows[i].value, got[i].value) << i;
        moved += got[i].value != kRankNoValue && got[i].value != 0;
        ASSERT_EQ(static_cast<size_t>(want.rows[i].members), got[i].members.size());
        for (const auto& m : got[i].members) {
          EXPECT_STREQ(want.members[p].code.c_str(), m.symbol.GetString());
          EXPECT_EQ(want.members[p++].value, m.value);
        }
      }
      // The rows are the industries in that order, each rank its position.
      const auto& rows = rank->GetRows(0);
      ASSERT_EQ(got.size(), rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<int>(i), rows[i].tag);
        EXPECT_EQ(std::to_string(i + 1), rows[i].cells[0].text.GetString());
        EXPECT_STREQ(FormatRankHundredths(got[i].value).c_str(), rows[i].cells[2].text.GetString());
      }
    }
    Play(120);
    rank->RedrawNow();
  }
  EXPECT_GT(moved, 0);
}

TEST_F(ListRankTest, AnIndustryOpensUnderItselfOntoTheServersMembers) {
  auto* rank = Open<CTransIndustryRank>(kTickKindIndustryRank);
  ASSERT_NE(nullptr, rank);
  const size_t industries = rank->GetIndustries().size();
  ASSERT_GE(industries, 2u);
  const QuoteRankList want = Server("02A.SH");
  // The members of industry 1 follow those of industry 0 in table 28.
  const size_t first = static_cast<size_t>(want.rows[0].members), members = static_cast<size_t>(want.rows[1].members);
  ASSERT_GE(members, 1u);
  rank->OpenIndustry(1);
  ASSERT_EQ(1, rank->GetOpenIndustry());
  const auto& rows = rank->GetRows(0);
  ASSERT_EQ(industries + 1 + members, rows.size());
  EXPECT_TRUE(rows[2].header);
  for (size_t m = 0; m < members; ++m) EXPECT_STREQ(want.members[first + m].code.c_str(), rows[3 + m].symbol.GetString());
  Shot("industry-rank");
  rank->OpenIndustry(0);  // another one closes the first
  EXPECT_EQ(0, rank->GetOpenIndustry());
  rank->OpenIndustry(0);
  EXPECT_EQ(-1, rank->GetOpenIndustry());
  EXPECT_EQ(industries, rank->GetRows(0).size());
}

namespace {
// A page's host that keeps what reached the main frame: the symbol box's texts of a linked symbol
// and the symbols its view was handed.
struct LinkHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  std::vector<CString> shownByFrame, entries;
  CPageDocData* GetPageDocData() override { return model; }
  CWnd* GetMainFrame() override { return mainFrame; }
  void ApplySymbolToMainFrame(const CString& symbol) override { shownByFrame.push_back(symbol); }
  void StartSymbolEntry(const CString& text, BOOL, int, int, int) override { entries.push_back(text); }
};
}  // namespace

// On a page, a member's name links its symbol through the pane: a click moves the linked panes
// (and shows it in the symbol box), a double click hands it to the main frame's view; the header
// row above the members links nothing.
TEST_F(ListRankTest, AMembersClickLinksItsSymbolThroughThePane) {
  RegisterTickPaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(1);
  set->AddNewModeData(1);
  auto* s = dynamic_cast<CTickModeData*>(set->GetModeData(1));
  ASSERT_NE(nullptr, s);
  s->SetFontSize(12);
  s->SetLayout(1);
  CUIntArray kinds;
  kinds.Add(static_cast<UINT>(kTickKindIndustryRank));
  s->SetRotatePaneIDs(kinds);
  s->SetSubchart(kTickKindIndustryRank);
  s->SetSymbolID("600519.SH", TRUE, FALSE);
  model.pages.push_back(page);
  model.PageNo = 1;
  LinkHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 860, 660), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CTickPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  auto* rank = dynamic_cast<CTransIndustryRank*>(pane->GetChild(kTickKindIndustryRank));
  ASSERT_TRUE(rank && rank->m_hWnd);
  rank->OnShowChanged(TRUE);
  Pump();
  const auto& got = rank->GetIndustries();
  int open = -1;
  for (size_t i = 0; i < got.size() && open < 0; ++i)
    if (!got[i].members.empty()) open = static_cast<int>(i);
  ASSERT_GE(open, 0);
  rank->OpenIndustry(open);
  rank->Invalidate();
  Pump();
  // The point on the names' column of a row of the open block: its header (-1) or a member.
  const RECT hit = rank->GetHitRect(0);
  auto pointOf = [&](bool header) {
    for (int y = hit.top; y < hit.bottom; ++y) {
      int t = -1, r = -1;
      if (!rank->HitTestRow(POINT{hit.left + 2, y}, &t, &r)) continue;
      const CRankBase::Row& row = rank->GetRows(t)[static_cast<size_t>(r)];
      if (header ? row.header : (row.tag == -2 && row.symbol != "--")) return MAKELPARAM(hit.left + 2, y);
    }
    return LPARAM(-1);
  };
  const LPARAM member = pointOf(false);
  ASSERT_NE(LPARAM(-1), member);
  int t = -1, r = -1;
  ASSERT_TRUE(rank->HitTestRow(POINT{GET_X_LPARAM(member), GET_Y_LPARAM(member)}, &t, &r));
  const CString symbol = rank->GetRows(t)[static_cast<size_t>(r)].symbol;
  rank->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, member);
  rank->SendMessage(WM_LBUTTONUP, 0, member);
  Pump();
  EXPECT_EQ(std::vector<CString>{symbol}, host.entries);
  EXPECT_TRUE(host.shownByFrame.empty());
  EXPECT_EQ(open, rank->GetOpenIndustry()) << "a member's click leaves its industry open";
  rank->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, member);
  Pump();
  EXPECT_EQ(std::vector<CString>{symbol}, host.shownByFrame);
  if (const LPARAM header = pointOf(true); header != LPARAM(-1)) {
    host.entries.clear();
    rank->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, header);
    Pump();
    EXPECT_TRUE(host.entries.empty());
    EXPECT_EQ(1u, host.shownByFrame.size());
  }
  view.DestroyWindow();
  Pump();
}

// The industries keep their own alternating tints below an open block; the members' names take
// their symbols' colours; only the names' column takes the mouse; the exchange left closes its
// industry, even one whose code the other exchange also ranks.
TEST_F(ListRankTest, AnOpenIndustryKeepsItsNeighboursAndClosesWithItsExchange) {
  auto* rank = Open<CTransIndustryRank>(kTickKindIndustryRank);
  ASSERT_NE(nullptr, rank);
  const auto& got = rank->GetIndustries();
  const size_t industries = got.size();
  ASSERT_GE(industries, 2u);
  // The industry of the most members opens.
  int open = 0;
  for (size_t i = 0; i < industries; ++i)
    if (got[i].members.size() > got[static_cast<size_t>(open)].members.size()) open = static_cast<int>(i);
  rank->OpenIndustry(open);
  ASSERT_EQ(open, rank->GetOpenIndustry());
  const size_t members = got[static_cast<size_t>(open)].members.size();
  ASSERT_GE(members, 2u);
  const auto& rows = rank->GetRows(0);
  ASSERT_EQ(industries + 1 + members, rows.size());
  for (const CRankBase::Row& r : rows) {
    if (r.header) continue;
    if (r.tag < 0) {
      EXPECT_EQ(432, r.back);
      EXPECT_TRUE(r.cells[1].name) << "a member's name is its symbol's link";
      EXPECT_TRUE(r.cells[1].indent);
      continue;
    }
    EXPECT_EQ(r.tag == open ? 432 : r.tag % 2 == 0 ? 433 : 20, r.back) << "industry " << r.tag;
    // The name stands after the mark of an open or a closed industry.
    EXPECT_EQ(r.tag == open ? CTransIndustryRank::kMarkOpen : CTransIndustryRank::kMarkClosed, r.cells[1].mark);
    EXPECT_STREQ(got[static_cast<size_t>(r.tag)].name.GetString(), r.cells[1].text.GetString());
  }
  for (UINT id : {CTransIndustryRank::kMarkOpen, CTransIndustryRank::kMarkClosed}) {
    CBitmap mark;
    EXPECT_TRUE(mark.LoadBitmap(id)) << id;
  }
  rank->Invalidate();
  Pump();
  const RECT hit = rank->GetHitRect(0);
  ASSERT_GT(hit.bottom, hit.top);
  EXPECT_GT(hit.left, 0) << "the rank column takes no click";
  int t = -1, r = -1;
  EXPECT_FALSE(rank->HitTestRow(POINT{hit.right + 2, hit.top + 2}, &t, &r)) << "nor does the value column";
  EXPECT_TRUE(rank->HitTestRow(POINT{hit.left + 2, hit.top + 2}, &t, &r));
  {
    // Short of room, opening scrolls its last member into view, then the industry row, and no
    // further; the bar reaches the last member and no line further: the header, the industries,
    // the members' header and the members, no title band.
    const int h = static_cast<int>(hit.bottom - hit.top) / static_cast<int>(rows.size());
    ASSERT_GT(h, 0);
    rank->OpenIndustry(open);
    ASSERT_EQ(-1, rank->GetOpenIndustry());
    pane_->MoveWindow(0, 0, 880, 110);
    Pump();
    RECT client;
    rank->GetClientRect(&client);
    const int visible = (client.bottom - kRankBandHeight) / h;
    const int first = open + 1, last = open + 2 + static_cast<int>(members);
    ASSERT_LT(visible, last + 1) << "the block does not fit from the top";
    rank->OpenIndustry(open);
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(static_cast<CFlatScrollbar&>(rank->GetVertBar()).GetScrollInfo(&si));
    EXPECT_EQ(static_cast<int>(industries + members + 1), si.nMax);
    EXPECT_EQ(std::min(last - visible + 1, first), si.nPos);
    pane_->MoveWindow(0, 0, 880, 600);
    Pump();
  }

  // An industry code both exchanges rank, opened on the first, stays closed on the second.
  const QuoteRankList a = Server("02A.SH"), b = Server("02B.SH");
  int shared = -1;
  for (size_t i = 0; i < a.rows.size() && shared < 0; ++i)
    for (const auto& r : b.rows)
      if (r.code == a.rows[i].code) shared = static_cast<int>(i);
  ASSERT_GE(shared, 0) << "the market ranks one industry on both exchanges";
  rank->OpenIndustry(-1);
  rank->OpenIndustry(shared);
  ASSERT_EQ(shared, rank->GetOpenIndustry());
  rank->SendMessage(kExchSelMsg, 1, 0);
  EXPECT_STREQ("02B.SH", rank->GetListKey(0)->GetListId().c_str());
  EXPECT_EQ(-1, rank->GetOpenIndustry());
  EXPECT_EQ(rank->GetIndustries().size(), rank->GetRows(0).size());
  rank->SendMessage(kExchSelMsg, 0, 0);
  EXPECT_EQ(-1, rank->GetOpenIndustry()) << "closed when it was left";
}

// The total order rank's two tables are the server's bid and ask lists of the exchange, ten rows
// each in the list's order; rows past the list show their rank and dashes.
TEST_F(ListRankTest, TotalOrderTablesAreTheServersLists) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  for (int exch : {0, 1}) {
    rank->SetExchangeIndex(exch);
    for (int t = 0; t < 2; ++t) {
      const CString id = rank->GetListId(exch, t);
      const std::array<const char*, 4> ids = {"01AB.SH", "01BB.SH", "01AA.SH", "01BA.SH"};
      EXPECT_STREQ(ids[static_cast<size_t>(exch * 2 + t)], id.GetString());
      const QuoteRankList want = Server(id);
      const auto& rows = rank->GetRows(t);
      ASSERT_EQ(10u, rows.size());
      ASSERT_GE(want.rows.size(), 2u);
      for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::to_string(i + 1), rows[i].cells[0].text.GetString());
        if (i >= want.rows.size()) {
          EXPECT_TRUE(rows[i].symbol.IsEmpty());
          EXPECT_STREQ("--", rows[i].cells[2].text.GetString());
          continue;
        }
        const QuoteRankRow& w = want.rows[i];
        EXPECT_STREQ(w.code.c_str(), rows[i].symbol.GetString()) << exch << t << i;
        EXPECT_STREQ(w.count == kRankNoValue ? "--" : FormatThousands(w.count).c_str(), rows[i].cells[2].text.GetString());
        EXPECT_STREQ(FormatThousands(w.value).c_str(), rows[i].cells[3].text.GetString());
        const std::string amount =
            w.amount == kRankNoValue ? "--" : FormatThousands2(static_cast<double>(w.amount) * (w.amountFactor > 0 ? w.amountFactor : 1) * 0.0001);
        EXPECT_STREQ(amount.c_str(), rows[i].cells[4].text.GetString());
      }
    }
  }
  Shot("total-order-rank");
  // Without the login's mark of the pane's exchange the window is not offered.
  VornSetLoginInfo(28, "0", "8");
  EXPECT_FALSE(rank->IsAvailable());
}

// Tables wider than the window scroll sideways: the bar stands along the bottom, the arrow keys
// move it a pixel, a page less one, the bar's own line steps do nothing; wide enough, it goes.
TEST_F(ListRankTest, WideTablesScrollSideways) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  pane_->MoveWindow(0, 0, 160, 600);
  Pump();
  ASSERT_TRUE(rank->IsHorzBarShown());
  EXPECT_EQ(1, rank->GetLayoutMode());
  RECT client, bar;
  rank->GetClientRect(&client);
  rank->GetHorzBar().GetWindowRect(&bar);
  rank->ScreenToClient(&bar);
  EXPECT_EQ(client.bottom - 18, bar.top);
  EXPECT_EQ(16, bar.bottom - bar.top);
  const LONG left = rank->GetHitRect(0).left;
  SCROLLINFO si = {sizeof si, SIF_ALL};
  ASSERT_TRUE(static_cast<CFlatScrollbar&>(rank->GetHorzBar()).GetScrollInfo(&si));
  const int page = static_cast<int>(si.nPage);
  const struct {
    UINT msg, code;
    int pos;
  } steps[] = {{WM_KEYDOWN, VK_RIGHT, 1}, {WM_KEYDOWN, VK_RIGHT, 2}, {WM_KEYDOWN, VK_LEFT, 1},
               {WM_HSCROLL, SB_LINERIGHT, 1}, {WM_HSCROLL, SB_PAGERIGHT, std::min(page, si.nMax - page + 1)},
               {WM_HSCROLL, SB_PAGELEFT, std::max(0, std::min(page, si.nMax - page + 1) - page + 1)}};
  for (const auto& s : steps) {
    rank->SendMessage(s.msg, s.code, 0);
    EXPECT_EQ(s.pos, rank->GetHorzPos()) << s.msg << " " << s.code;
  }
  rank->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  Pump();
  EXPECT_EQ(left - rank->GetHorzPos(), rank->GetHitRect(0).left) << "the tables move with the bar";
  pane_->MoveWindow(0, 0, 880, 600);
  Pump();
  EXPECT_FALSE(rank->IsHorzBarShown());
  EXPECT_EQ(0, rank->GetHorzPos());
}

// Stacked, the second table's title band and header follow the first table's last row at once,
// and the vertical range counts both tables' title, header and rows: scrolled to its end, the
// window shows the second table's last row.
TEST_F(ListRankTest, StackedTablesScrollToTheSecondTablesLastRow) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  pane_->MoveWindow(0, 0, 300, 260);
  Pump();
  ASSERT_EQ(1, rank->GetLayoutMode());
  auto& vbar = static_cast<CFlatScrollbar&>(rank->GetVertBar());
  SCROLLINFO si = {sizeof si, SIF_ALL};
  ASSERT_TRUE(vbar.GetScrollInfo(&si));
  EXPECT_EQ(10 + 10 + 3, si.nMax);
  const RECT first = rank->GetHitRect(0);
  const int h = (first.bottom - first.top) / 10;
  ASSERT_GT(h, 0);
  EXPECT_EQ(first.bottom + 2 * h, rank->GetHitRect(1).top) << "title band and header between the tables";
  for (int i = 0; i < 10; ++i) rank->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  Pump();
  ASSERT_TRUE(vbar.GetScrollInfo(&si));
  EXPECT_EQ(si.nMax - static_cast<int>(si.nPage) + 1, si.nPos);
  RECT client;
  rank->GetClientRect(&client);
  const LONG bottom = client.bottom - (rank->IsHorzBarShown() ? 16 : 0);
  EXPECT_LE(rank->GetHitRect(1).bottom, bottom);
  EXPECT_GT(rank->GetHitRect(1).bottom + h, bottom) << "the last row is the view's last";
}

// Each title band holds the ranking's time at its right end, clear of the centred title.
TEST_F(ListRankTest, EachTitleBandEndsInTheRankingsTime) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  pane_->MoveWindow(0, 0, 880, 600);
  Pump();
  ASSERT_EQ(0, rank->GetLayoutMode());
  RECT client;
  rank->GetClientRect(&client);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  rank->DrawBackground(CDC::FromHandle(mem), 1);
  const COLORREF band = rank->GetColorScheme()->GetColor(399);
  for (int t = 0; t < 2; ++t) {
    const RECT rows = rank->GetHitRect(t);
    const int h = (rows.bottom - rows.top) / 10;
    ASSERT_GT(h, 0);
    // Side by side, each table takes half the width.
    const LONG top = rows.top - 2 * h, left = t * client.right / 2, right = (t + 1) * client.right / 2;
    ASSERT_EQ(band, ::GetPixel(mem, right - 30, top + 2)) << "table " << t << "'s title band";
    // The band ends at its frame line; the text is the inked columns before it.
    LONG end = (left + right) / 2;
    while (end < right && ::GetPixel(mem, end, top + 1) == band) ++end;
    std::vector<LONG> inked;
    for (LONG x = left + 2; x < end - 1; ++x)
      for (LONG y = top + 2; y < top + h - 2; ++y)
        if (::GetPixel(mem, x, y) != band) {
          inked.push_back(x);
          break;
        }
    ASSERT_FALSE(inked.empty());
    EXPECT_GT(inked.back(), end - 6) << "the time ends at the band's right, table " << t;
    const LONG quarter = end - (end - left) / 4;
    EXPECT_TRUE(std::any_of(inked.begin(), inked.end(), [&](LONG x) { return x > quarter; })) << t;
    EXPECT_TRUE(std::any_of(inked.begin(), inked.end(), [&](LONG x) { return x < quarter - 20; })) << "the title, " << t;
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// Another exchange shows its lists from the top and the left; a refresh without new data leaves
// the rows as they stand.
TEST_F(ListRankTest, AnExchangeChangeScrollsBackAndStaleDataKeepsTheRows) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  pane_->MoveWindow(0, 0, 160, 260);
  Pump();
  ASSERT_TRUE(rank->IsHorzBarShown());
  rank->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  rank->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  auto& vbar = static_cast<CFlatScrollbar&>(rank->GetVertBar());
  SCROLLINFO si = {sizeof si, SIF_ALL};
  ASSERT_TRUE(vbar.GetScrollInfo(&si));
  ASSERT_EQ(1, si.nPos);
  ASSERT_EQ(1, rank->GetHorzPos());
  rank->GetSelector().GetButton(1).SendMessage(BM_CLICK, 0, 0);
  Pump();
  ASSERT_EQ(1, rank->GetExchangeIndex());
  EXPECT_EQ(0, rank->GetHorzPos());
  ASSERT_TRUE(vbar.GetScrollInfo(&si));
  EXPECT_EQ(0, si.nPos);
  ASSERT_NE(nullptr, rank->GetListKey(1));
  EXPECT_STREQ("01BA.SH", rank->GetListKey(1)->GetListId().c_str());
  auto symbols = [&] {
    std::vector<std::string> out;
    for (int t = 0; t < 2; ++t)
      for (const auto& r : rank->GetRows(t)) out.push_back(r.symbol.GetString());
    return out;
  };
  const auto shown = symbols();
  EXPECT_FALSE(rank->Refresh());
  EXPECT_EQ(shown, symbols());
}

// Only the names take the mouse: a hovered name is underlined in its colour (the symbol's own, 430
// where that is its category's mark), a value cell of the same row hovers nothing.
TEST_F(ListRankTest, AHoveredNameIsUnderlinedInItsSymbolsColour) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  Shot("total-order-rank");
  // The last ranked row of table 1, else of table 0.
  int t = 1, r = -1;
  auto lastRanked = [&](int table) {
    const auto& rows = rank->GetRows(table);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (!rows[static_cast<size_t>(i)].symbol.IsEmpty()) r = i;
  };
  lastRanked(t);
  if (r < 0) lastRanked(t = 0);
  ASSERT_GE(r, 0);
  const RECT hit = rank->GetHitRect(t);
  ASSERT_GT(hit.bottom, hit.top);
  const int h = (hit.bottom - hit.top) / 10;
  const CRankBase::Row& row = rank->GetRows(t)[static_cast<size_t>(r)];
  auto hover = [&](POINT p) {
    POINT s = p;
    rank->ClientToScreen(&s);
    ::SetCursorPos(s.x, s.y);
    rank->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(rank->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return rank->GetHoverIndex();
  };
  RECT client;
  rank->GetClientRect(&client);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  const RECT cell = {hit.left, hit.top + r * h, hit.right, hit.top + (r + 1) * h};
  auto pixels = [&] {
    rank->DrawBackground(CDC::FromHandle(mem), 1);
    std::vector<COLORREF> out;
    for (LONG y = cell.top; y < cell.bottom; ++y)
      for (LONG x = cell.left; x < cell.right; ++x) out.push_back(::GetPixel(mem, x, y));
    return out;
  };
  const std::vector<COLORREF> plain = pixels();
  EXPECT_EQ(t * 10 + r, hover(POINT{hit.left + 3, cell.top + h / 2})) << "table " << t << ", row " << r;
  const std::vector<COLORREF> hovered = pixels();
  CColorScheme* scheme = rank->GetColorScheme();
  ASSERT_NE(nullptr, scheme);
  COLORREF want = GetSymbolColor(row.symbol, scheme);
  if (want == scheme->GetSymbolCategoryColor(row.symbol)) want = scheme->GetColor(430);
  int changed = 0, named = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == hovered[i]) continue;
    ++changed;
    named += hovered[i] == want;
  }
  EXPECT_GT(changed, 3) << "a line under the name";
  EXPECT_EQ(changed, named) << "drawn in the name's colour";
  EXPECT_EQ(-1, hover(POINT{hit.right + 3, cell.top + h / 2})) << "a value cell of the row";
  EXPECT_EQ(plain, pixels());
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// The exchange is the pane's RankType: a click on either radio button stores it (even on the
// checked one) and turns the window to that exchange's lists; shown again, a window takes what the
// settings hold.
TEST_F(ListRankTest, TheExchangeButtonsKeepThePanesRankType) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  CTickModeData* md = rank->GetTickModeData();
  ASSERT_NE(nullptr, md);
  CExchSelWnd* sel = &rank->GetSelector();
  ASSERT_NE(nullptr, sel->m_hWnd);
  EXPECT_EQ(0, sel->GetSelection());
  struct Case {
    int button, type;
    const char* list;
  } cases[] = {{1102, 2, "01AA.SH"}, {1102, 2, "01AA.SH"}, {1101, 1, "01AB.SH"}};
  for (const Case& c : cases) {
    sel->GetButton(c.button - 1101).SendMessage(BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(c.type, md->GetRankType()) << c.button;
    EXPECT_EQ(c.type - 1, sel->GetSelection()) << c.button;
    EXPECT_EQ(c.type - 1, rank->GetExchangeIndex()) << c.button;
    ASSERT_NE(nullptr, rank->GetListKey(0));
    EXPECT_STREQ(c.list, rank->GetListKey(0)->GetListId().c_str()) << c.button;
    EXPECT_EQ(BST_UNCHECKED, sel->GetButton(2 - c.type).GetCheck()) << "the other button";
  }
  md->SetRankType(2);
  rank->OnShowChanged(TRUE);
  EXPECT_EQ(1, sel->GetSelection());
  EXPECT_EQ(1, rank->GetExchangeIndex());
  // Neither checked: the stored type checks its button again.
  sel->GetButton(1).SetCheck(BST_UNCHECKED);
  EXPECT_EQ(-1, sel->GetSelection());
  md->SetRankType(1);
  sel->SyncButtons(TRUE);
  EXPECT_EQ(0, sel->GetSelection());
}

// A new ranking reaches the shown window by itself: the server tells the list changed, the list
// key takes the notification and the tables follow within the second.
TEST_F(ListRankTest, TheTablesFollowTheServersNewRanking) {
  auto* rank = Open<CTotalOrderRank>(kTickKindTotalOrderRank);
  ASSERT_NE(nullptr, rank);
  auto shown = [&] {
    std::vector<std::string> out;
    for (const auto& r : rank->GetRows(0)) out.push_back(std::string(r.symbol.GetString()) + " " + r.cells[2].text.GetString());
    return out;
  };
  auto served = [&] {
    const QuoteRankList list = Server("01AB.SH");
    std::vector<std::string> out;
    for (size_t i = 0; i < 10; ++i)
      out.push_back(i < list.rows.size() ? list.rows[i].code + " " + (list.rows[i].count == kRankNoValue ? std::string("--") : FormatThousands(list.rows[i].count)) : std::string(" --"));
    return out;
  };
  ASSERT_EQ(served(), shown());
  const auto before = served();
  for (int round = 0; round < 20 && served() == before; ++round) Play(60);
  ASSERT_NE(before, served()) << "the books moved";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (shown() != served() && std::chrono::steady_clock::now() < deadline) {
    Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(served(), shown());
}

TEST_F(RankTest, TheDerivativesListOf2330ListsItsWarrantsAndFutures) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindDerived);
  ASSERT_NE(nullptr, list);
  int warrants = 0, futures = 0;
  for (const std::string& id : list->GetSymbols()) {
    CStockKey k;
    ASSERT_TRUE(k.Setup(id.c_str(), 0, nullptr, "", 0, false)) << id;
    CString under;
    k.GetFieldString(208, under);
    EXPECT_EQ(CString("2330.TW"), under) << id;
    warrants += k.GetSymbolType() == 1 && k.GetSubType() == 2;
    futures += k.GetSymbolType() == 6;
    EXPECT_NE(CString("--"), list->CellText(id, 48)) << id;  // subscribed and quoted
  }
  EXPECT_GE(warrants, 1);
  EXPECT_GE(futures, 1);
  // A header click on the last price sorts high to low, then low to high, then list order, by
  // the price in points: the list mixes decimal scales (warrants, futures, options).
  const auto order = list->GetSymbols();
  std::set<int> scales;
  auto prices = [&] {
    std::vector<std::pair<bool, double>> out;  // has a price, the price
    for (const std::string& id : list->GetShownSymbols()) {
      CStockKey k;
      k.Setup(id.c_str(), 0, nullptr, "", 0, false);
      k.UpdateQuote();
      const long v = k.GetField(48);
      scales.insert(k.GetDecimalPt());
      const bool has = v != kRankNoValue && v != 0;
      out.push_back({has, has ? static_cast<double>(v) / std::pow(10.0, k.GetDecimalPt()) : 0.0});
    }
    return out;
  };
  // Rows without a price stand below every price: last high to low, first low to high.
  auto inOrder = [](std::vector<std::pair<bool, double>> v, bool down) {
    if (down) std::reverse(v.begin(), v.end());
    return std::is_sorted(v.begin(), v.end());
  };
  // The sort waits for the bulk fill of every row.
  // The pane's settings keep the list's last sort: column and state (1 down, 2 up, 0 list order).
  auto sortBy = [&](int column, int state) {
    list->SortByColumn(column);
    for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
    EXPECT_EQ(0, list->GetBulkFill());
    int col = -2, st = -2;
    ASSERT_TRUE(list->GetTickModeData()->GetGridSortState(&col, &st, 18));
    EXPECT_EQ(column, col);
    EXPECT_EQ(state, st);
  };
  // A selected row keeps its symbol through a sort, in view.
  for (int i = 0; i < 3; ++i) list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(3, list->GetSelectedRow());
  const std::string selected = list->GetShownSymbols()[3];
  sortBy(1, 1);
  EXPECT_TRUE(inOrder(prices(), true));
  const int sel = list->GetSelectedRow();
  ASSERT_GE(sel, 0);
  EXPECT_EQ(selected, list->GetShownSymbols()[static_cast<size_t>(sel)]);
  EXPECT_GE(sel, list->GetTopRow());
  EXPECT_LT(sel, list->GetTopRow() + std::max(1, list->GetVisibleRowCount()));
  EXPECT_GE(scales.size(), 2u);
  sortBy(1, 2);
  EXPECT_TRUE(inOrder(prices(), false));
  sortBy(1, 0);
  EXPECT_EQ(order, list->GetShownSymbols());
  // The kind column (121) sorts by the kind: warrants, futures, options.
  sortBy(4, 1);
  std::vector<int> kinds;
  for (const std::string& id : list->GetShownSymbols()) {
    CStockKey k;
    k.Setup(id.c_str(), 0, nullptr, "", 0, false);
    kinds.push_back(k.GetSymbolType() == 6 ? 1 : k.GetSymbolType() == 9 ? 2 : 0);
  }
  EXPECT_TRUE(std::is_sorted(kinds.rbegin(), kinds.rend()));
  // A new day of the exchange reads the list again; its order, view and selected symbol stay.
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  const auto before = list->GetShownSymbols();
  const int top = list->GetTopRow(), row = list->GetSelectedRow();
  const int16_t exch = 1;
  list->OnHalpDataNotify(HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&exch), TRUE);
  EXPECT_EQ(before, list->GetShownSymbols());
  EXPECT_EQ(4, list->GetSortColumn());
  EXPECT_EQ(top, list->GetTopRow());
  EXPECT_EQ(row, list->GetSelectedRow());
  EXPECT_FALSE(list->GetSubscription().empty()) << "the rows in view are subscribed again";
}

// Leaving the frame drops the list's subscription and coming back takes it again; the display
// notice of the list's data kind lays the columns out anew on the third width tick, not before.
TEST_F(RankTest, TheDerivativesListFollowsActivationAndTheDisplayNotice) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindDerived);
  ASSERT_NE(nullptr, list);
  ASSERT_FALSE(list->GetSymbols().empty());
  const std::string subscribed = list->GetSubscription();
  ASSERT_FALSE(subscribed.empty());
  list->OnActivateFrame(FALSE);
  EXPECT_TRUE(list->GetSubscription().empty());
  list->OnActivateFrame(TRUE);
  EXPECT_EQ(subscribed, list->GetSubscription());
  // Data that arrives while hidden is only noted; showing the list again reads it.
  list->ShowWindow(SW_HIDE);
  const int16_t exch = 1;
  list->OnHalpDataNotify(HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&exch), TRUE);
  list->ShowWindow(SW_SHOW);
  list->OnActivateFrame(TRUE);
  EXPECT_EQ(subscribed, list->GetSubscription());
  std::vector<char> notice(512, 0);
  for (int kind : {5, 18}) {
    std::memcpy(notice.data(), &kind, sizeof kind);
    list->SendMessage(0x46E, 3, reinterpret_cast<LPARAM>(notice.data()));
    EXPECT_EQ(kind == 18, list->AreWidthsDirty()) << kind;
  }
  const auto widths = list->GetColumnWidths();
  list->SendMessage(WM_TIMER, 1, 0);
  list->SendMessage(WM_TIMER, 1, 0);
  EXPECT_TRUE(list->AreWidthsDirty()) << "two ticks are not yet nine seconds";
  list->SendMessage(WM_TIMER, 1, 0);
  EXPECT_FALSE(list->AreWidthsDirty());
  EXPECT_EQ(widths, list->GetColumnWidths()) << "the same texts, the same widths";
  // Changed symbol information sorts the rows again and keeps the sort.
  list->SortByColumn(1);
  for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
  const auto sorted = list->GetShownSymbols();
  const int16_t info = 1;
  list->OnHalpDataNotify(HALPS_INFOCHANGE, reinterpret_cast<LPARAM>(&info), TRUE);
  EXPECT_EQ(1, list->GetSortColumn());
  EXPECT_EQ(sorted, list->GetShownSymbols());
}

// What a column needs beside its widest text, by field (a digit 7 wide, the clock 60).
TEST(TickListFieldWidth, EachFieldAddsItsRoom) {
  struct Case {
    int field, text;
    bool alerts;
    int want;
  } cases[] = {{2, 50, false, 57}, {2, 50, true, 85}, {47, 30, false, 60}, {48, 40, false, 54},
               {78, 40, false, 54}, {51, 40, false, 47}, {52, 40, false, 47}, {121, 14, false, 21},
               {79, 40, false, 45}, {3, 40, false, 0}};
  for (const Case& c : cases) EXPECT_EQ(c.want, TickListFieldWidth(c.field, c.text, 7, 60, c.alerts)) << c.field;
}

// The sort order on generated rows: every adjacent pair stands as the rule says (a value below
// every value for a row without one, ties by symbol), for numbers and for texts.
TEST(TickListSortOrder, AdjacentRowsStandAsTheRuleSays) {
  std::mt19937 rng(48158);
  for (int round = 0; round < 4000; ++round) {
    const size_t n = rng() % 40;
    const bool byText = round % 5 == 0;
    const int dir = round % 2 ? 1 : -1;
    std::vector<TickListSortKey> keys(n);
    std::vector<std::string> symbols(n);
    for (size_t i = 0; i < n; ++i) {
      symbols[i] = "S" + std::to_string(rng() % 1000) + "_" + std::to_string(i);
      keys[i].has = rng() % 6 != 0;
      keys[i].value = static_cast<double>(static_cast<int>(rng() % 9) - 2) * (rng() % 2 ? 0.05 : 1180.0);
      keys[i].text = CString(std::string(1, static_cast<char>('a' + rng() % 4)).c_str());
    }
    const std::vector<int> order = TickListSortOrder(keys, symbols, byText, dir);
    ASSERT_EQ(n, order.size());
    std::vector<int> seen = order;
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(static_cast<int>(i), seen[i]);
    for (size_t p = 1; p < n; ++p) {
      const auto& a = keys[static_cast<size_t>(order[p - 1])];
      const auto& b = keys[static_cast<size_t>(order[p])];
      const std::string& sa = symbols[static_cast<size_t>(order[p - 1])];
      const std::string& sb = symbols[static_cast<size_t>(order[p])];
      bool before;
      if (a.has != b.has) {
        before = dir > 0 ? a.has : b.has;
      } else if (!a.has) {
        before = sa < sb;
      } else {
        const int c = byText ? std::strcmp(a.text.GetString(), b.text.GetString()) : (a.value < b.value ? -1 : a.value > b.value);
        before = c == 0 ? sa < sb : dir > 0 ? c > 0 : c < 0;
      }
      ASSERT_TRUE(before) << round << " at " << p;
    }
    EXPECT_EQ(order, TickListSortOrder(keys, symbols, byText, dir));
    std::vector<int> listOrder(n);
    for (size_t i = 0; i < n; ++i) listOrder[i] = static_cast<int>(i);
    EXPECT_EQ(listOrder, TickListSortOrder(keys, symbols, byText, 0));
  }
}

// The number a cell shows, on generated texts: decimals of every scale, signs, the unit words.
TEST(TickListShownValue, ReadsTheNumberOfTheText) {
  std::mt19937 rng(7);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(rng() % 5);
    const long long raw = static_cast<long long>(rng() % 2000000) - 1000000;
    const double v = static_cast<double>(raw) / std::pow(10.0, decimals);
    char buf[64];
    std::snprintf(buf, sizeof buf, i % 3 == 0 ? "%+.*f" : "%.*f", decimals, v);
    double got = -1;
    ASSERT_TRUE(TickListShownValue(CString(buf), &got)) << buf;
    ASSERT_NEAR(v, got, 1e-9 * (1 + std::fabs(v))) << buf;
  }
  double got = 0;
  EXPECT_FALSE(TickListShownValue(CString("--"), &got));
  EXPECT_FALSE(TickListShownValue(CString(""), &got));
  CString big, small;
  FormatLargeNumber(123456789.0, &big, FALSE);
  FormatLargeNumber(56789.0, &small, FALSE);
  ASSERT_TRUE(TickListShownValue(big, &got));
  EXPECT_NEAR(123456789.0, got, 1e6);
  ASSERT_TRUE(TickListShownValue(small, &got));
  EXPECT_NEAR(56789.0, got, 100);
}

TEST_F(RankTest, TheComparisonListHoldsTheOtherStocksOfTheIndustry) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  ASSERT_FALSE(list->GetSymbols().empty());
  for (const std::string& id : list->GetSymbols()) {
    EXPECT_NE("2330.TW", id);
    CStockKey k;
    ASSERT_TRUE(k.Setup(id.c_str(), 0, nullptr, "", 0, false));
    EXPECT_EQ(1, k.GetSymbolType()) << id;
  }
  // The members are the relations' entry "2", in its order.
  CStockKey pane;
  ASSERT_TRUE(pane.Setup("2330.TW", 0, nullptr, "", 0, false));
  ASSERT_TRUE(pane.UpdateDBData(kDBRelations, ""));
  std::string named;
  for (int i = 0; i < pane.GetDBItemCount(kDBRelations, ""); ++i)
    if (const CStringArray* a = pane.GetDBItemStringArrayAt(kDBRelations, i, ""); a && a->GetAt(0) == "2")
      named = a->GetAt(a->GetSize() - 1).GetString();
  std::string listed;
  for (const std::string& id : list->GetSymbols()) listed += (listed.empty() ? "" : ",") + id;
  EXPECT_EQ(named, listed);
  // They are the quote library's relation 5: the other stocks of the industry.
  CStringArray related;
  ASSERT_TRUE(CStockMgr::Get()->GetRelatedSymbolIDs("2330.TW", 5, &related));
  std::string relation5;
  for (int i = 0; i < related.GetSize(); ++i) relation5 += (relation5.empty() ? "" : ",") + std::string(related.GetAt(i).GetString());
  EXPECT_EQ(relation5, listed);
  // The entry coded "2" only, the last one read; symbols the service does not know drop out
  // without a gap.
  using Entries = std::vector<std::vector<const char*>>;
  struct Case {
    Entries entries;
    std::vector<std::string> want;
  } cases[] = {
      {{{"1", "03001P.TW,CDF*1.TF"}}, {}},
      {{{"2", "2317.TW,NOSUCH.TW,2330.TW"}}, {"2317.TW", "2330.TW"}},
      {{{"2", "2317.TW"}, {"1", "03001P.TW"}, {"2", "2330.TW"}}, {"2330.TW"}},
      {{{"2"}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<CStringArray>> held;
    std::vector<const CStringArray*> entries;
    for (const auto& texts : c.entries) {
      held.push_back(std::make_unique<CStringArray>());
      for (const char* t : texts) held.back()->Add(CString(t));
      entries.push_back(held.back().get());
    }
    EXPECT_EQ(c.want, CTickCompareWnd::MembersOf(entries)) << c.entries.size();
  }
  // Changed symbol information leaves the rows where they stand and keeps the sort.
  list->SortByColumn(1);
  for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
  const auto shown = list->GetShownSymbols();
  const int16_t info = 1;
  list->OnHalpDataNotify(HALPS_INFOCHANGE, reinterpret_cast<LPARAM>(&info), TRUE);
  EXPECT_EQ(1, list->GetSortColumn());
  EXPECT_EQ(shown, list->GetShownSymbols());
}

// A warrant is compared with its underlying; its derivatives list is empty.
TEST_F(RankTest, AWarrantsComparisonListIsItsUnderlying) {
  auto* list = Rig::Open<CTickSymbolListWnd>(kTickKindCompare, "03002P.TW");
  ASSERT_NE(nullptr, list);
  EXPECT_EQ((std::vector<std::string>{"2330.TW"}), list->GetSymbols());
}

TEST(TickListQuoteWindow, RowsAroundTheView) {
  const struct {
    int top, visible, count, start, end;
  } cases[] = {{0, 10, 40, 0, 30}, {15, 10, 40, 5, 35}, {30, 10, 40, 10, 40}, {0, 10, 25, 0, 25},
               {0, 4, 50, 0, 20},  {8, 4, 50, 4, 24}};
  for (const auto& c : cases) {
    int s = -1, e = -1;
    TickListQuoteWindow(c.top, c.visible, c.count, &s, &e);
    EXPECT_EQ(c.start, s) << c.top << "/" << c.count;
    EXPECT_EQ(c.end, e) << c.top << "/" << c.count;
  }
}

// The benchmark of a listed stock is the market's index, charted on the stock's own day: the
// axis opens at the stock's open, and every deal of the index lies inside the range, left to
// right along the axis.
TEST_F(RankTest, TheBenchmarkChartsTheIndexAlongTheStocksDay) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark);
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  EXPECT_EQ("TSE.TW", bench->GetBenchmarkID());
  CStockKey* index = bench->GetBenchmarkKey();
  ASSERT_NE(nullptr, index);
  CStockKey stock;
  ASSERT_TRUE(stock.Setup("2330.TW", 0, nullptr, "", 0, false));
  const int open = stock.GetTradeTime(0);
  EXPECT_EQ(open / 1000000 * 3600 + open / 10000 % 100 * 60, bench->GetSessions().start1);
  ASSERT_GT(bench->GetTop(), bench->GetBottom());
  const int n = index->GetTickCurrentIndex(1);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    const long p = index->GetTickField(1, i, 48);
    EXPECT_LE(p, bench->GetTop());
    EXPECT_GE(p, bench->GetBottom());
  }
  const RECT plot = bench->GetPlotRect();
  const auto& pts = bench->GetLinePoints();
  ASSERT_GE(pts.size(), 2u);
  for (size_t i = 1; i < pts.size(); ++i) {
    EXPECT_GE(pts[i].x, pts[i - 1].x);
    EXPECT_GE(pts[i].y, plot.top);
    EXPECT_LT(pts[i].y, plot.bottom);
  }
  // The newest deal stands where its time falls on the axis.
  const long last = index->GetTickField(1, n - 1, 47);
  EXPECT_EQ(BenchTimeToX(bench->GetSessions(), static_cast<int>(last), plot.left, plot.right - plot.left), pts.back().x);
  EXPECT_FALSE(bench->GetLabels().empty());
}

// An index as benchmark has its market's orders and deals in a summary table, the bids' less
// the asks' in the last row; over the chart the tip and the data inspector name the deal under
// the mouse.
TEST_F(RankTest, TheBenchmarksSummaryTipAndInspector) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark);
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  Pump();
  ASSERT_EQ("TSE.TW", bench->GetBenchmarkID());
  CStockKey* index = bench->GetBenchmarkKey();
  ASSERT_NE(nullptr, index);
  const auto& texts = bench->GetSummaryTexts();
  ASSERT_EQ(12u, texts.size()) << "three rows of three fields and the differences";
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_NE(CString("--"), texts[i]) << "the market's figure " << i;
  const long bids = index->GetField(41), asks = index->GetField(43);
  if (bids != static_cast<long>(static_cast<int>(0x80000000u)) && asks != static_cast<long>(static_cast<int>(0x80000000u))) {
    char want[48];
    std::snprintf(want, sizeof want, "%+.2f", (bids - asks) * 0.0001);
    EXPECT_EQ(CString(want), texts[10]) << "the volumes' difference";
  }
  const RECT plot = bench->GetPlotRect();
  const int n = index->GetTickCurrentIndex(1);
  ASSERT_GT(n, 0);
  const POINT right{plot.right - 2, (plot.top + plot.bottom) / 2};
  const int last = bench->FindTickAtX(right.x);
  EXPECT_EQ(n - 1, last) << "right of the deals the newest one";
  EXPECT_EQ(-1, bench->FindTickAtX(plot.left - 50));
  const CString tip = bench->GetHoverTipText(right);
  CString price;
  index->GetTickFieldString(1, n - 1, 48, price, 0);
  EXPECT_GE(tip.Find(price), 0) << tip.GetString();
  EXPECT_TRUE(bench->GetHoverTipText(POINT{plot.left - 5, plot.top - 5}).IsEmpty()) << "no tip off the chart";
  std::vector<CTickInspectRow> rows;
  ASSERT_EQ(5, bench->GetInspectorLines(right, &rows));
  EXPECT_EQ(price, rows[2].value);
  EXPECT_EQ(0x1001, bench->GetPaneKindMask());
}

// The list's rows stand in its quote list grid: a header click there sorts (descending, then
// ascending, then list order; another column starts again descending), a row click selects,
// a wheel notch pages, and a column the width has no room for is hidden and takes none.
TEST_F(RankTest, TheListsGridSortsSelectsAndPages) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  CQuoteListGridWnd& grid = list->GetGrid();
  ASSERT_TRUE(grid.m_hWnd);
  EXPECT_EQ(list, grid.GetParent());
  EXPECT_EQ(5566, grid.GetDlgCtrlID());
  EXPECT_EQ(9108, list->GetScrollBar().GetDlgCtrlID()) << "the comparison list's bar";
  ASSERT_EQ(static_cast<int>(list->GetFields().size()), grid.GetColumnCount());
  auto click = [&](CWnd& w, POINT at) {
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    w.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  };
  auto header = [&](int col) {
    CGridColumn c;
    EXPECT_TRUE(grid.GetColumnInfo(col, &c));
    return POINT{(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
  };
  const struct {
    int column, dir;
  } clicks[] = {{1, 1}, {1, -1}, {1, 0}, {1, 1}, {3, 1}, {3, -1}};
  for (const auto& c : clicks) {
    click(grid, header(c.column));
    for (int round = 0; round < 20000 && list->GetBulkFill(); ++round) Pump();
    EXPECT_EQ(c.column, list->GetSortColumn());
    EXPECT_EQ(c.dir, list->GetSortDirection()) << c.column;
  }
  RECT row;
  ASSERT_TRUE(grid.GetRowRect(2, &row));
  click(grid, POINT{row.left + 5, (row.top + row.bottom) / 2});
  EXPECT_EQ(list->GetTopRow() + 2, list->GetSelectedRow());
  pane_->MoveWindow(0, 0, 600, 200);
  Pump();
  ASSERT_GT(list->GetSymbols().size(), static_cast<size_t>(2 * grid.GetVisibleRowCount()));
  grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(grid.GetVisibleRowCount(), list->GetTopRow()) << "one notch down: a page";
  grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(0, list->GetTopRow());
  // Narrow: columns give way, hidden ones take no room, the rest stand edge to edge.
  pane_->MoveWindow(0, 0, 260, 300);
  Pump();
  int x = 0, hidden = 0;
  for (int i = 0; i < grid.GetColumnCount(); ++i) {
    CGridColumn c;
    ASSERT_TRUE(grid.GetColumnInfo(i, &c));
    if (c.width == 0) {
      ++hidden;
      EXPECT_FALSE(c.shown) << i;
      EXPECT_EQ(c.rect.left, c.rect.right) << i;
      continue;
    }
    EXPECT_EQ(x, c.rect.left) << i;
    x = c.rect.right;
  }
  EXPECT_GT(hidden, 0);
}

namespace {

// The mark times of the marked cells of a list's quote cache.
std::vector<CTime> MarkTimes(CTickSymbolListWnd* list) {
  std::vector<CTime> out;
  CDerivedQuoteCache* cache = list->GetQuoteCache();
  for (int i = 0; cache && i < cache->GetCount(); ++i)
    if (CDerivedQuoteEntry* e = cache->FindEntry(i))
      for (int c = 0; c < e->GetItemCount(); ++c)
        if (e->GetItem(c)->GetValue()) out.push_back(e->GetItem(c)->GetTime());
  return out;
}

// The marked cells of the rows a list shows.
int ShownMarks(CTickSymbolListWnd* list) {
  int n = 0;
  const auto shown = list->GetShownSymbols();
  const int last = std::min<int>(static_cast<int>(shown.size()), list->GetTopRow() + list->GetVisibleRowCount());
  for (int p = list->GetTopRow(); p < last; ++p)
    for (int f : list->GetFields()) n += list->IsCellMarked(shown[static_cast<size_t>(p)], f) ? 1 : 0;
  return n;
}

}  // namespace

// A list cell whose value changed stands out, from the list's quote cache, until its mark time
// has passed; an unchanged cell does not. A row's tip names its symbol in nine lines.
TEST_F(RankTest, TheListMarksChangedCellsAndNamesARowInItsTip) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  ASSERT_FALSE(list->GetSymbols().empty());
  Pump();
  CDerivedQuoteCache* cache = list->GetQuoteCache();
  ASSERT_NE(nullptr, cache);
  EXPECT_EQ(cache, list->GetGrid().GetQuoteCache()) << "the grid paints from the list's cache";
  EXPECT_EQ(static_cast<int>(list->GetSymbols().size()), cache->GetCount()) << "one entry per listed symbol";
  // The list's first values may mark their cells; once those are due, nothing else changed.
  for (const CTime& t : MarkTimes(list)) list->ExpireMarks(t + CTimeSpan(1));
  list->NoteChanges();
  EXPECT_EQ(0, ShownMarks(list)) << "nothing changed since the first look";
  clock_.Advance(5 * 60 * 1000);
  market_->Pump();
  Pump();
  list->NoteChanges();
  const int n = ShownMarks(list);
  ASSERT_GT(n, 0) << "five minutes of trading change some cells";
  const std::vector<CTime> times = MarkTimes(list);
  ASSERT_FALSE(times.empty());
  const CTime first = *std::min_element(times.begin(), times.end());
  const CTime last = *std::max_element(times.begin(), times.end());
  EXPECT_EQ(0, list->ExpireMarks(first)) << "no mark is due before its time";
  EXPECT_EQ(n, ShownMarks(list));
  EXPECT_EQ(n, list->ExpireMarks(last + CTimeSpan(1)));
  EXPECT_EQ(0, ShownMarks(list));

  const CString tip = list->GetRowTipText(0);
  int lines = 0;
  for (int i = 0; i < tip.GetLength(); ++i) lines += tip[i] == '\n';
  EXPECT_EQ(9, lines);
  EXPECT_GE(tip.Find(list->GetShownSymbols()[0].c_str()), 0);
  CString label, name;
  label.LoadString(40103);
  FormatSymbolName(&name, list->GetShownSymbols()[0].c_str(), "", FALSE);
  EXPECT_GE(tip.Find(label + ACP(" ： ") + name + "\r\n"), 0) << "the second line names the symbol";
  EXPECT_TRUE(list->GetRowTipText(-1).IsEmpty());

  // A notice of a listed symbol repaints that symbol's line at once, if at all: nothing of the
  // list is left to repaint after it.
  std::vector<char> record(80, 0);
  const std::string id = list->GetShownSymbols()[0];
  std::copy(id.begin(), id.end(), record.begin());
  list->GetGrid().ValidateRect(nullptr);
  list->OnHalpDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(record.data()), TRUE);
  RECT dirty{};
  EXPECT_FALSE(list->GetGrid().GetUpdateRect(&dirty)) << dirty.top << " " << dirty.bottom;
}

// Rows that come into view, by scrolling or a new size, start without marks: what changed while
// they were out of view does not stand out once they show.
TEST_F(RankTest, RowsComingIntoViewStartWithoutMarks) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  pane_->MoveWindow(0, 0, 600, 200);
  Pump();
  const int v = list->GetVisibleRowCount();
  ASSERT_GT(v, 0);
  ASSERT_GT(list->GetSymbols().size(), static_cast<size_t>(2 * v));
  list->NoteChanges();  // the first page looked at
  list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  ASSERT_EQ(v, list->GetTopRow());
  clock_.Advance(5 * 60 * 1000);
  market_->Pump();
  Pump();
  list->NoteChanges();
  ASSERT_GT(ShownMarks(list), 0) << "five minutes of trading change some cells in view";
  list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
  ASSERT_EQ(0, list->GetTopRow());
  EXPECT_EQ(0, ShownMarks(list));
  list->NoteChanges();
  EXPECT_EQ(0, ShownMarks(list)) << "the first page changed while out of view, not since it shows";
  // A new size starts the rows in view afresh too.
  clock_.Advance(5 * 60 * 1000);
  market_->Pump();
  Pump();
  list->NoteChanges();
  ASSERT_GT(ShownMarks(list), 0);
  pane_->MoveWindow(0, 0, 620, 220);
  Pump();
  EXPECT_EQ(0, ShownMarks(list));
}

// Reading the list again gives it a new quote cache, one unmarked entry per symbol, which the
// grid takes; the cache's columns are the list's.
TEST_F(RankTest, ARebuiltListRenewsItsQuoteCache) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  Pump();
  clock_.Advance(5 * 60 * 1000);
  market_->Pump();
  Pump();
  list->NoteChanges();
  ASSERT_FALSE(MarkTimes(list).empty());
  list->RedrawNow();
  CDerivedQuoteCache* cache = list->GetQuoteCache();
  ASSERT_NE(nullptr, cache);
  EXPECT_EQ(cache, list->GetGrid().GetQuoteCache());
  EXPECT_EQ(static_cast<int>(list->GetSymbols().size()), cache->GetCount());
  EXPECT_EQ(static_cast<int>(list->GetFields().size()), cache->GetColumnCount());
  EXPECT_TRUE(MarkTimes(list).empty()) << "a new cache starts unmarked";
  EXPECT_EQ(list->GetSymbols(), list->GetGrid().GetSymbols());
  for (size_t i = 0; i < list->GetSymbols().size(); ++i)
    EXPECT_EQ(static_cast<int>(i), cache->GetEntryListIndex(static_cast<int>(i))) << "entry " << i << " is list index " << i;
}

// The column clicked last is one for every list of the program: after a click on another column
// of another list, a list's sort column starts from descending again.
TEST_F(RankTest, TheHeaderClickedLastIsSharedByTheLists) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  CTickDerivedWnd other;  // a second list, without symbols
  const auto click = [&](CTickSymbolListWnd* l, int column) {
    l->GetGrid().SortByHeader(column);
    return l->GetSortDirection();
  };
  const struct {
    bool first;
    int column, dir;
  } steps[] = {{true, 1, 1},   {false, 1, 1}, {true, 1, -1}, {false, 3, 1},
               {true, 1, 1},   {true, 1, -1}, {true, 1, 0},  {true, 1, 1}};
  for (const auto& s : steps)
    EXPECT_EQ(s.dir, click(s.first ? list : &other, s.column)) << s.first << " " << s.column;
}

namespace {

// The frame's alert bar as the symbol-alert manager drives it: what it was told.
class RecordingAlertBar : public IAlertInspectSink {
 public:
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override { calls.push_back("move"); }
  void Show(BOOL show) override { calls.push_back(show ? "show" : "hide"); }
  void ClearList() override {}
  void SetSymbol(const CString& s) override { calls.push_back("symbol:" + std::string(s.GetString())); }
  CString GetSymbol() override { return CString(); }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  std::vector<std::string> calls;
};
struct AlertBarSource : IQuoteAlertBarSource {
  IAlertInspectSink* bar = nullptr;
  IAlertInspectSink* GetAlertBar(CWnd*) override { return bar; }
};

}  // namespace

// The symbol list's alert icons: every painted name registers its square (as high as the row, at
// the cell's right end less a pixel) with the symbol-alert manager, which draws it for a symbol
// with alerts in the colour of its newest; there the row's tip gives way to the icon's, and a
// click on the icon opens the frame's alert bar on the symbol; scrolling hides the icons, a new
// list drops them.
TEST_F(RankTest, TheListsAlertIconsOpenTheAlertBar) {
  alerttest::AlertList alerts;
  RecordingAlertBar bar;
  AlertBarSource source;
  source.bar = &bar;
  SetQuoteAlertBarSource(&source);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare);
  ASSERT_NE(nullptr, list);
  const std::vector<std::string> shown = list->GetShownSymbols();
  ASSERT_GE(shown.size(), 2u);
  alerts.Fire(shown[1].c_str(), 1, 93001, "A1");
  list->GetGrid().Invalidate();
  list->GetGrid().UpdateWindow();
  Pump();
  Shot("symbollist_alert_icon");
  const RECT* none = list->GetAlertIconRect(shown[0].c_str());
  const RECT* icon = list->GetAlertIconRect(shown[1].c_str());
  ASSERT_NE(nullptr, none) << "every painted name registers";
  ASSERT_NE(nullptr, icon);
  const RECT square = *icon;
  EXPECT_EQ(square.right - square.left, square.bottom - square.top);
  // The icons stand in the grid the rows show in.
  CWnd& grid = list->GetGrid();
  HDC dc = ::GetDC(grid.m_hWnd);
  const COLORREF got = ::GetPixel(dc, square.left + 2, square.top + 2);
  ::ReleaseDC(grid.m_hWnd, dc);
  EXPECT_EQ(AlertMarkColor(1), got);
  // The tip: the row's over the name, none over the icon (the icon has its own).
  EXPECT_GE(list->OnToolHitTest(CPoint(square.left - 20, square.top + 2), nullptr), 100);
  EXPECT_EQ(-1, list->OnToolHitTest(CPoint(square.left + 2, square.top + 2), nullptr));
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(square.left + 2, square.top + 2));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(square.left + 2, square.top + 2));
  ASSERT_FALSE(bar.calls.empty());
  EXPECT_EQ("symbol:" + shown[1], bar.calls.front());
  EXPECT_EQ("show", bar.calls.back());
  // Scrolled, the icons hide until they paint again: a click where one was opens nothing.
  ASSERT_GT(shown.size(), 4u);
  pane_->MoveWindow(0, 0, 600, 130);
  Pump();
  bar.calls.clear();
  list->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  const RECT hidden = *list->GetAlertIconRect(shown[1].c_str());
  EXPECT_EQ(0, hidden.right - hidden.left);
  POINT at{square.left + 2, square.top + 2};
  GetIKelvoSymbolAlertMgr()->OnMarkMouse(1, grid.m_hWnd, &at, 0);
  EXPECT_TRUE(bar.calls.empty());
  list->OnSymbolChanged();
  EXPECT_EQ(nullptr, list->GetAlertIconRect(shown[1].c_str())) << "a new list drops them";
  list->DestroyWindow();
  FiniKelvoSymbolAlertMgr();
  SetQuoteAlertBarSource(nullptr);
}

// With Chart 3 the benchmark's deals stand one step apart from the first shown one, left to
// right, the newest inside the plot.
TEST_F(RankTest, TheBenchmarkOnTheTickAxis) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark);
  ASSERT_NE(nullptr, bench);
  pane_->settings.SetChart(3);
  bench->RedrawNow();
  Pump();
  ASSERT_TRUE(bench->IsTickAxis());
  CStockKey* index = bench->GetBenchmarkKey();
  ASSERT_NE(nullptr, index);
  const int n = index->GetTickCurrentIndex(1);
  ASSERT_GT(n, 0);
  const RECT plot = bench->GetPlotRect();
  const int first = bench->GetFirstShownTick(), step = bench->GetPixelsPerTick();
  ASSERT_GE(first, 0);
  EXPECT_EQ(static_cast<size_t>(n - first), bench->GetTickTimes().size());
  RECT client;
  bench->GetClientRect(&client);
  EXPECT_EQ(BenchPixelsPerTick(client.right), step);
  const auto& pts = bench->GetLinePoints();
  ASSERT_GE(pts.size(), 2u);
  EXPECT_EQ(plot.left + 1, pts.front().x);
  EXPECT_LT(pts.back().x, plot.right);
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_GE(pts[i].x, pts[i - 1].x);
  EXPECT_EQ(n - 1, bench->FindTickAtX(plot.left + 1 + (n - 1 - first) * step));
  Shot("benchmark-tick-axis");
  pane_->settings.SetChart(2);
  bench->RedrawNow();
  EXPECT_FALSE(bench->IsTickAxis());
}

namespace {

// The industry ranking's data time in the top band's right end: the label from 4 pixels in, in
// colour 27, at the screen's default text size whatever the pane's font.
TEST_F(ListRankTest, TheIndustryRankTimeKeepsTheDefaultTextSize) {
  auto* rank = Open<CTransIndustryRank>(kTickKindIndustryRank);
  ASSERT_NE(nullptr, rank);
  ASSERT_NE(nullptr, rank->GetListKey(0));
  RECT client;
  rank->GetClientRect(&client);
  const RECT band = {client.right - 150, 0, client.right, kRankBandHeight};
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  CColorScheme* scheme = rank->GetColorScheme();
  ASSERT_NE(nullptr, scheme);
  auto ink = [&] {
    rank->DrawBackground(CDC::FromHandle(mem), 1);
    std::vector<POINT> out;
    for (LONG y = band.top; y < band.bottom; ++y)
      for (LONG x = band.left; x < band.right; ++x)
        if (::GetPixel(mem, x, y) == scheme->GetColor(27)) out.push_back(POINT{x, y});
    return out;
  };
  const std::vector<POINT> normal = ink();
  ASSERT_GT(normal.size(), 10u);
  LONG left = band.right;
  for (const POINT& p : normal) left = std::min(left, p.x);
  EXPECT_GE(left, band.left + 4);
  EXPECT_LE(left, band.left + 6);
  pane_->settings.SetFontSize(GetDefaultFontSize() + 8);
  rank->RedrawNow();
  const std::vector<POINT> larger = ink();
  ASSERT_EQ(normal.size(), larger.size());
  for (size_t i = 0; i < normal.size(); ++i) {
    EXPECT_EQ(normal[i].x, larger[i].x) << i;
    EXPECT_EQ(normal[i].y, larger[i].y) << i;
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

}  // namespace

namespace {

// The value labels: an index's in the decimals its unit leaves; with percent labels the change
// against the reference, none for a missing value.
TEST_F(RankTest, TheBenchmarksLabelsAreIndexValuesOrPercentChanges) {
  auto* bench = Open<CBenchMarkWnd>(kTickKindBenchmark);
  ASSERT_NE(nullptr, bench);
  bench->RedrawNow();
  CStockKey* index = bench->GetBenchmarkKey();
  ASSERT_NE(nullptr, index);
  const long r = index->GetField(6);
  ASSERT_GT(r, 0);
  EXPECT_EQ(std::string(bench->LabelText(r).GetString()),
            BenchIndexLabelText(r, r, bench->GetTop(), index->GetDecimalPt()));
  pane_->settings.SetYLabel(2);
  const std::string up = bench->LabelText(r + r / 50).GetString();
  EXPECT_NE(up.find("2.00"), std::string::npos) << up;
  EXPECT_EQ('%', up.back()) << up;
  EXPECT_TRUE(bench->LabelText(kBenchNoValue).IsEmpty());
  pane_->settings.SetYLabel(1);
}

}  // namespace
