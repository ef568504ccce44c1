/*
 * Keeps the rows of one symbol list in step with the list manager and the quote library. Load
 * resolves an id to a kind of list and fills m_rows with symbols and m_sections with header
 * titles; the text tables then map a symbol or name to row indices for lookups and notices.
 * RefreshQuotes gives rows their keys and quote data, while change notices drop keys so that they
 * are built again. The group and basket lists replace the source of the rows, and the last class
 * wraps a list behind a lock. Rows own their keys, and m_lock guards just the symbol set.
 */
#include "miratholm/quote/CStockList.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRelation.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/quote/CStockMgr.h"

namespace {

// A fixed text field: up to n bytes, ended by a zero or the field's end, trailing blanks off.
std::string_view FieldView(const char* p, size_t n) {
  size_t len = 0;
  while (len < n && p[len]) ++len;
  while (len > 0 && p[len - 1] == ' ') --len;
  // The view points into the caller's buffer, so it must not outlive the record it was read from;
  // FieldText makes the copy for anything kept longer.
  return std::string_view(p, len);
}

std::string FieldText(const char* p, size_t n) { return std::string(FieldView(p, n)); }

// Reads at most 19 characters, so a row symbol and its ending zero fit the 20-byte buffers used
// below.
std::string RowSymbol(const SymbolInfo& info) { return FieldText(info.szSymbol, 19); }

// Cuts text that is too long and ends it with a zero in every case: with cb 20, a text of 25
// characters leaves 19 and the zero. cb must be at least 1, since cb - 1 is unsigned.
void CopyText(char* dest, size_t cb, const std::string& s) {
  size_t n = std::min(cb - 1, s.size());
  std::memcpy(dest, s.data(), n);
  dest[n] = 0;
}

// The id text of a list info record (its first 36 bytes).
std::string InfoID(const GoxSymbolListInfo& info) { return FieldText(info.szID, 36); }
std::string InfoName(const GoxSymbolListInfo& info) { return FieldText(info.szName, 64); }

// The title of a header entry: the text with one ':' removed (first or last).
CString HeaderTitle(const std::string& text, bool last) {
  // Just one colon goes: ":A:B" gives "A:B" when the first is removed and ":AB" when the last is.
  // With a single colon both ways give the same title.
  std::string t = text;
  size_t p = last ? t.rfind(':') : t.find(':');
  if (p != std::string::npos) t.erase(p, 1);
  return CString(t.c_str());
}

// The size test comes first because std::equal takes its length from a alone and would otherwise
// read past a shorter b. The casts keep bytes above 127 within the range tolower accepts.
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The result can still be null when neither manager exists, so callers test it before use.
IStockMgr* OwnerOr(CStockMgr* owner) { return owner ? static_cast<IStockMgr*>(owner) : g_pStockMgr; }

LPCSTR EditionOf(CStockMgr* owner) { return owner ? owner->GetEditionTag().GetString() : ""; }

}  // namespace

// Text fields are compared by content, not by raw bytes, so a name padded with blanks equals the
// same name ended by a zero. A plain memory compare would report such records as changed.
BOOL SymbolInfoDiffers(const SymbolInfo& a, const SymbolInfo& b) {
  return a.nExchID != b.nExchID || FieldText(a.szSymbol, 20) != FieldText(b.szSymbol, 20) ||
         FieldText(a.szName, 20) != FieldText(b.szName, 20) ||
         FieldText(a.szLongName, 48) != FieldText(b.szLongName, 48) || a.nCode != b.nCode;
}

// The row owns its key. Code that replaces m_pKey deletes the old one first, and erasing a row
// pointer from m_rows without deleting the row would lose both.
CStockRow::~CStockRow() { delete m_pKey; }

// ---- CStockTable ---------------------------------------------------------------------------------

