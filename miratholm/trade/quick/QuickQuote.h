// The quote of a quick-trade symbol as the ladder shows it.
#pragma once
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "platform/mfc/afx.h"

class CStockKey;

// The pool's key of an order symbol ("2330" -> "2330.TW" or "2330.TWO", "TXFA7" -> "FITXA7.TF"),
// held in the trade API's stock pool until DelPoolStockKey(*quoteId); NULL when none is known.
CStockKey* AddQuickQuoteKey(const CString& symbol, CString* quoteId);
// The key's last price, limits and five best levels; FALSE without a key.
BOOL ReadLadderQuote(CStockKey* key, LadderQuote* quote);
