/*
 * Describes a symbol and does the price arithmetic of its tick ladder, all from the one record
 * m_sym, which is null until a key is set up. Prices are whole numbers scaled by the symbol's
 * decimals and become text through one shared formatter. QUOTE_NOVALUE stands for a missing value:
 * the ladder and difference methods hand it on, and the text methods turn it into "--". The ladder
 * methods rest on the symbol's tick at a price and on a division that rounds down below zero as
 * well.
 */
#include "clientlibs/goxStock/CStockAttr.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "clientlibs/goxStock/StockFieldID.h"

namespace {

// Floor division, for ladders that go below zero (spreads of futures).
int FloorDiv(int a, int b) {
  int q = a / b;
  // C++ division cuts toward zero: -7 / 5 gives -1 with a remainder, and as the signs differ q
  // becomes -2.
  if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
  return q;
}

// Written by hand, not through printf: a quote row formats several of these at each update.
// Returns the length written (the text is zero-ended).
size_t FormatScaledBuf(char* buf, size_t size, long long v, int decimals, bool sign) {
  // The text is built from the end of the buffer backwards, p marking its first character. 48
  // bytes are more than the 19 digits, the point and the sign that the longest value needs.
  char text[48];
  char* p = text + sizeof(text);
  // Negating in unsigned arithmetic also works for the lowest long long, whose positive does not
  // fit the signed type.
  unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (decimals > 9) decimals = 9;
  if (decimals > 0) {
    // With v = -5 and 2 decimals this writes 5, then 0, then the point; the loop below adds the
    // leading 0 and the sign follows, which gives -0.05.
    for (int i = 0; i < decimals; i++, a /= 10) *--p = static_cast<char>('0' + a % 10);
    *--p = '.';
  }
  // A do loop, so that the whole part has at least one digit even when it is zero.
  do {
    *--p = static_cast<char>('0' + a % 10);
    a /= 10;
  } while (a);
  if (v < 0) *--p = '-';
  else if (sign && v > 0) *--p = '+';
  size_t n = static_cast<size_t>(text + sizeof(text) - p);
  // A text that is too long loses its end, not its front. The size must be at least 1, as size - 1
  // is unsigned.
  if (n >= size) n = size - 1;
  std::memcpy(buf, p, n);
  buf[n] = '\0';
  return n;
}

}  // namespace

void CStockAttr::FormatScaled(CString& out, long long v, int nDecimals, bool bSign) {
  char buf[64];
  out.SetString(buf, static_cast<int>(FormatScaledBuf(buf, sizeof(buf), v, nDecimals, bSign)));
}

// The plain getters answer 0 without a symbol, so the price texts of a key not set up come out
// without decimals.
int CStockAttr::GetSymbolType() const { return m_sym ? m_sym->symbolType : 0; }
int CStockAttr::GetSubType() const { return m_sym ? m_sym->subType : 0; }
int CStockAttr::GetExchID() const { return m_sym ? m_sym->exchId : 0; }
int CStockAttr::GetDecimalPt() const { return m_sym ? m_sym->decimalPt : 0; }

int CStockAttr::GetTickType() const {
  switch (GetSymbolType()) {
    case 1: case 6: case 9: case 12: case 13: case 16: return 1;
    case 2: case 3: case 4: case 11: case 15: return 5;
    default: return 0;
  }
}

int CStockAttr::GetID(CString& out, int) const {
  out.Empty();
  if (!m_sym) return 0;
  out = m_sym->id.c_str();
  return out.GetLength();
}

int CStockAttr::GetID(char* out, int) const {
  if (!out) return 0;
  out[0] = 0;
  if (!m_sym) return 0;
  size_t n = m_sym->id.size() < 19 ? m_sym->id.size() : 19;
  std::memcpy(out, m_sym->id.data(), n);
  out[n] = 0;
  return static_cast<int>(n);
}

BOOL CStockAttr::GetReadID(CString& out, int) const {
  out.Empty();
  if (!m_sym) return FALSE;
  out = (m_sym->readId.empty() ? m_sym->id : m_sym->readId).c_str();
  return TRUE;
}

BOOL CStockAttr::GetSpotID(CString& out, int) const {
  out.Empty();
  if (!m_sym || m_sym->underlyingId.empty()) return FALSE;
  out = m_sym->underlyingId.c_str();
  return TRUE;
}

BOOL CStockAttr::GetName(CString& out) const {
  out.Empty();
  if (!m_sym) return FALSE;
  out = m_sym->name.c_str();
  return TRUE;
}

BOOL CStockAttr::GetSubExchange(CString& out) const {
  out.Empty();
  if (!m_sym) return FALSE;
  out = m_sym->subExchange.c_str();
  return !out.IsEmpty();
}

BOOL CStockAttr::GetCurrency(CString& out) const {
  out.Empty();
  if (!m_sym) return FALSE;
  out = m_sym->currency.c_str();
  return !out.IsEmpty();
}

