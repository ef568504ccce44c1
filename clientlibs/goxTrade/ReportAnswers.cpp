/*
 * Turns the fixed-width text records of the service's answers into typed rows, and condenses lists
 * of fills into display rows and totals. The parsers check the block size first, cut each field by
 * its byte offset, and pass figures through the number readers, which treat blank as 0 and refuse
 * malformed text. They work all or nothing: results are built locally and handed over only when
 * the whole block has been read, so a FALSE leaves the caller's output as it was.
 */
#include "clientlibs/goxTrade/ReportAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

BOOL ReadReportNumber(const std::string& field, double* out) {
  const size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos) {
    *out = 0;
    return TRUE;
  }
  // Trailing spaces have to go before strtod, since the check below demands that the whole text is
  // consumed. " 12.5 " reads as 12.5, while "12 5" is refused.
  const std::string t = field.substr(b, field.find_last_not_of(' ') - b + 1);
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // "nan", "inf" and "1e300" are numbers to strtod; no figure of the service is, and the rows
  // cast what they read to integers.
  if (end == nullptr || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kReportNumberLimit) return FALSE;
  *out = v;
  return TRUE;
}

std::string TrimReportField(const std::string& field) {
  const size_t b = field.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : field.substr(b, field.find_last_not_of(' ') - b + 1);
}

namespace {

BOOL ReadNumber(const std::string& field, double* out) { return ReadReportNumber(field, out); }
std::string Trimmed(const std::string& field) { return TrimReportField(field); }

constexpr int kPositionRecordSize = 120;

std::string Trimmed(const char* p, int n) {
  std::string s(p, static_cast<size_t>(n));
  // The explicit length 3 makes the NUL part of the character set; without it the literal would
  // end at that NUL and zero padding would not be trimmed.
  const size_t a = s.find_first_not_of(" \t\0", 0, 3);
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t\0", std::string::npos, 3);
  return s.substr(a, b - a + 1);
}

// A figure field of the position blocks: blank reads as 0; anything but one finite number of
// reasonable size is refused.
bool ReadNumber(const char* p, int n, double* out) {
  const std::string s = Trimmed(p, n);
  if (s.empty()) {
    *out = 0;
    return true;
  }
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kReportNumberLimit) return false;
  *out = v;
  return true;
}

bool ReadInt(const char* p, int n, int* out) {
  double v = 0;
  // The range is checked before the cast because converting a double outside int's range is
  // undefined. "12.0" gives 12; "12.5" is refused.
  if (!ReadNumber(p, n, &v) || v != std::floor(v) || std::fabs(v) > 2147483647.0) return false;
  *out = static_cast<int>(v);
  return true;
}

// Reads one position record whose fields end at byte 117, within the 120 the caller guarantees. An
// unknown kind or side becomes 0, but an unknown leg or a bad figure refuses the record.
bool ReadRecord(const char* r, OpenInterestRecord* out, char* leg) {
  *leg = r[0];
  if (*leg != '1' && *leg != '2') return false;
  OpenInterestRecord rec;
  rec.kind = r[1] >= '0' && r[1] <= '9' ? r[1] - '0' : 0;
  rec.side = r[2] == 'B' || r[2] == 'S' ? r[2] : 0;
  rec.symbol = Trimmed(r + 3, 16).c_str();
  rec.orderNo = Trimmed(r + 27, 8).c_str();
  if (!ReadInt(r + 19, 8, &rec.date) || !ReadInt(r + 35, 8, &rec.fillNo) || !ReadNumber(r + 43, 12, &rec.price) ||
      !ReadInt(r + 55, 8, &rec.qty) || !ReadInt(r + 63, 12, &rec.profit) || !ReadNumber(r + 75, 14, &rec.initialMargin) ||
      !ReadNumber(r + 89, 14, &rec.holdingMargin) || !ReadNumber(r + 103, 14, &rec.balance))
    return false;
  *out = rec;
  return true;
}

}  // namespace

