#include "miratholm/trade/view/CViewHolding.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <ctime>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "miratholm/trade/view/CReportSummaryTable.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNCREATE(CViewHolding, CViewStockQuery)
IMPLEMENT_DYNCREATE(CViewStockHoldings, CViewHolding)
IMPLEMENT_DYNCREATE(CViewHoldingSell, CViewHolding)
IMPLEMENT_DYNCREATE(CViewHoldingBuy, CViewHolding)
IMPLEMENT_DYNCREATE(CViewTodayDeal, CViewHolding)

namespace {

enum : UINT {
  kStrHoldingTitle = 37301,
  kStrColCheck = 37570,
  kStrColKind = 37571,
  kStrColSymbol = 37572,
  kStrColVolume = 37574,
  kStrColPrice = 37575,
  kStrColSend = 37576,
  kStrColQuote = 37577,
  kStrNeedQuantity = 37460,
  kStrNeedPrice = 37452,
  kStrTradingStopped = 37021,
  kStrSellTitle = 64740,     // board lots, odd lots, after hours
  kStrBuyTitle = 64743,      // regular, after hours
  kStrDealTitle = 64745,     // regular, after hours
  kStrColShares = 64747,
  kStrCheckAll = 64748,
  kStrCheckNone = 64749,
  kStrCheckMargin = 64750,
  kStrCheckCash = 64751,
  kStrCheckShort = 64752,
  kStrSendChecked = 64753,
  kStrQuotePrice = 64754,
  kStrSendButton = 64755,
};
constexpr UINT kStrGainTotal = 37539;
constexpr UINT kCmdSellHolding = 6908;
constexpr UINT WM_QUOTE_NOTICE = 0x464;
constexpr int kButtonImage = 4;
constexpr int kBoardLot = 1000;

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;

// A volume cut to board lots; for odd lots what is left over (with the sign of the volume).
int CutToLots(int volume, int tradeType) { return tradeType == 1 ? volume % kBoardLot : volume / kBoardLot * kBoardLot; }

// The symbol, the sell button, the current price, the cash, margin and short blocks (day's
// start, working buys, working sells, bought, sold) and the gain (the row's cell 19).
#define HOLDCOL(item, caption, width, align, sortable) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, false, true, true }
const ReportColumnDef kHoldingColumns[] = {
    HOLDCOL(0, 37530, 180, kLeft, true),     HOLDCOL(1, 37536, 38, kCenter, false),
    HOLDCOL(2, 37537, 64, kRight, true),     HOLDCOL(3, 37531, 46, kRight, false),
    HOLDCOL(4, 37532, 46, kRight, false),    HOLDCOL(5, 37533, 46, kRight, false),
    HOLDCOL(6, 37534, 46, kRight, false),    HOLDCOL(7, 37535, 46, kRight, false),
    HOLDCOL(8, 37531, 46, kRight, false),    HOLDCOL(9, 37532, 46, kRight, false),
    HOLDCOL(10, 37533, 46, kRight, false),   HOLDCOL(11, 37534, 46, kRight, false),
    HOLDCOL(12, 37535, 46, kRight, false),   HOLDCOL(13, 37531, 46, kRight, false),
    HOLDCOL(14, 37532, 46, kRight, false),   HOLDCOL(15, 37533, 46, kRight, false),
    HOLDCOL(16, 37534, 46, kRight, false),   HOLDCOL(17, 37535, 46, kRight, false),
    HOLDCOL(19, 37538, 92, kRight, false),
};
#undef HOLDCOL

UINT KindButtonCaption(int kind) {
  return kind == kOTMargin ? kStrCheckMargin : kind == kOTShort ? kStrCheckShort : kStrCheckCash;
}

}  // namespace

// ---- The base ----

BEGIN_MESSAGE_MAP(CViewHolding, CViewStockQuery)
ON_WM_CREATE()
ON_BN_CLICKED(750, OnCheckAll)
ON_BN_CLICKED(751, OnCheckNone)
ON_BN_CLICKED(752, OnKindButton1)
ON_BN_CLICKED(753, OnKindButton2)
ON_BN_CLICKED(kHoldingSendCheckedId, OnSendChecked)
ON_BN_CLICKED(kHoldingQuotePriceId, OnQuotePrice)
ON_MESSAGE(kMsgSpinChoiceChanged, OnSpinChoiceChanged)
ON_MESSAGE(WM_QUOTE_NOTICE, OnQuote)
END_MESSAGE_MAP()

