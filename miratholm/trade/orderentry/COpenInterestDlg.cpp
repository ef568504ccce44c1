#include "miratholm/trade/orderentry/COpenInterestDlg.h"

#include "platform/win32/codepage.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarForm.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(COpenInterestDlg, CAccountPickerWnd)

namespace {

CAccountPickerWnd::MessageSink& MessageSinkOf() {
  static CAccountPickerWnd::MessageSink sink;
  return sink;
}

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kInfoProductTable = 12;  // the quote service's futures and options products
#define OICOL(item, caption, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, 60, -1, true, align, false, true, true }
const ReportColumnDef kColumns[] = {
    OICOL(0, 59550, kLeft),  OICOL(1, 59551, kCentre), OICOL(2, 59553, kRight),
    OICOL(3, 59554, kRight), OICOL(4, 59555, kRight),  OICOL(5, 59556, kRight),
};
#undef OICOL

// The contract's pooled quote key, brought up to date; NULL without one.
CStockKey* PooledKey(const CString& contract) {
  CStockMgr2* stocks = StockMgr();
  const CString id = FutOptQuoteId(contract);
  if (stocks == nullptr || id.IsEmpty()) return nullptr;
  // The key stays pooled: one made for this look knows the reference but not yet a trade, so a
  // gain read through it would be the reference price's, not the last price's the ladder shows.
  CStockKey* key = stocks->GetPoolStockKey(id);
  if (key == nullptr) key = stocks->AddPoolStockKey(id, 0);
  if (key != nullptr) key->UpdateQuote();
  return key;
}

// A price of the contract's quote: one of fields, the first above 0; kNoPriceValue without.
double QuotePrice(const CString& contract, std::initializer_list<int> fields) {
  CStockKey* key = PooledKey(contract);
  if (key == nullptr) return kNoPriceValue;
  double price = kNoPriceValue;
  CString text;
  for (int field : fields) {
    const double v = key->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e9) {
      price = v;
      break;
    }
  }
  return price;
}

// The price a position's gain is read at: its quote's (PositionPriceNow), kNoPriceValue
// without a quote.
double PositionPrice(const CString& contract) {
  CStockKey* key = PooledKey(contract);
  return key != nullptr ? PositionPriceNow(*key) : kNoPriceValue;
}

}  // namespace

double FutOptCurrentPrice(const CString& strContract) { return QuotePrice(strContract, {SF_PRICE, SF_REFERENCE}); }

BEGIN_MESSAGE_MAP(COpenInterestDlg, CAccountPickerWnd)
ON_WM_DESTROY()
ON_WM_TIMER()
ON_BN_CLICKED(kOITypeId, OnTypeMenu)
ON_BN_CLICKED(kOIColumnsId, OnColumnsButton)
ON_MESSAGE(WM_PICKER_QUOTE, OnQuote)
END_MESSAGE_MAP()

COpenInterestDlg::COpenInterestDlg() = default;

COpenInterestDlg::~COpenInterestDlg() = default;

void COpenInterestDlg::SetMessageSink(MessageSink sink) { MessageSinkOf() = std::move(sink); }

namespace {
std::function<void(int)>& HoldingsRefresh() {
  static std::function<void(int)> fn;
  return fn;
}
}  // namespace

void COpenInterestDlg::SetHoldingsRefresh(std::function<void(int accountType)> fn) { HoldingsRefresh() = std::move(fn); }

void COpenInterestDlg::RefreshHoldings(int accountType) {
  if (HoldingsRefresh()) HoldingsRefresh()(accountType);
}

CAccountPickerWnd::MessageSink& COpenInterestDlg::Sink() const { return MessageSinkOf(); }

BOOL COpenInterestDlg::Create(CWnd* pOwner, CPoint ptAt, OrderTaker taker) {
  if (!CreatePicker(pOwner, ptAt, std::move(taker), OrderEntryString(kStrPositionsTitle), CSize(520, 260), CRect(0, 30, 500, 220)))
    return FALSE;
  // The gains follow the quote notices, gathered between two ticks; the products' point values
  // come with the quote service's product table.
  CStockKey::AddInfoData(kInfoProductTable);
  SetTimer(kOIQuoteTimer, kOIQuoteTimerMs, nullptr);
  return TRUE;
}

namespace {

// The menu's commands (trade types) and their captions: every position, futures, options.
const std::pair<int, UINT> kTradeTypeItems[] = {{7, 37293}, {5, 59595}, {6, 59596}};

}  // namespace

CWnd* COpenInterestDlg::CreateSideControl(DWORD dwChildStyle) {
  if (!m_type.Create("", (dwChildStyle & ~WS_VSCROLL) | BS_PUSHBUTTON, CRect(232, 4, 312, 26), this, kOITypeId) ||
      !m_columns.Create(OrderEntryString(kStrAllColumns), (dwChildStyle & ~WS_VSCROLL) | BS_PUSHBUTTON, CRect(316, 4, 396, 26), this,
                        kOIColumnsId))
    return nullptr;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT))) m_columns.SetFont(font, FALSE);
  ShowTradeTypeCaption();
  return &m_type;
}

