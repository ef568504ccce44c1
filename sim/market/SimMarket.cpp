#include "sim/market/SimMarket.h"

#include <pthread.h>
#include <algorithm>
#include <utility>
#include <cmath>
#include <cerrno>
#include <cstdlib>
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "sim/clock/SimWallClock.h"
#include "sim/market/SimAdjust.h"
#include "sim/market/SimBars.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimDealerQuotes.h"
#include "sim/market/SimDeepBook.h"
#include "sim/market/SimFigures.h"
#include "sim/market/SimRankLists.h"
#include "sim/market/SimSymbolData.h"
#include "sim/market/SimStatSeries.h"
#include "sim/market/SimTickStore.h"
#include "sim/market/SimTradingDays.h"

namespace {

// Actors of the event queue. At one instant they act in this order: exchanges announce their
// sessions, symbols that walk on their own trade, odd lots follow the board lots, options price
// off their futures, and indices publish last, from their members' prices of that instant.
enum : uint32_t { kClsExchange = 0, kClsBoard = 1, kClsOdd = 2, kClsOption = 3, kClsIndex = 4 };
constexpr uint32_t kNewsActor = 0xFFFFF;
constexpr uint32_t Order(uint32_t cls, uint32_t idx) { return cls << 20 | idx; }

enum : uint8_t { EV_SEGSTART, EV_TRIAL, EV_CONT, EV_FIXED, EV_CLOSE, EV_NONE };

constexpr uint64_t kIntraday = 0x494e5452, kOddStream = 0x4f4444, kFactor = 0x464143;
constexpr int32_t NV = QUOTE_NOVALUE;

double Pow10(int n) {
  double f = 1;
  for (int i = 0; i < n; ++i) f *= 10;
  return f;
}

SimScheduleId FactorSchedule(SimFactorId f) {
  return f == SIM_FACTOR_HK ? SIM_SCHED_HK : f == SIM_FACTOR_CN ? SIM_SCHED_CN : SIM_SCHED_TW;
}

// Symbols whose price walks on its own bridge from the history's open to its close.
bool OwnWalk(SimKind k) {
  return k == SIM_KIND_STOCK || k == SIM_KIND_ETF || k == SIM_KIND_WARRANT || k == SIM_KIND_HKSTOCK ||
         k == SIM_KIND_CNSTOCK || k == SIM_KIND_CNINDEX;
}

// Symbols that keep a statistics series of their own book and deals (QUOTE_STAT_OWN), as a
// contract does: the bid/ask pane shows a stock's from it.
bool HasOwnStats(SimKind k) {
  return k == SIM_KIND_STOCK || k == SIM_KIND_ETF || k == SIM_KIND_WARRANT || k == SIM_KIND_HKSTOCK ||
         k == SIM_KIND_CNSTOCK;
}

void ClearBook(QuoteBookLevel* levels) {
  for (int i = 0; i < 5; ++i) levels[i] = QuoteBookLevel{};
}

// The replay of the day up to now is work nobody waits on at a program's start (the quote server
// is still starting until it is done): it yields the processor to the threads that are drawing
// the program's first frame, and takes a free core when there is one. Ten steps below the
// caller (not nineteen), so a loaded machine still plays it through in its own time
// (SimReplayNice).
void YieldToTheStart() {
#if defined(__linux__)
  const id_t self = static_cast<id_t>(gettid());
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, self);
  if (errno == 0) setpriority(PRIO_PROCESS, self, SimReplayNice(now));
#endif
}

}  // namespace

struct SimMarket::Live {
  QuoteSnapshot snap;
  // A day of every symbol's series is most of what the market holds: kept compactly.
  SimTickStore ticks, oddTicks;
  SimTickStore trials;   // a stock's published trial matches
  SimTickStore singles;  // a Shanghai/Shenzhen stock's single large orders
  SimTickStore cancels;  // and those of its large resting orders that were withdrawn
  SimCensusSeries census;  // an index's breadth, a row each minute since the open
  int32_t lead = NV;  // a China index's lead: its exchange's A shares weighted equally
  std::map<int, SimStatSeries> stats;  // its statistics by kind, a row each minute
  SimRandom rng, oddRng;
  // Board-lot stream: the segment it is in and what its next event is.
  int seg = 0;
  uint8_t kind = EV_NONE;
  int oddSeg = 0;
  uint8_t oddKind = EV_NONE;
  // The symbol's own part of its log price: a bridge from the open's gap to the close, walked
  // on the schedule's trading axis.
  double idio = 0, idioEnd = 0, idioSigma = 0, axisPrev = 0;
  double nightX = 0;      // futures: log price of the night session's bridge
  bool night = false;
  double latent = 0;      // the price the walk is at (scaled)
  double dealLatent = 0;  // where it was at the last deal
  int32_t close = NV;     // today's close
  int64_t memberVolume = 0;
  int32_t dealIds = 0;    // money-market deals: the last deal id handed out today
  int64_t boughtDeals = 0, soldDeals = 0;  // today's deals at the ask and at the bid
  bool subscribed = false;
  bool active = false;
};

// ---- Construction and the clock ------------------------------------------------------------

SimMarket::SimMarket(const SimMarketOptions& options) : options_(options), seed_(options.seed) {
  options_.minuteDays = std::clamp(options_.minuteDays, 0, 250);
  options_.newsPerDay = std::clamp(options_.newsPerDay, 0, 999);  // ids leave room for 999 a day
  options_.universe.extraStocks = std::clamp(options_.universe.extraStocks, 0, 9999);
  options_.universe.strikesEachSide = std::clamp(options_.universe.strikesEachSide, 1, 50);
  const int64_t now = options_.clock ? options_.clock->NowMs() : SimMsFromDate(20240603, 9 * 3600);
  const int32_t days = TradingDayAt(now);
  universe_ = std::make_unique<SimUniverse>(days, options_.universe);
  history_ = std::make_unique<SimHistory>(*universe_, seed_, days, options_.minuteDays);
  // The option chain is centred on the day's futures, which the history knows only now.
  universe_->AddOptionChain(history_->Reference(universe_->NearFuture(), days),
                            history_->Reference(universe_->NextFuture(), days));
  // The emerging board comes after the chain, then the Hong Kong index families and the
  // dealer-quoted bonds, so every other symbol keeps its place; the history walks the symbols
  // added (the rest are walked already).
  universe_->AddEmerging();
  universe_->AddHongKongIndices();
  universe_->AddDealerQuoted();
  universe_->AddStockOptions();
  history_->AddNewSymbols();
  const size_t n = static_cast<size_t>(universe_->Count());
  for (const SimSymbolDef& d : universe_->Symbols())
    if (d.kind == SIM_KIND_CNSTOCK) rankStocks_.push_back(d.info);
  live_.resize(n);
  perPoint_.resize(n);
  for (const SimSymbolDef& d : universe_->Symbols())
    perPoint_[static_cast<size_t>(d.info.index)] = d.info.multiplier / Pow10(d.info.decimalPt);
  heap_.reserve(2 * n + 16);
  scratch_.reserve(n);
  std::lock_guard<std::mutex> lock(mutex_);
  playedMs_ = SimMsFromDays(days, SIM_DAY_ROLL_SECONDS * 1000LL);
  StartDay(days, false);
  if (now > playedMs_ && !options_.deferCatchUp) {
    PlayUntil(now);
    playedMs_ = now;
  }
}

// The threads stop first (they use the members); the sink is not told, it may be gone already.
SimMarket::~SimMarket() {
  EndCatchUp();
  SimForgetWallClockSet(std::exchange(clockSetId_, 0));
  pump_.Stop();
}

int SimReplayNice(int callerNice) { return std::min(std::max(callerNice + 10, 10), 19); }

void SimMarket::CatchUpInBackground(std::function<void()> played) {
  if (!options_.clock || catchUp_.joinable()) return;
  catchUp_ = std::thread([this, played = std::move(played)] {
    pthread_setname_np(pthread_self(), "market-catchup");
    {
      std::lock_guard<std::mutex> lock(mutex_);
      {
        // Told under its own lock: the waiting caller cannot go on before the thread is done with it.
        std::lock_guard<std::mutex> told(catchUpMu_);
        catchUpLocked_ = true;
        catchUpCv_.notify_all();
      }
      // Played on a thread of its own that gives way to the start; `played` is called from this
      // one, so what it starts (the market's own thread) keeps the usual priority.
      std::thread replay([this] {
        YieldToTheStart();
        AdvanceLocked(options_.clock->NowMs());
      });
      replay.join();
    }
    if (played && !abandon_) played();
  });
  std::unique_lock<std::mutex> wait(catchUpMu_);
  catchUpCv_.wait(wait, [this] { return catchUpLocked_; });
}

void SimMarket::EndCatchUp() {
  if (!catchUp_.joinable()) return;
  abandon_ = true;
  catchUp_.join();
  abandon_ = false;
}

int32_t SimMarket::TradingDayAt(int64_t ms) {
  const int32_t d = SimDaysOfMs(ms);
  const int64_t msOfDay = ms - SimMsFromDays(d, 0);
  return SimTradingDayOnOrBefore(msOfDay < SIM_DAY_ROLL_SECONDS * 1000LL ? d - 1 : d);
}

bool SimMarket::Start(int intervalMs) {
  if (!options_.clock) return false;
  {
    // The sink hears that the source is live from the source's own thread, at its first pump.
    std::lock_guard<std::mutex> lock(mutex_);
    if (running_) return false;
    running_ = statusPending_ = true;
  }
  // While nothing is due (a closed market, a night, a weekend) the thread sleeps until it is; on
  // the machine's clock a set of the clock wakes it, to play up to the new time.
  if (pump_.StartPaced(
          [this] {
            Pump();
            return IdleMs();
          },
          intervalMs)) {
    if (dynamic_cast<const SimRealClock*>(options_.clock)) clockSetId_ = SimOnWallClockSet([this] { pump_.Wake(); });
    return true;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  running_ = statusPending_ = false;
  return false;
}

void SimMarket::Stop() {
  EndCatchUp();
  SimForgetWallClockSet(std::exchange(clockSetId_, 0));
  pump_.Stop();
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_) return;
  running_ = statusPending_ = false;
  if (sink_) sink_->OnMarketEvent(QUOTE_EVENT_STATUS, 0, 0);
}

void SimMarket::Pump() {
  if (options_.clock) AdvanceTo(options_.clock->NowMs());
}

int SimMarket::IdleMs() const {
  if (!options_.clock) return 0;
  double pace = 0;
  if (const auto* scaled = dynamic_cast<const SimScaledClock*>(options_.clock)) pace = scaled->Speed();
  else if (dynamic_cast<const SimRealClock*>(options_.clock)) pace = 1;
  if (!(pace > 0)) return 0;
  int64_t next;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    next = rollMs_;
    if (!heap_.empty()) next = std::min(next, heap_.front().ms);
  }
  // A day at most (a wait in an int); a set of the machine's clock wakes the pump meanwhile.
  const double wait = static_cast<double>(next - options_.clock->NowMs()) / pace;
  return wait <= 0 ? 0 : static_cast<int>(std::min(wait, 86400000.0)) + 1;
}

void SimMarket::AdvanceTo(int64_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (statusPending_ && sink_) sink_->OnMarketEvent(QUOTE_EVENT_STATUS, 0, 1);
  statusPending_ = false;
  AdvanceLocked(ms);
}

void SimMarket::AdvanceLocked(int64_t ms) {
  if (ms <= playedMs_) return;
  while (ms >= rollMs_) {
    PlayUntil(rollMs_ - 1);
    if (abandon_) return;  // the day is not over yet: it goes on at the next advance
    FinishDay();
    int32_t next = SimNextTradingDay(days_);
    // Days that would be over before `ms` are not played: their bars stay the model's.
    while (ms >= SimMsFromDays(SimNextTradingDay(next), SIM_DAY_ROLL_SECONDS * 1000LL))
      next = SimNextTradingDay(next);
    playedMs_ = SimMsFromDays(next, SIM_DAY_ROLL_SECONDS * 1000LL);
    StartDay(next, true);
  }
  PlayUntil(ms);
  if (!abandon_) playedMs_ = ms;
}

