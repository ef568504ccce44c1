/*
 * Stands between a quote market and one client sink: it passes the market's data through and lays
 * its own pages, texts, baskets, news and faults over it. Requests are answered from what was put
 * here first and from the market otherwise; market pushes come in through the On... methods and go
 * to the sink under sinkMu_, most of them while rtUp_ says the real-time channel is open. A
 * background thread renders pages and pushes what changed. Until MarketReady is called,
 * subscriptions are queued, an opened channel is owed its status and market-backed answers fail or
 * stay empty. State is split over several mutexes, and pushes are sent after mu_ is released.
 */
#include "sim/quote/SimQuoteServer.h"

#include "sim/market/SimDealerQuotes.h"
#include "sim/market/SimMarket.h"
#include "sim/market/SimRankLists.h"
#include "sim/market/SimSymbolData.h"

#include <pthread.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace sim {

// Looks for the index TSE.TW and builds from it an extra symbol that shows the market's breadth.
// The new symbol takes the first index past the market's table: with 500 symbols (0 to 499) it
// becomes 500. Without that index in the table no breadth symbol is made, and the tests of
// breadthSym_ and breadthOf_ against zero switch the feature off.
SimQuoteServer::SimQuoteServer(IQuoteDataSource* market, bool marketPending)
    : market_(market), signals_(market), pending_(marketPending) {
  {
    std::vector<QuoteSymbolInfo> table;
    market_->GetSymbols(table);
    for (const QuoteSymbolInfo& i : table) {
      if (i.id != "TSE.TW") continue;
      breadthOf_ = i.index;
      breadthSym_ = static_cast<int>(table.size());
      breadthInfo_ = i;
      breadthInfo_.index = breadthSym_;
      breadthInfo_.id = kBreadthId;
      breadthInfo_.readId.clear();
      breadthInfo_.name = "上市漲跌家數";
      breadthInfo_.longName = "上市股票漲跌家數統計";
      breadthInfo_.relatedId = i.id;
      breadthInfo_.industry.clear();
      breadthInfo_.extAttrs.clear();
      break;
    }
  }
  // The market pushes under its own lock, so its pages are rendered here, not in the push.
  teleThread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "quote-tele");
    // It sleeps until the market changed or the signals are wanted, then renders at most once a
    // second: an idle market wakes nobody.
    std::unique_lock<std::mutex> lk(teleMu_);
    // The first wait ends early just for a stop and so sets the pace of one round a second; the
    // second sleeps without limit until there is work. While signals are wanted its condition
    // holds at once, so the scan runs every second even if no quote moved.
    while (!teleStop_) {
      teleCv_.wait_for(lk, std::chrono::seconds(1), [this] { return teleStop_; });
      teleCv_.wait(lk, [this] { return teleStop_ || teleDirty_ || signals_.Wanted(); });
      if (teleStop_) break;
      // teleMu_ is let go while rendering, because a market push passes through the same mutex in
      // MarkTeleDirty. Holding it while the market is asked for snapshots could leave the push and
      // the renderer waiting for each other.
      lk.unlock();
      if (rtUp_) RefreshTele();
      if (!pending_ && signals_.Wanted()) SendCallBackBlocks(signals_.Scan());
      lk.lock();
    }
  });
}

// The order matters: history calls are released and waited for, then the render thread is stopped
// and joined, and the market lets go of this sink last. The thread needs teleMu_ to see the stop,
// so the lock is dropped before the join.
SimQuoteServer::~SimQuoteServer() {
  {
    // A history call still inside is let go and left before the members it reads go.
    std::unique_lock<std::mutex> lk(histMu_);
    histStop_ = true;
    histCv_.notify_all();
    histCv_.wait(lk, [this] { return histInside_ == 0; });
  }
  {
    std::lock_guard<std::mutex> lk(teleMu_);
    teleStop_ = true;
  }
  teleCv_.notify_all();
  teleThread_.join();
  std::lock_guard<std::mutex> ready(readyMu_);
  // A market that is still pending was not given this object as its sink, so there is nothing to
  // take back.
  if (!pending_) market_->SetSink(nullptr);
}

// A pending market is not told: it gets the server as its sink once it is ready (and a sink
// set on it now would wait for the replay).
// The market books a board-lot symbol's turnover per lot (a Taiwan stock: 1000 per price point
// per lot of 1000 shares), while the library takes the multiplier per share and the lot size
// apart, and averages prices as turnover / (volume x lot size x multiplier). Passed on as it is,
// a Taiwan stock's average price would read a thousandth of its price.
void SimQuoteServer::GetSymbols(std::vector<QuoteSymbolInfo>& out) const {
  market_->GetSymbols(out);
  // Example: lot size 1000 and multiplier 1000 become multiplier 1. A multiplier below the lot
  // size is taken to be per share already and stays. The renderers in this class ask market_
  // directly, so they see the undivided figure and no breadth symbol.
  for (QuoteSymbolInfo& i : out)
    if (i.lotSize > 1 && i.multiplier >= i.lotSize) i.multiplier /= i.lotSize;
  // Added only while the table still has the length it had at construction, so that the symbol's
  // position in the list equals its index.
  if (breadthSym_ >= 0 && static_cast<int>(out.size()) == breadthSym_) out.push_back(breadthInfo_);
}

// The target is reset first, so prices, volumes and the book keep their empty defaults and the
// index's own price does not show up as a price of the breadth symbol.
void SimQuoteServer::CopyBreadthFigures(const QuoteSnapshot& from, QuoteSnapshot& out) {
  out = QuoteSnapshot();
  out.seq = from.seq;
  out.tradeDate = from.tradeDate;
  out.time = from.time;
  out.state = from.state;
  out.advances = from.advances;
  out.declines = from.declines;
  out.unchanged = from.unchanged;
  out.limitUps = from.limitUps;
  out.limitDowns = from.limitDowns;
}

bool SimQuoteServer::BreadthSnapshot(QuoteSnapshot& out) const {
  QuoteSnapshot index;
  if (breadthOf_ < 0 || !market_->GetSnapshot(breadthOf_, index)) return false;
  CopyBreadthFigures(index, out);
  return true;
}

// The breadth has no feed of its own, so turning it on subscribes the index it is counted for.
// Turning it off drops the index unless the client or the alert watch still wants it. subMu_
// covers both the decision and the market call, so two opposite requests cannot reach the market
// in the wrong order.
void SimQuoteServer::SubscribeBreadth(bool on) {
  std::lock_guard<std::mutex> order(subMu_);
  bool held = false;
  {
    std::lock_guard<std::mutex> lk(alertMu_);
    breadthOn_ = on;
    if (on) clientSubs_.insert(breadthSym_);
    else clientSubs_.erase(breadthSym_);
    held = clientSubs_.count(breadthOf_) > 0 || alertTS_.count(breadthOf_) > 0;
  }
  if (on || !held) SubscribeMarket(breadthOf_, on);
}

// When attaching, sink_ is set before the market is told, so the first push finds it. When
// detaching, the market is told first. sinkMu_ is not held across market_->SetSink, since a push
// in progress needs that mutex to finish.
void SimQuoteServer::SetSink(IQuoteDataSink* sink) {
  std::lock_guard<std::mutex> ready(readyMu_);
  if (sink) {
    {
      std::lock_guard<std::mutex> lk(sinkMu_);
      sink_ = sink;
    }
    {
      std::lock_guard<std::mutex> lk(histMu_);
      histClientGone_ = false;
    }
    if (!pending_) market_->SetSink(this);
  } else {
    if (!pending_) market_->SetSink(nullptr);  // no market push runs after this
    {
      std::lock_guard<std::mutex> lk(sinkMu_);
      sink_ = nullptr;
      rtUp_ = false;
    }
    // The client went: the history calls held for it answer none now, as a real server's
    // answers end with the connection.
    std::lock_guard<std::mutex> lk(histMu_);
    // Waiting calls compare this count with the one they saw on entry. If a new sink attaches
    // before they wake, histClientGone_ is false again, but a call that entered at 3 now sees 4
    // and still ends without an answer.
    ++histLetGo_;
    histClientGone_ = true;  // and a call that comes in after this is not held either
    histCv_.notify_all();
  }
}

