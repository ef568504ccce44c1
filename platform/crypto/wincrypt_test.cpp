/*
 * Drives the CryptoAPI calls with fixed inputs and compares the results, as hex text, with known
 * digests and cipher texts. Provider holds a context for the length of a test, while Digest and
 * DeriveAndEncrypt run whole create, use and destroy sequences on top of it. The remaining tests
 * step through the calls one by one, because what they check is state kept in a handle: when a
 * hash closes and where a key stream stands. Rc4 is also tested directly, without a provider.
 */
#include "platform/crypto/wincrypt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Rc4.h"
#include "platform/win32/lasterror.h"

namespace {

std::string Hex(const BYTE* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  // High nibble first, so the byte 0x5c becomes "5c".
  for (size_t i = 0; i < n; ++i) s += d[p[i] >> 4], s += d[p[i] & 15];
  return s;
}

// The inverse of Hex. Digits are read in pairs, and a lone last digit would be dropped.
std::string Bytes(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// If acquiring fails, the expectation is recorded but the test goes on with h at 0, and the
// destructor then has nothing to release.
struct Provider {
  HCRYPTPROV h = 0;
  explicit Provider(LPCSTR name = nullptr, DWORD type = PROV_RSA_FULL) {
    EXPECT_TRUE(CryptAcquireContext(&h, nullptr, name, type, CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET));
  }
  ~Provider() {
    if (h) CryptReleaseContext(h, 0);
  }
};

std::string Digest(HCRYPTPROV prov, ALG_ID alg, const std::string& text) {
  HCRYPTHASH hash = 0;
  EXPECT_TRUE(CryptCreateHash(prov, alg, 0, 0, &hash));
  EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()), 0));
  // Room for 64 bytes, more than the 32 of SHA-256, the longest digest requested here.
  BYTE value[64];
  DWORD size = 0, sizeLen = sizeof size;
  // The size is asked for first, which leaves the hash open, and is then compared with the length
  // that comes back with the value.
  EXPECT_TRUE(CryptGetHashParam(hash, HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &sizeLen, 0));
  DWORD len = sizeof value;
  EXPECT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &len, 0));
  EXPECT_EQ(len, size);
  CryptDestroyHash(hash);
  return Hex(value, len);
}

// Encrypts text under the key CryptDeriveKey makes from MD5(keyText) with the given flags.
std::string DeriveAndEncrypt(HCRYPTPROV prov, const std::string& keyText, DWORD flags, std::string text) {
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  EXPECT_TRUE(CryptCreateHash(prov, CALG_MD5, 0, 0, &hash));
  EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(keyText.data()), static_cast<DWORD>(keyText.size()), 0));
  EXPECT_TRUE(CryptDeriveKey(prov, CALG_RC4, hash, flags, &key)) << std::hex << GetLastError();
  DWORD len = static_cast<DWORD>(text.size());
  // The same count serves as data length and buffer size: RC4 output is as long as its input, so
  // no spare room is needed. Final is TRUE, although the key is destroyed straight afterwards.
  EXPECT_TRUE(CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(text.data()), &len, len));
  CryptDestroyKey(key);
  CryptDestroyHash(hash);
  return Hex(reinterpret_cast<const BYTE*>(text.data()), len);
}

}  // namespace