int64_t SimMarket::PlayedMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return playedMs_;
}

int32_t SimMarket::TradingDays() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return days_;
}

// ---- Days ----------------------------------------------------------------------------------

void SimMarket::StartDay(int32_t days, bool announce) {
  days_ = days;
  dayMs_ = SimMsFromDays(days, 0);
  rollMs_ = SimMsFromDays(SimNextTradingDay(days), SIM_DAY_ROLL_SECONDS * 1000LL);
  history_->ExtendTo(days);
  BuildFactors();
  heap_.clear();
  for (int sym = 0; sym < universe_->Count(); ++sym) InitLive(sym);
  BuildExchangeEvents();

  news_.clear();
  SimNewsForDay(seed_, SimPrevTradingDay(days), *universe_, options_.newsPerDay, news_);
  newsReleased_ = news_.size();  // yesterday's headlines are all out
  SimNewsForDay(seed_, days, *universe_, options_.newsPerDay, news_);
  if (newsReleased_ < news_.size()) Schedule(Order(kClsExchange, kNewsActor), news_[newsReleased_].releaseMs);

  for (int sym = 0; sym < universe_->Count(); ++sym) {
    const SimSymbolDef& d = universe_->At(sym);
    Live& L = live_[static_cast<size_t>(sym)];
    if (!L.active) continue;
    const uint32_t cls = d.kind == SIM_KIND_INDEX ? kClsIndex : d.kind == SIM_KIND_OPTION ? kClsOption : kClsBoard;
    Schedule(Order(cls, static_cast<uint32_t>(sym)), dayMs_ + SimGetSchedule(d.schedule).segs[0].start * 1000LL);
    if (d.oddLots)
      Schedule(Order(kClsOdd, static_cast<uint32_t>(sym)),
               dayMs_ + SimGetSchedule(SIM_SCHED_TWODD).segs[0].start * 1000LL);
  }

  if (announce && sink_) {
    for (const QuoteExchangeInfo& e : universe_->Exchanges())
      sink_->OnMarketEvent(QUOTE_EVENT_NEWDAY, e.id, SimDateFromDays(days));
    for (int sym = 0; sym < universe_->Count(); ++sym) Push(sym, QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_BOOK, 0, 0, 0, 0);
  }
}

void SimMarket::InitLive(int sym) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  const uint32_t seq = L.snap.seq;
  L.snap = QuoteSnapshot{};
  L.snap.seq = seq + 1;
  L.snap.tradeDate = SimDateFromDays(days_);
  L.snap.state = QUOTE_STATE_BEFORE;
  L.snap.reference = history_->Reference(sym, days_);
  history_->Limits(sym, days_, &L.snap.upperLimit, &L.snap.lowerLimit);
  if (d.kind == SIM_KIND_FUTURE || d.kind == SIM_KIND_OPTION)
    L.snap.openInterest = history_->OpenInterest(sym, SimPrevTradingDay(days_));
  if (d.kind == SIM_KIND_INDEX && d.info.exchId != QUOTE_EXCH_HK) {
    L.snap.advances = L.snap.declines = L.snap.unchanged = 0;
    L.snap.limitUps = L.snap.limitDowns = 0;
  } else if (d.kind == SIM_KIND_INDEX) {
    L.snap.advances = L.snap.declines = L.snap.unchanged = 0;
  }
  L.ticks.clear();
  L.boughtDeals = L.soldDeals = 0;
  L.oddTicks.clear();
  L.trials.clear();
  L.singles.clear();
  L.cancels.clear();
  L.census.clear();
  L.lead = NV;
  L.stats.clear();
  L.rng.Seed(SimRandom::Key(seed_, d.key, static_cast<uint64_t>(days_), kIntraday));
  L.oddRng.Seed(SimRandom::Key(seed_, d.key, static_cast<uint64_t>(days_), kOddStream));
  L.close = history_->Close(sym, days_);
  L.active = L.snap.reference != NV && L.close != NV;
  L.seg = L.oddSeg = 0;
  L.kind = L.oddKind = L.active ? EV_SEGSTART : EV_NONE;
  if (!L.active) L.snap.state = QUOTE_STATE_CLOSED;
  L.snap.notice = d.notice;
  if (L.active && d.halted) {
    L.active = false;
    L.kind = L.oddKind = EV_NONE;
    L.snap.state = QUOTE_STATE_HALTED;
  }
  L.memberVolume = 0;
  L.dealIds = 0;
  L.axisPrev = 0;
  L.idio = L.idioEnd = L.idioSigma = 0;
  L.latent = L.dealLatent = L.snap.reference == NV ? 0 : L.snap.reference;
  L.night = false;
  L.nightX = 0;
  if (L.active && d.kind == SIM_KIND_FUTURE) {
    // The basis over the index: yesterday's at the start, today's by the close.
    const double ixRef = history_->Reference(d.tracks, days_) / 100.0, ixClose = history_->Close(d.tracks, days_) / 100.0;
    L.idio = std::log(L.snap.reference / ixRef);
    L.idioEnd = std::log(L.close / ixClose);
    L.idioSigma = 0.006 / std::sqrt(SimGetSchedule(d.schedule).axisLen);
    L.axisPrev = SimGetSchedule(d.schedule).dayStart;  // by day the basis drifts in clock seconds
  } else if (L.active && OwnWalk(d.kind)) {
    const double axisLen = SimGetSchedule(d.schedule).axisLen;
    L.idio = history_->Gap(sym, days_);
    L.idioEnd = std::log(static_cast<double>(L.close) / L.snap.reference) -
                d.beta * history_->FactorClose(d.factor, days_);
    L.idioSigma = (d.kind == SIM_KIND_FUTURE ? 0.005 : d.vol) / std::sqrt(axisLen);
    L.latent = L.dealLatent = L.snap.reference * std::exp(d.beta * FactorAt(d.factor, 0) + L.idio);
  }
}

void SimMarket::BuildFactors() {
  // Each market's factor walks a bridge over its trading axis, from the day's gap to the day's
  // move, one point a second.
  for (int f = 0; f < SIM_FACTOR_COUNT; ++f) {
    const SimFactorId id = static_cast<SimFactorId>(f);
    const size_t n = static_cast<size_t>(SimGetSchedule(FactorSchedule(id)).axisLen);
    std::vector<double>& g = factorGrid_[f];
    g.resize(n + 1);
    SimRandom r(SimRandom::Key(seed_, 0xFAC7 + static_cast<uint64_t>(f), static_cast<uint64_t>(days_), kFactor));
    const double from = history_->FactorGap(id, days_), to = history_->FactorClose(id, days_);
    const double sigma = 0.011 / std::sqrt(static_cast<double>(n));
    g[0] = from;
    for (size_t i = 0; i + 1 < n; ++i) {
      const double left = static_cast<double>(n - i);
      g[i + 1] = g[i] + (to - g[i]) / left + sigma * std::sqrt((left - 1) / left) * r.Normal();
    }
    g[n] = to;
  }
}

void SimMarket::BuildExchangeEvents() {
  exchanges_.clear();
  for (size_t i = 0; i < universe_->Exchanges().size(); ++i) {
    ExchangeDay e;
    e.exchId = universe_->Exchanges()[i].id;
    const SimScheduleId sid = e.exchId == QUOTE_EXCH_TAIFEX ? SIM_SCHED_TAIFEX
                              : e.exchId == QUOTE_EXCH_HK   ? SIM_SCHED_HK
                              : e.exchId == QUOTE_EXCH_CHINA ? SIM_SCHED_CN
                              : e.exchId == QUOTE_EXCH_SH || e.exchId == QUOTE_EXCH_SZ ? SIM_SCHED_CNSTOCK
                                                             : SIM_SCHED_TW;
    const SimScheduleDef& s = SimGetSchedule(sid);
    int8_t state = QUOTE_STATE_BEFORE;
    for (int k = 0; k < s.count; ++k) {
      if (s.segs[k].state == state) continue;
      state = s.segs[k].state;
      e.changes.emplace_back(s.segs[k].start * 1000LL, state);
    }
    e.changes.emplace_back(s.closeTime * 1000LL, static_cast<int8_t>(QUOTE_STATE_CLOSED));
    exchanges_.push_back(std::move(e));
    Schedule(Order(kClsExchange, static_cast<uint32_t>(i)), dayMs_ + exchanges_.back().changes[0].first);
  }
}

void SimMarket::FinishDay() {
  // The day as played becomes history: its bar and its minutes.
  for (int sym = 0; sym < universe_->Count(); ++sym) {
    const Live& L = live_[static_cast<size_t>(sym)];
    QuoteBar bar;
    if (!DayBar(L, bar)) continue;
    std::vector<QuoteBar> minutes;
    TodayMinuteBars(sym, minutes);
    history_->SetPlayed(sym, days_, bar, std::move(minutes));
  }
}

// ---- The event queue ------------------------------------------------------------------------

void SimMarket::Schedule(uint32_t order, int64_t ms) {
  heap_.push_back(Event{ms, order});
  std::push_heap(heap_.begin(), heap_.end(), [](const Event& a, const Event& b) {
    return a.ms != b.ms ? a.ms > b.ms : a.order > b.order;
  });
}

void SimMarket::PlayUntil(int64_t ms) {
  const auto later = [](const Event& a, const Event& b) { return a.ms != b.ms ? a.ms > b.ms : a.order > b.order; };
  while (!heap_.empty() && heap_.front().ms <= ms && !abandon_.load(std::memory_order_relaxed)) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const Event e = heap_.back();
    heap_.pop_back();
    Dispatch(e.order, e.ms);
  }
}

void SimMarket::Dispatch(uint32_t order, int64_t ms) {
  const uint32_t cls = order >> 20, idx = order & 0xFFFFF;
  switch (cls) {
    case kClsExchange:
      if (idx == kNewsActor) StepNews(); else StepExchange(static_cast<int>(idx));
      break;
    case kClsOdd:
      StepOdd(static_cast<int>(idx), ms - dayMs_);
      break;
    default:
      StepBoard(static_cast<int>(idx), ms - dayMs_);
      break;
  }
}

void SimMarket::StepExchange(int idx) {
  ExchangeDay& e = exchanges_[static_cast<size_t>(idx)];
  if (e.next >= e.changes.size()) return;
  if (sink_) sink_->OnMarketEvent(QUOTE_EVENT_SESSION, e.exchId, e.changes[e.next].second);
  if (++e.next < e.changes.size()) Schedule(Order(kClsExchange, static_cast<uint32_t>(idx)), dayMs_ + e.changes[e.next].first);
}

void SimMarket::StepNews() {
  if (newsReleased_ >= news_.size()) return;
  if (sink_) sink_->OnNews(news_[newsReleased_].head);
  if (++newsReleased_ < news_.size()) Schedule(Order(kClsExchange, kNewsActor), news_[newsReleased_].releaseMs);
}

