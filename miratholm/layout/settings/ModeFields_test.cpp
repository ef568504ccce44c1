#include "miratholm/layout/settings/ModeFields.h"

#include <gtest/gtest.h>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"

namespace {

// A settings class of every kind of row.
class CFieldsData : public CModeData {
 public:
  CFieldsData() : CModeData(2) { ResetModeFields(*this, Fields()); }
  static const ModeFieldTable& Fields() {
    static const ModeFieldTable fields = {
        ModeFontField().With(ModeField::kInitOnly),
        ModeUseUserFont(),
        ModeTitleField(&CFieldsData::title),
        ModeInt("Count", &CFieldsData::count, 4).Range(1, 9),
        ModeBool("On", &CFieldsData::on, true),
        ModeByte("Small", &CFieldsData::small, 7),
        ModeText("Name", &CFieldsData::name, "none"),
        ModeUInts("Ids", &CFieldsData::ids),
        ModeTexts("Names", &CFieldsData::names),
        ModeList("List", &CFieldsData::list),
        ModeInt("Must", &CFieldsData::must, 0).With(ModeField::kRequired),
        ModeInt("After", &CFieldsData::after, 5),
    };
    return fields;
  }
  BOOL Save(IAttrSet* set, int) override { return SaveModeFields(set, *this, Fields()); }
  BOOL Load(IAttrSet* set, int) override { return LoadModeFields(set, *this, Fields()); }

  int title = 0, count = 0, must = 0, after = 0;
  bool on = false;
  BYTE small = 0;
  CString name;
  CUIntArray ids;
  CStringArray names;
  CListID list;
};

void Change(CFieldsData& d) {
  d.SetFontSize(14);
  d.SetTextFontFace("T");
  d.m_nUseUserFont = 1;
  d.title = 0;
  d.count = 8;
  d.on = false;
  d.small = 3;
  d.name = "n";
  FillModeList(d.ids, {3, 1});
  FillModeList(d.names, {"a", "b,c"});
  d.list.SetData(2, "W", FALSE);
  d.must = 6;
  d.after = 9;
}

TEST(ModeFields, DefaultsSaveLoadCopyAndCompareFollowTheTable) {
  CFieldsData d;
  EXPECT_EQ(SaveModeXml(d),
            "<Mode Index=\"0\" UseUserFont=\"0\" ShowTitle=\"1\" Count=\"4\" On=\"1\" Small=\"7\" Name=\"none\" Ids=\"\" "
            "Names=\"0\" List=\"0,\" Must=\"0\" After=\"5\"/>");
  Change(d);
  d.SetInitialized(1);
  const CString all = SaveModeXml(d);
  EXPECT_EQ(all,
            "<Mode Index=\"0\" FontSize=\"14\" TextFontFace=\"T\" DigitFontFace=\"\" UseUserFont=\"1\" ShowTitle=\"0\" "
            "Count=\"8\" On=\"0\" Small=\"3\" Name=\"n\" Ids=\"3,1\" Names=\"2,a,b%2Cc\" List=\"2,W\" Must=\"6\" "
            "After=\"9\"/>");
  CFieldsData read;
  LoadModeXml(all, read);
  read.SetInitialized(1);
  EXPECT_EQ(SaveModeXml(read), all);
  EXPECT_TRUE(SameModeFields(read, d, CFieldsData::Fields()));

  // Copy and reset leave the shared flag words alone; comparison does not look at them.
  CFieldsData copy;
  CopyModeFields(copy, d, CFieldsData::Fields());
  EXPECT_EQ(copy.m_nUseUserFont, 0);
  EXPECT_TRUE(SameModeFields(copy, d, CFieldsData::Fields()));
  copy.names[1] = "b";
  EXPECT_FALSE(SameModeFields(copy, d, CFieldsData::Fields()));
  ResetModeFields(d, CFieldsData::Fields());
  EXPECT_EQ(d.m_nUseUserFont, 1);
  EXPECT_EQ(d.count, 4);
  EXPECT_EQ(d.ids.GetSize(), 0);
  EXPECT_EQ(d.list.ToString(), "0,");
}

TEST(ModeFields, LoadTakesDefaultsOffRangeAndStopsAtAMissingRequiredKey) {
  struct Case {
    const char* xml;
    BOOL loads;
    int count, must, after;
  };
  const Case cases[] = {
      {"<Mode Count='9' Must='2' After='1'/>", TRUE, 9, 2, 1},
      {"<Mode Count='10' Must='2'/>", TRUE, 4, 2, 5},
      {"<Mode Count='0' Must='x' After='1'/>", FALSE, 4, -1, -1},
      {"<Mode Count='3' After='1'/>", FALSE, 3, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CFieldsData d;
    d.must = d.after = -1;
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadStringA(c.xml));
    CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
    EXPECT_EQ(d.Load(set, 1), c.loads);
    set->Release();
    EXPECT_EQ(d.count, c.count);
    EXPECT_EQ(d.must, c.must);
    EXPECT_EQ(d.after, c.after);
    // A missing face reads as the system parameters' one.
    CString text, digit;
    GetSysParam().GetDefaultFontFaces(text, digit);
    EXPECT_EQ(d.GetTextFontFace(), text);
  }
}

}  // namespace