BOOL CStockTable::Add(LPCSTR szText, int nIndex) {
  if (!szText || !*szText) return FALSE;
  try {
    // One map holds one row per text; a further row of the same text goes to the next table in the
    // chain. "2330.TW" added for rows 2 and 7 puts 2 in the first table and 7 in the second, and
    // adding 2 again changes nothing.
    auto it = m_map.find(szText);
    if (it == m_map.end()) {
      m_map.emplace(szText, nIndex);
      return TRUE;
    }
    if (it->second == nIndex) return TRUE;
    if (!m_next) m_next = std::make_unique<CStockTable>();
    return m_next->Add(szText, nIndex);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
}

// Looks in the first table alone, so it gives the row added first, which is the lowest index when
// the table was filled in row order. On a miss *pIndex keeps its value.
BOOL CStockTable::Lookup(LPCSTR szText, int* pIndex) const {
  if (!szText) return FALSE;
  auto it = m_map.find(std::string_view(szText));
  if (it == m_map.end()) return FALSE;
  if (pIndex) *pIndex = it->second;
  return TRUE;
}

// Appends to pOut without clearing it, in the order the rows were added, so a caller can collect
// the rows of several texts in one vector.
BOOL CStockTable::LookupAll(LPCSTR szText, std::vector<int>* pOut) const {
  if (!pOut || !szText) return FALSE;
  BOOL found = FALSE;
  for (const CStockTable* t = this; t; t = t->m_next.get()) {
    auto it = t->m_map.find(std::string_view(szText));
    if (it != t->m_map.end()) {
      pOut->push_back(it->second);
      found = TRUE;
    }
  }
  return found;
}

BOOL CStockTable::LookupRows(std::string_view text, int* pFirst, std::vector<int>* pOut) const {
  auto it = m_map.find(text);
  // A text reaches a later table only after the first one holds it, so a miss here is a miss for
  // the whole chain.
  if (it == m_map.end()) return FALSE;
  if (pFirst) *pFirst = it->second;
  if (!pOut) return TRUE;
  pOut->push_back(it->second);
  for (const CStockTable* t = m_next.get(); t; t = t->m_next.get()) {
    auto more = t->m_map.find(text);
    if (more != t->m_map.end()) pOut->push_back(more->second);
  }
  return TRUE;
}

void CStockTable::RemoveAll() {
  m_map.clear();
  // Destroying the next table destroys the one after it in turn, so the whole chain goes.
  m_next.reset();
}

// ---- CStockList: life ----------------------------------------------------------------------------

CStockList::CStockList() { std::memset(&m_listInfo, 0, sizeof(m_listInfo)); }

CStockList::~CStockList() {
  // Not through the virtual Clear: a derived part is gone by now.
  CStockList::Clear();
  // The subscription ends here and not in Clear, so a list that is emptied and loaded again keeps
  // its handle, and SetQuoteSubscription then updates it in place.
  if (m_hQuote) HalpRemoveQuote(m_hQuote, 1, 1);
}

// The last holder's call deletes the object, so it must live on the heap and must not be touched
// after 0 comes back. The count is copied to a local first because the member is gone after the
// delete.
int CStockList::Release() {
  int left = --m_nRef;
  if (left <= 0) delete this;
  return left < 0 ? 0 : left;
}

// Deleting a row deletes its key as well. The table goes too because it holds indices into m_rows.
// The ids and m_listInfo stay as they were: Load sets them anew when it succeeds.
void CStockList::Clear() {
  for (CStockRow* r : m_rows) delete r;
  m_rows.clear();
  m_sections.clear();
  m_table.RemoveAll();
  m_lock.LockExclusive();
  m_symbols.clear();
  m_lock.UnlockExclusive();
}

void CStockList::Activate(BOOL) {}

void CStockList::GetName(CString& out) const { out = InfoName(m_listInfo).c_str(); }

// Writers of the set take the lock exclusively and ContainsSymbol takes it shared, so a lookup on
// another thread does not meet a half-made change.
void CStockList::AddToSet(const char* symbol) {
  m_lock.LockExclusive();
  m_symbols.insert(symbol);
  m_lock.UnlockExclusive();
}

// Erases through the iterator, so one call takes out one entry; a symbol that is not there is
// passed over.
void CStockList::RemoveFromSet(const char* symbol) {
  m_lock.LockExclusive();
  auto it = m_symbols.find(symbol);
  if (it != m_symbols.end()) m_symbols.erase(it);
  m_lock.UnlockExclusive();
}

// Puts the row into m_rows and the symbol set but not into m_table, which has to be filled
// separately once the rows stand.
void CStockList::AddRow(const SymbolInfo& info, int32_t tag) {
  auto* row = new CStockRow(info);
  row->m_tag = tag;
  m_rows.push_back(row);
  AddToSet(RowSymbol(info).c_str());
}

// ---- Rows ----------------------------------------------------------------------------------------

const SymbolInfo* CStockList::GetRowInfo(int nIndex) const {
  // The pointer leads into the row itself and is good only until the row is deleted, by an edit, a
  // load or Clear.
  if (nIndex < 0 || nIndex >= GetCount() || !m_rows[nIndex]) return nullptr;
  return &m_rows[nIndex]->m_info;
}

// out needs room for 20 bytes and is left empty when 0 is returned. Stripping cuts at the last
// dot: "2330.TW" gives "2330" and the length 4.
int CStockList::GetSymbolIDAt(int nIndex, char* out, BOOL bStrip) const {
  if (!out) return 0;
  out[0] = 0;
  const SymbolInfo* info = GetRowInfo(nIndex);
  if (!info) return 0;
  std::string s = RowSymbol(*info);
  if (s.empty()) return 0;
  if (bStrip) {
    size_t dot = s.rfind('.');
    if (dot != std::string::npos) s.erase(dot);
  }
  CopyText(out, 20, s);
  return static_cast<int>(s.size());
}

// out is assigned in every case; for a bad index the buffer holds just its ending zero, so out
// becomes empty.
int CStockList::GetSymbolID(int nIndex, CString& out, BOOL bStrip) const {
  char buf[128];
  int n = GetSymbolIDAt(nIndex, buf, bStrip);
  out = buf;
  return n;
}

// Up to 19 characters and a zero are written, and out must not be null.
int CStockList::GetRowName(int nIndex, char out[20]) const {
  out[0] = 0;
  const SymbolInfo* info = GetRowInfo(nIndex);
  if (!info) return 0;
  std::string s = FieldText(info->szName, 19);
  CopyText(out, 20, s);
  return static_cast<int>(s.size());
}

// out must hold 49 bytes: a long name may fill its 48-byte field without a zero, and one is added
// here.
int CStockList::GetRowLongName(int nIndex, char* out) const {
  if (!out) return 0;
  out[0] = 0;
  const SymbolInfo* info = GetRowInfo(nIndex);
  if (!info) return 0;
  std::string s = FieldText(info->szLongName, 48);
  CopyText(out, 49, s);
  return static_cast<int>(s.size());
}

// The key stays the row's property. Change notices, RefreshBaseAttrs and Clear delete it, so
// callers fetch it again instead of keeping it.
CStockKey* CStockList::GetStockKey(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() && m_rows[nIndex] ? m_rows[nIndex]->m_pKey : nullptr;
}

// 0 stands both for a row that does not exist and for a row whose tag is 0.
int CStockList::GetRowTag(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() && m_rows[nIndex] ? m_rows[nIndex]->m_tag : 0;
}

void CStockList::SetRowTag(int nIndex, int nValue) {
  if (nIndex >= 0 && nIndex < GetCount() && m_rows[nIndex]) m_rows[nIndex]->m_tag = nValue;
}

// A row that has not been given a key yet answers FALSE with an empty out, just like one without a
// relation.
BOOL CStockList::GetRelationID(CString& out, int nIndex) const {
  out.Empty();
  CStockKey* key = GetStockKey(nIndex);
  if (!key) return FALSE;
  CStockKey* rel = key->GetRelatedStockKey();
  return rel ? rel->GetID(out) > 0 : FALSE;
}

BOOL CStockList::GetSpotID(CString& out, int nIndex) const {
  out.Empty();
  CStockKey* key = GetStockKey(nIndex);
  return key ? key->GetSpotID(out) : FALSE;
}

BOOL CStockList::HasDefaultTickUpdate(int nIndex, const std::vector<uint16_t>& tickIDs) const {
  CStockKey* key = GetStockKey(nIndex);
  // All three must hold: the key has ticks, its default tick was updated, and id 1 is among the
  // ids passed in. A row without a key answers FALSE.
  return key && key->GetTickCount() > 0 && key->IsDefaultTickUpdated() &&
         std::find(tickIDs.begin(), tickIDs.end(), 1) != tickIDs.end();
}

// Walks the rows themselves, so it works whichever table was built, or none. The match is on the
// full symbol with its case, the first of several equal rows wins, and -1 means not found.
void CStockList::FindSymbolRow(const CString& symbol, int* pOut) const {
  if (!pOut) return;
  *pOut = -1;
  CString s;
  for (int i = 0; i < GetCount(); i++) {
    GetSymbolID(i, s, FALSE);
    if (s == symbol) {
      *pOut = i;
      return;
    }
  }
}

// The answer depends on which table was built last, by symbol or by name, since both share
// m_table. The table is a snapshot: editing rows does not update it, so its indices hold only
// until rows move.
BOOL CStockList::LookupRow(const CString& symbol, int* pOut) const { return m_table.Lookup(symbol, pOut); }

BOOL CStockList::ContainsSymbol(const CString& symbol) const {
  m_lock.LockShared();
  BOOL found = m_symbols.count(std::string(symbol.GetString())) ? TRUE : FALSE;
  m_lock.UnlockShared();
  return found;
}

BOOL CStockList::GetListIDs(CString& out) const {
  out.Empty();
  int t = m_requestedID.GetType();
  // Group, special, whole-table and base-attribute lists answer FALSE with an empty text.
  if (!m_pListMgr || (t != LISTID_DEFAULT && t != LISTID_USER && t != LISTID_ACCOUNT)) return FALSE;
  // A default list is read under the id it was loaded as.
  int type = t == LISTID_DEFAULT ? LISTID_USER : t;
  return m_pListMgr->GetSymbolListIDs(type, m_loadedID.GetID(), &out, nullptr);
}

// Filling in row order makes Lookup return the lowest row of a repeated symbol. Symbols without a
// dot, such as the "--" placeholder, are left out and cannot be found.
void CStockList::BuildSymbolTable() {
  m_table.RemoveAll();
  for (int i = 0; i < GetCount(); i++) {
    std::string s = RowSymbol(m_rows[i]->m_info);
    if (s.find('.') != std::string::npos) m_table.Add(s.c_str(), i);
  }
}

// Replaces a symbol table built earlier. OnDataNotify looks up symbols, so while names fill
// m_table a caller has to pass it a symbol table of its own.
void CStockList::BuildNameTable() {
  m_table.RemoveAll();
  for (int i = 0; i < GetCount(); i++) {
    std::string s = FieldText(m_rows[i]->m_info.szName, 19);
    if (!s.empty()) m_table.Add(s.c_str(), i);
  }
}

// ---- Loading -------------------------------------------------------------------------------------

int CStockList::FindListIndex(LPCSTR szID, int nType) const {
  // The id must match exactly, case included. The -1 of a miss can go straight to LoadFromListMgr,
  // whose range check turns it down.
  if (!m_pListMgr || !szID) return -1;
  int n = m_pListMgr->GetGoxSymbolListCount(nType);
  GoxSymbolListInfo info;
  for (int i = 0; i < n; i++)
    if (m_pListMgr->GetGoxSymbolListInfo(i, &info, nType) && InfoID(info) == szID) return i;
  return -1;
}

// Splits the entries into rows and headers. A section keeps its position in the full list, not a
// row index: ":A", "2330.TW", ":B", "2317.TW" gives two rows and the sections (0, "A") and (2,
// "B"). Rows and sections together equal the entry count, which CompareEntries relies on. On FALSE
// the rows read so far remain, and the caller clears them.
BOOL CStockList::LoadEntries(LPCSTR szID, int nType) {
  int count = m_pListMgr->GetGoxSymbolCount(szID, nType);
  CStringArray ids;
  m_pListMgr->GetSymbolListIDs(nType, szID, nullptr, &ids);
  int headers = 0;
  for (INT_PTR i = 0; i < ids.GetSize(); i++)
    if (ids[i].Find(':') >= 0) ++headers;
  // The floor of 0 matters because a negative difference cast to size_t would ask for an enormous
  // reservation.
  m_rows.reserve(static_cast<size_t>(std::max(0, count - headers)));
  m_sections.clear();
  for (int pos = 0; pos < count; pos++) {
    SymbolInfo rec;
    if (!m_pListMgr->GetGoxSymbolInfo(szID, pos, &rec, nType)) return FALSE;
    std::string sym = FieldText(rec.szSymbol, 20);
    if (sym.find(':') != std::string::npos) {
      // The title is taken from the id text because the record's symbol field would cut it at 20
      // characters; the field serves only when the array has no entry at this position.
      std::string text = pos < ids.GetSize() ? std::string(ids[pos].GetString()) : sym;
      m_sections.emplace_back(pos, HeaderTitle(text, false));
    } else {
      AddRow(rec);
    }
  }
  return TRUE;
}

BOOL CStockList::LoadFromListMgr(int nIndex, int nType) {
  if (!m_pListMgr || nIndex < 0 || nIndex >= m_pListMgr->GetGoxSymbolListCount(nType)) return FALSE;
  GoxSymbolListInfo info;
  if (!m_pListMgr->GetGoxSymbolListInfo(nIndex, &info, nType)) return FALSE;
  try {
    if (!LoadEntries(InfoID(info).c_str(), nType)) return FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Set only after the entries were read, so m_listInfo never describes a list that failed to
  // load.
  m_listInfo = info;
  return TRUE;
}

// Succeeds even when there are no symbols, which leaves an empty list. Headers are skipped and no
// sections are made.
BOOL CStockList::LoadAllSymbols() {
  SymbolInfo* recs = nullptr;
  int count = 0;
  if (m_pListMgr->GetSymbolInfos(-1, -1, &recs, &count) && recs) {
    m_rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
      if (RowSymbol(recs[i]).find(':') == std::string::npos) AddRow(recs[i]);
  }
  // The array belongs to this caller whatever the call returned, and deleting a null pointer does
  // nothing.
  delete[] recs;
  CString name;
  if (!name.LoadString(46003)) name.Empty();
  std::memset(&m_listInfo, 0, sizeof(m_listInfo));
  CopyText(m_listInfo.szName, 65, name.GetString());
  return TRUE;
}

// The id text of such a list is itself the comma-separated symbols; no symbols is a valid empty
// list, not a failure.
BOOL CStockList::LoadFromBaseAttrs(const CString& symbols) {
  if (symbols.IsEmpty()) return TRUE;
  HalpBaseAttr* recs = nullptr;
  int count = 0;
  BOOL ok = HalpGetBaseAttrs(symbols, &recs, &count, 1);
  if (ok && recs)
    for (int i = 0; i < count; i++) AddRow(recs[i].info);
  delete[] recs;
  return ok;
}

// TRUE has two meanings. With *pReplaced 0 the list is loaded under *pID. With 1 the load failed,
// the list is empty, and the manager's first group was put into *pID for the caller to load next.
// m_requestedID keeps what was asked for and m_loadedID what it resolved to.
BOOL CStockList::Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag) {
  m_pOwner = pOwner;
  m_pListMgr = pListMgr;
  if (pReplaced) *pReplaced = 0;
  Clear();
  if (!pID || !pListMgr) return FALSE;
  CListID work = *pID;
  std::string text = pID->GetID().GetString();
  BOOL ok = FALSE;
  int type = pID->GetType();
  try {
    // The default list is turned into the user list it points to. If there is no default, type
    // stays LISTID_DEFAULT, no branch below takes it, and the load fails.
    if (type == LISTID_DEFAULT) {
      int idx = pListMgr->GetDefaultListIdx();
      GoxSymbolListInfo info;
      if (idx >= 0 && pListMgr->GetGoxSymbolListInfo(idx, &info, LISTID_USER)) {
        text = InfoID(info);
        type = LISTID_USER;
      }
    }
    if (type == LISTID_USER) {
      int idx = FindListIndex(text.c_str(), LISTID_USER);
      if (idx >= 0 && LoadFromListMgr(idx, LISTID_USER)) {
        pID->SetNameAndList(pListMgr);
        work.SetData(LISTID_USER, InfoID(m_listInfo).c_str(), FALSE);
        ok = TRUE;
      }
    } else if (type == LISTID_ALL) {
      ok = LoadAllSymbols();
      work.SetData(LISTID_ALL, "", FALSE);
    } else if (type == LISTID_BASEATTR) {
      ok = LoadFromBaseAttrs(pID->GetID());
    } else if (type == LISTID_ACCOUNT) {
      int idx = FindListIndex(text.c_str(), LISTID_ACCOUNT);
      // With nFlag 0 an account list the manager does not know, or cannot read, becomes an empty
      // list under the id asked for. Any other flag makes it a failed load.
      if (idx >= 0 || nFlag == 0) {
        BOOL loaded = LoadFromListMgr(idx, LISTID_ACCOUNT);
        if (loaded || nFlag == 0) {
          // A load that broke off midway may have left rows behind.
          if (!loaded) Clear();
          std::string id = loaded ? InfoID(m_listInfo) : text;
          work.SetData(LISTID_ACCOUNT, id.c_str(), FALSE);
          ok = TRUE;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  if (ok) {
    // The ids change only on success, so after a failed load they still name the list loaded
    // before.
    m_requestedID = *pID;
    m_loadedID = work;
    return TRUE;
  }
  Clear();
  IStockMgr* owner = OwnerOr(pOwner);
  // The fallback manager is known only through its interface and may not be a CStockMgr, in which
  // case no replacement is offered.
  CStockMgr* mgr = owner ? dynamic_cast<CStockMgr*>(owner) : nullptr;
  if (mgr && mgr->GetFirstGroupListID(pListMgr, pID, 1)) {
    if (pReplaced) *pReplaced = 1;
    return TRUE;
  }
  return FALSE;
}

// Reads the headers again after an edit, because their positions count all entries: a header at
// position 4 stands at 5 once a symbol is inserted above it. Rows are not touched, and an entry
// that cannot be read is skipped.
void CStockList::RebuildSections() {
  if (!m_pListMgr) return;
  m_sections.clear();
  int type = m_requestedID.GetType() == LISTID_DEFAULT ? LISTID_USER : m_requestedID.GetType();
  std::string id = InfoID(m_listInfo);
  int count = m_pListMgr->GetGoxSymbolCount(id.c_str(), type);
  for (int pos = 0; pos < count; pos++) {
    SymbolInfo rec;
    if (!m_pListMgr->GetGoxSymbolInfo(id.c_str(), pos, &rec, type)) continue;
    std::string sym = FieldText(rec.szSymbol, 20);
    if (sym.find(':') != std::string::npos) m_sections.emplace_back(pos, HeaderTitle(sym, false));
  }
}

BOOL CStockList::CompareEntries(LPCSTR szID, int nType) {
  CStringArray ids;
  m_pListMgr->GetSymbolListIDs(nType, szID, nullptr, &ids);
  // Each entry is either a header or a row, so a different total already means a different list.
  if (ids.GetSize() != static_cast<INT_PTR>(m_sections.size() + m_rows.size())) return FALSE;
  size_t sec = 0, row = 0;
  for (int pos = 0; pos < static_cast<int>(ids.GetSize()); pos++) {
    std::string text = ids[pos].GetString();
    if (text.find(':') != std::string::npos) {
      if (sec >= m_sections.size() || m_sections[sec].first != pos) return FALSE;
      if (!EqualNoCase(HeaderTitle(text, true).GetString(), m_sections[sec].second.GetString())) {
        // A changed title brings the sections up to date at once, yet the answer is still FALSE so
        // that the caller notices the change. Other differences leave the list as it is.
        RebuildSections();
        return FALSE;
      }
      ++sec;
    } else {
      SymbolInfo rec;
      // The bound is tested first, since a list with more symbols and fewer headers than before
      // could run past the last row.
      if (row >= m_rows.size() || !m_pListMgr->GetGoxSymbolInfo(szID, pos, &rec, nType) ||
          SymbolInfoDiffers(rec, m_rows[row]->m_info))
        return FALSE;
      ++row;
    }
  }
  // Nothing can be left over here: the totals were equal and every entry used up one section or
  // one row.
  return TRUE;
}

BOOL CStockList::CompareWithListMgr(int nIndex, int nType) {
  GoxSymbolListInfo info;
  if (!m_pListMgr->GetGoxSymbolListInfo(nIndex, &info, nType)) return FALSE;
  return CompareEntries(InfoID(info).c_str(), nType);
}

BOOL CStockList::CompareAllSymbols() {
  SymbolInfo* recs = nullptr;
  int count = 0;
  m_pListMgr->GetSymbolInfos(-1, -1, &recs, &count);
  BOOL same = TRUE;
  size_t row = 0;
  for (int i = 0; i < count && same; i++) {
    // Headers are passed over exactly as LoadAllSymbols does, so that row counts in step with
    // m_rows.
    if (RowSymbol(recs[i]).find(':') != std::string::npos) continue;
    same = row < m_rows.size() && !SymbolInfoDiffers(recs[i], m_rows[row]->m_info);
    ++row;
  }
  delete[] recs;
  // Catches a table that has shrunk: three matching records against four rows end with row at 3,
  // not 4.
  return same && row == m_rows.size();
}

BOOL CStockList::CompareBaseAttrs(const CString& symbols) {
  if (symbols.IsEmpty()) return m_rows.empty();
  HalpBaseAttr* recs = nullptr;
  int count = 0;
  // The counts must agree before the loop, which indexes the rows by record number.
  BOOL same = HalpGetBaseAttrs(symbols, &recs, &count, 1) && count == GetCount();
  for (int i = 0; same && i < count; i++) same = !SymbolInfoDiffers(recs[i].info, m_rows[i]->m_info);
  delete[] recs;
  return same;
}

BOOL CStockList::Reload() {
  const int type = m_requestedID.GetType();
  if (!m_pListMgr || (type != LISTID_DEFAULT && type != LISTID_USER && type != LISTID_ALL && type != LISTID_GROUP))
    return FALSE;
  // Load writes a replacement id through its pointer, so it gets a copy; m_requestedID must not
  // change when the load fails.
  CListID id = m_requestedID;
  int replaced = 0;
  // A replacement leaves the list empty, so it counts as a failed reload although Load returns
  // TRUE.
  return Load(m_pOwner, m_pListMgr, &id, &replaced, 1) && !replaced;
}

// Compares the loaded rows with what the manager holds now, and a new list name counts as a change
// too. The comparison may rebuild m_sections on the way, through CompareEntries.
BOOL CStockList::IsUpToDate() {
  if (!m_pListMgr) return FALSE;
  int type = m_requestedID.GetType();
  std::string loaded = m_loadedID.GetID().GetString();
  CString name;
  GetName(name);
  if (type == LISTID_DEFAULT) {
    int idx = m_pListMgr->GetDefaultListIdx();
    GoxSymbolListInfo info;
    // Another list having become the default makes this one out of date even when its own rows did
    // not change.
    if (idx < 0 || !m_pListMgr->GetGoxSymbolListInfo(idx, &info, LISTID_USER) || !EqualNoCase(InfoID(info), loaded) ||
        !EqualNoCase(InfoName(info), name.GetString()))
      return FALSE;
    type = LISTID_USER;
  }
  switch (type) {
    case LISTID_USER:
    case LISTID_ACCOUNT: {
      int idx = FindListIndex(loaded.c_str(), type);
      GoxSymbolListInfo info;
      if (idx < 0 || !m_pListMgr->GetGoxSymbolListInfo(idx, &info, type) || InfoName(info) != name.GetString())
        return FALSE;
      return CompareWithListMgr(idx, type);
    }
    case LISTID_ALL:
      return CompareAllSymbols();
    case LISTID_BASEATTR:
      return CompareBaseAttrs(m_loadedID.GetID());
    // Group types are not compared here; CGroupList::IsUpToDate does it for its own type.
    default:
      return FALSE;
  }
}

// ---- Notifications -------------------------------------------------------------------------------

BOOL CStockList::NotifiedRows(const char* symbol, std::vector<int>* pIndices, const CStockTable* pTable,
                              int* pFirst) const {
  // Without a table from the caller the list's own is used, which has to be built first or nothing
  // is found.
  const CStockTable* table = pTable ? pTable : &m_table;
  int first = -1;
  if (!table->Lookup(symbol, &first)) return FALSE;
  if (pFirst) *pFirst = first;
  // Indices are added to those already there, as one notice may touch several symbols.
  if (pIndices) table->LookupAll(symbol, pIndices);
  return TRUE;
}

// Returns 0 when the notice does not concern this list, and otherwise a value whose low 16 bits
// are 1. For notices about a single symbol the bits above carry its first row. Row indices are
// appended to pIndices, looked up in pTable or, without one, in the list's own table.
int CStockList::OnDataNotify(int nKind, const void* pData, std::vector<int>* pIndices, const CStockTable* pTable) {
  const auto* data = static_cast<const BYTE*>(pData);
  // Copied byte by byte because a field at such an offset need not be aligned for its type.
  auto int16At = [&](int off) {
    int16_t v;
    std::memcpy(&v, data + off, 2);
    return static_cast<int>(v);
  };
  auto int32At = [&](int off) {
    int32_t v;
    std::memcpy(&v, data + off, 4);
    return static_cast<int>(v);
  };
  IStockMgr* mgr = OwnerOr(m_pOwner);
  // Whether a row belongs to an exchange: its own id, or the symbol table's when it has none.
  auto ofExchange = [&](const CStockRow* r, int exch) {
    // A negative exch only asks whether the symbol table knows an exchange of at least 1 for the
    // row. Without a manager a row that has no exchange belongs to none.
    if (r->m_info.nExchID != 0) return r->m_info.nExchID == exch;
    int known = 0;
    return mgr && mgr->LookUpSymbolGetInt(STF_EXCHANGE, RowSymbol(r->m_info).c_str(), "", &known) && known >= 1 &&
           (exch < 0 || known == exch);
  };
  switch (nKind) {
    case HALPS_EXCHCHANGE: {
      if (!data) return 0;
      int exch = int16At(0);
      int answer = 0;
      for (CStockRow* r : m_rows) {
        std::string sym = RowSymbol(r->m_info);
        if (sym.empty()) continue;
        // A row without an exchange of its own follows every new day its symbol has one for.
        if (r->m_info.nExchID == 0 ? !ofExchange(r, -1) : r->m_info.nExchID != exch) continue;
        // A new day makes the key's data void. With the pointer null, RefreshQuotes builds a new
        // key from fresh base attributes. This happens even if the table does not hold the symbol;
        // only the answer depends on the table.
        delete r->m_pKey;
        r->m_pKey = nullptr;
        if (NotifiedRows(sym.c_str(), pIndices, pTable, nullptr)) answer = 1;
      }
      return answer;
    }
    case HALPS_EXCHSYMBOLCHANGE: {
      if (!data) return 0;
      int count = int32At(HALP_SYMCHANGE_COUNT);
      // The count comes with the notice and decides how far the symbol fields are read, so one out
      // of range drops the whole notice.
      if (count < 1 || count > HALP_SYMCHANGE_MAX) return 0;
      int exch = int16At(HALP_SYMCHANGE_EXCH);
      // The symbols stand in fixed 19-byte fields without separators: the third begins 38 bytes
      // after the first.
      std::vector<std::string> changed;
      for (int i = 0; i < count; i++)
        changed.push_back(FieldText(reinterpret_cast<const char*>(data) + HALP_SYMCHANGE_SYMBOLS + 19 * i, 19));
      int answer = 0;
      CString text;
      std::vector<int> rows;
      for (int i = 0; i < GetCount(); i++) {
        CStockRow* r = m_rows[i];
        if (!ofExchange(r, exch)) continue;
        std::string sym = RowSymbol(r->m_info);
        // Whole ids: "2330.TW" is not touched by a change of "12330.TW" or "2330.TWO".
        if (sym.empty() || std::find(changed.begin(), changed.end(), sym) == changed.end()) continue;
        delete r->m_pKey;
        r->m_pKey = nullptr;
        text += sym.c_str();
        text += ",";
        // rows and text grow together, because RefreshBaseAttrs matches the records that come back
        // to the rows by position.
        rows.push_back(i);
        if (NotifiedRows(sym.c_str(), pIndices, pTable, nullptr)) answer = 1;
      }
      // One request after the loop serves all changed rows.
      if (!rows.empty()) RefreshBaseAttrs(text, rows);
      return answer;
    }
    case HALPS_SUNRISE:
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK:
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!data) return 0;
      // A view is enough as the data lives through this call, so no string is built for a notice.
      const std::string_view sym = FieldView(reinterpret_cast<const char*>(data), 20);
      const CStockTable* table = pTable ? pTable : &m_table;
      int first = -1;
      if (!table->LookupRows(sym, &first, pIndices)) return 0;
      // For a first row of 3 this is 1 + 196608 = 196609: the low word says yes and the high word
      // is the row. Row 0 gives plain 1.
      return 1 + (first << 16);
    }
    case HALPS_GROUPTYPECHANGE:
    case HALPS_GROUPCHANGE: {
      if (!data) return 0;
      int v = int16At(0);
      int t = m_requestedID.GetType();
      // The notice carries a kind of group: 1 concerns lists of LISTID_GROUP and 3 those of
      // LISTID_SPECIAL.
      if (!((t == LISTID_GROUP && v == 1) || (t == LISTID_SPECIAL && v == 3))) return 0;
      // A change of the group type concerns every list of that type; a change of one group goes on
      // to compare names.
      if (nKind == HALPS_GROUPTYPECHANGE) return 1;
      std::string name = FieldText(reinterpret_cast<const char*>(data) + 2, HALP_NOTIFY_SIZE - 2);
      std::string id = m_requestedID.GetID().GetString();
      // Only the part of the id before its first comma is the name, so "Tech,5" matches "Tech"; an
      // id without a comma is compared whole.
      return id.substr(0, id.find(',')) == name ? 1 : 0;
    }
    default:
      return 0;
  }
}

// ---- Quotes --------------------------------------------------------------------------------------

char* CStockList::BuildSymbolText(const CRowSelection* pSelection) const {
  // The caller frees the text with delete[]. It is null when there is no row or a selected index
  // is bad, and it can be an empty string when no row has a symbol, so callers test both.
  int n = pSelection ? std::min(static_cast<int>(pSelection->size()), GetCount()) : GetCount();
  if (n <= 0) return nullptr;
  std::string text;
  for (int i = 0; i < n; i++) {
    int row = pSelection ? (*pSelection)[i] : i;
    const SymbolInfo* info = GetRowInfo(row);
    if (!info) return nullptr;
    std::string sym = RowSymbol(*info);
    if (sym.empty()) continue;
    if (!text.empty()) text += ',';
    text += sym;
  }
  // Each row takes at most 19 characters and a comma, plus one ending zero for the whole: two rows
  // get 41 bytes, and the longest text needs 40.
  auto* out = new char[static_cast<size_t>(n) * 20 + 1];
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// A handle of 0 means no subscription. Text adds one or updates the one in place, and an empty or
// null text removes it.
BOOL CStockList::SetQuoteSubscription(LPCSTR szText, int nMode) {
  if (szText && *szText) {
    if (!m_hQuote) {
      m_hQuote = HalpAddQuote(szText, nMode, 1);
    } else if (!HalpUpdateQuote(m_hQuote, szText, nMode, 1)) {
      return FALSE;
    }
  } else if (m_hQuote) {
    HalpRemoveQuote(m_hQuote, nMode, 1);
    m_hQuote = 0;
  }
  return TRUE;
}

BOOL CStockList::SubscribeRows(const CRowSelection* pSelection, int nMode) {
  char* text = BuildSymbolText(pSelection);
  // With no symbols the call fails and the present subscription stays; ending it takes
  // SetQuoteSubscription with no text.
  BOOL ok = text && *text ? SetQuoteSubscription(text, nMode) : FALSE;
  delete[] text;
  return ok;
}

BOOL CStockList::ClearQuoteBuffer(int nMode) {
  char* text = BuildSymbolText(nullptr);
  BOOL ok = text && *text ? HalpClearBuffer(text, nMode, "") : FALSE;
  delete[] text;
  return ok;
}

BOOL CStockList::UpdateQuoteData(int nMode, const CRowSelection* pSelection) {
  char* text = BuildSymbolText(pSelection);
  BOOL ok = text && *text ? HalpUpdateData(text, nMode, "") : FALSE;
  delete[] text;
  return ok;
}

BOOL CStockList::GetExtendAttrs(int nKind, CStringArray& out, const CRowSelection* pSelection) const {
  int n = pSelection ? std::min(static_cast<int>(pSelection->size()), GetCount()) : 0;
  std::string text;
  for (int i = 0; i < n; i++) {
    std::string sym = RowSymbol(m_rows[i]->m_info);
    if (sym.empty()) continue;
    if (!text.empty()) text += ',';
    text += sym;
  }
  // A kind not listed below goes out as field -1. Kinds 153, 154 and 162 share field 9 and differ
  // only in the version ParseExtAttr is told.
  int field = -1;
  const char* version = "V1";
  switch (nKind) {
    case 152: field = 11; break;
    case 153: field = 9; break;
    case 154: field = 9; version = "V2"; break;
    case 159:
    case 160: field = 12; break;
    case 162: field = 9; version = "V3"; break;
    default: break;
  }
  HalpExtendAttr* recs = nullptr;
  int count = 0;
  BOOL ok = HalpGetExtendAttr(text.c_str(), field, &recs, &count);
  for (int i = 0; ok && i < count; i++) {
    // The field may be full without an ending zero; the extra zeroed byte makes it a proper
    // string.
    char attr[sizeof(recs[i].szText) + 1] = {};
    std::memcpy(attr, recs[i].szText, sizeof(recs[i].szText));
    CString value;
    // An empty attribute is parsed as "--".
    CStockKey::ParseExtAttr(*attr ? attr : "--", version, value);
    out.Add(value);
  }
  delete[] recs;
  return ok;
}

// Works in two steps: rows without a key get one from their base attributes, then one request
// fetches the quotes of all keys that are not valid, or of every key with bAll. TRUE also when
// nothing needed fetching.
BOOL CStockList::RefreshQuotes(const CRowSelection* pSelection, BOOL bAll) {
  int n = pSelection ? std::min(static_cast<int>(pSelection->size()), GetCount()) : GetCount();
  std::vector<int> rows;
  for (int i = 0; i < n; i++) {
    int row = pSelection ? (*pSelection)[i] : i;
    // Every index is checked before any row changes, so a bad selection has no effect.
    if (!GetRowInfo(row)) return FALSE;
    rows.push_back(row);
  }
  LPCSTR edition = EditionOf(m_pOwner);
  // Keys for the rows that have none, from their base attributes.
  std::vector<int> bare;
  CString text;
  for (int row : rows) {
    std::string sym = RowSymbol(m_rows[row]->m_info);
    // Placeholders such as "--" have no dot and never get a key.
    if (!m_rows[row]->m_pKey && sym.find('.') != std::string::npos) {
      bare.push_back(row);
      if (!text.IsEmpty()) text += ",";
      text += sym.c_str();
    }
  }
  if (!bare.empty()) {
    HalpBaseAttr* recs = nullptr;
    int count = 0;
    // Records carry over to rows by position alone, so a different count would give rows the wrong
    // data.
    BOOL ok = HalpGetBaseAttrs(text, &recs, &count, 1) && count == static_cast<int>(bare.size());
    for (size_t i = 0; ok && i < bare.size(); i++) {
      CStockRow* r = m_rows[bare[i]];
      if (!r->m_pKey) r->m_pKey = new CStockKey;
      if (!r->m_pKey->Setup(RowSymbol(r->m_info).c_str(), 0, &recs[i], edition, 1, false)) ok = FALSE;
    }
    delete[] recs;
    if (!ok) return FALSE;
  }
  std::vector<int> stale;
  for (int row : rows) {
    CStockKey* key = m_rows[row]->m_pKey;
    if (key && (bAll || !key->IsQuoteValid()) && RowSymbol(m_rows[row]->m_info).find('.') != std::string::npos)
      stale.push_back(row);
  }
  if (stale.empty()) return TRUE;
  // One request: per row its symbol, its key's quote header and room for the data.
  std::vector<HalpQuoteAttr> headers(stale.size());
  std::vector<int> lengths(stale.size());
  size_t total = 0;
  for (size_t i = 0; i < stale.size(); i++) {
    // The sizes must be known before the buffer is made, as each key decides the length of its own
    // block.
    if (!m_rows[stale[i]]->m_pKey->GetQuoteAttrAndLength(&headers[i], &lengths[i]) || lengths[i] < 0) return FALSE;
    total += HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr) + static_cast<size_t>(lengths[i]);
  }
  std::vector<BYTE> buf(total, 0);
  size_t off = 0;
  for (size_t i = 0; i < stale.size(); i++) {
    std::string sym = RowSymbol(m_rows[stale[i]]->m_info);
    // The symbol field is filled up with blanks, not zeros; the rest of the buffer starts as
    // zeros.
    std::memset(&buf[off], ' ', HALP_QUOTE_SYMBOL_SIZE);
    std::memcpy(&buf[off], sym.data(), std::min<size_t>(sym.size(), HALP_QUOTE_SYMBOL_SIZE));
    std::memcpy(&buf[off + HALP_QUOTE_SYMBOL_SIZE], &headers[i], sizeof(HalpQuoteAttr));
    off += HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr) + static_cast<size_t>(lengths[i]);
  }
  // The same buffer carries the request out and the answer back, so the offsets below repeat those
  // used to fill it.
  if (!HalpGetQuote(buf.data(), static_cast<int>(total), static_cast<int>(stale.size()), edition)) return FALSE;
  BOOL all = TRUE;
  off = 0;
  for (size_t i = 0; i < stale.size(); i++) {
    size_t head = HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr);
    // Each key is handed a heap block of its own with SetQuoteData, and it is not freed here.
    auto* block = new BYTE[static_cast<size_t>(lengths[i])];
    std::memcpy(block, &buf[off + head], static_cast<size_t>(lengths[i]));
    // One row that fails does not stop the rest; it only turns the result to FALSE.
    if (!m_rows[stale[i]]->m_pKey->SetQuoteData(block, &headers[i], lengths[i], false)) all = FALSE;
    off += head + static_cast<size_t>(lengths[i]);
  }
  return all;
}

void CStockList::RefreshBaseAttrs(const CString& symbols, const std::vector<int>& rows) {
  HalpBaseAttr* recs = nullptr;
  int count = 0;
  // On a failed call or a different count all rows stay as they are.
  if (HalpGetBaseAttrs(symbols, &recs, &count, 1) && count == static_cast<int>(rows.size())) {
    for (size_t i = 0; i < rows.size(); i++) {
      if (!GetRowInfo(rows[i])) continue;
      CStockRow* r = m_rows[rows[i]];
      r->m_info = recs[i].info;
      delete r->m_pKey;
      r->m_pKey = new CStockKey;
      if (!r->m_pKey->Setup(RowSymbol(r->m_info).c_str(), 0, &recs[i], EditionOf(m_pOwner), 1, false)) {
        // A key that could not be set up is not kept: the row has its new info and no key, which
        // RefreshQuotes takes as a row to be served.
        delete r->m_pKey;
        r->m_pKey = nullptr;
      }
    }
  }
  delete[] recs;
}

// Keys whose quote is not valid are left out; RefreshQuotes fetches those whole.
void CStockList::ForwardOtherKeyNotify(WPARAM wParam, LPARAM lParam) {
  for (CStockRow* r : m_rows)
    if (r->m_pKey && r->m_pKey->IsQuoteValid()) r->m_pKey->OnHalpSDataNotify(wParam, lParam);
}

// ---- Editing -------------------------------------------------------------------------------------

BOOL CStockList::InsertSymbol(LPCSTR szListKey, int nPos, int nRow, LPCSTR szSymbol, BOOL bBefore) {
  // nPos counts all entries of the manager's list, headers included, while nRow counts rows only.
  // The manager changes first, and if it refuses, this list stays as it was.
  if (!m_pListMgr || !szSymbol || !m_pListMgr->InsertSymbolList(szListKey, nPos, szSymbol, bBefore)) return FALSE;
  RebuildSections();
  // Inserting behind an entry puts the new one a place further on: after position 4 and row 3 it
  // is read at 5 and goes in as row 4. An empty list has nothing to stand behind.
  if (!bBefore && !m_rows.empty()) {
    ++nPos;
    ++nRow;
  }
  SymbolInfo rec;
  if (!m_pListMgr->GetGoxSymbolInfo(szListKey, nPos, &rec, LISTID_USER)) return FALSE;
  // The count itself is allowed, which appends.
  nRow = std::clamp(nRow, 0, GetCount());
  m_rows.insert(m_rows.begin() + nRow, new CStockRow(rec));
  AddToSet(RowSymbol(rec).c_str());
  return TRUE;
}

BOOL CStockList::DeleteSymbol(LPCSTR szListKey, int nPos, int nRow) {
  // The row is checked before the manager deletes anything, so a bad index changes neither side. A
  // list requested as the default is refused, although it was loaded as a user list.
  if (!m_pListMgr || m_requestedID.GetType() != LISTID_USER || !GetRowInfo(nRow) ||
      !m_pListMgr->DeleteSymbolList(szListKey, nPos))
    return FALSE;
  RebuildSections();
  // Must come before the delete, as the symbol is read from the row.
  RemoveFromSet(RowSymbol(m_rows[nRow]->m_info).c_str());
  delete m_rows[nRow];
  m_rows.erase(m_rows.begin() + nRow);
  return TRUE;
}

BOOL CStockList::ReplaceSymbol(LPCSTR szListKey, int nPos, int nRow, LPCSTR szSymbol) {
  // A replacement moves no header, so the sections are not read again here.
  if (!m_pListMgr || !szSymbol || !GetRowInfo(nRow) || !m_pListMgr->ReplaceSymbolList(szListKey, nPos, szSymbol))
    return FALSE;
  RemoveFromSet(RowSymbol(m_rows[nRow]->m_info).c_str());
  delete m_rows[nRow];
  m_rows.erase(m_rows.begin() + nRow);
  SymbolInfo rec;
  if (!m_pListMgr->GetGoxSymbolInfo(szListKey, nPos, &rec, LISTID_USER)) return FALSE;
  m_rows.insert(m_rows.begin() + nRow, new CStockRow(rec));
  AddToSet(RowSymbol(rec).c_str());
  return TRUE;
}

BOOL CStockList::SwapSymbols(LPCSTR szListKey, int nPosA, int nPosB, int nRowA, int nRowB) {
  if (!m_pListMgr || m_requestedID.GetType() != LISTID_USER || !GetRowInfo(nRowA) || !GetRowInfo(nRowB) ||
      nRowA == nRowB || !m_pListMgr->SwapSymbolList(szListKey, nPosA, nPosB))
    return FALSE;
  // Only the pointers change places, so each row keeps its key and tag, and the symbol set needs
  // no change.
  std::swap(m_rows[nRowA], m_rows[nRowB]);
  return TRUE;
}

// None of the editing methods calls this, so saving is the caller's separate step.
BOOL CStockList::SaveSymbolList() { return m_pListMgr ? m_pListMgr->SaveSymbolList() != 0 : FALSE; }

// ---- Filling -------------------------------------------------------------------------------------

BOOL CStockList::FillFromBenchmarkRecords(const BYTE* pRecords, int nCount) {
  // The list is refilled from the given records alone. A null pointer or a count of 0 or less
  // gives an empty list and TRUE.
  Clear();
  try {
    m_rows.reserve(static_cast<size_t>(std::max(0, nCount)));
    for (int i = 0; pRecords && i < nCount; i++) {
      SymbolInfo info;
      int32_t tag;
      // Records are 100 bytes apart with the tag in the last four: record 2 begins at 200 and its
      // tag at 296.
      std::memcpy(&info, pRecords + 100 * i, sizeof(info));
      std::memcpy(&tag, pRecords + 100 * i + 96, sizeof(tag));
      AddRow(info, tag);
    }
  } catch (const std::bad_alloc&) {
    // Either all records become rows or none do.
    Clear();
    return FALSE;
  }
  return TRUE;
}

// Follows the same rules as the fill above, for plain records that bring no tag.
BOOL CStockList::FillFromSymbolRecords(const SymbolInfo* pRecords, int nCount) {
  Clear();
  try {
    m_rows.reserve(static_cast<size_t>(std::max(0, nCount)));
    for (int i = 0; pRecords && i < nCount; i++) AddRow(pRecords[i]);
  } catch (const std::bad_alloc&) {
    Clear();
    return FALSE;
  }
  return TRUE;
}

// ---- CGroupList ----------------------------------------------------------------------------------

BOOL CGroupList::Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag) {
  // Other kinds of id are left to the base, so one object can hold a group at one time and a user
  // list at another.
  if (!pID || pID->GetType() != GroupType()) return CStockList::Load(pOwner, pListMgr, pID, pReplaced, nFlag);
  m_pOwner = pOwner;
  m_pListMgr = pListMgr;
  if (pReplaced) *pReplaced = 0;
  Clear();
  m_groupName.Empty();
  if (!pListMgr) return FALSE;
  // A group the manager does not know is an empty list under the id asked for; only a group
  // whose members cannot be read is replaced.
  CString name;
  if (GroupType() == LISTID_GROUP && !pListMgr->GetGroupName(1, pID->GetID(), name, 1)) {
    m_requestedID = *pID;
    m_loadedID = *pID;
    return TRUE;
  }
  BOOL ok = FALSE;
  int handle = 0;
  try {
    if (pListMgr->GetGroupHandle(1, pID->GetID(), &handle, 0) && LoadEntries(pID->GetID(), GroupType())) {
      pListMgr->GetGroupName(handle, m_groupName);
      // The entry is made up here because no list info is read for a group; RebuildSections later
      // takes the id from it. The sizes are the fields' 36 and 64 characters and a zero.
      std::memset(&m_listInfo, 0, sizeof(m_listInfo));
      CopyText(m_listInfo.szID, 37, pID->GetID().GetString());
      CopyText(m_listInfo.szName, 65, m_groupName.GetString());
      ok = TRUE;
    }
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  if (ok) {
    m_requestedID = *pID;
    m_loadedID = *pID;
    return TRUE;
  }
  Clear();
  IStockMgr* owner = OwnerOr(pOwner);
  CStockMgr* mgr = owner ? dynamic_cast<CStockMgr*>(owner) : nullptr;
  CListID before = *pID;
  // Reported only if the id really differs, so a caller that loads again on a replacement does not
  // come back to the group that just failed.
  if (mgr && mgr->GetFirstGroupListID(pListMgr, pID, 1) && *pID != before) {
    if (pReplaced) *pReplaced = 1;
    return TRUE;
  }
  return FALSE;
}

BOOL CGroupList::IsUpToDate() {
  if (!m_pListMgr || m_requestedID.GetType() != GroupType()) return CStockList::IsUpToDate();
  CString name;
  // A group that was renamed, or that the manager no longer names, is out of date whatever its
  // members.
  if (!m_pListMgr->GetGroupName(1, m_loadedID.GetID(), name, 0) || name != m_groupName) return FALSE;
  return CompareEntries(m_loadedID.GetID(), GroupType());
}

void CGroupList::GetName(CString& out) const { out = m_groupName; }

// ---- CSpecialList --------------------------------------------------------------------------------

namespace {
// Each entry of this tick series stands for one basket member, and the field below holds the
// member's id.
constexpr int kBasketSeries = 10;
constexpr int kBasketMemberField = 105;
}  // namespace

// The base destructor runs only its own Clear, which knows nothing of this key.
CSpecialList::~CSpecialList() { DeleteBasketKey(); }

void CSpecialList::DeleteBasketKey() {
  delete m_pBasketKey;
  m_pBasketKey = nullptr;
}

// Needs m_basketSymbol to be set. The old key goes first, so FALSE always leaves the list without
// one. The tick update is what fills the series ReadBasketMembers reads.
BOOL CSpecialList::CreateBasketKey() {
  DeleteBasketKey();
  IStockMgr* any = OwnerOr(m_pOwner);
  CStockMgr* owner = any ? dynamic_cast<CStockMgr*>(any) : nullptr;
  CStockKey* key = nullptr;
  if (!owner || m_basketSymbol.IsEmpty() || !owner->CreateStockKey(m_basketSymbol, &key, 0) || !key) return FALSE;
  m_pBasketKey = key;
  m_pBasketKey->UpdateQuote();
  m_pBasketKey->UpdateTick(kBasketSeries, 0, 0);
  return TRUE;
}

// Gives one text per series entry, blank ones included, so that a member's position stays its row
// index. Without a key there are no members.
std::vector<std::string> CSpecialList::ReadBasketMembers() const {
  std::vector<std::string> members;
  if (!m_pBasketKey) return members;
  const int n = m_pBasketKey->GetTickCurrentIndex(kBasketSeries);
  for (int i = 0; i < n; i++) {
    CString id;
    m_pBasketKey->GetTickFieldString(kBasketSeries, i, kBasketMemberField, id);
    members.emplace_back(id.GetString());
  }
  return members;
}

namespace {
std::string MemberID(std::string id) {
  while (!id.empty() && id.back() == ' ') id.pop_back();
  return id;
}
}  // namespace

// Ids compare as the rows keep them (trailing blanks removed), else a padded series would
// rebuild the rows at every notice.
BOOL CSpecialList::RowsMatch(const std::vector<std::string>& members) const {
  // An empty basket never matches, so it goes on to RebuildRows, which empties the list. A blank
  // member never matches either.
  if (members.empty() || static_cast<int>(members.size()) != GetCount()) return FALSE;
  for (size_t i = 0; i < members.size(); i++) {
    const std::string id = MemberID(members[i]);
    if (id.empty() || id != RowSymbol(m_rows[i]->m_info)) return FALSE;
  }
  return TRUE;
}

BOOL CSpecialList::RebuildRows(const std::vector<std::string>& members) {
  // The base version is named on purpose: this class's own Clear would delete the basket key the
  // members were read from.
  CStockList::Clear();
  try {
    m_rows.reserve(members.size());
    for (size_t i = 0; i < members.size(); i++) {
      std::string id = MemberID(members[i]);
      // The placeholder keeps the later rows at their members' positions.
      if (id.empty()) id = "--";
      SymbolInfo info;
      std::memset(&info, 0, sizeof(info));
      CopyText(info.szSymbol, 20, id);
      AddRow(info);
      // The clearing above emptied the table, so it is filled along with the rows and is ready for
      // the next notice without BuildSymbolTable.
      m_table.Add(RowSymbol(info).c_str(), static_cast<int>(i));
    }
  } catch (const std::bad_alloc&) {
    CStockList::Clear();
    return FALSE;
  }
  return TRUE;
}

BOOL CSpecialList::LoadRowAttrs() {
  CString text;
  for (const CStockRow* r : m_rows) {
    if (!text.IsEmpty()) text += ",";
    text += RowSymbol(r->m_info).c_str();
  }
  if (text.IsEmpty()) return TRUE;
  HalpBaseAttr* recs = nullptr;
  int count = 0;
  // Placeholder rows are part of the request, so the count must equal the rows for positions to
  // match; otherwise no row is changed.
  const BOOL ok = HalpGetBaseAttrs(text, &recs, &count, 1) && recs && count == GetCount();
  if (ok)
    for (int i = 0; i < count; i++) m_rows[i]->m_info = recs[i].info;
  delete[] recs;
  return ok;
}

BOOL CSpecialList::FollowMembers() {
  const std::vector<std::string> members = ReadBasketMembers();
  // Unchanged members keep their rows, with the keys and quotes already fetched, and cost no
  // request.
  if (RowsMatch(members)) return TRUE;
  return RebuildRows(members) && LoadRowAttrs();
}

BOOL CSpecialList::Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag) {
  if (!pID || pID->GetType() != LISTID_SPECIAL || !pListMgr)
    return CStockList::Load(pOwner, pListMgr, pID, pReplaced, nFlag);
  m_pOwner = pOwner;
  m_pListMgr = pListMgr;
  if (pReplaced) *pReplaced = 0;
  Clear();
  m_groupName.Empty();
  m_basketSymbol.Empty();
  int handle = 0;
  SymbolInfo basket;
  // Such a group holds exactly one symbol, the basket itself; the rows come from that symbol's
  // tick series, not from the group.
  if (pListMgr->GetGroupHandle(LISTID_SPECIAL, pID->GetID(), &handle, 0) && pListMgr->GetGroupSymbolCount(handle) == 1 &&
      pListMgr->GetGroupSymbolInfo(handle, 0, &basket)) {
    pListMgr->GetGroupName(handle, m_groupName);
    m_basketSymbol = RowSymbol(basket).c_str();
    if (CreateBasketKey()) FollowMembers();
  }
  std::memset(&m_listInfo, 0, sizeof(m_listInfo));
  CopyText(m_listInfo.szID, 37, pID->GetID().GetString());
  CopyText(m_listInfo.szName, 65, m_groupName.GetString());
  m_requestedID = *pID;
  m_loadedID = *pID;
  // Succeeds even when the basket is missing or its members cannot be read: the list is then empty
  // under the id asked for and no replacement is offered.
  return TRUE;
}

