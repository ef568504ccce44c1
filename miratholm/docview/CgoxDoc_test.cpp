/*
 * Drives CgoxDoc through opening, editing, saving and closing pages, and checks the results in the
 * store, in files on disk and in the error code. A shared fixture resets the system pages and the
 * error code before a test runs and supplies a host object that answers the document's questions
 * and dialogs and records them. Most checks are round trips: a page is opened by address, changed,
 * saved, then opened by a second document or compared byte for byte as text. Refused opens and
 * saves are checked both for the reason given and for what must stay as it was. Several tests move
 * one document through states in sequence, so their statements depend on the order they stand in.
 */
#include "miratholm/docview/CgoxDoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <unistd.h>
#include <sstream>
#include <string>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/docview/CTempFileStore.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/killwrite_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/setaside.h"
#include "platform/xml/msxml.h"

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. The tests lean on
// this to show that a refused save wrote nothing.
std::string ReadPosix(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads below GOX_SOURCE_DIR, or below the current directory when that variable is not set, so
// without it the tests must run from the source root.
std::string ShippedPage(const char* name) {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  return ReadPosix(std::string(src ? src : ".") + "/resources/rcfile/" + name);
}

// The container the document writes for its page, as the store holds it.
std::string StoredText(CgoxDoc& doc, const CString& key) {
  // EXPECT is used here because gtest's ASSERT macros return without a value and do not compile in
  // a function that returns a string. A failed save is therefore reported and the read still goes
  // on.
  EXPECT_TRUE(doc.SavePageDocumentToSQLite(key));
  CMemFile mem(1024);
  CString err;
  EXPECT_TRUE(CTempFileStore::Get().LoadFile(key, &mem, err)) << (LPCSTR)err;
  // The buffer takes its size from the loaded length, and the file is rewound before the read,
  // because reading starts at the current position. With nothing loaded the read is skipped and
  // the result is empty.
  std::string text((size_t)mem.GetLength(), '\0');
  mem.SeekToBegin();
  if (!text.empty()) mem.Read(text.data(), (UINT)text.size());
  return text;
}

// Turns the Windows form that the document works with into the path that ReadPosix and the C++
// streams need.
std::string PosixOf(const CString& winPath) { return PosixPathFromWin(winPath); }

// gtest builds a new fixture object for each test, so the host's records start afresh. System page
// copies, the auto-save setting and the error code live outside the object and need SetUp and
// TearDown.
class PageDocument : public ::testing::Test {
 protected:
  // Puts back what an earlier test may have left: the system folder override, user copies of the
  // four named system pages, and an error code. The code is cleared last, so nothing the resets do
  // to it reaches the test.
  void SetUp() override {
    goxRcSetSysFolder(nullptr);
    goxRCSetPath(GetUserDataFolderPathForTest());
    for (const char* name : {kSysPageQuote, kSysPageTick, kSysPageChart, kSysPageTrade}) goxRcDoResetSysFileByName(name);
    saveAuto = GetSysParam().m_nAutoSavePage;
    goxResetErrCode();
  }
  // Runs even when a test ends early on a failed ASSERT, so tests may change the auto-save setting
  // without restoring it themselves.
  void TearDown() override { GetSysParam().m_nAutoSavePage = saveAuto; }
  static CString GetUserDataFolderPathForTest() {
    // The parent folder is made before the child because mkdir creates one level at a time. The
    // results are ignored, since after the first test both folders already exist.
    const std::string root = GetDataRoot();
    ::mkdir((root + "/User").c_str(), 0700);
    ::mkdir((root + "/User/Data").c_str(), 0700);
    return CString(WinPathFromPosix(root + "/User/Data").c_str());
  }

  // As a member, the host outlives the documents, which are locals of the test bodies and so are
  // destroyed first.
  DocTestHost host;
  // Holds the setting found by SetUp until TearDown writes it back.
  int saveAuto = 1;
};

TEST_F(PageDocument, SystemPagesLoadAndSaveBackIdentical) {
  // TWRank is loaded as a system page too, but it is not among the pages SetUp resets.
  for (const char* name : {kSysPageQuote, kSysPageTick, kSysPageChart, kSysPageTrade, "TWRank"}) {
    CgoxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString("page://") + kRcFileMacro + name)) << name << " " << goxGetErrCode();
    EXPECT_TRUE(doc.IsSystemPage()) << name;
    EXPECT_EQ(doc.GetModifiedLevel(), 0);
    ASSERT_NE(doc.GetActivePage(), nullptr) << name;
    // Compares whole texts, so a change in attribute order, spacing or line ends made while
    // loading or saving fails here, even if the page would still mean the same.
    EXPECT_EQ(StoredText(doc, CString("roundtrip-") + name), ShippedPage(name)) << name;
  }
  // The default page is a quote pane.
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kDefaultPageUrl));
  EXPECT_EQ(doc.GetActivePage()->GetActiveTabSet(0)->GetMode(), 4);
}

