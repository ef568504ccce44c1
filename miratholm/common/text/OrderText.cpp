/*
 * Joins order texts from strings loaded by id and counts volume in whole units. The functions that
 * take parts empty the output, then test the bits from low to high, so the pieces keep one order
 * whatever the combination. A code without a string becomes id 0 and adds nothing, or takes a
 * default id where the switch or condition names one. GetWholeVolumeUnits relies on
 * GetVolumeUnitRemainder, and both raise units below 1 to 1 before dividing.
 */
#include "miratholm/common/text/OrderText.h"

namespace {

// Loads into a temporary because LoadString replaces the content of its string; loading into out
// would drop the pieces already joined.
void AppendString(CString* out, UINT id) {
  CString s;
  if (s.LoadString(id)) *out += s;
}

// The brackets are added whatever the load gives, so callers test the id for 0 first.
void AppendBracketed(CString* out, UINT id) {
  CString s;
  s.LoadString(id);
  *out += '(';
  *out += s;
  *out += ')';
}

// 0 means the side has no word, which AppendIf skips.
UINT SideString(int side) { return side == 'B' ? 37201 : side == 'S' ? 37202 : 0; }

void AppendIf(CString* out, UINT id) {
  if (id) AppendString(out, id);
}

// A trading unit below 1 would divide by zero (or count backwards): it counts as one share.
int AtLeastOne(int unit) { return unit < 1 ? 1 : unit; }

// Without a deal manager the lot size is 1, so a TT 9 quantity has no remainder and every share
// counts as a whole unit.
int LotSizeOf(const COrder* order) {
  CDealMgr* mgr = DealMgr();
  return AtLeastOne(mgr ? mgr->GetProdLotSize(order->ProdID) : 1);
}

}  // namespace

CString* GetTradeActionName(CString* out, UINT command) {
  const char* name;
  switch (command) {
    case 6901: case 6905: case 6906: case 6918: name = "Cancel"; break;
    case 6902: name = "Modify"; break;
    case 6903: name = "ModifyPrice"; break;
    case 6904: case 6907: case 6908: name = "Order"; break;
    case 6914: name = "Detail"; break;
    default: name = "Unknow Trade"; break;
  }
  *out = name;
  return out;
}

CString* GetOrderActionText(CString* out, int action) {
  static const UINT ids[] = {37276, 37277, 37278, 37369};
  out->Empty();
  // The range test must come before the index; other actions leave the text emptied above.
  if (action >= 0 && action < 4) out->LoadString(ids[action]);
  return out;
}

CString* GetConditionText(CString* out, int condition) {
  out->Empty();
  switch (condition) {
    case 'F': out->LoadString(37282); break;
    case 'I': out->LoadString(37283); break;
    case 'R': out->LoadString(37279); break;
    default: break;
  }
  return out;
}

CString* FormatOrderSummary(CString* out, const COrder* order, BYTE parts) {
  out->Empty();
  if (!order) return out;
  if (parts & 1) AppendIf(out, order->OT == 5 ? 37204 : order->OT == 6 ? 37205 : 0);
  if (parts & 2) AppendIf(out, SideString(order->BS));
  if (parts & 4) {
    UINT id = 0;
    switch (order->TT) {
      case 1: id = 37233; break;
      case 2: id = 37147; break;
      case 9: id = 37207; break;
      case 11: id = 38081; break;
      default: break;
    }
    if (id) AppendBracketed(out, id);
  }
  if (parts & 8) {
    CDealMgr* mgr = DealMgr();
    // With no deal manager running, the order counts as not simulated and the condition is shown.
    if (!mgr || !mgr->IsTradeSimType(0)) {
      // GetConditionText empties its target, so it needs a string of its own here.
      CString cond;
      *out += *GetConditionText(&cond, order->Cond);
    }
  }
  return out;
}

CString* FormatOrderKindText(CString* out, const COrder* order, BYTE parts) {
  out->Empty();
  if (!order) return out;
  // Any OT other than 5 or 6 still gives a word here, while FormatOrderSummary leaves that piece
  // out.
  if (parts & 1) AppendString(out, order->OT == 5 ? 37158 : order->OT == 6 ? 37159 : 37153);
  if (parts & 2) AppendIf(out, order->BS == 'B' ? 37143 : order->BS == 'S' ? 37144 : 0);
  if (parts & 4) {
    UINT id = 0;
    switch (order->TT) {
      case 1: id = 37146; break;
      case 2: id = 37147; break;
      case 9: id = 37199; break;
      default: break;
    }
    // The switch has no case for TT 100 to 199, so without PT 5 such an order gets no bracketed
    // piece.
    if (order->TT >= 100 && order->TT <= 199 && order->PT == 5) id = 51035;
    if (id) AppendBracketed(out, id);
  }
  return out;
}

CString* FormatOrderTypeText(CString* out, int orderType, int side, BYTE parts) {
  out->Empty();
  if (parts & 1) {
    UINT id;
    switch (orderType) {
      case 1: case 3: case 5: id = 37158; break;
      case 2: case 4: case 6: id = 37159; break;
      case 7: id = 61231; break;
      case 8: id = 61232; break;
      case 9: id = 61233; break;
      case 16: id = 61307; break;
      default: id = 37153; break;
    }
    AppendString(out, id);
  }
  if (parts & 2) AppendIf(out, side == 'B' ? 37143 : side == 'S' ? 37144 : 0);
  return out;
}

CString* FormatOrderTitleText(CString* out, const COrder* order, int side, BYTE parts) {
  out->Empty();
  if (!order) return out;
  if (parts & 1) AppendIf(out, order->Offset == 0 ? 50355 : order->Offset == 1 ? 50356 : order->Offset == 3 ? 50361 : 0);
  // The side comes from the argument; the order's own BS is not read.
  if (parts & 2) AppendIf(out, SideString(side));
  if (parts & 4) {
    CString cond;
    *out += *GetConditionText(&cond, order->Cond);
  }
  if ((parts & 8) && order->ExtraMark == 1) AppendBracketed(out, 61332);
  return out;
}

int MergeOrderLegSymbols(COrder* order, CString& out, char& outFlag) {
  if (!order) return 105;
  return COrder::MergeOptFutID(&out, &outFlag, order->DealType, order->ProdID, order->QtyAry[0],
                               order->ProdID2, order->SecondBS());
}

int GetVolumeUnitRemainder(const COrder* order, int quantity) {
  if (!order) return 0;
  int unit;
  // TT 1 counts its remainder in the product's unit for trade type 0, which may differ from the
  // order's own unit.
  if (order->TT == 1) unit = AtLeastOne(COrderUtil::GetVolUnit(order->DealType, 0, order->ProdID));
  else if (order->TT == 9) unit = LotSizeOf(order);
  else unit = AtLeastOne(order->GetVolUnit());
  // The remainder takes the sign of quantity: -2500 with a unit of 1000 gives -500.
  return quantity % unit;
}

// For TT 1 the remainder and the divisor can use different units. With 5700 shares, a type 0 unit
// of 500 and an own unit of 1000, the remainder is 200 and 5500 / 1000 gives 5.
int GetWholeVolumeUnits(const COrder* order, int quantity) {
  if (!order) return 0;
  const int unit = order->TT == 9 ? LotSizeOf(order) : AtLeastOne(order->GetVolUnit());
  return (quantity - GetVolumeUnitRemainder(order, quantity)) / unit;
}
