// The holdings refresh of one trade service: the login server is told which symbols each of the
// service's accounts holds, so that its alerts and lists can follow them. A refresh is asked for
// one account type (1 stock, 2 futures and options, 3 foreign) after a fill; the service's worker
// thread then queries the holdings of each account of that type through the trade API, one
// account after the other, and hands the symbols to VornSetAccountHolding.
//
// The list is the answer's symbols in answer order, trailing blanks removed, empty ones skipped,
// joined by "," (an empty answer gives an empty list); a futures position names both of its
// legs, and each futures symbol is listed once. A failed query leaves the server's list as it
// was and is not tried again until the next refresh of its type.
//
// After each refresh the worker reads the holdings of all the service's accounts again on its
// own: 30 minutes later when every query of the refresh went through, one minute later when one
// failed, so that a fill the program never heard of (an order placed elsewhere) shows in time.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "miratholm/session/trade/TradeDates.h"

class CHoldingRefresh {
 public:
  // Told on the worker thread after each account's query: its trade id, the account type, the
  // list and whether the login server took it.
  using Listener = std::function<void(const CString& account, int type, const CString& list, BOOL ok)>;

  // Holds a reference of ts while it lives.
  CHoldingRefresh(const CString& tsid, ITSObject* ts);
  // Stops the worker; a query that is running is cancelled.
  ~CHoldingRefresh();
  CHoldingRefresh(const CHoldingRefresh&) = delete;
  CHoldingRefresh& operator=(const CHoldingRefresh&) = delete;

  // Marks the accounts of that type pending and wakes the worker; FALSE for another type.
  BOOL Request(int accountType);
  void SetListener(Listener fn);
  // The waits before the refresh of all accounts that follows a refresh that went through and
  // one that failed (30 minutes and one minute unless set), for every refresh made afterwards.
  static void SetRefreshIntervals(std::chrono::milliseconds ok, std::chrono::milliseconds failed);

  // The list of one holdings answer of an account type; FALSE when the result is not such an
  // answer.
  static BOOL HoldingsList(int accountType, ITSResult* result, CString* list);
  // The service's trade dates the queries read (not owned; null: none). The service keeps them
  // longer than the refresh.
  void SetTradeDates(CTradeDates* dates);
  // The trade date (YYYYMMDD) a holdings query names for a market (0 stock, 3 futures and
  // options, 100 Hong Kong): the date of the service's stored record of that market (sub-key 0;
  // a missing record is not made), today's when there is none or its date is 0.
  static int TradeDateOf(CTradeDates* dates, int market);

 private:
  void Run();
  // One account's query and the login server's update (*list: what it was told); FALSE on any
  // failure. A stop during the query cancels it.
  BOOL Update(const YorvP_ACCOUNT_INFO& account, int type, CString* list);

  CString m_strTSID;
  ITSObject* m_pTS;
  std::mutex m_mu;
  std::condition_variable m_cv;
  unsigned m_pending = 0;  // bit 1 << account type
  std::chrono::milliseconds m_okInterval, m_failedInterval;
  bool m_stop = false;
  Listener m_listener;
  CTradeDates* m_dates = nullptr;
  std::thread m_worker;
};
