// The simulated market the double trades against: its Taiwan stocks and ETFs are the books'
// stocks (the code without ".TW", the short name, the day's reference, the board lot), and the
// books' working stock orders fill against the market's best prices.
//
// Matching (Match): a working order of today of a market stock fills while its market trades
// (QUOTE_STATE_OPEN): a buy at the best ask when it is a market order ("M") or its limit reaches
// the ask, a sell at the best bid likewise. Board-lot orders ("TT" 0 and 2) take the board book,
// odd-lot orders the odd-lot book; an order fills at most the best level's volume per pass (the
// rest waits for the next pass). Orders of other stocks are left to tests.
//
// Its TAIFEX futures and options are the futures books' contracts under their trade codes: the
// index futures as TXF (FITX) and MXF (FIMTX) with the month code ("TXFA7"), the options as TXO,
// strike and month code ("TXO17000A7"); a working one-leg order of such a contract fills like a
// board-lot stock order, at the best ask or bid while the contract trades, at most the best
// level's contracts a pass. Two-leg orders are left to tests.
//
// Its Hong Kong stocks are the foreign books' stocks, and their working orders fill the same way
// while the Hong Kong market trades.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <memory>
#include <string>

class ISimClock;
class SimMarket;

namespace sim {

class BrokerageLedger;
class BrokerageFuturesLedger;
class BrokerageForeignLedger;
class BrokerageLedgerDb;

class BrokerageMarket {
 public:
  // The market is not owned and must outlive this object.
  explicit BrokerageMarket(SimMarket& market) : market_(market) {}

  // Puts the market's Taiwan stocks and ETFs into the books (one transaction); how many.
  int LoadStocks(BrokerageLedger& books);
  // Brings the market up to its clock and fills what the best prices allow; how many fills.
  int Match(BrokerageLedger& books);

  // Puts the market's futures and options into the futures books as contracts (the day's
  // reference, the multiplier, a margin per contract); how many.
  int LoadFutures(BrokerageFuturesLedger& books);
  // Fills the futures books' working orders as Match does the stock books'; how many fills.
  int MatchFutures(BrokerageFuturesLedger& books);

  // Puts the market's Hong Kong stocks into the foreign books (the code without ".hk", the short
  // name, the day's reference, the board lot); how many.
  int LoadForeign(BrokerageForeignLedger& books);
  // Fills the foreign books' working orders as Match does the board-lot stock orders; an
  // at-auction order (order type 10) fills at the best price whatever it is; how many fills.
  int MatchForeign(BrokerageForeignLedger& books);

  // Whether the books held no working order at their last pass and nothing was written since:
  // a pass now would find nothing to fill (a matcher may sleep until the books are written).
  bool NothingToMatch(BrokerageLedgerDb& books);

  // The books' code of a market symbol ("2330.TW" -> "2330"); "" for one the books do not trade.
  static std::string StockCode(const std::string& symbolId);
  // The futures books' code of a market futures or options symbol, from its month-coded id
  // ("FITXA7.TF" -> "TXFA7", "TXO17000A7.TF" -> "TXO17000A7"); "" for any other.
  static std::string FuturesCode(const std::string& monthId);

 private:
  // Whether the books held no working order when their change mark was last this one; else
  // notes the mark when they hold none (a book without orders that did not change has none).
  bool StillNoneWorking(BrokerageLedgerDb& books, long long mark);
  void NoteWorking(BrokerageLedgerDb& books, long long mark, bool none);

  SimMarket& market_;
  std::map<std::string, int> contracts_;  // futures books' code -> market symbol
  std::mutex idleMu_;
  std::map<const BrokerageLedgerDb*, long long> idleMarks_;  // books -> mark at which none worked
};

// The market clock the quote server's options ("seed=N;speed=X", either may be left out) ask
// for: the real clock, or with speed X a clock X times as fast that starts at the real clock's
// now (a closed market stays closed until its calendar opens it). nullptr for options that do
// not parse; *seed 1 unless given.
std::unique_ptr<ISimClock> BrokerageMarketClock(const std::string& options, unsigned long long* seed);

}  // namespace sim
