// The symbol's own data and the symbol type's data: a small per-name store kept in a text file
// per symbol (StockData/<id>.txt under the data root) and per symbol type
// (StockData/type-<type>-<sub>.txt). A line is "I", "S" or "N", a tab, the name, a tab and the
// value (the integer, one string of the string array, one integer of the integer array); tabs,
// line ends and backslashes in names and strings are written as \t, \n and \\. Array entries
// keep their order. A line that does not read is skipped, so a damaged file loses that line only.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"

namespace {

// One symbol's or one symbol type's values in memory. The three maps are separate name spaces, so
// "list" can hold an integer, a string array and an integer array at once, and removing one leaves
// the other two.
struct DataStore {
  std::map<std::string, int> ints;
  std::map<std::string, std::vector<std::string>> strings;
  std::map<std::string, std::vector<int>> intArrays;
};

// Every loaded store, keyed by its file path. The setters change only this copy; nothing reaches
// the disk until Write runs for that path.
std::map<std::string, DataStore>& Stores() {
  static std::map<std::string, DataStore> stores;
  return stores;
}

// Keeps an entry on one line with exactly two raw tabs before its value, which is what Open splits
// on. A carriage return is escaped too, because Open strips a raw one from the end of a line.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Undoes Escape. An unknown escape yields the character after the backslash, which is also how a
// doubled backslash becomes one; a lone backslash at the end of the text is kept.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// Accepts the text only if the whole of it is a decimal number that fits an int; otherwise *out is
// left alone. "12" gives 12, while "12x" stops at the x and fails.
bool ParseInt(const std::string& text, int* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // errno catches a number too big for long; the INT32 bounds catch one that fits a 64-bit long
  // but not an int, such as 2147483648.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// A file name from a symbol id: characters a path cannot hold become '_'.
std::string SafeName(std::string id) {
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would otherwise
  // be negative, compare below 0x20 and turn into '_'.
  for (char& c : id)
    if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        static_cast<unsigned char>(c) < 0x20)
      c = '_';
  if (id == "." || id == "..") id = "_";
  return id;
}

// An empty path means the key is null or has no id. Open turns it into a null store, which is how
// the functions below come to fail for such a key.
std::string StockFilePath(CStockKey* key) {
  if (!key) return std::string();
  CString id;
  if (key->GetID(id) <= 0 || id.IsEmpty()) return std::string();
  return GetDataRoot() + "/StockData/" + SafeName(static_cast<LPCSTR>(id)) + ".txt";
}

// Symbols of the same type and subtype get the same path and therefore share one store.
std::string TypeFilePath(CStockKey* key) {
  if (!key || !key->Symbol()) return std::string();
  return GetDataRoot() + "/StockData/type-" + std::to_string(key->GetSymbolType()) + "-" +
         std::to_string(key->GetSubType()) + ".txt";
}

// Returns the store for a path, reading its file on first use only. Later calls get the copy in
// memory, so a change made to the file by other means is not seen until fnStockDataFlush.
DataStore* Open(const std::string& path) {
  if (path.empty()) return nullptr;
  auto& stores = Stores();
  auto it = stores.find(path);
  if (it != stores.end()) return &it->second;
  // The entry is made before the file is read, so a missing file gives an empty store rather than
  // a failure. References into a std::map survive later insertions, so the returned pointer holds
  // until the stores are cleared.
  DataStore& store = stores[path];
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t a = line.find('\t');
    // The first tab must follow a single type letter. For "I\ta\t12", a is 1 and b is 3, so the
    // name is "a" and the value "12".
    if (a != 1) continue;
    const size_t b = line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    const std::string name = Unescape(line.substr(a + 1, b - a - 1));
    const std::string value = line.substr(b + 1);
    int n = 0;
    // A repeated "I" name keeps its last value, whereas repeated "S" and "N" names append, which
    // rebuilds an array in file order.
    if (line[0] == 'I' && ParseInt(value, &n)) store.ints[name] = n;
    else if (line[0] == 'S') store.strings[name].push_back(Unescape(value));
    else if (line[0] == 'N' && ParseInt(value, &n)) store.intArrays[name].push_back(n);
  }
  return &store;
}

// Saves the whole store of one path. Going through Open means a file not yet loaded is read first
// and its values are written back; lines that Open skipped are not.
BOOL Write(const std::string& path) {
  DataStore* store = Open(path);
  if (!store) return FALSE;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Written whole through a temporary file renamed over the old one (flushed first), so a crash
  // while saving leaves the last saved store, never half of one.
  std::ostringstream out;
  // The maps iterate in name order, so the same contents always give the same file. An array with
  // no entries would write no line.
  for (const auto& [name, v] : store->ints) out << "I\t" << Escape(name) << '\t' << v << '\n';
  for (const auto& [name, list] : store->strings)
    for (const auto& v : list) out << "S\t" << Escape(name) << '\t' << Escape(v) << '\n';
  for (const auto& [name, list] : store->intArrays)
    for (int v : list) out << "N\t" << Escape(name) << '\t' << v << '\n';
  return AtomicWriteFile(path, out.str(), 0644) == 0 ? TRUE : FALSE;
}

