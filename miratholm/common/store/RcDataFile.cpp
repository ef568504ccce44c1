/*
 * Keeps resource modules as entry lists in memory and converts them from and to the module file
 * format. Loading parses the file and hands out the list's address as a handle; an update works on
 * its own copy of the entries, which reaches the disk only in EndRcDataUpdate. Two sets record the
 * live handles, and a handle is looked up there before it is cast, so a stale or foreign one is
 * refused. One mutex guards the sets and the entries behind them, while file reading and writing
 * happens outside it.
 */
#include "miratholm/common/store/RcDataFile.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/CException.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/winerror.h"

namespace {

const char kMagic[8] = {'G', 'O', 'X', 'R', 'C', 'D', 'T', '1'};

struct Entry {
  std::string name;
  std::vector<BYTE> data;
};

struct Module {
  std::vector<Entry> entries;
};

struct Update {
  std::string posixPath;
  std::vector<Entry> entries;
};

// Held from the handle lookup until the entries have been used, so that another thread cannot free
// them in between.
std::mutex g_lock;
std::set<void*>& Modules() {
  static std::set<void*>* s = new std::set<void*>;  // outlives static destructors
  return *s;
}
std::set<void*>& Updates() {
  static std::set<void*>* s = new std::set<void*>;
  return *s;
}

// The pointer leads into the vector and is good only until entries are added or removed.
Entry* Find(std::vector<Entry>& entries, const char* name) {
  for (Entry& e : entries)
    if (strcasecmp(e.name.c_str(), name) == 0) return &e;
  return nullptr;
}

// The top byte is widened to unsigned first, since shifting a value of 128 or more by 24 would not
// fit an int. The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
uint32_t Get32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += char((v >> (8 * i)) & 0xff);
}

// Reads a module file; FALSE (with the last error) when it cannot be read or is malformed.
BOOL ReadModuleFile(const std::string& posix, std::vector<Entry>* entries) {
  std::ifstream f(posix, std::ios::binary);
  if (!f) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  entries->clear();
  if (bytes.empty()) return TRUE;
  size_t pos = 0;
  // The subtraction cannot wrap, because pos moves forward only over bytes that were checked
  // first.
  auto need = [&](size_t n) { return bytes.size() - pos >= n; };
  if (!need(12) || memcmp(bytes.data(), kMagic, 8) != 0) {
    SetLastError(ERROR_BAD_FORMAT);
    return FALSE;
  }
  pos = 8;
  uint32_t count = Get32(&bytes[pos]);
  pos += 4;
  for (uint32_t i = 0; i < count; i++) {
    if (!need(2)) break;
    size_t nameLen = bytes[pos] | (bytes[pos + 1] << 8);
    pos += 2;
    // The extra 4 covers the data length that follows the name, so both can be read after one
    // check.
    if (!need(nameLen + 4)) break;
    Entry e;
    e.name.assign((const char*)&bytes[pos], nameLen);
    pos += nameLen;
    uint32_t size = Get32(&bytes[pos]);
    pos += 4;
    if (!need(size)) break;
    e.data.assign(bytes.begin() + pos, bytes.begin() + pos + size);
    pos += size;
    entries->push_back(std::move(e));
  }
  // A loop that broke off leaves fewer entries than the count says, and bytes left after the last
  // entry are refused too; no partial list is returned.
  if (entries->size() != count || pos != bytes.size()) {
    entries->clear();
    SetLastError(ERROR_BAD_FORMAT);
    return FALSE;
  }
  return TRUE;
}

// Only 16 bits of the name length are written. That is enough because ValidName limits new names
// to 0xffff bytes and names read from a file had a 16-bit length already.
BOOL WriteModuleFile(const std::string& posix, const std::vector<Entry>& entries) {
  std::string out(kMagic, sizeof(kMagic));
  Put32(out, (uint32_t)entries.size());
  for (const Entry& e : entries) {
    out += char(e.name.size() & 0xff);
    out += char((e.name.size() >> 8) & 0xff);
    out += e.name;
    Put32(out, (uint32_t)e.data.size());
    out.append((const char*)e.data.data(), e.data.size());
  }
  if (AtomicWriteFile(posix, out, 0644) != 0) {
    SetLastError(ERROR_CANTWRITE);
    return FALSE;
  }
  return TRUE;
}

bool ValidName(const char* name) { return name && *name && strlen(name) <= 0xffff; }

}  // namespace

