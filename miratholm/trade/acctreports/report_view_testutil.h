// A stock manager for the report views' tests: a symbol table of fixed types and sub-types.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "miratholm/common/global/IStockMgr.h"
#include "platform/mfc/CString.h"

struct ReportTestStocks : IStockMgr {
  // symbol -> (type, sub-type); a symbol not in the table is unknown.
  std::map<std::string, std::pair<int, int>> table;
  ReportTestStocks() { g_pStockMgr = this; }
  ~ReportTestStocks() override { g_pStockMgr = nullptr; }
  int LookUpSymbolGetValue(int field, const CString& symbol, const CString& second, long* out) override {
    int v = 0;
    const int found = LookUpSymbolGetInt(field, symbol, second, &v);
    *out = v;
    return found;
  }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    const auto it = table.find(symbol.GetString());
    if (it == table.end() || (field != 110 && field != 111)) return 0;
    *out = field == 110 ? it->second.first : it->second.second;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};
