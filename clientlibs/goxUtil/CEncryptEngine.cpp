/*
 * Seals texts and byte blocks into authenticated messages, opens them again, and hashes texts.
 * Apart from FreeBuffer, the operations need a successful Init, whose result is kept in m_bInit.
 * The message and data calls check their arguments and pass the bytes to Seal or Open, which
 * derive the key from the seed anew each time. The text forms add Base64 and Unbase64 around this,
 * the byte forms copy the result into a buffer made by Hand. Outputs are assigned as the last
 * step, so a failed call leaves the caller's values as they were.
 */
#include "clientlibs/goxUtil/CEncryptEngine.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Seal writes this as the first byte and Open demands it; with another value here, messages
// already stored would be refused with ENC_E_FORMAT.
constexpr unsigned char kVersion = 1;
// Twelve bytes is the default GCM nonce length of OpenSSL, so neither Seal nor Open sets a length.
// With the version byte, a message is 29 bytes longer than its content.
constexpr size_t kNonce = 12, kTag = 16, kKey = 32;

std::string Hex(const unsigned char* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; i++) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

bool Sha256(const void* p, size_t n, unsigned char out[32]) { return EVP_Digest(p, n, out, nullptr, EVP_sha256(), nullptr) == 1; }

// The AES key of a seed: HKDF-SHA-256 over the seed's digits.
bool DeriveKey(const CEncryptSeed& seed, unsigned char key[kKey]) {
  // An empty seed has no key; Seal and Open report the refusal as ENC_E_ARG.
  if (seed.IsEmpty()) return false;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
  // Goes into the derivation, so changing a single character gives other keys and makes existing
  // messages fail with ENC_E_AUTH.
  static const unsigned char info[] = "goxUtil message key";
  // Carries the buffer size into EVP_PKEY_derive and the number of bytes written out of it, hence
  // the comparison with kKey at the end.
  size_t len = kKey;
  return ctx && EVP_PKEY_derive_init(ctx.get()) == 1 && EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) == 1 &&
         EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), (const unsigned char*)seed.GetText().GetString(), seed.GetText().GetLength()) == 1 &&
         EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), info, sizeof info - 1) == 1 && EVP_PKEY_derive(ctx.get(), key, &len) == 1 && len == kKey;
}

// Builds version, nonce, body and tag in one vector: 6 bytes of input give 1 + 12 + 6 + 16 = 35.
// For n == 0 the body step is skipped, so in may then be null, and the message still carries a
// tag.
int Seal(const CEncryptSeed& seed, const unsigned char* in, size_t n, std::vector<unsigned char>& out) {
  unsigned char key[kKey];
  if (!DeriveKey(seed, key)) return ENC_E_ARG;
  out.assign(1 + kNonce + n + kTag, 0);
  out[0] = kVersion;
  unsigned char* nonce = out.data() + 1;
  unsigned char* body = nonce + kNonce;
  if (RAND_bytes(nonce, (int)kNonce) != 1) return ENC_E_CRYPTO;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // GCM is a stream mode: the final step adds no bytes, so the tag can be placed directly at body
  // + n.
  int len = 0, fin = 0;
  // The version byte is authenticated with the body.
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &len, out.data(), 1) == 1 &&
            (n == 0 || EVP_EncryptUpdate(ctx.get(), body, &len, in, (int)n) == 1) && EVP_EncryptFinal_ex(ctx.get(), body + n, &fin) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, (int)kTag, body + n) == 1;
  OPENSSL_cleanse(key, sizeof key);
  return ok ? ENC_OK : ENC_E_CRYPTO;
}

