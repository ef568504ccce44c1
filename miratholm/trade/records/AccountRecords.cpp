/*
 * Builds the report rows of the account pages: withdrawals, holdings, settlements, profit and
 * loss, subscriptions, transfers and foreign-currency records. Most constructors take a COrder,
 * add cells in column order and hand the order to the row with SetOrder at the end; without an
 * order they leave the row empty. Since a cell belongs to a column by its position, blank or zero
 * cells hold places that have no value. The quota and warning rows work the other way round: they
 * add placeholder cells, and GetItemMetrics fetches the text from the parent view whenever a cell
 * is measured or drawn.
 */
#include "miratholm/trade/records/AccountRecords.h"

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRow.h"

using namespace rowcells;

// The second name is the parent that IsKindOf climbs to, so it has to agree with the C++ base: a
// CWithdrawQueryHistRec also answers as a CWithdrawQueryRec.
IMPLEMENT_DYNAMIC(CWithdrawQueryRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CWithdrawQueryHistRec, CWithdrawQueryRec)
IMPLEMENT_DYNAMIC(CStockBookRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockRateRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockBusinessTran, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockProfitLossRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavBookRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockQueryQuotaRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockWarnStockRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockPurchaseListRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockPurchaseQueryRec, CStockPurchaseListRec)
IMPLEMENT_DYNAMIC(CStockBankAcctQueryRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptFXHisRightRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptFXHisOpenRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptFXPanApplyWithdrawRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXPanApplyAmountRec, CStockTradeRec)

namespace {

constexpr UINT kStrRateTotal = 37749;
// Start of a run of string ids; the profit and loss row adds the order's TT to it.
constexpr UINT kStrProfitKindFirst = 57915;

CString Int(int value) {
  CString s;
  s.Format("%d", value);
  return s;
}

// A yyyymmdd date as the day's time value; 0 for none or one that names no day.
std::time_t DayTime(int yyyymmdd) { return yyyymmdd > 0 ? COrderUtil::ConvertTime(yyyymmdd, 0) : 0; }

// A day without a positive time value gives empty text instead of a formatted epoch date.
CString DayText(int yyyymmdd, const char* format) {
  const std::time_t t = DayTime(yyyymmdd);
  return t > 0 ? COleDateTime(t).Format(format) : CString();
}

// The host of the drawn cell's grid when it keeps its rows as data, and where the cell is.
IRowDataView* RowDataHost(XTP_REPORTRECORDITEM_DRAWARGS* args, int* pRow, int* pColumn) {
  // On this exit the row and column are left unwritten, so callers start them at 0 and use them
  // only with a non-null host.
  if (args == nullptr || args->pControl == nullptr || args->pRow == nullptr || args->pColumn == nullptr) return nullptr;
  *pRow = args->pRow->GetIndex();
  *pColumn = args->pColumn->GetItemIndex();
  // The cast gives null when the grid's parent does not keep its rows as data; the cell then keeps
  // its ordinary text.
  return dynamic_cast<IRowDataView*>(args->pControl->GetParent());
}

// A product choice whose options belong to the cell itself.
class CApplyProductCombo : public CLombRecItemCombo {
 public:
  CApplyProductCombo() : CLombRecItemCombo(0) {
    m_pEditOptions = new CXTPReportRecordItemEditOptions;
    // Typing is off and values are bound to the constraint list, so a product can only be picked
    // from the entries the row adds.
    m_pEditOptions->m_bAllowEdit = FALSE;
    m_pEditOptions->m_bConstraintEdit = TRUE;
    m_pEditOptions->AddComboButton();
  }
  CXTPReportRecordItemEditOptions* Options() { return m_pEditOptions; }
};

}  // namespace

// ---- Withdrawals ----

void CWithdrawQueryRec::AddWithdrawCells(const COrder& o) {
  // A withdrawal answer gives its time as the trade time or, from older services, the order time.
  AddItem(Date(o.TradeTime > 0 ? o.TradeTime : o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Text(o.AccDeal));
  AddItem(Text(Grouped(o.Price, "%.2f")));
  // AltText stands in only when ExtraText is empty.
  AddItem(Text(o.ExtraText.IsEmpty() ? o.AltText : o.ExtraText));
  AddItem(Text(o.StatusText));
}

CWithdrawQueryRec::CWithdrawQueryRec(CPtrArray* pButtons, std::unique_ptr<COrder> pOrder) {
  // The button cell is made before the order is checked, so that leaving early still destroys it.
  // Once it is released to AddItem the row has it.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons));
  if (!pOrder) return;
  AddWithdrawCells(*pOrder);
  AddItem(buttons.release());
  SetOrder(pOrder.release());
}

CWithdrawQueryHistRec::CWithdrawQueryHistRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  AddWithdrawCells(*pOrder);
  SetOrder(pOrder.release());
}

