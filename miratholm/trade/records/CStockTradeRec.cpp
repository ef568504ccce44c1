/*
 * Gives trade rows their colours, their text in virtual grids and a caption=value summary of
 * chosen columns. ApplyRowMetrics and ApplySchemeRowMetrics ask GetRowColorMode how the active
 * service colours rows: mode 0 takes the background from the side of the row's order, mode 1 from
 * the row's position. The two free text colour functions read the mode from the order's own TSID
 * instead. The remaining functions turn order codes into display texts.
 */
#include "miratholm/trade/records/CStockTradeRec.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNAMIC(CStockTradeRec, CXTPReportRecord)

BOOL CStockTradeRec::GetVirtualCellText(CWnd* pParent, CXTPReportRow* pRow, int nItem, CString* pOut) {
  if (pParent == nullptr || pRow == nullptr || pOut == nullptr) return FALSE;
  // The data view is tested before the report pane, so a parent that is both gets the view's hook.
  // That hook receives only the row's index, while the pane hooks receive the row itself.
  if (auto* view = dynamic_cast<IRowDataView*>(pParent)) {
    *pOut = GetViewCellText(view, pRow->GetIndex(), nItem);
    return TRUE;
  }
  if (auto* pane = dynamic_cast<IReportPaneHost*>(pParent)) {
    *pOut = pane->IsQuickReportPane() ? GetQuickReportCellText(pane, pRow, nItem) : GetTradeReportCellText(pane, pRow, nItem);
    return TRUE;
  }
  return FALSE;
}

CStockTradeRec::~CStockTradeRec() {
  try {
    // A leg row holds its parent's order through SetBorrowedOrder, so deleting without this check
    // would free the same order twice.
    if (m_bOwnsOrder) delete m_pOrder;
  } catch (...) {
  }
  m_pOrder = nullptr;
}

COLORREF CStockTradeRec::GetSideBackColor() const {
  if (m_pOrder == nullptr) return GetColor(14);
  switch (m_pOrder->BS) {
    case 'B': return GetColor(39);
    case 'S': return GetColor(40);
    default: return GetColor(4);
  }
}

COLORREF CStockTradeRec::GetRowBackColor(int nPosition) const { return GetColor(nPosition % 2 == 0 ? 46 : 47); }

int CStockTradeRec::GetRowPosition(CXTPReportRow* pRow) {
  if (pRow == nullptr) return -1;
  if (CXTPReportRow* parent = pRow->GetParentRow()) {
    CXTPReportRows* siblings = parent->GetChilds();
    for (int i = 0; siblings != nullptr && i < siblings->GetCount(); ++i)
      if (siblings->GetAt(i)->GetRecord() == pRow->GetRecord()) return i;
    return -1;
  }
  return pRow->GetIndex();
}

void CStockTradeRec::ApplyRowMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (pMetrics == nullptr) return;
  pMetrics->clrBackground = GetColor(14);
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  switch (GetRowColorMode(tsid)) {
    case 0:
      pMetrics->clrBackground = GetSideBackColor();
      break;
    case 1: {
      CXTPReportRow* row = pDrawArgs != nullptr ? pDrawArgs->pRow : nullptr;
      // A child row is banded by its parent: by default, under a parent at index 3 both rows get
      // position 3 and colour 47, so a two-leg order reads as one block.
      if (row != nullptr && row->GetParentRow() != nullptr) row = row->GetParentRow();
      const int position = GetBandPosition(row);
      if (position != -1) pMetrics->clrBackground = GetRowBackColor(position);
      break;
    }
    default:
      break;
  }
}

void CStockTradeRec::ApplySchemeRowMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  if (pMetrics == nullptr) return;
  CXTPReportControl* grid = pDrawArgs != nullptr ? pDrawArgs->pControl : nullptr;
  CColorScheme* scheme = grid != nullptr && GetPaintHost() != nullptr ? GetPaintHost()->GetColorScheme(grid) : nullptr;
  if (scheme == nullptr) {
    ApplyRowMetrics(pDrawArgs, pMetrics);
    return;
  }
  const COLORREF text = scheme->GetColor(21);
  // The paint manager serves the whole grid, so this write changes the default text colour for its
  // other cells too, not just this cell's metrics.
  if (CXTPReportPaintManager* paint = grid->GetPaintManager()) paint->m_clrWindowText = text;
  pMetrics->clrForeground = text;
  CDealMgr* deal = DealMgr();
  switch (GetRowColorMode(deal != nullptr ? deal->GetActServiceTSID() : CString())) {
    case 0:
      pMetrics->clrBackground = GetSideBackColor();
      break;
    case 1: {
      CXTPReportRow* row = pDrawArgs != nullptr ? pDrawArgs->pRow : nullptr;
      if (row != nullptr && row->GetParentRow() != nullptr) row = row->GetParentRow();
      const int position = GetBandPosition(row);
      // Odd positions take 58 and even ones 59. GetRowBackColor is not consulted here, so a record
      // that overrides it changes its bands only where ApplyRowMetrics does the colouring.
      if (position != -1) pMetrics->clrBackground = scheme->GetColor(position % 2 != 0 ? 58 : 59);
      break;
    }
    default:
      break;
  }
}

