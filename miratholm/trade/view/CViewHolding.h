// CViewHolding: the stock holdings of the selected account, one row per holding with its
// current price and unrealised gain, kept current from the quote notices; the total gain waits in
// the view's (hidden) summary table. A row's sell button (or a double click on it) offers a sell
// of the board lots still sellable to the main frame's order form.
//
// It is also the base of the three order-proposal views of the trade desktop, which turn each
// holding into ready orders instead (AddHolding), keep the rows they order (pending rows: by
// order type, type 0 last) and send them: a row's send button sends that row's order, the send
// button the checked rows' orders together, each through the trade API's order form. The
// quote-price button prices every row at its side's limit price; a row's price sources do the
// same for one row, and its quantity and price are changed in place.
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
  DECLARE_DYNCREATE(CViewHolding)
 public:
  // The holdings view.
  CViewHolding();
  ~CViewHolding() override;

  void SetTradeType(DWORD dwType) override;
  int GetCheckColumnIndex() const override { return m_nCheckColumn; }
  BOOL IsProposalView() const { return m_bProposals; }
  // The rows and their orders go; the holdings view's total gain becomes 0.
  void ClearData() override;
  // Each column grows to its widest cell text (number-grouped) or its caption, whichever is
  // wider, plus half a wide character; a column the user widened keeps its width.
  BOOL AutoSizeColumns(BOOL bStretch) override;

  // The rows of one imported holding; the holding is the view's to free. The holdings view
  // makes its holding row at the symbol's current price (the answer's reference price without
  // a quote).
  virtual BOOL AddHolding(COrder* pHolding);
  // The holdings view: the sell order of a holding as the order form gets it (FALSE when
  // nothing is left to sell), and its hand-over to the top-level frame's order channel.
  BOOL MakeSellOrder(const COrder& holding, COrder* pOrder) const;
  BOOL OfferSell(const COrder& holding);
  // The holdings view: every row's current price and gain from the quotes; the total gain of the
  // rows that have a quote, which the summary table shows.
  long long RefreshQuotes();
  long long GetGainTotal() const { return m_nGainTotal; }
  // The summary table's total text ("" for a proposal view, which has none).
  CString GetGainSummaryText() const;
  // A quote notice of a symbol's values (kinds 3 to 5, the symbol text first); the holdings
  // view updates the rows' prices and gains. FALSE when it is not the view's.
  BOOL OnQuoteNotice(int nKind, LPCSTR szSymbol);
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
  std::pair<UINT, BOOL> GetCheckedCommand() override {
    return m_bProposals ? std::pair<UINT, BOOL>{kCmdSendProposal, TRUE} : CViewStockQuery::GetCheckedCommand();
  }
  CStockHoldingDealRec* GetRow(int nIndex) const;
  int GetRowTotal() const;
  // The last send's refusal ("" when it went on).
  CString GetLastRefusal() const { return m_strRefusal; }

 protected:
  // The order-proposal views.
  explicit CViewHolding(BOOL bProposals);
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg LRESULT OnQuote(WPARAM wParam, LPARAM lParam);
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
  virtual UINT TitleId(int nTradeType) const;
  // The caption of the quantity column (item 5) and the width of the buttons column.
  virtual UINT StockColumnCaption() const { return 37573; }
  virtual int ButtonColumnWidth() const { return 38; }
  virtual int VolumeColumnWidth() const { return 110; }
  // Whether a grid button of the class (750-755) is shown for the view's trade type.
  virtual BOOL HasButton(UINT nId) const;
  void LayoutButtons();
  void ApplyTradeTypeLayout();

  void ShowGainTotal();

  const BOOL m_bProposals;
  int m_nPriceColumn = -1;
  int m_nVolumeColumn = -1;
  int m_nCheckColumn = -1;
  int m_nQuoteColumn = 2;
  // The holding row's gain cell; none in the proposal views.
  int m_nGainColumn = 19;
  long long m_nGainTotal = 0;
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

// The holdings view under the name stored layouts of the trade desktop may still give it.
class CViewStockHoldings : public CViewHolding {
  DECLARE_DYNCREATE(CViewStockHoldings)
 public:
  CViewStockHoldings() = default;
};