namespace {

int AliveStatus(int dataMode) {
  return dataMode == 1 ? QUOTE_LINK_ALIVE_STREAM : dataMode == 2 ? QUOTE_LINK_ALIVE_PULL : QUOTE_LINK_ALIVE;
}

}  // namespace

// Ends the pending phase, once: a second call returns at the first test. Queued subscriptions are
// replayed, the sink is attached and an owed channel is marked up before pending_ is cleared, so a
// caller that still sees pending_ waits on readyMu_ in SubscribeMarket. The sink is told
// afterwards, with readyMu_ and mu_ released, the status ahead of the headlines.
void SimQuoteServer::MarketReady() {
  int status = 0;
  {
    std::lock_guard<std::mutex> ready(readyMu_);
    if (!pending_) return;
    // The map keeps the last request for each symbol, so one turned on and then off while pending
    // is replayed once, as off.
    for (const auto& [sym, on] : pendingSubs_) market_->Subscribe(sym, on);
    pendingSubs_.clear();
    bool hasSink = false;
    {
      std::lock_guard<std::mutex> lk(sinkMu_);
      hasSink = sink_ != nullptr;
    }
    if (hasSink) market_->SetSink(this);
    // Under mu_, so that a channel is either taken as connecting before this or as up after it.
    std::lock_guard<std::mutex> lk(mu_);
    // Set when OpenChannel answered QUOTE_LINK_CONNECTING. CloseChannel clears it, so a client
    // that gave up meanwhile is not told that its channel came up.
    if (rtOwed_) {
      rtOwed_ = false;
      rtUp_ = true;
      status = AliveStatus(rtMode_);
    }
    pending_ = false;
  }
  // The headlines the market released while it was being built were never pushed to a sink
  // attached meanwhile, which read none then: they reach it now, as fresh ones do.
  std::vector<QuoteNews> held;
  market_->GetNews(0, held);
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return;
  if (status != 0) sink_->OnChannelStatus(status, "");
  for (const QuoteNews& n : held) sink_->OnNews(n);
}

// While pending, the market is not asked and both values read 0, which callers have to take as no
// clock yet.
void SimQuoteServer::GetClock(int32_t* date, int32_t* seconds) const {
  if (!pending_) return market_->GetClock(date, seconds);
  *date = 0;
  *seconds = 0;
}

void SimQuoteServer::Subscribe(int sym, bool on) {
  // The test against zero matters when there is no breadth symbol: breadthSym_ is negative then,
  // and a negative sym could otherwise match it.
  if (sym == breadthSym_ && sym >= 0) {
    SubscribeBreadth(on);
    return;
  }
  // The market keeps a symbol on while the client or the alert watch wants it.
  std::lock_guard<std::mutex> order(subMu_);
  {
    std::lock_guard<std::mutex> lk(alertMu_);
    if (on) {
      clientSubs_.insert(sym);
    } else {
      clientSubs_.erase(sym);
      // Returning here leaves the market's subscription on, since the alert watch or the breadth
      // symbol still lives on this symbol's changes.
      if (alertTS_.count(sym) || IndexNeededForBreadth(sym)) return;
    }
  }
  SubscribeMarket(sym, on);
}

// pending_ is tested twice. The first look spares the lock once the market is ready; the second,
// under readyMu_, catches a MarketReady that finished in between. Without it a request could be
// queued after the queue was replayed and would be lost.
void SimQuoteServer::SubscribeMarket(int sym, bool on) {
  if (pending_) {
    std::lock_guard<std::mutex> ready(readyMu_);
    if (pending_) {
      pendingSubs_[sym] = on;
      return;
    }
  }
  market_->Subscribe(sym, on);
}

// Takes effect at the next OpenChannel to that port. A channel already open on it stays up;
// DropLink is the way to cut one.
void SimQuoteServer::SetPortDown(int port, bool down) {
  std::lock_guard<std::mutex> lk(mu_);
  if (down) downPorts_.insert(port);
  else downPorts_.erase(port);
}

void SimQuoteServer::SetKey(const std::string& key) {
  std::lock_guard<std::mutex> lk(mu_);
  key_ = key;
}

void SimQuoteServer::SetRefreshDelay(int ms) {
  std::lock_guard<std::mutex> lk(mu_);
  refreshDelayMs_ = ms < 0 ? 0 : ms;
}

void SimQuoteServer::SetRefreshFails(bool fails) {
  std::lock_guard<std::mutex> lk(mu_);
  refreshFails_ = fails;
}

// With no key set, any key that is not empty is accepted; with one set, just that key. An empty
// key is refused in both cases. Callers hold mu_.
bool SimQuoteServer::KeyTaken(const std::string& key) const {
  return !key.empty() && (key_.empty() || key == key_);
}

// Plays the server's side of a connection attempt. The database channel checks host and key alone
// and ignores port and mode. For the real-time channel the key is checked before the port, so a
// bad key on a downed port reads as a bad key, and a refused port answers with the error of the
// requested data mode.
int SimQuoteServer::OpenChannel(int channel, const std::string& host, int port, int dataMode,
                                const std::string& key) {
  std::lock_guard<std::mutex> lk(mu_);
  if (channel == QUOTE_CHANNEL_DB) {
    if (host.empty() || !KeyTaken(key)) return QUOTE_LINK_BAD_KEY;
    dbOpens_++;
    return QUOTE_LINK_OK;
  }
  if (channel != QUOTE_CHANNEL_RT) return QUOTE_LINK_LOST;
  // Taken down before any check, so an attempt that fails also ends the connection that was up
  // before it.
  rtUp_ = false;
  if (!KeyTaken(key)) return QUOTE_LINK_BAD_KEY;
  if (host.empty() || downPorts_.count(port))
    return dataMode == 1 ? QUOTE_LINK_STREAM_ERROR : dataMode == 2 ? QUOTE_LINK_PULL_ERROR : QUOTE_LINK_LOST;
  rtHost_ = host;
  rtPort_ = port;
  rtMode_ = dataMode;
  rtConnects_++;
  // While the market is pending the connection is counted and remembered, but rtUp_ stays false
  // and nothing is pushed until MarketReady settles it.
  rtOwed_ = pending_;
  if (rtOwed_) return QUOTE_LINK_CONNECTING;  // MarketReady tells the channel it is up
  rtUp_ = true;
  return AliveStatus(dataMode);
}

void SimQuoteServer::CloseChannel(int channel) {
  if (channel != QUOTE_CHANNEL_RT) return;
  std::lock_guard<std::mutex> lk(mu_);
  rtUp_ = false;
  rtOwed_ = false;
  rtPort_ = 0;
  rtHost_.clear();
}

// Whether the refresh fails, and how long it takes, is read once on entry; a change made during
// the delay counts for the next call. The sleep is outside mu_ so that other requests go on
// meanwhile. A failed refresh is not recorded in refreshed_.
bool SimQuoteServer::RefreshBaseData(int part, int id) {
  int delay = 0;
  {
    std::lock_guard<std::mutex> lk(mu_);
    if (refreshFails_) return false;
    delay = refreshDelayMs_;
  }
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  std::lock_guard<std::mutex> lk(mu_);
  // A symbol refresh is recorded with its id added in, so a refresh with id 3 reads as
  // QUOTE_REFRESH_SYMBOLS + 3; other parts are recorded as they are.
  refreshed_.push_back(part == QUOTE_REFRESH_SYMBOLS ? part + id : part);
  return true;
}

// Cuts the link from the server's side. rtUp_ goes down before the sink hears of it, so a client
// that reacts to the status finds the link already gone. The answer is true when a link was up,
// even with no sink to tell.
bool SimQuoteServer::DropLink(int status) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    if (!rtUp_) return false;
    rtUp_ = false;
    rtPort_ = 0;
    rtHost_.clear();
  }
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnChannelStatus(status, "");
  return true;
}

// Reports a status without touching the link: rtUp_ stays as it is, whatever the status says.
// False means nobody was there to hear it.
bool SimQuoteServer::SendStatus(int status, const std::string& text) {
  if (!rtUp_) return false;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return false;
  sink_->OnChannelStatus(status, text.c_str());
  return true;
}

