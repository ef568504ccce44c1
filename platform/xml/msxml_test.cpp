/*
 * Exercises the MSXML-shaped DOM handles from selection and attribute access to printing,
 * code-page conversion, parse errors, file round trips and node lifetime. Most tests get a
 * document from Load, select nodes in it and compare what the getters return; those that need
 * other settings or a failing parse call CreateInstance themselves. Expected strings are compared
 * byte for byte, so they also pin quoting, line ends and white space. The tests share only
 * constant input and small helpers and build their own documents, so they do not depend on the
 * order they run in.
 */
#include "platform/xml/msxml.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/tempdir_testutil.h"

using namespace MSXML2;

namespace {

// Several tests count on this shape: the root has one attribute, the first Row has an empty b and
// no c, and only the second Row has children. The indentation is white space only text, which a
// default load drops.
const char* kAnswer =
    "<?xml version='1.0' encoding='big5' ?>\r\n"
    "<Result ServerTime='20240102 100000'>\r\n"
    "  <Data ResetTime='240102-020000'>\r\n"
    "    <Row a='1' b=''/>\r\n"
    "    <Row a='2'><Detail><Subrow x='s1'/><Subrow x='s2'/></Detail></Row>\r\n"
    "  </Data>\r\n"
    "</Result>";

// Uses EXPECT rather than ASSERT because a gtest ASSERT can only return from a void function.
// After a refused parse the caller therefore still gets a handle, to an empty document, and the
// failure message carries the parser's reason.
IXMLDOMDocumentPtr Load(const char* text) {
  IXMLDOMDocumentPtr doc;
  EXPECT_EQ(doc.CreateInstance(CLSID_DOMDocument30), S_OK);
  doc->Putasync(false);
  doc->PutvalidateOnParse(false);
  EXPECT_TRUE(doc->loadXML(text)) << doc->GetparseError()->Getreason();
  return doc;
}

// Gives a missing attribute a visible marker, so a comparison can tell it from one that is present
// but empty.
std::string Attr(const IXMLDOMNodePtr& node, const char* name) {
  IXMLDOMElementPtr e = node;
  auto v = e->getAttribute(name);
  return v ? *v : "<absent>";
}

// Binary mode keeps CRLF and code-page bytes as they are on disk. A file that cannot be opened
// gives an empty string, so a later search in it finds nothing and the test fails there.
std::string FileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(MsXml, XPathSelection) {
  IXMLDOMDocumentPtr doc = Load(kAnswer);
  IXMLDOMNodePtr data = doc->selectSingleNode("/Result/Data");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetnodeName(), "Data");

  IXMLDOMNodeListPtr rows = data->selectNodes("Row");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->Getlength(), 2);
  EXPECT_EQ(Attr(rows->Getitem(1), "a"), "2");
  // Two rows have the indexes 0 and 1, so 2 is the first index out of range and gives a null node.
  EXPECT_EQ(rows->Getitem(2), nullptr);
  std::string order;
  while (IXMLDOMNodePtr r = rows->nextNode()) order += Attr(r, "a");
  // Getitem(1) was called before the loop, yet the walk starts at the first row: indexed access
  // does not move the cursor.
  EXPECT_EQ(order, "12");
  rows->reset();
  EXPECT_EQ(Attr(rows->nextNode(), "a"), "1");

  // An absolute path works from any node of the document.
  IXMLDOMNodePtr row2 = rows->Getitem(1);
  EXPECT_TRUE(row2->selectSingleNode("/Result/Data"));
  EXPECT_EQ(row2->selectNodes("Detail/Subrow")->Getlength(), 2);
  EXPECT_EQ(row2->GetparentNode()->GetnodeName(), "Data");

  // Each path is paired with the text of the first node it selects. For example,
  // Row[@a='2']/Detail/Subrow/@x matches both s1 and s2, and s1 comes first in document order,
  // while //Subrow[2]/@x picks the second Subrow of its parent and gives s2.
  struct Case {
    const char* path;
    const char* text;  // nullptr: nothing selected
  } cases[] = {
      {"/Result/@ServerTime", "20240102 100000"},
      {"/Result/Data/@ResetTime", "240102-020000"},
      {"//Subrow[2]/@x", "s2"},
      {"/Result/Data/Row[@a='2']/Detail/Subrow/@x", "s1"},
      {"/Result/Error", nullptr},
      {"/Result/Data/Row[", nullptr},  // not XPath
  };
  for (const Case& c : cases) {
    IXMLDOMNodePtr n = doc->selectSingleNode(c.path);
    if (c.text == nullptr) {
      EXPECT_EQ(n, nullptr) << c.path;
    } else {
      ASSERT_TRUE(n) << c.path;
      EXPECT_EQ(n->Gettext(), c.text) << c.path;
    }
  }
  // The list form separates two outcomes that selectSingleNode merges into null: invalid XPath
  // gives a null list, while a valid path without matches gives a list of length 0.
  EXPECT_EQ(doc->selectNodes("/Result/Data/Row["), nullptr);
  EXPECT_EQ(doc->selectNodes("/Result/Nothing")->Getlength(), 0);
}

