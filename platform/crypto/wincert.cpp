// The "MY" store over a folder of PKCS#12 files, read with OpenSSL.
#include "platform/crypto/wincert.h"

#include <dirent.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"

namespace {

// One certificate of a store snapshot; the context a caller holds is its base.
struct CertEntry : CERT_CONTEXT {
  // Names the entry's own base, so &e->ctx is the address callers hold, and a static_cast from
  // PCCERT_CONTEXT leads back to the entry. Only contexts made by MakeEntry may be cast this way.
  CERT_CONTEXT& ctx = *this;
  CERT_INFO info{};
  // The blobs in info and pbCertEncoded point into these buffers, so they must not be resized once
  // MakeEntry has set those pointers.
  std::vector<BYTE> der, serial, issuer, subject;
  std::string file;
  std::string subjectLower;  // the subject's simple-name text, for the subject search
  // Starts at one for whoever called MakeEntry. That reference ends up with the file cache; each
  // open store and each context handed out adds its own.
  std::atomic<int> refs{1};
};

std::string LowerAscii(std::string s);
std::string NameText(const CERT_NAME_BLOB& blob, DWORD type);

// What an HCERTSTORE points to. It has no destructor that drops references, so CertCloseStore must
// do that before deleting it.
struct Store {
  std::string folder;
  std::vector<CertEntry*> certs;  // each holds one reference for the store
};

// Gives a zero FILETIME for a missing or unreadable time. CertVerifyTimeValidity then takes a zero
// NotBefore as long past and a zero NotAfter as expired.
FILETIME ToFileTime(const ASN1_TIME* t) {
  struct tm tm {};
  FILETIME ft{};
  if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return ft;
  long long secs = timegm(&tm);
  // Moves the start from 1970 to 1601 and counts in 100 ns steps: 1970-01-01 00:00:01 UTC has secs
  // 1 and becomes 116444736010000000.
  unsigned long long v = static_cast<unsigned long long>(secs + 11644473600LL) * 10000000ULL;
  ft.dwLowDateTime = static_cast<DWORD>(v);
  ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
  return ft;
}

// The DER encoding is what CertVerifyRevocation compares byte for byte, so certificates and
// revocation lists both get their names through here. OpenSSL allocates the buffer because out
// starts null; a failed encoding gives an empty vector.
std::vector<BYTE> NameDer(const X509_NAME* name) {
  unsigned char* out = nullptr;
  int n = i2d_X509_NAME(name, &out);
  std::vector<BYTE> v;
  if (n > 0) v.assign(out, out + n);
  OPENSSL_free(out);
  return v;
}

CertEntry* MakeEntry(X509* x, const std::string& file) {
  // The parentheses zero the base's plain fields first, so hCertStore, which nothing sets, reads
  // as NULL.
  auto* e = new CertEntry();
  unsigned char* der = nullptr;
  int n = i2d_X509(x, &der);
  if (n > 0) e->der.assign(der, der + n);
  OPENSSL_free(der);
  const ASN1_INTEGER* sn = X509_get0_serialNumber(x);
  BIGNUM* bn = ASN1_INTEGER_to_BN(sn, nullptr);
  if (bn) {
    // BN_num_bytes leaves out leading zeros, so serial 0x1000 takes two bytes, stored as 00 10.
    e->serial.resize(static_cast<size_t>(BN_num_bytes(bn)));
    BN_bn2lebinpad(bn, e->serial.data(), static_cast<int>(e->serial.size()));
    BN_free(bn);
  }
  e->issuer = NameDer(X509_get_issuer_name(x));
  e->subject = NameDer(X509_get_subject_name(x));
  // OpenSSL counts versions from zero, so a v3 certificate gives 2.
  e->info.dwVersion = static_cast<DWORD>(X509_get_version(x));
  // The blobs are set only after the vectors are filled, since filling a vector can move its
  // memory.
  e->info.SerialNumber = {static_cast<DWORD>(e->serial.size()), e->serial.data()};
  e->info.Issuer = {static_cast<DWORD>(e->issuer.size()), e->issuer.data()};
  e->info.Subject = {static_cast<DWORD>(e->subject.size()), e->subject.data()};
  e->info.NotBefore = ToFileTime(X509_get0_notBefore(x));
  e->info.NotAfter = ToFileTime(X509_get0_notAfter(x));
  e->ctx.dwCertEncodingType = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  e->ctx.pbCertEncoded = e->der.data();
  e->ctx.cbCertEncoded = static_cast<DWORD>(e->der.size());
  e->ctx.pCertInfo = &e->info;
  e->file = file;
  // Must follow info.Subject, because NameText parses that blob again. Lowering the text once here
  // spares each search from doing it.
  e->subjectLower = LowerAscii(NameText(e->info.Subject, CERT_SIMPLE_NAME_STR));
  return e;
}

// The end-entity certificates of a PKCS#12 file whose certificate bags are not encrypted: the
// ones with a local key id (the certificate paired with the key), else every certificate.
void ReadPkcs12(const std::string& path, Store& store) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
  std::fclose(f);
  if (!p12) return;
  STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
  std::vector<X509*> all, keyed;
  for (int i = 0; safes && i < sk_PKCS7_num(safes); ++i) {
    PKCS7* p7 = sk_PKCS7_value(safes, i);
    if (OBJ_obj2nid(p7->type) != NID_pkcs7_data) continue;  // encrypted bags need the password
    STACK_OF(PKCS12_SAFEBAG)* bags = PKCS12_unpack_p7data(p7);
    for (int j = 0; bags && j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
      PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
      if (PKCS12_SAFEBAG_get_nid(bag) != NID_certBag) continue;
      // get1 gives a reference of its own, so the certificate outlives the bags freed below.
      X509* x = PKCS12_SAFEBAG_get1_cert(bag);
      if (!x) continue;
      all.push_back(x);
      if (PKCS12_get_attr_gen(PKCS12_SAFEBAG_get0_attrs(bag), NID_localKeyID)) keyed.push_back(x);
    }
    sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
  }
  sk_PKCS7_pop_free(safes, PKCS7_free);
  PKCS12_free(p12);
  // If one certificate has a key id and its issuer's does not, one entry is made; if neither has
  // one, both become entries.
  for (X509* x : keyed.empty() ? all : keyed) store.certs.push_back(MakeEntry(x, path));
  // keyed holds the same pointers as all, so freeing through all releases each certificate once.
  for (X509* x : all) X509_free(x);
}

