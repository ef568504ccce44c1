/*
 * Keeps a user's symbol lists, the account symbol lists and the two-level tree of quote groups,
 * and answers panes that ask for their rows, counts, names and ids. The user's lists come from a
 * tab-separated file in the user folder, are edited in memory and go back to disk through a save
 * that replaces the whole file. Account lists live in memory beside a parallel vector of owners,
 * and the group tree is rebuilt from CHalpCore, which also turns entries into symbol records. A
 * type number passed to most look-ups picks the source: 1 the user's lists, 6 the account lists, 2
 * the groups, 4 the whole symbol table. Init has to run first, since it sets the file path and
 * fills the lists and groups.
 */
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CInfoItemSearch.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/pathmap.h"

namespace {

const char kListFile[] = "SymbolList.dat";
// The quote service's group type of its baskets; they form the groups of kind 3.
constexpr int kBasketSourceType = 5;
// The quote service's group type of its markets (one symbol each); they form the groups of kind 4.
constexpr int kMarketSourceType = 8;

// Returns false only when the file cannot be opened, and then leaves out untouched. An empty file
// gives true with an empty string, which lets Init tell "no file yet" from "a file without lists".
bool ReadWhole(const std::string& path, std::string& out) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  out.clear();
  char buf[8192];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof(buf), &n, nullptr) && n > 0) out.append(buf, n);
  CloseHandle(h);
  return true;
}

// The write helper takes a POSIX path while m_file holds a Windows one, so the path is converted
// first; an empty conversion counts as a failed write.
bool WriteAtomic(const std::string& path, const std::string& data) {
  std::string posix = PosixPathFromWin(path.c_str());
  return !posix.empty() && AtomicWriteFile(posix, data, 0644) == 0;
}

// Tabs, line ends and commas would break the file's lines and fields; names and entries never
// need them. The text is cut at max bytes, but never inside a double-byte character.
std::string Clean(const char* s, size_t max) {
  // Null gives an empty string. With max 19 and 18 bytes already taken, a double-byte character
  // would make 20, so the result ends at 18 bytes, while a single-byte one would still fit.
  std::string r;
  while (s && *s) {
    // A lead byte right before the terminator has no second byte to take; it falls through to the
    // single-byte path, so the loop never steps over the end of the text.
    if (IsDBCSLeadByte(static_cast<BYTE>(*s)) && s[1]) {
      if (r.size() + 2 > max) break;
      r.append(s, 2);
      s += 2;
      continue;
    }
    if (r.size() + 1 > max) break;
    r += (*s == '\t' || *s == '\n' || *s == '\r' || *s == ',') ? ' ' : *s;
    ++s;
  }
  return r;
}

std::vector<std::string> SplitCsv(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  // The index runs one past the last character so that the final field, which has no comma after
  // it, is stored as well. Blank fields are dropped: "2330.TW, ,2317.TW" gives two entries.
  for (size_t i = 0; i <= s.size(); i++) {
    if (i == s.size() || s[i] == ',') {
      size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
      if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
      cur.clear();
    } else {
      cur += s[i];
    }
  }
  return out;
}

void CopyField(char* dst, size_t size, const std::string& src) {
  // Zeroing the whole field and copying at most size - 1 bytes keeps the text terminated even when
  // it is cut. The size must be at least 1, or size - 1 would wrap around.
  std::memset(dst, 0, size);
  std::memcpy(dst, src.data(), std::min(size - 1, src.size()));
}


}  // namespace

CGoxSymbolListMgr::CGoxSymbolListMgr() = default;
CGoxSymbolListMgr::~CGoxSymbolListMgr() = default;

BOOL CGoxSymbolListMgr::Init(LPCSTR szUserFolder, int, int, int, CStringArray*, int, int) {
  if (!szUserFolder || !*szUserFolder) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_file = szUserFolder;
  if (m_file.back() != '\\' && m_file.back() != '/') m_file += '\\';
  m_file += kListFile;
  // Load appends and skips ids that are already present, so the lists must be empty before it
  // runs.
  m_lists.clear();
  // The starter list appears only when the file cannot be opened. A user who saved an empty set of
  // lists gets the empty set back. The starter list stays in memory until something calls
  // SaveSymbolList.
  if (!Load()) {
    List l;
    l.id = "ID_1";
    l.name = ACP("自選股1");
    l.entries = {"TSE.TW", "OTC.TW", "2330.TW", "2317.TW", "2454.TW", "2412.TW", "2882.TW"};
    m_lists.push_back(l);
    // The starter list has taken ID_1, so the next free number is 2.
    m_nextID = 2;
  }
  LoadGroups();
  m_symbolTable.InitAuthorizedExch();
  return TRUE;
}

