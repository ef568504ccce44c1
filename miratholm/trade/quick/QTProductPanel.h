// The quick-trade window's side panel of product buttons: one grid for futures and options (the
// six products shown last, newest first) and one for stocks (the last hundred). A press on a
// button only chooses that product for the window's ladder; the panel places no orders. Under
// the buttons the summary of the product: the customer's orders per side (ordered, cancelled,
// working, matched, failed), and for futures and options the open positions with their
// average price and their profit at the current price.
#pragma once

#include <memory>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxUI/CGridButtonCtrl.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTButton.h"

// One side's volumes of the customer's orders.
struct QuickOrderTotals {
  int ordered = 0, cancelled = 0, working = 0, matched = 0, failed = 0;
};
// Sums the orders of sides 'B' (out[0]) and 'S' (out[1]); an order in status -7 failed whole
// but for what was cancelled. Each total is then divided by unit (shares per lot for stocks).
void SumQuickOrders(const std::vector<COrder>& orders, int unit, QuickOrderTotals out[2]);
// The flags the window gives each open position: a position that carries its own price (it
// counts in the average and the profit), and one of a combination of two legs (it does not count
// in the contract's long and short volumes).
constexpr unsigned int kQuickPositionPriced = 0x10u, kQuickPositionCombined = 0x20u;
// The open positions: long and short volumes, the average price, and the profit at the price
// now with pointValue per point (a side whose profit is below one whole unit counts 0).
struct QuickPositionSummary {
  int longVol = 0, shortVol = 0;
  bool both = false;  // long and short at once: no single average
  double average = 0;
};
QuickPositionSummary SumQuickPositions(const std::vector<COrder>& positions);
double QuickPositionProfit(const std::vector<COrder>& positions, double now, double pointValue);
// What one point of the symbol is worth: the quote's product code of the symbol (field 184) looked
// up in the quote's product table (information table 12: code, ..., point value; the last row
// of the code wins); 1 without a quote, a code or the table.
double QuickPointValue(const CString& strSymbol);

struct QuickProduct {
  CString id;
  int kind = 1;
};

// Puts (id, kind) first unless the id is already listed (then nothing changes); beyond max
// products the oldest is dropped. TRUE when the list changed.
BOOL AddRecentQuickProduct(std::vector<QuickProduct>* products, const CString& id, int kind, size_t max);
// The ids of a comma-separated list, in order, without empty ones or repeats.
std::vector<CString> SplitQuickProductList(const CString& text);
// The products of a list of quote ids a panel takes: stocks ("2330.TW" -> "2330"), or futures
// and options as their order symbols ("FITXA7.TF" -> "TXFA7"); other ids are left out.
std::vector<QuickProduct> QuickProductsOfList(const CString& quoteIds, BOOL stock);
// The caption of a product's button: the symbol table's name of its quote ("2330" as 2330.TW or
// 2330.TWO, "TXFA7" as FITXA7.TF); the product's own id when the table does not know it.
CString QuickProductName(const QuickProduct& product);

// The product buttons: rows as high as the font's text (at least), the pressed cell as a
// pressed button face.
class CGridButtonCtrlQT : public CGridButtonCtrl {
  DECLARE_DYNAMIC(CGridButtonCtrlQT)

 public:
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  CString GetCellText(int nIndex) override { return CGridButtonCtrl::GetCellText(nIndex); }  // public for the panel
  void Configure();
  void Remeasure();

 protected:
  // The pop-up bar button look the cells take (bar type and position of the toolkit's faces).
  static constexpr int kPopupBarType = 3, kPopupBarPosition = 5;
  void DrawGridCell(int nRow, int nColumn, CRect rect, CDC* pDC, int nExtra) override;
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()
  int m_minRowHeight = 0;
  // The futures and options buttons grow their rows with a larger font and have the panel
  // label them again; the stock buttons only measure their rows again.
  BOOL m_bFontSetsRows = TRUE;
};

class CGridButtonCtrlStk : public CGridButtonCtrlQT {
  DECLARE_DYNCREATE(CGridButtonCtrlStk)

 public:
  CGridButtonCtrlStk() { m_bFontSetsRows = FALSE; }
};

// A toolkit button whose caption takes a colour of its own (-1: the toolkit's): the panel's
// reconnection warning is red.
class CCustomButton4 : public CXTButton {
  DECLARE_DYNCREATE(CCustomButton4)