bool SimQuoteServer::SendMessageEvent(int event, const std::string& data) {
  if (!rtUp_) return false;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return false;
  sink_->OnMessageEvent(event, data.data(), static_cast<int>(data.size()));
  return true;
}

void SimQuoteServer::SendCallBackBlocks(const std::vector<std::string>& blocks) {
  if (!rtUp_ || blocks.empty()) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return;
  // The whole batch goes out under one hold of sinkMu_, so no other push falls between its blocks.
  for (const std::string& b : blocks) sink_->OnCallBackData(1, b.data(), static_cast<int>(b.size()));
}

void SimQuoteServer::SetCallBackData(int service, const std::string& id, bool on) {
  if (service == QUOTE_CALLBACK_TSALERT) {
    // The table is read once: a client holds its list's symbols one by one.
    bool known = false;
    {
      std::lock_guard<std::mutex> lk(alertMu_);
      known = !alertTable_.empty();
    }
    // The market is asked with alertMu_ released, because a market push takes that mutex in
    // OnQuoteChange. Two first callers may both load the table; they write the same entries.
    if (!known) {
      std::vector<QuoteSymbolInfo> table;
      market_->GetSymbols(table);
      std::lock_guard<std::mutex> lk(alertMu_);
      for (QuoteSymbolInfo& info : table) alertTable_[info.id] = std::move(info);
    }
    // subMu_ is taken before alertMu_, as in Subscribe and SubscribeBreadth. Keep that order, or
    // two calls can block each other.
    std::lock_guard<std::mutex> order(subMu_);
    int sym = -1;
    bool client = false, had = false;
    {
      std::lock_guard<std::mutex> lk(alertMu_);
      auto at = alertTable_.find(id);
      if (at == alertTable_.end()) return;
      sym = at->second.index;
      had = alertTS_.count(sym) > 0;
      if (on) {
        // A repeated request leaves the entry alone, so its lastPrice survives and the next deal
        // is still compared with the one before it.
        if (!had) alertTS_[sym].info = at->second;
      } else {
        alertTS_.erase(sym);
      }
      // The market is then called just when the alert watch is the sole holder and its state
      // really changed: a symbol the client holds is on already and must stay on when the watch
      // ends.
      client = clientSubs_.count(sym) > 0 || IndexNeededForBreadth(sym);
    }
    // The server watches the deals of a symbol nobody asked quotes of.
    if (!client && had != on) SubscribeMarket(sym, on);
    return;
  }
  if (service != 1) return;
  SendCallBackBlocks(signals_.Subscribe(id, on));
  if (!on) return;
  { std::lock_guard<std::mutex> lk(teleMu_); }
  teleCv_.notify_all();  // the renderer scans for signals from now on
}

// A value of zero or less turns its half of the rule off, as TSAlertOf requires both to be
// positive.
void SimQuoteServer::SetTSAlertRule(int32_t largeVolume, int jumpPermille) {
  std::lock_guard<std::mutex> lk(alertMu_);
  alertLarge_ = largeVolume;
  alertJump_ = jumpPermille;
}

std::vector<int> SimQuoteServer::TSAlertSymbols() const {
  std::lock_guard<std::mutex> lk(alertMu_);
  std::vector<int> out;
  for (const auto& [sym, watch] : alertTS_) out.push_back(sym);
  return out;
}

// A deal stands out if its volume reaches largeVolume or its price moved from the previous deal by
// at least jumpPermille thousandths of the reference price. With reference 10000 and 5 per mille,
// a move of 50 gives 50 x 1000 = 50000 against 10000 x 5 = 50000 and fires; 49 does not. Without a
// previous price only the volume counts. The products are taken in 64 bits so they cannot
// overflow.
bool SimQuoteServer::TSAlertOf(const QuoteSymbolInfo& info, const QuoteSnapshot& snap, const QuoteTick& tick,
                               int32_t prevPrice, int32_t largeVolume, int jumpPermille, QuoteTSAlert& out) {
  if (tick.simulated || tick.price == QUOTE_NOVALUE) return false;
  const bool large = largeVolume > 0 && tick.volume >= largeVolume;
  bool jump = false;
  if (prevPrice != QUOTE_NOVALUE && snap.reference != QUOTE_NOVALUE && snap.reference > 0 && jumpPermille > 0) {
    const int64_t move = static_cast<int64_t>(tick.price) - prevPrice;
    jump = (move < 0 ? -move : move) * 1000 >= static_cast<int64_t>(snap.reference) * jumpPermille;
  }
  if (!large && !jump) return false;
  out = QuoteTSAlert();
  out.exchId = info.exchId;
  // Cuts the market suffix: 2330.TW gives 2330. Without a dot rfind gives npos and the whole id is
  // kept. The field is blank-padded and has no terminating zero.
  const std::string code = info.id.substr(0, info.id.rfind('.'));
  std::memset(out.code, ' ', sizeof out.code);
  std::memcpy(out.code, code.data(), std::min(code.size(), sizeof out.code));
  out.reference = snap.reference;
  // Exactly one of the two price fields is filled, chosen by the symbol type; the other carries
  // QUOTE_NOVALUE.
  out.price = info.symbolType == QUOTE_TYPE_CNSTOCK ? QUOTE_NOVALUE : tick.price;
  out.altPrice = info.symbolType == QUOTE_TYPE_CNSTOCK ? tick.price : QUOTE_NOVALUE;
  out.limitUp = snap.upperLimit;
  out.limitDown = snap.lowerLimit;
  out.time = tick.time;
  return true;
}

void SimQuoteServer::RenewCallBackData(int service, const std::string& id) {
  if (service == 1) SendCallBackBlocks(signals_.DaySoFar(id));
}

bool SimQuoteServer::SendWarning(int type, int param, bool on) {
  if (!rtUp_) return false;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return false;
  sink_->OnServerWarning(type, param, on);
  return true;
}

bool SimQuoteServer::RTUp() const { return rtUp_; }

int SimQuoteServer::RTPort() const {
  std::lock_guard<std::mutex> lk(mu_);
  return rtPort_;
}

std::string SimQuoteServer::RTHost() const {
  std::lock_guard<std::mutex> lk(mu_);
  return rtHost_;
}

int SimQuoteServer::RTConnects() const {
  std::lock_guard<std::mutex> lk(mu_);
  return rtConnects_;
}

int SimQuoteServer::DBOpens() const {
  std::lock_guard<std::mutex> lk(mu_);
  return dbOpens_;
}

std::vector<int> SimQuoteServer::Refreshed() const {
  std::lock_guard<std::mutex> lk(mu_);
  return refreshed_;
}

// Called by the market, under the market's own lock. Alerts are judged under alertMu_ and
// collected; that lock is released before sinkMu_ is taken for the pushes. Neither this path nor
// what it calls may wait for mu_, which other threads hold while they ask the market.
void SimQuoteServer::OnQuoteChange(const QuoteChange& change) {
  if (!rtUp_) return;
  // A held symbol's change ends here: its deals are not judged, its last price does not move and
  // the pages are not marked. HoldQuote makes up for the client's part on release.
  if (QuoteHeld(change.sym)) return;
  // The watched symbol's deals that stand out, judged in the order they were dealt.
  std::vector<QuoteTSAlert> alerts;
  bool client = true, breadth = false;
  {
    std::lock_guard<std::mutex> lk(alertMu_);
    // A symbol in neither set still goes to the client. Just one that the alert watch holds alone
    // is kept back.
    client = clientSubs_.count(change.sym) > 0 || alertTS_.count(change.sym) == 0;
    breadth = IndexNeededForBreadth(change.sym) && change.snapshot != nullptr;
    auto it = change.tickCount > 0 && change.ticks != nullptr && change.snapshot != nullptr ? alertTS_.find(change.sym)
                                                                                            : alertTS_.end();
    if (it != alertTS_.end()) {
      for (int i = 0; i < change.tickCount; ++i) {
        const QuoteTick& tick = change.ticks[i];
        QuoteTSAlert rec;
        if (TSAlertOf(it->second.info, *change.snapshot, tick, it->second.lastPrice, alertLarge_, alertJump_, rec))
          alerts.push_back(rec);
        // Simulated deals and deals without a price are passed over. After deals at 100, a
        // simulated 130 and then 101, the last is compared with 100.
        if (!tick.simulated && tick.price != QUOTE_NOVALUE) it->second.lastPrice = tick.price;
      }
    }
  }
  {
    std::lock_guard<std::mutex> lk(sinkMu_);
    if (sink_) {
      // A symbol only the alert watch holds is the server's own business.
      if (client) sink_->OnQuoteChange(change);
      if (breadth) {
        // The index moved: so did the breadth it is measured by.
        QuoteSnapshot snap;
        CopyBreadthFigures(*change.snapshot, snap);
        QuoteChange moved;
        moved.sym = breadthSym_;
        moved.parts = QUOTE_CHANGED_QUOTE;
        // Points at a local, so the sink can use the snapshot only during the call.
        moved.snapshot = &snap;
        sink_->OnQuoteChange(moved);
      }
      // Sent after the quote change, so the client has the deals before the alerts about them.
      for (const QuoteTSAlert& rec : alerts) sink_->OnMessageEvent(QUOTE_EVENT_TSALERT, &rec, sizeof rec);
    }
  }
  MarkTeleDirty();
}

