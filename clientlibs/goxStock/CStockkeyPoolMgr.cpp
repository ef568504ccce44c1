/*
 * Keeps reference-counted stock keys in m_keys under one canonical upper-case id, so different
 * spellings of a symbol share a key. Look-ups try the last text found, then the hash index, and
 * only then ask the quote library for another spelling. Quote lists are ordinary holders that take
 * one reference per symbol. m_index and m_lastKey point into m_keys, so AddPoolStockKey and Drop
 * must change all three together.
 */
#include "clientlibs/goxStock/CStockkeyPoolMgr.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/goxStock/CTAStockKey.h"

CStockkeyPoolMgr::CStockkeyPoolMgr(int) {}

CStockkeyPoolMgr::~CStockkeyPoolMgr() { ClearPoolStockKey(); }

BOOL CStockkeyPoolMgr::Init(LPCSTR szPoolName) {
  m_name = szPoolName ? szPoolName : "";
  return TRUE;
}

// Trims blanks and tabs and raises only a to z, independent of locale: " 2330.tw " becomes
// "2330.TW". Null gives an empty string.
std::string CStockkeyPoolMgr::KeyOf(LPCSTR s) {
  std::string k(s ? s : "");
  size_t b = k.find_first_not_of(" \t"), e = k.find_last_not_of(" \t");
  k = b == std::string::npos ? std::string() : k.substr(b, e - b + 1);
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// The view points into buf, so it is valid only as long as buf is. An empty text gives a non-null
// data(), which tells it apart from a text too long for buf.
std::string_view CStockkeyPoolMgr::KeyOf(LPCSTR s, char (&buf)[32]) {
  if (!s) return std::string_view("", 0);
  while (*s == ' ' || *s == '\t') ++s;
  size_t n = 0, kept = 0;  // kept: the length up to the last character that is no blank
  for (; s[n]; ++n) {
    // Trailing blanks count towards the 32 characters, leading ones do not.
    if (n >= sizeof(buf)) return std::string_view();
    const char c = s[n];
    buf[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (c != ' ' && c != '\t') kept = n + 1;
  }
  return std::string_view(buf, kept);
}

std::vector<std::string> CStockkeyPoolMgr::Split(LPCSTR csv) const {
  std::vector<std::string> out;
  if (!csv) return out;
  std::string cur;
  for (const char* p = csv;; p++) {
    // The terminator is treated as a last comma, so the final symbol is stored too: "a, A,,b"
    // gives A and B.
    if (*p == ',' || !*p) {
      std::string k = KeyOf(cur.c_str());
      if (!k.empty() && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return out;
}

std::string CStockkeyPoolMgr::Canonical(LPCSTR szSymbol) const {
  std::string k = KeyOf(szSymbol);
  // An id already pooled is answered without asking the quote library.
  if (k.empty() || m_keys.count(k)) return k;
  // A read id, or another spelling, names the same symbol: the pool keeps it under its id.
  HalpSymbolPtr s = CHalpCore::Get().Find(k);
  // A symbol the library cannot find keeps its trimmed upper-case text, so Setup decides whether
  // it can be pooled.
  return s ? KeyOf(s->id.c_str()) : k;
}

CStockKey* CStockkeyPoolMgr::AddPoolStockKey(LPCSTR szSymbol, BOOL, BOOL, BOOL, BOOL) {
  std::string k = Canonical(szSymbol);
  if (k.empty()) return nullptr;
  auto it = m_keys.find(k);
  if (it != m_keys.end()) {
    it->second.refs++;
    return it->second.key;
  }
  // Pooled keys can give their minute records too (the sector charts' trails).
  CStockKey* key = new CTAStockKey;
  // Nothing has been entered in the pool yet, so a failed setup leaves no trace.
  if (!key->Setup(k.c_str(), 0, nullptr, nullptr, 1, false)) {
    delete key;
    return nullptr;
  }
  auto added = m_keys.emplace(k, Entry()).first;
  Entry& e = added->second;
  // The index must view the map's own copy of the id: the local k ends with this call, while map
  // nodes do not move.
  m_index[added->first] = &e;
  m_lastKey = nullptr;
  e.key = key;
  e.refs = 1;
  // A key without a symbol (a ranked list, a page symbol) follows its own notifications.
  e.id = key->Symbol() ? key->Symbol()->id : std::string();
  // Drop unsubscribes with this same stored id, which keeps the two calls paired.
  if (!e.id.empty()) CHalpCore::Get().SubscribeId(e.id);
  return key;
}

CStockKey* CStockkeyPoolMgr::GetPoolStockKey(LPCSTR szSymbol) const {
  // m_lastKey is tested first because Drop clears only the pointer and leaves the old text in
  // m_lastAsked.
  if (m_lastKey && szSymbol && std::strcmp(szSymbol, m_lastAsked) == 0) return m_lastKey;
  // A text that is one of the pool's ids is its own spelling (ids are kept trimmed and in upper
  // case); any other is spelled as the pool keeps ids first.
  char buf[32];
  std::string_view k = szSymbol ? std::string_view(szSymbol) : std::string_view("", 0);
  auto hashed = m_index.find(k);
  if (hashed == m_index.end()) {
    k = KeyOf(szSymbol, buf);
    hashed = k.data() ? m_index.find(k) : m_index.end();
  }
  if (hashed != m_index.end()) {
    // The size given for a null text fails the next test, so null is never copied. Texts of 32
    // characters or more are found but not remembered.
    const size_t n = szSymbol ? std::strlen(szSymbol) : sizeof(m_lastAsked);
    if (n < sizeof(m_lastAsked)) {
      std::memcpy(m_lastAsked, szSymbol, n + 1);
      m_lastKey = hashed->second->key;
    }
    return hashed->second->key;
  }
  // A non-null k was already looked up in the index; only a text too long for buf needs the string
  // version here.
  auto it = k.data() ? m_keys.end() : m_keys.find(KeyOf(szSymbol));
  if (it == m_keys.end()) it = m_keys.find(Canonical(szSymbol));
  return it == m_keys.end() ? nullptr : it->second.key;
}

void CStockkeyPoolMgr::Drop(KeyMap::iterator it) {
  if (!it->second.id.empty()) CHalpCore::Get().UnsubscribeId(it->second.id);
  delete it->second.key;
  // Erased before the map entry, because the index's key is a view of that entry's string.
  m_index.erase(std::string_view(it->first));
  m_lastKey = nullptr;
  m_keys.erase(it);
}

BOOL CStockkeyPoolMgr::DelPoolStockKey(LPCSTR szSymbol) {
  auto it = m_keys.find(Canonical(szSymbol));
  if (it == m_keys.end()) return FALSE;
  if (--it->second.refs <= 0) Drop(it);
  return TRUE;
}

void CStockkeyPoolMgr::ClearPoolStockKey() {
  // Keys are dropped whatever their reference counts, so the lists that counted on them go first.
  m_lists.clear();
  while (!m_keys.empty()) Drop(m_keys.begin());
}

int CStockkeyPoolMgr::AddQuoteListWithData(LPCSTR szSymbols, int, int, int) {
  int h = m_nextList++;
  std::vector<std::string>& held = m_lists[h];
  for (const std::string& id : Split(szSymbols)) {
    std::string k = Canonical(id.c_str());
    // Checked again after Canonical, since two spellings that Split kept apart can name one id,
    // and the list must hold just one reference to it.
    if (std::find(held.begin(), held.end(), k) == held.end() && AddPoolStockKey(k.c_str())) held.push_back(k);
  }
  return h;
}

BOOL CStockkeyPoolMgr::UpdateQuoteListWithData(int hList, LPCSTR szSymbols, int, int) {
  auto it = m_lists.find(hList);
  if (it == m_lists.end()) return FALSE;
  std::vector<std::string> old = std::move(it->second);
  std::vector<std::string> now;
  // The new symbols are pooled before the old ones are let go, so a symbol in both keeps its
  // key (and its values) throughout.
  for (const std::string& id : Split(szSymbols)) {
    std::string k = Canonical(id.c_str());
    if (std::find(now.begin(), now.end(), k) != now.end()) continue;
    // With A and B held and "B,C" given, C gains a reference, B keeps the one it has, and A is
    // released below.
    bool had = std::find(old.begin(), old.end(), k) != old.end();
    if (had || AddPoolStockKey(k.c_str())) now.push_back(k);
  }
  for (const std::string& id : old)
    if (std::find(now.begin(), now.end(), id) == now.end()) DelPoolStockKey(id.c_str());
  m_lists[hList] = std::move(now);
  return TRUE;
}

BOOL CStockkeyPoolMgr::RemoveQuoteListWithData(int hList) {
  auto it = m_lists.find(hList);
  if (it == m_lists.end()) return FALSE;
  std::vector<std::string> ids = std::move(it->second);
  m_lists.erase(it);
  for (const std::string& id : ids) DelPoolStockKey(id.c_str());
  return TRUE;
}

int CStockkeyPoolMgr::DoHalpSDataNotify(WPARAM wKind, LPARAM lData) {
  int kind = static_cast<int>(wKind);
  if (!lData) return 0;
  if (kind == HALPS_SUNRISE || kind == HALPS_TICKRESET || kind == HALPS_SYMBOLTICK ||
      kind == HALPS_SYMBOLTICKLISTCHANGE || kind == HALPS_HISTDATACHANGE || kind == HALPS_TADATACHANGE) {
    // These name one symbol: only its key can take them.
    char id[21];
    // lData must point at 20 readable bytes or more that begin with the symbol id; the terminator
    // is added for an id that fills them.
    std::memcpy(id, reinterpret_cast<const void*>(lData), 20);
    id[20] = 0;
    if (CStockKey* key = GetPoolStockKey(id)) return key->OnHalpSDataNotify(wKind, lData);
    return 0;
  }
  int any = 0;
  // The loop goes on after one key took the notification, as several may need it.
  for (auto& [k, e] : m_keys)
    if (e.key->OnHalpSDataNotify(wKind, lData)) any = 1;
  return any;
}

BOOL CStockkeyPoolMgr::UpdateStocksData(int, LPCSTR szSymbols) {
  for (const std::string& id : Split(szSymbols))
    if (CStockKey* key = GetPoolStockKey(id.c_str())) key->UpdateQuote();
  return TRUE;
}
