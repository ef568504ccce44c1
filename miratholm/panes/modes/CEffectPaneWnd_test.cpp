// The effect pane's info strip: the bar date with its time of day, and the last trade volume
// during a trial match.
#include "miratholm/panes/modes/CEffectPaneWnd.h"

#include <gtest/gtest.h>

#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/DCGuards.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/tools/CEffectCompareWnd.h"
#include "miratholm/panes/tools/EffectSeries.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CToolTipCtrl.h"

namespace {

TEST(EffectStrip, TheBarDateCarriesItsTimeOfDayWhenItHasOne) {
  const struct {
    int date, time;
    const char* text;
  } kCases[] = {{20260105, 0, "2026/01/05"},
                {20260105, 9 * 3600 + 5 * 60 + 7, "2026/01/05 09:05:07"},
                {20261231, 13 * 3600 + 30 * 60, "2026/12/31 13:30:00"},
                {0, 3600, "--"},
                {0, 0, "--"}};
  for (const auto& c : kCases) EXPECT_EQ(CString(c.text), EffectStrip::BarText(c.date, c.time)) << c.date << " " << c.time;
}

TEST(EffectStrip, ATrialMatchShowsNoLastTradeVolume) {
  const struct {
    int item;
    long status, raw, shown;
  } kCases[] = {{51, '4', 120, 0}, {51, '5', 120, 0}, {51, '0', 120, 120}, {51, 0, 7, 7},
                {52, '4', 900, 900}, {52, '5', 900, 900}};
  for (const auto& c : kCases) EXPECT_EQ(c.shown, EffectStrip::VolumeValue(c.item, c.status, c.raw)) << c.item << " " << c.status;
}

TEST(EffectStrip, TheStatusOrTheNoticeCallsForABadge) {
  const struct {
    long status, notice;
    BOOL badge;
  } kCases[] = {{10, 0, TRUE},  {11, 0, TRUE},  {12, 0, TRUE},  {'2', 0, TRUE}, {'3', 0, TRUE}, {'7', 0, TRUE},
                {0, '1', TRUE}, {0, '2', TRUE}, {'0', 0, FALSE}, {'4', '3', FALSE}, {13, 0, FALSE}, {0, 0, FALSE}};
  for (const auto& c : kCases) EXPECT_EQ(c.badge, EffectStrip::HasStatusBadge(c.status, c.notice)) << c.status << " " << c.notice;
}

TEST(EffectPaneFrequency, AnAdjustedTypeFallsBackOnPlainBarsWithoutAdjustments) {
  const struct {
    int freqType;
    BOOL adjust;
    int freq;
  } kCases[] = {{0, FALSE, 8}, {1, TRUE, 9}, {2, FALSE, 10}, {3, TRUE, 11}, {3, FALSE, 8},
                {4, TRUE, 12}, {4, FALSE, 9}, {5, TRUE, 13}, {5, FALSE, 10}};
  for (const auto& c : kCases) EXPECT_EQ(c.freq, CEffectPaneWnd::FrequencyOf(c.freqType, c.adjust)) << c.freqType << " " << c.adjust;
}

class EffectPaneTest : public modepane_test::Fixture {};

struct Probe : CCmdUI {
  int enabled = -1, checked = -1;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  void SetCheck(int check) override { checked = check; }
};

Probe Update(CWnd* pane, UINT id) {
  Probe ui;
  ui.m_nID = id;
  ui.DoUpdate(pane, FALSE);
  return ui;
}

// The menu items show the settings: the frequency and the preset in use (no preset while the
// range is the user's own dates), the two display toggles, and stepping only while the symbol is
// free and the watch list has rows.
TEST_F(EffectPaneTest, TheCommandsShowTheSettingsInTheirMenuItems) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  md->m_nFreqType = 4;
  md->m_nRangeMode = 0;
  md->m_nRangeType = 2;
  md->m_nHidePrice = 1;
  md->m_nDrawTitle = 0;
  const struct {
    UINT id;
    int checked;
  } kChecks[] = {{8611, 0}, {8615, 1}, {8616, 0}, {60026, 0}, {60028, 1}, {60035, 0}, {60074, 1}, {60075, 0}};
  for (const auto& c : kChecks) EXPECT_EQ(c.checked, Update(effect, c.id).checked) << c.id;
  md->m_nRangeMode = 2;
  EXPECT_EQ(0, Update(effect, 60028).checked) << "the user's own dates";
  md->m_nHidePrice = 0;
  md->m_nDrawTitle = 1;
  EXPECT_EQ(0, Update(effect, 60074).checked);
  EXPECT_EQ(1, Update(effect, 60075).checked);

