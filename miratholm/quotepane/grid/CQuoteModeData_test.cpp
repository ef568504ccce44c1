/*
 * Exercises the quote pane settings by writing them to an in-memory XML element, reading them back
 * and comparing the two objects. SaveXml and LoadXml carry the data through an Element, and
 * Fingerprint flattens an object into one text so that a single comparison covers all its saved
 * settings. Other tests check the defaults, the alert condition text, copying and the clamping of
 * the grid shape. The last one needs a stock manager and sets up a rig for it; the fixture fixes
 * the system fonts that several expectations rest on.
 */
#include "miratholm/quotepane/grid/CQuoteModeData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/win32/codepage.h"

namespace {

// Holds a document and an attribute set made over its root, for writing or for reading.
struct Element {
  explicit Element(bool writing, LPCSTR xml = "<Mode Index='4'/>") {
    EXPECT_TRUE(doc.LoadStringA(xml));
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  // The body runs before the members are destroyed, so the set is released while the document
  // under it still exists.
  ~Element() { set->Release(); }
  // Asks only whether the key is there; an empty value counts as present as long as the lookup
  // succeeds.
  bool Has(const char* name) {
    CString v;
    return set->GetAttrText(name, v) != FALSE;
  }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

// Starts from a bare element each time, so the text holds nothing left from an earlier save.
CString SaveXml(CQuoteModeData& d) {
  Element w(true);
  EXPECT_TRUE(d.Save(w.set, 1));
  CString xml;
  w.set->GetXml(xml);
  return xml;
}

// Passes on the result of Load without asserting it, because some tests expect a failure.
bool LoadXml(CQuoteModeData& d, const CString& xml) {
  Element r(false, xml);
  return d.Load(r.set, 1) != FALSE;
}

// Arrays built in place, for the setters that copy them.
struct Strings {
  Strings(std::initializer_list<const char*> items) {
    for (const char* s : items) a.Add(s);
  }
  // Lets a temporary be passed straight to a setter. The array dies with the full expression, so
  // it must not be kept by reference.
  operator const CStringArray&() const { return a; }
  CStringArray a;
};

struct UInts {
  UInts(std::initializer_list<UINT> items) {
    for (UINT u : items) a.Add(u);
  }
  operator const CUIntArray&() const { return a; }
  CUIntArray a;
};

// Each item is followed by ';', which tells an empty array ("") from one holding an empty string
// (";").
std::string Text(const CStringArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) (s += a[i].GetString()) += ";";
  return s;
}

std::string Text(const CUIntArray& a) {
  std::string s;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) (s += std::to_string(a[i])) += ";";
  return s;
}

// Everything Save writes, as one comparable text.
std::string Fingerprint(CQuoteModeData& d) {
  // Both getters leave their argument alone when there is nothing to report, so the two texts are
  // then simply empty.
  CString symbol;
  d.GetSymbolID(&symbol);
  CString conditions;
  d.FormatAlertConditions(conditions);
  std::string s;
  // A newly persisted setting has to be added to this text, or the round trip and copy tests will
  // not notice when it is lost.
  for (int v : {d.GetFontSize(), d.GetShowTitle(), d.GetShowSubTitle(), d.GetSubTitleCnt(), d.GetLockSymbol(),
                static_cast<int>(d.IsGroupLocked()), d.GetRow(), d.GetColumn(), d.GetCycleMode(),
                static_cast<int>(d.GetPartialSort()), d.GetSortColumn(), d.GetAscending(), d.GetCycleTime(),
                d.GetFirstCol(), d.GetScreenStart(), d.GetGridAlign(), d.GetShowHeader(), d.GetShowUpDownSymbol(),
                d.GetShowSuttle(), d.GetShowCursor(), d.GetBkCue(), d.GetSignalCue(), d.m_nUseUserFont,
                d.m_nUseUserList, d.m_nUseUserSymbol, d.GetShowMessageField()})
    (s += std::to_string(v)) += ",";
  s += std::string("|") + d.GetTextFontFace().GetString() + "|" + d.GetDigitFontFace().GetString() + "|" +
       d.GetListID(FALSE)->ToString().GetString() + "|" + d.GetTitleListID().GetString() + "|" +
       symbol.GetString() + "|" + Text(*d.GetColumnWidths()) + "|" + Text(*d.GetSortIdxInList()) + "|" +
       Text(*d.GetSortIdx()) + "|" + Text(*d.GetGroupType()) + "|" + Text(*d.GetGroupID()) + "|" +
       Text(*d.GetSelectedGroup()) + "|" + Text(*d.GetCheckedAlertID()) + "|" + Text(*d.GetSelectAlertID()) + "|" +
       conditions.GetString();
  return s;
}

class QuoteModeData : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives the system font a known size and faces; later tests expect 16 and "SysText" where an
    // object has no font of its own.
    GetSysParam().SetDefaultFont(16);
    GetSysParam().SetDefaultFontFaces("SysText", "SysDigit");
  }
};

