/*
 * Drives the settings base through small subclasses and test managers. In the persistence tests,
 * values go from one object into a "Mode" element, out as XML text and into a fresh object, and
 * both ends are compared. The font tests rely on system parameters that the fixture sets first.
 * The list and frame tests reach their manager or host through a global pointer, so each installs
 * a local object before the calls and takes it out again at the end.
 */
#include "miratholm/layout/settings/CModeData.h"

#include <gtest/gtest.h>

#include <vector>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/codepage.h"

namespace {

// A pane's settings class as the pane subsystems write one: the shared keys plus a symbol.
class CTestModeData : public CModeData {
 public:
  CTestModeData() : CModeData(4) {}
  void CopyFrom(const CModeData* other) override {
    // The base part goes first, then the symbol. The cast is unchecked, so other has to be a
    // CTestModeData as well.
    CopyBaseFrom(other);
    m_symbol = static_cast<const CTestModeData*>(other)->m_symbol;
  }
  BOOL Save(IAttrSet* set, int version) override {
    if (!set) return FALSE;
    CAttrSetHelper h(set);
    // Only the font keys wait for the Init flag; the four flags and the symbol are written either
    // way.
    if (IsInitialized()) {
      h.SetAttr("FontSize", GetFontSize());
      h.SetAttr("TextFontFace", GetTextFontFace());
      h.SetAttr("DigitFontFace", GetDigitFontFace());
    }
    h.SetAttr("UseUserFont", m_nUseUserFont);
    h.SetAttr("UseUserList", m_nUseUserList);
    h.SetAttr("UseUserSymbol", m_nUseUserSymbol);
    h.SetAttr("SyncTradeBar", m_nSyncTradeBar);
    h.SetAttr("Symbol", m_symbol);
    return TRUE;
  }
  BOOL Load(IAttrSet* set, int version) override {
    if (!set) return FALSE;
    CAttrSetHelper h(set);
    int size = 0;
    // The font lives behind setters, so its values are read into locals first and then handed
    // over.
    CString text, digit;
    h.GetOptionalAttr("FontSize", size, 0);
    h.GetOptionalAttr("TextFontFace", text, "");
    h.GetOptionalAttr("DigitFontFace", digit, "");
    SetFontSize(size);
    SetTextFontFace(text);
    SetDigitFontFace(digit);
    h.GetOptionalAttr("UseUserFont", m_nUseUserFont, 0);
    h.GetOptionalAttr("UseUserList", m_nUseUserList, 0);
    h.GetOptionalAttr("UseUserSymbol", m_nUseUserSymbol, 0);
    h.GetOptionalAttr("SyncTradeBar", m_nSyncTradeBar, 0);
    h.GetOptionalAttr("Symbol", m_symbol, "");
    return TRUE;
  }
  // An empty symbol answers FALSE, yet out is overwritten with the empty text in that case too.
  BOOL GetSymbolID(CString* out) override {
    *out = m_symbol;
    return !m_symbol.IsEmpty();
  }
  // A test-only call answers TRUE and leaves the stored symbol alone; force plays no part here.
  BOOL SetSymbolID(const CString& symbol, BOOL force, BOOL testOnly) override {
    if (!testOnly) m_symbol = symbol;
    return TRUE;
  }
  // Both setters log into one vector under a prefix, so a test can check which parts arrived, with
  // what text and in which order.
  void SetListParam(const CString& part) override { calls.push_back("L:" + std::string(part.GetString())); }
  void SetExtraParam(const CString& part) override { calls.push_back("E:" + std::string(part.GetString())); }