CViewHolding::CViewHolding() : m_bProposals(FALSE) {
  SetTitleText(TradeString(kStrHoldingTitle));
  // The total gain's table, made with the view and kept hidden.
  EnsureSummaryTable();
}

CViewHolding::CViewHolding(BOOL bProposals) : m_bProposals(bProposals) {
  if (!m_bProposals) {
    SetTitleText(TradeString(kStrHoldingTitle));
    EnsureSummaryTable();
    return;
  }
  m_nPriceColumn = CStockHoldingDealRec::kPrice;
  m_nVolumeColumn = CStockHoldingDealRec::kVolume;
  m_nCheckColumn = CStockHoldingDealRec::kCheck;
  m_nQuoteColumn = CStockHoldingDealRec::kQuote;
  m_nGainColumn = -1;
}

UINT CViewHolding::TitleId(int) const { return kStrHoldingTitle; }

CViewHolding::~CViewHolding() { ResetPending(); }

int CViewHolding::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewStockQuery::OnCreate(lpcs) == -1) return -1;
  if (m_bProposals) m_pGrid->AllowEdit(TRUE);
  if (CReportSummaryTable* summary = GetSummaryTable(); summary != nullptr && summary->GetListCtrl().GetSafeHwnd() != nullptr) {
    summary->SetCell(0, 0, TradeString(kStrGainTotal), 0, FALSE);
    ShowGainTotal();
    summary->GetListCtrl().ShowWindow(SW_HIDE);
  }
  const UINT captions[6] = {kStrCheckAll, kStrCheckNone, KindButtonCaption(m_nKinds[0]), KindButtonCaption(m_nKinds[1]),
                            kStrSendChecked, kStrQuotePrice};
  for (int i = 0; i < 6; ++i) {
    if (!m_buttons[i].Create(TradeString(captions[i]), WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP, CRect(0, 3, 10, 27), this,
                             750 + i))
      return -1;
    if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_buttons[i].SetFont(font, FALSE);
  }
  ApplyTradeTypeLayout();
  m_pGrid->SetFocus();
  return 0;
}

BOOL CViewHolding::HasButton(UINT nId) const {
  // The holdings view sends nothing itself: its sells go to the order form.
  if (!m_bProposals) return FALSE;
  // After hours an order goes at the day's close: no quote price.
  return nId != kHoldingQuotePriceId || GetTradeType() != 2;
}

void CViewHolding::LayoutButtons() {
  if (GetSafeHwnd() == nullptr || m_buttons[0].GetSafeHwnd() == nullptr) return;
  // The class's buttons follow the query button; the account and status labels move past them.
  int x = 462;
  for (int i = 0; i < 6; ++i) {
    CButton& b = m_buttons[i];
    const BOOL shown = HasButton(750 + i);
    b.EnableWindow(shown);
    b.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown) continue;
    const int w = i < 2 ? 52 : i == 5 ? 76 : 64;
    b.MoveWindow(x, 3, w, 24);
    x += w + 4;
  }
  CWnd* labels[2] = {&m_accountLabel, &m_statusLabel};
  for (int i = 0; i < 2; ++i) {
    CRect rc;
    labels[i]->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (m_labelBase[i] < 0) m_labelBase[i] = rc.left;
    rc.OffsetRect(m_labelBase[i] + (x - 462) - rc.left, 0);
    labels[i]->MoveWindow(rc);
  }
}

void CViewHolding::SetTradeType(DWORD dwType) {
  CViewStockQuery::SetTradeType(dwType);
  SetTitleText(TradeString(TitleId(GetTradeType())));
  ApplyTradeTypeLayout();
}

