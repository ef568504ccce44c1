// The price ladder of the quick-trade window: one row per tradable price around the last match,
// highest first, with the five best bid and ask volumes at their prices and the customer's own
// working buy and sell orders beside them, and a totals row at the bottom. The rows are ladder
// rows (CQuickTradeRec3) of the ladder's grid (CQTLombReportCtrl4), whose cells this window
// fills. A click in a buy or sell column asks the host to place an order at exactly that row's
// price; a click on a row's cancel button asks it to cancel the orders of that side at that
// price. The ladder never sends an order itself: the host builds it and sends it through the
// trade API's confirmation.
#pragma once
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/quick/QTSettings.h"
#include "miratholm/trade/quick/CQTLombReportCtrl4.h"
#include "platform/mfc/CGdiObject.h"

#include "platform/mfc/afxwin.h"

class COrder;

// The market of the ladder's symbol, prices in currency units; 0 where the quote has none.
struct LadderQuote {
  double last = 0, reference = 0, up = 0, down = 0;
  double bid[5] = {}, ask[5] = {};
  long bidVol[5] = {}, askVol[5] = {};
  // Where the last deal was struck: '1' at the bid, '2' at the ask, 0 not known.
  int lastSide = 0;
  // The time of the last deal as the quote writes it; the totals row shows it in its price cell.
  CString timeText;
  // A stock's own price ladder (an ETF's is finer); empty: the stock ladder.
  StockLadder ladder;
};

// The quick-trade window's settings as its children read and write them: the side panel's
// showing, the font size, keyboard ordering, the quick bar's start volumes and last order
// fields, and the side panels' product lists.
class IQuickTradeSettings {
 public:
  virtual ~IQuickTradeSettings() = default;
  virtual int SideBar() const = 0;
  virtual int FontSize() const = 0;
  virtual BOOL KeyEnable() const = 0;
  // The volume a bar of the deal kind starts with (negative: none).
  virtual int KindVolume(int kind) const = 0;
  virtual void GetLastOrder(int* offset, int* cond, int* tt, int* ot) const = 0;
  virtual void SetLastOrder(int volume, int offset, int cond, int tt, int ot) = 0;
  // A side panel's product list (comma separated): the stock panel's or the futures one's.
  virtual CString GetProductList(BOOL stock) const = 0;
  virtual void SetProductList(BOOL stock, const CString& list) = 0;
};

// What the ladder, the quick bar and the side panels ask of the quick-trade window, in the
// order of its slots (the plug-ins' quote and order host of the same name is another interface,
// hence the namespace). Sides are 'B' and 'S' ('N' both, for the side cancels); price type 0 is
// a limit order at the price, 4 an order at the market, and 1 (buy) and 2 (sell) the stock
// market orders of the simulated trade service.
namespace quicktrade {
class IQuickTradeHost {
 public:
  virtual ~IQuickTradeHost() = default;
  // Every working order of the side.
  virtual BOOL CancelSideOrders(int side) {
    (void)side;
    return FALSE;
  }
  virtual BOOL CancelPriceOrders(double price, int side) = 0;
  // One order per price, all of them under one confirmation.
  virtual BOOL PlaceOrders(int side, int priceType, const std::vector<double>& prices) {
    BOOL any = FALSE;
    for (double p : prices) any = PlaceOrder(side, priceType, p) || any;
    return any;
  }
  virtual BOOL PlaceOrder(int side, int priceType, double price) = 0;
  // The working orders and the positions asked for again.
  virtual void RequestRefresh() {}
  // The window's settings (NULL without).
  virtual IQuickTradeSettings* GetSettings() { return nullptr; }
  // The window takes over the settings; notify: the session window stores them.
  virtual BOOL ApplySettings(const IQuickTradeSettings* settings, BOOL notify) {
    (void)settings;
    (void)notify;
    return FALSE;
  }
  virtual int GetReservedFlag() { return 0; }
  // The symbol the user entered or chose and its deal kind (0 stock, 1 futures, 2 options);
  // clear: the bar emptied its text.
  virtual BOOL SetSymbol(const CString& symbol, int kind, BOOL clear) {
    (void)symbol;
    (void)kind;
    (void)clear;
    return FALSE;
  }
  // The finished orders leave the ladder, up to the oldest working one.
  virtual void ClearFinishedOrders() {}
  // Everything asked for again, the finished orders with it.
  virtual void RequestFullRefresh() {}
  // Shows or hides the side panel; bar: the bar window whose toggle (control 660) follows it.
  virtual BOOL ToggleSidePanel(int how, CWnd* bar) {
    (void)how;
    (void)bar;
    return FALSE;
  }
  // The number typed in the ladder so far (its digits, one after the other) for the window's
  // order-entry bar, which makes it the quantity; FALSE when the bar takes no such value.
  virtual BOOL ForwardToQuickBar(int value) {
    (void)value;
    return FALSE;
  }
  // With keyboard ordering on, the ladder takes the focus.
  virtual BOOL FocusLadderInKeyMode() { return FALSE; }
  // which 1: the ladder's grid takes the focus.
  virtual BOOL FocusLadder(int which) {
    (void)which;
    return FALSE;
  }
  // Esc, Home and Insert typed in the ladder, the bar or the window: the window's keys.
  virtual BOOL HandleKey(int key) {
    (void)key;
    return FALSE;
  }
  // The symbol lists the trade service keeps for the account the window orders with.
  virtual BOOL GetAccountSymbolLists(CString& out) {
    out.Empty();
    return FALSE;
  }
  // The symbols of a symbol list (comma separated).
  virtual BOOL GetSymbolIdList(CString listId, CString& out) {
    (void)listId;
    out.Empty();
    return FALSE;
  }
  // Whether the last order the host was asked for went unsent because the user answered No to
  // its confirmation.
  virtual BOOL LastOrderDeclined() const { return FALSE; }
  // A field of the quick bar's shown bar changed (its control id and notification code).
  virtual void BarFieldChanged(UINT id, UINT code) {
    (void)id;
    (void)code;
  }
};
}  // namespace quicktrade

