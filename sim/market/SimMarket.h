// The simulated market: a data source of the quote library (QuoteDataSource.h) that generates a
// whole market from a seed.
//
// What it plays: Taiwan stocks, ETFs and their odd lots, TSE.TW and OTC.TW computed from their
// members, the TAIFEX index futures and a TXO chain with day and night sessions, Hong Kong stocks
// and HSI.hk, and China indices, each on its exchange's sessions, tick ladder and price limits;
// five-level books that follow the price and are never crossed (one-sided when locked at a
// limit); deals with volume and side; years of K-line history that agree with the day played;
// headlines.
//
// Determinism: a seed and a trading day fix everything the day holds. Every event has its own
// time, drawn by its symbol's own random stream, and the market plays all events up to the time
// it is asked for in one fixed order, so how often it is advanced changes nothing.
//
// Time: the market plays up to its clock's time. Pump() catches up from the caller's thread;
// Start() runs a thread that pumps every few milliseconds; tests drive a SimManualClock or call
// AdvanceTo. The day rolls at 07:00 of the next trading day (SIM_DAY_ROLL_SECONDS): the finished
// day goes into the history, and QUOTE_EVENT_NEWDAY is sent for each exchange. A jump over
// several days plays only the last one (the ones between keep their modelled bars).
//
// Answers: GetTicks, GetOddTicks and GetNews append to what they are given; GetHistory replaces
// it. Tick series hold trial matches too (QuoteTick::simulated): the futures market's pre-open
// and the odd-lot trial matches; tickCount counts every entry.
//
// Threads: one lock guards the market; the sink is called with it held, one call at a time.
#pragma once
#include <condition_variable>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimHistory.h"
#include "sim/market/SimNews.h"
#include "sim/market/SimOrderQueue.h"
#include "sim/market/SimPumpThread.h"
#include "sim/market/SimRandom.h"
#include "sim/market/SimUniverse.h"

struct SimMarketOptions {
  uint64_t seed = 1;
  ISimClock* clock = nullptr;  // required, not owned; must outlive the market
  SimUniverseOptions universe;
  int minuteDays = 20;         // days of one-minute history before today
  int newsPerDay = 60;
  // The constructor sets the day up but leaves playing it up to the clock's time to
  // CatchUpInBackground (a start that must not wait for the replay).
  bool deferCatchUp = false;
  // Seconds the closing call of every traded symbol but the indices goes on past the close (its
  // state QUOTE_STATE_CLOSEDELAY meanwhile); 0, the default, closes on time.
  int closeDelaySeconds = 0;
};

// The priority (nice value) the replay of the day takes on a thread of this caller's: ten steps
// below it, and ten below the default at least (a program that raised its own priority still has
// its start run ahead of the replay), nineteen at most.
int SimReplayNice(int callerNice);

class SimMarket : public IQuoteDataSource {
 public:
  // Builds the universe and history for the clock's trading day and plays that day up to the
  // clock's time (nothing is pushed: there is no sink yet).
  explicit SimMarket(const SimMarketOptions& options);
  ~SimMarket() override;
  SimMarket(const SimMarket&) = delete;
  SimMarket& operator=(const SimMarket&) = delete;

  // The market's own thread: every intervalMs it catches up with the clock. False when running.
  // While it runs, the sink is told QUOTE_EVENT_STATUS 1 (from that thread); Stop tells it 0.
  bool Start(int intervalMs = 20);
  void Stop();
  // Plays up to the clock's time on a thread of its own. The thread holds the market's lock from
  // before this returns until it has played, so every call into the market meanwhile waits for
  // the played day (as a client waits for a slow server); then it calls `played` (if any), without
  // the lock. Once per market; nothing without a clock. Stop and the destructor cut a replay short
  // (what is left is played at the next advance) and `played` is then not called. The replay
  // itself runs below the caller's priority (a program's first frame comes first); `played` runs
  // at the caller's.
  void CatchUpInBackground(std::function<void()> played = {});
  // Plays every event up to the clock's time now.
  void Pump();
  // Real milliseconds until the market has something to play (its next event or the next day),
  // for a clock whose pace is known (the real clock, a scaled one); 0 when it cannot tell.
  int IdleMs() const;
  // Plays every event up to a market time (SimCalendar.h). An earlier time than already played
  // does nothing.
  void AdvanceTo(int64_t ms);
  // How far the market has played.
  int64_t PlayedMs() const;
  // The trading day being played (day number).
  int32_t TradingDays() const;

  // The universe does not change while the market lives; no lock is needed to read it.
  const SimUniverse& Universe() const { return *universe_; }
  int Find(std::string_view id) const { return universe_->Find(id); }

