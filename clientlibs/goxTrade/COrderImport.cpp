// The imports of result records into orders. The field numbers are those of the trade
// service's answers as YorvProxy2 hands them on (one record per answer row).
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ReportAnswers.h"

namespace {

// A field's text read in place: the views import a row each time they read it, and a copy of
// the field for each number read costs more than the number.
const char* TextAt(const YorvP_RECORD& r, int n) {
  return n >= 0 && n < static_cast<int>(r.fields.size()) ? r.fields[static_cast<size_t>(n)].GetString() : "";
}
int Int(const YorvP_RECORD& r, int n) { return std::atoi(TextAt(r, n)); }
double Num(const YorvP_RECORD& r, int n) { return std::atof(TextAt(r, n)); }

// The service's side numbers: 1 buy, 2 sell, 3/4 margin, 5/6 short (odd buys); 0 for none.
int Side(int number) {
  if (number < 1 || number > 6) return 0;
  return number % 2 ? 'B' : 'S';
}

// The service's time-in-force numbers: 0 'R', 1 'F', 2 'I'; 'R' for anything else.
int Condition(const CString& text) {
  if (text.IsEmpty()) return 'R';
  switch (std::atoi(text.GetString())) {
    case 1: return 'F';
    case 2: return 'I';
    default: return 'R';
  }
}

// The service names an order's price type by a letter, "L" limit, "M" market, "O" range market
// (the letters the order requests send), or by its number: PT 0, 4, 24 or that number.
int PriceType(const CString& text) {
  if (text == "L") return 0;
  if (text == "M") return 4;
  if (text == "O") return 24;
  return std::atoi(text.GetString());
}

bool HasSymbol(const YorvP_RECORD* rec, int field) { return rec && !rec->Field(field).IsEmpty(); }

// 1 futures, 2 options; 6 and 3 their combinations of two legs.
int FutOptKind(const YorvP_RECORD& r, int typeField, bool twoLegs) {
  bool options = Int(r, typeField) == 1;
  if (twoLegs) return options ? 3 : 6;
  return options ? 2 : 1;
}

// A day's order or fill names no trade type: a pair's kind gives it (an options pair 8, a futures
// pair 10), the number the rows and actions of two-leg orders go by. One leg keeps what it has,
// but not a pair's number an earlier record left in the order.
int PairTradeType(int dealType, int tradeType) {
  if (dealType == 3) return 8;
  if (dealType == 6) return 10;
  return tradeType == 8 || tradeType == 10 ? 0 : tradeType;
}

// The stamps an answer row has: the day it belongs to and the time of its creation (the order's
// entry or the fill), to the second; the sort key counts milliseconds.
void Stamp(COrder& o, int date, std::time_t created) {
  o.TradeTime = COrderUtil::ConvertTime(date, 0);
  o.StampTime = created;
  o.StampMs = 0;
  o.StampKey = static_cast<long long>(created) * 1000;
}

}  // namespace

// Holding: 0 type, 1 symbol, 2-29 four groups of seven quantities, 31 cost, 32 name,
// 33 reference price, 35 the shares held at the depository (a fraction may come with them), 36
// the margin loan, 37 the cash shares a holding without a cash balance is valued by.
BOOL COrder::ImportStockHoldingRec(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 1)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  TT = Int(r, 0);
  BS = 0;
  ProdID = r.Field(1);
  ProdName = r.Field(32);
  ProdID2.Empty();
  ProdName2.Empty();
  for (int k = 0; k < 28; ++k) QtyAry[k] = Int(r, 2 + k);
  Vol = QtyAry[1];
  MatchVol = 0;
  RemainVol = 0;
  Price2 = Num(r, 31);
  RTPrice = Num(r, 33);
  Price = RTPrice;
  Amt[0] = Num(r, 36);
  Amt[1] = Num(r, 35);
  IntAmt[0] = Int(r, 37);
  return TRUE;
}

