/*
 * Keeps the foreign-market books in SQLite tables and enforces their rules inside each call. An
 * order enters through PlaceOrder, which checks it against the stock's lot, the buying power from
 * Money and the shares still free. ChangeOrder and Fill then move its qcancel and qmatched counts
 * until its state reaches 50 or more. Held money and offered shares are not stored: they are
 * summed from the working orders when asked, so an order's counts and state must be written
 * together. Once an account exists, its balance changes only in AddAccount, Fill and
 * BookWithdrawal.
 */
#include "sim/brokerage/BrokerageForeignLedger.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

// What is left of an order is qoriginal - qcancel - qmatched and has no column of its own. The
// price in hk_orders is the request's text, so sums must cast it; the cost in hk_holdings is for
// the whole holding, not per share.
const char* const kSchema = R"SQL(
CREATE TABLE hk_accounts(aid TEXT PRIMARY KEY, balance REAL, bank_account TEXT);
CREATE TABLE hk_stocks(stock TEXT PRIMARY KEY, name TEXT, ref REAL, lot INTEGER);
CREATE TABLE hk_orders(oid INTEGER PRIMARY KEY, order_no TEXT, aid TEXT, tdate TEXT, tt TEXT, stock TEXT,
  ot TEXT, bs TEXT, price_type TEXT, price TEXT, qoriginal INTEGER, qcancel INTEGER DEFAULT 0,
  qmatched INTEGER DEFAULT 0, amount REAL DEFAULT 0, state INTEGER, create_time TEXT, update_time TEXT, cid TEXT);
CREATE TABLE hk_fills(omid INTEGER PRIMARY KEY, oid INTEGER, aid TEXT, tdate TEXT, stock TEXT, bs TEXT, price REAL,
  qty INTEGER, match_time TEXT, fee REAL);
CREATE TABLE hk_holdings(aid TEXT, stock TEXT, qty INTEGER, cost REAL, PRIMARY KEY(aid, stock));
CREATE TABLE hk_withdrawals(oid INTEGER PRIMARY KEY, aid TEXT, tdate TEXT, create_time TEXT, currency TEXT,
  amount REAL, status TEXT);
)SQL";

// Statement values are passed as strings, so numbers are turned into text here; the INTEGER
// columns make them numbers again when stored.
std::string Text(long long v) { return std::to_string(v); }
// H and five digits of the day's count: H00001 .. H99999.
const BrokerageLedgerDb::OrderNumbers kForeignOrderNumbers{"hk_orders", 'H', 5, false};

}  // namespace

// The base gets the main schema first. The tables created here carry IF NOT EXISTS, so each
// opening can run them, even on a file that already has its orders.
BrokerageForeignLedger::BrokerageForeignLedger(const std::string& file) : BrokerageLedgerDb(file, kSchema, "hk_orders") {
  // The cost of the shares each sale took from the holding, for the realised gains; books kept
  // before it simply have no sales' costs.
  Run("CREATE TABLE IF NOT EXISTS hk_sale_costs(omid INTEGER PRIMARY KEY, cost REAL)", {});
  // A row here only marks an order as waiting for the next session; its quantities and state stay
  // in hk_orders.
  Run("CREATE TABLE IF NOT EXISTS hk_pre_orders(oid INTEGER PRIMARY KEY)", {});
  Run("CREATE TABLE IF NOT EXISTS hk_stock_trade_types(stock TEXT PRIMARY KEY, tt TEXT)", {});
  Run("CREATE TABLE IF NOT EXISTS hk_margin_holdings(aid TEXT, stock TEXT, qty INTEGER, PRIMARY KEY(aid, stock))", {});
  KeepOrderNumbersPerDay(kForeignOrderNumbers);
}

// The fee is 0.25% of the amount, rounded to cents, with a floor of 50: 40,000 gives 100, while
// 10,000 gives 25 and is raised to 50. The sign of the amount does not matter.
double BrokerageForeignLedger::FeeOf(double amount) {
  double fee = std::round(std::fabs(amount) * 0.0025 * 100) / 100;
  return fee < 50 ? 50 : fee;
}