  CListID empty(LISTID_BASEATTR, "");
  md->SetListID(&empty);
  md->m_nLockSymbol = 0;
  for (UINT id : {6204u, 6205u}) EXPECT_EQ(0, Update(effect, id).enabled) << "no rows " << id;
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW");
  md->SetListID(&list);
  for (UINT id : {6204u, 6205u}) EXPECT_EQ(1, Update(effect, id).enabled) << id;
  md->m_nLockSymbol = 1;
  for (UINT id : {6204u, 6205u}) EXPECT_EQ(0, Update(effect, id).enabled) << "locked " << id;
}

// The tab's title names the main symbol before the pane's own title; without the symbol asked for,
// the pane's title alone.
TEST_F(EffectPaneTest, TheTitleLeadsWithTheMainSymbolsName) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  CString mode, name;
  mode.LoadString(36001 + 16);
  ASSERT_TRUE(CStockMgr::Get()->LookUpSymbolGetString(2, "2330.TW", "", name));
  ASSERT_NE(name, CString("2330.TW"));
  EXPECT_EQ(std::string(effect->GetTitle(FALSE).GetString()), std::string(mode.GetString()));
  EXPECT_EQ(std::string(effect->GetTitle(TRUE).GetString()), std::string((name + " " + mode).GetString()));
}

// A locked pane takes only its own symbol (in its own letter case); a free one any.
TEST_F(EffectPaneTest, ALockedPaneTakesOnlyItsOwnSymbol) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  const struct {
    int locked;
    const char* symbol;
    BOOL accepted;
  } kCases[] = {{0, "2317.TW", TRUE}, {0, "2330.TW", TRUE}, {1, "2330.TW", TRUE}, {1, "2330.tw", FALSE}, {1, "2317.TW", FALSE}};
  for (const auto& c : kCases) {
    effect->GetEffectSettings()->m_nLockSymbol = c.locked;
    const CString symbol(c.symbol);
    EXPECT_EQ(c.accepted, effect->AcceptsSymbol(&symbol)) << c.locked << " " << c.symbol;
  }
}

// The mouse over the strip's name underlines it along the strip's bottom row; off the name, or
// leaving the pane, the underline goes.
TEST_F(EffectPaneTest, TheNameUnderTheMouseIsUnderlined) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->GetEffectSettings()->m_nDrawTitle = 1;
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const RECT name = effect->NameRect(), strip = effect->StripRect();
  ASSERT_LT(name.left + 4, name.right);
  const int x = (name.left + name.right) / 2;
  // In the symbol's own colour, as the name.
  const COLORREF colour = GetSymbolColor("2330.TW", &host_.scheme);
  // The name's area reaches the digits' gap past its text; the underline is the text's width.
  int gap = 0;
  {
    CClientDC dc(effect);
    CFontSelector fs(&dc, effect->GetEffectSettings()->GetLargerFont(1)->GetFont());
    gap = static_cast<int>(dc.GetTextExtent("9").cx);
  }
  ASSERT_GT(gap, 0);
  const int textRight = name.right - gap;
  auto underlined = [&] {
    CClientDC dc(effect);
    int n = 0;
    for (int i = name.left; i < textRight; ++i) n += dc.GetPixel(i, strip.bottom - 1) == colour;
    return n == textRight - name.left && dc.GetPixel(textRight + 1, strip.bottom - 1) != colour;
  };
  EXPECT_FALSE(underlined());
  effect->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, (name.top + name.bottom) / 2));
  EXPECT_TRUE(effect->NameHover());
  EXPECT_TRUE(underlined());
  effect->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.right + 200, strip.bottom + 40));
  EXPECT_FALSE(effect->NameHover());
  effect->UpdateWindow();
  EXPECT_FALSE(underlined());
  effect->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, (name.top + name.bottom) / 2));
  ASSERT_TRUE(effect->NameHover());
  effect->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(effect->NameHover());
}

// The strip repaints for notices of the main symbol's quote and deals (tick kind 1): a tick list
// naming no kinds or kind 1, a tick of kind 1, a whole refresh; not for other kinds or symbols.
TEST_F(EffectPaneTest, TheStripRepaintsForTheMainSymbolsDealsOnly) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  Play(5);
  const struct {
    int kind;
    const char* symbol;
    std::vector<int16_t> kinds;
    bool repaints;
  } kCases[] = {{4, "2330.TW", {}, true},       {4, "2330.TW", {2, 3}, false}, {5, "2330.tw", {3, 1}, true},
                {4, "2317.TW", {1}, false},      {6, "2330.TW", {1}, true},     {6, "2330.TW", {2}, false},
                {3, "2330.TW", {}, true},        {3, "2317.TW", {}, false}};
  for (const auto& c : kCases) {
    char rec[64] = {};
    std::strncpy(rec, c.symbol, 19);
    if (c.kind == 6) {
      std::memcpy(rec + 20, c.kinds.data(), 2);
    } else if (c.kind != 3) {
      const int32_t n = static_cast<int32_t>(c.kinds.size());
      std::memcpy(rec + 20, &n, 4);
      if (n) std::memcpy(rec + 24, c.kinds.data(), 2 * c.kinds.size());
    }
    const int before = effect->DataRepaints();
    if (effect->SendMessage(WM_HALP_DATANOTIFY, static_cast<WPARAM>(c.kind), reinterpret_cast<LPARAM>(rec)) == 0) {
      EXPECT_FALSE(c.repaints) << c.kind << " " << c.symbol << ": not taken";
      continue;
    }
    EXPECT_EQ(c.repaints, effect->DataRepaints() > before) << c.kind << " " << c.symbol << " " << c.kinds.size();
  }
}

