/*
 * Checks the internal URL class: how texts are split, what a refused text leaves behind, how URLs
 * are compared and built, and what survives the stored form. The storing tests write through an
 * XML attribute set, take the XML as text and load from a second document parsed from that text,
 * so a value counts as kept only if it is really in the XML.
 */
#include "miratholm/docview/CUrlInfo.h"

#include <gtest/gtest.h>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "platform/xml/msxml.h"

namespace {

// One text and the parts Parse must give for it; an empty string means that the part must be
// empty.
struct ParseCase {
  const char* text;
  int scheme;
  const char* variant;
  const char* address;
  const char* query;
};

TEST(CUrlInfo, ParsesSchemeVariantAddressAndQuery) {
  const ParseCase cases[] = {
      {"page://Default?x=1", 1, "", "Default", "x=1"},
      {"PAGE://A", 1, "", "A", ""},
      {"ohttp/help://topic?id=3", 4, "help", "topic", "id=3"},
      {"HTTP-f10://2330", 6, "", "2330", ""},
      {"page://a?b?c", 1, "", "a", "b?c"},
      {"page://", 1, "", "", ""},
      {"module://16", 3, "", "16", ""},
      {"http2://host/p?q", 7, "", "host/p", "q"},
  };
  for (const ParseCase& c : cases) {
    CUrlInfo url;
    ASSERT_TRUE(url.Parse(c.text)) << c.text;
    EXPECT_EQ(url.GetScheme(), c.scheme) << c.text;
    EXPECT_STREQ(url.GetVariant(), c.variant) << c.text;
    EXPECT_STREQ(url.GetAddress(), c.address) << c.text;
    EXPECT_STREQ(url.GetQuery(), c.query) << c.text;
    EXPECT_STREQ(url.GetUrl(), c.text) << c.text;
  }
}

TEST(CUrlInfo, TextsThatDoNotParseLeaveTheUrlAsItWas) {
  // The refusals differ: "Default", the empty text and "page:/x" have no "://", "://x" has an
  // empty scheme name, and "ftp" is not in the table.
  for (const char* text : {"Default", "://x", "ftp://host", "", "page:/x"}) {
    CUrlInfo url;
    ASSERT_TRUE(url.Parse("module://7?a"));
    url.SetTag("state");
    EXPECT_FALSE(url.Parse(text)) << text;
    EXPECT_EQ(url.GetScheme(), 3) << text;
    EXPECT_STREQ(url.GetUrl(), "module://7?a") << text;
    EXPECT_STREQ(url.GetAddress(), "7") << text;
    EXPECT_STREQ(url.GetQuery(), "a") << text;
    EXPECT_STREQ(url.GetTag(), "state") << text;
  }
  // A variant seen before the scheme was refused, or kept from an earlier URL, stays.
  CUrlInfo url;
  ASSERT_TRUE(url.Parse("ohttp/help://y"));
  ASSERT_TRUE(url.Parse("page://x"));
  EXPECT_STREQ(url.GetVariant(), "help");
}

TEST(CUrlInfo, EqualityIgnoresCaseButNeedsAScheme) {
  CUrlInfo a, b, none;
  ASSERT_TRUE(a.Parse("HTTP://A?Q"));
  ASSERT_TRUE(b.Parse("http://a?q"));
  EXPECT_TRUE(a == b);
  // Two URLs without a scheme are unequal, even an object and itself.
  EXPECT_FALSE(none == none);
  EXPECT_TRUE(a.IsSameUrl("http://A?q"));
  EXPECT_TRUE(a.IsOtherUrl("module://A?Q"));
  EXPECT_TRUE(a.IsOtherUrl("not a url"));
  // Double-byte characters compare by their bytes: a trail byte is not folded as a letter.
  CUrlInfo big5a, big5b;
  // 0x41 and 0x61 are 'A' and 'a' as single letters, so a comparison folding byte by byte would
  // wrongly call these two equal.
  ASSERT_TRUE(big5a.Parse("page://\xA4\x41"));
  ASSERT_TRUE(big5b.Parse("page://\xA4\x61"));
  EXPECT_FALSE(big5a == big5b);
}

TEST(CUrlInfo, BuildsUrlsOfTheBuildableSchemesOnly) {
  EXPECT_STREQ(BuildUrlFromScheme(5, "host/p", ""), "https://host/p");
  EXPECT_STREQ(BuildUrlFromScheme(4, "host", "a=1"), "http://host?a=1");
  EXPECT_STREQ(BuildUrlFromScheme(1, "x", "q"), "page://x?q");
  // Scheme 6 can be parsed but not built, so the result is empty, as it is for 0 and for 9, which
  // lies outside the table.
  EXPECT_STREQ(BuildUrlFromScheme(6, "x", "q"), "");
  EXPECT_STREQ(BuildUrlFromScheme(0, "x", ""), "");
  EXPECT_STREQ(BuildUrlFromScheme(9, "x", ""), "");
  EXPECT_STREQ(BuildHelpUrl("topic", "id=3"), "ohttp/help://topic?id=3");
  EXPECT_EQ(FindUrlScheme("HTTP-F10"), 6);
  EXPECT_EQ(FindUrlScheme(""), 0);
  EXPECT_STREQ(GetUrlSchemeName(8), "");
  EXPECT_FALSE(HasUrlScheme("://x"));
  EXPECT_TRUE(HasUrlScheme("a://x"));

  CUrlInfo url;
  ASSERT_TRUE(url.Parse("page://old"));
  // BuildUrlFromScheme accepts scheme 4, but SetFromScheme refuses it and must leave the old URL
  // in place.
  EXPECT_FALSE(url.SetFromScheme(4, "x"));
  EXPECT_STREQ(url.GetUrl(), "page://old");
  EXPECT_TRUE(url.SetFromScheme(3, "5", "x"));
  EXPECT_STREQ(url.GetUrl(), "module://5?x");
}

// A root element of the stored form, read back from its text.
MSXML2::IXMLDOMDocument LoadDoc(const char* xml) {
  // A text that does not load is reported as a failure here, yet the document is still returned
  // and the test goes on.
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  EXPECT_TRUE(doc.loadXML(xml)) << xml;
  return doc;
}

// A link's parameter (its view's filter text) is stored with it and read back; none is none.
TEST(CUrlInfo, StoredFormKeepsTheLinksParameter) {
  // An empty parameter is not written at all and must come back as empty.
  for (const char* tag : {"10,1,30-1,2-2", ""}) {
    MSXML2::IXMLDOMDocument doc = LoadDoc("<Link/>");
    CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetdocumentElement(), true);
    CUrlInfo url;
    ASSERT_TRUE(url.Parse("module://18?SIRQ.TW"));
    url.SetTag(tag);
    ASSERT_TRUE(url.Save(set));
    CString xml;
    set->GetXml(xml);
    set->Release();
    MSXML2::IXMLDOMDocument back = LoadDoc(xml);
    CXmlAttrSet* read = CXmlAttrSet::Create(back.GetdocumentElement(), false);
    CUrlInfo loaded;
    EXPECT_TRUE(loaded.Load(read)) << xml;
    read->Release();
    EXPECT_STREQ(loaded.GetTag(), tag) << xml;
    EXPECT_STREQ(loaded.GetUrl(), "module://18?SIRQ.TW");
  }
}

