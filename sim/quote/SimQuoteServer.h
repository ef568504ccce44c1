// The quote server in front of a market: it answers the quote library's channels (the DB side
// with its base-data refreshes, the RT side that carries the market's pushes) and passes the
// market through. Switches let a test or tool break what a real server breaks: an RT address
// that is down, a key that is refused, a link lost mid-session, a server-group swap order, a
// notice, RT messages (forced logout and the rest), a slow or failing refresh.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "sim/quote/SimSignalFeed.h"

namespace sim {

class SimQuoteServer : public IQuoteDataSource, private IQuoteDataSink {
 public:
  // The market is not owned and must outlive the server. A server whose market is still playing
  // the day up to now (marketPending) is a server still starting: it answers the table, but no
  // market data (no clock, quotes, deals, history, news or generated pages), takes an RT channel
  // as connecting (QUOTE_LINK_CONNECTING) and reads the market only from MarketReady on, which
  // passes on the subscriptions made meanwhile and tells a channel taken meanwhile that it is up.
  explicit SimQuoteServer(IQuoteDataSource* market, bool marketPending = false);
  ~SimQuoteServer() override;
  SimQuoteServer(const SimQuoteServer&) = delete;
  SimQuoteServer& operator=(const SimQuoteServer&) = delete;

  // ---- Switches (any thread) ----
  // RT ports that refuse the channel (status 101, 107 pulling, 109 streaming).
  void SetPortDown(int port, bool down);
  // The one quote key taken; empty (the default) takes any non-empty key.
  void SetKey(const std::string& key);
  // Each refresh part takes this long (ms); a failing refresh refuses every part.
  void SetRefreshDelay(int ms);
  void SetRefreshFails(bool fails);
  // Breaks the RT channel that is up (the client is told the status: 101 and the like); false
  // when none is up.
  bool DropLink(int status = QUOTE_LINK_LOST);
  // Tells the client on the RT channel a status with a text (104 with a group, 105); false when
  // no channel is up.
  bool SendStatus(int status, const std::string& text = std::string());
  // A message event on the RT channel (0 an RT message, 1 strategy store, 2 a symbol alert);
  // false when no channel is up.
  bool SendMessageEvent(int event, const std::string& data);
  // The server's warning of a type (1 data late by param seconds, 2 link broken param times, 3
  // busy, 4 an update) starts (on) or ends on the RT channel; false when no channel is up.
  bool SendWarning(int type, int param, bool on);
  // A headline of the server's own beside the market's, kept and answered like them and pushed
  // when the RT channel is up. Nothing about it is checked: a test gives the damaged records a
  // real feed can carry (empty titles, dates that are no dates, codes too long).
  void IssueNews(const QuoteNews& head, const std::string& body);
  // Fixed pages: the server keeps the Hong Kong tele pages (directory group type 7: group
  // "TELE" with the sub-groups "MKT" 8001.HK-8003.HK and "INFO" 8010.HK, and the index page
  // 9999.HK that no group lists), each one page of 23 rows of 80 characters; the market pages
  // show the Hong Kong symbols' prices and change as the market moves (their changed rows are
  // pushed, at most once a second of the real clock). A test puts a page of its own (any
  // symbol, damaged ones too) or writes bytes into one; each write is pushed as a change of
  // those cells while the RT channel is up.
  void PutFixPage(const std::string& symbol, int page, const QuoteFixPage& content);
  bool WriteFixPage(const std::string& symbol, int page, int start, const std::string& bytes);
  // Renders the market pages now and pushes their changed rows (as the server does each second).
  void RefreshTelePages();
  // The market summary 8011.HK (no group lists it): a page shown as HTML (kind 0) of six cells
  // of 34 bytes (32 of text, a 16-bit colour flag: 1 up, 2 down) that fill the elements sp001 ..
  // sp006 of its template, info data 301: the Hang Seng index and its change, the turnover and
  // the advancing, declining and unchanged Hong Kong stocks.
  static constexpr int kSummaryTemplate = 301;
  // Directory changes: a page symbol listed in (or taken from) a group of the tele directory;
  // the client is told the group changed. False for a group the directory does not have.
  bool ListPage(const std::string& group, const std::string& symbol, bool listed);

