/*
 * Turns XML attributes into holdings and lots, and those into grid rows. ReadXmlAttributes copies
 * attributes into a string array in table order, and LoadRow and LoadDetail then pick values by
 * position, so a table and its loader must change together. The row constructors add cells
 * strictly in column order, because later code such as SetCalcResult finds cells by index. A
 * holding row shares ownership of its data, while a lot row only points at its lot, so the holding
 * must outlive the lot rows.
 */
#include "miratholm/trade/records/UnGainsRecords.h"

#include <cstdlib>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/CLombFontButtonsItem.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CPlaxStockUnGainsRec, CStockTradeRec)

const XmlAttrSpec kUnGainsRowAttrs[24] = {
    {"AID", true},      {"StockID", true},  {"StockName", true}, {"OT", true},       {"Market", true},
    {"Qty", true},      {"avgPrice", true}, {"Cost", true},      {"RealPrice", true}, {"MarketValue", true},
    {"Net1", true},     {"Net2", true},     {"Net3", true},      {"Net4", true},     {"feerate", true},
    {"taxrate", true},  {"taxgrate", true}, {"cramt", true},     {"crint", true},    {"dnamt", true},
    {"gtamt", true},    {"dnint", true},    {"gtint", true},     {"hiamt", true},
};
// The positions here are the indexes LoadDetail uses: "csint" is entry 12 and "Modify" entry 16.
// Only "csint" may be absent; it then arrives as an empty text and is read as 0.
const XmlAttrSpec kUnGainsDetailAttrs[19] = {
    {"TDate", true}, {"OT", true},    {"BS", true},    {"Market", true}, {"OrderNo", true},   {"Price", true},
    {"Qty", true},   {"Info1", true}, {"Info2", true}, {"Info3", true},  {"Info4", true},     {"Cost", true},
    {"csint", false}, {"Net1", true}, {"Net2", true},  {"Net3", true},   {"Modify", true},    {"RealPrice", true},
    {"MarketValue", true},
};
// Nothing here is required, so an element lacking some or all of these still gives eight texts,
// with empty ones in the gaps.
const XmlAttrSpec kUnGainsCalcAttrs[8] = {
    {"priceqtya", false}, {"fee", false},   {"tax", false},   {"paysa", false},
    {"payna", false},     {"recva", false}, {"makea", false}, {"makeaper", false},
};

BOOL ReadXmlAttributes(const MSXML2::IXMLDOMNode& node, const XmlAttrSpec* pTable, int nCount, CStringArray* pOut) {
  if (pOut == nullptr) return FALSE;
  // Emptied before the node is checked, so an array used again never keeps values from an earlier
  // element when this call fails.
  pOut->RemoveAll();
  // The null test comes first because GetnodeType needs a node to be called on.
  if (!node || node.GetnodeType() != MSXML2::NODE_ELEMENT || pTable == nullptr) return FALSE;
  MSXML2::IXMLDOMElement element(node);
  for (int i = 0; i < nCount; ++i) {
    std::optional<std::string> value = element.getAttribute(pTable[i].pszName);
    // Only an absent attribute fails the read. A required attribute that is present but empty
    // passes and is stored as an empty text.
    if (!value && pTable[i].bRequired) {
      pOut->RemoveAll();
      return FALSE;
    }
    // An absent optional attribute still takes its place, which keeps the later values at their
    // table positions.
    pOut->Add(value ? CString(value->c_str()) : CString());
  }
  return TRUE;
}

namespace {

// atof gives 0 for an empty or non-numeric text and stops at the first character that does not
// fit, so "1,234" would read as 1. The index must lie inside the array; the loaders check the size
// first.
double Num(const CStringArray& v, int i) { return std::atof(v[i].GetString()); }
double Abs(double d) { return d < 0 ? -d : d; }

// Maps the service's code to the kind used in the rows: 1 becomes 5, 2 becomes 6, and an unknown
// code such as 3 becomes -1. An empty text has already become 0 through atoi, so it gives kind 0.
int RowKind(int ot) { return ot == 0 ? 0 : ot == 1 ? 5 : ot == 2 ? 6 : -1; }

}  // namespace