// The customer's working orders of one side at one price.
struct CQTOrderSum {
  int quantity = 0;  // ordered less cancelled
  int matched = 0;
};

class CQTLadderWnd : public CWnd {
 public:
  enum : int { kColumns = CQTLombReportCtrl4::kColumns, kRowHeight = 22, kHalfWindow = 50, kIdLadder = 6632 };
  // Columns: 0 cancel buys, 1 own buys, 2 bid volume, 3 price, 4 ask volume, 5 own sells,
  // 6 cancel sells.
  enum : int { kColCancelBuy = 0, kColBuys, kColBid, kColPrice, kColAsk, kColSells, kColCancelSell };
  // The footer's buttons (the grid's children).
  enum : UINT {
    kIdCancelBuys = CQTLombReportCtrl4::kIdCancelBuys,
    kIdMarketBuy = CQTLombReportCtrl4::kIdMarketBuy,
    kIdMarketSell = CQTLombReportCtrl4::kIdMarketSell,
    kIdCancelSells = CQTLombReportCtrl4::kIdCancelSells,
    kIdBuyTyped = CQTLombReportCtrl4::kIdBuyTyped,
    kIdSellTyped = CQTLombReportCtrl4::kIdSellTyped,
    kIdPriceBox = CQTLombReportCtrl4::kIdPriceBox,
    kIdCentre = CQTLombReportCtrl4::kIdCentre,
    kIdBuyBid = CQTLombReportCtrl4::kIdBuyBid,
    kIdBuyAsk = CQTLombReportCtrl4::kIdBuyAsk,
    kIdSellBid = CQTLombReportCtrl4::kIdSellBid,
    kIdSellAsk = CQTLombReportCtrl4::kIdSellAsk,
  };
  // The cancel buttons' command and picture.
  enum : int { kIdCancelButton = 6905, kCancelImage = 14 };

