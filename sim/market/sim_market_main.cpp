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

void Usage(FILE* out) {
  std::fprintf(out,
               "usage: sim-market [options] [SYMBOL ...]\n"
               "  SYMBOL            with its market suffix, such as 2330.TW, 0005.hk, FITX*1.TF (--list)\n"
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
               "  --replay DIR      print from a recording instead, replayed to --time of its day\n"
               "  --help            print this and exit\n");
}

// A bad command line: one line with the reason, a pointer to --help, exit code 2.
[[noreturn]] void Refuse(const std::string& reason) {
  // Does not return, so the option parsing in main can use a value right after the check that
  // would have refused it.
  std::fprintf(stderr, "sim-market: %s (sim-market --help shows the options)\n", reason.c_str());
  std::exit(2);
}

// A whole decimal number no larger than max; false for anything else (signs, blanks, junk).
bool ParseCount(const char* s, uint64_t max, uint64_t* out) {
  // Without this an empty argument would skip the loop and count as 0.
  if (!*s) return false;
  uint64_t v = 0;
  for (const char* p = s; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    const uint64_t d = static_cast<uint64_t>(*p - '0');
    // Tests v * 10 + d against max before computing it, so the sum cannot wrap even when max is
    // UINT64_MAX. With max 1000000 and v 100000, the digit 0 passes (1000000 / 10 = 100000), but
    // the digit 1 is refused (999999 / 10 = 99999). max must be at least 9, or max - d would
    // itself wrap.
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
  }
  *out = v;
  // *out is written only on success; after a false return it still holds the caller's value.
  return true;
}

// The width of UTF-8 text on a terminal: East Asian wide characters take two columns.
int DisplayWidth(const std::string& s) {
  int w = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    // The lead byte gives the length of the sequence, and i moves on by that many bytes, so a
    // character is counted once.
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n > 1) {
      // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
      // for four. Each following byte adds six bits. The bytes E5 8F B0 give 5, then 0x14F, then
      // 0x53F0, which lies in 0x2E80..0xA4CF and so takes two columns. The bound on i + k keeps a
      // sequence cut off at the end of the text from reading past it.
      cp = c & (0xFF >> (n + 1));
      for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    w += wide ? 2 : 1;
    i += n;
  }
  return w;
}

// Text padded with blanks to a display width (never cut).
std::string PadTo(const std::string& s, int width) {
  // printf pads by bytes, which would misalign names in Chinese, so the blanks are counted in
  // columns. Text already as wide as the column returns early; otherwise width - w would be
  // negative and become a huge size_t.
  const int w = DisplayWidth(s);
  return w >= width ? s : s + std::string(static_cast<size_t>(width - w), ' ');
}

// The reason for an unknown symbol, with the ids that differ only by their market suffix.
std::string UnknownSymbol(const std::vector<QuoteSymbolInfo>& table, const std::string& id) {
  // Without a dot, find gives npos and substr takes the whole id, so 2330 and 2330.XX both have
  // the stem 2330.
  std::string stem = id.substr(0, id.find('.'));
  std::string near;
  // The character after the stem must be the dot: 2330 suggests 2330.TW but not 2330A.TW. The id
  // itself is left out of the hints.
  for (const QuoteSymbolInfo& s : table)
    if (s.id.size() > stem.size() && s.id.compare(0, stem.size(), stem) == 0 && s.id[stem.size()] == '.' && s.id != id)
      near += (near.empty() ? "" : ", ") + s.id;
  if (!near.empty()) return "unknown symbol " + id + " (did you mean " + near + "?)";
  return "unknown symbol " + id + " (ids carry their market suffix, such as 2330.TW or 0005.hk; --list shows them)";
}

