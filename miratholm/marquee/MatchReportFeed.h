// The brokerage's order and fill pushes for the match-report strip. The push-message module hands
// every order and fill report record of the user's accounts to its listeners on its worker
// thread; the feed converts each record (the trade service's report table says which status
// codes are fills and which are order reports) and writes it as the fixed-width report line the
// strip's ticker source reads: type 10 for a stock or Hong Kong report, type 11 for a futures or
// options one (a two-leg one with both legs). An order report carries 'O' in the line's flag
// character and the quantity it concerns. The strip takes the kinds its settings show (order
// reports, fills); the lines are queued and the strip is told on its own thread.
#pragma once
#include <functional>
#include <mutex>
#include <string>

#include "miratholm/notify/ActReportRecords.h"
#include "miratholm/session/quote/CMgrMsg.h"

class COrder;
class CMatchReportMarqueeWnd;

// The report line of a converted fill (its report flags name a fill); "" for a report that is no
// fill, a foreign fill or a fill without a symbol. Times are local.
std::string MatchReportLineOfFill(const COrder& fill);
// The report line of any converted order or fill report of the stock, futures and options and
// Hong Kong markets, with its kind (kMatchReportOrderKind or kMatchReportFillKind) in *kind (may
// be null); "" for a record that is no report or has no symbol.
std::string MatchReportLineOfReport(const COrder& report, int* kind);

class CMatchReportPushFeed final : public ITradeMsgSink {
 public:
  // The report table of the trade service of a service index of the push-message module; unset
  // or empty, no report counts as a fill.
  std::function<ActReportBook(int service)> m_book;

  explicit CMatchReportPushFeed(CMatchReportMarqueeWnd* strip) : m_strip(strip) {}
  ~CMatchReportPushFeed() { Stop(); }
  CMatchReportPushFeed(const CMatchReportPushFeed&) = delete;
  CMatchReportPushFeed& operator=(const CMatchReportPushFeed&) = delete;

  // Starts listening to the module (which must outlive the listening); FALSE without one.
  BOOL Start(CMgrMsg* msg);
  // Stops listening; when it returns no push is being read any more.
  void Stop();
  BOOL IsListening() const { return m_msg != nullptr; }
  // A push record of the module's worker: a fill goes to the strip's queue.
  BOOL OnTradeMsg(int nKind, CMsgSymbol* pSymbol) override;

 private:
  CMatchReportMarqueeWnd* m_strip;
  CMgrMsg* m_msg = nullptr;
};
