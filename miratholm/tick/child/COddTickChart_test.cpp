// The odd-lot chart: its trading sections and time axis, the body's split, the volume labels'
// step, and the window made from its kind over the quote library's test market (the price line
// of fixture odd-lot deals, the options kept in the settings, the notice of a symbol without
// odd-lot trading).
#include "miratholm/tick/child/COddTickChart.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <utility>
#include <vector>

#include "miratholm/common/paint/FieldColor.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class OddChartTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.Info(sym_).oddTradeTime[0] = 9101330;
    plain_ = src_.AddSymbol("1101.TW", "TCC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 4000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("oddchart", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const char* symbol) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindOddChart);
    CUIntArray kinds;
    kinds.Add(kTickKindOddChart);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  COddTickChart* Chart() { return dynamic_cast<COddTickChart*>(pane_->GetChild(kTickKindOddChart)); }
  void Paint() {
    Chart()->Invalidate();
    Chart()->UpdateWindow();
    Pump();
  }

  CHalpTestSource src_;
  int sym_ = 0;
  int plain_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// Board lots 09:00-13:30 with odd lots 09:10-13:30 and 13:40-14:30: two sections, only the last
// one extended; a deal in the gap sits at the second section's start.
TEST(OddChartRules, SectionsAndTimeAxis) {
  const int board[] = {9001330, 0}, odd[] = {9101330, 13401430};
  const auto s = COddTickChart::MergeSections(board, 2, odd, 2, 7);
  ASSERT_EQ(2u, s.size());
  EXPECT_EQ(9 * 3600, s[0].start);
  EXPECT_EQ(13 * 3600 + 30 * 60, s[0].end);
  EXPECT_EQ(13 * 3600 + 40 * 60, s[1].start);
  EXPECT_EQ(14 * 3600 + 37 * 60, s[1].end);
  const int total = (s[0].end - s[0].start) + (s[1].end - s[1].start);
  const int second = 0 + (1000 - 1) * (s[0].end - s[0].start) / total;
  EXPECT_EQ(second, COddTickChart::TimeToX(s, 0, 1000, 13 * 3600 + 35 * 60, FALSE, 9 * 3600));
  EXPECT_EQ(0, COddTickChart::TimeToX(s, 0, 1000, 8 * 3600, FALSE, 0));
  EXPECT_EQ(999, COddTickChart::TimeToX(s, 0, 1000, 15 * 3600, FALSE, 0));
  EXPECT_EQ(0, COddTickChart::TimeToX({}, 0, 1000, 10 * 3600, FALSE, 0));

  EXPECT_EQ(201, COddTickChart::PriceAreaHeight(300));
  EXPECT_EQ(202, COddTickChart::PriceAreaHeight(301));
  EXPECT_EQ(500, COddTickChart::VolumeLabelStep(1234));
  EXPECT_EQ(2, COddTickChart::VolumeLabelStep(0));  // no volume: a small step all the same
}

// The title's live items: by priority from the running x; one that does not fit is left out and
// the later, smaller ones still get their place; the kept ones show in the display order. An
// item measured from further right may take more room (a triangle near the edge).
TEST(OddChartTitle, ItemsThatFitAreKeptByPriorityPastOneThatDoesNot) {
  const std::map<int, int> widths = {{48, 50}, {78, 80}, {52, 30}, {79, 40}, {47, 60}};
  const auto measure = [&](int code, int) { return widths.at(code); };
  struct Case {
    int x, right;
    std::vector<int> want;
  } cases[] = {
      {0, 1000, {47, 48, 78, 79, 52}},
      {0, 120, {48, 52}},       // 78 would end at 130: 52 still fits after 48
      {0, 161, {48, 78, 52}},   // 79 would end at 200
      {100, 150, {52}},         // 48 would end at the edge: 52 takes the place
      {100, 100, {}},
      {0, 30, {}},              // even the narrowest would end at the edge
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, COddTickChart::FitTitleItems(measure, c.x, c.right)) << c.right;
  // Width 0: nothing to show.
  EXPECT_EQ(std::vector<int>({47}), COddTickChart::FitTitleItems([](int code, int) { return code == 47 ? 10 : 0; }, 0, 100));
  // The width is taken where the item would stand.
  const auto nearEdge = [](int code, int x) { return code == 78 && x > 10 ? 500 : 20; };
  EXPECT_EQ(std::vector<int>({47, 48, 79, 52}), COddTickChart::FitTitleItems(nearEdge, 0, 200));
}

// The last section is extended as the board-lot chart's: 10 minutes while the settings show the
// benchmark, else 7 for a stock.
TEST_F(OddChartTest, TheLastSectionIsExtendedAsTheBoardLotChart) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  ASSERT_FALSE(c->GetSections().empty());
  EXPECT_EQ(13 * 3600 + 40 * 60, c->GetSections().back().end);
  pane_->settings.SetShowBenchmark(0);
  c->RedrawNow();
  ASSERT_FALSE(c->GetSections().empty());
  EXPECT_EQ(13 * 3600 + 37 * 60, c->GetSections().back().end);
}

