/*
 * Stores byte blocks under text keys as rows of one SQLite table, with the content in an encoded
 * text form. Open creates the database object that the other calls share through m_pDB, and a new
 * file needs EnsureTable before anything can be stored. Save asks Exists and goes on to Insert or
 * Update, which share Write; Load decodes the first usable row. The statements that run have their
 * values bound, while the texts built with Format serve the error messages alone.
 */
#include "miratholm/common/store/CVivIvazi.h"

#include <string>
#include <vector>

#include "miratholm/common/store/CppSQLite3BlobCodec.h"
#include "miratholm/common/store/CppSQLite3Database.h"
#include "miratholm/common/store/CppSQLite3Exception.h"
#include "miratholm/common/store/CppSQLite3SqlText.h"
#include "platform/mfc/CException.h"

namespace {

// The id is neither a primary key nor unique, so repeated Inserts give several rows with one key.
// SQLite does not enforce the length of 128.
const char kCreateTable[] = "CREATE TABLE tn_string_data(id char(128), FileContent blob);";

CString SqlFailText(const char* sql) {
  CString err;
  err.Format("vivivazi err : sqlcmd: %s fail", sql ? sql : "");
  return err;
}

// The file's bytes, read without changing what the file holds or where it stands.
std::vector<BYTE> ReadAll(CMemFile& file) {
  std::vector<BYTE> bytes((size_t)file.GetLength());
  ULONGLONG pos = file.GetPosition();
  file.SeekToBegin();
  // An empty vector may have no buffer to hand to Read.
  UINT got = bytes.empty() ? 0 : file.Read(bytes.data(), (UINT)bytes.size());
  bytes.resize(got);
  file.Seek((LONGLONG)pos, CFile::begin);
  return bytes;
}

}  // namespace

CVivIvazi::CVivIvazi() : m_pDB(nullptr) {}

CVivIvazi::~CVivIvazi() { delete m_pDB; }  // the connection closes, any failure ignored