void Unref(const CertEntry* e);

// Parsed files, kept while a file is unchanged (same size, modification time and inode), so that
// opening a store again reads only the folder. Each cached entry holds one reference.
struct FileKey {
  off_t size = 0;
  long long mtimeNs = 0;
  // A new file moved over the old name normally has another inode, which tells them apart even
  // when size and time agree.
  ino_t inode = 0;
  bool operator==(const FileKey&) const = default;
};
struct CachedFile {
  FileKey key;
  std::vector<CertEntry*> certs;
};
// Guards the cache map and the lists in it. The reference counts are atomic, so Unref can run on a
// context without this lock.
std::mutex g_cacheLock;
std::map<std::string, CachedFile>& FileCache() {
  static auto* cache = new std::map<std::string, CachedFile>;  // lives to process exit
  return *cache;
}

void Unref(const CertEntry* e) {
  auto* m = const_cast<CertEntry*>(e);
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  // The delete goes through CertEntry, as the base has no virtual destructor.
  if (m && m->refs.fetch_sub(1) == 1) delete m;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Joins the name's values in their encoded order; any type but CERT_X500_NAME_STR gives values
// without labels. A blob that does not parse gives an empty string, and a value that cannot become
// UTF-8 is left out with its separator.
std::string NameText(const CERT_NAME_BLOB& blob, DWORD type) {
  // d2i_X509_NAME moves the pointer it is given, so it gets a copy and the blob keeps its start.
  const unsigned char* p = blob.pbData;
  X509_NAME* name = d2i_X509_NAME(nullptr, &p, blob.cbData);
  if (!name) return {};
  std::string out;
  for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
    X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
    unsigned char* utf8 = nullptr;
    int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
    if (n < 0) continue;
    if (!out.empty()) out += ", ";
    if (type == CERT_X500_NAME_STR) {
      char field[80];
      OBJ_obj2txt(field, sizeof field, X509_NAME_ENTRY_get_object(e), 0);
      int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(e));
      // Known attributes get their short name, such as CN; one OpenSSL does not know gets its
      // dotted number from field.
      const char* sn = nid != NID_undef ? OBJ_nid2sn(nid) : field;
      out += sn;
      out += '=';
    }
    out.append(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
    OPENSSL_free(utf8);
  }
  X509_NAME_free(name);
  return Utf8ToAcp(out);
}

