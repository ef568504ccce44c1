// One symbol of the quote library's table: the data source's static facts with every text
// already in the active code page. Immutable once built and shared by whoever holds it (stock
// keys keep theirs across a table reload), so readers on any thread need no lock.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"

struct HalpSymbol {
  int index = -1;  // the data source's symbol index
  std::string id;  // "2330.TW"
  std::string readId;
  std::string name;      // active code page
  std::string longName;  // active code page
  int exchId = 0;
  int symbolType = 0;
  int subType = 0;
  int decimalPt = 0;
  int32_t lotSize = 1;
  double multiplier = 1;
  std::string currency;
  std::string subExchange;
  std::string industry;
  std::string underlyingId;
  std::string relatedId;
  std::string weekCode;
  int32_t strike = QUOTE_NOVALUE;
  int32_t expiry = 0;
  int32_t tradeTime[4] = {0, 0, 0, 0};
  int32_t oddTradeTime[2] = {0, 0};
  int32_t preTradeTime[2] = {0, 0};
  std::map<int, std::string> extAttrs;  // the source's extended attributes, by number
  // The tick-size ladder, copied from the source's table (empty: a tick of 1).
  std::vector<QuoteSpreadStep> spreads;
  // The rule of that ladder as HalpGetSpreadRule numbers them (table index + 1); 0 none.
  int spreadRule = 0;

  // 10^decimalPt.
  int PriceBase() const {
    int b = 1;
    for (int i = 0; i < decimalPt && i < 9; i++) b *= 10;
    return b;
  }
  // The tick at a price: the step of the ladder the price lies in (prices at a step's bound
  // belong to the next step up, as the exchanges count them).
  int32_t TickAt(int32_t price) const {
    for (const QuoteSpreadStep& s : spreads)
      if (price < s.below) return s.tick > 0 ? s.tick : 1;
    return 1;
  }
  // The tick below a price: the step a price just under it lies in.
  int32_t TickBelow(int32_t price) const { return TickAt(price - 1); }

  void FillSymbolInfo(SymbolInfo& out) const;
  void FillBaseAttr(HalpBaseAttr& out) const;
};

using HalpSymbolPtr = std::shared_ptr<const HalpSymbol>;

// The name of the symbol group that gathers the source's groups of one type (1 industries,
// 2 themes, 3 option chains, 4 index members, 5 baskets), in the active code page: the group part of a
// group list's id ("<group>,<sub-group>").
std::string HalpGroupName(int sourceType);

// Builds the library's symbol from the source's record (texts turned into the active code page).
HalpSymbolPtr HalpMakeSymbol(const QuoteSymbolInfo& info, const std::vector<QuoteSpreadTable>& tables);
