// The user-files exchange: a folder's files carried to another folder whole, and packages that
// are another application's, damaged or naming paths refused without a file written.
#include "clientlibs/goxUI/GoxUserFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "clientlibs/goxSSFile/goxSSFile.h"
#include "platform/win32/pathmap.h"

namespace {

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// Each test gets a fresh tree under the data root: a source folder with two files and a
// sub-folder, and a target that already holds one of the names.
class UserFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = GetDataRoot() + "/userfiles";
    // mkdir makes one level at a time, so the root comes first and "/from" before "/from/sub".
    for (const char* d : {"", "/from", "/from/sub", "/to"}) ::mkdir((root_ + d).c_str(), 0700);
    Write(root_ + "/from/SysParam.xml", "<SysParam DefaultFont=\"12\"/>\n");
    // The length is given because the text holds a null byte: 5 + 1 + 6 = 12. Without it the
    // string would end after "bytes".
    Write(root_ + "/from/PageNo.xml", std::string("bytes\0inside", 12));
    Write(root_ + "/from/sub/skipped.xml", "x");
    // The old content shows afterwards whether an import replaced the file or left it alone.
    Write(root_ + "/to/SysParam.xml", "old");
  }
  void TearDown() override {
    (void)std::system(("rm -rf '" + root_ + "'").c_str());
    // The folder is a global of the program, so it is reset to keep one test's setting out of the
    // next.
    SetUserFilesFolder(nullptr);
  }
  CString Win(const std::string& posix) const { return WinPathFromPosix(root_ + posix).c_str(); }
  // A package of the application "MIRAT" with the given names.
  void Hostile(const std::string& path, std::initializer_list<const char*> names) {
    ISSFile* f = nullptr;
    ASSERT_GE(ssFileOpen(Win(path), "UserFiles", 0, SSF_CREATE, &f), 0);
    const int count = static_cast<int>(names.size());
    f->WriteEntry("FileHeadAppID", "MIRAT", 5);
    f->WriteEntry("FileHeadFileCount", &count, 4);
    int i = 0;
    for (const char* name : names) {
      const std::string n = name;
      f->WriteEntry(("FileContentFileName_" + std::to_string(i)).c_str(), n.data(), static_cast<DWORD>(n.size()));
      f->WriteEntry(("FileContentFileText_" + std::to_string(i)).c_str(), "evil", 4);
      ++i;
    }
    f->Release();
  }
  std::string root_;
};

TEST_F(UserFilesTest, AFoldersFilesArriveWholeInAnotherFolder) {
  SetUserFilesFolder(Win("/from"));
  // The empty folder text makes the export fall back on the folder set just above.
  ASSERT_TRUE(ExportUserFiles("", Win("/demo.goxs"), "MIRAT"));
  int count = 0;
  ASSERT_TRUE(ImportUserFiles(Win("/demo.goxs"), Win("/to"), "MIRAT", &count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Read(root_ + "/to/SysParam.xml"), "<SysParam DefaultFont=\"12\"/>\n");  // replaced
  EXPECT_EQ(Read(root_ + "/to/PageNo.xml"), std::string("bytes\0inside", 12));
  EXPECT_FALSE(Exists(root_ + "/to/skipped.xml"));
  EXPECT_FALSE(Exists(root_ + "/to/sub"));
  // An empty folder has nothing to export.
  EXPECT_FALSE(ExportUserFiles(Win("/from/none"), Win("/empty.goxs"), "MIRAT"));
}

TEST_F(UserFilesTest, ForeignDamagedAndPathNamingPackagesAreRefusedWhole) {
  ASSERT_TRUE(ExportUserFiles(Win("/from"), Win("/demo.goxs"), "MIRAT"));
  Write(root_ + "/damaged.goxs", "not a package");
  // The good name comes first in each of these packages, so an import that wrote as it read would
  // leave Fine.xml behind. Under "/to", "../escaped.xml" would land in the root, where it is
  // looked for below.
  Hostile("/traversal.goxs", {"Fine.xml", "../escaped.xml"});
  Hostile("/absolute.goxs", {"Fine.xml", "/tmp/escaped.xml"});
  Hostile("/nested.goxs", {"Fine.xml", "sub\\escaped.xml"});
  Hostile("/dots.goxs", {"Fine.xml", ".."});
  const struct {
    const char *package, *app;
  } cases[] = {
      {"/demo.goxs", "OTHER"},  {"/damaged.goxs", "MIRAT"}, {"/missing.goxs", "MIRAT"}, {"/traversal.goxs", "MIRAT"},
      {"/absolute.goxs", "MIRAT"}, {"/nested.goxs", "MIRAT"}, {"/dots.goxs", "MIRAT"},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that the 0 expected below was set by the import itself.
    int count = -1;
    EXPECT_FALSE(ImportUserFiles(Win(c.package), Win("/to"), c.app, &count)) << c.package;
    EXPECT_EQ(count, 0) << c.package;
  }
  EXPECT_EQ(Read(root_ + "/to/SysParam.xml"), "old");
  EXPECT_FALSE(Exists(root_ + "/to/Fine.xml"));
  EXPECT_FALSE(Exists(root_ + "/escaped.xml"));
  EXPECT_FALSE(Exists("/tmp/escaped.xml"));
}

}  // namespace
