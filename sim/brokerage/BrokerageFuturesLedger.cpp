#include "sim/brokerage/BrokerageFuturesLedger.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

const char* const kSchema = R"SQL(
CREATE TABLE fut_accounts(aid TEXT PRIMARY KEY, cash REAL, bank_account TEXT, realized REAL DEFAULT 0,
  fees REAL DEFAULT 0, taxes REAL DEFAULT 0);
CREATE TABLE fut_contracts(comm TEXT PRIMARY KEY, name TEXT, product_type TEXT, ref REAL, multiplier REAL,
  margin REAL);
CREATE TABLE fut_orders(oid INTEGER PRIMARY KEY, order_no TEXT, aid TEXT, tdate TEXT, product_type TEXT,
  comm TEXT, bs TEXT, price_type TEXT, price TEXT, cond TEXT, offset TEXT, comm2 TEXT, bs2 TEXT,
  qoriginal INTEGER, qcancel INTEGER DEFAULT 0, qmatched INTEGER DEFAULT 0, amount REAL DEFAULT 0, state INTEGER,
  create_time TEXT, update_time TEXT, cid TEXT, session TEXT, pre_order INTEGER DEFAULT 0,
  reject_flag INTEGER DEFAULT 0, reject_price TEXT DEFAULT '');
CREATE TABLE fut_events(odid INTEGER PRIMARY KEY, oid INTEGER, action INTEGER, create_time TEXT, qcancel INTEGER,
  qcurrent INTEGER, price_match TEXT, qty_match INTEGER, omid INTEGER, match_time TEXT, price_before TEXT,
  price_after TEXT);
CREATE TABLE fut_fills(omid INTEGER PRIMARY KEY, oid INTEGER, aid TEXT, tdate TEXT, comm TEXT, bs TEXT, price REAL,
  qty INTEGER, match_time TEXT, fee REAL, tax REAL);
CREATE TABLE fut_positions(aid TEXT, comm TEXT, net INTEGER, avg REAL, tdate TEXT, PRIMARY KEY(aid, comm));
CREATE TABLE fut_closed(id INTEGER PRIMARY KEY, omid INTEGER, aid TEXT, tdate TEXT, comm TEXT, bs TEXT, qty INTEGER,
  open_price REAL, price REAL, gain REAL, open_date TEXT);
CREATE TABLE fut_cond(ioid INTEGER PRIMARY KEY, aid TEXT, date TEXT, product_type TEXT, comm TEXT, bs TEXT,
  price_type TEXT, price TEXT, qty INTEGER, offset TEXT, cond TEXT, state INTEGER, create_time TEXT,
  update_time TEXT, oid INTEGER);
CREATE TABLE fut_withdrawals(oid INTEGER PRIMARY KEY, aid TEXT, tdate TEXT, create_time TEXT, currency TEXT,
  amount REAL, status TEXT);
)SQL";

std::string Text(long long v) { return std::to_string(v); }
bool IsSide(const std::string& bs) { return bs == "B" || bs == "S"; }
// F and five digits of the day's count: F00001 .. F99999.
const BrokerageLedgerDb::OrderNumbers kFuturesOrderNumbers{"fut_orders", 'F', 5, false};

}  // namespace

BrokerageFuturesLedger::BrokerageFuturesLedger(const std::string& file)
    : BrokerageLedgerDb(file, kSchema, "fut_orders") {
  // Books kept before pre-orders took every order within the trading hours.
  LedgerRows preOrder;
  Run("SELECT name FROM pragma_table_info('fut_orders') WHERE name = 'pre_order'", {}, &preOrder);
  if (preOrder.empty()) Run("ALTER TABLE fut_orders ADD COLUMN pre_order INTEGER DEFAULT 0", {});
  // Books kept before the exchange refused orders at a price.
  LedgerRows reject;
  Run("SELECT name FROM pragma_table_info('fut_orders') WHERE name = 'reject_flag'", {}, &reject);
  if (reject.empty()) {
    Run("ALTER TABLE fut_orders ADD COLUMN reject_flag INTEGER DEFAULT 0", {});
    Run("ALTER TABLE fut_orders ADD COLUMN reject_price TEXT DEFAULT ''", {});
  }
  KeepOrderNumbersPerDay(kFuturesOrderNumbers);
}