BOOL LoadResourceModule(LPCSTR szPath, HMODULE& hModule) {
  if (!szPath || !*szPath || hModule) return FALSE;
  std::string posix = PosixPathFromWin(szPath);
  if (posix.empty()) return FALSE;
  auto module = std::make_unique<Module>();
  if (!ReadModuleFile(posix, &module->entries)) return FALSE;
  // The lock is taken only after the file has been parsed, so slow disk access does not hold up
  // other callers.
  std::lock_guard<std::mutex> lock(g_lock);
  Module* m = module.release();
  Modules().insert(m);
  hModule = reinterpret_cast<HMODULE>(m);
  return TRUE;
}

BOOL FreeResourceModule(HMODULE hModule) {
  std::lock_guard<std::mutex> lock(g_lock);
  // Erasing doubles as the validity check: a second call with the same handle erases nothing and
  // fails before the delete.
  if (!hModule || !Modules().erase(hModule)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  delete reinterpret_cast<Module*>(hModule);
  return TRUE;
}

BOOL EnumRcDataNames(HMODULE hModule, CMapStringToPtr& names) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!hModule || !Modules().count(hModule)) return FALSE;
  for (const Entry& e : reinterpret_cast<Module*>(hModule)->entries)
    if (!e.name.empty() && e.name[0] != '#') names.SetAt(e.name.c_str(), nullptr);
  return TRUE;
}

BOOL LoadRcDataToMemFile(HMODULE hModule, LPCSTR szName, CMemFile& file) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!hModule || !Modules().count(hModule) || !ValidName(szName)) return FALSE;
  Entry* e = Find(reinterpret_cast<Module*>(hModule)->entries, szName);
  if (!e || e->data.empty()) return FALSE;
  // The memory file borrows the module's own buffer, and the grow size of 0 is what prevents it
  // from being enlarged.
  file.Attach(e->data.data(), (UINT)e->data.size(), 0);
  return TRUE;
}

BOOL BeginRcDataUpdate(LPCSTR szPath, HANDLE& hUpdate) {
  if (!szPath || !*szPath || hUpdate) return FALSE;
  auto update = std::make_unique<Update>();
  update->posixPath = PosixPathFromWin(szPath);
  if (update->posixPath.empty() || !ReadModuleFile(update->posixPath, &update->entries)) return FALSE;
  std::lock_guard<std::mutex> lock(g_lock);
  Update* u = update.release();
  Updates().insert(u);
  hUpdate = u;
  return TRUE;
}

BOOL UpdateRcDataFromFile(HANDLE hUpdate, LPCSTR szName, CFile& file) {
  if (!hUpdate || !ValidName(szName)) return FALSE;
  std::vector<BYTE> data;
  try {
    file.SeekToBegin();
    ULONGLONG len = file.GetLength();
    // The format stores data lengths in 32 bits, so a longer file cannot become an entry.
    if (len > 0xffffffffull) return FALSE;
    data.resize((size_t)len);
    size_t got = 0;
    // Read may deliver less than requested, so it is repeated until the buffer is full; a 0 before
    // that means the file came up short, and the entry is left alone.
    while (got < data.size()) {
      UINT n = file.Read(data.data() + got, (UINT)(data.size() - got));
      if (n == 0) break;
      got += n;
    }
    if (got != data.size()) return FALSE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_lock);
  if (!Updates().count(hUpdate)) return FALSE;
  auto& entries = static_cast<Update*>(hUpdate)->entries;
  Entry* e = Find(entries, szName);
  if (data.empty()) {
    // The offset from the start of the vector turns the found pointer into the iterator erase
    // needs. Removing a name that is absent still counts as success.
    if (e) entries.erase(entries.begin() + (e - entries.data()));
  } else if (e) {
    e->data = std::move(data);
  } else {
    entries.push_back(Entry{szName, std::move(data)});
  }
  return TRUE;
}

BOOL DeleteRcData(HANDLE hUpdate, LPCSTR szName) {
  if (!hUpdate || !ValidName(szName)) return FALSE;
  std::lock_guard<std::mutex> lock(g_lock);
  if (!Updates().count(hUpdate)) return FALSE;
  auto& entries = static_cast<Update*>(hUpdate)->entries;
  if (Entry* e = Find(entries, szName)) entries.erase(entries.begin() + (e - entries.data()));
  return TRUE;
}

BOOL EndRcDataUpdate(HANDLE hUpdate) {
  std::unique_ptr<Update> update;
  {
    // The handle leaves the set under the lock, so only one caller can end an update. The write
    // then runs unlocked, and the unique_ptr frees the update whether or not it succeeds.
    std::lock_guard<std::mutex> lock(g_lock);
    if (!hUpdate || !Updates().erase(hUpdate)) return FALSE;
    update.reset(static_cast<Update*>(hUpdate));
  }
  return WriteModuleFile(update->posixPath, update->entries);
}
