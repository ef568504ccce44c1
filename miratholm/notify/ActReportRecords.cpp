/*
 * Parses order and fill reports in two forms, keyed push records and fixed-width lines, into a
 * COrder. Each converter picks a parser by report type; the parser fills the identifying fields
 * and the status code, has the ActReportBook turn that code into flags and texts, and then stores
 * the quantities. That order matters, because for stock and futures the flags decide which order
 * fields the quantities go to. A quantity out of range rejects the record and raises a
 * process-wide counter. After a FALSE the order may already be partly filled.
 */
#include "miratholm/notify/ActReportRecords.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/text/DynFieldText.h"

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// A missing field reads as empty text, and so as 0 once it goes through Num or Quantities.
std::string Get(const PushItems& m, int key) {
  auto it = m.find(key);
  return it == m.end() ? std::string() : it->second;
}

// The text of width w at p ("" beyond the line's end).
std::string Field(const std::string& line, size_t p, size_t w) { return p < line.size() ? line.substr(p, w) : std::string(); }
// Past the end of the line this gives a null character, not a blank, so a test for an absent
// column has to check both.
char At(const std::string& line, size_t p) { return p < line.size() ? line[p] : '\0'; }
int Num(const std::string& s) { return std::atoi(Trim(s).c_str()); }
std::string TrimRight(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}
int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

std::atomic<unsigned long> g_outOfRange{0};

// The quantities of one record: shares, lots or contracts, whole numbers of at most nine digits
// and never negative, so that their differences (changed, cancelled and remaining quantities)
// stay within an int. Read as atoi reads (blanks, then a sign and digits; "" is 0); a quantity
// beyond the range marks the whole record as damaged.
class Quantities {
 public:
  // Two values from 0 to 999999999 differ by at most 999999999, which fits an int.
  static constexpr long long kMax = 999999999;
  int operator()(const std::string& text) {
    const std::string t = Trim(text);
    size_t i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    long long v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      v = v * 10 + (t[i] - '0');
      // Stopping at the first value over the limit keeps a long run of digits from overflowing:
      // ten nines stop at 9999999999, well inside a long long.
      if (v > kMax) break;
    }
    // "-0" passes as 0 and "-5" fails. ok_ is never set back to true, so one bad quantity condemns
    // the record, and each record needs its own object.
    if (v > kMax || (negative && v != 0)) {
      ok_ = false;
      return 0;
    }
    return static_cast<int>(v);
  }
  // FALSE (and the record counted) when a quantity was out of range.
  BOOL Check(const char* kind) const {
    if (ok_) return TRUE;
    const unsigned long n = ++g_outOfRange;
    GoxMainLog()(GOXLOG_ERROR).Write("A %s report with a quantity out of range was dropped (%lu so far)", kind, n);
    return FALSE;
  }

 private:
  bool ok_ = true;
};

// A report's time from its date (YYYYMMDD...) and time (HHMMSS with 1-3 more digits of
// milliseconds; "." and blanks dropped); 0 unless every part is in range.
std::time_t ReportTime(const std::string& date, const std::string& clock, int* ms) {
  *ms = 0;
  if (date.size() < 8) return 0;
  std::string t;
  for (char c : clock)
    if (c != '.' && c != ' ') t += c;
  const int year = Num(date.substr(0, 4)), month = Num(date.substr(4, 2)), day = Num(date.substr(6, 2));
  const int hour = Num(Field(t, 0, 2)), minute = Num(Field(t, 2, 2)), second = Num(Field(t, 4, 2));
  int milli = 0;
  std::string extra = Field(t, 6, 3);
  if (!extra.empty()) {
    milli = Num(extra);
    // Missing digits are taken as trailing zeros: "5" means 500 and "12" means 120.
    for (size_t i = extra.size(); i < 3; ++i) milli *= 10;
  }
  // Hour 24, minute 60 and second 60 are let through, and so is day 31 in a shorter month; mktime
  // carries them over, so 24:00:00 becomes midnight of the next day.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 24 || minute < 0 ||
      minute > 60 || second < 0 || second > 60 || milli < 0 || milli > 1000)
    return 0;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value makes mktime work out daylight saving itself; the date and time are taken as
  // local time.
  tm.tm_isdst = -1;
  std::time_t v = std::mktime(&tm);
  if (v == static_cast<std::time_t>(-1)) return 0;
  *ms = milli > 999 ? 999 : milli;
  return v;
}

