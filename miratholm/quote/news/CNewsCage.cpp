/*
 * Collects news headlines from the Halp interface and keeps them sorted, newest first, in one
 * store shared by the providers. CNewsCage owns the store, the categories and one
 * CgoxNewsProviderInfo per provider; each of those holds its days and their handles and loads
 * headlines into the store. OnNotify drives updates: it reloads providers or categories, or
 * fetches the headlines a notice announces. CNewsSourceList is a separate copy of providers and
 * categories with check marks, filled by FillSourceList.
 */
#include "miratholm/quote/news/CNewsCage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <new>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/VornProxy/VornProxy.h"

namespace {

CGoxLog& Log() {
  static CGoxLog log(nullptr, "News", "CNewsCage", TRUE, FALSE);
  return log;
}

CString& Edition() {
  // One value for the whole process, passed along with headline and detail requests. A change
  // affects later requests only; headlines already stored are not fetched again.
  static CString edition;
  return edition;
}

// Reads n decimal digits; -1 when one is not a digit.
int Digits(const char* p, int n) {
  // Reads exactly n characters, so the caller checks the length beforehand.
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

// The day of a time value as yyyymmdd.
int DayNumber(time_t t) {
  // Uses local time, as ParseNewsTime does, so a parsed date comes back as the same day. tm_year
  // 100, tm_mon 2 and tm_mday 5 give 20000305. A failed conversion gives 0.
  struct tm lt;
  if (!localtime_r(&t, &lt)) return 0;
  return (lt.tm_year + 1900) * 10000 + (lt.tm_mon + 1) * 100 + lt.tm_mday;
}

bool SameId(const char* a, const char* b) { return std::strncmp(a, b, sizeof(NEWS_PROVIDER::szID)) == 0; }

// The notification of a rebuilt symbol table.
constexpr int kSymbolTableNotice = 12;

// A provider code at the start of a notification's data, NUL-terminated in out.
const char* CodeOf(const char* data, char (&out)[sizeof(NEWS_PROVIDER::szID)]) {
  // The search for the end stops one short of the buffer size, so a code without a terminator is
  // cut to fit and still leaves room for the NUL.
  const size_t n = strnlen(data, sizeof out - 1);
  std::memcpy(out, data, n);
  out[n] = 0;
  return out;
}

// Nulling the pointers makes a second call harmless, which Reset and the destructor rely on.
void FreeBuffers(NEWS_HEADER& h) {
  delete[] h.pCodes;
  delete[] h.pExtra;
  h.pCodes = nullptr;
  h.pExtra = nullptr;
}

// Order of the store: time, then provider code, then serial.
int Compare(time_t t, const NEWS_HEADER& h, const CNewsHeadlineItem& x) {
  // A result of 1 means the new headline belongs before x, because the store runs from newest to
  // oldest. 0 means the same time, provider and serial, which Insert treats as the same headline.
  if (t != x.m_tTime) return t > x.m_tTime ? 1 : -1;
  int c = std::strncmp(h.szID, x.m_header.szID, sizeof h.szID);
  if (c != 0) return c > 0 ? 1 : -1;
  if (h.nSerial != x.m_header.nSerial) return h.nSerial > x.m_header.nSerial ? 1 : -1;
  return 0;
}

}  // namespace

// Needs a date of exactly 8 digits and returns 0 when it is unusable. A bad or missing time of day
// does not spoil the date but counts as midnight: "093000" gives 9:30, "9300" gives 0:00.
time_t ParseNewsTime(const char* date, const char* time) {
  if (!date || std::strlen(date) != 8) return 0;
  const int y = Digits(date, 4), m = Digits(date + 4, 2), d = Digits(date + 6, 2);
  if (y <= 0 || m <= 0 || d <= 0) return 0;
  int hh = 0, mm = 0, ss = 0;
  if (time && std::strlen(time) == 6) {
    hh = Digits(time, 2);
    mm = Digits(time + 2, 2);
    ss = Digits(time + 4, 2);
    if (hh < 0 || mm < 0 || ss < 0) hh = mm = ss = 0;
  }
  struct tm lt;
  std::memset(&lt, 0, sizeof lt);
  lt.tm_year = y - 1900;
  lt.tm_mon = m - 1;
  lt.tm_mday = d;
  lt.tm_hour = hh;
  lt.tm_min = mm;
  lt.tm_sec = ss;
  // -1 lets mktime find out whether daylight saving applies; a fixed 0 would shift summer times by
  // an hour.
  lt.tm_isdst = -1;
  time_t t = mktime(&lt);
  // 0 is the one failure value of this function, and LoadHeadlines skips headlines that have it.
  return t == static_cast<time_t>(-1) ? 0 : t;
}

// ---- CNewsHeadlineItem ----

CNewsHeadlineItem::CNewsHeadlineItem() { std::memset(&m_header, 0, sizeof m_header); }

CNewsHeadlineItem::CNewsHeadlineItem(const CNewsHeadlineItem& other)
    : m_nMark(other.m_nMark),
      m_tTime(other.m_tTime),
      m_strKey(other.m_strKey),
      m_strSymbols(other.m_strSymbols),
      m_strCategories(other.m_strCategories),
      m_header(other.m_header),
      m_bStripe(other.m_bStripe) {
  // The copy goes without the two buffers. They belong to one item alone, and with shared pointers
  // both destructors would delete them.
  m_header.pCodes = nullptr;
  m_header.pExtra = nullptr;
}

CNewsHeadlineItem& CNewsHeadlineItem::operator=(const CNewsHeadlineItem& other) {
  // Without this check, assigning an item to itself would free its own buffers.
  if (this == &other) return *this;
  FreeBuffers(m_header);
  m_nMark = other.m_nMark;
  m_tTime = other.m_tTime;
  m_strKey = other.m_strKey;
  m_strSymbols = other.m_strSymbols;
  m_strCategories = other.m_strCategories;
  m_header = other.m_header;
  m_header.pCodes = nullptr;
  m_header.pExtra = nullptr;
  m_bStripe = other.m_bStripe;
  return *this;
}

CNewsHeadlineItem::~CNewsHeadlineItem() { Reset(); }

void CNewsHeadlineItem::Reset() {
  // Must come before the memset, which wipes the only pointers to the buffers.
  FreeBuffers(m_header);
  m_nMark = 0;
  m_tTime = 0;
  std::memset(&m_header, 0, sizeof m_header);
  m_bStripe = 1;
}

// ---- CNewsStore ----

CNewsStore::~CNewsStore() { RemoveAll(); }

// Takes over the header's buffers and zeroes the caller's record, so the caller may still run
// FreeBuffers on it without freeing them twice. A headline already stored is replaced where it
// stands; a new one goes in front of the first older item, or at the end.
void CNewsStore::Insert(int nMark, time_t tTime, const CString& key, NEWS_HEADER* header) {
  if (!header) return;
  size_t at = 0;
  for (; at < m_items.size(); ++at) {
    int c = Compare(tTime, *header, *m_items[at]);
    if (c > 0) break;
    if (c == 0) {
      CNewsHeadlineItem& x = *m_items[at];
      // The stripe is carried over Reset, which would set it to 1, so that a replaced row looks as
      // before.
      const BYTE stripe = x.m_bStripe;
      x.Reset();
      x.m_bStripe = stripe;
      x.m_nMark = nMark;
      x.m_tTime = tTime;
      x.m_strKey = key;
      x.m_header = *header;
      std::memset(header, 0, sizeof *header);
      return;
    }
  }
  auto item = std::make_unique<CNewsHeadlineItem>();
  item->m_nMark = nMark;
  item->m_tTime = tTime;
  item->m_strKey = key;
  item->m_header = *header;
  std::memset(header, 0, sizeof *header);
  // The new row gets the opposite stripe of the item it pushes down, or of the last item when it
  // goes to the end; the first item of all gets 1. In front of rows 1, 0 a new row gets 0. Stripes
  // of the other rows are left as they are.
  if (at < m_items.size())
    item->m_bStripe = m_items[at]->m_bStripe ? 0 : 1;
  else
    item->m_bStripe = m_items.empty() ? 1 : (m_items.back()->m_bStripe ? 0 : 1);
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

// The store keeps ownership. The pointer stays good across inserts, since the items are held by
// unique_ptr, but not once the item is removed.
CNewsHeadlineItem* CNewsStore::GetAt(int i) const {
  return i >= 0 && i < GetCount() ? m_items[static_cast<size_t>(i)].get() : nullptr;
}

void CNewsStore::RemoveProvider(const char* id) {
  if (!id) return;
  std::erase_if(m_items, [id](const std::unique_ptr<CNewsHeadlineItem>& x) { return SameId(x->m_header.szID, id); });
}

void CNewsStore::RemoveAll() { m_items.clear(); }

// ---- CgoxNewsProviderInfo ----

CgoxNewsProviderInfo::CgoxNewsProviderInfo() { std::memset(&m_record, 0, sizeof m_record); }

// Forces HalpRemoveNews even when the reference count is 0, to match the HalpAddNews that Setup
// makes without counting.
CgoxNewsProviderInfo::~CgoxNewsProviderInfo() { Release(TRUE); }

// Drops the provider's headlines, handles and days. The reference count itself is not changed, so
// references held by callers outlast a new Setup.
void CgoxNewsProviderInfo::Release(BOOL bForce) {
  // The store is null until the first Setup has set it.
  if (m_store) m_store->RemoveProvider(m_record.szID);
  for (HNEWSSYMBOL h : m_handles)
    if (h) HalpReleaseNewsSymbol(h);
  m_handles.clear();
  m_days.clear();
  if (m_nRef != 0 || bForce) {
    Log()(GOXLOG_INFO).Write("CgoxNewsProviderInfo::Release call HalpRemoveNews %s", m_record.szID);
    HalpRemoveNews(m_record.szID);
  }
}

// Starts the provider afresh: old data out, news added, days read, then a handle and the headlines
// for each day. A day without a handle stays in the list, with no headlines loaded. FALSE means
// the arguments were null or the days could not be read.
BOOL CgoxNewsProviderInfo::Setup(const NEWS_PROVIDER* record, CNewsStore* store) {
  if (!record || !store) {
    Release(FALSE);
    return FALSE;
  }
  const NEWS_PROVIDER copy = *record;  // the record may be this object's own
  Release(FALSE);
  Log()(GOXLOG_INFO).Write("CgoxNewsProviderInfo::Setup call HalpAddNews %.4s", copy.szID);
  HalpAddNews(copy.szID);
  m_record = copy;
  m_record.szID[sizeof m_record.szID - 1] = 0;
  m_record.szName[sizeof m_record.szName - 1] = 0;
  m_store = store;
  NEWS_SYMBOL_INFO* days = nullptr;
  int n = 0;
  if (!HalpGetNewsSymbolInfos(m_record.szID, &days, &n) || n < 0) {
    delete[] days;
    Release(FALSE);
    return FALSE;
  }
  m_days.assign(days, days + (days ? n : 0));
  delete[] days;
  // m_handles runs parallel to m_days, so one index serves both; null marks a day without a
  // handle.
  m_handles.assign(m_days.size(), nullptr);
  for (size_t i = 0; i < m_days.size(); ++i) {
    NEWS_SYMBOL_INFO& day = m_days[i];
    day.szID[sizeof day.szID - 1] = 0;
    day.szDay[sizeof day.szDay - 1] = 0;
    HNEWSSYMBOL h = HalpGetNewsSymbol(day.szID, day.szDay);
    if (!h) continue;
    m_handles[i] = h;
    // The day's nSerial is taken as its highest serial, so this asks for serials 1 to nSerial.
    if (day.nSerial > 0) LoadHeadlines(static_cast<int>(i), 1, day.nSerial);
  }
  return TRUE;
}

void CgoxNewsProviderInfo::AddNews() {
  Log()(GOXLOG_INFO).Write("CgoxNewsProviderInfo::AddNews Start RefCount = %d", m_nRef);
  // Only the step from 0 to 1 reaches Halp, and in RemoveNews only the step from 1 to 0. Three
  // calls of each make one HalpAddNews and one HalpRemoveNews.
  if (++m_nRef == 1) {
    HalpAddNews(m_record.szID);
    Log()(GOXLOG_INFO).Write("CgoxNewsProviderInfo::AddNews call HalpAddNews");
  }
}

void CgoxNewsProviderInfo::RemoveNews() {
  Log()(GOXLOG_INFO).Write("CgoxNewsProviderInfo::RemoveNews Start RefCount = %d", m_nRef);
  // A surplus call is ignored, which keeps the count from going negative.
  if (m_nRef == 0) return;
  if (--m_nRef == 0) {
    HalpRemoveNews(m_record.szID);
    Log()(GOXLOG_INFO).Write("CgoxNewsProviderInfo::RemoveNews call HalpRemoveNews");
  }
}

NEWS_SYMBOL_INFO* CgoxNewsProviderInfo::GetSymbolInfo(int i) {
  return i >= 0 && i < GetSymbolInfoCount() ? &m_days[static_cast<size_t>(i)] : nullptr;
}

int CgoxNewsProviderInfo::FindSymbolInfo(const char* dayCode) const {
  if (!dayCode) return -1;
  for (size_t i = 0; i < m_days.size(); ++i)
    if (std::strncmp(m_days[i].szDay, dayCode, sizeof m_days[i].szDay) == 0) return static_cast<int>(i);
  // -1 can go straight into GetSymbolHandle, which returns null for it.
  return -1;
}

HNEWSSYMBOL CgoxNewsProviderInfo::GetSymbolHandle(int i) const {
  return i >= 0 && i < GetSymbolInfoCount() ? m_handles[static_cast<size_t>(i)] : nullptr;
}

// Fetches count headlines of one day from serial first on and puts the usable ones into the store.
// TRUE means the request was made, even if no headline came back.
BOOL CgoxNewsProviderInfo::LoadHeadlines(int day, int first, int count) {
  NEWS_SYMBOL_INFO* info = GetSymbolInfo(day);
  HNEWSSYMBOL h = GetSymbolHandle(day);
  if (!m_store || !info || !h || count <= 0) return FALSE;
  // Serials are 16-bit: a notice that reaches past them asks for nothing that can exist.
  if (first < 1) {
    // Cuts off the part below serial 1. With first -1 and count 5 the serials are -1 to 3; count
    // becomes 3 and first 1.
    count -= 1 - first;
    first = 1;
  }
  // Keeps the last serial at 32767 or below: first 32760 with count 20 leaves 8. This also lets
  // last fit into int16_t further down.
  count = std::min(count, 32767 - first + 1);
  if (count <= 0) return FALSE;
  NEWS_HEADER* buf = new (std::nothrow) NEWS_HEADER[static_cast<size_t>(count)];
  if (!buf) return FALSE;
  // Records that are not filled keep null buffer pointers, so FreeBuffers can run on them.
  std::memset(buf, 0, sizeof(NEWS_HEADER) * static_cast<size_t>(count));
  int n = HalpGetNewsHeadline(h, buf, first, count, Edition());
  // Confines the reported number to the buffer, so a negative or too large result cannot lead the
  // loops astray.
  n = std::clamp(n, 0, count);
  for (int k = 0; k < n; ++k) {
    NEWS_HEADER& hd = buf[k];
    hd.szID[sizeof hd.szID - 1] = 0;
    hd.szDate[sizeof hd.szDate - 1] = 0;
    hd.szTime[sizeof hd.szTime - 1] = 0;
    hd.szTitle[sizeof hd.szTitle - 1] = 0;
    const time_t t = ParseNewsTime(hd.szDate, hd.szTime);
    // A headline without a usable date or title is not stored; its buffers are freed in the loop
    // at the end.
    if (t == 0) continue;
    CString key;
    key.Format("%s,%s,%d", hd.szID, hd.szDate, static_cast<int>(hd.nSerial));
    if (key.IsEmpty() || hd.szTitle[0] == 0) continue;
    m_store->Insert(info->nMark, t, key, &hd);
  }
  const int last = first + count - 1;
  // The day's highest serial only grows. It follows the range asked for, not the number of
  // headlines received.
  if (last > info->nSerial) info->nSerial = static_cast<int16_t>(last);
  // Frees what Insert did not take; records it took were zeroed and have nothing left to free.
  for (int k = 0; k < n; ++k) FreeBuffers(buf[k]);
  delete[] buf;
  return TRUE;
}

// ---- CNewsSourceList ----

CNewsSourceList::~CNewsSourceList() { Clear(); }

// The list deletes itself, so it must have been created with new and must not be used afterwards.
void CNewsSourceList::Release() { delete this; }

int CNewsSourceList::GetProviderCount() const { return m_providers ? m_nProviders : 0; }

BOOL CNewsSourceList::GetProvider(int i, NEWS_PROVIDER* out) const {
  if (!out || i < 0 || i >= GetProviderCount()) return FALSE;
  *out = m_providers[i];
  return TRUE;
}

BOOL CNewsSourceList::IsProviderChecked(int i) const {
  return i >= 0 && i < GetProviderCount() ? m_providerMarks[static_cast<size_t>(i)] : 0;
}

void CNewsSourceList::SetProviderChecked(int i, BOOL b) {
  if (i >= 0 && i < GetProviderCount()) m_providerMarks[static_cast<size_t>(i)] = b ? 1 : 0;
}

int CNewsSourceList::GetCategoryCount() const { return m_categories ? m_nCategories : 0; }

BOOL CNewsSourceList::GetCategory(int i, NEWS_CATEGORY* out) const {
  if (!out || i < 0 || i >= GetCategoryCount()) return FALSE;
  *out = m_categories[i];
  return TRUE;
}

BOOL CNewsSourceList::IsCategoryChecked(int i) const {
  return i >= 0 && i < GetCategoryCount() ? m_categoryMarks[static_cast<size_t>(i)] : 0;
}

void CNewsSourceList::SetCategoryChecked(int i, BOOL b) {
  if (i >= 0 && i < GetCategoryCount()) m_categoryMarks[static_cast<size_t>(i)] = b ? 1 : 0;
}

// Takes ownership of both arrays, which must come from new[] since Clear uses delete[]. All marks
// start unchecked, and a null array or a negative count is treated as an empty list.
void CNewsSourceList::Assign(NEWS_PROVIDER* providers, int nProviders, NEWS_CATEGORY* categories, int nCategories) {
  Clear();
  m_providers = providers;
  m_nProviders = providers ? std::max(nProviders, 0) : 0;
  m_categories = categories;
  m_nCategories = categories ? std::max(nCategories, 0) : 0;
  m_providerMarks.assign(static_cast<size_t>(m_nProviders), 0);
  m_categoryMarks.assign(static_cast<size_t>(m_nCategories), 0);
}

void CNewsSourceList::Clear() {
  delete[] m_providers;
  delete[] m_categories;
  m_providers = nullptr;
  m_categories = nullptr;
  m_nProviders = m_nCategories = 0;
  m_providerMarks.clear();
  m_categoryMarks.clear();
  // The filter flags go too, so a list filled again by Assign starts with no filter on.
  m_bFilterProvider = m_bFilterCategory = m_bFilterMarked = m_bFilterSymbol = m_bFilterDate = 0;
}

// ---- CNewsCage ----

IMPLEMENT_DYNCREATE(CNewsCage, CObject)

CNewsCage::CNewsCage() = default;

CNewsCage::~CNewsCage() {
  // Provider destructors remove their headlines from m_store, so they have to run while the store
  // still exists.
  RemoveProviders(nullptr);
  FreeCategories();
  m_store.RemoveAll();
}

void CNewsCage::SetEditionIdentity(const CString& edition) { Edition() = edition; }
const CString& CNewsCage::GetEditionIdentity() { return Edition(); }

// When the request fails or yields no records, the categories loaded earlier stay.
void CNewsCage::LoadCategories() {
  NEWS_CATEGORY* records = nullptr;
  int n = 0;
  if (!HalpGetNewsCategoryInfos(&records, &n) || !records || n < 0) {
    delete[] records;
    return;
  }
  m_categories.assign(records, records + n);
  delete[] records;
  for (NEWS_CATEGORY& c : m_categories) {
    c.szParent[sizeof c.szParent - 1] = 0;
    c.szID[sizeof c.szID - 1] = 0;
    c.szName[sizeof c.szName - 1] = 0;
  }
}

void CNewsCage::FreeCategories() { m_categories.clear(); }

BOOL CNewsCage::GetCategory(int i, NEWS_CATEGORY* out) const {
  if (!out || i < 0 || i >= GetCategoryCount()) return FALSE;
  *out = m_categories[static_cast<size_t>(i)];
  return TRUE;
}

// Rebuilds one provider if id is given and the rest of the list is unchanged, otherwise all of
// them. A failed or empty answer leaves the present providers untouched.
void CNewsCage::ReloadProviders(const char* id) {
  NEWS_PROVIDER* records = nullptr;
  int n = 0;
  if (!HalpGetNewsProviderInfos(&records, &n) || !records || n <= 0) {
    delete[] records;
    return;
  }
  for (int i = 0; i < n; ++i) {
    records[i].szID[sizeof records[i].szID - 1] = 0;
    records[i].szName[sizeof records[i].szName - 1] = 0;
  }
  // A partial reload needs the same number of providers, with the same codes in the same places
  // and no empty slot. Anything else turns into a full one, because slot i has to match
  // records[i].
  bool full = !id || m_providers.size() != static_cast<size_t>(n);
  for (size_t i = 0; !full && i < m_providers.size(); ++i)
    full = !m_providers[i] || !SameId(m_providers[i]->GetRecord()->szID, records[i].szID);
  if (full) id = nullptr;
  RemoveProviders(id);
  if (full) m_providers.resize(static_cast<size_t>(n));
  // A provider that cannot be set up leaves its slot empty; the others are still set up.
  for (size_t i = 0; i < m_providers.size(); ++i) {
    // After a partial reload only the slot just emptied is set up again; the others keep their
    // days and headlines.
    if (m_providers[i]) continue;
    auto p = std::make_unique<CgoxNewsProviderInfo>();
    if (p->Setup(&records[i], &m_store)) m_providers[i] = std::move(p);
  }
  delete[] records;
}

// A null id clears the providers and the store. With an id the slot is emptied but not erased, so
// the others keep their positions; the provider's destructor takes its headlines out of the store.
void CNewsCage::RemoveProviders(const char* id) {
  if (!id) {
    m_providers.clear();
    m_store.RemoveAll();
    return;
  }
  for (auto& p : m_providers)
    if (p && SameId(p->GetRecord()->szID, id)) p.reset();
}

// An index whose slot is empty also gives FALSE, so a loop over the providers must expect gaps.
BOOL CNewsCage::GetProviderAt(int i, CgoxNewsProviderInfo** out) const {
  if (!out || i < 0 || i >= GetProviderCount() || !m_providers[static_cast<size_t>(i)]) return FALSE;
  *out = m_providers[static_cast<size_t>(i)].get();
  return TRUE;
}

BOOL CNewsCage::GetProviderRecord(int i, NEWS_PROVIDER* out) const {
  CgoxNewsProviderInfo* p = nullptr;
  if (!out || !GetProviderAt(i, &p)) return FALSE;
  *out = *p->GetRecord();
  return TRUE;
}

CgoxNewsProviderInfo* CNewsCage::FindProvider(const char* id) const {
  if (!id || !*id) return nullptr;
  for (const auto& p : m_providers)
    if (p && SameId(p->GetRecord()->szID, id)) return p.get();
  return nullptr;
}

// A null or empty id means every provider; an unknown id does nothing.
void CNewsCage::AddNews(const char* id) {
  if (id && *id) {
    if (CgoxNewsProviderInfo* p = FindProvider(id)) p->AddNews();
    return;
  }
  for (auto& p : m_providers)
    if (p) p->AddNews();
}

void CNewsCage::RemoveNews(const char* id) {
  if (id && *id) {
    if (CgoxNewsProviderInfo* p = FindProvider(id)) p->RemoveNews();
    return;
  }
  for (auto& p : m_providers)
    if (p) p->RemoveNews();
}

// Copies providers and categories into out, which then owns the copies. If memory runs out, out is
// left as it was.
BOOL CNewsCage::FillSourceList(CNewsSourceList* out) const {
  if (!out) return FALSE;
  std::vector<NEWS_PROVIDER> all;
  for (const auto& p : m_providers)
    if (p) all.push_back(*p->GetRecord());
  unsigned char* rights = nullptr;
  int nRights = 0;
  std::vector<NEWS_PROVIDER> allowed;
  constexpr size_t kRightSize = 412;
  if (VornGetLoginInfoAuth(1, &rights, &nRights) && rights && nRights > 0) {
    for (const NEWS_PROVIDER& rec : all) {
      for (int r = 0; r < nRights; ++r) {
        // The rights come as raw records of 412 bytes, with the name in the first 84 and a 32-bit
        // enable value right behind. Copying the fields out avoids unaligned reads and guarantees
        // a terminated name.
        const unsigned char* right = rights + static_cast<size_t>(r) * kRightSize;
        char name[84];
        std::memcpy(name, right, sizeof name);
        name[sizeof name - 1] = 0;
        int32_t enable = 0;
        std::memcpy(&enable, right + 84, sizeof enable);
        if (enable != 0 && strcasecmp(name, rec.szID) == 0) {
          allowed.push_back(rec);
          // One matching right is enough; going on could add the provider twice.
          break;
        }
      }
    }
  }
  delete[] rights;
  // The rights narrow the list only when they match some but not all providers. With 5 providers,
  // 2 matches keep those 2, while 0 matches, as after a failed call, keep all 5.
  const std::vector<NEWS_PROVIDER>& keep = !allowed.empty() && allowed.size() < all.size() ? allowed : all;
  NEWS_PROVIDER* providers = new (std::nothrow) NEWS_PROVIDER[keep.size() ? keep.size() : 1];
  NEWS_CATEGORY* categories = new (std::nothrow) NEWS_CATEGORY[m_categories.size() ? m_categories.size() : 1];
  if (!providers || !categories) {
    delete[] providers;
    delete[] categories;
    return FALSE;
  }
  std::copy(keep.begin(), keep.end(), providers);
  std::copy(m_categories.begin(), m_categories.end(), categories);
  out->Assign(providers, static_cast<int>(keep.size()), categories, GetCategoryCount());
  return TRUE;
}

BOOL CNewsCage::GetNewsDetail(const NEWS_HEADER* header, char** text, int* length) const {
  if (!header || !text || !length) return FALSE;
  // The codes are copied so they can be terminated without changing the caller's header.
  char id[sizeof header->szID];
  char date[sizeof header->szDate];
  std::memcpy(id, header->szID, sizeof id);
  std::memcpy(date, header->szDate, sizeof date);
  id[sizeof id - 1] = 0;
  date[sizeof date - 1] = 0;
  CgoxNewsProviderInfo* p = FindProvider(id);
  if (!p) return FALSE;
  const int day = p->FindSymbolInfo(date);
  HNEWSSYMBOL h = p->GetSymbolHandle(day);
  if (day < 0 || !h) return FALSE;
  return HalpGetNewsDetail(h, header->nSerial, text, length, Edition()) ? TRUE : FALSE;
}

// Returns the store index of a headline or -1. The index is good only until the store changes.
int CNewsCage::FindHeadline(const char* providerId, const char* date, int serial) const {
  if (!providerId) return -1;
  const int target = DayNumber(ParseNewsTime(date, "000000"));
  for (int i = 0; i < m_store.GetCount(); ++i) {
    const CNewsHeadlineItem* x = m_store.GetAt(i);
    const int day = DayNumber(x->m_tTime);
    // The store runs from newest to oldest, so later days are passed over and the first earlier
    // day ends the search.
    if (day > target) continue;
    if (day < target) return -1;
    if (SameId(x->m_header.szID, providerId) && x->m_header.nSerial == serial) return i;
  }
  return -1;
}

// Takes both days from one provider: the one with the newest last day and, on a tie, the later
// first day. If A covers days 10 to 20 and B 12 to 21, B is chosen and the first day is 12,
// although A starts earlier.
BOOL CNewsCage::NewsDay(BOOL last, CString* out) const {
  if (!out) return FALSE;
  out->Empty();
  int bestHigh = 0, bestLow = 0;
  bool any = false;
  for (const auto& p : m_providers) {
    if (!p || p->GetSymbolInfoCount() == 0) continue;
    int low = 0, high = 0;
    for (int i = 0; i < p->GetSymbolInfoCount(); ++i) {
      // As yyyymmdd numbers, days compare in calendar order.
      const int v = std::atoi(p->GetSymbolInfo(i)->szDay);
      if (i == 0 || v < low) low = v;
      if (i == 0 || v > high) high = v;
    }
    if (!any || high > bestHigh || (high == bestHigh && low > bestLow)) {
      bestHigh = high;
      bestLow = low;
      any = true;
    }
  }
  const int v = last ? bestHigh : bestLow;
  if (!any || v == 0) return FALSE;
  out->Format("%08d", v);
  return TRUE;
}

BOOL CNewsCage::GetLastNewsDay(CString* out) const { return NewsDay(TRUE, out); }
BOOL CNewsCage::GetFirstNewsDay(CString* out) const { return NewsDay(FALSE, out); }

// Returns TRUE for a notice it acted on and FALSE for an unknown kind or missing data that the
// kind needs.
BOOL CNewsCage::OnNotify(int kind, const void* data) {
  const char* id = static_cast<const char*>(data);
  switch (kind) {
    case kSymbolTableNotice:
      ReloadProviders(nullptr);
      return TRUE;
    case HALPS_NEWSPROVIDERS: {
      char code[sizeof(NEWS_PROVIDER::szID)];
      ReloadProviders(id ? CodeOf(id, code) : nullptr);
      return TRUE;
    }
    case HALPS_NEWSPROVIDER: {
      if (!id) return FALSE;
      char code[sizeof(NEWS_PROVIDER::szID)];
      CodeOf(id, code);
      CgoxNewsProviderInfo* p = FindProvider(code);
      // Setup receives the provider's own record and copies it before releasing. If it fails or
      // the provider is unknown, the full reload replaces all provider objects, so p must not be
      // used after it.
      if (!p || !p->Setup(p->GetRecord(), &m_store)) ReloadProviders(nullptr);
      return TRUE;
    }
    case HALPS_NEWSHEADLINE:
    case HALPS_NEWSHEADLINES: {
      if (!data) return FALSE;
      NEWS_NOTICE notice;
      // The data must be at least as large as NEWS_NOTICE. It is copied so that its codes can be
      // terminated.
      std::memcpy(&notice, data, sizeof notice);
      notice.szID[sizeof notice.szID - 1] = 0;
      notice.szDay[sizeof notice.szDay - 1] = 0;
      CgoxNewsProviderInfo* p = FindProvider(notice.szID);
      if (!p) {
        // The full reload also loads the headlines of each provider, so the notice needs no
        // further work.
        ReloadProviders(nullptr);
        return TRUE;
      }
      const int day = p->FindSymbolInfo(notice.szDay);
      // A notice of a single headline counts as 1 whatever its nCount says. A day the provider
      // does not list is ignored.
      if (day >= 0) p->LoadHeadlines(day, notice.nFirst, kind == HALPS_NEWSHEADLINE ? 1 : notice.nCount);
      return TRUE;
    }
    case HALPS_NEWSCATEGORIES:
      LoadCategories();
      return TRUE;
    default:
      return FALSE;
  }
}
