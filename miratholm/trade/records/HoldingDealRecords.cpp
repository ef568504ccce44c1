/*
 * Builds the editable order-proposal rows in a plain and a checked form, and serves their quotes
 * and spin arrows. The constructors add cells in the sequence of the header's enums, and the other
 * methods find them again by those indexes, so enum and AddItem calls must change together. Cells
 * are fetched with dynamic_cast, so a row built from a null order yields null or 0. An arrow press
 * reaches SpinStep, which steps the quantity itself and sends the price to StepPriceOnLadder,
 * where a stock key is borrowed from the pool for the calculation. Both row forms share
 * RowColorIndex for their background.
 */
#include "miratholm/trade/records/HoldingDealRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CHoldingPriceCell, CLombRecItemComboSpinRadio)
IMPLEMENT_DYNAMIC(CStockHoldingDealRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHoldingDealRecChk, CStockTradeRec)

namespace {

constexpr UINT kStrLotUnit = 37273;

// Like the helper of the same name in rowcells, but always locked against editing. This file does
// not import that namespace, so the two names do not clash.
CXTPReportRecordItem* Text(const CString& text) {
  auto* cell = new CXTPReportRecordItemText(text);
  cell->SetEditable(FALSE);
  return cell;
}

}  // namespace

// Calls the plain spin's caption directly, stepping over the radio class in between, so the price
// is shown whichever source is selected.
CString CHoldingPriceCell::GetCaption(CXTPReportColumn* pColumn) { return CLombRecItemComboSpin::GetCaption(pColumn); }

int CStockHoldingDealRec::VolumeUnit(const COrder& order) {
  // Decided before the order's own unit is looked at: these orders count single shares.
  if (order.DealType == 4 || order.TT == 1) return 1;
  // A stock whose unit the service left out trades in board lots of 1000 shares.
  const int unit = order.GetVolUnit();
  // A unit of 0 or 1 counts as missing: DealType 0 then gets 1000, other deal types 1. The result
  // is at least 1, so callers can divide by it.
  return unit > 1 ? unit : order.DealType == 0 ? 1000 : 1;
}

// Values outside 0 to 6 get colour 29, including the -1 that the GetItemMetrics methods pass for a
// row without an order.
int CStockHoldingDealRec::RowColorIndex(int nOT) {
  switch (nOT) {
    case 0: return 36;
    case 1: case 3: case 5: return 37;
    case 2: case 4: case 6: return 38;
    default: return 29;
  }
}

CStockHoldingDealRec::CStockHoldingDealRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    CLombButtonsItem unused(pButtons);  // the row takes the list over even without cells
    return;
  }
  AddItem(new CLombKeyedTextItem(bChecked, ""));  // 0
  AddItem(new CLombButtonsItem(pButtons));         // 1
  const COrder& o = *owned;
  const int unit = VolumeUnit(o);
  AddItem(Text(rowcells::OTText(o, FALSE)));                           // 2
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));  // 3
  auto* quote = new CReportRecordItemNumber(0.0, "%.2f", -1, "", "", 0);  // 4
  // Until SetQuote runs, the cell holds the value 0 under the caption "--", the same state
  // SetQuote restores for an unknown price.
  quote->SetCaption(CString("--"));
  AddItem(quote);
  AddItem(Text(CString()));  // 5, filled below
  // The spin counts units, not shares: a Vol of 3000 with a unit of 1000 starts at 3.
  auto* volume = new CLombRecItemComboSpin(static_cast<double>(o.Vol / unit), 2);  // 6
  volume->SetDecimals(0);
  volume->SetButtonShown(FALSE);
  volume->SetSpinWithoutButton(TRUE);
  AddItem(volume);
  auto* price = new CHoldingPriceCell(o.Price, 0);  // 7
  price->SetDecimals(2);
  price->SetButtonShown(FALSE);
  price->SetSpinWithoutButton(TRUE);
  AddItem(price);
  // The order must be set before RefreshVolumeText, which reads it back through GetOrder and would
  // otherwise leave cell 5 empty.
  SetOrder(owned.release());
  RefreshVolumeText();
}

CStockHoldingDealRecChk::CStockHoldingDealRecChk(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    // The row takes the list over even when it has no cells to give it to.
    CLombButtonsItem unused(pButtons);
    return;
  }
  const COrder& o = *owned;
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(new CXTPReportRecordItemNumber(0.0));
  AddItem(new CReportRecordItemNumber(static_cast<double>(o.Vol), -1, "", "", 0));
  // Here the spin and the number cell before it hold the raw Vol, not units, and the order itself
  // supplies the upper limit.
  auto* volume = new CLombRecItemComboSpinVol(static_cast<double>(o.Vol), 2, o.GetMaxVol(nullptr));
  volume->SetDecimals(0);
  AddItem(volume);
  const BOOL foreign = o.DealType == 4;
  auto* price = new CLombRecItemComboSpinRadio(o.Price, o.PT, !foreign, 1);
  // A foreign order offers its price kinds only when it takes options.
  if (foreign) price->SetOptionsHidden(o.OptionFlag != 1);
  AddItem(price);
  AddItem(Text(o.ExtraText));
  SetOrder(owned.release());
}