TEST_F(QuoteModeData, RoundTripsEveryFieldThroughItsAttributeSet) {
  struct Case {
    const char* name;
    // Applied to a fresh object, so each case states only what differs from the defaults.
    std::function<void(CQuoteModeData&)> fill;
  } cases[] = {
      {"defaults", [](CQuoteModeData&) {}},
      {"every field",
       [](CQuoteModeData& d) {
         d.SetFontSize(20);
         d.SetTextFontFace("Face A");
         d.SetDigitFontFace("Face B");
         CListID id(LISTID_USER, "L7");
         d.SetListID(&id);
         d.SetTitleListID("_T2");
         d.SetSymbolID("2330.TW", TRUE, FALSE);
         d.SetShowTitle(0);
         d.SetShowSubTitle(0);
         d.SetSubTitleCnt(3);
         d.SetLockSymbol(1);
         d.SetLockGroup(TRUE);
         d.SetRow(2);
         d.SetColumn(3);
         d.SetCycleMode(1);
         d.SetPartialSort(FALSE);
         // Gives three zeros, and the two calls after it make them 60, 0 and 50, the last being 44
         // plus the margin of 6. The zero in the middle must survive as well.
         d.ResetColumnWidths(3);
         d.SetColumnWidth(0, 60, FALSE);
         d.SetColumnWidth(2, 44, TRUE);
         d.SetSort(5, 1);
         d.SetCycleTime(9);
         d.SetSortIdxInList(UInts({2, 0, 1}));
         d.SetSortIdx(UInts({7, 8}));
         d.SetFirstCol(4);
         d.SetScreenStart(40);
         d.SetGridAlign(2);
         d.SetShowHeader(0);
         d.SetShowUpDownSymbol(0);
         d.SetShowSuttle(0);
         d.SetShowCursor(1);
         d.SetBkCue(1);
         d.SetSignalCue(1);
         d.SetGroupType(UInts({2, 3}));
         // The ids contain a comma and a percent sign, to show that such characters come back as
         // part of an id and do not split or change it.
         d.SetGroupID(Strings({"G,1", "G%2"}));
         d.SetSelectedGroup(UInts({1}));
         d.m_nUseUserFont = d.m_nUseUserList = d.m_nUseUserSymbol = 1;
         d.SetCheckedAlertID(Strings({"AL000134.TW"}));
         d.SetSelectAlertID(Strings({"A", "B"}));
         // Both records have parameters, because one without them would not be written; the second
         // is disabled to cover that flag too.
         d.SetAlertConditions({{1, 0, 1, {5, 9}, -1}, {8, 1, 0, {2}, -1}});
         d.SetShowMessageField(1);
       }},
      {"Big5 text",
       [](CQuoteModeData& d) {
         // The second byte of a Big5 character can fall in the ASCII range, so double-byte text
         // may break where plain text does not. One group id below also mixes in a real comma.
         d.SetTextFontFace(ACP("新細明體"));
         d.SetTitleListID(ACP("自選欄位"));
         d.SetSymbolID(ACP("台積電"), TRUE, FALSE);
         d.SetGroupID(Strings({ACP("電子,股"), ACP("金融")}));
       }},
  };
  for (const Case& c : cases) {
    CQuoteModeData out;
    // Without this the fonts, the list, the title and the active symbol would not be written, and
    // cases that set them could not match.
    out.SetInitialized(1);
    c.fill(out);
    CQuoteModeData in;
    in.SetInitialized(1);
    ASSERT_TRUE(LoadXml(in, SaveXml(out))) << c.name;
    EXPECT_EQ(Fingerprint(out), Fingerprint(in)) << c.name;
    // For cases without a symbol both sides are empty; otherwise Load must have recorded the
    // symbol it read.
    CString active;
    in.GetSymbolID(&active);
    EXPECT_EQ(active, in.GetLoadedSymbolID()) << c.name;
  }
}

