/*
 * Answers debug-help style calls for the current process with the dynamic linker's module list,
 * backtrace and an external symboliser. Most entry points first call LoadDebugHelp, which finds
 * the symboliser on demand and keeps it under g_lock. Address queries go through FindModule, and
 * Lookup turns the module-relative address into function, file and line. DhStackWalk hands out one
 * frame per call and keeps its progress in the caller's STACKFRAME64, so a walk needs the same
 * structure from start to end.
 */
#include "miratholm/diag/DebugHelp.h"

#include <execinfo.h>
#include <limits.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/diag/Symboliser.h"
#include "platform/win32/threads.h"

namespace {

std::mutex g_lock;
// An unsuccessful search leaves it empty, so the next call searches again.
std::string g_symboliser;  // empty until found
std::atomic<DWORD> g_options{0};

constexpr int kMaxFrames = 128;

// The module holding an address, as the dynamic linker knows it.
struct Module {
  std::string path;
  // Zero for a program linked at a fixed address, while base is then still its real load address;
  // the two must not be exchanged.
  uintptr_t bias = 0;  // run-time address less ELF address
  uintptr_t base = 0;  // where its lowest segment is loaded
  const void* unwindTable = nullptr;
};

struct ModuleSearch {
  uintptr_t address;
  bool found;
  Module module;
};

// Called by dl_iterate_phdr for one module at a time; returning nonzero ends the iteration.
// Results are stored only after all segments were seen, since the lowest start and the unwind
// table can come from other segments than the one that holds the address.
int VisitModule(dl_phdr_info* info, size_t, void* data) {
  ModuleSearch* s = static_cast<ModuleSearch*>(data);
  bool holds = false;
  uintptr_t lowest = UINTPTR_MAX;
  const void* table = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD) {
      uintptr_t start = info->dlpi_addr + ph.p_vaddr;
      lowest = std::min(lowest, start);
      // Comparing the distance instead of start + p_memsz avoids an overflow near the top of the
      // address space.
      if (s->address >= start && s->address - start < ph.p_memsz) holds = true;
    } else if (ph.p_type == PT_GNU_EH_FRAME) {
      table = reinterpret_cast<const void*>(info->dlpi_addr + ph.p_vaddr);
    }
  }
  if (!holds) return 0;
  s->found = true;
  s->module.bias = info->dlpi_addr;
  s->module.base = lowest;
  s->module.unwindTable = table;
  // The main program is listed with an empty name, which FindModule replaces.
  s->module.path = info->dlpi_name ? info->dlpi_name : "";
  return 1;
}

bool FindModule(uintptr_t address, Module& out) {
  ModuleSearch s{address, false, {}};
  if (!address) return false;
  dl_iterate_phdr(VisitModule, &s);
  if (!s.found) return false;
  if (s.module.path.empty()) {  // the program itself
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) s.module.path.assign(exe, static_cast<size_t>(n));
  }
  out = std::move(s.module);
  return true;
}

// The function, file and line of a run-time address; an empty place when unknown.
diag::SourcePlace Lookup(DWORD64 address) {
  Module m;
  if (!FindModule(static_cast<uintptr_t>(address), m)) return {};
  // With bias 555555554000, address 555555555139 is looked up as 1139. A fixed-address program has
  // bias 0, so its addresses pass unchanged.
  std::vector<diag::SourcePlace> places = diag::SymboliseAddresses(m.path, {address - m.bias});
  return places.empty() ? diag::SourcePlace{} : places.front();
}

// The first test accepts the pseudo handle of the calling thread, the second a real handle to the
// same thread.
bool IsCallingThread(HANDLE hThread) { return hThread == GetCurrentThread() || GetThreadId(hThread) == GetCurrentThreadId(); }

}  // namespace

BOOL LoadDebugHelp() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_symboliser.empty()) g_symboliser = diag::FindSymboliser();
  return g_symboliser.empty() ? FALSE : TRUE;
}

void UnloadDebugHelp() {
  std::lock_guard<std::mutex> hold(g_lock);
  // The next call that needs the symboliser searches for it again.
  g_symboliser.clear();
}

BOOL DhMiniDumpWriteDump(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PVOID, PVOID, PVOID) { return FALSE; }

BOOL DhSymInitialize(HANDLE, PCSTR, BOOL) { return LoadDebugHelp(); }

DWORD DhSymSetOptions(DWORD SymOptions) {
  if (!LoadDebugHelp()) return 0;
  g_options = SymOptions;
  return g_options;
}

BOOL DhSymCleanup(HANDLE) { return LoadDebugHelp(); }

