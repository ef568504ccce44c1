// The rows of three brokerage editions. Quil: the query rows of next-day orders, authorised
// orders, the book, fills and a checkable holding deal (CStockQuilQueryNextRec,
// CStockQuilQueryAuthRec, CStockQuilBook, CStockQuilQueryMatchRec, CQuilMatch,
// CQuilHoldingDealRecChk; its order grid's row, CStockQuilTradeRec, is the order entry views').
// Skav and Truv: order, fill, holding and sell-from-holding rows of both (CSkavQueryOrderRec,
// CSkavQueryMatchRec, CSkavHoldingRec, CSkavHoldingSellRec, CTruvQueryRec, CTruvQueryMatchRec,
// CTruvHoldingRec, CTruvHoldingSellRec) and Skav's account-balance rows (CSkavAccBalanceBYRec,
// CSkavAccBalanceBBRec, CSkavAccBalanceBTRec). Each row owns its order (the balance rows a copy).
#pragma once
#include <memory>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

class CStockQuilQueryNextRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQuilQueryNextRec)
 public:
  CStockQuilQueryNextRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder,
                         BOOL bEditable);
};

class CStockQuilQueryAuthRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQuilQueryAuthRec)
 public:
  CStockQuilQueryAuthRec(BOOL bChecked, CPtrArray* pButtons, std::unique_ptr<COrder> pOrder, BOOL bEditable);
};

// 17 cells; "--" for a missing amount, volume or date (the answer's -1) and for side 'N'. The
// grid's own colours stay.
class CStockQuilBook : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQuilBook)
 public:
  explicit CStockQuilBook(COrder* pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

class CStockQuilQueryMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQuilQueryMatchRec)
 public:
  explicit CStockQuilQueryMatchRec(std::unique_ptr<COrder> pOrder);
};

// Coloured by its order type as the holding deal rows are.
class CQuilHoldingDealRecChk : public CStockTradeRec {
  DECLARE_DYNAMIC(CQuilHoldingDealRecChk)
 public:
  CQuilHoldingDealRecChk(BOOL bChecked, CPtrArray* pButtons, std::unique_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

class CQuilMatch : public CStockTradeRec {
  DECLARE_DYNAMIC(CQuilMatch)
 public:
  explicit CQuilMatch(std::unique_ptr<COrder> pOrder);
};

class CSkavQueryOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavQueryOrderRec)
 public:
  CSkavQueryOrderRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder,
                     std::unique_ptr<CPtrArray> pButtons2, BOOL bEditable);
};

class CSkavQueryMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavQueryMatchRec)
 public:
  explicit CSkavQueryMatchRec(std::unique_ptr<COrder> pOrder);
};

// Always on the holding background.
class CSkavHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavHoldingRec)
 public:
  explicit CSkavHoldingRec(std::unique_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

class CSkavHoldingSellRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavHoldingSellRec)
 public:
  explicit CSkavHoldingSellRec(std::unique_ptr<COrder> pOrder);
};

class CTruvHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTruvHoldingRec)
 public:
  explicit CTruvHoldingRec(std::unique_ptr<COrder> pOrder);
};

// The sellable quantity is what is held and bought less what is offered and already in working
// sells; without one the row offers no check box change and no sell button.
class CTruvHoldingSellRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTruvHoldingSellRec)
 public:
  explicit CTruvHoldingSellRec(std::unique_ptr<COrder> pOrder);
};

class CTruvQueryRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTruvQueryRec)
 public:
  CTruvQueryRec(BOOL bChecked, CPtrArray* pButtons, std::unique_ptr<COrder> pOrder, BOOL bEditable);
};

class CTruvQueryMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CTruvQueryMatchRec)
 public:
  explicit CTruvQueryMatchRec(std::unique_ptr<COrder> pOrder);
};

class CSkavAccBalanceBYRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavAccBalanceBYRec)
 public:
  explicit CSkavAccBalanceBYRec(const std::shared_ptr<COrder>& pOrder);
};

class CSkavAccBalanceBBRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavAccBalanceBBRec)
 public:
  CSkavAccBalanceBBRec(std::unique_ptr<CPtrArray> pButtons, const std::shared_ptr<COrder>& pOrder);
};

class CSkavAccBalanceBTRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavAccBalanceBTRec)
 public:
  explicit CSkavAccBalanceBTRec(const std::shared_ptr<COrder>& pOrder);
};
