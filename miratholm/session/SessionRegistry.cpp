/*
 * Reads and writes typed values in sections below one configurable key of the current user. Each
 * call builds its path from the key of that moment, opens the section, does one job and lets the
 * Key holder close the handle on every way out. The key string is shared and guarded by a mutex;
 * the registry calls themselves run outside the lock, on a copy of it.
 */
#include "miratholm/session/SessionRegistry.h"

#include <mutex>

#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

namespace {
std::mutex g_keyMu;
// Callers must hold g_keyMu while using the reference. The static is built on first use, so it
// does not depend on the initialisation order of other files.
std::string& KeyRef() {
  static std::string key = "Software\\Mirat\\MiratHolm\\MIRATHOLM";
  return key;
}
std::string SectionPath(const char* section) { return GetSessionRegistryKey() + "\\" + section; }

// Owns the opened handle; a failed open leaves it null and nothing is closed.
struct Key {
  HKEY h = nullptr;
  ~Key() {
    if (h != nullptr) RegCloseKey(h);
  }
};
BOOL OpenRead(const char* section, Key* k) {
  return RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_READ, &k->h) == ERROR_SUCCESS;
}
BOOL OpenWrite(const char* section, Key* k) {
  return RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k->h,
                         nullptr) == ERROR_SUCCESS;
}
}  // namespace

void SetSessionRegistryKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_keyMu);
  KeyRef() = key;
}
std::string GetSessionRegistryKey() {
  std::lock_guard<std::mutex> lock(g_keyMu);
  return KeyRef();
}

BOOL RegReadText(const char* section, const char* name, std::string* out) {
  Key k;
  if (!OpenRead(section, &k)) return FALSE;
  DWORD type = 0, size = 0;
  // The first query passes no buffer and only learns the type and the size in bytes.
  if (RegQueryValueExA(k.h, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return FALSE;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return FALSE;
  std::string buf(size + 1, '\0');
  DWORD got = size;
  if (RegQueryValueExA(k.h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got) != ERROR_SUCCESS)
    return FALSE;
  // Stored text may or may not include its terminator. "abc" with one has size 4 and is cut at the
  // NUL to 3; without one it stays at 3.
  buf.resize(got);
  size_t nul = buf.find('\0');
  if (nul != std::string::npos) buf.resize(nul);
  *out = buf;
  return TRUE;
}

std::string RegReadText(const char* section, const char* name) {
  std::string s;
  RegReadText(section, name, &s);
  return s;
}

BOOL RegWriteText(const char* section, const char* name, const std::string& value) {
  Key k;
  if (!OpenWrite(section, &k)) return FALSE;
  // The size counts the terminating NUL, as REG_SZ data should.
  return RegSetValueExA(k.h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

DWORD RegReadDword(const char* section, const char* name, DWORD def, BOOL* exists) {
  if (exists != nullptr) *exists = FALSE;
  Key k;
  if (!OpenRead(section, &k)) return def;
  DWORD type = 0, value = 0, size = sizeof(value);
  // A value of another type or width counts as absent, so *exists stays FALSE and the default is
  // returned.
  if (RegQueryValueExA(k.h, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    return def;
  if (exists != nullptr) *exists = TRUE;
  return value;
}

BOOL RegWriteDword(const char* section, const char* name, DWORD value) {
  Key k;
  if (!OpenWrite(section, &k)) return FALSE;
  return RegSetValueExA(k.h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
         ERROR_SUCCESS;
}

BOOL RegDeleteNamedValue(const char* section, const char* name) {
  Key k;
  // Opened rather than created, so deleting from an absent section does not leave an empty one
  // behind.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(section).c_str(), 0, KEY_WRITE, &k.h) != ERROR_SUCCESS)
    return FALSE;
  return RegDeleteValueA(k.h, name) == ERROR_SUCCESS;
}

std::vector<std::pair<std::string, std::string>> RegReadSection(const char* section) {
  std::vector<std::pair<std::string, std::string>> out;
  Key k;
  if (!OpenRead(section, &k)) return out;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Both lengths are overwritten by each call, so they are set to the full buffer sizes again
    // for every index.
    DWORD nameLen = sizeof(name), type = 0;
    BYTE data[4096];
    DWORD dataLen = sizeof(data);
    LSTATUS st = RegEnumValueA(k.h, i, name, &nameLen, nullptr, &type, data, &dataLen);
    if (st == ERROR_NO_MORE_ITEMS) break;
    if (st != ERROR_SUCCESS || type != REG_SZ) continue;
    std::string value(reinterpret_cast<const char*>(data), dataLen);
    size_t nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    out.emplace_back(std::string(name, nameLen), value);
  }
  return out;
}