// Reads one list per line as id, tab, name, tab, comma-separated entries. True means the file was
// read, even if no line in it gave a list.
bool CGoxSymbolListMgr::Load() {
  std::string data;
  if (!ReadWhole(m_file, data)) return false;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t t1 = line.find('\t');
    size_t t2 = t1 == std::string::npos ? std::string::npos : line.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;  // a damaged line is dropped, the others stay
    List l;
    // Ids are cut to 36 bytes before the duplicate check below, so two longer ids that agree in
    // those bytes count as the same one and the first line wins.
    l.id = line.substr(0, std::min<size_t>(t1, 36));
    l.name = Clean(line.substr(t1 + 1, t2 - t1 - 1).c_str(), 64);
    l.entries = SplitCsv(line.substr(t2 + 1));
    if (l.id.empty() || FindList(l.id.c_str(), 1)) continue;
    // Raises m_nextID past the numbers in the file, so that NewID does not hand out an id that a
    // loaded list already carries.
    NoteID(l.id);
    m_lists.push_back(std::move(l));
  }
  return true;
}

// Writes m_lists in the line format that Load reads; the account lists are not part of the file.
// Returns 0 before Init has set the path, and also when the write fails.
int CGoxSymbolListMgr::SaveSymbolList() {
  if (m_file.empty()) return 0;
  std::string data;
  for (const List& l : m_lists) {
    data += l.id + "\t" + l.name + "\t";
    for (size_t i = 0; i < l.entries.size(); i++) data += (i ? "," : "") + l.entries[i];
    data += "\n";
  }
  return WriteAtomic(m_file, data) ? 1 : 0;
}

// Rebuilds the whole tree. Group handles are made of positions in m_groups and in a group's subs,
// so a handle obtained before a rebuild may name another group, or none, afterwards; ids and names
// are the thing to keep.
void CGoxSymbolListMgr::LoadGroups() {
  m_groups.clear();
  m_subs.clear();
  for (const QuoteGroupInfo& g : CHalpCore::Get().Groups()) {
    // A group whose id is a directory path ("G03010,G13010010") sits under the top group its
    // path names; the others under the top group of their type.
    const size_t comma = g.id.find(',');
    // With the path "G03010,G13010010" the code is "G03010" and the subgroup's id is "G13010010".
    // A group of type 5 without a comma goes under the code "5" and keeps its full id.
    std::string code = comma == std::string::npos ? std::to_string(g.type) : g.id.substr(0, comma);
    auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& x) { return x.id == code; });
    if (it == m_groups.end()) {
      Group ng;
      // Kind and name come from the first quote group that opens this top group. Later ones with
      // the same code only add a subgroup to it.
      ng.kind = g.type == kBasketSourceType ? 3 : g.type == kMarketSourceType ? 4 : 1;
      ng.id = code;
      ng.name = g.type == kMarketSourceType ? ACP("市場") : HalpGroupName(g.type);
      m_groups.push_back(ng);
      // push_back may have moved the vector's storage, so the iterator is taken anew before it is
      // used below.
      it = m_groups.end() - 1;
    }
    SubGroup s;
    s.id = comma == std::string::npos ? g.id : g.id.substr(comma + 1);
    s.name = g.name;
    s.members = g.members;
    // The size before the push_back is the position the new subgroup is about to get. Storing an
    // index rather than a pointer keeps the link good while m_subs grows.
    it->subs.push_back(static_cast<int>(m_subs.size()));
    m_subs.push_back(std::move(s));
  }
}

// ---- Lists -------------------------------------------------------------------------------------

const CGoxSymbolListMgr::List* CGoxSymbolListMgr::FindList(LPCSTR szID, int nType) const {
  if (!szID) return nullptr;
  // Other types bind to m_lists here for the moment, and the next line turns them away. The
  // pointer returned points into the vector, so it must not be used after lists are added or
  // removed.
  const std::vector<List>& v = nType == 6 ? m_accounts : m_lists;
  if (nType != 1 && nType != 6) return nullptr;
  for (const List& l : v)
    if (l.id == szID) return &l;
  return nullptr;
}

CGoxSymbolListMgr::List* CGoxSymbolListMgr::FindList(LPCSTR szID, int nType) {
  // Dropping const is allowed because this overload is called on an object that is not const.
  return const_cast<List*>(static_cast<const CGoxSymbolListMgr*>(this)->FindList(szID, nType));
}

// For type 2 this counts the top groups of all kinds; GetGroupCount is the one that filters by
// kind.
int CGoxSymbolListMgr::GetGoxSymbolListCount(int nType) const {
  if (nType == 1) return static_cast<int>(m_lists.size());
  if (nType == 6) return static_cast<int>(m_accounts.size());
  if (nType == 2) return static_cast<int>(m_groups.size());
  return 0;
}

BOOL CGoxSymbolListMgr::GetGoxSymbolListInfo(int nIndex, GoxSymbolListInfo* pInfo, int nType) const {
  const std::vector<List>& v = nType == 6 ? m_accounts : m_lists;
  if (!pInfo || (nType != 1 && nType != 6) || nIndex < 0 || nIndex >= static_cast<int>(v.size())) return FALSE;
  CopyField(pInfo->szID, sizeof(pInfo->szID), v[nIndex].id);
  CopyField(pInfo->szName, sizeof(pInfo->szName), v[nIndex].name);
  return TRUE;
}

