// The inside of the quote service: one object per process behind the Halp* calls and the stock
// keys of goxStock.
//
// How a push travels: the data source calls OnQuoteChange on its own thread; the core copies
// the change into the symbol's staging slot (under the staging lock, no allocation once the
// slot has grown) and, when nothing is pending yet, posts one wake-up to its hidden window on
// the UI thread. There the core takes everything staged at once, applies it to the symbols'
// entries (HalpSymbolData) and then sends one data notification per changed symbol to each
// registered window. So entries, keys and windows are only ever touched on the UI thread, and
// a burst costs one wake-up, not one per change.
#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "clientlibs/HalpProxy/HalpSymbolData.h"

struct HalpNotifyPacket;

class CHalpCore : public IQuoteDataSink {
 public:
  static CHalpCore& Get();

  // ---- Data source (UI thread) ----
  BOOL Attach(IQuoteDataSource* src);
  IQuoteDataSource* Source() const { return m_src; }
  void Fini();
  // Uses of the source from other threads (HalpSourceUse): Fini lets go of the source only once
  // the last one ended. Begin gives the source and its generation, or NULL.
  IQuoteDataSource* BeginUse(unsigned long long generation, unsigned long long* current);
  void EndUse();
  // Fini, and forgets every subscription and window: the library is as at start.
  void Reset();

  // ---- Symbol table (any thread) ----
  // By id or read id; exact first, then without regard to case.
  HalpSymbolPtr Find(std::string_view id) const;
  HalpSymbolPtr At(int index) const;
  std::vector<HalpSymbolPtr> Table() const;
  // Symbols whose id or read id, or whose name, begins with text (letters without regard to
  // case), in table order, at most limit of them (limit < 0: all). Served from a sorted index of
  // those keys, so the cost grows with the matches, not with the table.
  std::vector<HalpSymbolPtr> Search(std::string_view text, int limit) const;
  std::vector<QuoteExchangeInfo> Exchanges() const;  // names in the active code page
  std::vector<QuoteGroupInfo> Groups() const;        // names in the active code page
  // Whether a symbol is the one the current source has at its index (a key kept over a change
  // of source still holds the old one, which must not read the new source's data).
  bool IsCurrent(const HalpSymbolPtr& sym) const;
  // The market's date and time of day (0, 0 without a source).
  void Clock(int32_t* date, int32_t* seconds) const;

  // ---- The quote server's feed ----
  // A source set as the quote server feeds the windows only while its RT channel is up; a source
  // set as a plain market (the default) feeds them from the moment it is set. Set before Attach.
  void SetServerMode(bool on) { m_serverMode = on; }
  bool ServerMode() const { return m_serverMode; }
  // Opens (UI thread) or closes the feed of pushes and message events. Opening brings every
  // subscribed entry up to date from the source and tells the windows (kind 5 for each).
  void SetFeed(bool open);
  // The RT channel is taken but its server has not said it is up: the feed stays closed until its
  // alive status is drained, which opens it as SetFeed(true) does (UI thread).
  void AwaitFeed();
  bool FeedOpen() const { return !m_serverMode || m_feedOpen; }
  // A kind-0 status (for 104 with the group text at offset 4) the next drain sends (UI thread).
  void QueueStatus(int code, const char* text);
  // The data stream so far: pushes taken, data notifications sent, statuses sent, and the time
  // (seconds since 1970) of the last push taken (0 none).
  void FrameSummary(int* frames, int* notices, int* statuses, long long* last) const;

  // ---- Notify windows (UI thread) ----
  // Sends a kind-0 system status with the code to every window now.
  void SendStatus(int code);
  BOOL AddWindow(HWND hWnd);
  void RemoveWindows();
  int WindowCount() const { return static_cast<int>(m_windows.size()); }

  // ---- Subscriptions (UI thread) ----
  int AddQuote(const char* csv);
  BOOL UpdateQuote(int handle, const char* csv);
  BOOL RemoveQuote(int handle);
  // One more (one less) holder of a live subscription of a symbol id.
  void SubscribeId(const std::string& id);
  void UnsubscribeId(const std::string& id);
  bool IsSubscribed(int index) const;

  // ---- Entries (UI thread) ----
  // The library's entry of a symbol, with one more reference for the caller (NULL without a
  // source); loaded from the source the first time.
  HalpSymbolData* Acquire(const HalpSymbolPtr& sym);
  // Gives back a reference from Acquire (or drops a clone).
  void Unref(HalpSymbolData* d);
  // Brings an entry the source does not push to (not subscribed) up to date; the lists it
  // changes (basket, broker queue) are told of as their pushes are.
  void Refresh(HalpSymbolData* d);

