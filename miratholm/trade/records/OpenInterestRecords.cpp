#include "miratholm/trade/records/OpenInterestRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CModeViewFutOptOIRec, CStockTradeRec)

namespace {

bool OneLeg(const COrder& o) { return o.DealType == 1 || o.DealType == 2; }
bool TwoLegs(const COrder& o) { return o.DealType == 3 || o.DealType == 6; }

constexpr int kInfoProducts = 12;  // the quote service's futures and options products
constexpr int kFieldTrialPrice = SF_TRIALPRICE;  // the trial-matching price

bool NoPrice(double v) { return !std::isfinite(v) || v <= kNoPriceValue || v <= 0; }

CString GainText(double gain) {
  if (gain == kNoPriceValue || !std::isfinite(gain)) return "--";
  CString text;
  text.Format("%.0f", gain);
  return COrderUtil::ConvertNumber(text, -1);
}

}  // namespace

BOOL SameOpenInterest(const COrder& a, const COrder& b) {
  // The position's offset flag is part of what it is: positions that differ in it stay apart.
  if (a.DealType != b.DealType || a.BS != b.BS || a.ProdID != b.ProdID || a.Currency != b.Currency || a.Offset != b.Offset)
    return FALSE;
  if (OneLeg(a)) return TRUE;
  // A combination is the same one when both its legs and their sides are.
  return TwoLegs(a) && a.SecondBS() == b.SecondBS() && a.ProdID2 == b.ProdID2 ? TRUE : FALSE;
}

std::vector<COrder> MergeOpenInterest(const std::vector<COrder>& positions) {
  std::vector<COrder> merged;
  for (const COrder& p : positions) {
    COrder* into = nullptr;
    for (COrder& m : merged)
      if (SameOpenInterest(m, p)) {
        into = &m;
        break;
      }
    if (into == nullptr) {
      merged.push_back(p);
      continue;
    }
    // The latest mark of the two stands for the merged position.
    into->OIMark = std::max(into->OIMark, p.OIMark);
    into->OIMark2 = into->OIMark;
    const double volume = static_cast<double>(into->Vol) + static_cast<double>(p.Vol);
    // The cost weighted by the contracts, before they are added.
    if (volume > 0) into->Price = (into->Vol * into->Price + p.Vol * p.Price) / volume;
    into->Vol += p.Vol;
    into->Amt[0] += p.Amt[0];
    into->Amt[1] += p.Amt[1];
    into->AttrValue1 += p.AttrValue1;
    into->Offset = p.Offset;
    if (TwoLegs(*into)) {
      // The second leg's cost weighted by its own contracts.
      const double volume2 = static_cast<double>(into->Vol2) + static_cast<double>(p.Vol2);
      if (volume2 > 0) into->Price2 = (into->Vol2 * into->Price2 + p.Vol2 * p.Price2) / volume2;
      into->Vol2 += p.Vol2;
      into->Amt[2] += p.Amt[2];
      into->Amt[3] += p.Amt[3];
      into->AttrValue2 += p.AttrValue2;
    }
  }
  return merged;
}

double PositionPriceNow(const CStockKey& key) {
  CString text;
  auto valid = [](double v) { return std::isfinite(v) && v != 0 && v > kNoPriceValue; };
  const double trial = key.GetDoubleFieldString(kFieldTrialPrice, text);
  if (key.GetField(SF_STATE) == '1' && valid(trial)) return trial;
  const double last = key.GetDoubleFieldString(SF_PRICE, text);
  if (valid(last) && last > 0) return last;
  if (valid(trial) && trial > 0) return trial;
  return kNoPriceValue;
}

double FutOptMultiplier(const CString& strContract) {
  const CString root = strContract.Left(3);
  if (const CPtrArray* table = CStockKey::GetInfoArray(kInfoProducts); table != nullptr && !root.IsEmpty())
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
      const auto* entry = static_cast<const CStringArray*>(table->GetAt(i));
      if (entry != nullptr && entry->GetSize() > 2 && entry->GetAt(0) == root) return std::atof(entry->GetAt(2));
    }
  // A quote service without the product table: the point values of the exchange's main products.
  if (root == "TXF") return 200;
  if (root == "MXF" || root == "TXO") return 50;
  return 1;
}

double FuturesPositionGain(const COrder& position, double dNow, double dPointValue) {
  const int side = position.BS;
  const int sign = side == 'B' || side == 'O' ? 1 : side == 'S' || side == 'L' ? -1 : 0;
  return dPointValue * (dNow - position.Price) * position.Vol * sign;
}

