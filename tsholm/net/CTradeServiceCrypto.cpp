#include "tsholm/net/CTradeServiceCrypto.h"

#include <algorithm>

#include "platform/windows.h"
#include "tsholm/net/TextUtils.h"

namespace {

// RC4 with the 40-bit key length: the base provider pads the 5 digest bytes with 11 zero bytes
// of salt, which is what the server side derives as well.
constexpr DWORD kRc4KeyFlags = 40u << 16;

DWORD LastErrorOr(DWORD fallback) {
  DWORD e = GetLastError();
  return e ? e : fallback;
}

}  // namespace

CTradeServiceCrypto::~CTradeServiceCrypto() { ReleaseProvider(); }

DWORD CTradeServiceCrypto::Acquire() {
  std::lock_guard<std::mutex> guard(lock_);
  if (provider_) return 0;
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET))
    return LastErrorOr(NTE_FAIL);
  provider_ = provider;
  return 0;
}

void CTradeServiceCrypto::DropKeptKeys() const {
  for (auto& entry : keys_) CryptDestroyKey(entry.second);
  keys_.clear();
}

DWORD CTradeServiceCrypto::KeptKey(std::string_view key, HCRYPTKEY* out) const {
  std::string name(key);
  auto it = keys_.find(name);
  if (it != keys_.end()) {
    *out = it->second;
    return 0;
  }
  if (DWORD e = MakeKey(key, out)) return e;
  if (keys_.size() >= 64) DropKeptKeys();  // keys change with the date: a small bound is enough
  keys_.emplace(std::move(name), *out);
  return 0;
}

void CTradeServiceCrypto::ReleaseProvider() {
  {
    std::lock_guard<std::mutex> keys(keysLock_);
    DropKeptKeys();
  }
  std::lock_guard<std::mutex> guard(lock_);
  if (provider_) CryptReleaseContext(provider_, 0);
  provider_ = 0;
}

DWORD CTradeServiceCrypto::MakeKey(std::string_view key, HCRYPTKEY* out) const {
  *out = 0;
  if (!provider_) return NTE_BAD_UID;
  if (key.empty()) return NTE_BAD_DATA;
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(provider_, CALG_MD5, 0, 0, &hash)) return LastErrorOr(NTE_FAIL);
  DWORD result = 0;
  if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(key.data()), static_cast<DWORD>(key.size()), 0) ||
      !CryptDeriveKey(provider_, CALG_RC4, hash, kRc4KeyFlags, out)) {
    result = LastErrorOr(NTE_FAIL);
    *out = 0;
  }
  CryptDestroyHash(hash);
  return result;
}

DWORD CTradeServiceCrypto::EncryptBytes(std::string_view key, std::string_view text, std::vector<BYTE>* out) const {
  out->clear();
  if (text.empty()) return NTE_BAD_DATA;
  std::lock_guard<std::mutex> keys(keysLock_);
  HCRYPTKEY hKey;
  if (DWORD e = KeptKey(key, &hKey)) return e;
  out->assign(text.begin(), text.end());
  out->push_back(0);
  DWORD length = static_cast<DWORD>(out->size());
  DWORD result = 0;
  if (!CryptEncrypt(hKey, 0, TRUE, 0, out->data(), &length, length) || length != out->size()) {
    result = LastErrorOr(NTE_FAIL);
    out->clear();
  }
  return result;
}

DWORD CTradeServiceCrypto::EncryptToBase64(std::string_view key, std::string_view text, std::string* out) const {
  out->clear();
  std::vector<BYTE> bytes;
  if (DWORD e = EncryptBytes(key, text, &bytes)) return e;
  *out = Base64EncodeBytes(bytes.data(), bytes.size());
  return 0;
}

DWORD CTradeServiceCrypto::DecryptBytes(std::string_view key, BYTE* bytes, int length, std::string* out) const {
  out->clear();
  if (!bytes || length <= 0) return NTE_BAD_DATA;
  std::lock_guard<std::mutex> keys(keysLock_);
  HCRYPTKEY hKey;
  if (DWORD e = KeptKey(key, &hKey)) return e;
  DWORD n = static_cast<DWORD>(length);
  DWORD result = 0;
  if (!CryptDecrypt(hKey, 0, TRUE, 0, bytes, &n)) {
    result = LastErrorOr(NTE_FAIL);
  } else {
    const BYTE* end = std::find(bytes, bytes + n, 0);
    out->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
  }
  return result;
}

DWORD CTradeServiceCrypto::Sha1Base64(std::string_view text, std::string* out) const {
  out->clear();
  if (!provider_) return NTE_BAD_UID;
  if (text.empty()) return NTE_BAD_DATA;
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(provider_, CALG_SHA1, 0, 0, &hash)) return LastErrorOr(NTE_FAIL);
  BYTE digest[20];
  DWORD size = sizeof digest;
  DWORD result = 0;
  if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0) ||
      !CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0) || size != sizeof digest) {
    result = LastErrorOr(NTE_FAIL);
  } else {
    *out = Base64EncodeBytes(digest, size);
  }
  CryptDestroyHash(hash);
  return result;
}

DWORD CTradeServiceCrypto::DeriveKeyText(std::string_view key, std::string* out) const {
  out->clear();
  std::string name(key);
  {
    std::lock_guard<std::mutex> guard(derivedLock_);
    auto it = derived_.find(name);
    if (it != derived_.end()) {
      *out = it->second;
      return 0;
    }
  }
  std::string a;
  if (DWORD e = EncryptToBase64(key, key, &a)) return e;
  std::reverse(a.begin(), a.end());
  std::string b;
  if (DWORD e = EncryptToBase64(key, a, &b)) return e;
  std::reverse(b.begin(), b.end());
  int start = (static_cast<int>(b.size()) - 16) / 2;
  if (start < 0) start = 0;
  *out = b.substr(static_cast<size_t>(start), 16);
  std::lock_guard<std::mutex> guard(derivedLock_);
  if (derived_.size() >= 256) derived_.clear();  // keys change with the date: a small bound is enough
  derived_.emplace(std::move(name), *out);
  return 0;
}
