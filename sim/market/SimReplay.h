// A data source that replays a recorded day (SimRecorder, SimRecordFormat.h) on a clock: the
// same table, the same state at the recording's start, and then the same pushes in the same
// order, each released once the clock reaches its second (the recording keeps whole seconds, as
// ticks and snapshots do, so within a second the replay may be ahead of the market by less than
// one second, never out of order). Snapshots, ticks and history answer as
// the recorded source did at that point of the day; today's bars come from the replayed ticks,
// the same way the simulated market builds them.
//
// The updates file is read as the clock moves, so a long day does not sit in memory twice.
// Threads and pumping work as in SimMarket: one lock, sink called with it held.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimPumpThread.h"
#include "sim/market/SimSchedule.h"

class SimReplay : public IQuoteDataSource {
 public:
  // Opens a recording; nullptr and a message when it is missing or malformed. The clock is not
  // owned and must outlive the replay; the replay starts at the recording's first moment and
  // plays up to the clock's time at each Pump.
  static std::unique_ptr<SimReplay> Open(const std::string& dir, ISimClock* clock, std::string* error);
  ~SimReplay() override;

  bool Start(int intervalMs = 20);
  void Stop();
  void Pump();
  // Plays the recorded updates up to a market time. False once the file turned out malformed
  // (the replay then stops where the damage is).
  bool AdvanceTo(int64_t ms);
  int64_t BeginMs() const { return beginMs_; }
  int64_t EndMs() const { return endMs_; }

  void SetSink(IQuoteDataSink* sink) override;
  void GetClock(int32_t* date, int32_t* seconds) const override;
  void GetExchanges(std::vector<QuoteExchangeInfo>& out) const override;
  void GetSpreadTables(std::vector<QuoteSpreadTable>& out) const override;
  void GetSymbols(std::vector<QuoteSymbolInfo>& out) const override;
  void GetGroups(std::vector<QuoteGroupInfo>& out) const override;
  bool GetBasket(int sym, std::vector<int>& out) const override;
  void Subscribe(int sym, bool on) override;
  bool GetSnapshot(int sym, QuoteSnapshot& out) const override;
  int GetTicks(int sym, int from, std::vector<QuoteTick>& out) const override;
  int GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const override;
  bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count,
                  std::vector<QuoteBar>& out) const override;
  void GetNews(int32_t afterId, std::vector<QuoteNews>& out) const override;
  bool GetNewsDetail(int32_t id, std::string& out) const override;

 private:
  SimReplay() = default;
  struct Symbol {
    QuoteSnapshot snap;
    std::vector<QuoteTick> ticks, oddTicks;
    std::vector<QuoteBar> days, minutes;  // recorded history before the day
    SimScheduleDef sessions;              // the symbol's trading sessions (minute bars)
    double perPoint = 1;
    bool subscribed = false;
  };
  struct News {
    QuoteNews head;
    std::string body;
    bool out = false;
  };
  bool Load(const std::string& dir, std::string* error);
  bool ReadRow();  // the next row of updates.csv into row_; false at the end or on damage
  bool ApplyTick(const std::vector<std::string>& row, bool odd);
  bool Closed(const Symbol& s) const;

  ISimClock* clock_ = nullptr;
  int64_t beginMs_ = 0, endMs_ = 0;
  std::vector<QuoteExchangeInfo> exchanges_;
  std::vector<QuoteSpreadTable> spreads_;
  std::vector<QuoteSymbolInfo> table_;
  std::vector<QuoteGroupInfo> groups_;
  std::map<int, std::vector<int>> baskets_;  // as recorded; fixed for the replay's life

  mutable std::mutex mutex_;
  IQuoteDataSink* sink_ = nullptr;
  int64_t playedMs_ = 0;
  std::vector<Symbol> symbols_;
  std::vector<News> news_;
  std::map<int32_t, size_t> newsById_;
  std::FILE* updates_ = nullptr;
  std::vector<std::string> row_;  // the row read ahead, not yet played
  bool haveRow_ = false;
  bool damaged_ = false;

  bool running_ = false;        // Start()ed
  bool statusPending_ = false;  // QUOTE_EVENT_STATUS 1 is owed to the sink
  SimPumpThread pump_;
};
