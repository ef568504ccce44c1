// A list id stores itself through the attribute helper in its text form.
#include <gtest/gtest.h>

#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"

namespace {

// Writes the id into one document and reads it back from a second one loaded from the first one's
// XML, so the stored text alone carries it.
TEST(ListIDAttr, AListIdTravelsThroughAnAttributeSet) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA("<S/>"));
  CXmlAttrSet* w = CXmlAttrSet::Create(doc.GetRoot(), true);
  const CListID group(LISTID_GROUP, "Semis,IC");
  CAttrSetHelper(w).SetAttr("ListID", &group);
  CString xml;
  w->GetXml(xml);
  w->Release();
  CXmlDoc back;
  ASSERT_TRUE(back.LoadStringA(xml));
  CXmlAttrSet* r = CXmlAttrSet::Create(back.GetRoot(), false);
  CListID read;
  CAttrSetHelper(r).GetAttr("ListID", read);
  r->Release();
  EXPECT_EQ(read, group);
  // The comma inside a group id must come through: only the first comma of "2,Semis,IC" separates
  // type from id.
  EXPECT_EQ(read.GetID(), "Semis,IC");
}

}  // namespace