  // IQuoteDataSource
  void SetSink(IQuoteDataSink* sink) override;
  void GetClock(int32_t* date, int32_t* seconds) const override;
  void GetExchanges(std::vector<QuoteExchangeInfo>& out) const override;
  void GetSpreadTables(std::vector<QuoteSpreadTable>& out) const override;
  void GetSymbols(std::vector<QuoteSymbolInfo>& out) const override;
  void GetGroups(std::vector<QuoteGroupInfo>& out) const override;
  // The funds' creation baskets and the constituents of TSE.TW, OTC.TW and HSI.hk (fixed for the
  // market's life).
  bool GetBasket(int sym, std::vector<int>& out) const override;
  // The statistics of TSE.TW and OTC.TW over the symbols of their exchange (QUOTE_STAT_*), and a
  // futures or options contract's own (kind 2): a row at the symbol's first change of each
  // minute since the open, then the row of now.
  int GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const override;
  // The breadth of TSE.TW and OTC.TW over their members: a row at the first update of each
  // minute since the open, then the row of now. A China index's rows carry its lead line alone
  // (indexValue: its exchange's A shares weighted equally).
  int GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const override;
  void Subscribe(int sym, bool on) override;
  bool GetSnapshot(int sym, QuoteSnapshot& out) const override;
  // A Hong Kong stock's brokers at its book levels: from one to four brokers of the broker table
  // (BrokerTable) at each level, drawn from the level's price and volume, so a level that stays
  // keeps its queue.
  // An emerging-board stock's (type 12) queue is its market makers' quotes instead: one level a
  // maker and side, its quoted price and lots, the maker's number as the level's one broker;
  // each maker keeps its own distance from the last price, redrawn every minute.
  bool GetBrokerQueue(int sym, QuoteBrokerQueue& out) const override;
  // The Shanghai and Shenzhen A shares' queues at their best bid and ask (SimOrderQueue.h).
  bool GetOrderQueue(int sym, char side, QuoteOrderQueue& out) const override;
  // Information table 1: the market makers, rows "number, short name, name, telephone".
  static std::string MakerTable();
  // Type 17 of a Hong Kong stock: its margin and short-sale rates of the day before and of today
  // (two rates today, one the day before). Types 37 and 38, the related lists (one record whose
  // one text is the list's symbol ids joined by commas): 37 of a fund or an index its basket, of
  // any other symbol the funds that hold it and then the warrants and futures on it; 38 of a fund
  // or an index its basket, of a warrant or future its underlying and the underlying's other
  // derivatives, of a stock its own derivatives. No record when the list is empty.
  bool GetDBRecords(int sym, int type, std::vector<QuoteDBRecord>& out) const override;
  // Type 15: a stock's fundamentals as one HTML body (the company, its capital, four quarters'
  // earnings per share), the same every day.
  bool FundamentalsRecord(int sym, std::vector<QuoteDBRecord>& out) const;
  // Information table 7: the brokers' number ranges and names, one row each.
  static std::string BrokerTable();
  int GetTicks(int sym, int from, std::vector<QuoteTick>& out) const override;
  int GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const override;
  // A Taiwan stock's trial matches of the pre-open (08:30-09:00), one every trial step.
  int GetTrialTicks(int sym, int from, std::vector<QuoteTick>& out) const override;
  // A Shanghai/Shenzhen stock's deals of at least twice its usual deal size.
  int GetSingleOrders(int sym, int from, std::vector<QuoteTick>& out) const override;
  int GetCancelOrders(int sym, int from, std::vector<QuoteTick>& out) const override;
  bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count,
                  std::vector<QuoteBar>& out) const override;
  // The extra data series of the chart indicators, one record per bar of the same answer as
  // GetHistory (SimTADataFromBar); the name is not read: each type has one series.
  int GetTADataValueCount(int dataType, QuoteFreq freq) const override;
  bool GetTAData(int sym, int dataType, QuoteFreq freq, const std::string& name, int32_t endDate, int count,
                 std::vector<QuoteTAValue>& out) const override;
  void GetNews(int32_t afterId, std::vector<QuoteNews>& out) const override;
  bool GetNewsDetail(int32_t id, std::string& out) const override;
  void GetNewsNames(std::vector<QuoteNewsName>& out) const override { SimNewsNames(out); }
  // The ranked lists of the A shares (SimRankLists.h), ranked as the market stands when asked;
  // every change of an A share tells its exchange's lists as changed.
  bool GetRankList(const std::string& listId, QuoteRankList& out) const override;
  // The ex-dividend and ex-rights factors of the few stocks that pay (SimAdjust.h), up to today.
  bool GetAdjustFactors(int sym, std::vector<QuoteAdjustFactor>& out) const override;

 private:
  struct Live;
  struct Event {
    int64_t ms;
    uint32_t order;
  };

  // Day handling.
  static int32_t TradingDayAt(int64_t ms);
  void StartDay(int32_t days, bool announce);
  void FinishDay();
  void InitLive(int sym);
  void BuildFactors();
  void BuildExchangeEvents();
  void PlayUntil(int64_t ms);
  // AdvanceTo with the lock held.
  void AdvanceLocked(int64_t ms);
  // Cuts a background replay short and waits for its thread.
  void EndCatchUp();

  // Events.
  void Schedule(uint32_t order, int64_t ms);
  void Dispatch(uint32_t order, int64_t ms);
  void StepBoard(int sym, int64_t msOfDay);
  void StepOdd(int sym, int64_t msOfDay);
  void StepExchange(int idx);
  void StepNews();
  void ScheduleBoardNext(int sym, int64_t msOfDay);
  void ScheduleOddNext(int sym, int64_t msOfDay);

  // What the events do.
  double FactorAt(SimFactorId f, double sod) const;
  double Walk(int sym, double sod);
  double WalkFuture(int sym, double sod, double axis);
  double FairValue(int index) const;
  void SetBook(int sym, double price);
  void SetOddBook(int sym);
  void Deal(int sym, int32_t time, int32_t price, int32_t volume, char side);
  // The history of a one-value figure (SimFigureOfDataType): none for a symbol without it.
  bool FigureHistory(int sym, int dataType, QuoteFreq freq, int32_t endDate, int count,
                     std::vector<QuoteTAValue>& out) const;
  // A symbol's five-level book added to book: bid volume, ask volume, bid orders, ask orders.
  void BookTotals(int sym, double* book) const;
  // The book figures of such totals (opening: the day's first deal's).
  static void SetBookFigures(QuoteFigures& f, const double* book, bool opening);
  // The quote's analysis figures after a deal (opening: the day's first).
  void UpdateFigures(int sym, int32_t time, bool opening);
  // The terms of the next record of a money-market deal symbol.
  QuoteDealTerms DealTerms(Live& L);
  int32_t DealVolume(int sym, double scale);
  int32_t ClampPrice(int sym, double price) const;
  uint32_t ContinuousUpdate(int sym, double sod, int32_t t);
  uint32_t TrialUpdate(int sym, double sod, int32_t t);
  uint32_t OpeningDeal(int sym, double sod, int32_t t, bool firstSession);
  uint32_t ClosingDeal(int sym, double sod, int32_t t);
  uint32_t IndexUpdate(int sym, double sod, int32_t t);
  // The breadth of an index's members as they stand (lock held).
  QuoteCensusRow Census(int sym) const;
  void Push(int sym, uint32_t parts, int firstTick, int tickCount, int firstOdd, int oddCount);
  std::vector<QuoteSymbolInfo> rankStocks_;  // the A shares the ranked lists rank (fixed)

  bool Closed(int sym) const;
  void TodayMinuteBars(int sym, std::vector<QuoteBar>& out) const;
  // Today's bar of a symbol's ticks so far; false before its first deal.
  bool DayBar(const Live& L, QuoteBar& bar) const;

  SimMarketOptions options_;
  uint64_t seed_;
  std::unique_ptr<SimUniverse> universe_;
  std::unique_ptr<SimHistory> history_;

  mutable std::mutex mutex_;
  IQuoteDataSink* sink_ = nullptr;
  int64_t playedMs_ = 0;
  int32_t days_ = 0;     // the trading day being played
  int64_t dayMs_ = 0;    // its midnight
  int64_t rollMs_ = 0;   // when the next trading day starts
  std::vector<Live> live_;
  SimOrderQueues queues_;
  // The symbols a statistics series totals; false when the symbol keeps no such series.
  bool StatMembers(int sym, int kind, std::vector<int>& out) const;
  // The totals of a series over its symbols now (the lock held), and the minute's rows of the
  // symbol's series at its first change of a minute.
  QuoteStatRow StatNow(int sym, const std::vector<int>& members) const;
  void SampleStats(int sym, int32_t t);
  std::vector<double> perPoint_;     // amount per (scaled price x volume), by symbol
  std::map<int, std::vector<int>> chains_;  // the options of each underlying future (built when first asked)
  std::vector<double> factorGrid_[SIM_FACTOR_COUNT];
  std::vector<Event> heap_;
  // Session changes of each exchange today: (ms of day, state), in order.
  struct ExchangeDay {
    int16_t exchId = 0;
    std::vector<std::pair<int64_t, int8_t>> changes;
    size_t next = 0;
  };
  std::vector<ExchangeDay> exchanges_;
  std::vector<SimNewsItem> news_;    // yesterday's and today's headlines, in id order
  size_t newsReleased_ = 0;          // news_[0 .. newsReleased_) are out
  std::vector<int32_t> scratch_;     // member prices of an index (kept to avoid allocation)
  std::vector<QuoteTick> pushTicks_, pushOddTicks_;  // a push's new ticks, unpacked for the sink

  bool running_ = false;        // Start()ed
  bool statusPending_ = false;  // QUOTE_EVENT_STATUS 1 is owed to the sink
  SimPumpThread pump_;
  int clockSetId_ = 0;  // the wall clock's set notice wakes the pump (SimOnWallClockSet)
  // CatchUpInBackground's thread, and its word that it holds the lock.
  std::thread catchUp_;
  std::mutex catchUpMu_;
  std::condition_variable catchUpCv_;
  bool catchUpLocked_ = false;
  std::atomic<bool> abandon_{false};  // the replay stops at its next event
};