// The difference bars: one per odd-lot deal priced apart from the board lot's last deal, in a
// band as high as the volume area centred on its top; none while the option is off.
TEST_F(OddChartTest, DifferenceBarsFollowTheOption) {
  src_.Deal(sym_, 9 * 3600 + 60, 100000, 5);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  src_.OddDeal(sym_, 9 * 3600 + 20 * 60, 99500, 300);
  src_.OddDeal(sym_, 9 * 3600 + 30 * 60, 100000, 50);  // at the board lot's price: no bar
  struct Case {
    BOOL on;
    int bars;
  };
  for (const Case& k : {Case{TRUE, 2}, Case{FALSE, 0}}) {
    Open("2330.TW");
    pane_->settings.SetShowOddPriceDifForOdd(k.on);
    Pump();
    Paint();
    COddTickChart* c = Chart();
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(k.bars, c->GetDrawnDifBars()) << k.on;
    const RECT band = c->GetPriceDiffArea(), volume = c->GetVolumeRect(), body = c->GetBodyRect();
    EXPECT_EQ(volume.bottom - volume.top, band.bottom - band.top);
    EXPECT_EQ(volume.top, band.top + (volume.bottom - volume.top) / 2);
    EXPECT_EQ(body.left, band.left);
    pane_->DestroyWindow();
    pane_ = nullptr;
  }
}

// Odd-lot deals draw the line through their prices; the range holds them and the reference.
TEST_F(OddChartTest, DrawsTheOddLotDeals) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_NE(nullptr, c);
  ASSERT_TRUE(c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  src_.OddDeal(sym_, 9 * 3600 + 20 * 60, 99500, 300);
  src_.OddDeal(sym_, 9 * 3600 + 30 * 60, 101000, 50);
  Pump();
  Paint();
  EXPECT_FALSE(c->DrewNotice());
  EXPECT_EQ(3, c->GetDrawnPoints());
  EXPECT_GE(c->GetHigh(), 101000);
  EXPECT_LE(c->GetLow(), 99500);
  EXPECT_EQ(300, c->GetVolumeMax());
  const RECT body = c->GetBodyRect(), price = c->GetPriceRect(), volume = c->GetVolumeRect();
  EXPECT_EQ(COddTickChart::PriceAreaHeight(body.bottom - body.top), price.bottom - price.top);
  EXPECT_EQ(price.bottom, volume.top);
  EXPECT_EQ(body.bottom, volume.bottom);
}

// The title names the symbol and the chart in the symbol's own colour.
TEST_F(OddChartTest, TheTitleTakesTheSymbolsColour) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_NE(nullptr, c);
  Paint();
  CClientDC screen(c);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 800, 600));
  CBitmap* old = mem.SelectObject(&bmp);
  c->DrawBackground(&mem, 1);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(c);
  ASSERT_NE(scheme, nullptr);
  const COLORREF want = GetSymbolNameColor("2330.TW", scheme), plain = scheme->GetColor(21);
  ASSERT_NE(want, plain) << "the test needs a symbol colour of its own";
  const RECT title = c->GetTitleRect();
  // The first letters of the name, right of the options button.
  const int from = std::max(static_cast<int>(c->GetOptionsButtonRect().right), static_cast<int>(title.left)) + 4;
  int named = 0, plainText = 0;
  for (int y = title.top; y < title.bottom; ++y)
    for (int x = from; x < std::min(from + 20, static_cast<int>(title.right)); ++x) {
      named += mem.GetPixel(x, y) == want;
      plainText += mem.GetPixel(x, y) == plain;
    }
  EXPECT_GT(named, 0);
  EXPECT_EQ(plainText, 0);
  mem.SelectObject(old);
}

