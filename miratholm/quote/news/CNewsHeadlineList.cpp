/*
 * Builds and keeps a window's own list of headlines, newest first, copied from the cage's store. A
 * query empties the list and walks the store from its newest entry, while a notice merges a single
 * headline into what is already there. Both run the same filter and date tests on the stored item,
 * build its code texts and only then copy it. The code filters search by halves, so the symbol and
 * category arrays handed in must be sorted with NewsSortCodes first. Without a cage, queries,
 * inserts and text requests fail.
 */
#include "miratholm/quote/news/CNewsHeadlineList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "clientlibs/HalpProxy/HalpNews.h"

namespace {

NewsRelationLookup& Relations() {
  static NewsRelationLookup lookup;
  return lookup;
}

// The length is bounded because a field that fills its array may have no terminating null.
CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }

// The header's related codes, each trimmed; entries that begin with a blank are skipped.
std::vector<CString> Codes(const NEWS_HEADER& h) {
  std::vector<CString> out;
  // A window's copy keeps nCodes but has a null pCodes, so the count alone does not prove there
  // are codes. Filters and code texts therefore need the stored item.
  if (!h.pCodes || h.nCodes <= 0) return out;
  for (int i = 0; i < h.nCodes; ++i) {
    const char* e = h.pCodes + static_cast<size_t>(i) * NEWS_CODE_LENGTH;
    if (e[0] == ' ') continue;
    CString code = Field(e, NEWS_CODE_LENGTH);
    code.Trim();
    if (!code.IsEmpty()) out.push_back(code);
  }
  return out;
}

// Binary search in strcmp order; an unsorted array can miss a code it contains. In "01", "05",
// "2330.TW" the code "05" is hit at once at mid = 1. An empty array starts with hi = -1 and skips
// the loop. A null array holds nothing.
bool Holds(const CStringArray* sorted, const CString& code) {
  if (!sorted) return false;
  INT_PTR lo = 0, hi = sorted->GetSize() - 1;
  while (lo <= hi) {
    const INT_PTR mid = (lo + hi) / 2;
    const int c = std::strcmp(static_cast<LPCSTR>(sorted->GetAt(mid)), code);
    if (c == 0) return true;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return false;
}

bool AnyIn(const std::vector<CString>& codes, const CStringArray* sorted) {
  for (const CString& c : codes)
    if (Holds(sorted, c)) return true;
  return false;
}

// Time, then provider id, then serial: > 0 when a sorts before b (is newer).
int Order(const CNewsHeadlineItem& a, const CNewsHeadlineItem& b) {
  // Must stay the same order as the store's, since InsertNew places a headline among entries that
  // Query took over in store order.
  if (a.m_tTime != b.m_tTime) return a.m_tTime > b.m_tTime ? 1 : -1;
  const int c = std::strncmp(a.m_header.szID, b.m_header.szID, sizeof a.m_header.szID);
  if (c != 0) return c > 0 ? 1 : -1;
  if (a.m_header.nSerial != b.m_header.nSerial) return a.m_header.nSerial > b.m_header.nSerial ? 1 : -1;
  return 0;
}

// Compares whole entries between commas, so "2330" is not taken for "2330.TW". With text "01,05"
// and code "05", the first pass compares "01", the second starts at 3, finds no comma, takes the
// end 5 and matches. Without this test a stored item's text would grow with each query.
void AddOnce(CString& text, const CString& code) {
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    if (text.Mid(start, comma - start) == code && !text.IsEmpty()) return;
    start = comma + 1;
  }
  if (!text.IsEmpty()) text += ",";
  text += code;
}

}  // namespace

void SetNewsRelationLookup(NewsRelationLookup lookup) { Relations() = std::move(lookup); }

