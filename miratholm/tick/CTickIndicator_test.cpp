// The indicator area below the tick chart on the headless display over a real stock manager
// and the quote library's test market: an index's advancing and declining issues drawn on
// their own scale, and the dialog that chooses the area's kind.
#include "miratholm/tick/CTickPaneWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/common/controls/SymbolTypeValueDlg.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "platform/mfc/CListBox.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

constexpr int kToday = 20250310;

class CensusSource : public CHalpTestSource {
 public:
  std::map<int, std::vector<QuoteCensusRow>> census;
  int GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const override {
    const auto it = census.find(sym);
    if (it == census.end()) return -1;
    const size_t start = std::min(static_cast<size_t>(std::max(from, 0)), it->second.size());
    out.assign(it->second.begin() + static_cast<std::ptrdiff_t>(start), it->second.end());
    return static_cast<int>(it->second.size());
  }
};

class TickIndicatorTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    index_ = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
    stock_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.AddSymbol("TXO1.TF", "Type ten", QUOTE_EXCH_TAIFEX, 10, 1, 1000);  // a type without values
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tickind", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    StopAll(pane_);
    // The indicator kinds the symbol types kept are not the next test's.
    CStockKey::fnStockDataFlush();
    std::error_code ec;
    std::filesystem::remove_all(GetDataRoot() + "/StockData", ec);
  }
  // Minutes 0..n-1 of the morning: advancing issues rise by one a minute, declining ones fall.
  void Minutes(int n) {
    for (int i = 0; i < n; ++i) {
      QuoteCensusRow r;
      r.time = 32400 + 60 * i + 30;
      r.advancing = 100 + i;
      r.declining = 200 - i;
      src_.census[index_].push_back(r);
      src_.Deal(index_, r.time, 2000000 + 100 * i, 5);
    }
    Pump();
  }
  template <class Pane = TestPane>
  Pane* Open(const std::function<void(CTickModeData&)>& adjust) {
    auto* pane = new Pane;
    pane_ = pane;
    pane->settings.SetFontSize(12);
    pane->settings.SetLayout(2);
    pane->settings.SetSymbolID("TSE.TW", TRUE, FALSE);
    adjust(pane->settings);
    EXPECT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
    pane->OnInitialUpdate();
    Pump();
    return pane;
  }
  CTickChartWnd* Chart() { return pane_ ? dynamic_cast<CTickChartWnd*>(pane_->GetChild(1)) : nullptr; }

  CensusSource src_;
  int index_ = 0, stock_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// An index whose settings show the advancing and declining issues (kind 5): the area below the
// chart draws the two lines on their own scale, the advancing one rising and the declining one
// falling, and the next minute's row extends them; the settings' flag off hides the area.
TEST_F(TickIndicatorTest, TheIndicatorAreaShowsTheKindsLines) {
  Minutes(10);
  Open([](CTickModeData& s) {
    s.SetShowInd(1);
    s.SetInd(5);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsIndicatorShown());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  ASSERT_GT(l.indicatorPlot.bottom, l.indicatorPlot.top);
  EXPECT_GE(l.indicatorPlot.top, l.pricePlot.bottom);
  const CTickCondEvaluator* ev = chart->GetIndicator();
  ASSERT_NE(nullptr, ev);
  EXPECT_EQ(5, ev->GetKind());
  EXPECT_DOUBLE_EQ(200, ev->GetMax());
  EXPECT_DOUBLE_EQ(100, ev->GetMin());
  std::vector<std::vector<POINT>> lines = chart->IndicatorLines(l.indicatorPlot);
  ASSERT_EQ(2u, lines.size());
  ASSERT_EQ(10u, lines[0].size());
  EXPECT_LT(lines[0].back().y, lines[0].front().y);  // advancing: up
  EXPECT_GT(lines[1].back().y, lines[1].front().y);  // declining: down
  EXPECT_EQ(l.indicatorPlot.bottom - 1, lines[0].front().y);
  EXPECT_EQ(l.indicatorPlot.top, lines[1].front().y);
  EXPECT_LT(lines[0].front().x, lines[0].back().x);

  QuoteCensusRow r;
  r.time = 32400 + 600 + 30;
  r.advancing = 150;
  r.declining = 150;
  src_.census[index_].push_back(r);
  src_.Deal(index_, r.time, 2001000, 5);
  Pump();
  lines = chart->IndicatorLines(l.indicatorPlot);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(11u, lines[0].size());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    chart->UpdateWindow();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/tick-indicator.png").c_str()));
  }

  // On the tick axis the values stand at the deals of their times.
  pane_->settings.SetChart(3);
  chart->OnChartSettingsChanged();
  ASSERT_TRUE(chart->GetLayout(&l));
  lines = chart->IndicatorLines(l.indicatorPlot);
  ASSERT_EQ(2u, lines.size());
  ASSERT_EQ(11u, lines[0].size());
  for (size_t i = 1; i < lines[0].size(); ++i) EXPECT_GT(lines[0][i].x, lines[0][i - 1].x) << i;
  pane_->settings.SetChart(1);
  chart->OnChartSettingsChanged();

  pane_->settings.SetShowInd(0);
  chart->OnIndicatorChanged();
  EXPECT_FALSE(chart->IsIndicatorShown());
  EXPECT_EQ(nullptr, chart->GetIndicator());
  ASSERT_TRUE(chart->GetLayout(&l));
  EXPECT_EQ(l.indicatorPlot.bottom, l.indicatorPlot.top);
}

