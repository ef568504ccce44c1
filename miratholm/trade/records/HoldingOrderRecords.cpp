/*
 * Builds the rows for selling, buying and squaring stock holdings, and the detail row of the last.
 * An order whose symbol is not valid still gets a full set of cells, with locked empty ones in
 * place of the send controls, so the later columns keep their indexes. Who frees the arguments
 * depends on the constructor: those taking unique_ptr clean up after a null order, while those
 * taking raw pointers return before taking anything over. Quantities are shown in units through
 * Units, and the order is handed to the base row last.
 */
#include "miratholm/trade/records/HoldingOrderRecords.h"

#include <climits>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"

using namespace rowcells;

IMPLEMENT_DYNAMIC(CStockHoldingSellRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHoldingBuyRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHoldingEqualRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHoldingEqualDetailRec, CStockTradeRec)

namespace {

bool ValidSymbol(const COrder& o) { return o.IsValidSymbol() != FALSE; }

CXTPReportRecordItemText* LockedEmpty() {
  auto* cell = Text("");
  cell->SetEditable(FALSE);
  return cell;
}

// A trade-type choice of a sale: board lots or after hours, as its own choices.
class CSellTTCombo : public CLombRecItemComboTT {
 public:
  // The cell gets edit options of its own, so its list is independent of the column's. Typing is
  // off and the value is tied to the list, which leaves trade types 0 and 2 as the only choices.
  explicit CSellTTCombo(UINT nValue) : CLombRecItemComboTT(nValue) {
    m_pEditOptions = new CXTPReportRecordItemEditOptions;
    m_pEditOptions->m_bAllowEdit = FALSE;
    m_pEditOptions->m_bConstraintEdit = TRUE;
    m_pEditOptions->AddComboButton();
    m_pEditOptions->AddConstraint(GetTradeTypeText(0), 0);
    m_pEditOptions->AddConstraint(GetTradeTypeText(2), 2);
  }
};

// The lower bound of 1 keeps an order without a volume unit from dividing by zero; its volume is
// then shown as it is.
int Units(const COrder& o) { return o.Vol / std::max(1, o.GetVolUnit()); }

// The trade-type cell sorts cash and day-trade sells (0, 2) first; the sell rows' fixed type 1
// after them.
CXTPReportRecordItem* WithTTPriority(CXTPReportRecordItem* item, int tt, bool ranksType1) {
  // Types 0 and 2 get priority 0. Type 1 gets 1 in the sell rows, which pass true, and -1
  // elsewhere, as does any other type.
  item->SetSortPriority(tt == 0 || tt == 2 ? 0 : (ranksType1 && tt == 1) ? 1 : -1);
  return item;
}

CXTPReportRecordItem* PriceSpin(const COrder& o) {
  return new CLombRecItemComboSpinButton(o.Price, o.PT, TRUE, 1);
}

}  // namespace

CStockHoldingSellRec::CStockHoldingSellRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) {
  // Nothing has been taken over at this point, so with one argument null the other still belongs
  // to the caller.
  if (pButtons == nullptr || pOrder == nullptr) return;
  const COrder& o = *pOrder;
  const bool valid = ValidSymbol(o);
  // With an invalid symbol there is no box to tick and no button to press, but both columns are
  // still filled.
  AddItem(valid ? static_cast<CXTPReportRecordItem*>(Check(bChecked)) : LockedEmpty());
  if (valid) {
    AddItem(new CLombButtonsItem(pButtons));
  } else {
    AddItem(LockedEmpty());
    delete new CLombButtonsItem(pButtons);  // the list is the row's to free either way
  }
  // Type 1 is plain locked text because CSellTTCombo does not offer it as a choice.
  if (o.TT == 1) {
    auto* tt = Text(GetTradeTypeText(1));
    tt->SetEditable(FALSE);
    AddItem(WithTTPriority(tt, o.TT, true));
  } else {
    AddItem(WithTTPriority(new CSellTTCombo(static_cast<UINT>(o.TT)), o.TT, true));
  }
  auto* kind = Text(OTText(o, FALSE));
  kind->SetSortPriority(OTGroup(o.OT));
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0));
  AddItem(NumSuffix(Units(o), QueryUnitText(o, TRUE)));
  // INT_MAX means that the spin sets no practical upper limit on the quantity.
  AddItem(new CLombRecItemComboSpinVol(Units(o), 2, INT_MAX));
  AddItem(PriceSpin(o));
  SetOrder(pOrder);
}

