// What the trade API offers the plug-ins' trade host: order checks and their texts, trade
// dates, the trade bar's open/close codes, margins from the service file, table values and the
// symbol search dialogs of the order screens.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpRelation.h"
#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// An id missing from the string tables gives an empty text, not an error.
CString ResText(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The texts of the order checks' result codes.
enum {
  kCheckSymbol = 41391,    // -1: no such symbol
  kCheckPrice = 41392,     // -2: no valid price
  kCheckNumber = 41393,    // -3: not a number
  kCheckTooMany = 41394,   // -11: above the most one order may carry
  kCheckWhole = 41395,     // -12: not whole units
  kCheckOther = 41396,     // any other code: "%d"
};

// initial is the money one contract needs, and multiplier turns an option's premium into money.
// found tells an entry with zeros from no entry at all, so a caller can look further.
struct MarginEntry {
  double initial = 0;
  double multiplier = 0;
  bool found = false;
};

// The Margin element of the active service's ServiceInfo that covers the id: the longest
// Symbol the id begins with.
MarginEntry FindMargin(CDealMgr& deal, const CString& id) {
  MarginEntry best;
  if (id.IsEmpty()) return best;
  // The service object comes with a reference that must be given back; its ServiceInfo is copied
  // out first, and the parsing works on the copy.
  ITSObject* ts = deal.GetTSObject(nullptr);
  if (ts == nullptr) return best;
  const CString xml = ts->GetServiceInfo();
  ts->Release();
  pugi::xml_document doc;
  if (xml.IsEmpty() || !doc.load_string(xml.GetString())) return best;
  size_t bestLength = 0;
  const std::string_view wanted(id.GetString());
  for (pugi::xml_node e : doc.child("ServiceInfo").children("Margin")) {
    const std::string_view symbol = e.attribute("Symbol").as_string();
    // With entries "TX" and "TXO", the id "TXO18000C5" takes "TXO" in whichever order they stand;
    // of two equal ones the first stays. An empty Symbol is passed over, since every id begins
    // with it.
    if (symbol.empty() || !wanted.starts_with(symbol) || symbol.size() <= bestLength) continue;
    bestLength = symbol.size();
    best.initial = e.attribute("Initial").as_double();
    best.multiplier = e.attribute("Multiplier").as_double();
    best.found = true;
  }
  return best;
}

// The margin of one option leg. A bought leg needs none; a sold one needs its premium in money
// plus the initial amount, for every contract: premium 100, multiplier 50, initial 20,000 and 2
// contracts give 2 x (5,000 + 20,000) = 50,000.
double OptionLegMargin(CDealMgr& deal, const CString& id, int side, int vol, double premium,
                       const CString& underlying) {
  if (side != 'S' || vol <= 0) return 0.0;
  MarginEntry m = FindMargin(deal, id);
  // An option without an entry of its own falls back to the entry of its underlying.
  if (!m.found) m = FindMargin(deal, underlying);
  if (!m.found) return 0.0;
  return vol * (premium * m.multiplier + m.initial);
}

// 'C' or 'P' before an option id's month letter-digit tail: TXO18000C5 -> call.
int CallPutOf(const char* id) {
  const size_t n = std::strlen(id);
  for (size_t i = n; i-- > 0;) {
    if (id[i] == '.') continue;
    if (id[i] == 'C' && i > 0 && id[i - 1] >= '0' && id[i - 1] <= '9') return 1;
    if (id[i] == 'P' && i > 0 && id[i - 1] >= '0' && id[i - 1] <= '9') return 2;
  }
  return 0;
}

// The quote structures hold text in arrays of fixed size; the length is bounded by the size, so a
// field filled to its last byte is still read correctly.
CString Field(const char* text, size_t size) { return CString(std::string(text, strnlen(text, size)).c_str()); }

}  // namespace

// ---- Order checks ----

