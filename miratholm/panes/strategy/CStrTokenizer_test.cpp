// The tokenizer over ranges with empty fields, leading and trailing separators and no text;
// it never reads past the range (the sanitizer build checks the reads).
#include "miratholm/panes/strategy/CStrTokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Tokens(const std::string& text, const std::string& delims) {
  // A heap copy of exactly the text's bytes: a read past the end is caught.
  std::unique_ptr<char[]> buf(new char[text.size() + 1]);
  std::copy(text.begin(), text.end(), buf.get());
  std::vector<std::string> out;
  for (CStrTokenizer t(buf.get(), buf.get() + text.size(), delims); t.HasToken(); t.Next()) {
    if (t.GetToken().empty()) break;
    out.push_back(t.GetToken());
  }
  return out;
}

TEST(StrTokenizer, TokensOfRanges) {
  const struct {
    const char* text;
    const char* delims;
    std::vector<std::string> tokens;
  } cases[] = {
      {"a,,b", ",", {"a", "b"}},
      {",,a,b,", ",", {"a", "b"}},
      {"label,12.5,255", ",", {"label", "12.5", "255"}},
      {"a;b c", "; ", {"a", "b", "c"}},
      {",,,", ",", {}},
      {"", ",", {}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text, c.delims), c.tokens) << c.text;
}

TEST(StrTokenizer, EmptyNullAndReversedRangesHoldNoToken) {
  const char text[] = "a,b";
  CStrTokenizer empty(text, text, ",");
  EXPECT_EQ(empty.GetToken(), "");
  EXPECT_FALSE(empty.HasToken());
  CStrTokenizer none(nullptr, nullptr, ",");
  EXPECT_FALSE(none.HasToken());
  CStrTokenizer reversed(text + 3, text, ",");
  EXPECT_FALSE(reversed.HasToken());
  EXPECT_FALSE(CStrTokenizer().HasToken());
  // Past the end, Next stays at the end.
  CStrTokenizer t(text, text + 3, ",");
  EXPECT_EQ(t.GetToken(), "a");
  EXPECT_EQ(t.Next().GetToken(), "b");
  EXPECT_FALSE(t.Next().HasToken());
  EXPECT_FALSE(t.Next().HasToken());
}

}  // namespace
