// The alert server's sensors: the alert definitions of the catalogue evaluated against a market's
// live quotes. A definition's id names what it watches ("AL000001" a new high of the day,
// "AL000002" a new low, "AL000003" a deal of at least five times the day's average deal) and its
// market the symbols (1 the Taiwan stocks of both exchanges, 7 the Hong Kong stocks). A symbol
// fires a sensor when its quote does it, at most once per five minutes of the market's clock; the
// first look at a symbol (and at each new day) only learns where it stands.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace sim {

// One definition of the catalogue as the sensors read it.
struct SensorDef {
  std::string id, name;
  int watch = 3;  // what it watches (AlertSensors.cpp)
  int market = 0;
};

struct FiredAlert {
  std::string sensor;  // the definition's id
  std::string json;    // the alert record (SensorID, SensorName, Symbol, Time, Price ...)
};

class AlertSensors {
 public:
  // The market is not owned; after Watch(nullptr) returns no look uses the one before.
  void Watch(const IQuoteDataSource* market);
  bool Watching() const;
  // One look at every watched symbol with the catalogue's definitions (its XML text).
  std::vector<FiredAlert> Check(const std::string& catalogue);

 private:
  struct Seen {
    int32_t date = 0;
    int32_t high = QUOTE_NOVALUE, low = QUOTE_NOVALUE;
    int32_t ticks = 0;
    std::map<std::string, int32_t> fired;  // sensor -> market time it last fired
  };
  mutable std::mutex mu_;
  const IQuoteDataSource* market_ = nullptr;
  std::map<std::string, Seen> seen_;  // by symbol id
  // What a look needs of the catalogue and the market, kept between looks.
  std::string catalogue_;
  std::vector<SensorDef> defs_;
  int32_t symbolsDate_ = -1;  // the market day the symbol table was read on
  std::vector<QuoteSymbolInfo> symbols_;
  std::vector<int> watched_;  // the symbols some definition watches
};

}  // namespace sim
