// Writes a day of any data source to files (SimRecordFormat.h) for the replay source.
//
// Begin takes the source's table, history, headlines and every symbol's state now, subscribes
// the symbols to record and becomes the source's sink; from then on each push is written as it
// comes (and handed on to `forward`, if given: the recorder takes the source's sink, so whoever
// had it must be the forward). End detaches and closes the files; the symbols stay subscribed.
// The recording stops at the next trading day (QUOTE_EVENT_NEWDAY): a recording is one day.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class SimRecorder : public IQuoteDataSink {
 public:
  SimRecorder() = default;
  ~SimRecorder();
  SimRecorder(const SimRecorder&) = delete;
  SimRecorder& operator=(const SimRecorder&) = delete;

  // syms empty: every symbol. dailyBars and minuteDays bound the history written.
  bool Begin(IQuoteDataSource& source, const std::string& dir, const std::vector<int>& syms,
             IQuoteDataSink* forward = nullptr, int dailyBars = 300, int minuteDays = 5);
  // False when any write failed.
  bool End();
  size_t Updates() const { return updates_; }

  void OnQuoteChange(const QuoteChange& change) override;
  void OnNews(const QuoteNews& news) override;
  void OnMarketEvent(int event, int exchId, int32_t value) override;
  void OnMessageEvent(int event, const void* data, int length) override;

 private:
  void WriteLine(std::FILE* f, const std::string& line);
  void FlushEvents(int64_t ms);

  IQuoteDataSource* source_ = nullptr;
  IQuoteDataSink* forward_ = nullptr;
  std::string dir_;
  std::vector<int> syms_;
  std::vector<bool> recorded_;  // by symbol index: pushes of other symbols are not written
  std::FILE* updates_f_ = nullptr;
  std::string line_;
  int64_t beginMs_ = 0;
  int64_t lastMs_ = 0;
  size_t updates_ = 0;
  bool failed_ = false;
  bool stopped_ = false;
  // Market events carry no time; they are written with the time of the row that follows them.
  struct PendingEvent {
    int event, exchId;
    int32_t value;
  };
  std::vector<PendingEvent> pending_;
  std::vector<int32_t> earlyNews_;  // headlines out before the recording began
};