// The empty texts cover a digest finished without any data, since CryptHashData returns early for
// a length of zero. The 56-character SHA-1 text needs a second block once padding is added.
TEST(CryptoHash, KnownAnswers) {
  Provider prov;
  struct Case {
    ALG_ID alg;
    const char* text;
    const char* digest;
  } cases[] = {
      {CALG_MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {CALG_MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {CALG_MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {CALG_SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {CALG_SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {CALG_SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Digest(prov.h, c.alg, c.text), c.digest) << c.text;
  // SHA-256 belongs to the AES provider type only, as on Windows.
  HCRYPTHASH hash = 0;
  EXPECT_FALSE(CryptCreateHash(prov.h, CALG_SHA_256, 0, 0, &hash));
  EXPECT_EQ(GetLastError(), NTE_BAD_ALGID);
  Provider aes(nullptr, PROV_RSA_AES);
  EXPECT_EQ(Digest(aes.h, CALG_SHA_256, "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Feeds "abc" in two parts with a failed read between them. The final value must equal the digest
// of "abc" in one piece, which shows that the failed read changed nothing.
TEST(CryptoHash, StateAndBufferRules) {
  Provider prov;
  HCRYPTHASH hash = 0;
  ASSERT_TRUE(CryptCreateHash(prov.h, CALG_MD5, 0, 0, &hash));
  ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("ab"), 2, 0));
  BYTE small[8];
  DWORD len = sizeof small;
  EXPECT_FALSE(CryptGetHashParam(hash, HP_HASHVAL, small, &len, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  // The refused call still reports the size needed, replacing the 8 that was passed in.
  EXPECT_EQ(len, 16u);
  // Asking for the size did not finish the hash: more data may still come.
  ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("c"), 1, 0));
  BYTE value[16];
  len = sizeof value;
  ASSERT_TRUE(CryptGetHashParam(hash, HP_HASHVAL, value, &len, 0));
  EXPECT_EQ(Hex(value, len), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_FALSE(CryptHashData(hash, reinterpret_cast<const BYTE*>("d"), 1, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_HASH_STATE);
  EXPECT_TRUE(CryptDestroyHash(hash));
  // A destroyed handle is refused, not used.
  EXPECT_FALSE(CryptDestroyHash(hash));
  EXPECT_EQ(GetLastError(), NTE_BAD_HASH);
  // Using a destroyed handle must fail by lookup as well, not just destroying it a second time.
  EXPECT_FALSE(CryptHashData(hash, value, 1, 0));
}

TEST(CryptoRc4, Rfc6229Vectors) {
  struct Case {
    const char* key;
    const char* stream;  // key stream at offsets 0 and 16
  } cases[] = {
      {"0102030405", "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
      {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
  };
  for (const Case& c : cases) {
    std::string key = Bytes(c.key);
    // Encrypting zeros yields the key stream itself, because RC4 XORs its stream into the data.
    std::vector<uint8_t> data(32, 0);
    Rc4 rc4(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    rc4.Process(data.data(), 10);  // the stream continues across calls
    // 10 + 22 makes the 32 bytes compared, and the split falls inside the first 16-byte group, so
    // a restart between calls would show.
    rc4.Process(data.data() + 10, 22);
    EXPECT_EQ(Hex(data.data(), data.size()), c.stream) << c.key;
  }
}

TEST(CryptoRc4, DerivedKeysFollowTheRsaProviders) {
  // MD5("trade-key") = 975ca5a87e3b58282dc33e3bbb8752ba. The base provider's 40-bit key is its
  // first 5 bytes and 11 zero bytes of salt; 128 bits takes the whole digest; CRYPT_NO_SALT
  // leaves the 5 bytes alone.
  const std::string text("Attack at dawn\0", 15);
  // The text is 15 bytes with its closing zero byte, hence 30 hex digits in each result. The
  // explicit length in its constructor keeps that byte in.
  Provider base;
  Provider base2(MS_DEF_PROV);
  Provider enhanced(MS_ENHANCED_PROV);
  EXPECT_EQ(DeriveAndEncrypt(base.h, "trade-key", 0, text), "2601c5e3ba430470630be626641075");
  // Naming the base provider and asking for 40 bits must match the unnamed default with no length
  // given.
  EXPECT_EQ(DeriveAndEncrypt(base2.h, "trade-key", 40u << 16, text), "2601c5e3ba430470630be626641075");
  EXPECT_EQ(DeriveAndEncrypt(base.h, "trade-key", (40u << 16) | CRYPT_NO_SALT, text), "c8b44fe8fc089da60193ae7428d96f");
  EXPECT_EQ(DeriveAndEncrypt(enhanced.h, "trade-key", 0, text), "5745e3a948ffeff35b307893e3d1a0");
  EXPECT_EQ(DeriveAndEncrypt(enhanced.h, "trade-key", 128u << 16, text), "5745e3a948ffeff35b307893e3d1a0");
  // The base provider has no 128-bit RC4.
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  ASSERT_TRUE(CryptCreateHash(base.h, CALG_MD5, 0, 0, &hash));
  // The length is rejected before the digest is needed, so it does not matter that nothing was
  // hashed.
  EXPECT_FALSE(CryptDeriveKey(base.h, CALG_RC4, hash, 128u << 16, &key));
  EXPECT_EQ(GetLastError(), NTE_BAD_FLAGS);
  CryptDestroyHash(hash);
}

// Follows one key handle through several messages. The order of the calls matters, as each one
// starts where the previous one left the key stream.
TEST(CryptoRc4, FinalRestartsTheStreamAndDecryptInverts) {
  Provider prov;
  HCRYPTHASH hash = 0;
  HCRYPTKEY key = 0;
  ASSERT_TRUE(CryptCreateHash(prov.h, CALG_MD5, 0, 0, &hash));
  ASSERT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>("k"), 1, 0));
  ASSERT_TRUE(CryptDeriveKey(prov.h, CALG_RC4, hash, 0, &key));
  std::string a = "same message", b = a, c = a;
  DWORD n = static_cast<DWORD>(a.size());
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(a.data()), &n, n));
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(b.data()), &n, n));
  EXPECT_EQ(a, b);  // each final message starts at the beginning of the key stream
  // Without Final the stream runs on.
  std::string d = c;
  ASSERT_TRUE(CryptEncrypt(key, 0, FALSE, 0, reinterpret_cast<BYTE*>(c.data()), &n, n));
  // The preceding call consumed 12 bytes of stream without Final, so this message is encrypted
  // from offset 12 and must differ. Its own Final then rewinds the key, which the decryption below
  // relies on.
  ASSERT_TRUE(CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(d.data()), &n, n));
  EXPECT_EQ(c, a);
  EXPECT_NE(d, a);
  ASSERT_TRUE(CryptDecrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(a.data()), &n));
  EXPECT_EQ(a, "same message");
  // A buffer smaller than the data is refused.
  DWORD big = n;
  // The buffer is declared as 11 bytes for 12 bytes of data; the call is refused before the cipher
  // runs.
  EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, reinterpret_cast<BYTE*>(a.data()), &big, n - 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  CryptDestroyKey(key);
  CryptDestroyHash(hash);
}

TEST(CryptoProvider, RefusesWhatItDoesNotOffer) {
  HCRYPTPROV h = 0;
  EXPECT_FALSE(CryptAcquireContext(&h, nullptr, "No Such Provider", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  EXPECT_EQ(GetLastError(), NTE_KEYSET_NOT_DEF);
  EXPECT_FALSE(CryptAcquireContext(&h, nullptr, nullptr, 99, CRYPT_VERIFYCONTEXT));
  EXPECT_EQ(GetLastError(), NTE_BAD_PROV_TYPE);
  EXPECT_FALSE(CryptReleaseContext(0, 0));
  EXPECT_EQ(GetLastError(), NTE_BAD_UID);
  Provider prov;
  BYTE r1[16] = {}, r2[16] = {};
  EXPECT_TRUE(CryptGenRandom(prov.h, sizeof r1, r1));
  EXPECT_TRUE(CryptGenRandom(prov.h, sizeof r2, r2));
  // Both buffers start as zeros, so a call that reported success without writing would leave them
  // equal. Two real 16-byte draws match with a chance of 1 in 2^128.
  EXPECT_NE(Hex(r1, 16), Hex(r2, 16));
}