void CViewHolding::ApplyTradeTypeLayout() {
  if (GetSafeHwnd() == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  LayoutButtons();
  CXTPReportColumns* cols = m_pGrid->GetColumns();
  // After hours the order goes at the day's close: the price column leaves.
  if (CXTPReportColumn* price = cols->Find(m_nPriceColumn)) price->SetVisible(GetTradeType() != 2);
  // Odd lots are ordered in shares.
  if (CXTPReportColumn* volume = cols->Find(m_nVolumeColumn))
    volume->SetCaption(TradeString(GetTradeType() == 1 ? kStrColShares : kStrColVolume));
  m_pGrid->Populate();
  Invalidate();
}

void CViewHolding::BuildColumns() {
  if (!m_bProposals) {
    BuildReportColumns(m_pGrid, kHoldingColumns, static_cast<int>(std::size(kHoldingColumns)));
    return;
  }
  const ReportColumnDef columns[] = {
      {RUNTIME_CLASS(CLombRepColCheck), CStockHoldingDealRec::kCheck, kStrColCheck, 36, 0, true, kLeft, true, true, true},
      {RUNTIME_CLASS(CLombReportCol), CStockHoldingDealRec::kButtons, kStrColSend, ButtonColumnWidth(), -1, false, kCenter,
       false, true, true},
      {RUNTIME_CLASS(CLombReportCol), CStockHoldingDealRec::kKind, kStrColKind, 60, -1, true, kLeft, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), CStockHoldingDealRec::kSymbol, kStrColSymbol, 180, -1, true, kLeft, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), CStockHoldingDealRec::kQuote, kStrColQuote, 64, -1, true, kRight, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), CStockHoldingDealRec::kVolumeText, StockColumnCaption(), 110, -1, true, kRight,
       false, true, true},
      {RUNTIME_CLASS(CLombRepColVol), CStockHoldingDealRec::kVolume, kStrColVolume, VolumeColumnWidth(), 10, true, kLeft,
       true, true, true},
      {RUNTIME_CLASS(CLombRepColPrice), CStockHoldingDealRec::kPrice, kStrColPrice, 300, 10, true, kLeft, true, true, true},
  };
  // The price column is wider than the strip of three sources needs, so the price shows whole.
  BuildReportColumns(m_pGrid, columns, static_cast<int>(std::size(columns)));
  // The price sources the rows' radio buttons offer.
  if (CXTPReportColumn* price = m_pGrid->GetColumns()->Find(CStockHoldingDealRec::kPrice)) {
    CXTPReportRecordItemEditOptions* options = price->GetEditOptions();
    options->GetConstraints()->RemoveAll();
    options->AddConstraint(TradeString(kStrPriceKindLimit), 0);
    options->AddConstraint(TradeString(kStrPriceKindUp), 1);
    options->AddConstraint(TradeString(kStrPriceKindDown), 2);
  }
}

