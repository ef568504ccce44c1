// CryptoAPI over OpenSSL's digests and our RC4. Provider contexts carry only what the RSA
// providers differ in for the program's calls: the default and largest RC4 key length.
#include "platform/crypto/wincrypt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <strings.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "platform/crypto/Rc4.h"
#include "platform/win32/lasterror.h"

namespace {

// Each live object carries one of these tags, so a handle of one sort is refused where another is
// expected, for example a hash handle passed to CryptDestroyKey.
enum class Kind : uint8_t { Prov, Hash, Key };

// Common base of what the handles point to. Unregister deletes through an Object pointer, so the
// destructor has to stay virtual; without that the digest context would leak and the key bytes
// would not be wiped.
struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
};

// The type is kept as well as the key lengths because CryptCreateHash consults it: SHA-256 is
// granted to PROV_RSA_AES contexts and refused to the others.
struct Prov : Object {
  Prov() : Object(Kind::Prov) {}
  DWORD type = PROV_RSA_FULL;
  DWORD defaultBits = 40;  // RC4 key length when CryptDeriveKey gives none
  DWORD maxBits = 56;
};

// A running digest that turns into a stored value. The context may still be null when
// CryptCreateHash gives up early; EVP_MD_CTX_free accepts null, so the destructor copes with a
// half-built object.
struct Hash : Object {
  Hash() : Object(Kind::Hash) {}
  ~Hash() override {
    EVP_MD_CTX_free(ctx);
    OPENSSL_cleanse(value, sizeof value);
  }
  ALG_ID alg = 0;
  EVP_MD_CTX* ctx = nullptr;
  bool finished = false;
  unsigned char value[EVP_MAX_MD_SIZE] = {};
  unsigned int size = 0;

  // Closes the digest once and keeps the result in value. An OpenSSL context cannot be finalised
  // twice, so later calls return at the flag and callers read the stored bytes again. This lets
  // CryptGetHashParam and CryptDeriveKey both use one hash, in either order.
  bool Finish() {
    if (finished) return true;
    if (EVP_DigestFinal_ex(ctx, value, &size) != 1) return false;
    finished = true;
    return true;
  }
};

struct Key : Object {
  Key() : Object(Kind::Key) {}
  ~Key() override { OPENSSL_cleanse(material, sizeof material); }
  ALG_ID alg = CALG_RC4;
  DWORD bits = 40;
  // Sixteen bytes are enough because CryptDeriveKey caps the key at 128 bits and the salt fills no
  // further than byte 16.
  uint8_t material[16] = {};  // the RC4 key: the key bytes, then the salt bytes
  size_t materialLength = 0;
  size_t saltLength = 0;
  Rc4 rc4;
  // The scheduled state of the material, so that starting a message afresh is a copy rather
  // than a new key schedule; it goes (wiped) with the key.
  Rc4 initial;

  // Must run after material and materialLength are final, since both cipher states come from them.
  // Changing the material later has no effect until this is called again.
  void Schedule() {
    initial.SetKey(material, materialLength);
    rc4 = initial;
  }
  void Rekey() { rc4 = initial; }
};

// Handles are checked against the live set, so a stale or foreign handle fails the way the
// providers fail it instead of touching freed memory.
std::mutex g_lock;
// The set is created on first use and is not destroyed at exit, so handles released by static
// destructors still find it. Callers must hold g_lock while they touch it.
std::unordered_set<const Object*>& Live() {
  static auto* set = new std::unordered_set<const Object*>();
  return *set;
}

ULONG_PTR Register(Object* o) {
  std::lock_guard<std::mutex> g(g_lock);
  Live().insert(o);
  return reinterpret_cast<ULONG_PTR>(o);
}

// Turns a handle into a typed object, or null if it is zero, unknown or of another kind. The lock
// covers the lookup and not the later use of the pointer, so the handle must not be destroyed by
// another thread meanwhile.
template <class T>
T* Find(ULONG_PTR h, Kind kind) {
  auto* o = reinterpret_cast<Object*>(h);
  if (o == nullptr) return nullptr;
  std::lock_guard<std::mutex> g(g_lock);
  // Membership is tested first: the kind may be read only once the address is known to belong to a
  // live object.
  if (Live().count(o) == 0 || o->kind != kind) return nullptr;
  return static_cast<T*>(o);
}