BOOL CGoxSymbolListMgr::GetGoxSymbolListName(LPCSTR szID, CString& name, int nType) const {
  name.Empty();
  const List* l = FindList(szID, nType);
  if (!l) return FALSE;
  name = l->name.c_str();
  return TRUE;
}

// A system list is recognised by the "SYS_" prefix of its id alone, and only among lists of type
// 1.
BOOL CGoxSymbolListMgr::IsSystemList(const GoxSymbolListInfo* pInfo, int nType) {
  return pInfo != nullptr && nType == 1 && std::strncmp(pInfo->szID, "SYS_", 4) == 0;
}

int CGoxSymbolListMgr::GetDefaultListIdx() const { return m_lists.empty() ? -1 : 0; }

BOOL CGoxSymbolListMgr::CheckValidSymbolList(LPCSTR szID, int nType) const { return FindList(szID, nType) != nullptr; }

BOOL CGoxSymbolListMgr::CheckSymbolListExist(LPCSTR szID, int nType) const { return FindList(szID, nType) != nullptr; }

// ---- Entries -----------------------------------------------------------------------------------

bool CGoxSymbolListMgr::Entries(LPCSTR szID, int nType, std::vector<std::string>& out) const {
  // Collects the ids behind one list, subgroup or the whole table. False means that the id or type
  // is unknown; an existing but empty source gives true and an empty vector.
  out.clear();
  if (nType == 1 || nType == 6) {
    const List* l = FindList(szID, nType);
    if (!l) return false;
    out = l->entries;
    return true;
  }
  if (nType == 2) {
    int h = 0, g, s;
    // A top group has s = -1 and no members of its own, so type 2 needs an id that names a
    // subgroup, in the form "group,subgroup".
    if (!GetGroupHandle(1, szID, &h, 0) || !Split(h, g, s) || s < 0) return false;
    // Members are positions in the symbol table. Those for which At() finds no symbol are skipped,
    // so the result can be shorter than the member list.
    for (int m : m_subs[m_groups[g].subs[s]].members)
      if (HalpSymbolPtr p = CHalpCore::Get().At(m)) out.push_back(p->id);
    return true;
  }
  if (nType == 4) {
    for (const HalpSymbolPtr& p : CHalpCore::Get().Table()) out.push_back(p->id);
    return true;
  }
  return false;
}

// An unknown id and an empty list both give 0; CheckSymbolListExist tells them apart for types 1
// and 6.
int CGoxSymbolListMgr::GetGoxSymbolCount(LPCSTR szID, int nType) const {
  // Lists are read in place: a row's look-up must not copy its whole list.
  if (nType == 1 || nType == 6) {
    const List* l = FindList(szID, nType);
    return l ? static_cast<int>(l->entries.size()) : 0;
  }
  std::vector<std::string> e;
  return Entries(szID, nType, e) ? static_cast<int>(e.size()) : 0;
}

void CGoxSymbolListMgr::EntryRecord(const std::string& entry, SymbolInfo* pInfo) const {
  // A colon marks an entry as a header inside the list, so it is not looked up as a symbol.
  HalpSymbolPtr s = entry.find(':') == std::string::npos ? CHalpCore::Get().Find(entry) : nullptr;
  if (s) {
    s->FillSymbolInfo(*pInfo);
    return;
  }
  // A header, or a symbol the table does not know (any more): only its text.
  std::memset(pInfo, 0, sizeof(*pInfo));
  CopyField(pInfo->szSymbol, sizeof(pInfo->szSymbol), entry);
}

BOOL CGoxSymbolListMgr::GetGoxSymbolInfo(LPCSTR szID, int nPos, SymbolInfo* pInfo, int nType) const {
  if (!pInfo || nPos < 0) return FALSE;
  if (nType == 1 || nType == 6) {
    // The entry itself, not a copy of the list: panes ask for every row of long lists.
    const List* l = FindList(szID, nType);
    if (!l || nPos >= static_cast<int>(l->entries.size())) return FALSE;
    EntryRecord(l->entries[static_cast<size_t>(nPos)], pInfo);
    return TRUE;
  }
  if (nType == 4) {
    // All symbols: the table's own order, one record.
    HalpSymbolPtr p = CHalpCore::Get().At(nPos);
    if (!p) return FALSE;
    EntryRecord(p->id, pInfo);
    return TRUE;
  }
  // Groups go through the collected ids, so nPos counts the members that are still in the table,
  // matching GetGoxSymbolCount.
  std::vector<std::string> e;
  if (!Entries(szID, nType, e) || nPos >= static_cast<int>(e.size())) return FALSE;
  EntryRecord(e[static_cast<size_t>(nPos)], pInfo);
  return TRUE;
}

// Either output may be null. The text is emptied even when the call fails, while ids are appended
// to whatever the array already holds.
BOOL CGoxSymbolListMgr::GetSymbolListIDs(int nType, LPCSTR szID, CString* pText, CStringArray* pArray) const {
  std::vector<std::string> e;
  if (pText) pText->Empty();
  if (!Entries(szID, nType, e)) return FALSE;
  for (size_t i = 0; i < e.size(); i++) {
    if (pText) {
      if (i) *pText += ",";
      *pText += e[i].c_str();
    }
    if (pArray) pArray->Add(CString(e[i].c_str()));
  }
  return TRUE;
}

