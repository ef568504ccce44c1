/*
 * Answers the web pages of a brokerage out of a BrokerageLedger. AddLedgerPages, at the end, binds
 * page names to handlers; a handler reads the request's numbered values, asks the ledger or has it
 * change something, and builds an XML answer. Text is UTF-8 inside the code: Values and RowsOf
 * bring it in from Big5 and Answer turns the finished text back, while the kept order and fill
 * lists are stored as Big5 already and are joined in by AnswerOfParts. Rows travel as LedgerRow,
 * whose keys become attribute names, so a column alias in a query is also a name the client reads.
 * The order pages call the ledger first and then read the order back by the id it returned, so the
 * answer shows what the books hold.
 */
#include "sim/brokerage/BrokerageLedgerPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/xml/xmltext.h"
#include "sim/clock/SimCalendar.h"

namespace sim {

// Converts by way of UTF-16, since each of the two calls only goes between a code page and wide
// text. Each is made twice: once without a buffer to learn the length, then again to fill a string
// of just that size. The early return for plain ASCII also takes empty text, because all_of holds
// for an empty range, so no conversion of length zero is asked for.
std::string ToBig5(const std::string& utf8) {
  // ASCII is the same in both.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return utf8;
  // The length is given explicitly instead of -1, so n counts the text alone and no terminating
  // zero ends up in the result.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  // The buffer is made of 16-bit units whatever the size of wchar_t, which is why its pointer is
  // cast for the conversion calls. Its length is in units, so a character outside the basic plane
  // takes two.
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), reinterpret_cast<LPWSTR>(wide.data()), n);
  int m = WideCharToMultiByte(950, 0, reinterpret_cast<LPCWSTR>(wide.data()), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(950, 0, reinterpret_cast<LPCWSTR>(wide.data()), n, out.data(), m, nullptr, nullptr);
  return out;
}