// Every page the login server's delivered configuration names in its menus and module maps
// opens (a symbol's page for a symbol, a feature-bound item as the menu shows it).
TEST_F(PageDocument, EveryPageOfTheDeliveredConfigurationOpens) {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  const std::string config = ReadPosix(std::string(src ? src : ".") + "/resources/login/UserConfig.xml");
  ASSERT_FALSE(config.empty());
  int pages = 0;
  for (size_t at = config.find("Url=\"page://"); at != std::string::npos; at = config.find("Url=\"page://", at + 1)) {
    const size_t start = at + 5, end = config.find('"', start);
    std::string url = config.substr(start, end - start);
    // Menu entries may carry a ;FUNC: suffix, which is cut off with all that follows it. A %s
    // stands where a symbol goes, so its two characters are replaced with a sample symbol before
    // opening.
    if (const size_t func = url.find(";FUNC:"); func != std::string::npos) url.erase(func);
    if (const size_t symbol = url.find("%s"); symbol != std::string::npos) url.replace(symbol, 2, "2330.TW");
    CgoxDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(url.c_str())) << url << " " << goxGetErrCode();
    ++pages;
  }
  // Without a lower bound the test would pass with nothing opened if the search text stopped
  // matching the configuration.
  EXPECT_GT(pages, 10);
}

TEST_F(PageDocument, SystemPagesAreFoundBesideTheStringTables) {
  // The override names a folder that does not exist, so the open can succeed only if the lookup
  // goes on to another place. The override stays set until the next SetUp.
  goxRcSetSysFolder("/nonexistent-system-files");
  CgoxDoc doc;
  EXPECT_TRUE(doc.OnOpenDocument(kDefaultPageUrl)) << goxGetErrCode();
  EXPECT_TRUE(doc.IsSystemPage());
}

TEST_F(PageDocument, EditedPageSavesToAFileAndReopensIdentical) {
  const CString path = UserPageFolder() + "\\Mine.goxp";
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  // The document was opened from a system page. Clearing System turns it into an ordinary page, as
  // the reopened copy confirms further down.
  doc.GetPageDocData()->System = FALSE;
  doc.GetActivePage()->SetName("Mine");
  doc.GetActivePage()->SetRotate(1, TRUE);
  doc.SetModifiedLevel(2, FALSE, FALSE);
  ASSERT_EQ(doc.GetModifiedLevel(), 2);
  ASSERT_TRUE(doc.DoSave(path, TRUE)) << goxGetErrCode();
  EXPECT_EQ(doc.GetModifiedLevel(), 0);
  // A save to a new path also moves the document: its address becomes that of the file, and the
  // host is told once of a recent file.
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), CString("page://") + path);
  EXPECT_STREQ(doc.GetTitle(), "Mine");
  EXPECT_EQ(host.recent, 1);
  const std::string written = ReadPosix(PosixOf(path));
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n');

  CgoxDoc again;
  ASSERT_TRUE(again.OnOpenDocument(CString("page://") + path)) << goxGetErrCode();
  EXPECT_FALSE(again.IsSystemPage());
  EXPECT_STREQ(again.GetActivePage()->GetName(), "Mine");
  EXPECT_TRUE(again.GetActivePage()->GetRotate(1));
  // The file was written by the first document and the store entry by the second, so equal texts
  // show that reopening lost nothing and that both ways of saving give the same bytes.
  EXPECT_EQ(StoredText(again, "reopened"), written);
}

TEST_F(PageDocument, StoredPagesOpenByKeyAndSecondSaveUpdates) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kChartPageUrl));
  // The apostrophe and the backslash would break a key pasted into a quoted SQL string.
  const CString key = "Config\\it's a key";
  ASSERT_TRUE(doc.SaveToStore(key));
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), "page://" + key);
  EXPECT_EQ(CTempFileStore::Get().CountKey(key), 1);
  // The name changes between the two saves, so the reopened page can tell an updated entry from
  // one that kept its first content. The count staying at 1 shows that no second row was added.
  doc.GetActivePage()->SetName("Second");
  ASSERT_TRUE(doc.SaveToStore(key));
  EXPECT_EQ(CTempFileStore::Get().CountKey(key), 1);

  CgoxDoc back;
  ASSERT_TRUE(back.OnOpenDocument("page://" + key));
  EXPECT_STREQ(back.GetActivePage()->GetName(), "Second");

  // Keys are bound: a key written as SQL deletes nothing but its own row.
  ASSERT_TRUE(doc.SaveToStore("other"));
  CString err;
  // Pasted between quotes, this key would read key = 'x' OR '1'='1', which is true for all rows.
  // Taken as a plain value it matches none, and the call still succeeds, so deleting an absent key
  // is no error.
  EXPECT_TRUE(CContentStore::DeleteEntry("x' OR '1'='1", err));
  EXPECT_EQ(CTempFileStore::Get().CountKey(key), 1);
  EXPECT_EQ(CTempFileStore::Get().CountKey("other"), 1);
  EXPECT_TRUE(CContentStore::DeleteEntry(key, err)) << (LPCSTR)err;
  EXPECT_EQ(CTempFileStore::Get().CountKey(key), 0);
  EXPECT_EQ(CTempFileStore::Get().CountKey("other"), 1);
}

