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
// futures the quote service names (their keys stay in the pool, so they follow the roll), then
// the index option of the near month nearest the money.
std::vector<CString> DefaultQuickFutOptProducts();
// The strike the default option is looked for at: the index's price text (a whole number, in
// hundredths of a point) down to whole hundreds of points, as decimal text; "0" for a text that
// does not begin with a number.
CString QuickOptionStrikeText(const CString& priceText);
// The default option among a month's contract ids: the first that holds the strike text after its
// first character, else the last one; empty when there are none.
CString PickQuickOption(const std::vector<CString>& ids, const CString& strike);