void SimMarket::StepBoard(int sym, int64_t msOfDay) {
  const SimSymbolDef& d = universe_->At(sym);
  const SimScheduleDef& s = SimGetSchedule(d.schedule);
  Live& L = live_[static_cast<size_t>(sym)];
  const double sod = msOfDay / 1000.0;
  const int32_t t = static_cast<int32_t>(msOfDay / 1000);
  const int firstTick = static_cast<int>(L.ticks.size());
  const bool index = d.kind == SIM_KIND_INDEX || d.kind == SIM_KIND_CNINDEX;
  if (L.kind == EV_CLOSE && !index && options_.closeDelaySeconds > 0 && L.snap.state != QUOTE_STATE_CLOSEDELAY) {
    // The closing call goes on: the state tells so until the close comes, that much later.
    L.snap.state = QUOTE_STATE_CLOSEDELAY;
    L.snap.time = t;
    ++L.snap.seq;
    Push(sym, QUOTE_CHANGED_QUOTE, firstTick, 0, 0, 0);
    const uint32_t cls = d.kind == SIM_KIND_OPTION ? kClsOption : kClsBoard;
    Schedule(Order(cls, static_cast<uint32_t>(sym)), dayMs_ + msOfDay + options_.closeDelaySeconds * 1000LL);
    return;
  }
  uint32_t parts = 0;
  switch (L.kind) {
    case EV_SEGSTART: {
      const SimSegment& g = s.segs[L.seg];
      if (L.snap.state != g.state) {
        L.snap.state = g.state;
        parts |= QUOTE_CHANGED_QUOTE;
      }
      if (g.entry == SIM_ENTRY_OPEN) {
        bool first = true;
        for (int k = 0; k < L.seg; ++k) first = first && s.segs[k].mode != SIM_SEG_CONT;
        parts |= OpeningDeal(sym, sod, t, first);
      } else if (g.entry == SIM_ENTRY_SETTLE && L.snap.last != NV) {
        L.snap.settlement = L.snap.last;
        parts |= QUOTE_CHANGED_QUOTE;
      }
      if (g.mode == SIM_SEG_TRIAL) parts |= TrialUpdate(sym, sod, t);
      if (g.mode == SIM_SEG_FIXED) parts |= IndexUpdate(sym, sod, t);
      break;
    }
    case EV_TRIAL:
      parts |= TrialUpdate(sym, sod, t);
      break;
    case EV_CONT:
      parts |= ContinuousUpdate(sym, sod, t);
      break;
    case EV_FIXED:
      parts |= IndexUpdate(sym, sod, t);
      break;
    case EV_CLOSE:
      parts |= index ? IndexUpdate(sym, sod, t) : ClosingDeal(sym, sod, t);
      L.snap.state = QUOTE_STATE_CLOSED;
      parts |= QUOTE_CHANGED_QUOTE;
      break;
    default:
      return;
  }
  if (parts) {
    L.snap.time = t;
    ++L.snap.seq;
    const int count = static_cast<int>(L.ticks.size()) - firstTick;
    Push(sym, parts | (count > 0 ? QUOTE_CHANGED_TICKS : 0u), firstTick, count, 0, 0);
  }
  if (L.kind == EV_CLOSE) {
    L.kind = EV_NONE;
    return;
  }
  ScheduleBoardNext(sym, msOfDay);
}

void SimMarket::ScheduleBoardNext(int sym, int64_t msOfDay) {
  const SimSymbolDef& d = universe_->At(sym);
  const SimScheduleDef& s = SimGetSchedule(d.schedule);
  Live& L = live_[static_cast<size_t>(sym)];
  const SimSegment& g = s.segs[L.seg];
  int64_t next = INT64_MAX;
  uint8_t kind = EV_NONE;
  if (g.mode == SIM_SEG_TRIAL || g.mode == SIM_SEG_FIXED) {
    next = msOfDay + g.step * 1000LL;
    kind = g.mode == SIM_SEG_TRIAL ? EV_TRIAL : EV_FIXED;
  } else if (g.mode == SIM_SEG_CONT && d.activity > 0) {
    next = msOfDay + std::max<int64_t>(1, static_cast<int64_t>(L.rng.Exponential() * 1000.0 / d.activity));
    kind = EV_CONT;
  }
  if (next >= g.end * 1000LL) {
    if (L.seg + 1 < s.count) {
      ++L.seg;
      next = s.segs[L.seg].start * 1000LL;
      kind = EV_SEGSTART;
    } else {
      next = s.closeTime * 1000LL;
      kind = EV_CLOSE;
    }
  }
  L.kind = kind;
  const uint32_t cls = d.kind == SIM_KIND_INDEX ? kClsIndex : d.kind == SIM_KIND_OPTION ? kClsOption : kClsBoard;
  Schedule(Order(cls, static_cast<uint32_t>(sym)), dayMs_ + next);
}

// ---- Prices and books ----------------------------------------------------------------------

double SimMarket::FactorAt(SimFactorId f, double sod) const {
  const std::vector<double>& g = factorGrid_[f];
  const double a = SimGetSchedule(FactorSchedule(f)).AxisAt(sod);
  const size_t i = std::min(static_cast<size_t>(a), g.size() - 2);
  const double frac = a - static_cast<double>(i);
  return g[i] + frac * (g[i + 1] - g[i]);
}

double SimMarket::Walk(int sym, double sod) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  if (d.kind == SIM_KIND_OPTION) {
    // Options are priced off where their future is now.
    L.latent = history_->OptionPremium(sym, live_[static_cast<size_t>(d.underlying)].latent,
                                       dayMs_ + static_cast<int64_t>(sod * 1000));
    return L.latent;
  }
  const SimScheduleDef& s = SimGetSchedule(d.schedule);
  const double a = s.AxisAt(sod);
  if (d.kind == SIM_KIND_FUTURE) return WalkFuture(sym, sod, a);
  if (a > L.axisPrev) {
    // One step of the Brownian bridge that ends at the close: exact for any step length.
    const double dt = a - L.axisPrev, rest = s.axisLen - L.axisPrev;
    if (rest > dt) {
      L.idio += (L.idioEnd - L.idio) * dt / rest + L.idioSigma * std::sqrt(dt * (rest - dt) / rest) * L.rng.Normal();
    } else {
      L.idio = L.idioEnd;
    }
    L.axisPrev = a;
  }
  L.latent = L.snap.reference * std::exp(d.beta * FactorAt(d.factor, sod) + L.idio);
  return L.latent;
}

double SimMarket::FairValue(int index) const {
  // The index as its members' prices stand in the walk (not as last published), in points.
  const SimSymbolDef& ix = universe_->At(index);
  // A stock future follows its stock.
  if (ix.members.empty()) return live_[static_cast<size_t>(index)].latent / Pow10(ix.info.decimalPt);
  double sum = 0;
  for (size_t i = 0; i < ix.members.size(); ++i)
    sum += ix.memberWeights[i] * live_[static_cast<size_t>(ix.members[i])].latent;
  return sum * ix.indexScale / Pow10(ix.info.decimalPt);
}

double SimMarket::WalkFuture(int sym, double sod, double axis) {
  // By day a future is its index's fair value times a basis that drifts from yesterday's to
  // today's; by night it walks a bridge of its own from where the day left it to the day's
  // close.
  const SimSymbolDef& d = universe_->At(sym);
  const SimScheduleDef& s = SimGetSchedule(d.schedule);
  Live& L = live_[static_cast<size_t>(sym)];
  const double nightStart = s.segs[s.count - 1].start;
  if (sod < nightStart) {
    const double dt = sod - L.axisPrev;
    if (dt > 0) {
      L.idio += (L.idioEnd - L.idio) * (1 - std::exp(-dt / 3600)) + 0.0004 * std::sqrt(dt / 3600) * L.rng.Normal();
      L.axisPrev = sod;
    }
    L.latent = FairValue(d.tracks) * std::exp(L.idio);
    return L.latent;
  }
  if (!L.night) {
    L.night = true;
    L.nightX = std::log(std::max(1.0, L.latent));
    L.axisPrev = s.segs[s.count - 1].axis0;
  }
  if (axis > L.axisPrev) {
    const double target = std::log(static_cast<double>(L.close));
    const double dt = axis - L.axisPrev, rest = s.axisLen - L.axisPrev;
    if (rest > dt)
      L.nightX += (target - L.nightX) * dt / rest + L.idioSigma * std::sqrt(dt * (rest - dt) / rest) * L.rng.Normal();
    else
      L.nightX = target;
    L.axisPrev = axis;
  }
  L.latent = std::exp(L.nightX);
  return L.latent;
}

int32_t SimMarket::ClampPrice(int sym, double price) const {
  const Live& L = live_[static_cast<size_t>(sym)];
  const SimSpreadLadder& ladder = universe_->Ladder(sym);
  int32_t p = ladder.Nearest(std::clamp(price, 0.0, 2.0e9));
  if (L.snap.upperLimit != NV && p > L.snap.upperLimit) p = L.snap.upperLimit;
  if (L.snap.lowerLimit != NV && p < L.snap.lowerLimit) p = L.snap.lowerLimit;
  return std::max(p, ladder.TickAt(1));
}

void SimMarket::SetBook(int sym, double p) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  const SimSpreadLadder& ladder = universe_->Ladder(sym);
  QuoteSnapshot& q = L.snap;
  const int32_t up = q.upperLimit, lo = q.lowerLimit;
  const int32_t minP = std::max(ladder.TickAt(1), lo == NV ? 0 : lo);
  p = std::clamp(p, 0.0, 2.0e9);
  int32_t bid = NV, ask = NV;
  bool locked = false;
  if (up != NV && p >= up) {
    bid = up;  // locked at limit up: buyers queue at the limit, nobody sells below it
    locked = true;
  } else if (lo != NV && p <= lo) {
    ask = lo;  // locked at limit down
    locked = true;
  } else {
    const int32_t f = ladder.Floor(static_cast<int32_t>(std::floor(p)));
    bid = f >= minP ? f : NV;
    ask = bid == NV ? minP : ladder.Up(bid);
    if (d.activity < 0.15 && L.rng.Chance(0.3)) ask = ladder.Up(ask);
    if (up != NV && ask > up) ask = up;
  }
  QuoteBookLevel oldBids[5], oldAsks[5];
  std::copy(q.bids, q.bids + 5, oldBids);
  std::copy(q.asks, q.asks + 5, oldAsks);
  // Book volumes are redrawn on every update, so they are drawn cheaply (no logarithms):
  // a level that stays keeps most of its volume, pulled toward the usual size; a new level
  // starts anywhere from a quarter to one and three quarters of it.
  const auto volumeAt = [&](const QuoteBookLevel* old, int32_t price, int k, bool lockSide) {
    const double usual = d.depth * (lockSide ? 40.0 : 1.0 + 0.25 * k);
    double v = -1;
    for (int i = 0; i < 5 && v < 0; ++i)
      if (old[i].price == price && old[i].volume > 0)
        v = old[i].volume + 0.15 * (usual - old[i].volume) + 0.2 * old[i].volume * (2 * L.rng.Uniform() - 1);
    if (v < 0) v = usual * (0.25 + 1.5 * L.rng.Uniform());
    v = std::min(v, 1.0e9);
    return std::max<int32_t>(d.unit, static_cast<int32_t>(v / d.unit + 0.5) * d.unit);
  };
  ClearBook(q.bids);
  ClearBook(q.asks);
  for (int k = 0, price = bid; k < 5 && price != NV && price >= minP; ++k, price = ladder.Down(price)) {
    q.bids[k].price = price;
    q.bids[k].volume = volumeAt(oldBids, price, k, locked && k == 0);
  }
  for (int k = 0, price = ask; k < 5 && price != NV && (up == NV || price <= up); ++k, price = ladder.Up(price)) {
    q.asks[k].price = price;
    q.asks[k].volume = volumeAt(oldAsks, price, k, locked && k == 0);
  }
  // Futures: spread orders put derived orders at the best prices, a share of the book there
  // (worked out from the book, so the day's random stream stays as it was).
  if (d.info.symbolType == QUOTE_TYPE_FUTURES) {
    q.derivedBid = q.derivedAsk = QuoteBookLevel();
    if (q.bids[0].price != NV) q.derivedBid = {q.bids[0].price, std::max<int32_t>(1, q.bids[0].volume / 6)};
    if (q.asks[0].price != NV) q.derivedAsk = {q.asks[0].price, std::max<int32_t>(1, q.asks[0].volume / 7)};
  }
  if (SimHasDeepBook(d)) {
    SimDeepenBook(d, ladder, q);
    queues_.Follow(d, sym, q);
  }
}

int32_t SimMarket::DealVolume(int sym, double scale) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  double v = d.dealSize * scale * std::exp(0.9 * L.rng.Normal() - 0.405);
  if (L.rng.Chance(0.02)) v *= 8;  // now and then a block
  v = std::min(v, 1.0e9);
  if (d.dayVolumeLimit > 0) {
    // A deal takes at most a sixteenth of the room the day has left, so the total never passes
    // the limit; once less than a unit is left there is no deal (0).
    const int64_t room = d.dayVolumeLimit - L.snap.totalVolume;
    const int64_t most = room / 16 / d.unit * d.unit;
    if (most < d.unit) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(std::llround(v / d.unit) * d.unit, d.unit, most));
  }
  return std::max<int32_t>(d.unit, static_cast<int32_t>(std::lround(v / d.unit)) * d.unit);
}