BOOL CGoxSymbolListMgr::GetSymoblIDList(LPCSTR szID, CString& out, int nType) const {
  return GetSymbolListIDs(nType, szID, &out, nullptr);
}

// Picks the records of the table by exchange and symbol type; a negative number means any. When
// nothing matches, the result is FALSE with a null array and a count of 0.
BOOL CGoxSymbolListMgr::GetSymbolInfos(int nExch, int nType, SymbolInfo** ppInfos, int* pCount) const {
  if (ppInfos) *ppInfos = nullptr;
  if (pCount) *pCount = 0;
  if (!ppInfos || !pCount) return FALSE;
  // This vector holds the symbol pointers from which pick borrows raw ones, so it has to stay
  // alive until the records are filled.
  std::vector<HalpSymbolPtr> t = CHalpCore::Get().Table();
  std::vector<const HalpSymbol*> pick;
  for (const HalpSymbolPtr& s : t)
    if ((nExch < 0 || s->exchId == nExch) && (nType < 0 || s->symbolType == nType)) pick.push_back(s.get());
  if (pick.empty()) return FALSE;
  // The array is made with new[] and handed to the caller; no pointer to it is kept here.
  SymbolInfo* recs = new SymbolInfo[pick.size()];
  for (size_t i = 0; i < pick.size(); i++) pick[i]->FillSymbolInfo(recs[i]);
  *ppInfos = recs;
  *pCount = static_cast<int>(pick.size());
  return TRUE;
}

BOOL CGoxSymbolListMgr::GetSymbolInfo(LPCSTR szSymbol, SymbolInfo* pInfo, int nExch) const {
  if (!pInfo || !szSymbol) return FALSE;
  HalpSymbolPtr s = CHalpCore::Get().Find(szSymbol);
  // The text is tried as given first. Only if that finds nothing is it tried again in the form
  // HandleDefaultExchangeSymbol makes of it.
  if (!s) s = CHalpCore::Get().Find(m_symbolTable.HandleDefaultExchangeSymbol(szSymbol).GetString());
  // The exchange is checked after the look-up, so a symbol found on another exchange ends in FALSE
  // rather than in a further search.
  if (!s || (nExch >= 0 && s->exchId != nExch)) return FALSE;
  s->FillSymbolInfo(*pInfo);
  return TRUE;
}

// When the user's own choice is switched on it replaces the table's default completely: with an
// empty m_userDefExch no exchange is a default one.
BOOL CGoxSymbolListMgr::IsDefaultExchange(int nExchID) const {
  if (m_bUseUserDefExch)
    return std::find(m_userDefExch.begin(), m_userDefExch.end(), nExchID) != m_userDefExch.end() ? TRUE : FALSE;
  return m_symbolTable.FindExchID(nExchID).CompareNoCase(m_symbolTable.GetDefaultExchange()) == 0;
}

// Replaces the user's exchanges but leaves m_bUseUserDefExch alone, so the new set has no effect
// on IsDefaultExchange while that switch is off.
void CGoxSymbolListMgr::UpdateDefaultExch(const CUIntArray& exchanges) {
  m_userDefExch.clear();
  for (INT_PTR i = 0; i < exchanges.GetSize(); ++i) m_userDefExch.push_back(static_cast<int>(exchanges[i]));
}

// ---- Editing -----------------------------------------------------------------------------------

int CGoxSymbolListMgr::InsertSymbolList(LPCSTR szID, int nPos, LPCSTR szSymbol, BOOL bBefore) {
  // Like the delete, replace and swap below, this changes only the user's lists in memory; the
  // caller has to call SaveSymbolList to keep the change.
  List* l = FindList(szID, 1);
  std::string e = Clean(szSymbol, 19);
  if (!l || e.empty()) return 0;
  // In a list of three, nPos 1 inserts at 1 when placed before and at 2 when placed after.
  // Positions outside the list are pulled to its ends, so 99 appends and -5 puts the entry first.
  int at = bBefore ? nPos : nPos + 1;
  if (at < 0) at = 0;
  if (at > static_cast<int>(l->entries.size())) at = static_cast<int>(l->entries.size());
  l->entries.insert(l->entries.begin() + at, e);
  return 1;
}

int CGoxSymbolListMgr::DeleteSymbolList(LPCSTR szID, int nPos) {
  List* l = FindList(szID, 1);
  if (!l || nPos < 0 || nPos >= static_cast<int>(l->entries.size())) return 0;
  l->entries.erase(l->entries.begin() + nPos);
  return 1;
}

int CGoxSymbolListMgr::ReplaceSymbolList(LPCSTR szID, int nPos, LPCSTR szSymbol) {
  List* l = FindList(szID, 1);
  std::string e = Clean(szSymbol, 19);
  if (!l || e.empty() || nPos < 0 || nPos >= static_cast<int>(l->entries.size())) return 0;
  l->entries[nPos] = e;
  return 1;
}