// The way back, for request values, with the same measure-then-fill pairs of calls. The text must
// be whole Big5 characters: a piece cut in the middle of a two-byte character would not convert to
// what was sent.
std::string FromBig5(const std::string& big5) {
  // A source length of zero is an error to MultiByteToWideChar, so empty text never reaches it.
  if (big5.empty()) return big5;
  int n = MultiByteToWideChar(950, 0, big5.data(), static_cast<int>(big5.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(950, 0, big5.data(), static_cast<int>(big5.size()), reinterpret_cast<LPWSTR>(wide.data()), n);
  int m = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(wide.data()), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(wide.data()), n, out.data(), m, nullptr, nullptr);
  return out;
}

namespace {

// ---- XML out ------------------------------------------------------------------------------------

std::string Attrs(const LedgerRow& row) {
  // Values are escaped, names are not, since the names are column aliases and literals of this
  // code. Each attribute brings its own leading space, so an empty row adds nothing after the tag
  // name.
  std::string out;
  for (const auto& [name, value] : row) out += " " + name + "='" + XmlAttrEscape(value) + "'";
  return out;
}

// The children go in as they are: they must be finished XML, with any text in them already
// escaped. Empty children give the self-closing form, so a caller that needs an empty inner
// element has to pass that element itself, as OrderRowText does with Detail.
std::string Element(const char* tag, const LedgerRow& row, const std::string& children = std::string()) {
  std::string out = std::string("<") + tag + Attrs(row);
  return children.empty() ? out + "/>" : out + ">" + children + "</" + tag + ">";
}

// The inner text must be UTF-8, because the whole answer is converted in one go to match the
// encoding its header declares. A part that is already Big5 would be converted a second time and
// garbled; such parts go through AnswerOfParts.
BrokerageAnswer Answer(const BrokeragePageContext& ctx, const std::string& inner) {
  BrokerageAnswer a;
  a.body = ToBig5("<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + ctx.serverTime + "'>" + inner +
                  "</Result>");
  return a;
}

// Extra attributes, when given, must start with a space, the way Attrs writes them, as nothing
// here separates them from the tag name.
BrokerageAnswer Data(const BrokeragePageContext& ctx, const std::string& rows, const std::string& attrs = "") {
  return Answer(ctx, "<Data" + attrs + ">" + rows + "</Data>");
}

// An answer around parts already in Big5 (the kept rows) and parts still in UTF-8, in turn.
BrokerageAnswer AnswerOfParts(const BrokeragePageContext& ctx, const std::vector<std::pair<std::string, bool>>& parts) {
  // The flag beside each part is true for text already in Big5, which is copied untouched, and
  // false for UTF-8, which is converted by itself. The closing tag is ASCII and reads the same in
  // both.
  BrokerageAnswer a;
  a.body = ToBig5("<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + ctx.serverTime + "'>");
  for (const auto& [text, big5] : parts) a.body += big5 ? text : ToBig5(text);
  a.body += "</Result>";
  return a;
}

// Carries a refusal for the pages whose answer has no row to hold it, such as the conditional
// order and underwriting pages. The plain order pages put the code and message into a Row instead.
BrokerageAnswer Error(const BrokeragePageContext& ctx, const LedgerResult& r) {
  return Answer(ctx, "<Error Code='" + XmlAttrEscape(r.code) + "' Msg='" + XmlAttrEscape(r.message) + "'/>");
}

// ---- The request ---------------------------------------------------------------------------------

std::string Param(const BrokerageRequest& r, const std::string& name) { return r.Param(name).value_or(""); }

// Empty fields are kept so that positions hold: "a||b" cut at "|" gives a, an empty text and b.
// Empty input gives one empty field, not an empty list, which callers have to allow for.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

// The accounts the request names in u0.
std::vector<std::string> Accounts(const BrokerageRequest& r) {
  // An empty u0 is taken out before Split, which would otherwise return one account with an empty
  // name; Allowed would then accept a row that names no account.
  std::string u0 = Param(r, "u0");
  return u0.empty() ? std::vector<std::string>() : Split(u0, ',');
}

// Pages about a single account look at the first name in u0 and ignore the rest. With none named
// the result is empty and goes on as the account id; QuotaPage and DayTradePage give that case an
// answer of its own.
std::string FirstAccount(const BrokerageRequest& r) {
  std::vector<std::string> a = Accounts(r);
  return a.empty() ? std::string() : a[0];
}

// The values of a single-row request: p0, p1, ... until the first missing one.
std::vector<std::string> Values(const BrokerageRequest& r) {
  // A value that is present but empty keeps its place, while anything after a gap is not read: p0,
  // p1 and p3 give two values. Each one is converted to UTF-8 here, so handlers work with
  // converted text.
  std::vector<std::string> out;
  for (int i = 0;; ++i) {
    auto v = r.Param("p" + std::to_string(i));
    if (!v) break;
    out.push_back(FromBig5(*v));
  }
  return out;
}

// Lets the handlers read fixed positions without checking how many values came. A value left out
// and a value sent empty look the same to them.
std::string At(const std::vector<std::string>& values, size_t i) { return i < values.size() ? values[i] : ""; }

// Works in one pass from left to right and never looks again at what it has written, so an escaped
// ampersand followed by "lt;" stays that text and is not decoded twice. Only the five named
// entities are known; for anything else, numeric references included, the ampersand is kept and
// the rest is copied as ordinary characters.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    size_t end = text.find(';', i);
    // When no semicolon follows, the entity is left empty and matches no name, so i is never set
    // to npos below.
    std::string entity = end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
    static const std::pair<const char*, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
    bool done = false;
    for (const auto& [name, c] : kEntities) {
      if (entity == name) {
        out += c;
        // Moves to the semicolon; the loop's own step then goes past it.
        i = end;
        done = true;
        break;
      }
    }
    if (!done) out += '&';
  }
  return out;
}

// The rows of a multi-row request: "p0" = count, "p1".. = values joined by "|"; or the block form,
// "p0" = "<Result><Data ...><Row aid='..' p0='..' .../>...</Data></Result>", whose Row carries
// value 0 as aid and value k as p(k-1).
std::vector<std::vector<std::string>> RowsOf(const BrokerageRequest& r) {
  // Both forms give rows of the same shape, so the callers need not know which one came. The block
  // can be cut up while still in Big5 because its delimiters (quote, equals sign, ampersand,
  // semicolon, slash and angle brackets) are all bytes below 0x40, and the second byte of a Big5
  // character is 0x40 or higher. Each value is unescaped and converted after it has been cut out.
  std::vector<std::vector<std::string>> rows;
  std::string p0 = Param(r, "p0");
  if (p0.rfind("<Result>", 0) == 0) {
    size_t at = 0;
    while ((at = p0.find("<Row ", at)) != std::string::npos) {
      size_t end = p0.find("/>", at);
      if (end == std::string::npos) break;
      // The five characters skipped are the opening bracket, "Row" and the space after it, so what
      // remains is the attribute list alone.
      std::string element = p0.substr(at + 5, end - at - 5);
      std::map<std::string, std::string> attrs;
      size_t pos = 0;
      while (true) {
        size_t eq = element.find("='", pos);
        if (eq == std::string::npos) break;
        size_t close = element.find('\'', eq + 2);
        if (close == std::string::npos) break;
        std::string name = element.substr(pos, eq - pos);
        // The name is what stands between the previous closing quote and the equals sign, with the
        // blanks before it removed. Were it all blanks, find_first_not_of returns npos and the
        // erase clears it entirely.
        name.erase(0, name.find_first_not_of(' '));
        attrs[name] = FromBig5(Unescape(element.substr(eq + 2, close - eq - 2)));
        pos = close + 1;
      }
      // A row without an aid still gets an empty value at index 0, so the values after it do not
      // move up by one.
      std::vector<std::string> values{attrs["aid"]};
      // Attribute pk lands at index k + 1, so p4 of the block is value 5 of the row. The first
      // missing number ends the row.
      for (int k = 0; attrs.count("p" + std::to_string(k)); ++k) values.push_back(attrs["p" + std::to_string(k)]);
      rows.push_back(values);
      at = end;
    }
    return rows;
  }
  // Text that is no number counts as zero and gives no rows.
  int count = std::atoi(p0.c_str());
  // The conversion has to come before the split: "|" is 0x7C, which can also be the second byte of
  // a Big5 character, so splitting first could cut a character in two. A numbered value that is
  // missing still makes a row, holding one empty field, and the rows after it keep their places.
  // However large the count claimed, at most 1000 rows are read.
  for (int i = 1; i <= count && i <= 1000; ++i) rows.push_back(Split(FromBig5(Param(r, "p" + std::to_string(i))), '|'));
  return rows;
}

// Looks for an exact match among the accounts in u0. A row of a multi-row request names its own
// account, so it has to pass this before the ledger is asked to act; the single-row pages take the
// account from u0 itself.
bool Allowed(const BrokerageRequest& r, const std::string& aid) {
  std::vector<std::string> accounts = Accounts(r);
  return std::find(accounts.begin(), accounts.end(), aid) != accounts.end();
}

// ---- Reading the books ---------------------------------------------------------------------------

const char* StateText(int state) {
  // In turn: accepted, partly filled, filled, deleted, failed. The queries compare the same
  // numbers: below 50 an order is working and can be changed or cancelled, from 50 on it is
  // closed. A new state must therefore be numbered on the right side of 50 as well as named here.
  switch (state) {
    case 30:
      return "委託成功";
    case 40:
      return "部分成交";
    case 50:
      return "完全成交";
    case 90:
      return "已刪單";
    case 91:
      return "委託失敗";
    default:
      return "";
  }
}

// In turn: waiting, triggered, cancelled. IQueryPage treats 10 alone as open to cancelling and
// executing. An unlisted state gives an empty text.
const char* CondStateText(int state) {
  switch (state) {
    case 10:
      return "條件等待中";
    case 60:
      return "已觸發";
    case 90:
      return "已取消";
    default:
      return "";
  }
}

// Every attribute an order's Row carries on any order page.
const char* const kOrderSelect =
    "SELECT o.oid AS OID, o.order_no AS OrderNo, o.aid AS AID, o.tdate AS TDate, o.tt AS TT, o.ot AS OT, o.bs AS BS, "
    "o.stock AS StockID, COALESCE(s.name, '') AS StockName, o.price_type AS PriceType, o.price AS Price, "
    "o.cond AS Cond, o.qoriginal AS Qoriginal, o.qoriginal - o.qcancel AS Qcurrent, o.qoriginal - o.qcancel AS Qnext, "
    "o.qmatched AS Qmatched, o.qcancel AS Qcancel, o.state AS State, o.create_time AS CreateTime, "
    "o.update_time AS UpdateTime, o.confirm_time AS ConfirmTime, o.source AS Source, o.cid AS CID, "
    "o.pay_type AS PayType, o.promote_broker AS PromoteBroker, "
    "CASE WHEN o.state < 50 THEN 'Y' ELSE 'N' END AS CanCancel, "
    "CASE WHEN o.state < 50 THEN 'Y' ELSE 'N' END AS CanModify, "
    "CASE WHEN o.state < 50 THEN 'Y' ELSE 'N' END AS CanHigh, "
    "CASE WHEN o.pre_order = 1 THEN 'Y' ELSE 'N' END AS IsPreOrder, "
    "CASE WHEN o.pre_order = 1 THEN '1' ELSE '0' END AS Type, "
    "'1' AS Mode, CASE WHEN o.state >= 50 THEN 'Y' ELSE 'N' END AS Closed, "
    "COALESCE((SELECT x.code FROM order_refusals x WHERE x.oid = o.oid), '0') AS Code, "
    "COALESCE((SELECT x.message FROM order_refusals x WHERE x.oid = o.oid), '') AS CodeMsg, "
    "COALESCE((SELECT printf('%.2f', SUM(f.price * f.qty) / SUM(f.qty)) FROM fills f WHERE f.oid = o.oid "
    "HAVING SUM(f.qty) > 0), '') AS AvgPrice, "
    "COALESCE((SELECT printf('%.2f', SUM(f.price * f.qty)) FROM fills f WHERE f.oid = o.oid HAVING COUNT(*) > 0), "
    "'0.00') AS Amt "
    "FROM orders o LEFT JOIN stocks s ON s.stock = o.stock ";

// One row per event of an order, to which callers add their own condition and order. The fill is
// found by omid, so the event of a match takes its quantity, fee and tax from the fill, while an
// event without a fill keeps its own qmatched and has blank fee and tax. The price is the event's
// own; stock, side and order number come from the order.
const char* const kEventFrom =
    "SELECT e.action AS Action, e.create_time AS CreateTime, e.qcancel AS Qcancel, e.qcurrent AS Qcurrent, "
    "e.id AS ODID, o.tdate AS TDate, o.tt AS TT, o.stock AS StockID, o.bs AS BS, o.ot AS OT, e.price AS Price, "
    "COALESCE(f.qty, e.qmatched) AS Qmatched, o.order_no AS OrderNo, e.match_time AS MatchTime, "
    "COALESCE(f.fee, '') AS Fee, COALESCE(f.tax, '') AS Tax, o.oid AS OID, COALESCE(e.omid, '') AS OMID, "
    "o.cid AS CID, o.source AS Source, e.create_time AS ConfirmTime "
    "FROM events e JOIN orders o ON o.oid = e.oid LEFT JOIN fills f ON f.omid = e.omid ";

// One row per fill, with its amounts worked out in SQL. A side ending in S is a sale. The amount
// is rounded to a whole number before fee and tax are applied: 1000 shares at 50.5 with a fee of
// 71 give a BuyAMT of 50500 and a Net of -50571 for a purchase; as a sale with a tax of 151 they
// give a SellAMT of 50500 and a Net of 50278. The join to orders is an inner one, so a fill
// without its order does not appear.
const char* const kFillSelect =
    "SELECT f.tdate AS TDate, f.tt AS TT, f.stock AS StockID, f.bs AS BS, f.ot AS OT, printf('%.2f', f.price) AS "
    "Price, "
    "f.qty AS Qmatched, f.qty AS Qty, o.order_no AS OrderNo, f.match_time AS MatchTime, f.fee AS Fee, f.tax AS Tax, "
    "f.aid AS AID, f.oid AS OID, f.omid AS OMID, f.omid AS TransNo, COALESCE(s.name, '') AS StockName, "
    "o.source AS Source, o.cid AS CID, o.cond AS Cond, printf('%.2f', f.price * f.qty) AS MatchAMT, "
    "CASE WHEN f.bs LIKE '%S' THEN 0 ELSE CAST(round(f.price * f.qty) AS INTEGER) END AS BuyAMT, "
    "CASE WHEN f.bs LIKE '%S' THEN CAST(round(f.price * f.qty) AS INTEGER) ELSE 0 END AS SellAMT, "
    "CASE WHEN f.bs LIKE '%S' THEN CAST(round(f.price * f.qty) AS INTEGER) - f.fee - f.tax "
    "ELSE -(CAST(round(f.price * f.qty) AS INTEGER) + f.fee) END AS Net, "
    "'0' AS Interest, '0' AS DBGuarantee, '0' AS CRDBAmount, '0' AS DBFee, '' AS Note, '' AS Flag, "
    "strftime('%Y%m%d', substr(f.tdate, 1, 4) || '-' || substr(f.tdate, 5, 2) || '-' || substr(f.tdate, 7, 2), "
    "'+2 days') AS PayDate "
    "FROM fills f JOIN orders o ON o.oid = f.oid LEFT JOIN stocks s ON s.stock = f.stock ";

// Account list and date range filters: ?1 the accounts joined by ",", ?2 and ?3 the first and
// last date ("" for open).
const char* const kAccountsOf = "instr(',' || ?1 || ',', ',' || %s || ',') > 0";

// Commas around both the list and the column make whole ids match: in the list "12,345" the id 34
// is looked for as ",34," and not found, while 345 is. The column name is written into the SQL
// text, so it must be a literal of this code; the account list itself is bound as ?1. The buffer
// has to hold the pattern with the name filled in, or the condition would be cut short.
std::string InAccounts(const char* column) {
  char buf[128];
  std::snprintf(buf, sizeof buf, kAccountsOf, column);
  return buf;
}

// Dates are yyyymmdd texts, whose alphabetical order is their date order, so plain comparison is
// enough; both ends are included. A query that uses this must bind ?2 and ?3 to the two dates, and
// a further parameter has to start at ?4, as in GainsPage.
std::string InDates(const char* column) {
  return std::string("(?2 = '' OR ") + column + " >= ?2) AND (?3 = '' OR " + column + " <= ?3)";
}

// An order's Row with its Detail of events (the Subrows given, or none without a Detail).
std::string OrderRowText(LedgerRow order, bool dateTimeConfirm, const std::string* events) {
  // The order comes by value, so the attributes added here stay out of the caller's row. State,
  // AvgPrice, TDate and ConfirmTime must already be in it, which kOrderSelect sees to.
  order["StateMsg"] = StateText(std::atoi(order["State"].c_str()));
  order["MatchPrice"] = order["AvgPrice"];
  // A list over several days needs the date beside the time; the lists of one day show the time
  // alone.
  if (dateTimeConfirm) order["ConfirmTime"] = order["TDate"] + " " + order["ConfirmTime"];
  // A null pointer leaves the Detail out, while a pointer to empty text still writes an empty one,
  // so a client can tell an order without events from a row that does not report them.
  return Element("Row", order, events ? "<Detail>" + *events + "</Detail>" : std::string());
}

// Runs a query of its own for each order's events, which suits a single order or the history page.
// The lists of one day go through KeptOrderList, which fetches the events of all the orders it
// lacks together.
std::string OrderRowXml(BrokerageLedger& ledger, LedgerRow order, bool withEvents, bool dateTimeConfirm) {
  std::string events;
  if (withEvents)
    for (const LedgerRow& e : ledger.Query(std::string(kEventFrom) + "WHERE e.oid = ?1 ORDER BY e.id", {order["OID"]}))
      events += Element("Subrow", e);
  return OrderRowText(std::move(order), dateTimeConfirm, withEvents ? &events : nullptr);
}

// Writes the ids as a JSON array, such as [7,9] for 7 and 9, which json_each unpacks inside the
// query. One bound parameter can so carry a list of any length.
std::string IdList(const std::vector<long long>& ids) {
  std::string out = "[";
  for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
  return out + "]";
}

// The day's order list (Big5): the orders the listing query names by their OID, in its order,
// each with its events. The books keep each order's row from one answer to the next, so a
// list asks again only for the orders written since, all of them in two queries.
std::string KeptOrderList(BrokerageLedger& ledger, const std::string& listing, const std::vector<std::string>& binds) {
  std::string out;
  ledger.Read([&] {
    std::vector<long long> oids;
    for (const LedgerRow& o : ledger.Query(listing, binds)) oids.push_back(std::atoll(o.at("OID").c_str()));
    // Runs in step with oids: entry i is the kept text of order i, or empty if the books have
    // none. Empty can serve as the mark because a finished row holds at least its tag.
    std::vector<std::string> rows = ledger.KeptOrderRows(oids);
    std::vector<long long> missing;
    for (size_t i = 0; i < oids.size(); ++i)
      if (rows[i].empty()) missing.push_back(oids[i]);
    // With every row kept, neither of the two larger queries runs.
    if (!missing.empty()) {
      const std::string list = IdList(missing);
      // Gathers each order's Subrows under its OID as the query delivers them; the order by e.oid
      // and e.id keeps the events of one order in the order of their ids.
      std::map<std::string, std::string> events;
      for (const LedgerRow& e : ledger.Query(std::string(kEventFrom) +
                                                 "WHERE e.oid IN (SELECT value FROM json_each(?1)) ORDER BY e.oid, e.id",
                                             {list}))
        events[e.at("OID")] += Element("Subrow", e);
      // The query below promises no order of its own, so the new texts are held by id and set into
      // place afterwards. For a listing of 5, 7, 9 with only 7 missing, rows[1] is filled from
      // made[7] and the answer still reads 5, 7, 9.
      std::map<long long, std::string> made;
      for (LedgerRow& o :
           ledger.Query(std::string(kOrderSelect) + "WHERE o.oid IN (SELECT value FROM json_each(?1))", {list})) {
        const long long oid = std::atoll(o["OID"].c_str());
        // An order without events gets an empty text from the map, and so an empty Detail. The row
        // is converted here, once, so that what is kept is Big5 and later answers copy it without
        // converting.
        std::string text = ToBig5(OrderRowText(o, false, &events[o["OID"]]));
        // The text is handed to the books before it is moved into made; the other way round the
        // books would be given a moved-from string.
        ledger.KeepOrderRow(oid, text);
        made[oid] = std::move(text);
      }
      for (size_t i = 0; i < oids.size(); ++i)
        if (rows[i].empty()) rows[i] = made[oids[i]];
    }
    for (const std::string& row : rows) out += row;
  });
  return out;
}

// The day's fills of the accounts (Big5), kept as the orders are.
std::string KeptFillList(BrokerageLedger& ledger, const std::string& accounts, const std::string& today) {
  std::string out;
  ledger.Read([&] {
    // The listing joins orders just as kFillSelect does. Without that join it could name a fill
    // which the second query cannot return, and the gap would be filled with empty text.
    std::vector<long long> omids, oids;
    for (const LedgerRow& f : ledger.Query("SELECT f.omid AS OMID, f.oid AS OID FROM fills f JOIN orders o ON o.oid = "
                                           "f.oid WHERE " + InAccounts("f.aid") + " AND f.tdate = ?2 ORDER BY f.omid",
                                           {accounts, today})) {
      omids.push_back(std::atoll(f.at("OMID").c_str()));
      oids.push_back(std::atoll(f.at("OID").c_str()));
    }
    std::vector<std::string> rows = ledger.KeptFillRows(omids);
    std::vector<long long> missing;
    for (size_t i = 0; i < omids.size(); ++i)
      if (rows[i].empty()) missing.push_back(omids[i]);
    if (!missing.empty()) {
      std::map<long long, std::string> made;
      for (const LedgerRow& f : ledger.Query(std::string(kFillSelect) + "WHERE f.omid IN (SELECT value FROM json_each(?1))",
                                             {IdList(missing)})) {
        const long long omid = std::atoll(f.at("OMID").c_str());
        std::string text = ToBig5(Element("Row", f));
        // A fill's row also carries values of its order, such as the order number, the source and
        // the cond, and the books are told that order's id together with the fill's.
        ledger.KeepFillRow(omid, std::atoll(f.at("OID").c_str()), text);
        made[omid] = std::move(text);
      }
      // Fills each gap at the position the listing gave it, so the answer keeps the order of omid
      // whichever rows were kept and whichever were made now.
      for (size_t i = 0; i < omids.size(); ++i)
        if (rows[i].empty()) rows[i] = made[omids[i]];
    }
    for (const std::string& row : rows) out += row;
  });
  return out;
}

// Reads an order back after it was placed or changed. Attributes in extra replace those of the
// same name; if no such order is found, the Row holds extra alone. The events are left out.
std::string OrderRowById(BrokerageLedger& ledger, long long oid, LedgerRow extra = LedgerRow()) {
  LedgerRows rows = ledger.Query(std::string(kOrderSelect) + "WHERE o.oid = ?1", {std::to_string(oid)});
  if (rows.empty()) return Element("Row", extra);
  for (auto& [k, v] : extra) rows[0][k] = v;
  return OrderRowXml(ledger, rows[0], false, false);
}

// The last letter decides, as in the queries' test for a side ending in S, so a longer side code
// that ends in S is a sale as well. Empty text is not a sale.
bool IsSellSide(const std::string& bs) { return !bs.empty() && bs.back() == 'S'; }

// Quantities of one account's holdings per symbol and group: Info1 at the day's start, Info2
// working buys, Info3 working sells, Info4 bought today, Info5 sold today, Info6 what can be sold.
struct Holding {
  // The first index is the group: 0 cash, 1 margin, 2 short, 3 the odd-lot block of the answer.
  // The second is the Info number itself, from 1 to 6, so that info[0][1] is written out as
  // Qty0Info1; slot 0 carries nothing.
  long long info[4][7] = {};
  // The cost of the cash shares alone, group 0.
  double cost = 0;
  double marginCost = 0;  // the margin purchase's cost, six tenths of it lent
};

// Puts three sources together per stock: what was held at the day's start, today's fills and the
// open remainder of working orders. A stock is in the result if any one of them names it, so a
// single working order is enough. The quantities are recomputed on every call.
std::map<std::string, Holding> Holdings(BrokerageLedger& ledger, const std::string& aid) {
  std::map<std::string, Holding> out;
  std::string today = ledger.Today();
  for (const LedgerRow& h : ledger.Query("SELECT stock, grp, yqty, qty, cost FROM holdings WHERE aid = ?1", {aid})) {
    Holding& x = out[h.at("stock")];
    // Keeps the index within the four groups whatever number is stored.
    int g = std::atoi(h.at("grp").c_str()) & 3;
    // Takes yqty, the quantity at the day's start, because today's fills are added separately
    // below; a figure that already contained them would count them twice.
    x.info[g][1] = std::atoll(h.at("yqty").c_str());
    if (g == 0) x.cost += std::atof(h.at("cost").c_str());
    if (g == 1) x.marginCost += std::atof(h.at("cost").c_str());
  }
  for (const LedgerRow& f : ledger.Query("SELECT stock, ot, bs, SUM(qty) AS n FROM fills WHERE aid = ?1 AND tdate = ?2 "
                                         "GROUP BY stock, ot, bs",
                                         {aid, today})) {
    // The result is used directly as an index into info, so it has to lie between 0 and 3.
    int g = BrokerageLedger::GroupOfOT(f.at("ot"));
    bool sell = !f.at("bs").empty() && f.at("bs").back() == 'S';
    out[f.at("stock")].info[g][sell ? 5 : 4] += std::atoll(f.at("n").c_str());
  }
  // What counts is the part of an order still open: 5000 ordered, 1000 cancelled and 1500 filled
  // leave 2500. The state alone selects the orders here, with no condition on the date.
  for (const LedgerRow& o : ledger.Query("SELECT stock, ot, bs, SUM(qoriginal - qcancel - qmatched) AS n FROM orders "
                                         "WHERE aid = ?1 AND state < 50 GROUP BY stock, ot, bs",
                                         {aid})) {
    int g = BrokerageLedger::GroupOfOT(o.at("ot"));
    bool sell = !o.at("bs").empty() && o.at("bs").back() == 'S';
    out[o.at("stock")].info[g][sell ? 3 : 2] += std::atoll(o.at("n").c_str());
  }
  for (auto& [stock, x] : out) {
    // Works out what can still be sold, for the cash group only; Info6 of the other groups stays
    // zero here. With 3000 held at the start, 1000 bought, 500 sold and 2000 in working sells,
    // 1500 are left.
    long long* i = x.info[0];
    i[6] = i[1] + i[4] - i[5] - i[3];
  }
  return out;
}

// A short position grows by selling and shrinks by buying, so group 2 swaps the two: 2000 short at
// the start, 1000 more sold and 500 bought back make 2500. Working orders are not counted in
// either case.
long long PositionOf(const Holding& h, int g) {
  const long long* i = h.info[g];
  return g == 2 ? i[1] + i[5] - i[4] : i[1] + i[4] - i[5];
}

// The reference price comes twice: ref as text with two decimals for showing, refValue as stored
// for calculating. An unknown stock gets a row of blank and zero values instead of none, so
// callers can read the keys without checking.
LedgerRow StockInfo(BrokerageLedger& ledger, const std::string& stock) {
  LedgerRows rows =
      ledger.Query("SELECT name, printf('%.2f', ref) AS ref, ref AS refValue FROM stocks WHERE stock = ?1", {stock});
  return rows.empty() ? LedgerRow{{"name", ""}, {"ref", "0.00"}, {"refValue", "0"}} : rows[0];
}

// The odd-lot block of each cash holding of the account: the odd shares held at the day's start
// (Info1), the odd-lot trades' working buys and sells (Info2, Info3) and fills today (Info4,
// Info5), and the odd shares that can be sold now (Info6).
std::map<std::string, Holding> OddLots(BrokerageLedger& ledger, const std::string& aid) {
  // Uses the Holding type but fills group 3 only. A stock with no lot size, or a lot of zero, is
  // taken to trade in lots of 1000, so 2345 shares count as 345 odd ones.
  std::map<std::string, Holding> out;
  for (const LedgerRow& h : ledger.Query("SELECT h.stock, h.yqty % COALESCE(NULLIF(s.lot, 0), 1000) AS odd FROM holdings h "
                                         "LEFT JOIN stocks s ON s.stock = h.stock WHERE h.aid = ?1 AND h.grp = 0",
                                         {aid}))
    out[h.at("stock")].info[3][1] = std::max(0LL, std::atoll(h.at("odd").c_str()));
  // Only odd-lot trades (tt 1) in cash (ot 0 or blank) count here; Holdings counts the same fills
  // in their group as well.
  for (const LedgerRow& f : ledger.Query("SELECT stock, bs, SUM(qty) AS n FROM fills WHERE aid = ?1 AND tdate = ?2 AND "
                                         "tt = '1' AND (ot = '0' OR ot = '') GROUP BY stock, bs",
                                         {aid, ledger.Today()}))
    out[f.at("stock")].info[3][IsSellSide(f.at("bs")) ? 5 : 4] += std::atoll(f.at("n").c_str());
  for (const LedgerRow& o : ledger.Query("SELECT stock, bs, SUM(qoriginal - qcancel - qmatched) AS n FROM orders WHERE "
                                         "aid = ?1 AND state < 50 AND tt = '1' AND (ot = '0' OR ot = '') GROUP BY stock, bs",
                                         {aid}))
    out[o.at("stock")].info[3][IsSellSide(o.at("bs")) ? 3 : 2] += std::atoll(o.at("n").c_str());
  for (auto& [stock, x] : out) {
    long long* i = x.info[3];
    // An odd-lot sale can be larger than the odd shares, since whole lots can be sold in pieces:
    // 345 odd shares against a working sell of 500 would give -155, which is shown as 0.
    i[6] = std::max(0LL, i[1] + i[4] - i[5] - i[3]);
  }
  return out;
}

// A stock without an entry in stock_rules counts as not on the emerging board.
bool IsEmerging(BrokerageLedger& ledger, const std::string& stock) {
  LedgerRows rows = ledger.Query("SELECT emerging FROM stock_rules WHERE stock = ?1", {stock});
  return !rows.empty() && rows[0]["emerging"] == "1";
}

// Group 3 of the answer is the holding's odd-lot block; an emerging-board holding (trade type
// 9) keeps all its shares in group 0.
// The values of the position page beside the quantities: each group's shares now and their
// value at the reference price, the cash shares' gain; and the account's sums of them.
struct PositionSums {
  double margin = 0, shortValue = 0, cost = 0;
};

// Passing sums does two things: it adds the Now, Value and Gain attributes to each row, and it
// adds the account's totals up into the struct. With null the rows carry only the common
// attributes.
std::string PositionRows(BrokerageLedger& ledger, const std::string& aid, bool withAccount, PositionSums* sums = nullptr) {
  std::string rows;
  const std::map<std::string, Holding> odd = OddLots(ledger, aid);
  // Each entry is copied, not referenced, because its group 3 is overwritten below.
  for (auto [stock, h] : Holdings(ledger, aid)) {
    LedgerRow info = StockInfo(ledger, stock);
    const bool emerging = IsEmerging(ledger, stock);
    const auto o = odd.find(stock);
    // Whatever Holdings counted in group 3 is dropped here and replaced by the odd-lot block, or
    // by zeros for an emerging stock or one that has no block.
    for (int n = 0; n < 7; ++n) h.info[3][n] = emerging || o == odd.end() ? 0 : o->second.info[3][n];
    LedgerRow row{{"Type", emerging ? "9" : "0"}, {"StockID", stock}, {"StockName", info["name"]}, {"qtyfs", "0"}};
    // Writes 24 attributes, from Qty0Info1 to Qty3Info6; zeros are written too, so the set of
    // names is the same for each stock.
    for (int g = 0; g < 4; ++g)
      for (int n = 1; n <= 6; ++n)
        row["Qty" + std::to_string(g) + "Info" + std::to_string(n)] = std::to_string(h.info[g][n]);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", h.cost);
    row["Cost"] = buf;
    row["RefPrice"] = info["ref"];
    // The margin loan comes off the margin position's value; the books keep no cash shares
    // beside the balance.
    row["MarginDeduct"] = std::to_string(std::llround(h.marginCost * 6 / 10));
    row["AltQty"] = "0";
    // Calculates with the stored reference price, not its two-decimal text, and rounds the product
    // only. The quantity is the cash position after today's fills.
    std::snprintf(buf, sizeof buf, "%.0f", std::atof(info["refValue"].c_str()) * static_cast<double>(PositionOf(h, 0)));
    row["AMT"] = buf;
    if (withAccount) row["AID"] = aid;
    if (sums != nullptr) {
      const double ref = std::atof(info["refValue"].c_str());
      double value[3] = {};
      for (int g = 0; g < 3; ++g) {
        value[g] = ref * static_cast<double>(PositionOf(h, g));
        row["Qty" + std::to_string(g) + "Now"] = std::to_string(PositionOf(h, g));
        std::snprintf(buf, sizeof buf, "%.0f", value[g]);
        row["Qty" + std::to_string(g) + "Value"] = buf;
      }
      // Both amounts are rounded before the subtraction, so the gain is a difference of whole
      // amounts. A value of 50500.4 against a cost of 49999.6 gives 500, where rounding at the end
      // would give 501.
      std::snprintf(buf, sizeof buf, "%.0f", std::round(value[0]) - std::round(h.cost));
      row["Gain"] = buf;
      // The totals are added up unrounded and PositionPage rounds them once, so they can differ
      // slightly from the sum of the rounded rows. The market value of the cash shares is not
      // summed, only their cost.
      sums->margin += value[1];
      sums->shortValue += value[2];
      sums->cost += h.cost;
    }
    rows += Element("Row", row);
  }
  return rows;
}

// ---- The pages -----------------------------------------------------------------------------------

using Handler = BrokeragePageHandler;

// With shift 0 tt is value 1; with shift 1, where value 0 of a row is the account, it is value 2,
// and so on for the rest. Value 8 + shift is not read. The account is left for the caller to set,
// since a single order takes it from u0 and a row brings its own. The texts are passed on
// unparsed.
LedgerOrderRequest OrderOf(const std::vector<std::string>& v, size_t shift) {
  // Value k of a single order is value k + shift of a multi-order row.
  LedgerOrderRequest o;
  o.tt = At(v, 1 + shift);
  o.ot = At(v, 2 + shift);
  o.bs = At(v, 3 + shift);
  o.stock = At(v, 4 + shift);
  o.quantity = At(v, 5 + shift);
  o.priceType = At(v, 6 + shift);
  o.price = At(v, 7 + shift);
  o.cid = At(v, 9 + shift);
  o.promoteBroker = At(v, 10 + shift);
  o.payType = At(v, 11 + shift);
  o.cond = At(v, 12 + shift);
  o.source = "W";
  return o;
}

BrokerageAnswer OrderPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  LedgerOrderRequest o = OrderOf(Values(r), 0);
  o.aid = FirstAccount(r);
  LedgerResult placed = ledger.PlaceOrder(o);
  // A refusal is still a Data answer with one Row. Mode tells the two apart: 0 here, and 1 in an
  // order's own row, where kOrderSelect sets it.
  if (!placed.ok())
    return Data(ctx, Element("Row", {{"Mode", "0"}, {"Code", placed.code}, {"CodeMsg", placed.message}}));
  return Data(ctx, OrderRowById(ledger, placed.id));
}

