// What the double's books hand their pages: result rows, the outcome of an operation, and the
// reading and writing of the numbers they hold as texts. The pages read them without the
// database underneath.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace sim {

// One result row: column name (the SELECT's alias) to text; NULL gives "".
typedef std::map<std::string, std::string> LedgerRow;
typedef std::vector<LedgerRow> LedgerRows;

// The outcome of an operation: an empty code is success; otherwise the brokerage's error code
// and message (UTF-8).
struct LedgerResult {
  std::string code, message;
  long long id = 0;  // the order, conditional order or underwriting order concerned
  bool ok() const { return code.empty(); }
};

// Whole numbers of a request or a test, range-checked: false for anything but up to 12 digits
// (with an optional leading '-' when negative is allowed).
bool LedgerWhole(const std::string& text, long long* out, bool negative = false);
// A decimal number of a request: false for anything but a whole strtod parse of a finite value.
bool LedgerNumber(const std::string& text, double* out);
std::string LedgerMoney(double value);  // "%.2f"
// A column's number as the books wrote it (a text of the database's own): 0 for an empty one.
inline long long LedgerInt(const std::string& text) { return std::atoll(text.c_str()); }
inline double LedgerReal(const std::string& text) { return std::atof(text.c_str()); }

// The day a list of the day's orders or fills is for: the trade date the request names
// (yyyymmdd), or the books' own day (today, yyyymmdd) when it names no real date or names the
// trading day today counts for (the books date an order of a day the exchanges close by that
// day; its trade date is the next trading day).
std::string LedgerAskedDay(const std::string& today, const std::string& asked);

}  // namespace sim
