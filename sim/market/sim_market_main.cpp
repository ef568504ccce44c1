// sim-market: prints what the simulated market plays for a symbol on a day, from a seed: its
// table entry, the quote and book at a time of day, the last ticks, and its K-line history. It
// can list the table, print the day's headlines, and record a day for the replay source.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/market/SimRecorder.h"
#include "sim/market/SimReplay.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: sim-market [options] [SYMBOL ...]\n"
               "  --seed N          market seed (default 1)\n"
               "  --date YYYYMMDD   trading day (default 20240603)\n"
               "  --time HH:MM[:SS] time of day to play to (default 14:45; past 24:00 for the night)\n"
               "  --ticks N         ticks to print (default 15)\n"
               "  --freq day|week|month|min   history frequency (default day)\n"
               "  --bars N          bars to print (default 10)\n"
               "  --list            print the symbol table\n"
               "  --news            print the day's headlines so far\n"
               "  --record DIR      play the day to --time and write it for the replay source\n"
               "                    (the symbols given, or every symbol)\n"
               "  --replay DIR      print from a recording instead, replayed to --time of its day\n");
}

std::string Price(int32_t v, int dp) {
  if (v == QUOTE_NOVALUE) return "-";
  char buf[32];
  const int64_t a = v < 0 ? -static_cast<int64_t>(v) : v;
  int64_t scale = 1;
  for (int i = 0; i < dp; ++i) scale *= 10;
  if (dp == 0)
    std::snprintf(buf, sizeof buf, "%s%lld", v < 0 ? "-" : "", static_cast<long long>(a));
  else
    std::snprintf(buf, sizeof buf, "%s%lld.%0*lld", v < 0 ? "-" : "", static_cast<long long>(a / scale), dp,
                  static_cast<long long>(a % scale));
  return buf;
}

std::string Clock(int32_t sec) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", sec / 3600, sec / 60 % 60, sec % 60);
  return buf;
}

const char* StateName(int s) {
  static const char* names[] = {"before", "pre-open", "open", "break", "halted", "closed"};
  return s >= 0 && s <= 5 ? names[s] : "?";
}

int ParseTime(const char* s) {
  int h = 0, m = 0, sec = 0;
  if (std::sscanf(s, "%d:%d:%d", &h, &m, &sec) < 2) return -1;
  return h * 3600 + m * 60 + sec;
}

int FindSymbol(const IQuoteDataSource& source, const std::string& id) {
  std::vector<QuoteSymbolInfo> table;
  source.GetSymbols(table);
  for (const QuoteSymbolInfo& s : table)
    if (s.id == id) return s.index;
  return -1;
}

