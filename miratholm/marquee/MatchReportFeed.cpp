#include "miratholm/marquee/MatchReportFeed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/marquee/MatchReportMarquee.h"

namespace {

// Writes text into the line at offset, cut to length.
void Put(std::string* line, size_t offset, size_t length, const std::string& text) {
  line->replace(offset, std::min(length, text.size()), text.substr(0, length));
}

// A non-negative number right-aligned in width zero-padded digits (the largest that fits when
// it does not).
std::string Digits(long long value, size_t width) {
  long long cap = 1;
  for (size_t i = 0; i < width; ++i) cap *= 10;
  if (value < 0) value = 0;
  if (value >= cap) value = cap - 1;
  std::string s = std::to_string(value);
  return std::string(width - s.size(), '0') + s;
}

long long Scaled(double price, int decimals) { return std::llround(price * std::pow(10.0, decimals)); }

std::string Side(int bs) { return bs == 'B' ? "B" : bs == 'S' ? "S" : " "; }

// The account digits of a numeric trade account of at most width characters; zeros otherwise
// (the strip shows no account then).
std::string AccountDigits(const CString& account, size_t width) {
  const std::string a = static_cast<LPCSTR>(account);
  if (a.empty() || a.size() > width || a.find_first_not_of("0123456789") != std::string::npos) return std::string(width, '0');
  return std::string(width - a.size(), '0') + a;
}

void PutTime(std::string* line, size_t dateAt, size_t timeAt, std::time_t t) {
  std::tm tm{};
  if (t <= 0 || !localtime_r(&t, &tm)) return;
  Put(line, dateAt, 8, Digits((tm.tm_year + 1900) * 10000LL + (tm.tm_mon + 1) * 100 + tm.tm_mday, 8));
  Put(line, timeAt, 6, Digits(tm.tm_hour * 10000LL + tm.tm_min * 100 + tm.tm_sec, 6));
}

// The kind code of a stock report's credit type: cash, margin purchase, short sale, day trade.
std::string StockKind(int ot) {
  switch (ot) {
    case 0: return "01";
    case 1: case 3: case 5: return "03";
    case 2: case 4: case 6: return "04";
    case 9: return "88";
    default: return "00";
  }
}

// What a report line tells of a report: a fill its filled quantity at its price; an order report
// the quantity it concerns (a new order's volume, what a cancel took off, what a change moved)
// at the order's price, marked 'O' in the line's flag character.
struct LineValues {
  char flag = ' ';
  int qty = 0;
};

LineValues ValuesOf(const COrder& o) {
  LineValues v;
  if (o.ReportFlags & ACT_HANDLE_FILL) {
    v.qty = o.MatchVol;
  } else {
    v.flag = 'O';
    v.qty = (o.ReportFlags & ACT_HANDLE_TRADE_API) && o.CancelVol > 0 ? o.CancelVol
            : (o.ReportFlags & ACT_HANDLE_CHANGE) && o.ChangeVol != 0  ? std::abs(o.ChangeVol)
                                                                        : o.Vol;
  }
  return v;
}

std::string StockLine(const COrder& o) {
  const LineValues v = ValuesOf(o);
  std::string line(77, ' ');
  Put(&line, 0, 2, "10");
  Put(&line, 2, 2, StockKind(o.OT));
  Put(&line, 4, 7, AccountDigits(o.AccDeal, 7));
  Put(&line, 11, 5, static_cast<LPCSTR>(o.OrderNo));
  Put(&line, 16, 1, std::string(1, v.flag));
  Put(&line, 18, 1, Side(o.BS));
  Put(&line, 19, 6, static_cast<LPCSTR>(o.ProdID));
  Put(&line, 25, 8, Digits(Scaled(o.Price, 2), 8));
  Put(&line, 33, 8, Digits(v.qty, 8));
  PutTime(&line, 55, 63, o.ReportTime);
  return line;
}

std::string FuturesLine(const COrder& o) {
  const LineValues v = ValuesOf(o);
  std::string line(94, ' ');
  Put(&line, 0, 2, "11");
  Put(&line, 2, 1, std::string(1, v.flag));
  Put(&line, 3, 2, "00");
  Put(&line, 5, 7, AccountDigits(o.AccDeal, 7));
  Put(&line, 12, 5, static_cast<LPCSTR>(o.OrderNo));
  Put(&line, 17, 1, Side(o.BS));
  Put(&line, 19, 1, std::string(1, o.Cond == 'F' || o.Cond == 'I' ? static_cast<char>(o.Cond) : 'R'));
  Put(&line, 20, 1, o.Offset == 1 ? "1" : o.Offset == 3 ? "2" : "0");
  Put(&line, 21, 10, static_cast<LPCSTR>(o.ProdID));
  const bool twoLegs = (o.DealType == 3 || o.DealType == 6) && !o.ProdID2.IsEmpty();
  if (twoLegs) {
    // The report gives the spread's price and the second leg's; the first leg's is what is left.
    const double first = o.QtyAry[0] == o.QtyAry[5] ? o.Price - o.Price2 : o.Price2 - o.Price;
    Put(&line, 31, 1, Side(o.QtyAry[0]));
    Put(&line, 32, 10, Digits(Scaled(first, 3), 10));
    Put(&line, 42, 10, static_cast<LPCSTR>(o.ProdID2));
    Put(&line, 52, 1, Side(o.QtyAry[5]));
    Put(&line, 53, 10, Digits(Scaled(o.Price2, 3), 10));
  } else {
    Put(&line, 31, 1, Side(o.BS));
    Put(&line, 32, 10, Digits(Scaled(o.Price, 3), 10));
  }
  Put(&line, 63, 4, Digits(v.qty, 4));
  PutTime(&line, 72, 80, o.ReportTime);
  return line;
}

}  // namespace

std::string MatchReportLineOfFill(const COrder& fill) {
  if (!(fill.ReportFlags & ACT_HANDLE_FILL) || fill.ProdID.IsEmpty()) return std::string();
  switch (fill.DealType) {
    case 0: case 5: return StockLine(fill);
    case 1: case 2: case 3: case 6: return FuturesLine(fill);
    default: return std::string();
  }
}

std::string MatchReportLineOfReport(const COrder& report, int* kind) {
  const unsigned reported = ACT_HANDLE_ORDER | ACT_HANDLE_FILL | ACT_HANDLE_TRADE_API | ACT_HANDLE_CHANGE | ACT_HANDLE_NEW |
                            ACT_HANDLE_FUT_ORDER;
  if (!(report.ReportFlags & reported) || report.ProdID.IsEmpty()) return std::string();
  if (kind) *kind = (report.ReportFlags & ACT_HANDLE_FILL) ? kMatchReportFillKind : kMatchReportOrderKind;
  switch (report.DealType) {
    // A foreign (Hong Kong) report has the stock layout: its codes fit the six characters.
    case 0: case 4: case 5: return StockLine(report);
    case 1: case 2: case 3: case 6: return FuturesLine(report);
    default: return std::string();
  }
}
