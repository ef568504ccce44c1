/*
 * Plays a recorded day back as a data source. Open loads the tables and the opening state, then
 * AdvanceTo, called directly or by the pump thread, applies the rows of updates.csv up to a given
 * time and pushes them to the sink. Rows pass one at a time through row_, and haveRow_ keeps one
 * that is read but not yet due. Tables do not change after loading and are read without a lock;
 * mutex_ guards the sink, the subscriptions and the state played so far. Once a bad row sets
 * damaged_, no further row is read.
 */
#include "sim/market/SimReplay.h"

#include <algorithm>
#include <filesystem>

#include "sim/market/SimBars.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimRecordFormat.h"

namespace {

// Closes the file on each way out of ReadAll, early returns included.
struct File {
  std::FILE* f = nullptr;
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
};

// Reads every record after the header; false when the file is missing or a record is damaged.
// Space-separated indices, each accepted by valid; false on a malformed or refused one.
template <typename Valid>
bool ReadIndices(const std::string& text, Valid valid, std::vector<int>& out) {
  // Each piece is wrapped as a record of one field so that SimCsvCursor does the number checking.
  // "5 12" yields 5 and then 12; an empty text yields no indices and succeeds.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> one{text.substr(pos, end - pos)};
    SimCsvCursor m(one);
    const int64_t v = m.Int();
    // The value is narrowed to int below, so valid must refuse what an int cannot hold.
    if (!m.Ok() || !valid(v)) return false;
    out.push_back(static_cast<int>(v));
    pos = end + 1;
  }
  return true;
}

// Skips the header and hands each record to fn, which returns false to refuse it. Errors count
// records rather than text lines, with the header as 1, so the first data record is number 2.
template <typename Fn>
bool ReadAll(const std::string& dir, const char* name, std::string* error, Fn fn) {
  File file((std::filesystem::path(dir) / name).string());
  if (!file.f) {
    *error = std::string("cannot open ") + name;
    return false;
  }
  std::vector<std::string> fields;
  bool bad = false;
  size_t line = 1;
  if (!SimCsvRead(file.f, fields, &bad)) {
    *error = std::string(name) + ": no header";
    return false;
  }
  while (SimCsvRead(file.f, fields, &bad)) {
    ++line;
    if (!fn(fields)) {
      *error = std::string(name) + ": bad record " + std::to_string(line);
      return false;
    }
  }
  if (bad) {
    *error = std::string(name) + ": bad record " + std::to_string(line + 1);
    return false;
  }
  return true;
}

// The trading sessions of a symbol as a schedule whose axis segments are its sessions: enough
// for the minute bars, which close on whole minutes from each session's start.
SimScheduleDef SessionsOf(const QuoteSymbolInfo& s) {
  SimScheduleDef d;
  for (int32_t packed : s.tradeTime) {
    // Entries of zero or less are skipped, and at most four sessions are taken.
    if (packed <= 0 || d.count >= 4) continue;
    // A session is packed as HHMMHHMM: 9301200 runs from 930 to 1200, or 34200 to 43200 seconds.
    // 17150300 ends at 10800, before its start of 62100, so its end becomes 97200.
    const int32_t from = packed / 10000, to = packed % 10000;
    SimSegment& g = d.segs[d.count++];
    g.start = from / 100 * 3600 + from % 100 * 60;
    g.end = to / 100 * 3600 + to % 100 * 60;
    if (g.end <= g.start) g.end += 86400;  // a night session ends the next morning
    g.mode = SIM_SEG_CONT;
    g.onAxis = true;
  }
  if (d.count > 0) d.closeTime = d.segs[d.count - 1].end;
  return d;
}

// Gives 1 for n of zero; Load admits only 0 to 9 decimal places.
double Pow10(int n) {
  double f = 1;
  for (int i = 0; i < n; ++i) f *= 10;
  return f;
}

}  // namespace

// Returns null with the reason in error, which may be null itself. The clock may be null too:
// Start then refuses, and the caller drives the replay through AdvanceTo.
std::unique_ptr<SimReplay> SimReplay::Open(const std::string& dir, ISimClock* clock, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  std::unique_ptr<SimReplay> r(new SimReplay());
  r->clock_ = clock;
  if (!r->Load(dir, error)) return nullptr;
  return r;
}

