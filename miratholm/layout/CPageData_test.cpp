/*
 * Drives page documents mostly through their XML text: a string is parsed into a root set, loaded
 * into a CPageDocData, saved into a fresh root and compared as text. Signed adds the check sum a
 * user file needs, while faults in the structure are tried as system pages, which load without
 * one. The last tests build pages in memory and edit cells, tabs and link groups directly. Sets
 * and pages are passed as raw pointers, so the tests also show who owns them after an insert
 * succeeds or fails.
 */
#include "miratholm/layout/CPageData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CKeptModeData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"

namespace {

struct SetDeleter {
  void operator()(IAttrSet* set) const {
    if (set) set->Release();
  }
};
using SetPtr = std::unique_ptr<IAttrSet, SetDeleter>;

// A root set with its document, which must outlive the set's writes.
struct Root {
  // Declared before the set because members are destroyed in reverse order: the set is released
  // first, while its document still exists.
  MSXML2::IXMLDOMDocument doc;
  SetPtr set;
  explicit operator bool() const { return set != nullptr; }
  IAttrSet* get() const { return set.get(); }
};

Root ReadRoot(const std::string& xml) {
  Root root;
  root.doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  // Text that is not well-formed leaves the set null, so the Root tests false and callers can tell
  // a parse failure from a refused page.
  if (root.doc.loadXML(xml.c_str())) root.set.reset(CXmlAttrSet::Create(root.doc.GetdocumentElement(), false));
  return root;
}

Root NewRoot() {
  Root root;
  root.doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
  root.doc.putref_documentElement(root.doc.createElement("Page"));
  root.set.reset(CXmlAttrSet::Create(root.doc.GetdocumentElement(), true));
  return root;
}

std::string XmlOf(IAttrSet* set) {
  CString xml;
  set->GetXml(xml);
  // Copies by length, so the text is not cut at a NUL character.
  return std::string(xml.GetString(), static_cast<size_t>(xml.GetLength()));
}

// Saves the model into a fresh root; empty when the save fails.
std::string SaveText(CPageDocData& doc) {
  Root root = NewRoot();
  return doc.Save(root.get()) ? XmlOf(root.get()) : std::string();
}

// The root start tag with the check sum of the body, as the writer gives it.
std::string Signed(const std::string& rootAttrs, const std::string& body) {
  // The sum can be taken before the CheckSum attribute is there, because nothing up to the first
  // '>' enters it. Adding the attribute afterwards leaves the sum valid. This needs root
  // attributes without a '>' in their values.
  const std::string unsigned_ = "<Page " + rootAttrs + ">" + body + "</Page>";
  const CString sum = ComputePageCheckSum(CString(unsigned_.c_str()));
  return "<Page " + rootAttrs + " CheckSum=\"" + sum.GetString() + "\">" + body + "</Page>";
}

// Names, order and values are those the writer produces, since the round-trip test compares whole
// files; CheckSum follows as the last attribute.
const char kRootAttrs[] =
    "Version=\"109\" PageNo=\"1\" Active=\"0\" ShowTab=\"0\" System=\"0\" SyncSymbol=\"0\" Rotate=\"0\" "
    "RotateTimer=\"3\"";

// One page of two cells: a quote pane whose settings carry attributes and a child element of
// their own, and a cell of two tabs (a chart with drawings and a name, and an unassigned tab).
const char kTwoCellBody[] =
    "<Pages Index=\"0\"><SymbolList Index=\"0\"/><SymbolList Index=\"1\"/><SymbolList Index=\"2\"/>"
    "<TitleList Index=\"0\"/><TitleList Index=\"1\"/><TitleList Index=\"2\"/>"
    "<Param Size=\"1000,800\" Active=\"1\" PaneNo=\"2\" Zoom=\"0\" Inherit=\"0\" Name=\"Main\" ShowCrossLine=\"0\"/>"
    "<PageRule Content=\"Warrant;1\"/>"
    "<Pane Index=\"0\" ModeNo=\"1\" Active=\"0\" MultiSync=\"0\" AssignTab=\"1\" ShowTab=\"0\" Rotate=\"0\" "
    "RotateTime=\"3\" ShowModeTB=\"0\" PRIndex=\"4\"><Modes Index=\"0\">"
    "<Param Rect=\"0,0,500,800\" Mode=\"4\" SyncID=\"0\"/>"
    "<Mode Index=\"4\" Init=\"1\" Cols=\"1,2,3\" Title=\"a &amp; b &lt;c>\"><Col Index=\"0\" W=\"40\"/>"
    "<Col Index=\"1\" W=\"60\"/></Mode></Modes></Pane>"
    "<Pane Index=\"1\" ModeNo=\"2\" Active=\"1\" MultiSync=\"1\" AssignTab=\"0\" ShowTab=\"1\" Rotate=\"1\" "
    "RotateTime=\"7\" ShowModeTB=\"1\"><Modes Index=\"0\">"
    "<Param Rect=\"500,0,1000,800\" Mode=\"10\" SyncID=\"0\" ToolDataCommand=\"[K]1,2|3,4\" PaneName=\"Day\"/>"
    "<Mode Index=\"10\" Init=\"1\" Freq=\"8\"/></Modes><Modes Index=\"1\">"
    "<Param Rect=\"500,0,1000,800\" Mode=\"0\" SyncID=\"-1\"/></Modes></Pane></Pages>";

// The expected sums show the rule: characters go into the four bytes of an integer in turn, lowest
// byte first, and the result is printed in hex with at least four digits. So "abc" (61, 62, 63)
// gives 636261 and an empty body 0000. A fifth character falls on the first byte again: 0x61 xor
// 0x65 is 04, hence 64636204. A character above 0x7F is sign-extended, so A4 fills the upper bytes
// with ff.
TEST(PageCheckSum, KnownAnswers) {
  const struct {
    std::string text;
    const char* sum;
  } cases[] = {
      {"<P>abc", "636261"},
      {"<P/>", "0000"},
      {"no tag at all", ""},
      {"<P>abcde", "64636204"},
      {std::string("<P>") + '\xA4', "ffffffa4"},
      // Whitespace and quotes count for nothing, also in the position count.
      {"<P> a\t\"b'\r\nc ", "636261"},
      // Everything up to the first '>' stays out.
      {"<Page CheckSum=\"x\" Version=\"1\">abc", "636261"},
  };
  // The length is passed along, so the CString takes in exactly the bytes of the case.
  for (const auto& c : cases)
    EXPECT_STREQ(ComputePageCheckSum(CString(c.text.c_str(), static_cast<int>(c.text.size()))).GetString(), c.sum)
        << c.text;
}

// Loads a signed user file, spot-checks the fields and then demands the identical text on saving.
// The fields show that a value was understood, the text that nothing was dropped or reordered.
TEST(PageFile, RoundTripsByteForByteWithPanesOfAbsentModes) {
  const std::string file = Signed(kRootAttrs, kTwoCellBody);
  Root root = ReadRoot(file);
  ASSERT_TRUE(root);
  CPageDocData doc;
  ASSERT_TRUE(doc.Load(root.get(), FALSE));

  ASSERT_EQ(doc.PageNo, 1);
  CPageData* page = doc.GetPage(0);
  ASSERT_NE(page, nullptr);
  // Size is read from "1000,800" as width, then height.
  EXPECT_EQ(page->Size, CSize(1000, 800));
  EXPECT_EQ(page->PaneNo, 2);
  EXPECT_TRUE(page->IsWarrantRule());
  EXPECT_EQ(page->GetPaneEntry(0)->PRIndex, 4);
  EXPECT_TRUE(page->GetPaneEntry(1)->MultiSync);
  EXPECT_EQ(page->GetPaneEntry(1)->RotateTime, 7);
  CPaneModeSet* chart = page->GetPaneEntry(1)->tabs[0];
  EXPECT_EQ(chart->GetMode(), 10);
  EXPECT_STREQ(chart->GetPaneName().GetString(), "Day");
  EXPECT_STREQ(chart->GetLoadedToolDataCommand().GetString(), "[K]1,2|3,4");
  // The quote pane's settings sit in a CKeptModeData. Its Col children and escaped Title are not
  // interpreted here, yet have to come out unchanged in the comparison below.
  EXPECT_NE(dynamic_cast<CKeptModeData*>(page->GetActiveTabSet(0)->GetActiveModeData()), nullptr);

  // Compares everything at once: attribute order, escaping, the empty list elements and the newly
  // computed CheckSum.
  EXPECT_EQ(SaveText(doc), file);
  // A copy of the document writes the same file, but for the cell number it does not carry.
  CPageDocData copy(doc);
  std::string expected = file;
  const std::string body = kTwoCellBody;
  std::string copiedBody = body;
  copiedBody.erase(copiedBody.find(" PRIndex=\"4\""), std::string(" PRIndex=\"4\"").size());
  // The copy also writes ShowModeTB as 0 where the source cell has 1. RotateTime="7" is part of
  // the search text because it occurs in the second cell alone.
  copiedBody.replace(copiedBody.find("RotateTime=\"7\" ShowModeTB=\"1\""), std::string("RotateTime=\"7\" ShowModeTB=\"1\"").size(),
                     "RotateTime=\"7\" ShowModeTB=\"0\"");
  // The changed body needs a sum of its own, so the expected file is signed again rather than
  // patched.
  EXPECT_EQ(SaveText(copy), Signed(kRootAttrs, copiedBody));
}

// Opening a page brings the user lists and title sets of its tabs onto this machine: a list the
// machine has keeps its symbols, and of two elements with one key the first counts.
TEST(PageFile, ReadingAPageTakesInItsListsAndTitleSets) {
  // Gives the test a stock manager with its own symbol lists and title sets, which loading a page
  // writes to.
  stockmgr_test::Rig rig;
  ASSERT_TRUE(rig.ok);
  CGoxSymbolListMgr* lists = rig.mgr->GetSymbolListMgr();
  // ID_9 exists before the load, so the page's "theirs" with 2317.TW must leave its 2330.TW alone.
  ASSERT_TRUE(lists->AddSymbolList("ID_9", LISTID_USER, "mine", "2330.TW", FALSE));
  std::string body = kTwoCellBody;
  // A list is one attribute of three lines: kind and id, name, symbols. The line breaks are
  // written as &#10; because an XML parser turns a literal newline in an attribute into a space,
  // which would run the three parts together.
  const std::string shared =
      "<SymbolList Index=\"0\" ListID=\"1,ID_7&#10;brought&#10;2317.TW,2330.TW\"/>"
      "<SymbolList Index=\"1\" ListID=\"1,ID_7&#10;again&#10;6488.TWO\"/>"
      "<SymbolList Index=\"2\" ListID=\"1,ID_9&#10;theirs&#10;2317.TW\"/>"
      "<TitleList Index=\"0\" ID=\"T7\" Name=\"cols\" CycleTime=\"5\" Value=\"1,2,48\"/>"
      "<TitleList Index=\"1\" ID=\"T7\" Name=\"later\" CycleTime=\"9\" Value=\"1,2\"/>"
      "<TitleList Index=\"2\"/>";
  // The range from the first SymbolList to the first Param covers the six empty list elements of
  // the body, so the page keeps its three-plus-three layout with filled ones.
  const size_t from = body.find("<SymbolList"), to = body.find("<Param");
  body.replace(from, to - from, shared);
  Root root = ReadRoot(Signed(kRootAttrs, body));
  ASSERT_TRUE(root);
  CPageDocData doc;
  ASSERT_TRUE(doc.Load(root.get(), FALSE));
  const struct {
    const char* id;
    // ID_7 occurs twice in the page: the first element's two symbols stay and 6488.TWO of the
    // second is not taken in.
    const char* symbols;
  } expected[] = {{"ID_7", "2317.TW,2330.TW"}, {"ID_9", "2330.TW"}};
  for (const auto& e : expected) {
    CString symbols;
    ASSERT_TRUE(lists->GetSymoblIDList(e.id, symbols, LISTID_USER)) << e.id;
    EXPECT_STREQ(symbols.GetString(), e.symbols) << e.id;
  }
  CGoxTitle* copy = nullptr;
  ASSERT_TRUE(rig.mgr->GetTitleMgr()->GetTitle("T7", &copy));
  // GetTitle hands out a copy that the caller has to delete.
  const std::unique_ptr<CGoxTitle> title(copy);
  EXPECT_STREQ(title->GetName().GetString(), "cols");
  EXPECT_EQ(title->GetCycleTime(), 5);
}

TEST(PageFile, CheckSumGuardsTheBody) {
  const std::string file = Signed(kRootAttrs, kTwoCellBody);
  // Each call parses the text anew and loads it into a fresh document, so no case sees what an
  // earlier one left behind. Text that fails to parse also counts as not loaded.
  const auto loads = [](const std::string& text, BOOL system) {
    Root root = ReadRoot(text);
    CPageDocData doc;
    return root && doc.Load(root.get(), system);
  };
  EXPECT_TRUE(loads(file, FALSE));
  // Whitespace between elements and a changed root attribute leave the sum valid.
  std::string spaced = file;
  // Goes in directly after the root start tag, thus inside the summed part, where whitespace
  // counts for nothing.
  spaced.insert(spaced.find("<Pages"), "\r\n\t ");
  EXPECT_TRUE(loads(spaced, FALSE));
  std::string rotated = file;
  // RotateTimer sits in the root tag, before the first '>', and is outside the sum. The replaced
  // text is 15 characters long.
  rotated.replace(rotated.find("RotateTimer=\"3\""), 15, "RotateTimer=\"9\"");
  EXPECT_TRUE(loads(rotated, FALSE));
  // A changed byte below the root does not, unless the page is a system one or checks are off.
  std::string tampered = file;
  tampered.replace(tampered.find("W=\"40\""), 6, "W=\"41\"");
  EXPECT_FALSE(loads(tampered, FALSE));
  EXPECT_TRUE(loads(tampered, TRUE));
  // The switch is static: it has to be on again before the next check that expects a refusal, in
  // this test or a later one.
  CPageDocData::SetCheckSanity(FALSE);
  EXPECT_TRUE(loads(tampered, FALSE));
  CPageDocData::SetCheckSanity(TRUE);
  // Without a sum: refused from version 103 on.
  std::string unsignedText = "<Page " + std::string(kRootAttrs) + ">" + kTwoCellBody + "</Page>";
  EXPECT_FALSE(loads(unsignedText, FALSE));
  // Same body and still no sum; only the version goes from 109 to 102, which is enough for the
  // file to load.
  unsignedText.replace(unsignedText.find("Version=\"109\""), 13, "Version=\"102\"");
  EXPECT_TRUE(loads(unsignedText, FALSE));
  std::string tooNew = unsignedText;
  tooNew.replace(tooNew.find("Version=\"102\""), 13, "Version=\"110\"");
  // Loaded as a system page so that the missing sum cannot be the reason: 110 is refused for the
  // version itself, and so is 99 below. 109 and 102 both load in this test.
  EXPECT_FALSE(loads(tooNew, TRUE));
  std::string tooOld = unsignedText;
  tooOld.replace(tooOld.find("Version=\"102\""), 13, "Version=\"99\"");
  EXPECT_FALSE(loads(tooOld, TRUE));
}

// Older forms and faults, read from system pages (no check sum).
TEST(PageFile, ReadsOlderFormsAndRefusesWhatCannotBeSavedAgain) {
  const char kCell[] = "<Param Rect=\"0,0,10,10\" Mode=\"1\" SyncID=\"-1\"/>";
  // Two tabs are written whatever ModeNo says, so a case can claim a count that differs from what
  // is there. The caller's attributes may also leave out a required one, as the "unreadable cell"
  // case does with Active.
  const auto pane = [&](int index, const std::string& attrs) {
    return "<Pane Index=\"" + std::to_string(index) + "\" " + attrs + "><Modes Index=\"0\">" + kCell +
           "</Modes><Modes Index=\"1\">" + kCell + "</Modes></Pane>";
  };
  const auto param = [](const std::string& size, int paneNo) {
    return "<Param Size=\"" + size + "\" Active=\"0\" PaneNo=\"" + std::to_string(paneNo) + "\"/>";
  };
  // The old single-tab form: Param stands directly below Pane, with no Modes element around it.
  const std::string oneTab = "<Pane Index=\"0\">" + std::string(kCell) + "</Pane>";
  // The refused cases are small departures from the first one, which loads: a count without its
  // elements, a zero width, a missing attribute or a missing version. That keeps the reason for a
  // refusal narrow.
  const struct {
    const char* name;
    std::string xml;
    bool loads;
  } cases[] = {
      {"legacy single page and single-tab cell", "<Page Version=\"101\">" + param("10,10", 1) + oneTab + "</Page>", true},
      {"two tabs read ShowTab", "<Page Version=\"104\">" + param("10,10", 1) + pane(0, "ModeNo=\"2\" Active=\"0\" ShowTab=\"0\"") + "</Page>", true},
      {"33 cells", "<Page Version=\"101\">" + param("10,10", 33) + oneTab + "</Page>", false},
      {"no width", "<Page Version=\"101\">" + param("0,10", 1) + oneTab + "</Page>", false},
      {"missing cell", "<Page Version=\"101\">" + param("10,10", 2) + oneTab + "</Page>", false},
      {"too many tabs", "<Page Version=\"101\">" + param("10,10", 1) + pane(0, "ModeNo=\"17\" Active=\"0\"") + "</Page>", false},
      {"unreadable cell", "<Page Version=\"101\">" + param("10,10", 1) + pane(0, "ModeNo=\"2\"") + "</Page>", false},
      {"missing page", "<Page Version=\"101\" PageNo=\"2\" Active=\"0\"><Pages Index=\"0\">" + param("10,10", 1) + oneTab +
                           "</Pages></Page>", false},
      {"unreadable page", "<Page Version=\"101\" PageNo=\"1\" Active=\"0\"><Pages Index=\"0\">" + param("10,10", 1) +
                              "</Pages></Page>", false},
      {"no version", "<Page>" + param("10,10", 1) + oneTab + "</Page>", false},
  };
  for (const auto& c : cases) {
    Root root = ReadRoot(c.xml);
    ASSERT_TRUE(root) << c.name;
    CPageDocData doc;
    // Load returns a BOOL, so it is turned into a bool before being compared with the expectation.
    ASSERT_EQ(doc.Load(root.get(), TRUE) != FALSE, c.loads) << c.name;
    if (!c.loads) continue;
    EXPECT_TRUE(doc.System) << c.name;
    ASSERT_EQ(doc.PageNo, 1) << c.name;
    // Whatever loads must also be accepted by Save; SaveText gives an empty string when it is not.
    EXPECT_FALSE(SaveText(doc).empty()) << c.name;
  }
  // From the first cell with ShowTab on, a version-104 page reads as 105; two tabs show the strip.
  Root root = ReadRoot(cases[1].xml);
  CPageDocData doc;
  ASSERT_TRUE(doc.Load(root.get(), TRUE));
  EXPECT_EQ(doc.GetPage(0)->GetVersion(), 105);
  // The file says ShowTab="0"; with two tabs in the cell it still reads as on.
  EXPECT_TRUE(doc.GetPage(0)->GetPaneEntry(0)->ShowTab);
  EXPECT_EQ(doc.GetPage(0)->GetPaneEntry(0)->tabs.size(), 2u);
}

TEST(PageFile, SystemSaveWritesDateAndNoListsAndOmitsDefaults) {
  CPageDocData doc;
  // After the inserts the document holds the page and the page holds the set. The raw pointers are
  // kept for editing them later, not for deleting them.
  auto* page = new CPageData;
  page->Size = CSize(100, 100);
  auto* set = new CPaneModeSet;
  set->SetMode(11);
  ASSERT_TRUE(page->InsertPane(-1, set));
  ASSERT_TRUE(doc.InsertPageAfter(-1, page));

  const std::string normal = SaveText(doc);
  // A normal save writes the list elements even when there is nothing to put in them.
  EXPECT_NE(normal.find("<SymbolList Index=\"0\"/>"), std::string::npos);
  EXPECT_EQ(normal.find("FileDate"), std::string::npos);
  EXPECT_EQ(normal.find("Lock"), std::string::npos);
  // Lock and PRIndex were never set here, and values left at their default are not written.
  EXPECT_EQ(normal.find("PRIndex"), std::string::npos);

  doc.SaveAsSystem = TRUE;
  doc.Lock = TRUE;
  const std::string system = SaveText(doc);
  // Looks at the century alone, so the test does not depend on the day it is run.
  EXPECT_NE(system.find("FileDate=\"20"), std::string::npos);
  EXPECT_NE(system.find("Lock=\"1\""), std::string::npos);
  EXPECT_EQ(system.find("SymbolList"), std::string::npos);
  EXPECT_EQ(system.find("TitleList"), std::string::npos);

  // A page that lost its only cell cannot be written.
  page->cells[0]->tabs.clear();
  // Clearing the tabs vector drops the pointer without deleting the set, which leaves the test to
  // free it.
  delete set;
  EXPECT_TRUE(SaveText(doc).empty());
}

// Fills a page to its cell limit, then follows link groups, cell removal and the tab limit on that
// same page. The steps build on each other, so their order matters.
TEST(PageData, CellsLinkGroupsAndTabLimit) {
  CPageData page;
  page.Size = CSize(10, 10);
  for (int i = 0; i < kMaxPageCells; ++i) {
    auto* set = new CPaneModeSet;
    // Cells 0 to 2 share group 0, cell 3 is alone in group 2 and the rest have -1, no group.
    set->SetSyncID(i < 3 ? 0 : (i == 3 ? 2 : -1));
    ASSERT_TRUE(page.InsertPane(-1, set));
  }
  auto* extra = new CPaneModeSet;
  EXPECT_FALSE(page.InsertPane(0, extra));
  // A refused insert leaves the set with the caller.
  delete extra;
  // Groups 0 and 2 are taken, so the lowest free one is 1.
  EXPECT_EQ(page.GetFreeSyncID(), 1);
  page.ClearLoneSyncIDs();
  EXPECT_EQ(page.GetActiveTabSet(0)->GetSyncID(), 0);
  // Group 2 had a single member, which links nothing, so that cell goes back to -1; the three
  // cells of group 0 keep theirs.
  EXPECT_EQ(page.GetActiveTabSet(3)->GetSyncID(), -1);
  CPaneModeSet* second = page.GetActiveTabSet(1);
  // Cell 31 is the last one, so removing any cell leaves this index pointing past the end.
  page.Active = 31;
  page.RemovePane(0);
  EXPECT_EQ(page.PaneNo, 31);
  // The later cells move down by one: what was cell 1 is now cell 0 and slot 31 becomes null.
  // Active, whose cell no longer exists at 31, falls back to 0.
  EXPECT_EQ(page.GetActiveTabSet(0), second);
  EXPECT_EQ(page.cells[31], nullptr);
  EXPECT_EQ(page.Active, 0);

  CPageDocData doc;
  // The document takes ownership of what it is given, so it gets a heap copy and not the page on
  // the stack.
  auto* copy = new CPageData(page);
  doc.InsertPageAfter(-1, copy);
  EXPECT_EQ(doc.GetTabCount(), 31);
  // CheckTabLimit takes the number of tabs to add and returns TRUE when that is too many. With 31
  // tabs present, 33 more make 64 and pass; 34 make 65 and are refused with a message.
  EXPECT_FALSE(doc.CheckTabLimit(33));
  {
    // The refusal names the limit, its figure filled in.
    struct TextHost : ICommonHost {
      std::vector<std::string> shown;
      int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
        shown.emplace_back(text);
        return IDOK;
      }
    } host;
    SetCommonHost(&host);
    EXPECT_TRUE(doc.CheckTabLimit(34));
    // The host is a local object, so it has to be taken out before the block ends or the global
    // pointer would dangle.
    SetCommonHost(nullptr);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_NE(host.shown[0].find(std::to_string(kMaxDocumentTabs)), std::string::npos) << host.shown[0];
    // A '%' left in the text would mean that the placeholder was shown instead of the figure.
    EXPECT_EQ(host.shown[0].find('%'), std::string::npos) << host.shown[0];
  }
  EXPECT_FALSE(doc.IsBlank());
}

