/*
 * Builds the rows of the account reports as grid records and colours their cells while they are
 * drawn. A row's constructor copies the order, adds its cells in column order and writes the names
 * and live prices it looks up back into m_order; the rows that show fills then add child rows that
 * copy that order. At drawing, GetItemMetrics asks the row for the cell's back and text colour,
 * and the row finds the column from the cell's position. So the order of the Add calls, the
 * kColumns names and the index numbers in the colour methods must change together.
 */
#include "miratholm/trade/reports/ReportRows.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/reports/ReportPrices.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRow.h"

// MFC run-time class data: CFinanceDetailPreRec names CFinanceQueryPreRec as its base, so an
// IsKindOf test for the query row accepts a detail row too. The base named here must match the C++
// base.
IMPLEMENT_DYNAMIC(CAuthMatchReportRec, CXTPReportRecord)
IMPLEMENT_DYNAMIC(CMatchSortRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CMatchQueryRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CMatchTradeMergerRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CStoreQueryRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CFinanceQueryPreRec, CAuthMatchReportRec)
IMPLEMENT_DYNAMIC(CFinanceDetailPreRec, CFinanceQueryPreRec)
IMPLEMENT_DYNAMIC(CMatchFutOptQueryRec, CAuthMatchReportRec)

namespace {

// Marks a missing field value, so that a real 0 can be told from no value.
constexpr long kNoQuoteValue = static_cast<long>(0x80000000);

// The time is shown in the machine's local time zone; localtime_r fills the local struct instead
// of a buffer shared between threads.
CString TimeText(std::time_t t, const char* format) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[40];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

// Quote field 48 (or another) as the key shows it; "--" without a key or a value.
CString FieldText(const CStockKey* key, int field, int mode = 0) {
  CString text = "--";
  if (key == nullptr) return text;
  CString shown;
  const long v = key->GetFieldString(field, shown, mode);
  if (v != kNoQuoteValue && !shown.IsEmpty()) text = shown;
  return text;
}

CReportRecordItemNumber* NumberCell(double value, const CString& prefix = CString()) {
  return new CReportRecordItemNumber(value, -1, "", prefix, 0);
}

// A side other than 'B' or 'S' gives an empty text.
CString SideText(int side) { return side == 'B' ? TradeString(37201) : side == 'S' ? TradeString(37202) : CString(); }

}  // namespace

// ---- The base ----

// A row without its window's style takes the light style of the colour tables (child rows
// replace it with their parent's).
CAuthMatchReportRec::CAuthMatchReportRec() : m_style(std::make_shared<CReportColorStyle>()) {}

// The row works on its own copy of the order, which the cell helpers change. A null style is
// replaced by a default one, because Color uses m_style without a check.
CAuthMatchReportRec::CAuthMatchReportRec(const CReportOrder& order, CStockKey* pKey, ReportRowStylePtr style)
    : m_order(order), m_pKey(pKey), m_style(style ? std::move(style) : std::make_shared<CReportColorStyle>()) {}

COLORREF CAuthMatchReportRec::Color(int nId) const { return m_style->GetStyleColor(nId); }

// Gives a cell's column by comparing pointers, or -1 for a cell that is not in this row; the
// colour methods then keep the colour passed in.
int CAuthMatchReportRec::IndexOf(const CXTPReportRecordItem* pItem) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetItem(i) == pItem) return i;
  return -1;
}

void CAuthMatchReportRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                         XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pDrawArgs == nullptr || pItemMetrics == nullptr) return;
  // Rows at even indexes, and a cell drawn without a row, take the even band's colour.
  const BOOL even = pDrawArgs->pRow == nullptr || pDrawArgs->pRow->GetIndex() % 2 == 0;
  pItemMetrics->clrBackground = GetItemBackColor(pDrawArgs->pItem, GetRowBackColor(even));
  pItemMetrics->clrForeground = GetItemTextColor(pDrawArgs->pItem, pDrawArgs->pRow, pItemMetrics->clrForeground);
  // Links are drawn in the cell's own colour.
  if (pDrawArgs->pItem != nullptr && pDrawArgs->pItem->GetHyperlinksCount() > 0 && pDrawArgs->pControl != nullptr)
    if (auto* paint = dynamic_cast<CLombRepPaintMgr*>(pDrawArgs->pControl->GetPaintManager()))
      paint->SetHyperlinkColor(pItemMetrics->clrForeground);
  // Drawing a cell also clears its row's selected state, so a selection does not last past the
  // next paint.
  if (pDrawArgs->pRow != nullptr) pDrawArgs->pRow->SetSelected(FALSE);
}

// The part after the first dot is the market: "ABC.XY" gives "XY". An id without a market, or one
// that FormatSymbolName gives no text for, is returned unchanged.
CString CAuthMatchReportRec::GetSymbolDisplayName(const CString& strId, BOOL bWithCode) {
  const int dot = strId.Find('.');
  const CString market = dot >= 0 ? strId.Mid(dot + 1) : CString();
  if (market.IsEmpty()) return strId;
  CString out;
  FormatSymbolName(&out, strId, market, bWithCode);
  return out.IsEmpty() ? strId : out;
}