  // Info data (IQuoteDataSource::GetInfoData): the symbol kinds of the symbol colours (6: code,
  // name), the industries of the market's groups (25), its
  // money-flow catalogue of the Taiwan industries (26: group name, group code "1", "1", the
  // industry's name and code, a member's symbol and name), its
  // option products (17: market, product, "1", the underlying's name, the underlying), the
  // product multipliers of the futures market (12: product, currency per point, a contract's
  // name), the near futures an option underlying's arbitrage runs against (21: the underlying,
  // the futures ids joined by commas) and the summary page's template (301). A test puts data of its own (any id, damaged text too) or
  // holds an id back: held data is on its way until it is let go, and then the client is told
  // it came; so is every new content put.
  void PutInfoData(int id, const std::string& text);
  void HoldInfoData(int id, bool hold);

  // HTML data (IQuoteDataSource::GetHtmlData) over the market, by symbol id (any case): "Profile"
  // (its facts), "Quote" (price, change, volume and time of the last deal; the pieces read are
  // watched and their changes pushed, at most once a second of the real clock) and "History"
  // (its last N day bars, N the parameter, 1-250, 20 when empty). Other names, unknown symbols
  // and parameters that are no such number are none. A test puts content of its own under any
  // key (damaged text too); the client is told it changed.
  void PutHtmlData(const std::string& symbol, const std::string& name, const std::string& param,
                   const std::string& text);
  // Baskets (GetBasket) are the market's until a test gives one members of its own: ids of
  // any case, an id the table lacks standing for a member it does not hold. The client is told
  // the basket changed while the RT channel is up. False for a basket id the table lacks.
  bool PutBasket(const std::string& basket, const std::vector<std::string>& members);

  // K-line history calls wait inside the server while it is held (a test holds a download
  // there); WaitHeldHistory waits until n calls wait and is false when none came in 30 s. The
  // client letting go of the server (SetSink(nullptr)) or the server's end lets the held calls go
  // without an answer; the server's end waits for every history call inside it.
  void HoldHistory(bool hold);
  bool WaitHeldHistory(int n);

  // One symbol's quote held back (id of any case): while held the server has no snapshot or
  // deals of it and passes none of its changes on, as a feed that has not sent the symbol yet;
  // let go, the client gets its whole snapshot and the day's deals as one change. False for an
  // id the table lacks.
  bool HoldQuote(const std::string& symbol, bool hold);

  // The market has played up to now (any thread; once; nothing for a server not pending).
  void MarketReady();
  bool MarketPending() const { return pending_; }

  // ---- What the clients did ----
  bool RTUp() const;
  int RTPort() const;           // port of the RT channel that is up, 0 when none
  std::string RTHost() const;
  int RTConnects() const;       // RT channels taken so far
  int DBOpens() const;          // DB channels and refreshes opened so far
  std::vector<int> Refreshed() const;  // parts sent so far, QUOTE_REFRESH_SYMBOLS + id for symbols

