/*
 * Stands between one quote data source and the program's windows: it keeps the symbol table,
 * counts subscriptions and holds one entry of values per symbol in use. Pushes are staged under
 * m_stageMutex, and one posted message wakes the UI thread, where Drain applies them to the
 * entries, fetches what is missing and sends notices to the registered windows. Attach starts this
 * flow and Fini ends it; entries and the queue m_uiNotices belong to the UI thread. Message events
 * take another way, through a queue and a thread of their own.
 */
#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpCallBackData.h"

#include <pthread.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

#include "platform/win32/codepage.h"

namespace {

// The series of a futures or options contract's pre-market simulation, which the stock keys draw
// from its trial deals.
constexpr int kSeriesPreMarket = 48;
// The series that carry a symbol's opening bid/ask figures, a stock's and an index-like
// symbol's: a notice lists them when those figures change.
constexpr int kSeriesOpenStock = 8, kSeriesOpenIndex = 2;

// ApplyStage asks this before it replaces a snapshot; a difference makes SendNotice add the two
// opening series to the notice.
bool OpeningFiguresDiffer(const QuoteFigures& a, const QuoteFigures& b) {
  return a.openBidVolume != b.openBidVolume || a.openAskVolume != b.openAskVolume || a.openBidOrders != b.openBidOrders ||
         a.openAskOrders != b.openAskOrders;
}

constexpr UINT WM_HALP_WAKE = WM_USER + 1;
const char kWndClass[] = "HalpProxyNotifyWnd";
constexpr int kBackFillStep = 64;  // symbols refreshed per step of a bulk fill
// Bounds the pushed headlines that are kept and also several lists of changes waiting for a drain,
// so that a UI thread that does not drain cannot let them grow without end.
constexpr size_t kNewsKept = 1000;

// Meant for ids. Names in the code page go through UpperText, as a trail byte may fall into a-z.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// Upper case of code-page text: ASCII letters only, and never the trail byte of a double-byte
// character (which may look like a letter).
std::string UpperText(std::string_view s) {
  std::string u(s);
  for (size_t i = 0; i < u.size(); i++) {
    // The i++ here and the one of the loop step over both bytes. A lead byte that ends the text
    // has no partner and is left as it is by the test below.
    if (IsDBCSLeadByte(static_cast<BYTE>(u[i])) && i + 1 < u.size()) {
      i++;
      continue;
    }
    if (u[i] >= 'a' && u[i] <= 'z') u[i] = static_cast<char>(u[i] - 'a' + 'A');
  }
  return u;
}

// The id is not compared, because LoadTable has already matched the two by it. A symbol that
// merely moved to another index counts as unchanged.
bool SameFacts(const HalpSymbol& a, const HalpSymbol& b) {
  return a.name == b.name && a.longName == b.longName && a.exchId == b.exchId && a.symbolType == b.symbolType &&
         a.subType == b.subType && a.decimalPt == b.decimalPt && a.readId == b.readId;
}

// Members compare in order, so the same members in another order count as a change.
bool SameGroup(const QuoteGroupInfo& a, const QuoteGroupInfo& b) {
  return a.type == b.type && a.id == b.id && a.name == b.name && a.members == b.members;
}

// Appends pushed deals to a staging list that must stay a contiguous run of the series.
void StageTicks(std::vector<QuoteTick>& vec, int& first, bool& gap, const QuoteTick* ticks, int from, int n) {
  if (gap) return;  // the whole rest is read from the source anyway
  // An empty list takes its start from the push, so a gap can be found only against deals already
  // staged; whether the start fits the entry is checked later, in ApplyStage.
  if (vec.empty()) first = from;
  int expected = first + static_cast<int>(vec.size());
  int skip = 0;
  if (from > expected) {
    gap = true;
    vec.clear();
    return;
  }
  // Example: with first 10 and five deals staged, expected is 15. A push of four from 13 skips two
  // and appends the deals 15 and 16.
  if (from < expected) skip = expected - from;  // already staged
  for (int i = skip; i < n; i++) vec.push_back(ticks[i]);
}

// Exchange codes are two letters wherever the program meets them (the exchange record has
// room for two); a source that spells them out gets the usual ones.
std::string ExchangeCode(const QuoteExchangeInfo& e) {
  // A code of one or two letters is used as it is. A longer or empty one is chosen by the exchange
  // id, and for an id not listed it is cut, "ABCD" to "AB", or replaced by the number of the id
  // when empty.
  if (e.code.size() <= 2 && !e.code.empty()) return Upper(e.code);
  switch (e.id) {
    case QUOTE_EXCH_TSE: return "TW";
    case QUOTE_EXCH_OTC: return "OT";
    case QUOTE_EXCH_TAIFEX: return "TF";
    case QUOTE_EXCH_EMERGING: return "EM";
    case QUOTE_EXCH_HK: return "HK";
    case QUOTE_EXCH_CHINA: return "SH";
    default: return e.code.empty() ? std::to_string(e.id) : Upper(e.code.substr(0, 2));
  }
}

}  // namespace

CHalpCore& CHalpCore::Get() {
  static CHalpCore core;
  return core;
}

CHalpCore::CHalpCore() = default;

CHalpCore::~CHalpCore() {
  // At exit nothing may call into a source that is already gone: only let go of what the core
  // itself holds.
  StopEventThread();
  // This gives back the core's own reference; an entry that a key still holds lives on until that
  // key lets go.
  for (HalpSymbolData*& d : m_entries) {
    if (d) d->Release();
    d = nullptr;
  }
}

// ---- Data source -----------------------------------------------------------------------------

BOOL CHalpCore::Attach(IQuoteDataSource* src) {
  // Attaching the same source again changes nothing. Another source ends the present one first,
  // and a null source just detaches and counts as success.
  if (src == m_src) return TRUE;
  if (m_src) Fini();
  if (!src) return TRUE;

  // The attaching thread becomes the UI thread: it owns the hidden window, so the posted wakes
  // arrive on it, and Drain refuses to run on another.
  m_uiThread = GetCurrentThreadId();
  CreateHiddenWindow();
  m_src = src;
  LoadTable(false);
  // A source without symbols is refused and m_src is taken back, before the event thread starts or
  // the source learns of its sink.
  if (m_table.empty()) {
    m_src = nullptr;
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lk(m_eventMutex);
    // StopEventThread leaves this flag set, and a new thread that found it so would end at once.
    m_eventStop = false;
  }
  m_eventThread = std::thread([this] {
    pthread_setname_np(pthread_self(), "halp-events");
    EventThreadMain();
  });
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // From here on pushes may be staged and waked for; while m_wakeWnd is null, PostWake posts
    // nothing and most push handlers return early.
    m_wakeWnd = m_hwnd;
    m_wakePosted = false;
  }
  m_rtChannel = false;
  m_feedOpen = !m_serverMode;  // a quote server's feed opens with its RT channel
  {
    std::lock_guard<std::mutex> lk(m_useMutex);
    m_useSrc = src;
    // A new generation makes BeginUse turn down callers that still carry the number of an earlier
    // attachment.
    ++m_useGeneration;
  }
  // Comes after the table, the event thread and the wake window are ready, as a push may arrive as
  // soon as the source knows its sink.
  src->SetSink(this);
  HalpCallBackDataAttach(src);
  if (!m_serverMode) {
    m_uiNotices.push_back(Notice{HALPS_STATUS, -1, 0, {HALP_STATUS_ALIVE, 0, 0, 0}});
    PostWake();
  }
  QueueHeldNews();
  return TRUE;
}

// The order matters: pushes stop first, then calls of other threads are waited out, staged work is
// dropped and the event thread ends, and only then do the subscriptions and entries go. Windows,
// quote lists and the id references in m_idRefs are kept, so that LoadTable subscribes the same
// ids again at the next Attach. Without a source the remaining tables are still cleared.
void CHalpCore::Fini() {
  if (m_src) {
    HalpCallBackDataAttach(nullptr);
    m_src->SetSink(nullptr);  // no push runs or starts after this
    {
      // No other thread's call is inside the source once this returns, and none starts.
      std::unique_lock<std::mutex> lk(m_useMutex);
      // Cleared before the wait, so that no new use can begin while the old ones run out. The
      // calling thread must not hold a HalpSourceUse itself, or m_uses would not reach 0 and the
      // wait would not end.
      m_useSrc = nullptr;
      m_useEnded.wait(lk, [this] { return m_uses == 0; });
    }
    {
      std::lock_guard<std::mutex> lk(m_stageMutex);
      m_fifo.clear();
      m_linkTexts.clear();
      m_newsFresh.clear();
      m_fixFresh.clear();
      m_dirFresh.clear();
      m_taFresh.clear();
      m_htmlFresh.clear();
      m_htmlCache.clear();  // the copies were the source's
      m_rankFresh.clear();
      for (Stage& st : m_stage) st = Stage();
      std::fill(m_live.begin(), m_live.end(), 0);
      m_wakeWnd = nullptr;
      m_wakePosted = false;
    }
    StopEventThread();
    // Sent directly instead of being queued, because the queue is emptied below and the hidden
    // window that would drain it is destroyed.
    SendNotice(Notice{HALPS_STATUS, -1, 0, {HALP_STATUS_DOWN, 0, 0, 0}});
    for (size_t i = 0; i < m_entries.size(); i++) {
      // Goes straight to the source without touching m_idRefs, which must outlast the attachment.
      if (m_subCount[i] > 0) m_src->Subscribe(static_cast<int>(i), false);
      if (HalpSymbolData* d = m_entries[i]) {
        d->live = false;  // keys that still hold it keep the last values
        d->Release();
      }
    }
    m_src = nullptr;
  }
  {
    std::lock_guard<std::mutex> lk(m_newsMutex);
    m_news.clear();  // headlines belong to the source that pushed them
  }
  m_entries.clear();
  m_dbRead.clear();
  m_subCount.clear();
  m_backFills.clear();
  m_uiNotices.clear();
  {
    std::lock_guard<std::mutex> lk(m_msgDataMutex);
    m_msgData.clear();
  }
  {
    std::lock_guard<std::mutex> lk(m_tableMutex);
    m_table.clear();
    m_byId.clear();
    m_byUpperId.clear();
    m_searchKeys.clear();
    m_exchanges.clear();
    m_groups.clear();
  }
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    m_stage.clear();
    m_live.clear();
  }
  if (m_hwnd) {
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
}