// Day's order: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price type, 6 price,
// 7 ordered, 8 order number, 10 filled, 11 cancelled, 12 bits 1 cancellable, 2 quantity and 4
// price changeable, 13/14 creation date and clock, 15 1 when the order is closed, 16 state text, 17 order id, 19 code text, 21 account, 22 ordered less
// cancelled, 33 condition, 37 the symbol's name.
BOOL COrder::ImportQueryResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  TT = Int(r, 1);
  ProdID = r.Field(2);
  BS = Side(Int(r, 3));
  OT = Int(r, 4);
  PT = PriceType(r.Field(5));
  Price = Num(r, 6);
  Vol = Int(r, 7);
  OrderNo = r.Field(8);
  MatchVol = Int(r, 10);
  Vol2 = Int(r, 22);
  int open = Vol2 - MatchVol;
  RemainVol = Int(r, 15) == 1 || open < 0 ? 0 : open;
  const int bits = Int(r, 12);
  Flags &= ~(ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRICE_MODIFIABLE);
  if (bits & 1) Flags |= ORDER_FLAG_CANCELLABLE;
  if (bits & 2) Flags |= ORDER_FLAG_MODIFIABLE;
  if (bits & 4) Flags |= ORDER_FLAG_PRICE_MODIFIABLE;
  OrderTime = COrderUtil::ConvertTime(Int(r, 13), Int(r, 14));
  Stamp(*this, Int(r, 0), OrderTime);
  StatusCode = Int(r, 15);
  StatusKind = 1;
  StatusText = r.Field(16);
  OID = r.Field(17);
  NoteText = r.Field(19);
  if (!r.Field(21).IsEmpty()) AccDeal = r.Field(21);
  Cond = Condition(r.Field(33));
  if (!r.Field(37).IsEmpty()) ProdName = r.Field(37);
  return TRUE;
}

// Fill: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price, 6 filled, 8 order
// number, 9/10 date and clock of the fill, 13 account, 14 order id, 16 name.
BOOL COrder::ImportMatchResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  TT = Int(r, 1);
  ProdID = r.Field(2);
  BS = Side(Int(r, 3));
  OT = Int(r, 4);
  Price = Num(r, 5);
  MatchVol = Int(r, 6);
  Vol = MatchVol;
  RemainVol = 0;
  OrderNo = r.Field(8);
  OrderTime = COrderUtil::ConvertTime(Int(r, 9), Int(r, 10));
  Stamp(*this, Int(r, 0), OrderTime);
  if (!r.Field(13).IsEmpty()) AccDeal = r.Field(13);
  OID = r.Field(14);
  if (!r.Field(16).IsEmpty()) ProdName = r.Field(16);
  return TRUE;
}

// Past stock fill: 0 date, 1 trade kind, 2 symbol, 3 side, 4 credit kind, 5 price, 6 filled,
// 7 amount, 8 fill time, 15 name.
BOOL COrder::ImportStockHisMatch2Data(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  TT = Int(r, 1);
  ProdID = r.Field(2);
  BS = Side(Int(r, 3));
  OT = Int(r, 4);
  Price = Num(r, 5);
  PriceDecimals = PriceDecimals2 = -1;
  MatchVol = Int(r, 6);
  Vol = MatchVol;
  RemainVol = 0;
  Amt[0] = Num(r, 7);
  if (!r.Field(15).IsEmpty()) ProdName = r.Field(15);
  return TRUE;
}