TEST_F(QuoteModeData, ReloadingAnElementNeverDuplicatesItsEntries) {
  CQuoteModeData out;
  out.SetInitialized(1);
  out.SetAlertConditions({{1, 0, 1, {5}, -1}, {7, 1, 1, {3, 4}, -1}});
  out.SetCheckedAlertID(Strings({"X"}));
  out.SetGroupID(Strings({"G1", "G2"}));
  out.ResetColumnWidths(2);
  const CString xml = SaveXml(out);

  // Loaded three times over the same object: with appending lists the sizes would be three times
  // those expected.
  CQuoteModeData in;
  for (int pass = 0; pass < 3; ++pass) ASSERT_TRUE(LoadXml(in, xml));
  EXPECT_EQ(2u, in.GetAlertConditions()->size());
  EXPECT_EQ(1, in.GetCheckedAlertID()->GetSize());
  EXPECT_EQ(2, in.GetGroupID()->GetSize());
  EXPECT_EQ(2, in.GetColumnWidthCount());
  EXPECT_EQ(Fingerprint(out), Fingerprint(in));

  // An element without conditions leaves none from the one loaded before.
  ASSERT_TRUE(LoadXml(in, "<Mode ShowTitle='1' LockSymbol='0' Column='1' CycleMode='0' SortColumn='-1' "
                          "Ascending='0' CycleTime='3'/>"));
  // The element above has the required keys only, so the load succeeds and the absent lists must
  // come out empty, not as they were.
  EXPECT_TRUE(in.GetAlertConditions()->empty());
  EXPECT_EQ(0, in.GetGroupID()->GetSize());
}

TEST_F(QuoteModeData, SavesOnlyWhatItsStateAllows) {
  // Left uninitialised on purpose, which keeps the six keys of the first loop out of the element.
  CQuoteModeData d;
  d.ResetColumnWidths(2);
  {
    Element w(true);
    ASSERT_TRUE(d.Save(w.set, 1));
    for (const char* key : {"FontSize", "TextFontFace", "DigitFontFace", "ListID", "TitleListID", "ActiveSymbolID"})
      EXPECT_FALSE(w.Has(key)) << key;
    // AlertCondition is expected although there are no conditions: it is written with an empty
    // text.
    for (const char* key : {"ShowTitle", "ColumnWidth", "ShowMessageField", "AlertCondition"})
      EXPECT_TRUE(w.Has(key)) << key;
  }
  // From here the pane counts as still fitting its widths, so the two widths set above must not be
  // saved.
  d.SetAutoWidthPending(1);
  Element w(true);
  ASSERT_TRUE(d.Save(w.set, 1));
  EXPECT_FALSE(w.Has("ColumnWidth"));
}