// The rows are placed one after another, each by itself: a refused one neither stops the rest nor
// undoes those before it. The answer has one Row for each row of the request, in the same order.
BrokerageAnswer MultiOrderPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string rows;
  for (const std::vector<std::string>& v : RowsOf(r)) {
    LedgerOrderRequest o = OrderOf(v, 1);
    o.aid = At(v, 0);
    // The account is tested first, and the ledger is not called for a row whose account u0 does
    // not name. The refusal E106 says that the account is not among those of this login.
    LedgerResult placed = Allowed(r, o.aid) ? ledger.PlaceOrder(o) : LedgerResult{"E106", "帳號不在本次登入的帳號中"};
    // A row that went through also carries ErrCode and ErrMsg, both empty, so the client finds the
    // same two names in each outcome.
    rows += placed.ok() ? OrderRowById(ledger, placed.id, {{"ErrCode", ""}, {"ErrMsg", ""}})
                        : Element("Row", {{"ErrCode", placed.code}, {"ErrMsg", placed.message}, {"Mode", "0"}});
  }
  return Data(ctx, rows);
}

BrokerageAnswer ModifyOrderPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  // Value 0 chooses the kind of change. A missing or non-numeric one becomes 0, the number
  // MultiCancelPage passes to cancel. The order is named by its number (value 5) and its id (value
  // 4).
  LedgerResult changed = ledger.ChangeOrder(FirstAccount(r), At(v, 5), At(v, 4), std::atoi(At(v, 0).c_str()), At(v, 12),
                                            At(v, 13), At(v, 14), At(v, 15));
  // On refusal the order number and id are returned as the client sent them, since there is no
  // order row to read back.
  if (!changed.ok())
    return Data(ctx, Element("Row", {{"Mode", "0"},
                                     {"OrderNo", At(v, 5)},
                                     {"OID", At(v, 4)},
                                     {"Code", changed.code},
                                     {"CodeMsg", changed.message}}));
  return Data(ctx, OrderRowById(ledger, changed.id));
}

// The id and the order number stand at 4 and 5, as in a single change, but value 0 is the account
// here and not the kind of change. As with placing, each row succeeds or fails alone.
BrokerageAnswer MultiCancelPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string rows;
  for (const std::vector<std::string>& v : RowsOf(r)) {
    std::string aid = At(v, 0);
    // Kind 0 with all new values empty is the ledger's cancel; ModifyOrderPage reaches the same
    // call with a request's own values.
    LedgerResult cancelled = Allowed(r, aid) ? ledger.ChangeOrder(aid, At(v, 5), At(v, 4), 0, "", "", "", "")
                                             : LedgerResult{"E106", "帳號不在本次登入的帳號中"};
    rows += cancelled.ok() ? OrderRowById(ledger, cancelled.id, {{"ErrCode", ""}, {"ErrMsg", ""}})
                           : Element("Row", {{"ErrCode", cancelled.code},
                                             {"ErrMsg", cancelled.message},
                                             {"OrderNo", At(v, 5)},
                                             {"OID", At(v, 4)},
                                             {"Mode", "0"}});
  }
  return Data(ctx, rows);
}

// The short receipt after setting, executing or cancelling a conditional order: its id and date.
// An unknown id gives empty text, which leaves the Data element empty.
std::string CondRow(BrokerageLedger& ledger, long long ioid) {
  LedgerRows rows = ledger.Query("SELECT ioid AS IOID, date AS Date, '1' AS Mode FROM cond_orders WHERE ioid = ?1",
                                 {std::to_string(ioid)});
  return rows.empty() ? std::string() : Element("Row", rows[0]);
}

// Values 0 to 18 map to the fields in order, except 10, which is not read. They go to the ledger
// as texts. Success is answered by CondRow, a refusal by an Error element.
BrokerageAnswer IOrderSetPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  LedgerCondRequest c;
  c.aid = FirstAccount(r);
  c.fromDate = At(v, 0);
  c.endDate = At(v, 1);
  c.tt = At(v, 2);
  c.ot = At(v, 3);
  c.bs = At(v, 4);
  c.stock = At(v, 5);
  c.quantity = At(v, 6);
  c.priceType = At(v, 7);
  c.price = At(v, 8);
  c.cond = At(v, 9);
  c.payType = At(v, 11);
  c.tTime = At(v, 12);
  c.reachType = At(v, 13);
  c.comparePrice = At(v, 14);
  c.compareQty = At(v, 15);
  c.tQty = At(v, 16);
  c.tSec = At(v, 17);
  c.exch = At(v, 18);
  LedgerResult set = ledger.SetCondOrder(c);
  return set.ok() ? Data(ctx, CondRow(ledger, set.id)) : Error(ctx, set);
}

BrokerageAnswer IExecutePage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  // The conditional order's id is value 3 here, but value 2 on the two cancel pages.
  LedgerResult done = ledger.ExecuteCondOrder(FirstAccount(r), At(v, 3));
  return done.ok() ? Data(ctx, CondRow(ledger, done.id)) : Error(ctx, done);
}

BrokerageAnswer IOrderCancelPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  LedgerResult done = ledger.CancelCondOrder(FirstAccount(r), At(v, 2));
  return done.ok() ? Data(ctx, CondRow(ledger, done.id)) : Error(ctx, done);
}

BrokerageAnswer IOrderMultiCancelPage(BrokerageLedger& ledger, const BrokerageRequest& r,
                                      const BrokeragePageContext& ctx) {
  std::string rows;
  for (const std::vector<std::string>& v : RowsOf(r)) {
    // The row names no account: the conditional order's own, when the request names it.
    LedgerRows owner = ledger.Query("SELECT aid FROM cond_orders WHERE ioid = ?1", {At(v, 2)});
    // An unknown id leaves this empty, and the test below looks at owner before it uses the name.
    std::string aid = owner.empty() ? std::string() : owner[0]["aid"];
    // An id that does not exist and an order whose account u0 does not name get the same refusal,
    // E301, no such conditional order.
    LedgerResult done = !owner.empty() && Allowed(r, aid) ? ledger.CancelCondOrder(aid, At(v, 2))
                                                          : LedgerResult{"E301", "查無此條件單"};
    // The date returned is the request's own value 0, not one read from the books.
    rows +=
        done.ok()
            ? Element("Row", {{"ErrCode", ""}, {"ErrMsg", ""}, {"IOID", At(v, 2)}, {"Date", At(v, 0)}, {"Mode", "1"}})
            : Element("Row", {{"ErrCode", done.code}, {"ErrMsg", done.message}, {"IOID", At(v, 2)}, {"Mode", "0"}});
  }
  return Data(ctx, rows);
}

