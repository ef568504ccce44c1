// The simulated market's recorded days as the replay source reads them. The input holds the
// files of one recording, each begun by a line "== NAME" (meta.csv, symbols.csv, updates.csv,
// ...); the replay opens them, plays the whole day and answers every question of its sink's
// side for the first symbols.
#include <cstddef>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_tempdir.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = fuzztemp::Folder() / "day";
  fuzzfiles::Write(dir, data, size, {"meta.csv", "exchanges.csv", "spreads.csv", "symbols.csv", "groups.csv",
                                     "bars.csv", "news.csv", "updates.csv"});

  SimManualClock clock(0);
  std::string error;
  std::unique_ptr<SimReplay> replay = SimReplay::Open(dir.string(), &clock, &error);
  if (!replay) return 0;
  std::vector<QuoteSymbolInfo> symbols;
  replay->GetSymbols(symbols);
  std::vector<QuoteExchangeInfo> exchanges;
  replay->GetExchanges(exchanges);
  std::vector<QuoteSpreadTable> spreads;
  replay->GetSpreadTables(spreads);
  std::vector<QuoteGroupInfo> groups;
  replay->GetGroups(groups);
  const int count = symbols.size() < 4 ? static_cast<int>(symbols.size()) : 4;
  for (int s = 0; s < count; ++s) replay->Subscribe(s, true);
  // Played in a few steps, as a clock moves, then to the end.
  // A recording without an end plays to the end of its day, as a market clock would reach it.
  const int64_t begin = replay->BeginMs();
  const int64_t end = replay->EndMs() == INT64_MAX ? begin + 86400000 : replay->EndMs();
  for (int step = 1; step <= 4; ++step) {
    const int64_t at = end > begin ? begin + (end - begin) / 4 * step : begin;
    clock.Set(at);
    if (!replay->AdvanceTo(at)) break;
  }
  int32_t date = 0, seconds = 0;
  replay->GetClock(&date, &seconds);
  for (int s = 0; s < count; ++s) {
    QuoteSnapshot snap;
    replay->GetSnapshot(s, snap);
    std::vector<QuoteTick> ticks;
    replay->GetTicks(s, 0, ticks);
    replay->GetOddTicks(s, 0, ticks);
    std::vector<QuoteBar> bars;
    for (QuoteFreq f : {QUOTE_FREQ_DAY, QUOTE_FREQ_MIN1}) replay->GetHistory(s, f, date, 50, bars);
  }
  std::vector<QuoteNews> news;
  replay->GetNews(0, news);
  std::string body;
  if (!news.empty()) replay->GetNewsDetail(news.front().id, body);
  return 0;
}