BOOL CStockAttr::GetStockInfoString(int nField, CString& out) const {
  out.Empty();
  if (!m_sym) return FALSE;
  switch (nField) {
    case SF_SYMBOL: out = m_sym->id.c_str(); break;
    case SF_NAME: case SF_LISTNAME: out = m_sym->name.c_str(); break;
    case SF_LONGNAME: out = m_sym->longName.c_str(); break;
    case SF_CURRENCY: out = m_sym->currency.c_str(); break;
    case SF_UNDERLYING: out = m_sym->underlyingId.c_str(); break;
    default: {
      // A field that is no text goes through GetFieldValue and prints as a whole number; a lot
      // size of 1000 reads "1000".
      int v = GetFieldValue(nField);
      if (v == QUOTE_NOVALUE) return FALSE;
      char buf[16];
      std::snprintf(buf, sizeof(buf), "%d", v);
      out = buf;
    }
  }
  return !out.IsEmpty();
}

int CStockAttr::GetFieldValue(int nField) const {
  if (!m_sym) return QUOTE_NOVALUE;
  switch (nField) {
    case SF_LOTSIZE: return m_sym->lotSize;
    case SF_UNIT: return 1;
    case 110: return m_sym->symbolType;
    case 111: return m_sym->subType;
    case 112: return m_sym->exchId;
    default: return QUOTE_NOVALUE;
  }
}

int CStockAttr::GetHeaderSize() const { return m_sym ? static_cast<int>(sizeof(HalpQuoteAttr)) : -1; }

BOOL CStockAttr::GetQuoteAttrAndLength(HalpQuoteAttr* pHeader, int* pLength) const {
  if (!m_sym) return FALSE;
  // Either pointer may be null, so a caller can ask for the length alone. The header is zeroed
  // first, as just two of its members are set here.
  if (pHeader) {
    std::memset(pHeader, 0, sizeof(*pHeader));
    pHeader->nDataLength = static_cast<int32_t>(sizeof(QuoteSnapshot));
    pHeader->nIndex = m_sym->index;
  }
  if (pLength) *pLength = static_cast<int>(sizeof(QuoteSnapshot));
  return TRUE;
}

namespace {
// The per-unit quantities of an emerging-board stock: book volumes, their sums and the day's
// figures in lots, where a share is a thousandth of a lot.
bool IsEmergingQuantityField(int f) {
  return (f >= 22 && f <= 26) || (f >= 32 && f <= 36) || f == 72 || f == 74 || f == 101 || f == 102 || f == 106 ||
         f == 107 || f == 163;
}
}  // namespace

CString CStockAttr::GetEMGStockFormat(int nField, double dValue) const {
  if (!m_sym || m_sym->symbolType != 12) return CString();
  if (IsEmergingQuantityField(nField)) {
    // Only the first three decimals count; a value that is a whole number of thousandths but
    // lies just below it in binary (1.001 x 1000 is 1000.99999...) counts as that number.
    const double x = dValue * 1000.0, nearest = std::round(x);
    // 1.5 becomes 1500, which leaves 500 by 1000 and takes three decimals; 2 becomes 2000, leaves
    // 0 and takes none. The tolerance grows with x, so large quantities still snap to a whole
    // thousandth, and whatever lies farther off is cut.
    const double thousandths = std::fabs(x - nearest) <= 1e-9 * std::fmax(1.0, std::fabs(x)) ? nearest : std::trunc(x);
    return CString(std::fmod(thousandths, 1000.0) != 0 ? "%.3f" : "%.0f");
  }
  switch (nField) {
    case SF_REFERENCE: case SF_OPEN: case SF_HIGH: case SF_LOW: case SF_PRICE: case SF_BID: case SF_ASK:
    case SF_AVGPRICE: case SF_CHANGE: {
      char fmt[8];
      // The format is itself built by printf: 2 decimals give "%.2f".
      std::snprintf(fmt, sizeof(fmt), "%%.%df", m_sym->decimalPt);
      return CString(fmt);
    }
    default:
      return CString();
  }
}

CString CStockAttr::GetEMGStockTitleUnit() const {
  CString unit;
  if (!m_sym || m_sym->symbolType != 12) return unit;
  constexpr UINT kUnitLots = 41059, kUnitShares = 41170;
  unit.LoadString(GetFieldValue(13) > 1 ? kUnitLots : kUnitShares);
  return unit;
}

int CStockAttr::FindSpread(int nPrice, int* pDecimals) const {
  // Set before the symbol is checked, so the caller's variable is filled without a symbol too,
  // with 0; the tick is then 1, a usable divisor.
  if (pDecimals) *pDecimals = GetDecimalPt();
  if (!m_sym) return 1;
  return m_sym->TickAt(nPrice);
}