// Command 7512: the symbol-type value picker over the indicator kind. It starts from the
// settings (a kind the type does not allow from the type's default), names each kind by its UI
// string, and its choice goes to the settings and the chart.
TEST_F(TickIndicatorTest, TheIndicatorDialogChoosesTheKind) {
  Minutes(5);
  struct DialogPane : TestPane {
    // Modeless here: the test drives it and tells whether it pressed OK.
    std::function<bool(CSymbolTypeValueDlg*)> act;
    INT_PTR RunIndicatorDialog(CSymbolTypeValueDlg* dlg) override {
      if (!dlg->CreateModeless(this)) return IDCANCEL;
      const bool accepted = act(dlg) && dlg->m_nResult == IDOK;
      if (dlg->m_hWnd) dlg->DestroyWindow();
      return accepted ? IDOK : IDCANCEL;
    }
  };
  auto* pane = Open<DialogPane>([](CTickModeData& s) {
    s.SetShowInd(0);
    s.SetInd(77);  // no kind of an index
  });
  BOOL enabled = FALSE, checked = TRUE;
  ASSERT_TRUE(pane->GetCommandState(kCmdIndicatorSettings, &enabled, &checked));
  EXPECT_TRUE(enabled);
  EXPECT_FALSE(checked);
  EXPECT_FALSE(Chart()->IsIndicatorShown());
  const auto list = [](CSymbolTypeValueDlg* dlg) { return static_cast<CListBox*>(dlg->GetDlgItem(IDC_STV_LIST)); };
  pane->act = [&](CSymbolTypeValueDlg* dlg) {
    EXPECT_EQ(BST_UNCHECKED, dlg->IsDlgButtonChecked(IDC_STV_ENABLED));
    // The pane's words: the caption and the check box say what the values are.
    CString caption, check, want;
    dlg->GetWindowText(caption);
    dlg->GetDlgItemText(IDC_STV_ENABLED, check);
    want.LoadString(63136);
    EXPECT_FALSE(want.IsEmpty());
    EXPECT_EQ(std::string(want.GetString()), std::string(caption.GetString()));
    want.LoadString(63137);
    EXPECT_EQ(std::string(want.GetString()), std::string(check.GetString()));
    CListBox* kinds = list(dlg);
    if (!kinds) {
      ADD_FAILURE() << "no kind list";
      return false;
    }
    // An index's values, in the table's order, each named by its string.
    const std::vector<int> values = dlg->AllowedValues(2, 1);
    EXPECT_EQ(static_cast<int>(values.size()), kinds->GetCount());
    EXPECT_EQ(9, values.front());  // the type's default
    EXPECT_EQ(9, dlg->m_nValue);
    int six = -1;
    for (int i = 0; i < kinds->GetCount(); ++i) {
      EXPECT_EQ(values[static_cast<size_t>(i)], static_cast<int>(kinds->GetItemData(i)));
      if (kinds->GetItemData(i) == 6) six = i;
    }
    std::string_view name;
    EXPECT_TRUE(FindResourceString(43306, &name));
    CString text;
    kinds->GetText(six, text);
    EXPECT_EQ(std::string(name), std::string(text.GetString()));
    EXPECT_FALSE(kinds->IsWindowEnabled());
    dlg->CheckDlgButton(IDC_STV_ENABLED, BST_CHECKED);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STV_ENABLED, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dlg->GetDlgItem(IDC_STV_ENABLED)->GetSafeHwnd()));
    EXPECT_TRUE(kinds->IsWindowEnabled());
    kinds->SetCurSel(six);  // kind 6, the advancing ratio
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
      dlg->ShowWindow(SW_SHOW);
      dlg->UpdateWindow();
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/tick-indicator-picker.png").c_str()));
    }
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    return true;
  };
  EXPECT_TRUE(pane->RunCommand(kCmdIndicatorSettings));
  EXPECT_EQ(1, pane->settings.GetStoredShowInd());
  EXPECT_EQ(6, pane->settings.GetInd());
  // The symbol type keeps the chosen kind for its other symbols.
  CString typeName;
  typeName.LoadString(39117);
  int typeKind = 0;
  EXPECT_TRUE(CStockKey::fnSymbolTypeGetInt(pane->GetStockKey(), typeName, &typeKind));
  EXPECT_EQ(6, typeKind);
  ASSERT_NE(nullptr, Chart()->GetIndicator());
  EXPECT_EQ(6, Chart()->GetIndicator()->GetKind());
  TickChartLayout l;
  ASSERT_TRUE(Chart()->GetLayout(&l));
  EXPECT_EQ(1u, Chart()->IndicatorLines(l.indicatorPlot).size());
  ASSERT_TRUE(pane->GetCommandState(kCmdIndicatorSettings, &enabled, &checked));
  EXPECT_TRUE(checked);
  // The settings sheet's indicator box, never shown ticked, leaves the area on; ticked it turns
  // it on.
  CTickModeData edited(pane->settings);
  edited.SetShowInd(0);
  ASSERT_TRUE(pane->ApplyTickSettings(&pane->settings, &edited));
  EXPECT_EQ(1, pane->settings.GetStoredShowInd());
  EXPECT_TRUE(Chart()->IsIndicatorShown());
  // Cancelled: nothing changes.
  pane->act = [](CSymbolTypeValueDlg* dlg) {
    dlg->CheckDlgButton(IDC_STV_ENABLED, BST_UNCHECKED);
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    return true;
  };
  EXPECT_TRUE(pane->RunCommand(kCmdIndicatorSettings));
  EXPECT_EQ(1, pane->settings.GetStoredShowInd());

  // A stock's type keeps 6 among its values too, but its quote carries no series for it: the
  // setting stays on and the area shows without data.
  pane->SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>("2330.TW"), 0);
  Pump();
  ASSERT_TRUE(pane->GetCommandState(kCmdIndicatorSettings, &enabled, &checked));
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(Chart()->IsIndicatorShown());
  EXPECT_FALSE(Chart()->HasIndicatorData());
  // A type without values: the command is disabled.
  pane->SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>("TXO1.TF"), 0);
  Pump();
  ASSERT_TRUE(pane->GetCommandState(kCmdIndicatorSettings, &enabled, &checked));
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(Chart()->IsIndicatorShown());
}

