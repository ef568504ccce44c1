/*
 * Serves news from the headline list that CHalpCore returns and turns new headlines into
 * notification records for the windows. Serial numbers are not stored: they are recounted per
 * provider and date on each call, and both detail functions use them to find a headline again. Two
 * kinds of handle, one for a symbol over a range of days and one for a provider's single day, are
 * kept in registries that are checked before a handle is dereferenced. NewsNotices walks the
 * symbol handles too, and remembers in the core which providers, categories and days it has
 * already announced.
 */
#include "clientlibs/HalpProxy/HalpNews.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "platform/win32/codepage.h"

// State behind an HSTOCKNEWS: one symbol and an inclusive range of days. As yyyymmdd numbers sort
// like dates, the range tests are plain integer comparisons.
struct HalpStockNews {
  std::string symbol;  // the symbol's own id
  std::string key;     // the date as given
  int32_t first = 0;   // yyyymmdd
  int32_t last = 0;    // yyyymmdd
  int days = 0;
  // A copy of the list last handed out. The caller gets its own array, so clearing this one leaves
  // the caller's records alone.
  std::vector<StockNewsHeadline> handedOut;
};

namespace {

std::set<HalpStockNews*>& Handles() {
  static std::set<HalpStockNews*> handles;
  return handles;
}

// Looks the pointer up by value without dereferencing it, so a handle that is not registered
// yields null instead of being read.
HalpStockNews* Live(HSTOCKNEWS h) { return h && Handles().count(h) ? h : nullptr; }

// Takes exactly eight digits that form a real calendar day: "20240230" passes the digit loop but
// fails ok(). *out may be overwritten even when the result is false.
bool ParseDate(LPCSTR text, std::chrono::year_month_day* out) {
  if (!text || std::strlen(text) != 8) return false;
  int v = 0;
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  *out = std::chrono::year_month_day{std::chrono::year{v / 10000}, std::chrono::month{unsigned(v / 100 % 100)},
                                     std::chrono::day{unsigned(v % 100)}};
  return out->ok();
}

int32_t ToNumber(const std::chrono::year_month_day& d) {
  return int(d.year()) * 10000 + int(unsigned(d.month())) * 100 + int(unsigned(d.day()));
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Compares whole entries after trimming spaces, so "AB" is not found in "ABC, X".
bool NamesSymbol(const std::string& csv, const std::string& id) {
  size_t pos = 0;
  // With <=, an empty list or the part after a trailing comma is still looked at as one empty
  // entry; pos then passes the size and the loop ends.
  while (pos <= csv.size()) {
    size_t end = csv.find(',', pos);
    if (end == std::string::npos) end = csv.size();
    std::string_view one(csv.data() + pos, end - pos);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (SameText(one, id)) return true;
    pos = end + 1;
  }
  return false;
}

// Copies code-page text into a fixed field, NUL-terminated, never splitting a double-byte
// character.
void CopyField(char* field, size_t size, const std::string& text) {
  size_t n = 0;
  while (n < text.size() && n + 1 < size) {
    // A pair is taken whole or not at all. With size 5, one single-byte character and two
    // double-byte ones: n goes 0, 1, 3, then 3 + 2 + 1 > 5 stops the loop and the second pair is
    // dropped.
    size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && n + 1 < text.size() ? 2 : 1;
    if (n + step + 1 > size) break;
    n += step;
  }
  // Clearing the whole field supplies the terminator and the zero padding after the text.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), n);
}

// A provider code fits its 5-byte fields; a category code its 13-byte ones.
bool GoodProvider(const std::string& code) { return !code.empty() && code.size() < 5; }
bool GoodCategory(const std::string& code) { return !code.empty() && code.size() < 13; }

bool GoodDate(int32_t date) {
  // Keeps the year at four digits, so a date that passes prints as exactly eight digits in
  // DayText.
  if (date < 10000101 || date > 99991231) return false;
  return std::chrono::year_month_day{std::chrono::year{date / 10000}, std::chrono::month{unsigned(date / 100 % 100)},
                                     std::chrono::day{unsigned(date % 100)}}
      .ok();
}

// Reads the number as hhmmss: 235959 passes, 126000 fails because its minutes are 60.
bool GoodTime(int32_t time) { return time >= 0 && time / 10000 < 24 && time / 100 % 100 < 60 && time % 100 < 60; }

std::string DayText(int32_t date) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(date % 100000000));
  return buf;
}