void COpenInterestDlg::ShowTradeTypeCaption() {
  if (m_type.GetSafeHwnd() == nullptr) return;
  for (const auto& [type, caption] : kTradeTypeItems)
    if (type == GetTradeType()) m_type.SetWindowText(OrderEntryString(caption) + Utf8ToAcp(" \xE2\x96\xBC").c_str());
}

BOOL COpenInterestDlg::SetSingleAccount(const CString& strAccount) {
  const BOOL listed = m_account.GetSafeHwnd() != nullptr;
  CAccountPickerWnd::SetSingleAccount(strAccount);
  return listed;
}

int COpenInterestDlg::QueryTradeDate(const CString& strTSID, int nTradeType) {
  CDealMgr* deal = DealMgr();
  Vorn_TDATE date{};
  std::time_t day = std::time(nullptr);
  if (deal != nullptr && VornGetTDate(strTSID, deal->ConvertTT2TDateType(nTradeType), &date) && date.tDate > 0)
    day = static_cast<std::time_t>(date.tDate);
  std::tm local{};
  localtime_r(&day, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int COpenInterestDlg::KindOfTradeType(int nTradeType) {
  return nTradeType == 7 ? 0 : nTradeType == 5 ? 1 : nTradeType == 6 ? 2 : -1;
}

UINT COpenInterestDlg::TrackTypeMenu() {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  for (const auto& [type, caption] : kTradeTypeItems)
    menu.AppendMenu(MF_STRING | (type == GetTradeType() ? MF_CHECKED : 0), static_cast<UINT>(type), OrderEntryString(caption));
  CRect rc;
  m_type.GetWindowRect(&rc);
  const UINT chosen = static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, rc.left, rc.bottom, this));
  menu.DestroyMenu();
  return chosen;
}

void COpenInterestDlg::OnTypeMenu() { ChooseTradeType(static_cast<int>(TrackTypeMenu())); }

void COpenInterestDlg::ChooseTradeType(int nTradeType) {
  const int kind = KindOfTradeType(nTradeType);
  if (kind < 0) return;
  // The last answer under the new type at once, then the account asked again.
  SetKindFilter(kind);
  Query(FALSE);
}

void COpenInterestDlg::BuildColumns() {
  BuildReportColumns(m_pReport, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]));
  ShowColumns(m_bShowAll);
}

void COpenInterestDlg::ShowColumns(BOOL bAll) {
  m_bShowAll = bAll;
  if (m_pReport == nullptr) return;
  CXTPReportColumns* columns = m_pReport->GetColumns();
  for (int i = 0; i < columns->GetCount() && i <= 4; ++i) columns->GetAt(i)->SetVisible(i < 4 || bAll);
  if (m_pReport->GetSafeHwnd() != nullptr) {
    m_pReport->Populate();
    m_pReport->AutoFitColumns(TRUE, nullptr);
  }
}

void COpenInterestDlg::OnDestroy() {
  KillTimer(kOIQuoteTimer);
  CAccountPickerWnd::OnDestroy();
}

void COpenInterestDlg::OnTimer(UINT_PTR nId) {
  if (nId != kOIQuoteTimer || !m_bGainsPending) return;
  m_bGainsPending = FALSE;
  RefreshGains();
}

LRESULT COpenInterestDlg::OnQuote(WPARAM wParam, LPARAM lParam) {
  // Only the notices of a symbol's values (reloaded, rebuilt, updated, a series changed) carry
  // the symbol first.
  if (wParam < 3 || wParam > 6 || lParam == 0) return 1;
  const char* symbol = reinterpret_cast<const char*>(lParam);
  OnQuoteNotice(CString(symbol, static_cast<int>(strnlen(symbol, 20))));
  return 1;
}

BOOL COpenInterestDlg::OnQuoteNotice(const CString& strSymbol) {
  if (strSymbol.IsEmpty() || m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return FALSE;
  for (int i = 0; i < GetRowCount(); ++i) {
    auto* rec = dynamic_cast<CModeViewFutOptOIRec*>(m_pReport->GetRecords()->GetAt(i));
    const COrder* held = rec != nullptr ? rec->GetOrder() : nullptr;
    if (held == nullptr) continue;
    for (const CString* contract : {&held->ProdID, &held->ProdID2})
      if (!contract->IsEmpty() && FutOptQuoteId(*contract).CompareNoCase(strSymbol) == 0) {
        m_bGainsPending = TRUE;
        return TRUE;
      }
  }
  return FALSE;
}

BOOL COpenInterestDlg::StartRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  // The positions of the futures accounts' trade day, of the kind shown.
  ITSParam* param =
      MakeQueryParamOn(QueryTradeDate(ServiceTSID(), GetTradeType()), {static_cast<int>(COrderUtil::Transform(GetTradeType()))});
  if (param == nullptr) return FALSE;
  const BOOL ok = YorvPRequest_TFXQueryOI(pObject, ppRequest, param);
  param->Release();
  return ok;
}

