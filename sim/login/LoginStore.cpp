/*
 * Keeps login users, their attributes and server groups in one SQLite database, and checks
 * passwords against salted PBKDF2 hashes. SQL with values goes through a small scoped wrapper that
 * takes a prepared statement from a cache shared by all threads and hands it back at scope end,
 * while plain commands such as BEGIN go through Exec. Open has to succeed before the other calls
 * can do anything; without a database they return false, nothing or an empty result. Users and
 * groups are replaced whole inside a transaction, so a failed write leaves the earlier rows in
 * place. Close finalizes the cached statements before it closes the connection.
 */
#include "sim/login/LoginStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "sim/login/Pbkdf2.h"

namespace sim {

namespace {

// Runs at each Open: IF NOT EXISTS leaves the tables and rows of an existing file alone, so a
// column added here does not reach a table that is already there. Several INSERTs below name no
// columns and depend on the column order given here.
const char* const kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS users(name TEXT PRIMARY KEY, hash TEXT NOT NULL, locked INTEGER, expired INTEGER,
  grp TEXT, config TEXT);
CREATE TABLE IF NOT EXISTS items(name TEXT, kind INTEGER, key TEXT, value TEXT, PRIMARY KEY(name, kind, key));
CREATE TABLE IF NOT EXISTS extras(name TEXT, ename TEXT, value TEXT, PRIMARY KEY(name, ename));
CREATE TABLE IF NOT EXISTS info(name TEXT, kind INTEGER, key TEXT, value TEXT, PRIMARY KEY(name, kind, key));
CREATE TABLE IF NOT EXISTS auths(seq INTEGER PRIMARY KEY, name TEXT, kind INTEGER, id TEXT, sd TEXT, ed TEXT,
  valid INTEGER, sub TEXT, et TEXT, re TEXT, us TEXT);
CREATE TABLE IF NOT EXISTS groups(id TEXT PRIMARY KEY, name TEXT);
CREATE TABLE IF NOT EXISTS hosts(gid TEXT, idx INTEGER, text TEXT, PRIMARY KEY(gid, idx));
)SQL";

}  // namespace

// A prepared statement of the store with bound text and integer values, handed back to the
// store's cache on scope exit.
class LoginStoreStatement {
 public:
  // Keeps the pointer to the SQL text, not a copy, because the same text is the cache key on
  // return; the text must outlive the object, as string literals do.
  LoginStoreStatement(const LoginStore& store, const char* sql)
      : store_(store), sql_(sql), s_(store.TakeStatement(sql)) {}
  ~LoginStoreStatement() { store_.GiveStatement(sql_, s_); }
  // A copy would hand the same statement back twice, and two later users would then step and bind
  // one statement.
  LoginStoreStatement(const LoginStoreStatement&) = delete;
  LoginStoreStatement& operator=(const LoginStoreStatement&) = delete;
  // Parameters count from 1, while the result columns of Text and Int count from 0.
  // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string may be bound.
  LoginStoreStatement& Bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  LoginStoreStatement& Bind(int i, long long v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  // False means no further row, but also an error or a statement that could not be prepared.
  bool Row() { return s_ && sqlite3_step(s_) == SQLITE_ROW; }
  // For statements that return no rows: true once the statement has run to its end.
  bool Done() { return s_ && sqlite3_step(s_) == SQLITE_DONE; }
  std::string Text(int c) const {
    // The text is fetched before its length, since sqlite3_column_bytes then reports the size of
    // that UTF-8 form. A NULL column reads as an empty string.
    const unsigned char* t = sqlite3_column_text(s_, c);
    return t ? std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(s_, c)) : std::string();
  }
  long long Int(int c) const { return sqlite3_column_int64(s_, c); }

 private:
  const LoginStore& store_;
  const char* sql_;
  // Null when there is no database or the SQL did not prepare; Row and Done then return false and
  // GiveStatement ignores it.
  sqlite3_stmt* s_ = nullptr;
};