CString CStockTradeRec::BuildColumnValueText(const std::vector<ColumnRequest>& requests, CXTPReportControl* pGrid) {
  const CString fallback = TradeString(kStrNoValue);
  if (requests.empty() || pGrid == nullptr || !::IsWindow(pGrid->GetSafeHwnd()) || pGrid->GetColumns()->GetCount() == 0)
    return fallback;
  CString out;
  CXTPReportColumns* cols = pGrid->GetColumns();
  // Pairs come out in the order of the requests, not of the columns. A request that matches no
  // column adds nothing, while a null column or cell discards what was built so far and returns
  // the fallback.
  for (const ColumnRequest& req : requests) {
    for (int i = 0; i < cols->GetCount(); ++i) {
      CXTPReportColumn* col = cols->GetAt(i);
      if (col == nullptr) return fallback;
      if (col->GetItemIndex() != req.nItemIndex) continue;
      CString caption = req.bUseSymbol ? TradeString(kStrSymbolCode) : col->GetCaption();
      if (caption.IsEmpty()) caption = req.strCaption;
      caption.Remove(',');
      CXTPReportRecordItem* item = GetItem(i);
      if (item == nullptr) return fallback;
      CString value = req.bUseSymbol ? (m_pOrder != nullptr ? m_pOrder->ProdID : CString()) : item->GetCaption(col);
      if (value.IsEmpty()) value = req.strValue;
      // Commas separate the pairs, so one inside a value would split it: "1,250" is written as
      // "1250". Removing them after the fallback is chosen covers the request's own text too.
      value.Remove(',');
      out += caption + "=" + value + ",";
      break;
    }
  }
  // Drops the separator after the last pair. If no request matched a column, the result is empty,
  // not the no-value text.
  out.TrimRight(',');
  return out;
}

void ApplySideTextColor(CXTPReportRecordItem* pItem, const COrder* pOrder, BOOL bSecondLeg) {
  // Text is coloured only in mode 1; in mode 0 the side shows in the row's background instead.
  if (pItem == nullptr || pOrder == nullptr || GetRowColorMode(pOrder->TSID) != 1) return;
  // The second side is read only for TT 8 and 10; for other orders bSecondLeg has no effect and BS
  // decides.
  const int side = bSecondLeg && (pOrder->TT == 8 || pOrder->TT == 10) ? pOrder->SecondBS() : pOrder->BS;
  pItem->SetTextColor(GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5));
}

void ApplyOTTextColor(CXTPReportRecordItem* pItem, const COrder* pOrder) {
  if (pItem == nullptr || pOrder == nullptr || GetRowColorMode(pOrder->TSID) != 1) return;
  pItem->SetTextColor(GetColor(pOrder->OT == 5 ? 0 : pOrder->OT == 6 ? 1 : 4));
}

CString MakeDecimalFormat(int nDecimals) {
  if (nDecimals < 0) return "%f";
  CString f;
  f.Format("%%.%df", nDecimals);
  return f;
}

CString GetTradeTypeText(int nTT) {
  // The kinds a row can show: cash, odd lot, after hours, emerging and block trades.
  switch (nTT) {
    case 0: return TradeString(kStrTTCash);
    case 1: return TradeString(kStrTTOdd);
    case 2: return TradeString(kStrTTAfterHours);
    case 9: return TradeString(kStrTTEmerging);
    case 11: return TradeString(kStrTTBlock);
    default: return CString();
  }
}

CString GetPriceTypeText(const COrder* pOrder) {
  UINT id = kStrNoPriceType;
  // PT is read only for TT 0 and 1, and TT 2 has one fixed text. A null order, another TT or an
  // unlisted PT keeps the no-price-type text.
  if (pOrder != nullptr && (pOrder->TT == 0 || pOrder->TT == 1)) {
    switch (pOrder->PT) {
      case 1: id = kStrPriceRef; break;
      case 2: id = kStrPriceUp; break;
      case 3: id = kStrPriceDown; break;
      case 4: id = kStrPriceMarket; break;
      default: break;
    }
  } else if (pOrder != nullptr && pOrder->TT == 2) {
    id = kStrPriceAtDeal;
  }
  return TradeString(id);
}

CString GetSideText(int nBS) {
  if (nBS == 'B') return TradeString(kStrBuy);
  if (nBS == 'S') return TradeString(kStrSell);
  return CString();
}

CString GetCondText(int nCond) {
  switch (nCond) {
    case 'F': return TradeString(kStrCondFOK);
    case 'I': return TradeString(kStrCondIOC);
    case 'R': return TradeString(kStrCondROD);
    default: return CString();
  }
}

CString FormatOTString(int nOT) {
  switch (nOT) {
    case 0: return TradeString(kStrOTCash);
    case 1: case 3: case 5: return TradeString(kStrOTMargin);
    case 2: case 4: case 6: return TradeString(kStrOTShort);
    case 9: return TradeString(kStrOTDayTrade);
    default: return CString();
  }
}
