// The pane's matrix of grids (numbering, placement, neighbour searches, title columns) and the
// fitting of column widths to titles and values.
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"

#include <gtest/gtest.h>

#include <memory>

#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridTestSupport.h"

namespace {

using namespace quotegridtest;

TEST(QuoteGridShapeTest, NumbersGridsRowByRowOrColumnByColumn) {
  struct Case {
    bool across;
    int row, column, index;
  } cases[] = {{true, 1, 0, 3}, {false, 1, 0, 1}, {true, 0, 2, 2}, {false, 0, 2, 4}, {true, 1, 2, 5}};
  for (const Case& c : cases) {
    const QuoteGridShape s{2, 3, c.across};
    EXPECT_EQ(c.index, s.IndexOf(c.row, c.column)) << c.across;
    int r = 0, col = 0;
    ASSERT_TRUE(s.PositionOf(c.index, &r, &col));
    EXPECT_EQ(c.row, r);
    EXPECT_EQ(c.column, col);
  }
  int r = 0, c = 0;
  EXPECT_FALSE((QuoteGridShape{2, 3, true}).PositionOf(6, &r, &c));
  EXPECT_EQ(-1, r);
}

TEST(QuoteGridShapeTest, SideGridsWrapAlongTheMatrixRowsAndStopAtItsEnds) {
  const QuoteGridShape across{2, 2, true};
  int r = 0, c = 0;
  EXPECT_EQ(2, GetSideQuoteGrid(across, 1, true, &r, &c));  // end of row 0: row 1, column 0
  EXPECT_EQ(1, r);
  EXPECT_EQ(0, c);
  EXPECT_EQ(1, GetSideQuoteGrid(across, 2, false, &r, &c));
  EXPECT_EQ(-1, GetSideQuoteGrid(across, 3, true, &r, &c));
  EXPECT_EQ(-1, GetSideQuoteGrid(across, 0, false, &r, &c));
  EXPECT_EQ(-1, GetSideQuoteGrid(across, 7, true, &r, &c));
  EXPECT_EQ(2, GetSideQuoteGrid(QuoteGridShape{2, 2, false}, 0, true, &r, &c));  // column by column
}

class QuoteMatrixTest : public GridFixture {
 protected:
  // Three more grids in the pane, each showing rows from `first` on (a negative first: none).
  void MakeGrids(std::vector<int> firsts) {
    grids_ = {&grid_};
    for (size_t i = 1; i < firsts.size(); ++i) {
      extra_.push_back(std::make_unique<ProbeGrid>());
      ASSERT_TRUE(extra_.back()->Create(RECT{0, 0, 500, 240}, &pane_, static_cast<UINT>(10 + i)));
      grids_.push_back(extra_.back().get());
    }
    std::vector<CQuoteRow> rows(kSymbols);
    for (int i = 0; i < kSymbols; ++i) rows[i].nStockIndex = i;
    for (size_t i = 0; i < firsts.size(); ++i) {
      grids_[i]->SetRows(rows, firsts[i] < 0 ? 0 : kSymbols);
      grids_[i]->SetRowCount(kSymbols);
      grids_[i]->SetFirstRow(firsts[i] < 0 ? 0 : firsts[i]);
    }
  }
  void TearDown() override {
    for (auto& g : extra_) g->DestroyWindow();
    extra_.clear();
    GridFixture::TearDown();
  }
  std::vector<CQuoteGridWnd*> grids_;
  std::vector<std::unique_ptr<ProbeGrid>> extra_;
};

TEST_F(QuoteMatrixTest, StackedAndSideSearchesSkipGridsWithoutSymbols) {
  MakeGrids({0, 2, 4, 6});
  const QuoteGridShape across{2, 2, true}, down{2, 2, false};
  EXPECT_EQ(1, FindStackedQuoteGrid(grids_, across, 2, true));  // bottom-left: on to the top-right
  EXPECT_EQ(3, FindStackedQuoteGrid(grids_, across, 1, true));
  EXPECT_EQ(-1, FindStackedQuoteGrid(grids_, across, 3, true));
  EXPECT_EQ(2, FindStackedQuoteGrid(grids_, across, 1, false));  // top-right: back to the bottom-left
  EXPECT_EQ(2, FindSideQuoteGridWithRows(grids_, down, 0, true));  // right of grid 0 is grid 2
  EXPECT_EQ(-1, FindSideQuoteGridWithRows(grids_, down, 3, true));

  grids_[1]->ClearRows();  // shows nothing: skipped
  EXPECT_EQ(3, FindStackedQuoteGrid(grids_, across, 2, true));
  EXPECT_EQ(3, FindSideQuoteGridWithRows(grids_, down, 2, true));
}

TEST_F(QuoteMatrixTest, GridsArePlacedInCellsWithAGap) {
  MakeGrids({0, 2, 4, 6});
  PlaceQuoteGrids(grids_, QuoteGridShape{2, 2, true}, 400, 200, 10);
  CRect r;
  grids_[3]->GetWindowRect(&r);
  pane_.ScreenToClient(&r);
  EXPECT_EQ(CRect(200, 110, 398, 208), r);
  grids_[1]->GetWindowRect(&r);
  pane_.ScreenToClient(&r);
  EXPECT_EQ(CRect(200, 10, 398, 108), r);
}

TEST_F(QuoteMatrixTest, TitleColumnsGoToEveryGrid) {
  MakeGrids({0, 2});
  pane_.settings.SetShowMessageField(1);
  pane_.settings.ResetColumnWidths(2);
  ASSERT_TRUE(ApplyQuoteTitleColumns(grids_, &pane_.settings, 1, 1));
  EXPECT_EQ(7, pane_.settings.GetColumnWidthCount());  // six fields and the message column, all 0
  for (CQuoteGridWnd* g : grids_) {
    EXPECT_EQ(7, g->GetColumnCount());
    EXPECT_EQ(1, g->GetTitleGroup());
    EXPECT_EQ(1, g->GetFixedColumns());
  }
  EXPECT_FALSE(ApplyQuoteTitleColumns(grids_, nullptr, 0, 1));
}

class QuoteFitTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    for (int i = 0; i < kSymbols; ++i) {
      CQuoteRow r;
      r.nStockIndex = i;
      rows_.push_back(r);
    }
    ctx_.host = &pane_;
    ctx_.settings = &pane_.settings;
    ctx_.dc = &dc_;
    ctx_.textFont = pane_.text;
    ctx_.digitFont = pane_.digit;
    ctx_.rows = &rows_;
    ctx_.rowCount = kSymbols;
    ctx_.gridCount = 1;
    ctx_.screenRows = 20;
    ctx_.cursorMark = ">>";
  }
  int W(CFontRef* f, const char* text) { return f->DoCalcTextSize(&dc_, text).cx; }
  CClientDC dc_{nullptr};
  std::vector<CQuoteRow> rows_;
  QuoteFitContext ctx_;
};