void SetTime(COrder* o, std::time_t t) {
  o->ReportTime = t;
  o->OrderTime = t;
}

// The report's time records: its time, milliseconds and the same instant as a 64-bit file time
// (100 ns since 1601), the key the trade views sort reports by. Stock reports keep two, futures
// reports one.
void SetTimeRecords(COrder* o, int ms, int count) {
  // Reads ReportTime, so SetTime must run first. For t = 1 and 500 ms the key is 11644473601 *
  // 10000000 + 5000000 = 116444736015000000. Without a time the key is 0, whatever ms holds.
  const std::time_t t = o->ReportTime;
  const long long key = t ? (static_cast<long long>(t) + 11644473600LL) * 10000000LL + ms * 10000LL : 0;
  o->StampTime = t;
  o->StampMs = ms;
  o->StampKey = key;
  if (count > 1) {
    o->StampTime2 = t;
    o->StampMs2 = ms;
    o->StampKey2 = key;
  }
}

// A foreign report's market from its symbol and the currency's name, as the trade service
// names them; unchanged without the service's broker information.
void ResolveForeign(COrder* o) {
  // The trade type is the starting value, kept when the order has no TSID or the service isn't
  // known. No parser here sets TSID, so the caller must fill it before converting; the parsers set
  // symbol and currency before this call.
  o->ExchangeID = o->TT;
  if (o->TSID.IsEmpty() || !DealMgr()) return;
  if (CBrokerServiceInfo* info = GetBrokerServiceInfo(o->TSID)) {
    info->ResolveExchange(o, TRUE);
    info->FillCurrencyName(o);
  }
}

int ExchangeOfStock(char c) {
  switch (c) {
    case '2': return 1;
    case '3': return 2;
    case '4': return 9;
    case '7': return 11;
    default: return 0;
  }
}

int SideOfDigit(const std::string& s) {
  const char c = s.empty() ? '\0' : s[0];
  return c == '1' || c == '3' ? 'B' : c == '2' || c == '4' ? 'S' : 0;
}
int SideOf(const std::string& s) { return s.empty() ? 0 : static_cast<unsigned char>(s[0]); }

int PriceCondFutures(const std::string& s) {
  const char c = s.empty() ? '\0' : s[0];
  return c == 'L' ? 0 : c == 'M' ? 4 : c == 'O' ? 24 : 0;
}
int OpenClose(const std::string& s) {
  const char c = s.empty() ? '\0' : s[0];
  return c == '1' ? 1 : c == '2' ? 3 : 0;
}

// A fixed number of implied decimals: "00012345670000" with 6 decimals.
double Scaled(const std::string& digits, int decimals) {
  double v = std::atof(Trim(digits).c_str());
  for (int i = 0; i < decimals; ++i) v /= 10;
  return v;
}

// Without a book the flags become 0, and ApplyQuantities then stores no quantity at all;
// ForeignQuantities still does. The parsers ignore the result, so an unknown status doesn't reject
// a report.
BOOL Apply(const ActReportBook* book, int kind, COrder* o) {
  if (book) return book->Apply(kind, o);
  o->ReportFlags = 0;
  o->StatusText.Format("%02d", o->StatusCode);
  return FALSE;
}

