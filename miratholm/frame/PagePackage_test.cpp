// Page packages: a package exported on one data root and imported on another gives the same
// pages and links; hostile or damaged packages are refused whole and write nothing anywhere.
#include "miratholm/frame/PagePackage.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/goxSSFile/goxSSFile.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/docview/CgoxDoc.h"
#include "platform/win32/pathmap.h"
#include "platform/xml/msxml.h"

namespace {

// Each test runs on data roots of its own below the test program's root.
class PagePackageTest : public ::testing::Test {
 protected:
  // MIRATHOLM_HOME must be set when the tests start. Its value is kept before UseRoot changes it,
  // so that TearDown can restore it for the next test. The test's own name serves as its folder,
  // which keeps the tests from seeing each other's files.
  void SetUp() override {
    const char* home = std::getenv("MIRATHOLM_HOME");
    ASSERT_NE(home, nullptr);
    m_home = home;
    m_base = m_home + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::mkdir(m_base.c_str(), 0700);
    UseRoot("first");
  }
  void TearDown() override { ::setenv("MIRATHOLM_HOME", m_home.c_str(), 1); }

  // Switches the process to another data root, playing the part of a second installation. The
  // variable has to be set before GetUserPackageFolders reads the folders. A CPagePackage built
  // earlier keeps the folders it was given, so each root needs a new one.
  void UseRoot(const std::string& name) {
    const std::string root = m_base + "/" + name;
    ::mkdir(root.c_str(), 0700);
    ::setenv("MIRATHOLM_HOME", root.c_str(), 1);
    m_folders = GetUserPackageFolders();
    // GetUserPackageFolders leaves this empty; with it set, Export turns the host in web links
    // into "[Mirat.HTMLSERVER]".
    m_folders.htmlServer = "quote.example";
  }
  std::string Root() const { return GetDataRoot(); }
  static void Write(const std::string& posix, const std::string& text) {
    // Makes each parent in turn: for "/r/User/Page/a.goxp" it makes "/r", "/r/User" and
    // "/r/User/Page". The search starts at 1 to skip the leading slash, and folders that already
    // exist just make mkdir fail harmlessly.
    for (size_t k = posix.find('/', 1); k != std::string::npos; k = posix.find('/', k + 1))
      ::mkdir(posix.substr(0, k).c_str(), 0700);
    std::ofstream(posix, std::ios::binary) << text;
  }
  // A file that can't be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file exists.
  static std::string Read(const std::string& posix) {
    std::ifstream in(posix, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Gives "" when the file can't be loaded or holds no URL, which makes the comparison in the test
  // fail instead of stopping it.
  static std::string LinkUrl(const std::string& posix) {
    MSXML2::IXMLDOMDocument xml;
    xml.CreateInstance(MSXML2::CLSID_DOMDocument);
    CString url;
    if (!xml.load(WinPathFromPosix(posix).c_str()) || !ReadLinkFileUrl(xml.GetdocumentElement(), url)) return "";
    return (LPCSTR)url;
  }
  // Every file below a folder, as paths relative to it.
  static std::set<std::string> Files(const std::string& dir, const std::string& rel = "") {
    std::set<std::string> out;
    DIR* d = ::opendir((dir + rel).c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      struct stat st {};
      ::stat((dir + rel + "/" + n).c_str(), &st);
      if (S_ISDIR(st.st_mode)) {
        for (const auto& f : Files(dir, rel + "/" + n)) out.insert(f);
      } else {
        out.insert(rel + "/" + n);
      }
    }
    ::closedir(d);
    return out;
  }
  CString Win(const std::string& posix) const { return CString(WinPathFromPosix(posix).c_str()); }
  // The URL goes into the attribute unescaped, so it must not contain quotes, ampersands or angle
  // brackets.
  void WriteLink(const std::string& posix, const std::string& url) {
    Write(posix, "<?xml version=\"1.0\" encoding=\"big5\"?><Link Version=\"100\"><Param Url=\"" + url + "\"/></Link>\n");
  }

  std::string m_home, m_base;
  CPackageFolders m_folders;
};

TEST_F(PagePackageTest, ExportedPagesAndLinksComeBackTheSameOnAnotherDataRoot) {
  const std::string page = Root() + "/User/Page", fav = Root() + "/User/Favorite";
  Write(page + "/a.goxp", "<Page A/>\n");
  // The explicit length carries the text past the embedded NUL, where a plain literal would stop.
  // Together with the byte \xA4 it shows that page contents travel as raw bytes and not as text.
  Write(page + "/sub/b.goxp", std::string("<Page B\0 binary\xA4\x5C/>\n", 19));
  // Pages whose names hold a link's marker word are pages all the same, linked or not.
  Write(page + "/modules/m.goxp", "<Page M/>\n");
  WriteLink(fav + "/mine.goxl", "page://" + std::string(WinPathFromPosix(page + "/a.goxp")));
  WriteLink(fav + "/mod.goxl", "page://" + std::string(WinPathFromPosix(page + "/modules/m.goxp")));
  WriteLink(fav + "/group/sys.goxl", "page://[Mirat.RCFILE]\\TWQuote.goxp");
  // The host equals the htmlServer set in UseRoot, so this link is stored with the server marker
  // in its place.
  WriteLink(fav + "/web.goxl", "http://quote.example/news.htm");
  const std::string package = m_base + "/pages.goxo";
  CPagePackage exporter(m_folders);
  // The order matters for the names expected later: a.goxp comes before mine.goxl, so the page
  // itself gets "a.goxp" and the copy brought by the link gets "a(1).goxp". The same holds for
  // modules/m.goxp and mod.goxl.
  std::vector<CString> files = {Win(page + "/a.goxp"), Win(page + "/sub/b.goxp"), Win(fav + "/mine.goxl"),
                                Win(fav + "/group/sys.goxl"), Win(fav + "/web.goxl"), Win(page + "/modules/m.goxp"),
                                Win(fav + "/mod.goxl")};
  ASSERT_TRUE(exporter.Export(Win(package), files));

  UseRoot("second");
  const std::string page2 = Root() + "/User/Page", fav2 = Root() + "/User/Favorite";
  CPagePackage importer(m_folders);
  ASSERT_TRUE(importer.Import(Win(package), m_folders.pageFolder));
  // The link's page comes along with it and, its name being taken, lands beside it.
  EXPECT_EQ((std::set<std::string>{"/a.goxp", "/a(1).goxp", "/sub/b.goxp", "/modules/m.goxp", "/modules/m(1).goxp"}),
            Files(page2));
  EXPECT_EQ("<Page M/>\n", Read(page2 + "/modules/m(1).goxp"));
  EXPECT_EQ("<Page A/>\n", Read(page2 + "/a.goxp"));
  EXPECT_EQ("<Page A/>\n", Read(page2 + "/a(1).goxp"));
  EXPECT_EQ(std::string("<Page B\0 binary\xA4\x5C/>\n", 19), Read(page2 + "/sub/b.goxp"));
  EXPECT_EQ((std::set<std::string>{"/mine.goxl", "/group/sys.goxl", "/web.goxl", "/mod.goxl"}), Files(fav2));
  // The link has to name the copy that came with it, which shows that links are created after the
  // pages have their final names.
  EXPECT_EQ("page://" + std::string(WinPathFromPosix(page2 + "/modules/m(1).goxp")), LinkUrl(fav2 + "/mod.goxl"));
  EXPECT_EQ("page://" + std::string(WinPathFromPosix(page2 + "/a(1).goxp")), LinkUrl(fav2 + "/mine.goxl"));
  // Neither this link nor the web link brought a page along; both are rebuilt from the name stored
  // in the package.
  EXPECT_EQ("page://[Mirat.RCFILE]\\TWQuote.goxp", LinkUrl(fav2 + "/group/sys.goxl"));
  EXPECT_EQ("http://[Mirat.HTMLSERVER]/news.htm", LinkUrl(fav2 + "/web.goxl"));

  // A second import never overwrites: every file takes the next free name.
  ASSERT_TRUE(importer.Import(Win(package), m_folders.pageFolder));
  // The first import placed five pages: two by themselves, one for each of the two page links, and
  // modules/m.goxp. The second adds five more. For a.goxp, "a.goxp" and "a(1).goxp" are taken, so
  // it becomes "a(2).goxp", and the link's copy takes the number after that.
  EXPECT_EQ(10u, Files(page2).size());
  EXPECT_EQ(1u, Files(page2).count("/a(2).goxp"));
  EXPECT_EQ(1u, Files(fav2).count("/mine(1).goxl"));
}

TEST_F(PagePackageTest, HostileOrDamagedPackagesAreRefusedWholeAndWriteNothing) {
  // One package entry as raw data. The entries are written directly, without CPagePackage, because
  // Export takes real files and could not be made to produce these names.
  struct Entry {
    const char* name;
    const char* text;  // NULL: no FileText entry
    int ext;
    const char* link;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    // An explicit value makes the announced count disagree with the entries that follow.
    int count;  // -1: the number of entries
  };
  // Most cases fail on a name. "marker word traversal" looks like a module link, but its bytes
  // make it a page again, so its name is checked after all. "count past entries" announces 3 and
  // holds 1, so entry 1 has no bytes. In the first case a good page precedes the bad one, which
  // shows that the good page isn't written either.
  const std::vector<Case> cases = {
      {"parent folder", {{"good.goxp", "G", 0, ""}, {"..\\..\\evil.goxp", "E", 0, ""}}, -1},
      {"parent inside", {{"sub\\..\\..\\evil.goxp", "E", 0, ""}}, -1},
      {"absolute drive", {{"C:\\evil.goxp", "E", 0, ""}}, -1},
      {"posix absolute", {{"/tmp/evil.goxp", "E", 0, ""}}, -1},
      {"forward slash", {{"sub/../../evil.goxp", "E", 0, ""}}, -1},
      {"leading separator", {{"\\evil.goxp", "E", 0, ""}}, -1},
      {"dot component", {{".\\evil.goxp", "E", 0, ""}}, -1},
      {"marker word traversal", {{"module\\..\\..\\evil.goxp", "E", 0, ""}}, -1},
      {"link traversal", {{"good.goxp", "G", 1, "..\\..\\evil.goxl"}}, -1},
      {"link absolute", {{"good.goxp", "G", 1, "Z:\\tmp\\evil.goxl"}}, -1},
      {"missing page text", {{"good.goxp", "G", 0, ""}, {"second.goxp", nullptr, 0, ""}}, -1},
      {"count past entries", {{"good.goxp", "G", 0, ""}}, 3},
      {"absurd count", {{"good.goxp", "G", 0, ""}}, 0x7fffffff},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string package = m_base + "/hostile" + std::to_string(k++) + ".goxo";
    ISSFile* f = nullptr;
    ASSERT_GE(ssFileOpen(Win(package), "Test", 0, SSF_CREATE, &f), 0);
    const int count = c.count < 0 ? (int)c.entries.size() : c.count;
    f->WriteEntry("FileHeadFileCount", &count, 4);
    for (size_t i = 0; i < c.entries.size(); ++i) {
      const Entry& e = c.entries[i];
      const std::string n = std::to_string(i);
      f->WriteEntry(("FileContentFileExt_" + n).c_str(), &e.ext, 4);
      f->WriteEntry(("FileContentGoxlFileName_" + n).c_str(), e.link, (DWORD)std::strlen(e.link));
      f->WriteEntry(("FileContentFileName_" + n).c_str(), e.name, (DWORD)std::strlen(e.name));
      // Leaving the entry out, as opposed to writing an empty one, is what makes the page text
      // missing.
      if (e.text) f->WriteEntry(("FileContentFileText_" + n).c_str(), e.text, (DWORD)std::strlen(e.text));
    }
    f->Release();
    std::vector<UINT> messages;
    CPagePackage importer(m_folders);
    importer.SetMessageSink([&](UINT id, const CString&) { messages.push_back(id); });
    EXPECT_FALSE(importer.Import(Win(package), m_folders.pageFolder));
    EXPECT_TRUE(Files(Root() + "/User/Page").empty());
    EXPECT_TRUE(Files(Root() + "/User/Favorite").empty());
    // A count above the limit is refused before any entry is read and without a message. The other
    // cases report exactly one message per package, because reading stops at the first bad entry.
    if (c.count != 0x7fffffff) {
      EXPECT_EQ(std::vector<UINT>{kMsgPackagePageUnreadable}, messages);
    }
  }
  // Nothing landed beside or above the data root's folders.
  for (const std::string& f : Files(m_base)) EXPECT_EQ(std::string::npos, f.find("evil")) << f;

  // Not a structured file at all, and a package pointed at a folder outside the page folders.
  const std::string junk = m_base + "/junk.goxo";
  Write(junk, "PK\x03\x04 this is no package");
  CPagePackage importer(m_folders);
  EXPECT_FALSE(importer.Import(Win(junk), m_folders.pageFolder));
  // The target folder is checked before the package is opened, so the refusal here comes from
  // "/User" not being a page folder.
  EXPECT_FALSE(importer.Import(Win(m_base + "/hostile0.goxo"), Win(Root() + "/User")));
  EXPECT_TRUE(Files(Root() + "/User/Page").empty());
}

// A package cut short (a broken copy, a full disk) is refused whole wherever it was cut: no page
// of it lands, not even the ones it still holds.
TEST_F(PagePackageTest, PackagesCutShortAreRefusedWhole) {
  // The three pages hold 20000, 20997 and 21994 bytes, 62991 in all. The size check below confirms
  // that the package really contains them, so that the cuts fall throughout their data.
  const std::string page = Root() + "/User/Page";
  std::vector<CString> files;
  for (int i = 0; i < 3; ++i) {
    // Large enough to fill several pages of the container.
    Write(page + "/p" + std::to_string(i) + ".goxp", std::string(20000 + 997 * i, static_cast<char>('a' + i)));
    files.push_back(Win(page + "/p" + std::to_string(i) + ".goxp"));
  }
  const std::string package = m_base + "/whole.goxo";
  ASSERT_TRUE(CPagePackage(m_folders).Export(Win(package), files));
  const std::string whole = Read(package);
  ASSERT_GT(whole.size(), 60000u);
  // Keeps cut/17 of the bytes, from about 6% up to 94%; 17 would be the whole file and is left
  // out.
  for (int cut = 1; cut <= 16; ++cut) {
    SCOPED_TRACE(cut);
    const std::string root = "cut" + std::to_string(cut);
    // Each cut gets an empty root of its own, so a page that lands in one round can't be mistaken
    // for one from another.
    UseRoot(root);
    const std::string path = m_base + "/" + root + ".goxo";
    Write(path, whole.substr(0, whole.size() * static_cast<size_t>(cut) / 17));
    CPagePackage importer(m_folders);
    // Without a sink the failure would go to goxShowMessage; the messages themselves aren't
    // checked here.
    importer.SetMessageSink([](UINT, const CString&) {});
    EXPECT_FALSE(importer.Import(Win(path), m_folders.pageFolder));
    EXPECT_TRUE(Files(Root() + "/User/Page").empty());
  }
}

TEST_F(PagePackageTest, EmptyPackagesImportAsSuccessAndUnreadableExportsFail) {
  // -1 stands for a package without a count entry, which reads as 0. -5 is really stored and comes
  // back negative. All three values end up below 1, which Import treats as nothing to do.
  for (int count : {0, -5, -1}) {
    const std::string package = m_base + "/empty" + std::to_string(-count) + ".goxo";
    ISSFile* f = nullptr;
    ASSERT_GE(ssFileOpen(Win(package), "Test", 0, SSF_CREATE, &f), 0);
    if (count != -1) f->WriteEntry("FileHeadFileCount", &count, 4);
    // The package still holds one entry, so it is a valid container that merely announces no
    // files.
    f->WriteEntry("Other", "x", 1);
    f->Release();
    CPagePackage importer(m_folders);
    EXPECT_TRUE(importer.Import(Win(package), m_folders.pageFolder));
  }
  EXPECT_TRUE(Files(Root() + "/User/Page").empty());

  std::vector<std::pair<UINT, std::string>> messages;
  CPagePackage exporter(m_folders);
  exporter.SetMessageSink([&](UINT id, const CString& p) { messages.emplace_back(id, (LPCSTR)p); });
  // An empty list is refused before the package is created and sends no message, which is why
  // exactly one message is expected after the next export.
  EXPECT_FALSE(exporter.Export(Win(m_base + "/x.goxo"), {}));
  const CString missing = Win(Root() + "/User/Page/missing.goxp");
  EXPECT_FALSE(exporter.Export(Win(m_base + "/x.goxo"), {missing}));
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ(kMsgPackageFileUnreadable, messages[0].first);
  EXPECT_EQ(std::string((LPCSTR)missing), messages[0].second);
}

// Lists exported on one data root come back on another as lists of their own, beside the lists
// the user there has; entries that are empty or not a user list's are skipped.
TEST_F(PagePackageTest, SymbolListsComeBackAsNewListsOnAnotherDataRoot) {
  // The file has no content of interest; writing it makes the User/Data folder that Init is
  // pointed at.
  Write(Root() + "/User/Data/keep", "");
  CGoxSymbolListMgr from;
  ASSERT_TRUE(from.Init(Win(Root() + "/User/Data")));
  ASSERT_TRUE(from.AddSymbolList("ID_1", 1, "Chips", "2330.TW,2303.TW", FALSE));
  ASSERT_TRUE(from.AddSymbolList("ID_2", 1, "Banks", "2882.TW", FALSE));
  const CString out = Win(m_base + "/out");
  ::mkdir((m_base + "/out").c_str(), 0700);
  EXPECT_FALSE(ExportSymbolListPackage(out, "lists.goxs", {}, &from));
  EXPECT_FALSE(ExportSymbolListPackage(out, "lists.goxs", {"ID_1"}, nullptr));
  // The trailing backslash checks that the exporter trims the folder before adding the file name.
  // The order is deliberately ID_2 before ID_1, and the imported lists must come back in that
  // order.
  ASSERT_TRUE(ExportSymbolListPackage(out + "\\", "lists.goxs", {"ID_2", "ID_1"}, &from));

  UseRoot("second");
  Write(Root() + "/User/Data/keep", "");
  CGoxSymbolListMgr into;
  ASSERT_TRUE(into.Init(Win(Root() + "/User/Data")));
  // Uses the same id as an exported list, so an import that kept the stored ids would collide with
  // this one.
  ASSERT_TRUE(into.AddSymbolList("ID_1", 1, "Mine", "1101.TW", FALSE));
  ASSERT_TRUE(ImportSymbolListPackage(out + "\\lists.goxs", &into));
  // The user's own list plus the two imported ones.
  ASSERT_EQ(into.GetGoxSymbolListCount(1), 3);
  CString name, symbols;
  ASSERT_TRUE(into.GetGoxSymbolListName("ID_1", name, 1));
  EXPECT_EQ(name, "Mine") << "an imported list never replaces the user's";
  std::vector<std::pair<std::string, std::string>> lists;
  for (int i = 0; i < 3; ++i) {
    GoxSymbolListInfo info{};
    ASSERT_TRUE(into.GetGoxSymbolListInfo(i, &info, 1));
    CString text;
    into.GetSymoblIDList(info.szID, text, 1);
    lists.emplace_back(info.szName, (LPCSTR)text);
  }
  // Names and symbols are compared together, in list order: the existing list first, then Banks
  // and Chips as they stand in the package.
  EXPECT_EQ(lists, (std::vector<std::pair<std::string, std::string>>{
                       {"Mine", "1101.TW"}, {"Banks", "2882.TW"}, {"Chips", "2330.TW,2303.TW"}}));

  // A damaged entry and one of another kind are passed over; a missing package fails.
  ISSFile* f = nullptr;
  ASSERT_GE(ssFileOpen(out + "\\odd.goxs", "Test", 0, SSF_CREATE, &f), 0);
  // The count 2 written out byte by byte, lowest first, as ReadInt expects it.
  const unsigned char two[4] = {2, 0, 0, 0};
  f->WriteEntry("FileHeadFileCount", two, 4);
  // A well-formed id of another type: it can be parsed, but it isn't LISTID_USER, so the importer
  // passes over it.
  CListID groupID(LISTID_GROUP, "1,3");
  groupID.SetNameAndList("Group", "2330.TW");
  const CString group = groupID.ToStringForList();
  f->WriteEntry("FileContentSymbolList_0", (LPCSTR)group, static_cast<DWORD>(group.GetLength()));
  f->WriteEntry("FileContentSymbolList_1", "1,ID_9", 6);
  f->Release();
  // Skipped entries are no failure: the call returns TRUE although the number of lists stays at 3.
  EXPECT_TRUE(ImportSymbolListPackage(out + "\\odd.goxs", &into));
  EXPECT_EQ(into.GetGoxSymbolListCount(1), 3);
  EXPECT_FALSE(ImportSymbolListPackage(out + "\\none.goxs", &into));
}

TEST_F(PagePackageTest, UniqueNamesNumberBeforeTheFirstDot) {
  const std::string dir = Root() + "/User/Page";
  struct Case {
    std::vector<std::string> existing;
    const char* wanted;
    const char* expected;
  };
  // The last case fixes the rule for several dots: the number goes before the first one, giving
  // "x(1).tar.gz" and not "x.tar(1).gz".
  const std::vector<Case> cases = {
      {{}, "a.goxp", "a.goxp"},
      {{"a.goxp"}, "a.goxp", "a(1).goxp"},
      {{"a.goxp", "a(1).goxp"}, "a.goxp", "a(2).goxp"},
      {{"noext"}, "noext", "noext(1)"},
      {{"x.tar.gz"}, "x.tar.gz", "x(1).tar.gz"},
  };
  int k = 0;
  for (const Case& c : cases) {
    // A folder per case, so files that exist in one case don't take names in another.
    const std::string sub = dir + "/u" + std::to_string(k++);
    ::mkdir(sub.c_str(), 0700);
    for (const auto& e : c.existing) Write(sub + "/" + e, "x");
    // MakeUniqueFileName creates nothing, so the expected name is compared as a path and no file
    // is looked for.
    EXPECT_EQ(WinPathFromPosix(sub + "/" + c.expected),
              std::string((LPCSTR)CPagePackage::MakeUniqueFileName(Win(sub) + "\\" + c.wanted)));
  }
  const std::string full = dir + "/full";
  ::mkdir(full.c_str(), 0700);
  Write(full + "/p.goxp", "x");
  // Takes every name the function may try. It counts up until "p(100).goxp" is found to exist; the
  // next step would be 101, past the limit, so the result is empty.
  for (int n = 1; n <= 100; ++n) Write(full + "/p(" + std::to_string(n) + ").goxp", "x");
  EXPECT_TRUE(CPagePackage::MakeUniqueFileName(Win(full) + "\\p.goxp").IsEmpty());
}

}  // namespace