TEST_F(QuoteModeData, LoadGivesDefaultsForOptionalKeysAndFailsWithoutRequiredOnes) {
  const char* required = "ShowTitle='1' LockSymbol='0' Column='2' CycleMode='0' SortColumn='-1' Ascending='0' "
                         "CycleTime='3'";
  CQuoteModeData d;
  // Starts from values that are not the defaults, so the checks below pass only if Load itself
  // puts the defaults in place.
  d.SetRow(5);
  d.SetGridAlign(2);
  d.SetFirstCol(7);
  ASSERT_TRUE(LoadXml(d, CString("<Mode ") + required + "/>"));
  EXPECT_EQ(1, d.GetShowSubTitle());
  EXPECT_EQ(1, d.GetRow());
  EXPECT_TRUE(d.GetPartialSort());
  EXPECT_EQ(-1, d.GetFirstCol());
  EXPECT_EQ(1, d.GetGridAlign());
  EXPECT_EQ(CString("SysText"), d.GetTextFontFace());

  for (const char* missing : {"ShowTitle", "LockSymbol", "Column", "CycleMode", "SortColumn", "Ascending",
                              "CycleTime"}) {
    std::string attrs = required;
    // Finds the first match, which is right for "Column" since it comes before "SortColumn" in the
    // text.
    const size_t at = attrs.find(missing);
    // Cuts one attribute together with the space after it: for ShowTitle the space is at 13, so 14
    // characters go. CycleTime is last, has no space after it, and is cut to the end.
    attrs.erase(at, attrs.find(' ', at) == std::string::npos ? std::string::npos : attrs.find(' ', at) - at + 1);
    CQuoteModeData e;
    EXPECT_FALSE(LoadXml(e, CString(("<Mode " + attrs + "/>").c_str()))) << missing;
  }
}

TEST_F(QuoteModeData, AlertConditionsFormatAndParse) {
  CQuoteModeData d;
  // A marker value, to show that formatting an empty list does not write to the text.
  CString text = "untouched";
  EXPECT_FALSE(d.FormatAlertConditions(text));
  EXPECT_EQ(CString("untouched"), text);
  // The second record has no parameters and must vanish from the text without leaving a separator.
  d.SetAlertConditions({{1, 0, 1, {5, 9}, -1}, {7, 1, 0, {}, -1}});
  ASSERT_TRUE(d.FormatAlertConditions(text));
  EXPECT_EQ(CString("1,0,1,5,9"), text);

  // In the first case "8,0" takes enabled 1 and parameter 3 from the record before it. In the
  // second there is no earlier record, so the rest stays at 0 and empty. In the third, atoi turns
  // "x" and "y" into 0.
  struct Case {
    const char* text;
    std::vector<CAlertCondition> want;
  } cases[] = {
      {"1,1,1,3;8,0", {{1, 1, 1, {3}, -1}, {8, 0, 1, {3}, -1}}},
      {"7,0", {{7, 0, 0, {}, -1}}},
      {"x,2,1,y", {{0, 2, 1, {0}, -1}}},
  };
  for (const Case& c : cases) {
    CQuoteModeData p;
    EXPECT_TRUE(p.ParseAlertConditions(c.text)) << c.text;
    EXPECT_EQ(c.want, *p.GetAlertConditions()) << c.text;
  }
  CQuoteModeData empty;
  EXPECT_FALSE(empty.ParseAlertConditions(""));
}

// The conditions read replace those held: an element loaded twice gives its conditions once.
TEST_F(QuoteModeData, LoadingAnElementAgainKeepsItsConditionsOnce) {
  CQuoteModeData saved;
  saved.SetAlertConditions({{1, 0, 1, {5, 9}, -1}, {7, 1, 0, {}, -1}});
  const CString xml = SaveXml(saved);
  CQuoteModeData fresh;
  ASSERT_TRUE(LoadXml(fresh, xml));
  // The reference is a first load and not the object saved, because the second condition has no
  // parameters and is lost in saving.
  const std::vector<CAlertCondition> once = *fresh.GetAlertConditions();
  // Without this the comparisons below could pass on two empty lists.
  ASSERT_FALSE(once.empty());
  CQuoteModeData loaded;
  // A condition that is not in the element: it must be gone after the first pass already.
  loaded.SetAlertConditions({{3, 0, 1, {2}, -1}});
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(LoadXml(loaded, xml)) << pass;
    EXPECT_EQ(once, *loaded.GetAlertConditions()) << pass;
  }
}