SimReplay::~SimReplay() {
  // The pump thread reads from updates_, so it has to end before the file is closed.
  pump_.Stop();  // the sink is not told: it may be gone already
  if (updates_) std::fclose(updates_);
}

// The files are read in an order that matters: symbols.csv comes before those that refer to
// symbols, because their indices are checked against table_.
bool SimReplay::Load(const std::string& dir, std::string* error) {
  int format = 0;
  // Stays at this value when meta.csv has no end_ms, as in a recording that End never completed;
  // the range check below lets it through.
  endMs_ = INT64_MAX;
  if (!ReadAll(dir, "meta.csv", error, [&](const std::vector<std::string>& f) {
        if (f.size() != 2) return false;
        SimCsvCursor c(f, 1);
        const int64_t v = c.Int();
        if (f[0] == "format") format = v == SIM_RECORD_FORMAT ? SIM_RECORD_FORMAT : 0;
        if (f[0] == "begin_ms") beginMs_ = v;
        if (f[0] == "end_ms") endMs_ = v;
        return c.Ok();
      }))
    return false;
  if (format != SIM_RECORD_FORMAT) {
    *error = "meta.csv: unknown format";
    return false;
  }
  // The day's moments lie on the calendar the market keeps (years 1900 to 2999): a damaged
  // time would be a date no int holds.
  const int64_t first = SimMsFromDate(19000101, 0), last = SimMsFromDate(29991231, 86399);
  if (beginMs_ < first || beginMs_ > last || endMs_ < beginMs_ || (endMs_ > last && endMs_ != INT64_MAX)) {
    *error = "meta.csv: begin_ms or end_ms outside the calendar";
    return false;
  }
  if (!ReadAll(dir, "exchanges.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        QuoteExchangeInfo e;
        e.id = c.IntOf<int16_t>();
        e.code = c.Text();
        e.name = c.Text();
        exchanges_.push_back(e);
        return c.Ok();
      }))
    return false;
  if (!ReadAll(dir, "spreads.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        const int64_t table = c.Int();
        const int dp = c.IntOf<int>();
        QuoteSpreadStep s;
        s.below = c.IntOf<int32_t>();
        s.tick = c.IntOf<int32_t>();
        // A table number may name a table already begun or the next one: with tables 0 and 1 read,
        // 2 is accepted and 3 is refused.
        if (!c.Ok() || table < 0 || table > static_cast<int64_t>(spreads_.size()) || s.tick <= 0) return false;
        // The decimal places come from the first row of a table; later rows only add steps.
        if (table == static_cast<int64_t>(spreads_.size())) spreads_.emplace_back().decimalPt = dp;
        spreads_[static_cast<size_t>(table)].steps.push_back(s);
        return true;
      }))
    return false;
  if (!ReadAll(dir, "symbols.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        QuoteSymbolInfo s;
        SimReadSymbol(c, s);
        // Indices are positions: a table out of order is not this format.
        if (!c.Ok() || s.index != static_cast<int>(table_.size()) || s.decimalPt < 0 || s.decimalPt > 9) return false;
        table_.push_back(std::move(s));
        return true;
      }))
    return false;
  // symbols_ runs parallel to table_ and keeps this size from here on, so its bounds can be
  // checked without the lock.
  symbols_.resize(table_.size());
  for (size_t i = 0; i < table_.size(); ++i) {
    symbols_[i].sessions = SessionsOf(table_[i]);
    // A multiplier of 50 with 3 decimal places gives 50 / 1000 = 0.05 per unit of the integer
    // price.
    symbols_[i].perPoint = table_[i].multiplier / Pow10(table_[i].decimalPt);
  }
  const auto validSym = [&](int64_t sym) { return sym >= 0 && sym < static_cast<int64_t>(table_.size()); };
  if (!ReadAll(dir, "groups.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        QuoteGroupInfo g;
        g.type = c.IntOf<int>();
        g.id = c.Text();
        g.name = c.Text();
        if (!ReadIndices(c.Text(), validSym, g.members)) return false;
        groups_.push_back(std::move(g));
        return c.Ok();
      }))
    return false;
  // Recordings made before the market kept baskets have none.
  if (std::filesystem::exists(std::filesystem::path(dir) / "baskets.csv") &&
      !ReadAll(dir, "baskets.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        const int64_t sym = c.Int();
        std::vector<int> members;
        // A member the table does not hold is -1.
        if (!validSym(sym) || !ReadIndices(c.Text(), [&](int64_t m) { return m == -1 || validSym(m); }, members))
          return false;
        baskets_[static_cast<int>(sym)] = std::move(members);
        return c.Ok();
      }))
    return false;
  if (!ReadAll(dir, "bars.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        const int64_t sym = c.Int();
        const int64_t freq = c.Int();
        QuoteBar b;
        SimReadBar(c, b);
        if (!c.Ok() || !validSym(sym)) return false;
        // Daily and one-minute bars are the two kinds stored; GetHistory derives weekly and
        // monthly bars from the daily ones.
        if (freq == QUOTE_FREQ_DAY) symbols_[static_cast<size_t>(sym)].days.push_back(b);
        else if (freq == QUOTE_FREQ_MIN1) symbols_[static_cast<size_t>(sym)].minutes.push_back(b);
        else return false;
        return true;
      }))
    return false;
  if (!ReadAll(dir, "news.csv", error, [&](const std::vector<std::string>& f) {
        SimCsvCursor c(f);
        News n;
        n.head.id = c.IntOf<int32_t>();
        n.head.date = c.IntOf<int32_t>();
        n.head.time = c.IntOf<int32_t>();
        n.head.provider = c.Text();
        n.head.category = c.Text();
        n.head.title = c.Text();
        n.head.symbols = c.Text();
        // Early headlines are visible at once; the others wait for their N row.
        n.out = c.Int() != 0;
        n.body = c.Text();
        if (!c.Ok()) return false;
        newsById_[n.head.id] = news_.size();
        news_.push_back(std::move(n));
        return true;
      }))
    return false;
  // GetNews relies on id order. Sorting moves the entries, so the index from id to position is
  // rebuilt afterwards.
  std::sort(news_.begin(), news_.end(), [](const News& a, const News& b) { return a.head.id < b.head.id; });
  newsById_.clear();
  for (size_t i = 0; i < news_.size(); ++i) newsById_[news_[i].head.id] = i;

  updates_ = std::fopen((std::filesystem::path(dir) / "updates.csv").string().c_str(), "rb");
  bool bad = false;
  // This read consumes the header. The file then stays open, since the updates are read while
  // playing and not loaded up front.
  if (!updates_ || !SimCsvRead(updates_, row_, &bad)) {
    *error = "cannot open updates.csv";
    return false;
  }
  // The state when the recording began: the leading S rows and their ticks.
  playedMs_ = beginMs_;
  while (ReadRow()) {
    if (row_[0] == "S") {
      SimCsvCursor c(row_, 2);
      const int64_t sym = c.Int();
      QuoteSnapshot q;
      SimReadSnapshot(c, q);
      if (!c.Ok() || !validSym(sym)) {
        damaged_ = true;
        break;
      }
      symbols_[static_cast<size_t>(sym)].snap = q;
    } else if (row_[0] == "T" || row_[0] == "O") {
      if (!ApplyTick(row_, row_[0] == "O")) break;
    } else {
      break;  // the first update: played by AdvanceTo
    }
    // Reached only for a row that has been used. The break on the first update skips it, so
    // haveRow_ stays set and AdvanceTo starts with that row.
    haveRow_ = false;
  }
  // ReadRow and ApplyTick set damaged_ as well, so this also catches a record that ended the loop
  // early.
  if (damaged_) {
    *error = "updates.csv: bad record";
    return false;
  }
  return true;
}

