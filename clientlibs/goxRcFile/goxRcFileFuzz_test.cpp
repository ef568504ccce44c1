// A damaged store or index (a disk that lost bytes, a file of another program put in its place):
// loads and saves answer or fail with a reason, never a crash or a hang.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxRcFile/rcstore_testutil.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/mutate_testutil.h"

namespace {

class DamagedStore : public rctest::StoreFolder {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(kIndex)); }
  static void Exercise() {
    CMemFile f;
    (void)goxRcLoadFile("Page1.goxp", &f);
    CMemFile g;
    (void)goxRcLoadRWFile("Layout1.xml", &g);
    CUIntArray ids;
    (void)goxRcGetRWFileArr(ids);
    CString name;
    (void)goxRcMapIDToFileName(2241, name);
    (void)goxRcSaveSysFile("Layout1.xml", "<L/>", 4);
    (void)goxRcGetLastError();
  }
  static constexpr const char* kIndex = "# shipped\n2240\tPage1.goxp\trw\n2241\tLayout1.xml\trw\n";
};

TEST_F(DamagedStore, MutatedStoreAndIndexBytes) {
  ASSERT_TRUE(goxRcSaveSysFile("Page1.goxp", "<Page FileDate=\"2\"/>", 20));
  ASSERT_TRUE(goxRcSaveSysFile("Layout1.xml", "<Layout Version=\"101\"/>", 23));
  std::stringstream ss;
  ss << std::ifstream(dir + "/user/goxRc.db", std::ios::binary).rdbuf();
  const std::string store = ss.str();
  ASSERT_GT(store.size(), 1000u);
  gox::test::Mutator m(23);
  for (int i = 0; i < 300; ++i) {
    std::ofstream(dir + "/user/goxRc.db", std::ios::binary | std::ios::trunc) << m.Mutate(store);
    std::ofstream(dir + "/sys/index.txt", std::ios::binary | std::ios::trunc) << (i % 3 ? std::string(kIndex) : m.Mutate(kIndex));
    Exercise();
  }
}

// A store whose table is no table of ours: a view that never ends, values of other types.
TEST_F(DamagedStore, AStoreOfAnotherMakeIsNoStore) {
  const struct {
    const char* what;
    const char* sql;
    bool loads;  // the user's copy of Page1.goxp is found
  } cases[] = {
      {"an endless view",
       "CREATE VIEW files(name, data) AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
       "SELECT 'Page1.goxp', 'd' FROM c WHERE x < 0;",
       false},
      {"a value that is no blob", "CREATE TABLE files(name, data); INSERT INTO files VALUES('Page1.goxp', NULL);", true},
  };
  for (const auto& c : cases) {
    ::unlink((dir + "/user/goxRc.db").c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/user/goxRc.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
    sqlite3_close(db);
    CMemFile f;
    EXPECT_EQ(goxRcLoadRWFile("Page1.goxp", &f) != FALSE, c.loads) << c.what;
    Exercise();
  }
}

}  // namespace