// Generation 0 accepts whichever source is attached; another number must match the present one.
// Asking with 3 after a second Attach has made it 4 gives null. Each success has to be paired with
// one EndUse, which HalpSourceUse does in its destructor.
IQuoteDataSource* CHalpCore::BeginUse(unsigned long long generation, unsigned long long* current) {
  std::lock_guard<std::mutex> lk(m_useMutex);
  if (!m_useSrc || (generation != 0 && generation != m_useGeneration)) return nullptr;
  ++m_uses;
  *current = m_useGeneration;
  return m_useSrc;
}

void CHalpCore::EndUse() {
  std::lock_guard<std::mutex> lk(m_useMutex);
  // The last use to end wakes Fini, which may be waiting for the count to reach 0.
  if (--m_uses == 0) m_useEnded.notify_all();
}

HalpSourceUse::HalpSourceUse(unsigned long long generation) {
  m_src = CHalpCore::Get().BeginUse(generation, &m_generation);
  if (!m_src) m_generation = 0;
}

HalpSourceUse::~HalpSourceUse() {
  // Without a source nothing was counted, so EndUse must not be called; it would bring m_uses
  // below zero.
  if (m_src) CHalpCore::Get().EndUse();
}

// Fini runs first because its last status still goes to the windows cleared here. What Fini keeps
// for a later Attach is forgotten too: lists, id references, windows and callbacks.
void CHalpCore::Reset() {
  Fini();
  m_serverMode = false;
  m_feedOpen = true;
  m_frames = m_sentNotices = m_sentStatuses = 0;
  m_lastFrame = 0;
  m_lists.clear();
  m_idRefs.clear();
  m_windows.clear();
  m_newsStarted.clear();
  m_newsProvidersTold.clear();
  m_newsCategoriesTold.clear();
  m_newsDaysTold.clear();
  m_newsNewestTold = 0;
  m_fixPages.clear();
  m_infoAdds.clear();
  m_htmlAdds.clear();
  m_htmlCache.clear();
  m_rankAdds.clear();
  std::lock_guard<std::mutex> lk(m_eventMutex);
  m_eventProcs.clear();
}

// Reads the source into local lists without holding a lock, compares them with the present table
// when asked to, swaps them in under m_tableMutex and then brings the subscriptions in line.
// Attach calls it without notices, Drain with them after a table event. The notices go to
// m_uiNotices, for Drain to send.
void CHalpCore::LoadTable(bool notify) {
  std::vector<QuoteExchangeInfo> ex;
  std::vector<QuoteSpreadTable> spreads;
  std::vector<QuoteSymbolInfo> infos;
  std::vector<QuoteGroupInfo> groups;
  m_src->GetExchanges(ex);
  m_src->GetSpreadTables(spreads);
  m_src->GetSymbols(infos);
  m_src->GetGroups(groups);
  for (QuoteExchangeInfo& e : ex) {
    // The source gives UTF-8, while the table and the search keys hold text in the program's code
    // page.
    e.name = Utf8ToAcp(e.name);
    e.code = ExchangeCode(e);
  }
  for (QuoteGroupInfo& g : groups) g.name = Utf8ToAcp(g.name);

  std::vector<HalpSymbolPtr> table;
  table.reserve(infos.size());
  for (size_t i = 0; i < infos.size(); i++) {
    QuoteSymbolInfo& info = infos[i];
    info.index = static_cast<int>(i);  // the position is the index, whatever the record says
    table.push_back(HalpMakeSymbol(info, spreads));
  }

  if (notify) {
    // Tell the windows what changed: symbols by exchange, ten to a record, and group types.
    std::unordered_map<std::string, const HalpSymbol*> before;
    // The plain pointers stay good for the comparison because m_table is replaced only after it.
    for (const HalpSymbolPtr& s : m_table) before[s->id] = s.get();
    std::unordered_map<std::string, bool> seen;
    struct Change {
      int exch, type;
      std::string id;
    };
    // The type is 1 for a symbol that is new, 0 for one whose facts changed and 2 for one that is
    // gone.
    std::vector<Change> changes;
    for (const HalpSymbolPtr& s : table) {
      seen[s->id] = true;
      auto it = before.find(s->id);
      if (it == before.end()) changes.push_back({s->exchId, 1, s->id});
      else if (!SameFacts(*it->second, *s)) changes.push_back({s->exchId, 0, s->id});
    }
    for (const HalpSymbolPtr& s : m_table)
      if (!seen.count(s->id)) changes.push_back({s->exchId, 2, s->id});
    // Brings the changes of one exchange and type together, as the packing loop below ends a
    // record where either differs. Being stable, the sort keeps table order within them.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.exch != b.exch ? a.exch < b.exch : a.type < b.type; });
    // Each pass fills one record from a run of like changes, so 23 new symbols of one exchange
    // make records of 10, 10 and 3. At least one change is taken in a pass, so i moves on.
    for (size_t i = 0; i < changes.size();) {
      HalpNotifyPacket p;
      p.rec.Clear();
      int n = 0;
      size_t j = i;
      while (j < changes.size() && n < HALP_SYMCHANGE_MAX && changes[j].exch == changes[i].exch &&
             changes[j].type == changes[i].type) {
        // The field is padded with blanks and has no terminator; an id longer than 19 bytes is
        // cut.
        char field[19];
        std::memset(field, ' ', sizeof(field));
        std::memcpy(field, changes[j].id.data(), std::min<size_t>(19, changes[j].id.size()));
        std::memcpy(p.rec.data + HALP_SYMCHANGE_SYMBOLS + 19 * n, field, 19);
        n++;
        j++;
      }
      p.rec.SetInt32(HALP_SYMCHANGE_COUNT, n);
      p.rec.SetInt16(HALP_SYMCHANGE_EXCH, static_cast<int16_t>(changes[i].exch));
      p.rec.SetInt32(HALP_SYMCHANGE_TYPE, changes[i].type);
      // The record's index is the size of m_uiRecs before the record is appended, so the notice
      // has to be made first. Drain shifts the index when it merges the two lists.
      m_uiNotices.push_back(Notice{HALPS_EXCHSYMBOLCHANGE, -1, 0, {0, 0, 0, 0}, static_cast<int>(m_uiRecs.size())});
      m_uiRecs.push_back(p.rec);
      i = j;
    }
    std::vector<int> types;
    for (const QuoteGroupInfo& g : groups) {
      bool same = false;
      for (const QuoteGroupInfo& o : m_groups)
        if (o.type == g.type && o.id == g.id) same = SameGroup(o, g);
      if (!same && std::find(types.begin(), types.end(), g.type) == types.end()) types.push_back(g.type);
    }
    // A group that vanished is a change of its type too. Each type is listed once, however many of
    // its groups differ.
    for (const QuoteGroupInfo& o : m_groups) {
      bool kept = false;
      for (const QuoteGroupInfo& g : groups) kept = kept || (g.type == o.type && g.id == o.id);
      if (!kept && std::find(types.begin(), types.end(), o.type) == types.end()) types.push_back(o.type);
    }
    // The symbol groups changed (kind 13), and which of them (kind 14, by the group's name).
    if (!types.empty()) m_uiNotices.push_back(Notice{HALPS_GROUPTYPECHANGE, -1, 0, {1, 0, 0, 0}});
    for (int t : types) {
      HalpNotifyPacket p;
      p.rec.Clear();
      p.rec.SetInt16(0, 1);
      std::string name = HalpGroupName(t);
      std::memcpy(p.rec.data + 2, name.c_str(), std::min<size_t>(name.size(), 60));
      m_uiNotices.push_back(Notice{HALPS_GROUPCHANGE, -1, 0, {0, 0, 0, 0}, static_cast<int>(m_uiRecs.size())});
      m_uiRecs.push_back(p.rec);
    }
  }

  {
    std::lock_guard<std::mutex> lk(m_tableMutex);
    m_table = std::move(table);
    m_exchanges = std::move(ex);
    m_groups = std::move(groups);
    m_byId.clear();
    m_byUpperId.clear();
    m_searchKeys.clear();
    m_searchKeys.reserve(m_table.size() * 2);
    for (const HalpSymbolPtr& s : m_table) {
      // An emplace keeps what is already there: of two symbols with one id, or an alias equal to
      // an earlier id, the one with the lower index is found.
      m_byId.emplace(s->id, s->index);
      m_byUpperId.emplace(Upper(s->id), s->index);
      m_searchKeys.emplace_back(Upper(s->id), s->index);
      if (!s->readId.empty() && s->readId != s->id) {
        m_byId.emplace(s->readId, s->index);
        m_byUpperId.emplace(Upper(s->readId), s->index);
        m_searchKeys.emplace_back(Upper(s->readId), s->index);
      }
      if (!s->name.empty()) m_searchKeys.emplace_back(UpperText(s->name), s->index);
    }
    // Search looks up its prefix by bisection, so the keys must be in order before the lock is
    // given up.
    std::sort(m_searchKeys.begin(), m_searchKeys.end());
  }
  size_t n = m_table.size();
  // These arrays grow here but do not shrink, so an index into them stays within them when the
  // table gets shorter; Fini empties them.
  if (m_entries.size() < n) m_entries.resize(n, nullptr);
  if (m_subCount.size() < n) m_subCount.resize(n, 0);
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (m_stage.size() < n) m_stage.resize(n);
    if (m_live.size() < n) m_live.resize(n, 0);
    m_exchOf.assign(n, 0);
    for (size_t i = 0; i < n; i++) m_exchOf[i] = m_table[i]->exchId;
  }
  // Subscriptions by id follow the table: a symbol that appeared becomes live, one that went
  // away stops.
  std::vector<int> want(m_subCount.size(), 0);
  for (const auto& [key, count] : m_idRefs) {
    HalpSymbolPtr s = Find(key);
    // Added up, as two keys can lead to one symbol, its id and its readId for instance.
    if (s) want[s->index] += count;
  }
  for (size_t i = 0; i < want.size(); i++) {
    // The source hears of a symbol only when its count passes between zero and more: from 2 to 1
    // nothing is sent, from 1 to 0 it is switched off.
    bool was = m_subCount[i] > 0, now = want[i] > 0;
    m_subCount[i] = want[i];
    if (was != now) SetSubscribed(static_cast<int>(i), now);
  }
}