void SimQuoteServer::MarkTeleDirty() {
  // If the mark was already set, the renderer has been woken or has yet to take it, so a burst of
  // changes costs one lock and one wake-up per rendering.
  if (teleDirty_.exchange(true)) return;
  // Through the renderer's lock, so that the change cannot fall between its look and its sleep.
  { std::lock_guard<std::mutex> lk(teleMu_); }
  teleCv_.notify_all();
}

// ---- Fixed pages ----

namespace {

constexpr int kTeleRows = 23;
constexpr int kTeleColumns = 80;
constexpr int kTeleType = 7;

// The what field picks the body in RenderTele, and RefreshTele compares and pushes just the kinds
// 1 to 3.
struct TelePage {
  const char* id;
  const char* title;
  int what;  // 0 index, 1 index and first stocks, 2 next stocks, 3 most active, 4 notice
};
const TelePage kTele[] = {
    {"9999.HK", "TELE PAGE INDEX", 0},         {"8001.HK", "HANG SENG INDEX AND LEADERS", 1},
    {"8002.HK", "HONG KONG STOCKS (CONT.)", 2}, {"8003.HK", "MOST ACTIVE BY VOLUME", 3},
    {"8010.HK", "MARKET NOTICE", 4},
};

// The notices some Hong Kong stocks carry: a text page of rows of 19 characters.
constexpr int kNoticeColumns = 19;
// GetFixPage states three rows for a notice as a plain number, so a change in the number of lines
// must be made there too.
struct StockNotice {
  const char* id;
  const char* lines[3];
};
const StockNotice kNotices[] = {
    {"0700.HK", {"DIV HKD 4.50 FINAL", "EX-DATE 2026-05-18", "AGM 2026-05-14"}},
    {"0941.HK", {"DIV HKD 2.46 FINAL", "EX-DATE 2026-06-02", "AGM 2026-05-21"}},
    {"0388.HK", {"DIV HKD 6.18 FINAL", "EX-DATE 2026-04-29", "AGM 2026-04-23"}},
};

const StockNotice* FindNotice(const std::string& upperId) {
  for (const StockNotice& n : kNotices)
    if (upperId == n.id) return &n;
  return nullptr;
}

// Rows are joined without separators, each cut or padded to 19 bytes: DIV HKD 4.50 FINAL has 18
// and gets one blank. Three rows make the 57 cells GetFixPage announces.
std::string NoticeText(const StockNotice& n) {
  std::string text;
  for (const char* l : n.lines) {
    std::string row = std::string(l).substr(0, kNoticeColumns);
    row.resize(kNoticeColumns, ' ');
    text += row;
  }
  return text;
}

std::string Upper(std::string s) {
  // The cast keeps bytes above 127, as in UTF-8 names, from reaching toupper as negative values,
  // which is undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The index page also answers to its bare number, the tele view's first page.
const TelePage* FindTele(const std::string& upperId) {
  const std::string id = upperId == "9999" ? std::string("9999.HK") : upperId;
  for (const TelePage& t : kTele)
    if (id == t.id) return &t;
  return nullptr;
}

// Makes a row of exactly 80 bytes. RefreshTele finds row r at byte r x 80, so a row of another
// length would shift all that follow it.
std::string Line(const std::string& text) {
  std::string l = text.substr(0, kTeleColumns);
  l.resize(kTeleColumns, ' ');
  return l;
}

// Prices are whole numbers with implied decimals: 12345 with 2 decimals prints as 123.45, and a
// missing price as two dashes.
std::string Price(int32_t v, int decimals) {
  if (v == QUOTE_NOVALUE) return "--";
  char buf[32];
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v / scale);
  return buf;
}

constexpr char kSummaryId[] = "8011.HK";
constexpr int kSummaryCells = 6;
constexpr int kSummaryCellSize = 34;

// The summary page's template: its cells are the elements sp001 .. sp006.
constexpr char kSummaryTemplateXml[] =
    "<Template><![CDATA[<html><body class=\"t01\"><table class=\"t02\">"
    "<tr><td>恒生指數</td><td id=\"sp001\"></td><td id=\"sp002\"></td></tr>"
    "<tr><td>成交金額</td><td id=\"sp003\" colspan=\"2\"></td></tr>"
    "<tr><td>上漲</td><td id=\"sp004\" colspan=\"2\"></td></tr>"
    "<tr><td>下跌</td><td id=\"sp005\" colspan=\"2\"></td></tr>"
    "<tr><td>平盤</td><td id=\"sp006\" colspan=\"2\"></td></tr>"
    "</table></body></html>]]></Template>";

// One cell of the summary page: the text (cut to its room) and the colour flag.
std::string SummaryCell(const std::string& text, int16_t flag) {
  // A cell is 34 bytes: at most 31 of text, zeros up to 32 so that at least one ends the text,
  // then the flag in two bytes, low byte first. The cut counts bytes, not characters.
  std::string cell = text.substr(0, kSummaryCellSize - 3);
  cell.resize(kSummaryCellSize - 2, '\0');
  cell.push_back(static_cast<char>(flag & 0xFF));
  cell.push_back(static_cast<char>((flag >> 8) & 0xFF));
  return cell;
}

// The pages the directory's groups list from the start.
bool BaseGroup(const std::string& group, std::vector<std::string>& out) {
  // For an unknown group the answer is false and out is left as it was; ListPage uses that as its
  // test of the group name.
  if (group == "MKT") out = {"8001.HK", "8002.HK", "8003.HK"};
  else if (group == "INFO") out = {"8010.HK"};
  else return false;
  return true;
}

}  // namespace

// Adds up the Hong Kong stocks and takes the first Hong Kong index as the headline. It is called
// with mu_ held and asks the market from there, so nothing on the market's push path may take mu_.
std::string SimQuoteServer::RenderSummary() const {
  std::vector<QuoteSymbolInfo> all;
  market_->GetSymbols(all);
  const QuoteSymbolInfo* index = nullptr;
  double turnover = 0;
  int up = 0, down = 0, flat = 0;
  for (const QuoteSymbolInfo& i : all) {
    if (i.exchId != QUOTE_EXCH_HK) continue;
    if (i.symbolType == QUOTE_TYPE_INDEX) {
      if (!index) index = &i;
      continue;
    }
    QuoteSnapshot q;
    if (!market_->GetSnapshot(i.index, q)) continue;
    // Turnover is added before the price test, so a stock without a last or reference price counts
    // in the sum but not as up, down or flat.
    turnover += q.amount;
    if (q.last == QUOTE_NOVALUE || q.reference == QUOTE_NOVALUE) continue;
    if (q.last > q.reference) up++;
    else if (q.last < q.reference) down++;
    else flat++;
  }
  std::string last = "--", change = "--";
  int16_t flag = 0;
  QuoteSnapshot q;
  if (index && market_->GetSnapshot(index->index, q)) {
    last = Price(q.last, index->decimalPt);
    if (q.last != QUOTE_NOVALUE && q.reference != QUOTE_NOVALUE) {
      const int32_t d = q.last - q.reference;
      // The sign is written by hand before the absolute value: a move of -150 with 2 decimals
      // gives -1.50 and flag 2.
      change = (d > 0 ? "+" : d < 0 ? "-" : "") + Price(std::abs(d), index->decimalPt);
      flag = d > 0 ? 1 : d < 0 ? 2 : 0;
    }
  }
  char money[48];
  std::snprintf(money, sizeof money, "%.0f", turnover);
  // The order of the cells is the order of the template's elements sp001 to sp006; change both
  // together.
  return SummaryCell(last, flag) + SummaryCell(change, flag) + SummaryCell(money, 0) +
         SummaryCell(std::to_string(up), 1) + SummaryCell(std::to_string(down), 2) + SummaryCell(std::to_string(flat), 0);
}

