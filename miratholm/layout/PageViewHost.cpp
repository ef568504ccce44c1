// The symbol services every page view host shares: they come from the stock manager and the
// symbol tables, not from the document, so a host answers them the same way wherever it sits.
#include "miratholm/layout/PageViewHost.h"

#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"

namespace {

constexpr int kWarrantAttrTable = 101;
constexpr int kComponentAttrTable = 10;

CString ExtAttr(const CString& symbol, int table) {
  CString text;
  if (symbol.IsEmpty()) return text;
  CStaticKey(symbol).GetExtAttrField(table, "V1", text);
  text.Trim();
  return text;
}

}  // namespace

BOOL IPageViewHost::HasSymbolList(CListID* list) {
  CStockMgr* stocks = CStockMgr::Get();
  if (list == nullptr || stocks == nullptr) return FALSE;
  CListID copy = *list;
  CStockList* rows = nullptr;
  if (!stocks->CreateStockListFor(&copy, &rows, 0) || rows == nullptr) return FALSE;
  rows->Release();
  return TRUE;
}

BOOL IPageViewHost::GetFirstSymbolOfList(CListID* list, CString* symbol) {
  CStockMgr* stocks = CStockMgr::Get();
  if (list == nullptr || symbol == nullptr || stocks == nullptr) return FALSE;
  symbol->Empty();
  // The list is read from a copy: loading it may point the id at another list.
  CListID copy = *list;
  CStockList* rows = nullptr;
  if (!stocks->CreateStockListFor(&copy, &rows, 1) || rows == nullptr) return FALSE;
  if (rows->GetCount() > 0) rows->GetSymbolID(0, *symbol, FALSE);
  rows->Release();
  return !symbol->IsEmpty();
}

CString IPageViewHost::GetBaseSymbol(const CString& symbol) { return ExtAttr(symbol, kWarrantAttrTable); }

CString IPageViewHost::GetComponentList(const CString& symbol) { return ExtAttr(symbol, kComponentAttrTable); }
