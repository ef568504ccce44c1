/*
 * Weighs an order against the customer's own guards and keeps those guards in the registry.
 * CheckOrder picks the stock or the futures rules by the deal type; for stocks the two product
 * lists may refuse first, and otherwise the warnings are gathered into one text, a line for a
 * warning. Products are compared by code without the market suffix, in the lists as well as in the
 * order. Load cuts the stored numbers down to the bits and ranges the checks know, and Save writes
 * the members as they stand.
 */
#include "clientlibs/goxTrade/CTradeSafeSetting.h"

#include <string>
#include <string_view>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr char kSection[] = "TradeSafe";
// Texts of the guards, from the program's string tables.
enum : UINT {
  // CheckOrder uses five of these texts as formats, so their placeholders must fit its arguments:
  // a double and an int for the amount, two ints for lots and for contracts, one string for a
  // blocked or not allowed product.
  kTextAmount = 62730, kTextLots = 62731, kTextContracts = 62732, kTextBlocked = 62733, kTextNotAllowed = 62734,
  kTextMarketPrice = 62735, kTextCredit = 62736, kTextDayTrade = 62737, kTextTwoLegs = 62738, kTextClosing = 62739,
};

// An id the string tables lack gives an empty text. The verdict of CheckOrder does not depend on
// it.
CString Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The product's code: the symbol before its market suffix.
CString CodeOf(const CString& prodId) {
  // "2330.TW" gives "2330"; a text that begins with the dot stays whole.
  const int dot = prodId.Find('.');
  return dot > 0 ? prodId.Left(dot) : prodId;
}

// Shares in one board lot: the product's own size first, then the unit of its deal and trade type.
// Without a manager, or with a result of 1 or less, it is 1000, so the caller can divide by it.
int LotOf(const COrder& o) {
  int lot = 0;
  if (CDealMgr* mgr = DealMgr()) {
    lot = mgr->GetProdLotSize(o.ProdID);
    if (lot <= 0) lot = mgr->GetVolUnit(o.DealType, o.TT);
  }
  return lot > 1 ? lot : 1000;
}

// A product list of the registry: its items joined by ",".
void LoadList(CWinApp* app, LPCSTR key, CStringArray& out) {
  out.RemoveAll();
  const CString text = app->GetProfileString(kSection, key, "");
  int start = 0;
  // The end itself is still a valid start: an empty text or one ending in a comma gives one last
  // empty item, which is dropped below. The last item sets start to the length plus 1, which ends
  // the loop.
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    CString item = text.Mid(start, comma - start);
    item.Trim();
    // "2330, ,2317" gives two products. Items past the twentieth are dropped.
    if (!item.IsEmpty() && out.GetSize() < CTradeSafeSetting::kMaxProducts) out.Add(item);
    start = comma + 1;
  }
}

CString JoinList(const CStringArray& list) {
  CString text;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (i > 0) text += ",";
    text += list[i];
  }
  return text;
}

void Append(CString* text, const CString& line) { *text += text->IsEmpty() ? line : "\n" + line; }

}  // namespace

// The lists are copied both ways, so a caller can edit its array without touching the guards until
// it sets it back.
void CTradeSafeSetting::GetArNoProd(CStringArray& out) const { out.Copy(m_noProd); }
void CTradeSafeSetting::SetArNoProd(const CStringArray& in) { m_noProd.Copy(in); }
void CTradeSafeSetting::GetArUseProd(CStringArray& out) const { out.Copy(m_useProd); }
void CTradeSafeSetting::SetArUseProd(const CStringArray& in) { m_useProd.Copy(in); }

// An entry "2330" covers "2330.TW" and the other way round, and case does not matter. An empty
// list holds nothing, so the allowed-only switch with an empty list refuses every stock order.
BOOL CTradeSafeSetting::ListHolds(const CStringArray& list, const CString& prodId) {
  const CString code = CodeOf(prodId);
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (CodeOf(list[i]).CompareNoCase(code) == 0) return TRUE;
  return FALSE;
}