double BrokerageFuturesLedger::TaxOf(double amount) { return std::round(std::fabs(amount) * 0.00002); }

void BrokerageFuturesLedger::EnsureAccount(const std::string& aid) {
  if (aid.empty()) return;  // the books hold no account without an id
  Run("INSERT OR IGNORE INTO fut_accounts(aid, cash, bank_account) VALUES(?1, 1000000, '')", {aid});
}

void BrokerageFuturesLedger::AddAccount(const std::string& aid, double cash, const std::string& bankAccount) {
  Transaction tx(*this);
  EnsureAccount(aid);
  Run("UPDATE fut_accounts SET cash=?2, bank_account=?3 WHERE aid=?1", {aid, LedgerMoney(cash), bankAccount});
}

void BrokerageFuturesLedger::AddContract(const std::string& comm, const std::string& nameUtf8,
                                         const std::string& productType, double refPrice, double multiplier,
                                         double margin) {
  Transaction tx(*this);
  Run("INSERT OR REPLACE INTO fut_contracts(comm, name, product_type, ref, multiplier, margin) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
      {comm, nameUtf8, productType, LedgerMoney(refPrice), LedgerMoney(multiplier), LedgerMoney(margin)});
}

void BrokerageFuturesLedger::SetRefPrice(const std::string& comm, double refPrice) {
  Transaction tx(*this);
  Run("UPDATE fut_contracts SET ref=?2 WHERE comm=?1", {comm, LedgerMoney(refPrice)});
}

bool BrokerageFuturesLedger::Event(long long oid, int action, long long qcancel, long long qcurrent,
                                   const std::string& priceMatch, long long qtyMatch, long long omid,
                                   const std::string& matchTime, const std::string& stamp,
                                   const std::string& priceBefore, const std::string& priceAfter) {
  return Run("INSERT INTO fut_events(oid, action, create_time, qcancel, qcurrent, price_match, qty_match, omid, "
      "match_time, price_before, price_after) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
      {Text(oid), Text(action), stamp, Text(qcancel), Text(qcurrent), priceMatch, Text(qtyMatch),
       omid ? Text(omid) : std::string(), matchTime, priceBefore, priceAfter});
}

long long BrokerageFuturesLedger::Position(const std::string& aid, const std::string& comm) {
  LedgerRows rows = Query("SELECT net FROM fut_positions WHERE aid=?1 AND comm=?2", {aid, comm});
  return rows.empty() ? 0 : LedgerInt(rows[0]["net"]);
}

FuturesEquity BrokerageFuturesLedger::Equity(const std::string& aid) {
  Transaction tx(*this);
  EnsureAccount(aid);
  FuturesEquity e;
  LedgerRows rows;
  Run("SELECT cash, realized, fees, taxes FROM fut_accounts WHERE aid=?1", {aid}, &rows);
  if (!rows.empty()) {
    e.cash = LedgerReal(rows[0]["cash"]);
    e.realized = LedgerReal(rows[0]["realized"]);
    e.fees = LedgerReal(rows[0]["fees"]);
    e.taxes = LedgerReal(rows[0]["taxes"]);
  }
  rows.clear();
  Run("SELECT p.net AS net, p.avg AS avg, c.ref AS ref, c.multiplier AS mult, c.margin AS margin "
      "FROM fut_positions p JOIN fut_contracts c ON c.comm = p.comm WHERE p.aid=?1",
      {aid}, &rows);
  for (LedgerRow& p : rows) {
    double net = static_cast<double>(LedgerInt(p["net"]));
    e.openGain += (LedgerReal(p["ref"]) - LedgerReal(p["avg"])) * net * LedgerReal(p["mult"]);
    e.margin += std::fabs(net) * LedgerReal(p["margin"]);
  }
  e.equity = e.cash + e.realized - e.fees - e.taxes + e.openGain;
  e.available = e.equity - e.margin;
  return e;
}