BOOL CUnGainsData::LoadRow(const CStringArray& v) {
  // Checked before any field is written, so a short array leaves the holding as it was. The
  // account name is not among the values and stays unset here.
  if (v.GetSize() < 24) return FALSE;
  strAccountId = v[0];
  strStockId = v[1];
  strStockName = v[2];
  nKind = RowKind(std::atoi(v[3].GetString()));
  strMarket = v[4];
  dQty = Num(v, 5);
  dPrice = Num(v, 6);
  // The cost is kept as a magnitude: "-5000" is stored as 5000.
  dCost = Abs(Num(v, 7));
  dRealPrice = Num(v, 8);
  dMarketValue = Num(v, 9);
  dNet1 = Num(v, 10);
  dNet2 = Num(v, 11);
  dNet3 = Num(v, 12);
  dNet4 = Num(v, 13);
  strFeeRate = v[14];
  strTaxRate = v[15];
  strTaxGRate = v[16];
  dCrAmt = Num(v, 17);
  dCrInt = Num(v, 18);
  dDnAmt = Num(v, 19);
  dGtAmt = Num(v, 20);
  dDnInt = Num(v, 21);
  dGtInt = Num(v, 22);
  dHiAmt = Num(v, 23);
  return TRUE;
}

BOOL CUnGainsData::LoadDetail(const CStringArray& v) {
  if (v.GetSize() < 19) return FALSE;
  strTradeDate = v[0];
  const int ot = std::atoi(v[1].GetString());
  // Code 9 is accepted for lots only and keeps its number; the others go through the same mapping
  // as a holding's.
  nKind = ot == 9 ? 9 : RowKind(ot);
  // Any other side text leaves cSide unchanged, which on a new object is 'N' and adds no side
  // wording.
  if (v[2].CompareNoCase("B") == 0) cSide = 'B';
  else if (v[2].CompareNoCase("S") == 0) cSide = 'S';
  strMarket = v[3];
  strOrderNo = v[4];
  dPrice = Num(v, 5);
  dQty = Num(v, 6);
  dInfo1 = Num(v, 7);
  dInfo2 = Num(v, 8);
  // The same two attributes mean different amounts by kind. Values 9 and 10 go to dInfo3 and
  // dCrAmt for kind 5, but to dGtAmt and dDnAmt for kind 6; for other kinds they are dropped and
  // the fields keep their defaults of 0.
  if (nKind == 5) {
    dInfo3 = Num(v, 9);
    dCrAmt = Num(v, 10);
  } else if (nKind == 6) {
    dGtAmt = Num(v, 9);
    dDnAmt = Num(v, 10);
  }
  // A lot's cost goes to dLotCost, not to dCost, which LoadRow fills for the holding.
  dLotCost = Abs(Num(v, 11));
  dCsInt = Num(v, 12);
  dNet1 = Num(v, 13);
  dNet2 = Num(v, 14);
  dNet3 = Num(v, 15);
  strModify = v[16];
  dRealPrice = Num(v, 17);
  dMarketValue = Num(v, 18);
  return TRUE;
}

CString FormatSideText(char cSide) {
  switch (cSide) {
    case 'B': return TradeString(37143);
    case 'S': return TradeString(37144);
    case 'L': return TradeString(37209);
    case 'O': return TradeString(37208);
    default: return CString();
  }
}

// Credit type 1 folds several kinds into one wording, and a kind it does not list yields the side
// text alone. Other credit types compute the string number from the kind.
CString FormatTradeKindText(int nKind, char cSide, int nCreditType) {
  CString text;
  if (nCreditType == 1) {
    switch (nKind) {
      case 0: text = TradeString(37153); break;
      case 1: case 3: case 5: text = TradeString(37158); break;
      case 2: case 4: case 6: text = TradeString(37159); break;
      case 7: text = TradeString(61202); break;
      case 8: text = TradeString(61203); break;
      case 9: text = TradeString(61377); break;
      case 15: text = TradeString(61316); break;
      default: break;
    }
  } else {
    // The strings must stay consecutive from 37153. Kind 5 gives 37158 and kind 6 gives 37159, the
    // same strings credit type 1 uses for them.
    text = TradeString(static_cast<UINT>(37153 + nKind));
  }
  return text + FormatSideText(cSide);
}

