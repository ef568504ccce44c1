/*
 * Turns snapshots, ticks, bars and symbols into CSV lines and back. Writers append one field after
 * another to a caller's line and leave the line end to the caller. On the way back, SimCsvRead
 * splits a record into fields and a cursor hands them out in order, converting each one. Fields
 * are matched by position alone, so header, writer and reader of a record must keep the same
 * order. The cursor methods here only ever clear ok_, so a caller can read a whole record and
 * check once at the end.
 */
#include "sim/market/SimRecordFormat.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>

// The columns follow the order of the calls in SimWriteSnapshot and SimReadSnapshot. No code here
// compares the names, so a column added in one place must be added in all three.
const char* const SIM_SNAPSHOT_HEADER =
    "seq,trade_date,time,state,simulated,reference,upper,lower,open,high,low,last,last_volume,total_volume,"
    "amount,inner,outer,tick_count,"
    "b1,bv1,b2,bv2,b3,bv3,b4,bv4,b5,bv5,a1,av1,a2,av2,a3,av3,a4,av4,a5,av5,"
    "open_interest,settlement,odd_last,odd_volume,odd_tick_count,"
    "ob1,obv1,ob2,obv2,ob3,obv3,ob4,obv4,ob5,obv5,oa1,oav1,oa2,oav2,oa3,oav3,oa4,oav4,oa5,oav5,"
    "advances,declines,unchanged,limit_ups,limit_downs";
const char* const SIM_TICK_HEADER = "time,price,volume,total_volume,bid,ask,side,simulated";
const char* const SIM_BAR_HEADER = "date,time,open,high,low,close,volume,amount,open_interest";
const char* const SIM_SYMBOL_HEADER =
    "index,id,read_id,name,long_name,exch,type,sub_type,decimal_pt,spread_table,lot_size,multiplier,currency,"
    "sub_exchange,industry,underlying,related,strike,expiry,trade_time1,trade_time2,trade_time3,trade_time4,"
    "odd_time1,odd_time2";

namespace {
// The comma goes before each field but the first, which is known by the line being empty. The
// record writers below begin with an integer, so the line is never empty after their first field.
void Sep(std::string& line) {
  if (!line.empty()) line += ',';
}
}  // namespace

void SimCsvText(std::string& line, std::string_view text) {
  Sep(line);
  // Plain text is written as it is. Text with a comma, a quote or a line end is wrapped in quotes
  // with its own quotes doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(text);
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void SimCsvInt(std::string& line, int64_t v) {
  Sep(line);
  line += std::to_string(v);
}

void SimCsvValue(std::string& line, int32_t v) {
  Sep(line);
  // No value is written as an empty field, which keeps it apart from 0 and is what Value turns
  // back into QUOTE_NOVALUE.
  if (v != QUOTE_NOVALUE) line += std::to_string(v);
}

void SimCsvDouble(std::string& line, double v) {
  Sep(line);
  char buf[40];
  // Seventeen significant digits are enough for a double to read back as exactly the same number.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  line += buf;
}

// Reads one record, which can span several lines because a quoted field may contain line ends.
// False with bad unset means the end of the file; false with bad set means the file ended inside a
// quoted field. A blank line is a record with one empty field, and a last line without a line end
// still counts.
bool SimCsvRead(std::FILE* f, std::vector<std::string>& fields, bool* bad) {
  fields.clear();
  *bad = false;
  int c = std::fgetc(f);
  if (c == EOF) return false;
  std::string field;
  bool quoted = false, any = false;
  for (;; c = std::fgetc(f)) {
    if (c == EOF) {
      if (quoted) {
        *bad = true;
        return false;
      }
      break;
    }
    any = true;
    if (quoted) {
      if (c == '"') {
        // A quote inside a quoted field needs the next character to decide: a second quote stands
        // for one literal quote, while anything else means the field is closed. That character has
        // already been taken from the file, so it is handed on to the unquoted handling below.
        const int n = std::fgetc(f);
        if (n == '"') {
          field += '"';
          continue;
        }
        quoted = false;
        if (n == EOF) break;
        c = n;
      } else {
        field += static_cast<char>(c);
        continue;
      }
    }
    // A quote opens a quoted field only at its start; later in an unquoted field it is an ordinary
    // character.
    if (c == '"' && field.empty()) {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      // A moved-from string has unspecified content, and the next field must start empty for the
      // quote test above to work.
      field.clear();
    } else if (c == '\n') {
      break;
    } else if (c != '\r') {
      field += static_cast<char>(c);
    }
  }
  if (!any) return false;
  fields.push_back(std::move(field));
  return true;
}

// The pointer refers to the cursor's own field. Asking beyond the last one clears ok_ and gives
// null, so a record that is too short is noticed by whichever method runs out.
const std::string* SimCsvCursor::Next() {
  if (pos_ >= f_.size()) {
    ok_ = false;
    return nullptr;
  }
  return &f_[pos_++];
}

std::string SimCsvCursor::Text() {
  const std::string* s = Next();
  return s ? *s : std::string();
}

int64_t SimCsvCursor::Int() {
  const std::string* s = Next();
  // An empty field is an error here, unlike in Value, because SimCsvInt always writes digits.
  if (!s || s->empty()) {
    ok_ = false;
    return 0;
  }
  char* end = nullptr;
  // strtoll sets errno on overflow but does not reset it on success, so an older error would
  // otherwise be taken for a failure of this number.
  errno = 0;
  const long long v = std::strtoll(s->c_str(), &end, 10);
  // The end pointer must have reached the end of the text: "12x" returns 12 but clears ok_.
  if (errno || *end) ok_ = false;
  return v;
}

int32_t SimCsvCursor::Value() {
  const std::string* s = Next();
  if (!s) return QUOTE_NOVALUE;
  // An empty field is a proper "no value" and leaves ok_ alone; only a missing field, handled
  // above, counts as an error.
  if (s->empty()) return QUOTE_NOVALUE;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s->c_str(), &end, 10);
  // The number is parsed in 64 bits and then checked, so 2147483648 is refused instead of wrapping
  // to a negative number.
  if (errno || *end || v < INT32_MIN || v > INT32_MAX) {
    ok_ = false;
    return QUOTE_NOVALUE;
  }
  return static_cast<int32_t>(v);
}