// A key that is not valid counts as no key, so the price falls back to the printf format, two
// decimals by default.
CString CAuthMatchReportRec::FormatPriceText(double dPrice, const CStockKey* pKey, const char* pszFormat) {
  return FormatAttrPrice(dPrice, pKey != nullptr && pKey->IsValid() ? pKey : nullptr, pszFormat != nullptr ? pszFormat : "%.2f");
}

// Besides adding the cell, this fills ProdName and ProdID of m_order from a valid key, or takes
// the id as the name. It must therefore run before child rows copy the order. The link spans the
// whole shown text and is added only when the row has a key.
void CAuthMatchReportRec::AddSymbolCell(BOOL bWithCode) {
  if (m_pKey != nullptr && m_pKey->IsValid()) {
    m_pKey->GetName(m_order.ProdName);
    m_pKey->GetID(m_order.ProdID, 0);
  } else {
    m_order.ProdName = m_order.ProdID;
  }
  const CString shown = bWithCode ? GetSymbolDisplayName(m_order.ProdID, TRUE) : m_order.ProdName;
  auto* cell = new CReportRecordItemProdID(shown, m_order.ProdID);
  cell->SetTooltip(m_order.ProdID);
  if (m_pKey != nullptr) cell->AddHyperlink(new CXTPReportHyperlink(0, shown.GetLength()));
  AddItem(cell);
}

// The text is the credit kind followed by the side; an OT other than 0, 5 or 6 leaves the side
// alone.
void CAuthMatchReportRec::AddOrderTypeCell() {
  const int ot = m_order.OT;
  const CString credit = ot == 0 ? TradeString(37203) : ot == 5 ? TradeString(37204) : ot == 6 ? TradeString(37205) : CString();
  AddItem(new CXTPReportRecordItemText(credit + SideText(m_order.BS)));
}

// A time below 1 means no time: the cell gets pszNone as its caption and neither a value nor a
// tooltip. Otherwise the caption follows pszFormat while the tooltip gives the full date and time.
void CAuthMatchReportRec::AddTimeCell(std::time_t t, const char* pszFormat, const char* pszNone) {
  // A date-time cell: it sorts by its time whatever its caption shows.
  auto* cell = new CLombBaseRecItemDateTime;
  if (t < 1) {
    cell->SetCaption(pszNone);
  } else {
    cell->SetValue(COleDateTime(t));
    cell->SetCaption(TimeText(t, pszFormat));
    cell->SetTooltip(TimeText(t, "%Y/%m/%d %H:%M:%S"));
  }
  AddItem(cell);
}

// The cell keeps the unrounded number as its value, which LimitColors reads, while its caption
// shows the symbol's price text.
void CAuthMatchReportRec::AddPriceCell(double dPrice) {
  auto* cell = new CLombBaseRecItemNumber(dPrice);
  cell->SetCaption(FormatPriceText(dPrice, m_pKey));
  AddItem(cell);
}

void CAuthMatchReportRec::AddQuantityCell(int nShares, BOOL bBlankWhenZero) {
  // At least 1, so the division cannot fail on a unit of 0. It is an integer division and drops a
  // part unit: 2500 shares with a unit of 1000 show 2, and 500 become 0, which bBlankWhenZero then
  // hides.
  const int unit = std::max(1, m_order.GetVolUnit());
  auto* cell = NumberCell(nShares / unit, m_order.OddLot == 1 ? TradeString(47099) : CString());
  if (bBlankWhenZero) cell->SetBlankWhenZero(TRUE);
  AddItem(cell);
}

// Unlike AddPriceCell this can hide a zero, which the order rows ask for so that an order without
// a fill price shows nothing there.
void CAuthMatchReportRec::AddFillPriceCell(double dPrice, BOOL bBlankWhenZero) {
  auto* cell = NumberCell(dPrice);
  cell->SetCaption(FormatPriceText(dPrice, m_pKey));
  if (bBlankWhenZero) cell->SetBlankWhenZero(TRUE);
  AddItem(cell);
}

// The cell's value is the state code itself and the caption its text; a code other than 500 to 502
// shows a blank caption.
void CAuthMatchReportRec::AddStateCell() {
  const int s = m_order.StatusCode;
  auto* cell = new CLombBaseRecItemNumber(s);
  cell->SetCaption(s == 500 ? TradeString(50350) : s == 501 ? TradeString(50351) : s == 502 ? TradeString(50352) : CString(" "));
  AddItem(cell);
}

void CAuthMatchReportRec::AddNoteCell() {
  const int n = m_order.NoteCode;
  AddItem(new CXTPReportRecordItemText(n == 1 ? TradeString(50354) : n == 2 ? TradeString(50353) : CString()));
}

// Takes quote field 48 as the key shows it and stores its number in RTPrice of m_order. A missing
// price shows "--", which atof turns into 0.
void CAuthMatchReportRec::AddCurrentPriceCell() {
  const CString text = FieldText(m_pKey, 48);
  m_order.RTPrice = std::atof(text.GetString());
  auto* cell = new CLombBaseRecItemNumber(m_order.RTPrice);
  cell->SetCaption(text);
  AddItem(cell);
}

// The stock rows pass table 0 and the futures and options row passes 1. Without a manager or a
// name for the source the cell shows "--".
void CAuthMatchReportRec::AddSourceCell(int nTable) {
  // The login names the sources (its "Source" user information), one table per market.
  CString name;
  const CStockMgr* mgr = CStockMgr::Get();
  if (mgr == nullptr || !mgr->GetTradeSourceName(nTable, m_order.Source, &name)) name = "--";
  AddItem(new CXTPReportRecordItemText(name));
}