TEST_F(QuoteModeData, CheckedAlertIdsFollowTheEnabledMarketConditions) {
  CQuoteModeData d;
  d.SetCheckedAlertID(Strings({"X", "AL000135.TW", "AL000057.HK"}));
  // Clearing the market ids leaves "X" at 0. Market 1 kind 0 is then added at 1, disabled market 7
  // is passed over, and market 8 kind 1 lands at 2. Kind 3 has no id. Empty parameters make no
  // difference here.
  d.SetAlertConditions({{1, 0, 1, {1}, -1}, {7, 1, 0, {1}, 4}, {8, 1, 1, {}, -1}, {1, 3, 1, {}, 2}});
  d.SyncCheckedAlertIDs();
  EXPECT_EQ("X;AL000134.TW;AL000065.SH;", Text(*d.GetCheckedAlertID()));
  const std::vector<CAlertCondition>& c = *d.GetAlertConditions();
  EXPECT_EQ(1, c[0].AlertIndex);
  EXPECT_EQ(4, c[1].AlertIndex);  // disabled: kept
  EXPECT_EQ(2, c[2].AlertIndex);
  EXPECT_EQ(-1, c[3].AlertIndex);  // no such kind
}

TEST_F(QuoteModeData, ParamStringAndSharedSettings) {
  CQuoteModeData d;
  d.SetTitleListID("T0");
  // The part after '|' gives type 2, the group list, with id "Elec"; nothing follows the ';', so
  // "T0" stays.
  d.SetParamString("x|2,Elec;", FALSE);
  EXPECT_EQ(LISTID_GROUP, d.GetListID(FALSE)->GetType());
  EXPECT_EQ(CString("Elec"), d.GetListID(FALSE)->GetID());
  EXPECT_EQ(CString("T0"), d.GetTitleListID());
  // The list half cannot be read as a list id and changes nothing, yet the title half is still
  // applied.
  d.SetParamString("not a list;T9", FALSE);
  EXPECT_EQ(CString("Elec"), d.GetListID(FALSE)->GetID());
  EXPECT_EQ(CString("T9"), d.GetTitleListID());

  // The same object state apart from the title, so only the leading underscore decides whether it
  // is kept.
  struct Case {
    const char* title;
    const char* kept;
  } cases[] = {{"_Sys", "_Sys"}, {"User1", ""}};
  for (const Case& c : cases) {
    CQuoteModeData s;
    s.SetTitleListID(c.title);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    s.ResetColumnWidths(4);
    s.SetFontSize(20);
    s.ResetSharedSettings();
    EXPECT_EQ(CString(c.kept), s.GetTitleListID());
    EXPECT_EQ(0, s.GetColumnWidthCount());
    EXPECT_EQ(1, s.GetFirstCol());
    EXPECT_EQ(0, s.GetFontSize());
    // Passes null because only the answer matters: no active symbol is left.
    EXPECT_FALSE(s.GetSymbolID(nullptr));
    EXPECT_EQ(LISTID_USER, s.GetListID(FALSE)->GetType());
  }
}