// ---- Book, rate, settlement and profit and loss ----

CStockBookRec::CStockBookRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  // The cell is coloured through a pointer before it is added; TRUE and FALSE versions of the text
  // and colour helpers are not interchangeable between rows.
  auto* kind = new CReportRecordTypeSortItem(OTText(o, TRUE));
  ApplySideTextColor(kind, &o, FALSE);
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(o.MatchVol));
  AddItem(Plain(o.Price, "%.2f"));
  AddItem(Num(o.Amt[2]));
  AddItem(NumF(o.Amt[0], "%g"));
  // The slots are listed in column order, not array order; sorting this list would move values
  // under other headings.
  for (int slot : {2, 7, 8, 10, 11, 9, 12, 6}) AddItem(Num(o.QtyAry[slot]));
  SetOrder(pOrder.release());
}

CStockRateRec::CStockRateRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int* q = o.QtyAry;
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(Text(o.OrderNo));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  // A constant 0 keeps this column filled, so the kind cell after it stays at index 4, where the
  // headings expect it.
  AddItem(new CLombBaseRecItemNumber(0));
  auto* kind = new CLombBaseRecItemText(OTText(o, TRUE));
  ApplyOTTextColor(kind, &o);
  AddItem(kind);
  AddItem(Num(q[0]));
  AddItem(new CLombBaseRecItemNumber(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  const bool margin = o.OT == 1 || o.OT == 5;
  // The two cells depend on OT: 1 and 5 show slots 3 and 4, 6 shows slots 8 and 7, others show 0.
  // With OT 6, q[7] = 300 and q[8] = 90, the row reads 90, then 300.
  AddItem(Num(margin ? q[3] : o.OT == 6 ? q[8] : 0));
  AddItem(Num(margin ? q[4] : o.OT == 6 ? q[7] : 0));
  for (int slot : {13, 14, 15}) AddItem(Num(q[slot]));
  AddItem(new CLombBaseRecItemNumber(o.Amt[5], "%.2f"));
  AddItem(NumF(0, "%.2f"));
  SetOrder(pOrder.release());
}

// The totals row has no order and is lined up with the order rows by position: blanks fill columns
// 0 to 5, the caption takes 6 and the five totals take 7 to 11.
CStockRateRec::CStockRateRec(int a0, int a1, int a2, int a3, int a4) {
  AddItem(Text(""));
  AddItem(Text(""));
  for (int i = 0; i < 4; ++i) AddItem(new CReportRecordItemAmount);
  auto amount = [this](const CString& caption) {
    auto* cell = new CReportRecordItemAmount;
    cell->SetCaption(caption);
    AddItem(cell);
  };
  amount(TradeString(kStrRateTotal));
  // a1 comes before a0 on purpose of position: a1 lands in column 7 and a0 in column 8.
  for (int v : {a1, a0, a2, a3, a4}) amount(COrderUtil::ConvertNumber(Int(v), -1));
  AddItem(new CReportRecordItemAmount);
}

CStockBusinessTran::CStockBusinessTran(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const int* q = pOrder->QtyAry;
  AddItem(Date(q[0], "%Y/%m/%d"));
  // Slot 7 is shown before slot 6, and slot 6 has no part in the sums below.
  for (int slot : {1, 2, 3, 4, 5, 7, 6}) AddItem(Num(q[slot]));
  // Each sum pairs a slot of the first three with its partner: 1 with 4, 2 with 5, 3 with 7. With
  // q[1] = 100 and q[4] = -40 this cell shows 60.
  AddItem(Num(q[4] + q[1]));
  AddItem(Num(q[5] + q[2]));
  auto* net = Num(q[7] + q[3]);
  net->SetTextColor(GetColor(0));
  AddItem(net);
  SetOrder(pOrder.release());
}

CStockProfitLossRec::CStockProfitLossRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  // TT picks the caption by offset, so TT 2 reads string 57917; a new TT value needs a string at
  // its place in the run.
  auto* kind = Text(TradeString(kStrProfitKindFirst + static_cast<UINT>(o.TT)));
  ApplySideTextColor(kind, &o, FALSE);
  AddItem(kind);
  AddItem(Num(o.Vol));
  AddItem(Plain(o.Price2, "%.2f"));
  for (int slot : {0, 1, 2}) AddItem(NumF(o.Amt[slot], "%.2f"));
  AddItem(Num(o.Amt[3]));
  AddItem(Plain(o.Price, "%.2f"));
  SetOrder(pOrder.release());
}

