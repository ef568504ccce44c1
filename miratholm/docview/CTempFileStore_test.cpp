// The page store's file: one per region, deleted and made again, and a read-only leftover made
// writable before it is used.
#include "miratholm/docview/CTempFileStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/win32/pathmap.h"

namespace {

// Takes the region as an argument, so a test can look at one region's file while the store is set
// to another.
std::string FileOf(const char* region) {
  return GetDataRoot() + "/Config/" + std::string(CTempFileStore::DatabaseName(region));
}

// Writes the text without its closing zero, so the stored length is the strlen.
BOOL Put(const char* key, const char* text) {
  CMemFile mem;
  mem.Write(text, static_cast<UINT>(strlen(text)));
  CString err;
  return CTempFileStore::Get().InsertFile(key, &mem, err);
}

class PageStoreFile : public ::testing::Test {
 protected:
  void TearDown() override {
    // The store and its region outlive a test, so both files are removed. TW comes last, which
    // leaves the region at its initial value for the next test.
    for (const char* r : {"CN", "TW"}) {
      CTempFileStore::SetRegionCode(r);
      CTempFileStore::Get().DeleteDatabase();
    }
  }
};

TEST_F(PageStoreFile, EachRegionHasItsFileAndADeletedStoreStartsEmpty) {
  CTempFileStore::SetRegionCode("CN");
  ASSERT_TRUE(Put("a", "one"));
  CTempFileStore::SetRegionCode("TW");
  // The same key holds a row in the CN file, so a count of 0 shows that the switch really changed
  // files.
  EXPECT_EQ(CTempFileStore::Get().CountKey("a"), 0) << "the other region's file";
  ASSERT_TRUE(Put("a", "two"));
  struct stat st{};
  EXPECT_EQ(::stat(FileOf("CN").c_str(), &st), 0);
  EXPECT_EQ(::stat(FileOf("TW").c_str(), &st), 0);
  EXPECT_TRUE(CTempFileStore::Get().Exists());
  EXPECT_TRUE(CTempFileStore::Get().DeleteDatabase());
  EXPECT_FALSE(CTempFileStore::Get().Exists());
  // The count opens the store again and thereby makes the file that was just deleted.
  EXPECT_EQ(CTempFileStore::Get().CountKey("a"), 0) << "a new, empty store";
  // Nothing stored under a key reads as a failure with the store's message and no content.
  CMemFile mem;
  CString err;
  EXPECT_FALSE(CTempFileStore::Get().LoadFile("a", &mem, err));
  EXPECT_FALSE(err.IsEmpty());
  EXPECT_EQ(mem.GetLength(), 0u);
  EXPECT_TRUE(Put("a", "three"));
  err.Empty();
  ASSERT_TRUE(CTempFileStore::Get().LoadFile("a", &mem, err)) << (LPCSTR)err;
  // The length is 5 for "three", not 3 for the "two" stored before the deletion.
  EXPECT_EQ(mem.GetLength(), 5u);
}

TEST_F(PageStoreFile, AReadOnlyLeftoverIsMadeWritable) {
  CTempFileStore::SetRegionCode("TW");
  ASSERT_TRUE(Put("k", "x"));
  // The store has to be closed first: the mode is only looked at when the file is opened.
  CTempFileStore::Get().Close();
  ASSERT_EQ(::chmod(FileOf("TW").c_str(), 0400), 0);
  EXPECT_TRUE(Put("k2", "y"));
  EXPECT_EQ(CTempFileStore::Get().CountKey("k"), 1) << "the leftover was reused";
  struct stat st{};
  ASSERT_EQ(::stat(FileOf("TW").c_str(), &st), 0);
  // The mode is checked as well as the insert, since a privileged user could write to the file
  // without the change.
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

}  // namespace