BOOL COrder::CheckVolValid(const CStockKey* pKey) const {
  if (Vol <= 0) return FALSE;
  int unit = 1;
  // Only here is the volume held in shares that must make whole units. With a unit of 1,000, 2,500
  // shares are refused, and 3,000 count as 3 against the order's maximum. In the other cases the
  // unit is 1 and the volume is compared as it is.
  if (DealType == 0 && GetVolUnitType() == 0) {
    unit = GetVolUnit();
    if (unit <= 0) unit = 1;
  }
  if (Vol % unit != 0) return FALSE;
  return Vol / unit <= GetMaxVol(pKey) ? TRUE : FALSE;
}

CString COrderUtil::OrderCheckErrorString(int code, const CString& symbol, int) {
  // 1 is the code of a passed check and has no text, not even the symbol's.
  if (code == 1) return CString();
  CString text;
  switch (code) {
    case -1: text = ResText(kCheckSymbol); break;
    case -2: text = ResText(kCheckPrice); break;
    case -3: text = ResText(kCheckNumber); break;
    case -11: text = ResText(kCheckTooMany); break;
    case -12: text = ResText(kCheckWhole); break;
    // The code itself goes into the text, so its resource must hold one integer placeholder.
    default: text.Format(ResText(kCheckOther).GetString(), code); break;
  }
  if (symbol.IsEmpty()) return text;
  return symbol + ": " + text;
}

// ---- Dates, special orders and the trade bar ----

int CDealMgr::GetOrderTDate(COrder* order) {
  // Besides giving the date, this writes the order's TradeTime and its stopped flag, so a call
  // changes the order. Without an order the date is 0.
  if (order == nullptr) return 0;
  // The market's day, as the server's clock gives it (the day the books date the order by);
  // the machine's own only while no server told.
  std::tm day{};
  HalpServerClockTm(0, &day);
  // TradeTime is the start of that day. The -1 lets mktime work out daylight saving for the date,
  // where a flag left from the clock's hour could shift midnight by an hour.
  day.tm_hour = day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  order->TradeTime = std::mktime(&day);
  // tm counts years from 1900 and months from 0: 124, 2 and 15 give 20240315.
  const int date = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
  // An order without a service id is judged by the connection that a null id stands for. The flag
  // is set or cleared anew at every call, so an order stopped earlier loses it once the state is 2
  // or 3.
  const int state = TradeConnState(order->TSID.IsEmpty() ? nullptr : order->TSID.GetString());
  if (state == 2 || state == 3) order->Flags &= ~ORDER_FLAG_STOPPED;
  else order->Flags |= ORDER_FLAG_STOPPED;
  return date;
}

int CDealMgr::ConvertTT2TDateType(int tradeType) const {
  // The futures and options kinds (5 futures, 6 options, 7 all, 8 and 10 their combinations)
  // trade on the futures market's day.
  if (tradeType == 5 || tradeType == 6 || tradeType == 7 || tradeType == 8 || tradeType == 10) return 2;
  // The kinds are 2 for the futures market's day, 3 for trade types 100 to 199 and 1 for the rest.
  if (tradeType >= 100 && tradeType <= 199) return 3;
  return 1;
}

BOOL CDealMgr::SendSpecialOrder(CPtrArray* orders, int option, int* pOut, CWnd* owner) {
  return SendOrder(orders, option, pOut, owner);
}

int CDealMgr::GetTradeBarSetting(LPCSTR tsid, int kind, TradeBarSetting& setting) {
  ITSObject* ts = GetTSObject(tsid != nullptr && *tsid != '\0' ? tsid : nullptr);
  if (ts == nullptr) return 0;
  // The object is needed just to learn that the service exists, so its reference goes back at
  // once.
  ts->Release();
  const std::vector<int> offsets = GetOffSetAry(kind);
  if (offsets.empty()) return 0;
  int mask = 0;
  // A bit for each code: codes 0, 1 and 2 give 7. The codes must be small and not negative to
  // serve as bit positions. When there are none, the method has already returned 0 and left the
  // setting untouched.
  for (int code : offsets) mask |= 1 << code;
  setting.Kind = kind;
  setting.Mask = mask;
  return 1;
}

