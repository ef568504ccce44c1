// The symbol table as the program looks symbols up: by id (or read id, without regard to case),
// by name or code, by exchange; numbers and texts of symbol-table fields; which exchanges the
// user may see. It reads the quote library's table, so it follows every table change.
#pragma once
#include <set>
#include <string>

#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "platform/mfc/afx.h"

// Symbol-table fields beside the quote fields of the symbol record (1 id, 2 name, 81 long
// name, 13 lot size, 128 unit multiplier: 1).
enum : int {
  STF_EXCHTEXT = 109,  // text: the symbol's board within its exchange ("T" listed, "O" OTC) or
                       // its share class ("A", "B"); empty when it has neither
  STF_SYMBOLTYPE = 110,
  STF_SUBTYPE = 111,
  STF_EXCHANGE = 112,  // number: the exchange id; text: its two-letter code
  // number: the market the symbol belongs to: 1 Taiwan (both stock exchanges, the emerging
  // board, the futures exchange), 7 Hong Kong, 8 Shanghai, 9 Shenzhen (the mainland indices by
  // their id's suffix); unknown for any other exchange.
  STF_MARKET = 113,
  // Texts of a symbol's industry classification, as the market publishes them (the symbol's
  // extended attributes of the same numbers): 191 its sector, 190 its industry within it.
  STF_INDUSTRY = 190,
  STF_SECTOR = 191,
};

class CSymbolTableMgr {
 public:
  CSymbolTableMgr();

  // A field of a symbol; szSecond (may be empty) is an exchange code the symbol must belong
  // to. Non-zero when the symbol and the field are known.
  int LookUpSymbolGetValue(int nField, LPCSTR szSymbol, LPCSTR szSecond, long* pOut) const;
  int LookUpSymbolGetInt(int nField, LPCSTR szSymbol, LPCSTR szSecond, int* pOut) const;
  int LookUpSymbolGetString(int nField, LPCSTR szSymbol, LPCSTR szSecond, CString& out) const;
  // The id of a symbol given by its name (exact) or its code (the id before its "."; the
  // default exchange wins a tie). Non-zero when found.
  int LookUpNameGetSymbolID(LPCSTR szName, CString* pOut) const;
  // A code without market gets the default market's suffix when that makes a known id.
  CString HandleDefaultExchangeSymbol(LPCSTR szSymbol) const;
  // The market suffix of an exchange's ids ("TW" when it has none).
  CString FindExchID(int nExchID) const;
  // Splits "2330.TW" into code and market; FALSE when the text has no ".".
  BOOL GetSymbolAndExchID(LPCSTR szText, CString& code, CString& market) const;
  CString GetDefaultExchange() const { return m_defaultMarket; }

  // Exchange rights: every exchange of the table until a list is given (two-letter codes or
  // decimal ids, comma-separated).
  void InitAuthorizedExch(LPCSTR szList = nullptr);
  BOOL IsAuthorizedExch(LPCSTR szCode) const;
  // The user may see one of the exchanges of the United States, Japan or Korea ("US", "JP",
  // "KR"): the configuration's per-user branches are meant for such users.
  BOOL IsSupportUJKExch() const;

  // The table is the quote library's own: a rebuild only makes the look-ups read it again.
  BOOL RebuildSymbolTable(LPCSTR szText, int nExchID);
  BOOL AddSymbols(int nExchID, const char* szSymbols, int nCount);
  BOOL UpdateSymbols(int nExchID, const char* szSymbols, int nCount);
  BOOL RemoveSymbols(int nExchID, const char* szSymbols, int nCount);

 private:
  HalpSymbolPtr Resolve(LPCSTR szSymbol, LPCSTR szSecond) const;
  CString ExchCode(int exchId) const;

  CString m_defaultMarket = "TW";
  bool m_allExch = true;
  std::set<std::string> m_authorized;  // upper-case codes
};