// OR IGNORE leaves an existing account as it is, so this may be called again and again; only the
// first mention gets the opening balance.
void BrokerageForeignLedger::EnsureAccount(const std::string& aid) {
  if (aid.empty()) return;  // the books hold no account without an id
  Run("INSERT OR IGNORE INTO hk_accounts(aid, balance, bank_account) VALUES(?1, 100000, '')", {aid});
}

// Making the row first lets one UPDATE serve new and known accounts alike. With an empty aid no
// row is made and the UPDATE changes nothing.
void BrokerageForeignLedger::AddAccount(const std::string& aid, double balance, const std::string& bankAccount) {
  Transaction tx(*this);
  EnsureAccount(aid);
  Run("UPDATE hk_accounts SET balance=?2, bank_account=?3 WHERE aid=?1", {aid, LedgerMoney(balance), bankAccount});
}

void BrokerageForeignLedger::AddStock(const std::string& stock, const std::string& nameUtf8, double refPrice,
                                      int lotSize) {
  Transaction tx(*this);
  // A lot of 0 or less is stored as 1, because PlaceOrder and ChangeOrder take quantities modulo
  // the lot. REPLACE swaps the whole row, so a second call must give every value again.
  Run("INSERT OR REPLACE INTO hk_stocks(stock, name, ref, lot) VALUES(?1, ?2, ?3, ?4)",
      {stock, nameUtf8, LedgerMoney(refPrice), Text(lotSize > 0 ? lotSize : 1)});
}

// Replaces the holding instead of adding to it. The average cost is multiplied out, since the
// table keeps the total: 1,000 shares at 50 are stored with a cost of 50,000.
void BrokerageForeignLedger::SetHolding(const std::string& aid, const std::string& stock, long long shares,
                                        double avgCost) {
  Transaction tx(*this);
  EnsureAccount(aid);
  Run("INSERT OR REPLACE INTO hk_holdings(aid, stock, qty, cost) VALUES(?1, ?2, ?3, ?4)",
      {aid, stock, Text(shares), LedgerMoney(avgCost * static_cast<double>(shares))});
}

void BrokerageForeignLedger::SetStockTradeType(const std::string& stock, const std::string& tradeType) {
  Transaction tx(*this);
  Run("INSERT OR REPLACE INTO hk_stock_trade_types(stock, tt) VALUES(?1, ?2)", {stock, tradeType});
}

void BrokerageForeignLedger::SetMarginHolding(const std::string& aid, const std::string& stock, long long shares) {
  Transaction tx(*this);
  Run("INSERT OR REPLACE INTO hk_margin_holdings(aid, stock, qty) VALUES(?1, ?2, ?3)", {aid, stock, Text(shares)});
}

// A missing row and a holding sold down to 0 both answer 0. Shares offered by working sells are
// still counted, so a caller must take them off itself.
long long BrokerageForeignLedger::Holding(const std::string& aid, const std::string& stock) {
  LedgerRows rows = Query("SELECT qty FROM hk_holdings WHERE aid=?1 AND stock=?2", {aid, stock});
  return rows.empty() ? 0 : LedgerInt(rows[0]["qty"]);
}

