/*
 * Runs an order grid in which a row owns one COrder: the row class builds its cells from the
 * order, and the view writes edited cells back into it. Orders come in through AddOrder, singly or
 * from LoadOrders, get their defaults and become checked rows. Grid notices reach OnNotify, which
 * sends value changes to ApplyEmergeCellEdit, side choices to ApplySideCheck and clicks on the
 * volume cell to PrepareVolumePicker. TradingUnit supplies the lot size to the volume cell's
 * limit, the spin steps, the lot conversion and the picker. The quotes' broker table is asked for
 * in OnCreate and given back in OnDestroy, and rows read it while they are built.
 */
#include "miratholm/trade/orderentry/CViewTradeMEmerge.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpInfoData.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CLombPicker.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(CEmergeOrderEntryRec, COrderEntryRec)
IMPLEMENT_DYNCREATE(CViewTradeMEmerge, CViewTradeM)

namespace {

constexpr UINT kStrNotWholeShares = 64392;
constexpr UINT kStrNotANumber = 64393;
// Caps round-lot quantities in two places that must agree: the limit handed to the volume cell and
// the switch from odd to round lots.
constexpr int kMostLots = 499;

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
using Row = CEmergeOrderEntryRec;
constexpr UINT kStrBrokerColumn = 39131;
// The order of entries is the order on screen, while the second field ties a column to its cell.
// The two differ for the broker: cell 12 is placed before the note, cell 10.
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), Row::kCheck, 37500, 36, 0, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Row::kButtons, kStrSendButton, 76, -1, false, kCentre, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), Row::kAccount, 37502, 170, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombRepColOT), Row::kMarket, 37517, 80, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColOT), Row::kCredit, 37503, 80, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombRepColBS), Row::kSide, 37504, 100, -1, true, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Row::kSymbol, 37505, 180, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), Row::kLast, 37519, 64, -1, true, kRight, false, true, true},
    {RUNTIME_CLASS(CLombRepColVol), Row::kVolume, 59107, 170, -1, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombRepColPrice), Row::kPrice, 37520, 110, -1, true, kRight, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Row::kBroker, kStrBrokerColumn, 150, -1, false, kLeft, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), Row::kNote, 61017, 240, -1, false, kLeft, true, false, false},
    {RUNTIME_CLASS(CLombReportCol), Row::kStatus, 37518, 240, -1, false, kLeft, false, true, true},
};

constexpr int kBrokerTable = 1;  // the quotes' information table of the brokers

}  // namespace

// ---- The row ------------------------------------------------------------------------------------

CEmergeOrderEntryRec::CEmergeOrderEntryRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(kStatus) {
  // The constructor takes the order over at once, so it is freed if building a cell throws before
  // SetOrder.
  std::unique_ptr<COrder> owned(pOrder);
  // A null order leaves a row without cells and without an order, which is why the view tests
  // GetOrder before it uses a row.
  if (!owned) return;
  const COrder& o = *owned;
  // A cell's position is its item number, so cells must be added in the order of the enum, from
  // kCheck to kBroker. One added or moved in between shifts all later lookups by GetItem.
  AddItem(new CLombKeyedTextItem(bChecked, ""));
  AddRowButtons();
  AddTextCell(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI);
  // Values other than 1 show as 0, because the market column offers just those two choices.
  AddChoiceCell(static_cast<UINT>(o.TT == 1 ? 1 : 0));
  AddChoiceCell(static_cast<UINT>(o.OT));
  // Only the cell falls back to 'B'; the order's own BS stays as it came.
  AddSideCell(o.BS == 'S' ? 'S' : 'B');
  AddTextCell(o.FormatSymbolString(1));
  AddTextCell("--");
  // With a unit of 1000 the limit is 499 * 1000 = 499000 shares. The product is formed as a
  // double, so a large unit cannot overflow an int.
  auto* volume = new CLombRecItemComboSpinVol(o.Vol, 2, static_cast<double>(kMostLots) * CViewTradeMEmerge::TradingUnit(o));
  volume->SetDecimals(0);
  AddItem(volume);
  auto* price = new CLombRecItemComboSpin(o.Price, 1);
  price->SetDecimals(2);
  AddItem(price);
  AddTextCell("");
  AddTextCell("");
  AddItem(MakeBrokerCell(o));
  // Ownership passes to the row last, once the cells have been built from the order.
  SetOrder(owned.release());
}

