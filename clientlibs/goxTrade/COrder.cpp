#include "clientlibs/goxTrade/COrder.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/HKOrderPrice.h"
#include "platform/win32/resstrings.h"

int COrder::GetVolUnit() const { return COrderUtil::GetVolUnit(DealType, TT, ProdID); }

int COrder::GetVolUnitType() const { return DealType == 0 && (TT == 1 || TT == 11) ? 1 : 0; }

BOOL COrder::IsValidSymbol() const {
  if (!COrderUtil::IsValidSymbol(ProdID)) return FALSE;
  const bool twoLegs = DealType == 3 || DealType == 6;
  return !twoLegs || COrderUtil::IsValidSymbol(ProdID2) ? TRUE : FALSE;
}

int COrder::GetMaxVol(const CStockKey*) const {
  switch (DealType) {
    case 0: return TT == 1 || TT == 11 ? 999 : 499;
    case 1: case 6: return 100;
    case 2: case 3: return 200;
    case 4: return 9999;
    case 5: return 499000;
    default: return 499;
  }
}

BOOL CalcPricePT4HK(const CStockKey* pKey, double* pPrice, BOOL bBuy) {
  if (pPrice == nullptr) return FALSE;
  *pPrice = 0;
  if (pKey == nullptr) return FALSE;
  CString text;
  for (int field : {bBuy ? SF_ASK : SF_BID, SF_PRICE, SF_REFERENCE}) {
    const double v = pKey->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e9) {
      *pPrice = v;
      return TRUE;
    }
  }
  return FALSE;
}

namespace {

CString ResText(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

}  // namespace

CString COrder::FormatOTString(int nCreditType, BOOL bWithSide, BOOL bSecondLeg) const {
  // Cash 37153; mode 2's kinds 37154 to 37157; the other modes' margin 37158 and short 37159.
  UINT id = 0;
  if (OT == 0) id = 37153;
  else if (nCreditType == 2 && OT >= 1 && OT <= 4) id = 37153 + static_cast<UINT>(OT);
  else if (nCreditType == 2 && (OT == 5 || OT == 6)) id = OT == 5 ? 37154 : 37155;
  else if (nCreditType != 2 && OT >= 1 && OT <= 6) id = OT % 2 == 1 ? 37158 : 37159;
  CString text = id != 0 ? ResText(id) : CString();
  if (bWithSide) {
    const int side = bSecondLeg ? SecondBS() : BS;
    text += ResText(side == 'B' ? 37143 : side == 'S' ? 37144 : 37142);
  }
  return text;
}

CString COrder::FormatSymbolString(int mode) const {
  CString first = COrderUtil::FormatSymbolString(ProdID, ProdName, mode);
  if (ProdID2.IsEmpty()) return first;
  return first + "/" + COrderUtil::FormatSymbolString(ProdID2, ProdName2, mode);
}

int COrder::MergeOptFutID(CString* out, char* flagOut, int dealType, const CString& prodId, int side1,
                          const CString& prodId2, int side2) {
  if (!out || prodId.IsEmpty()) return 105;
  *out = prodId;
  if (!prodId2.IsEmpty()) {
    *out += '/';
    *out += prodId2;
  }
  if (flagOut) *flagOut = static_cast<char>(side1);
  return 0;
}

int COrderUtil::GetVolUnit(int dealType, int tradeType, const CString& prodId) {
  CDealMgr* mgr = DealMgr();
  if (!mgr) return 1;
  int unit = mgr->GetVolUnit(dealType, tradeType);
  return unit != 0 ? unit : 1;
}

namespace {

// sign, integer digits and fraction digits of a plain decimal text ("-1234.50"); false for
// anything else.
bool SplitNumber(const std::string& s, std::string* sign, std::string* whole, std::string* frac) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  *sign = s.substr(0, i) == "-" ? "-" : "";
  size_t dot = s.find('.', i);
  *whole = s.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
  *frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  if (whole->empty() && frac->empty()) return false;
  for (char c : *whole + *frac)
    if (c < '0' || c > '9') return false;
  if (whole->empty()) *whole = "0";
  return true;
}

}  // namespace

