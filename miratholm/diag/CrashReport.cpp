/*
 * Records a fatal signal in two stages. Set-up stores the folder, prefix, UTC offset and previous
 * handlers in g_state; on a signal, CrashReportHandler calls WriteCrashReport, which claims
 * g_state.writer, builds the day's path and lets WriteRecord fill the scratch arrays and print
 * through Out. The handler then restores the previous actions and chains to them. Later, in
 * ordinary code, SymboliseCrashReports parses that text back into RawFrame entries and replaces
 * the raw stacks. The folder must be set before a crash, or no file is opened, and writer and
 * parser must agree on the raw stack's exact layout.
 */
#include "miratholm/diag/CrashReport.h"

#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>
#include <filesystem>
#include <vector>

#include "miratholm/diag/Symboliser.h"
#include "platform/win32/pathmap.h"

namespace diag {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kMaxFrames = 64;
constexpr size_t kPathMax = 512;
// Written by WriteRecord and compared as a whole line by SymboliseFile, so it also marks a record
// as still raw. The heading that replaces it has to differ, or a second pass would rewrite
// finished records.
constexpr const char kRawHeader[] = "Call stack (raw):";

// Everything the handler reads is set up before it can run; it allocates nothing.
struct ReporterState {
  char folder[kPathMax] = "";  // none: no report is written
  char prefix[64] = "";
  // Seconds east of UTC, 3600 for UTC+1. Taken beforehand because localtime_r is not
  // async-signal-safe.
  long gmtoff = 0;
  // Serves both as a lock between threads and as the test for a fault inside the reporter itself.
  std::atomic<long> writer{0};  // thread id of the record's writer, 0 when none
  // Indexed by signal number, hence NSIG entries although just those in kSignals are used.
  struct sigaction previous[NSIG] = {};
  bool installed = false;
  // Scratch of one record (guarded by writer).
  void* frames[kMaxFrames + 1] = {};
  // One row more than kMaxFrames, for the faulting instruction. An empty row means that no file
  // mapping held the address. The array takes 65 * 512 = 33280 bytes, about half of the alternate
  // stack, so it cannot be a local of the handler.
  char module[kMaxFrames + 1][kPathMax] = {};
  uintptr_t rel[kMaxFrames + 1] = {};
  char mapsBuf[8192] = {};
};
ReporterState g_state;
alignas(16) char g_altStack[1 << 16];

long ThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// ---- Async-signal-safe text ---------------------------------------------------------------

size_t Length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// Cuts src to fit and terminates dst: with cap 4, "abcdef" becomes "abc". cap must be at least 1,
// since the terminator is written in every case.
void Copy(char* dst, size_t cap, const char* src) {
  size_t i = 0;
  for (; src[i] && i + 1 < cap; ++i) dst[i] = src[i];
  dst[i] = '\0';
}

// One line at a time into a fixed buffer, written out with write(2); lines end with CR LF.
class Out {
 public:
  explicit Out(int fd) : m_fd(fd) {}
  // Stops at 1022 of the 1024 bytes, which leaves room for the CR LF that End adds unchecked; the
  // rest of an overlong line is lost.
  Out& S(const char* s) {
    while (*s && m_n < sizeof m_buf - 2) m_buf[m_n++] = *s++;
    return *this;
  }
  // Digits are produced lowest first, padded with zeros, then copied out backwards: Hex(0x2A, 4)
  // collects A, 2, 0, 0 and prints 002A. The do loop gives zero its one digit, and width is a
  // minimum, not a limit.
  Out& Hex(uint64_t v, int width) {
    char t[17];
    int n = 0;
    do {
      t[n++] = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v && n < 16);
    while (n < width && n < 16) t[n++] = '0';
    while (n > 0 && m_n < sizeof m_buf - 2) m_buf[m_n++] = t[--n];
    return *this;
  }
  // Same scheme as Hex. The bound of 20 fits the largest 64-bit value, which has 20 decimal
  // digits.
  Out& Dec(uint64_t v, int width = 0) {
    char t[21];
    int n = 0;
    do {
      t[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 20);
    while (n < width && n < 20) t[n++] = '0';
    while (n > 0 && m_n < sizeof m_buf - 2) m_buf[m_n++] = t[--n];
    return *this;
  }
  void End() {
    m_buf[m_n++] = '\r';
    m_buf[m_n++] = '\n';
    size_t done = 0;
    // write may take part of the line or be interrupted, so it goes on from done. On any other
    // failure the rest of the line is given up, since a handler has nowhere to report it.
    while (done < m_n) {
      ssize_t w = write(m_fd, m_buf + done, m_n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    m_n = 0;
  }

 private:
  int m_fd;
  char m_buf[1024];
  size_t m_n = 0;
};

// Local civil time from seconds since the epoch and the offset taken at set-up.
struct Civil {
  int year, month, day, hour, minute, second;
};
// Replaces localtime_r in the handler by pure arithmetic. Example: 951782400 with offset 0 is day
// 11016, which comes out as 29 February 2000.
Civil ToCivil(time_t t, long gmtoff) {
  int64_t s = static_cast<int64_t>(t) + gmtoff;
  int64_t days = s / 86400, rem = s % 86400;
  // Division truncates towards zero, so a time before the epoch needs correcting: -1 gives day 0
  // and remainder -1, which becomes day -1 and 86399, that is 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  // Days to year-month-day in the proleptic Gregorian calendar.
  days += 719468;
  // Days now count from 1 March of year 0, in eras of 400 years with 146097 days each. Starting
  // years in March puts the leap day last, so month lengths follow one formula. Day 11016 becomes
  // 730484: era 4, day 146096 of the era.
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t doe = days - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next civil year.
  // In the example yoe 399 gives y = 1999, mp 11 gives month 2, and y becomes 2000.
  if (m <= 2) ++y;
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(rem / 3600),
          static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60)};
}

// "<folder>/<prefix>YYYYMMDD.rpt" into buf (async-signal-safe).
void BuildReportPath(char* buf, size_t cap, time_t when, long gmtoff) {
  Civil c = ToCivil(when, gmtoff);
  char date[9];
  // Each number is written highest digit first with its fixed width: month 7 with width 2 yields 7
  // / 10 = 0 and then 7, so "07". The widths add up to the 8 digits that date holds before its
  // terminator.
  int v[3] = {c.year, c.month, c.day}, w[3] = {4, 2, 2}, p = 0;
  for (int i = 0; i < 3; ++i)
    for (int k = w[i] - 1; k >= 0; --k) {
      int x = v[i];
      for (int j = 0; j < k; ++j) x /= 10;
      date[p++] = static_cast<char>('0' + x % 10);
    }
  date[8] = '\0';
  // Each piece is appended at the current end with the space that remains. Copy leaves n at most
  // cap - 1, so cap - n stays at least 1, as Copy requires.
  Copy(buf, cap, g_state.folder);
  size_t n = Length(buf);
  if (n == 0 || buf[n - 1] != '/') Copy(buf + n, cap - n, "/");
  n = Length(buf);
  Copy(buf + n, cap - n, g_state.prefix);
  n = Length(buf);
  Copy(buf + n, cap - n, date);
  n = Length(buf);
  Copy(buf + n, cap - n, ".rpt");
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "SIGNAL";
  }
}

// ---- Modules of the addresses (from /proc/self/maps, read with read(2)) -------------------

uint64_t ParseHex(const char*& p) {
  // Leaves p on the first character that is not a lower-case hex digit, which is how MapLine finds
  // the separators. With no digits the result is 0.
  uint64_t v = 0;
  for (;; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') v = v * 16 + static_cast<uint64_t>(c - '0');
    else if (c >= 'a' && c <= 'f') v = v * 16 + static_cast<uint64_t>(c - 'a' + 10);
    else break;
  }
  return v;
}

// One line of the maps: "start-end perms offset dev inode   path".
void MapLine(const char* line, int nFrames, char* curPath, uintptr_t& curBase) {
  const char* p = line;
  uint64_t start = ParseHex(p);
  if (*p != '-') return;
  ++p;
  uint64_t end = ParseHex(p);
  if (*p == ' ') ++p;
  while (*p && *p != ' ') ++p;  // past the permissions
  while (*p == ' ') ++p;
  const char* q = p;
  uint64_t offset = ParseHex(q);
  // Skip offset, device and inode to the path.
  for (int field = 0; field < 3 && *p; ++p)
    if (*p == ' ') {
      ++field;
      while (p[1] == ' ') ++p;
    }
  const char* path = p;
  // Anonymous memory and entries such as [stack] have no path that starts with a slash and cannot
  // be symbolised.
  if (*path != '/') return;
  // The mapping at file offset 0 marks where the module begins; curPath and curBase carry it over
  // to the module's later lines.
  if (offset == 0) {
    Copy(curPath, kPathMax, path);
    curBase = static_cast<uintptr_t>(start);
  }
  bool sameFile = curPath[0] && std::strcmp(curPath, path) == 0;
  for (int i = 0; i < nFrames; ++i) {
    uintptr_t a = reinterpret_cast<uintptr_t>(g_state.frames[i]);
    // end is exclusive. A frame that already has a module is left alone, so the first match
    // stands.
    if (a >= start && a < end && !g_state.module[i][0]) {
      Copy(g_state.module[i], kPathMax, path);
      // With a base of 7f0000000000, address 7f0000001234 gives 1234. The base is preferred
      // because start - offset equals it only where a segment's file offset and virtual address
      // agree. The other form serves modules whose first mapping was not seen.
      g_state.rel[i] = a - (sameFile ? curBase : static_cast<uintptr_t>(start - offset));
    }
  }
}

void LocateFrames(int nFrames) {
  for (int i = 0; i < nFrames; ++i) {
    g_state.module[i][0] = '\0';
    g_state.rel[i] = 0;
  }
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  // Static to spare the signal stack 512 bytes; like the scratch arrays, it relies on the caller
  // holding writer.
  static char curPath[kPathMax];
  curPath[0] = '\0';
  uintptr_t curBase = 0;
  char* buf = g_state.mapsBuf;
  size_t have = 0;
  for (;;) {
    // New data goes behind the unfinished line left by the previous round, so a line split between
    // two reads is still parsed whole.
    ssize_t r = read(fd, buf + have, sizeof g_state.mapsBuf - 1 - have);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    have += static_cast<size_t>(r);
    size_t from = 0;
    for (size_t i = 0; i < have; ++i)
      if (buf[i] == '\n') {
        buf[i] = '\0';
        MapLine(buf + from, nFrames, curPath, curBase);
        from = i + 1;
      }
    // Without this a full buffer with no newline would leave no room to read, and read would
    // return 0 as if the file had ended.
    if (from == 0 && have == sizeof g_state.mapsBuf - 1) from = have;  // a line too long: dropped
    std::memmove(buf, buf + from, have - from);
    have -= from;
  }
  close(fd);
}

// SymboliseFile splits this text at "+0x" and knows "?" as unresolved; a change here needs the
// same change there.
void WriteModuleOffset(Out& out, int i) {
  if (g_state.module[i][0]) out.S(g_state.module[i]).S("+0x").Hex(g_state.rel[i], 1);
  else out.S("?");
}

void WriteRecord(int fd, const char* source, int sig, const siginfo_t* info, const void* context) {
  Out out(fd);
  for (int i = 0; i < 72; ++i) out.S("-");
  out.End();
  Civil c = ToCivil(time(nullptr), g_state.gmtoff);
  out.S("[").Dec(static_cast<uint64_t>(c.hour), 2).S(":").Dec(static_cast<uint64_t>(c.minute), 2).S(":");
  out.Dec(static_cast<uint64_t>(c.second), 2).S("] Exception from [").S(source && *source ? source : "?").S("]");
  out.End();
  // Without info the code is 0, which selects the general name of the signal where there are
  // several.
  CrashCode code = CrashCodeOf(sig, info ? info->si_code : 0);
  out.S("Exception code: ").Hex(code.code, 8).S(" ").S(code.name).S(" (signal ").Dec(static_cast<uint64_t>(sig));
  out.S(" ").S(SignalName(sig)).S(")");
  out.End();

  const ContextRegisters regs = RegistersOf(context);
  const uintptr_t pc = regs.pc, sp = regs.sp, bp = regs.bp;

  // The stack: this handler's own frames come first and are skipped up to the faulting one.
  int n = StackStartingAt(g_state.frames, backtrace(g_state.frames, kMaxFrames), kMaxFrames, pc);
  // The faulting instruction's module is looked up with the frames, in the last slot.
  int nLookup = n + 1;
  // Placed behind the n stack frames and before LocateFrames runs, so one pass over the maps
  // resolves both. The stack loop below stops at n and does not print this slot.
  g_state.frames[n] = reinterpret_cast<void*>(pc);
  LocateFrames(nLookup);
  out.S("Fault address:  ").Hex(pc, 16).S(" ");
  WriteModuleOffset(out, nLookup - 1);
  out.End();
  // For these two signals si_addr is the memory address whose access failed, as distinct from the
  // instruction address in pc.
  if (info && (sig == SIGSEGV || sig == SIGBUS)) {
    out.S("Data address:   ").Hex(reinterpret_cast<uintptr_t>(info->si_addr), 16);
    out.End();
  }

  out.End();
  out.S("Registers:");
  out.End();
#if defined(__x86_64__)
  // Without a context the register lines are left out and the record goes on with the stack.
  if (const ucontext_t* uc = static_cast<const ucontext_t*>(context)) {
    const greg_t* r = uc->uc_mcontext.gregs;
    struct {
      const char* name;
      int reg;
    } const regs[] = {{"RAX:", REG_RAX}, {"RBX:", REG_RBX}, {"RCX:", REG_RCX},
                      {"RDX:", REG_RDX}, {"RSI:", REG_RSI}, {"RDI:", REG_RDI}};
    for (const auto& g : regs) {
      out.S(g.name).Hex(static_cast<uint64_t>(r[g.reg]), 16);
      out.End();
    }
    // The CS selector is the low 16 bits of this combined register slot, hence the mask.
    out.S("CS:RIP:").Hex(static_cast<uint64_t>(r[REG_CSGSFS]) & 0xFFFF, 4).S(":").Hex(pc, 16);
    out.End();
    out.S("RSP:").Hex(sp, 16).S("  RBP:").Hex(bp, 16);
    out.End();
    out.S("Flags:").Hex(static_cast<uint64_t>(r[REG_EFL]), 8);
    out.End();
  }
#else
  out.S("PC:").Hex(pc, 16).S("  SP:").Hex(sp, 16).S("  FP:").Hex(bp, 16);
  out.End();
#endif

  out.End();
  out.S(kRawHeader);
  out.End();
  out.S("Address           Module");
  out.End();
  for (int i = 0; i < n; ++i) {
    out.Hex(reinterpret_cast<uintptr_t>(g_state.frames[i]), 16).S("  ");
    WriteModuleOffset(out, i);
    out.End();
  }
  // This empty line ends the stack for SymboliseFile, which would otherwise read the next record's
  // lines as frames.
  out.End();
}

// One report per process: a handler further down the chain (a sanitizer's, say) that ends the
// process with abort() must not add a second report of the same crash.
volatile sig_atomic_t g_reported = 0;

void CrashReportHandler(int sig, siginfo_t* info, void* context) {
  int saved = errno;
  // The flag is set before writing, so a different fatal signal raised while the report is being
  // written skips straight to the chaining below.
  if (!g_reported) {
    g_reported = 1;
    WriteCrashReport("ExceptionLogger", sig, info, context);
  }
  // Control passes to the handler that was there before: a function is called; the system's
  // action is restored, and a signal that was sent (not raised by the fault itself, which
  // recurs when this returns) is raised again to take it.
  // One report per process: every handler that was there before comes back, so that a signal
  // the previous handler raises in turn (a sanitizer's abort) goes its own way.
  struct sigaction prev = g_state.previous[sig];
  for (int s : kSignals) sigaction(s, &g_state.previous[s], nullptr);
  g_state.installed = false;
  // Restored before chaining, so that the previous handler and any code resumed afterwards see the
  // errno of the moment of the signal.
  errno = saved;
  // SA_SIGINFO decides which member of the handler union is valid, so the flag is tested before
  // either pointer is used.
  if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
    prev.sa_sigaction(sig, info, context);
    return;
  }
  if (!(prev.sa_flags & SA_SIGINFO) && prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler) {
    prev.sa_handler(sig);
    return;
  }
  // An si_code of 0 or less marks a signal sent by a process, as with kill. Returning from it, or
  // from an abort or trap, would not bring it back. The signal is blocked while this handler runs,
  // so the raised one is delivered on return, to the restored action.
  if (!info || info->si_code <= 0 || sig == SIGABRT || sig == SIGTRAP) raise(sig);
}

