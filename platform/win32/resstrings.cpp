// The string table. See resstrings.h.
//
// A lookup on the hot path reads one atomic pointer and checks that the table it points at was
// made for the current settings and code page; only a change of language, folder or code page
// (start-up, tests) takes the lock and finds or loads another table. Tables are never freed.
#include "platform/win32/resstrings.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"

namespace {

// The strings of one folder, language and code page. lang, codePage and strings are filled before
// CurrentTable publishes the pointer and stay unchanged afterwards, so look-ups read them without
// a lock; missing still grows later and needs missingMutex.
struct Table {
  std::string lang;
  UINT codePage = 0;
  // 0 matches no settings, since State counts from 1.
  std::atomic<unsigned> generation{0};  // settings generation it was last chosen for
  std::unordered_map<UINT, std::string> strings;
  std::mutex missingMutex;
  std::set<UINT> missing;  // ids already reported
};

void DefaultMissingHandler(UINT id, const char* lang) {
  std::fprintf(stderr, "string table: no string %u in language %s\n", id, lang);
}

// mutex guards lang, folder, generation and tables; the atomics are what a look-up may read
// without it.
struct State {
  std::mutex mutex;
  std::string lang = "zh-TW";
  std::string folder;  // empty: the default
  unsigned generation = 1;
  std::map<std::string, std::unique_ptr<Table>> tables;  // by folder, language and code page
  std::atomic<Table*> current{nullptr};
  std::atomic<ResourceStringMissingHandler> handler{DefaultMissingHandler};
  // Copy of generation that the fast path of CurrentTable can compare without taking mutex.
  std::atomic<unsigned> liveGeneration{1};
};

State& S() {
  static State* s = new State;  // lives past every static destructor that may still log
  return *s;
}

// The first variable that is set and not empty wins; an empty one counts as unset.
std::string DefaultFolder() {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  if (src && *src) return std::string(src) + "/resources/strings";
  const char* home = std::getenv("MIRATHOLM_HOME");
  if (home && *home) return std::string(home) + "/strings";
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return std::string(data) + "/miratholm/strings";
  const char* user = std::getenv("HOME");
  return std::string(user ? user : "") + "/.local/share/miratholm/strings";
}

// The caller holds s.mutex. With no folder set, the environment is read again on each call.
std::string FolderLocked(const State& s) { return s.folder.empty() ? DefaultFolder() : s.folder; }

// Undoes the file's escapes: \n, \t and \\; any other backslash stays as written.
std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      char e = text[i + 1];
      // Both characters are consumed together, so backslash, backslash, n gives a backslash and an
      // n, not a line feed. A lone backslash at the end is copied as it is.
      if (e == 'n' || e == 't' || e == '\\') {
        out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : '\\');
        ++i;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

bool ParseId(std::string_view s, UINT* id) {
  // Ten digits are enough for any 32-bit id and cannot overflow v; 4294967295 passes, 4294967296
  // is refused below.
  if (s.empty() || s.size() > 10) return false;
  unsigned long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 0xFFFFFFFFull) return false;
  *id = static_cast<UINT>(v);
  return true;
}

// An unreadable file leaves the table empty, and CurrentTable keeps that table, so the file is not
// tried again for the same key.
void LoadFile(Table* t, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "string table: cannot read %s\n", path.c_str());
    return;
  }
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte order mark left in place would make the first line's id fail ParseId.
    if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    UINT id;
    if (tab == std::string::npos || !ParseId(std::string_view(line).substr(0, tab), &id)) {
      std::fprintf(stderr, "string table: %s:%d: not \"id<TAB>text\", skipped\n", path.c_str(), lineNo);
      continue;
    }
    // Escapes are undone while the text is still UTF-8: in a double-byte code page such as Big5 a
    // trail byte can be 0x5C, which would look like a backslash. Only the first tab separates, and
    // a repeated id takes its last text.
    t->strings[id] = Utf8ToAcp(Unescape(std::string_view(line).substr(tab + 1)));
  }
}