// ---- Symbol table ----------------------------------------------------------------------------

HalpSymbolPtr CHalpCore::Find(std::string_view id) const {
  // The exact spelling is tried first, so ids that differ only in case can still be told apart;
  // the upper-case index serves the rest.
  std::lock_guard<std::mutex> lk(m_tableMutex);
  auto it = m_byId.find(std::string(id));
  if (it == m_byId.end()) {
    it = m_byUpperId.find(Upper(id));
    if (it == m_byUpperId.end()) return nullptr;
  }
  return m_table[it->second];
}

// Finds symbols whose id, readId or name begins with the text, ignoring ASCII case. The result is
// in table order. A limit of 0 gives nothing and a negative one gives all matches.
std::vector<HalpSymbolPtr> CHalpCore::Search(std::string_view text, int limit) const {
  std::vector<HalpSymbolPtr> out;
  if (text.empty() || limit == 0) return out;
  const std::string key = UpperText(text);
  std::vector<int> hits;
  {
    std::lock_guard<std::mutex> lk(m_tableMutex);
    auto it = std::lower_bound(m_searchKeys.begin(), m_searchKeys.end(), key,
                               [](const std::pair<std::string, int>& e, const std::string& k) { return e.first < k; });
    // The keys are sorted, so those with the prefix follow one another from the lower bound on,
    // and the first one without it ends the walk.
    for (; it != m_searchKeys.end() && it->first.compare(0, key.size(), key) == 0; ++it) hits.push_back(it->second);
    std::sort(hits.begin(), hits.end());
    // One symbol may match by id and by name. Duplicates go before the limit is applied, or they
    // would use up places in it.
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    if (limit > 0 && hits.size() > static_cast<size_t>(limit)) hits.resize(static_cast<size_t>(limit));
    out.reserve(hits.size());
    for (int i : hits) out.push_back(m_table[i]);
  }
  return out;
}

HalpSymbolPtr CHalpCore::At(int index) const {
  std::lock_guard<std::mutex> lk(m_tableMutex);
  if (index < 0 || index >= static_cast<int>(m_table.size())) return nullptr;
  return m_table[index];
}

// A reload makes new symbol objects, so an older one counts as current if its position still
// carries the same id.
bool CHalpCore::IsCurrent(const HalpSymbolPtr& sym) const {
  if (!sym) return false;
  HalpSymbolPtr cur = At(sym->index);
  return cur && (cur == sym || cur->id == sym->id);
}

std::vector<HalpSymbolPtr> CHalpCore::Table() const {
  std::lock_guard<std::mutex> lk(m_tableMutex);
  return m_table;
}

std::vector<QuoteExchangeInfo> CHalpCore::Exchanges() const {
  std::lock_guard<std::mutex> lk(m_tableMutex);
  return m_exchanges;
}

std::vector<QuoteGroupInfo> CHalpCore::Groups() const {
  std::lock_guard<std::mutex> lk(m_tableMutex);
  return m_groups;
}

// Date and seconds are 0 without a source; either pointer may be null.
void CHalpCore::Clock(int32_t* date, int32_t* seconds) const {
  int32_t d = 0, s = 0;
  if (m_src) m_src->GetClock(&d, &s);
  if (date) *date = d;
  if (seconds) *seconds = s;
}

// ---- Windows ---------------------------------------------------------------------------------

BOOL CHalpCore::AddWindow(HWND hWnd) {
  if (!hWnd || !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A window that is already registered keeps its place and the call still succeeds, so no window
  // gets a notice twice.
  if (std::find(m_windows.begin(), m_windows.end(), hWnd) == m_windows.end()) m_windows.push_back(hWnd);
  return TRUE;
}

void CHalpCore::RemoveWindows() { m_windows.clear(); }

// ---- Subscriptions ---------------------------------------------------------------------------

std::vector<std::string> CHalpCore::ParseIds(const char* csv) const {
  // Ids come out in upper case, without blanks or tabs around them, each once and in order of
  // first appearance: " 2330 ,abc,,ABC" gives "2330" and "ABC". A null list gives none.
  std::vector<std::string> ids;
  if (!csv) return ids;
  const char* p = csv;
  while (*p) {
    const char* e = p;
    while (*e && *e != ',') e++;
    const char* b = p;
    const char* f = e;
    while (b < f && (*b == ' ' || *b == '\t')) b++;
    while (f > b && (f[-1] == ' ' || f[-1] == '\t')) f--;
    if (f > b) {
      std::string key = Upper(std::string_view(b, static_cast<size_t>(f - b)));
      if (std::find(ids.begin(), ids.end(), key) == ids.end()) ids.push_back(std::move(key));
    }
    p = *e ? e + 1 : e;
  }
  return ids;
}

// Counts holders by id text, whether or not the table knows the id, so that LoadTable can
// subscribe a symbol that appears later. For a known symbol the count by index follows, and
// SetSubscribed runs when it leaves or reaches zero.
void CHalpCore::AddIdRef(const std::string& key, int delta) {
  int& refs = m_idRefs[key];
  refs += delta;
  // The erase ends the life of the reference refs, so it must not be used below this line.
  if (refs <= 0) m_idRefs.erase(key);
  HalpSymbolPtr s = Find(key);
  if (!s || s->index >= static_cast<int>(m_subCount.size())) return;
  int& c = m_subCount[s->index];
  int before = c;
  c += delta;
  if (c < 0) c = 0;
  if (before == 0 && c > 0) SetSubscribed(s->index, true);
  else if (before > 0 && c == 0) SetSubscribed(s->index, false);
}

// Switches one symbol in three places in turn: the live flag that lets pushes in, the source, and
// the entry. The counts in m_subCount are the callers' business and are already set when this
// runs.
void CHalpCore::SetSubscribed(int index, bool on) {
  if (!m_src) return;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // Set before the source is told, so that a push that answers the subscription at once is not
    // thrown away as one for a symbol that is not live.
    m_live[index] = on ? 1 : 0;
    if (!on) {
      Stage& st = m_stage[index];
      bool queued = st.queued;  // its FIFO item is still there; it finds the symbol not live
      st.Clear();
      st.queued = queued;
    }
  }
  // Called without the staging lock, as a push made from inside this call needs that lock itself.
  m_src->Subscribe(index, on);
  HalpSymbolData*& e = m_entries[index];
  if (on) {
    if (!e) {
      e = new HalpSymbolData(At(index));
      e->live = true;
      Refresh(e);
    } else {
      e->live = true;
      Refresh(e);  // it may have gone stale while nobody subscribed
    }
  } else if (e) {
    e->live = false;
    // A count of 1 means that the core alone holds the entry, so it can go. If a key holds it too,
    // it stays with its last values.
    if (e->RefCount() == 1) {
      e->Release();
      e = nullptr;
    }
  }
}

bool CHalpCore::IsSubscribed(int index) const {
  return index >= 0 && index < static_cast<int>(m_subCount.size()) && m_subCount[index] > 0;
}

// At least one id must be known, or the call fails with handle 0. Unknown ids beside a known one
// are counted as well and come alive if a later table brings them.
int CHalpCore::AddQuote(const char* csv) {
  std::vector<std::string> ids = ParseIds(csv);
  bool known = false;
  for (const std::string& id : ids) known = known || Find(id) != nullptr;
  if (!known) {
    SetLastError(ERROR_NOT_FOUND);
    return 0;
  }
  int h = m_nextList++;
  for (const std::string& id : ids) AddIdRef(id, +1);
  m_lists[h].ids = std::move(ids);
  return h;
}

