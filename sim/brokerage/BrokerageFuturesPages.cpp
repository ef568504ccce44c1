/*
 * Answers the futures and options pages of the simulated brokerage by turning positional request
 * values into ledger calls and ledger rows into markup. AddFuturesPages registers one handler per
 * page name. A handler picks its accounts from the request, calls the ledger or queries its
 * tables, and has small helpers turn each row into named attributes for a Row element. Pages that
 * change an order read it back from the books before answering, so they show the same state as the
 * lists do. No state is kept here: the handlers share only a pointer to the ledger, which must
 * outlive them. Three conditional-order pages wrap handlers registered earlier, so registration
 * order matters.
 */
#include "sim/brokerage/BrokerageFuturesPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/brokerage/BrokeragePageText.h"

namespace sim {

namespace {


// The head of the order queries; callers append their own WHERE, hence the trailing space. The
// aliases are the keys by which OrderAttrs, OrderEvents and the page filters read a row, so
// renaming one here means renaming it there. The LEFT JOIN keeps an order whose contract is not in
// fut_contracts, with only its name missing.
const char* kOrderColumns =
    "SELECT o.oid AS oid, o.order_no AS order_no, o.aid AS aid, o.tdate AS tdate, o.product_type AS product_type, "
    "o.comm AS comm, c.name AS name, o.bs AS bs, o.price_type AS price_type, o.price AS price, o.cond AS cond, "
    "o.offset AS offset, o.comm2 AS comm2, o.bs2 AS bs2, o.qoriginal AS qoriginal, o.qcancel AS qcancel, "
    "o.qmatched AS qmatched, o.amount AS amount, o.state AS state, o.create_time AS create_time, "
    "o.update_time AS update_time, o.cid AS cid, o.session AS session, o.pre_order AS pre_order, "
    "o.reject_flag AS reject_flag, o.reject_price AS reject_price "
    "FROM fut_orders o LEFT JOIN fut_contracts c ON c.comm = o.comm ";

// The state attributes of an order, as every order page and list reads them.
PageAttrs OrderAttrs(LedgerRow& o) {
  // Quantities, the state with its text, the average price and the open flag are derived in one
  // place from the raw row, so the row must carry all the columns of kOrderColumns.
  PageOrderState s = PageOrderStateOf(o);
  // The three Can flags share one value, so an order that is no longer open loses cancel and
  // modify together. Type and IsPreOrder are two spellings of the same column, and RejectFlag
  // turns the stored 1 into Y and anything else into N.
  return {{"OrderNo", o["order_no"]},
          {"TDate", o["tdate"]},
          {"OID", o["oid"]},
          {"AID", o["aid"]},
          {"Mode", "1"},
          {"Type", o["pre_order"] == "1" ? "1" : "0"},
          {"IsPreOrder", o["pre_order"] == "1" ? "Y" : "N"},
          {"ProductType", o["product_type"]},
          {"CommID", o["comm"]},
          {"CommName", o["name"]},
          {"BS", o["bs"]},
          {"CommID2", o["comm2"]},
          {"BS2", o["bs2"]},
          {"PriceType", o["price_type"]},
          {"Price", o["price"]},
          {"Cond", o["cond"]},
          {"Offset", o["offset"]},
          {"Qoriginal", s.original},
          {"Qcurrent", s.current},
          {"Qmatched", s.matched},
          {"CreateTime", o["create_time"]},
          {"UpdateTime", o["update_time"]},
          {"CanCancel", s.open},
          {"CanModify", s.open},
          {"CanHigh", s.open},
          {"State", s.state},
          {"StateMsg", s.stateMsg},
          {"AvgPrice", s.avgPrice},
          {"Amt", o["amount"]},
          {"CID", o["cid"]},
          {"Session", o["session"]},
          {"RejectFlag", o["reject_flag"] == "1" ? "Y" : "N"},
          {"RejectPrice", o["reject_price"]},
          {"Source", "W"},
          {"Code", "0"}};
}

// Reads one order back by its id after a call that placed or changed it. An id that is not in the
// books gives an empty attribute list, not an error, so a caller has to test the ledger's result
// first. The optional row is copied out before the attributes are built.
PageAttrs OrderById(BrokerageFuturesLedger& books, long long oid, LedgerRow* row = nullptr) {
  LedgerRows rows = books.Query(std::string(kOrderColumns) + "WHERE o.oid=?1", {std::to_string(oid)});
  if (rows.empty()) return {};
  if (row) *row = rows[0];
  return OrderAttrs(rows[0]);
}

// The events of an order as Detail/Subrow elements.
std::string OrderEvents(BrokerageFuturesLedger& books, LedgerRow& o) {
  // A fill event names its fill by omid, and that is where fee and tax come from. The join is a
  // LEFT JOIN because placing, reducing, cancelling and repricing have no fill; SQLite's printf
  // turns their NULL fee and tax into 0.00. Ordering by odid keeps the events in the order they
  // were numbered.
  LedgerRows events = books.Query(
      "SELECT e.odid AS odid, e.action AS action, e.create_time AS create_time, e.qcancel AS qcancel, "
      "e.qcurrent AS qcurrent, e.price_match AS price_match, e.qty_match AS qty_match, e.omid AS omid, "
      "e.match_time AS match_time, e.price_before AS price_before, e.price_after AS price_after, "
      "printf('%.2f', f.fee) AS fee, printf('%.2f', f.tax) AS tax FROM fut_events e LEFT JOIN fut_fills f ON f.omid = e.omid WHERE e.oid=?1 "
      "ORDER BY e.odid",
      {o["oid"]});
  // What belongs to the order as a whole (contract, side, number, price type) is repeated on each
  // Subrow from the order's row, while quantities, prices and times come from the event. A reader
  // can therefore use one Subrow without its parent Row.
  std::string subrows;
  for (LedgerRow& e : events) {
    subrows += PageElement("Subrow", {{"Action", e["action"]},
                                      {"CreateTime", e["create_time"]},
                                      {"ODID", e["odid"]},
                                      {"TDate", o["tdate"]},
                                      {"ProductType", o["product_type"]},
                                      {"CommID", o["comm"]},
                                      {"CommName", o["name"]},
                                      {"BS", o["bs"]},
                                      {"Offset", o["offset"]},
                                      {"OrderNo", o["order_no"]},
                                      {"OID", o["oid"]},
                                      {"Qcancel", e["qcancel"]},
                                      {"Qcurrent", e["qcurrent"]},
                                      {"PriceMatch", e["price_match"]},
                                      {"QtyMatch", e["qty_match"]},
                                      {"MatchTime", e["match_time"]},
                                      {"OMID", e["omid"]},
                                      {"Fee", e["fee"]},
                                      {"Tax", e["tax"]},
                                      {"Currency", "TWD"},
                                      {"PriceBefore", e["price_before"]},
                                      {"PriceAfter", e["price_after"]},
                                      {"PriceType", o["price_type"]},
                                      {"Cond", o["cond"]}});
  }
  // With no events the Detail element is left out altogether, so the Row carries no empty child.
  return subrows.empty() ? std::string() : "<Detail>" + subrows + "</Detail>";
}

// Today's orders of the accounts (or every day's), the newest first.
LedgerRows OrdersOf(BrokerageFuturesLedger& books, const std::vector<std::string>& accounts, bool past = false) {
  // Newest first holds within one account: the lists are joined in the order of the accounts and
  // not merged, unlike in FillsOf. With past set, ?3 is 1 and the date test drops out; otherwise
  // only orders dated with the ledger's own Today are read, so a test clock moves the day here
  // too.
  LedgerRows all;
  for (const std::string& aid : accounts) {
    LedgerRows rows = books.Query(std::string(kOrderColumns) + "WHERE o.aid=?1 AND (?3 = '1' OR o.tdate=?2) ORDER BY o.oid DESC",
                                  {aid, books.Today(), past ? "1" : "0"});
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

// Reads the accounts' fills of today, or of every day when past is set, each with data of its
// order and contract. The contract is joined on the fill's own comm, not the order's, so the
// second leg of a two-leg order shows its own contract and name. The price columns are formatted
// to two decimals in SQL, so callers that add or multiply them work with the rounded values.
LedgerRows FillsOf(BrokerageFuturesLedger& books, const std::vector<std::string>& accounts, bool past = false) {
  LedgerRows all;
  for (const std::string& aid : accounts) {
    // The join to fut_orders is an inner one, since number, product type and order price are read
    // from it; the contract is a LEFT JOIN and may leave the name empty. The order's limit comes
    // back as order_price to keep it apart from the price of the fill.
    LedgerRows rows = books.Query(
        "SELECT f.omid AS omid, f.oid AS oid, f.aid AS aid, f.tdate AS tdate, f.comm AS comm, f.bs AS bs, "
        "printf('%.2f', f.price) AS price, f.qty AS qty, f.match_time AS match_time, printf('%.2f', f.fee) AS fee, "
        "printf('%.2f', f.tax) AS tax, "
        "o.order_no AS order_no, o.product_type AS product_type, o.offset AS offset, o.cond AS cond, "
        "o.price AS order_price, o.cid AS cid, o.session AS session, c.name AS name "
        "FROM fut_fills f JOIN fut_orders o ON o.oid = f.oid LEFT JOIN fut_contracts c ON c.comm = f.comm "
        "WHERE f.aid=?1 AND (?3 = '1' OR f.tdate=?2) ORDER BY f.omid DESC",
        {aid, books.Today(), past ? "1" : "0"});
    all.insert(all.end(), rows.begin(), rows.end());
  }
  // The newest fill first, whichever account it belongs to.
  std::stable_sort(all.begin(), all.end(), [](const LedgerRow& x, const LedgerRow& y) {
    // The ids are compared as numbers because the rows hold text, where 9 would sort after 10. The
    // rows come in as const, hence at() and not the subscript used elsewhere.
    return LedgerInt(x.at("omid")) > LedgerInt(y.at("omid"));
  });
  return all;
}

// The delivery month YYYYMM of a contract code whose last two characters are the month letter
// (A to L, or M to X for puts) and the year's last digit; empty for any other code.
std::string ContractMonthOf(const std::string& comm) {
  // The test on the length comes first because the next line reads the last two characters.
  if (comm.size() < 2) return "";
  const char m = comm[comm.size() - 2], y = comm[comm.size() - 1];
  // A code without a month ending is normal, not an error: TXN ends in X and N, the N is no digit,
  // and the result is empty. Callers put that empty text in the answer as it is.
  if (m < 'A' || m > 'X' || y < '0' || y > '9') return "";
  char buf[16];
  // The remainder folds the second dozen of letters onto the first. A code ending in C5 gives 2 %
  // 12 + 1 = 3, so 202503; one ending in O5 gives 14 % 12 + 1 = 3, the same month. The year is
  // 2020 plus the digit, so results lie between 202001 and 202912, six characters that fit the
  // buffer.
  std::snprintf(buf, sizeof buf, "%d%02d", 2020 + (y - '0'), (m - 'A') % 12 + 1);
  return buf;
}

// Expects a row of FillsOf. PriceMatch is the price the fill was made at, Price the one the order
// asked for, and the two may differ. The currency and source are constants, as the books keep a
// single currency for fills.
PageAttrs FillAttrs(LedgerRow& f) {
  return {{"TDate", f["tdate"]},       {"AID", f["aid"]},         {"OID", f["oid"]},
          {"OrderNo", f["order_no"]},  {"ProductType", f["product_type"]}, {"CommID", f["comm"]},
          {"CommName", f["name"]},     {"BS", f["bs"]},           {"PriceMatch", f["price"]},
          {"QtyMatch", f["qty"]},      {"Offset", f["offset"]},   {"Cond", f["cond"]},
          {"MatchTime", f["match_time"]}, {"OMID", f["omid"]},    {"Fee", f["fee"]},
          {"Tax", f["tax"]},           {"Currency", "TWD"},       {"Source", "W"},
          {"CID", f["cid"]},           {"Price", f["order_price"]}, {"Session", f["session"]}};
}

// Reads the net positions of one account, by contract code. The inner join means that a position
// shows only if its contract is known, since without reference price, multiplier and margin
// PositionAttrs could not value it. Average and reference price are rounded to two decimals here,
// before anything is computed from them.
LedgerRows PositionsOf(BrokerageFuturesLedger& books, const std::string& aid) {
  return books.Query(
      "SELECT p.aid AS aid, p.comm AS comm, p.net AS net, printf('%.2f', p.avg) AS avg, p.tdate AS tdate, "
      "c.name AS name, c.product_type AS product_type, printf('%.2f', c.ref) AS ref, c.multiplier AS mult, c.margin AS margin "
      "FROM fut_positions p JOIN fut_contracts c ON c.comm = p.comm WHERE p.aid=?1 ORDER BY p.comm",
      {aid});
}

// Turns a signed net position into a side and an unsigned quantity and values it at the contract's
// reference price. Expects a row of PositionsOf.
PageAttrs PositionAttrs(LedgerRow& p) {
  long long net = LedgerInt(p["net"]);
  long long qty = net < 0 ? -net : net;
  double avg = LedgerReal(p["avg"]), ref = LedgerReal(p["ref"]), mult = LedgerReal(p["mult"]);
  // The sign of net makes one formula serve both sides. Short 2 at 90 with a reference of 80 and a
  // multiplier of 10 gives (80 - 90) * -2 * 10 = 200, a gain; long 2 at the same prices gives
  // -200.
  double gain = (ref - avg) * static_cast<double>(net) * mult;
  // Margin is charged per contract held, whichever the side, so it uses the unsigned quantity: 2
  // contracts at 1000 need 2000.
  std::string deposit = LedgerMoney(static_cast<double>(qty) * LedgerReal(p["margin"]));
  // MatchPrice and AvgPrice are both the average, because the books keep one averaged position per
  // contract and no separate lots. Cost is that average times contracts and multiplier, so 2 at 90
  // with a multiplier of 10 cost 1800. BQty and SQty repeat the quantity under the side held and
  // put 0 under the other.
  return {{"ProductType", p["product_type"]},
          {"CommID", p["comm"]},
          {"CommName", p["name"]},
          {"BS", net > 0 ? "B" : "S"},
          {"Qty", std::to_string(qty)},
          {"MatchPrice", p["avg"]},
          {"AvgPrice", p["avg"]},
          {"Gain", LedgerMoney(gain)},
          {"RefPrice", p["ref"]},
          {"CurPrice", p["ref"]},
          {"Deposit", deposit},
          {"Deposit1", deposit},
          {"TDate", p["tdate"]},
          {"Cost", LedgerMoney(avg * static_cast<double>(qty) * mult)},
          {"Currency", "TWD"},
          {"BQty", net > 0 ? std::to_string(qty) : "0"},
          {"SQty", net < 0 ? std::to_string(qty) : "0"},
          {"Source", "W"}};
}

// Writes the account's equity as one line of key=value pairs parted by semicolons. The text is not
// escaped here; the page that sends it does that.
std::string EquityText(BrokerageFuturesLedger& books, const std::string& aid) {
  FuturesEquity e = books.Equity(aid);
  return "Currency=TWD;Cash=" + LedgerMoney(e.cash) + ";Realized=" + LedgerMoney(e.realized) +
         ";Fees=" + LedgerMoney(e.fees) + ";Taxes=" + LedgerMoney(e.taxes) + ";OpenGain=" + LedgerMoney(e.openGain) +
         ";Equity=" + LedgerMoney(e.equity) + ";Margin=" + LedgerMoney(e.margin) +
         ";Available=" + LedgerMoney(e.available);
}

// Fills an order request from positional values, starting at index first. The order of the
// pointers is the order in which the page sends its values, so a field inserted in the list shifts
// all those after it. With first at 1 the contract is value 2 and the quantity value 6. The
// session is not set here, and the client's id is left to the caller.
FuturesOrderRequest OrderRequest(const std::string& aid, const std::vector<std::string>& v, size_t first) {
  FuturesOrderRequest q;
  q.aid = aid;
  PageReadValues(v, first, {&q.productType, &q.comm, &q.bs, &q.priceType, &q.price, &q.quantity, &q.offset, &q.cond,
                            &q.comm2, &q.bs2});
  return q;
}

}  // namespace

// Gives other code an order in the same form as the order pages. An id that is not in the books
// yields a Row built from no attributes.
std::string FuturesOrderRow(BrokerageFuturesLedger& ledger, long long oid) {
  return PageElement("Row", OrderById(ledger, oid));
}

// Registers the futures pages. Call it after the stock pages are in place, because it looks up
// three of their handlers further down and wraps them. The ledger is passed by reference and kept
// by address, so it has to live as long as the pages can be asked.
void AddFuturesPages(BrokeragePages& pages, BrokerageFuturesLedger& books) {
  BrokerageFuturesLedger* b = &books;

  // The account comes from PageFirstAccount, not from the order values, which therefore start at
  // 1. Ten fields fill values 1 to 10, and the client's own id is taken from value 12.
  pages.Set("efOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    FuturesOrderRequest q = OrderRequest(PageFirstAccount(r), v, 1);
    q.cid = PageAt(v, 12);
    LedgerResult placed = b->PlaceOrder(q);
    // A refusal answers with a Row whose Mode is 0 and which carries the ledger's code and
    // message. An accepted order is read back by its id, so the answer holds the number and state
    // the books gave it.
    if (!placed.ok()) return PageData(ctx, PageElement("Row", {{"Mode", "0"}, {"Code", placed.code}, {"CodeMsg", placed.message}}));
    return PageData(ctx, PageElement("Row", OrderById(*b, placed.id)));
  });

  // Places several orders, each posted row naming its own account in value 0. That account is
  // checked against the request with PageAllows before the ledger is called. The rows are placed
  // one by one: a refused row becomes an error row in its place, and orders before and after it
  // stand.
  pages.Set("efMultiOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::vector<std::string>& v : PageRows(r)) {
      std::string aid = PageAt(v, 0);
      LedgerResult placed = PageAllows(r, aid) ? b->PlaceOrder(OrderRequest(aid, v, 2)) : PageAccountRefused("F100");
      rows += placed.ok() ? PageElement("Row", OrderById(*b, placed.id)) : PageErrorRow(placed);
    }
    return PageData(ctx, rows);
  });

