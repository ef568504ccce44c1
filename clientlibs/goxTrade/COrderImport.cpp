// The imports of stock result records into orders. The field numbers are those of the trade
// service's answers as YorvProxy2 hands them on (one record per answer row).
#include <cstdlib>
#include <string>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/COrder.h"

namespace {

int Int(const YorvP_RECORD& r, int n) { return std::atoi(r.Field(n).GetString()); }
double Num(const YorvP_RECORD& r, int n) { return std::atof(r.Field(n).GetString()); }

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

bool HasSymbol(const YorvP_RECORD* rec, int field) { return rec && !rec->Field(field).IsEmpty(); }

}  // namespace

// Holding: 0 type, 1 symbol, 2-29 four groups of seven quantities, 31 cost, 32 name,
// 33 reference price.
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
  return TRUE;
}

// Day's order: 0 date, 1 trade type, 2 symbol, 3 side, 4 order type, 5 price type, 6 price,
// 7 ordered, 8 order number, 10 filled, 11 cancelled, 13/14 creation date and clock, 15 1 when
// the order is closed, 16 state text, 17 order id, 19 code text, 21 account, 22 ordered less
// cancelled, 33 condition.
BOOL COrder::ImportQueryResData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 2)) return FALSE;
  const YorvP_RECORD& r = *rec;
  DealType = 0;
  TT = Int(r, 1);
  ProdID = r.Field(2);
  BS = Side(Int(r, 3));
  OT = Int(r, 4);
  PT = Int(r, 5);
  Price = Num(r, 6);
  Vol = Int(r, 7);
  OrderNo = r.Field(8);
  MatchVol = Int(r, 10);
  int open = Int(r, 22) - MatchVol;
  RemainVol = Int(r, 15) == 1 || open < 0 ? 0 : open;
  OrderTime = COrderUtil::ConvertTime(Int(r, 13), Int(r, 14));
  StatusCode = Int(r, 15);
  StatusKind = 1;
  StatusText = r.Field(16);
  OID = r.Field(17);
  NoteText = r.Field(19);
  if (!r.Field(21).IsEmpty()) AccDeal = r.Field(21);
  Cond = Condition(r.Field(33));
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
  if (!r.Field(13).IsEmpty()) AccDeal = r.Field(13);
  OID = r.Field(14);
  if (!r.Field(16).IsEmpty()) ProdName = r.Field(16);
  return TRUE;
}

// Day's futures or options order: 0 date, 1 account, 2 order id, 3 order number, 4 product
// type, 5/6 first leg and name, 7 side, 8/9 second leg and name, 10 its side, 11 price type,
// 12 price, 13/14 creation date and clock, 15 condition, 16 offset, 17 ordered, 18 ordered less
// cancelled, 19 filled, 21 1 when closed, 22 state text.
BOOL COrder::ImportQueryFutOptData(const YorvP_RECORD* rec) {
  if (!HasSymbol(rec, 5)) return FALSE;
  const YorvP_RECORD& r = *rec;
  ProdID = r.Field(5);
  ProdName = r.Field(6);
  ProdID2 = r.Field(8);
  ProdName2 = r.Field(9);
  DealType = !ProdID2.IsEmpty() ? 3 : (Int(r, 4) == 1 ? 2 : 1);
  if (!r.Field(1).IsEmpty()) AccDeal = r.Field(1);
  OID = r.Field(2);
  OrderNo = r.Field(3);
  BS = Side(Int(r, 7));
  QtyAry[5] = ProdID2.IsEmpty() ? 0 : Side(Int(r, 10));
  PT = Int(r, 11);
  Price = Num(r, 12);
  OrderTime = COrderUtil::ConvertTime(Int(r, 13), Int(r, 14));
  Cond = Condition(r.Field(15));
  Offset = Int(r, 16);
  Vol = Int(r, 17);
  MatchVol = Int(r, 19);
  int open = Int(r, 18) - MatchVol;
  RemainVol = Int(r, 21) == 1 || open < 0 ? 0 : open;
  StatusText = r.Field(22);
  StatusKind = 1;
  return TRUE;
}
