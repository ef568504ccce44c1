#include "clientlibs/GoxJSON/GoxJSON.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/codepage.h"

TEST(GoxJsonTest, CodePageTextSurvivesReadingAndWriting) {
  // "許" and "功" end in the byte '\' in Big5: a reader that took them for escapes would fail.
  const char* big5 = ACP("許功蓋");
  struct Case {
    std::string text;
    const char* expected;  // the member "a" after parsing
  } cases[] = {
      {std::string("{\"a\":\"") + big5 + "\"}", big5},
      {"{\"a\":\"\\u8a31\\u529f\\u84cb\"}", big5},           // escapes become code-page characters
      {"{\"a\":\"tab\\there\"} // a comment", "tab\there"},
      {"/* lead */ {\"a\":\"\\ud83d\\ude00\"}", "?"},       // outside the code page: the default char
  };
  for (const Case& c : cases) {
    Json::Value root;
    CString errors;
    ASSERT_TRUE(GoxJsonParse(c.text.c_str(), root, TRUE, &errors)) << c.text << ": " << (LPCTSTR)errors;
    EXPECT_EQ(root["a"].asString(), c.expected) << c.text;
  }

  Json::Value msg;
  msg["params"]["token"] = "K123";
  msg["params"][ACP("名稱")] = big5;
  msg["list"].append(1);
  msg["list"].append(big5);
  for (const CString& text : {GoxJsonWriteStyled(msg), GoxJsonWriteFast(msg)}) {
    EXPECT_NE(std::string(text).find(big5), std::string::npos) << (LPCTSTR)text;  // written as characters
    EXPECT_EQ(text.Right(1), "\n");
    Json::Value back;
    ASSERT_TRUE(GoxJsonParse(text, back));
    EXPECT_EQ(back, msg);
  }
  EXPECT_STREQ(GoxJsonWriteFast(msg["params"]["token"]), "\"K123\"\n");
  EXPECT_NE(GoxJsonWriteStyled(msg).Find("\n   \""), -1);  // indented by three spaces
}

TEST(GoxJsonTest, SyntaxErrorsAreReported) {
  const char* bad[] = {"", "{", "{\"a\":}", "[1,]x", "{'a':1}"};
  for (const char* text : bad) {
    Json::Value root;
    CString errors;
    EXPECT_FALSE(GoxJsonParse(text, root, TRUE, &errors)) << text;
    EXPECT_FALSE(errors.IsEmpty()) << text;
  }
  Json::Value root;
  EXPECT_FALSE(GoxJsonParse((LPCSTR) nullptr, root));
  ASSERT_TRUE(GoxJsonParse("[1, 2.5, true, null]", root));
  EXPECT_TRUE(root[2].asBool());
  EXPECT_TRUE(root[3].isNull());
}

TEST(GoxJsonTest, NestingBeyondTheLimitFailsInsteadOfThrowing) {
  auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "1";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  Json::Value root;
  ASSERT_TRUE(GoxJsonParse(nested(900, "[", "]").c_str(), root));
  EXPECT_TRUE(root.isArray());
  for (const std::string& text : {nested(1001, "[", "]"), nested(5000, "{\"a\":", "}"), nested(100000, "[", "")}) {
    CString errors;
    EXPECT_FALSE(GoxJsonParse(text.c_str(), root, TRUE, &errors)) << text.size();
    EXPECT_FALSE(errors.IsEmpty());
  }
}

TEST(GoxJsonTest, Utf8TextFromAPeerKeepsItsBytesAndNeverThrows) {
  Json::Value root;
  std::string errors;
  ASSERT_TRUE(GoxJsonParseUtf8("{\"Msg\":\"\xe5\x8f\xb0\xe7\xa9\x8d\\u96fb\"}", root, &errors)) << errors;
  EXPECT_EQ(root["Msg"].asString(), "\xe5\x8f\xb0\xe7\xa9\x8d\xe9\x9b\xbb");  // UTF-8, escapes too
  EXPECT_TRUE(errors.empty());
  // 1,000 arrays deep with a value inside is one level beyond jsoncpp's limit.
  const std::string deep = std::string(1000, '[') + "1" + std::string(1000, ']');
  for (const std::string& text : {std::string(), std::string("{"), std::string(1000, '['), deep,
                                  "{\"a\":" + deep + "}"}) {
    Json::Value kept(7);
    EXPECT_FALSE(GoxJsonParseUtf8(text, kept, &errors)) << text.size();
    EXPECT_FALSE(errors.empty()) << text.size();
    EXPECT_EQ(kept.asInt(), 7);  // a failed read leaves the value as it was
  }
}
