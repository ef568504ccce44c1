/*
 * Runs the table functions over two small settings classes whose rows cover different kinds and
 * flags. Each class resets itself through its table when built, and its Save and Load pass that
 * same table on, so one expected XML string checks row order, defaults and text forms together.
 * The tests write an object out, read the text into a second object and compare the two.
 * Hand-written elements then reach what a round trip cannot: values off the range, missing keys
 * and short lists.
 */
#include "miratholm/layout/settings/ModeFields.h"

#include <gtest/gtest.h>

#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"

namespace {

// A settings class of every kind of row.
class CFieldsData : public CModeData {
 public:
  // The member initialisers below are only zeros and false. The reset runs after them and gives
  // title 1, count 4, on true, small 7, name "none" and after 5.
  CFieldsData() : CModeData(2) { ResetModeFields(*this, Fields()); }
  static const ModeFieldTable& Fields() {
    // Row order matters to the tests: it is the attribute order in the expected strings, and After
    // stands behind the required Must so that a failed load can be seen to leave it alone.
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

// Moves the rows off their defaults, with count 8 kept inside 1..9 so that it survives loading.
// The digit face is not set, and the entry "b,c" holds the list separator, so saving has to escape
// it.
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
  // The object is not initialised yet, so the font row writes nothing. An empty Ids list gives an
  // empty text, while Names starts with its entry count and gives 0.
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
  // The table has no row for the initialised state, so it is set by hand; the font row needs it to
  // be written again. The equal text also shows that a digit face present but empty stays empty,
  // unlike a missing one.
  read.SetInitialized(1);
  EXPECT_EQ(SaveModeXml(read), all);
  EXPECT_TRUE(SameModeFields(read, d, CFieldsData::Fields()));

  // Copy and reset leave the shared flag words alone; comparison does not look at them.
  CFieldsData copy;
  CopyModeFields(copy, d, CFieldsData::Fields());
  EXPECT_EQ(copy.m_nUseUserFont, 0);
  EXPECT_TRUE(SameModeFields(copy, d, CFieldsData::Fields()));
  // One changed entry in lists of equal length must be enough to make the objects differ.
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
  // Count 9 is the top of the range and is kept; 10 and 0 are off it and give 4. In the second
  // case the missing After gives 5. An unreadable or missing Must ends the load with Count already
  // stored and After not reached.
  const Case cases[] = {
      {"<Mode Count='9' Must='2' After='1'/>", TRUE, 9, 2, 1},
      {"<Mode Count='10' Must='2'/>", TRUE, 4, 2, 5},
      {"<Mode Count='0' Must='x' After='1'/>", FALSE, 4, -1, -1},
      {"<Mode Count='3' After='1'/>", FALSE, 3, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    CFieldsData d;
    // Neither a default nor a value in the cases is -1, so finding it afterwards proves that the
    // row was not written.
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
    // This holds for the refused elements too, because the font row stands ahead of Must in the
    // table.
    EXPECT_EQ(d.GetTextFontFace(), text);
  }
}

// The rows that write only what differs from the default, read ahead, clamp, take a short list
// and hold a rectangle.
class COddFieldsData : public CModeData {
 public:
  COddFieldsData() : CModeData(2) { ResetModeFields(*this, Fields()); }
  static const ModeFieldTable& Fields() {
    // Must comes first in the file, yet the font and Step rows are read before it because of
    // kLoadFirst. The Pan function casts the base reference down to this class, so the table may
    // only be used with COddFieldsData objects.
    static const ModeFieldTable fields = {
        ModeInt("Must", &COddFieldsData::must, 0).With(ModeField::kRequired),
        ModeFontField().With(ModeField::kSkipDefault | ModeField::kLoadFirst),
        ModeInt("Step", &COddFieldsData::step, 3).Range(0, 20).With(ModeField::kClamp | ModeField::kLoadFirst),
        ModeIntList("Pan", [](CModeData& d) { return static_cast<COddFieldsData&>(d).pan; }, 3, 1)
            .With(ModeField::kPartialList),
        ModeInt("Gap", &COddFieldsData::gap, 3).With(ModeField::kSkipDefault),
        ModeBool("Dual", &COddFieldsData::dual, false).With(ModeField::kSkipDefault),
        ModeRect("Box", &COddFieldsData::box),
    };
    return fields;
  }
  BOOL Save(IAttrSet* set, int) override { return SaveModeFields(set, *this, Fields()); }
  BOOL Load(IAttrSet* set, int) override { return LoadModeFields(set, *this, Fields()); }

  int must = 0, step = 0, gap = 0;
  int pan[3] = {};
  bool dual = false;
  RECT box{};
};

TEST(ModeFields, DefaultSkippingReadAheadClampedPartialAndRectangleRows) {
  COddFieldsData d;
  // Reset leaves the fonts to CModeData, so they are cleared by hand to give the font row nothing
  // to write.
  d.SetFontSize(0);
  d.SetTextFontFace("");
  d.SetDigitFontFace("");
  // Gap and Dual are left out at their defaults. Step, Pan and Box lack kSkipDefault and are
  // written even when unchanged.
  EXPECT_EQ(SaveModeXml(d), "<Mode Index=\"0\" Must=\"0\" Step=\"3\" Pan=\"1,1,1\" Box=\"0,0,0,0\"/>");
  d.SetFontSize(14);
  d.SetDigitFontFace("D");
  d.gap = 4;
  d.dual = true;
  d.box = RECT{1, 2, 3, 4};
  const CString all = SaveModeXml(d);
  EXPECT_EQ(all, "<Mode Index=\"0\" Must=\"0\" FontSize=\"14\" DigitFontFace=\"D\" Step=\"3\" Pan=\"1,1,1\" Gap=\"4\" Dual=\"1\" "
                 "Box=\"1,2,3,4\"/>");
  COddFieldsData read;
  LoadModeXml(all, read);
  // The missing text face reads as the system parameters' one.
  d.SetTextFontFace(read.GetTextFontFace());
  EXPECT_TRUE(SameModeFields(read, d, COddFieldsData::Fields()));
  COddFieldsData copy;
  CopyModeFields(copy, d, COddFieldsData::Fields());
  EXPECT_EQ(copy.box.bottom, 4);
  copy.box.left = 9;
  EXPECT_FALSE(SameModeFields(copy, d, COddFieldsData::Fields()));
  ResetModeFields(copy, COddFieldsData::Fields());
  EXPECT_EQ(copy.box.left, 0);

  // Without the required key the rows read ahead of it are read; the rest are not.
  CXmlDoc doc;
  // Must is absent, so the load fails after the two kLoadFirst rows: Step 99 is clamped to 20 and
  // the size 12 is taken. Pan and Gap keep what the constructor gave them, although the element
  // has both.
  ASSERT_TRUE(doc.LoadStringA("<Mode Step='99' FontSize='12' Pan='0,5' Gap='8'/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  COddFieldsData partial;
  EXPECT_FALSE(partial.Load(set, 1));
  EXPECT_EQ(partial.step, 20);
  EXPECT_EQ(partial.GetFontSize(), 12);
  EXPECT_EQ(partial.pan[0], 1);
  EXPECT_EQ(partial.gap, 3);
  // With it, a short list gives its values and the default for the rest; a value below the range
  // is brought to its low end.
  set->Release();
  // The same object is loaded again, so Step has to go from 20 to 0, and Pan "0,5" becomes 0, 5,
  // 1.
  LoadModeXml("<Mode Must='1' Step='-4' Pan='0,5' Gap='8'/>", partial);
  EXPECT_EQ(partial.step, 0);
  EXPECT_EQ(partial.pan[0], 0);
  EXPECT_EQ(partial.pan[1], 5);
  EXPECT_EQ(partial.pan[2], 1);
  EXPECT_EQ(partial.gap, 8);
}

}  // namespace