// Two ways of asking share one page: value 3 can name one order of a given day, and otherwise the
// day's list is narrowed by the values before it. Both only choose ids; the rows themselves come
// from KeptOrderList.
BrokerageAnswer QueryAll2Page(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  // An order named by p3 as "<n>,<order number>-<yyyymmdd>": that order of that day alone,
  // whatever its state.
  const std::string named = At(v, 3);
  // The last dash is taken, so an order number may itself contain dashes.
  const size_t comma = named.find(','), dash = named.rfind('-');
  // The tests want a number between comma and dash and exactly eight characters after the dash. In
  // "1,A0012-yyyymmdd" the comma is at 1, the dash at 7 and the length is 16, so 16 - 7 = 9: the
  // dash and the date. Text of any other shape falls through to the ordinary list.
  if (comma != std::string::npos && dash != std::string::npos && dash > comma + 1 && named.size() - dash == 9) {
    const std::string sql = "SELECT o.oid AS OID FROM orders o WHERE " + InAccounts("o.aid") +
                            " AND o.order_no = ?2 AND o.tdate = ?3 ORDER BY o.oid";
    return AnswerOfParts(
        ctx, {{"<Data>", false},
              {KeptOrderList(ledger, sql, {Param(r, "u0"), named.substr(comma + 1, dash - comma - 1), named.substr(dash + 1)}), true},
              {"</Data>", false}});
  }
  // p1 names one order by its number, p2 by its id: that order alone.
  std::string sql = "SELECT o.oid AS OID FROM orders o WHERE " + InAccounts("o.aid") + " AND o.tdate = ?2" +
                    (At(v, 0) == "1" ? " AND o.state < 50" : "") + (At(v, 1).empty() ? "" : " AND o.order_no = ?3") +
                    (At(v, 2).empty() ? "" : " AND o.oid = ?4") + " ORDER BY o.oid";
  // All four parameters are bound even when the text leaves out ?3 or ?4. Their numbers are fixed,
  // so the optional conditions can come and go without renumbering. A value 0 of "1" keeps only
  // working orders, those below state 50.
  return AnswerOfParts(ctx, {{"<Data>", false},
                             {KeptOrderList(ledger, sql,
                                            {Param(r, "u0"), LedgerAskedDay(ledger.Today(), At(v, 5)), At(v, 1), At(v, 2)}),
                              true},
                             {"</Data>", false}});
}

// One order's life: p0 the trade date (yyyymmdd; LedgerAskedDay), p3 the order's id (may be
// empty), p4 its number (without one, no order).
BrokerageAnswer QueryOrderDetailPage(BrokerageLedger& ledger, const BrokerageRequest& r,
                                     const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  std::string list;
  if (!At(v, 4).empty()) {
    const std::string sql = "SELECT o.oid AS OID FROM orders o WHERE " + InAccounts("o.aid") +
                            " AND o.order_no = ?2 AND o.tdate = ?3" + (At(v, 3).empty() ? "" : " AND o.oid = ?4") +
                            " ORDER BY o.oid";
    // Goes through the kept rows like the day's list, so an order of an earlier day is also made
    // once and then kept.
    list = KeptOrderList(ledger, sql, {Param(r, "u0"), At(v, 4), LedgerAskedDay(ledger.Today(), At(v, 0)), At(v, 3)});
  }
  return AnswerOfParts(ctx, {{"<Data>", false}, {list, true}, {"</Data>", false}});
}

// Reads one account over a range of dates, either end of which may be open. The rows are built
// afresh, not taken from the kept ones, because they differ from those: they have a ReplaceNo, and
// their ConfirmTime starts with the trade date.
BrokerageAnswer QueryHisOrderPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  std::string sql = std::string(kOrderSelect) + "WHERE o.aid = ?1 AND " + InDates("o.tdate") + " ORDER BY o.oid";
  std::string rows;
  for (LedgerRow o : ledger.Query(sql, {FirstAccount(r), At(v, 0), At(v, 1)})) {
    // The brokerage's own number of the order, which names it where no order number was given.
    o["ReplaceNo"] = o["OID"];
    rows += OrderRowXml(ledger, o, true, true);
  }
  return Data(ctx, rows);
}

// Quantities come from the order a conditional order has produced, joined by c.oid, and are zero
// before there is one. A cancelled conditional order (state 90) counts its whole quantity as
// cancelled: for 3000 it shows Qcancel 3000 and Qcurrent 0, while a triggered one whose order had
// 1000 cancelled shows 1000 and 2000. The update time is stored as one text, the date in its first
// eight characters and the time from the tenth on, and is split here.
BrokerageAnswer IQueryPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string sql =
      "SELECT c.ioid AS IOID, c.aid AS AID, c.date AS Date, c.from_date AS FromDate, c.end_date AS EndDate, c.tt AS "
      "TT, "
      "c.ot AS OT, c.bs AS BS, c.stock AS StockID, c.price_type AS PriceType, c.price AS Price, c.qty AS Qoriginal, "
      "c.state AS State, c.create_time AS CreateTime, substr(c.update_time, 1, 8) AS UpdateDate, "
      "substr(c.update_time, 10) AS UpdateTime, c.pay_type AS PayType, c.ttime AS TTime, c.reach_type AS ReachType, "
      "c.compare_price AS ComparePrice, c.compare_qty AS CompareQty, c.tqty AS TQty, c.tsec AS TSec, c.exch AS Exch, "
      "COALESCE(o.qmatched, 0) AS Qmatched, CASE WHEN c.state = 90 THEN c.qty ELSE COALESCE(o.qcancel, 0) END AS "
      "Qcancel, "
      "c.qty - CASE WHEN c.state = 90 THEN c.qty ELSE COALESCE(o.qcancel, 0) END AS Qcurrent, "
      "c.qty - CASE WHEN c.state = 90 THEN c.qty ELSE COALESCE(o.qcancel, 0) END AS Qnext, '0' AS Qfail, "
      "CASE WHEN c.state = 10 THEN 'Y' ELSE 'N' END AS CanCancel, CASE WHEN c.state = 10 THEN 'Y' ELSE 'N' END "
      "AS CanExecute, 'N' AS CanSuspend, CASE WHEN c.state = 10 THEN 'N' ELSE 'Y' END AS Closed, "
      "'' AS ConfirmTime, '0' AS Code, '' AS CodeMsg, 'I' AS Source, '' AS PromoteBroker, c.ttime AS TargetTime, "
      "COALESCE((SELECT printf('%.2f', SUM(f.price * f.qty) / SUM(f.qty)) FROM fills f WHERE f.oid = c.oid "
      "HAVING SUM(f.qty) > 0), '') AS AvgPrice "
      "FROM cond_orders c LEFT JOIN orders o ON o.oid = c.oid WHERE " +
      InAccounts("c.aid") + " ORDER BY c.ioid";
  std::string rows;
  for (LedgerRow c : ledger.Query(sql, {Param(r, "u0")})) {
    c["StateMsg"] = CondStateText(std::atoi(c["State"].c_str()));
    std::string events;
    // One query per conditional order. The events hold no quantities of their own in this answer:
    // the stock, side, price and quantity are those of the conditional order, repeated on each
    // Subrow.
    for (const LedgerRow& e : ledger.Query(
             "SELECT e.action AS Action, e.create_time AS CreateTime, c.ioid AS IOID, c.stock AS StockID, c.bs AS BS, "
             "c.tt AS TT, c.ot AS OT, c.price AS Price, c.date AS TDate, COALESCE(c.oid, '') AS OID, '0' AS Qcancel, "
             "c.qty AS Qcurrent, '0' AS Qmatched FROM cond_events e JOIN cond_orders c ON c.ioid = e.ioid "
             "WHERE e.ioid = ?1 ORDER BY e.id",
             {c["IOID"]}))
      events += Element("Subrow", e);
    rows += Element("Row", c, "<Detail>" + events + "</Detail>");
  }
  return Data(ctx, rows);
}

BrokerageAnswer Match2Page(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // Value 0 may ask for another day, and KeptFillList then lists that day's fills; the rows are
  // kept by fill, so the day asked for makes no difference to them.
  const std::string day = LedgerAskedDay(ledger.Today(), At(Values(r), 0));
  return AnswerOfParts(ctx,
                       {{"<Data>", false}, {KeptFillList(ledger, Param(r, "u0"), day), true}, {"</Data>", false}});
}

BrokerageAnswer HisMatchPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // Values 0 and 1 are the first and last date, either of which may be empty. Unlike Match2Page
  // this reads one account and builds its rows afresh.
  std::vector<std::string> v = Values(r);
  std::string rows;
  for (const LedgerRow& f :
       ledger.Query(std::string(kFillSelect) + "WHERE f.aid = ?1 AND " + InDates("f.tdate") + " ORDER BY f.omid",
                    {FirstAccount(r), At(v, 0), At(v, 1)}))
    rows += Element("Row", f);
  return Data(ctx, rows);
}

// The fills as transactions (settled the second day after), for the transaction and money pages.
BrokerageAnswer TransPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx,
                          bool todayOnly) {
  // With todayOnly both ends of the range are the ledger's today, the request's dates are not
  // used, and the lending transactions further down are left out.
  std::vector<std::string> v = Values(r);
  std::string rows;
  std::string today = ledger.Today();
  for (LedgerRow f :
       ledger.Query(std::string(kFillSelect) + "WHERE f.aid = ?1 AND " + InDates("f.tdate") + " ORDER BY f.omid",
                    {FirstAccount(r), todayOnly ? today : At(v, 0), todayOnly ? today : At(v, 1)})) {
    // The transaction page names its amounts by number: F1 the amount, F2 the fee, F3 the tax.
    f["F1"] = f["MatchAMT"];
    f["F2"] = f["Fee"];
    f["F3"] = f["Tax"];
    f["PayDate2"] = f["PayDate"];
    f["TakeDate"] = f["PayDate"];
    f["OrgTDate"] = f["TDate"];
    f["DayTradeAmount"] = "0";
    f["DayTradeGain"] = "0";
    // kFillSelect sets SellAMT to zero for a purchase, so a positive one marks a sale.
    bool sell = std::atoll(f["SellAMT"].c_str()) > 0;
    f["InAmt"] = sell ? f["Net"] : "0";
    // The Net of a purchase is negative, and money paid out is shown without its sign: -50571
    // becomes 50571. One of InAmt and OutAmt carries the amount and the other is 0.
    f["OutAmt"] = sell ? "0" : f["Net"].substr(f["Net"][0] == '-' ? 1 : 0);
    rows += Element("Row", f);
  }
  if (todayOnly) return Data(ctx, rows);
  // The lending books' transactions of the dates: shares lent out bring their amount less the
  // fee, shares borrowed cost their amount and the fee.
  for (LedgerRow l : ledger.Query(
           "SELECT l.tdate AS TDate, '0' AS TT, l.stock AS StockID, l.bs AS BS, l.ot AS OT, l.qty AS Qty, "
           "printf('%.2f', l.price) AS Price, CAST(round(l.price * l.qty) AS INTEGER) AS F1, l.fee AS F2, '0' AS F3, "
           "CASE WHEN l.bs = 'S' THEN CAST(round(l.price * l.qty) AS INTEGER) - l.fee "
           "ELSE -(CAST(round(l.price * l.qty) AS INTEGER) + l.fee) END AS Net, COALESCE(s.name, '') AS StockName, "
           "l.tdate AS PayDate, l.tdate AS OrgTDate, l.id AS ChargeNo FROM lending l "
           "LEFT JOIN stocks s ON s.stock = l.stock WHERE l.aid = ?1 AND " +
               InDates("l.tdate") + " ORDER BY l.tdate, l.id",
           {FirstAccount(r), At(v, 0), At(v, 1)})) {
    // Sets the numbered amounts that a lending entry has no value for, so the client finds them as
    // zero instead of missing.
    for (const char* zero : {"F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F13", "DayTradeGain"}) l[zero] = "0";
    // Shares lent are booked as S. At an amount of 2000 and a fee of 20, lending shows 1980 as
    // InAmt, while borrowing has a Net of -2020 and shows 2020 as OutAmt.
    const bool lent = l["BS"] == "S";
    l["InAmt"] = lent ? l["Net"] : "0";
    l["OutAmt"] = lent ? "0" : l["Net"].substr(l["Net"][0] == '-' ? 1 : 0);
    rows += Element("Row", l);
  }
  return Data(ctx, rows);
}

// One row per trade date that has fills, with purchases and sales summed apart. Each fill is
// rounded before it is added, by the same formula as in kFillSelect, so the totals agree with the
// single rows of the transaction page. BNet is negative: purchases of 50500 with fees of 71 give
// -50571, and Net is BNet plus SNet. Gains comes from the realised sales of that date, or 0 if
// there are none.
BrokerageAnswer TransMoneyPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  std::string sql =
      "SELECT f.tdate AS TDate, f.tdate AS T, "
      "strftime('%Y%m%d', substr(f.tdate, 1, 4) || '-' || substr(f.tdate, 5, 2) || '-' || substr(f.tdate, 7, 2), "
      "'+2 days') AS PayDate, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN 0 ELSE CAST(round(f.price * f.qty) AS INTEGER) END) AS BAcc, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN 0 ELSE f.fee END) AS BFee, "
      "-SUM(CASE WHEN f.bs LIKE '%S' THEN 0 ELSE CAST(round(f.price * f.qty) AS INTEGER) + f.fee END) AS BNet, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN CAST(round(f.price * f.qty) AS INTEGER) ELSE 0 END) AS SAcc, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN f.fee ELSE 0 END) AS SFee, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN f.tax ELSE 0 END) AS STax, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN CAST(round(f.price * f.qty) AS INTEGER) - f.fee - f.tax ELSE 0 END) AS SNet, "
      "SUM(CASE WHEN f.bs LIKE '%S' THEN CAST(round(f.price * f.qty) AS INTEGER) - f.fee - f.tax "
      "ELSE -(CAST(round(f.price * f.qty) AS INTEGER) + f.fee) END) AS Net, "
      "COALESCE((SELECT SUM(g.scost - g.bcost) FROM realized g WHERE g.aid = f.aid AND g.tdate = f.tdate), 0) AS Gains "
      "FROM fills f WHERE f.aid = ?1 AND " +
      InDates("f.tdate") + " GROUP BY f.tdate ORDER BY f.tdate";
  std::string rows;
  for (LedgerRow m : ledger.Query(sql, {FirstAccount(r), At(v, 0), At(v, 1)})) {
    // The remaining names repeat figures already in the row: the day the shares are taken is the
    // pay date, and NetPay is Net.
    m["TakeDate"] = m["PayDate"];
    m["NetPay"] = m["Net"];
    rows += Element("Row", m);
  }
  return Data(ctx, rows);
}

// The stock's market as the account pages name it ("H" the exchange's listed board).
const char* const kMarketOfStock = "H";

// The credit kind the account pages name: 1 margin purchase, 2 short sale, 0 cash.
std::string CreditKindOfOT(const std::string& ot) { return ot == "3" ? "1" : ot == "4" ? "2" : "0"; }

// Two trading days after the trade date: the day its money and shares settle.
std::string PayDateOf(const std::string& tdate) {
  // Text that is not eight digits, or is eight digits but no calendar date, comes back unchanged
  // instead of being turned into some other day.
  if (tdate.size() != 8 || tdate.find_first_not_of("0123456789") != std::string::npos) return tdate;
  const int32_t date = std::atoi(tdate.c_str());
  if (!SimIsValidDate(date)) return tdate;
  // Steps twice to the next trading day, so days without trading do not count: with no holiday
  // near, a Thursday's trade settles on Monday, by way of Friday.
  return std::to_string(SimDateFromDays(SimNextTradingDay(SimNextTradingDay(SimDaysFromDate(date)))));
}