// Serial numbers of the headlines: a provider's headlines of one date counted from 1 in id order.
std::map<int32_t, int> Serials(const std::vector<QuoteNews>& all) {
  std::map<std::pair<std::string, int32_t>, int> counts;
  std::map<int32_t, int> serials;
  // The numbers depend on the list being complete. If ids 7, 8 and 9 come from providers A, B and
  // A on one date, they get 1, 1 and 2; a list filtered beforehand could number them differently.
  for (const QuoteNews& n : all) serials[n.id] = ++counts[{n.provider, n.date}];
  return serials;
}

}  // namespace

HSTOCKNEWS HalpGetStockNewsSymbol(LPCSTR szSymbol, LPCSTR szDate, int nDays) {
  std::chrono::year_month_day first;
  if (!szSymbol || !*szSymbol || nDays < 1 || !ParseDate(szDate, &first)) return nullptr;
  CHalpCore& core = CHalpCore::Get();
  if (!core.Source()) return nullptr;
  HalpSymbolPtr sym = core.Find(szSymbol);
  if (!sym) return nullptr;
  auto h = std::make_unique<HalpStockNews>();
  // Stores the id the core found, not the spelling passed in, because headlines are matched
  // against this id.
  h->symbol = sym->id;
  h->key = szDate;
  h->first = ToNumber(first);
  // Going through sys_days carries the range over month and year ends: 20241230 with nDays 3 gives
  // 20250101.
  h->last = ToNumber(std::chrono::year_month_day{std::chrono::sys_days{first} + std::chrono::days{nDays - 1}});
  h->days = nDays;
  // The unique_ptr still owns the object here, so it is freed if the insert throws; after
  // release() the handle lives until HalpReleaseStockNewsSymbol.
  Handles().insert(h.get());
  return h.release();
}

void HalpReleaseStockNewsSymbol(HSTOCKNEWS hNews) {
  HalpStockNews* h = Live(hNews);
  if (!h) return;
  // Taken out of the registry before deletion, because NewsNotices dereferences the handles it
  // finds there.
  Handles().erase(h);
  delete h;
}

// A live handle without matching headlines gives TRUE with null and 0. Otherwise the caller
// receives a new array, newest headline first.
BOOL HalpGetStockNewsHeadline(HSTOCKNEWS hNews, StockNewsHeadline** ppRecords, int* pCount, LPCSTR) {
  HalpStockNews* h = Live(hNews);
  if (!h || !ppRecords || !pCount) return FALSE;
  *ppRecords = nullptr;
  *pCount = 0;
  std::vector<QuoteNews> all = CHalpCore::Get().Headlines();
  // Numbered over all headlines before filtering by symbol, so a serial means the same headline in
  // HalpGetStockNewsDetail.
  std::map<int32_t, int> serials = Serials(all);
  std::vector<const QuoteNews*> mine;
  for (const QuoteNews& n : all)
    if (n.date >= h->first && n.date <= h->last && NamesSymbol(n.symbols, h->symbol)) mine.push_back(&n);
  std::stable_sort(mine.begin(), mine.end(), [](const QuoteNews* a, const QuoteNews* b) {
    if (a->date != b->date) return a->date > b->date;
    if (a->time != b->time) return a->time > b->time;
    return a->id > b->id;
  });
  h->handedOut.clear();
  for (const QuoteNews* n : mine) {
    StockNewsHeadline r{};
    CopyField(r.symbol, sizeof r.symbol, h->symbol);
    CopyField(r.provider, sizeof r.provider, n->provider);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", static_cast<int>(n->date % 100000000));
    CopyField(r.date, sizeof r.date, buf);
    std::snprintf(buf, sizeof buf, "%06d", static_cast<int>(n->time % 1000000));
    CopyField(r.time, sizeof r.time, buf);
    // The field has 16 bits; higher serials stay at 32767 instead of turning negative.
    r.serial = static_cast<int16_t>(std::min(serials[n->id], 32767));
    CopyField(r.title, sizeof r.title, Utf8ToAcp(n->title));
    h->handedOut.push_back(r);
  }
  if (h->handedOut.empty()) return TRUE;
  *ppRecords = new StockNewsHeadline[h->handedOut.size()];
  std::copy(h->handedOut.begin(), h->handedOut.end(), *ppRecords);
  *pCount = static_cast<int>(h->handedOut.size());
  return TRUE;
}