TEST_F(QuoteModeData, CopyTakesEverythingButTheRunTimeState) {
  CQuoteModeData a;
  a.SetInitialized(1);
  a.SetRow(3);
  a.SetGroupID(Strings({"G"}));
  a.SetAlertConditions({{1, 0, 1, {2}, 0}});
  // Of the three run-time values set here, only this one is expected in the copy.
  a.SetGridOrderAcross(1);
  a.SetAutoWidthPending(1);
  a.SetLinkText("link");
  CQuoteModeData b;
  // More entries than the source has, so a copy that appended or overwrote in place would show.
  b.SetGroupID(Strings({"old", "older"}));
  b.CopyFrom(&a);
  EXPECT_EQ(Fingerprint(a), Fingerprint(b));
  EXPECT_EQ(1, b.GetGridOrderAcross());
  EXPECT_EQ(0, b.GetAutoWidthPending());
  EXPECT_TRUE(b.GetLinkText().IsEmpty());
  EXPECT_EQ(4, b.GetPaneMode());
  // Copying lists onto themselves could empty them if the source were cleared first; the object
  // must stay as it was.
  b.CopyFrom(&b);  // itself: nothing changes
  EXPECT_EQ(Fingerprint(a), Fingerprint(b));
}

// A page file's grid shape makes one grid window per cell: a shape out of the general page's
// range is brought back into it.
TEST_F(QuoteModeData, ValidationKeepsTheGridShapeInRange) {
  // The last row is the smallest int, written as a subtraction because the literal 2147483648 does
  // not fit an int. It must end at 1, and the column of 6, just past the range, at 5.
  const struct {
    int row, column, wantRow, wantColumn;
  } cases[] = {{99999, 99999, 5, 5}, {0, -3, 1, 1}, {3, 2, 3, 2}, {-2147483647 - 1, 6, 1, 5}};
  for (const auto& c : cases) {
    CQuoteModeData d;
    d.SetRow(c.row);
    d.SetColumn(c.column);
    // Needs no stock manager rig, as the shape is clamped before the manager is looked for.
    d.Validate();
    EXPECT_EQ(c.wantRow, d.GetRow()) << c.row;
    EXPECT_EQ(c.wantColumn, d.GetColumn()) << c.column;
  }
}

TEST_F(QuoteModeData, SymbolsAndTitlesAreCheckedWithTheStockManager) {
  // Must live to the end of the test, since the title and symbol lookups below go through its
  // manager.
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  CString defaultTitle;
  ASSERT_TRUE(rig.mgr->GetDefaultTitleID(&defaultTitle));
  CQuoteModeData d;
  d.SetTitleListID("no such title");
  d.Validate();
  EXPECT_EQ(defaultTitle, d.GetTitleListID());
  // The size set in the fixture, put in by the font repair of the base class during Validate.
  EXPECT_EQ(16, d.GetFontSize());

  // The cases run in order on one object, so stored also shows what an earlier case left: the
  // check of 2330.TW and the refused 9999.XX both leave 2317.TW in place.
  struct Case {
    const char* symbol;
    BOOL acceptUnknown, checkOnly, result;
    const char* stored;
  } cases[] = {
      {"2317.TW", FALSE, FALSE, TRUE, "2317.TW"},
      {"2330.TW", FALSE, TRUE, TRUE, "2317.TW"},  // checked only
      {"9999.XX", FALSE, FALSE, FALSE, "2317.TW"},
      {"9999.XX", TRUE, FALSE, TRUE, "9999.XX"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, d.SetSymbolID(c.symbol, c.acceptUnknown, c.checkOnly)) << c.symbol;
    CString now;
    d.GetSymbolID(&now);
    EXPECT_EQ(CString(c.stored), now) << c.symbol;
  }
  // The last case stored 9999.XX as an unknown symbol, so accepting a symbol does not make it
  // valid.
  EXPECT_FALSE(d.IsSymbolValid(nullptr));
  d.SetSymbolID("2330.TW", FALSE, FALSE);
  EXPECT_TRUE(d.IsSymbolValid(nullptr));

  // Emptied first, so the default title found afterwards can only come from ResetToDefaults.
  d.SetTitleListID("");
  d.ResetToDefaults();
  EXPECT_EQ(defaultTitle, d.GetTitleListID());
  EXPECT_EQ(LISTID_USER, d.GetListID(FALSE)->GetType());
}

}  // namespace