  CString m_symbol;
  std::vector<std::string> calls;
};

// Keeps a parsed document and the attribute set over its root together for one test step. The
// destructor body runs before the members are destroyed, so the set is released while the document
// still exists.
struct Element {
  explicit Element(bool writing, LPCSTR xml = "<Mode Index='4'/>") {
    // The fatal ASSERT macros return from the function and cannot be used in a constructor, hence
    // EXPECT.
    EXPECT_TRUE(doc.LoadStringA(xml));
    set = CXmlAttrSet::Create(doc.GetRoot(), writing);
  }
  ~Element() { set->Release(); }
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
};

class ModeData : public ::testing::Test {
 protected:
  // Size 16 and the faces SysText and SysDigit are what the Validate and ResetFontSize
  // expectations below count on. They go into the global system parameters, not into a member of
  // the fixture.
  void SetUp() override {
    GetSysParam().SetDefaultFont(16);
    GetSysParam().SetDefaultFontFaces("SysText", "SysDigit");
  }
};

TEST_F(ModeData, RoundTripsThroughItsAttributeSet) {
  struct Case {
    const char* name;
    void (*fill)(CTestModeData&);
  } cases[] = {
      {"defaults", [](CTestModeData&) {}},
      {"every field",
       [](CTestModeData& d) {
         d.SetFontSize(22);
         d.SetTextFontFace("Face A");
         d.SetDigitFontFace("Face B");
         d.m_nUseUserFont = d.m_nUseUserList = d.m_nUseUserSymbol = d.m_nSyncTradeBar = 1;
         d.m_symbol = "2330";
       }},
      {"Big5 text",
       [](CTestModeData& d) {
         d.SetTextFontFace(ACP("新細明體"));
         // The ampersand has to be escaped in XML and an apostrophe can end an attribute value, so
         // this face tests escaping along with the code page.
         d.SetDigitFontFace(ACP("標楷體 & 'x'"));
         d.m_symbol = ACP("台積電");
       }},
  };
  for (const Case& c : cases) {
    CTestModeData out;
    // Without this, Save would leave out the font keys, and the cases that set a font would not
    // come back equal.
    out.SetInitialized(1);
    c.fill(out);
    Element w(true);
    // Save of the subclass does not write Init, so the flag needs a call of its own, before the
    // other keys.
    ASSERT_TRUE(out.SaveInitFlag(w.set, 1));
    ASSERT_TRUE(out.Save(w.set, 1));
    CString xml;
    w.set->GetXml(xml);

    Element r(false, xml);
    CTestModeData in;
    ASSERT_TRUE(in.LoadInitFlag(r.set, 1));
    ASSERT_TRUE(in.Load(r.set, 1));
    EXPECT_EQ(1, in.IsInitialized()) << c.name;
    EXPECT_EQ(out.GetFontSize(), in.GetFontSize()) << c.name;
    EXPECT_EQ(out.GetTextFontFace(), in.GetTextFontFace()) << c.name;
    EXPECT_EQ(out.GetDigitFontFace(), in.GetDigitFontFace()) << c.name;
    EXPECT_EQ(out.m_nUseUserFont, in.m_nUseUserFont) << c.name;
    EXPECT_EQ(out.m_nUseUserList, in.m_nUseUserList) << c.name;
    EXPECT_EQ(out.m_nUseUserSymbol, in.m_nUseUserSymbol) << c.name;
    EXPECT_EQ(out.m_nSyncTradeBar, in.m_nSyncTradeBar) << c.name;
    EXPECT_EQ(out.m_symbol, in.m_symbol) << c.name;
  }
}

// Of the four elements only Init='0' gives 0. The missing flag and the unreadable 'x' both end as
// 1, and the load still answers TRUE.
TEST_F(ModeData, InitFlagAbsentOrUnreadableCountsAsInitialised) {
  struct Case {
    const char* xml;
    int init;
  } cases[] = {{"<Mode Index='4'/>", 1}, {"<Mode Index='4' Init='x'/>", 1}, {"<Mode Init='0'/>", 0}, {"<Mode Init='1'/>", 1}};
  for (const Case& c : cases) {
    Element r(false, c.xml);
    CTestModeData d;
    EXPECT_TRUE(d.LoadInitFlag(r.set, 1));
    EXPECT_EQ(c.init, d.IsInitialized()) << c.xml;
  }
  // An uninitialised object writes no display keys.
  CTestModeData d;
  d.SetFontSize(20);
  Element w(true);
  d.Save(w.set, 1);
  CString xml;
  w.set->GetXml(xml);
  // The size was set to 20, but the Init flag is still 0, so Find must answer -1, its value for
  // text that is not there.
  EXPECT_EQ(-1, xml.Find("FontSize")) << xml.GetString();
}

// Size and face are repaired apart from each other. Size 0 takes the system's 16, while 9 and 33
// are off the range and take GetDefaultFontSize(). The row with 9 still keeps its face "Mine", and
// the row with 33 also gets SysText because its face is empty.
TEST_F(ModeData, ValidateFillsAndRepairsTheFont) {
  struct Case {
    int size;
    const char* text;
    int expectedSize;
    const char* expectedText;
  } cases[] = {
      {0, "", 16, "SysText"},
      {9, "Mine", GetDefaultFontSize(), "Mine"},
      {33, "", GetDefaultFontSize(), "SysText"},
      {17, "Mine", 17, "Mine"},
      {32, "Mine", 32, "Mine"},
  };
  for (const Case& c : cases) {
    CTestModeData d;
    d.SetFontSize(c.size);
    d.SetTextFontFace(c.text);
    d.Validate();
    EXPECT_EQ(c.expectedSize, d.GetFontSize()) << c.size;
    EXPECT_EQ(CString(c.expectedText), d.GetTextFontFace()) << c.size;
    // No case sets a digit face, so it comes from the system parameters each time.
    EXPECT_EQ(CString("SysDigit"), d.GetDigitFontFace());
  }
}

// At either end the step answers FALSE and the size stays: 32 cannot grow and 10 cannot shrink.
// One step down from 32 is 30, not 31, as sizes move along the table.
TEST_F(ModeData, FontSizeStepsStopAtTheTableEnds) {
  CTestModeData d;
  d.SetFontSize(32);
  EXPECT_FALSE(d.IncreaseFontSize());
  EXPECT_TRUE(d.DecreaseFontSize());
  EXPECT_EQ(30, d.GetFontSize());
  d.SetFontSize(10);
  EXPECT_FALSE(d.DecreaseFontSize());
  EXPECT_EQ(10, d.GetFontSize());
  EXPECT_TRUE(d.ResetFontSize());
  EXPECT_EQ(16, d.GetFontSize());
  // The size is already 16 after the first reset, so nothing changes and the answer is FALSE.
  EXPECT_FALSE(d.ResetFontSize());
}

// Only the first ';' splits, so "A;B;C" gives the list part "A" and the extra part "B;C". An empty
// part makes no call: ";B" reaches SetExtraParam alone and "A;" reaches SetListParam alone.
TEST_F(ModeData, ParamStringSplitsIntoListAndExtraParts) {
  struct Case {
    const char* param;
    std::vector<std::string> calls;
  } cases[] = {
      {"", {}},
      {"A", {"L:A"}},
      {";B", {"E:B"}},
      {"A;B;C", {"L:A", "E:B;C"}},
      {"A;", {"L:A"}},
  };
  for (const Case& c : cases) {
    CTestModeData d;
    d.SetParamString(c.param, FALSE);
    EXPECT_EQ(c.calls, d.calls) << c.param;
  }
}

// The same call runs twice. With both flags at 1 the font and symbol survive; with both at 0 they
// are cleared.
TEST_F(ModeData, SharedSettingsResetKeepsWhatThePaneOwns) {
  CTestModeData d;
  d.SetFontSize(20);
  d.SetTextFontFace("Mine");
  d.m_symbol = "2330";
  d.m_nUseUserFont = d.m_nUseUserSymbol = 1;
  d.ResetSharedSettings();
  EXPECT_EQ(20, d.GetFontSize());
  EXPECT_EQ(CString("2330"), d.m_symbol);
  d.m_nUseUserFont = d.m_nUseUserSymbol = 0;
  d.ResetSharedSettings();
  // Size 0 and an empty face mean "not chosen", the state that Validate later fills from the
  // system parameters.
  EXPECT_EQ(0, d.GetFontSize());
  EXPECT_TRUE(d.GetTextFontFace().IsEmpty());
  EXPECT_TRUE(d.m_symbol.IsEmpty());
}

TEST_F(ModeData, BaseAnswersAndCopies) {
  // The runtime class makes the object on the heap and hands it out as a CObject, so the test
  // casts it and has to delete it.
  CModeData* base = static_cast<CModeData*>(RUNTIME_CLASS(CModeData)->CreateObject());
  ASSERT_NE(nullptr, base);
  EXPECT_FALSE(base->AcceptsListType(3));
  EXPECT_TRUE(base->AcceptsListType(1));
  EXPECT_EQ(8, base->GetFreqType());
  EXPECT_FALSE(base->HasListID());
  EXPECT_EQ(nullptr, base->GetListID(TRUE));
  delete base;

  CTestModeData a, b;
  a.SetFontSize(24);
  a.SetDigitFontFace("D");
  a.SetInitialized(1);
  a.m_nSyncTradeBar = 1;
  a.m_symbol = "X";
  b.CopyFrom(&a);
  EXPECT_EQ(24, b.GetFontSize());
  EXPECT_EQ(CString("D"), b.GetDigitFontFace());
  EXPECT_EQ(1, b.IsInitialized());
  EXPECT_EQ(1, b.m_nSyncTradeBar);
  EXPECT_EQ(4, b.GetPaneMode());
  EXPECT_EQ(CString("X"), b.m_symbol);
  // Copying an object onto itself must leave its values as they were.
  b.CopyFrom(&b);
  EXPECT_EQ(24, b.GetFontSize());
}

// Frames in full screen: the host knows one frame, which shows full screen without its toolbar.
class FullScreenHost : public IPaintHost {
 public:
  // Only inside belongs to the frame; outside gets a null frame and so plays the window without a
  // main frame.
  CFrameWnd* FindOwnerFrame(CWnd* pWnd) override { return pWnd == &inside ? &frame : nullptr; }
  BOOL IsFullScreenNoToolBar(CFrameWnd* pFrame) override { return pFrame == &frame && fullScreen; }
  CFrameWnd frame;
  CWnd inside, outside;
  BOOL fullScreen = TRUE;
};

TEST(ModeDataFrames, FullScreenModeTwoComesFromTheOwningFrame) {
  FullScreenHost host;
  SetPaintHost(&host);
  EXPECT_TRUE(IsFrameInFullScreenMode2(&host.inside));
  EXPECT_FALSE(IsFrameInFullScreenMode2(&host.outside));
  // The owning frame is still found now, so the FALSE that follows comes from the frame's state
  // and not from a failed lookup.
  host.fullScreen = FALSE;
  EXPECT_FALSE(IsFrameInFullScreenMode2(&host.inside));
  // The host is a local object, so the global pointer must be cleared before it goes out of scope.
  SetPaintHost(nullptr);
}

// A stock manager whose symbol-list manager holds one user list and stores what it is given.
class ListStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
  BOOL SaveSymbolList(CListID* id) override {
    // The text is recorded instead of the pointer, so later changes to the id do not alter the
    // record.
    saved.push_back(id->ToString());
    return TRUE;
  }
  // The default list resolves to the one user list.
  BOOL ResolveListID(CGoxSymbolListMgr*, CListID* id, int) override {
    // Ids of other types pass through unchanged, and the answer is TRUE for them as well.
    if (id->GetType() == LISTID_DEFAULT) id->SetData(LISTID_USER, "ID_1", FALSE);
    return TRUE;
  }
  CGoxSymbolListMgr lists;
  std::vector<CString> saved;
};