BOOL HalpClearStockNewsHeadline(HSTOCKNEWS hNews, int) {
  HalpStockNews* h = Live(hNews);
  if (!h) return FALSE;
  h->handedOut.clear();
  return TRUE;
}

BOOL HalpGetStockNewsDetail(HSTOCKNEWS hNews, LPCSTR szProvider, LPCSTR szDate, int nSerial, char** ppContent,
                            int* pLength, LPCSTR) {
  if (!ppContent || !pLength) return FALSE;
  *ppContent = nullptr;
  *pLength = 0;
  std::chrono::year_month_day day;
  // The handle only has to be live; provider, date and serial alone pick the headline.
  if (!Live(hNews) || !szProvider || nSerial < 1 || !ParseDate(szDate, &day)) return FALSE;
  CHalpCore& core = CHalpCore::Get();
  IQuoteDataSource* src = core.Source();
  if (!src) return FALSE;
  std::vector<QuoteNews> all = core.Headlines();
  std::map<int32_t, int> serials = Serials(all);
  const int32_t date = ToNumber(day);
  for (const QuoteNews& n : all) {
    if (n.date != date || n.provider != szProvider || serials[n.id] != nSerial) continue;
    std::string body;
    if (!src->GetNewsDetail(n.id, body)) return FALSE;
    std::string text = Utf8ToAcp(body);
    *ppContent = new char[text.size() + 1];
    // The terminator is copied as well, but *pLength does not count it.
    std::memcpy(*ppContent, text.c_str(), text.size() + 1);
    *pLength = static_cast<int>(text.size());
    return TRUE;
  }
  return FALSE;
}

namespace {

// The source's name of a code (its code when it names none) and the parent of a category.
const QuoteNewsName* NameOf(const std::vector<QuoteNewsName>& names, bool category, const std::string& code) {
  for (const QuoteNewsName& n : names)
    if (n.category == category && n.code == code) return &n;
  return nullptr;
}

void SetNames(NEWS_PROVIDER& r, const std::string& code, const std::vector<QuoteNewsName>& names) {
  const QuoteNewsName* n = NameOf(names, false, code);
  CopyField(r.szName, sizeof r.szName, n && !n->name.empty() ? Utf8ToAcp(n->name) : code);
}

void SetNames(NEWS_CATEGORY& r, const std::string& code, const std::vector<QuoteNewsName>& names) {
  const QuoteNewsName* n = NameOf(names, true, code);
  CopyField(r.szName, sizeof r.szName, n && !n->name.empty() ? Utf8ToAcp(n->name) : code);
  // A parent code that does not fit is left out rather than cut, since a shortened code could name
  // another category.
  if (n && n->parent.size() < sizeof r.szParent) CopyField(r.szParent, sizeof r.szParent, n->parent);
}

// Lists the distinct codes in order of first appearance among the current headlines; the source's
// names only label them. fill picks the code of a headline, and an empty string skips it. FALSE
// with null and 0 when no code is left.
template <class Record, class Fill>
BOOL NewsList(Record** ppOut, int* pCount, Fill fill) {
  if (!ppOut || !pCount) return FALSE;
  *ppOut = nullptr;
  *pCount = 0;
  std::vector<std::string> codes;
  std::set<std::string> seen;
  for (const QuoteNews& n : CHalpCore::Get().Headlines()) {
    std::string code = fill(n);
    if (!code.empty() && code.size() < 13 && seen.insert(code).second) codes.push_back(code);
  }
  if (codes.empty()) return FALSE;
  std::vector<QuoteNewsName> names;
  if (IQuoteDataSource* src = CHalpCore::Get().Source()) src->GetNewsNames(names);
  Record* out = new Record[codes.size()];
  // Byte-wise clearing needs Record to be plain data. It also terminates szID, which is copied
  // below without its null, and leaves szParent empty for a category without a known parent.
  std::memset(out, 0, sizeof(Record) * codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    std::string c = codes[i].substr(0, sizeof(out[i].szID) - 1);
    std::memcpy(out[i].szID, c.data(), c.size());
    SetNames(out[i], c, names);
  }
  *ppOut = out;
  *pCount = static_cast<int>(codes.size());
  return TRUE;
}

}  // namespace

