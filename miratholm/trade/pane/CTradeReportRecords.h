// The one row record of each trade report grid in virtual mode: the grid holds this record and a
// row count, and whenever it hands its row out for an index the record asks its source for that
// row's order and takes the order's values into its cells (check, buttons, texts, side colours,
// the status link). Six classes, one per market and grid, each with the items of its column
// table (CTradeReportColumns.h); a two-leg futures or options order shows its second leg in the
// row under it.
#pragma once
#include <utility>
#include <vector>

#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/xtp/CXTPReportRecordItem.h"

class CTradeReportSource;

// The quick report's number cell: the number's caption (the text the row gives, else the value
// through the format), with its trailing zeros and then a trailing decimal point dropped while
// trimming is on.
// A number's text without its trailing zeros and then without a trailing decimal point.
CString TrimZerosText(const CString& text);

class CQuickRecordItemNumber : public CLombBaseRecItemNumber {
  DECLARE_DYNAMIC(CQuickRecordItemNumber)
 public:
  CQuickRecordItemNumber(double dValue, BOOL bTrim) : CLombBaseRecItemNumber(dValue), m_bTrim(bTrim != FALSE) {}
  CQuickRecordItemNumber(double dValue, const char* pszFormat, BOOL bTrim)
      : CLombBaseRecItemNumber(dValue, pszFormat), m_bTrim(bTrim != FALSE) {}
  // The value is the text's number, the text the caption.
  CQuickRecordItemNumber(const CString& strValue, BOOL bTrim);
  void SetTrimZeros(BOOL bTrim) { m_bTrim = bTrim != FALSE; }
  BOOL IsTrimZeros() const { return m_bTrim; }
  CString GetCaption(CXTPReportColumn* pColumn) override;

 private:
  bool m_bTrim = false;
};

// The one-line replacement of a button row's buttons: (command, caption) pairs, each command
// with its picture (cancel, change, change the price, detail).
// pEnabled (when given) holds whether each is enabled.
void SetReportCellButtons(CPtrArray* pButtons, const std::vector<std::pair<int, CString>>& buttons,
                          const std::vector<bool>* pEnabled = nullptr);
int ReportButtonImage(int nCommand);

// The buttons of the row being shown, pictures in slots of one width (the order buttons' small
// ones, a foreign order's one cancel button twice as wide): the button under the press shows
// sunken, and a click reaches the pane as the grid's click on the cell (the source knows which
// button lies under the point).
class CTradeReportButtonsItem : public CLombPointButtonsItem {
 public:
  explicit CTradeReportButtonsItem(int nWidth) : CLombPointButtonsItem(new CPtrArray, nWidth, TRUE) {}
  static constexpr int kButtonWidth = 19;
  static constexpr int kCancelButtonWidth = 38;
  void SetButtons(const std::vector<std::pair<int, CString>>& buttons, const std::vector<bool>* pEnabled = nullptr) {
    SetReportCellButtons(m_pButtons, buttons, pEnabled);
  }
  static int ImageOf(int nCommand) { return ReportButtonImage(nCommand); }
};

// The detail button of an order's row: one picture (the large set's image 12) on button face in a
// 38-pixel slot.
class CTradeReportDetailItem : public CLombPointButtonsItem2 {
 public:
  CTradeReportDetailItem() : CLombPointButtonsItem2(new CPtrArray, 74, 32, 16, kSlotWidth) {}
  static constexpr int kSlotWidth = 38;
  void SetButtons(const std::vector<std::pair<int, CString>>& buttons) { SetReportCellButtons(m_pButtons, buttons); }
};

class CTradeReportVirtualRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTradeReportVirtualRec)
 public:
  // Takes the order over; the source outlives the record's use (it leaves virtual mode first).
  // bTradeReport: the trade report pane's own grid, else the quick report's.
  CTradeReportVirtualRec(COrder* pOrder, CTradeReportSource* pSource, BOOL bTradeReport);
  void OnVirtualRow(int nIndex) override;
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  // The row whose values the cells hold (-1 none).
  int GetBoundRow() const { return m_nBound; }
  // The text the bound row shows in a cell (what the grid draws there).
  CString GetCellText(int nItem) const;
  // Any row's text of a cell, as the pane's grid shows it (the row bound first).
  CString GetTradeReportCellText(IReportPaneHost* pPane, CXTPReportRow* pRow, int nItem) override;
  CString GetQuickReportCellText(IReportPaneHost* pPane, CXTPReportRow* pRow, int nItem) override;
  // Whether a cell's number drops its trailing zeros (a quick number cell itself, any other cell
  // through the text the record gives it).
  void SetTrimZeros(int nItem, BOOL bTrim);
  BOOL IsTradeReport() const { return m_bTradeReport; }
  // The scheme's text colour (21) as last seen while drawing; 0 before.
  COLORREF GetCachedTextColor() const { return m_clrCached; }

 protected:
  // The bands follow the source: both rows of a two-leg order share one.
  int GetBandPosition(CXTPReportRow* pRow) override;
  // Adds the record's items, one per letter of pszKinds: t text, y type (sorts by trade type and
  // side), c check, b the order buttons, x the one cancel button, d the detail button, p product,
  // q quick number, r report number, n plain number, m time, v the status (a link the pane
  // answers for).
  void BuildItems(const char* pszKinds);
  // The cells of the order; nSub 1 is a two-leg order's second leg.
  virtual void FillCells(const COrder& o, int nSub, int nRow) = 0;
  void SetText(int nItem, const CString& text);
  CXTPReportRecordItem* Cell(int nItem) const { return GetItem(nItem); }
  // The side text colour of the order (its side, or its second leg's), whatever the service's
  // row colouring.
  void ColorSide(int nItem, const COrder& o, BOOL bSecondLeg);
  // A working status reads black in the trade report and in the scheme's text colour in the
  // quick report; any other is red. bAlert: an alerted status counts as not working.
  void ColorStatus(int nItem, const COrder& o, bool bAlert);
  // Fill records: the drawn row is selected while it carries the mark.
  virtual bool IsFillRecord() const = 0;
  // The foreign fills' record forgets the cached colour on every drawn cell.
  virtual bool ForgetsTextColor() const { return false; }
  CTradeReportSource* m_pSource;
  std::vector<CString> m_texts;  // the bound row's text of each cell
  std::vector<bool> m_trimmed;   // cells other than quick numbers whose texts drop trailing zeros
  int m_nBound = -1;
  unsigned m_nGeneration = 0;
  bool m_bTradeReport;
  COLORREF m_clrCached = 0;
};

#define TRADE_REPORT_RECORD(Name, bFills, bForget)                                \
  class Name : public CTradeReportVirtualRec {                                     \
    DECLARE_DYNAMIC(Name)                                                          \
   public:                                                                         \
    Name(COrder* pOrder, CTradeReportSource* pSource, BOOL bTradeReport);          \
                                                                                   \
   protected:                                                                      \
    void FillCells(const COrder& o, int nSub, int nRow) override;                  \
    bool IsFillRecord() const override { return bFills; }                          \
    bool ForgetsTextColor() const override { return bForget; }                     \
  };
// Orders of Taiwan stocks, of futures and options, of Hong Kong and overseas markets; the fills
// of each.
TRADE_REPORT_RECORD(CQuickStockAuthQuery, false, false)
TRADE_REPORT_RECORD(CQuickFutOptAuthQuery, false, false)
TRADE_REPORT_RECORD(CQuickOverseasAuthQuery, false, false)
TRADE_REPORT_RECORD(CQuickStockMatchQuery, true, false)
TRADE_REPORT_RECORD(CQuickFutOptMatchQuery, true, false)
TRADE_REPORT_RECORD(CQuickOverseasMatchQuery, true, true)
#undef TRADE_REPORT_RECORD

// The marked rows' colours.
constexpr COLORREF kNewRowText = RGB(255, 255, 255);
constexpr COLORREF kNewRowBack = RGB(10, 36, 106);