// Day's futures or options order: 0 date, 1 account, 2 order id, 3 order number, 4 product
// type, 5/6 first leg and name, 7 side, 8/9 second leg and name, 10 its side, 11 price type,
// 12 price, 13/14 creation date and clock, 15 condition, 16 offset, 17 ordered, 18 ordered less
// cancelled, 19 filled, 21 1 when closed, 22 state text, 28 bits 1 cancellable, 2 changeable and
// 4 price changeable, 30/31 error message and code, 40/41 refused at a price (Y or 1) and
// that price.
BOOL COrder::ImportQueryFutOptData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 5)) return FALSE;
  const YorvP_RECORD& r = *rec;
  ProdID = r.Field(5);
  ProdName = r.Field(6);
  ProdID2 = r.Field(8);
  ProdName2 = r.Field(9);
  DealType = FutOptKind(r, 4, !ProdID2.IsEmpty());
  TT = PairTradeType(DealType, TT);
  if (!r.Field(1).IsEmpty()) AccDeal = r.Field(1);
  OID = r.Field(2);
  OrderNo = r.Field(3);
  BS = Side(Int(r, 7));
  QtyAry[5] = ProdID2.IsEmpty() ? 0 : Side(Int(r, 10));
  PT = PriceType(r.Field(11));
  Price = Num(r, 12);
  OrderTime = COrderUtil::ConvertTime(Int(r, 13), Int(r, 14));
  Stamp(*this, Int(r, 0), OrderTime);
  Cond = Condition(r.Field(15));
  Offset = Int(r, 16);
  Vol = Int(r, 17);
  MatchVol = Int(r, 19);
  int open = Int(r, 18) - MatchVol;
  RemainVol = Int(r, 21) == 1 || open < 0 ? 0 : open;
  const int bits = Int(r, 28);
  Flags &= ~(ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRICE_MODIFIABLE);
  if (bits & 1) Flags |= ORDER_FLAG_CANCELLABLE;
  if (bits & 2) Flags |= ORDER_FLAG_MODIFIABLE;
  if (bits & 4) Flags |= ORDER_FLAG_PRICE_MODIFIABLE;
  StatusText = r.Field(22);
  StatusKind = 1;
  NoteText = r.Field(30);
  ErrorCode = r.Field(31);
  if (ErrorCode == "0") ErrorCode.Empty();  // the code of an order without error
  const CString reject = r.Field(40);
  RejectFlag = reject == "1" || reject.CompareNoCase("Y") == 0;
  RejectPrice = Num(r, 41);
  return TRUE;
}

// Hong Kong holding: 0 symbol, 1 H1, 2 position, 3 H2, 4 H4, 5 H3, 6 H5, 7 currency, 8 name,
// 9 trade type, 10 shares offered in working sells, 12 cost, 14 previous close, 15 shares held on
// margin, 16 those of them offered in working margin sells.
BOOL COrder::ImportHKHoldingRec(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 0)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 4;
  TT = Int(r, 9);
  BS = 0;
  ProdID = r.Field(0);
  ProdName = r.Field(8);
  ProdID2.Empty();
  ProdName2.Empty();
  const int fields[6] = {1, 3, 5, 4, 6, 2};
  for (int k = 0; k < 28; ++k) QtyAry[k] = k < 6 ? Int(r, fields[k]) : 0;
  // The shares held on margin and those of them the working margin sells offer.
  QtyAry[6] = Int(r, 15);
  QtyAry[10] = Int(r, 16);
  Vol = QtyAry[5];
  Vol2 = Int(r, 10);
  MatchVol = 0;
  RemainVol = 0;
  Currency = r.Field(7);
  Price2 = Num(r, 12);
  RTPrice = Num(r, 14);
  Price = RTPrice;
  return TRUE;
}

