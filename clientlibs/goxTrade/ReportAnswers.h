// The records of the report service's answers and of the account's report messages as the
// trade library keeps them for the account report windows (COrderHelper.h holds them), with
// the readers of the service's fixed-width blocks. Every reader refuses a damaged block whole:
// it returns FALSE and leaves what it was given to fill as it was.
#pragma once
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

// The largest figure, either way, the service's fields hold.
constexpr double kReportNumberLimit = 1e15;

// A fixed-width field of the report service's records and messages without its padding:
// FALSE when it holds anything but a finite number's text within kReportNumberLimit (blank reads
// as 0), so that what is read fits the integers the rows keep.
BOOL ReadReportNumber(const std::string& field, double* out);
std::string TrimReportField(const std::string& field);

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

// The credit summary of a financing answer: the credit header ("F031") after its account (10
// characters) holds a status (4 characters; negative: no figures) and seven figures A-G of 14
// characters each.
struct CreditSummary {
  int status = -1;
  double figures[7] = {};
};
// FALSE (nothing kept) when the header is shorter or a field is not a number.
BOOL ParseCreditSummary(const char* header, int size, CreditSummary* out);

// One fill among the account's report messages.
struct ReportMessageFill {
  CString symbol, orderNo, time;
  char side = 0;       // 'B' or 'S'
  int orderType = 0;   // 0 cash, 3 financed, 4 short
  long long shares = 0;
  double price = 0;
  // The fee and the tax the trade service charged for the fill (whole units; 0 when the
  // message names none).
  long long fee = 0, tax = 0;
  // The fill's day (yyyymmdd text) and its order as it stood after the fill: the order price,
  // the ordered quantity, what is left to fill (-1 when the message names no order), the time it
  // was placed (HHMMSS[mmm]) and its source code.
  CString date;
  double orderPrice = 0;
  long long orderQty = 0, remaining = -1;
  CString orderTime, source;
};

// One futures or options fill of the account's report messages; a combination's fill comes as
// one message per leg, the second leg's naming itself in both symbols.
struct ReportFutOptFill {
  CString symbol, symbol2, orderNo, time;
  char side = 0;        // 'B' or 'S'
  int product = 0;      // 0 futures, 1 options
  int offset = 0;       // 0 open, 1 close
  long long contracts = 0;
  double price = 0;
  CString source;
};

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
  double livePrice = 0;   // the contract's live price (0 before a quote)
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

// The futures and options positions of the report service's blocks "Q030" (open positions by
// contract and side), "Q050" (open positions fill by fill) and "Q020" (offset positions with
// their realised profit). Records of 120 bytes at least: leg 1 ('1' first, '2' the second leg of
// the entry before), kind 1, side 1 ('B' or 'S'), contract 16, match date 8 (yyyymmdd, 0 for
// none), order number 8, fill number 8, match price 12, open (or matched) quantity 8, open
// profit 12, initial margin 14, holding margin 14, balance 14. A combined position (kind 3) and
// an offset pair have a second leg; a plain position has none.
struct OpenInterestRecord {
  int kind = 0;
  char side = 0;
  CString symbol, orderNo;
  int date = 0;  // yyyymmdd, 0 for none
  int fillNo = 0;
  double price = 0;
  int qty = 0;
  int profit = 0;
  double initialMargin = 0, holdingMargin = 0, balance = 0;
};
struct OpenInterestEntry {
  OpenInterestRecord first, second;
  BOOL hasSecond = FALSE;
};
// FALSE when the bytes do not hold count records, a record is shorter than 120, a figure is not
// a number, or a second leg has no first before it.
BOOL ParseOpenInterestRecords(const char* data, int size, int recordSize, int count, std::vector<OpenInterestEntry>* out);
// The eight futures figures of "Q011": one record of eight numbers of 14 characters; FALSE when
// the bytes hold fewer or one is not a number.
BOOL ParseFuturesFigures(const char* data, int size, double out[8]);

// The trade library's names of these records.
using CCredit = CreditPosition;
using CGroupOrder = FutOptFillRow;
using CPairOrderVector = std::vector<OpenInterestEntry>;
