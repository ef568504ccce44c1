// The opening bid/ask chart over a real stock manager and the quote library's test market: the
// scale rules, the days read from data type 13, the data-set choice of an index kept in the
// settings, and the notice for a symbol type without the figures.
#include "miratholm/tick/child/CTickOpenBAWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

// The chart as the pane makes it, with the page's splitter drag standing in for a page view's
// and its paints counted.
class CDragAwareOpenBAWnd : public CTickOpenBAWnd {
  DECLARE_DYNCREATE(CDragAwareOpenBAWnd)

 public:
  static inline BOOL dragging = FALSE;
  int paints = 0;
  BOOL IsPaneSplitterTracking() override { return dragging; }
  void OnDraw(CDC* dc) override {
    ++paints;
    CTickOpenBAWnd::OnDraw(dc);
  }
};
IMPLEMENT_DYNCREATE(CDragAwareOpenBAWnd, CTickOpenBAWnd)

TEST(OpenBAScale, TopsAndShownDays) {
  const int cases[][3] = {{3456, 0, 4000}, {7, 0, 16}, {1200, 1, 2000}, {9, 1, 10}, {10, 0, 20}, {0, 1, 16}};
  for (const auto& c : cases) EXPECT_EQ(c[2], CTickOpenBAWnd::ScaleTop(c[0], c[1] != 0)) << c[0];
  EXPECT_EQ(49, CTickOpenBAWnd::ShownDays(600, 100));  // 50 slots, one kept free
  EXPECT_EQ(20, CTickOpenBAWnd::ShownDays(600, 20));
  EXPECT_EQ(0, CTickOpenBAWnd::ShownDays(10, 20));
}

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
  CRuntimeClass* GetChildWndClass(int kind) override {
    return kind == kTickKindOpenBA ? RUNTIME_CLASS(CDragAwareOpenBAWnd) : CTickPaneWnd::GetChildWndClass(kind);
  }
};

class OpenBATest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    stock_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    index_ = src_.AddSymbol("TSE.TW", "加權", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    src_.AddSymbol("0050.X", "Other", QUOTE_EXCH_TSE, 5, 1, 1000);
    std::vector<QuoteTAValue> days;
    for (int i = 0; i < 40; ++i) {
      QuoteTAValue v;
      v.date = i < 20 ? 20250110 + i % 20 : 20250201 + (i - 20);
      v.values[0] = 1000 + 10 * i;
      v.values[1] = 1200 - 10 * i;
      days.push_back(v);
    }
    src_.SetTAData(stock_, 13, QUOTE_FREQ_DAY, 2, "0", days);
    std::vector<QuoteTAValue> other(days.begin(), days.begin() + 5);
    src_.SetTAData(index_, 13, QUOTE_FREQ_DAY, 2, "0", other);
    src_.SetTAData(index_, 13, QUOTE_FREQ_DAY, 2, "1", days);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("openba", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    CDragAwareOpenBAWnd::dragging = FALSE;
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const char* symbol) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindOpenBA);
    CUIntArray kinds;
    kinds.Add(kTickKindOpenBA);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 400), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Wnd());
    ASSERT_TRUE(Wnd()->m_hWnd);
  }
  CTickOpenBAWnd* Wnd() { return dynamic_cast<CTickOpenBAWnd*>(pane_->GetChild(kTickKindOpenBA)); }

  CHalpTestSource src_;
  int stock_ = 0, index_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST_F(OpenBATest, TheDaysAndTheirDifferencesScaleThePanels) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW"));
  const auto& r = Wnd()->GetRecords();
  ASSERT_EQ(40u, r.size());
  EXPECT_EQ(20250201, r[20].date);
  EXPECT_EQ(1200, r[20].a);
  EXPECT_EQ(1000, r[20].b);
  EXPECT_EQ(200, r[20].diff);
  // Every day fits: the upper scale runs from the lowest figure to the rounded-up highest, the
  // lower one is symmetric around zero.
  int lo, hi;
  Wnd()->GetUpperRange(&lo, &hi);
  EXPECT_EQ(810, lo);
  EXPECT_EQ(2000, hi);
  Wnd()->GetLowerRange(&lo, &hi);
  EXPECT_EQ(-600, lo);
  EXPECT_EQ(600, hi);
  EXPECT_TRUE(Empty(Wnd()->GetButtonRect(0)));  // no data-set buttons for a stock
  // The day's opening figures follow the history as the day's record, replaced as they move.
  QuoteFigures f;
  f.openBidVolume = 3000;
  f.openAskVolume = 1000;
  src_.Figures(stock_, f);
  Pump();
  ASSERT_EQ(41u, Wnd()->GetRecords().size());
  EXPECT_EQ(20250310, Wnd()->GetRecords().back().date);
  EXPECT_EQ(2000, Wnd()->GetRecords().back().diff);
  Wnd()->GetUpperRange(&lo, &hi);
  EXPECT_EQ(4000, hi) << "the day's 3000 rescales the panel";
  f.openAskVolume = 1500;
  src_.Figures(stock_, f);
  Pump();
  ASSERT_EQ(41u, Wnd()->GetRecords().size());
  EXPECT_EQ(1500, Wnd()->GetRecords().back().diff);
  EXPECT_FALSE(Wnd()->UpdateToday()) << "unchanged figures change nothing";
  Wnd()->Invalidate();
  Wnd()->UpdateWindow();
}

