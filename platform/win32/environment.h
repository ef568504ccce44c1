// The process environment and the system facts the program asks for: environment variables,
// the computer and user names, the Windows version it reports, memory status, debugger output,
// system error texts.
#pragma once
#include <cstdarg>

#include "platform/win32/wintypes.h"

typedef ULONGLONG DWORDLONG;

// Win32 length rules: without the terminator on success; the size needed with it when the
// buffer is too small; 0 with ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
inline constexpr auto& GetEnvironmentVariable = GetEnvironmentVariableA;
// lpValue NULL removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
inline constexpr auto& SetEnvironmentVariable = SetEnvironmentVariableA;
// "%NAME%" replaced by the variable's value (unknown names stay as written). Returns the size
// needed including the terminator; when it exceeds nSize nothing useful is in the buffer.
DWORD ExpandEnvironmentStringsA(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);
inline constexpr auto& ExpandEnvironmentStrings = ExpandEnvironmentStringsA;

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256
// The host name (upper case, cut to MAX_COMPUTERNAME_LENGTH as NetBIOS names are). *nSize is
// in: buffer size, out: length without terminator; ERROR_BUFFER_OVERFLOW with the size needed.
BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize);
inline constexpr auto& GetComputerName = GetComputerNameA;
// The login name. *pcbBuffer out: length WITH the terminator; ERROR_INSUFFICIENT_BUFFER.
BOOL GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer);
inline constexpr auto& GetUserName = GetUserNameA;

#define VER_PLATFORM_WIN32_NT 2
typedef struct _OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA, OSVERSIONINFO, *LPOSVERSIONINFO;
typedef struct _OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXA, *LPOSVERSIONINFOEXA, OSVERSIONINFOEX, *LPOSVERSIONINFOEX;
// Reports Windows 6.1 (build 7601, NT platform), the version the program was made for, so that
// its version checks take their ordinary paths. dwOSVersionInfoSize must be the size of either
// structure (ERROR_INSUFFICIENT_BUFFER otherwise).
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
inline constexpr auto& GetVersionEx = GetVersionExA;

typedef struct _MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;
typedef struct _MEMORYSTATUSEX {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  DWORDLONG ullTotalPhys;
  DWORDLONG ullAvailPhys;
  DWORDLONG ullTotalPageFile;
  DWORDLONG ullAvailPageFile;
  DWORDLONG ullTotalVirtual;
  DWORDLONG ullAvailVirtual;
  DWORDLONG ullAvailExtendedVirtual;
} MEMORYSTATUSEX, *LPMEMORYSTATUSEX;
// From /proc/meminfo. dwLength must be sizeof(MEMORYSTATUSEX) (64), else ERROR_INVALID_PARAMETER.
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer);
void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);

// To stderr when GOX_DEBUG is set in the environment; nothing otherwise.
void OutputDebugStringA(LPCSTR lpOutputString);
inline constexpr auto& OutputDebugString = OutputDebugStringA;

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
// FORMAT_MESSAGE_FROM_SYSTEM with IGNORE_INSERTS: the English text of a Win32 error code
// ("The system cannot find the file specified.\r\n"); ALLOCATE_BUFFER hands back a LocalAlloc'd
// buffer through lpBuffer (freed with LocalFree). Other sources: ERROR_INVALID_PARAMETER.
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                     DWORD nSize, va_list* Arguments);
inline constexpr auto& FormatMessage = FormatMessageA;

// The command line of the process as Windows would give it (arguments quoted by the C runtime's
// rules), in the active code page; stable for the life of the process.
LPSTR GetCommandLineA();
inline constexpr auto& GetCommandLine = GetCommandLineA;
