// Named data entries (the RT_RCDATA entries) of a resource module: list them, load one into a
// memory file, and rewrite or remove entries of a module file on disk.
//
// A resource module here is a file of its own format (the platform's modules are shared
// objects, which carry no such entries): the marker "GOXRCDT1", a 32-bit entry count, then per
// entry a 16-bit name length, the name (code-page bytes) and a 32-bit data length with the data,
// all little-endian. An empty file is a module without entries, so a new module starts as an
// empty file. Names compare ignoring ASCII case, as resource names do; a name "#<number>" is an
// entry identified by number. Updates are written atomically (a temporary file renamed over the
// module), so a reader never sees half a module.
//
// Every function returns FALSE on any failure and changes nothing then; nothing is raised or
// logged.
#pragma once
#include "platform/mfc/CFile.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CMemFile.h"

// FALSE when the path is empty or hModule is already set; otherwise reads the module into
// memory and sets hModule.
BOOL LoadResourceModule(LPCSTR szPath, HMODULE& hModule);
BOOL FreeResourceModule(HMODULE hModule);
// Adds every entry identified by a non-empty name (not by number) to names, with a NULL value.
BOOL EnumRcDataNames(HMODULE hModule, CMapStringToPtr& names);
// Attaches the entry's bytes to file without copying: the file may be read, never grown, and
// stays valid while the module is loaded. FALSE for a missing or empty entry.
BOOL LoadRcDataToMemFile(HMODULE hModule, LPCSTR szName, CMemFile& file);

// FALSE when the path is empty, hUpdate is already set, or the module file cannot be read;
// the update keeps the module's existing entries.
BOOL BeginRcDataUpdate(LPCSTR szPath, HANDLE& hUpdate);
// The whole file (from its start) becomes the named entry; an empty file removes the entry.
BOOL UpdateRcDataFromFile(HANDLE hUpdate, LPCSTR szName, CFile& file);
BOOL DeleteRcData(HANDLE hUpdate, LPCSTR szName);
// Writes the pending changes into the module file and ends the update (the handle is released
// whatever the outcome).
BOOL EndRcDataUpdate(HANDLE hUpdate);