// Builds a page of 23 rows of 80 bytes, 1840 in all, without line ends. Row 23 is kept for the
// date and time, which is why the bodies stop at kTeleRows - 1. An unknown id gives an empty
// string.
std::string SimQuoteServer::RenderTele(const std::string& upperId) const {
  const TelePage* t = FindTele(upperId);
  if (!t) return std::string();
  std::vector<std::string> rows;
  char head[96];
  std::snprintf(head, sizeof head, "%-8s%-52s", t->id, t->title);
  rows.push_back(Line(head));
  rows.push_back(Line(std::string(kTeleColumns, '-')));
  std::vector<QuoteSymbolInfo> all;
  market_->GetSymbols(all);
  std::vector<const QuoteSymbolInfo*> stocks;
  const QuoteSymbolInfo* index = nullptr;
  for (const QuoteSymbolInfo& i : all) {
    if (i.exchId != QUOTE_EXCH_HK) continue;
    if (i.symbolType == QUOTE_TYPE_INDEX && !index) index = &i;
    else if (i.symbolType != QUOTE_TYPE_INDEX) stocks.push_back(&i);
  }
  auto quoteRow = [&](const QuoteSymbolInfo& i) {
    QuoteSnapshot q;
    if (!market_->GetSnapshot(i.index, q)) return Line("  " + i.id);
    const int32_t change = q.last != QUOTE_NOVALUE && q.reference != QUOTE_NOVALUE ? q.last - q.reference : QUOTE_NOVALUE;
    std::string sign = change == QUOTE_NOVALUE || change == 0 ? " " : change > 0 ? "+" : "-";
    char buf[128];
    std::snprintf(buf, sizeof buf, "  %-10s %12s %1s%11s %16lld", i.id.c_str(), Price(q.last, i.decimalPt).c_str(),
                  sign.c_str(), Price(change == QUOTE_NOVALUE ? change : std::abs(change), i.decimalPt).c_str(),
                  static_cast<long long>(q.totalVolume));
    return Line(buf);
  };
  if (t->what >= 1 && t->what <= 3) rows.push_back(Line("  CODE               LAST       CHANGE           VOLUME"));
  switch (t->what) {
    case 0:
      for (const TelePage& p : kTele) rows.push_back(Line(std::string("  ") + p.id + "  " + p.title));
      break;
    case 1:
      if (index) rows.push_back(quoteRow(*index));
      // With head, rule, column titles and index, 4 rows are taken, so stocks 0 to 17 fill the
      // page up to row 22.
      for (size_t k = 0; k < stocks.size() && rows.size() < kTeleRows - 1; ++k) rows.push_back(quoteRow(*stocks[k]));
      break;
    case 2:
      // Starts at 23 - 5 = 18, the first stock that did not fit on the page before when that page
      // carries an index row. A change to the head rows or to that page's layout must be matched
      // here.
      for (size_t k = kTeleRows - 5; k < stocks.size() && rows.size() < kTeleRows - 1; ++k)
        rows.push_back(quoteRow(*stocks[k]));
      break;
    case 3: {
      std::vector<std::pair<int64_t, const QuoteSymbolInfo*>> byVolume;
      for (const QuoteSymbolInfo* i : stocks) {
        QuoteSnapshot q;
        byVolume.emplace_back(market_->GetSnapshot(i->index, q) ? q.totalVolume : 0, i);
      }
      // Stable, so stocks of equal volume keep the table's order and rows do not swap between
      // renderings, which would be pushed as changes.
      std::stable_sort(byVolume.begin(), byVolume.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      for (const auto& [v, i] : byVolume) {
        if (rows.size() >= kTeleRows - 1) break;
        rows.push_back(quoteRow(*i));
      }
      break;
    }
    default:
      rows.push_back(Line("  TRADING HOURS  09:30-12:00  13:00-16:00"));
      rows.push_back(Line("  PRICES IN HKD. VOLUME IN SHARES."));
      break;
  }
  while (rows.size() < kTeleRows - 1) rows.push_back(Line(""));
  int32_t date = 0, sec = 0;
  market_->GetClock(&date, &sec);
  char foot[96];
  // The clock comes in seconds of the day: 34205 prints as 09:30:05. The remainder by 100 keeps
  // the hours to two digits.
  std::snprintf(foot, sizeof foot, "  %08d %02d:%02d:%02d", static_cast<int>(date), static_cast<int>(sec / 3600 % 100),
                static_cast<int>(sec / 60 % 60), static_cast<int>(sec % 60));
  rows.push_back(Line(foot));
  std::string text;
  for (const std::string& r : rows) text += r;
  return text;
}

// Pages put by PutFixPage can raise the count: one stored as page 2 gives 3, whether or not page 1
// exists. A built-in page counts as 1 even while the market is pending and GetFixPage still
// refuses it.
int SimQuoteServer::GetFixPageCount(const std::string& symbol) const {
  const std::string id = Upper(symbol);
  std::lock_guard<std::mutex> lk(mu_);
  int n = FindTele(id) || FindNotice(id) || id == kSummaryId ? 1 : 0;
  for (const auto& [key, page] : ownPages_)
    if (key.first == id) n = std::max(n, key.second + 1);
  return n;
}

// A stored page wins over a built-in one and is served even while the market is pending. Built-in
// pages exist as page 0 only and are rendered afresh for each request.
bool SimQuoteServer::GetFixPage(const std::string& symbol, int page, QuoteFixPage& out) const {
  const std::string id = Upper(symbol);
  std::lock_guard<std::mutex> lk(mu_);
  auto it = ownPages_.find({id, page});
  if (it != ownPages_.end()) {
    out = it->second;
    return true;
  }
  if (page == 0 && id == kSummaryId && !pending_) {
    out = QuoteFixPage();
    out.kind = 0;
    out.cellCount = kSummaryCells;
    out.cellSize = kSummaryCellSize;
    out.data = RenderSummary();
    // Names the text holding the page's template, which the client fetches through GetInfoData;
    // the data here is just the cells that fill it.
    out.infoId = kSummaryTemplate;
    return true;
  }
  if (const StockNotice* notice = FindNotice(id); notice && page == 0 && !pending_) {
    out = QuoteFixPage();
    out.kind = 1;
    out.rows = 3;
    out.columns = kNoticeColumns;
    out.cellCount = 3 * kNoticeColumns;
    out.cellSize = 1;
    out.data = NoticeText(*notice);
    return true;
  }
  if (page != 0 || !FindTele(id) || pending_) return false;
  out = QuoteFixPage();
  out.kind = 1;
  out.rows = kTeleRows;
  out.columns = kTeleColumns;
  out.cellCount = kTeleRows * kTeleColumns;
  out.cellSize = 1;
  out.data = RenderTele(id);
  return true;
}

bool SimQuoteServer::GetSubGroups(int type, const std::string& parent, std::vector<QuoteDirGroup>& out) const {
  out.clear();
  if (type != kTeleType) return false;
  if (parent.empty()) {
    out.push_back(QuoteDirGroup{kTeleType, "TELE", "港股資訊頁", true});
    return true;
  }
  if (parent != "TELE") return false;
  out.push_back(QuoteDirGroup{kTeleType, "MKT", "市場行情", false});
  out.push_back(QuoteDirGroup{kTeleType, "INFO", "市場公告", false});
  return true;
}

// The answer is the group's fixed list, less the pages taken out, then the added ones in the order
// they were listed.
bool SimQuoteServer::GetGroupSymbols(int type, const std::string& group, std::vector<std::string>& out) const {
  out.clear();
  if (type != kTeleType || !BaseGroup(group, out)) return false;
  std::lock_guard<std::mutex> lk(mu_);
  if (auto it = unlisted_.find(group); it != unlisted_.end())
    std::erase_if(out, [&](const std::string& s) { return std::find(it->second.begin(), it->second.end(), s) != it->second.end(); });
  if (auto it = listed_.find(group); it != listed_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  return true;
}

bool SimQuoteServer::ListPage(const std::string& group, const std::string& symbol, bool listed) {
  std::vector<std::string> base;
  if (!BaseGroup(group, base) || symbol.empty()) return false;
  const bool inBase = std::find(base.begin(), base.end(), symbol) != base.end();
  {
    std::lock_guard<std::mutex> lk(mu_);
    std::vector<std::string>& add = listed_[group];
    std::vector<std::string>& drop = unlisted_[group];
    // The symbol is removed from both lists before it is entered, so repeated calls leave no
    // duplicates. listed_ ends up holding symbols outside the fixed list and unlisted_ those
    // inside it; listing a fixed page again just clears its removal.
    std::erase(add, symbol);
    std::erase(drop, symbol);
    if (listed && !inBase) add.push_back(symbol);
    if (!listed && inBase) drop.push_back(symbol);
  }
  TellSink(-1, kTeleType, group);
  return true;
}

void SimQuoteServer::PutInfoData(int id, const std::string& text) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    ownInfo_[id] = text;
  }
  TellSink(id, 0, std::string());
}