TEST(MsXml, AbsentAndEmptyAttributesDiffer) {
  IXMLDOMDocumentPtr doc = Load(kAnswer);
  IXMLDOMElementPtr row = doc->selectSingleNode("/Result/Data/Row");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->getAttribute("b"), std::optional<std::string>(""));
  EXPECT_EQ(row->getAttribute("c"), std::nullopt);
  EXPECT_TRUE(row->getAttributeNode("b"));
  EXPECT_EQ(row->getAttributeNode("c"), nullptr);
  IXMLDOMNamedNodeMapPtr attrs = row->Getattributes();
  ASSERT_TRUE(attrs);
  EXPECT_EQ(attrs->Getlength(), 2);
  EXPECT_EQ(attrs->Getitem(0)->GetnodeName(), "a");
  EXPECT_EQ(attrs->getNamedItem("A"), nullptr);  // names are case-sensitive
  EXPECT_EQ(doc->GetdocumentElement()->Getattributes()->Getlength(), 1);
  // Only elements have an attribute map; a text node gives a null map, not an empty one.
  EXPECT_EQ(IXMLDOMNodePtr(doc->createTextNode("t"))->Getattributes(), nullptr);

  // A removed attribute reads as missing through an older handle, never as freed memory.
  IXMLDOMAttributePtr a = row->getAttributeNode("a");
  // The handle a must be taken before this call, since the point is what an existing handle reads
  // once its attribute is gone.
  ASSERT_EQ(row->removeAttribute("a"), S_OK);
  EXPECT_EQ(row->getAttribute("a"), std::nullopt);
  EXPECT_EQ(a->Getvalue(), "");
}

TEST(MsXml, AttributeViewsReadTheElementInOnePass) {
  // The name a is repeated on purpose, as the views must list both. The value of c mixes two named
  // entities with a numeric reference and must read as "<A&", and the trail byte of d is 0x40, an
  // ASCII '@'.
  IXMLDOMDocumentPtr doc = Load("<R a='1' b='' a='2' c='&lt;&#65;&amp;' d='\xA4\x40'><S/>t</R>");
  // Starts with a leftover entry to show that the call replaces the contents of the vector instead
  // of appending to them.
  std::vector<IXMLDOMElement::AttributeView> views{{"stale", "x"}};
  IXMLDOMElementPtr(doc->GetdocumentElement())->GetAttributeViews(&views);
  std::string seen;
  for (const auto& v : views) seen += std::string(v.name) + "=" + std::string(v.value) + ";";
  EXPECT_EQ(seen, "a=1;b=;a=2;c=<A&;d=\xA4\x40;");  // every one, repeats too, as getAttribute reads them
  // Covers a null handle and an element without attributes; both must leave the vector empty.
  for (IXMLDOMElementPtr none : {IXMLDOMElementPtr(), IXMLDOMElementPtr(doc->selectSingleNode("/R/S"))}) {
    none->GetAttributeViews(&views);
    EXPECT_TRUE(views.empty());
  }
  IXMLDOMElementPtr(doc->selectSingleNode("/R/text()"))->GetAttributeViews(&views);  // not an element
  EXPECT_TRUE(views.empty());
}