double SimCsvCursor::Double() {
  const std::string* s = Next();
  if (!s || s->empty()) {
    ok_ = false;
    return 0;
  }
  char* end = nullptr;
  const double v = std::strtod(s->c_str(), &end);
  if (*end) ok_ = false;
  return v;
}

char SimCsvCursor::Side() {
  const std::string* s = Next();
  // An empty field means no side, matching what SimWriteTick writes for QUOTE_SIDE_NONE. A text
  // other than "1" or "2" clears ok_.
  if (!s || s->empty()) return QUOTE_SIDE_NONE;
  if (*s == "1") return QUOTE_SIDE_BID;
  if (*s == "2") return QUOTE_SIDE_ASK;
  ok_ = false;
  return QUOTE_SIDE_NONE;
}

namespace {
void WriteLevels(std::string& line, const QuoteBookLevel* levels) {
  // A side always takes ten fields, price then volume for each of five levels, even when levels
  // are empty. The columns after it depend on that.
  for (int k = 0; k < 5; ++k) {
    SimCsvValue(line, levels[k].price);
    SimCsvValue(line, levels[k].volume);
  }
}
void ReadLevels(SimCsvCursor& c, QuoteBookLevel* levels) {
  for (int k = 0; k < 5; ++k) {
    levels[k].price = c.Value();
    levels[k].volume = c.Value();
  }
}
}  // namespace

void SimWriteSnapshot(std::string& line, const QuoteSnapshot& q) {
  SimCsvInt(line, q.seq);
  SimCsvInt(line, q.tradeDate);
  SimCsvInt(line, q.time);
  SimCsvInt(line, q.state);
  SimCsvInt(line, q.simulated ? 1 : 0);
  for (int32_t v : {q.reference, q.upperLimit, q.lowerLimit, q.open, q.high, q.low, q.last, q.lastVolume})
    SimCsvValue(line, v);
  SimCsvInt(line, q.totalVolume);
  SimCsvDouble(line, q.amount);
  SimCsvInt(line, q.innerVolume);
  SimCsvInt(line, q.outerVolume);
  SimCsvInt(line, q.tickCount);
  WriteLevels(line, q.bids);
  WriteLevels(line, q.asks);
  SimCsvValue(line, q.openInterest);
  SimCsvValue(line, q.settlement);
  SimCsvValue(line, q.oddLast);
  SimCsvInt(line, q.oddVolume);
  SimCsvInt(line, q.oddTickCount);
  WriteLevels(line, q.oddBids);
  WriteLevels(line, q.oddAsks);
  for (int32_t v : {q.advances, q.declines, q.unchanged, q.limitUps, q.limitDowns}) SimCsvValue(line, v);
}

void SimReadSnapshot(SimCsvCursor& c, QuoteSnapshot& q) {
  // Starts from defaults so that nothing of an earlier record remains. After a failed read the
  // object is still partly filled, so its content counts only if the cursor is still ok.
  q = QuoteSnapshot{};
  q.seq = c.IntOf<uint32_t>();
  q.tradeDate = c.IntOf<int32_t>();
  q.time = c.IntOf<int32_t>();
  q.state = c.IntOf<int8_t>();
  q.simulated = c.Int() != 0;
  for (int32_t* v : {&q.reference, &q.upperLimit, &q.lowerLimit, &q.open, &q.high, &q.low, &q.last, &q.lastVolume})
    *v = c.Value();
  q.totalVolume = c.Int();
  q.amount = c.Double();
  q.innerVolume = c.Int();
  q.outerVolume = c.Int();
  q.tickCount = c.IntOf<int32_t>();
  ReadLevels(c, q.bids);
  ReadLevels(c, q.asks);
  q.openInterest = c.Value();
  q.settlement = c.Value();
  q.oddLast = c.Value();
  q.oddVolume = c.Int();
  q.oddTickCount = c.IntOf<int32_t>();
  ReadLevels(c, q.oddBids);
  ReadLevels(c, q.oddAsks);
  for (int32_t* v : {&q.advances, &q.declines, &q.unchanged, &q.limitUps, &q.limitDowns}) *v = c.Value();
  // Book volumes of empty levels are 0, not "no value".
  for (QuoteBookLevel* side : {q.bids, q.asks, q.oddBids, q.oddAsks})
    for (int k = 0; k < 5; ++k)
      if (side[k].volume == QUOTE_NOVALUE) side[k].volume = 0;
  // An empty last volume also reads as 0, so a QUOTE_NOVALUE written there does not come back as
  // one.
  if (q.lastVolume == QUOTE_NOVALUE) q.lastVolume = 0;
}