// A lot size of 1 or less, or no deal manager, falls back to 1000, so the result can be used as a
// divisor.
int LotSize(const CString& prodId) {
  CDealMgr* mgr = DealMgr();
  int lot = mgr ? mgr->GetProdLotSize(prodId) : 0;
  return lot <= 1 ? 1000 : lot;
}

// The quantities of stock, exchange-9 and futures reports from fields A and B.
void ApplyQuantities(COrder* o, int a, int b, bool futures, bool lots, double legPrice1, double legPrice2) {
  // One branch runs at most, the first whose flag is set, so the order of the tests matters when
  // several are. Apply must have set ReportFlags beforehand.
  const unsigned f = o->ReportFlags;
  if (f & ACT_HANDLE_CHANGE) {
    // With a = 10 and b = 7 the volume is 10 and the change -3.
    o->Vol = a;
    o->ChangeVol = b - a;
  } else if (futures && (f & ACT_HANDLE_FUT_ORDER)) {
    o->Vol = a;
  } else if (f & ACT_HANDLE_TRADE_API) {
    o->CancelVol = a;
  } else if (f & ACT_HANDLE_FILL) {
    o->MatchVol = a;
    // Integer division turns the quantity into lots and drops a remainder: 3500 with a lot size of
    // 1000 gives 3.
    if (lots && (o->TT == 0 || o->TT == 2)) o->MatchVol = a / LotSize(o->ProdID);
    // A two-leg fill gets one price for both legs. Legs on the same side add up; legs on opposite
    // sides give the second minus the first: 50 and 62 make 112 or 12. The leg sides in QtyAry
    // must be set before this.
    if (o->DealType == 3 || o->DealType == 6)
      o->Price = o->QtyAry[0] == o->QtyAry[5] ? legPrice2 + legPrice1 : legPrice2 - legPrice1;
  } else if (f & (ACT_HANDLE_ORDER | ACT_HANDLE_NEW)) {
    o->Vol = a;
  }
}

void ForeignQuantities(COrder* o, int q1, int q2, int q3, int q4) {
  const unsigned f = o->ReportFlags;
  o->Vol = q1;
  o->ChangeVol = q2;
  o->MatchVol = q3;
  o->CancelVol = q2 - q4;
  // The difference is kept only when the numbers agree: q2 = 10, q3 = 4 and q4 = 7 give 3, while
  // q4 = 3 lies below q3 and gives 0. A report flagged as new, without the trade-API or change
  // flag, also gives 0.
  if (q2 < q4 || q4 < q3 || q2 <= 0 || ((f & ACT_HANDLE_NEW) && !(f & (ACT_HANDLE_TRADE_API | ACT_HANDLE_CHANGE))))
    o->CancelVol = 0;
}

// The futures kinds by product letter and whether a second leg is named.
void FuturesKind(char product, bool twoLegs, COrder* o) {
  // Any other letter leaves DealType and TT as they were in the order passed in.
  if (product == 'F') {
    o->DealType = twoLegs ? 6 : 1;
    o->TT = twoLegs ? 10 : 5;
  } else if (product == 'O') {
    o->DealType = twoLegs ? 3 : 2;
    o->TT = twoLegs ? 8 : 6;
  }
}

