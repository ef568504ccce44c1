/*
 * Finds a signer's certificate in the store "MY", opens its PKCS#12 file with the signer key and
 * signs with what it holds. FindSigner and SelectByKey both keep to subjects with "RA-Holm" and
 * sort them by validity and by the revocation list. Selection::Select goes through FindSigner by
 * id, SelectByKey tries each candidate file with the key, and both end in Open, which fills the
 * State. SerialHex, NotAfterLocal and SignPkcs7 only read that State, so a selection has to
 * succeed before they give anything.
 */
#include "caholm/cacomp/CACompCore.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <ctime>
#include <vector>

#include "caholm/CAComponents.h"
#include "platform/crypto/wincert.h"
#include "platform/win32/pathmap.h"

namespace cacomp {

namespace {

// The most MAC key derivations a customer's file may ask for (issuers use 1 to a few thousand).
constexpr long kMaxMacIterations = 1000000;

// A FILETIME counts 100-nanosecond ticks from 1601, so dividing by 10,000,000 gives seconds and
// subtracting 11644473600 moves the start to 1970. A tick count of 116444736000000000 gives 0.
long long Unix(const FILETIME& f) {
  unsigned long long v = static_cast<unsigned long long>(f.dwHighDateTime) << 32 | f.dwLowDateTime;
  return static_cast<long long>(v / 10000000ULL) - 11644473600LL;
}

// The serial numbers the authority revoked, from crl.pem of the store "CA", read again only
// when the file changed.
bool Revoked(const CRYPT_INTEGER_BLOB& serial) {
  // The path, the serials and the stamp are shared by every caller in the process, so the lock is
  // held through both the reload and the lookup.
  static std::mutex lock;
  static std::string path;
  static std::set<std::vector<unsigned char>> revoked;  // big-endian serials
  static long long stamp = -1;
  std::lock_guard lk(lock);
  std::string current = GetDataRoot() + "/Certificates/CA/crl.pem";
  if (current != path) {
    path = current;
    stamp = -1;
  }
  struct stat st {};
  // The stamp mixes the modification time in nanoseconds with the size. A file that cannot be
  // found gives -2, which differs from the initial -1, so the first call goes through the reload
  // branch in either case.
  long long now = ::stat(path.c_str(), &st) == 0
                      ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size
                      : -2;
  if (now != stamp) {
    stamp = now;
    revoked.clear();
    if (FILE* f = now == -2 ? nullptr : std::fopen(path.c_str(), "r")) {
      X509_CRL* crl = PEM_read_X509_CRL(f, nullptr, nullptr, nullptr);
      std::fclose(f);
      STACK_OF(X509_REVOKED)* list = crl ? X509_CRL_get_REVOKED(crl) : nullptr;
      for (int i = 0; list && i < sk_X509_REVOKED_num(list); ++i) {
        // BN_bn2bin writes the most significant byte first and without leading zeros. The serial
        // looked up below must be brought to exactly this form, or the set would not match it.
        BIGNUM* bn = ASN1_INTEGER_to_BN(X509_REVOKED_get0_serialNumber(sk_X509_REVOKED_value(list, i)), nullptr);
        std::vector<unsigned char> be(static_cast<size_t>(BN_num_bytes(bn)));
        BN_bn2bin(bn, be.data());
        BN_free(bn);
        revoked.insert(be);
      }
      X509_CRL_free(crl);
    }
  }
  // The blob holds the serial with its least significant byte first. For 4242 the bytes 92 10 00
  // are reversed to 00 10 92, and stripping the leading zero leaves 10 92, as stored in the set.
  std::vector<unsigned char> be(serial.pbData, serial.pbData + serial.cbData);
  std::reverse(be.begin(), be.end());
  while (!be.empty() && be.front() == 0) be.erase(be.begin());
  return revoked.count(be) > 0;
}

std::string KeyDigest(const std::string& key) {
  unsigned char d[32];
  unsigned int n = 0;
  EVP_Digest(key.data(), key.size(), d, &n, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(d), n);
}

}  // namespace

CertState FindSigner(const std::string& signerId) {
  CertState st;
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  if (!store) return st;
  bool anyExpired = false;
  PCCERT_CONTEXT ctx = nullptr;
  // Each call releases the context passed in as the previous one, so the continue statements below
  // leak nothing, and the loop ends with no context left to free.
  while ((ctx = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_A,
                                           signerId.empty() ? nullptr : signerId.c_str(), ctx))) {
    char name[1024] = {};
    CertNameToStrA(X509_ASN_ENCODING, &ctx->pCertInfo->Subject, CERT_X500_NAME_STR, name, sizeof name);
    if (!std::strstr(name, "RA-Holm")) continue;
    // Above zero means expired, below zero not yet valid. Only expiry is remembered, because it
    // alone changes the answer when nothing usable is found.
    LONG validity = CertVerifyTimeValidity(nullptr, ctx->pCertInfo);
    if (validity > 0) {
      anyExpired = true;
      continue;
    }
    if (validity < 0 || Revoked(ctx->pCertInfo->SerialNumber)) continue;
    long long end = Unix(ctx->pCertInfo->NotAfter);
    // Of several usable certificates the one that ends last wins; with equal ends the first one
    // found stays.
    if (!st.exists || end > st.notAfter) {
      st.exists = true;
      st.notAfter = end;
      st.file = CertContextFile(ctx);
    }
  }
  CertCloseStore(store, 0);
  st.expiredOnly = !st.exists && anyExpired;
  return st;
}

