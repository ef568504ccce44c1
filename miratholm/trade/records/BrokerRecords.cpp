#include "miratholm/trade/records/BrokerRecords.h"

#include <climits>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/mfc/COleDateTime.h"

using namespace rowcells;

IMPLEMENT_DYNAMIC(CStockQuilQueryNextRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockQuilQueryAuthRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockQuilBook, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockQuilQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CQuilHoldingDealRecChk, CStockTradeRec)
IMPLEMENT_DYNAMIC(CQuilMatch, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavQueryOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavHoldingRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavHoldingSellRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CTruvHoldingRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CTruvHoldingSellRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CTruvQueryRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CTruvQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavAccBalanceBYRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavAccBalanceBBRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavAccBalanceBTRec, CStockTradeRec)

namespace {

constexpr UINT kStrAfterHours = 37230;
constexpr UINT kStrNoSymbol = 38220;

void FreeButtons(CPtrArray* pButtons) { delete new CLombButtonsItem(pButtons); }

// The side text of the edition rows: its after-hours mark for PT 5, coloured by the side, then
// by the service's side colouring.
CXTPReportRecordItemText* QuilSide(const COrder& o) {
  CXTPReportRecordItemText* cell = SideCell(o, TRUE);
  if (o.PT == 5) {
    CString text;
    text.Format("%s(%s)", SideText(o.BS).GetString(), TradeString(kStrAfterHours).GetString());
    cell->SetValue(text);
  }
  return cell;
}

// The price of an order row whose price may be given by its kind.
CXTPReportRecordItem* KindPrice(const COrder& o, bool plainNumber) {
  if (o.Price != 0) {
    if (plainNumber) return Plain(o.Price, MakeDecimalFormat(o.PriceDecimals));
    return NumF(o.Price, MakeDecimalFormat(o.PriceDecimals));
  }
  return NumText(ZeroPriceText(o.PT));
}

// The after-hours mark of an order: a check box only where the product trades after hours.
CLombKeyedTextItem* AfterHoursMark(const COrder& o, BOOL bChecked) {
  auto* cell = new CLombKeyedTextItem(bChecked, o.OptionFlag != 0 ? TradeString(kStrAfterHours) : CString());
  if (o.OptionFlag == 0) {
    cell->HasCheckbox(FALSE);
    cell->SetEditable(FALSE);
  }
  return cell;
}

// Lots of a share count, the shares' unit word for odd lots.
CReportRecordItemNumber* Lots(const COrder& o, int shares) {
  return NumSuffix(shares / std::max(1, o.GetVolUnit()), UnitText(o));
}

CReportRecordItemNumber* Price3(const COrder& o) {
  if (o.Price == 0) return NumText(GetPriceTypeText(&o));
  return NumF(o.Price, "%.3f");
}

// Whether the order's trade service offers the price kinds of foreign orders (its Hong Kong
// option's third word).
bool OffersPriceKinds(const COrder& o) {
  CDealMgr* deal = DealMgr();
  ITSConfig* config = deal != nullptr ? deal->GetConfigObject(o.TSID.IsEmpty() ? nullptr : o.TSID.GetString()) : nullptr;
  if (config == nullptr) return false;
  int block[4] = {};
  const bool kinds = config->GetHKOptionSetting(block) && block[2] != 0;
  config->Release();
  return kinds;
}

int OTColorIndex(int ot) {
  switch (ot) {
    case 0: return 36;
    case 1: case 3: case 5: return 37;
    case 2: case 4: case 6: return 38;
    default: return 29;
  }
}

}  // namespace

// ---- Quil ----

CStockQuilQueryNextRec::CStockQuilQueryNextRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                               std::unique_ptr<COrder> pOrder, BOOL bEditable) {
  if (!pOrder) {
    FreeButtons(pButtons.release());
    return;
  }
  const COrder& o = *pOrder;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons.release()));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(QuilSide(o));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Num(OpenVolume(o)));
  AddItem(KindPrice(o, true));
  AddItem(Text(o.ExtraText));
  AddItem(Text(o.OID));
  AddItem(StatusCell(o));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