void SimMarket::Deal(int sym, int32_t time, int32_t price, int32_t volume, char side) {
  if (volume <= 0) return;  // a day already at its volume limit
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  const bool opening = q.open == NV;
  q.simulated = false;
  q.last = price;
  q.lastVolume = volume;
  q.totalVolume += volume;
  q.amount += SimDealAmount(price, volume, perPoint_[static_cast<size_t>(sym)]);
  if (q.open == NV) {
    q.open = q.high = q.low = price;
  } else {
    q.high = std::max(q.high, price);
    q.low = std::min(q.low, price);
  }
  if (side == QUOTE_SIDE_BID) q.innerVolume += volume, ++L.soldDeals;
  if (side == QUOTE_SIDE_ASK) q.outerVolume += volume, ++L.boughtDeals;
  // The deal takes volume off the level it dealt against.
  QuoteBookLevel& hit = side == QUOTE_SIDE_ASK ? q.asks[0] : q.bids[0];
  if (side != QUOTE_SIDE_NONE && hit.price == price) hit.volume = std::max(d.unit, hit.volume - volume);
  if (q.openInterest != NV) {
    // Open interest drifts back toward its usual level.
    const double base = std::max(1, d.baseOpenInterest);
    if (L.rng.Chance(0.5 - 0.2 * std::clamp((q.openInterest - base) / base, -1.0, 1.0)))
      q.openInterest += volume;
    else
      q.openInterest = std::max(0, q.openInterest - volume);
  }
  QuoteTick tick;
  tick.time = time;
  tick.price = price;
  tick.volume = volume;
  tick.totalVolume = q.totalVolume;
  tick.bid = q.bids[0].price;
  tick.ask = q.asks[0].price;
  tick.side = side;
  if (d.info.symbolType == QUOTE_TYPE_CHEQUE && d.info.subType == 1) tick.terms = DealTerms(L);
  L.ticks.push_back(tick);
  q.tickCount = static_cast<int32_t>(L.ticks.size());
  if (d.kind == SIM_KIND_FUTURE || d.kind == SIM_KIND_OPTION || HasOwnStats(d.kind)) SampleStats(sym, time);
  UpdateFigures(sym, time, opening);
  // Shanghai and Shenzhen publish the large single orders behind the deals: here, a deal of at
  // least twice the usual size is one.
  if (d.kind == SIM_KIND_CNSTOCK && volume >= 2 * d.dealSize) {
    L.singles.push_back(tick);
    // Every third such order meets a large resting order on the other side being withdrawn: one
    // to three times the deal's size at that side's best price. Taken from the deal itself, so the
    // market's random walk is the same with or without it.
    if ((time + volume) % 3 == 0) {
      QuoteTick cancel;
      cancel.time = time;
      cancel.side = side == QUOTE_SIDE_BID ? QUOTE_SIDE_ASK : QUOTE_SIDE_BID;
      cancel.price = cancel.side == QUOTE_SIDE_BID ? q.bids[0].price : q.asks[0].price;
      cancel.volume = volume * (1 + time % 3);
      if (cancel.price != QUOTE_NOVALUE && cancel.price > 0) L.cancels.push_back(cancel);
    }
  }
}

void SimMarket::BookTotals(int sym, double* book) const {
  const QuoteSnapshot& q = live_[static_cast<size_t>(sym)].snap;
  // The book's orders are counted in the symbol's usual deal size, as its statistics count them.
  const double size = std::max(1.0, universe_->At(sym).dealSize);
  for (int side = 0; side < 2; ++side)
    for (const QuoteBookLevel& l : side == 0 ? q.bids : q.asks)
      if (l.price != NV && l.volume > 0)
        book[side] += l.volume, book[2 + side] += static_cast<double>(std::max<int64_t>(1, std::llround(l.volume / size)));
}

void SimMarket::SetBookFigures(QuoteFigures& f, const double* book, bool opening) {
  if (opening) {
    f.openBidVolume = book[0], f.openAskVolume = book[1];
    f.openBidOrders = book[2], f.openAskOrders = book[3];
  }
  f.avgBidSize = book[2] > 0 ? book[0] / book[2] : QUOTE_NOFIGURE;
  f.avgAskSize = book[3] > 0 ? book[1] / book[3] : QUOTE_NOFIGURE;
}

void SimMarket::UpdateFigures(int sym, int32_t time, bool opening) {
  const SimSymbolDef& d = universe_->At(sym);
  QuoteSnapshot& q = live_[static_cast<size_t>(sym)].snap;
  QuoteFigures& f = q.figures;
  if (d.kind != SIM_KIND_INDEX) {
    double book[4] = {0, 0, 0, 0};
    BookTotals(sym, book);
    SetBookFigures(f, book, opening);
  }
  auto points = [this](int s, int32_t price) {
    return price == NV ? std::nan("") : price / std::pow(10.0, universe_->At(s).info.decimalPt);
  };
  if (d.kind == SIM_KIND_FUTURE && d.tracks >= 0) {
    const QuoteSnapshot& ix = live_[static_cast<size_t>(d.tracks)].snap;
    const double basis = points(sym, q.last) - points(d.tracks, ix.last != NV ? ix.last : ix.reference);
    f.basis = std::isnan(basis) ? QUOTE_NOFIGURE : basis;
  }
  if (d.kind == SIM_KIND_OPTION && d.underlying >= 0) {
    const QuoteSnapshot& fut = live_[static_cast<size_t>(d.underlying)].snap;
    const double future = points(d.underlying, fut.last != NV ? fut.last : fut.reference);
    SimOptionFigures(d.call, std::isnan(future) ? 0 : future, d.strikePoints,
                     history_->OptionYears(sym, dayMs_ + time * 1000LL), points(sym, q.last), f);
    std::vector<int>& chain = chains_[d.underlying];
    if (chain.empty())
      for (int s = 0; s < universe_->Count(); ++s)
        if (universe_->At(s).kind == SIM_KIND_OPTION && universe_->At(s).underlying == d.underlying) chain.push_back(s);
    double volume[2] = {0, 0}, interest[2] = {0, 0};
    for (int s : chain) {
      const QuoteSnapshot& o = live_[static_cast<size_t>(s)].snap;
      const int put = universe_->At(s).call ? 0 : 1;
      volume[put] += static_cast<double>(o.totalVolume);
      if (o.openInterest != NV) interest[put] += o.openInterest;
    }
    f.putCallVolume = volume[0] > 0 ? volume[1] / volume[0] : QUOTE_NOFIGURE;
    f.putCallOpenInterest = interest[0] > 0 ? interest[1] / interest[0] : QUOTE_NOFIGURE;
  }
}

QuoteDealTerms SimMarket::DealTerms(Live& L) {
  // Now and then a record restates or withdraws one of the last few deals instead of being a
  // deal of its own; it keeps that deal's id and terms.
  const double kind = L.rng.Uniform();
  const int32_t back = 1 + static_cast<int32_t>(L.rng.Uniform() * 8);
  if (kind < 0.06 && static_cast<int32_t>(L.ticks.size()) >= back) {
    const QuoteTick& earlier = L.ticks[L.ticks.size() - static_cast<size_t>(back)];
    if (earlier.terms.kind == QUOTE_DEAL_NORMAL) {
      QuoteDealTerms t = earlier.terms;
      t.kind = kind < 0.04 ? QUOTE_DEAL_CORRECTION : QUOTE_DEAL_CANCEL;
      return t;
    }
  }
  QuoteDealTerms t;
  t.id = ++L.dealIds;
  t.paper = 1 + std::min(4, static_cast<int>(L.rng.Uniform() * 5));
  t.side = L.rng.Chance(0.6) ? 1 : 2;
  // Most paper is short: a month or less; the rest up to half a year.
  t.days = L.rng.Chance(0.8) ? 1 + std::min(29, static_cast<int>(L.rng.Uniform() * 30))
                             : 31 + std::min(149, static_cast<int>(L.rng.Uniform() * 150));
  t.kind = QUOTE_DEAL_NORMAL;
  return t;
}

// ---- Updates ---------------------------------------------------------------------------------

uint32_t SimMarket::ContinuousUpdate(int sym, double sod, int32_t t) {
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  const double p = Walk(sym, sod);
  const int32_t oldBid = q.bids[0].price, oldAsk = q.asks[0].price;
  SetBook(sym, p);
  const bool moved = q.bids[0].price != oldBid || q.asks[0].price != oldAsk;
  uint32_t parts = QUOTE_CHANGED_BOOK;
  const bool lockedUp = q.upperLimit != NV && q.asks[0].price == NV && q.bids[0].price == q.upperLimit;
  const bool lockedDown = q.lowerLimit != NV && q.bids[0].price == NV && q.asks[0].price == q.lowerLimit;
  if (L.rng.Chance(moved ? 0.75 : 0.35)) {
    char side;
    if (lockedUp) side = QUOTE_SIDE_BID;
    else if (lockedDown) side = QUOTE_SIDE_ASK;
    else if (const int32_t b = q.bids[0].price, a = q.asks[0].price; b != NV && a != NV && 2 * p != 0.0 + a + b)
      // A deal takes the side the price leans to in the spread: above its middle buyers lift
      // the ask, below it sellers hit the bid. A side drawn from each step's wobble would send
      // the last price up and down the spread at nearly every deal, and an index of such
      // members with it (one tick of its heaviest member is tens of points).
      side = 2 * p > 0.0 + a + b ? QUOTE_SIDE_ASK : QUOTE_SIDE_BID;
    else if (p > L.dealLatent) side = QUOTE_SIDE_ASK;
    else if (p < L.dealLatent) side = QUOTE_SIDE_BID;
    else side = L.rng.Chance(0.5) ? QUOTE_SIDE_ASK : QUOTE_SIDE_BID;
    int32_t price = side == QUOTE_SIDE_ASK ? q.asks[0].price : q.bids[0].price;
    if (price == NV) {
      side = side == QUOTE_SIDE_ASK ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK;
      price = side == QUOTE_SIDE_ASK ? q.asks[0].price : q.bids[0].price;
    }
    if (price != NV) {
      Deal(sym, t, price, DealVolume(sym, lockedUp || lockedDown ? 0.3 : 1.0), side);
      L.dealLatent = p;
      parts |= QUOTE_CHANGED_QUOTE;
    }
  }
  return parts;
}

uint32_t SimMarket::TrialUpdate(int sym, double sod, int32_t t) {
  const SimSymbolDef& d = universe_->At(sym);
  const SimScheduleDef& s = SimGetSchedule(d.schedule);
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  const SimSegment& g = s.segs[L.seg];
  // Trial prices wander around where the market will open and settle on it as the open nears.
  const double base = Walk(sym, sod);
  const double rest = std::max(0.0, (g.end - sod) / (g.end - g.start));
  const double sigma = d.kind == SIM_KIND_OPTION ? 0.05 : std::max(0.003, 0.3 * d.vol);
  const double p = base * std::exp(sigma * std::sqrt(rest) * L.rng.Normal());
  const int32_t price = ClampPrice(sym, p);
  SetBook(sym, price);
  q.simulated = true;
  q.last = price;
  q.lastVolume = DealVolume(sym, 10);
  uint32_t parts = QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_BOOK;
  if (d.info.exchId == QUOTE_EXCH_TAIFEX) {
    // The futures market publishes its trial matches as ticks of their own.
    QuoteTick tick;
    tick.time = t;
    tick.price = price;
    tick.volume = q.lastVolume;
    tick.totalVolume = q.totalVolume;
    tick.bid = q.bids[0].price;
    tick.ask = q.asks[0].price;
    tick.simulated = true;
    L.ticks.push_back(tick);
    q.tickCount = static_cast<int32_t>(L.ticks.size());
  } else if (d.kind == SIM_KIND_STOCK && d.schedule == SIM_SCHED_TW) {
    // A Taiwan stock's trial prices are a list of their own; its deals stay the real ones.
    QuoteTick tick;
    tick.time = t;
    tick.price = price;
    tick.volume = q.lastVolume;
    tick.totalVolume = q.lastVolume;
    tick.bid = q.bids[0].price;
    tick.ask = q.asks[0].price;
    tick.simulated = true;
    L.trials.push_back(tick);
    parts |= QUOTE_CHANGED_TRIAL;
  }
  return parts;
}