// Leaves the next row in row_ and returns true again for the same row until the caller clears
// haveRow_. False means the end of the file or damage; damaged_ tells them apart.
bool SimReplay::ReadRow() {
  if (haveRow_) return true;
  if (damaged_ || !updates_) return false;
  bool bad = false;
  if (!SimCsvRead(updates_, row_, &bad)) {
    damaged_ = bad;
    return false;
  }
  // The shortest row is N, with its kind, time and id.
  if (row_.size() < 3) {
    damaged_ = true;
    return false;
  }
  haveRow_ = true;
  return true;
}

// Adds the tick to its series and sets damaged_ if it does not fit. Clearing haveRow_ is left to
// the caller, and the sink is not told.
bool SimReplay::ApplyTick(const std::vector<std::string>& row, bool odd) {
  SimCsvCursor c(row, 2);
  const int64_t sym = c.Int();
  const int64_t index = c.Int();
  QuoteTick t;
  SimReadTick(c, t);
  if (!c.Ok() || sym < 0 || sym >= static_cast<int64_t>(symbols_.size())) {
    damaged_ = true;
    return false;
  }
  std::vector<QuoteTick>& series = odd ? symbols_[static_cast<size_t>(sym)].oddTicks : symbols_[static_cast<size_t>(sym)].ticks;
  // A series only grows, one entry after the other.
  if (index != static_cast<int64_t>(series.size())) {
    damaged_ = true;
    return false;
  }
  series.push_back(t);
  return true;
}