  // ---- IQuoteDataSource ----
  void SetSink(IQuoteDataSink* sink) override;
  void GetClock(int32_t* date, int32_t* seconds) const override;
  void GetExchanges(std::vector<QuoteExchangeInfo>& out) const override { market_->GetExchanges(out); }
  void GetSpreadTables(std::vector<QuoteSpreadTable>& out) const override { market_->GetSpreadTables(out); }
  // The market's symbols, with each multiplier in the library's unit (see the .cpp).
  void GetSymbols(std::vector<QuoteSymbolInfo>& out) const override;
  void GetGroups(std::vector<QuoteGroupInfo>& out) const override { market_->GetGroups(out); }
  void Subscribe(int sym, bool on) override;
  bool GetSnapshot(int sym, QuoteSnapshot& out) const override {
    if (sym == breadthSym_ && sym >= 0) return !pending_ && BreadthSnapshot(out);
    return !pending_ && !QuoteHeld(sym) && market_->GetSnapshot(sym, out);
  }
  int GetTicks(int sym, int from, std::vector<QuoteTick>& out) const override {
    if (QuoteHeld(sym) || (sym == breadthSym_ && sym >= 0)) {
      out.clear();
      return 0;
    }
    return pending_ ? -1 : market_->GetTicks(sym, from, out);
  }
  int GetOddTicks(int sym, int from, std::vector<QuoteTick>& out) const override {
    return pending_ ? -1 : market_->GetOddTicks(sym, from, out);
  }
  int GetTrialTicks(int sym, int from, std::vector<QuoteTick>& out) const override {
    return pending_ ? -1 : market_->GetTrialTicks(sym, from, out);
  }
  int GetSingleOrders(int sym, int from, std::vector<QuoteTick>& out) const override {
    return pending_ ? -1 : market_->GetSingleOrders(sym, from, out);
  }
  int GetCancelOrders(int sym, int from, std::vector<QuoteTick>& out) const override {
    return pending_ ? -1 : market_->GetCancelOrders(sym, from, out);
  }
  // The market's ranked lists, as a quote server keeps them (none while the market still plays up).
  bool GetRankList(const std::string& listId, QuoteRankList& out) const override {
    if (!pending_) return market_->GetRankList(listId, out);
    out = QuoteRankList();
    return false;
  }
  bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const override;
  bool GetAdjustFactors(int sym, std::vector<QuoteAdjustFactor>& out) const override {
    if (!pending_) return market_->GetAdjustFactors(sym, out);
    out.clear();
    return false;
  }
  int GetTADataValueCount(int dataType, QuoteFreq freq) const override {
    return market_->GetTADataValueCount(dataType, freq);
  }
  bool GetTAData(int sym, int dataType, QuoteFreq freq, const std::string& name, int32_t endDate, int count,
                 std::vector<QuoteTAValue>& out) const override {
    if (pending_) {
      out.clear();
      return false;
    }
    return market_->GetTAData(sym, dataType, freq, name, endDate, count, out);
  }
  void GetNews(int32_t afterId, std::vector<QuoteNews>& out) const override;
  bool GetNewsDetail(int32_t id, std::string& out) const override;
  void GetNewsNames(std::vector<QuoteNewsName>& out) const override { market_->GetNewsNames(out); }
  int GetStatSeries(int sym, int kind, int from, std::vector<QuoteStatRow>& out) const override {
    return pending_ ? -1 : market_->GetStatSeries(sym, kind, from, out);
  }
  int GetCensusSeries(int sym, int from, std::vector<QuoteCensusRow>& out) const override {
    if (sym == breadthSym_ && sym >= 0) sym = breadthOf_;
    return pending_ ? -1 : market_->GetCensusSeries(sym, from, out);
  }
  bool GetOrderQueue(int sym, char side, QuoteOrderQueue& out) const override {
    return !pending_ && market_->GetOrderQueue(sym, side, out);
  }
  bool GetBrokerQueue(int sym, QuoteBrokerQueue& out) const override {
    return !pending_ && market_->GetBrokerQueue(sym, out);
  }
  bool GetDBRecords(int sym, int type, std::vector<QuoteDBRecord>& out) const override {
    return !pending_ && market_->GetDBRecords(sym, type, out);
  }
  bool GetBasket(int sym, std::vector<int>& out) const override;
  int GetFixPageCount(const std::string& symbol) const override;
  bool GetFixPage(const std::string& symbol, int page, QuoteFixPage& out) const override;
  bool GetSubGroups(int type, const std::string& parent, std::vector<QuoteDirGroup>& out) const override;
  bool GetGroupSymbols(int type, const std::string& group, std::vector<std::string>& out) const override;
  int GetInfoData(int id, std::string& out) const override;
  int GetHtmlData(const std::string& symbol, const std::string& name, const std::string& param,
                  std::string& out) const override;
  int OpenChannel(int channel, const std::string& host, int port, int dataMode, const std::string& key) override;
  void CloseChannel(int channel) override;
  bool RefreshBaseData(int part, int id) override;
  // Call-back data service 1, the signals of the built-in strategy alerts (SimSignalFeed.h):
  // sent while the RT channel is up, the day so far when asked, new records each second.
  // Service 2, the time-and-sales alerts of a symbol: while it is on, each of its deals that is
  // large (at least the large volume) or jumps in price (by at least the jump, in thousandths
  // of the reference, from the deal before) goes to the client as message event 3.
  void SetCallBackData(int service, const std::string& id, bool on) override;
  void RenewCallBackData(int service, const std::string& id) override;
  // What counts as a large deal and a jump (defaults 10 units and 5 thousandths: some 4 in 100
  // deals of a busy stock); any thread.
  void SetTSAlertRule(int32_t largeVolume, int jumpPermille);
  // The symbols whose alerts are on, by index.
  std::vector<int> TSAlertSymbols() const;
  // The alert record a deal of a symbol gives, or false when the deal does not stand out (the
  // deal before is prevPrice, QUOTE_NOVALUE for none).
  static bool TSAlertOf(const QuoteSymbolInfo& info, const QuoteSnapshot& snap, const QuoteTick& tick,
                        int32_t prevPrice, int32_t largeVolume, int jumpPermille, QuoteTSAlert& out);