uint32_t SimMarket::OpeningDeal(int sym, double sod, int32_t t, bool firstSession) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  const double latent = Walk(sym, sod);
  // The day's first call opens where the history says the day opened.
  const int32_t price = firstSession && OwnWalk(d.kind) ? history_->Open(sym, days_) : ClampPrice(sym, latent);
  SetBook(sym, price);
  Deal(sym, t, price, DealVolume(sym, 12), QUOTE_SIDE_NONE);
  L.dealLatent = latent;
  return QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_BOOK;
}

uint32_t SimMarket::ClosingDeal(int sym, double sod, int32_t t) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  Walk(sym, sod);
  // The close is the model's (so tomorrow's reference is today's played close); a stock's
  // closing call is one auction deal, a future's last deal is an ordinary one.
  const int32_t price = ClampPrice(sym, L.close);
  const bool auction =
      d.kind == SIM_KIND_STOCK || d.kind == SIM_KIND_ETF || d.kind == SIM_KIND_WARRANT || d.kind == SIM_KIND_HKSTOCK ||
      d.kind == SIM_KIND_CNSTOCK;
  const char side = auction || q.last == NV || price == q.last ? QUOTE_SIDE_NONE
                    : price > q.last                           ? QUOTE_SIDE_ASK
                                                               : QUOTE_SIDE_BID;
  SetBook(sym, price);
  Deal(sym, t, price, DealVolume(sym, auction ? 15 : 1), side);
  return QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_BOOK;
}

uint32_t SimMarket::IndexUpdate(int sym, double sod, int32_t t) {
  const SimSymbolDef& d = universe_->At(sym);
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  int32_t value;
  int64_t volume;
  double amount;
  if (d.kind == SIM_KIND_INDEX) {
    // Computed from the members as they stand at this instant; untraded members count at
    // their reference.
    scratch_.clear();
    volume = 0;
    amount = 0;
    int32_t adv = 0, dec = 0, unch = 0, lu = 0, ld = 0;
    // The members' books: an index's book figures are theirs together.
    double book[4] = {0, 0, 0, 0};  // bid volume, ask volume, bid orders, ask orders
    const bool opening = q.open == NV;
    for (int m : d.members) {
      const QuoteSnapshot& ms = live_[static_cast<size_t>(m)].snap;
      BookTotals(m, book);
      const int32_t price = ms.last != NV && !ms.simulated ? ms.last : ms.reference;
      scratch_.push_back(price);
      volume += ms.totalVolume;
      amount += ms.amount;
      if (ms.last == NV || ms.simulated || ms.last == ms.reference) ++unch;
      else if (ms.last > ms.reference) ++adv;
      else ++dec;
      if (!ms.simulated && ms.last != NV && ms.last == ms.upperLimit) ++lu;
      if (!ms.simulated && ms.last != NV && ms.last == ms.lowerLimit) ++ld;
    }
    value = SimHistory::IndexValue(d, scratch_.data());
    SetBookFigures(q.figures, book, opening);
    q.advances = adv;
    q.declines = dec;
    q.unchanged = unch;
    if (q.limitUps != NV) {
      q.limitUps = lu;
      q.limitDowns = ld;
    }
  } else {
    // A China index walks on its own; its market's volume comes in with each publication.
    const bool closing = L.kind == EV_CLOSE;
    value = closing ? L.close : static_cast<int32_t>(std::llround(Walk(sym, sod)));
    const double perStep = d.dailyVolume / (SimGetSchedule(d.schedule).axisLen / 3.0);
    const int64_t add = static_cast<int64_t>(perStep * std::exp(0.5 * L.rng.Normal() - 0.125));
    volume = L.memberVolume + add;
    amount = q.amount + static_cast<double>(add) * 12.0;
  }
  const int64_t delta = volume - L.memberVolume;
  L.memberVolume = volume;
  q.last = value;
  q.lastVolume = static_cast<int32_t>(std::min<int64_t>(delta, INT32_MAX));
  q.totalVolume = volume;
  q.amount = amount;
  if (q.open == NV) {
    q.open = q.high = q.low = value;
  } else {
    q.high = std::max(q.high, value);
    q.low = std::min(q.low, value);
  }
  QuoteTick tick;
  tick.time = t;
  tick.price = value;
  tick.volume = q.lastVolume;
  tick.totalVolume = volume;
  L.ticks.push_back(tick);
  q.tickCount = static_cast<int32_t>(L.ticks.size());
  if (d.kind == SIM_KIND_CNINDEX) {
    // The lead line: the index's reference moved by the mean change of its exchange's A shares,
    // each counted alike whatever its size; the index itself until one of them has traded.
    const int16_t exch = std::string_view(d.info.id).ends_with(".SH") ? QUOTE_EXCH_SH : QUOTE_EXCH_SZ;
    double sum = 0;
    int n = 0;
    for (int m = 0; m < universe_->Count(); ++m) {
      const SimSymbolDef& share = universe_->At(m);
      if (share.kind != SIM_KIND_CNSTOCK || share.info.exchId != exch) continue;
      const QuoteSnapshot& ms = live_[static_cast<size_t>(m)].snap;
      if (ms.last == NV || ms.simulated || ms.reference == NV || ms.reference <= 0) continue;
      sum += static_cast<double>(ms.last) / ms.reference;
      ++n;
    }
    L.lead = n > 0 && q.reference != NV ? static_cast<int32_t>(std::llround(q.reference * sum / n)) : value;
  }
  // The first update of each minute keeps the breadth of the members as it stands then (of a
  // China index: its lead).
  if ((d.kind == SIM_KIND_INDEX || d.kind == SIM_KIND_CNINDEX) && (L.census.empty() || L.census.back().time / 60 < t / 60)) {
    QuoteCensusRow row = Census(sym);
    row.time = t;
    L.census.push_back(row);
  }
  if (d.kind == SIM_KIND_INDEX) SampleStats(sym, t);
  return QUOTE_CHANGED_QUOTE;
}

QuoteCensusRow SimMarket::Census(int sym) const {
  const SimSymbolDef& d = universe_->At(sym);
  const QuoteSnapshot& index = live_[static_cast<size_t>(sym)].snap;
  QuoteCensusRow c;
  c.time = index.time;
  c.indexValue = d.kind == SIM_KIND_CNINDEX ? live_[static_cast<size_t>(sym)].lead : index.last;
  c.indexVolume = index.lastVolume;
  for (int m : d.members) {
    const QuoteSnapshot& q = live_[static_cast<size_t>(m)].snap;
    const bool traded = q.last != NV && !q.simulated;
    const int64_t volume = std::max<int64_t>(q.totalVolume, 0);
    if (!traded || q.reference == NV || q.last == q.reference) {
      ++c.unchanged;
      c.unchVolume += volume;
    } else if (q.last > q.reference) {
      ++c.advancing;
      c.advVolume += volume;
      c.advAmount += q.amount;
      if (q.upperLimit != NV && q.last >= q.upperLimit) ++c.limitUp, c.limitUpVolume += volume, c.limitUpAmount += q.amount;
    } else {
      ++c.declining;
      c.decVolume += volume;
      c.decAmount += q.amount;
      if (q.lowerLimit != NV && q.last <= q.lowerLimit) ++c.limitDown, c.limitDownVolume += volume, c.limitDownAmount += q.amount;
    }
    if (traded && q.open != NV) {
      if (q.last > q.open) ++c.aboveOpen;
      else if (q.last < q.open) ++c.belowOpen;
      if (q.last == q.high) ++c.atHigh;
      if (q.last == q.low) ++c.atLow;
    }
    c.outerVolume += std::max<int64_t>(q.outerVolume, 0);
    c.innerVolume += std::max<int64_t>(q.innerVolume, 0);
    for (int k = 0; k < 5; ++k) {
      if (q.bids[k].price != NV && q.bids[k].volume > 0) c.bidBook += q.bids[k].volume;
      if (q.asks[k].price != NV && q.asks[k].volume > 0) c.askBook += q.asks[k].volume;
    }
  }
  return c;
}

int SimMarket::GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return -1;
  const SimSymbolDef& d = universe_->At(sym);
  if (d.kind != SIM_KIND_CNINDEX && (d.kind != SIM_KIND_INDEX || d.members.empty())) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  const Live& L = live_[static_cast<size_t>(sym)];
  std::vector<QuoteCensusRow> all;
  L.census.AppendTo(all);
  // The row of now follows once the index has moved since the last minute's row.
  if (L.snap.time > 0 && (all.empty() || all.back().time != L.snap.time)) all.push_back(Census(sym));
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < all.size(); ++i) out.push_back(all[i]);
  return static_cast<int>(all.size());
}

// ---- Odd lots --------------------------------------------------------------------------------

void SimMarket::SetOddBook(int sym) {
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  const SimSpreadLadder& ladder = universe_->Ladder(sym);
  // Odd-lot orders sit around the board-lot book, a tick or two wider.
  int32_t bid = q.bids[0].price, ask = q.asks[0].price;
  const int32_t centre = q.last != NV ? q.last : q.reference;
  if (bid == NV && ask == NV) {
    bid = ladder.Floor(centre);
    ask = ladder.Up(bid);
  }
  if (bid != NV && L.oddRng.Chance(0.4) && ladder.Down(bid) >= std::max(ladder.TickAt(1), q.lowerLimit == NV ? 0 : q.lowerLimit))
    bid = ladder.Down(bid);
  if (ask != NV && L.oddRng.Chance(0.4) && (q.upperLimit == NV || ladder.Up(ask) <= q.upperLimit))
    ask = ladder.Up(ask);
  ClearBook(q.oddBids);
  ClearBook(q.oddAsks);
  const int32_t minP = std::max(ladder.TickAt(1), q.lowerLimit == NV ? 0 : q.lowerLimit);
  for (int k = 0, p = bid; k < 5 && p != NV && p >= minP; ++k, p = ladder.Down(p)) {
    q.oddBids[k].price = p;
    q.oddBids[k].volume = std::max(1, static_cast<int32_t>(std::lround(600 * std::exp(0.8 * L.oddRng.Normal()))));
  }
  for (int k = 0, p = ask; k < 5 && p != NV && (q.upperLimit == NV || p <= q.upperLimit); ++k, p = ladder.Up(p)) {
    q.oddAsks[k].price = p;
    q.oddAsks[k].volume = std::max(1, static_cast<int32_t>(std::lround(600 * std::exp(0.8 * L.oddRng.Normal()))));
  }
}

void SimMarket::StepOdd(int sym, int64_t msOfDay) {
  Live& L = live_[static_cast<size_t>(sym)];
  QuoteSnapshot& q = L.snap;
  const int32_t t = static_cast<int32_t>(msOfDay / 1000);
  const int first = static_cast<int>(L.oddTicks.size());
  bool changed = false;
  if (L.oddKind == EV_CONT || L.oddKind == EV_TRIAL || L.oddKind == EV_CLOSE) {
    SetOddBook(sym);
    changed = true;
    QuoteTick tick;
    tick.time = t;
    const bool closing = L.oddKind == EV_CLOSE;
    const bool trial = !closing && (L.oddKind == EV_TRIAL || L.oddRng.Chance(0.4));
    char side = closing ? QUOTE_SIDE_NONE : L.oddRng.Chance(0.5) ? QUOTE_SIDE_ASK : QUOTE_SIDE_BID;
    int32_t price = NV;
    if (closing) {
      // The after-hours match crosses at the day's board-lot close.
      price = q.last != NV ? q.last : q.reference;
    } else {
      price = side == QUOTE_SIDE_ASK ? q.oddAsks[0].price : q.oddBids[0].price;
      if (price == NV) {
        side = side == QUOTE_SIDE_ASK ? QUOTE_SIDE_BID : QUOTE_SIDE_ASK;
        price = side == QUOTE_SIDE_ASK ? q.oddAsks[0].price : q.oddBids[0].price;
      }
    }
    if (price != NV) {
      const int32_t volume =
          std::max(1, static_cast<int32_t>(std::lround((closing ? 3000 : 400) * std::exp(0.8 * L.oddRng.Normal() - 0.32))));
      tick.price = price;
      tick.volume = volume;
      if (trial) {
        tick.simulated = true;
        tick.side = QUOTE_SIDE_NONE;
      } else {
        q.oddLast = price;
        q.oddVolume += volume;
        tick.side = side;
      }
      tick.totalVolume = q.oddVolume;
      tick.bid = q.oddBids[0].price;
      tick.ask = q.oddAsks[0].price;
      L.oddTicks.push_back(tick);
      q.oddTickCount = static_cast<int32_t>(L.oddTicks.size());
    }
  }
  if (changed) {
    q.time = std::max(q.time, t);
    ++q.seq;
    const int count = static_cast<int>(L.oddTicks.size()) - first;
    Push(sym, QUOTE_CHANGED_ODD, 0, 0, first, count);
  }
  if (L.oddKind == EV_CLOSE) {
    L.oddKind = EV_NONE;
    return;
  }
  ScheduleOddNext(sym, msOfDay);
}