BOOL HalpGetNewsProviderInfos(NEWS_PROVIDER** ppOut, int* pCount) {
  // A provider code of five bytes or more becomes empty here and is skipped, not cut to the field.
  return NewsList(ppOut, pCount, [](const QuoteNews& n) { return n.provider.size() < 5 ? n.provider : std::string(); });
}

BOOL HalpGetNewsCategoryInfos(NEWS_CATEGORY** ppOut, int* pCount) {
  return NewsList(ppOut, pCount, [](const QuoteNews& n) { return n.category; });
}

BOOL HalpAddNews(LPCSTR szProvider) {
  if (!szProvider || !*szProvider) return FALSE;
  // Counted, so two adds need two removes. The provider need not have any headlines yet.
  CHalpCore::Get().NewsStarted()[szProvider]++;
  return TRUE;
}

BOOL HalpRemoveNews(LPCSTR szProvider) {
  if (!szProvider || !*szProvider) return FALSE;
  auto& started = CHalpCore::Get().NewsStarted();
  auto it = started.find(szProvider);
  if (it == started.end()) return FALSE;
  // Erasing at zero matters because NewsNotices tests only whether the provider is in the map.
  if (--it->second <= 0) started.erase(it);
  return TRUE;
}

// Queues one provider notice for each started provider whose code fits, whether or not new
// headlines came. Returns false only when there is no window to wake.
bool CHalpCore::QueueNewsUpdate() {
  {
    std::lock_guard<std::mutex> lk(m_stageMutex);
    if (!m_wakeWnd) return false;
  }
  for (const auto& [provider, count] : m_newsStarted) {
    if (count <= 0 || !GoodProvider(provider)) continue;
    HalpNotifyRecord rec;
    rec.Clear();
    CopyField(reinterpret_cast<char*>(rec.data), 13, provider);
    m_uiNotices.push_back(Notice{HALPS_NEWSPROVIDER, -1, 0, {0, 0, 0, 0}, static_cast<int>(m_uiRecs.size())});
    m_uiRecs.push_back(rec);
  }
  PostWake();
  return true;
}

// Passes all held headlines through NewsNotices as if they were fresh. Providers, categories and
// days already announced stay quiet, but headline notices for started providers are built again.
void CHalpCore::QueueHeldNews() {
  std::vector<Notice> notices;
  std::vector<HalpNotifyRecord> recs;
  NewsNotices(Headlines(), notices, recs);
  if (notices.empty()) return;
  const int base = static_cast<int>(m_uiRecs.size());
  for (Notice n : notices) {
    // NewsNotices numbers its records from 0. With 5 records already queued, record 2 becomes 7,
    // so base must be taken before the insert below.
    if (n.rec >= 0) n.rec += base;
    m_uiNotices.push_back(n);
  }
  m_uiRecs.insert(m_uiRecs.end(), recs.begin(), recs.end());
  PostWake();
}

BOOL HalpUpdateNews(LPCSTR) { return CHalpCore::Get().QueueNewsUpdate() ? TRUE : FALSE; }