BOOL CViewHolding::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The holdings of the stock accounts' trade day (today when the service names none).
  CDealMgr* deal = DealMgr();
  int midnight = 0;
  const std::time_t day = deal != nullptr && VornGetAccTDate(deal->GetActServiceTSID(), 1, &midnight) && midnight > 0
                              ? static_cast<std::time_t>(midnight)
                              : std::time(nullptr);
  std::tm local{};
  localtime_r(&day, &local);
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddInt(((local.tm_year + 1900) * 100 + local.tm_mon + 1) * 100 + local.tm_mday);
  param->AddInt(1);
  const BOOL ok = YorvPRequest_QueryHolding(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewHolding::AddRows(ITSResult* pResult) {
  ResetPending();
  CPtrArray records;
  if (!YorvPResult_QueryHolding(pResult, &records)) return 0;
  const TradeAccount* account = GetSelectedAccount();
  if (account == nullptr) return 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    auto holding = std::make_unique<COrder>();
    if (!holding->ImportStockHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    holding->DealType = 0;
    holding->AccDeal = account->strId;
    holding->AccKey = account->strKey;
    AddHolding(holding.release());
  }
  FlushPending();
  if (m_nGainColumn >= 0) RefreshQuotes();
  AutoSizeColumns(FALSE);
  return GetRowTotal();
}

BOOL CViewHolding::AddHolding(COrder* pHolding) {
  std::unique_ptr<COrder> holding(pHolding);
  if (!holding) return FALSE;
  const double now = QuotePrice(holding->ProdID, SF_PRICE);
  const double price = now > 0 ? now : holding->RTPrice;
  auto* row = new CStockHoldingRec(std::move(holding));
  row->SetQuote(price);
  m_pGrid->AddRecord(row);
  return TRUE;
}

BOOL CViewHolding::AutoSizeColumns(BOOL) {
  if (m_pGrid->GetSafeHwnd() == nullptr || m_pGrid->GetColumns()->GetCount() == 0) return FALSE;
  CXTPReportColumns* columns = m_pGrid->GetColumns();
  CXTPReportRecords* records = m_pGrid->GetRecords();
  CClientDC dc(m_pGrid);
  CFont* old = m_pGrid->GetPaintManager() != nullptr ? dc.SelectObject(&m_pGrid->GetPaintManager()->m_fontCaption) : nullptr;
  static const CString wide = ACP("國");
  const int half = dc.GetTextExtent(wide).cx / 2;
  m_pGrid->BeginUpdate();
  for (int c = 0; c < columns->GetCount(); ++c) {
    CXTPReportColumn* col = columns->GetAt(c);
    if (col == nullptr) continue;
    const int caption = dc.GetTextExtent(col->GetCaption()).cx;
    int cells = 0;
    for (int r = 0; records != nullptr && r < records->GetCount(); ++r) m_pGrid->MeasureItemWidth(col, records->GetAt(r), &cells);
    // Never less than the grid's own margins (4 pixels either side of a caption, 3 of a cell
    // text), so that no text ends in an ellipsis whatever the font's wide character measures.
    const int want = std::max({std::max(caption, cells) + half, caption + 8, cells + 6});
    if (want > col->GetWidth()) col->SetWidth(want);
  }
  m_pGrid->EndUpdate();
  if (old != nullptr) dc.SelectObject(old);
  m_pGrid->AdjustLayout();
  return TRUE;
}

void CViewHolding::ClearData() {
  CViewStockQuery::ClearData();
  m_nGainTotal = 0;
  ShowGainTotal();
}

long long CViewHolding::RefreshQuotes() {
  long long total = 0;
  CXTPReportRecords* records = m_pGrid->GetSafeHwnd() != nullptr ? m_pGrid->GetRecords() : nullptr;
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* row = dynamic_cast<CStockHoldingRec*>(records->GetAt(i));
    if (row == nullptr || row->GetOrder() == nullptr) continue;
    const COrder& o = *row->GetOrder();
    // A holding without a quote keeps the price the answer gave and shows no gain.
    const double price = QuotePrice(o.ProdID, SF_PRICE);
    if (price > 0) row->SetQuote(price);
    const long long gain = CStockHoldingRec::GainAt(o.Price, o.QtyAry[1], o.Price2);
    row->SetGain(gain, price > 0);
    if (price > 0) total += gain;
  }
  m_nGainTotal = total;
  ShowGainTotal();
  if (records != nullptr && records->GetCount() > 0) m_pGrid->RedrawControl();
  return total;
}

void CViewHolding::ShowGainTotal() {
  CReportSummaryTable* summary = GetSummaryTable();
  if (summary == nullptr) return;
  CString text;
  text.Format("%lld", m_nGainTotal);
  summary->SetCell(1, 0, COrderUtil::ConvertNumber(text, -1), CReportSummaryTable::kAlignRight, FALSE);
  if (summary->GetListCtrl().GetSafeHwnd() == nullptr) return;
  summary->ResetColumns();
  summary->Fill();
}

CString CViewHolding::GetGainSummaryText() const {
  CReportSummaryTable* summary = GetSummaryTable();
  if (summary == nullptr || summary->GetListCtrl().GetSafeHwnd() == nullptr || summary->GetListCtrl().GetItemCount() < 1) return "";
  return summary->GetListCtrl().GetItemText(0, 1);
}

BOOL CViewHolding::OnQuoteNotice(int nKind, LPCSTR szSymbol) {
  // Only the holdings view follows the quotes; a proposal keeps the price it was made at.
  if (m_bProposals || nKind < 3 || nKind > 5 || szSymbol == nullptr || *szSymbol == 0) return FALSE;
  const CString symbol(szSymbol, static_cast<int>(strnlen(szSymbol, 20)));
  BOOL held = FALSE;
  for (int i = 0; i < GetRowTotal() && !held; ++i)
    if (auto* row = dynamic_cast<CStockTradeRec*>(m_pGrid->GetRecords()->GetAt(i)); row != nullptr && row->GetOrder() != nullptr)
      for (const CString& id : {row->GetOrder()->ProdID + ".TW", row->GetOrder()->ProdID + ".TWO", row->GetOrder()->ProdID})
        held = held || id.CompareNoCase(symbol) == 0;
  if (!held) return FALSE;
  RefreshQuotes();
  return TRUE;
}

