// The unrealised-gains grid after a query: every text of a row shows whole in its column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/trade/records/UnGainsRecords.h"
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

// The export is a 26-pixel picture at the title bar's right end; where the bar is too narrow the
// status text gives way to it, and it gives way to the query button.
TEST_F(QueryViews, TheGainsExportPictureSitsAtTheTitleBarsEndAndGivesWayToTheQueryButton) {
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  CWnd* button = gains->GetDlgItem(745);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(button->GetSafeHwnd()), &gains->GetExportButton());
  EXPECT_EQ(button->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  const auto rectOf = [&](CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    gains->ScreenToClient(&rc);
    return rc;
  };
  const auto shown = [](CWnd* w) { return (w->GetStyle() & WS_VISIBLE) != 0; };
  CWnd* query = &gains->GetQueryButton();
  CWnd* status = &gains->GetStatusLabel();
  const auto layout = [&](int width) {
    gains->MoveWindow(0, 0, width, 300);
    gains->RecalcTitleLayout(0);
  };
  layout(980);
  CRect rc = rectOf(button);
  EXPECT_EQ(rc.Size(), CSize(26, 26));
  CRect client;
  gains->GetClientRect(&client);
  EXPECT_EQ(rc.left, client.right - 29);
  EXPECT_TRUE(shown(button));
  EXPECT_TRUE(shown(query));
  ASSERT_GT(rectOf(status).right, rectOf(query).right + 40) << "the status text stands after the query button";
  // Room for the query button but not for the status text.
  layout(rectOf(query).right + 3 + 29 + 5);
  EXPECT_TRUE(shown(button));
  EXPECT_FALSE(shown(status));
  layout(rectOf(query).right + 10);
  EXPECT_FALSE(shown(button)) << "the query button stays";
  EXPECT_TRUE(shown(query));
  layout(980);
  EXPECT_TRUE(shown(button));
  EXPECT_TRUE(shown(status));
}

// The query button narrows the answer to the stock typed into the symbol box and shows it as the
// quotes name it; a code the quotes do not know asks nothing; an empty box takes every holding.
TEST_F(QueryViews, TheGainsSymbolBoxNarrowsTheQueryToItsStock) {
  CHalpTestSource quotes;
  quotes.SetDate(20250310);
  quotes.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  quotes.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  ASSERT_TRUE(HalpSetDataSource(&quotes));
  FillOrder(PlaceOrder("2330", "B", "2", "580"), 2000, 580);
  FillOrder(PlaceOrder("2317", "B", "1", "100"), 1000, 100);
  auto* gains = MakeView<CViewPlaxStockUnGains>();
  ASSERT_TRUE(RunQuery(gains));
  const auto stocks = [&] {
    std::vector<std::string> out;
    CXTPReportRecords* rows = gains->GetGrid()->GetRecords();
    for (int i = 0; i < rows->GetCount(); ++i)
      if (auto* row = dynamic_cast<CPlaxStockUnGainsRec*>(rows->GetAt(i)); row != nullptr && row->GetHolding() != nullptr)
        out.push_back(row->GetHolding()->strStockId.GetString());
    return out;
  };
  ASSERT_EQ(stocks().size(), 2u);
  const auto press = [&](const char* typed) {
    gains->GetSymbolEdit().SetWindowText(typed);
    const size_t asked = server_->Requests().size();
    CWnd& query = gains->GetQueryButton();
    gains->SendMessage(WM_COMMAND, MAKEWPARAM(query.GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(query.GetSafeHwnd()));
    const bool went = server_->Requests().size() > asked || gains->GetPendingCount() > 0;
    EXPECT_TRUE(PumpUntil([&] { return gains->GetPendingCount() == 0; }));
    return went;
  };
  ASSERT_TRUE(press("2317"));
  EXPECT_EQ(stocks(), std::vector<std::string>{"2317"});
  CString shown;
  gains->GetSymbolEdit().GetWindowText(shown);
  EXPECT_EQ(shown, "2317 Hon Hai");
  ASSERT_TRUE(press("2317 Hon Hai")) << "the box as it shows after a resolution asks again";
  EXPECT_EQ(stocks(), std::vector<std::string>{"2317"});
  EXPECT_FALSE(press("9999")) << "a code the quotes do not know asks nothing";
  EXPECT_EQ(stocks(), std::vector<std::string>{"2317"});
  ASSERT_TRUE(press(""));
  EXPECT_EQ(stocks().size(), 2u);
  HalpSetDataSource(nullptr);
}

// Before the first answer the columns fill the grid; the account column keeps 180 pixels.
TEST_F(QueryViews, TheGainsColumnsFillTheGridBeforeTheFirstAnswer) {
  for (int width : {3000, 500}) {
    auto* gains = new CViewPlaxStockUnGains;
    views_.emplace_back(gains);
    ASSERT_TRUE(gains->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 460), frame_, 59649));
    gains->SendMessage(WM_INITIALUPDATE, 0, 0);
    CLombReportCtrl* grid = gains->GetGrid();
    std::vector<CXTPReportColumn*> shown;
    grid->GetColumns()->GetVisibleColumns(shown);
    int sum = 0, account = 0;
    for (CXTPReportColumn* col : shown) {
      sum += col->GetWidth();
      if (col->GetItemIndex() == 0) account = col->GetWidth();
    }
    CRect client;
    grid->GetClientRect(&client);
    if (width == 3000) {
      EXPECT_EQ(sum, client.Width());
    } else {
      EXPECT_EQ(account, 180) << "the account column gave up its room first";
    }
    usertest::Pump();
  }
}

}  // namespace
