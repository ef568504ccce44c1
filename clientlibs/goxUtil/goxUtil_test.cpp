/*
 * Exercises XML documents, attribute sets and the typed helper over them. The round-trip tests
 * write through one Root, take the XML text and read it through a second Root, so a value can only
 * come back by way of the text. Other tests feed malformed values or documents and check that the
 * target keeps its former content. Tests that need files use TempDir, which gives each its own
 * folder, and the resource test also changes the process-wide resource folder and puts it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// A set over the root of a document loaded from text.
struct Root {
  // The checks are EXPECT because gtest's ASSERT returns from the function and cannot be used in a
  // constructor. After a failed load there is no root, Create answers null and set stays null.
  explicit Root(LPCSTR xml, bool writing) {
    EXPECT_TRUE(doc.LoadStringA(xml)) << doc.GetLastError().GetString();
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  // The set is released in the body, before the doc member is destroyed.
  ~Root() {
    if (set) set->Release();
  }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

std::string Xml(IAttrSet* set) {
  CString xml;
  EXPECT_TRUE(set->GetXml(xml));
  return xml.GetString();
}

void Fill(CStringArray& a, std::initializer_list<LPCSTR> items) {
  a.RemoveAll();
  for (LPCSTR s : items) a.Add(s);
}

// The sizes are compared first, so the loop never indexes past the end of b.
bool Same(const CStringArray& a, const CStringArray& b) {
  if (a.GetSize() != b.GetSize()) return false;
  for (INT_PTR i = 0; i < a.GetSize(); i++)
    if (a[i] != b[i]) return false;
  return true;
}

TEST(AttrSet, EveryValueFormRoundTripsThroughXmlText) {
  const CString big5 = ACP("台積電 許功蓋");  // 許 and 功 end in the byte 0x5C
  // Holds the characters XML treats specially, plus ',' and '%', which matter to list values. The
  // tab is there because an XML parser turns a literal tab in an attribute into a space; it
  // survives only as a character reference.
  const CString tricky = CString("a<b>c&d\"e]]>f'g") + "\t" + "x,y%z";
  CUIntArray uints;
  uints.Add(0);
  // The largest 32-bit unsigned value, which would not fit if the list were read as int.
  uints.Add(4294967295u);
  uints.Add(7);
  const int ints[3] = {-5, 0, 2147483647};
  CStringArray strings, oneEmptyList;
  // The items are chosen to upset a comma-separated form: an empty one, one with a comma, and one
  // that already looks like an escape and must not be decoded into a comma.
  Fill(strings, {"", "a,b", "%2C", "]]>", big5});
  // A list of one empty string must stay distinct from the empty list written as "NoStrings".
  Fill(oneEmptyList, {""});

  Root w("<Page/>", true);
  {
    CAttrSetHelper h(w.set);
    h.SetAttr("Int", -42);
    h.SetAttr("Bool", true);
    // The sum is not exactly 0.3 in binary; the exact comparison below holds only if enough digits
    // are written.
    h.SetAttr("Double", 0.1 + 0.2);
    h.SetAttr("Text", big5);
    h.SetAttr("Tricky", tricky);
    h.SetAttr("Rect", CRect(-1, 2, 300, 400));
    h.SetAttr("Size", CSize(1000, 999));
    h.SetAttr("UInts", uints);
    h.SetAttr("Ints", ints, 3);
    h.SetAttr("Strings", strings);
    h.SetAttr("NoStrings", CStringArray());
    h.SetAttr("OneEmpty", oneEmptyList);
    // Were the attribute added twice instead of replaced, the text would not be well formed and
    // the second Root could not load it.
    h.SetAttr("Int", 43);  // replaces
  }
  const std::string xml = Xml(w.set);
  // rfind from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(xml.rfind("<Page ", 0), 0u) << xml;
  // Inside an attribute "<", "&" and the quote must be references; ">" and "]]>" may stand.
  EXPECT_NE(xml.find("Tricky=\"a&lt;b"), std::string::npos) << xml;
  EXPECT_NE(xml.find("c&amp;d&quot;e"), std::string::npos) << xml;

  Root r(xml.c_str(), false);
  CAttrSetHelper h(r.set);
  int n = 0;
  bool b = false;
  double d = 0;
  CString text, trickyBack;
  CRect rc;
  CSize sz;
  CUIntArray uintsBack;
  int intsBack[3] = {};
  CStringArray stringsBack, none, oneEmpty;
  h.GetAttr("Int", n);
  h.GetAttr("Bool", b);
  h.GetAttr("Double", d);
  h.GetAttr("Text", text);
  h.GetAttr("Tricky", trickyBack);
  h.GetAttr("Rect", rc);
  h.GetAttr("Size", sz);
  h.GetAttr("UInts", uintsBack);
  h.GetOptionalAttr("Ints", intsBack, 3, nullptr);
  h.GetAttr("Strings", stringsBack);
  h.GetAttr("NoStrings", none);
  h.GetAttr("OneEmpty", oneEmpty);
  EXPECT_EQ(n, 43);
  EXPECT_TRUE(b);
  EXPECT_EQ(d, 0.1 + 0.2);
  EXPECT_EQ(text, big5);
  EXPECT_EQ(trickyBack, tricky);
  EXPECT_EQ(rc, CRect(-1, 2, 300, 400));
  EXPECT_EQ(sz, CSize(1000, 999));
  ASSERT_EQ(uintsBack.GetSize(), 3);
  EXPECT_EQ(uintsBack[1], 4294967295u);
  EXPECT_EQ(intsBack[0], -5);
  EXPECT_EQ(intsBack[2], 2147483647);
  EXPECT_TRUE(Same(stringsBack, strings));
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_TRUE(Same(oneEmpty, oneEmptyList));
}

TEST(AttrSet, KeyedChildrenAreFoundByKeyAndMadeOnlyWhenWriting) {
  Root w("<Page/>", true);
  // The repeated 2 must find the element made first, so the result has two Mode elements, in the
  // order 2, 1.
  for (int i : {2, 1, 2}) {
    IAttrSet* mode = w.set->GetKeyedChild("Mode", "Index", std::to_string(i).c_str());
    ASSERT_NE(mode, nullptr);
    CAttrSetHelper(mode).SetAttr("Init", i * 10);
    mode->Release();
  }
  // Asking for the child is enough to make it: an empty Param element appears in the text although
  // nothing was written to it.
  IAttrSet* param = w.set->GetChild("Param");
  ASSERT_NE(param, nullptr);
  param->Release();
  // The name is refused before any element is made, so the text compared next shows no trace of
  // it.
  EXPECT_EQ(w.set->GetKeyedChild("Bad Name", "Index", "1"), nullptr);
  EXPECT_EQ(Xml(w.set), "<Page><Mode Index=\"2\" Init=\"20\"/><Mode Index=\"1\" Init=\"10\"/><Param/></Page>");

  Root r(Xml(w.set).c_str(), false);
  // Keys match as exact text, so "01" finds nothing although it is the same number as "1".
  const struct {
    LPCSTR index;
    int init;  // -1: no such child
  } cases[] = {{"1", 10}, {"2", 20}, {"3", -1}, {"01", -1}};
  for (const auto& c : cases) {
    IAttrSet* mode = r.set->GetChildByAttr("Mode", "Index", c.index);
    if (c.init < 0) {
      EXPECT_EQ(mode, nullptr) << c.index;
      continue;
    }
    ASSERT_NE(mode, nullptr) << c.index;
    int init = 0;
    CAttrSetHelper(mode).GetAttr("Init", init);
    EXPECT_EQ(init, c.init);
    mode->Release();
  }
  EXPECT_EQ(r.set->GetChild("Missing"), nullptr);
  EXPECT_EQ(Xml(r.set).find("Missing"), std::string::npos) << "reading makes nothing";
}

TEST(AttrSet, KeptChildrenLiveUntilTheirParentIsReleased) {
  Root r("<K><Sub Index=\"0\" V=\"1\"/><Sub Index=\"1\" V=\"2\"/></K>", false);
  r.set->SetKeepChildMode(true);
  IAttrSet* a = r.set->GetKeyedChild("Sub", "Index", "0");
  IAttrSet* b = r.set->GetKeyedChild("Sub", "Index", "1");
  ASSERT_TRUE(a && b);
  a->Release();  // does nothing: the parent owns it
  int v = 0;
  CAttrSetHelper(a).GetAttr("V", v);
  EXPECT_EQ(v, 1);
  // Turning the mode off affects only children handed out later; a and b still belong to the set
  // and end with it.
  r.set->SetKeepChildMode(false);
  // b is never released by the caller; the leak checker of the sanitizer build would see it.
}

TEST(AttrSet, RequiredReadsThrowAndOptionalReadsFallBack) {
  // Each attribute breaks one rule: trailing letters, a number beyond int, an empty number, three
  // numbers for a size, a word for a bool, an empty list item, a count of 3 with one item, and an
  // item with the escape "%41".
  Root r("<S Int=\"12x\" Big=\"99999999999\" Empty=\"\" Size=\"1,2,3\" Bool=\"yes\" List=\"1,,2\" Strs=\"3,a\" Esc=\"1,%41\"/>", false);
  CAttrSetHelper h(r.set);
  const LPCSTR names[] = {"Missing", "Int", "Big", "Empty"};
  for (LPCSTR name : names) {
    int n = 7;
    try {
      h.GetAttr(name, n);
      ADD_FAILURE() << name << " read as " << n;
    } catch (CAttrSetException* e) {
      char msg[128];
      EXPECT_TRUE(e->GetErrorMessage(msg, sizeof msg));
      EXPECT_NE(std::string(msg).find(name), std::string::npos) << msg;
      // The exception is thrown as a pointer, in the MFC manner, so the handler that catches it
      // must also delete it.
      e->Delete();
    }
    EXPECT_EQ(n, 7) << "unchanged";
    // The optional read falls back for a malformed number as well as for a missing one: "12x"
    // gives 5.
    h.GetOptionalAttr(name, n, 5);
    EXPECT_EQ(n, 5) << name;
  }
  // Catches this one exception type only; another type would escape and fail the test.
  auto throws = [](auto&& read) {
    try {
      read();
    } catch (CAttrSetException* e) {
      e->Delete();
      return true;
    }
    return false;
  };
  CSize sz;
  bool b = false;
  CUIntArray list;
  CStringArray strs;
  EXPECT_TRUE(throws([&] { h.GetAttr("Size", sz); }));
  EXPECT_TRUE(throws([&] { h.GetAttr("Bool", b); }));
  EXPECT_TRUE(throws([&] { h.GetAttr("List", list); }));
  EXPECT_TRUE(throws([&] { h.GetAttr("Strs", strs); }));
  EXPECT_TRUE(throws([&] { h.GetAttr("Esc", strs); }));
  // A helper over no set must throw on use, not when it is constructed around null.
  EXPECT_TRUE(throws([&] { CAttrSetHelper(nullptr).SetAttr("A", 1); }));
  // The space makes the name invalid; the set refuses it and the helper turns that into an
  // exception.
  EXPECT_TRUE(throws([&] { h.SetAttr("bad name", 1); }));
  h.GetOptionalAttr("Missing", list);
  EXPECT_EQ(list.GetSize(), 0);
  CString text;
  h.GetOptionalAttr("Missing", text, "dflt");
  EXPECT_EQ(text, "dflt");
  // For text an empty value is valid, so the default is not used, whereas the same attribute read
  // as a number falls back.
  h.GetOptionalAttr("Empty", text, "dflt");
  EXPECT_EQ(text, "") << "present and empty is not missing";
}

// A list id of the "<type>,<id>" form, as the symbol library's is.
class TestListID : public CListIDUtil {
 public:
  TestListID(int type = 0, LPCSTR id = "") : type_(type), id_(id) {}
  CString ToString() const override {
    CString s;
    s.Format("%d,%s", type_, id_.GetString());
    return s;
  }
  // Splits at the first comma, so the id may hold further commas. A text with no comma or nothing
  // before it is refused with both fields unchanged.
  BOOL FromString(LPCSTR text) override {
    const char* comma = text ? strchr(text, ',') : nullptr;
    if (comma == nullptr || comma == text) return FALSE;
    type_ = atoi(text);
    id_ = comma + 1;
    return TRUE;
  }
  int type_;
  CString id_;
};

TEST(AttrSet, ListIdsTravelInTheirTextForm) {
  Root w("<S/>", true);
  // The id contains a comma itself: the text is "2," followed by the whole id, and must come back
  // uncut.
  const TestListID group(2, ACP("半導體,IC設計"));
  CAttrSetHelper(w.set).SetAttr("ListID", &group);
  Root r(Xml(w.set).c_str(), false);
  CAttrSetHelper h(r.set);
  TestListID back;
  h.GetAttr("ListID", back);
  EXPECT_EQ(back.type_, 2);
  EXPECT_EQ(back.id_, ACP("半導體,IC設計"));
  // Starts with values that differ from the default, so the type 4 can only come from the
  // fallback.
  TestListID missing(1, "x");
  h.GetOptionalAttr("Nothing", missing, TestListID(4, ""));
  EXPECT_EQ(missing.type_, 4);
  bool threw = false;
  try {
    TestListID none;
    h.GetAttr("Nothing", none);
  } catch (CAttrSetException* e) {
    threw = true;
    e->Delete();
  }
  EXPECT_TRUE(threw);
}

TEST(AttrSet, IntegerListsFillFromDefaults) {
  Root r("<S Two=\"1,2\" Four=\"1,2,3,4\" Bad=\"1,a\"/>", false);
  CAttrSetHelper h(r.set);
  const int defaults[3] = {7, 8, 9};
  // A list shorter than the array is filled up from the defaults: "1,2" gives 1, 2, 9. With a
  // minimum of 3 the same list is rejected whole and gives 7, 8, 9, as does a list with a bad
  // item. Items beyond the array are ignored.
  const struct {
    LPCSTR name;
    int minCount;
    int want[3];
  } cases[] = {
      {"Two", 0, {1, 2, 9}},  {"Two", 2, {1, 2, 9}},     {"Two", 3, {7, 8, 9}},
      {"Four", 3, {1, 2, 3}}, {"Missing", 0, {7, 8, 9}}, {"Bad", 0, {7, 8, 9}},
  };
  for (const auto& c : cases) {
    int v[3] = {0, 0, 0};
    h.GetOptionalAttr(c.name, v, 3, c.minCount, defaults);
    for (int i = 0; i < 3; i++) EXPECT_EQ(v[i], c.want[i]) << c.name << " min " << c.minCount << " [" << i << "]";
  }
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/goxutil.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // Copied only after mkdtemp has put the real name into the template.
    dir_ = tmpl;
  }
  void TearDown() override { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(TempDir, DocumentsKeepTheirLastGoodContent) {
  const std::string path = dir_ + "/Page.xml";
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA((std::string("<Page Name=\"") + ACP("自選股") + "\"/>").c_str()));
  ASSERT_TRUE(doc.SaveFile(path.c_str()));

  // A cut-off tag, no text, text without an element, and an end tag that does not match; each must
  // fail with a message.
  const LPCSTR bad[] = {"<Page", "", "text only", "<a></b>"};
  for (LPCSTR text : bad) {
    EXPECT_FALSE(doc.LoadStringA(text)) << text;
    EXPECT_FALSE(doc.GetLastError().IsEmpty()) << text;
    EXPECT_EQ(doc.GetRoot().GettagName(), "Page") << "the previous document stays: " << text;
  }
  EXPECT_FALSE(doc.LoadFile((dir_ + "/missing.xml").c_str()));
  EXPECT_NE(std::string(doc.GetLastError().GetString()).find("missing.xml"), std::string::npos);

  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(dir_ + "/broken.xml") << "<Page><Pane></Page>";
  EXPECT_FALSE(doc.LoadFile((dir_ + "/broken.xml").c_str()));
  EXPECT_FALSE(doc.SaveFile((dir_ + "/no/such/folder/x.xml").c_str()));

  // Reads the file from the one successful save, after the failed loads and the failed save on the
  // other object.
  CXmlDoc back;
  ASSERT_TRUE(back.LoadFile(path.c_str())) << back.GetLastError().GetString();
  CString name;
  EXPECT_TRUE(CXmlUtil::GetAttr(back.GetRoot(), "Name", name));
  EXPECT_EQ(name, ACP("自選股"));

  MSXML2::IXMLDOMDocument parsed;
  CString err;
  EXPECT_TRUE(CXMLHelper::ParseXMLFile(path.c_str(), parsed, &err));
  // parsed already holds the Page document here, which lets the check below show that a failure
  // does not replace it.
  EXPECT_FALSE(CXMLHelper::ParseXMLFile((dir_ + "/broken.xml").c_str(), parsed, &err));
  EXPECT_FALSE(err.IsEmpty());
  EXPECT_EQ(parsed.GetdocumentElement().GettagName(), "Page") << "left as it was";
}

TEST_F(TempDir, XmlResourcesAreReadByIdBesideTheStringTables) {
  ASSERT_EQ(mkdir((dir_ + "/strings").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((dir_ + "/xml").c_str(), 0700), 0);
  std::ofstream(dir_ + "/xml/900.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Result><Colorset style=\"1\"/></Result>";
  std::ofstream(dir_ + "/xml/902.xml") << "<Result><Colorset></Result>";
  // The folder is shared by the whole process, so it is put back at the end. The checks after the
  // change are EXPECT, which do not return early and so cannot skip that step.
  const std::string oldFolder = GetResourceFolder();
  // LoadRes goes up from this folder to its parent and then into xml, so id 900 is read from the
  // file written above.
  SetResourceFolder((dir_ + "/strings").c_str());
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadRes(900)) << doc.GetLastError().GetString();
  EXPECT_EQ(doc.GetRoot().GettagName(), "Result");
  struct Case {
    UINT id;
    const char* why;
  } bad[] = {{901, "901"}, {902, "902"}};
  // No file exists for 901, and the one for 902 is not well formed. Both messages must name the
  // id.
  for (const Case& c : bad) {
    EXPECT_FALSE(doc.LoadRes(c.id)) << c.id;
    EXPECT_NE(std::string(doc.GetLastError().GetString()).find(c.why), std::string::npos) << doc.GetLastError().GetString();
    EXPECT_TRUE(doc.GetDocument().selectSingleNode("/Result/Colorset[@style='1']")) << "the previous document stays";
  }
  SetResourceFolder(oldFolder.c_str());
}

TEST(XmlUtil, ValuesFromAttributesOrChildText) {
  MSXML2::IXMLDOMDocument doc;
  ASSERT_TRUE(CXMLHelper::ParseXML("<Info>\n  <Data A=\"1.5\" N=\"12\" T=\"x\">\n    <B> 2.25 </B><C>abc</C>\n  </Data>\n</Info>", doc));
  MSXML2::IXMLDOMNode data = doc.selectSingleNode("/Info/Data");
  ASSERT_TRUE(data);
  EXPECT_EQ(data.GetchildNodes().Getlength(), 2) << "white space between elements is dropped";
  // A is read from an attribute and B from a child's text, with its spaces trimmed. C and T hold
  // no number and Z does not exist, so v must keep its -1.
  const struct {
    LPCSTR name;
    BOOL ok;
    double value;
  } cases[] = {{"A", TRUE, 1.5}, {"B", TRUE, 2.25}, {"C", FALSE, -1}, {"T", FALSE, -1}, {"Z", FALSE, -1}};
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(CXmlUtil::GetValue(data, c.name, v), c.ok) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
  int n = 0;
  EXPECT_TRUE(CXmlUtil::GetAttr(data, "N", n));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(CXmlUtil::GetAttr(data, "T", n));
  // A failed text read empties its target, while a failed number read leaves it alone.
  CString t = "old";
  EXPECT_FALSE(CXmlUtil::GetAttr(data, "Z", t));
  EXPECT_TRUE(t.IsEmpty());
}

}  // namespace
