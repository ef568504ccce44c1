// Dynamic-data text from push messages: sections, fields and code/value pairs, with malformed
// pieces refused.
#include "miratholm/common/text/DynFieldText.h"

#include <gtest/gtest.h>

using namespace dynfield;

TEST(DynFieldText, HeadAndTailSectionsGiveTheirFields) {
  const std::string text = "1\x06" "A\x07" "2\x06 B \x07" "7\x06x\x06y\x07" "1\x06Z\x07\x05" "9\x06tail\x07" "-3\x06neg";
  auto head = ParseFieldMapHead(text);
  ASSERT_TRUE(head);
  EXPECT_EQ(*head, (FieldMap{{1, "A"}, {2, "B"}}));  // 7 has two separators, the second 1 loses
  auto tail = ParseFieldMapTail(text);
  ASSERT_TRUE(tail);
  EXPECT_EQ(*tail, (FieldMap{{9, "tail"}, {-3, "neg"}}));
  EXPECT_EQ(FieldText(head.get(), 2), "B");
  EXPECT_EQ(FieldText(head.get(), 5), "--");
  EXPECT_EQ(FieldText(nullptr, 1), "--");
}

TEST(DynFieldText, MalformedTextGivesNoMapOrNoField) {
  const std::string kNull[] = {"", "\x05" "1\x06" "A", "1\x06" "A", "a\x05" "b\x05" "c"};
  for (const std::string& t : kNull) EXPECT_FALSE(ParseFieldMapTail(t)) << t;
  EXPECT_FALSE(ParseFieldMapHead("\x05" "1\x06" "A"));
  EXPECT_FALSE(ParseFieldMapHead("1\x06" "A"));
  FieldMap m;
  const std::string kRejected[] = {"", "5", "5\x06" "a\x06" "b", "99999999999\x06" "wrap"};
  for (const std::string& f : kRejected) EXPECT_FALSE(AddFieldPair(&m, f)) << f;
  EXPECT_TRUE(m.empty());
  EXPECT_TRUE(AddFieldPair(&m, " 12abc\x06v"));  // atoi reading: 12
  EXPECT_EQ(m.at(12), "v");
  EXPECT_FALSE(AddFieldPair(nullptr, "1\x06v"));
  EXPECT_EQ(SplitAtChar("a,b,", ','), (std::vector<std::string>{"a", "b", ""}));
}
