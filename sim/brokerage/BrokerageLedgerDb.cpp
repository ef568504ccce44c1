/*
 * Opens one SQLite connection and runs the books' statements, transactions, order numbering,
 * change notices and time stamps over it. Work goes through a Transaction, which holds the
 * recursive lock and turns nested calls into one commit or one rollback; Refuse only marks that
 * transaction, and its outermost end acts on the mark. NumberOrder keeps a count per book and day,
 * and KeepOrderNumbersPerDay brings existing tables to that scheme. NowStamp issues stamps that
 * continue from the latest one stored. After a failed open db_ stays null, and the code here tests
 * it before using the connection.
 */
#include "sim/brokerage/BrokerageLedgerDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "sim/clock/SimCalendar.h"
#include "sim/clock/SimWallClock.h"

namespace sim {

// Splits the market time into date and seconds of day, then has mktime read them as local time.
// With date 20240305 and 34200 seconds the fields are year 124, month 2, day 5 and 09:30:00. The
// -1 for daylight saving lets the C library decide whether it applies on that date.
long long LedgerSecondsOfMarketMs(int64_t marketMs) {
  int32_t date = 0, seconds = 0;
  SimDateTimeOfMs(marketMs, &date, &seconds);
  struct tm tm {};
  tm.tm_year = date / 10000 - 1900;
  tm.tm_mon = date / 100 % 100 - 1;
  tm.tm_mday = date % 100;
  tm.tm_hour = seconds / 3600;
  tm.tm_min = seconds / 60 % 60;
  tm.tm_sec = seconds % 60;
  tm.tm_isdst = -1;
  return static_cast<long long>(mktime(&tm));
}

BrokerageLedgerDb::BrokerageLedgerDb(const std::string& file, const char* schema, const char* probeTable) : file_(file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    std::fprintf(stderr, "brokerage ledger: %s: %s\n", file.c_str(), db_ ? sqlite3_errmsg(db_) : "cannot be opened");
    // SQLite usually hands back a handle even when the open fails, so it is closed here; closing a
    // null one does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Books cut short, overwritten or not books at all are looked over before anything reads or
  // writes them: they would answer every account as empty, or fail each write.
  if (file != ":memory:") {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    const int code = sqlite3_errcode(db_);
    // Only a verdict other than "ok" or SQLite's corrupt and not-a-database codes count as damage.
    // Another failure of the check, such as a file locked by another process, leaves the books
    // open.
    if ((rc == SQLITE_ROW && verdict != "ok") || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB ||
        code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
      damage_ = rc == SQLITE_ROW ? verdict : sqlite3_errmsg(db_);
      std::fprintf(stderr, "brokerage ledger: %s is damaged: %s\n", file.c_str(), damage_.c_str());
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
  }
  // Another process may hold the same file.
  sqlite3_busy_timeout(db_, 5000);
  // A write-ahead log synced at its checkpoints: a commit no longer waits on the disk (the books'
  // seeding at the first start was hundreds of syncs on the program's start), and the books stay
  // whole whatever ends the process; only the last moments before a power loss may go.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  // The schema runs only when the probe table is absent, so an existing file keeps its tables and
  // rows. If the schema fails, the connection is closed and IsOpen answers false.
  LedgerRows rows;
  Run("SELECT name FROM sqlite_master WHERE name=?1", {probeTable}, &rows);
  char* error = nullptr;
  if (rows.empty() && sqlite3_exec(db_, schema, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "brokerage ledger: %s\n", error ? error : "schema");
    sqlite3_free(error);
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

BrokerageLedgerDb::~BrokerageLedgerDb() {
  if (db_) sqlite3_close(db_);
}

// Prepares, binds by position (binds[0] is ?1) and steps a single statement to its end. It takes
// no lock itself, so callers hold it already, usually through a Transaction. False means no
// database, a bad statement or a failed step; rows read before a failed step stay in out.
bool BrokerageLedgerDb::Run(const std::string& sql, const std::vector<std::string>& binds, LedgerRows* out) {
  if (!db_) return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "brokerage ledger: %s in %s\n", sqlite3_errmsg(db_), sql.c_str());
    return false;
  }
  for (size_t i = 0; i < binds.size(); ++i)
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), binds[i].c_str(), static_cast<int>(binds[i].size()),
                      SQLITE_TRANSIENT);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (!out) continue;
    LedgerRow row;
    int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
      const unsigned char* v = sqlite3_column_text(stmt, c);
      // Rows are keyed by column name, so a computed column needs an alias to be read back, as in
      // "AS at" below. NULL and an empty text both arrive as "".
      row[sqlite3_column_name(stmt, c)] = v ? reinterpret_cast<const char*>(v) : "";
    }
    out->push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    std::fprintf(stderr, "brokerage ledger: %s in %s\n", sqlite3_errmsg(db_), sql.c_str());
    return false;
  }
  return true;
}