  // ---- Notifications built on the UI thread ----
  // Any thread: the value waits under its own lock and goes out with the next drain.
  void QueueMsgData(int value);
  // A notification of a record made whole by the caller, sent with the next drain.
  void QueueRecordNotice(int kind, const HalpNotifyRecord& rec);
  // A symbol's database records of a type were read (HalpGetDBRecords): a new day of its
  // exchange grows its trading-day list (type HALP_DBTYPE_TRADINGDAYS), told as kind 8.
  void NoteDBRead(int sym, int type, const std::string& id) { m_dbRead[{sym, type}] = id; }
  // Reads the entries of the symbols again from the source and tells the windows: kind 3 (the
  // values were reloaded), or with clearSeries the series are emptied first and read whole again
  // (kind 4). Symbols without an entry have nothing buffered and are left alone.
  void ReloadEntries(const std::vector<HalpSymbolPtr>& syms, bool clearSeries);
  int StartBackFill(const char* csv);
  BOOL AbortBackFill(int handle);

  // ---- Message events ----
  BOOL AddMsgEvent(HALPMSGEVENTPROC pfn);
  BOOL RemoveMsgEvent(HALPMSGEVENTPROC pfn);

  // Applies what is pending and sends the notifications now (the hidden window does this on
  // its own; a caller that cannot wait for the message loop may call it on the UI thread).
  void Drain();
  // The notification packet behind an lParam; NULL when it is not one.
  const struct HalpNotifyPacket* PacketOf(LPARAM lParam);

  // ---- IQuoteDataSink (the source's thread) ----
  void OnQuoteChange(const QuoteChange& change) override;
  void OnNews(const QuoteNews& news) override;

  // Every headline known: what the source keeps and what it pushed, once each, in id order.
  std::vector<QuoteNews> Headlines();
  void OnMarketEvent(int event, int exchId, int32_t value) override;
  void OnMessageEvent(int event, const void* data, int length) override;
  void OnCallBackData(int service, const void* data, int length) override;
  void OnChannelStatus(int status, const char* text) override;
  void OnServerWarning(int type, int param, bool on) override;
  void OnFixPageChange(const std::string& symbol, int page, int start, int count) override;
  void OnDirectoryChange(int type, const std::string& group) override;
  void OnInfoDataChange(int id) override;
  void OnHtmlDataChange(const std::string& symbol, const std::string& name, const std::string& param) override;
  void OnHistoryChange(int sym, int freq) override;
  void OnTADataChange(int sym, int dataType, int freq, const std::string& name) override;
  void OnRankListChange(const std::string& listId) override;
  // Ranked lists added by the windows: upper-case list id -> adds (UI thread, HalpRankList.cpp).
  std::map<std::string, int>& RankAdds() { return m_rankAdds; }
  // Info data added by the windows: id -> adds (UI thread).
  std::map<int, int>& InfoAdds() { return m_infoAdds; }
  // HTML data added by the windows: its three texts -> adds, and the copies read of them (UI
  // thread, HalpHtmlData.cpp).
  using HtmlKey = std::array<std::string, 3>;
  std::map<HtmlKey, int>& HtmlAdds() { return m_htmlAdds; }
  std::map<HtmlKey, std::string>& HtmlCache() { return m_htmlCache; }
  // Fixed pages added by the windows: upper-case symbol id and page -> adds (UI thread).
  std::map<std::pair<std::string, int>, int>& FixPages() { return m_fixPages; }

 private:
  CHalpCore();
  ~CHalpCore();
  CHalpCore(const CHalpCore&) = delete;

  struct Stage {
    bool queued = false;
    bool reset = false;  // a new day began: clear the entry's series first
    bool gap = false;    // deals were missed: read them from the source
    bool oddGap = false;
    uint32_t parts = 0;
    bool hasSnap = false;
    QuoteSnapshot snap;
    int firstTick = 0;
    std::vector<QuoteTick> ticks;
    int firstOdd = 0;
    std::vector<QuoteTick> odd;
    // Empties the slot; the lists keep their room for the next pushes.
    void Clear() {
      queued = reset = gap = oddGap = hasSnap = false;
      parts = 0;
      firstTick = firstOdd = 0;
      ticks.clear();
      odd.clear();
    }
  };
  enum ItemKind { kChange, kNewDay, kTable, kStatus, kLink, kNews, kFixPage, kDirectory, kInfoData, kHtmlData, kWarning, kRankList, kHistory, kTAData };
  struct Item {
    ItemKind kind;
    int a;  // symbol index or exchange id
    int32_t b;
  };
  // What a drain reads again from the source for a symbol, once the staging lock is let go.
  enum RefillKind { kRefillTicks, kRefillQueue, kRefillBasket, kRefillTrials, kRefillSingles };
  struct Refill {
    int sym;
    RefillKind what;
  };
  struct Notice {
    int kind;
    int sym;
    uint32_t parts;
    int32_t v[4];
    int rec = -1;  // a prebuilt record (kind 2), index into the drain's record list
  };
  struct QuoteList {
    std::vector<std::string> ids;  // distinct upper-case ids, in list order
  };
  struct BackFill {
    int handle;
    std::vector<std::string> ids;
    int done = 0;
  };