void NewsSortCodes(CStringArray& codes) {
  std::vector<CString> v;
  for (INT_PTR i = 0; i < codes.GetSize(); ++i) v.push_back(codes[i]);
  // The comparison has to match the one in Holds. Duplicates stay in the array.
  std::sort(v.begin(), v.end(), [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
  codes.RemoveAll();
  for (const CString& s : v) codes.Add(s);
}

BOOL NewsPassesFilter(const CNewsHeadlineItem& item, const CNewsSourceList* filter, const CStringArray* symbols,
                      const CStringArray* categoryCodes) {
  if (!filter) return TRUE;
  if (filter->GetFilterMarked() && item.m_nMark == 0) return FALSE;
  if (filter->GetFilterProvider()) {
    // With the provider switch on and no provider checked, no headline passes.
    bool found = false;
    NEWS_PROVIDER p;
    for (int i = 0; i < filter->GetProviderCount() && !found; ++i)
      found = filter->IsProviderChecked(i) && filter->GetProvider(i, &p) &&
              std::strncmp(p.szID, item.m_header.szID, sizeof p.szID) == 0;
    if (!found) return FALSE;
  }
  const std::vector<CString> codes = Codes(item.m_header);
  // One shared code is enough for each switch, but both switches must be met when both are on. A
  // null array rejects every headline here.
  if (filter->GetFilterCategory() && !AnyIn(codes, categoryCodes)) return FALSE;
  if (filter->GetFilterSymbol() && !AnyIn(codes, symbols)) return FALSE;
  return TRUE;
}

BOOL NewsPassesDateRange(const CNewsHeadlineItem& item, const CNewsSourceList* filter, const CString& from,
                         const CString& to) {
  if (!filter || !filter->GetFilterDate() || from.IsEmpty() || to.IsEmpty()) return TRUE;
  const CString date = Field(item.m_header.szDate, sizeof item.m_header.szDate);
  // Dates written yyyymmdd sort as text in calendar order, and both ends count: 20240603 to
  // 20240604 lets 20240604 through and stops 20240605.
  return std::strcmp(from, date) <= 0 && std::strcmp(date, to) <= 0;
}

// The serial takes no part here, unlike in IsSameNews, which goes by provider, day and serial.
BOOL NewsIsSameHeader(const NEWS_HEADER& a, const NEWS_HEADER& b) {
  return std::strncmp(a.szID, b.szID, sizeof a.szID) == 0 && std::strncmp(a.szDate, b.szDate, sizeof a.szDate) == 0 &&
         std::strncmp(a.szTime, b.szTime, sizeof a.szTime) == 0 &&
         std::strncmp(a.szTitle, b.szTitle, sizeof a.szTitle) == 0;
}

// Without the symbol switch every code goes to its text (a code with "." is a symbol). With it
// the codes before the first watched one are added and that one and the later ones are not: a
// later call without the switch adds them.
void NewsBuildCodeText(const CStringArray* symbols, const CNewsSourceList* filter, CNewsHeadlineItem& item) {
  // The texts are written to the item passed in, which for Query and InsertNew is the store's own
  // and so is shared by the windows. With codes "05", "2330.TW" and 2330.TW watched, "05" goes to
  // the categories and the loop ends there.
  const bool bySymbol = filter && filter->GetFilterSymbol();
  for (const CString& code : Codes(item.m_header)) {
    if (bySymbol && Holds(symbols, code)) break;
    AddOnce(code.Find('.') >= 0 ? item.m_strSymbols : item.m_strCategories, code);
  }
}

CNewsHeadlineList::~CNewsHeadlineList() { Clear(); }

// The object deletes itself, so it must come from new and must not be touched after this call.
void CNewsHeadlineList::Release() {
  Clear();
  delete this;
}

BOOL CNewsHeadlineList::SetCage(CNewsCage* cage) {
  Clear();
  m_cage = cage;
  return TRUE;
}

BOOL CNewsHeadlineList::Query(const CNewsSourceList* filter, const CStringArray* symbols,
                              const CStringArray* categoryCodes, const CString& from, const CString& to, int maxCount) {
  Clear();
  if (!m_cage) return FALSE;
  const int n = m_cage->GetHeadlineCount();
  // A negative limit means no limit, while 0 leaves the list empty. As the store runs newest
  // first, a limit keeps the newest matches.
  if (maxCount < 0) maxCount = n;
  for (int i = 0; i < n && static_cast<int>(m_items.size()) < maxCount; ++i) {
    CNewsHeadlineItem* stored = m_cage->GetHeadline(i);
    if (!stored) continue;
    if (filter && (!NewsPassesFilter(*stored, filter, symbols, categoryCodes) ||
                   !NewsPassesDateRange(*stored, filter, from, to)))
      continue;
    // Has to come before the copy, which has no code buffer to build the texts from.
    NewsBuildCodeText(symbols, filter, *stored);
    auto copy = std::make_unique<CNewsHeadlineItem>(*stored);
    // Shading follows this list's rows, because the store's stripes no longer alternate once
    // headlines are filtered out.
    copy->m_bStripe = m_items.empty() ? 1 : !m_items.back()->m_bStripe;
    m_items.push_back(std::move(copy));
  }
  return TRUE;
}

int CNewsHeadlineList::InsertNew(const NEWS_NOTICE* notice, const CNewsSourceList* filter, const CStringArray* symbols,
                                 const CStringArray* categoryCodes, const CString& from, const CString& to,
                                 int maxCount) {
  if (!m_cage || !notice) return 0;
  // The extra byte ends an id or day that fills its whole field.
  char id[sizeof notice->szID + 1] = {0}, day[sizeof notice->szDay + 1] = {0};
  std::memcpy(id, notice->szID, sizeof notice->szID);
  std::memcpy(day, notice->szDay, sizeof notice->szDay);
  // The cage must have taken the notice already, or the headline is not found. Only the serial
  // nFirst is looked up, whatever count the notice gives.
  const int i = m_cage->FindHeadline(id, day, notice->nFirst);
  CNewsHeadlineItem* stored = i < 0 ? nullptr : m_cage->GetHeadline(i);
  if (!stored) return 0;
  if (filter && (!NewsPassesFilter(*stored, filter, symbols, categoryCodes) ||
                 !NewsPassesDateRange(*stored, filter, from, to)))
    return 0;
  NewsBuildCodeText(symbols, filter, *stored);
  auto copy = std::make_unique<CNewsHeadlineItem>(*stored);
  size_t b = 0;
  for (; b < m_items.size(); ++b) {
    const int c = Order(*copy, *m_items[b]);
    // Same time, provider and serial: the headline is already listed, and its entry stays as it
    // is.
    if (c == 0) return 0;
    if (c > 0) break;
  }
  // Takes the opposite stripe of the entry it pushes down, so no existing row changes colour.
  // Inserting at 1 into stripes 1, 0, 1 gives 1, 1, 0, 1.
  if (b < m_items.size())
    copy->m_bStripe = !m_items[b]->m_bStripe;
  else
    copy->m_bStripe = m_items.empty() ? 1 : !m_items.back()->m_bStripe;
  m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(b), std::move(copy));
  if (maxCount >= 0)
    while (static_cast<int>(m_items.size()) > maxCount) m_items.pop_back();
  return 1;
}

BOOL CNewsHeadlineList::GetCheckedCategoryCodes(const CNewsSourceList* src, CStringArray* out) {
  if (!src || !out) return FALSE;
  NEWS_CATEGORY c;
  for (int i = 0; i < src->GetCategoryCount(); ++i) {
    if (!src->IsCategoryChecked(i) || !src->GetCategory(i, &c)) continue;
    CString code = Field(c.szID, sizeof c.szID);
    // Codes from headlines are trimmed, so an id still padded with blanks would never match.
    code.TrimRight();
    out->Add(code);
  }
  NewsSortCodes(*out);
  return TRUE;
}

BOOL CNewsHeadlineList::AddSymbolRelations(const CString& symbol, CStringArray* out) {
  if (!out) return FALSE;
  // Earlier contents are lost, and the result is not sorted; CollectSymbols sorts it before it can
  // serve as a filter.
  out->RemoveAll();
  if (Relations()) Relations()(symbol, out);
  out->Add(symbol);
  return TRUE;
}

BOOL CNewsHeadlineList::GetHeader(int i, NEWS_HEADER* out) const {
  CNewsHeadlineItem* item = GetItem(i);
  if (!item || !out) return FALSE;
  *out = item->m_header;
  out->pCodes = nullptr;
  out->pExtra = nullptr;
  return TRUE;
}

int CNewsHeadlineList::FindHeader(const NEWS_HEADER* header) const {
  if (!header) return -1;
  for (size_t i = 0; i < m_items.size(); ++i)
    if (NewsIsSameHeader(m_items[i]->m_header, *header)) return static_cast<int>(i);
  return -1;
}

BOOL CNewsHeadlineList::IsSameNews(int i, const NEWS_NOTICE* notice) const {
  CNewsHeadlineItem* item = GetItem(i);
  if (!item || !notice) return FALSE;
  return std::strncmp(item->m_header.szID, notice->szID, sizeof notice->szID) == 0 &&
         std::strncmp(item->m_header.szDate, notice->szDay, sizeof notice->szDay) == 0 &&
         item->m_header.nSerial == notice->nFirst;
}

void CNewsHeadlineList::RequestUpdate(const CStringArray* symbols) {
  // A null array sends one request with an empty symbol, but an empty array sends none. The list
  // is cleared either way and stays empty until Query or InsertNew fills it.
  if (symbols)
    for (INT_PTR i = 0; i < symbols->GetSize(); ++i) HalpUpdateNews(symbols->GetAt(i));
  else
    HalpUpdateNews("");
  Clear();
}

// The list keeps ownership, so the pointer must not be held across a call that clears or trims the
// list.
CNewsHeadlineItem* CNewsHeadlineList::GetItem(int i) const {
  return i >= 0 && i < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(i)].get() : nullptr;
}

BOOL CNewsHeadlineList::GetDetail(int i, char** text, int* length) const {
  CNewsHeadlineItem* item = GetItem(i);
  if (!m_cage || !item) return FALSE;
  return m_cage->GetNewsDetail(&item->m_header, text, length);
}

BOOL CNewsHeadlineList::CollectSymbols(const std::vector<CString>& watched, CStringArray* out) {
  if (!out) return FALSE;
  for (const CString& s : watched) {
    // A separate array for each symbol is needed because AddSymbolRelations empties its output;
    // passing out itself would keep only the last symbol's relations.
    CStringArray related;
    if (AddSymbolRelations(s, &related)) out->Append(related);
  }
  NewsSortCodes(*out);
  return TRUE;
}