// The rowid belongs to the connection, not to a call: read it in the same transaction as the
// insert, or another thread's insert may have replaced it.
long long BrokerageLedgerDb::LastId() { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

// The lock is taken in the initialiser list, before txDepth_ is touched. Only the outermost level
// begins a transaction, since SQLite does not nest BEGIN. IMMEDIATE claims the write lock at once,
// so waiting for another process happens here and not halfway through a call's writes.
BrokerageLedgerDb::Transaction::Transaction(BrokerageLedgerDb& db) : db_(db), guard_(db.lock_) {
  if (db_.txDepth_++ == 0) {
    db_.txRefused_ = false;
    if (db_.db_) sqlite3_exec(db_.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
}

// Inner levels only count down; the outermost one commits, or rolls everything back if any level
// refused. guard_ is released after this body, so the commit and OnRollback both run under the
// lock.
BrokerageLedgerDb::Transaction::~Transaction() {
  if (--db_.txDepth_ > 0 || !db_.db_) return;
  sqlite3_exec(db_.db_, db_.txRefused_ ? "ROLLBACK" : "COMMIT", nullptr, nullptr, nullptr);
  if (db_.txRefused_) db_.OnRollback();
}

// Writes nothing and undoes nothing at once: it sets the flag the outermost Transaction reads when
// it ends. A refusal inside a nested call therefore takes back the outer call's writes too. The
// flag is cleared when the next outermost transaction starts.
LedgerResult BrokerageLedgerDb::Refuse(const char* code, const char* message) {
  txRefused_ = true;
  LedgerResult r;
  r.code = code;
  r.message = message;
  return r;
}

namespace {

// The highest count a day can reach. With letter 'A' and 4 digits it is 9999, or 10000 * 26 - 1 =
// 259999 when the letters count on to 'Z'. The minus one is there because count 0 is never given
// out.
long long Capacity(const BrokerageLedgerDb::OrderNumbers& n) {
  long long per = 1;
  for (int i = 0; i < n.digits; ++i) per *= 10;
  return n.lettersCount ? per * ('Z' - n.letter + 1) - 1 : per - 1;
}

// Expects a count from 1 to Capacity. With 'A', 4 digits and counting letters, 42 gives "A0042"
// and 10000 gives "B0000".
std::string NumberText(const BrokerageLedgerDb::OrderNumbers& n, long long count) {
  long long per = 1;
  for (int i = 0; i < n.digits; ++i) per *= 10;
  const char letter = static_cast<char>(n.letter + (n.lettersCount ? count / per : 0));
  char text[32];
  std::snprintf(text, sizeof text, "%c%0*lld", letter, n.digits, count % per);
  return text;
}

// The day's count a number stands for; 0 for a text that is none of these books' numbers.
long long CountOfNumber(const BrokerageLedgerDb::OrderNumbers& n, const std::string& text) {
  if (text.size() != static_cast<size_t>(n.digits) + 1) return 0;
  const char letter = text[0];
  if (n.lettersCount ? (letter < n.letter || letter > 'Z') : letter != n.letter) return 0;
  long long value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  long long per = 1;
  for (int i = 0; i < n.digits; ++i) per *= 10;
  // The inverse of NumberText: "B0000" with 4 digits from 'A' is 1 * 10000 + 0 = 10000.
  return (letter - n.letter) * per + value;
}

}  // namespace

// Takes the day's next count, stores it and writes the number on the order. These are separate
// statements, so the caller needs a Transaction around them and must refuse on false; otherwise a
// count could be used up without an order carrying it.
bool BrokerageLedgerDb::NumberOrder(const OrderNumbers& numbers, long long oid, const std::string& tdate,
                                    std::string* number) {
  const std::string table = numbers.table;
  LedgerRows rows;
  if (!Run("SELECT last FROM order_counts WHERE book=?1 AND tdate=?2", {table, tdate}, &rows)) return false;
  long long last = 0;
  if (rows.empty()) {
    // A day first numbered here: after the numbers its orders already hold (books kept before
    // the count, or numbered by the count of all days).
    LedgerRows held;
    if (!Run("SELECT order_no FROM " + table + " WHERE tdate=?1 AND order_no IS NOT NULL", {tdate}, &held))
      return false;
    // Numbers in another format count as 0 and do not move the start. If the day holds "A0003" and
    // "A0007", the next one is 8.
    for (LedgerRow& h : held) last = std::max(last, CountOfNumber(numbers, h["order_no"]));
  } else {
    last = std::atoll(rows[0]["last"].c_str());
  }
  const long long next = last + 1;
  if (next > Capacity(numbers)) return false;
  const std::string text = NumberText(numbers, next);
  // The table name is joined into the text because SQLite cannot bind identifiers; it comes from
  // OrderNumbers, while the values are bound. The update must touch exactly one row, so an unknown
  // oid makes the numbering fail.
  if (!Run("INSERT INTO order_counts(book, tdate, last) VALUES(?1, ?2, ?3) "
           "ON CONFLICT(book, tdate) DO UPDATE SET last = excluded.last",
           {table, tdate, std::to_string(next)}) ||
      !Run("UPDATE " + table + " SET order_no=?2 WHERE oid=?1", {std::to_string(oid), text}) ||
      sqlite3_changes(db_) != 1)
    return false;
  if (number) *number = text;
  return true;
}

// Runs as one transaction, so the table is either fully converted or left as it was. It can run on
// every opening: the rebuild happens only while the stored CREATE text still holds the UNIQUE
// column, and only orders without a number get one.
bool BrokerageLedgerDb::KeepOrderNumbersPerDay(const OrderNumbers& numbers) {
  if (!db_) return false;
  const std::string table = numbers.table;
  Transaction tx(*this);
  bool ok = Run("CREATE TABLE IF NOT EXISTS order_counts(book TEXT, tdate TEXT, last INTEGER, "
                "PRIMARY KEY(book, tdate))",
                {});
  LedgerRows schema;
  ok = ok && Run("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1", {table}, &schema) && !schema.empty();
  const std::string unique = "order_no TEXT UNIQUE";
  const std::string sql = ok ? schema[0]["sql"] : std::string();
  const size_t at = sql.find(unique);
  if (ok && at != std::string::npos) {
    // SQLite drops a column's constraint only with its table: the rows go over to a table of the
    // same columns less it, which then takes the old one's name (its indexes are made again by
    // the books on top).
    std::string rebuilt = sql;
    rebuilt.replace(at, unique.size(), "order_no TEXT");
    const std::string head = "CREATE TABLE " + table;
    const std::string copy = table + "_by_day";
    // The rebuild edits the stored CREATE text, so it goes ahead only if that text starts with
    // exactly this head; with another spelling the table is left alone and the call fails.
    ok = rebuilt.compare(0, head.size(), head) == 0;
    if (ok) rebuilt.replace(0, head.size(), "CREATE TABLE " + copy);
    // SELECT * copies by position, which works because the copy has the same columns in the same
    // order. The old table is dropped only after its rows were copied.
    ok = ok && Run("DROP TABLE IF EXISTS " + copy, {}) && Run(rebuilt, {}) &&
         Run("INSERT INTO " + copy + " SELECT * FROM " + table, {}) && Run("DROP TABLE " + table, {}) &&
         Run("ALTER TABLE " + copy + " RENAME TO " + table, {});
  }
  ok = ok && Run("CREATE UNIQUE INDEX IF NOT EXISTS " + table + "_numbers_of_day ON " + table + "(tdate, order_no)", {});
  LedgerRows bare;
  // In oid order, so within a day the lower oid gets the lower number.
  ok = ok && Run("SELECT oid, tdate FROM " + table + " WHERE order_no IS NULL OR order_no = '' ORDER BY oid", {}, &bare);
  for (size_t i = 0; ok && i < bare.size(); ++i)
    ok = NumberOrder(numbers, std::atoll(bare[i]["oid"].c_str()), bare[i]["tdate"], nullptr);
  if (!ok) {
    std::fprintf(stderr, "brokerage ledger: %s: the order numbers of %s cannot be kept per day\n", file_.c_str(),
                 table.c_str());
    txRefused_ = true;
  }
  return ok;
}

// BeforeQuery may write, so it shares one transaction with the SELECT, which then sees its result.
// A failed statement is logged and gives the rows read so far, often none, so an empty answer does
// not prove there is no data.
LedgerRows BrokerageLedgerDb::Query(const std::string& sql, const std::vector<std::string>& binds) {
  Transaction tx(*this);
  BeforeQuery();
  LedgerRows rows;
  Run(sql, binds, &rows);
  return rows;
}

long long BrokerageLedgerDb::ChangeMark() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (!db_) return 0;
  // data_version moves only on other connections' commits; the changes count on our own writes.
  LedgerRows rows;
  Run("PRAGMA data_version", {}, &rows);
  const long long version = rows.empty() ? 0 : std::atoll(rows[0]["data_version"].c_str());
  // The other connections' version fills the upper half and the low 32 bits of our own change
  // count the lower: version 2 with 5 changes gives 2 * 4294967296 + 5 = 8589934597. Compare marks
  // only for being different.
  return (version << 32) + static_cast<long long>(sqlite3_total_changes64(db_) & 0xffffffff);
}

void BrokerageLedgerDb::OnCommit(std::function<void()> hook) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  commitHook_ = std::move(hook);
  InstallCommitHook();
}

int BrokerageLedgerDb::AddCommitListener(std::function<void()> listener) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  const int id = ++nextListener_;
  commitListeners_.emplace_back(id, std::move(listener));
  InstallCommitHook();
  return id;
}