// Holds the size rules of both name functions. For "ABC", a null buffer or csz 0 returns 4; csz 3
// writes "AB" and a NUL and returns 3; csz 1 writes just the NUL and returns 1.
DWORD CopyOut(const std::string& s, LPSTR psz, DWORD csz) {
  DWORD need = static_cast<DWORD>(s.size() + 1);
  if (!psz || csz == 0) return need;
  DWORD n = std::min<DWORD>(need - 1, csz - 1);
  std::memcpy(psz, s.data(), n);
  psz[n] = 0;
  return n + 1;
}

}  // namespace

HCERTSTORE CertOpenSystemStoreA(HCRYPTPROV_LEGACY, LPCSTR name) {
  if (!name || (std::strcmp(name, "MY") != 0 && std::strcmp(name, "CA") != 0)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string certs = GetDataRoot() + "/Certificates";
  std::string folder = certs + "/" + name;
  // Owner-only: the files hold private keys.
  ::mkdir(certs.c_str(), 0700);
  ::mkdir(folder.c_str(), 0700);
  // The mkdir results are not looked at, since they also fail when the folder exists; this stat
  // decides whether there is a folder to read.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  auto* store = new Store;
  store->folder = folder;
  std::vector<std::string> files;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* ent = ::readdir(d)) {
      std::string n = LowerAscii(ent->d_name);
      // The ending is tested on the lowered name, so X.P12 counts, but the path keeps the spelling
      // on disk. The length test drops a file named just ".p12".
      if (n.size() > 4 && (n.ends_with(".p12") || n.ends_with(".pfx"))) files.push_back(folder + "/" + ent->d_name);
    }
    ::closedir(d);
  }
  // readdir promises no order; sorting by path makes enumeration and the first match of a search
  // repeatable.
  std::sort(files.begin(), files.end());
  // Held while parsing as well, so two threads opening stores cannot fill or replace the same slot
  // at once.
  std::lock_guard lk(g_cacheLock);
  for (const std::string& f : files) {
    struct stat fs {};
    if (::stat(f.c_str(), &fs) != 0) continue;
    FileKey key{fs.st_size, static_cast<long long>(fs.st_mtim.tv_sec) * 1000000000LL + fs.st_mtim.tv_nsec, fs.st_ino};
    CachedFile& cached = FileCache()[f];
    // A slot just made by operator[] is empty and so gets parsed. A file that yielded no
    // certificates also has an empty slot and is tried again at each open.
    if (!(cached.key == key) || cached.certs.empty()) {
      // Drops only the cache's references; stores and callers still holding the old entries keep
      // them alive.
      for (CertEntry* e : cached.certs) Unref(e);
      // Only a collector: the one reference of each new entry passes to the cache, so nothing is
      // released when parsed goes away.
      Store parsed;
      ReadPkcs12(f, parsed);
      cached.key = key;
      cached.certs = parsed.certs;
    }
    for (CertEntry* e : cached.certs) {
      // The store's own reference, taken under the lock so that another open cannot drop the
      // cache's reference first.
      e->refs.fetch_add(1);
      store->certs.push_back(e);
    }
  }
  return store;
}

BOOL CertCloseStore(HCERTSTORE hCertStore, DWORD) {
  auto* store = static_cast<Store*>(hCertStore);
  if (!store) return FALSE;
  for (CertEntry* e : store->certs) Unref(e);
  delete store;
  return TRUE;
}

PCCERT_CONTEXT CertFindCertificateInStore(HCERTSTORE hCertStore, DWORD, DWORD, DWORD dwFindType, const void* pvFindPara,
                                          PCCERT_CONTEXT prev) {
  auto* store = static_cast<Store*>(hCertStore);
  if (!store || (dwFindType != CERT_FIND_ANY && dwFindType != CERT_FIND_SUBJECT_STR_A)) {
    // prev is used up on the error path too, so the caller must not free it after any call.
    if (prev) Unref(static_cast<const CertEntry*>(prev));
    SetLastError(static_cast<DWORD>(E_INVALIDARG));
    return nullptr;
  }
  std::string want = dwFindType == CERT_FIND_SUBJECT_STR_A && pvFindPara ? LowerAscii(static_cast<const char*>(pvFindPara)) : "";
  size_t start = 0;
  if (prev) {
    // Finds the place by address. A context that is not in this store leaves start at 0, and the
    // search begins at the first certificate.
    for (size_t i = 0; i < store->certs.size(); ++i)
      if (&store->certs[i]->ctx == prev) start = i + 1;
    Unref(static_cast<const CertEntry*>(prev));
  }
  for (size_t i = start; i < store->certs.size(); ++i) {
    CertEntry* e = store->certs[i];
    // An empty search text turns the test off, so every certificate matches.
    if (!want.empty() && e->subjectLower.find(want) == std::string::npos)
      continue;
    // This reference belongs to the caller, who gives it back with CertFreeCertificateContext or
    // by passing the context as prev.
    e->refs.fetch_add(1);
    return &e->ctx;
  }
  SetLastError(CRYPT_E_NOT_FOUND);
  return nullptr;
}