double CDealMgr::GetTableValue(int table, const CSelEditParam& param) {
  // The first key is required for every table, the amount included, although that one is worked
  // out from the parameters alone.
  if (param.pKey == nullptr) return 0.0;
  switch (table) {
    case SEL_TABLE_PRICE_NOW: return CStockMgr2::GetPriceNow(param.pKey, nullptr, nullptr);
    case SEL_TABLE_SPREAD:
      if (param.pKey2 == nullptr) return 0.0;
      // Second minus first: 18,000 for the first key and 18,050 for the second give 50.
      return CStockMgr2::GetPriceNow(param.pKey2, nullptr, nullptr) - CStockMgr2::GetPriceNow(param.pKey, nullptr, nullptr);
    case SEL_TABLE_MARGIN: {
      CString id;
      param.pKey->GetID(id);
      // nValue[0] carries the volume and dValue the price, as in the amount below.
      return CalcGuaranteeMoneyFutures(id, param.nValue[0], param.dValue);
    }
    case SEL_TABLE_AMOUNT: return param.nValue[0] * param.dValue;
    default: return 0.0;
  }
}

// ---- Margins ----

double CDealMgr::CalcGuaranteeMoneyFutures(const CString& id, int nVol, double) {
  if (nVol <= 0) return 0.0;
  const MarginEntry m = FindMargin(*this, id);
  // The price plays no part: the service file states a fixed amount a contract. 0 may therefore
  // also mean that no entry covers the id.
  return m.found ? m.initial * nVol : 0.0;
}

double CDealMgr::CalcGuaranteeMoneyFuturesM(const CString& id, const CString& id2, const CString& combined, int nVol,
                                            double dPrice) {
  CString first = id, second = id2;
  // The combined id is split only when the caller gives no second leg; legs given apart are taken
  // as they are.
  if (second.IsEmpty() && !combined.IsEmpty()) COrderUtil::FutureMID2TwoID(combined, &first, &second);
  const double a = CalcGuaranteeMoneyFutures(first, nVol, dPrice);
  const double b = CalcGuaranteeMoneyFutures(second, nVol, dPrice);
  // A spread is charged for its dearer leg and not for both: 2 contracts with initial amounts of
  // 100,000 and 80,000 need 200,000. A leg without an entry counts as 0.
  return a > b ? a : b;
}

double CDealMgr::CalcGuaranteeMoneyOption(const CString& id, int nSide, int, int nVol, double, double dPremium,
                                          const CString& underlying) {
  return OptionLegMargin(*this, id, nSide, nVol, dPremium, underlying);
}

double CDealMgr::CalcGuaranteeMoneyOptionM(const CString& id, int nSide, const CString& id2, int nSide2,
                                           double dPremium, int nVol, const CString& underlying) {
  // A bought leg adds 0, so a pair with one sold leg costs that leg's margin, while two sold legs
  // are added up.
  return OptionLegMargin(*this, id, nSide, nVol, dPremium, underlying) +
         OptionLegMargin(*this, id2, nSide2, nVol, dPremium, underlying);
}

// ---- Symbol search dialogs ----

int CDealMgr::SearchOneSymbol(CWnd* owner, int symbolType, SymbolInfo* pAnswer) {
  // Clearing first leaves nCode 0 when the dialog writes nothing. pAnswer must not be null.
  std::memset(pAnswer, 0, sizeof *pAnswer);
  int chosen = 0;
  // A search function that has been set takes the place of the built-in dialog; its answer passes
  // the same check of the kind below.
  if (symbolSearch_) {
    chosen = symbolSearch_(owner, symbolType, pAnswer);
  } else {
    CStockMgr2* stocks = StockMgr();
    CGoxSymbolListMgr* lists = stocks != nullptr ? stocks->GetSymbolListMgr() : nullptr;
    // -1 means there is no symbol list to search, which a caller can tell from the user's
    // IDCANCEL.
    if (lists == nullptr) return -1;
    chosen = CGoxSymbolListMgr::DoSearchUI(lists, nullptr, owner != nullptr ? owner->GetSafeHwnd() : nullptr, "",
                                           pAnswer, 0, nullptr);
  }
  // A symbol of another kind is no answer of this dialog.
  return chosen != 0 && pAnswer->nCode == symbolType ? IDOK : IDCANCEL;
}