// Reading also writes: an account not seen before is created here. PlaceOrder and Withdraw call
// this inside their own Transaction, so transactions must be able to nest.
ForeignMoney BrokerageForeignLedger::Money(const std::string& aid) {
  Transaction tx(*this);
  EnsureAccount(aid);
  ForeignMoney m;
  LedgerRows rows;
  Run("SELECT balance FROM hk_accounts WHERE aid=?1", {aid}, &rows);
  if (!rows.empty()) m.balance = LedgerReal(rows[0]["balance"]);
  rows.clear();
  // A sum without GROUP BY returns one row even when no order matches, and COALESCE makes its NULL
  // a 0. A buy of 1,000 at 20 with 300 filled and 200 cancelled holds 500 * 20 = 10,000.
  Run("SELECT COALESCE(SUM(CAST(price AS REAL) * (qoriginal - qcancel - qmatched)), 0) AS held FROM hk_orders "
      "WHERE aid=?1 AND bs='B' AND state < 50",
      {aid}, &rows);
  m.held = LedgerReal(rows[0]["held"]);
  rows.clear();
  Run("SELECT COALESCE(SUM(amount), 0) AS w FROM hk_withdrawals WHERE aid=?1 AND status='0'", {aid}, &rows);
  m.withdrawing = LedgerReal(rows[0]["w"]);
  rows.clear();
  // These totals are for information about today; Fill has already put them into the balance, so
  // they must not be added to the buying power again.
  Run("SELECT COALESCE(SUM(CASE WHEN bs='B' THEN price * qty ELSE 0 END), 0) AS bought, "
      "COALESCE(SUM(CASE WHEN bs='S' THEN price * qty ELSE 0 END), 0) AS sold, COALESCE(SUM(fee), 0) AS fees "
      "FROM hk_fills WHERE aid=?1 AND tdate=?2",
      {aid, Today()}, &rows);
  m.bought = LedgerReal(rows[0]["bought"]);
  m.sold = LedgerReal(rows[0]["sold"]);
  m.fees = LedgerReal(rows[0]["fees"]);
  m.buyingPower = m.balance - m.held - m.withdrawing;
  m.withdrawable = m.buyingPower > 0 ? m.buyingPower : 0;
  return m;
}

// Runs the checks from cheap to costly and writes only when all have passed. The account is
// created before them, so a refused order may be the first thing that names it.
LedgerResult BrokerageForeignLedger::PlaceOrder(const ForeignOrderRequest& request) {
  Transaction tx(*this);
  if (request.aid.empty()) return Refuse("H100", "未指定帳號");
  EnsureAccount(request.aid);
  LedgerRows rows;
  Run("SELECT lot, ref FROM hk_stocks WHERE stock=?1", {request.stock}, &rows);
  if (rows.empty()) return Refuse("H101", "無此股票代號");
  long long lot = LedgerInt(rows[0]["lot"]);
  if (request.bs != "B" && request.bs != "S") return Refuse("H102", "買賣別錯誤");
  long long qty = 0;
  LedgerRows board;
  Run("SELECT tt FROM hk_stock_trade_types WHERE stock=?1", {request.stock}, &board);
  const bool ownBoard = !board.empty() && board[0]["tt"] == "9";
  // On a stock's own board a quantity below one lot also passes. With a lot of 500, that board
  // takes 200 and 1,000 but not 700; elsewhere only multiples of 500 pass.
  if (!LedgerWhole(request.quantity, &qty) || qty <= 0 || (qty % lot != 0 && !(ownBoard && qty < lot)))
    return Refuse("H103", "委託數量錯誤");
  // An at-auction order (order type 10) names no price: its buy holds the reference's amount.
  const bool auction = request.ot == "10" && (request.price.empty() || request.price == "0");
  double price = 0;
  if (auction) LedgerNumber(rows[0]["ref"], &price);
  else if (!LedgerNumber(request.price, &price) || price <= 0) return Refuse("H104", "委託價格錯誤");
  // Money already leaves out what other working buys hold and what waits to be withdrawn, so the
  // same money cannot back two orders.
  if (request.bs == "B" && Money(request.aid).buyingPower < price * static_cast<double>(qty))
    return Refuse("H105", "可用額度不足");
  if (request.bs == "S") {
    rows.clear();
    Run("SELECT COALESCE(SUM(qoriginal - qcancel - qmatched), 0) AS offered FROM hk_orders WHERE aid=?1 AND "
        "stock=?2 AND bs='S' AND state < 50",
        {request.aid, request.stock}, &rows);
    // Shares in other working sells are spoken for: with 1,000 held and 600 still offered, a sell
    // of 400 passes and one of 500 is refused.
    if (Holding(request.aid, request.stock) - LedgerInt(rows[0]["offered"]) < qty) return Refuse("H106", "庫存不足");
  }
  std::string stamp = NowStamp();
  // The day is read once, so the row's tdate and the day its number is counted in agree even
  // around midnight.
  const std::string day = Today();
  // An order the books could not keep whole (with its number of the day) is refused, never
  // answered as placed.
  if (!Run("INSERT INTO hk_orders(aid, tdate, tt, stock, ot, bs, price_type, price, qoriginal, state, create_time, "
           "update_time, cid) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 30, ?10, ?10, ?11)",
           {request.aid, day, request.tt, request.stock, request.ot, request.bs, request.priceType, request.price,
            Text(qty), stamp, request.cid}))
    return Refuse("H107", "委託未能記錄，請稍後再試");
  long long oid = LastId();
  if (!NumberOrder(kForeignOrderNumbers, oid, day, nullptr)) return Refuse("H107", "委託未能記錄，請稍後再試");
  LedgerResult r;
  r.id = oid;
  return r;
}

