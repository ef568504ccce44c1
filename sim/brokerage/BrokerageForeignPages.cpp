/*
 * Answers the foreign-market pages of the brokerage double. AddForeignPages registers one handler
 * per page name; a handler takes its positional values and accounts from the request, calls the
 * ledger or queries its tables, and renders the result as Row elements. The handlers keep no state
 * of their own beyond the ledger and the cookies that link eHKBankBalance to eHKBankBalance2,
 * which must be asked in that order. Actions return only an id or a refusal from the ledger, so
 * pages that show an order read it back afterwards.
 */
#include "sim/brokerage/BrokerageForeignPages.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include "sim/brokerage/BrokeragePageText.h"

namespace sim {

namespace {


// Ends after the table's alias and a space, so each caller appends its own WHERE on o. The pre
// column is 1 for an order marked in hk_pre_orders, else 0.
const char* kOrderColumns =
    "SELECT o.oid AS oid, o.order_no AS order_no, o.aid AS aid, o.tdate AS tdate, o.tt AS tt, o.stock AS stock, "
    "o.ot AS ot, o.bs AS bs, o.price_type AS price_type, o.price AS price, o.qoriginal AS qoriginal, "
    "o.qcancel AS qcancel, o.qmatched AS qmatched, o.amount AS amount, o.state AS state, "
    "o.create_time AS create_time, o.cid AS cid, "
    "EXISTS(SELECT 1 FROM hk_pre_orders p WHERE p.oid = o.oid) AS pre FROM hk_orders o ";

// Builds the attributes shared by the day's list and the past list; each of those appends its own
// extras. Columns come from kOrderColumns, so a query without pre or cid would not fit.
PageAttrs OrderAttrs(LedgerRow& o) {
  PageOrderState s = PageOrderStateOf(o);
  // A pre-order waits for its session: only its own deletion takes it back.
  const bool pre = o["pre"] == "1";
  // CanCancel and CanModify are N for a pre-order even while it is open; CanCancelPreDelete below
  // is then the one that says Y.
  const std::string working = pre ? "N" : s.open;
  return {{"TDate", o["tdate"]},
          {"TT", o["tt"]},
          {"StockID", o["stock"]},
          {"BS", o["bs"]},
          {"OT", o["ot"]},
          {"PriceType", o["price_type"]},
          {"Price", o["price"]},
          {"Qoriginal", s.original},
          {"OrderNo", o["order_no"]},
          {"IsPreOrder", pre ? "Y" : "N"},
          {"Qmatched", s.matched},
          {"Qnext", s.current},
          {"Qcurrent", s.current},
          {"CanCancel", working},
          {"CanModify", working},
          {"CanCancelPreDelete", pre && s.open == "Y" ? "Y" : "N"},
          {"CreateTime", o["create_time"]},
          {"State", s.state},
          {"StateMsg", s.stateMsg},
          {"OID", o["oid"]},
          {"Source", "W"},
          {"Currency", "HKD"},
          {"AvgPrice", s.avgPrice},
          {"AID", o["aid"]},
          {"Code", "0"},
          {"CID", o["cid"]}};
}

// A request value that is a date YYYYMMDD; "" for any other.
std::string PageDateValue(const std::vector<std::string>& v, size_t i) {
  // Only the length and the digits are checked, so a month 13 passes. That is enough for its use,
  // comparing YYYYMMDD texts, which sort in date order; an empty result leaves that end of the
  // range open.
  std::string s = PageAt(v, i);
  return s.size() == 8 && s.find_first_not_of("0123456789") == std::string::npos ? s : std::string();
}

// The settlement of a trade date: two weekdays later.
std::string PageSettleDate(const std::string& tdate) {
  // Also keeps std::stoi from throwing on an empty or short date.
  if (tdate.size() != 8) return std::string();
  std::tm t{};
  t.tm_year = std::stoi(tdate.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(tdate.substr(4, 2)) - 1;
  t.tm_mday = std::stoi(tdate.substr(6, 2));
  // Noon keeps the date steady when mktime shifts the hour for daylight saving time; at midnight
  // such a shift could land on the day before.
  t.tm_hour = 12;
  for (int days = 0; days < 2;) {
    ++t.tm_mday;
    // mktime carries a day past the month's end into the next month and fills in tm_wday, which
    // the weekend test needs. A Thursday trade counts Friday as one, skips Saturday and Sunday,
    // and settles on Monday.
    std::mktime(&t);
    if (t.tm_wday != 0 && t.tm_wday != 6) ++days;
  }
  char text[40];  // room for any three numbers, though a date needs 8
  std::snprintf(text, sizeof text, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

// An id that is not in the books gives an empty row, not an error; the handlers pass ids the
// ledger has just returned.
LedgerRow OrderById(BrokerageForeignLedger& books, long long oid) {
  LedgerRows rows = books.Query(std::string(kOrderColumns) + "WHERE o.oid=?1", {std::to_string(oid)});
  return rows.empty() ? LedgerRow() : rows[0];
}

// Reads the order back because PlaceOrder returns only its id, while the page must show the number
// and trade date the ledger gave it.
PageAttrs PlacedAttrs(BrokerageForeignLedger& books, long long oid) {
  LedgerRow o = OrderById(books, oid);
  return {{"TDate", o["tdate"]}, {"OID", o["oid"]}, {"OrderNo", o["order_no"]}, {"Type", "0"}, {"Mode", "1"}};
}

// The order of the targets is the order of the values in the request, so moving one changes what
// the page reads. The first value stands at index 0 for a single order and at 1 in a multi-order
// row, whose index 0 is the account.
ForeignOrderRequest OrderRequest(const std::string& aid, const std::vector<std::string>& v, size_t first) {
  ForeignOrderRequest q;
  q.aid = aid;
  PageReadValues(v, first, {&q.tt, &q.stock, &q.ot, &q.bs, &q.quantity, &q.price, &q.priceType, &q.cid});
  return q;
}

PageAttrs BankAttrs(const std::string& bankAccount) {
  return {{"BrokerBankID", "012"},        {"BrokerBankName", "匯豐銀行"}, {"BrokerBankAcc", "012-88-000001"},
          {"InvestBankID", "012"},        {"InvestBankName", "匯豐銀行"}, {"InvestBankAcc", bankAccount},
          {"BankUrl", "https://bank.example/"}};
}

// An unknown account and one without a bank account both give an empty string, as EnsureAccount
// stores an empty one.
std::string BankAccountOf(BrokerageForeignLedger& books, const std::string& aid) {
  LedgerRows rows = books.Query("SELECT bank_account FROM hk_accounts WHERE aid=?1", {aid});
  return rows.empty() ? std::string() : rows[0]["bank_account"];
}

// T1 carries the money held for working buys and T2 the waiting withdrawals. Money runs first and
// creates the account if needed, so the bank account lookup after it finds a row.
std::string BalanceRow(BrokerageForeignLedger& books, const std::string& aid) {
  ForeignMoney m = books.Money(aid);
  std::string today = books.Today();
  return PageElement("Row", {{"AID", aid},
                             {"Currency", "HKD"},
                             {"Balance", LedgerMoney(m.balance)},
                             {"BuyingPower", LedgerMoney(m.buyingPower)},
                             {"TDate", today},
                             {"Type", "1"},
                             {"Market", "HK"},
                             {"BankAccount", BankAccountOf(books, aid)},
                             {"BankID", "012"},
                             {"BrokerID", "9A00"},
                             {"WithdrawAmount", LedgerMoney(m.withdrawable)},
                             {"T1", LedgerMoney(m.held)},
                             {"T2", LedgerMoney(m.withdrawing)},
                             {"SellAmount", LedgerMoney(m.sold)},
                             {"BuyAmount", LedgerMoney(m.bought)},
                             {"ConfirmDate", today},
                             {"ConfirmTime", "000000"}});
}

PageAttrs WithdrawalAttrs(LedgerRow& w) {
  static const char* kStatus[] = {"申請中", "已入帳", "已取消"};
  // 0 is waiting and 1 booked; every other status is shown with the cancelled text, which in these
  // books means 9.
  const std::string& s = w["status"];
  return {{"AID", w["aid"]},
          {"OID", w["oid"]},
          {"FuncID", "W"},
          {"TDate", w["tdate"]},
          {"TTime", w["create_time"].size() > 9 ? w["create_time"].substr(9, 6) : ""},
          {"Currency", w["currency"]},
          {"Amount", w["amount"]},
          {"Status", s},
          {"StateMsg", s == "0" ? kStatus[0] : s == "1" ? kStatus[1] : kStatus[2]},
          {"ApplyDate", w["tdate"]},
          {"Source", "W"}};
}

// The cookies the first balance page handed out, each for its account.
struct Cookies {
  // Guards both the map and the counter, since two requests may ask for balances at once.
  std::mutex lock;
  std::map<std::string, std::string> accountOf;
  long long next = 1;
};

}  // namespace

// Gives the same row eHKOrder answers with, for an order already in the books.
std::string ForeignOrderRow(BrokerageForeignLedger& ledger, long long oid) {
  return PageElement("Row", PlacedAttrs(ledger, oid));
}

// The handlers keep the address of books, not a copy, so the ledger must outlive the pages. The
// cookies are in a shared_ptr because two handlers use them after this function has returned.
void AddForeignPages(BrokeragePages& pages, BrokerageForeignLedger& books) {
  BrokerageForeignLedger* b = &books;
  auto cookies = std::make_shared<Cookies>();

  // The account comes from the request's accounts and not from its values, so the order's own
  // values start at 0.
  pages.Set("eHKOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    LedgerResult placed = b->PlaceOrder(OrderRequest(PageFirstAccount(r), PageValues(r), 0));
    if (!placed.ok()) return PageError(ctx, placed.code, placed.message);
    return PageData(ctx, PageElement("Row", PlacedAttrs(*b, placed.id)));
  });

  pages.Set("eHKModifyOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    // Value 0 names the kind of change, 2 the id, 3 the order number, 8 the quantity and 9 the
    // price. ChangeOrder takes the number before the id, the reverse of their order on the page.
    LedgerResult changed = b->ChangeOrder(PageFirstAccount(r), PageAt(v, 3), PageAt(v, 2), PageChangeKind(PageAt(v, 0)),
                                          PageAt(v, 8), PageAt(v, 9));
    if (!changed.ok()) return PageError(ctx, changed.code, changed.message);
    LedgerRow o = OrderById(*b, changed.id);
    return PageData(ctx, PageElement("Row", {{"TDate", o["tdate"]}, {"OID", o["oid"]}, {"ODID", ""},
                                             {"OrderNo", o["order_no"]}, {"Mode", "1"}}));
  });

  pages.Set("eHKMultiOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    // Each row is placed in a ledger call of its own, so a refused row becomes an error row and
    // the rows before and after it still count. Earlier buys already lower the buying power that
    // later rows are checked against.
    for (const std::vector<std::string>& v : PageRows(r)) {
      LedgerResult placed =
          PageAllows(r, PageAt(v, 0)) ? b->PlaceOrder(OrderRequest(PageAt(v, 0), v, 1)) : PageAccountRefused("H100");
      rows += placed.ok() ? PageElement("Row", PlacedAttrs(*b, placed.id)) : PageErrorRow(placed);
    }
    return PageData(ctx, rows);
  });