bool SimReplay::Start(int intervalMs) {
  if (!clock_) return false;
  {
    // The sink hears that the source is live from the source's own thread, at its first pump.
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_) return false;
    // Set before the pump starts, because its first run may come before Start returns. If the pump
    // fails to start, both flags are taken back.
    running_ = statusPending_ = true;
  }
  if (pump_.Start([this] { Pump(); }, intervalMs)) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = statusPending_ = false;
  return false;
}

void SimReplay::Stop() {
  // Stopped before the lock is taken, since a pump in progress needs the same lock to finish.
  pump_.Stop();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_) return;
  running_ = statusPending_ = false;
  if (sink_) sink_->OnMarketEvent(QUOTE_EVENT_STATUS, 0, 0);
}

void SimReplay::Pump() {
  if (clock_) AdvanceTo(clock_->NowMs());
}

// Plays the rows due up to ms and returns false once the recording is found damaged. Callbacks run
// with mutex_ held, and std::mutex is not recursive, so a sink must not call the locking methods
// from inside a callback.
bool SimReplay::AdvanceTo(int64_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (statusPending_ && sink_) sink_->OnMarketEvent(QUOTE_EVENT_STATUS, 0, 1);
  // Cleared even when there is no sink; SetSink raises it again for a sink that arrives while the
  // source is running.
  statusPending_ = false;
  while (ReadRow()) {
    SimCsvCursor head(row_, 1);
    const int64_t at = head.Int();
    if (!head.Ok()) {
      damaged_ = true;
      break;
    }
    // haveRow_ is still set here, so a row that is not yet due is the first one the next call
    // sees.
    if (at > ms) break;
    haveRow_ = false;
    // This refers into row_, which the Q branch overwrites as it reads the ticks, so kind must not
    // be used after that.
    const std::string& kind = row_[0];
    if (kind == "Q") {
      SimCsvCursor c(row_, 2);
      const int64_t sym = c.Int();
      const uint32_t parts = c.IntOf<uint32_t>();
      const int firstTick = c.IntOf<int>(), tickCount = c.IntOf<int>();
      const int firstOdd = c.IntOf<int>(), oddCount = c.IntOf<int>();
      // Read into a local, so the symbol keeps its old snapshot unless the ticks of the push also
      // prove sound.
      QuoteSnapshot q;
      SimReadSnapshot(c, q);
      if (!c.Ok() || sym < 0 || sym >= static_cast<int64_t>(symbols_.size()) || tickCount < 0 || oddCount < 0) {
        damaged_ = true;
        break;
      }
      Symbol& s = symbols_[static_cast<size_t>(sym)];
      // The ticks the push carried follow it.
      for (int64_t i = 0; i < static_cast<int64_t>(tickCount) + oddCount && !damaged_; ++i) {
        if (!ReadRow() || (row_[0] != "T" && row_[0] != "O")) {
          damaged_ = true;
          break;
        }
        haveRow_ = false;
        ApplyTick(row_, row_[0] == "O");
      }
      if (damaged_) break;
      // The push names the entries it carried: they must be the ones just read.
      if (tickCount > 0 && static_cast<int64_t>(firstTick) + tickCount != static_cast<int64_t>(s.ticks.size()))
        damaged_ = true;
      if (oddCount > 0 && static_cast<int64_t>(firstOdd) + oddCount != static_cast<int64_t>(s.oddTicks.size()))
        damaged_ = true;
      if (damaged_) break;
      // The snapshot is kept for symbols without a subscription too, so GetSnapshot follows the
      // day for them; only the push depends on subscribed.
      s.snap = q;
      if (sink_ && s.subscribed) {
        QuoteChange change;
        change.sym = static_cast<int>(sym);
        change.parts = parts;
        change.snapshot = &s.snap;
        if (tickCount > 0) {
          // This points into the vector, which may move when the series next grows, so the sink
          // must copy what it wants to keep.
          change.ticks = &s.ticks[static_cast<size_t>(firstTick)];
          change.firstTick = firstTick;
          change.tickCount = tickCount;
        }
        if (oddCount > 0) {
          change.oddTicks = &s.oddTicks[static_cast<size_t>(firstOdd)];
          change.firstOddTick = firstOdd;
          change.oddTickCount = oddCount;
        }
        sink_->OnQuoteChange(change);
      }
    } else if (kind == "E") {
      SimCsvCursor c(row_, 2);
      const int event = c.IntOf<int>();
      const int exch = c.IntOf<int>();
      const int32_t value = c.IntOf<int32_t>();
      if (!c.Ok()) {
        damaged_ = true;
        break;
      }
      // Market events, headlines and messages go to the sink whatever is subscribed.
      if (sink_) sink_->OnMarketEvent(event, exch, value);
    } else if (kind == "N") {
      SimCsvCursor c(row_, 2);
      const int32_t id = c.IntOf<int32_t>();
      auto it = newsById_.find(id);
      if (!c.Ok() || it == newsById_.end()) {
        damaged_ = true;
        break;
      }
      // From here on GetNews and GetNewsDetail give out this headline.
      news_[it->second].out = true;
      if (sink_) sink_->OnNews(news_[it->second].head);
    } else if (kind == "M") {
      SimCsvCursor c(row_, 2);
      const int event = c.IntOf<int>();
      const std::string hex = c.Text();
      // Each byte takes two digits, so an odd length means damage.
      if (!c.Ok() || hex.size() % 2) {
        damaged_ = true;
        break;
      }
      std::vector<unsigned char> bytes(hex.size() / 2);
      for (size_t i = 0; i < bytes.size() && !damaged_; ++i) {
        const auto nibble = [&](char ch) {
          if (ch >= '0' && ch <= '9') return ch - '0';
          if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
          damaged_ = true;
          return 0;
        };
        // The high digit comes first: "4f" gives 4 << 4 | 15 = 79. Only lower-case digits are
        // accepted, as the recorder writes them.
        bytes[i] = static_cast<unsigned char>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
      }
      if (damaged_) break;
      // The bytes live only until the callback returns. For an empty message the length is 0 and
      // the pointer may be null.
      if (sink_) sink_->OnMessageEvent(event, bytes.data(), static_cast<int>(bytes.size()));
    } else if (kind == "T" || kind == "O") {
      // A tick row that no Q row claimed joins its series without a push.
      if (!ApplyTick(row_, kind == "O")) break;
    } else {
      damaged_ = true;
      break;
    }
  }
  // The replay's time never goes back and does not pass the end of the recording: with an end at
  // 16:00, advancing to 16:10 leaves it at 16:00.
  playedMs_ = std::max(playedMs_, std::min(ms, endMs_));
  return !damaged_;
}