int CGoxSymbolListMgr::SwapSymbolList(LPCSTR szID, int a, int b) {
  List* l = FindList(szID, 1);
  int n = l ? static_cast<int>(l->entries.size()) : 0;
  if (!l || a < 0 || b < 0 || a >= n || b >= n) return 0;
  std::swap(l->entries[a], l->entries[b]);
  return 1;
}

// Creates the list, or overwrites the name and entries of the one that already has this id. With
// bSave the result is that of the save, and the list stays changed in memory even if the save
// fails.
int CGoxSymbolListMgr::AddSymbolList(LPCSTR szID, int nType, LPCSTR szName, LPCSTR szSymbols, BOOL bSave) {
  if (nType != 1) return 0;
  std::string id = Clean(szID, 36);
  List* l = id.empty() ? nullptr : FindList(id.c_str(), 1);
  if (!l) {
    // An empty id asks for a generated one, while an id chosen by the caller is noted so that a
    // later generated id does not repeat it.
    if (id.empty()) id = NewID();
    else
      NoteID(id);
    m_lists.push_back(List{id, "", {}});
    // Taken after the push_back, which may move the stored lists.
    l = &m_lists.back();
  }
  l->name = Clean(szName, 64);
  l->entries.clear();
  for (const std::string& e : SplitCsv(szSymbols ? szSymbols : ""))
    l->entries.push_back(Clean(e.c_str(), 19));
  return bSave ? SaveSymbolList() : 1;
}

void CGoxSymbolListMgr::NoteID(const std::string& id) {
  // New ids follow the highest "ID_<n>" seen; a number past what an int holds moves nothing.
  if (id.compare(0, 3, "ID_") != 0) return;
  char* end = nullptr;
  // With m_nextID at 3, "ID_7" moves it to 8 and "ID_2" leaves it. Reading stops at the first
  // character that is not a digit, and digits too long for the type come back as its largest
  // value, which the range check below refuses.
  long long n = std::strtoll(id.c_str() + 3, &end, 10);
  if (end != id.c_str() + 3 && n >= m_nextID && n < INT_MAX) m_nextID = static_cast<int>(n) + 1;
}

std::string CGoxSymbolListMgr::NewID() {
  // The number after the highest one read; once the numbers run out at INT_MAX, the lowest one
  // still free.
  int n = m_nextID;
  auto taken = [&](int k) { return FindList(("ID_" + std::to_string(k)).c_str(), 1) != nullptr; };
  // With m_nextID at INT_MAX and that number free, it is handed out and the counter stays. The
  // next call finds it taken and searches upward from 1, which ends because the lists are finite.
  if (taken(n))
    for (n = 1; taken(n); ++n) {
    }
  // The counter moves on only when its own number was used; a number found by the search from 1
  // leaves it where it is.
  if (n == m_nextID && m_nextID < INT_MAX) ++m_nextID;
  return "ID_" + std::to_string(n);
}

// Replaces all of the user's lists and saves them. A result of 0 means the save failed, but the
// new lists are in force in memory all the same.
int CGoxSymbolListMgr::SetUserLists(const std::vector<ListData>& lists) {
  std::vector<List> next;
  for (const ListData& in : lists) {
    List l;
    l.id = Clean(in.id.c_str(), 36);
    l.name = Clean(in.name.c_str(), 64);
    for (const std::string& e : in.entries) {
      std::string c = Clean(e.c_str(), 19);
      if (!c.empty()) l.entries.push_back(c);
    }
    // An id given twice keeps its first list; the second becomes a new one.
    if (!l.id.empty() && std::any_of(next.begin(), next.end(), [&](const List& x) { return x.id == l.id; }))
      l.id.clear();
    next.push_back(std::move(l));
  }
  m_lists = std::move(next);
  // All given ids are noted before any new one is made. With m_nextID at 2 and the ids "" and
  // "ID_5", the counter first goes to 6 and the first list becomes ID_6, clear of the ids that
  // come later.
  for (const List& l : m_lists) NoteID(l.id);
  for (List& l : m_lists)
    if (l.id.empty()) l.id = NewID();
  return SaveSymbolList();
}

BOOL CGoxSymbolListMgr::GetSymbolList(LPCSTR szID, CSymbolList** ppList, int nType) {
  if (ppList) *ppList = nullptr;
  // FindList also refuses a null id, so szID can be used as part of the map key below.
  if (!ppList || !FindList(szID, nType)) return FALSE;
  // There is one handle object per type and id, owned by m_handles, so repeated calls give the
  // same pointer and the caller must not delete it. It carries only the type and id, not the
  // entries.
  std::unique_ptr<CSymbolList>& h = m_handles[{nType, szID}];
  if (!h) {
    h = std::make_unique<CSymbolList>();
    h->m_type = nType;
    h->m_id = szID;
  }
  *ppList = h.get();
  return TRUE;
}