namespace {

// Runs one search and spreads its answer over the caller's outputs. They are written only on IDOK,
// so after a cancel id and name keep what the caller had in them.
int SearchInto(CDealMgr& deal, int (CDealMgr::*search)(CWnd*, int, SymbolInfo*), CWnd* owner, int type,
               CPtrArray* pOut, CString& id, CString& name) {
  SymbolInfo info{};
  const int result = (deal.*search)(owner, type, &info);
  if (result != IDOK) return result;
  id = Field(info.szSymbol, sizeof info.szSymbol);
  name = Field(info.szName, sizeof info.szName);
  // The array gets a copy on the heap, which its owner must delete as a SymbolInfo.
  if (pOut != nullptr) pOut->Add(new SymbolInfo(info));
  return IDOK;
}

}  // namespace

int CDealMgr::SymbolDlgSearchStock(CWnd* owner, CPtrArray* pOut, CString& id, CString& name) {
  // The number is the kind SearchOneSymbol demands in the answer's nCode: 1 here, 6 for futures
  // and 9 for options.
  return SearchInto(*this, &CDealMgr::SearchOneSymbol, owner, 1, pOut, id, name);
}

int CDealMgr::SymbolDlgSearchFuture(CWnd* owner, CPtrArray* pOut, CString& id, CString& name) {
  return SearchInto(*this, &CDealMgr::SearchOneSymbol, owner, 6, pOut, id, name);
}

int CDealMgr::SymbolDlgSearchOption(CWnd* owner, CPtrArray* pOut, CString& id, CString& name, int* pCallPut) {
  const int result = SearchInto(*this, &CDealMgr::SearchOneSymbol, owner, 9, pOut, id, name);
  // The result is looked at first because id still holds the caller's old text after a cancel.
  if (pCallPut != nullptr) *pCallPut = result == IDOK ? CallPutOf(id.GetString()) : 0;
  return result;
}

namespace {

int SearchTwoLegs(CDealMgr& deal, int (CDealMgr::*search)(CWnd*, int, SymbolInfo*), CWnd* owner, int type,
                  SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond) {
  if (ppFirst == nullptr || pFirst == nullptr || ppSecond == nullptr || pSecond == nullptr) return IDCANCEL;
  *ppFirst = *ppSecond = nullptr;
  *pFirst = *pSecond = 0;
  // Both answers wait in locals and memory is taken only once both are chosen, so a cancel in the
  // second dialog leaves nothing to free and the outputs at null and 0. On IDOK the caller owns
  // two arrays of one element, to be freed with delete[].
  SymbolInfo first{}, second{};
  int result = (deal.*search)(owner, type, &first);
  if (result != IDOK) return result;
  result = (deal.*search)(owner, type, &second);
  if (result != IDOK) return result;
  *ppFirst = new SymbolInfo[1]{first};
  *ppSecond = new SymbolInfo[1]{second};
  *pFirst = *pSecond = 1;
  return IDOK;
}

}  // namespace

int CDealMgr::SymbolDlgSearchFutureM(CWnd* owner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond,
                                     int* pSecond) {
  return SearchTwoLegs(*this, &CDealMgr::SearchOneSymbol, owner, 6, ppFirst, pFirst, ppSecond, pSecond);
}

int CDealMgr::SymbolDlgSearchOptionM(CWnd* owner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond,
                                     int* pSecond, CString& name, int* pCallPut) {
  const int result = SearchTwoLegs(*this, &CDealMgr::SearchOneSymbol, owner, 9, ppFirst, pFirst, ppSecond, pSecond);
  if (result == IDOK) {
    // The name and the call or put code describe the first leg; the second is found in its own
    // array.
    name = Field((*ppFirst)->szName, sizeof (*ppFirst)->szName);
    if (pCallPut != nullptr) *pCallPut = CallPutOf(Field((*ppFirst)->szSymbol, sizeof (*ppFirst)->szSymbol).GetString());
  } else if (pCallPut != nullptr) {
    *pCallPut = 0;
  }
  return result;
}