  static bool IsAliveStatus(int code);
  void LoadTable(bool notify);
  void ApplyStage(int sym, Stage& st, std::vector<Notice>& out, std::vector<Refill>& refill);
  void SendNotice(const Notice& n);
  void FetchTicks(HalpSymbolData* d);
  void FetchTrials(HalpSymbolData* d);
  void FetchSingles(HalpSymbolData* d);
  // Reads a basket symbol's members again; true when they changed.
  bool FetchBasket(HalpSymbolData* d);
  // The broker queue in its tick-list form; true when it changed.
  bool FetchBrokers(HalpSymbolData* d);
  void SetSubscribed(int index, bool on);
  void AddIdRef(const std::string& key, int delta);
  std::vector<std::string> ParseIds(const char* csv) const;
  void PostWake();
  void RunBackFills(std::vector<Notice>& out);
  void EventThreadMain();
  void StopEventThread();
  void CreateHiddenWindow();
  static LRESULT CALLBACK HiddenWndProc(HWND, UINT, WPARAM, LPARAM);

  IQuoteDataSource* m_src = nullptr;
  // The source as the other threads' uses see it, its generation and the uses running.
  std::mutex m_useMutex;
  std::condition_variable m_useEnded;
  IQuoteDataSource* m_useSrc = nullptr;
  unsigned long long m_useGeneration = 0;
  int m_uses = 0;

  // Symbol table: written on the UI thread, read anywhere.
  mutable std::mutex m_tableMutex;
  std::vector<HalpSymbolPtr> m_table;
  std::unordered_map<std::string, int> m_byId;       // exact id and read id
  std::unordered_map<std::string, int> m_byUpperId;  // upper-case id and read id
  std::vector<std::pair<std::string, int>> m_searchKeys;  // sorted: upper-case id, read id, name
  std::vector<QuoteExchangeInfo> m_exchanges;
  std::vector<QuoteGroupInfo> m_groups;

  // UI thread only.
  std::vector<HWND> m_windows;
  std::vector<HalpSymbolData*> m_entries;  // by symbol index; the core holds one reference
  std::vector<int> m_subCount;             // by symbol index
  std::unordered_map<std::string, int> m_idRefs;  // upper-case id -> holders
  std::unordered_map<int, QuoteList> m_lists;
  int m_nextList = 1;
  std::vector<BackFill> m_backFills;
  int m_nextBackFill = 1;
  std::vector<Notice> m_uiNotices;
  // Message-data values asked for from any thread, taken by the drain.
  std::mutex m_msgDataMutex;
  std::vector<int> m_msgData;
  std::vector<HalpNotifyRecord> m_uiRecs;
  std::vector<HalpNotifyRecord> m_recs;
  std::vector<HalpNotifyRecord>* m_sendRecs = nullptr;
  std::vector<Notice> m_notices;  // reused by the outermost drain
  std::vector<Item> m_work;
  std::vector<Refill> m_refill;
  std::vector<QuoteTick> m_fetch;
  int m_drainDepth = 0;
  std::mutex m_sendingMutex;
  std::vector<const HalpNotifyPacket*> m_sending;  // packets being sent now (nested sends)
  HWND m_hwnd = nullptr;
  DWORD m_uiThread = 0;

  // Staging: the source's thread and the UI thread.
  std::mutex m_stageMutex;
  std::vector<Stage> m_stage;
  std::vector<unsigned char> m_live;  // subscribed, by symbol index
  std::vector<int> m_exchOf;          // exchange of each symbol index
  std::map<std::pair<int, int>, std::string> m_dbRead;  // (symbol index, database type) read so far: its id (UI thread)
  std::vector<Item> m_fifo;
  std::vector<std::string> m_linkTexts;  // texts of the kLink items (b indexes them)
  bool m_wakePosted = false;
  std::atomic<bool> m_serverMode{false};
  std::atomic<bool> m_feedOpen{true};
  std::atomic<bool> m_rtChannel{false};  // the RT channel is connected (SetFeed)
  std::atomic<int> m_frames{0}, m_sentNotices{0}, m_sentStatuses{0};
  std::atomic<long long> m_lastFrame{0};
  HWND m_wakeWnd = nullptr;

