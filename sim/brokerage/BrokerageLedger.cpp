#include "sim/brokerage/BrokerageLedger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sim {

namespace {

const char* const kSchema = R"SQL(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE accounts(aid TEXT PRIMARY KEY, name TEXT, cash INTEGER, bank_account TEXT,
  credit_limit INTEGER, short_limit INTEGER);
CREATE TABLE stocks(stock TEXT PRIMARY KEY, name TEXT, ref REAL, lot INTEGER);
CREATE TABLE orders(oid INTEGER PRIMARY KEY, order_no TEXT, aid TEXT, tdate TEXT, tt TEXT, ot TEXT, bs TEXT,
  stock TEXT, price_type TEXT, price TEXT, cond TEXT, qoriginal INTEGER, qcancel INTEGER DEFAULT 0,
  qmatched INTEGER DEFAULT 0, state INTEGER, create_time TEXT, update_time TEXT, confirm_time TEXT, source TEXT,
  cid TEXT, pay_type TEXT, promote_broker TEXT, ioid INTEGER, pre_order INTEGER DEFAULT 0);
CREATE TABLE events(id INTEGER PRIMARY KEY, oid INTEGER, action INTEGER, create_time TEXT, qcancel INTEGER,
  qcurrent INTEGER, price TEXT, qmatched INTEGER, omid INTEGER, match_time TEXT);
CREATE TABLE fills(omid INTEGER PRIMARY KEY, oid INTEGER, aid TEXT, tdate TEXT, stock TEXT, bs TEXT, tt TEXT,
  ot TEXT, price REAL, qty INTEGER, match_time TEXT, fee INTEGER, tax INTEGER);
CREATE TABLE holdings(aid TEXT, stock TEXT, grp INTEGER, yqty INTEGER, qty INTEGER, cost REAL,
  PRIMARY KEY(aid, stock, grp));
CREATE TABLE realized(id INTEGER PRIMARY KEY, omid INTEGER, aid TEXT, tdate TEXT, stock TEXT, order_no TEXT,
  tt TEXT, ot TEXT, bs TEXT, qty INTEGER, price REAL, fee INTEGER, tax INTEGER, bcost INTEGER, scost INTEGER);
CREATE TABLE bank(id INTEGER PRIMARY KEY, aid TEXT, tdate TEXT, create_time TEXT, withdraw INTEGER,
  deposit INTEGER, note TEXT, amount INTEGER, remark TEXT);
CREATE TABLE cond_orders(ioid INTEGER PRIMARY KEY, aid TEXT, date TEXT, from_date TEXT, end_date TEXT, tt TEXT,
  ot TEXT, bs TEXT, stock TEXT, price_type TEXT, price TEXT, cond TEXT, qty INTEGER, pay_type TEXT, ttime TEXT,
  reach_type TEXT, compare_price TEXT, compare_qty TEXT, tqty TEXT, tsec TEXT, exch TEXT, state INTEGER,
  create_time TEXT, update_time TEXT, oid INTEGER);
CREATE TABLE cond_events(id INTEGER PRIMARY KEY, ioid INTEGER, action INTEGER, create_time TEXT);
CREATE TABLE uw_issues(stock TEXT PRIMARY KEY, name TEXT, type TEXT, price REAL, qty INTEGER, last_date TEXT);
CREATE TABLE uw_orders(oid INTEGER PRIMARY KEY, aid TEXT, stock TEXT, tdate TEXT, qty INTEGER, status INTEGER,
  cancel_qty INTEGER DEFAULT 0);
CREATE TABLE corrections(id INTEGER PRIMARY KEY, omid INTEGER, create_date TEXT, org_qty INTEGER, org_amt INTEGER,
  qty INTEGER, amt INTEGER);
)SQL";

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

bool IsWhole(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return text.size() < 12;
}

std::string Text(long long v) { return std::to_string(v); }

bool IsSide(const std::string& bs) {
  return bs == "B" || bs == "S" || bs == "MB" || bs == "MS" || bs == "OB" || bs == "OS";
}

bool IsSell(const std::string& bs) { return !bs.empty() && bs.back() == 'S'; }

// A letter and four digits, as the exchange's order numbers: A0001 .. A9999, B0000 .. Z9999 in a day.
const BrokerageLedgerDb::OrderNumbers kStockOrderNumbers{"orders", 'A', 4, true};

}  // namespace