double OpenInterestGain(const COrder& position, double dCurrent) {
  if (NoPrice(dCurrent) || !OneLeg(position)) return kNoPriceValue;
  return FuturesPositionGain(position, dCurrent, FutOptMultiplier(position.ProdID));
}

double OpenInterestGain(const COrder& position, double dCurrent, double dCurrent2) {
  if (!TwoLegs(position)) return OpenInterestGain(position, dCurrent);
  if (NoPrice(dCurrent) || NoPrice(dCurrent2)) return kNoPriceValue;
  COrder second;
  second.BS = position.SecondBS();
  second.Price = position.Price2;
  second.Vol = position.Vol2;
  return FuturesPositionGain(position, dCurrent, FutOptMultiplier(position.ProdID)) +
         FuturesPositionGain(second, dCurrent2, FutOptMultiplier(position.ProdID2));
}

namespace {

CString SideText(int side) { return TradeString(side == 'B' ? 37143 : side == 'S' ? 37144 : 37142); }

}  // namespace

CModeViewFutOptOIRec::CModeViewFutOptOIRec(const COrder& position, double dGain) : m_dGain(dGain) {
  auto* order = new COrder(position);
  CString symbol = order->ProdID;
  if (!order->ProdName.IsEmpty() && order->ProdName != order->ProdID) symbol += " " + order->ProdName;
  AddItem(new CReportRecordItemProdID(symbol, order->ProdID));                                            // 0
  CXTPReportRecordItem* side = AddItem(new CLombBaseRecItemText(SideText(order->BS)));                    // 1
  ApplySideTextColor(side, order, FALSE);
  auto* quantity = new CReportRecordItemNumber(static_cast<double>(order->Vol), -1, "", "", 0);          // 2
  quantity->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, quantity->GetCaption(nullptr).GetLength())));
  AddItem(quantity);
  CString cost;
  cost.Format("%.2f", order->Price);
  AddItem(new CLombBaseRecItemText(cost));                                                               // 3
  // Until its contracts have a price the row shows the gain its record brought.
  m_dRecordGain = order->Amt[0] + (TwoLegs(*order) ? order->Amt[2] : 0.0);
  AddItem(new CLombBaseRecItemText(GainText(ShownGain())));                                              // 4
  // The currency as the broker names it, its code without a name.
  AddItem(new CLombBaseRecItemText(order->CurrencyName.IsEmpty() ? order->Currency : order->CurrencyName));  // 5
  SetOrder(order);
  // A combination's second leg in a row under it: its contract, its side and the contracts; the
  // leg shows the position's own order.
  if (TwoLegs(*order)) {
    auto* leg = new CModeViewFutOptOIRec;
    leg->AddItem(new CReportRecordItemProdID(rowcells::LegSymbol(*order), order->ProdID2));
    CXTPReportRecordItem* legSide = leg->AddItem(new CLombBaseRecItemText(SideText(order->SecondBS())));
    ApplySideTextColor(legSide, order, TRUE);
    leg->AddItem(new CReportRecordItemNumber(static_cast<double>(order->Vol), -1, "", "", 0));
    leg->SetBorrowedOrder(order);
    GetChilds()->Add(leg);
  }
}

COLORREF CModeViewFutOptOIRec::GetSideBackColor() const {
  // A combination's rows take the second leg's side.
  if (const COrder* order = GetOrder(); order != nullptr && TwoLegs(*order)) return rowcells::LegSideColor(order->SecondBS());
  return CStockTradeRec::GetSideBackColor();
}

void CModeViewFutOptOIRec::SetGain(double dGain) {
  m_dGain = dGain;
  if (auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(4))) cell->SetValue(GainText(ShownGain()));
}

double CModeViewFutOptOIRec::ShownGain() const {
  return m_dGain == kNoPriceValue || !std::isfinite(m_dGain) ? m_dRecordGain : m_dGain;
}

void CModeViewFutOptOIRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                          XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The pickers stand in main-frame panes: their rows take the pane\'s colour scheme.
  ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  if (pDrawArgs == nullptr || pItemMetrics == nullptr || pDrawArgs->pItem == nullptr) return;
  // A loss shows in red.
  if (pDrawArgs->pItem == GetItem(4) && ShownGain() < 0) pItemMetrics->clrForeground = RGB(255, 0, 0);
  // The contracts' link is drawn in the row's own text colour, so a selected row shows it too.
  if (pDrawArgs->pControl == nullptr) return;
  if (pDrawArgs->pItem->GetHyperlinksCount() > 0 && pDrawArgs->pControl->GetPaintManager() != nullptr)
    pDrawArgs->pControl->GetPaintManager()->m_clrHyper = pItemMetrics->clrForeground;
}
