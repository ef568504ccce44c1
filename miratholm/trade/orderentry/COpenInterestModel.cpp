#include "miratholm/trade/orderentry/COpenInterestModel.h"

#include <cstring>
#include <ctime>
#include <initializer_list>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"

namespace {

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
  CString text;
  for (int field : fields) {
    const double v = key->GetDoubleFieldString(field, text);
    if (v > 0 && v < 1e9) return v;
  }
  return kNoPriceValue;
}

// The price a position's gain is read at: its quote's (PositionPriceNow), kNoPriceValue
// without a quote.
double PositionPrice(const CString& contract) {
  CStockKey* key = PooledKey(contract);
  return key != nullptr ? PositionPriceNow(*key) : kNoPriceValue;
}

double RowGain(const COrder& p) {
  return OpenInterestGain(p, PositionPrice(p.ProdID), p.ProdID2.IsEmpty() ? kNoPriceValue : PositionPrice(p.ProdID2));
}

// A position's trade type: its own, else the one its kind stands for (futures 5, options 6,
// an options pair 8, a futures pair 10).
int PositionTradeType(const COrder& o) {
  switch (o.TT) {
    case 5: case 6: case 7: case 8: case 10: return o.TT;
    default: break;
  }
  switch (o.DealType) {
    case 1: return 5;
    case 2: return 6;
    case 3: return 8;
    case 6: return 10;
    default: return o.TT;
  }
}

}  // namespace

double FutOptCurrentPrice(const CString& strContract) { return QuotePrice(strContract, {SF_PRICE, SF_REFERENCE}); }

COpenInterestModel::COpenInterestModel(COpenInterestDlg* pDlg) : m_pDlg(pDlg) {}

COpenInterestModel::~COpenInterestModel() = default;

BOOL COpenInterestModel::AcceptsTradeType(int m, int t) {
  return t == m || m == 7 || (t == 8 && m == 6) || (t == 10 && m == 5) || m == 300 ? TRUE : FALSE;
}

int COpenInterestModel::FilterClass(int m) {
  if (m == 5 || m == 6 || m == 7) return 1;
  if (m == 8 || m == 10) return 2;
  return m == 300 ? 3 : 0;
}