// nUpTo is the cell count to reach, not the number of cells to add: a row with 7 cells gains one
// from AddEmptyCells(8), and a row that already has 8 gains none.
void CAuthMatchReportRec::AddEmptyCells(int nUpTo) {
  while (GetItemCount() < nUpTo) AddItem(new CXTPReportRecordItem);
}

// Takes the order's own filled quantity and that of its fills off the ordered quantity, then
// converts to units: with 5000 ordered, MatchVol 0, fills of 1000 and 2000 and a unit of 1000 the
// result is (5000 - 3000) / 1000 = 2. It must not go through AddQuantityCell, which would divide
// by the unit again.
int CAuthMatchReportRec::RemainingUnits() const {
  int filled = m_order.MatchVol;
  for (const CReportOrder& f : m_order.Fills) filled += f.MatchVol;
  return (m_order.Vol - filled) / std::max(1, m_order.GetVolUnit());
}

// Only number cells can be marked, so the empty cells of child rows stay plain. The colours are
// written only when the cell holds a limit price, so a caller passes in its normal colour and
// keeps it otherwise; either pointer may be null.
BOOL CAuthMatchReportRec::LimitColors(CXTPReportRecordItem* pItem, COLORREF* pBack, COLORREF* pText) const {
  auto* number = dynamic_cast<CXTPReportRecordItemNumber*>(pItem);
  if (number == nullptr) return FALSE;
  // The limits of the key's quote, else of the symbol table: a row without a key is marked too.
  int back = 0;
  if (IsUpLimitPrice(m_order.ProdID, number->GetValue(), m_pKey))
    back = 3;
  else if (IsDownLimitPrice(m_order.ProdID, number->GetValue(), m_pKey))
    back = 4;
  if (back == 0) return FALSE;
  if (pBack != nullptr) *pBack = Color(back);
  if (pText != nullptr) *pText = Color(1);
  return TRUE;
}

// Chooses by the sign of quote field 78; without a key or a value it gives id 1, which is not the
// same as nSame for an unchanged price.
int CAuthMatchReportRec::ChangeColorId(int nUp, int nSame, int nDown) const {
  const long change = m_pKey != nullptr ? m_pKey->GetField(78) : kNoQuoteValue;
  if (change == kNoQuoteValue) return 1;
  return change > 0 ? nUp : change < 0 ? nDown : nSame;
}

int CAuthMatchReportRec::SideColorId(int nSide, int nBuy, int nSell) {
  return nSide == 'B' ? nBuy : nSide == 'S' ? nSell : 1;
}

// The ids are buy then sell for state 500, followed by buy then sell for states 501 and 502. With
// {29, 30, 31, 32} a sell in state 502 has step 1 and takes ids[1 * 2 + 1] = 32. Another state or
// side gives 1.
int CAuthMatchReportRec::SideStateColorId(int nSide, int nState, const int ids[4]) {
  const int step = nState == 500 ? 0 : nState == 501 || nState == 502 ? 1 : -1;
  if (step < 0) return 1;
  if (nSide == 'B') return ids[step * 2];
  if (nSide == 'S') return ids[step * 2 + 1];
  return 1;
}

// State 0 is coloured like 500, although AddStateCell gives it no text.
int CAuthMatchReportRec::StateColorId(int nState) {
  return nState == 0 || nState == 500 ? 34 : nState == 501 || nState == 502 ? 35 : 1;
}

// Adds one child row for each fill. The child gets the parent's order, key and style before fill
// runs, because the cell helpers read the trading unit, the odd-lot flag and the key from the
// child itself. The padding uses the parent's cell count, so this must be called after the
// parent's last cell is added. The child's order still carries the parent's fills, but no further
// rows are made from them.
template <class Row, class Fill>
void CAuthMatchReportRec::AddChildren(Fill fill) {
  for (const CReportOrder& f : m_order.Fills) {
    auto* child = new Row;
    child->SetOrder(m_order);
    child->SetStockKey(m_pKey);
    child->SetColorStyle(m_style);
    fill(child, f);
    child->AddEmptyCells(GetItemCount());
    GetChilds()->Add(child);
  }
}

// ---- Stock orders and fills ----

const char* const CMatchSortRec::kColumns[13] = {"TIME",     "NO",        "ID",       "TYPE",      "NOTE",
                                                 "ASKPRICE", "ASKAMOUNT", "STATE",    "BIDPRICE",  "BIDAMOUNT",
                                                 "VOLREMAIN", "PRICE",    "SOURCE"};