// A system page changed while pages do not save themselves is not dropped unasked: a layout
// change asks (Yes keeps it in the user's copy), a lesser change is kept without a question.
TEST_F(PageDocument, AChangedSystemPageIsKeptOrAskedAboutAtClose) {
  // With auto-save on, a change would be saved at close without a question, and the answers below
  // would not come into play.
  GetSysParam().m_nAutoSavePage = 0;
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kDefaultPageUrl));
  ASSERT_TRUE(doc.IsSystemPage());
  EXPECT_TRUE(doc.SaveModified());  // unchanged
  EXPECT_TRUE(host.asked.empty());
  doc.GetActivePage()->SetName("Four Panes");
  doc.SetModifiedLevel(2, FALSE, FALSE);
  host.answer = IDCANCEL;
  // False tells the caller not to close. Cancel also leaves the level at 2, so the change is still
  // pending when the question is put again.
  EXPECT_FALSE(doc.SaveModified());
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(doc.GetModifiedLevel(), 2);
  host.answer = IDYES;
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(host.asked.size(), 2u);
  EXPECT_EQ(doc.GetModifiedLevel(), 0);
  // Opens the same address in a new document, so the name it shows comes from the copy saved by
  // Yes and not from memory.
  CgoxDoc next;
  ASSERT_TRUE(next.OnOpenDocument(kDefaultPageUrl));
  EXPECT_STREQ(next.GetActivePage()->GetName(), "Four Panes");
  // A lesser change is kept without a question.
  next.GetActivePage()->SetName("Renamed");
  next.SetModifiedLevel(1, FALSE, FALSE);
  EXPECT_TRUE(next.SaveModified());
  // The count is still 2, from Cancel and Yes before, so saving at level 1 asked nothing.
  EXPECT_EQ(host.asked.size(), 2u);
  CgoxDoc third;
  ASSERT_TRUE(third.OnOpenDocument(kDefaultPageUrl));
  EXPECT_STREQ(third.GetActivePage()->GetName(), "Renamed");
  ASSERT_TRUE(goxRcDoResetSysFileByName(kSysPageQuote));
}

TEST_F(PageDocument, SystemPageSavesTheUsersCopyAndResetsToTheDefault) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kDefaultPageUrl));
  EXPECT_FALSE(doc.SaveSystemPage());  // nothing changed
  // Zoom is set together with the name so that the test can tell what the user's copy drops from
  // what it keeps.
  doc.GetActivePage()->Zoom = 1;
  doc.GetActivePage()->SetName("Changed");
  doc.SetModifiedLevel(2, FALSE, FALSE);
  ASSERT_TRUE(doc.SaveSystemPage()) << (LPCSTR)goxRcGetLastError();
  EXPECT_EQ(doc.GetModifiedLevel(), 0);

  CMemFile mem(1024);
  ASSERT_TRUE(goxRcLoadRWFile(kSysPageQuote, &mem));
  std::string copy((size_t)mem.GetLength(), '\0');
  mem.SeekToBegin();
  mem.Read(copy.data(), (UINT)copy.size());
  // The space before Zoom keeps the search from matching a longer attribute name that ends in the
  // same letters.
  EXPECT_EQ(copy.find(" Zoom=\"1\""), std::string::npos);
  EXPECT_NE(copy.find("Name=\"Changed\""), std::string::npos);
  // The staging copy in the store keeps the attribute.
  const std::string staged = StoredText(doc, MakeSystemPageKey(kSysPageQuote));
  EXPECT_NE(staged.find(" Zoom=\"1\""), std::string::npos);

  CgoxDoc changed;
  ASSERT_TRUE(changed.OnOpenDocument(kDefaultPageUrl));
  EXPECT_STREQ(changed.GetActivePage()->GetName(), "Changed");

  ASSERT_TRUE(goxRcDoResetSysFileByName(kSysPageQuote));
  CgoxDoc reset;
  ASSERT_TRUE(reset.OnOpenDocument(kDefaultPageUrl));
  // After the reset the page is again the shipped one to the byte, not merely one without the
  // changed name.
  EXPECT_EQ(StoredText(reset, "after-reset"), ShippedPage(kSysPageQuote));
}

