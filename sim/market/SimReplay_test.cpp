// Recording a day and replaying it: the replay pushes what the market pushed, in the same order,
// and answers snapshots, ticks and history as the market did; damaged recordings are refused.
#include "sim/market/SimReplay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>

#include "sim/market/SimMarket.h"
#include "sim/market/SimRecorder.h"
#include "sim/market/sim_market_testutil.h"

namespace {

using simtest::At;

SimMarketOptions Options(ISimClock* clock, uint64_t seed, double activity) {
  SimMarketOptions o;
  o.seed = seed;
  o.clock = clock;
  o.universe.activityScale = activity;
  return o;
}

// Folds board-lot ticks, odd-lot ticks and the snapshot into one number. Each list's length goes
// in before its ticks, so a tick that moved from one list to the other changes the hash even when
// the sequence of ticks stays the same.
uint64_t HashSeries(const IQuoteDataSource& s, int sym) {
  std::vector<QuoteTick> ticks;
  s.GetTicks(sym, 0, ticks);
  uint64_t h = simtest::Mix(0, static_cast<int64_t>(ticks.size()));
  for (const QuoteTick& t : ticks) h = simtest::HashTick(h, t);
  ticks.clear();
  s.GetOddTicks(sym, 0, ticks);
  h = simtest::Mix(h, static_cast<int64_t>(ticks.size()));
  for (const QuoteTick& t : ticks) h = simtest::HashTick(h, t);
  QuoteSnapshot q;
  s.GetSnapshot(sym, q);
  return simtest::HashSnapshot(h, q);
}

// A refused request returns 0 and leaves *n alone, so callers set *n to 0 first and check the
// count as well: two refusals would otherwise compare as equal.
uint64_t HashHistory(const IQuoteDataSource& s, int sym, QuoteFreq freq, int32_t end, int count, size_t* n) {
  std::vector<QuoteBar> bars;
  if (!s.GetHistory(sym, freq, end, count, bars)) return 0;
  *n = bars.size();
  uint64_t h = 0;
  for (const QuoteBar& b : bars) h = simtest::HashBar(h, b);
  return h;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // caller opens the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The text with field `index` of the line that starts at `lineStart` replaced.
std::string WithField(const std::string& text, size_t lineStart, int index, const std::string& value) {
  // Steps over `index` commas, then replaces up to the next comma or the line's end: with index 1
  // and value "x", "Q,5,7" becomes "Q,x,7". The line must hold at least `index` commas, and a
  // comma inside a quoted field would count too.
  size_t from = lineStart;
  for (int i = 0; i < index; ++i) from = text.find(',', from) + 1;
  const size_t to = text.find_first_of(",\n", from);
  return text.substr(0, from) + value + text.substr(to);
}

// Runs a market from 07:00 to 05:30 the next morning with a recorder attached, then plays the
// recording back and compares tables, pushes, series, history and news. The comparison is made
// once in mid-session and once after the end, since a replay could reach the right final state by
// way of wrong intermediate ones.
TEST(SimReplay, ReplaysTheRecordedDayPushForPush) {
  constexpr int32_t kDate = 20240604;
  simtest::TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  SimManualClock clock(At(kDate, 7, 0));
  SimMarket market(Options(&clock, 5, 0.2));
  std::vector<int> syms;
  for (const char* id : {"2330.TW", "0050.TW", "TSE.TW", "FITX*2.TF", "0005.hk", "HSI.hk", "000001.SH"})
    syms.push_back(market.Find(id));
  // And the near month's call at the money.
  const SimUniverse& u = market.Universe();
  QuoteSnapshot fut;
  market.GetSnapshot(u.NearFuture(), fut);
  int atm = -1;
  // Keeps the call whose strike lies closest to the future's reference: at 21040, strike 21000 (40
  // away) beats 21100 (60 away). The atm < 0 test comes first so that u.At is not asked for index
  // -1, and on a tie the earlier symbol stays.
  for (const SimSymbolDef& d : u.Symbols())
    if (d.kind == SIM_KIND_OPTION && d.call && d.underlying == u.NearFuture() &&
        (atm < 0 || std::abs(d.strikePoints - fut.reference) < std::abs(u.At(atm).strikePoints - fut.reference)))
      atm = d.info.index;
  syms.push_back(atm);
  // Stops here on a negative index, which is also what atm keeps when no call matched; the indices
  // are used as subscripts below.
  for (int s : syms) ASSERT_GE(s, 0);

  simtest::HashSink live;
  SimRecorder recorder;
  // The live sink is handed to the recorder, so its counts and hash describe the same run that
  // goes into the files.
  ASSERT_TRUE(recorder.Begin(market, dir.Path(), syms, &live));
  EXPECT_FALSE(recorder.Begin(market, dir.Path(), syms)) << "one recording at a time";
  // Ticks and snapshots tell time in seconds, and so does the recording: the two agree at the
  // last moment of a second.
  const int64_t midday_ms = At(kDate, 10, 0) - 1;
  // The last step of this loop is 09:59:30; the call after it covers the remaining 29.999 seconds.
  for (int64_t t = At(kDate, 7, 0); t < midday_ms; t += 30000) market.AdvanceTo(t);
  market.AdvanceTo(midday_ms);
  std::vector<uint64_t> midday;
  for (int s : syms) midday.push_back(HashSeries(market, s));
  // Hour 29:30 is 05:30 the next morning, half an hour after the futures' night session closes and
  // before the 07:00 day roll, so the recorded day is complete and its series are not yet cleared.
  for (int64_t t = At(kDate, 10, 0); t <= At(kDate, 29, 30); t += 30000) market.AdvanceTo(t);
  ASSERT_TRUE(recorder.End());
  EXPECT_EQ(recorder.Updates(), live.changes);
  // Lower bounds, so that the equalities further down can't pass on a day in which nothing
  // happened.
  EXPECT_GT(live.changes, 5000u);
  EXPECT_GT(live.events, 10u);
  EXPECT_EQ(live.news, 60u);

  // Declared before the replay, which keeps a pointer to it: locals are destroyed in reverse
  // order, so the clock goes last.
  SimManualClock replayClock(At(kDate, 7, 0));
  std::string error;
  std::unique_ptr<SimReplay> replay = SimReplay::Open(dir.Path(), &replayClock, &error);
  ASSERT_TRUE(replay) << error;
  std::vector<QuoteSymbolInfo> a, b;
  market.GetSymbols(a);
  replay->GetSymbols(b);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].strike, b[i].strike);
    EXPECT_EQ(a[i].tradeTime[1], b[i].tradeTime[1]);
  }
  std::vector<QuoteGroupInfo> ga, gb;
  market.GetGroups(ga);
  replay->GetGroups(gb);
  ASSERT_EQ(ga.size(), gb.size());
  EXPECT_EQ(ga.back().members, gb.back().members);
  // The baskets as the market had them.
  int baskets = 0;
  for (const QuoteSymbolInfo& s : a) {
    std::vector<int> ma, mb;
    const bool basket = market.GetBasket(s.index, ma);
    // Compared for symbols without a basket too: both calls must then say false and leave the
    // fresh vectors equal.
    EXPECT_EQ(basket, replay->GetBasket(s.index, mb)) << s.id;
    EXPECT_EQ(ma, mb) << s.id;
    baskets += basket;
  }
  EXPECT_GT(baskets, 10);
  std::vector<QuoteSpreadTable> sa, sb;
  market.GetSpreadTables(sa);
  replay->GetSpreadTables(sb);
  ASSERT_EQ(sa.size(), sb.size());
  EXPECT_EQ(sa[2].steps.size(), sb[2].steps.size());

  simtest::HashSink replayed;
  for (int s : syms) replay->Subscribe(s, true);
  // The sink is attached before the first AdvanceTo, as the hash has to start from the first push.
  replay->SetSink(&replayed);
  // Steps of 17 seconds against the market's 30: what is pushed, and in which order, must not
  // depend on how far each call advances.
  for (int64_t t = At(kDate, 7, 0); t < midday_ms; t += 17000) ASSERT_TRUE(replay->AdvanceTo(t));
  ASSERT_TRUE(replay->AdvanceTo(midday_ms));
  for (size_t i = 0; i < syms.size(); ++i) EXPECT_EQ(HashSeries(*replay, syms[i]), midday[i]) << a[syms[i]].id;
  // The rest of the day is played by one Pump, which takes its target from the clock. Start isn't
  // called, so no pump thread runs and the result is repeatable.
  replayClock.Set(At(kDate, 29, 30));
  replay->Pump();
  // The sink is declared after the replay and so destroyed before it; detaching keeps the replay
  // from holding a dangling pointer.
  replay->SetSink(nullptr);
  EXPECT_EQ(replayed.changes, live.changes);
  EXPECT_EQ(replayed.events, live.events);
  EXPECT_EQ(replayed.news, live.news);
  EXPECT_EQ(replayed.hash, live.hash) << "the same pushes in the same order";

  for (int s : syms) {
    SCOPED_TRACE(a[static_cast<size_t>(s)].id);
    EXPECT_EQ(HashSeries(*replay, s), HashSeries(market, s));
    struct Ask {
      QuoteFreq freq;
      int32_t end;
      int count;
    } asks[] = {{QUOTE_FREQ_DAY, 0, 30},
                {QUOTE_FREQ_DAY, 20240520, 10},
                {QUOTE_FREQ_WEEK, 0, 8},
                {QUOTE_FREQ_MONTH, 0, 3},
                {QUOTE_FREQ_MIN1, 0, 1000},  // the recording keeps five days of minutes
                {QUOTE_FREQ_MIN1, 20240603, 300}};
    for (const Ask& q : asks) {
      size_t n1 = 0, n2 = 0;
      const uint64_t h1 = HashHistory(market, s, q.freq, q.end, q.count, &n1);
      const uint64_t h2 = HashHistory(*replay, s, q.freq, q.end, q.count, &n2);
      // Without this, two empty answers would agree on count 0 and hash 0.
      EXPECT_GT(n1, 0u) << q.freq;
      EXPECT_EQ(n1, n2) << q.freq << " " << q.end;
      EXPECT_EQ(h1, h2) << q.freq << " " << q.end;
    }
  }
  std::vector<QuoteNews> na, nb;
  market.GetNews(0, na);
  replay->GetNews(0, nb);
  ASSERT_EQ(na.size(), nb.size());
  for (size_t i = 0; i < na.size(); ++i) {
    EXPECT_EQ(na[i].id, nb[i].id);
    EXPECT_EQ(na[i].title, nb[i].title);
  }
  std::string b1, b2;
  EXPECT_TRUE(market.GetNewsDetail(na.back().id, b1));
  EXPECT_TRUE(replay->GetNewsDetail(na.back().id, b2));
  EXPECT_EQ(b1, b2);
}

