/*
 * Tests the file-content store against real SQLite files, then the functions that write and read
 * named data in resource modules. Both fixtures work in the temporary home: files are made under
 * root_ and opened through paths starting with C:\. The store tests open a second connection where
 * they need to count or plant rows behind the store's back. The module tests follow the order
 * begin, update, end, load and free, and check that calls out of that order are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "miratholm/common/store/CVivIvazi.h"
#include "miratholm/common/store/CppSQLite3Database.h"
#include "miratholm/common/store/CppSQLite3Exception.h"
#include "miratholm/common/store/RcDataFile.h"
#include "miratholm/common/system/TempHomeTest.h"

namespace {

using mira::test::TempHomeTest;

// Restores the position after reading, so a test can still check where the store left the file.
std::string Bytes(CMemFile& f) {
  std::string s((size_t)f.GetLength(), '\0');
  ULONGLONG pos = f.GetPosition();
  f.SeekToBegin();
  if (!s.empty()) f.Read(s.data(), (UINT)s.size());
  f.Seek((LONGLONG)pos, CFile::begin);
  return s;
}

// Leaves the position at the end, so a store that read from the current position would find
// nothing.
void Fill(CMemFile& f, const std::string& s) {
  f.SetLength(0);
  f.Write(s.data(), (UINT)s.size());
}

class ContentStoreTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The folder has to exist first, because Open fails in a missing one.
    std::filesystem::create_directories(root_ + "/Config");
    ASSERT_TRUE(store_.Open("C:\\Config", "GoxTempFileSQLiteTW.db"));
    ASSERT_TRUE(store_.EnsureTable());
  }
  // Counts over its own connection, so it sees what is in the file and not what the store reports.
  // The condition "1" counts every row.
  int Rows(const char* where) {
    CppSQLite3Database db;
    db.OpenIn("C:\\Config", "GoxTempFileSQLiteTW.db");
    return db.QueryScalar((std::string("select count(*) from tn_string_data where ") + where).c_str());
  }
  CVivIvazi store_;
  CString err_;
};

TEST_F(ContentStoreTest, SaveInsertsOnceThenUpdatesAndLoadsTheBytesBack) {
  std::string doc = "<Page Name='a'>\x01\x27\x00\xff</Page>";
  // Adds a NUL to the content, which the stored text must not contain but Load must give back.
  doc.push_back('\0');
  // The keys cover backslashes, a quote, bytes outside ASCII and the empty key.
  const char* keys[] = {"System\\Page\\a.xml", "it's a page", "\xa4\xa4\xa4\xe5.xml" /* Big5 */, ""};
  for (const char* key : keys) {
    CMemFile in;
    Fill(in, doc + key);
    ASSERT_TRUE(store_.Save(key, in, err_)) << (LPCSTR)err_;
    EXPECT_EQ(store_.Exists(key), 1);
    Fill(in, "v2:" + doc + key);
    ASSERT_TRUE(store_.Save(key, in, err_));
    EXPECT_EQ(store_.Exists(key), 1) << "the second save updates the row";

    CMemFile out;
    // Old bytes in the target show whether Load replaces the content or merely adds to it.
    Fill(out, "old content");
    ASSERT_TRUE(store_.Load(key, out, err_)) << (LPCSTR)err_;
    EXPECT_EQ(Bytes(out), "v2:" + doc + key);
    EXPECT_EQ(out.GetPosition(), 0u);
  }
  // Four keys were saved twice each, so 4 rows means that no second save inserted.
  EXPECT_EQ(Rows("1"), 4);
  // The stored text holds no NUL: the blob text form.
  EXPECT_EQ(Rows("instr(FileContent, char(0)) > 0"), 0);

  EXPECT_TRUE(store_.Delete("it's a page", err_));
  EXPECT_EQ(store_.Exists("it's a page"), 0);
  EXPECT_EQ(Rows("1"), 3);
}

