// The quote server's signals (call-back data service 1): the market's deals watched for the
// built-in strategy alerts of each market, kept per alert id as the day's numbered records and
// sent as blocks of the server's wire format.
//
// The alerts: a big deal ("AL000134" Taiwan, "AL000057" Hong Kong, "AL000064" Shanghai) is a deal
// of at least ten times the symbol's average deal of the day so far; a volume surge ("AL000135",
// "AL000058", "AL000065") a deal of at least three and less than ten times it, its further value
// the average deal (rounded up). A symbol needs ten deals of the day before it fires, and fires
// one alert at most once a minute of the market's clock. Records of the Taiwan OTC stocks are of
// class 25, every other of class 24; each class of an id numbers its records from 1 in time order.
//
// A block: a 53-byte head (NotifyType 0 a new day or 1 data, MarketNo, the alert id without its
// market, TradeDate, RecordClass, DataType 26, RecordSize, FirstIndex, RecordCount) and its
// records (time, price, volume, total volume, side, code, reference price, further value), at
// most 100 a block, little-endian and packed. Thread-safe.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace sim {

class SimSignalFeed {
 public:
  static constexpr int kRecordSize = 58;
  static constexpr int kBlockRecords = 100;

  // The market is not owned and outlives the feed.
  explicit SimSignalFeed(const IQuoteDataSource* market) : market_(market) {}

  // Whether the feed serves an alert symbol id ("AL000134.TW").
  static bool Serves(const std::string& id);
  // An id wanted or no longer; for a wanted id, the blocks of its day so far.
  std::vector<std::string> Subscribe(const std::string& id, bool on);
  // The blocks of an id's day so far (none for an id not wanted).
  std::vector<std::string> DaySoFar(const std::string& id);
  // One look at the market: the blocks of what the wanted ids got since the last look (a new day
  // first sends each wanted id its day's start).
  std::vector<std::string> Scan();
  bool Wanted() const;

 private:
  struct Rec {
    int32_t time = 0, price = 0, volume = 0;
    int64_t total = 0;
    char side = 0;
    std::string code;
    int32_t reference = 0, value2 = 0;
  };
  struct Alert {
    std::vector<Rec> byClass[2];  // classes 24 and 25
  };
  struct Seen {
    int ticks = 0;
    int64_t volume = 0;
    int deals = 0;
    std::map<std::string, int32_t> fired;  // id -> market time it last fired
  };
  std::vector<std::string> Blocks(const std::string& id, int cls, size_t from) const;  // mu_ held
  std::string SunriseBlock(const std::string& id) const;

  const IQuoteDataSource* market_;
  mutable std::mutex mu_;
  int32_t date_ = 0;
  std::set<std::string> wanted_;
  std::map<std::string, Alert> alerts_;  // by alert symbol id
  std::map<int, Seen> seen_;             // by symbol index
};

}  // namespace sim