// The scale commands mirror each other and are kept in the settings.
TEST_F(OddChartTest, OptionsAreKeptInTheSettings) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  EXPECT_TRUE(c->IsOptionChecked(26518));
  EXPECT_TRUE(c->RunOption(26518));  // checked: the scale from the limits
  EXPECT_EQ(1, pane_->settings.GetChartCoordTypeForOdd());
  EXPECT_TRUE(c->IsOptionChecked(26519));
  EXPECT_FALSE(c->IsOptionChecked(26518));
  EXPECT_TRUE(c->RunOption(26519));  // back to the data
  EXPECT_EQ(0, pane_->settings.GetChartCoordTypeForOdd());
  EXPECT_TRUE(c->RunOption(26515));
  EXPECT_EQ(0, pane_->settings.GetShowTickChartForOdd());
  EXPECT_FALSE(c->RunOption(26520));
}

// The options button is a window (id 8988) at the title band's left with the colour style's
// pictures; its click opens the options menu with the set options checked; a symbol without
// odd-lot trading hides it.
TEST_F(OddChartTest, TheOptionsButtonOpensTheOptionsMenu) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  Paint();
  COddOptionsButton* b = c->GetOptionsButton();
  ASSERT_TRUE(b && b->m_hWnd);
  EXPECT_EQ(static_cast<int>(kIdOddOptionsButton), b->GetDlgCtrlID());
  EXPECT_TRUE(b->IsWindowVisible());
  EXPECT_EQ(2, b->GetDisplayStyle());
  RECT at;
  b->GetWindowRect(&at);
  c->ScreenToClient(&at);
  const RECT want = c->GetOptionsButtonRect();
  ASSERT_GT(want.right, want.left);
  EXPECT_EQ(want.left, at.left);
  EXPECT_EQ(want.top, at.top);
  EXPECT_EQ(want.right, at.right);
  EXPECT_EQ(want.bottom, at.bottom);
  EXPECT_EQ(0, b->GetPictureStyle());
  host_.scheme.SetStyle(2);
  Paint();
  EXPECT_EQ(2, b->GetPictureStyle());
  host_.scheme.SetStyle(0);
  // Every picture of both bitmaps is there.
  for (int style = 0; style < 3; ++style) EXPECT_TRUE(b->SetPictures(style)) << style;

  static std::vector<std::pair<UINT, UINT>> s_items;  // id, state of the opened menu's items
  s_items.clear();
  HHOOK watch = ::SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && cwp != nullptr) {
          if (cwp->message == WM_INITMENUPOPUP && s_items.empty()) {
            const HMENU m = reinterpret_cast<HMENU>(cwp->wParam);
            for (int i = 0; i < ::GetMenuItemCount(m); ++i)
              s_items.emplace_back(::GetMenuItemID(m, i), ::GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION));
          }
          if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, ::GetCurrentThreadId());
  b->SendMessage(BM_CLICK, 0, 0);
  Pump();
  ::UnhookWindowsHookEx(watch);
  ASSERT_FALSE(s_items.empty()) << "no menu opened";
  for (const auto& [id, state] : s_items)
    if (id >= 26515 && id <= 26519) {
      EXPECT_EQ(!!c->IsOptionChecked(id), (state & MF_CHECKED) != 0) << id;
    }

  pane_->DestroyWindow();
  Open("1101.TW");
  c = Chart();
  ASSERT_TRUE(c && c->GetOptionsButton());
  Paint();
  ASSERT_TRUE(c->DrewNotice());
  EXPECT_FALSE(c->GetOptionsButton()->IsWindowVisible());
}

TEST_F(OddChartTest, SymbolWithoutOddLotsShowsTheNotice) {
  Open("1101.TW");
  Paint();
  EXPECT_TRUE(Chart()->DrewNotice());
  EXPECT_EQ(0, Chart()->GetDrawnPoints());
}

TEST(OddChartRules, ToolTipIdMovesByThreePixels) {
  const INT_PTR at3 = COddTickChart::ToolTipId(POINT{3, 40}, 2, 1);
  EXPECT_EQ(at3, COddTickChart::ToolTipId(POINT{5, 40}, 2, 1));
  EXPECT_NE(at3, COddTickChart::ToolTipId(POINT{6, 40}, 2, 1));
  EXPECT_NE(at3, COddTickChart::ToolTipId(POINT{3, 43}, 2, 1));
  EXPECT_NE(at3, COddTickChart::ToolTipId(POINT{3, 40}, 3, 1)) << "the volume area's tip is another";
}