TEST_F(ContentStoreTest, InsertAndUpdateLeaveTheCallersFileAsItWas) {
  CMemFile f;
  Fill(f, "0123456789");
  // A position in the middle shows up both a rewind and a move to the end.
  f.Seek(4, CFile::begin);
  ASSERT_TRUE(store_.Insert("k", f, err_));
  EXPECT_EQ(Bytes(f), "0123456789");
  EXPECT_EQ(f.GetPosition(), 4u);
  ASSERT_TRUE(store_.Update("k", f, err_));
  EXPECT_EQ(f.GetLength(), 10u);

  // A failing statement (closed database) reports the statement with its values, and the file
  // still holds its bytes.
  store_.Close();
  // The key has a quote so that the message shows it doubled, as SQL text needs it.
  EXPECT_FALSE(store_.Insert("it's", f, err_));
  EXPECT_EQ(Bytes(f), "0123456789");
  EXPECT_EQ(err_.Find("vivivazi err : sqlcmd: insert into tn_string_data(id, FileContent) values('it''s', '"), 0)
      << (LPCSTR)err_;
  EXPECT_EQ(err_.Right(5), CString(" fail"));
  EXPECT_FALSE(store_.Update("k", f, err_));
  EXPECT_EQ(err_.Find("vivivazi err : sqlcmd: update tn_string_data set FileContent = '"), 0);
  EXPECT_FALSE(store_.Delete("k", err_));
  EXPECT_EQ(err_, CString("vivivazi err : sqlcmd: delete from tn_string_data where id = 'k'; fail"));
  // Load, Exists and EnsureTable let the wrapper's exception through on a closed store.
  CMemFile out;
  EXPECT_THROW(store_.Load("k", out, err_), CppSQLite3Exception);
  EXPECT_THROW(store_.Exists("k"), CppSQLite3Exception);
  EXPECT_THROW(store_.EnsureTable(), CppSQLite3Exception);
}

TEST_F(ContentStoreTest, LoadFailuresSayWhy) {
  CMemFile out;
  Fill(out, "keep");

  // A row holding the text of zero bytes gives nothing to load.
  CMemFile empty;
  // Insert is used because Save would update this row later, and the test needs two rows with one
  // key.
  ASSERT_TRUE(store_.Insert("empty", empty, err_));
  EXPECT_FALSE(store_.Load("empty", out, err_));
  EXPECT_EQ(err_, CString("vivivazi err : sqlcmd: select FileContent from tn_string_data where trim(id) = 'empty'; fail"));
  // An empty row is passed over when a later row of the same key has bytes.
  CMemFile full;
  Fill(full, "abc");
  ASSERT_TRUE(store_.Insert("empty", full, err_));
  ASSERT_TRUE(store_.Load("empty", out, err_));
  EXPECT_EQ(Bytes(out), "abc");

  Fill(out, "keep");
  {
    CppSQLite3Database db;
    db.OpenIn("C:\\Config", "GoxTempFileSQLiteTW.db");
    // This content does not decode, so Load ends in its exception handler and not in the message
    // with the statement.
    db.Execute("insert into tn_string_data values('bad', '\x05\x01\x09')");
    db.Execute("insert into tn_string_data values('  padded  ', 'x')");
    // Copies the encoded form of "abc" into the padded row, so the test need not know the
    // encoding. The length condition picks that row over the one holding zero bytes.
    db.Execute("update tn_string_data set FileContent = (select FileContent from tn_string_data where id = 'empty' and "
               "length(FileContent) > 1) where id = '  padded  '");
  }
  EXPECT_FALSE(store_.Load("bad", out, err_));
  EXPECT_EQ(err_, CString("vivivazi err : load fail"));
  EXPECT_EQ(Bytes(out), "keep") << "a failed load leaves the file alone";

  // Load matches the trimmed id; Delete matches it exactly.
  ASSERT_TRUE(store_.Load("padded", out, err_));
  EXPECT_EQ(Bytes(out), "abc");
  // No id is exactly "padded", so nothing is deleted although the call gives TRUE, and the next
  // Load still finds the row.
  EXPECT_TRUE(store_.Delete("padded", err_));
  EXPECT_TRUE(store_.Load("padded", out, err_));
  EXPECT_EQ(store_.Exists("padded"), 0);
  EXPECT_EQ(store_.Exists("  padded  "), 1);

  // Never opened, so the calls must cope without a database object.
  CVivIvazi none;
  EXPECT_FALSE(none.Load("a", out, err_));
  EXPECT_EQ(err_, CString("vivivazi err : database not exists"));
  EXPECT_FALSE(none.Close());
  EXPECT_FALSE(none.EnsureTable());
  EXPECT_EQ(none.Exists("a"), 0);
  EXPECT_FALSE(none.Delete("a", err_));
  EXPECT_FALSE(none.Insert("a", full, err_));
  EXPECT_EQ(err_.Find("vivivazi err : sqlcmd: insert into"), 0);
  EXPECT_EQ(Bytes(full), "abc");

  CVivIvazi bare;
  // Open creates the file but no table, which is the state Load has to report here.
  ASSERT_TRUE(bare.Open("C:\\Config", "other.db"));
  Fill(out, "keep");
  EXPECT_FALSE(bare.Load("a", out, err_));
  EXPECT_EQ(err_, CString("vivivazi err : table not exists"));
  EXPECT_EQ(Bytes(out), "keep");
  // The earlier database is dropped before the new one is tried, so after this failure the store
  // has none, not the old one.
  EXPECT_FALSE(bare.Open("C:\\NoSuchFolder", "x.db"));
  EXPECT_FALSE(bare.HasDatabase());
}