  // The value positions follow the page and not the parameters of ChangeOrder: number at 3, id at
  // 2, quantity at 9, price at 12, price type at 11. PageChangeKind turns value 0 into the
  // ledger's kind of change. The ledger looks the order up within the given account, so another
  // account's number does not match.
  pages.Set("efModifyOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    LedgerResult changed = b->ChangeOrder(PageFirstAccount(r), PageAt(v, 3), PageAt(v, 2),
                                          PageChangeKind(PageAt(v, 0)), PageAt(v, 9), PageAt(v, 12), PageAt(v, 11));
    if (!changed.ok())
      return PageData(ctx, PageElement("Row", {{"OrderNo", PageAt(v, 3)}, {"Mode", "0"}, {"Code", changed.code},
                                               {"CodeMsg", changed.message}}));
    return PageData(ctx, PageElement("Row", OrderById(*b, changed.id)));
  });

  // Cancels what is left of several orders, using kind 0, which needs no quantity or price. As
  // with placing several, the account of each row is checked on its own, and one refusal does not
  // undo the cancels already made.
  pages.Set("efMultiCancelOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::vector<std::string>& v : PageRows(r)) {
      std::string aid = PageAt(v, 0);
      LedgerResult cancelled =
          PageAllows(r, aid) ? b->ChangeOrder(aid, PageAt(v, 3), PageAt(v, 2), 0, "", "", "") : PageAccountRefused("F100");
      rows += cancelled.ok() ? PageElement("Row", OrderById(*b, cancelled.id)) : PageErrorRow(cancelled);
    }
    return PageData(ctx, rows);
  });

  pages.Set("efQueryAll", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // p0 names one order by its number, p1 by its id: that order alone.
    const std::vector<std::string> v = PageValues(r);
    // Here an empty value filters nothing, so a request without either lists all of today's
    // orders. With both given, both must match.
    const std::string one = PageAt(v, 0), id = PageAt(v, 1);
    std::string rows;
    for (LedgerRow& o : OrdersOf(*b, PageAccounts(r)))
      if ((one.empty() || o["order_no"] == one) && (id.empty() || o["oid"] == id))
        rows += PageElement("Row", OrderAttrs(o), OrderEvents(*b, o));
    return PageData(ctx, rows);
  });

  pages.Set("efQueryOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // p3 the order's id and p4 its number: that order of the accounts alone (without a number
    // none), with its code and message.
    const std::vector<std::string> v = PageValues(r);
    // The number is required and the id only narrows the match. Numbers start afresh each trade
    // day, but OrdersOf reads today's orders by default, so an old order with the same number is
    // not picked up.
    const std::string id = PageAt(v, 3), number = PageAt(v, 4);
    std::string rows;
    for (LedgerRow& o : OrdersOf(*b, PageAccounts(r)))
      if (!number.empty() && o["order_no"] == number && (id.empty() || o["oid"] == id))
        rows += PageElement("Row", {{"OrderNo", o["order_no"]}, {"OID", o["oid"]}, {"Code", "0"}, {"CodeMsg", ""}});
    return PageData(ctx, rows);
  });

  pages.Set("efQueryOrderDetail", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // One order's life: p3 the order's id (may be empty) and p4 its number (without one, none).
    const std::vector<std::string> v = PageValues(r);
    // Same selection as efQueryOrder, but the answer carries the order's full attributes and its
    // events.
    const std::string id = PageAt(v, 3), number = PageAt(v, 4);
    std::string rows;
    for (LedgerRow& o : OrdersOf(*b, PageAccounts(r)))
      if (!number.empty() && o["order_no"] == number && (id.empty() || o["oid"] == id))
        rows += PageElement("Row", OrderAttrs(o), OrderEvents(*b, o));
    return PageData(ctx, rows);
  });

  // Lists today's fills over the request's accounts, newest first across the accounts.
  pages.Set("efMatch", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (LedgerRow& f : FillsOf(*b, PageAccounts(r))) rows += PageElement("Row", FillAttrs(f));
    return PageData(ctx, rows);
  });

  pages.Set("efPosition", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r))
      for (LedgerRow& p : PositionsOf(*b, aid)) rows += PageElement("Row", PositionAttrs(p));
    return PageData(ctx, rows);
  });

  pages.Set("efEquity", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return PageResult(ctx, PageEscape(EquityText(*b, PageFirstAccount(r))));
  });

  // Passing true drops the date filter, so orders of every day are listed, today's included; no
  // date range of the request is applied here.
  pages.Set("efQueryHisOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (LedgerRow& o : OrdersOf(*b, PageAccounts(r), true)) rows += PageElement("Row", OrderAttrs(o), OrderEvents(*b, o));
    return PageData(ctx, rows);
  });

  pages.Set("efHisMatch", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    long long count = 0, contracts = 0;
    // The totals of the range: quantity, fee, tax and premium of the futures, of the options
    // and of both, in whole contracts and dollars as the fills booked them.
    double qty[2] = {0, 0}, fee[2] = {0, 0}, tax[2] = {0, 0}, premium[2] = {0, 0};
    for (LedgerRow& f : FillsOf(*b, PageAccounts(r), true)) {
      PageAttrs attrs = FillAttrs(f);
      const bool option = f["product_type"] == "1";
      const double q = LedgerReal(f["qty"]);
      // The multiplier belongs to the contract, not to the fill, so it is looked up for each row.
      // A contract that is not found counts with 0, which makes its premium 0.
      LedgerRows c = b->Query("SELECT multiplier FROM fut_contracts WHERE comm = ?1", {f["comm"]});
      const double mult = c.empty() ? 0.0 : LedgerReal(c[0]["multiplier"]);
      // Only options have a premium: 2 contracts at 30 with a multiplier of 10 make 600. A futures
      // fill reports 0 and adds nothing to the total.
      const double prem = option ? LedgerReal(f["price"]) * q * mult : 0.0;
      attrs.push_back({"CommYM", ContractMonthOf(f["comm"])});
      attrs.push_back({"OptionStrikePrice", ""});
      attrs.push_back({"RealizePremium", LedgerMoney(prem)});
      rows += PageElement("Row", attrs);
      ++count;
      contracts += LedgerInt(f["qty"]);
      // The product type is the order's, so a fill is counted as an option when its order was
      // placed with type 1.
      const int k = option ? 1 : 0;
      qty[k] += q;
      fee[k] += LedgerReal(f["fee"]);
      tax[k] += LedgerReal(f["tax"]);
      premium[k] += prem;
    }
    // Rounding follows the summing: two fees of 1.25 give 2.50 and so 3, where rounding each first
    // would give 2.
    auto whole = [](double v) { return std::to_string(std::llround(v)); };
    // The SUM values are rounded from the unrounded sums and not added up from the F and O values,
    // so they can differ by one: 0.5 and 0.5 show as 1 and 1, with a sum of 1.
    return PageData(ctx, rows + PageElement("Global", {{"Count", std::to_string(count)},
                                                       {"Contracts", std::to_string(contracts)},
                                                       {"F_TotalQty", whole(qty[0])},
                                                       {"F_TotalFee", whole(fee[0])},
                                                       {"F_TotalTax", whole(tax[0])},
                                                       {"F_TotalPremium", whole(premium[0])},
                                                       {"O_TotalQty", whole(qty[1])},
                                                       {"O_TotalFee", whole(fee[1])},
                                                       {"O_TotaTax", whole(tax[1])},
                                                       {"O_TotalPremium", whole(premium[1])},
                                                       {"SUM_TotalQty", whole(qty[0] + qty[1])},
                                                       {"SUM_TotalFee", whole(fee[0] + fee[1])},
                                                       {"SUM_TotalTax", whole(tax[0] + tax[1])},
                                                       {"SUM_TotalPremium", whole(premium[0] + premium[1])}}));
  });

  // Lists the closes of every day for the accounts, oldest first within each. A close is what the
  // ledger keeps when a fill offsets a position on the other side.
  pages.Set("efClosedPosition", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r)) {
      // The close names the fill that caused it, and that fill names its order; match time, fee,
      // tax, order number and product type are reached over these two joins. The contract is a
      // LEFT JOIN, as only its name depends on it.
      LedgerRows closed = b->Query(
          "SELECT k.aid AS aid, k.tdate AS tdate, k.comm AS comm, k.bs AS bs, k.qty AS qty, "
          "printf('%.2f', k.open_price) AS open_price, printf('%.2f', k.price) AS price, "
          "printf('%.2f', k.gain) AS gain, k.open_date AS open_date, f.match_time AS match_time, f.fee AS fee, "
          "f.tax AS tax, o.order_no AS order_no, o.oid AS oid, o.product_type AS product_type, c.name AS name "
          "FROM fut_closed k JOIN fut_fills f ON f.omid = k.omid JOIN fut_orders o ON o.oid = f.oid "
          "LEFT JOIN fut_contracts c ON c.comm = k.comm WHERE k.aid=?1 ORDER BY k.id",
          {aid});
      for (LedgerRow& k : closed) {
        // The opened side is always the opposite of the closing one, so it is derived and not
        // stored. A buy of 2 that closes a short shows B on the Row and S as OrgBS. The opening
        // price is the position's average, so there is one Subrow per close.
        std::string lot = PageElement("Subrow", {{"OrgTDate", k["open_date"]}, {"OrgQty", k["qty"]},
                                                 {"OrgPrice", k["open_price"]}, {"OrgBS", k["bs"] == "B" ? "S" : "B"},
                                                 {"OrgCurrency", "TWD"}});
        rows += PageElement("Row",
                            {{"ProductType", k["product_type"]}, {"MatchTime", k["tdate"] + " " + k["match_time"]},
                             {"BS", k["bs"]}, {"CommID", k["comm"]}, {"CommName", k["name"]}, {"Qty", k["qty"]},
                             {"AvgPrice", k["price"]}, {"Currency", "TWD"}, {"Fee", k["fee"]}, {"Tax", k["tax"]},
                             {"Gain", k["gain"]}, {"OrderNo", k["order_no"]}, {"OID", k["oid"]}, {"TDate", k["tdate"]},
                             {"OffsetGain", k["gain"]}, {"Source", "W"}},
                            "<Detail>" + lot + "</Detail>");
      }
    }
    return PageData(ctx, rows);
  });

  // The day trades: the positions closed on the day they were opened, today's or those of a
  // date range (the positional start and end date).
  auto dayTrades = [b](const BrokerageRequest& r, const BrokeragePageContext& ctx, bool history) {
    // Both bounds start as today, which makes the plain page a range of a single day. The history
    // page replaces both.
    std::string from = b->Today(), to = b->Today();
    if (history) {
      // A missing parameter becomes an empty bound, and the query reads an empty bound as open on
      // that side. With p0 at 20270104 and no p1, everything from that day on is listed.
      auto p0 = r.Param("p0"), p1 = r.Param("p1");
      from = p0 ? *p0 : "";
      to = p1 ? *p1 : "";
    }
    std::string rows;
    // Dates are text in the form YYYYMMDD, so comparing them as text compares them in time. The
    // condition that open_date equals tdate is what makes a close a day trade; the range then
    // applies to that one date.
    for (LedgerRow& k : b->Query(
             "SELECT k.tdate AS tdate, k.comm AS comm, k.bs AS bs, k.qty AS qty, printf('%.2f', k.open_price) AS open_price, "
             "printf('%.2f', k.price) AS price, printf('%.2f', k.gain) AS gain, k.open_date AS open_date, "
             "printf('%.2f', f.fee) AS fee, printf('%.2f', f.tax) AS tax, o.order_no AS order_no, o.oid AS oid, "
             "COALESCE(c.name, k.comm) AS name FROM fut_closed k JOIN fut_fills f ON f.omid = k.omid "
             "JOIN fut_orders o ON o.oid = f.oid LEFT JOIN fut_contracts c ON c.comm = k.comm "
             "WHERE k.aid = ?1 AND k.open_date = k.tdate AND (?2 = '' OR k.tdate >= ?2) AND (?3 = '' OR k.tdate <= ?3) "
             "ORDER BY k.id",
             {PageFirstAccount(r), from, to})) {
      rows += PageElement("Row", {{"MatchDate", k["tdate"]},        {"DayTradeDate", k["tdate"]}, {"TDate", k["open_date"]},
                                  {"OrderNo", k["order_no"]},       {"CommName", k["name"]},
                                  {"CommYM", ContractMonthOf(k["comm"])}, {"BS", k["bs"]},    {"CP", ""},
                                  {"OptionStrikePrice", ""},        {"Cost", k["open_price"]},  {"SettleCost", k["price"]},
                                  {"MatchPrice", k["open_price"]},  {"OffsetTDate", k["tdate"]},
                                  {"OffsetOrderNo", k["order_no"]}, {"OffsetMatchPrice", k["price"]},
                                  {"Oid", k["oid"]},                {"Currency", "TWD"},        {"Fee", k["fee"]},
                                  {"Tax", k["tax"]},                {"Qty", k["qty"]},          {"DayTradeQty", k["qty"]},
                                  {"Gain", k["gain"]},              {"Memo", ""}});
    }
    return PageData(ctx, rows);
  };
  // The shared lambda is captured by copy, because the local variable is gone once AddFuturesPages
  // returns. The same holds for the other shared helpers below.
  pages.Set("efQueryDayTrade", [dayTrades](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return dayTrades(r, ctx, false);
  });
  pages.Set("efQueryHisDayTrade", [dayTrades](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return dayTrades(r, ctx, true);
  });

  // Margins belong to the contracts and not to an account, so the request is not read. The
  // maintenance figure is 75 percent of the margin, taken before rounding: 1000 gives 750.00.
  pages.Set("efQueryMargin", [b](const BrokerageRequest&, const BrokeragePageContext& ctx) {
    std::string rows;
    for (LedgerRow& c : b->Query("SELECT comm, name, printf('%.2f', margin) AS margin, "
                                 "printf('%.2f', margin * 0.75) AS keep FROM fut_contracts ORDER BY comm",
                                 {}))
      rows += PageElement("Row", {{"CommID", c["comm"]}, {"CommName", c["name"]}, {"Deposit", c["margin"]},
                                  {"KeepDeposit", c["keep"]}});
    return PageData(ctx, rows);
  });

  // Today's buys and sells per contract, with the net position they leave.
  pages.Set("efRtPosition", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r)) {
      // Each average is amount over quantity of one side: buys of 2 at 100 and 1 at 110 give 310 /
      // 3, shown as 103.33. When a side has no fills, NULLIF turns its quantity of 0 into NULL,
      // the division yields NULL, and COALESCE makes the price 0.00. The rows come from today's
      // fills, so a contract held but not traded today does not appear.
      LedgerRows list = b->Query(
          "SELECT f.comm AS comm, c.name AS name, c.product_type AS product_type, "
          "SUM(CASE WHEN f.bs='B' THEN f.qty ELSE 0 END) AS buy, "
          "printf('%.2f', COALESCE(SUM(CASE WHEN f.bs='B' THEN f.price * f.qty END) / "
          "NULLIF(SUM(CASE WHEN f.bs='B' THEN f.qty ELSE 0 END), 0), 0)) AS buy_price, "
          "SUM(CASE WHEN f.bs='S' THEN f.qty ELSE 0 END) AS sell, "
          "printf('%.2f', COALESCE(SUM(CASE WHEN f.bs='S' THEN f.price * f.qty END) / "
          "NULLIF(SUM(CASE WHEN f.bs='S' THEN f.qty ELSE 0 END), 0), 0)) AS sell_price, "
          "COALESCE((SELECT net FROM fut_positions p WHERE p.aid = f.aid AND p.comm = f.comm), 0) AS net, "
          "printf('%.2f', COALESCE((SELECT avg FROM fut_positions p WHERE p.aid = f.aid AND p.comm = f.comm), 0)) AS avg "
          "FROM fut_fills f LEFT JOIN fut_contracts c ON c.comm = f.comm WHERE f.aid=?1 AND f.tdate=?2 "
          "GROUP BY f.comm ORDER BY f.comm",
          {aid, b->Today()});
      for (LedgerRow& p : list) {
        // The net is the whole position, including what was carried over from earlier days, so it
        // need not equal today's buys less today's sells. A net of -2 shows 0 on the buy side and
        // 2 on the sell side.
        long long net = LedgerInt(p["net"]);
        rows += PageElement("Row", {{"ProductType", p["product_type"]}, {"CommID", p["comm"]}, {"CommName", p["name"]},
                                    {"TradeBuy", p["buy"]}, {"TradeBuyPirce", p["buy_price"]}, {"TradeSell", p["sell"]},
                                    {"TradeSellPirce", p["sell_price"]},
                                    {"PositionBuyQty", std::to_string(net > 0 ? net : 0)},
                                    {"PositionSellQty", std::to_string(net < 0 ? -net : 0)}, {"AvgPrice", p["avg"]},
                                    {"CommYM", ContractMonthOf(p["comm"])}, {"OptionStrikePrice", ""},
                                    {"BuyDealQty", p["buy"]}, {"BuyDealAvgPrice", p["buy_price"]},
                                    {"SellDealQty", p["sell"]}, {"SellDealAvgPrice", p["sell_price"]},
                                    {"BuyQty", std::to_string(net > 0 ? net : 0)},
                                    {"SellQty", std::to_string(net < 0 ? -net : 0)}});
      }
    }
    return PageData(ctx, rows);
  });

  // The equity of today (the books keep no earlier days) and a margin call when the margin is not
  // covered.
  pages.Set("efHisEquity", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // Always a single row for the first account, dated with the ledger's today; the request's
    // dates are not read. F1 to F8 follow the order of the fields in FuturesEquity.
    std::string aid = PageFirstAccount(r);
    FuturesEquity e = b->Equity(aid);
    return PageData(ctx, PageElement("Row", {{"Date", b->Today()},          {"Currency", "TWD"},
                                             {"F1", LedgerMoney(e.cash)},   {"F2", LedgerMoney(e.realized)},
                                             {"F3", LedgerMoney(e.fees)},   {"F4", LedgerMoney(e.taxes)},
                                             {"F5", LedgerMoney(e.openGain)}, {"F6", LedgerMoney(e.equity)},
                                             {"F7", LedgerMoney(e.margin)}, {"F8", LedgerMoney(e.available)}}));
  });
  // Covered calls (stock held against the calls sold): the futures books hold no stock.
  pages.Set("efCoverCall", [](const BrokerageRequest&, const BrokeragePageContext& ctx) { return PageData(ctx, ""); });
  // Lists the accounts whose margin is not covered, with the amount they lack.
  pages.Set("efMarginpress", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r)) {
      FuturesEquity e = b->Equity(aid);
      // An account with exactly 0 available is still covered and gets no row. Below that the
      // shortfall is the available amount with its sign turned: -500 asks for 500.00.
      if (e.available >= 0) continue;
      rows += PageElement("Row", {{"AID", aid},          {"TDate", b->Today()}, {"F1", LedgerMoney(e.equity)},
                                  {"F2", LedgerMoney(e.margin)}, {"Amount", LedgerMoney(-e.available)},
                                  {"Currency", "TWD"}});
    }
    return PageData(ctx, rows);
  });

  // The transactions: one line of text per fill of every day (read as text) and the same fills as
  // rows (F1 contract, F2 contracts, F3 side, F4 price, F5 fee, F6 tax, F7 amount, F8 net).
  auto trans = [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // Text and rows are built in the same pass over the fills, so they list the same fills in the
    // same order, newest first.
    std::string text, rows;
    double qty[2] = {0, 0}, fee[2] = {0, 0}, tax[2] = {0, 0};
    for (LedgerRow& f : FillsOf(*b, PageAccounts(r), true)) {
      text += f["tdate"] + " " + f["order_no"] + " " + f["comm"] + " " + f["bs"] + " " + f["qty"] + "@" + f["price"] +
              " fee " + f["fee"] + " tax " + f["tax"] + "\n";
      LedgerRows mult = b->Query("SELECT multiplier FROM fut_contracts WHERE comm=?1", {f["comm"]});
      // Price times contracts times multiplier: 2 at 100 with a multiplier of 10 make 2000. Here a
      // contract that is not found counts with a multiplier of 1, so the amount falls back to
      // price times contracts.
      double amount = LedgerReal(f["price"]) * static_cast<double>(LedgerInt(f["qty"])) *
                      (mult.empty() ? 1 : LedgerReal(mult[0]["multiplier"]));
      double costs = LedgerReal(f["fee"]) + LedgerReal(f["tax"]);
      // F8 is the fill's effect on money: a buy costs the amount and its fees, a sell brings the
      // amount less its fees. With an amount of 2000 and costs of 100, a buy shows -2100 and a
      // sell 1900.
      rows += PageElement("Row", {{"TDate", f["tdate"]}, {"F1", f["comm"]}, {"F2", f["qty"]}, {"F3", f["bs"]},
                                  {"F4", f["price"]}, {"F5", f["fee"]}, {"F6", f["tax"]}, {"F7", LedgerMoney(amount)},
                                  {"F8", LedgerMoney(f["bs"] == "B" ? -amount - costs : amount - costs)},
                                  {"Currency", "TWD"}, {"OrderNo", f["order_no"]}, {"CommName", f["name"]},
                                  {"CommYM", ContractMonthOf(f["comm"])}, {"OptionStrikePrice", ""},
                                  {"BS", f["bs"]},
                                  {"MatchPrice", f["price"]}, {"Qty", f["qty"]}, {"Fee", f["fee"]}, {"Tax", f["tax"]}});
      const int k = f["product_type"] == "1" ? 1 : 0;
      qty[k] += LedgerReal(f["qty"]);
      fee[k] += LedgerReal(f["fee"]);
      tax[k] += LedgerReal(f["tax"]);
    }
    // The account's money and the totals of the report.
    const std::string aid = PageFirstAccount(r);
    // The money fields of the Global element describe the first account, whereas the contract, fee
    // and tax totals cover the fills of all the accounts requested. For a request of one account
    // the two go together.
    FuturesEquity e = b->Equity(aid);
    auto whole = [](double v) { return std::to_string(std::llround(v)); };
    const std::string global =
        PageElement("Global", {{"IAmt", LedgerMoney(e.cash)}, {"MarginCall", "0"}, {"MAmt", LedgerMoney(e.realized)},
                               {"Equity", LedgerMoney(e.equity)}, {"Balance", LedgerMoney(e.cash)},
                               {"FQtyTotal", whole(qty[0])}, {"OQtyTotal", whole(qty[1])},
                               {"TotalQty", whole(qty[0] + qty[1])}, {"FFeeTotal", whole(fee[0])},
                               {"OFeeTotal", whole(fee[1])}, {"TotalFee", whole(fee[0] + fee[1])},
                               {"FTaxTotal", whole(tax[0])}, {"OTaxTotal", whole(tax[1])},
                               {"TotalTax", whole(tax[0] + tax[1])}});
    // Only the text is escaped, since it stands beside the Data element as character data; rows
    // and global are already built elements and would be ruined by it.
    return PageResult(ctx, PageEscape(text) + "<Data>" + rows + global + "</Data>");
  };
  // Both names get the same handler, so the two pages give the same answer to the same request.
  pages.Set("efTrans", trans);
  pages.Set("efmergeTrans", trans);

  // The buy/sell report of a day as the brokerage's page: each fill of the date (p0) with its
  // contract, side, contracts, price, fee and tax, and their totals.
  pages.Set("efBuySellReportHtm", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    const std::string date = PageAt(PageValues(r), 0);
    // The account and the date come from the request and go into HTML, so they are escaped at this
    // level. The finished page is escaped once more on return, because it travels as text inside
    // the answer; after the outer level is undone, these values are still escaped as HTML needs.
    std::string html = "<html><body><h3>" + PageEscape(PageFirstAccount(r)) + " " + PageEscape(date) +
                       "</h3><table border='1'><tr><th>Order</th><th>Contract</th><th>Side</th><th>Qty</th>"
                       "<th>Price</th><th>Fee</th><th>Tax</th></tr>";
    long long qty = 0;
    double fee = 0, tax = 0;
    for (LedgerRow& f : FillsOf(*b, PageAccounts(r), true)) {
      // An empty date lets the fills of every day through, so the report then covers the whole
      // history.
      if (!date.empty() && f["tdate"] != date) continue;
      html += "<tr><td>" + PageEscape(f["order_no"]) + "</td><td>" + PageEscape(f["comm"]) + "</td><td>" +
              PageEscape(f["bs"]) + "</td><td>" + f["qty"] + "</td><td>" + f["price"] + "</td><td>" + f["fee"] +
              "</td><td>" + f["tax"] + "</td></tr>";
      qty += LedgerInt(f["qty"]);
      fee += LedgerReal(f["fee"]);
      tax += LedgerReal(f["tax"]);
    }
    // The totals are summed in the loop above from the fills that passed the date test, so they
    // match the rows shown. A date without fills gives a table with only its header and a total of
    // 0.
    html += "<tr><td colspan='3'>Total</td><td>" + std::to_string(qty) + "</td><td></td><td>" + LedgerMoney(fee) +
            "</td><td>" + LedgerMoney(tax) + "</td></tr></table></body></html>";
    return PageData(ctx, PageEscape(html));
  });

  // The account's trading privileges and money as the brokerage's page.
  pages.Set("efPrivilegeHtm", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // The two privileges are fixed text and the same for every account; only the account, its
    // equity and its available money are read. As in the report above, the page is escaped as a
    // whole because it travels as text.
    const std::string aid = PageFirstAccount(r);
    const FuturesEquity e = b->Equity(aid);
    const std::string html = "<html><body><h3>" + PageEscape(aid) + "</h3><table border='1'>"
                             "<tr><td>Day trading</td><td>Y</td></tr><tr><td>Option writing</td><td>Y</td></tr>"
                             "<tr><td>Equity</td><td>" + LedgerMoney(e.equity) + "</td></tr>"
                             "<tr><td>Available</td><td>" + LedgerMoney(e.available) + "</td></tr></table></body></html>";
    return PageData(ctx, PageEscape(html));
  });

  // Uses Withdrawable and not the cash of the account, so money already asked for in a waiting
  // withdrawal is not offered a second time.
  pages.Set("efWithdrawAmount", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r))
      rows += PageElement("Row", {{"AID", aid}, {"Amount", LedgerMoney(b->Withdrawable(aid))}, {"Currency", "TWD"}});
    return PageData(ctx, rows);
  });

  // Gives the bank account stored with the futures account, or empty text when there is no such
  // account. The pages below capture it by copy.
  auto bankAccount = [b](const std::string& aid) {
    LedgerRows rows = b->Query("SELECT bank_account FROM fut_accounts WHERE aid=?1", {aid});
    return rows.empty() ? std::string() : rows[0]["bank_account"];
  };
  pages.Set("efWithdrawBankAccount", [b, bankAccount](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string aid = PageFirstAccount(r);
    return PageData(ctx, PageElement("Row", {{"BankNo", "812"}, {"BankAccount", bankAccount(aid)}, {"Currency", "TWD"},
                                             {"BankName", "台新銀行"}, {"AID", aid},
                                             {"Amount", LedgerMoney(b->Withdrawable(aid))}, {"Type", "1"}}));
  });
  // Names the account to pay into, so the amount is a constant 0.00 and nothing is asked about
  // what may be withdrawn.
  pages.Set("efPayBankAccount", [bankAccount](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string aid = PageFirstAccount(r);
    return PageData(ctx, PageElement("Row", {{"BankNo", "812"}, {"BankAccount", bankAccount(aid)}, {"Currency", "TWD"},
                                             {"BankName", "台新銀行"}, {"Amount", "0.00"}}));
  });

  pages.Set("efWithdrawApply", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    std::string aid = PageFirstAccount(r);
    // Value 0 is the currency and value 1 the amount, both passed on as text for the ledger to
    // check. On success Code is 0 and Msg carries the id of the new withdrawal, which is the id
    // efWithdrawCancel expects as its value 0.
    LedgerResult w = b->Withdraw(aid, PageAt(v, 0), PageAt(v, 1));
    return PageData(ctx, PageElement("Row", {{"Code", w.ok() ? "0" : w.code}, {"Msg", w.ok() ? std::to_string(w.id) : w.message}}));
  });

  pages.Set("efWithdrawCancel", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // The ledger gets the account along with the id, so the cancel is asked for within the
    // request's own account. On success Msg repeats the id that was sent.
    LedgerResult w = b->CancelWithdrawal(PageFirstAccount(r), PageAt(PageValues(r), 0));
    return PageData(ctx, PageElement("Row", {{"Code", w.ok() ? "0" : w.code}, {"Msg", w.ok() ? PageAt(PageValues(r), 0) : w.message}}));
  });

  auto withdrawals = [b](const BrokerageRequest& r, const BrokeragePageContext& ctx, bool past) {
    std::string aid = PageFirstAccount(r);
    // Lists the first account's withdrawals, oldest first, for today or for every day. The account
    // is joined only for its bank account, and COALESCE gives empty text when that is absent.
    LedgerRows list = b->Query(
        "SELECT w.oid, w.aid, w.tdate, w.create_time, w.currency, printf('%.2f', w.amount) AS amount, w.status, "
        "COALESCE(a.bank_account, '') AS bank_account FROM fut_withdrawals w LEFT JOIN fut_accounts a ON a.aid = w.aid "
        "WHERE w.aid=?1 AND (?3 = '1' OR w.tdate=?2) ORDER BY w.oid",
        {aid, b->Today(), past ? "1" : "0"});
    std::string rows;
    for (LedgerRow& w : list) {
      // The books' states (0 waiting, 1 paid, 9 cancelled) in the codes the answer carries:
      // 0 applied, 30 done, 90 another state named by its text.
      const std::string& s = w["status"];
      // Whatever is neither 0 nor 9 counts as done, which is the booked state 1. The same two
      // tests choose the text on the next line, so code and text have to be changed together.
      const std::string code = s == "0" ? "0" : s == "9" ? "90" : "30";
      const std::string text = s == "0" ? "Pending" : s == "9" ? "Cancelled" : "Done";
      // Only a waiting withdrawal may still be changed, so CanModify is Y for state 0 alone.
      // StateMsg and State carry the same text.
      rows += PageElement("Row", {{"Interest", "0"}, {"WDMsg", "W"}, {"BankNo", "812"},
                                  {"BankAccount", w["bank_account"]}, {"StateMsg", text},
                                  {"AID", w["aid"]},       {"TDate", w["tdate"]},       {"OID", w["oid"]},
                                  {"WD", "W"},             {"Amount", w["amount"]},     {"Currency", w["currency"]},
                                  {"Status", code},        {"Type", "1"},               {"CreateTime", w["create_time"]},
                                  {"CreateDate", w["tdate"]}, {"State", text},
                                  {"CanModify", w["status"] == "0" ? "Y" : "N"}, {"Source", "W"}});
    }
    return PageData(ctx, rows);
  };
  pages.Set("efQueryWithdraw", [withdrawals](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return withdrawals(r, ctx, false);
  });
  pages.Set("efQueryHisWithdraw", [withdrawals](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return withdrawals(r, ctx, true);
  });

  // Conditional orders. The execute and cancel pages are the stock market's too: a request whose
  // market letter is "F" is the futures books', any other goes on to the stock pages.
  auto condRow = [b](long long ioid) {
    // Reads the conditional order afresh, so that the set, execute, cancel and list pages all show
    // its present state in one form. An id that is not found gives empty text and thus no row.
    LedgerRows rows = b->Query(
        "SELECT k.ioid AS ioid, k.aid AS aid, k.date AS date, k.product_type AS product_type, k.comm AS comm, "
        "c.name AS name, k.bs AS bs, k.price_type AS price_type, k.price AS price, k.qty AS qty, k.offset AS offset, "
        "k.cond AS cond, k.state AS state, k.create_time AS create_time, k.update_time AS update_time "
        "FROM fut_cond k LEFT JOIN fut_contracts c ON c.comm = k.comm WHERE k.ioid=?1",
        {std::to_string(ioid)});
    if (rows.empty()) return std::string();
    LedgerRow& k = rows[0];
    // State 10 is the only one in which an order can still be executed or cancelled, so one flag
    // drives both Can values and the first text. State 60 takes the second text and any other
    // state the third.
    bool waiting = k["state"] == "10";
    static const char* kStates[] = {"等待觸發", "已觸發", "已取消"};
    // The books keep one date and one quantity for a conditional order, so FromDate and EndDate
    // are both that date, and Qcurrent equals Qoriginal even after it was executed or cancelled.
    return PageElement("Row", {{"IOID", k["ioid"]},         {"Date", k["date"]},         {"AID", k["aid"]},
                               {"FromDate", k["date"]},     {"EndDate", k["date"]},      {"Mode", "1"},
                               {"ProductType", k["product_type"]}, {"CommID", k["comm"]}, {"CommName", k["name"]},
                               {"BS", k["bs"]},             {"PriceType", k["price_type"]}, {"Price", k["price"]},
                               {"Qoriginal", k["qty"]},     {"Qcurrent", k["qty"]},      {"Offset", k["offset"]},
                               {"Cond", k["cond"]},         {"State", k["state"]},
                               {"StateMsg", waiting ? kStates[0] : k["state"] == "60" ? kStates[1] : kStates[2]},
                               {"CreateTime", k["create_time"]}, {"CanCancel", waiting ? "Y" : "N"},
                               {"CanExecute", waiting ? "Y" : "N"}});
  };
  pages.Set("efIOrderSet", [b, condRow](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    FuturesOrderRequest q;
    q.aid = PageFirstAccount(r);
    // The order fields start at value 2 here and end with the condition: a conditional order takes
    // no second leg, so comm2 and bs2 stay empty.
    PageReadValues(v, 2, {&q.productType, &q.comm, &q.bs, &q.priceType, &q.price, &q.quantity, &q.offset, &q.cond});
    LedgerResult set = b->SetCondOrder(q);
    if (!set.ok()) return PageError(ctx, set.code, set.message);
    return PageData(ctx, condRow(set.id));
  });
  pages.Set("efIQuery", [b, condRow](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r))
      for (LedgerRow& k : b->Query("SELECT ioid FROM fut_cond WHERE aid=?1 ORDER BY ioid DESC", {aid}))
        rows += condRow(LedgerInt(k["ioid"]));
    return PageData(ctx, rows);
  });
  // The handlers now registered must be fetched before the Set calls below put new ones under the
  // same names; afterwards a lookup would find the wrappers. They are captured by copy and receive
  // the requests that are not for the futures market.
  BrokeragePageHandler stockExecute = pages.Find("eIExecute"), stockCancel = pages.Find("eIOrderCancel"),
                       stockMultiCancel = pages.Find("eIOrderMultiCancel");
  pages.Set("eIExecute", [b, condRow, stockExecute](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    // The market letter is value 2 and the id value 3 on this page, whereas the cancel page has
    // them at 1 and 2. The request is passed on untouched, so the stock page reads the same
    // values.
    if (PageAt(v, 2) != "F") return stockExecute(r, ctx);
    LedgerResult done = b->ExecuteCondOrder(PageFirstAccount(r), PageAt(v, 3));
    return done.ok() ? PageData(ctx, condRow(done.id)) : PageError(ctx, done.code, done.message);
  });
  pages.Set("eIOrderCancel", [b, condRow, stockCancel](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    if (PageAt(v, 1) != "F") return stockCancel(r, ctx);
    // Answers with the order as it stands after the cancel, so the row shows it as no longer
    // waiting. A refusal by the ledger becomes an error answer for the whole page.
    LedgerResult done = b->CancelCondOrder(PageFirstAccount(r), PageAt(v, 2));
    return done.ok() ? PageData(ctx, condRow(done.id)) : PageError(ctx, done.code, done.message);
  });
  pages.Set("eIOrderMultiCancel", [b, stockMultiCancel](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::vector<std::string>> list = PageRows(r);
    // The list belongs to the futures books only if it has rows and each of them carries the
    // letter F. An empty list or a mixed one goes to the stock page as a whole; it is not split.
    bool futures = !list.empty();
    for (const auto& v : list) futures = futures && PageAt(v, 1) == "F";
    if (!futures) return stockMultiCancel(r, ctx);
    std::string rows;
    for (const auto& v : list) {
      // The posted row gives an id but its account is not read from it, so the owner is looked up
      // in the books. Casting the id to text makes the match exact: 01 does not find order 1, and
      // text that is no number finds nothing.
      LedgerRows owner = b->Query("SELECT aid FROM fut_cond WHERE CAST(ioid AS TEXT)=?1", {PageAt(v, 2)});
      std::string aid = owner.empty() ? std::string() : owner[0]["aid"];
      LedgerResult done;
      // An unknown id and one owned by an account the request may not use get the same code and
      // message, so the answer does not tell them apart. The ledger is called only after this
      // test, with the owner found in the books.
      if (owner.empty() || !PageAllows(r, aid)) {
        done.code = "F401";
        done.message = "查無此條件單";
      } else {
        done = b->CancelCondOrder(aid, PageAt(v, 2));
      }
      // The id is echoed in both cases, so the caller can match each answer to the row it sent.
      // The date is the one posted, not the one in the books.
      rows += done.ok() ? PageElement("Row", {{"IOID", PageAt(v, 2)}, {"Date", PageAt(v, 0)}, {"Mode", "1"}})
                        : PageElement("Row", {{"ErrCode", done.code}, {"ErrMsg", done.message}, {"IOID", PageAt(v, 2)}});
    }
    return PageData(ctx, rows);
  });

  // Answers with a snapshot in four Data elements told apart by Type: 0 today's orders with their
  // events, 1 today's fills, 2 and 3 the positions. The order and fill parts come from the same
  // helpers as their own pages, so they agree with them.
  pages.Set("efQueryTrade", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> accounts = PageAccounts(r);
    std::string orders, fills, lots, sums;
    for (LedgerRow& o : OrdersOf(*b, accounts)) orders += PageElement("Row", OrderAttrs(o), OrderEvents(*b, o));
    for (LedgerRow& f : FillsOf(*b, accounts)) fills += PageElement("Row", FillAttrs(f));
    for (const std::string& aid : accounts) {
      for (LedgerRow& p : PositionsOf(*b, aid)) {
        // The books hold one averaged position per contract, so the detail part and the summary
        // part come from the same attributes. The detail row must be written before the two extra
        // attributes are added, as they belong to the summary alone.
        PageAttrs attrs = PositionAttrs(p);
        lots += PageElement("Row", attrs);
        attrs.push_back({"CommLongName", p["name"]});
        attrs.push_back({"SortKey", p["comm"]});
        sums += PageElement("Row", attrs);
      }
    }
    return PageResult(ctx, "<Data Type='0'>" + orders + "</Data><Data Type='1'>" + fills + "</Data><Data Type='2'>" +
                               lots + "</Data><Data Type='3'>" + sums + "</Data>");
  });
}

}  // namespace sim
