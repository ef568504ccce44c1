// The dealers' (or market makers') quotes of a symbol as its tick series 9 lists them: each
// quote's dealer code (field 68), volume (69), price (48) and side (71: "0" the bids), split into
// the bid and the ask list (20 quotes each at most), each quote named from the quote library's
// information table of its kind (5 the dealers of a dealer-quoted bond, 1 the market makers).
#pragma once
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CColorScheme;
class CStockAttr;
class CStockKey;

class CDealerQuoteEntry {
 public:
  void Reset();
  void SetInfoKind(int kind) { m_infoKind = kind; }
  int GetInfoKind() const { return m_infoKind; }
  void Set(const CString& code, double volume, int price);
  // The display names of the code from the information table of the entry's kind: kind 5 has
  // one name and its short form (cut after its fourth wide character); other kinds the name and,
  // with more, its second and third texts. Without a record a kind-5 entry is named by its code.
  // Nothing without a key or a code.
  void LoadNames(CStockKey* key, BOOL more = FALSE);
  double GetVolume() const { return m_volume; }
  int GetPrice() const { return m_price; }
  const CString& GetCode() const { return m_code; }
  // The two names, the volume ("%.0f") and the code.
  void GetTexts(CString out[4]) const;
  CString GetPriceText(CStockAttr* attr) const;
  // The price's colours: 27 on 20; at the limits 347 on 31 and 348 on 33; else 28 above and 29
  // below the reference (field 6), 27 equal, missing or without a positive reference.
  void GetColors(CColorScheme* scheme, CStockKey* key, COLORREF* text, COLORREF* back) const;

 private:
  CString m_code;
  CString m_names[4];
  double m_volume = 0;
  int m_price = static_cast<int>(0x80000000u);
  int m_infoKind = 1;
};

// The text up to and with its n-th double-byte character (a lead byte of the program's code
// page and its trail byte); single-byte characters are kept and not counted. The whole text when it has no more than n wide characters.
CString CutAfterWideChars(const CString& text, int n);

constexpr int kMaxDealerQuotes = 20;

// Reads both lists from the key's series 9 (bids, then asks); the info kind is 5 for a
// dealer-quoted bond (type 27), else 1.
void LoadDealerQuotes(CStockKey* key, std::vector<CDealerQuoteEntry>* bids, std::vector<CDealerQuoteEntry>* asks);