BOOL CGoxSymbolListMgr::ResolveTypedSymbol(CSymbolTableMgr* pTable, LPCSTR szText, CString& id) {
  id.Empty();
  if (!pTable || !szText) return FALSE;
  CString text = szText;
  text.Trim();
  // Only the first word is used, so "2330 ABC" is looked up as "2330". Trim has already removed
  // leading blanks, so a blank found here is never at 0.
  const int blank = text.Find(' ');
  if (blank > 0) text = text.Left(blank);
  if (text.IsEmpty()) return FALSE;
  CString found;
  if (pTable->LookUpSymbolGetString(1, text, "", found) && !found.IsEmpty()) {
    id = found;
    return TRUE;
  }
  // The code as typed wins over the one with the default market added, and both win over a match
  // by name. If adding the market changes nothing, the same look-up is not repeated.
  const CString withMarket = pTable->HandleDefaultExchangeSymbol(text);
  if (withMarket != text && pTable->LookUpSymbolGetString(1, withMarket, "", found) && !found.IsEmpty()) {
    id = found;
    return TRUE;
  }
  if (pTable->LookUpNameGetSymbolID(text, &found) && !found.IsEmpty()) {
    id = found;
    return TRUE;
  }
  return FALSE;
}

// ---- Groups ------------------------------------------------------------------------------------

bool CGoxSymbolListMgr::Split(int handle, int& group, int& sub) const {
  // A handle holds the group's position plus 1 in its upper 16 bits and the subgroup's position
  // plus 1 in the lower 16. For 196613, which is 3 * 65536 + 5, that gives group 2 and sub 4. The
  // added 1 leaves handle 0 free to mean the root.
  group = (handle >> 16) - 1;
  sub = (handle & 0xFFFF) - 1;
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
  // A sub of -1 passes and means the top group itself, so callers that need a subgroup must test s
  // < 0. The cast keeps the comparison signed; against an unsigned size, -1 would turn into a huge
  // number and fail.
  return sub < static_cast<int>(m_groups[group].subs.size());
}

bool CGoxSymbolListMgr::Split(int nKind, int handle, int& group, int& sub) const {
  return Split(handle, group, sub) && InKind(nKind, m_groups[group]);
}

int CGoxSymbolListMgr::TopGroup(int nKind, int nIndex) const {
  if (nIndex < 0) return -1;
  // nIndex counts down only on groups of the wanted kind, because && skips the decrement for the
  // others. If groups 0 and 2 match, index 1 gives 2.
  for (size_t i = 0; i < m_groups.size(); i++)
    if (InKind(nKind, m_groups[i]) && nIndex-- == 0) return static_cast<int>(i);
  return -1;
}

BOOL CGoxSymbolListMgr::GetGroupHandle(int nKind, LPCSTR szID, int* pHandle, int) const {
  if (pHandle) *pHandle = 0;
  if (!szID || !pHandle) return FALSE;
  std::string id(szID);
  size_t comma = id.find(',');
  // Only the first comma separates the parts, as in LoadGroups; a further comma stays in the
  // subgroup's part. Either part may be a name or an id.
  std::string g = id.substr(0, comma), s = comma == std::string::npos ? std::string() : id.substr(comma + 1);
  for (size_t i = 0; i < m_groups.size(); i++) {
    if (!InKind(nKind, m_groups[i]) || (m_groups[i].name != g && m_groups[i].id != g)) continue;
    if (comma == std::string::npos) {
      *pHandle = static_cast<int>(i + 1) << 16;
      return TRUE;
    }
    const std::vector<int>& subs = m_groups[i].subs;
    for (size_t k = 0; k < subs.size(); k++)
      if (m_subs[subs[k]].name == s || m_subs[subs[k]].id == s) {
        *pHandle = (static_cast<int>(i + 1) << 16) | static_cast<int>(k + 1);
        return TRUE;
      }
    // The first top group that matches decides: if it lacks the subgroup, later groups of the same
    // name are not tried, and the handle stays 0.
    return FALSE;
  }
  return FALSE;
}

int CGoxSymbolListMgr::GetGroupCount(int nKind, int hGroup) const {
  // Handle 0 asks for the top groups of the kind. A top group's handle gives its number of
  // subgroups, and a subgroup's handle gives 0, as the tree has just two levels.
  if (hGroup == 0)
    return static_cast<int>(std::count_if(m_groups.begin(), m_groups.end(), [&](const Group& x) { return InKind(nKind, x); }));
  int g, s;
  if (!Split(nKind, hGroup, g, s) || s >= 0) return 0;
  return static_cast<int>(m_groups[g].subs.size());
}

BOOL CGoxSymbolListMgr::GetGroupInfo(int nKind, int hGroup, int nIndex, HalpGroupInfo* pInfo) const {
  if (!pInfo || nIndex < 0) return FALSE;
  // Clearing the record first also leaves bHasSub at 0 for the subgroups filled in further down.
  std::memset(pInfo, 0, sizeof(*pInfo));
  if (hGroup == 0) {
    const int top = TopGroup(nKind, nIndex);
    if (top < 0) return FALSE;
    const Group& group = m_groups[static_cast<size_t>(top)];
    pInfo->nType = static_cast<int16_t>(group.kind);
    CopyField(pInfo->szID, sizeof(pInfo->szID), group.id);
    CopyField(pInfo->szName, sizeof(pInfo->szName), group.name);
    pInfo->bHasSub = 1;
    return TRUE;
  }
  int g, s;
  if (!Split(nKind, hGroup, g, s) || s >= 0 || nIndex >= static_cast<int>(m_groups[g].subs.size())) return FALSE;
  const SubGroup& sub = m_subs[m_groups[g].subs[nIndex]];
  pInfo->nType = 2;
  CopyField(pInfo->szID, sizeof(pInfo->szID), sub.id);
  CopyField(pInfo->szName, sizeof(pInfo->szName), sub.name);
  return TRUE;
}