// A pane too short to hold the strip above the period bar draws no strip items.
TEST_F(EffectPaneTest, AShortPaneDrawsNoStripItems) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->GetEffectSettings()->m_nDrawTitle = 1;
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_FALSE(effect->StripItems().empty());
  const RECT strip = effect->StripRect();
  effect->MoveWindow(0, 0, 600, strip.bottom + 20);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_TRUE(effect->StripItems().empty());
}

// Stepping through the watch list links the new symbol to the page's other panes.
TEST_F(EffectPaneTest, SteppingLinksTheSymbolToThePage) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16, 16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  auto* other = dynamic_cast<CEffectPaneWnd*>(Pane(1));
  ASSERT_TRUE(effect && other);
  for (CPaneWnd* pane : {Pane(0), Pane(1)}) {
    ASSERT_TRUE(pane->GetModeDataSet());
    pane->GetModeDataSet()->SetSyncID(1);
  }
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW,2454.TW");
  effect->GetEffectSettings()->SetListID(&list);
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  effect->SendMessage(WM_COMMAND, 6205, 0);
  CString shown;
  effect->GetActiveSymbol(&shown);
  ASSERT_EQ(shown, CString("2317.TW"));
  other->GetActiveSymbol(&shown);
  EXPECT_EQ(shown, CString("2317.TW"));
}

// The period labels: where the year changes, then on day charts where the month changes; a chart
// with nothing to draw labels the days of its range.
TEST_F(EffectPaneTest, TheChartLabelsItsPeriodsAndAnEmptyChartItsRange) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 78));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  auto texts = [&] {
    std::vector<std::string> out;
    for (const auto& label : chart.DateLabels()) out.emplace_back(label.second.GetString());
    return out;
  };
  std::vector<CEffectCompareWnd::Symbol> symbols(1);
  symbols[0].id = "2330.TW";
  for (const int d : {20251230, 20251231, 20260102, 20260105, 20260202, 20260203, 20260302}) {
    GoxHistData b{};
    b.nDate = b.nDate2 = d;
    b.nClose = 10000 + d % 100;
    symbols[0].bars.push_back(b);
  }
  chart.SetSeries(0, 20251230, 20260305, symbols);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_FALSE(chart.Axis().empty());
  EXPECT_EQ((std::vector<std::string>{"2025/12", "2026/01", "2/02", "3/02"}), texts());
  {
    // Each label hangs from a tick mark one pixel wide at the strip's top, under the frame.
    RECT plot;
    ASSERT_TRUE(chart.GetAreaRect(&plot, 0));
    CClientDC dc(&chart);
    const COLORREF axis = host_.scheme.GetColor(74);
    for (const auto& label : chart.DateLabels()) {
      EXPECT_EQ(axis, dc.GetPixel(label.first, plot.bottom + 1)) << label.second.GetString();
      EXPECT_EQ(axis, dc.GetPixel(label.first, plot.bottom + 3)) << label.second.GetString();
      EXPECT_NE(axis, dc.GetPixel(label.first + 1, plot.bottom + 1)) << label.second.GetString();
    }
  }
  chart.SetSeries(0, 20260110, 20260320, {});
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_TRUE(chart.Axis().empty());
  EXPECT_EQ((std::vector<std::string>{"2026/01", "2/01", "3/01"}), texts());
}

// Another colour scheme repaints the pane, its chart and its period bar.
TEST_F(EffectPaneTest, ASchemeChangeRepaintsThePaneAndItsChildren) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  CWnd* windows[] = {effect, &effect->Chart(), &effect->PeriodBar()};
  RECT r;
  for (CWnd* w : windows) ASSERT_FALSE(w->GetUpdateRect(&r));
  effect->SendMessage(WM_COLORSET_CHANGED, 0, 0);
  for (CWnd* w : windows) EXPECT_TRUE(w->GetUpdateRect(&r));
}

