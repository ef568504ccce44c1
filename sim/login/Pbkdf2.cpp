// The rounds run on SHA-256 states keyed once with the inner and outer pads, each round two
// bare compressions (Sha256HmacRounds): OpenSSL's own PKCS5_PBKDF2_HMAC goes through its EVP
// layer every round (a context copy, a provider call, a clear and a free each), three times the
// work for the same bytes. A round's message is always one 32-byte digest after a keyed block,
// so its last block (the digest, the padding and the length) is known but for the digest and
// each round is the compression of that block alone; the padding and length bookkeeping of
// SHA256_Final would otherwise cost as much again. The first round, over the salt, goes through
// OpenSSL's SHA256_Update and SHA256_Final. The low-level SHA-256 calls are deprecated in
// OpenSSL 3 in favour of EVP, which is exactly the cost avoided here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "sim/login/Pbkdf2.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <cstring>

#include "sim/login/Sha256.h"

namespace sim {

namespace {

// A digest's bytes as the eight big-endian words they are.
void GetWords(const unsigned char* in, uint32_t* w) {
  for (int i = 0; i < 8; ++i)
    w[i] = static_cast<uint32_t>(in[4 * i]) << 24 | static_cast<uint32_t>(in[4 * i + 1]) << 16 |
           static_cast<uint32_t>(in[4 * i + 2]) << 8 | static_cast<uint32_t>(in[4 * i + 3]);
}

void PutWords(const uint32_t* w, unsigned char* out) {
  for (int i = 0; i < 8; ++i) {
    out[4 * i] = static_cast<unsigned char>(w[i] >> 24);
    out[4 * i + 1] = static_cast<unsigned char>(w[i] >> 16);
    out[4 * i + 2] = static_cast<unsigned char>(w[i] >> 8);
    out[4 * i + 3] = static_cast<unsigned char>(w[i]);
  }
}

}  // namespace

bool Pbkdf2HmacSha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen, int iterations,
                      unsigned char* out, size_t outLen, Sha256Engine engine) {
  if (iterations < 1 || outLen == 0 || outLen > (size_t{SHA256_DIGEST_LENGTH} << 20) || (!password && passwordLen) ||
      (!salt && saltLen))
    return false;
  unsigned char key[SHA256_CBLOCK] = {};
  if (passwordLen > SHA256_CBLOCK) SHA256(static_cast<const unsigned char*>(password), passwordLen, key);
  else if (passwordLen > 0) std::memcpy(key, password, passwordLen);
  unsigned char pad[SHA256_CBLOCK];
  SHA256_CTX inner, outer, c;
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = static_cast<unsigned char>(key[i] ^ 0x36);
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad, sizeof pad);
  for (size_t i = 0; i < sizeof pad; ++i) pad[i] = static_cast<unsigned char>(key[i] ^ 0x5c);
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad, sizeof pad);
  uint32_t innerWords[8], outerWords[8], uw[8], tw[8];
  for (int i = 0; i < 8; ++i) {
    innerWords[i] = inner.h[i];  // the states after the one keyed block
    outerWords[i] = outer.h[i];
  }
  unsigned char u[SHA256_DIGEST_LENGTH], t[SHA256_DIGEST_LENGTH];
  for (size_t block = 1, done = 0; done < outLen; ++block) {
    const unsigned char index[4] = {static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
                                    static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
    c = inner;
    if (saltLen > 0) SHA256_Update(&c, salt, saltLen);
    SHA256_Update(&c, index, sizeof index);
    SHA256_Final(u, &c);
    c = outer;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    GetWords(u, uw);
    std::memcpy(tw, uw, sizeof tw);
    Sha256HmacRounds(engine, innerWords, outerWords, uw, tw, iterations - 1);
    PutWords(tw, t);
    const size_t n = outLen - done < sizeof t ? outLen - done : sizeof t;
    std::memcpy(out + done, t, n);
    done += n;
  }
  // The keyed states and the last rounds are the password's stand-ins: none stays in memory.
  OPENSSL_cleanse(key, sizeof key);
  OPENSSL_cleanse(pad, sizeof pad);
  OPENSSL_cleanse(&inner, sizeof inner);
  OPENSSL_cleanse(&outer, sizeof outer);
  OPENSSL_cleanse(&c, sizeof c);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(t, sizeof t);
  OPENSSL_cleanse(innerWords, sizeof innerWords);
  OPENSSL_cleanse(outerWords, sizeof outerWords);
  OPENSSL_cleanse(uw, sizeof uw);
  OPENSSL_cleanse(tw, sizeof tw);
  return true;
}

std::string HexText(const void* bytes, size_t n) {
  static const char* d = "0123456789abcdef";
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out += d[p[i] >> 4];
    out += d[p[i] & 15];
  }
  return out;
}

}  // namespace sim