 private:
  // IQuoteDataSink: the market's pushes go on to the client while its RT channel is up.
  void OnQuoteChange(const QuoteChange& change) override;
  void OnNews(const QuoteNews& news) override;
  void OnMarketEvent(int event, int exchId, int32_t value) override;
  void OnMessageEvent(int event, const void* data, int length) override;
  void OnRankListChange(const std::string& listId) override;

  bool KeyTaken(const std::string& key) const;
  bool QuoteHeld(int sym) const {
    if (!anyQuoteHeld_) return false;
    std::lock_guard<std::mutex> lk(holdMu_);
    return heldQuotes_.count(sym) != 0;
  }
  // The market's subscription of a symbol (kept for later while the market plays up).
  void SubscribeMarket(int sym, bool on);
  // The tele pages' text as the market stands (mu_ held).
  std::string RenderTele(const std::string& upperId) const;
  void RefreshTele();
  void MarkTeleDirty();  // wakes the renderer
  void PushFixChange(const std::string& symbol, int page, int start, int count);
  std::string RenderSummary() const;  // mu_ held
  void TellSink(int infoId, int dirType, const std::string& group);
  using HtmlKey = std::array<std::string, 3>;
  // A piece of HTML data as the market stands (mu_ held); false for none.
  bool RenderHtml(const HtmlKey& key, std::string& out) const;
  void PushHtmlChange(const HtmlKey& key);
  // Blocks of call-back data service 1 to the client while the RT channel is up.
  void SendCallBackBlocks(const std::vector<std::string>& blocks);

  // Watched symbols (alertMu_): the symbol's facts and its last deal's price.
  struct TSAlertWatch {
    QuoteSymbolInfo info;
    int32_t lastPrice = QUOTE_NOVALUE;
  };
  // Held over a subscription's decision and the market's call, so the client's and the alert
  // watch's changes of one symbol reach the market in the order they were decided.
  std::mutex subMu_;
  mutable std::mutex alertMu_;
  std::map<int, TSAlertWatch> alertTS_;
  std::set<int> clientSubs_;  // the symbols the client subscribed
  std::map<std::string, QuoteSymbolInfo> alertTable_;  // the market's symbols by id, once read
  int32_t alertLarge_ = 10;
  int alertJump_ = 5;