// Takes the handle out of the set under the lock and deletes the object after releasing it. If two
// threads destroy the same handle, one erases it and the other gets false, so the object is
// deleted once.
bool Unregister(ULONG_PTR h, Kind kind) {
  auto* o = reinterpret_cast<Object*>(h);
  {
    std::lock_guard<std::mutex> g(g_lock);
    auto it = Live().find(o);
    if (o == nullptr || it == Live().end() || o->kind != kind) return false;
    Live().erase(it);
  }
  delete o;
  return true;
}

// Sets the error and yields FALSE in one expression, so each failing check can be a single return
// statement.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

// A null or empty provider name picks the default of the given type. The context is owned by the
// unique_ptr until registration, so the refusals on the way free it and leave the caller's handle
// variable untouched.
BOOL CryptAcquireContextA(HCRYPTPROV* phProv, LPCSTR szContainer, LPCSTR szProvider, DWORD dwProvType,
                          DWORD dwFlags) {
  (void)szContainer;
  if (phProv == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD known = CRYPT_VERIFYCONTEXT | CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET | CRYPT_MACHINE_KEYSET | CRYPT_SILENT;
  if (dwFlags & ~known) return Fail(NTE_BAD_FLAGS);
  auto p = std::make_unique<Prov>();
  p->type = dwProvType;
  if (dwProvType == PROV_RSA_FULL) {
    if (szProvider == nullptr || *szProvider == 0 || SameName(szProvider, MS_DEF_PROV)) {
      p->defaultBits = 40;
      p->maxBits = 56;
    } else if (SameName(szProvider, MS_ENHANCED_PROV) || SameName(szProvider, MS_STRONG_PROV)) {
      p->defaultBits = 128;
      p->maxBits = 128;
    } else {
      return Fail(NTE_KEYSET_NOT_DEF);
    }
  } else if (dwProvType == PROV_RSA_AES) {
    if (szProvider != nullptr && *szProvider != 0 && !SameName(szProvider, MS_ENH_RSA_AES_PROV) &&
        !SameName(szProvider, "Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)")) {
      return Fail(NTE_KEYSET_NOT_DEF);
    }
    p->defaultBits = 128;
    p->maxBits = 128;
  } else {
    // Just the two RSA types above are served; PROV_RSA_SIG ends here too.
    return Fail(NTE_BAD_PROV_TYPE);
  }
  // No key containers are kept: there is never one to delete.
  if (dwFlags & CRYPT_DELETEKEYSET) return Fail(NTE_BAD_KEYSET);
  *phProv = Register(p.release());
  return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV hProv, DWORD dwFlags) {
  if (!Unregister(hProv, Kind::Prov)) return Fail(NTE_BAD_UID);
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);  // released all the same, as the providers do
  return TRUE;
}