// A null order is treated as a default CReportOrder, so the row still gets all its cells.
CMatchSortRec::CMatchSortRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style)
    : CAuthMatchReportRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  AddTimeCell(m_order.OrderTime, "%H:%M:%S");
  AddItem(new CXTPReportRecordItemText(m_order.OrderNo));
  AddSymbolCell(FALSE);
  AddOrderTypeCell();
  AddNoteCell();
  AddPriceCell(m_order.Price);
  AddQuantityCell(m_order.Vol);
  AddStateCell();
  AddFillPriceCell(m_order.FillPrice, TRUE);
  AddQuantityCell(m_order.MatchVol, TRUE);
  AddItem(NumberCell(RemainingUnits(), m_order.OddLot == 1 ? TradeString(47099) : CString()));  // in units already
  AddCurrentPriceCell();
  AddSourceCell(0);
  // Eight empty cells bring the fill's price to column 8 (BIDPRICE) and its quantity to column 9
  // (BIDAMOUNT); AddChildren pads the columns after them.
  AddChildren<CMatchSortRec>([](CMatchSortRec* child, const CReportOrder& f) {
    child->AddEmptyCells(8);
    child->AddFillPriceCell(f.FillPrice, FALSE);
    child->AddQuantityCell(f.MatchVol);
  });
}

// Columns 5, 8 and 11 hold the order, fill and current price; only these can be marked as limit
// prices.
COLORREF CMatchSortRec::GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) {
  const int i = IndexOf(pItem);
  if (i == 5 || i == 8 || i == 11) LimitColors(pItem, &clrBack, nullptr);
  return clrBack;
}

// The column picks a colour id, and in the price columns a limit price then replaces that colour,
// so the limit mark wins over side, state and change. Child rows carry the parent's side and state
// and are coloured by the same rules.
COLORREF CMatchSortRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) {
  if (pItem == nullptr || pRow == nullptr) return clrText;
  static const int sideState[4] = {29, 30, 31, 32};
  const int side = m_order.BS, state = m_order.StatusCode;
  const int i = IndexOf(pItem);
  int id = -1;
  switch (i) {
    case 0: id = 21; break;
    case 1: id = 22; break;
    case 2: id = 23; break;
    case 3: case 5: id = SideStateColorId(side, state, sideState); break;
    case 4: id = 28; break;
    case 6: case 10: id = 33; break;
    case 7: id = StateColorId(state); break;
    case 8: id = SideColorId(side, 36, 37); break;
    case 9: id = 38; break;
    case 11: id = ChangeColorId(39, 40, 41); break;
    case 12: id = 1; break;
    default: return clrText;
  }
  COLORREF text = Color(id);
  if (i == 5 || i == 8 || i == 11) LimitColors(pItem, nullptr, &text);
  return text;
}

const char* const CMatchQueryRec::kColumns[11] = {"NO",      "ID",    "TYPE",  "BIDAMOUNT",        "BIDPRICE", "BIDTOTAL",
                                                  "BIDTIME", "PRICE", "PRICEFLUCTUATION", "VOLUME", "SOURCE"};

// Fills in the order are not turned into child rows here: the row shows the order's own filled
// quantity, price and amount.
CMatchQueryRec::CMatchQueryRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style)
    : CAuthMatchReportRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  AddItem(new CXTPReportRecordItemText(m_order.OrderNo));
  AddSymbolCell(FALSE);
  AddOrderTypeCell();
  AddQuantityCell(m_order.MatchVol);
  AddPriceCell(m_order.FillPrice);
  AddItem(NumberCell(m_order.FillAmount));
  AddTimeCell(m_order.FillTime, "%H:%M:%S");
  AddCurrentPriceCell();
  // Ext1 keeps the change as a number for the cell's value while the caption keeps the quote's
  // text; a missing change is "--" and counts as 0.
  const CString change = FieldText(m_pKey, 78);
  m_order.Ext1 = std::atof(change.GetString());
  auto* changeCell = new CLombBaseRecItemNumber(m_order.Ext1);
  changeCell->SetCaption(change);
  AddItem(changeCell);
  CString volume = "--";
  if (m_pKey != nullptr && m_pKey->GetField(52) != kNoQuoteValue) {
    FormatStockFieldValue(m_pKey, &volume, static_cast<double>(m_pKey->GetField(52)), 52, nullptr, 0);
  }
  // The number is read back from the formatted text, so it is the volume as formatted and not the
  // raw field value; "--" reads as 0.
  m_order.Ext2 = std::atol(volume.GetString());
  AddItem(NumberCell(m_order.Ext2));
  AddSourceCell(0);
}

COLORREF CMatchQueryRec::GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) {
  const int i = IndexOf(pItem);
  if (i == 4 || i == 7) LimitColors(pItem, &clrBack, nullptr);
  return clrBack;
}

// Columns 0 to 6 describe the fill and follow its side; columns 7 to 9, the current price, change
// and volume, follow the sign of quote field 78.
COLORREF CMatchQueryRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) {
  if (pItem == nullptr || pRow == nullptr) return clrText;
  const int i = IndexOf(pItem);
  int id = -1;
  if (i >= 0 && i <= 6) id = SideColorId(m_order.BS, 58, 59);
  else if (i >= 7 && i <= 9) id = ChangeColorId(60, 61, 62);
  else if (i == 10) id = 1;
  else return clrText;
  COLORREF text = Color(id);
  if (i == 4 || i == 7) LimitColors(pItem, nullptr, &text);
  return text;
}

const char* const CMatchTradeMergerRec::kColumns[13] = {"NO",       "ID",        "TYPE",        "ASKAMOUNT", "ASKPRICE",
                                                        "ASKTIME",  "BIDAMOUNT", "VOLREMAIN",   "ADDUPAMOUNT",
                                                        "BIDPRICE", "BIDTOTAL",  "BIDTIME",     "SOURCE"};

