// Accelerator tables and their translation.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/accel.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/win32/lasterror.h"

namespace {

struct Tables {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::vector<ACCEL>> byHandle;
  uintptr_t next = 0x20;
  std::map<std::string, HACCEL> loaded;               // by name key
  std::map<std::string, std::vector<ACCEL>> defined;  // by name key
};
Tables& T() {
  static auto* t = new Tables;
  return *t;
}

std::string NameKey(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  if (name[0] == '#') return "#" + std::to_string(strtoul(name + 1, nullptr, 10));
  std::string s = name;
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

HACCEL NewTable(std::vector<ACCEL> entries) {  // lock held
  Tables& t = T();
  uintptr_t h = t.next;
  t.next += 4;
  t.byHandle[h] = std::move(entries);
  return reinterpret_cast<HACCEL>(h);
}

bool Down(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel) {
  if (!paccel || cAccel <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lk(T().lock);
  return NewTable(std::vector<ACCEL>(paccel, paccel + cAccel));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
  Tables& t = T();
  std::lock_guard<std::mutex> lk(t.lock);
  for (auto& [name, h] : t.loaded)
    if (h == hAccel) return TRUE;  // a loaded table belongs to the process, as a resource does
  if (!t.byHandle.erase(reinterpret_cast<uintptr_t>(hAccel))) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
  Tables& t = T();
  std::lock_guard<std::mutex> lk(t.lock);
  auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(hAccelSrc));
  if (it == t.byHandle.end()) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  int n = static_cast<int>(it->second.size());
  if (!lpAccelDst) return n;
  if (cAccelEntries < n) n = cAccelEntries < 0 ? 0 : cAccelEntries;
  for (int i = 0; i < n; ++i) lpAccelDst[i] = it->second[i];
  return n;
}

BOOL UserRegisterAccelerators(LPCSTR lpName, const ACCEL* entries, int count) {
  if (!lpName || !entries || count <= 0 || (!IS_INTRESOURCE(lpName) && !*lpName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Tables& t = T();
  std::lock_guard<std::mutex> lk(t.lock);
  std::string key = NameKey(lpName);
  t.defined[key] = std::vector<ACCEL>(entries, entries + count);
  // A table loaded before the change keeps its handle and takes the new entries.
  auto loaded = t.loaded.find(key);
  if (loaded != t.loaded.end()) t.byHandle[reinterpret_cast<uintptr_t>(loaded->second)] = t.defined[key];
  return TRUE;
}

HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR lpTableName) {
  if (!lpTableName) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Tables& t = T();
  std::lock_guard<std::mutex> lk(t.lock);
  std::string key = NameKey(lpTableName);
  auto loaded = t.loaded.find(key);
  if (loaded != t.loaded.end()) return loaded->second;
  auto def = t.defined.find(key);
  if (def == t.defined.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HACCEL h = NewTable(def->second);
  t.loaded[key] = h;
  return h;
}

int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (!lpMsg) return 0;
  UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  bool virt = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  BYTE mods = static_cast<BYTE>((Down(VK_SHIFT) ? FSHIFT : 0) | (Down(VK_CONTROL) ? FCONTROL : 0) |
                                ((m == WM_SYSCHAR || Down(VK_MENU)) ? FALT : 0));
  WORD cmd = 0;
  bool found = false;
  {
    Tables& t = T();
    std::lock_guard<std::mutex> lk(t.lock);
    auto it = t.byHandle.find(reinterpret_cast<uintptr_t>(hAccTable));
    if (it == t.byHandle.end()) {
      SetLastError(ERROR_INVALID_ACCEL_HANDLE);
      return 0;
    }
    for (const ACCEL& a : it->second) {
      bool entryVirt = (a.fVirt & FVIRTKEY) != 0;
      if (entryVirt != virt) continue;
      if (virt) {
        if (a.key != static_cast<WORD>(lpMsg->wParam)) continue;
        if ((a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods) continue;
      } else {
        // A character entry: the character already says Shift and Ctrl; Alt must agree.
        if (a.key != static_cast<WORD>(lpMsg->wParam & 0xFFFF)) continue;
        if (((a.fVirt & FALT) != 0) != ((mods & FALT) != 0)) continue;
      }
      cmd = a.cmd;
      found = true;
      break;
    }
  }
  if (!found) return 0;
  HMENU menu = GetMenu(hWnd);
  if (menu && IsMenu(menu)) {
    UINT state = GetMenuState(menu, cmd, MF_BYCOMMAND);
    if (state != static_cast<UINT>(-1)) {
      SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
      state = GetMenuState(menu, cmd, MF_BYCOMMAND);  // WM_INITMENU may have changed it
      if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
    }
  }
  SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
  return 1;
}