LedgerResult BrokerageFuturesLedger::PlaceOrder(const FuturesOrderRequest& request) {
  Transaction tx(*this);
  if (request.aid.empty()) return Refuse("F100", "未指定帳號");
  EnsureAccount(request.aid);
  LedgerRows rows;
  Run("SELECT margin FROM fut_contracts WHERE comm=?1", {request.comm}, &rows);
  if (rows.empty()) return Refuse("F101", "無此商品代號");
  double margin = LedgerReal(rows[0]["margin"]);
  if (!IsSide(request.bs)) return Refuse("F102", "買賣別錯誤");
  long long qty = 0;
  if (!LedgerWhole(request.quantity, &qty) || qty <= 0 || qty > 100000) return Refuse("F103", "委託數量錯誤");
  double price = 0;
  if (request.priceType != "M" && !LedgerNumber(request.price, &price)) return Refuse("F104", "委託價格錯誤");
  // Only the contracts beyond what the order offsets need margin.
  long long net = Position(request.aid, request.comm);
  long long offsets = (request.bs == "B" && net < 0) ? -net : (request.bs == "S" && net > 0) ? net : 0;
  long long opening = qty > offsets ? qty - offsets : 0;
  if (opening > 0 && Equity(request.aid).available < static_cast<double>(opening) * margin)
    return Refuse("F105", "保證金不足");
  std::string stamp = NowStamp();
  const std::string day = Today();
  // An order the books could not keep whole (with its number of the day) is refused, never
  // answered as placed.
  if (!Run("INSERT INTO fut_orders(aid, tdate, product_type, comm, bs, price_type, price, cond, offset, comm2, bs2, "
           "qoriginal, state, create_time, update_time, cid, session, pre_order) "
           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 30, ?13, ?13, ?14, ?15, ?16)",
           {request.aid, day, request.productType, request.comm, request.bs, request.priceType, request.price,
            request.cond.empty() ? "R" : request.cond, request.offset, request.comm2, request.bs2, Text(qty), stamp,
            request.cid, request.session.empty() ? "0" : request.session, OutsideTradingHours(stamp) ? "1" : "0"}))
    return Refuse("F106", "委託未能記錄，請稍後再試");
  long long oid = LastId();
  if (!NumberOrder(kFuturesOrderNumbers, oid, day, nullptr) || !Event(oid, 0, 0, qty, "", 0, 0, "", stamp))
    return Refuse("F106", "委託未能記錄，請稍後再試");
  LedgerResult r;
  r.id = oid;
  return r;
}

LedgerResult BrokerageFuturesLedger::ChangeOrder(const std::string& aid, const std::string& orderNo,
                                                 const std::string& oid, int kind, const std::string& quantity,
                                                 const std::string& price, const std::string& priceType) {
  Transaction tx(*this);
  LedgerRows rows;
  // Numbers are the day's: one that several days' orders hold names the order given by id, else
  // the day's, else the latest.
  Run("SELECT oid, qoriginal, qcancel, qmatched, state, price, price_type FROM fut_orders WHERE aid=?1 AND "
      "(order_no=?2 OR (?2='' AND CAST(oid AS TEXT)=?3)) "
      "ORDER BY CAST(oid AS TEXT) = ?3 DESC, tdate = ?4 DESC, oid DESC LIMIT 1",
      {aid, orderNo, oid, Today()}, &rows);
  if (rows.empty()) return Refuse("F201", "查無此委託");
  LedgerRow o = rows[0];
  long long id = LedgerInt(o["oid"]), original = LedgerInt(o["qoriginal"]), cancelled = LedgerInt(o["qcancel"]),
            matched = LedgerInt(o["qmatched"]);
  long long left = original - cancelled - matched;
  if (LedgerInt(o["state"]) >= 50 || left <= 0) return Refuse("F202", "委託已全部成交或已刪單");
  std::string stamp = NowStamp();
  if (kind == 2) {
    double p = 0;
    if (!LedgerNumber(price, &p)) return Refuse("F104", "委託價格錯誤");
    Run("UPDATE fut_orders SET price=?2, price_type=COALESCE(NULLIF(?3, ''), price_type), update_time=?4 "
        "WHERE oid=?1",
        {Text(id), price, priceType, stamp});
    Event(id, 5, 0, original - cancelled, "", matched, 0, "", stamp, o["price"], price);
  } else if (kind == 0 || kind == 1) {
    long long cut = left;
    if (kind == 1 && (!LedgerWhole(quantity, &cut) || cut <= 0 || cut > left)) return Refuse("F103", "委託數量錯誤");
    cancelled += cut;
    int state = cancelled + matched >= original ? 90 : matched > 0 ? 40 : 30;
    Run("UPDATE fut_orders SET qcancel=?2, state=?3, update_time=?4 WHERE oid=?1",
        {Text(id), Text(cancelled), Text(state), stamp});
    Event(id, kind == 0 ? 4 : 3, cut, original - cancelled, "", matched, 0, "", stamp);
  } else {
    return Refuse("F203", "改單類別錯誤");
  }
  LedgerResult r;
  r.id = id;
  return r;
}