BOOL CHalpCore::UpdateQuote(int handle, const char* csv) {
  auto it = m_lists.find(handle);
  if (it == m_lists.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::vector<std::string> ids = ParseIds(csv);
  std::vector<std::string> old = std::move(it->second.ids);
  // New ones first, so a symbol in both lists never drops to no holder in between.
  for (const std::string& id : ids)
    if (std::find(old.begin(), old.end(), id) == old.end()) AddIdRef(id, +1);
  for (const std::string& id : old)
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) AddIdRef(id, -1);
  m_lists[handle].ids = std::move(ids);
  return TRUE;
}

BOOL CHalpCore::RemoveQuote(int handle) {
  auto it = m_lists.find(handle);
  if (it == m_lists.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::vector<std::string> ids = std::move(it->second.ids);
  m_lists.erase(it);
  for (const std::string& id : ids) AddIdRef(id, -1);
  return TRUE;
}

void CHalpCore::SubscribeId(const std::string& id) { AddIdRef(Upper(id), +1); }
void CHalpCore::UnsubscribeId(const std::string& id) { AddIdRef(Upper(id), -1); }

// ---- Entries ---------------------------------------------------------------------------------

HalpSymbolData* CHalpCore::Acquire(const HalpSymbolPtr& sym) {
  // The symbol may come from an earlier table, so its position is checked by id and, if that
  // fails, the id is looked up. The entry is returned with a reference added for the caller, to be
  // given back through Unref.
  if (!m_src || !sym) return nullptr;
  HalpSymbolPtr cur = At(sym->index);
  if (!cur || cur->id != sym->id) cur = Find(sym->id);
  if (!cur) return nullptr;
  HalpSymbolData*& e = m_entries[cur->index];
  if (!e) {
    e = new HalpSymbolData(cur);
    // An entry without a subscription gets no pushes; its values are as old as its last Refresh.
    e->live = IsSubscribed(cur->index);
    Refresh(e);
  }
  e->AddRef();
  return e;
}

// An entry that is no longer in m_entries, after Fini for example, just loses the caller's
// reference. For one that is, the count can still be read after the Release because the core's own
// reference keeps it alive; it is freed once nobody else holds it and no subscription needs it.
void CHalpCore::Unref(HalpSymbolData* d) {
  if (!d) return;
  int idx = d->Index();
  bool mine = idx >= 0 && idx < static_cast<int>(m_entries.size()) && m_entries[idx] == d;
  if (!mine) {
    d->Release();
    return;
  }
  d->Release();
  if (d->RefCount() == 1 && !IsSubscribed(idx)) {  // only the core still holds it
    m_entries[idx] = nullptr;
    d->Release();
  }
}

void CHalpCore::Refresh(HalpSymbolData* d) {
  // After a reload the entry's index may name another symbol, whose values must not end up in this
  // entry.
  if (!m_src || !d || !IsCurrent(d->Symbol())) return;
  QuoteSnapshot s;
  if (m_src->GetSnapshot(d->Index(), s)) {
    // The old day's series must go before FetchTicks, which asks for deals from the present size
    // on and would otherwise add the new day behind the old.
    if (d->loaded && s.tradeDate != d->snap.tradeDate) d->ResetSeries();
    bool changed = !d->loaded || s.seq != d->snap.seq || s.tradeDate != d->snap.tradeDate;
    d->snap = s;
    d->loaded = true;
    // SetFeed compares this version before and after a refresh to see whether there is something
    // to tell.
    if (changed) d->quoteVersion++;
  }
  FetchTicks(d);
  // A list read afresh is told of as a push of it is, on the entry's first read too: a window
  // may hold the entry from before its lists came (a symbol opened before its subscription came
  // back, or before its dealers' window opened), and it reads them again.
  const int sym = d->Index();
  bool told = false;
  if (FetchBasket(d)) {
    m_uiNotices.push_back(Notice{HALPS_SYMBOLTICKLISTCHANGE, sym, 0, {HALP_SERIES_BASKET, 0, 0, 0}});
    told = true;
  }
  if (FetchBrokers(d)) {
    d->queueVersion++;
    m_uiNotices.push_back(Notice{HALPS_SYMBOLTICKLISTCHANGE, sym, 0, {HALP_SERIES_BROKER, 0, 0, 0}});
    told = true;
  }
  if (told) PostWake();
}

// Flattens the queue into one list of numbers: the two level counts, then price, orders and broker
// count of each level, then the broker numbers, then the order counts of five levels per side,
// padded with 0. One bid level at 100 with 2 orders of brokers 7 and 9 gives 1, 0, 100, 2, 2, 7,
// 9, then 2 and nine zeros. Without a queue the list is empty. The result is true only if the list
// changed.
bool CHalpCore::FetchBrokers(HalpSymbolData* d) {
  QuoteBrokerQueue q;
  std::vector<int32_t> e;
  if (m_src->GetBrokerQueue(d->Index(), q)) {
    e.push_back(static_cast<int32_t>(q.bid.size()));
    e.push_back(static_cast<int32_t>(q.ask.size()));
    for (const std::vector<QuoteBrokerLevel>* side : {&q.bid, &q.ask})
      for (const QuoteBrokerLevel& l : *side) {
        e.push_back(l.price);
        e.push_back(l.orders);
        e.push_back(static_cast<int32_t>(l.brokers.size()));
      }
    for (const std::vector<QuoteBrokerLevel>* side : {&q.bid, &q.ask})
      for (const QuoteBrokerLevel& l : *side)
        for (uint16_t b : l.brokers) e.push_back(b);
    for (const std::vector<QuoteBrokerLevel>* side : {&q.bid, &q.ask})
      for (size_t i = 0; i < 5; ++i) e.push_back(i < side->size() ? (*side)[i].orders : 0);
  }
  if (e == d->brokers) return false;
  d->brokers = std::move(e);
  return true;
}

// Returns true when the symbol became or ceased to be a basket or its members differ, so that
// callers send a notice just for a real change.
bool CHalpCore::FetchBasket(HalpSymbolData* d) {
  std::vector<int> members;
  const bool basket = m_src->GetBasket(d->Index(), members);
  if (!basket) members.clear();
  if (basket == d->isBasket && members == d->basket) return false;
  d->isBasket = basket;
  d->basket = std::move(members);
  d->basketVersion++;
  return true;
}

// Reads on from what the entry already holds, then goes on to the odd-lot, trial and single-order
// series. The buffer m_fetch is shared by the whole chain, so each step clears it before the next
// one reads.
void CHalpCore::FetchTicks(HalpSymbolData* d) {
  int idx = d->Index();
  m_fetch.clear();
  int n = m_src->GetTicks(idx, d->ticks.Size(), m_fetch);
  // If the entry holds 500 deals and the answer is 3, all are dropped and read again from 0. A
  // negative answer is not taken for a new day.
  if (n >= 0 && n < d->ticks.Size()) {  // the source began a new day meanwhile
    d->ResetSeries();
    m_fetch.clear();
    m_src->GetTicks(idx, 0, m_fetch);
  }
  for (const QuoteTick& t : m_fetch) d->AppendTick(t);
  m_fetch.clear();
  m_src->GetOddTicks(idx, d->oddTicks.Size(), m_fetch);
  for (const QuoteTick& t : m_fetch) d->AppendOddTick(t);
  m_fetch.clear();
  FetchTrials(d);
}

void CHalpCore::FetchTrials(HalpSymbolData* d) {
  m_fetch.clear();
  m_src->GetTrialTicks(d->Index(), d->trials.Size(), m_fetch);
  for (const QuoteTick& t : m_fetch) d->AppendTrialTick(t);
  m_fetch.clear();
  // The chain can be entered in the middle: a refill of the trial deals brings the single and
  // cancelled orders along, but not the deals.
  FetchSingles(d);
}

void CHalpCore::FetchSingles(HalpSymbolData* d) {
  m_fetch.clear();
  m_src->GetSingleOrders(d->Index(), d->singles.Size(), m_fetch);
  for (const QuoteTick& t : m_fetch) d->AppendSingleOrder(t);
  m_fetch.clear();
  m_src->GetCancelOrders(d->Index(), d->cancels.Size(), m_fetch);
  for (const QuoteTick& t : m_fetch) d->AppendCancelOrder(t);
  m_fetch.clear();
}

// ---- Pushes (the source's thread) ------------------------------------------------------------

void CHalpCore::OnQuoteChange(const QuoteChange& c) {
  // Merges pushes instead of queueing each: one Stage per symbol collects the changed parts, the
  // latest snapshot and the run of new deals, and one FIFO item stands for them all. Pushes for
  // symbols without a subscription are dropped here.
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (m_serverMode && !m_feedOpen) return;  // nothing flows while the RT channel is down
    if (c.sym < 0 || c.sym >= static_cast<int>(m_live.size()) || !m_live[c.sym]) return;
    m_frames++;
    m_lastFrame = static_cast<long long>(std::time(nullptr));
    Stage& st = m_stage[c.sym];
    // The flag stays set until the item is used up, so a symbol pushed a hundred times between two
    // drains is drained once.
    if (!st.queued) {
      st.queued = true;
      m_fifo.push_back(Item{kChange, c.sym, 0});
    }
    st.parts |= c.parts;
    if (c.snapshot) {
      st.snap = *c.snapshot;
      st.hasSnap = true;
    }
    if (c.ticks && c.tickCount > 0) StageTicks(st.ticks, st.firstTick, st.gap, c.ticks, c.firstTick, c.tickCount);
    if (c.oddTicks && c.oddTickCount > 0)
      StageTicks(st.odd, st.firstOdd, st.oddGap, c.oddTicks, c.firstOddTick, c.oddTickCount);
    // One wake message is under way at a time. Drain clears the flag in the same locked step that
    // takes the work, so whatever is staged later posts a new one.
    if (!m_wakePosted && m_wakeWnd) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnMarketEvent(int event, int exchId, int32_t value) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd) return;
    if (event == QUOTE_EVENT_NEWDAY) {
      // Deals staged so far belong to the old day: the series of every live symbol of the
      // exchange begin again with what follows.
      for (size_t i = 0; i < m_exchOf.size(); i++) {
        if (m_exchOf[i] != exchId || !m_live[i]) continue;
        Stage& st = m_stage[i];
        // Tells ApplyStage to empty the entry's series before it appends; deals staged after this
        // line are the first of the new day.
        st.reset = true;
        st.gap = st.oddGap = false;
        st.ticks.clear();
        st.odd.clear();
        st.firstTick = st.firstOdd = 0;
        if (!st.queued) {
          st.queued = true;
          m_fifo.push_back(Item{kChange, static_cast<int>(i), 0});
        }
      }
      // Queued behind the symbols' items, so the windows hear of the emptied series before they
      // hear of the exchange's new day.
      m_fifo.push_back(Item{kNewDay, exchId, value});
    } else if (event == QUOTE_EVENT_TABLE) {
      m_fifo.push_back(Item{kTable, 0, 0});
    } else if (event == QUOTE_EVENT_STATUS) {
      if (m_serverMode) {
        // Behind a quote server the channel tells whether data flows; a market that stops
        // breaks the link.
        if (value || !m_feedOpen) return;
        m_feedOpen = false;
        m_fifo.push_back(Item{kLink, HALP_STATUS_DOWN, -1});
      } else {
        m_fifo.push_back(Item{kStatus, 0, value});
      }
    } else {
      return;  // session changes reach the windows through the snapshots' state
    }
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

// The headline is kept in m_news first, whatever follows. If no window is attached or too many
// changes wait, just its notice is left out, and Headlines still returns it.
void CHalpCore::OnNews(const QuoteNews& news) {
  {
    std::lock_guard<std::mutex> lk(m_newsMutex);
    m_news.push_back(news);
    while (m_news.size() > kNewsKept) m_news.pop_front();
  }
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd || m_newsFresh.size() >= kNewsKept) return;
    m_newsFresh.push_back(news);
    m_fifo.push_back(Item{kNews, 0, 0});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnFixPageChange(const std::string& symbol, int page, int start, int count) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd || m_fixFresh.size() >= kNewsKept) return;
    m_fixFresh.push_back(FixChange{symbol, page, start, count});
    // The item carries no data, the change itself waits in m_fixFresh; Drain takes both lists
    // under one lock.
    m_fifo.push_back(Item{kFixPage, 0, 0});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnDirectoryChange(int type, const std::string& group) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd || m_dirFresh.size() >= kNewsKept) return;
    m_fifo.push_back(Item{kDirectory, static_cast<int>(m_dirFresh.size()), 0});
    m_dirFresh.emplace_back(type, group);
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnInfoDataChange(int id) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd) return;
    // The id travels in the item, so no list beside the FIFO is needed.
    m_fifo.push_back(Item{kInfoData, 0, id});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnHtmlDataChange(const std::string& symbol, const std::string& name, const std::string& param) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd || m_htmlFresh.size() >= kNewsKept) return;
    m_fifo.push_back(Item{kHtmlData, 0, 0});
    m_htmlFresh.push_back(HtmlKey{symbol, name, param});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnHistoryChange(int sym, int freq) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // The frequency must fit 16 bits, because SendNotice writes it into the record as such.
    if (!m_wakeWnd || sym < 0 || freq < SHRT_MIN || freq > SHRT_MAX) return;
    // Told again before the drain, it is one change.
    for (const Item& it : m_fifo)
      if (it.kind == kHistory && it.a == sym && it.b == freq) return;
    m_fifo.push_back(Item{kHistory, sym, freq});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnTADataChange(int sym, int dataType, int freq, const std::string& name) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // Drain copies the name into the record without cutting it, so its length is limited here;
    // type and frequency are stored in 16 bits each.
    if (!m_wakeWnd || sym < 0 || dataType < 0 || dataType > SHRT_MAX || freq < 0 || freq > SHRT_MAX ||
        name.size() > 31 || m_taFresh.size() >= kNewsKept)
      return;
    // The index is the list's size before the append, so the item has to be made first. Both lists
    // are swapped out together, which keeps the index right.
    m_fifo.push_back(Item{kTAData, sym, static_cast<int>(m_taFresh.size())});
    m_taFresh.push_back(TAChange{dataType, freq, name});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnRankListChange(const std::string& listId) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // A list told again before the drain is one change.
    if (!m_wakeWnd || m_rankFresh.size() >= kNewsKept ||
        std::find(m_rankFresh.begin(), m_rankFresh.end(), listId) != m_rankFresh.end())
      return;
    m_fifo.push_back(Item{kRankList, 0, 0});
    m_rankFresh.push_back(listId);
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