LRESULT CViewHolding::OnQuote(WPARAM wParam, LPARAM lParam) {
  OnQuoteNotice(static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
  return 1;
}

BOOL CViewHolding::MakeSellOrder(const COrder& holding, COrder* pOrder) const {
  // What may still be sold in cash, in board lots (an odd lot alone is offered as it is).
  const int sellable = holding.QtyAry[6];
  const int volume = sellable >= kBoardLot ? sellable / kBoardLot * kBoardLot : sellable;
  if (pOrder == nullptr || volume <= 0) return FALSE;
  *pOrder = holding;
  pOrder->BS = 'S';
  pOrder->TT = sellable >= kBoardLot ? 0 : 1;
  pOrder->OT = 0;
  pOrder->PT = 0;
  pOrder->Vol = volume;
  pOrder->Price = holding.RTPrice;
  if (const TradeAccount* account = GetSelectedAccount()) {
    pOrder->AccDeal = account->strId;
    pOrder->AccKey = account->strKey;
  }
  return TRUE;
}

BOOL CViewHolding::OfferSell(const COrder& holding) {
  COrder order;
  return MakeSellOrder(holding, &order) && HandOrderToOrderForm(this, order);
}

CStockHoldingDealRec* CViewHolding::MakeProposal(const COrder& holding, int nVolume, int nOT, int nSide) {
  auto order = std::make_unique<COrder>(holding);
  order->Vol = nVolume;
  order->TT = std::max(0, GetTradeType());  // a view without its trade type orders board lots
  order->OT = nOT;
  order->BS = nSide;
  order->PT = 0;
  const double now = QuotePrice(order->ProdID, SF_PRICE);
  if (now > 0) order->Price = now;
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(kCmdSendProposal, TradeString(kStrSendButton), kButtonImage, TRUE));
  return new CStockHoldingDealRec(FALSE, buttons, order.release());
}

void CViewHolding::ResetPending() {
  for (CStockTradeRec* rec : m_pending) delete rec;
  m_pending.clear();
}

void CViewHolding::InsertPending(CStockTradeRec* pRecord) {
  if (pRecord == nullptr) return;
  const int kind = pRecord->GetOrder() != nullptr ? pRecord->GetOrder()->OT : 0;
  auto at = m_pending.end();
  if (!m_pending.empty() && kind != 0)
    at = std::find_if(m_pending.begin(), m_pending.end(), [kind](CStockTradeRec* r) {
      const int other = r->GetOrder() != nullptr ? r->GetOrder()->OT : 0;
      return other == 0 || other > kind;
    });
  m_pending.insert(at, pRecord);
}

void CViewHolding::FlushPending() {
  std::vector<CStockTradeRec*> rows;
  rows.swap(m_pending);
  for (CStockTradeRec* rec : rows) {
    m_pGrid->AddRecord(rec);
    if (m_nQuoteColumn >= 0 && rec->GetOrder() != nullptr) UpdateQuoteCells(rec->GetOrder()->ProdID);
  }
}

double CViewHolding::QuotePrice(const CString& strProdId, int nField) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || strProdId.IsEmpty()) return 0;
  for (const CString& id : {strProdId + ".TW", strProdId + ".TWO"}) {
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    CString text;
    double price = key->GetDoubleFieldString(nField, text);
    // Before the first deal the current price is the reference price.
    if (nField == SF_PRICE && !(price > 0 && price < 1e8)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
    stocks->DelPoolStockKey(id);
    return price > 0 && price < 1e8 ? price : 0;
  }
  return 0;
}

void CViewHolding::UpdateQuoteCells(const CString& strProdId) {
  const double price = QuotePrice(strProdId, SF_PRICE);
  for (int i = 0; i < GetRowTotal(); ++i)
    if (CStockHoldingDealRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr &&
                                                row->GetOrder()->ProdID == strProdId)
      row->SetQuote(price);
}

CStockHoldingDealRec* CViewHolding::GetRow(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetRowTotal()) return nullptr;
  return dynamic_cast<CStockHoldingDealRec*>(m_pGrid->GetRecords()->GetAt(nIndex));
}

