// The rows of the trade report pane's grids: a day's order (the stock query's order row with the
// pane's newest-row mark) and a fill (time, order number, symbol, side, quantity, price, amount).
// A marked row draws white on dark blue.
#pragma once
#include "miratholm/trade/records/QueryRecords.h"

class CTradeReportOrderRec : public CStockQueryOrderRec {
  DECLARE_DYNAMIC(CTradeReportOrderRec)
 public:
  using CStockQueryOrderRec::CStockQueryOrderRec;
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  void SetNewMark(bool b) { m_bNew = b; }
  bool IsNewMark() const { return m_bNew; }

 private:
  bool m_bNew = false;
};

// 7 cells: fill time, order number, symbol, side, quantity (lots, shares of odd lots), price,
// amount (price x shares).
class CTradeReportFillRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTradeReportFillRec)
 public:
  explicit CTradeReportFillRec(COrder* pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  void SetNewMark(bool b) { m_bNew = b; }
  bool IsNewMark() const { return m_bNew; }

 private:
  bool m_bNew = false;
};

// The marked rows' colours.
constexpr COLORREF kNewRowText = RGB(255, 255, 255);
constexpr COLORREF kNewRowBack = RGB(10, 36, 106);