void PrintSymbol(const IQuoteDataSource& market, int sym, int nTicks, QuoteFreq freq, int nBars) {
  std::vector<QuoteSymbolInfo> table;
  market.GetSymbols(table);
  const QuoteSymbolInfo& info = table[static_cast<size_t>(sym)];
  const int dp = info.decimalPt;
  QuoteSnapshot q;
  market.GetSnapshot(sym, q);
  std::printf("%s %s (%s) exch %d type %d/%d, %d decimals, lot %d, sessions", info.id.c_str(), info.name.c_str(),
              info.longName.c_str(), info.exchId, info.symbolType, info.subType, dp, info.lotSize);
  for (int32_t t : info.tradeTime)
    if (t) std::printf(" %08d", t);
  std::printf("\n  %d %s  %s%s  ref %s  limits %s/%s\n", q.tradeDate, Clock(q.time).c_str(), StateName(q.state),
              q.simulated ? " (trial)" : "", Price(q.reference, dp).c_str(), Price(q.upperLimit, dp).c_str(),
              Price(q.lowerLimit, dp).c_str());
  std::printf("  open %s high %s low %s last %s x %d  volume %lld  amount %.0f  inner %lld outer %lld  ticks %d\n",
              Price(q.open, dp).c_str(), Price(q.high, dp).c_str(), Price(q.low, dp).c_str(), Price(q.last, dp).c_str(),
              q.lastVolume, static_cast<long long>(q.totalVolume), q.amount, static_cast<long long>(q.innerVolume),
              static_cast<long long>(q.outerVolume), q.tickCount);
  if (q.openInterest != QUOTE_NOVALUE)
    std::printf("  open interest %d  settlement %s\n", q.openInterest, Price(q.settlement, dp).c_str());
  if (q.advances != QUOTE_NOVALUE)
    std::printf("  up %d down %d unchanged %d  limit up %s limit down %s\n", q.advances, q.declines, q.unchanged,
                Price(q.limitUps, 0).c_str(), Price(q.limitDowns, 0).c_str());
  std::printf("  %12s %8s | %-8s %12s\n", "bid vol", "bid", "ask", "ask vol");
  for (int k = 0; k < 5; ++k)
    std::printf("  %12d %8s | %-8s %12d\n", q.bids[k].volume, Price(q.bids[k].price, dp).c_str(),
                Price(q.asks[k].price, dp).c_str(), q.asks[k].volume);
  if (q.oddTickCount > 0 || q.oddBids[0].price != QUOTE_NOVALUE)
    std::printf("  odd lots: last %s, %lld shares, %d ticks, bid %s ask %s\n", Price(q.oddLast, dp).c_str(),
                static_cast<long long>(q.oddVolume), q.oddTickCount, Price(q.oddBids[0].price, dp).c_str(),
                Price(q.oddAsks[0].price, dp).c_str());
  std::vector<QuoteTick> ticks;
  const int n = market.GetTicks(sym, 0, ticks);
  std::printf("  last %d of %d ticks:\n", std::min(nTicks, n), n);
  for (int i = std::max(0, n - nTicks); i < n; ++i) {
    const QuoteTick& t = ticks[static_cast<size_t>(i)];
    std::printf("    %s %8s x %-7d total %-9lld bid %-8s ask %-8s %c%s\n", Clock(t.time).c_str(),
                Price(t.price, dp).c_str(), t.volume, static_cast<long long>(t.totalVolume), Price(t.bid, dp).c_str(),
                Price(t.ask, dp).c_str(), t.side ? t.side : '-', t.simulated ? " trial" : "");
  }
  std::vector<QuoteBar> bars;
  if (market.GetHistory(sym, freq, 0, nBars, bars)) {
    std::printf("  history (%zu bars):\n", bars.size());
    for (const QuoteBar& b : bars)
      std::printf("    %d %06d  O %s H %s L %s C %s  V %.0f  A %.0f\n", b.date, b.time, Price(b.open, dp).c_str(),
                  Price(b.high, dp).c_str(), Price(b.low, dp).c_str(), Price(b.close, dp).c_str(), b.volume, b.amount);
  }
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  int32_t date = 20240603;
  int seconds = 14 * 3600 + 45 * 60;
  int nTicks = 15, nBars = 10;
  QuoteFreq freq = QUOTE_FREQ_DAY;
  bool list = false, news = false;
  std::string recordDir, replayDir;
  std::vector<std::string> ids;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool more = i + 1 < argc;
    if (!std::strcmp(a, "--seed") && more) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (!std::strcmp(a, "--date") && more) date = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--time") && more) seconds = ParseTime(argv[++i]);
    else if (!std::strcmp(a, "--ticks") && more) nTicks = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--bars") && more) nBars = std::atoi(argv[++i]);
    else if (!std::strcmp(a, "--freq") && more) {
      const std::string f = argv[++i];
      freq = f == "week" ? QUOTE_FREQ_WEEK : f == "month" ? QUOTE_FREQ_MONTH : f == "min" ? QUOTE_FREQ_MIN1 : QUOTE_FREQ_DAY;
    } else if (!std::strcmp(a, "--list")) list = true;
    else if (!std::strcmp(a, "--news")) news = true;
    else if (!std::strcmp(a, "--record") && more) recordDir = argv[++i];
    else if (!std::strcmp(a, "--replay") && more) replayDir = argv[++i];
    else if (a[0] == '-') {
      Usage();
      return 2;
    } else ids.push_back(a);
  }
  if (!SimIsValidDate(date) || seconds < 0) {
    Usage();
    return 2;
  }
  if (!replayDir.empty()) {
    SimManualClock clock(0);
    std::string error;
    std::unique_ptr<SimReplay> replay = SimReplay::Open(replayDir, &clock, &error);
    if (!replay) {
      std::fprintf(stderr, "sim-market: %s: %s\n", replayDir.c_str(), error.c_str());
      return 1;
    }
    int32_t day = 0;
    replay->GetClock(&day, nullptr);
    if (!replay->AdvanceTo(SimMsFromDate(day, seconds))) {
      std::fprintf(stderr, "sim-market: %s: damaged updates\n", replayDir.c_str());
      return 1;
    }
    for (const std::string& id : ids) {
      const int sym = FindSymbol(*replay, id);
      if (sym < 0) {
        std::fprintf(stderr, "sim-market: unknown symbol %s\n", id.c_str());
        return 1;
      }
      PrintSymbol(*replay, sym, nTicks, freq, nBars);
    }
    return 0;
  }
  const int64_t start = SimMsFromDate(date, recordDir.empty() ? seconds : SIM_DAY_ROLL_SECONDS);
  SimManualClock clock(start);
  SimMarketOptions options;
  options.seed = seed;
  options.clock = &clock;
  SimMarket market(options);

  if (!recordDir.empty()) {
    std::vector<int> syms;
    for (const std::string& id : ids) {
      const int sym = market.Find(id);
      if (sym < 0) {
        std::fprintf(stderr, "sim-market: unknown symbol %s\n", id.c_str());
        return 1;
      }
      syms.push_back(sym);
    }
    SimRecorder recorder;
    if (!recorder.Begin(market, recordDir, syms)) {
      std::fprintf(stderr, "sim-market: cannot write to %s\n", recordDir.c_str());
      return 1;
    }
    market.AdvanceTo(SimMsFromDate(date, seconds));
    if (!recorder.End()) {
      std::fprintf(stderr, "sim-market: writing %s failed\n", recordDir.c_str());
      return 1;
    }
    std::printf("recorded %zu updates of %zu symbols to %s\n", recorder.Updates(),
                syms.empty() ? static_cast<size_t>(market.Universe().Count()) : syms.size(), recordDir.c_str());
    return 0;
  }

  if (list) {
    for (const SimSymbolDef& d : market.Universe().Symbols())
      std::printf("%4d %-16s %-20s exch %2d type %2d/%d dp %d %s\n", d.info.index, d.info.id.c_str(), d.info.name.c_str(),
                  d.info.exchId, d.info.symbolType, d.info.subType, d.info.decimalPt, d.info.industry.c_str());
  }
  if (news) {
    std::vector<QuoteNews> items;
    market.GetNews(0, items);
    for (const QuoteNews& n : items)
      std::printf("%d %d %06d [%s/%s] %s  (%s)\n", n.id, n.date, n.time, n.provider.c_str(), n.category.c_str(),
                  n.title.c_str(), n.symbols.c_str());
  }
  for (const std::string& id : ids) {
    const int sym = market.Find(id);
    if (sym < 0) {
      std::fprintf(stderr, "sim-market: unknown symbol %s\n", id.c_str());
      return 1;
    }
    PrintSymbol(market, sym, nTicks, freq, nBars);
  }
  if (!list && !news && ids.empty()) Usage();
  return 0;
}