// The chart is a surface of the tick charts' tools over its odd-lot deals: a point left of the
// deals takes the first, right of them the newest, the price at its height maps back, the arrow
// keys stop at the newest deal, an anchor of another day is not found again, and the inspector's
// lines grow by the board lot's difference and minute with their settings.
TEST_F(OddChartTest, TheDealUnderTheToolsAndTheInspector) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  src_.OddDeal(sym_, 9 * 3600 + 20 * 60, 99500, 300);
  src_.OddDeal(sym_, 9 * 3600 + 30 * 60, 101000, 50);
  Pump();
  Paint();
  EXPECT_EQ(0x1001, c->GetPaneKindMask());
  CToolAreaInfo price, volume;
  ASSERT_TRUE(c->GetAreaInfo(0, &price));
  ASSERT_TRUE(c->GetAreaInfo(1, &volume));
  EXPECT_EQ(0, price.anScale[2]);
  EXPECT_EQ(2, price.anScale[3]);
  const int midY = (price.rect.top + price.rect.bottom) / 2;
  const POINT left{price.rect.left + 1, midY}, right{price.rect.right - 1, midY};
  const POINT inVolume{right.x, (volume.rect.top + volume.rect.bottom) / 2};
  EXPECT_EQ(0, c->HitTestArea(&right, nullptr, FALSE));
  EXPECT_EQ(1, c->HitTestArea(&inVolume, nullptr, FALSE));
  const POINT above{right.x, price.rect.top - 5};
  EXPECT_EQ(0, c->HitTestArea(&above, nullptr, TRUE));
  EXPECT_EQ(-1, c->HitTestArea(&above, nullptr, FALSE));
  // The body's first ten pixels hold the lead-in, which the tools do not take; beside the body
  // a point goes to the area of its rows.
  const POINT margin{c->GetBodyRect().left + 5, inVolume.y};
  EXPECT_EQ(-1, c->HitTestArea(&margin, nullptr, FALSE));
  EXPECT_EQ(1, c->HitTestArea(&margin, nullptr, TRUE));
  // Tips stand over the price area only.
  EXPECT_GT(c->OnToolHitTest(CPoint(right.x - 2, midY), nullptr), 0);
  EXPECT_EQ(-1, c->OnToolHitTest(CPoint(inVolume.x - 2, inVolume.y), nullptr));

  CToolChartPos first, newest;
  ASSERT_TRUE(c->PointToAnchor(0, &left, &first));
  EXPECT_EQ(0, first.nTime);
  ASSERT_TRUE(c->PointToAnchor(0, &right, &newest));
  EXPECT_EQ(2, newest.nTime);
  EXPECT_EQ(20250310, newest.nDate);
  EXPECT_GE(newest.dValue, c->GetLow());
  EXPECT_LE(newest.dValue, c->GetHigh());
  POINT back{};
  ASSERT_TRUE(c->AnchorToPoint(0, newest, &back));
  EXPECT_NEAR(midY, back.y, 1);

  CToolChartPos step;
  c->SetFollowLastBar(FALSE);
  ASSERT_TRUE(c->StepAnchor(0, &first, &step, 5, 0));
  EXPECT_EQ(2, step.nTime) << "held at the newest deal";
  EXPECT_EQ(101000, step.dValue) << "the deal's price";
  EXPECT_TRUE(c->IsFollowingLastBar());
  ASSERT_TRUE(c->StepAnchor(0, &step, &step, 0, -1));
  EXPECT_GT(step.dValue, 101000) << "a price tick up";
  CToolChartPos found;
  BOOL inRange = TRUE;
  EXPECT_FALSE(c->ResolveAnchor(0, 0, 20250307, 1, 100000, &found, &inRange)) << "another day's anchor";

  const struct {
    BOOL dif, board;
    int rows;
  } cases[] = {{FALSE, FALSE, 8}, {TRUE, FALSE, 9}, {FALSE, TRUE, 11}, {TRUE, TRUE, 12}};
  for (const auto& k : cases) {
    pane_->settings.SetShowOddPriceDifForOdd(k.dif);
    pane_->settings.SetShowTickChartForOdd(k.board);
    std::vector<CTickInspectRow> rows;
    EXPECT_EQ(k.rows, c->GetInspectorLines(right, &rows)) << k.dif << k.board;
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(CString("09:30:00"), rows[1].value);
  }
  std::vector<CTickInspectRow> rows;
  c->GetInspectorLines(POINT{1, 1}, &rows);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(CString("--"), rows[1].value) << "no deal off the areas";
  ASSERT_TRUE(c->ShowInspectorTips(right, TRUE));
  EXPECT_EQ(CString("09:30:00"), c->GetTips().GetText(0));
  EXPECT_TRUE(c->GetTips().IsShown(1));
  EXPECT_FALSE(c->GetToolTipText(right).IsEmpty());
}

