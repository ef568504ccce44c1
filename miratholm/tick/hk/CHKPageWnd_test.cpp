// The Hong Kong page over a real stock manager and the quote library's test market: the broker
// queue record and its rows, the page opening its modules for the symbol of its module URL, and
// the trade-side ratio texts.
#include "miratholm/tick/hk/CHKPageWnd.h"
#include "miratholm/tick/hk/CTickBATableHKModuleWnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/hk/CHKModuleViewWnd.h"
#include "miratholm/tick/hk/CTabContainerWnd.h"
#include "miratholm/tick/hk/CTickBidAskWnd.h"
#include "miratholm/tick/hk/CTickCreditRateWnd.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/hk/CTickHKBrokerWnd.h"
#include "platform/mfc/CDC.h"
#include "miratholm/tick/hk/CTickHKWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/tick/hk/CTickNewsHKModuleWnd.h"
#include "miratholm/tick/child/CTickNewsHeadlineGrid.h"
#include "miratholm/tick/hk/CTickHKModuleListWnds.h"
#include "miratholm/tick/hk/CTickHKModulePVHTableWnd1.h"
#include "miratholm/tick/hk/CTickRSInfoHKModuleWnd.h"
#include "miratholm/tick/hk/CTickIndexWnd.h"
#include "miratholm/tick/hk/CTickKHKModuleWnd.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "platform/mfc/CMenu.h"
#include "miratholm/docview/DesktopFrame.h"
#include "platform/mfc/CFrameWnd.h"
#include "miratholm/tick/hk/CTickQuoteHKModuleWnd.h"
#include "miratholm/tick/hk/CTickQuoteHKModule_1Wnd.h"
#include "miratholm/tick/hk/CTickSymbolInfoWnd.h"
#include "miratholm/tick/hk/CTickTSHKModuleWnd.h"

namespace {

TEST(HKBrokerQueue, DecodesLevelsAndBrokersInsideTheRecord) {
  // Two bid levels with brokers (11, 12) and (13), one ask level with (14, 15, 16), then the
  // orders of the levels.
  const std::vector<long> e = {2, 1, 3840, 5, 2, 3838, 1, 1, 3842, 3, 3, 11, 12, 13, 14, 15, 16, 5, 1, 0, 0, 0, 3};
  CHKBrokerQueue q;
  ASSERT_TRUE(q.DecodeEntries(e));
  EXPECT_EQ(q.GetLevelCount(0), 2);
  EXPECT_EQ(q.GetLevelCount(1), 1);
  const int want[2][2][3] = {{{11, 12, -1}, {13, -1, -1}}, {{14, 15, 16}, {-1, -1, -1}}};
  for (int side = 0; side < 2; ++side)
    for (int level = 0; level < 2; ++level)
      for (int k = 0; k < 3; ++k) {
        const int w = want[side][level][k];
        EXPECT_EQ(q.GetBrokerAt(level, side, k), w < 0 ? static_cast<int>(0x80000000) : w)
            << side << " " << level << " " << k;
      }
  EXPECT_EQ(q.GetPairValue(0, 0), 5);
  EXPECT_EQ(q.GetPairValue(0, 1), 3);
  CString text;
  EXPECT_EQ(q.GetLevelValueText(1, 0, text), 1);
  EXPECT_EQ(q.GetLevelValueText(3, 0, text), static_cast<int>(0x80000000));
  EXPECT_EQ(text, CString("--"));

  // A record whose counts name more than it holds is refused whole, never read past its end.
  const std::vector<std::vector<long>> truncated = {
      {2, 1, 3840, 5, 2, 3838, 1, 1, 3842, 3, 3, 11, 12, 13, 14, 15},  // one broker short
      {9, 0, 3840, 5, 2},                                              // level triples missing
      {2000000000, 2000000000, 1},                                     // counts beyond any size
  };
  for (const auto& t : truncated) {
    EXPECT_FALSE(q.DecodeEntries(t));
    EXPECT_EQ(q.GetLevelCount(0), 0);
    EXPECT_EQ(q.GetBrokerAt(0, 0, 0), static_cast<int>(0x80000000));
  }
}

TEST(HKBrokerQueue, RowsCarryPaddedNumbersMarkersAndNames) {
  CHKBrokerQueue q;
  ASSERT_TRUE(q.DecodeEntries({3, 1, 100, 2, 2, 99, 1, 1, 98, 1, 0, 101, 1, 1, 7, 1234, 5678, 42}));
  CPtrArray table;
  CStringArray a, b;
  a.Add("0001");
  a.Add("0010");
  a.Add("First Broker");
  b.Add("1200");
  b.Add("1299");
  b.Add("Second Broker");
  table.Add(&a);
  table.Add(&b);
  std::vector<CString> entries, names;
  CTickBATableHKDataWnd::BuildEntries(q, 0, &table, entries, names);
  EXPECT_EQ(entries, (std::vector<CString>{"0007", "1234", "-1s", "5678", "-2s", ""}));
  EXPECT_EQ(names, (std::vector<CString>{"First Broker", "Second Broker", "-1s", "", "-2s", ""}));
  CTickBATableHKDataWnd::BuildEntries(q, 1, &table, entries, names);
  EXPECT_EQ(entries, (std::vector<CString>{"0042"}));
  EXPECT_EQ(names, (std::vector<CString>{""}));
}

// A level row: the price keeps its column's width from the row's left; the count takes the
// width of "(999)" at the row's end, or what the price leaves, which then shows "...".
TEST(HKBidAsk, RowsSplitIntoAPriceColumnAndACountCell) {
  struct Case {
    int right, column;
    int priceRight, countLeft;
  } cases[] = {{100, 40, 40, 70}, {100, 80, 80, 80}, {50, 80, 50, 50}};
  for (const Case& c : cases) {
    RECT price, count;
    CTickBidAskWnd::SplitRow(RECT{0, 10, c.right, 24}, c.column, 30, &price, &count);
    EXPECT_EQ(price.left, 0);
    EXPECT_EQ(price.right, c.priceRight) << c.right << " " << c.column;
    EXPECT_EQ(count.left, c.countLeft) << c.right << " " << c.column;
    EXPECT_EQ(count.right, c.right);
  }
  EXPECT_EQ(CTickBidAskWnd::FitCell("380.20", 20, 40, 25), CString("..."));
  EXPECT_EQ(CTickBidAskWnd::FitCell("380.20", 30, 40, 25), CString("380.20"));
}

// A box narrower than both the text and the overflow sample shows "..."; a wider one keeps the
// text for the end ellipsis to cut.
TEST(HKQuoteModule, FitLabelTextGivesWayOnlyBelowBothWidths) {
  struct Case {
    int box, width, sample;
    const char* shown;
  } cases[] = {{40, 30, 20, "Bid"}, {25, 30, 20, "Bid"}, {15, 30, 20, "..."}, {25, 20, 30, "Bid"}, {19, 20, 30, "..."}};
  for (const Case& c : cases)
    EXPECT_EQ(CTickQuoteHKModuleWnd::FitLabelText("Bid", c.box, c.width, c.sample), CString(c.shown)) << c.box;
}

// The comparison module rebuilds only on the pane's own notices, repaints a listed symbol's
// row on that symbol's notices and leaves the header sort's bulk fill to the list.
TEST(HKCompareModule, NoticesRebuildRepaintARowOrFillTheSort) {
  using W = CTickHKModuleCompareWnd;
  const struct {
    WPARAM kind;
    BOOL mine;
    W::NotifyAction action;
  } cases[] = {{1, TRUE, W::kRebuild},  {2, FALSE, W::kNone}, {8, TRUE, W::kRebuild}, {13, TRUE, W::kRebuild},
               {14, FALSE, W::kNone},   {3, FALSE, W::kRow},  {4, FALSE, W::kRow},    {6, TRUE, W::kRow},
               {26, FALSE, W::kBulkFill}, {11, TRUE, W::kNone}, {24, TRUE, W::kNone}};
  for (const auto& c : cases) EXPECT_EQ(W::ActionFor(c.kind, c.mine), c.action) << c.kind << " " << c.mine;
  const std::vector<std::string> listed = {"0005.hk", "0700.hk", "0700.HK"};
  EXPECT_EQ(W::FindListed(listed, "0700.Hk"), 1);
  EXPECT_EQ(W::FindListed(listed, "0941.hk"), -1);
  EXPECT_EQ(W::FindListed(listed, nullptr), -1);
}

TEST(HKSymbolInfo, PageTextsGiveAtMostTwoPiecesOfNineteen) {
  const struct {
    const char* text;
    const char* first;
    const char* second;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRS  abcdefghijklmnopq  1234567", "ABCDEFGHIJKLMNOPQRS", "abcdefghijklmnopq"},  // 45: the 7 left go
      {"0123456789012345678901234567890123456789012345678901234567890", "0123456789012345678", "9012345678901234567"},
      {"shorter than 19", "", ""},
      {"                   second only        ", "", "second only"},
  };
  for (const auto& c : cases) {
    CString lines[2];
    CTickSymbolInfoWnd::CutPieces(c.text, lines);
    EXPECT_EQ(lines[0], CString(c.first)) << c.text;
    EXPECT_EQ(lines[1], CString(c.second)) << c.text;
  }
}

TEST(HKSymbolInfo, APageTextEndsAtItsFirstNul) {
  const struct {
    std::string bytes;
    const char* text;
    const char* first;
  } cases[] = {
      {std::string("SHORT NOTICE") + std::string(40, '\0'), "SHORT NOTICE", ""},  // no piece of 19
      {std::string(40, '\0') + "UNSEEN NOTICE TEXT PAST THE NUL", "", ""},       // an empty page paints nothing
      {std::string("FULL NOTICE OF NINETEEN+") + std::string(20, '\0'), "FULL NOTICE OF NINETEEN+", "FULL NOTICE OF NINE"},
  };
  for (const auto& c : cases) {
    const CTickSymbolInfoWnd::Record r = CTickSymbolInfoWnd::MakeRecord(c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(r.text, CString(c.text)) << c.text;
    EXPECT_EQ(r.lines[0], CString(c.first)) << c.text;
    EXPECT_TRUE(r.lines[1].IsEmpty()) << c.text;
  }
}

TEST(HKTimeSalesModule, TimesReadHoursAndMinutes) {
  const std::pair<const char*, const char*> cases[] = {
      {"09:30:05", "09:30"}, {"16:09:59", "16:09"}, {"9:30:05", "9:30:05"}, {"--", "--"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CTickTSHKModuleWnd::ShortTime(in), CString(out)) << in;
}

TEST(HKCreditRate, RecordDatesReadYearMonthDay) {
  const std::pair<long, const char*> cases[] = {
      {20260601, "2026/06/01"}, {2026061, ""}, {202606011, ""}, {0, ""}, {-20260601, ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CTickCreditRateWnd::FormatRecordDate(in), CString(out)) << in;
}

TEST(HKModuleView, UrlGrammar) {
  const CString query = "0005.hk|W1;SetSymbolToDoc";
  EXPECT_EQ(CHKModuleViewWnd::GetUrlSymbol(query), CString("0005.hk"));
  EXPECT_EQ(CHKModuleViewWnd::GetUrlListId("module://16?" + query), CString("W1;SetSymbolToDoc"));
  EXPECT_TRUE(CHKModuleViewWnd::HasSetSymbolToDoc(query));
  EXPECT_EQ(CHKModuleViewWnd::GetUrlSymbol("x;PG,0700.hk|L"), CString("0700.hk"));
  EXPECT_EQ(CHKModuleViewWnd::GetDocSymbol("x;PG,0700.hk|L"), CString("x;PG,0700.hk"));
  EXPECT_TRUE(CHKModuleViewWnd::IsHKStock(16, 2));
  EXPECT_FALSE(CHKModuleViewWnd::IsHKStock(16, 1));
}

// Previous and next wrap at the list's ends; a symbol the list lacks goes to the first.
TEST(HKModuleView, StepsThroughTheListWrappingAtItsEnds) {
  struct Case {
    int at, count, direction, reached;
  } cases[] = {{4, 5, 1, 0}, {0, 5, -1, 4}, {2, 5, 1, 3}, {2, 5, -1, 1}, {-1, 5, 1, 0}, {-1, 5, -1, 0}, {0, 0, 1, -1}, {0, 1, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CHKModuleViewWnd::StepListPosition(c.at, c.count, c.direction), c.reached) << c.at << " " << c.direction;
  EXPECT_EQ(CHKModuleViewWnd::StepListSymbol("", "0005.hk", 1), CString()) << "no list";
}

TEST(HKPageLayout, TheCreditStripGivesWayInALowPage) {
  RECT rc[CHKPageWnd::kChildCount];
  CHKPageWnd::CalcPageLayout(RECT{0, 0, 800, 70}, 16, rc);  // lower than 4g + 21
  EXPECT_EQ(rc[6].top, rc[6].bottom);
  EXPECT_EQ(rc[7].top, 0);
  CHKPageWnd::CalcPageLayout(RECT{0, 0, 800, 600}, 16, rc);
  EXPECT_EQ(rc[6].bottom, 16 + 6);
  EXPECT_EQ(rc[9].bottom - rc[9].top, 3 * 16 + 15);
  EXPECT_EQ(rc[2].left, 200);
  EXPECT_EQ(rc[8].right, 800);
}

class HKPageTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(20250310);
    hk_ = src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 380000);
    src_.Info(hk_).tradeTime[0] = 9301200;
    src_.Info(hk_).tradeTime[1] = 13001600;
    src_.Info(hk_).decimalPt = 3;
    src_.Info(hk_).lotSize = 500;
    // The market's profile of the stock: its sector, its industry, its dividend and earnings
    // per share.
    src_.Info(hk_).extAttrs[191] = "資訊科技業";
    src_.Info(hk_).extAttrs[190] = "軟件服務";
    src_.Info(hk_).extAttrs[30] = "DPS=9.500;EPS=19.000";
    src_.SetExchanges({{QUOTE_EXCH_HK, "HK", "香港交易所"}});
    src_.SetInfo(7, "1000\t1009\tHarbour Front\n2000\t2029\tLantau\n");
    QuoteBrokerQueue q;
    q.bid = {{380000, 4, {1001, 2005}}, {379800, 2, {1003}}};
    q.ask = {{380200, 3, {2010, 2011, 1008}}};
    src_.Brokers(hk_, q);
    // A notice page of three rows of 19 characters: the window keeps the first two.
    QuoteFixPage notice;
    notice.rows = 3;
    notice.columns = 19;
    notice.cellCount = 57;
    notice.data = "DIV HKD 4.50 FINAL EX-DATE 2026-05-18 AGM 2026-05-14     ";
    src_.FixPages("0700.hk", {notice});
    // Credit rates: two of the latest date, one of the day before, listed out of date order.
    src_.DBRecords(hk_, 17, {{20250310, {"MARGIN", "50%", "A"}}, {20250307, {"MARGIN", "45%", "A"}},
                             {20250310, {"SHORT", "40%"}}});
    // The index that counts the stock among its members.
    hsi_ = src_.AddSymbol("HSI.hk", "HANG SENG", QUOTE_EXCH_HK, QUOTE_TYPE_INDEX, 2, 1850000);
    QuoteGroupInfo members;
    members.type = 4;
    members.id = "HSI.hk";
    members.name = "HANG SENG";
    members.members = {hk_};
    src_.SetGroups({members});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("hkpage", 1200, 800));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  // The page on the stock, its modules laid out and filled.
  void OpenPage() {
    page_.GetTickModeData()->SetSymbolID(CHKModuleViewWnd::GetDocSymbol("0700.hk|"), TRUE, TRUE);
    ASSERT_TRUE(page_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &parent_, 9676));
    page_.OnInitialUpdate();
    Pump();
  }
  void TearDown() override {
    if (page_.m_hWnd) page_.DestroyWindow();
    StopAll(nullptr);
  }
  CHalpTestSource src_;
  int hk_ = 0, hsi_ = 0;
  CHKPageWnd page_;
};

TEST(HKBidAsk, ScrollRequestsMoveTheFirstLevel) {
  struct Case {
    UINT code, pos;
    int offset, visible, want;
  };
  for (const Case& c : {Case{SB_LINEDOWN, 0, 0, 3, 1}, Case{SB_LINEDOWN, 0, 2, 3, 2}, Case{SB_LINEUP, 0, 0, 3, 0},
                        Case{SB_PAGEDOWN, 0, 0, 2, 2}, Case{SB_PAGEDOWN, 0, 2, 2, 3}, Case{SB_PAGEUP, 0, 1, 2, 0},
                        Case{SB_THUMBPOSITION, 4, 0, 1, 4}, Case{SB_THUMBPOSITION, 7, 0, 1, -1}, Case{SB_ENDSCROLL, 0, 1, 2, -1},
                        Case{SB_THUMBTRACK, 3, 0, 2, -1}})
    EXPECT_EQ(c.want, CTickBidAskWnd::ScrollTo(c.code, c.pos, c.offset, c.visible)) << c.code << " " << c.offset;
}

// The quote values' turnover row: the unit word of ten thousands or hundred millions, at the
// places each size of number has.
TEST_F(HKPageTest, TheTurnoverRowTakesTheUnitWordsOfItsSize) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* values = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page_.GetModule(0));
  ASSERT_NE(values, nullptr);
  struct Case {
    int volume;  // shares dealt at 380.000, the turnover adding up
    const char* number;
    UINT word;
  } cases[] = {{20, "7.60", 41461}, {280, "114", 41461}, {100000, "3.81", 41463}};
  for (const Case& c : cases) {
    src_.Deal(hk_, 34000, 380000, c.volume);
    Pump();
    ASSERT_TRUE(values->BuildRows());
    CString text;
    values->GetRowText(8, text);
    EXPECT_EQ(text, CString(c.number) + LoadResString(c.word)) << c.volume;
  }
}