LedgerResult BrokerageFuturesLedger::Reject(const std::string& orderNo, double price) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT oid, qoriginal, qcancel, qmatched, state FROM fut_orders WHERE order_no=?1 AND tdate=?2 ORDER BY oid DESC LIMIT 1",
      {orderNo, Today()}, &rows);
  if (rows.empty()) return Refuse("F201", "查無此委託");
  LedgerRow o = rows[0];
  const long long id = LedgerInt(o["oid"]), original = LedgerInt(o["qoriginal"]), cancelled = LedgerInt(o["qcancel"]),
                  matched = LedgerInt(o["qmatched"]);
  const long long left = original - cancelled - matched;
  if (LedgerInt(o["state"]) >= 50 || left <= 0) return Refuse("F202", "委託已全部成交或已刪單");
  const std::string stamp = NowStamp();
  Run("UPDATE fut_orders SET qcancel=?2, state=90, reject_flag=1, reject_price=?3, update_time=?4 WHERE oid=?1",
      {Text(id), Text(cancelled + left), LedgerMoney(price), stamp});
  Event(id, 4, left, original - cancelled - left, "", matched, 0, "", stamp);
  LedgerResult r;
  r.id = id;
  return r;
}

void BrokerageFuturesLedger::MovePosition(const std::string& aid, const std::string& comm, long long signedQty,
                                          double price, const std::string& tdate, long long omid) {
  LedgerRows rows;
  Run("SELECT p.net AS net, p.avg AS avg, p.tdate AS tdate, c.multiplier AS mult FROM fut_contracts c "
      "LEFT JOIN fut_positions p "
      "ON p.comm = c.comm AND p.aid=?1 WHERE c.comm=?2",
      {aid, comm}, &rows);
  long long net = rows.empty() ? 0 : LedgerInt(rows[0]["net"]);
  double avg = rows.empty() ? 0 : LedgerReal(rows[0]["avg"]);
  double mult = rows.empty() ? 1 : LedgerReal(rows[0]["mult"]);
  std::string openDate = rows.empty() ? std::string() : rows[0]["tdate"];
  if (net == 0 || (net > 0) == (signedQty > 0)) {
    long long total = std::llabs(net) + std::llabs(signedQty);
    avg = (static_cast<double>(std::llabs(net)) * avg + static_cast<double>(std::llabs(signedQty)) * price) /
          static_cast<double>(total);
    net += signedQty;
  } else {
    long long closed = std::min(std::llabs(net), std::llabs(signedQty));
    double gain = (price - avg) * static_cast<double>(closed) * mult * (net > 0 ? 1 : -1);
    Run("UPDATE fut_accounts SET realized = realized + ?2 WHERE aid=?1", {aid, LedgerMoney(gain)});
    // The closing fill and the position it offset, for the closed-position list.
    Run("INSERT INTO fut_closed(omid, aid, tdate, comm, bs, qty, open_price, price, gain, open_date) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        {std::to_string(omid), aid, tdate, comm, signedQty > 0 ? "B" : "S", std::to_string(closed), LedgerMoney(avg),
         LedgerMoney(price), LedgerMoney(gain), openDate});
    long long before = net;
    net += signedQty;
    if (net != 0 && (net > 0) != (before > 0)) avg = price;  // turned over: the rest opens at the fill's price
  }
  if (net == 0) {
    Run("DELETE FROM fut_positions WHERE aid=?1 AND comm=?2", {aid, comm});
  } else {
    Run("INSERT INTO fut_positions(aid, comm, net, avg, tdate) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(aid, comm) DO UPDATE SET net=?3, avg=?4",
        {aid, comm, Text(net), LedgerMoney(avg), tdate});
  }
}

