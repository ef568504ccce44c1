// A report view whose grid is virtual (one record serves every row, the view keeps the rows):
// the checked-rows pipeline and the CSV export read the rows through the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

// Rows 0..3: row 1 holds no order, row 2's order has status 1 (not sendable); rows 0, 2 and 3
// are checked. The checked command is valid; its confirmation keeps the orders it is given.
class VirtualView : public CViewTitleReport {
 public:
  std::vector<CString> confirmed;
  std::vector<int> rows;  // each order's row index, -2 for one that names a record
  void GetRowOrder(std::any& out, int nRow) override {
    out.reset();
    if (nRow == 1) return;
    CRowOrderEntry entry;
    entry.nStatus = nRow == 2 ? 1 : 0;
    entry.order.ProdID.Format("S%d", nRow);
    out = entry;
  }
  BOOL IsRowChecked(int nRow) override { return nRow != 1; }
  std::pair<UINT, BOOL> GetCheckedCommand() override { return {6901, TRUE}; }
  int ConfirmCommand(UINT, std::vector<COrder>& orders) override {
    for (const COrder& o : orders) {
      confirmed.push_back(o.ProdID);
      rows.push_back(o.OwnerRec == nullptr ? o.RowIndex : -2);
    }
    return 0;
  }
  void GetCellText(CString& out, int nRow, int nItemIndex) override {
    if (nItemIndex == 50) out.Format("P%d", nRow);
    else out.Format("%d,%d", nRow, nItemIndex);
  }
};

class OneRow : public CXTPReportRecord {
 public:
  OneRow() { AddItem(new CXTPReportRecordItemText("")); AddItem(new CXTPReportRecordItemText("")); }
};

TEST(VirtualReport, CheckedOrdersAndCsvComeFromTheViewsRows) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  VirtualView view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 59648));
  CLombReportCtrl* grid = view.GetGrid();
  for (int item : {0, 1}) {
    auto* col = new CLombReportCol;
    col->Init(item, item == 0 ? "A" : "B", 80, 0, -1, TRUE, DT_LEFT, TRUE, TRUE, TRUE);
    grid->AddColumn(col);
  }
  grid->SetVirtualMode(new OneRow, 4);
  grid->Populate();

  EXPECT_EQ(view.RunCheckedOrderCommand(0), 0);
  EXPECT_EQ(view.confirmed, (std::vector<CString>{"S0", "S3"}));
  EXPECT_EQ(view.rows, (std::vector<int>{0, 3})) << "a virtual row's order keeps its row index, no record";

  CString csv;
  ASSERT_TRUE(view.BuildRecordsCsvText({0, 1}, 0, csv));
  // The commas of a cell go; after the extra column comes item 50's text; no child lines.
  CString header;
  AppendCsvField(header, "A", TRUE);
  AppendCsvField(header, TradeString(kStrSymbolCode), TRUE);
  AppendCsvField(header, "B", TRUE);
  std::string want = std::string(header.GetString()) + "\n";
  for (int row = 0; row < 4; ++row) {
    CString line;
    AppendCsvField(line, CString((std::to_string(row) + "0").c_str()), FALSE);
    AppendCsvField(line, CString(("P" + std::to_string(row)).c_str()), TRUE);
    AppendCsvField(line, CString((std::to_string(row) + "1").c_str()), FALSE);
    want += std::string(line.GetString()) + "\n";
  }
  EXPECT_EQ(std::string(csv.GetString()), want);
  view.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