// Damages one file at a time and checks when it is noticed: Open refuses bad meta, symbols or
// baskets, while damage in the updates shows only once the replay reaches that row.
TEST(SimReplay, ADamagedRecordingIsRefused) {
  constexpr int32_t kDate = 20240604;
  simtest::TempDir dir;
  SimManualClock clock(At(kDate, 8, 55));
  SimMarket market(Options(&clock, 5, 0.2));
  SimRecorder recorder;
  // Both indices lie outside the table. The refused Begin must leave the recorder usable, as the
  // next line starts it on the same folder.
  EXPECT_FALSE(recorder.Begin(market, dir.Path(), {-1, 100000})) << "no symbol to record";
  ASSERT_TRUE(recorder.Begin(market, dir.Path(), {market.Find("2330.TW")}));
  // Ten minutes across the 09:00 open, so the file holds quotes as well as ticks.
  market.AdvanceTo(At(kDate, 9, 5));
  ASSERT_TRUE(recorder.End());
  const std::string updates = ReadText(dir.Path() + "/updates.csv");
  const std::string symbols = ReadText(dir.Path() + "/symbols.csv");
  const std::string meta = ReadText(dir.Path() + "/meta.csv");
  const std::string baskets = ReadText(dir.Path() + "/baskets.csv");
  // The leading newline ties the match to the start of a row. The position found is that newline,
  // so the row itself begins one further on.
  const size_t firstQ = updates.find("\nQ,");
  ASSERT_NE(firstQ, std::string::npos);
  const size_t firstT = updates.find("\nT,", firstQ);  // a tick a push carried
  ASSERT_NE(firstT, std::string::npos);

  // Some numbers are picked for how they parse. 4294967297 is 2^32 + 1 and would narrow to 1, the
  // format the neighbouring cases use, if it were cut to 32 bits. 9000000000000000000 still fits
  // an int64_t, so it has to fail on its range and not on its digits.
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    bool opens;  // damage found on Open, or only when the replay reaches it
  } cases[] = {
      {"meta without its format", "meta.csv", "key,value\nbegin_ms,1\n", false},
      {"a format number beyond an int", "meta.csv", "key,value\nformat,4294967297\nbegin_ms,1\n", false},
      {"a beginning past the calendar", "meta.csv", "key,value\nformat,1\nbegin_ms,9000000000000000000\n", false},
      {"an end before the beginning", "meta.csv", "key,value\nformat,1\nbegin_ms,1000\nend_ms,999\n", false},
      {"symbol indices out of order", "symbols.csv",
       WithField(symbols, symbols.find("\n0,") + 1, 0, "7"), false},
      {"a quote row cut short", "updates.csv", updates.substr(0, firstQ) + "\nQ,1,2\n" + updates.substr(firstQ + 1),
       true},
      {"a tick out of its series", "updates.csv", WithField(updates, firstT + 1, 3, "999999"), true},
      {"an unknown row", "updates.csv", updates + "Z,1,2,3\n", true},
      {"a basket out of the table", "baskets.csv", baskets + "100000,1 2\n", false},
      {"a member out of the table", "baskets.csv", baskets + "1,2 -2\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four files are put back before one is overwritten, so damage from an earlier case can't
    // be the reason a later one fails. The damaged file has to be written last.
    WriteText(dir.Path() + "/updates.csv", updates);
    WriteText(dir.Path() + "/symbols.csv", symbols);
    WriteText(dir.Path() + "/meta.csv", meta);
    WriteText(dir.Path() + "/baskets.csv", baskets);
    WriteText(dir.Path() + "/" + c.file, c.text);
    SimManualClock replayClock(At(kDate, 8, 55));
    std::string error;
    std::unique_ptr<SimReplay> replay = SimReplay::Open(dir.Path(), &replayClock, &error);
    if (!c.opens) {
      EXPECT_FALSE(replay);
      // The message must name the file at fault, not merely be present.
      EXPECT_NE(error.find(c.file), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(replay) << error;
    // 23:00 lies far beyond the recording's end at 09:05, so every row up to the damage is due in
    // this one call.
    EXPECT_FALSE(replay->AdvanceTo(At(kDate, 23, 0)));
    EXPECT_FALSE(replay->AdvanceTo(At(kDate, 23, 1))) << "and stays stopped";
  }
  // A basket member the table lacks replays as such; a recording without baskets (made before
  // the market kept them) replays without any.
  WriteText(dir.Path() + "/updates.csv", updates);
  WriteText(dir.Path() + "/meta.csv", meta);
  // Member -1 stands for one the table lacks and is accepted, unlike the -2 refused above.
  WriteText(dir.Path() + "/baskets.csv", baskets + "1,-1 0\n");
  {
    SimManualClock replayClock(At(kDate, 8, 55));
    std::string error;
    std::unique_ptr<SimReplay> replay = SimReplay::Open(dir.Path(), &replayClock, &error);
    ASSERT_TRUE(replay) << error;
    std::vector<int> members;
    EXPECT_TRUE(replay->GetBasket(1, members));
    EXPECT_EQ(members, (std::vector<int>{-1, 0}));
    std::filesystem::remove(dir.Path() + "/baskets.csv");
    // Open runs before the assignment releases the old replay, so for a moment two replays share
    // the folder and the clock.
    replay = SimReplay::Open(dir.Path(), &replayClock, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_FALSE(replay->GetBasket(market.Find("0050.TW"), members));
  }
  // A folder that holds no recording.
  std::string error;
  SimManualClock replayClock(0);
  // The folder does not exist; Open must return null with a message.
  EXPECT_FALSE(SimReplay::Open(dir.Path() + "/none", &replayClock, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
