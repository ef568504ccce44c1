// What the trade report pane's source files share: its log category, strings and mark time, the
// columns' fit and price items, the market's queries, whether an order still works, and the
// grid's header.
//
// UI thread only.
#pragma once
#include <cstring>
#include <vector>

#include "miratholm/trade/pane/CTradeReportPane.h"

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportColumns.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

namespace trade_report_pane {


constexpr char kLogCategory[] = "CTradeReportPane";
enum : UINT {
  kPaneOrdersCaption = 51040, kPaneSingleCaption = 51041, kPaneMarketFirst = 51042, kPaneQuery = 51045, kPaneCheck = 51046,
  kPaneLayout = 51047, kPaneFillsCaption = 51048, kPaneExpand = 51049, kPaneCompact = 51050, kPaneFillColFirst = 51080, kPaneNoticeHint = 51057,
  kPaneNotConnected = 37449, kPaneNoAccount = 37450, kPaneChooseAccount = 37451, kPaneCancelChecked = 64382,
};
constexpr UINT kMarkMs = 3000;

// The price items of the orders grids (the fills grids' price is a plain number).
inline bool IsPriceItem(const CTradeReportColumnTable& table, int item) {
  static const int kPrices[3][2] = {{7, 11}, {5, 9}, {8, 13}};
  for (int m = 0; m < 3; ++m)
    if (&table == &TradeReportColumns(m, false)) return item == kPrices[m][0] || item == kPrices[m][1];
  return false;
}

// The columns take their table widths; where they overflow the grid, the columns that fit their
// texts give way from the right, each down to what a short text (or a price) needs, and never
// below their caption or the widest text of its rows: a cut caption leaves the user guessing
// which column is which, a cut cell ("TX...", "完...") which order it is (the grid scrolls
// sideways instead).
inline void FitColumnsOf(CLombReportCtrl* grid, const CTradeReportColumnTable& table) {
  if (grid == nullptr || !grid->GetSafeHwnd() || table.pRows == nullptr) return;
  std::vector<std::pair<int, int>> shrink;
  CXTPReportColumns* columns = grid->GetColumns();
  CClientDC dc(grid);
  CFont* oldFont = grid->GetPaintManager() != nullptr ? dc.SelectObject(&grid->GetPaintManager()->m_fontCaption) : nullptr;
  // The header keeps 4 pixels either side of a caption, and room for the sort mark.
  auto captionWidth = [&dc](CXTPReportColumn* column) { return dc.GetTextExtent(column->GetCaption()).cx + 8 + 6; };
  // The rows' texts as the fit measures them (the first rows a virtual grid hands out), with the
  // cell's margins.
  CXTPReportRows* rows = grid->GetRecords() != nullptr && grid->GetRecords()->IsVirtualMode() ? grid->GetRows() : nullptr;
  auto textWidth = [&](CXTPReportColumn* column) {
    int w = 0;
    for (int r = 0; rows != nullptr && r < std::min(rows->GetCount(), 200); ++r)
      if (CXTPReportRow* row = rows->GetAt(r)) grid->MeasureItemWidth(column, row->GetRecord(), &w);
    return w > 0 ? w + 6 : 0;
  };
  // A price keeps the room its usual text needs in the grids' font ("1360.00"): the fit, which
  // measures only the captions of a virtual grid, does not size it.
  for (int i = 0; i < table.nCount; ++i)
    if (CXTPReportColumn* column = columns->Find(table.pRows[i].nItemIndex)) {
      const bool price = IsPriceItem(table, table.pRows[i].nItemIndex);
      column->SetWidth(std::max(price ? std::max(table.pRows[i].nWidth, 68) : table.pRows[i].nWidth, captionWidth(column)));
      if (price) column->SetAutoSize(FALSE);
    }
  for (int i = columns->GetCount() - 1; i >= 0; --i) {
    CXTPReportColumn* column = columns->GetAt(i);
    for (int r = 0; r < table.nCount; ++r)
      if (table.pRows[r].nItemIndex == column->GetItemIndex() && table.pRows[r].bAutoSize && column->IsVisible())
        // Numbers keep room for a price; texts show their start (the tip shows them whole).
        shrink.emplace_back(column->GetItemIndex(),
                            std::max(IsPriceItem(table, column->GetItemIndex()) ? 68
                                     : (table.pRows[r].nAlignment & DT_RIGHT)     ? 40
                                                                                  : 44,
                                     std::max(captionWidth(column), textWidth(column))));
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
  grid->AutoFitColumnsList(TRUE, &shrink);
}

// Whether rows a push brought or changed need a wider column than they have: an auto-size column
// that the fit sizes to its rows' texts (with the cell's margins) and whose width falls short of
// a text of those rows. A push that only fits in its columns leaves the widths as they are (a
// fit over every row would size them the same or give room back the user's eye relies on); one
// that does not is fitted whole. Rows past those the fit measures do not count.
inline bool RowsNeedWiderColumns(CLombReportCtrl* grid, const std::vector<int>& rowIndexes) {
  if (grid == nullptr || !grid->GetSafeHwnd() || grid->GetRecords() == nullptr || !grid->GetRecords()->IsVirtualMode())
    return false;
  CXTPReportRows* rows = grid->GetRows();
  CXTPReportColumns* columns = grid->GetColumns();
  for (int r : rowIndexes) {
    CXTPReportRow* row = r >= 0 && r < std::min(rows->GetCount(), 200) ? rows->GetAt(r) : nullptr;
    if (row == nullptr) continue;
    for (int i = 0; i < columns->GetCount(); ++i) {
      CXTPReportColumn* column = columns->GetAt(i);
      if (column == nullptr || !column->IsVisible() || !column->IsAutoSize()) continue;
      int w = 0;
      grid->MeasureItemWidth(column, row->GetRecord(), &w);
      if (w > 0 && w + 6 > column->GetWidth()) return true;
    }
  }
  return false;
}

inline CString Text(UINT id) { return TradeString(id); }

// The record texts are bounded by their fields, not by a terminator the sender promised.
inline CString Field(const char* field, size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }

// The queries of a market: stocks (0), futures and options (1) and Hong Kong (2, the day's merged
// orders and the fills of the sub-brokerage's books).
struct MarketQueries {
  BOOL (*orders)(ITSObject*, ITSRequest**, ITSParam*);
  BOOL (*orderRecords)(ITSResult*, CPtrArray*);
  BOOL (COrder::*importOrder)(const YorvP_RECORD*);
  BOOL (*fills)(ITSObject*, ITSRequest**, ITSParam*);
  BOOL (*fillRecords)(ITSResult*, CPtrArray*);
  BOOL (COrder::*importFill)(const YorvP_RECORD*);
};
inline const MarketQueries* QueriesOf(int market) {
  static const MarketQueries kStock{YorvPRequest_QueryAll, YorvPResult_QueryAll, &COrder::ImportQueryResData,
                                    YorvPRequest_QueryMatch, YorvPResult_QueryMatch, &COrder::ImportMatchResData};
  static const MarketQueries kFutures{YorvPRequest_TFXQueryAll, YorvPResult_TFXQueryAll, &COrder::ImportQueryFutOptData,
                                      YorvPRequest_TFXQueryMatch, YorvPResult_TFXQueryMatch,
                                      &COrder::ImportFutOptQueryMatchData};
  static const MarketQueries kHongKong{YorvPRequest_HKQueryMergeOrder, YorvPResult_HKQueryMergeOrder,
                                       &COrder::ImportHKQueryResData, YorvPRequest_HKQueryMatch,
                                       YorvPResult_HKQueryMatch, &COrder::ImportHKMatchResData};
  return market == 0 ? &kStock : market == 1 ? &kFutures : market == 2 ? &kHongKong : nullptr;
}

// Whether an order of the answer can still be cancelled from its row: while lots are left and its
// service marks it cancellable.
inline bool StillWorks(const COrder& o, int) { return o.RemainVol > 0 && (o.Flags & ORDER_FLAG_CANCELLABLE) != 0; }

// The orders grid's header: a click on a column's title (pressed and let go there, no drag) goes
// to the pane as NM_CLICK with the column and no row (the check column's title checks rows).
class CTradeReportHeader : public CCustomReportHeader {
 public:
  using CCustomReportHeader::CCustomReportHeader;
  void OnLButtonDown(CPoint point) override {
    m_pPressed = HitTest(point);
    CCustomReportHeader::OnLButtonDown(point);
  }
  void OnLButtonUp(UINT nFlags, CPoint point) override {
    CXTPReportColumn* pressed = m_pPressed;
    m_pPressed = nullptr;
    CCustomReportHeader::OnLButtonUp(nFlags, point);
    if (pressed != nullptr && pressed == HitTest(point))
      GetControl()->SendMessageToParent(nullptr, nullptr, pressed, static_cast<UINT>(NM_CLICK), nullptr);
  }

 private:
  CXTPReportColumn* m_pPressed = nullptr;
};

// The toolbar row's controls, left to right.
inline const std::vector<UINT> kToolbar = {kIdReportOrdersCaption, kIdReportMarketFirst, kIdReportMarketFirst + 1,
                                           kIdReportMarketFirst + 2, kIdReportAccount, kIdReportQuery,
                                           kIdReportCheckMenu, kIdReportCancelChecked, kIdReportExpand, kIdReportNotice,
                                           kIdReportLayout, kIdReportClose};

}  // namespace trade_report_pane