PCCERT_CONTEXT CertEnumCertificatesInStore(HCERTSTORE hCertStore, PCCERT_CONTEXT prev) {
  return CertFindCertificateInStore(hCertStore, 0, 0, CERT_FIND_ANY, nullptr, prev);
}

PCCERT_CONTEXT CertDuplicateCertificateContext(PCCERT_CONTEXT ctx) {
  // A duplicate is the same address with one more reference, so each copy needs its own free.
  if (ctx) const_cast<CertEntry*>(static_cast<const CertEntry*>(ctx))->refs.fetch_add(1);
  return ctx;
}

BOOL CertFreeCertificateContext(PCCERT_CONTEXT ctx) {
  if (ctx) Unref(static_cast<const CertEntry*>(ctx));
  return TRUE;
}

// Both limits count as valid: a time equal to NotBefore or NotAfter gives 0.
LONG CertVerifyTimeValidity(const FILETIME* when, PCERT_INFO info) {
  if (!info) return 0;
  auto value = [](const FILETIME& f) {
    // Widened before the shift, as a 32-bit value cannot be shifted by 32. High 1 and low 5 give
    // 4294967301.
    return static_cast<unsigned long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime;
  };
  unsigned long long now;
  if (when) {
    now = value(*when);
  } else {
    now = static_cast<unsigned long long>(std::time(nullptr) + 11644473600LL) * 10000000ULL;
  }
  if (now < value(info->NotBefore)) return -1;
  if (now > value(info->NotAfter)) return 1;
  return 0;
}

DWORD CertNameToStrA(DWORD, CERT_NAME_BLOB* pName, DWORD dwStrType, LPSTR psz, DWORD csz) {
  return CopyOut(pName ? NameText(*pName, dwStrType) : std::string(), psz, csz);
}

DWORD CertGetNameStringA(PCCERT_CONTEXT ctx, DWORD, DWORD dwFlags, void*, LPSTR psz, DWORD csz) {
  std::string cn;
  if (ctx) {
    const CERT_NAME_BLOB& blob = (dwFlags & CERT_NAME_ISSUER_FLAG) ? ctx->pCertInfo->Issuer : ctx->pCertInfo->Subject;
    const unsigned char* p = blob.pbData;
    if (X509_NAME* name = d2i_X509_NAME(nullptr, &p, blob.cbData)) {
      int i = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
      unsigned char* utf8 = nullptr;
      // Without a common name n stays -1 and cn stays empty, so the caller gets an empty string
      // and the return value 1.
      int n = i >= 0 ? ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i))) : -1;
      if (n >= 0) cn = Utf8ToAcp(std::string(reinterpret_cast<char*>(utf8), static_cast<size_t>(n)));
      OPENSSL_free(utf8);
      X509_NAME_free(name);
    }
  }
  return CopyOut(cn, psz, csz);
}