void SimMarket::ScheduleOddNext(int sym, int64_t msOfDay) {
  const SimSymbolDef& d = universe_->At(sym);
  const SimScheduleDef& s = SimGetSchedule(SIM_SCHED_TWODD);
  Live& L = live_[static_cast<size_t>(sym)];
  const SimSegment& g = s.segs[L.oddSeg];
  int64_t next = INT64_MAX;
  uint8_t kind = EV_NONE;
  const double rate = std::max(0.005, 0.1 * d.activity) * (g.mode == SIM_SEG_TRIAL ? 0.5 : 1.0);
  if (g.mode == SIM_SEG_CONT || g.mode == SIM_SEG_TRIAL) {
    next = msOfDay + std::max<int64_t>(1, static_cast<int64_t>(L.oddRng.Exponential() * 1000.0 / rate));
    kind = g.mode == SIM_SEG_CONT ? EV_CONT : EV_TRIAL;
  }
  if (next >= g.end * 1000LL) {
    if (L.oddSeg + 1 < s.count) {
      ++L.oddSeg;
      next = s.segs[L.oddSeg].start * 1000LL;
      kind = EV_SEGSTART;
    } else {
      next = s.closeTime * 1000LL;
      kind = EV_CLOSE;
    }
  }
  L.oddKind = kind;
  Schedule(Order(kClsOdd, static_cast<uint32_t>(sym)), dayMs_ + next);
}

// ---- Pushes ----------------------------------------------------------------------------------

void SimMarket::Push(int sym, uint32_t parts, int firstTick, int tickCount, int firstOdd, int oddCount) {
  Live& L = live_[static_cast<size_t>(sym)];
  // The ranked lists follow every A share, subscribed or not.
  if (sink_ && universe_->At(sym).kind == SIM_KIND_CNSTOCK)
    for (const std::string& id : sim_rank::ListIdsOf(universe_->At(sym).info.exchId)) sink_->OnRankListChange(id);
  if (!sink_ || !L.subscribed) return;
  QuoteChange c;
  c.sym = sym;
  // A Hong Kong stock's broker queue follows its book.
  if ((parts & QUOTE_CHANGED_BOOK) && universe_->At(sym).kind == SIM_KIND_HKSTOCK) parts |= QUOTE_CHANGED_QUEUE;
  // The A shares' order queues and the bonds' dealer quotes follow their books too.
  if ((parts & QUOTE_CHANGED_BOOK) && (SimHasDeepBook(universe_->At(sym)) || universe_->At(sym).info.symbolType == QUOTE_TYPE_DEALER))
    parts |= QUOTE_CHANGED_QUEUE;
  if ((parts & QUOTE_CHANGED_TICKS) && universe_->At(sym).kind == SIM_KIND_CNSTOCK) parts |= QUOTE_CHANGED_SINGLE;
  c.parts = parts;
  c.snapshot = &L.snap;
  // The sink reads the new ticks as an array: they are unpacked for the call.
  pushTicks_.clear();
  pushOddTicks_.clear();
  if (tickCount > 0) {
    L.ticks.AppendTo(static_cast<size_t>(firstTick), pushTicks_);
    pushTicks_.resize(static_cast<size_t>(tickCount));
    c.ticks = pushTicks_.data();
    c.firstTick = firstTick;
    c.tickCount = tickCount;
  }
  if (oddCount > 0) {
    L.oddTicks.AppendTo(static_cast<size_t>(firstOdd), pushOddTicks_);
    pushOddTicks_.resize(static_cast<size_t>(oddCount));
    c.oddTicks = pushOddTicks_.data();
    c.firstOddTick = firstOdd;
    c.oddTickCount = oddCount;
  }
  sink_->OnQuoteChange(c);
}

// ---- IQuoteDataSource ------------------------------------------------------------------------

void SimMarket::SetSink(IQuoteDataSink* sink) {
  // Pushes run under the lock, so once this returns no callback is running.
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = sink;
  if (sink && running_) statusPending_ = true;
}

void SimMarket::GetClock(int32_t* date, int32_t* seconds) const {
  std::lock_guard<std::mutex> lock(mutex_);
  SimDateTimeOfMs(playedMs_, date, seconds);
}

void SimMarket::GetExchanges(std::vector<QuoteExchangeInfo>& out) const { out = universe_->Exchanges(); }
void SimMarket::GetSpreadTables(std::vector<QuoteSpreadTable>& out) const { out = universe_->SpreadTables(); }

void SimMarket::GetSymbols(std::vector<QuoteSymbolInfo>& out) const {
  out.clear();
  out.reserve(static_cast<size_t>(universe_->Count()));
  for (const SimSymbolDef& d : universe_->Symbols()) out.push_back(d.info);
}

void SimMarket::GetGroups(std::vector<QuoteGroupInfo>& out) const { out = universe_->Groups(); }

bool SimMarket::GetRankList(const std::string& listId, QuoteRankList& out) const {
  int32_t date = 0, seconds = 0;
  GetClock(&date, &seconds);
  return sim_rank::BuildRankList(*this, rankStocks_, seconds, listId, out);
}

bool SimMarket::GetBasket(int sym, std::vector<int>& out) const {
  const std::vector<int>* members = universe_->Basket(sym);
  if (!members) {
    out.clear();
    return false;
  }
  out = *members;
  return true;
}

bool SimMarket::StatMembers(int sym, int kind, std::vector<int>& out) const {
  out.clear();
  if (sym < 0 || sym >= universe_->Count()) return false;
  const SimSymbolDef& s = universe_->At(sym);
  // A contract or a stock counts its own book and deals.
  if (s.kind == SIM_KIND_FUTURE || s.kind == SIM_KIND_OPTION || HasOwnStats(s.kind)) {
    if (kind != QUOTE_STAT_OWN) return false;
    out.push_back(sym);
    return true;
  }
  if (s.kind != SIM_KIND_INDEX || !universe_->Basket(sym) || s.info.exchId == QUOTE_EXCH_HK) return false;
  // A sub-index counts its own members, all of them common stocks.
  if (universe_->IsSubIndex(sym) && (kind == QUOTE_STAT_OWN || kind == QUOTE_STAT_MARKET || kind == QUOTE_STAT_STOCKS)) {
    out = s.members;
    return true;
  }
  if (universe_->IsSubIndex(sym) && (kind == QUOTE_STAT_FUNDS || kind == QUOTE_STAT_WARRANTS)) return false;
  switch (kind) {
    case QUOTE_STAT_OWN:
    case QUOTE_STAT_MARKET:
    case QUOTE_STAT_STOCKS:
    case QUOTE_STAT_FUNDS:
    case QUOTE_STAT_WARRANTS:
      for (const SimSymbolDef& d : universe_->Symbols()) {
        // The money-market rates walk as warrants do but are no securities of the exchange: their
        // volumes are face values in dollars and would swamp its totals.
        if (d.info.exchId != s.info.exchId || d.info.id[0] == 'Z' || d.info.symbolType == QUOTE_TYPE_CHEQUE ||
            d.info.symbolType == QUOTE_TYPE_ALERT)
          continue;
        const bool whole = kind == QUOTE_STAT_OWN || kind == QUOTE_STAT_MARKET;
        if ((d.kind == SIM_KIND_STOCK && d.info.symbolType != QUOTE_TYPE_DEALER && (whole || kind == QUOTE_STAT_STOCKS)) ||
            (d.kind == SIM_KIND_ETF && (whole || kind == QUOTE_STAT_FUNDS)) ||
            (d.kind == SIM_KIND_WARRANT && (whole || kind == QUOTE_STAT_WARRANTS)))
          out.push_back(d.info.index);
      }
      return true;
    case QUOTE_STAT_LARGER:
    case QUOTE_STAT_SMALLER: {
      // The index's members by weight: the larger half and the rest.
      std::vector<int> byWeight = s.members;
      std::stable_sort(byWeight.begin(), byWeight.end(),
                       [&](int x, int y) { return universe_->At(x).weight > universe_->At(y).weight; });
      const size_t half = (byWeight.size() + 1) / 2;
      if (kind == QUOTE_STAT_LARGER) out.assign(byWeight.begin(), byWeight.begin() + static_cast<std::ptrdiff_t>(half));
      else out.assign(byWeight.begin() + static_cast<std::ptrdiff_t>(half), byWeight.end());
      return true;
    }
    default: return false;
  }
}

QuoteStatRow SimMarket::StatNow(int sym, const std::vector<int>& members) const {
  QuoteStatRow now;
  now.time = live_[static_cast<size_t>(sym)].snap.time;
  for (int m : members) {
    const Live& L = live_[static_cast<size_t>(m)];
    const QuoteSnapshot& q = L.snap;
    // The book keeps volumes by price: its orders are counted in the symbol's usual deal size.
    const double size = std::max(1.0, universe_->At(m).dealSize);
    auto orders = [size](int32_t volume) { return std::max<int64_t>(1, std::llround(volume / size)); };
    for (int k = 0; k < 5; ++k) {
      const QuoteBookLevel& b = q.bids[k];
      const QuoteBookLevel& a = q.asks[k];
      if (b.price != QUOTE_NOVALUE && b.volume > 0) {
        now.bidVolume += b.volume;
        now.bidCount += orders(b.volume);
        if (q.upperLimit != QUOTE_NOVALUE && b.price == q.upperLimit)
          now.limitBidVolume += b.volume, now.limitBidCount += orders(b.volume);
      }
      if (a.price != QUOTE_NOVALUE && a.volume > 0) {
        now.askVolume += a.volume;
        now.askCount += orders(a.volume);
        if (q.lowerLimit != QUOTE_NOVALUE && a.price == q.lowerLimit)
          now.limitAskVolume += a.volume, now.limitAskCount += orders(a.volume);
      }
    }
    now.dealCount += static_cast<int64_t>(L.ticks.size());
    now.dealVolume += q.totalVolume;
    now.boughtCount += L.boughtDeals;
    now.soldCount += L.soldDeals;
  }
  return now;
}

void SimMarket::SampleStats(int sym, int32_t t) {
  static constexpr int kKinds[] = {QUOTE_STAT_OWN,    QUOTE_STAT_MARKET,  QUOTE_STAT_FUNDS,   QUOTE_STAT_STOCKS,
                                   QUOTE_STAT_LARGER, QUOTE_STAT_SMALLER, QUOTE_STAT_WARRANTS};
  if (t <= 0) return;
  const int32_t minute = t / 60 * 60;
  Live& L = live_[static_cast<size_t>(sym)];
  std::vector<int> members;
  for (int kind : kKinds) {
    const auto held = L.stats.find(kind);
    if (held != L.stats.end() && !held->second.empty() && held->second.back().time >= minute) continue;
    if (!StatMembers(sym, kind, members)) {
      if (held != L.stats.end()) L.stats.erase(held);
      continue;
    }
    SimStatSeries& rows = L.stats[kind];
    // The first change of each minute keeps the totals as they stand then.
    QuoteStatRow at = StatNow(sym, members);
    at.time = minute;
    rows.push_back(at);
  }
}