CMatchTradeMergerRec::CMatchTradeMergerRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style)
    : CAuthMatchReportRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  AddItem(new CXTPReportRecordItemText(m_order.OrderNo));
  AddSymbolCell(FALSE);
  AddOrderTypeCell();
  AddQuantityCell(m_order.Vol);
  AddPriceCell(m_order.Price);
  AddTimeCell(m_order.OrderTime, "%H:%M:%S");
  AddQuantityCell(m_order.MatchVol, TRUE);
  AddItem(NumberCell(RemainingUnits(), m_order.OddLot == 1 ? TradeString(47099) : CString()));  // in units already
  AddQuantityCell(m_order.AddUpVol, TRUE);
  AddFillPriceCell(m_order.FillPrice, TRUE);
  // The total is cut to a whole number before it is stored, so 1234.9 shows as 1234, and 0.6
  // becomes 0 and is left blank. The child rows below keep the uncut amount.
  auto* total = NumberCell(static_cast<double>(static_cast<long long>(m_order.FillAmount)));
  total->SetBlankWhenZero(TRUE);
  AddItem(total);
  AddTimeCell(m_order.FillTime, "%H:%M:%S", " ");
  AddSourceCell(0);
  // The fill's cells start at column 6 with its quantity. AddEmptyCells(8) then adds a single
  // cell, for VOLREMAIN, so that the added-up quantity, price, amount and time land in columns 8
  // to 11.
  AddChildren<CMatchTradeMergerRec>([](CMatchTradeMergerRec* child, const CReportOrder& f) {
    child->AddEmptyCells(6);
    child->AddQuantityCell(f.MatchVol);
    child->AddEmptyCells(8);
    child->AddQuantityCell(f.AddUpVol);
    child->AddFillPriceCell(f.FillPrice, FALSE);
    child->AddItem(NumberCell(f.FillAmount));
    child->AddTimeCell(f.FillTime, "%H:%M:%S");
  });
}

// Column 4 is the order price and column 9 the fill price; this row has no current price column.
COLORREF CMatchTradeMergerRec::GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) {
  const int i = IndexOf(pItem);
  if (i == 4 || i == 9) LimitColors(pItem, &clrBack, nullptr);
  return clrBack;
}

// Only the type and the order price depend on both side and state. The fill columns 8 to 10 depend
// on the side alone, so their colour stays when the order's state changes.
COLORREF CMatchTradeMergerRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) {
  if (pItem == nullptr || pRow == nullptr) return clrText;
  static const int sideState[4] = {86, 87, 88, 89};
  const int side = m_order.BS;
  const int i = IndexOf(pItem);
  int id = -1;
  switch (i) {
    case 0: id = 79; break;
    case 1: id = 80; break;
    case 2: case 4: id = SideStateColorId(side, m_order.StatusCode, sideState); break;
    case 3: case 7: id = 85; break;
    case 5: id = 90; break;
    case 6: id = 91; break;
    case 8: case 9: case 10: id = SideColorId(side, 94, 95); break;
    case 11: id = 98; break;
    case 12: id = 1; break;
    default: return clrText;
  }
  COLORREF text = Color(id);
  if (i == 4 || i == 9) LimitColors(pItem, nullptr, &text);
  return text;
}

// ---- Store and margin ----

const char* const CStoreQueryRec::kColumns[19] = {
    "ID",         "PRICERT",        "PRICECHANGERATIO",     "CASHPRE",         "CASHBUY",
    "CASHSELL",   "CASHREMAINDER",  "CASHUSABILITY",        "AGENTPRE",        "AGENTBUY",
    "AGENTSELL",  "AGENTREMAINDER", "AGENTUSABILITY",       "CERTIFICATEPRE",  "CERTIFICATEBUY",
    "CERTIFICATESELL", "CERTIFICATEREMAINDER", "CERTIFICATEUSABILITY", "EQUEL"};

// The symbol, price and change ratio take columns 0 to 2 and the store figures follow from column
// 3, so Store must hold 16 values in the order of kColumns to fill the columns up to 18.
CStoreQueryRec::CStoreQueryRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style)
    : CAuthMatchReportRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  AddSymbolCell(TRUE);
  AddCurrentPriceCell();
  // Ext1 holds the ratio of quote field 79 here, not the change of field 78 as in CMatchQueryRec.
  const CString ratio = FieldText(m_pKey, 79);
  m_order.Ext1 = std::atof(ratio.GetString());
  auto* ratioCell = new CLombBaseRecItemNumber(m_order.Ext1);
  ratioCell->SetCaption(ratio);
  AddItem(ratioCell);
  // The figures are counts as the store holds them: no trading unit applies.
  for (long long figure : m_order.Store) AddItem(NumberCell(static_cast<double>(figure)));
}

COLORREF CStoreQueryRec::GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) {
  const int i = IndexOf(pItem);
  if (i == 1 || i == 2) LimitColors(pItem, &clrBack, nullptr);
  return clrBack;
}

COLORREF CStoreQueryRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) {
  if (pItem == nullptr || pRow == nullptr) return clrText;
  const int i = IndexOf(pItem);
  if (i == 1 || i == 2) {
    COLORREF text = Color(ChangeColorId(145, 146, 147));
    LimitColors(pItem, nullptr, &text);
    return text;
  }
  return i >= 0 && i <= 18 ? Color(144) : clrText;
}

