// CViewTrade: the trade view in which the customer enters one order at a time. Its order form is
// the trade bar (CTradeBar) along its top: the view keeps it told of the trade type, the active
// trade service and its connection, loads orders into it and sends what it hands back. Before
// an order goes out its fields are checked: a refused order says which field and why, and
// nothing is sent.
//
// UI thread only.
#pragma once
#include <functional>

#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"

class CViewTrade : public CViewBase {
  DECLARE_DYNCREATE(CViewTrade)
 public:
  CViewTrade();
  ~CViewTrade() override;

  // Where the view's messages go (an owner, the text, the MB_ type); a message box by default.
  using MessageSink = std::function<int(CWnd*, const CString&, UINT)>;
  static void SetMessageSink(MessageSink sink);

  void OnInitialUpdate() override;
  void SetTradeType(DWORD dwType) override;
  // The trade bar's settings, in the section "TradeBar".
  void DoPropExchange(CXTPPropExchange* pPX) override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  BOOL SelectTradeTab(int nTab) override;
  virtual BOOL LoadOrder(COrder* pOrder);
  virtual BOOL CanLoadOrder() { return TRUE; }

  // Checks and sends one order at once; the caller keeps the order, which gets the result.
  BOOL SendSingleOrder(COrder* pOrder);
  // The first account of that kind (1 stock, 2 futures and options, 3 foreign) of the active
  // service for an order without one; TRUE when the order has an account.
  static BOOL FillOrderAccount(int nAccountKind, COrder* pOrder);
  // Before an order is taken into a grid: gives it the first account of its kind when it has
  // none (FALSE without one), dates it, and checks its fields against the symbol's quote; a
  // refused order is taken only when the customer answers Yes to the reason and the question
  // whether to take it anyway. A foreign order (deal type 4) gets its exchange from the active
  // service's broker information.
  BOOL CheckStockOrder(COrder* pOrder);
  // The same for a futures or options order (account kind 2); a spread (deal type 6) is never
  // held back here, and the reason names no symbol.
  BOOL CheckFutOptOrder(COrder* pOrder);
  // The checks without showing the reason (GetLastCheck has it), of the order's market.
  BOOL CheckFieldsQuietly(COrder* pOrder);
  BOOL CheckFutOptQuietly(COrder* pOrder);
  // The checks of the order's market against its symbol's quote (the day's limits, a symbol the
  // quote library knows), for any window that sends orders.
  static OrderCheck CheckAgainstQuote(const COrder& order);
  static OrderCheck CheckFutOptAgainstQuote(const COrder& order);
  // A Hong Kong order (deal type 4): its fields, whole board lots of the stock and a stock code
  // the quotes know.
  static OrderCheck CheckHKAgainstQuote(const COrder& order);
  // The board lot of a Hong Kong stock code ("0005"): the quote's, else the service's; 0 when
  // neither tells.
  static int HKLotShares(const CString& strCode);
  // Sends one checked order through the trade API (its safety guards and confirmation); the
  // order gets the result. FALSE when it was not sent; *pSent (when given) gets the trade API's
  // count of what went out.
  static BOOL SendOneOrder(COrder* pOrder, CWnd* pOwner, int* pSent = nullptr);
  // A message of an order window, through the message sink.
  static int ShowMessageFor(CWnd* pOwner, const CString& strText, UINT nType);
  static BOOL IsFutOptOrder(const COrder& order);
  // The order's status bits of the trade API (sent, second after-order place, stopped) set to
  // those of a new order, then dated by the trade API.
  static void MarkNewOrder(COrder* pOrder);
  // The last refusal's field and reason.
  const OrderCheck& GetLastCheck() const { return m_lastCheck; }

  CTradeBar& GetTradeBar() { return m_bar; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnTradeBarMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  int ShowMessage(const CString& strText, UINT nType);
  // The last check's reason (after the symbol, when given) and whether to take the order anyway:
  // TRUE only for Yes.
  BOOL AskToTakeAnyway(const CString& strSymbol);
  // The last refusal in the form's status line and a message box.
  void ShowRefusal();

  CTradeBar m_bar;
  OrderCheck m_lastCheck;
};

// CViewTradeFutOpt: the single order view of futures and options (the bar's form of kind 1).
class CViewTradeFutOpt : public CViewTrade {
  DECLARE_DYNCREATE(CViewTradeFutOpt)
 public:
  CViewTradeFutOpt();
};

// CViewHKTrade: the single order view of Hong Kong and foreign stocks (the bar's form of kind 6).
// Its trade type sets no stock form's kind or credit: the form only shows its symbol's quote anew.
class CViewHKTrade : public CViewTrade {
  DECLARE_DYNCREATE(CViewHKTrade)
 public:
  CViewHKTrade();
  void SetTradeType(DWORD dwType) override;
};

// Links the order entry views into the program (they are made by class name).
void RegisterOrderEntryClasses();