using Stmt = LoginStoreStatement;

// Takes the statement out of the cache, so two users of one text at the same time, nested or on
// different threads, never share one. The lock covers only the cache; preparing a new statement
// happens outside it.
sqlite3_stmt* LoginStore::TakeStatement(const char* sql) const {
  {
    std::lock_guard<std::mutex> lock(statementsMu_);
    auto it = statements_.find(sql);
    if (it != statements_.end() && !it->second.empty()) {
      sqlite3_stmt* s = it->second.back();
      it->second.pop_back();
      return s;
    }
  }
  sqlite3_stmt* s = nullptr;
  if (db_ && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    s = nullptr;
  }
  return s;
}

// Until it is pushed back the statement belongs to this caller alone, so it is reset before the
// lock is taken.
void LoginStore::GiveStatement(const char* sql, sqlite3_stmt* s) const {
  if (!s) return;
  // Reset and unbound: no value of this use (a stored hash, a name) stays with the statement.
  sqlite3_reset(s);
  // sqlite3_reset alone keeps the bound values, hence the separate call.
  sqlite3_clear_bindings(s);
  std::lock_guard<std::mutex> lock(statementsMu_);
  std::vector<sqlite3_stmt*>& kept = statements_[sql];
  // More than a few alive at once is a burst of threads: the rest are not kept.
  if (kept.size() >= 4) {
    // With four of this text already kept, a fifth is finalized here.
    sqlite3_finalize(s);
    return;
  }
  kept.push_back(s);
}

LoginStore::~LoginStore() { Close(); }

// An empty file name opens a private in-memory database, which starts without rows each time.
bool LoginStore::Open(const std::string& file) {
  Close();
  if (sqlite3_open(file.empty() ? ":memory:" : file.c_str(), &db_) != SQLITE_OK) {
    // sqlite3_open can leave a handle behind even when it fails, and that handle has to be closed
    // too.
    Close();
    return false;
  }
  // Waits up to two seconds for a lock held by another connection before a statement fails as
  // busy.
  sqlite3_busy_timeout(db_, 2000);
  return Exec(kSchema);
}