// Hong Kong day's order: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price type,
// 6 price, 7 ordered, 8 order number, 9 filled, 10 reduced, 11 bits 1 cancellable and 2
// modifiable, 12/13 creation date and clock, 15 state text, 16 order id, 17 source, 20 code
// text, 21 currency, 22 state number, 23 average fill price, 25 account.
BOOL COrder::ImportHKQueryResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 4;
  TT = Int(r, 1);
  ProdID = r.Field(2);
  BS = Side(Int(r, 3));
  OT = Int(r, 4);
  PT = PriceType(r.Field(5));
  Price = Num(r, 6);
  Vol = Int(r, 7);
  OrderNo = r.Field(8);
  MatchVol = Int(r, 9);
  CancelVol = Int(r, 10);
  int open = Vol - CancelVol - MatchVol;
  RemainVol = open < 0 ? 0 : open;
  int bits = Int(r, 11);
  Flags &= ~(ORDER_FLAG_CANCELLABLE | ORDER_FLAG_MODIFIABLE | ORDER_FLAG_PRE_CANCELLABLE);
  if (bits & 1) Flags |= ORDER_FLAG_CANCELLABLE;
  if (bits & 2) Flags |= ORDER_FLAG_MODIFIABLE;
  if (bits & 8) Flags |= ORDER_FLAG_PRE_CANCELLABLE;
  OrderTime = COrderUtil::ConvertTime(Int(r, 12), Int(r, 13));
  Stamp(*this, Int(r, 0), OrderTime);
  StatusKind = 1;
  StatusText = r.Field(15);
  OID = r.Field(16);
  Source = r.Field(17);
  NoteText = r.Field(20);
  Currency = r.Field(21);
  OrderState = Int(r, 22);
  Price2 = Num(r, 23);
  if (!r.Field(25).IsEmpty()) AccDeal = r.Field(25);
  return TRUE;
}

// Hong Kong fill: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price, 6 filled,
// 8 order number, 9/10 date and clock of the fill, 12 fee, 13 order id, 15 currency, 16 source,
// 17 price type, 22 account.
BOOL COrder::ImportHKMatchResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 4;
  TT = Int(r, 1);
  ProdID = r.Field(2);
  BS = Side(Int(r, 3));
  OT = Int(r, 4);
  Price = Num(r, 5);
  MatchVol = Int(r, 6);
  Vol = MatchVol;
  RemainVol = 0;
  OrderNo = r.Field(8);
  OrderTime = COrderUtil::ConvertTime(Int(r, 9), Int(r, 10));
  Stamp(*this, Int(r, 0), OrderTime);
  IntAmt[0] = std::atoll(r.Field(12).GetString());
  OID = r.Field(13);
  Currency = r.Field(15);
  Source = r.Field(16);
  PT = PriceType(r.Field(17));
  if (!r.Field(22).IsEmpty()) AccDeal = r.Field(22);
  return TRUE;
}

// Futures or options position: 0 product type, 1/2 first leg and name, 3 side, 4/5 second leg
// and name, 6 its side, 7 quantity, 8 average price, 9 gain, 10 reference price, 11 deposit,
// 12 trade date, 13 second quantity, 14 second average price, 15 second gain, 17 second
// deposit, 21 currency, 34 offset, 35 order id, 36 order number.
BOOL COrder::ImportFutOptQueryOIData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 1)) return FALSE;
  const YorvP_RECORD& r = *rec;
  ProdID = r.Field(1);
  ProdName = r.Field(2);
  ProdID2 = r.Field(4);
  ProdName2 = r.Field(5);
  DealType = FutOptKind(r, 0, !ProdID2.IsEmpty());
  // The record names no trade type: the kind gives it (futures 5, options 6, an options pair 8,
  // a futures pair 10), the number the position lists filter by.
  TT = DealType == 1 ? 5 : DealType == 2 ? 6 : DealType == 3 ? 8 : 10;
  BS = Side(Int(r, 3));
  QtyAry[5] = ProdID2.IsEmpty() ? 0 : Side(Int(r, 6));
  Vol = Int(r, 7);
  Price = Num(r, 8);
  Amt[0] = Num(r, 9);
  RTPrice = Num(r, 10);
  Amt[1] = Num(r, 11);
  OrderTime = COrderUtil::ConvertTime(Int(r, 12), 0);
  OIMark = Int(r, 12);
  OIMark2 = OIMark;
  Vol2 = Int(r, 13);
  Price2 = Num(r, 14);
  Amt[2] = Num(r, 15);
  Amt[3] = Num(r, 17);
  AttrValue1 = Num(r, 19);
  AttrValue2 = Num(r, 20);
  Currency = r.Field(21);
  Offset = Int(r, 34);
  OID = r.Field(35);
  OrderNo = r.Field(36);
  MatchVol = 0;
  RemainVol = 0;
  return TRUE;
}