int Open(const CEncryptSeed& seed, const unsigned char* in, size_t n, std::vector<unsigned char>& out) {
  // The shortest message, one with an empty body, has 29 bytes. This test must come first, because
  // the length subtraction below is unsigned and would wrap for less.
  if (n < 1 + kNonce + kTag || in[0] != kVersion) return ENC_E_FORMAT;
  unsigned char key[kKey];
  if (!DeriveKey(seed, key)) return ENC_E_ARG;
  const unsigned char* nonce = in + 1;
  const unsigned char* body = nonce + kNonce;
  size_t bodyLen = n - 1 - kNonce - kTag;
  // The extra byte keeps the vector non-empty for an empty body; it is cut off again before the
  // result is handed over.
  std::vector<unsigned char> plain(bodyLen + 1);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0, fin = 0;
  // Feeds in the version byte, the body and the expected tag in the order that matches Seal.
  // Success here only means that the library accepted the input; the text in plain is still
  // unverified.
  bool ready = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
               EVP_DecryptUpdate(ctx.get(), nullptr, &len, in, 1) == 1 &&
               (bodyLen == 0 || EVP_DecryptUpdate(ctx.get(), plain.data(), &len, body, (int)bodyLen) == 1) &&
               EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, (int)kTag, (void*)(body + bodyLen)) == 1;
  OPENSSL_cleanse(key, sizeof key);
  if (!ready) return ENC_E_CRYPTO;
  // The tag is compared in this call. On a mismatch the decrypted bytes are wiped and out stays
  // untouched, so unverified text does not reach the caller.
  if (EVP_DecryptFinal_ex(ctx.get(), plain.data() + bodyLen, &fin) != 1) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return ENC_E_AUTH;
  }
  plain.resize(bodyLen);
  out.swap(plain);
  return ENC_OK;
}

