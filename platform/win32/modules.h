// Loadable modules over dlopen. A Windows module name maps to a shared object: "tsholm.dll"
// (any case) is looked up as libtsholm.so, then tsholm.so: in the folder the path names (mapped
// by pathmap.h) when it names one; otherwise next to the running program, in ../lib from it, in
// the folders of GOX_LIBRARY_PATH, then through the system's library path. A name ending in ".so" is taken as is.
// Failures set ERROR_MOD_NOT_FOUND (the loader's message goes to OutputDebugString).
#pragma once
#include "platform/win32/wintypes.h"

typedef INT_PTR(WINAPI* FARPROC)();
typedef INT_PTR(WINAPI* NEARPROC)();
typedef INT_PTR(WINAPI* PROC)();

HMODULE LoadLibraryA(LPCSTR lpLibFileName);
inline constexpr auto& LoadLibrary = LoadLibraryA;
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
inline constexpr auto& LoadLibraryEx = LoadLibraryExA;
// ERROR_PROC_NOT_FOUND when the module has no such export. Ordinals are not offered.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);
// NULL: the program itself. A name: a module loaded by LoadLibrary under that Windows name.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
inline constexpr auto& GetModuleHandle = GetModuleHandleA;

// For the layer: the Windows-style name of a loaded module ("tsholm.dll"), or "" when unknown.
const char* ModuleWindowsName(HMODULE hModule);
// The folder (POSIX) of the running program's executable.
const char* ProgramBinaryFolder();
