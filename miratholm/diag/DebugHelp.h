// Debug-help access: the calling thread's stack walk, and the module, function and source line of
// a code address, for whatever wants a symbolised call stack (the crash report's own means, see
// Symboliser.h). The debug-help "library" is the platform's symboliser, looked for on first use so
// that the program starts and runs where it is missing: then every call simply fails with 0.
// There is no minidump writer (the system's core dump takes its place): DhMiniDumpWriteDump
// always fails with 0.
#pragma once

#include <cstdint>

#include "platform/win32/wintypes.h"

enum ADDRESS_MODE { AddrMode1616, AddrMode1632, AddrModeReal, AddrModeFlat };

struct ADDRESS64 {
  DWORD64 Offset;
  WORD Segment;
  ADDRESS_MODE Mode;
};
typedef ADDRESS64* LPADDRESS64;

// One frame of a walk. Reserved belongs to the walk: zero the frame before the first call.
struct STACKFRAME64 {
  ADDRESS64 AddrPC;      // the frame's program counter
  ADDRESS64 AddrReturn;  // where it returns to (0 for the last frame)
  ADDRESS64 AddrFrame;   // frame and stack pointer: known for the first frame of a context only
  ADDRESS64 AddrStack;
  ADDRESS64 AddrBStore;
  PVOID FuncTableEntry;  // the module's unwind table
  DWORD64 Params[4];
  BOOL Far;
  BOOL Virtual;
  DWORD64 Reserved[3];
};
typedef STACKFRAME64* LPSTACKFRAME64;

typedef BOOL (*PREAD_PROCESS_MEMORY_ROUTINE64)(HANDLE hProcess, DWORD64 qwBaseAddress, PVOID lpBuffer, DWORD nSize,
                                               LPDWORD lpNumberOfBytesRead);
typedef PVOID (*PFUNCTION_TABLE_ACCESS_ROUTINE64)(HANDLE hProcess, DWORD64 AddrBase);
typedef DWORD64 (*PGET_MODULE_BASE_ROUTINE64)(HANDLE hProcess, DWORD64 Address);
typedef DWORD64 (*PTRANSLATE_ADDRESS_ROUTINE64)(HANDLE hProcess, HANDLE hThread, LPADDRESS64 lpaddr);

struct IMAGEHLP_SYMBOL64 {
  DWORD SizeOfStruct;   // at least sizeof(IMAGEHLP_SYMBOL64)
  DWORD64 Address;      // the address looked up (the symboliser gives no function start)
  DWORD Size;           // 0: unknown
  DWORD Flags;
  DWORD MaxNameLength;  // characters Name has room for, the terminating NUL not counted
  CHAR Name[1];
};
typedef IMAGEHLP_SYMBOL64* PIMAGEHLP_SYMBOL64;

struct IMAGEHLP_LINE64 {
  DWORD SizeOfStruct;  // at least sizeof(IMAGEHLP_LINE64)
  PVOID Key;
  DWORD LineNumber;
  CHAR* FileName;      // the calling thread's until its next look-up
  DWORD64 Address;
};
typedef IMAGEHLP_LINE64* PIMAGEHLP_LINE64;

enum MINIDUMP_TYPE { MiniDumpNormal = 0 };

// TRUE when the symboliser is at hand (looked for on the first call, and again after a failure).
BOOL LoadDebugHelp();
// Forgets the symboliser: the next call looks for it again.
void UnloadDebugHelp();

// Always 0: the platform has no minidump writer.
BOOL DhMiniDumpWriteDump(HANDLE hProcess, DWORD ProcessId, HANDLE hFile, MINIDUMP_TYPE DumpType,
                         PVOID ExceptionParam, PVOID UserStreamParam, PVOID CallbackParam);
BOOL DhSymInitialize(HANDLE hProcess, PCSTR UserSearchPath, BOOL fInvadeProcess);
// Returns the options now in force.
DWORD DhSymSetOptions(DWORD SymOptions);
BOOL DhSymCleanup(HANDLE hProcess);
// Gives the next frame of the calling thread's stack (hThread must stand for it; another thread's
// stack cannot be walked here). The walk starts at the program counter of ContextRecord (a
// ucontext_t as a signal handler gets it) when there is one, else at StackFrame->AddrPC when set
// before the first call, else at the caller. The unwinder reads the process's own memory and
// tables, so the four callbacks are not called. FALSE after the last frame.
BOOL DhStackWalk(DWORD MachineType, HANDLE hProcess, HANDLE hThread, LPSTACKFRAME64 StackFrame, PVOID ContextRecord,
                 PREAD_PROCESS_MEMORY_ROUTINE64 ReadMemoryRoutine,
                 PFUNCTION_TABLE_ACCESS_ROUTINE64 FunctionTableAccessRoutine,
                 PGET_MODULE_BASE_ROUTINE64 GetModuleBaseRoutine, PTRANSLATE_ADDRESS_ROUTINE64 TranslateAddress);
// The unwind table (.eh_frame_hdr) of the module holding the address; NULL when none does.
PVOID DhSymFunctionTableAccess(HANDLE hProcess, DWORD64 AddrBase);
// The load address of the module holding the address; 0 when none does.
DWORD64 DhSymGetModuleBase(HANDLE hProcess, DWORD64 Address);
// The function holding the address; the displacement is 0 (the function's start is not known).
BOOL DhSymGetSymFromAddr64(HANDLE hProcess, DWORD64 qwAddr, DWORD64* pdwDisplacement, PIMAGEHLP_SYMBOL64 Symbol);
// The source file and line of the address; the displacement is 0.
BOOL DhSymGetLineFromAddr64(HANDLE hProcess, DWORD64 qwAddr, PDWORD pdwDisplacement, PIMAGEHLP_LINE64 Line);
