#include "miratholm/trade/pane/CTradeReportRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNAMIC(CTradeReportVirtualRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CQuickStockAuthQuery, CTradeReportVirtualRec)
IMPLEMENT_DYNAMIC(CQuickFutOptAuthQuery, CTradeReportVirtualRec)
IMPLEMENT_DYNAMIC(CQuickOverseasAuthQuery, CTradeReportVirtualRec)
IMPLEMENT_DYNAMIC(CQuickStockMatchQuery, CTradeReportVirtualRec)
IMPLEMENT_DYNAMIC(CQuickFutOptMatchQuery, CTradeReportVirtualRec)
IMPLEMENT_DYNAMIC(CQuickOverseasMatchQuery, CTradeReportVirtualRec)

IMPLEMENT_DYNAMIC(CQuickRecordItemNumber, CLombBaseRecItemNumber)

CQuickRecordItemNumber::CQuickRecordItemNumber(const CString& strValue, BOOL bTrim)
    : CLombBaseRecItemNumber(std::atof(strValue.GetString())), m_bTrim(bTrim != FALSE) {
  SetCaption(strValue);
}

CString CQuickRecordItemNumber::GetCaption(CXTPReportColumn* pColumn) {
  const CString text = CLombBaseRecItemNumber::GetCaption(pColumn);
  return m_bTrim ? TrimZerosText(text) : text;
}

CString TrimZerosText(const CString& text) {
  if (text.Find('.') < 0) return text;
  int n = text.GetLength();
  while (n > 0 && text[n - 1] == '0') --n;
  if (n > 0 && text[n - 1] == '.') --n;
  return text.Left(n);
}

int ReportButtonImage(int nCommand) {
  switch (nCommand) {
    case 6901: return 4;
    case 6902: return 9;
    case 6903: return 10;
    case 6914: return 12;
    default: return -1;
  }
}

void SetReportCellButtons(CPtrArray* pButtons, const std::vector<std::pair<int, CString>>& buttons,
                          const std::vector<bool>* pEnabled) {
  if (pButtons == nullptr) return;
  for (INT_PTR i = 0; i < pButtons->GetSize(); ++i) delete static_cast<CellButtonInfo*>(pButtons->GetAt(i));
  pButtons->RemoveAll();
  for (size_t i = 0; i < buttons.size(); ++i) {
    CellButtonInfo* b = MakeCellButton(buttons[i].first, buttons[i].second, ReportButtonImage(buttons[i].first), TRUE);
    if (pEnabled != nullptr && i < pEnabled->size()) b->bEnabled = (*pEnabled)[i] ? TRUE : FALSE;
    pButtons->Add(b);
  }
}