BrokerageLedger::BrokerageLedger(const std::string& file) : BrokerageLedgerDb(file, kSchema, "orders") {
  // Books kept before the list of warning stocks simply list none.
  Run("CREATE TABLE IF NOT EXISTS caveats(stock TEXT PRIMARY KEY, tdate TEXT, interval INTEGER, count INTEGER, "
      "kind TEXT, close REAL, days INTEGER, lots INTEGER, from_date TEXT, to_date TEXT, reason TEXT, "
      "category INTEGER DEFAULT 1, grp TEXT DEFAULT '')",
      {});
  // A list kept before it had categories and groups gains them.
  LedgerRows columns;
  Run("SELECT name FROM pragma_table_info('caveats') WHERE name = 'grp'", {}, &columns);
  if (columns.empty()) {
    Run("ALTER TABLE caveats ADD COLUMN category INTEGER DEFAULT 1", {});
    Run("ALTER TABLE caveats ADD COLUMN grp TEXT DEFAULT ''", {});
  }
  // Books kept before pre-orders took every order within the trading hours.
  LedgerRows preOrder;
  Run("SELECT name FROM pragma_table_info('orders') WHERE name = 'pre_order'", {}, &preOrder);
  if (preOrder.empty()) Run("ALTER TABLE orders ADD COLUMN pre_order INTEGER DEFAULT 0", {});
  KeepOrderNumbersPerDay(kStockOrderNumbers);
  // Books kept before day trading knew no rules: every stock by the exchange's default.
  Run("CREATE TABLE IF NOT EXISTS stock_rules(stock TEXT PRIMARY KEY, day_trade INTEGER DEFAULT 1, "
      "emerging INTEGER DEFAULT 0)",
      {});
  Run("CREATE TABLE IF NOT EXISTS account_rules(aid TEXT PRIMARY KEY, day_trade INTEGER DEFAULT 0)", {});
  // Books kept before securities lending lent and borrowed nothing.
  Run("CREATE TABLE IF NOT EXISTS lending(id INTEGER PRIMARY KEY, aid TEXT, tdate TEXT, stock TEXT, bs TEXT, ot TEXT, "
      "qty INTEGER, price REAL, fee INTEGER)",
      {});
  // Books kept before the exchange refused orders hold no refusal.
  Run("CREATE TABLE IF NOT EXISTS order_refusals(oid INTEGER PRIMARY KEY, code TEXT, message TEXT)", {});
  // An order's events and fills, and a day's orders and fills, are found without a scan of the
  // books: an order page reads them for every order of the day.
  for (const char* index : {"CREATE INDEX IF NOT EXISTS events_of_order ON events(oid)",
                            "CREATE INDEX IF NOT EXISTS fills_of_order ON fills(oid)",
                            "CREATE INDEX IF NOT EXISTS fills_of_day ON fills(tdate)",
                            "CREATE INDEX IF NOT EXISTS orders_of_day ON orders(tdate)"})
    Run(index, {});
  WatchWrites([this](char op, const char* table, long long rowid) {
    const std::string_view name(table);
    if (name == "orders") {
      DropKeptOrder(rowid);
    } else if (name == "events" || name == "fills") {
      if (name == "fills") keptFills_.erase(rowid);
      if (op == 'd') dropKept_ = true;  // its order cannot be looked up any more
      else (name == "fills" ? touchedFills_ : touchedEvents_).push_back(rowid);
    } else if (name == "stocks") {
      dropKept_ = true;
    }
  });
}

// ---- Kept answer rows ---------------------------------------------------------------------------

namespace {

std::string IdList(const std::vector<long long>& ids) {
  std::string out = "[";
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
  return out + "]";
}

}  // namespace

void BrokerageLedger::Read(const std::function<void()>& body) {
  Transaction tx(*this);
  Roll();
  body();
}

void BrokerageLedger::DropKeptOrder(long long oid) {
  keptOrders_.erase(oid);
  auto fills = fillsOfOrder_.find(oid);
  if (fills == fillsOfOrder_.end()) return;
  for (long long omid : fills->second) keptFills_.erase(omid);
  fillsOfOrder_.erase(fills);
}

void BrokerageLedger::SettleKept() {
  Transaction tx(*this);
  // A long run of writes without a read: cheaper to make every row again than to look them up.
  constexpr size_t kMostTouched = 100000;
  if (OthersWrote() || touchedEvents_.size() + touchedFills_.size() > kMostTouched) dropKept_ = true;
  if (dropKept_) {
    keptOrders_.clear();
    keptFills_.clear();
    fillsOfOrder_.clear();
    touchedEvents_.clear();
    touchedFills_.clear();
    dropKept_ = false;
    return;
  }
  auto dropOrdersOf = [this](const char* sql, std::vector<long long>& ids) {
    if (ids.empty()) return;
    LedgerRows rows;
    Run(sql, {IdList(ids)}, &rows);
    ids.clear();
    for (const LedgerRow& row : rows) DropKeptOrder(std::atoll(row.at("oid").c_str()));
  };
  dropOrdersOf("SELECT DISTINCT oid FROM events WHERE id IN (SELECT value FROM json_each(?1))", touchedEvents_);
  dropOrdersOf("SELECT DISTINCT oid FROM fills WHERE omid IN (SELECT value FROM json_each(?1))", touchedFills_);
}

std::vector<std::string> BrokerageLedger::KeptOrderRows(const std::vector<long long>& oids) {
  Transaction tx(*this);
  SettleKept();
  std::vector<std::string> out(oids.size());
  for (size_t i = 0; i < oids.size(); ++i)
    if (auto kept = keptOrders_.find(oids[i]); kept != keptOrders_.end()) out[i] = kept->second;
  return out;
}

