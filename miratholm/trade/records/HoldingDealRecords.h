// The rows of the holding order-proposal views: each row is one ready order made from a holding
// or from the day's deals (CStockHoldingDealRec): its check box, its send button, the order
// type, the symbol, the current price, the quantity in lots (or shares), and the quantity and
// price the user adjusts in place before sending. The row owns its order.
#pragma once

#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

#include <vector>

class CStockMgr2;

// A price spin's step on the symbol's price ladder: the first of the quote ids the pool knows
// gives the next valid price above (direction > 0) or below the value. FALSE without one.
BOOL StepPriceOnLadder(CStockMgr2* pStocks, const std::vector<CString>& ids, double dValue, int nDirection,
                       double* pNext);

// The price cell of a proposal: a price spin with the price sources as radio buttons (0 the
// row's own price, 1 the buy side's quote, 2 the sell side's). The strip shows which source is
// chosen; the cell always shows the price itself.
class CHoldingPriceCell : public CLombRecItemComboSpinRadio {
  DECLARE_DYNAMIC(CHoldingPriceCell)
 public:
  CHoldingPriceCell(double dPrice, int nSource) : CLombRecItemComboSpinRadio(dPrice, nSource, TRUE, 1) {}
  CString GetCaption(CXTPReportColumn* pColumn) override;
};

class CStockHoldingDealRec : public CStockTradeRec, public ILombSpinTable {
  DECLARE_DYNAMIC(CStockHoldingDealRec)
 public:
  enum { kCheck = 0, kButtons = 1, kKind = 2, kSymbol = 3, kQuote = 4, kVolumeText = 5, kVolume = 6, kPrice = 7 };
  // Takes the order and the button list (CellButtonInfo*) over; a null order gives no cells.
  CStockHoldingDealRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);
  // Rows are coloured by their order type: cash, margin kinds, short kinds, other.
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  // The quantity steps by one unit (never below 1), the price along the symbol's tick ladder.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  // Shares per quantity step of an order: 1 for foreign orders and odd lots, else its lot.
  static int VolumeUnit(const COrder& order);
  // The trade colour of an order type's rows.
  static int RowColorIndex(int nOT);
  // The quote cell: the price, "--" without one.
  void SetQuote(double dPrice);
  double GetQuote() const;
  CHoldingPriceCell* GetPriceCell() const;
  CLombRecItemComboSpin* GetVolumeCell() const;
  // The quantity text ("%4d 張" or "%4d 股") after the order's volume changed.
  void RefreshVolumeText();
};

// The checked form of a proposal row: the order's kind text in place of its order type, the
// quantity as a plain number and as a volume spin, the price spin with its price kinds (radio
// buttons, or check boxes for a foreign order, whose kinds show only when it takes options) and
// the order's extra text. Coloured as the proposal rows. A null order gives no cells.
class CStockHoldingDealRecChk : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHoldingDealRecChk)
 public:
  enum { kCheck = 0, kButtons, kKind, kSymbol, kQuote, kVolumeNumber, kVolume, kPrice, kExtra };
  CStockHoldingDealRecChk(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};