namespace {
std::vector<std::pair<WPARAM, LPARAM>> g_toolNotices;
WNDPROC g_frameProc = nullptr;
LRESULT CALLBACK ToolNoticeSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PANE_MODE_CHANGED) {
    g_toolNotices.emplace_back(w, l);
    return 0;
  }
  return ::CallWindowProcA(g_frameProc, h, m, w, l);
}
}  // namespace

// A double click on the body turns the data inspector on, the next one off; the main frame hears
// of each choice for its tool bar.
TEST_F(OddChartTest, ADoubleClickTogglesTheInspectorAndTellsTheFrame) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  g_frameProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(host_.frame.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ToolNoticeSpy)));
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  Pump();
  Paint();
  const RECT body = c->GetBodyRect();
  const LPARAM inside = MAKELPARAM((body.left + body.right) / 2, (body.top + body.bottom) / 2);
  g_toolNotices.clear();
  c->SendMessage(WM_LBUTTONDBLCLK, 0, inside);
  EXPECT_TRUE(tools.IsInspectorSelected());
  c->SendMessage(WM_LBUTTONDBLCLK, 0, inside);
  EXPECT_FALSE(tools.IsInspectorSelected());
  EXPECT_EQ((std::vector<std::pair<WPARAM, LPARAM>>{{13, 1}, {0, 1}}), g_toolNotices);
  // While the pane's choice is another kind the chart toggles nothing.
  pane_->settings.SetSubchart(9999);
  c->SendMessage(WM_LBUTTONDBLCLK, 0, inside);
  EXPECT_FALSE(tools.IsInspectorSelected());
  pane_->settings.SetSubchart(kTickKindOddChart);
  ::SetWindowLongPtrA(host_.frame.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
  ::DestroyWindow(host_.frame.Detach());
}

// Redrawn at once, a chart holding the tool binds it again and follows the newest deal.
TEST_F(OddChartTest, RedrawNowBindsTheToolAgainAndFollowsTheNewest) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  ASSERT_TRUE(tools.BindTool(c));
  c->SetFollowLastBar(FALSE);
  c->RedrawNow();
  EXPECT_TRUE(tools.IsCurrentToolBoundTo(c));
  EXPECT_TRUE(c->IsFollowingLastBar());
}

// A new odd-lot deal moves an inspector that follows the newest deal; one left elsewhere stays.
TEST_F(OddChartTest, AnInspectorFollowingTheNewestDealMovesOn) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  int moves = 0;
  tools.inspectAt = [&](CToolPaneBase*, int, const CToolChartPos&) { ++moves; };
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  Pump();
  ASSERT_TRUE(tools.BindTool(c));
  struct Case {
    BOOL follow;
    bool moved;
  };
  int t = 9 * 3600 + 16 * 60;
  for (const Case& k : {Case{TRUE, true}, Case{FALSE, false}}) {
    c->SetFollowLastBar(k.follow);
    moves = 0;
    src_.OddDeal(sym_, t += 60, 100600, 10);
    Pump();
    EXPECT_EQ(k.moved, moves > 0) << k.follow;
  }
}

