// The report helper's own steps: the account's maintenance ratio it keeps, the fill band's texts
// under the sign rule and its colours, the column menu's choices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "miratholm/trade/acctreports/CReportHelper.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"

namespace {

CreditPosition Position(int kind, long long shares, double first, double second, double price) {
  CreditPosition p;
  p.id = "2330";
  p.kind = kind;
  p.shares = shares;
  p.first = first;
  p.second = second;
  p.price = price;
  return p;
}

// A handler that answers the band's colours by their id and flag and keeps what was asked.
class ColourLayout : public CReportLayoutHandler {
 public:
  ColourLayout() : CReportLayoutHandler(nullptr, nullptr) {}
  void SaveLayout() override {}
  CString GetTitle() override { return ""; }
  void ApplyColors(ReportColorStylePtr) override {}
  COLORREF GetColumnColor(UINT nItemId, ReportColorStylePtr, BOOL bFlag) override {
    asked.emplace_back(nItemId, bFlag);
    return RGB(nItemId % 256, bFlag ? 1 : 0, 0);
  }
  const std::vector<CString>& GetColumnKeys() override { return keys_; }
  BOOL AddColumns() override { return TRUE; }
  BOOL LoadRecords(const COrderHelper&, CStockkeyPoolMgr*, ReportColorStylePtr) override { return TRUE; }

  std::vector<std::pair<UINT, BOOL>> asked;

 private:
  std::vector<CString> keys_;
};

}  // namespace

// Financed purchases weigh their value against the loan, short sales their collateral and
// deposit against their value; without a divisor the ratio kept before stands.
TEST(ReportHelper, TheMaintenanceRatioIsKeptAndStandsWithoutADivisor) {
  CReportHelper helper;
  EXPECT_EQ(helper.GetMaintenanceRatio(), 0.0);
  // 2,000 shares at 50.00 on a loan of 60,000.
  EXPECT_NEAR(helper.CalcMaintenanceRatio({Position(5, 2000, 60000, 0, 50.0)}), 1.6667, 0.0001);
  EXPECT_NEAR(helper.GetMaintenanceRatio(), 1.6667, 0.0001);
  // Short sales alone, none quoted: nothing to divide by, the ratio stays.
  EXPECT_NEAR(helper.CalcMaintenanceRatio({Position(6, 1000, 90000, 9000, 0), Position(6, 500, 10, 10, 0)}), 1.6667, 0.0001);
  // Both kinds: (1,000 x 40 + 90,000 + 9,000) / (60,000 + 1,000 x 60); other kinds count nothing.
  const double both = helper.CalcMaintenanceRatio(
      {Position(5, 1000, 60000, 0, 40.0), Position(6, 1000, 90000, 9000, 60.0), Position(7, 99, 99, 99, 99)});
  EXPECT_NEAR(both, 139000.0 / 120000.0, 1e-9);
  CString texts[8];
  CreditSummary s;
  s.status = 0;
  s.figures[4] = 166.25;
  helper.CreditSummaryTexts(s, "x", texts);
  EXPECT_EQ(texts[2], CString("166.25% (115.83%)")) << "the kept ratio in percent";
  EXPECT_EQ(CReportHelper().CalcMaintenanceRatio({}), 0.0);
}

// The sign rule 1 turns both nets round, in the summary and in both rows; any other rule keeps
// them; a missing row is skipped and only a missing summary fails.
TEST(ReportHelper, TheFillBandsTextsFollowTheSignRule) {
  MarginFillSummary base;
  for (int i = 0; i < 6; ++i) {
    base.amount[i] = 100.0 * (i + 1);
    base.shares[i] = i + 1;
  }
  base.amount[4] = 500;
  base.amount[5] = -600;
  const struct {
    int rule;
    const char *net1, *net2, *shares1;
  } cases[] = {{1, "-500", "600", "-5"}, {0, "500", "-600", "5"}, {2, "500", "-600", "5"}};
  for (const auto& c : cases) {
    MarginFillSummary sum = base;
    CString first[6], second[6];
    ASSERT_TRUE(CReportHelper::FormatFillSummaryTexts(&sum, c.rule, first, second)) << c.rule;
    EXPECT_EQ(first[0], CString("100")) << c.rule;
    EXPECT_EQ(first[4], CString(c.net1)) << c.rule;
    EXPECT_EQ(first[5], CString(c.net2)) << c.rule;
    EXPECT_EQ(second[4], CString(c.shares1)) << c.rule;
    EXPECT_EQ(sum.amount[4], std::atof(c.net1)) << "the summary itself turns round";
  }
  MarginFillSummary sum = base;
  CString first[6];
  EXPECT_TRUE(CReportHelper::FormatFillSummaryTexts(&sum, 1, first, nullptr));
  EXPECT_EQ(first[4], CString("-500"));
  EXPECT_FALSE(CReportHelper::FormatFillSummaryTexts(nullptr, 1, first, nullptr));
  EXPECT_TRUE(CReportHelper::FormatFillSummaryTexts(&sum, first, nullptr)) << "no login: rule 0";
  EXPECT_EQ(first[4], CString("-500"));
}

class ReportHelperWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    ASSERT_TRUE(grid_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 400, 300), frame_, 100));
    grid_.SetPaintManager(new CMiratReportPaintManager);
    for (int i = 0; i < 4; ++i) grid_.AddColumn(new CXTPReportColumn(i, "c", 50));
  }
  void TearDown() override {
    if (grid_.GetSafeHwnd() != nullptr) grid_.DestroyWindow();
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
  }
  std::vector<BOOL> Shown() {
    std::vector<BOOL> v;
    for (int i = 0; i < grid_.GetColumns()->GetCount(); ++i) v.push_back(grid_.GetColumns()->GetAt(i)->IsVisible());
    return v;
  }
  void Show(std::vector<BOOL> v) {
    for (size_t i = 0; i < v.size(); ++i) grid_.GetColumns()->GetAt(static_cast<int>(i))->SetVisible(v[i]);
  }

  CFrameWnd* frame_ = nullptr;
  CAuthMatchReportCtrl grid_;
};

// The band's colours are the handler's by caption id; a net below 0 takes the loss colour (its
// id, flag off); nothing is asked without a DC.
TEST_F(ReportHelperWindows, TheFillBandTakesTheHandlersColoursAndALossForANegativeNet) {
  CReportHelper helper;
  ColourLayout layout;
  CCaptionValuePanel band;
  const CReportFontSet fonts;
  ReportMessageFill buy;
  buy.side = 'B';
  buy.orderType = 3;
  buy.shares = 1000;
  buy.price = 50;
  helper.DrawFillSummaryBand(nullptr, &layout, band, {buy}, CRect(0, 0, 400, 40), nullptr, fonts);
  EXPECT_TRUE(layout.asked.empty());
  CClientDC dc(frame_);
  helper.DrawFillSummaryBand(&dc, &layout, band, {buy}, CRect(0, 0, 400, 40), nullptr, fonts);
  // The financed net (sells less buys) is below 0; the short net is 0.
  const std::vector<std::pair<UINT, BOOL>> want = {{50011, TRUE}, {50012, TRUE}, {50013, TRUE}, {50014, TRUE},
                                                   {50015, TRUE}, {50016, TRUE}, {50015, FALSE}};
  EXPECT_EQ(layout.asked, want);
  EXPECT_EQ(band.GetCells(), 6);
}

// The credit band draws its status in red while it calls for action (statuses 1 and 2), else in
// the band's colour like every other figure.
TEST(ReportHelper, TheCreditBandsStatusIsRedWhileItCallsForAction) {
  class ColourDC : public CDC {
   public:
    std::vector<std::pair<CString, COLORREF>> drawn;
    int DrawText(LPCTSTR text, int count, LPRECT rc, UINT format) override {
      if ((format & DT_CALCRECT) == 0) {
        drawn.emplace_back(CString(text, count < 0 ? static_cast<int>(std::strlen(text)) : count), GetTextColor());
      }
      return CDC::DrawText(text, count, rc, format);
    }
  };
  const COLORREF blue = RGB(0, 0, 200), red = RGB(255, 0, 0);
  const CReportFontSet fonts;
  for (const auto& [status, want] : std::vector<std::pair<int, COLORREF>>{{0, blue}, {1, red}, {2, red}, {3, blue}}) {
    CreditSummary summary;
    summary.status = status;
    CReportHelper helper;
    CReportSummaryPanel band;
    ColourDC dc;
    dc.CreateCompatibleDC(nullptr);
    helper.DrawCreditSummaryBand(&dc, band, &summary, CRect(0, 0, 1200, 200), "acct", blue, fonts);
    const CString name = ReportText(50357 + static_cast<UINT>(status));
    bool seen = false;
    for (const auto& [text, colour] : dc.drawn)
      if (text == name) {
        seen = true;
        EXPECT_EQ(colour, want) << status;
      } else if (text == "acct") {
        EXPECT_EQ(colour, blue) << status;
      }
    EXPECT_TRUE(seen) << status;
  }
}