std::vector<QuoteNews> CHalpCore::Headlines() {
  std::vector<QuoteNews> all;
  if (m_src) m_src->GetNews(0, all);
  {
    std::lock_guard<std::mutex> lk(m_newsMutex);
    all.insert(all.end(), m_news.begin(), m_news.end());
  }
  // The source's own headlines were put in first and the sort is stable, so of two with the same
  // id the source's one stands in front and is the one that is kept.
  std::stable_sort(all.begin(), all.end(), [](const QuoteNews& a, const QuoteNews& b) { return a.id < b.id; });
  all.erase(std::unique(all.begin(), all.end(), [](const QuoteNews& a, const QuoteNews& b) { return a.id == b.id; }),
            all.end());
  return all;
}

void CHalpCore::OnChannelStatus(int status, const char* text) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd || !m_serverMode) return;
    // Codes from 200 on count as a broken link as well as those named.
    bool broken = status == QUOTE_LINK_LOST || status == QUOTE_LINK_PUSH_REFUSED || status == QUOTE_LINK_NO_ALIVE ||
                  status == QUOTE_LINK_PULL_ERROR || status == QUOTE_LINK_STREAM_ERROR || status >= 200;
    if (broken) m_feedOpen = false;  // at once: no push of the broken link is staged any more
    int t = -1;
    if (text && *text) {
      // The item holds just a position in m_linkTexts, or -1 when there is no text.
      t = static_cast<int>(m_linkTexts.size());
      m_linkTexts.emplace_back(text);
    }
    m_fifo.push_back(Item{kLink, status, t});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

// Heard only behind a quote server. Type and flag share one number: type 5 switched on travels as
// 0x10005, and Drain takes the two apart again.
void CHalpCore::OnServerWarning(int type, int param, bool on) {
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd || !m_serverMode) return;
    // The type in the low 16 bits, the on flag above them.
    m_fifo.push_back(Item{kWarning, (type & 0xFFFF) | (on ? 0x10000 : 0), param});
    if (!m_wakePosted) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::OnCallBackData(int service, const void* data, int length) {
  if (m_serverMode && !m_feedOpen) return;
  HalpCallBackDataPush(service, data, length);
}

void CHalpCore::OnMessageEvent(int event, const void* data, int length) {
  // The bytes are copied, since the callbacks run later on the event thread. An empty message may
  // come with a null pointer. Without a running event thread the message is dropped.
  if (length < 0 || (length > 0 && !data)) return;
  if (m_serverMode && !m_feedOpen) return;
  std::lock_guard<std::mutex> lk(m_eventMutex);
  if (!m_eventThread.joinable() || m_eventStop) return;
  const char* p = static_cast<const char*>(data);
  m_events.emplace_back(event, std::vector<char>(p, p + length));
  m_eventCv.notify_one();
}

// ---- Draining (the UI thread) ----------------------------------------------------------------

void CHalpCore::PostWake() {
  // The same rule of one wake at a time for work made on the UI thread. Called from within a drain
  // that has taken its work, it leads to another drain afterwards.
  HWND wake = nullptr;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakePosted && m_wakeWnd) {
      m_wakePosted = true;
      wake = m_wakeWnd;
    }
  }
  if (wake) PostMessage(wake, WM_HALP_WAKE, 0, 0);
}