int CGoxSymbolListMgr::GetGroupSymbolCount(int hGroup) const {
  int g, s;
  if (!Split(hGroup, g, s) || s < 0) return 0;
  // Counts every stored member, including those the table no longer finds. GetGroupSymbolInfo
  // returns FALSE for these, so a caller's loop should go on past such an index.
  return static_cast<int>(m_subs[m_groups[g].subs[s]].members.size());
}

BOOL CGoxSymbolListMgr::GetGroupSymbolInfo(int hGroup, int nIndex, SymbolInfo* pInfo) const {
  int g, s;
  if (!pInfo || !Split(hGroup, g, s) || s < 0) return FALSE;
  const std::vector<int>& m = m_subs[m_groups[g].subs[s]].members;
  if (nIndex < 0 || nIndex >= static_cast<int>(m.size())) return FALSE;
  HalpSymbolPtr p = CHalpCore::Get().At(m[nIndex]);
  if (!p) return FALSE;
  p->FillSymbolInfo(*pInfo);
  return TRUE;
}

BOOL CGoxSymbolListMgr::GetGroupListIDs(int hGroup, CString& out) const {
  out.Empty();
  int g, s;
  if (!Split(hGroup, g, s) || s < 0) return FALSE;
  std::string ids;
  for (int m : m_subs[m_groups[g].subs[s]].members)
    if (HalpSymbolPtr p = CHalpCore::Get().At(m)) ids += (ids.empty() ? "" : ",") + p->id;
  out = ids.c_str();
  // A valid subgroup without a single known symbol gives FALSE here, whereas GetSymbolListIDs
  // reports TRUE with empty text.
  return !ids.empty();
}

BOOL CGoxSymbolListMgr::GetGroupName(int hGroup, CString& name) const {
  name.Empty();
  int g, s;
  if (!Split(hGroup, g, s)) return FALSE;
  name = (s < 0 ? m_groups[g].name : m_subs[m_groups[g].subs[s]].name).c_str();
  return TRUE;
}

BOOL CGoxSymbolListMgr::GetGroupName(int nKind, LPCSTR szID, CString& name, int nFlag) const {
  int h = 0;
  if (!GetGroupHandle(nKind, szID, &h, nFlag)) {
    name.Empty();
    return FALSE;
  }
  return GetGroupName(h, name);
}

// ---- Notices -----------------------------------------------------------------------------------

BOOL CGoxSymbolListMgr::UpdateExchSymbolChange(int, const char*, int, int) { return TRUE; }

BOOL CGoxSymbolListMgr::UpdateGroupType(int) {
  // The whole tree is rebuilt whichever group the notice names, so group handles have to be
  // fetched again afterwards.
  LoadGroups();
  return TRUE;
}

BOOL CGoxSymbolListMgr::UpdateGroup(int, LPCSTR) {
  LoadGroups();
  return TRUE;
}

BOOL CGoxSymbolListMgr::UpdateGoxSymbolList() {
  // Another copy of the program may have changed the user's lists: read them again when the
  // file is there, keep those in memory otherwise.
  std::vector<List> keep = m_lists;
  // Without the clear, Load would skip each id still in memory and its changes in the file would
  // be missed. When the file can be read, edits not yet saved are lost.
  m_lists.clear();
  if (!Load()) m_lists = std::move(keep);
  LoadGroups();
  return TRUE;
}

BOOL CGoxSymbolListMgr::UpdateTSLogin(LPCSTR) { return TRUE; }

BOOL CGoxSymbolListMgr::UpDataTSAccHodling(LPCSTR, LPCSTR, int) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

BOOL CGoxSymbolListMgr::ReLoadDefaultExch(int) { return TRUE; }