// Futures or options fill: 0 date, 1 product type, 2/3 first leg and name, 4 side, 6 price,
// 7 filled, 8 offset, 9 condition, 10/11 second leg and name, 12 its side, 13 its price, 14 its
// quantity, 15 order number, 16 clock, 18 fee, 19 tax, 20 account, 21 currency, 22 order id,
// 23 source.
BOOL COrder::ImportFutOptQueryMatchData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  ProdID = r.Field(2);
  ProdName = r.Field(3);
  ProdID2 = r.Field(10);
  ProdName2 = r.Field(11);
  DealType = FutOptKind(r, 1, !ProdID2.IsEmpty());
  TT = PairTradeType(DealType, TT);
  BS = Side(Int(r, 4));
  QtyAry[5] = ProdID2.IsEmpty() ? 0 : Side(Int(r, 12));
  Price = Num(r, 6);
  MatchVol = Int(r, 7);
  Vol = MatchVol;
  RemainVol = 0;
  Offset = Int(r, 8);
  CString cond = r.Field(9);
  Cond = cond == "I" || cond == "F" ? cond[0] : 'R';
  Price2 = Num(r, 13);
  Vol2 = Int(r, 14);
  OrderNo = r.Field(15);
  OrderTime = COrderUtil::ConvertTime(Int(r, 0), Int(r, 16));
  Stamp(*this, Int(r, 0), OrderTime);
  IntAmt[0] = std::atoll(r.Field(18).GetString());
  IntAmt[1] = std::atoll(r.Field(19).GetString());
  if (!r.Field(20).IsEmpty()) AccDeal = r.Field(20);
  Currency = r.Field(21);
  OID = r.Field(22);
  Source = r.Field(23);
  return TRUE;
}

// Statement: 0 trade date, 2 symbol, 3 trade type, 4 side, 5 order type, 6 quantity, 7 price,
// 8 fee, 9 tax, 10 amount, 11 net amount, 12-17 the brokerage's other amounts, 18 name, 29 day-
// trade gain, 32 source.
BOOL COrder::ImportBookStockResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  OrderTime = COrderUtil::ConvertTime(Int(r, 0), 0);
  ProdID = r.Field(2);
  TT = Int(r, 3);
  BS = Side(Int(r, 4));
  OT = Int(r, 5);
  Vol = Int(r, 6);
  Price = Num(r, 7);
  const int amounts[8] = {8, 9, 12, 13, 14, 15, 16, 17};
  for (int k = 0; k < 8; ++k) IntAmt[k] = std::atoll(r.Field(amounts[k]).GetString());
  Amt[0] = Num(r, 10);
  NetAmt = std::atoll(r.Field(11).GetString());
  if (!r.Field(18).IsEmpty()) ProdName = r.Field(18);
  Amt[1] = Num(r, 29);
  Source = r.Field(32);
  return TRUE;
}

// Credit position: 0 credit kind, 1 trade date, 2 symbol, 3 name, 4 price, 5 quantity, 6
// deducted quantity, 7/8 amount and its fallback, 9/11 financed amount and its fallback, 10/12
// deposit and its fallback, 13 maintenance ratio, 14 reference price, 17 order number, 27
// collateral.
BOOL COrder::ImportBookCreditResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  OT = Int(r, 0);
  OrderTime = COrderUtil::ConvertTime(Int(r, 1), 0);
  ProdID = r.Field(2);
  ProdName = r.Field(3);
  Price = Num(r, 4);
  Vol = Int(r, 5);
  Vol2 = Int(r, 6);
  Amt[0] = Num(r, 7);
  Amt[1] = Num(r, 8);
  const int amounts[4] = {9, 11, 10, 12};
  for (int k = 0; k < 4; ++k) IntAmt[k] = std::atoll(r.Field(amounts[k]).GetString());
  Amt[2] = Num(r, 13);
  RTPrice = Num(r, 14);
  OrderNo = r.Field(17);
  IntAmt[4] = std::atoll(r.Field(27).GetString());
  return TRUE;
}

