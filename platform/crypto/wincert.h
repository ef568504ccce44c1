// The CryptoAPI certificate store as the certificate plug-in uses it: the system store "MY" (the
// user's own certificates), found by subject text, with validity, serial number, subject and
// issuer names.
//
// The store "MY" is the folder Certificates/MY of the data root (created owner-only, 0700). Each
// certificate is a PKCS#12 file (*.p12 or *.pfx) holding the customer's certificate and its
// private key. The certificates are read without the file's password, so a file must keep its
// certificate bags unencrypted (the private key stays encrypted under the password); files that
// do not parse are skipped. The store is read when it opens: a later file is seen by the next
// open. The only other system store name is "CA", the folder Certificates/CA.
//
// CERT_INFO's SerialNumber is little-endian (least significant byte first), as CryptoAPI keeps it.
// NotBefore and NotAfter are UTC FILETIMEs. Contexts stay readable until freed, also after their
// store is closed (hCertStore is NULL). A file is parsed again only when it changed (size,
// modification time, inode), so that opening the store often costs a folder read.
#pragma once

#include "platform/crypto/wincrypt.h"
#include "platform/win32/wintypes.h"

typedef void* HCERTSTORE;
typedef ULONG_PTR HCRYPTPROV_LEGACY;

// CRYPT_INTEGER_BLOB and the other blobs come with the data protection (dpapi.h).
typedef CRYPT_INTEGER_BLOB CERT_NAME_BLOB;

typedef struct _CERT_INFO {
  DWORD dwVersion;
  CRYPT_INTEGER_BLOB SerialNumber;
  CERT_NAME_BLOB Issuer;
  FILETIME NotBefore;
  FILETIME NotAfter;
  CERT_NAME_BLOB Subject;
} CERT_INFO, *PCERT_INFO;

typedef struct _CERT_CONTEXT {
  DWORD dwCertEncodingType;
  BYTE* pbCertEncoded;  // DER
  DWORD cbCertEncoded;
  PCERT_INFO pCertInfo;
  HCERTSTORE hCertStore;
} CERT_CONTEXT, *PCERT_CONTEXT;
typedef const CERT_CONTEXT* PCCERT_CONTEXT;

#define X509_ASN_ENCODING 0x00000001
#define PKCS_7_ASN_ENCODING 0x00010000
#define CERT_FIND_ANY 0
#define CERT_FIND_SUBJECT_STR_A 0x00070007
#define CERT_FIND_SUBJECT_STR CERT_FIND_SUBJECT_STR_A
#define CERT_SIMPLE_NAME_STR 1
#define CERT_X500_NAME_STR 3
#define CERT_NAME_SIMPLE_DISPLAY_TYPE 4
#define CERT_NAME_ISSUER_FLAG 0x1
#define CRYPT_E_NOT_FOUND ((DWORD)0x80092004L)
#define CRYPT_E_REVOKED ((DWORD)0x80092010L)
#define CRYPT_E_NO_REVOCATION_CHECK ((DWORD)0x80092012L)
#define CERT_CONTEXT_REVOCATION_TYPE 1

typedef struct _CERT_REVOCATION_STATUS {
  DWORD cbSize;
  DWORD dwIndex;   // the first context that failed
  DWORD dwError;   // CRYPT_E_REVOKED, CRYPT_E_NO_REVOCATION_CHECK
  DWORD dwReason;  // the revocation list's reason code, 0 when it gives none
  BOOL fHasFreshnessTime;
  DWORD dwFreshnessTime;
} CERT_REVOCATION_STATUS, *PCERT_REVOCATION_STATUS;

// NULL (GetLastError ERROR_FILE_NOT_FOUND) for a name other than "MY" and "CA", or when the
// folder cannot be made.
HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY hProv, LPCSTR szSubsystemProtocol);
BOOL CertCloseStore(HCERTSTORE hCertStore, DWORD dwFlags);
// The next certificate after pPrevCertContext (which the call frees) that matches: any, or whose
// subject name (CERT_SIMPLE_NAME_STR form) contains the text, ignoring ASCII case. NULL with
// CRYPT_E_NOT_FOUND at the end.
PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE hCertStore, DWORD dwCertEncodingType, DWORD dwFindFlags,
                                          DWORD dwFindType, const void* pvFindPara, PCCERT_CONTEXT pPrevCertContext);
PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE hCertStore, PCCERT_CONTEXT pPrevCertContext);
PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT pCertContext);
BOOL CertFreeCertificateContext(PCCERT_CONTEXT pCertContext);
// -1 before NotBefore, 1 after NotAfter, 0 within (pTimeToVerify NULL: now).
LONG CertVerifyTimeValidity(const FILETIME* pTimeToVerify, PCERT_INFO pCertInfo);
// TRUE when no context is revoked by a revocation list of the store "CA" (PEM or DER files
// *.crl, and crl.pem) whose issuer is the certificate's issuer. FALSE with the status's dwIndex
// and dwError (also GetLastError) CRYPT_E_REVOKED for the first revoked one, or
// CRYPT_E_NO_REVOCATION_CHECK for a revocation type other than CERT_CONTEXT_REVOCATION_TYPE.
// pvReserved, dwFlags and pRevPara are not used.
BOOL CertVerifyRevocation(DWORD dwEncodingType, DWORD dwRevType, DWORD cContext, PVOID rgpvContext[], DWORD dwFlags,
                          PVOID pRevPara, PCERT_REVOCATION_STATUS pRevStatus);
// A name blob as text: CERT_SIMPLE_NAME_STR "TW, RA-Holm, A123456789" (values, ", "), or
// CERT_X500_NAME_STR "C=TW, O=RA-Holm, CN=A123456789". Returns the characters written including
// the NUL (psz NULL: the size needed).
DWORD CertNameToStrA(DWORD dwCertEncodingType, CERT_NAME_BLOB* pName, DWORD dwStrType, LPSTR psz, DWORD csz);
// CERT_NAME_SIMPLE_DISPLAY_TYPE: the common name of the subject (or of the issuer with
// CERT_NAME_ISSUER_FLAG). Same size rules.
DWORD CertGetNameStringA(PCCERT_CONTEXT pCertContext, DWORD dwType, DWORD dwFlags, void* pvTypePara, LPSTR pszNameString,
                         DWORD cchNameString);

// For the layer: the folder (POSIX) of a system store, and the PKCS#12 file a context came from.
const char* CertStoreFolder(HCERTSTORE hCertStore);
const char* CertContextFile(PCCERT_CONTEXT pCertContext);