// Formats a price held as an integer scaled by 10^dp. The sign is printed apart from the digits
// because the whole part can be 0: -5 with two decimals has a / scale = 0 and a % scale = 5, and
// comes out as -0.05. The fraction is padded with zeros to dp digits.
std::string Price(int32_t v, int dp) {
  if (v == QUOTE_NOVALUE) return "-";
  char buf[32];
  // Widened before the negation, since the negative of the smallest int32_t does not fit in 32
  // bits.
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

// The hours are not wrapped at 24, so a time in the night session reads as --time takes it: 95400
// seconds print as 26:30:00.
std::string Clock(int32_t sec) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", sec / 3600, sec / 60 % 60, sec % 60);
  return buf;
}

// The names stand in the numeric order of the states, so a change to the state values must be
// matched here. A number outside 0 to 5 gives "?".
const char* StateName(int s) {
  static const char* names[] = {"before", "pre-open", "open", "break", "halted", "closed"};
  return s >= 0 && s <= 5 ? names[s] : "?";
}

// HH:MM or HH:MM:SS, up to the day's roll the next morning (the night session runs past 24:00);
// -1 for anything else.
int ParseTime(const char* s) {
  // part collects hours, minutes and seconds; n is the part being read and digits counts its
  // digits so far.
  int part[3] = {0, 0, 0}, n = 0, digits = 0;
  for (const char* p = s;; ++p) {
    if (*p >= '0' && *p <= '9' && digits < 2) {
      // A third digit in a part fails the digits < 2 test and falls through to the refusal.
      part[n] = part[n] * 10 + (*p - '0');
      ++digits;
    } else if ((*p == ':' || !*p) && (digits == 2 || (n == 0 && digits == 1))) {
      // A colon or the end of the text closes a part. Only the hour may have a single digit, so
      // 9:05 is accepted and 9:5 is not.
      ++n;
      digits = 0;
      if (!*p) break;
      // A colon after the third part is refused here, before the next digit could be stored past
      // the end of part.
      if (n == 3) return -1;
    } else {
      return -1;
    }
  }
  // At least hours and minutes are needed; seconds left out stay 0. 25:99 fails on its minutes,
  // while 25:59 is a time after midnight.
  if (n < 2 || part[1] > 59 || part[2] > 59) return -1;
  const int sec = part[0] * 3600 + part[1] * 60 + part[2];
  return sec < 24 * 3600 + SIM_DAY_ROLL_SECONDS ? sec : -1;
}

// Prints the reason for an unknown id itself, so callers only have to end with exit code 1 when
// they get -1.
int FindSymbol(const IQuoteDataSource& source, const std::string& id) {
  std::vector<QuoteSymbolInfo> table;
  source.GetSymbols(table);
  for (const QuoteSymbolInfo& s : table)
    if (s.id == id) return s.index;
  std::fprintf(stderr, "sim-market: %s\n", UnknownSymbol(table, id).c_str());
  return -1;
}