// ET_EXEC modules are symbolised by absolute address, shared objects and PIE by offset.
bool IsFixedAddressModule(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[EI_NIDENT + 2] = {};
  // A file that cannot be opened or is too short counts as not fixed, so its frames are looked up
  // by offset.
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  if (std::memcmp(h, ELFMAG, SELFMAG) != 0) return false;
  // The two bytes after the identification are the ELF type, low byte first: 02 00 is ET_EXEC, 03
  // 00 is a shared object or PIE.
  uint16_t type = static_cast<uint16_t>(h[EI_NIDENT] | (h[EI_NIDENT + 1] << 8));
  return type == ET_EXEC;
}

struct RawFrame {
  std::string address, module;
  // Both forms are kept because the module's type, known only in Resolve, decides which one is
  // looked up.
  uint64_t rel = 0, pc = 0;
  std::string function, source;
};

// Looks the frames up, one addr2line run per module.
void Resolve(std::vector<RawFrame>& frames) {
  // Holds indices rather than frames, so that results go back to their places and the order of the
  // stack is kept.
  std::map<std::string, std::vector<size_t>> byModule;
  for (size_t i = 0; i < frames.size(); ++i)
    if (!frames[i].module.empty() && frames[i].module != "?") byModule[frames[i].module].push_back(i);
  for (auto& [module, idx] : byModule) {
    std::error_code ec;
    // The module may have been removed or replaced by a non-file since the crash; its frames then
    // keep module and offset.
    if (!std::filesystem::is_regular_file(module, ec)) continue;
    bool fixed = IsFixedAddressModule(module);
    std::vector<uint64_t> addresses;
    for (size_t i : idx) {
      // i is the position in the whole stack, not in the module's group: frame 0 is the faulting
      // instruction itself and must not be moved back.
      uint64_t a = fixed ? frames[i].pc : frames[i].rel;
      // A return address points past its call: look up the call itself.
      if (i > 0 && a > 0) --a;
      addresses.push_back(a);
    }
    std::vector<SourcePlace> places = SymboliseAddresses(module, addresses);
    for (size_t k = 0; k < idx.size(); ++k) {
      RawFrame& f = frames[idx[k]];
      f.function = places[k].function;
      if (!places[k].file.empty()) f.source = places[k].file + " line " + std::to_string(places[k].line);
    }
  }
}

