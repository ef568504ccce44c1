/*
 * Saves a day of a data source as CSV files. Begin writes the tables, the history and the state at
 * that moment, the sink callbacks append rows to updates.csv as pushes arrive, and End adds the
 * headlines and the end time. Callbacks hand the data to the forward sink before writing it, so
 * the forward still hears of it after the recording has stopped. lastMs_ holds the time of the
 * latest row and keeps the ms column from going back. Rows are built in the shared buffer line_,
 * so each must be written before the next is begun.
 */
#include "sim/market/SimRecorder.h"

#include <filesystem>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimRecordFormat.h"

namespace {

std::FILE* Create(const std::string& dir, const char* name, const char* header) {
  std::FILE* f = std::fopen((std::filesystem::path(dir) / name).c_str(), "wb");
  if (f) std::fprintf(f, "%s\n", header);
  return f;
}

}  // namespace

// An open recording is ended here through source_, so the source must outlive the recorder unless
// End has already run.
SimRecorder::~SimRecorder() {
  if (source_) End();
}

// A null f counts as a failed write, so callers can pass on the result of Create untested. failed_
// stays set until the next Begin; writing goes on, and Begin or End reports the failure.
void SimRecorder::WriteLine(std::FILE* f, const std::string& line) {
  if (!f || std::fwrite(line.data(), 1, line.size(), f) != line.size() || std::fputc('\n', f) == EOF) failed_ = true;
}