namespace {

CString Grouped(double value, const char* format) {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

// The cell's value stays unrounded and only the caption is rounded: 1234.6 is shown as 1235, with
// digit grouping.
CReportRecordItemNumber* Whole(double value) {
  auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
  cell->SetCaption(Grouped(value, "%.0f"));
  return cell;
}

// Two decimals without digit grouping, unlike Whole.
CReportRecordItemNumber* Fixed2(double value, const char* suffix = "") {
  CString text;
  text.Format("%.2f", value);
  // The suffix goes into the caption only: the cell would add its own once more.
  auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
  cell->SetCaption(text + suffix);
  return cell;
}

// No quote: the holding has no value and no gain to show.
CReportRecordItemNumber* NoValue() { return new CReportRecordItemNumber(CString("--"), -1, "", "", 0); }

// The rows choose this colour only for values above 0, so a gain of exactly 0 is shown in green.
constexpr COLORREF kGainRed = RGB(255, 0, 0);
constexpr COLORREF kLossGreen = RGB(0, 128, 0);

CXTPReportRecordItem* Button(UINT command, UINT caption) {
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(static_cast<int>(command), TradeString(caption)));
  return new CLombFontButtonsItem(buttons, 38);
}

}  // namespace

CPlaxStockUnGainsRec::CPlaxStockUnGainsRec(const std::shared_ptr<CUnGainsData>& pHolding, int nCreditType) {
  // Stored before the null test, so a row made without a holding has no cells and GetHolding
  // returns null for it. The stored type must remain this shared_ptr, since GetHolding asks for
  // exactly that type.
  SetExtraData(pHolding);
  if (!pHolding) return;
  const CUnGainsData& h = *pHolding;
  // The account number stands in when no name has been filled in.
  AddItem(new CXTPReportRecordItemText(h.strAccountName.IsEmpty() ? h.strAccountId : h.strAccountName));  // 0
  AddItem(new CXTPReportRecordItemText(COrderUtil::FormatSymbolString(h.strStockId, h.strStockName, 1)));  // 1
  UINT market = 0;
  if (h.strMarket.CompareNoCase("H") == 0) market = 61284;
  else if (h.strMarket.CompareNoCase("O") == 0) market = 61285;
  else if (h.strMarket.CompareNoCase("R") == 0) market = 61293;
  // Another market keeps its cell, empty, so the later cells stay under their captions.
  AddItem(new CXTPReportRecordItemText(market != 0 ? TradeString(market) : CString()));  // 2
  // The side 'N' has no text, so this cell shows the kind alone.
  AddItem(new CXTPReportRecordItemText(FormatTradeKindText(h.nKind, 'N', nCreditType)));  // 3
  AddItem(Fixed2(h.dPrice));                                                            // 4
  AddItem(Whole(h.dQty));                                                               // 5
  AddItem(Whole(h.dCost));                                                              // 6
  if (h.dRealPrice > 0) {
    AddItem(Fixed2(h.dRealPrice));     // 7
    AddItem(Whole(h.dMarketValue));    // 8
    AddItem(Whole(h.dNet1));           // 9
    // Both the gain and the rate beside it take their colour from dNet2, so the two cells always
    // match.
    const COLORREF colour = h.dNet2 > 0 ? kGainRed : kLossGreen;
    AddItem(Whole(h.dNet2))->SetTextColor(colour);        // 10
    AddItem(Fixed2(h.dNet3, "%"))->SetTextColor(colour);  // 11
  } else {
    // Five placeholders fill cells 7 to 11, so the entry field stays at 13 and the result cells at
    // 15 and 16 whether or not there is a price.
    for (int i = 7; i <= 11; ++i) AddItem(NoValue());
  }
  AddItem(Fixed2(h.dNet4));  // 12
  // Starts from the price kept in the holding, so a row built again shows what dEnteredPrice
  // holds.
  auto* entry = new CLombRecItemEdit(h.dEnteredPrice);
  entry->SetDecimals(2);
  entry->SetAllowNegative(FALSE);
  entry->SetEditable(TRUE);
  AddItem(entry);                                           // 13
  AddItem(Button(kUnGainsCalcCommand, 61278));             // 14
  // Cells 15 and 16 start empty and must be text items, because SetCalcResult sets the value only
  // on that type.
  AddItem(new CXTPReportRecordItemText(""));               // 15
  AddItem(new CXTPReportRecordItemText(""));               // 16
  AddItem(Button(kUnGainsDetailCommand, 61080));           // 17
}

