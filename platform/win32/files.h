// Files and folders with Win32's calls and error codes, over POSIX files. Paths are Windows
// paths of the program (see pathmap.h); "\\.\pipe\name" names a named pipe (namedpipe.h).
//
// Sharing: the share mode is honoured between handles of this process (a second open that the
// first one's share mode forbids fails with ERROR_SHARING_VIOLATION); Linux has no mandatory
// locks, so other processes are not held back by it.
#pragma once
#include "platform/win32/wintypes.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001
#define FILE_WRITE_DATA 0x0002
#define FILE_APPEND_DATA 0x0004
#define FILE_READ_ATTRIBUTES 0x0080
#define FILE_WRITE_ATTRIBUTES 0x0100
#define DELETE 0x00010000u
#define SYNCHRONIZE 0x00100000u

#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800
#define FILE_ATTRIBUTE_OFFLINE 0x00001000
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004
#define MOVEFILE_WRITE_THROUGH 0x00000008

#define STD_INPUT_HANDLE ((DWORD)-10)
#define STD_OUTPUT_HANDLE ((DWORD)-11)
#define STD_ERROR_HANDLE ((DWORD)-12)

// Overlapped I/O is not offered; the structure exists for signatures that take it (pass NULL).
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    };
    PVOID Pointer;
  };
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

typedef struct _BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

// ---- Handles ----------------------------------------------------------------------------------
// The creation time reported for a file is its birth time where the file system keeps one,
// else its status-change time.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
inline constexpr auto& CreateFile = CreateFileA;
// Reads and writes are synchronous; lpOverlapped must be NULL (else ERROR_INVALID_PARAMETER).
// ReadFile at end of file succeeds with 0 bytes read. On a message-mode pipe, a message longer
// than the buffer gives FALSE with ERROR_MORE_DATA and the rest on the next read.
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL FlushFileBuffers(HANDLE hFile);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
BOOL SetEndOfFile(HANDLE hFile);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime);
// A creation time cannot be set on Linux; it is accepted and ignored, as on FAT for access times.
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime);
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
DWORD GetFileType(HANDLE hFile);
// Handles of the process's standard input, output and error (not closed by CloseHandle's caller
// as a rule, as on Windows; closing them is allowed and closes the descriptor's handle only).
HANDLE GetStdHandle(DWORD nStdHandle);
// The descriptor behind a file or pipe handle, -1 for other handles. For the layer's own use
// (the process launcher hands descriptors to a child).
int GetFileDescriptorOfHandle(HANDLE hFile);

// ---- Names ------------------------------------------------------------------------------------
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
inline constexpr auto& CopyFile = CopyFileA;
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
inline constexpr auto& MoveFile = MoveFileA;
// MOVEFILE_REPLACE_EXISTING replaces a file atomically (rename); MOVEFILE_COPY_ALLOWED copies and
// deletes across file systems; MOVEFILE_DELAY_UNTIL_REBOOT is not offered (ERROR_NOT_SUPPORTED).
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
inline constexpr auto& MoveFileEx = MoveFileExA;
// A read-only file cannot be deleted (ERROR_ACCESS_DENIED), as on Windows.
BOOL DeleteFileA(LPCSTR lpFileName);
inline constexpr auto& DeleteFile = DeleteFileA;
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
inline constexpr auto& CreateDirectory = CreateDirectoryA;
BOOL RemoveDirectoryA(LPCSTR lpPathName);
inline constexpr auto& RemoveDirectory = RemoveDirectoryA;

// ---- Search -----------------------------------------------------------------------------------
// The pattern is the last component: '*' any run, '?' one character (a DBCS character counts
// as one), ASCII case ignored; "*.*" matches every name, as on Windows. "." and ".." are listed
// for a folder search as Windows lists them (not at a drive's root). The entries are taken when
// the search starts.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
inline constexpr auto& FindFirstFile = FindFirstFileA;
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
inline constexpr auto& FindNextFile = FindNextFileA;
BOOL FindClose(HANDLE hFindFile);
// Whether name matches a Windows wildcard pattern (the rule FindFirstFile applies).
BOOL MatchWildcardPattern(LPCSTR pattern, LPCSTR name);

// ---- Attributes -------------------------------------------------------------------------------
// READONLY follows the owner's write permission; HIDDEN is a name starting with '.'; a regular
// file reports ARCHIVE; a folder DIRECTORY.
DWORD GetFileAttributesA(LPCSTR lpFileName);
inline constexpr auto& GetFileAttributes = GetFileAttributesA;
BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
inline constexpr auto& GetFileAttributesEx = GetFileAttributesExA;
// READONLY sets or clears the write permission bits; NORMAL, ARCHIVE, TEMPORARY and
// NOT_CONTENT_INDEXED have nothing to record on Linux and are accepted; HIDDEN or SYSTEM cannot
// be set and fail with ERROR_NOT_SUPPORTED (leaving the file unchanged).
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
inline constexpr auto& SetFileAttributes = SetFileAttributesA;

// ---- Folders of the process ------------------------------------------------------------------
// Win32 length rules: the length without the terminator on success, the needed size with the
// terminator when the buffer is too small, 0 on failure.
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
inline constexpr auto& GetTempPath = GetTempPathA;
// "<path><prefix up to 3 chars><hex>.TMP"; uUnique 0 creates a new empty file with a free name.
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);
inline constexpr auto& GetTempFileName = GetTempFileNameA;
// hModule NULL: the program, as a file in the data root ("C:\miratholm.exe"), so that the folder
// the program derives from it is the data root. A module of LoadLibrary: "C:\<name>.dll".
// Truncates to nSize-1 characters with ERROR_INSUFFICIENT_BUFFER and returns nSize, as Windows.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
inline constexpr auto& GetModuleFileName = GetModuleFileNameA;
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
inline constexpr auto& GetCurrentDirectory = GetCurrentDirectoryA;
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
inline constexpr auto& SetCurrentDirectory = SetCurrentDirectoryA;
DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
inline constexpr auto& GetFullPathName = GetFullPathNameA;
