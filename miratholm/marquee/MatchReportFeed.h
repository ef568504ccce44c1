// Order and fill reports as the match-report lists read them. A converted report record (the
// trade service's report table says which status codes are fills and which are order reports)
// is written as the fixed-width report line the lists parse: type 10 for a stock or Hong Kong
// report, type 11 for a futures or options one (a two-leg one with both legs). An order report
// carries 'O' in the line's flag character and the quantity it concerns.
#pragma once
#include <string>

#include "miratholm/notify/ActReportRecords.h"

class COrder;

// The report line of a converted fill (its report flags name a fill); "" for a report that is no
// fill, a foreign fill or a fill without a symbol. Times are local.
std::string MatchReportLineOfFill(const COrder& fill);
// The report line of any converted order or fill report of the stock, futures and options and
// Hong Kong markets, with its kind (kMatchReportOrderKind or kMatchReportFillKind) in *kind (may
// be null); "" for a record that is no report or has no symbol.
std::string MatchReportLineOfReport(const COrder& report, int* kind);