// The 52-week high and low rows: the day bars of the year before the trading date and today's
// deals; an older bar does not count.
TEST_F(HKPageTest, TheYearsHighAndLowRowsTakeTheLastYearsBarsAndToday) {
  auto bar = [](int date, int high, int low) {
    QuoteBar b;
    b.date = date;
    b.open = b.close = (high + low) / 2;
    b.high = high;
    b.low = low;
    b.volume = 10;
    return b;
  };
  src_.SetHistory(hk_, QUOTE_FREQ_DAY,
                  {bar(20240308, 999000, 100000), bar(20240311, 420000, 360000), bar(20250307, 400000, 350000)});
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* values = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page_.GetModule(0));
  ASSERT_NE(values, nullptr);
  struct Case {
    int price;  // a deal of today
    const char* high;
    const char* low;
  } cases[] = {{380000, "420.000", "350.000"}, {430000, "430.000", "350.000"}, {340000, "430.000", "340.000"}};
  for (const Case& c : cases) {
    src_.Deal(hk_, 34000, c.price, 100);
    Pump();
    ASSERT_TRUE(values->BuildRows());
    CString text;
    values->GetRowText(14, text);
    EXPECT_EQ(text, CString(c.high)) << c.price;
    values->GetRowText(15, text);
    EXPECT_EQ(text, CString(c.low)) << c.price;
    // The server's 52-week rows carry the value of the average-price row above them.
    CString above;
    EXPECT_EQ(values->GetRowText(14, text), values->GetRowText(10, above)) << c.price;
    CString info;
    EXPECT_TRUE(values->GetStockKey()->GetServerStockInfoString(189, info));
    EXPECT_EQ(info, CString(c.low)) << c.price;
  }
  // The server keeps no information text of a plain quote field.
  CString info = "x";
  EXPECT_FALSE(values->GetStockKey()->GetServerStockInfoString(48, info));
  EXPECT_EQ(info, CString("--"));
  // The change percent row shows the field's plain text.
  CString plain, shown;
  values->GetStockKey()->GetFieldString(79, plain, 0);
  values->GetRowText(2, shown);
  EXPECT_EQ(shown, plain);
  EXPECT_EQ(shown.Find('%'), -1);
}

