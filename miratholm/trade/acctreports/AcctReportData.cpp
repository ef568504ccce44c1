/*
 * Bridges the report windows to the login kept by their main frame and turns raw push records into
 * fill structures. The login itself is not stored here: it is read from and written to the frame
 * on each call, so windows of one frame see the same state. The one thing held here is the user
 * name source, which has to be set before a name can be given. Both record readers split a record
 * into header and body items, then check them by key, and MakeReportAnswerStore hands them to the
 * store.
 */
#include "miratholm/trade/acctreports/AcctReportData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ReportAnswers.h"
#include "miratholm/notify/ActReportRecords.h"
#include "miratholm/trade/acctreports/CReportHelper.h"
#include "miratholm/trade/acctreports/CReportLoginWnd.h"
#include "miratholm/trade/reports/ReportFrame.h"

namespace {

// A function-local static is built on first use, so the source can be set or read even during
// static initialisation.
std::function<CString()>& UserSource() {
  static std::function<CString()> source;
  return source;
}

}  // namespace

ReportLogin GetReportLogin(CWnd* wnd) {
  ReportLogin login;
  IReportFrame* frame = ReportFrameOf(wnd);
  if (frame == nullptr) return login;
  CString second;
  frame->GetReportAccount(login.account, second);
  login.verified = frame->GetReportLoggedIn() != 0 ? TRUE : FALSE;
  return login;
}

void SetReportLogin(CWnd* wnd, const ReportLogin& login) {
  IReportFrame* frame = ReportFrameOf(wnd);
  if (frame == nullptr) return;
  frame->SetReportAccount(login.account, CString());
  frame->SetReportLoggedIn(login.verified ? 1 : 0);
}

void SetReportUserNameSource(std::function<CString()> source) { UserSource() = std::move(source); }

// The source is asked anew on each call and nothing is cached; before one is set the name is
// empty.
CString ReportUserName() { return UserSource() ? UserSource()() : CString(); }

BOOL NormalizeReportAccount(const CString& text, CString& out) {
  const std::string a = text.GetString();
  out = text;
  // At most 18 digits always fit a long long, so the conversion below cannot overflow.
  if (a.empty() || a.size() == 7 || a.size() > 18 || a.find_first_not_of("0123456789") != std::string::npos) return FALSE;
  const long long value = std::atoll(a.c_str());
  if (value == 0) return FALSE;
  // Leading zeros are counted afresh: "123" becomes "0000123", "00000012" becomes "0000012", and
  // "12345678" stays as it is.
  out.Format("%.7lld", value);
  return TRUE;
}

void WipeText(CString& text) {
  const int n = text.GetLength();
  if (n > 0) {
    char* buffer = text.GetBuffer(n);
    // Plain writes to a buffer that is dropped straight afterwards could be optimised away;
    // volatile keeps them.
    volatile char* p = buffer;
    for (int i = 0; i < n; ++i) p[i] = '\0';
    text.ReleaseBuffer(0);
  }
  text.Empty();
}




int ReportNetRule() {
  char info[1024] = {};
  if (!VornGetUserInfo(24, info, sizeof info, "NetRule")) return 0;
  // An empty or non-numeric value gives 0 from atoi, which leaves the nets unturned.
  return std::atoi(CReportHelper::GetUserInfoValue(info).GetString());
}