// Another main symbol closes the frame's alert bar; a refused one leaves it.
TEST_F(EffectPaneTest, AnotherMainSymbolClosesTheAlertBar) {
  struct Bar : IAlertInspectSink, IQuoteAlertBarSource {
    void ReloadList() override {}
    void ReloadListAndRedraw() override {}
    void MoveTo(const POINT*) override {}
    void Show(BOOL show) override { shown = show; }
    void ClearList() override {}
    void SetSymbol(const CString&) override {}
    CString GetSymbol() override { return CString(); }
    void SetTag(int) override {}
    int GetTag() override { return 0; }
    IAlertInspectSink* GetAlertBar(CWnd*) override { return this; }
    BOOL shown = TRUE;
  } bar;
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  SetQuoteAlertBarSource(&bar);
  effect->GetEffectSettings()->m_nLockSymbol = 1;
  effect->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2317.TW"), 0);
  EXPECT_TRUE(bar.shown) << "locked";
  effect->GetEffectSettings()->m_nLockSymbol = 0;
  effect->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2317.TW"), 0);
  SetQuoteAlertBarSource(nullptr);
  EXPECT_FALSE(bar.shown);
}

// A list handed to the pane becomes its watch list, stepped through afterwards; a list of type 3
// is not taken.
TEST_F(EffectPaneTest, AListHandedToThePaneBecomesItsWatchList) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CListID list(LISTID_BASEATTR, "2317.TW,2454.TW");
  ASSERT_NE(list.GetType(), 3);
  host_page_.modified = -1;
  EXPECT_EQ(1, effect->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), 0));
  EXPECT_EQ(host_page_.modified, 1);
  // The pane's stock list is the watch list, and names it to the symbol links.
  CStockList* held = effect->GetStockList();
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(2, held->GetCount());
  CString text;
  EXPECT_TRUE(static_cast<CPaneWnd*>(effect)->GetListIDString(&text));
  EXPECT_EQ(list.ToString(), text);
  effect->SendMessage(WM_COMMAND, 6205, 0);
  CString shown;
  effect->GetActiveSymbol(&shown);
  EXPECT_EQ(shown, CString("2317.TW")) << "not in the list: its first row";
  CListID other(3, "2330.TW");
  EXPECT_EQ(0, effect->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&other), 0));
  EXPECT_EQ(held, effect->GetStockList()) << "kept while the list id stays";
  effect->SendMessage(WM_COMMAND, 6205, 0);
  effect->GetActiveSymbol(&shown);
  EXPECT_EQ(shown, CString("2454.TW"));
}

}  // namespace

// The lines follow the day's deals: the current period of the main symbol and of a compared one
// takes each new price without the series being loaded again.
TEST_F(EffectPaneTest, TheLinesFollowTheDaysDeals) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  ASSERT_NE(md, nullptr);
  md->m_arOthersID.RemoveAll();
  md->m_arOthersID.Add("2317.TW");
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  Play(5);
  const auto lastClose = [&](size_t slot) {
    const auto& symbols = effect->Chart().Symbols();
    return slot < symbols.size() && !symbols[slot].bars.empty() ? symbols[slot].bars.back().nClose : 0;
  };
  const auto price = [&](const char* symbol) {
    CStockKey* key = nullptr;
    CStockMgr::Get()->CreateStockKey(symbol, &key, 1);
    const long p = key ? key->GetField(48) : 0;
    delete key;
    return p;
  };
  ASSERT_EQ(2u, effect->Chart().Symbols().size());
  const int loaded[2] = {lastClose(0), lastClose(1)};
  ASSERT_GT(loaded[0], 0);
  ASSERT_GT(loaded[1], 0);
  const char* const ids[2] = {"2330.TW", "2317.TW"};
  for (size_t slot = 0; slot < 2; ++slot) {
    for (int i = 0; i < 120 && price(ids[slot]) == loaded[slot]; ++i) Play(5);
    ASSERT_NE(price(ids[slot]), loaded[slot]) << ids[slot] << " never traded at another price";
    EXPECT_EQ(price(ids[slot]), lastClose(slot)) << ids[slot];
  }
}