void CStockHoldingDealRecChk::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                            XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The base fills in the metrics first; the background is replaced afterwards, or the base could
  // overwrite it.
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  if (pItemMetrics != nullptr)
    pItemMetrics->clrBackground = GetColor(CStockHoldingDealRec::RowColorIndex(GetOrder() != nullptr ? GetOrder()->OT : -1));
}

void CStockHoldingDealRec::RefreshVolumeText() {
  const COrder* o = GetOrder();
  auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(kVolumeText));
  if (o == nullptr || cell == nullptr) return;
  CString text;
  // Unit and word both depend on TT: for TT 1 the volume is undivided and labelled in shares. A
  // Vol of 3000 in lots of 1000 gives 3, padded to four characters, and the lot word.
  text.Format("%4d %s", o->Vol / VolumeUnit(*o), TradeString(o->TT == 1 ? kStrShares : kStrLotUnit).GetString());
  cell->SetValue(text);
}

void CStockHoldingDealRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                         XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  if (pItemMetrics != nullptr) pItemMetrics->clrBackground = GetColor(RowColorIndex(GetOrder() != nullptr ? GetOrder()->OT : -1));
}

void CStockHoldingDealRec::SetQuote(double dPrice) {
  auto* cell = dynamic_cast<CReportRecordItemNumber*>(GetItem(kQuote));
  if (cell == nullptr) return;
  // Rejects 0, negative and very large values, and also NaN, which fails both comparisons.
  const bool known = dPrice > 0 && dPrice < 1e8;
  // Value and caption are set separately: GetQuote reads the value, while the user sees the
  // caption.
  cell->SetValue(known ? dPrice : 0.0);
  if (known) {
    CString text;
    text.Format("%.2f", dPrice);
    cell->SetCaption(text);
  } else {
    cell->SetCaption(CString("--"));
  }
}

double CStockHoldingDealRec::GetQuote() const {
  // 0.0 stands both for an unknown quote and for a row without cells.
  auto* cell = dynamic_cast<CReportRecordItemNumber*>(GetItem(kQuote));
  return cell != nullptr ? cell->GetValue() : 0.0;
}

CHoldingPriceCell* CStockHoldingDealRec::GetPriceCell() const { return dynamic_cast<CHoldingPriceCell*>(GetItem(kPrice)); }

CLombRecItemComboSpin* CStockHoldingDealRec::GetVolumeCell() const {
  return dynamic_cast<CLombRecItemComboSpin*>(GetItem(kVolume));
}

BOOL CStockHoldingDealRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  // Every item other than the price steps as a quantity. At 1, a step down gives 1 again and still
  // returns TRUE.
  if (nItem != kPrice) {
    *pNext = std::max(1.0, dValue + nDirection);
    return TRUE;
  }
  // The product id is offered under both suffixes; the ladder comes from the first one the pool
  // has a key for.
  return StepPriceOnLadder(StockMgr(), {o->ProdID + ".TW", o->ProdID + ".TWO"}, dValue, nDirection, pNext);
}

BOOL StepPriceOnLadder(CStockMgr2* pStocks, const std::vector<CString>& ids, double dValue, int nDirection,
                       double* pNext) {
  if (pStocks == nullptr || pNext == nullptr) return FALSE;
  for (const CString& id : ids) {
    if (id.IsEmpty()) continue;
    // A key obtained here is given back by DelPoolStockKey below, before either return, and must
    // not be used after that. Ids without a key are skipped, with nothing to give back.
    CStockKey* key = pStocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    int scale = 1;
    for (int i = key->GetDecimalPt(); i > 0; --i) scale *= 10;
    // The ladder works in whole numbers scaled by the key's decimals, 100 for two. Rounding
    // matters: 1.15 * 100 comes out just below 115 in floating point, and truncation would make it
    // 114.
    const int now = static_cast<int>(std::lround(dValue * scale));
    // A price between two ladder steps moves to the nearer valid one in the arrow's direction.
    int next = nDirection > 0 ? key->FindUpperPrice(now) : key->FindLowerPrice(now);
    // If the check moves the value, it was between two steps and the checked price wins. When
    // CheckUpperPrice turns 1003 into 1005, the result is 1005; when it leaves the value alone,
    // FindUpperPrice's answer stands.
    if (nDirection > 0 && key->CheckUpperPrice(now) > now) next = key->CheckUpperPrice(now);
    if (nDirection < 0 && key->CheckLowerPrice(now) < now) next = key->CheckLowerPrice(now);
    pStocks->DelPoolStockKey(id);
    // Without a usable step *pNext is left untouched, and the remaining ids are not tried.
    if (next <= 0 || next == static_cast<int>(0x80000000u)) return FALSE;
    *pNext = static_cast<double>(next) / scale;
    return TRUE;
  }
  return FALSE;
}