LedgerResult BrokerageFuturesLedger::Fill(const std::string& orderNo, long long contracts, double price) {
  return FillLegs(orderNo, contracts, price, std::nan(""));
}

LedgerResult BrokerageFuturesLedger::Fill(const std::string& orderNo, long long contracts, double price,
                                          double secondPrice) {
  if (!std::isfinite(secondPrice)) return Refuse("F104", "委託價格錯誤");
  return FillLegs(orderNo, contracts, price, secondPrice);
}

namespace {

// The legs' prices of a two-leg fill at a net price: legs on the same side add up to it, legs on
// opposite sides differ by it (the bought leg's price less the sold one's). The first leg takes
// its market price and the second follows; when that would not be a price, the second keeps its
// own and the first follows. FALSE when neither gives two prices above 0.
bool LegPrices(double net, bool sameSide, bool firstBought, double ref1, double ref2, double* p1, double* p2) {
  const auto second = [&](double first) { return sameSide ? net - first : firstBought ? first - net : first + net; };
  const auto first = [&](double other) { return sameSide ? net - other : firstBought ? other + net : other - net; };
  *p1 = ref1;
  *p2 = second(ref1);
  if (*p1 > 0 && *p2 > 0) return true;
  *p2 = ref2;
  *p1 = first(ref2);
  return *p1 > 0 && *p2 > 0;
}

}  // namespace

LedgerResult BrokerageFuturesLedger::FillLegs(const std::string& orderNo, long long contracts, double price,
                                              double secondPrice) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT o.oid AS oid, o.aid AS aid, o.comm AS comm, o.bs AS bs, o.comm2 AS comm2, o.bs2 AS bs2, "
      "o.qoriginal AS qoriginal, o.qcancel AS qcancel, o.qmatched AS qmatched, o.amount AS amount, "
      "o.state AS state, c.multiplier AS mult, c.ref AS ref FROM fut_orders o JOIN fut_contracts c ON c.comm = o.comm "
      "WHERE o.order_no=?1 ORDER BY o.tdate = ?2 DESC, o.oid DESC LIMIT 1",
      {orderNo, Today()}, &rows);
  if (rows.empty()) return Refuse("F201", "查無此委託");
  LedgerRow o = rows[0];
  long long id = LedgerInt(o["oid"]), original = LedgerInt(o["qoriginal"]), cancelled = LedgerInt(o["qcancel"]),
            matched = LedgerInt(o["qmatched"]);
  if (LedgerInt(o["state"]) >= 50) return Refuse("F202", "委託已全部成交或已刪單");
  if (contracts <= 0 || contracts > original - cancelled - matched) return Refuse("F103", "委託數量錯誤");
  // A pair's net price is the difference of its legs' prices and may be zero or below; a leg's
  // own price never is.
  const bool twoLegs = !o["comm2"].empty();
  if (!std::isfinite(price) || (price <= 0 && (!twoLegs || std::isfinite(secondPrice))))
    return Refuse("F104", "委託價格錯誤");
  // The legs the exchange fills: the order's contract, and its second contract when it has one.
  struct Leg {
    std::string comm, bs;
    double price = 0, mult = 0;
  };
  std::vector<Leg> legs{{o["comm"], o["bs"], price, LedgerReal(o["mult"])}};
  double net = price;  // what the order's amount and fill event take: the pair's net price
  if (!twoLegs && std::isfinite(secondPrice)) return Refuse("F104", "委託價格錯誤");
  if (twoLegs) {
    LedgerRows second;
    Run("SELECT multiplier AS mult, ref FROM fut_contracts WHERE comm=?1", {o["comm2"]}, &second);
    if (second.empty()) return Refuse("F101", "無此商品代號");
    if (!IsSide(o["bs2"])) return Refuse("F102", "買賣別錯誤");
    Leg leg2{o["comm2"], o["bs2"], 0, LedgerReal(second[0]["mult"])};
    const bool sameSide = o["bs"] == o["bs2"], firstBought = o["bs"] == "B";
    if (std::isfinite(secondPrice)) {
      if (secondPrice <= 0) return Refuse("F104", "委託價格錯誤");
      leg2.price = secondPrice;
      net = sameSide ? price + secondPrice : firstBought ? price - secondPrice : secondPrice - price;
    } else if (!LegPrices(price, sameSide, firstBought, LedgerReal(o["ref"]), LedgerReal(second[0]["ref"]), &legs[0].price,
                          &leg2.price)) {
      return Refuse("F104", "委託價格錯誤");
    }
    legs.push_back(leg2);
  }
  std::string stamp = NowStamp(), tdate = stamp.substr(0, 8), matchTime = stamp.substr(9, 6);
  long long omid = 0;
  double fees = 0, taxes = 0;
  for (const Leg& leg : legs) {
    const double amount = leg.price * static_cast<double>(contracts) * leg.mult;
    const double fee = kFeePerContract * static_cast<double>(contracts), tax = TaxOf(amount);
    Run("INSERT INTO fut_fills(oid, aid, tdate, comm, bs, price, qty, match_time, fee, tax) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        {Text(id), o["aid"], tdate, leg.comm, leg.bs, LedgerMoney(leg.price), Text(contracts), matchTime,
         LedgerMoney(fee), LedgerMoney(tax)});
    const long long legId = LastId();
    if (omid == 0) omid = legId;
    fees += fee;
    taxes += tax;
    MovePosition(o["aid"], leg.comm, leg.bs == "B" ? contracts : -contracts, leg.price, tdate, legId);
  }
  matched += contracts;
  int state = matched + cancelled >= original ? 50 : 40;
  Run("UPDATE fut_orders SET qmatched=?2, amount=amount + ?3, state=?4, update_time=?5 WHERE oid=?1",
      {Text(id), Text(matched), LedgerMoney(net * static_cast<double>(contracts)), Text(state), stamp});
  Run("UPDATE fut_accounts SET fees = fees + ?2, taxes = taxes + ?3 WHERE aid=?1",
      {o["aid"], LedgerMoney(fees), LedgerMoney(taxes)});
  Event(id, 1, 0, original - cancelled, LedgerMoney(net), contracts, omid, matchTime, stamp);
  LedgerResult r;
  r.id = omid;
  return r;
}