// ---- Resource modules ---------------------------------------------------------------------------

class RcDataTest : public TempHomeTest {};

TEST_F(RcDataTest, UpdatesAreWrittenAndLoadedByName) {
  WriteFile(root_ + "/res.dll", "");  // a new module starts as an empty file
  WriteFile(root_ + "/a.xml", "<A/>");
  WriteFile(root_ + "/b.xml", "<B>bee</B>");
  WriteFile(root_ + "/empty.xml", "");

  // The handle must be null on entry; one that is already set is refused.
  HANDLE h = nullptr;
  ASSERT_TRUE(BeginRcDataUpdate("C:\\res.dll", h));
  EXPECT_FALSE(BeginRcDataUpdate("C:\\res.dll", h)) << "the handle is already set";
  CFile a("C:\\a.xml", CFile::modeRead), b("C:\\b.xml", CFile::modeRead), empty("C:\\empty.xml", CFile::modeRead);
  a.Seek(2, CFile::begin);  // read from the start whatever the position
  EXPECT_TRUE(UpdateRcDataFromFile(h, "ColorStyle.xml", a));
  EXPECT_TRUE(UpdateRcDataFromFile(h, "Gone.xml", b));
  EXPECT_TRUE(UpdateRcDataFromFile(h, "#141", b));
  // Removes an entry added in the same update, and under another spelling, so names match without
  // regard to case.
  EXPECT_TRUE(DeleteRcData(h, "gone.XML"));
  EXPECT_FALSE(UpdateRcDataFromFile(h, "", a));
  EXPECT_FALSE(UpdateRcDataFromFile(nullptr, "x", a));
  ASSERT_TRUE(EndRcDataUpdate(h));
  EXPECT_FALSE(EndRcDataUpdate(h)) << "the update ended";

  HMODULE m = nullptr;
  ASSERT_TRUE(LoadResourceModule("C:\\res.dll", m));
  // Refused because m already holds a module, which would otherwise be lost without being freed.
  EXPECT_FALSE(LoadResourceModule("C:\\res.dll", m));
  CMapStringToPtr names;
  ASSERT_TRUE(EnumRcDataNames(m, names));
  EXPECT_EQ(names.GetCount(), 1) << "entries identified by number are not listed";
  // Starts as non-null, so the null seen afterwards must have come from Lookup.
  void* v = (void*)1;
  EXPECT_TRUE(names.Lookup("ColorStyle.xml", v));
  EXPECT_EQ(v, nullptr);
  CMemFile f;
  ASSERT_TRUE(LoadRcDataToMemFile(m, "colorstyle.xml", f));
  EXPECT_EQ(Bytes(f), "<A/>");
  CMemFile g;
  ASSERT_TRUE(LoadRcDataToMemFile(m, "#141", g));
  EXPECT_EQ(Bytes(g), "<B>bee</B>");
  // Added and deleted within one update, the entry never reaches the module.
  EXPECT_FALSE(LoadRcDataToMemFile(m, "Gone.xml", g));

  // An empty file removes an entry; the module keeps the others.
  HANDLE h2 = nullptr;
  // The first module is still loaded while its file is updated, and f and g still use its bytes.
  ASSERT_TRUE(BeginRcDataUpdate("C:\\res.dll", h2));
  EXPECT_TRUE(UpdateRcDataFromFile(h2, "#141", empty));
  ASSERT_TRUE(EndRcDataUpdate(h2));
  HMODULE m2 = nullptr;
  ASSERT_TRUE(LoadResourceModule("C:\\res.dll", m2));
  EXPECT_FALSE(LoadRcDataToMemFile(m2, "#141", g));
  EXPECT_TRUE(LoadRcDataToMemFile(m2, "ColorStyle.xml", g));
  // Detached before the modules are freed, so neither memory file is left holding bytes that are
  // gone.
  f.Detach();  // the module's bytes belong to the module
  g.Detach();
  EXPECT_TRUE(FreeResourceModule(m));
  EXPECT_TRUE(FreeResourceModule(m2));
  // A second free of the same module must be noticed and refused.
  EXPECT_FALSE(FreeResourceModule(m2));
}