bool SimRecorder::Begin(IQuoteDataSource& source, const std::string& dir, const std::vector<int>& syms,
                        IQuoteDataSink* forward, int dailyBars, int minuteDays) {
  if (source_) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return false;
  dir_ = dir;
  // State left by an earlier recording is reset, so one recorder can be used again after End.
  failed_ = stopped_ = false;
  updates_ = 0;
  pending_.clear();

  int32_t date = 0, seconds = 0;
  source.GetClock(&date, &seconds);
  beginMs_ = lastMs_ = SimMsFromDate(date, seconds);

  std::vector<QuoteSymbolInfo> symbols;
  source.GetSymbols(symbols);
  syms_.clear();
  // recorded_ drops duplicates and indices outside the table: {3, 3, -1} records symbol 3 once.
  recorded_.assign(symbols.size(), false);
  for (int sym : syms)
    if (sym >= 0 && static_cast<size_t>(sym) < symbols.size() && !recorded_[static_cast<size_t>(sym)]) {
      recorded_[static_cast<size_t>(sym)] = true;
      syms_.push_back(sym);
    }
  // The argument is tested, not syms_: a list holding nothing but invalid indices fails below
  // instead of recording the whole table.
  if (syms.empty())
    for (const QuoteSymbolInfo& s : symbols) {
      syms_.push_back(s.index);
      recorded_[static_cast<size_t>(s.index)] = true;
    }
  if (syms_.empty()) return false;

  {
    std::FILE* f = Create(dir, "exchanges.csv", "id,code,name");
    std::vector<QuoteExchangeInfo> ex;
    source.GetExchanges(ex);
    for (const QuoteExchangeInfo& e : ex) {
      line_.clear();
      SimCsvInt(line_, e.id);
      SimCsvText(line_, e.code);
      SimCsvText(line_, e.name);
      WriteLine(f, line_);
    }
    if (!f || std::fclose(f)) failed_ = true;
  }
  {
    std::FILE* f = Create(dir, "spreads.csv", "table,decimal_pt,below,tick");
    std::vector<QuoteSpreadTable> tables;
    source.GetSpreadTables(tables);
    for (size_t i = 0; i < tables.size(); ++i)
      for (const QuoteSpreadStep& s : tables[i].steps) {
        line_.clear();
        SimCsvInt(line_, static_cast<int64_t>(i));
        SimCsvInt(line_, tables[i].decimalPt);
        SimCsvInt(line_, s.below);
        SimCsvInt(line_, s.tick);
        WriteLine(f, line_);
      }
    if (!f || std::fclose(f)) failed_ = true;
  }
  {
    std::FILE* f = Create(dir, "symbols.csv", SIM_SYMBOL_HEADER);
    for (const QuoteSymbolInfo& s : symbols) {
      line_.clear();
      SimWriteSymbol(line_, s);
      WriteLine(f, line_);
    }
    if (!f || std::fclose(f)) failed_ = true;
  }
  {
    std::FILE* f = Create(dir, "groups.csv", "type,id,name,members");
    std::vector<QuoteGroupInfo> groups;
    source.GetGroups(groups);
    for (const QuoteGroupInfo& g : groups) {
      line_.clear();
      SimCsvInt(line_, g.type);
      SimCsvText(line_, g.id);
      SimCsvText(line_, g.name);
      std::string members;
      // Members are joined by single spaces, {5, 12} giving "5 12"; ReadIndices in the replay
      // splits them again.
      for (int m : g.members) members += (members.empty() ? "" : " ") + std::to_string(m);
      SimCsvText(line_, members);
      WriteLine(f, line_);
    }
    if (!f || std::fclose(f)) failed_ = true;
  }
  {
    std::FILE* f = Create(dir, "baskets.csv", "sym,members");
    std::vector<int> members;
    for (const QuoteSymbolInfo& s : symbols) {
      if (!source.GetBasket(s.index, members)) continue;
      line_.clear();
      SimCsvInt(line_, s.index);
      std::string text;
      for (int m : members) text += (text.empty() ? "" : " ") + std::to_string(m);
      SimCsvText(line_, text);
      WriteLine(f, line_);
    }
    if (!f || std::fclose(f)) failed_ = true;
  }
  {
    // History before the day: the bars the source dates before today.
    std::FILE* f = Create(dir, "bars.csv", (std::string("sym,freq,") + SIM_BAR_HEADER).c_str());
    // Ending the history on the previous trading day keeps bars of the recorded day out; the
    // replay builds those from the ticks.
    const int32_t yesterday = SimDateFromDays(SimPrevTradingDay(SimDaysFromDate(date)));
    std::vector<QuoteBar> bars;
    for (int sym : syms_) {
      for (QuoteFreq freq : {QUOTE_FREQ_DAY, QUOTE_FREQ_MIN1}) {
        bars.clear();
        const int count = freq == QUOTE_FREQ_DAY ? dailyBars : 0;
        if (!source.GetHistory(sym, freq, yesterday, count, bars)) continue;
        // Minute bars are limited by date, not by count. With minuteDays 5 the first date kept is
        // four trading days before yesterday, which makes five days with yesterday included.
        const int32_t firstMinuteDate =
            SimDateFromDays(SimDaysFromOrdinal(SimTradingOrdinal(SimDaysFromDate(yesterday)) - minuteDays + 1));
        for (const QuoteBar& b : bars) {
          if (freq == QUOTE_FREQ_MIN1 && b.date < firstMinuteDate) continue;
          line_.clear();
          SimCsvInt(line_, sym);
          SimCsvInt(line_, freq);
          SimWriteBar(line_, b);
          WriteLine(f, line_);
        }
      }
    }
    if (!f || std::fclose(f)) failed_ = true;
  }
  {
    std::vector<QuoteNews> early;
    source.GetNews(0, early);
    // End compares against these ids to set the early flag, which tells the replay which headlines
    // are out from the start.
    earlyNews_.clear();
    for (const QuoteNews& n : early) earlyNews_.push_back(n.id);
  }
  updates_f_ = Create(dir, "updates.csv", "kind,ms,...");
  {
    std::vector<QuoteTick> ticks;
    // This runs over the whole table, not syms_, so the replay also has an opening state for
    // symbols whose pushes are not recorded.
    for (const QuoteSymbolInfo& s : symbols) {
      QuoteSnapshot q;
      if (!source.GetSnapshot(s.index, q)) continue;
      line_ = "S";
      SimCsvInt(line_, beginMs_);
      SimCsvInt(line_, s.index);
      SimWriteSnapshot(line_, q);
      WriteLine(updates_f_, line_);
      for (int odd = 0; odd < 2; ++odd) {
        ticks.clear();
        if (odd) source.GetOddTicks(s.index, 0, ticks); else source.GetTicks(s.index, 0, ticks);
        for (size_t i = 0; i < ticks.size(); ++i) {
          line_ = odd ? "O" : "T";
          SimCsvInt(line_, beginMs_);
          SimCsvInt(line_, s.index);
          // The index starts at 0 for each symbol and each kind of tick, since the replay accepts
          // a tick only at the end of its series.
          SimCsvInt(line_, static_cast<int64_t>(i));
          SimWriteTick(line_, ticks[i]);
          WriteLine(updates_f_, line_);
        }
      }
    }
  }
  {
    // end_ms is not known yet and is appended by End. The replay takes a recording without it as
    // having no end.
    std::FILE* f = Create(dir, "meta.csv", "key,value");
    line_ = "format," + std::to_string(SIM_RECORD_FORMAT);
    WriteLine(f, line_);
    line_ = "begin_ms," + std::to_string(beginMs_);
    WriteLine(f, line_);
    line_ = "trade_date," + std::to_string(date);
    WriteLine(f, line_);
    if (!f || std::fclose(f)) failed_ = true;
  }
  // On failure the source has not been touched: nothing is subscribed and its sink is unchanged.
  // Files already written stay in the directory.
  if (failed_ || !updates_f_) {
    if (updates_f_) std::fclose(updates_f_);
    updates_f_ = nullptr;
    return false;
  }
  // A non-null source_ marks a recording as running. The sink is set last, when the file and the
  // state the callbacks use are ready.
  source_ = &source;
  forward_ = forward;
  for (int sym : syms_) source.Subscribe(sym, true);
  source.SetSink(this);
  return true;
}