int SimMarket::GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const {
  std::vector<int> members;
  if (!StatMembers(sym, kind, members)) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  const Live& L = live_[static_cast<size_t>(sym)];
  const QuoteStatRow now = StatNow(sym, members);
  const auto it = L.stats.find(kind);
  std::vector<QuoteStatRow> all;
  if (it != L.stats.end()) it->second.AppendTo(all);
  // The row of now follows the minutes'.
  if (now.time > 0 && (all.empty() || all.back().time != now.time)) all.push_back(now);
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < all.size(); ++i) out.push_back(all[i]);
  return static_cast<int>(all.size());
}

void SimMarket::Subscribe(int sym, bool on) {
  if (sym < 0 || sym >= universe_->Count()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  live_[static_cast<size_t>(sym)].subscribed = on;
}

namespace {

struct SimBroker {
  uint16_t first, last;
  const char* name;
};
const SimBroker kBrokers[] = {
    {1000, 1009, "Harbour Front Securities"}, {1100, 1119, "Kowloon Bay Capital"}, {1300, 1304, "Victoria Peak Brokers"},
    {1450, 1459, "Star Ferry Securities"},    {2000, 2029, "Lantau Asset Trading"}, {2300, 2319, "Junk Bay Markets"},
    {3400, 3409, "Causeway Securities"},      {4000, 4049, "Tsim Sha Tsui Capital"}, {5300, 5339, "Sai Kung Brokerage"},
    {6000, 6009, "Aberdeen Harbour Trading"}, {6700, 6719, "Tai Po Securities"},     {8100, 8129, "Mong Kok Capital"},
};

struct SimMaker {
  uint16_t number;
  const char* shortName;
  const char* name;
  const char* phone;
};
const SimMaker kMakers[] = {
    {5850, "青禾", "青禾綜合證券", "02-2700-5850"}, {6160, "遠嵐", "遠嵐證券", "02-2311-6160"},
    {9180, "泊湖", "泊湖證券", "02-2655-9180"},     {9600, "峰原", "峰原綜合證券", "02-8780-9600"},
    {1160, "石渠", "石渠證券", "02-2511-1160"},
};

uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

}  // namespace

std::string SimMarket::BrokerTable() {
  std::string out;
  for (const SimBroker& b : kBrokers)
    out += std::to_string(b.first) + "\t" + std::to_string(b.last) + "\t" + b.name + "\n";
  return out;
}

bool SimMarket::GetDBRecords(int sym, int type, std::vector<QuoteDBRecord>& out) const {
  out.clear();
  if (type == kSimDBTradingDays) return SimTradingDayRecords(*this, sym, out);
  if (type == kSimDBDailyCloses && sym >= 0 && sym < universe_->Count())
    return SimDailyCloseRecords(*this, sym, universe_->At(sym).info.decimalPt, out);
  if ((type == kSimDBPriceVolume || type == kSimDBPriceVolumeWithToday) && sym >= 0 && sym < universe_->Count())
    return SimPriceVolumeRecords(*this, sym, universe_->At(sym).info.decimalPt, type == kSimDBPriceVolumeWithToday,
                                 out);
  if ((type == 37 || type == 38) && sym >= 0 && sym < universe_->Count()) {
    const SimSymbolDef& me = universe_->At(sym);
    std::vector<int> list;
    auto derivativesOf = [&](const std::string& id, int except) {
      for (const SimSymbolDef& d : universe_->Symbols())
        if (d.info.underlyingId == id && d.info.index != except &&
            (d.kind == SIM_KIND_WARRANT || d.kind == SIM_KIND_FUTURE))
          list.push_back(d.info.index);
    };
    if (const std::vector<int>* basket = universe_->Basket(sym)) {
      list = *basket;
    } else if (type == 37) {
      for (const SimSymbolDef& d : universe_->Symbols())
        if (d.kind == SIM_KIND_ETF && std::find(d.basket.begin(), d.basket.end(), sym) != d.basket.end())
          list.push_back(d.info.index);
      derivativesOf(me.info.id, -1);
    } else if (!me.info.underlyingId.empty() && universe_->Find(me.info.underlyingId) >= 0) {
      list.push_back(universe_->Find(me.info.underlyingId));
      derivativesOf(me.info.underlyingId, sym);
    } else {
      derivativesOf(me.info.id, -1);
    }
    std::string joined;
    for (int i : list) joined += (joined.empty() ? "" : ",") + universe_->At(i).info.id;
    if (joined.empty()) return true;
    QuoteDBRecord r;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      r.date = SimDateFromDays(days_);
    }
    r.texts = {joined};
    out.push_back(std::move(r));
    return true;
  }
  if (type == kSimDBRelations && sym >= 0 && sym < universe_->Count()) {
    // Entry "1": the symbol's derivatives (its warrants, then its futures, then its options);
    // entry "2": its underlying, or for a symbol on none the others of its industry of the same
    // symbol type and sub type (its comparison members, the quote library's relation 5). Each
    // entry's last text is the list.
    const SimSymbolDef& me = universe_->At(sym);
    std::string joined;
    for (SimKind kind : {SIM_KIND_WARRANT, SIM_KIND_FUTURE, SIM_KIND_OPTION})
      for (const SimSymbolDef& d : universe_->Symbols())
        if (d.kind == kind && d.info.underlyingId == me.info.id && d.info.index != sym)
          joined += (joined.empty() ? "" : ",") + d.info.id;
    int32_t today = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      today = SimDateFromDays(days_);
    }
    if (!joined.empty()) out.push_back(QuoteDBRecord{today, {"1", joined}});
    if (!me.info.underlyingId.empty()) {
      out.push_back(QuoteDBRecord{today, {"2", me.info.underlyingId}});
    } else if (!me.info.industry.empty()) {
      std::string members;
      for (const SimSymbolDef& d : universe_->Symbols())
        if (d.info.symbolType == me.info.symbolType && d.info.subType == me.info.subType &&
            d.info.industry == me.info.industry && d.info.index != sym)
          members += (members.empty() ? "" : ",") + d.info.id;
      if (!members.empty()) out.push_back(QuoteDBRecord{today, {"2", members}});
    }
    return true;
  }
  if (type == 15) return FundamentalsRecord(sym, out);
  if (type != 17 || sym < 0 || sym >= universe_->Count() || universe_->At(sym).kind != SIM_KIND_HKSTOCK) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const int32_t today = SimDateFromDays(days_), before = SimDateFromDays(SimPrevTradingDay(days_));
  // The rates are the stock's own and move by five points from one day to the next.
  const uint32_t h = Mix(static_cast<uint32_t>(sym), 17u);
  const int margin = 40 + static_cast<int>(h % 5) * 10, shortSale = 30 + static_cast<int>((h >> 8) % 4) * 10;
  auto rec = [](int32_t date, const char* name, int rate, const char* remark) {
    QuoteDBRecord r;
    r.date = date;
    r.texts = {name, std::to_string(rate) + "%", remark};
    return r;
  };
  out.push_back(rec(before, "融資成數", margin - 5, "A"));
  out.push_back(rec(today, "融資成數", margin, "A"));
  out.push_back(rec(today, "融券成數", shortSale, "B"));
  return true;
}

namespace {

std::string HtmlEscaped(const std::string& t) {
  std::string out;
  for (char c : t) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

std::string Money(long long v) {
  std::string digits = std::to_string(v < 0 ? -v : v), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (v < 0 ? "-" : "") + out;
}

}  // namespace

bool SimMarket::FundamentalsRecord(int sym, std::vector<QuoteDBRecord>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return false;
  const SimSymbolDef& d = universe_->At(sym);
  if (d.kind != SIM_KIND_STOCK && d.kind != SIM_KIND_ETF && d.kind != SIM_KIND_HKSTOCK && d.kind != SIM_KIND_CNSTOCK)
    return false;
  // The company's figures are its own and stay from day to day: they come from its number.
  const uint32_t h = Mix(static_cast<uint32_t>(sym), 15u);
  const long long capital = (50 + static_cast<long long>(h % 2000)) * 100000000LL;  // in the currency's units
  const int founded = 1950 + static_cast<int>((h >> 4) % 60);
  const int staff = 200 + static_cast<int>((h >> 8) % 50000);
  std::string industry = d.info.industry;
  size_t industries = 0;
  const SimIndustryRow* rows = SimIndustryRows(&industries);
  for (size_t i = 0; i < industries; ++i)
    if (d.info.industry == rows[i].code) industry = rows[i].name;
  auto row = [](const char* name, const std::string& value) {
    return "<tr><th class=\"t10\">" + std::string(name) + "</th><td class=\"t10\">" + HtmlEscaped(value) + "</td></tr>";
  };
  std::string body = "<body><p class=\"t12\">" + HtmlEscaped(d.info.longName.empty() ? d.info.name : d.info.longName) +
                     "</p><table class=\"attr\">" + row("代號", d.info.id) + row("產業", industry) +
                     row("成立", std::to_string(founded)) + row("資本額", Money(capital) + " " + d.info.currency) +
                     row("員工人數", Money(staff)) + row("交易單位", std::to_string(d.info.lotSize)) + "</table>";
  // Four quarters of earnings per share, in cents.
  body += "<p class=\"t11\">每股盈餘</p><table class=\"eps\"><tr>";
  for (int q = 4; q >= 1; --q) body += "<th class=\"t10\">Q" + std::to_string(q) + "</th>";
  body += "</tr><tr>";
  for (int q = 4; q >= 1; --q) {
    const int cents = static_cast<int>((Mix(h, static_cast<uint32_t>(q)) % 900)) - 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
    body += "<td class=\"t10\">" + std::string(buf) + "</td>";
  }
  body += "</tr></table></body>";
  QuoteDBRecord r;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    r.date = SimDateFromDays(days_);
  }
  r.texts = {body};
  out.push_back(std::move(r));
  return true;
}

std::string SimMarket::MakerTable() {
  std::string out;
  for (const SimMaker& m : kMakers)
    out += std::to_string(m.number) + "\t" + m.shortName + "\t" + m.name + "\t" + m.phone + "\n";
  return out;
}

bool SimMarket::GetBrokerQueue(int sym, QuoteBrokerQueue& out) const {
  out = QuoteBrokerQueue();
  if (sym < 0 || sym >= universe_->Count()) return false;
  if (universe_->At(sym).info.symbolType == QUOTE_TYPE_EMERGING) {
    std::lock_guard<std::mutex> lock(mutex_);
    const QuoteSnapshot& q = live_[static_cast<size_t>(sym)].snap;
    const int32_t mid = q.last != QUOTE_NOVALUE ? q.last : q.reference;
    if (mid == QUOTE_NOVALUE || mid <= 0) return false;
    const SimSpreadLadder& ladder = universe_->Ladder(sym);
    const uint32_t minute = static_cast<uint32_t>(playedMs_ / 60000);
    for (const SimMaker& m : kMakers) {
      for (int side = 0; side < 2; ++side) {
        const uint32_t h = Mix(Mix(static_cast<uint32_t>(sym), m.number + 7u * static_cast<uint32_t>(side)), minute);
        QuoteBrokerLevel l;
        const int ticks = 1 + static_cast<int>(h % 6);
        l.price = side == 0 ? ladder.Down(mid, ticks) : ladder.Up(mid, ticks);
        l.orders = 1 + static_cast<int32_t>((h >> 8) % 30);  // lots quoted
        l.brokers.push_back(m.number);
        (side == 0 ? out.bid : out.ask).push_back(std::move(l));
      }
    }
    // Best quotes first: bids highest, asks lowest.
    std::stable_sort(out.bid.begin(), out.bid.end(), [](const QuoteBrokerLevel& a, const QuoteBrokerLevel& b) { return a.price > b.price; });
    std::stable_sort(out.ask.begin(), out.ask.end(), [](const QuoteBrokerLevel& a, const QuoteBrokerLevel& b) { return a.price < b.price; });
    return true;
  }
  if (universe_->At(sym).info.symbolType == QUOTE_TYPE_DEALER) {
    std::lock_guard<std::mutex> lock(mutex_);
    const QuoteSnapshot& q = live_[static_cast<size_t>(sym)].snap;
    return SimDealerQuotes(universe_->At(sym), universe_->Ladder(sym), q.last != QUOTE_NOVALUE ? q.last : q.reference,
                           static_cast<uint32_t>(playedMs_ / 60000), out);
  }
  if (universe_->At(sym).kind != SIM_KIND_HKSTOCK) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  const QuoteSnapshot& q = live_[static_cast<size_t>(sym)].snap;
  const int32_t unit = std::max<int32_t>(1, universe_->At(sym).unit);
  for (int side = 0; side < 2; ++side) {
    const QuoteBookLevel* levels = side == 0 ? q.bids : q.asks;
    std::vector<QuoteBrokerLevel>& to = side == 0 ? out.bid : out.ask;
    for (int k = 0; k < 5; ++k) {
      if (levels[k].price == QUOTE_NOVALUE || levels[k].volume <= 0) break;
      uint32_t h = Mix(static_cast<uint32_t>(sym) * 2 + static_cast<uint32_t>(side), static_cast<uint32_t>(levels[k].price));
      QuoteBrokerLevel l;
      l.price = levels[k].price;
      const int32_t lots = std::max<int32_t>(1, levels[k].volume / unit);
      l.orders = 1 + static_cast<int32_t>(h % static_cast<uint32_t>(std::min<int32_t>(lots, 12)));
      const int count = 1 + static_cast<int>((h >> 8) % 4);
      for (int b = 0; b < count; ++b) {
        h = Mix(h, static_cast<uint32_t>(b));
        const SimBroker& br = kBrokers[h % (sizeof(kBrokers) / sizeof(kBrokers[0]))];
        l.brokers.push_back(static_cast<uint16_t>(br.first + (h >> 16) % (br.last - br.first + 1u)));
      }
      to.push_back(std::move(l));
    }
  }
  return !out.bid.empty() || !out.ask.empty();
}

