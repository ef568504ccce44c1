// Answers of a hostile or broken brokerage as the value readers take them: nested as deep as the
// server likes, cut, flipped or with numbers at their extremes, read or refused, never a crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/mutate_testutil.h"
#include "tsholm/xml/AnswerXml.h"

namespace {

// The digit 7 lies under 200000 nested elements, closed as often as opened so that the text is
// well-formed and must load. A recursive walk would need a stack frame per level; AppendRawText
// follows the tree's links instead.
TEST(AnswerXmlFuzz, ADeeplyNestedValueIsReadWithoutRunningTheStackOut) {
  std::string text = "<Result><Err>";
  for (int i = 0; i < 200000; ++i) text += "<a>";
  text += "7";
  for (int i = 0; i < 200000; ++i) text += "</a>";
  text += "</Err></Result>";
  MSXML2::IXMLDOMDocument doc;
  ASSERT_TRUE(LoadAnswerDocument(text.c_str(), &doc));
  std::string value;
  ASSERT_TRUE(SelectText(doc, "/Result/Err", &value));
  EXPECT_EQ(value, "7");
  int number = 0;
  // SelectInt takes the same walk again, and its digit check shows that the nesting added no
  // character of its own.
  EXPECT_TRUE(SelectInt(doc, "/Result/Err", &number));
  EXPECT_EQ(number, 7);
}

// Values are not compared, since a mutation may change or remove them; the test passes when all
// 3000 rounds end without a crash.
TEST(AnswerXmlFuzz, MutatedAnswersAreReadOrRefused) {
  const std::string sample =
      "<?xml version='1.0' encoding='big5'?><Result ServerTime='20240315 093000'><Err>0</Err><Msg> \xa6\xa8\xa5\\ </Msg>"
      "<Data><Row AID='A1' Qty='5'><Detail><Subrow Price='600.5'/></Detail></Row><Row AID='A2' Qty='2147483647'/></Data>"
      "<Count><![CDATA[12]]></Count></Result>";
  gox::test::Mutator m(97);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = m.Mutate(sample);
    MSXML2::IXMLDOMDocument doc;
    if (!LoadAnswerDocument(text.c_str(), &doc)) continue;
    std::string value;
    int number = 0;
    (void)SelectText(doc, "/Result/Msg", &value);
    (void)SelectInt(doc, "/Result/Err", &number);
    (void)SelectInt(doc, "/Result/Count", &number);
    // May be null when a mutation has lost the Data element; ChildElements is then handed the null
    // node.
    MSXML2::IXMLDOMNode data = SelectResult(doc, "Data");
    std::vector<MSXML2::IXMLDOMNode> rows;
    ChildElements(data, "Row", &rows);
    for (const MSXML2::IXMLDOMNode& row : rows) {
      (void)GetAttributeOr(MSXML2::IXMLDOMElement(row), "Qty", "0");
      (void)SelectText(row, "Detail/Subrow/@Price", &value);
      (void)FirstChildElement(row, "Detail");
    }
  }
}

}  // namespace