TEST_F(RcDataTest, BadModulesAndHandlesAreRefused) {
  WriteFile(root_ + "/bad.dll", "GOXRCDT1\x05\x00\x00\x00");
  // The explicit length keeps the zero bytes in the string: 8 + 4 + 2 + 2 = 16.
  WriteFile(root_ + "/short.dll", std::string("GOXRCDT1\x01\x00\x00\x00\x03\x00" "ab", 16));
  HMODULE m = nullptr;
  EXPECT_FALSE(LoadResourceModule("C:\\bad.dll", m));
  EXPECT_FALSE(LoadResourceModule("C:\\short.dll", m));
  EXPECT_FALSE(LoadResourceModule("C:\\missing.dll", m));
  EXPECT_FALSE(LoadResourceModule("", m));
  // A refused load must leave the handle null, or the next attempt would be refused for that
  // reason instead of its own.
  EXPECT_EQ(m, nullptr);
  HANDLE h = nullptr;
  EXPECT_FALSE(BeginRcDataUpdate("C:\\missing.dll", h));
  EXPECT_FALSE(BeginRcDataUpdate("C:\\bad.dll", h));
  EXPECT_EQ(h, nullptr);
  CMapStringToPtr names;
  CMemFile f;
  int local = 0;
  EXPECT_FALSE(EnumRcDataNames(nullptr, names));
  // The address of a local is non-null but was never handed out as a module or handle, so a null
  // test alone would not catch it.
  EXPECT_FALSE(EnumRcDataNames(reinterpret_cast<HMODULE>(&local), names));
  EXPECT_FALSE(LoadRcDataToMemFile(reinterpret_cast<HMODULE>(&local), "a", f));
  EXPECT_FALSE(DeleteRcData(reinterpret_cast<HANDLE>(&local), "a"));
  EXPECT_FALSE(EndRcDataUpdate(reinterpret_cast<HANDLE>(&local)));

  // An entry of size 0 written by another tool is there but cannot be loaded.
  WriteFile(root_ + "/zero.dll", std::string("GOXRCDT1\x01\x00\x00\x00\x01\x00z\x00\x00\x00\x00", 19));
  ASSERT_TRUE(LoadResourceModule("C:\\zero.dll", m));
  EXPECT_FALSE(LoadRcDataToMemFile(m, "z", f));
  EXPECT_TRUE(EnumRcDataNames(m, names));
  // The entry is listed by name even though loading it failed.
  EXPECT_EQ(names.GetCount(), 1);
  EXPECT_TRUE(FreeResourceModule(m));
}

}  // namespace