// The watermark over the body names a halted symbol, a delayed market with its minutes, and a
// market of end-of-day data; a trading symbol has none.
TEST_F(OddChartTest, TheStatusWatermarkNamesHaltedDelayedAndEndOfDay) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  Pump();
  Paint();
  EXPECT_TRUE(c->GetDrawnWatermark().IsEmpty());
  CString halted, eod;
  halted.LoadString(40112);
  eod.LoadString(64614);
  src_.State(sym_, QUOTE_STATE_HALTED);
  Pump();
  Paint();
  EXPECT_EQ(halted, c->GetDrawnWatermark());
  // A symbol whose exchange the user may not see gets no watermark, whatever its state.
  ASSERT_TRUE(mgr_ && mgr_->GetSymbolTableMgr());
  mgr_->GetSymbolTableMgr()->InitAuthorizedExch("NONE");
  Paint();
  EXPECT_TRUE(c->GetDrawnWatermark().IsEmpty()) << c->GetDrawnWatermark().GetString();
  mgr_->GetSymbolTableMgr()->InitAuthorizedExch(nullptr);
  Paint();
  EXPECT_EQ(halted, c->GetDrawnWatermark());
  src_.State(sym_, QUOTE_STATE_OPEN);
  Pump();
  const struct {
    int right, minutes;
    const char* contains;
  } cases[] = {{EXCH_RIGHT_DELAY, 15, "15"}, {EXCH_RIGHT_EOD, 0, nullptr}};
  for (const auto& k : cases) {
    CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, k.right, k.minutes);
    Paint();
    if (k.contains) {
      EXPECT_GE(c->GetDrawnWatermark().Find(k.contains), 0) << c->GetDrawnWatermark().GetString();
    }
    else EXPECT_EQ(eod, c->GetDrawnWatermark());
  }
  CExchAuthUtil::ClearRights();
}

// An anchor's label names the anchored odd-lot deal: its time, price, the day's shares so far and
// the deal's own shares; outside the price and volume areas there is none.
TEST_F(OddChartTest, AnAnchorsLabelNamesTheAnchoredDeal) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  src_.OddDeal(sym_, 9 * 3600 + 20 * 60, 99500, 300);
  Pump();
  CToolChartPos pos;
  pos.nTime = pos.nBar = 1;
  CString label;
  c->FormatStatusText(0, &pos, &label);
  CString price;
  c->GetStockKey()->GetTickFieldString(TS_ODD, 1, SF_PRICE, price);
  for (const CString& part : {CString("TSMC"), CString("09:20:00"), price, CString("420"), CString("300")})
    EXPECT_GE(label.Find(part), 0) << part.GetString() << " in " << label.GetString();
  EXPECT_LT(label.Find("09:15:00"), 0) << "the anchored deal, not the first";
  c->FormatStatusText(2, &pos, &label);
  EXPECT_TRUE(label.IsEmpty());
}

// After the odd-lot price the title marks how the quote is delivered: "e" for end-of-day data,
// "d" for delayed quotes, each in its own colour; a live quote carries neither.
TEST_F(OddChartTest, ThePriceCarriesTheQuotesDeliveryMark) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  Pump();
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(c);
  ASSERT_NE(scheme, nullptr);
  const COLORREF eod = scheme->GetColor(546), delayed = scheme->GetColor(545);
  ASSERT_NE(eod, delayed);
  auto count = [&](COLORREF want) {
    CClientDC screen(c);
    CDC mem;
    EXPECT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bmp;
    EXPECT_TRUE(bmp.CreateCompatibleBitmap(&screen, 800, 600));
    CBitmap* old = mem.SelectObject(&bmp);
    c->DrawBackground(&mem, 1);
    const RECT title = c->GetTitleRect();
    int n = 0;
    for (int y = title.top; y < title.bottom; ++y)
      for (int x = title.left; x < title.right; ++x) n += mem.GetPixel(x, y) == want;
    mem.SelectObject(old);
    return n;
  };
  // The mark's colours may be used elsewhere in the band: the mark adds to what a live quote shows.
  CExchAuthUtil::ClearRights();
  const int liveEod = count(eod), liveDelayed = count(delayed);
  CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD, 0);
  EXPECT_GT(count(eod), liveEod) << "e";
  CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_DELAY, 15);
  EXPECT_GT(count(delayed), liveDelayed) << "d";
  EXPECT_EQ(count(eod), liveEod);
  CExchAuthUtil::ClearRights();
}