// A notice of a compared symbol's deals or rebuilt bars loads that symbol's line anew from its
// history; one of other series leaves the line as it is, and the main symbol's line is untouched.
TEST_F(EffectPaneTest, ACompareSymbolsTickNoticeLoadsItsLineAnew) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  ASSERT_NE(md, nullptr);
  md->m_arOthersID.RemoveAll();
  md->m_arOthersID.Add("2317.TW");
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  Play(5);
  ASSERT_EQ(2u, effect->Chart().Symbols().size());
  const std::vector<GoxHistData> loaded = effect->Chart().Symbols()[1].bars;
  const size_t mainBars = effect->Chart().Symbols()[0].bars.size();
  ASSERT_GT(loaded.size(), 2u);
  const struct {
    int kind;
    std::vector<int16_t> kinds;
    bool reloads;
  } kCases[] = {{4, {}, true}, {5, {1}, true}, {6, {1}, true}, {5, {2, 3}, false}, {6, {2}, false}};
  for (const auto& c : kCases) {
    // The line the chart holds is one bar short of the history.
    std::vector<CEffectCompareWnd::Symbol> stale = effect->Chart().Symbols();
    stale[1].bars.assign(loaded.begin(), loaded.begin() + 1);
    effect->Chart().SetSeries(md->m_nFreqType, 0, 99991231, stale);
    char rec[64] = {};
    std::strncpy(rec, "2317.TW", 19);
    if (c.kind == 6) {
      std::memcpy(rec + 20, c.kinds.data(), 2);
    } else {
      const int32_t n = static_cast<int32_t>(c.kinds.size());
      std::memcpy(rec + 20, &n, 4);
      if (n) std::memcpy(rec + 24, c.kinds.data(), 2 * c.kinds.size());
    }
    EXPECT_EQ(1, effect->SendMessage(WM_HALP_DATANOTIFY, static_cast<WPARAM>(c.kind), reinterpret_cast<LPARAM>(rec)))
        << c.kind;
    for (int i = 0; i < 20 && c.reloads && effect->Chart().Symbols()[1].bars.size() < 2; ++i) Play(1);
    const std::vector<GoxHistData>& now = effect->Chart().Symbols()[1].bars;
    if (c.reloads) {
      ASSERT_EQ(loaded.size(), now.size()) << c.kind << " " << c.kinds.size();
      EXPECT_EQ(loaded.front().nDate, now.front().nDate) << c.kind;
    } else {
      EXPECT_EQ(1u, now.size()) << c.kind << " " << c.kinds.size();
    }
    EXPECT_EQ(mainBars, effect->Chart().Symbols()[0].bars.size()) << c.kind;
  }
}

// The preset ranges start on today's day of the month so many months back, or on the target
// month's last day when it has no such day (February by the leap-year rule); the year to date
// starts on January 1. They end today.
TEST_F(EffectPaneTest, ThePresetRangesStartOnTheDayOrTheTargetMonthsLastDay) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  ASSERT_NE(md, nullptr);
  md->m_nRangeMode = 0;
  const struct {
    int type, today, start;
  } kCases[] = {{0, 20270331, 20270228}, {0, 20270115, 20261215}, {1, 20260430, 20260228}, {1, 20260215, 20251215},
                {2, 20240531, 20240229}, {2, 20000531, 20000229}, {2, 21000531, 21000228}, {3, 20260331, 20250930},
                {4, 20260815, 20260101}, {5, 20240229, 20230228}, {5, 20270317, 20260317}, {9, 20260601, 20210601}};
  for (const auto& c : kCases) {
    md->m_nRangeType = c.type;
    int start = 0, end = 0;
    effect->RangeDates(c.today, &start, &end);
    EXPECT_EQ(start, c.start) << c.type << " " << c.today;
    EXPECT_EQ(end, c.today) << c.type << " " << c.today;
  }
}

// Each symbol's history is asked for the range's periods and ten more, ending on its last day,
// not for every bar the symbol has.
TEST_F(EffectPaneTest, TheHistoryAskedCoversTheRangeAndTenPeriodsMore) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  ASSERT_NE(md, nullptr);
  md->m_arOthersID.RemoveAll();
  const struct {
    int freqType, rangeType;
  } kCases[] = {{0, 0}, {0, 3}, {1, 5}, {2, 9}};
  for (const auto& c : kCases) {
    md->m_nFreqType = c.freqType;
    md->m_nRangeMode = 0;
    md->m_nRangeType = c.rangeType;
    effect->SetMainSymbol("2330.TW");
    effect->Reload();
    int start = 0, end = 0;
    effect->RangeDates(20260601, &start, &end);  // the market's day in this rig
    const auto& bars = effect->Chart().Symbols().at(0).bars;
    ASSERT_FALSE(bars.empty()) << c.freqType << " " << c.rangeType;
    const size_t asked = static_cast<size_t>(effect::CountPeriods(8 + c.freqType, start, end) + 10);
    EXPECT_LE(bars.size(), asked + 1) << c.freqType << " " << c.rangeType;  // and the current day
    EXPECT_LE(bars.back().nDate, end);
  }
}

