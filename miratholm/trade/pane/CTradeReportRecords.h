// The one row record of each trade report grid in virtual mode: the grid holds this record and a
// row count, and whenever it hands its row out for an index the record asks its source for that
// row's order and takes the order's values into its cells (check, buttons, texts, side colours,
// the status link). Six classes, one per market and grid, each with the items of its column
// table (CTradeReportColumns.h); a two-leg futures or options order shows its second leg in the
// row under it.
#pragma once
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/xtp/CXTPReportRecordItem.h"

class CTradeReportSource;

// A number cell whose text can drop its trailing zeros (and then a trailing decimal point).
class CQuickRecordItemNumber : public CXTPReportRecordItemText {
 public:
  CQuickRecordItemNumber() : CXTPReportRecordItemText("") {}
  void SetTrimZeros(BOOL bTrim) { m_bTrim = bTrim != FALSE; }
  BOOL IsTrimZeros() const { return m_bTrim; }
  CString GetCaption(CXTPReportColumn* pColumn) override;

 private:
  bool m_bTrim = false;
};

// The buttons of the row being shown, pictures in slots of one width (the order buttons' small
// ones, a foreign order's one cancel button twice as wide): the button under the press shows
// sunken, and a click reaches the pane as the grid's click on the cell (the source knows which
// button lies under the point).
class CTradeReportButtonsItem : public CLombPointButtonsItem {
 public:
  explicit CTradeReportButtonsItem(int nWidth) : CLombPointButtonsItem(new CPtrArray, nWidth, TRUE) {}
  static constexpr int kButtonWidth = 19;
  static constexpr int kCancelButtonWidth = 38;
  // (command, caption) pairs; each command shows its picture (cancel, change, change the price,
  // detail).
  void SetButtons(const std::vector<std::pair<int, CString>>& buttons);
  static int ImageOf(int nCommand);
};

class CTradeReportVirtualRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTradeReportVirtualRec)
 public:
  // Takes the order over; the source outlives the record's use (it leaves virtual mode first).
  CTradeReportVirtualRec(COrder* pOrder, CTradeReportSource* pSource);
  void OnVirtualRow(int nIndex) override;
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  // The row whose values the cells hold (-1 none).
  int GetBoundRow() const { return m_nBound; }

 protected:
  // Adds the record's items (nItems, the price items as trimmable numbers, the check and button
  // items where the table has them).
  void BuildItems();
  // The cells of the order; nSub 1 is a two-leg order's second leg.
  virtual void FillCells(const COrder& o, int nSub, int nRow) = 0;
  void SetText(int nItem, const CString& text);
  CXTPReportRecordItem* Cell(int nItem) const { return GetItem(nItem); }
  // The side text colour of the order (its side, or its second leg's).
  void ColorSide(int nItem, const COrder& o, BOOL bSecondLeg);
  CTradeReportSource* m_pSource;
  int m_nBound = -1;
  unsigned m_nGeneration = 0;
};

#define TRADE_REPORT_RECORD(Name)                                                 \
  class Name : public CTradeReportVirtualRec {                                     \
    DECLARE_DYNAMIC(Name)                                                          \
   public:                                                                         \
    Name(COrder* pOrder, CTradeReportSource* pSource);                             \
                                                                                   \
   protected:                                                                      \
    void FillCells(const COrder& o, int nSub, int nRow) override;                  \
  };
// Orders of Taiwan stocks, of futures and options, of Hong Kong and overseas markets; the fills
// of each.
TRADE_REPORT_RECORD(CQuickStockAuthQuery)
TRADE_REPORT_RECORD(CQuickFutOptAuthQuery)
TRADE_REPORT_RECORD(CQuickOverseasAuthQuery)
TRADE_REPORT_RECORD(CQuickStockMatchQuery)
TRADE_REPORT_RECORD(CQuickFutOptMatchQuery)
TRADE_REPORT_RECORD(CQuickOverseasMatchQuery)
#undef TRADE_REPORT_RECORD

// The marked rows' colours.
constexpr COLORREF kNewRowText = RGB(255, 255, 255);
constexpr COLORREF kNewRowBack = RGB(10, 36, 106);