// The yield row: the dividend over the last price, in percent from one percent up and in parts
// per million below; the earnings row and the price over the earnings; the sector row: the
// sector and the industry of the symbol table.
TEST_F(HKPageTest, TheYieldAndSectorRowsReadTheMarketsProfileOfTheStock) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* values = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page_.GetModule(0));
  ASSERT_NE(values, nullptr);
  struct Case {
    int price;
    const char* yield;
    const char* ratio;
  } cases[] = {{380000, "2.50%", "20.000"}, {1900000, "5000.0ppm", "100.000"}};
  for (const Case& c : cases) {
    src_.Deal(hk_, 34000, c.price, 100);
    Pump();
    ASSERT_TRUE(values->BuildRows());
    CString text;
    values->GetRowText(13, text);
    EXPECT_EQ(text, CString(c.yield)) << c.price;
    values->GetRowText(16, text);
    EXPECT_EQ(text, CString("19.000")) << c.price;
    values->GetRowText(17, text);
    EXPECT_EQ(text, CString(c.ratio)) << c.price;
    values->GetRowText(18, text);
    EXPECT_EQ(text, CString(ACP("資訊科技業 軟件服務")));
  }
}

TEST_F(HKPageTest, OpensItsModulesForTheUrlSymbolAndShowsTheBrokerQueue) {
  // The page takes the symbol of a module URL as the module view hands it over.
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  ASSERT_NE(page_.GetStockKey(), nullptr);
  CString id;
  page_.GetStockKey()->GetID(id);
  EXPECT_EQ(id, CString("0700.hk"));
  for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    CTickChildWnd* m = page_.GetModule(index);
    ASSERT_NE(m, nullptr) << index;
    EXPECT_TRUE(m->m_hWnd && m->IsWindowVisible()) << index;
    RECT rc;
    m->GetWindowRect(&rc);
    EXPECT_GT(rc.right - rc.left, 0) << index;
    EXPECT_GT(rc.bottom - rc.top, 0) << index;
  }
  auto* brokers = dynamic_cast<CTickHKBrokerWnd*>(page_.GetModule(7));
  ASSERT_NE(brokers, nullptr);
  EXPECT_EQ(brokers->GetEntries(0), (std::vector<CString>{"1001", "2005", "-1s", "1003"}));
  EXPECT_EQ(brokers->GetNames(0), (std::vector<CString>{"Harbour Front", "Lantau", "-1s", "Harbour Front"}));
  EXPECT_EQ(brokers->GetEntries(1), (std::vector<CString>{"2010", "2011", "1008"}));
  // Grid mode names the broker of a cell in its tip; a level marker names none.
  brokers->SetMode(CTickHKBrokerWnd::kGrid);
  brokers->UpdateWindow();
  Pump();
  std::vector<CString> tips;
  RECT client;
  brokers->GetClientRect(&client);
  // The bid side: the left half of what the menu button's column leaves.
  for (int y = 0; y < client.bottom; y += 2)
    for (int x = 0; x < brokers->GetButtonRect().left / 2 - 3; x += 4) {
      const CString t = brokers->TipTextAt(POINT{x, y});
      if (!t.IsEmpty() && (tips.empty() || tips.back() != t)) tips.push_back(t);
    }
  EXPECT_EQ(tips, (std::vector<CString>{"Harbour Front", "Lantau", "Harbour Front"}));
  brokers->SetMode(CTickHKBrokerWnd::kList);
  // The bid side's level marker ("-1s") is written in the bid header's colour, below the header.
  {
    RECT c;
    brokers->GetClientRect(&c);
    CClientDC screen(brokers);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, c.right, c.bottom));
    CBitmap* old = mem.SelectObject(&bmp);
    brokers->DrawBackground(&mem, 1);
    const COLORREF bid = brokers->GetColorScheme()->GetColor(365);
    ASSERT_NE(bid, brokers->GetColorScheme()->GetColor(21));
    auto rowHasBid = [&](int y) {
      for (int x = 0; x < c.right / 2 - 2; ++x)
        if (mem.GetPixel(x, y) == bid) return true;
      return false;
    };
    int y = 0;
    while (y < c.bottom && !rowHasBid(y)) ++y;
    while (y < c.bottom && rowHasBid(y)) ++y;  // the header band
    bool below = false;
    for (; y < c.bottom && !below; ++y) below = rowHasBid(y);
    EXPECT_TRUE(below) << "the marker in the bid header's colour";
    mem.SelectObject(old);
  }
  // A new colour set gives the scroll bar the scheme's style.
  {
    const int style = brokers->GetColorScheme()->GetStyle();
    brokers->GetScrollBar().ColorSetChange(style == 1 ? 2 : 1);
    brokers->OnColorSchemeChanged();
    EXPECT_EQ(style, brokers->GetScrollBar().GetColorStyle());
  }
  // The menu button stands at the top right, left of the scroll bar while it shows; its menu
  // switches the modes.
  {
    RECT c;
    brokers->GetClientRect(&c);
    const RECT b = brokers->GetButtonRect();
    EXPECT_EQ(b.right, c.right - 1 - (brokers->IsScrollNeeded() ? 16 : 0));
    EXPECT_EQ(b.top, c.top + 3);
    EXPECT_EQ(16, b.bottom - b.top);
    ASSERT_TRUE(brokers->GetMenuButton().m_hWnd);
    CMenu menu;
    ASSERT_TRUE(LoadLayoutMenu(CTickHKBrokerWnd::kMenuId, menu));
    ASSERT_NE(nullptr, menu.GetSubMenu(0));
    EXPECT_EQ(8641u, menu.GetSubMenu(0)->GetMenuItemID(0));
    EXPECT_EQ(8642u, menu.GetSubMenu(0)->GetMenuItemID(1));
    brokers->SendMessage(WM_COMMAND, 8641, 0);
    EXPECT_EQ(CTickHKBrokerWnd::kGrid, brokers->GetMode());
    brokers->SendMessage(WM_COMMAND, 8642, 0);
    EXPECT_EQ(CTickHKBrokerWnd::kList, brokers->GetMode());
  }

  // The time-and-sales module: a stock's four columns, every deal a row, a narrow module keeps
  // one pixel between its columns.
  auto* ts = dynamic_cast<CTickTSHKModuleWnd*>(page_.GetModule(2));
  ASSERT_NE(ts, nullptr);
  int n = 0;
  const int* codes = ts->GetSetCodes(ts->GetColumnSet(page_.GetStockKey()->GetSymbolType()), &n);
  EXPECT_EQ(std::vector<int>(codes, codes + n), (std::vector<int>{47, 48, 51, 52}));
  EXPECT_EQ(ts->GetRowCount(), page_.GetStockKey()->GetTickCurrentIndex(1));
  EXPECT_EQ(ts->GetColumnGap(0, 10, 4), 1);

  // The credit strip: the latest date's two records in turn, the remark left out of a record of
  // three texts; right after RedrawNow every value reads "--" once.
  auto* credit = dynamic_cast<CTickCreditRateWnd*>(page_.GetModule(6));
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->GetLatestRecords(), (std::vector<int>{0, 2}));
  std::vector<std::vector<CString>> shown;
  for (int i = 0; i < 4; ++i) {
    credit->OnRotateTick();
    shown.push_back(credit->GetShownTexts());
  }
  const std::vector<CString> margin = {"2025/03/10", "MARGIN", "50%"}, shortSale = {"2025/03/10", "SHORT", "40%"};
  EXPECT_EQ(shown, (std::vector<std::vector<CString>>{margin, shortSale, margin, shortSale}));
  credit->RedrawNow();
  EXPECT_EQ(credit->GetPaintedTexts(), (std::vector<CString>{"--", "--", "--"}));
  credit->Invalidate();
  credit->UpdateWindow();
  EXPECT_EQ(credit->GetPaintedTexts(), margin) << "one paint of dashes";

  auto* bidAsk = dynamic_cast<CTickBidAskWnd*>(page_.GetModule(4));
  ASSERT_NE(bidAsk, nullptr);
  EXPECT_EQ(bidAsk->GetPairValue(0, 0), 4);
  EXPECT_EQ(bidAsk->GetPairValue(0, 1), 3);
  {
    // Fewer than five levels in view: the scroll bar moves through them.
    RECT r;
    bidAsk->GetWindowRect(&r);
    bidAsk->GetParent()->ScreenToClient(&r);
    bidAsk->MoveWindow(r.left, r.top, r.right - r.left, 60);
    EXPECT_LT(bidAsk->GetVisibleRows(), CTickBidAskWnd::kLevels);
    EXPECT_TRUE(bidAsk->IsScrollBarShown());
    bidAsk->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(std::min(bidAsk->GetVisibleRows(), CTickBidAskWnd::kLevels - bidAsk->GetVisibleRows()),
              bidAsk->GetScrollOffset());
    bidAsk->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    EXPECT_EQ(bidAsk->GetVisibleRows() < CTickBidAskWnd::kLevels, bidAsk->IsScrollBarShown());
  }

  // The second tab container opens on the derivatives; its third tab is the intraday chart, the
  // fourth the K-line chart.
  auto* tabs = dynamic_cast<CTabContainerWnd*>(page_.GetModule(8));
  ASSERT_NE(tabs, nullptr);
  EXPECT_NE(dynamic_cast<CTickHKModuleDerivedWnd*>(tabs->GetCurWnd()), nullptr);
  EXPECT_EQ(page_.GetChartWnd(), nullptr) << "no chart while a list shows";
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(tabs->GetCurWnd());
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->m_hWnd && chart->IsWindowVisible());
  EXPECT_EQ(chart->GetTimeMap().GetEnd(1), 16 * 3600 + 10 * 60) << "the closing auction's ten minutes";
  // The page's notice that the drawing tools are on or off reaches the chart the container
  // shows, which becomes the page's drawing-tool window either way.
  for (LPARAM on : {1, 0}) {
    page_.SetActiveChartWnd(nullptr);
    page_.SendMessage(kTickToolsEnableMsg, 0, on);
    EXPECT_EQ(page_.GetActiveChart(), chart) << on;
  }
  // The container's picture: its frame in colour 70 up the left edge, its tab strip printed
  // along the bottom.
  {
    CRect box;
    tabs->GetClientRect(&box);
    painttest::Canvas canvas(box.Width(), box.Height());
    tabs->DrawBackground(canvas.dc(), 1);
    CColorScheme* scheme = tabs->GetColorScheme();
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->GetColor(70), canvas.At(0, box.Height() / 2));
    const RECT strip{1, box.Height() - 1 - CTabContainerWnd::kStripHeight, box.Width() - 1, box.Height() - 1};
    EXPECT_LT(canvas.Count(scheme->GetColor(20), strip), (strip.right - strip.left) * (strip.bottom - strip.top))
        << "the strip's tabs are printed";
  }
  ASSERT_TRUE(tabs->SelectTab(3));
  Pump();
  EXPECT_FALSE(chart->IsWindowVisible());
  ASSERT_NE(tabs->GetCurWnd(), nullptr);
  EXPECT_TRUE(tabs->GetCurWnd()->IsWindowVisible());
  for (int tab : {0, 1, 2}) {
    ASSERT_TRUE(tabs->SelectTab(tab)) << tab;
    Pump();
    EXPECT_TRUE(tabs->GetCurWnd()->IsWindowVisible()) << tab;
  }
  // A place outside the four is refused and the shown tab stays.
  for (int tab : {-1, 4}) {
    EXPECT_FALSE(tabs->SelectTab(tab)) << tab;
    EXPECT_EQ(2, tabs->GetCurTab()) << tab;
    EXPECT_TRUE(tabs->GetCurWnd()->IsWindowVisible()) << tab;
  }
  {
    // The tabs lie along the bottom, 20 pixels high inside a one-pixel margin; the window above.
    CWnd* strip = tabs->GetDlgItem(9115);
    ASSERT_NE(strip, nullptr);
    RECT client, s, w;
    tabs->GetClientRect(&client);
    strip->GetWindowRect(&s);
    tabs->ScreenToClient(&s);
    tabs->GetCurWnd()->GetWindowRect(&w);
    tabs->ScreenToClient(&w);
    EXPECT_EQ(client.bottom - 1, s.bottom);
    EXPECT_EQ(20, s.bottom - s.top);
    EXPECT_EQ(1, s.left);
    EXPECT_EQ(1, w.left);
    EXPECT_EQ(1, w.top);
    EXPECT_EQ(client.right - 1, w.right);
    EXPECT_EQ(s.top, w.bottom);
    // The strip offers no rotation button: its tabs only choose the window shown.
    for (HWND b = ::GetWindow(strip->m_hWnd, GW_CHILD); b; b = ::GetWindow(b, GW_HWNDNEXT)) {
      char text[8] = {};
      ::GetWindowTextA(b, text, sizeof text);
      if (CString(text) == "@" || CString(text) == "||") EXPECT_FALSE(::IsWindowVisible(b)) << text;
    }
  }
  // The user's change of tab hands the drawing tools to the chart module shown, and, as a click
  // on the container, makes the page's chart let go of the mouse it held for a tool.
  CTickChildWnd* hostChart = page_.GetChartWnd();
  ASSERT_NE(hostChart, nullptr);
  for (int tab : {3, 2}) {
    hostChart->SetCapture();
    ASSERT_EQ(hostChart->m_hWnd, ::GetCapture());
    tabs->ChangeTab(tab);
    Pump();
    EXPECT_EQ(tabs->GetTabWnd(tab), page_.GetActiveChart()) << tab;
    EXPECT_NE(hostChart->m_hWnd, ::GetCapture()) << tab;
  }
  // The first container opens on the named price levels; the price-volume table is its second tab.
  auto* first = dynamic_cast<CTabContainerWnd*>(page_.GetModule(5));
  ASSERT_NE(first, nullptr);
  RECT above, own;
  bidAsk->GetWindowRect(&above);
  first->GetWindowRect(&own);
  EXPECT_LE(above.bottom, own.top) << "the five levels leave the container its own place";
  EXPECT_NE(dynamic_cast<CTickHKModulePVHTableWnd1*>(first->GetTabWnd(1)), nullptr);
  auto* levels = dynamic_cast<CTickRSInfoHKModuleWnd*>(first->GetCurWnd());
  ASSERT_NE(levels, nullptr);
  EXPECT_TRUE(levels->IsWindowVisible());
  ASSERT_EQ(levels->GetItems().size(), 1u) << "no daily history: the reference price alone";
  EXPECT_EQ(levels->GetItems()[0].price, 380000);
  RECT area, bar = levels->GetButtonRect();
  levels->GetClientRect(&area);
  EXPECT_EQ(bar.left, area.right - 16);
  EXPECT_EQ(bar.right, area.right);
  {
    // The main frame's second full-screen mode puts the column 3 pixels past the right edge.
    struct FullScreen2 : pane_test::Host<> {
      CColorScheme* shared = nullptr;
      CColorScheme* GetColorScheme(CWnd*) override { return shared; }
      BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
    } fs2;
    fs2.shared = host_.GetColorScheme(nullptr);
    SetPaintHost(&fs2);
    const RECT hidden = levels->GetButtonRect();
    SetPaintHost(&host_);
    EXPECT_EQ(hidden.left, area.right + 3);
    EXPECT_EQ(hidden.right - hidden.left, 16);
    EXPECT_EQ(levels->GetButtonRect().left, area.right - 16) << "back in place with the mode left";
  }
  // A reload of the shown symbol is taken even when the pane did not mark it as its own; another
  // symbol's is not.
  struct {
    const char* symbol;
    size_t items;
  } const reloads[] = {{"0941.hk", 0}, {"0700.HK", 1}};
  for (const auto& r : reloads) {
    levels->ClearItems();
    char text[20] = {};
    std::strncpy(text, r.symbol, sizeof text - 1);
    levels->OnHalpDataNotify(HALPS_SUNRISE, reinterpret_cast<LPARAM>(text), FALSE);
    EXPECT_EQ(levels->GetItems().size(), r.items) << r.symbol;
  }
  ASSERT_TRUE(first->SelectTab(1));
  Pump();
  EXPECT_FALSE(levels->IsWindowVisible());
  EXPECT_TRUE(first->GetCurWnd()->IsWindowVisible());
  // The first container holds those two tabs only. The bid/ask table's module form is made by
  // its class name, as a module container makes its windows, and is the bid/ask table.
  {
    EXPECT_EQ(first->GetTabWnd(2), nullptr);
    EXPECT_EQ(first->GetTabWnd(3), nullptr);
    EXPECT_FALSE(first->SelectTab(2));
    CRuntimeClass* rc = CRuntimeClass::FromName("CTickBATableHKModuleWnd");
    ASSERT_NE(rc, nullptr);
    std::unique_ptr<CObject> made(rc->CreateObject());
    auto* table = dynamic_cast<CTickBATableHKModuleWnd*>(made.get());
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ("CTickBATableHKModuleWnd", table->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(table->IsKindOf(RUNTIME_CLASS(CTickBATableWnd)));
  }
  // The list tabs are the module forms, owned by the page.
  auto* derived = dynamic_cast<CTickHKModuleDerivedWnd*>(tabs->GetTabWnd(0));
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->GetOwnerWnd(), &page_);
  auto* compare = dynamic_cast<CTickHKModuleCompareWnd*>(tabs->GetTabWnd(1));
  ASSERT_NE(compare, nullptr);
  // Their grids leave the frame's top line showing.
  for (CTickSymbolListWnd* list : {static_cast<CTickSymbolListWnd*>(derived), static_cast<CTickSymbolListWnd*>(compare)}) {
    list->MoveWindow(0, 0, 300, 200);
    RECT grid;
    list->GetGrid().GetWindowRect(&grid);
    list->ScreenToClient(&grid);
    EXPECT_EQ(grid.top, 1);
    EXPECT_EQ(grid.bottom, 201);
  }

  // The 22 values: prices as the key formats them, the currency, the steps at the best prices.
  auto* values = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page_.GetModule(0));
  ASSERT_NE(values, nullptr);
  CString text;
  values->GetRowText(6, text);
  EXPECT_EQ(text, CString("380.000"));
  values->GetRowText(20, text);
  EXPECT_EQ(text, CString("TWD"));
  values->GetRowText(21, text);
  EXPECT_EQ(text, CString("--/--")) << "no best prices yet";
  values->GetRowText(12, text);
  EXPECT_EQ(text, CString("--")) << "no daily history";
  values->GetRowText(17, text);
  EXPECT_EQ(text, CString("20.000")) << "the reference over the earnings before the first deal";
  // The board lot is the symbol's lot size, in shares.
  EXPECT_EQ(values->GetRowText(19, text), 500);
  EXPECT_EQ(text, CString("500") + LoadResString(42151));
  // The turnover in the unit words of ten thousands and hundred millions.
  values->GetRowText(8, text);
  EXPECT_EQ(text, CString("--")) << "nothing dealt yet";

  // The symbol information: the notice's first two pieces.
  auto* info = dynamic_cast<CTickSymbolInfoWnd*>(page_.GetModule(1));
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->GetRecords().size(), 1u);
  EXPECT_EQ(info->GetRecords()[0].lines[0], CString("DIV HKD 4.50 FINAL"));
  EXPECT_EQ(info->GetRecords()[0].lines[1], CString("EX-DATE 2026-05-18"));
  info->RedrawNow();
  EXPECT_TRUE(info->GetRecords().empty()) << "blank until the next change";

  // The title bands: the fixed groups are absent here, so the candidates are the stock's
  // indices; a selection beyond them starts again at the first.
  CTickIndustryWnd band;
  band.SetOwnerPane(&page_);
  ASSERT_TRUE(band.EnsureCreated(&parent_, 1));
  band.MoveWindow(0, 0, 400, 24);
  band.OnSymbolChanged();
  EXPECT_EQ(band.GetCandidates(), (std::vector<std::string>{"HSI.hk"}));
  EXPECT_EQ(band.GetSelection(), 19);
  band.UpdateWindow();
  Pump();
  EXPECT_EQ(band.GetSelection(), 0);
  const std::vector<CString> line = band.GetLineTexts();
  ASSERT_EQ(line.size(), 4u);
  EXPECT_EQ(line[0], CString("HANG SENG"));
  EXPECT_EQ(line[3].Left(1) + line[3].Right(1), CString("()"));
  const auto items = band.GetMenuItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].first, CTickIndexWnd::kCmdFirst);
  band.DestroyWindow();

  // A changed queue reaches the window through the data notification.
  QuoteBrokerQueue q;
  q.bid = {{380000, 1, {2020}}};
  src_.Brokers(hk_, q);
  Pump();
  EXPECT_EQ(brokers->GetEntries(0), (std::vector<CString>{"2020"}));
  EXPECT_TRUE(brokers->GetEntries(1).empty());
}

}  // namespace

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"