TEST(CUrlInfo, StoredFormKeepsMacrosAndRefusesOtherVersions) {
  MSXML2::IXMLDOMDocument doc = LoadDoc("<Link/>");
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetdocumentElement(), true);
  CUrlInfo url;
  // The folder macro must come back as it is, not as the folder's path.
  ASSERT_TRUE(url.Parse("page://[Mirat.INSTALLFOLDER]\\System\\Page\\a.goxp?Tab"));
  ASSERT_TRUE(url.Save(set));
  CString xml;
  set->GetXml(xml);
  set->Release();

  MSXML2::IXMLDOMDocument back = LoadDoc(xml);
  CXmlAttrSet* read = CXmlAttrSet::Create(back.GetdocumentElement(), false);
  CUrlInfo loaded;
  EXPECT_TRUE(loaded.Load(read));
  read->Release();
  EXPECT_STREQ(loaded.GetUrl(), url.GetUrl());
  EXPECT_STREQ(loaded.GetQuery(), "Tab");

  // In turn: another version, no Param child, a Param without a Url, and a Url whose scheme is
  // unknown.
  for (const char* bad : {"<Link Version=\"101\"><Param Url=\"page://a\"/></Link>", "<Link Version=\"100\"/>",
                          "<Link Version=\"100\"><Param/></Link>",
                          "<Link Version=\"100\"><Param Url=\"ftp://a\"/></Link>"}) {
    MSXML2::IXMLDOMDocument d = LoadDoc(bad);
    CXmlAttrSet* s = CXmlAttrSet::Create(d.GetdocumentElement(), false);
    CUrlInfo u;
    EXPECT_FALSE(u.Load(s)) << bad;
    s->Release();
  }
}

}  // namespace
