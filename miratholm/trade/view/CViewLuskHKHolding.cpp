#include "miratholm/trade/view/CViewLuskHKHolding.h"

#include <iterator>
#include <memory>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewHolding.h"
#include "platform/mfc/CPtrArray.h"

IMPLEMENT_DYNAMIC(CLuskHKHoldingRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewLuskHKHolding, CViewStockQuery)

namespace {

enum : UINT {
  kStrColumnFirst = 37960,  // the twelve columns' captions (37970 the market, 37971 the currency)
  kStrMarketHK = 62646,
  kStrNeedQuantity = 37460,
  kStrNotWholeLots = 59590,
  kStrNeedPrice = 37452,
  kStrNoOrders = 37462,
  kStrTradingStopped = 37021,
  // The titles of trade types 0, 1 and 2.
  kStrTitleFirst = 64490,
};
constexpr int kCmdSellHolding = 6904;
constexpr UINT_PTR kQuoteTimer = 0x4B48;
constexpr UINT kQuoteMs = 1000;
constexpr int kColPrice = 3, kColValue = 10;
constexpr int kImageLots = 11, kImageThird = 17;
// The re-query broadcasts of holdings lists, and the main frame's trade desktop.
constexpr LPARAM kRequeryKind = 1;
constexpr int kTradeDesktopId = 3;

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;
#define COL(item, width, sortable, align) \
  { RUNTIME_CLASS(CLombReportCol), item, kStrColumnFirst + (item) - 1, width, -1, sortable, align, false, true, true }
// Item 1 is the market (caption 37970), items 2-10 take 37961-37969 and item 11 37971.
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrColumnFirst, 38, -1, false, kCenter, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, kStrColumnFirst + 10, 96, -1, true, kLeft, false, true, true},
    COL(2, 180, true, kLeft),   COL(3, 64, true, kRight),   COL(4, 120, true, kRight), COL(5, 60, true, kRight),
    COL(6, 60, true, kRight),   COL(7, 60, true, kRight),   COL(8, 60, true, kRight),  COL(9, 120, true, kRight),
    COL(10, 120, true, kRight),
    {RUNTIME_CLASS(CLombReportCol), 11, kStrColumnFirst + 11, 64, -1, true, kLeft, false, true, true},
};
#undef COL

// A holding of a board of its own: the trade API's kind 5, or a Hong Kong holding whose trade
// type names that board (9). Its rows keep trade type 9 and sell their margin shares whole.
bool IsOwnBoard(const COrder& o) { return o.DealType == 5 || o.TT == 9; }

// The board lot of a holding's stock as the service tells it, else the trade API's unit.
int LotOf(const COrder& o) {
  CDealMgr* deal = DealMgr();
  const int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
  return lot > 0 ? lot : o.GetVolUnit();
}

CReportRecordItemNumber* Quantity(int n) { return new CReportRecordItemNumber(static_cast<double>(n), -1, "", "", 0); }

}  // namespace

CLuskHKHoldingRec::CLuskHKHoldingRec(CPtrArray* pButtons, COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  AddItem(new CLombButtonsItem(pButtons));  // 0, which frees the list also for no order
  if (!owned) return;
  const COrder& o = *owned;
  const int* q = o.QtyAry;
  AddItem(new CXTPReportRecordItemText(TradeString(kStrMarketHK)));           // 1
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));           // 2
  auto* price = new CReportRecordItemNumber(0.0, "%.3f", -1, "", "", 0);       // 3 the price, empty until a quote comes
  price->SetBlankWhenZero(TRUE);
  AddItem(price);
  for (int k : {0, 2, 4, 3, 5}) AddItem(Quantity(q[k]));                      // 4..8
  // What may be sold, as the order form's holding picker counts it: the previous holding and
  // today's purchases, less what is held back and what working sells offer already.
  const int sellable = q[0] + q[3] - q[4] - o.Vol2;
  AddItem(Quantity(sellable > 0 ? sellable : 0));                              // 9
  AddItem(new CReportRecordItemNumber(0.0, "%.2f", -1, "", "", 0));            // 10 the value at the price
  AddItem(new CXTPReportRecordItemText(o.Currency));                           // 11
  SetOrder(owned.release());
}

void CLuskHKHoldingRec::SetQuote(double dPrice, double dLast, double dBid) {
  COrder* o = GetOrder();
  if (!(dPrice > 0) || o == nullptr) return;
  if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kColPrice))) cell->SetValue(dPrice);
  if (auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(kColValue)))
    cell->SetValue(dPrice * static_cast<double>(o->QtyAry[5]));
  o->RTPrice = dPrice;
  // The sell is priced where it can fill: at the bid of the first quote that has one, or the
  // day's last deal; the books' close is the price only while neither came.
  if (!m_bPriced && (dBid > 0 || dLast > 0)) {
    o->Price = dBid > 0 ? dBid : dLast;
    m_bPriced = true;
  }
}