CUnGainsData* CPlaxStockUnGainsRec::GetHolding() const {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The returned
  // pointer is borrowed and lasts only as long as some owner keeps the holding.
  const auto* p = std::any_cast<std::shared_ptr<CUnGainsData>>(&m_extra);
  return p != nullptr ? p->get() : nullptr;
}

void CPlaxStockUnGainsRec::SetCalcResult(const CString& strGain, const CString& strRate) {
  auto set = [this](int i, const CString& text) {
    CXTPReportRecordItem* item = GetItem(i);
    // A row built without a holding has no cells to fill.
    if (item == nullptr) return;
    auto* cell = dynamic_cast<CXTPReportRecordItemText*>(item);
    if (cell != nullptr) cell->SetValue(text);
    item->SetCaption(text);
    // Only the sign matters here, so text that atof reads in part still works: "-1,200" reads as
    // -1 and turns green, "0.5%" reads as 0.5 and turns red. An empty text reads as 0 and is
    // green.
    item->SetTextColor(std::atof(text.GetString()) > 0 ? kGainRed : kLossGreen);
  };
  set(15, strGain);
  set(16, strRate);
}

IMPLEMENT_DYNAMIC(VURDetailReportRec2, CStockTradeRec)

namespace {

CString MarketText(const CString& market) {
  if (market.CompareNoCase("H") == 0) return TradeString(61284);
  if (market.CompareNoCase("O") == 0) return TradeString(61285);
  if (market.CompareNoCase("R") == 0) return TradeString(61293);
  return CString();
}

// A total cell: "%.0f" (or the format) through the digit grouping; empty for a sum not above 0
// when asked.
CXTPReportRecordItem* TotalCell(double value, const char* format = "%.0f", bool emptyUnlessPositive = false,
                                const char* suffix = "") {
  auto* cell = new CReportRecordItemAmount;
  // With the flag set, 0 and negative sums leave the cell without a caption; without it, 0 is
  // shown. The suffix is added after grouping, so the grouping sees only the number.
  if (!(emptyUnlessPositive && value <= 0)) cell->SetCaption(Grouped(value, format) + suffix);
  return cell;
}

CXTPReportRecordItem* TotalText(const CString& text) {
  auto* cell = new CReportRecordItemAmount;
  cell->SetCaption(text);
  return cell;
}

}  // namespace

// Price, quantity, cost, market value and net figures are copied from the holding, not added up
// from the lots. The credit amounts, csint and the info values are summed: two lots with dCrAmt
// 30000 and 20000 give 50000. Every entry in lots must be non-null, and the result carries no lots
// of its own.
CUnGainsData MakeLotsTotal(const CUnGainsData& h) {
  CUnGainsData t;
  t.dQty = h.dQty;
  t.dPrice = h.dPrice;
  t.dCost = h.dCost;
  t.dMarketValue = h.dMarketValue;
  t.dNet1 = h.dNet1;
  t.dNet2 = h.dNet2;
  t.dNet3 = h.dNet3;
  for (const auto& lot : h.lots) {
    t.dInfo3 += lot->dInfo3;
    t.dCrAmt += lot->dCrAmt;
    t.dGtAmt += lot->dGtAmt;
    t.dDnAmt += lot->dDnAmt;
    t.dCsInt += lot->dCsInt;
    t.dInfo1 += lot->dInfo1;
    t.dInfo2 += lot->dInfo2;
  }
  return t;
}