TEST_F(PageDocument, PageAddressesOutsideThePageFoldersAreRefused) {
  const std::string root = GetDataRoot();
  UserPageFolder();
  {
    // A complete, loadable page is placed in the data root but outside the page folder, so a
    // refusal cannot be put down to a missing or damaged file. The block closes the stream, which
    // flushes the text before the opens begin.
    std::ofstream secret(root + "/secret.goxp");
    secret << ShippedPage(kSysPageTrade);
  }
  std::string outside = root + "/../outside.goxp";
  // The addresses reach outside by parent steps, full Windows paths, POSIX paths and other drives.
  // User\Page\..\..\secret.goxp climbs two levels back to the root and so names the file written
  // above.
  const std::string cases[] = {
      "page://..\\secret.goxp",
      "page://User\\Page\\..\\..\\secret.goxp",
      "page://C:\\secret.goxp",
      "page://" + root + "/secret.goxp",
      "page:///etc/passwd",
      "page://Z:\\etc\\passwd",
      "page://D:\\Page\\a.goxp",
      "page://C:\\User\\Page\\..\\..\\secret.goxp",
  };
  for (const std::string& url : cases) {
    CgoxDoc doc;
    // A good page is opened first so that there is an address and a model for the refused open to
    // leave in place.
    ASSERT_TRUE(doc.OnOpenDocument(kDefaultPageUrl));
    goxResetErrCode();
    EXPECT_FALSE(doc.OnOpenDocument(url.c_str())) << url;
    // A refused open changes nothing.
    EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kDefaultPageUrl) << url;
    ASSERT_NE(doc.GetPageDocData(), nullptr) << url;
    char err[256] = "";
    goxGetErrString(err, sizeof err);
    EXPECT_STRNE(err, "") << url;
  }
  // The refusal names its cause: a page that is not there is missing, not forbidden.
  const struct {
    std::string url;
    const char* says;
  } causes[] = {
      {"page://market/rank", "market/rank was not found"},
      {"page://" + root + "/nothing.goxp", "was not found"},
      {"page://" + root + "/secret.goxp", "was denied"},
      {"page://..\\secret.goxp", "was denied"},
  };
  for (const auto& c : causes) {
    CgoxDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(c.url.c_str())) << c.url;
    char err[256] = "";
    goxGetErrString(err, sizeof err);
    EXPECT_NE(std::string(err).find(c.says), std::string::npos) << c.url << ": " << err;
  }
  // Nor does a save write there.
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  doc.GetPageDocData()->System = FALSE;
  // Three parent steps from User\Page end one level above the data root, which is the place the
  // variable outside names.
  EXPECT_FALSE(doc.OnSaveDocument("C:\\User\\Page\\..\\..\\..\\outside.goxp"));
  EXPECT_FALSE(doc.OnSaveDocument((root + "/../outside.goxp").c_str()));
  EXPECT_FALSE(doc.OnSaveDocument("C:\\elsewhere.goxp"));
  // The disk is checked as well as the return values, since a save could report failure after it
  // had already created the file.
  EXPECT_TRUE(ReadPosix(outside).empty());
  EXPECT_TRUE(ReadPosix(root + "/elsewhere.goxp").empty());
  // Relative addresses are taken inside the data root.
  EXPECT_TRUE(doc.OnSaveDocument("User\\Page\\rel.goxp"));
  EXPECT_FALSE(ReadPosix(root + "/User/Page/rel.goxp").empty());
}

TEST_F(PageDocument, OpeningFailuresKeepTheDocumentAsItWas) {
  // Each row pairs an address with the error code its refusal must leave. The codes tell apart an
  // address that is not understood, a page that is not found and a module that cannot be opened.
  const struct {
    const char* url;
    int code;
  } cases[] = {
      {"nonsense", 35051},
      {"page://[Mirat.RCFILE]\\NoSuchPage", 35059},
      {"module://01", 35057},
      {"module://-1", 35057},
      {"module://", 35057},
      {"module://17", 35057},
      {"module://23", 35057},
      {"module://8", 35081},  // needs a session
      // The map view opens a map by its number (columns and a suffix may follow).
      {"module://5?../../x", 35065},
      {"module://5?%s%n", 35065},
      {"module://5", 35065},
      {"module://5?", 35065},
      {"module://5?1000,x", 35065},
      {"module://5?-3", 35065},
      {"module://5?x;12", 35065},
      {"http://www.example.com/x", 35060},
      {"http://", 35058},
  };
  for (const auto& c : cases) {
    CgoxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(kDefaultPageUrl));
    // Cleared after the good open, so the code read below can only come from the refused one.
    goxResetErrCode();
    EXPECT_FALSE(doc.OnOpenDocument(c.url)) << c.url;
    EXPECT_EQ(goxGetErrCode(), c.code) << c.url;
    EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kDefaultPageUrl) << c.url;
    EXPECT_NE(doc.GetPageDocData(), nullptr) << c.url;
  }
  // The map number must come first: 5?12;PG,3 opens but 5?x;12 does not, though both contain 12.
  // After a comma a number is expected, so 1001,3 opens and 1000,x is refused, while after a
  // semicolon other text may follow, as in 7000;x.
  for (const char* url : {"module://5?1000", "module://5?1001,3", "module://5?12;PG,3", "module://5?7000;x"}) {
    CgoxDoc map;
    EXPECT_TRUE(map.OnOpenDocument(url)) << url;
    EXPECT_EQ(map.GetModuleId(), 5) << url;
  }
  CgoxDoc module;
  ASSERT_TRUE(module.OnOpenDocument("module://16"));
  EXPECT_EQ(module.GetModuleId(), 16);
  // A module has no page model, so callers must expect null here, unlike after a refused open,
  // where the former page's model stays.
  EXPECT_EQ(module.GetPageDocData(), nullptr);
  EXPECT_EQ(GetModuleTitleId(16), 37001u);
}