CString COrderUtil::ConvertNumber(const CString& text, int decimals) {
  std::string s(text.GetString());
  std::string sign, whole, frac;
  if (!SplitNumber(s, &sign, &whole, &frac)) return text;
  if (decimals >= 0 && decimals <= 12) {
    char buf[64];
    double v = std::atof(s.c_str());
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    if (!SplitNumber(buf, &sign, &whole, &frac)) return text;
    sign = v < 0 && std::atof(buf) != 0 ? "-" : "";
  }
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  std::string out = sign + grouped;
  if (!frac.empty()) out += "." + frac;
  return out.c_str();
}

namespace {

std::time_t LocalClock(int y, int m, int d, int hh, int mi, int ss) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = hh;
  tm.tm_min = mi;
  tm.tm_sec = ss;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

long OffsetAt(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return LONG_MIN;
  return tm.tm_gmtoff;
}

// A local day's midnight on the UTC clock, and whether the day keeps one offset from it
// throughout (no change of daylight saving or of the zone's rules that day, no leap second).
// mktime looks at the zone's file again on every call (a stat of /etc/localtime), and the order
// views convert every row's times each time they read a row: each thread keeps the last days it
// converted. The zone names, offset and flag that tzset() leaves are part of the key, so a change
// of zone shows from the next call on.
struct LocalDay {
  int date = 0;
  std::time_t midnight = 0;
  bool even = false;
  const char* names[2] = {nullptr, nullptr};
  long zone = 0;
  int daylight = 0;
};

const LocalDay& DayOf(int date, int y, int m, int d) {
  thread_local LocalDay kept[4];
  thread_local unsigned next = 0;
  for (const LocalDay& k : kept)
    if (k.date == date && k.names[0] == tzname[0] && k.names[1] == tzname[1] && k.zone == timezone &&
        k.daylight == daylight)
      return k;
  LocalDay& k = kept[next++ % 4];
  k.date = date;
  k.midnight = LocalClock(y, m, d, 0, 0, 0);
  const std::time_t after = LocalClock(y, m, d + 1, 0, 0, 0);  // mktime carries day 32 into the next month
  k.even = k.midnight != -1 && after != -1 && after - k.midnight == 86400 &&
           OffsetAt(k.midnight) == OffsetAt(after - 1);
  // Read after mktime, which sets the zone up.
  k.names[0] = tzname[0];
  k.names[1] = tzname[1];
  k.zone = timezone;
  k.daylight = daylight;
  return k;
}

}  // namespace

std::time_t COrderUtil::ConvertTime(int date, int time) {
  if (time > 235959) time /= 1000;
  int y = date / 10000, m = date / 100 % 100, d = date % 100;
  int hh = time / 10000, mi = time / 100 % 100, ss = time % 100;
  if (date <= 0 || y < 1970 || y > 3000 || m < 1 || m > 12 || d < 1 || time < 0 || hh > 23 || mi > 59 || ss > 59)
    return 0;
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > days[m - 1] || (m == 2 && d == 29 && !leap)) return 0;
  const LocalDay& day = DayOf(date, y, m, d);
  // On a day of one offset a clock time is its seconds after midnight; a day whose offset
  // changes leaves the gap or the repeated hour to mktime.
  const std::time_t t = day.even ? day.midnight + hh * 3600 + mi * 60 + ss : LocalClock(y, m, d, hh, mi, ss);
  return t < 0 ? 0 : t;
}

long COrderUtil::Double2Long(double value) { return std::lround(value); }

CString COrderUtil::FormatSymbolString(const CString& id, const CString& name, int mode) {
  if (mode == 1) return name.IsEmpty() ? id : id + " " + name;
  return name.IsEmpty() ? id : name;
}

CString COrderUtil::ConvertBroker(const CString& code, const CString& name) {
  return name.IsEmpty() ? code : code + " " + name;
}