// New figures while the page's splitter is dragged are taken in, the chart left unpainted and
// the pane marked to repaint after the drag; without a drag the chart repaints at once.
TEST_F(OpenBATest, NewFiguresDuringASplitterDragWaitForItsEnd) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW"));
  auto* w = dynamic_cast<CDragAwareOpenBAWnd*>(Wnd());
  ASSERT_NE(nullptr, w);
  QuoteFigures f;
  f.openAskVolume = 1000;
  f.openBidVolume = 2000;
  for (const BOOL drag : {TRUE, FALSE}) {
    w->UpdateWindow();
    Pump();
    pane_->SetNeedRefresh(FALSE);
    const int before = w->paints;
    CDragAwareOpenBAWnd::dragging = drag;
    f.openBidVolume += 500;
    src_.Figures(stock_, f);
    Pump();
    w->UpdateWindow();
    EXPECT_EQ(f.openBidVolume - 1000, w->GetRecords().back().diff) << drag;
    EXPECT_EQ(drag, pane_->NeedsRefresh()) << drag;
    EXPECT_EQ(drag != FALSE, w->paints == before) << drag;
  }
  // Shown again during a drag: marked as well.
  CDragAwareOpenBAWnd::dragging = TRUE;
  pane_->SetNeedRefresh(FALSE);
  w->OnShowChanged(TRUE);
  EXPECT_TRUE(pane_->NeedsRefresh());
}

TEST_F(OpenBATest, AnIndexChoosesItsDataSetAndKeepsTheChoice) {
  ASSERT_NO_FATAL_FAILURE(Open("TSE.TW"));
  EXPECT_EQ(2, Wnd()->GetMode());
  EXPECT_EQ(40u, Wnd()->GetRecords().size());
  Wnd()->Invalidate();
  Wnd()->UpdateWindow();
  // Two picture buttons side by side in the strip above the legend, the chosen data set held.
  const int widths[2] = {32, 64}, lefts[2] = {2, 38};
  for (int i = 0; i < 2; ++i) {
    CGoxTwoStateBtn& button = Wnd()->GetModeButton(i);
    ASSERT_TRUE(button.m_hWnd) << i;
    EXPECT_TRUE(button.IsWindowVisible()) << i;
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & 0x0F) << i;
    CRect r;
    button.GetWindowRect(&r);
    Wnd()->ScreenToClient(&r);
    EXPECT_EQ(CRect(lefts[i], 2, lefts[i] + widths[i], 18), r) << i;
    EXPECT_EQ(i == 1 ? 1 : 0, button.GetState()) << i;
  }
  Wnd()->GetModeButton(0).SendMessage(BM_CLICK);
  Pump();
  EXPECT_EQ(1, Wnd()->GetMode());
  EXPECT_EQ(5u, Wnd()->GetRecords().size());
  EXPECT_EQ(1, pane_->settings.GetOpenBAMarket());
  EXPECT_EQ(1, Wnd()->GetModeButton(0).GetState());
  EXPECT_EQ(0, Wnd()->GetModeButton(1).GetState());
}

