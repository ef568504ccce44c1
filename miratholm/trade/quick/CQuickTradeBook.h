// The orders of one quick-trade window: it builds the ladder's orders from the window's account,
// symbol and quantity, checks their fields as the order forms do and sends them through the
// trade API's deal manager (its safety guards and the order confirmation); it cancels the
// working orders of a price and side the same way, and keeps the working orders of the symbol
// from the trade service's day's orders, asked again after every order and on every order or
// fill push (message 1174), and shows them on the ladder.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "platform/mfc/afxwin.h"

class ITSRequest;

// A query of the trade service is done (lParam its type); the book then posts itself the
// message of its result (the same lParam).
constexpr UINT kMsgQuickRequestDone = 0x539;
constexpr UINT kMsgQuickRequestResult = 0x590;
// The query types: the orders' channel 0 and 1, the positions' 2 and 3.
enum : int { kQueryStockOrders = 0, kQueryFutOptOrders = 1, kQueryFutOptPositions = 2, kQueryStockHoldings = 3 };
constexpr UINT kMsgQuickTradePush = 1174;   // wParam 1 an order, 2 a fill; lParam YorvNotifyRecord

// A stock's holdings in board lots: the cash, margin and short positions (each row's shares
// divided by its own lot).
struct QuickHoldingTotals {
  int cash = 0, margin = 0, shortSold = 0;
  bool operator==(const QuickHoldingTotals&) const = default;
};
QuickHoldingTotals SumQuickHoldings(const std::vector<COrder>& holdings);

class CQuickTradeBook : public CWnd, public quicktrade::IQuickTradeHost {
 public:
  // Timers 1 and 2 give up the orders' and the positions' query the service leaves unanswered;
  // timers 3 and 4 start them: a query asked for is started from the message loop once, however
  // often it was asked for within one message turn.
  enum : UINT {
    kTimerOrders = 1,
    kTimerPositions = 2,
    kTimerQueryOrders = 3,
    kTimerQueryPositions = 4,
    kQueryTimeoutMs = 60000,
    kQueryScheduleMs = 1
  };
  CQuickTradeBook() = default;
  ~CQuickTradeBook() override;
  // A hidden window beside the ladder (for the answers and pushes); the ladder gets the book as
  // its host. confirmOwner owns the confirmations.
  BOOL CreateBook(CWnd* confirmOwner, CQTLadderWnd* ladder);
  // Deal kind from the symbol: 0 stock, 1 futures, 2 options.
  static int DealKindOf(const CString& symbol);
  void SetAccount(const CString& account) { m_account = account; }
  const CString& GetAccount() const { return m_account; }
  // A new symbol forgets the orders of the old one and asks for the new one's.
  using quicktrade::IQuickTradeHost::SetSymbol;
  BOOL SetSymbol(const CString& symbol);
  const CString& GetSymbol() const { return m_symbol; }
  // No symbol: the orders, the positions and the pending queries are forgotten, the ladder
  // shows no rows.
  void ClearSymbol();
  // Lots for stocks (board lots of the service's unit), contracts otherwise.
  void SetVolume(int volume) { m_volume = volume; }
  // Orders and cancels without the order form (the window's setting, which the user turned on in
  // its settings sheet); the trade-safety guards still weigh them.
  void SetNoConfirm(BOOL on) { m_noConfirm = on; }
  BOOL GetNoConfirm() const { return m_noConfirm; }
  int GetVolume() const { return m_volume; }
  // The time-in-force of the orders ('R' rest of day, 'I' immediate or cancel, 'F' fill or
  // kill) and the open/close offset of futures and options orders (0 new, 1 close, 3 auto).
  void SetCond(int cond) { m_cond = cond == 'I' || cond == 'F' ? cond : 'R'; }
  void SetOffset(int offset) { m_offset = offset == 1 || offset == 3 ? offset : 0; }
  // Where the window's order-entry bar fills each order (account, symbol, volume in lots for
  // stocks, condition, offset) before the book prices it; FALSE with the reason stops the order.
  // Without one the book's own account, volume, condition and offset go.
  void SetOrderFiller(std::function<BOOL(COrder*, CString*)> fn) { m_filler = std::move(fn); }
  // The day's limits the field checks use (0 where none is known), and a stock's own price
  // ladder (empty: the stock ladder).
  void SetLimits(double reference, double up, double down, const StockLadder& ladder = {});