// gains * 100 / cost with two decimals, from whole amounts; "0.00" for no cost.
std::string RateText(long long gains, long long cost) {
  // Avoids the division by zero. Otherwise a gain of 500 on a cost of 20000 gives "2.50", and a
  // loss gives a negative rate.
  if (cost == 0) return "0.00";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(gains) * 100.0 / static_cast<double>(cost));
  return buf;
}

// The realised gains of the MIX query (symbol, start, end and, for the day trades, "Y"): one
// row per realised sale the books hold, its amounts in whole dollars as the books booked them
// (the sale's fee and tax, the average cost of what it sold), with the sale as its Detail leg
// and the cost lot (or, for a day trade, the day's buys of the stock) under it. The older form
// of the page (start and end date only) keeps its flat rows.
BrokerageAnswer GainsPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  std::string rows;
  // The number of values decides the form: three or more is the MIX query, where the symbol comes
  // first and moves the dates to values 1 and 2. With fewer, the dates are values 0 and 1 and no
  // symbol is set, which the query takes as every stock.
  const bool mix = v.size() >= 3;
  const std::string symbol = mix ? At(v, 0) : "";
  const std::string from = mix ? At(v, 1) : At(v, 0), to = mix ? At(v, 2) : At(v, 1);
  const bool dayTrades = mix && At(v, 3) == "Y";
  for (LedgerRow g : ledger.Query(
           "SELECT g.tdate AS TDate, g.aid AS AID, g.stock AS StockID, COALESCE(s.name, '') AS StockName, "
           "g.order_no AS OrderNo, g.tt AS TT, g.ot AS OT, g.bs AS BS, g.qty AS Qty, printf('%.2f', g.price) AS Price, "
           "g.fee AS Fee, g.tax AS Tax, g.bcost AS Bcost, g.scost AS Scost, g.scost - g.bcost AS Benefit, "
           "COALESCE(a.name, '') AS Custname, CAST(round(g.price * g.qty) AS INTEGER) AS Amt FROM realized g "
           "LEFT JOIN stocks s ON s.stock = g.stock LEFT JOIN accounts a ON a.aid = g.aid WHERE g.aid = ?1 AND " +
               InDates("g.tdate") + " AND (?4 = '' OR g.stock = ?4) ORDER BY g.id",
           {FirstAccount(r), from, to, symbol})) {
    if (!mix) {
      // The flat row does not carry Amt, which is selected for the MIX form.
      g.erase("Amt");
      rows += Element("Row", g);
      continue;
    }
    const long long bcost = std::atoll(g["Bcost"].c_str()), scost = std::atoll(g["Scost"].c_str());
    const long long qty = std::atoll(g["Qty"].c_str());
    const std::string pay = PayDateOf(g["TDate"]);
    // Sums without a GROUP BY return one row even when nothing matches, and COALESCE makes its
    // sums 0, so buys[0] can be read directly. Only purchases of the same credit kind as the sale
    // count.
    LedgerRows buys = ledger.Query(
        "SELECT COALESCE(SUM(qty), 0) AS qty, COALESCE(SUM(fee), 0) AS fee, "
        "COALESCE(SUM(CAST(round(price * qty) AS INTEGER)), 0) AS amt FROM fills "
        "WHERE aid = ?1 AND stock = ?2 AND tdate = ?3 AND bs NOT LIKE '%S' AND ot = ?4",
        {g["AID"], g["StockID"], g["TDate"], g["OT"]});
    const long long dayBought = std::atoll(buys[0]["qty"].c_str());
    // Asked for day trades, a sale stays only if the same stock was bought on the same day. This
    // also guarantees that the average below is not divided by zero.
    if (dayTrades && dayBought <= 0) continue;
    const std::string kind = CreditKindOfOT(g["OT"]);
    // Cost is written as a negative amount and the proceeds as positive: a cost of 20000 and
    // proceeds of 20500 give Cost -20000, RecValue 20500, Gains 500 and RatePer 2.50. The credit
    // kind replaces the stored ot, and the side is S, as each row is a sale.
    LedgerRow row{{"AID", g["AID"]},         {"TDate", g["TDate"]},   {"StockID", g["StockID"]},
                  {"StockName", g["StockName"]}, {"TT", g["TT"]},     {"OT", kind},
                  {"BS", "S"},               {"Market", kMarketOfStock}, {"Qty", g["Qty"]},
                  {"Price", g["Price"]},     {"Fee", g["Fee"]},       {"Tax", g["Tax"]},
                  {"Cost", std::to_string(-bcost)}, {"RecValue", std::to_string(scost)},
                  {"PayNet", std::to_string(scost)}, {"Gains", std::to_string(scost - bcost)},
                  {"RatePer", RateText(scost - bcost, bcost)}, {"PayDate", pay}};
    // The sale leg starts as a copy of the outer row, so the figures they share cannot drift
    // apart; only what the leg has in addition is set below.
    LedgerRow sale = row;
    sale["OrderNo"] = g["OrderNo"];
    sale["Amt"] = g["Amt"];
    sale["DBFee"] = "0";
    sale["TaxG"] = "0";
    sale["AdjCost"] = std::to_string(-bcost);
    char avg[32];
    // The cost lot is priced at the average cost per share: 20000 for 1000 shares gives 20.00.
    std::snprintf(avg, sizeof avg, "%.2f", qty > 0 ? static_cast<double>(bcost) / static_cast<double>(qty) : 0.0);
    LedgerRow lot{{"AID", g["AID"]}, {"TDate", g["TDate"]}, {"StockID", g["StockID"]}, {"StockName", g["StockName"]},
                  {"TT", g["TT"]},   {"OT", kind},        {"BS", "B"},              {"Market", kMarketOfStock},
                  {"Qty", g["Qty"]}, {"Price", avg},      {"Amt", std::to_string(bcost)}, {"Fee", "0"},
                  {"Tax", "0"},      {"Cost", std::to_string(-bcost)}, {"QtyR", g["Qty"]},
                  {"CostR", std::to_string(-bcost)}, {"AdjCost", std::to_string(-bcost)}};
    if (dayTrades) {
      // The day's buys of the stock: their average price and the fees they paid.
      const long long amt = std::atoll(buys[0]["amt"].c_str());
      // The divisor is above zero here, because sales without a purchase that day were skipped
      // above.
      std::snprintf(avg, sizeof avg, "%.2f", static_cast<double>(amt) / static_cast<double>(dayBought));
      lot["Price"] = avg;
      lot["Fee"] = buys[0]["fee"];
      lot["Qty"] = std::to_string(dayBought);
      lot["Amt"] = std::to_string(amt);
    }
    // Nests three levels: the outer Row holds the sale as Detail, and the Detail holds the cost
    // lot as a Row.
    rows += Element("Row", row, Element("Detail", sale, Element("Row", lot)));
  }
  return Data(ctx, rows);
}

// The fills of a date range with their credit amounts, net money and, for sales, the realised
// gain the books booked.
std::string CreditFillRows(BrokerageLedger& ledger, const std::string& aid, const std::string& from, const std::string& to) {
  std::string rows;
  for (LedgerRow f :
       ledger.Query(std::string(kFillSelect) + "WHERE f.aid = ?1 AND " + InDates("f.tdate") + " ORDER BY f.omid",
                    {aid, from, to})) {
    const bool sell = f["BS"].find('S') != std::string::npos;
    // One of the two amounts is zero for each fill, so the side has to choose which one to read.
    const long long amount = std::atoll((sell ? f["SellAMT"] : f["BuyAMT"]).c_str());
    // Only a sale the books have realised is found by its omid. Other fills have no row there and
    // show a cost and gain of 0.
    LedgerRows g = ledger.Query("SELECT bcost, scost FROM realized WHERE omid = ?1", {f["OMID"]});
    const long long bcost = g.empty() ? 0 : std::atoll(g[0]["bcost"].c_str());
    const long long gain = g.empty() ? 0 : std::atoll(g[0]["scost"].c_str()) - bcost;
    const std::string kind = CreditKindOfOT(f["OT"]);
    // The customer's part of a margin purchase is four tenths in whole-number division, and the
    // loan is the remainder, so the two add up to the amount: 50501 splits into 20200 and 30301.
    // Taking six tenths separately could lose a unit. A short sale shows nine tenths as its
    // deposit, 45450 here, and the whole amount as collateral. The cost is negative, as on the
    // gains page.
    LedgerRow row{{"AID", f["AID"]},       {"StockID", f["StockID"]}, {"StockName", f["StockName"]},
                  {"TDate", f["TDate"]},   {"OrderNo", f["OrderNo"]}, {"Market", kMarketOfStock},
                  {"OT", kind},            {"BS", sell ? "S" : "B"},  {"Price", f["Price"]},
                  {"Qty", f["Qty"]},       {"Fee", f["Fee"]},         {"Tax", f["Tax"]},
                  {"CRMargin", kind == "1" ? std::to_string(amount * 4 / 10) : "0"},
                  {"CRAmt", kind == "1" ? std::to_string(amount - amount * 4 / 10) : "0"},
                  {"DNAmt", kind == "2" ? std::to_string(amount * 9 / 10) : "0"},
                  {"GTAmt", kind == "2" ? std::to_string(amount) : "0"},
                  {"CRInt", "0"},          {"DNInt", "0"},            {"GTInt", "0"},
                  {"DBFee", "0"},          {"Taxg", "0"},             {"HIAmt", "0"},
                  {"Net", f["Net"]},       {"Cost", g.empty() ? "0" : std::to_string(-bcost)},
                  {"Gain", std::to_string(gain)}, {"Retio", g.empty() ? "0" : RateText(gain, bcost)},
                  {"CDate", f["PayDate"]}, {"Reason", ""}, {"UnGain", "0"}};
    rows += Element("Row", row);
  }
  return rows;
}

BrokerageAnswer HisMatch2Page(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  // Shares its rows with the page of the day's transactions; only the dates differ.
  return Data(ctx, CreditFillRows(ledger, FirstAccount(r), At(v, 0), At(v, 1)));
}

// The day's fills as transactions, with the same amounts as the historical fills.
BrokerageAnswer RtTrans2Page(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  const std::string today = ledger.Today();
  return Data(ctx, CreditFillRows(ledger, FirstAccount(r), today, today));
}

// The margin purchases and short sales the account holds, fill by fill, valued at the stock's
// reference price (the MIX query's one parameter, a spare text).
BrokerageAnswer QuotaListPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string rows;
  for (LedgerRow f : ledger.Query(std::string(kFillSelect) +
                                      "WHERE f.aid = ?1 AND ((f.ot = '3' AND f.bs NOT LIKE '%S') OR "
                                      "(f.ot = '4' AND f.bs LIKE '%S')) ORDER BY f.omid",
                                  {FirstAccount(r)})) {
    // The query lets through only margin purchases (ot 3) and short sales (ot 4), so what is not
    // margin here is a short sale.
    const bool margin = f["OT"] == "3";
    const long long qty = std::atoll(f["Qty"].c_str());
    const double price = std::atof(f["Price"].c_str());
    LedgerRows s = ledger.Query("SELECT COALESCE(ref, 0) AS ref FROM stocks WHERE stock = ?1", {f["StockID"]});
    const double ref = s.empty() ? 0.0 : std::atof(s[0]["ref"].c_str());
    const long long cost = std::llround(price * static_cast<double>(qty));
    const long long value = std::llround(ref * static_cast<double>(qty));
    // A margin loan is six tenths of the purchase; a short sale's deposit nine tenths of the sale.
    const long long credit = margin ? cost * 6 / 10 : cost * 9 / 10;
    // A margin purchase gains when the value rises above the cost, a short sale when it falls
    // below it.
    const long long gain = margin ? value - cost : cost - value;
    char refText[32], rate[32];
    std::snprintf(refText, sizeof refText, "%.2f", ref);
    // The current value as a percentage of the credit: a purchase of 100000 with a loan of 60000,
    // now worth 120000, gives 200.00. A credit of zero gives 0.00 instead of a division by zero.
    std::snprintf(rate, sizeof rate, "%.2f", credit > 0 ? static_cast<double>(value) * 100.0 / static_cast<double>(credit) : 0.0);
    LedgerRow row{{"AID", f["AID"]},          {"StockID", f["StockID"]},   {"StockName", f["StockName"]},
                  {"TDate", f["TDate"]},      {"MatchTime", f["MatchTime"].substr(0, 6)},
                  {"Market", kMarketOfStock}, {"Type", margin ? "1" : "2"}, {"BS", margin ? "B" : "S"},
                  {"OrderNo", f["OrderNo"]},  {"Price", f["Price"]},       {"Qty", f["Qty"]},
                  {"qtyh", f["Qty"]},         {"fee2", f["Fee"]},          {"fee1", f["Tax"]},
                  {"Cost", std::to_string(cost)}, {"RefPrice", refText},   {"MarketValue", std::to_string(value)},
                  {"cdamt", std::to_string(credit)}, {"Retio", rate},      {"Retio2", rate},
                  {"CRInt", "0"},             {"recva", "0"},              {"UnGain", std::to_string(gain)},
                  {"priceevn", f["Price"]}};
    rows += Element("Row", row);
  }
  return Data(ctx, rows);
}

BrokerageAnswer ModifyTransPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // Shows each correction with the quantity and amount it led to and the original ones beside
  // them. The account is tested on the fill, and the joins to fills and orders are inner ones, so
  // a correction without them is not listed.
  std::string rows;
  for (const LedgerRow& c : ledger.Query(
           "SELECT c.create_date AS CreateDate, f.tdate AS MatchDate, o.order_no AS OrderNo, f.omid AS TransOID, "
           "f.stock AS StockID, COALESCE(s.name, '') AS StockName, f.bs AS BS, c.qty AS MatchQty, c.amt AS MatchAMT, "
           "f.ot AS OT, '' AS SFID, c.org_qty AS OrgMatchQty, c.org_amt AS OrgMatchAMT, f.ot AS OrgOT, '' AS OrgSFID "
           "FROM corrections c JOIN fills f ON f.omid = c.omid JOIN orders o ON o.oid = f.oid "
           "LEFT JOIN stocks s ON s.stock = f.stock WHERE f.aid = ?1 ORDER BY c.id",
           {FirstAccount(r)}))
    rows += Element("Row", c);
  return Data(ctx, rows);
}

// Made on demand: IavgPage, which writes the table, and UnGainsPage, which reads it, both run this
// first. IF NOT EXISTS lets it be repeated; without it, the first access in new books would find
// no table.
const char* const kAvgCostTable = "CREATE TABLE IF NOT EXISTS avg_costs(aid TEXT, order_no TEXT, price REAL)";

