/*
 * Checks the package interface from writing to reading back. One test compares the entries, sizes
 * and refusals seen after a reopen, the other the result codes of opening and the moment at which
 * a rewritten package replaces the old one. Both use a path in a temporary directory of their own.
 * The order of the Release calls matters, since releasing the writer is what makes its content
 * visible at the path.
 */
#include "clientlibs/goxSSFile/goxSSFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/ssfile.XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    path = dir + "/export.goxo";
  }
  void TearDown() override { (void)std::system(("rm -rf '" + dir + "'").c_str()); }
  std::string dir, path;
};

TEST_F(Package, EntriesRoundTripAndReadersCannotWrite) {
  ISSFile* f = nullptr;
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_CREATE, &f), SSF_OK);
  const int count = 2;
  // sizeof page counts the 20 characters, the inner zero, the 4 of the tail and the closing zero,
  // 26 bytes in all; code that stopped at the first zero would come back short.
  const char page[] = "<Page FileDate=\"3\"/>\0tail";
  ASSERT_TRUE(f->WriteEntry("FileHeadFileCount", &count, sizeof count));
  ASSERT_TRUE(f->WriteEntry("FileContent0", page, sizeof page));  // zero bytes inside survive
  ASSERT_TRUE(f->CreateEntry("FileName0"));
  f->Release();

  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_READ, &f), SSF_OK);
  DWORD size = 0;
  EXPECT_TRUE(f->EntryExists("FileName0"));
  EXPECT_FALSE(f->EntryExists("FileName1"));
  ASSERT_TRUE(f->GetEntrySize("FileContent0", &size));
  EXPECT_EQ(size, sizeof page);
  char back[sizeof page];
  ASSERT_TRUE(f->ReadEntry("FileContent0", back, size, 0));
  // Both strings are built with explicit lengths, because a comparison as C strings would end at
  // the inner zero.
  EXPECT_EQ(std::string(back, size), std::string(page, sizeof page));
  int n = 0;
  ASSERT_TRUE(f->ReadEntry("FileHeadFileCount", &n, sizeof n, 0));
  EXPECT_EQ(n, 2);
  // Offset size - 2 leaves 2 bytes, so a request for 4 has to fail rather than give a short read.
  EXPECT_FALSE(f->ReadEntry("FileContent0", back, 4, size - 2)) << "past the end";
  EXPECT_FALSE(f->WriteEntry("X", "a", 1)) << "opened for reading";
  f->Release();
}

TEST_F(Package, OpeningRefusesWhatIsNotAPackageAndKeepsTheOldFileUntilTheNewIsDone) {
  // The pointer starts as a value that is not null, so that the check below proves a failed open
  // resets it.
  ISSFile* f = reinterpret_cast<ISSFile*>(1);
  EXPECT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_READ, &f), SSF_E_OPEN);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(ssFileOpen(path.c_str(), "Test", 0, 99, &f), SSF_E_ARG);
  std::ofstream(dir + "/text.goxo") << "not a package";
  EXPECT_EQ(ssFileOpen((dir + "/text.goxo").c_str(), "Test", 0, SSF_READ, &f), SSF_E_FORMAT);

  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_CREATE, &f), SSF_OK);
  f->WriteEntry("A", "old", 3);
  f->Release();
  EXPECT_EQ(ssFileOpen(path.c_str(), "Other", 0, SSF_READ, &f), SSF_E_FORMAT) << "another storage name";

  ISSFile* writing = nullptr;
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_CREATE, &writing), SSF_OK);
  writing->WriteEntry("A", "new", 3);
  ISSFile* reading = nullptr;
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_READ, &reading), SSF_OK);
  char v[3];
  ASSERT_TRUE(reading->ReadEntry("A", v, 3, 0));
  EXPECT_EQ(std::string(v, 3), "old") << "the old package stays whole while the new one is written";
  reading->Release();
  // Releasing the writer puts the new package in the old one's place; the reader opened next sees
  // it.
  writing->Release();
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_READ, &reading), SSF_OK);
  ASSERT_TRUE(reading->ReadEntry("A", v, 3, 0));
  EXPECT_EQ(std::string(v, 3), "new");
  reading->Release();
}

}  // namespace