// Builds the cell in full before the row exists, so the brokers offered are those the table held
// at that moment; a table arriving later does not change this cell.
CXTPReportRecordItem* CEmergeOrderEntryRec::MakeBrokerCell(const COrder& o) {
  auto* cell = new CLombRecItemComboBroke(COrderUtil::ConvertBroker(o.Broker, o.Broker2));
  cell->SetEditable(TRUE);
  // Added before the table is asked for, so the early return below still gives a cell with an
  // entry.
  cell->AddBroker(nullptr);
  // The table is searched by the bare code: "1234.TW" becomes "1234", and a ProdID without a dot
  // is used whole.
  const int dot = o.ProdID.Find('.');
  const CString code = dot >= 0 ? o.ProdID.Left(dot) : o.ProdID;
  // The grid keeps the table asked for while it lives; one still on its way gives no brokers.
  char* data = nullptr;
  int length = 0;
  if (code.IsEmpty() || !HalpGetInfoData(kBrokerTable, &data, &length) || data == nullptr) return cell;
  for (const std::vector<std::string>& row : HalpSplitInfoRows(data, length)) {
    // The length test must come first because row[4] is read next. The code may stand anywhere in
    // that fifth text.
    if (row.size() < 5 || CString(row[4].c_str()).Find(code) < 0) continue;
    cell->AddBroker(new CBrokerInfoData{row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str()});
  }
  // Freed after the loop; the split rows are std::string copies and do not point into this buffer.
  HalpFreeInfoData(data);
  return cell;
}

// FALSE means there is no step to take, and *pNext is then left untouched.
BOOL CEmergeOrderEntryRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  if (nItem == kVolume) {
    // Odd lots step by one share, other orders by a whole unit: with a unit of 1000, 3000 goes up
    // to 4000.
    const int step = o->TT == 1 ? 1 : CViewTradeMEmerge::TradingUnit(*o);
    const double next = dValue + nDirection * step;
    // Stops the quantity from falling below one step: 1000 less 1000 gives 0, which is refused.
    if (next < step) return FALSE;
    *pNext = next;
    return TRUE;
  }
  if (nItem != kPrice) return FALSE;
  CStockMgr2* stocks = StockMgr();
  CString symbol;
  if (stocks == nullptr || !COrderUtil::ConvertSymbol(o->ProdID, 5, &symbol, nullptr)) return FALSE;
  // The pool key is needed just for the tick lookup, so it is given back below as soon as the new
  // price is known.
  CStockKey* key = stocks->AddPoolStockKey(symbol, 0);
  if (key == nullptr) return FALSE;
  const int base = CStockMgr2::GetDecimalBase(key, 0);
  // Prices are stepped as whole numbers. With a base of 100, 25.3 becomes 2530; rounding is needed
  // because the product of two doubles can land just under the whole number. The value is first
  // brought to the nearest valid price, then moved one tick.
  int n = CStockMgr2::FindNearestPrice(static_cast<int>(std::lround(dValue * base)), key);
  n = nDirection > 0 ? key->FindUpperPrice(n) : key->FindLowerPrice(n);
  stocks->DelPoolStockKey(symbol);
  // Zero or less is taken as no further price in that direction.
  if (n <= 0) return FALSE;
  *pNext = static_cast<double>(n) / base;
  return TRUE;
}

// Changes the cell alone, not the order. A price of zero or less counts as no quote and shows the
// same dashes as a new row.
void CEmergeOrderEntryRec::SetLastPrice(double dPrice) {
  auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(kLast));
  if (cell == nullptr) return;
  CString text = "--";
  if (dPrice > 0) text.Format("%.2f", dPrice);
  cell->SetValue(text);
}

// ---- The view -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CViewTradeMEmerge, CViewTradeM)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