CStockQuilQueryAuthRec::CStockQuilQueryAuthRec(BOOL bChecked, CPtrArray* pButtons, std::unique_ptr<COrder> pOrder,
                                               BOOL bEditable) {
  if (!pOrder) {
    FreeButtons(pButtons);
    return;
  }
  const COrder& o = *pOrder;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(QuilSide(o));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Num(OpenVolume(o)));
  if (o.TT == 100 && o.PT == 4) AddItem(NumText(TradeString(kStrPriceMarket)));
  else if (o.TT == 100) AddItem(KindPrice(o, false));
  else AddItem(NumF(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(Text(o.ExtraText));
  AddItem(Num(o.RemainVol));
  AddItem(Num(o.MatchVol));
  CString fill;
  if (o.Price2 != 0) fill.Format("%.3f", o.Price2);
  CReportRecordItemNumber* fillCell = NumText(fill);
  fillCell->SetBlankWhenZero(o.Price2 == 0);  // no fill price: an empty cell, not its 0
  AddItem(fillCell);
  AddItem(Text(o.OrderNo));
  AddItem(StatusCell(o));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

CStockQuilBook::CStockQuilBook(COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  const CString price = MakeDecimalFormat(o.PriceDecimals);
  AddItem(Text(o.KindText));
  AddItem(Text(o.ProdID == "--" ? TradeString(kStrNoSymbol) : o.FormatSymbolString(1)));
  CXTPReportRecordItemText* side = QuilSide(o);
  if (o.BS == 'N') side->SetValue("--");
  AddItem(side);
  AddItem(Text(o.MatchVol == -1 ? CString("--") : Grouped(o.MatchVol, "%.0f")));
  if (o.Amt[0] != -1) AddItem(NumF(o.Amt[0], price));
  else AddItem(NumText("--"));
  AddItem(Text(o.Amt[9] != -1 ? Grouped(o.Amt[9], "%.2f") : CString("--")));
  for (int slot = 1; slot <= 8; ++slot) AddItem(NumF(o.Amt[slot], "%.2f"));
  AddItem(Text(o.ExtraText));
  AddItem(Text(o.Time2 == -1 ? CString("--") : COleDateTime(o.Time2).Format("%Y/%m/%d")));
  AddItem(Text(o.NoteText));
  SetOrder(owned.release());
}

void CStockQuilBook::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS*) {}

CStockQuilQueryMatchRec::CStockQuilQueryMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Date(o.TradeTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(QuilSide(o));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(o.MatchVol));
  auto decimals = [&o] { return new CReportRecordItemNumber(o.Price, o.PriceDecimals, "", "", 0); };
  if (o.TT == 100 && o.PT == 4) AddItem(NumText(TradeString(kStrPriceMarket)));
  else if (o.TT == 100 && o.Price == 0) AddItem(NumText(ZeroPriceText(o.PT)));
  else AddItem(decimals());
  AddItem(NumF(o.Amt[0], "%.2f"));
  AddItem(Text(o.ExtraText));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

CQuilHoldingDealRecChk::CQuilHoldingDealRecChk(BOOL bChecked, CPtrArray* pButtons, std::unique_ptr<COrder> pOrder) {
  if (!pOrder) {
    FreeButtons(pButtons);
    return;
  }
  const COrder& o = *pOrder;
  auto* check = Check(bChecked);
  if (o.QtyAry[0] - o.QtyAry[4] < 1) {
    // Nothing left to sell: no box to tick.
    check->HasCheckbox(FALSE);
    check->SetEditable(FALSE);
  }
  AddItem(check);
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0.0));
  AddItem(Num(o.Vol));
  AddItem(new CLombRecItemComboSpinVol(o.Vol, 2, INT_MAX));
  AddItem(new CLombRecItemComboSpin(o.Price, 1));
  AddItem(Text(o.ExtraText));
  AddItem(AfterHoursMark(o, FALSE));
  SetOrder(pOrder.release());
}

