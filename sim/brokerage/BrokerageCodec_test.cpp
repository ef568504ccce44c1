#include "sim/brokerage/BrokerageCodec.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// Known answers computed apart from this code (from the algorithm, over the shared TSKeys.ini).
class Codec : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(keys.Load(BrokerageKeys::Locate(""), &error)) << error;
  }
  BrokerageKeys keys;
};

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) out += d[c >> 4], out += d[c & 15];
  return out;
}

}  // namespace

TEST_F(Codec, KeyTextDerivation) {
  BrokerageCodec c(keys);
  EXPECT_EQ(c.DeriveKeyText("abc"), "q45pbcS3f+eQ");  // B shorter than 16: all of it
  // 10:00:00 is key 0 and pass-phrase line 0; 10:59:59 is key 118 and line 22.
  EXPECT_EQ(BrokerageCodec::KeyNumber(0, 0), 0);
  EXPECT_EQ(BrokerageCodec::KeyNumber(59, 59), 118);
  EXPECT_EQ(c.BodyKeyText(20240102, 0), "vsuJiS9pB6qwln2I");
  EXPECT_EQ(c.BodyKeyText(20240102, 0), c.DeriveKeyText("20240102-0-" + keys.lines[0]));
  EXPECT_EQ(c.BodyKeyText(20240102, 118), "6xRjZIiigNbXNy0z");
  EXPECT_EQ(c.BodyKeyText(20240102, 118), c.DeriveKeyText("20240102-118-" + keys.lines[22]));
}

TEST_F(Codec, BodyCipherTokensAndPassword) {
  BrokerageCodec c(keys);
  // The encrypted body is the text and a NUL, so one byte longer.
  std::string body = c.EncryptBody("u0=A&Enc=M1", 20240102, 0);
  EXPECT_EQ(Hex(body), "da695ee8e5da0bac2032ad79");
  EXPECT_EQ(c.DecryptBody(body, 20240102, 0), "u0=A&Enc=M1");
  EXPECT_NE(c.DecryptBody(body, 20240102, 1), "u0=A&Enc=M1");

  // Two accounts A and B travel as u0=A%2CB; t1 is computed over "A,B".
  auto form = BrokerageCodec::DecodeForm("u0=A%2CB&t0=202401021000&x=a+b&empty=&flag");
  ASSERT_EQ(form.size(), 5u);
  EXPECT_EQ(form[0].second, "A,B");
  EXPECT_EQ(form[2].second, "a b");
  EXPECT_EQ(form[3].second, "");
  EXPECT_EQ(form[4].first, "flag");
  EXPECT_EQ(c.ExpectedT1("A,B", "202401021000"), "utBH8tmXkfVAKYA2");

  EXPECT_EQ(c.DecipherField("", "Voa/ExoW3ClH"), std::optional<std::string>("pass1234"));
  EXPECT_EQ(c.EncipherField("", "pass1234"), "Voa/ExoW3ClH");
  EXPECT_EQ(c.DecipherField("", "not base64!"), std::nullopt);
}

TEST(BrokerageCodecText, EncKeyHeaderAndBase64) {
  struct Case {
    const char* header;
    bool ok;
    int date, number;
  } cases[] = {
      {"20240102-5", true, 20240102, 5}, {"20240102", false, 0, 0}, {"-5", true, 0, 5},
      {"20240102--1", false, 0, 0},      {"a-b", true, 0, 0},
  };
  for (const Case& k : cases) {
    int d = -9, n = -9;
    EXPECT_EQ(BrokerageCodec::ParseEncKey(k.header, &d, &n), k.ok) << k.header;
    if (k.ok) {
      EXPECT_EQ(d, k.date) << k.header;
      EXPECT_EQ(n, k.number) << k.header;
    }
  }
  const std::string samples[] = {"", "f", "fo", "foo", "foob", std::string("\0\xff\x10", 3)};
  for (const std::string& s : samples) {
    std::string b = BrokerageCodec::Base64Encode(s);
    EXPECT_EQ(b.size() % 4, 0u);
    EXPECT_EQ(BrokerageCodec::Base64Decode(b), std::optional<std::string>(s));
  }
  EXPECT_EQ(BrokerageCodec::Base64Encode("f"), "Zg==");
  EXPECT_EQ(BrokerageCodec::Base64Decode("Zg=a"), std::nullopt);
}

}  // namespace sim