int CViewHolding::GetRowTotal() const {
  return m_pGrid->GetSafeHwnd() != nullptr && m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
}

BOOL CViewHolding::ApplyPriceSource(CStockHoldingDealRec* pRow, int nSource) {
  CHoldingPriceCell* cell = pRow != nullptr ? pRow->GetPriceCell() : nullptr;
  if (cell == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  cell->SetChoice(nSource);
  const double price = QuotePrice(o.ProdID, nSource == 1 ? SF_UPLIMIT : nSource == 2 ? SF_DOWNLIMIT : SF_PRICE);
  // Without a quote only the source changes.
  if (price > 0) {
    o.Price = price;
    cell->SetValue(price);
  }
  return TRUE;
}

void CViewHolding::ApplyQuotePrices() {
  for (int i = 0; i < GetRowTotal(); ++i)
    if (CStockHoldingDealRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr)
      ApplyPriceSource(row, row->GetOrder()->BS == 'B' ? 1 : 2);
  m_pGrid->Populate();
}

BOOL CViewHolding::ApplyCellEdit(CStockHoldingDealRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  if (nItem == m_nVolumeColumn) {
    CLombRecItemComboSpin* cell = pRow->GetVolumeCell();
    if (cell == nullptr) return FALSE;
    // The cell counts whole lots (shares for odd lots and foreign orders): a fraction of a lot
    // would send an odd-lot remainder the row does not show, and a count past what an order can
    // carry would overflow; both leave the row without a quantity.
    const double lots = std::floor(cell->GetValue());
    const double shares = lots * CStockHoldingDealRec::VolumeUnit(o);
    o.Vol = lots >= 1 && shares < 1e9 ? static_cast<int>(shares) : 0;
    cell->SetValue(o.Vol > 0 ? lots : 0.0);
    pRow->RefreshVolumeText();
  } else if (nItem == m_nPriceColumn) {
    CHoldingPriceCell* cell = pRow->GetPriceCell();
    if (cell == nullptr) return FALSE;
    // A typed price is the row's own.
    cell->SetChoice(0);
    o.Price = cell->GetValue() > 0 && cell->GetValue() < 1e8 ? cell->GetValue() : 0;
  } else {
    return FALSE;
  }
  m_pGrid->RedrawControl();
  return TRUE;
}

LRESULT CViewHolding::OnSpinChoiceChanged(WPARAM wParam, LPARAM) {
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(wParam);
  auto* row = args != nullptr && args->pRow != nullptr ? dynamic_cast<CStockHoldingDealRec*>(args->pRow->GetRecord()) : nullptr;
  if (row == nullptr || args->pColumn == nullptr || args->pColumn->GetItemIndex() != m_nPriceColumn) return 0;
  CHoldingPriceCell* cell = row->GetPriceCell();
  return cell != nullptr && ApplyPriceSource(row, cell->GetChoice()) ? 1 : 0;
}

BOOL CViewHolding::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  // The total gain's row is never selected.
  if (hdr != nullptr && hdr->idFrom == kReportSummaryListId && hdr->code == LVN_ITEMCHANGING) {
    if (pResult != nullptr) *pResult = TRUE;
    return TRUE;
  }
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == XTP_NM_REPORT_VALUECHANGED) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (nm->pRow != nullptr && nm->pColumn != nullptr)
      ApplyCellEdit(dynamic_cast<CStockHoldingDealRec*>(nm->pRow->GetRecord()), nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  // A double click on a holding offers its sell; on a proposal nothing more: the rows are
  // proposals already.
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == NM_DBLCLK) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    auto* row = !m_bProposals && nm->pRow != nullptr ? dynamic_cast<CStockTradeRec*>(nm->pRow->GetRecord()) : nullptr;
    if (row != nullptr && row->GetOrder() != nullptr) OfferSell(*row->GetOrder());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewStockQuery::OnNotify(wParam, lParam, pResult);
}

void CViewHolding::CheckAll(BOOL bCheck) {
  m_pGrid->SetAllChecked(bCheck, m_nCheckColumn);
  m_pGrid->Populate();
}

void CViewHolding::CheckByKind(int nOT) {
  for (int i = 0; i < GetRowTotal(); ++i)
    if (CStockHoldingDealRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr)
      m_pGrid->SetRecordCheck(row, m_nCheckColumn, row->GetOrder()->OT == nOT);
  m_pGrid->Populate();
}