void CHalpCore::ApplyStage(int sym, Stage& st, std::vector<Notice>& out, std::vector<Refill>& refill) {
  // Runs while Drain holds the staging lock, so it does not call the source: what has to be read
  // goes into refill and is fetched once the lock is free. A symbol that lost its subscription
  // just has its stage cleared.
  HalpSymbolData* d = sym < static_cast<int>(m_entries.size()) ? m_entries[sym] : nullptr;
  if (d && d->live && m_live[sym]) {
    uint32_t parts = st.parts;
    bool opening = false;
    if (st.reset) d->ResetSeries();
    // Refresh may have read a later state than the one staged: with 120 in the entry, a staged 118
    // of the same day is skipped. After a reset, or on another trade date, the number does not
    // count.
    if (st.hasSnap && (st.reset || !d->loaded || st.snap.seq >= d->snap.seq || st.snap.tradeDate != d->snap.tradeDate)) {
      // Compared before the old snapshot is overwritten. A first snapshot has nothing to differ
      // from.
      opening = d->loaded && OpeningFiguresDiffer(d->snap.figures, st.snap.figures);
      d->snap = st.snap;
      d->loaded = true;
      d->quoteVersion++;
    }
    bool missing = st.gap || st.oddGap;
    if (!st.gap) {
      int have = d->ticks.Size();
      // A run that starts beyond the entry's end leaves a hole, so none of it is appended and the
      // deals are read from the source. An overlap is cut: with 100 deals held, a run of five from
      // 98 adds 100 to 102.
      if (!st.ticks.empty() && st.firstTick > have) missing = true;
      else
        for (size_t i = 0; i < st.ticks.size(); i++)
          if (st.firstTick + static_cast<int>(i) >= have) d->AppendTick(st.ticks[i]);
    }
    if (!st.oddGap) {
      int have = d->oddTicks.Size();
      if (!st.odd.empty() && st.firstOdd > have) missing = true;
      else
        for (size_t i = 0; i < st.odd.size(); i++)
          if (st.firstOdd + static_cast<int>(i) >= have) d->AppendOddTick(st.odd[i]);
    }
    if (missing) {
      refill.push_back(Refill{sym, kRefillTicks});
      // The push may not have named the deals, but the refill changes them, so the notice must
      // list their series.
      parts |= QUOTE_CHANGED_TICKS;
    }
    if (parts & QUOTE_CHANGED_QUEUE) refill.push_back(Refill{sym, kRefillQueue});
    if (parts & QUOTE_CHANGED_TRIAL) refill.push_back(Refill{sym, kRefillTrials});
    if (parts & QUOTE_CHANGED_SINGLE) refill.push_back(Refill{sym, kRefillSingles});
    // A new day may bring a basket new members too.
    if ((parts & QUOTE_CHANGED_BASKET) || st.reset) refill.push_back(Refill{sym, kRefillBasket});
    // A change of members alone is told by its own notice (kind 6, series 10).
    if (st.reset || st.hasSnap || (parts & ~static_cast<uint32_t>(QUOTE_CHANGED_BASKET)) != 0)
      out.push_back(Notice{st.reset ? HALPS_TICKRESET : HALPS_SYMBOLTICK, sym, parts, {0, opening ? 1 : 0, 0, 0}});
  }
  st.Clear();  // its FIFO item is used up
}

// Takes all staged work in one locked step and turns it into notices, then reads from the source
// without the lock, adds the notices queued on the UI thread and sends the lot in order. Handlers
// run inside the sending loop and may subscribe, unsubscribe or pump messages.
void CHalpCore::Drain() {
  if (GetCurrentThreadId() != m_uiThread) return;  // entries belong to the UI thread
  m_drainDepth++;
  // A window may pump messages inside its handler and so drain again: the nested drain works
  // on its own lists.
  std::vector<Notice> nestedNotices;
  std::vector<Item> nestedWork;
  std::vector<Refill> nestedRefill;
  std::vector<HalpNotifyRecord> nestedRecs;
  // The outer drain uses the member lists, which keep their memory from one drain to the next. A
  // nested one must not touch them, as the outer loop is still walking through them.
  bool outer = m_drainDepth == 1;
  std::vector<Notice>& notices = outer ? m_notices : nestedNotices;
  std::vector<Item>& work = outer ? m_work : nestedWork;
  std::vector<Refill>& refill = outer ? m_refill : nestedRefill;
  std::vector<HalpNotifyRecord>& recs = outer ? m_recs : nestedRecs;
  notices.clear();
  work.clear();
  refill.clear();
  recs.clear();
  bool tableChanged = false;
  bool openFeed = false;
  std::vector<std::string> linkTexts;
  std::vector<QuoteNews> freshNews;
  std::vector<FixChange> freshFix;
  std::vector<std::pair<int, std::string>> freshDirs;
  std::vector<TAChange> freshTA;
  std::vector<int> freshInfo;
  std::vector<HtmlKey> freshHtml;
  std::vector<std::string> freshRank;
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // The FIFO and its side lists are swapped under the same lock, as items refer to texts and
    // changes by position.
    work.swap(m_fifo);
    linkTexts.swap(m_linkTexts);
    freshNews.swap(m_newsFresh);
    freshFix.swap(m_fixFresh);
    freshDirs.swap(m_dirFresh);
    freshTA.swap(m_taFresh);
    freshHtml.swap(m_htmlFresh);
    freshRank.swap(m_rankFresh);
    // Cleared as the work is taken; if it stayed set, later pushes would post no message and wait
    // unseen.
    m_wakePosted = false;
    for (const Item& it : work) {
      switch (it.kind) {
        case kChange:
          if (it.a < static_cast<int>(m_stage.size())) ApplyStage(it.a, m_stage[it.a], notices, refill);
          break;
        case kNewDay:
          // Entries nobody subscribes were not staged: they begin again too.
          for (size_t i = 0; i < m_entries.size(); i++)
            if (m_entries[i] && !m_live[i] && m_exchOf[i] == it.a) m_entries[i]->ResetSeries();
          notices.push_back(Notice{HALPS_EXCHCHANGE, -1, 0, {it.a, it.b, 0, 0}});
          // The finished day joins the trading-day lists read of the exchange's symbols.
          for (const auto& read : m_dbRead) {
            const int index = read.first.first;
            if (read.first.second != HALP_DBTYPE_TRADINGDAYS || index < 0 || index >= static_cast<int>(m_exchOf.size()) ||
                m_exchOf[static_cast<size_t>(index)] != it.a)
              continue;
            HalpNotifyRecord rec;
            rec.Clear();
            rec.SetSymbol(read.second.c_str());
            rec.SetInt16(20, static_cast<int16_t>(HALP_DBTYPE_TRADINGDAYS));
            notices.push_back(Notice{HALPS_DBDATA, -1, 0, {0, 0, 0, 0}, static_cast<int>(recs.size())});
            recs.push_back(rec);
          }
          break;
        case kTable:
          tableChanged = true;
          break;
        case kNews:
        case kFixPage:
        case kDirectory:
        case kHtmlData:
        case kRankList:
          break;  // the headlines, page, directory and HTML data changes taken above
        case kInfoData:
          freshInfo.push_back(it.b);
          break;
        case kHistory:
          notices.push_back(Notice{HALPS_HISTDATACHANGE, it.a, 0, {it.b, 0, 0, 0}});
          break;
        case kTAData: {
          if (it.b < 0 || it.b >= static_cast<int>(freshTA.size())) break;
          const TAChange& c = freshTA[static_cast<size_t>(it.b)];
          HalpNotifyRecord rec;
          rec.Clear();
          rec.SetInt16(20, static_cast<int16_t>(c.type));
          rec.SetInt16(22, static_cast<int16_t>(c.freq));
          std::memcpy(rec.data + 24, c.name.data(), c.name.size());
          notices.push_back(Notice{HALPS_TADATACHANGE, it.a, 0, {c.type, c.freq, 0, 0}, static_cast<int>(recs.size())});
          recs.push_back(rec);
          break;
        }
        case kWarning: {
          HalpNotifyRecord rec;
          rec.Clear();
          rec.SetInt16(0, static_cast<int16_t>(it.a & 0xFFFF));
          rec.SetInt32(4, it.b);
          rec.data[8] = (it.a & 0x10000) ? 1 : 0;
          notices.push_back(Notice{HALPS_WARNINGMSG, -1, 0, {it.a & 0xFFFF, it.b, 0, 0}, static_cast<int>(recs.size())});
          recs.push_back(rec);
          break;
        }
        case kStatus:
          notices.push_back(Notice{HALPS_STATUS, -1, 0, {it.b ? HALP_STATUS_ALIVE : HALP_STATUS_DOWN, 0, 0, 0}});
          break;
        case kLink: {
          if (IsAliveStatus(it.a)) {
            // Without the channel the word is dropped, and neither a notice nor an opening of the
            // feed follows.
            if (!m_rtChannel) break;  // the word of a channel closed meanwhile
            // Just noted here: SetFeed takes the staging lock, which this thread is holding now.
            openFeed = !m_feedOpen;
          }
          HalpNotifyRecord rec;
          rec.Clear();
          rec.SetInt32(0, it.a);
          if (it.b >= 0 && it.b < static_cast<int>(linkTexts.size())) {
            const std::string& t = linkTexts[static_cast<size_t>(it.b)];
            // The text starts at byte 4 and is cut so that the last byte of the record is not
            // written.
            std::memcpy(rec.data + 4, t.data(), std::min<size_t>(t.size(), HALP_NOTIFY_SIZE - 5));
          }
          notices.push_back(Notice{HALPS_STATUS, -1, 0, {it.a, 0, 0, 0}, static_cast<int>(recs.size())});
          recs.push_back(rec);
          break;
        }
      }
    }
  }
  // What needs the source is done without the staging lock.
  for (const Refill& r : refill) {
    const int sym = r.sym;
    HalpSymbolData* d = sym < static_cast<int>(m_entries.size()) ? m_entries[sym] : nullptr;
    if (!d || !m_src) continue;
    if (r.what == kRefillTicks) {
      FetchTicks(d);
    } else if (r.what == kRefillTrials) {
      FetchTrials(d);
    } else if (r.what == kRefillSingles) {
      FetchSingles(d);
    } else if (r.what == kRefillBasket) {
      if (FetchBasket(d)) notices.push_back(Notice{HALPS_SYMBOLTICKLISTCHANGE, sym, 0, {HALP_SERIES_BASKET, 0, 0, 0}});
    } else {
      // Any other refill means the order queues: both sides are read again, and each gets its own
      // notice.
      m_src->GetOrderQueue(sym, QUOTE_SIDE_BID, d->queue[0]);
      m_src->GetOrderQueue(sym, QUOTE_SIDE_ASK, d->queue[1]);
      d->queueVersion++;
      notices.push_back(Notice{HALPS_SYMBOLTICKLISTCHANGE, sym, 0, {HALP_SERIES_QUEUEBID, 0, 0, 0}});
      notices.push_back(Notice{HALPS_SYMBOLTICKLISTCHANGE, sym, 0, {HALP_SERIES_QUEUEASK, 0, 0, 0}});
      if (FetchBrokers(d)) notices.push_back(Notice{HALPS_SYMBOLTICKLISTCHANGE, sym, 0, {HALP_SERIES_BROKER, 0, 0, 0}});
    }
  }
  // LoadTable, SetFeed and RunBackFills leave their notices in m_uiNotices, so they have to run
  // before that list is merged below.
  if (tableChanged && m_src) LoadTable(true);
  if (!freshNews.empty()) NewsNotices(freshNews, notices, recs);
  if (!freshFix.empty()) FixPageNotices(freshFix, notices, recs);
  if (!freshDirs.empty() || !freshInfo.empty()) DirectoryNotices(freshDirs, freshInfo, notices, recs);
  if (!freshHtml.empty()) HtmlNotices(freshHtml, notices, recs);
  if (!freshRank.empty()) RankNotices(freshRank, notices, recs);
  if (openFeed) SetFeed(true);
  RunBackFills(m_uiNotices);
  {
    std::lock_guard<std::mutex> lk(m_msgDataMutex);
    for (int value : m_msgData) m_uiNotices.push_back(Notice{HALPS_MSGDATA, -1, 0, {value, 0, 0, 0}});
    m_msgData.clear();
  }
  if (!m_uiNotices.empty()) {
    int base = static_cast<int>(recs.size());
    for (Notice n : m_uiNotices) {
      // The queued records go behind those of this drain: with three already there, a notice that
      // pointed to record 1 now points to 4. The value -1, for no record, stays.
      if (n.rec >= 0) n.rec += base;
      notices.push_back(n);
    }
    recs.insert(recs.end(), m_uiRecs.begin(), m_uiRecs.end());
    // Emptied before the first send, so whatever a handler queues is left for a later drain and
    // not lost.
    m_uiNotices.clear();
    m_uiRecs.clear();
  }
  m_sendRecs = &recs;
  for (const Notice& n : notices) {
    if (n.sym >= 0 && !IsSubscribed(n.sym)) continue;  // unsubscribed by an earlier handler
    // Set again at each step, because a handler that drained in between has left it null.
    m_sendRecs = &recs;
    SendNotice(n);
  }
  m_sendRecs = nullptr;
  m_drainDepth--;
}