void BrokerageLedgerDb::RemoveCommitListener(int id) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  for (auto it = commitListeners_.begin(); it != commitListeners_.end(); ++it)
    if (it->first == id) {
      commitListeners_.erase(it);
      break;
    }
  InstallCommitHook();
}

// A SQLite connection has room for one commit hook, so the single hook and the listeners share
// this one. It is removed when neither is left.
void BrokerageLedgerDb::InstallCommitHook() {
  if (!db_) return;
  if (!commitHook_ && commitListeners_.empty()) {
    sqlite3_commit_hook(db_, nullptr, nullptr);
    return;
  }
  sqlite3_commit_hook(
      db_,
      [](void* self) {
        auto* books = static_cast<BrokerageLedgerDb*>(self);
        if (books->commitHook_) books->commitHook_();
        // Listeners run in the order they were added, while this list is being walked, so a
        // listener must not add or remove one.
        for (const auto& listener : books->commitListeners_)
          if (listener.second) listener.second();
        return 0;  // let it commit
      },
      this);
}

// Replaces any earlier watcher. It reports rows of whichever table is written, order_counts
// included, so a watcher has to pick out its tables by name.
void BrokerageLedgerDb::WatchWrites(std::function<void(char op, const char* table, long long rowid)> watcher) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  writeWatcher_ = std::move(watcher);
  if (!db_) return;
  sqlite3_update_hook(
      db_,
      [](void* self, int op, const char*, const char* table, sqlite3_int64 rowid) {
        auto* books = static_cast<BrokerageLedgerDb*>(self);
        std::lock_guard<std::recursive_mutex> held(books->lock_);
        if (books->writeWatcher_)
          books->writeWatcher_(op == SQLITE_INSERT ? 'i' : op == SQLITE_DELETE ? 'd' : 'u', table, rowid);
      },
      this);
}