// The number of decimals is passed through the star in the format: 1234.5678 with 2 gives 1234.57,
// and with 0 gives 1235.
std::string Fixed(double value, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// What a holding would bring sold (a short one bought back) at a price: the value, its fee and
// tax and the gain over the cost.
struct GainAt {
  // Value and gain stay unrounded, while fee and tax are the whole amounts the ledger calculates.
  double value;
  long long fee, tax;
  double gain;
};
// For a holding, the gain is the value less fee and tax less the cost. For a short position the
// cost is what its sale brought, so the gain is that less the price of buying back and its fee.
// Sold for 20000 and now worth 19000 with a fee of 27, it gains 973. A holding bought for 20000
// and worth 21000, with a fee of 29 and a tax of 63, gains 908.
GainAt GainOf(const std::string& stock, long long qty, double cost, double price, bool shortSale) {
  GainAt g{};
  g.value = price * static_cast<double>(qty);
  g.fee = BrokerageLedger::FeeOf(g.value);
  g.tax = BrokerageLedger::TaxOf(stock, g.value, !shortSale);
  g.gain = shortSale ? cost - g.value - static_cast<double>(g.fee) : g.value - static_cast<double>(g.fee + g.tax) - cost;
  return g;
}

// The holdings of the account at the reference prices, each with its lots (the day's fills that
// built it and what it held before them) and the account's totals: the cost of every holding
// and the market values of the margin, short and cash holdings.
BrokerageAnswer UnGainsPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string aid = FirstAccount(r);
  std::string rows;
  double totalCost = 0, marginValue = 0, shortValue = 0, cashValue = 0;
  for (const LedgerRow& h : ledger.Query(
           "SELECT h.stock, h.grp, h.qty, h.cost, COALESCE(s.name, '') AS name, COALESCE(s.ref, 0) AS ref "
           "FROM holdings h LEFT JOIN stocks s ON s.stock = h.stock WHERE h.aid = ?1 AND h.qty > 0 ORDER BY h.stock, h.grp",
           {aid})) {
    long long qty = std::atoll(h.at("qty").c_str());
    double cost = std::atof(h.at("cost").c_str()), ref = std::atof(h.at("ref").c_str());
    int group = std::atoi(h.at("grp").c_str());
    bool shortSale = group == 2;
    // Values the whole holding in one piece; the lots below are valued separately, so their
    // rounded fees need not add up to this one.
    GainAt g = GainOf(h.at("stock"), qty, cost, ref, shortSale);
    totalCost += cost;
    (group == 1 ? marginValue : shortSale ? shortValue : cashValue) += g.value;
    // The query takes only holdings above zero, so the division has a divisor.
    const double average = cost / static_cast<double>(qty);
    // The price at which a sale would bring back the cost with its fee and tax.
    const double taxRate = static_cast<double>(BrokerageLedger::TaxOf(h.at("stock"), 1e6, true)) / 1e6;
    // Solves for the price at which nothing is gained. At an average of 100 and a tax rate of
    // 0.003, a holding needs 100 / 0.995575, about 100.44; a short position pays the fee on top
    // when bought back, so it breaks even at 100 / 1.001425, about 99.86.
    const double breakEven = shortSale ? average / (1 + 0.001425) : average / (1 - 0.001425 - taxRate);
    // Groups 0 to 2 are named as they are; any other is reported as cash.
    const std::string ot = group <= 2 ? std::to_string(group) : "0";
    LedgerRow row{{"AID", aid},
                  {"StockID", h.at("stock")},
                  {"StockName", h.at("name")},
                  {"OT", ot},
                  {"Market", "H"},
                  {"Qty", h.at("qty")},
                  {"avgPrice", Fixed(average, 2)},
                  {"Cost", Fixed(cost, 0)},
                  {"RealPrice", Fixed(ref, 2)},
                  {"MarketValue", Fixed(g.value, 0)},
                  {"Net1", Fixed(shortSale ? cost - static_cast<double>(g.fee) : g.value - static_cast<double>(g.fee + g.tax), 0)},
                  {"Net2", Fixed(g.gain, 0)},
                  {"Net3", Fixed(cost > 0 ? g.gain * 100 / cost : 0, 2)},
                  {"Net4", Fixed(breakEven, 2)},
                  {"feerate", "0.001425"},
                  {"taxrate", shortSale ? "0" : taxRate < 0.002 ? "0.001" : "0.003"},
                  {"taxgrate", "0"},
                  {"cramt", "0"},
                  {"crint", "0"},
                  {"dnamt", "0"},
                  {"gtamt", "0"},
                  {"dnint", "0"},
                  {"gtint", "0"},
                  {"hiamt", "0"}};
    // The trade service's own reading of the answer (its unrealised-gains records) takes these.
    LedgerRows holder = ledger.Query("SELECT name FROM accounts WHERE aid = ?1", {aid});
    const std::string name = holder.empty() ? std::string() : holder[0]["name"];
    // Adds a second set of names for figures partly in the row already. The insert does not
    // replace a name that exists, so the values set above stay as they are.
    row.insert({{"TDate", ledger.Today()},
                {"TT", "0"},
                {"BS", shortSale ? "S" : "B"},
                {"InfoQty", h.at("qty")},
                {"WQty", "0"},
                {"avgCost", Fixed(average, 2)},
                {"Benefit", Fixed(g.gain, 0)},
                {"CustName", name},
                {"Fee", std::to_string(g.fee)},
                {"Tax", std::to_string(g.tax)},
                {"Bcost", Fixed(cost, 0)},
                {"SCost", Fixed(g.value, 0)},
                {"Amt", Fixed(g.value, 0)},
                {"Price", Fixed(ref, 2)}});
    // A credit position's amounts as that reading names them: the margin's financed 60%, the
    // short sale's 90% deposit and its proceeds held as collateral (no interest accrues here).
    const long long whole = static_cast<long long>(std::llround(cost));
    // These names differ from some of those above only in their capitals, such as Cramt and cramt,
    // and are separate attributes. The loan is the whole less four tenths, the same rounding as in
    // CreditFillRows.
    row.insert({{"Cramt", group == 1 ? std::to_string(whole - whole * 4 / 10) : "0"},
                {"Crrate", group == 1 ? "6.25" : "0"},
                {"Dnamt", shortSale ? std::to_string(whole * 9 / 10) : "0"},
                {"Gtamt", shortSale ? std::to_string(whole) : "0"},
                {"Dnint", "0"},
                {"Gtint", "0"}});
    std::string lots;
    long long lotQty = 0;
    double lotsCost = 0;  // what the day's fills cost on the books
    for (const LedgerRow& f : ledger.Query(
             "SELECT f.tdate, f.price, f.qty, f.fee, o.order_no FROM fills f JOIN orders o ON o.oid = f.oid "
             "WHERE f.aid = ?1 AND f.stock = ?2 AND f.bs = ?3 ORDER BY f.omid",
             {aid, h.at("stock"), shortSale ? "S" : "B"})) {
      long long fq = std::atoll(f.at("qty").c_str());
      // Fills are taken in order of omid while they fit into the holding. With 2500 held and three
      // fills of 1000, the first two are taken; the third would make 3000, so the walk ends and
      // 500 are left for the lot made below.
      if (lotQty + fq > qty) break;
      lotQty += fq;
      double fp = std::atof(f.at("price").c_str());
      // Adds the cost at the price of the fill, before a price of the customer's own can replace
      // it below. The cost left for the remaining shares is thus not moved by such a price.
      lotsCost += fp * static_cast<double>(fq) + std::atof(f.at("fee").c_str());
      ledger.Query(kAvgCostTable, {});
      LedgerRows own = ledger.Query("SELECT price FROM avg_costs WHERE aid = ?1 AND order_no = ?2", {aid, f.at("order_no")});
      const bool modified = !own.empty();
      // The customer's own price applies to this lot alone: its cost, gain and rate change, while
      // the holding's row and the totals keep the cost in the books. The fee remains that of the
      // fill.
      if (modified) fp = std::atof(own[0]["price"].c_str());
      double fcost = fp * static_cast<double>(fq) + std::atof(f.at("fee").c_str());
      GainAt lg = GainOf(h.at("stock"), fq, fcost, ref, shortSale);
      lots += Element("Detail", {{"TDate", f.at("tdate")}, {"OT", ot}, {"BS", shortSale ? "S" : "B"}, {"Market", "H"},
                                 {"OrderNo", f.at("order_no")}, {"Price", Fixed(fp, 2)}, {"Qty", f.at("qty")},
                                 {"Info1", "0"}, {"Info2", "0"}, {"Info3", "0"}, {"Info4", "0"},
                                 {"Cost", Fixed(fcost, 0)}, {"Net1", Fixed(lg.value, 0)}, {"Net2", Fixed(lg.gain, 0)},
                                 {"Net3", Fixed(fcost > 0 ? lg.gain * 100 / fcost : 0, 2)}, {"Modify", modified ? "Y" : "N"},
                                 {"RealPrice", Fixed(ref, 2)}, {"MarketValue", Fixed(lg.value, 0)}});
    }
    if (lotQty < qty) {
      // What was held before the day's fills, at the holding's average.
      long long rest = qty - lotQty;
      // What the listed fills do not account for is the cost of the rest, held at zero or above so
      // that a lot never shows a negative cost.
      double rcost = std::max(0.0, cost - lotsCost);
      GainAt lg = GainOf(h.at("stock"), rest, rcost, ref, shortSale);
      // Placed before the other lots, since these shares were held first. It has no date and no
      // order number.
      lots = Element("Detail", {{"TDate", ""}, {"OT", ot}, {"BS", shortSale ? "S" : "B"}, {"Market", "H"},
                                {"OrderNo", ""}, {"Price", Fixed(rcost / static_cast<double>(rest), 2)}, {"Qty", std::to_string(rest)},
                                {"Info1", "0"}, {"Info2", "0"}, {"Info3", "0"}, {"Info4", "0"},
                                {"Cost", Fixed(rcost, 0)}, {"Net1", Fixed(lg.value, 0)}, {"Net2", Fixed(lg.gain, 0)},
                                {"Net3", Fixed(rcost > 0 ? lg.gain * 100 / rcost : 0, 2)}, {"Modify", "0"},
                                {"RealPrice", Fixed(ref, 2)}, {"MarketValue", Fixed(lg.value, 0)}}) +
             lots;
    }
    rows += Element("Row", row, "<Details>" + lots + "</Details>");
  }
  // The totals come before the rows. The names do not tell what they hold: AssetsNet is the cost
  // of every holding, CRAmt and DBAmt are the market values of the margin and the short holdings,
  // and UnGainsAmt is that of the cash ones.
  std::string global = Element("Global", {{"AssetsNet", Fixed(totalCost, 0)},
                                          {"CRAmt", Fixed(marginValue, 0)},
                                          {"DBAmt", Fixed(shortValue, 0)},
                                          {"UnGainsAmt", Fixed(cashValue, 0)}});
  return Data(ctx, global + rows);
}

// The what-if of a holding sold at a price: the values a sale at that price would bring and
// its gain over the cost.
BrokerageAnswer CalGainPage(BrokerageLedger&, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  // The kind 2 stands for a short sale, as in CreditKindOfOT; any other is calculated as a holding
  // that is sold.
  const bool shortSale = At(v, 0) == "2";
  const long long qty = std::atoll(At(v, 2).c_str());
  // The cost is expected as a negative amount, the way GainsPage writes its Cost, and is turned
  // positive for GainOf: -20000 becomes 20000.
  const double cost = -std::atof(At(v, 3).c_str());
  const double price = std::atof(At(v, 14).c_str());
  // A quantity or price that is missing or no number reads as zero and is refused here, with a
  // message that the trial price or quantity is wrong.
  if (qty <= 0 || price <= 0) return Error(ctx, LedgerResult{"E101", "試算價格或股數錯誤", 0});
  GainAt g = GainOf(At(v, 1), qty, cost, price, shortSale);
  const double paid = static_cast<double>(g.fee + g.tax);
  return Data(ctx, Element("Row", {{"priceqtya", Fixed(g.value, 0)},
                                  {"fee", std::to_string(g.fee)},
                                  {"tax", std::to_string(g.tax)},
                                  {"paysa", Fixed(paid, 0)},
                                  {"payna", Fixed(cost, 0)},
                                  {"recva", Fixed(shortSale ? cost - static_cast<double>(g.fee) : g.value - paid, 0)},
                                  {"makea", Fixed(g.gain, 0)},
                                  {"makeaper", Fixed(cost > 0 ? g.gain * 100 / cost : 0, 2)}}));
}

// Puts three lists into one answer, each in its own Data element: Type 0 the orders, 1 the fills,
// 2 the positions. Orders and fills of all the accounts come from one listing each, while
// positions are built account by account and carry the AID to tell them apart. The parts alternate
// because the first two lists are Big5 already and the positions are still UTF-8.
BrokerageAnswer QueryTrade2Page(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string positions;
  std::string today = ledger.Today();
  const std::string orders = KeptOrderList(
      ledger, "SELECT o.oid AS OID FROM orders o WHERE " + InAccounts("o.aid") + " AND o.tdate = ?2 ORDER BY o.oid",
      {Param(r, "u0"), today});
  const std::string matches = KeptFillList(ledger, Param(r, "u0"), today);
  for (const std::string& aid : Accounts(r)) positions += PositionRows(ledger, aid, true);
  return AnswerOfParts(ctx, {{"<Data Type='0'>", false},
                             {orders, true},
                             {"</Data><Data Type='1'>", false},
                             {matches, true},
                             {"</Data><Data Type='2'>" + positions + "</Data>", false}});
}

// What the account may day-trade: a row per stock of the books with its right (1 both ways, 2
// only bought first, 0 none).
BrokerageAnswer DayTradePage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  const std::string aid = FirstAccount(r);
  std::string rows;
  // Without an account each stock is listed with right 0 and the ledger is not asked.
  for (const LedgerRow& s : ledger.Query("SELECT stock FROM stocks ORDER BY stock", {}))
    rows += Element("Row", LedgerRow{{"StockID", s.at("stock")},
                                     {"Right", std::to_string(aid.empty() ? 0 : ledger.DayTradeRight(aid, s.at("stock")))}});
  return Data(ctx, rows);
}

BrokerageAnswer RtPosition2Page(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // The same rows as PositionPage, but without the account, the current values and the summary.
  return Data(ctx, PositionRows(ledger, FirstAccount(r), false));
}

// The cost of a holding per share as the books keep it (its fills and fees), else the reference.
double HoldingPrice(BrokerageLedger& ledger, const std::string& aid, const std::string& stock, int group,
                    const std::string& ref) {
  // The price is not rounded: a cost of 20028 for 1000 shares gives 20.028, which the caller
  // rounds for showing but multiplies as it is. No entry in the books, or one of zero shares,
  // leads to the reference price and avoids the division.
  LedgerRows h = ledger.Query("SELECT qty, cost FROM holdings WHERE aid = ?1 AND stock = ?2 AND grp = ?3",
                              {aid, stock, std::to_string(group)});
  const long long qty = h.empty() ? 0 : std::atoll(h[0].at("qty").c_str());
  return qty > 0 ? std::atof(h[0].at("cost").c_str()) / static_cast<double>(qty) : std::atof(ref.c_str());
}