void BrokerageLedger::KeepOrderRow(long long oid, std::string text) {
  Transaction tx(*this);
  keptOrders_[oid] = std::move(text);
}

std::vector<std::string> BrokerageLedger::KeptFillRows(const std::vector<long long>& omids) {
  Transaction tx(*this);
  SettleKept();
  std::vector<std::string> out(omids.size());
  for (size_t i = 0; i < omids.size(); ++i)
    if (auto kept = keptFills_.find(omids[i]); kept != keptFills_.end()) out[i] = kept->second;
  return out;
}

void BrokerageLedger::KeepFillRow(long long omid, long long oid, std::string text) {
  Transaction tx(*this);
  if (keptFills_.insert_or_assign(omid, std::move(text)).second) fillsOfOrder_[oid].push_back(omid);
}

// ---- Time ---------------------------------------------------------------------------------------

std::string BrokerageLedger::NowTime() {
  // The stamp's time of day: milliseconds count up within one second of the clock, so that every
  // event of the books has its own time and the order of events is the order of their times.
  return NowStamp().substr(9);
}

std::string BrokerageLedger::Today() {
  Transaction tx(*this);
  Roll();
  return day_;
}

void BrokerageLedger::Roll() {
  std::string today = BrokerageLedgerDb::Today();
  if (today == day_) return;
  LedgerRows rows;
  Run("SELECT value FROM meta WHERE key='day'", {}, &rows);
  std::string stored = rows.empty() ? std::string() : rows[0]["value"];
  if (!stored.empty() && stored != today) Run("UPDATE holdings SET yqty = qty", {});
  // A connection that finds the day already rolled writes nothing (another one's kept rows stay).
  if (stored != today) Run("INSERT OR REPLACE INTO meta(key, value) VALUES('day', ?1)", {today});
  day_ = today;
  dropKept_ = true;
}

// ---- Set-up -------------------------------------------------------------------------------------

void BrokerageLedger::EnsureAccount(const std::string& aid) {
  if (aid.empty()) return;  // the books hold no account without an id
  Run("INSERT OR IGNORE INTO accounts(aid, name, cash, bank_account, credit_limit, short_limit) "
      "VALUES(?1, '', 1000000, '', 500000, 300000)",
      {aid});
}

void BrokerageLedger::AddAccount(const std::string& aid, const std::string& nameUtf8, long long cash,
                                 const std::string& bankAccount) {
  Transaction tx(*this);
  Roll();
  EnsureAccount(aid);
  Run("UPDATE accounts SET name=?2, cash=?3, bank_account=?4 WHERE aid=?1", {aid, nameUtf8, Text(cash), bankAccount});
  Run("INSERT INTO bank(aid, tdate, create_time, withdraw, deposit, note, amount, remark) "
      "VALUES(?1, ?2, ?3, 0, ?4, 'Deposit', ?4, '')",
      {aid, day_, day_ + " " + NowTime(), Text(cash)});
}

void BrokerageLedger::AddStock(const std::string& id, const std::string& nameUtf8, double refPrice, int lotSize) {
  AddStocks({LedgerStock{id, nameUtf8, refPrice, lotSize}});
}

void BrokerageLedger::AddStocks(const std::vector<LedgerStock>& stocks) {
  Transaction tx(*this);
  for (const LedgerStock& s : stocks)
    Run("INSERT OR REPLACE INTO stocks(stock, name, ref, lot) VALUES(?1, ?2, ?3, ?4)",
        {s.id, s.nameUtf8, LedgerMoney(s.refPrice), Text(s.lotSize > 0 ? s.lotSize : 1000)});
}

void BrokerageLedger::SetHolding(const std::string& aid, const std::string& stock, int group, long long shares,
                                 double avgCost) {
  Transaction tx(*this);
  Roll();
  EnsureAccount(aid);
  Run("INSERT OR REPLACE INTO holdings(aid, stock, grp, yqty, qty, cost) VALUES(?1, ?2, ?3, ?4, ?4, ?5)",
      {aid, stock, Text(group), Text(shares), LedgerMoney(avgCost * static_cast<double>(shares))});
}

void BrokerageLedger::AddCaveat(const LedgerCaveat& c) {
  Transaction tx(*this);
  Run("INSERT OR REPLACE INTO caveats(stock, tdate, interval, count, kind, close, days, lots, from_date, to_date, "
      "reason, category, grp) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
      {c.stock, c.date, Text(c.interval), Text(c.count), c.kind, LedgerMoney(c.close), Text(c.days), Text(c.lots),
       c.from, c.to, c.reason, Text(c.category), c.group.empty() ? c.kind : c.group});
}

void BrokerageLedger::SetStockDayTrade(const std::string& stock, int right) {
  Transaction tx(*this);
  Run("INSERT OR IGNORE INTO stock_rules(stock) VALUES(?1)", {stock});
  Run("UPDATE stock_rules SET day_trade=?2 WHERE stock=?1", {stock, Text(right < 0 || right > 2 ? 0 : right)});
}

