/*
 * Checks a tab's settings set by running small XML pages through it and comparing what it holds
 * and writes back. Parse and Fresh build the input and output elements, and most tests load from
 * one and save into the other, so the exact text shows what was kept. Modes without a registered
 * class are held as CKeptModeData, which lets made-up attributes survive the round trip. Some
 * tests install a common host or a default set for the whole process, and those that do so by hand
 * must clear it before their local objects go. The later tests cover the drawn objects of a key
 * and how they follow the drawing text.
 */
#include "miratholm/layout/CPaneModeSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/chartmodel/CToolDataFile.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeTestHost.h"
#include "miratholm/layout/CKeptModeData.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/PaneModeTestGuard.h"
#include "miratholm/layout/settings/CModeData.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "platform/mfc/CMapStringToPtr.h"

namespace {

// Owns a document and the attribute set over one of its elements. The destructor body runs before
// members are destroyed, so the set is released while its document still exists. Instances live
// behind unique_ptr and are not copied, which keeps that to one release.
struct Element {
  MSXML2::IXMLDOMDocument doc;
  IAttrSet* set = nullptr;
  ~Element() {
    if (set) set->Release();
  }
  std::string Xml() const {
    CString xml;
    set->GetXml(xml);
    return xml.GetString();
  }
};

std::unique_ptr<Element> Parse(const char* xml) {
  auto e = std::make_unique<Element>();
  e->doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  // A gtest ASSERT can only be used in a function that returns void, so a parse failure is
  // recorded here and the helper goes on.
  EXPECT_TRUE(e->doc.loadXML(xml)) << xml;
  e->set = CXmlAttrSet::Create(e->doc.GetdocumentElement(), false);
  return e;
}

std::unique_ptr<Element> Fresh() {
  auto e = std::make_unique<Element>();
  e->doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  // The root is named like the one in the input pages, so a saved result can be compared with the
  // whole text of a page.
  e->doc.putref_documentElement(e->doc.createElement("Modes"));
  e->set = CXmlAttrSet::Create(e->doc.GetdocumentElement(), true);
  return e;
}

TEST(PaneModeSet, LoadActiveReadsTheParamAndTheCurrentModeOnly) {
  // Mode 17 is the first number out of range and reads as 0, and its element is then ignored. The
  // page for mode 4 fails because it has no SyncID, not because its mode element is missing: the
  // first page lacks that element too and loads.
  const struct {
    const char* xml;
    bool loads;
    int mode;
    bool hasSettings;
    const char* saved;  // what SaveActive writes back
  } cases[] = {
      {"<Modes><Param Rect=\"1,2,3,4\" Mode=\"3\" SyncID=\"2\"/></Modes>", true, 3, false,
       "<Modes><Param Rect=\"1,2,3,4\" Mode=\"3\" SyncID=\"2\"/></Modes>"},
      {"<Modes><Param Rect=\"0,0,5,5\" Mode=\"9\" SyncID=\"-1\"/><Mode Index=\"2\" A=\"1\"/><Mode Index=\"9\" Init=\"1\" B=\"x\"/></Modes>",
       true, 9, true, "<Modes><Param Rect=\"0,0,5,5\" Mode=\"9\" SyncID=\"-1\"/><Mode Index=\"9\" Init=\"1\" B=\"x\"/></Modes>"},
      {"<Modes><Param Rect=\"0,0,5,5\" Mode=\"17\" SyncID=\"-1\"/><Mode Index=\"17\" B=\"x\"/></Modes>", true, 0, false,
       "<Modes><Param Rect=\"0,0,5,5\" Mode=\"0\" SyncID=\"-1\"/></Modes>"},
      {"<Modes><Param Rect=\"0,0,5,5\" Mode=\"4\"/></Modes>", false, 0, false, nullptr},
      {"<Modes><Other/></Modes>", false, 0, false, nullptr},
  };
  for (const auto& c : cases) {
    auto in = Parse(c.xml);
    CPaneModeSet set;
    ASSERT_EQ(set.LoadActive(in->set, kPageFileVersion) != FALSE, c.loads) << c.xml;
    // A page that must fail has no saved text to compare, so the rest is skipped.
    if (!c.loads) continue;
    EXPECT_EQ(set.GetMode(), c.mode) << c.xml;
    EXPECT_EQ(set.GetActiveModeData() != nullptr, c.hasSettings) << c.xml;
    // The second page does have an element for mode 2, and LoadActive must leave it unread.
    EXPECT_EQ(set.GetModeData(2), nullptr) << c.xml;
    auto out = Fresh();
    ASSERT_TRUE(set.SaveActive(out->set, kPageFileVersion)) << c.xml;
    EXPECT_EQ(out->Xml(), c.saved) << c.xml;
  }
}

// A page names a mode the program does not offer: it loads as an empty pane, while a default set
// keeps that mode's settings for when it is offered.
TEST(PaneModeSet, AHiddenModeLoadsAsNone) {
  // Mode 16 is tried in run modes 1 and 2, where 14 is offered, to show that the run mode makes no
  // difference to it. Mode 15 in run mode 0 is the control: it is not hidden where 14 is.
  const struct {
    BOOL app;
    int runMode, mode, loaded;
  } cases[] = {
      {TRUE, 1, 16, 0}, {TRUE, 2, 16, 0}, {TRUE, 0, 14, 0}, {TRUE, 3, 14, 0}, {TRUE, 4, 14, 0},
      {FALSE, 1, 14, 0}, {TRUE, 1, 14, 14}, {TRUE, 2, 14, 14}, {TRUE, 0, 15, 15},
  };
  for (const auto& c : cases) {
    // A new host is made for each row, because IsPaneModeHidden asks the common host again on
    // every call for mode 14.
    CRunModeTestHost host(c.runMode, c.app);
    const std::string xml = "<Modes><Param Rect=\"0,0,5,5\" Mode=\"" + std::to_string(c.mode) +
                            "\" SyncID=\"-1\"/><Mode Index=\"" + std::to_string(c.mode) + "\" Init=\"1\" B=\"x\"/></Modes>";
    auto in = Parse(xml.c_str());
    CPaneModeSet active;
    ASSERT_TRUE(active.LoadActive(in->set, kPageFileVersion)) << xml;
    EXPECT_EQ(active.GetMode(), c.loaded) << xml << " run mode " << c.runMode;
    CPaneModeSet all;
    ASSERT_TRUE(all.LoadAll(in->set, 100)) << xml;
    EXPECT_EQ(all.GetMode(), c.loaded) << xml << " run mode " << c.runMode;
    // The current mode was set to 0, yet LoadAll still reads the hidden mode's element because its
    // Init is 1.
    ASSERT_NE(all.GetModeData(c.mode), nullptr);
    EXPECT_TRUE(all.GetModeData(c.mode)->IsInitialized());
  }
}

TEST(PaneModeSet, KeepsDrawingsAsReadAndCopiesSettingsPerMode) {
  auto in = Parse("<Modes><Param Rect=\"0,0,5,5\" Mode=\"10\" SyncID=\"1\" ToolDataCommand=\"X\" PaneName=\"N\"/>"
                  "<Mode Index=\"10\" Init=\"1\" F=\"8\"/></Modes>");
  CPaneModeSet source;
  ASSERT_TRUE(source.LoadActive(in->set, kPageFileVersion));
  // Only the current text is emptied. The loaded text must still say X, while the save leaves the
  // attribute out.
  source.SetToolDataCommand("");
  EXPECT_STREQ(source.GetLoadedToolDataCommand().GetString(), "X");
  auto out = Fresh();
  ASSERT_TRUE(source.SaveActive(out->set, kPageFileVersion));
  EXPECT_EQ(out->Xml().find("ToolDataCommand"), std::string::npos);

  // The target keeps its own object of a mode the source lacks and takes the source's others.
  CPaneModeSet target;
  ASSERT_TRUE(target.AddNewModeData(2));
  // The pointer is kept to show that CopyFrom neither replaces nor drops an object of a mode the
  // source lacks.
  CModeData* own2 = target.GetModeData(2);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetModeData(2), own2);
  ASSERT_NE(target.GetModeData(10), nullptr);
  // The objects must differ, since each set deletes its own.
  EXPECT_NE(target.GetModeData(10), source.GetModeData(10));
  EXPECT_EQ(target.GetSyncID(), 1);
  EXPECT_STREQ(target.GetPaneName().GetString(), "N");
  // Mode 10 is held as kept XML here, so its element can be compared as text after the copy.
  EXPECT_STREQ(dynamic_cast<CKeptModeData*>(target.GetModeData(10))->GetKeptXml().GetString(),
               "<Mode Index=\"10\" Init=\"1\" F=\"8\"/>");