namespace {

// A time that shows nothing.
COleDateTime NoTime() {
  COleDateTime t;
  t.SetStatus(COleDateTime::null);
  return t;
}

CString TimeText(std::time_t t, const char* format) { return t > 0 ? COleDateTime(t).Format(format) : CString(); }
// A stamp: its time with its milliseconds after a point.
CString StampText(std::time_t t, int ms, const char* format) {
  if (t <= 0) return CString();
  CString text;
  text.Format("%s.%03d", COleDateTime(t).Format(format).GetString(), ms);
  return text;
}

CString PriceText(double price, const COrder& o) {
  CString text;
  text.Format(MakeDecimalFormat(o.PriceDecimals < 0 ? 2 : o.PriceDecimals).GetString(), price);
  return text;
}

CString VolumeText(int volume, const COrder& o, bool perUnit) {
  const int unit = perUnit ? std::max(1, o.GetVolUnit()) : 1;
  CString text;
  text.Format("%d%s", volume / unit, perUnit && o.TT == 1 ? TradeString(kStrShares).GetString() : "");
  return text;
}

int DoneVol(const COrder& o) { return o.Vol - std::max(0, o.RemainVol); }
// A stock order's ordered and open volumes. An odd-lot order whose open volume comes back
// negative has had that many shares taken off already: it was ordered for Vol plus them, and
// nothing of it is open.
int StockOrderVol(const COrder& o) { return o.TT == 1 && o.RemainVol < 0 ? o.Vol - o.RemainVol : o.Vol; }
int StockOpenVol(const COrder& o) { return o.TT == 1 && o.RemainVol < 0 ? 0 : o.Vol - DoneVol(o); }
// Texts of the foreign-market rows: "--" for a price not given, the sides, the special session.
constexpr UINT kStrNoPrice = 39118, kStrForeignBuy = 37201, kStrForeignSell = 37202, kStrSpecialSession = 51035;
// The side of a foreign-market order or fill, with the special session named after it.
CString OverseasSideText(const COrder& o) {
  CString text = TradeString(o.BS == 'B' ? kStrForeignBuy : o.BS == 'S' ? kStrForeignSell : kStrNoSide);
  if (o.PT == 5) text += "(" + TradeString(kStrSpecialSession) + ")";
  return text;
}
// The product's name: the order's own, the second leg's, or the name the symbol has.
CString NameOf(const COrder& o) {
  if (!o.ProdName.IsEmpty()) return o.ProdName;
  return !o.ProdName2.IsEmpty() ? o.ProdName2 : o.FormatSymbolString(0);
}
// The order's number, or its own id while the service has given it none.
CString NumberOf(const COrder& o) { return o.OrderNo.IsEmpty() ? o.OID : o.OrderNo; }

CString OffsetText(int offset) {
  return offset == 0 ? TradeString(37276) : offset == 1 ? TradeString(37277) : offset == 3 ? TradeString(37278) : CString();
}

}  // namespace

CTradeReportVirtualRec::CTradeReportVirtualRec(COrder* pOrder, CTradeReportSource* pSource, BOOL bTradeReport)
    : m_pSource(pSource), m_bTradeReport(bTradeReport != FALSE) {
  SetOrder(pOrder != nullptr ? pOrder : new COrder);
}

void CTradeReportVirtualRec::BuildItems(const char* pszKinds) {
  const CTradeReportColumnTable& table = m_pSource->GetColumnTable();
  const size_t kinds = std::strlen(pszKinds);
  for (int i = 0; i < table.nItems; ++i) {
    switch (static_cast<size_t>(i) < kinds ? pszKinds[i] : 't') {
      case 'c':
        // The source keeps each row's check: the cell never toggles itself, and the grid's click
        // on it reaches the pane, which toggles the row's check in the source.
        AddItem(new CLombOwnerCheckTextItem(FALSE, ""));
        break;
      case 'b': AddItem(new CTradeReportButtonsItem(CTradeReportButtonsItem::kButtonWidth)); break;
      case 'x': AddItem(new CTradeReportButtonsItem(CTradeReportButtonsItem::kCancelButtonWidth)); break;
      case 'd': AddItem(new CTradeReportDetailItem); break;
      case 'v': {
        // The pane the grid stands in says which status is a link (the row's own, asked for the
        // point under the mouse).
        CLombReportCtrl* grid = m_pSource->GetGrid();
        const HWND pane = grid != nullptr && grid->GetSafeHwnd() != nullptr ? ::GetParent(grid->GetSafeHwnd()) : nullptr;
        AddItem(new CRecordItemVirtualText("", pane));
        break;
      }
      case 'y': AddItem(new CQuickRecordItemType("")); break;
      case 'p': AddItem(new CReportRecordItemProdID("", "")); break;
      // A quick number shows the row's text as given; the pane says which prices drop their zeros.
      case 'q': AddItem(new CQuickRecordItemNumber(0.0, FALSE)); break;
      case 'r': AddItem(new CReportRecordItemNumber(0.0, -1, "", "", 0)); break;
      case 'n': AddItem(new CXTPReportRecordItemNumber(0.0)); break;
      case 'm': AddItem(new CXTPReportRecordItemDateTime(NoTime())); break;
      default: AddItem(new CXTPReportRecordItemText("")); break;
    }
  }
  m_texts.assign(static_cast<size_t>(GetItemCount()), CString());
  m_trimmed.assign(static_cast<size_t>(GetItemCount()), false);
}