void BrokerageLedger::SetEmergingStock(const std::string& stock, bool emerging) {
  Transaction tx(*this);
  Run("INSERT OR IGNORE INTO stock_rules(stock) VALUES(?1)", {stock});
  Run("UPDATE stock_rules SET emerging=?2 WHERE stock=?1", {stock, emerging ? "1" : "0"});
}

void BrokerageLedger::SetAccountDayTrade(const std::string& aid, bool allowed) {
  Transaction tx(*this);
  Run("INSERT OR REPLACE INTO account_rules(aid, day_trade) VALUES(?1, ?2)", {aid, allowed ? "1" : "0"});
}

int BrokerageLedger::DayTradeRight(const std::string& aid, const std::string& stock) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT COALESCE((SELECT day_trade FROM account_rules WHERE aid=?1), 0) AS account, "
      "COALESCE((SELECT day_trade FROM stock_rules WHERE stock=?2), 1) AS stock, "
      "COALESCE((SELECT emerging FROM stock_rules WHERE stock=?2), 0) AS emerging, "
      "EXISTS(SELECT 1 FROM caveats WHERE stock=?2 AND category=2 AND tdate<=?3 AND (to_date='' OR to_date>=?3)) AS measured",
      {aid, stock, day_}, &rows);
  if (rows.empty() || rows[0]["account"] == "0" || rows[0]["emerging"] != "0" || rows[0]["measured"] != "0") return 0;
  return std::atoi(rows[0]["stock"].c_str());
}

void BrokerageLedger::AddUnderwritingIssue(const std::string& stock, const std::string& nameUtf8, double price,
                                           long long lots, const std::string& lastDate) {
  Transaction tx(*this);
  Run("INSERT OR REPLACE INTO uw_issues(stock, name, type, price, qty, last_date) VALUES(?1, ?2, '1', ?3, ?4, ?5)",
      {stock, nameUtf8, LedgerMoney(price), Text(lots), lastDate});
}

LedgerResult BrokerageLedger::AddLending(const std::string& aid, const std::string& tdate, const std::string& stock,
                                         const std::string& bs, const std::string& ot, long long shares, double price,
                                         long long fee) {
  Transaction tx(*this);
  LedgerResult r;
  if ((bs != "B" && bs != "S") || shares <= 0 || !(price > 0) || fee < 0 || tdate.size() != 8) {
    r.code = "E150";
    r.message = "借券資料錯誤";
    return r;
  }
  Run("INSERT INTO lending(aid, tdate, stock, bs, ot, qty, price, fee) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      {aid, tdate, stock, bs, ot, Text(shares), LedgerMoney(price), Text(fee)});
  r.id = LastId();
  return r;
}

int BrokerageLedger::LotSize(const std::string& stock) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT lot FROM stocks WHERE stock=?1", {stock}, &rows);
  return rows.empty() ? 1000 : std::atoi(rows[0]["lot"].c_str());
}

long long BrokerageLedger::SharesOf(const std::string& quantity, const std::string& tt, const std::string& stock) {
  long long n = std::atoll(quantity.c_str());
  int kind = std::atoi(tt.c_str());
  return kind == 0 || kind == 2 ? n * LotSize(stock) : n;
}

int BrokerageLedger::GroupOfOT(const std::string& ot) {
  if (ot == "0" || ot.empty()) return 0;
  if (ot == "3") return 1;
  if (ot == "4") return 2;
  return 3;
}

long long BrokerageLedger::FeeOf(double amount) {
  long long fee = static_cast<long long>(std::floor(amount * 0.001425));
  return fee < 20 ? 20 : fee;
}

long long BrokerageLedger::TaxOf(const std::string& stock, double amount, bool sell, bool dayTrade) {
  if (!sell) return 0;
  // Exchange-traded funds (codes 00...) pay 0.1%; a stock 0.3%, half of it on a day-trade sale.
  const bool fund = stock.size() >= 4 && stock[0] == '0' && stock[1] == '0';
  const double rate = fund ? 0.001 : dayTrade ? 0.0015 : 0.003;
  return static_cast<long long>(std::floor(amount * rate));
}

long long BrokerageLedger::Position(const std::string& aid, const std::string& stock, int group) {
  LedgerRows rows = Query("SELECT qty FROM holdings WHERE aid=?1 AND stock=?2 AND grp=?3", {aid, stock, Text(group)});
  return rows.empty() ? 0 : std::atoll(rows[0]["qty"].c_str());
}

long long BrokerageLedger::Cash(const std::string& aid) {
  LedgerRows rows = Query("SELECT cash FROM accounts WHERE aid=?1", {aid});
  return rows.empty() ? 0 : std::atoll(rows[0]["cash"].c_str());
}

// ---- Orders -------------------------------------------------------------------------------------

