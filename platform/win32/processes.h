// Processes: CreateProcess and the shell's ShellExecute(Ex) and WinExec, started with an
// argument vector (posix_spawn), never through a shell; anonymous pipes; exit codes; waitable
// process handles.
//
// A Windows command line is split into arguments by the C runtime's rules (blanks separate,
// double quotes group, backslashes escape only before a quote), so that arguments with spaces
// and quotes reach the child as the caller meant. The program is found as given (a Windows path
// mapped by pathmap.h), else by its name on PATH; a ".exe" suffix is dropped when only the name
// without it exists. Documents, folders and URLs (ShellExecute "open" of what is not a program)
// go to the desktop's opener, $GOX_OPEN_COMMAND or else xdg-open, again as an argument vector;
// "notepad.exe" with a file opens that file the same way.
#pragma once
#include <string>
#include <vector>

#include "platform/win32/wintypes.h"

#define NORMAL_PRIORITY_CLASS 0x00000020
#define IDLE_PRIORITY_CLASS 0x00000040
#define HIGH_PRIORITY_CLASS 0x00000080
#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define DETACHED_PROCESS 0x00000008
#define CREATE_NEW_PROCESS_GROUP 0x00000200

#define STARTF_USESHOWWINDOW 0x00000001
#define STARTF_USESTDHANDLES 0x00000100

#include "platform/win32/showcmd.h"

typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
typedef LPSTARTUPINFOA LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// lpApplicationName NULL: the program is the first argument of lpCommandLine. lpEnvironment is
// a double-zero block of "NAME=value" or NULL (inherit). lpCurrentDirectory is a Windows path.
// With STARTF_USESTDHANDLES and bInheritHandles the child's 0/1/2 are the given handles; other
// descriptors are never inherited. hThread is a waitable stand-in for the child's main thread
// (signalled with the process).
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
inline constexpr auto& CreateProcess = CreateProcessA;
// STILL_ACTIVE while the process runs; its exit status, or 128 + the signal that ended it.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
// Ends the process (SIGKILL); the exit code reported afterwards is uExitCode.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
DWORD GetCurrentProcessId();
DWORD GetProcessId(HANDLE Process);
// A pseudo-handle meaning "this process" (equal to INVALID_HANDLE_VALUE, as on Windows).
HANDLE GetCurrentProcess();
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
#define PROCESS_TERMINATE 0x0001
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
#define PROCESS_ALL_ACCESS 0x1F0FFF
[[noreturn]] void ExitProcess(UINT uExitCode);

// An anonymous pipe: a read end and a write end (inheritable when lpPipeAttributes says so).
BOOL CreatePipe(PHANDLE hReadPipe, PHANDLE hWritePipe, LPSECURITY_ATTRIBUTES lpPipeAttributes, DWORD nSize);

// ---- The shell's launchers -----------------------------------------------------------------------
#define SEE_MASK_DEFAULT 0x00000000
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400
#define SEE_MASK_NOASYNC 0x00000100
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

typedef struct _SHELLEXECUTEINFOA {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCSTR lpVerb;
  LPCSTR lpFile;
  LPCSTR lpParameters;
  LPCSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;
  void* lpIDList;
  LPCSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOA LPSHELLEXECUTEINFO;

// Verbs "open" (or NULL) and "edit"; an executable is started with lpParameters split as a
// command line; a URL (http://, https://, mailto: and no other scheme) or a document is opened
// with xdg-open. Returns a
// value above 32 on success, else an SE_ERR_ code, as the shell does.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        INT nShowCmd);
inline constexpr auto& ShellExecute = ShellExecuteA;
// SEE_MASK_NOCLOSEPROCESS fills hProcess (for a started program; NULL for a document).
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
inline constexpr auto& ShellExecuteEx = ShellExecuteExA;
// Above 31 on success, as Windows.
UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);

// Splits a Windows command line into arguments by the C runtime's rules (exposed for tests and
// for the program's own argument parsing).
std::vector<std::string> SplitCommandLine(const char* commandLine);
// Quotes one argument so that SplitCommandLine gives it back unchanged.
std::string QuoteCommandLineArg(const std::string& arg);
