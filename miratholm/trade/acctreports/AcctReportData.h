// What the report desktop's account windows share apart from their windows: the report login's
// kept account (the service keeps the verification; the password is never kept), the account
// text rule, the credit positions of the report service's block "F023" with their maintenance
// ratios.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

// The verified report account: empty and not verified until a report login succeeds.
struct ReportLogin {
  CString account;
  BOOL verified = FALSE;
};
ReportLogin& GetReportLogin();
// The login user's name for the verification request (set by the program at start-up).
void SetReportUserNameSource(std::function<CString()> source);
CString ReportUserName();

// An account of digits only, not 7 long and not 0, zero-padded to 7 digits (TRUE); any other
// text is copied unchanged (FALSE).
BOOL NormalizeReportAccount(const CString& text, CString& out);
// Overwrites the text's characters before emptying it: a password leaves no copy in the buffer.
void WipeText(CString& text);

struct CreditPosition {
  CString id, date;
  int kind = 0;               // 5 financed purchase, 6 short sale
  long long shares = 0;
  double first = 0, second = 0;  // financed amount or deposit; the short sale's collateral
  double closeRatio = 0;      // the ratio at the day's close, as the service gives it
  double price = 0;           // the live price (0 before one)
};
// Records of 64 bytes at least (symbol 6, kind 1, shares 10, date 8, two amounts of 14, ratio
// 8); FALSE when the bytes do not hold count records or a record is not readable (nothing kept).
BOOL ParseCreditRecords(const char* data, int size, int recordSize, int count, std::vector<CreditPosition>* out);
// Percent: financed q x p / A1 x 100, short (A2 + A1) / (q x p) x 100; 0 for another kind or no divisor.
double PositionMaintenanceRatio(const CreditPosition& p);

// One holding of the report service's block "F011": the symbol, then for each of the position
// kinds cash, agent and certificate the previous, bought, sold, remaining and usable shares.
struct StockHolding {
  CString id;
  long long quantities[15] = {};
  double price = 0;        // the live price and change ratio (0 before a quote)
  double changeRatio = 0;
  BOOL quoted = FALSE;
};
// Records of 156 bytes at least (symbol 6, fifteen quantities of 10); a record without a symbol
// gives no row. FALSE when the bytes do not hold count records or a quantity is not a number
// (nothing kept).
BOOL ParseHoldingRecords(const char* data, int size, int recordSize, int count, std::vector<StockHolding>* out);

// One fill among the account's report messages (a push record reporting status 10).
// The credit summary of a financing answer: the credit header ("F031") after its account (10
// characters) holds a status (4 characters; negative: no figures) and seven figures A-G of 14
// characters each.
struct CreditSummary {
  int status = -1;
  double figures[7] = {};
};
// FALSE (nothing kept) when the header is shorter or a field is not a number.
BOOL ParseCreditSummary(const char* header, int size, CreditSummary* out);
// The login server's sign rule of the fill figures ("NetRule" of the user's information): 1
// shows the nets as the customer pays them (an amount that leaves the account is positive); 0
// when the login has none.
int ReportNetRule();
// A net figure under the sign rule.
inline double NetFigure(double net, int rule) { return rule == 1 ? -net : net; }

struct ReportMessageFill {
  CString symbol, orderNo, time;
  char side = 0;       // 'B' or 'S'
  int orderType = 0;   // 0 cash, 3 financed, 4 short
  long long shares = 0;
  double price = 0;
  // The fee and the tax the trade service charged for the fill (whole units; 0 when the
  // message names none).
  long long fee = 0, tax = 0;
};
// FALSE for a record that is no report, reports no fill, or whose side, shares or price cannot
// be read (a quantity outside 1-999,999,999 or a price that is not a positive number), or whose
// fee or tax is there but is no whole number from 0 to 999,999,999.
BOOL ReadReportMessageFill(const std::string& record, ReportMessageFill* out);

// One futures or options fill among the account's report messages (a report of type 4 with
// status 10); a combination's fill comes as one message per leg, the second leg's naming itself
// in both symbols.
struct ReportFutOptFill {
  CString symbol, symbol2, orderNo, time;
  char side = 0;        // 'B' or 'S'
  int product = 0;      // 0 futures, 1 options
  int offset = 0;       // 0 open, 1 close
  long long contracts = 0;
  double price = 0;
  CString source;
};
// FALSE for a record that is no futures report, reports no fill, or whose side, contracts or
// price cannot be read.
BOOL ReadReportFutOptFill(const std::string& record, ReportFutOptFill* out);

// A row of the futures fill report: an order's fills summed (contracts, average price), a
// combination's second leg as its child row.
struct FutOptFillRow {
  CString time, orderNo, symbol, source;
  int product = 0, offset = 0;
  BOOL combination = FALSE;
  char side = 0;
  long long contracts = 0;
  double price = 0;       // the fills' average
  std::vector<FutOptFillRow> legs;
};
// The fills by order number, in the order of each order's first fill.
std::vector<FutOptFillRow> BuildFutOptFillRows(const std::vector<ReportFutOptFill>& fills);

// The day's margin fills of the financing report's band: amounts and shares of financed buys,
// financed sells, short sales and short covers, then the financed net (sells less buys) and
// the short net (sales less covers).
struct MarginFillSummary {
  double amount[6] = {};
  long long shares[6] = {};
};
MarginFillSummary SummarizeMarginFills(const std::vector<ReportMessageFill>& fills);