void CQuilHoldingDealRecChk::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                            XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  ApplyRowMetrics(pDrawArgs, pItemMetrics);
  if (pItemMetrics != nullptr)
    pItemMetrics->clrBackground = GetColor(m_pOrder != nullptr ? OTColorIndex(m_pOrder->OT) : 29);
}

CQuilMatch::CQuilMatch(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(QuilSide(o));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(o.Vol));
  AddItem(Plain(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(NumF(o.Amt[0], "%.2f"));
  AddItem(Text(o.ExtraText));
  AddItem(Text(o.Amt[2] > 0 ? Grouped(o.Amt[2], "%.02f") : CString()));
  AddItem(Text(o.OrderNo));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

// ---- Skav and Truv ----

CSkavQueryOrderRec::CSkavQueryOrderRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                       std::unique_ptr<COrder> pOrder, std::unique_ptr<CPtrArray> pButtons2,
                                       BOOL bEditable) {
  FreeButtons(pButtons2.release());
  if (!pOrder) {
    FreeButtons(pButtons.release());
    return;
  }
  const COrder& o = *pOrder;
  const int divisor = o.DealType == 4 || o.TT == 1 ? 1 : 1000;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons.release()));
  AddItem(Text(o.AccUI));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  auto* side = Text(SideText(o.BS));
  side->SetTextColor(GetColor(o.BS == 'B' ? 0 : o.BS == 'S' ? 1 : 5));
  AddItem(side);
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(OpenVolume(o) / divisor));
  CString price;
  if (o.PT == 4) price = TradeString(kStrPriceMarket);
  else if (o.Price != 0) price.Format("%.3f", o.Price);
  else price = ZeroPriceText(o.PT);
  AddItem(NumText(price));
  AddItem(Text(o.ExtraText));
  AddItem(Num(o.RemainVol / divisor));
  AddItem(Num(o.MatchVol / divisor));
  if (o.Price2 > 0) AddItem(NumF(o.Price2, MakeDecimalFormat(o.PriceDecimals)));
  else AddItem(NumText("--"));
  AddItem(Text(o.OrderNo));
  AddItem(StatusCell(o));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

CSkavQueryMatchRec::CSkavQueryMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, FALSE));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Lots(o, o.Vol));
  AddItem(Price3(o));
  if (o.Amt[0] > 0) AddItem(NumF(o.Amt[0], "%.0f"));
  else AddItem(NumText("--"));
  AddItem(Text(o.ExtraText));
  AddItem(NumF(o.Amt[2], "%.2f"));
  AddItem(Text(o.OrderNo));
  SetOrder(pOrder.release());
}

CSkavHoldingRec::CSkavHoldingRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int* q = o.QtyAry;
  AddItem(new CLombButtonsItem(OwnButtons(6908, 8)));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0.0));
  for (int slot : {0, 2, 4, 3, 5}) AddItem(Num(q[slot]));
  AddItem(Num(q[3] + q[0] - q[5]));
  AddItem(Num(0));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

void CSkavHoldingRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pItemMetrics != nullptr) pItemMetrics->clrBackground = GetColor(29);
}

CSkavHoldingSellRec::CSkavHoldingSellRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Check(FALSE));
  AddItem(new CLombButtonsItem(OwnButtons(6904, 11)));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0.0));
  AddItem(Num(o.Vol));
  AddItem(new CLombRecItemComboSpinVol(o.Vol, 2, INT_MAX));
  if (OffersPriceKinds(o)) AddItem(new CLombRecItemComboSpinButton(o.Price, o.PT, o.DealType != 4, 1));
  else AddItem(new CLombRecItemComboSpin(o.Price, 1));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