TEST(MsXml, TextAndOuterXml) {
  IXMLDOMDocumentPtr doc = Load("<a k=\"O'Neil &amp; Co\"> x <b>y</b><![CDATA[<z>]]> <!--c--></a>");
  IXMLDOMElementPtr a = doc->GetdocumentElement();
  // The pieces are " x ", "y" and "<z>", joined to " x y<z>". Trimming works on the joined text,
  // so the blank between x and y stays, and the comment adds nothing.
  EXPECT_EQ(a->Gettext(), "x y<z>");  // descendants' text, trimmed at both ends
  EXPECT_EQ(a->getAttribute("k"), std::optional<std::string>("O'Neil & Co"));
  EXPECT_EQ(IXMLDOMNodePtr(a->selectSingleNode("b"))->Getxml(), "<b>y</b>");
  // (the blank between the CDATA section and the comment is white space only: dropped on load)
  EXPECT_EQ(a->Getxml(), "<a k=\"O'Neil &amp; Co\"> x <b>y</b><![CDATA[<z>]]><!--c--></a>");
  // The document form ends each top-level node with CRLF, which the element's own form lacks.
  EXPECT_EQ(doc->Getxml(), a->Getxml() + "\r\n");

  // White space only text between elements is dropped, unless asked to keep it.
  IXMLDOMDocumentPtr spaced = Load("<r>\n\t<i/>\n\t<i/>\n</r>");
  EXPECT_EQ(spaced->GetdocumentElement()->GetchildNodes()->Getlength(), 2);
  IXMLDOMDocumentPtr kept;
  kept.CreateInstance("Msxml2.DOMDocument.3.0");
  // Has to be set before loadXML, because white space only text is dropped during the load.
  kept->PutpreserveWhiteSpace(true);
  ASSERT_TRUE(kept->loadXML("<r>\n\t<i/>\n\t<i/>\n</r>"));
  // Two i elements plus the three white space texts around them make 5 children, against 2 in the
  // default load.
  EXPECT_EQ(kept->GetdocumentElement()->GetchildNodes()->Getlength(), 5);
  // With white space preserved, Gettext does not trim either: "\n\t", "\n\t" and "\n" come back
  // joined.
  EXPECT_EQ(kept->GetdocumentElement()->Gettext(), "\n\t\n\t\n");

  // Walking the tree.
  IXMLDOMNodePtr first = spaced->GetdocumentElement()->GetfirstChild();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->GetnextSibling());
  EXPECT_EQ(first->GetnextSibling()->GetnextSibling(), nullptr);
  EXPECT_EQ(first->GetpreviousSibling(), nullptr);
  EXPECT_EQ(spaced->GetdocumentElement()->GetparentNode()->GetnodeType(), NODE_DOCUMENT);
}

TEST(MsXml, CodePageBytesPassThrough) {
  // Big5 text whose trail bytes are '\' and '|' (0x5C, 0x7C): must come back byte for byte.
  const std::string big5 = "\xB3\x5C\xA5\x5C\xA5\x7C";
  const std::string text = "<?xml version='1.0' encoding='big5'?><R n='" + big5 + "'>" + big5 + "</R>";
  IXMLDOMDocumentPtr doc = Load(text.c_str());
  IXMLDOMElementPtr r = doc->GetdocumentElement();
  EXPECT_EQ(r->getAttribute("n"), std::optional<std::string>(big5));
  EXPECT_EQ(r->Gettext(), big5);
  EXPECT_NE(r->Getxml().find(big5), std::string::npos);
  // The XPath expression is code-page text too, so a Big5 literal in it must match the stored
  // attribute value even though one of its bytes is a backslash.
  EXPECT_TRUE(doc->selectSingleNode(("/R[@n='" + big5 + "']").c_str()));

  // A character reference comes out in the code page: U+4E2D is A4 A4 in Big5.
  IXMLDOMDocumentPtr ref = Load("<R n='&#x4E2D;&#20013;&amp;'/>");
  // Hex 4E2D and decimal 20013 are the same code point, so the two references give the same two
  // bytes twice, followed by the plain ampersand.
  EXPECT_EQ(IXMLDOMElementPtr(ref->GetdocumentElement())->getAttribute("n"), std::optional<std::string>("\xA4\xA4\xA4\xA4&"));
}