CSkavBookRec::CSkavBookRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(SideCell(o, FALSE));
  AddItem(Text(o.KindText));
  AddItem(Text(o.ProdName));
  AddItem(Num(o.MatchVol));
  // Without a matched volume the price is shown as "--". Both branches add exactly one cell, which
  // keeps the later columns in place.
  if (o.MatchVol < 1) AddItem(NumText("--"));
  else AddItem(NumF(o.Price, MakeDecimalFormat(o.PriceDecimals2)));
  AddItem(NumF(o.Amt[2], "%.2f"));
  AddItem(Text(o.ExtraText));
  AddItem(NumF(o.Amt[0], "%.2f"));
  AddItem(NumF(o.Amt[7], "%.2f"));
  AddItem(Date(o.Time2, "%Y/%m/%d"));
  AddItem(NumF(o.Amt[8], "%.2f"));
  SetOrder(pOrder.release());
}

COLORREF CSkavBookRec::GetSideBackColor() const {
  // For TT 8 and 10 the colour comes from QtyAry[5]; other orders, and a row without an order,
  // take the base class colour.
  if (m_pOrder != nullptr && (m_pOrder->TT == 8 || m_pOrder->TT == 10)) return LegSideColor(m_pOrder->QtyAry[5]);
  return CStockTradeRec::GetSideBackColor();
}

// ---- Rows drawn from the view's data ----

CStockQueryQuotaRec::CStockQueryQuotaRec() {
  AddItem(Text(""));
  for (int i = 0; i < 4; ++i) AddItem(Plain(0));
  AddItem(Text(""));
  AddItem(Text(""));
}

CStockQueryQuotaRec::CStockQueryQuotaRec(std::unique_ptr<COrder> pOrder) { pOrder.reset(); }

void CStockQueryQuotaRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                         XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The base runs first because it fills the metrics; the view's text then replaces strText.
  // Swapping the two could let the base overwrite it.
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  int row = 0, column = 0;
  if (IRowDataView* host = RowDataHost(pDrawArgs, &row, &column); host != nullptr && pItemMetrics != nullptr)
    pItemMetrics->strText = GetRowDataText(host, row, column);
}

CString CStockQueryQuotaRec::EntryText(const QuotaEntry& e, int nColumn) {
  if (nColumn == 0) return COrderUtil::FormatSymbolString(e.strId, e.strName, 1);
  // Columns 1 to 4 map to strNumbers[0] to strNumbers[3], hence the minus one.
  if (nColumn >= 1 && nColumn <= 4) return COrderUtil::ConvertNumber(e.strNumbers[nColumn - 1], -1);
  // A quota without its end date has no dates to show.
  if (nColumn == 5) return e.nDate2 > 0 && e.nDate1 != 0 ? DayText(e.nDate1, "%Y/%m/%d") : CString();
  if (nColumn == 6) return e.nDate2 > 0 ? DayText(e.nDate2, "%Y/%m/%d") : CString();
  return CString();
}

CString CStockQueryQuotaRec::GetRowDataText(IRowDataView* pView, int nRow, int nColumn) {
  if (pView == nullptr) return CString();
  const std::any data = pView->GetRowData(nRow);
  // The pointer form of any_cast gives null for an empty value or another type instead of
  // throwing. The entry points into data, which must therefore outlive its use.
  const auto* entry = std::any_cast<QuotaEntry>(&data);
  return entry != nullptr ? EntryText(*entry, nColumn) : CString();
}

// Eight placeholders for the columns 0 to 7 of EntryText; a column added there needs a cell here
// too.
CStockWarnStockRec::CStockWarnStockRec() {
  for (int i = 0; i < 5; ++i) AddItem(Text(""));
  AddItem(Plain(0));
  AddItem(Plain(0));
  AddItem(Text(""));
}

CStockWarnStockRec::CStockWarnStockRec(std::unique_ptr<COrder> pOrder) { pOrder.reset(); }

void CStockWarnStockRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                        XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  int row = 0, column = 0;
  if (IRowDataView* host = RowDataHost(pDrawArgs, &row, &column); host != nullptr && pItemMetrics != nullptr)
    pItemMetrics->strText = GetRowDataText(host, row, column);
}

