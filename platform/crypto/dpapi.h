// Data protection for the current user (CryptProtectData / CryptUnprotectData).
#pragma once

#include "platform/win32/wintypes.h"
#include "platform/win32/winerror.h"

// Data protection for the current user. The protected form is AES-256-GCM under a per-user key
// kept in a 0600 file beside the registry store ($XDG_CONFIG_HOME/miratholm/dpapi.key, else
// ~/.config/miratholm/dpapi.key), created on first use. Anything that is not a protected form
// made with that key (plain text above all) fails to unprotect with ERROR_INVALID_DATA.
// The optional entropy must be given again to unprotect. The output blob is allocated with
// LocalAlloc; the caller frees pbData with LocalFree.
typedef struct _CRYPTOAPI_BLOB {
  DWORD cbData;
  BYTE* pbData;
} CRYPT_INTEGER_BLOB, DATA_BLOB, CRYPT_DATA_BLOB, CRYPT_HASH_BLOB, *PDATA_BLOB, *PCRYPT_DATA_BLOB;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1u
#define CRYPTPROTECT_LOCAL_MACHINE 0x4u
#define CRYPTPROTECT_AUDIT 0x10u

typedef struct _CRYPTPROTECT_PROMPTSTRUCT {
  DWORD cbSize;
  DWORD dwPromptFlags;
  HWND hwndApp;
  LPCWSTR szPrompt;
} CRYPTPROTECT_PROMPTSTRUCT, *PCRYPTPROTECT_PROMPTSTRUCT;

BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                      CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
// ppszDataDescr, when given, receives the description (LocalAlloc'd UTF-16; NULL when none).
BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                        CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
