// The registry: HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT (and HKEY_USERS),
// kept per user in $XDG_CONFIG_HOME/miratholm/registry.dat (else ~/.config/miratholm).
//
// Names of keys and values compare ignoring ASCII case and keep the spelling of their creation.
// A change goes to an in-memory tree at once; the store file is written whole and atomically
// (temporary file, fsync, rename, fsync of the folder) by RegFlushKey, about 0.1 s after the first
// unwritten change, and at exit. Until then the process keeps an exclusive lock on a lock file
// that every other process takes before it reads or changes the store, so another process sees
// each change as soon as it is made (it waits for the write) and never half a store. A crash
// loses at most the changes of its last moments, never the file. Reads are served from the tree,
// which is reloaded when the file changed. RegCloseKey does not write, as on Windows. A store file that cannot be parsed is
// set aside (renamed with a time stamp) with a line on stderr, never silently replaced.
//
// Access masks are recorded on the handle: a key opened without KEY_SET_VALUE cannot be written
// (ERROR_ACCESS_DENIED), without KEY_CREATE_SUB_KEY cannot get sub-keys; there are no security
// descriptors. HKEY_PERFORMANCE_DATA and the like are not offered (ERROR_FILE_NOT_FOUND).
#pragma once
#include <string>

#include "platform/win32/wintypes.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define REG_OPTION_RESERVED 0x00000000
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Opens an existing key. lpSubKey NULL or "" opens a new handle to hKey itself.
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
inline constexpr auto& RegOpenKeyEx = RegOpenKeyExA;
LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
inline constexpr auto& RegOpenKey = RegOpenKeyA;
// Opens or creates the key and every missing key on the path. Creating needs
// KEY_CREATE_SUB_KEY on hKey (the predefined roots have every right).
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                        PHKEY phkResult, LPDWORD lpdwDisposition);
inline constexpr auto& RegCreateKeyEx = RegCreateKeyExA;
LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
inline constexpr auto& RegCreateKey = RegCreateKeyA;
LSTATUS RegCloseKey(HKEY hKey);
// Writes every unwritten change of the store now (not only those of hKey); a failed write gives
// its error and the changes stay, to be written later.
LSTATUS RegFlushKey(HKEY hKey);

// lpData NULL asks for the size; a too-small buffer gives ERROR_MORE_DATA with *lpcbData set to
// the size needed. String values are returned with their terminator (one is added when the stored
// data lacks it and the buffer has room, as Windows does when it can).
LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData);
inline constexpr auto& RegQueryValueEx = RegQueryValueExA;
// String types store cbData bytes as given (callers pass the terminator). A REG_DWORD of other
// than 4 bytes (REG_QWORD: 8) is refused with ERROR_INVALID_PARAMETER, so that a reader never
// gets a truncated number.
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData);
inline constexpr auto& RegSetValueEx = RegSetValueExA;
// The old forms on the default (unnamed) value of a sub-key, REG_SZ only.
LSTATUS RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData);
inline constexpr auto& RegQueryValue = RegQueryValueA;
LSTATUS RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData);
inline constexpr auto& RegSetValue = RegSetValueA;
// Reads a value of hKey\lpSubKey in one call (RRF_RT_* restrict the type).
#define RRF_RT_REG_NONE 0x00000001
#define RRF_RT_REG_SZ 0x00000002
#define RRF_RT_REG_EXPAND_SZ 0x00000004
#define RRF_RT_REG_BINARY 0x00000008
#define RRF_RT_REG_DWORD 0x00000010
#define RRF_RT_REG_MULTI_SZ 0x00000020
#define RRF_RT_REG_QWORD 0x00000040
#define RRF_RT_ANY 0x0000ffff
#define RRF_NOEXPAND 0x10000000
LSTATUS RegGetValueA(HKEY hkey, LPCSTR lpSubKey, LPCSTR lpValue, DWORD dwFlags, LPDWORD pdwType, PVOID pvData,
                     LPDWORD pcbData);
inline constexpr auto& RegGetValue = RegGetValueA;

// Sub-keys and values in the order of their creation. Names are returned without the
// terminator in the count; a too-small name buffer gives ERROR_MORE_DATA; past the end
// ERROR_NO_MORE_ITEMS.
LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
inline constexpr auto& RegEnumKeyEx = RegEnumKeyExA;
LSTATUS RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
inline constexpr auto& RegEnumKey = RegEnumKeyA;
LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
inline constexpr auto& RegEnumValue = RegEnumValueA;
LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime);
inline constexpr auto& RegQueryInfoKey = RegQueryInfoKeyA;

// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED when it has some, as Windows);
// lpSubKey "" deletes hKey itself (its handles then see ERROR_KEY_DELETED).
LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
inline constexpr auto& RegDeleteKey = RegDeleteKeyA;
LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
inline constexpr auto& RegDeleteValue = RegDeleteValueA;
// Deletes a key with all its sub-keys and values.
LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey);
inline constexpr auto& RegDeleteTree = RegDeleteTreeA;
DWORD SHDeleteKeyA(HKEY hkey, LPCSTR pszSubKey);
inline constexpr auto& SHDeleteKey = SHDeleteKeyA;

// For tests and the tour: the POSIX path of the store file.
std::string RegistryStorePath();