// A null name is treated as the empty name, since std::string must not be built from a null
// pointer.
std::string Name(LPCSTR name) { return name ? std::string(name) : std::string(); }

}  // namespace

BOOL CStockKey::fnStockDataSetInt(CStockKey* pKey, LPCSTR szName, int nValue) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s) return FALSE;
  s->ints[Name(szName)] = nValue;
  return TRUE;
}

// On failure *pValue keeps what the caller put there, so a default can be set beforehand.
BOOL CStockKey::fnStockDataGetInt(CStockKey* pKey, LPCSTR szName, int* pValue) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s || !pValue) return FALSE;
  const auto it = s->ints.find(Name(szName));
  if (it == s->ints.end()) return FALSE;
  *pValue = it->second;
  return TRUE;
}

// TRUE only if the name was there. As with the setters, the file keeps the old value until
// fnUpdateStockFile.
BOOL CStockKey::fnStockDataRemoveInt(CStockKey* pKey, LPCSTR szName) {
  DataStore* s = Open(StockFilePath(pKey));
  return s && s->ints.erase(Name(szName)) > 0;
}

BOOL CStockKey::fnStockDataArrayAddString(CStockKey* pKey, LPCSTR szName, LPCSTR szValue) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s) return FALSE;
  s->strings[Name(szName)].push_back(szValue ? szValue : "");
  return TRUE;
}

BOOL CStockKey::fnStockDataArrayAddInt(CStockKey* pKey, LPCSTR szName, int nValue) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s) return FALSE;
  s->intArrays[Name(szName)].push_back(nValue);
  return TRUE;
}

BOOL CStockKey::fnStockDataRemoveStringArray(CStockKey* pKey, LPCSTR szName) {
  DataStore* s = Open(StockFilePath(pKey));
  return s && s->strings.erase(Name(szName)) > 0;
}

BOOL CStockKey::fnStockDataRemoveIntArray(CStockKey* pKey, LPCSTR szName) {
  DataStore* s = Open(StockFilePath(pKey));
  return s && s->intArrays.erase(Name(szName)) > 0;
}

// An unknown name and an unbound key both count as 0, so a loop over the size needs no separate
// check.
int CStockKey::fnStockDataGetSizeOfStringArray(CStockKey* pKey, LPCSTR szName) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s) return 0;
  const auto it = s->strings.find(Name(szName));
  return it == s->strings.end() ? 0 : static_cast<int>(it->second.size());
}

int CStockKey::fnStockDataGetSizeOfIntArray(CStockKey* pKey, LPCSTR szName) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s) return 0;
  const auto it = s->intArrays.find(Name(szName));
  return it == s->intArrays.end() ? 0 : static_cast<int>(it->second.size());
}

// Valid indexes run from 0 to size - 1; outside them, or for an unknown name, out is not touched.
BOOL CStockKey::fnStockDataGetStringFromArray(CStockKey* pKey, LPCSTR szName, int nIndex, CString& out) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s) return FALSE;
  const auto it = s->strings.find(Name(szName));
  if (it == s->strings.end() || nIndex < 0 || nIndex >= static_cast<int>(it->second.size())) return FALSE;
  out = it->second[static_cast<size_t>(nIndex)].c_str();
  return TRUE;
}

BOOL CStockKey::fnStockDataGetIntFromArray(CStockKey* pKey, LPCSTR szName, int nIndex, int* pValue) {
  DataStore* s = Open(StockFilePath(pKey));
  if (!s || !pValue) return FALSE;
  const auto it = s->intArrays.find(Name(szName));
  if (it == s->intArrays.end() || nIndex < 0 || nIndex >= static_cast<int>(it->second.size())) return FALSE;
  *pValue = it->second[static_cast<size_t>(nIndex)];
  return TRUE;
}

BOOL CStockKey::fnUpdateStockFile(CStockKey* pKey) { return Write(StockFilePath(pKey)); }

BOOL CStockKey::fnSymbolTypeSetInt(CStockKey* pKey, LPCSTR szName, int nValue) {
  DataStore* s = Open(TypeFilePath(pKey));
  if (!s) return FALSE;
  s->ints[Name(szName)] = nValue;
  return TRUE;
}

BOOL CStockKey::fnSymbolTypeGetInt(CStockKey* pKey, LPCSTR szName, int* pValue) {
  DataStore* s = Open(TypeFilePath(pKey));
  if (!s || !pValue) return FALSE;
  const auto it = s->ints.find(Name(szName));
  if (it == s->ints.end()) return FALSE;
  *pValue = it->second;
  return TRUE;
}

BOOL CStockKey::fnUpdateSymbolFile(CStockKey* pKey) { return Write(TypeFilePath(pKey)); }

// Drops every store, symbol and type alike, together with changes not yet written; the next access
// reads the files again.
void CStockKey::fnStockDataFlush() { Stores().clear(); }