int CViewTradeMEmerge::OnCreate(LPCREATESTRUCT lpcs) {
  // The base goes first, and its -1 is passed on so that the window is given up before the broker
  // table has been asked for.
  if (CViewTradeM::OnCreate(lpcs) == -1) return -1;
  // The rows' broker lists come from the quotes' broker table while the grid lives.
  m_bBrokersAsked = HalpAddInfoData(kBrokerTable);
  // The bar has no form of its own for emerging-board orders: this one stands in it, and its
  // orders reach the view as the bar's do.
  if (m_bar.GetSafeHwnd() == nullptr) return 0;
  CRect rc;
  // The form fills the bar's client area. If it cannot be created the view still opens, so the
  // other methods test the form's handle before using it.
  m_bar.GetClientRect(&rc);
  if (m_form.Create(&m_bar, rc)) m_form.ShowWindow(SW_SHOW);
  return 0;
}

void CViewTradeMEmerge::OnDestroy() {
  // The flag pairs this with the request in OnCreate: a request that did not succeed is not taken
  // back.
  if (m_bBrokersAsked) HalpRemoveInfoData(kBrokerTable);
  m_bBrokersAsked = FALSE;
  CViewTradeM::OnDestroy();
}

void CViewTradeMEmerge::OnSize(UINT nType, int cx, int cy) {
  // The base runs first so that the bar's rectangle read below is taken after its own layout.
  CViewTradeM::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the window is still being created, before the form exists.
  if (m_form.GetSafeHwnd() == nullptr || m_bar.GetSafeHwnd() == nullptr) return;
  CRect rc;
  m_bar.GetClientRect(&rc);
  m_form.MoveWindow(rc);
}

void CViewTradeMEmerge::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CViewTradeM::SetTradeService(pszServiceId, bConnected);
  if (m_form.GetSafeHwnd() != nullptr) m_form.SetTradeService(pszServiceId, bConnected, 0);
}

CViewTradeMEmerge::CViewTradeMEmerge() {
  m_bSidePriceOffered = FALSE;  // the emerging board has no limit prices to give
  m_bar.SetTrade(5);
  RefreshLastPricesEvery(5);
}

int CViewTradeMEmerge::TradingUnit(const COrder& order) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 1000;
  if (const CTradeUnitConverter* unit = deal->GetTradeUnitConverter(order.ProdID)) return unit->GetUnit();
  // A lot size of zero or less counts as none, because switching to odd lots divides by the
  // result.
  const int lot = deal->GetProdLotSize(order.ProdID);
  return lot > 0 ? lot : 1000;
}

// CreateColumns starts the volume column with type 9; PrepareVolumePicker later swaps the picker
// by what this returns for the clicked row.
int CViewTradeMEmerge::VolumePickerType(const COrder& order) {
  switch (order.DealType) {
    case 0: return order.TT == 1 ? 1 : 0;
    case 1: return 2;
    case 2: case 3: return 4;
    case 4: return 6;
    case 5: {
      // The same converter lookup comes first in TradingUnit, so type 6 here goes with a unit
      // taken from the converter.
      CDealMgr* deal = DealMgr();
      return deal != nullptr && deal->GetTradeUnitConverter(order.ProdID) != nullptr ? 6 : 9;
    }
    // Tells PrepareVolumePicker to take the column's picker away.
    default: return -1;
  }
}

BOOL CViewTradeMEmerge::CreateColumns() {
  // The columns must exist before the lookups below can attach pickers and choices to them.
  if (m_pGrid == nullptr || !BuildReportColumns(m_pGrid, kColumns, static_cast<int>(std::size(kColumns)))) return FALSE;
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  if (auto* volume = dynamic_cast<CLombReportCol*>(columns->Find(Row::kVolume)))
    volume->SetPicker(new CLombVolPicker(m_pGrid, 9, 1), FALSE);
  if (auto* price = dynamic_cast<CLombReportCol*>(columns->Find(Row::kPrice)))
    price->SetPicker(new CLombPricePicker2(m_pGrid, 7), FALSE);
  if (CXTPReportColumn* market = columns->Find(Row::kMarket)) {
    CXTPReportRecordItemEditOptions* o = market->GetEditOptions();
    // Cleared first so that the list holds exactly the two choices added here. Their values, 0 and
    // 1, are what the row's choice cell holds and what ApplyEmergeCellEdit reads back.
    o->GetConstraints()->RemoveAll();
    o->AddConstraint(OrderEntryString(kStrBoardLot), 0);
    o->AddConstraint(OrderEntryString(kStrOddLot), 1);
  }
  if (CXTPReportColumn* credit = columns->Find(Row::kCredit)) {
    // Emerging-board stocks are bought and sold for cash only.
    CXTPReportRecordItemEditOptions* o = credit->GetEditOptions();
    // As with the market column, the list is emptied first; the single choice left writes 0 into
    // the order's OT.
    o->GetConstraints()->RemoveAll();
    CString cash;
    cash.LoadString(37153);
    o->AddConstraint(cash, 0);
  }
  return TRUE;
}