// Stores or replaces the symbols of one account in memory. The parts are trimmed of blanks and
// tabs, and empty or repeated ones are dropped, so " 2330.TW,,2330.TW" leaves one entry.
BOOL CGoxSymbolListMgr::SetTSAccountList(LPCSTR szTSID, int nType, LPCSTR szAccount, LPCSTR szSymbols) {
  if (!szTSID || !*szTSID || !szAccount || !*szAccount || nType < 1 || nType > 3) return FALSE;
  // Type 2 with account "12345" becomes "212345". Types are limited to 1 to 3, so the first digit
  // is always the type and two different pairs cannot give the same id.
  const std::string id = std::to_string(nType) + szAccount;
  // The id is what the lists' record and the list ids of the panes carry: never a cut one.
  if (id.size() >= sizeof(GoxSymbolListInfo{}.szID) || id.find(',') != std::string::npos) return FALSE;
  std::vector<std::string> entries;
  for (const char* p = szSymbols ? szSymbols : ""; *p;) {
    const char* end = std::strchr(p, ',');
    std::string one(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
    const size_t first = one.find_first_not_of(" \t"), last = one.find_last_not_of(" \t");
    one = first == std::string::npos ? std::string() : one.substr(first, last - first + 1);
    if (!one.empty() && std::find(entries.begin(), entries.end(), one) == entries.end()) entries.push_back(one);
    if (!end) break;
    p = end + 1;
  }
  for (size_t i = 0; i < m_accounts.size(); ++i)
    if (m_accounts[i].id == id) {
      m_accounts[i].entries = std::move(entries);
      // The id does not contain szTSID, so the same type and account under another szTSID takes
      // over this list and its owner. m_accounts and m_accountOwners must match index by index.
      m_accountOwners[i] = AccountOwner{szTSID, nType, szAccount};
      return TRUE;
    }
  m_accounts.push_back(List{id, szAccount, std::move(entries)});
  m_accountOwners.push_back(AccountOwner{szTSID, nType, szAccount});
  return TRUE;
}

// Merges the symbols of the matching accounts, each symbol once and in the order first met. A null
// or empty szAccount takes all accounts of that owner and type. TRUE means that an account
// matched, even if the text is empty.
BOOL CGoxSymbolListMgr::GetTSSymbolLists(LPCSTR szTSID, int nType, LPCSTR szAccount, CString& out) const {
  out.Empty();
  if (!szTSID || !*szTSID) return FALSE;
  const bool anyAccount = !szAccount || !*szAccount;
  std::vector<std::string> symbols;
  bool found = false;
  for (size_t i = 0; i < m_accounts.size(); ++i) {
    const AccountOwner& o = m_accountOwners[i];
    if (o.tsid != szTSID || o.type != nType || (!anyAccount && o.account != szAccount)) continue;
    found = true;
    for (const std::string& e : m_accounts[i].entries)
      if (std::find(symbols.begin(), symbols.end(), e) == symbols.end()) symbols.push_back(e);
  }
  std::string text;
  for (const std::string& e : symbols) text += (text.empty() ? "" : ",") + e;
  out = text.c_str();
  return found ? TRUE : FALSE;
}

void CGoxSymbolListMgr::ClearTSAccountLists(LPCSTR szTSID) {
  if (!szTSID) return;
  // Going from the end, an erase shifts only entries already visited. Both vectors lose the same
  // index, which keeps lists and owners paired.
  for (size_t i = m_accounts.size(); i-- > 0;)
    if (m_accountOwners[i].tsid == szTSID) {
      m_accounts.erase(m_accounts.begin() + static_cast<std::ptrdiff_t>(i));
      m_accountOwners.erase(m_accountOwners.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

namespace {

// The outputs are copied whatever the search returns, so callers have to judge by the return value
// whether something was chosen.
int RunSearch(HWND hOwner, InfoItemSearch& s, CString& label, CString& key, CString* number) {
  INT_PTR r = RunInfoItemSearch(hOwner, &s);
  label = s.label;
  key = s.key;
  if (number) *number = s.number;
  return static_cast<int>(r);
}

}  // namespace

int CGoxSymbolListMgr::DoSearchFinIndi(HWND hOwner, LPCSTR szCurrent, CString& label, CString& key) {
  InfoItemSearch s;
  s.rows = CStockKey::GetInfoArray(8);
  s.labelWithPrefix = true;
  s.caption = ACP("財務指標");
  s.prompt = ACP("搜尋:");
  s.current = szCurrent ? szCurrent : "";
  return RunSearch(hOwner, s, label, key, nullptr);
}

int CGoxSymbolListMgr::DoSearchCommIndi(HWND hOwner, LPCSTR szCurrent, CString& name, CString& key, LPCSTR szTitle1,
                                        LPCSTR szTitle2, int nInfoType) {
  InfoItemSearch s;
  s.rows = CStockKey::GetInfoArray(nInfoType);
  // A null or empty title falls back to the built-in text, and the prompt below does the same.
  s.caption = szTitle1 && *szTitle1 ? CString(szTitle1) : CString(ACP("資料項目"));
  s.prompt = szTitle2 && *szTitle2 ? CString(szTitle2) : CString(ACP("搜尋:"));
  s.current = szCurrent ? szCurrent : "";
  return RunSearch(hOwner, s, name, key, nullptr);
}

int CGoxSymbolListMgr::DoSearchOptionIndi(HWND hOwner, LPCSTR szCurrent, CString& name, CString& key,
                                          CString& number) {
  InfoItemSearch s;
  s.rows = CStockKey::GetInfoArray(11);
  s.caption = ACP("選擇權指標");
  s.prompt = ACP("搜尋:");
  s.current = szCurrent ? szCurrent : "";
  // Unlike the two searches above, this one also passes the number of the search on to the caller.
  return RunSearch(hOwner, s, name, key, &number);
}