// The order is found by its number, or by its id when the number is empty. A finished order (state
// 50 or more) takes no change of any kind.
LedgerResult BrokerageForeignLedger::ChangeOrder(const std::string& aid, const std::string& orderNo,
                                                 const std::string& oid, int kind, const std::string& quantity,
                                                 const std::string& price) {
  Transaction tx(*this);
  LedgerRows rows;
  // Numbers start again each day, so one number may fit several rows. The row whose id also
  // matches wins, then today's, then the newest.
  Run("SELECT o.oid AS oid, o.qoriginal AS qoriginal, o.qcancel AS qcancel, o.qmatched AS qmatched, o.state AS "
      "state, s.lot AS lot FROM hk_orders o JOIN hk_stocks s ON s.stock = o.stock WHERE o.aid=?1 AND "
      "(o.order_no=?2 OR (?2='' AND CAST(o.oid AS TEXT)=?3)) "
      "ORDER BY CAST(o.oid AS TEXT) = ?3 DESC, o.tdate = ?4 DESC, o.oid DESC LIMIT 1",
      {aid, orderNo, oid, Today()}, &rows);
  if (rows.empty()) return Refuse("H201", "查無此委託");
  LedgerRow o = rows[0];
  long long id = LedgerInt(o["oid"]), original = LedgerInt(o["qoriginal"]), cancelled = LedgerInt(o["qcancel"]),
            matched = LedgerInt(o["qmatched"]);
  long long left = original - cancelled - matched;
  if (LedgerInt(o["state"]) >= 50 || left <= 0) return Refuse("H202", "委託已全部成交或已刪單");
  std::string stamp = NowStamp();
  if (kind == 2) {
    double p = 0;
    if (!LedgerNumber(price, &p) || p <= 0) return Refuse("H104", "委託價格錯誤");
    Run("UPDATE hk_orders SET price=?2, update_time=?3 WHERE oid=?1", {Text(id), price, stamp});
  } else if (kind == 0 || kind == 1) {
    // Kind 0 cuts everything left; for kind 1 LedgerWhole overwrites this with the asked quantity,
    // which may not exceed what is left.
    long long cut = left;
    if (kind == 1 && (!LedgerWhole(quantity, &cut) || cut <= 0 || cut > left || cut % LedgerInt(o["lot"]) != 0))
      return Refuse("H103", "委託數量錯誤");
    cancelled += cut;
    // Of 1,000 shares with 400 filled, cancelling the other 600 gives 600 + 400 >= 1,000 and so
    // state 90. Reducing by 200 leaves 400 open and state 40.
    int state = cancelled + matched >= original ? 90 : matched > 0 ? 40 : 30;
    Run("UPDATE hk_orders SET qcancel=?2, state=?3, update_time=?4 WHERE oid=?1",
        {Text(id), Text(cancelled), Text(state), stamp});
  } else {
    return Refuse("H203", "改單類別錯誤");
  }
  LedgerResult r;
  r.id = id;
  return r;
}