namespace {

// One revoked certificate: its issuer's name (DER) and its serial (little-endian, as CERT_INFO
// keeps it), with the list's reason code.
struct RevokedCert {
  std::vector<BYTE> issuer, serial;
  DWORD reason = 0;
};

std::vector<RevokedCert> ReadRevocationList(const std::string& path) {
  std::vector<RevokedCert> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  X509_CRL* crl = PEM_read_X509_CRL(f, nullptr, nullptr, nullptr);
  if (!crl) {
    // The PEM attempt has read into the file, so the DER attempt must start again from the
    // beginning.
    std::rewind(f);
    crl = d2i_X509_CRL_fp(f, nullptr);
  }
  std::fclose(f);
  if (!crl) return out;
  const std::vector<BYTE> issuer = NameDer(X509_CRL_get_issuer(crl));
  STACK_OF(X509_REVOKED)* list = X509_CRL_get_REVOKED(crl);
  for (int i = 0; list && i < sk_X509_REVOKED_num(list); ++i) {
    X509_REVOKED* r = sk_X509_REVOKED_value(list, i);
    RevokedCert rc;
    rc.issuer = issuer;
    if (BIGNUM* bn = ASN1_INTEGER_to_BN(X509_REVOKED_get0_serialNumber(r), nullptr)) {
      // The same little-endian form as in MakeEntry, so the two serials can be compared.
      rc.serial.resize(static_cast<size_t>(BN_num_bytes(bn)));
      BN_bn2lebinpad(bn, rc.serial.data(), static_cast<int>(rc.serial.size()));
      BN_free(bn);
    }
    // A null result means no readable reason code, and reason keeps its 0. The decoded value is
    // ours to free.
    if (auto* reason = static_cast<ASN1_ENUMERATED*>(X509_REVOKED_get_ext_d2i(r, NID_crl_reason, nullptr, nullptr))) {
      rc.reason = static_cast<DWORD>(ASN1_ENUMERATED_get(reason));
      ASN1_ENUMERATED_free(reason);
    }
    out.push_back(std::move(rc));
  }
  X509_CRL_free(crl);
  return out;
}

// Serials compare without their high zero bytes (the lists and the certificates may pad them).
std::vector<BYTE> Trimmed(std::vector<BYTE> le) {
  while (!le.empty() && le.back() == 0) le.pop_back();
  // The high bytes come last, so 00 10 00 becomes 00 10, while the low 00 stays as part of the
  // number.
  return le;
}

}  // namespace

BOOL CertVerifyRevocation(DWORD, DWORD dwRevType, DWORD cContext, PVOID rgpvContext[], DWORD, PVOID,
                          PCERT_REVOCATION_STATUS pRevStatus) {
  // Fills the status, if there is one, sets the same error for GetLastError and returns FALSE, so
  // each failing path is a single return.
  auto fail = [&](DWORD index, DWORD error, DWORD reason) {
    if (pRevStatus) {
      pRevStatus->dwIndex = index;
      pRevStatus->dwError = error;
      pRevStatus->dwReason = reason;
    }
    SetLastError(error);
    return FALSE;
  };
  if (dwRevType != CERT_CONTEXT_REVOCATION_TYPE) return fail(0, CRYPT_E_NO_REVOCATION_CHECK, 0);
  if (cContext == 0) return TRUE;
  // The lists are read from disk on every call, so an added or removed list counts from the next
  // call on.
  std::vector<RevokedCert> revoked;
  const std::string folder = GetDataRoot() + "/Certificates/CA";
  if (DIR* d = ::opendir(folder.c_str())) {
    while (dirent* ent = ::readdir(d)) {
      const std::string n = LowerAscii(ent->d_name);
      if (n == "crl.pem" || (n.size() > 4 && n.ends_with(".crl"))) {
        std::vector<RevokedCert> more = ReadRevocationList(folder + "/" + ent->d_name);
        revoked.insert(revoked.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
      }
    }
    ::closedir(d);
  }
  for (DWORD i = 0; i < cContext; ++i) {
    const auto* ctx = static_cast<PCCERT_CONTEXT>(rgpvContext ? rgpvContext[i] : nullptr);
    if (!ctx || !ctx->pCertInfo) continue;
    const CERT_INFO& info = *ctx->pCertInfo;
    const std::vector<BYTE> issuer(info.Issuer.pbData, info.Issuer.pbData + info.Issuer.cbData);
    const std::vector<BYTE> serial =
        Trimmed(std::vector<BYTE>(info.SerialNumber.pbData, info.SerialNumber.pbData + info.SerialNumber.cbData));
    // Issuer and serial must both match, since a serial is unique only within one issuer. Contexts
    // are checked in array order, so the first revoked one is reported.
    for (const RevokedCert& r : revoked)
      if (r.issuer == issuer && Trimmed(r.serial) == serial) return fail(i, CRYPT_E_REVOKED, r.reason);
  }
  // Success writes only dwError; dwIndex and dwReason have meaning only after FALSE.
  if (pRevStatus) pRevStatus->dwError = 0;
  return TRUE;
}

// The pointer lasts until CertCloseStore deletes the store; copy the text to keep it longer.
const char* CertStoreFolder(HCERTSTORE hCertStore) {
  return hCertStore ? static_cast<Store*>(hCertStore)->folder.c_str() : "";
}

// The text belongs to the entry, so it can be read as long as the caller holds the context, even
// after the store is closed.
const char* CertContextFile(PCCERT_CONTEXT ctx) {
  return ctx ? static_cast<const CertEntry*>(ctx)->file.c_str() : "";
}