BOOL ParseCreditRecords(const char* data, int size, int recordSize, int count, std::vector<CreditPosition>* out) {
  // 61 is the end of the last field read (53 + 8). Longer records are accepted and their tail
  // ignored. The product is taken in 64 bits so that a large count cannot overflow past the size
  // check.
  if (out == nullptr || data == nullptr || recordSize < 61 || count < 0 ||
      static_cast<long long>(recordSize) * count > size)
    return FALSE;
  std::vector<CreditPosition> rows;
  for (int i = 0; i < count; ++i) {
    const std::string r(data + static_cast<size_t>(i) * recordSize, static_cast<size_t>(recordSize));
    CreditPosition p;
    double kind = 0, shares = 0;
    p.id = Trimmed(r.substr(0, 6)).c_str();
    p.date = Trimmed(r.substr(17, 8)).c_str();
    // A blank id refuses the whole block here, whereas ParseHoldingRecords merely drops such a
    // row.
    if (p.id.IsEmpty() || !ReadNumber(r.substr(6, 1), &kind) || !ReadNumber(r.substr(7, 10), &shares) ||
        !ReadNumber(r.substr(25, 14), &p.first) || !ReadNumber(r.substr(39, 14), &p.second) ||
        !ReadNumber(r.substr(53, 8), &p.closeRatio))
      return FALSE;
    p.kind = static_cast<int>(kind);
    p.shares = static_cast<long long>(shares);
    rows.push_back(p);
  }
  *out = std::move(rows);
  return TRUE;
}

BOOL ParseHoldingRecords(const char* data, int size, int recordSize, int count, std::vector<StockHolding>* out) {
  // 156 is the 6-byte id plus fifteen quantities of 10 bytes each.
  if (out == nullptr || data == nullptr || recordSize < 156 || count < 0 ||
      static_cast<long long>(recordSize) * count > size)
    return FALSE;
  std::vector<StockHolding> rows;
  for (int i = 0; i < count; ++i) {
    const std::string r(data + static_cast<size_t>(i) * recordSize, static_cast<size_t>(recordSize));
    StockHolding h;
    h.id = Trimmed(r.substr(0, 6)).c_str();
    for (int q = 0; q < 15; ++q) {
      double value = 0;
      if (!ReadNumber(r.substr(6 + static_cast<size_t>(q) * 10, 10), &value)) return FALSE;
      h.quantities[q] = static_cast<long long>(value);
    }
    if (!h.id.IsEmpty()) rows.push_back(h);
  }
  *out = std::move(rows);
  return TRUE;
}

// Needs p.price, which ParseCreditRecords does not fill. Kind 5: 1000 shares at 60 against a first
// of 40000 give 150. Kind 6: second 90000 plus first 50000 over a value of 100000 give 140. A zero
// divisor or another kind gives 0.
double PositionMaintenanceRatio(const CreditPosition& p) {
  const double value = static_cast<double>(p.shares) * p.price;
  if (p.kind == 5) return p.first != 0 ? value / p.first * 100.0 : 0;
  if (p.kind == 6) return value != 0 ? (p.second + p.first) / value * 100.0 : 0;
  return 0;
}

BOOL ParseCreditSummary(const char* header, int size, CreditSummary* out) {
  constexpr int kAccount = 10, kStatus = 4, kFigure = 14;
  // The block needs 10 + 4 + 7 * 14 = 112 bytes; the first ten are skipped.
  if (header == nullptr || out == nullptr || size < kAccount + kStatus + 7 * kFigure) return FALSE;
  CreditSummary s;
  double status = 0;
  if (!ReadNumber(std::string(header + kAccount, kStatus), &status) || std::fabs(status) > 2147483647.0 ||
      status != std::floor(status))
    return FALSE;
  s.status = static_cast<int>(status);
  for (int i = 0; i < 7; ++i)
    if (!ReadNumber(std::string(header + kAccount + kStatus + i * kFigure, kFigure), &s.figures[i])) return FALSE;
  *out = s;
  return TRUE;
}