TEST(MsXml, ParseErrors) {
  IXMLDOMDocumentPtr doc;
  ASSERT_EQ(doc.CreateInstance("{F5078F32-C551-11D3-89B9-0000F81FE221}"), S_OK);
  EXPECT_EQ(IXMLDOMDocumentPtr().CreateInstance("Nope.Document"), XML_E_CLASSNOTREG);
  // Empty text, text without markup, a mismatched end tag and two root elements. The one document
  // is reused, so each refusal must also leave it without a document element.
  for (const char* bad : {"", "not xml", "<a><b></a>", "<a/><b/>"}) {
    EXPECT_FALSE(doc->loadXML(bad)) << bad;
    EXPECT_NE(doc->GetparseError()->GeterrorCode(), 0) << bad;
    EXPECT_EQ(doc->GetdocumentElement(), nullptr) << bad;
  }
  EXPECT_FALSE(doc->loadXML("<a>\n<b>\n</a>"));
  EXPECT_EQ(doc->GetparseError()->Getline(), 3);
  EXPECT_TRUE(doc->loadXML("<a/>"));
  // A successful load clears the error left by the failed one before it.
  EXPECT_EQ(doc->GetparseError()->GeterrorCode(), 0);
  EXPECT_FALSE(doc->load("/no/such/file.xml"));
}

TEST(MsXml, BuildSaveAndLoadFiles) {
  const std::string dir = gox::test::MakeTempDir("msxml_test_");
  ASSERT_FALSE(dir.empty());

  IXMLDOMDocumentPtr doc;
  ASSERT_EQ(doc.CreateInstance(CLSID_DOMDocument), S_OK);
  IXMLDOMElementPtr root = doc->createElement("QTBar");
  IXMLDOMElementPtr item = doc->createElement("Item");
  item->setAttribute("Name", "\xA4\xA4");  // Big5 for U+4E2D
  root->appendChild(item);
  item->setAttribute("Size", "12");  // the handle stays valid after it was placed
  doc->appendChild(root);
  // The XML declaration is an ordinary node made as a processing instruction with the target
  // "xml". It has to stand before the root, and its single quotes are printed as double quotes.
  doc->insertBefore(doc->createProcessingInstruction("xml", "version='1.0' encoding='big5'"), root);
  EXPECT_EQ(doc->Getxml(), "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n<QTBar><Item Name=\"\xA4\xA4\" Size=\"12\"/></QTBar>\r\n");
  // A second document element is refused.
  EXPECT_EQ(doc->appendChild(doc->createElement("Other")), nullptr);

  const std::string big5File = dir + "/big5.xml";
  ASSERT_EQ(doc->save(big5File.c_str()), S_OK);
  EXPECT_NE(FileBytes(big5File).find("Name=\"\xA4\xA4\""), std::string::npos);

  // The same document declared UTF-8 is written in UTF-8 and read back into Big5.
  IXMLDOMNodePtr decl = doc->GetfirstChild();
  ASSERT_EQ(decl->GetnodeName(), "xml");
  // save takes the target encoding from the declaration, so replacing that node is enough to
  // change the bytes written. The tree still holds Big5 text.
  doc->removeChild(decl);
  doc->insertBefore(doc->createProcessingInstruction("xml", "version='1.0' encoding='UTF-8'"), root);
  const std::string utf8File = dir + "/utf8.xml";
  ASSERT_EQ(doc->save(utf8File.c_str()), S_OK);
  // E4 B8 AD is U+4E2D in UTF-8, the character stored in the tree as A4 A4.
  EXPECT_NE(FileBytes(utf8File).find("Name=\"\xE4\xB8\xAD\""), std::string::npos);
  for (const std::string& f : {big5File, utf8File}) {
    IXMLDOMDocumentPtr back;
    back.CreateInstance(CLSID_DOMDocument30);
    ASSERT_TRUE(back->load(f.c_str())) << f;
    // Both files must give the same Big5 bytes, whichever encoding is on disk.
    EXPECT_EQ(Attr(back->selectSingleNode("/QTBar/Item"), "Name"), "\xA4\xA4") << f;
  }
  std::filesystem::remove_all(dir);
}