CString CStockWarnStockRec::EntryText(const WarnStockEntry& e, int nColumn) {
  auto date = [](int yyyymmdd) {
    const std::time_t t = DayTime(yyyymmdd);
    if (t <= 0) return CString();
    const COleDateTime day(t);
    CString text;
    // Plain %d leaves out leading zeros, so the fifth day of month 1 ends in "/1/5", unlike the
    // padded dates of the quota rows.
    text.Format("%d/%d/%d", day.GetYear(), day.GetMonth(), day.GetDay());
    return text;
  };
  CString s;
  switch (nColumn) {
    case 0: return date(e.nDate1);
    case 1: return COrderUtil::FormatSymbolString(e.strText1, e.strText2, 1);
    case 2: return e.strText3;
    case 3: return date(e.nDate2);
    case 4: return date(e.nDate3);
    // Integer division drops the remainder: 2500 shows as 2 and 999 as 0.
    case 5: return Int(e.nValue1 / 1000);
    case 6: return Int(e.nValue2 / 1000);
    case 7: return e.strText4;
    default: return s;
  }
}

// Gives empty text without a view, or when the row's data is not a WarnStockEntry.
CString CStockWarnStockRec::GetRowDataText(IRowDataView* pView, int nRow, int nColumn) {
  if (pView == nullptr) return CString();
  const std::any data = pView->GetRowData(nRow);
  const auto* entry = std::any_cast<WarnStockEntry>(&data);
  return entry != nullptr ? EntryText(*entry, nColumn) : CString();
}

// ---- Subscriptions ----

CStockPurchaseListRec::CStockPurchaseListRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                             std::unique_ptr<COrder> pOrder) {
  // The cell takes the button array over before the order check, so the array is not left without
  // an owner when there is no order.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons.release()));
  if (!pOrder) return;
  const COrder& o = *pOrder;
  // At least 1, because the volumes below are divided by it. With a unit of 1000 a Vol of 3000
  // shows 3; a unit of 0 counts as 1 and shows 3000.
  const int unit = std::max(1, o.GetVolUnit());
  AddItem(Check(bChecked));
  AddItem(buttons.release());
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  // The low byte of the slot is a character code: 79 is 'O', 84 is 'T' and 85 is 'U'. Any other
  // value gives an empty cell, not a missing one.
  const char code = static_cast<char>(o.QtyAry[0] & 0xFF);
  AddItem(Text(code == 'O' ? TradeString(37295) : code == 'T' ? TradeString(37294)
               : code == 'U' ? TradeString(37296) : CString()));
  AddItem(Plain(o.Price, "%.2f"));
  AddItem(Plain(0));
  AddItem(Num(o.Vol / unit));
  AddItem(Num(o.QtyAry[1] / unit));
  // Slots 2 to 8 hold dates as yyyymmdd numbers. A slot without a date still gets a blank cell, so
  // the seven columns stay aligned.
  for (int slot = 2; slot <= 8; ++slot) {
    const int v = o.QtyAry[slot];
    if (v <= 0) {
      AddItem(Text(""));
      continue;
    }
    auto* cell = new CXTPReportRecordItemDateTime(COleDateTime(v / 10000, v % 10000 / 100, v % 100, 0, 0, 0));
    cell->SetFormatString("%Y/%m/%d");
    AddItem(cell);
  }
  SetOrder(pOrder.release());
}

// ---- Bank transfers and futures accounts' foreign-currency rows ----

CStockBankAcctQueryRec::CStockBankAcctQueryRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  // Vol is the date and MatchVol the time of day here, not quantities. If either is below 1, both
  // time cells are built from 0.
  const std::time_t t = o.Vol >= 1 && o.MatchVol >= 1 ? COrderUtil::ConvertTime(o.Vol, o.MatchVol) : 0;
  AddItem(Date(t, "%Y/%m/%d"));
  AddItem(Date(t, "%H:%M:%S"));
  AddItem(Text(o.InfoText));
  AddItem(Num(o.Price));
  AddItem(Num(o.RTPrice));
  AddItem(Num(o.Price2));
  AddItem(Text(o.AccDeal));
  SetOrder(pOrder.release());
}

CFutOptFXHisRightRec::CFutOptFXHisRightRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  COrder& o = *pOrder;
  // The reference is not const because the order itself is changed: the row keeps it with a
  // MatchVol of 0.
  o.MatchVol = 0;
  AddItem(Date(o.Vol > 0 ? COrderUtil::ConvertTime(o.Vol, 0) : 0, "%Y/%m/%d"));
  AddItem(Text(o.ExtraText));
  // The ten amounts are added as grouped text without decimals, and Price follows them as the last
  // column.
  for (int slot = 0; slot < 10; ++slot) AddItem(Text(Grouped(o.Amt[slot], "%.0f")));
  AddItem(Text(Grouped(o.Price, "%.0f")));
  SetOrder(pOrder.release());
}