bool BrokerageLedger::Event(long long oid, int action, long long qcancel, long long qcurrent, const std::string& price,
                            long long qmatched, long long omid, const std::string& matchTime, const std::string& time) {
  return Run("INSERT INTO events(oid, action, create_time, qcancel, qcurrent, price, qmatched, omid, match_time) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
      {Text(oid), Text(action), time, Text(qcancel), Text(qcurrent), price, Text(qmatched), omid ? Text(omid) : "",
       matchTime});
}

LedgerResult BrokerageLedger::PlaceOrder(const LedgerOrderRequest& request) {
  Transaction tx(*this);
  Roll();
  return PlaceLocked(request, false);
}

LedgerResult BrokerageLedger::PlaceLocked(const LedgerOrderRequest& request, bool inShares) {
  if (request.aid.empty()) return Refuse("E100", "未指定帳號");
  LedgerRows stock;
  Run("SELECT stock FROM stocks WHERE stock=?1", {request.stock}, &stock);
  if (stock.empty()) return Refuse("E101", "無此股票代號");
  if (!IsSide(request.bs)) return Refuse("E102", "買賣別錯誤");
  if (!IsWhole(request.quantity) || std::atoll(request.quantity.c_str()) <= 0) return Refuse("E103", "委託數量錯誤");
  if (!IsNumber(request.price) && request.priceType != "M") return Refuse("E104", "委託價格錯誤");
  EnsureAccount(request.aid);
  long long shares =
      inShares ? std::atoll(request.quantity.c_str()) : SharesOf(request.quantity, request.tt, request.stock);
  int group = GroupOfOT(request.ot);
  if (IsSell(request.bs) && group != 2) {
    // What the account can still sell: its holding less the sells already working.
    LedgerRows rows;
    Run("SELECT (SELECT COALESCE(SUM(qty), 0) FROM holdings WHERE aid=?1 AND stock=?2 AND grp=?3) - "
        "(SELECT COALESCE(SUM(qoriginal - qcancel - qmatched), 0) FROM orders WHERE aid=?1 AND stock=?2 "
        "AND state < 50 AND bs LIKE '%S' AND ot=?4) AS free",
        {request.aid, request.stock, Text(group), request.ot}, &rows);
    // A cash sale beyond the holding is a day trade sold first, for what the account may sell
    // first; it is bought back within the day.
    const bool sellFirst = group == 0 && DayTradeRight(request.aid, request.stock) == 1;
    if (!sellFirst && (rows.empty() || std::atoll(rows[0]["free"].c_str()) < shares))
      return Refuse("E105", "庫存不足");
  }
  std::string time = day_ + " " + NowTime();
  // An order the books could not keep whole (with its number of the day) is refused, never
  // answered as placed.
  if (!Run("INSERT INTO orders(aid, tdate, tt, ot, bs, stock, price_type, price, cond, qoriginal, state, create_time, "
           "update_time, confirm_time, source, cid, pay_type, promote_broker, pre_order) "
           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 30, ?11, ?11, ?12, ?13, ?14, ?15, ?16, ?17)",
           {request.aid, day_, request.tt, request.ot, request.bs, request.stock, request.priceType, request.price,
            request.cond, Text(shares), time, time.substr(9), request.source, request.cid, request.payType,
            request.promoteBroker, OutsideTradingHours(time) ? "1" : "0"}))
    return Refuse("E107", "委託未能記錄，請稍後再試");
  long long oid = LastId();
  if (!NumberOrder(kStockOrderNumbers, oid, day_, nullptr)) return Refuse("E107", "委託未能記錄，請稍後再試");
  if (!Event(oid, 0, 0, shares, request.price, 0, 0, "", time)) return Refuse("E107", "委託未能記錄，請稍後再試");
  LedgerResult r;
  r.id = oid;
  return r;
}