TEST(MsXml, HandlesOutliveTheirPlaceInTheTree) {
  IXMLDOMDocumentPtr doc = Load("<r><a v='1'/><b/></r>");
  IXMLDOMDocumentPtr same = doc;  // copies share the document
  IXMLDOMElementPtr a = doc->selectSingleNode("/r/a");
  IXMLDOMNodePtr removed = doc->GetdocumentElement()->removeChild(a);
  ASSERT_TRUE(removed);
  EXPECT_EQ(Attr(a, "v"), "1");
  EXPECT_EQ(doc->selectSingleNode("//a"), nullptr);  // gone from selections and output
  EXPECT_EQ(doc->GetdocumentElement()->Getxml(), "<r><b/></r>");
  EXPECT_EQ(a->GetparentNode(), nullptr);
  // Put back elsewhere.
  IXMLDOMNodePtr b = doc->selectSingleNode("/r/b");
  b->appendChild(a);
  EXPECT_EQ(doc->GetdocumentElement()->Getxml(), "<r><b><a v=\"1\"/></b></r>");

  // Children replaced by a text keep their handles.
  IXMLDOMNodePtr(b)->Puttext("t");
  // Puttext took a out of the tree for the second time, and its attribute must still be readable.
  EXPECT_EQ(Attr(a, "v"), "1");
  EXPECT_EQ(doc->GetdocumentElement()->Getxml(), "<r><b>t</b></r>");

  // A new load shows through every copy; old nodes stay readable, detached.
  ASSERT_TRUE(same->loadXML("<new/>"));
  EXPECT_EQ(doc->GetdocumentElement()->GetnodeName(), "new");
  EXPECT_EQ(Attr(a, "v"), "1");
  EXPECT_EQ(b->GetnodeName(), "b");

  // A node of another document is copied in.
  IXMLDOMDocumentPtr other = Load("<x><y k='2'/></x>");
  doc->GetdocumentElement()->appendChild(other->selectSingleNode("/x/y"));
  EXPECT_EQ(doc->GetdocumentElement()->Getxml(), "<new><y k=\"2\"/></new>");
  // The source document keeps its y, which shows that appending across documents copies and does
  // not move.
  EXPECT_TRUE(other->selectSingleNode("/x/y"));
}