int COpenInterestModel::QueryTradeDate(const CString& strTSID, int nTradeType) {
  CDealMgr* deal = DealMgr();
  Vorn_TDATE date{};
  std::time_t day = std::time(nullptr);
  if (deal != nullptr && VornGetTDate(strTSID, deal->ConvertTT2TDateType(nTradeType), &date) && date.tDate > 0)
    day = static_cast<std::time_t>(date.tDate);
  std::tm local{};
  localtime_r(&day, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

BOOL COpenInterestModel::MakeRequest(ITSObject* pObject, ITSRequest** ppRequest, int nDate) const {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  param->AddInt(nDate);
  param->AddInt(static_cast<int>(COrderUtil::Transform(m_nTradeType)));
  param->AddInt(m_nAuto);
  const BOOL ok = YorvPRequest_TFXQueryOI(pObject, ppRequest, param);
  param->Release();
  return ok;
}

BOOL COpenInterestModel::ReadAnswer(ITSResult* pResult, const CString& strAccount, const CString& strAccountName,
                                    const CString& strTSID) {
  CPtrArray records;
  m_answer.clear();
  if (pResult == nullptr || pResult->GetResultCode() != 0 || !YorvPResult_TFXQueryOI(pResult, &records)) return FALSE;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    COrder order;
    order.AccDeal = strAccount;
    order.AccUI = strAccountName;
    order.TSID = strTSID;
    // A record the trade API cannot read is dropped.
    if (!order.ImportFutOptQueryOIData(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    if (order.TSID.IsEmpty()) order.TSID = strTSID;
    if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(order.TSID)) info->FillCurrencyName(&order);
    m_answer.push_back(order);
  }
  return TRUE;
}

BOOL COpenInterestModel::KeepPosition(std::vector<COrder>& positions, const COrder& order, int /*nFilterClass*/) {
  positions.push_back(order);
  return TRUE;
}

BOOL COpenInterestModel::AddRow(const COrder& order) {
  if (order.Vol < 1 || m_pReport == nullptr) return FALSE;
  m_pReport->AddRecord(new CModeViewFutOptOIRec(order, RowGain(order)));
  return TRUE;
}

BOOL COpenInterestModel::BuildRows() {
  m_positions.clear();
  for (const COrder& p : m_answer)
    if (AcceptsTradeType(m_nTradeType, PositionTradeType(p))) KeepPosition(m_positions, p, FilterClass(m_nTradeType));
  for (const COrder& p : MergeOpenInterest(m_positions)) AddRow(p);
  if (m_pReport == nullptr) return FALSE;
  // The dialog's timer shows the rows (one repaint for an answer of many).
  m_bRefreshPending = TRUE;
  return TRUE;
}

BOOL COpenInterestModel::OnQuote(const CString& strSymbol) {
  if (strSymbol.IsEmpty() || m_pReport == nullptr || m_pReport->GetRecords() == nullptr) return FALSE;
  BOOL taken = FALSE, changed = FALSE;
  CXTPReportRecords* records = m_pReport->GetRecords();
  for (int i = 0; i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CModeViewFutOptOIRec*>(records->GetAt(i));
    const COrder* held = rec != nullptr ? rec->GetOrder() : nullptr;
    // Only a row whose first contract ticked is valued again.
    if (held == nullptr || held->ProdID.IsEmpty() || FutOptQuoteId(held->ProdID).CompareNoCase(strSymbol) != 0) continue;
    taken = TRUE;
    const double gain = RowGain(*held);
    if (gain != rec->GetGain()) {
      rec->SetGain(gain);
      changed = TRUE;
    }
  }
  if (changed && m_pReport->GetSafeHwnd() != nullptr) m_pReport->RedrawControl();
  return taken;
}

int COpenInterestModel::ShowColumns(BOOL bAll) {
  if (m_pReport == nullptr || m_pReport->GetColumns() == nullptr) return 0;
  CXTPReportColumns* columns = m_pReport->GetColumns();
  for (int i = 0; i < columns->GetCount() && i <= 4; ++i) columns->GetAt(i)->SetVisible(i < 4 || bAll);
  if (m_pReport->GetSafeHwnd() != nullptr) {
    m_pReport->Populate();
    m_pReport->AutoFitColumns(TRUE, nullptr);
  }
  return 1;
}

BOOL COpenInterestModel::OrderFromCell(int nColumn, const COrder& position, COrder* pOrder) const {
  if (pOrder == nullptr || nColumn != 2) return FALSE;
  const int tradeType = PositionTradeType(position);
  const bool twoLegs = tradeType == 8 || tradeType == 10;
  if (!twoLegs && tradeType != 5 && tradeType != 6 && tradeType != 7) return FALSE;
  auto reverse = [](int side) { return side == 'B' ? 'S' : side == 'S' ? 'B' : 'N'; };
  COrder& order = *pOrder;
  order.TSID = position.TSID;
  order.AccDeal = position.AccDeal;
  order.AccUI = position.AccUI;
  order.ProdID = position.ProdID;
  order.ProdName = position.ProdName;
  order.DealType = position.DealType;
  order.TT = position.TT;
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
    return TRUE;
  }
  // A pair closes both legs, each on its other side; its price is the second leg's less the
  // first's, or their sum for an options pair whose closing legs take the same side. Without a
  // price of both legs it goes out with none.
  order.ProdID2 = position.ProdID2;
  order.QtyAry[5] = reverse(position.SecondBS());
  order.Vol2 = position.Vol2;
  const double first = order.ProdID.IsEmpty() ? 0 : fitPrice(order.ProdID, order.BS);
  const double second = order.ProdID2.IsEmpty() ? 0 : fitPrice(order.ProdID2, order.SecondBS());
  const bool sum = position.DealType == 3 && order.BS == order.SecondBS();
  order.Price = first > 0 && second > 0 ? (sum ? second + first : second - first) : 0;
  return TRUE;
}