// For kind 5 the ratio is market value over collateral: 50 * 1000 shares against 30000 gives
// 166.67. For kind 6 it is guarantee plus collateral over market value: (45000 + 50000) / 50000
// gives 190. A zero divisor or another kind gives 0, which the callers show as a blank cell.
double LiveMaintenanceRatio(int nCreditKind, double dPrice, int nShares, long long nCollateral, long long nGuarantee) {
  const double value = dPrice * nShares;
  if (nCreditKind == 5) return nCollateral != 0 ? value / static_cast<double>(nCollateral) * 100 : 0;
  if (nCreditKind == 6) return value != 0 ? static_cast<double>(nGuarantee + nCollateral) / value * 100 : 0;
  return 0;
}

namespace {

// The live ratio is blanked at 0, where none could be worked out; the stored ratio is shown even
// when it is 0.
CReportRecordItemNumber* RatioCell(double ratio, BOOL blankWhenZero) {
  auto* cell = new CReportRecordItemNumber(ratio, "%.2f", -1, "%", "", 0);
  if (blankWhenZero) cell->SetBlankWhenZero(TRUE);
  return cell;
}

CString CreditText(int ot) { return ot == 5 ? TradeString(37158) : ot == 6 ? TradeString(37159) : CString(); }

}  // namespace

const char* const CFinanceQueryPreRec::kColumns[9] = {"ID",        "TYPE",      "AMOUNT",           "BIDDATE",      "COLLATERAL",
                                                      "GUARANTEE", "PREPRESERVERATIO", "PRESERVERATIO", "PRICE"};

CFinanceQueryPreRec::CFinanceQueryPreRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style)
    : CAuthMatchReportRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  const int unit = std::max(1, m_order.GetVolUnit());
  AddSymbolCell(TRUE);
  AddItem(new CXTPReportRecordItemText(CreditText(m_order.OT)));
  AddItem(NumberCell(m_order.MatchVol / unit));
  AddTimeCell(m_order.OrderTime, "%Y/%m/%d");
  AddItem(NumberCell(static_cast<double>(m_order.Collateral)));
  AddItem(NumberCell(static_cast<double>(m_order.Guarantee)));
  AddItem(RatioCell(m_order.StoredRatio, FALSE));
  // The price is the last column, but it is read before the live ratio is computed, which needs
  // RTPrice. Computed earlier, the ratio would use the RTPrice that came with the order.
  const CString price = FieldText(m_pKey, 48);
  m_order.RTPrice = std::atof(price.GetString());
  // The ratio takes MatchVol as the full share count, while the quantity cell above shows it
  // divided by the unit.
  AddItem(RatioCell(LiveMaintenanceRatio(m_order.OT, m_order.RTPrice, m_order.MatchVol, m_order.Collateral, m_order.Guarantee),
                    TRUE));
  auto* priceCell = new CLombBaseRecItemNumber(m_order.RTPrice);
  priceCell->SetCaption(price);
  AddItem(priceCell);
}

// The whole row has one colour, chosen by the credit kind; no column is treated apart.
COLORREF CFinanceQueryPreRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) {
  if (pItem == nullptr || pRow == nullptr || IndexOf(pItem) < 0) return clrText;
  return Color(m_order.OT == 5 ? 165 : m_order.OT == 6 ? 166 : 1);
}

const char* const CFinanceDetailPreRec::kColumns[10] = {"ID",        "TYPE",          "MATCHVOL",           "MATCHPRICE", "MATCHDATE",
                                                        "COLLATERAL", "GUARANTEE",    "PRESERVERATIO", "REFERPRESERVERATIO", "RTPRICE"};

// Passing the order itself instead of the pointer selects the base constructor that takes a
// CReportOrder, not the one above that adds nine cells. With that one this row's own cells would
// start at column 9 and no longer match kColumns.
CFinanceDetailPreRec::CFinanceDetailPreRec(const CReportOrder* pOrder, CStockKey* pKey, ReportRowStylePtr style)
    : CFinanceQueryPreRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  const int unit = std::max(1, m_order.GetVolUnit());
  AddSymbolCell(TRUE);
  AddItem(new CXTPReportRecordItemText(CreditText(m_order.OT)));
  AddItem(NumberCell(m_order.MatchVol / unit));
  AddFillPriceCell(m_order.FillPrice, FALSE);
  AddTimeCell(m_order.FillTime, "%Y/%m/%d");
  AddItem(NumberCell(static_cast<double>(m_order.Collateral)));
  AddItem(NumberCell(static_cast<double>(m_order.Guarantee)));
  AddItem(RatioCell(m_order.StoredRatio, FALSE));
  // As in the query row, RTPrice must be set before the live ratio is computed, though the price
  // is shown after it.
  const CString price = FieldText(m_pKey, 48);
  m_order.RTPrice = std::atof(price.GetString());
  AddItem(RatioCell(LiveMaintenanceRatio(m_order.OT, m_order.RTPrice, m_order.MatchVol, m_order.Collateral, m_order.Guarantee),
                    TRUE));
  auto* priceCell = new CLombBaseRecItemNumber(m_order.RTPrice);
  priceCell->SetCaption(price);
  AddItem(priceCell);
}

// ---- Futures and options ----

