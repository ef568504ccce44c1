// The static values of a symbol (names, trading unit, price scale, the day's reference and
// limits) without a live stock key: read straight from the symbol table and the data source's
// snapshot, for menus and labels that only need what does not move during the day.
#pragma once
#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "platform/mfc/afx.h"

class CStaticKey {
 public:
  explicit CStaticKey(LPCSTR szSymbol = nullptr);

  // The text and value of a static field of szSymbol (NULL: the key's own symbol): texts 1, 2,
  // 81, 136, 184, 208 (value 0), numbers 3, 6, 10, 11, 13, 128. 0x80000000 (and "--") when the
  // symbol has no such value.
  int GetFieldString(LPCSTR szSymbol, int nField, CString& text, int nForm = 0) const;
  // As CStockKey::GetExtAttrField for the key's own symbol.
  int GetExtAttrField(int nAttr, const char* szPart, CString& text) const;

 private:
  HalpSymbolPtr m_sym;
};