void SimQuoteServer::HoldInfoData(int id, bool hold) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    // A hold that is already set, or a release of an id not held, changes nothing and returns
    // without a notice. A real release tells the sink, so that the client asks again.
    if (hold ? !heldInfo_.insert(id).second : heldInfo_.erase(id) == 0) return;
  }
  if (!hold) TellSink(id, 0, std::string());
}

// Answers 1 with the text, 0 while the id is held and -1 for an unknown id. A hold is tested
// first, so it covers stored texts too, and a stored text replaces the built-in table of the same
// id. The built-in tables are made with mu_ released.
int SimQuoteServer::GetInfoData(int id, std::string& out) const {
  out.clear();
  {
    std::lock_guard<std::mutex> lk(mu_);
    if (heldInfo_.count(id)) return 0;
    if (auto it = ownInfo_.find(id); it != ownInfo_.end()) {
      out = it->second;
      return 1;
    }
  }
  if (id == kSummaryTemplate) {
    out = kSummaryTemplateXml;
    return 1;
  }
  if (id == 7) {
    out = SimMarket::BrokerTable();
    return 1;
  }
  if (id == 1) {
    out = SimMarket::MakerTable();
    return 1;
  }
  if (id == 5) {
    out = SimDealerTable();
    return 1;
  }
  if (id == 6) {
    // The symbol kinds the symbol colours are chosen for: code and name.
    out = "1\t注意股\n2\t處置股\n3\t全額交割股\n4\t暫停交易\n5\t新上市股\n6\t權證\n";
    return 1;
  }
  if (id == 25) {
    std::vector<QuoteGroupInfo> groups;
    market_->GetGroups(groups);
    for (const QuoteGroupInfo& g : groups)
      if (g.type == 1) out += g.id + "\t" + g.name + "\n";
    std::vector<QuoteSymbolInfo> symbols;
    market_->GetSymbols(symbols);
    out += sim_rank::IndustryRows(symbols);  // the A shares' industries of the ranked lists
    return 1;
  }
  if (id == 26) {
    // The money-flow catalogue: group "1" (the Taiwan markets) with a sub-group of each
    // industry, one record a member stock: group name, group code, "1" (it has sub-groups),
    // sub-group name, sub-group code, the member's symbol and name.
    std::vector<QuoteGroupInfo> groups;
    market_->GetGroups(groups);
    std::vector<QuoteSymbolInfo> symbols;
    market_->GetSymbols(symbols);
    for (const QuoteGroupInfo& g : groups) {
      if (g.type != 1) continue;
      for (int m : g.members) {
        // Group members are positions in the symbol table; those outside it are skipped, as are
        // symbols not ending in .TW. A stock that belongs to two groups gets a row in each.
        if (m < 0 || m >= static_cast<int>(symbols.size())) continue;
        const QuoteSymbolInfo& s = symbols[static_cast<size_t>(m)];
        // The length test must come first: for an id under 3 characters, size() - 3 would wrap
        // round to a huge position and compare would throw.
        if (s.id.size() < 3 || s.id.compare(s.id.size() - 3, 3, ".TW") != 0) continue;
        out += "台股產業\t1\t1\t" + g.name + "\t" + g.id + "\t" + s.id + "\t" + s.name + "\n";
      }
    }
    return 1;
  }
  if (id == 17) {
    std::vector<QuoteSymbolInfo> all;
    market_->GetSymbols(all);
    std::set<std::string> seen;
    for (const QuoteSymbolInfo& i : all) {
      if (i.symbolType != QUOTE_TYPE_OPTIONS || i.underlyingId.empty()) continue;
      size_t root = 0;
      while (root < i.id.size() && std::isalpha(static_cast<unsigned char>(i.id[root]))) root++;
      const std::string product = i.id.substr(0, root);
      // The product is the id's leading letters, so TXO20000 gives TXO. One row is written for
      // each pair of product and underlying, however many strikes there are.
      if (product.empty() || !seen.insert(product + "\t" + i.underlyingId).second) continue;
      std::string name = i.underlyingId;
      for (const QuoteSymbolInfo& u : all)
        if (u.id == i.underlyingId) name = u.name;
      out += "TF\t" + product + "\t1\t" + name + "\t" + i.underlyingId + "\n";
    }
    return 1;
  }
  if (id == 21 || id == 12) {
    std::vector<QuoteSymbolInfo> all;
    market_->GetSymbols(all);
    auto productOf = [](const std::string& s) {
      size_t n = 0;
      while (n < s.size() && std::isalpha(static_cast<unsigned char>(s[n]))) n++;
      return s.substr(0, n);
    };
    std::set<std::string> seen;
    if (id == 12) {
      for (const QuoteSymbolInfo& i : all) {
        if (i.symbolType != QUOTE_TYPE_FUTURES && i.symbolType != QUOTE_TYPE_OPTIONS) continue;
        const std::string product = productOf(i.id);
        // The first contract met stands for its product and supplies the multiplier and the name.
        if (product.empty() || !seen.insert(product).second) continue;
        // Code, multiplier, point value (the same: one point of the price is the multiplier in
        // TWD), name.
        const std::string multiplier = std::to_string(static_cast<long long>(i.multiplier));
        out += product + "\t" + multiplier + "\t" + multiplier + "\t" + i.name + "\n";
      }
      return 1;
    }
    // The near futures of every option underlying, the contracts its arbitrage can run against.
    for (const QuoteSymbolInfo& o : all) {
      // The insert comes last in the condition, so an underlying is marked as seen only by an
      // option. An underlying without a near future gets no row.
      if (o.symbolType != QUOTE_TYPE_OPTIONS || o.underlyingId.empty() || !seen.insert(o.underlyingId).second) continue;
      std::string linked;
      for (const QuoteSymbolInfo& f : all)
        if (f.symbolType == QUOTE_TYPE_FUTURES && f.underlyingId == o.underlyingId && f.id.find("*1.") != std::string::npos)
          linked += (linked.empty() ? "" : ",") + f.id;
      if (!linked.empty()) out += o.underlyingId + "\t" + linked + "\n";
    }
    return 1;
  }
  return -1;
}

// Carries two kinds of notice: an infoId of zero or more announces a text, and -1, as ListPage
// passes, announces a directory group.
void SimQuoteServer::TellSink(int infoId, int dirType, const std::string& group) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (!sink_) return;
  if (infoId >= 0) sink_->OnInfoDataChange(infoId);
  else sink_->OnDirectoryChange(dirType, group);
}

void SimQuoteServer::PutFixPage(const std::string& symbol, int page, const QuoteFixPage& content) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    ownPages_[{Upper(symbol), page}] = content;
  }
  PushFixChange(symbol, page, 0, 0);
}