// ---- Relations of the stock manager ----

int CStockMgr2::GetRelationIDs(const CStockKey* pKey, int nKind, CStringArray& out) {
  // The trade API's kinds in the quote library's relations.
  const int relation = nKind == 3 ? 1 : nKind == 1 ? 3 : nKind == 2 ? 4 : 0;
  // Kinds 1, 2 and 3 become relations 3, 4 and 1; any other kind has none and gives 0.
  if (pKey == nullptr || relation == 0) return 0;
  CString id;
  pKey->GetID(id);
  HHALPSYMBOL h = id.IsEmpty() ? nullptr : HalpGetSymbol(id.GetString());
  if (h == nullptr) return 0;
  char* ids = nullptr;
  int count = 0;
  int added = 0;
  if (HalpGetSymbolRelationID(h, relation, &ids, &count)) {
    for (int i = 0; i < count; ++i) {
      // The ids come as one block of 19-byte slots without separators, so the third starts at byte
      // 38. Field stops at the slot's end, where a full slot would run into the next one, and the
      // trim takes off trailing blanks.
      CString one = Field(ids + i * 19, 19);
      one.TrimRight();
      if (one.IsEmpty()) continue;
      // The ids are added behind what the caller's array already holds; the result counts just the
      // new ones.
      out.Add(one);
      ++added;
    }
  }
  // The block is this method's to free, also when the call failed; a null pointer does no harm
  // here. The symbol handle goes back after it.
  delete[] ids;
  HalpReleaseSymbol(h);
  return added;
}

// ---- Quick-trade utilities ----

long COrderUtil::GetFitPriceLong3(const CStockKey* pKey, int side, int* pPower, int) {
  // Set before the side is checked, so a caller gets the decimals even when the price comes back
  // as 0.
  if (pPower != nullptr) *pPower = pKey != nullptr ? pKey->GetDecimalPt() : 0;
  if (pKey == nullptr || (side != 'B' && side != 'S')) return 0;
  return pKey->GetField(side == 'B' ? '2' : '1');
}

CString COrderUtil::GetVolUnitTypeString(int dealKind, int tradeType, const CString&, int) {
  // Lots 41059, shares 41170, contracts 41061.
  if (dealKind == 1 || dealKind == 2 || dealKind == 3 || dealKind == 6) return ResText(41061);
  // The deal kind was tried first, so a futures order reads as contracts whatever its trade type.
  if (dealKind == 4 || tradeType == 1 || tradeType == 11) return ResText(41170);
  return ResText(41059);
}

void CDealMgr::GetSymbolFullID(CString& out, LPCSTR id, LPCSTR exchange, int) {
  out = id != nullptr ? id : "";
  // "2330" with exchange "TW" becomes "2330.TW". An id that already has a dot, or one without an
  // exchange, stays as it is.
  if (out.IsEmpty() || out.Find('.') >= 0 || exchange == nullptr || *exchange == '\0') return;
  out += ".";
  out += exchange;
}

void CDealMgr::GetTradeSymbolName(CString& out, LPCSTR id, int) {
  out = id != nullptr ? id : "";
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || out.IsEmpty()) return;
  // A copy, because out may be overwritten with the name while the pool must be given the same
  // symbol back.
  const CString symbol = out;
  if (CStockKey* key = stocks->AddPoolStockKey(symbol)) {
    CString name;
    // Without a name the caller keeps the id, so there is still something to show.
    if (key->GetName(name) && !name.IsEmpty()) out = name;
    // Pairs with AddPoolStockKey; the name is already copied, and the key is not used after this.
    stocks->DelPoolStockKey(symbol);
  }
}