// The day's low label, right of its point, starts with the arrow back to it; a high near the
// area's right edge flips to the left of its point and ends with the arrow instead.
TEST_F(OddChartTest, TheHighAndLowLabelsPointBackAtTheirDeals) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  pane_->settings.SetShowHighLowPriceForOdd(1);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100000, 120);
  src_.OddDeal(sym_, 9 * 3600 + 20 * 60, 99500, 300);
  src_.OddDeal(sym_, 13 * 3600 + 29 * 60, 100500, 50);
  Pump();
  Paint();
  CString before, after;
  before.LoadString(39145);
  after.LoadString(39146);
  RECT high = {}, low = {};
  const CString highText = c->GetHighLowLabel(0, &high), lowText = c->GetHighLowLabel(1, &low);
  ASSERT_FALSE(lowText.IsEmpty());
  ASSERT_FALSE(highText.IsEmpty());
  EXPECT_EQ(0, lowText.Find(before)) << lowText.GetString();
  EXPECT_LT(lowText.Find(after), 0) << lowText.GetString();
  EXPECT_EQ(highText.GetLength() - after.GetLength(), highText.Find(after)) << highText.GetString();
  const RECT area = c->GetPriceRect();
  EXPECT_LE(high.right, area.right);
  EXPECT_GE(high.top, area.top);
  EXPECT_LE(low.bottom, area.bottom);
}

// Deals reach the chart only while the pane shows it for its choice: with the pane's choice on a
// kind it does not offer (the one-window layout then shows another window), a new largest deal
// leaves the chart's volume top as it was and the chart paints the notice; chosen again, the
// next deal raises it and the deals are drawn.
TEST_F(OddChartTest, OnlyTheChosenChartFollowsTheDeals) {
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  src_.OddDeal(sym_, 9 * 3600 + 15 * 60, 100500, 120);
  Pump();
  const int before = c->GetVolumeMax();
  ASSERT_GE(before, 120);
  const struct {
    int subchart;
    bool follows;
  } cases[] = {{9999, false}, {kTickKindOddChart, true}};
  int t = 9 * 3600 + 20 * 60, volume = before;
  for (const auto& k : cases) {
    pane_->settings.SetSubchart(k.subchart);
    const int kept = c->GetVolumeMax();
    src_.OddDeal(sym_, t += 60, 100600, volume += 500);
    Pump();
    if (k.follows) EXPECT_EQ(volume, c->GetVolumeMax()) << k.subchart;
    else EXPECT_EQ(kept, c->GetVolumeMax()) << k.subchart;
    // Not the pane's choice, it shows the notice in place of the deals.
    Paint();
    EXPECT_EQ(!k.follows, c->DrewNotice() != FALSE) << k.subchart;
  }
}

// A deal inside the range and under the volume maximum repaints only the series' newest part,
// from a few deals back to just past the newest, with the title band; one that widens the range
// or the maximum repaints the whole window, and a difference larger than every one drawn the
// difference bars' whole band (they scale to the largest).
TEST_F(OddChartTest, ANewDealRepaintsOnlyTheTailUnlessARangeGrew) {
  src_.Deal(sym_, 9 * 3600 + 60, 100000, 5);
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  auto Empty = [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; };
  pane_->settings.SetShowHighLowPriceForOdd(FALSE);
  pane_->settings.SetShowOddPriceDifForOdd(TRUE);
  int t = 9 * 3600 + 15 * 60;
  for (int i = 0; i < 40; ++i) src_.OddDeal(sym_, t += 120, i % 2 ? 99700 : 100500, 500);
  Pump();
  Paint();
  ASSERT_GT(c->GetDrawnPoints(), 30);
  ASSERT_GT(c->GetDrawnDifBars(), 30);
  const RECT price = c->GetPriceRect(), volume = c->GetVolumeRect(), band = c->GetPriceDiffArea();
  ASSERT_FALSE(Empty(price));
  enum Region { kTail, kBand, kWhole };
  struct Case {
    long price, shares;
    Region region;
  } cases[] = {{100200, 100, kTail}, {100300, 400, kTail}, {100200, 5000, kWhole},
               {100800, 10, kBand},  {100200, 10, kTail},  {104000, 10, kWhole}};
  for (const Case& k : cases) {
    src_.OddDeal(sym_, t += 120, k.price, k.shares);
    Pump();
    const RECT r = c->GetLastDealRegion();
    if (k.region == kWhole) {
      EXPECT_TRUE(Empty(r)) << k.price << " " << k.shares;
    } else if (k.region == kBand) {
      EXPECT_LE(r.left, band.left) << k.price;
      EXPECT_GE(r.right, band.right) << k.price;
    } else {
      const RECT tail = c->GetPriceTailRect();
      EXPECT_FALSE(Empty(tail)) << k.price;
      EXPECT_GT(tail.left, price.left + 10) << k.price;
      EXPECT_LT(tail.right - tail.left, (price.right - price.left) / 4) << k.price;
      EXPECT_LE(r.left, tail.left);
      EXPECT_GE(r.bottom, volume.bottom) << "the volume tail joins the price tail";
      EXPECT_LT(r.right - r.left, (price.right - price.left) / 4);
    }
    Paint();
  }
}