LedgerResult BrokerageLedger::ChangeOrder(const std::string& aid, const std::string& orderNo, const std::string& oid,
                                          int kind, const std::string& quantity, const std::string& price,
                                          const std::string& priceType, const std::string& cond) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  // Numbers are the day's: one that several days' orders hold names the order given by id, else
  // the day's, else the latest.
  Run("SELECT oid, tt, stock, qoriginal, qcancel, qmatched, state FROM orders WHERE aid=?1 AND "
      "((?2 <> '' AND order_no=?2) OR (?2 = '' AND ?3 <> '' AND oid=?3)) "
      "ORDER BY CAST(oid AS TEXT) = ?3 DESC, tdate = ?4 DESC, oid DESC LIMIT 1",
      {aid, orderNo, oid, day_}, &rows);
  if (rows.empty()) return Refuse("E201", "查無此委託");
  LedgerRow& o = rows[0];
  long long id = std::atoll(o["oid"].c_str());
  long long original = std::atoll(o["qoriginal"].c_str()), cancelled = std::atoll(o["qcancel"].c_str());
  long long matched = std::atoll(o["qmatched"].c_str());
  long long left = original - cancelled - matched;
  if (std::atoi(o["state"].c_str()) >= 50 || left <= 0) return Refuse("E202", "委託已全部成交或已刪單");
  std::string time = day_ + " " + NowTime();
  LedgerResult r;
  r.id = id;
  if (kind == 2) {
    if (!IsNumber(price)) return Refuse("E104", "委託價格錯誤");
    Run("UPDATE orders SET price=?2, price_type=CASE WHEN ?3 <> '' THEN ?3 ELSE price_type END, "
        "cond=CASE WHEN ?4 <> '' THEN ?4 ELSE cond END, update_time=?5 WHERE oid=?1",
        {Text(id), price, priceType, cond, time});
    Event(id, 5, 0, original - cancelled, price, matched, 0, "", time);
    return r;
  }
  long long cut = left;
  if (kind == 1) {
    if (!IsWhole(quantity)) return Refuse("E103", "委託數量錯誤");
    cut = SharesOf(quantity, o["tt"], o["stock"]);
    if (cut <= 0 || cut > left) return Refuse("E103", "委託數量錯誤");
  } else if (kind != 0) {
    return Refuse("E203", "改單類別錯誤");
  }
  cancelled += cut;
  int state = cancelled + matched == original ? 90 : std::atoi(o["state"].c_str());
  Run("UPDATE orders SET qcancel=?2, state=?3, update_time=?4 WHERE oid=?1",
      {Text(id), Text(cancelled), Text(state), time});
  Event(id, kind == 0 ? 4 : 3, cut, original - cancelled, "", matched, 0, "", time);
  return r;
}

LedgerResult BrokerageLedger::Fill(const std::string& orderNo, long long shares, double price) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT oid, aid, tt, ot, bs, stock, qoriginal, qcancel, qmatched, state FROM orders WHERE order_no=?1 "
      "ORDER BY tdate = ?2 DESC, oid DESC LIMIT 1",
      {orderNo, day_}, &rows);
  if (rows.empty()) return Refuse("E201", "查無此委託");
  LedgerRow& o = rows[0];
  long long id = std::atoll(o["oid"].c_str());
  long long original = std::atoll(o["qoriginal"].c_str()), cancelled = std::atoll(o["qcancel"].c_str());
  long long matched = std::atoll(o["qmatched"].c_str());
  if (std::atoi(o["state"].c_str()) >= 50) return Refuse("E202", "委託已全部成交或已刪單");
  if (shares <= 0 || shares > original - cancelled - matched) return Refuse("E103", "委託數量錯誤");
  std::string time = day_ + " " + NowTime();
  std::string matchTime = time.substr(9);
  double amount = price * static_cast<double>(shares);
  bool sell = IsSell(o["bs"]);
  // A cash sale beyond what is left of the day-start lots sells the day's buys (or sells first):
  // a day trade, for an account that may trade so.
  bool dayTrade = false;
  if (sell && GroupOfOT(o["ot"]) == 0) {
    LedgerRows d;
    Run("SELECT COALESCE((SELECT yqty FROM holdings WHERE aid=?1 AND stock=?2 AND grp=0), 0) - "
        "(SELECT COALESCE(SUM(f.qty), 0) FROM fills f WHERE f.aid=?1 AND f.stock=?2 AND f.tdate=?3 "
        "AND f.bs LIKE '%S' AND (f.ot='0' OR f.ot='')) AS left",
        {o["aid"], o["stock"], day_}, &d);
    dayTrade = (d.empty() || std::atoll(d[0]["left"].c_str()) < shares) && DayTradeRight(o["aid"], o["stock"]) != 0;
  }
  long long fee = FeeOf(amount), tax = TaxOf(o["stock"], amount, sell, dayTrade);
  Run("INSERT INTO fills(oid, aid, tdate, stock, bs, tt, ot, price, qty, match_time, fee, tax) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      {Text(id), o["aid"], day_, o["stock"], o["bs"], o["tt"], o["ot"], LedgerMoney(price), Text(shares), matchTime,
       Text(fee), Text(tax)});
  long long omid = LastId();
  matched += shares;
  int state = matched + cancelled == original ? 50 : 40;
  Run("UPDATE orders SET qmatched=?2, state=?3, update_time=?4 WHERE oid=?1",
      {Text(id), Text(matched), Text(state), time});
  Event(id, 1, 0, original - cancelled, LedgerMoney(price), matched, omid, matchTime, time);

  // The holding and the money.
  int group = GroupOfOT(o["ot"]);
  Run("INSERT OR IGNORE INTO holdings(aid, stock, grp, yqty, qty, cost) VALUES(?1, ?2, ?3, 0, 0, 0)",
      {o["aid"], o["stock"], Text(group)});
  LedgerRows h;
  Run("SELECT qty, cost FROM holdings WHERE aid=?1 AND stock=?2 AND grp=?3", {o["aid"], o["stock"], Text(group)}, &h);
  long long qty = std::atoll(h[0]["qty"].c_str());
  double cost = std::atof(h[0]["cost"].c_str());
  // A short position grows with sells; every other grows with buys.
  bool grows = group == 2 ? sell : !sell;
  if (grows) {
    // A buy-back of a day trade sold first covers the sale; only what it buys beyond adds cost.
    const long long covered = group != 2 && qty < 0 ? std::min(shares, -qty) : 0;
    qty += shares;
    cost += (amount + static_cast<double>(fee)) * static_cast<double>(shares - covered) / static_cast<double>(shares);
  } else {
    double average = qty > 0 ? cost / static_cast<double>(qty) : price;
    double bcost = average * static_cast<double>(shares);
    if (sell) {
      long long scost = std::llround(amount) - fee - tax;
      Run("INSERT INTO realized(omid, aid, tdate, stock, order_no, tt, ot, bs, qty, price, fee, tax, bcost, scost) "
          "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
          {Text(omid), o["aid"], day_, o["stock"], orderNo, o["tt"], o["ot"], o["bs"], Text(shares), LedgerMoney(price),
           Text(fee), Text(tax), Text(std::llround(bcost)), Text(scost)});
    }
    qty -= shares;
    cost = qty > 0 ? cost - bcost : 0;
  }
  Run("UPDATE holdings SET qty=?4, cost=?5 WHERE aid=?1 AND stock=?2 AND grp=?3",
      {o["aid"], o["stock"], Text(group), Text(qty), LedgerMoney(cost)});
  long long net = sell ? std::llround(amount) - fee - tax : -(std::llround(amount) + fee);
  Run("UPDATE accounts SET cash = cash + ?2 WHERE aid=?1", {o["aid"], Text(net)});
  LedgerRows c;
  Run("SELECT cash FROM accounts WHERE aid=?1", {o["aid"]}, &c);
  Run("INSERT INTO bank(aid, tdate, create_time, withdraw, deposit, note, amount, remark) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      {o["aid"], day_, time.substr(0, 15), Text(net < 0 ? -net : 0), Text(net > 0 ? net : 0),
       (sell ? "Sell " : "Buy ") + o["stock"], c[0]["cash"], orderNo});
  LedgerResult r;
  r.id = omid;
  return r;
}

