#include "miratholm/common/system/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text forms: RFC 4648 for valid input, and what a damaged text gives.
TEST(Base64, TextFormsFollowTheRfcAndSkipDamagedGroups) {
  struct Case {
    const char* plain;
    const char* coded;
  } rfc[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
             {"foobar", "Zm9vYmFy"}};
  for (const Case& c : rfc) {
    EXPECT_EQ(Base64Encode(c.plain), c.coded);
    EXPECT_EQ(Base64Decode(c.coded), c.plain);
  }
  EXPECT_EQ(Base64Decode("Zm9"), "");          // fewer than four characters
  EXPECT_EQ(Base64Decode("Zm9v!m9vZm9v"), "foofoo");  // a bad group is dropped, the rest decoded
  EXPECT_EQ(Base64Decode("=m9vZm9v"), "foo");
  EXPECT_EQ(Base64Decode("Zg==Zm9v"), "f");     // the pad ends the text
}

// Bytes come back whole; a text that is not Base64 is refused and changes nothing.
TEST(Base64, BytesRoundTripAndWhatIsNotBase64IsRefused) {
  for (std::string s : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                        std::string("\0\xff\x80 x", 5), std::string("demo1234")}) {
    std::string back;
    ASSERT_TRUE(DecodeBase64(EncodeBase64(s), &back)) << s;
    EXPECT_EQ(back, s);
  }
  EXPECT_EQ(EncodeBase64("demo"), "ZGVtbw==");
  std::string out = "kept";
  for (const char* bad : {"ZGV", "ZG=v", "Z$Vt", "====", "ZGVtbw==ZGVt"}) {
    EXPECT_FALSE(DecodeBase64(bad, &out)) << bad;
    EXPECT_EQ(out, "kept");
  }
}

}  // namespace