// Goes out at once on the caller's thread, ahead of what is queued; QueueStatus waits for the next
// drain.
void CHalpCore::SendStatus(int code) { SendNotice(Notice{HALPS_STATUS, -1, 0, {code, 0, 0, 0}}); }

bool CHalpCore::IsAliveStatus(int code) {
  return code == QUOTE_LINK_ALIVE || code == QUOTE_LINK_ALIVE_PULL || code == QUOTE_LINK_ALIVE_STREAM;
}

void CHalpCore::QueueStatus(int code, const char* text) {
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt32(0, code);
  if (text) std::memcpy(rec.data + 4, text, std::min<size_t>(std::strlen(text), HALP_NOTIFY_SIZE - 5));
  m_uiNotices.push_back(Notice{HALPS_STATUS, -1, 0, {code, 0, 0, 0}, static_cast<int>(m_uiRecs.size())});
  m_uiRecs.push_back(rec);
  PostWake();
}

// Shuts the feed until the channel reports itself alive. The flag m_rtChannel is what lets Drain
// accept that report, whereupon SetFeed opens the feed.
void CHalpCore::AwaitFeed() {
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    m_feedOpen = false;
  }
  m_rtChannel = true;
}

void CHalpCore::SetFeed(bool open) {
  m_rtChannel = open;
  if (!open) {
    // Under the staging lock: once this returns no push is being staged any more.
    std::lock_guard<std::mutex> lk(m_stageMutex);
    m_feedOpen = false;
    return;
  }
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    // Opened before the entries are read again, so nothing pushed meanwhile is missed. What comes
    // both ways is sorted out by ApplyStage, which skips deals the entry already has.
    m_feedOpen = true;
  }
  HalpCallBackDataRenewAll();
  // What was missed while nothing flowed: every subscribed entry is read again.
  for (size_t i = 0; i < m_entries.size(); i++) {
    HalpSymbolData* d = m_entries[i];
    if (!d || !IsSubscribed(static_cast<int>(i))) continue;
    // Version and sizes are noted before the refresh, so that a symbol for which nothing came
    // while the feed was shut sends no notice.
    auto version = d->quoteVersion;
    int ticks = d->ticks.Size(), odd = d->oddTicks.Size();
    Refresh(d);  // tells of the lists it changed
    if (version == d->quoteVersion && ticks == d->ticks.Size() && odd == d->oddTicks.Size()) continue;
    // Read again whole: the opening figures may be new too.
    m_uiNotices.push_back(Notice{HALPS_SYMBOLTICK, static_cast<int>(i),
                                 QUOTE_CHANGED_QUOTE | QUOTE_CHANGED_BOOK | QUOTE_CHANGED_TICKS, {0, 1, 0, 0}});
  }
  PostWake();
}

// Any pointer may be null. The frames are the pushes that were staged, not those dropped; a notice
// counts once, however many windows get it.
void CHalpCore::FrameSummary(int* frames, int* notices, int* statuses, long long* last) const {
  if (frames) *frames = m_frames;
  if (notices) *notices = m_sentNotices;
  if (statuses) *statuses = m_sentStatuses;
  if (last) *last = m_lastFrame;
}

// Builds the packet on the stack and sends it to each window in turn, returning when all have
// handled it. The record is taken ready-made from the drain's list or filled in here by kind. A
// symbol's notice without an entry behind it is dropped, unless its record was already complete.
void CHalpCore::SendNotice(const Notice& n) {
  HalpNotifyPacket p;
  if (n.rec >= 0 && m_sendRecs && n.rec < static_cast<int>(m_sendRecs->size())) p.rec = (*m_sendRecs)[n.rec];
  else p.rec.Clear();
  p.kind = n.kind;
  p.magic = HalpNotifyPacket::kMagic;
  HalpSymbolPtr sym = n.sym >= 0 && n.sym < static_cast<int>(m_entries.size()) && m_entries[n.sym]
                          ? m_entries[n.sym]->Symbol()
                          : nullptr;
  switch (n.kind) {
    case HALPS_STATUS:
      p.rec.SetInt32(0, n.v[0]);
      break;
    case HALPS_EXCHCHANGE:
    case HALPS_INFOCHANGE:
    case HALPS_GROUPTYPECHANGE:
    case HALPS_MSGDATA:
      p.rec.SetInt16(0, static_cast<int16_t>(n.v[0]));
      break;
    case HALPS_SUNRISE:
      if (!sym) return;
      p.rec.SetSymbol(sym->id.c_str());
      break;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      if (!sym && n.rec >= 0) break;  // a ranked list's, its record made whole
      if (!sym) return;
      p.rec.SetSymbol(sym->id.c_str());
      // At most eleven codes are set below: five with the deals, one each for odd lots, trial
      // deals, single orders and the book, and two for the opening. A new one has to fit the
      // array.
      int codes[12], count = 0;
      if (n.parts & QUOTE_CHANGED_TICKS) {
        codes[count++] = HALP_SERIES_TICK;
        // The price-volume windows keep their own copy of the deals: it changes with them.
        codes[count++] = HALP_SERIES_PVDEALS;
        codes[count++] = HALP_SERIES_MINUTE;
        codes[count++] = HALP_SERIES_KMINUTE;
        // A contract's pre-market simulation is drawn from its deals: it changes with them.
        if (sym->symbolType == QUOTE_TYPE_FUTURES || sym->symbolType == QUOTE_TYPE_OPTIONS)
          codes[count++] = kSeriesPreMarket;
      }
      if (n.parts & QUOTE_CHANGED_ODD) codes[count++] = HALP_SERIES_ODD;
      if (n.parts & QUOTE_CHANGED_TRIAL) codes[count++] = HALP_SERIES_TRIAL;
      if (n.parts & QUOTE_CHANGED_SINGLE) codes[count++] = HALP_SERIES_SINGLE;
      if (n.parts & (QUOTE_CHANGED_BOOK | QUOTE_CHANGED_QUOTE)) codes[count++] = HALP_SERIES_BOOK;
      if (n.v[1]) {
        codes[count++] = kSeriesOpenStock;
        codes[count++] = kSeriesOpenIndex;
      }
      // A count of 0 goes out with the reset, in place of a list of series.
      if (n.kind == HALPS_TICKRESET) count = 0;  // every series began again
      p.rec.SetInt32(20, count);
      for (int i = 0; i < count; i++) p.rec.SetInt16(24 + 2 * i, static_cast<int16_t>(codes[i]));
      break;
    }
    case HALPS_TADATACHANGE:
      if (!sym) return;
      p.rec.SetSymbol(sym->id.c_str());
      break;
    case HALPS_HISTDATACHANGE:
      if (!sym) return;
      p.rec.SetSymbol(sym->id.c_str());
      p.rec.SetInt16(20, static_cast<int16_t>(n.v[0]));
      break;
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (!sym && n.rec >= 0) break;  // a page of a key's request, its record made whole
      if (!sym) return;
      p.rec.SetSymbol(sym->id.c_str());
      p.rec.SetInt16(20, static_cast<int16_t>(n.v[0]));
      p.rec.SetInt32(24, 0);
      p.rec.SetInt32(28, -1);
      break;
    case HALPS_BACKPROC:
      for (int i = 0; i < 4; i++) p.rec.SetInt32(4 * i, n.v[i]);
      break;
    default:
      break;
  }
  {
    std::lock_guard<std::mutex> lk(m_sendingMutex);
    // Registered while it is being sent, so that PacketOf can recognise it. It is a list because a
    // handler may cause a further notice before this one is done.
    m_sending.push_back(&p);
  }
  if (n.kind == HALPS_STATUS) m_sentStatuses++;
  else m_sentNotices++;
  // Registration order; the list is read again at every step, as a handler may change it.
  for (size_t i = 0; i < m_windows.size(); i++) {
    HWND h = m_windows[i];
    if (h && IsWindow(h)) SendMessage(h, WM_HALP_DATANOTIFY, static_cast<WPARAM>(n.kind), reinterpret_cast<LPARAM>(&p));
  }
  {
    std::lock_guard<std::mutex> lk(m_sendingMutex);
    // Must be gone before the function returns, as p ends with it.
    m_sending.erase(std::find(m_sending.begin(), m_sending.end(), &p));
  }
}