void COpenInterestDlg::ReadAnswer(ITSResult* pResult, const CString& strAccount) {
  m_positions.clear();
  CPtrArray records;
  if (pResult->GetResultCode() != 0 || !YorvPResult_TFXQueryOI(pResult, &records)) return;
  if (HoldingsRefresh()) HoldingsRefresh()(2);
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    COrder order;
    // A record the trade API cannot read is dropped.
    if (!order.ImportFutOptQueryOIData(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    order.AccDeal = strAccount;
    order.AccUI = strAccount;
    if (order.TSID.IsEmpty() && DealMgr() != nullptr) order.TSID = DealMgr()->GetActServiceTSID();
    m_positions.push_back(order);
  }
}

void COpenInterestDlg::ShowAnswer() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  ClearRows();
  std::vector<COrder> kept;
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  for (const COrder& p : m_positions)
    if (ListsPosition(m_nKind, p.DealType)) {
      kept.push_back(p);
      if (info != nullptr) info->FillCurrencyName(&kept.back());
    }
  for (const COrder& p : MergeOpenInterest(kept))
    if (p.Vol >= 1)
      m_pReport->AddRecord(new CModeViewFutOptOIRec(
          p, OpenInterestGain(p, PositionPrice(p.ProdID), p.ProdID2.IsEmpty() ? kNoPriceValue : PositionPrice(p.ProdID2))));
  m_pReport->Populate();
  // A combination's second leg shows in the row under it.
  m_pReport->ExpandAll();
  m_pReport->AutoFitColumns(TRUE, nullptr);
}

BOOL COpenInterestDlg::ListsPosition(int nKind, int nDealType) {
  return nKind == 0 || nDealType == nKind || (nKind == 1 && nDealType == 6) || (nKind == 2 && nDealType == 3);
}

void COpenInterestDlg::SetKindFilter(int nKind) {
  m_nKind = nKind == 1 || nKind == 2 ? nKind : 0;
  ShowTradeTypeCaption();
  ShowAnswer();
}

void COpenInterestDlg::RefreshGains() {
  if (m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return;
  BOOL changed = FALSE;
  for (int i = 0; i < GetRowCount(); ++i) {
    auto* rec = dynamic_cast<CModeViewFutOptOIRec*>(m_pReport->GetRecords()->GetAt(i));
    if (rec == nullptr || rec->GetOrder() == nullptr) continue;
    const COrder& held = *rec->GetOrder();
    const double gain = OpenInterestGain(held, PositionPrice(held.ProdID),
                                         held.ProdID2.IsEmpty() ? kNoPriceValue : PositionPrice(held.ProdID2));
    if (gain != rec->GetGain()) {
      rec->SetGain(gain);
      changed = TRUE;
    }
  }
  if (changed && m_pReport->GetSafeHwnd() != nullptr) m_pReport->RedrawControl();
}

BOOL COpenInterestDlg::OrderFromCell(int nRow, int nColumn) {
  if (nColumn != 2 || m_pReport == nullptr || nRow < 0 || nRow >= GetRowCount()) return FALSE;
  auto* rec = dynamic_cast<CStockTradeRec*>(m_pReport->GetRecords()->GetAt(nRow));
  if (rec == nullptr || rec->GetOrder() == nullptr) return FALSE;
  const COrder& position = *rec->GetOrder();
  const bool twoLegs = position.DealType == 3 || position.DealType == 6;
  if (position.DealType != 1 && position.DealType != 2 && !twoLegs) return FALSE;
  auto reverse = [](int side) { return side == 'B' ? 'S' : side == 'S' ? 'B' : 'N'; };
  COrder order;
  order.TSID = position.TSID;
  order.AccDeal = position.AccDeal;
  order.AccUI = position.AccUI;
  order.ProdID = position.ProdID;
  order.ProdName = position.ProdName;
  order.DealType = position.DealType;
  // The other side closes the position (no side for a position without one), at that side's
  // best price (the deal or the reference when the book is empty).
  order.BS = reverse(position.BS);
  order.Vol = position.Vol;
  order.PT = 0;
  order.Cond = 'R';
  order.Offset = 1;
  auto fitPrice = [](const CString& contract, int side) {
    return QuotePrice(contract, {side == 'S' ? SF_BID : side == 'B' ? SF_ASK : SF_PRICE, SF_PRICE, SF_REFERENCE});
  };
  if (!twoLegs) {
    const double price = fitPrice(order.ProdID, order.BS);
    order.Price = price > 0 ? price : 0;
  } else {
    // A combination closes both legs, each on its other side; its price is the second leg's
    // less the first's, or their sum for a spread whose closing legs take the same side. Without
    // a price of both legs it goes out with none.
    order.ProdID2 = position.ProdID2;
    order.QtyAry[5] = reverse(position.SecondBS());
    order.Vol2 = position.Vol2;
    const double first = order.ProdID.IsEmpty() ? 0 : fitPrice(order.ProdID, order.BS);
    const double second = order.ProdID2.IsEmpty() ? 0 : fitPrice(order.ProdID2, order.SecondBS());
    const bool sum = position.DealType == 3 && order.BS == order.SecondBS();
    order.Price = first > 0 && second > 0 ? (sum ? second + first : second - first) : 0;
  }
  if (m_taker) m_taker(&order);
  return TRUE;
}