LedgerResult BrokerageLedger::RefuseOrder(const std::string& orderNo, const std::string& code,
                                          const std::string& message) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT oid, qoriginal, qmatched, state FROM orders WHERE order_no=?1 ORDER BY tdate = ?2 DESC, oid DESC LIMIT 1",
      {orderNo, day_}, &rows);
  if (rows.empty()) return Refuse("E201", "查無此委託");
  if (std::atoi(rows[0]["state"].c_str()) >= 50) return Refuse("E202", "委託已全部成交或已刪單");
  const long long id = std::atoll(rows[0]["oid"].c_str());
  const long long left = std::atoll(rows[0]["qoriginal"].c_str()) - std::atoll(rows[0]["qmatched"].c_str());
  const std::string time = day_ + " " + NowTime();
  Run("UPDATE orders SET qcancel=?2, state=91, update_time=?3 WHERE oid=?1", {Text(id), Text(left), time});
  Run("INSERT OR REPLACE INTO order_refusals(oid, code, message) VALUES(?1, ?2, ?3)", {Text(id), code, message});
  LedgerResult r;
  r.id = id;
  return r;
}

LedgerResult BrokerageLedger::CorrectFill(long long omid, long long shares, double price) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT qty, price FROM fills WHERE omid=?1", {Text(omid)}, &rows);
  if (rows.empty()) return Refuse("E201", "查無此成交");
  long long orgQty = std::atoll(rows[0]["qty"].c_str());
  double orgPrice = std::atof(rows[0]["price"].c_str());
  Run("INSERT INTO corrections(omid, create_date, org_qty, org_amt, qty, amt) VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
      {Text(omid), day_, Text(orgQty), Text(std::llround(orgPrice * static_cast<double>(orgQty))), Text(shares),
       Text(std::llround(price * static_cast<double>(shares)))});
  Run("UPDATE fills SET qty=?2, price=?3 WHERE omid=?1", {Text(omid), Text(shares), LedgerMoney(price)});
  LedgerResult r;
  r.id = omid;
  return r;
}

// ---- Conditional orders -------------------------------------------------------------------------