// A page file that does not parse (cut short, bytes of another file, empty) is damaged: it does
// not open, and it is set aside and noted (the program names it in its log and status bar), so
// that saving the page again cannot replace what the user may want back.
TEST_F(PageDocument, ADamagedPageFileIsSetAsideAndSaid) {
  const CString path = UserPageFolder() + "\\Home.goxp";
  const std::string posix = PosixOf(path);
  CgoxDoc sound;
  ASSERT_TRUE(sound.OnOpenDocument(kTickPageUrl));
  sound.GetPageDocData()->System = FALSE;
  ASSERT_TRUE(sound.DoSave(path, TRUE)) << goxGetErrCode();
  const std::string whole = ReadPosix(posix);
  ASSERT_GT(whole.size(), 20u);
  // The three kinds of damage are the first half of a real page, bytes that are no page at all,
  // and an empty file. An empty file thus counts as damaged and not as a new page.
  for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("\x01\x02 not a page"), std::string()}) {
    // The unnamed stream is destroyed at the end of this statement, so the bytes are on disk
    // before the open. The former .bad file is then removed, so that one left by the previous
    // round cannot satisfy the checks.
    std::ofstream(posix, std::ios::binary | std::ios::trunc) << damaged;
    ::remove((posix + ".bad").c_str());
    // Takes and drops notes left over from before, so the single note expected below belongs to
    // this open.
    TakeSetAsideNotes();
    CgoxDoc doc;
    goxResetErrCode();
    EXPECT_FALSE(doc.OnOpenDocument(CString("page://") + path));
    const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
    ASSERT_EQ(notes.size(), 1u) << damaged.size();
    EXPECT_EQ(notes[0].file, posix);
    EXPECT_EQ(notes[0].aside, posix + ".bad");
    EXPECT_EQ(ReadPosix(posix + ".bad"), damaged);
    EXPECT_NE(::access(posix.c_str(), F_OK), 0) << "moved out of the way";
  }
  ::remove((posix + ".bad").c_str());
}

TEST_F(PageDocument, HelpTagAndMonitorVariants) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CString(kDefaultPageUrl) + ";KelvoHELP"));
  EXPECT_TRUE(doc.IsHelpMode());
  // The tag is taken off the address and kept as a mode. Opening the plain address in the same
  // document clears the mode again.
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), kDefaultPageUrl);
  ASSERT_TRUE(doc.OnOpenDocument(kDefaultPageUrl));
  EXPECT_FALSE(doc.IsHelpMode());

  // A narrow monitor asks for the variant of the page, which is not shipped.
  host.monitorWidth = 1024;
  EXPECT_FALSE(doc.OnOpenDocument(CString(kDefaultPageUrl) + "?FitMonitor"));
  EXPECT_EQ(goxGetErrCode(), 35059);
  host.monitorWidth = 1280;
  EXPECT_TRUE(doc.OnOpenDocument(CString(kDefaultPageUrl) + "?FitMonitor"));
}

// The level only rises unless the third argument is TRUE. From 2, a plain request for 1 leaves 2,
// the same request with TRUE gives 1, and 0 with TRUE clears it. Without a model the request has
// no effect.
TEST_F(PageDocument, ModifiedLevelRules) {
  CgoxDoc doc;
  doc.SetModifiedLevel(2, FALSE, FALSE);  // no model yet
  EXPECT_EQ(doc.GetModifiedLevel(), 0);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_TRUE(doc.IsUntitledPage());
  EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), "page://");
  doc.SetModifiedLevel(2, FALSE, FALSE);
  doc.SetModifiedLevel(1, FALSE, FALSE);
  EXPECT_EQ(doc.GetModifiedLevel(), 2);
  doc.SetModifiedLevel(1, FALSE, TRUE);
  EXPECT_EQ(doc.GetModifiedLevel(), 1);
  doc.SetModifiedLevel(0, FALSE, TRUE);
  EXPECT_EQ(doc.GetModifiedLevel(), 0);
}