namespace {

TEST_F(HKPageTest, TheNewsGridLeavesTheFrameVisible) {
  page_.GetTickModeData()->SetSymbolID("0700.hk", TRUE, TRUE);
  ASSERT_TRUE(page_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &parent_, 9676));
  page_.OnInitialUpdate();
  Pump();
  auto owned = std::make_unique<CTickNewsHKModuleWnd>();
  CTickNewsHKModuleWnd* news = owned.get();
  news->SetOwnerPane(&page_);
  ASSERT_TRUE(news->EnsureCreated(&page_, 40));
  news->MoveWindow(0, 0, 400, 300);
  news->ShowWindow(SW_SHOW);
  news->OnSymbolChanged();
  Pump();
  ASSERT_TRUE(news->m_hWnd && news->GetGrid() && news->GetGrid()->m_hWnd);
  RECT client, grid;
  news->GetClientRect(&client);
  news->GetGrid()->GetWindowRect(&grid);
  news->ScreenToClient(&grid);
  EXPECT_EQ(grid.left, 1);
  EXPECT_EQ(grid.top, 1);
  EXPECT_EQ(grid.bottom, client.bottom - 1);
  EXPECT_EQ(grid.right, client.right);
  // The columns fill one pixel less than the client width.
  CGridColumn marker, time, title;
  ASSERT_TRUE(news->GetGrid()->GetColumnInfo(0, &marker) && news->GetGrid()->GetColumnInfo(1, &time) &&
              news->GetGrid()->GetColumnInfo(2, &title));
  EXPECT_EQ((marker.rect.right - marker.rect.left) + (time.rect.right - time.rect.left) + (title.rect.right - title.rect.left),
            client.right - 1);
  news->DestroyWindow();
}