BOOL PushStock(const PushItems& b, int type, const ActReportBook* book, COrder* o, ReportTimeParts* tp) {
  const bool ex9 = type == 6;
  if (!ex9) {
    const std::string ex = Get(b, 35);
    if (ex == "1" || ex == "3") return FALSE;
  }
  const std::string market = Get(b, 5);
  o->TT = ex9 ? 9 : ExchangeOfStock(market.empty() ? '\0' : market[0]);
  o->DealType = o->TT == 9 ? 5 : 0;
  o->OrderNo = Get(b, 4).c_str();
  const std::string clock = Get(b, 59).empty() ? Get(b, 31) : Get(b, 59);
  SetTime(o, ReportTime(Get(b, 30), clock, &tp->milliseconds));
  o->ProdID = Get(b, 9).c_str();
  o->BS = ex9 ? SideOfDigit(Get(b, 8)) : SideOf(Get(b, 8));
  o->PT = Num(Get(b, 7));
  o->OT = Num(Get(b, 6));
  o->StatusCode = Num(Get(b, 1));
  Apply(book, ex9 ? 4 : 1, o);
  o->Price = std::atof(Get(b, 18).c_str());
  // Must follow Apply, which writes NoteText too; here the record's own text wins.
  o->NoteText = Get(b, 37).c_str();
  o->Source = Get(b, 32).c_str();
  Quantities q;
  const int a = q(Get(b, 22)), bq = q(Get(b, 23));
  if (!q.Check("stock")) return FALSE;
  ApplyQuantities(o, a, bq, false, !ex9 && Num(Get(b, 33)) == 1, 0, 0);
  SetTimeRecords(o, tp->milliseconds, 2);
  return TRUE;
}

BOOL PushFutures(const PushItems& b, const ActReportBook* book, COrder* o, ReportTimeParts* tp) {
  const std::string ex = Get(b, 35);
  if (ex == "1" || ex == "3") return FALSE;
  const std::string product = Get(b, 12);
  FuturesKind(product.empty() ? '\0' : product[0], !Get(b, 11).empty(), o);
  o->OrderNo = Get(b, 4).c_str();
  const std::string clock = Get(b, 59).empty() ? Get(b, 31) : Get(b, 59);
  SetTime(o, ReportTime(Get(b, 30), clock, &tp->milliseconds));
  o->ProdID = Get(b, 10).c_str();
  o->BS = SideOf(Get(b, 8).empty() ? Get(b, 15) : Get(b, 8));
  o->PT = PriceCondFutures(Get(b, 7));
  o->StatusCode = Num(Get(b, 1));
  o->Price = std::atof(Get(b, 19).c_str());
  // The leg prices are kept apart from the order's price, which a two-leg fill overwrites with
  // their sum or difference.
  double p1 = o->Price, p2 = 0;
  if (o->DealType == 3 || o->DealType == 6) {
    o->QtyAry[0] = SideOf(Get(b, 15));
    o->ProdID2 = Get(b, 11).c_str();
    o->QtyAry[5] = SideOf(Get(b, 16));
    p2 = std::atof(Get(b, 20).c_str());
    o->Price2 = p2;
  }
  o->Offset = OpenClose(Get(b, 14));
  o->Source = Get(b, 32).c_str();
  Apply(book, 2, o);
  Quantities q;
  const int a = q(Get(b, 22)), bq = q(Get(b, 23));
  if (!q.Check("futures")) return FALSE;
  ApplyQuantities(o, a, bq, true, false, p1, p2);
  SetTimeRecords(o, tp->milliseconds, 1);
  return TRUE;
}

BOOL PushForeign(const PushItems& b, const ActReportBook* book, COrder* o, ReportTimeParts* tp) {
  o->DealType = 4;
  o->TT = 0;
  o->OrderNo = Get(b, 4).c_str();
  SetTime(o, ReportTime(Get(b, 30), Get(b, 31), &tp->milliseconds));
  int dayMs = 0;
  o->Time2 = ReportTime(Get(b, 30), "000000", &dayMs);
  o->ProdID = Get(b, 9).c_str();
  o->BS = SideOf(Get(b, 8));
  o->PT = Num(Get(b, 7));
  o->StatusCode = Num(Get(b, 1));
  Apply(book, 3, o);
  o->Price = std::atof(Get(b, 18).c_str());
  o->Price2 = Scaled(Get(b, 21), 6);
  o->Currency = Get(b, 42).c_str();
  ResolveForeign(o);
  Quantities q;
  const int q1 = q(Get(b, 22)), q2 = q(Get(b, 24)), q3 = q(Get(b, 25)), q4 = q(Get(b, 26));
  if (!q.Check("foreign")) return FALSE;
  ForeignQuantities(o, q1, q2, q3, q4);
  return TRUE;
}

