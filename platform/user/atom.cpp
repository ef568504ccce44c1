// The global atom table: registered window messages, clipboard formats and class atoms share
// it, as in Win32, so one name gives one number whichever of them registered it first.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// Hands out numbers for names: a string is reduced to a key and looked up in a hash map, and a new
// one is appended to a vector whose position fixes its number. AtomAdd, AtomFind and AtomName do
// the work, and the Win32 calls further down wrap them with argument checks and error codes.
// Numbers below 0xC000 are integer atoms, which carry their own value and take no entry. One mutex
// guards map and vector together.
struct AtomEntry {
  std::string name;
  int refs = 0;
};

struct AtomTable {
  std::mutex m;
  std::unordered_map<std::string, ATOM> byKey;
  std::vector<AtomEntry> entries;  // index = atom - 0xC000
};

// Created on first use and never deleted, so a call made while static objects are being destroyed
// still finds the table.
AtomTable& Atoms() {
  static AtomTable* t = new AtomTable;
  return *t;
}

// "#123" names an integer atom.
bool IntegerAtomName(const char* s, ATOM* out) {
  if (s[0] != '#' || !s[1]) return false;
  char* end = nullptr;
  // The whole tail must be a decimal number from 1 to 0xBFFF: "#123" gives 123, while "#12x" and
  // "#49152" (0xC000) are refused here and AtomAdd then treats them as ordinary strings.
  long v = strtol(s + 1, &end, 10);
  if (*end || v <= 0 || v >= 0xC000) return false;
  *out = static_cast<ATOM>(v);
  return true;
}

}  // namespace

ATOM AtomAdd(const char* name, bool addRef) {
  if (IS_INTRESOURCE(name)) {
    ATOM a = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    if (a == 0 || a >= 0xC000) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return a;
  }
  ATOM ia;
  if (IntegerAtomName(name, &ia)) return ia;
  size_t len = strlen(name);
  if (len == 0 || len > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  AtomTable& t = Atoms();
  // Register in class.cpp gets here with the user lock held, so the order is user lock first, then
  // this mutex.
  std::lock_guard<std::mutex> lk(t.m);
  std::string key = LowerKey(name);
  auto it = t.byKey.find(key);
  if (it != t.byKey.end()) {
    if (addRef) t.entries[it->second - 0xC000].refs++;
    return it->second;
  }
  // 0x4000 entries fill the range exactly: the last index, 0x3FFF, gives 0xFFFF, and one more
  // would wrap the 16-bit ATOM.
  if (t.entries.size() >= 0x4000) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  ATOM a = static_cast<ATOM>(0xC000 + t.entries.size());
  t.entries.push_back(AtomEntry{name, 1});
  t.byKey.emplace(std::move(key), a);
  return a;
}

ATOM AtomFind(const char* name) {
  if (IS_INTRESOURCE(name)) return static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  ATOM ia;
  if (IntegerAtomName(name, &ia)) return ia;
  AtomTable& t = Atoms();
  std::lock_guard<std::mutex> lk(t.m);
  auto it = t.byKey.find(LowerKey(name));
  return it == t.byKey.end() ? 0 : it->second;
}

bool AtomName(ATOM atom, std::string* out) {
  if (atom < 0xC000) {
    if (atom == 0) return false;
    *out = "#" + std::to_string(atom);
    return true;
  }
  AtomTable& t = Atoms();
  std::lock_guard<std::mutex> lk(t.m);
  size_t i = atom - 0xC000u;
  if (i >= t.entries.size() || t.entries[i].refs <= 0) return false;
  *out = t.entries[i].name;
  return true;
}

}  // namespace user

using namespace user;

ATOM GlobalAddAtomA(LPCSTR lpString) {
  if (!lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AtomAdd(lpString, true);
}

ATOM GlobalFindAtomA(LPCSTR lpString) {
  if (!lpString) return 0;
  ATOM a = AtomFind(lpString);
  if (!a) SetLastError(ERROR_FILE_NOT_FOUND);
  return a;
}

ATOM GlobalDeleteAtom(ATOM nAtom) {
  if (nAtom < 0xC000) return 0;
  AtomTable& t = Atoms();
  std::lock_guard<std::mutex> lk(t.m);
  size_t i = nAtom - 0xC000u;
  if (i >= t.entries.size() || t.entries[i].refs <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nAtom;
  }
  // Names stay reserved once registered: registered messages and formats are never freed, and
  // a number must not come back meaning something else.
  if (t.entries[i].refs > 1) t.entries[i].refs--;
  return 0;
}

UINT GlobalGetAtomNameA(ATOM nAtom, LPSTR lpBuffer, int nSize) {
  std::string name;
  if (!lpBuffer || nSize <= 0 || !AtomName(nAtom, &name)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One byte is kept for the terminator: "Hello" with nSize 4 is cut to "Hel" and 3 is returned.
  size_t n = name.size() < static_cast<size_t>(nSize - 1) ? name.size() : static_cast<size_t>(nSize - 1);
  memcpy(lpBuffer, name.data(), n);
  lpBuffer[n] = 0;
  return static_cast<UINT>(n);
}

UINT RegisterWindowMessageA(LPCSTR lpString) {
  if (!lpString || IS_INTRESOURCE(lpString) || !*lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ATOM a = AtomAdd(lpString, true);
  // A name such as "#123" comes back from AtomAdd as 123, below the registered range, and is
  // turned into 0.
  return a >= 0xC000 ? a : 0;
}