// The 22 values are worked out again for the exchange's new day and history of the own symbol,
// its reload, and its deals; another symbol or series leaves them.
TEST_F(HKPageTest, TheQuoteModulesRebuildAndRepaintOnTheirSymbolsNotices) {
  page_.GetTickModeData()->SetSymbolID("0700.hk", TRUE, TRUE);
  ASSERT_TRUE(page_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &parent_, 9676));
  page_.OnInitialUpdate();
  Pump();
  auto* values = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page_.GetModule(0));
  ASSERT_NE(values, nullptr);
  CStockKey* key = values->GetStockKey();
  ASSERT_NE(key, nullptr);
  struct Case {
    int kind;
    const char* symbol;
    int count;  // kinds 4 and 5: the series count; kind 6: the series
    int series;
    BOOL mine, rebuilds;
  } cases[] = {
      {HALPS_EXCHCHANGE, "", 0, 0, TRUE, TRUE},      {HALPS_EXCHCHANGE, "", 0, 0, FALSE, FALSE},
      {34, "", 0, 0, TRUE, TRUE},                    {8, "", 0, 0, FALSE, FALSE},
      {HALPS_SUNRISE, "0700.HK", 0, 0, FALSE, TRUE}, {HALPS_SUNRISE, "0941.hk", 0, 0, TRUE, FALSE},
      {HALPS_SYMBOLTICK, "0700.hk", 0, 0, FALSE, TRUE},  // no series named: everything changed
      {HALPS_SYMBOLTICK, "0700.hk", 1, 1, FALSE, TRUE},  {HALPS_TICKRESET, "0700.hk", 1, 9, TRUE, FALSE},
      {HALPS_SYMBOLTICK, "0941.hk", 1, 1, TRUE, FALSE},  {HALPS_SYMBOLTICKLISTCHANGE, "0700.hk", 1, 0, FALSE, TRUE},
      {HALPS_SYMBOLTICKLISTCHANGE, "0700.hk", 9, 0, TRUE, FALSE}, {HALPS_INFOCHANGE, "", 0, 0, TRUE, FALSE},
  };
  for (const Case& c : cases) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol(c.symbol);
    if (c.kind == HALPS_SYMBOLTICKLISTCHANGE) {
      rec.SetInt16(20, static_cast<int16_t>(c.count));
    } else {
      rec.SetInt32(20, c.count);
      rec.SetInt16(24, static_cast<int16_t>(c.series));
    }
    EXPECT_EQ(CTickQuoteHKModule_1Wnd::NotifyRebuilds(key, c.kind, reinterpret_cast<LPARAM>(&rec), c.mine), c.rebuilds)
        << c.kind << " " << c.symbol << " " << c.count;
  }
  // The ratio module of a Hong Kong stock repaints on the symbol's reload and on a change of its
  // deal or broker list, not on each deal notice.
  ASSERT_EQ(key->GetSymbolType(), 16);
  const Case ratio[] = {
      {HALPS_SUNRISE, "0700.hk", 0, 0, FALSE, TRUE},      {HALPS_SUNRISE, "0941.hk", 0, 0, TRUE, FALSE},
      {HALPS_SYMBOLTICK, "0700.hk", 1, 1, TRUE, FALSE},   {HALPS_TICKRESET, "0700.hk", 0, 0, TRUE, FALSE},
      {HALPS_SYMBOLTICKLISTCHANGE, "0700.hk", 1, 0, FALSE, TRUE}, {HALPS_SYMBOLTICKLISTCHANGE, "0700.hk", 9, 0, FALSE, TRUE},
      {HALPS_SYMBOLTICKLISTCHANGE, "0700.hk", 3, 0, TRUE, FALSE}, {HALPS_EXCHCHANGE, "", 0, 0, TRUE, FALSE},
  };
  for (const Case& c : ratio) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol(c.symbol);
    if (c.kind == HALPS_SYMBOLTICKLISTCHANGE) {
      rec.SetInt16(20, static_cast<int16_t>(c.count));
    } else {
      rec.SetInt32(20, c.count);
      rec.SetInt16(24, static_cast<int16_t>(c.series));
    }
    EXPECT_EQ(CTickQuoteHKModuleWnd::NotifyRepaints(key, c.kind, reinterpret_cast<LPARAM>(&rec), c.mine), c.rebuilds)
        << c.kind << " " << c.symbol << " " << c.count;
  }
  // It is a form of the quote table, and a deal notice refills its values without a repaint.
  CTickChildWnd* ratioWnd = page_.GetModule(3);
  ASSERT_NE(ratioWnd, nullptr);
  EXPECT_TRUE(ratioWnd->IsKindOf(RUNTIME_CLASS(CTickQuoteWnd)));
  HalpNotifyRecord deal;
  deal.Clear();
  deal.SetSymbol("0700.hk");
  deal.SetInt32(20, 1);
  deal.SetInt16(24, 1);
  EXPECT_EQ(CTickQuoteHKModuleWnd::NotifyEffects(key, HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(&deal), TRUE),
            CTickQuoteHKModuleWnd::kRefill);
}

// A queue notice repaints the broker queue only when the queue decodes again; once the market
// serves no queue the window stays as it was drawn.
TEST_F(HKPageTest, TheBrokerQueueRepaintsOnlyForAQueueThatDecodes) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* brokers = dynamic_cast<CTickHKBrokerWnd*>(page_.GetModule(7));
  ASSERT_TRUE(brokers && brokers->m_hWnd);
  HalpNotifyRecord notice;
  notice.Clear();
  notice.SetSymbol("0700.hk");
  auto repaints = [&](int kind) {
    brokers->UpdateWindow();
    brokers->OnHalpDataNotify(static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(&notice), TRUE);
    return brokers->GetUpdateRect(nullptr, FALSE) != FALSE;
  };
  for (int kind : {4, 5, 6}) EXPECT_TRUE(repaints(kind)) << kind;
  src_.DropBrokers(hk_);
  Pump();
  for (int kind : {4, 5, 6}) EXPECT_FALSE(repaints(kind)) << kind;
  EXPECT_TRUE(brokers->GetEntries(0).empty());
}

// The queue's picture carries the scroll bar at its place while the brokers overflow the rows,
// and nothing there while they all fit.
TEST_F(HKPageTest, TheBrokerQueuesPictureShowsItsScrollBarOnlyWhileTheRowsOverflow) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* brokers = dynamic_cast<CTickHKBrokerWnd*>(page_.GetModule(7));
  ASSERT_TRUE(brokers && brokers->m_hWnd);
  brokers->SetMode(CTickHKBrokerWnd::kList);
  ASSERT_EQ(4u, brokers->GetEntries(0).size());
  const COLORREF back = brokers->GetColorScheme()->GetColor(20);
  auto barColumn = [&](int height) {
    brokers->MoveWindow(0, 0, 300, height);
    Pump();
    RECT c;
    brokers->GetClientRect(&c);
    CClientDC screen(brokers);
    CDC mem;
    CBitmap bmp;
    if (!mem.CreateCompatibleDC(&screen) || !bmp.CreateCompatibleBitmap(&screen, c.right, c.bottom)) return -1;
    CBitmap* old = mem.SelectObject(&bmp);
    brokers->DrawBackground(&mem, 1);
    int painted = 0;
    // Below the menu button's column.
    for (LONG y = 24; y < c.bottom - 2; ++y) painted += mem.GetPixel(c.right - 9, y) != back;
    mem.SelectObject(old);
    return painted;
  };
  CClientDC dc(brokers);
  const int text = brokers->GetFontHeight(&dc, 0, FALSE, FALSE), digit = brokers->GetFontHeight(&dc, 1, FALSE, FALSE);
  ASSERT_GT(digit, 0);
  EXPECT_GT(barColumn(24 + text + 2 * digit + 1), 0) << "two rows for four brokers";
  EXPECT_TRUE(brokers->IsScrollNeeded());
  EXPECT_EQ(0, barColumn(24 + text + 10 * digit + 1)) << "every broker in view";
  EXPECT_FALSE(brokers->IsScrollNeeded());
}