// Called with the time of the row about to be written, so waiting events land just before that row
// and share its time. It overwrites line_, so callers fill line_ after the call.
void SimRecorder::FlushEvents(int64_t ms) {
  for (const PendingEvent& e : pending_) {
    line_ = "E";
    SimCsvInt(line_, ms);
    SimCsvInt(line_, e.event);
    SimCsvInt(line_, e.exchId);
    SimCsvInt(line_, e.value);
    WriteLine(updates_f_, line_);
  }
  pending_.clear();
}

void SimRecorder::OnQuoteChange(const QuoteChange& c) {
  if (forward_) forward_->OnQuoteChange(c);
  if (stopped_ || !c.snapshot || c.sym < 0 || static_cast<size_t>(c.sym) >= recorded_.size() ||
      !recorded_[static_cast<size_t>(c.sym)])
    return;
  const QuoteSnapshot& q = *c.snapshot;
  // A push stamped 10:00:03 that follows a row of 10:00:05 is written as 10:00:05. The replay
  // stops at the first row later than its clock, so an earlier time behind a later one would be
  // held back.
  const int64_t ms = std::max(lastMs_, SimMsFromDate(q.tradeDate, q.time));
  FlushEvents(ms);
  lastMs_ = ms;
  line_ = "Q";
  SimCsvInt(line_, ms);
  SimCsvInt(line_, c.sym);
  SimCsvInt(line_, c.parts);
  SimCsvInt(line_, c.firstTick);
  // The count is 0 when there is no tick pointer, matching the loop below, which then writes no
  // rows. The replay reads exactly this many tick rows after the Q row.
  SimCsvInt(line_, c.ticks ? c.tickCount : 0);
  SimCsvInt(line_, c.firstOddTick);
  SimCsvInt(line_, c.oddTicks ? c.oddTickCount : 0);
  SimWriteSnapshot(line_, q);
  WriteLine(updates_f_, line_);
  for (int odd = 0; odd < 2; ++odd) {
    const QuoteTick* ticks = odd ? c.oddTicks : c.ticks;
    const int n = odd ? c.oddTickCount : c.tickCount, first = odd ? c.firstOddTick : c.firstTick;
    for (int i = 0; ticks && i < n; ++i) {
      line_ = odd ? "O" : "T";
      SimCsvInt(line_, ms);
      SimCsvInt(line_, c.sym);
      // Three ticks with a first index of 40 are written as 40, 41 and 42.
      SimCsvInt(line_, first + i);
      SimWriteTick(line_, ticks[i]);
      WriteLine(updates_f_, line_);
    }
  }
  ++updates_;
}

