// The handle table of the kernel objects, and CloseHandle/DuplicateHandle over it.
#include "platform/win32/handles.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <time.h>
#include <unistd.h>

#include <shared_mutex>

#include "platform/win32/kobject.h"
#include "platform/win32/lasterror.h"

namespace gox::kernel {
namespace {

struct Table {
  std::shared_mutex lock;
  std::vector<std::shared_ptr<KObject>> slots;
  std::vector<uint32_t> freeSlots;
};

Table& TheTable() {
  // Never destroyed: objects may still be closed from other static destructors at exit.
  static Table* t = new Table;
  return *t;
}

// Handle value = (slot + 1) * 4.
inline bool SlotOf(HANDLE h, size_t* slot) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v == 0 || (v & 3) != 0 || v > (uintptr_t{1} << 34)) return false;
  *slot = v / 4 - 1;
  return true;
}

}  // namespace

std::mutex& SyncLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

HANDLE AddHandle(std::shared_ptr<KObject> obj) {
  obj->handleCount.fetch_add(1);
  Table& t = TheTable();
  std::unique_lock lk(t.lock);
  size_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
    t.slots[slot] = std::move(obj);
  } else {
    slot = t.slots.size();
    t.slots.push_back(std::move(obj));
  }
  return reinterpret_cast<HANDLE>((slot + 1) * 4);
}

std::shared_ptr<KObject> GetObject(HANDLE h) {
  size_t slot;
  if (SlotOf(h, &slot)) {
    Table& t = TheTable();
    std::shared_lock lk(t.lock);
    if (slot < t.slots.size() && t.slots[slot]) return t.slots[slot];
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

std::shared_ptr<KObject> RemoveHandle(HANDLE h) {
  size_t slot;
  std::shared_ptr<KObject> obj;
  if (SlotOf(h, &slot)) {
    Table& t = TheTable();
    std::unique_lock lk(t.lock);
    if (slot < t.slots.size() && t.slots[slot]) {
      obj = std::move(t.slots[slot]);
      t.slots[slot].reset();
      t.freeSlots.push_back(static_cast<uint32_t>(slot));
    }
  }
  if (!obj) SetLastError(ERROR_INVALID_HANDLE);
  else if (obj->handleCount.fetch_sub(1) == 1) obj->OnLastHandleClosed();
  return obj;
}

DWORD CurrentTid() {
  thread_local DWORD tid = static_cast<DWORD>(syscall(SYS_gettid));
  return tid;
}

namespace {
// Makes `path` a folder only this user can enter, or accepts one that already is: a folder made by
// another user (or opened to others) could fake a running instance and own the pipe sockets.
bool PrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) {
    chmod(path.c_str(), 0700);  // whatever the umask took away
  } else if (errno != EEXIST) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    SetLastErrorFromErrno(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 07777) != 0700) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}
}  // namespace

std::string RuntimeDir(const char* what) {
  std::string base;
  const char* rt = getenv("XDG_RUNTIME_DIR");
  if (rt && *rt) {
    base = std::string(rt) + "/miratholm-" + what;
  } else {
    const char* tmp = getenv("TMPDIR");
    std::string top = std::string(tmp && *tmp ? tmp : "/tmp") + "/miratholm-" + std::to_string(geteuid());
    if (!PrivateFolder(top)) return std::string();
    base = top + "/" + what;
  }
  if (!PrivateFolder(base)) return std::string();
  return base;
}

uint64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

}  // namespace gox::kernel

using namespace gox::kernel;

BOOL CloseHandle(HANDLE hObject) {
  if (hObject == kPseudoProcess || hObject == kPseudoThread) return TRUE;
  std::shared_ptr<KObject> obj = RemoveHandle(hObject);
  if (!obj) return FALSE;
  // The object's own destructor (file close, socket close) runs when the last reference goes,
  // which may be now or when a waiter lets go of it.
  obj.reset();
  return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwOptions) {
  if (hSourceProcessHandle != kPseudoProcess || hTargetProcessHandle != kPseudoProcess) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!lpTargetHandle) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<KObject> obj = GetObject(hSourceHandle);
  if (!obj) return FALSE;
  *lpTargetHandle = AddHandle(obj);
  if (dwOptions & DUPLICATE_CLOSE_SOURCE) RemoveHandle(hSourceHandle);
  return TRUE;
}

BOOL SetHandleInformation(HANDLE hObject, DWORD dwMask, DWORD dwFlags) {
  // Inheritance is decided per call by CreateProcess (only the standard handles are handed on),
  // so there is nothing to record beyond checking the handle.
  if (!GetObject(hObject)) return FALSE;
  return TRUE;
}