// Takes the order over whatever the outcome: it is deleted on refusal and otherwise belongs to the
// new row, so the caller must not touch it afterwards.
BOOL CViewTradeMEmerge::AddOrder(COrder* pOrder) {
  if (pOrder == nullptr || pOrder->DealType != 5 || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) {
    delete pOrder;
    return FALSE;
  }
  DefaultRowOrder(*pOrder);
  m_pGrid->AddRecord(new CEmergeOrderEntryRec(pOrder, TRUE));
  m_pGrid->Populate();
  return TRUE;
}

BOOL CViewTradeMEmerge::LoadOrders(const std::vector<COrder>& orders) {
  if (m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return FALSE;
  // The old rows go before the new orders are tried, so a refusal does not bring them back.
  m_pGrid->GetRecords()->RemoveAll();
  BOOL ok = TRUE;
  for (const COrder& o : orders)
    if (!AddOrder(new COrder(o))) {
      // The first refused order ends the loading; the rows added before it stay.
      ok = FALSE;
      break;
    }
  // Needed for an empty list, where AddOrder has not run and the grid would still show the removed
  // rows.
  m_pGrid->Populate();
  return ok;
}

BOOL CViewTradeMEmerge::TakesBucketOrder(const COrder& order) const { return order.DealType == 5; }

CEmergeOrderEntryRec* CViewTradeMEmerge::GetEmergeRow(int nIndex) const { return dynamic_cast<CEmergeOrderEntryRec*>(GetRow(nIndex)); }

// A case that changes the order breaks out to the common end, which clears the row's status and
// redraws; refusals and edits without effect return FALSE straight away.
BOOL CViewTradeMEmerge::ApplyEmergeCellEdit(CEmergeOrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  auto* volume = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(Row::kVolume));
  switch (nItem) {
    case Row::kBroker: {
      auto* cell = dynamic_cast<CLombRecItemComboBroke*>(pRow->GetItem(nItem));
      const CBrokerInfoData* broker = cell != nullptr ? cell->GetBroker() : nullptr;
      if (broker == nullptr) return FALSE;
      o.Broker = broker->strCode;
      o.Broker2 = broker->strName;
      break;
    }
    case Row::kMarket: {
      auto* cell = dynamic_cast<CLombRecItemCombo*>(pRow->GetItem(nItem));
      const int tt = cell != nullptr && cell->GetValue() == 1 ? 1 : 0;
      // Without this test a repeated notice for the same market type would convert the shares a
      // second time.
      if (tt == (o.TT == 1 ? 1 : 0)) return FALSE;
      // The two volume units differ by the stock's own trading unit.
      const int unit = TradingUnit(o);
      if (tt == 1) {
        // With a unit of 1000, 3000 becomes 3, while 500 divides to 0 and is raised to 1 so that
        // the order keeps a quantity.
        o.Vol = o.Vol / unit > 0 ? o.Vol / unit : 1;
      } else {
        // The cap comes before the multiplication: with a unit of 1000, 3 becomes 3000 and 600
        // becomes 499000.
        o.Vol = (o.Vol > kMostLots ? kMostLots : o.Vol) * unit;
      }
      o.TT = tt;
      if (volume != nullptr) volume->SetValue(o.Vol);
      break;
    }
    case Row::kCredit: {
      auto* cell = dynamic_cast<CLombRecItemCombo*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      o.OT = static_cast<int>(cell->GetValue());
      break;
    }
    case Row::kVolume: {
      if (volume == nullptr) return FALSE;
      const double value = volume->GetValue();
      // Written as !(value > 0) so that NaN is refused along with zero and negatives. The upper
      // bound keeps the later cast within an int. A value of 12.5 gets the whole-shares text, 0
      // the not-a-number text.
      if (!(value > 0) || value != std::floor(value) || value > 1e9) {
        // What the trader typed is refused and the cell shows the shares it had.
        ShowMessage(OrderEntryString(value > 0 ? kStrNotWholeShares : kStrNotANumber), MB_OK | MB_ICONHAND | MB_TOPMOST);
        volume->SetValue(o.Vol);
        if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
        return FALSE;
      }
      o.Vol = static_cast<int>(value);
      break;
    }
    case Row::kPrice: {
      auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
      if (cell == nullptr) return FALSE;
      o.PT = 0;
      // A price out of range is stored as 0 instead of being refused: -5 gives 0.
      o.Price = cell->GetValue() > 0 && cell->GetValue() < 1e8 ? cell->GetValue() : 0;
      break;
    }
    default:
      return FALSE;
  }
  // The last result spoke of the old values, so it goes once the order has changed.
  pRow->SetStatus(CString());
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewTradeMEmerge::ApplySideCheck(CEmergeOrderEntryRec* pRow) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  const int side = COrderEntryRec::SideOfCell(pRow->GetItem(Row::kSide));
  // Keeps BS to its two letters when the cell holds no readable side.
  if (side != 'B' && side != 'S') return FALSE;
  pRow->GetOrder()->BS = side;
  return TRUE;
}

