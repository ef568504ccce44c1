// The files of a recorded day, shared by the recorder and the replay source. Every file is CSV
// (RFC 4180 quoting, UTF-8, a header line); a value that does not exist (QUOTE_NOVALUE) is an
// empty field. Doubles are written with 17 significant digits, so they read back to the bit.
//
//   meta.csv       key,value: format, begin_ms, end_ms, trade_date
//   exchanges.csv  the exchange list
//   spreads.csv    one row per step of each tick-size table
//   symbols.csv    the symbol table (every symbol, recorded or not)
//   groups.csv     groups with their members as space-separated indices
//   baskets.csv    the basket symbols with their members as space-separated indices (-1 a
//                  member the table does not hold); a recording without it has no baskets
//   bars.csv       K-line history before the day (daily and one-minute bars)
//   news.csv       headlines with their bodies; `early` marks those out before the recording
//   updates.csv    the day in order: S rows (each symbol's state when the recording began), Q rows
//                  (one per push, with the whole snapshot) each followed by the T (board-lot) and
//                  O (odd-lot) ticks it carried, E rows (market events), N rows (headlines) and
//                  M rows (quote-server messages, bytes in hex).
//                  The ms column is market time (SimCalendar.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

constexpr int SIM_RECORD_FORMAT = 1;

// Appends a field (with a leading comma unless the line is empty).
void SimCsvText(std::string& line, std::string_view text);
void SimCsvInt(std::string& line, int64_t v);
void SimCsvValue(std::string& line, int32_t v);  // empty for QUOTE_NOVALUE
void SimCsvDouble(std::string& line, double v);

// Reads one record (which may span lines inside quotes) from f; false at the end of the file or
// on a malformed record (*bad set).
bool SimCsvRead(std::FILE* f, std::vector<std::string>& fields, bool* bad);

// Field readers over a record: a cursor that flags a short or malformed record once.
class SimCsvCursor {
 public:
  explicit SimCsvCursor(const std::vector<std::string>& fields, size_t pos = 0) : f_(fields), pos_(pos) {}
  bool Ok() const { return ok_; }
  std::string Text();
  int64_t Int();
  // An integer that must fit T (a field of int32_t, int16_t ...): a value outside T's range
  // flags the record as malformed and reads as 0.
  template <class T>
  T IntOf() {
    const int64_t v = Int();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
      ok_ = false;
      return 0;
    }
    return static_cast<T>(v);
  }
  int32_t Value();  // empty reads as QUOTE_NOVALUE
  double Double();
  char Side();

 private:
  const std::string* Next();
  const std::vector<std::string>& f_;
  size_t pos_;
  bool ok_ = true;
};

void SimWriteSnapshot(std::string& line, const QuoteSnapshot& q);
void SimReadSnapshot(SimCsvCursor& c, QuoteSnapshot& q);
void SimWriteTick(std::string& line, const QuoteTick& t);
void SimReadTick(SimCsvCursor& c, QuoteTick& t);
void SimWriteBar(std::string& line, const QuoteBar& b);
void SimReadBar(SimCsvCursor& c, QuoteBar& b);
void SimWriteSymbol(std::string& line, const QuoteSymbolInfo& s);
void SimReadSymbol(SimCsvCursor& c, QuoteSymbolInfo& s);

extern const char* const SIM_SNAPSHOT_HEADER;
extern const char* const SIM_TICK_HEADER;
extern const char* const SIM_BAR_HEADER;
extern const char* const SIM_SYMBOL_HEADER;
