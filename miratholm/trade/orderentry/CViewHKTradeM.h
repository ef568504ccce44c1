// CViewHKTradeM: the multi-row order grid of Hong Kong stocks: the stock grid's columns and rows
// with its trade bar on the Hong Kong form (kind 6). Where the service's configuration offers
// Hong Kong market orders (its Hong Kong option), its button 752 puts every row at the market (a
// price type 4 order without a price); without the option the button is hidden and disabled and
// the buttons after it close the gap.
// CViewQuilTradeM: the Hong Kong order grid of the Quil brokerage edition: its own columns
// (check, delete and send buttons, account, order type, side, exchange, stock, last price,
// shares, price, currency, market-order check; an order's kind text names its exchange and its
// extra text its currency), rows appended at the end, the same button rule.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/orderentry/CViewTradeMHK.h"

constexpr UINT kMultiMarketPriceId = kMultiSidePriceId;

// Keeps the grid variants (emerging board, Hong Kong, Quil) in the program, so that the trade
// desktop can make them by their class names.
void RegisterOrderGridVariantClasses();

// Whether the active service's configuration offers Hong Kong market orders (its Hong Kong option
// record's third number).
BOOL HKMarketOrdersOffered();
// Shows or hides (and enables or disables) a view's market-price button and lays out the
// buttons after it: shown, it stands where the send button stood and 753, 754, 730, 758 and 759
// move right by its width and gap.
void PlaceMarketPriceButton(CWnd* pView, CButton& market, BOOL bShown);

class CViewHKTradeM : public CViewTradeM {
  DECLARE_DYNCREATE(CViewHKTradeM)
 public:
  CViewHKTradeM();
  void OnInitialUpdate() override;
  // The stock grid's step; the bar's Hong Kong form then reads its stock's quote again.
  void SetTradeType(DWORD dwType) override;
  BOOL IsMarketPriceShown() const { return IsSidePriceShown(); }
  // Button 752: every row at the market (SetHKMarketPrice); the number of rows changed.
  int PriceAllRows() override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()
};

// The stock order row of the Quil grid: check, delete and send buttons, account, order type,
// side (radio buttons), the order's kind text, symbol, quote, shares, price, the order's extra
// text and the after-hours mark (a check box only where the order may trade after hours), then
// the last result. A futures or options order takes the futures grid's layout.
class CStockQuilTradeRec : public COrderEntryRec {
  DECLARE_DYNAMIC(CStockQuilTradeRec)
 public:
  enum {
    kCheck = 0, kButtons = 1, kAccount = 2, kOrderType = 3, kSide = 4, kKind = 5, kSymbol = 6, kQuote = 7,
    kVolume = 8, kPrice = 9, kExtra = 10, kMarket = 11, kStatus = 12
  };
  // Takes the button list (CellButtonInfo*) and the order over.
  CStockQuilTradeRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override;
  void SetLastPrice(double dPrice) override;
};

class CViewQuilTradeM : public CViewTradeM {
  DECLARE_DYNCREATE(CViewQuilTradeM)
 public:
  CViewQuilTradeM();
  void OnInitialUpdate() override;
  // Hong Kong orders (deal type 4), appended as the last row (their buttons delete and send).
  BOOL AddOrder(COrder* pOrder) override;
  BOOL PutsNewRowsFirst() const override { return FALSE; }
  BOOL LoadOrders(const std::vector<COrder>& orders) override;
  CStockQuilTradeRec* GetQuilRow(int nIndex) const;
  // A changed cell into the row's order: side, order type, shares (whole board lots; a share
  // count that is none keeps the row's and its reason shows in the status), price (a limit
  // price). FALSE when the item changes nothing.
  BOOL ApplyQuilCellEdit(CStockQuilTradeRec* pRow, int nItem);
  // The market-order check (1377): price type 5 when checked, else 0, only while the service's
  // default settings offer it (their second number); FALSE, with the check put back, otherwise.
  BOOL ApplyMarketCheck(CStockQuilTradeRec* pRow);
  BOOL IsMarketPriceShown() const { return m_bMarketShown; }
  void RefreshLastPrices() override;
  BOOL TakesBucketOrder(const COrder& order) const override;

 protected:
  BOOL CreateColumns() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The edition's grid offers no market price for all rows: the button does nothing.
  afx_msg void OnMarketPriceButton() {}
  DECLARE_MESSAGE_MAP()
  BOOL m_bMarketShown = FALSE;
};
