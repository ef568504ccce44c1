/*
 * Writes a strategy's legs as XML text and reads them back, and moves the order grid's rows in and
 * out of a layout section. Saving builds the whole text first and passes it to one atomic write;
 * loading checks the size, reads the bytes and hands them to the parser. The two readers treat bad
 * data differently: one bad order fails a whole strategy file, while a bad grid row is skipped and
 * the others load. Both ask LegContractCode whether a contract is accepted.
 */
#include "miratholm/panes/strategy/StrategyFile.h"

#include <pugixml.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "miratholm/panes/strategy/StrategyOrders.h"
#include "miratholm/common/system/UserFolders.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {
// Counts leg units, not Order elements, so an order with Vol 3 uses three of the 64. Saving and
// parsing share the limit, so a pack that may be saved is not too long to be read back.
constexpr size_t kMaxOrders = 64;
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// The result is false whatever is passed, so a caller can report and leave in one return
// statement; a null error just drops the reason.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// A whole number of the text, nothing else in it.
bool ParseInt(const char* s, long long lo, long long hi, long long* out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would reject a good number.
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  // A non-zero *end means text after the digits, as in "1x". On any failure *out keeps its old
  // value.
  if (errno || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseDouble(const char* s, double lo, double hi, double* out) {
  if (!s || !*s) return false;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // strtod accepts "nan" and "inf". A NaN would pass both range tests, because every comparison
  // with it is false, so it needs its own check.
  if (*end || !std::isfinite(v) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// The shortest text that reads back as the same double.
std::string ExactText(double v) {
  // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of room
  // here. It writes no terminator, hence the string built from two pointers.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Splits the number by decimal places: 20271340 gives year 2027, month 13, day 40 and fails. ok()
// also knows month lengths, so 20270229 fails too.
bool ValidDate(long long ymd) {
  const std::chrono::year_month_day d{std::chrono::year(static_cast<int>(ymd / 10000)),
                                      std::chrono::month(static_cast<unsigned>(ymd / 100 % 100)),
                                      std::chrono::day(static_cast<unsigned>(ymd % 100))};
  return d.ok();
}
}  // namespace

std::string StrategyFileFolder() {
  const std::string folder = UserSubFolderPosix("Strategy", FALSE);
  // With an error code the call does not throw, and a folder that already exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return ec ? std::string() : folder;
}

// Equal legs are not merged: each becomes its own Order with Vol 1. PT, Cond and Offset are
// constants that ParseStrategyFile does not read.
std::string StrategyFileText(const StrategyPack& pack) {
  pugi::xml_document doc;
  pugi::xml_node orders = doc.append_child("DOzovOrdersFile").append_child("Orders");
  for (const StrategyLeg& l : pack.legs) {
    pugi::xml_node o = orders.append_child("Order");
    auto put = [&](const char* name, const std::string& value) { o.append_child(name).text().set(value.c_str()); };
    // DealType and Kind both tell futures from options; the parser rejects an order in which they
    // disagree.
    put("DealType", l.IsOption() ? "2" : "1");
    put("ProdID", l.id);
    put("Kind", l.kind == LegKind::kCall ? "C" : l.kind == LegKind::kPut ? "P" : "F");
    put("Strike", ExactText(l.strike));
    put("Expiry", std::to_string(l.expiry));
    put("BS", std::string(1, l.side == 'S' ? 'S' : 'B'));
    put("Vol", "1");
    put("Price", ExactText(l.premium));
    put("PT", "0");
    put("Cond", "R");
    put("Offset", "0");
    put("StrategyLeg", "1");
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool SaveStrategyFile(const std::string& path, const StrategyPack& pack, std::string* error) {
  // The parser refuses a file without orders, so an empty pack is turned away before it could
  // replace a good file.
  if (pack.legs.empty()) return Fail(error, "no legs to save");
  if (pack.legs.size() > kMaxOrders) return Fail(error, "too many legs");
  const int rc = AtomicWriteFile(path, StrategyFileText(pack), 0600);
  return rc == 0 || Fail(error, "cannot write the file");
}

bool ParseStrategyFile(const std::string& text, StrategyPack* pack, std::string* error) {
  if (!pack) return false;
  *pack = StrategyPack();
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
    return Fail(error, "not an XML document");
  // A missing root yields a null node whose child is null as well, so one test covers both
  // elements.
  pugi::xml_node orders = doc.child("DOzovOrdersFile").child("Orders");
  if (!orders) return Fail(error, "not a strategy file");
  // Orders collect here and reach *pack only after the last one passes; each earlier return leaves
  // the caller's pack empty.
  StrategyPack read;
  for (pugi::xml_node o = orders.child("Order"); o; o = o.next_sibling("Order")) {
    if (read.legs.size() >= kMaxOrders) return Fail(error, "too many orders");
    const std::string at = "order " + std::to_string(read.legs.size() + 1) + ": ";
    // A missing element gives null, which the number parsers reject; the text fields turn it into
    // "" and fail their own tests.
    auto field = [&](const char* name) -> const char* {
      pugi::xml_node n = o.child(name);
      return n ? n.text().get() : nullptr;
    };
    long long dealType = 0, expiry = 0, vol = 0, flag = 0;
    double strike = 0, price = 0;
    if (!ParseInt(field("DealType"), 1, 2, &dealType)) return Fail(error, at + "bad deal type");
    const std::string id = field("ProdID") ? field("ProdID") : "";
    if (id.size() > 32 || LegContractCode(id).empty()) return Fail(error, at + "not an index futures or options contract");
    const std::string kind = field("Kind") ? field("Kind") : "";
    if (!(kind == "C" || kind == "P" || kind == "F") || (kind == "F") != (dealType == 1)) return Fail(error, at + "bad kind");
    // A futures order may have strike 0, but the element must still be there.
    if (!ParseDouble(field("Strike"), 0, 1e7, &strike) || (kind != "F" && !(strike > 0))) return Fail(error, at + "bad strike");
    // The range alone would let 20271340 through, so the date is checked too. Expiry 0 is accepted
    // for futures only.
    if (!ParseInt(field("Expiry"), 0, 99991231, &expiry) || (expiry != 0 && !ValidDate(expiry)) || (kind != "F" && expiry == 0))
      return Fail(error, at + "bad expiry");
    const std::string bs = field("BS") ? field("BS") : "";
    if (bs != "B" && bs != "S") return Fail(error, at + "bad side");
    if (!ParseInt(field("Vol"), 1, 99, &vol)) return Fail(error, at + "bad quantity");
    if (!ParseDouble(field("Price"), 0, 1e7, &price)) return Fail(error, at + "bad price");
    if (!ParseInt(field("StrategyLeg"), 1, 1, &flag)) return Fail(error, at + "not a strategy leg");
    StrategyLeg l;
    l.id = id;
    l.kind = kind == "C" ? LegKind::kCall : kind == "P" ? LegKind::kPut : LegKind::kFutures;
    l.side = bs[0];
    l.strike = strike;
    l.expiry = static_cast<int32_t>(expiry);
    l.premium = price;
    // A quantity becomes that many equal legs, since a StrategyLeg stands for one unit.
    for (long long i = 0; i < vol; ++i) read.legs.push_back(l);
    // The check at the top of the loop cannot see this order's quantity: 60 units read plus Vol 99
    // would make 159.
    if (read.legs.size() > kMaxOrders) return Fail(error, "too many orders");
  }
  if (read.legs.empty()) return Fail(error, "the file holds no orders");
  *pack = std::move(read);
  return true;
}

bool LoadStrategyFile(const std::string& path, StrategyPack* pack, std::string* error) {
  // The failures below return before the parser gets to clear the pack.
  if (pack) *pack = StrategyPack();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, "cannot read the file");
  if (size > kMaxFileBytes) return Fail(error, "the file is too large");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) return Fail(error, "cannot read the file");
  return ParseStrategyFile(text.str(), pack, error);
}

int ExchangeDealRows(CXTPPropExchange* px, std::vector<DealLeg>* rows) {
  if (!px || !rows) return 0;
  std::unique_ptr<CXTPPropExchange> orders(px->GetSection("Orders"));
  if (!orders) return 0;
  // IsStoring picks the direction. Sections, enumerators and items come back as owned pointers, so
  // each goes into a unique_ptr.
  if (px->IsStoring()) {
    orders->EmptySection();
    std::unique_ptr<CXTPPropExchangeEnumerator> items(orders->GetEnumerator("Order"));
    POSITION pos = items ? items->GetPosition(static_cast<DWORD>(rows->size())) : nullptr;
    for (DealLeg& r : *rows) {
      std::unique_ptr<CXTPPropExchange> o(pos ? items->GetNext(pos) : nullptr);
      if (!o) break;
      CString id = r.leg.id.c_str();
      CString kind = r.leg.kind == LegKind::kCall ? "C" : r.leg.kind == LegKind::kPut ? "P" : "F";
      CString side = r.leg.side == 'S' ? "S" : "B";
      CString cond(r.cond);
      int expiry = r.leg.expiry, qty = r.quantity, pt = r.priceType, oc = r.openClose;
      BOOL checked = r.checked;
      PX_String(o.get(), "Symbol", id);
      PX_String(o.get(), "Kind", kind);
      PX_String(o.get(), "Side", side);
      PX_Double(o.get(), "Strike", r.leg.strike);
      PX_Int(o.get(), "Expiry", expiry);
      PX_Double(o.get(), "Price", r.leg.premium);
      PX_Int(o.get(), "Qty", qty);
      PX_Int(o.get(), "PriceType", pt);
      PX_String(o.get(), "Cond", cond);
      PX_Int(o.get(), "OpenClose", oc);
      PX_Bool(o.get(), "Checked", checked);
    }
    return static_cast<int>(rows->size());
  }
  int loaded = 0;
  std::unique_ptr<CXTPPropExchangeEnumerator> items(orders->GetEnumerator("Order"));
  POSITION pos = items ? items->GetPosition() : nullptr;
  while (pos != nullptr) {
    std::unique_ptr<CXTPPropExchange> o(items->GetNext(pos));
    if (!o) continue;
    CString id, kind, side, cond;
    // The fallbacks lie outside what the checks below accept, so a missing price, quantity, price
    // type or open/close code drops the row. Two differ: a missing strike drops options only, and
    // a missing tick counts as ticked.
    double strike = 0, price = -1;
    int expiry = 0, qty = 0, pt = -1, oc = -1;
    BOOL checked = TRUE;
    PX_String(o.get(), "Symbol", id, "");
    PX_String(o.get(), "Kind", kind, "");
    PX_String(o.get(), "Side", side, "");
    PX_Double(o.get(), "Strike", strike, 0);
    PX_Int(o.get(), "Expiry", expiry, 0);
    PX_Double(o.get(), "Price", price, -1);
    PX_Int(o.get(), "Qty", qty, 0);
    PX_Int(o.get(), "PriceType", pt, -1);
    PX_String(o.get(), "Cond", cond, "");
    PX_Int(o.get(), "OpenClose", oc, -1);
    PX_Bool(o.get(), "Checked", checked, TRUE);
    DealLeg r;
    r.leg.id = id.GetString();
    const std::string k = kind.GetString(), sd = side.GetString(), c = cond.GetString();
    if (LegContractCode(r.leg.id).empty() || (k != "C" && k != "P" && k != "F") || (sd != "B" && sd != "S")) continue;
    r.leg.kind = k == "C" ? LegKind::kCall : k == "P" ? LegKind::kPut : LegKind::kFutures;
    const bool option = r.leg.kind != LegKind::kFutures;
    if (option && !(std::isfinite(strike) && strike > 0)) continue;
    // Unlike a strategy file, a futures row needs an expiry here too. 20271320 is dropped for its
    // month 13.
    if (expiry < 19000101 || expiry > 99991231 || expiry % 100 < 1 || expiry % 100 > 31 || expiry / 100 % 100 < 1 ||
        expiry / 100 % 100 > 12)
      continue;
    // Price 0 passes, since a market leg may carry none.
    if (!std::isfinite(price) || price < 0 || qty < 1 || qty > kDealMaxQuantity || (pt != 0 && pt != 4) || (oc != 0 && oc != 1))
      continue;
    if (c != "R" && c != "I" && c != "F") continue;
    // A market leg is never ROD.
    if (pt == 4 && c == "R") continue;
    r.leg.side = sd[0];
    r.leg.strike = option ? strike : 0;
    r.leg.expiry = expiry;
    r.leg.premium = price;
    r.quantity = qty;
    r.priceType = pt;
    r.cond = c[0];
    r.openClose = oc;
    r.checked = checked != FALSE;
    // Not stored but worked out again: a limit leg at 422 counts as set, while a market leg or a
    // price of 0 does not.
    r.priceSet = pt == 0 && price > 0;
    rows->push_back(r);
    ++loaded;
  }
  return loaded;
}