TEST_F(PageDocument, ClosingAsksOnlyWhenALayoutChangeWouldBeLost) {
  GetSysParam().m_nAutoSavePage = 0;
  const CString path = UserPageFolder() + "\\Close.goxp";
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  doc.GetPageDocData()->System = FALSE;
  // Gives the document a file of its own, which the later saves write to and which the question
  // names.
  ASSERT_TRUE(doc.OnSaveDocument(path));
  EXPECT_TRUE(doc.SaveModified());  // level 0
  doc.SetModifiedLevel(1, FALSE, FALSE);
  EXPECT_TRUE(doc.SaveModified());  // saved without a question
  EXPECT_TRUE(host.asked.empty());
  EXPECT_EQ(doc.GetModifiedLevel(), 0);
  doc.SetModifiedLevel(2, FALSE, FALSE);
  host.answer = IDCANCEL;
  EXPECT_FALSE(doc.SaveModified());
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_NE(host.asked[0].find("Close.goxp"), std::string::npos);
  host.answer = IDNO;
  // No lets the page close but saves nothing, so the level stays 2. That leaves a pending layout
  // change for the auto-save step that follows.
  EXPECT_TRUE(doc.SaveModified());
  EXPECT_EQ(doc.GetModifiedLevel(), 2);
  GetSysParam().m_nAutoSavePage = 1;
  EXPECT_TRUE(doc.SaveModified());  // saved automatically
  EXPECT_EQ(doc.GetModifiedLevel(), 0);
  // The two questions are those answered with Cancel and No. The automatic save added none.
  EXPECT_EQ(host.asked.size(), 2u);

  // A blank untitled page closes without a question.
  CgoxDoc blank;
  ASSERT_TRUE(blank.OnNewDocument());
  blank.SetModifiedLevel(2, FALSE, FALSE);
  EXPECT_TRUE(blank.SaveModified());
  EXPECT_EQ(host.asked.size(), 2u);
}

TEST_F(PageDocument, SaveAsChoosesSystemOrPutsItBackOnFailure) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  doc.GetPageDocData()->System = FALSE;
  doc.GetPageDocData()->Lock = TRUE;
  // A null path brings up the name dialog, and with no savePath set the host acts as if it were
  // cancelled. Lock was set beforehand to show that a cancelled save leaves the page's flags
  // alone.
  EXPECT_FALSE(doc.DoSave(nullptr, TRUE));  // the dialog is cancelled
  EXPECT_TRUE(doc.GetPageDocData()->Lock);
  EXPECT_EQ(host.dialogs, 1);

  host.savePath = "C:\\nowhere\\x.goxp";  // outside the page folders
  host.saveAsSystem = TRUE;
  EXPECT_FALSE(doc.DoSave(nullptr, TRUE));
  // The dialog chose system, but the save failed, so the flag is back at its former value and the
  // page is still an ordinary one.
  EXPECT_FALSE(doc.GetPageDocData()->System);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], 35043u);

  host.savePath = std::string((LPCSTR)UserPageFolder()) + "\\AsSystem.goxp";
  // Emptied so that the last title seen below was sent by this save.
  host.frameTitles.clear();
  EXPECT_TRUE(doc.DoSave(nullptr, TRUE));
  EXPECT_TRUE(doc.GetPageDocData()->System);
  // The frame (and its desktop tab) is told, and shows the page's new name.
  ASSERT_FALSE(host.frameTitles.empty());
  EXPECT_EQ(host.frameTitles.back(), "AsSystem");
  EXPECT_NE(ReadPosix(PosixOf(host.savePath.c_str())).find("FileDate="), std::string::npos);
}