// The account's positions, one row per stock and group, at their cost per share; a margin
// position with what is financed, a short one with its deposit and proceeds.
BrokerageAnswer PositionListPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string aid = FirstAccount(r);
  std::string rows;
  // Takes the quantities from Holdings, so the position is the one at the day's start with today's
  // fills added, while the price comes from the cost in the books.
  for (const auto& [stock, h] : Holdings(ledger, aid)) {
    LedgerRow info = StockInfo(ledger, stock);
    for (int g = 0; g < 4; ++g) {
      long long position = PositionOf(h, g);
      if (position == 0) continue;
      const double price = HoldingPrice(ledger, aid, stock, g, info["ref"]);
      // The amount is rounded first and the credit shares are taken from it: 1000 shares at 20.028
      // make 20028, of which a margin position has 12017 financed. The factors 0.6 and 0.9 used
      // below are the same as kMarginFinance and kShortDeposit, so a change of either has to be
      // made in both places.
      const long long amount = std::llround(price * static_cast<double>(position));
      char priceText[32];
      std::snprintf(priceText, sizeof priceText, "%.2f", price);
      LedgerRow row{{"TDate", ledger.Today()},
                    {"AID", aid},
                    {"Type", std::to_string(g)},
                    {"StockID", stock},
                    {"StockName", info["name"]},
                    {"MatchQty", std::to_string(position)},
                    {"Qty", std::to_string(position)},
                    {"Price", priceText},
                    {"refPrice", info["ref"]},
                    {"Ratio", g == 1 ? "60" : "0"},
                    {"TotalRatio", "0"},
                    {"CRAmount", g == 1 ? std::to_string(std::llround(amount * 0.6)) : "0"},
                    {"DBAmount", g == 2 ? std::to_string(std::llround(amount * 0.9)) : "0"},
                    {"DBGuarantee", g == 2 ? std::to_string(amount) : "0"},
                    {"CRQty", g == 1 ? std::to_string(position) : "0"},
                    {"DBQty", g == 2 ? std::to_string(position) : "0"},
                    {"UnQty", "0"},
                    {"Rent", "0"},
                    {"UnRent", "0"},
                    {"fee1", "0"},
                    {"fee2", "0"},
                    {"unfee1", "0"},
                    {"unfee2", "0"},
                    {"Retio", "0"},
                    {"ExpectTax", "0"},
                    {"FuturePoint", "0"}};
      rows += Element("Row", row);
    }
  }
  return Data(ctx, rows);
}

// The account's credit positions: a margin position (Type 1) financed at kMarginFinance of its
// amount, a short position (Type 2) with a deposit of kShortDeposit of it; the collateral of a
// short position is its proceeds and the deposit (DepositValue). The price is the position's
// average cost as the books keep it (its fills and their fees), else the reference.
constexpr double kMarginFinance = 0.6;
constexpr double kShortDeposit = 0.9;

BrokerageAnswer CreditPositionsPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string aid = FirstAccount(r);
  // "stock/grp" -> the position's cost and shares as the books keep them (fills included).
  std::map<std::string, std::pair<double, long long>> opened;
  // Reads the cost of all credit positions in one query, where HoldingPrice asks for each position
  // separately. The key joins stock and group, as one stock can be held on margin and sold short
  // at once.
  for (const LedgerRow& h : ledger.Query("SELECT stock, grp, qty, cost FROM holdings WHERE aid = ?1 AND grp IN (1, 2)", {aid}))
    opened[h.at("stock") + "/" + h.at("grp")] = {std::atof(h.at("cost").c_str()), std::atoll(h.at("qty").c_str())};
  std::string rows;
  for (const auto& [stock, h] : Holdings(ledger, aid)) {
    LedgerRow info = StockInfo(ledger, stock);
    for (int g : {1, 2}) {
      const long long position = PositionOf(h, g);
      // Bought back in full or not held at all: no row.
      if (position <= 0) continue;
      const auto known = opened.find(stock + "/" + std::to_string(g));
      // The second test keeps an entry of zero shares from being divided by, and the reference
      // price takes its place.
      const double price = known != opened.end() && known->second.second > 0
                               ? known->second.first / static_cast<double>(known->second.second)
                               : std::atof(info["refValue"].c_str());
      const long long amount = std::llround(price * static_cast<double>(position));
      const long long financed = g == 1 ? std::llround(static_cast<double>(amount) * kMarginFinance) : 0;
      // A short position of 20000 needs a deposit of 18000, and DepositValue below shows the two
      // together, 38000. For a margin position both are 0.
      const long long deposit = g == 2 ? std::llround(static_cast<double>(amount) * kShortDeposit) : 0;
      char priceText[32];
      std::snprintf(priceText, sizeof priceText, "%.2f", price);
      // The names do not tell what they hold: Rent is the whole amount of the position, fee1 the
      // part that is financed and fee2 the deposit.
      LedgerRow row{{"Type", std::to_string(g)},
                    {"TDate", ledger.Today()},
                    {"StockID", stock},
                    {"StockName", info["name"]},
                    {"Price", priceText},
                    {"Qty", std::to_string(position)},
                    {"UnQty", "0"},
                    {"Rent", std::to_string(amount)},
                    {"UnRent", "0"},
                    {"fee1", std::to_string(financed)},
                    {"fee2", std::to_string(deposit)},
                    {"unfee1", "0"},
                    {"unfee2", "0"},
                    {"Retio", "0"},
                    {"refPrice", info["ref"]},
                    {"DepositValue", std::to_string(g == 2 ? amount + deposit : 0)}};
      rows += Element("Row", row);
    }
  }
  return Data(ctx, rows);
}

BrokerageAnswer BankBalancePage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // Lists the account's money movements in the order of their ids, each with the bank account
  // taken from the account's own entry.
  std::string rows;
  for (const LedgerRow& b :
       ledger.Query("SELECT b.aid AS AID, b.tdate AS TDate, b.create_time AS CreateTime, b.withdraw AS Withdraw, "
                    "b.deposit AS Deposit, b.note AS Note, b.amount AS Amount, b.remark AS Remark, a.bank_account AS "
                    "BankAccount "
                    "FROM bank b JOIN accounts a ON a.aid = b.aid WHERE b.aid = ?1 ORDER BY b.id",
                    {FirstAccount(r)}))
    rows += Element("Row", b);
  return Data(ctx, rows);
}

// The figures are numbered: Info0 the credit limit, Info1 the cost of the margin holdings, Info2
// what is left of the limit, Info3 the short limit and Info4 the shares sold short. A limit of
// 500000 with 120000 in use leaves 380000. An unknown account gets an empty Data element.
BrokerageAnswer CreditPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string aid = FirstAccount(r);
  LedgerRows rows = ledger.Query(
      "SELECT a.credit_limit AS Info0, "
      "COALESCE((SELECT SUM(cost) FROM holdings WHERE aid = a.aid AND grp = 1), 0) AS used, a.short_limit AS Info3, "
      "COALESCE((SELECT SUM(qty) FROM holdings WHERE aid = a.aid AND grp = 2), 0) AS Info4 FROM accounts a "
      "WHERE a.aid = ?1",
      {aid});
  if (rows.empty()) return Data(ctx, "");
  LedgerRow& a = rows[0];
  long long used = std::llround(std::atof(a["used"].c_str()));
  LedgerRow row{{"Info0", a["Info0"]},
                {"Info1", std::to_string(used)},
                {"Info2", std::to_string(std::atoll(a["Info0"].c_str()) - used)},
                {"Info3", a["Info3"]},
                {"Info4", a["Info4"]}};
  return Data(ctx, Element("Row", row));
}

// The credit and short limits of an account the books set up by themselves.
const long long kStandardLimits[2] = {500000, 300000};

// The per-stock quota rows of the quota page ("" aid: no account, nothing used).
std::string StockQuotaRows(BrokerageLedger& ledger, const std::string& aid, const std::string& symbol,
                           const long long* limits) {
  const std::string today = ledger.Today();
  // Without an account the holdings are not read, and each stock then shows nothing used.
  const std::map<std::string, Holding> held = aid.empty() ? std::map<std::string, Holding>() : Holdings(ledger, aid);
  std::string stocks;
  for (const LedgerRow& s : ledger.Query("SELECT stock, name, ref, lot FROM stocks WHERE ?1 = '' OR stock = ?1 ORDER BY stock",
                                         {symbol})) {
    const double ref = std::atof(s.at("ref").c_str());
    // A missing or zero lot size counts as 1, so the division below has a divisor.
    const long long lot = std::max(1LL, std::atoll(s.at("lot").c_str()));
    const auto h = held.find(s.at("stock"));
    // The quota is shown as running from today to the end of the year: the first four digits of
    // today followed by 1231.
    LedgerRow row{{"StockID", s.at("stock")}, {"StockName", s.at("name")}, {"CRStop", "0"}, {"DBStop", "0"},
                  {"StartDate", today},       {"EndDate", today.substr(0, 4) + "1231"},     {"UpdateDate", today},
                  {"Note", ""},               {"Status", ""}};
    // The rows of this table match limits: index 0 the credit limit, index 1 the short limit. The
    // holding groups are numbered one higher, hence g + 1 below.
    const char* names[2][2] = {{"CRQuota", "CRUsed"}, {"DBQuota", "DBUsed"}};
    for (int g = 0; g < 2; ++g) {
      // Rounds down to whole lots by the cast: a limit of 500000 at a price of 52 and a lot of
      // 1000 is 9.6 lots, so 9000 shares.
      const long long shares =
          ref > 0 ? static_cast<long long>(static_cast<double>(limits[g]) / (ref * static_cast<double>(lot))) * lot : 0;
      row[names[g][0]] = ref > 0 ? std::to_string(shares) : "999999";
      // A position below zero counts as nothing used.
      row[names[g][1]] = std::to_string(h != held.end() ? std::max(0LL, PositionOf(h->second, g + 1)) : 0);
    }
    stocks += Element("Row", row);
  }
  return stocks;
}

// The account's trading quota (the Data element's attributes) and, per stock (of the request's
// symbol, or all), its margin and short-sale quotas in shares: the account's credit and short
// limits in whole lots at the stock's reference price ("999999" without a price), each with the
// shares its open margin or short position already takes. Asked for no account, the quotas are
// those of the brokerage's standard limits, nothing used.
BrokerageAnswer QuotaPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string aid = FirstAccount(r);
  // Here the Data element has no attributes, since there is no account whose quota they could
  // state.
  if (aid.empty()) return Answer(ctx, "<Data>" + StockQuotaRows(ledger, "", At(Values(r), 0), kStandardLimits) + "</Data>");
  // Used is the money bound in working purchases, counting only the part still open: a buy of 3000
  // at 50 with 1000 filled binds 100000. Sales bind nothing. An order price that is no number is
  // cast to 0 and so adds nothing.
  LedgerRows rows = ledger.Query(
      "SELECT a.cash AS Quota, COALESCE((SELECT SUM(CAST(round(CAST(o.price AS REAL) * (o.qoriginal - o.qcancel - "
      "o.qmatched)) AS INTEGER)) FROM orders o WHERE o.aid = a.aid AND o.state < 50 AND o.bs NOT LIKE '%S'), 0) AS "
      "Used, a.credit_limit AS credit, a.short_limit AS short "
      "FROM accounts a WHERE a.aid = ?1",
      {aid});
  if (rows.empty()) return Data(ctx, "");
  LedgerRow& q = rows[0];
  const long long limits[2] = {std::atoll(q["credit"].c_str()), std::atoll(q["short"].c_str())};
  // The two limits were fetched only for the rows per stock. They are taken out before Attrs
  // writes the whole row into the Data element.
  q.erase("credit");
  q.erase("short");
  q["Available"] = std::to_string(std::atoll(q["Quota"].c_str()) - std::atoll(q["Used"].c_str()));
  q["AID"] = aid;
  return Answer(ctx, "<Data" + Attrs(q) + ">" + StockQuotaRows(ledger, aid, At(Values(r), 0), limits) + "</Data>");
}

BrokerageAnswer PositionPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  PositionSums sums;
  const std::string rows = PositionRows(ledger, FirstAccount(r), true, &sums);
  // The account's sums after its rows, in an element of their own.
  char summary[160];
  // The fixed text takes about fifty characters of the buffer, which leaves over a hundred for the
  // three numbers; a cut here would break the XML.
  std::snprintf(summary, sizeof summary, "<Summary MarginValue='%.0f' ShortValue='%.0f' CashCost='%.0f'/>",
                sums.margin, sums.shortValue, sums.cost);
  return Data(ctx, rows + summary);
}

BrokerageAnswer IavgPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  // Value 0 is the stock, 1 the price and 2 the order number. An unknown stock is refused; a known
  // one without an order number is accepted but stores nothing.
  bool known = !ledger.Query("SELECT stock FROM stocks WHERE stock = ?1", {At(v, 0)}).empty();
  // A price of the customer's own for a lot (its order) until withdrawn with -1; the gains
  // page shows the lot at it.
  if (known && !At(v, 2).empty()) {
    ledger.Query(kAvgCostTable, {});
    // Deleting first keeps a single price per account and order. If the new price is not above
    // zero, as with -1, nothing is inserted and the delete alone is the withdrawal.
    ledger.Query("DELETE FROM avg_costs WHERE aid = ?1 AND order_no = ?2", {FirstAccount(r), At(v, 2)});
    if (std::atof(At(v, 1).c_str()) > 0)
      ledger.Query("INSERT INTO avg_costs(aid, order_no, price) VALUES(?1, ?2, ?3)", {FirstAccount(r), At(v, 2), At(v, 1)});
  }
  return Data(ctx, Element("Row", known ? LedgerRow{{"ErrCode", ""}, {"ErrMsg", ""}, {"StockID", At(v, 0)}}
                                        : LedgerRow{{"ErrCode", "E101"}, {"ErrMsg", "unknown symbol"}}));
}

BrokerageAnswer AccountTextPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  std::string aid = FirstAccount(r);
  LedgerRows rows = ledger.Query("SELECT name, cash, bank_account FROM accounts WHERE aid = ?1", {aid});
  if (rows.empty()) return Data(ctx, "");
  // The account's page as the brokerage shows it: HTML, carried as the Data element's text.
  std::string html = "<html><body><p>" + XmlAttrEscape(aid) + " " + XmlAttrEscape(rows[0]["name"]) + "</p><p>" + rows[0]["cash"] +
                     "</p></body></html>";
  // The name was escaped once as part of the HTML, and the finished page is escaped again as XML
  // text. A reader that undoes the XML level gets HTML in which the name is still escaped; both
  // steps are needed.
  return Data(ctx, XmlAttrEscape(html));
}

