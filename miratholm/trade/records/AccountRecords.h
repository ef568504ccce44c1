// The rows of the account queries: withdrawals (CWithdrawQueryRec, CWithdrawQueryHistRec), the
// book, rate, settlement and profit-and-loss rows (CStockBookRec, CStockRateRec with its total
// row, CStockBusinessTran, CStockProfitLossRec, the Skav book row CSkavBookRec), the quota and
// warning-stock rows that draw their texts from the view's data (CStockQueryQuotaRec,
// CStockWarnStockRec), subscriptions (CStockPurchaseListRec, CStockPurchaseQueryRec), bank
// transfers (CStockBankAcctQueryRec), the foreign-currency history rows of futures accounts
// (CFutOptFXHisRightRec, CFutOptFXHisOpenRec) and their withdrawal and amount applications
// (CFutOptFXPanApplyWithdrawRec, CFutOptTFXPanApplyAmountRec). Each row owns its order.
#pragma once
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

// 6 cells: time, account, amount, note (its alternative when empty), status, buttons.
class CWithdrawQueryRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CWithdrawQueryRec)
 public:
  CWithdrawQueryRec(CPtrArray* pButtons, std::unique_ptr<COrder> pOrder);

 protected:
  CWithdrawQueryRec() = default;
  void AddWithdrawCells(const COrder& o);
};

// The same without the buttons.
class CWithdrawQueryHistRec : public CWithdrawQueryRec {
  DECLARE_DYNAMIC(CWithdrawQueryHistRec)
 public:
  explicit CWithdrawQueryHistRec(std::unique_ptr<COrder> pOrder);
};

class CStockBookRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockBookRec)
 public:
  CStockBookRec() = default;
  explicit CStockBookRec(std::unique_ptr<COrder> pOrder);
};

class CStockRateRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockRateRec)
 public:
  CStockRateRec() = default;
  explicit CStockRateRec(std::unique_ptr<COrder> pOrder);
  // The total row: a1 under the eighth cell, a0 under the ninth, then a2 to a4.
  CStockRateRec(int a0, int a1, int a2, int a3, int a4);
};

class CStockBusinessTran : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockBusinessTran)
 public:
  CStockBusinessTran() = default;
  explicit CStockBusinessTran(std::unique_ptr<COrder> pOrder);
};

class CStockProfitLossRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockProfitLossRec)
 public:
  CStockProfitLossRec() = default;
  explicit CStockProfitLossRec(std::unique_ptr<COrder> pOrder);
};

// Its row colour follows the second leg's side for a two-leg order.
class CSkavBookRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavBookRec)
 public:
  CSkavBookRec() = default;
  explicit CSkavBookRec(std::unique_ptr<COrder> pOrder);
  COLORREF GetSideBackColor() const override;
};

// A symbol's quota as the view keeps it.
struct QuotaEntry {
  CString strId, strName;
  CString strNumbers[4];
  int nDate1 = 0, nDate2 = 0;  // yyyymmdd
};

// Seven cells that draw the texts of the view's quota entry of their row.
class CStockQueryQuotaRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQueryQuotaRec)
 public:
  CStockQueryQuotaRec();
  explicit CStockQueryQuotaRec(std::unique_ptr<COrder> pOrder);
  // The drawn cell's text is the host's entry's (a host that keeps its rows as data).
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  CString GetRowDataText(IRowDataView* pView, int nRow, int nColumn);
  CString GetViewCellText(IRowDataView* pView, int nRow, int nColumn) override {
    return GetRowDataText(pView, nRow, nColumn);
  }
  static CString EntryText(const QuotaEntry& entry, int nColumn);
};

// A warning stock as the view keeps it.
struct WarnStockEntry {
  int nDate1 = 0, nDate2 = 0, nDate3 = 0;  // yyyymmdd, 0 for none
  CString strText1, strText2, strText3, strText4;
  int nValue1 = 0, nValue2 = 0;
};

class CStockWarnStockRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockWarnStockRec)
 public:
  CStockWarnStockRec();
  explicit CStockWarnStockRec(std::unique_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  CString GetRowDataText(IRowDataView* pView, int nRow, int nColumn);
  CString GetViewCellText(IRowDataView* pView, int nRow, int nColumn) override {
    return GetRowDataText(pView, nRow, nColumn);
  }
  static CString EntryText(const WarnStockEntry& entry, int nColumn);
};

// 15 cells: check, buttons, symbol, kind, price, 0, lots offered, lots applied, seven dates.
class CStockPurchaseListRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockPurchaseListRec)
 public:
  CStockPurchaseListRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder);
};

class CStockPurchaseQueryRec : public CStockPurchaseListRec {
  DECLARE_DYNAMIC(CStockPurchaseQueryRec)
 public:
  using CStockPurchaseListRec::CStockPurchaseListRec;
};

class CStockBankAcctQueryRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockBankAcctQueryRec)
 public:
  CStockBankAcctQueryRec() = default;
  explicit CStockBankAcctQueryRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptFXHisRightRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptFXHisRightRec)
 public:
  CFutOptFXHisRightRec() = default;
  explicit CFutOptFXHisRightRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptFXHisOpenRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptFXHisOpenRec)
 public:
  CFutOptFXHisOpenRec() = default;
  explicit CFutOptFXHisOpenRec(std::unique_ptr<COrder> pOrder);
};

class CFutOptFXPanApplyWithdrawRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptFXPanApplyWithdrawRec)
 public:
  CFutOptFXPanApplyWithdrawRec() = default;
  CFutOptFXPanApplyWithdrawRec(CPtrArray* pButtons, std::unique_ptr<COrder> pOrder);
};

// A product an amount can be applied for, and the currencies it takes.
struct ApplyProduct {
  CString strId, strName;
  std::vector<CString> currencies;
  CString strLabel;
};

// 6 cells: info, extra text, the amount available, the amount to apply (whole for "TWD", two
// decimals but for "USD", never negative; locked without an amount), the product choice of the
// row's currency (each choice's data the product's place in the table, in key order) and the
// buttons (none without a product).
class CFutOptTFXPanApplyAmountRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptTFXPanApplyAmountRec)
 public:
  CFutOptTFXPanApplyAmountRec() = default;
  CFutOptTFXPanApplyAmountRec(std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder,
                              const std::map<CString, ApplyProduct>& products);
};