// Rewrites one report's raw stacks; returns the records rewritten.
int SymboliseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Reports end lines with CR LF; the CR goes so that header and empty-line comparisons work,
    // and the writing loop below puts it back.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  in.close();
  std::vector<std::string> out;
  int rewritten = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != kRawHeader) {
      out.push_back(lines[i]);
      continue;
    }
    size_t j = i + 1;
    if (j < lines.size() && lines[j].rfind("Address", 0) == 0) ++j;
    std::vector<RawFrame> frames;
    for (; j < lines.size() && !lines[j].empty(); ++j) {
      RawFrame f;
      const std::string& l = lines[j];
      // The first double space ends the address, so a module path may contain spaces of its own.
      size_t sp = l.find("  ");
      f.address = l.substr(0, sp);
      f.pc = std::strtoull(f.address.c_str(), nullptr, 16);
      std::string rest = sp == std::string::npos ? std::string() : l.substr(sp + 2);
      // The last "+0x" is taken, as the path before it could contain the same characters.
      size_t plus = rest.rfind("+0x");
      if (plus != std::string::npos) {
        f.module = rest.substr(0, plus);
        f.rel = std::strtoull(rest.c_str() + plus + 3, nullptr, 16);
      } else {
        f.module = rest;
      }
      frames.push_back(f);
    }
    Resolve(frames);
    out.push_back("Call stack:");
    out.push_back("Address           Function            SourceFile");
    for (const RawFrame& f : frames) {
      std::string l = f.address + "  ";
      if (!f.function.empty()) l += f.function;
      else if (f.module != "?" && !f.module.empty()) {
        std::ostringstream s;
        s << f.module << "+0x" << std::hex << std::uppercase << f.rel;
        l += s.str();
      } else {
        l += "?";
      }
      if (!f.source.empty()) l += "  " + f.source;
      out.push_back(l);
    }
    ++rewritten;
    i = j - 1;  // the empty line that ends the stack is copied by the loop
  }
  // Nothing raw was found, so the file is left untouched.
  if (!rewritten) return 0;
  // The text goes to a second file that then takes the report's name, so the report is not
  // truncated in place. Its extension is .tmp, which SymboliseCrashReports passes over.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    for (const std::string& l : out) o << l << "\r\n";
    if (!o) return 0;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return ec ? 0 : rewritten;
}

}  // namespace