// The strip's badge is a tool of the thread's tip: over it the tip names the symbol's mark,
// off it the tip goes; a point off the badge leaves the tool id as it was.
TEST_F(EffectPaneTest, TheBadgesTipNamesTheMark) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->GetEffectSettings()->m_nDrawTitle = 1;
  ASSERT_TRUE(effect->SetMainSymbol("1440.TW"));
  Play(2);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const CRect badge(effect->BadgeRect());
  ASSERT_FALSE(badge.IsRectEmpty());
  ASSERT_FALSE(effect->BadgeTipText().IsEmpty());
  TOOLINFOA ti = {};
  ti.uId = 7;
  EXPECT_EQ(7, effect->OnToolHitTest(CPoint(badge.right + 40, badge.top), &ti));
  EXPECT_EQ(1, effect->OnToolHitTest(badge.CenterPoint(), &ti));
  EXPECT_EQ(1u, ti.uId);
  EXPECT_EQ(effect->m_hWnd, ti.hwnd);
  EXPECT_EQ(-1, effect->OnToolHitTest(badge.CenterPoint(), nullptr));

  CPoint screen = badge.CenterPoint();
  effect->ClientToScreen(&screen);
  ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
  MSG m{effect->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(badge.CenterPoint().x, badge.CenterPoint().y), 0, {}};
  effect->PreTranslateMessage(&m);
  CToolTipCtrl* tip = AfxGetThreadToolTip();
  ASSERT_NE(tip, nullptr);
  tip->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
  char text[128] = {};
  ::GetWindowTextA(tip->m_hWnd, text, sizeof text);
  EXPECT_STREQ(effect->BadgeTipText().GetString(), text);
  EXPECT_EQ(500, tip->GetMaxTipWidth());
  m.lParam = MAKELPARAM(badge.right + 40, badge.top);
  effect->PreTranslateMessage(&m);
  EXPECT_FALSE(::IsWindowVisible(tip->m_hWnd));
}

// A right click off the strip's name opens the pane's menu: the frequencies first, the one in
// use checked, then the presets, the toggles, stepping, the compared symbols and the font and
// settings items.
TEST_F(EffectPaneTest, TheContextMenuShowsTheFrequencyInUse) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->GetEffectSettings()->m_nFreqType = 1;
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  struct Seen {
    UINT first = 0;
    bool weekChecked = false, dayChecked = true;
    std::vector<UINT> present;
  };
  static Seen s_seen;
  s_seen = Seen{};
  HHOOK watch = ::SetWindowsHookExA(
      WH_CALLWNDPROC,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && cwp != nullptr) {
          if (cwp->message == WM_INITMENUPOPUP && s_seen.first == 0) {
            const HMENU m = reinterpret_cast<HMENU>(cwp->wParam);
            s_seen.first = ::GetMenuItemID(m, 0);
            s_seen.weekChecked = (::GetMenuState(m, 8612, MF_BYCOMMAND) & MF_CHECKED) != 0;
            s_seen.dayChecked = (::GetMenuState(m, 8611, MF_BYCOMMAND) & MF_CHECKED) != 0;
            for (UINT id : {60028u, 60074u, 60075u, 6204u, 6205u, 6123u, 6134u, 6118u, 6105u, 6115u})
              if (::GetMenuState(m, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) s_seen.present.push_back(id);
          }
          if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
        }
        return ::CallNextHookEx(nullptr, code, wp, lp);
      },
      nullptr, ::GetCurrentThreadId());
  CRect rc;
  effect->GetWindowRect(&rc);
  effect->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(effect->m_hWnd), MAKELPARAM(rc.right - 5, rc.bottom - 30));
  ::UnhookWindowsHookEx(watch);
  EXPECT_EQ(8611u, s_seen.first);
  EXPECT_TRUE(s_seen.weekChecked);
  EXPECT_FALSE(s_seen.dayChecked);
  EXPECT_EQ((std::vector<UINT>{60028u, 60074u, 60075u, 6204u, 6205u, 6123u, 6134u, 6118u, 6105u, 6115u}), s_seen.present);
  // The menu is the resource's, where the words of its items can be changed.
  CMenu menu;
  ASSERT_TRUE(LoadLayoutMenu(9653, menu));
  ASSERT_NE(nullptr, menu.GetSubMenu(0));
  EXPECT_EQ(8611u, menu.GetSubMenu(0)->GetMenuItemID(0));
  menu.DestroyMenu();
}

// The user's drawings on the chart are stored in the tab's tool data under the main symbol;
// another main symbol has drawings of its own.
TEST_F(EffectPaneTest, TheChartsDrawingsAreKeptUnderTheMainSymbol) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  CEffectCompareWnd& chart = effect->Chart();
  EXPECT_EQ(CString("2330.TW"), chart.GetToolDataKey());
  CToolObject line;
  line.nType = 1;
  line.nFreq = chart.GetToolFreq();
  line.anchors[0].nDate = 20260504;
  line.anchors[1].nDate = 20260529;
  line.anchors[1].dValue = 3.5;
  ASSERT_TRUE(chart.AddToolObject(line));
  ASSERT_NE(nullptr, chart.GetToolList());
  EXPECT_EQ(1u, chart.GetToolList()->size());
  EXPECT_NE(-1, chart.GetModeDataSet()->GetToolDataCommand().Find("2330.TW"));
  ASSERT_TRUE(effect->SetMainSymbol("2317.TW"));
  ASSERT_NE(nullptr, chart.GetToolList());
  EXPECT_TRUE(chart.GetToolList()->empty());
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  ASSERT_NE(nullptr, chart.GetToolList());
  EXPECT_EQ(1u, chart.GetToolList()->size());
}

