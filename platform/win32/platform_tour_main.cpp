// A short command-line tour of the kernel services: where the program's folder lives, a
// registry round trip, an INI value, a Big5 string, and the single-instance mutex.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

// The second instance started by the tour: it only looks at the mutex.
int SecondInstance() {
  HANDLE m = CreateMutexA(nullptr, FALSE, "E24078EE-475B-4031-B3AF-52DACD68BE42Tour");
  std::printf("%s\n", GetLastError() == ERROR_ALREADY_EXISTS ? "ERROR_ALREADY_EXISTS: another instance runs" : "first instance");
  CloseHandle(m);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--second") return SecondInstance();
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("usage: platform-tour\n"
                "A short tour of the kernel services. It writes only its own files and keys, under the\n"
                "data root ($MIRATHOLM_HOME, else $XDG_DATA_HOME/miratholm) and the registry folder\n"
                "($XDG_CONFIG_HOME/miratholm).\n");
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "platform-tour: unknown argument %s (platform-tour --help)\n", argv[1]);
    return 2;
  }
  std::printf("platform tour\n\n");
  char module[MAX_PATH];
  GetModuleFileNameA(nullptr, module, sizeof module);
  std::printf("program file      %s\n", module);
  std::printf("data root         %s\n", GetDataRoot().c_str());
  std::printf("registry store    %s\n", RegistryStorePath().c_str());

  // Registry: write a value under the product's key and read it back.
  HKEY key;
  DWORD runs = 0, size = sizeof runs;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Miratholm\\Tour", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) == ERROR_SUCCESS) {
    RegQueryValueExA(key, "Runs", nullptr, nullptr, reinterpret_cast<BYTE*>(&runs), &size);
    ++runs;
    RegSetValueExA(key, "Runs", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&runs), sizeof runs);
    DWORD back = 0;
    size = sizeof back;
    RegQueryValueExA(key, "runs", nullptr, nullptr, reinterpret_cast<BYTE*>(&back), &size);
    std::printf("registry          HKCU\\Software\\Miratholm\\Tour Runs = %u (read back %u)\n", runs, back);
    RegCloseKey(key);
  }

  // INI: the program reads its [App] settings from gox.ini in the program folder; the tour only
  // reads that file, and writes its own Tour.ini beside it.
  char lang[32];
  GetPrivateProfileStringA("App", "Lang", "(none)", lang, sizeof lang, "gox.ini");
  WritePrivateProfileStringA("Tour", "Visited", "1", "Tour.ini");
  std::printf("INI               gox.ini [App] Lang = %s (SystemTimeInterval = %u), Tour.ini [Tour] Visited = %u\n", lang,
              GetPrivateProfileIntA("App", "SystemTimeInterval", 200, "gox.ini"),
              GetPrivateProfileIntA("Tour", "Visited", 0, "Tour.ini"));

  // Code page: a Traditional Chinese text held as Big5 bytes, shown as UTF-8 again.
  std::string big5 = ACP("台灣加權指數");
  std::printf("code page %u      %zu Big5 bytes:", GetACP(), big5.size());
  for (unsigned char c : big5) std::printf(" %02X", c);
  std::printf(" -> %s\n", AcpToUtf8(big5).c_str());

  // The single-instance mutex: a second tour started while this one holds it sees it taken.
  HANDLE m = CreateMutexA(nullptr, FALSE, "E24078EE-475B-4031-B3AF-52DACD68BE42Tour");
  DWORD err = GetLastError();
  std::printf("named mutex       %s\n", err == ERROR_ALREADY_EXISTS ? "already held by another process (ERROR_ALREADY_EXISTS)"
                                                                      : "created: this is the first instance");
  // A second copy of this program, started with an argument vector, sees the mutex taken.
  std::string cmd = QuoteCommandLineArg(module) + " --second";
  char self[4096];
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len > 0) {
    self[len] = 0;
    cmd = QuoteCommandLineArg(WinPathFromPosix(self)) + " --second";
  }
  HANDLE r, w;
  CreatePipe(&r, &w, nullptr, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = w;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi;
  if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(w);
    std::string said;
    char buf[256];
    DWORD got;
    while (ReadFile(r, buf, sizeof buf, &got, nullptr) && got) said.append(buf, got);
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    std::printf("second instance   %s", said.c_str());
  } else {
    CloseHandle(w);
  }
  CloseHandle(r);

  // A file by a Windows path with another case, through the path mapping.
  CreateDirectoryA("C:\\LOG", nullptr);
  HANDLE f = CreateFileA("c:\\log\\Tour.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD n = 0;
  if (f != INVALID_HANDLE_VALUE) {
    WriteFile(f, "tour\r\n", 6, &n, nullptr);
    CloseHandle(f);
  }
  std::printf("file              c:\\log\\Tour.txt -> %s (%u bytes)\n", PosixPathFromWin("c:\\log\\Tour.txt").c_str(), n);
  CloseHandle(m);
  return 0;
}
