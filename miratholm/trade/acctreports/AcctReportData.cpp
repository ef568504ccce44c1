#include "miratholm/trade/acctreports/AcctReportData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/notify/ActReportRecords.h"
#include "miratholm/trade/acctreports/CReportHelper.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"

namespace {

std::function<CString()>& UserSource() {
  static std::function<CString()> source;
  return source;
}

// A fixed-width field without its padding; FALSE when it holds anything but the number's text.
BOOL ReadNumber(const std::string& field, double* out) {
  const size_t b = field.find_first_not_of(' ');
  if (b == std::string::npos) {
    *out = 0;
    return TRUE;
  }
  const std::string t = field.substr(b, field.find_last_not_of(' ') - b + 1);
  char* end = nullptr;
  *out = std::strtod(t.c_str(), &end);
  return end != nullptr && *end == '\0';
}

std::string Trimmed(const std::string& field) {
  const size_t b = field.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : field.substr(b, field.find_last_not_of(' ') - b + 1);
}

}  // namespace

ReportLogin& GetReportLogin() {
  static ReportLogin login;
  return login;
}

void SetReportUserNameSource(std::function<CString()> source) { UserSource() = std::move(source); }

CString ReportUserName() { return UserSource() ? UserSource()() : CString(); }

BOOL NormalizeReportAccount(const CString& text, CString& out) {
  const std::string a = text.GetString();
  out = text;
  if (a.empty() || a.size() == 7 || a.size() > 18 || a.find_first_not_of("0123456789") != std::string::npos) return FALSE;
  const long long value = std::atoll(a.c_str());
  if (value == 0) return FALSE;
  out.Format("%.7lld", value);
  return TRUE;
}

void WipeText(CString& text) {
  const int n = text.GetLength();
  if (n > 0) {
    char* buffer = text.GetBuffer(n);
    volatile char* p = buffer;
    for (int i = 0; i < n; ++i) p[i] = '\0';
    text.ReleaseBuffer(0);
  }
  text.Empty();
}

BOOL ParseCreditRecords(const char* data, int size, int recordSize, int count, std::vector<CreditPosition>* out) {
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

double PositionMaintenanceRatio(const CreditPosition& p) {
  const double value = static_cast<double>(p.shares) * p.price;
  if (p.kind == 5) return p.first != 0 ? value / p.first * 100.0 : 0;
  if (p.kind == 6) return value != 0 ? (p.second + p.first) / value * 100.0 : 0;
  return 0;
}

int ReportNetRule() {
  char info[1024] = {};
  if (!VornGetUserInfo(24, info, sizeof info, "NetRule")) return 0;
  return std::atoi(CReportHelper::GetUserInfoValue(info).GetString());
}

BOOL ParseCreditSummary(const char* header, int size, CreditSummary* out) {
  constexpr int kAccount = 10, kStatus = 4, kFigure = 14;
  if (header == nullptr || out == nullptr || size < kAccount + kStatus + 7 * kFigure) return FALSE;
  CreditSummary s;
  double status = 0;
  if (!ReadNumber(std::string(header + kAccount, kStatus), &status) || status != static_cast<double>(static_cast<int>(status)))
    return FALSE;
  s.status = static_cast<int>(status);
  for (int i = 0; i < 7; ++i)
    if (!ReadNumber(std::string(header + kAccount + kStatus + i * kFigure, kFigure), &s.figures[i])) return FALSE;
  *out = s;
  return TRUE;
}

BOOL ReadReportMessageFill(const std::string& record, ReportMessageFill* out) {
  PushItems header, body;
  // Futures and options reports (type 4) are the futures fill report's.
  if (out == nullptr || !SplitPushRecord(record, &header, &body) || header[1] != "2" || header[5] == "4" || body[1] != "10")
    return FALSE;
  const std::string side = body[8];
  double shares = 0, price = 0, type = 0;
  if ((side != "B" && side != "S") || body[22].empty() || !ReadNumber(body[22], &shares) || shares < 1 ||
      shares > 999999999 || shares != static_cast<double>(static_cast<long long>(shares)) || !ReadNumber(body[18], &price) ||
      !(price > 0 && price < 1e9) || !ReadNumber(body[6], &type))
    return FALSE;
  out->symbol = Trimmed(body[9]).c_str();
  out->orderNo = Trimmed(body[4]).c_str();
  out->time = Trimmed(body[31]).c_str();
  out->side = side[0];
  out->orderType = static_cast<int>(type);
  out->shares = static_cast<long long>(shares);
  out->price = price;
  // The fee (key 27) and the tax (key 28) as the trade service's fill records give them.
  long long* const charges[2] = {&out->fee, &out->tax};
  for (int i = 0; i < 2; ++i) {
    const std::string text = Trimmed(body[27 + i]);
    double value = 0;
    if (!text.empty() && (!ReadNumber(text, &value) || value < 0 || value > 999999999 ||
                          value != static_cast<double>(static_cast<long long>(value))))
      return FALSE;
    *charges[i] = static_cast<long long>(value);
  }
  return !out->symbol.IsEmpty();
}

BOOL ReadReportFutOptFill(const std::string& record, ReportFutOptFill* out) {
  PushItems header, body;
  if (out == nullptr || !SplitPushRecord(record, &header, &body) || header[1] != "2" || header[5] != "4" ||
      body[1] != "10")
    return FALSE;
  const std::string side = body[8];
  double contracts = 0, price = 0;
  if ((side != "B" && side != "S") || !ReadNumber(body[22], &contracts) || contracts < 1 || contracts > 999999999 ||
      contracts != static_cast<double>(static_cast<long long>(contracts)) || !ReadNumber(body[19], &price) ||
      !(price > 0 && price < 1e9))
    return FALSE;
  out->symbol = Trimmed(body[10]).c_str();
  out->symbol2 = Trimmed(body[11]).c_str();
  out->orderNo = Trimmed(body[4]).c_str();
  out->time = Trimmed(body[31]).c_str();
  out->side = side[0];
  out->product = body[12] == "1" ? 1 : 0;
  out->offset = body[14] == "1" ? 1 : 0;
  out->contracts = static_cast<long long>(contracts);
  out->price = price;
  out->source = Trimmed(body[32]).c_str();
  return !out->symbol.IsEmpty();
}

std::vector<FutOptFillRow> BuildFutOptFillRows(const std::vector<ReportFutOptFill>& fills) {
  std::vector<FutOptFillRow> rows;
  auto add = [](FutOptFillRow& r, const ReportFutOptFill& f) {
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
    const BOOL secondLeg = !f.symbol2.IsEmpty() && f.symbol == f.symbol2;
    if (it == rows.end()) {
      rows.push_back(fresh(f));
      it = rows.end() - 1;
      it->combination = !f.symbol2.IsEmpty();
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
