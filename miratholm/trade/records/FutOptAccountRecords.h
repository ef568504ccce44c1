// The rows of the futures and options account queries: order and fill history
// (CFutOptTFXHisOrderRec, CFutOptTFXHisMatchRec), open positions (CFutOptTFXQueryOIRec), the day's
// fills (CFutOptTFXQueryMatchRec), withdrawals (CFutOptTFXQueryWithdrawRec), covered calls
// (CFutOptTFXCoverCallRec), position reports (CFutOptTFXQueryReportRec) and margin calls
// (CFutOptTFXMarginCallRec, and CKurnFutOptTFXMarginCallRec with the account first). The first
// four show a two-leg order's second leg in a leg row under it and take their colour from that
// leg's side; each row owns its order and its leg row borrows it.
#pragma once
#include <memory>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

// The row colour of a two-leg row: its second leg's side.
class CFutOptLegRowBase : public CStockTradeRec {
 public:
  COLORREF GetSideBackColor() const override;
};

class CFutOptTFXHisOrderRec : public CFutOptLegRowBase {
  DECLARE_DYNAMIC(CFutOptTFXHisOrderRec)
 public:
  CFutOptTFXHisOrderRec() = default;
  explicit CFutOptTFXHisOrderRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptTFXHisMatchRec : public CFutOptLegRowBase {
  DECLARE_DYNAMIC(CFutOptTFXHisMatchRec)
 public:
  CFutOptTFXHisMatchRec() = default;
  explicit CFutOptTFXHisMatchRec(std::unique_ptr<COrder> pOrder);
};

// 14 cells, 13 for a position without a side (its remaining contracts are not known).
class CFutOptTFXQueryOIRec : public CFutOptLegRowBase {
  DECLARE_DYNAMIC(CFutOptTFXQueryOIRec)
 public:
  CFutOptTFXQueryOIRec() = default;
  CFutOptTFXQueryOIRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder);
};

class CFutOptTFXQueryMatchRec : public CFutOptLegRowBase {
  DECLARE_DYNAMIC(CFutOptTFXQueryMatchRec)
 public:
  CFutOptTFXQueryMatchRec() = default;
  explicit CFutOptTFXQueryMatchRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptTFXQueryWithdrawRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptTFXQueryWithdrawRec)
 public:
  explicit CFutOptTFXQueryWithdrawRec(std::unique_ptr<COrder> pOrder);
  COLORREF GetSideBackColor() const override;
};

class CFutOptTFXCoverCallRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptTFXCoverCallRec)
 public:
  explicit CFutOptTFXCoverCallRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptTFXQueryReportRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptTFXQueryReportRec)
 public:
  explicit CFutOptTFXQueryReportRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptTFXMarginCallRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptTFXMarginCallRec)
 public:
  explicit CFutOptTFXMarginCallRec(std::unique_ptr<COrder> pOrder);
  COLORREF GetSideBackColor() const override;

 protected:
  CFutOptTFXMarginCallRec() = default;
  void AddMarginCells(const COrder& o);
};

class CKurnFutOptTFXMarginCallRec : public CFutOptTFXMarginCallRec {
  DECLARE_DYNAMIC(CKurnFutOptTFXMarginCallRec)
 public:
  explicit CKurnFutOptTFXMarginCallRec(std::unique_ptr<COrder> pOrder);
};
