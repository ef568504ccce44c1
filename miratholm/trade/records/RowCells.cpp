/*
 * Builds grid cells and short order texts through free functions that keep no state between calls.
 * The cell makers allocate with new and hand the result straight out, so the caller must place it
 * in a row or delete it. The text helpers choose a fallback when the deal manager or a unit
 * converter is absent.
 */
#include "miratholm/trade/records/RowCells.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CTradeServiceLomb.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/win32/codepage.h"

namespace rowcells {

CReportRecordItemNumber* Num(double value) { return new CReportRecordItemNumber(value, -1, "", "", 0); }

CReportRecordItemNumber* NumSuffix(double value, const CString& suffix) {
  return new CReportRecordItemNumber(value, -1, suffix, "", 0);
}

CReportRecordItemNumber* NumF(double value, const char* format) {
  return new CReportRecordItemNumber(value, format, -1, "", "", 0);
}

CReportRecordItemNumber* NumText(const CString& text) { return new CReportRecordItemNumber(text, -1, "", "", 0); }

CXTPReportRecordItemNumber* Plain(double value, const char* format) {
  return format != nullptr ? new CXTPReportRecordItemNumber(value, format) : new CXTPReportRecordItemNumber(value);
}

CXTPReportRecordItemText* Text(const CString& text) { return new CXTPReportRecordItemText(text); }

CXTPReportRecordItem* Date(std::time_t t, const char* format) {
  if (t <= 0) return new CXTPReportRecordItemText("");
  auto* cell = new CXTPReportRecordItemDateTime(COleDateTime(t));
  cell->SetFormatString(format);
  return cell;
}

// The cell's value is the key and its caption the time, so ms 7 shows as ".007" while the number
// behind it stays the key. A double holds whole numbers exactly only up to 2^53, about 9.0e15;
// larger keys that differ by 1 can become equal.
CXTPReportRecordItem* Stamp(std::time_t t, int ms, long long key, const char* format) {
  if (t < 1) return new CXTPReportRecordItemText("");
  auto* cell = Num(static_cast<double>(key));
  CString caption;
  caption.Format("%s.%03d", COleDateTime(t).Format(format).GetString(), ms);
  cell->SetCaption(caption);
  return cell;
}

CXTPReportRecordItem* Blank() { return new CXTPReportRecordItem; }

CString SideText(int bs) { return TradeString(bs == 'B' ? kStrBuy : bs == 'S' ? kStrSell : kStrNoSide); }

CXTPReportRecordItemText* SideCell(const COrder& o, BOOL bAlways, BOOL bSecondLeg) {
  // The second side is read only when the trade type says there is a second leg; otherwise the
  // first side stands in, even with bSecondLeg set.
  const int side = bSecondLeg && TwoLegs(o) ? o.SecondBS() : o.BS;
  auto* cell = Text(SideText(side));
  if (bAlways) cell->SetTextColor(GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5));
  // Runs last, so a colour it sets replaces the one given for bAlways.
  ApplySideTextColor(cell, &o, bSecondLeg);
  return cell;
}

void LinkWholeText(CXTPReportRecordItem* cell, const CString& text) {
  // The link's length comes from this text, so it must be the text the cell displays.
  cell->AddHyperlink(new CXTPReportHyperlink(0, text.GetLength()));
}

CXTPReportRecordItemText* StatusCell(const COrder& o) {
  auto* cell = Text(o.StatusText);
  if (o.StatusKind != 1) LinkWholeText(cell, o.StatusText);
  return cell;
}

CLombKeyedTextItem* Check(BOOL bChecked, BOOL bEditable) {
  auto* cell = new CLombKeyedTextItem(bChecked, "");
  cell->SetEditable(bEditable);
  return cell;
}

CPtrArray* OwnButtons(int nId, int nImage) {
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(nId, CString(), nImage, TRUE));
  return buttons;
}

int Unit(const COrder& o) {
  if (o.DealType == 4 || o.TT == 1) return 1;
  const int unit = o.GetVolUnit();
  // A unit of 0 or less becomes 1, so the result can serve as a divisor.
  return unit > 0 ? unit : 1;
}

// With Vol 10 and RemainVol 4 the result is 6 when the flag is set and 10 when it is not.
int OpenVolume(const COrder& o) { return (o.Flags & 0x2) != 0 ? o.Vol - o.RemainVol : o.Vol; }

CString OTText(const COrder& o, BOOL bWithSide) {
  CDealMgr* deal = DealMgr();
  return o.FormatOTString(deal != nullptr ? deal->GetCreditType() : 0, bWithSide, FALSE);
}

CString StockSideText(const COrder& o) {
  CString text;
  // The result is copied through the returned pointer while the local text still exists.
  return *FormatOrderSummary(&text, &o, 7);
}

CString UnitText(const COrder& o) { return o.GetVolUnitType() == 1 ? TradeString(kStrShares) : CString(); }

CString QueryUnitText(const COrder& o, BOOL bBigUnit) {
  CDealMgr* deal = DealMgr();
  const CTradeUnitConverter* converter = deal != nullptr ? deal->GetTradeUnitConverter(o.ProdID) : nullptr;
  if (converter == nullptr) return UnitText(o);
  if (o.GetVolUnitType() == 1) return converter->GetQuerySmallUnit();
  // The unit type is not 1 here, so UnitText gives an empty text.
  return bBigUnit ? converter->GetQueryBigUnit() : UnitText(o);
}

CString ZeroPriceText(int pt) {
  if (pt == 1) return TradeString(kStrPriceRef);
  if (pt == 2) return TradeString(kStrPriceUp);
  return "0";
}

CString Grouped(double value, const char* format) {
  CString text;
  // The format must take exactly one double; 1234.5 with "%.2f" becomes "1234.50" before grouping.
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

CString Cp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

CString LegSymbol(const COrder& o, BOOL bNameFallback) {
  CString symbol, name;
  COrderUtil::ConvertSymbol(o.ProdID2, o.DealType, &symbol, &name);
  if (name.IsEmpty() && bNameFallback) name = o.ProdName2;
  return COrderUtil::FormatSymbolString(symbol, name, 0);
}

COLORREF LegSideColor(int side) { return GetColor(side == 'B' ? 39 : side == 'S' ? 40 : 4); }

}  // namespace rowcells