  pages.Set("eHKMultiCancelOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::vector<std::string>& v : PageRows(r)) {
      // Each row names its own account, so each is checked against the request before the ledger
      // is touched. Kind 0 cancels all that is left, and quantity and price stay empty.
      LedgerResult cancelled = PageAllows(r, PageAt(v, 0))
                                   ? b->ChangeOrder(PageAt(v, 0), PageAt(v, 3), PageAt(v, 2), 0, "", "")
                                   : PageAccountRefused("H100");
      if (!cancelled.ok()) {
        rows += PageErrorRow(cancelled);
        continue;
      }
      LedgerRow o = OrderById(*b, cancelled.id);
      rows += PageElement("Row", {{"OrderNo", o["order_no"]}, {"OID", o["oid"]}, {"TDate", o["tdate"]},
                                  {"ODID", ""}, {"Mode", "1"}});
    }
    return PageData(ctx, rows);
  });

  pages.Set("eHKQueryAll", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r)) {
      // Newest first within an account; with several accounts their lists follow one another in
      // the request's order.
      LedgerRows orders = b->Query(std::string(kOrderColumns) + "WHERE o.aid=?1 AND o.tdate=?2 ORDER BY o.oid DESC",
                                   {aid, LedgerAskedDay(b->Today(), PageAt(PageValues(r), 0))});
      for (LedgerRow& o : orders) {
        PageAttrs attrs = OrderAttrs(o);
        // The day's list also gives the order's state as a number: 5 while a pre-order waits for
        // its session, else the book's state (30 working, 40 partly filled, 50 filled, 90
        // cancelled).
        const bool waiting = o["pre"] == "1" && LedgerInt(o["state"]) < 50;
        attrs.push_back({"OrderState", waiting ? std::string("5") : o["state"]});
        rows += PageElement("Row", attrs);
      }
    }
    return PageData(ctx, rows);
  });

  // Fills of the day's list (its trade date p0, else today) or of every day, the newest first, as
  // the fill pages and the transaction page read them.
  auto fillsOf = [b](const BrokerageRequest& r, bool past) {
    LedgerRows all;
    const std::string day = past ? b->Today() : LedgerAskedDay(b->Today(), PageAt(PageValues(r), 0));
    for (const std::string& aid : PageAccounts(r)) {
      // With ?3 as 1 the day is bound but has no effect, so the past list includes today's fills
      // too. The left join keeps a fill whose stock has no row, just without a name. printf fixes
      // two decimals: 12.5 comes out as 12.50.
      LedgerRows fills = b->Query(
          "SELECT f.omid AS omid, f.oid AS oid, f.aid AS aid, f.tdate AS tdate, f.stock AS stock, f.bs AS bs, "
          "printf('%.2f', f.price) AS price, f.qty AS qty, f.match_time AS match_time, printf('%.2f', f.fee) AS fee, "
          "printf('%.2f', f.price * f.qty) AS amount, o.order_no AS order_no, o.tt AS tt, o.ot AS ot, "
          "o.price_type AS price_type, o.cid AS cid, o.create_time AS create_time, s.name AS name "
          "FROM hk_fills f JOIN hk_orders o ON o.oid = f.oid LEFT JOIN hk_stocks s ON s.stock = f.stock "
          "WHERE f.aid=?1 AND (?3 = '1' OR f.tdate=?2) ORDER BY f.omid DESC",
          {aid, day, past ? "1" : "0"});
      all.insert(all.end(), fills.begin(), fills.end());
    }
    return all;
  };
  // Holds fillsOf by value, because the registered handlers run long after this function's locals
  // are gone.
  auto fillRows = [fillsOf](const BrokerageRequest& r, bool past) {
    std::string rows;
    // The past fills between the request's first and last trade date (p1, p2) when it names them.
    std::vector<std::string> v = PageValues(r);
    const std::string from = past ? PageDateValue(v, 1) : "", to = past ? PageDateValue(v, 2) : "";
    for (LedgerRow& f : fillsOf(r, past)) {
      // Both ends are included, and an empty end does not limit. Text comparison works because
      // both sides are YYYYMMDD.
      if ((!from.empty() && f["tdate"] < from) || (!to.empty() && f["tdate"] > to)) continue;
      // The fee makes a buy dearer and a sale smaller: with an amount of 10,000 and a fee of 50, a
      // buy's net is 10,050 and a sale's 9,950.
      double net = LedgerReal(f["amount"]) + (f["bs"] == "B" ? 1 : -1) * LedgerReal(f["fee"]);
      rows += PageElement("Row", {{"TDate", f["tdate"]},      {"TT", f["tt"]},           {"StockID", f["stock"]},
                                  {"BS", f["bs"]},            {"OT", f["ot"]},           {"Price", f["price"]},
                                  {"Qmatched", f["qty"]},     {"OrderNo", f["order_no"]}, {"MatchTime", f["match_time"]},
                                  {"CID", f["cid"]},          {"Fee", f["fee"]},         {"OID", f["oid"]},
                                  {"Currency", "HKD"},        {"Source", "W"},           {"PriceType", f["price_type"]},
                                  {"OMID", f["omid"]},        {"AID", f["aid"]},         {"amount", f["amount"]},
                                  {"CreateTime", f["create_time"]},
                                  {"net_amt", LedgerMoney(net)}, {"currency_settle", "HKD"},
                                  {"paydate", PageSettleDate(f["tdate"])}, {"Match_no", f["omid"]},
                                  {"StockName", f["name"]}});
    }
    return rows;
  };
  pages.Set("eHKMatch", [fillRows](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return PageData(ctx, fillRows(r, false));
  });
  pages.Set("eHKHisMatch", [fillRows](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return PageData(ctx, fillRows(r, true));
  });
  pages.Set("eHKTrans", [b, fillsOf](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    // A month (p0 YYYYMM) asks the monthly report's products: each holding with its cost, its
    // value at the reference price and the gain in percent of the cost.
    std::vector<std::string> v = PageValues(r);
    // The length of the first value picks the report: exactly six characters ask for the month's
    // products, anything else falls through to the list of fills below.
    if (PageAt(v, 0).size() == 6) {
      for (const std::string& aid : PageAccounts(r)) {
        // These are the holdings as they stand now; the month asked for is only repeated in
        // refdate. Holdings sold down to 0 keep their row in the table and are left out here.
        LedgerRows held = b->Query(
            "SELECT h.stock AS stock, s.name AS name, h.qty AS qty, h.cost AS cost, s.ref AS ref FROM hk_holdings h "
            "LEFT JOIN hk_stocks s ON s.stock = h.stock WHERE h.aid = ?1 AND h.qty > 0 ORDER BY h.stock",
            {aid});
        for (LedgerRow& h : held) {
          // The books keep a holding's whole cost.
          const double qty = LedgerReal(h["qty"]), cost = LedgerReal(h["cost"]), net = qty * LedgerReal(h["ref"]);
          // For 1,000 shares costing 50,000 with a reference price of 60, Price is 50, Net 60,000
          // and Net2 20. The tests on qty and cost avoid dividing by zero; a holding without cost
          // shows a gain of 0 percent.
          rows += PageElement("Row", {{"Type", "FS"}, {"exchname", "SEHK"}, {"Qty", h["qty"]}, {"Cost", LedgerMoney(cost)},
                                      {"refdate", PageAt(v, 0)}, {"Price", LedgerMoney(qty > 0 ? cost / qty : 0)},
                                      {"MarketPrice", h["ref"]},
                                      {"Net", LedgerMoney(net)},
                                      {"Net2", cost > 0 ? LedgerMoney((net - cost) / cost * 100.0) : "0"},
                                      {"ComID", h["stock"]}, {"ComName", h["name"]}, {"Currency2", "HKD"},
                                      {"custodian_name", "香港中央結算"}, {"marketname", "HK"}, {"Currency", "HKD"},
                                      {"comtype", "FS"}, {"Rate", "1"}});
        }
      }
      return PageData(ctx, rows);
    }
    // Takes the fills of every day, as this layout has no date range of its own.
    for (LedgerRow& f : fillsOf(r, true)) {
      double net = LedgerReal(f["amount"]) + (f["bs"] == "B" ? 1 : -1) * LedgerReal(f["fee"]);
      // The transaction layout and the product layout read the same rows.
      rows += PageElement("Row", {{"AID", f["aid"]},     {"ExchangeID", "SEHK"}, {"TDate", f["tdate"]},
                                  {"AccDate", f["tdate"]}, {"StockID", f["stock"]}, {"BS", f["bs"]},
                                  {"Qty", f["qty"]},     {"Amount", f["amount"]}, {"Price", f["price"]},
                                  {"Currency", "HKD"},   {"Fee", f["fee"]},      {"Net", LedgerMoney(net)},
                                  {"Source", "W"},       {"TT", f["tt"]},        {"StockName", f["name"]},
                                  {"ComID", f["stock"]}, {"ComName", f["name"]}, {"ExchID", "SEHK"},
                                  {"Cost", f["amount"]}, {"Type", "FS"},         {"marketname", "HK"}});
    }
    return PageData(ctx, rows);
  });
  pages.Set("eHKGains", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // p0 the market's trade type ("" all; the books hold the Hong Kong market only), p1 and p2
    // the first and last trade date.
    std::vector<std::string> v = PageValues(r);
    // Another market's trade type is answered with an empty list, not an error.
    if (!PageAt(v, 0).empty() && PageAt(v, 0) != "0") return PageData(ctx, "");
    std::string rows;
    for (const std::string& aid : PageAccounts(r)) {
      // Only sales realise a gain. Fill files each sale's cost under the fill's id; a sale with
      // none on file gets cost 0, so its whole proceeds count as gain and the rate is shown as 0.
      LedgerRows sales = b->Query(
          "SELECT f.tdate AS tdate, f.stock AS stock, s.name AS name, f.qty AS qty, f.price AS price, "
          "f.price * f.qty AS amount, f.fee AS fee, COALESCE(c.cost, 0) AS cost FROM hk_fills f "
          "LEFT JOIN hk_sale_costs c ON c.omid = f.omid LEFT JOIN hk_stocks s ON s.stock = f.stock "
          "WHERE f.aid=?1 AND f.bs='S' AND (?2 = '' OR f.tdate >= ?2) AND (?3 = '' OR f.tdate <= ?3) "
          "ORDER BY f.omid",
          {aid, PageAt(v, 1), PageAt(v, 2)});
      for (LedgerRow& f : sales) {
        // Selling 400 shares at 60 brings 24,000 less a fee of 60, so 23,940. Against a cost of
        // 20,000 the gain is 3,940, or 19.7 percent.
        const double get = LedgerReal(f["amount"]) - LedgerReal(f["fee"]), cost = LedgerReal(f["cost"]);
        const double gain = get - cost;
        // Amount is the price of one share here; the proceeds after the fee stand in ShouldGet.
        rows += PageElement("Row", {{"TDate", f["tdate"]},
                                    {"TT", "0"},
                                    {"StockID", f["stock"]},
                                    {"StockName", f["name"]},
                                    {"BS", "S"},
                                    {"Qty", f["qty"]},
                                    {"Amount", LedgerMoney(LedgerReal(f["price"]))},
                                    {"Cost", LedgerMoney(cost)},
                                    {"GainLost", LedgerMoney(gain)},
                                    {"GainLostRate", cost > 0 ? LedgerMoney(gain / cost * 100.0) : "0"},
                                    {"Currency", "HKD"},
                                    {"Currency_Settle", "HKD"},
                                    {"ShouldPay", "0"},
                                    {"ShouldGet", LedgerMoney(get)}});
      }
    }
    return PageData(ctx, rows);
  });

  pages.Set("eHKTrans2", [fillsOf](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    // The trades of a month (p0 YYYYMM) when the request names one.
    std::vector<std::string> v = PageValues(r);
    // Any value that is not six characters long counts as no month, and then the fills of every
    // day are listed.
    const std::string month = PageAt(v, 0).size() == 6 ? PageAt(v, 0) : std::string();
    for (LedgerRow& f : fillsOf(r, true)) {
      // The first six characters of a trade date are its year and month, so a prefix comparison
      // picks the month.
      if (!month.empty() && f["tdate"].compare(0, 6, month) != 0) continue;
      double net = LedgerReal(f["amount"]) + (f["bs"] == "B" ? 1 : -1) * LedgerReal(f["fee"]);
      rows += PageElement("Row", {{"TDate", f["tdate"]},   {"TDate2", f["tdate"]}, {"ComID", f["stock"]},
                                  {"ComName", f["name"]},  {"Currency", "HKD"},    {"TradeType", f["bs"] == "B" ? "Buy" : "Sell"},
                                  {"Qty", f["qty"]},       {"Price", f["price"]},  {"Amount", f["amount"]},
                                  {"Fee", f["fee"]},       {"net_amt_base", LedgerMoney(net)}, {"marketname", "HK"},
                                  {"orderno", f["order_no"]}, {"BS", f["bs"]},     {"ProdType", "FS"},
                                  {"paydate", PageSettleDate(f["tdate"])}, {"Fee2", "0"}, {"Rate", "1"},
                                  {"net_amt_base2", LedgerMoney(net)}});
    }
    return PageData(ctx, rows);
  });
  // A pre-order's deletion, named by its date, id and number (p0 to p2).
  pages.Set("eHKCancelPreDelete", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    // The page gives the id before the number, but the ledger takes the number first, hence 2
    // before 1. Value 0, the date, is not used.
    LedgerResult deleted = b->DeletePreOrder(PageFirstAccount(r), PageAt(v, 2), PageAt(v, 1));
    if (!deleted.ok()) return PageError(ctx, deleted.code, deleted.message);
    // The deletion removes only the pre-order's mark; the order itself stays in hk_orders as
    // cancelled and can still be read back.
    LedgerRow o = OrderById(*b, deleted.id);
    return PageData(ctx, PageElement("Row", {{"TDate", o["tdate"]}, {"OID", o["oid"]}, {"OrderNo", o["order_no"]}}));
  });
  pages.Set("eHKQueryHisOrder", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    // Between the first and last trade date (p1, p2) when the request names them.
    std::vector<std::string> v = PageValues(r);
    // A value that is no date becomes empty, and the query below then leaves that end open instead
    // of matching nothing.
    const std::string from = PageDateValue(v, 1), to = PageDateValue(v, 2);
    for (const std::string& aid : PageAccounts(r)) {
      LedgerRows orders = b->Query(std::string(kOrderColumns) +
                                       "WHERE o.aid=?1 AND (?2 = '' OR o.tdate >= ?2) AND (?3 = '' OR o.tdate <= ?3) "
                                       "ORDER BY o.oid DESC",
                                   {aid, from, to});
      for (LedgerRow& o : orders) {
        PageAttrs attrs = OrderAttrs(o);
        // The past list marks an order that went through (working or filled) with state 1.
        const PageOrderState s = PageOrderStateOf(o);
        // Changes the pair in place, so State keeps its position among the attributes. States 30,
        // 40 and 50 become 1, while 90 stays, and StateMsg still tells them apart.
        for (auto& [name, value] : attrs)
          if (name == "State" && (s.state == "30" || s.state == "40" || s.state == "50")) value = "1";
        attrs.push_back({"CodeMsg", s.stateMsg});
        attrs.push_back({"ExchID", "SEHK"});
        rows += PageElement("Row", attrs);
      }
    }
    return PageData(ctx, rows);
  });

  pages.Set("eHKRtPosition", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::string rows;
    for (const std::string& aid : PageAccounts(r)) {
      // The list starts from hk_holdings, so margin shares appear only beside a cash holding above
      // 0. The offered sum covers all working sells of the stock; margin_offered is the part of
      // them with order type 3. A stock without a trade type of its own gets 0.
      LedgerRows held = b->Query(
          "SELECT h.stock AS stock, h.qty AS qty, printf('%.2f', h.cost) AS cost, s.name AS name, "
          "printf('%.2f', s.ref) AS ref, COALESCE((SELECT t.tt FROM hk_stock_trade_types t WHERE t.stock = h.stock), "
          "'0') AS tt, (SELECT COALESCE(SUM(qoriginal - qcancel - qmatched), 0) FROM hk_orders o "
          "WHERE o.aid = h.aid AND o.stock = h.stock AND o.bs = 'S' AND o.state < 50) AS offered, "
          "COALESCE((SELECT m.qty FROM hk_margin_holdings m WHERE m.aid = h.aid AND m.stock = h.stock), 0) AS margin, "
          "(SELECT COALESCE(SUM(qoriginal - qcancel - qmatched), 0) FROM hk_orders o WHERE o.aid = h.aid AND "
          "o.stock = h.stock AND o.bs = 'S' AND o.ot = '3' AND o.state < 50) AS margin_offered "
          "FROM hk_holdings h LEFT JOIN hk_stocks s ON s.stock = h.stock WHERE h.aid=?1 AND h.qty > 0 "
          "ORDER BY h.stock",
          {aid});
      for (LedgerRow& h : held) {
        // UseQty follows the same rule PlaceOrder applies to a sell: 1,000 held with 600 offered
        // leaves 400 to sell.
        rows += PageElement("Row", {{"StockID", h["stock"]}, {"StockName", h["name"]}, {"TT", h["tt"]},
                                    {"NowQty", h["qty"]},     {"QtyInfo1", h["qty"]},  {"Currency", "HKD"},
                                    {"StopQty", h["offered"]}, {"QtyInfo3", h["offered"]},
                                    {"UseQty", std::to_string(LedgerInt(h["qty"]) - LedgerInt(h["offered"]))},
                                    {"Cost", h["cost"]},      {"PreClose", h["ref"]},
                                    {"Deal", h["ref"]},       {"MarginQty", h["margin"]},
                                    {"MarginStopQty", h["margin_offered"]}});
      }
    }
    return PageData(ctx, rows);
  });

  pages.Set("eHKBankBalance", [b, cookies](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    // The bank takes its time: the first page hands out a cookie to ask again with. Cookies hold
    // characters that must be escaped wherever they travel in XML.
    std::string aid = PageFirstAccount(r), cookie;
    std::vector<std::string> v = PageValues(r);
    // The presence of values decides between two answers: with them the balance comes at once,
    // without them the page only gives out a cookie for eHKBankBalance2.
    if (!v.empty()) {
      // Asked with a market and a currency: the balances of that exchange at once. The books
      // keep Hong Kong dollars on the Hong Kong exchange only.
      if (PageAt(v, 0) != "SEHK" || PageAt(v, 1) != "HKD") return PageData(ctx, "");
      ForeignMoney m = b->Money(aid);
      return PageData(ctx, PageElement("Row", {{"AID", aid},
                                               {"Currency", "HKD"},
                                               {"ExchID", "SEHK"},
                                               {"BankAccount", BankAccountOf(*b, aid)},
                                               {"Balance", LedgerMoney(m.balance)},
                                               {"BuyingPower", LedgerMoney(m.buyingPower)},
                                               {"T1", LedgerMoney(m.held)},
                                               {"T1_Used", LedgerMoney(m.bought)},
                                               {"BuyAmount", LedgerMoney(m.bought)},
                                               {"SellAmount", LedgerMoney(m.sold)},
                                               {"WithdrawAmount", LedgerMoney(m.withdrawable)},
                                               {"CFL_Balance", "0"},
                                               {"CFL_Amount", "0"},
                                               {"CFL_AmountExchange", "0"},
                                               {"CFL_BuyingPower", "0"}}));
    }
    {
      // The block ends the lock before the ledger is asked below, so no request waits for the
      // cookies while another reads the books.
      std::lock_guard<std::mutex> g(cookies->lock);
      // The counter is raised under the lock, so no two requests get the same cookie.
      cookie = "K" + std::to_string(cookies->next++) + "&<'\">";
      cookies->accountOf[cookie] = aid;
    }
    // This answer has an Account section beside Data, so it is put together here and passed to
    // PageResult, where the other answers go through PageData.
    return PageResult(ctx, "<Data>" + PageElement("Row", {{"Cookie", cookie}}) + "</Data><Account>" +
                               PageElement("Row", BankAttrs(BankAccountOf(*b, aid))) + "</Account>");
  });

  pages.Set("eHKBankBalance2", [b, cookies](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    std::string aid;
    {
      std::lock_guard<std::mutex> g(cookies->lock);
      // The account comes from the cookie and not from this request, so the balance shown is that
      // of the account the first page was asked for.
      auto it = cookies->accountOf.find(PageAt(v, 1));
      if (it == cookies->accountOf.end()) return PageError(ctx, "H401", "查詢已逾時，請重新查詢");
      // The account is copied out before the erase, which destroys the entry it points to. Erasing
      // makes the cookie good for one use: asking again with it gives H401, as an unknown one
      // does.
      aid = it->second;
      cookies->accountOf.erase(it);
    }
    return PageData(ctx, BalanceRow(*b, aid));
  });

  pages.Set("eHKBankID", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return PageData(ctx, PageElement("Row", BankAttrs(BankAccountOf(*b, PageFirstAccount(r)))));
  });

  pages.Set("eHKWithdraw", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    LedgerResult w = b->Withdraw(PageFirstAccount(r), PageAt(v, 0), PageAt(v, 1));
    // A refusal is sent as an ordinary row with the ledger's code, not through PageError, so the
    // caller must look at Code; 0 means accepted. Amount repeats the request's text in both cases.
    if (!w.ok()) return PageData(ctx, PageElement("Row", {{"Amount", PageAt(v, 1)}, {"Code", w.code}}));
    return PageData(ctx, PageElement("Row", {{"OID", std::to_string(w.id)}, {"Amount", PageAt(v, 1)}, {"Code", "0"}}));
  });

  pages.Set("eHKWithdrawCancel", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    std::vector<std::string> v = PageValues(r);
    LedgerResult w = b->CancelWithdrawal(PageFirstAccount(r), PageAt(v, 0));
    // Here too the outcome is only in Code, and the id is repeated as asked even when no such
    // request exists.
    return PageData(ctx, PageElement("Row", {{"OID", PageAt(v, 0)}, {"Code", w.ok() ? "0" : w.code}}));
  });

  // Serves both withdrawal lists. The flag chooses between today's requests and those of every
  // day, today included.
  auto withdrawals = [b](const BrokerageRequest& r, const BrokeragePageContext& ctx, bool today) {
    std::string rows;
    LedgerRows list = b->Query(
        std::string("SELECT oid, aid, tdate, create_time, currency, printf('%.2f', amount) AS amount, status "
                    "FROM hk_withdrawals WHERE aid=?1") +
            (today ? " AND tdate=?2" : " AND ?2 <> ''") + " ORDER BY oid",
        {PageFirstAccount(r), b->Today()});
    for (LedgerRow& w : list) rows += PageElement("Row", WithdrawalAttrs(w));
    return PageData(ctx, rows);
  };
  pages.Set("eHKQueryWithdraw", [withdrawals](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return withdrawals(r, ctx, true);
  });
  pages.Set("eHKQueryHisWithdraw", [withdrawals](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return withdrawals(r, ctx, false);
  });

  pages.Set("eHKPayMoney", [b](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    ForeignMoney m = b->Money(PageFirstAccount(r));
    return PageData(ctx, PageElement("Row", {{"TDate", b->Today()},
                                             {"NetPay", LedgerMoney(m.bought + m.fees - m.sold)},
                                             {"Currency", "HKD"}}));
  });
}

}  // namespace sim
