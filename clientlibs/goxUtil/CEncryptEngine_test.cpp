/*
 * Checks the encryption engine and the URL encoder through their public calls. The tests on the
 * Engine fixture start with an initialised engine and a ready seed and cover round trips and
 * rejected messages. The two plain tests make what they need themselves, one of them in order to
 * see the engine before Init.
 */
#include "clientlibs/goxUtil/CEncryptEngine.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxUtil/CUrlEncoder.h"
#include "platform/win32/codepage.h"

namespace {

class Engine : public ::testing::Test {
 protected:
  // ASSERT is used so that a failure here keeps the test body from running with an unusable engine
  // or seed.
  void SetUp() override {
    ASSERT_EQ(engine.Init(), ENC_OK);
    ASSERT_EQ(engine.GenSeed("20261219-0930001F2E3D4C-5B6A-7988-A7B6-C5D4E3F20110", seed), ENC_OK);
  }
  CEncryptEngine engine;
  CEncryptSeed seed;
};

TEST_F(Engine, MessagesRoundTripAsOneLine) {
  // The empty text has no body to encrypt, the Chinese one brings double-byte characters, and the
  // 5000 characters would show any line folding in the base64.
  const CString texts[] = {"", "time=20261219-093000&pwd=secret", ACP("密碼 許功蓋"), CString('x', 5000)};
  for (const CString& plain : texts) {
    CString cipher, back;
    ASSERT_EQ(engine.EncryptMessage(seed, plain, cipher), ENC_OK);
    EXPECT_EQ(cipher.FindOneOf("\r\n"), -1);
    // For the empty text the search is for byte 1 instead, which base64 never contains.
    EXPECT_EQ(cipher.Find(plain.IsEmpty() ? "\x01" : plain.GetString()), -1) << "no plain text inside";
    ASSERT_EQ(engine.DecryptMessage(seed, cipher, back), ENC_OK);
    EXPECT_EQ(back, plain);
    CString again;
    engine.EncryptMessage(seed, plain, again);
    EXPECT_NE(again, cipher) << "a fresh nonce per message";
  }
  // A seed given as text, as a sign-on hash is used.
  CString cipher, back;
  // Both calls turn the same text into the same seed, so no seed object has to be shared.
  ASSERT_EQ(engine.EncryptMessage("3f1a", "abc", cipher), ENC_OK);
  ASSERT_EQ(engine.DecryptMessage("3f1a", cipher, back), ENC_OK);
  EXPECT_EQ(back, "abc");
}

TEST_F(Engine, ChangedOrForeignMessagesAreRejected) {
  CString cipher;
  ASSERT_EQ(engine.EncryptMessage(seed, "transfer 1000 to 123-456", cipher), ENC_OK);
  CEncryptSeed other;
  ASSERT_EQ(engine.GenSeed(20261219, 59, other), ENC_OK);
  // Kept through all the failing calls below and compared at the end, to show that a failure does
  // not write to the output.
  CString out = "unchanged";
  EXPECT_EQ(engine.DecryptMessage(other, cipher, out), ENC_E_AUTH);
  // Every byte of the message is covered: version, nonce, body and tag.
  BYTE* data = nullptr;
  int len = 0;
  ASSERT_EQ(engine.EncryptData(seed, "abcdef", 6, &data, &len), ENC_OK);
  ASSERT_EQ(len, 1 + 12 + 6 + 16);
  for (int i = 0; i < len; i++) {
    // A fresh copy each round, so exactly one byte differs from the valid message.
    std::string bad((const char*)data, len);
    bad[i] ^= 0x20;
    BYTE* plain = nullptr;
    int plainLen = -1;
    // Only a negative status is expected, not a certain one: a changed version byte gives
    // ENC_E_FORMAT, a change further on ENC_E_AUTH.
    EXPECT_LT(engine.DecryptData(seed, bad.data(), len, &plain, &plainLen), 0) << "byte " << i;
    EXPECT_EQ(plain, nullptr);
    EXPECT_EQ(plainLen, -1);
  }
  // The unchanged message still opens, so the refusals above came from the changed bytes.
  BYTE* plain = nullptr;
  int plainLen = 0;
  ASSERT_EQ(engine.DecryptData(seed, data, len, &plain, &plainLen), ENC_OK);
  EXPECT_EQ(std::string((const char*)plain, plainLen), "abcdef");
  EXPECT_EQ(plain[plainLen], 0);
  CEncryptEngine::FreeBuffer(plain);
  CEncryptEngine::FreeBuffer(data);

  // The first two fail in the base64 check, one for being empty and one for its 11 characters. The
  // last two decode to three bytes, far below the 29 a message needs.
  const LPCSTR forms[] = {"", "not base64!", "AAAA", "QUJD"};
  for (LPCSTR text : forms) EXPECT_EQ(engine.DecryptMessage(seed, text, out), ENC_E_FORMAT) << text;
  EXPECT_EQ(out, "unchanged");
}

TEST(EncryptEngineUse, RefusesWithoutInitOrSeed) {
  CEncryptEngine engine;
  CEncryptSeed seed;
  CString out;
  EXPECT_EQ(engine.GenSeed("key", seed), ENC_E_NOTINIT);
  EXPECT_EQ(engine.HashMessage("x", out), ENC_E_NOTINIT);
  ASSERT_EQ(engine.Init(), ENC_OK);
  // The refused call leaves the seed empty, which the next check relies on.
  EXPECT_EQ(engine.GenSeed("", seed), ENC_E_ARG);
  EXPECT_EQ(engine.EncryptMessage(seed, "x", out), ENC_E_ARG) << "an empty seed";
  ASSERT_EQ(engine.HashMessage("abc", out), ENC_OK);
  // The published SHA-256 test value for "abc".
  EXPECT_EQ(out, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The double-byte case expects both bytes to be escaped, the second one being a backslash in
// ASCII.
TEST(UrlEncoder, EncodesEveryReservedByteAndDecodesBack) {
  const struct {
    LPCSTR plain, encoded;
  } cases[] = {
      {"", ""},
      {"aZ09-._~", "aZ09-._~"},
      {"a b&c=d/e+f%", "a%20b%26c%3Dd%2Fe%2Bf%25"},
      {"\xA5\x5C", "%A5%5C"},
  };
  for (const auto& c : cases) {
    char* e = CUrlEncoder::Encode(c.plain);
    EXPECT_STREQ(e, c.encoded);
    char* d = CUrlEncoder::Decode(e);
    EXPECT_STREQ(d, c.plain);
    CUrlEncoder::Free(e);
    CUrlEncoder::Free(d);
  }
  // Incomplete or invalid escapes are expected back literally, and so is "%00", since a zero byte
  // would end the returned string early.
  const struct {
    LPCSTR in, out;
  } decodes[] = {{"a+b", "a b"}, {"100%", "100%"}, {"%zz%4", "%zz%4"}, {"%41%62", "Ab"}, {"x%00y", "x%00y"}};
  for (const auto& c : decodes) {
    char* d = CUrlEncoder::Decode(c.in);
    EXPECT_STREQ(d, c.out) << c.in;
    CUrlEncoder::Free(d);
  }
  EXPECT_EQ(CUrlEncoder::Encode(nullptr), nullptr);
}

}  // namespace