// A total row reads pData only during construction, so a temporary total from MakeLotsTotal may be
// passed. A lot row keeps the pointer. Null data gives a row without cells.
VURDetailReportRec2::VURDetailReportRec2(const CUnGainsData* pData, BOOL bTotal, int nCreditType) {
  if (pData == nullptr) return;
  const CUnGainsData& d = *pData;
  // Here net2 and net3 are coloured each by its own sign, unlike the holding row.
  const COLORREF colour2 = d.dNet2 > 0 ? kGainRed : kLossGreen;
  const COLORREF colour3 = d.dNet3 > 0 ? kGainRed : kLossGreen;
  if (bTotal) {
    AddItem(TotalText(TradeString(61116)));                   // 0
    AddItem(TotalText(CString()));                            // 1
    AddItem(TotalText(CString()));                            // 2
    AddItem(TotalText(TradeString(61070) + "="));             // 3
    AddItem(TotalCell(d.dPrice, "%.2f"));                     // 4
    AddItem(TotalText(CString()));                            // 5
    AddItem(TotalCell(d.dQty));                               // 6
    // Kind-5 lots carry their amounts in info3 and cramt, kind-6 lots in gtamt and dnamt: each
    // column sums what its lot cells show.
    AddItem(TotalCell(d.dInfo3 + d.dGtAmt, "%.0f", true));    // 7
    AddItem(TotalCell(d.dCrAmt + d.dDnAmt, "%.0f", true));    // 8
    AddItem(TotalCell(d.dCost));                              // 9
    AddItem(TotalCell(d.dCsInt, "%.0f", true));               // 10
    AddItem(TotalText(CString()));                            // 11
    AddItem(Whole(d.dMarketValue));                           // 12
    AddItem(TotalCell(d.dInfo1 + d.dInfo2, "%.0f", true));    // 13
    AddItem(TotalCell(d.dNet1));                              // 14
    AddItem(TotalCell(d.dNet2))->SetTextColor(colour2);       // 15
    AddItem(TotalCell(d.dNet3, "%.2f", false, "%"))->SetTextColor(colour3);  // 16
    // Returns before anything is attached, so GetLot gives null for a total row, which tells it
    // apart from a lot row.
    return;
  }
  // Attaches the raw pointer as const CUnGainsData*, the exact type GetLot asks for.
  SetExtraData(pData);
  AddItem(new CXTPReportRecordItemText(d.strTradeDate));                              // 0
  // Another market keeps its cell, empty, so the later cells stay under their captions.
  AddItem(new CXTPReportRecordItemText(MarketText(d.strMarket)));                     // 1
  AddItem(new CXTPReportRecordItemText(FormatTradeKindText(d.nKind, d.cSide, nCreditType)));  // 2
  // Shows at most the first five characters; a shorter number is shown whole.
  AddItem(new CXTPReportRecordItemText(d.strOrderNo.Left(5)));                         // 3
  AddItem(Fixed2(d.dPrice));                                                           // 4
  // Only these kinds get the cost button. The others get an empty text in the same place, so the
  // quantity stays at index 6.
  if (d.nKind == 0 || d.nKind == 15 || d.nKind == 16) {
    auto* buttons = new CPtrArray;
    // A lot marked "Y", in either case, gets a different button caption and blue text.
    const bool modified = d.strModify.CompareNoCase("Y") == 0;
    buttons->Add(MakeCellButton(static_cast<int>(kUnGainsCostCommand), TradeString(modified ? 61294 : 61279)));
    auto* cell = new CLombFontButtonsItem(buttons, 38);
    if (modified) cell->SetTextColor(RGB(0, 0, 255));
    AddItem(cell);                                                                     // 5
  } else {
    AddItem(new CXTPReportRecordItemText(""));                                         // 5
  }
  AddItem(Whole(d.dQty));                                                              // 6
  // Picks the field LoadDetail filled for the kind: a third info value of 90000 on a kind-6 lot is
  // in dGtAmt and shows here. Kinds other than 5 and 6 show 0.
  AddItem(Whole(d.nKind == 5 ? d.dInfo3 : d.nKind == 6 ? d.dGtAmt : 0));               // 7
  AddItem(Whole(d.nKind == 5 ? d.dCrAmt : d.nKind == 6 ? d.dDnAmt : 0));               // 8
  AddItem(Whole(d.dLotCost));                                                          // 9
  AddItem(Whole(d.dCsInt));                                                            // 10
  AddItem(Fixed2(d.dRealPrice));                                                       // 11
  AddItem(Whole(d.dMarketValue));                                                      // 12
  // Kind 5 takes the first info value and kind 6 the second; any other kind shows 0.
  AddItem(Whole(d.nKind == 5 ? d.dInfo1 : d.nKind == 6 ? d.dInfo2 : 0));               // 13
  AddItem(Whole(d.dNet1));                                                             // 14
  AddItem(Whole(d.dNet2))->SetTextColor(colour2);                                      // 15
  AddItem(Fixed2(d.dNet3, "%"))->SetTextColor(colour3);                                // 16
}

const CUnGainsData* VURDetailReportRec2::GetLot() const {
  const auto* p = std::any_cast<const CUnGainsData*>(&m_extra);
  // The cast yields a pointer to the stored pointer, hence the second dereference. The lot still
  // belongs to its holding and must not be deleted through this.
  return p != nullptr ? *p : nullptr;
}