bool COrder::ImportOrder(const COrder* other) {
  if (!other || other->ProdID.IsEmpty()) return false;
  if (other != this) *this = *other;
  return true;
}

bool COrder::ImportOrder(const CreditPosition& credit) {
  if (credit.id.IsEmpty()) return false;
  ProdID = credit.id;
  OT = credit.kind;
  Vol = static_cast<int>(credit.shares);
  InfoText = credit.date;
  Amt[0] = credit.first;
  Amt[1] = credit.second;
  Amt[2] = credit.closeRatio;
  RTPrice = credit.price;
  return true;
}

bool COrder::ImportOrder(const FutOptFillRow& group) {
  if (group.symbol.IsEmpty()) return false;
  DealType = group.combination ? (group.product == 1 ? 3 : 6) : (group.product == 1 ? 2 : 1);
  TT = PairTradeType(DealType, TT);
  ProdID = group.symbol;
  ProdID2 = group.combination && !group.legs.empty() ? group.legs.front().symbol : CString();
  ExtraMark = group.combination ? 1 : 0;
  OrderNo = group.orderNo;
  BS = group.side;
  Offset = group.offset;
  MatchVol = static_cast<int>(group.contracts);
  Price = group.price;
  RTPrice = group.livePrice;
  InfoText = group.time;
  Source = group.source;
  return true;
}

namespace {

const std::vector<CString>* DetailRow(const YorvP_RECORD* rec, int index) {
  if (!rec || index < 0 || index >= static_cast<int>(rec->details.size())) return nullptr;
  return &rec->details[index];
}

CString At(const std::vector<CString>& row, int n) { return n < static_cast<int>(row.size()) ? row[n] : CString(); }
int IntAt(const std::vector<CString>& row, int n) { return std::atoi(At(row, n).GetString()); }
double NumAt(const std::vector<CString>& row, int n) { return std::atof(At(row, n).GetString()); }

}  // namespace

// Stock order event: 0 event, 1/2 date and clock, 3 cancelled, 5 price, 6 filled, 8 source.
BOOL COrder::ImportQueryDetailData(const YorvP_RECORD* rec, int index) {
  const std::vector<CString>* row = DetailRow(rec, index);
  if (!row) return FALSE;
  EventKind = IntAt(*row, 0);
  OrderTime = COrderUtil::ConvertTime(IntAt(*row, 1), IntAt(*row, 2));
  CancelVol = IntAt(*row, 3);
  Price = NumAt(*row, 5);
  MatchVol = IntAt(*row, 6);
  if (!At(*row, 8).IsEmpty()) Source = At(*row, 8);
  return TRUE;
}

// Futures or options order event: 0 event, 1/2 date and clock, 3 cancelled, 5 price, 6 filled,
// 7/8 the second leg's price and quantity, 11 source.
BOOL COrder::ImportFutOptQueryDetailData(const YorvP_RECORD* rec, int index) {
  const std::vector<CString>* row = DetailRow(rec, index);
  if (!row) return FALSE;
  EventKind = IntAt(*row, 0);
  OrderTime = COrderUtil::ConvertTime(IntAt(*row, 1), IntAt(*row, 2));
  CancelVol = IntAt(*row, 3);
  Price = NumAt(*row, 5);
  MatchVol = IntAt(*row, 6);
  Price2 = NumAt(*row, 7);
  Vol2 = IntAt(*row, 8);
  if (!At(*row, 11).IsEmpty()) Source = At(*row, 11);
  return TRUE;
}
