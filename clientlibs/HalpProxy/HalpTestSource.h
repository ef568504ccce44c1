// A small data source for the quote library's tests: a handful of symbols whose snapshots,
// deals and history the test sets, and pushes it makes on the caller's thread.
#pragma once
#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class CHalpTestSource : public IQuoteDataSource {
 public:
  CHalpTestSource() {
    ex_ = {{QUOTE_EXCH_TSE, "TW", "臺灣證券交易所"}, {QUOTE_EXCH_OTC, "OT", "櫃買中心"}, {QUOTE_EXCH_TAIFEX, "TF", "期交所"}};
    QuoteSpreadTable tw;
    tw.decimalPt = 2;
    tw.steps = {{1000, 1}, {5000, 5}, {10000, 10}, {50000, 50}, {100000, 100}, {INT32_MAX, 500}};
    spreads_.push_back(tw);
  }

  // Adds a symbol (index = order of adding) with a reference price; returns its index.
  int AddSymbol(const std::string& id, const std::string& name, int exch, int type, int sub, int32_t reference,
                const std::string& underlying = "", const std::string& related = "") {
    std::lock_guard<std::mutex> lk(m_);
    QuoteSymbolInfo s;
    s.index = static_cast<int>(syms_.size());
    s.id = id;
    s.name = name;
    s.longName = name + " long";
    s.exchId = static_cast<int16_t>(exch);
    s.symbolType = type;
    s.subType = sub;
    s.decimalPt = 2;
    s.spreadTable = 0;
    s.lotSize = type == QUOTE_TYPE_STOCK ? 1000 : 1;
    s.currency = "TWD";
    s.underlyingId = underlying;
    s.relatedId = related;
    s.tradeTime[0] = 9001330;
    syms_.push_back(s);
    QuoteSnapshot q;
    q.tradeDate = date_;
    q.reference = reference;
    q.upperLimit = reference * 11 / 10;
    q.lowerLimit = reference * 9 / 10;
    snaps_.push_back(q);
    ticks_.emplace_back();
    odd_.emplace_back();
    cancels_.emplace_back();
    return s.index;
  }
  QuoteSymbolInfo& Info(int i) { return syms_[i]; }
  // Adds a price ladder (table 0 is the Taiwan stocks'); returns its index for Info(i).spreadTable.
  int AddSpreadTable(const QuoteSpreadTable& table) {
    std::lock_guard<std::mutex> lk(m_);
    spreads_.push_back(table);
    return static_cast<int>(spreads_.size()) - 1;
  }
  // An extra data series of `values` values per record for a data type and name.
  void SetTAData(int sym, int dataType, QuoteFreq f, int values, const std::string& name,
                 std::vector<QuoteTAValue> records) {
    {
      std::lock_guard<std::mutex> lk(m_);
      taCounts_[{dataType, f}] = values;
      ta_[{sym, dataType * 16 + f, name}] = std::move(records);
    }
    if (sink_) sink_->OnTADataChange(sym, dataType, f, name);
  }
  int GetTADataValueCount(int dataType, QuoteFreq f) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = taCounts_.find({dataType, f});
    return it == taCounts_.end() ? 0 : it->second;
  }
  bool GetTAData(int sym, int dataType, QuoteFreq f, const std::string& name, int32_t endDate, int count,
                 std::vector<QuoteTAValue>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = ta_.find({sym, dataType * 16 + f, name});
    if (it == ta_.end()) return false;
    out.clear();
    for (const QuoteTAValue& r : it->second)
      if (endDate == 0 || r.date <= endDate) out.push_back(r);
    if (count >= 0 && static_cast<int>(out.size()) > count) out.erase(out.begin(), out.end() - count);
    return true;
  }
  void SetHistory(int sym, QuoteFreq f, std::vector<QuoteBar> bars) {
    {
      std::lock_guard<std::mutex> lk(m_);
      hist_[{sym, f}] = std::move(bars);
    }
    if (sink_) sink_->OnHistoryChange(sym, f);
  }
  void SetAdjustFactors(int sym, std::vector<QuoteAdjustFactor> factors) {
    std::lock_guard<std::mutex> lk(m_);
    adjust_[sym] = std::move(factors);
  }
  bool GetAdjustFactors(int sym, std::vector<QuoteAdjustFactor>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = adjust_.find(sym);
    out = it == adjust_.end() ? std::vector<QuoteAdjustFactor>() : it->second;
    return it != adjust_.end();
  }
  void SetGroups(std::vector<QuoteGroupInfo> g) {
    std::lock_guard<std::mutex> lk(m_);
    groups_ = std::move(g);
  }
  void SetDate(int32_t d) { date_ = d; }

  // A deal: the snapshot follows it and the change is pushed.
  void Deal(int sym, int32_t time, int32_t price, int32_t volume, char side = QUOTE_SIDE_ASK,
            const QuoteDealTerms& terms = QuoteDealTerms(), bool trial = false) {
    QuoteChange c;
    QuoteTick t;
    QuoteSnapshot snap;
    {
      std::lock_guard<std::mutex> lk(m_);
      QuoteSnapshot& q = snaps_[sym];
      if (!trial) q.simulated = false;
      if (q.open == QUOTE_NOVALUE) q.open = q.high = q.low = price;
      q.high = std::max(q.high, price);
      q.low = std::min(q.low, price);
      q.last = price;
      q.lastVolume = volume;
      q.totalVolume += volume;
      q.amount += static_cast<double>(price) / 100.0 * volume * (syms_[sym].exchId == QUOTE_EXCH_HK ? 1 : syms_[sym].lotSize);
      (side == QUOTE_SIDE_BID ? q.innerVolume : q.outerVolume) += volume;
      q.time = time;
      q.state = QUOTE_STATE_OPEN;
      q.seq++;
      q.tickCount++;
      t.time = time;
      t.price = price;
      t.volume = volume;
      t.totalVolume = q.totalVolume;
      t.bid = q.bids[0].price;
      t.ask = q.asks[0].price;
      t.side = side;
      t.terms = terms;
      t.simulated = trial;
      ticks_[sym].push_back(t);
      snap = q;
      c.firstTick = static_cast<int>(ticks_[sym].size()) - 1;
    }
    c.sym = sym;
    c.parts = QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_TICKS;
    c.snapshot = &snap;
    c.ticks = &t;
    c.tickCount = 1;
    Push(c);
  }
  // The symbol's trading state changes (QUOTE_STATE_*), no deal.
  void State(int sym, int8_t state) {
    ChangeSnapshot(sym, QUOTE_CHANGED_QUOTE, [&](QuoteSnapshot& q) {
      q.state = state;
    });
  }
  // A call auction's trial match: the quote holds its values (QuoteSnapshot::simulated), no deal.
  void TrialMatch(int sym, int32_t time, int32_t price, int32_t volume) {
    ChangeSnapshot(sym, QUOTE_CHANGED_QUOTE, [&](QuoteSnapshot& q) {
      q.simulated = true;
      q.time = time;
      q.last = price;
      q.lastVolume = volume;
      q.totalVolume = volume;
    });
  }
  // The symbol's analysis figures change (QuoteSnapshot::figures), no deal.
  void Figures(int sym, const QuoteFigures& figures) {
    ChangeSnapshot(sym, QUOTE_CHANGED_QUOTE, [&](QuoteSnapshot& q) {
      q.figures = figures;
    });
  }
  // The exchange's notice on the symbol changes (QuoteSnapshot::notice), no deal.
  void Notice(int sym, char notice) {
    ChangeSnapshot(sym, QUOTE_CHANGED_QUOTE, [&](QuoteSnapshot& q) {
      q.notice = notice;
    });
  }
  // An odd-lot deal at a time (seconds of the day); with trial set a trial match of the odd-lot
  // call instead (QuoteTick::simulated), which moves neither the last price nor the day's shares.
  void OddDeal(int sym, int32_t time, int32_t price, int32_t volume, bool trial = false) {
    QuoteSnapshot snap;
    QuoteTick t;
    QuoteChange c;
    {
      std::lock_guard<std::mutex> lk(m_);
      QuoteSnapshot& q = snaps_[sym];
      if (!trial) {
        q.oddLast = price;
        q.oddVolume += volume;
      }
      q.time = std::max(q.time, time);
      q.seq++;
      t.time = time;
      t.price = price;
      t.volume = volume;
      t.totalVolume = q.oddVolume;
      t.side = QUOTE_SIDE_ASK;
      t.simulated = trial;
      odd_[sym].push_back(t);
      q.oddTickCount = static_cast<int32_t>(odd_[sym].size());
      snap = q;
      c.firstOddTick = static_cast<int>(odd_[sym].size()) - 1;
    }
    c.sym = sym;
    c.parts = QUOTE_CHANGED_ODD;
    c.snapshot = &snap;
    c.oddTicks = &t;
    c.oddTickCount = 1;
    Push(c);
  }
  // A book change (no deal).
  void Book(int sym, int32_t bid, int32_t bidVol, int32_t ask, int32_t askVol) {
    ChangeSnapshot(sym, QUOTE_CHANGED_BOOK, [&](QuoteSnapshot& q) {
      for (int i = 0; i < 5; i++) {
        q.bids[i] = {bid - i * 5, bidVol + i};
        q.asks[i] = {ask + i * 5, askVol + i};
      }
    });
  }
  // A ten-level book: levels `step` apart from the best bid and ask, volumes growing by one, and
  // each side's whole book (price QUOTE_NOVALUE: no total).
  void Book10(int sym, int32_t bid, int32_t ask, int32_t step, int32_t volume, QuoteBookLevel bidTotal,
              QuoteBookLevel askTotal) {
    ChangeSnapshot(sym, QUOTE_CHANGED_BOOK, [&](QuoteSnapshot& q) {
      for (int i = 0; i < 10; i++) {
        (i < 5 ? q.bids[i] : q.deepBids[i - 5]) = {bid - i * step, volume + i};
        (i < 5 ? q.asks[i] : q.deepAsks[i - 5]) = {ask + i * step, volume + i};
      }
      q.bidTotal = bidTotal;
      q.askTotal = askTotal;
    });
  }
  // The derived orders' best bid and ask of a futures symbol (QUOTE_NOVALUE: none).
  void DerivedBook(int sym, int32_t bid, int32_t bidVol, int32_t ask, int32_t askVol) {
    ChangeSnapshot(sym, QUOTE_CHANGED_BOOK, [&](QuoteSnapshot& q) {
      q.derivedBid = {bid, bidVol};
      q.derivedAsk = {ask, askVol};
    });
  }
  // The odd-lot book: five levels a tick apart from the best bid and ask, shares growing by one.
  void OddBook(int sym, int32_t bid, int32_t bidVol, int32_t ask, int32_t askVol) {
    ChangeSnapshot(sym, QUOTE_CHANGED_ODD, [&](QuoteSnapshot& q) {
      for (int i = 0; i < 5; i++) {
        q.oddBids[i] = {bid - i * 5, bidVol + i};
        q.oddAsks[i] = {ask + i * 5, askVol + i};
      }
    });
  }
  // The order queue of a side (the bids unless told), pushed as a change.
  void Queue(int sym, int32_t price, std::vector<uint32_t> vols, std::vector<QuoteQueueCommand> commands = {},
             char side = QUOTE_SIDE_BID) {
    {
      std::lock_guard<std::mutex> lk(m_);
      QuoteOrderQueue& q = queues_[{sym, side}];
      q.price = price;
      q.volumes = std::move(vols);
      q.commands = std::move(commands);
    }
    QuoteChange c;
    c.sym = sym;
    c.parts = QUOTE_CHANGED_QUEUE;
    Push(c);
  }
  // A Hong Kong stock's broker queue, pushed as a change.
  void Brokers(int sym, QuoteBrokerQueue q) {
    {
      std::lock_guard<std::mutex> lk(m_);
      brokers_[sym] = std::move(q);
    }
    QuoteChange c;
    c.sym = sym;
    c.parts = QUOTE_CHANGED_QUEUE;
    Push(c);
  }
  // The market stops serving a stock's broker queue (a request for it answers nothing).
  void DropBrokers(int sym) {
    {
      std::lock_guard<std::mutex> lk(m_);
      brokers_.erase(sym);
    }
    QuoteChange c;
    c.sym = sym;
    c.parts = QUOTE_CHANGED_QUEUE;
    Push(c);
  }
  bool GetBrokerQueue(int sym, QuoteBrokerQueue& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = brokers_.find(sym);
    if (it == brokers_.end()) return false;
    out = it->second;
    return true;
  }
  // A symbol's database records of a type.
  void DBRecords(int sym, int type, std::vector<QuoteDBRecord> recs) {
    std::lock_guard<std::mutex> lk(m_);
    dbRecords_[{sym, type}] = std::move(recs);
  }
  bool GetDBRecords(int sym, int type, std::vector<QuoteDBRecord>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = dbRecords_.find({sym, type});
    if (it == dbRecords_.end()) {
      out.clear();
      return false;
    }
    out = it->second;
    return true;
  }
  // A symbol's fixed pages (0, 1, ..), as the data source serves them.
  void FixPages(const std::string& symbol, std::vector<QuoteFixPage> pages) {
    std::lock_guard<std::mutex> lk(m_);
    pages_[symbol] = std::move(pages);
  }
  int GetFixPageCount(const std::string& symbol) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = pages_.find(symbol);
    return it == pages_.end() ? 0 : static_cast<int>(it->second.size());
  }
  bool GetFixPage(const std::string& symbol, int page, QuoteFixPage& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = pages_.find(symbol);
    if (it == pages_.end() || page < 0 || page >= static_cast<int>(it->second.size())) return false;
    out = it->second[static_cast<size_t>(page)];
    return true;
  }
  // An information table's text (GetInfoData).
  void SetInfo(int id, std::string text) {
    std::lock_guard<std::mutex> lk(m_);
    info_[id] = std::move(text);
  }
  int GetInfoData(int id, std::string& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = info_.find(id);
    if (it == info_.end()) return -1;
    out = it->second;
    return 1;
  }
  // A basket's members (symbol indices, -1 one the table lacks), pushed as a change.
  void SetBasket(int sym, std::vector<int> members) {
    {
      std::lock_guard<std::mutex> lk(m_);
      baskets_[sym] = std::move(members);
    }
    QuoteChange c;
    c.sym = sym;
    c.parts = QUOTE_CHANGED_BASKET;
    Push(c);
  }
  void NewDay(int exch, int32_t date) {
    {
      std::lock_guard<std::mutex> lk(m_);
      date_ = date;
      for (size_t i = 0; i < syms_.size(); i++) {
        if (syms_[i].exchId != exch) continue;
        QuoteSnapshot q;
        q.tradeDate = date;
        q.reference = snaps_[i].last != QUOTE_NOVALUE ? snaps_[i].last : snaps_[i].reference;
        q.seq = snaps_[i].seq + 1;
        snaps_[i] = q;
        ticks_[i].clear();
        odd_[i].clear();
      }
    }
    if (sink_) sink_->OnMarketEvent(QUOTE_EVENT_NEWDAY, exch, date);
  }
  void Event(int event, int exch, int32_t value) {
    if (sink_) sink_->OnMarketEvent(event, exch, value);
  }
  void Message(int event, const std::string& text) {
    if (sink_) sink_->OnMessageEvent(event, text.data(), static_cast<int>(text.size()));
  }
  // A block of call-back data pushed to the library.
  void PushCallBackData(int service, const std::string& block) {
    std::lock_guard<std::mutex> lk(sinkMutex_);
    if (sink_) sink_->OnCallBackData(service, block.data(), static_cast<int>(block.size()));
  }
  // The call-back data asked for so far: service, id, on; and the renewals.
  std::vector<std::tuple<int, std::string, bool>> CallBackCalls() {
    std::lock_guard<std::mutex> lk(m_);
    return callBackCalls_;
  }
  std::vector<std::string> Renewed() {
    std::lock_guard<std::mutex> lk(m_);
    return renewed_;
  }
  void SetCallBackData(int service, const std::string& id, bool on) override {
    std::lock_guard<std::mutex> lk(m_);
    callBackCalls_.emplace_back(service, id, on);
  }
  void RenewCallBackData(int service, const std::string& id) override {
    std::lock_guard<std::mutex> lk(m_);
    renewed_.push_back(std::to_string(service) + ":" + id);
  }
  // A headline pushed as it happens (the source does not keep it).
  void PushNews(const QuoteNews& n) {
    std::lock_guard<std::mutex> lk(sinkMutex_);
    if (sink_) sink_->OnNews(n);
  }
  // A change of the symbol's snapshot alone: `edit` changes it under the lock, and the snapshot
  // as it then stands is pushed with the parts named.
  template <class Edit>
  void ChangeSnapshot(int sym, uint32_t parts, Edit&& edit) {
    QuoteSnapshot snap;
    {
      std::lock_guard<std::mutex> lk(m_);
      QuoteSnapshot& q = snaps_[sym];
      edit(q);
      q.seq++;
      snap = q;
    }
    QuoteChange c;
    c.sym = sym;
    c.parts = parts;
    c.snapshot = &snap;
    Push(c);
  }
  void Push(const QuoteChange& c) {
    std::lock_guard<std::mutex> lk(sinkMutex_);
    if (sink_) sink_->OnQuoteChange(c);
  }
  // Sets a ranked list (GetRankList answers it) and tells the sink it changed.
  void SetRankList(const std::string& id, const QuoteRankList& list) {
    {
      std::lock_guard<std::mutex> lk(m_);
      ranks_[id] = list;
    }
    std::lock_guard<std::mutex> lk(sinkMutex_);
    if (sink_) sink_->OnRankListChange(id);
  }
  bool GetRankList(const std::string& id, QuoteRankList& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    const auto it = ranks_.find(id);
    out = it == ranks_.end() ? QuoteRankList() : it->second;
    return it != ranks_.end();
  }
  std::multiset<int> Subscribed() const {
    std::lock_guard<std::mutex> lk(m_);
    return subs_;
  }

  // ---- IQuoteDataSource ----
  void SetSink(IQuoteDataSink* sink) override {
    std::lock_guard<std::mutex> lk(sinkMutex_);
    sink_ = sink;
  }
  void GetClock(int32_t* date, int32_t* seconds) const override {
    *date = date_;
    *seconds = 36000;
  }
  void GetExchanges(std::vector<QuoteExchangeInfo>& out) const override { out = ex_; }
  // Replaces the exchange table; before the source is installed.
  void SetExchanges(std::vector<QuoteExchangeInfo> ex) { ex_ = std::move(ex); }
  void GetSpreadTables(std::vector<QuoteSpreadTable>& out) const override { out = spreads_; }
  void GetSymbols(std::vector<QuoteSymbolInfo>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    out = syms_;
  }
  void GetGroups(std::vector<QuoteGroupInfo>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    out = groups_;
  }
  void Subscribe(int sym, bool on) override {
    std::lock_guard<std::mutex> lk(m_);
    if (on) subs_.insert(sym);
    else if (subs_.count(sym)) subs_.erase(subs_.find(sym));
  }
  bool GetSnapshot(int sym, QuoteSnapshot& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    if (sym < 0 || sym >= static_cast<int>(snaps_.size())) return false;
    out = snaps_[sym];
    return true;
  }
  int GetTicks(int sym, int from, std::vector<QuoteTick>& out) const override { return Series(ticks_, sym, from, out); }
  int GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const override { return Series(odd_, sym, from, out); }
  // A cancelled single large order (read with the deals).
  void Cancel(int sym, int32_t time, int32_t price, int32_t volume, char side = QUOTE_SIDE_BID) {
    std::lock_guard<std::mutex> lk(m_);
    QuoteTick t;
    t.time = time;
    t.price = price;
    t.volume = volume;
    t.side = side;
    cancels_[static_cast<size_t>(sym)].push_back(t);
  }
  int GetCancelOrders(int sym, int from, std::vector<QuoteTick>& out) const override {
    return Series(cancels_, sym, from, out);
  }
  bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = hist_.find({sym, freq});
    if (it == hist_.end()) return false;
    std::vector<QuoteBar> b;
    for (const QuoteBar& x : it->second)
      if (!endDate || x.date <= endDate) b.push_back(x);
    if (static_cast<int>(b.size()) > count) b.erase(b.begin(), b.end() - count);
    out = b;
    return true;
  }
  void GetNews(int32_t afterId, std::vector<QuoteNews>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    out.clear();
    for (const QuoteNews& n : news_)
      if (n.id > afterId) out.push_back(n);
  }
  bool GetNewsDetail(int32_t id, std::string& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = newsBodies_.find(id);
    if (it == newsBodies_.end()) return false;
    out = it->second;
    return true;
  }
  // A headline the source keeps (id growing), with its body (UTF-8).
  void AddNews(const QuoteNews& n, const std::string& body) {
    std::lock_guard<std::mutex> lk(m_);
    news_.push_back(n);
    newsBodies_[n.id] = body;
  }
  bool GetBasket(int sym, std::vector<int>& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    return QuoteBasketOf(baskets_, sym, out);
  }
  bool GetOrderQueue(int sym, char side, QuoteOrderQueue& out) const override {
    std::lock_guard<std::mutex> lk(m_);
    auto it = queues_.find({sym, side});
    if (it == queues_.end()) return false;
    out = it->second;
    return true;
  }

 private:
  int Series(const std::vector<std::vector<QuoteTick>>& s, int sym, int from, std::vector<QuoteTick>& out) const {
    std::lock_guard<std::mutex> lk(m_);
    if (sym < 0 || sym >= static_cast<int>(s.size())) return -1;
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < s[sym].size(); i++) out.push_back(s[sym][i]);
    return static_cast<int>(s[sym].size());
  }

  mutable std::mutex m_;
  std::mutex sinkMutex_;
  std::vector<std::tuple<int, std::string, bool>> callBackCalls_;
  std::vector<std::string> renewed_;
  IQuoteDataSink* sink_ = nullptr;
  int32_t date_ = 20240603;
  std::vector<QuoteExchangeInfo> ex_;
  std::vector<QuoteSpreadTable> spreads_;
  std::vector<QuoteSymbolInfo> syms_;
  std::vector<QuoteSnapshot> snaps_;
  std::vector<std::vector<QuoteTick>> ticks_, odd_, cancels_;
  std::vector<QuoteGroupInfo> groups_;
  std::map<std::string, QuoteRankList> ranks_;
  std::map<std::pair<int, int>, std::vector<QuoteBar>> hist_;
  std::map<int, std::vector<QuoteAdjustFactor>> adjust_;
  std::map<std::pair<int, int>, int> taCounts_;
  std::map<std::tuple<int, int, std::string>, std::vector<QuoteTAValue>> ta_;
  std::map<std::pair<int, char>, QuoteOrderQueue> queues_;
  std::map<int, QuoteBrokerQueue> brokers_;
  std::map<std::pair<int, int>, std::vector<QuoteDBRecord>> dbRecords_;
  std::map<std::string, std::vector<QuoteFixPage>> pages_;
  std::map<int, std::string> info_;
  std::map<int, std::vector<int>> baskets_;
  std::multiset<int> subs_;
  std::vector<QuoteNews> news_;
  std::map<int32_t, std::string> newsBodies_;
};