// Without a main symbol (none set, no watch list rows) the compared symbols get no lines: every
// line is measured over the main symbol's range.
TEST_F(EffectPaneTest, WithoutAMainSymbolNoLineIsLoaded) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  ASSERT_NE(md, nullptr);
  CListID empty(LISTID_BASEATTR, "");
  md->SetListID(&empty);
  md->m_arOthersID.RemoveAll();
  md->m_arOthersID.Add("2317.TW");
  const struct {
    const char* main;
    bool lines;
  } kCases[] = {{"", false}, {"2330.TW", true}};
  for (const auto& c : kCases) {
    if (*c.main) md->SetSymbolID(c.main, TRUE, TRUE);
    else md->ClearSymbol();
    effect->Reload();
    const auto& symbols = effect->Chart().Symbols();
    ASSERT_EQ(2u, symbols.size()) << c.main;
    EXPECT_EQ(c.lines, !symbols[1].bars.empty()) << c.main;
  }
}

// The chart's drawing tool has the pane's keys first: with a figure half drawn in the chart,
// Delete is the tool's and removes no compared symbol, and the pane losing the focus gives the
// figure up; without one Delete removes the box's symbol.
TEST_F(EffectPaneTest, AKeyTheChartsToolTakesIsNotThePanes) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  ASSERT_NE(md, nullptr);
  md->m_arOthersID.RemoveAll();
  md->m_arOthersID.Add("2317.TW");
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  std::vector<UINT> notices;
  effect->onNotice = [&](UINT id) { notices.push_back(id); };
  // The symbol box names the compared symbol that Delete removes.
  struct Box : IQuoteSymbolBox {
    CString GetSymbolBoxText() override { return "2317.TW"; }
    BOOL ResolveSymbolText(const CString& t, CString& id) override {
      id = t;
      return !t.IsEmpty();
    }
  } box;
  SetQuoteSymbolBox(&box);
  struct Unset {
    ~Unset() { SetQuoteSymbolBox(nullptr); }
  } unset;
  const struct {
    bool tool;
    int left;  // compare symbols after Delete
  } kCases[] = {{true, 1}, {false, 0}};
  for (const auto& c : kCases) {
    if (c.tool) {
      tools.SelectTool(kToolTrend);
      effect->Chart().BindCurrentTool();
      ASSERT_TRUE(tools.IsCurrentToolBoundTo(&effect->Chart()));
      effect->Chart().SetToolCapture(TRUE);
    }
    effect->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(c.left, effect->CountCompareSymbols()) << c.tool;
    effect->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(effect->Chart().IsToolCapturing()) << c.tool;
  }
}

// The pane's active symbol is the one it shows: a symbol the quote service does not know gives
// none, and so does the hidden pane, which holds no keys.
TEST_F(EffectPaneTest, TheActiveSymbolIsTheOneShown) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  const struct {
    const char* symbol;
    BOOL shown;
    BOOL active;
  } kCases[] = {{"2330.TW", TRUE, TRUE}, {"NOSUCH.XX", TRUE, FALSE}, {"2317.TW", FALSE, FALSE}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(effect->SetMainSymbol(c.symbol)) << c.symbol;
    if (!c.shown) effect->OnShowPane(FALSE);
    CString active;
    EXPECT_EQ(c.active, effect->GetActiveSymbol(&active)) << c.symbol;
    if (c.active) {
      EXPECT_EQ(CString(c.symbol), active);
    }
    if (!c.shown) effect->OnShowPane(TRUE);
  }
}

// The main frame's tool notice reaches the chart: a tool chosen again takes the newest period.
TEST_F(EffectPaneTest, AToolChosenAgainFollowsTheChartsNewestPeriod) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_NE(effect, nullptr);
  CEffectCompareWnd& chart = effect->Chart();
  std::vector<CEffectCompareWnd::Symbol> symbols(1);
  symbols[0].id = "2330.TW";
  for (const int d : {20260105, 20260106, 20260107}) {
    GoxHistData b{};
    b.nDate = b.nDate2 = d;
    b.nClose = 10000 + d % 100;
    symbols[0].bars.push_back(b);
  }
  chart.SetSeries(0, 20260101, 20260110, symbols);
  ASSERT_FALSE(chart.Axis().empty());
  for (const LPARAM chosen : {0, 1}) {
    chart.SetFollowLastBar(FALSE);
    effect->SendMessage(0x603, 0, chosen);
    EXPECT_EQ(chart.IsFollowingLastBar(), chosen == 1 ? TRUE : FALSE) << chosen;
  }
}