// The menu's choices: all listed columns shown when one was hidden, else all hidden; a column's
// line turns it; "fit" changes nothing shown; a dismissed menu changes nothing; excluded columns
// keep their state.
TEST_F(ReportHelperWindows, TheColumnMenusChoicesShowAndHideTheColumns) {
  const CReportHelper helper;
  const std::set<int> none, third{2};
  const struct {
    std::vector<BOOL> before;
    UINT choice;
    const std::set<int>* excluded;
    BOOL result;
    std::vector<BOOL> after;
  } cases[] = {
      {{TRUE, FALSE, TRUE, FALSE}, CReportHelper::kMenuAll, &none, TRUE, {TRUE, TRUE, TRUE, TRUE}},
      {{TRUE, TRUE, TRUE, TRUE}, CReportHelper::kMenuAll, &none, TRUE, {FALSE, FALSE, FALSE, FALSE}},
      {{TRUE, TRUE, TRUE, TRUE}, CReportHelper::kMenuAll, &third, TRUE, {FALSE, FALSE, TRUE, FALSE}},
      {{TRUE, FALSE, FALSE, FALSE}, CReportHelper::kMenuAll, &third, TRUE, {TRUE, TRUE, FALSE, TRUE}},
      {{TRUE, TRUE, TRUE, TRUE}, CReportHelper::kMenuColumn + 1, &none, TRUE, {TRUE, FALSE, TRUE, TRUE}},
      {{TRUE, FALSE, TRUE, TRUE}, CReportHelper::kMenuColumn + 1, &none, TRUE, {TRUE, TRUE, TRUE, TRUE}},
      {{FALSE, FALSE, TRUE, FALSE}, CReportHelper::kMenuColumn + 2, &none, TRUE, {FALSE, FALSE, FALSE, FALSE}},
      {{TRUE, TRUE, TRUE, TRUE}, CReportHelper::kMenuColumn + 2, &third, FALSE, {TRUE, TRUE, TRUE, TRUE}},
      {{TRUE, FALSE, TRUE, TRUE}, CReportHelper::kMenuFit, &none, TRUE, {TRUE, FALSE, TRUE, TRUE}},
      {{TRUE, FALSE, TRUE, TRUE}, 0, &none, FALSE, {TRUE, FALSE, TRUE, TRUE}},
      {{TRUE, FALSE, TRUE, TRUE}, CReportHelper::kMenuColumn + 4, &none, FALSE, {TRUE, FALSE, TRUE, TRUE}},
  };
  int n = 0;
  for (const auto& c : cases) {
    Show(c.before);
    EXPECT_EQ(helper.ApplyColumnMenuChoice(c.choice, &grid_, *c.excluded), c.result) << n;
    EXPECT_EQ(Shown(), c.after) << n;
    ++n;
  }
  EXPECT_FALSE(helper.ApplyColumnMenuChoice(CReportHelper::kMenuFit, nullptr, none));
}

// Outside a main frame the futures financing figures show.
TEST(ReportHelper, FuturesFinancingShowsOutsideAMainFrame) {
  EXPECT_TRUE(CReportHelper::IsShowFutureFin(nullptr));
  const struct {
    const char* value;
    BOOL shown;
  } values[] = {{"1", TRUE}, {" 1 ", TRUE}, {"", TRUE}, {"0", FALSE}, {"2", FALSE}, {"x", FALSE}};
  for (const auto& c : values) EXPECT_EQ(CReportHelper::ShowFutureFinValue(c.value), c.shown) << c.value;
}