// Overwrites part of a page stored by PutFixPage; rendered pages cannot be written and answer
// false. start counts cells while bytes is raw content. Writing past the end lengthens the data
// with blanks but leaves the page's stated rows and cell count alone.
bool SimQuoteServer::WriteFixPage(const std::string& symbol, int page, int start, const std::string& bytes) {
  int cellSize = 1;
  {
    std::lock_guard<std::mutex> lk(mu_);
    auto it = ownPages_.find({Upper(symbol), page});
    if (it == ownPages_.end() || start < 0) return false;
    QuoteFixPage& p = it->second;
    cellSize = std::max(1, p.cellSize);
    const size_t from = size_t(start) * size_t(cellSize);
    if (p.data.size() < from + bytes.size()) p.data.resize(from + bytes.size(), ' ');
    p.data.replace(from, bytes.size(), bytes);
  }
  // The count is rounded up to whole cells: 40 bytes in cells of 34 give (40 + 33) / 34 = 2
  // changed cells.
  PushFixChange(symbol, page, start, static_cast<int>((bytes.size() + size_t(cellSize) - 1) / size_t(cellSize)));
  return true;
}

void SimQuoteServer::PushFixChange(const std::string& symbol, int page, int start, int count) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnFixPageChange(symbol, page, start, count);
}

// Renders at once on the caller's thread, without the one-second pace, and does so even if no
// quote has changed since the last round.
void SimQuoteServer::RefreshTelePages() {
  teleDirty_ = true;
  RefreshTele();
}

void SimQuoteServer::RefreshTele() {
  // The mark is cleared before rendering, so a change that arrives meanwhile sets it again and
  // gets its own round. Clearing it afterwards would lose that change.
  if (!teleDirty_.exchange(false)) return;
  std::vector<std::pair<std::string, int>> rowsOut;  // page, changed row
  std::vector<int> summaryOut;                        // changed cells of the summary page
  {
    std::lock_guard<std::mutex> lk(mu_);
    for (const TelePage& t : kTele) {
      // A page the owner has stored is no longer compared: the client sees the stored one, and
      // changes of the rendered page would be wrong for it.
      if (t.what < 1 || t.what > 3 || ownPages_.count({t.id, 0})) continue;
      std::string now = RenderTele(t.id);
      auto it = teleSent_.find(t.id);
      // The first rendering has nothing to be compared with and is just kept; pushes start with
      // the second.
      if (it != teleSent_.end() && it->second.size() == now.size()) {
        for (int r = 0; r < kTeleRows; ++r)
          if (it->second.compare(size_t(r) * kTeleColumns, kTeleColumns, now, size_t(r) * kTeleColumns, kTeleColumns) != 0)
            rowsOut.emplace_back(t.id, r);
      }
      teleSent_[t.id] = std::move(now);
    }
    if (!ownPages_.count({kSummaryId, 0})) {
      std::string now = RenderSummary();
      auto it = teleSent_.find(kSummaryId);
      if (it != teleSent_.end() && it->second.size() == now.size()) {
        for (int c = 0; c < kSummaryCells; ++c)
          if (it->second.compare(size_t(c) * kSummaryCellSize, kSummaryCellSize, now, size_t(c) * kSummaryCellSize,
                                 kSummaryCellSize) != 0)
            summaryOut.push_back(c);
      }
      teleSent_[kSummaryId] = std::move(now);
    }
  }
  std::vector<HtmlKey> htmlOut;
  {
    std::lock_guard<std::mutex> lk(mu_);
    for (auto& [key, sent] : htmlWatched_) {
      std::string now;
      // If rendering fails, the last text stays as the basis of comparison and nothing is
      // announced.
      if (!RenderHtml(key, now) || now == sent) continue;
      sent = std::move(now);
      htmlOut.push_back(key);
    }
  }
  for (const HtmlKey& key : htmlOut) PushHtmlChange(key);
  for (int c : summaryOut) PushFixChange(kSummaryId, 0, c, 1);
  // Row 5 goes out as the 80 cells from 5 x 80 = 400.
  for (const auto& [id, r] : rowsOut) PushFixChange(id, 0, r * kTeleColumns, kTeleColumns);
}

// ---- HTML data and history ----

namespace {

constexpr size_t kHtmlWatchedMax = 256;
constexpr int kHistoryDefault = 20, kHistoryMax = 250;

// Each character is looked at once, so the ampersands it writes are not escaped again.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Row(const char* label, const std::string& value) {
  return std::string("<tr><th>") + label + "</th><td>" + Escaped(value) + "</td></tr>";
}

std::string Clock(int32_t sec) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(sec / 3600 % 100), static_cast<int>(sec / 60 % 60),
                static_cast<int>(sec % 60));
  return buf;
}

}  // namespace

// Renders the named block for a symbol, and answers false while pending, for an unknown symbol or
// name, or for a bad parameter. Callers hold mu_. The symbol is matched without regard to case,
// but the key is not changed, so two spellings are stored and watched as two keys.
bool SimQuoteServer::RenderHtml(const HtmlKey& key, std::string& out) const {
  out.clear();
  if (pending_) return false;
  const auto& [symbol, name, param] = key;
  std::vector<QuoteSymbolInfo> all;
  market_->GetSymbols(all);
  const std::string id = Upper(symbol);
  auto it = std::find_if(all.begin(), all.end(), [&](const QuoteSymbolInfo& i) { return Upper(i.id) == id; });
  if (it == all.end()) return false;
  const QuoteSymbolInfo& info = *it;
  if (name == "Profile") {
    std::string exch;
    std::vector<QuoteExchangeInfo> exchanges;
    market_->GetExchanges(exchanges);
    for (const QuoteExchangeInfo& e : exchanges)
      if (e.id == info.exchId) exch = e.name;
    // The industry by its name; a code the table lacks shows as it is.
    std::string industry = info.industry;
    size_t industries = 0;
    const SimIndustryRow* rows = SimIndustryRows(&industries);
    for (size_t i = 0; i < industries; ++i)
      if (info.industry == rows[i].code) industry = rows[i].name;
    out = "<table class=\"profile\">" + Row("代號", info.id) + Row("名稱", info.name) + Row("全名", info.longName) +
          Row("市場", exch) + Row("產業", industry) + Row("幣別", info.exchId == QUOTE_EXCH_TAIFEX ? std::string("TWD") : info.currency) +
          Row("交易單位", std::to_string(info.lotSize)) + "</table>";
    return true;
  }
  if (name == "Quote") {
    QuoteSnapshot q;
    if (!market_->GetSnapshot(info.index, q)) return false;
    std::string change = "--", dir = "flat";
    if (q.last != QUOTE_NOVALUE && q.reference != QUOTE_NOVALUE) {
      const int32_t d = q.last - q.reference;
      // Just the plus is added here, since Price prints the minus of a negative number itself.
      change = (d > 0 ? "+" : "") + Price(d, info.decimalPt);
      dir = d > 0 ? "up" : d < 0 ? "down" : "flat";
    }
    out = "<div class=\"quote\" data-symbol=\"" + Escaped(info.id) + "\"><span class=\"last\">" +
          Price(q.last, info.decimalPt) + "</span> <span class=\"change " + dir + "\">" + change +
          "</span> <span class=\"volume\">" + std::to_string(q.totalVolume) + "</span> <span class=\"time\">" +
          (q.time > 0 ? Clock(q.time) : std::string("--")) + "</span></div>";
    return true;
  }
  if (name == "History") {
    int count = kHistoryDefault;
    if (!param.empty()) {
      char* end = nullptr;
      const long n = std::strtol(param.c_str(), &end, 10);
      // The whole parameter must be a number from 1 to 250: 20x, 0 and 251 are refused. An empty
      // one means 20 days.
      if (!end || *end || n < 1 || n > kHistoryMax) return false;
      count = static_cast<int>(n);
    }
    std::vector<QuoteBar> bars;
    if (!market_->GetHistory(info.index, QUOTE_FREQ_DAY, 0, count, bars)) return false;
    out = "<table class=\"history\"><tr><th>日期</th><th>開盤</th><th>最高</th><th>最低</th><th>收盤</th><th>成交量</th></tr>";
    for (auto b = bars.rbegin(); b != bars.rend(); ++b)
      out += "<tr><td>" + std::to_string(b->date) + "</td><td>" + Price(b->open, info.decimalPt) + "</td><td>" +
             Price(b->high, info.decimalPt) + "</td><td>" + Price(b->low, info.decimalPt) + "</td><td>" +
             Price(b->close, info.decimalPt) + "</td><td>" + std::to_string(static_cast<long long>(b->volume)) +
             "</td></tr>";
    out += "</table>";
    return true;
  }
  return false;
}