void SimRecorder::OnNews(const QuoteNews& n) {
  if (forward_) forward_->OnNews(n);
  if (stopped_) return;
  // The headline time is packed as HHMMSS: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215 seconds.
  const int64_t ms = std::max(lastMs_, SimMsFromDate(n.date, n.time / 10000 * 3600 + n.time / 100 % 100 * 60 + n.time % 100));
  FlushEvents(ms);
  lastMs_ = ms;
  line_ = "N";
  SimCsvInt(line_, ms);
  // The row carries just the id; End writes the headline itself to news.csv, where the replay
  // looks it up.
  SimCsvInt(line_, n.id);
  WriteLine(updates_f_, line_);
}

void SimRecorder::OnMarketEvent(int event, int exchId, int32_t value) {
  if (forward_) forward_->OnMarketEvent(event, exchId, value);
  if (stopped_) return;
  // The new-day event is not written, and later callbacks are only forwarded. The files stay open
  // until End.
  if (event == QUOTE_EVENT_NEWDAY) {
    stopped_ = true;  // one day per recording
    return;
  }
  pending_.push_back({event, exchId, value});
}

void SimRecorder::OnMessageEvent(int event, const void* data, int length) {
  if (forward_) forward_->OnMessageEvent(event, data, length);
  if (stopped_ || length < 0 || (length > 0 && !data)) return;
  // Message bytes are opaque: written as hex.
  FlushEvents(lastMs_);
  static const char kHex[] = "0123456789abcdef";
  line_ = "M";
  SimCsvInt(line_, lastMs_);
  SimCsvInt(line_, event);
  // The comma is added by hand so that a message of length 0 still gets its empty hex field.
  line_ += ',';
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (int i = 0; i < length; ++i) {
    line_ += kHex[p[i] >> 4];
    line_ += kHex[p[i] & 15];
  }
  WriteLine(updates_f_, line_);
}

bool SimRecorder::End() {
  if (!source_) return false;
  // The symbols stay subscribed: the source cannot say whether someone else wants them too.
  source_->SetSink(nullptr);
  int32_t date = 0, seconds = 0;
  source_->GetClock(&date, &seconds);
  // The end is never earlier than the last row, even if the source's clock is behind it. Events
  // still waiting are written with this time.
  const int64_t endMs = std::max(lastMs_, SimMsFromDate(date, seconds));
  FlushEvents(endMs);
  // Headlines with their bodies, asked for now (never from inside a callback).
  std::FILE* news = Create(dir_, "news.csv", "id,date,time,provider,category,title,symbols,early,body");
  std::vector<QuoteNews> all;
  source_->GetNews(0, all);
  for (const QuoteNews& n : all) {
    std::string body;
    source_->GetNewsDetail(n.id, body);
    line_.clear();
    for (int64_t v : {int64_t(n.id), int64_t(n.date), int64_t(n.time)}) SimCsvInt(line_, v);
    for (const std::string* t : {&n.provider, &n.category, &n.title, &n.symbols}) SimCsvText(line_, *t);
    bool early = false;
    for (int32_t id : earlyNews_) early = early || id == n.id;
    SimCsvInt(line_, early ? 1 : 0);
    SimCsvText(line_, body);
    WriteLine(news, line_);
  }
  if (!news || std::fclose(news)) failed_ = true;
  // Opened for appending, because Begin has already written the other keys of meta.csv.
  std::FILE* meta = std::fopen((std::filesystem::path(dir_) / "meta.csv").c_str(), "ab");
  line_ = "end_ms," + std::to_string(endMs);
  WriteLine(meta, line_);
  if (!meta || std::fclose(meta)) failed_ = true;
  if (std::fclose(updates_f_)) failed_ = true;
  updates_f_ = nullptr;
  source_ = nullptr;
  forward_ = nullptr;
  return !failed_;
}