// The ratio module shows field 80's text as it stands on the right and its complement to 100 on
// the left; before the symbol's first deal both stay empty.
TEST_F(HKPageTest, TheRatioModuleShowsTheAskShareAndItsComplement) {
  page_.GetTickModeData()->SetSymbolID("0700.hk", TRUE, TRUE);
  ASSERT_TRUE(page_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &parent_, 9676));
  page_.OnInitialUpdate();
  Pump();
  auto* ratio = dynamic_cast<CTickQuoteHKModuleWnd*>(page_.GetModule(3));
  ASSERT_TRUE(ratio && ratio->m_hWnd);
  ratio->Invalidate();
  ratio->UpdateWindow();
  EXPECT_EQ(ratio->GetLeftText(), CString(""));
  EXPECT_EQ(ratio->GetRightText(), CString(""));
  src_.Deal(hk_, 34200, 380000, 600, QUOTE_SIDE_ASK);
  src_.Deal(hk_, 34260, 379800, 400, QUOTE_SIDE_BID);
  Pump();
  ratio->Invalidate();
  ratio->UpdateWindow();
  CString f80;
  ratio->GetStockKey()->GetFieldString(80, f80);
  ASSERT_EQ(f80, CString("60.00"));
  EXPECT_EQ(ratio->GetRightText(), f80) << "the field's text, nothing added";
  EXPECT_EQ(ratio->GetLeftText(), CString("40.00"));
  EXPECT_EQ(ratio->GetLabelText(0), CString("Bid side"));
  EXPECT_EQ(ratio->GetLabelText(1), CString("Ask side"));
}

// The history keeps the containers' tabs; a page given that text opens on them, and texts
// that name no entry leave the containers on their first tab.
TEST_F(HKPageTest, TheTabContainersOpenOnTheTabsTheHistoryKept) {
  struct Case {
    const char* state;
    int first, second;
  } cases[] = {{"1;8,2#", 0, 2}, {"2;5,1#8,3#", 1, 3}, {"0;8,2#", 0, 0}, {"1;8,2", 0, 0}, {"", 0, 0}};
  for (const Case& c : cases) {
    CHKPageWnd page;
    page.GetTickModeData()->SetSymbolID("0700.hk", TRUE, TRUE);
    page.RestoreTabState(c.state);
    ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &parent_, 9677));
    page.OnInitialUpdate();
    Pump();
    auto* first = dynamic_cast<CTabContainerWnd*>(page.GetModule(5));
    auto* second = dynamic_cast<CTabContainerWnd*>(page.GetModule(8));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetCurTab(), c.first) << c.state;
    EXPECT_EQ(second->GetCurTab(), c.second) << c.state;
    CString expected;
    expected.Format("2;5,%d#8,%d#", c.first, c.second);
    EXPECT_EQ(page.GetTabState(), expected) << c.state;
    page.DestroyWindow();
  }
}

// The averages close the daily history's newest days; before the history holds the trade date,
// today counts with its latest price.
TEST_F(HKPageTest, TheDayAveragesCountTodayUntilTheHistoryHoldsIt) {
  std::vector<QuoteDBRecord> days;
  for (int d = 0; d < 10; ++d) days.push_back({20250224 + d, {std::to_string(370 + d)}});
  src_.DBRecords(hk_, 16, days);
  page_.GetTickModeData()->SetSymbolID("0700.hk", TRUE, TRUE);
  ASSERT_TRUE(page_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 800), &parent_, 9676));
  page_.OnInitialUpdate();
  Pump();
  CStockKey* key = page_.GetStockKey();
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(CTickQuoteHKModule_1Wnd::DayAverage(key, 10), CString("374.500")) << "no deal today: the ten days";
  EXPECT_EQ(CTickQuoteHKModule_1Wnd::DayAverage(key, 20), CString("--")) << "fewer days than asked";
  src_.Deal(hk_, 34200, 390000, 100);
  Pump();
  key->UpdateQuote();
  EXPECT_EQ(CTickQuoteHKModule_1Wnd::DayAverage(key, 10), CString("376.500")) << "today's 390 and the nine newest days";
  days.push_back({20250310, {"400"}});
  src_.DBRecords(hk_, 16, days);
  EXPECT_EQ(CTickQuoteHKModule_1Wnd::DayAverage(key, 10), CString("377.500")) << "the history's own close of today";
  EXPECT_EQ(CTickQuoteHKModule_1Wnd::DayAverage(key, 0), CString("--"));
}

// A view of its own starts at the default size; the font commands size its page's text.
TEST_F(HKPageTest, TheFontCommandsSizeAFreeViewsPage) {
  auto* view = new CHKModuleViewWnd;  // a child view deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent_, 9003));
  view->GetPage().GetTickModeData()->SetFontSize(20);
  view->OnInitialUpdate();
  Pump();
  const int size = view->GetPage().GetTickModeData()->GetFontSize();
  EXPECT_EQ(size, GetDefaultFontSize());
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_GT(view->GetPage().GetTickModeData()->GetFontSize(), size);
  view->SendMessage(WM_COMMAND, 6106, 0);
  EXPECT_EQ(view->GetPage().GetTickModeData()->GetFontSize(), size);
  view->DestroyWindow();
}

// A desktop frame that records what goes into its symbol box.
class CEntryDesktop : public CFrameWnd, public IDesktopFrame {
 public:
  int GetActiveDesktopID() const override { return 0; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  void StartSymbolEntryText(const CString& text, BOOL focus, int box, int, int) override {
    entries.push_back(std::string(text.GetString()) + (focus ? "/focus" : "") + "/" + std::to_string(box));
  }
  BOOL ApplySymbolToCurrentView(const CString& symbol) override {
    entries.push_back(std::string(symbol.GetString()) + "/view");
    return TRUE;
  }
  std::vector<std::string> entries;
};

// A click on the title's name of a view that is a document's own puts the symbol into the main
// frame's symbol box; a click beside it does not.
TEST_F(HKPageTest, TheTitleNameHandsTheSymbolToTheSymbolBox) {
  auto* frame = new CEntryDesktop;  // a frame deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 700)));
  auto* view = new CHKModuleViewWnd;
  view->GetPage().GetTickModeData()->SetSymbolID("0700.hk", TRUE, TRUE);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), frame, 9003));
  view->OnInitialUpdate();
  Pump();
  EXPECT_EQ(HandOverPane(&view->GetPage()), nullptr) << "no tick pane holds the view";
  const RECT name = view->GetTitleNameRect();
  ASSERT_LT(name.left, name.right);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(name.right + 40, (name.top + name.bottom) / 2));
  EXPECT_TRUE(frame->entries.empty());
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((name.left + name.right) / 2, (name.top + name.bottom) / 2));
  EXPECT_EQ(frame->entries, (std::vector<std::string>{"0700.hk/0"}));
  // Handed over applied, the current view takes the symbol too.
  HandOverSymbol(&view->GetPage(), "0005.hk", TRUE);
  EXPECT_EQ(frame->entries, (std::vector<std::string>{"0700.hk/0", "0005.hk/0", "0005.hk/view"}));
  // The frame's data inspector reaches the chart the page shows.
  auto* tabs = dynamic_cast<CTabContainerWnd*>(view->GetPage().GetModule(8));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  view->GetPage().SetActiveChartWnd(nullptr);
  EXPECT_TRUE(view->OnToolCommand(6244));
  EXPECT_EQ(view->GetPage().GetActiveChart(), tabs->GetCurWnd());
  EXPECT_FALSE(view->OnToolCommand(6232));
  // A right click beside the name of a view that is a document's own shows no menu.
  CPoint at, click(name.right + 40, (name.top + name.bottom) / 2);
  view->ClientToScreen(&click);
  CMenu menu;
  EXPECT_EQ(view->BuildContextMenu(click, menu, &at), nullptr);
  view->DestroyWindow();
  frame->DestroyWindow();
}

TEST_F(HKPageTest, QuoteStatusBadgesForCodesTenToTwelve) {
  CString label, text;
  COLORREF a = 0, b = 0, c = 1;
  struct Case {
    int code;
    BOOL shown;
    int first, second;
  } cases[] = {{10, TRUE, 613, 614}, {11, TRUE, 615, 616}, {12, TRUE, 617, 618}, {13, FALSE, 0, 0}};
  for (const Case& k : cases) {
    EXPECT_EQ(GetQuoteStatusBadge(k.code, label, a, b, &host_.scheme), k.shown) << k.code;
    EXPECT_EQ(GetQuoteStatusTip(k.code, text), k.shown) << k.code;
    EXPECT_EQ(GetQuoteStatusNotice(k.code, text, c, &host_.scheme), k.shown) << k.code;
    EXPECT_EQ(c, host_.scheme.GetColor(548)) << "the notice's colour even without a text";
    if (k.shown) {
      EXPECT_FALSE(label.IsEmpty());
      EXPECT_EQ(a, host_.scheme.GetColor(k.first));
      EXPECT_EQ(b, host_.scheme.GetColor(k.second));
    }
  }
  EXPECT_FALSE(GetQuoteStatusBadge(10, label, a, b, nullptr));
  EXPECT_FALSE(GetQuoteStatusNotice(10, text, c, nullptr));
  EXPECT_TRUE(GetQuoteStatusTip(10, text)) << "the tooltip needs no scheme";
}

}  // namespace