// Owns the three OpenSSL objects. Clear may run on an empty State, since the free functions accept
// null, and it resets the pointers so that a second Clear frees nothing twice.
struct Selection::State {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* chain = nullptr;
  std::string file, keyDigest;
  void Clear() {
    EVP_PKEY_free(key);
    X509_free(cert);
    sk_X509_pop_free(chain, X509_free);
    key = nullptr;
    cert = nullptr;
    chain = nullptr;
    file.clear();
    keyDigest.clear();
  }
};

Selection::Selection() : s_(std::make_unique<State>()) {}
// State has no destructor that frees the OpenSSL objects, so Clear must run first. The destructor
// is defined here because unique_ptr needs the complete State to delete it.
Selection::~Selection() { s_->Clear(); }

bool Selection::Selected() const { return s_->key && s_->cert; }

int Selection::Open(const std::string& file, const std::string& signerKey) {
  std::string digest = KeyDigest(signerKey);
  // The same file and key while still selected need no reading or key derivation. Past this line
  // the old selection is dropped first, so a failed Open leaves nothing selected.
  if (Selected() && s_->file == file && s_->keyDigest == digest) return 0;
  s_->Clear();
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return SECU_ERR_NOT_SELECTED;
  PKCS12* p12 = d2i_PKCS12_fp(f, nullptr);
  std::fclose(f);
  if (!p12) return SECU_ERR_BAD_DATA;
  // The file names how often its MAC key is derived: a file asking for more than any issuer
  // uses would hold the signing for hours, so it is refused before any derivation.
  const ASN1_INTEGER* iterations = nullptr;
  PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, p12);
  // The count belongs to p12 and must be read before p12 is freed. An absent count means 1, the
  // format's default; one too large for a long reads as -1 and is caught by the lower bound. So
  // 2048 passes and 2147483647 is refused.
  const long rounds = iterations ? ASN1_INTEGER_get(iterations) : 1;
  if (rounds < 1 || rounds > kMaxMacIterations) {
    PKCS12_free(p12);
    return SECU_ERR_BAD_DATA;
  }
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* chain = nullptr;
  // The MAC check comes first, so a wrong key stops here before anything is decrypted.
  int ok = PKCS12_verify_mac(p12, signerKey.c_str(), static_cast<int>(signerKey.size())) &&
           PKCS12_parse(p12, signerKey.c_str(), &key, &cert, &chain);
  PKCS12_free(p12);
  // A file may parse and yet lack a key or a certificate. Whatever did come out is freed here, as
  // the State has not taken it over yet.
  if (!ok || !key || !cert) {
    EVP_PKEY_free(key);
    X509_free(cert);
    sk_X509_pop_free(chain, X509_free);
    return SECU_ERR_BAD_KEY;
  }
  s_->key = key;
  s_->cert = cert;
  s_->chain = chain;
  s_->file = file;
  s_->keyDigest = digest;
  return 0;
}

int Selection::Select(const std::string& signerId, const std::string& signerKey) {
  // An empty id is refused before the search, because FindSigner would take it as matching any
  // signer's certificate.
  if (signerId.empty()) return SECU_ERR_NOT_SELECTED;
  CertState st = FindSigner(signerId);
  if (!st.exists) {
    s_->Clear();
    return st.expiredOnly ? SECU_ERR_EXPIRED : SECU_ERR_NOT_SELECTED;
  }
  return Open(st.file, signerKey);
}