TEST_F(PageDocument, LinkAndLayoutFiles) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  const CString folder = UserPageFolder();
  const CString link = folder + "\\tick.goxl";
  ASSERT_TRUE(doc.SaveLinkFile(link));
  MSXML2::IXMLDOMDocument xml;
  xml.CreateInstance(MSXML2::CLSID_DOMDocument);
  ASSERT_TRUE(xml.load(link));
  CString url;
  // The link file is parsed on its own and its address read back, so the check covers both the
  // writer and ReadLinkFileUrl.
  ASSERT_TRUE(ReadLinkFileUrl(xml.GetdocumentElement(), url));
  EXPECT_STREQ(url, kTickPageUrl);

  const CString layout = folder + "\\three.goxy";
  ASSERT_TRUE(doc.SaveLayoutFile(layout));
  CPageArea area;
  ASSERT_TRUE(LoadLayoutFile(layout, area));
  EXPECT_EQ(area.GetPaneCount(), 3);
  EXPECT_EQ(area.GetPaneRect(1), CRect(601, 1, 999, 499));
  CgoxDoc fromLayout;
  // The default layout is shared by new documents. It is set before OnNewDocument, which takes its
  // panes from it, and cleared afterwards so that the untitled document below starts without it.
  GetDefaultPageLayout() = area;
  ASSERT_TRUE(fromLayout.OnNewDocument());
  GetDefaultPageLayout().Clear();
  EXPECT_EQ(fromLayout.GetActivePage()->PaneNo, 3);

  {
    std::ofstream bad(PosixOf(folder + "\\bad.goxy"));
    // A layout with PaneNo 0 is well-formed XML but has no panes, so it is the content that is
    // refused here, not the parsing.
    bad << "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"0\"/></Layout>\n";
  }
  goxResetErrCode();
  EXPECT_FALSE(LoadLayoutFile(folder + "\\bad.goxy", area));
  EXPECT_EQ(goxGetErrCode(), 35055);

  // No link for an untitled page, and no layout without an active page.
  CgoxDoc untitled;
  ASSERT_TRUE(untitled.OnNewDocument());
  EXPECT_FALSE(untitled.SaveLinkFile(folder + "\\none.goxl"));
  // Points Active at a page the new document does not have, which leaves it without an active page
  // to take a layout from.
  untitled.GetPageDocData()->Active = 5;
  EXPECT_FALSE(untitled.SaveLayoutFile(folder + "\\none.goxy"));
  EXPECT_TRUE(ReadPosix(PosixOf(folder + "\\none.goxy")).empty());
}

// A save killed at any moment leaves the page or layout file as it was or as saved, so it opens.
TEST_F(PageDocument, PageAndLayoutFilesSurviveAWriterKilledWhileSaving) {
  const CString folder = UserPageFolder();
  CgoxDoc tick, quote;
  ASSERT_TRUE(tick.OnOpenDocument(kTickPageUrl));
  ASSERT_TRUE(quote.OnOpenDocument(kDefaultPageUrl));
  CgoxDoc* docs[] = {&quote, &tick};
  for (CgoxDoc* doc : docs) doc->GetPageDocData()->System = FALSE;
  const CString page = folder + "\\Killed.goxp", layout = folder + "\\Killed.goxy";
  // The number n picks the document to save, 0 for the quote page and 1 for the tick page, so
  // successive saves to one file differ in content. An empty result string means the check found
  // nothing to report.
  EXPECT_EQ(gox::test::KillsWhileWriting(PosixOf(page), [&](int n) { return docs[n]->OnSaveDocument(page) != FALSE; }),
            "");
  CgoxDoc reopened;
  EXPECT_TRUE(reopened.OnOpenDocument(CString("page://") + page)) << goxGetErrCode();
  EXPECT_EQ(gox::test::KillsWhileWriting(PosixOf(layout), [&](int n) { return docs[n]->SaveLayoutFile(layout) != FALSE; }),
            "");
  CPageArea area;
  EXPECT_TRUE(LoadLayoutFile(layout, area));
}

TEST_F(PageDocument, ToolTipsOfThePageButtonsFollowThePage) {
  CgoxDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
  // Builds the notification as a tooltip control would send it. The notify code goes in the low
  // word and WM_NOTIFY in the high word, which is how OnCmdMsg tells a notification from a
  // command. The text is copied out because info ends with the call.
  auto tip = [&doc](UINT id, UINT code, BOOL* handled) {
    NMTTDISPINFOA info = {};
    info.hdr.idFrom = id;
    info.hdr.code = code;
    LRESULT result = 1;
    AFX_NOTIFY notify = {&result, &info.hdr};
    *handled = doc.OnCmdMsg(id, MAKELONG(code, WM_NOTIFY), &notify, nullptr);
    return std::string(info.szText);
  };
  BOOL handled = FALSE;
  CString locked, unlocked;
  locked.LoadString(43775);
  unlocked.LoadString(43776);
  // If the string were missing, an empty tip from a button nobody handled would match it, so it
  // must hold text before the comparisons count.
  ASSERT_FALSE(locked.IsEmpty());
  EXPECT_EQ(tip(5064, TTN_NEEDTEXTA, &handled), std::string((LPCSTR)unlocked));
  EXPECT_TRUE(handled);
  doc.GetPageDocData()->Lock = TRUE;
  EXPECT_EQ(tip(5064, TTN_NEEDTEXTA, &handled), std::string((LPCSTR)locked));
  // An id that is not one of the page buttons must come back unhandled, so that another target can
  // still answer it.
  tip(4000, TTN_NEEDTEXTA, &handled);
  EXPECT_FALSE(handled);

  NMTTDISPINFOW wide = {};
  wide.hdr.idFrom = 5064;
  wide.hdr.code = TTN_NEEDTEXTW;
  // Starts at 1 so that the 0 expected later must have been written by the handler.
  LRESULT result = 1;
  AFX_NOTIFY notify = {&result, &wide.hdr};
  EXPECT_TRUE(doc.OnCmdMsg(5064, MAKELONG(TTN_NEEDTEXTW, WM_NOTIFY), &notify, nullptr));
  EXPECT_EQ(result, 0);
  EXPECT_NE(wide.szText[0], 0);
}

