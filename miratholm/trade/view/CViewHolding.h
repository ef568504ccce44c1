// CViewHolding: the holdings of the selected stock account turned into ready orders, the base of
// the three order-proposal views of the trade desktop. It asks for the holdings, hands each one
// to the class's AddHolding (which decides the proposals it makes), keeps the rows it orders
// (pending rows: by order type, type 0 last) and sends them: a row's send button sends that
// row's order, the send button the checked rows' orders together, each through the trade API's
// order form. The quote-price button prices every row at its side's limit price; a row's price
// sources do the same for one row, and its quantity and price are changed in place.
//
//   CViewHoldingSell  sell orders of the holdings (the shares that may be sold, by order type)
//   CViewHoldingBuy   buy orders that cover the short positions
//   CViewTodayDeal    offsetting orders of the day's margin and short deals
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/records/HoldingDealRecords.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/CButton.h"

constexpr UINT kHoldingQuotePriceId = 755;
constexpr UINT kHoldingSendCheckedId = 754;
constexpr int kCmdSendProposal = 6904;
// The order types of the proposals: the trade API's cash, margin and short orders.
constexpr int kOTCash = 0;
constexpr int kOTMargin = 3;
constexpr int kOTShort = 4;

class CViewHolding : public CViewStockQuery {
  DECLARE_DYNAMIC(CViewHolding)
 public:
  CViewHolding();
  ~CViewHolding() override;

  void SetTradeType(DWORD dwType) override;
  int GetCheckColumnIndex() const override { return m_nCheckColumn; }

  // The proposals of one imported holding; the holding is the view's to free.
  virtual BOOL AddHolding(COrder* pHolding) = 0;
  // One proposal of a holding: a copy with that quantity, order type and side, the view's trade
  // type and the symbol's current price (the holding's reference price without a quote), priced
  // as the row's own.
  CStockHoldingDealRec* MakeProposal(const COrder& holding, int nVolume, int nOT, int nSide);
  // Pending rows: orders of a non-zero type in ascending type, equal types in arrival order,
  // type 0 last. FlushPending adds them to the grid in that order.
  void ResetPending();
  void InsertPending(CStockTradeRec* pRecord);
  void FlushPending();
  int GetPendingRowCount() const { return static_cast<int>(m_pending.size()); }
  CStockTradeRec* GetPendingRow(int nIndex) const { return m_pending[nIndex]; }

  // The row's current price and the symbol's other quote fields; 0 without a quote.
  static double QuotePrice(const CString& strProdId, int nField);
  // Writes the symbol's current price into the quote cells of its rows.
  void UpdateQuoteCells(const CString& strProdId);

  // A row's price from a source: 1 the buy side's limit-up price, 2 the sell side's limit-down
  // price, 0 the current price as the row's own; FALSE without a row.
  BOOL ApplyPriceSource(CStockHoldingDealRec* pRow, int nSource);
  // Every row priced from its side's source.
  void ApplyQuotePrices();
  // A quantity or price changed in the row's cell goes into its order.
  BOOL ApplyCellEdit(CStockHoldingDealRec* pRow, int nItem);
  // Checks the rows whose order type is that kind and unchecks the others.
  void CheckByKind(int nOT);
  void CheckAll(BOOL bCheck);
  // The checked rows' orders sent together; the pipeline's status.
  int SendChecked();

  int ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) override;
  int PrepareOrders(std::vector<COrder>& out, UINT nCommand, std::vector<COrder>& orders) override;
  std::pair<BOOL, int> SendOrders(UINT nCommand, std::vector<COrder>& orders) override;
  int OnOrdersSent(UINT nCommand, std::vector<COrder>& orders, BOOL bSent, int nOut) override;
  std::pair<UINT, BOOL> GetCheckedCommand() override { return {kCmdSendProposal, TRUE}; }
  CStockHoldingDealRec* GetRow(int nIndex) const;
  int GetRowTotal() const;
  // The last send's refusal ("" when it went on).
  CString GetLastRefusal() const { return m_strRefusal; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnCheckAll() { CheckAll(TRUE); }
  afx_msg void OnCheckNone() { CheckAll(FALSE); }
  afx_msg void OnKindButton1() { CheckByKind(m_nKinds[0]); }
  afx_msg void OnKindButton2() { CheckByKind(m_nKinds[1]); }
  afx_msg void OnSendChecked() { SendChecked(); }
  afx_msg void OnQuotePrice() { ApplyQuotePrices(); }
  afx_msg LRESULT OnSpinChoiceChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  BOOL BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) override;
  // Each holding of the answer through AddHolding, then the pending rows.
  int AddRows(ITSResult* pResult) override;
  void BuildColumns() override;
  // The title of a trade type.
  virtual UINT TitleId(int nTradeType) const = 0;
  // The caption of the quantity column (item 5) and the width of the buttons column.
  virtual UINT StockColumnCaption() const { return 37573; }
  virtual int ButtonColumnWidth() const { return 38; }
  virtual int VolumeColumnWidth() const { return 110; }
  // Whether a grid button of the class (750-755) is shown for the view's trade type.
  virtual BOOL HasButton(UINT nId) const;
  void LayoutButtons();
  void ApplyTradeTypeLayout();

  int m_nPriceColumn = CStockHoldingDealRec::kPrice;
  int m_nVolumeColumn = CStockHoldingDealRec::kVolume;
  int m_nCheckColumn = CStockHoldingDealRec::kCheck;
  int m_nQuoteColumn = CStockHoldingDealRec::kQuote;
  // Margin and short orders are exchanged just before an order goes out.
  BOOL m_bSwapKinds = FALSE;
  // The order types buttons 752 and 753 check.
  int m_nKinds[2] = {kOTMargin, kOTCash};
  std::vector<CStockTradeRec*> m_pending;
  CButton m_buttons[6];
  int m_labelBase[2] = {-1, -1};
  CString m_strRefusal;
};

class CViewHoldingSell : public CViewHolding {
  DECLARE_DYNCREATE(CViewHoldingSell)
 public:
  CViewHoldingSell();
  // (q7 - q11), at most q8 - q11, as a margin sell and (q0 - q4), at most q6, as a cash sell,
  // each cut to board lots (odd lots: what is left over).
  BOOL AddHolding(COrder* pHolding) override;

 protected:
  UINT TitleId(int nTradeType) const override;
  int VolumeColumnWidth() const override { return 146; }
  BOOL HasButton(UINT nId) const override;
};

class CViewHoldingBuy : public CViewHolding {
  DECLARE_DYNCREATE(CViewHoldingBuy)
 public:
  CViewHoldingBuy();
  // (q14 - q16), at most q15 - q16, cut to board lots as a short cover (a buy of the short kind).
  BOOL AddHolding(COrder* pHolding) override;

 protected:
  UINT TitleId(int nTradeType) const override;
  BOOL HasButton(UINT nId) const override;
};

class CViewTodayDeal : public CViewHolding {
  DECLARE_DYNCREATE(CViewTodayDeal)
 public:
  CViewTodayDeal();
  // A margin-kind sell of (q10 - q18 - q19) and a short-kind buy of (q19 - q9 - q10), cut to board
  // lots (what the other side offset today is not offered again); they
  // go out as the other kind (the margin buy offset by a short sale, the short sale by a margin
  // buy).
  BOOL AddHolding(COrder* pHolding) override;

 protected:
  UINT TitleId(int nTradeType) const override;
  UINT StockColumnCaption() const override { return 37589; }
  int ButtonColumnWidth() const override { return 39; }
};