void CTradeReportVirtualRec::SetTrimZeros(int nItem, BOOL bTrim) {
  CXTPReportRecordItem* item = GetItem(nItem);
  if (item == nullptr) return;
  if (auto* number = dynamic_cast<CQuickRecordItemNumber*>(item)) {
    number->SetTrimZeros(bTrim);
    return;
  }
  m_trimmed[static_cast<size_t>(nItem)] = bTrim != FALSE;
  m_nBound = -1;  // the texts are given again
}

void CTradeReportVirtualRec::SetText(int nItem, const CString& text) {
  CXTPReportRecordItem* item = GetItem(nItem);
  if (item == nullptr) return;
  const CString shown = m_trimmed[static_cast<size_t>(nItem)] ? TrimZerosText(text) : text;
  m_texts[static_cast<size_t>(nItem)] = shown;
  item->SetCaption(shown);
  // A time cell without a caption would show its value: an empty one holds no time.
  if (auto* time = dynamic_cast<CXTPReportRecordItemDateTime*>(item); time != nullptr && text.IsEmpty())
    time->SetValue(NoTime());
}

CString CTradeReportVirtualRec::GetCellText(int nItem) const {
  CXTPReportRecordItem* item = GetItem(nItem);
  if (item == nullptr || m_texts[static_cast<size_t>(nItem)].IsEmpty()) return CString();
  // The cell's own caption rule: a quick number drops its trailing zeros, a report number groups
  // its digits.
  return item->GetCaption(nullptr);
}

CString CTradeReportVirtualRec::GetTradeReportCellText(IReportPaneHost* pPane, CXTPReportRow* pRow, int nItem) {
  if (pPane == nullptr || pRow == nullptr || nItem < 0 || nItem >= GetItemCount()) return CString();
  OnVirtualRow(pRow->GetIndex());
  return GetCellText(nItem);
}

CString CTradeReportVirtualRec::GetQuickReportCellText(IReportPaneHost* pPane, CXTPReportRow* pRow, int nItem) {
  // The quick report's rows come from its own lists the same way.
  return GetTradeReportCellText(pPane, pRow, nItem);
}

void CTradeReportVirtualRec::ColorSide(int nItem, const COrder& o, BOOL bSecondLeg) {
  CXTPReportRecordItem* item = GetItem(nItem);
  if (item == nullptr) return;
  const int side = bSecondLeg && (o.TT == 8 || o.TT == 10) ? o.SecondBS() : o.BS;
  item->SetTextColor(GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5));
}

void CTradeReportVirtualRec::ColorStatus(int nItem, const COrder& o, bool bAlert) {
  CXTPReportRecordItem* item = GetItem(nItem);
  if (item == nullptr) return;
  const bool working = o.StatusKind == 1 && !(bAlert && o.StatusAlert != 0);
  item->SetTextColor(working ? (m_bTradeReport ? RGB(0, 0, 0) : m_clrCached) : RGB(255, 0, 0));
}

