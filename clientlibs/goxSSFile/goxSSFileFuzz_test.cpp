// Packages a user is handed may be built by anyone: a container whose schema, values or bytes are
// not what this library writes is refused or read within bounds, never a crash or a hang.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/goxSSFile/goxSSFile.h"
#include "platform/win32/mutate_testutil.h"

namespace {

// Each test works in a directory of its own made by mkdtemp, so runs side by side do not share
// in.goxo. Build writes a container with plain SQL, past the library, which allows schemas the
// library would not produce; ReadAll then plays the reader.
class HostilePackage : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/ssfuzz.XXXXXX";
    // mkdtemp replaces the six X's inside dir itself, so path has to be built after this call.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    path = dir + "/in.goxo";
  }
  void TearDown() override { (void)std::system(("rm -rf '" + dir + "'").c_str()); }

  // SQLite adds to a file that exists, so the container of the case before is unlinked first; a
  // second CREATE TABLE storage would fail otherwise.
  void Build(const std::string& sql) {
    ::unlink(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
    sqlite3_close(db);
  }

  // Everything a package reader asks of an open file.
  void ReadAll(ISSFile* f) {
    for (const char* name : {"FileHeadFileCount", "FileContent0", "n"}) {
      DWORD size = 0;
      // A claimed size above 1 MiB is passed over, which bounds the allocation below.
      if (!f->GetEntrySize(name, &size) || size > (1u << 20)) continue;
      // The entry is read whole, then its last byte alone at offset size - 1; an empty entry gets
      // two reads of 0 bytes at offset 0. The results do not matter here, just that the reads stay
      // within bounds.
      std::string bytes(size, '\0');
      (void)f->ReadEntry(name, bytes.data(), size, 0);
      (void)f->ReadEntry(name, bytes.data(), size ? 1 : 0, size ? size - 1 : 0);
    }
  }

  std::string dir, path;
};

TEST_F(HostilePackage, ContainersOfAnotherMakeAreRefusedOrReadWithinBounds) {
  const std::string ours = "CREATE TABLE entries(name TEXT PRIMARY KEY, data BLOB NOT NULL);";
  const struct {
    const char* what;
    std::string sql;
    int open;  // the result of opening it
  } cases[] = {
      {"no storage name", "CREATE TABLE storage(name); INSERT INTO storage VALUES(NULL);" + ours, SSF_E_FORMAT},
      {"a number for the storage name", "CREATE TABLE storage(name); INSERT INTO storage VALUES(7);" + ours, SSF_E_FORMAT},
      {"no entries table", "CREATE TABLE storage(name TEXT); INSERT INTO storage VALUES('Test');", SSF_E_FORMAT},
      {"entries as an endless view",
       "CREATE TABLE storage(name TEXT); INSERT INTO storage VALUES('Test');"
       "CREATE VIEW entries(name, data) AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
       "SELECT 'n' || x, 'd' FROM c WHERE x < 0;",
       SSF_E_FORMAT},
      {"storage as an endless view",
       "CREATE VIEW storage(name) AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
       "SELECT 'Test' FROM c WHERE x < 0;" + ours,
       SSF_E_FORMAT},
      {"a trigger", "CREATE TABLE storage(name TEXT); INSERT INTO storage VALUES('Test');" + ours +
                        "CREATE TRIGGER t AFTER INSERT ON entries BEGIN DELETE FROM storage; END;",
       SSF_E_FORMAT},
      {"entries of other types",
       "CREATE TABLE storage(name TEXT); INSERT INTO storage VALUES('Test');"
       "CREATE TABLE entries(name, data); INSERT INTO entries VALUES('n', NULL), ('FileContent0', 'caf\xc3\xa9\xe4\xb8\xad'),"
       "('FileHeadFileCount', 12345678901234), (X'00', X'01');",
       SSF_OK},
  };
  for (const auto& c : cases) {
    Build(c.sql);
    ISSFile* f = nullptr;
    EXPECT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_READ, &f), c.open) << c.what;
    // Without a handle there is nothing to read or release. The one case expected to open is the
    // last, and its FileContent0 is checked below.
    if (!f) continue;
    ReadAll(f);
    // A text entry's size is its bytes, as it reads.
    DWORD size = 0;
    ASSERT_TRUE(f->GetEntrySize("FileContent0", &size)) << c.what;
    // Three plain letters, then one character of 2 bytes and one of 3: 3 + 2 + 3 = 8, where
    // counting characters would give 5.
    EXPECT_EQ(size, 8u) << c.what;
    std::string bytes(size, '\0');
    EXPECT_TRUE(f->ReadEntry("FileContent0", bytes.data(), size, 0)) << c.what;
    f->Release();
  }
}

TEST_F(HostilePackage, MutatedContainerBytesAreRefusedOrReadWithinBounds) {
  ISSFile* f = nullptr;
  ASSERT_EQ(ssFileOpen(path.c_str(), "Test", 0, SSF_CREATE, &f), SSF_OK);
  const int count = 1;
  ASSERT_TRUE(f->WriteEntry("FileHeadFileCount", &count, sizeof count));
  ASSERT_TRUE(f->WriteEntry("FileContent0", "<Page FileDate=\"3\"/>", 20));
  // The writer has to be released before the file is read back, as the finished package appears
  // under its path at that point.
  f->Release();
  std::stringstream ss;
  ss << std::ifstream(path, std::ios::binary).rdbuf();
  const std::string sample = ss.str();
  // An empty or missing sample would let the loop below pass without testing anything.
  ASSERT_GT(sample.size(), 1000u);
  gox::test::Mutator m(11);
  int opened = 0;
  for (int i = 0; i < 400; ++i) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << m.Mutate(sample);
    if (ssFileOpen(path.c_str(), "Test", 0, SSF_READ, &f) != SSF_OK) continue;
    ++opened;
    ReadAll(f);
    f->Release();
  }
  // ReadAll runs just for the mutations that still open. If nearly all were refused at opening,
  // the reading side would go untested, so more than 50 of the 400 must get through.
  EXPECT_GT(opened, 50);
}

}  // namespace