// A deal type outside both groups passes with 0 and an empty text.
int CTradeSafeSetting::CheckOrder(const COrder& o, CString* pText) const {
  CString text;
  int verdict = 0;
  const bool stock = o.DealType == 0 || o.DealType == 5;
  const bool futures = o.DealType == 1 || o.DealType == 2 || o.DealType == 3 || o.DealType == 6;
  if (stock) {
    // The lists come before the warnings because a refusal ends the matter: its text holds the one
    // reason and no limit is weighed. A product on both lists is refused as blocked when both
    // switches are on.
    if ((nStockSwitches & kStockBlocked) && ListHolds(m_noProd, o.ProdID)) {
      text.Format(Text(kTextBlocked).GetString(), o.ProdID.GetString());
      verdict = 2;
    } else if ((nStockSwitches & kStockAllowedOnly) && !ListHolds(m_useProd, o.ProdID)) {
      text.Format(Text(kTextNotAllowed).GetString(), o.ProdID.GetString());
      verdict = 2;
    } else {
      const double amount = o.PT == 4 ? 0.0 : o.Price * o.Vol;
      // The limit itself still passes: with limit A 50 the bound is 500,000, so 1,000 shares at
      // 500 give no warning and at 501 they do. A limit of 0 counts as none, even with the switch
      // on.
      if ((nStockSwitches & kStockAmount) && nStockLimitA > 0 && amount > static_cast<double>(nStockLimitA) * kAmountUnit) {
        text.Format(Text(kTextAmount).GetString(), amount, nStockLimitA);
        verdict = 1;
      }
      // Trade types other than 0 and 2 count as 0 lots and so pass this guard. The division drops
      // the rest: 10,999 shares at 1,000 a lot are 10 lots and pass a limit of 10.
      const int lots = (o.TT == 0 || o.TT == 2) ? o.Vol / LotOf(o) : 0;
      if ((nStockSwitches & kStockLots) && nStockLimitB > 0 && lots > nStockLimitB) {
        CString line;
        line.Format(Text(kTextLots).GetString(), lots, nStockLimitB);
        Append(&text, line);
        verdict = 1;
      }
      const bool margin = o.OT == 1 || o.OT == 3 || o.OT == 5, shortSale = o.OT == 2 || o.OT == 4 || o.OT == 6;
      // The switch alone warns of nothing; the sub-option for the order's own side must be set as
      // well. The day-trade guard below works the same way.
      if ((nStockSwitches & kStockCredit) && (((nStockSubOptions & 0x01) && margin) || ((nStockSubOptions & 0x02) && shortSale))) {
        Append(&text, Text(kTextCredit));
        verdict = 1;
      }
      if ((nStockSwitches & kStockDayTrade) && o.OT == 9 &&
          (((nStockSubOptions & 0x04) && o.BS == 'B') || ((nStockSubOptions & 0x08) && o.BS == 'S'))) {
        Append(&text, Text(kTextDayTrade));
        verdict = 1;
      }
      if ((nStockSwitches & kStockMarketPrice) && o.PT == 4) {
        Append(&text, Text(kTextMarketPrice));
        verdict = 1;
      }
    }
  } else if (futures) {
    // The futures guards are independent of each other, so one order can collect several lines
    // while the verdict stays 1.
    if ((nFutSwitches & kFutContracts) && nFutLimit > 0 && o.Vol > nFutLimit) {
      CString line;
      line.Format(Text(kTextContracts).GetString(), o.Vol, nFutLimit);
      Append(&text, line);
      verdict = 1;
    }
    if ((nFutSwitches & kFutMarketPrice) && o.PT == 4) {
      Append(&text, Text(kTextMarketPrice));
      verdict = 1;
    }
    if ((nFutSwitches & kFutTwoLegs) &&
        (((nFutSubOptions & 0x01) && o.DealType == 6) || ((nFutSubOptions & 0x02) && o.DealType == 3))) {
      Append(&text, Text(kTextTwoLegs));
      verdict = 1;
    }
    if ((nFutSwitches & kFutClosing) && o.Offset == 1) {
      Append(&text, Text(kTextClosing));
      verdict = 1;
    }
  }
  // Written on a pass too, so a text left from an earlier check does not survive.
  if (pText != nullptr) *pText = text;
  return verdict;
}

void CTradeSafeSetting::Reset() {
  nUnused = nStockSwitches = nFutSwitches = nStockLimitA = nFutLimit = nStockLimitB = nStockSubOptions = nFutSubOptions = 0;
  m_noProd.RemoveAll();
  m_useProd.RemoveAll();
}

void CTradeSafeSetting::Load() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  // A missing key, or a stored value outside 1 to 100, leaves the limit as it was. In a fresh
  // object that is 0, which CheckOrder takes as no limit.
  auto limit = [&](LPCSTR key, int* out) {
    const int v = static_cast<int>(app->GetProfileInt(kSection, key, *out));
    if (v >= 1 && v <= 100) *out = v;
  };
  // 0x7F covers the seven stock switches 0x01 to 0x40, and 0x0F the four futures ones; other
  // stored bits are dropped. Unlike the limits, a missing key reads 0 and turns the guards off
  // whatever the object held before.
  nStockSwitches = static_cast<int>(app->GetProfileInt(kSection, "StockSwitches", 0)) & 0x7F;
  nFutSwitches = static_cast<int>(app->GetProfileInt(kSection, "FutSwitches", 0)) & 0x0F;
  limit("StockLimitA", &nStockLimitA);
  limit("StockLimitB", &nStockLimitB);
  limit("FutLimit", &nFutLimit);
  nStockSubOptions = static_cast<int>(app->GetProfileInt(kSection, "StockSubOptions", 0)) & 0x0F;
  nFutSubOptions = static_cast<int>(app->GetProfileInt(kSection, "FutSubOptions", 0)) & 0x03;
  LoadList(app, "NoProd", m_noProd);
  LoadList(app, "UseProd", m_useProd);
}

void CTradeSafeSetting::Save() const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  app->WriteProfileInt(kSection, "StockSwitches", nStockSwitches);
  app->WriteProfileInt(kSection, "FutSwitches", nFutSwitches);
  app->WriteProfileInt(kSection, "StockLimitA", nStockLimitA);
  app->WriteProfileInt(kSection, "StockLimitB", nStockLimitB);
  app->WriteProfileInt(kSection, "FutLimit", nFutLimit);
  app->WriteProfileInt(kSection, "StockSubOptions", nStockSubOptions);
  app->WriteProfileInt(kSection, "FutSubOptions", nFutSubOptions);
  app->WriteProfileString(kSection, "NoProd", JoinList(m_noProd));
  app->WriteProfileString(kSection, "UseProd", JoinList(m_useProd));
}