TEST(ModeDataLists, AChosenListCarriesItsNameAndUserSymbolsAndUserListsGoToTheManager) {
  ListStockMgr mgr;
  ASSERT_TRUE(mgr.lists.AddSymbolList("ID_1", 1, "mine", "2330.TW,2317.TW", FALSE));
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = &mgr;
  CListID id(1, "other");
  // The id starts with a name and symbols of another list, so anything left over after the fill
  // would show up.
  id.SetNameAndList("old", "9999.TW");
  int type = 1;
  CString text("ID_1");
  FillListIDFromType(&id, &type, &text);
  EXPECT_EQ(id.ToString(), "1,ID_1");
  EXPECT_EQ(id.GetName(), "mine");
  EXPECT_FALSE(id.GetSymbolList().IsEmpty());
  // A group the manager does not know keeps no name and no symbols of the list it replaced.
  type = 2;
  text = "G1,S1";
  FillListIDFromType(&id, &type, &text);
  EXPECT_EQ(id.GetType(), 2);
  EXPECT_TRUE(id.GetName().IsEmpty());
  EXPECT_TRUE(id.GetSymbolList().IsEmpty());
  FillListIDFromType(nullptr, &type, &text);  // nothing to fill
  EXPECT_TRUE(SaveSymbolListToMgr(&id));
  ASSERT_EQ(mgr.saved.size(), 1u);
  // ToString puts the type before the id text with a comma, so type 2 with "G1,S1" reads
  // "2,G1,S1".
  EXPECT_EQ(mgr.saved[0], "2,G1,S1");
  g_pStockMgr = nullptr;
  EXPECT_FALSE(SaveSymbolListToMgr(&id));
  g_pStockMgr = saved;
}