void CHalpCore::NewsNotices(const std::vector<QuoteNews>& fresh, std::vector<Notice>& notices,
                            std::vector<HalpNotifyRecord>& recs) {
  std::vector<QuoteNews> all = Headlines();
  std::map<int32_t, int> serials = Serials(all);
  // Fresh headlines are looked up by id in the full list, so they are handled in that list's
  // order, and an id no longer in it raises nothing.
  std::set<int32_t> freshIds;
  for (const QuoteNews& n : fresh) freshIds.insert(n.id);
  std::set<std::string>& providers = m_newsProvidersTold;
  std::set<std::string>& categories = m_newsCategoriesTold;
  std::set<std::pair<std::string, int32_t>>& days = m_newsDaysTold;
  // A provider's notices carry the news day after its 5-byte code, as a headline notice does.
  auto text = [&](int kind, const std::string& code, int32_t day = 0) {
    HalpNotifyRecord rec;
    rec.Clear();
    CopyField(reinterpret_cast<char*>(rec.data), 13, code);
    if (day != 0 && GoodDate(day)) CopyField(reinterpret_cast<char*>(rec.data) + sizeof(NEWS_NOTICE::szID), 9, DayText(day));
    notices.push_back(Notice{kind, -1, 0, {0, 0, 0, 0}, static_cast<int>(recs.size())});
    recs.push_back(rec);
  };
  std::vector<NEWS_NOTICE> runs;
  std::vector<const QuoteNews*> ordered;
  for (const QuoteNews& n : all)
    if (freshIds.count(n.id)) ordered.push_back(&n);
  for (const QuoteNews* n : ordered) {
    // A code that does not fit its fields names nothing a client can ask for.
    const bool goodProvider = GoodProvider(n->provider);
    // The directory's newest day comes first: a client reloads its providers and their days.
    if (goodProvider && GoodDate(n->date) && n->date > m_newsNewestTold) {
      // Raised at once, so later headlines of the batch compare with it: new days 20240101,
      // 20240103 and 20240102 give two directory notices, as the third is not newer.
      m_newsNewestTold = n->date;
      text(HALPS_NEWSDIRECTORY, "", n->date);
    }
    if (goodProvider && providers.insert(n->provider).second) text(HALPS_NEWSPROVIDERS, n->provider, n->date);
    if (GoodCategory(n->category) && categories.insert(n->category).second) text(HALPS_NEWSCATEGORIES, n->category);
    if (!goodProvider || !GoodDate(n->date)) continue;
    bool started = m_newsStarted.count(n->provider) > 0;
    // The insert runs before started is tested, so a day counts as told even while its provider is
    // not started.
    if (days.insert({n->provider, n->date}).second && started) text(HALPS_NEWSPROVIDER, n->provider, n->date);
    if (!started) continue;
    const std::string day = DayText(n->date);
    int serial = serials[n->id];
    if (!runs.empty()) {
      NEWS_NOTICE& last = runs.back();
      // Joins a headline to the last run when its serial follows on: serials 4, 5 and 6 become
      // nFirst 4 with nCount 3, and 8 opens a new run. Only the last run is compared, so a
      // headline of another started provider in between also opens a new one.
      if (n->provider == last.szID && day == last.szDay && serial == last.nFirst + last.nCount) {
        last.nCount++;
        continue;
      }
    }
    NEWS_NOTICE run{};
    CopyField(run.szID, sizeof run.szID, n->provider);
    CopyField(run.szDay, sizeof run.szDay, day);
    run.nFirst = serial;
    run.nCount = 1;
    runs.push_back(run);
  }
  for (const NEWS_NOTICE& run : runs) {
    HalpNotifyRecord rec;
    rec.Clear();
    std::memcpy(rec.data, &run, sizeof run);
    // The kind tells one headline from several; the record has the same layout in both cases.
    notices.push_back(Notice{run.nCount == 1 ? HALPS_NEWSHEADLINE : HALPS_NEWSHEADLINES, -1, 0, {0, 0, 0, 0},
                             static_cast<int>(recs.size())});
    recs.push_back(rec);
  }
  // Each open stock-news handle hears of a new headline that names its symbol within its days,
  // whether or not its provider was started.
  for (const QuoteNews* n : ordered) {
    if (n->symbols.empty()) continue;
    for (const HalpStockNews* h : Handles()) {
      if (n->date < h->first || n->date > h->last || !NamesSymbol(n->symbols, h->symbol)) continue;
      StockNewsNotify note{};
      CopyField(note.symbol, sizeof note.symbol, h->symbol);
      CopyField(note.key, sizeof note.key, h->key);
      // Together with key this repeats the start date and number of days the handle was opened
      // with.
      note.kind = h->days;
      note.serial = static_cast<int16_t>(std::min(serials[n->id], 32767));
      HalpNotifyRecord rec;
      rec.Clear();
      std::memcpy(rec.data, &note, sizeof note);
      notices.push_back(Notice{HALPS_STOCKNEWSHEADLINE, -1, 0, {0, 0, 0, 0}, static_cast<int>(recs.size())});
      recs.push_back(rec);
    }
  }
}