// Works through the data source interface alone, so the live market and a replay print alike. sym
// must be an index returned by FindSymbol for the same source, as it is used unchecked as the
// position in the symbol table.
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
  // Only the advances decide whether the line is printed. The limit counts may be missing on their
  // own, so they go through Price with 0 decimals, which shows a missing value as "-".
  if (q.advances != QUOTE_NOVALUE)
    std::printf("  up %d down %d unchanged %d  limit up %s limit down %s\n", q.advances, q.declines, q.unchanged,
                Price(q.limitUps, 0).c_str(), Price(q.limitDowns, 0).c_str());
  std::printf("  %12s %8s | %-8s %12s\n", "bid vol", "bid", "ask", "ask vol");
  for (int k = 0; k < 5; ++k)
    std::printf("  %12d %8s | %-8s %12d\n", q.bids[k].volume, Price(q.bids[k].price, dp).c_str(),
                Price(q.asks[k].price, dp).c_str(), q.asks[k].volume);
  // Either an odd-lot deal or a best odd-lot bid is enough to show the line; a missing last price
  // or ask then prints as "-".
  if (q.oddTickCount > 0 || q.oddBids[0].price != QUOTE_NOVALUE)
    std::printf("  odd lots: last %s, %lld shares, %d ticks, bid %s ask %s\n", Price(q.oddLast, dp).c_str(),
                static_cast<long long>(q.oddVolume), q.oddTickCount, Price(q.oddBids[0].price, dp).c_str(),
                Price(q.oddAsks[0].price, dp).c_str());
  std::vector<QuoteTick> ticks;
  const int n = market.GetTicks(sym, 0, ticks);
  std::printf("  last %d of %d ticks:\n", std::min(nTicks, n), n);
  // Starts nTicks before the end, but not below 0: with 15 asked for, 100 ticks start at 85 and 4
  // ticks start at 0. With --ticks 0 only the heading is printed.
  for (int i = std::max(0, n - nTicks); i < n; ++i) {
    const QuoteTick& t = ticks[static_cast<size_t>(i)];
    std::printf("    %s %8s x %-7d total %-9lld bid %-8s ask %-8s %c%s\n", Clock(t.time).c_str(),
                Price(t.price, dp).c_str(), t.volume, static_cast<long long>(t.totalVolume), Price(t.bid, dp).c_str(),
                Price(t.ask, dp).c_str(), t.side ? t.side : '-', t.simulated ? " trial" : "");
  }
  std::vector<QuoteBar> bars;
  // When the source returns false for this symbol and frequency, the history part is left out and
  // the program still succeeds.
  if (market.GetHistory(sym, freq, 0, nBars, bars)) {
    std::printf("  history (%zu bars):\n", bars.size());
    for (const QuoteBar& b : bars)
      std::printf("    %d %06d  O %s H %s L %s C %s  V %.0f  A %.0f\n", b.date, b.time, Price(b.open, dp).c_str(),
                  Price(b.high, dp).c_str(), Price(b.low, dp).c_str(), Price(b.close, dp).c_str(), b.volume, b.amount);
  }
}

}  // namespace

