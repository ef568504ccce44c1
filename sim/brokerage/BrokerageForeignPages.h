// The foreign-market pages of the double, answered from its foreign books: orders, changes,
// several orders or cancels at once, the order list, fills, holdings, the settlement bank's
// balance (first a cookie, then the balances for the follow-up that brings it back), bank
// accounts, withdrawals and their cancel, and the amount to pay; the past orders and fills and
// the transactions list every day's.
//
// The meaning of request values the client only passes through is the double's own:
// - eHKOrder: p0 trade type, p1 stock, p2 order type, p3 side, p4 shares, p5 price, p6 price
//   type, p7 CID; eHKMultiOrder per row: value 0 the account, then values 1 to 7 as p0 to p6;
// - eHKModifyOrder: p0 the change ("0" cancel, "1" reduce by p8, "2" the new price p9), p2 the
//   order id, p3 the order number; eHKMultiCancelOrder per row: value 0 the account, 2 the order
//   id, 3 the order number;
// - eHKWithdraw: p0 the currency (HKD), p1 the amount; eHKWithdrawCancel: p0 the withdrawal id;
// - eHKBankBalance2: p1 the cookie of the first page's answer (each cookie answers once).
// - eHKBankBalance with p0 an exchange and p1 a currency: that exchange's balances at once.
// - eHKGains: p0 the market's trade type ("" all), p1 and p2 the first and last trade date.
// - eHKQueryAll and eHKMatch: p0 the trade date of the day's list (yyyymmdd; LedgerAskedDay).
// A refused single order or change answers /Result/Error; a refused row of a multi-row page
// answers ErrCode and ErrMsg in its row.
#pragma once

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokeragePages.h"

namespace sim {

// Registers the foreign pages; the ledger must outlive the pages.
void AddForeignPages(BrokeragePages& pages, BrokerageForeignLedger& ledger);
// The answer row of a placed order, as the order pages write it (the cross-market pages too).
std::string ForeignOrderRow(BrokerageForeignLedger& ledger, long long oid);

}  // namespace sim
