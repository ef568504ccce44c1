/*
 * Turns raw code addresses into function names and source lines by running an external tool once
 * for a whole batch and parsing what it prints. RegistersOf yields the program counter at which
 * StackStartingAt makes a captured stack begin; both work on the caller's memory without
 * allocating, as a signal handler needs. SymboliseAddresses allocates and starts a process, so it
 * belongs outside the handler.
 */
#include "miratholm/diag/Symboliser.h"

#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "miratholm/diag/ShellUtil.h"

namespace diag {
namespace {

constexpr const char kSymboliser[] = "addr2line";

// A text of nothing but blanks gives an empty string; otherwise both ends found are kept, hence
// the + 1.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

ContextRegisters RegistersOf(const void* context) {
  ContextRegisters r;
  const ucontext_t* uc = static_cast<const ucontext_t*>(context);
  if (!uc) return r;
#if defined(__x86_64__)
  r.pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  r.sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
  r.bp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]);
#elif defined(__aarch64__)
  r.pc = static_cast<uintptr_t>(uc->uc_mcontext.pc);
  r.sp = static_cast<uintptr_t>(uc->uc_mcontext.sp);
  // Register x29 holds the frame pointer in the AArch64 calling convention.
  r.bp = static_cast<uintptr_t>(uc->uc_mcontext.regs[29]);
#endif
  return r;
}

int StackStartingAt(void** frames, int n, int cap, uintptr_t pc) {
  if (!pc || cap <= 0) return n;
  int first = -1;
  for (int i = 0; i < n; ++i)
    if (reinterpret_cast<uintptr_t>(frames[i]) == pc) {
      first = i;
      break;
    }
  // Frames {A, B, C} with pc B become {B, C} and a count of 2; the slots behind the new count keep
  // their old values.
  if (first > 0) {
    for (int i = first; i < n; ++i) frames[i - first] = frames[i];
    return n - first;
  }
  if (first == 0) return n;
  // A full array loses its last, outermost frame to make room: with n and cap both 3, two frames
  // move up and 3 is returned.
  if (n >= cap) n = cap - 1;
  for (int i = n; i > 0; --i) frames[i] = frames[i - 1];
  frames[0] = reinterpret_cast<void*>(pc);
  return n + 1;
}

std::string FindSymboliser() {
  const char* path = std::getenv("PATH");
  if (!path) return std::string();
  std::istringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry conventionally means the current directory, which is not searched here.
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + kSymboliser;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

std::vector<SourcePlace> SymboliseAddresses(const std::string& module, const std::vector<uint64_t>& addresses) {
  std::vector<SourcePlace> places(addresses.size());
  std::error_code ec;
  if (addresses.empty() || !std::filesystem::is_regular_file(module, ec)) return places;
  std::string symboliser = FindSymboliser();
  if (symboliser.empty()) return places;
  // -f prints the function line the parser below counts on, -C demangles it and -e names the
  // module.
  std::vector<std::string> args = {symboliser, "-f", "-C", "-e", module};
  for (uint64_t a : addresses) {
    std::ostringstream s;
    s << "0x" << std::hex << a;
    args.push_back(s.str());
  }
  std::string output;
  if (!RunAndCapture(args, &output)) return places;
  // Two lines per address: the function ("??" when unknown), then "file:line", the line
  // perhaps followed by " (discriminator N)" and both "??" or "?" or 0 when unknown.
  std::istringstream text(output);
  std::string fn, src;
  for (SourcePlace& p : places) {
    // Output that ends early leaves the remaining places empty; the pairs are matched to addresses
    // by order alone.
    if (!std::getline(text, fn) || !std::getline(text, src)) break;
    fn = Trim(fn);
    src = Trim(src);
    if (fn != "??") p.function = fn;
    // The last colon is taken since a path may hold others. For "a.cpp:42 (discriminator 3)"
    // strtoul stops at the blank and gives 42.
    size_t colon = src.rfind(':');
    if (colon == std::string::npos || src.compare(0, 2, "??") == 0) continue;
    unsigned long line = std::strtoul(src.c_str() + colon + 1, nullptr, 10);
    if (line == 0) continue;
    p.file = src.substr(0, colon);
    p.line = static_cast<unsigned>(line);
  }
  return places;
}

}  // namespace diag