BOOL FixedStock(const std::string& l, bool ex9, const ActReportBook* book, COrder* o, ReportTimeParts* tp) {
  if (!ex9 && (At(l, 93) == '1' || At(l, 93) == '3')) return FALSE;
  o->TT = ex9 ? 9 : ExchangeOfStock(At(l, 20));
  o->DealType = o->TT == 9 ? 5 : 0;
  o->OrderNo = Field(l, 15, 5).c_str();
  SetTime(o, ReportTime(Field(l, 54, 8), Field(l, 62, 6), &tp->milliseconds));
  o->ProdID = TrimRight(Field(l, 22, 6)).c_str();
  o->BS = ex9 ? SideOfDigit(Field(l, 37, 1)) : static_cast<unsigned char>(At(l, 37));
  o->PT = Digit(At(l, 36));
  o->OT = Digit(At(l, 21));
  o->StatusCode = Num(Field(l, 2, 2));
  Apply(book, ex9 ? 4 : 1, o);
  // Eight digits with two decimals: "00012550" is 125.5.
  o->Price = Scaled(Field(l, 28, 8), 2);
  o->NoteText = Field(l, 89, 4).c_str();
  o->Source = Field(l, 71, 1).c_str();
  Quantities q;
  const int a = q(Field(l, 38, 8)), b = q(Field(l, 46, 8));
  if (!q.Check("stock")) return FALSE;
  ApplyQuantities(o, a, b, false, !ex9 && At(l, 112) == '1', 0, 0);
  SetTimeRecords(o, tp->milliseconds, 2);
  return TRUE;
}

// Ten price digits and one more (a non-digit counts as 0), four of them decimals.
double FuturesPrice(const std::string& l, size_t p, size_t extra) {
  // The last price digit stands apart from the other ten. "0000100500" with a final 0 reads as
  // 1005000 / 10000 = 100.5; on a line too short to hold it, that digit counts as 0.
  std::string ten = Trim(Field(l, p, 10));
  const char e = At(l, extra);
  return Scaled(ten + static_cast<char>(e >= '0' && e <= '9' ? e : '0'), 4);
}

BOOL FixedFutures(const std::string& l, const ActReportBook* book, COrder* o, ReportTimeParts* tp) {
  if (At(l, 112) == '1' || At(l, 112) == '3') return FALSE;
  // A blank column and a line that ends before it both mean a single leg.
  const bool twoLegs = At(l, 49) != ' ' && At(l, 49) != '\0';
  FuturesKind(At(l, 2), twoLegs, o);
  o->OrderNo = Field(l, 19, 5).c_str();
  SetTime(o, ReportTime(Field(l, 78, 8), Field(l, 86, 6), &tp->milliseconds));
  o->Offset = OpenClose(Field(l, 27, 1));
  o->ProdID = TrimRight(Field(l, 28, 10)).c_str();
  o->Price = FuturesPrice(l, 39, 144);
  double p1 = o->Price, p2 = 0;
  if (o->TT == 8 || o->TT == 10) {
    o->QtyAry[0] = static_cast<unsigned char>(At(l, 38));
    if (!Trim(Field(l, 49, 10)).empty()) {
      o->ProdID2 = TrimRight(Field(l, 49, 10)).c_str();
      o->QtyAry[5] = static_cast<unsigned char>(At(l, 59));
      p2 = FuturesPrice(l, 60, 145);
      o->Price2 = p2;
    }
  }
  o->PT = PriceCondFutures(Field(l, 25, 1));
  o->BS = static_cast<unsigned char>(At(l, 24));
  o->StatusCode = Num(Field(l, 3, 2));
  Apply(book, 2, o);
  o->Source = Field(l, 95, 1).c_str();
  Quantities q;
  const int a = q(Field(l, 70, 4)), b = q(Field(l, 74, 4));
  if (!q.Check("futures")) return FALSE;
  ApplyQuantities(o, a, b, true, false, p1, p2);
  SetTimeRecords(o, tp->milliseconds, 1);
  return TRUE;
}