// Runs inside the handler too, so the names are string literals and nothing is allocated.
CrashCode CrashCodeOf(int sig, int siCode) {
  switch (sig) {
    case SIGSEGV: return {0xC0000005u, "ACCESS_VIOLATION"};
    case SIGBUS: return siCode == BUS_ADRALN ? CrashCode{0x80000002u, "DATATYPE_MISALIGNMENT"} : CrashCode{0xC0000006u, "IN_PAGE_ERROR"};
    case SIGILL:
      return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? CrashCode{0xC0000096u, "PRIV_INSTRUCTION"}
                                                          : CrashCode{0xC000001Du, "ILLEGAL_INSTRUCTION"};
    case SIGFPE:
      switch (siCode) {
        case FPE_INTDIV: return {0xC0000094u, "INT_DIVIDE_BY_ZERO"};
        case FPE_INTOVF: return {0xC0000095u, "INT_OVERFLOW"};
        case FPE_FLTDIV: return {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"};
        case FPE_FLTOVF: return {0xC0000091u, "FLT_OVERFLOW"};
        case FPE_FLTUND: return {0xC0000093u, "FLT_UNDERFLOW"};
        case FPE_FLTRES: return {0xC000008Fu, "FLT_INEXACT_RESULT"};
        case FPE_FLTINV: return {0xC0000090u, "FLT_INVALID_OPERATION"};
        case FPE_FLTSUB: return {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"};
        // Covers a SIGFPE without a known cause, for instance one sent with kill.
        default: return {0xC0000090u, "FLT_INVALID_OPERATION"};
      }
    case SIGTRAP: return siCode == TRAP_TRACE ? CrashCode{0x80000004u, "SINGLE_STEP"} : CrashCode{0x80000003u, "BREAKPOINT"};
    // SIGABRT ends up here as code 6 with the name "SIGABRT".
    default: return {static_cast<uint32_t>(sig), SignalName(sig)};
  }
}

void SetReportFolder(LPCSTR path) {
  std::string p = path ? std::string(path) : std::string();
  // A backslash or a colon in second place ("C:") marks a Windows path. The loop that follows
  // joins repeated slashes one pair at a time: /a///b, then /a//b, then /a/b.
  if (p.find('\\') != std::string::npos || (p.size() > 1 && p[1] == ':')) p = PosixPathFromWin(p.c_str());
  while (p.find("//") != std::string::npos) p.replace(p.find("//"), 2, "/");
  if (p.empty()) p = "/";
  std::error_code ec;
  // A failure is not reported here; a crash then finds no folder to open the file in, writes
  // nothing and is still passed on.
  std::filesystem::create_directories(p, ec);
  Copy(g_state.folder, sizeof g_state.folder, p.c_str());
  time_t now = time(nullptr);
  struct tm tmv;
  if (localtime_r(&now, &tmv)) g_state.gmtoff = tmv.tm_gmtoff;
}

void SetReportPrefix(LPCSTR prefix) { Copy(g_state.prefix, sizeof g_state.prefix, prefix ? prefix : ""); }

std::string ReportPath(time_t when) {
  struct tm tmv;
  // Uses the offset valid at the time asked for, which daylight saving can make different from the
  // stored one.
  long off = localtime_r(&when, &tmv) ? tmv.tm_gmtoff : g_state.gmtoff;
  // Enough for the longest path: 511 for the folder, 1 slash, 63 for the prefix, 8 digits, 4 for
  // the extension and the terminator make 588 of 608 bytes.
  char buf[kPathMax + 96];
  BuildReportPath(buf, sizeof buf, when, off);
  return buf;
}

BOOL InstallCrashReportFilter() {
  // A second installation would save this handler as its own predecessor, and CrashReportHandler
  // would then chain to itself.
  if (g_state.installed) return TRUE;
  // The first backtrace loads the unwinder; done here, never inside the handler.
  void* warm[2];
  (void)backtrace(warm, 2);
  // Still 0 when SetReportFolder has not run, or when local time is UTC, where taking it again
  // changes nothing.
  if (g_state.gmtoff == 0) {
    time_t now = time(nullptr);
    struct tm tmv;
    if (localtime_r(&now, &tmv)) g_state.gmtoff = tmv.tm_gmtoff;
  }
  stack_t ss = {};
  ss.ss_sp = g_altStack;
  ss.ss_size = sizeof g_altStack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa = {};
  sa.sa_sigaction = CrashReportHandler;
  // SA_ONSTACK moves the handler to the alternate stack, without which an overflowed stack would
  // leave it no room to run.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, &g_state.previous[sig]);
  g_state.installed = true;
  return TRUE;
}

void RemoveCrashReportFilter() {
  // Without an installation the entries of previous are not this process's saved actions and must
  // not be put in place.
  if (!g_state.installed) return;
  for (int sig : kSignals) sigaction(sig, &g_state.previous[sig], nullptr);
  g_state.installed = false;
}

BOOL IsCrashReportFilterInstalled() { return g_state.installed ? TRUE : FALSE; }

int WriteCrashReport(const char* source, int sig, const siginfo_t* info, const void* context) {
  long me = ThreadId();
  // Waiting for a lock that this same thread holds would never end.
  if (g_state.writer.load() == me) return 0;
  // A failed exchange stores the current owner in expected. It is reset to 0 each round, or the
  // next try would match that owner and take the record away from it.
  for (long expected = 0; !g_state.writer.compare_exchange_weak(expected, me); expected = 0) {
    struct timespec ts = {0, 1000000};
    nanosleep(&ts, nullptr);
  }
  char path[kPathMax + 96];
  BuildReportPath(path, sizeof path, time(nullptr), g_state.gmtoff);
  // O_APPEND puts the record behind those of earlier crashes of the day; mode 0600 lets just the
  // owner read it.
  int fd = g_state.folder[0] ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  if (fd >= 0) {
    WriteRecord(fd, source, sig, info, context);
    fsync(fd);
    close(fd);
  }
  // Reached whether or not a file could be opened, so waiting threads go on; the result 1 means
  // that the turn was taken, not that a record exists.
  g_state.writer.store(0);
  return 1;
}

int SymboliseCrashReports(const std::string& folder) {
  std::string p = folder;
  if (p.find('\\') != std::string::npos) p = PosixPathFromWin(p.c_str());
  std::error_code ec;
  int total = 0;
  // A folder that is missing or unreadable sets ec and gives an empty iteration, so the result is
  // 0.
  for (const auto& e : std::filesystem::directory_iterator(p, ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".rpt") continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    // Files without a raw stack are skipped here, which makes repeated runs cheap.
    if (s.str().find(kRawHeader) == std::string::npos) continue;
    f.close();
    total += SymboliseFile(e.path());
  }
  return total;
}

}  // namespace diag
