// What the double's futures and foreign books share with each other: one SQLite database with
// its schema, statements whose values are always bound, one lock, one transaction per call
// (committed when the call ends, rolled back when it refused after writing), and the books'
// clock; the stock books (BrokerageLedger) stand on it too.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sim/brokerage/BrokerageLedgerRows.h"

struct sqlite3;

namespace sim {

// A market time (milliseconds of the market's wall clock, sim/clock/SimCalendar.h) as the books'
// seconds: the seconds since 1970 whose local time reads as that wall clock.
long long LedgerSecondsOfMarketMs(int64_t marketMs);

class BrokerageLedgerDb {
 public:
  // How a kind of books writes its order numbers: `letter` and `digits` digits of the day's
  // count (from 1); with `lettersCount` the letter counts on past 'A' too, each letter another
  // 10^digits orders of the day ("A9999", then "B0000").
  struct OrderNumbers {
    const char* table;  // the orders' table, whose order_no and tdate columns hold the numbers
    char letter;
    int digits;
    bool lettersCount;
  };

  // Creates the schema unless the file already holds probeTable.
  BrokerageLedgerDb(const std::string& file, const char* schema, const char* probeTable);
  virtual ~BrokerageLedgerDb();
  BrokerageLedgerDb(const BrokerageLedgerDb&) = delete;
  BrokerageLedgerDb& operator=(const BrokerageLedgerDb&) = delete;
  bool IsOpen() const { return db_ != nullptr; }
  // The file's damage when it was found damaged on opening (not open then); empty otherwise.
  const std::string& Damage() const { return damage_; }
  const std::string& File() const { return file_; }

  // Seconds since 1970, shown in local time; the market's wall clock by default (SimWallNowMs,
  // the one clock of the process's peers), so the books' day is the market's whatever the
  // machine's date or time zone. A test sets its own.
  void SetClock(std::function<long long()> nowSeconds);
  // The books' clock now.
  long long NowSeconds();
  virtual std::string Today();  // yyyymmdd
  // The hours the market trades (hhmm from open to close, local time of the clock). An order
  // booked outside them is a pre-order, and the order pages mark it so (IsPreOrder 'Y', Type 1).
  // Without hours (the default) only an order booked on a day the exchanges do not trade (a
  // weekend, a holiday) is a pre-order: it waits for the next trading day.
  void SetTradingHours(int openHhmm, int closeHhmm);
  // Whether a stamp of the books ("yyyymmdd hhmmss...") lies outside the trading days or hours.
  bool OutsideTradingHours(const std::string& stamp);
  // A SELECT with ?1, ?2 ... bound to the texts, in order.
  LedgerRows Query(const std::string& sql, const std::vector<std::string>& binds);
  // A number that moves whenever the file's tables may have changed: a write through this ledger
  // or a commit by another connection (another process may hold the same file). It costs a
  // pragma, not a read of the tables: a poller looks at it before it queries.
  long long ChangeMark();
  // Called after each write transaction of these books commits, on the writing thread (which
  // still holds the books: the hook must not use them). Set before other threads use the books.
  void OnCommit(std::function<void()> hook);
  // Listeners told after each commit as OnCommit's hook is, beside it (any number; the same rules).
  // The number returned removes the listener again.
  int AddCommitListener(std::function<void()> listener);
  void RemoveCommitListener(int id);

 protected:
  class Transaction {
   public:
    explicit Transaction(BrokerageLedgerDb& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    BrokerageLedgerDb& db_;
    std::lock_guard<std::recursive_mutex> guard_;
  };

  bool Run(const std::string& sql, const std::vector<std::string>& binds, LedgerRows* out = nullptr);
  long long LastId();
  LedgerResult Refuse(const char* code, const char* message);
  // Gives the order `oid` of trade day `tdate` the day's next number of its books. False when
  // the day has none left or the write fails: the caller refuses the order (its transaction rolls
  // back), never answers it without a number.
  bool NumberOrder(const OrderNumbers& numbers, long long oid, const std::string& tdate, std::string* number);
  // Books kept while a number was unique across all days (order_no UNIQUE, the count running on
  // from the first order ever, empty once it collided) are rebuilt with the numbers unique within
  // a day ((tdate, order_no)), and their orders without a number get their day's next one.
  bool KeepOrderNumbersPerDay(const OrderNumbers& numbers);
  // "yyyymmdd hhmmssmmm": milliseconds count up within a second, so every event has its own time.
  // Within a day no stamp comes before one the books already hold (their orders', events' and
  // fills' times), even when the clock reads earlier: a clock set to an hour replays it at every
  // start of the program, and a fill must not come before its order.
  std::string NowStamp();
  // Tells the watcher of every row this connection inserts ('i'), updates ('u') or deletes ('d'):
  // the table and the row's rowid, from inside the write and under the books' lock, so the
  // watcher must not use the database.
  void WatchWrites(std::function<void(char op, const char* table, long long rowid)> watcher);
  // Whether another connection committed to the file since the last call.
  bool OthersWrote();
  // Hooks of the books on top: before a Query reads (under its transaction), and after a refused
  // call's transaction was rolled back.
  virtual void BeforeQuery() {}
  virtual void OnRollback() {}

 private:
  // SQLite's commit hook set while a hook or a listener is there (under the lock).
  void InstallCommitHook();
  // Takes the latest stamp the books hold as the latest one given.
  void ReadHeldStamp();
  sqlite3* db_ = nullptr;
  std::string file_, damage_;
  std::recursive_mutex lock_;
  std::function<long long()> clock_;
  std::function<void()> commitHook_;
  std::vector<std::pair<int, std::function<void()>>> commitListeners_;
  int nextListener_ = 0;
  std::function<void(char, const char*, long long)> writeWatcher_;
  long long othersVersion_ = -1;
  // The latest stamp's second and milliseconds; the held stamps are read at the first stamp.
  long long lastSecond_ = 0;
  int lastMs_ = 0;
  bool heldRead_ = false;
  int txDepth_ = 0;
  bool txRefused_ = false;
  int openHhmm_ = -1, closeHhmm_ = -1;
};

}  // namespace sim