void CTradeReportVirtualRec::OnVirtualRow(int nIndex) {
  if (m_pSource == nullptr || (nIndex == m_nBound && m_nGeneration == m_pSource->GetGeneration())) return;
  m_nBound = nIndex;
  m_nGeneration = m_pSource->GetGeneration();
  for (int i = 0; i < GetItemCount(); ++i) {
    CXTPReportRecordItem* item = GetItem(i);
    SetText(i, CString());
    // The trade report draws every cell black but those that colour themselves; in the quick
    // report a cell keeps the colour it was last given.
    if (m_bTradeReport) item->SetTextColor(RGB(0, 0, 0));
    item->RemoveHyperlinks();
    if (auto* link = dynamic_cast<CRecordItemVirtualText*>(item)) link->SetUnderline(FALSE);
  }
  const CTradeReportColumnTable& table = m_pSource->GetColumnTable();
  auto* buttons = dynamic_cast<CTradeReportButtonsItem*>(GetItem(table.nButtons));
  auto* detail = dynamic_cast<CTradeReportDetailItem*>(GetItem(table.nDetail));
  auto* check = dynamic_cast<CLombKeyedTextItem*>(GetItem(table.nCheck));
  int sub = 0;
  const COrder* order = m_pSource->OrderOfRow(nIndex, &sub);
  if (order == nullptr) {
    *GetOrder() = COrder();
    if (buttons != nullptr) buttons->SetButtons({});
    if (detail != nullptr) detail->SetButtons({});
    if (check != nullptr) check->HasCheckbox(FALSE);
    return;
  }
  *GetOrder() = *order;
  if (buttons != nullptr) {
    std::vector<bool> enabled;
    const auto shown = m_pSource->GetShownCellButtons(nIndex, &enabled);
    buttons->SetButtons(shown, &enabled);
  }
  if (detail != nullptr) detail->SetButtons(m_pSource->GetDetailButtons(nIndex));
  if (check != nullptr) {
    // An order's row shows its box, drawn as not editable while the order works no more.
    check->HasCheckbox(sub == 0);
    check->SetEditable(m_pSource->IsRowCheckable(nIndex));
    check->SetChecked(m_pSource->IsRowChecked(nIndex));
  }
  FillCells(*GetOrder(), sub, nIndex);
  // A status the service words itself reads as a link.
  if (table.nStatus >= 0 && GetOrder()->StatusKind != 1 && m_pSource->IsActionCell(table.nStatus, nIndex))
    if (CXTPReportRecordItem* status = GetItem(table.nStatus)) {
      status->AddHyperlink(new CXTPReportHyperlink(0, status->GetCaption(nullptr).GetLength()));
      if (auto* link = dynamic_cast<CRecordItemVirtualText*>(status)) link->SetUnderline(TRUE);
    }
}

int CTradeReportVirtualRec::GetBandPosition(CXTPReportRow* pRow) {
  if (pRow == nullptr) return -1;
  return m_pSource != nullptr ? m_pSource->GetBandPosition(pRow->GetIndex()) : GetRowPosition(pRow);
}

void CTradeReportVirtualRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pDrawArgs == nullptr || pItemMetrics == nullptr) return;
  CXTPReportRow* row = pDrawArgs->pRow;
  if (!IsFillRecord()) {
    CXTPReportControl* grid = pDrawArgs->pControl;
    CColorScheme* scheme = grid != nullptr && GetPaintHost() != nullptr ? GetPaintHost()->GetColorScheme(grid) : nullptr;
    if (scheme != nullptr && grid->GetPaintManager() != nullptr) {
      const COLORREF text = scheme->GetColor(21);
      // A working status of the quick report shows this colour: its cells are coloured anew.
      if (text != m_clrCached) m_nBound = -1;
      m_clrCached = text;
    }
  } else {
    if (ForgetsTextColor()) m_clrCached = 0;
    // Only the marked fill is drawn selected.
    if (row != nullptr && m_pSource != nullptr) {
      SetSelectedMark(m_pSource->IsRowMarked(row->GetIndex()));
      row->SetSelected(FALSE);
      if (IsSelectedMark()) row->SetSelected(TRUE);
    }
  }
  if (m_pSource == nullptr || row == nullptr) {
    pItemMetrics->strText.Empty();
    return;
  }
  OnVirtualRow(row->GetIndex());
  CXTPReportRecordItem* item = pDrawArgs->pItem != nullptr && pDrawArgs->pItem->GetRecord() == this ? pDrawArgs->pItem : nullptr;
  // The row's text, whatever a number or time cell would make of an empty caption.
  pItemMetrics->strText = item != nullptr ? GetCellText(item->GetIndex()) : CString();
  if (m_bTradeReport)
    ApplyRowMetrics(pDrawArgs, pItemMetrics);
  else
    ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  // A cell given its own colour keeps it over the row's text colour.
  if (item != nullptr && item->GetTextColor() != XTP_REPORT_COLOR_DEFAULT) pItemMetrics->clrForeground = item->GetTextColor();
  if (m_pSource->IsRowMarked(row->GetIndex())) {
    pItemMetrics->clrForeground = kNewRowText;
    pItemMetrics->clrBackground = kNewRowBack;
  }
}