BOOL CVivIvazi::Open(LPCSTR szFolder, LPCSTR szFileName) {
  delete m_pDB;
  m_pDB = new CppSQLite3Database();
  try {
    m_pDB->OpenIn(szFolder, szFileName);
  } catch (const CppSQLite3Exception&) {
    delete m_pDB;
    m_pDB = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CVivIvazi::Close() {
  if (!m_pDB) return FALSE;
  // m_pDB stays set, so later calls pass their null tests and reach the closed connection instead
  // of returning early.
  m_pDB->Close();
  return TRUE;
}

BOOL CVivIvazi::EnsureTable() {
  if (!m_pDB) return FALSE;
  if (!m_pDB->TableExists("tn_string_data")) m_pDB->Execute(kCreateTable);
  return TRUE;
}

int CVivIvazi::Exists(LPCSTR szKey) {
  if (!m_pDB) return 0;
  CppSQLite3Prepared stmt = m_pDB->Prepare("select count(*) from tn_string_data where id = ?;");
  // A null key is treated as the empty key here and in the other calls.
  stmt.Bind(1, szKey ? szKey : "");
  CppSQLite3Cursor q = stmt.Query();
  return q.AtEnd() ? 0 : q.ColumnInt(0, 0);
}

BOOL CVivIvazi::Load(LPCSTR szKey, CMemFile& file, CString& strErr) {
  if (!m_pDB) {
    strErr = "vivivazi err : database not exists";
    return FALSE;
  }
  if (!m_pDB->TableExists("tn_string_data")) {
    strErr = "vivivazi err : table not exists";
    return FALSE;
  }
  const char* key = szKey ? szKey : "";
  CppSQLite3SqlText sql;
  // Built for the failure message; %q doubles quotes, so it's reads as it''s.
  sql.Format("select FileContent from tn_string_data where trim(id) = '%q';", key);
  try {
    CppSQLite3Prepared stmt = m_pDB->Prepare("select FileContent from tn_string_data where trim(id) = ?;");
    stmt.Bind(1, key);
    CppSQLite3BlobCodec codec;
    bool found = false;
    // Several rows can match, because ids may repeat and may differ in the blanks around them.
    // Rows that decode to zero bytes are passed over, and one that cannot be decoded ends the
    // search through the handler below.
    for (CppSQLite3Cursor q = stmt.Query(); !q.AtEnd(); q.Next()) {
      codec.AssignEncoded(q.ColumnString(0, ""));
      if (codec.RawLength() != 0) {
        found = true;
        break;
      }
    }
    if (!found) {
      strErr = SqlFailText(sql);
      return FALSE;
    }
    // The caller's file is first touched here, after decoding has succeeded. Emptying it keeps the
    // tail of a longer old content from staying behind the new bytes.
    file.SetLength(0);
    file.Write(codec.RawData(), (UINT)codec.RawLength());
    file.SeekToBegin();
    return TRUE;
  } catch (const CppSQLite3Exception&) {
  } catch (CException* e) {  // a memory file that cannot grow
    e->Delete();
  }
  strErr = "vivivazi err : load fail";
  return FALSE;
}

BOOL CVivIvazi::Save(LPCSTR szKey, CMemFile& file, CString& strErr) {
  // Without a database object Exists gives 0, so the call goes to Insert, which fails and fills in
  // strErr.
  return Exists(szKey) >= 1 ? Update(szKey, file, strErr) : Insert(szKey, file, strErr);
}

BOOL CVivIvazi::Insert(LPCSTR szKey, CMemFile& file, CString& strErr) { return Write(false, szKey, file, strErr); }
BOOL CVivIvazi::Update(LPCSTR szKey, CMemFile& file, CString& strErr) { return Write(true, szKey, file, strErr); }

// Encoding comes before the database test, so even a failure without a database can show the
// content in its message.
BOOL CVivIvazi::Write(bool bUpdate, LPCSTR szKey, CMemFile& file, CString& strErr) {
  const char* key = szKey ? szKey : "";
  // Stays null when reading or encoding fails, and SQLite's %Q then writes NULL. The codec is
  // declared outside the try block because text points into it and is needed again for the
  // message.
  const char* text = nullptr;
  CppSQLite3BlobCodec codec;
  try {
    std::vector<BYTE> bytes = ReadAll(file);
    codec.AssignRaw(bytes.data(), (int)bytes.size());
    text = (const char*)codec.EncodedText();
    // Thrown to reach the same message code as a failing statement.
    if (!m_pDB) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
    // Numbered parameters let both statements share the binds below: ?1 is the content and ?2 the
    // key, whatever their order in the SQL.
    CppSQLite3Prepared stmt = m_pDB->Prepare(bUpdate ? "update tn_string_data set FileContent = ?1 where id = ?2;"
                                                     : "insert into tn_string_data(id, FileContent) values(?2, ?1);");
    stmt.Bind(1, text);
    stmt.Bind(2, key);
    stmt.Execute();
    return TRUE;
  } catch (const CppSQLite3Exception&) {
  } catch (CException* e) {
    e->Delete();
  }
  // The message shows the statement as it reads with the values written in.
  CppSQLite3SqlText sql;
  if (bUpdate) sql.Format("update tn_string_data set FileContent = %Q where id = '%q';", text, key);
  else sql.Format("insert into tn_string_data(id, FileContent) values('%q', %Q);", key, text);
  strErr = SqlFailText(sql);
  return FALSE;
}

// The id must match exactly, unlike in Load. Deleting a key that has no row still gives TRUE, and
// without a database object strErr is left alone.
BOOL CVivIvazi::Delete(LPCSTR szKey, CString& strErr) {
  if (!m_pDB) return FALSE;
  const char* key = szKey ? szKey : "";
  CppSQLite3SqlText sql;
  sql.Format("delete from tn_string_data where id = '%q';", key);
  try {
    CppSQLite3Prepared stmt = m_pDB->Prepare("delete from tn_string_data where id = ?;");
    stmt.Bind(1, key);
    stmt.Execute();
    return TRUE;
  } catch (const CppSQLite3Exception&) {
  }
  strErr = SqlFailText(sql);
  return FALSE;
}