bool BrokerageLedgerDb::OthersWrote() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  LedgerRows rows;
  if (!db_ || !Run("PRAGMA data_version", {}, &rows) || rows.empty()) return false;
  const long long version = std::atoll(rows[0]["data_version"].c_str());
  // The first call only records the version and answers false. Each call also moves the baseline,
  // so a change is reported once and a second caller would miss it.
  const bool moved = othersVersion_ >= 0 && version != othersVersion_;
  othersVersion_ = version;
  return moved;
}

void BrokerageLedgerDb::SetClock(std::function<long long()> nowSeconds) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  clock_ = std::move(nowSeconds);
}

long long BrokerageLedgerDb::NowSeconds() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  return clock_ ? clock_() : LedgerSecondsOfMarketMs(SimWallNowMs());
}

std::string BrokerageLedgerDb::Today() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  time_t t = static_cast<time_t>(NowSeconds());
  struct tm tm;
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
  return buf;
}

void BrokerageLedgerDb::SetTradingHours(int openHhmm, int closeHhmm) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  openHhmm_ = openHhmm;
  closeHhmm_ = closeHhmm;
}

// The day is checked first, so a holiday counts as outside even when no hours are set. The opening
// minute is inside and the closing one outside: with hours 900 to 1330, "20240305 133000000" reads
// as 1330 and is outside. A stamp too short to hold hhmm is never outside.
bool BrokerageLedgerDb::OutsideTradingHours(const std::string& stamp) {
  std::lock_guard<std::recursive_mutex> g(lock_);
  if (stamp.size() < 13) return false;
  const int32_t date = std::atoi(stamp.substr(0, 8).c_str());
  if (SimIsValidDate(date) && !SimIsTradingDay(SimDaysFromDate(date))) return true;
  if (openHhmm_ < 0 || closeHhmm_ < 0) return false;
  const int hhmm = std::atoi(stamp.substr(9, 4).c_str());
  return hhmm < openHhmm_ || hhmm >= closeHhmm_;
}