// Only the mark is added: the order keeps its state, so a waiting buy still holds money and a
// waiting sell still offers its shares. Marking twice or naming an unknown number changes nothing.
void BrokerageForeignLedger::HoldForNextSession(const std::string& orderNo) {
  Run("INSERT OR IGNORE INTO hk_pre_orders(oid) SELECT oid FROM hk_orders WHERE order_no=?1", {orderNo});
}

// The join lets through only orders marked by HoldForNextSession. The cancel itself is
// ChangeOrder's kind 0, and the mark is taken off only when that succeeds.
LedgerResult BrokerageForeignLedger::DeletePreOrder(const std::string& aid, const std::string& orderNo,
                                                    const std::string& oid) {
  LedgerRows rows;
  Run("SELECT o.oid AS oid FROM hk_orders o JOIN hk_pre_orders p ON p.oid = o.oid WHERE o.aid=?1 AND "
      "(o.order_no=?2 OR (?2='' AND CAST(o.oid AS TEXT)=?3)) LIMIT 1",
      {aid, orderNo, oid}, &rows);
  if (rows.empty()) return Refuse("H501", "查無此預約單");
  LedgerResult r = ChangeOrder(aid, orderNo, oid, 0, "", "");
  if (r.ok()) Run("DELETE FROM hk_pre_orders WHERE oid=?1", {rows[0]["oid"]});
  return r;
}

// Books one execution: the fill row, the order's counts, the balance and the holding change in one
// transaction, because Money and the holdings are read from all of them.
LedgerResult BrokerageForeignLedger::Fill(const std::string& orderNo, long long shares, double price) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT oid, aid, stock, bs, qoriginal, qcancel, qmatched, state FROM hk_orders WHERE order_no=?1 "
      "ORDER BY tdate = ?2 DESC, oid DESC LIMIT 1",
      {orderNo, Today()}, &rows);
  if (rows.empty()) return Refuse("H201", "查無此委託");
  LedgerRow o = rows[0];
  long long id = LedgerInt(o["oid"]), original = LedgerInt(o["qoriginal"]), cancelled = LedgerInt(o["qcancel"]),
            matched = LedgerInt(o["qmatched"]);
  if (LedgerInt(o["state"]) >= 50) return Refuse("H202", "委託已全部成交或已刪單");
  if (shares <= 0 || shares > original - cancelled - matched) return Refuse("H103", "委託數量錯誤");
  if (!std::isfinite(price) || price <= 0) return Refuse("H104", "委託價格錯誤");
  std::string stamp = NowStamp();
  double amount = price * static_cast<double>(shares), fee = FeeOf(amount);
  bool buy = o["bs"] == "B";
  // The stamp starts with the eight digits of the day, and its time stands at offset 9 in six
  // digits.
  Run("INSERT INTO hk_fills(oid, aid, tdate, stock, bs, price, qty, match_time, fee) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
      {Text(id), o["aid"], stamp.substr(0, 8), o["stock"], o["bs"], LedgerMoney(price), Text(shares),
       stamp.substr(9, 6), LedgerMoney(fee)});
  // Taken before the holding's insert below can make another row the last one; a sale's cost is
  // filed under this id.
  long long omid = LastId();
  matched += shares;
  // Shares cancelled earlier count towards completion: 1,000 ordered, 400 cancelled and 600 filled
  // ends in state 50, not 90.
  Run("UPDATE hk_orders SET qmatched=?2, amount=amount + ?3, state=?4, update_time=?5 WHERE oid=?1",
      {Text(id), Text(matched), LedgerMoney(amount), Text(matched + cancelled >= original ? 50 : 40), stamp});
  Run("UPDATE hk_accounts SET balance = balance + ?2 WHERE aid=?1",
      {o["aid"], LedgerMoney(buy ? -(amount + fee) : amount - fee)});
  if (buy) {
    // The holding's cost takes the amount without the fee, which touches the balance only.
    Run("INSERT INTO hk_holdings(aid, stock, qty, cost) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(aid, stock) DO UPDATE SET qty = qty + ?3, cost = cost + ?4",
        {o["aid"], o["stock"], Text(shares), LedgerMoney(amount)});
  } else {
    // The cost goes down by the shares' part of it, which the sale keeps.
    Run("INSERT INTO hk_sale_costs(omid, cost) SELECT ?3, CASE WHEN qty > 0 THEN cost * ?4 / qty ELSE 0 END "
        "FROM hk_holdings WHERE aid=?1 AND stock=?2",
        {o["aid"], o["stock"], Text(omid), Text(shares)});
    // Must follow the insert above, which needs the holding as it was before the sale. From 1,000
    // shares costing 50,000, selling 400 files a cost of 20,000 and leaves 600 shares at 30,000.
    // SQLite works out both new values from the old row, so cost still sees the old qty.
    Run("UPDATE hk_holdings SET cost = CASE WHEN qty > 0 THEN cost * (qty - ?3) / qty ELSE 0 END, qty = qty - ?3 "
        "WHERE aid=?1 AND stock=?2",
        {o["aid"], o["stock"], Text(shares)});
  }
  LedgerResult r;
  r.id = omid;
  return r;
}

