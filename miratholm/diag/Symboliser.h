// Code addresses made readable, for the crash report and the debug-help functions alike: where a
// call stack starts, the registers of a signal context, and the function name and source line of
// an address from the module's own symbols, looked up by the platform's symboliser (binutils'
// addr2line, found on PATH and run with an argument vector, never through a shell).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace diag {

// The program counter, stack pointer and frame pointer of a signal context (a ucontext_t as a
// SA_SIGINFO handler gets it); all 0 for NULL. Async-signal-safe.
struct ContextRegisters {
  uintptr_t pc = 0, sp = 0, bp = 0;
};
ContextRegisters RegistersOf(const void* context);

// Makes a stack of n return addresses (as backtrace gives them, the caller's own frames first)
// start at pc: the frames above it are dropped, or, when pc is not among them (an unwinder that
// did not pass a signal frame), pc is put in front, the stack keeping at most cap frames. A pc of
// 0 leaves the stack as it is. Returns the new count. Async-signal-safe.
int StackStartingAt(void** frames, int n, int cap, uintptr_t pc);

// The symboliser's path, or empty when PATH holds none.
std::string FindSymboliser();

struct SourcePlace {
  std::string function;  // demangled; empty when unknown
  std::string file;      // empty when unknown
  unsigned line = 0;     // 0 when unknown
};
// Looks addresses of one module up, in one run of the symboliser. Each address is the module's
// own (ELF) address: the run-time address less the module's load bias. The result has one place
// per address; all are empty when the module or the symboliser is missing.
std::vector<SourcePlace> SymboliseAddresses(const std::string& module, const std::vector<uint64_t>& addresses);

}  // namespace diag