// ---- The six records ----

// The cells of each record, column item by column item.
#define TRADE_REPORT_RECORD_CTOR(Name, kinds)                                                 \
  Name::Name(COrder* pOrder, CTradeReportSource* pSource, BOOL bTradeReport)                \
      : CTradeReportVirtualRec(pOrder, pSource, bTradeReport) {                               \
    BuildItems(kinds);                                                                        \
  }
TRADE_REPORT_RECORD_CTOR(CQuickStockAuthQuery, "tycbpytqqqqqvmqmmttd")
TRADE_REPORT_RECORD_CTOR(CQuickFutOptAuthQuery, "tcbptqqqqqvmqmmtd")
TRADE_REPORT_RECORD_CTOR(CQuickOverseasAuthQuery, "cxmtytprrttrrrtvn")
TRADE_REPORT_RECORD_CTOR(CQuickStockMatchQuery, "tttttttt")
TRADE_REPORT_RECORD_CTOR(CQuickFutOptMatchQuery, "tpttqqqmt")
TRADE_REPORT_RECORD_CTOR(CQuickOverseasMatchQuery, "tqptqrmrrttt")
#undef TRADE_REPORT_RECORD_CTOR

void CQuickStockAuthQuery::FillCells(const COrder& o, int, int) {
  SetText(0, NumberOf(o));
  SetText(1, GetTradeTypeText(o.TT));
  SetText(4, o.ProdID);
  SetText(5, rowcells::StockSideText(o));
  ColorSide(5, o, FALSE);
  SetText(6, GetCondText(o.Cond));
  SetText(7, o.Price != 0 ? PriceText(o.Price, o) : GetPriceTypeText(&o));
  const int ordered = StockOrderVol(o), open = StockOpenVol(o);
  SetText(8, VolumeText(ordered, o, true));
  SetText(9, VolumeText(open, o, true));
  SetText(10, VolumeText(o.MatchVol, o, true));
  SetText(11, o.Price2 > 0 ? PriceText(o.Price2, o) : CString("--"));
  SetText(12, o.StatusText);
  ColorStatus(12, o, false);
  SetText(13, StampText(o.StampTime, o.StampMs, "%H:%M:%S"));
  SetText(14, VolumeText(ordered - open, o, true));
  SetText(15, StampText(o.StampTime2, o.StampMs2, "%Y/%m/%d %H:%M:%S"));
  SetText(16, TimeText(o.TradeTime, "%Y/%m/%d"));
  SetText(17, NumberOf(o));
  SetText(18, o.NoteText);
}

void CQuickFutOptAuthQuery::FillCells(const COrder& o, int nSub, int) {
  // The second row of a two-leg order names that leg and its side; the rest is the order's.
  const bool leg = nSub == 1;
  SetText(3, leg ? COrderUtil::FormatSymbolString(o.ProdID2, o.ProdName2, 1) : o.FormatSymbolString(1));
  const int side = leg ? o.SecondBS() : o.BS;
  SetText(4, OffsetText(o.Offset) + GetSideText(side));
  ColorSide(4, o, leg);
  // The leg's row names its contract and side; the order's figures stand in the order's row.
  if (leg) return;
  SetText(0, NumberOf(o));
  // A market order names no price: its price type stands in the price column.
  if (o.Price == 0 && (o.PT == 4 || o.PT == 24))
    SetText(5, TradeString(o.PT == 4 ? kStrPriceMarket : kStrPriceRangeMarket));
  else
    SetText(5, PriceText(o.Price, o));
  SetText(6, VolumeText(o.Vol, o, false));
  SetText(7, VolumeText(o.Vol - DoneVol(o), o, false));
  SetText(8, VolumeText(o.MatchVol, o, false));
  SetText(9, o.Price2 > 0 ? PriceText(o.Price2, o) : CString("--"));
  SetText(10, o.StatusText);
  ColorStatus(10, o, true);
  SetText(11, TimeText(o.OrderTime, "%H:%M:%S"));
  SetText(12, VolumeText(DoneVol(o), o, false));
  SetText(13, TimeText(o.Time2, "%H:%M:%S"));
  SetText(14, TimeText(o.TradeTime, "%Y/%m/%d"));
  SetText(15, NumberOf(o));
}