  CQTLadderWnd() = default;
  ~CQTLadderWnd() override;
  BOOL CreateLadder(CWnd* parent, const CRect& rc, UINT id = kIdLadder);
  void SetHost(quicktrade::IQuickTradeHost* host) { m_host = host; }
  // The keys go to the ladder: its grid's keys are the ladder's own.
  void FocusGrid() {
    if (GetSafeHwnd()) SetFocus();
  }
  quicktrade::IQuickTradeHost* GetHost() const { return m_host; }
  // Deal kind 0 stock (volumes in shares, shown in lots of volUnit), 1 futures, 2 options.
  // FALSE for an empty symbol. Forgets the orders and the price list.
  BOOL SetSymbol(const CString& symbol, int dealKind, int volUnit = 1);
  // No symbol: no rows, no orders, no quote; the stock captions.
  void Reset();
  const CString& GetSymbol() const { return m_symbol; }
  int GetDealKind() const { return m_dealKind; }
  // A new quote. The rows run from limit up to limit down (the first list, and one without
  // both limits, is a window of 50 ticks each side of the last price); while centring the
  // last price is brought to the middle. While the pointer is over the rows or a mouse button
  // is held on them, every row keeps its price and place; the rows follow the market once the
  // pointer has left, or at once on the centre button.
  void SetQuote(const LadderQuote& quote);
  // The pointer is over the rows or a button is held on them: the rows stand still.
  BOOL IsHeld() const { return m_grid.IsHeld(); }
  // The working orders of the symbol (others, finished ones and ones no longer cancellable
  // are not counted).
  BOOL SetOrders(const std::vector<COrder>& orders);
  // Click modes: with double click on, a single click places nothing; with right-button delete
  // on, a right click (a right double click while double click is on) cancels the orders of the
  // side of the column at that price.
  void SetDblClk(BOOL on);
  void SetRBtnDel(BOOL on);
  // Centring on: the ladder scrolls the last price back to its middle whenever it moves. The
  // centre button (and Home) turn it over; the listener hears the new state.
  void SetFiveCenter(BOOL on);
  BOOL GetFiveCenter() const { return m_fiveCenter; }
  void ToggleFiveCenter();
  void SetFiveCenterListener(std::function<void(BOOL)> fn) { m_onFiveCenter = std::move(fn); }
  // Spread orders: a click places num orders, pt rows apart, from the clicked row away from the
  // market (buys downwards, sells upwards).
  void SetSpread(BOOL on, int pt, int num);
  // The question or notice the ladder puts to the user (a message box; tests answer it).
  void SetAsk(std::function<int(const CString& text, UINT type)> fn) { m_ask = std::move(fn); }
  // An order at a typed or quoted price (side 'B' or 'S'): a price off the tick grid or outside
  // the day's limits is asked about first; FALSE when nothing was placed. A typed price the
  // user answered No to (the question or the order's form) leaves the price box empty.
  BOOL PriceOrder(int side, double price);
  // TRUE when the price, rounded to the quote's units, lies on the tick grid of the deal kind
  // within the day's limits; TRUE for any positive price while a limit is not known.
  BOOL CheckPrice(double price) const;
  static BOOL ParsePriceText(const CString& text, double* out) { return CQTLombReportCtrl4::ParsePriceText(text, out); }
  CEdit& PriceBox() { return m_grid.PriceBox(); }
  CQTLombReportCtrl4& GetGrid() { return m_grid; }
  // A clicked cell shows pressed for half a second (the spread's cells with it).
  BOOL IsCellPressed(int row, int col) const;
  // The cells under the mouse: the cell itself, or in spread mode the cells a click there
  // would order at.
  BOOL IsCellHot(int row, int col) const;
  BOOL GetDblClk() const { return m_grid.GetDblClk(); }
  // The colour items (background and text of each kind of cell) and the font size step (0 to
  // 3) of the settings.
  void SetColors(const std::array<QTColorPair, kQTColorItems>& colors);
  const std::array<QTColorPair, kQTColorItems>& GetColors() const { return m_colors; }
  void SetFontSize(int step);
  int GetFontSize() const { return m_fontStep; }
  // While the window sends without the order confirmation the ladder says so above its rows.
  void SetNoConfirmNotice(BOOL on);
  BOOL GetNoConfirmNotice() const { return m_noConfirm; }
  // The background and text colour the cell is given (row -1: the totals row).
  QTColorPair CellColors(int row, int col);