CStockHoldingBuyRec::CStockHoldingBuyRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                         std::unique_ptr<COrder> pOrder) {
  // Wrapped at once, so the list is freed with the wrapper on a null order and also when an
  // invalid symbol leaves it unused.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons.release()));
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const bool valid = ValidSymbol(o);
  // Unlike the sell row, the check box is there even when the symbol is invalid; only the buttons
  // and the trade type are replaced.
  AddItem(Check(bChecked));
  if (valid) AddItem(buttons.release());
  else AddItem(LockedEmpty());
  if (valid) AddItem(WithTTPriority(new CLombRecItemComboTT(static_cast<UINT>(o.TT)), o.TT, false));
  else AddItem(LockedEmpty());
  AddItem(Text(OTText(o, FALSE)));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0));
  AddItem(Num(Units(o)));
  AddItem(new CLombRecItemComboSpinVol(Units(o), 2, INT_MAX));
  AddItem(PriceSpin(o));
  SetOrder(pOrder.release());
}

CStockHoldingEqualRec::CStockHoldingEqualRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                             std::unique_ptr<COrder> pOrder) {
  if (!pOrder) {
    delete new CLombButtonsItem(pButtons.release());
    return;
  }
  // Build needs a list, so a missing one becomes an empty one and the row simply has no buttons.
  if (!pButtons) pButtons = std::make_unique<CPtrArray>();
  Build(bChecked, pButtons.release(), pOrder.release());
}

CStockHoldingEqualRec::CStockHoldingEqualRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) {
  if (pButtons == nullptr || pOrder == nullptr) return;
  Build(bChecked, pButtons, pOrder);
}

// Shared by both constructors. Both pointers must be non-null, and both are taken over: the list
// by the buttons item, which is deleted at once for an invalid symbol, and the order by SetOrder.
void CStockHoldingEqualRec::Build(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder) {
  const COrder& o = *pOrder;
  const bool valid = ValidSymbol(o);
  AddItem(valid ? static_cast<CXTPReportRecordItem*>(Check(bChecked)) : LockedEmpty());
  if (valid) {
    AddItem(new CLombButtonsItem(pButtons));
  } else {
    AddItem(LockedEmpty());
    delete new CLombButtonsItem(pButtons);
  }
  AddItem(WithTTPriority(new CLombRecItemComboTT(static_cast<UINT>(o.TT)), o.TT, false));
  AddItem(Text(OTText(o, FALSE)));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0));
  AddItem(Num(Units(o)));
  // The row's maximum is given as the raw Vol, while the spin cell starts from Units(o): for a Vol
  // of 3000 in units of 1000 these are 3000 and 3.
  SetMaxVolume(o.Vol);
  AddItem(new CLombRecItemComboSpin(Units(o), 2));
  AddItem(PriceSpin(o));
  SetOrder(pOrder);
}

CStockHoldingEqualDetailRec::CStockHoldingEqualDetailRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  auto* kind = new CReportRecordTypeSortItem(OTText(o, TRUE));
  ApplySideTextColor(kind, &o, FALSE);
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  // The filled volume is not divided into units here, unlike the quantities of the other rows.
  AddItem(Num(o.MatchVol));
  AddItem(Plain(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(Num(o.Amt[2]));
  AddItem(NumF(o.Amt[0], "%g"));
  // The slots follow the column order, so slot 6 comes last on purpose: slot 2 lands at cell index
  // 6 and slot 6 at index 12.
  for (int slot : {2, 7, 8, 10, 11, 12, 6}) AddItem(Num(o.QtyAry[slot]));
  SetOrder(pOrder.release());
}
