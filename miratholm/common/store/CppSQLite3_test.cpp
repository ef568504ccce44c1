/*
 * Exercises the SQLite wrapper classes against real databases: blob text encoding, exception
 * texts, cursors, prepared statements, result tables, closing and locking. Most database tests
 * share a fixture that builds a three-row table in memory before each test, while the file and
 * locking tests open files under the temporary home. Expected failures run through Raised, which
 * turns the thrown exception into a value, so that code and full message can be compared. The
 * exact message texts are therefore part of what these tests pin down.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "miratholm/common/store/CppSQLite3BlobCodec.h"
#include "miratholm/common/store/CppSQLite3Database.h"
#include "miratholm/common/store/CppSQLite3Exception.h"
#include "miratholm/common/store/CppSQLite3SqlText.h"
#include "miratholm/common/system/TempHomeTest.h"

namespace {

using mira::test::TempHomeTest;

// Runs f and returns the exception it raised; fails the test when it raised none.
template <class F>
CppSQLite3Exception Raised(F&& f) {
  try {
    f();
  } catch (const CppSQLite3Exception& e) {
    return e;
  }
  // ADD_FAILURE marks the test failed without leaving the function, so a placeholder exception
  // still has to be returned for the caller's next checks.
  ADD_FAILURE() << "no CppSQLite3Exception";
  return CppSQLite3Exception(0, "none");
}

std::string StartOf(const CppSQLite3Exception& e, size_t n) { return std::string(e.GetErrorText()).substr(0, n); }

// ---- Blob text ------------------------------------------------------------------------------------

std::vector<BYTE> Bytes(std::initializer_list<int> v) { return std::vector<BYTE>(v.begin(), v.end()); }

// Encodes each sample, checks that the text can stand inside a quoted SQL literal, and decodes it
// back. The samples cover every byte value, noise, and long runs of the values 0, 1 and 39, the
// last being the single quote.
TEST(BlobText, RoundTripsAndNeverHoldsNulOrQuote) {
  std::vector<BYTE> every(256);
  for (int i = 0; i < 256; i++) every[i] = (BYTE)i;
  std::vector<BYTE> noise(10000);
  // A fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (auto& b : noise) b = (BYTE)rng();
  const std::vector<std::vector<BYTE>> cases = {
      every, noise, std::vector<BYTE>(300, 0), std::vector<BYTE>(300, 39), std::vector<BYTE>(300, 1),
      Bytes({0}), Bytes({39, 40, 0, 1, 2, 255}),
  };
  for (const auto& raw : cases) {
    CppSQLite3BlobCodec codec;
    codec.AssignRaw(raw.data(), (int)raw.size());
    const BYTE* text = codec.EncodedText();
    int n = codec.EncodedLength();
    // This is n < capacity in other words: the n text bytes plus the closing NUL must fit into the
    // capacity.
    ASSERT_LT(n + 1, BlobTextCapacity((int)raw.size()) + 1) << "text overruns its buffer";
    EXPECT_NE(text[0], 0);
    EXPECT_NE(text[0], 39);
    for (int i = 0; i < n; i++) ASSERT_TRUE(text[i] != 0 && text[i] != 39) << "at " << i;
    // The terminator matters because AssignEncoded below receives no length and has only the NUL
    // to find the end by.
    EXPECT_EQ(text[n], 0);

    CppSQLite3BlobCodec back;
    back.AssignEncoded((const char*)text);
    ASSERT_EQ(back.RawLength(), (int)raw.size());
    EXPECT_EQ(std::vector<BYTE>(back.RawData(), back.RawData() + raw.size()), raw);
  }
}

// An empty blob still encodes to one character, and both that text and a null pointer decode to
// length 0.
TEST(BlobText, EmptyBlobIsTheTextX) {
  CppSQLite3BlobCodec codec;
  codec.AssignRaw(nullptr, 0);
  EXPECT_STREQ((const char*)codec.EncodedText(), "x");
  CppSQLite3BlobCodec back;
  back.AssignEncoded("x");
  EXPECT_EQ(back.RawLength(), 0);
  back.AssignEncoded(nullptr);
  EXPECT_EQ(back.RawLength(), 0);
}

TEST(BlobText, BadEscapeFailsToDecode) {
  // The second text is the first one cut short. AssignEncoded stands outside Raised, so it must
  // accept both; the error is due only when RawData asks for the decoded bytes.
  for (const char* text : {"\x05\x01\x07", "\x05\x01"}) {
    CppSQLite3BlobCodec codec;
    codec.AssignEncoded(text);
    CppSQLite3Exception e = Raised([&] { codec.RawData(); });
    EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
    EXPECT_STREQ(e.GetErrorText(), "CPPSQLITE_ERROR[1000]: Cannot decode binary");
  }
}

// ---- Exception ------------------------------------------------------------------------------------

TEST(SQLiteException, TextNamesTheCode) {
  // The table pairs codes with the names expected in the text. SQLITE_IOERR_READ is an extended
  // code, 10 + 256 = 266, and it is reported as unknown rather than reduced to its primary code
  // 10.
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, "SQLITE_OK[0]: m"},           {5, "SQLITE_BUSY[5]: m"},         {25, "SQLITE_RANGE[25]: m"},
      {26, "UNKNOWN_ERROR[26]: m"},     {100, "SQLITE_ROW[100]: m"},      {101, "SQLITE_DONE[101]: m"},
      {1000, "CPPSQLITE_ERROR[1000]: m"}, {SQLITE_IOERR_READ, "UNKNOWN_ERROR[266]: m"}, {-1, "UNKNOWN_ERROR[-1]: m"},
  };
  for (const auto& c : cases) {
    CppSQLite3Exception e(c.code, "m");
    EXPECT_STREQ(e.GetErrorText(), c.text);
    // Exceptions are copied on their way out of Raised, so a copy has to carry both the text and
    // the code.
    CppSQLite3Exception copy = e;
    EXPECT_STREQ(copy.GetErrorText(), c.text);
    EXPECT_EQ(copy.GetErrorCode(), c.code);
  }
  // A null message leaves the part after the colon empty instead of failing.
  EXPECT_STREQ(CppSQLite3Exception(1, nullptr).GetErrorText(), "SQLITE_ERROR[1]: ");
  // A message SQLite allocated is released by the exception (the sanitizer build checks it).
  CppSQLite3Exception owned(1, sqlite3_mprintf("no such table: %s", "t"), true);
  EXPECT_STREQ(owned.GetErrorText(), "SQLITE_ERROR[1]: no such table: t");
}

// ---- Database -------------------------------------------------------------------------------------

class SQLiteTest : public TempHomeTest {
 protected:
  // The rows are chosen for their gaps: row 2 has a NULL number and blob, row 3 a NULL name and an
  // empty blob, which is not the same as NULL. Tests rely on these values and on there being
  // exactly three rows.
  void SetUp() override {
    TempHomeTest::SetUp();
    db_.Open(":memory:");
    db_.Execute("create table t(id integer, name text, v real, b blob);"
                "insert into t values(1, 'one', 1.5, x'0001');"
                "insert into t values(2, 'two', null, null);"
                "insert into t values(3, null, 3.25, x'');");
  }
  CppSQLite3Database db_;
};

// Runs each call on a database object that was never opened; all of them must report the same
// error rather than reach SQLite with no connection.
TEST_F(SQLiteTest, EveryCallNeedsAnOpenDatabase) {
  CppSQLite3Database db;
  const std::vector<std::function<void()>> calls = {
      [&] { db.Execute("select 1"); },     [&] { db.Query("select 1"); },
      [&] { db.QueryScalar("select 1"); }, [&] { db.QueryTable("select 1"); },
      [&] { db.Prepare("select 1"); },     [&] { db.TableExists("t"); },
      [&] { db.LastInsertRowId(); },       [&] { db.IsAutoCommit(); },
  };
  for (const auto& call : calls) {
    CppSQLite3Exception e = Raised(call);
    EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
    EXPECT_STREQ(e.GetErrorText(), "CPPSQLITE_ERROR[1000]: Database not open");
  }
  db.Close();  // nothing to close: no error
}

TEST_F(SQLiteTest, OpensByFolderAndNameAndCreatesTheFile) {
  std::string folder = root_ + "/Config";
  std::filesystem::create_directories(folder);
  {
    CppSQLite3Database db;
    db.Open((Win(folder) + "\\a.db").c_str());
    // Nothing has set a timeout here, so this is the default of 60000 milliseconds.
    EXPECT_EQ(db.GetBusyTimeout(), 60000);
    db.Execute("create table x(a)");
    db.Close();
    EXPECT_FALSE(db.IsOpen());
  }
  EXPECT_TRUE(std::filesystem::exists(folder + "/a.db"));
  CppSQLite3Database db;
  db.OpenIn("C:\\config", "a.db");  // the data root's folder, found ignoring case
  EXPECT_TRUE(db.TableExists("x"));

  CppSQLite3Database bad;
  // SQLite creates a missing file but not a missing folder, and a path ending in a backslash names
  // a folder, so neither can be opened.
  EXPECT_EQ(Raised([&] { bad.OpenIn((Win(folder) + "\\missing").c_str(), "b.db"); }).GetErrorCode(), SQLITE_CANTOPEN);
  EXPECT_EQ(Raised([&] { bad.Open((Win(folder) + "\\").c_str()); }).GetErrorCode(), SQLITE_CANTOPEN);
}

TEST_F(SQLiteTest, ExecuteQueryAndScalar) {
  // Rows 2 and 3 match, and the return value is the number of rows changed.
  EXPECT_EQ(db_.Execute("update t set v = 9 where id >= 2"), 2);
  EXPECT_EQ(db_.QueryScalar("select count(*) from t"), 3);
  EXPECT_EQ(db_.QueryScalar("select name from t where id = 3", -7), -7) << "NULL gives the null value";
  // A query without a row is an error, unlike the NULL value just above, which yields the caller's
  // substitute.
  CppSQLite3Exception e = Raised([&] { db_.QueryScalar("select id from t where id = 99"); });
  EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
  EXPECT_STREQ(e.GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid scalar query");

  e = Raised([&] { db_.Execute("insert into nope values(1)"); });
  EXPECT_EQ(e.GetErrorCode(), SQLITE_ERROR);
  EXPECT_STREQ(e.GetErrorText(), "SQLITE_ERROR[1]: no such table: nope");
  e = Raised([&] { db_.Query("select * from nope"); });
  EXPECT_STREQ(e.GetErrorText(), "SQLITE_ERROR[1]: no such table: nope");
  e = Raised([&] { db_.Prepare("select * from nope"); });
  EXPECT_STREQ(e.GetErrorText(), "SQLITE_ERROR[1]: no such table: nope");

  db_.Execute("insert into t(id) values(10)");
  // The id column is a plain integer, not the primary key, so it is separate from the rowid: after
  // rowids 1 to 3 the new row gets 4, although its id is 10.
  EXPECT_EQ(db_.LastInsertRowId(), 4);
  EXPECT_TRUE(db_.IsAutoCommit());
  // An explicit transaction turns auto-commit off; the rollback ends it again.
  db_.Execute("begin");
  EXPECT_FALSE(db_.IsAutoCommit());
  db_.Execute("rollback");
}

TEST_F(SQLiteTest, CursorWalksRowsAndChecksItsColumns) {
  CppSQLite3Cursor q = db_.Query("select id, name, v, b from t order by id");
  ASSERT_EQ(q.ColumnCount(), 4);
  EXPECT_STREQ(q.ColumnName(1), "name");
  EXPECT_STRCASEEQ(q.ColumnDeclType(2), "real");
  std::vector<std::string> seen;
  // Query already stands on the first row, so the loop tests AtEnd before it calls Next.
  for (; !q.AtEnd(); q.Next()) {
    // std::to_string prints six decimals, hence 1.500000. Row 2 shows the substitute -1 for its
    // NULL number, and row 3 shows B because an empty blob is not NULL.
    seen.push_back(std::to_string(q.ColumnInt("id")) + ":" + q.ColumnString("name", "<null>") + ":" +
                   std::to_string(q.ColumnDouble(2, -1)) + ":" + (q.ColumnIsNull("b") ? "N" : "B"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:one:1.500000:B", "2:two:-1.000000:N", "3:<null>:3.250000:B"}));

  CppSQLite3Cursor r = db_.Query("select b, id from t where id = 1");
  int len = -1;
  const unsigned char* blob = r.ColumnBlob("b", len);
  // The length comes back separately because the blob starts with a zero byte and could not be
  // measured as a string.
  ASSERT_EQ(len, 2);
  EXPECT_EQ(blob[0], 0);
  EXPECT_EQ(blob[1], 1);
  EXPECT_EQ(r.ColumnType(1), SQLITE_INTEGER);
  EXPECT_EQ(r.ColumnInt64(1), 1);

  // The query has two columns, so -1 and 2 are the nearest indexes outside the range.
  for (int bad : {-1, 2}) EXPECT_STREQ(Raised([&] { r.ColumnText(bad); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  // "ID" fails although the column is called id: the wrapper compares names case-sensitively.
  for (const char* bad : {"ID", "nope", (const char*)nullptr})
    EXPECT_STREQ(Raised([&] { r.ColumnIndex(bad); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid field name requested");

  CppSQLite3Cursor none;
  EXPECT_STREQ(Raised([&] { none.AtEnd(); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
  none.Finalize();  // nothing to finalize: no error

  // After the move only the new cursor may read the row; the old one must behave like a cursor
  // that never had a statement.
  CppSQLite3Cursor moved = std::move(r);
  EXPECT_EQ(moved.ColumnInt(1), 1);
  EXPECT_STREQ(Raised([&] { r.ColumnCount(); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
}

TEST_F(SQLiteTest, PreparedStatementsBindAndRunAgain) {
  // SQLite gives :id the number 1 as the first parameter, so it fits together with the explicit ?2
  // to ?4.
  CppSQLite3Prepared ins = db_.Prepare("insert into t(id, name, v, b) values(:id, ?2, ?3, ?4)");
  const unsigned char blob[] = {0, 39, 255};
  for (int i = 0; i < 3; i++) {
    ins.Bind(":id", 20 + i);
    ins.Bind(2, "it's");
    ins.Bind(3, 0.5 * i);
    // Bindings survive Execute, so without an explicit NULL the second pass would insert the blob
    // bound in the first.
    if (i == 1) ins.BindNull(4);
    else ins.Bind(4, blob, 3);
    EXPECT_EQ(ins.Execute(), 1);
  }
  // The bound text holds a bare quote, while the SQL literal has to double it; both mean the same
  // name.
  EXPECT_EQ(db_.QueryScalar("select count(*) from t where name = 'it''s' and id >= 20"), 3);
  EXPECT_EQ(db_.QueryScalar("select count(*) from t where b is null and id >= 20"), 1);
  // All three bytes are stored even though the first is zero, which shows that the blob is bound
  // by length.
  EXPECT_EQ(db_.QueryScalar("select length(b) from t where id = 22"), 3);

  CppSQLite3Exception e = Raised([&] { ins.Bind(":nope", 1); });
  EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
  EXPECT_STREQ(e.GetErrorText(), "CPPSQLITE_ERROR[1000]: Parameter ':nope' is not valid for this statement");
  // The statement has four parameters, so SQLite itself rejects number 9 with its range code,
  // whereas the unknown name above is caught by the wrapper.
  e = Raised([&] { ins.Bind(9, 1); });
  EXPECT_EQ(e.GetErrorCode(), SQLITE_RANGE);
  EXPECT_STREQ(e.GetErrorText(), "SQLITE_RANGE[25]: Error binding int param");

  // A constraint failure resets the statement and reports SQLite's code and message.
  db_.Execute("create table u(k integer primary key)");
  CppSQLite3Prepared u = db_.Prepare("insert into u values(?)");
  u.Bind(1, 1);
  u.Execute();
  // The value 1 is still bound from the first run, so running again inserts the same primary key
  // twice.
  e = Raised([&] { u.Execute(); });
  EXPECT_EQ(e.GetErrorCode(), SQLITE_CONSTRAINT);
  u.Bind(1, 2);
  EXPECT_EQ(u.Execute(), 1) << "the statement is usable after the failure";

  ins.Finalize();
  EXPECT_STREQ(Raised([&] { ins.Execute(); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
}

TEST_F(SQLiteTest, CursorOfAPreparedStatementLeavesTheStatementToItsOwner) {
  CppSQLite3Prepared sel = db_.Prepare("select name from t where id = ?");
  for (int id : {1, 2}) {
    sel.Bind(1, id);
    CppSQLite3Cursor q = sel.Query();
    ASSERT_FALSE(q.AtEnd());
    EXPECT_STREQ(q.ColumnText(0), id == 1 ? "one" : "two");
    q.Finalize();  // does not finalize the statement
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the next pass
    // of the loop depends on this call. It also shows that the statement survived the cursor's
    // Finalize.
    sel.Reset();
  }
  sel.Bind(1, 99);
  CppSQLite3Cursor q = sel.Query();
  // A query that matches nothing gives a cursor already at its end, not an error.
  EXPECT_TRUE(q.AtEnd());
}

TEST_F(SQLiteTest, ResultTableSelectsRows) {
  CppSQLite3ResultTable t = db_.QueryTable("select id, name, v from t order by id");
  ASSERT_EQ(t.RowCount(), 3);
  ASSERT_EQ(t.ColumnCount(), 3);
  EXPECT_STREQ(t.ColumnName(1), "name");
  // Rows count from 0, so row 2 is the record with id 3, whose name is NULL.
  t.SelectRow(2);
  EXPECT_EQ(t.ColumnInt("id"), 3);
  EXPECT_TRUE(t.ColumnIsNull("name"));
  EXPECT_STREQ(t.ColumnString(1, "<null>"), "<null>");
  EXPECT_DOUBLE_EQ(t.ColumnDouble(2), 3.25);
  t.SelectRow(1);
  // Row 1 is the record with id 2; its v is NULL, so the substitute is returned instead of a
  // converted number.
  EXPECT_EQ(t.ColumnInt(2, -5), -5);
  for (int bad : {-1, 3}) EXPECT_STREQ(Raised([&] { t.SelectRow(bad); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid row index requested");
  EXPECT_STREQ(Raised([&] { t.ColumnText(3); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  EXPECT_STREQ(Raised([&] { t.ColumnText("Name"); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid field name requested");

  // SQLite's table query gives a result without rows no columns either: no cell to read.
  CppSQLite3ResultTable empty = db_.QueryTable("select id from t where id > 99");
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_STREQ(Raised([&] { empty.ColumnText(0); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Invalid field index requested");

  t.Finalize();
  EXPECT_STREQ(Raised([&] { t.RowCount(); }).GetErrorText(), "CPPSQLITE_ERROR[1000]: Null Results pointer");
  EXPECT_STREQ(Raised([&] { db_.QueryTable("select * from nope"); }).GetErrorText(), "SQLITE_ERROR[1]: no such table: nope");
}

TEST_F(SQLiteTest, TableExistsBindsTheName) {
  db_.Execute("create table \"a'b\"(x)");
  EXPECT_TRUE(db_.TableExists("t"));
  // The name reaches the query as a bound value, so a quote in it is plain data: the table a'b is
  // found, and the text with the or-clause is just a name that no table has.
  EXPECT_TRUE(db_.TableExists("a'b"));
  EXPECT_FALSE(db_.TableExists("x' or '1'='1"));
  // A name of 400 characters must simply be not found, without an error.
  EXPECT_FALSE(db_.TableExists(std::string(400, 'q').c_str()));
  EXPECT_FALSE(db_.TableExists(nullptr));
}

// A failed Close must leave the connection usable: the database still reports open and answers a
// query, and closing succeeds once the statement is finalized.
TEST_F(SQLiteTest, CloseRefusesWhileAStatementIsOpen) {
  CppSQLite3Prepared open = db_.Prepare("select 1");
  CppSQLite3Exception e = Raised([&] { db_.Close(); });
  EXPECT_EQ(e.GetErrorCode(), CPPSQLITE_ERROR);
  EXPECT_EQ(StartOf(e, 15), "CPPSQLITE_ERROR");
  EXPECT_STREQ(e.GetErrorText(), "CPPSQLITE_ERROR[1000]: Unable to close database");
  EXPECT_TRUE(db_.IsOpen());
  EXPECT_EQ(db_.QueryScalar("select 2"), 2);
  open.Finalize();
  db_.Close();
  EXPECT_FALSE(db_.IsOpen());
}

TEST_F(SQLiteTest, LockedDatabaseRaisesBusy) {
  std::string path = Win(root_) + "\\busy.db";
  CppSQLite3Database a, b;
  a.Open(path.c_str());
  a.Execute("create table k(x)");
  // With a timeout of 0 the locked insert fails at once instead of waiting. It is set before Open
  // and must still hold afterwards, as the check below confirms.
  b.SetBusyTimeout(0);
  b.Open(path.c_str());
  EXPECT_EQ(b.GetBusyTimeout(), 0);
  // The exclusive transaction keeps the second connection from writing until the commit, after
  // which the same insert goes through.
  a.Execute("begin exclusive");
  CppSQLite3Exception e = Raised([&] { b.Execute("insert into k values(1)"); });
  EXPECT_EQ(e.GetErrorCode(), SQLITE_BUSY);
  EXPECT_EQ(StartOf(e, 16), "SQLITE_BUSY[5]: ");
  a.Execute("commit");
  EXPECT_EQ(b.Execute("insert into k values(1)"), 1);
}

TEST(SQLiteSqlText, QuotesValuesForLiterals) {
  CppSQLite3SqlText sql;
  EXPECT_STREQ(sql.Format("select '%q', %Q, %Q", "it's", "a'b", (const char*)nullptr), "select 'it''s', 'a''b', NULL");
  sql.Clear();
  // Text gives an empty string after Clear, never a null pointer.
  EXPECT_STREQ(sql.Text(), "");
}

}  // namespace