TEST_F(QuoteFitTest, ValuesAreMeasuredByTheRuleOfTheirField) {
  CQuoteColumnFit fit(ctx_);
  CFontRef* t = pane_.text;
  CFontRef* d = pane_.digit;
  const int D = W(d, "8"), E = W(t, ACP("國"));
  struct Case {
    int field;
    const char* text;
    int want;
  } cases[] = {
      {1, "2330", W(t, "2330") + 4 + 4},  // names keep 4 more
      {2, "A very long symbol name indeed", 6 * E + 4 + 4},
      {80, "50%", 4 * E + 4},
      {38, "1.50", D + W(d, "+1.50") + 4},  // a rise is measured with its sign
      {38, "-1.50", D + W(d, "-1.50") + 4},
      {38, "0", D + W(d, "0") + 4},
      {78, "1.00", W(d, "1.00") + 2 * D + D + 4},
      {79, "0.50", W(d, "0.50") + static_cast<int>(0.8 * D) + 4},
      {51, "12345", D + W(d, "12345") + 4},
      {48, "101.00", static_cast<int>(1.5 * D + (D / 2 + W(d, "101.00"))) + 4},
      {47, "09:30:01", W(d, "00:00:000") + D / 2 + 4},
      {253, "", static_cast<int>(1.8 * D + E) + 4},
      {200, "x", D / 2 + W(d, "x") + 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, fit.MeasureFieldText(c.field, c.text)) << c.field << " " << c.text;
  pane_.settings.SetShowUpDownSymbol(0);
  pane_.settings.SetShowSuttle(0);
  // Without the symbol the text still keeps a digit of room beside the half digit.
  for (int field : {78, 269}) EXPECT_EQ(W(d, "1.00") + D / 2 + D + 4, fit.MeasureFieldText(field, "1.00")) << field;
  EXPECT_EQ(D / 2 + W(d, "101.00") + 4, fit.MeasureFieldText(48, "101.00"));
  EXPECT_EQ(10 * E, fit.MeasureHeaderText(0, pane_.GetTitleFieldCount()));  // no messages: the header
}

TEST_F(QuoteFitTest, WidthsGrowUnlessForcedAndFollowTheScreen) {
  Deal(0, 5100, 987654);  // a wide volume on the first row only
  for (int i = 1; i < kSymbols; ++i) Deal(i, 5000 + 1000 * i, 1);
  std::vector<CQuoteGridWnd*> grids{&grid_};
  pane_.settings.SetScreenStart(8);
  {
    CQuoteColumnFit fit(ctx_);  // the list is shorter than the screen reach: measured from row 0
    ASSERT_TRUE(fit.FitColumnWidths(true, grids));
  }
  const UINT wide = (*pane_.settings.GetColumnWidths())[4];
  ctx_.screenRows = 2;
  {
    CQuoteColumnFit fit(ctx_);
    ASSERT_TRUE(fit.FitColumnWidths(false, grids));
    EXPECT_EQ(wide, (*pane_.settings.GetColumnWidths())[4]);  // only grows
    ASSERT_TRUE(fit.FitColumnWidths(true, grids));
  }
  const UINT narrow = (*pane_.settings.GetColumnWidths())[4];
  EXPECT_LT(narrow, wide);
  CGridColumn col;
  ASSERT_TRUE(grid_.GetColumnInfo(4, &col));
  EXPECT_EQ(static_cast<int>(narrow), col.width);

  // Fitting to the longest texts seen never narrows, and waits for widths of its own.
  std::map<int, CString> longest{{51, "1"}, {2, ACP("長長長長長長長長")}};
  pane_.settings.SetColumnWidth(4, 400, FALSE);
  CQuoteColumnFit fit(ctx_);
  EXPECT_TRUE(fit.FitColumnsToWindow(longest, grids));
  EXPECT_EQ(400u, (*pane_.settings.GetColumnWidths())[4]);
  EXPECT_GE((*pane_.settings.GetColumnWidths())[1], static_cast<UINT>(fit.MeasureFieldText(2, longest[2])));
  pane_.settings.SetColumnWidth(5, 0, FALSE);  // the last title column without a width
  EXPECT_FALSE(fit.FitColumnsToWindow(longest, grids));
}

// A double click on a header edge fits that column alone, narrower as well as wider; the
// other columns keep their widths.
TEST_F(QuoteFitTest, OneColumnFitsItselfAndLeavesTheOthers) {
  Deal(0, 5100, 987654);
  std::vector<CQuoteGridWnd*> grids{&grid_};
  {
    CQuoteColumnFit fit(ctx_);
    ASSERT_TRUE(fit.FitColumnWidths(true, grids));
  }
  const UINT natural = (*pane_.settings.GetColumnWidths())[4];
  pane_.settings.SetColumnWidth(4, 400, FALSE);
  pane_.settings.SetColumnWidth(3, 333, FALSE);
  CQuoteColumnFit fit(ctx_);
  EXPECT_EQ(static_cast<int>(natural), fit.FitOneColumn(4, grids));
  EXPECT_EQ(natural, (*pane_.settings.GetColumnWidths())[4]);
  EXPECT_EQ(333u, (*pane_.settings.GetColumnWidths())[3]);
  CGridColumn col;
  ASSERT_TRUE(grid_.GetColumnInfo(4, &col));
  EXPECT_EQ(static_cast<int>(natural), col.width);
  // Past the title's columns (no message column) nothing is fitted.
  EXPECT_EQ(0, fit.FitOneColumn(pane_.GetTitleFieldCount(), grids));
}

TEST_F(QuoteFitTest, FittingToTheWindowWidensTheNameColumnForTheScreensNames) {
  // Names never change after a row is filled, so the longest changed texts carry none of them.
  std::vector<CQuoteGridWnd*> grids{&grid_};
  {
    CQuoteColumnFit fit(ctx_);
    ASSERT_TRUE(fit.FitColumnWidths(true, grids));
  }
  ASSERT_EQ(2, pane_.GetTitleFieldAt(0, 1));
  pane_.settings.SetColumnWidth(1, 10, FALSE);
  CQuoteColumnFit fit(ctx_);
  EXPECT_TRUE(fit.FitColumnsToWindow({{51, "1"}}, grids));
  const int width = static_cast<int>((*pane_.settings.GetColumnWidths())[1]);
  for (const char* name : {"聯發科", "中華電", "大立光"}) {
    const CString text = ACP(name);
    EXPECT_GE(width, fit.MeasureFieldText(2, text)) << name;
    EXPECT_GE(width - 2, W(pane_.text, text)) << name;  // the cell's one-pixel border each side
  }
}

}  // namespace