TEST_F(PageDocument, UrlParametersAndUntitledNames) {
  CString text = "PageTab,2;PaneTab,1,3;X";
  // The value runs to the next semicolon, so its own comma stays in it. The name, the value and
  // one separator are removed, which leaves PageTab,2;X. A name that is absent gives an empty
  // value and leaves the text alone.
  EXPECT_STREQ(CgoxDoc::TakeUrlParameter("PaneTab,", text), "1,3");
  EXPECT_STREQ(text, "PageTab,2;X");
  EXPECT_STREQ(CgoxDoc::TakeUrlParameter("PageTab,", text), "2");
  EXPECT_STREQ(text, "X");
  EXPECT_STREQ(CgoxDoc::TakeUrlParameter("Nope", text), "");
  EXPECT_STREQ(text, "X");
  EXPECT_STREQ(CgoxDoc::GetUrlParam("PageTab,", "A;PageTab,4"), "4");

  CString first = MakeUntitledName();
  for (int i = 0; i < 9998; ++i) MakeUntitledName();
  // The first call and the 9998 in the loop use up 9999 names, so this one starts over. It is
  // compared with the first name taken here and not with a fixed text, because earlier calls may
  // have moved the counter.
  EXPECT_STREQ(MakeUntitledName(), first);  // 9999 names, then the first again
}

}  // namespace

// A page file renamed or deleted in a page-file list while the page is open: the next save
// writes the new name, or asks for one, and never brings the old file back.
TEST_F(PageDocument, AnOpenPageFollowsItsFileRenamedOrDeleted) {
  const CString folder = UserPageFolder() + "\\Moves";
  // The folder may remain from an earlier run, in which case creating it fails, so finding it
  // already there is accepted too.
  ASSERT_TRUE(::CreateDirectoryA(folder, nullptr) || ::GetFileAttributesA(folder) != INVALID_FILE_ATTRIBUTES);
  struct Case {
    const char* what;
    CString from, to;  // the list's item; to empty: deleted
    BOOL folder;
    CString saved;  // where the next save writes; empty: it asks for a name
  };
  const CString page = folder + "\\Open.goxp";
  // The third row moves a file the document does not have open, so the next save must still go to
  // the old path.
  const Case cases[] = {
      {"renamed", page, folder + "\\Named.goxp", FALSE, folder + "\\Named.goxp"},
      {"folder renamed", folder, UserPageFolder() + "\\Moved", TRUE, UserPageFolder() + "\\Moved\\Open.goxp"},
      {"other file", folder + "\\Other.goxp", folder + "\\Else.goxp", FALSE, page},
      {"deleted", page, CString(), FALSE, CString()},
  };
  for (const Case& c : cases) {
    CgoxDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(kTickPageUrl));
    doc.GetPageDocData()->System = FALSE;
    ASSERT_TRUE(doc.DoSave(page, TRUE)) << c.what;
    // The document is not told of this removal. It learns of the move only through
    // OnPageFileMoved, which comes after the file has gone, as it would from a list.
    ASSERT_EQ(::DeleteFileA(page), TRUE) << c.what;  // the list moved or removed it
    // The host serves the whole loop, so the count is cleared to cover this case alone.
    host.dialogs = 0;
    doc.OnPageFileMoved(c.from, c.to, c.folder);
    // Only the removal of the page was played out, not the move of its folder, so the new folder
    // must be made here for the save to have somewhere to write.
    if (c.folder) ::CreateDirectoryA(c.to, nullptr);
    const BOOL saved = doc.DoFileSave();
    if (c.saved.IsEmpty()) {
      EXPECT_FALSE(saved) << c.what;  // the name dialog was cancelled
      EXPECT_EQ(host.dialogs, 1) << c.what;
      EXPECT_TRUE(doc.IsUntitledPage()) << c.what;
      // With its file gone the page counts as changed, so its content is still treated as unsaved
      // after the cancelled dialog.
      EXPECT_GT(doc.GetModifiedLevel(), 0) << c.what;
    } else {
      EXPECT_TRUE(saved) << c.what;
      EXPECT_STREQ(doc.GetUrlInfo().GetUrl(), CString("page://") + c.saved) << c.what;
      EXPECT_NE(::GetFileAttributesA(c.saved), INVALID_FILE_ATTRIBUTES) << c.what;
      ::DeleteFileA(c.saved);
    }
    // The case of the other file is left out because there the save rightly writes the old path
    // again.
    if (c.saved != page) {
      EXPECT_EQ(::GetFileAttributesA(page), INVALID_FILE_ATTRIBUTES) << c.what;
    }
  }
  ::RemoveDirectoryA(UserPageFolder() + "\\Moved");
  ::RemoveDirectoryA(folder);
}
