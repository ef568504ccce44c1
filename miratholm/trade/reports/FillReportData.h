// The data of the fill report: the day's fills of one account as the report holds them, the
// five pages that arrange them (by time, the fill query, merged per order, grouped by order
// number, summed by buy and sell), the totals of the summary band and the stored column layout
// text of a page. Pure data: no windows, so the arrangements can be checked on their own.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrderHelper.h"
#include "platform/mfc/CString.h"

struct ReportFill {
  CString strTime;     // "HH:MM:SS"
  CString strOrderNo;
  char cSide = 0;      // 'B' or 'S'
  CString strSymbol;
  CString strName;
  long long nQty = 0;
  double dPrice = 0;
  double dAmount = 0;  // the fill's amount as the books give it
  double dFee = 0;
  long long nTax = 0;
};

// One row of a page; a group row has children.
struct FillReportRow {
  CString strTime, strOrderNo, strSymbol, strName;
  char cSide = 0;
  long long nQty = 0;
  double dPrice = 0;  // a merged or group row: the quantity-weighted average price
  double dAmount = 0, dFee = 0;
  long long nTax = 0;
  int nFills = 1;
  std::vector<FillReportRow> children;
};

// The pages a report shows: 0 by time, 2 the fill query, 3 merged per order, 4 grouped by
// order number, 5 summed by buy and sell. Any other stored value is page 0.
int NormalizeFillPage(int nPage);
// The page after nPage in the cycle 0, 2, 3, 4, 5 (a stored 1 goes to 2).
int NextFillPage(int nPage);
// "n/5": the page's place in the cycle.
CString FillPageIndicator(int nPage);

std::vector<FillReportRow> BuildFillPage(int nPage, const std::vector<ReportFill>& fills);
// The grouped pages (4 by order number, 5 by side) take their groups from the trade library's
// price groups (COrderHelper::GroupMatchPrice, type 0 and 1): a group row of the group's totals
// with its fills under it.
COrder MatchOrderOf(const ReportFill& fill);
std::vector<FillReportRow> GroupedFillRows(int nPage, const CGroupOrderMatchVector& groups);

struct FillSummary {
  long long nBuyQty = 0, nSellQty = 0;
  double dBuyAmount = 0, dSellAmount = 0, dFees = 0;
  long long nTaxes = 0;
  int nBuyFills = 0, nSellFills = 0;
  // Sold less bought less fees and taxes: what the day's fills leave the account.
  double Net() const { return dSellAmount - dBuyAmount - dFees - static_cast<double>(nTaxes); }
};
FillSummary SummarizeFills(const std::vector<ReportFill>& fills);

// ---- Stored column layout ----
// A section "Open,KEY,1,KEY,0,...,M,dir_KEY,/Open;" per report kind (M the sort marker); the
// stored text is the sections one after another.
struct ColumnLayout {
  std::vector<bool> visible;  // by key position
  int nSortKey = -1;          // key position, -1 none
  int nSortDir = 0;           // 1 ascending, -1 descending, 0 none
};
extern const char* const kLayoutSortMarker;
CString BuildLayoutSection(const CString& strOpen, const std::vector<CString>& keys, const ColumnLayout& layout);
// The stored text with the kind's old section cut out and the new one at the end.
CString ReplaceLayoutSection(const CString& strStored, const CString& strSection, const CString& strOpen);
// The kind's section read key by key: every key starts visible; an entry naming a key the
// report does not have, or a key already read, is dropped, as is a flag that is not a number.
ColumnLayout ParseLayoutSection(const CString& strStored, const CString& strOpen, const std::vector<CString>& keys);
