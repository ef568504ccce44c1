// The user pane's settings through their attribute set: defaults, every field, the pane
// parameter (never saved) and the copy of the user-pane part.
#include "miratholm/layout/settings/user/CUserPaneModeData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "platform/win32/codepage.h"

namespace {

CString SaveXml(CUserPaneModeData& d) {
  CXmlDoc doc;
  EXPECT_TRUE(doc.LoadStringA("<Mode Index='13'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  EXPECT_TRUE(d.Save(set, 1));
  CString xml;
  set->GetXml(xml);
  set->Release();
  return xml;
}

void LoadXml(CUserPaneModeData& d, const CString& xml) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA(xml));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  EXPECT_TRUE(d.Load(set, 1));
  set->Release();
}

std::map<std::string, std::string> Fields(const CUserPaneModeData& d) {
  const RECT r = d.GetPreClient();
  return {{"LinkAddr", d.GetLinkAddr().GetString()},
          {"ShowScroll", std::to_string(d.GetShowScroll())},
          {"WFilterParam", d.GetWFilterParam().GetString()},
          {"ActiveItem", std::to_string(d.GetActiveItem())},
          {"Collapse", std::to_string(d.GetCollapse())},
          {"PreClient", std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                            std::to_string(r.bottom)}};
}

void SetEveryField(CUserPaneModeData& d) {
  d.SetLinkAddr(ACP("[WEB.MAINPAGE]/權證?id=1&x=\"2\""));
  d.SetShowScroll(0);
  d.SetWFilterParam("type=call");
  d.SetActiveItem(25221);
  d.SetCollapse(1);
  d.SetPreClient(RECT{10, 20, 300, 400});
}

TEST(UserPaneModeData, DefaultsAndEveryFieldRoundTrip) {
  CUserPaneModeData fresh;
  EXPECT_EQ(13, fresh.GetPaneMode());
  const std::map<std::string, std::string> defaults = {{"LinkAddr", "about:blank"}, {"ShowScroll", "1"},
                                                       {"WFilterParam", ""},        {"ActiveItem", "25220"},
                                                       {"Collapse", "0"},           {"PreClient", "0,0,0,0"}};
  EXPECT_EQ(defaults, Fields(fresh));

  CUserPaneModeData d;
  SetEveryField(d);
  d.SetPageParam("2330.TW");
  CUserPaneModeData back;
  LoadXml(back, SaveXml(d));
  EXPECT_EQ(Fields(d), Fields(back));
  EXPECT_TRUE(back.GetPageParam().IsEmpty());  // never saved
  LoadXml(back, "<Mode Index='13'/>");
  EXPECT_EQ(defaults, Fields(back));
}

TEST(UserPaneModeData, PaneParameterAndCopies) {
  struct Case {
    const char* param;
    const char* pageParam;
  };
  const Case cases[] = {{"2330.TW;x;y", "2330.TW"}, {"2330.TW", "2330.TW"}, {";rest", ""}, {"", "kept"}};
  for (const Case& c : cases) {
    CUserPaneModeData d;
    d.SetPageParam("kept");
    d.SetParamString(c.param, FALSE);
    EXPECT_STREQ(c.pageParam, d.GetPageParam()) << c.param;
  }
  CUserPaneModeData d, copy;
  SetEveryField(d);
  d.SetPageParam("p");
  d.SetFontSize(14);
  d.m_nUseUserFont = 1;
  copy.CopyValues(d);
  EXPECT_EQ(Fields(d), Fields(copy));
  EXPECT_STREQ("p", copy.GetPageParam());
  EXPECT_EQ(0, copy.m_nUseUserFont);
  copy.CopyFrom(&d);
  EXPECT_EQ(1, copy.m_nUseUserFont);
  copy.SetWFilterParam("");
  EXPECT_STREQ("type=call", copy.GetWFilterParam());
}

}  // namespace