void SimWriteTick(std::string& line, const QuoteTick& t) {
  SimCsvInt(line, t.time);
  SimCsvValue(line, t.price);
  SimCsvInt(line, t.volume);
  SimCsvInt(line, t.totalVolume);
  SimCsvValue(line, t.bid);
  SimCsvValue(line, t.ask);
  // The side is a single character without a terminator, so it is passed as a view of length one
  // into the tick itself.
  SimCsvText(line, t.side == QUOTE_SIDE_NONE ? std::string_view() : std::string_view(&t.side, 1));
  SimCsvInt(line, t.simulated ? 1 : 0);
}

void SimReadTick(SimCsvCursor& c, QuoteTick& t) {
  t = QuoteTick{};
  t.time = c.IntOf<int32_t>();
  t.price = c.Value();
  t.volume = c.IntOf<int32_t>();
  t.totalVolume = c.Int();
  t.bid = c.Value();
  t.ask = c.Value();
  t.side = c.Side();
  t.simulated = c.Int() != 0;
}

void SimWriteBar(std::string& line, const QuoteBar& b) {
  SimCsvInt(line, b.date);
  SimCsvInt(line, b.time);
  for (int32_t v : {b.open, b.high, b.low, b.close}) SimCsvValue(line, v);
  // Volume and amount of a bar are doubles and must always be present, whereas prices and open
  // interest may be empty.
  SimCsvDouble(line, b.volume);
  SimCsvDouble(line, b.amount);
  SimCsvValue(line, b.openInterest);
}

void SimReadBar(SimCsvCursor& c, QuoteBar& b) {
  b = QuoteBar{};
  b.date = c.IntOf<int32_t>();
  b.time = c.IntOf<int32_t>();
  for (int32_t* v : {&b.open, &b.high, &b.low, &b.close}) *v = c.Value();
  b.volume = c.Double();
  b.amount = c.Double();
  b.openInterest = c.Value();
}

void SimWriteSymbol(std::string& line, const QuoteSymbolInfo& s) {
  SimCsvInt(line, s.index);
  // Names and ids go through the quoting writer, so a comma or quote in them does not shift the
  // columns that follow.
  for (const std::string* t : {&s.id, &s.readId, &s.name, &s.longName}) SimCsvText(line, *t);
  SimCsvInt(line, s.exchId);
  SimCsvInt(line, s.symbolType);
  SimCsvInt(line, s.subType);
  SimCsvInt(line, s.decimalPt);
  SimCsvInt(line, s.spreadTable);
  SimCsvInt(line, s.lotSize);
  SimCsvDouble(line, s.multiplier);
  for (const std::string* t : {&s.currency, &s.subExchange, &s.industry, &s.underlyingId, &s.relatedId})
    SimCsvText(line, *t);
  SimCsvValue(line, s.strike);
  SimCsvInt(line, s.expiry);
  // These loops write as many fields as the arrays hold, so a change of either array's size must
  // be matched by the trade_time and odd_time columns of the header.
  for (int32_t v : s.tradeTime) SimCsvInt(line, v);
  for (int32_t v : s.oddTradeTime) SimCsvInt(line, v);
}

void SimReadSymbol(SimCsvCursor& c, QuoteSymbolInfo& s) {
  s = QuoteSymbolInfo{};
  s.index = c.IntOf<int>();
  for (std::string* t : {&s.id, &s.readId, &s.name, &s.longName}) *t = c.Text();
  s.exchId = c.IntOf<int16_t>();
  s.symbolType = c.IntOf<int>();
  s.subType = c.IntOf<int>();
  s.decimalPt = c.IntOf<int>();
  s.spreadTable = c.IntOf<int>();
  s.lotSize = c.IntOf<int32_t>();
  s.multiplier = c.Double();
  for (std::string* t : {&s.currency, &s.subExchange, &s.industry, &s.underlyingId, &s.relatedId}) *t = c.Text();
  // The strike may be empty and then means no value; the expiry beside it is written as a plain
  // integer.
  s.strike = c.Value();
  s.expiry = c.IntOf<int32_t>();
  for (int32_t& v : s.tradeTime) v = c.IntOf<int32_t>();
  for (int32_t& v : s.oddTradeTime) v = c.IntOf<int32_t>();
}
