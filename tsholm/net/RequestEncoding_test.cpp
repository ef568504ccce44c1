// Known answers of the request encoding, computed apart from this code from the algorithm and
// the shared key file: MD5 of the key text, 5 bytes and 11 zero bytes as the RC4 key, SHA-1 for
// the tokens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include <fstream>

#include "platform/win32/tempdir_testutil.h"
#include "sim/brokerage/BrokerageKeys.h"
#include "tsholm/net/CFormParamList.h"
#include "tsholm/net/CTradeServiceKeys.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/net/LogMask.h"
#include "tsholm/net/RequestTokens.h"
#include "tsholm/net/TextUtils.h"

namespace {

std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/resources/tsholm/TSKeys.ini";
}

time_t LocalMoment(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class RequestEncoding : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(KeyFile())); }
  CTradeServiceCrypto& Crypto() { return *CTradeServiceApp::Get().GetCrypto(); }
};

TEST_F(RequestEncoding, DeriveKeyTextKnownAnswers) {
  struct Case { std::string key, expect; } cases[] = {
      {"abc", "q45pbcS3f+eQ"},  // short: the Base64 text is under 16 characters and kept whole
      {std::string(40, 'x'), "LFpuRd2OY4YlBuip"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(Crypto().DeriveKeyText(c.key, &out), 0u);
    EXPECT_EQ(out, c.expect) << c.key;
  }
  std::string out;
  EXPECT_EQ(Crypto().EncryptToBase64("key", "hello", &out), 0u);
  EXPECT_EQ(out, "kdRQ+X2M");  // the zero byte is enciphered with the text
  EXPECT_NE(Crypto().DeriveKeyText("", &out), 0u);
  EXPECT_NE(Crypto().EncryptToBase64("key", "", &out), 0u);
}

TEST_F(RequestEncoding, BodyKeysFollowTheClock) {
  struct Case { int h, mi, s, number; const char* key; const char* body; } cases[] = {
      {10, 0, 0, 0, "BzAwbDJGzUv6EEUX", "aec57cd37e840759ca153378cdcb039b"},
      {10, 59, 59, 118, "S92a1NpNJQZIAepx", "f4ec55eb830303a55b71bad82842f467"},
  };
  CTradeServiceTransport transport(TRUE, TRUE, "");
  for (const Case& c : cases) {
    time_t when = LocalMoment(2024, 3, 15, c.h, c.mi, c.s);
    int date = 0, number = 0;
    BodyKeyNumbers(when, &date, &number);
    EXPECT_EQ(date, 20240315);
    EXPECT_EQ(number, c.number);
    std::string key;
    EXPECT_TRUE(DeriveBodyKey(date, number, &key));
    EXPECT_EQ(key, c.key);

    std::string bytes;
    TSHeaderList headers;
    ASSERT_TRUE(transport.PrepareBody("u0=A%2CB", true, false, when, &bytes, &headers));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].first, "X-Zoph-EncMethod");
    EXPECT_EQ(headers[0].second, "M1");
    EXPECT_EQ(headers[1].first, "X-Zoph-EncKey");
    EXPECT_EQ(headers[1].second, "20240315-" + std::to_string(c.number));
    EXPECT_EQ(Hex(bytes), c.body);
    EXPECT_EQ(bytes.size(), std::string("u0=A%2CB&Enc=M1").size() + 1);  // one zero byte more

    std::string text;
    EXPECT_TRUE(transport.DecodeAnswer(bytes, headers, &text));
    EXPECT_EQ(text, "u0=A%2CB&Enc=M1");
  }
}

