// CryptoAPI as the program uses it: provider contexts, MD5/SHA-1/SHA-256 hashes, RC4 keys derived
// from a hash, random bytes, and the per-user data protection (CryptProtectData).
//
// The providers behave like the Microsoft RSA providers they are named after. The base provider
// (the default of PROV_RSA_FULL) derives 40-bit RC4 keys unless the caller asks otherwise in the
// upper 16 bits of CryptDeriveKey's flags; a 40-bit key is the first 5 digest bytes followed by
// 11 zero bytes of salt (16-byte RC4 key), unless CRYPT_NO_SALT. The enhanced and strong providers
// default to 128 bits. RC4 is stateful per key handle; a Final call resets the key stream.
//
// Failures return FALSE with GetLastError() set to an NTE_* code or a Win32 error.
// Handles are thread-safe to create and destroy concurrently; one handle is used by one thread
// at a time (as on Windows).
#pragma once

#include "platform/win32/wintypes.h"
#include "platform/win32/winerror.h"

typedef ULONG_PTR HCRYPTPROV;
typedef ULONG_PTR HCRYPTKEY;
typedef ULONG_PTR HCRYPTHASH;
typedef unsigned int ALG_ID;

// Provider types and names.
#define PROV_RSA_FULL 1
#define PROV_RSA_SIG 2
#define PROV_RSA_AES 24
#define MS_DEF_PROV "Microsoft Base Cryptographic Provider v1.0"
#define MS_DEF_PROV_A MS_DEF_PROV
#define MS_ENHANCED_PROV "Microsoft Enhanced Cryptographic Provider v1.0"
#define MS_ENHANCED_PROV_A MS_ENHANCED_PROV
#define MS_STRONG_PROV "Microsoft Strong Cryptographic Provider"
#define MS_STRONG_PROV_A MS_STRONG_PROV
#define MS_ENH_RSA_AES_PROV "Microsoft Enhanced RSA and AES Cryptographic Provider"
#define MS_ENH_RSA_AES_PROV_A MS_ENH_RSA_AES_PROV

// CryptAcquireContext flags.
#define CRYPT_VERIFYCONTEXT 0xF0000000u
#define CRYPT_NEWKEYSET 0x00000008u
#define CRYPT_DELETEKEYSET 0x00000010u
#define CRYPT_MACHINE_KEYSET 0x00000020u
#define CRYPT_SILENT 0x00000040u

// Algorithm ids.
#define ALG_CLASS_HASH (4 << 13)
#define ALG_CLASS_DATA_ENCRYPT (3 << 13)
#define ALG_TYPE_ANY 0
#define ALG_TYPE_STREAM (4 << 9)
#define ALG_SID_MD5 3
#define ALG_SID_SHA1 4
#define ALG_SID_SHA_256 12
#define ALG_SID_RC4 1
#define CALG_MD5 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_MD5)
#define CALG_SHA1 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_SHA1)
#define CALG_SHA CALG_SHA1
#define CALG_SHA_256 (ALG_CLASS_HASH | ALG_TYPE_ANY | ALG_SID_SHA_256)
#define CALG_RC4 (ALG_CLASS_DATA_ENCRYPT | ALG_TYPE_STREAM | ALG_SID_RC4)

// CryptDeriveKey flags (key length in bits goes into the upper 16 bits).
#define CRYPT_EXPORTABLE 0x00000001u
#define CRYPT_USER_PROTECTED 0x00000002u
#define CRYPT_CREATE_SALT 0x00000004u
#define CRYPT_UPDATE_KEY 0x00000008u
#define CRYPT_NO_SALT 0x00000010u

// CryptGetHashParam parameters.
#define HP_ALGID 0x0001
#define HP_HASHVAL 0x0002
#define HP_HASHSIZE 0x0004

// CryptGetKeyParam parameters.
#define KP_ALGID 7
#define KP_KEYLEN 9
#define KP_SALT 2

// CryptoAPI error codes (HRESULT-shaped, set through SetLastError).
#define NTE_BAD_UID ((DWORD)0x80090001L)
#define NTE_BAD_HASH ((DWORD)0x80090002L)
#define NTE_BAD_KEY ((DWORD)0x80090003L)
#define NTE_BAD_LEN ((DWORD)0x80090004L)
#define NTE_BAD_DATA ((DWORD)0x80090005L)
#define NTE_BAD_SIGNATURE ((DWORD)0x80090006L)
#define NTE_BAD_ALGID ((DWORD)0x80090008L)
#define NTE_BAD_FLAGS ((DWORD)0x80090009L)
#define NTE_BAD_TYPE ((DWORD)0x8009000AL)
#define NTE_BAD_KEY_STATE ((DWORD)0x8009000BL)
#define NTE_BAD_HASH_STATE ((DWORD)0x8009000CL)
#define NTE_NO_MEMORY ((DWORD)0x8009000EL)
#define NTE_BAD_PROVIDER ((DWORD)0x80090013L)
#define NTE_BAD_PROV_TYPE ((DWORD)0x80090014L)
#define NTE_BAD_KEYSET ((DWORD)0x80090016L)
#define NTE_PROV_TYPE_NOT_DEF ((DWORD)0x80090017L)
#define NTE_KEYSET_NOT_DEF ((DWORD)0x80090019L)
#define NTE_FAIL ((DWORD)0x80090020L)

// Provider contexts. Only verify-only contexts exist (no persisted key containers): a call
// without CRYPT_VERIFYCONTEXT behaves as if it had it, as the program never stores keys.
BOOL CryptAcquireContextA(HCRYPTPROV* phProv, LPCSTR szContainer, LPCSTR szProvider, DWORD dwProvType,
                          DWORD dwFlags);
BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags);
BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer);

// Hashes.
BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash);
BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags);
// pbData NULL asks for the size; a buffer too small gives ERROR_MORE_DATA and the size.
// Reading HP_HASHVAL finishes the hash: later CryptHashData calls fail with NTE_BAD_HASH_STATE.
BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags);
BOOL CryptDestroyHash(HCRYPTHASH hHash);

// Keys (RC4 only).
BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags, HCRYPTKEY* phKey);
BOOL CryptGetKeyParam(HCRYPTKEY hKey, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags);
// In place. pbData NULL asks for the output length. hHash, when given, also hashes the plain text.
BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen,
                  DWORD dwBufLen);
BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen);
BOOL CryptDestroyKey(HCRYPTKEY hKey);

inline BOOL CryptAcquireContext(HCRYPTPROV* p, LPCSTR c, LPCSTR n, DWORD t, DWORD f) {
  return CryptAcquireContextA(p, c, n, t, f);
}

#include "platform/crypto/dpapi.h"