BEGIN_MESSAGE_MAP(CViewLuskHKHolding, CViewStockQuery)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_TRADE_REQUERY, OnHoldingRequery)
ON_CBN_SELCHANGE(kAccountComboId, OnAccountChange)
END_MESSAGE_MAP()

CViewLuskHKHolding::CViewLuskHKHolding() { SetTitleText(TradeString(kStrTitleFirst)); }

void CViewLuskHKHolding::SetTradeType(DWORD dwType) {
  CViewStockQuery::SetTradeType(dwType);
  SetTitleText(TradeString(kStrTitleFirst + (dwType <= 2 ? dwType : 0)));
}

void CViewLuskHKHolding::BuildColumns() { BuildReportColumns(m_pGrid, kColumns, static_cast<int>(std::size(kColumns))); }

BOOL CViewLuskHKHolding::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  YorvP_QUERY_INFO2 info{};
  info.TDate = static_cast<int>(GetMarketToday());
  info.Refresh = IsUserQuery() ? 0 : 1;
  return YorvPRequest_HKQueryHolding(pObject, ppRequest, &info);
}

int CViewLuskHKHolding::ParseResult(ITSResult* pResult) {
  const BOOL user = IsUserQuery();
  const int rows = CViewStockQuery::ParseResult(pResult);
  if (user && pResult != nullptr) PostRequeryViaStockMgr(reinterpret_cast<WPARAM>(GetSafeHwnd()), kRequeryKind);
  return rows;
}

LRESULT CViewLuskHKHolding::OnHoldingRequery(WPARAM wParam, LPARAM lParam) {
  if (wParam != 0 && lParam != 0) {
    if (reinterpret_cast<HWND>(wParam) == GetSafeHwnd() || lParam != kRequeryKind || GetOwnerActiveTabWnd() != this) return 1;
    const IDesktopFrame* frame = FindDesktopFrame(this);
    if (frame != nullptr && frame->GetActiveDesktopID() != kTradeDesktopId) return 1;
  }
  SetUserQuery(FALSE);
  // A query under way asks again when it ends.
  if (GetPendingCount() > 0 || (m_queryButton.GetSafeHwnd() != nullptr && !m_queryButton.IsWindowEnabled())) {
    SetPendingRequery(TRUE);
    return 1;
  }
  if (OnAccountSelected(m_combo.GetCurSel(), TRUE)) Query();
  return 1;
}

void CViewLuskHKHolding::OnAccountChange() {
  OnSelChangeAccount();
  PostMessage(WM_TRADE_REQUERY, 0, 0);
}

std::vector<COrder> CViewLuskHKHolding::SellOrdersOf(const COrder& holding, int nLotShares) {
  const int u = nLotShares > 0 ? nLotShares : 1;
  const int* q = holding.QtyAry;
  std::vector<COrder> orders;
  const auto add = [&](int volume, int tradeType, int image, int orderType) {
    if (volume <= 0) return;
    COrder o = holding;
    o.BS = 'S';
    o.Vol = volume;
    o.TT = tradeType;
    o.OT = orderType;
    o.EventKind = image;  // which button the row shows
    orders.push_back(o);
  };
  // An emerging-board holding trades in its own market (trade type 9), and its margin shares
  // are sold whole: that market takes any quantity.
  const bool emerging = IsOwnBoard(holding);
  const int free = q[0] - q[4];
  add(free / u * u, emerging ? 9 : 0, kImageLots, 0);
  add(free % u, emerging ? 9 : 1, kImageLots, 0);
  const int margin = q[6] - q[10];
  add(emerging ? margin : margin / u * u, emerging ? 9 : 0, kImageThird, kOTMargin);
  return orders;
}

int CViewLuskHKHolding::AddRows(ITSResult* pResult) {
  CPtrArray records;
  if (!YorvPResult_HKQueryHolding(pResult, &records)) return 0;
  int rows = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    COrder holding;
    if (!holding.ImportHKHoldingRec(static_cast<const YorvP_RECORD*>(records.GetAt(i)))) continue;
    const std::vector<COrder> sells = SellOrdersOf(holding, LotOf(holding));
    for (COrder o : sells) {
      auto* buttons = new CPtrArray;
      buttons->Add(MakeCellButton(kCmdSellHolding, TradeString(kStrSellButton), o.EventKind, TRUE));
      o.EventKind = 0;
      m_pGrid->AddRecord(new CLuskHKHoldingRec(buttons, new COrder(o)));
      ++rows;
    }
    // Only a holding with something to sell follows its quote.
    if (!sells.empty()) PoolStock(holding.ProdID);
  }
  UpdateQuotes();
  if (rows > 0 && GetSafeHwnd() != nullptr) SetTimer(kQuoteTimer, kQuoteMs, nullptr);
  return rows;
}