TEST_F(RequestEncoding, PlainBodiesAndAnswerDecoding) {
  time_t when = LocalMoment(2024, 3, 15, 9, 30, 0);
  std::string bytes;
  TSHeaderList headers;
  struct Plain { BOOL pages; const char* method; bool wish; } plains[] = {
      {FALSE, "", true}, {TRUE, "M2", true}, {TRUE, "", false}};
  for (const Plain& p : plains) {
    CTradeServiceTransport transport(p.pages, FALSE, p.method);
    ASSERT_TRUE(transport.PrepareBody("a=1", p.wish, false, when, &bytes, &headers));
    EXPECT_EQ(bytes, "a=1");  // no zero byte, no header
    EXPECT_TRUE(headers.empty());
  }
  CTradeServiceTransport transport(TRUE, FALSE, "");
  ASSERT_TRUE(transport.PrepareBody("a=1", true, true, when, &bytes, &headers));  // API switch off
  EXPECT_EQ(bytes, "a=1");

  std::string text;
  std::string raw("x\0y", 3);
  EXPECT_TRUE(transport.DecodeAnswer(raw, {{"x-zoph-encmethod", "m1"}}, &text));
  EXPECT_EQ(text, raw);  // "m1" is not the method: all the bytes as they came
  struct Bad { const char* key; } bads[] = {{"20240315"}, {"20240315--3"}, {""}};
  for (const Bad& b : bads)
    EXPECT_FALSE(transport.DecodeAnswer("abc", {{"X-Zoph-EncMethod", "M1"}, {"X-Zoph-EncKey", b.key}}, &text))
        << b.key;
  // Letters count as 0: the key text of day 0, number 0 deciphers its own encryption.
  std::string key, sealed;
  ASSERT_TRUE(DeriveBodyKey(0, 0, &key));
  std::vector<BYTE> out;
  ASSERT_EQ(CTradeServiceApp::Get().GetCrypto()->EncryptBytes(key, "<Result />", &out), 0u);
  sealed.assign(out.begin(), out.end());
  EXPECT_TRUE(transport.DecodeAnswer(sealed, {{"X-Zoph-EncMethod", "M1"}, {"X-Zoph-EncKey", "ab-cd"}}, &text));
  EXPECT_EQ(text, "<Result />");
}

TEST_F(RequestEncoding, TokensAndPasswordField) {
  time_t when = LocalMoment(2024, 3, 15, 10, 0, 0);
  struct Case { const char* u0; const char* t1; } cases[] = {{"A,B", "UCyrWvjH9e2X2b5g"}, {"A", "bGNHDLm4NJa5N0t3"}};
  for (const Case& c : cases) {
    std::string t0, t1;
    BuildTokensAt(c.u0, when, &t0, &t1);
    EXPECT_EQ(t0, "202403151000");
    EXPECT_EQ(t1, c.t1);
  }
  EXPECT_EQ(EncipherField("", "pass1234"), "Voa/ExoW3ClH");
}

TEST_F(RequestEncoding, FormBodyAccountBlocks) {
  TSAccount a, b;
  a.u0 = "A";
  a.u1 = "x1";
  a.u3 = "x3";
  a.password = "pass1234";
  b.u0 = "B";
  b.u1 = "y1";
  b.u3 = "y 3";
  b.u6 = "7";
  CPtrArray one, two;
  one.Add(&a);
  two.Add(&a);
  two.Add(&b);

  CFormParamList single("", {"c1", "c2"}, {}, "");
  single.AddAccountBlock(&one, true);
  std::string body = single.GetText();
  EXPECT_EQ(body.rfind("u0=A&u1=x1&u3=x3&u4=Voa%2FExoW3ClH&u5=c1%2Cc2&u6=5&u7=0&u8=&u9=&t0=", 0), 0u) << body;

  CFormParamList list("ctx", {}, {}, "T");
  list.AddAccountListBlock(&two, false);
  body = list.GetText();
  EXPECT_EQ(body.rfind("u0=A%2CB&u1=y1&u3=y+3&u5=&u6=7&u7=ctx&u8=&u9=T&t0=", 0), 0u) << body;
  // t1 is computed over the joined u0 as it is, before escaping.
  size_t t0At = body.find("t0=") + 3;
  std::string t0 = body.substr(t0At, 12);
  std::string t1Expect;
  ASSERT_EQ(CTradeServiceApp::Get().GetCrypto()->Sha1Base64("A,B" + t0 + CTradeServiceApp::Get().GetKeys().GetSalt(),
                                                            &t1Expect),
            0u);
  EXPECT_NE(body.find("&t1=" + UrlEscape(t1Expect.substr(0, 16))), std::string::npos);

  CFormParamList rows("", {}, {}, "");
  CStringArray row;
  row.Add("x");
  row.Add("y|z");
  rows.AddIntParam("p0", 1);
  rows.AddJoinedParam("p1", row);
  rows.AddParam("", "ignored", true);
  rows.AddParam("n", static_cast<const char*>(nullptr), true);
  rows.AddCharParam("c", 'Q');
  EXPECT_STREQ(rows.GetText(), "p0=1&p1=x%7Cy%7Cz&c=Q");

  TSCASign ca;
  CFormParamList noCa("", {}, {}, "");
  ca.CA0 = "zero";
  noCa.AddCaSignature(ca);  // no CA1: nothing goes out
  EXPECT_STREQ(noCa.GetText(), "");
  ca.CA1 = "one";
  ca.CA5 = "five+";
  noCa.AddCaSignature(ca);
  EXPECT_STREQ(noCa.GetText(), "ca0=zero&ca1=one&ca2=&ca3=&ca5=five%2B");
}

