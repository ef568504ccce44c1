/*
 * Checks the look-ups and the stack walk against the test program itself: a function whose source
 * line is known, the test's own stack, addresses that belong to no module, and a PATH that leads
 * to an empty folder. SymbolOf and WalkFromHere prepare the records the calls need and turn a
 * failure into a value a test can compare, the text "(failed)" or an empty list. The last test
 * unloads the symboliser that the process shares, so it loads it again before it ends.
 */
#include "miratholm/diag/DebugHelp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/processes.h"
#include "platform/win32/threads.h"

namespace {

// The symbol buffer as a caller lays it out: the record, then room for the name.
struct SymbolBuffer {
  // Name is the record's last member and runs on into room, so a name of 255 characters and its
  // NUL fit.
  IMAGEHLP_SYMBOL64 symbol;
  char room[256];
};

std::string SymbolOf(DWORD64 address, DWORD maxName = 255) {
  SymbolBuffer b{};
  b.symbol.SizeOfStruct = sizeof(IMAGEHLP_SYMBOL64);
  b.symbol.MaxNameLength = maxName;
  // Starts at a value that is not 0, so the check below shows that the call wrote it.
  DWORD64 displacement = 99;
  if (!DhSymGetSymFromAddr64(GetCurrentProcess(), address, &displacement, &b.symbol)) return "(failed)";
  EXPECT_EQ(0u, displacement);
  return b.symbol.Name;
}

// __LINE__ is this line's own number, so the function must stay on the line directly below.
// Anything put between the two makes the line check fail.
constexpr DWORD kMarkerLine = __LINE__ + 1;
__attribute__((noinline)) int MarkerFunction(int x) { return x * 3; }

// The program counters of the stack from the caller of this function on.
__attribute__((noinline)) std::vector<DWORD64> WalkFromHere(HANDLE thread) {
  std::vector<DWORD64> pcs;
  // Zeroed once, before the loop: the walk keeps its place in the frame from call to call. At most
  // 64 frames are taken, so a walk that never ends still returns.
  STACKFRAME64 frame{};
  while (pcs.size() < 64 &&
         DhStackWalk(0, GetCurrentProcess(), thread, &frame, nullptr, nullptr, nullptr, nullptr, nullptr))
    pcs.push_back(frame.AddrPC.Offset);
  return pcs;
}

TEST(DebugHelpTest, AFunctionOfTheProgramResolvesToItsNameAndLine) {
  ASSERT_TRUE(LoadDebugHelp());
  ASSERT_TRUE(DhSymInitialize(GetCurrentProcess(), nullptr, TRUE));
  EXPECT_EQ(7u, DhSymSetOptions(7));
  const DWORD64 address = reinterpret_cast<uintptr_t>(&MarkerFunction);
  // The name comes with its namespace in front, so the function's name is looked for inside it.
  // With room for 5 characters only the start, "(anon", is left.
  EXPECT_NE(std::string::npos, SymbolOf(address).find("MarkerFunction")) << SymbolOf(address);
  EXPECT_EQ("(anon", SymbolOf(address, 5));  // the name is cut to the room given

  IMAGEHLP_LINE64 line{};
  line.SizeOfStruct = sizeof line;
  DWORD displacement = 99;
  ASSERT_TRUE(DhSymGetLineFromAddr64(GetCurrentProcess(), address, &displacement, &line));
  EXPECT_EQ(kMarkerLine, line.LineNumber);
  EXPECT_EQ("DebugHelp_test.cpp", std::filesystem::path(line.FileName).filename().string());
  EXPECT_EQ(0u, displacement);

  const DWORD64 base = DhSymGetModuleBase(GetCurrentProcess(), address);
  EXPECT_NE(0u, base);
  EXPECT_LE(base, address);
  EXPECT_NE(nullptr, DhSymFunctionTableAccess(GetCurrentProcess(), address));
  // A record smaller than its type is refused.
  line.SizeOfStruct = 4;
  EXPECT_FALSE(DhSymGetLineFromAddr64(GetCurrentProcess(), address, &displacement, &line));
  EXPECT_TRUE(DhSymCleanup(GetCurrentProcess()));
  // The platform writes no minidumps.
  EXPECT_FALSE(DhMiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), nullptr, MiniDumpNormal, nullptr,
                                   nullptr, nullptr));
  EXPECT_EQ(3, MarkerFunction(1));
}