std::string BrokerageLedgerDb::NowStamp() {
  std::lock_guard<std::recursive_mutex> g(lock_);
  // Read once, at the first stamp, so that stamps given after a restart continue from those in the
  // file.
  if (!heldRead_) {
    heldRead_ = true;
    ReadHeldStamp();
  }
  long long s = NowSeconds();
  // Within the day of the latest stamp, the clock reading earlier stays at that stamp's second.
  if (s < lastSecond_) {
    const time_t a = static_cast<time_t>(s), b = static_cast<time_t>(lastSecond_);
    struct tm ta, tb;
    localtime_r(&a, &ta);
    localtime_r(&b, &tb);
    // Only a clock reading earlier on the same day is held back. If the books hold "20240305
    // 100000004" and the clock says 09:30:00 that day, the next stamp is "20240305 100000005"; a
    // clock set to an earlier day is followed.
    if (ta.tm_year == tb.tm_year && ta.tm_yday == tb.tm_yday) s = lastSecond_;
  }
  if (s == lastSecond_) {
    lastMs_ = lastMs_ < 999 ? lastMs_ + 1 : 999;
  } else {
    lastSecond_ = s;
    lastMs_ = 0;
  }
  time_t t = static_cast<time_t>(s);
  struct tm tm;
  localtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d %02d%02d%02d%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, lastMs_);
  return buf;
}

void BrokerageLedgerDb::ReadHeldStamp() {
  // The stamped columns of every table: the orders', events' and fills' times of day and date.
  LedgerRows tables;
  if (!Run("SELECT name FROM sqlite_master WHERE type = 'table'", {}, &tables)) return;
  std::string latest;
  for (LedgerRow& t : tables) {
    const std::string& table = t["name"];
    // Table names are joined into the SQL below, so one with other characters is skipped; the
    // column is one of two fixed names by then.
    if (table.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789") != std::string::npos) continue;
    LedgerRows columns;
    Run("SELECT name FROM pragma_table_info(?1)", {table}, &columns);
    for (LedgerRow& c : columns) {
      const std::string& column = c["name"];
      if (column != "create_time" && column != "update_time") continue;
      LedgerRows max;
      // A stamp is "yyyymmdd hhmmssmmm"; other texts of such a column are no stamps.
      Run("SELECT MAX(" + column + ") AS at FROM " + table + " WHERE length(" + column + ") = 18 AND " + column +
              " GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9] [0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'",
          {}, &max);
      // Stamps have a fixed width with the largest unit first, so comparing them as texts compares
      // them as times.
      if (!max.empty() && max[0]["at"] > latest) latest = max[0]["at"];
    }
  }
  if (latest.empty()) return;
  struct tm tm {};
  tm.tm_year = std::atoi(latest.substr(0, 4).c_str()) - 1900;
  tm.tm_mon = std::atoi(latest.substr(4, 2).c_str()) - 1;
  tm.tm_mday = std::atoi(latest.substr(6, 2).c_str());
  tm.tm_hour = std::atoi(latest.substr(9, 2).c_str());
  tm.tm_min = std::atoi(latest.substr(11, 2).c_str());
  tm.tm_sec = std::atoi(latest.substr(13, 2).c_str());
  tm.tm_isdst = -1;
  // Turns the latest stamp back into the second and milliseconds that NowStamp counts on from.
  // With no stamp in the books both stay 0, and the clock alone decides.
  lastSecond_ = static_cast<long long>(mktime(&tm));
  lastMs_ = std::atoi(latest.substr(15, 3).c_str());
}

}  // namespace sim
