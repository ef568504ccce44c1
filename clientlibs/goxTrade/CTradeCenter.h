// The deal manager's trade centre: the customer's day's orders and fills over every logged-in
// account of the active trade service, for windows that mark them (the intraday charts). It asks
// the service again when the accounts change, on every order or fill notification or report and
// at least every 30 seconds while a window listens, and tells the listening windows (0x538)
// when an answer came.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxwin.h"

class CDealMgr;
class CStockMgr2;
class ITSRequest;

// Posted to a listening window when the deal data changed (wParam, lParam 0).
constexpr UINT WM_TRADECENTER_DEAL_CHANGED = 0x538;

// One deal record of a query answer. The caller of GetQueryData owns it and deletes it.
class CDealRecord {
 public:
  explicit CDealRecord(const COrder& order);
  virtual ~CDealRecord() = default;
  CTime time;          // the order's entry or the fill
  double price = 0;    // the order's or fill's price
  int decimals = -1;   // its decimal places; negative: none given
  int orderKind = 0;   // 2 a market order, 0 any other
  int priceKind = 0;   // 1 limit up, 2 limit down, 3 the reference price, 0 its own price
  COrder order;        // the record as the service answered it
};

class CTradeCenter : public CWnd {
 public:
  CTradeCenter() = default;
  ~CTradeCenter() override;

  // The window hears WM_TRADECENTER_DEAL_CHANGED from now on (once a window); the first window
  // asks for the day's records.
  void AddNotifyWnd(HWND wnd);
  void RemoveNotifyWnd(HWND wnd);
  // The deal type the books of a quote symbol keep its deals under: 1 for a futures or options
  // contract (".TF"), 4 for a Hong Kong stock (".HK"), 0 for any other (stocks).
  static int GetDealType(const CString& quoteSymbol);
  // Appends to out a new CDealRecord for every record of query kind 0 (orders) or 1 (fills) as
  // last answered, of the books dealType names (0 stocks, 1, 2, 3 and 6 futures and options),
  // of one account (empty: every account) and the trade symbol symbolId. FALSE, adding nothing,
  // without a logged-in account or for another kind.
  BOOL GetQueryData(CPtrArray* out, const CString& account, int dealType, int kind, const CString& symbolId) const;

  // The price kind and order kind of a record of a trade-service price type: 2 limit up, 3 limit
  // down and 1 the reference price give price kinds 1, 2 and 3; 4 is a market order.
  static int PriceKindOf(int priceType);
  static int OrderKindOf(int priceType);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Pending {
    ITSRequest* request = nullptr;
    CString account;
    int kind = 0;  // 0 orders, 1 fills
    bool stock = true;
    uintptr_t tag = 0;
  };
  BOOL EnsureWindow();
  void Listen();
  void StopListening();
  static std::vector<std::pair<CString, int>> AccountList();
  void CancelAll();
  void Refresh();
  LRESULT OnAnswer(uintptr_t tag);
  void Notify();

  CDealMgr* m_reports = nullptr;  // the deal manager whose reports it hears
  std::vector<HWND> m_watchers;
  std::vector<std::pair<CString, int>> m_accounts;  // trade id, account type (1, 4 stock; 2 futures)
  std::map<std::pair<CString, int>, std::vector<COrder>> m_rows;  // (account, kind) -> records
  std::vector<Pending> m_pending;
  uintptr_t m_tag = 0;
  int m_ticks = 0;  // account checks since the last round
  bool m_again = false;
  CStockMgr2* m_listening = nullptr;
  int m_reportId = 0;
};