  int GetRowCount() const { return static_cast<int>(m_prices.size()); }
  // The row's price in currency units (0 for the empty last row); -1 outside the list.
  double GetRowPrice(int row) const;
  int GetLastPriceRow() const { return m_lastRow; }
  int GetTopRow() const { return m_grid.GetTopRowIndex(); }
  // The price rows in view (the totals row not counted).
  int GetVisibleRows() const { return std::max(1, m_grid.GetPlaces() - 1); }
  static void FitColumns(int width, int widths[kColumns]) { CQTLombReportCtrl4::FitColumns(width, widths); }
  // The row of exactly that price, -1 when none (the market price: the top market row).
  int FindPriceRow(double price) const;
  // Outside the simulated trade service the list starts and ends with a market row: the
  // working buys at the market show on the top one, the sells on the bottom one; they place
  // nothing, their cancel buttons cancel the orders at the market. Their price is kMarketPrice.
  static constexpr double kMarketPrice = 999999999.0;
  BOOL IsMarketRow(int row) const;
  // The text of the row's cell as the ladder fills it ("X" for a shown cancel button; row -1:
  // the totals row).
  CString GetCellText(int row, int col);
  // The cell's rectangle in this window's client area; empty when the row is not in view (row
  // -1: the totals row).
  CRect GetCellRect(int row, int col) const;
  const CQTOrderSum* GetSum(int side, double price) const;
  void CentreOnLastPrice();
  void ScrollRows(int delta);
  // The price one tick above and below a price of the deal kind, in cents (a stock's on its own
  // ladder, when known): the next price on the tick grid, whose tick above a price is the tick of
  // the step the price lies in, and below it the tick of the step under it (10.00 steps up by
  // 0.05 and down by 0.01). 0 below the smallest tick.
  static long long TickUp(int dealKind, long long cents, const StockLadder& ladder = {});
  static long long TickDown(int dealKind, long long cents, const StockLadder& ladder = {});

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnFooterMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGridFocusLost(WPARAM wParam, LPARAM lParam);
  // In a dialog the arrows and page keys scroll the ladder; Esc and Enter stay the dialog's.
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  DECLARE_MESSAGE_MAP()

 private:
  static long long Cents(double price);
  // Whether the side's orders show on the row (a market row shows one side only).
  bool SideOnRow(int side, int row) const;
  // The rows from the quote; TRUE when their number changed.
  bool BuildPriceList();
  bool BuildTickWindow(int half);
  void RefreshRows();
  // One ladder row per price (when their number changed).
  void RebuildRows();
  // The cells of the row, of the rows in view (and those a spread from them reaches) and the
  // totals.
  void FillCell(int row, int col);
  void FillRow(int row);
  void SetRowPrices();
  void FillVisible();
  void FillTotals();
  // Once neither pointer nor button holds the rows, they take the quotes that came meanwhile.
  void EndHold();
  // A cell of the grid told the window what the user did there; TRUE when it acted.
  bool OnCellAction(int row, int col, bool button, bool place);
  // A digit key (the row of digits or the number pad) as its value; -1 for another key.
  static int DigitOfKey(UINT key);
  // The digit joins the number typed so far; a number the host refuses starts again at the digit.
  void TypeDigit(int digit);
  void FooterCommand(UINT id);
  void LayoutGrid();
  int Ask(UINT textId, UINT type);
  // The colour pair of a trade colour index the cells ask for.
  QTColorPair ColorOf(int index) const;
  int NoticeHeight() const;

  quicktrade::IQuickTradeHost* m_host = nullptr;
  CQTLombReportCtrl4 m_grid;
  std::array<QTColorPair, kQTColorItems> m_colors = QTLadderColors(std::string());
  int m_fontStep = 1;
  BOOL m_noConfirm = FALSE;
  CFont m_font;
  CString m_symbol;
  int m_dealKind = 99;
  int m_volUnit = 1;
  BOOL m_fiveCenter = TRUE;
  LadderQuote m_quote;
  std::vector<long long> m_prices;  // cents, highest first; the last entry 0 (the totals' room)
  int m_lastRow = 0;
  std::map<long long, CQTOrderSum> m_buys, m_sells;  // by price in cents
  // The number the digits typed so far make (0: none); any other key, a click or the focus
  // leaving ends it.
  int m_typed = 0;
  bool m_busy = false;  // an action is being confirmed: no second one meanwhile, the rows stay
  bool m_declined = false;  // the last price order was answered No (its question or its form)
  BOOL m_spreadOrder = FALSE;
  int m_spreadPt = 1, m_spreadNum = 1;
  std::function<void(BOOL)> m_onFiveCenter;
  std::function<int(const CString&, UINT)> m_ask;
  bool m_listBuilt = false;   // the first list is the window of ticks
  StockLadder m_listLadder;   // the ticks the list from limit to limit was stepped by
  bool m_refreshDue = false;  // quotes came while the rows were held
};