int Selection::SelectByKey(const std::string& signerKey) {
  HCERTSTORE store = CertOpenSystemStoreA(0, "MY");
  if (!store) return SECU_ERR_NOT_SELECTED;
  // The files are only sorted here and opened after the store is closed. A certificate that is not
  // yet valid goes into none of the lists.
  std::vector<std::string> usable, expired, revoked;
  PCCERT_CONTEXT ctx = nullptr;
  while ((ctx = CertEnumCertificatesInStore(store, ctx))) {
    char name[1024] = {};
    CertNameToStrA(X509_ASN_ENCODING, &ctx->pCertInfo->Subject, CERT_X500_NAME_STR, name, sizeof name);
    if (!std::strstr(name, "RA-Holm")) continue;
    LONG validity = CertVerifyTimeValidity(nullptr, ctx->pCertInfo);
    if (validity > 0) expired.push_back(CertContextFile(ctx));
    else if (validity == 0 && Revoked(ctx->pCertInfo->SerialNumber)) revoked.push_back(CertContextFile(ctx));
    else if (validity == 0) usable.push_back(CertContextFile(ctx));
  }
  CertCloseStore(store, 0);
  for (const std::string& file : usable)
    if (Open(file, signerKey) == 0) return 0;
  // The key opens no usable certificate: say why, when it opens one that cannot be used.
  int result = usable.empty() ? SECU_ERR_NOT_SELECTED : SECU_ERR_BAD_KEY;
  // These files are opened only to find the reason. The expired ones come last, so if the key
  // opens both a revoked and an expired file, the result is SECU_ERR_EXPIRED.
  for (const std::string& file : revoked)
    if (Open(file, signerKey) == 0) result = SECU_ERR_REVOKED;
  for (const std::string& file : expired)
    if (Open(file, signerKey) == 0) result = SECU_ERR_EXPIRED;
  // Open may have left a revoked or expired certificate selected, and it must not stay available
  // for signing.
  s_->Clear();
  return result;
}

std::string Selection::SerialHex() const {
  if (!Selected()) return {};
  BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(s_->cert), nullptr);
  char* hex = bn ? BN_bn2hex(bn) : nullptr;
  std::string out = hex ? hex : "";
  OPENSSL_free(hex);
  BN_free(bn);
  // Keeps whole bytes: a serial of zero comes as the single digit "0" and leaves as "00", while
  // 4242 is already "1092".
  if (out.size() % 2) out = "0" + out;
  for (char& c : out)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Selection::NotAfterLocal() const {
  if (!Selected()) return {};
  struct tm utc {};
  if (ASN1_TIME_to_tm(X509_get0_notAfter(s_->cert), &utc) != 1) return {};
  // The certificate's time is UTC, hence timegm and not mktime. In a zone eight hours ahead,
  // 20251231160000 becomes 20260101000000.
  time_t t = timegm(&utc);
  struct tm local {};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

int Selection::SignPkcs7(const std::string& data, std::string& signature) const {
  if (!Selected()) return SECU_ERR_NOT_SELECTED;
  BIO* in = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
  // Without a detached flag the data is embedded in the result, and CMS_BINARY keeps its bytes as
  // they are, with no conversion of line ends.
  CMS_ContentInfo* cms = CMS_sign(s_->cert, s_->key, s_->chain, in, CMS_BINARY);
  BIO_free(in);
  if (!cms) return SECU_ERR_SIGN_FAILED;
  unsigned char* der = nullptr;
  int n = i2d_CMS_ContentInfo(cms, &der);
  CMS_ContentInfo_free(cms);
  if (n <= 0) return SECU_ERR_SIGN_FAILED;
  // Base64 turns each started group of 3 bytes into 4 characters: 10 bytes give 16, plus one for
  // the terminator that EVP_EncodeBlock writes. The resize below cuts that one off again.
  std::string b64(static_cast<size_t>(4 * ((n + 2) / 3)) + 1, '\0');
  int m = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), der, n);
  OPENSSL_free(der);
  b64.resize(static_cast<size_t>(m));
  signature = b64;
  return 0;
}

std::string JsonEscape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04x", c);
      out += u;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace cacomp
