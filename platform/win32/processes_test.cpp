/*
 * Checks the process, launcher, module and named pipe calls by running them for real and comparing
 * results, error codes and the bytes that come back. Child programs write into anonymous pipes
 * that the test reads to the end, while the launcher tests put a harmless command in
 * GOX_OPEN_COMMAND and unset it afterwards. Most failure checks read GetLastError straight after
 * the failing call, since a later call may overwrite it. The pipe tests play server and client
 * inside one process, so one side runs on a second thread.
 */
#include "platform/win32/processes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "platform/win32/kernel_testutil.h"
#include "platform/win32/pathmap.h"

namespace gox::test {
namespace {

class Processes : public KernelTest {};

// Spells each byte as two lowercase digits, so 0xe4 becomes "e4" through h[14] and h[4]. The loop
// variable is unsigned because a signed char above 0x7f would give a negative index. In this form
// an argument holding blanks, quotes or non-ASCII bytes still fits on one plain line, and an empty
// one gives an empty line.
std::string Hex(const std::string& s) {
  static const char h[] = "0123456789abcdef";
  std::string o;
  for (unsigned char c : s) {
    o += h[c >> 4];
    o += h[c & 15];
  }
  return o;
}

TEST(CommandLine, SplitsByTheRuntimeRules) {
  using V = std::vector<std::string>;
  // Each line is shown here with C escapes on top of the Windows ones. The third case is really a,
  // three backslashes, a quote and b: two backslashes collapse into one and the third makes the
  // quote literal, leaving a\"b. A line of blanks gives no arguments at all, not one empty
  // argument.
  struct Case {
    const char* line;
    V args;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" \"two words\"", {"C:\\Program Files\\x.exe", "two words"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},           // 2n+1 backslashes and a quote
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},          // 2n backslashes close the quote
      {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},          // backslashes alone are literal
      {"p \"\" x", {"p", "", "x"}},
      {"p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},  // doubled quotes inside quotes
      {"C:\\dir\\prog.exe\\ x", {"C:\\dir\\prog.exe\\", "x"}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
  // The leading "p " takes the program's place, so the quoted argument must come back as element
  // 1. A size of exactly 2 shows that it was neither split at a blank nor lost, which is what
  // would happen to the empty string without its quotes.
  for (const std::string a : {"", "plain", "with space", "q\"uote", "trail\\", "both \\\" x\\\\"}) {
    V round = SplitCommandLine(("p " + QuoteCommandLineArg(a)).c_str());
    ASSERT_EQ(round.size(), 2u) << a;
    EXPECT_EQ(round[1], a);
  }
}

TEST_F(Processes, ArgumentsReachTheChildAsMeant) {
  std::vector<std::string> args = {"plain", "with space", "quote\"inside", "trailing\\", "", ACP("中文 參數")};
  HANDLE out = nullptr;
  HANDLE child = StartChild("echoargs", args, &out);
  ASSERT_NE(child, nullptr);
  // The output is drained before the wait, because a child that writes more than the pipe holds
  // blocks until somebody reads.
  std::string text = ReadAllFrom(out);
  std::string expected;
  for (const std::string& a : args) expected += Hex(AcpToUtf8(a)) + "\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  // Starts at a value other than the expected 0, so a call that stored nothing would fail the
  // check.
  DWORD code = 1;
  EXPECT_TRUE(GetExitCodeProcess(child, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(child);
  CloseHandle(out);
}

TEST_F(Processes, ExitCodesWaitsAndTermination) {
  HANDLE child = StartChild("exit", {"7"}, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(WaitForSingleObject(child, 20000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(child, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(child);

  // Nothing is written to inW, and it stays open until the child has been killed, so a child
  // reading inR gets neither data nor end of file. Closing inW earlier would let such a read
  // return.
  HANDLE inR, inW;
  ASSERT_TRUE(CreatePipe(&inR, &inW, nullptr, 0));
  HANDLE blocked = StartChild("block", {}, nullptr, inR);
  CloseHandle(inR);
  ASSERT_NE(blocked, nullptr);
  // A timeout of 0 only polls, which makes this a check that the child is still running.
  EXPECT_EQ(WaitForSingleObject(blocked, 0), WAIT_TIMEOUT);
  GetExitCodeProcess(blocked, &code);
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  EXPECT_TRUE(TerminateProcess(blocked, 9));
  EXPECT_EQ(WaitForSingleObject(blocked, 20000), WAIT_OBJECT_0);
  // The code must be the 9 handed to TerminateProcess. Reporting the SIGKILL as an ordinary death
  // by signal would give 128 + 9 = 137 instead.
  GetExitCodeProcess(blocked, &code);
  EXPECT_EQ(code, 9u);
  CloseHandle(blocked);
  CloseHandle(inW);

  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  // A writable array, since lpCommandLine is a non-const LPSTR and a string literal can't be
  // passed for it.
  char cmd[] = "no_such_program_here.exe arg";
  SetLastError(0);
  EXPECT_FALSE(CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A program file the loader cannot start (no executable format, or a script whose interpreter
// is missing) fails the call with its reason, and no child is left running any of this
// program: the pipe given as its output ends at once with nothing written, whatever this
// process still holds in its own output buffer.
TEST_F(Processes, AProgramThatCannotStartLeavesNoChild) {
  const struct {
    const char* name;
    const char* content;
    DWORD error;
  } cases[] = {
      {"garbage.bin", "\x01\x02 not a program\n", ERROR_BAD_EXE_FORMAT},
      {"script.sh", "#!/no/such/interpreter\necho ran\n", ERROR_FILE_NOT_FOUND},
  };
  // There is no newline or flush here, so the text can stay in the stdio buffer. A forked copy of
  // this process that flushed the buffer on its way out would put the text into w, and the empty
  // read below would fail.
  std::fputs("[pending output of the test program]", stdout);
  for (const auto& c : cases) {
    MakeFile(c.name, c.content);
    const std::string path = root_ + "/" + c.name;
    // The execute bit makes the start fail because of what the file contains and not because of
    // its permissions.
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    HANDLE r = nullptr, w = nullptr;
    ASSERT_TRUE(CreatePipe(&r, &w, nullptr, 0));
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = w;
    si.hStdError = w;
    PROCESS_INFORMATION pi = {};
    std::string cmd = QuoteCommandLineArg(WinPathFromPosix(path)) + " x";
    SetLastError(0);
    EXPECT_FALSE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    // This process must give up its own write end before reading, or the read would never see the
    // end of the pipe.
    CloseHandle(w);
    EXPECT_EQ(ReadAllFrom(r), "") << c.name;
    CloseHandle(r);
  }
  std::fputs("\n", stdout);
}

TEST_F(Processes, TheChildStartsInTheFolderAsked) {
  CreateDirectoryA("C:\\Work Dir", nullptr);
  std::string cmd = QuoteCommandLineArg(WinPathFromPosix(SelfExe())) + " --kernel-child=cwd";
  HANDLE r, w;
  CreatePipe(&r, &w, nullptr, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  si.hStdOutput = w;
  PROCESS_INFORMATION pi;
  // The folder is asked for in lower case but was created as "Work Dir", so this also checks that
  // the lookup ignores case and that the child reports the spelling on disk.
  ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, "c:\\work dir", &si, &pi));
  CloseHandle(w);
  // The read ends with ERROR_BROKEN_PIPE once the child closed its side, as Windows reports it.
  std::string text;
  char buf[128];
  DWORD n;
  while (ReadFile(r, buf, sizeof buf, &n, nullptr)) text.append(buf, n);
  EXPECT_EQ(GetLastError(), ERROR_BROKEN_PIPE);
  EXPECT_EQ(text, root_ + "/Work Dir\n");
  WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(r);
}

TEST_F(Processes, ShellExecuteOpensThroughTheDesktopOpener) {
  // The command "true" ignores its arguments and exits with 0, so the launches succeed without
  // opening anything on the desktop.
  setenv("GOX_OPEN_COMMAND", "true", 1);
  MakeFile("doc.txt", "x");
  // The HINSTANCE is only a number in a pointer type, so it is turned back into an integer to
  // compare it with 32 or an SE_ERR_ code.
  EXPECT_GT(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "http://example.com/", nullptr, nullptr, SW_SHOW)), 32);
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = "open";
  info.lpFile = "notepad.exe";
  info.lpParameters = "C:\\doc.txt";
  ASSERT_TRUE(ShellExecuteExA(&info));
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "C:\\none.txt", nullptr, nullptr, SW_SHOW)), SE_ERR_FNF);
  // The document exists, so this refusal comes from the verb, unlike the missing file above.
  EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "print", "C:\\doc.txt", nullptr, nullptr, SW_SHOW)),
            SE_ERR_NOASSOC);
  unsetenv("GOX_OPEN_COMMAND");
}

// Only web and mail addresses reach the opener as URLs; other text with a scheme-like prefix is
// a file name (missing here), so the opener never reads it as a scheme or an option.
TEST_F(Processes, TheOpenerGetsOnlyItsSchemesAndNoOptions) {
  std::string log = base_ + "/opened", opener = base_ + "/opener";
  {
    FILE* f = fopen(opener.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The doubled percent sign and backslash survive fprintf as a plain %s\n in the script, which
    // appends its first argument to the log as one line. Because it appends, a second run for the
    // same case would add a line and break the comparison.
    fprintf(f, "#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n", log.c_str());
    fclose(f);
    chmod(opener.c_str(), 0700);
  }
  setenv("GOX_OPEN_COMMAND", opener.c_str(), 1);
  struct Case {
    const char* file;
    const char* opened;  // what the opener gets; NULL when it must not run
  } cases[] = {
      {"http://example.com/a?b=1", "http://example.com/a?b=1"},
      {"HTTPS://example.com/", "HTTPS://example.com/"},
      {"mailto:desk@example.com", "mailto:desk@example.com"},
      {"--help://x", nullptr},
      {"javascript://x", nullptr},
      {"file:///etc/passwd", nullptr},
      {"http:", nullptr},
      {"mailto:", nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts without a log, so a line left by the previous one can't pass for its own.
    // The first time there is nothing to remove and the failure doesn't matter.
    unlink(log.c_str());
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = c.file;
    BOOL ok = ShellExecuteExA(&info);
    EXPECT_EQ(ok != FALSE, c.opened != nullptr) << c.file;
    // The handle is still NULL from the zeroed struct when nothing was started. Otherwise the wait
    // must come before the log is read, since the opener writes it while running.
    if (info.hProcess) {
      EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
      CloseHandle(info.hProcess);
    }
    std::string got = ReadPosix(log);
    if (c.opened) {
      EXPECT_EQ(got, std::string(c.opened) + "\n") << c.file;
    }
    else EXPECT_EQ(got, "") << c.file;
  }
  unsetenv("GOX_OPEN_COMMAND");
}

TEST_F(Processes, ModulesLoadByWindowsName) {
  HMODULE z = LoadLibraryA("Z.DLL");  // libz.so, found on the system's library path
  ASSERT_NE(z, nullptr);
  EXPECT_NE(GetProcAddress(z, "crc32"), nullptr);
  EXPECT_EQ(GetProcAddress(z, "no_such_export"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // The lookup finds the module under a different case from the one it was loaded with. It takes
  // no reference, so the two FreeLibrary calls below match the two loads.
  EXPECT_EQ(GetModuleHandleA("z.dll"), z);
  char name[MAX_PATH];
  GetModuleFileNameA(z, name, sizeof name);
  EXPECT_STREQ(name, "C:\\Z.DLL");
  EXPECT_EQ(LoadLibraryA("z.dll"), z);  // counted, not loaded twice
  EXPECT_TRUE(FreeLibrary(z));
  EXPECT_TRUE(FreeLibrary(z));
  EXPECT_EQ(LoadLibraryA("C:\\Plugin\\goxWilm.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

// ---- Named pipes ---------------------------------------------------------------------------------
TEST_F(Processes, MessagePipesKeepMessagesAndReportMoreData) {
  const char* name = "\\\\.\\pipe\\DataPipeTest_Zoph";
  HANDLE server = CreateNamedPipeA(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                   PIPE_UNLIMITED_INSTANCES, 16384, 16384, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  // Larger than the 16384-byte read buffer, so the message needs several reads: 16384, 16384 and
  // 7232 bytes. The first two fail with ERROR_MORE_DATA, which is the 40000 / 16384 = 2 counted
  // below, while "second" fits in one read and counts 0. The marks at both ends would show a lost
  // start or tail.
  std::string big(40000, 'm');
  big[0] = '<';
  big.back() = '>';
  std::thread client([&] {
    for (const std::string& msg : {big, std::string("second")}) {
      // The name differs in case from the server's, as pipe names are compared without regard to
      // case.
      HANDLE c = CreateFileA("\\\\.\\PIPE\\datapipetest_zoph", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(c, INVALID_HANDLE_VALUE);
      DWORD mode = PIPE_READMODE_MESSAGE;
      EXPECT_TRUE(SetNamedPipeHandleState(c, &mode, nullptr, nullptr));
      DWORD n = 0;
      EXPECT_TRUE(WriteFile(c, msg.data(), DWORD(msg.size()), &n, nullptr));
      EXPECT_EQ(n, msg.size());
      char ack;
      ReadFile(c, &ack, 1, &n, nullptr);  // wait until the server has read it
      CloseHandle(c);
    }
  });
  for (const std::string& expected : {big, std::string("second")}) {
    BOOL connected = ConnectNamedPipe(server, nullptr);
    // A client that opened the pipe before this call makes it return FALSE with
    // ERROR_PIPE_CONNECTED, which still means that a client is there.
    ASSERT_TRUE(connected || GetLastError() == ERROR_PIPE_CONNECTED);
    std::string got;
    int moreData = 0;
    char buf[16384];
    for (;;) {
      DWORD n = 0;
      BOOL ok = ReadFile(server, buf, sizeof buf, &n, nullptr);
      // The bytes are kept before ok is looked at, because a read that fails with ERROR_MORE_DATA
      // has still delivered a part of the message.
      got.append(buf, n);
      if (ok) break;
      ASSERT_EQ(GetLastError(), ERROR_MORE_DATA);
      ++moreData;
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(moreData, int(expected.size() / 16384));
    DWORD n;
    // This byte releases the client from its one-byte read. The disconnect then frees the same
    // instance for the next client.
    WriteFile(server, "k", 1, &n, nullptr);
    EXPECT_TRUE(DisconnectNamedPipe(server));
  }
  client.join();
  CloseHandle(server);
  SetLastError(0);
  EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // With its last instance closed the name is gone, so the wait reports a missing pipe and not a
  // timeout.
  EXPECT_FALSE(WaitNamedPipeA(name, 100));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Processes, ClosingAPipeReleasesItsBlockedServer) {
  HANDLE server = CreateNamedPipeA("\\\\.\\pipe\\GoxClose", PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(WaitNamedPipeA("\\\\.\\pipe\\GoxClose", NMPWAIT_USE_DEFAULT_WAIT));
  EXPECT_EQ(CreateNamedPipeA("\\\\.\\pipe\\GoxClose", PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr),
            INVALID_HANDLE_VALUE);  // one instance only
  EXPECT_EQ(GetLastError(), ERROR_PIPE_BUSY);
  // Starts at -1, which is neither TRUE nor FALSE, so the final check proves that ConnectNamedPipe
  // returned. It is atomic because the other thread writes it.
  std::atomic<int> result{-1};
  std::thread t([&] { result = ConnectNamedPipe(server, nullptr); });
  // The close has to come before the join: no client ever connects, so only the close can end the
  // call in the thread.
  CloseHandle(server);
  t.join();
  EXPECT_EQ(result, FALSE);
}

}  // namespace
}  // namespace gox::test