// The whole command line is checked before a market or replay is created, so a refusal prints
// nothing on stdout. Exit codes: 0 for an answer, 1 for an unknown symbol or a failed recording or
// replay, 2 for a bad command line.
int main(int argc, char** argv) {
  uint64_t seed = 1;
  int32_t date = 20240603;
  int seconds = 14 * 3600 + 45 * 60;
  int nTicks = 15, nBars = 10;
  QuoteFreq freq = QUOTE_FREQ_DAY;
  bool list = false, news = false;
  std::string recordDir, replayDir;
  std::vector<std::string> ids;
  // date has a default, so its value cannot tell whether --date was given; the check against
  // --replay needs to know.
  bool dateGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    const bool takesValue = a == "--seed" || a == "--date" || a == "--time" || a == "--ticks" || a == "--bars" ||
                            a == "--freq" || a == "--record" || a == "--replay";
    if (takesValue && i + 1 >= argc) Refuse(a + " needs a value");
    // The next argument is taken as the value whatever it looks like, so --seed -1 is refused as a
    // bad number and not as an unknown option.
    const char* v = takesValue ? argv[++i] : "";
    uint64_t n = 0;
    if (a == "--seed") {
      if (!ParseCount(v, UINT64_MAX, &n)) Refuse("--seed " + std::string(v) + ": not a whole number");
      seed = n;
    } else if (a == "--date") {
      // The length test keeps out short numbers and extra leading zeros, which ParseCount accepts.
      // The bound of 99999999 makes the cast to int32_t fit.
      if (std::strlen(v) != 8 || !ParseCount(v, 99999999, &n) || !SimIsValidDate(static_cast<int32_t>(n)))
        Refuse("--date " + std::string(v) + ": not a date YYYYMMDD");
      date = static_cast<int32_t>(n);
      if (!SimIsTradingDay(SimDaysFromDate(date)))
        Refuse("--date " + std::string(v) + ": a weekend day; the market trades Monday to Friday");
      dateGiven = true;
    } else if (a == "--time") {
      seconds = ParseTime(v);
      if (seconds < 0) Refuse("--time " + std::string(v) + ": not a time HH:MM[:SS] before 31:00");
    } else if (a == "--ticks" || a == "--bars") {
      if (!ParseCount(v, 1000000, &n)) Refuse(a + " " + v + ": not a count from 0 to 1000000");
      (a == "--ticks" ? nTicks : nBars) = static_cast<int>(n);
    } else if (a == "--freq") {
      const std::string f = v;
      if (f == "day") freq = QUOTE_FREQ_DAY;
      else if (f == "week") freq = QUOTE_FREQ_WEEK;
      else if (f == "month") freq = QUOTE_FREQ_MONTH;
      else if (f == "min") freq = QUOTE_FREQ_MIN1;
      else Refuse("--freq " + f + ": one of day, week, month, min");
    } else if (a == "--record" || a == "--replay") {
      // An empty folder name must be refused, because empty recordDir and replayDir mean below
      // that the option was not given.
      if (!*v) Refuse(a + " needs a folder");
      (a == "--record" ? recordDir : replayDir) = v;
    } else if (a == "--list") list = true;
    else if (a == "--news") news = true;
    else if (a[0] == '-') Refuse("unknown option " + a);
    else ids.push_back(a);
  }
  if (argc == 1) {
    Usage(stderr);
    return 2;
  }
  if (!replayDir.empty() && dateGiven) Refuse("--date does not go with --replay: a recording plays its own day");
  if (!replayDir.empty() && !recordDir.empty()) Refuse("--record does not go with --replay");
  // --record needs no symbol, since it then records all of them.
  if (!list && !news && ids.empty() && recordDir.empty()) Refuse("nothing to print: give a SYMBOL, --list or --news");
  if (!replayDir.empty()) {
    // The clock starts at 0 because the day is not known until the recording is open; GetClock
    // then supplies the day that --time is applied to.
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
      if (sym < 0) return 1;
      PrintSymbol(*replay, sym, nTicks, freq, nBars);
    }
    return 0;
  }
  // A recording starts at the day's roll and plays forward to --time, so the recorder can be
  // attached before the updates happen. For printing, the market is created directly at --time.
  const int64_t start = SimMsFromDate(date, recordDir.empty() ? seconds : SIM_DAY_ROLL_SECONDS);
  // Declared before market, which is given a pointer to it, so the clock is destroyed after the
  // market.
  SimManualClock clock(start);
  SimMarketOptions options;
  options.seed = seed;
  options.clock = &clock;
  SimMarket market(options);

  if (!recordDir.empty()) {
    // The ids are looked up before Begin, so an unknown symbol ends the program before the
    // recorder is given the folder. An empty list stands for every symbol.
    std::vector<int> syms;
    for (const std::string& id : ids) {
      const int sym = FindSymbol(market, id);
      if (sym < 0) return 1;
      syms.push_back(sym);
    }
    SimRecorder recorder;
    if (!recorder.Begin(market, recordDir, syms)) {
      std::fprintf(stderr, "sim-market: cannot write to %s\n", recordDir.c_str());
      return 1;
    }
    // The order matters: Begin, then the advance that plays the day, then End, whose result
    // decides whether the recording counts as written.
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
      std::printf("%4d %-16s %s exch %2d type %2d/%d dp %d %s\n", d.info.index, d.info.id.c_str(),
                  PadTo(d.info.name, 20).c_str(),
                  d.info.exchId, d.info.symbolType, d.info.subType, d.info.decimalPt, d.info.industry.c_str());
  }
  if (news) {
    std::vector<QuoteNews> items;
    market.GetNews(0, items);
    for (const QuoteNews& n : items)
      std::printf("%d %d %06d [%s/%s] %s  (%s)\n", n.id, n.date, n.time, n.provider.c_str(), n.category.c_str(),
                  n.title.c_str(), n.symbols.c_str());
  }
  // --list, --news and symbols can be combined and print in that order. An unknown id stops the
  // loop with exit code 1, after the symbols before it have been printed.
  for (const std::string& id : ids) {
    const int sym = FindSymbol(market, id);
    if (sym < 0) return 1;
    PrintSymbol(market, sym, nTicks, freq, nBars);
  }
  return 0;
}