// Merges the fills of each order number into one row, in order of first appearance. A
// combination's second leg gets its own entry under legs, so the two legs' prices are never
// averaged together.
std::vector<FutOptFillRow> BuildFutOptFillRows(const std::vector<ReportFutOptFill>& fills) {
  std::vector<FutOptFillRow> rows;
  auto add = [](FutOptFillRow& r, const ReportFutOptFill& f) {
    // Contract-weighted average: 2 at 100 followed by 3 at 110 gives 530 / 5 = 106.
    const double amount = r.price * static_cast<double>(r.contracts) + f.price * static_cast<double>(f.contracts);
    r.contracts += f.contracts;
    r.price = r.contracts > 0 ? amount / static_cast<double>(r.contracts) : 0;
  };
  auto fresh = [](const ReportFutOptFill& f) {
    FutOptFillRow r;
    r.time = f.time.GetLength() >= 6 ? f.time.Left(2) + ":" + f.time.Mid(2, 2) + ":" + f.time.Mid(4, 2) : f.time;
    r.orderNo = f.orderNo;
    r.symbol = f.symbol;
    r.source = f.source;
    r.product = f.product;
    r.offset = f.offset;
    r.side = f.side;
    return r;
  };
  for (const ReportFutOptFill& f : fills) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const FutOptFillRow& r) { return r.orderNo == f.orderNo; });
    // A fill belongs to the second leg when its own symbol equals symbol2.
    const BOOL secondLeg = !f.symbol2.IsEmpty() && f.symbol == f.symbol2;
    if (it == rows.end()) {
      rows.push_back(fresh(f));
      // push_back may reallocate the vector, so the iterator is taken anew.
      it = rows.end() - 1;
      it->combination = !f.symbol2.IsEmpty();
      // Starts at zero because add below counts this first fill too.
      it->contracts = 0;
      if (secondLeg) {
        // The second leg came first: the row waits for its first leg's symbol.
        it->symbol.Empty();
        it->side = 0;
      }
    }
    if (!secondLeg) {
      if (it->symbol.IsEmpty()) it->symbol = f.symbol, it->side = f.side;
      add(*it, f);
      continue;
    }
    if (it->legs.empty()) {
      it->legs.push_back(fresh(f));
      it->legs.back().contracts = 0;
    }
    add(it->legs.back(), f);
  }
  return rows;
}

MarginFillSummary SummarizeMarginFills(const std::vector<ReportMessageFill>& fills) {
  MarginFillSummary s;
  for (const ReportMessageFill& f : fills) {
    // Cells 0 and 1 take type 3 buys and other sides, 2 and 3 take type 4 sells and other sides;
    // further types are left out. Cells 4 and 5 are the nets: type 3 buys of 500 and sells of 800
    // put 300 in cell 4.
    int cell = -1;
    if (f.orderType == 3) cell = f.side == 'B' ? 0 : 1;
    else if (f.orderType == 4) cell = f.side == 'S' ? 2 : 3;
    if (cell < 0) continue;
    s.amount[cell] += f.price * static_cast<double>(f.shares);
    s.shares[cell] += f.shares;
  }
  s.amount[4] = s.amount[1] - s.amount[0];
  s.shares[4] = s.shares[1] - s.shares[0];
  s.amount[5] = s.amount[2] - s.amount[3];
  s.shares[5] = s.shares[2] - s.shares[3];
  return s;
}

// Record order matters: a leg '1' opens an entry and a leg '2' completes the entry just before it.
BOOL ParseOpenInterestRecords(const char* data, int size, int recordSize, int count, std::vector<OpenInterestEntry>* out) {
  if (data == nullptr || out == nullptr || recordSize < kPositionRecordSize || count < 0 ||
      static_cast<long long>(recordSize) * count > size)
    return FALSE;
  std::vector<OpenInterestEntry> entries;
  for (int i = 0; i < count; ++i) {
    OpenInterestRecord rec;
    char leg = 0;
    if (!ReadRecord(data + static_cast<long long>(i) * recordSize, &rec, &leg)) return FALSE;
    if (leg == '1') {
      entries.push_back(OpenInterestEntry{rec, OpenInterestRecord{}, FALSE});
      continue;
    }
    // A second leg with no entry open, or with one already complete, refuses the whole block.
    if (entries.empty() || entries.back().hasSecond) return FALSE;
    entries.back().second = rec;
    entries.back().hasSecond = TRUE;
  }
  *out = std::move(entries);
  return TRUE;
}

BOOL ParseFuturesFigures(const char* data, int size, double out[8]) {
  if (data == nullptr || size < 8 * 14) return FALSE;
  // Read into a local array first, so a bad eighth figure does not leave out half overwritten.
  double figures[8];
  for (int i = 0; i < 8; ++i)
    if (!ReadNumber(data + i * 14, 14, &figures[i])) return FALSE;
  std::memcpy(out, figures, sizeof figures);
  return TRUE;
}