int CSpecialList::OnDataNotify(int nKind, const void* pData, std::vector<int>* pIndices, const CStockTable* pTable) {
  if ((nKind != HALPS_SUNRISE && nKind != HALPS_SYMBOLTICKLISTCHANGE) || !m_pBasketKey)
    return CStockList::OnDataNotify(nKind, pData, pIndices, pTable);
  // The basket key judges whether the notice concerns it. Its answer is returned as it is, and
  // pIndices is not filled on this path.
  const int answer = m_pBasketKey->OnHalpSDataNotify(static_cast<WPARAM>(nKind), reinterpret_cast<LPARAM>(pData));
  if (answer == 0) return 0;
  m_pBasketKey->UpdateQuote();
  m_pBasketKey->UpdateTick(kBasketSeries, 0, 0);
  // This Clear deletes the basket key too, so later notices go to the base until Activate makes a
  // key again.
  if (!FollowMembers()) Clear();
  return answer;
}

void CSpecialList::Activate(BOOL bActive) {
  m_bActive = bActive;
  if (!bActive) {
    // The rows stay when the list is put aside; only the key that follows the basket goes.
    DeleteBasketKey();
    return;
  }
  if (m_basketSymbol.IsEmpty()) return;
  CString keySymbol;
  if (m_pBasketKey) m_pBasketKey->GetFieldString(SF_SYMBOL, keySymbol);
  // A key made for another basket is replaced; the symbols are compared without regard to case.
  if (!m_pBasketKey || keySymbol.CompareNoCase(m_basketSymbol) != 0) CreateBasketKey();
  // If no key could be made there are no members, and this empties the list.
  FollowMembers();
}