  // Message events: the library's own thread.
  std::mutex m_eventMutex;
  std::condition_variable m_eventCv;
  std::deque<std::pair<int, std::vector<char>>> m_events;
  std::vector<HALPMSGEVENTPROC> m_eventProcs;
  bool m_eventStop = false;
  bool m_dispatching = false;
  std::thread::id m_eventThreadId;
  std::thread m_eventThread;

  // Headlines seen (the newest ones), for the news calls.
  std::mutex m_newsMutex;
  std::deque<QuoteNews> m_news;
  // Headlines pushed since the last drain (under the staging lock), and the providers started
  // with HalpAddNews with their counts (UI thread).
  std::vector<QuoteNews> m_newsFresh;
  // Fixed-page changes since the last drain (under the staging lock) and the pages added.
  struct FixChange {
    std::string symbol;
    int page, start, count;
  };
  std::vector<FixChange> m_fixFresh;
  std::map<std::pair<std::string, int>, int> m_fixPages;
  // The kind-24 notifications of the changes of added pages (HalpFixPage.cpp).
  void FixPageNotices(const std::vector<FixChange>& fresh, std::vector<Notice>& notices,
                      std::vector<HalpNotifyRecord>& recs);
  std::map<std::string, int> m_newsStarted;
  // The providers, categories and provider days the client has been told of (UI thread): a
  // headline of another is announced as new. The source's own list cannot tell, since it holds
  // headlines whose pushes are still on their way.
  std::set<std::string> m_newsProvidersTold, m_newsCategoriesTold;
  std::set<std::pair<std::string, int32_t>> m_newsDaysTold;
  // The latest news day of the directory the client has been told of (0: none yet).
  int32_t m_newsNewestTold = 0;
  // Directory groups and info data the server announced since the last drain (under the staging
  // lock; the items' a and b index them), and the info data added.
  std::vector<std::pair<int, std::string>> m_dirFresh;
  // Extra data series told changed since the last drain (under the staging lock): type, frequency, name.
  struct TAChange {
    int type;
    int freq;
    std::string name;
  };
  std::vector<TAChange> m_taFresh;
  std::map<int, int> m_infoAdds;
  // The kind-14 notifications of changed directory groups and the kind-11 ones of added info
  // data that came (HalpInfoData.cpp).
  void DirectoryNotices(const std::vector<std::pair<int, std::string>>& dirs, const std::vector<int>& infos,
                        std::vector<Notice>& notices, std::vector<HalpNotifyRecord>& recs);

  // HTML data the server changed since the last drain (under the staging lock), and the kind-39
  // notifications of the added ones (HalpHtmlData.cpp).
  std::vector<HtmlKey> m_htmlFresh;
  std::map<HtmlKey, int> m_htmlAdds;
  std::map<HtmlKey, std::string> m_htmlCache;
  void HtmlNotices(const std::vector<HtmlKey>& fresh, std::vector<Notice>& notices, std::vector<HalpNotifyRecord>& recs);

  // Ranked lists the server changed since the last drain (under the staging lock), and the kind-5
  // notifications of the added ones (HalpRankList.cpp).
  std::vector<std::string> m_rankFresh;
  std::map<std::string, int> m_rankAdds;
  void RankNotices(const std::vector<std::string>& fresh, std::vector<Notice>& notices, std::vector<HalpNotifyRecord>& recs);

 public:
  // The news notifications of headlines pushed since the last drain (HalpNews.cpp).
  void NewsNotices(const std::vector<QuoteNews>& fresh, std::vector<Notice>& notices, std::vector<HalpNotifyRecord>& recs);
  std::map<std::string, int>& NewsStarted() { return m_newsStarted; }
  // Each started provider's news sent again: a notice 17 per provider, on the UI thread's next
  // drain (HalpNews.cpp).
  // FALSE before the library has its window.
  bool QueueNewsUpdate();
  // The headlines a source already holds when it is attached were never pushed: their providers
  // and categories are announced as new, so the news windows load them.
  void QueueHeldNews();

 private:
};

// What lParam of a 0x464 points at: the record first (so the lParam is the record), then the
// kind and a mark that tells HalpGetNotify a live notification from any other pointer.
struct HalpNotifyPacket {
  HalpNotifyRecord rec;
  int kind;
  uint32_t magic;
  static constexpr uint32_t kMagic = 0x48414C50;  // "HALP"
};
