// The shell's path helpers (shlwapi/shell32 calls the program makes) on Windows paths in the
// active code page. The string helpers work on the text alone and are DBCS-aware (a trail byte
// equal to '\' is never taken for a separator); the ones that look at the disk go through
// pathmap.h.
#pragma once
#include "platform/win32/wintypes.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_STARTMENU 0x000b
#define CSIDL_MYDOCUMENTS 0x000c
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
#define CSIDL_TEMPLATES 0x0015
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_INTERNET_CACHE 0x0020
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROFILE 0x0028
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_MASK 0xFF00
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

#define FO_MOVE 0x0001
#define FO_COPY 0x0002
#define FO_DELETE 0x0003
#define FO_RENAME 0x0004
#define FOF_MULTIDESTFILES 0x0001
#define FOF_SILENT 0x0004
#define FOF_RENAMEONCOLLISION 0x0008
#define FOF_NOCONFIRMATION 0x0010
#define FOF_ALLOWUNDO 0x0040
#define FOF_FILESONLY 0x0080
#define FOF_SIMPLEPROGRESS 0x0100
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400

typedef WORD FILEOP_FLAGS;
typedef struct _SHFILEOPSTRUCTA {
  HWND hwnd;
  UINT wFunc;
  LPCSTR pFrom;  // double-zero-terminated list of paths; wildcards allowed in the last component
  LPCSTR pTo;    // double-zero-terminated (one path unless FOF_MULTIDESTFILES)
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCSTR lpszProgressTitle;
} SHFILEOPSTRUCTA, *LPSHFILEOPSTRUCTA;
typedef SHFILEOPSTRUCTA SHFILEOPSTRUCT;
typedef LPSHFILEOPSTRUCTA LPSHFILEOPSTRUCT;

// ---- Text only --------------------------------------------------------------------------------
// Appends pMore to pPath (a MAX_PATH buffer) with one '\' between; FALSE when the result would
// not fit in MAX_PATH (the buffer is left unchanged).
BOOL PathAppendA(LPSTR pszPath, LPCSTR pszMore);
inline constexpr auto& PathAppend = PathAppendA;
// Removes the last component and its separator ("C:\a\b.txt" -> "C:\a", "C:\a" -> "C:\");
// TRUE when something was removed.
BOOL PathRemoveFileSpecA(LPSTR pszPath);
inline constexpr auto& PathRemoveFileSpec = PathRemoveFileSpecA;
// The last component (after the last '\', '/' or ':'), or the text itself.
LPSTR PathFindFileNameA(LPCSTR pszPath);
inline constexpr auto& PathFindFileName = PathFindFileNameA;
// The last '.' of the file name and what follows, or the terminating NUL when there is none.
LPSTR PathFindExtensionA(LPCSTR pszPath);
inline constexpr auto& PathFindExtension = PathFindExtensionA;
LPSTR PathAddBackslashA(LPSTR pszPath);
inline constexpr auto& PathAddBackslash = PathAddBackslashA;
LPSTR PathRemoveBackslashA(LPSTR pszPath);
inline constexpr auto& PathRemoveBackslash = PathRemoveBackslashA;
void PathRemoveExtensionA(LPSTR pszPath);
inline constexpr auto& PathRemoveExtension = PathRemoveExtensionA;
BOOL PathRenameExtensionA(LPSTR pszPath, LPCSTR pszExt);
inline constexpr auto& PathRenameExtension = PathRenameExtensionA;
BOOL PathIsRelativeA(LPCSTR pszPath);
inline constexpr auto& PathIsRelative = PathIsRelativeA;
// Joins pszDir and pszFile into pszDest (MAX_PATH) and resolves "." and ".."; NULL on overflow.
LPSTR PathCombineA(LPSTR pszDest, LPCSTR pszDir, LPCSTR pszFile);
inline constexpr auto& PathCombine = PathCombineA;

// ---- On disk ----------------------------------------------------------------------------------
BOOL PathFileExistsA(LPCSTR pszPath);
inline constexpr auto& PathFileExists = PathFileExistsA;
// FILE_ATTRIBUTE_DIRECTORY (non-zero) for a folder, else FALSE.
BOOL PathIsDirectoryA(LPCSTR pszPath);
inline constexpr auto& PathIsDirectory = PathIsDirectoryA;
// Creates the folder and every missing parent; ERROR_SUCCESS, ERROR_ALREADY_EXISTS when it
// existed, ERROR_FILE_EXISTS when a file stands in the way, else the error of the failing step.
int SHCreateDirectoryExA(HWND hwnd, LPCSTR pszPath, const SECURITY_ATTRIBUTES* psa);
inline constexpr auto& SHCreateDirectoryEx = SHCreateDirectoryExA;
// The special folders map under the data root ("C:\AppData", "C:\Templates", ...), except
// CSIDL_PERSONAL/MYDOCUMENTS/DESKTOPDIRECTORY/PROFILE, which map to the user's home folders
// (Z:\home\...). CSIDL_FLAG_CREATE creates the folder. E_INVALIDARG for a CSIDL not offered;
// the HRESULT of ERROR_FILE_NOT_FOUND when the folder does not exist and is not to be created.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
inline constexpr auto& SHGetFolderPath = SHGetFolderPathA;
BOOL SHGetSpecialFolderPathA(HWND hwnd, LPSTR pszPath, int csidl, BOOL fCreate);
inline constexpr auto& SHGetSpecialFolderPath = SHGetSpecialFolderPathA;
// FO_COPY, FO_MOVE, FO_DELETE and FO_RENAME of files and whole folders, without any UI (the
// flags that ask for confirmation or progress have no window to show here). 0 on success, else
// a Win32 error code; FOF_NOCONFIRMMKDIR creates missing target folders.
int SHFileOperationA(LPSHFILEOPSTRUCTA lpFileOp);
inline constexpr auto& SHFileOperation = SHFileOperationA;