// The exchange's list of warning stocks (the same for every account): each listed stock with its
// measure.
BrokerageAnswer CaveatorPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // Nothing is read from the request. Amount is the closing price times the lots times the lot
  // size, with 1000 for a stock the books do not know: 20.50 with 300 lots is 6150000. Code is the
  // first character of the group's name.
  std::string rows;
  for (const LedgerRow& c : ledger.Query(
           "SELECT c.tdate AS TDate, c.stock AS StockID, COALESCE(s.name, '') AS StockName, c.interval AS Interval, "
           "c.count AS Count, c.kind AS Kind, printf('%.2f', c.close) AS Close, c.days AS Days, c.lots AS Lots, "
           "c.from_date AS FromDate, c.to_date AS ToDate, c.reason AS Reason, c.category AS Category, "
           "substr(c.grp, 1, 1) AS Code, CAST(round(c.close * c.lots * COALESCE(s.lot, 1000)) AS INTEGER) AS Amount, "
           "c.grp AS GroupID FROM caveats c LEFT JOIN stocks s ON s.stock = c.stock ORDER BY c.tdate, c.stock",
           {}))
    rows += Element("Row", c);
  return Data(ctx, rows);
}

// The groups of the list of warning stocks, each named by the kind of its first stock.
BrokerageAnswer CaveatorGroupPage(BrokerageLedger& ledger, const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // MIN takes the alphabetically smallest kind in the group, so the name does not depend on the
  // order in which the stocks are stored.
  std::string rows;
  for (const LedgerRow& g : ledger.Query("SELECT grp AS GroupID, MIN(kind) AS GroupName FROM caveats GROUP BY grp ORDER BY grp", {}))
    rows += Element("Row", g);
  return Data(ctx, rows);
}

// Result is 0 when ca1 was sent, even empty, and ca0 holds some text; otherwise it is 1. The ID in
// the answer is the request's own u1.
BrokerageAnswer CASignCheckPage(const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // The double cannot check a signature; it checks that one came.
  bool signed_ = r.Param("ca1").has_value() && !r.Param("ca0").value_or("").empty();
  return Answer(ctx, "<Data Result='" + std::string(signed_ ? "0" : "1") + "' Msg='" +
                         (signed_ ? "OK" : "no signature") + "' ID='" + XmlAttrEscape(Param(r, "u1")) + "'/>");
}

BrokerageAnswer CAStatusCheckPage(const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // A fixed answer that depends on neither the request nor the books.
  return Answer(ctx, "<Data><CA Type='1' Status='0' Expire='20991231'/><CA Type='' Status='9'/></Data>");
}

// ---- Trade dates ---------------------------------------------------------------------------------

// Days since 1970 of yyyymmdd and back (the proleptic calendar of the C library, UTC).
long long DaysOf(int y, int m, int d) {
  // timegm reads the fields as UTC, so the local time zone cannot move the day. The hour is set to
  // noon, and the whole-number division drops it again: the day after the epoch is 129600 seconds
  // and gives 1.
  std::tm t{};
  t.tm_year = y - 1900, t.tm_mon = m - 1, t.tm_mday = d, t.tm_hour = 12;
  return static_cast<long long>(timegm(&t)) / 86400;
}

// Undoes DaysOf by looking at noon UTC of the day. The parts are packed as decimal digits, the
// year times 10000 and the month times 100; tm_year counts from 1900 and tm_mon from 0, which is
// corrected here.
int DateOfDays(long long days) {
  const std::time_t at = static_cast<std::time_t>(days * 86400 + 43200);
  std::tm t{};
  gmtime_r(&at, &t);
  return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

// The trade dates of the service at its clock, for the request key in p0 (1 the stock session,
// 2 the futures session; none or another: both): a stock day runs to midnight, a futures day to
// the 15:00 close, after which the next trading day is the futures trade date. Weekends and the
// exchanges' holidays are no trading days. NextTime is the server time (seconds since 1970, the service's clock read as
// UTC) at which the next date takes effect.
BrokerageAnswer TDatePage(const BrokerageRequest& r, const BrokeragePageContext& ctx) {
  // Fields that sscanf cannot read keep these starting values, so a time text that is short or
  // empty still gives a valid day.
  int y = 1970, mo = 1, d = 1, h = 0, mi = 0, se = 0;
  std::sscanf(ctx.serverTime.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &se);
  const long long today = DaysOf(y, mo, d);
  // A missing key reads as 0, which is neither session's number, so both are answered.
  const int key = std::atoi(At(Values(r), 0).c_str());
  std::string rows;
  auto session = [&](int type, int closeHour, const char* ids) {
    // From the closing hour on, the search starts with the following day. For the futures, 14:59
    // on a trading day still gives that day and 15:00 the next trading day; on a Friday that is
    // Monday, if there is no holiday. The stocks pass 24, an hour the clock does not reach, so
    // their day lasts until midnight.
    const long long current = SimTradingDayOnOrAfter(static_cast<int32_t>(h >= closeHour ? today + 1 : today));
    const long long next = SimNextTradingDay(static_cast<int32_t>(current));
    // The next date takes effect at the current day's close (midnight for the stocks).
    const long long nextTime = current * 86400 + closeHour * 3600;
    // Two rows are written per session: this one, of Kind T, with the trade date and the ones
    // before and after it, and one of Kind A below with the same date and NextTime for the account
    // type. ReqKey is the session's number in both.
    LedgerRow t{{"Kind", "T"},
                {"Key", std::to_string(type)},
                {"Date", std::to_string(DateOfDays(current))},
                {"CurFlag", "0"},
                {"NextTime", std::to_string(nextTime)},
                {"NextDate", std::to_string(DateOfDays(next))},
                {"NextFlag", "0"},
                {"LastDate", std::to_string(DateOfDays(SimPrevTradingDay(static_cast<int32_t>(current))))},
                {"Type", std::to_string(type)},
                {"Type2", "0"},
                {"SubKey", "0"},
                {"IDs", ids},
                {"ReqKey", std::to_string(type)}};
    rows += Element("Row", t);
    LedgerRow a{{"Kind", "A"},
                {"AccType", std::to_string(type)},
                {"Date", std::to_string(DateOfDays(current))},
                {"NextTime", std::to_string(nextTime)},
                {"ReqKey", std::to_string(type)},
                {"SubTT", std::to_string(type)},
                {"Session", std::to_string(type)}};
    rows += Element("Row", a);
  };
  if (key != 2) session(1, 24, "");
  if (key != 1) session(2, 15, "FITX,FIMTX,TXO");
  return Data(ctx, rows);
}

BrokerageAnswer ListUnderwritingPage(BrokerageLedger& ledger, const BrokerageRequest& r,
                                     const BrokeragePageContext& ctx) {
  // The single price and last_date columns of an issue fill all the attributes of their kind,
  // Price2 and Date1 to Date6 included.
  std::string rows;
  for (const LedgerRow& u :
       ledger.Query("SELECT stock AS StockID, name AS StockName, type AS StockType, printf('%.2f', price) AS Price, "
                    "printf('%.2f', price) AS Price2, qty AS Qty1, 1 AS Qty2, qty AS Qty3, last_date AS Date1, "
                    "last_date AS Date2, "
                    "last_date AS Date3, last_date AS Date4, last_date AS Date5, last_date AS Date6, '' AS Broker, 0 "
                    "AS CancelQty "
                    "FROM uw_issues ORDER BY stock",
                    {}))
    rows += Element("Row", u);
  return Data(ctx, rows);
}

BrokerageAnswer QueryUnderwritingPage(BrokerageLedger& ledger, const BrokerageRequest& r,
                                      const BrokeragePageContext& ctx) {
  // Two lists follow each other: the account's applications, then the open issues it can still
  // apply for. An issue whose application was cancelled can appear in both, once as cancelled and
  // once as open. The columns are named alike in the two queries, so the client reads one kind of
  // row.
  std::string rows;
  for (LedgerRow u :
       ledger.Query("SELECT u.stock AS StockID, COALESCE(i.name, '') AS StockName, COALESCE(i.type, '') AS StockType, "
                    "u.tdate AS TDate, u.oid AS OID, u.status AS Status, '' AS Memo, "
                    "CASE WHEN u.status = 0 THEN 'N' ELSE 'Y' END AS CanOrder, "
                    "CASE WHEN u.status = 0 THEN 'Y' ELSE 'N' END AS CanCancel, printf('%.2f', i.price) AS Price, "
                    "printf('%.2f', i.price) AS Price2, u.qty AS Qty1, 1 AS Qty2, u.qty AS Qty3, i.last_date AS Date1, "
                    "i.last_date AS Date2, i.last_date AS Date3, i.last_date AS Date4, i.last_date AS Date5, "
                    "i.last_date AS Date6, i.last_date AS Date7, '' AS Broker, u.cancel_qty AS CancelQty "
                    "FROM uw_orders u LEFT JOIN uw_issues i ON i.stock = u.stock WHERE u.aid = ?1 ORDER BY u.oid",
                    {FirstAccount(r)})) {
    // Status 0 is a standing application, which can be cancelled; any other status is shown as
    // cancelled.
    u["Msg"] = u["Status"] == "0" ? "申購成功" : "已取消";
    rows += Element("Row", u);
  }
  // The issues still open that the account has not applied for (or whose application it
  // cancelled) can be applied for.
  for (LedgerRow u : ledger.Query(
           "SELECT stock AS StockID, name AS StockName, type AS StockType, '' AS TDate, '' AS OID, '' AS Status, "
           "'' AS Memo, 'Y' AS CanOrder, 'N' AS CanCancel, printf('%.2f', price) AS Price, printf('%.2f', price) AS "
           "Price2, qty AS Qty1, 1 AS Qty2, qty AS Qty3, last_date AS Date1, last_date AS Date2, last_date AS Date3, "
           "last_date AS Date4, last_date AS Date5, last_date AS Date6, last_date AS Date7, '' AS Broker, 0 AS CancelQty "
           "FROM uw_issues i WHERE i.last_date >= ?2 AND NOT EXISTS (SELECT 1 FROM uw_orders o WHERE o.aid = ?1 AND "
           "o.stock = i.stock AND o.status = 0) ORDER BY stock",
           {FirstAccount(r), ledger.Today()})) {
    u["Msg"] = "可申購";
    rows += Element("Row", u);
  }
  return Data(ctx, rows);
}

BrokerageAnswer OrderUnderwritingPage(BrokerageLedger& ledger, const BrokerageRequest& r,
                                      const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  LedgerResult done = ledger.OrderUnderwriting(FirstAccount(r), At(v, 0), At(v, 1));
  if (!done.ok()) return Error(ctx, done);
  // Success is a line of text directly inside Result, without a Data element: "application
  // succeeded" and the id the ledger returned.
  return Answer(ctx, XmlAttrEscape("申購成功 " + std::to_string(done.id)));
}

BrokerageAnswer CancelUnderwritingPage(BrokerageLedger& ledger, const BrokerageRequest& r,
                                       const BrokeragePageContext& ctx) {
  std::vector<std::string> v = Values(r);
  LedgerResult done = ledger.CancelUnderwriting(FirstAccount(r), At(v, 0));
  if (!done.ok()) return Error(ctx, done);
  // Answers the same way, with "cancellation succeeded" and the id.
  return Answer(ctx, XmlAttrEscape("取消成功 " + std::to_string(done.id)));
}

}  // namespace

// Must be given a ledger that outlives the pages, since the handlers keep a pointer to it and use
// it at every request.
void AddLedgerPages(BrokeragePages& pages, BrokerageLedger& ledger) {
  BrokerageLedger* l = &ledger;
  // Binds a page function to the ledger. The stored handler copies the pointer and the function,
  // so it stays valid after this method has returned; the reference to pages is used only while
  // registering.
  auto on = [&pages, l](const char* page,
                        BrokerageAnswer (*f)(BrokerageLedger&, const BrokerageRequest&, const BrokeragePageContext&)) {
    pages.Set(page, [l, f](const BrokerageRequest& r, const BrokeragePageContext& ctx) { return f(*l, r, ctx); });
  };
  on("eOrder", OrderPage);
  on("eMultiOrder", MultiOrderPage);
  on("eModifyOrder", ModifyOrderPage);
  on("eMultiCancelOrder", MultiCancelPage);
  on("eIOrderSet", IOrderSetPage);
  on("eIExecute", IExecutePage);
  on("eIOrderCancel", IOrderCancelPage);
  on("eIOrderMultiCancel", IOrderMultiCancelPage);
  on("eQueryAll2", QueryAll2Page);
  on("eQueryHisOrder", QueryHisOrderPage);
  on("eQueryOrderDetail", QueryOrderDetailPage);
  on("eIQuery", IQueryPage);
  on("eMatch2", Match2Page);
  on("eHisMatch", HisMatchPage);
  on("eModifyTrans", ModifyTransPage);
  on("eGains", GainsPage);
  on("eHisMatch2", HisMatch2Page);
  on("eRtTrans2", RtTrans2Page);
  on("eQuotaList", QuotaListPage);
  // The credit positions are the margin purchases and short sales, fill by fill.
  on("ePositionList2", QuotaListPage);
  on("eIavg", IavgPage);
  on("eUnGains", UnGainsPage);
  on("eCalGain", CalGainPage);
  on("eQueryTrade2", QueryTrade2Page);
  on("eRtPosition2", RtPosition2Page);
  on("eDayTrade", DayTradePage);
  on("ePositionlist", PositionListPage);
  on("ePositionList", PositionListPage);
  on("ePositionlist", CreditPositionsPage);
  on("ePosition", PositionPage);
  on("eQuota", QuotaPage);
  on("eCredit", CreditPage);
  on("eBankBalance", BankBalancePage);
  on("eAccountStatusHtm", AccountTextPage);
  on("eQueryAccountHtm", AccountTextPage);
  on("eCaveator", CaveatorPage);
  on("eCaveatorGroup", CaveatorGroupPage);
  // The two transaction pages share one function and differ in its last argument. A lambda without
  // captures turns into the plain function pointer that the helper expects; one with captures
  // would not.
  on("eRtTrans", [](BrokerageLedger& b, const BrokerageRequest& r, const BrokeragePageContext& c) {
    return TransPage(b, r, c, true);
  });
  on("eTrans", [](BrokerageLedger& b, const BrokerageRequest& r, const BrokeragePageContext& c) {
    return TransPage(b, r, c, false);
  });
  on("eTransMoney", TransMoneyPage);
  on("ePayMoney", TransMoneyPage);
  on("eListUnderwriting", ListUnderwritingPage);
  on("eQueryUnderwriting", QueryUnderwritingPage);
  on("eOrderUnderwriting", OrderUnderwritingPage);
  on("eCancelUnderwriting", CancelUnderwritingPage);
  // These three take no ledger, so they are registered directly and not through the helper.
  pages.Set("eCASignCheck", CASignCheckPage);
  pages.Set("eCAStatusCheck", CAStatusCheckPage);
  pages.Set("eTDate", TDatePage);
}

}  // namespace sim
