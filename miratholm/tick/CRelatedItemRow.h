// CRelatedItemRow: one row of the related-item tables of the tick windows (the market makers'
// or the dealers' quotes of a symbol): a code with a value and a price, the names the quote
// library's information list of the row's kind gives the code, and the row's texts and colours
// for drawing.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CColorScheme;
class CStockAttr;
class CStockKey;

class CRelatedItemRow {
 public:
  CRelatedItemRow() { Reset(); }
  virtual ~CRelatedItemRow() = default;

  // No price, value 0, every text empty, kind 1.
  void Reset();
  void SetKind(int kind) { m_kind = kind; }
  int GetKind() const { return m_kind; }
  void Set(const CString& code, double value, int price);
  // The names of the code from the information list of the row's kind (rows: the code, then
  // its texts). Kind 5: the name and a short name cut after its fourth double-byte character,
  // the code itself when the list does not name it; other kinds: the name and, with detail, the
  // two further texts. Nothing without a key or a code.
  void FillNames(CStockKey* key, BOOL detail);
  // Up to four cell texts. Kind 5: the name (detail) or the short name, the value and, with
  // attributes, the price. Other kinds: the code, then with detail the two further texts and
  // the value, without it the value. The value is "%.0f", or an emerging-board stock's own
  // format of field 51.
  void FormatCells(CString out[4], BOOL detail, CStockAttr* attr) const;
  // Empty without a price or attributes.
  void GetPriceText(CString& text, CStockAttr* attr) const;
  // Text 27 on 20; a price at the limit up 347 on 31, at the limit down 348 on 33; else 28
  // above and 29 below the reference (field 6), 27 level, without a price or a reference.
  void GetColors(CColorScheme* scheme, CStockKey* key, COLORREF* text, COLORREF* back) const;

  const CString& GetCode() const { return m_code; }
  const CString& GetName() const { return m_name; }
  const CString& GetShortName() const { return m_shortName; }
  const CString& GetInfo(int i) const { return i == 0 ? m_info1 : m_info2; }
  double GetValue() const { return m_value; }
  int GetPrice() const { return m_price; }

 private:
  CString m_code, m_name, m_shortName, m_info1, m_info2;
  double m_value = 0;
  int m_price = 0;
  int m_kind = 1;
};

// Fills the two sides' rows from the key's tick series 9 (a row a quote: code 68, side 71 with
// "0" the bids, price 48, value 69): every row reset to the kind (5 for a dealer-quoted bond,
// else 1), at most max a side, each named with detail. An emerging-board stock's value is its
// lots and odd shares, (69 x base + 229) / base with the base from its base price; a quote
// without a base is left out. The counts are 0 without a key.
void LoadRelatedItemRows(CStockKey* key, CRelatedItemRow* bids, int* bidCount, CRelatedItemRow* asks, int* askCount,
                         int max);

// The text up to and with its n-th double-byte character (lead bytes of the active code page);
// single-byte characters are kept and not counted.
CString CutAfterDoubleByteChars(const CString& text, int n);