Table* CurrentTable() {
  State& s = S();
  UINT cp = GetACP();
  Table* t = s.current.load(std::memory_order_acquire);
  if (t && t->codePage == cp && t->generation.load(std::memory_order_acquire) == s.liveGeneration.load(std::memory_order_acquire)) {
    return t;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string folder = FolderLocked(s);
  // A language name cannot hold a line feed, as SetResourceLanguage refuses it, so the last two
  // parts of the key stay distinct.
  std::string key = folder + '\n' + s.lang + '\n' + std::to_string(cp);
  auto& slot = s.tables[key];
  if (!slot) {
    slot = std::make_unique<Table>();
    slot->lang = s.lang;
    slot->codePage = cp;
    LoadFile(slot.get(), folder + "/" + s.lang + ".txt");
  }
  // Stamped before the pointer is published, so a thread that loads the new pointer also finds the
  // matching generation and the filled table.
  slot->generation.store(s.generation, std::memory_order_release);
  s.current.store(slot.get(), std::memory_order_release);
  return slot.get();
}

// The caller holds s.mutex. Nothing is loaded here: the current table's stamp no longer matches,
// so the next look-up takes the slow path.
void SettingsChanged(State& s) {
  ++s.generation;
  s.liveGeneration.store(s.generation, std::memory_order_release);
}

}  // namespace

// A refused name, such as "../en" with its dot, changes neither the language nor the generation.
// NULL or "" selects zh-TW.
void SetResourceLanguage(const char* lang) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string l = (lang && *lang) ? lang : "zh-TW";
  // The language names a file: keep it to a plain name so it can never reach another folder.
  for (char c : l) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) {
      std::fprintf(stderr, "string table: language name refused, keeping %s\n", s.lang.c_str());
      return;
    }
  }
  s.lang = l;
  SettingsChanged(s);
}

std::string GetResourceLanguage() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lang;
}

// Trailing slashes are dropped so that "/a/b/" and "/a/b" share one table; "/" alone stays.
void SetResourceFolder(const char* folderUtf8) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.folder = folderUtf8 ? folderUtf8 : "";
  while (s.folder.size() > 1 && s.folder.back() == '/') s.folder.pop_back();
  SettingsChanged(s);
}

std::string GetResourceFolder() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return FolderLocked(s);
}

void SetResourceStringMissingHandler(ResourceStringMissingHandler handler) {
  S().handler.store(handler ? handler : DefaultMissingHandler);
}

// TRUE with an empty view means the string exists but is empty, so only the return value tells a
// missing id. text may be NULL.
BOOL FindResourceString(UINT id, std::string_view* text) {
  Table* t = CurrentTable();
  auto it = t->strings.find(id);
  if (it != t->strings.end()) {
    if (text) *text = it->second;
    return TRUE;
  }
  if (text) *text = std::string_view();
  bool first;
  {
    std::lock_guard<std::mutex> lock(t->missingMutex);
    // The lock ends with this block, before the handler runs, so a handler may look up strings
    // itself; the id is already recorded and cannot be reported again from there.
    first = t->missing.insert(id).second;
  }
  if (first) S().handler.load()(id, t->lang.c_str());
  return FALSE;
}

// Leaves the missing set alone, so a later FindResourceString for the same id still reports it.
BOOL PeekResourceString(UINT id, std::string_view* text) {
  Table* t = CurrentTable();
  auto it = t->strings.find(id);
  if (text) *text = it != t->strings.end() ? std::string_view(it->second) : std::string_view();
  return it != t->strings.end();
}

// A return of 0 is not always an error: an empty string, or a buffer with room only for the
// terminator, also gives 0 and leaves the last error untouched here.
int LoadStringA(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string_view text;
  if (!FindResourceString(uID, &text)) {
    lpBuffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Cut at the buffer, but never between a lead byte and its trail byte.
  size_t n = 0, limit = static_cast<size_t>(cchBufferMax - 1);
  while (n < text.size()) {
    // With a buffer of 4 the limit is 3: of two double-byte characters the first fits (n = 2), the
    // second would need 4, so 2 is returned. A lead byte that ends the text counts as one byte.
    size_t step = (IsDBCSLeadByte(static_cast<BYTE>(text[n])) && n + 1 < text.size()) ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  std::memcpy(lpBuffer, text.data(), n);
  lpBuffer[n] = '\0';
  return static_cast<int>(n);
}