// The indicator dialog closed with OK but nothing changed leaves the page's modified mark alone
// (level 0 would clear it and lose the page's earlier unsaved changes); a change marks level 2.
TEST_F(TickIndicatorTest, AnUnchangedIndicatorDialogLeavesThePagesModifiedMark) {
  Minutes(2);
  struct MarkingPane : TestPane {
    bool toggle = false;
    std::vector<int> marks;
    INT_PTR RunIndicatorDialog(CSymbolTypeValueDlg* dlg) override {
      if (toggle) dlg->m_bEnabled = !dlg->m_bEnabled;
      return IDOK;
    }
    void MarkModified(int level) override { marks.push_back(level); }
  };
  auto* pane = Open<MarkingPane>([](CTickModeData& s) { s.SetShowInd(0); });
  pane->marks.clear();
  pane->RunCommand(kCmdIndicatorSettings);
  EXPECT_EQ(std::vector<int>{}, pane->marks);
  EXPECT_EQ(0, pane->settings.GetStoredShowInd());
  pane->toggle = true;
  pane->RunCommand(kCmdIndicatorSettings);
  EXPECT_EQ(std::vector<int>{2}, pane->marks);
  EXPECT_EQ(1, pane->settings.GetStoredShowInd());
}

// A kind the symbol's type offers but whose series its quote does not carry (a stock's
// advancing issues, an index's up-tick volume) shows the area with the kind's name and a line
// saying there is no data; a kind with data (an index's advancing issues, a stock's outer and
// inner volume with their deal counts, its large deals' net, here 0 throughout) draws its lines
// and no such line.
TEST_F(TickIndicatorTest, AKindWithoutDataSaysSoInItsArea) {
  Minutes(5);
  for (int i = 0; i < 5; ++i) src_.Deal(stock_, 32400 + 60 * i + 10, 1000000 + 500 * i, 3);
  Pump();
  struct Case {
    const char* symbol;
    int kind;
    bool data;
  } cases[] = {{"TSE.TW", 5, true}, {"2330.TW", 6, false}, {"TSE.TW", 7, false}, {"2330.TW", 1, true},
               {"2330.TW", 78, true}};  // no large deals: a flat line at 0
  Open([](CTickModeData& s) {
    s.SetShowInd(1);
    s.SetInd(5);
  });
  std::string_view none;
  ASSERT_TRUE(FindResourceString(63153, &none));
  for (const Case& c : cases) {
    pane_->settings.SetInd(c.kind);
    pane_->SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>(c.symbol), 0);
    Pump();
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    chart->OnIndicatorChanged();
    ASSERT_TRUE(chart->IsIndicatorShown()) << c.symbol << " " << c.kind;
    EXPECT_EQ(c.data, chart->HasIndicatorData() != FALSE) << c.symbol << " " << c.kind;
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    const RECT p = l.indicatorPlot;
    ASSERT_GT(p.bottom - p.top, 20);
    RECT client;
    chart->GetClientRect(&client);
    CMemDCCache cache;
    CDC* dc = cache.GetMemDC(client.right, client.bottom, TRUE);
    chart->OnDraw(dc);
    // The text's pixels in the middle of the area, below the name's row.
    const COLORREF text = host_.scheme.GetColor(74);
    int inked = 0;
    for (int y = (p.top + p.bottom) / 2 - 4; y <= (p.top + p.bottom) / 2 + 4; ++y)
      for (int x = p.left + (p.right - p.left) / 3; x < p.right - (p.right - p.left) / 3; ++x) inked += dc->GetPixel(x, y) == text;
    if (c.data) {
      EXPECT_FALSE(chart->IndicatorLines(p).empty());
    } else {
      EXPECT_GT(inked, 10) << c.symbol << " " << c.kind;
      EXPECT_TRUE(chart->IndicatorLines(p).empty());
    }
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep && !c.data) {
      chart->Invalidate(FALSE);
      chart->UpdateWindow();
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/tick-indicator-nodata-" + std::to_string(c.kind) + ".png").c_str()));
    }
  }
}

// The ends of the indicator's scale fit its label column: a figure wider than the column goes
// to whole thousands, or to millions with a decimal while it fits.
TEST(TickIndicatorScale, AWideFigureShortensToFitTheColumn) {
  const auto chars = [](const CString& t) { return t.GetLength(); };
  const struct {
    double value;
    BOOL fine;
    int width;
    const char* want;
  } cases[] = {
      {27.5, TRUE, 3, "27.50"},    // a fine range keeps its decimals
      {28440, FALSE, 5, "28440"},  // fits
      {108680, FALSE, 6, "108680"},
      {108680, FALSE, 5, "109K"},
      {2600000, FALSE, 5, "2.6M"},
      {2600000, FALSE, 3, "3M"},
      {-1694, FALSE, 4, "-2K"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.want, CTickChartWnd::IndicatorScaleText(c.value, c.fine, c.width, chars)) << c.value << " " << c.width;
}