 public:
  void SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return m_clrCaption; }

 private:
  COLORREF m_clrCaption = static_cast<COLORREF>(-1);
};

class CQTProductPanel : public CWnd {
 public:
  // stock: the stock panel (kind 0 products, up to 100), else futures and options (up to 6).
  explicit CQTProductPanel(BOOL stock)
      : m_stock(stock), m_grid(stock ? std::make_unique<CGridButtonCtrlStk>() : std::make_unique<CGridButtonCtrlQT>()) {}
  BOOL Create(CWnd* parent, UINT id);
  // The window's host interface: the panel's product lists live in its settings, a press on
  // a product sets its symbol, the refresh button asks it for everything again.
  void SetHost(quicktrade::IQuickTradeHost* host) { m_host = host; }
  // A click done in the panel gives the ladder the focus back (posted, after the click's work).
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Takes the product list from the window's settings; an empty futures list takes the default
  // products (NeedsDefaults while those are not known yet).
  void Reload();
  BOOL NeedsDefaults() const { return m_needsDefaults; }
  // The list buttons: the products of the user's own list or of the system list (a list that
  // is not there changes nothing).
  BOOL LoadList(BOOL own);
  // After the trade connection came up again: the warning takes the refresh button's place
  // until the user refreshes.
  void ShowAlternateView();
  BOOL IsWarningShown() const;
  // Follows the window's symbol: once loaded, a new symbol enters the grid first.
  BOOL SetSymbol(const CString& symbol, int kind);
  const std::vector<QuickProduct>& Products() const { return m_products; }
  // The summary: the working orders of the product (unit: shares per lot, 1 for futures), its
  // positions, and the price now for the profit.
  void SetOrders(const std::vector<COrder>& orders, int unit);
  void SetPositions(const std::vector<COrder>& positions);
  void UpdateProfit(double now, double pointValue);
  // The stock panel's holdings of the product in lots (cash, margin, short); FALSE in the futures
  // panel, which has none.
  BOOL SetHoldingTotals(int cash, int margin, int shortSold);
  // Under the stock panel's summary: 0 cash, 1 margin, 2 short held ("--" until known).
  CString HoldingText(int which) const;
  // The summary's rows (0 ordered, 1 cancelled, 2 working, 3 matched, 4 failed, 5 positions,
  // 6 average price, 7 profit; 5 to 7 only in the futures panel) and columns (0 label, 1 buy,
  // 2 sell; rows 6 and 7 give their value in column 1).
  int SummaryRows() const { return m_stock ? 5 : 8; }
  CString SummaryText(int row, int col) const;
  CGridButtonCtrlQT& Grid() { return *m_grid; }
  CCustomButton4& Warning() { return m_warning; }
  BOOL IsStock() const { return m_stock; }

 protected:
  // The futures products shown while the user has none (empty while the quotes are not in).
  virtual std::vector<CString> DefaultProducts() const;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFocusLadder(WPARAM, LPARAM);
  afx_msg void OnRefresh();
  afx_msg void OnOwnList() { LoadList(TRUE); }
  afx_msg void OnSystemList() { LoadList(FALSE); }
  DECLARE_MESSAGE_MAP()

 private:
  void RefreshGrid();
  void SaveProducts();
  CString ProductList() const;
  // The system symbol list the panel's list button loads.
  static constexpr const char* kSystemList = "KelvoSYSLIST1";
  int SummaryHeight() const;
  // The rows painted under the buttons: the summary's, then the stock panel's holdings.
  int PaintedRows() const { return m_stock ? SummaryRows() + 3 : SummaryRows(); }
  CString PaintedText(int row, int col) const;
  BOOL m_stock;
  std::unique_ptr<CGridButtonCtrlQT> m_grid;
  CXTButton m_refresh, m_ownList, m_systemList;
  CCustomButton4 m_warning;
  quicktrade::IQuickTradeHost* m_host = nullptr;
  std::vector<QuickProduct> m_products;
  CString m_symbol;
  BOOL m_notLoaded = TRUE;
  BOOL m_needsDefaults = FALSE;
  QuickOrderTotals m_totals[2];
  bool m_haveOrders = false, m_havePositions = false;
  QuickPositionSummary m_positions;
  std::vector<COrder> m_positionList;
  CString m_profit = "--";
  bool m_haveHoldings = false;
  int m_holdings[3] = {};
};