TEST_F(HKPageTest, TheIntradayChartIsTheToolSurfaceAndFeedsTheInspector) {
  // Morning deals from 09:30 on, one a minute.
  for (int i = 0; i < 60; ++i) src_.Deal(hk_, 34200 + i * 60, 380000 + (i % 7) * 200, 100 + i);
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* tabs = dynamic_cast<CTabContainerWnd*>(page_.GetModule(8));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(tabs->GetCurWnd());
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(page_.GetChartWnd(), chart) << "the page's tools act on its intraday chart";
  EXPECT_EQ(chart->GetPaneKindMask(), 0x1001);
  CString name;
  EXPECT_TRUE(chart->GetAreaName(1, &name));
  EXPECT_EQ(name, CString("2"));
  EXPECT_FALSE(chart->GetAreaName(2, &name));
  EXPECT_EQ(chart->FindAreaByName("3", TRUE), 0);
  EXPECT_EQ(chart->FindAreaByName("2", TRUE), 1);

  CToolAreaInfo price, volume;
  ASSERT_TRUE(chart->GetAreaInfo(0, &price));
  ASSERT_TRUE(chart->GetAreaInfo(1, &volume));
  const POINT inPrice{(price.rect.left + price.rect.right) / 2, (price.rect.top + price.rect.bottom) / 2};
  const POINT inVolume{inPrice.x, (volume.rect.top + volume.rect.bottom) / 2};
  const POINT above{inPrice.x, price.rect.top - 3};
  EXPECT_EQ(chart->HitTestArea(&inPrice, nullptr, FALSE), 0);
  EXPECT_EQ(chart->HitTestArea(&inVolume, nullptr, FALSE), 1);
  EXPECT_EQ(chart->HitTestArea(&above, nullptr, TRUE), 0) << "above the plot with the outside flag";
  EXPECT_EQ(chart->HitTestArea(&above, nullptr, FALSE), -1);
  {
    // Outside the main frame's current view the chart is no tool surface.
    struct NoView : pane_test::Host<> {
      BOOL HasCurrentHostedView(CWnd*) override { return FALSE; }
    } noView;
    SetPaintHost(&noView);
    std::vector<CTickInspectRow> none;
    EXPECT_EQ(chart->GetInspectorLines(POINT{1, 1}, &none), 0);
    SetPaintHost(&host_);
  }

  // A point right of the deals takes the newest deal.
  const int newest = page_.GetStockKey()->GetTickCurrentIndex(1) - 1;
  ASSERT_GE(newest, 0);
  CToolChartPos pos;
  const POINT right{price.rect.right - 2, inPrice.y};
  EXPECT_TRUE(chart->PointToAnchor(0, &right, &pos));
  EXPECT_EQ(pos.nBar, newest);
  POINT back{};
  EXPECT_TRUE(chart->AnchorToPoint(0, pos, &back));
  EXPECT_NEAR(back.y, right.y, 1) << "the anchor's price maps back to its height";

  // Nine lines outside the areas, ten inside (no compare symbols shown).
  page_.GetTickModeData()->SetShowBenchmark(FALSE);
  std::vector<CTickInspectRow> rows;
  const POINT outside{1, 1};
  EXPECT_EQ(chart->GetInspectorLines(outside, &rows), 9);
  EXPECT_EQ(rows[1].value, CString("--:--:--"));
  EXPECT_EQ(chart->GetInspectorLines(right, &rows), 10);
  CString name0;
  page_.GetStockKey()->GetName(name0);
  EXPECT_EQ(rows[0].value, name0);
  EXPECT_NE(rows[2].value, CString("--")) << "the newest deal's price";

  // The K-line tab is the page's chart while it shows; its owner for the tools is the page.
  ASSERT_TRUE(tabs->SelectTab(3));
  Pump();
  auto* kline = dynamic_cast<CTickKHKModuleWnd*>(tabs->GetCurWnd());
  ASSERT_NE(kline, nullptr);
  EXPECT_EQ(page_.GetChartWnd(), kline);
  EXPECT_EQ(kline->GetOwnerWnd(), &page_);
  EXPECT_EQ(kline->GetPaneKindMask() & 0x2000, 0) << "no drawn lines on the module";
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  EXPECT_EQ(page_.GetChartWnd(), chart) << "the intraday chart again once the K-line tab hides";
}

// With the data inspector chosen, a click in a chart of the page binds the inspector there and
// makes it the page's chart; a click in the K-line module then takes the inspector from the
// intraday chart.
TEST_F(HKPageTest, AClickInAChartTakesTheInspectorToIt) {
  for (int i = 0; i < 60; ++i) src_.Deal(hk_, 34200 + i * 60, 380000 + (i % 7) * 200, 100 + i);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* tabs = dynamic_cast<CTabContainerWnd*>(page_.GetModule(8));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(tabs->GetCurWnd());
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(tools.SelectTool(kToolInspector));
  tools.ReleaseWnd(chart);
  auto middle = [](CWnd* w) {
    CRect rc;
    w->GetClientRect(&rc);
    return MAKELPARAM(rc.Width() / 2, rc.Height() / 2);
  };
  chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle(chart));
  chart->SendMessage(WM_LBUTTONUP, 0, middle(chart));
  EXPECT_EQ(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd()) << "the inspector works on the clicked chart";
  EXPECT_TRUE(tools.IsInspectorSelected());
  EXPECT_EQ(page_.GetChartWnd(), chart);

  ASSERT_TRUE(tabs->SelectTab(3));
  Pump();
  auto* kline = dynamic_cast<CTickKHKModuleWnd*>(tabs->GetCurWnd());
  ASSERT_NE(kline, nullptr);
  page_.SetActiveChartWnd(chart);
  kline->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle(kline));
  kline->SendMessage(WM_LBUTTONUP, 0, middle(kline));
  EXPECT_EQ(page_.GetChartWnd(), kline);
  EXPECT_FALSE(tools.IsCurrentToolBoundTo(chart)) << "the intraday chart lets go of the inspector";
  EXPECT_EQ(static_cast<CToolPaneBase*>(kline), tools.GetBoundWnd());
}

// The arrow keys step an anchor: by deals along the price area (held at the newest deal, where
// the chart then follows the new deals), by whole minutes along the volume area, by price ticks
// up and down; an anchor of another day is not found again.
TEST_F(HKPageTest, TheIntradayChartStepsAnchorsByDealsMinutesAndPriceTicks) {
  for (int i = 0; i < 30; ++i) src_.Deal(hk_, 34200 + i * 30, 380000 + (i % 5) * 200, 100 + i);
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  auto* tabs = dynamic_cast<CTabContainerWnd*>(page_.GetModule(8));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  auto* chart = dynamic_cast<CTickChartHKModuleWnd*>(tabs->GetCurWnd());
  ASSERT_NE(chart, nullptr);
  CStockKey* key = page_.GetStockKey();
  const int newest = key->GetTickCurrentIndex(1) - 1;
  ASSERT_GE(newest, 10);

  CToolChartPos at, out;
  at.nBar = at.nTime = newest - 2;
  at.dValue = key->GetTickField(1, newest - 2, 48);
  chart->SetFollowLastBar(FALSE);
  EXPECT_TRUE(chart->StepAnchor(0, &at, &out, 5, 0));
  EXPECT_EQ(out.nTime, newest) << "held at the newest deal";
  EXPECT_EQ(out.dValue, key->GetTickField(1, newest, 48)) << "the deal's price";
  EXPECT_TRUE(chart->IsFollowingLastBar());
  EXPECT_EQ(out.nDate, key->GetTradingDate()) << "the anchor's date is the quote's trading date";
  EXPECT_FALSE(chart->StepAnchor(0, &out, &out, 1, 0)) << "nothing beyond the newest deal";
  EXPECT_TRUE(chart->StepAnchor(0, &out, &out, -1, 0));
  EXPECT_EQ(out.nTime, newest - 1);
  EXPECT_FALSE(chart->IsFollowingLastBar());

  // Two deals a minute: one step along the volume area passes the deal of the same minute.
  CToolChartPos vol;
  vol.nBar = vol.nTime = 4;  // 09:32:00
  vol.dValue = 0;
  ASSERT_TRUE(chart->StepAnchor(1, &vol, &out, 1, 0));
  EXPECT_EQ(out.nTime, 6) << "the next minute's first deal";

  // One price tick up from a deal's price; the y moves up with it.
  CToolChartPos price;
  price.nBar = price.nTime = 0;
  price.dValue = 380400;
  ASSERT_TRUE(chart->StepAnchor(0, &price, &out, 0, -1));
  EXPECT_GT(out.dValue, price.dValue);
  POINT p0{}, p1{};
  chart->AnchorToPoint(0, price, &p0);
  chart->AnchorToPoint(0, out, &p1);
  EXPECT_LT(p1.y, p0.y);
  // Two steps from a price on the ticks: the first stays on it, the second is one whole tick.
  CToolChartPos onTick = price;
  onTick.dValue = key->FindUpperPrice(380400);
  ASSERT_TRUE(chart->StepAnchor(0, &onTick, &out, 0, -2));
  EXPECT_NEAR(out.dValue, key->FindUpperPrice(static_cast<int>(onTick.dValue)), 1.0);
  ASSERT_TRUE(chart->StepAnchor(0, &onTick, &out, 0, 2));
  EXPECT_NEAR(out.dValue, key->FindLowerPrice(static_cast<int>(onTick.dValue)), 1.0);

  BOOL inRange = TRUE;
  CToolChartPos found;
  EXPECT_TRUE(chart->ResolveAnchor(0, 0, chart->GetTradingDate(), newest + 40, 380000, &found, &inRange));
  EXPECT_FALSE(inRange) << "an index past the deals";
  EXPECT_EQ(found.nTime, newest);
  EXPECT_TRUE(chart->HasBarAt(&found));
  found = CToolChartPos();
  EXPECT_TRUE(chart->ResolveAnchor(0, 0, chart->GetTradingDate() - 1, 3, 380000, &found, &inRange));
  EXPECT_FALSE(inRange) << "another day's anchor";
}

namespace {
class HostPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};
}  // namespace

