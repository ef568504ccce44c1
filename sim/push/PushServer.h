// The push channel, simulated: HTTP/1.1 on 127.0.0.1 carrying order, fill and text messages in
// order. Order and fill messages come from the brokerage double's books (new order events and
// fills, read as they are written); text messages come from the login server (PublishText), with
// the time they were sent.
//   POST /push/poll   after=SEQ, wait=ms (at most 5000), accounts=a,b,...: the messages after
//                     SEQ for the caller's user and accounts, held open until one comes or the
//                     wait ends: /Push Last=SEQ with M elements (Seq, Channel "order", "fill",
//                     "text" or "ready", Account, OrderNo, Stock, BS, Price, Qty, Action, Time,
//                     Text; orders and fills also Report "3", Status, QtyA, QtyB, Date, Clock,
//                     OT, Market (a stock order's session), Exclude, and a fill's Fee and Tax as its books charged them; the
//                     futures books' orders and fills Report "4" with Product,
//                     Stock2 and Offset, and the order's time-in-force in OT). A "ready" message tells the account that the report query of
//                     the ready id in Text is done.
//                     The brokerage's status codes (its report table names their handling):
//                     00 order accepted (A the quantity), 03 quantity reduced (A the quantity
//                     left, B the quantity before), 04 cancelled (A the cancelled quantity),
//                     05 price changed (A the quantity), 01 the order's share of a fill
//                     (excluded: the fill reports it), 10 filled (A the filled quantity, the
//                     fill's price). Quantities are shares.
//   POST /push/query  account=A, after=SEQ, run=ID: the messages of account A after SEQ, or all of
//                     them (Mark 1) when SEQ is 0 or ID is not this server run's (ready notices
//                     are no history and never answered here): /Query Mark,
//                     Last (the newest sequence), Count (the account's messages), Run, with M
//                     elements as above.
//   POST /alert/poll  after=SEQ, wait=ms (at most 30000; -1: the longest hold, five minutes
//                     unless SetAlertHoldLimit says), run=ID, all=1 (optional): the caller's
//                     symbol alerts (its own and those of the sensors it watches) after SEQ,
//                     held open until one comes, the wait ends, the server stops or the caller
//                     hangs up (then nothing is answered); all of the day's (Mark 1)
//                     when SEQ is 0, ID is not this server run's or all=1 is given (answered at
//                     once for another run's ID or all=1; SEQ 0 of this run is held as any): /Alerts Mark, Last, Run with
//                     A elements (Seq, Id, Text: the alert record, a JSON object). A wait that
//                     ends with none of the caller's alerts answers Mark 0 and no A (nothing
//                     new), unless the day was asked for (another run's ID, all=1).
//   POST /alert/catalogue: the alert catalogue: /Catalogue with Group elements (Type, Name) of
//                     Sub elements (Name) listing A elements (ID), and Def elements (Market, ID,
//                     Name, Class: 0 red, 1 green, other normal). Names are UTF-8.
// The caller names itself with its message key (X-Push-Key header), which the key check (set by
// the owner; the login server's quote keys) turns into a user; an unknown key answers 403. The
// account check (also the owner's) says which accounts are that user's: a poll hears only those
// of the accounts it names, and a query of another's account answers 403. Without an account
// check no account is anyone's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace sim {

class BrokerageLedger;
class BrokerageLedgerDb;

struct PushMessage {
  long long seq = 0;
  std::string channel;  // "order", "fill", "text"
  std::string user;     // text: the addressee ("" every user)
  std::string account, orderNo, stock, bs, price, qty, action, time, text;
  // Orders and fills as the brokerage reports them: the report type (3 stock), the broker's
  // status code, quantities A and B (what they carry depends on the code), the day (YYYYMMDD),
  // the time (HHMMSSmmm), the order type and the exclusion mark (1: no report of its own).
  std::string report, status, qtyA, qtyB, date, clock, orderType, exclude;
  // A stock report's market code: the session its order trades in ("1" board lots, "2" odd lots,
  // "3" after hours, "4" emerging, "7" block trades).
  std::string market;
  // Futures and options orders and fills (report 4): the product type (0 futures, 1 options), the second
  // leg of a combination and the offset (0 open, 1 close).
  std::string product, stock2, offset;
  // A fill's fee and tax as the books charged them (stock fills in whole units, futures fills as
  // the futures books keep them); empty for an order event.
  std::string fee, tax;
  // A stock fill's order as it stood after the fill: its price, its ordered quantity, what is
  // left of it to fill, the time it was placed (HHMMSSmmm) and its source code.
  std::string orderPrice, orderQty, remaining, orderClock, source;
};

class PushServer {
 public:
  // Orders and fills are read from ledger (may be null: text messages only).
  explicit PushServer(BrokerageLedger* ledger);
  ~PushServer();
  PushServer(const PushServer&) = delete;
  PushServer& operator=(const PushServer&) = delete;

  // The futures books whose order events and fills are reported too (report type 4; not owned,
  // may be null), for the accounts the test accepts (all without one); set before Start: what
  // they wrote before the start is history, and their writes wake the feeder as the stock
  // books' do.
  void SetFuturesLedger(BrokerageLedgerDb* futures, std::function<bool(const std::string&)> reported = nullptr);
  bool Start(int port = 0);
  void Stop();
  int Port() const;
  std::string Host() const;  // "127.0.0.1:PORT"
  // Connections accepted since Start (a client that keeps its connection makes one).
  int Connections() const;
  // Polls (of either kind) held open now, waiting for news or the end of their wait.
  int HeldPolls() const;

  // key -> user ("" when the key is unknown).
  void SetKeyCheck(std::function<std::string(const std::string&)> check);
  // (user, account) -> whether the account is the user's.
  void SetAccountCheck(std::function<bool(const std::string&, const std::string&)> check);
  void PublishText(const std::string& user, const std::string& text);
  // The ready notice of an asynchronous report query of the account.
  void PublishReady(const std::string& account, const std::string& readyId);
  long long LastSeq() const;
  // Passes over the books so far: the feeder makes one at its start, and then one for each
  // commit of the books in this process or change to their files, a query, or a text; none
  // while nothing is written.
  long long Looks() const;
  // A symbol alert of one of the user's sensors: id (at most 36 characters) and the record.
  void PublishAlert(const std::string& user, const std::string& id, const std::string& json);
  // The longest an alert poll without a time limit of its own (wait=-1) is held before it is
  // answered with nothing new (five minutes unless set).
  void SetAlertHoldLimit(int ms);
  // The catalogue document (the element only); the server starts with a small one of its own.
  void SetAlertCatalogue(const std::string& xml);
  // The sensors (AlertSensors.h) watch a market's live quotes: each definition of the catalogue
  // fires for the symbols of its market, and a fired alert goes to every user who watches the
  // sensor. The market is not owned; nullptr stops watching (no look uses the market after the
  // call). While a market is watched the server looks every half second; CheckQuotes looks now.
  // idleMs, when given, tells how many milliseconds the market has nothing to play (0: it cannot
  // tell): no quote moves meanwhile, so the sensors sleep that long (a closed market, a night).
  void WatchQuotes(const IQuoteDataSource* market, std::function<int()> idleMs = {});
  void CheckQuotes();
  // The sensors a user's alerts come from (definition ids); a user never set watches them all.
  void SetUserSensors(const std::string& user, const std::vector<std::string>& sensors);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
