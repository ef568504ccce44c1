/*
 * Finds the quote key behind a quick-trade symbol, reads it into the ladder's data, and chooses
 * the products the futures panel starts with. AddQuickQuoteKey goes from order symbol to pool key
 * and FutOptTradeId goes back from quote id to order symbol. DefaultQuickFutOptProducts uses that
 * way back for futures and options alike, so an id the order checks refuse never becomes a
 * default.
 */
#include "miratholm/trade/quick/QuickQuote.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTrade/CQuickBarBase4.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/quick/CQuickTradeBook.h"

CStockKey* AddQuickQuoteKey(const CString& symbol, CString* quoteId) {
  CStockMgr2* stocks = StockMgr();
  if (!stocks || symbol.IsEmpty()) return nullptr;
  // A nonzero deal kind marks a futures or options symbol, which has one quote id; a stock symbol
  // may belong to either of two suffixes.
  if (CQuickTradeBook::DealKindOf(symbol) != 0) {
    const CString id = FutOptQuoteId(symbol);
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key) *quoteId = id;
    return key;
  }
  // The order matters: ".TWO" is tried only after the pool gives no key for ".TW". quoteId is
  // written only on success, so it names the key that was really added.
  for (const CString& id : {symbol + ".TW", symbol + ".TWO"})
    if (CStockKey* key = stocks->AddPoolStockKey(id, 0)) {
      *quoteId = id;
      return key;
    }
  return nullptr;
}

BOOL ReadLadderQuote(CStockKey* key, LadderQuote* quote) {
  if (!key || !quote) return FALSE;
  // Brings the key up to date before the field reads below.
  key->UpdateQuote();
  CString text;
  auto price = [&](int field) {
    const double v = key->GetDoubleFieldString(field, text);
    // Zero, negative and huge values all become 0, so 0 in a LadderQuote means no price.
    return v > 0 && v < 1e9 ? v : 0.0;
  };
  auto volume = [&](int field) {
    const long v = key->GetField(field);
    return v > 0 && v < 2147483647 ? v : 0L;
  };
  *quote = LadderQuote{};
  quote->last = price(SF_PRICE);
  quote->reference = price(SF_REFERENCE);
  quote->up = price(SF_UPLIMIT);
  quote->down = price(SF_DOWNLIMIT);
  // Level i is read as the first level's field plus i, so the five field ids of a side must stay
  // consecutive.
  for (int i = 0; i < 5; ++i) {
    quote->bid[i] = price(SF_BID1 + i);
    quote->ask[i] = price(SF_ASK1 + i);
    quote->bidVol[i] = volume(SF_BIDVOL1 + i);
    quote->askVol[i] = volume(SF_ASKVOL1 + i);
  }
  text.Empty();
  key->GetFieldString(SF_SIDE, text, 0);
  if (text == "1" || text == "2") quote->lastSide = text[0];
  text.Empty();
  if (key->GetFieldString(SF_TIME, text, 0) != QUOTE_NOVALUE) quote->timeText = text;
  quote->ladder = ReadStockLadder(key);
  return TRUE;
}

CString FutOptTradeId(const CString& quoteId) {
  CString id = quoteId;
  id.MakeUpper();
  if (id.Right(3) != ".TF") return CString();
  const CString trade = QTBarCtxHelper::OrderSymbolOf(id);
  // Only what the order checks know as a contract.
  return FutOptQuoteId(trade).IsEmpty() ? CString() : trade;
}

std::vector<CString> DefaultQuickFutOptProducts() {
  std::vector<CString> out;
  CStockMgr2* stocks = StockMgr();
  if (!stocks) return out;
  for (const char* id : {"FITX*1.TF", "FITE*1.TF", "FITF*1.TF", "FIMTX*1.TF", "FITV*1.TF"}) {
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    CString read;
    // The pool is asked for a "*1" id, while the order symbol is made from the id the key reports
    // back.
    if (!key || !key->GetReadID(read)) continue;
    const CString trade = FutOptTradeId(read);
    if (!trade.IsEmpty() && std::find(out.begin(), out.end(), trade) == out.end()) out.push_back(trade);
  }
  // The index options: the near month's calls and puts under the index group, at the strike of
  // the index's price now.
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (!lists) return out;
  auto findGroup = [&](int parent, const char* id) {
    const int n = lists->GetGroupCount(1, parent);
    int found = -1;
    for (int i = 0; i < n; ++i) {
      HalpGroupInfo info{};
      if (!lists->GetGroupInfo(1, parent, i, &info)) continue;
      int handle = 0;
      const CString path = parent ? CString("G01010,") + info.szID : CString(info.szID);
      if (lists->GetGroupHandle(1, path, &handle, 0) && std::strcmp(info.szID, id) == 0) return handle;
      // A top-level search needs the exact id or gives -1; below a parent, the last group with a
      // handle serves when the name is not found.
      if (parent) found = handle;  // a month group of another name: the last one seen
    }
    return found;
  };
  const int index = findGroup(0, "G01010");
  const int month = index > 0 ? findGroup(index, "G11010110") : -1;
  if (month <= 0) return out;
  CString price = "0";
  if (CStockKey* key = stocks->AddPoolStockKey("TXO00.TF", 0)) {
    key->GetFieldString(48, price, 0);
    // The index key was needed for one price only and is released here, unlike the futures keys
    // above.
    stocks->DelPoolStockKey("TXO00.TF");
  }
  std::vector<CString> ids;
  for (int j = 0, n = lists->GetGroupSymbolCount(month); j < n; ++j) {
    SymbolInfo info{};
    if (lists->GetGroupSymbolInfo(month, j, &info)) ids.emplace_back(info.szSymbol);
  }
  const CString option = FutOptTradeId(PickQuickOption(ids, QuickOptionStrikeText(price)));
  if (!option.IsEmpty() && std::find(out.begin(), out.end(), option) == out.end()) out.push_back(option);
  return out;
}

CString QuickOptionStrikeText(const CString& priceText) {
  const long value = std::strtol(priceText.GetString(), nullptr, 10);
  CString s;
  s.Format("%ld", value / 100 * 100);
  return s;
}

CString PickQuickOption(const std::vector<CString>& ids, const CString& strike) {
  for (const CString& id : ids)
    if (id.Find(strike, 1) > 0) return id;
  return ids.empty() ? CString() : ids.back();
}