  const CPaneModeSet copy(source);
  // The copy constructor carries the loaded drawing text along, which CopyFrom does not.
  EXPECT_STREQ(copy.GetLoadedToolDataCommand().GetString(), "X");
  EXPECT_STREQ(dynamic_cast<CKeptModeData*>(copy.GetActiveModeData())->GetKeptXml().GetString(),
               "<Mode Index=\"10\" Init=\"1\" F=\"8\"/>");
}

// Settings that refuse every element they are given.
class CRefusingData : public CModeData {
  // CreateModeData builds objects through their CRuntimeClass, so the class has to support dynamic
  // creation.
  DECLARE_DYNCREATE(CRefusingData)

 public:
  BOOL Load(IAttrSet*, int) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(CRefusingData, CModeData)

struct MessageHost : ICommonHost {
  // Holds the message ids in the order they were shown, so a test can check the number of messages
  // as well as which they were.
  std::vector<UINT> shown;
  int AppMessageBoxId(CWnd*, UINT id, UINT) override {
    shown.push_back(id);
    return IDOK;
  }
};

TEST(PaneModeSet, SettingsThatRefuseTheirElementAreReportedAndFailTheRead) {
  // Mode 6 has to be built as the refusing class. As kept XML the element would be accepted and
  // nothing would be reported.
  panemodetest::PaneMode refusing(6, GetPaneWndClass(6), RUNTIME_CLASS(CRefusingData));
  MessageHost host;
  // LoadSettings reports through the common host, so it has to be in place before the first load.
  SetCommonHost(&host);
  auto in = Parse("<Modes><Param Rect=\"0,0,5,5\" Mode=\"6\" SyncID=\"-1\"/><Mode Index=\"6\" Init=\"1\"/></Modes>");
  CPaneModeSet active;
  EXPECT_FALSE(active.LoadActive(in->set, kPageFileVersion));
  CPaneModeSet all;
  EXPECT_FALSE(all.LoadAll(in->set, 100));
  // Each of the two loads shows the message once.
  EXPECT_EQ(host.shown, (std::vector<UINT>{35090, 35090}));
  // The host is a local object, so the global pointer is cleared before it goes out of scope.
  SetCommonHost(nullptr);
}

TEST(PaneEntry, AssignmentCopiesTabsAndLeavesASourceWithoutTabsAlone) {
  CPaneEntry source;
  source.tabs.push_back(new CPaneModeSet);
  source.tabs[0]->SetMode(5);
  source.Active = 0;
  source.RotateTime = 9;
  source.ShowModeTB = TRUE;

  CPaneEntry target;
  // The target starts with more tabs than the source, so the size check below shows that its old
  // tabs do not remain beside the copied one.
  target.tabs.push_back(new CPaneModeSet);
  target.tabs.push_back(new CPaneModeSet);
  target = source;
  // This has to be an ASSERT, because the next lines index the first tab.
  ASSERT_EQ(target.tabs.size(), 1u);
  EXPECT_NE(target.tabs[0], source.tabs[0]);
  EXPECT_EQ(target.tabs[0]->GetMode(), 5);
  EXPECT_EQ(target.RotateTime, 9);
  EXPECT_TRUE(target.ShowModeTB);

  CPaneEntry empty;
  target = empty;
  // An entry without tabs must not empty the target, which keeps the one tab it got from the
  // earlier assignment.
  EXPECT_EQ(target.tabs.size(), 1u);
}

}  // namespace