TEST_F(OpenBATest, ASymbolTypeWithoutTheFiguresHasNoDays) {
  ASSERT_NO_FATAL_FAILURE(Open("0050.X"));
  EXPECT_TRUE(Wnd()->GetRecords().empty());
  Wnd()->Invalidate();
  Wnd()->UpdateWindow();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(Wnd()->GetModeButton(i).IsWindowVisible()) << i;
}

// The chart is a surface of the tick charts' tools: a point finds the shown day nearest in
// column and maps back to its height, an anchor is found again only with its day's date, the
// arrow keys stay within the shown days, and the inspector lists the day's figures.
TEST_F(OpenBATest, TheDayUnderTheToolsAndTheInspector) {
  ASSERT_NO_FATAL_FAILURE(Open("2330.TW"));
  CTickOpenBAWnd* w = Wnd();
  w->Invalidate();
  w->UpdateWindow();
  Pump();
  EXPECT_EQ(0x1001, w->GetPaneKindMask());
  EXPECT_TRUE(w->OffersInspector());
  CToolAreaInfo upper, lower;
  ASSERT_TRUE(w->GetAreaInfo(0, &upper));
  ASSERT_TRUE(w->GetAreaInfo(1, &lower));
  EXPECT_LE(upper.rect.bottom, lower.rect.top);
  const POINT newest{upper.rect.right - 1, (upper.rect.top + upper.rect.bottom) / 2};
  const POINT inLower{newest.x, (lower.rect.top + lower.rect.bottom) / 2};
  EXPECT_EQ(0, w->HitTestArea(&newest, nullptr, FALSE));
  EXPECT_EQ(1, w->HitTestArea(&inLower, nullptr, FALSE));

  CToolChartPos pos;
  ASSERT_TRUE(w->PointToAnchor(0, &newest, &pos));
  EXPECT_EQ(39, pos.nTime);
  EXPECT_EQ(20250220, pos.nDate);
  EXPECT_EQ(1390, pos.anBarValue[0]);
  EXPECT_EQ(810, pos.anBarValue[1]);
  EXPECT_EQ(580, pos.anBarValue[2]);
  EXPECT_GT(pos.dValue, 810);
  EXPECT_LT(pos.dValue, 2000);
  POINT back{};
  ASSERT_TRUE(w->AnchorToViewPoint(0, &back, &pos, FALSE));
  EXPECT_NEAR(newest.y, back.y, 1);

  CToolChartPos found;
  BOOL shown = FALSE;
  EXPECT_TRUE(w->ResolveAnchor(0, 8, 20250220, 39, 1000, &found, &shown));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(w->HasBarAt(&found));
  CString label;
  w->FormatStatusText(0, &found, &label);
  EXPECT_EQ(CString("TSMC 2025/02/20 Open bids:1390lots Open asks:810lots Bid - ask:580lots"), label);
  EXPECT_FALSE(w->ResolveAnchor(0, 8, 20250219, 39, 1000, &found, &shown)) << "the index's day has another date";

  CToolChartPos stepped;
  EXPECT_TRUE(w->StepAnchor(0, &pos, &stepped, 1, 0));
  EXPECT_EQ(39, stepped.nTime) << "held at the newest day";
  EXPECT_TRUE(w->StepAnchor(0, &pos, &stepped, -1, 0));
  EXPECT_EQ(38, stepped.nTime);
  EXPECT_EQ(20250219, stepped.nDate);

  std::vector<CTickInspectRow> rows;
  ASSERT_EQ(5, w->GetInspectorLines(inLower, &rows));
  EXPECT_EQ(CString("TSMC"), rows[0].value);
  EXPECT_EQ(CString("2025/02/20"), rows[1].value);
  EXPECT_EQ(0, rows[2].value.Find("1390"));
  EXPECT_EQ(0, rows[4].value.Find("580"));
  ASSERT_TRUE(w->ShowInspectorTips(newest, TRUE));
  EXPECT_EQ(CString("2025/2/20"), w->GetTips().GetText(0));
  EXPECT_TRUE(w->GetTips().IsShown(1));
  EXPECT_FALSE(w->ShowInspectorTips(POINT{-5, -5}, TRUE)) << "off the panels the tips go";
  EXPECT_FALSE(w->GetTips().IsShown(0));
}
