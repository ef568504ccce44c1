// The saved text of drawn objects: objects come back equal, sections are found and replaced by
// their whole key, an object cut short keeps its defaults, and a damaged object is skipped while
// the others load.
#include "miratholm/chart/tools/CToolDataFile.h"

#include <gtest/gtest.h>

namespace {

// The line colour 0x00FF8000 is 16744448 in decimal, which is how the handwritten texts below
// spell it.
CToolObject Trend() {
  CToolObject o;
  o.nType = kToolTrend;
  o.strArea = "2";
  o.nFreq = 8;
  o.anchors[0] = {20250303, 0, 1234.5, 10};
  o.anchors[1] = {20250307, 0, 1301.25, 14};
  o.crLine = 0x00FF8000;
  return o;
}

// Style 1 and alignment 2 are the first two numbers in the last part of a comment's text, as in
// "1?2?0?aGk=".
CToolObject Comment(const char* text) {
  CToolObject o;
  o.nType = kToolComment;
  o.strArea = "2";
  o.nFreq = 8;
  o.anchors[0] = {20250305, 0, 1250, 12};
  o.nFontStyle = 1;
  o.nAlign = 2;
  o.strText = text;
  return o;
}

TEST(ToolDataFile, ObjectsComeBackEqual) {
  EXPECT_EQ(CString("0::0:0:0#0#0.000000#0;0#0#0.000000#0;0#0#0.000000#0:-1:0#1#-1#-1"),
            CToolDataFile::FormatObject(CToolObject()));
  // Comment texts that hold the format's own separators, no text at all, or bytes above 0x7F must
  // come back unchanged.
  const CToolObject cases[] = {CToolObject(), Trend(), Comment("a:b|c?d[e]"), Comment(""), Comment("\xA4\xA4\xA4\xE5")};
  for (const CToolObject& o : cases) {
    const CString text = CToolDataFile::FormatObject(o);
    CToolObject back;
    // A type no case uses, so a parse that leaves the target untouched cannot pass for a default
    // object.
    back.nType = 99;
    ASSERT_TRUE(CToolDataFile::ParseObject(text, &back)) << text.GetString();
    EXPECT_EQ(o, back) << text.GetString();
  }
  // An older anchor of three numbers is placed by its date and time.
  CToolObject old;
  ASSERT_TRUE(CToolDataFile::ParseObject("1:2:8:0:20250303#0#12.5;0#0#0:-1:0#1#-1#255", &old));
  // The anchor with a date gets bar -1 for its missing fourth number, while the one with date 0
  // keeps bar 0.
  EXPECT_EQ(-1, old.anchors[0].nBar);
  EXPECT_EQ(0, old.anchors[1].nBar);
}

TEST(ToolDataFile, ADamagedObjectIsRefusedAndTheOthersOfItsSectionLoad) {
  // Each text spoils one field: the type, an anchor's value, an anchor's time, a colour, the
  // encoded comment text, a value too large for a double, and a frequency too large for a 32-bit
  // integer.
  const char* damaged[] = {"x:2:8:0:0#0#0#0:-1:0#1#-1#-1",
                           "1:2:8:0:0#0#abc#0:-1:0#1#-1#-1",
                           "1:2:8:0:0#x:-1:0#1#-1#-1",
                           "1:2:8:0:0#0#0#0:-1:0#1#red#-1",
                           "19:2:8:0:0#0#0#0:-1:1?2?255?not base64!?12",
                           "1:2:8:0:0#0#1e999#0:-1:0#1#-1#-1",
                           "1:2:99999999999:0:0#0#0#0:-1:0#1#-1#-1"};
  for (const char* text : damaged) {
    CToolObject o = Trend();
    EXPECT_FALSE(CToolDataFile::ParseObject(text, &o)) << text;
    // A refused text must leave the target as it was, with no field half written.
    EXPECT_EQ(Trend(), o) << text;
  }
  const std::vector<CToolObject> list = {Trend(), Comment("note")};
  const CString body = CToolDataFile::FormatList(list);
  const CString text = "[2330.TW]" + CToolDataFile::FormatObject(list[0]) + "|1:2:8:0:bad|" +
                       CToolDataFile::FormatObject(list[1]);
  std::vector<CToolObject> read;
  // The result counts the damaged objects: one here, for the piece ending in "bad", while its two
  // neighbours load in order.
  EXPECT_EQ(1, CToolDataFile::ParseSectionItems("2330.TW", text, &read));
  EXPECT_EQ(list, read);
  read.clear();
  EXPECT_EQ(0, CToolDataFile::ParseSectionItems("2330.TW", "[2330.TW]" + body, &read));
  EXPECT_EQ(list, read);
}

// What an object's text lacks keeps its default; what it has too much is ignored.
TEST(ToolDataFile, AnObjectCutShortOrOverlongReadsTheFieldsItHas) {
  CToolObject partial;
  partial.nType = kToolTrend;
  partial.strArea = "2";
  partial.nFreq = 8;
  CToolObject all = Trend();
  // The text has 7 in this place; any such nonzero flag is expected to read as 1.
  all.bAllAreas = 1;
  CToolObject first = Trend();
  // The second anchor has just two numbers, too few to use, so the whole anchor falls back to its
  // defaults. The fourth anchor and the ":extra" part are ignored.
  first.anchors[1] = CToolObjectAnchor();
  CToolObject styled = Trend();
  styled.nLineStyle = 2;
  styled.nLineWidth = 3;
  styled.crFill = 5;
  // "2#3#5" gives style, width and fill; the fourth number is absent, so the line colour is the
  // default and not the one Trend sets.
  styled.crLine = CToolObject().crLine;
  CToolObject note = Comment("hi");
  // The third number of "1?2?0?aGk=" is the text colour, and "aGk=" is "hi" in base64.
  note.crText = 0;
  const struct {
    CString text;
    CToolObject want;
  } cases[] = {
      {"", CToolObject()},
      {"1:2:8", partial},
      {"1:2:8:7:20250303#0#1234.500000#10;20250307#0#1301.250000#14;0#0#0.000000#0:-1:0#1#-1#16744448", all},
      {"1:2:8:0:20250303#0#1234.5#10;20250307#0;0#0#0#0;1#1#1#1:-1:0#1#-1#16744448:extra", first},
      {"1:2:8:0:20250303#0#1234.5#10;20250307#0#1301.25#14:-1:2#3#5", styled},
      {"19:2:8:0:20250305#0#1250#12:-1:1?2?0?aGk=", note},
  };
  for (const auto& c : cases) {
    CToolObject o = Trend();
    // The target starts out full of other values, which shows that a successful parse resets the
    // fields its text lacks.
    o.strText = "x";
    ASSERT_TRUE(CToolDataFile::ParseObject(c.text, &o)) << c.text.GetString();
    EXPECT_EQ(c.want, o) << c.text.GetString();
  }
  // Two separators in a row hold an object of defaults; a last separator none.
  const CString one = CToolDataFile::FormatObject(Trend());
  std::vector<CToolObject> read;
  EXPECT_EQ(0, CToolDataFile::ParseSectionItems("K", "[K]" + one + "||" + one + "|", &read));
  EXPECT_EQ((std::vector<CToolObject>{Trend(), CToolObject(), Trend()}), read);
}

TEST(ToolDataFile, SectionsAreFoundAndReplacedByTheirWholeKey) {
  const CString one = CToolDataFile::FormatObject(Trend());
  const CString text = "[X2330.TW]" + one + "[2330.TW]" + one + "|" + one + "[2317.TW]" + one;
  std::vector<CToolObject> read;
  CToolDataFile::ParseSectionItems("2330.TW", text, &read);
  // Two objects prove the match: the section of X2330.TW, whose key ends in the same letters,
  // would have added a third.
  EXPECT_EQ(2u, read.size());
  read.clear();
  // A key that is merely the tail of a stored one must find nothing.
  CToolDataFile::ParseSectionItems("330.TW", text, &read);
  EXPECT_EQ(0u, read.size());
  struct Case {
    const char* key;
    // An empty body removes the section together with its header, and a key not found is appended
    // at the end.
    CString whole, body, want;
  } cases[] = {
      {"2330.TW", text, "B", "[X2330.TW]" + one + "[2330.TW]B[2317.TW]" + one},
      {"2330.TW", text, "", "[X2330.TW]" + one + "[2317.TW]" + one},
      {"2317.TW", text, "", "[X2330.TW]" + one + "[2330.TW]" + one + "|" + one},
      {"0005.hk", text, "B", text + "[0005.hk]B"},
      {"0005.hk", "", "B", "[0005.hk]B"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, CToolDataFile::ReplaceSection(c.key, c.whole, c.body)) << c.key;
}

}  // namespace
