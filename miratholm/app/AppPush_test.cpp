#include "miratholm/app/AppPush.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Record(const std::string& channel, const std::string& text, const std::string& time = "091500") {
  return "3\x06PUSH\x07" "4\x06user\x05" "1\x06" "7\x07" "5\x06" + channel + "\x07" "12\x06" + time + "\x07" "13\x06" + text;
}

TEST(PushText, OnlyTextPushesWithATextAreMessages) {
  struct Case {
    std::string record;
    bool ok;
    const char* text;
    const char* title;
  } cases[] = {
      {Record("text", "Line 1\nLine 2"), true, "Line 1\r\nLine 2", "091500"},
      {Record("text", "Already\r\nsplit"), true, "Already\r\nsplit", "091500"},
      {Record("order", "not a message"), false, "", ""},
      {Record("fill", "no"), false, "", ""},
      {Record("text", ""), false, "", ""},
      {"5\x06text\x07" "13\x06no header end", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    PushTextMessage m;
    EXPECT_EQ(ParsePushTextMessage(c.record, &m) != FALSE, c.ok) << c.record;
    if (!c.ok) continue;
    EXPECT_EQ(m.text, CString(c.text));
    EXPECT_EQ(m.title, CString(c.title));
  }
}

}  // namespace
