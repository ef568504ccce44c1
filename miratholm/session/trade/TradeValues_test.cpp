// Trade values: local texts through the per-user protected storage, the POST body of method M1,
// the sign-on triple.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "clientlibs/goxUtil/CEncryptEngine.h"
#include "miratholm/session/StoredValue.h"
#include "miratholm/session/trade/TradeValues.h"

namespace {

TEST(TradeValues, LocalTextsAreKeptProtectedForTheUser) {
  CString cipher = "untouched";
  EXPECT_FALSE(EncryptLocalText("", cipher));
  EXPECT_STREQ(cipher, "untouched");
  ASSERT_TRUE(EncryptLocalText("B01-D0001:demo1234", cipher));
  EXPECT_EQ(std::string(cipher).find("demo1234"), std::string::npos);
  EXPECT_NE(std::string(cipher), EncodeBase64("B01-D0001:demo1234")) << "not a mere Base64 of the text";
  CString plain;
  ASSERT_TRUE(DecryptLocalText(cipher, plain));
  EXPECT_STREQ(plain, "B01-D0001:demo1234");
  // A text that is no protected form of this user is refused, never taken as it is.
  for (const char* bad : {"", "B01-D0001:demo1234", "QjAxLUQwMDAx"}) {
    CString out = "kept";
    EXPECT_FALSE(DecryptLocalText(bad, out)) << bad;
    EXPECT_STREQ(out, "kept");
  }
  ASSERT_TRUE(EncryptWithServiceKey("x", cipher));
  ASSERT_TRUE(DecryptWithServiceKey(cipher, plain));
  EXPECT_STREQ(plain, "x");
}

TEST(TradeValues, StampsAndBodyKeyNumbers) {
  EXPECT_STREQ(FormatServerStamp(90501, 20261230), "20261230-090501");
  EXPECT_STREQ(FormatServerStamp(235959, 20260101), "20260101-235959");
  // A field's stamp takes the quote server's time of day, the machine's only without one.
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 30;
  local.tm_hour = 9;
  local.tm_min = 7;
  local.tm_sec = 3;
  const struct { int server; const char* stamp; } stamps[] = {
      {93015, "20261230-093015"}, {0, "20261230-000000"}, {-1, "20261230-090703"}};
  for (const auto& c : stamps) EXPECT_STREQ(FieldStamp(c.server, local), c.stamp) << c.server;
  const struct { int minute, second, n; } keys[] = {{59, 59, 118}, {0, 0, 0}, {30, 5, 35}};
  for (const auto& k : keys) {
    int date = 0, n = -1;
    PostBodyKeyNumbers(2026, 12, 30, k.minute, k.second, &date, &n);
    EXPECT_EQ(date, 20261230);
    EXPECT_EQ(n, k.n);
  }
}

TEST(TradeValues, APostBodyGoesEncipheredUnderTwoHeaderLines) {
  CString headers = "X-Id: 1\r\n";
  std::string cipher;
  const std::string body = "UID=A123&Market=US,CN&Purpose=SUES";
  ASSERT_TRUE(EncryptPostBodyAt(body, 20261230, 118, headers, &cipher));
  EXPECT_STREQ(headers, "X-Id: 1\r\nX-Zoph-EncMethod: M1\r\nX-Zoph-EncKey: 20261230-118\r\n");
  EXPECT_NE(cipher, body);
  // The brokerage reads it back under the same two numbers.
  CEncryptEngine engine;
  CEncryptSeed seed;
  ASSERT_GE(engine.Init(), 0);
  ASSERT_GE(engine.GenSeed(20261230, 118, seed), 0);
  BYTE* out = nullptr;
  int length = 0;
  ASSERT_GE(engine.DecryptData(seed, cipher.data(), static_cast<int>(cipher.size()), &out, &length), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), static_cast<size_t>(length)), body);
  CEncryptEngine::FreeBuffer(out);
}

TEST(TradeValues, TheSignHashNamesKeyTextsAndStamp) {
  CString a, b, c;
  ASSERT_TRUE(MakeSignHash("K", "u", "v", "202612300905", a));
  ASSERT_TRUE(MakeSignHash("K", "u", "v", "202612300905", b));
  ASSERT_TRUE(MakeSignHash("K", "u", "v", "202612300906", c));
  EXPECT_STREQ(a, b);
  EXPECT_STRNE(a, c);
  EXPECT_FALSE(MakeSignHash("", "u", "v", "202612300905", a)) << "no sign key, no hash";
  CString stamp, hash, cipher;
  ASSERT_TRUE(SignAndEncrypt("K", "u", "v", "secret", stamp, hash, cipher));
  EXPECT_EQ(stamp.GetLength(), 12);
  EXPECT_FALSE(cipher.IsEmpty());
  EXPECT_EQ(std::string(cipher).find("secret"), std::string::npos);
}

}  // namespace
