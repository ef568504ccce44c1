#include "clientlibs/goxRcFile/goxRcFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "clientlibs/goxRcFile/rcstore_testutil.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/setaside.h"

namespace {

std::string Content(CMemFile& f) {
  const ULONGLONG n = f.GetLength();
  std::string s((size_t)n, '\0');
  f.SeekToBegin();
  if (n) f.Read(s.data(), (UINT)n);
  return s;
}

class RcStore : public rctest::StoreFolder {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Open("# shipped\n2240\tPage1.goxp\trw\n2241\tLayout1.xml\t\n2242\tGone.xml\trw\nbad line\n"
                                 "2243\t\u55ae\u4e00.xml\t\tLayout1.xml\n"));
  }
};

TEST_F(RcStore, TheUsersCopyShadowsTheShippedOneUntilReset) {
  EXPECT_TRUE(goxRcIsLoadFromRC());
  CMemFile shipped;
  ASSERT_TRUE(goxRcLoadFile("page1.GOXP", &shipped)) << goxRcGetLastError().GetString();
  EXPECT_EQ(Content(shipped), "<Page FileDate=\"1\"/>");

  const std::string mine = "<Page FileDate=\"2\"/>";
  ASSERT_TRUE(goxRcSaveSysFile("Page1.goxp", mine.data(), (UINT)mine.size()));
  const struct {
    const char* what;
    BOOL (*load)(CMemFile*);
    BOOL ok;
    const char* content;
  } reads[] = {
      {"current", [](CMemFile* f) { return goxRcLoadFile("PAGE1.goxp", f); }, TRUE, "<Page FileDate=\"2\"/>"},
      {"shipped", [](CMemFile* f) { return goxRcLoadSysFile(2240, f); }, TRUE, "<Page FileDate=\"1\"/>"},
      {"user's", [](CMemFile* f) { return goxRcLoadRWFile("Page1.goxp", f); }, TRUE, "<Page FileDate=\"2\"/>"},
      {"user's of another", [](CMemFile* f) { return goxRcLoadRWFile("Layout1.xml", f); }, FALSE, ""},
  };
  for (const auto& r : reads) {
    CMemFile f;
    EXPECT_EQ(r.load(&f), r.ok) << r.what;
    EXPECT_EQ(Content(f), r.content) << r.what;
  }
  ASSERT_TRUE(goxRcDoResetSysFileByName("page1.goxp"));
  CMemFile again;
  ASSERT_TRUE(goxRcLoadFile("Page1.goxp", &again));
  EXPECT_EQ(Content(again), "<Page FileDate=\"1\"/>");

  goxRcSaveSysFile("Layout1.xml", "x", 1);
  goxRcSaveSysFile("Page1.goxp", "y", 1);
  ASSERT_TRUE(goxRcDoResetSysFileAll());
  CMemFile none;
  EXPECT_FALSE(goxRcLoadRWFile("Layout1.xml", &none));
}

// An older program's package of system files: its files come into the store where the user has
// no copy yet; a file that is no package copies nothing. The language is the program's.
TEST_F(RcStore, APackagesFilesComeIntoTheStoreBesideTheUsersOwnCopies) {
  // The package: a store of the same make, written in a folder of its own.
  (void)std::system(("mkdir -p '" + dir + "/pkg'").c_str());
  ASSERT_TRUE(goxRCSetPath((dir + "/pkg").c_str()));
  ASSERT_TRUE(goxRcSaveSysFile("Page1.goxp", "old page", 8));
  ASSERT_TRUE(goxRcSaveSysFile("Layout1.xml", "old layout", 10));
  const std::string package = std::string(goxRcGetStoreFile());
  EXPECT_EQ(package, dir + "/pkg/goxRc.db");
  ASSERT_TRUE(goxRCSetPath((dir + "/user").c_str()));
  ASSERT_TRUE(goxRcSaveSysFile("Page1.goxp", "mine", 4));

  ASSERT_TRUE(goxCopyDllInfoToDB(package.c_str())) << goxRcGetLastError().GetString();
  const std::pair<const char*, const char*> want[] = {{"Page1.goxp", "mine"}, {"Layout1.xml", "old layout"}};
  for (const auto& [name, content] : want) {
    CMemFile f;
    ASSERT_TRUE(goxRcLoadRWFile(name, &f)) << name;
    EXPECT_EQ(Content(f), content) << name;
  }
  std::ofstream(dir + "/notapackage.dll") << "MZ not a store";
  for (const std::string& bad : {dir + "/notapackage.dll", dir + "/missing.dll", std::string()})
    EXPECT_FALSE(goxCopyDllInfoToDB(bad.c_str())) << bad;
  EXPECT_FALSE(goxCopyDllInfoToDB(nullptr));

  EXPECT_EQ(goxRcGetLang(), "TW");
  EXPECT_TRUE(goxRCFileInit("CN"));
  EXPECT_EQ(goxRcGetLang(), "CN");
  for (const char* bad : {"US", "", "tw"}) EXPECT_FALSE(goxRCFileInit(bad)) << bad;
  EXPECT_FALSE(goxRCFileInit(nullptr));
  EXPECT_EQ(goxRcGetLang(), "CN");
  EXPECT_TRUE(goxRCFileInit("TW"));
}