// Repainting the newest deals' region draws the series from the kept start a few deals back,
// and leaves inside that region exactly what a whole drawing leaves; with the high label in the
// region the series are drawn from their first deal, as the label covers them. The odd-lot
// difference bars start from their kept entry too.
TEST_F(OddChartTest, ATailRepaintStartsFromTheKeptEntryAndMatchesAWholeDrawing) {
  src_.Deal(sym_, 9 * 3600 + 60, 100000, 5);
  Open("2330.TW");
  COddTickChart* c = Chart();
  ASSERT_TRUE(c && c->m_hWnd);
  pane_->settings.SetShowTickChartForOdd(TRUE);
  pane_->settings.SetShowOddPriceDifForOdd(FALSE);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(c);
  ASSERT_NE(scheme, nullptr);
  int t = 9 * 3600 + 15 * 60;
  for (int i = 0; i < 40; ++i) {
    src_.Deal(sym_, t + 60, i % 3 ? 100000 : 100500, 5);
    src_.OddDeal(sym_, t += 120, i % 2 ? 99700 : 100500, 500);
  }
  Pump();
  struct Case {
    BOOL labels, difs;
    bool fromFirst;
  } cases[] = {{FALSE, FALSE, false}, {TRUE, FALSE, true}, {FALSE, TRUE, false}};
  for (const Case& k : cases) {
    pane_->settings.SetShowHighLowPriceForOdd(k.labels);
    pane_->settings.SetShowOddPriceDifForOdd(k.difs);
    // A new high just before the newest deal puts the high label into the newest deals' region.
    src_.Deal(sym_, t + 60, 100100, 5);
    src_.OddDeal(sym_, t += 120, 100800, 200);
    Pump();
    Paint();
    src_.OddDeal(sym_, t += 120, 100200, 100);
    Pump();
    const RECT r = c->GetLastDealRegion();
    ASSERT_LT(r.left, r.right) << k.labels;
    ASSERT_LT(r.top, r.bottom) << k.labels;
    CClientDC screen(c);
    CDC whole, tail;
    CBitmap wholeBmp, tailBmp;
    ASSERT_TRUE(whole.CreateCompatibleDC(&screen) && tail.CreateCompatibleDC(&screen));
    ASSERT_TRUE(wholeBmp.CreateCompatibleBitmap(&screen, 800, 600) && tailBmp.CreateCompatibleBitmap(&screen, 800, 600));
    CBitmap* oldWhole = whole.SelectObject(&wholeBmp);
    CBitmap* oldTail = tail.SelectObject(&tailBmp);
    c->DrawBackground(&whole, 1);
    const int all = c->GetDrawnPoints(), allBars = c->GetDrawnDifBars();
    tail.IntersectClipRect(&r);
    c->DrawBackground(&tail, 1);
    const int part = c->GetDrawnPoints(), partBars = c->GetDrawnDifBars();
    if (k.difs) {
      // The difference bars, scaled by every difference, are drawn only from a few deals back.
      EXPECT_GT(allBars, 30);
      EXPECT_LT(partBars, 10);
      EXPECT_GT(partBars, 1);
    }
    if (k.fromFirst) {
      RECT high = {};
      c->GetHighLowLabel(0, &high);
      ASSERT_TRUE(CRect().IntersectRect(&high, &r)) << "the test needs the label in the region";
      EXPECT_EQ(part, all);
    } else {
      EXPECT_GT(all, 40);
      EXPECT_LT(part, 10) << "from a few deals back";
      EXPECT_GT(part, 1);
    }
    int differ = 0, line = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        differ += whole.GetPixel(x, y) != tail.GetPixel(x, y);
        line += whole.GetPixel(x, y) == scheme->GetColor(78);
      }
    EXPECT_GT(line, 0) << "the region holds part of the line";
    EXPECT_EQ(0, differ) << k.labels;
    whole.SelectObject(oldWhole);
    tail.SelectObject(oldTail);
  }
}