void CQuickOverseasAuthQuery::FillCells(const COrder& o, int, int) {
  SetText(2, TimeText(o.OrderTime, "%H:%M:%S"));
  SetText(3, NameOf(o));
  SetText(4, OverseasSideText(o));
  ColorSide(4, o, FALSE);
  SetText(5, o.Currency);
  SetText(6, o.ProdID);
  SetText(7, VolumeText(o.Vol - DoneVol(o), o, false));
  SetText(8, o.Price != 0 ? PriceText(o.Price, o) : TradeString(kStrNoPrice));
  SetText(9, o.NoteText);
  SetText(10, GetPriceTypeText(&o));
  SetText(11, VolumeText(o.MatchVol, o, false));
  SetText(12, VolumeText(DoneVol(o), o, false));
  SetText(13, o.Price2 > 0 ? PriceText(o.Price2, o) : TradeString(kStrNoPrice));
  SetText(14, NumberOf(o));
  SetText(15, o.StatusText);
  ColorStatus(15, o, false);
  CString priceType;
  priceType.Format("%d", o.PT);
  SetText(16, priceType);
}

void CQuickStockMatchQuery::FillCells(const COrder& o, int, int) {
  SetText(0, NumberOf(o));
  SetText(1, GetTradeTypeText(o.TT));
  SetText(2, o.FormatSymbolString(1));
  SetText(3, rowcells::StockSideText(o));
  ColorSide(3, o, FALSE);
  SetText(4, PriceText(o.Price, o));
  SetText(5, VolumeText(o.MatchVol, o, false));
  SetText(6, StampText(o.StampTime, o.StampMs, "%H:%M:%S"));
  CString amount;
  amount.Format("%.0f", o.Price * o.MatchVol);
  SetText(7, amount);
}

void CQuickFutOptMatchQuery::FillCells(const COrder& o, int nSub, int) {
  const bool leg = nSub == 1;
  // The order number stands in the order's row only.
  if (!leg) SetText(0, NumberOf(o));
  SetText(1, GetSideText(leg ? o.SecondBS() : o.BS));
  ColorSide(1, o, leg);
  SetText(2, leg ? COrderUtil::FormatSymbolString(o.ProdID2, o.ProdName2, 1) : o.FormatSymbolString(1));
  SetText(3, OffsetText(o.Offset));
  SetText(4, VolumeText(leg ? o.Vol2 : o.MatchVol, o, false));
  SetText(5, PriceText(leg ? o.LegValue2 : o.HedgeOne, o));
  SetText(6, PriceText(leg ? o.Price2 : o.Price, o));
  SetText(7, TimeText(o.OrderTime, "%H:%M:%S"));
  SetText(8, o.NoteText);
}

void CQuickOverseasMatchQuery::FillCells(const COrder& o, int, int) {
  SetText(0, NumberOf(o));
  CString amount;
  amount.Format("%.2f", o.Price * o.MatchVol);
  SetText(1, amount);
  SetText(2, o.ProdID);
  SetText(3, OverseasSideText(o));
  ColorSide(3, o, FALSE);
  SetText(4, o.Price != 0 ? PriceText(o.Price, o) : TradeString(kStrNoPrice));
  SetText(5, VolumeText(o.MatchVol, o, false));
  SetText(6, TimeText(o.OrderTime, "%H:%M:%S"));
  SetText(7, o.Price2 != 0 ? PriceText(o.Price2, o) : CString());
  SetText(8, o.Vol != 0 ? VolumeText(o.Vol, o, false) : CString());
  SetText(9, o.Currency);
  SetText(10, o.NoteText);
  SetText(11, NumberOf(o));
}