void SimReplay::SetSink(IQuoteDataSink* sink) {
  // Pushes run under the lock, so once this returns no callback is running.
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = sink;
  if (sink && running_) statusPending_ = true;
}

// Reports the time played so far, not the reading of clock_, so it agrees with the snapshots and
// ticks the other getters return.
void SimReplay::GetClock(int32_t* date, int32_t* seconds) const {
  std::lock_guard<std::mutex> lock(mutex_);
  SimDateTimeOfMs(playedMs_, date, seconds);
}

void SimReplay::GetExchanges(std::vector<QuoteExchangeInfo>& out) const { out = exchanges_; }
void SimReplay::GetSpreadTables(std::vector<QuoteSpreadTable>& out) const { out = spreads_; }
void SimReplay::GetSymbols(std::vector<QuoteSymbolInfo>& out) const { out = table_; }
void SimReplay::GetGroups(std::vector<QuoteGroupInfo>& out) const { out = groups_; }

bool SimReplay::GetBasket(int sym, std::vector<int>& out) const { return QuoteBasketOf(baskets_, sym, out); }

// Subscriptions are not counted: one call with on false ends them, however many turned it on. The
// change applies from the next Q row played.
void SimReplay::Subscribe(int sym, bool on) {
  if (sym < 0 || sym >= static_cast<int>(symbols_.size())) return;
  std::lock_guard<std::mutex> lock(mutex_);
  symbols_[static_cast<size_t>(sym)].subscribed = on;
}