// ---- The news of one provider, day by day ----

struct HalpNewsSymbol {
  std::string provider;
  int32_t day = 0;  // yyyymmdd
};

namespace {

// Kept apart from Handles(), which NewsNotices walks, so opening one of these handles raises no
// notices.
std::set<HalpNewsSymbol*>& DayHandles() {
  static std::set<HalpNewsSymbol*> handles;
  return handles;
}

HalpNewsSymbol* LiveDay(HNEWSSYMBOL h) { return h && DayHandles().count(h) ? h : nullptr; }

// The headlines of one provider and day with their serials, by serial.
std::vector<std::pair<int, QuoteNews>> DayHeadlines(const HalpNewsSymbol& h) {
  std::vector<QuoteNews> all = CHalpCore::Get().Headlines();
  std::map<int32_t, int> serials = Serials(all);
  std::vector<std::pair<int, QuoteNews>> out;
  // all is a local copy, so moving its elements out takes nothing from the core. The id is looked
  // up before emplace_back constructs the moved element.
  for (QuoteNews& n : all)
    if (n.date == h.day && n.provider == h.provider) out.emplace_back(serials[n.id], std::move(n));
  return out;
}

std::string Trimmed(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return std::string(v);
}

// The related codes of a headline: its symbols, then its category; codes that are empty or do
// not fit an entry are left out.
std::vector<std::string> RelatedCodes(const QuoteNews& n) {
  std::vector<std::string> codes;
  size_t pos = 0;
  while (pos <= n.symbols.size()) {
    size_t end = n.symbols.find(',', pos);
    if (end == std::string::npos) end = n.symbols.size();
    std::string one = Trimmed(std::string_view(n.symbols).substr(pos, end - pos));
    // A code of exactly NEWS_CODE_LENGTH is allowed, because entries are stored without a
    // terminator.
    if (!one.empty() && one.size() <= NEWS_CODE_LENGTH) codes.push_back(one);
    pos = end + 1;
  }
  std::string cat = Trimmed(n.category);
  if (!cat.empty() && cat.size() <= NEWS_CODE_LENGTH) codes.push_back(cat);
  return codes;
}

}  // namespace

BOOL HalpGetNewsSymbolInfos(LPCSTR szProvider, NEWS_SYMBOL_INFO** ppOut, int* pCount) {
  if (!ppOut || !pCount) return FALSE;
  *ppOut = nullptr;
  *pCount = 0;
  if (!szProvider || !GoodProvider(szProvider)) return FALSE;
  // The map yields the days oldest first. A day's count is also its highest serial, as serials run
  // from 1 per provider and date.
  std::map<int32_t, int> days;  // day -> headlines
  for (const QuoteNews& n : CHalpCore::Get().Headlines())
    if (n.provider == szProvider && GoodDate(n.date)) days[n.date]++;
  if (days.empty()) return FALSE;
  NEWS_SYMBOL_INFO* out = new NEWS_SYMBOL_INFO[days.size()];
  std::memset(out, 0, sizeof(NEWS_SYMBOL_INFO) * days.size());
  size_t i = 0;
  for (const auto& [day, count] : days) {
    CopyField(out[i].szID, sizeof out[i].szID, szProvider);
    CopyField(out[i].szDay, sizeof out[i].szDay, DayText(day));
    out[i].nSerial = static_cast<int16_t>(std::min(count, 32767));
    ++i;
  }
  *ppOut = out;
  *pCount = static_cast<int>(days.size());
  return TRUE;
}