BOOL FixedForeign(const std::string& l, int type, const ActReportBook* book, COrder* o, ReportTimeParts* tp) {
  o->DealType = 4;
  o->TT = type == 5 ? 100 : 0;
  o->StatusCode = Num(Field(l, 16, 2));
  // Offsets of the three layouts: 1, 2 and 5.
  const bool t2 = type == 2, t5 = type == 5;
  o->OrderNo = Trim(t5 ? Field(l, 38, 15) : Field(l, 30, 8)).c_str();
  SetTime(o, t5 ? ReportTime(Field(l, 53, 8), Field(l, 61, 6), &tp->milliseconds)
                : ReportTime(Field(l, 38, 8), Field(l, 46, 6), &tp->milliseconds));
  int dayMs = 0;
  o->Time2 = t2 ? ReportTime(Field(l, 151, 8), "000000", &dayMs) : o->ReportTime;
  // Layout 2 has prices one digit wider than layout 1, so the columns after the first price shift
  // by one and the currency, after the second price, by two: 148 instead of 146.
  o->PT = Digit(At(l, t5 ? 92 : t2 ? 77 : 76));
  o->BS = static_cast<unsigned char>(At(l, t5 ? 93 : t2 ? 78 : 77));
  o->ProdID = Trim(Field(l, t5 ? 94 : t2 ? 79 : 78, 16)).c_str();
  Apply(book, 3, o);
  o->Price = Scaled(Field(l, t5 ? 78 : 63, t5 || t2 ? 14 : 13), 6);
  o->Price2 = Scaled(Field(l, t5 ? 149 : t2 ? 134 : 133, t5 || t2 ? 14 : 13), 6);
  o->Currency = Trim(Field(l, t5 ? 163 : t2 ? 148 : 146, 3)).c_str();
  ResolveForeign(o);
  // The first and the later layout name their form by the marker; the second names none.
  if (!t2) o->ForeignMarker = t5 ? 1 : 0;
  Quantities q;
  // This layout has its own quantity fields, so the flags don't steer them, and ChangeVol and
  // CancelVol are left as they were.
  if (t5) {
    o->OT = Digit(At(l, 203));
    o->Vol = q(Field(l, 67, 11));
    o->MatchVol = q(Field(l, 127, 11));
    o->Vol2 = q(Field(l, 138, 11));
    return q.Check("foreign");
  }
  // The last three quantities lie side by side, 11 columns each: at 100, 111 and 122 in layout 1,
  // and one further in layout 2.
  const size_t p2 = t2 ? 101 : 100;
  const int q1 = q(Field(l, 52, 11)), q2 = q(Field(l, p2, 11)), q3 = q(Field(l, p2 + 11, 11)), q4 = q(Field(l, p2 + 22, 11));
  if (!q.Check("foreign")) return FALSE;
  ForeignQuantities(o, q1, q2, q3, q4);
  return TRUE;
}

}  // namespace

void ActReportBook::Add(int kind, const CActReportInfo& info) { m_kinds[kind][info.Code] = info; }

// Adds to what the book already holds without clearing it, so TRUE means the book isn't empty, not
// that this call added entries. A null tsid selects the deal manager's act service.
BOOL ActReportBook::Load(LPCSTR tsid) {
  CDealMgr* mgr = DealMgr();
  if (!mgr) return FALSE;
  const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid != nullptr ? CString(tsid) : mgr->GetActServiceTSID());
  if (info == nullptr) return FALSE;
  for (const auto& [kind, list] : info->GetActReportLists())
    for (const CActReportInfo& entry : list) Add(kind, entry);
  return Empty() ? FALSE : TRUE;
}

