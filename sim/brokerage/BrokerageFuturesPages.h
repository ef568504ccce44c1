// The futures and options pages of the double, answered from its futures books: orders, changes,
// several orders or cancels at once, today's and past orders with their events, today's and past
// fills, positions and the closed ones, equity, the account snapshot, conditional orders, and
// withdrawals to the bank with their lists, as Big5 XML with the attributes the client's field maps read.
//
// The meaning of request values the client only passes through is the double's own:
// - efOrder: p1 product type, p2 contract, p3 side, p4 price type, p5 price, p6 quantity,
//   p7 offset, p8 condition, p9 second contract, p10 second side, p12 CID;
// - efMultiOrder: per row value 0 the account and values 2 to 11 as p1 to p10 of efOrder;
// - efModifyOrder: value 0 the change ("0" cancel, "1" reduce by value 9, "2" the new price of
//   value 12 with the price type of value 11), value 2 the order id, value 3 the order number;
// - efMultiCancelOrder: per row value 0 the account, 2 the order id, 3 the order number;
// - efWithdrawApply: p0 the currency (TWD), p1 the amount; efWithdrawCancel: p0 the number of a
//   waiting application (the values after it name what is cancelled and are not checked);
//   efQueryWithdraw lists today's
//   withdrawals, efQueryHisWithdraw all of them; efQueryHisOrder and efHisMatch list every day's
//   orders and fills (efHisMatch with a Global element of the fills' count and amount); efQueryAll
//   lists only the order numbered p0 when p0 is given; efQueryOrder answers the order numbered p4
//   (of id p3 when given) with its code and message;
// - efIOrderSet: p2 product type, p3 contract, p4 side, p5 price type, p6 price, p7 quantity,
//   p8 offset, p9 condition; the execute and cancel pages (eIExecute, eIOrderCancel,
//   eIOrderMultiCancel) act on the futures books when their market letter is "F" and pass every
//   other request to the stock pages (so the futures pages are added after them);
// - efEquity answers its figures as the text of /Result: "Currency=TWD;Cash=..;Realized=..;
//   Fees=..;Taxes=..;OpenGain=..;Equity=..;Margin=..;Available=..".
// A request names its accounts in u0; a row of a multi-row request may only act for one of them.
#pragma once

#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokeragePages.h"

namespace sim {

// Registers the futures pages; the ledger must outlive the pages.
void AddFuturesPages(BrokeragePages& pages, BrokerageFuturesLedger& ledger);
// The answer row of an order, as the order pages write it (the cross-market pages too).
std::string FuturesOrderRow(BrokerageFuturesLedger& ledger, long long oid);

}  // namespace sim