// Not inlined: its return address is the caller's frame, where a walk without a start begins.
__attribute__((noinline)) BOOL DhStackWalk(DWORD, HANDLE, HANDLE hThread, LPSTACKFRAME64 StackFrame,
                                           PVOID ContextRecord, PREAD_PROCESS_MEMORY_ROUTINE64,
                                           PFUNCTION_TABLE_ACCESS_ROUTINE64, PGET_MODULE_BASE_ROUTINE64,
                                           PTRANSLATE_ADDRESS_ROUTINE64) {
  // backtrace sees just the calling thread's stack, so a handle to another thread is refused.
  if (!LoadDebugHelp() || !StackFrame || !IsCallingThread(hThread)) return FALSE;
  // Reserved[0]: frames given so far; Reserved[1]: where the walk starts.
  DWORD64 given = StackFrame->Reserved[0];
  diag::ContextRegisters regs = diag::RegistersOf(ContextRecord);
  // The start is fixed on the first call: the context's program counter, else the one in AddrPC,
  // else this function's return address. Reserved[0] must therefore be 0 when a walk begins.
  if (given == 0) {
    if (regs.pc) StackFrame->Reserved[1] = regs.pc;
    else if (StackFrame->AddrPC.Offset) StackFrame->Reserved[1] = StackFrame->AddrPC.Offset;
    else StackFrame->Reserved[1] = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  }
  // The stack above this call is the same on every call of one walk: it is taken again each time.
  void* frames[kMaxFrames + 1];
  int n = diag::StackStartingAt(frames, backtrace(frames, kMaxFrames), kMaxFrames,
                                static_cast<uintptr_t>(StackFrame->Reserved[1]));
  // All frames were given: with n = 3, the calls with given 0, 1 and 2 succeed and the fourth ends
  // the walk.
  if (given >= static_cast<DWORD64>(n)) return FALSE;
  const size_t i = static_cast<size_t>(given);
  StackFrame->AddrPC = {reinterpret_cast<uintptr_t>(frames[i]), 0, AddrModeFlat};
  // The return address of a frame is the next frame's address; the last frame gets 0.
  StackFrame->AddrReturn = {i + 1 < static_cast<size_t>(n) ? reinterpret_cast<uintptr_t>(frames[i + 1]) : 0, 0, AddrModeFlat};
  // Frame and stack pointers are known just for the first frame, from the context; backtrace
  // supplies program counters alone, so later frames carry 0.
  bool fromContext = i == 0 && regs.pc;
  StackFrame->AddrFrame = {fromContext ? regs.bp : 0, 0, AddrModeFlat};
  StackFrame->AddrStack = {fromContext ? regs.sp : 0, 0, AddrModeFlat};
  Module m;
  StackFrame->FuncTableEntry = FindModule(reinterpret_cast<uintptr_t>(frames[i]), m) ? const_cast<void*>(m.unwindTable) : nullptr;
  // Advanced last, once the frame is filled in.
  StackFrame->Reserved[0] = given + 1;
  return TRUE;
}

PVOID DhSymFunctionTableAccess(HANDLE, DWORD64 AddrBase) {
  Module m;
  if (!LoadDebugHelp() || !FindModule(static_cast<uintptr_t>(AddrBase), m)) return nullptr;
  return const_cast<void*>(m.unwindTable);
}

DWORD64 DhSymGetModuleBase(HANDLE, DWORD64 Address) {
  Module m;
  if (!LoadDebugHelp() || !FindModule(static_cast<uintptr_t>(Address), m)) return 0;
  return m.base;
}

BOOL DhSymGetSymFromAddr64(HANDLE, DWORD64 qwAddr, DWORD64* pdwDisplacement, PIMAGEHLP_SYMBOL64 Symbol) {
  // The caller must set SizeOfStruct beforehand; a smaller value means a structure without all the
  // fields written here.
  if (!LoadDebugHelp() || !Symbol || Symbol->SizeOfStruct < sizeof(IMAGEHLP_SYMBOL64)) return FALSE;
  diag::SourcePlace place = Lookup(qwAddr);
  if (place.function.empty()) return FALSE;
  // A longer name is cut to MaxNameLength characters. The terminator follows them, so Name needs
  // room for MaxNameLength + 1.
  size_t length = std::min<size_t>(place.function.size(), Symbol->MaxNameLength);
  char* name = Symbol->Name;
  std::memcpy(name, place.function.data(), length);
  name[length] = '\0';
  // The queried address itself is returned, with displacement 0, and not the start of the
  // function.
  Symbol->Address = qwAddr;
  Symbol->Size = 0;
  Symbol->Flags = 0;
  if (pdwDisplacement) *pdwDisplacement = 0;
  return TRUE;
}

BOOL DhSymGetLineFromAddr64(HANDLE, DWORD64 qwAddr, PDWORD pdwDisplacement, PIMAGEHLP_LINE64 Line) {
  if (!LoadDebugHelp() || !Line || Line->SizeOfStruct < sizeof(IMAGEHLP_LINE64)) return FALSE;
  diag::SourcePlace place = Lookup(qwAddr);
  // A file without a line number counts as not found.
  if (place.file.empty() || !place.line) return FALSE;
  // FileName points into this string, so it stays valid until the same thread's next successful
  // lookup here; callers that keep the name must copy it.
  thread_local std::string file;
  file = place.file;
  Line->Key = nullptr;
  Line->LineNumber = place.line;
  Line->FileName = file.data();
  Line->Address = qwAddr;
  if (pdwDisplacement) *pdwDisplacement = 0;
  return TRUE;
}