int CStockAttr::FindUpperPrice(int nPrice) const {
  if (nPrice == QUOTE_NOVALUE || !m_sym) return nPrice;
  int t = m_sym->TickAt(nPrice);
  // Strictly above the price: with a tick of 5, both 100 and 102 give (20 + 1) * 5 = 105.
  return (FloorDiv(nPrice, t) + 1) * t;
}

int CStockAttr::FindLowerPrice(int nPrice) const {
  if (nPrice == QUOTE_NOVALUE || !m_sym) return nPrice;
  int t = m_sym->TickBelow(nPrice);
  // Taking 1 off first makes the result strictly lower: with a tick of 5, 100 gives 99 / 5 = 19,
  // so 95, and 102 gives 100.
  return FloorDiv(nPrice - 1, t) * t;
}

int CStockAttr::CheckUpperPrice(int nValue) const {
  if (nValue == QUOTE_NOVALUE || !m_sym) return nValue;
  int t = m_sym->TickAt(nValue);
  return FloorDiv(nValue, t) * t == nValue ? nValue : (FloorDiv(nValue, t) + 1) * t;
}

int CStockAttr::CheckLowerPrice(int nValue) const {
  if (nValue == QUOTE_NOVALUE || !m_sym) return nValue;
  int t = m_sym->TickAt(nValue);
  if (FloorDiv(nValue, t) * t == nValue) return nValue;
  // The value is not on the ladder at this point, so it is rounded down, and with the tick that
  // holds below it rather than the one used for the test above.
  t = m_sym->TickBelow(nValue);
  return FloorDiv(nValue, t) * t;
}

int CStockAttr::FindUpperPrice2(int nValue) const {
  if (nValue == QUOTE_NOVALUE || !m_sym || nValue >= 0) return FindUpperPrice1(nValue);
  // At or above -102 with a tick of 5 means the mirror of at or below 102: that is 100, so -100.
  // The marker was sorted out above, since negating 0x80000000 would overflow.
  const int v = CheckLowerPrice(-nValue);
  return v == QUOTE_NOVALUE ? v : -v;
}

int CStockAttr::FindLowerPrice2(int nValue) const {
  if (nValue == QUOTE_NOVALUE || !m_sym || nValue >= 0) return FindLowerPrice1(nValue);
  // The mirror of the case above: at or below -102 with a tick of 5 is the negated 105.
  const int v = CheckUpperPrice(-nValue);
  return v == QUOTE_NOVALUE ? v : -v;
}

BOOL CStockAttr::GetPriceString(int nPrice, CString& out, int) const {
  if (nPrice == QUOTE_NOVALUE) {
    out = "--";
    return FALSE;
  }
  char buf[64];
  FormatScaledBuf(buf, sizeof(buf), nPrice, GetDecimalPt(), false);
  out = buf;
  return TRUE;
}

BOOL CStockAttr::GetPriceChangeString(int nChange, CString& out) const {
  if (nChange == QUOTE_NOVALUE) {
    out = "--";
    return FALSE;
  }
  char buf[64];
  FormatScaledBuf(buf, sizeof(buf), nChange, GetDecimalPt(), true);
  out = buf;
  return TRUE;
}

BOOL CStockAttr::GetPriceChangeRatioString(int nRatio, CString& out) const {
  if (nRatio == QUOTE_NOVALUE) {
    out = "--";
    return FALSE;
  }
  char buf[64];
  // The ratio is in hundredths of a percent, hence two decimals: 123 reads "+1.23%".
  FormatScaledBuf(buf, sizeof(buf), nRatio, 2, true);
  out = buf;
  out += "%";
  return TRUE;
}

int CStockAttr::CalcPriceDiff(int a, int b) const {
  if (a == QUOTE_NOVALUE || b == QUOTE_NOVALUE) return QUOTE_NOVALUE;
  return a - b;
}

int CStockAttr::CalcPriceRatio(int a, int b) const {
  if (a == QUOTE_NOVALUE || b == QUOTE_NOVALUE || b == 0) return QUOTE_NOVALUE;
  // Rounded half away from zero, as the change percent shows it.
  return static_cast<int>(std::llround((static_cast<double>(a) - b) * 10000.0 / b));
}

void CStockAttr::GetFieldString(int nField, long nValue, CString& out) {
  if (nValue == QUOTE_NOVALUE) {
    out = "--";
    return;
  }
  if (nField >= 117 && nField <= 120) out.Format("%.2f", static_cast<double>(nValue) / 100.0);
  else out.Format("%ld", nValue);
}

long CStockAttr::CalcVolumeAverage(long nCount, long nVolume) {
  // The cast through int makes the marker negative. Cast straight to a 64-bit long it would be
  // +2147483648 and match no missing value.
  constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));
  if (nCount == kNone || nVolume == kNone || nCount == 0) return kNone;
  // 2500 lots in 400 orders give 625, read as 6.25.
  return static_cast<long>(std::llround(static_cast<double>(nVolume) * 100.0 / static_cast<double>(nCount)));
}