BOOL ReadReportMessageFill(const std::string& record, ReportMessageFill* out) {
  PushItems header, body;
  // Futures and options reports (type 4) are the futures fill report's.
  if (out == nullptr || !SplitPushRecord(record, &header, &body) || header[1] != "2" || header[5] == "4" || body[1] != "10")
    return FALSE;
  const std::string side = body[8];
  double shares = 0, price = 0, type = 0;
  // The range tests come before the casts, so a quantity such as 1e300 is refused without being
  // converted.
  if ((side != "B" && side != "S") || body[22].empty() || !ReadReportNumber(body[22], &shares) || shares < 1 ||
      shares > 999999999 || shares != static_cast<double>(static_cast<long long>(shares)) || !ReadReportNumber(body[18], &price) ||
      !(price > 0 && price < 1e9) || !ReadReportNumber(body[6], &type) || std::fabs(type) > 2147483647.0)
    return FALSE;
  // From here on out is being filled, and a later check can still return FALSE, so its contents
  // count only after TRUE.
  out->symbol = TrimReportField(body[9]).c_str();
  out->orderNo = TrimReportField(body[4]).c_str();
  out->time = TrimReportField(body[31]).c_str();
  out->side = side[0];
  out->orderType = static_cast<int>(type);
  out->shares = static_cast<long long>(shares);
  out->price = price;
  // The fee (key 27) and the tax (key 28) as the trade service's fill records give them.
  long long* const charges[2] = {&out->fee, &out->tax};
  // A missing charge stays 0. With fee "20" and tax "1.5" the fee is already stored when the tax
  // refuses the record.
  for (int i = 0; i < 2; ++i) {
    const std::string text = TrimReportField(body[27 + i]);
    double value = 0;
    if (!text.empty() && (!ReadReportNumber(text, &value) || value < 0 || value > 999999999 ||
                          value != static_cast<double>(static_cast<long long>(value))))
      return FALSE;
    *charges[i] = static_cast<long long>(value);
  }
  out->date = TrimReportField(body[30]).c_str();
  // The fill's order (keys 24-26, 32, 36), when the message names it whole.
  out->orderPrice = 0;
  out->orderQty = 0;
  // -1 means the order is unknown, as 0 is a real value: nothing left to fill.
  out->remaining = -1;
  out->orderTime = TrimReportField(body[36]).c_str();
  out->source = TrimReportField(body[32]).c_str();
  double ordered = 0, left = 0, orderPrice = 0;
  // The three figures are taken together or not at all. Ordered 3000 with 1000 left is kept; 3000
  // with 4000 left keeps the defaults above, and the fill is still accepted.
  if (ReadReportNumber(TrimReportField(body[24]), &ordered) && ReadReportNumber(TrimReportField(body[25]), &left) &&
      ReadReportNumber(TrimReportField(body[26]), &orderPrice) && ordered >= 1 && ordered <= 999999999 && left >= 0 &&
      left <= ordered && ordered == static_cast<double>(static_cast<long long>(ordered)) &&
      left == static_cast<double>(static_cast<long long>(left)) && orderPrice >= 0 && orderPrice < 1e9) {
    out->orderQty = static_cast<long long>(ordered);
    out->remaining = static_cast<long long>(left);
    out->orderPrice = orderPrice;
  }
  return !out->symbol.IsEmpty();
}

BOOL ReadReportFutOptFill(const std::string& record, ReportFutOptFill* out) {
  PushItems header, body;
  // Type 4 is required here and refused by the stock reader, so no record is accepted by both.
  if (out == nullptr || !SplitPushRecord(record, &header, &body) || header[1] != "2" || header[5] != "4" ||
      body[1] != "10")
    return FALSE;
  const std::string side = body[8];
  double contracts = 0, price = 0;
  // The price comes from key 19, where the stock reader uses key 18; the quantity is key 22 in
  // both.
  if ((side != "B" && side != "S") || !ReadReportNumber(body[22], &contracts) || contracts < 1 || contracts > 999999999 ||
      contracts != static_cast<double>(static_cast<long long>(contracts)) || !ReadReportNumber(body[19], &price) ||
      !(price > 0 && price < 1e9))
    return FALSE;
  out->symbol = TrimReportField(body[10]).c_str();
  out->symbol2 = TrimReportField(body[11]).c_str();
  out->orderNo = TrimReportField(body[4]).c_str();
  out->time = TrimReportField(body[31]).c_str();
  out->side = side[0];
  // Any value other than "1", a blank one included, counts as 0.
  out->product = body[12] == "1" ? 1 : 0;
  out->offset = body[14] == "1" ? 1 : 0;
  out->contracts = static_cast<long long>(contracts);
  out->price = price;
  out->source = TrimReportField(body[32]).c_str();
  return !out->symbol.IsEmpty();
}



COrderHelper MakeReportAnswerStore() {
  COrderHelper::MsgReaders readers;
  readers.stockFill = [](const std::string& record, ReportMessageFill* out) { return ReadReportMessageFill(record, out); };
  readers.futOptFill = [](const std::string& record, ReportFutOptFill* out) { return ReadReportFutOptFill(record, out); };
  return COrderHelper(readers);
}