// Only files a request with status 0; the balance stays until BookWithdrawal. Meanwhile Money
// counts the amount as withdrawing, so it cannot be spent or asked for twice.
LedgerResult BrokerageForeignLedger::Withdraw(const std::string& aid, const std::string& currency,
                                              const std::string& amount) {
  Transaction tx(*this);
  if (aid.empty()) return Refuse("H100", "未指定帳號");
  double value = 0;
  if (!LedgerNumber(amount, &value) || value <= 0) return Refuse("H301", "金額錯誤");
  if (currency != "HKD") return Refuse("H302", "幣別錯誤");
  if (Money(aid).withdrawable < value) return Refuse("H303", "超過可出金金額");
  std::string stamp = NowStamp();
  Run("INSERT INTO hk_withdrawals(aid, tdate, create_time, currency, amount, status) "
      "VALUES(?1, ?2, ?3, ?4, ?5, '0')",
      {aid, stamp.substr(0, 8), stamp, currency, LedgerMoney(value)});
  LedgerResult r;
  r.id = LastId();
  return r;
}

LedgerResult BrokerageForeignLedger::CancelWithdrawal(const std::string& aid, const std::string& oid) {
  Transaction tx(*this);
  LedgerRows rows;
  // The aid in the condition keeps an account to its own requests. Casting oid to text makes the
  // match exact: 007 does not find request 7.
  Run("SELECT status FROM hk_withdrawals WHERE aid=?1 AND CAST(oid AS TEXT)=?2", {aid, oid}, &rows);
  if (rows.empty()) return Refuse("H304", "查無此出金申請");
  if (rows[0]["status"] != "0") return Refuse("H305", "出金申請已處理，無法取消");
  Run("UPDATE hk_withdrawals SET status='9' WHERE CAST(oid AS TEXT)=?1", {oid});
  LedgerResult r;
  r.id = LedgerInt(oid);
  return r;
}

// The amount moves from withdrawing to the balance, so buying power stays the same: 100,000 less
// 30,000 waiting is 70,000, and after booking the balance itself is 70,000. The status check keeps
// a request from being booked twice.
LedgerResult BrokerageForeignLedger::BookWithdrawal(const std::string& oid) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT aid, amount, status FROM hk_withdrawals WHERE CAST(oid AS TEXT)=?1", {oid}, &rows);
  if (rows.empty()) return Refuse("H304", "查無此出金申請");
  if (rows[0]["status"] != "0") return Refuse("H305", "出金申請已處理，無法取消");
  Run("UPDATE hk_withdrawals SET status='1' WHERE CAST(oid AS TEXT)=?1", {oid});
  Run("UPDATE hk_accounts SET balance = balance - ?2 WHERE aid=?1", {rows[0]["aid"], rows[0]["amount"]});
  LedgerResult r;
  r.id = LedgerInt(oid);
  return r;
}

}  // namespace sim