// Compares addresses without reading through lParam, so a value that belongs to no packet being
// sent gives null. The result is good until the handler returns.
const HalpNotifyPacket* CHalpCore::PacketOf(LPARAM lParam) {
  std::lock_guard<std::mutex> lk(m_sendingMutex);
  for (const HalpNotifyPacket* p : m_sending)
    if (reinterpret_cast<LPARAM>(p) == lParam) return p;
  return nullptr;
}

// ---- Notifications made on the UI thread -----------------------------------------------------

void CHalpCore::QueueMsgData(int value) {
  {
    // Has a lock of its own, so it does not depend on the UI thread as QueueRecordNotice does,
    // which writes m_uiNotices without one. Drain moves the values over.
    std::lock_guard<std::mutex> lk(m_msgDataMutex);
    m_msgData.push_back(value);
  }
  PostWake();
}

void CHalpCore::QueueRecordNotice(int kind, const HalpNotifyRecord& rec) {
  m_uiNotices.push_back(Notice{kind, -1, 0, {0, 0, 0, 0}, static_cast<int>(m_uiRecs.size())});
  m_uiRecs.push_back(rec);
  PostWake();
}

void CHalpCore::ReloadEntries(const std::vector<HalpSymbolPtr>& syms, bool clearSeries) {
  bool queued = false;
  for (const HalpSymbolPtr& sym : syms) {
    if (!sym || sym->index < 0 || sym->index >= static_cast<int>(m_entries.size())) continue;
    HalpSymbolData* d = m_entries[static_cast<size_t>(sym->index)];
    if (!d || !IsCurrent(d->Symbol())) continue;
    // With the series emptied, Refresh reads all deals from 0; without that it adds just the new
    // ones. The notice differs accordingly, and Drain skips it for a symbol nobody subscribes.
    if (clearSeries) d->ResetSeries();
    Refresh(d);
    m_uiNotices.push_back(Notice{clearSeries ? HALPS_TICKRESET : HALPS_SUNRISE, sym->index, 0, {0, 0, 0, 0}});
    queued = true;
  }
  if (queued) PostWake();
}

// Only queues the fill; the work is done in steps by the following drains. An empty list gives 0
// and no notice.
int CHalpCore::StartBackFill(const char* csv) {
  std::vector<std::string> ids = ParseIds(csv);
  if (ids.empty()) return 0;
  BackFill b;
  b.handle = m_nextBackFill++;
  b.ids = std::move(ids);
  m_backFills.push_back(std::move(b));
  PostWake();
  // The id list was moved out of b, so the handle is read from the queued copy. It is still there,
  // because PostWake posts a message and does not drain.
  return m_backFills.back().handle;
}

BOOL CHalpCore::AbortBackFill(int handle) {
  for (auto it = m_backFills.begin(); it != m_backFills.end(); ++it)
    if (it->handle == handle) {
      m_backFills.erase(it);
      return TRUE;
    }
  return FALSE;
}

// Does one step of the oldest fill per drain, so that the UI thread handles other messages in
// between. A fill of 150 ids reports 64, 128 and 150 done, the last with the finished mark. Later
// fills wait for their turn.
void CHalpCore::RunBackFills(std::vector<Notice>& out) {
  if (m_backFills.empty()) return;
  BackFill& b = m_backFills.front();
  int total = static_cast<int>(b.ids.size());
  int end = std::min(total, b.done + kBackFillStep);
  for (; b.done < end; b.done++) {
    HalpSymbolPtr s = Find(b.ids[b.done]);
    if (!s || s->index >= static_cast<int>(m_entries.size())) continue;
    // Rows that have keys have entries; those that the source does not push get fresh values.
    if (HalpSymbolData* d = m_entries[s->index])
      if (!d->live) Refresh(d);
  }
  bool finished = b.done >= total;
  // Made before the erase below, after which b no longer refers to a fill.
  out.push_back(Notice{HALPS_BACKPROC, -1, 0, {total, b.done, b.handle, finished ? 1 : 0}});
  if (finished) m_backFills.erase(m_backFills.begin());
  if (!m_backFills.empty()) PostWake();
}

// ---- Message events (the library's own thread) -----------------------------------------------

BOOL CHalpCore::AddMsgEvent(HALPMSGEVENTPROC pfn) {
  if (!pfn) return FALSE;
  std::lock_guard<std::mutex> lk(m_eventMutex);
  if (std::find(m_eventProcs.begin(), m_eventProcs.end(), pfn) != m_eventProcs.end()) return FALSE;
  m_eventProcs.push_back(pfn);
  return TRUE;
}

// Once this returns, the callback is not running and will not be called again, so its owner can
// let go of what it uses. The exception is a call from the event thread itself, where waiting for
// the dispatch to end would block for good.
BOOL CHalpCore::RemoveMsgEvent(HALPMSGEVENTPROC pfn) {
  std::unique_lock<std::mutex> lk(m_eventMutex);
  auto it = std::find(m_eventProcs.begin(), m_eventProcs.end(), pfn);
  if (it == m_eventProcs.end()) return FALSE;
  // Erased before the wait, so the next dispatch, which copies the list afresh, no longer has it.
  m_eventProcs.erase(it);
  // A dispatch running now may still hold the callback: wait it out, unless this is that
  // dispatch removing its own callback.
  if (std::this_thread::get_id() != m_eventThreadId) m_eventCv.wait(lk, [this] { return !m_dispatching; });
  return TRUE;
}

// Hands out the events one by one in the order of arrival, so callbacks do not run beside each
// other.
void CHalpCore::EventThreadMain() {
  std::unique_lock<std::mutex> lk(m_eventMutex);
  m_eventThreadId = std::this_thread::get_id();
  std::vector<HALPMSGEVENTPROC> procs;
  for (;;) {
    m_eventCv.wait(lk, [this] { return m_eventStop || !m_events.empty(); });
    // Stopping comes before the waiting events; StopEventThread clears those left over.
    if (m_eventStop) break;
    std::pair<int, std::vector<char>> ev = std::move(m_events.front());
    m_events.pop_front();
    // Works on a copy, since callbacks may be added or removed while the lock is released.
    procs = m_eventProcs;
    m_dispatching = true;
    // Released during the callbacks, or one that registers or removes a callback would wait for a
    // lock its own thread holds.
    lk.unlock();
    for (HALPMSGEVENTPROC p : procs) p(ev.first, ev.second.data(), static_cast<int>(ev.second.size()));
    lk.lock();
    m_dispatching = false;
    // Wakes a RemoveMsgEvent that waits for this dispatch to end.
    m_eventCv.notify_all();
  }
  m_eventThreadId = std::thread::id();
}

// Does nothing if no thread runs, so Fini and the destructor may both call it. It must not be
// called from a callback, as the thread would then join itself.
void CHalpCore::StopEventThread() {
  {
    std::lock_guard<std::mutex> lk(m_eventMutex);
    if (!m_eventThread.joinable()) return;
    m_eventStop = true;
    m_eventCv.notify_all();
  }
  // Joined without the lock, which the thread needs to get out of its wait.
  m_eventThread.join();
  std::lock_guard<std::mutex> lk(m_eventMutex);
  m_events.clear();
}

// ---- The hidden window -----------------------------------------------------------------------

LRESULT CALLBACK CHalpCore::HiddenWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HALP_WAKE) {
    CHalpCore::Get().Drain();
    return 0;
  }
  return DefWindowProc(hWnd, msg, wParam, lParam);
}

void CHalpCore::CreateHiddenWindow() {
  if (m_hwnd && IsWindow(m_hwnd)) return;
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof(wc));
  // The class outlives the window, so after a Fini and a new Attach it is found here and not
  // registered a second time.
  if (!GetClassInfoA(nullptr, kWndClass, &wc)) {
    wc.lpfnWndProc = HiddenWndProc;
    wc.lpszClassName = kWndClass;
    RegisterClassA(&wc);
  }
  // A message-only window: it is not shown and serves to bring the wake messages to the thread
  // that created it.
  m_hwnd = CreateWindowExA(0, kWndClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}
