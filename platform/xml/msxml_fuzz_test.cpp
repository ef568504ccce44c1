// Broken and hostile documents: every mutation of a brokerage-like answer either loads or is
// refused with a parse error, and a loaded one can be walked, read and printed.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/mutate_testutil.h"
#include "platform/xml/msxml.h"

using namespace MSXML2;

namespace {

const char* kSample =
    "<?xml version='1.0' encoding='big5' ?>\r\n"
    "<Result ServerTime='20240102 100000' Count='2'>\r\n"
    "  <Data ResetTime='240102-020000'>\r\n"
    "    <Row a='1' b='\xa4\xa4\xa4\xe5'/>\r\n"
    "    <Row a='2'><Detail><Subrow x='s1'>t&amp;x</Subrow><![CDATA[c<d]]><!--n--></Detail></Row>\r\n"
    "  </Data>\r\n"
    "</Result>";

// Reads everything a caller of an answer reads, to the bottom of the tree.
size_t Walk(const IXMLDOMNodePtr& top) {
  size_t seen = 0;
  for (IXMLDOMNodePtr n = top; n; n = n->GetnextSibling()) {
    ++seen;
    (void)n->GetnodeName();
    (void)n->Gettext();
    if (IXMLDOMElementPtr e = n) {
      (void)e->getAttribute("a");
      IXMLDOMNamedNodeMapPtr attrs = e->Getattributes();
      for (long i = 0; attrs && i < attrs->Getlength(); ++i) (void)attrs->Getitem(i)->Gettext();
    }
    seen += Walk(n->GetfirstChild());
  }
  return seen;
}

TEST(MsXmlFuzz, MutatedAnswersLoadOrAreRefused) {
  IXMLDOMDocumentPtr doc;
  ASSERT_EQ(doc.CreateInstance(CLSID_DOMDocument30), S_OK);
  doc->Putasync(false);
  ASSERT_TRUE(doc->loadXML(kSample));
  gox::test::Mutator m(0x5eed);
  size_t loaded = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = m.Mutate(kSample);
    if (!doc->loadXML(text.c_str())) {
      EXPECT_NE(doc->GetparseError()->GeterrorCode(), 0);
      (void)doc->GetparseError()->GetsrcText();
      continue;
    }
    ++loaded;
    IXMLDOMElementPtr top = doc->GetdocumentElement();
    if (!top) continue;
    (void)top->Getxml();
    (void)top->selectNodes("//Row");
    (void)top->selectSingleNode("Data/Row[@a='2']/Detail");
    Walk(IXMLDOMNodePtr(top));
  }
  EXPECT_GT(loaded, 100u);
}

// Nesting as deep as a hostile peer likes: the text of the whole tree, its printed form and a
// descendant search all come back without running the stack out, and a selection of every level
// costs steps in proportion to the depth (not its square, which took hours at this depth).
TEST(MsXmlFuzz, DeepNestingIsReadWithoutRecursion) {
  const int depth = 200000;
  std::string text;
  text.reserve(depth * 7 + 16);
  for (int i = 0; i < depth; ++i) text += "<a>";
  text += "deep";
  for (int i = 0; i < depth; ++i) text += "</a>";
  IXMLDOMDocumentPtr doc;
  ASSERT_EQ(doc.CreateInstance(CLSID_DOMDocument30), S_OK);
  doc->Putasync(false);
  ASSERT_TRUE(doc->loadXML(text.c_str())) << doc->GetparseError()->Getreason();
  IXMLDOMElementPtr top = doc->GetdocumentElement();
  ASSERT_TRUE(top);
  EXPECT_EQ(top->Gettext(), "deep");
  EXPECT_EQ(IXMLDOMNodePtr(doc)->Gettext(), "deep");
  EXPECT_EQ(top->Getxml().size(), text.size());
  EXPECT_EQ(top->selectNodes("//a")->Getlength(), depth);
  EXPECT_TRUE(top->selectSingleNode("//a[a]"));
  IXMLDOMDocumentPtr copy;
  ASSERT_EQ(copy.CreateInstance(CLSID_DOMDocument30), S_OK);
  EXPECT_TRUE(copy->loadXML(IXMLDOMNodePtr(doc)->Getxml().c_str()));
}

}  // namespace