LedgerResult BrokerageLedger::SetCondOrder(const LedgerCondRequest& request) {
  Transaction tx(*this);
  Roll();
  if (request.aid.empty()) return Refuse("E100", "未指定帳號");
  LedgerRows stock;
  Run("SELECT stock FROM stocks WHERE stock=?1", {request.stock}, &stock);
  if (stock.empty()) return Refuse("E101", "無此股票代號");
  if (!IsSide(request.bs)) return Refuse("E102", "買賣別錯誤");
  if (!IsWhole(request.quantity) || std::atoll(request.quantity.c_str()) <= 0) return Refuse("E103", "委託數量錯誤");
  EnsureAccount(request.aid);
  std::string time = day_ + " " + NowTime();
  Run("INSERT INTO cond_orders(aid, date, from_date, end_date, tt, ot, bs, stock, price_type, price, cond, qty, "
      "pay_type, ttime, reach_type, compare_price, compare_qty, tqty, tsec, exch, state, create_time, update_time) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, 10, ?21, ?21)",
      {request.aid,
       day_,
       request.fromDate,
       request.endDate,
       request.tt,
       request.ot,
       request.bs,
       request.stock,
       request.priceType,
       request.price,
       request.cond,
       Text(SharesOf(request.quantity, request.tt, request.stock)),
       request.payType,
       request.tTime,
       request.reachType,
       request.comparePrice,
       request.compareQty,
       request.tQty,
       request.tSec,
       request.exch,
       time});
  LedgerResult r;
  r.id = LastId();
  Run("INSERT INTO cond_events(ioid, action, create_time) VALUES(?1, 0, ?2)", {Text(r.id), time});
  return r;
}

LedgerResult BrokerageLedger::ExecuteCondOrder(const std::string& aid, const std::string& ioid) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT * FROM cond_orders WHERE aid=?1 AND ioid=?2", {aid, ioid}, &rows);
  if (rows.empty()) return Refuse("E301", "查無此條件單");
  LedgerRow& c = rows[0];
  if (c["state"] != "10") return Refuse("E302", "條件單已觸發或已刪除");
  LedgerOrderRequest order;
  order.aid = aid;
  order.tt = c["tt"];
  order.ot = c["ot"];
  order.bs = c["bs"];
  order.stock = c["stock"];
  order.priceType = c["price_type"];
  order.price = c["price"];
  order.cond = c["cond"];
  order.payType = c["pay_type"];
  order.source = "I";
  order.quantity = c["qty"];  // the conditional order keeps shares
  LedgerResult placed = PlaceLocked(order, true);
  if (!placed.ok()) return placed;
  Run("UPDATE orders SET ioid=?2 WHERE oid=?1", {Text(placed.id), ioid});
  std::string time = day_ + " " + NowTime();
  Run("UPDATE cond_orders SET state=60, update_time=?2, oid=?3 WHERE ioid=?1", {ioid, time, Text(placed.id)});
  Run("INSERT INTO cond_events(ioid, action, create_time) VALUES(?1, 10, ?2)", {ioid, time});
  LedgerResult r;
  r.id = std::atoll(ioid.c_str());
  return r;
}

LedgerResult BrokerageLedger::CancelCondOrder(const std::string& aid, const std::string& ioid) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT state FROM cond_orders WHERE aid=?1 AND ioid=?2", {aid, ioid}, &rows);
  if (rows.empty()) return Refuse("E301", "查無此條件單");
  if (rows[0]["state"] != "10") return Refuse("E302", "條件單已觸發或已刪除");
  std::string time = day_ + " " + NowTime();
  Run("UPDATE cond_orders SET state=90, update_time=?2 WHERE ioid=?1", {ioid, time});
  Run("INSERT INTO cond_events(ioid, action, create_time) VALUES(?1, 20, ?2)", {ioid, time});
  LedgerResult r;
  r.id = std::atoll(ioid.c_str());
  return r;
}

// ---- Underwriting -------------------------------------------------------------------------------

LedgerResult BrokerageLedger::OrderUnderwriting(const std::string& aid, const std::string& stock,
                                                const std::string& lots) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT last_date FROM uw_issues WHERE stock=?1", {stock}, &rows);
  if (rows.empty()) return Refuse("E401", "查無此申購標的");
  if (rows[0]["last_date"] < day_) return Refuse("E402", "申購已截止");
  if (!IsWhole(lots) || std::atoll(lots.c_str()) <= 0) return Refuse("E103", "委託數量錯誤");
  LedgerRows open;
  Run("SELECT oid FROM uw_orders WHERE aid=?1 AND stock=?2 AND status=0", {aid, stock}, &open);
  if (!open.empty()) return Refuse("E403", "已申購此標的");
  EnsureAccount(aid);
  Run("INSERT INTO uw_orders(aid, stock, tdate, qty, status) VALUES(?1, ?2, ?3, ?4, 0)", {aid, stock, day_, lots});
  LedgerResult r;
  r.id = LastId();
  return r;
}

LedgerResult BrokerageLedger::CancelUnderwriting(const std::string& aid, const std::string& oid) {
  Transaction tx(*this);
  Roll();
  LedgerRows rows;
  Run("SELECT qty, status FROM uw_orders WHERE aid=?1 AND oid=?2", {aid, oid}, &rows);
  if (rows.empty()) return Refuse("E404", "查無此申購");
  if (rows[0]["status"] != "0") return Refuse("E405", "此申購已取消");
  Run("UPDATE uw_orders SET status=1, cancel_qty=qty WHERE oid=?1", {oid});
  LedgerResult r;
  r.id = std::atoll(oid.c_str());
  return r;
}

}  // namespace sim