// Settings that show a list but may hold no id yet.
class CListModeData : public CModeData {
 public:
  BOOL HasListID() override { return hasList; }
  // A null answer until SetListID has run puts the object in the state of settings that show a
  // list but have no id.
  CListID* GetListID(BOOL) override { return held ? &id : nullptr; }
  void SetListID(CListID* given) override {
    // The id is copied, so the object does not depend on the lifetime of the one it was given.
    id = *given;
    held = true;
  }
  BOOL hasList = TRUE;
  bool held = false;
  CListID id;
};

TEST(ModeDataLists, RefreshKeepsAnOwnNameAndSyncGivesAnIdlessPaneTheResolvedDefault) {
  ListStockMgr mgr;
  ASSERT_TRUE(mgr.lists.AddSymbolList("ID_1", 1, "mine", "2330.TW,2317.TW", FALSE));
  IStockMgr* saved = g_pStockMgr;
  g_pStockMgr = &mgr;
  CListID plain(1, "ID_1"), named(1, "ID_1");
  // The own name comes with no symbols, so the checks below can tell that the refresh kept the
  // name and still filled in the symbols.
  named.SetNameAndList("Renamed", "");
  CModeData::RefreshListName(&plain);
  CModeData::RefreshListName(&named);
  CModeData::RefreshListName(nullptr);
  EXPECT_EQ(plain.GetName(), "mine");
  EXPECT_EQ(named.GetName(), "Renamed");
  EXPECT_EQ(named.GetSymbolList(), plain.GetSymbolList());
  EXPECT_FALSE(named.GetSymbolList().IsEmpty());

  CListModeData none, idless, listed;
  none.hasList = FALSE;
  // HasListID answers FALSE here, so the sync must not hand over an id.
  none.SyncListID(2);
  EXPECT_FALSE(none.held);
  idless.SyncListID(2);
  ASSERT_TRUE(idless.held);
  // The default list was resolved by the test manager to user list ID_1. The type 2 passed in does
  // not show in the result.
  EXPECT_EQ(idless.id.ToString(), "1,ID_1");
  listed.SetListID(&named);
  listed.SyncListID(2);  // an id that still names its list stays as it is
  EXPECT_EQ(listed.id.ToString(), "1,ID_1");
  EXPECT_EQ(listed.id.GetName(), "Renamed");
  g_pStockMgr = saved;
}

}  // namespace