bool SimReplay::GetSnapshot(int sym, QuoteSnapshot& out) const {
  if (sym < 0 || sym >= static_cast<int>(symbols_.size())) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  out = symbols_[static_cast<size_t>(sym)].snap;
  return true;
}

namespace {
// Appends the ticks from the given index on and returns the length of the whole series, not the
// number copied. For 43 ticks and from 40 it adds three and returns 43, which serves as the next
// from. A negative from counts as 0.
int CopyFrom(const std::vector<QuoteTick>& ticks, int from, std::vector<QuoteTick>& out) {
  const size_t start = static_cast<size_t>(std::max(0, from));
  if (start < ticks.size()) out.insert(out.end(), ticks.begin() + static_cast<std::ptrdiff_t>(start), ticks.end());
  return static_cast<int>(ticks.size());
}
}  // namespace

int SimReplay::GetTicks(int sym, int from, std::vector<QuoteTick>& out) const {
  // -1 marks an unknown symbol, while 0 is a known one without ticks.
  if (sym < 0 || sym >= static_cast<int>(symbols_.size())) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyFrom(symbols_[static_cast<size_t>(sym)].ticks, from, out);
}

int SimReplay::GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const {
  if (sym < 0 || sym >= static_cast<int>(symbols_.size())) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyFrom(symbols_[static_cast<size_t>(sym)].oddTicks, from, out);
}

// Bars for the recorded day are given out only once the symbol is closed and has at least one
// tick.
bool SimReplay::Closed(const Symbol& s) const { return s.snap.state == QUOTE_STATE_CLOSED && !s.ticks.empty(); }

bool SimReplay::GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const {
  if (sym < 0 || sym >= static_cast<int>(symbols_.size())) return false;
  if (freq != QUOTE_FREQ_MIN1 && freq != QUOTE_FREQ_DAY && freq != QUOTE_FREQ_WEEK && freq != QUOTE_FREQ_MONTH)
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const Symbol& s = symbols_[static_cast<size_t>(sym)];
  out.clear();
  // An endDate of zero or less sets no limit; otherwise the recorded day is left out when it falls
  // after endDate.
  const bool withToday = Closed(s) && (endDate <= 0 || endDate >= s.snap.tradeDate);
  if (freq == QUOTE_FREQ_MIN1) {
    out = s.minutes;
    if (withToday)
      SimMinuteBarsFromTicks(s.sessions, s.snap.tradeDate, s.ticks.data(), static_cast<int>(s.ticks.size()),
                             s.perPoint, out);
  } else {
    // Works on a copy, because the bar of the day is added for this answer only and must not pile
    // up in s.days.
    std::vector<QuoteBar> days = s.days;
    QuoteBar bar;
    if (withToday && SimDayBarFromTicks(s.snap, s.ticks.data(), static_cast<int>(s.ticks.size()), bar))
      days.push_back(bar);
    // Weeks and months are built after that bar is added, so they include the recorded day.
    if (freq == QUOTE_FREQ_DAY) out = std::move(days);
    else SimAggregateBars(days, freq, out);
  }
  // Selection comes last so that it works on bars of the requested frequency, not on the days they
  // were built from.
  SimSelectBars(out, endDate, count);
  return true;
}

// Appends to out without clearing it, in rising id order, and passes over headlines whose N row
// has not been played.
void SimReplay::GetNews(int32_t afterId, std::vector<QuoteNews>& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const News& n : news_)
    if (n.out && n.head.id > afterId) out.push_back(n.head);
}

bool SimReplay::GetNewsDetail(int32_t id, std::string& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = newsById_.find(id);
  // A headline that is not out yet is treated like an unknown id, so its body cannot be read ahead
  // of time.
  if (it == newsById_.end() || !news_[it->second].out) return false;
  out = news_[it->second].body;
  return true;
}