const char* const CMatchFutOptQueryRec::kColumns[14] = {"TIME",     "NO",        "ID",       "TYPE",     "EQUEL",
                                                        "NOTE",     "ASKPRICE",  "ASKAMOUNT", "STATE",   "BIDPRICE",
                                                        "BIDAMOUNT", "VOLREMAIN", "PRICE",   "SOURCE"};

// For a two-leg kind pKey belongs to the first leg and pKey2 to the second; for other kinds pKey2
// is not used.
CMatchFutOptQueryRec::CMatchFutOptQueryRec(const CReportOrder* pOrder, CStockKey* pKey, CStockKey* pKey2,
                                           ReportRowStylePtr style)
    : CAuthMatchReportRec(pOrder != nullptr ? *pOrder : CReportOrder(), pKey, std::move(style)) {
  const BOOL twoLeg = IsTwoLegKind(m_order.DealType);
  // This comes before any child row is made, because it stores the name and current price in
  // m_order, which the children copy.
  BuildItems(twoLeg);
  if (twoLeg) {
    AddSecondLegRow(pKey2);
    return;
  }
  // Does the work of AddChildren and also gives each child its position among the fills. The count
  // is taken before the child is added, so the first child gets 0.
  for (const CReportOrder& f : m_order.Fills) {
    auto* child = new CMatchFutOptQueryRec;
    child->SetOrder(m_order);
    child->SetStockKey(m_pKey);
    child->SetColorStyle(m_style);
    child->m_nChildIndex = GetChilds()->GetCount();
    child->AddFillCells(f, m_pKey, FALSE);
    child->AddEmptyCells(14);
    GetChilds()->Add(child);
  }
}

// In a two-leg order each filled lot is reported once for each leg, so the sum is halved: with 4
// ordered and fills of 2 on both legs, filled is 4 / 2 = 2 and, with a unit of 1, 2 remain.
int CMatchFutOptQueryRec::GetRemainQty() const {
  int filled = m_order.MatchVol;
  for (const CReportOrder& f : m_order.Fills) filled += f.MatchVol;
  if (IsTwoLegKind(m_order.DealType)) filled /= 2;
  return (m_order.Vol - filled) / std::max(1, m_order.GetVolUnit());
}

void CMatchFutOptQueryRec::BuildItems(BOOL bTwoLeg) {
  const int unit = std::max(1, m_order.GetVolUnit());
  AddTimeCell(m_order.OrderTime, "%H:%M:%S");
  AddItem(new CXTPReportRecordItemText(m_order.OrderNo));
  AddSymbolCell(FALSE);
  // A two-leg order has its side in ComboSide, another order in BS.
  AddItem(new CXTPReportRecordItemText(SideText(bTwoLeg ? m_order.ComboSide : m_order.BS)));
  const int oc = m_order.Offset;
  // An offset other than 0, 1 or 3 leaves the cell empty.
  AddItem(new CXTPReportRecordItemText(oc == 0 ? TradeString(50355) : oc == 1 ? TradeString(50356)
                                       : oc == 3 ? TradeString(50361) : CString()));
  AddNoteCell();
  AddPriceCell(m_order.Price);
  AddItem(NumberCell(m_order.Vol / unit));  // futures quantities carry no odd-lot marker
  AddStateCell();
  AddFillPriceCell(m_order.FillPrice, TRUE);
  auto* filled = NumberCell(m_order.MatchVol / unit);
  filled->SetBlankWhenZero(TRUE);
  AddItem(filled);
  // GetRemainQty has already divided by the unit, so the number goes into the cell as it is.
  AddItem(NumberCell(GetRemainQty()));
  AddCurrentPriceCell();
  AddSourceCell(1);
}

// Puts a fill's price and quantity in columns 9 and 10 after padding up to them: the second leg's
// row arrives with 4 cells and gets 5 empty ones first. The row may hold at most nine cells when
// this is called. The unit comes from the row's own order, so SetOrder has to come first, while
// the price text follows the key passed in.
void CMatchFutOptQueryRec::AddFillCells(const CReportOrder& fill, CStockKey* pKey, BOOL bBlankWhenZero) {
  const int unit = std::max(1, m_order.GetVolUnit());
  AddEmptyCells(9);
  auto* price = NumberCell(fill.FillPrice);
  price->SetCaption(FormatPriceText(fill.FillPrice, pKey));
  price->SetBlankWhenZero(TRUE);
  AddItem(price);
  // A fill row shows its quantity even when it is 0; only the second leg's row blanks it.
  auto* vol = NumberCell(fill.MatchVol / unit);
  if (bBlankWhenZero) vol->SetBlankWhenZero(TRUE);
  AddItem(vol);
}

