/*
 * Saves bar pane settings to an in-memory XML element, loads them back and compares the two
 * objects. Whole objects are compared as one text holding the title, both lists and the fonts,
 * while the user-font flag lies outside that text and is checked apart. Hand-written elements then
 * show which keys a load insists on and how far it gets when one is absent.
 */
#include "miratholm/layout/settings/bar/CBarModeData.h"

#include <gtest/gtest.h>

#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "platform/win32/codepage.h"

namespace {

// Each number is followed by a comma, so 3 and 101 read "3,101," and an empty list reads as an
// empty text.
std::string Text(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) s += std::to_string(a[i]) + ",";
  return s;
}

std::string Fields(CBarModeData& d) {
  return std::to_string(d.GetShowTitle()) + "|" + Text(d.GetBarIDs()) + "|" + Text(d.GetSelectIDs()) + "|" +
         std::to_string(d.GetFontSize()) + "|" + d.GetTextFontFace().GetString() + "|" +
         d.GetDigitFontFace().GetString();
}

// Returns void because ASSERT_TRUE leaves by a plain return; a failed parse ends this helper only,
// and the calling test goes on.
void RoundTrip(CBarModeData& from, CBarModeData& to) {
  CXmlDoc w;
  ASSERT_TRUE(w.LoadStringA("<Mode Index='2'/>"));
  CXmlAttrSet* out = CXmlAttrSet::Create(w.GetRoot(), true);
  EXPECT_TRUE(from.Save(out, 1));
  // The text is copied out before the set is released, and the second document is parsed from that
  // copy alone.
  CString xml;
  out->GetXml(xml);
  out->Release();
  CXmlDoc r;
  ASSERT_TRUE(r.LoadStringA(xml));
  CXmlAttrSet* in = CXmlAttrSet::Create(r.GetRoot(), false);
  EXPECT_TRUE(to.Load(in, 1));
  in->Release();
}

TEST(BarModeData, RoundTripsDefaultsAndEveryFieldAndAssignsWithoutTheFlags) {
  CBarModeData every;
  // A new bar offers and shows item 3 alone.
  EXPECT_EQ("3,", Text(every.GetBarIDs()));
  EXPECT_EQ("3,", Text(every.GetSelectIDs()));
  // The constructor puts item 3 in both lists; without emptying them the ids added below would
  // follow it.
  every.GetBarIDs().RemoveAll();
  every.GetSelectIDs().RemoveAll();
  every.SetShowTitle(0);
  for (UINT id : {3u, 101u, 605u}) every.GetBarIDs().Add(id);
  every.GetSelectIDs().Add(101);
  every.SetFontSize(14);
  every.SetTextFontFace(ACP("新細明體"));
  every.SetDigitFontFace("Arial");
  every.m_nUseUserFont = 1;
  // Save writes the fonts only for an initialised object, so without this the changed size and
  // faces would not reach the copy.
  every.SetInitialized(1);
  CBarModeData fresh;
  for (CBarModeData* written : {&fresh, &every}) {
    CBarModeData read;
    read.GetBarIDs().Add(9);  // a reload replaces the lists
    RoundTrip(*written, read);
    EXPECT_EQ(Fields(read), Fields(*written));
    EXPECT_EQ(read.m_nUseUserFont, written->m_nUseUserFont);
  }
  CBarModeData assigned;
  assigned = every;
  EXPECT_EQ(Fields(assigned), Fields(every));
  EXPECT_EQ(0, assigned.m_nUseUserFont);
  // A change to the source after the assignment must not show in the target, so the two objects
  // may not share a list.
  every.GetBarIDs().Add(7);
  EXPECT_EQ("3,101,605,", Text(assigned.GetBarIDs()));
}

// FALSE means either that the text did not parse or that the load itself failed; the caller cannot
// tell which.
BOOL LoadXml(const char* xml, CModeData& to) {
  CXmlDoc r;
  if (!r.LoadStringA(xml)) return FALSE;
  CXmlAttrSet* in = CXmlAttrSet::Create(r.GetRoot(), false);
  const BOOL ok = to.Load(in, 1);
  in->Release();
  return ok;
}

TEST(BarModeData, TheTitleAndBothListsAreRequiredAndTheFontsNeedTheInitFlag) {
  CBarModeData fresh;
  CXmlDoc w;
  ASSERT_TRUE(w.LoadStringA("<Mode Index='2'/>"));
  CXmlAttrSet* out = CXmlAttrSet::Create(w.GetRoot(), true);
  ASSERT_TRUE(fresh.Save(out, 1));
  CString xml;
  out->GetXml(xml);
  const std::string text = xml.GetString();
  for (const char* key : {"ShowTitle=", "BarID=", "Select=", "UseUserFont=", "UseUserList=", "UseUserSymbol="})
    EXPECT_NE(text.find(key), std::string::npos) << key << " " << text;
  EXPECT_EQ(text.find("FontSize"), std::string::npos) << text;
  // The same set is written a second time; now that the object is initialised, the font keys must
  // be in it too.
  fresh.SetInitialized(1);
  ASSERT_TRUE(fresh.Save(out, 1));
  out->GetXml(xml);
  out->Release();
  for (const char* key : {"FontSize=", "TextFontFace=", "DigitFontFace="})
    EXPECT_NE(std::string(xml.GetString()).find(key), std::string::npos) << key;
  // A missing required key fails the load; what was read before it stays.
  struct Case {
    const char* xml;
    BOOL ok;
    int title;
    const char* bar;
  } cases[] = {
      {"<Mode ShowTitle='0' BarID='5,6' Select='6'/>", TRUE, 0, "5,6,"},
      {"<Mode BarID='5,6' Select='6'/>", FALSE, 1, "9,"},
      {"<Mode ShowTitle='0' Select='6'/>", FALSE, 0, "9,"},
      {"<Mode ShowTitle='0' BarID='5'/>", FALSE, 0, "5,"},
  };
  // Each object starts with title 1 and list 9, so the leftovers show where the load stopped.
  // Without BarID the title is already 0 but the list still reads "9,"; without Select both have
  // been replaced.
  for (const Case& c : cases) {
    CBarModeData d;
    d.GetBarIDs().RemoveAll();
    d.GetBarIDs().Add(9);
    EXPECT_EQ(LoadXml(c.xml, d), c.ok) << c.xml;
    EXPECT_EQ(d.GetShowTitle(), c.title) << c.xml;
    EXPECT_EQ(Text(d.GetBarIDs()), c.bar) << c.xml;
  }
}

}  // namespace