CString COrderUtil::MakeFutureMProdID(const CString& first, const CString& second) {
  return second.IsEmpty() ? first : first + "/" + second;
}

BOOL COrderUtil::IsValidSymbol(const CString& symbol) {
  const int n = symbol.GetLength();
  if (n < 1 || n > 20 || symbol == "--") return FALSE;
  return symbol.SpanIncluding("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-*/&") == symbol ? TRUE
                                                                                                           : FALSE;
}

namespace {

// The quote id of a Taiwan futures or options contract code; "" for any other.
CString ContractQuoteId(const CString& c) {
  if (c.GetLength() < 5 || c.GetLength() > 12 || c.SpanIncluding("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != c)
    return CString();
  if (c.Left(3) == "TXF") return "FITX" + c.Mid(3) + ".TF";
  if (c.Left(3) == "MXF") return "FIMTX" + c.Mid(3) + ".TF";
  if (c.Left(3) == "TXO" && c.GetLength() >= 7) return c + ".TF";
  return CString();
}

}  // namespace

BOOL COrderUtil::ConvertSymbol(const CString& id, int dealType, CString* pSymbol, CString* pName) {
  if (pSymbol) *pSymbol = id;
  if (pName) pName->Empty();
  if (!IsValidSymbol(id)) return FALSE;
  std::vector<CString> candidates;
  if (id.Find('.') > 0) {
    candidates.push_back(id);
  } else if (dealType == 1 || dealType == 2 || dealType == 3 || dealType == 6) {
    if (CString q = ContractQuoteId(id); !q.IsEmpty()) candidates.push_back(q);
  } else if (dealType == 4) {
    candidates.push_back(id + ".hk");
  } else {
    if (dealType == 5) candidates.push_back(id + ".TWE");
    candidates.push_back(id + ".TW");
    candidates.push_back(id + ".TWO");
  }
  for (const CString& c : candidates) {
    CStockKey key;
    if (!key.Setup(c, 0, nullptr, "", 1, false)) continue;
    if (pSymbol) *pSymbol = c;
    if (pName) key.GetName(*pName);
    return TRUE;
  }
  return FALSE;
}

YorvP_TTType COrderUtil::Transform(int tradeType) {
  switch (tradeType) {
    case 0: return YORVP_TT_NORMAL;
    case 1: return YORVP_TT_ODD;
    case 2: return YORVP_TT_FIXED;
    case 9: return YORVP_TT_EMERGING;
    case 11: return YORVP_TT_ODD_INTRADAY;
    default: return tradeType >= 100 && tradeType <= 198 ? YORVP_TT_NORMAL : YORVP_TT_UNKNOWN;
  }
}

BOOL COrderUtil::FutureMID2TwoID(const CString& combined, CString* first, CString* second) {
  int slash = combined.Find('/');
  if (slash <= 0 || slash + 1 >= combined.GetLength() || combined.Find('/', slash + 1) >= 0) return FALSE;
  if (first) *first = combined.Left(slash);
  if (second) *second = combined.Mid(slash + 1);
  return TRUE;
}

BOOL COrderUtil::GetTFXInfo(const CString& symbol, int dealKind, CString* pName, CString* pStrike) {
  if (pStrike != nullptr) {
    pStrike->Empty();
    const int n = symbol.GetLength();
    // The root, the strike's digits, then the month code: a letter and the year's digit.
    if (n >= 6 && std::isupper(static_cast<unsigned char>(symbol[n - 2])) &&
        std::isdigit(static_cast<unsigned char>(symbol[n - 1]))) {
      const CString digits = symbol.Mid(3, n - 5);
      if (digits.SpanIncluding("0123456789") == digits && std::atof(digits.GetString()) > 0) *pStrike = digits;
    }
  }
  // Only a contract's code is looked up: a stock of the same digits would lend its name.
  const bool contract = dealKind == 1 || dealKind == 2 || dealKind == 3 || dealKind == 6;
  if (pName != nullptr) pName->Empty();
  CString quoteId;
  return contract && ConvertSymbol(symbol, dealKind, &quoteId, pName);
}