// Statements go first because sqlite3_close refuses a connection that still has unfinalized ones.
// A statement in use is not in the cache, so no wrapper object may be alive here. Calling it again
// does nothing.
void LoginStore::Close() {
  {
    std::lock_guard<std::mutex> lock(statementsMu_);
    for (auto& [sql, kept] : statements_)
      for (sqlite3_stmt* s : kept) sqlite3_finalize(s);
    statements_.clear();
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool LoginStore::Exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Derives 32 bytes and returns them as text, or an empty string when the derivation fails; callers
// must treat empty as failure and not as a hash.
std::string LoginStore::Hash(const std::string& password, const std::string& salt, int iterations) const {
  unsigned char out[32];
  if (!sim::Pbkdf2HmacSha256(password.data(), password.size(), salt.data(), salt.size(), iterations, out, sizeof out))
    return std::string();
  return HexText(out, sizeof out);
}

// Draws a new salt each time, so the same password set twice is stored differently. Without random
// bytes or a hash, nothing is written.
bool LoginStore::SetPassword(const std::string& name, const std::string& password) {
  unsigned char salt[16];
  if (!db_ || RAND_bytes(salt, sizeof salt) != 1) return false;
  std::string saltHex = HexText(salt, sizeof salt);
  // The salt goes in as its text form, not as the raw bytes, so CheckPassword can pass on the
  // stored text unchanged.
  std::string hash = Hash(password, saltHex, iterations_);
  if (hash.empty()) return false;
  // The iteration count is stored with the hash, so changing iterations_ later leaves older
  // passwords checkable.
  std::string stored = "pbkdf2-sha256$" + std::to_string(iterations_) + "$" + saltHex + "$" + hash;
  Stmt s(*this, "UPDATE users SET hash=?1 WHERE name=?2");
  // An UPDATE that matches no row still finishes normally; only the change count tells an unknown
  // name from a success.
  return s.Bind(1, stored).Bind(2, name).Done() && sqlite3_changes(db_) == 1;
}

std::string LoginStore::StoredHash(const std::string& name) const {
  Stmt s(*this, "SELECT hash FROM users WHERE name=?1");
  return s.Bind(1, name).Row() ? s.Text(0) : std::string();
}

bool LoginStore::CheckPassword(const std::string& name, const std::string& password) const {
  std::string stored = StoredHash(name);
  // pbkdf2-sha256$iterations$salt$hash
  size_t a = stored.find('$'), b = stored.find('$', a + 1), c = stored.find('$', b + 1);
  // With pbkdf2-sha256$1000$salt$hash, a is 13 and b is 18, so the count is the four characters
  // from 14. With a single '$', b is npos and the search for c starts over at 0 and finds a again,
  // which is why b needs its own test.
  if (stored.compare(0, a, "pbkdf2-sha256") != 0 || b == std::string::npos || c == std::string::npos) return false;
  int iterations = std::atoi(stored.substr(a + 1, b - a - 1).c_str());
  // atoi gives 0 for text that is no number, which is refused here. The upper bound keeps a
  // damaged row from tying up the check, as the work grows with the count.
  if (iterations <= 0 || iterations > 10000000) return false;
  std::string want = stored.substr(c + 1);
  std::string got = Hash(password, stored.substr(b + 1, c - b - 1), iterations);
  // CRYPTO_memcmp takes the same time wherever the texts differ, but needs equal lengths, so the
  // sizes are compared first. The empty test keeps a failed derivation from matching a row whose
  // hash part is empty.
  return !got.empty() && got.size() == want.size() && CRYPTO_memcmp(got.data(), want.data(), got.size()) == 0;
}

// Replaces the user completely: attributes missing from u are gone afterwards, and the password is
// always set anew. After the first failure ok stays false, the remaining steps are skipped and the
// transaction is rolled back.
bool LoginStore::PutUser(const LoginUser& u, const std::string& password) {
  if (!db_ || u.name.empty()) return false;
  Exec("BEGIN");
  bool ok = true;
  for (const char* sql : {"DELETE FROM users WHERE name=?1", "DELETE FROM items WHERE name=?1",
                          "DELETE FROM extras WHERE name=?1", "DELETE FROM info WHERE name=?1",
                          "DELETE FROM auths WHERE name=?1"}) {
    Stmt s(*this, sql);
    ok = ok && s.Bind(1, u.name).Done();
  }
  {
    // The hash column is NOT NULL, so the row starts with a placeholder that SetPassword
    // overwrites before the commit.
    Stmt s(*this, "INSERT INTO users(name, hash, locked, expired, grp, config) VALUES(?1, '', ?2, ?3, ?4, ?5)");
    ok = ok && s.Bind(1, u.name).Bind(2, u.locked ? 1 : 0).Bind(3, u.expired ? 1 : 0).Bind(4, u.group)
                   .Bind(5, u.configXml).Done();
  }
  for (const auto& [k, v] : u.items) {
    Stmt s(*this, "INSERT INTO items VALUES(?1, ?2, ?3, ?4)");
    ok = ok && s.Bind(1, u.name).Bind(2, k.first).Bind(3, k.second).Bind(4, v).Done();
  }
  for (const auto& [k, v] : u.extras) {
    Stmt s(*this, "INSERT INTO extras VALUES(?1, ?2, ?3)");
    ok = ok && s.Bind(1, u.name).Bind(2, k).Bind(3, v).Done();
  }
  for (const auto& [k, v] : u.userInfo) {
    Stmt s(*this, "INSERT INTO info VALUES(?1, ?2, ?3, ?4)");
    ok = ok && s.Bind(1, u.name).Bind(2, k.first).Bind(3, k.second).Bind(4, v).Done();
  }
  for (const LoginAuth& a : u.auths) {
    // seq is left out, so SQLite numbers the rows as they are inserted and GetUser can return them
    // in the order of the vector.
    Stmt s(*this, "INSERT INTO auths(name, kind, id, sd, ed, valid, sub, et, re, us) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    ok = ok && s.Bind(1, u.name).Bind(2, a.kind).Bind(3, a.id).Bind(4, a.startDate).Bind(5, a.endDate)
                   .Bind(6, a.valid ? 1 : 0).Bind(7, a.substitute).Bind(8, a.exchTitle).Bind(9, a.realExch)
                   .Bind(10, a.usRtSign).Done();
  }
  // Has to follow the insert into users, because it updates that row; it opens no transaction of
  // its own and so belongs to this one.
  ok = ok && SetPassword(u.name, password);
  Exec(ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

bool LoginStore::SetLocked(const std::string& name, bool locked) {
  Stmt s(*this, "UPDATE users SET locked=?1 WHERE name=?2");
  // SQLite counts a matched row even if the value stays the same, so locking a locked user still
  // returns true.
  return s.Bind(1, locked ? 1 : 0).Bind(2, name).Done() && sqlite3_changes(db_) == 1;
}

bool LoginStore::SetExpired(const std::string& name, bool expired) {
  Stmt s(*this, "UPDATE users SET expired=?1 WHERE name=?2");
  return s.Bind(1, expired ? 1 : 0).Bind(2, name).Done() && sqlite3_changes(db_) == 1;
}

bool LoginStore::SetUserGroup(const std::string& name, const std::string& group) {
  Stmt s(*this, "UPDATE users SET grp=?1 WHERE name=?2");
  return s.Bind(1, group).Bind(2, name).Done() && sqlite3_changes(db_) == 1;
}

// The row in users decides whether the user exists; the other tables only add to it and may hold
// nothing for the name.
std::optional<LoginUser> LoginStore::GetUser(const std::string& name) const {
  if (!db_) return std::nullopt;
  LoginUser u;
  {
    Stmt s(*this, "SELECT locked, expired, grp, config FROM users WHERE name=?1");
    if (!s.Bind(1, name).Row()) return std::nullopt;
    u.name = name;
    u.locked = s.Int(0) != 0;
    u.expired = s.Int(1) != 0;
    u.group = s.Text(2);
    u.configXml = s.Text(3);
  }
  {
    Stmt s(*this, "SELECT kind, key, value FROM items WHERE name=?1");
    s.Bind(1, name);
    while (s.Row()) u.items[{static_cast<int>(s.Int(0)), s.Text(1)}] = s.Text(2);
  }
  {
    Stmt s(*this, "SELECT ename, value FROM extras WHERE name=?1");
    s.Bind(1, name);
    while (s.Row()) u.extras[s.Text(0)] = s.Text(1);
  }
  {
    Stmt s(*this, "SELECT kind, key, value FROM info WHERE name=?1");
    s.Bind(1, name);
    while (s.Row()) u.userInfo[{static_cast<int>(s.Int(0)), s.Text(1)}] = s.Text(2);
  }
  {
    Stmt s(*this, "SELECT kind, id, sd, ed, valid, sub, et, re, us FROM auths WHERE name=?1 ORDER BY seq");
    s.Bind(1, name);
    while (s.Row())
      u.auths.push_back({static_cast<int>(s.Int(0)), s.Text(1), s.Text(2), s.Text(3), s.Int(4) != 0, s.Text(5),
                         s.Text(6), s.Text(7), s.Text(8)});
  }
  return u;
}

bool LoginStore::PutGroup(const LoginGroup& g) {
  if (!db_ || g.id.empty()) return false;
  Exec("BEGIN");
  bool ok = true;
  {
    Stmt s(*this, "INSERT OR REPLACE INTO groups VALUES(?1, ?2)");
    ok = s.Bind(1, g.id).Bind(2, g.name).Done();
  }
  {
    // Without this, a shorter list would leave old rows behind: three texts written over ten would
    // keep the old ones at 3 to 9.
    Stmt s(*this, "DELETE FROM hosts WHERE gid=?1");
    ok = ok && s.Bind(1, g.id).Done();
  }
  // Texts beyond kHostTexts are dropped without an error.
  for (size_t i = 0; i < g.hosts.size() && i < kHostTexts; ++i) {
    Stmt s(*this, "INSERT INTO hosts VALUES(?1, ?2, ?3)");
    ok = ok && s.Bind(1, g.id).Bind(2, static_cast<long long>(i)).Bind(3, g.hosts[i]).Done();
  }
  Exec(ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

std::optional<LoginGroup> LoginStore::GetGroup(const std::string& id) const {
  if (!db_) return std::nullopt;
  LoginGroup g;
  {
    Stmt s(*this, "SELECT name FROM groups WHERE id=?1");
    if (!s.Bind(1, id).Row()) return std::nullopt;
    g.id = id;
    g.name = s.Text(0);
  }
  // The list always has kHostTexts entries, blank where no row exists, so callers can index a
  // fixed position even if the group was stored with fewer.
  g.hosts.assign(kHostTexts, std::string());
  Stmt s(*this, "SELECT idx, text FROM hosts WHERE gid=?1");
  s.Bind(1, id);
  while (s.Row()) {
    long long i = s.Int(0);
    // A row whose index lies outside the list is skipped instead of writing past its end.
    if (i >= 0 && i < kHostTexts) g.hosts[static_cast<size_t>(i)] = s.Text(1);
  }
  return g;
}

std::vector<LoginGroup> LoginStore::Groups() const {
  // The ids are read completely first, so the statement is back in the cache before GetGroup runs
  // its own queries. A group deleted in between is left out.
  std::vector<std::string> ids;
  {
    Stmt s(*this, "SELECT id FROM groups ORDER BY id");
    while (s.Row()) ids.push_back(s.Text(0));
  }
  std::vector<LoginGroup> out;
  for (const std::string& id : ids)
    if (auto g = GetGroup(id)) out.push_back(*g);
  return out;
}

bool LoginStore::SeedDemo(const std::string& configXml, const std::string& password) {
  // An existing demo user is kept as it is, including a changed password; configXml and password
  // are then ignored. The user is written last, so a run that failed earlier is repeated in full
  // by the next call.
  if (GetUser("demo")) return true;
  // Both groups point at this machine and differ in name, pull path and port: A gets /rtpull/A and
  // 9301, B gets /rtpull/B and 9302.
  for (const char* id : {"A", "B"}) {
    LoginGroup g;
    g.id = id;
    g.name = std::string("Group ") + id;
    g.hosts.assign(kHostTexts, std::string());
    std::string h = "127.0.0.1";
    g.hosts[0] = h;                                   // HTML server
    g.hosts[1] = h;                                   // DB server
    g.hosts[2] = h;                                   // RT server
    g.hosts[3] = "http://" + h + "/rtpull/" + id;     // RT pull server
    g.hosts[4] = id[0] == 'A' ? "9301" : "9302";      // RT port
    g.hosts[7] = h;                                   // strategy-store host
    g.hosts[13] = h;
    g.hosts[14] = h;
    g.hosts[20] = h;
    if (!PutGroup(g)) return false;
  }
  LoginUser u;
  u.name = "demo";
  u.group = "A";
  // The exchange rights are every exchange the simulated market serves, by its ids (TSE 1,
  // OTC 2, TAIFEX 3, the emerging board 4, Hong Kong 7, Shanghai 8, Shenzhen 9, China 10); the pull frequencies pair
  // with them one by one. Item 28 of Shanghai and Shenzhen is their rank mark (68, 69).
  u.items = {{{0, ""}, "1,2,3,4,7,8,9,10"},     {{1, ""}, "CNA,MNI"},
             {{2, ""}, "TRADE,CHART,NEWS"}, {{3, ""}, "20261219080000"},
             {{4, ""}, "demo-quote-key"},   {{6, ""}, "1,2"},
             {{7, ""}, "1"},                {{8, ""}, "7"},
             {{9, ""}, "TW-demo"},          {{10, ""}, "5,5,5,5,10,5,5,10"},
             {{14, ""}, "0"},               {{18, ""}, "0"},
             {{19, ""}, "8"},               {{20, ""}, "0"},
             {{21, ""}, "0"},               {{22, ""}, "1"},
             {{27, ""}, "30"},              {{28, "1"}, "TSE"},
             {{28, "2"}, "OTC"},            {{28, "3"}, "TAIFEX"}, {{28, "4"}, "EMG"},
             {{28, "7"}, "HKEX"},           {{28, "10"}, "SSE"},
             {{28, "8"}, "68"},             {{28, "9"}, "69"},
             {{31, ""}, "0"},               {{64, ""}, "127.0.0.1"},
             {{47, ""}, "A;B"},             {{48, ""}, "Group A;Group B"}};
  u.extras = {{"RTVer", "3"},          {"MsgWebUrl", "http://127.0.0.1/msg"},
              {"DataSet", "TW"},       {"FullMenuKey", "FULL"},
              {"SalesMenu", "SALES"},  {"Features", "Chart;Trade;Alert"},
              {"HtmlKey", "TW;US;CN"}, {"HalpInitString", "demo"}};
  // Keys are pairs of a kind and a text, so kind 24 can hold several named entries while other
  // kinds use a blank text.
  u.userInfo = {{{24, "FeeRate"}, "<FeeRate>0.001425</FeeRate>"}, {{24, "TaxRate"}, "<TaxRate>0.003</TaxRate>"},
                {{0, ""}, "1,2,3,4,7,8,9,10"},       {{1, ""}, "CNA,MNI"},       {{4, ""}, "demo-quote-key"},
                {{6, ""}, "1,2"},         {{9, ""}, "TW-demo"},       {{12, ""}, "20261219080000"},
                {{13, ""}, "20261219"},   {{16, ""}, "demo"},         {{18, ""}, "0"},
                {{23, ""}, "http://127.0.0.1/help"},  {{23, "MIRATHOLM"}, "ohttp://127.0.0.1/help"},
                {{24, "NetRule"}, "<NetRule>1</NetRule>"},
                {{24, "FeeRate"}, "<FeeRate>0.001425</FeeRate>"},
                {{24, "TaxRate"}, "<TaxRate>0.003</TaxRate>"},
                {{24, "ShowFutureFin"}, "<ShowFutureFin>1</ShowFutureFin>"},
                {{24, "Source"}, "<Source>SIM</Source>"}};
  // The values follow the field order kind, id, start date, end date, valid, substitute, exchange
  // title, real exchange and sign. MNI is the one entry marked not valid.
  u.auths = {{0, "1", "20260101", "20271231", true, "", "TSE", "1", "RT"},
             {0, "2", "20260101", "20271231", true, "", "OTC", "2", "RT"},
             {0, "3", "20260101", "20271231", true, "", "TAIFEX", "3", "RT"},
             {0, "4", "20260101", "20271231", true, "", "EMG", "4", "RT"},
             {0, "7", "20260101", "20271231", true, "", "HKEX", "7", "RT"},
             {0, "10", "20260101", "20271231", true, "", "SSE", "10", "RT"},
             {1, "CNA", "20260101", "20271231", true, "", "CNA", "", ""},
             {1, "MNI", "20260101", "20271231", false, "", "MNI", "", ""},
             {2, "TRADE", "20260101", "20271231", true, "", "", "", ""},
             {2, "CHART", "20260101", "20271231", true, "", "", "", ""}};
  u.configXml = configXml;
  return PutUser(u, password);
}

}  // namespace sim
