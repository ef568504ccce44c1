// Order and fill reports of the push-message module as order records of the trade API. Reports
// come in two text forms:
// - the push record: a header and a body split at the first 0x05 (which must not be the first
//   byte), each a list of items split by 0x07, an item "key 0x06 value" (values trimmed of blanks,
//   the first of a repeated key kept). Header key 1 "2" marks a report, header key 5 its type:
//   2 foreign, 3 stock, 4 futures and options, 6 stock of exchange 9;
// - the fixed-width report line (1-266 bytes), its type in the first two bytes: 1, 2 and 5
//   foreign (5: exchange 100), 3 stock, 4 futures and options, 6 stock of exchange 9.
// The broker's report table of the trade service (ActReportBook) gives each status code its
// handling flags and texts; the flags decide which quantities a report carries.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/CServiceInfo.h"
#include "platform/mfc/CString.h"

class COrder;

// Handling flags of a status code (also the order's report flags).
enum ActHandlingFlag : unsigned {
  ACT_HANDLE_ORDER = 0x01,
  ACT_HANDLE_FILL = 0x04,
  ACT_HANDLE_TRADE_API = 0x20,  // cancelled quantity; the order goes to the trade API
  ACT_HANDLE_CHANGE = 0x40,     // changed quantity
  ACT_HANDLE_NEW = 0x80,
  ACT_HANDLE_FUT_ORDER = 0x1000,
};

// The broker's report table of one trade service: report kind (1 stock, 2 futures and options,
// 3 foreign, 4 exchange 9) -> status code -> handling.
class ActReportBook {
 public:
  void Add(int kind, const CActReportInfo& info);
  // The table of a trade service from the trade API's broker information; FALSE when it has none.
  BOOL Load(LPCSTR tsid);
  bool Empty() const { return m_kinds.empty(); }
  // With an entry for the order's status code: its flags become the order's report flags, its
  // texts the order's status text and note, TRUE. Without one: flags 0, the status text the code
  // as "%02d", FALSE (also for a kind without a table).
  BOOL Apply(int kind, COrder* order) const;

 private:
  std::map<int, std::map<int, CActReportInfo>> m_kinds;
};

using PushItems = std::map<int, std::string>;
// The header and body of a push record; FALSE without a header (no 0x05, or 0x05 first). The
// body stays empty unless the text splits into exactly two parts.
BOOL SplitPushRecord(const std::string& text, PushItems* header, PushItems* body);

// A converted report: the time's milliseconds (0-999) beside the order.
struct ReportTimeParts {
  int milliseconds = 0;
};

// The order of a push record (its TSID, account and UID as the caller set them are kept); FALSE
// for a record that is no report, has no body, an unknown type, or is excluded by its key 35.
// book may be null (no flags, no texts).
BOOL ConvertPushReport(const std::string& record, const ActReportBook* book, COrder* order, ReportTimeParts* time);
// The report type of a push record's header (2, 3, 4, 6, other) or -1 when it is no report.
int PushReportType(const std::string& record);
// The order of a fixed-width report line; FALSE for a line outside 1-266 bytes, an unknown type
// or a line excluded by its marker.
BOOL ConvertFixedReport(const std::string& line, const ActReportBook* book, COrder* order, ReportTimeParts* time);
// Both converters also refuse a record with a quantity outside 0-999,999,999 (a negative one, or
// one of ten digits or more): it is logged and counted here, for the process's life.
unsigned long ReportsDroppedForQuantities();