// The pane holds the keys for its chart: with the data inspector at work in the chart the arrows
// step the tool a period, the frame's bar hears of each, and the chart's labels stand there.
TEST_F(EffectPaneTest, ThePanesArrowKeysStepTheInspectorInItsChart) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_NE(effect, nullptr);
  CEffectCompareWnd& chart = effect->Chart();
  std::vector<CEffectCompareWnd::Symbol> symbols(1);
  symbols[0].id = "2330.TW";
  for (const int d : {20260105, 20260106, 20260107, 20260108, 20260109}) {
    GoxHistData b{};
    b.nDate = b.nDate2 = d;
    b.nClose = 10000 + d % 100;
    symbols[0].bars.push_back(b);
  }
  chart.SetSeries(0, 20260101, 20260110, symbols);
  ASSERT_EQ(chart.Axis().size(), 5u);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  tools.isActivePane = [&chart](CWnd* w) { return w == &chart ? TRUE : FALSE; };
  std::vector<int> shown;
  tools.showInspectorLines = [&shown](CToolPaneBase*, const CToolChartPos& pos, int, int,
                                      const std::vector<CToolInspectLine>&, BOOL, BOOL) {
    shown.push_back(pos.nBar);
    return TRUE;
  };
  ASSERT_TRUE(tools.SelectTool(kToolInspector));
  auto* inspector = dynamic_cast<CInspectorTool*>(tools.GetCurrentTool().get());
  ASSERT_NE(inspector, nullptr);
  CToolAreaInfo info;
  ASSERT_TRUE(chart.GetAreaInfo(0, &info));
  CToolChartPos pos;
  BOOL inRange = FALSE;
  ASSERT_TRUE(chart.ResolveAnchor(0, info.nFreq, 20260108, 0, 0, &pos, &inRange));
  POINT pt;
  ASSERT_TRUE(chart.AnchorToViewPoint(0, &pt, &pos, TRUE));
  pt.y = (info.rect.top + info.rect.bottom) / 2;  // a value the scale shows
  ASSERT_TRUE(chart.PointToAnchor(0, &pt, &pos));
  tools.SetToolWnd(&chart, TRUE);
  ASSERT_TRUE(inspector->InspectAt(&chart, 0, pos));
  ASSERT_FALSE(shown.empty());
  const int start = shown.back();
  const struct {
    UINT key;
    int bar;
  } kSteps[] = {{VK_LEFT, start - 1}, {VK_LEFT, start - 2}, {VK_RIGHT, start - 1}};
  for (const auto& c : kSteps) {
    effect->SendMessage(WM_KEYDOWN, c.key, 0);
    EXPECT_EQ(shown.back(), c.bar);
    CWnd* label = chart.AxisLabel(0);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsWindowVisible()) << c.bar;
  }
  tools.SelectTool(kToolModify);
}

std::vector<UINT> g_effectMenu;

// An end-of-day symbol's menu offers the companion's tick and K-line windows while the companion's
// bridge is there, its switch is on and it does not show that exchange's data itself.
TEST_F(EffectPaneTest, AnEndOfDaySymbolOffersTheCompanionsWindows) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  const auto menu = [&] {
    g_effectMenu.clear();
    HHOOK watch = ::SetWindowsHookExA(
        WH_CALLWNDPROC,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
          const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
          if (code == HC_ACTION && cwp != nullptr) {
            if (cwp->message == WM_INITMENUPOPUP && g_effectMenu.empty()) {
              const HMENU m = reinterpret_cast<HMENU>(cwp->wParam);
              for (UINT id : {8041u, 8042u})
                if (::GetMenuState(m, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) g_effectMenu.push_back(id);
              g_effectMenu.push_back(0);
            }
            if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) ::EndMenu();
          }
          return ::CallNextHookEx(nullptr, code, wp, lp);
        },
        nullptr, ::GetCurrentThreadId());
    CRect rc;
    effect->GetWindowRect(&rc);
    effect->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(effect->m_hWnd), MAKELPARAM(rc.right - 5, rc.bottom - 30));
    ::UnhookWindowsHookEx(watch);
    return g_effectMenu;
  };
  const struct {
    bool bridge, eod, on, companionShows, offered;
  } kCases[] = {{true, true, true, false, true},   {false, true, true, false, false},
                {true, false, true, false, false}, {true, true, false, false, false},
                {true, true, true, true, false}};
  for (const auto& c : kCases) {
    PaneProgramServices services;
    const bool bridge = c.bridge, on = c.on, shows = c.companionShows;
    services.companionBridge = [bridge]() -> BOOL { return bridge; };
    services.companionSwitch = [on]() -> BOOL { return on; };
    services.companionCheckEod = [shows](int) -> BOOL { return shows; };
    SetPaneProgramServices(services);
    CExchAuthUtil::ClearRights();
    if (c.eod) CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
    EXPECT_EQ(menu(), c.offered ? (std::vector<UINT>{8041u, 8042u, 0}) : (std::vector<UINT>{0}))
        << c.bridge << c.eod << c.on << c.companionShows;
  }
  CExchAuthUtil::ClearRights();
  SetPaneProgramServices(PaneProgramServices{});
}