namespace {

TEST(PaneModeSet, LoadAllReadsEveryModeItsInitFlagAsksForAndSaveAllWritesTheInitialisedOnes) {
  // Mode 16 has no Init attribute and counts as initialised, so it comes back with Init 1. It is
  // hidden as a current mode, but that does not keep its settings from being read or written.
  const struct {
    const char* xml;
    bool loads;
    const char* saved;  // what SaveAll writes back
  } cases[] = {
      // Mode 5 says it is not initialised: it is made but not read, and not written again.
      {"<Page><Param Rect=\"0,0,0,0\" Mode=\"0\" SyncID=\"-1\"/><Mode Index=\"2\" Init=\"1\" A=\"1\"/>"
       "<Mode Index=\"5\" Init=\"0\" B=\"2\"/><Mode Index=\"16\" C=\"3\"/></Page>",
       true,
       "<Page><Param Rect=\"0,0,0,0\" Mode=\"0\" SyncID=\"-1\"/><Mode Index=\"2\" Init=\"1\" A=\"1\"/>"
       "<Mode Index=\"16\" Init=\"1\" C=\"3\"/></Page>"},
      // The current mode's element must be there.
      {"<Page><Param Rect=\"0,0,0,0\" Mode=\"3\" SyncID=\"-1\"/><Mode Index=\"2\" A=\"1\"/></Page>", false, nullptr},
      {"<Page><Other/></Page>", false, nullptr},
  };
  for (const auto& c : cases) {
    auto in = Parse(c.xml);
    CPaneModeSet set;
    ASSERT_EQ(set.LoadAll(in->set, 100) != FALSE, c.loads) << c.xml;
    if (!c.loads) continue;
    // Mode 5 must have an object although its settings were not read, which sets it apart from a
    // mode the page does not mention.
    ASSERT_NE(set.GetModeData(5), nullptr);
    EXPECT_FALSE(set.GetModeData(5)->IsInitialized());
    auto out = Fresh();
    ASSERT_TRUE(out->doc.loadXML("<Page/>"));
    // Loading the new text replaced the root that Fresh had made, so the set over the old root is
    // released and another is made over the new one. The destructor releases only the last.
    out->set->Release();
    out->set = CXmlAttrSet::Create(out->doc.GetdocumentElement(), true);
    ASSERT_TRUE(set.SaveAll(out->set, 100));
    EXPECT_EQ(out->Xml(), c.saved);
  }
}

TEST(PaneModeSet, ATabShowingAModeForTheFirstTimeStartsFromTheUsersDefault) {
  auto in = Parse("<Page><Param Rect=\"0,0,0,0\" Mode=\"0\" SyncID=\"-1\"/><Mode Index=\"7\" Init=\"1\" A=\"9\"/>"
                  "<Mode Index=\"8\" Init=\"0\" B=\"1\"/></Page>");
  CPaneModeSet defaults;
  ASSERT_TRUE(defaults.LoadAll(in->set, 100));
  auto written = [](int mode) {
    CPaneModeSet tab;
    EXPECT_TRUE(tab.AddNewModeData(mode));
    tab.SetMode(mode);
    // SaveActive writes settings only from an initialised object. Without the flag the output
    // would hold the parameters alone, and the comparisons would show nothing about the defaults.
    tab.GetModeData(mode)->SetInitialized(1);
    auto out = Fresh();
    EXPECT_TRUE(tab.SaveActive(out->set, 100));
    return out->Xml();
  };
  // Taken while no defaults are installed, as the text to return to at the end.
  const std::string plain7 = written(7);
  SetDefaultPaneModeSet(&defaults);
  EXPECT_NE(written(7).find("A=\"9\""), std::string::npos) << written(7);
  // A default that was never set up is not taken.
  EXPECT_EQ(written(8).find("B=\"1\""), std::string::npos) << written(8);
  // The default set is not owned by the global pointer and is a local here, so the pointer is
  // cleared before the test ends.
  SetDefaultPaneModeSet(nullptr);
  EXPECT_EQ(written(7), plain7);
}

// Settings that name a symbol list and a title set.
class CListTitleData : public CModeData {
 public:
  CListID list;
  CString title;
  bool hasList = true;
  // A null list stands for settings that use no symbol list, as in the last tab of the table.
  CListID* GetListID(BOOL) override { return hasList ? &list : nullptr; }
  BOOL GetParam2(CString* out) override {
    *out = title;
    // Reports failure for an empty title, so WriteTitleAttrs stops before it asks the title
    // manager.
    return !title.IsEmpty();
  }
};

// The page's shared list and title elements: each list and each user title set is written by
// the first tab that uses it only; tabs without either write nothing.
TEST(PaneModeSet, SharedListAndTitleElementsAreWrittenOncePerKey) {
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  // U1 is the one title added here. The id "unknown" is not, so the tab naming it writes an empty
  // title element.
  ASSERT_TRUE(rig.mgr->GetTitleMgr()->AddNewTitle("U1", "mine", 7, "1,2,48"));
  // The rows run in order and depend on each other: the second tab repeats the list and title of
  // the first and must write neither, while the third brings a new list.
  const struct {
    int listType;
    const char* listId;
    const char* title;
    const char* lists;   // the tab's SymbolList element as written
    const char* titles;  // its TitleList element
  } tabs[] = {
      {LISTID_GROUP, "24", "U1", "<SymbolList ListID=\"2,24&#10;&#10;\"/>",
       "<TitleList ID=\"U1\" Name=\"mine\" CycleTime=\"7\" Value=\"1,2,48\"/>"},
      {LISTID_GROUP, "24", "U1", "<SymbolList/>", "<TitleList/>"},
      {LISTID_GROUP, "28", "unknown", "<SymbolList ListID=\"2,28&#10;&#10;\"/>", "<TitleList/>"},
      {-1, "", "", "<SymbolList/>", "<TitleList/>"},
  };
  // Both maps outlive the loop, since they carry what earlier tabs wrote. They are separate so
  // that list keys and title ids cannot be taken for each other.
  CMapStringToPtr lists, titles;
  for (const auto& t : tabs) {
    CPaneModeSet set;
    auto* data = new CListTitleData;
    data->hasList = t.listType >= 0;
    data->list.SetData(t.listType, t.listId, FALSE);
    data->title = t.title;
    // The set takes ownership, so the test does not delete the object. Any mode from 1 to 16 would
    // do, because AddModeData does not consult the class table.
    set.AddModeData(data, 4);
    set.SetMode(4);
    for (const char* name : {"SymbolList", "TitleList"}) {
      auto e = std::make_unique<Element>();
      e->doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
      // Each element gets its own document here because Fresh always names its root Modes.
      e->doc.putref_documentElement(e->doc.createElement(name));
      e->set = CXmlAttrSet::Create(e->doc.GetdocumentElement(), true);
      const bool isList = std::string(name) == "SymbolList";
      ASSERT_TRUE(isList ? set.WriteSymbolListAttr(e->set, &lists) : set.WriteTitleAttrs(e->set, &titles));
      EXPECT_EQ(e->Xml(), isList ? t.lists : t.titles) << t.listId << " " << t.title;
    }
  }
  // A full reset: mode 0, no link group, one settings object of its own mode for every mode.
  CPaneModeSet reset;
  // The mode and link group are moved off their starting values first, or the checks after the
  // reset would pass without it doing anything.
  reset.SetMode(5);
  reset.SetSyncID(3);
  reset.ResetAll();
  EXPECT_EQ(reset.GetMode(), 0);
  EXPECT_EQ(reset.GetSyncID(), -1);
  EXPECT_EQ(reset.GetModeData(0), nullptr);
  for (int mode = 1; mode < kPaneModeCount; ++mode) {
    ASSERT_NE(reset.GetModeData(mode), nullptr) << mode;
    EXPECT_EQ(reset.GetModeData(mode)->GetPaneMode(), mode);
  }
  auto e = Fresh();
  CPaneModeSet empty;
  EXPECT_FALSE(empty.WriteSymbolListAttr(e->set, nullptr));
  EXPECT_FALSE(empty.WriteTitleAttrs(e->set, nullptr));
  // Starts at a value other than 0 so that the write by FilterInput can be seen.
  int result = 5;
  EXPECT_TRUE(empty.FilterInput("abc", &result));
  EXPECT_EQ(result, 0);
}

// ---- The drawn objects of one key ----

CToolObject Line(int date, double value) {
  // Equal arguments give equal objects, which the duplicate test relies on. The second date is the
  // plain number plus 2, so 20260105 gives 20260107, and the callers pick days where that is still
  // a date.
  CToolObject o;
  o.nType = 1;
  o.strArea = "2";
  o.nFreq = 8;
  o.anchors[0] = {date, 0, value, 3};
  o.anchors[1] = {date + 2, 0, value + 10.0, 5};
  return o;
}

CString Section(const char* key, const std::vector<CToolObject>& list) {
  // Gives the same form that RebuildToolDataCommand stores, so sections can be searched for and
  // compared as exact text.
  return CString("[") + key + "]" + CToolDataFile::FormatList(list);
}

TEST(PaneModeSet, TheListOfAKeyMirrorsItsSectionOfTheDrawingText) {
  const CToolObject a = Line(20260105, 100.0), b = Line(20260106, 101.0), c = Line(20260107, 102.0);
  const CString other = Section("2317", {c});
  CPaneModeSet set;
  // Two sections are joined so that each change to one key can also be checked for leaving the
  // other alone.
  set.SetToolDataCommand(Section("2330", {a, b}) + other);
  ASSERT_TRUE(set.SetToolDataKey("2330"));
  EXPECT_STREQ(set.GetToolDataKey().GetString(), "2330");
  ASSERT_EQ(set.GetToolObjectCount(), 2);
  EXPECT_EQ(CPaneModeSet::CompareToolObjects((*set.GetToolDataList())[1], b), 0);
  EXPECT_NE(CPaneModeSet::CompareToolObjects(a, b), 0);

  // An object equal to one listed changes neither the list nor the text.
  const CString before = set.GetToolDataCommand();
  // The object is built again instead of passing a, which shows that equality goes by the fields.
  EXPECT_TRUE(set.AddToolObject(Line(20260105, 100.0)));
  EXPECT_EQ(set.GetToolObjectCount(), 2);
  EXPECT_STREQ(set.GetToolDataCommand().GetString(), before.GetString());

  // A new one goes into the key's section; the other key's section keeps its bytes.
  EXPECT_TRUE(set.AddToolObject(c));
  EXPECT_EQ(set.GetToolObjectCount(), 3);
  EXPECT_NE(set.GetToolDataCommand().Find(other), -1);
  // The new object stands last in its section, after the two already there.
  EXPECT_NE(set.GetToolDataCommand().Find(Section("2330", {a, b, c})), -1);

  // Changed in place, then rebuilt.
  (*set.GetToolDataList())[0].crLine = 0x00FF00;
  set.RebuildToolDataCommand();
  // Another set parses the text from the start, so the colour can only have come through the text.
  CPaneModeSet reread;
  reread.SetToolDataCommand(set.GetToolDataCommand());
  reread.SetToolDataKey("2330");
  ASSERT_EQ(reread.GetToolObjectCount(), 3);
  EXPECT_EQ((*reread.GetToolDataList())[0].crLine, 0x00FF00u);

  // All removed: the key's section goes, the other key's stays.
  EXPECT_EQ(set.RemoveToolObjects(nullptr, 0), 3);
  EXPECT_STREQ(set.GetToolDataCommand().GetString(), other.GetString());

  // Another key reads its own section; no key empties the list and the key.
  set.SetToolDataKey("2317");
  ASSERT_EQ(set.GetToolObjectCount(), 1);
  set.SetToolDataKey(nullptr);
  EXPECT_EQ(set.GetToolObjectCount(), 0);
  EXPECT_TRUE(set.GetToolDataKey().IsEmpty());

  // A whole new text (another chart's drawings of the key) is what the next change builds on:
  // the list of the text before must not be written over it.
  set.SetToolDataKey("2330");
  // The text has no section for this key at this point, so the list is empty although the key is
  // set.
  ASSERT_EQ(set.GetToolObjectCount(), 0);
  set.SetToolDataCommand(Section("2330", {a, b}));
  ASSERT_EQ(set.GetToolObjectCount(), 2);
  ASSERT_TRUE(set.AddToolObject(c));
  // If the new text had not been parsed again, the empty list would have gained only c, and the
  // rebuild would have dropped a and b.
  EXPECT_STREQ(set.GetToolDataCommand().GetString(), Section("2330", {a, b, c}).GetString());
}

TEST(PaneModeSet, ObjectsAreRemovedAtThePositionsOfTheListAsItWas) {
  struct Case {
    std::vector<int> positions;
    int count;
    int removed;
    std::vector<int> left;  // the dates' last digits of the objects kept
  };
  // In the third row position 1 is removed first, so 7 becomes 6, which is past the two objects
  // left, and the loop stops with one removal.
  const Case cases[] = {
      {{0, 2}, 2, 2, {2}},        // the first and the third of three
      {{0, 1, 2}, 2, 2, {3}},     // stops after count removals
      {{1, 7}, 2, 1, {1, 3}},     // stops at the end of the list
      {{0}, 0, 0, {1, 2, 3}},     // a count of 0 removes nothing
  };
  for (const Case& c : cases) {
    CPaneModeSet set;
    set.SetToolDataCommand(Section("K", {Line(20260101, 1.0), Line(20260102, 2.0), Line(20260103, 3.0)}));
    set.SetToolDataKey("K");
    EXPECT_EQ(set.RemoveToolObjects(c.positions.data(), c.count), c.removed) << c.positions.size();
    std::vector<int> left;
    // The dates end in 1, 2 and 3, so 20260103 % 10 gives 3 and names the third object whatever
    // place it has now.
    for (const CToolObject& o : *set.GetToolDataList()) left.push_back(o.anchors[0].nDate % 10);
    EXPECT_EQ(left, c.left) << c.positions.size();
    // The text says the same as the list.
    CPaneModeSet reread;
    // Parsing the text in a second set shows that the removal reached the section and not just the
    // list.
    reread.SetToolDataCommand(set.GetToolDataCommand());
    reread.SetToolDataKey("K");
    EXPECT_EQ(reread.GetToolObjectCount(), static_cast<int>(c.left.size()));
  }
}

TEST(PaneModeSet, ACopyStartsWithoutAKeyAndANewTextIsReadForTheKey) {
  CPaneModeSet set;
  set.SetToolDataCommand(Section("K", {Line(20260101, 1.0)}));
  set.SetToolDataKey("K");
  const CPaneModeSet copy(set);
  // The text is copied but not the key, so nothing has been parsed for the copy yet.
  EXPECT_TRUE(copy.GetToolDataKey().IsEmpty());
  EXPECT_EQ(copy.GetToolObjectCount(), 0);
  EXPECT_STREQ(copy.GetToolDataCommand().GetString(), set.GetToolDataCommand().GetString());

  // A page read again brings its own drawings for the key the tab shows.
  const CString text = Section("K", {Line(20260101, 1.0), Line(20260102, 2.0)});
  const std::string xml = std::string("<Modes><Param Rect=\"0,0,5,5\" Mode=\"10\" SyncID=\"1\" ToolDataCommand=\"") +
                          text.GetString() + "\"/></Modes>";
  auto in = Parse(xml.c_str());
  // The set still has key K from before, so the read itself parses the new text and the count goes
  // from 1 to 2. The page has no element for mode 10, which LoadActive accepts.
  ASSERT_TRUE(set.LoadActive(in->set, kPageFileVersion));
  EXPECT_EQ(set.GetToolObjectCount(), 2);
  set.ResetAll();
  // The reset empties the list along with the text, although the key stays set.
  EXPECT_EQ(set.GetToolObjectCount(), 0);
}

}  // namespace