BOOL CryptGenRandom(HCRYPTPROV hProv, DWORD dwLen, BYTE* pbBuffer) {
  if (Find<Prov>(hProv, Kind::Prov) == nullptr) return Fail(NTE_BAD_UID);
  // A request for zero bytes succeeds before the buffer is looked at, so a null buffer is accepted
  // with it.
  if (dwLen == 0) return TRUE;
  if (pbBuffer == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (RAND_bytes(pbBuffer, static_cast<int>(dwLen)) != 1) return Fail(NTE_FAIL);
  return TRUE;
}

// The new handle is stored as the last step, after the digest has been set up. On any earlier
// failure *phHash keeps its old value and the unique_ptr frees the partly built hash.
BOOL CryptCreateHash(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTKEY hKey, DWORD dwFlags, HCRYPTHASH* phHash) {
  Prov* p = Find<Prov>(hProv, Kind::Prov);
  if (p == nullptr) return Fail(NTE_BAD_UID);
  if (phHash == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  if (hKey != 0) return Fail(NTE_BAD_KEY);  // keyed hashes (MAC, HMAC) are not offered
  const EVP_MD* md = nullptr;
  switch (Algid) {
    case CALG_MD5: md = EVP_md5(); break;
    case CALG_SHA1: md = EVP_sha1(); break;
    case CALG_SHA_256:
      if (p->type != PROV_RSA_AES) return Fail(NTE_BAD_ALGID);
      md = EVP_sha256();
      break;
    default: return Fail(NTE_BAD_ALGID);
  }
  auto h = std::make_unique<Hash>();
  h->alg = Algid;
  h->ctx = EVP_MD_CTX_new();
  if (h->ctx == nullptr) return Fail(NTE_NO_MEMORY);
  if (EVP_DigestInit_ex(h->ctx, md, nullptr) != 1) return Fail(NTE_FAIL);
  *phHash = Register(h.release());
  return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hHash, const BYTE* pbData, DWORD dwDataLen, DWORD dwFlags) {
  Hash* h = Find<Hash>(hHash, Kind::Hash);
  if (h == nullptr) return Fail(NTE_BAD_HASH);
  if (dwFlags & ~1u) return Fail(NTE_BAD_FLAGS);  // CRYPT_USERDATA (1) is the only flag
  // This comes before the empty-input shortcut, so even a zero-length call is refused once the
  // digest has been read or used for a key.
  if (h->finished) return Fail(NTE_BAD_HASH_STATE);
  if (dwDataLen == 0) return TRUE;
  if (pbData == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (EVP_DigestUpdate(h->ctx, pbData, dwDataLen) != 1) return Fail(NTE_FAIL);
  return TRUE;
}

// The size protocol shared by the parameter getters. For a 4-byte value, a null buffer returns
// TRUE with the length set to 4, a 2-byte buffer returns FALSE with ERROR_MORE_DATA and the length
// set to 4, and a larger buffer gets the 4 bytes and the length lowered to 4.
static BOOL PutParam(const void* value, DWORD size, BYTE* pbData, DWORD* pdwDataLen) {
  if (pbData == nullptr) {
    *pdwDataLen = size;
    return TRUE;
  }
  if (*pdwDataLen < size) {
    *pdwDataLen = size;
    return Fail(ERROR_MORE_DATA);
  }
  memcpy(pbData, value, size);
  *pdwDataLen = size;
  return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hHash, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  Hash* h = Find<Hash>(hHash, Kind::Hash);
  if (h == nullptr) return Fail(NTE_BAD_HASH);
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  // Taken from the algorithm rather than from the hash's size field, which stays 0 until Finish
  // has run: 16 for MD5, 20 for SHA-1, 32 for SHA-256.
  const DWORD size = static_cast<DWORD>(EVP_MD_CTX_get_size(h->ctx));
  switch (dwParam) {
    case HP_ALGID: {
      DWORD alg = h->alg;
      return PutParam(&alg, sizeof alg, pbData, pdwDataLen);
    }
    case HP_HASHSIZE: return PutParam(&size, sizeof size, pbData, pdwDataLen);
    case HP_HASHVAL:
      // Asking for the size alone does not finish the hash; handing out the value does.
      if (pbData == nullptr) {
        *pdwDataLen = size;
        return TRUE;
      }
      if (*pdwDataLen < size) {
        *pdwDataLen = size;
        return Fail(ERROR_MORE_DATA);
      }
      // Reached once the buffer is known to be large enough. A too-small buffer has returned above
      // with the hash still open, so the caller may go on adding data.
      if (!h->Finish()) return Fail(NTE_FAIL);
      return PutParam(h->value, h->size, pbData, pdwDataLen);
    default: return Fail(NTE_BAD_TYPE);
  }
}

BOOL CryptDestroyHash(HCRYPTHASH hHash) {
  if (!Unregister(hHash, Kind::Hash)) return Fail(NTE_BAD_HASH);
  return TRUE;
}

// Takes the leading digest bytes as the key. This finishes the base hash, so no more data can be
// added to it, but further keys can still be derived from the same digest. The flags are checked
// before that, so a refused length leaves the hash open.
BOOL CryptDeriveKey(HCRYPTPROV hProv, ALG_ID Algid, HCRYPTHASH hBaseData, DWORD dwFlags, HCRYPTKEY* phKey) {
  Prov* p = Find<Prov>(hProv, Kind::Prov);
  if (p == nullptr) return Fail(NTE_BAD_UID);
  Hash* h = Find<Hash>(hBaseData, Kind::Hash);
  if (h == nullptr) return Fail(NTE_BAD_HASH);
  if (phKey == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (Algid != CALG_RC4) return Fail(NTE_BAD_ALGID);
  const DWORD low = dwFlags & 0xFFFFu;
  if (low & ~(CRYPT_EXPORTABLE | CRYPT_NO_SALT)) return Fail(NTE_BAD_FLAGS);
  // The length travels in the upper half: 128 << 16 gives bits = 128 and low = 0, while plain
  // CRYPT_NO_SALT gives bits = 0 and so the provider's default.
  DWORD bits = dwFlags >> 16;
  if (bits == 0) bits = p->defaultBits;
  // Whole bytes from 40 bits up to the provider's limit. A base context accepts 40, 48 and 56; 128
  // is refused there. The limit also keeps the copy below within the 16 bytes of material.
  if (bits < 40 || bits > p->maxBits || bits % 8 != 0) return Fail(NTE_BAD_FLAGS);
  if (!h->Finish()) return Fail(NTE_FAIL);
  const size_t keyBytes = bits / 8;
  if (h->size < keyBytes) return Fail(NTE_BAD_LEN);
  auto k = std::make_unique<Key>();
  k->bits = bits;
  memcpy(k->material, h->value, keyBytes);
  // The RSA providers fill a short RC4 key up to 128 bits with zero salt bytes.
  k->saltLength = (low & CRYPT_NO_SALT) ? 0 : 16 - keyBytes;
  // At 56 bits this is 7 key bytes plus 9 salt bytes, 16 in all; with CRYPT_NO_SALT it stays 7. At
  // 128 bits the salt is empty either way. The salt bytes are already zero from the member
  // initialiser.
  k->materialLength = keyBytes + k->saltLength;
  k->Schedule();
  *phKey = Register(k.release());
  return TRUE;
}

BOOL CryptGetKeyParam(HCRYPTKEY hKey, DWORD dwParam, BYTE* pbData, DWORD* pdwDataLen, DWORD dwFlags) {
  Key* k = Find<Key>(hKey, Kind::Key);
  if (k == nullptr) return Fail(NTE_BAD_KEY);
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  switch (dwParam) {
    case KP_ALGID: {
      DWORD alg = k->alg;
      return PutParam(&alg, sizeof alg, pbData, pdwDataLen);
    }
    case KP_KEYLEN: return PutParam(&k->bits, sizeof k->bits, pbData, pdwDataLen);
    // The salt sits directly behind the key bytes. It has length 0 for a 128-bit key or one
    // derived with CRYPT_NO_SALT, and the call then succeeds with a length of 0.
    case KP_SALT: return PutParam(k->material + k->bits / 8, static_cast<DWORD>(k->saltLength), pbData, pdwDataLen);
    default: return Fail(NTE_BAD_TYPE);
  }
}

// Shared body of CryptEncrypt and CryptDecrypt. RC4 applies the same transformation both ways, so
// the direction matters only for when the optional hash sees the buffer. All handles and flags are
// checked before any data is changed.
static BOOL Crypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen,
                  bool encrypt) {
  Key* k = Find<Key>(hKey, Kind::Key);
  if (k == nullptr) return Fail(NTE_BAD_KEY);
  if (pdwDataLen == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags != 0) return Fail(NTE_BAD_FLAGS);
  Hash* h = nullptr;
  if (hHash != 0) {
    h = Find<Hash>(hHash, Kind::Hash);
    if (h == nullptr) return Fail(NTE_BAD_HASH);
    if (h->finished) return Fail(NTE_BAD_HASH_STATE);
  }
  // The length is left as it is, and the key stream neither advances nor restarts, even when Final
  // is set.
  if (pbData == nullptr) return TRUE;  // a stream cipher: the output is as long as the input
  // The cipher overwrites the buffer in place, so the plain text has to be hashed before it when
  // encrypting and after it when decrypting. A failure here returns before the key stream has
  // moved.
  if (encrypt && h != nullptr && *pdwDataLen > 0 && EVP_DigestUpdate(h->ctx, pbData, *pdwDataLen) != 1)
    return Fail(NTE_FAIL);
  k->rc4.Process(pbData, *pdwDataLen);
  if (!encrypt && h != nullptr && *pdwDataLen > 0 && EVP_DigestUpdate(h->ctx, pbData, *pdwDataLen) != 1)
    return Fail(NTE_FAIL);
  // After the final piece the key starts its stream afresh, ready for the next message.
  if (Final) k->Rekey();
  return TRUE;
}

BOOL CryptEncrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen,
                  DWORD dwBufLen) {
  // Both pointers are tested because this runs ahead of the checks in Crypt; a size query or a
  // null length pointer passes through to be handled there.
  if (pbData != nullptr && pdwDataLen != nullptr && dwBufLen < *pdwDataLen) return Fail(ERROR_MORE_DATA);
  return Crypt(hKey, hHash, Final, dwFlags, pbData, pdwDataLen, true);
}

BOOL CryptDecrypt(HCRYPTKEY hKey, HCRYPTHASH hHash, BOOL Final, DWORD dwFlags, BYTE* pbData, DWORD* pdwDataLen) {
  return Crypt(hKey, hHash, Final, dwFlags, pbData, pdwDataLen, false);
}

BOOL CryptDestroyKey(HCRYPTKEY hKey) {
  if (!Unregister(hKey, Kind::Key)) return Fail(NTE_BAD_KEY);
  return TRUE;
}