std::string Base64(const std::vector<unsigned char>& v) {
  // Four characters for every three bytes begun, plus one for the terminator that EVP_EncodeBlock
  // writes: 35 bytes need 48 + 1. The resize then drops the terminator.
  std::string s(4 * ((v.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock((unsigned char*)s.data(), v.data(), (int)v.size());
  s.resize(n);
  return s;
}

// Accepts strict base64 only: a non-zero multiple of four characters, no line breaks or spaces,
// and "=" only in the last two places.
bool Unbase64(const char* s, std::vector<unsigned char>& out) {
  size_t n = strlen(s);
  if (n == 0 || n % 4 != 0) return false;
  for (size_t i = 0; i < n; i++) {
    char c = s[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || (c == '=' && i >= n - 2);
    if (!ok) return false;
  }
  out.assign(n / 4 * 3, 0);
  int len = EVP_DecodeBlock(out.data(), (const unsigned char*)s, (int)n);
  if (len < 0) return false;
  // EVP_DecodeBlock counts padding as decoded zero bytes. "QUI=" yields 3, and taking off one "="
  // leaves the 2 real bytes.
  size_t pad = (s[n - 1] == '=') + (s[n - 2] == '=');
  out.resize((size_t)len - pad);
  return true;
}

// Uses malloc because FreeBuffer calls free. The added zero byte also keeps the size above zero
// for empty content, so a null result means that memory ran out.
BYTE* Hand(const std::vector<unsigned char>& v) {
  BYTE* p = (BYTE*)malloc(v.size() + 1);
  if (p == nullptr) return nullptr;
  if (!v.empty()) memcpy(p, v.data(), v.size());
  p[v.size()] = 0;
  return p;
}

}  // namespace

int CEncryptEngine::Init() {
  // The ciphers are part of the library's default provider; a failing self-check shows here.
  unsigned char probe[1];
  // Calling Init again repeats the check and overwrites the flag, in either direction.
  m_bInit = EVP_aes_256_gcm() != nullptr && RAND_bytes(probe, 1) == 1;
  return m_bInit ? ENC_OK : ENC_E_CRYPTO;
}

// The seed is the SHA-256 of the text in hexadecimal, so equal texts give equal seeds and both
// ends of a conversation can make the seed on their own.
int CEncryptEngine::GenSeed(LPCSTR szText, CEncryptSeed& seed) {
  if (!m_bInit) return ENC_E_NOTINIT;
  if (szText == nullptr || *szText == 0) return ENC_E_ARG;
  unsigned char d[32];
  if (!Sha256(szText, strlen(szText), d)) return ENC_E_CRYPTO;
  seed.m_strText = Hex(d, sizeof d).c_str();
  return ENC_OK;
}

int CEncryptEngine::GenSeed(int n1, int n2, CEncryptSeed& seed) {
  CString text;
  // The dash keeps the pairs apart: 1 and 23 give "1-23", 12 and 3 give "12-3". The result equals
  // that of GenSeed with the same text.
  text.Format("%d-%d", n1, n2);
  return GenSeed(text, seed);
}

int CEncryptEngine::EncryptMessage(const CEncryptSeed& seed, LPCSTR szPlain, CString& strCipher) {
  if (!m_bInit) return ENC_E_NOTINIT;
  // An empty text is allowed and seals to 29 bytes, which is 40 base64 characters; only null is
  // refused.
  if (szPlain == nullptr) return ENC_E_ARG;
  std::vector<unsigned char> sealed;
  int rc = Seal(seed, (const unsigned char*)szPlain, strlen(szPlain), sealed);
  if (rc < 0) return rc;
  strCipher = Base64(sealed).c_str();
  return ENC_OK;
}

int CEncryptEngine::EncryptMessage(LPCSTR szSeedText, LPCSTR szPlain, CString& strCipher) {
  CEncryptSeed seed;
  int rc = GenSeed(szSeedText, seed);
  // A failure of GenSeed is returned as it is, so a missing Init or an empty seed text shows with
  // its own code.
  return rc < 0 ? rc : EncryptMessage(seed, szPlain, strCipher);
}

int CEncryptEngine::DecryptMessage(const CEncryptSeed& seed, LPCSTR szCipher, CString& strPlain) {
  if (!m_bInit) return ENC_E_NOTINIT;
  if (szCipher == nullptr) return ENC_E_ARG;
  std::vector<unsigned char> sealed, plain;
  if (!Unbase64(szCipher, sealed)) return ENC_E_FORMAT;
  int rc = Open(seed, sealed.data(), sealed.size(), plain);
  if (rc < 0) return rc;
  // A text message holds no zero byte; one that does was not made by EncryptMessage.
  if (!plain.empty() && memchr(plain.data(), 0, plain.size()) != nullptr) return ENC_E_FORMAT;
  // The length is passed because plain has no terminator.
  strPlain = CString((LPCSTR)plain.data(), (int)plain.size());
  OPENSSL_cleanse(plain.data(), plain.size());
  return ENC_OK;
}

int CEncryptEngine::DecryptMessage(LPCSTR szSeedText, LPCSTR szCipher, CString& strPlain) {
  CEncryptSeed seed;
  int rc = GenSeed(szSeedText, seed);
  return rc < 0 ? rc : DecryptMessage(seed, szCipher, strPlain);
}

int CEncryptEngine::EncryptData(const CEncryptSeed& seed, const void* pData, int nLen, BYTE** ppOut, int* pnOutLen) {
  if (!m_bInit) return ENC_E_NOTINIT;
  // Null data is accepted for a length of 0. A negative length has to be stopped here, before the
  // cast to size_t turns it into a huge one.
  if ((pData == nullptr && nLen > 0) || nLen < 0 || ppOut == nullptr || pnOutLen == nullptr) return ENC_E_ARG;
  std::vector<unsigned char> sealed;
  int rc = Seal(seed, (const unsigned char*)pData, (size_t)nLen, sealed);
  if (rc < 0) return rc;
  BYTE* p = Hand(sealed);
  if (p == nullptr) return ENC_E_CRYPTO;
  *ppOut = p;
  *pnOutLen = (int)sealed.size();
  return ENC_OK;
}

int CEncryptEngine::DecryptData(const CEncryptSeed& seed, const void* pData, int nLen, BYTE** ppOut, int* pnOutLen) {
  if (!m_bInit) return ENC_E_NOTINIT;
  if (pData == nullptr || nLen < 0 || ppOut == nullptr || pnOutLen == nullptr) return ENC_E_ARG;
  std::vector<unsigned char> plain;
  int rc = Open(seed, (const unsigned char*)pData, (size_t)nLen, plain);
  if (rc < 0) return rc;
  // The copy is taken before the vector is wiped; wiping leaves its size unchanged, so the size
  // can still be reported below.
  BYTE* p = Hand(plain);
  OPENSSL_cleanse(plain.data(), plain.size());
  if (p == nullptr) return ENC_E_CRYPTO;
  *ppOut = p;
  *pnOutLen = (int)plain.size();
  return ENC_OK;
}

// Takes the buffers of EncryptData and DecryptData; null is allowed, as for free.
void CEncryptEngine::FreeBuffer(BYTE* p) { free(p); }

// Unlike GenSeed, this takes an empty text too. For other texts it gives the same digits as the
// text form of the seed made from them.
int CEncryptEngine::HashMessage(LPCSTR szText, CString& strHash) {
  if (!m_bInit) return ENC_E_NOTINIT;
  if (szText == nullptr) return ENC_E_ARG;
  unsigned char d[32];
  if (!Sha256(szText, strlen(szText), d)) return ENC_E_CRYPTO;
  strHash = Hex(d, sizeof d).c_str();
  return ENC_OK;
}