// Adds the child row of the second leg, whose side, price and quantity come from Fills[0]. An
// order without fills gets no child rows, so its second leg is not shown.
BOOL CMatchFutOptQueryRec::AddSecondLegRow(CStockKey* pKey2) {
  if (m_order.Fills.empty()) return FALSE;
  const CReportOrder& first = m_order.Fills[0];
  auto* child = new CMatchFutOptQueryRec;
  // The second leg's name, id and current price are the row's own values, which the child
  // shows.
  CReportOrder& legs = m_order;
  if (pKey2 != nullptr && pKey2->IsValid()) {
    pKey2->GetName(legs.ProdName2);
    pKey2->GetID(legs.ProdID2, 0);
  } else {
    legs.ProdName2 = legs.ProdID2;
  }
  const CString price2 = FieldText(pKey2, 48);
  legs.Ext1 = std::atof(price2.GetString());
  // The copy is taken only now, after the second leg's name, id and price were stored; taken
  // earlier, the child would miss them.
  child->SetOrder(legs);
  child->SetStockKey(pKey2);
  child->SetColorStyle(m_style);
  child->m_nChildIndex = 0;
  // The child's cells are two empty ones, the symbol in column 2, the side in 3, the fill in 9 and
  // 10, and the current price in 12. The AddEmptyCells calls between them fill the gaps, so their
  // counts depend on these positions.
  child->AddEmptyCells(2);
  auto* id = new CReportRecordItemProdID(legs.ProdName2, legs.ProdID2);
  id->SetTooltip(legs.ProdID2);
  if (pKey2 != nullptr) id->AddHyperlink(new CXTPReportHyperlink(0, legs.ProdName2.GetLength()));
  child->AddItem(id);
  child->AddItem(new CXTPReportRecordItemText(SideText(first.ComboSide)));
  child->AddFillCells(first, pKey2, TRUE);
  child->AddEmptyCells(12);
  auto* price = new CLombBaseRecItemNumber(legs.Ext1);
  price->SetCaption(price2);
  child->AddItem(price);
  child->AddEmptyCells(14);
  GetChilds()->Add(child);
  // The remaining fills come after the second leg's row, so a child's place in the list equals its
  // index in Fills.
  AddLegFillRows(pKey2);
  return TRUE;
}

BOOL CMatchFutOptQueryRec::AddLegFillRows(CStockKey* pKey2) {
  // Fills[0] already has its row from AddSecondLegRow, so a single fill leaves nothing to add.
  if (m_order.Fills.size() < 2) return FALSE;
  for (size_t i = 1; i < m_order.Fills.size(); ++i) {
    // The fills alternate between the legs, starting with the second: index 0 is the second leg, 1
    // the first, 2 the second, 3 the first. The key decides the decimals of the price text, so a
    // wrong leg here would format the price by the other symbol.
    CStockKey* key = i % 2 == 1 ? m_pKey : pKey2;
    auto* child = new CMatchFutOptQueryRec;
    child->SetOrder(m_order);
    child->SetStockKey(key);
    child->SetColorStyle(m_style);
    child->m_nChildIndex = static_cast<int>(i);
    child->AddFillCells(m_order.Fills[i], key, FALSE);
    child->AddEmptyCells(14);
    GetChilds()->Add(child);
  }
  return TRUE;
}

// Gives the side that colours this row. A single-leg row uses BS, also for its fills. In a two-leg
// order a negative child index means the order's own row, and a child takes the side of its fill.
// An index past the fills gives 0, which the colour helpers turn into id 1.
int CMatchFutOptQueryRec::EffectiveSide() const {
  if (!IsTwoLegKind(m_order.DealType)) return m_order.BS;
  if (m_nChildIndex < 0) return m_order.ComboSide;
  return m_nChildIndex < static_cast<int>(m_order.Fills.size()) ? m_order.Fills[m_nChildIndex].ComboSide : 0;
}

COLORREF CMatchFutOptQueryRec::GetItemBackColor(CXTPReportRecordItem* pItem, COLORREF clrBack) {
  const int i = IndexOf(pItem);
  // A key of symbol type 6 gets no limit marking. A row without a key is still checked, since the
  // limit can come from the symbol table. The same condition stands in GetItemTextColor and must
  // stay equal, or a cell would get the limit's back colour without its text colour.
  if ((i == 6 || i == 9 || i == 12) && !(m_pKey != nullptr && m_pKey->GetSymbolType() == 6))
    LimitColors(pItem, &clrBack, nullptr);
  return clrBack;
}

// The type and fill price columns, 3 and 9, take the side from EffectiveSide, so the rows of a
// two-leg order can differ in colour; columns 4 and 6 take BS, which child rows share with their
// parent.
COLORREF CMatchFutOptQueryRec::GetItemTextColor(CXTPReportRecordItem* pItem, CXTPReportRow* pRow, COLORREF clrText) {
  if (pItem == nullptr || pRow == nullptr) return clrText;
  static const int sideState[4] = {181, 182, 183, 184};
  const int state = m_order.StatusCode;
  const int i = IndexOf(pItem);
  int id = -1;
  switch (i) {
    case 0: id = 178; break;
    case 1: id = 179; break;
    case 2: id = 180; break;
    case 3: id = SideStateColorId(EffectiveSide(), state, sideState); break;
    case 4: case 6: id = SideStateColorId(m_order.BS, state, sideState); break;
    case 5: id = 189; break;
    case 7: case 11: id = 194; break;
    case 8: id = StateColorId(state); break;
    case 9: id = SideColorId(EffectiveSide(), 36, 37); break;
    case 10: id = 199; break;
    case 12: id = ChangeColorId(39, 40, 41); break;
    case 13: id = 1; break;
    default: return clrText;
  }
  COLORREF text = Color(id);
  if ((i == 6 || i == 9 || i == 12) && !(m_pKey != nullptr && m_pKey->GetSymbolType() == 6))
    LimitColors(pItem, nullptr, &text);
  return text;
}