int SimQuoteServer::GetHtmlData(const std::string& symbol, const std::string& name, const std::string& param,
                                std::string& out) const {
  const HtmlKey key{symbol, name, param};
  std::lock_guard<std::mutex> lk(mu_);
  if (auto it = ownHtml_.find(key); it != ownHtml_.end()) {
    out = it->second;
    return 1;
  }
  if (!RenderHtml(key, out)) return -1;
  // Reading a Quote block also starts watching it, with the text just given as the basis for
  // RefreshTele. Past 256 keys new ones are still answered but not watched, so their changes are
  // not announced.
  if (name == "Quote" && (htmlWatched_.count(key) || htmlWatched_.size() < kHtmlWatchedMax)) htmlWatched_[key] = out;
  return 1;
}

void SimQuoteServer::PutHtmlData(const std::string& symbol, const std::string& name, const std::string& param,
                                 const std::string& text) {
  const HtmlKey key{symbol, name, param};
  {
    std::lock_guard<std::mutex> lk(mu_);
    ownHtml_[key] = text;
    // The stored text now stands in for the rendered one, so quote changes must not announce this
    // key any more.
    htmlWatched_.erase(key);
  }
  PushHtmlChange(key);
}

void SimQuoteServer::PushHtmlChange(const HtmlKey& key) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnHtmlDataChange(key[0], key[1], key[2]);
}

// ---- Baskets ----

bool SimQuoteServer::PutBasket(const std::string& basket, const std::vector<std::string>& members) {
  std::vector<QuoteSymbolInfo> all;
  market_->GetSymbols(all);
  auto indexOf = [&](const std::string& id) {
    for (const QuoteSymbolInfo& i : all)
      if (Upper(i.id) == Upper(id)) return i.index;
    return -1;
  };
  const int sym = indexOf(basket);
  if (sym < 0) return false;
  std::vector<int> list;
  list.reserve(members.size());
  // An unknown member is kept as -1, so the others stay in their places: a known, an unknown and a
  // known id may give 4, -1, 9.
  for (const std::string& m : members) list.push_back(indexOf(m));
  {
    std::lock_guard<std::mutex> lk(mu_);
    ownBaskets_[sym] = std::move(list);
  }
  if (!rtUp_) return true;
  // Carries no data but the basket mark; the client reads the members through GetBasket, which
  // finds the stored list first.
  QuoteChange change;
  change.sym = sym;
  change.parts = QUOTE_CHANGED_BASKET;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnQuoteChange(change);
  return true;
}

bool SimQuoteServer::HoldQuote(const std::string& symbol, bool hold) {
  std::vector<QuoteSymbolInfo> all;
  market_->GetSymbols(all);
  int sym = -1;
  for (const QuoteSymbolInfo& i : all)
    if (Upper(i.id) == Upper(symbol)) sym = i.index;
  if (sym < 0) return false;
  {
    std::lock_guard<std::mutex> lk(holdMu_);
    const bool was = heldQuotes_.count(sym) != 0;
    if (hold) heldQuotes_.insert(sym);
    else heldQuotes_.erase(sym);
    anyQuoteHeld_ = !heldQuotes_.empty();
    // Goes on just for the release of a symbol that was held; holding, or releasing one that was
    // not, ends here.
    if (hold || !was) return true;
  }
  // Let go: what the client missed comes as one change.
  QuoteSnapshot snap;
  std::vector<QuoteTick> ticks;
  if (!rtUp_ || pending_ || !market_->GetSnapshot(sym, snap)) return true;
  // All of the day's deals are fetched, so the change starts at tick 0 and not where the hold
  // began. It goes straight to the sink, past OnQuoteChange, so the alert rule does not run over
  // the deals again.
  market_->GetTicks(sym, 0, ticks);
  QuoteChange change;
  change.sym = sym;
  change.parts = QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_BOOK | (ticks.empty() ? 0u : QUOTE_CHANGED_TICKS);
  change.snapshot = &snap;
  change.ticks = ticks.empty() ? nullptr : ticks.data();
  change.firstTick = 0;
  change.tickCount = static_cast<int>(ticks.size());
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnQuoteChange(change);
  return true;
}

bool SimQuoteServer::GetBasket(int sym, std::vector<int>& out) const {
  {
    std::lock_guard<std::mutex> lk(mu_);
    auto it = ownBaskets_.find(sym);
    if (it != ownBaskets_.end()) {
      out = it->second;
      return true;
    }
  }
  return market_->GetBasket(sym, out);
}

bool SimQuoteServer::GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const {
  bool letGo = false;
  {
    std::unique_lock<std::mutex> lk(histMu_);
    // Two counts with different uses: histInside_ covers the whole call and keeps the destructor
    // waiting, while histWaiting_ covers the gate alone and is what WaitHeldHistory watches.
    ++histInside_;
    ++histWaiting_;
    histCv_.notify_all();
    const int client = histLetGo_;
    histCv_.wait(lk, [&] { return !histHeld_ || histStop_ || histClientGone_ || histLetGo_ != client; });
    letGo = histStop_ || histClientGone_ || histLetGo_ != client;
    --histWaiting_;
  }
  bool ok = false;
  out.clear();
  // The market is asked with histMu_ released, so a slow answer does not block HoldHistory or
  // SetSink. A call that was let go returns false with an empty list.
  if (!letGo && !pending_) ok = market_->GetHistory(sym, freq, endDate, count, out);
  std::lock_guard<std::mutex> lk(histMu_);
  if (--histInside_ == 0) histCv_.notify_all();
  return ok;
}

void SimQuoteServer::HoldHistory(bool hold) {
  {
    std::lock_guard<std::mutex> lk(histMu_);
    histHeld_ = hold;
  }
  histCv_.notify_all();
}

// False after 30 seconds without n calls at the gate. Needs HoldHistory(true) first: with no hold,
// a call is counted and passes the gate under the same lock, so the count is never seen.
bool SimQuoteServer::WaitHeldHistory(int n) {
  std::unique_lock<std::mutex> lk(histMu_);
  return histCv_.wait_for(lk, std::chrono::seconds(30), [&] { return histWaiting_ >= n; });
}

void SimQuoteServer::IssueNews(const QuoteNews& head, const std::string& body) {
  {
    std::lock_guard<std::mutex> lk(mu_);
    // Stored before the headline is pushed, so a client that asks for the text at once finds it.
    ownNews_.emplace_back(head, body);
  }
  OnNews(head);
}

void SimQuoteServer::GetNews(int32_t afterId, std::vector<QuoteNews>& out) const {
  if (!pending_) market_->GetNews(afterId, out);
  // The server's own headlines follow the market's and are not merged into the order of the ids.
  std::lock_guard<std::mutex> lk(mu_);
  for (const auto& [head, body] : ownNews_)
    if (head.id > afterId) out.push_back(head);
}

bool SimQuoteServer::GetNewsDetail(int32_t id, std::string& out) const {
  {
    std::lock_guard<std::mutex> lk(mu_);
    // Own news is searched first, so on an equal id its text hides the market's. It is also
    // available while the market is pending.
    for (const auto& [head, body] : ownNews_) {
      if (head.id != id) continue;
      out = body;
      return true;
    }
  }
  return !pending_ && market_->GetNewsDetail(id, out);
}

void SimQuoteServer::OnNews(const QuoteNews& news) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnNews(news);
}

void SimQuoteServer::OnRankListChange(const std::string& listId) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnRankListChange(listId);
}

// Unlike the other pushes this one does not look at rtUp_, so market events reach an attached sink
// with the channel down as well.
void SimQuoteServer::OnMarketEvent(int event, int exchId, int32_t value) {
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnMarketEvent(event, exchId, value);
}

void SimQuoteServer::OnMessageEvent(int event, const void* data, int length) {
  if (!rtUp_) return;
  std::lock_guard<std::mutex> lk(sinkMu_);
  if (sink_) sink_->OnMessageEvent(event, data, length);
}

}  // namespace sim