// The day need not have headlines: the handle opens anyway, and reading it then gives 0 records.
HNEWSSYMBOL HalpGetNewsSymbol(LPCSTR szProvider, LPCSTR szDay) {
  std::chrono::year_month_day day;
  if (!szProvider || !GoodProvider(szProvider) || !ParseDate(szDay, &day)) return nullptr;
  if (!CHalpCore::Get().Source()) return nullptr;
  auto h = std::make_unique<HalpNewsSymbol>();
  h->provider = szProvider;
  h->day = ToNumber(day);
  DayHandles().insert(h.get());
  return h.release();
}

void HalpReleaseNewsSymbol(HNEWSSYMBOL hNews) {
  HalpNewsSymbol* h = LiveDay(hNews);
  if (!h) return;
  DayHandles().erase(h);
  delete h;
}

int HalpGetNewsHeadline(HNEWSSYMBOL hNews, NEWS_HEADER* pBuffer, int nFirst, int nCount, LPCSTR) {
  HalpNewsSymbol* h = LiveDay(hNews);
  if (!h || !pBuffer || nCount < 1) return -1;
  // Computed in 64 bits so that the sum cannot overflow: nFirst 2147483647 with nCount 2 gives
  // 2147483648.
  const int64_t last = int64_t{nFirst} + nCount - 1;
  int filled = 0;
  for (const auto& [serial, n] : DayHeadlines(*h)) {
    if (serial < nFirst || serial > last) continue;
    NEWS_HEADER& r = pBuffer[filled++];
    // Overwrites the record without freeing anything, so a pCodes array from an earlier call must
    // be released before the buffer is used again.
    std::memset(&r, 0, sizeof r);
    CopyField(r.szID, sizeof r.szID, n.provider);
    CopyField(r.szDate, sizeof r.szDate, DayText(n.date));
    // A time that is not valid leaves szTime empty; the headline is still returned.
    if (GoodTime(n.time)) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%06d", static_cast<int>(n.time));
      CopyField(r.szTime, sizeof r.szTime, buf);
    }
    r.nSerial = static_cast<int16_t>(std::min(serial, 32767));
    CopyField(r.szTitle, sizeof r.szTitle, Utf8ToAcp(n.title));
    std::vector<std::string> codes = RelatedCodes(n);
    if (!codes.empty()) {
      r.nCodes = static_cast<int16_t>(std::min<size_t>(codes.size(), 32767));
      // Entry k starts at k * NEWS_CODE_LENGTH and is padded with spaces. The array belongs to the
      // caller once the record is filled.
      r.pCodes = new char[size_t(r.nCodes) * NEWS_CODE_LENGTH];
      std::memset(r.pCodes, ' ', size_t(r.nCodes) * NEWS_CODE_LENGTH);
      for (int k = 0; k < r.nCodes; ++k)
        std::memcpy(r.pCodes + size_t(k) * NEWS_CODE_LENGTH, codes[size_t(k)].data(), codes[size_t(k)].size());
    }
    if (filled == nCount) break;
  }
  return filled;
}

BOOL HalpGetNewsDetail(HNEWSSYMBOL hNews, int nSerial, char** ppContent, int* pLength, LPCSTR) {
  if (!ppContent || !pLength) return FALSE;
  *ppContent = nullptr;
  *pLength = 0;
  HalpNewsSymbol* h = LiveDay(hNews);
  IQuoteDataSource* src = CHalpCore::Get().Source();
  if (!h || !src || nSerial < 1) return FALSE;
  // The handle already fixes provider and day, so the serial alone identifies the headline. A
  // serial that is not found ends in FALSE, with the outputs still null and 0.
  for (const auto& [serial, n] : DayHeadlines(*h)) {
    if (serial != nSerial) continue;
    std::string body;
    if (!src->GetNewsDetail(n.id, body)) return FALSE;
    std::string text = Utf8ToAcp(body);
    *ppContent = new char[text.size() + 1];
    std::memcpy(*ppContent, text.c_str(), text.size() + 1);
    *pLength = static_cast<int>(text.size());
    return TRUE;
  }
  return FALSE;
}