// The host window makes its Hong Kong view once, on the first show, with the pane's symbol; a
// symbol change before that only takes the symbol; hiding and showing keep the one view.
TEST_F(HKPageTest, TheHostWindowMakesItsViewOnceWithThePanesSymbol) {
  auto* heap = new HostPane;  // a pane deletes itself with its window
  HostPane& pane = *heap;
  pane.settings.SetFontSize(12);
  pane.settings.SetLayout(1);
  pane.settings.SetSymbolID("0700.hk", TRUE, FALSE);
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &parent_, 9001));
  pane.OnInitialUpdate();
  Pump();
  ASSERT_NE(nullptr, pane.GetStockKey());
  CTickHKWnd host;
  host.SetOwnerPane(&pane);
  ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &pane, 9002));
  host.OnSymbolChanged();
  EXPECT_FALSE(host.IsViewCreated()) << "the view waits for the first show";
  host.OnShowChanged(TRUE);
  Pump();
  ASSERT_TRUE(host.IsViewCreated());
  CHKModuleViewWnd* view = host.GetHostedView();
  ASSERT_TRUE(view && view->GetSafeHwnd());
  EXPECT_EQ(static_cast<CStockAttr*>(pane.GetStockKey()), host.GetShownAttr());
  // A pane outside its page's active frame leaves the keyboard where it is.
  view->SetFocus();
  host.RefreshSymbol();
  EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(view));
  CString shown;
  view->GetPage().GetTickModeData()->GetSymbolID(&shown);
  EXPECT_EQ(CString("0700.hk"), shown);
  EXPECT_EQ(view->GetPage().GetTickModeData()->GetFontSize(), 12) << "the page writes as the pane does";
  pane.settings.SetFontSize(14);
  host.OnSettingsChanged();
  EXPECT_EQ(view->GetPage().GetTickModeData()->GetFontSize(), 14);
  RECT client, placed;
  host.GetClientRect(&client);
  view->GetWindowRect(&placed);
  host.ScreenToClient(&placed);
  EXPECT_EQ(client.right, placed.right) << "the view fills the window";
  // A module of the page inside the view inside this window is hosted by the outer pane.
  auto* module = dynamic_cast<CTickChildWnd*>(view->GetPage().GetModule(0));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(CTickNoToolChildWnd::FindHostingTickPane(module), static_cast<CTickPaneWnd*>(&pane));
  EXPECT_EQ(view->SendMessage(0x603, 13, 1), 1) << "the tools' hand-over is answered and ends here";
  EXPECT_EQ(view->SendMessage(0x604, 0, 0), 0);
  // The symbol's name takes the pointer's hover; the rest of the strip does not.
  const RECT name = view->GetTitleNameRect();
  ASSERT_LT(name.left, name.right);
  const LPARAM over = MAKELPARAM((name.left + name.right) / 2, (name.top + name.bottom) / 2);
  const LPARAM beside = MAKELPARAM(name.right + 40, (name.top + name.bottom) / 2);
  view->SendMessage(WM_MOUSEMOVE, 0, over);
  EXPECT_TRUE(view->IsHoveringName());
  view->SendMessage(WM_MOUSEMOVE, 0, beside);
  EXPECT_FALSE(view->IsHoveringName());
  view->SendMessage(WM_MOUSEMOVE, 0, over);
  view->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(view->IsHoveringName());
  // Beside the name the pane's own menu shows where the click was.
  {
    CPoint at, click(name.right + 40, (name.top + name.bottom) / 2);
    view->ClientToScreen(&click);
    CMenu menu;
    CMenu* shown = view->BuildContextMenu(click, menu, &at);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(at, click);
    EXPECT_GT(shown->GetMenuItemCount(), 0u);
  }
  // Printing draws the title's name and the page's modules where they stand.
  {
    RECT area;
    view->GetClientRect(&area);
    CClientDC screen(view);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, area.right, area.bottom));
    CBitmap* old = mem.SelectObject(&bmp);
    const COLORREF blank = RGB(1, 2, 3);
    mem.FillSolidRect(&area, blank);
    view->DrawInto(&mem, 1);
    const RECT strip = view->GetTitleRect();
    EXPECT_NE(mem.GetPixel(strip.right - 2, strip.top + 1), blank) << "the title strip";
    RECT module;
    view->GetPage().GetModule(9)->GetWindowRect(&module);
    view->ScreenToClient(&module);
    EXPECT_NE(mem.GetPixel((module.left + module.right) / 2, module.bottom - 2), blank) << "the news module along the bottom";
    mem.SelectObject(old);
  }
  // Inside the pane the page's font stays the pane's.
  view->SendMessage(WM_COMMAND, 6105, 0);
  EXPECT_EQ(view->GetPage().GetTickModeData()->GetFontSize(), 14);
  // The symbol's own page opens in mode 1 (6477) or 0 (6478).
  struct PageHost : ICommonHost {
    std::vector<std::pair<CString, int>> opened;
    BOOL OpenSymbolPage(CMainFrame*, LPCSTR symbol, int mode, int) override {
      opened.emplace_back(symbol, mode);
      return TRUE;
    }
  } pages;
  SetCommonHost(&pages);
  view->SendMessage(WM_COMMAND, 6477, 0);
  view->SendMessage(WM_COMMAND, 6478, 0);
  SetCommonHost(nullptr);
  EXPECT_EQ(pages.opened, (std::vector<std::pair<CString, int>>{{"0700.hk", 1}, {"0700.hk", 0}}));
  host.OnShowChanged(FALSE);
  EXPECT_EQ(nullptr, host.GetShownAttr());
  host.OnShowChanged(TRUE);
  EXPECT_EQ(view, host.GetHostedView()) << "made once";
  host.DestroyWindow();
  pane.DestroyWindow();
}

// The host shown and hidden takes the page's chart with it when that is the pane's chart: the
// tools bind to it on show and let go of it on hide; another chart of the pane is left alone.
TEST_F(HKPageTest, TheHostHandsThePagesChartToTheToolsAsItShowsAndHides) {
  for (int i = 0; i < 30; ++i) src_.Deal(hk_, 34200 + i * 60, 380000 + (i % 7) * 200, 100 + i);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  auto* heap = new HostPane;
  HostPane& pane = *heap;
  pane.settings.SetFontSize(12);
  pane.settings.SetLayout(1);
  pane.settings.SetSymbolID("0700.hk", TRUE, FALSE);
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &parent_, 9001));
  pane.OnInitialUpdate();
  Pump();
  CTickHKWnd host;
  host.SetOwnerPane(&pane);
  ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &pane, 9002));
  host.OnShowChanged(TRUE);
  Pump();
  ASSERT_TRUE(host.GetHostedView() && host.GetHostedView()->GetPageWnd());
  // The page opens on the derivatives list: its intraday chart is the second container's tab 2.
  auto* tabs = dynamic_cast<CTabContainerWnd*>(host.GetHostedView()->GetPage().GetModule(8));
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(tabs->SelectTab(2));
  Pump();
  CTickChildWnd* chart = host.GetHostedView()->GetPage().GetChartWnd();
  ASSERT_NE(nullptr, chart);
  pane.SetActiveChartWnd(chart);
  ASSERT_EQ(chart, pane.GetChartWnd());
  host.ShowWindow(SW_HIDE);
  EXPECT_NE(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd()) << "hidden, the tools let go";
  host.ShowWindow(SW_SHOW);
  EXPECT_EQ(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd()) << "shown, the tools bind";
  // The drawing-tool broadcast changes nothing and repaints nothing; a click in a data window of
  // the page lets go of the tool on the hosting pane's chart.
  CWnd* values = host.GetHostedView()->GetPage().GetModule(0);
  ASSERT_TRUE(values && values->m_hWnd);
  values->UpdateWindow();
  EXPECT_EQ(0, values->SendMessage(0x607, 1, 0));
  EXPECT_FALSE(values->GetUpdateRect(nullptr, FALSE));
  EXPECT_EQ(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd());
  // The index band of the title strip takes a click as any plain window: the tool stays.
  CWnd* band = host.GetHostedView()->GetDlgItem(1);
  ASSERT_TRUE(band && dynamic_cast<CTickIndexWnd*>(band));
  band->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 5));
  EXPECT_EQ(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd());
  values->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_NE(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd()) << "a click lets go of the tool";
  // Over every module the pointer is the plain arrow.
  for (int i = 0; i < 10; ++i) {
    CWnd* m = host.GetHostedView()->GetPage().GetModule(i);
    ASSERT_TRUE(m && m->m_hWnd) << i;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    m->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << i;
  }
  // Not the pane's chart: nothing changes.
  pane.SetActiveChartWnd(nullptr);
  tools.ReleaseWnd(chart);
  host.ShowWindow(SW_HIDE);
  host.ShowWindow(SW_SHOW);
  EXPECT_NE(static_cast<CToolPaneBase*>(chart), tools.GetBoundWnd());
  host.DestroyWindow();
  pane.DestroyWindow();
}

// The host prints its page only while its pane stands in a page view (page view, split, frame,
// pane), and the modules find the page view's parent through it; elsewhere both give nothing.
TEST_F(HKPageTest, TheHostPrintsAndNamesItsViewsParentOnlyInsideAPageView) {
  struct ModelHost : IPageViewHost {
    CPageDocData model;
    CPageDocData* GetPageDocData() override { return &model; }
  } pages;
  CPageViewWnd page;
  page.SetHost(&pages);
  ASSERT_TRUE(page.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &parent_, 9000));
  CWnd split, frame;
  ASSERT_TRUE(split.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &page, 9003));
  ASSERT_TRUE(frame.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &split, 9004));
  auto* heap = new HostPane;
  HostPane& pane = *heap;
  pane.settings.SetLayout(1);
  pane.settings.SetSymbolID("0700.hk", TRUE, FALSE);
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 700), &frame, 9001));
  pane.OnInitialUpdate();
  Pump();
  CTickHKWnd host;
  host.SetOwnerPane(&pane);
  ASSERT_TRUE(host.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &pane, 9002));
  host.OnShowChanged(TRUE);
  Pump();
  ASSERT_TRUE(host.GetHostedView() && host.GetHostedView()->GetPageWnd());
  ASSERT_NE(nullptr, host.GetColorScheme());
  EXPECT_EQ(static_cast<CWnd*>(&page), host.GetHostView());
  EXPECT_EQ(static_cast<CWnd*>(&parent_), CTickHKWnd::GetHostViewParent(&host));
  EXPECT_EQ(nullptr, CTickHKWnd::GetHostViewParent(&pane)) << "only the host window answers";
  RECT area;
  host.GetClientRect(&area);
  CClientDC screen(&host);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, area.right, area.bottom));
  CBitmap* old = mem.SelectObject(&bmp);
  const COLORREF blank = RGB(1, 2, 3);
  const RECT strip = host.GetHostedView()->GetTitleRect();
  mem.FillSolidRect(&area, blank);
  host.DrawBackground(&mem, 1);
  EXPECT_NE(mem.GetPixel(strip.right - 2, strip.top + 1), blank) << "inside a page view the page prints";
  // The split moved out of the page view: the frame's grandparent is no page view any more.
  split.SetParent(&parent_);
  EXPECT_EQ(nullptr, CTickHKWnd::GetHostViewParent(&host));
  mem.FillSolidRect(&area, blank);
  host.DrawBackground(&mem, 1);
  EXPECT_EQ(mem.GetPixel(strip.right - 2, strip.top + 1), blank) << "outside a page view nothing prints";
  mem.SelectObject(old);
  host.DestroyWindow();
  pane.DestroyWindow();
}

// Space and Backspace step no sub-window on the Hong Kong page: the keys go on to the pane's
// own handling.
TEST(HKPageKeys, SpaceAndBackspaceStepNothing) {
  CHKPageWnd page;
  for (UINT key : {UINT{VK_SPACE}, UINT{VK_BACK}}) EXPECT_FALSE(page.HandlePaneKey(key, FALSE)) << key;
}
