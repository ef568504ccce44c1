// IStockMgr: the interface of the process-wide stock manager, through which every window reaches
// the market-data catalogue (symbol look-ups in the symbol table of goxSymbol, the symbol-list
// manager). The stock manager is reached through g_pStockMgr, which is NULL until start-up has
// created it; every caller tests for that.
//
// This declares the operations the common helpers call; the stock manager (CStockMgr) adds the
// rest of its interface (notify windows, lists, titles, news) when it is built.
#pragma once

#include "platform/mfc/afx.h"

class CGoxSymbolListMgr;
class CListID;
class CSymbolTableMgr;

class IStockMgr {
 public:
  virtual ~IStockMgr() = default;
  // A number or text of a symbol-table field of a symbol (field 1 the id, 2 the name, 110 the
  // symbol type, 112 the exchange); second is a market (exchange code) the symbol must belong to,
  // or empty. Non-zero when the symbol and the field are known.
  virtual int LookUpSymbolGetValue(int field, const CString& symbol, const CString& second, long* out) = 0;
  virtual int LookUpSymbolGetString(int field, const CString& symbol, const CString& second, CString& out) = 0;
  virtual int LookUpSymbolGetInt(int field, const CString& symbol, const CString& second, int* out) = 0;
  // The display form of a symbol id (the default market's suffix left off); returns out.
  virtual CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) = 0;
  // The symbol-list manager (NULL while the symbol lists are not loaded) and the symbol-table
  // manager it holds (may be NULL).
  virtual CGoxSymbolListMgr* GetSymbolListMgr() = 0;
  virtual CSymbolTableMgr* GetSymbolTableMgr() = 0;
  // Makes the id name a list the manager can load (with the list manager given); FALSE when it
  // cannot. A manager without symbol lists resolves nothing.
  virtual BOOL ResolveListID(CGoxSymbolListMgr* pListMgr, CListID* pID, int save) { return FALSE; }
  // Stores the symbols a user-list id carries as that list of the list manager; FALSE otherwise.
  virtual BOOL SaveSymbolList(CListID* pID) { return FALSE; }
};

// The process-wide stock manager; NULL before it exists and after it is gone.
extern IStockMgr* g_pStockMgr;