CFutOptFXHisOpenRec::CFutOptFXHisOpenRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, FALSE));
  AddItem(Text(o.ProdName));
  AddItem(Num(o.MatchVol));
  // Amt[0] and Amt[1] keep four decimals, while slots 2 to 4 are rounded to whole numbers.
  AddItem(Text(Grouped(o.Amt[0], "%.4f")));
  AddItem(Text(Grouped(o.Amt[1], "%.4f")));
  for (int slot : {2, 3, 4}) AddItem(Text(Grouped(o.Amt[slot], "%.0f")));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

CFutOptFXPanApplyWithdrawRec::CFutOptFXPanApplyWithdrawRec(CPtrArray* pButtons, std::unique_ptr<COrder> pOrder) {
  // Made ahead of the order check for the same reason as in the withdrawal row, though here the
  // buttons are the first column.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons));
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(buttons.release());
  AddItem(Text(o.InfoText));
  AddItem(Text(o.ProdName2));
  // OrderTime fills two columns, its day and its time of day; Time2 gives a day only.
  AddItem(Date(o.OrderTime, "%Y/%m/%d"));
  AddItem(Date(o.OrderTime, "%H:%M:%S"));
  AddItem(Date(o.Time2, "%Y/%m/%d"));
  AddItem(Text(""));
  AddItem(Num(o.Vol));
  AddItem(Text(o.InfoText2));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

CFutOptTFXPanApplyAmountRec::CFutOptTFXPanApplyAmountRec(std::unique_ptr<CPtrArray> pButtons,
                                                         std::unique_ptr<COrder> pOrder,
                                                         const std::map<CString, ApplyProduct>& products) {
  if (!pOrder) {
    // Building the cell and deleting it at once disposes of the button array through the cell's
    // own destructor.
    delete new CLombButtonsItem(pButtons.release());
    return;
  }
  // Not const, since the loop below may write a default product into the order.
  COrder& o = *pOrder;
  AddItem(Text(o.InfoText));
  AddItem(Text(o.ExtraText));
  AddItem(NumF(o.Price, "%.0f"));
  auto* amount = new CLombRecItemEdit(0);
  // A row whose Price is 0 shows the amount field but does not let it be edited.
  amount->SetEnabled(o.Price != 0);
  amount->SetDecimals(o.AltText == "TWD" ? 0 : o.AltText == "USD" ? -1 : 2);
  amount->SetAllowNegative(FALSE);
  AddItem(amount);
  auto* choice = new CApplyProductCombo;
  int count = 0, position = -1;
  for (const auto& [key, product] : products) {
    // Counts every product, also those skipped below, while count covers only those that take the
    // order's currency. If the first of three does not take it, the entries carry 1 and 2 and
    // count ends at 2.
    ++position;
    bool takes = false;
    for (const CString& currency : product.currencies) takes = takes || currency == o.AltText;
    if (!takes) continue;
    CString caption = product.strLabel.IsEmpty() ? product.strId + "-" + product.strName : product.strLabel;
    // The first product that fits becomes the default, and only for an order that names none; a
    // product already in the order is left alone.
    if (count == 0 && o.ProdID.IsEmpty()) {
      o.ProdID = product.strId;
      o.ProdName = product.strName;
      o.ProdName2 = product.strLabel;
      caption = o.ProdName2.IsEmpty() ? o.ProdID + "-" + o.ProdName : o.ProdName2;
      choice->SetCaption(caption);
      choice->SetValue(0);
    }
    // The choice names its product by its place in the table, which the row does not keep.
    choice->Options()->AddConstraint(caption, static_cast<DWORD_PTR>(position));
    ++count;
  }
  // With one product or none there is nothing to choose, so the drop-down button is hidden.
  if (count <= 1) choice->SetButtonShown(FALSE);
  AddItem(choice);
  std::unique_ptr<CPtrArray> buttons = std::move(pButtons);
  if (count == 0 && buttons) {
    // The array holds untyped pointers, so they are cast back before deletion. RemoveAll must
    // follow, or the button cell would receive pointers to deleted objects.
    for (INT_PTR i = 0; i < buttons->GetSize(); ++i) delete static_cast<CellButtonInfo*>(buttons->GetAt(i));
    buttons->RemoveAll();
  }
  // The cell is added even when its array was emptied, so the row has the same number of columns
  // with and without a fitting product.
  AddItem(new CLombButtonsItem(buttons.release()));
  SetOrder(pOrder.release());
}