// Turns a two-pane layout into a page, then edits it step by step; each block starts from the
// cells the one before left.
TEST(PageData, BuildsFromALayoutAndEditsTabsAndCells) {
  CPageArea layout;
  layout.SetExtent(1000, 1000);
  layout.SetPaneCount(2);
  layout.SetPaneRect(0, RECT{1, 1, 499, 999});
  layout.SetPaneRect(1, RECT{501, 1, 999, 999});
  CPageData page;
  page.BuildFromLayout(layout);
  ASSERT_EQ(page.PaneNo, 2);
  EXPECT_EQ(page.Size, CSize(1000, 1000));
  RECT rect{};
  page.GetActiveTabSet(1)->GetRect(&rect);
  EXPECT_EQ(CRect(rect), CRect(501, 1, 999, 999));

  // Tabs of the active cell.
  page.Active = 1;
  // Position -1 appends: once tab 0 is removed below, this set has moved up to index 0.
  auto* second = new CPaneModeSet;
  ASSERT_TRUE(page.InsertTab(-1, second));
  EXPECT_EQ(page.GetTabCount(), 3);
  // The active cell has tabs 0 and 1, so 2 is out of range and nothing is removed.
  EXPECT_FALSE(page.RemoveTab(2));
  ASSERT_TRUE(page.RemoveTab(0));
  EXPECT_EQ(page.GetPaneEntry(1)->tabs[0], second);

  // Swapping the cell holding a set with another; a NULL set or a position off the page moves nothing.
  CPaneModeSet* first = page.GetActiveTabSet(0);
  // The highest cell index is 31, so 32 is the first position off the page.
  EXPECT_FALSE(page.MovePaneEntry(32, 0, second));
  EXPECT_FALSE(page.MovePaneEntry(0, 0, nullptr));
  // The set says which cell moves: it sits in cell 1, and cells 0 and 1 change places.
  ASSERT_TRUE(page.MovePaneEntry(0, 0, second));
  EXPECT_EQ(page.GetActiveTabSet(0), second);
  EXPECT_EQ(page.GetActiveTabSet(1), first);

  // A set stored in a cell without an entry makes the entry.
  auto* third = new CPaneModeSet;
  // With -1 the set lands in cell 2, the first one without an entry.
  page.SetTabSet(-1, third);
  ASSERT_NE(page.GetPaneEntry(2), nullptr);
  EXPECT_EQ(page.GetActiveTabSet(2), third);
  // The test raises PaneNo itself before it uses cell 2 as part of the page.
  page.PaneNo = 3;
  page.SetRotateTime(2, 8);
  EXPECT_EQ(page.GetRotateTime(2), 8);
  // Cell 5 has no entry, so the default of 3 comes back.
  EXPECT_EQ(page.GetRotateTime(5), 3);
}

}  // namespace