int CViewHolding::SendChecked() {
  if (GetRowTotal() == 0) return 5;
  std::vector<COrder> checked;
  CollectCheckedOrdersEx(m_pGrid, checked, m_nCheckColumn);
  if (checked.empty()) {
    ShowViewMessage(this, TradeString(kStrNothingChecked), MB_ICONEXCLAMATION);
    return 5;
  }
  return RunCheckedOrderCommand(m_nCheckColumn);
}

int CViewHolding::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
  m_strRefusal.Empty();
  // The holdings view sends nothing itself: the order form takes the sell order.
  if (!m_bProposals) {
    if (nCommand == kCmdSellHolding && orders.size() == 1) OfferSell(orders[0]);
    return 6;
  }
  if (nCommand != static_cast<UINT>(kCmdSendProposal) || orders.empty()) return 6;
  // Each order is dated by the market's day; while its service does not trade nothing goes out.
  CDealMgr* deal = DealMgr();
  for (COrder& o : orders) {
    if (deal != nullptr) deal->GetOrderTDate(&o);
    if ((o.Flags & ORDER_FLAG_STOPPED) != 0) {
      m_strRefusal = TradeString(kStrTradingStopped);
      ShowViewMessage(this, m_strRefusal, MB_ICONEXCLAMATION);
      return 11;
    }
  }
  for (const COrder& o : orders) {
    UINT refusal = 0;
    // A quantity edited down to nothing, or a limit price that is none, goes nowhere; after
    // hours the day's close is the price.
    if (o.Vol <= 0) refusal = kStrNeedQuantity;
    else if (o.Price <= 0 && o.PT != 4 && (o.DealType == 4 || o.TT != 2)) refusal = kStrNeedPrice;
    if (refusal != 0) {
      m_strRefusal = TradeString(refusal);
      ShowViewMessage(this, m_strRefusal, MB_ICONEXCLAMATION);
      return 11;
    }
  }
  return 7;
}

int CViewHolding::PrepareOrders(std::vector<COrder>& out, UINT, std::vector<COrder>& orders) {
  const TradeAccount* account = GetSelectedAccount();
  for (COrder o : orders) {
    if (account != nullptr) {
      o.AccDeal = account->strId;
      o.AccKey = account->strKey;
    }
    if (m_bSwapKinds && (o.OT == kOTMargin || o.OT == kOTShort)) o.OT = o.OT == kOTMargin ? kOTShort : kOTMargin;
    out.push_back(o);
  }
  return out.empty() ? 6 : 8;
}

std::pair<BOOL, int> CViewHolding::SendOrders(UINT nCommand, std::vector<COrder>& orders) {
  CPtrArray copies;
  for (COrder& o : orders) copies.Add(new COrder(o));
  int status = 0;
  CDealMgr* deal = DealMgr();
  const BOOL sent = deal != nullptr && deal->SendOrder(&copies, MapCommandToAuthOption(nCommand), &status, GetTopLevelParent());
  // The rows have no result cell: the service's reasons for the orders it refused are shown.
  CString refused;
  for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
    const auto* o = static_cast<const COrder*>(copies.GetAt(i));
    if ((o->Flags & ORDER_FLAG_SENT) != 0 || o->StatusText.IsEmpty()) continue;
    if (!refused.IsEmpty()) refused += "\n";
    refused += o->FormatSymbolString(1) + ": " + o->StatusText;
  }
  for (size_t i = 0; i < orders.size(); ++i) orders[i] = *static_cast<const COrder*>(copies.GetAt(static_cast<INT_PTR>(i)));
  FreeOrderArray(copies);
  if (!refused.IsEmpty()) {
    m_strRefusal = refused;
    ShowViewMessage(this, refused, MB_ICONEXCLAMATION);
  }
  return {sent, status};
}

