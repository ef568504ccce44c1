// The tick pane's news list: the date ranges of the live news and the history, and the window
// made from its kind listing the symbol's headlines of a fixture market, newest first, opening
// one in the frame's article window.
#include "miratholm/tick/child/CTickNewsWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/panes/news/CNewsCage.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

QuoteNews Headline(int id, int time, const char* title, const char* symbols) {
  QuoteNews n;
  n.id = id;
  n.date = 20260601;
  n.time = time;
  n.provider = "CNA";
  n.category = "01";
  n.title = title;
  n.symbols = symbols;
  return n;
}

struct RecordingFrame : CFrameWnd {
  std::vector<std::string> titles;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_SHOW_NEWS_ARTICLE && wp) {
      titles.emplace_back(reinterpret_cast<const NewsHeader*>(wp)->szTitle);
      return 1;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
  }

 protected:
  void PostNcDestroy() override {}
};

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class TickNewsTest : public pane_test::Fixture<pane_test::Host<RecordingFrame>> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    market_.SetDate(20260601);
    market_.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    for (int i = 1; i <= 4; ++i)
      market_.AddNews(Headline(i, 90000 + i * 100, ("tsmc " + std::to_string(i)).c_str(), "2330.TW"),
                      "body");
    market_.AddNews(Headline(9, 93000, "other symbol", "2317.TW"), "body");
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("ticknews", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&market_));
    mgr_->GetNewsCage()->ReloadProviders(nullptr);
    Pump();
    ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    if (host_.frame.m_hWnd) host_.frame.DestroyWindow();
    StopAll(nullptr);
  }
  void Open() {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindNews);
    CUIntArray kinds;
    kinds.Add(kTickKindNews);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CTickNewsWnd* News() { return dynamic_cast<CTickNewsWnd*>(pane_->GetChild(kTickKindNews)); }

  CHalpTestSource market_;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(TickNewsDates, LiveNewsAndHistoryShareTheMonth) {
  struct Case {
    const char *newest, *first;
    const char *liveFrom, *liveTo, *historyFrom;
    int historyDays;
  } cases[] = {
      {"20250331", "20250320", "20250320", "20250331", "20250319", 19},  // 11 live days, 20 more
      {"20250331", "20250219", "20250301", "20250331", "", 0},           // live news beyond the month
      {"20250331", "20250228", "20250228", "20250331", "", 0},           // exactly 31 days apart
      {"20250331", "", "20250331", "20250331", "20250330", 30},          // no live news date
      {"20250301", "20250301", "20250301", "20250301", "20250228", 30},  // over a month's end
  };
  for (const Case& c : cases) {
    const TickNewsDates d = AdjustTickNewsDates(c.newest, c.first);
    EXPECT_EQ(c.liveFrom, std::string(d.liveFrom.GetString())) << c.first;
    EXPECT_EQ(c.liveTo, std::string(d.liveTo.GetString())) << c.first;
    EXPECT_EQ(c.historyFrom, std::string(d.historyFrom.GetString())) << c.first;
    EXPECT_EQ(c.historyDays, d.historyDays) << c.first;
  }
  EXPECT_EQ("0", std::string(AdjustTickNewsDates("0", "").liveFrom.GetString()));  // no date: nothing moves
  EXPECT_EQ("2025x301", std::string(TickNewsDayBefore("2025x301").GetString()));
}

TEST_F(TickNewsTest, ListsTheSymbolsHeadlinesAndOpensOne) {
  Open();
  CTickNewsWnd* w = News();
  ASSERT_NE(nullptr, w);
  ASSERT_TRUE(w->m_hWnd);
  const auto& rows = w->GetRows();
  ASSERT_EQ(4u, rows.size());
  EXPECT_EQ("tsmc 4", std::string(rows[0].title.GetString()));  // newest first
  EXPECT_EQ("06/01 09:04", std::string(rows[0].time.GetString()));
  EXPECT_EQ("tsmc 1", std::string(rows[3].title.GetString()));
  w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  w->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(1u, host_.frame.titles.size());
  EXPECT_EQ("tsmc 3", host_.frame.titles[0]);
  EXPECT_FALSE(w->OpenRow(4));
}
