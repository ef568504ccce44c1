// The stock-account pages of the double, answered from its ledger: orders and their changes,
// conditional orders, order and match lists, snapshots, positions, gains, account, certificate
// and bank pages, transactions, settlement and underwriting. Each answer carries the attributes
// the client's field maps read, as Big5 XML.
//
// The meaning of request values the client only passes through is the double's own:
// - the history pages read p0 and p1 as the first and last trade date (yyyymmdd, both optional);
// - a change of an order (eModifyOrder) is value 0: "0" cancel, "1" reduce by value 12, "2" a new
//   price (values 13 to 15);
// - eQueryAll2 lists only working orders when p0 is "1", and only the order numbered p1 when
//   p1 is given; a p3 of "<n>,<order number>-<yyyymmdd>" names one order of that day, answered
//   whatever its state; p5 names the trade date of the list (yyyymmdd; LedgerAskedDay);
// - eMatch2 lists the fills of the trade date p0 (likewise);
// - eIavg checks the symbol of p0; eOrderUnderwriting orders p1 lots of the issue p0;
//   eCancelUnderwriting cancels the underwriting order p0.
// A request names its accounts in u0 ("A,B" for several); a row of a multi-row request may only
// act for an account of u0.
#pragma once

#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokeragePages.h"

namespace sim {

// Registers the ledger's pages; the ledger must outlive the pages.
void AddLedgerPages(BrokeragePages& pages, BrokerageLedger& ledger);

// The answer's text (UTF-8) as the Big5 bytes the client reads.
std::string ToBig5(const std::string& utf8);
// A Big5 text of a request as UTF-8, for the books.
std::string FromBig5(const std::string& big5);

}  // namespace sim