LedgerResult BrokerageFuturesLedger::SetCondOrder(const FuturesOrderRequest& request) {
  Transaction tx(*this);
  if (request.aid.empty()) return Refuse("F100", "未指定帳號");
  EnsureAccount(request.aid);
  if (Query("SELECT comm FROM fut_contracts WHERE comm=?1", {request.comm}).empty())
    return Refuse("F101", "無此商品代號");
  if (!IsSide(request.bs)) return Refuse("F102", "買賣別錯誤");
  long long qty = 0;
  if (!LedgerWhole(request.quantity, &qty) || qty <= 0 || qty > 100000) return Refuse("F103", "委託數量錯誤");
  double price = 0;
  if (request.priceType != "M" && !LedgerNumber(request.price, &price)) return Refuse("F104", "委託價格錯誤");
  std::string stamp = NowStamp();
  Run("INSERT INTO fut_cond(aid, date, product_type, comm, bs, price_type, price, qty, offset, cond, state, "
      "create_time, update_time) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 10, ?11, ?11)",
      {request.aid, stamp.substr(0, 8), request.productType, request.comm, request.bs, request.priceType,
       request.price, Text(qty), request.offset, request.cond.empty() ? "R" : request.cond, stamp});
  LedgerResult r;
  r.id = LastId();
  return r;
}

