#include "platform/xml/xmltext.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/msxml.h"

namespace {

TEST(XmlAttrEscape, WritesTheMarkupCharactersAsEntitiesAndWhitespaceOnRequest) {
  struct Case {
    std::string text;
    bool whitespace;
    std::string written;
  } cases[] = {
      {"", false, ""},
      {"plain 123", false, "plain 123"},
      {"a&b<c>d'e\"f", false, "a&amp;b&lt;c&gt;d&apos;e&quot;f"},
      {"&amp;", false, "&amp;amp;"},
      {"x\ny\r\tz", false, "x\ny\r\tz"},
      {"x\ny\r\tz", true, "x&#10;y&#13;&#9;z"},
      {"a'b", true, "a&apos;b"},
      // Big5 text whose second bytes are 0x5C and 0x7C stays as it is.
      {"\xA5\x5C\xB3\x7C<", false, "\xA5\x5C\xB3\x7C&lt;"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlAttrEscape(c.text, c.whitespace), c.written) << c.text;
}

TEST(XmlAttrEscape, AReaderGivesTheValueBackBetweenEitherQuote) {
  const std::string value = "it's \"quoted\" & <tagged>\n\tnext line";
  for (const char quote : {'\'', '"'}) {
    MSXML2::IXMLDOMDocument doc;
    ASSERT_GE(doc.CreateInstance(MSXML2::CLSID_DOMDocument30), 0);
    const std::string xml = std::string("<a v=") + quote + XmlAttrEscape(value, true) + quote + "/>";
    ASSERT_TRUE(doc.loadXML(xml.c_str())) << xml;
    MSXML2::IXMLDOMElement a(doc.selectSingleNode("/a"));
    EXPECT_EQ(a.getAttribute("v").value_or(""), value) << quote;
  }
}

}  // namespace
