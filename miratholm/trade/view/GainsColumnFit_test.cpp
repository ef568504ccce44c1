// The unrealised-gains grid after a query: every text of a row shows whole in its column.
#include <gtest/gtest.h>

#include <vector>

#include "miratholm/trade/view/StockQueryViews.h"
#include "miratholm/trade/view/QueryViewsTestRig.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

using query_views_test::QueryViews;

// A holding of a long name and a cost of seven digits: the product, cost and value columns
// widen past their texts and the cell margins, none ends in an ellipsis.
TEST_F(QueryViews, GainsCellsShowTheirTextsWholeAfterAQuery) {
  const long long buy = PlaceOrder("2330", "B", "2", "580");
  FillOrder(buy, 2000, 580);
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  ASSERT_TRUE(RunQuery(gains));
  CLombReportCtrl* grid = gains->GetGrid();
  ASSERT_GE(grid->GetRecords()->GetCount(), 1);
  CClientDC dc(grid);
  CFont* old = dc.SelectObject(&grid->GetPaintManager()->m_fontText);
  std::vector<CXTPReportColumn*> shown;
  grid->GetColumns()->GetVisibleColumns(shown);
  for (CXTPReportColumn* col : shown) {
    const CString text = grid->GetRecords()->GetAt(0)->GetItem(col)->GetCaption(col);
    if (text.IsEmpty()) continue;
    EXPECT_LE(dc.GetTextExtent(text).cx + 6, col->GetWidth()) << text.GetString();
  }
  dc.SelectObject(old);
}

// The fit after a query: a wide grid spreads its columns over the whole width; a narrow one takes
// the room from the account column first, down to 60 pixels, and leaves the others their texts.
TEST_F(QueryViews, GainsColumnsSpreadOverAWideGridAndShrinkTheAccountColumnFirst) {
  const long long buy = PlaceOrder("2330", "B", "2", "580");
  FillOrder(buy, 2000, 580);
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  ASSERT_TRUE(RunQuery(gains));
  CLombReportCtrl* grid = gains->GetGrid();
  const CString answer = gains->GetAnswerXml();
  const auto widths = [&](int width) {
    grid->MoveWindow(CRect(0, 0, width, 300));
    gains->ParseUnGains(answer);
    std::vector<CXTPReportColumn*> shown;
    grid->GetColumns()->GetVisibleColumns(shown);
    std::vector<int> out;
    for (CXTPReportColumn* col : shown) out.push_back(col->GetItemIndex() == 0 ? -col->GetWidth() : col->GetWidth());
    return out;
  };
  const std::vector<int> wide = widths(3000);
  int sum = 0, account = 0;
  for (int w : wide) sum += w < 0 ? (account = -w) : w;
  ASSERT_GT(account, 0) << "the account column is shown";
  CRect client;
  grid->GetClientRect(&client);
  EXPECT_EQ(sum, client.Width());
  const std::vector<int> narrow = widths(200);
  ASSERT_EQ(narrow.size(), wide.size());
  for (size_t i = 0; i < narrow.size(); ++i) {
    if (narrow[i] < 0) EXPECT_EQ(narrow[i], -60);
    else EXPECT_LE(narrow[i], wide[i]);
  }
}

}  // namespace