TEST(DebugHelpTest, AStackWalkStartsAtTheCallerAndEnds) {
  ASSERT_TRUE(LoadDebugHelp());
  // The null handle plays the part of another thread.
  for (HANDLE thread : {GetCurrentThread(), static_cast<HANDLE>(nullptr)}) {
    std::vector<DWORD64> pcs = WalkFromHere(thread);
    if (thread != GetCurrentThread()) {  // another thread's stack is out of reach
      EXPECT_TRUE(pcs.empty());
      continue;
    }
    // This function, the test body and the test framework's caller make at least three frames. A
    // count of 64 would mean that only the limit ended the walk.
    ASSERT_GE(pcs.size(), 3u);
    EXPECT_LT(pcs.size(), 64u);
    EXPECT_NE(std::string::npos, SymbolOf(pcs[0]).find("WalkFromHere")) << SymbolOf(pcs[0]);
    // A caller's frame holds a return address, the instruction after the call, which can already
    // belong to the next line or function. One byte less lies within the call.
    EXPECT_NE(std::string::npos, SymbolOf(pcs[1] - 1).find("AStackWalkStartsAtTheCallerAndEnds")) << SymbolOf(pcs[1] - 1);
  }
}

TEST(DebugHelpTest, AnAddressOutsideTheModulesFailsCleanly) {
  ASSERT_TRUE(LoadDebugHelp());
  int local = 0;
  std::vector<char> heap(16);
  // The lowest addresses, the stack, the heap and the highest address: none lies in a loaded
  // module.
  const DWORD64 bad[] = {0, 1, reinterpret_cast<uintptr_t>(&local), reinterpret_cast<uintptr_t>(heap.data()),
                         ~DWORD64{0}};
  for (DWORD64 address : bad) {
    SCOPED_TRACE(address);
    EXPECT_EQ("(failed)", SymbolOf(address));
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof line;
    // The displacement is null here, so a failing look-up must cope without it, and it must leave
    // FileName null.
    EXPECT_FALSE(DhSymGetLineFromAddr64(GetCurrentProcess(), address, nullptr, &line));
    EXPECT_EQ(nullptr, line.FileName);
    EXPECT_EQ(0u, DhSymGetModuleBase(GetCurrentProcess(), address));
    EXPECT_EQ(nullptr, DhSymFunctionTableAccess(GetCurrentProcess(), address));
  }
}

TEST(DebugHelpTest, WithoutTheSymboliserEveryCallFailsWithZero) {
  const char* oldPath = std::getenv("PATH");
  // Copied at once, as the pointer from getenv may no longer hold after setenv.
  const std::string saved = oldPath ? oldPath : "";
  std::string folder = (std::filesystem::temp_directory_path() / "debughelp-XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(folder.data()));
  // A symboliser found by an earlier test would stay in use and the new PATH would not matter.
  UnloadDebugHelp();
  setenv("PATH", folder.c_str(), 1);

  const DWORD64 address = reinterpret_cast<uintptr_t>(&MarkerFunction);
  EXPECT_FALSE(LoadDebugHelp());
  EXPECT_FALSE(DhSymInitialize(GetCurrentProcess(), nullptr, TRUE));
  EXPECT_EQ(0u, DhSymSetOptions(7));
  EXPECT_FALSE(DhSymCleanup(GetCurrentProcess()));
  EXPECT_TRUE(WalkFromHere(GetCurrentThread()).empty());
  EXPECT_EQ(nullptr, DhSymFunctionTableAccess(GetCurrentProcess(), address));
  EXPECT_EQ(0u, DhSymGetModuleBase(GetCurrentProcess(), address));
  EXPECT_EQ("(failed)", SymbolOf(address));
  IMAGEHLP_LINE64 line{};
  line.SizeOfStruct = sizeof line;
  EXPECT_FALSE(DhSymGetLineFromAddr64(GetCurrentProcess(), address, nullptr, &line));
  EXPECT_FALSE(DhMiniDumpWriteDump(GetCurrentProcess(), GetCurrentProcessId(), nullptr, MiniDumpNormal, nullptr,
                                   nullptr, nullptr));

  // A failed look-up is tried again: with the symboliser back, the calls work.
  setenv("PATH", saved.c_str(), 1);
  // Removes an empty folder only, which this one still is.
  std::filesystem::remove(folder);
  EXPECT_TRUE(LoadDebugHelp());
  EXPECT_NE(0u, DhSymGetModuleBase(GetCurrentProcess(), address));
}

}  // namespace