bool SimMarket::GetSnapshot(int sym, QuoteSnapshot& out) const {
  if (sym < 0 || sym >= universe_->Count()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  out = live_[static_cast<size_t>(sym)].snap;
  return true;
}

namespace {
int CopyTicks(const SimTickStore& ticks, int from, std::vector<QuoteTick>& out) {
  ticks.AppendTo(static_cast<size_t>(std::max(0, from)), out);
  return static_cast<int>(ticks.size());
}
}  // namespace

int SimMarket::GetTicks(int sym, int from, std::vector<QuoteTick>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyTicks(live_[static_cast<size_t>(sym)].ticks, from, out);
}

int SimMarket::GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyTicks(live_[static_cast<size_t>(sym)].oddTicks, from, out);
}

int SimMarket::GetTrialTicks(int sym, int from, std::vector<QuoteTick>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyTicks(live_[static_cast<size_t>(sym)].trials, from, out);
}

int SimMarket::GetSingleOrders(int sym, int from, std::vector<QuoteTick>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyTicks(live_[static_cast<size_t>(sym)].singles, from, out);
}

int SimMarket::GetCancelOrders(int sym, int from, std::vector<QuoteTick>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return -1;
  std::lock_guard<std::mutex> lock(mutex_);
  return CopyTicks(live_[static_cast<size_t>(sym)].cancels, from, out);
}

bool SimMarket::Closed(int sym) const {
  const Live& L = live_[static_cast<size_t>(sym)];
  return L.active && L.kind == EV_NONE && L.snap.state == QUOTE_STATE_CLOSED;
}

void SimMarket::TodayMinuteBars(int sym, std::vector<QuoteBar>& out) const {
  const SimSymbolDef& d = universe_->At(sym);
  const Live& L = live_[static_cast<size_t>(sym)];
  std::vector<QuoteTick> ticks;
  L.ticks.AppendTo(0, ticks);
  SimMinuteBarsFromTicks(SimGetSchedule(d.schedule), L.snap.tradeDate, ticks.data(), static_cast<int>(ticks.size()),
                         perPoint_[static_cast<size_t>(sym)], out);
}

bool SimMarket::DayBar(const Live& L, QuoteBar& bar) const {
  std::vector<QuoteTick> ticks;
  L.ticks.AppendTo(0, ticks);
  return SimDayBarFromTicks(L.snap, ticks.data(), static_cast<int>(ticks.size()), bar);
}

bool SimMarket::GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const {
  if (sym < 0 || sym >= universe_->Count()) return false;
  if (freq != QUOTE_FREQ_MIN1 && freq != QUOTE_FREQ_DAY && freq != QUOTE_FREQ_WEEK && freq != QUOTE_FREQ_MONTH)
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  out.clear();
  const int32_t today = SimDateFromDays(days_);
  const bool withToday = Closed(sym) && (endDate <= 0 || endDate >= today);
  const int32_t todayOrdinal = SimTradingOrdinal(days_);
  if (freq == QUOTE_FREQ_MIN1) {
    for (int k = history_->MinuteDays(); k >= 1; --k) {
      const int32_t dn = SimDaysFromOrdinal(todayOrdinal - k);
      if (endDate > 0 && SimDateFromDays(dn) > endDate) break;
      history_->MinuteBars(sym, dn, out);
    }
    if (withToday) TodayMinuteBars(sym, out);
    SimSelectBars(out, endDate, count);
    return true;
  }
  // Only the days the answer can hold are built: a span of trading days that covers `count`
  // bars of the frequency and one more.
  const int32_t lastPast = SimPrevTradingDay(days_);
  int32_t toDays = lastPast;
  if (endDate > 0 && SimIsValidDate(endDate)) toDays = std::min(toDays, SimDaysFromDate(endDate));
  if (endDate > 0 && !SimIsValidDate(endDate)) toDays = std::min(toDays, SimDaysFromDate(endDate / 100 * 100 + 1));
  int32_t fromDays = history_->FirstDays();
  if (count > 0) {
    const int32_t span = freq == QUOTE_FREQ_DAY ? count : freq == QUOTE_FREQ_WEEK ? count * 5 + 5 : count * 23 + 23;
    fromDays = std::max(fromDays, SimDaysFromOrdinal(SimTradingOrdinal(SimTradingDayOnOrBefore(toDays)) - span));
  }
  std::vector<QuoteBar> days;
  history_->DayBars(sym, fromDays, toDays, days);
  if (withToday) {
    const Live& L = live_[static_cast<size_t>(sym)];
    QuoteBar bar;
    if (DayBar(L, bar)) days.push_back(bar);
  }
  if (freq == QUOTE_FREQ_DAY) out = std::move(days);
  else SimAggregateBars(days, freq, out);
  SimSelectBars(out, endDate, count);
  return true;
}

bool SimMarket::GetAdjustFactors(int sym, std::vector<QuoteAdjustFactor>& out) const {
  out.clear();
  if (sym < 0 || sym >= universe_->Count()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return SimAdjustFactors(universe_->At(sym).info.id, history_->FirstDays(), days_,
                          [&](int32_t days) { return history_->Reference(sym, days); }, out);
}

int SimMarket::GetTADataValueCount(int dataType, QuoteFreq freq) const {
  if (freq != QUOTE_FREQ_MIN1 && freq != QUOTE_FREQ_DAY && freq != QUOTE_FREQ_WEEK && freq != QUOTE_FREQ_MONTH)
    return 0;
  if (SimFigureOfDataType(dataType)) return 1;
  return SimTADataValueCount(dataType);
}

bool SimMarket::FigureHistory(int sym, int dataType, QuoteFreq freq, int32_t endDate, int count,
                              std::vector<QuoteTAValue>& out) const {
  const SimSymbolDef& d = universe_->At(sym);
  double QuoteFigures::*figure = SimFigureOfDataType(dataType);
  std::vector<QuoteBar> bars;
  if (!GetHistory(sym, freq, endDate, count, bars)) return false;
  // The figure of a bar is worked out from its close and the closes of the symbols it hangs on
  // at the same bar, as the day's quote works it out after each deal.
  const int other = dataType == 23 ? d.tracks : d.kind == SIM_KIND_OPTION ? d.underlying : -1;
  if (!figure || other < 0 || (dataType == 23) != (d.kind == SIM_KIND_FUTURE)) return true;
  auto keyOf = [](const QuoteBar& b) { return static_cast<int64_t>(b.date) * 1000000 + b.time; };
  auto points = [this](int s, int32_t price) { return price / std::pow(10.0, universe_->At(s).info.decimalPt); };
  auto closes = [&](int s) {
    std::map<int64_t, QuoteBar> byKey;
    std::vector<QuoteBar> theirs;
    GetHistory(s, freq, endDate, count > 0 ? count + 5 : 0, theirs);
    for (const QuoteBar& b : theirs) byKey[keyOf(b)] = b;
    return byKey;
  };
  const std::map<int64_t, QuoteBar> related = closes(other);
  std::vector<std::pair<bool, std::map<int64_t, QuoteBar>>> chain;
  if (dataType == 39 || dataType == 40)
    for (const SimSymbolDef& o : universe_->Symbols())
      if (o.kind == SIM_KIND_OPTION && o.underlying == d.underlying) chain.emplace_back(o.call, closes(o.info.index));
  for (const QuoteBar& bar : bars) {
    const auto r = related.find(keyOf(bar));
    if (bar.close == NV || r == related.end() || r->second.close == NV) continue;
    QuoteFigures f;
    if (dataType == 23) {
      f.basis = points(sym, bar.close) - points(other, r->second.close);
    } else if (dataType == 39 || dataType == 40) {
      double calls = 0, puts = 0;
      for (const auto& [call, series] : chain) {
        const auto c = series.find(keyOf(bar));
        if (c == series.end()) continue;
        const double v = dataType == 39 ? c->second.volume : c->second.openInterest == NV ? 0 : c->second.openInterest;
        (call ? calls : puts) += v;
      }
      if (calls > 0) f.*figure = puts / calls;
    } else {
      // A day's figures stand at its 13:45 close; a minute's at the minute's end.
      const int32_t seconds = bar.time ? bar.time / 10000 * 3600 + bar.time / 100 % 100 * 60 + bar.time % 100 : 49500;
      SimOptionFigures(d.call, points(other, r->second.close), d.strikePoints,
                       history_->OptionYears(sym, SimMsFromDate(bar.date, seconds)), points(sym, bar.close), f);
    }
    if (f.*figure == QUOTE_NOFIGURE) continue;
    QuoteTAValue record;
    record.date = bar.date;
    record.time = bar.time;
    record.values[0] = f.*figure;
    out.push_back(record);
  }
  return true;
}

bool SimMarket::GetTAData(int sym, int dataType, QuoteFreq freq, const std::string& name, int32_t endDate, int count,
                          std::vector<QuoteTAValue>& out) const {
  out.clear();
  if (GetTADataValueCount(dataType, freq) == 0) return false;
  if (SimFigureOfDataType(dataType)) return FigureHistory(sym, dataType, freq, endDate, count, out);
  std::vector<QuoteBar> bars;
  if (!GetHistory(sym, freq, endDate, count, bars)) return false;
  const uint64_t symbolSeed = seed_ * 0x100000001B3ull + static_cast<uint64_t>(sym);
  out.reserve(bars.size());
  QuoteTAValue record;
  // The opening book in orders (a name of non-zero value) counts its volume in the symbol's usual
  // deal size, as the quote's figure does.
  const double perOrder = dataType == 13 && std::atof(name.c_str()) != 0 ? std::max(1.0, universe_->At(sym).dealSize) : 0;
  for (const QuoteBar& bar : bars)
    if (SimTADataFromBar(dataType, symbolSeed, bar, record)) {
      if (perOrder > 0)
        for (int k = 0; k < 2; ++k) record.values[k] = std::max(1.0, std::round(record.values[k] / perOrder));
      out.push_back(record);
    }
  return true;
}

void SimMarket::GetNews(int32_t afterId, std::vector<QuoteNews>& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < newsReleased_; ++i)
    if (news_[i].head.id > afterId) out.push_back(news_[i].head);
}

bool SimMarket::GetNewsDetail(int32_t id, std::string& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < newsReleased_; ++i) {
    if (news_[i].head.id == id) {
      out = news_[i].body;
      return true;
    }
  }
  return false;
}

bool SimMarket::GetOrderQueue(int sym, char side, QuoteOrderQueue& out) const {
  out = QuoteOrderQueue();
  if (sym < 0 || sym >= universe_->Count() || !SimHasDeepBook(universe_->At(sym))) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return queues_.Get(sym, side, out);
}
