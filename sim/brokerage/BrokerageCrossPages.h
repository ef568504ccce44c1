// The cross-market pages of the double: several orders (eXMultiOrder) or cancels
// (eXMultiCancelOrder) for stocks, futures and Hong Kong stocks in one request, whose p0 is the
// order blocks' XML (<Result><Data id='..' mk='S|F|HK'><Row aid='..' p0='..' .../>...</Data>
// </Result>). Each block goes to the books of its market and is answered as a Data element with
// the same id and mk, one Row per request row (ErrCode and ErrMsg for a refused one).
//
// The row values (aid is value 0, p(k) value k + 1) are the double's own beyond what the client
// converts:
// - orders: S 2 trade type, 3 order type, 4 side, 5 stock, 6 quantity, 7 price type, 8 price,
//   10 CID, 11 promoting broker, 12 pay type, 13 condition; F as efMultiOrder's values 2 to 11,
//   13 CID; HK 1 trade type, 2 stock, 3 order type, 4 side, 5 shares, 6 price, 7 price type;
// - cancels: S 5 order id, 6 order number; F 3 order id, 4 order number; HK 5 order id,
//   6 order number.
// A row may only act for an account of u0.
#pragma once

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokeragePages.h"

namespace sim {

void AddCrossMarketPages(BrokeragePages& pages, BrokerageLedger& stocks, BrokerageFuturesLedger& futures,
                         BrokerageForeignLedger& foreign);

}  // namespace sim