int CViewHolding::OnOrdersSent(UINT, std::vector<COrder>& orders, BOOL bSent, int nOut) {
  if (orders.empty()) return 2;
  // On the desktop a send that asks for it shows the desktop's after-order view of the first order.
  if (bSent && nOut != 0 && PostOrderSent(orders.front())) return 1;
  // Otherwise the holdings changed: the account of the first order that went is queried again
  // and the proposals are made anew.
  for (const COrder& o : orders)
    if ((o.Flags & ORDER_FLAG_SENT) != 0) {
      SelectAccount(orders.front().AccDeal, FALSE);
      PostMessage(WM_TRADE_REQUERY, 0, 0);
      break;
    }
  return bSent ? 1 : 2;
}

// ---- Sell proposals ----

CViewHoldingSell::CViewHoldingSell() : CViewHolding(TRUE) { SetTitleText(TradeString(kStrSellTitle)); }

UINT CViewHoldingSell::TitleId(int nTradeType) const {
  return nTradeType == 2 ? kStrSellTitle + 2 : nTradeType == 1 ? kStrSellTitle + 1 : kStrSellTitle;
}

BOOL CViewHoldingSell::HasButton(UINT nId) const {
  // Odd lots are all of one kind.
  if ((nId == 752 || nId == 753) && GetTradeType() == 1) return FALSE;
  return CViewHolding::HasButton(nId);
}

BOOL CViewHoldingSell::AddHolding(COrder* pHolding) {
  std::unique_ptr<COrder> holding(pHolding);
  if (!holding) return FALSE;
  const int* q = holding->QtyAry;
  const int tt = std::max(0, GetTradeType());
  // The margin block's day start less its working sells, never more than is held on margin now.
  if (const int v = CutToLots(std::min(q[7] - q[11], q[8] - q[11]), tt); v >= 1)
    InsertPending(MakeProposal(*holding, v, kOTMargin, 'S'));
  // The day's start less the working sells, but never more than may still be sold: shares sold
  // today are gone too.
  if (const int v = CutToLots(std::min(q[0] - q[4], q[6]), tt); v >= 1) InsertPending(MakeProposal(*holding, v, 0, 'S'));
  return TRUE;
}

// ---- Buy proposals ----

CViewHoldingBuy::CViewHoldingBuy() : CViewHolding(TRUE) { SetTitleText(TradeString(kStrBuyTitle)); }

UINT CViewHoldingBuy::TitleId(int nTradeType) const { return nTradeType == 2 ? kStrBuyTitle + 1 : kStrBuyTitle; }

BOOL CViewHoldingBuy::HasButton(UINT nId) const {
  if (nId == 752 || nId == 753) return FALSE;
  return CViewHolding::HasButton(nId);
}

BOOL CViewHoldingBuy::AddHolding(COrder* pHolding) {
  std::unique_ptr<COrder> holding(pHolding);
  if (!holding) return FALSE;
  const int* q = holding->QtyAry;
  // The short position at the day's start less the working covers, never more than is still
  // short: the slots of the short block as the sell view reads the cash block.
  if (const int v = std::min(q[14] - q[16], q[15] - q[16]) / kBoardLot * kBoardLot; v > 0) {
    CStockHoldingDealRec* row = MakeProposal(*holding, v, kOTShort, 'B');
    m_pGrid->AddRecord(row);
    UpdateQuoteCells(holding->ProdID);
  }
  return TRUE;
}

// ---- Offsetting the day's deals ----

CViewTodayDeal::CViewTodayDeal() : CViewHolding(TRUE) {
  SetTitleText(TradeString(kStrDealTitle));
  m_bSwapKinds = TRUE;
  m_nKinds[1] = kOTShort;
}

UINT CViewTodayDeal::TitleId(int nTradeType) const { return nTradeType == 2 ? kStrDealTitle + 1 : kStrDealTitle; }

BOOL CViewTodayDeal::AddHolding(COrder* pHolding) {
  std::unique_ptr<COrder> holding(pHolding);
  if (!holding) return FALSE;
  const int* q = holding->QtyAry;
  // What the other side already offset today (its deals as well as its working orders) is not
  // proposed again: a margin buy that a short sale offset leaves nothing to offset.
  if (const int v = (q[10] - q[18] - q[19]) / kBoardLot * kBoardLot; v > 0)
    InsertPending(MakeProposal(*holding, v, kOTMargin, 'S'));
  if (const int v = (q[19] - q[9] - q[10]) / kBoardLot * kBoardLot; v > 0)
    InsertPending(MakeProposal(*holding, v, kOTShort, 'B'));
  return TRUE;
}