// m_basketSymbol and the group name stay, which lets Activate create the key again.
void CSpecialList::Clear() {
  DeleteBasketKey();
  CStockList::Clear();
  m_bActive = FALSE;
}

CString CSpecialList::GetBasketName() const {
  CString name;
  if (m_pBasketKey) m_pBasketKey->GetFieldString(SF_LISTNAME, name);
  return name;
}

// ---- CSyncStockList ------------------------------------------------------------------------------

CSyncStockList::~CSyncStockList() {
  // The wrapped list may have other holders: give back this one's reference.
  if (m_pList) m_pList->Release();
}

// Declares a result and returns it, so it must be the last statement of a method. The result is
// copied while the lock is held, and the fallback is used when no list is wrapped.
#define SYNC_CALL(fallback, call) \
  Lock();                         \
  auto result = m_pList ? (call) : (fallback); \
  Unlock();                       \
  return result

int CSyncStockList::OnDataNotify(int nKind, const void* pData, std::vector<int>* pIndices, const CStockTable* pTable) {
  SYNC_CALL(0, m_pList->OnDataNotify(nKind, pData, pIndices, pTable));
}
BOOL CSyncStockList::Load(CStockMgr* pOwner, CGoxSymbolListMgr* pListMgr, CListID* pID, int* pReplaced, int nFlag) {
  SYNC_CALL(FALSE, m_pList->Load(pOwner, pListMgr, pID, pReplaced, nFlag));
}
BOOL CSyncStockList::IsUpToDate() { SYNC_CALL(FALSE, m_pList->IsUpToDate()); }
BOOL CSyncStockList::GetListIDs(CString& out) {
  // Emptied before the call so that out is not left with old text when no list is wrapped; the two
  // id getters below do the same.
  out.Empty();
  SYNC_CALL(FALSE, m_pList->GetListIDs(out));
}
int CSyncStockList::GetSymbolIDAt(int nIndex, char* out, BOOL bStrip) {
  if (out) out[0] = 0;
  SYNC_CALL(0, m_pList->GetSymbolIDAt(nIndex, out, bStrip));
}
int CSyncStockList::GetSymbolID(int nIndex, CString& out, BOOL bStrip) {
  out.Empty();
  SYNC_CALL(0, m_pList->GetSymbolID(nIndex, out, bStrip));
}
int CSyncStockList::GetCount() { SYNC_CALL(0, m_pList->GetCount()); }
BOOL CSyncStockList::LookupRow(const CString& symbol, int* pOut) { SYNC_CALL(FALSE, m_pList->LookupRow(symbol, pOut)); }
CListID CSyncStockList::GetListID() { SYNC_CALL(CListID(), m_pList->GetRequestedID()); }

#undef SYNC_CALL

// Written out by hand because SYNC_CALL needs a result to keep.
void CSyncStockList::BuildSymbolTable() {
  Lock();
  if (m_pList) m_pList->BuildSymbolTable();
  Unlock();
}

void CSyncStockList::BuildNameTable() {
  Lock();
  if (m_pList) m_pList->BuildNameTable();
  Unlock();
}

// The lock is held for the whole walk, so the count and the rows belong to the same state. pArray
// is added to, not cleared.
void CSyncStockList::JoinSymbols(CString& out, CStringArray* pArray) {
  out.Empty();
  Lock();
  if (m_pList) {
    CString s;
    for (int i = 0; i < m_pList->GetCount(); i++) {
      m_pList->GetSymbolID(i, s, FALSE);
      if (pArray) pArray->Add(s);
      out.AppendFormat("%s%s%c", "", s.GetString(), ',');
    }
    // Every id was followed by a comma: "A,B," becomes "A,B".
    out.TrimRight(",");
  }
  Unlock();
}