CTruvHoldingRec::CTruvHoldingRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int* q = o.QtyAry;
  const int held = q[0] + q[3] - q[5];
  const int sellable = q[0] + q[3] - q[4] - o.RemainVol;
  AddItem(new CLombButtonsItem(sellable > 0 ? OwnButtons(6908, 8) : new CPtrArray));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0.0));
  for (int slot : {0, 2, 4, 3, 5}) AddItem(Num(q[slot]));
  AddItem(Num(sellable));
  AddItem(Num(o.RemainVol));
  AddItem(Num(held));
  AddItem(NumF(0, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

CTruvHoldingSellRec::CTruvHoldingSellRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int* q = o.QtyAry;
  const int sellable = q[0] + q[3] - q[4] - o.RemainVol;
  AddItem(Check(FALSE, sellable > 0));
  AddItem(new CLombButtonsItem(sellable > 0 ? OwnButtons(6904, 11) : new CPtrArray));
  auto* ot = new CLombRecItemCombo(static_cast<UINT>(o.OT));
  ot->SetClearOnOutsidePress(TRUE);
  AddItem(ot);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0.0));
  AddItem(Num(sellable));
  AddItem(new CLombRecItemComboSpinVol(sellable, 2, INT_MAX));
  AddItem(new CLombRecItemComboSpin(o.Price, 1));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

CTruvQueryRec::CTruvQueryRec(BOOL bChecked, CPtrArray* pButtons, std::unique_ptr<COrder> pOrder, BOOL bEditable) {
  if (!pOrder) {
    FreeButtons(pButtons);
    return;
  }
  const COrder& o = *pOrder;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Date(o.OrderTime, "%H:%M:%S"));
  AddItem(Text(o.OrderNo));
  AddItem(SideCell(o, FALSE));
  AddItem(Text(TradeString(o.OT == 10 ? 59580 : 59582)));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Lots(o, o.Vol));
  AddItem(Price3(o));
  if (o.MatchVol > 0) AddItem(NumF(o.Price2, "%.3f"));
  else AddItem(NumText("--"));
  AddItem(Lots(o, o.MatchVol));
  AddItem(Text(o.ExtraText));
  AddItem(StatusCell(o));
  AddItem(Text(""));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

CTruvQueryMatchRec::CTruvQueryMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, FALSE));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Lots(o, o.Vol));
  AddItem(Price3(o));
  if (o.Amt[0] > 0) AddItem(NumF(o.Amt[0], "%.2f"));
  else AddItem(NumText("--"));
  AddItem(Text(o.ExtraText));
  AddItem(NumF(o.Amt[2], "%.2f"));
  AddItem(Text(o.OrderNo));
  SetOrder(pOrder.release());
}

CSkavAccBalanceBYRec::CSkavAccBalanceBYRec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  AddItem(Text(pOrder->AccUI));
  AddItem(Text(pOrder->ExtraText));
  AddItem(NumF(pOrder->Price, "%.2f"));
  SetOrder(new COrder(*pOrder));
}

CSkavAccBalanceBBRec::CSkavAccBalanceBBRec(std::unique_ptr<CPtrArray> pButtons, const std::shared_ptr<COrder>& pOrder) {
  std::unique_ptr<CLombTextButtonsItem> buttons(new CLombTextButtonsItem(pButtons.release()));
  if (!pOrder) return;
  AddItem(Text(pOrder->AccUI));
  AddItem(Text(pOrder->ExtraText));
  AddItem(NumF(pOrder->Price, "%.2f"));
  AddItem(buttons.release());
  SetOrder(new COrder(*pOrder));
}

CSkavAccBalanceBTRec::CSkavAccBalanceBTRec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  AddItem(Text(pOrder->ProdID));
  AddItem(Text(pOrder->KindText));
  AddItem(Text(pOrder->ExtraText));
  AddItem(NumF(pOrder->Price, "%.2f"));
  SetOrder(new COrder(*pOrder));
}