  // Market orders (price types 1, 2 and 4) go out as the trade API's market orders, those of
  // futures and options immediate-or-cancel. Several prices: every order is checked first and
  // none goes out when one is refused; then all of them under one confirmation.
  BOOL PlaceOrder(int side, int priceType, double price) override;
  BOOL PlaceOrders(int side, int priceType, const std::vector<double>& prices) override;
  BOOL CancelPriceOrders(double price, int side) override;
  BOOL LastOrderDeclined() const override { return m_declined ? TRUE : FALSE; }
  BOOL CancelSideOrders(int side) override;
  BOOL HandleKey(int key) override { return m_onKey ? m_onKey(key) : FALSE; }
  void SetKeyListener(std::function<BOOL(int)> fn) { m_onKey = std::move(fn); }
  // Where the numbers typed in the ladder go (the window's order-entry bar).
  BOOL ForwardToQuickBar(int value) override { return m_onTyped ? m_onTyped(value) : FALSE; }
  void SetTypedValueListener(std::function<BOOL(int)> fn) { m_onTyped = std::move(fn); }
  // Asks the trade service for the account's day's orders; the answer updates the ladder.
  BOOL Query();
  // Asks for the account's open positions of a futures or options symbol, or its holdings of a
  // stock.
  BOOL QueryPositions();
  // The orders' query (timer 3) and the positions' (timer 4) asked for: each starts once from
  // the message loop.
  void ScheduleOrders();
  void SchedulePositions();
  BOOL IsQueryScheduled(bool positions) const { return positions ? m_scheduledPos : m_scheduled; }
  // The channel's query sent and not answered yet.
  BOOL IsQueryPending(bool positions) const { return (positions ? m_pendingPos : m_pending) != nullptr; }
  // Both queries asked for.
  void RequestRefresh() override;
  // Leaves out the day's orders of the symbol that are done (filled or cancelled whole) up to
  // its oldest working one, in this answer and the next, until a full refresh brings them back.
  void ClearFinishedOrders() override;
  // Asks for everything again, the finished orders with it.
  void RequestFullRefresh() override;
  // A query asked for or waiting for its answer.
  BOOL IsQueryRunning() const { return m_pending != nullptr || m_pendingPos != nullptr || m_scheduled || m_scheduledPos; }
  const std::vector<COrder>& GetOrders() const { return m_orders; }
  // Futures and options positions, or the holding rows of a stock.
  const std::vector<COrder>& GetPositions() const { return m_positions; }
  const QuickHoldingTotals& GetHoldingTotals() const { return m_holdings; }
  // Told whenever the working orders or the positions of the symbol change.
  void SetOrdersListener(std::function<void(const std::vector<COrder>&)> fn) { m_onOrders = std::move(fn); }
  void SetPositionsListener(std::function<void(const std::vector<COrder>&)> fn) { m_onPositions = std::move(fn); }
  void SetHoldingsListener(std::function<void(const QuickHoldingTotals&)> fn) { m_onHoldings = std::move(fn); }
  // What the last action came to: the order number or the reason nothing was sent.
  const CString& GetStatus() const { return m_status; }
  // Told whenever the status changes.
  void SetStatusListener(std::function<void(const CString&)> fn) { m_onStatus = std::move(fn); }
  // Told the reason when an order's fields stop it before it goes (nothing is sent then).
  void SetRefusedListener(std::function<void(const CString&)> fn) { m_onRefused = std::move(fn); }

 protected:
  // The channel's time-out ends; the result is taken from the channel's request once it is done.
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM type);
  afx_msg LRESULT OnRequestResult(WPARAM, LPARAM type);
  LRESULT OnOrdersDone(int type);
  LRESULT OnPositionsDone(int type);
  afx_msg LRESULT OnTradePush(WPARAM, LPARAM);
  // A query the service has not answered within its time is given up (timer 1 the orders', 2 the
  // positions'), so that the next one can go; timers 3 and 4 start the queries asked for.
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void SetStatus(const CString& text);
  BOOL BuildOrder(int side, int priceType, double price, COrder* order);
  BOOL SendCancels(std::vector<COrder>* cancels, const char* what);
  void CancelQuery();
  void UnscheduleQueries();
  // The market kind of the window's account: 1 stock, 2 futures and options, -1 none.
  int AccountMarketKind() const;
  // Gives up the channel's pending query (the orders' or the positions').
  void DropQuery(bool positions);
  void OrdersChanged();
  // The answered orders less the finished ones cleared away.
  void TakeOrders(std::vector<COrder> orders);
  // Asks the service for the one order a push names and puts it in place; FALSE when it could
  // not (the caller asks for the whole day then).
  BOOL UpdateOneOrder(const CString& orderNo);

  CWnd* m_confirmOwner = nullptr;
  CQTLadderWnd* m_ladder = nullptr;
  CString m_account, m_symbol, m_status;
  BOOL m_noConfirm = FALSE;
  bool m_declined = false;  // the last order's form was answered No
  int m_volume = 1;
  int m_cond = 'R', m_offset = 0;
  double m_limits[3] = {};
  StockLadder m_priceLadder;
  std::vector<COrder> m_orders, m_positions;
  ITSRequest* m_pending = nullptr;
  ITSRequest* m_pendingPos = nullptr;
  // The query types of the pending requests, and the number of the orders' queries started.
  int m_pendingType = -1, m_pendingPosType = -1;
  uintptr_t m_tag = 0;
  bool m_requery = false, m_requeryPos = false;
  bool m_scheduled = false, m_scheduledPos = false;
  std::function<void(const std::vector<COrder>&)> m_onOrders, m_onPositions;
  std::function<void(const QuickHoldingTotals&)> m_onHoldings;
  QuickHoldingTotals m_holdings;
  // Clearing the finished orders: armed until the next answer with orders, which names those
  // left out from then on.
  bool m_trimArmed = false;
  std::set<std::string> m_trimmed;
  // Orders whose cancel went out: not cancelled again until the next day's orders tell their
  // state.
  std::set<std::string> m_cancelling;
  uintptr_t m_cancelSeenFrom = 0;  // the first query whose answer knows of those cancels
  std::function<void(const CString&)> m_onStatus, m_onRefused;
  std::function<BOOL(int)> m_onKey, m_onTyped;
  std::function<BOOL(COrder*, CString*)> m_filler;
};