// All rows share the column's one picker, so it has to be fitted to the clicked row's order before
// it is used.
void CViewTradeMEmerge::PrepareVolumePicker(const COrder& order) {
  auto* column = m_pGrid != nullptr ? dynamic_cast<CLombReportCol*>(m_pGrid->GetColumns()->Find(Row::kVolume)) : nullptr;
  if (column == nullptr) return;
  const int type = VolumePickerType(order);
  if (type < 0) {
    column->SetPicker(nullptr, TRUE);
    return;
  }
  auto* picker = dynamic_cast<CLombVolPicker*>(column->GetPicker());
  // A picker of the right type is kept; a new one is made just when the type differs.
  if (picker == nullptr || picker->GetPickerType() != type) {
    picker = new CLombVolPicker(m_pGrid, type, 1);
    column->SetPicker(picker, FALSE);
  }
  // The unit is set on each such click, even on a kept picker, because the row clicked before may
  // have held a stock with another unit.
  if (type == 6 && order.DealType == 5) {
    picker->SetMinLotSize(0);
    picker->SetVolUnit(TradingUnit(order));
  }
}

void CViewTradeMEmerge::RefreshLastPrices() {
  // For a ProdID of 1234 the quote is sought as 1234.TWE, 1234.TW and 1234.TWO.
  RefreshLastPricesBy(
      [](const COrder& o) { return QuotedLastPrice({o.ProdID + ".TWE", o.ProdID + ".TW", o.ProdID + ".TWO"}); });
}

BOOL CViewTradeMEmerge::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kMultiGridId &&
      (hdr->code == XTP_NM_REPORT_VALUECHANGED || hdr->code == kNotifyCellChanged || hdr->code == NM_CLICK)) {
    // The longer structure may be read only after the sender and the code have been matched above;
    // other notices carry different data.
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    // Some notices come without a row or a column, so the cell itself serves as the second source
    // for both. An item of -1 matches no case and changes nothing.
    CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
    auto* row = dynamic_cast<CEmergeOrderEntryRec*>(rec);
    const int item = nm->pColumn != nullptr ? nm->pColumn->GetItemIndex() : nm->pItem != nullptr ? nm->pItem->GetIndex() : -1;
    LRESULT result = 0;
    if (row != nullptr && row->GetOrder() != nullptr) {
      if (hdr->code == XTP_NM_REPORT_VALUECHANGED) ApplyEmergeCellEdit(row, item);
      else if (hdr->code == kNotifyCellChanged && item == Row::kSide) result = ApplySideCheck(row);
      else if (hdr->code == NM_CLICK && item == Row::kVolume) PrepareVolumePicker(*row->GetOrder());
    }
    if (pResult != nullptr) *pResult = result;
    // These three notices end here even when no row was found, so the base does not see them.
    return TRUE;
  }
  return CViewTradeM::OnNotify(wParam, lParam, pResult);
}