// The element steps and the name and attribute views must give what the XPath steps and the
// copying getters give, from every kind of node: in the tree, removed, created, attributes, the
// document (whose hidden holder of detached nodes is an element too).
TEST(MsXml, ElementStepsAndViewsAgreeWithXPathAndGetters) {
  // The second text puts near misses between the Rows: a prefixed x:Row, a lower-case row, text
  // and a processing instruction. The third nests a Row inside a Row, so a step that descended too
  // far would return the wrong node.
  const char* texts[] = {
      kAnswer,
      "<?xml version='1.0'?><!--c--><Result><Data><Row a='1'/>text<Row/><x:Row xmlns:x='u'/><row/>"
      "<Detail/><?pi d?><Row b=''/></Data></Result>",
      "<a><Row><Row/></Row><![CDATA[z]]><Row/><b/></a>",
  };
  // The empty tag stands for any element. "#orphans" must find nothing, from the document node as
  // from the others.
  const char* tags[] = {"", "Row", "Data", "Result", "row", "x:Row", "Detail", "Subrow", "b", "#orphans"};
  for (const char* text : texts) {
    IXMLDOMDocumentPtr doc = Load(text);
    std::vector<IXMLDOMNodePtr> nodes{doc};
    auto add = [&](const IXMLDOMNodeListPtr& list) {
      for (long i = 0; list && i < list->Getlength(); ++i) nodes.push_back(list->Getitem(i));
    };
    // Detached nodes: a removed element with its children, a created one with a child.
    IXMLDOMNodePtr removed = doc->selectSingleNode("//Row[2]");
    // Row[2] counts within one parent, so a text where no parent has two Rows falls back to its
    // first Row.
    if (!removed) removed = doc->selectSingleNode("//Row");
    ASSERT_TRUE(removed);
    ASSERT_TRUE(removed->GetparentNode()->removeChild(removed));
    IXMLDOMElementPtr created = doc->createElement("Row");
    ASSERT_TRUE(created->appendChild(doc->createElement("Data")));
    ASSERT_TRUE(created->appendChild(doc->createElement("Row")));
    // Collected after the removal, so these lists hold only what is still in the tree. The
    // detached nodes are added separately below, with relative paths that start from each of them.
    add(doc->selectNodes("//node()"));
    add(doc->selectNodes("//@*"));
    for (const IXMLDOMNodePtr& detached : {removed, IXMLDOMNodePtr(created)}) {
      nodes.push_back(detached);
      add(detached->selectNodes(".//node()"));
      add(detached->selectNodes(".//@*"));
    }
    nodes.push_back(IXMLDOMNodePtr());
    for (size_t n = 0; n < nodes.size(); ++n) {
      const IXMLDOMNodePtr& node = nodes[n];
      SCOPED_TRACE(text + std::string(" node ") + std::to_string(n) + " " + node.GetnodeName());
      EXPECT_EQ(std::string(node.NodeNameView()), node.GetnodeName());
      // Gives a null handle for nodes that are not elements; both attribute readers must then
      // report every name as absent.
      IXMLDOMElementPtr element = node;
      for (const char* name : {"a", "b", "x", "ResetTime", "c"}) {
        auto view = element.GetAttributeView(name);
        auto copy = element.getAttribute(name);
        ASSERT_EQ(view.has_value(), copy.has_value()) << name;
        if (view) {
          EXPECT_EQ(std::string(*view), *copy) << name;
        }
      }
      for (const char* tag : tags) {
        // XPath has no empty name test, so the empty tag is compared with "*".
        std::string step = *tag ? tag : "*";
        IXMLDOMNodePtr child = node.FirstChildElement(tag), sibling = node.NextSiblingElement(tag);
        IXMLDOMNodePtr wantChild = node ? node.selectSingleNode(step.c_str()) : IXMLDOMNodePtr();
        // The [1] on following-sibling picks the nearest match after the node, which is the one
        // NextSiblingElement must return.
        IXMLDOMNodePtr wantSibling =
            node ? node.selectSingleNode(("following-sibling::" + step + "[1]").c_str()) : IXMLDOMNodePtr();
        EXPECT_EQ(bool(child), bool(wantChild)) << tag;
        EXPECT_EQ(bool(sibling), bool(wantSibling)) << tag;
        if (child && wantChild) {
          // Compares identity, not names: the texts hold several Rows, and a step that landed on
          // the wrong one would still have the right name.
          EXPECT_TRUE(child.IsSameNode(wantChild)) << tag;
        }
        if (sibling && wantSibling) {
          EXPECT_TRUE(sibling.IsSameNode(wantSibling)) << tag;
        }
      }
    }
  }
}
