// The cells the record classes build over and over, made one way: numbers (grouped, with an
// optional format or from a text that is also their caption), dates that are empty texts
// without a time, side and status texts, time stamps with milliseconds that sort by their key.
// Used inside records/ only.
#pragma once
#include <ctime>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace rowcells {

// A grouped number (no decimals setting, no prefix or suffix).
CReportRecordItemNumber* Num(double value);
CReportRecordItemNumber* NumSuffix(double value, const CString& suffix);
CReportRecordItemNumber* NumF(double value, const char* format);
// The text is the caption, its number the value (so "--" sorts as 0).
CReportRecordItemNumber* NumText(const CString& text);
// The toolkit's own number cell, with a format or its default one.
CXTPReportRecordItemNumber* Plain(double value, const char* format = nullptr);
CXTPReportRecordItemText* Text(const CString& text);
// A date-time cell of a time value with its format; an empty text cell unless the time is
// above 0 (no 1970 dates).
CXTPReportRecordItem* Date(std::time_t t, const char* format);
// A time stamp: its time as format, a dot and three millisecond digits, sorted by the key; an
// empty text cell without a time.
CXTPReportRecordItem* Stamp(std::time_t t, int ms, long long key, const char* format);
// A plain empty item (the cells of a leg row that show nothing).
CXTPReportRecordItem* Blank();

// The order type as the trade API words it in the service's credit mode, with the side (the
// no-side text for none) when asked: the views' own wording, so rows and views agree.
CString OTText(const COrder& o, BOOL bWithSide);
// A stock order's side as its order, fill and query rows all word it: the credit kind, the side
// and, for odd lots and the like, the trade kind in brackets ("融資買進", "賣出(零股)").
CString StockSideText(const COrder& o);
// The side text of a side character: buy, sell, or the no-side text.
CString SideText(int bs);
// A side cell: coloured always by the side when bAlways, then by the service's side colouring.
CXTPReportRecordItemText* SideCell(const COrder& o, BOOL bAlways, BOOL bSecondLeg = FALSE);
// The status text, one link over the whole text unless StatusKind is 1.
CXTPReportRecordItemText* StatusCell(const COrder& o);
void LinkWholeText(CXTPReportRecordItem* cell, const CString& text);
// The check box of a row, editable as told.
CLombKeyedTextItem* Check(BOOL bChecked, BOOL bEditable = TRUE);
// A button list the row makes itself: one framed button.
CPtrArray* OwnButtons(int nId, int nImage);

// Shares per unit: 1 for foreign orders and odd lots, else the product's unit.
int Unit(const COrder& o);
// The volume still to show as ordered: Vol less RemainVol when the order's flag 0x2 says so.
int OpenVolume(const COrder& o);
// The unit word of share counts (odd lots count shares).
CString UnitText(const COrder& o);
// The unit word of a query's counts: where the trade service converts the product's units, its
// small unit for share counts and, with bBigUnit, its big unit for the others; else UnitText.
CString QueryUnitText(const COrder& o, BOOL bBigUnit);
// The price of a zero-priced order by its price type: reference, limit up, or "0".
CString ZeroPriceText(int pt);
// "%.2f"-style text grouped by thousands.
CString Grouped(double value, const char* format);
// The second leg's symbol text: its contract as the quotes name it; without a quoted name, the
// order's own name of the leg where bNameFallback asks for it, else the contract.
CString LegSymbol(const COrder& o, BOOL bNameFallback = FALSE);
// A literal of this source (UTF-8) in the active code page.
CString Cp(const char* utf8);
// A pair by its trade type alone: 8 an options pair, 10 a futures pair.
inline bool PairByTradeType(const COrder& o) { return o.TT == 8 || o.TT == 10; }
// Second-leg rows: does the order have one? The trade types of a pair say so (8 options, 10
// futures); the imports give a pair's answers those types.
inline bool TwoLegs(const COrder& o) { return PairByTradeType(o); }
// The side colour of a two-leg row: the second leg's side.
COLORREF LegSideColor(int side);

}  // namespace rowcells
