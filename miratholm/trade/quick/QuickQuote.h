// The quote of a quick-trade symbol as the ladder shows it.
#pragma once
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include <vector>

#include "platform/mfc/afx.h"

class CStockKey;

// The pool's key of an order symbol ("2330" -> "2330.TW" or "2330.TWO", "TXFA7" -> "FITXA7.TF"),
// held in the trade API's stock pool until DelPoolStockKey(*quoteId); NULL when none is known.
CStockKey* AddQuickQuoteKey(const CString& symbol, CString* quoteId);
// The key's last price, limits and five best levels; FALSE without a key.
BOOL ReadLadderQuote(CStockKey* key, LadderQuote* quote);

// The order symbol of a futures or options quote id ("FITXA7.TF" -> "TXFA7", "FIMTXB7.TF" ->
// "MXFB7", "TXO22000A7.TF" -> "TXO22000A7"); empty for an id the order forms do not trade.
CString FutOptTradeId(const CString& quoteId);
// The futures panel's products while the user has none: the near-month contracts of the index
// futures the quote service names (their keys stay in the pool, so they follow the roll).
std::vector<CString> DefaultQuickFutOptProducts();
