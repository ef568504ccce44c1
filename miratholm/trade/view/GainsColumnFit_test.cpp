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

}  // namespace