  IQuoteDataSource* market_;
  SimSignalFeed signals_;
  // The market still plays up to now: nothing reads it, and the server is not yet its sink.
  // Cleared once, by MarketReady, under readyMu_ (held while the market's sink is set).
  std::atomic<bool> pending_{false};
  std::mutex readyMu_;
  std::map<int, bool> pendingSubs_;  // subscriptions asked for meanwhile (readyMu_)
  bool rtOwed_ = false;              // an RT channel was taken meanwhile (mu_)
  // Held while a call goes to the client's sink: one call at a time, and SetSink(nullptr) waits
  // for a running one.
  std::mutex sinkMu_;
  IQuoteDataSink* sink_ = nullptr;
  std::atomic<bool> rtUp_{false};

  mutable std::mutex mu_;
  std::set<int> downPorts_;
  std::string key_;
  int refreshDelayMs_ = 0;
  bool refreshFails_ = false;
  int rtPort_ = 0;
  int rtMode_ = 0;
  std::string rtHost_;
  int rtConnects_ = 0;
  int dbOpens_ = 0;
  std::vector<int> refreshed_;
  std::vector<std::pair<QuoteNews, std::string>> ownNews_;
  std::map<std::pair<std::string, int>, QuoteFixPage> ownPages_;  // upper-case id, page
  std::map<std::string, std::string> teleSent_;  // market pages as last pushed
  std::map<std::string, std::vector<std::string>> listed_;  // group -> page symbols added
  std::map<std::string, std::vector<std::string>> unlisted_;  // group -> page symbols taken out
  std::map<int, std::string> ownInfo_;
  std::set<int> heldInfo_;
  // The market calls OnQuoteChange with its own lock held, while the tele renderer holds mu_ and
  // asks the market: the held set has a lock of its own, taken with no other.
  mutable std::mutex holdMu_;
  std::set<int> heldQuotes_;                // symbols whose quote is held back (holdMu_)
  std::atomic<bool> anyQuoteHeld_{false};  // heldQuotes_ is not empty (read without holdMu_)
  std::map<HtmlKey, std::string> ownHtml_;
  std::map<int, std::vector<int>> ownBaskets_;  // basket index -> member indices (-1 none)
  mutable std::map<HtmlKey, std::string> htmlWatched_;  // "Quote" pieces read, as last rendered
  mutable std::mutex histMu_;
  mutable std::condition_variable histCv_;
  bool histHeld_ = false;
  bool histStop_ = false;
  int histLetGo_ = 0;  // counts the clients that let go
  bool histClientGone_ = false;  // the client let go and no new one came
  mutable int histWaiting_ = 0;
  mutable int histInside_ = 0;
  // The breadth symbol "TSEADV.TW": one symbol past the market's table, standing for the
  // breadth of the exchange's index (its census series, its counts and its day, no prices or
  // deals). It is on while the client holds it, and then keeps the index on in the market too.
  static constexpr const char* kBreadthId = "TSEADV.TW";
  int breadthSym_ = -1;  // its index, -1 when the market has no such index
  int breadthOf_ = -1;   // the index it measures
  bool breadthOn_ = false;  // the client subscribed it (alertMu_)
  QuoteSymbolInfo breadthInfo_;
  bool BreadthSnapshot(QuoteSnapshot& out) const;
  static void CopyBreadthFigures(const QuoteSnapshot& from, QuoteSnapshot& out);
  // The index's market subscription that the client, the alert watch or the breadth symbol needs
  // (alertMu_).
  bool IndexNeededForBreadth(int sym) const { return sym == breadthOf_ && sym >= 0 && breadthOn_; }
  void SubscribeBreadth(bool on);
  std::atomic<bool> teleDirty_{false};
  // Renders the market pages at most once a second while they change (declared last: it stops first).
  std::mutex teleMu_;
  std::condition_variable teleCv_;
  bool teleStop_ = false;
  std::thread teleThread_;
};

}  // namespace sim