void CViewLuskHKHolding::PoolStock(const CString& strProdId) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || strProdId.IsEmpty()) return;
  const CString id = strProdId + ".hk";
  for (const CString& known : m_pooled)
    if (known == id) return;
  if (stocks->AddPoolStockKey(id, 0) != nullptr) m_pooled.push_back(id);
}

void CViewLuskHKHolding::ReleaseStocks() {
  CStockMgr2* stocks = StockMgr();
  if (stocks != nullptr)
    for (const CString& id : m_pooled) stocks->DelPoolStockKey(id);
  m_pooled.clear();
}

void CViewLuskHKHolding::UpdateQuotes() {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return;
  BOOL changed = FALSE;
  for (int i = 0; i < m_pGrid->GetRecords()->GetCount(); ++i) {
    auto* row = dynamic_cast<CLuskHKHoldingRec*>(m_pGrid->GetRecords()->GetAt(i));
    if (row == nullptr || row->GetOrder() == nullptr) continue;
    CStockKey* key = stocks->GetPoolStockKey(row->GetOrder()->ProdID + ".hk");
    if (key == nullptr) continue;
    key->UpdateQuote();
    CString text;
    // Before the day's first deal the price is the reference.
    auto field = [&](int id) {
      const double v = key->GetDoubleFieldString(id, text);
      return v > 0 && v < 1e8 ? v : 0.0;
    };
    const double last = field(SF_PRICE), price = last > 0 ? last : field(SF_REFERENCE);
    if (price <= 0) continue;
    row->SetQuote(price, last, field(SF_BID1));
    changed = TRUE;
  }
  if (changed && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

void CViewLuskHKHolding::ClearGrid(CLombReportCtrl* pGrid) {
  CViewStockQuery::ClearGrid(pGrid);
  if (pGrid == m_pGrid) {
    ReleaseStocks();
    if (GetSafeHwnd() != nullptr) KillTimer(kQuoteTimer);
  }
}

void CViewLuskHKHolding::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kQuoteTimer) {
    CViewStockQuery::OnTimer(nIDEvent);
    return;
  }
  UpdateQuotes();
}

void CViewLuskHKHolding::OnDestroy() {
  KillTimer(kQuoteTimer);
  ReleaseStocks();
  CViewStockQuery::OnDestroy();
}

int CViewLuskHKHolding::ConfirmCommand(UINT nCommand, std::vector<COrder>& orders) {
  m_strRefusal.Empty();
  if (nCommand != static_cast<UINT>(kCmdSellHolding)) return 0;
  UINT refusal = 0;
  int status = 7;
  if (orders.empty()) {
    refusal = kStrNoOrders;
    status = 10;
  } else if (DealMgr() == nullptr) {
    return 4;
  }
  CDealMgr* deal = DealMgr();
  for (COrder& o : orders) {
    if (refusal != 0) break;
    // Each order is dated by the market's day; while its service does not trade nothing goes.
    if (deal != nullptr) deal->GetOrderTDate(&o);
    const int u = LotOf(o);
    if ((o.Flags & ORDER_FLAG_STOPPED) != 0) {
      refusal = kStrTradingStopped;
      status = 15;
    } else if (o.Vol == 0) {
      refusal = kStrNeedQuantity;
      status = 11;
    } else if (IsOwnBoard(o) && o.Vol >= u && o.Vol % u != 0) {
      refusal = kStrNotWholeLots;
      status = 11;
    } else if (o.Price == 0.0 && o.TT != 2 && o.PT != 4) {
      refusal = kStrNeedPrice;
      status = 13;
    }
  }
  if (refusal == 0) return 7;
  m_strRefusal = TradeString(refusal);
  ShowViewMessage(this, m_strRefusal, MB_OK);
  return status;
}

int CViewLuskHKHolding::PrepareOrders(std::vector<COrder>& out, UINT, std::vector<COrder>& orders) {
  const TradeAccount* account = GetSelectedAccount();
  for (COrder o : orders) {
    // The answer names no account: the order goes out under the selected one.
    if (account != nullptr) {
      o.AccDeal = account->strId;
      o.AccKey = account->strKey;
    }
    out.push_back(o);
  }
  return out.empty() ? 6 : 8;
}

int CViewLuskHKHolding::OnOrdersSent(UINT, std::vector<COrder>& orders, BOOL bSent, int nOut) {
  return FollowUpSend(orders, bSent, nOut);
}