TEST(KeyFile, PassPhraseLinesMayHoldBlanksAsTheServerReadsThem) {
  const std::string dir = gox::test::MakeTempDir("tskeys_");
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/TSKeys.ini";
  {
    std::ofstream out(path);
    out << "[Keys]\nSalt=AbCdEfGhIjKlMn\nFieldKey=0123abcd-0123-4567-89ab-0123456789ab\n";
    for (int i = 0; i < 32; ++i) out << "Line" << i << (i == 5 ? "= two words  and more" : "=line-" + std::to_string(i)) << "\r\n";
  }
  CTradeServiceKeys keys;
  ASSERT_TRUE(keys.Load(path));
  sim::BrokerageKeys server;
  std::string error;
  ASSERT_TRUE(server.Load(path, &error)) << error;
  EXPECT_EQ(keys.GetLine(5), " two words  and more");
  for (int i = 0; i < 32; ++i) EXPECT_EQ(keys.GetLine(i), server.lines[i]) << i;

  // A control character is still refused, and so the whole file.
  std::string lines[32];
  for (int i = 0; i < 32; ++i) lines[i] = "line " + std::to_string(i);
  EXPECT_TRUE(keys.Set("AbCdEfGhIjKlMn", "0123abcd-0123-4567-89ab-0123456789ab", lines));
  lines[7] = "tab\there";
  EXPECT_FALSE(keys.Set("AbCdEfGhIjKlMn", "0123abcd-0123-4567-89ab-0123456789ab", lines));
  std::filesystem::remove_all(dir);
}

TEST(LogMask, SecretsNeverReachTheLog) {
  std::string body = "u0=A%2CB&u4=Voa%2FExoW3ClH&t0=202403151000&t1=UCyr&ca1=SIG%26X&p0=%3CCA0%3Esecret%3C%2FCA0%3E&p1=a+b";
  std::string shown = MaskedBodyForLog(body);
  EXPECT_EQ(shown, "u0=A,B&u4=***&t0=***&t1=***&ca1=***&p0=<CA0>***</CA0>&p1=a b");
  for (const char* secret : {"Voa", "UCyr", "SIG", "secret", "202403151000"})
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
}

// The moment's fields are kept per thread: a change of zone within the same second must show at
// once, in the body key's numbers and in the tokens' t0.
TEST_F(RequestEncoding, ClockFollowsAChangeOfZoneWithinOneSecond) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  const time_t when = 1710497400;  // 2024-03-15 10:10:00 UTC
  struct Case { const char* tz; int date, number; const char* t0; } cases[] = {
      {"UTC0", 20240315, 10, "202403151010"},
      {"JST-9", 20240315, 10, "202403151910"},
      {"IST-5:30", 20240315, 40, "202403151540"},
      {"<-12>12", 20240314, 10, "202403142210"},
      {"EST5EDT", 20240315, 10, "202403150610"},  // daylight time since March 10
      {"UTC0", 20240315, 10, "202403151010"},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.tz, 1);
    tzset();
    int date = 0, number = 0;
    BodyKeyNumbers(when, &date, &number);
    EXPECT_EQ(date, c.date) << c.tz;
    EXPECT_EQ(number, c.number) << c.tz;
    std::string t0, t1;
    BuildTokensAt("A123456789", when, &t0, &t1);
    EXPECT_EQ(t0, c.t0) << c.tz;
  }
  if (before) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