// The parsers pass kind 1 for stock, 2 for futures, 3 for foreign and 4 for exchange 9. A match
// sets StatusKind to 1, which lets ActReportFromOrder use the text as the title. Otherwise the
// text is just the code, 7 as "07", and StatusKind is left alone.
BOOL ActReportBook::Apply(int kind, COrder* order) const {
  if (!order) return FALSE;
  auto k = m_kinds.find(kind);
  if (k != m_kinds.end()) {
    auto e = k->second.find(order->StatusCode);
    if (e != k->second.end()) {
      order->ReportFlags = static_cast<unsigned>(e->second.Flags);
      order->StatusText = e->second.Text;
      order->NoteText = e->second.Text2;
      order->StatusKind = 1;
      return TRUE;
    }
  }
  order->ReportFlags = 0;
  order->StatusText.Format("%02d", order->StatusCode);
  order->NoteText.Empty();
  return FALSE;
}

// Either output may be null when the caller doesn't need it. TRUE means only that the separator
// was found past the first character: a half that can't be parsed comes back empty, so callers
// still have to test for the fields they need.
BOOL SplitPushRecord(const std::string& text, PushItems* header, PushItems* body) {
  const size_t split = text.find('\x05');
  if (split == std::string::npos || split == 0) return FALSE;
  if (header) {
    const std::unique_ptr<dynfield::FieldMap> head = dynfield::ParseFieldMapHead(text);
    if (head) *header = *head;
    else header->clear();
  }
  if (body) {
    const std::unique_ptr<dynfield::FieldMap> tail = dynfield::ParseFieldMapTail(text);
    if (tail) *body = *tail;
    else body->clear();
  }
  return TRUE;
}

// Gives -1 for a record that is no report. A type field that isn't a number reads as 0, which
// ConvertPushReport rejects.
int PushReportType(const std::string& record) {
  PushItems header;
  if (!SplitPushRecord(record, &header, nullptr)) return -1;
  if (Get(header, 1) != "2" || !header.count(5)) return -1;
  return Num(Get(header, 5));
}

BOOL ConvertPushReport(const std::string& record, const ActReportBook* book, COrder* order, ReportTimeParts* time) {
  if (!order) return FALSE;
  PushItems header, body;
  if (!SplitPushRecord(record, &header, &body)) return FALSE;
  if (Get(header, 1) != "2" || !header.count(5) || body.empty()) return FALSE;
  ReportTimeParts local;
  ReportTimeParts* tp = time ? time : &local;
  switch (Num(Get(header, 5))) {
    case 2: return PushForeign(body, book, order, tp);
    case 3: return PushStock(body, 3, book, order, tp);
    case 4: return PushFutures(body, book, order, tp);
    case 6: return PushStock(body, 6, book, order, tp);
    default: return FALSE;
  }
}

unsigned long ReportsDroppedForQuantities() { return g_outOfRange.load(); }

// The first two columns hold the type. Types 3, 4 and 6 match the numbers of the push records, but
// foreign reports are 1, 2 and 5 here and just 2 there, so the two numberings can't be swapped.
BOOL ConvertFixedReport(const std::string& line, const ActReportBook* book, COrder* order, ReportTimeParts* time) {
  if (!order || line.empty() || line.size() > 266) return FALSE;
  ReportTimeParts local;
  ReportTimeParts* tp = time ? time : &local;
  switch (Num(Field(line, 0, 2))) {
    case 1: return FixedForeign(line, 1, book, order, tp);
    case 2: return FixedForeign(line, 2, book, order, tp);
    case 3: return FixedStock(line, false, book, order, tp);
    case 4: return FixedFutures(line, book, order, tp);
    case 5: return FixedForeign(line, 5, book, order, tp);
    case 6: return FixedStock(line, true, book, order, tp);
    default: return FALSE;
  }
}