LedgerResult BrokerageFuturesLedger::ExecuteCondOrder(const std::string& aid, const std::string& ioid) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT * FROM fut_cond WHERE aid=?1 AND CAST(ioid AS TEXT)=?2", {aid, ioid}, &rows);
  if (rows.empty()) return Refuse("F401", "查無此條件單");
  LedgerRow c = rows[0];
  if (LedgerInt(c["state"]) != 10) return Refuse("F402", "條件單已觸發或已刪除");
  FuturesOrderRequest q;
  q.aid = aid;
  q.productType = c["product_type"];
  q.comm = c["comm"];
  q.bs = c["bs"];
  q.priceType = c["price_type"];
  q.price = c["price"];
  q.quantity = c["qty"];
  q.offset = c["offset"];
  q.cond = c["cond"];
  LedgerResult placed = PlaceOrder(q);
  if (!placed.ok()) return placed;  // already refused: the whole call rolls back
  Run("UPDATE fut_cond SET state=60, oid=?2, update_time=?3 WHERE ioid=?1",
      {c["ioid"], Text(placed.id), NowStamp()});
  LedgerResult r;
  r.id = LedgerInt(c["ioid"]);
  return r;
}

LedgerResult BrokerageFuturesLedger::CancelCondOrder(const std::string& aid, const std::string& ioid) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT ioid, state FROM fut_cond WHERE aid=?1 AND CAST(ioid AS TEXT)=?2", {aid, ioid}, &rows);
  if (rows.empty()) return Refuse("F401", "查無此條件單");
  if (LedgerInt(rows[0]["state"]) != 10) return Refuse("F402", "條件單已觸發或已刪除");
  Run("UPDATE fut_cond SET state=90, update_time=?2 WHERE ioid=?1", {rows[0]["ioid"], NowStamp()});
  LedgerResult r;
  r.id = LedgerInt(rows[0]["ioid"]);
  return r;
}

double BrokerageFuturesLedger::Withdrawable(const std::string& aid) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT COALESCE(SUM(amount), 0) AS w FROM fut_withdrawals WHERE aid=?1 AND status='0'", {aid}, &rows);
  double left = Equity(aid).available - LedgerReal(rows[0]["w"]);
  return left > 0 ? left : 0;
}

LedgerResult BrokerageFuturesLedger::Withdraw(const std::string& aid, const std::string& currency,
                                              const std::string& amount) {
  Transaction tx(*this);
  if (aid.empty()) return Refuse("F100", "未指定帳號");
  EnsureAccount(aid);
  double value = 0;
  if (!LedgerNumber(amount, &value) || value <= 0) return Refuse("F301", "金額錯誤");
  if (currency != "TWD") return Refuse("F302", "幣別錯誤");
  if (Withdrawable(aid) < value) return Refuse("F303", "超過可出金金額");
  std::string stamp = NowStamp();
  Run("INSERT INTO fut_withdrawals(aid, tdate, create_time, currency, amount, status) VALUES(?1, ?2, ?3, ?4, ?5, '0')",
      {aid, stamp.substr(0, 8), stamp.substr(0, 15), currency, LedgerMoney(value)});
  LedgerResult r;
  r.id = LastId();
  return r;
}

LedgerResult BrokerageFuturesLedger::CancelWithdrawal(const std::string& aid, const std::string& oid) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT status FROM fut_withdrawals WHERE aid=?1 AND CAST(oid AS TEXT)=?2", {aid, oid}, &rows);
  if (rows.empty()) return Refuse("F304", "查無此出金申請");
  if (rows[0]["status"] != "0") return Refuse("F305", "出金申請已處理，無法取消");
  Run("UPDATE fut_withdrawals SET status='9' WHERE CAST(oid AS TEXT)=?1", {oid});
  LedgerResult r;
  r.id = LedgerInt(oid);
  return r;
}

LedgerResult BrokerageFuturesLedger::BookWithdrawal(const std::string& oid) {
  Transaction tx(*this);
  LedgerRows rows;
  Run("SELECT aid, amount, status FROM fut_withdrawals WHERE CAST(oid AS TEXT)=?1", {oid}, &rows);
  if (rows.empty()) return Refuse("F304", "查無此出金申請");
  if (rows[0]["status"] != "0") return Refuse("F305", "出金申請已處理，無法取消");
  Run("UPDATE fut_withdrawals SET status='1' WHERE CAST(oid AS TEXT)=?1", {oid});
  Run("UPDATE fut_accounts SET cash = cash - ?2 WHERE aid=?1", {rows[0]["aid"], rows[0]["amount"]});
  LedgerResult r;
  r.id = LedgerInt(oid);
  return r;
}

}  // namespace sim