TEST_F(RcStore, TheIndexNamesIdsAndFailuresLeaveTheFileAlone) {
  CString name;
  ASSERT_TRUE(goxRcMapIDToFileName(2241, name));
  EXPECT_EQ(name, "Layout1.xml");
  EXPECT_FALSE(goxRcMapIDToFileName(9999, name));
  EXPECT_TRUE(name.IsEmpty());
  CUIntArray rw;
  ASSERT_EQ(goxRcGetRWFileArr(rw), 2);
  EXPECT_EQ(rw[0], 2240u);
  EXPECT_EQ(rw[1], 2242u);

  CMemFile f;
  f.Write("keep", 4);
  EXPECT_FALSE(goxRcLoadFile("Unknown.xml", &f));
  EXPECT_NE(std::string(goxRcGetLastError().GetString()).find("Unknown.xml"), std::string::npos);
  EXPECT_FALSE(goxRcLoadSysFile(2242, &f)) << "listed but not shipped";
  EXPECT_NE(std::string(goxRcGetLastError().GetString()).find("missing"), std::string::npos);
  EXPECT_EQ(Content(f), "keep");
  EXPECT_FALSE(goxRcSaveSysFile("", "x", 1));

  goxRcSetSysFolder((dir + "/nothing").c_str());
  EXPECT_FALSE(goxRcIsLoadFromRC());
}

// The program runs without a source tree: the shipped copies are found beside its string
// tables from the first load on, not only once a system page has pointed the store there.
TEST_F(RcStore, TheDefaultFolderIsBesideTheStringTables) {
  (void)std::system(("mkdir -p '" + dir + "/res/strings' && cp -r '" + dir + "/sys' '" + dir + "/res/rcfile'").c_str());
  const char* src = getenv("GOX_SOURCE_DIR");
  const std::string savedSource = src ? src : "";
  const std::string savedStrings = GetResourceFolder();
  unsetenv("GOX_SOURCE_DIR");
  SetResourceFolder((dir + "/res/strings").c_str());
  goxRcSetSysFolder(nullptr);
  CMemFile f(64);
  EXPECT_TRUE(goxRcLoadFile("Layout1.xml", &f)) << goxRcGetLastError().GetString();
  EXPECT_EQ(Content(f), "<Layout Version=\"100\"/>");
  SetResourceFolder(savedStrings.c_str());
  if (!savedSource.empty()) setenv("GOX_SOURCE_DIR", savedSource.c_str(), 1);
}

// A name of another language is listed in UTF-8 with the file that holds it, and given and
// taken in the program's code page.
TEST_F(RcStore, ANameOfAnotherLanguageReadsTheFileItNames) {
  const std::string name = Utf8ToAcp("\u55ae\u4e00.xml");
  ASSERT_NE(name, "\u55ae\u4e00.xml") << "the code page is not UTF-8";
  CString mapped;
  ASSERT_TRUE(goxRcMapIDToFileName(2243, mapped));
  EXPECT_EQ(std::string(mapped.GetString()), name);
  CMemFile f;
  ASSERT_TRUE(goxRcLoadFile(name.c_str(), &f)) << goxRcGetLastError().GetString();
  EXPECT_EQ(Content(f), "<Layout Version=\"100\"/>");
  CMemFile none;
  EXPECT_FALSE(goxRcLoadFile("\u55ae\u4e00.xml", &none)) << "UTF-8 is not the program's code page";
}

}  // namespace

namespace {

// A store cut short (a disk that failed, a copy stopped half way) is not kept as it is, failing
// every read and save from then on: the next start sets it aside, says what it did, and goes
// on with the shipped copies and a new store.
TEST_F(RcStore, AStoreCutShortIsSetAsideAndSaid) {
  const std::string big(64 * 1024, 'p');
  ASSERT_TRUE(goxRcSaveSysFile("Page1.goxp", big.data(), (UINT)big.size()));
  ASSERT_TRUE(goxRcSaveSysFile("Layout1.xml", "mine", 4));
  const std::string store = dir + "/user/goxRc.db";
  std::string whole;
  {
    std::ifstream in(store, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(whole.size(), 8192u);
  const std::string half = whole.substr(0, whole.size() / 2);
  std::ofstream(store, std::ios::binary | std::ios::trunc) << half;
  TakeSetAsideNotes();
  ASSERT_TRUE(goxRCSetPath((dir + "/user").c_str()));  // as the next start sets it
  CMemFile f;
  ASSERT_TRUE(goxRcLoadFile("Page1.goxp", &f)) << goxRcGetLastError().GetString();
  EXPECT_EQ(Content(f), "<Page FileDate=\"1\"/>") << "the shipped copy";
  std::ifstream aside(store + ".bad", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()), half)
      << "the damaged store kept as it was";
  const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].file, store);
  EXPECT_EQ(notes[0].aside, store + ".bad");
  EXPECT_NE(notes[0].instead.find("shipped copies"), std::string::npos);
  // The new store takes the user's copies again; a sound store is never set aside.
  ASSERT_TRUE(goxRcSaveSysFile("Layout1.xml", "again", 5));
  ASSERT_TRUE(goxRCSetPath((dir + "/user").c_str()));
  CMemFile mine;
  ASSERT_TRUE(goxRcLoadRWFile("Layout1.xml", &mine));
  EXPECT_EQ(Content(mine), "again");
  EXPECT_TRUE(TakeSetAsideNotes().empty());
}

}  // namespace