BOOL CDealMgr::CheckDisposalStock2(const COrder* order, int, CString& text, int* pKind, int) {
  // The outputs are cleared before the first return, so FALSE comes with an empty text and kind 0.
  // FALSE also covers a missing service and a ServiceInfo that cannot be read.
  text.Empty();
  if (pKind != nullptr) *pKind = 0;
  if (order == nullptr || order->ProdID.IsEmpty()) return FALSE;
  ITSObject* ts = GetTSObject(nullptr);
  if (ts == nullptr) return FALSE;
  const CString xml = ts->GetServiceInfo();
  ts->Release();
  pugi::xml_document doc;
  if (xml.IsEmpty() || !doc.load_string(xml.GetString())) return FALSE;
  // A quote id names the stock as well as the trade id.
  CString stock = order->ProdID;
  if (const int dot = stock.Find('.'); dot > 0) stock = stock.Left(dot);
  for (pugi::xml_node e : doc.child("ServiceInfo").children("Disposal")) {
    // The whole code must match here, unlike the margins, where a prefix is enough.
    if (stock != e.attribute("Symbol").as_string()) continue;
    // pugixml hands out UTF-8, while the program's strings are in the ANSI code page.
    text = Utf8ToAcp(e.attribute("Text").as_string()).c_str();
    if (pKind != nullptr) *pKind = 1;
    return TRUE;
  }
  return FALSE;
}

// ---- Option months ----

std::vector<CString> CStrikeMonth::GetNearestStrikeList(double dPrice) const {
  std::vector<CString> out;
  double best = 0;
  bool found = false;
  for (const auto& [strike, id] : options) {
    const double distance = strike > dPrice ? strike - dPrice : dPrice - strike;
    const double bestDistance = best > dPrice ? best - dPrice : dPrice - best;
    // found guards the first round, when best is not yet a strike of the list. A tie goes to the
    // lower strike: a price of 17,950 between 17,900 and 18,000 picks 17,900, in whichever order
    // they stand.
    if (!found || distance < bestDistance || (distance == bestDistance && strike < best)) {
      best = strike;
      found = true;
    }
  }
  for (const auto& [strike, id] : options)
    if (found && strike == best) out.push_back(id);
  return out;
}

std::vector<CStrikeMonth> CStockMgr2::GetOptionMonths() const {
  std::vector<CStrikeMonth> months;
  CGoxSymbolListMgr* lists = m_pSymbolList;
  int chains = 0;
  // The quote's option chains are its groups of type 3.
  if (lists == nullptr || !lists->GetGroupHandle(1, "3", &chains, 0)) return months;
  for (int i = 0; i < lists->GetGroupCount(1, chains); ++i) {
    HalpGroupInfo info{};
    if (!lists->GetGroupInfo(1, chains, i, &info)) continue;
    CStrikeMonth month;
    month.strId = Field(info.szID, sizeof info.szID);
    int handle = 0;
    // The path "3," and the month's id opens the group of that month's options. A month that
    // cannot be opened is left out of the result.
    if (!lists->GetGroupHandle(1, ("3," + std::string(month.strId.GetString())).c_str(), &handle, 0)) continue;
    for (int j = 0; j < lists->GetGroupSymbolCount(handle); ++j) {
      SymbolInfo si{};
      if (!lists->GetGroupSymbolInfo(handle, j, &si)) continue;
      const CString id = Field(si.szSymbol, sizeof si.szSymbol);
      CStockKey key;
      // Setup answers 0 when it fails; a symbol the quote cannot supply is skipped and the rest of
      // the month goes on.
      if (key.Setup(id, 0, nullptr, nullptr, 0, false) == 0 || !key.Symbol()) continue;
      const HalpSymbol& sym = *key.Symbol();
      // Taken from the first usable symbol, and ahead of the strike check, so a month without any
      // strike still knows its underlying.
      if (month.strUnderlying.IsEmpty()) month.strUnderlying = sym.underlyingId.c_str();
      if (sym.strike == QUOTE_NOVALUE) continue;
      // The strike is a scaled whole number: 1,800,000 with a price base of 100 is 18,000. The
      // cast comes first so that the division keeps the fraction.
      month.options.emplace_back(static_cast<double>(sym.strike) / sym.PriceBase(), id);
    }
    // A month goes in even when no option of it was usable, so callers must expect an empty
    // options list.
    months.push_back(std::move(month));
  }
  return months;
}
